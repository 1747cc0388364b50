#pragma once
// RateUs: the rate prompt. The navigator opens it after enough workshop changes; the prompt's
// answer goes back to the navigator's OnAppRated.
//
// FIXME: the stars, the store page and the analytics event come with the rate prompt; this
// shows and hides its panel.

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace grimzel {

class MenusAnimationsManager;

class RateUs : public gz::Behaviour {
  GZ_COMPONENT(RateUs)
  RateUs() = default;
  RateUs(const RateUs&) = default;

  gz::Ref<MenusAnimationsManager> Sc_AnimationManager;  // set by the navigator's start
  gz::Ref<gz::GameObject> Panel;                         // the prompt shown to the child
  GZ_FIELDS(Sc_AnimationManager, Panel)

  void Open();
  void Close();

  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
