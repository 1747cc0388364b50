/*
 * Builds the face-painting controls and connects them to the objects that paint. The painter, the
 * brush manager and the PaintTip are made first, since listeners created later capture handles to
 * them. A click runs from a button's listener to ChooseBrush, the painter or the navigator, while
 * the animator controllers, built once each and then shared, supply the poses. Brush tips, brush
 * halos and splash drops add themselves to one PaintTip list as they are built, beside the
 * material named as its source. Object names matter throughout, because the animation clips find
 * their targets by child name.
 */
#include "content/ui/makeup_ui.h"

#include <array>
#include <memory>
#include <string>

#include "content/layers.h"
#include "content/models/makeup_light.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/material.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/paint/choose_brush.h"
#include "game/paint/mouse_painter.h"
#include "game/paint/paint_tip.h"
#include "game/sound/sound_event_paths.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;
using gz::Vec3;

// The eleven paints: bright, far apart in hue and lightness, each plain on the skin and on a pot.
struct Paint {
  // Appended to "Pot" for the pot object's name, as in "PotRed".
  const char* name;
  // Points to the ChooseBrush slot that receives `color`, so the pot's picture and the brush
  // manager start from the same value.
  Color ChooseBrush::*field;
  // Called when the pot is clicked. It must name the same colour as `field` in its row, or a pot
  // would show one paint and select another.
  void (ChooseBrush::*choose)();
  Color color;
};
// The order is the tray's order, left to right from the top row. Entry 0 has a second role: its
// colour is the starting tint of the effect material, tips, brush halos and drops, and its pot
// becomes the first LastAnimator.
const std::array<Paint, 11> kPaints = {{
    {"Red", &ChooseBrush::Red, &ChooseBrush::SetRedColor, Color::Hex(0xF0203C)},
    {"Orange", &ChooseBrush::Orange, &ChooseBrush::SetOrangeColor, Color::Hex(0xFF8A1F)},
    {"Yellow", &ChooseBrush::Yellow, &ChooseBrush::SetYellowColor, Color::Hex(0xFFE019)},
    {"Green", &ChooseBrush::Green, &ChooseBrush::SetGreenColor, Color::Hex(0x2EC94A)},
    {"Cyan", &ChooseBrush::Cyan, &ChooseBrush::SetCyanColor, Color::Hex(0x19D9E6)},
    {"Blue", &ChooseBrush::Blue, &ChooseBrush::SetBlueColor, Color::Hex(0x2F6BFF)},
    {"Purple", &ChooseBrush::Purple, &ChooseBrush::SetPurpleColor, Color::Hex(0x9B4DFF)},
    {"Pink", &ChooseBrush::Pink, &ChooseBrush::SetPinkColor, Color::Hex(0xFF5FB8)},
    {"Brown", &ChooseBrush::Brown, &ChooseBrush::SetBrownColor, Color::Hex(0x8B5A2B)},
    {"Black", &ChooseBrush::Black, &ChooseBrush::SetBlackColor, Color::Hex(0x1E1E28)},
    {"White", &ChooseBrush::White, &ChooseBrush::SetWhiteColor, Color::Hex(0xFFFFFF)},
}};

// Distance between pot centres in canvas units. The tray's size follows from it: 4 * 160 + 40 =
// 680 wide and 3 * 160 + 30 = 510 high.
constexpr float kPotStep = 160;
const Color kLid = Color(1.0f, 1.0f, 1.0f, 0.95f);
const Color kPotRim = Color::Hex(0xD9CFC4);  // a glass grey, so the white paint still shows a pot

// ---- Animations ---------------------------------------------------------------------------------

