// End to end, in the game binary: a child paints in bramko's makeup workshop (makeup_paint.txt):
// blue and the big brush for a quick zig-zag, green and the small brush for a slow line, the
// sponge over part of it, the lamp on and off, then erase-all. Each stop is a run of the script
// cut at that frame, read from its screenshot and its dump.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/image/image.h"
#include "engine/image/png.h"

namespace gz {
namespace {

std::string Script() {
  return (std::filesystem::path(__FILE__).parent_path() / "makeup_paint.txt").string();
}

class MakeupPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_makeup_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void Run(int frames) {
    const std::string name = "f" + std::to_string(frames);
    const std::string command = std::string(GRIMZEL_BINARY) +
                                " --offscreen --scene bramko --size 720x1280 --fixed-dt 0.033 --frames " +
                                std::to_string(frames) + " --replay " + Script() + " --dump-scene " +
                                (dir_ / (name + ".json")).string() + " --screenshot " +
                                (dir_ / (name + ".png")).string() + " > " + (dir_ / (name + ".log")).string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir_ / (name + ".log"));
    std::ifstream in(dir_ / (name + ".json"));
    json_.assign(std::istreambuf_iterator<char>(in), {});
    shot_ = ReadPng((dir_ / (name + ".png")).string());
    ASSERT_EQ(shot_.Width(), 720);
  }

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

  std::filesystem::path dir_;
  std::string json_;
  Image shot_;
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
