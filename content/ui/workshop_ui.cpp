#include "content/ui/workshop_ui.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "content/layers.h"
#include "content/scenes/workshop_backdrop.h"
#include "content/scenes/workshop_poses.h"
#include "content/ui/makeup_ui.h"
#include "content/ui/options_panel.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/image/image.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/text/emoji_image.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/app/get_right_language_text.h"
#include "game/paint/hair_system_script.h"
#include "game/photo/background_script.h"
#include "game/photo/screenshot_edit_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/camera_system.h"
#include "game/workshop/canvas_expand.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "game/workshop/rate_us.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;

using namespace ui;

constexpr float kAnimationDistance = 900;

}  // namespace

void BuildWorkshopUi(gz::Scene& scene, const WorkshopUiDef& def) {
  GameManagerScript& manager = *def.manager;
  MenusAnimationsManager& nav = *def.navigator;

  // ---- UI camera and canvas.
  GameObject& ui_cam = scene.CreateObject("UICamera");
  ui_cam.transform().SetPosition({0, 0, -1000});
  auto& ui_camera = ui_cam.AddComponent<gz::Camera>(gz::CameraDef{.orthographic = true,
                                                                   .depth = 1,
                                                                   .cullingMask = layers::kUIMask,
                                                                   .clearFlags = gz::CameraClear::DepthOnly});
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.SetLayer(layers::kUI);
  canvas.AddComponent<gz::RectTransform>();
  canvas.AddComponent<gz::Canvas>(gz::CanvasDef{.worldCamera = &ui_camera, .planeDistance = 10});
  canvas.AddComponent<CanvasExpand>();
  manager.UI = &canvas;
  manager.UICamera = &ui_camera;
  UiBuilder b(scene, canvas);

  // ---- The small components the workshop events reach.
  manager.Sc_HairSystem = &scene.CreateObject("HairSystem").AddComponent<HairSystemScript>();
  auto& rig = scene.CreateObject("CameraSystem").AddComponent<CameraSystem>();
  rig.HeadParent = &manager.Bramko_anim->transform();
  rig.V3_HeadOrigin = manager.Bramko_anim->transform().position();
  manager.CameraSystemManager = &rig;
  AddCharacterPoses(*manager.Bramko_anim->controller);
  auto& stickers = scene.CreateObject("ScreenshotEdit").AddComponent<ScreenshotEditScript>();
  stickers.Sc_GameManager = &manager;
  manager.Sc_StickerScript = &stickers;
  // The panels the screenshot editor hides and brings back.
  const std::pair<gz::Ref<GameObject>*, const char*> panels[] = {{&manager.MainMenuPanel, "MainMenuPanel"},
                                                                 {&manager.NewPosePanel, "NewPosePanel"},
                                                                 {&manager.HairPanel, "HairPanel"},
                                                                 {&manager.BackgroundPanel, "BackgroundPanel"}};
  for (const auto& [field, name] : panels) *field = &b.Element(canvas, name, {0.5f, 0.5f}, {0, 0}, {0, 0}).gameObject();

  // ---- Navigator's scene values.
  nav.Sc_GameManager = &manager;
  nav.ActualWorkshop = 0;  // the scene opens on makeup, manipulation off
  manager.canModify = false;
  nav.T_Background3D = def.backdrop;
  nav.List_F_Destinations = def.destinations;
  nav.AnimationTime = 0.5f;
  nav.AnimationDistance = kAnimationDistance;
  nav.ScreenPercentageNeeded = 0.2f;
  // The knobs rest near the top (0.87 of the height on the reference screen); let go below
  // 0.42, on the body, they act.
  nav.PullMaxHeight = 0.88f;
  nav.PullMinHeight = 0.42f;
  nav.PullMaxHeightBackground = 0.88f;
  nav.PullMinHeightBackground = 0.42f;

  // ---- Makeup (content/ui/makeup_ui.cpp), then the other workshops' tools.
  auto tool = [&](gz::Ref<gz::RectTransform>& rect, gz::Ref<gz::Animator>* animator, const char* name,
                  Vec2 anchor, Vec2 at, Color color, char32_t icon) -> gz::Button& {
    gz::Button& button = b.RoundButton(canvas, name, anchor, at, kButton, color, icon);
    rect = gz::RectTransform::Of(button.gameObject());
    if (animator) *animator = &b.Animate(button.gameObject(), ToolController());
    return button;
  };
  BuildMakeupUi(scene, b, manager, nav);

  // ---- Grimace: erase-all and help up top, the random-face cord, the mouth shapes below.
  gz::Button& grimace_erase = tool(nav.RT_Grimace_EraseAll, &nav.Animator_Grimace_EraseAll, "GrimaceEraseAll",
                                   {0, 1}, {130, -330}, kGrimace, U'\U0001F610');
  tool(nav.RT_Grimace_Help, &nav.Animator_Grimace_Help, "GrimaceHelp", {1, 1}, {-130, -330}, kGrimace,
       U'\u2753');
  const UiBuilder::Pull face_pull = b.PullHandle("GrimaceRandom", {1, 1}, {-320, -250}, kGrimace, U'\U0001F3B2');
  nav.RT_Grimace_Random = face_pull.rect;
  nav.PullReference = face_pull.grab;
  nav.RandomGrimaceAnimator = face_pull.animator;
  nav.Animator_Grimace_Random = face_pull.animator;
  gz::RectTransform& faces = b.Tray("GrimaceFaces", {0.5f, 0}, {0, 170}, {820, 220});
  nav.RT_Grimace_Faces = &faces;
  const char32_t kMouths[] = {U'\U0001F62E', U'\U0001F600', U'\U0001F62C', U'\U0001F974'};
  for (int i = 0; i < 4; ++i) {
    gz::Button& mouth = b.RoundButton(faces.gameObject(), "Mouth" + std::to_string(i + 1), {0.5f, 0.5f},
                                      {-255.0f + 170.0f * i, 0}, 150, kGrimace, kMouths[i]);
    // FIXME: the target faces of the face challenge come with the challenge; until then a tap
    // plays the button's click, so it is not met with silence.
    mouth.onClick.AddListener([] { SoundManager::instance->BasicButtonPlay(); });
  }
  gz::Button& help_close = b.RoundButton(canvas, "CloseHelpButton", {0.5f, 0.5f}, {0, 0}, kButton, kGrimace,
                                         U'\u2716');
  help_close.gameObject().SetActive(false);
  nav.Bu_CloseHelpButton = &help_close;
  {
    const gz::Ref<GameObject> close(&help_close.gameObject());
    help_close.onClick.AddListener([close] { close->SetActive(false); });
    nav.RT_Grimace_Help->gameObject().GetComponent<gz::Button>()->onClick.AddListener(
        [close] { close->SetActive(true); });
    const gz::Ref<GameManagerScript> m(&manager);
    grimace_erase.onClick.AddListener([m] { m->Reset(); });
  }

  // ---- Hair: the colours below, the shower hanging top right.
  const Color kHairColours[] = {Color::Hex(0xFF5E3A), Color::Hex(0xFFD23F), Color::Hex(0x3BCEAC),
                                Color::Hex(0x5465FF), Color::Hex(0xEE6BFF)};
  nav.RT_Hair_Paint = &b.ColourTray("HairPaint", "HairColour", kHairColours);
  tool(nav.RT_Hair_Shower, &nav.Animator_Hair_Shower, "HairShower", {1, 1}, {-130, -330}, kHair,
       U'\U0001F6BF');

  // ---- Pose: the background blind's cord top left, the poses below.
  const UiBuilder::Pull bg_pull = b.PullHandle("PoseBackground", {0, 1}, {320, -250}, kPose, U'\U0001F5BC');
  nav.RT_Pose_Background = bg_pull.rect;
  nav.PullReferenceBackground = bg_pull.grab;
  nav.Animator_Pose_Background = bg_pull.animator;
  gz::RectTransform& poses = b.Tray("PoseTable", {0.5f, 0}, {0, 170}, {820, 220});
  nav.RT_Pose_Table = &poses;
  const char32_t kPoses[] = {U'\U0001F57A', U'\U0001F483', U'\U0001F938'};
  gz::Ref<gz::Animator>* pose_animators[] = {&nav.Animator_Pose_Ratio1, &nav.Animator_Pose_Ratio2,
                                             &nav.Animator_Pose_Ratio3};
  for (int i = 0; i < 3; ++i) {
    gz::Button& pose = b.RoundButton(poses.gameObject(), "Pose" + std::to_string(i + 1), {0.5f, 0.5f},
                                     {-200.0f + 200.0f * i, 0}, 160, kPose, kPoses[i]);
    *pose_animators[i] = &b.Animate(pose.gameObject(), ToolController());
    const gz::Ref<MenusAnimationsManager> n(&nav);
    pose.onClick.AddListener([n] { n->NextPose(); });
  }
  gz::Button& selfie_close = b.RoundButton(canvas, "CloseSelfieButton", {0.5f, 0}, {0, 420}, kSmall, kPose,
                                           U'\u2716');
  selfie_close.gameObject().SetActive(false);
  nav.Bu_CloseSelfieButton = &selfie_close;
  {
    const gz::Ref<MenusAnimationsManager> n(&nav);
    selfie_close.onClick.AddListener([n] { n->CSelfie(); });
  }

  // ---- Arrows and markers.
  gz::Button& previous = b.RoundButton(canvas, "PreviousWorkshop", {0, 0}, {110, 330}, 150, kGlobal, U'\u2B05');
  gz::Button& next = b.RoundButton(canvas, "NextWorkshop", {1, 0}, {-110, 330}, 150, kGlobal, U'\u27A1');
  nav.PreviousWorkShopButton = &previous;
  nav.NextWorkShopButton = &next;
  {
    const gz::Ref<MenusAnimationsManager> n(&nav);
    previous.onClick.AddListener([n] { n->PreviousWorkshop(); });
    next.onClick.AddListener([n] { n->NextWorkshop(); });
  }
  gz::RectTransform& markers = b.Element(canvas, "ScreenMarkers", {0.5f, 0}, {0, 40}, {400, 60});
  nav.G_SMParent = &markers.gameObject();
  const Color kMarkerColours[] = {kMakeup, kGrimace, kHair, kPose};
  for (int i = 0; i < 4; ++i) {
    gz::UiImage& marker = b.Picture(b.Element(markers.gameObject(), "Marker" + std::to_string(i), {0.5f, 0.5f},
                                              {-150.0f + 100.0f * i, 0}, {56, 56}),
                                    Disc(), kMarkerColours[i], false);
    marker.transform().SetLocalScale(i == 0 ? gz::Vec3{1, 1, 1} : gz::Vec3{0.5f, 0.5f, 0.5f});
    nav.List_Im_ScreenMarkers.emplace_back(&marker);
  }
  nav.C_ActivatedSMColor = Color::White();
  nav.C_DesactivatedSMColor = Color(1, 1, 1, 0.55f);

  // ---- The top row: options and change character left, screenshot and reset right.
  gz::Button& options = b.RoundButton(canvas, "OptionsButton", {0, 1}, {100, -100}, kSmall, kGlobal, U'\u2699');
  gz::Button& change = b.RoundButton(canvas, "ChangeCharacterButton", {0, 1}, {265, -100}, kSmall, kGlobal,
                                     U'\U0001F465');
  manager.ChangeCharacterButton = &change.gameObject();
  // A button that leads nowhere would only puzzle a child: it shows once the selection exists.
  change.gameObject().SetActive(scene.world().sceneRegistry().Has("CharacterSelection"));
  gz::Button& shot = b.RoundButton(canvas, "ScreenshotButton", {1, 1}, {-265, -100}, kSmall, kGlobal,
                                   U'\U0001F4F7');
  gz::Button& reset = b.RoundButton(canvas, "ResetButton", {1, 1}, {-100, -100}, kSmall, kGlobal, U'\U0001F504');
  {
    const gz::Ref<GameManagerScript> m(&manager);
    const gz::Ref<MenusAnimationsManager> n(&nav);
    change.onClick.AddListener([m] { m->ChangeCharacter(); });
    reset.onClick.AddListener([m, n] {
      m->Reset();
      n->ResetAnimation();
    });
    // FIXME: the capture and the editor come with capture and share; until then the button
    // only plays its click, so a child's tap is not met with silence.
    shot.onClick.AddListener([] { SoundManager::instance->BasicButtonPlay(); });
  }
  GameObject& options_panel = BuildOptionsPanel(canvas);
  {
    const gz::Ref<GameObject> p(&options_panel);
    options.onClick.AddListener([p] { p->SetActive(true); });
  }

  // ---- Permission panel, its button, the rate prompt.
  gz::Button& permission = b.RoundButton(canvas, "PermissionButton", {1, 1}, {-430, -100}, kSmall,
                                         Color::Hex(0xFF9F43), U'\U0001F4F8');
  nav.hideButtonPictureCamera = &permission;
  gz::RectTransform& panel = b.Tray("PermissionPanel", {0.5f, 0.5f}, {0, 0}, {900, 700});
  panel.gameObject().SetActive(false);
  nav.autorizationVerificationPanel = &panel;
  b.Picture(b.Element(panel.gameObject(), "Camera", {0.5f, 1}, {0, -150}, {200, 200}), Emoji(U'\U0001F4F7'),
            Color::White(), false);
  auto& explanation = b.Element(panel.gameObject(), "Text", {0.5f, 0.5f}, {0, -120}, {800, 360})
                          .gameObject()
                          .AddComponent<gz::Text>();
  explanation.fontSize = 54;
  explanation.alignment = gz::TextAnchor::MiddleCenter;
  explanation.color = Color::Hex(0x4A3270);
  explanation.raycastTarget = false;
  auto& localised = explanation.gameObject().AddComponent<GetRightLanguageText>();
  localised.ThisText = &explanation;
  localised.TextID = "GS016";

  gz::RectTransform& rate_panel = b.Tray("RatePanel", {0.5f, 0.5f}, {0, 0}, {900, 500});
  rate_panel.gameObject().SetActive(false);
  b.Picture(b.Element(rate_panel.gameObject(), "Stars", {0.5f, 0.5f}, {0, 0}, {240, 240}), Emoji(U'\u2B50'),
            Color::White(), false);
  auto& rate = scene.CreateObject("RateUs").AddComponent<RateUs>();
  rate.Panel = &rate_panel.gameObject();
  manager.Sc_RateUs = &rate;

  // ---- The pose workshop's pictures and the roller blind, on the backdrop.
  // With the backdrop at the pose destination its pose panel faces the camera at x = 0.
  BuildPoseBackdrop(scene, *def.backdrop, manager, -def.destinations.at(3));
}

bool GoToWorkshop(gz::World& world, int workshop) {
  gz::Camera* camera = gz::Camera::main(world);
  MenusAnimationsManager* nav = camera ? camera->gameObject().GetComponent<MenusAnimationsManager>() : nullptr;
  if (!nav) return false;
  nav->GoToWorkShop(workshop);
  return true;
}

}  // namespace grimzel
