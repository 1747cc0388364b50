// The makeup lamp: on, a white flash that settles to a soft glow while the character reacts;
// off, the light fades out. The light is one material whose tint alpha is AlphaLight.
//
//   state   | AlphaLight            | next
//   --------+-----------------------+---------------------------------------------
//   off     | 0                     | LightUp: flash
//   flash   | -> 0.5 in 0.35 s      | at its end: lit (LightNormalize); LightDown: fading
//   lit     | -> 0.2 in 0.5 s       | LightDown: fading
//   fading  | -> 0 in 0.5 s         | LightUp: flash, from where the fade is

#include "engine/anim/animator.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "engine/media/material.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"

namespace grimzel {

namespace {
constexpr const char* kAlphaUp = "AlphaUp";
constexpr const char* kAlphaDown = "AlphaDown";
}  // namespace

void MenusAnimationsManager::AlphaUpdate() {
  if (!LightMaterial) return;  // a scene without the lamp's light
  LightMaterial->SetColor("_TintColor", gz::Color(1, 1, 1, AlphaLight));
}

void MenusAnimationsManager::LightUp() {
  SoundManager::instance->PlayLight();
  gz::Tweens& tweens = world().tweens();
  tweens.Kill(kAlphaDown);
  const gz::Ref<MenusAnimationsManager> self(this);
  tweens.Value(
      this, [self] { return self->AlphaLight; }, [self](float v) { self->AlphaLight = v; }, 0.5f,
      {.duration = 0.35f,
       .id = kAlphaUp,
       .on_update = [self] { self->AlphaUpdate(); },
       .on_complete = [self] { self->LightNormalize(); }});
  gz::Animator& character = *Sc_GameManager->Bramko_anim;
  character.Play("bramko_idle", 0, 0.0f);
  character.SetTrigger("Lamp");
}

void MenusAnimationsManager::LightNormalize() {
  const gz::Ref<MenusAnimationsManager> self(this);
  world().tweens().Value(
      this, [self] { return self->AlphaLight; }, [self](float v) { self->AlphaLight = v; }, 0.2f,
      {.duration = 0.5f, .id = kAlphaUp, .on_update = [self] { self->AlphaUpdate(); }});
}

void MenusAnimationsManager::LightDown() {
  SoundManager::instance->StopLight();
  gz::Tweens& tweens = world().tweens();
  // Also stops a flash still rising, before it can settle the light.
  tweens.Kill(kAlphaUp);
  const gz::Ref<MenusAnimationsManager> self(this);
  tweens.Value(
      this, [self] { return self->AlphaLight; }, [self](float v) { self->AlphaLight = v; }, 0.0f,
      {.duration = 0.5f, .id = kAlphaDown, .on_update = [self] { self->AlphaUpdate(); }});
}

}  // namespace grimzel
