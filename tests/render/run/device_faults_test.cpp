// Devices that let the game down in ways a test can stage without privileges: no sound card, a
// screen of one pixel, a data folder that cannot be made. Each run plays on, says so in the log,
// and ends with its outputs written.

#include <string>
#include <vector>

#include "tests/render/run/game_process.h"

namespace gz::test {
namespace {

struct DeviceFault {
  const char* name;
  std::vector<std::string> environment;  // NAME=VALUE pairs for the child; DIR/ is the test's folder
  std::vector<std::string> args;
  int width, height;
  const char* log_line;  // what the log must say (empty: nothing in particular)
};

class DeviceFaults : public GameProcess, public ::testing::WithParamInterface<DeviceFault> {};

TEST_P(DeviceFaults, ThePlayGoesOnAndTheOutputsAreWritten) {
  const DeviceFault& fault = GetParam();
  std::ofstream(dir_ / "a-file") << "not a folder\n";  // DIR/a-file: a data folder that is a file
  for (const std::string& pair : fault.environment) {
    const size_t eq = pair.find('=');
    std::string value = pair.substr(eq + 1);
    if (value.rfind("DIR/", 0) == 0) value = (dir_ / value.substr(4)).string();
    setenv(pair.substr(0, eq).c_str(), value.c_str(), 1);
  }
  std::vector<std::string> args = fault.args;
  args.insert(args.end(), {"--fixed-dt", "0.02", "--frames", "20"});
  for (const std::string& a : OutputArgs()) args.push_back(a);
  const int status = Wait(Start(fault.name, args));
  for (const std::string& pair : fault.environment) unsetenv(pair.substr(0, pair.find('=')).c_str());
  setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);

  ASSERT_TRUE(EndedCleanly(status, fault.name));
  ExpectOutputs(fault.width, fault.height);
  EXPECT_NE(ReadLog(fault.name).find(fault.log_line), std::string::npos)
      << "the log does not say \"" << fault.log_line << "\":\n" << ReadLog(fault.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceFaults,
    ::testing::Values(
        DeviceFault{"NoSoundCard",
                    {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=no-such-card"},
                    {"--size", "180x320"}, 180, 320, "goes on without sound"},
        DeviceFault{"OnePixelOffscreen", {}, {"--offscreen", "--size", "1x1"}, 1, 1, "Opened scene"},
        DeviceFault{"OnePixelWindow", {"SDL_VIDEODRIVER=offscreen"}, {"--size", "1x1"}, 1, 1, "Opened scene"},
        DeviceFault{"DataFolderIsAFile",
                    {"GRIMZEL_DATA_DIR=DIR/a-file"}, {"--offscreen", "--size", "90x160"}, 90, 160,
                    "is a file"},
        DeviceFault{"DataFolderCannotBeMade",
                    {"GRIMZEL_DATA_DIR=/proc/self/grimzel"}, {"--offscreen", "--size", "90x160"}, 90, 160,
                    "Cannot create the data folder"}),
    [](const ::testing::TestParamInfo<DeviceFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gz::test
