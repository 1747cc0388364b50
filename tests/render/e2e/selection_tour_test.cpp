// End to end, in the game binary, from a plain start as a child meets the game
// (selection_tour.txt): the splash and the loading scene pass, the selection shows every head,
// and each character in turn is picked, has its nose dragged in the grimace workshop and is left
// through the change-character button. Each stop is a run of the script cut at that frame.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace gz {
namespace {

std::string Script() {
  return (std::filesystem::path(__FILE__).parent_path() / "selection_tour.txt").string();
}

class SelectionTour : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_selection_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Plays the script from a plain start (no --scene) for `frames` frames of 1/30 s.
  void Run(int frames) {
    const std::string name = "f" + std::to_string(frames);
    const std::string command = std::string(GRIMZEL_BINARY) +
                                " --offscreen --size 720x1280 --fixed-dt 0.033 --frames " + std::to_string(frames) +
                                " --replay " + Script() + " --dump-scene " + (dir_ / (name + ".json")).string() +
                                " > " + (dir_ / (name + ".log")).string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir_ / (name + ".log"));
    std::ifstream in(dir_ / (name + ".json"));
    json_.assign(std::istreambuf_iterator<char>(in), {});
  }

  std::string Match(const std::string& pattern) {
    std::smatch m;
    return std::regex_search(json_, m, std::regex(pattern)) && m.size() > 1 ? m[1].str() : std::string();
  }
  std::string ActiveScene() { return Match("\"activeScene\":\\s*\"([^\"]*)\""); }
  // How far the nose handle has been pulled from its rest.
  float NosePull() {
    const std::string x = Match("NoseController\",[^}]*?\"localPosition\":\\s*\\[([-0-9.e]+)");
    const std::string y = Match("NoseController\",[^}]*?\"localPosition\":\\s*\\[[-0-9.e]+,\\s*([-0-9.e]+)");
    return x.empty() || y.empty() ? NAN : std::hypot(std::stof(x), std::stof(y));
  }

  std::filesystem::path dir_;
  std::string json_;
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
