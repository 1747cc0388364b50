// The app's debug text and the debug scene's camera stepping.

#include <gtest/gtest.h>

#include "content/scenes/debug_scene.h"
#include "engine/ui/text.h"
#include "game/app/debug_scene_manager.h"
#include "game/app/debug_script.h"
#include "tests/game/app/app_fixture.h"

namespace grimzel::test {
namespace {

class DebugTest : public AppTest {
 protected:
  // Leaves the scene built but not stepped, so DebugScript has not started when this returns; the
  // caller steps the world to start it. The text begins non-empty to show whether starting clears
  // it.
  gz::Text& BuildDebugText(bool active) {
    gz::Text* text = nullptr;
    h.Build([&](gz::Scene& s) {
      gz::GameObject& g = s.CreateObject("DebugText");
      text = &g.AddComponent<gz::Text>("left over from the scene");
      g.AddComponent<DebugScript>().B_DebugActive = active;
    });
    return *text;
  }
};

TEST_F(DebugTest, LinesAddedBeforeAnyStartGoNowhere) {
  DebugScript::AddDebugText("too early");
  DebugScript::GiveDebugText("also too early");
  gz::Text& text = BuildDebugText(true);
  EXPECT_EQ(text.text, "left over from the scene");  // not started yet either
  h.Step();
  // Starting empties the label, and neither early line turns up: they were dropped, not queued.
  EXPECT_EQ(text.text, "");
  EXPECT_FALSE(h.log().HasLevel(gz::LogLevel::Error));
}

TEST_F(DebugTest, EachLineStartsWithALineBreakAndHiddenTextsStillCollect) {
  gz::Text& text = BuildDebugText(false);
  h.Step();
  EXPECT_FALSE(text.gameObject().activeSelf());
  DebugScript::AddDebugText("Memory: 3072 MB");
  DebugScript::AddDebugText("Frame rate: 60");
  DebugScript::AddDebugText("Head: high detail");
  // The break goes in front of each line, so the very first one leaves a blank row at the top.
  // GiveDebugText then replaces everything and adds no break.
  EXPECT_EQ(text.text, "\nMemory: 3072 MB\nFrame rate: 60\nHead: high detail");
  DebugScript::GiveDebugText("pinch 0.42");
  EXPECT_EQ(text.text, "pinch 0.42");
}

TEST_F(DebugTest, TapsCycleTheCameraSetupsOfTheDebugScene) {
  ASSERT_TRUE(h.Open(RegisterDebugScene, kDebugSceneName));
  h.Step();
  auto* manager = h.world().FindObjectOfType<DebugSceneManager>();
  ASSERT_NE(manager, nullptr);
  struct Setup {
    bool main, ui, fond;
    const char* text;
  };
  const Setup cycle[] = {
      {true, true, false, "Both Cameras Active"},
      {true, false, true, "Only MainCamera Active"},
      {false, true, false, "Only UiCamera Active"},
      {true, true, false, "Both Cameras Active"},  // the third tap comes back
      {true, false, true, "Only MainCamera Active"},
  };
  for (int i = 0; i < 5; ++i) {
    // The first pass checks the setup the scene starts with, before any tap. Four taps follow over
    // a cycle of three, so pass 3 must match pass 0 and pass 4 must match pass 1.
    if (i > 0) h.Tap({360, 640});
    h.Step();
    SCOPED_TRACE(i);
    EXPECT_EQ(manager->G_MainCamera->activeSelf(), cycle[i].main);
    EXPECT_EQ(manager->G_UiCamera->activeSelf(), cycle[i].ui);
    EXPECT_EQ(manager->G_FondMainCamera->activeSelf(), cycle[i].fond);
    EXPECT_EQ(manager->T_TextIndication->text, cycle[i].text);
  }

  // An unknown step is logged and still counted up, from -3 to -2, while the cameras' text stays
  // as the last pass of the loop left it.
  manager->step = -3;
  manager->StepChange();
  EXPECT_TRUE(h.log().Contains("Incorrect step."));
  EXPECT_EQ(manager->step, -2);
  EXPECT_EQ(manager->T_TextIndication->text, "Only MainCamera Active");
}

}  // namespace
}  // namespace grimzel::test
