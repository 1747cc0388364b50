// End to end, in the game binary: a child swipes from makeup to grimace to hair to pose, comes
// back with the arrow, pulls the grimace cord for a random face and presses reset
// (workshop_tour.txt). Each stop is a run of the script cut at that frame, read from its dump.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>

#include "tests/render/e2e/script_run.h"

namespace gz {
namespace {

class WorkshopTour : public test::ScriptRun {
 protected:
  void Run(int frames) { Play("workshop_tour.txt", frames); }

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
