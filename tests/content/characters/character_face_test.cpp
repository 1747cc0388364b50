// Every character's face as content: the paintable head's texture layout, eyelids that really close
// over the eyes when their handles turn them, face parameters that move the mouth and brows,
// and mouth shapes that never turn the mouth inside out, whatever their mix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/characters/character_animator.h"
#include "content/layers.h"
#include "content/models/head_shape.h"
#include "content/models/mouth_model.h"
#include "engine/anim/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/skinned_mesh_renderer.h"
#include "engine/paint/paintable.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "game/rig/eye_controller_script.h"
#include "tests/content/characters/character_fixture.h"

namespace grimzel::test {
namespace {

using gz::Vec2;
using gz::Vec3;

float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

TEST_P(CharacterSceneTest, TheHeadsTextureLayoutGivesTheFaceMostOfThePicture) {
  const gz::Mesh& mesh = *Component<gz::SkinnedMeshRenderer>("Head").sharedMesh();
  for (Vec2 uv : mesh.uv()) {
    ASSERT_GE(uv.x, 0.0f);
    ASSERT_LE(uv.x, 1.0f);
    ASSERT_GE(uv.y, 0.0f);
    ASSERT_LE(uv.y, 1.0f);
  }
  // The front half of the head (the face, what the camera sees) covers most of the texture,
  // and no two of its triangles overlap there: a stroke on the face is one stroke in the picture.
  float face = 0.0f, total = 0.0f;
  const auto& idx = mesh.triangles();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    const Vec3 centroid =
        (mesh.vertices()[idx[t]] + mesh.vertices()[idx[t + 1]] + mesh.vertices()[idx[t + 2]]) /
        3.0f;
    const float area =
        TriangleArea(mesh.uv()[idx[t]], mesh.uv()[idx[t + 1]], mesh.uv()[idx[t + 2]]);
    total += area;
    if (HeadShape::AngleFromFront(centroid) < 90.0f) face += area;
  }
  EXPECT_GT(face, 0.8f);
  EXPECT_NEAR(total, 1.0f, 0.02f);
  // The middle of the face is the middle of the picture, and up on the face is up in it.
  EXPECT_EQ(HeadShape::TextureCoord({0, 0, -1}), (Vec2{0.5f, 0.5f}));
  EXPECT_GT(HeadShape::TextureCoord({0, 0.5f, -1}).y, 0.5f);
  EXPECT_GT(HeadShape::TextureCoord({0.5f, 0, -1}).x, 0.5f);
}

// Strokes across the face, as a finger paints them: along any line over the face, neighbouring
// screen points land on neighbouring points of the picture, and a stamp shows where it landed.
TEST_P(CharacterSceneTest, AStrokeAcrossTheFaceStaysOneStrokeInTheFacesPicture) {
  h.Step(1);
  const Vec2 centre = Screen(Object("Head").transform().position());
  struct Line {
    Vec2 from, to;
  };
  const Line lines[] = {{centre + Vec2{-200, 40}, centre + Vec2{200, 40}},      // across the eyes
                        {centre + Vec2{-200, -60}, centre + Vec2{200, -60}},    // across the cheeks
                        {centre + Vec2{0, -170}, centre + Vec2{0, 220}},        // chin to forehead
                        {centre + Vec2{-150, -150}, centre + Vec2{150, 150}}};  // corner to corner
  for (const Line& line : lines) {
    std::optional<Vec2> last;
    int hits = 0;
    for (int k = 0; k <= 100; ++k) {
      const Vec2 p = Vec2::Lerp(line.from, line.to, k / 100.0f);
      auto hit = gz::Physics::Raycast(h.world(), camera().ScreenPointToRay(Vec3(p, 0)),
                                      gz::kInfiniteDistance, layers::kPaintMask);
      if (!hit) continue;
      ASSERT_EQ(hit->gameObject, &Object("Head"));
      ++hits;
      // A seam would jump across the picture; foreshortening near the outline only stretches.
      if (last) {
        EXPECT_LT(Vec2::Distance(*last, hit->textureCoord), 0.05f) << "at " << gz::ToString(p);
      }
      last = hit->textureCoord;
    }
    EXPECT_GT(hits, 80) << gz::ToString(line.from) << " to " << gz::ToString(line.to);
  }
  auto& paint = Component<gz::Paintable>("Head");
  ASSERT_TRUE(paint.StampAtScreenPoint(camera(), centre + Vec2{-100, -60},
                                       {.color = {0, 0, 1, 1}, .scale = 0.02f}));
  auto hit =
      gz::Physics::Raycast(h.world(), camera().ScreenPointToRay(Vec3(centre + Vec2{-100, -60}, 0)),
                           gz::kInfiniteDistance, layers::kPaintMask);
  ASSERT_TRUE(hit);
  const gz::Image& canvas = paint.canvas().Pixels();
  const gz::Color c = canvas.GetPixel(static_cast<int>(hit->textureCoord.x * canvas.Width()),
                                      static_cast<int>(hit->textureCoord.y * canvas.Height()));
  EXPECT_GT(c.b, 0.9f);
  EXPECT_LT(c.r, 0.1f);
}

// ---- Eyelids -------------------------------------------------------------------------------

struct Lid {
  const char* handle;
  const char* bone;
  const char* mesh;
  const char* eye;
};
const Lid kLids[] = {
    {"EyeLid_L_top_Controller", "L_EyeLidBone_top", "L_EyeLid_top", "Left_Eye_Collider"},
    {"EyeLid_L_bot_Controller", "L_EyeLidBone_bot", "L_EyeLid_bot", "Left_Eye_Collider"},
    {"EyeLid_R_top_Controller", "R_EyeLidBone_top", "R_EyeLid_top", "Right_Eye_Collider"},
    {"EyeLid_R_bot_Controller", "R_EyeLidBone_bot", "R_EyeLid_bot", "Right_Eye_Collider"},
};

class EyelidTest : public CharacterSceneTest {
 protected:
  EyelidTest() {
    // Rays against the lids' own shells: a collider per lid made of its drawn mesh.
    for (const Lid& lid : kLids) {
      gz::GameObject& g = Object(lid.mesh);
      g.AddComponent<gz::MeshCollider>(g.GetComponent<gz::MeshRenderer>()->sharedMesh());
      g.SetLayer(kProbeLayer);
    }
  }
  // The nearest lid along the ray from the camera through `point`, or nothing.
  std::optional<gz::RaycastHit> LidHit(Vec3 point) {
    const Vec3 from = camera().transform().position();
    return gz::Physics::Raycast(h.world(), gz::Ray(from, point - from), gz::kInfiniteDistance,
                                gz::LayerBit(kProbeLayer));
  }
  static constexpr int kProbeLayer = 30;
};

TEST_P(EyelidTest, AHandleAtTheTopOfItsBoxShutsItsLidOverTheEyesCentre) {
  h.Step(1);
  // Open: nothing lies between the camera and the middle of either eye.
  for (const char* eye : {"Left_Eye_Collider", "Right_Eye_Collider"})
    EXPECT_FALSE(LidHit(Object(eye).transform().position())) << eye;

  // Each lid on its own, its handle at 0.3: the bone turns -30 degrees and the lid covers the
  // eye's centre (in front of the eyeball's surface).
  for (const Lid& lid : kLids) {
    for (const Lid& other : kLids) Object(other.handle).transform().SetLocalPosition({});
    Object(lid.handle).transform().SetLocalPosition({0, 0.3f, 0});
    h.Step(1);
    EXPECT_EQ(Object(lid.bone).transform().localRotation(), gz::Quat::Euler(-30, 0, 0)) << lid.bone;
    const Vec3 centre = Object(lid.eye).transform().position();
    auto hit = LidHit(centre);
    ASSERT_TRUE(hit) << lid.mesh;
    EXPECT_EQ(hit->gameObject, &Object(lid.mesh));
    const float to_eye_surface =
        Vec3::Distance(camera().transform().position(), centre) - character_.eyes.radius * 0.99f;
    EXPECT_LT(hit->distance, to_eye_surface) << lid.mesh;
  }
}

// Shut as the eyes shut them (a blink, the shower), the lids hide every bit of eyeball the
// camera could see.
TEST_P(EyelidTest, ClosedLidsHideAllOfBothEyes) {
  h.Step(1);
  auto& eyes = Component<EyeControllerScript>("EyeTarget");
  EXPECT_GE(eyes.top_Y, 0.5f);  // the held-closed check leaves such lids be
  EXPECT_GE(eyes.bot_Y, 0.5f);
  eyes.CloseEye(false);
  h.StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Object("EyeLid_L_top_Controller").transform().localPosition().y, eyes.top_Y);
  int visible_points = 0;
  for (const char* eye : {"Left_Eye_Collider", "Right_Eye_Collider"}) {
    const auto& ball = Component<gz::SphereCollider>(eye);
    const Vec3 c = Object(eye).transform().position();
    const float r = ball.radius;
    for (int i = -8; i <= 8; ++i) {
      for (int j = -8; j <= 8; ++j) {
        const Vec3 p = c + Vec3{r * i / 8.0f, r * j / 8.0f, -r};
        const Vec3 from = camera().transform().position();
        auto eye_hit = ball.Raycast(gz::Ray(from, p - from));
        if (!eye_hit) continue;
        // Is this bit of eyeball in front of the head's skin (so it would show)?
        auto head_hit = Component<gz::MeshCollider>("Head").Raycast(gz::Ray(from, p - from));
        if (head_hit && head_hit->distance < eye_hit->distance) continue;
        ++visible_points;
        auto lid = LidHit(eye_hit->point);
        EXPECT_TRUE(lid && lid->distance < eye_hit->distance)
            << eye << ": the eyeball shows at " << gz::ToString(eye_hit->point - c);
      }
    }
  }
  EXPECT_GT(visible_points, 200);
}

