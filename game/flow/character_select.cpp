/*
 * Turns a tapped character's id into a scene name, checks that the scene is registered, and only
 * then starts the loader, sets SceneLoading and swaps the home music for the selection sound. A
 * pick turned down on the way changes neither the flag nor the music.
 */
#include "game/flow/character_select.h"

#include "engine/core/log.h"
#include "engine/core/printable_text.h"
#include "engine/core/ref_remap.h"
#include "engine/core/world.h"
#include "game/app/load_manager.h"
#include "game/sound/sound_manager.h"

namespace grimzel {

void CharacterSelect::Start() { SoundManager::instance->PlayHomeMusic(); }

// The result points at this component's own field, so nothing is copied; null means an unknown id.
const std::string* CharacterSelect::SceneOf(const std::string& character) const {
  if (character == "bramko") return &BramkoScene;
  if (character == "mivi") return &MiviScene;
  if (character == "gorvent") return &GorventScene;
  if (character == "pellis") return &PellisScene;
  if (character == "jorun") return &JorunScene;
  if (character == "ulmara") return &UlmaraScene;
  return nullptr;
}

void CharacterSelect::LoadCharacter(std::string character) {
  if (SceneLoading) return;
  const std::string* scene = SceneOf(character);
  if (!scene) return;
  // A pick that could never load would leave the child under the cover for good.
  if (!world().sceneRegistry().Has(*scene)) {
    gz::Log::Warning("CharacterSelect: '" + gz::PrintableText(character) + "' has no workshop scene");
    return;
  }
  LoadManager& loader = *Sc_LoadManager;
  // The coroutine is started on the loader, so it belongs to that component and not to this one.
  loader.StartCoroutine(loader.LoadLevelAsynchronously(*scene), "LoadLevelAsynchronously");
  SceneLoading = true;
  SoundManager& sound = *SoundManager::instance;
  sound.StopHomeMusic();
  sound.PlayCharacterSelection();
}

void CharacterSelect::RemapRefs(const gz::RefRemap& remap) { remap(Sc_LoadManager); }

}  // namespace grimzel
