/*
 * Covers the head with foam and dyes the hair when a bottle is used, and moves the washing sphere
 * under a held finger. SpawnBubles clears the old foam, then starts AddBubles, which fills the
 * zones through SpawnBubble and changes the hair material after a short wait. Bubbles are borrowed
 * from objectPool, which must exist first, so both Awake and Start try to make it. The index of
 * the colour name picks both the splash colour and the hair material.
 */
#include "game/paint/hair_system_script.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/camera/camera.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"
#include "engine/media/material.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer.h"
#include "engine/physics/collider.h"
#include "game/hair/bubble_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
constexpr int kHairWorkshop = 2;
constexpr float kWashDepth = 7.5f;      // the washing sphere's distance in front of the camera
constexpr float kHairDelay = 0.25f;     // the dye shows a moment after the foam
constexpr float kFirstDelay = 0.0025f;  // before each bubble starts to grow
// Where the thirteen bubbles of a zone sit in its local square; the lower corners carry two.
constexpr gz::Vec3 kZonePoints[HairSystemScript::kBubblesPerZone] = {
    {-0.5f, 0.5f, 0},   {0.5f, 0.5f, 0},   {-0.5f, -0.5f, 0},  {0.5f, -0.5f, 0},  {-0.25f, 0.25f, 0},
    {0.25f, 0.25f, 0},  {-0.25f, -0.25f, 0}, {0.25f, -0.25f, 0}, {0, 0.5f, 0},     {0, -0.5f, 0},
    {-0.5f, -0.5f, 0},  {0.5f, -0.5f, 0},  {0, 0, 0}};
// The splash sits just above the bottle's neck.
constexpr gz::Vec3 kSplashOffset{-0.0001389678f, 0.1633745f, 0.006810271f};
}  // namespace

int HairSystemScript::ColourIndex(const std::string& color) {
  for (size_t i = 0; i < kColourNames.size(); ++i)
    if (color == kColourNames[i]) return static_cast<int>(i);
  return -1;
}

// The array must keep the order of kColourNames, because the index comes from there: "ginger" is 5
// and gives GingerMat. An index of -1 gives null, which AddBubles takes as no dye.
std::shared_ptr<gz::Material> HairSystemScript::HairMaterial(int index) const {
  const std::shared_ptr<gz::Material> mats[] = {BlondMat,  BrownMat,  BlueMat,    BlackMat,
                                                BleachedMat, GingerMat, PinkMat,  PurpleMat,
                                                RainbowMat, SilverMat, RedBlackMat};
  if (index < 0 || index >= static_cast<int>(std::size(mats))) return nullptr;
  return mats[index];
}

std::shared_ptr<gz::Material> HairSystemScript::CurrentHairMaterial() const {
  const gz::Renderer* r = HairRenderer.Get();
  return r ? r->sharedMaterial() : nullptr;
}

// Each call uses up a turn, so ask once per pop. Within a frame the first two calls give true and
// the third counts to 3 and gives false. popFrame_ starts at -1, so frame 0 also begins a fresh
// count.
bool HairSystemScript::TakePopVoice() {
  const long long frame = time().frameCount;
  if (frame != popFrame_) {
    popFrame_ = frame;
    popsThisFrame_ = 0;
  }
  return ++popsThisFrame_ <= kPopVoicesPerFrame;
}

// ---- Life ---------------------------------------------------------------------------------------

void HairSystemScript::MakePool() {
  // A pool already made is kept, so a second call does nothing. With 4 zones the size is 13 x 5 =
  // 65, of which a full head takes 52.
  if (objectPool.IsCreated() || !BubleTemplate) return;
  objectPool.Create(world(), {.name = "Buble",
                              .prefab = BubleTemplate.Get(),
                              .size = kBubblesPerZone * (static_cast<int>(Zones.size()) + 1)});
}

void HairSystemScript::Awake() { MakePool(); }

void HairSystemScript::Start() {
  // Made at run time, the component woke before its scene values were set: the pool comes now.
  MakePool();
  if (!objectPool.IsCreated())
    gz::Log::Warning("HairSystemScript: no bubble template set; the bottles will make no foam");
  gz::GameObject* sphere = world().Find("WashSphere");
  WashSphere = sphere;
  HairRenderer = HairObj ? HairObj->GetComponent<gz::Renderer>() : nullptr;
  I_InitialHeadChildren = HeadParent ? HeadParent->transform().childCount() : 0;
}

void HairSystemScript::Update() {
  gz::Collider* collider = WhashSphereCollider.Get();
  if (!collider) return;
  const MenusAnimationsManager* nav = Sc_Manager ? Sc_Manager->Sc_AnimationManager.Get() : nullptr;
  const bool washing = input().PointerHeld() && nav && nav->ActualWorkshop == kHairWorkshop;
  // Set before the early return, so lifting the finger or leaving the workshop switches the
  // collider off; the sphere itself stays where it was.
  collider->SetEnabled(washing);
  if (!washing || !WashSphere) return;
  const gz::Camera* camera = gz::Camera::main(world());
  if (!camera) return;
  const gz::Vec2 p = input().PointerPosition();
  const gz::Vec3 at = camera->ScreenToWorldPoint({p.x, p.y, kWashDepth});
  gz::Transform& t = WashSphere->transform();
  t.SetPosition(at);
  // Turned along the line of sight, so a reach that is longer in depth stays under the finger.
  t.SetRotation(gz::Quat::LookRotation(at - camera->transform().position()));
}

