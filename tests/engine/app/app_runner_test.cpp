// The game binary's options and the app runner: frames, replay, record and the scene dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app_options.h"
#include "engine/app/app_runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace gz {
namespace {

// Checks the parser on one full command line and a list of bad ones, then runs RunApp from start
// to end without a window. The fixture gives each test a folder, points the data folder at it and
// prepares the callback that registers the scene. RunApp calls that callback, steps the world and
// presents each frame until the frame limit. Results are read from its status, the files it wrote,
// the platform's count or a global set by a component, so setup and input files must be ready
// before the call.
TEST(AppOptions, ParsesEveryOptionAndRejectsBadValues) {
  ParsedOptions ok = ParseAppOptions({"--offscreen", "--size", "1080x1920", "--scene", "Debug",
                                      "--fixed-dt", "0.016667", "--frames", "12", "--replay", "in.txt",
                                      "--record", "out.txt", "--screenshot", "s.png",
                                      "--dump-scene", "d.json"});
  ASSERT_TRUE(ok.error.empty()) << ok.error;
  EXPECT_TRUE(ok.options.offscreen);
  EXPECT_EQ(ok.options.width, 1080);
  EXPECT_EQ(ok.options.height, 1920);
  EXPECT_EQ(ok.options.scene, "Debug");
  EXPECT_NEAR(ok.options.fixed_dt, 0.016667f, 1e-7f);
  EXPECT_EQ(ok.options.frames, 12);
  EXPECT_EQ(ok.options.dump_scene, "d.json");
  // In turn: no "x" in the size, a zero width, no frames at all, a fraction that must not be cut
  // down to 3, a negative step, a missing value and an unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--size", "720"}, {"--size", "0x10"}, {"--frames", "0"}, {"--frames", "3.5"},
      {"--fixed-dt", "-1"}, {"--replay"}, {"--fly"}};
  for (const auto& args : bad) EXPECT_FALSE(ParseAppOptions(args).error.empty()) << args[0];
}

class NullPlatform : public Platform {
 public:
  bool Open(World&, int, int) override { return true; }
  void Poll(int64_t, std::vector<InputEvent>&) override {}
  void Present(World&) override { ++presented; }
  // The platform does not end a run by itself, so the tests set `frames`.
  bool QuitRequested() const override { return false; }
  // No picture to give, which is what makes a requested screenshot fail.
  std::optional<Image> ReadFrame() override { return std::nullopt; }
  float FrameSeconds() override { return frame_seconds; }
  const char* Name() const override { return "null"; }
  // Adds up over all runs on this object. The fixture makes a new platform for each test, so the
  // count starts at 0 there.
  int presented = 0;
  float frame_seconds = 1.0f / 60.0f;
};

// The longest frame the scene saw.
float g_longest_frame = 0.0f;
// Reports through a global because the component is created inside the scene callback, where the
// test has no hold on it.
struct FrameTimer : Component {
  GZ_COMPONENT(FrameTimer)
  void Update() override { g_longest_frame = std::max(g_longest_frame, time().deltaTime); }
};

// Follows touch 0 with its object, so the dump shows where the finger went.
struct FingerFollower : Component {
  GZ_COMPONENT(FingerFollower)
  void Update() override {
    // Without a touch the object stays where it was last put.
    if (input().touchCount() > 0) {
      Vec2 p = input().GetTouch(0).position;
      // Copied without scaling, so the numbers in a replay script can be searched for as they are
      // in the dump.
      transform().SetPosition({p.x, p.y, 0});
    }
  }
};

// A file that cannot be opened gives an empty string, so the searches that follow fail instead of
// throwing.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AppRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests running at the same time in separate processes
    // do not share or delete each other's files.
    dir = std::filesystem::temp_directory_path() /
          ("grimzel_app_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    // The runner saves the shared preference store; keep it out of the user's data folder.
    setenv("GRIMZEL_DATA_DIR", dir.c_str(), 1);
    // Only stored here and called by RunApp, so a test can still replace it before the run.
    setup.before_first_scene = [](World& w) {
      w.sceneRegistry().Register("Play", [](Scene& s) { s.CreateObject("Finger").AddComponent<FingerFollower>(); });
    };
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  AppSetup setup;
  NullPlatform platform;
};

TEST_F(AppRunnerTest, ReplayMovesATouchAndTheDumpAndRecordingShowIt) {
  // The temporary stream closes at the end of this statement, so the script is fully on disk
  // before RunApp reads it.
  std::ofstream(dir / "in.txt") << "1 touch 0 began 100 200\n2 touch 0 moved 150 260\n";
  AppOptions o;
  o.frames = 4;
  o.fixed_dt = 0.02f;
  o.replay = (dir / "in.txt").string();
  o.record = (dir / "rec.txt").string();
  o.dump_scene = (dir / "dump.json").string();
  LogCapture log;
  EXPECT_EQ(RunApp(o, platform, setup), 0);
  EXPECT_EQ(platform.presented, 4);
  const std::string dump = ReadAll(dir / "dump.json");
  EXPECT_NE(dump.find("\"path\":\"Finger\""), std::string::npos);
  // The touch begins at 100,200 on frame 1 and moves on frame 2. The run goes on to frame 4, so
  // the dump shows the last position, not the first.
  EXPECT_NE(dump.find("\"position\":[150,260,0]"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"frame\":4"), std::string::npos);
  EXPECT_NE(dump.find("\"preferences\":{"), std::string::npos);
  const std::string rec = ReadAll(dir / "rec.txt");
  // The recording uses the script's own line format and keeps the frame number.
  EXPECT_NE(rec.find("2 touch 0 moved 150 260"), std::string::npos) << rec;
}

TEST_F(AppRunnerTest, FailuresEndWithANonZeroStatus) {
  // The first line is valid, so it is the second alone that must fail the run.
  std::ofstream(dir / "bad.txt") << "1 touch 0 began 1 1\nnonsense\n";
  AppOptions o;
  o.frames = 2;
  o.replay = (dir / "bad.txt").string();
  EXPECT_NE(RunApp(o, platform, setup), 0);

  AppOptions unknown_scene;
  unknown_scene.frames = 1;
  unknown_scene.scene = "Nowhere";
  EXPECT_NE(RunApp(unknown_scene, platform, setup), 0);

  AppOptions no_picture;
  no_picture.frames = 1;
  no_picture.screenshot = (dir / "s.png").string();
  EXPECT_NE(RunApp(no_picture, platform, setup), 0);  // this platform draws nothing
  // A failed screenshot must not leave an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
}

TEST_F(AppRunnerTest, AStalledWallClockFrameCountsAsATenthOfASecond) {
  // Replaces the fixture's registration, so that Play holds a timer instead of the finger.
  setup.before_first_scene = [](World& w) {
    w.sceneRegistry().Register(
        "Play", [](Scene& s) { s.CreateObject("Timer").AddComponent<FrameTimer>(); });
  };
  // `fixed_dt` stays unset below, so the step comes from this value, 3 seconds a frame.
  platform.frame_seconds = 3.0f;
  // The global keeps its maximum between runs, so an earlier one could hide a wrong result.
  g_longest_frame = 0.0f;
  AppOptions o;
  o.frames = 2;
  EXPECT_EQ(RunApp(o, platform, setup), 0);
  // A maximum of 0.1 shows both that the 3 seconds were cut and that no frame went over the cap.
  EXPECT_NEAR(g_longest_frame, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace gz
