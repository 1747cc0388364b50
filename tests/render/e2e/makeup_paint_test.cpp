// End to end, in the game binary: a child paints in bramko's makeup workshop (makeup_paint.txt):
// blue and the big brush for a quick zig-zag, green and the small brush for a slow line, the
// sponge over part of it, the lamp on and off, then erase-all. Each stop is a run of the script
// cut at that frame, read from its screenshot and its dump.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/render/e2e/script_run.h"

namespace gz {
namespace {

class MakeupPaint : public test::ScriptRun {
 protected:
  void Run(int frames) { Play("makeup_paint.txt", frames, {.screenshot = true}); }

  // Whether the paint shows near a screen point (the head sways a little, so within 6 px up or
  // down): blue or green well above the skin's red.
  bool Blue(int x, int y) { return Near(x, y, [](Color c) { return c.b > c.r + 0.25f; }); }
  bool Green(int x, int y) { return Near(x, y, [](Color c) { return c.g > c.r + 0.2f && c.g > c.b + 0.1f; }); }
  template <class F>
  bool Near(int x, int y, F is) {
    for (int dy = -6; dy <= 6; ++dy)
      if (is(shot_.GetPixel(x, y + dy))) return true;
    return false;
  }

  std::string Text(const std::string& pattern) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, std::regex(pattern))) << pattern;
    return m.size() > 1 ? m[1].str() : "";
  }
  float LightAlpha() {
    return std::stof(Text("\"path\":\"LampLight\"[^]*?\"_TintColor\":\\[[-0-9.e]+,[-0-9.e]+,[-0-9.e]+,([-0-9.e]+)\\]"));
  }
  bool CloseLampShown() { return Text("\"path\":\"Canvas/CloseLampButton\",\"activeSelf\":(true|false)") == "true"; }
};

TEST_F(MakeupPaint, StrokesSpongeLampAndEraseAll) {
  Run(50);  // the quick zig-zag: whole along both cheeks, not a row of dots
  for (int x = 190; x <= 260; x += 5) EXPECT_TRUE(Blue(x, 700 - (x - 180))) << x;
  for (int x = 460; x <= 530; x += 5) EXPECT_TRUE(Blue(x, 610 + (x - 450))) << x;
  EXPECT_FALSE(Blue(360, 880));  // between the eyes it is still clean

  Run(125);  // the slow green line along the chin
  for (int x = 260; x <= 480; x += 20) EXPECT_TRUE(Green(x, 545)) << x;

  Run(170);  // the sponge took the right half of it away, and nothing else
  for (int x = 260; x <= 360; x += 20) EXPECT_TRUE(Green(x, 545)) << x;
  for (int x = 410; x <= 480; x += 10) EXPECT_FALSE(Green(x, 545)) << x;
  EXPECT_TRUE(Blue(220, 660));

  Run(225);  // the lamp lit, its glow settled
  EXPECT_NEAR(LightAlpha(), 0.2f, 0.01f);
  EXPECT_TRUE(CloseLampShown());
  Run(280);  // the lamp out again, and erase-all: the face is clean
  EXPECT_NEAR(LightAlpha(), 0.0f, 1e-4f);
  EXPECT_FALSE(CloseLampShown());
  EXPECT_FALSE(Blue(220, 660));
  EXPECT_FALSE(Blue(500, 650));
  EXPECT_FALSE(Green(300, 545));
}

}  // namespace
}  // namespace gz
