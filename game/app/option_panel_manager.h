#pragma once
// OptionPanelManager: the options panel. Switches the sound effects and the music, steps
// through the four languages with two arrows, and shows the credits. Every change is live at
// once in DataManager and the sound facade; closing the panel writes the settings file.
//
// Arrows, from the language shown (s = ActualLanguage + arrow value):
//
//   s        | -1      | 0       | 1       | 2      | 3      | 4       | other
//   language | German  | English | Spanish | French | German | English | English
//
// So the arrows cycle English -> Spanish -> French -> German -> English, and back.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/app/lang_to_choose.h"

namespace gz {
class Button;
class Text;
class Toggle;
}  // namespace gz

namespace grimzel {

class OptionPanelManager : public gz::Behaviour {
  GZ_COMPONENT(OptionPanelManager)
  OptionPanelManager() = default;
  OptionPanelManager(const OptionPanelManager&) = default;

  // ---- Scene values -----------------------------------------------------------------------------
  gz::Ref<gz::Button> Close;          // the close button
  gz::Ref<gz::Toggle> FX;             // sound effects on/off
  gz::Ref<gz::Toggle> Music;          // music on/off
  int32_t ActualLanguage = 0;         // the language the panel shows: 0 English .. 3 German
  gz::Ref<gz::Text> LanguageText;     // the current language's own name
  gz::Ref<gz::Text> FxText;           // label of the effects toggle
  gz::Ref<gz::Text> MusicText;        // label of the music toggle
  gz::Ref<gz::Text> CreditTitleText;  // "Credits"
  gz::Ref<gz::Text> CreditText;       // "A game by" and the credited names
  std::string CreditedNames;          // the names after "A game by" (content)
  GZ_FIELDS(Close, FX, Music, ActualLanguage, LanguageText, FxText, MusicText, CreditTitleText,
            CreditText, CreditedNames)

  // ---- Bound to the panel's controls ------------------------------------------------------------
  void TogleFx();                     // the effects toggle
  void TogleMusic();                  // the music toggle
  void LanguageArrow(int32_t value);  // -1 previous language, +1 next
  void CloseOptionPanel();            // writes the settings; hiding is the scene's business

  // ---- Language ---------------------------------------------------------------------------------
  // Sets DataManager::Language to exactly this value and shows it (English when unknown).
  void ChangeLanguage(LangToChoose Value);
  // Refreshes the panel's five texts in the current language.
  void SetLanguage();
  // Both give the value itself for 1, 2 and 3, and 0 (English) for anything else.
  static int32_t LanguageToInt(LangToChoose language);
  static LangToChoose IntToLanguage(int32_t ID);

  void OnEnable() override;
  void Start() override;
  void RemapRefs(const gz::RefRemap& remap) override;
};

}  // namespace grimzel
