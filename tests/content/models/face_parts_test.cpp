// The face's parts seen close up: an eyelid turned to the eye's centre keeps an arched edge (seen
// from straight in front), and fully raised brows stay clear of the hair (seen from the
// workshop's camera), and a lid's flat triangles never dip into the eye's white.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/characters/bramko.h"
#include "content/characters/character_list.h"
#include "content/models/brow_model.h"
#include "content/models/eye_model.h"
#include "content/models/hair_model.h"
#include "content/models/head_shape.h"
#include "engine/math/quat.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

// The lid's vertices in the eye's space (front -z), its bone turned by `turn` degrees (negative
// closes), the lower lid's pivot half a turn about y as the workshop places it.
std::vector<Vec3> TurnedLid(const EyeDef& eye, models::Lid lid, float turn,
                            const models::MeshDetail& detail) {
  const auto mesh = models::MakeLidMesh(eye, Bramko().colours, lid, detail);
  const gz::Quat bone = gz::Quat::Euler(turn, 0.0f, 0.0f);
  const gz::Quat pivot =
      lid == models::Lid::Lower ? gz::Quat::Euler(0.0f, 180.0f, 0.0f) : gz::Quat::Identity();
  std::vector<Vec3> out;
  for (const Vec3& v : mesh->vertices()) out.push_back(pivot * (bone * v));
  return out;
}

// How far the lid reaches over the eye at a height seen from the front, across its width: for
// each strip of x, the front-facing vertex nearest the eye's centre line.
float EdgeAt(const std::vector<Vec3>& lid, float x, float half_width, bool upper) {
  float edge = upper ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  for (const Vec3& p : lid) {
    if (p.z >= 0.0f || std::fabs(p.x - x) > half_width) continue;
    edge = upper ? std::min(edge, p.y) : std::max(edge, p.y);
  }
  return edge;
}

// The full sampling and the coarsest a small screen gets.
const models::MeshDetail kDetails[] = {{1.0f}, {models::kLeastDetail}};

// A lid shut to the eye's centre: its edge through the middle lies on the centre line, and it
// falls back towards the corners (the upper lid's curves down, the lower lid's up) rather than
// cutting straight across.
TEST(EyelidEdge, ALidTurnedToTheEyesCentreKeepsAnArchedEdge) {
  const EyeDef& eye = Bramko().eyes;
  for (const models::MeshDetail& detail : kDetails)
    for (const models::Lid lid : {models::Lid::Upper, models::Lid::Lower}) {
      const bool upper = lid == models::Lid::Upper;
      const std::vector<Vec3> turned = TurnedLid(eye, lid, -eye.rest_edge, detail);
      const float strip = 0.04f * eye.radius;
      const float middle = EdgeAt(turned, 0.0f, strip, upper);
      EXPECT_NEAR(middle, 0.0f, 0.03f * eye.radius)
          << (upper ? "upper" : "lower") << " at detail " << detail.factor;
      for (const float x : {-0.75f, -0.6f, 0.6f, 0.75f}) {
        const float side = EdgeAt(turned, x * eye.radius, strip, upper);
        // Back from the middle towards the lid's own side: up for the upper lid, down for the
        // lower.
        const float back = upper ? side - middle : middle - side;
        EXPECT_GT(back, 0.05f * eye.radius)
            << (upper ? "upper" : "lower") << " at x " << x << " at detail " << detail.factor;
      }
    }
}

// The workshop's camera, in the head's space: straight in front of it and a little below.
constexpr Vec3 kCamera{0.0f, -0.55f, -11.2f};

// Does a triangle of `mesh` lie between the camera and `p`?
bool Covered(const gz::Mesh& mesh, Vec3 p) {
  const auto& v = mesh.vertices();
  const auto& t = mesh.triangles();
  const Vec3 dir = p - kCamera;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vec3 a = v[t[i]], e1 = v[t[i + 1]] - a, e2 = v[t[i + 2]] - a;
    const Vec3 h = Vec3::Cross(dir, e2);
    const float det = Vec3::Dot(e1, h);
    if (std::fabs(det) < 1e-12f) continue;
    const Vec3 s = kCamera - a;
    const float u = Vec3::Dot(s, h) / det;
    if (u < 0.0f || u > 1.0f) continue;
    const Vec3 q = Vec3::Cross(s, e1);
    const float w = Vec3::Dot(dir, q) / det;
    if (w < 0.0f || u + w > 1.0f) continue;
    if (Vec3::Dot(e2, q) / det < 0.999f) return true;  // met before the brow's point
  }
  return false;
}

// Every brow raised all the way: no part of it hides behind the hair's tufts.
TEST(BrowRange, FullyRaisedBrowsStayClearOfTheHair) {
  const CharacterDef& c = Bramko();
  const HeadShape shape(c.head);
  const auto brows = models::MakeBrowMesh(shape, c.brows, c.colours);
  const auto hair = models::MakeHairMesh(shape, c.hair, c.colours);
  const int up = brows->GetBlendShapeIndex(models::kBrowsUp);
  ASSERT_GE(up, 0);
  std::vector<Vec3> raised = brows->vertices();
  const gz::BlendShape& shape_up = brows->blendShape(up);
  for (size_t k = 0; k < shape_up.vertices.size(); ++k)
    raised[shape_up.vertices[k]] += shape_up.deltaPositions[k];
  int hidden = 0;
  for (const Vec3& p : raised) hidden += Covered(*hair, p) ? 1 : 0;
  EXPECT_EQ(hidden, 0) << "of " << raised.size() << " brow vertices";
}

// A lid's triangles are flat: across each one the outer shell lies nearer the eye than its
// corners do. Over the front of the eye none may come closer than the eyeball's surface, or the
// white shows through the lid as a patch of facets.
TEST(EyelidShell, EveryCharactersLidsStayOutsideTheEyeOverItsFront) {
  for (const models::MeshDetail& detail : kDetails)
    for (const CharacterDef* c : AllCharacters()) {
      for (const models::Lid lid : {models::Lid::Upper, models::Lid::Lower}) {
        const std::vector<Vec3> rest = TurnedLid(c->eyes, lid, 0.0f, detail);
        const auto mesh = models::MakeLidMesh(c->eyes, c->colours, lid, detail);
        const std::vector<uint32_t>& tri = mesh->triangles();
        float nearest = std::numeric_limits<float>::max();
        for (size_t t = 0; t + 2 < tri.size(); t += 3) {
          // The outer shell's vertices come first of each pair; the inner one faces the eye.
          if ((tri[t] | tri[t + 1] | tri[t + 2]) & 1u) continue;
          const Vec3 centre = (rest[tri[t]] + rest[tri[t + 1]] + rest[tri[t + 2]]) * (1.0f / 3.0f);
          if (centre.z > -0.5f * c->eyes.radius) continue;  // the back, sunk in the head
          nearest = std::min(nearest, centre.Length());
        }
        EXPECT_GT(nearest, c->eyes.radius)
            << c->name << (lid == models::Lid::Upper ? " upper" : " lower") << " at detail "
            << detail.factor;
      }
    }
}

}  // namespace
}  // namespace grimzel::test
