// The options panel as the character selection holds it: its texts, the language arrows, the
// two switches acting on the sound facade at once, and the close button saving the settings.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/ui/options_panel.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/app/option_panel_manager.h"
#include "game/app/persistent_objects.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

// Starts the panel from a settings file on disk, so each test sees stored values pass through
// loading and into the controls. Open must run first in a test, because it sets the panel pointer
// and the other helpers rely on the objects it creates.
class OptionPanelTest : public AppTest {
 protected:
  // The persistent object, then a scene with a canvas that shows the panel.
  void Open(LangToChoose stored = LangToChoose::English) {
    // Written before anything is created, so the stored language is there when the settings are
    // loaded. Both switches are stored as on; only the language differs between tests.
    WriteSettings(data.settings(), 1,
                  {.SaveVersion = 1, .FxOn = true, .MusicOn = true, .Language = stored});
    CreatePersistentObjects(h.world());
    h.Build([](gz::Scene& s) {
      gz::GameObject& canvas = s.CreateObject("Canvas");
      canvas.AddComponent<gz::RectTransform>();
      canvas.AddComponent<gz::Canvas>();
      BuildOptionsPanel(canvas, {.start_hidden = false});
    });
    h.Step();
    panel = h.world().FindObjectOfType<OptionPanelManager>();
    ASSERT_NE(panel, nullptr);
  }
  // The name must be that of a direct child of Card carrying a Button, as neither lookup result is
  // checked before it is dereferenced.
  gz::Button& ButtonAt(const char* name) {
    return *h.world()
                .Find(std::string("Canvas/OptionsPanel/Card/") + name)
                ->GetComponent<gz::Button>();
  }
  // Presses the button directly, without a screen tap. A negative direction means left; anything
  // else means right.
  void Arrow(int direction) { ButtonAt(direction < 0 ? "LanguageLeft" : "LanguageRight").Press(); }
  // Takes a pointer to member so that one helper serves all the emitters. It reads the current
  // SoundManager instance at each call, which must therefore exist.
  gz::SoundEventEmitter& Emitter(gz::Ref<gz::SoundEventEmitter> SoundManager::*field) {
    return *(SoundManager::instance.Get()->*field);
  }

  OptionPanelManager* panel = nullptr;
};

TEST_F(OptionPanelTest, ShowsItsTextsAndTheStoredSwitches) {
  Open(LangToChoose::German);
  EXPECT_EQ(panel->FxText->text, "Soundeffekte");
  EXPECT_EQ(panel->MusicText->text, "Musik");
  EXPECT_EQ(panel->CreditTitleText->text, "Kredite");
  EXPECT_EQ(panel->CreditText->text, "Ein Spiel von the Grimzel team");
  EXPECT_EQ(panel->LanguageText->text, "Deutsch");
  EXPECT_EQ(panel->ActualLanguage, 3);
  EXPECT_TRUE(panel->FX->isOn());
  EXPECT_TRUE(panel->Music->isOn());
  EXPECT_TRUE(Emitter(&SoundManager::HomeOptionEmitter).IsPlaying());  // shown: its sound
}

TEST_F(OptionPanelTest, ArrowsCycleThroughTheFourLanguagesBothWays) {
  Open();
  struct Press {
    int direction;
    LangToChoose language;
    const char* name;
  };
  // The rows depend on their order, since each press starts from the language the row before left:
  // 0 to 3, 0, 1, 2, 3 and back to 2.
  const Press presses[] = {
      {-1, LangToChoose::German, "Deutsch"},   // left on English wraps to German
      {+1, LangToChoose::English, "English"},  // right on German wraps to English
      {+1, LangToChoose::Spanish, "Español"}, {+1, LangToChoose::French, "Français"},
      {+1, LangToChoose::German, "Deutsch"},  {-1, LangToChoose::French, "Français"},
  };
  for (const Press& p : presses) {
    Arrow(p.direction);
    EXPECT_EQ(DataManager::Language, p.language) << p.name;
    EXPECT_EQ(panel->ActualLanguage, static_cast<int32_t>(p.language)) << p.name;
    EXPECT_EQ(panel->LanguageText->text, p.name);
  }
  // The last press ends on French, so this label shows that an arrow also refreshes the other
  // texts, not just the language name.
  EXPECT_EQ(panel->FxText->text, "Effets sonores");
  EXPECT_TRUE(Emitter(&SoundManager::BasicButtonEmitter).IsPlaying());
}

TEST_F(OptionPanelTest, AStoredLanguageOutsideTheFourShowsEnglishUntilAnArrowIsPressed) {
  // The value 7 lies outside 0 to 3, so the panel falls back to index 0 for display but leaves the
  // stored setting alone. The arrow then counts from the displayed index, 0 + 1 = Spanish, not
  // from 7.
  Open(static_cast<LangToChoose>(7));
  EXPECT_EQ(panel->ActualLanguage, 0);
  EXPECT_EQ(panel->LanguageText->text, "English");
  EXPECT_EQ(static_cast<int32_t>(DataManager::Language), 7);
  Arrow(+1);
  EXPECT_EQ(DataManager::Language, LangToChoose::Spanish);
}

TEST_F(OptionPanelTest, SwitchesActAtOnceOnTheSoundFacade) {
  Open();
  SoundManager& sm = *SoundManager::instance;
  // Music has to be playing beforehand, or the switch would have nothing to stop. Switching it
  // back on restarts it without another PlayHomeMusic call.
  sm.PlayHomeMusic();
  gz::SoundEventEmitter& music = Emitter(&SoundManager::HomeMusicEmitter);
  gz::SoundEventEmitter& click = Emitter(&SoundManager::HomeCheckboxEmitter);
  ASSERT_TRUE(music.IsPlaying());

  panel->Music->SetIsOn(false);
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_FALSE(sm.MusicOn);
  EXPECT_FALSE(DataManager::MusicOn);
  panel->Music->SetIsOn(true);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(sm.MusicOn && DataManager::MusicOn);

  // Stopped first, so that a click heard earlier cannot be taken for one made by the effects
  // switch.
  click.Stop();
  panel->FX->SetIsOn(false);  // switching effects off is silent
  EXPECT_FALSE(sm.FXOn);
  EXPECT_FALSE(DataManager::FxOn);
  EXPECT_FALSE(click.IsPlaying());
  panel->FX->SetIsOn(true);  // and switching them on clicks
  EXPECT_TRUE(click.IsPlaying());
}

TEST_F(OptionPanelTest, TheCloseButtonHidesThePanelAndSavesEvenWithoutChanges) {
  Open();
  // With the file gone and the log emptied, the file and the "SaveData" entry found below can only
  // come from the close button.
  std::filesystem::remove(data.settings());
  h.log().Clear();
  const auto corners =
      gz::RectTransform::Of(ButtonAt("CloseButton").gameObject())->GetWorldCorners();
  // Corners 0 and 2 are diagonally opposite, so their mean is the button's centre. The canvas has
  // no camera, so world coordinates serve as screen pixels, and the tap goes through hit testing
  // like a finger's.
  const gz::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
  h.Tap({centre.x, centre.y});
  h.Step();
  EXPECT_FALSE(panel->gameObject().activeSelf());
  EXPECT_TRUE(h.log().Contains("SaveData"));
  EXPECT_EQ(ReadSettings(data.settings()).second.Language, LangToChoose::English);
}

}  // namespace
}  // namespace grimzel::test
