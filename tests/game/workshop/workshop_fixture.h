#pragma once
// The small test face with the workshop's real UI over it: the navigator wired by the content
// builder, a backdrop to slide, and the scene opening on makeup. Nothing is stepped yet, so a
// test can listen to the start's events before the first Step.
//
//   Workshop w;
//   w.face.h.Step();                  // the manager's wiring, then the navigator's start
//   w.nav->NextWorkshop();
//   w.Settle();                       // every tool and backdrop tween done

#include <string>

#include "content/ui/workshop_ui.h"
#include "engine/audio/sound_event_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/ui/rect_transform.h"
#include "game/sound/sound_manager.h"
#include "game/workshop/game_manager_script.h"
#include "game/workshop/menus_animations_manager.h"
#include "tests/support/face_fixture.h"

namespace grimzel::test {

inline constexpr float kDestinations[] = {6.0f, 2.0f, -2.0f, -6.0f};

class Workshop {
 public:
  explicit Workshop(FaceOptions options = {}) : face(options) {
    gz::Random::Seed(7);
    gz::Scene& scene = *face.h.world().activeScene();
    backdrop = &scene.CreateObject("Background3D");
    backdrop->transform().SetPosition({kDestinations[1], 0.0f, 5.0f});
    // The paintable head behind the handles: a press there is never a swipe.
    gz::GameObject& head = scene.CreateObject("PaintedHead");
    head.SetLayer(10);
    head.transform().SetPosition({0, 0, 1.5f});
    head.AddComponent<gz::BoxCollider>(gz::Vec3{4.0f, 4.0f, 0.2f});
    // The facade's emitters the workshop events play through.
    gz::GameObject& sounds = scene.CreateObject("WorkshopSounds");
    for (gz::Ref<gz::SoundEventEmitter> SoundManager::*slot :
         {&SoundManager::AmbianceEmitter, &SoundManager::SpongeEmitter, &SoundManager::ResetEmitter,
          &SoundManager::StoreEmitter, &SoundManager::BackgroundEmitter, &SoundManager::LightEmitter,
          &SoundManager::SpongeSplashEmitter})
      face.sound->*slot = &scene.CreateObject("Emitter", &sounds)
                               .AddComponent<gz::SoundEventEmitter>(gz::SoundEventEmitterDef{.event = kClickEvent});
    nav = face.navigator;
    manager = face.manager;
    BuildWorkshopUi(scene, {.manager = manager,
                            .navigator = nav,
                            .backdrop = &backdrop->transform(),
                            .destinations = {std::begin(kDestinations), std::end(kDestinations)}});
  }

  // Long enough for every tool tween (AnimationTime plus its longest delay) and the backdrop.
  void Settle() { face.h.StepSeconds(nav->AnimationTime * 1.25f + 0.2f); }

  gz::RectTransform& Tool(gz::Ref<gz::RectTransform> MenusAnimationsManager::*rect) { return *(nav->*rect); }

  Face face;
  MenusAnimationsManager* nav = nullptr;
  GameManagerScript* manager = nullptr;
  gz::GameObject* backdrop = nullptr;
};

}  // namespace grimzel::test
