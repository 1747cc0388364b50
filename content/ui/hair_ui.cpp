/*
 * Builds the hair workshop: the shampoo tray, the bubble template, the finger's washing rod, the
 * shower head with its water, and the foam zones on the head. One shampoo table drives the dye
 * materials, the bottles and their foam tint. BuildHairUi fills the hair system and the navigator
 * with references to what it makes. BuildHairFoam then places zones and shower landings on a given
 * head shape. It must come second, since it reaches the navigator through the manager set by
 * BuildHairUi and finds the shower through the effects stored there.
 */
#include "content/ui/hair_ui.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "content/layers.h"
#include "content/models/bottle_picture.h"
#include "content/models/bubble_model.h"
#include "content/models/head_shape.h"
#include "content/models/materials.h"
#include "content/models/shower_model.h"
#include "content/ui/ui_builder.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/image/image.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/sprite.h"
#include "engine/media/texture_2d.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/hair/bubble_script.h"
#include "game/hair/shower_nozzle.h"
#include "game/paint/hair_system_script.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {

using gz::Color;
using gz::GameObject;
using gz::Vec2;
using gz::Vec3;

const Color kHoseColour = Color::Hex(0x9AA6B2);
using ui::Disc;
using ui::Emoji;
using ui::kHair;
using ui::kTray;
using ui::UiBuilder;

// The eleven shampoos: the name a bottle gives, its colour (bottle, splash and dye), and for the
// two mixed dyes the colours the hair runs through from root to tip.
struct Shampoo {
  const char* name;
  Color bottle;
  std::array<Color, 3> dye;  // root, middle, tip
};
// The row order matters: row i fills entry i of the material list in BuildHairUi, entry i of
// List_C_Bottles and place i in the tray. The name is also what a tap passes to SpawnBubbles.
const Shampoo kShampoos[] = {
    {"blond", Color::Hex(0xFFD45C), {Color::Hex(0xFFD45C), Color::Hex(0xFFD45C), Color::Hex(0xFFD45C)}},
    {"brown", Color::Hex(0x9A6234), {Color::Hex(0x9A6234), Color::Hex(0x9A6234), Color::Hex(0x9A6234)}},
    {"blue", Color::Hex(0x3FA9F5), {Color::Hex(0x3FA9F5), Color::Hex(0x3FA9F5), Color::Hex(0x3FA9F5)}},
    {"black", Color::Hex(0x34344A), {Color::Hex(0x34344A), Color::Hex(0x34344A), Color::Hex(0x34344A)}},
    {"bleached", Color::Hex(0xF6F0D8), {Color::Hex(0xF6F0D8), Color::Hex(0xF6F0D8), Color::Hex(0xF6F0D8)}},
    {"ginger", Color::Hex(0xF07A24), {Color::Hex(0xF07A24), Color::Hex(0xF07A24), Color::Hex(0xF07A24)}},
    {"pink", Color::Hex(0xFF7EC2), {Color::Hex(0xFF7EC2), Color::Hex(0xFF7EC2), Color::Hex(0xFF7EC2)}},
    {"purple", Color::Hex(0x9B5CF0), {Color::Hex(0x9B5CF0), Color::Hex(0x9B5CF0), Color::Hex(0x9B5CF0)}},
    {"rainbow", Color::Hex(0xFF5E9A), {Color::Hex(0xFF4D4D), Color::Hex(0x4DDB6A), Color::Hex(0x5A7BFF)}},
    {"silver", Color::Hex(0xC9D0DC), {Color::Hex(0xC9D0DC), Color::Hex(0xC9D0DC), Color::Hex(0xC9D0DC)}},
    {"redBlack", Color::Hex(0xD8263A), {Color::Hex(0xD8263A), Color::Hex(0x8A1A2A), Color::Hex(0x2A2230)}},
};
// This catches a row added to only one of the two lists. It compares counts, not order, so
// reordering the rows still compiles.
static_assert(std::size(kShampoos) == HairSystemScript::kColourNames.size());

