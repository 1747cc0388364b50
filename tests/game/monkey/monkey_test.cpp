// The seeded monkey on every registered scene, as the game opens it: thousands of random
// gestures aimed mostly at what can be touched. A run fails on any logged error (a missing
// reference included), on a frame that hangs, and on objects, tweens, routines or voices that
// keep growing past the scene's declared limits. The sanitizer preset runs it too.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <string>
#include <vector>

#include "content/characters/character_list.h"
#include "content/scenes/scene_list.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/inspect/monkey_input.h"
#include "engine/services/fake_services.h"
#include "engine/services/services.h"
#include "tests/support/app_start.h"
#include "tests/support/harness.h"
#include "tests/support/temp_data_folder.h"

namespace grimzel::test {
namespace {

// A soak (scripts/soak) runs longer and with other seeds through these two variables. The six
// workshops share one builder, so bramko's gets the long run and the other characters' a
// shorter one, as do the flow scenes (whose monkey soon taps its way into a workshop anyway).
int Frames(const std::string& scene) {
  if (const char* v = std::getenv("GRIMZEL_MONKEY_FRAMES")) return std::max(1, std::atoi(v));
  for (const char* shorter : {"splash", "loading", "CharacterSelection"})
    if (scene == shorter) return 3000;
  for (const CharacterDef* c : AllCharacters())
    if (scene == c->name && c->id != "bramko") return 3000;
  return 20000;
}
uint64_t Seed() {
  const char* v = std::getenv("GRIMZEL_MONKEY_SEED");
  return v ? std::strtoull(v, nullptr, 10) : 20261225;
}
constexpr int kSettleFrames = 120;
// Not a speed figure: a frame this long means work that no input should cause (a loop sized
// by a far touch), even under the sanitizers.
constexpr double kHangSeconds = 5.0;

std::vector<std::string> SceneNames() {
  gz::SceneRegistry registry;
  RegisterScenes(registry);
  std::vector<std::string> names;
  for (int i = 0; i < registry.Count(); ++i) names.push_back(*registry.NameOf(i));
  return names;
}

struct Counts {
  int objects, tweens, routines, voices;
};

Counts CountsOf(gz::World& world) {
  return {world.objectCount(), world.tweens().Count(), world.routines().RunningCount(),
          world.GetSystem<gz::AudioSystem>().Engine().PlayingCount()};
}

class Monkey : public ::testing::TestWithParam<std::string> {
 protected:
  Monkey() : scope_(fakes_.Registry()) {
    StartLikeTheApp(h.world());
  }

  TempDataFolder data_;
  gz::FakeServices fakes_;
  gz::ScopedServices scope_;
  gz::test::Harness h;
};

TEST_P(Monkey, PlaysWithoutErrorsHangsOrGrowth) {
  const std::string scene = GetParam();
  ASSERT_TRUE(h.Open(RegisterScenes, scene));
  gz::World& world = h.world();
  gz::MonkeyInput monkey({.seed = Seed(), .width = 720, .height = 1280},
                         [&world] { return gz::TouchTargets(world); });
  world.SetInputSource(&monkey);

  // A handle on the shown scene's first root: it reads missing once that scene is gone, even
  // when the next one is built at the same address. Taken before the first settling frames: a
  // monkey may leave the first scene during them, and the new one settles in the loop below.
  const auto ShownMarker = [&world] {
    return gz::Ref<gz::GameObject>(world.activeScene()->roots().empty() ? nullptr
                                                                         : world.activeScene()->roots().front());
  };
  gz::Ref<gz::GameObject> shown = ShownMarker();
  h.Step(kSettleFrames);
  Counts settled = CountsOf(world);
  int settle_at = -1;
  double slowest = 0;
  const int frames = Frames(scene);
  for (int frame = 0; frame < frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    h.Step();
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The active scene is what a child sees: a scene switch (a change-character button, a
    // character picked) takes a new baseline once the new scene has settled, instead of counting
    // its objects as growth.
    if (!shown) {
      shown = ShownMarker();
      settle_at = frame + kSettleFrames;
    }
    if (frame == settle_at) settled = CountsOf(world);
    if (frame % 500 == 499 && frame > settle_at) {
      const Counts now = CountsOf(world);
      // The shown scene's limits: a monkey that starts at the splash soon plays in a workshop.
      const SceneGrowthLimits limits = GrowthLimitsOf(world.activeScene()->name());
      ASSERT_LE(now.objects - settled.objects, limits.objects) << "objects keep growing, frame " << frame;
      ASSERT_LE(now.tweens - settled.tweens, limits.tweens) << "tweens keep growing, frame " << frame;
      ASSERT_LE(now.routines - settled.routines, limits.routines) << "routines keep growing, frame " << frame;
      ASSERT_LE(now.voices - settled.voices, limits.voices) << "voices keep growing, frame " << frame;
    }
  }
  EXPECT_GT(monkey.gestureCount(), frames / 60) << "the monkey barely played";
  EXPECT_LT(slowest, kHangSeconds) << "a frame hung";
  std::printf("monkey %s seed %llu: %d frames, %d gestures, %lld events\n", scene.c_str(),
              static_cast<unsigned long long>(Seed()), frames, monkey.gestureCount(),
              static_cast<long long>(monkey.eventCount()));
  for (const gz::LogCapture::Line& line : h.log().Lines())
    EXPECT_LT(line.level, gz::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, ::testing::ValuesIn(SceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace grimzel::test
