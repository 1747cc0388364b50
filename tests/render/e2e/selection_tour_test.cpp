// End to end, in the game binary, from a plain start as a child meets the game
// (selection_tour.txt): the splash and the loading scene pass, the selection shows every head,
// and each character in turn is picked, has its nose dragged in the grimace workshop and is left
// through the change-character button. Each stop is a run of the script cut at that frame.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/render/e2e/script_run.h"

namespace gz {
namespace {

class SelectionTour : public test::ScriptRun {
 protected:
  void Run(int frames) { Play("selection_tour.txt", frames, {.scene = nullptr}); }

  std::string ActiveScene() { return Match("\"activeScene\":\\s*\"([^\"]*)\""); }
  // How far the nose handle has been pulled from its rest.
  float NosePull() {
    const std::string x = Match("NoseController\",[^}]*?\"localPosition\":\\s*\\[([-0-9.e]+)");
    const std::string y = Match("NoseController\",[^}]*?\"localPosition\":\\s*\\[[-0-9.e]+,\\s*([-0-9.e]+)");
    return x.empty() || y.empty() ? NAN : std::hypot(std::stof(x), std::stof(y));
  }
};

TEST_F(SelectionTour, StartsAtTheSplashAndReachesTheSelectionWithEveryHead) {
  Run(165);
  EXPECT_EQ(ActiveScene(), "CharacterSelection");
  for (const char* id : {"bramko", "mivi", "gorvent", "pellis", "jorun", "ulmara"})
    EXPECT_NE(json_.find(std::string("\"path\":\"Portraits/") + id + "/Character/HeadPivot/Head\""),
              std::string::npos)
        << id;
}

TEST_F(SelectionTour, EachCharacterIsPickedPlayedWithAndLeftForTheNext) {
  // The last pick: it is reached only if every pick before it opened its workshop and every
  // change-character press came back (a tap on a head that is not there fails the run).
  Run(560);
  EXPECT_EQ(ActiveScene(), "ulmara");
  EXPECT_GT(NosePull(), 0.2f);  // held out by the finger
  Run(590);  // the last change-character press
  EXPECT_EQ(ActiveScene(), "CharacterSelection");
}

}  // namespace
}  // namespace gz
