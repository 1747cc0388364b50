// End to end, in the game binary: a child swipes from makeup to grimace to hair to pose, comes
// back with the arrow, pulls the grimace cord for a random face and presses reset
// (workshop_tour.txt). Each stop is a run of the script cut at that frame, read from its dump.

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
  return (std::filesystem::path(__FILE__).parent_path() / "workshop_tour.txt").string();
}

class WorkshopTour : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("grimzel_tour_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    setenv("GRIMZEL_DATA_DIR", (dir_ / "data").c_str(), 1);
    setenv("GRIMZEL_EXTERNAL_DIR", (dir_ / "external").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Plays the script for `frames` frames of 1/30 s; the dump is then read with Active() etc.
  void Run(int frames) {
    const std::string name = "f" + std::to_string(frames);
    const std::string command = std::string(GRIMZEL_BINARY) +
                                " --offscreen --scene bramko --size 720x1280 --fixed-dt 0.033 --frames " +
                                std::to_string(frames) + " --replay " + Script() + " --dump-scene " +
                                (dir_ / (name + ".json")).string() + " > " + (dir_ / (name + ".log")).string() +
                                " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << (dir_ / (name + ".log"));
    std::ifstream in(dir_ / (name + ".json"));
    json_.assign(std::istreambuf_iterator<char>(in), {});
  }

  bool Active(const std::string& path) {
    const std::regex re("\"path\":\\s*\"" + path + "\",\\s*\"activeSelf\":\\s*(true|false)");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, re)) << "no " << path << " in the dump";
    return m.size() > 1 && m[1] == "true";
  }

  // Component `axis` (0 x, 1 y) of a vector field of the object at `path`.
  float Field(const std::string& path, const std::string& field, int axis) {
    const std::regex re("\"path\":\\s*\"" + path + "\"[^}]*?\"" + field +
                        "\":\\s*\\[([-0-9.e]+),\\s*([-0-9.e]+),\\s*([-0-9.e]+)\\]");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(json_, m, re)) << "no " << field << " of " << path;
    return m.size() > 3 ? std::stof(m[static_cast<size_t>(axis) + 1]) : NAN;
  }

  float BackdropX() { return Field("Background3D", "position", 0); }
  float NoseMove() {
    const std::string nose = "[^\"]*/NoseController";
    return std::hypot(Field(nose, "localPosition", 0), Field(nose, "localPosition", 1));
  }

  std::filesystem::path dir_;
  std::string json_;
};

TEST_F(WorkshopTour, SwipesThroughTheFourWorkshopsAndBackWithTheArrow) {
  struct Stop {
    int frame;
    const char* shown;   // a tool of the open workshop
    const char* hidden;  // a tool of the one before
    float backdrop_x;    // the panel of the open workshop faces the camera
  };
  const Stop stops[] = {{36, "Canvas/GrimaceRandom", "Canvas/MakeupBrush", 4.8f},
                        {66, "Canvas/HairShower", "Canvas/GrimaceHelp", -4.8f},
                        {96, "Canvas/NewPosePanel/PoseTable", "Canvas/HairPaint", -14.4f},
                        {156, "Canvas/GrimaceFaces", "Canvas/NewPosePanel/PoseBackground", 4.8f}};
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.frame);
    Run(s.frame);
    EXPECT_TRUE(Active(s.shown));
    EXPECT_FALSE(Active(s.hidden));
    EXPECT_NEAR(BackdropX(), s.backdrop_x, 1e-3f);
  }
  Run(96);
  EXPECT_FALSE(Active("Canvas/NextWorkshop"));  // no workshop after pose
}

TEST_F(WorkshopTour, TheCordThrowsARandomFaceAndResetPutsItBack) {
  Run(156);
  EXPECT_LT(NoseMove(), 1e-4f);
  Run(190);
  EXPECT_GT(NoseMove(), 1e-3f);
  Run(230);
  EXPECT_LT(NoseMove(), 1e-4f);
}

}  // namespace
}  // namespace gz
