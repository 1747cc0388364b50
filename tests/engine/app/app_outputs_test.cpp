// What a run writes at its end (--record, --screenshot, --dump-scene): a target that refuses
// the bytes ends the run with status 2 and a message naming it, and a symlink is written
// through, never replaced.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/image/png.h"
#include "tests/engine/services/full_device.h"
#include "tests/engine/services/services_test_util.h"

namespace gz {
namespace {

namespace fs = std::filesystem;
using testing_services::FullDevice;
using testing_services::IsCharacterDevice;
using testing_services::ScopedEnv;
using testing_services::TempDir;

// Draws nothing but has a frame to give, so a screenshot has pixels to write.
class PicturePlatform : public Platform {
 public:
  bool Open(World&, int, int) override { return true; }
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  void Present(World&) override {}
  bool QuitRequested() const override { return false; }
  std::optional<Image> ReadFrame() override { return Image(4, 2, PixelFormat::RGB8); }
  float FrameSeconds() override { return 1.0f / 60.0f; }
  const char* Name() const override { return "picture"; }
};

class AppOutputs : public ::testing::Test {
 protected:
  AppOutputs() : data_("GRIMZEL_DATA_DIR", dir.path) {
    setup.before_first_scene = [](World& w) {
      w.sceneRegistry().Register("Play", [](Scene& s) { s.CreateObject("Thing"); });
    };
  }
  // The run's status and what it printed on stderr.
  std::pair<int, std::string> Run(const AppOptions& options) {
    ::testing::internal::CaptureStderr();
    const int status = RunApp(options, platform, setup);
    return {status, ::testing::internal::GetCapturedStderr()};
  }
  TempDir dir;
  ScopedEnv data_;
  AppSetup setup;
  PicturePlatform platform;
};

TEST_F(AppOutputs, AFullDeviceEndsTheRunWithStatusTwoAndAMessage) {
  const std::string full = FullDevice(dir.path);
  struct Case {
    const char* output;
    std::string AppOptions::*field;
    const char* message;
  };
  const Case cases[] = {
      {"--record", &AppOptions::record, "could not write the recording"},
      {"--screenshot", &AppOptions::screenshot, "could not write the screenshot"},
      {"--dump-scene", &AppOptions::dump_scene, "could not write the scene dump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    AppOptions o;
    o.frames = 2;
    o.fixed_dt = 0.02f;
    o.*c.field = full;
    LogCapture log;
    const auto [status, err] = Run(o);
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // The cause is said once, on the status line: no space left on the device.
    EXPECT_NE(err.find("No space left"), std::string::npos) << err;
    EXPECT_FALSE(log.Contains("No space left")) << "said twice: " << log.Text();
    EXPECT_TRUE(IsCharacterDevice(full)) << "the device was replaced by a file";
  }
}

TEST_F(AppOutputs, OutputsThroughSymlinksLandInTheirTargets) {
  fs::create_directory(dir / "out");
  for (const char* name : {"rec.txt", "shot.png", "dump.json"}) {
    std::ofstream(dir / "out/" + name) << "old";
    fs::create_symlink(dir / "out/" + name, dir / name);
  }
  AppOptions o;
  o.frames = 2;
  o.fixed_dt = 0.02f;
  o.record = dir / "rec.txt";
  o.screenshot = dir / "shot.png";
  o.dump_scene = dir / "dump.json";
  const auto [status, err] = Run(o);
  ASSERT_EQ(status, 0) << err;
  for (const char* name : {"rec.txt", "shot.png", "dump.json"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / name)));
    EXPECT_GT(fs::file_size(dir / "out/" + name), 3u) << "the target kept its old bytes";
  }
  EXPECT_EQ(ReadPng(dir / "out/shot.png").Width(), 4);
}

}  // namespace
}  // namespace gz
