#pragma once
// CharacterSelect: the character selection. It starts the home music, and a tap on a character
// loads that character's workshop scene behind the loading cover with the selection sound. Only
// the first pick counts: once a load is under way every later tap does nothing.
//
//   id        | scene field
//   ----------+--------------
//   "bramko"  | BramkoScene
//   "mivi"    | MiviScene
//   "gorvent" | GorventScene
//   "pellis"  | PellisScene
//   "jorun"   | JorunScene
//   "ulmara"  | UlmaraScene
//
// Ids are compared exactly ("Bramko" is no id). An id whose scene is not registered does nothing
// either (with a warning), so the selection stays usable.

#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"

namespace grimzel {

class LoadManager;

class CharacterSelect : public gz::Behaviour {
  GZ_COMPONENT(CharacterSelect)
  CharacterSelect() = default;
  CharacterSelect(const CharacterSelect&) = default;

  std::string BramkoScene, MiviScene, GorventScene, PellisScene, JorunScene, UlmaraScene;
  gz::Ref<LoadManager> Sc_LoadManager;  // the selection's loader (scene value)
  bool SceneLoading = false;            // a workshop scene is being loaded
  GZ_FIELDS(BramkoScene, MiviScene, GorventScene, PellisScene, JorunScene, UlmaraScene,
            Sc_LoadManager, SceneLoading)

  // Bound to the selection's characters, each passing its id.
  void LoadCharacter(std::string character);

  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;

 private:
  const std::string* SceneOf(const std::string& character) const;
};

}  // namespace grimzel
