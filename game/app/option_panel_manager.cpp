#include "game/app/option_panel_manager.h"

#include "engine/core/ref_remap.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/app/data_manager.h"
#include "game/app/lang.h"
#include "game/app/save_load.h"
#include "game/sound/sound_manager.h"

namespace grimzel {

// ---- Life ---------------------------------------------------------------------------------------

// Every time the panel is shown.
void OptionPanelManager::OnEnable() { SoundManager::instance->PlayHomeOption(); }

void OptionPanelManager::Start() {
  Close->onClick.AddListener([this] { CloseOptionPanel(); });
  // Without notifying: showing the stored state must not click or restart the music.
  FX->SetIsOnWithoutNotify(DataManager::FxOn);
  Music->SetIsOnWithoutNotify(DataManager::MusicOn);
  ChangeLanguage(DataManager::Language);
  SetLanguage();
}

void OptionPanelManager::RemapRefs(const gz::RefRemap& remap) {
  remap(Close);
  remap(FX);
  remap(Music);
  remap(LanguageText);
  remap(FxText);
  remap(MusicText);
  remap(CreditTitleText);
  remap(CreditText);
}

// ---- Switches -----------------------------------------------------------------------------------

void OptionPanelManager::TogleFx() {
  const bool on = FX->isOn();
  SoundManager::instance->FXOn = on;
  DataManager::FxOn = on;
  // Gated by the new state: switching effects off is silent, switching them on clicks.
  SoundManager::instance->PlayHomeCheckBox();
}

void OptionPanelManager::TogleMusic() {
  const bool on = Music->isOn();
  SoundManager::instance->MusicOn = on;
  DataManager::MusicOn = on;
  if (on)
    SoundManager::instance->PlayHomeMusic();
  else
    SoundManager::instance->StopHomeMusic();
  SoundManager::instance->PlayHomeCheckBox();
}

void OptionPanelManager::CloseOptionPanel() { SaveLoad::instance->SaveData(); }

// ---- Language -----------------------------------------------------------------------------------

int32_t OptionPanelManager::LanguageToInt(LangToChoose language) {
  const auto value = static_cast<int32_t>(language);
  return value >= 1 && value <= 3 ? value : 0;
}

LangToChoose OptionPanelManager::IntToLanguage(int32_t ID) {
  return ID >= 1 && ID <= 3 ? static_cast<LangToChoose>(ID) : LangToChoose::English;
}

void OptionPanelManager::LanguageArrow(int32_t value) {
  const int32_t s = ActualLanguage + value;
  ActualLanguage = s;
  // -1 wraps to German and 4 to English; anything further out falls back to English.
  ChangeLanguage(s == -1 ? LangToChoose::German : IntToLanguage(s));
  SoundManager::instance->BasicButtonPlay();
}

void OptionPanelManager::ChangeLanguage(LangToChoose Value) {
  // Stored as given, so a value from a later release survives until the user picks one.
  DataManager::Language = Value;
  ActualLanguage = LanguageToInt(Value);
  SetLanguage();
}

void OptionPanelManager::SetLanguage() {
  FxText->text = Lang::Get("OS002");
  MusicText->text = Lang::Get("OS001");
  CreditTitleText->text = Lang::Get("OS004");
  CreditText->text = Lang::Get("OS005") + " " + CreditedNames;
  LanguageText->text = Lang::Get("OS006");
}

}  // namespace grimzel
