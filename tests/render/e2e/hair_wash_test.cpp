// End to end, in the game binary: in bramko's hair workshop a child picks the purple shampoo,
// pops three spots of foam by touch, sweeps the shower up and down beside the head until the
// foam has gone, then picks the ginger one (hair_wash.txt). Each stop is a run of the script cut
// at that frame, read from its dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/render/e2e/script_run.h"

namespace gz {
namespace {

class HairWash : public test::ScriptRun {
 protected:
  void Run(int frames) { Play("hair_wash.txt", frames); }

  // Bubbles on the head now.
  int Foam() const {
    return Count("\"path\":\\s*\"Character/HeadPivot/Head/Buble\\(Clone\\)\",\\s*\"activeSelf\":\\s*true");
  }
  // The hair material's colour.
  std::string HairColour() const {
    const std::regex re("\"path\":\\s*\"Character/HeadPivot/Head/Hair\"[^]*?\"_Color\":\\s*\\[([-0-9.e]+),\\s*([-0-9.e]+),\\s*([-0-9.e]+)");
    std::smatch m;
    if (!std::regex_search(json_, m, re)) return "none";
    return m[1].str() + " " + m[2].str() + " " + m[3].str();
  }
};

TEST_F(HairWash, ABottleFoamsAndDyesTouchesPopTheShowerWashesItAllAndASecondBottleFoamsAgain) {
  Run(69);
  EXPECT_EQ(Foam(), 0);
  const std::string natural = HairColour();
  Run(110);
  const int full = Foam();
  EXPECT_GT(full, 150) << "a head of foam, not a few dots";
  const std::string purple = HairColour();
  EXPECT_NE(purple, natural);
  Run(150);
  EXPECT_LT(Foam(), full) << "the three taps popped their spots";
  EXPECT_GT(Foam(), full / 2);
  Run(525);
  EXPECT_EQ(Foam(), 0) << "the shower washed the rest off";
  EXPECT_TRUE(Has("\"B_NeedShower\":false")) << "the clean reaction ran";
  EXPECT_TRUE(Has("\"EyesClosed\":false")) << "the eyes opened after the water";
  Run(600);
  EXPECT_EQ(Foam(), full);
  EXPECT_NE(HairColour(), purple);
  EXPECT_NE(HairColour(), natural);
}

}  // namespace
}  // namespace gz
