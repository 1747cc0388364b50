// Text lookups in the current language, and the component that fills a label from the table.

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/app/get_right_language_text.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

struct Lookup {
  int32_t language;
  const char* key;
  const char* text;
};

class LangLookup : public ::testing::TestWithParam<Lookup> {
 protected:
  void SetUp() override { Lang::Init(); }
  void TearDown() override { DataManager::RestoreLaunchValues(); }
};

TEST_P(LangLookup, GivesTheTextOfTheCurrentLanguage) {
  DataManager::Language = static_cast<LangToChoose>(GetParam().language);
  EXPECT_EQ(Lang::Get(GetParam().key), GetParam().text);
  EXPECT_EQ(Lang::lang[static_cast<size_t>(Lang::count)].ID, GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LangLookup,
    ::testing::Values(Lookup{2, "GS004", "Chargement..."},
                      // a line break inside and a blank at the end
                      Lookup{1, "GS001", "Perderas todos tus cambios.\nSeguir? "},
                      Lookup{3, "GS001",
                             "Sie werden alle Ihre Änderungen verlieren.\nFortsetzen? "},
                      Lookup{3, "OS006", "Deutsch"}, Lookup{1, "GS013", "¿Te gusta el juego?"},
                      // out of range: English
                      Lookup{7, "GS004", "Loading..."}, Lookup{-1, "OS001", "Music"}));

TEST(Lang, InitBuildsTheSameTableEveryTimeAndUnknownKeysShowThemselves) {
  gz::LogCapture log;
  Lang::Init();
  const size_t size = Lang::lang.size();
  EXPECT_EQ(size, 14u);
  EXPECT_EQ(Lang::lang.front().ID, "OS001");
  EXPECT_EQ(Lang::lang.back().ID, "GS016");
  for (const Language& entry : Lang::lang) EXPECT_TRUE(entry.ar.empty()) << entry.ID;
  Lang::Init();
  EXPECT_EQ(Lang::lang.size(), size);

  Lang::Get("GS004");
  const int32_t found = Lang::count;
  // Not the text of the previous lookup: the key itself, and a warning that names it.
  EXPECT_EQ(Lang::Get("GS999"), "GS999");
  EXPECT_EQ(Lang::count, found);
  EXPECT_TRUE(log.Contains("GS999"));
}

class RightLanguageText : public AppTest {};

TEST_F(RightLanguageText, FillsItsLabelWhenItStartsAndKeepsThatLanguage) {
  Lang::Init();
  DataManager::Language = LangToChoose::French;
  gz::Text* label = nullptr;
  h.Build([&](gz::Scene& s) {
    gz::GameObject& g = s.CreateObject("RatePrompt");
    label = &g.AddComponent<gz::Text>();
    auto& c = g.AddComponent<GetRightLanguageText>();
    c.ThisText = label;
    c.TextID = "GS014";
  });
  h.Step();
  EXPECT_EQ(label->text, "Non merci");
  DataManager::Language = LangToChoose::German;
  h.Step();
  EXPECT_EQ(label->text, "Non merci");
}

}  // namespace
}  // namespace grimzel::test
