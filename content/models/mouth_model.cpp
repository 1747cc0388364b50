#include "content/models/mouth_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/models/detail/mesh_builder.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec2;
using gz::Vec3;

// The mouth's outline on the face, as curves over s, which runs from the left corner (-1) to
// the right one (1):
//   x(s)     = width s (1 + stretch of that side s^2)
//   line(s)  = centre + corner lifts + zigzag + slant
//   upper(s) = line(s) + upper_arch (1 - s^2)
//   lower(s) = line(s) - open (1 - s^2)^0.8 (1 + that side's extra opening |s|)
struct MouthCurves {
  float y = 0.0f;
  float width = 0.44f;  // half width
  float lift_right = 0.1f, lift_left = 0.1f;
  float upper_arch = 0.015f;
  float open = 0.22f;
  float stretch_right = 0.0f, stretch_left = 0.0f;
  float open_right = 0.0f, open_left = 0.0f;  // >= 0: a stretched side opens, never closes
  float zigzag = 0.0f;
  float slant = 0.0f;

  float Right(float s) const { return std::fmax(s, 0.0f); }
  float Left(float s) const { return std::fmax(-s, 0.0f); }
  float X(float s) const {
    return width * s *
           (1.0f + stretch_right * Right(s) * Right(s) + stretch_left * Left(s) * Left(s));
  }
  float Line(float s) const {
    const float r = 0.5f * (1.0f + s), l = 0.5f * (1.0f - s);
    return y + lift_right * r * r + lift_left * l * l +
           zigzag * std::sin(2.0f * gz::kPi * s) * std::sqrt(std::fmax(0.0f, 1.0f - s * s)) +
           slant * s;
  }
  float Upper(float s) const { return Line(s) + upper_arch * (1.0f - s * s); }
  float Lower(float s) const {
    return Line(s) - open * std::pow(std::fmax(0.0f, 1.0f - s * s), 0.8f) *
                         (1.0f + open_right * Right(s) + open_left * Left(s));
  }
};

constexpr int kColumns = 30;
constexpr float kLip = 0.05f;
constexpr float kLipRise = 0.03f;      // the lips stand out of the face...
constexpr float kInsideRise = 0.012f;  // ...more than the inside of the mouth

// Rows of the mouth's grid, from the upper lip's outer edge to the lower lip's outer edge.
enum Row {
  kUpperRim,
  kUpperLip,
  kUpperEdge,  // the opening starts: the top of the teeth
  kTeethEnd,
  kTeethBelow,  // the same place as kTeethEnd, the inside's colour
  kInside1,
  kInside2,
  kInside3,
  kLowerEdge,  // the opening ends
  kLowerLip,
  kLowerRim,
  kRowCount
};

float ColumnS(int i) { return -1.0f + 2.0f * static_cast<float>(i) / kColumns; }

// The face point of one grid vertex for a set of curves.
Vec3 MouthPoint(const HeadShape& shape, const MouthCurves& m, int row, float s) {
  const float x = m.X(s), up = m.Upper(s), low = m.Lower(s);
  const float gap = std::fmax(up - low, 0.0f);
  const float teeth = up - std::min(0.075f, 0.4f * gap);
  // The rims leave the corners sideways as well as up and down, so the corners are round.
  const Vec2 out_up = Vec2{0.9f * s * s * s, 1.0f}.Normalized();
  const Vec2 out_down = Vec2{0.9f * s * s * s, -1.0f}.Normalized();
  switch (row) {
    case kUpperRim:
      return shape.FacePoint(Vec2{x, up} + out_up * kLip, kLipRise * 0.6f);
    case kUpperLip:
      return shape.FacePoint({x, up}, kLipRise);
    case kUpperEdge:
      return shape.FacePoint({x, up}, kInsideRise);
    case kTeethEnd:
    case kTeethBelow:
      return shape.FacePoint({x, teeth}, kInsideRise);
    case kInside1:
      return shape.FacePoint({x, gz::LerpUnclamped(teeth, low, 0.4f)}, kInsideRise);
    case kInside2:
      return shape.FacePoint({x, gz::LerpUnclamped(teeth, low, 0.7f)}, kInsideRise);
    case kInside3:
      return shape.FacePoint({x, gz::LerpUnclamped(teeth, low, 0.9f)}, kInsideRise);
    case kLowerEdge:
      return shape.FacePoint({x, low}, kInsideRise);
    case kLowerLip:
      return shape.FacePoint({x, low}, kLipRise);
    default:
      return shape.FacePoint(Vec2{x, low} + out_down * kLip, kLipRise * 0.6f);
  }
}

std::vector<Vec3> MouthPositions(const HeadShape& shape, const MouthCurves& m) {
  std::vector<Vec3> out;
  out.reserve(static_cast<size_t>(kRowCount * (kColumns + 1)));
  for (int r = 0; r < kRowCount; ++r)
    for (int i = 0; i <= kColumns; ++i) out.push_back(MouthPoint(shape, m, r, ColumnS(i)));
  return out;
}

