#include "content/scenes/workshop_backdrop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/layers.h"
#include "content/models/materials.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/camera/camera.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "game/photo/background_camera.h"
#include "game/photo/background_script.h"
#include "game/photo/pose_scenery_fit.h"
#include "game/workshop/menus_animations_manager.h"
#include "game/workshop/game_manager_script.h"

namespace grimzel {

namespace {

using gz::Color;

constexpr int kWidth = 192, kHeight = 340;
constexpr float kPanelWidth = 9.6f, kPanelHeight = 17.0f;

// A picture drawn by a function of the normalised point (u, v in [0, 1], v up).
gz::Image Paint(const std::function<Color(float, float)>& colour) {
  gz::Image img(kWidth, kHeight, gz::PixelFormat::RGBA8);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      img.SetPixel(x, y, colour((x + 0.5f) / kWidth, (y + 0.5f) / kHeight));
  return img;
}

// Edges are drawn with their coverage of the texel rather than in or out: the picture is
// stretched over the whole screen, where a hard edge would show as steps.
float Cover(float texels_inside) { return std::clamp(texels_inside + 0.5f, 0.0f, 1.0f); }

// How much of the texel at (u, v) lies inside a disc (radius in units of the picture's height).
float Disc(float u, float v, float cu, float cv, float r) {
  const float du = (u - cu) * kWidth / kHeight;
  return Cover((r - std::sqrt(du * du + (v - cv) * (v - cv))) * kHeight);
}

// How much of the texel lies below the line v = edge.
float Below(float v, float edge) { return Cover((edge - v) * kHeight); }

Color Over(Color under, Color over, float coverage) { return Color::Lerp(under, over, coverage); }

Color Meadow(float u, float v) {
  const float hill = 0.33f + 0.05f * std::sin(u * 7.0f);
  Color c = Color::Lerp(Color::Hex(0xBDE6FF), Color::Hex(0x6EC6FF), v);
  c = Over(c, Color::Hex(0x4D9E5A), Below(v, hill));
  c = Over(c, Color::Hex(0x6BCB77), Below(v, hill - 0.02f));
  return Over(c, Color::Hex(0xFFD93D), Disc(u, v, 0.75f, 0.82f, 0.07f));
}

Color Night(float u, float v) {
  Color c = Color::Lerp(Color::Hex(0x5B3E96), Color::Hex(0x1B1B4A), v);
  const float star = std::sin(u * 91.0f) * std::sin(v * 57.0f);
  if (star > 0.985f) c = Color::White();
  const float moon = Disc(u, v, 0.3f, 0.8f, 0.06f) * (1.0f - Disc(u, v, 0.33f, 0.82f, 0.055f));
  return Over(c, Color::Hex(0xFFF3B0), moon);
}

Color SeaFloor(float u, float v) {
  Color c = Color::Lerp(Color::Hex(0x1FB6C9), Color::Hex(0x0A6FA8), v);
  c = Over(c, Color::Hex(0xF6D186), Below(v, 0.2f + 0.02f * std::sin(u * 20.0f)));
  for (float cx : {0.2f, 0.55f, 0.8f})
    c = Over(c, Color::Hex(0xE8FBFF), Disc(u, v, cx, std::fmod(cx * 1.7f, 0.7f) + 0.25f, 0.025f));
  return c;
}

Color Circus(float u, float v) {
  // Diagonal stripes: t counts stripes; its distance to the nearest edge, over how fast t moves
  // per texel, is the edge's distance in texels.
  const float t = (u + v * 0.3f) * 8.0f;
  const float per_texel = std::hypot(8.0f / kWidth, 2.4f / kHeight);
  const float f = t - std::floor(t);
  const float to_edge = std::min(f, 1.0f - f) / per_texel;
  const bool pink = static_cast<int>(std::floor(t)) % 2 == 0;
  const Color inside = pink ? Color::Hex(0xFF6B8B) : Color::Hex(0xFFF0F4);
  const Color across = pink ? Color::Hex(0xFFF0F4) : Color::Hex(0xFF6B8B);
  // At the edge itself the two stripes share the texel half and half.
  const Color c = Over(across, inside, Cover(to_edge));
  return Over(c, Color::Hex(0xFFD93D), Cover((v - 0.88f) * kHeight));
}

// The same four pictures for every character and every visit: painted once, and each scene
// gets textures of its own over copies of them.
std::vector<std::shared_ptr<gz::Sprite>> PoseSprites() {
  struct Picture {
    const char* name;
    gz::Image image;
  };
  static const Picture pictures[] = {{"Meadow", Paint(Meadow)},
                                     {"Night", Paint(Night)},
                                     {"SeaFloor", Paint(SeaFloor)},
                                     {"Circus", Paint(Circus)}};
  std::vector<std::shared_ptr<gz::Sprite>> sprites;
  for (const Picture& p : pictures)
    sprites.push_back(
        gz::Sprite::Create(std::make_shared<gz::Texture2D>(p.image, p.name), {.name = p.name}));
  return sprites;
}

std::shared_ptr<gz::AnimatorController> BlindController() {
  auto up = gz::AnimationClip::Make({.name = "Up"});
  up->AnimateLocalScale("", {{0.0f, {1, 0.06f, 1}}});
  auto use = gz::AnimationClip::Make({.name = "use"});
  use->AnimateLocalScale("", {{0.0f, {1, 0.06f, 1}}, {0.35f, {1, 1, 1}}, {0.55f, {1, 1, 1}}, {0.9f, {1, 0.06f, 1}}});
  auto c = gz::AnimatorController::Make("RollerBlind");
  c->AddTrigger("use");
  c->AddState({.name = "Up", .clip = up});
  c->AddState({.name = "use", .clip = use});
  c->AddTransition({.from = gz::kAnyState, .to = "use", .conditions = {gz::Condition::Trigger("use")},
                    .can_transition_to_self = true});
  c->AddTransition({.from = "use", .to = "Up", .exit_time = 1.0f});
  return c;
}

// What stands behind the character on the screen rather than in the scene: the chosen picture
// (shown for a capture) and the selfie's live camera. A camera of its own draws them before the
// main camera, which then only clears depth, so the character is always in front.
void BuildBehindCharacter(gz::Scene& scene, GameManagerScript& manager, BackgroundScript& pictures) {
  gz::Camera& main = *manager.gameObject().GetComponent<gz::Camera>();
  gz::GameObject& holder = scene.CreateObject("BackgroundCamera");
  holder.transform().SetPosition({0, 0, -2000});
  auto& camera = holder.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true,
                                                              .depth = main.depth - 1,
                                                              .cullingMask = layers::kBehindMask,
                                                              .backgroundColor = main.backgroundColor});
  main.clearFlags = gz::CameraClear::DepthOnly;
  main.cullingMask &= ~layers::kBehindMask;