// ---- Face parameters -----------------------------------------------------------------------

struct Drive {
  const char* controller;
  bool x;  // the controller's axis that carries the parameter
  const char* parameter;
  const char* renderer;  // the object whose shapes the parameter blends
};
const Drive kDrives[] = {
    {"MouthController", true, "mouth_x", "Mouth"},
    {"MouthController", false, "mouth_y", "Mouth"},
    {"SmileController", true, "smile_x", "Mouth"},
    {"SmileController", false, "smile_y", "Mouth"},
    {"GrinController", true, "grin_x", "Mouth"},
    {"GrinController", false, "grin_y", "Mouth"},
    {"ZigzagController", true, "zigzag_x", "Mouth"},
    {"ZigzagController", false, "zigzag_y", "Mouth"},
    {"EyebrowController", true, "eyebrow_x", "Brows"},
    {"EyebrowController", false, "eyebrow_y", "Brows"},
};

float LargestMove(const gz::PosedMesh& pose, const gz::Mesh& rest) {
  float most = 0.0f;
  for (int v = 0; v < rest.vertexCount(); ++v)
    most = std::max(most, Vec3::Distance(pose.positions[static_cast<size_t>(v)],
                                         rest.vertices()[static_cast<size_t>(v)]));
  return most;
}

TEST_P(CharacterSceneTest, EachControllerShapesTheFaceThroughItsAnimatorParameter) {
  h.Step(2);
  gz::Animator& animator = Component<gz::Animator>("Character");
  for (const Drive& d : kDrives) {
    for (float value : {-0.85f, 0.85f}) {
      for (const Drive& other : kDrives) Object(other.controller).transform().SetLocalPosition({});
      Object(d.controller)
          .transform()
          .SetLocalPosition(d.x ? Vec3{value, 0, 0} : Vec3{0, value, 0});
      h.Step(2);
      EXPECT_FLOAT_EQ(animator.GetFloat(d.parameter), value) << d.parameter;
      const auto& face = Component<gz::SkinnedMeshRenderer>(d.renderer);
      const FaceShapeBinding* binding = nullptr;
      for (const FaceShapeBinding& b : kFaceShapes)
        if (std::string(b.parameter) == d.parameter) binding = &b;
      ASSERT_NE(binding, nullptr);
      EXPECT_NEAR(face.GetBlendShapeWeight(value > 0 ? binding->positive : binding->negative),
                  85.0f, 0.5f)
          << d.parameter;
      EXPECT_NEAR(face.GetBlendShapeWeight(value > 0 ? binding->negative : binding->positive), 0.0f,
                  0.5f)
          << d.parameter;
      // The parts move by a good fraction of the mouth's size: the child sees it.
      EXPECT_GT(LargestMove(face.posedMesh(), *face.sharedMesh()), 0.05f)
          << d.parameter << " " << value;
    }
  }
}