// A pot's lid: shut ("iddleClose"), lifted and tipped back ("Open", held), shutting ("Close").
std::shared_ptr<gz::AnimatorController> PotController() {
  // Built on the first call and returned again on later ones, so the eleven pots share one
  // controller while each keeps an Animator of its own.
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto lid = [](const char* name, std::vector<gz::Vec3Key> turn) {
      auto clip = gz::AnimationClip::Make({.name = name});
      // The path is relative to the object holding the Animator, so each pot needs a direct child
      // called "Lid".
      clip->AnimateLocalEulerAngles("Lid", std::move(turn));
      return clip;
    };
    auto controller = gz::AnimatorController::Make("Pot");
    controller->AddTrigger("Open");
    controller->AddTrigger("Close");
    controller->AddState({.name = "iddleClose", .clip = lid("iddleClose", {{0.0f, {0, 0, 0}}})});
    // The lid overshoots to 75 degrees at 0.15 s and settles at 62. Close starts from the same 62,
    // so a lid that has settled doesn't jump when it begins to shut; change both numbers together.
    controller->AddState(
        {.name = "Open", .clip = lid("Open", {{0.0f, {0, 0, 0}}, {0.15f, {0, 0, 75}}, {0.25f, {0, 0, 62}}})});
    controller->AddState({.name = "Close", .clip = lid("Close", {{0.0f, {0, 0, 62}}, {0.2f, {0, 0, 0}}})});
    controller->SetEntryState("iddleClose");
    // State and trigger share a name here, which lets one string serve both. Starting from any
    // state means a pot can be opened again while its lid is still falling.
    for (const char* t : {"Open", "Close"})
      controller->AddTransition({.from = gz::kAnyState, .to = t, .conditions = {gz::Condition::Trigger(t)}});
    // With no condition, this fires when the Close clip has played through. Open has no such exit
    // and therefore holds its last key until a trigger arrives.
    controller->AddTransition({.from = "Close", .to = "iddleClose", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// The brush card: the chosen size stands out; "NoBrush" (the sponge) none does.
std::shared_ptr<gz::AnimatorController> BrushesController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    // Names of the button objects under "Sizes". The middle one is "MidBrush" here, while its
    // trigger and state below are called "MiddleBrush".
    const char* sizes[] = {"BigBrush", "MidBrush", "SmallBrush"};
    auto pose = [&](const char* name, int chosen) {
      auto clip = gz::AnimationClip::Make({.name = name});
      // Each clip sets the scale of all three buttons, so choosing one size also returns the other
      // two to 1.0.
      for (int i = 0; i < 3; ++i) {
        const float s = i == chosen ? 1.1f : 1.0f;  // never below a finger's size
        clip->AnimateLocalScale(sizes[i], {{0.0f, {s, s, 1}}});
      }
      return clip;
    };
    auto controller = gz::AnimatorController::Make("Brushes");
    const char* triggers[] = {"BigBrush", "MiddleBrush", "SmallBrush", "NoBrush"};
    // The index links trigger, state and enlarged button: 0 scales "BigBrush" to 1.1, while 3
    // matches none of the indices 0 to 2, so "NoBrush" leaves every size at 1.0.
    for (int i = 0; i < 4; ++i) {
      controller->AddTrigger(triggers[i]);
      controller->AddState({.name = triggers[i], .clip = pose(triggers[i], i)});
      controller->AddTransition({.from = gz::kAnyState, .to = triggers[i],
                                 .conditions = {gz::Condition::Trigger(triggers[i])}, .duration = 0.1f});
    }
    controller->SetEntryState("NoBrush");
    return controller;
  }();
  return c;
}

// The sponge in the hand: its ring shows while it is the tool.
std::shared_ptr<gz::AnimatorController> SpongeController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto ring = [](const char* name, float s) {
      auto clip = gz::AnimationClip::Make({.name = name});
      // A scale of 0 hides the ring without switching its object off.
      clip->AnimateLocalScale("Ring", {{0.0f, {s, s, 1}}});
      return clip;
    };
    auto controller = gz::AnimatorController::Make("Sponge");
    controller->AddTrigger("Use");
    controller->AddTrigger("Stop");
    controller->AddState({.name = "Idle", .clip = ring("Idle", 0.0f)});
    controller->AddState({.name = "Use", .clip = ring("Use", 1.0f)});
    controller->SetEntryState("Idle");
    controller->AddTransition({.from = gz::kAnyState, .to = "Use", .conditions = {gz::Condition::Trigger("Use")},
                               .duration = 0.1f});
    // The trigger is "Stop" but the state it leads to is "Idle", unlike the pots and brushes,
    // where both carry one name.
    controller->AddTransition({.from = gz::kAnyState, .to = "Idle", .conditions = {gz::Condition::Trigger("Stop")},
                               .duration = 0.1f});
    return controller;
  }();
  return c;
}