  gz::GameObject& canvas = scene.CreateObject("BehindCanvas");
  canvas.SetLayer(layers::kBehind);
  canvas.AddComponent<gz::RectTransform>();
  canvas.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &camera, .planeDistance = 10});

  auto cover = [&](const char* name, float aspect) -> gz::GameObject& {
    gz::GameObject& g = scene.CreateObject(name, &canvas);
    g.SetLayer(layers::kBehind);
    auto& rt = g.AddComponent<gz::RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Covers the whole screen in portrait and landscape, cropping rather than stretching.
    auto& fit = g.AddComponent<gz::AspectRatioFitter>();
    fit.aspectMode = gz::AspectMode::EnvelopeParent;
    fit.aspectRatio = aspect;
    return g;
  };
  auto& image = cover("PoseBackground2D", static_cast<float>(kWidth) / kHeight).AddComponent<gz::UiImage>();
  image.raycastTarget = false;
  image.SetEnabled(false);
  pictures.I_background = &image;

  gz::GameObject& live = cover("SelfieCamera", 4.0f / 3.0f);
  auto& raw = live.AddComponent<gz::RawImage>();
  raw.color = gz::Color::White();
  raw.raycastTarget = false;
  live.SetActive(false);
  auto& selfie = holder.AddComponent<BackgroundCamera>();
  selfie.rawimage = &raw;
  selfie.rawImageARF = live.GetComponent<gz::AspectRatioFitter>();
  manager.Sc_BackgroundCamera = &selfie;

  // The camera runs while the selfie is open, and is let go when it closes.
  MenusAnimationsManager& nav = *manager.gameObject().GetComponent<MenusAnimationsManager>();
  const gz::Ref<BackgroundCamera> cam(&selfie);
  const gz::Ref<gz::GameObject> shown(&live);
  nav.OpenSelfie.AddListener([cam, shown] {
    shown->SetActive(true);
    cam->PlayCameraTexture();
  });
  nav.CloseSelfie.AddListener([cam, shown] {
    shown->SetActive(false);
    cam->CloseCameraTexture();
  });
}

}  // namespace

void BuildPoseBackdrop(gz::Scene& scene, gz::Transform& backdrop, GameManagerScript& manager,
                       float pose_panel_x) {
  gz::GameObject& parent = backdrop.gameObject();
  auto& pictures = scene.CreateObject("PoseBackgrounds", &parent).AddComponent<BackgroundScript>();
  pictures.Backgrounds = PoseSprites();
  // The picture and the blind over it grow together to cover a wide screen (PoseSceneryFit).
  gz::GameObject& scenery = scene.CreateObject("PoseScenery", &parent);
  scenery.transform().SetLocalPosition({pose_panel_x, 0.0f, 0.0f});
  gz::GameObject& picture = scene.CreateObject("PosePicture", &scenery);
  picture.transform().SetLocalPosition({0.0f, 0.0f, -0.02f});
  pictures.M_3dSprite = models::Flat("PosePicture", Color::White(), pictures.Backgrounds[0]->texture());
  auto& picture_renderer = picture.AddComponent<gz::MeshRenderer>(
      gz::CreateQuadMesh({.size = {kPanelWidth, kPanelHeight}}), pictures.M_3dSprite);
  manager.Sc_BackgroundScript = &pictures;

  BuildBehindCharacter(scene, manager, pictures);

  // The blind hangs from the top of the picture; its scale rolls it down and up.
  gz::GameObject& blind = scene.CreateObject("storeBg", &scenery);
  blind.transform().SetLocalPosition({0.0f, kPanelHeight * 0.5f - 2.2f, -0.05f});
  gz::GameObject& cloth = scene.CreateObject("Cloth", &blind);
  cloth.transform().SetLocalPosition({0, -kPanelHeight * 0.5f + 1.0f, 0});
  auto& cloth_renderer = cloth.AddComponent<gz::MeshRenderer>(
      gz::CreateQuadMesh({.size = {kPanelWidth, kPanelHeight - 2.0f}}), models::Flat("Blind", Color::Hex(0xFFB347)));
  blind.AddComponent<gz::Animator>(BlindController());

  auto& fit = scenery.AddComponent<PoseSceneryFit>();
  fit.PanelWidth = kPanelWidth;
  fit.PanelHeight = kPanelHeight;
  fit.Shown = {gz::Ref<gz::Renderer>(&picture_renderer), gz::Ref<gz::Renderer>(&cloth_renderer)};
}

}  // namespace grimzel
