#include "game/hair/bubble_script.h"

#include <algorithm>

#include "engine/audio/sound_event_emitter.h"
#include "engine/core/game_object.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/core/ease.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "engine/media/renderer.h"
#include "engine/physics/collider.h"
#include "game/paint/hair_system_script.h"
#include "game/rig/eye_controller_script.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
constexpr float kPopTime = 1.0f;
}  // namespace

void BubbleScript::FindParts() {
  if (!ThisRenderer) ThisRenderer = GetComponent<gz::Renderer>();
  if (!ThisEmitter) ThisEmitter = GetComponent<gz::SoundEventEmitter>();
}

void BubbleScript::Start() { FindParts(); }

void BubbleScript::OnTriggerEnter(gz::Collider& other) {
  LauchDestruction(other.transform().position());
  if (Sc_GameManager && Sc_GameManager->Sc_AnimationManager)
    Sc_GameManager->Sc_AnimationManager->B_StopSwipe = true;
  if (ThisEmitter && SoundManager::instance && SoundManager::instance->FXOn &&
      (!HairManager || HairManager->TakePopVoice()))
    ThisEmitter->Play();
}

void BubbleScript::LauchDestruction(gz::Vec3 DestroyerPosition) {
  FindParts();
  if (ThisCollider) ThisCollider->SetEnabled(false);  // a bubble pops once
  myAlpha = 1.0f;
  const gz::Vec3 p = transform().position();
  const gz::Vec3 d = DestroyerPosition;
  gz::Tweens& tweens = world().tweens();
  const gz::Ref<BubbleScript> self(this);
  // One tween moves the bubble and fades it: its update reads the pop's age, so a head of foam
  // bursting under the shower makes no value tween (and no callback storage) per bubble.
  const double start = world().time().timeAsDouble;
  tweens.MoveLocal(transform(), {d.x - p.x, p.y - d.y, d.z - p.z},
                   {.duration = kPopTime,
                    .on_update =
                        [self, start] {
                          if (BubbleScript* b = self.Get()) {
                            const double age = b->world().time().timeAsDouble - start;
                            const float t = std::clamp(static_cast<float>(age) / kPopTime, 0.0f, 1.0f);
                            b->myAlpha = 1.0f - gz::Evaluate(gz::Ease::OutQuad, t);
                            b->AlphaUpdate();
                          }
                        },
                    .on_complete = [self] {
                      if (BubbleScript* b = self.Get()) b->Delete();
                    }});
}

void BubbleScript::AlphaUpdate() {
  if (!ThisRenderer || !HairManager) return;
  const gz::Color c = HairManager->BubbleColor;
  ThisRenderer->material()->SetColor("_TintColor", {c.r, c.g, c.b, myAlpha});
}

void BubbleScript::Delete() {
  if (HairManager) HairManager->objectPool.Despawn(gameObject());
  if (!Sc_GameManager) return;
  const EyeControllerScript* eyes = Sc_GameManager->Sc_EyeController.Get();
  MenusAnimationsManager* nav = Sc_GameManager->Sc_AnimationManager.Get();
  if (!nav) return;
  // While the shower holds the eyes shut its own end runs the check; a blink is no reason to
  // miss the last bubble going.
  if (!eyes || !eyes->EyesClosed || !nav->ShowerHoldsEyes()) nav->CheckCleaningReaction();
}

void BubbleScript::RemapRefs(const gz::RefRemap& remap) {
  remap(ThisCollider);
  remap(ThisRenderer);
  remap(ThisEmitter);
}

}  // namespace grimzel
