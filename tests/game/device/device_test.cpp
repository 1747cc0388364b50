// Device capability: the memory rule for the frame rate and the head mesh, the fallback to the
// light head on a slow frame rate, the frame-rate meter and its window, and the storage probe.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/media/mesh.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "game/app/debug_script.h"
#include "game/device/check_system.h"
#include "game/device/mobile_permonance.h"
#include "game/device/show_fps.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

namespace fs = std::filesystem;

// A head renderer with two meshes of its own, a meter and the check, in the order the workshop
// builds them (the meter first, so its window closes before the check reads it).
struct Device {
  // The harness advances by dt each frame, so 1/dt is the frame rate the meter will measure. With
  // live_meter false the meter is disabled and its text keeps whatever a test writes there. The
  // memory size is set before the scene is built because the check reads it as the scene starts.
  explicit Device(int memory_mb, float dt = 1.0f / 60.0f, bool live_meter = true)
      : h(dt), scope(fakes.Registry()) {
    fakes.system_info.memory_mb = memory_mb;
    // This reference is static, so it is cleared to let the DebugScript of this scene take it
    // rather than keep one from an earlier world.
    DebugScript::T_DebugText.Reset();
    h.Build([&](gz::Scene& s) {
      fps = &s.CreateObject("FrameRate").AddComponent<ShowFPS>();
      fps->SetEnabled(live_meter);
      head = &s.CreateObject("Head").AddComponent<gz::SkinnedMeshRenderer>(high);
      auto& text = s.CreateObject("DebugText").AddComponent<gz::Text>();
      text.gameObject().AddComponent<DebugScript>();
      gz::GameObject& o = s.CreateObject("SystemCheck");
      memory = &o.AddComponent<gz::Text>();
      check = &o.AddComponent<CheckSystem>();
      check->Sc_ShowFps = fps;
      check->test = memory;
      check->Bramko_mesh = head;
      check->High_poly = high;
      check->Low_poly = low;
    });
  }

  TempDataFolder data;
  std::shared_ptr<gz::Mesh> high = std::make_shared<gz::Mesh>("High");
  std::shared_ptr<gz::Mesh> low = std::make_shared<gz::Mesh>("Low");
  gz::test::Harness h;
  gz::FakeServices fakes;
  gz::ScopedServices scope;
  ShowFPS* fps = nullptr;
  gz::SkinnedMeshRenderer* head = nullptr;
  gz::Text* memory = nullptr;
  CheckSystem* check = nullptr;
};

struct MemoryCase {
  int memory_mb;
  bool light;
  int frame_rate;
};

// The cases sit on both sides of each limit: 1600 MB still gets the light head and 1601 does not,
// 3600 MB still gets 30 frames and 3601 gets 60. A reading of 0 counts as little memory. The meter
// is off, so the frame-rate fallback cannot change the head as well.
TEST(MemoryRule, PicksTheHeadAndTheFrameRate) {
  const MemoryCase cases[] = {{0, true, 30},      {1024, true, 30},   {1600, true, 30}, {1601, false, 30},
                              {3600, false, 30}, {3601, false, 60}, {12000, false, 60}};
  for (const MemoryCase& c : cases) {
    SCOPED_TRACE(c.memory_mb);
    Device d(c.memory_mb, 1.0f / 60.0f, false);
    EXPECT_EQ(d.head->sharedMesh(), c.light ? d.low : d.high);
    EXPECT_EQ(d.h.world().time().targetFrameRate, c.frame_rate);
    EXPECT_EQ(d.h.world().time().vSyncCount, 0);
    EXPECT_EQ(d.memory->text, std::to_string(c.memory_mb));
    EXPECT_EQ(d.h.log().Contains("Low poly model apply because of memory"), c.light);
  }
}

// With 512 MB the check in the constructor has already chosen the light mesh. Running it again
// with the slot empty must not hand that null to the renderer, which would leave no head to draw.
TEST(MemoryRule, AMissingLightMeshKeepsTheHeadItHas) {
  Device d(512, 1.0f / 60.0f, false);
  d.check->Low_poly = nullptr;
  d.check->CheckCapability();
  EXPECT_NE(d.head->sharedMesh(), nullptr);
}