// A strip from root (u = 0) to tip (u = 1) through three colours; the rainbow adds the rest of
// its bands between them.
std::shared_ptr<gz::Texture2D> DyeStrip(const Shampoo& s) {
  constexpr int kWidth = 64;
  gz::Image img(kWidth, 1, gz::PixelFormat::RGBA8);
  // The rainbow takes its colours from the bands below and leaves its own dye entries unread here.
  // Those entries still matter in Dye, where root and tip must differ for a strip to be made at
  // all.
  const bool rainbow = std::string(s.name) == "rainbow";
  const Color bands[] = {Color::Hex(0xFF4D4D), Color::Hex(0xFFA23D), Color::Hex(0xFFE14D),
                         Color::Hex(0x4DDB6A), Color::Hex(0x4DB8FF), Color::Hex(0x9B6BFF)};
  for (int x = 0; x < kWidth; ++x) {
    // Sampling at pixel centres keeps u between 0.5/64 and 63.5/64, so it never quite reaches 0 or
    // 1.
    const float u = (x + 0.5f) / kWidth;
    Color c;
    if (rainbow) {
      // Six bands make five spans. At x = 32, u is about 0.508 and f about 2.54, so i is 2 and the
      // pixel lies 54 % of the way from yellow to green. The clamp to 4 keeps i + 1 inside the
      // array even for u = 1.
      const float f = u * 5.0f;
      const int i = std::min(4, static_cast<int>(f));
      c = Color::Lerp(bands[i], bands[i + 1], f - static_cast<float>(i));
    } else {
      // The first half runs from root to middle and the second from middle to tip. At u = 0.25 the
      // blend is halfway through the first pair, and at u = 0.75 halfway through the second.
      c = u < 0.5f ? Color::Lerp(s.dye[0], s.dye[1], u * 2.0f) : Color::Lerp(s.dye[1], s.dye[2], u * 2.0f - 1.0f);
    }
    img.SetPixel(x, 0, c);
  }
  return std::make_shared<gz::Texture2D>(std::move(img), std::string("Dye_") + s.name);
}

std::shared_ptr<gz::Material> Dye(const Shampoo& s) {
  // Only root and tip are compared, so a dye that differs in the middle alone would count as
  // plain. A plain dye uses its root colour and no texture; a mixed one passes white and lets the
  // strip carry the colour.
  const bool mixed = s.dye[0] != s.dye[2];
  return models::Hair(std::string("Hair_") + s.name, mixed ? Color::White() : s.dye[0],
                      mixed ? DyeStrip(s) : nullptr);
}

