// Meshes sampled for the screen: the counts a detail gives, the detail a screen gives, and the
// head keeping its outline as close to its true shape, in pixels, on every screen while a small
// screen draws far fewer triangles.

#include "content/models/mesh_detail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/characters/character_list.h"
#include "content/models/head_model.h"
#include "content/models/head_shape.h"

namespace grimzel::test {
namespace {

using models::MeshDetail;

TEST(MeshDetail, CountsFollowTheFactorWithinTheirLeastAndStep) {
  struct Case {
    float factor;
    int full, least, step, expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : {
           Case{1.0f, 64, 32, 4, 64},
           Case{0.7071f, 64, 32, 4, 44},  // 45.3 to the nearest multiple of four
           Case{0.7071f, 32, 16, 2, 22},  // 22.6 to the nearest even count
           Case{0.7071f, 5, 3, 1, 4}, Case{0.5f, 16, 10, 2, 10},  // the least wins
           Case{0.1f, 64, 8, 1, 32},                              // never below the least detail
           Case{3.0f, 64, 8, 1, 64},                              // never above the full sampling
           Case{nan, 24, 8, 2, 24},  // a broken factor keeps the full sampling
       }) {
    EXPECT_EQ(MeshDetail{c.factor}.Count(c.full, c.least, c.step), c.expected)
        << c.factor << " of " << c.full;
  }
}

TEST(MeshDetail, TheDetailFollowsTheScreensShortSide) {
  struct Case {
    int width, height;
    float scale, expected;
  };
  for (const Case& c : {
           Case{720, 1280, 1.0f, 1.0f}, Case{1280, 720, 1.0f, 1.0f},  // turned: the same short side
           Case{1080, 1920, 1.0f, 1.0f},     // finer screens keep the full sampling
           Case{360, 640, 1.0f, 0.7071f},    // half the size: 1/√2 of the samples
           Case{720, 1280, 0.44f, 0.6633f},  // a portrait on the selection
           Case{120, 200, 1.0f, models::kLeastDetail},
           Case{0, 0, 1.0f, 1.0f},  // no screen yet: full sampling
       }) {
    EXPECT_NEAR(MeshDetail::ForScreen(c.width, c.height, c.scale).factor, c.expected, 1e-3f)
        << c.width << "x" << c.height << " at " << c.scale;
  }
}

// The furthest any of the head's flat triangles lies inside the surface it samples.
float ChordError(const gz::Mesh& mesh, const HeadShape& shape) {
  const auto& v = mesh.vertices();
  const auto& tri = mesh.triangles();
  float worst = 0.0f;
  for (size_t t = 0; t + 2 < tri.size(); t += 3) {
    const gz::Vec3 centre = (v[tri[t]] + v[tri[t + 1]] + v[tri[t + 2]]) * (1.0f / 3.0f);
    worst = std::max(worst, shape.SurfacePoint(centre).Length() - centre.Length());
  }
  return worst;
}

// The head's on-screen size grows with the screen's short side, so its outline's error in
// pixels is the error in the head's units times that side. At every screen it stays within the
// full sampling's error on the reference screen (a little over, for counts kept even or in
// fours), while the smallest screen draws close to half the triangles.
TEST(HeadDetail, EveryCharactersHeadStaysAsTrueInPixelsOnEveryScreen) {
  for (const CharacterDef* c : AllCharacters()) {
    const HeadShape shape(c->head);
    const auto full = models::MakeHeadMesh(shape);
    const float reference = ChordError(*full, shape) * models::kFullDetailPixels;
    ASSERT_GT(reference, 0.0f) << c->name;
    for (const int short_side : {360, 480, 540, 640}) {
      const MeshDetail detail = MeshDetail::ForScreen(short_side, 2 * short_side);
      const auto mesh = models::MakeHeadMesh(shape, models::DetailedHead(detail));
      EXPECT_LE(ChordError(*mesh, shape) * static_cast<float>(short_side), 1.15f * reference)
          << c->name << " on a screen " << short_side << " wide";
      if (short_side == 360) {
        EXPECT_LT(mesh->triangleCount(), 0.6f * static_cast<float>(full->triangleCount()))
            << c->name;
      }
    }
  }
}

}  // namespace
}  // namespace grimzel::test
