#pragma once
// The game binary played from an input script beside the tests, as a child plays it: each stop of
// a test is a run of the script cut at that frame, read from its scene dump (and its last frame
// when asked). Every test gets fresh data and gallery folders of its own (`GameProcess`).
//
//   class HairWash : public ScriptRun { ... };
//   TEST_F(HairWash, ...) { Play("hair_wash.txt", 120); EXPECT_TRUE(Active("Canvas/HairShower")); }

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "engine/image/image.h"
#include "engine/image/png.h"
#include "tests/render/run/game_process.h"

namespace gz::test {

struct ScriptPlay {
  const char* scene = "bramko";  // nullptr: a plain start, as the game starts on a tablet
  bool screenshot = false;       // also read the last frame into shot_
};

class ScriptRun : public GameProcess {
 protected:
  void SetUp() override {
    GameProcess::SetUp();
    std::filesystem::create_directories(dir_ / "external");  // the gallery's root, as on a tablet
  }

  // Plays `script` (a file beside the tests) for `frames` frames of 1/30 s at 720 x 1280; the
  // dump lands in json_, the last frame (when asked) in shot_ and at ShotPath(frames).
  void Play(const std::string& script, int frames, const ScriptPlay& play = {}) {
    const std::string name = "f" + std::to_string(frames);
    const std::string path = (std::filesystem::path(__FILE__).parent_path() / script).string();
    std::string command = std::string(GRIMZEL_BINARY) + " --offscreen";
    if (play.scene) command += std::string(" --scene ") + play.scene;
    command += " --size 720x1280 --fixed-dt 0.033 --frames " + std::to_string(frames) + " --replay " + path +
               " --dump-scene " + (dir_ / (name + ".json")).string();
    if (play.screenshot) command += " --screenshot " + ShotPath(frames).string();
    command += " > " + (dir_ / (name + ".log")).string() + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir_ / (name + ".log"));
    std::ifstream in(dir_ / (name + ".json"));
    json_.assign(std::istreambuf_iterator<char>(in), {});
    if (play.screenshot) {
      shot_ = ReadPng(ShotPath(frames).string());
      ASSERT_EQ(shot_.Width(), 720);
    }
  }

  std::filesystem::path ShotPath(int frames) const { return dir_ / ("f" + std::to_string(frames) + ".png"); }

  // Whether the object at `path` (a pattern) is switched on in the dump.
  bool Active(const std::string& path) const {
    const std::regex re("\"path\":\\s*\"" + path + "\",\\s*\"activeSelf\":\\s*(true|false)");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, re)) << "no " << path << " in the dump";
    return m.size() > 1 && m[1] == "true";
  }
  // The first group of `pattern` in the dump, or "" when it does not match.
  std::string Match(const std::string& pattern) const {
    std::smatch m;
    return std::regex_search(json_, m, std::regex(pattern)) && m.size() > 1 ? m[1].str() : std::string();
  }
  // How many times `pattern` matches in the dump.
  int Count(const std::string& pattern) const {
    const std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(json_.begin(), json_.end(), re), std::sregex_iterator()));
  }
  bool Has(const std::string& text) const { return json_.find(text) != std::string::npos; }

  std::string json_;
  Image shot_;
};

}  // namespace gz::test
