// End to end, in the game binary: a child drags bramko's nose far out and lets go. Mid-drag the
// nose is stretched on screen; after the release the handle springs back inside its soft box.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/image/png.h"

namespace gz {
namespace {

std::string GameBinary() { return GRIMZEL_BINARY; }

std::string Script() {
  return (std::filesystem::path(__FILE__).parent_path() / "nose_drag.txt").string();
}

class NoseDrag : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_nose_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the bramko scene for `frames` frames of 1/60 s with the script; true on exit status 0.
  bool Run(int frames, const std::string& name, bool touch = true) {
    const std::string command =
        GameBinary() + " --offscreen --scene bramko --fixed-dt 0.016667 --frames " +
        std::to_string(frames) + (touch ? " --replay " + Script() : std::string()) +
        " --screenshot " + (dir_ / (name + ".png")).string() + " --dump-scene " +
        (dir_ / (name + ".json")).string() + " > " + (dir_ / (name + ".log")).string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The nose handle's local position in a dump.
  Vec3 NoseInDump(const std::string& name) {
    std::ifstream in(dir_ / (name + ".json"));
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    const std::regex nose(
        "\"path\":\"[^\"]*/"
        "NoseController\"[^}]*?\"localPosition\":\\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\\]");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json, m, nose)) << "no NoseController in the dump";
    if (m.size() < 4) return {};
    return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
  }

  std::filesystem::path dir_;
};

TEST_F(NoseDrag, StretchesTheNoseMidDragAndSpringsBackIntoTheSoftBox) {
  // The same frame untouched: the idle sway is then the same in both pictures.
  ASSERT_TRUE(Run(30, "rest", false)) << "see " << (dir_ / "rest.log");
  ASSERT_TRUE(Run(30, "mid")) << "see " << (dir_ / "mid.log");
  ASSERT_TRUE(Run(120, "end")) << "see " << (dir_ / "end.log");

  // Mid-drag the handle stands on its hard box (twice the nose box); after the release it
  // springs back to the soft box's corner: x within ±0.24, y up to 0.128.
  const Vec3 mid = NoseInDump("mid");
  EXPECT_NEAR(mid.x, 0.6f, 1e-3f);
  EXPECT_NEAR(mid.y, 0.32f, 1e-3f);
  const Vec3 end = NoseInDump("end");
  EXPECT_NEAR(end.x, 0.24f, 1e-3f);
  EXPECT_NEAR(end.y, 0.128f, 1e-3f);

  // On screen the nose has moved: the cheek right of its rest place, below the eye, is nose now.
  // Colours must differ clearly (pink nose over skin), not by the shading of the idle sway.
  const Image rest = ReadPng((dir_ / "rest.png").string());
  const Image stretched = ReadPng((dir_ / "mid.png").string());
  ASSERT_FALSE(rest.IsEmpty());
  ASSERT_EQ(rest.Width(), stretched.Width());
  int changed = 0, total = 0;
  for (int y = 680; y < 715; ++y)
    for (int x = 390; x < 450; ++x, ++total) {
      const Color a = rest.GetPixel(x, y), b = stretched.GetPixel(x, y);
      if (std::fabs(a.r - b.r) > 0.12f || std::fabs(a.g - b.g) > 0.12f ||
          std::fabs(a.b - b.b) > 0.12f)
        ++changed;
    }
  EXPECT_GT(changed, total / 5) << "the nose did not stretch towards the finger";
}

}  // namespace
}  // namespace gz