// 8192 MB keeps the memory rule out of the way, so a switch can come from the measured rate alone.
// The 0.7 seconds leave room for the meter's first window to close and for the check to read it
// afterwards.
TEST(FrameRateFallback, MeasuredTwentySwitchesToTheLightHeadAndTwentyOneDoesNot) {
  for (const auto& [rate, light] : {std::pair{20, true}, std::pair{21, false}, std::pair{60, false}}) {
    SCOPED_TRACE(rate);
    Device d(8192, 1.0f / static_cast<float>(rate));
    d.h.StepSeconds(0.7f);
    EXPECT_EQ(d.head->sharedMesh(), light ? d.low : d.high);
    EXPECT_EQ(d.h.log().Contains("Low poly model apply because of FPS"), light);
  }
}

// The whole text has to be a number: a parser that stopped at the first odd character would read
// "5 FPS" as 5 and switch the head. "20.0" and "20.1" show that the fraction counts, so the rate
// must not be cut to a whole number before the comparison.
TEST(FrameRateFallback, ATextThatIsNoRateLeavesTheHeadAlone) {
  const std::pair<const char*, bool> cases[] = {{"20.0", true}, {"20.1", false}, {"NaN", false},
                                                {"", false},     {"fast", false}, {"5 FPS", false}};
  for (const auto& [text, light] : cases) {
    SCOPED_TRACE(text);
    Device d(8192, 1.0f / 60.0f, false);
    d.fps->sFPS = text;
    d.h.StepSeconds(0.7f);
    EXPECT_EQ(d.head->sharedMesh(), light ? d.low : d.high);
  }
}

// Every message is preceded by a line break, which is why the expected text starts with one. The
// order of the four messages is part of what is checked.
TEST(FrameRateFallback, StartUpProgressGoesToTheDebugText) {
  Device d(8192);
  d.h.StepSeconds(2.2f);
  EXPECT_EQ(DebugScript::T_DebugText->text,
            "\nScene Started\nMesh Attribution\nLoading Image start disapearing\nLoading Image disapeared");
}

// ---- The meter ----------------------------------------------------------------------------------

TEST(Meter, ColoursByRate) {
  // From 30 up is green, above 10 and below 30 is red, and the rest is yellow. NaN fails every
  // greater-than comparison, so it ends with the lowest rates.
  const gz::Color green(0, 1, 0, 1), red(1, 0, 0, 1), yellow(1, 0.9215686f, 0.0156863f, 1);
  const std::pair<float, gz::Color> cases[] = {{60, green}, {30, green}, {29.9f, red}, {10.5f, red},
                                               {10, yellow}, {0, yellow}, {std::numeric_limits<float>::quiet_NaN(), yellow}};
  for (const auto& [rate, colour] : cases) EXPECT_EQ(ShowFPS::RateColor(rate), colour) << rate;
}

// The number of decimals is held between 0 and 10: -3 acts as 0 and 15 as 10. The value 0.5 is
// exact in binary, so its ten decimals carry no rounding noise.
TEST(Meter, FormatsWithTheDecimalsClampedToTen) {
  EXPECT_EQ(ShowFPS::FormatRate(59.96f, 1), "60.0");
  EXPECT_EQ(ShowFPS::FormatRate(59.96f, 0), "60");
  EXPECT_EQ(ShowFPS::FormatRate(59.96f, -3), "60");
  EXPECT_EQ(ShowFPS::FormatRate(0.5f, 15), "0.5000000000");
  EXPECT_EQ(ShowFPS::FormatRate(std::numeric_limits<float>::quiet_NaN(), 1), "NaN");
}

// At half speed a frame's scaled time is 1/120 second, which alone would read as 120. Multiplying
// by the time scale of 0.5 brings the result back to the real 60.
TEST(Meter, StartsAsNaNThenMeasuresEachWindowScaledByTheTimeScale) {
  Device d(8192);
  d.h.Step();
  EXPECT_EQ(d.fps->sFPS, "NaN");
  d.h.StepSeconds(0.55f);
  EXPECT_EQ(d.fps->sFPS, "60.0");
  EXPECT_EQ(d.fps->color, gz::Color(0, 1, 0, 1));
  d.h.world().mutable_time().timeScale = 0.5f;
  d.h.StepSeconds(1.2f);  // scaled: the windows now last twice as long in real time
  EXPECT_EQ(d.fps->sFPS, "60.0");
  d.h.world().mutable_time().timeScale = 1.0f;
}

