#include "content/ui/pose_ui.h"

#include <memory>
#include <utility>

#include "content/layers.h"
#include "content/scenes/workshop_backdrop.h"
#include "content/scenes/workshop_poses.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animator.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_tweens.h"
#include "game/sound/sound_event_paths.h"
#include "game/app/get_right_language_text.h"
#include "game/photo/pose_background_manager.h"
#include "game/photo/pose_controls_layout.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/camera_system.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;

using ui::kButton;
using ui::kPose;
using ui::kSmall;

const Color kPhoto = Color::Hex(0xFF9F43);
// The flash follows the capture's 0.25 s wait, so it lights up as the picture is taken.
constexpr float kFlashDelay = 0.27f;
constexpr float kFlashTime = 0.45f;
// In landscape the controls stand in a column this far from each side of the screen, clear of
// the character in the middle: in line with the corner buttons, and on the left clear of the
// path the background cord's knob takes when it is pulled.
constexpr float kSideColumn = 110.0f;

gz::RectTransform& Element(gz::Scene& scene, GameObject& parent, const char* name, Vec2 anchor_min,
                           Vec2 anchor_max, Vec2 at, Vec2 size) {
  GameObject& g = scene.CreateObject(name, &parent);
  g.SetLayer(parent.layer());
  auto& rt = g.AddComponent<gz::RectTransform>();
  rt.SetAnchors(anchor_min, anchor_max);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(at);
  return rt;
}

