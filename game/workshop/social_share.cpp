#include "game/workshop/social_share.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/app/detail/single_instance.h"

namespace grimzel {

gz::Ref<SocialShare> SocialShare::instance;

void SocialShare::Awake() {
  if (instance && instance.Get() != this) {
    duplicate_ = true;
    detail::DestroyDuplicateObject(*this);
    return;
  }
  instance = this;
  gz::SocialSdk& sdk = *gz::Services::Get().social_sdk;
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  // The SDK is asked for again when the callback runs: it may be replaced (tests) meanwhile.
  sdk.Init([] {
    gz::SocialSdk& now = *gz::Services::Get().social_sdk;
    if (now.IsInitialized())
      now.ActivateApp();
    else
      gz::Log::Warning("SocialShare: the social SDK did not start; the game goes on without it.");
  });
}

void SocialShare::Start() {
  if (!duplicate_) world().DontDestroyOnLoad(gameObject());
}

}  // namespace grimzel
