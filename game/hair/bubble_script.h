#pragma once
// BubbleScript: one shampoo bubble of the hair workshop's pool. A bubble pops when its trigger
// meets another collider (the finger's washing sphere or a shower sphere): it drifts away from
// what touched it and fades out over one second, then goes back to the pool. The finger that
// popped it belongs to the bubble until it lifts, so the wash is never read as a swipe.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace gz {
class Collider;
class Renderer;
class SoundEventEmitter;
}  // namespace gz

namespace grimzel {

class GameManagerScript;
class HairSystemScript;

class BubbleScript : public gz::Behaviour {
  GZ_COMPONENT(BubbleScript)
  BubbleScript() = default;
  BubbleScript(const BubbleScript&) = default;

  // ---- Fields, in declared order ----------------------------------------------------------
  float myAlpha = 1.0f;  // opacity while it pops
  gz::Ref<HairSystemScript> HairManager;       // set when spawned
  gz::Ref<gz::Renderer> ThisRenderer;          // found when it starts
  gz::Ref<gz::Collider> ThisCollider;          // the trigger (a scene value on the template)
  gz::Ref<GameManagerScript> Sc_GameManager;   // set when spawned
  gz::Ref<gz::SoundEventEmitter> ThisEmitter;  // its pop sound, found when it starts
  GZ_FIELDS(myAlpha, HairManager, ThisRenderer, ThisCollider, Sc_GameManager, ThisEmitter)

  void LauchDestruction(gz::Vec3 DestroyerPosition);
  void AlphaUpdate();
  void Delete();

  void Start() override;
  void OnTriggerEnter(gz::Collider& other) override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void FindParts();
};

}  // namespace grimzel
