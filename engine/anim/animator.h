#pragma once
// Animator: plays an AnimatorController on its object and the objects below it.
//
//   auto& anim = head.AddComponent<gz::Animator>(controller);
//   anim.SetFloat("mouth_x", 0.4f);
//   anim.SetTrigger("PoseIdle");
//   if (!anim.IsInState(0, "bramko_idle")) ...
//
// When things happen:
//   - Calls take effect in the frame's animation phase (after tweens, before LateUpdate): the
//     AnimatorSystem then consumes triggers, moves between states, mixes and writes every
//     property that some clip of the controller animates — even when the playing state does
//     not animate it (then it gets its rest value, read when the animator first bound).
//   - Play() jumps at once: IsInState() sees the new state straight away, and the next
//     animation phase samples it at exactly the normalised time asked for. A state entered by
//     a transition is likewise sampled at its start in the frame it is entered.
//   - During a cross-fade the current state is still the one being left; IsInTransition()
//     tells, and GetNextAnimatorStateInfo() names the one being entered.
//   - Becoming enabled — including when its object is reactivated — restarts every layer at
//     its entry state with all parameters back to their defaults (and binds to its objects
//     again). Restart() does the same on demand.
//   - A parameter, state or layer that does not exist logs one warning per name and animator;
//     the call does nothing (a getter returns 0 / false).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace gz {

namespace detail {
struct AnimatorRuntime;
struct Cursor;
}

struct AnimatorStateInfo {
  std::string name;            // empty when the layer has no state
  float normalizedTime = 0.0f; // 0 at the start, 1 at the end of one cycle; grows while looping
  float length = 0.0f;         // seconds of one cycle at speed 1
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view state) const { return name == state; }
};

class Animator : public Component {
  GZ_COMPONENT(Animator)

 public:
  Animator();
  explicit Animator(std::shared_ptr<AnimatorController> controller);
  Animator(const Animator& other);  // settings only; the copy binds to its own objects
  ~Animator() override;

  // Settings. Assigning another controller rebinds and restarts at the next use.
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;  // multiplies the scaled frame time

  // ---- Parameters ------------------------------------------------------------------------
  void SetTrigger(std::string_view name);  // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name);  // still set (not yet consumed)
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name);
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name);

  // ---- States ----------------------------------------------------------------------------
  // Jumps to a state (cancelling any cross-fade) at a normalised time.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
  // Whether the layer's current state has this name.
  bool IsInState(int layer, std::string_view state);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The state being faded in, or an empty info when no cross-fade runs.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);
  int layerCount();
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer);

  // ---- Restarting ------------------------------------------------------------------------
  // Every layer at its entry state, parameters at their defaults.
  void Restart();
  // Restart, and find the animated objects again (after the hierarchy changed).
  void Rebind();

  // ---- Events ----------------------------------------------------------------------------
  // Called in the animation phase for each clip event that playback passed.
  void AddEventListener(std::function<void(const AnimationEvent&)> listener);

  // ---- Engine ----------------------------------------------------------------------------
  // Advances by dt seconds (times `speed`) and writes the pose; the AnimatorSystem calls it.
  void Evaluate(float dt);
  void OnAttach() override;
  void OnDetach() override;
  void OnEnable() override;

 private:
  // Makes the runtime match the controller; false (after a warning) when there is none.
  bool Ready();
  void WarnOnce(const std::string& key, const std::string& message);
  int Parameter(std::string_view name, ParameterType type, const char* call);
  int Layer(int layer, const char* call);
  AnimatorStateInfo StateInfo(int layer, const detail::Cursor& cursor) const;
  void BindTargets();

  std::unique_ptr<detail::AnimatorRuntime> rt_;
};

}  // namespace gz
