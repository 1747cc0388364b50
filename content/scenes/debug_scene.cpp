/*
 * Builds a bare scene for checking camera setups: a head and backdrop for one camera, two text
 * labels for another. The layer decides who draws what, because the two culling masks are exact
 * opposites. The builder makes the objects first, then hands both cameras, the backdrop and the
 * top label to the DebugSceneManager, which needs them all. Registration only stores the builder
 * under its name.
 */
#include "content/scenes/debug_scene.h"

#include <memory>

#include "content/layers.h"
#include "engine/camera/camera.h"
#include "engine/camera/layer_mask.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/debug_scene_manager.h"
#include "game/app/debug_script.h"

namespace grimzel {

namespace {

constexpr int kUiLayer = layers::kUI;

// Makes the head as well, but returns only the camera, since that is what the scene manager has to
// be wired to.
gz::GameObject& BuildMainCamera(gz::Scene& scene) {
  gz::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = tags::kMainCamera;
  camera.transform().SetPosition({0, 0, -6});
  camera.AddComponent<gz::Camera>(gz::CameraDef{
      .fieldOfView = 40, .depth = 0, .cullingMask = gz::kAllLayers & ~gz::LayerBit(kUiLayer)});

  gz::GameObject& head = scene.CreateObject("Head");
  auto skin = std::make_shared<gz::Material>(gz::ShaderKind::ToonLit, "DebugHead");
  skin->SetColor("_Color", gz::Color(1.0f, 0.80f, 0.66f, 1.0f));
  head.AddComponent<gz::MeshRenderer>(
      gz::CreateSphereMesh({.radius = 1.2f, .segments = 48, .rings = 32}), skin);
  return camera;
}

gz::GameObject& BuildBackdrop(gz::Scene& scene) {
  gz::GameObject& fond = scene.CreateObject("FondMainCamera");
  // The quad is 12 units from the camera, where a 40 degree view spans about 8.7 units, so 20 by
  // 20 fills it with room for wide screens.
  fond.transform().SetPosition({0, 0, 6});
  auto paper = std::make_shared<gz::Material>(gz::ShaderKind::Unlit, "DebugBackdrop");
  paper->SetColor("_Color", gz::Color(0.62f, 0.85f, 0.95f, 1.0f));
  fond.AddComponent<gz::MeshRenderer>(gz::CreateQuadMesh({.size = {20, 20}}), paper);
  return fond;
}

// The anchor doubles as the pivot, so the offset runs from a point of the canvas to the same point
// of the label. With anchor {0.5, 1} and offset {0, -60}, the label's top edge lies 60 units below
// the canvas's top edge.
gz::Text& AddLabel(gz::World& world, gz::GameObject& canvas, const char* name, gz::Vec2 anchor,
                   gz::Vec2 at, gz::Vec2 size, int font_size) {
  gz::GameObject& object = world.CreateObject(name, &canvas);
  object.SetLayer(kUiLayer);
  auto& rt = object.AddComponent<gz::RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  auto& text = object.AddComponent<gz::Text>();
  text.fontSize = font_size;
  // Light on the main camera's dark clear colour (the pale backdrop never shows with the UI).
  text.color = gz::Color(1.0f, 0.93f, 0.55f, 1.0f);
  text.raycastTarget = false;
  return text;
}

}  // namespace

void BuildDebugScene(gz::Scene& scene) {
  gz::World& world = scene.world();
  gz::GameObject& main_camera = BuildMainCamera(scene);
  gz::GameObject& fond = BuildBackdrop(scene);

  gz::GameObject& ui_camera = scene.CreateObject("UI Camera");
  ui_camera.SetLayer(kUiLayer);
  // Depth 1 draws after the main camera's 0, and clearing depth only keeps the picture already
  // there, so the labels lie over it.
  auto& ui_view =
      ui_camera.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true,
                                                       .depth = 1,
                                                       .cullingMask = gz::LayerBit(kUiLayer),
                                                       .clearFlags = gz::CameraClear::DepthOnly});

  gz::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(kUiLayer);
  canvas.AddComponent<gz::RectTransform>();
  canvas.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &ui_view, .planeDistance = 10});

  gz::Text& indication =
      AddLabel(world, canvas, "TextIndication", {0.5f, 1.0f}, {0, -60}, {1000, 120}, 64);
  indication.alignment = gz::TextAnchor::MiddleCenter;
  indication.fontStyle = gz::FontStyle::Bold;

  // Pinned 40 units in from the lower left corner; with the lower left alignment, added lines push
  // the text upwards.
  gz::Text& debug_text =
      AddLabel(world, canvas, "DebugText", {0.0f, 0.0f}, {40, 40}, {1000, 900}, 40);
  debug_text.alignment = gz::TextAnchor::LowerLeft;
  debug_text.gameObject().AddComponent<DebugScript>().B_DebugActive = true;

  gz::GameObject& stepper = scene.CreateObject("DebugSceneManager");
  auto& manager = stepper.AddComponent<DebugSceneManager>();
  manager.G_MainCamera = &main_camera;
  manager.G_UiCamera = &ui_camera;
  manager.T_TextIndication = &indication;
  manager.G_FondMainCamera = &fond;
}

void RegisterDebugScene(gz::SceneRegistry& registry) {
  registry.Register(kDebugSceneName, BuildDebugScene);
}

}  // namespace grimzel