// A bottle's animator: "idle" stands still; "Use" tips it and squeezes it.
std::shared_ptr<gz::AnimatorController> BottleController() {
  // Built on the first call and shared by all the bottles. Each bottle has its own Animator, so
  // one can tip while the others stand still. The clips find their target by the child name
  // "Icon", which BuildBottles must keep.
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto idle = gz::AnimationClip::Make({.name = "idle"});
    idle->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}});
    idle->AnimateLocalEulerAngles("Icon", {{0.0f, {0, 0, 0}}});
    auto use = gz::AnimationClip::Make({.name = "Use"});
    // The bottle leans to 28 degrees by 0.15 s, holds until 0.45 s and is upright at 0.65 s. The
    // squeeze below falls inside that hold: narrow and tall at 0.3 s, then slightly wide and short
    // at 0.4 s.
    use->AnimateLocalEulerAngles("Icon", {{0.0f, {0, 0, 0}}, {0.15f, {0, 0, 28}}, {0.45f, {0, 0, 28}}, {0.65f, {0, 0, 0}}});
    use->AnimateLocalScale("Icon", {{0.0f, {1, 1, 1}}, {0.2f, {1, 1, 1}}, {0.3f, {0.8f, 1.1f, 1}},
                                    {0.4f, {1.05f, 0.95f, 1}}, {0.65f, {1, 1, 1}}});
    auto controller = gz::AnimatorController::Make("Bottle");
    controller->AddTrigger("Use");
    controller->AddState({.name = "idle", .clip = idle});
    controller->AddState({.name = "Use", .clip = use});
    // Starting from any state, with a transition to itself allowed, lets a second tap restart the
    // tilt while the first is still playing.
    controller->AddTransition({.from = gz::kAnyState, .to = "Use", .conditions = {gz::Condition::Trigger("Use")},
                               .can_transition_to_self = true});
    controller->AddTransition({.from = "Use", .to = "idle", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// The shower head's animator: "Blend" swings the head on its hose, "React" makes it wobble.
std::shared_ptr<gz::AnimatorController> ShowerController() {
  static const std::shared_ptr<gz::AnimatorController> c = [] {
    auto swing = [](const char* name, float degrees) {
      auto clip = gz::AnimationClip::Make({.name = name});
      // A clip with a single key is a fixed pose, and the blend tree supplies the movement by
      // mixing the poses. A Blend of 0.5 lies between 0 and -22 degrees, at about -11.
      clip->AnimateLocalEulerAngles("Head", {{0.0f, {0, 0, degrees}}});
      return clip;
    };
    auto wobble = gz::AnimationClip::Make({.name = "React"});
    // Each swing is smaller than the last and the clip ends at 0 degrees, the same angle as the
    // "Still" pose.
    wobble->AnimateLocalEulerAngles("Head", {{0.0f, {0, 0, 10}}, {0.15f, {0, 0, -7}}, {0.3f, {0, 0, 4}}, {0.45f, {0, 0, 0}}});
    auto controller = gz::AnimatorController::Make("Shower");
    controller->AddFloat("Blend");
    controller->AddTrigger("React");
    controller->AddState({.name = "Blend",
                          .blend = gz::BlendTree1D{.parameter = "Blend",
                                                   .children = {{-1.0f, swing("Left", 22)},
                                                                {0.0f, swing("Still", 0)},
                                                                {1.0f, swing("Right", -22)}}}});
    controller->AddState({.name = "React", .clip = wobble});
    controller->AddTransition({.from = gz::kAnyState, .to = "React", .conditions = {gz::Condition::Trigger("React")},
                               .can_transition_to_self = true});
    controller->AddTransition({.from = "React", .to = "Blend", .exit_time = 1.0f});
    return controller;
  }();
  return c;
}

// The bottle tray: rows of four between the arrows, each bottle at least the smallest touch size.
void BuildBottles(UiBuilder& b, GameObject& canvas, MenusAnimationsManager& nav, HairSystemScript& hair) {
  // The steps are a little larger than the cells, leaving gaps of 15 across and 8 down. Four
  // columns take 660 of the tray's 700 units and three rows take 534 of its 560.
  constexpr float kBottleW = 150, kBottleH = 170, kStep = 165, kRow = 178;
  constexpr int kPerRow = 4;
  gz::RectTransform& tray = b.Element(canvas, "HairPaint", {0.5f, 0}, {0, 330}, {700, 560});
  auto& card = b.Picture(tray, Disc(), kTray.WithAlpha(0.55f), true);
  // Slicing keeps the disc's corners round and stretches only the parts between them, so the 700
  // by 560 tray becomes a rounded panel and not an ellipse.
  card.type = gz::ImageType::Sliced;
  card.sliceBorder = {63, 63, 63, 63};
  nav.RT_Hair_Paint = &tray;
  // A single emitter on the tray serves all the bottles, and each click listener holds a Ref to
  // it.
  auto& squeeze = tray.gameObject().AddComponent<gz::SoundEventEmitter>(
      gz::SoundEventEmitterDef{.event = std::string(models::kBubblePopEvent)});
  const gz::Ref<HairSystemScript> h(&hair);
  const gz::Ref<gz::SoundEventEmitter> sound(&squeeze);
  for (int i = 0; i < static_cast<int>(std::size(kShampoos)); ++i) {
    const int row = i / kPerRow, in_row = i % kPerRow;
    // The last row may be short and is centred by its own count. With eleven shampoos, row 2 holds
    // min(4, 11 - 8) = 3 bottles at x = -165, 0 and 165, while a full row starts at -247.5.
    const int in_this_row = std::min(kPerRow, static_cast<int>(std::size(kShampoos)) - row * kPerRow);
    const float x = kStep * (static_cast<float>(in_row) - 0.5f * static_cast<float>(in_this_row - 1));
    // Rows sit at y = 178, 0 and -178, which assumes three of them. A thirteenth shampoo would
    // open a fourth row at -356, below the tray's edge at -280.
    const float y = kRow * (1.0f - static_cast<float>(row));
    const Shampoo& shampoo = kShampoos[i];
    gz::RectTransform& bottle =
        b.Element(tray.gameObject(), std::string("Bottle_") + shampoo.name, {0.5f, 0.5f}, {x, y}, {kBottleW, kBottleH});
    b.Picture(bottle, nullptr, Color(1, 1, 1, 0), true);  // the whole cell takes the tap
    gz::RectTransform& icon = b.Element(bottle.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {kBottleW * 0.8f, kBottleH});
    // The pivot near the base makes the bottle tip about its foot. A pivot 0.1 of the way up a
    // 170-high icon is 17 above the cell's bottom at -85, which is -68, exactly the anchored
    // offset below. The icon therefore still fills the cell's height; change the two numbers
    // together.
    icon.SetPivot({0.5f, 0.1f});
    icon.SetAnchoredPosition({0, -kBottleH * 0.4f});
    b.Picture(icon, models::BottleSprite(), shampoo.bottle, false).preserveAspect = true;
    // The animator sits on the cell and moves only its "Icon" child, so the touch area stays still
    // while the picture tips.
    auto& animator = bottle.gameObject().AddComponent<gz::Animator>(BottleController());
    auto& button = bottle.gameObject().AddComponent<gz::Button>();
    const gz::Ref<gz::Animator> a(&animator);
    const std::string name = shampoo.name;
    // The foam takes a pale shade of the shampoo, so white hair and dark dyes both show it.
    const Color foam = Color::Lerp(shampoo.bottle, Color::White(), 0.45f).WithAlpha(0.9f);
    button.onClick.AddListener([h, a, sound, name, foam] {
      // The tint is set before SpawnBubbles, so it is already this shampoo's colour when the tap's
      // bubbles are made.
      h->BubbleColor = foam;
      h->AnimBottle(*a);
      h->SpawnBubles(name);
      h->PlayHairSound(*sound);
    });
  }
}

// The shower head hanging on its hose; "Grab" is where the finger takes it, "Nozzle" where the
// water leaves it.
struct ShowerHead {
  // These pointers own nothing; they refer to objects made under the canvas and are copied into
  // the navigator and the nozzle script.
  gz::RectTransform* rect;
  gz::Transform* grab;
  gz::Transform* nozzle;
  gz::Animator* animator;
};
ShowerHead BuildShowerHead(UiBuilder& b, GameObject& canvas) {
  constexpr float kSize = 190, kHose = 1200;
  gz::RectTransform& rt = b.Element(canvas, "HairShower", {1, 1}, {-150, -420}, {kSize, kSize});
  gz::RectTransform& head = b.Element(rt.gameObject(), "Head", {0.5f, 0.5f}, {0, 0}, {kSize, kSize});
  // The hose is centred 600 units above the head and is 1200 long, so its lower end meets the
  // head's centre. As a child of "Head", it swings with it.
  gz::RectTransform& hose = b.Element(head.gameObject(), "Hose", {0.5f, 0.5f}, {0, kHose * 0.5f}, {16, kHose});
  b.Picture(hose, nullptr, kHoseColour, false);
  b.Picture(head, Disc(), Color::White(), false);
  // The coloured face covers 0.88 of the white disc, leaving a white rim about 11 units wide.
  b.Picture(b.Element(head.gameObject(), "Face", {0.5f, 0.5f}, {0, 0}, {kSize * 0.88f, kSize * 0.88f}), Disc(),
          kHair, false);
  gz::RectTransform& icon = b.Element(head.gameObject(), "Icon", {0.5f, 0.5f}, {0, 0}, {kSize * 0.66f, kSize * 0.66f});
  b.Picture(icon, Emoji(U'\U0001F6BF'),
          Color::White(), false)
      .preserveAspect = true;
  // The water leaves the rose at the lower left of the picture; it swings with the head.
  gz::RectTransform& nozzle = b.Element(head.gameObject(), "Nozzle", {0.5f, 0.5f}, {-kSize * 0.3f, -kSize * 0.3f}, {0, 0});
  // The grab point hangs from the root and not from "Head", so the swing and the wobble do not
  // move it under the finger.
  gz::RectTransform& grab = b.Element(rt.gameObject(), "Grab", {0.5f, 0.5f}, {0, 0}, {0, 0});
  return {&rt, &grab.gameObject().transform(), &nozzle.gameObject().transform(),
          &rt.gameObject().AddComponent<gz::Animator>(ShowerController())};
}

// Where the shower's water may land: a column of spots on the hair on the shower's side (screen
// right, +x), from just above the eyes up to near the crown, resting on the foam. The side keeps
// the jet and its run-off clear of the eyes at every height.
void AddShowerLandings(gz::Scene& scene, ShowerNozzle& nozzle, GameObject& head, const HeadShape& shape,
                       float eye_line) {
  constexpr int kSpots = 8;
  // Angles are measured from straight up, and kAround turns the column 55 degrees from the face's
  // -z side towards +x. The search below starts at kTop and goes down in steps of 4 degrees,
  // testing the next spot before moving to it, so no accepted step falls below the clearance. If
  // the first step already fails, all the spots share the top position.
  constexpr float kAround = 55.0f * gz::kDeg2Rad, kTop = 16.0f, kStep = 4.0f;
  // The margin above the eyes grows with the head: for a radius of 2 it is 0.5.
  const float clear = eye_line + 0.25f * shape.MaxRadius();
  auto spot = [&](float polar_deg) {
    const float polar = polar_deg * gz::kDeg2Rad;
    return shape.SurfacePoint({std::sin(polar) * std::sin(kAround), std::cos(polar),
                               -std::sin(polar) * std::cos(kAround)});
  };
  // The lowest spot: as far down the side as the eyes allow.
  float lowest = kTop;
  while (lowest < 100.0f && spot(lowest + kStep).y >= clear) lowest += kStep;
  nozzle.Landings.clear();
  for (int i = 0; i < kSpots; ++i) {
    // The spots run from the lowest up to kTop in equal steps. If the lowest is 72 degrees, they
    // are 72, 64 and so on down to 16, so Landings is ordered from bottom to top.
    const float polar = lowest + (kTop - lowest) * static_cast<float>(i) / (kSpots - 1);
    const Vec3 p = spot(polar);
    GameObject& g = scene.CreateObject("ShowerLanding" + std::to_string(i), &head);
    // The point is pushed out along the surface normal to sit above the skin. Being local to the
    // head, it follows the head's movement.
    g.transform().SetLocalPosition(p + shape.Normal(p) * 0.12f);
    nozzle.Landings.emplace_back(&g.transform());
  }
}

}  // namespace

void BuildHairUi(gz::Scene& scene, GameObject& canvas, MenusAnimationsManager& nav, GameManagerScript& manager) {
  // The manager's hair system and UI camera are dereferenced without a check, so both must be set
  // before this call.
  HairSystemScript& hair = *manager.Sc_HairSystem;
  hair.Sc_Manager = &manager;
  // These pointers must follow the row order of kShampoos, because the loop below pairs them by
  // index. A swap would give a bottle another shampoo's dye.
  std::shared_ptr<gz::Material>* mats[] = {&hair.BlondMat,  &hair.BrownMat,   &hair.BlueMat,    &hair.BlackMat,
                                           &hair.BleachedMat, &hair.GingerMat, &hair.PinkMat,    &hair.PurpleMat,
                                           &hair.RainbowMat, &hair.SilverMat,  &hair.RedBlackMat};
  hair.List_C_Bottles.clear();
  for (size_t i = 0; i < std::size(kShampoos); ++i) {
    *mats[i] = Dye(kShampoos[i]);
    hair.List_C_Bottles.push_back(kShampoos[i].bottle);
  }
  // This is the foam colour until the first bottle is tapped, and the bubble template's material
  // below is made with it, so it has to be set before the template.
  hair.BubbleColor = Color(1, 1, 1, 0.85f);
  UiBuilder b(scene, canvas);
  BuildBottles(b, canvas, nav, hair);

  // The splash over a squeezed bottle, drawn over the canvas.
  const models::Splash splash = models::BuildBottleSplash(scene, canvas, *manager.UICamera);
  // Only the splash's own camera draws it, after the canvas.
  if (gz::Camera* main = manager.gameObject().GetComponent<gz::Camera>()) main->cullingMask &= ~layers::kOverUIMask;
  hair.G_BottleFx = splash.object;
  hair.M_BottleFx = splash.material;
  hair.Ps_BottleFx = splash.particles;

  // The bubble template: kept inactive; the pool makes its copies.
  GameObject& bubble = scene.CreateObject("Buble");
  bubble.SetLayer(layers::kBubbles);
  bubble.AddComponent<gz::MeshRenderer>(models::MakeBubbleMesh(), models::BubbleMaterial(hair.BubbleColor));
  // The box is 0.8 of the bubble's size across, so something touching only the rim does not count
  // as touching the bubble.
  auto& bubble_collider = bubble.AddComponent<gz::BoxCollider>(
      Vec3{models::kBubbleSize * 0.8f, models::kBubbleSize * 0.8f, 0.4f});
  bubble_collider.isTrigger = true;
  bubble.AddComponent<gz::SoundEventEmitter>(gz::SoundEventEmitterDef{.event = std::string(models::kBubblePopEvent)});
  bubble.AddComponent<BubbleScript>().ThisCollider = &bubble_collider;
  bubble.SetActive(false);
  hair.BubleTemplate = &bubble;

  // The finger's washing reach: a thin rod along the line of sight, so it meets the foam under
  // the finger however deep the head's surface lies there.
  GameObject& wash = scene.CreateObject("WashSphere");
  wash.SetLayer(layers::kBubbles);
  // A kinematic body is moved by code and not by forces. The collider sits on the child "Reach",
  // so the rod can be offset while the parent marks the touch point.
  wash.AddComponent<gz::Rigidbody>().isKinematic = true;
  GameObject& reach = scene.CreateObject("Reach", &wash);
  reach.SetLayer(layers::kBubbles);
  // The 7-long rod is centred 2 units along z, so it reaches from 1.5 in front of the parent to
  // 5.5 behind it.
  reach.transform().SetLocalPosition({0, 0, 2.0f});
  auto& reach_collider = reach.AddComponent<gz::BoxCollider>(Vec3{0.22f, 0.22f, 7.0f});
  reach_collider.isTrigger = true;
  // The rod starts switched off, so it touches no foam until its collider is enabled through the
  // reference given to the hair system.
  reach_collider.SetEnabled(false);
  hair.WhashSphereCollider = &reach_collider;

  // The shower head and the water it pours in the scene.
  const ShowerHead shower = BuildShowerHead(b, canvas);
  nav.RT_Hair_Shower = shower.rect;
  nav.T_ShowerReference = shower.grab;
  nav.Animator_Hair_Shower = shower.animator;
  nav.ShowerMaxHeight = 0.84f;
  nav.ShowerMinHeight = 0.3f;
  const models::Water water = models::BuildShowerWater(scene);
  // The script sits on the water's root and takes its nozzle from the canvas, which is why it is
  // also given the UI camera. Its Landings are filled later by BuildHairFoam.
  auto& follow = water.root->AddComponent<ShowerNozzle>();
  follow.Nozzle = shower.nozzle;
  follow.NozzleCamera = manager.UICamera;
  follow.Depth = 9.2f;
  follow.Jet = water.effects.front();
  follow.Runoff = &water.runoff->transform();
  follow.WashSpawn = &water.wash_spawn->transform();
  follow.Behind = 1.0f;
  nav.List_Ps_ShowerFxs = water.effects;
  nav.List_I_MaxParticleNumber = water.full_rates;
  // The navigator and the nozzle script share this one transform, so moving it through either
  // changes the spawn point for both.
  nav.T_ActualWashSphere = &water.wash_spawn->transform();
  nav.T_WashSphereContainer = &scene.CreateObject("WashSpheres").transform();
  nav.Template_WashSphere = models::BuildWashSphereTemplate(scene);
  nav.F_ShowerForce = models::kShowerForce;
}

void BuildHairFoam(gz::Scene& scene, HairSystemScript& hair, GameObject& head, GameObject* hair_object,
                   const HeadShape& shape, float eye_line) {
  hair.HeadParent = &head;
  hair.HairObj = hair_object;
  // The list is emptied first, so a call for a new head does not leave the zones of the previous
  // one in it.
  hair.Zones.clear();
  int n = 0;
  for (const models::FoamZone& zone : models::FoamZonesOn(shape, eye_line)) {
    GameObject& z = scene.CreateObject("FoamZone" + std::to_string(n++), &head);
    z.transform().SetLocalPosition(zone.centre);
    // LookRotation turns the zone's z axis along the surface normal, so each zone faces straight
    // out from the head at its own place.
    z.transform().SetLocalRotation(gz::Quat::LookRotation(zone.normal));
    z.transform().SetLocalScale({zone.size, zone.size, zone.size});
    hair.Zones.emplace_back(&z.transform());
  }
  // The navigator is taken from the manager's own reference or, failing that, from a component on
  // the manager's object. With no manager or navigator the zones stay in place, but there is no
  // sparkle and there are no landings.
  MenusAnimationsManager* nav = hair.Sc_Manager ? hair.Sc_Manager->Sc_AnimationManager.Get() : nullptr;
  if (!nav) nav = hair.Sc_Manager ? hair.Sc_Manager->gameObject().GetComponent<MenusAnimationsManager>() : nullptr;
  if (!nav) return;
  nav->StarCleaning = models::BuildCleanSparkle(scene, head, shape.MaxRadius());
  if (nav->List_Ps_ShowerFxs.empty() || !nav->List_Ps_ShowerFxs.front()) return;
  // The nozzle script is looked up on the first effect's object, so that effect has to live on the
  // water root where BuildHairUi added the script. If it is not found, the landings are left as
  // they are.
  if (ShowerNozzle* nozzle = nav->List_Ps_ShowerFxs.front()->gameObject().GetComponent<ShowerNozzle>())
    AddShowerLandings(scene, *nozzle, head, shape, eye_line);
}

}  // namespace grimzel
