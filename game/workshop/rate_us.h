#pragma once
// RateUs: the rate prompt. The navigator opens it after enough workshop changes; the prompt's
// answer goes back to the navigator's OnAppRated.
//
//   hidden --Open()--> shown --StarClicked(n)--> hidden, rated, the parental gate shown
//                            --Close()---------> hidden, declined (the next prompt comes later)
//   gate   --held GateHoldSeconds on its button--> the store page opened once, gate hidden
//          --CloseGate() or let go early--------> nothing opened
//
// A young child can reach the stars; the store page takes them out of the game, so a grown-up
// opens it through the gate. The rating itself and its analytics line are kept either way.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace gz {
class RectTransform;
}

namespace grimzel {

class MenusAnimationsManager;

class RateUs : public gz::Behaviour {
  GZ_COMPONENT(RateUs)
  RateUs() = default;
  RateUs(const RateUs&) = default;

  static constexpr int kRated = 3;
  static constexpr int kDeclined = 5;

  gz::Ref<MenusAnimationsManager> Sc_AnimationManager;  // set by the navigator's start
  gz::Ref<gz::GameObject> Panel;                         // the prompt shown to the child
  gz::Ref<gz::GameObject> Gate;                          // the grown-up's gate before the store
  gz::Ref<gz::RectTransform> GateProgress;               // grows from 0 to 1 across while held
  float GateHoldSeconds = 3.0f;                          // real seconds the gate's button is held
  std::string StoreUrl = "https://play.google.com/store/apps/details?id=com.grimzel.game";
  GZ_FIELDS(Sc_AnimationManager, Panel, Gate, GateProgress, GateHoldSeconds, StoreUrl)

  // ---- The prompt ---------------------------------------------------------------------------
  void Open();
  // A star: rated, the "RateUs" analytics line with its "Stars", the gate, then Close().
  void StarClicked(int StarId);
  // The decline button, and the last step of a star.
  void Close();

  // ---- The parental gate ----------------------------------------------------------------------
  void OpenGate();
  // The gate's button: pressed, and let go (or the finger slid off it).
  void GateHoldBegin();
  void GateHoldEnd();
  void CloseGate();
  bool GateHeld() const { return holding_; }

  void Update() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  void ShowGateProgress(float fraction);

  bool holding_ = false;
  float held_ = 0.0f;
};

}  // namespace grimzel
