// End to end, in the game binary: a child plays the face challenge once, swipes until the rate
// prompt opens, declines it, swipes on until it comes back, taps four stars, and a grown-up holds
// the gate's lock; then the frame-rate window is dragged (challenge_play.txt). The store page is
// opened through a stand-in for the desktop opener that only notes what it was given.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

namespace gz {
namespace {

namespace fs = std::filesystem;

std::string Script() { return (fs::path(__FILE__).parent_path() / "challenge_play.txt").string(); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChallengePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("grimzel_challenge_" + std::to_string(getpid()));
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "external" / "PXQ");
    std::ofstream(dir_ / "bin" / "xdg-open") << "#!/bin/sh\necho \"$@\" >> " << (dir_ / "opened.txt").string()
                                             << "\n";
    fs::permissions(dir_ / "bin" / "xdg-open", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Plays the script for `frames` frames of 1/30 s from a fresh data folder; the dump is kept.
  void Run(int frames, const std::string& memory_mb = "") {
    fs::remove_all(dir_ / "data");
    const std::string name = "f" + std::to_string(frames);
    const std::string env = "GRIMZEL_DATA_DIR=" + (dir_ / "data").string() +
                            " GRIMZEL_EXTERNAL_DIR=" + (dir_ / "external").string() +
                            " GRIMZEL_DEBUG_OVERLAYS=1 PATH=" +
                            (dir_ / "bin").string() + ":$PATH" +
                            (memory_mb.empty() ? "" : " GRIMZEL_SYSTEM_MEMORY_MB=" + memory_mb);
    const std::string command = env + " " + GRIMZEL_BINARY +
                                " --offscreen --scene bramko --size 720x1280 --fixed-dt 0.033 --frames " +
                                std::to_string(frames) + " --replay " + Script() + " --screenshot " +
                                (dir_ / (name + ".png")).string() + " --dump-scene " +
                                (dir_ / (name + ".json")).string() + " > " + (dir_ / (name + ".log")).string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(dir_ / (name + ".log"));
    json_ = ReadFile(dir_ / (name + ".json"));
  }

  bool Active(const std::string& path) {
    const std::regex re("\"path\":\\s*\"" + path + "\",\\s*\"activeSelf\":\\s*(true|false)");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, re)) << "no " << path << " in the dump";
    return m.size() > 1 && m[1] == "true";
  }
  std::string Text(const std::string& path) {
    // The first text after the object's path and before the next object's.
    const std::regex re("\"path\":\\s*\"" + path + "\"(?:(?!\"path\")[\\s\\S])*?\"text\":\\s*\"([^\"]*)\"");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, re)) << "no text at " << path;
    return m.size() > 1 ? m[1].str() : "";
  }
  std::string Field(const std::string& pattern) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, std::regex(pattern))) << pattern;
    return m.size() > 1 ? m[1].str() : "";
  }

  fs::path dir_;
  std::string json_;
};

TEST_F(ChallengePlay, EachStopShowsWhatTheChildSees) {
  Run(140);  // the target picture on its card, the face back to neutral and in the child's hands
  EXPECT_TRUE(Active("Canvas/ChallengePanel"));
  EXPECT_FALSE(Active("Canvas/ChallengePanel/ChallengeResult"));
  EXPECT_EQ(Field("\"canModify\":\\s*(true|false)"), "true");
  Run(165);  // the result
  EXPECT_TRUE(Active("Canvas/ChallengePanel/ChallengeResult"));
  EXPECT_TRUE(std::regex_match(Text("Canvas/ChallengePanel/ChallengeResult/Percent"), std::regex("[0-9]{1,3} %")));
  EXPECT_TRUE(std::regex_match(Text("Canvas/ChallengePanel/ChallengeResult/ScoreGems"), std::regex("\\+ [0-9]+")));
  Run(430);  // the tenth workshop change opened the prompt
  EXPECT_TRUE(Active("Canvas/RatePanel"));
  EXPECT_EQ(Text("Canvas/RatePanel/Question"), "You like the game ?");
  Run(955);  // four stars: the prompt gone, the gate up, nothing opened yet
  EXPECT_FALSE(Active("Canvas/RatePanel"));
  EXPECT_TRUE(Active("Canvas/ParentalGate"));
  EXPECT_FALSE(fs::exists(dir_ / "opened.txt"));
  EXPECT_NE(ReadFile(dir_ / "data" / "analytics.jsonl").find("\"event\":\"RateUs\",\"entries\":{\"Stars\":4}"),
            std::string::npos);
}

TEST_F(ChallengePlay, TheWholePlayRatesOnceOpensTheStoreOnceAndMovesTheMeter) {
  Run(1180);
  EXPECT_FALSE(Active("Canvas/ParentalGate"));
  EXPECT_EQ(Field("\"appAlreadyRated\":\\s*(true|false)"), "true");
  EXPECT_EQ(Field("\"nbSwipesNeededToVote\":\\s*([0-9]+)"), "20");  // 10, +5 declined, +5 rated
  const std::string analytics = ReadFile(dir_ / "data" / "analytics.jsonl");
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), '\n'), 1) << analytics;
  const std::string opened = ReadFile(dir_ / "opened.txt");
  EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
  EXPECT_EQ(opened.rfind("https://", 0), 0u) << opened;
  // Dragged 200 pixels down from the top row (GUI points grow downwards), then 240 to the left,
  // which would be a swipe on to the hair workshop had the window not owned the finger.
  EXPECT_EQ(Field("\"startRect\":\\s*\\[([-0-9.e]+,[-0-9.e]+)"), "10,240");
  EXPECT_EQ(Field("\"ActualWorkshop\":\\s*([0-9]+)"), "1");
}

TEST_F(ChallengePlay, TheHeadMeshFollowsTheMemorySize) {
  Run(30, "1024");
  EXPECT_EQ(Field("\"HeadMesh\":\\s*\"([^\"]*)\""), "Low_poly");
  Run(30, "8192");
  EXPECT_EQ(Field("\"HeadMesh\":\\s*\"([^\"]*)\""), "High_poly");
}

}  // namespace
}  // namespace gz