// The lips' order under every mix of the mouth shapes at full weight. A vertex's position is
// linear in the weights, so the worst mix for any one column takes, per parameter, whichever of
// its shapes (or none) moves that column worst.
class CharacterMouth : public ::testing::TestWithParam<const CharacterDef*> {};

TEST_P(CharacterMouth, NoMixOfShapesTurnsTheLipsInsideOutOrFoldsTheMouth) {
  const CharacterDef& c = *GetParam();
  const models::MouthModel mouth = models::MakeMouth(HeadShape(c.head), c.mouth, c.colours);
  const gz::Mesh& mesh = *mouth.mesh;
  auto delta = [&](const char* shape, uint32_t v) {
    const gz::BlendShape& s = mesh.blendShape(mesh.GetBlendShapeIndex(shape));
    for (size_t k = 0; k < s.vertices.size(); ++k)
      if (s.vertices[k] == v) return s.deltaPositions[k];
    return Vec3{};
  };
  std::vector<const FaceShapeBinding*> mouth_bindings;
  for (const FaceShapeBinding& b : kFaceShapes)
    if (std::string(b.path) == kMouthPath) mouth_bindings.push_back(&b);
  ASSERT_EQ(mouth_bindings.size(), 8u);

  const size_t columns = mouth.layout.upper.size();
  for (size_t i = 1; i + 1 < columns; ++i) {
    // Opening: upper minus lower edge height.
    const uint32_t up = mouth.layout.upper[i], low = mouth.layout.lower[i];
    float gap = mesh.vertices()[up].y - mesh.vertices()[low].y;
    for (const FaceShapeBinding* b : mouth_bindings)
      gap += std::min({0.0f, delta(b->negative, up).y - delta(b->negative, low).y,
                       delta(b->positive, up).y - delta(b->positive, low).y});
    EXPECT_GT(gap, 0.0f) << "column " << i;
    // Order across: each column stays right of the one before it, on both lips.
    for (const auto* row : {&mouth.layout.upper, &mouth.layout.lower}) {
      const uint32_t a = (*row)[i - 1], b = (*row)[i];
      float step = mesh.vertices()[b].x - mesh.vertices()[a].x;
      for (const FaceShapeBinding* s : mouth_bindings)
        step += std::min({0.0f, delta(s->negative, b).x - delta(s->negative, a).x,
                          delta(s->positive, b).x - delta(s->positive, a).x});
      EXPECT_GT(step, 0.0f) << "column " << i;
    }
  }
}

GRIMZEL_FOR_EVERY_CHARACTER(EyelidTest);
GRIMZEL_FOR_EVERY_CHARACTER(CharacterMouth);

}  // namespace
}  // namespace grimzel::test
