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
#include "content/ui/options_panel.h"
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
#include "game/paint/choose_brush.h"
#include "game/paint/hair_system_script.h"
#include "game/paint/mouse_painter.h"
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

// Candy colours a small child tells apart at a glance; one per workshop.
const Color kMakeup = Color::Hex(0xFF8FB1);
const Color kGrimace = Color::Hex(0xFFC93C);
const Color kHair = Color::Hex(0x6FC3FF);
const Color kPose = Color::Hex(0x8BE07A);
const Color kGlobal = Color::Hex(0xB9A2FF);
const Color kTray = Color(1.0f, 0.97f, 0.90f, 0.92f);
const Color kCord = Color::Hex(0x7A5A3A);

// Canvas units; the smallest screen (360 px wide) shows one unit as a third of a pixel, so every
// control is at least 144 units: 48 px there, 48 dp at the 160 dpi baseline.
constexpr float kButton = 170;
constexpr float kSmall = 150;
constexpr float kPot = 144;
constexpr float kAnimationDistance = 900;

// ---- Pictures -----------------------------------------------------------------------------------

std::shared_ptr<gz::Sprite> Disc() {
  static const std::shared_ptr<gz::Sprite> disc = [] {
    constexpr int kSize = 128;
    gz::Image img(kSize, kSize, gz::PixelFormat::RGBA8);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
        img.SetPixel(x, y, Color(1, 1, 1, std::clamp(r - d, 0.0f, 1.0f)));
      }
    return gz::Sprite::Create(std::make_shared<gz::Texture2D>(std::move(img), "Disc"));
  }();
  return disc;
}

std::shared_ptr<gz::Sprite> Emoji(char32_t codepoint) {
  static std::map<char32_t, std::shared_ptr<gz::Sprite>> cache;
  auto& sprite = cache[codepoint];
  if (!sprite)
    sprite = gz::Sprite::Create(std::make_shared<gz::Texture2D>(gz::RenderEmojiImage(codepoint, 128), "Emoji"));
  return sprite;
}

// ---- Animations ---------------------------------------------------------------------------------

