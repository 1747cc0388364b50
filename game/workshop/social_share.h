#pragma once
// SocialShare: starts the social SDK (a local stand-in on every platform we ship: nothing leaves
// the device) and reports the app's activation, once per app start. The first SocialShare to
// wake keeps its object for the whole run; one brought by a later scene removes itself, so
// coming back to a workshop neither starts the SDK again nor piles up objects.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace grimzel {

class SocialShare : public gz::Behaviour {
  GZ_COMPONENT(SocialShare)
  SocialShare() = default;
  SocialShare(const SocialShare&) = default;

  static gz::Ref<SocialShare> instance;

  void Awake() override;
  void Start() override;

 private:
  bool duplicate_ = false;
};

}  // namespace grimzel
