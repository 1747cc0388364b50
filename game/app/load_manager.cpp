#include "game/app/load_manager.h"

#include <charconv>
#include <memory>

#include "engine/core/ref_remap.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/app/lang.h"

namespace grimzel {

namespace {

constexpr const char* kLoadingTween = "LoadingTween";
constexpr float kFadeSeconds = 1.0f;

}  // namespace

void LoadManager::Awake() {
  if (LoadingText) LoadingText->text = Lang::Get("GS004");
  Cg_LoadingCanvasGroup = GetComponent<gz::CanvasGroup>();
  Sl_LoadingBar = GetComponentInChildren<gz::Slider>(true);
  T_ThisTransform = &transform();
  gz::Tweens& tweens = world().tweens();
  tweens.Kill(kLoadingTween);
  // The cover hides the switch from the scene before. The app's first scene (a scene opened
  // straight away with --scene, or by a test) had none: it starts clear.
  if (time().frameCount == 0 && !world().inFrame()) {
    F_AlphaScreen = 0.0f;
    ShowAlpha(false);
    return;
  }
  F_AlphaScreen = 1.0f;
  ShowAlpha(false);
  const gz::Ref<LoadManager> self(this);
  tweens.Delay(this, kFadeSeconds, {},
               {.duration = kFadeSeconds, .id = kLoadingTween, .on_update = [self] {
                  if (self) self->AlphaDownUpdate();
                }});
}

void LoadManager::AlphaUpUpdate() {
  F_AlphaScreen += time().deltaTime;
  ShowAlpha(true);
}

void LoadManager::AlphaDownUpdate() {
  F_AlphaScreen -= time().deltaTime;
  ShowAlpha(false);
}

void LoadManager::ShowAlpha(bool blocking) {
  if (!Cg_LoadingCanvasGroup) return;  // a scene without a cover still loads
  Cg_LoadingCanvasGroup->alpha = F_AlphaScreen;
  Cg_LoadingCanvasGroup->blocksRaycasts = blocking;
}

gz::Routine LoadManager::LoadLevelAsynchronously(std::string SceneName) {
  co_await gz::NextFrame{};
  F_AlphaScreen = 0.0f;
  ShowAlpha(true);
  const gz::Ref<LoadManager> self(this);
  world().tweens().Delay(this, kFadeSeconds, {},
                         {.duration = kFadeSeconds, .id = kLoadingTween, .on_update = [self] {
                            if (self) self->AlphaUpUpdate();
                          }});
  std::shared_ptr<gz::AsyncOperation> load = world().LoadSceneAsync(SceneName);
  // An unknown scene never progresses; the engine has said so in the log.
  if (!world().sceneRegistry().Has(SceneName)) co_return;
  while (!load->isDone) {
    // Preparing a scene ends at 0.9; the switch itself is the last tenth.
    const float p = gz::Clamp01(load->progress / 0.9f);
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, p * 100.0f).ptr;
    gz::Log::Info("Loading progress: " + std::string(text, end) + "%");
    if (Sl_LoadingBar) Sl_LoadingBar->SetValue(p);
    co_await gz::NextFrame{};
  }
}

void LoadManager::RemapRefs(const gz::RefRemap& remap) {
  remap(Cg_LoadingCanvasGroup);
  remap(T_ThisTransform);
  remap(Sl_LoadingBar);
  remap(Sc_LoadManager);
  remap(LoadingText);
}

}  // namespace grimzel