// The splash over an opened pot: it bursts once each time it is switched on.
std::shared_ptr<gz::AnimatorController> SplashController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto burst = gz::AnimationClip::Make({.name = "Splash"});
    // The drops grow from 0.3 to 1.3 in the first 0.25 s, then shrink to nothing by 0.45 s.
    burst->AnimateLocalScale("Drops", {{0.0f, {0.3f, 0.3f, 1}}, {0.25f, {1.3f, 1.3f, 1}}, {0.45f, {0, 0, 1}}});
    auto done = gz::AnimationClip::Make({.name = "Done"});
    done->AnimateLocalScale("Drops", {{0.0f, {0, 0, 1}}});
    auto controller = gz::AnimatorController::Make("Splash");
    controller->AddState({.name = "Splash", .clip = burst});
    controller->AddState({.name = "Done", .clip = done});
    controller->SetEntryState("Splash");
    // Done holds the drops at scale 0 after the burst. No transition leads back to Splash, so
    // another burst needs the animator to start again from its entry state.
    controller->AddTransition({.from = "Splash", .to = "Done", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// ---- Pieces -------------------------------------------------------------------------------------

// A soft halo in the paint colour behind a chosen tool: the brush effects.
GameObject& Halo(ui::UiBuilder& b, GameObject& parent, const std::string& name, float size, PaintTip* tip,
                 Color color) {
  gz::RectTransform& rt = b.Element(parent, name, {0.5f, 0.5f}, {0, 0}, {size, size});
  gz::UiImage& image = b.Picture(rt, ui::Disc(), color.WithAlpha(0.55f), false);
  // With a null tip the halo keeps the colour it was given, as the sponge's does; otherwise it
  // joins the images listed for the paint colour.
  if (tip) tip->Images.emplace_back(&image);
  rt.transform().SetSiblingIndex(0);  // behind the button's own pictures
  // Returned switched off; the callers store it in a ChooseBrush effect field.
  rt.gameObject().SetActive(false);
  return rt.gameObject();
}

}  // namespace

void BuildMakeupUi(gz::Scene& scene, ui::UiBuilder& b, GameManagerScript& manager, MenusAnimationsManager& nav) {
  GameObject& canvas = b.canvas_;
  // The navigator must sit on the camera's object, because the painter is added there.
  GameObject& camera_object = nav.gameObject();

  // ---- The painter and the brush manager.
  auto& painter = camera_object.AddComponent<MousePainter>();
  // Switched off as soon as it is added, so the painter stays idle until something enables it.
  painter.SetEnabled(false);
  painter.PaintLayer = layers::kPaintMask;
  manager.PainterManager = &painter;
  GameObject& brushes = scene.CreateObject("BrushManager");
  auto& brush = brushes.AddComponent<ChooseBrush>();
  brush.Sc_GameManager = &manager;
  brush.myMousePainter = &painter;
  manager.BrushManager = &brush;
  // Writes each table colour through its member pointer; the first row sets brush.Red to 0xF0203C.
  for (const Paint& p : kPaints) brush.*p.field = p.color;
  brush.Effect_Material = std::make_shared<gz::Material>(gz::ShaderKind::Particle, "BrushEffect");
  // Starts at red, like the tips, brush halos and drops below, so they all agree before any pot is
  // tapped.
  brush.Effect_Material->SetColor("_TintColor", kPaints[0].color);
  auto& tip = brushes.AddComponent<PaintTip>();
  // The same material object also draws the particle burst below, so a tint set on it reaches
  // both.
  tip.Source = brush.Effect_Material;
  auto& painting_sound = brushes.AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(sound_events::kPaint), .allowFadeout = true});
  brush.PaintingSound = &painting_sound;
  {
    // The listeners outlive this call, so they copy Ref handles instead of capturing the
    // function's local references.
    const gz::Ref<ChooseBrush> br(&brush);
    const gz::Ref<gz::SoundEventEmitter> sound(&painting_sound);
    // Starting goes through the brush manager, which is handed the emitter; stopping talks to the
    // emitter directly.
    painter.StartPainting.AddListener([br, sound] { br->StartPaintingSound(sound); });
    painter.StopPainting.AddListener([sound] { sound->Stop(); });
  }

  // A burst of paint drops in front of the chin when the brush changes.
  GameObject& drops = scene.CreateObject("BrushPaintExplosion");
  drops.transform().SetPosition({0.0f, -1.2f, -2.6f});
  drops.transform().SetEulerAngles({-90, 0, 0});
  // With no looping and a rate of 0, one play gives just the 24 drops at time 0. They live at most
  // 0.6 s, and the limit of 48 leaves room for a second burst while the first is still fading.
  auto& burst = drops.AddComponent<gz::ParticleSystem>(gz::ParticleSystemDef{
      .max_particles = 48, .duration = 0.6f, .looping = false, .play_on_awake = false,
      .start_lifetime = {0.35f, 0.6f}, .start_speed = {1.5f, 3.0f}, .start_size = {0.08f, 0.16f},
      .end_color_factor = Color(1, 1, 1, 0), .end_size_factor = 0.5f, .gravity_modifier = 0.4f,
      .rate_over_time = 0, .bursts = {{.time = 0, .count = 24}}, .shape = {.angle = 55, .radius = 0.2f}, .seed = 15});
  burst.SetSharedMaterial(brush.Effect_Material);
  brush.Effect_BrushPaintExplosion = &burst;

  // ---- The lamp's light, between the camera and the face.
  const models::LampLight light = models::MakeLampLight(9.0f);
  GameObject& glow = scene.CreateObject("LampLight");
  glow.transform().SetPosition({0.0f, 0.4f, -3.5f});
  glow.AddComponent<gz::MeshRenderer>(light.mesh, light.material);
  // The navigator holds the very material the mesh is drawn with, so changes it makes there show
  // on the glow.
  nav.LightMaterial = light.material;

  // ---- Tools: lamp and erase-all up top, the sponge and the brush card at the sides.
  auto tool = [&](gz::Ref<gz::RectTransform>& rect, gz::Ref<gz::Animator>& animator, const char* name, Vec2 anchor,
                  Vec2 at, char32_t icon) -> gz::Button& {
    gz::Button& button = b.RoundButton(canvas, name, anchor, at, ui::kButton, ui::kMakeup, icon);
    // `rect` and `animator` are references to navigator fields, so one call both makes the button
    // and registers it.
    rect = gz::RectTransform::Of(button.gameObject());
    animator = &b.Animate(button.gameObject(), ui::ToolController());
    return button;
  };
  gz::Button& lamp = tool(nav.RT_Makeup_Lamp, nav.Animator_Makeup_Lamp, "MakeupLamp", {1, 1}, {-130, -330},
                          U'\U0001F4A1');
  gz::Button& erase_all = tool(nav.RT_Makeup_EraseAll, nav.Animator_Makeup_EraseAll, "MakeupEraseAll", {0, 1},
                               {130, -330}, U'\U0001F9FC');
  gz::Button& sponge = tool(nav.RT_Makeup_Erase, nav.Animator_Makeup_Erase, "MakeupSponge", {0, 0}, {130, 760},
                            U'\U0001F9FD');
  brush.Effect_Sponge = &Halo(b, sponge.gameObject(), "SpongeEffect", ui::kButton * 1.35f, nullptr,
                              Color::Hex(0x7FE3FF));
  // The navigator's tool animator sits on the button; the hand's ring has an animator of its own
  // on a child, so the two never write the same object.
  GameObject& hand = b.Element(sponge.gameObject(), "SpongeHand", {0.5f, 0.5f}, {0, 0},
                               {ui::kButton, ui::kButton}).gameObject();
  // The halo took index 0 when it was built, so it has to exist before the hand is placed at 1.
  hand.transform().SetSiblingIndex(1);  // over the effect, under the button's own pictures
  gz::RectTransform& ring = b.Element(hand, "Ring", {0.5f, 0.5f}, {0, 0}, {ui::kButton * 1.12f, ui::kButton * 1.12f});
  b.Picture(ring, ui::Disc(), Color::Hex(0x7FE3FF).WithAlpha(0.8f), false);
  // Matches the Idle pose, so the ring is already hidden before its animator first runs.
  ring.transform().SetLocalScale({0, 0, 1});
  brush.Animator_Sponge = &hand.AddComponent<gz::Animator>(SpongeController());

  // The brush card: three sizes top to bottom, each with its tip in the paint colour.
  gz::RectTransform& card = b.Tray("MakeupBrush", {1, 0}, {-125, 800}, {190, 560});
  nav.RT_Makeup_Brush = &card;
  nav.Animator_Makeup_Brush = &b.Animate(card.gameObject(), ui::ToolController());
  gz::RectTransform& icon = b.Element(card.gameObject(), "Icon", {0.5f, 1}, {0, 20}, {110, 110});
  b.Picture(icon, ui::Emoji(U'\U0001F58C'), Color::White(), false).preserveAspect = true;
  // The sizes get a parent of their own because the card already carries the tool animator. The
  // paths in BrushesController start from this object.
  GameObject& sizes = b.Element(card.gameObject(), "Sizes", {0.5f, 0.5f}, {0, -25}, {190, 500}).gameObject();
  brush.Animator_Brushes = &sizes.AddComponent<gz::Animator>(BrushesController());
  // `object` must match a path in BrushesController, `name` is the string passed to SetBrush,
  // `tip` is the dot's diameter and `effect` is the field that receives the halo.
  struct Size {
    const char* object;
    const char* name;
    float tip;
    gz::Ref<GameObject> ChooseBrush::*effect;
  };
  const Size kSizes[] = {{"BigBrush", "big", 100, &ChooseBrush::Effect_BigBrush},
                         {"MidBrush", "mid", 70, &ChooseBrush::Effect_MidBrush},
                         {"SmallBrush", "small", 42, &ChooseBrush::Effect_SmallBrush}};
  for (int i = 0; i < 3; ++i) {
    // The heights come out as 170, 0 and -170, which puts the big brush at the top.
    gz::RectTransform& button_rt =
        b.Element(sizes, kSizes[i].object, {0.5f, 0.5f}, {0, 170.0f - 170.0f * i}, {ui::kPot + 6, ui::kPot + 6});
    b.Picture(button_rt, ui::Disc(), Color::White(), true);
    gz::UiImage& dot = b.Picture(
        b.Element(button_rt.gameObject(), "Tip", {0.5f, 0.5f}, {0, 0}, {kSizes[i].tip, kSizes[i].tip}), ui::Disc(),
        kPaints[0].color, false);
    tip.Images.emplace_back(&dot);
    // Postfix operators bind tighter than .*, so this reads as brush.*(kSizes[i].effect).
    brush.*kSizes[i].effect = &Halo(b, button_rt.gameObject(), "Effect", ui::kPot * 1.4f, &tip, kPaints[0].color);
    auto& button = button_rt.gameObject().AddComponent<gz::Button>();
    const gz::Ref<ChooseBrush> br(&brush);
    const std::string name = kSizes[i].name;
    button.onClick.AddListener([br, name] { br->SetBrush(name); });
  }

  // ---- The paint tray: eleven pots, 4 + 4 + 3, each with a lid that lifts when it is opened.
  gz::RectTransform& tray = b.Tray("MakeupTable", {0.5f, 0}, {0, 330}, {4 * kPotStep + 40, 3 * kPotStep + 30});
  nav.RT_Makeup_Table = &tray;
  auto& pot_sound = tray.gameObject().AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(sound_events::kBrushPick)});
  // A child of the canvas rather than of the tray, so moving or hiding the tray leaves it alone.
  GameObject& splash = b.Element(canvas, "PaintExplosion", {0.5f, 0.5f}, {0, 0}, {ui::kPot, ui::kPot}).gameObject();
  GameObject& splash_drops = b.Element(splash, "Drops", {0.5f, 0.5f}, {0, 0}, {ui::kPot, ui::kPot}).gameObject();
  for (int i = 0; i < 6; ++i) {
    // Six drops, 60 degrees apart, on a circle of radius 70: drop 0 lies at (70, 0) and drop 1 at
    // about (35, 61).
    const float a = 6.2832f * static_cast<float>(i) / 6.0f;
    gz::UiImage& drop = b.Picture(b.Element(splash_drops, "Drop" + std::to_string(i), {0.5f, 0.5f},
                                            {70 * std::cos(a), 70 * std::sin(a)}, {34, 34}),
                                  ui::Disc(), kPaints[0].color, false);
    tip.Images.emplace_back(&drop);
  }
  // The animator scales the parent "Drops", so all six fly outwards together and need no curves of
  // their own.
  b.Animate(splash, SplashController());
  splash.transform().SetLocalScale({1, 1, 1});
  brush.Effect_PaintExplosion = &splash;
  for (size_t i = 0; i < kPaints.size(); ++i) {
    // Index 5 gives row 1, column 1; the last index, 10, gives row 2, column 2.
    const int row = static_cast<int>(i) / 4, column = static_cast<int>(i) % 4;
    // The last row holds what is left of eleven after two rows of four. Adding or removing a paint
    // means changing this and perhaps the tray's height.
    const int in_row = row < 2 ? 4 : 3;
    // Centres each row on the tray: four pots start at x = -1.5 * 160 = -240, three at -160. Rows
    // 0, 1 and 2 lie at y = 160, 0 and -160.
    const Vec2 at{(static_cast<float>(column) - 0.5f * static_cast<float>(in_row - 1)) * kPotStep,
                  (1.0f - static_cast<float>(row)) * kPotStep};
    gz::RectTransform& pot = b.Element(tray.gameObject(), std::string("Pot") + kPaints[i].name, {0.5f, 0.5f}, at,
                                       {ui::kPot, ui::kPot});
    b.Picture(pot, ui::Disc(), kPotRim, true);
    b.Picture(b.Element(pot.gameObject(), "Paint", {0.5f, 0.5f}, {0, -6}, {ui::kPot * 0.84f, ui::kPot * 0.84f}),
              ui::Disc(), kPaints[i].color, false);
    // The lid hinges on its left end.
    gz::RectTransform& lid = b.Element(pot.gameObject(), "Lid", {0.5f, 1}, {-ui::kPot * 0.45f, -8},
                                       {ui::kPot * 0.9f, 34});
    // The lid's position is that of its pivot, so with the pivot at the left end the shut lid
    // spans -0.45 to +0.45 of the pot's width and turns about that end.
    lid.SetPivot({0.0f, 0.5f});
    gz::UiImage& lid_image = b.Picture(lid, ui::Disc(), kLid, false);
    lid_image.type = gz::ImageType::Sliced;
    lid_image.sliceBorder = {63, 63, 63, 63};
    gz::Animator& animator = b.Animate(pot.gameObject(), PotController());
    // Gives LastAnimator a value before the first tap, though no pot has been opened yet.
    if (i == 0) brush.LastAnimator = &animator;
    auto& button = pot.gameObject().AddComponent<gz::Button>();
    const gz::Ref<ChooseBrush> br(&brush);
    const gz::Ref<gz::Animator> pot_animator(&animator);
    const gz::Ref<gz::SoundEventEmitter> sound(&pot_sound);
    const auto choose = kPaints[i].choose;
    // Selects the colour first, then passes on this pot's own animator for the lid and the one
    // emitter that all the pots share.
    button.onClick.AddListener([br, choose, pot_animator, sound] {
      ((*br).*choose)();
      br->OpenPot(pot_animator);
      br->PlaySoundPot(sound);
    });
  }

  // ---- What the tools do.
  {
    const gz::Ref<ChooseBrush> br(&brush);
    sponge.onClick.AddListener([br] { br->SetEraser(); });
    const gz::Ref<MousePainter> p(&painter);
    // Copies the handle as it stands now, so the erase-all button must already have been built by
    // `tool`.
    const gz::Ref<gz::Animator> react = nav.Animator_Makeup_EraseAll;
    erase_all.onClick.AddListener([p, react] {
      p->CleanPaint();
      react->SetTrigger("React");
      // The instance is tested before FXOn is read, so a scene without a SoundManager still clears
      // the paint and plays the reaction, just silently.
      if (SoundManager::instance.Get() && SoundManager::instance->FXOn) SoundManager::instance->PlayReset();
    });
  }
  // The lamp's own close button over it: pressing it puts the light out.
  gz::Button& lamp_off =
      b.RoundButton(canvas, "CloseLampButton", {1, 1}, {-130, -330}, ui::kSmall, Color::Hex(0xFFE066), U'\U0001F319');
  lamp_off.gameObject().SetActive(false);
  nav.CloseLampButton = &lamp_off;
  {
    const gz::Ref<MenusAnimationsManager> n(&nav);
    const gz::Ref<GameObject> off(&lamp_off.gameObject());
    // The lamp's click reveals the close button on the same spot, and that button's click hides
    // itself again, so the two take turns there.
    lamp.onClick.AddListener([n, off] {
      n->LightUp();
      off->SetActive(true);
    });
    lamp_off.onClick.AddListener([n, off] {
      n->LightDown();
      off->SetActive(false);
    });
  }
}

}  // namespace grimzel
