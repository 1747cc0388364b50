#pragma once
// What the app does before its first scene, for suites that open the game's real scenes: the
// global state back to its launch values, the single instances forgotten, the sounds registered
// and the persistent object (settings, input blocker, sound facade) made. Header-only: only
// suites that link the game's content include it.

#include "content/sounds/sound_list.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "game/app/data_manager.h"
#include "game/app/persistent_objects.h"
#include "game/app/save_load.h"
#include "game/sound/sound_manager.h"

namespace grimzel::test {

inline void StartLikeTheApp(gz::World& world) {
  DataManager::RestoreLaunchValues();
  SaveLoad::instance.Reset();
  SoundManager::instance.Reset();
  RegisterSounds(world.GetSystem<gz::AudioSystem>().Engine().Bank());
  CreatePersistentObjects(world);
}

}  // namespace grimzel::test