// ---- Bottles ------------------------------------------------------------------------------------

void HairSystemScript::SpawnBubles(const std::string& color) {
  // The old foam must go back first: with 4 zones, 52 of 65 bubbles may be out, and the 13 left
  // would fill just one zone.
  DestroyBubbles();
  StartCoroutine(AddBubles(color), "AddBubles");
  PlaceFX(color);
  gz::Animator& character = *Sc_Manager->Bramko_anim;
  character.Play("bramko_idle", 0, 0.0f);
  character.SetTrigger("Shampoo");
}

void HairSystemScript::PlaceFX(const std::string& color) {
  if (Ps_BottleFx) Ps_BottleFx->Play();
  // An unknown colour still splashes, in the tint set last. The list length is checked as well,
  // since it is filled apart from the name table.
  const int index = ColourIndex(color);
  if (index >= 0 && M_BottleFx && index < static_cast<int>(List_C_Bottles.size()))
    M_BottleFx->SetColor(List_C_Bottles[static_cast<size_t>(index)]);
}

void HairSystemScript::AnimBottle(gz::Animator& BottleAnim) {
  BottleAnim.Play("idle", 0, 0.0f);
  BottleAnim.SetTrigger("Use");
  if (G_BottleFx)
    G_BottleFx->transform().SetPosition(BottleAnim.transform().position() + kSplashOffset);
}

void HairSystemScript::PlayHairSound(gz::SoundEventEmitter& HisEventEmitter) {
  if (SoundManager::instance && SoundManager::instance->FXOn) HisEventEmitter.Play();
}

// ---- Bubbles ------------------------------------------------------------------------------------

void HairSystemScript::DestroyBubbles() {
  // Growing and popping tweens die with the foam, or they would finish on a recycled bubble.
  gz::Tweens& tweens = world().tweens();
  for (const gz::Ref<gz::GameObject>& ref : objectPool.objects()) {
    gz::GameObject* bubble = ref.Get();
    // A bubble at rest is both inactive and under the pool's root. One that fails either test
    // counts as in use and loses its tweens.
    if (!bubble || (!bubble->activeSelf() && bubble->parent() == objectPool.root())) continue;
    tweens.KillBoundTo(bubble);
    if (BubbleScript* script = bubble->GetComponent<BubbleScript>()) tweens.KillBoundTo(script);
  }
  objectPool.DespawnAll();
}

// The name is taken by value, because the routine reads it again after the wait, when the caller's
// string may be gone.
gz::Routine HairSystemScript::AddBubles(std::string color) {
  if (Zones.empty()) co_return;
  delaySpawn = kFirstDelay;
  for (const gz::Ref<gz::Transform>& zone : Zones) {
    if (!zone) continue;
    // The points are in the zone's own space, so its scale spreads them: an unrotated zone at the
    // origin with scale 2 puts (-0.5, 0.5) at (-1, 1).
    for (const gz::Vec3& local : kZonePoints) SpawnBubble(zone->TransformPoint(local));
  }
  B_NeedShower = true;
  co_await gz::WaitForSeconds{kHairDelay};
  // Fetched after the wait, as the renderer may have gone meanwhile. An unknown colour has no
  // material, so the foam appears but the hair keeps its look.
  gz::Renderer* hair = HairRenderer.Get();
  if (std::shared_ptr<gz::Material> mat = HairMaterial(ColourIndex(color)); mat && hair)
    hair->SetSharedMaterial(std::move(mat));
}

void HairSystemScript::SpawnBubble(gz::Vec3 rndPosWithin) {
  if (objectPool.CountInactive() == 0) return;  // cannot happen with the spare zone's worth
  gz::GameObject* bubble = objectPool.Spawn(rndPosWithin, gz::Quat::Identity());
  if (!bubble) return;
  BubbleScript* script = bubble->GetComponent<BubbleScript>();
  // Must come before the new scale tween is added below, or that one could be killed along with
  // the leftovers.
  world().tweens().KillBoundTo(bubble);
  if (script) world().tweens().KillBoundTo(script);
  if (gz::Renderer* r = bubble->GetComponent<gz::Renderer>())
    r->material()->SetColor("_TintColor", BubbleColor);
  if (script) {
    if (script->ThisCollider) script->ThisCollider->SetEnabled(true);
    script->HairManager = this;
    script->Sc_GameManager = Sc_Manager;
    script->myAlpha = 1.0f;
  }
  gz::Transform& t = bubble->transform();
  if (HeadParent) t.SetParent(&HeadParent->transform(), true);
  // Set after the parenting, which may rewrite the local scale. Width and height grow from 0 while
  // z stays at 1 throughout.
  t.SetLocalScale({0.0f, 0.0f, 1.0f});
  t.SetRotation(gz::Quat::Euler(static_cast<float>(gz::Random::Range(-40, 40)),
                                static_cast<float>(gz::Random::Range(-40, 40)),
                                static_cast<float>(gz::Random::Range(-40, 40))));
  const float s = gz::Random::Range(0.15f, 0.2f);
  // One s for both axes keeps the proportions even. The delay is the same for the whole batch, so
  // the random durations make the bubbles settle unevenly, the slowest after about 1.0025 s.
  world().tweens().Scale(t, {s, s, 1.0f},
                         {.duration = gz::Random::Range(0.4f, 1.0f),
                          .ease = gz::Ease::OutElastic,
                          .delay = delaySpawn});
}

}  // namespace grimzel
