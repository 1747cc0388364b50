/*
 * Shows the rate prompt and runs the timed gate in front of the store page. A star reports the
 * rating, brings up the gate and closes the prompt. Pressing the gate's button sets holding_, and
 * Update then adds frame time to held_ until the hold is long enough; letting go or closing the
 * gate clears both.
 */
#include "game/workshop/rate_us.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

void RateUs::Open() { Panel->SetActive(true); }

void RateUs::StarClicked(int StarId) {
  Sc_AnimationManager->OnAppRated(kRated);
  gz::Services::Get().analytics->CustomEvent("RateUs", {{"Stars", StarId}});
  OpenGate();
  Close();
}

void RateUs::Close() {
  Panel->SetActive(false);
  Sc_AnimationManager->OnAppRated(kDeclined);
}

void RateUs::OpenGate() {
  holding_ = false;
  held_ = 0.0f;
  ShowGateProgress(0.0f);
  Gate->SetActive(true);
}

void RateUs::GateHoldBegin() {
  if (!Gate || !Gate->activeInHierarchy()) return;
  holding_ = true;
  held_ = 0.0f;
}

void RateUs::GateHoldEnd() {
  // Letting go early starts the count again: only one unbroken hold opens the store.
  holding_ = false;
  held_ = 0.0f;
  ShowGateProgress(0.0f);
}

void RateUs::CloseGate() {
  holding_ = false;
  held_ = 0.0f;
  Gate->SetActive(false);
}

void RateUs::Update() {
  if (!holding_) return;
  if (!Gate || !Gate->activeInHierarchy()) {
    holding_ = false;
    return;
  }
  // Real time: a paused or slowed game must not make the gate quicker or slower for the grown-up.
  held_ += world().time().unscaledDeltaTime;
  // A hold time of zero or less shows a full bar instead of dividing by it, and the gate is passed
  // in this same frame.
  ShowGateProgress(GateHoldSeconds > 0.0f ? held_ / GateHoldSeconds : 1.0f);
  if (held_ < GateHoldSeconds) return;
  // Closing first clears holding_, so later frames return early and one hold asks for the store
  // once, whether or not OpenUrl succeeds.
  CloseGate();
  if (!gz::Services::Get().url_opener->OpenUrl(StoreUrl))
    gz::Log::Warning("RateUs: the store page could not be opened; the game goes on.");
}

void RateUs::ShowGateProgress(float fraction) {
  if (gz::RectTransform* bar = GateProgress.Get())
    bar->transform().SetLocalScale({std::clamp(fraction, 0.0f, 1.0f), 1.0f, 1.0f});
}

void RateUs::RemapRefs(const gz::RefRemap& remap) {
  remap(Sc_AnimationManager);
  remap(Panel);
  remap(Gate);
  remap(GateProgress);
}

}  // namespace grimzel