gz::RectTransform& FullScreen(gz::Scene& scene, GameObject& parent, const char* name) {
  return Element(scene, parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

void BuildCameraRig(gz::Scene& scene, GameManagerScript& manager, MenusAnimationsManager& nav) {
  GameObject& rig_object = scene.CreateObject("CameraSystem");
  auto& rig = rig_object.AddComponent<CameraSystem>();
  rig.Sc_GameManager = &manager;
  rig.MainCamera = &nav.gameObject();
  // Every viewpoint starts where the camera is, so a scene that places none keeps its camera.
  const gz::Vec3 at = nav.gameObject().transform().position();
  const std::pair<gz::Ref<GameObject> CameraSystem::*, const char*> points[] = {
      {&CameraSystem::end_point, kEndPointName},     {&CameraSystem::start_point, kStartPointName},
      {&CameraSystem::Close_View, kCloseViewName},   {&CameraSystem::Mid_View, kMidViewName},
      {&CameraSystem::Selfie_View, kSelfieViewName}};
  for (const auto& [field, name] : points) {
    GameObject& point = scene.CreateObject(name, &rig_object);
    point.transform().SetPosition(at);
    rig.*field = &point;
  }
  rig.time = 0.3f;
  manager.CameraSystemManager = &rig;
}

// The panel that explains why the game asks for the camera and the gallery, with its OK button.
gz::Button& BuildPermissionPanel(gz::Scene& scene, ui::UiBuilder& b, const PoseUiDef& def,
                                 gz::RectTransform& pose_table) {
  MenusAnimationsManager& nav = *def.navigator;
  // It covers the selfie button while neither permission is held, so the selfie starts by asking
  // (the layout puts it on the selfie button's spot).
  gz::Button& cover = b.RoundButton(pose_table.gameObject(), "PermissionButton", {0.5f, 0}, {0, 0}, kButton,
                                    kPhoto, U'\U0001F4F8');
  nav.hideButtonPictureCamera = &cover;

  gz::RectTransform& panel = b.Tray("PermissionPanel", {0.5f, 0.5f}, {0, 0}, {900, 760});
  panel.gameObject().SetActive(false);
  nav.autorizationVerificationPanel = &panel;
  auto& picture = Element(scene, panel.gameObject(), "Camera", {0.5f, 1}, {0.5f, 1}, {0, -150}, {200, 200})
                      .gameObject()
                      .AddComponent<gz::UiImage>(ui::Emoji(U'\U0001F4F7'));
  picture.raycastTarget = false;
  auto& explanation = Element(scene, panel.gameObject(), "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {800, 300})
                          .gameObject()
                          .AddComponent<gz::Text>();
  explanation.fontSize = 54;
  explanation.alignment = gz::TextAnchor::MiddleCenter;
  explanation.color = Color::Hex(0x4A3270);
  explanation.raycastTarget = false;
  auto& localised = explanation.gameObject().AddComponent<GetRightLanguageText>();
  localised.ThisText = &explanation;
  localised.TextID = "GS016";
  // The validation button sits two levels below the panel, where its manager looks for it.
  GameObject& row = Element(scene, panel.gameObject(), "Buttons", {0.5f, 0}, {0.5f, 0}, {0, 130}, {800, 180})
                        .gameObject();
  gz::Button& ok = b.RoundButton(row, "PermissionOk", {0.5f, 0.5f}, {0, 0}, kButton, kPose, U'\u2714');
  // On an object that is always live: the panel starts hidden, and its listener must be there
  // the first time the panel shows.
  auto& asker = scene.CreateObject("PoseBackgroundManager").AddComponent<PoseBackgroundManager>();
  asker.requestValidation = &ok;
  return cover;
}

// A plain editor until the scene brings its own: the picture over the whole screen, a close
// button and the menus the share hides.
void EnsureEditorPanel(gz::Scene& scene, ui::UiBuilder& b, const PoseUiDef& def) {
  GameManagerScript& m = *def.manager;
  if (!m.EditScreenshotPanel) {
    GameObject& panel = FullScreen(scene, *def.canvas, "EditScreenshotPanel").gameObject();
    auto& backing = panel.AddComponent<gz::UiImage>();
    backing.color = Color::Hex(0xFFF6E0);
    panel.SetActive(false);
    m.EditScreenshotPanel = &panel;
  }
  GameObject& panel = *m.EditScreenshotPanel;
  if (!m.ScreenshotImg) {
    auto& img = FullScreen(scene, panel, "ScreenshotImg").gameObject().AddComponent<gz::UiImage>();
    img.preserveAspect = true;
    img.raycastTarget = false;
    m.ScreenshotImg = &img;
  }
  if (!m.G_ShareDisapearParent) m.G_ShareDisapearParent = &FullScreen(scene, panel, "ShareDisapearParent").gameObject();
  if (!m.CancelBtn) {
    gz::Button& close = b.RoundButton(*m.G_ShareDisapearParent, "CloseScreenshotButton", {0, 1}, {130, -130},
                                         150, kPhoto, U'\u2716');
    m.CancelBtn = &close.gameObject();
    const gz::Ref<GameObject> p(&panel);
    const gz::Ref<MenusAnimationsManager> n(def.navigator);
    close.onClick.AddListener([p, n] {
      p->SetActive(false);
      n->CloseScreenshot();
    });
  }
  if (!m.SavePanel) {
    m.SavePanel = &FullScreen(scene, panel, "SavePanel").gameObject();
    m.SavePanel->SetActive(false);
  }
}

void BuildShareButton(ui::UiBuilder& b, const PoseUiDef& def) {
  GameManagerScript& m = *def.manager;
  if (m.ShareBtn) return;
  gz::Button& share = b.RoundButton(*m.G_ShareDisapearParent, "ShareButton", {0.5f, 0}, {0, 200}, 200,
                                       kPhoto, U'\U0001F4E4');
  m.ShareBtn = &share.gameObject();
  const gz::Ref<GameManagerScript> mr(&m);
  share.onClick.AddListener([mr] { mr->Share(); });
}

}  // namespace

void BuildPoseUi(gz::Scene& scene, ui::UiBuilder& b, const PoseUiDef& def) {
  GameManagerScript& manager = *def.manager;
  MenusAnimationsManager& nav = *def.navigator;
  BuildCameraRig(scene, manager, nav);
  AddCharacterPoses(*manager.Bramko_anim->controller);
  // The backgrounds and the selfie camera, behind the character.
  BuildPoseBackdrop(scene, *def.backdrop, manager, def.pose_panel_x);
  EnsureEditorPanel(scene, b, def);
  BuildShareButton(b, def);

  // ---- The background blind's cord top left, the poses below. They live in the pose panel,
  // which a capture hides, so neither the editor nor its pictures show them; stretched over the
  // canvas, it gives them the canvas's edges to anchor to.
  gz::RectTransform& pose_panel = *gz::RectTransform::Of(*manager.NewPosePanel);
  pose_panel.SetAnchors({0, 0}, {1, 1});
  pose_panel.SetSizeDelta({0, 0});
  pose_panel.SetAnchoredPosition({0, 0});
  ui::UiBuilder pb(scene, pose_panel.gameObject());
  const ui::UiBuilder::Pull bg_pull = pb.PullHandle("PoseBackground", {0, 1}, {320, -250}, kPose, U'\U0001F5BC');
  nav.RT_Pose_Background = bg_pull.rect;
  nav.PullReferenceBackground = bg_pull.grab;
  nav.Animator_Pose_Background = bg_pull.animator;
  // The tray's parent stretches over the canvas too: the navigator slides it in and out by its
  // anchored position, and the layout places the card and the buttons in it for the screen.
  gz::RectTransform& table = pb.Element(pose_panel.gameObject(), "PoseTable", {0, 0}, {0, 0}, {0, 0});
  table.SetAnchors({0, 0}, {1, 1});
  nav.RT_Pose_Table = &table;
  ui::UiBuilder tb(scene, table.gameObject());
  gz::RectTransform& card = tb.Tray("TrayCard", {0.5f, 0}, {0, 0}, {0, 0});
  // On an object of its own: it must see the screen turn while the editor hides the pose panel.
  auto& layout = scene.CreateObject("PoseControlsLayout").AddComponent<PoseControlsLayout>();
  layout.Card = &card;
  layout.PortraitCard = {0.5f, 0, 0, 170};
  layout.PortraitCardSize = {820, 220};
  layout.LandscapeCard = {0, 0.5f, kSideColumn, 0};
  layout.LandscapeCardSize = {200, 620};
  auto place = [&layout](gz::Button& button, gz::Vec4 portrait, gz::Vec4 landscape) {
    layout.Controls.emplace_back(gz::RectTransform::Of(button.gameObject()));
    layout.PortraitSpots.push_back(portrait);
    layout.LandscapeSpots.push_back(landscape);
  };

  const char32_t kPoses[] = {U'\U0001F57A', U'\U0001F483', U'\U0001F938'};
  gz::Ref<gz::Animator>* pose_animators[] = {&nav.Animator_Pose_Ratio1, &nav.Animator_Pose_Ratio2,
                                             &nav.Animator_Pose_Ratio3};
  const gz::Ref<MenusAnimationsManager> n(&nav);
  for (int i = 0; i < 3; ++i) {
    gz::Button& pose = b.RoundButton(table.gameObject(), "Pose" + std::to_string(i + 1), {0.5f, 0}, {0, 0}, 160,
                                     kPose, kPoses[i]);
    const float step = 200.0f * static_cast<float>(i - 1);
    place(pose, {0.5f, 0, step, 170}, {0, 0.5f, kSideColumn, -step});
    *pose_animators[i] = &b.Animate(pose.gameObject(), ui::ToolController());
    pose.onClick.AddListener([n] { n->NextPose(); });
  }
  gz::Button& selfie_close = b.RoundButton(pose_panel.gameObject(), "CloseSelfieButton", {0.5f, 0}, {0, 0},
                                           kSmall, kPose, U'\u2716');
  // Above the head in portrait, as a camera's close button is, rather than on the body.
  place(selfie_close, {0.5f, 1, 0, -100}, {1, 0.5f, -kSideColumn, 440});
  selfie_close.gameObject().SetActive(false);
  nav.Bu_CloseSelfieButton = &selfie_close;
  selfie_close.onClick.AddListener([n] { n->CSelfie(); });
  {
    // The way out shows only while there is a selfie to leave.
    const gz::Ref<GameObject> close(&selfie_close.gameObject());
    nav.OpenSelfie.AddListener([close] { close->SetActive(true); });
    nav.CloseSelfie.AddListener([close] { close->SetActive(false); });
  }

  // ---- Above the pose tray: the selfie on the left, the camera on the right; in landscape one
  // above the other on the right.
  const gz::Vec4 kSelfiePortrait{0.5f, 0, -300, 500}, kSelfieLandscape{1, 0.5f, -kSideColumn, 200};
  gz::Button& selfie = b.RoundButton(table.gameObject(), "SelfieButton", {0.5f, 0}, {0, 0}, kButton, kPose,
                                     U'\U0001F933');
  place(selfie, kSelfiePortrait, kSelfieLandscape);
  gz::Button& camera = b.RoundButton(table.gameObject(), "CaptureButton", {0.5f, 0}, {0, 0}, kButton, kPhoto,
                                     U'\U0001F4F7');
  place(camera, {0.5f, 0, 300, 500}, {1, 0.5f, -kSideColumn, -60});
  place(BuildPermissionPanel(scene, b, def, table), kSelfiePortrait, kSelfieLandscape);
  // The editor's share button, below the picture's feet in portrait, goes where the camera
  // button was in landscape.
  if (gz::RectTransform* share = gz::RectTransform::Of(*manager.ShareBtn)) {
    layout.Controls.emplace_back(share);
    layout.PortraitSpots.push_back({share->anchorMin().x, share->anchorMin().y, share->anchoredPosition().x,
                                    share->anchoredPosition().y});
    layout.LandscapeSpots.push_back({1, 0.5f, -kSideColumn - 20, -60});  // a bigger button
  }

  GameObject& flash_object = FullScreen(scene, *def.canvas, "CaptureFlash").gameObject();
  auto& flash = flash_object.AddComponent<gz::UiImage>();
  flash.color = Color(1, 1, 1, 0);
  flash.raycastTarget = false;
  auto& shutter = flash_object.AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(sound_events::kShutter)});

  const gz::Ref<GameManagerScript> m(&manager);
  selfie.onClick.AddListener([n] {
    // One selfie at a time; the close button shows while it is open.
    if (!n->B_SelfieOn) n->OSelfie();
  });
  const gz::Ref<gz::UiImage> f(&flash);
  const gz::Ref<gz::SoundEventEmitter> s(&shutter);
  camera.onClick.AddListener([m, n, f, s] {
    if (!m->Capture()) return;
    n->OpenScreenshot();
    m->world().tweens().Delay(f.Get(), kFlashDelay, [f, s] {
      f->color.a = 1.0f;
      gz::TweenAlpha(*f, 0.0f, {.duration = kFlashTime, .ease = gz::Ease::InQuad});
      SoundManager::instance->PlayEmitterOutSound(s);
    });
  });
}

}  // namespace grimzel
