#include "content/scenes/workshop_scene.h"

#include <algorithm>

#include "content/layers.h"
#include "content/models/head_shape.h"
#include "content/models/materials.h"
#include "content/models/workshop_props.h"
#include "content/scenes/detail/face_layout.h"
#include "content/scenes/detail/workshop_parts.h"
#include "content/ui/hair_ui.h"
#include "content/ui/rate_prompt_ui.h"
#include "content/ui/workshop_ui.h"
#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/mesh_renderer.h"
#include "game/rig/drag_system.h"
#include "game/workshop/camera_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

// The camera frames the head in a portrait screen: the head and ears fill most of the width,
// the head sits a little above the middle with the body below it. The eyes' centres lie beyond
// 9.5 from the camera, the depth at which the pupil drag places its off-eye points, so those
// points stay in front of the eyes.
constexpr gz::Vec3 kCameraAt{0.0f, -0.55f, -11.2f};
constexpr float kFieldOfView = 41.0f;
constexpr float kBackdropDepth = 7.0f;
constexpr float kPanelWidth = 9.6f;
constexpr float kBackdropHeight = 17.0f;
constexpr int kGrimaceWorkshop = 1;

// The rig's viewpoints. The pose view steps back and down so the whole body and its raised arms
// fit a portrait screen; the selfie comes closer, head and shoulders, as a phone held at arm's
// length sees them. A landscape screen shows the same height, so each framing holds there too.
constexpr gz::Vec3 kPoseViewAt{0.0f, -1.7f, -15.2f};
constexpr gz::Vec3 kSelfieViewAt{0.0f, -1.0f, -12.6f};
constexpr gz::Vec3 kCloseViewAt{0.0f, -0.2f, -8.5f};
constexpr gz::Vec3 kMidViewAt{0.0f, -1.1f, -13.2f};

void PlaceViewpoints(const CameraSystem& rig) {
  rig.end_point->transform().SetPosition(kCameraAt);
  rig.start_point->transform().SetPosition(kPoseViewAt);
  rig.Selfie_View->transform().SetPosition(kSelfieViewAt);
  rig.Close_View->transform().SetPosition(kCloseViewAt);
  rig.Mid_View->transform().SetPosition(kMidViewAt);
}

}  // namespace

float BackdropDestination(int workshop) {
  return -(static_cast<float>(workshop) - 0.5f * (models::kBackdropPanels - 1)) * kPanelWidth;
}

void BuildWorkshopScene(gz::Scene& scene, const CharacterDef& character) {
  // ---- The main camera and the workshop's components on it. The manager comes first: its
  // start-up wiring runs before any other start.
  gz::GameObject& cam = scene.CreateObject("Main Camera");
  cam.tag = tags::kMainCamera;
  cam.transform().SetPosition(kCameraAt);
  cam.AddComponent<gz::Camera>(gz::CameraDef{.fieldOfView = kFieldOfView,
                                             .nearClipPlane = 0.3f,
                                             .farClipPlane = 60.0f,
                                             .cullingMask = gz::kAllLayers & ~layers::kUIMask,
                                             .backgroundColor = character.colours.backdrop_top});
  auto& manager = cam.AddComponent<GameManagerScript>();
  auto& navigator = cam.AddComponent<MenusAnimationsManager>();
  auto& drag = cam.AddComponent<DragSystem>();
  manager.CharacterID = character.number;
  // The grimace workshop's behaviour: the face may be played with, handles hidden.
  manager.canModify = true;
  manager.ShowHandles = false;
  navigator.ActualWorkshop = kGrimaceWorkshop;
  drag.Sc_GameManager = &manager;
  drag.HandlesLayer = layers::kHandlesMask;
  drag.MouthMode = 1;

  // ---- The backdrop, its grimace panel behind the character.
  gz::GameObject& backdrop = scene.CreateObject("Background3D");
  backdrop.transform().SetPosition(
      {BackdropDestination(kGrimaceWorkshop), kCameraAt.y, kBackdropDepth});
  backdrop.AddComponent<gz::MeshRenderer>(
      models::MakeBackdropMesh(kPanelWidth, kBackdropHeight),
      models::Flat("Backdrop", gz::Color::White(), models::MakeBackdropTexture(character.colours)));

  // ---- The character and its face rig.
  const HeadShape shape(character.head);
  const workshop::FaceLayout layout = workshop::ComputeFaceLayout(character, shape);
  const workshop::CharacterParts parts = workshop::BuildCharacter(scene, character, shape, layout);
  manager.Bramko_anim = parts.animator;
  workshop::BuildFaceRig(scene, character, layout, parts,
                         {.camera = &cam, .manager = &manager, .drag = &drag});
  BuildWorkshopUi(scene, {.manager = &manager, .navigator = &navigator, .backdrop = &backdrop.transform(),
                          .destinations = {BackdropDestination(0), BackdropDestination(1),
                                           BackdropDestination(2), BackdropDestination(3)}});
  BuildDeviceCheck(scene, {.manager = &manager,
                           .canvas = manager.UI.Get(),
                           .head = parts.head_renderer,
                           .high_poly = parts.high_poly,
                           .low_poly = parts.low_poly});
  PlaceViewpoints(*manager.CameraSystemManager);
  gz::Transform* hair = parts.head->transform().Find("Hair");
  BuildHairFoam(scene, *manager.Sc_HairSystem, *parts.head, hair ? &hair->gameObject() : nullptr, shape,
                std::max(layout.eyes[0].lid_top.y, layout.eyes[1].lid_top.y));
}

}  // namespace grimzel