// The window's rectangle counts y downwards from the top while touches count it upwards from the
// bottom. The finger moves by (100, -200), so x goes from 10 to 110 and y from 10 to 210.
TEST(Meter, TheWindowFollowsADragOnlyWhenDraggingIsAllowed) {
  for (bool allow : {true, false}) {
    SCOPED_TRACE(allow);
    Device d(8192);
    d.fps->allowDrag = allow;
    d.h.Step();
    // The window's centre in screen pixels (origin bottom-left) on the 1280-pixel-high screen.
    d.h.Drag(0, {47, 1245}, {147, 1045}, 10);
    d.h.Step(2);
    const gz::Rect r = d.fps->startRect;
    EXPECT_NEAR(r.x, allow ? 110.0f : 10.0f, 1.0f);
    EXPECT_NEAR(r.y, allow ? 210.0f : 10.0f, 1.0f);
    EXPECT_EQ(r.width, 75.0f);
  }
}

// The system check has already chosen 60 for this memory size, so the 30 afterwards can be put
// down to the component added here.
TEST(FixedRate, MobilePermonanceHoldsThirtyWithoutVerticalSync) {
  Device d(8192, 1.0f / 60.0f, false);
  EXPECT_EQ(d.h.world().time().targetFrameRate, 60);
  d.h.world().activeScene()->CreateObject("Mobile").AddComponent<MobilePermonance>();
  d.h.Step();
  EXPECT_EQ(d.h.world().time().targetFrameRate, 30);
  EXPECT_EQ(d.h.world().time().vSyncCount, 0);
}

// ---- The storage probe --------------------------------------------------------------------------

class StorageProbe : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so the old value is kept and put back by the
  // destructor. The optional tells a variable that was not set from one set to an empty string.
  StorageProbe() {
    if (const char* old = std::getenv("GRIMZEL_EXTERNAL_DIR")) previous_ = old;
    ::setenv("GRIMZEL_EXTERNAL_DIR", external_.path().c_str(), 1);
  }
  ~StorageProbe() override {
    if (previous_)
      ::setenv("GRIMZEL_EXTERNAL_DIR", previous_->c_str(), 1);
    else
      ::unsetenv("GRIMZEL_EXTERNAL_DIR");
  }
  fs::path Gallery() const { return fs::path(external_.path()) / "PXQ"; }

  TempDataFolder data_;
  TempDataFolder external_{"grimzel-external"};
  std::optional<std::string> previous_;
  gz::LogCapture log_;
};

// The probe uses a test file in the data folder as well as in the gallery, and both must be gone
// after a success.
TEST_F(StorageProbe, AWritableGalleryTakesTheFileAndNothingIsLeftBehind) {
  fs::create_directories(Gallery());
  EXPECT_TRUE(CheckSystem::ProbeStorage());
  EXPECT_FALSE(fs::exists(Gallery() / "test.txt"));
  EXPECT_FALSE(fs::exists(fs::path(data_.path()) / "test.txt"));
  EXPECT_FALSE(log_.Contains("Quit"));
}

TEST_F(StorageProbe, AReadOnlyOrMissingGalleryIsLoggedAsQuitWithoutAnError) {
  for (const char* kind : {"read-only", "missing", "a file"}) {
    SCOPED_TRACE(kind);
    log_.Clear();
    // Removing a symbolic link deletes the link and not what it points to, so clearing up after
    // the read-only case leaves /proc/self alone.
    fs::remove_all(Gallery());
    // /proc/self takes no new files, even from root.
    if (std::string(kind) == "read-only") fs::create_directory_symlink("/proc/self", Gallery());
    // The temporary stream closes at the end of this statement, so a plain file stands where the
    // folder should be before the probe runs.
    if (std::string(kind) == "a file") std::ofstream(Gallery()) << "x";
    EXPECT_FALSE(CheckSystem::ProbeStorage());
    EXPECT_TRUE(log_.Contains("Quit"));
    EXPECT_TRUE(log_.Contains("pictures may not reach the gallery"));
    EXPECT_FALSE(log_.HasLevel(gz::LogLevel::Error));
  }
}

}  // namespace
}  // namespace grimzel::test