Color MouthColor(const Palette& p, int row, float s) {
  const float a = std::fabs(s);
  const Color rim = Mix(p.lips, Color::Black(), 0.18f);
  switch (row) {
    case kUpperRim:
    case kLowerRim:
      return rim;
    case kUpperLip:
    case kLowerLip:
      return p.lips;
    case kUpperEdge:
    case kTeethEnd:
      return Mix(p.teeth, p.mouth_inside, SmoothStep(0.62f, 0.8f, a));
    case kInside2:
    case kInside3:
    case kLowerEdge:
      return Mix(p.tongue, p.mouth_inside,
                 std::fmin(1.0f, SmoothStep(0.45f, 0.68f, a) + (row == kInside2 ? 0.35f : 0.0f)));
    default:
      return p.mouth_inside;
  }
}

MouthCurves RestCurves(const MouthDef& def) {
  MouthCurves m;
  m.y = def.y;
  m.width = def.half_width;
  m.lift_right = m.lift_left = def.corner_lift;
  m.open = def.open;
  return m;
}

}  // namespace

MouthModel MakeMouth(const HeadShape& shape, const MouthDef& def, const Palette& colours) {
  const MouthCurves rest = RestCurves(def);
  MeshBuilder b;
  const std::vector<Vec3> positions = MouthPositions(shape, rest);
  for (int r = 0; r < kRowCount; ++r)
    for (int i = 0; i <= kColumns; ++i)
      b.Add(positions[static_cast<size_t>(r * (kColumns + 1) + i)],
            MouthColor(colours, r, ColumnS(i)));

  auto index = [](int r, int i) { return static_cast<uint32_t>(r * (kColumns + 1) + i); };
  std::vector<std::vector<uint32_t>> rows;
  for (int r = 0; r < kRowCount; ++r) {
    std::vector<uint32_t> row;
    for (int i = 0; i <= kColumns; ++i) row.push_back(index(r, i));
    rows.push_back(std::move(row));
  }
  b.Grid(rows, [&](int r, int i) {
    // The steps from the lips down to the inside face into the opening.
    if (r == kUpperLip) return Vec3{0, -1, 0};
    if (r == kLowerEdge) return Vec3{0, 1, 0};
    return shape.Normal(b.positions[index(r, i)]);
  });

  MouthModel model;
  model.mesh = b.Build("Mouth");
  for (int i = 0; i <= kColumns; ++i) {
    model.layout.upper.push_back(index(kUpperEdge, i));
    model.layout.lower.push_back(index(kLowerEdge, i));
  }

  // The shapes, each a whole other mouth made by changing the rest's curves.
  struct Shape {
    const char* name;
    std::function<void(MouthCurves&)> change;
  };
  const float lift = def.corner_lift;
  const Shape shapes[] = {
      {kMouthRightUp, [](MouthCurves& m) { m.lift_right += 0.2f; }},
      {kMouthRightDown, [](MouthCurves& m) { m.lift_right -= 0.26f; }},
      {kMouthLeftUp, [](MouthCurves& m) { m.lift_left += 0.2f; }},
      {kMouthLeftDown, [](MouthCurves& m) { m.lift_left -= 0.26f; }},
      {kSmileWide,
       [](MouthCurves& m) {
         m.width *= 1.28f;
         m.lift_right += 0.06f;
         m.lift_left += 0.06f;
         m.open += 0.05f;
       }},
      {kSmileNarrow,
       [lift](MouthCurves& m) {
         m.width *= 0.6f;
         m.upper_arch += 0.07f;
         m.open -= 0.02f;
         m.lift_right = m.lift_left = 0.2f * lift;
       }},
      {kSmileTall,
       [](MouthCurves& m) {
         m.open += 0.2f;
         m.upper_arch += 0.07f;
         m.width *= 0.92f;
       }},
      {kSmileFlat,
       [lift](MouthCurves& m) {
         m.open = 0.03f;
         m.upper_arch = 0.0f;
         m.lift_right = m.lift_left = 0.6f * lift;
       }},
      {kGrinLeft,
       [](MouthCurves& m) {
         m.stretch_left = 0.35f;
         m.open_left = 0.7f;
         m.lift_left += 0.06f;
       }},
      {kGrinLeftIn,
       [](MouthCurves& m) {
         m.stretch_left = -0.12f;
         m.lift_left += 0.08f;
       }},
      {kGrinRight,
       [](MouthCurves& m) {
         m.stretch_right = 0.35f;
         m.open_right = 0.7f;
         m.lift_right += 0.06f;
       }},
      {kGrinRightIn,
       [](MouthCurves& m) {
         m.stretch_right = -0.12f;
         m.lift_right += 0.08f;
       }},
      {kTiltLeft, [](MouthCurves& m) { m.slant = -0.12f; }},
      {kTiltRight, [](MouthCurves& m) { m.slant = 0.12f; }},
      {kZigzagUp, [](MouthCurves& m) { m.zigzag = 0.065f; }},
      {kZigzagDown, [](MouthCurves& m) { m.zigzag = -0.065f; }},
  };
  for (const Shape& s : shapes) {
    MouthCurves m = rest;
    s.change(m);
    AddShape(*model.mesh, s.name, MouthPositions(shape, m));
  }
  return model;
}

}  // namespace grimzel::models
