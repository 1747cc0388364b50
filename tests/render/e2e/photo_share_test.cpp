// End to end, in the game binary: a child goes to the pose workshop, pulls the background, takes
// and shares a picture, then takes and shares a selfie with the synthetic front camera
// (photo_share.txt). The pictures must land in the gallery folder whole, the scanner and the
// share sheet must have been handed both, and the preference store must hold two pose records.
// With the gallery refused, the game plays on and leaves nothing behind. In landscape the same
// taps take and share both pictures.

#include <gtest/gtest.h>
#include <sys/stat.h>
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

namespace fs = std::filesystem;

std::string Script() { return (fs::path(__FILE__).parent_path() / "photo_share.txt").string(); }

class PhotoShare : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("grimzel_photo_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    // The desktop's opener stands in for the share sheet: it notes what it was handed.
    const fs::path opener = dir_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> \"" << (dir_ / "opened.txt").string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Gallery() const { return dir_ / "external" / "PXQ"; }

  // Plays the script for `frames` frames into fresh folders under `run`; the log is kept.
  void Run(const std::string& run, int frames, const std::string& extra = "", const std::string& size = "720x1280") {
    const fs::path base = dir_ / run;
    const std::string command = "env GRIMZEL_DATA_DIR=" + (base / "data").string() +
                                " GRIMZEL_EXTERNAL_DIR=" + (dir_ / "external").string() +
                                " GRIMZEL_FAKE_CAMERA=1 PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin " +
                                GRIMZEL_BINARY + " --offscreen --scene bramko --size " + size + " --fixed-dt 0.033" +
                                " --frames " + std::to_string(frames) + " --replay " + Script() + " --dump-scene " +
                                (base.string() + ".json") + " " + extra + " > " + base.string() + ".log 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << base << ".log";
    json_ = Read(base.string() + ".json");
    log_ = Read(base.string() + ".log");
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The x of an object's screen point in the scene dump, or -1.
  float ScreenX(const std::string& path) {
    const std::regex re("\"path\":\"" + path + "\"[^{]*\"screenPoint\":\\[(-?[0-9.e+-]+),");
    std::smatch m;
    return std::regex_search(json_, m, re) ? std::stof(m[1]) : -1.0f;
  }
  int PreferenceInt(const std::string& key) {
    const std::regex re("\"" + key + "\":\\s*(-?[0-9]+)");
    std::smatch m;
    return std::regex_search(json_, m, re) ? std::stoi(m[1]) : -1;
  }

  fs::path dir_;
  std::string json_, log_;
};

// The share of pixels of `a` and `b` (same size) in the rectangle that differ visibly.
double ShareOfDifferentPixels(const Image& a, const Image& b, int x0, int y0, int x1, int y1) {
  long differ = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) ++differ;
    }
  return static_cast<double>(differ) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

TEST_F(PhotoShare, TwoPicturesLandInTheGalleryTheScannerAndTheShareSheet) {
  // The editor as the child sees it, just before the first share.
  Run("editor", 165, "--screenshot " + (dir_ / "editor.png").string());
  fs::remove_all(dir_ / "external");
  Run("full", 400);
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    const fs::path picture = Gallery() / ("Screenshot" + std::to_string(n) + ".png");
    const Image shot = ReadPng(picture.string());
    ASSERT_EQ(shot.Width(), 720);
    EXPECT_EQ(shot.Height(), 1280);
    EXPECT_EQ(shot.Format(), PixelFormat::RGB8);
    EXPECT_NE(log_.find("Media scanner: " + picture.string()), std::string::npos);
  }
  const Image editor = ReadPng((dir_ / "editor.png").string());
  const Image first = ReadPng((Gallery() / "Screenshot0.png").string());
  ASSERT_EQ(editor.Width(), first.Width());
  // The character's middle, between the editor's guide lines, is the same picture; where the
  // share button was, the shared picture shows what lies under it.
  EXPECT_LT(ShareOfDifferentPixels(editor, first, 260, 460, 460, 830), 0.01);
  EXPECT_GT(ShareOfDifferentPixels(editor, first, 340, 115, 380, 155), 0.5);
  // The workshop's camera button stood here before the capture; the picture shows the scene.
  const Image orange(first.Width(), first.Height(), PixelFormat::RGB8, Color::Hex(0xFF9F43));
  EXPECT_GT(ShareOfDifferentPixels(orange, first, 545, 318, 575, 348), 0.99);
  const std::string opened = Read(dir_ / "opened.txt");
  EXPECT_NE(opened.find((Gallery() / "Screenshot0.png").string()), std::string::npos) << opened;
  EXPECT_NE(opened.find((Gallery() / "Screenshot1.png").string()), std::string::npos) << opened;
  EXPECT_EQ(PreferenceInt("Saves"), 2);
  EXPECT_NE(json_.find("\"Save_1\""), std::string::npos);
}

// The same taps on a landscape screen: the selfie's buttons stand at the sides there, and every
// one of them is still found, pressed and obeyed (the cord's touches fall off this screen).
TEST_F(PhotoShare, InLandscapeTheSameButtonsTakeAndShareBothPictures) {
  Run("landscape", 400, "--screenshot " + (dir_ / "landscape.png").string(), "1280x720");
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    const Image shot = ReadPng((Gallery() / ("Screenshot" + std::to_string(n) + ".png")).string());
    EXPECT_EQ(shot.Width(), 1280);
    EXPECT_EQ(shot.Height(), 720);
  }
  EXPECT_EQ(PreferenceInt("Saves"), 2);
  EXPECT_NE(log_.find("Device:Synthetic front cameraIS FRONT FACING:True"), std::string::npos);
  // Back in the pose workshop: the poses at the left edge, the camera at the right, the
  // character between them.
  EXPECT_LT(ScreenX("Canvas/NewPosePanel/PoseTable/Pose1"), 1280 * 0.1f);
  EXPECT_GT(ScreenX("Canvas/NewPosePanel/PoseTable/CaptureButton"), 1280 * 0.9f);
  EXPECT_GT(ScreenX("Canvas/NewPosePanel/PoseTable/SelfieButton"), 1280 * 0.9f);
  EXPECT_NEAR(ScreenX("Character"), 640.0f, 2.0f);
}

TEST_F(PhotoShare, ARefusedGalleryLeavesNothingBehindAndTheGamePlaysOn) {
  // Running as root makes a read-only folder writable anyway; a file where the folder should be
  // is refused to everyone.
  fs::create_directories(dir_ / "external");
  std::ofstream(Gallery()) << "not a folder";
  Run("refused", 400);
  EXPECT_EQ(Read(Gallery()), "not a folder");
  EXPECT_NE(log_.find("Share: the gallery folder"), std::string::npos) << log_;
  EXPECT_FALSE(fs::exists(dir_ / "opened.txt"));
  EXPECT_EQ(PreferenceInt("Saves"), -1);
  for (const auto& entry : fs::directory_iterator(dir_ / "refused" / "data"))
    EXPECT_EQ(entry.path().filename().string().rfind("Screenshot", 0), std::string::npos) << entry.path();
  // Touches came back after the first failure: the editor closed and the selfie opened.
  EXPECT_NE(log_.find("Device:Synthetic front cameraIS FRONT FACING:True"), std::string::npos);
}

}  // namespace
}  // namespace gz