// A tool's animator: "React" pops its icon; "Use" (the sponge) gives a longer squeeze.
std::shared_ptr<gz::AnimatorController> ToolController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto idle = gz::AnimationClip::Make({.name = "Idle"});
    idle->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}});
    auto pop = gz::AnimationClip::Make({.name = "React"});
    pop->AnimateLocalScale("Icon", {{0.0f, {0.7f, 0.7f, 1}}, {0.15f, {1.2f, 1.2f, 1}}, {0.3f, {1, 1, 1}}});
    auto use = gz::AnimationClip::Make({.name = "Use"});
    use->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}, {0.2f, {1.25f, 0.8f, 1}}, {0.5f, {1, 1, 1}}});
    auto controller = gz::AnimatorController::Make("Tool");
    controller->AddTrigger("React");
    controller->AddTrigger("Use");
    controller->AddState({.name = "Idle", .clip = idle});
    controller->AddState({.name = "React", .clip = pop});
    controller->AddState({.name = "Use", .clip = use});
    for (const char* t : {"React", "Use"})
      controller->AddTransition({.from = gz::kAnyState, .to = t, .conditions = {gz::Condition::Trigger(t)},
                                 .can_transition_to_self = true});
    controller->AddTransition({.from = "React", .to = "Idle", .exit_time = 1.0f});
    controller->AddTransition({.from = "Use", .to = "Idle", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// A pull handle's animator: "Blend" swings the cord sideways, "React" makes it wobble.
std::shared_ptr<gz::AnimatorController> PullController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto swing = [](const char* name, float degrees) {
      auto clip = gz::AnimationClip::Make({.name = name});
      clip->AnimateLocalEulerAngles("Cord", {{0.0f, {0, 0, degrees}}});
      return clip;
    };
    auto wobble = gz::AnimationClip::Make({.name = "React"});
    wobble->AnimateLocalEulerAngles(
        "Cord", {{0.0f, {0, 0, 12}}, {0.15f, {0, 0, -9}}, {0.3f, {0, 0, 5}}, {0.45f, {0, 0, 0}}});
    auto controller = gz::AnimatorController::Make("Pull");
    controller->AddFloat("Blend");
    controller->AddTrigger("React");
    controller->AddState({.name = "Blend",
                          .blend = gz::BlendTree1D{.parameter = "Blend",
                                                   .children = {{-1.0f, swing("Left", 25)},
                                                                {0.0f, swing("Still", 0)},
                                                                {1.0f, swing("Right", -25)}}}});
    controller->AddState({.name = "React", .clip = wobble});
    controller->AddTransition({.from = gz::kAnyState, .to = "React",
                               .conditions = {gz::Condition::Trigger("React")},
                               .can_transition_to_self = true});
    controller->AddTransition({.from = "React", .to = "Blend", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// ---- Elements -----------------------------------------------------------------------------------

class UiBuilder {
 public:
  UiBuilder(gz::Scene& scene, GameObject& canvas) : s_(scene), canvas_(canvas) {}

  gz::RectTransform& Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at,
                             Vec2 size) {
    GameObject& g = s_.CreateObject(name, &parent);
    g.SetLayer(layers::kUI);
    auto& rt = g.AddComponent<gz::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return rt;
  }

  gz::UiImage& Picture(gz::RectTransform& rt, std::shared_ptr<gz::Sprite> sprite, Color color,
                       bool touchable) {
    auto& img = rt.gameObject().AddComponent<gz::UiImage>(std::move(sprite));
    img.color = color;
    img.raycastTarget = touchable;
    return img;
  }

  // A big round button with a white rim and an emoji icon (child "Icon").
  gz::Button& RoundButton(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 at,
                          float size, Color color, char32_t icon) {
    gz::RectTransform& rt = Element(parent, name, anchor, at, {size, size});
    Picture(rt, Disc(), Color::White(), true);
    Picture(Element(rt.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {size * 0.88f, size * 0.88f}),
            Disc(), color, false);
    auto& icon_rt = Element(rt.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
    Picture(icon_rt, Emoji(icon), Color::White(), false).preserveAspect = true;
    return rt.gameObject().AddComponent<gz::Button>();
  }

  gz::Animator& Animate(GameObject& g, std::shared_ptr<gz::AnimatorController> c) {
    return g.AddComponent<gz::Animator>(std::move(c));
  }

  // A tray: a rounded card along an edge holding a row of round buttons.
  gz::RectTransform& Tray(const std::string& name, Vec2 anchor, Vec2 at, Vec2 size) {
    gz::RectTransform& rt = Element(canvas_, name, anchor, at, size);
    // A disc sliced through its middle is a rounded card of any size.
    auto& img = Picture(rt, Disc(), kTray, true);
    img.type = gz::ImageType::Sliced;
    img.sliceBorder = {63, 63, 63, 63};
    return rt;
  }

  // A tray of five colour dots along the bottom edge.
  gz::RectTransform& ColourTray(const std::string& name, const std::string& dot, const Color (&colours)[5]) {
    gz::RectTransform& tray = Tray(name, {0.5f, 0}, {0, 170}, {820, 220});
    for (int i = 0; i < 5; ++i)
      Picture(Element(tray.gameObject(), dot + std::to_string(i), {0.5f, 0.5f}, {-300.0f + 150.0f * i, 0},
                      {kPot, kPot}),
              Disc(), colours[i], true);
    return tray;
  }

  // A pull handle hanging from the top edge: a cord, and a knob at its end to grab.
  struct Pull {
    gz::RectTransform* rect;
    gz::Transform* grab;
    gz::Animator* animator;
  };
  Pull PullHandle(const std::string& name, Vec2 anchor, Vec2 at, Color color, char32_t icon) {
    constexpr float kCordLength = 1000;
    gz::RectTransform& rt = Element(canvas_, name, anchor, at, {kButton, kButton});
    // The cord pivots at its top so a swing turns it about where it hangs from.
    gz::RectTransform& cord = Element(rt.gameObject(), "Cord", {0.5f, 0.5f}, {0, kCordLength}, {kButton, 10});
    cord.SetPivot({0.5f, 1.0f});
    cord.SetSizeDelta({kButton, kCordLength + kButton * 0.5f});
    gz::RectTransform& line = Element(cord.gameObject(), "Line", {0.5f, 1.0f}, {0, -kCordLength * 0.5f},
                                      {14, kCordLength + 20});
    Picture(line, nullptr, kCord, false);
    gz::Button& knob = RoundButton(cord.gameObject(), "Knob", {0.5f, 0.0f}, {0, kButton * 0.5f}, kButton,
                                   color, icon);
    knob.gameObject().GetComponent<gz::UiImage>()->raycastTarget = false;  // the pull takes it
    // The grab point stays with the handle, not with the swinging cord: the swing shows the
    // finger's sideways offset from it, so it must not chase the finger.
    gz::RectTransform& grab = Element(rt.gameObject(), "Grab", {0.5f, 0.5f}, {0, 0}, {0, 0});
    return {&rt, &grab.gameObject().transform(), &Animate(rt.gameObject(), PullController())};
  }

  gz::Scene& s_;
  GameObject& canvas_;
};

}  // namespace

void BuildWorkshopUi(gz::Scene& scene, const WorkshopUiDef& def) {
  GameManagerScript& manager = *def.manager;
  MenusAnimationsManager& nav = *def.navigator;
  GameObject& camera_object = nav.gameObject();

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
  auto& painter = camera_object.AddComponent<MousePainter>();
  painter.SetEnabled(false);
  manager.PainterManager = &painter;
  auto& brush = scene.CreateObject("BrushManager").AddComponent<ChooseBrush>();
  brush.myMousePainter = &painter;
  manager.BrushManager = &brush;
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

  // ---- Makeup: lamp and erase-all up top, sponge and brush at the sides, the paint tray below.
  auto tool = [&](gz::Ref<gz::RectTransform>& rect, gz::Ref<gz::Animator>* animator, const char* name,
                  Vec2 anchor, Vec2 at, Color color, char32_t icon) -> gz::Button& {
    gz::Button& button = b.RoundButton(canvas, name, anchor, at, kButton, color, icon);
    rect = gz::RectTransform::Of(button.gameObject());
    if (animator) *animator = &b.Animate(button.gameObject(), ToolController());
    return button;
  };
  tool(nav.RT_Makeup_Lamp, &nav.Animator_Makeup_Lamp, "MakeupLamp", {1, 1}, {-130, -330}, kMakeup, U'\U0001F4A1');
  tool(nav.RT_Makeup_EraseAll, &nav.Animator_Makeup_EraseAll, "MakeupEraseAll", {0, 1}, {130, -330}, kMakeup,
       U'\U0001F9FC');
  tool(nav.RT_Makeup_Erase, &nav.Animator_Makeup_Erase, "MakeupSponge", {0, 0}, {130, 560}, kMakeup,
       U'\U0001F9FD');
  tool(nav.RT_Makeup_Brush, &nav.Animator_Makeup_Brush, "MakeupBrush", {1, 0}, {-130, 560}, kMakeup,
       U'\U0001F58C');
  const Color kPots[] = {Color::Hex(0xFF4D6D), Color::Hex(0xFFB000), Color::Hex(0x3DDC84),
                         Color::Hex(0x4DA3FF), Color::Hex(0xB266FF)};
  nav.RT_Makeup_Table = &b.ColourTray("MakeupTable", "Pot", kPots);
  // The lamp's own close button: pressing it puts the light out.
  gz::Button& lamp_off = b.RoundButton(canvas, "CloseLampButton", {1, 1}, {-130, -330}, kSmall, kMakeup,
                                       U'\U0001F319');
  lamp_off.gameObject().SetActive(false);
  nav.CloseLampButton = &lamp_off;
  {
    const gz::Ref<MenusAnimationsManager> n(&nav);
    const gz::Ref<GameObject> off(&lamp_off.gameObject());
    lamp_off.onClick.AddListener([n, off] {
      n->AlphaLight = 0.0f;
      n->ApplyLight();
      off->SetActive(false);
    });
  }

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
