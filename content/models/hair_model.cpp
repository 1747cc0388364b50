#include "content/models/hair_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "content/models/detail/mesh_builder.h"
#include "content/models/materials.h"
#include "engine/math/mathf.h"

namespace grimzel::models {

namespace {

using gz::Color;
using gz::Vec3;

// A tapering tube along a quadratic curve from `root` through `bend` to `tip`, closed at both
// ends; `radius(t)` gives its thickness along the way (t from 0 at the root to 1 at the tip).
template <class Radius>
void AddTube(MeshBuilder& b, Vec3 root, Vec3 bend, Vec3 tip, Radius radius, Color base, Color end) {
  constexpr int kSteps = 12, kSegments = 12;
  auto at = [&](float t) {
    const float u = 1.0f - t;
    return root * (u * u) + bend * (2.0f * u * t) + tip * (t * t);
  };
  std::vector<std::vector<uint32_t>> rows;
  std::vector<Vec3> centres;
  Vec3 side = Vec3::Cross(tip - root, Vec3{0.3f, 0.2f, 1.0f}).Normalized();
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const Vec3 c = at(t);
    const Vec3 forward =
        (at(std::fmin(t + 0.01f, 1.0f)) - at(std::fmax(t - 0.01f, 0.0f))).Normalized();
    // Keep the ring's frame turning smoothly with the curve.
    side = (side - forward * Vec3::Dot(side, forward)).Normalized();
    const Vec3 other = Vec3::Cross(forward, side);
    const float r = radius(t);
    std::vector<uint32_t> row;
    for (int j = 0; j < kSegments; ++j) {
      const float a = 2.0f * gz::kPi * static_cast<float>(j) / kSegments;
      row.push_back(b.Add(c + (side * std::cos(a) + other * std::sin(a)) * r, Mix(base, end, t), {t, 0.5f}));
    }
    rows.push_back(std::move(row));
    centres.push_back(c);
  }
  b.Grid(
      rows,
      [&](int i, int j) {
        return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]] -
               centres[static_cast<size_t>(i)];
      },
      /*wrap=*/true);
  const uint32_t first = b.Add(centres.front(), base), last = b.Add(tip, end);
  for (int j = 0; j < kSegments; ++j) {
    const size_t k = static_cast<size_t>((j + 1) % kSegments);
    b.Triangle(first, rows.front()[static_cast<size_t>(j)], rows.front()[k], root - bend);
    b.Triangle(last, rows.back()[static_cast<size_t>(j)], rows.back()[k], tip - bend);
  }
}

// A round bobble: a squashed ball sitting on the scalp.
void AddBobble(MeshBuilder& b, Vec3 centre, Vec3 up, float radius, Color base, Color top) {
  constexpr int kRings = 10, kSegments = 16;
  up = up.Normalized();
  const Vec3 side = Vec3::Cross(up, Vec3{0.2f, 0.1f, 1.0f}).Normalized();
  const Vec3 other = Vec3::Cross(up, side);
  std::vector<std::vector<uint32_t>> rows;
  for (int i = 1; i < kRings; ++i) {
    const float g = gz::kPi * static_cast<float>(i) / kRings;
    std::vector<uint32_t> row;
    for (int j = 0; j < kSegments; ++j) {
      const float a = 2.0f * gz::kPi * static_cast<float>(j) / kSegments;
      const Vec3 d = up * std::cos(g) + (side * std::cos(a) + other * std::sin(a)) * std::sin(g);
      row.push_back(b.Add(centre + d * radius, Mix(base, top, 0.5f + 0.5f * std::cos(g)),
                          {0.5f - 0.5f * std::cos(g), 0.5f}));
    }
    rows.push_back(std::move(row));
  }
  b.Grid(
      rows,
      [&](int i, int j) {
        return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]] - centre;
      },
      true);
  const uint32_t n = b.Add(centre + up * radius, top), s = b.Add(centre - up * radius, base);
  for (int j = 0; j < kSegments; ++j) {
    const size_t k = static_cast<size_t>((j + 1) % kSegments);
    b.Triangle(n, rows.front()[static_cast<size_t>(j)], rows.front()[k], up);
    b.Triangle(s, rows.back()[static_cast<size_t>(j)], rows.back()[k], -up);
  }
}

// A shell of hair lying on the scalp, `thick` off the head, from the crown down to `reach`
// degrees from the top: `reach` is the least at the front (the fringe above the brows) and
// grows towards the sides and back.
void AddCap(MeshBuilder& b, const HeadShape& shape, float thick, float front_reach,
            float back_reach, Color base, Color top, float sweep = 1.0f) {
  constexpr int kRings = 14, kSegments = 40;
  auto reach = [&](float around) {
    // around 0 is the face (-z); the fringe runs level across the forehead, then falls to
    // its full length `sweep` of the way round to the back.
    const float back = 0.5f - 0.5f * std::cos(around);
    return (front_reach + (back_reach - front_reach) * SmoothStep(0.0f, sweep, back)) *
           gz::kDeg2Rad;
  };
  auto at = [&](float polar, float around) {
    const Vec3 d{std::sin(polar) * std::sin(around), std::cos(polar),
                 -std::sin(polar) * std::cos(around)};
    const Vec3 p = shape.SurfacePoint(d);
    return p + shape.Normal(p) * thick;
  };
  std::vector<std::vector<uint32_t>> rows;
  for (int i = 1; i <= kRings; ++i) {
    const float f = static_cast<float>(i) / kRings;
    std::vector<uint32_t> row;
    for (int j = 0; j < kSegments; ++j) {
      const float around = 2.0f * gz::kPi * static_cast<float>(j) / kSegments;
      // The edge tucks in towards the head, so the shell never shows a rim from inside.
      const Vec3 p = at(f * reach(around), around);
      const Vec3 q = i == kRings ? p - shape.Normal(p) * thick : p;
      row.push_back(b.Add(q, Mix(top, base, f), {f, 0.5f}));
    }
    rows.push_back(std::move(row));
  }
  const Vec3 crown = at(0.0f, 0.0f);
  b.Grid(
      rows,
      [&](int i, int j) {
        return b.positions[rows[static_cast<size_t>(i)][static_cast<size_t>(j)]] -
               shape.SurfacePoint({0, 0.2f, 0});
      },
      /*wrap=*/true);
  const uint32_t pole = b.Add(crown, top, {0.0f, 0.5f});
  for (int j = 0; j < kSegments; ++j) {
    const size_t k = static_cast<size_t>((j + 1) % kSegments);
    b.Triangle(pole, rows.front()[static_cast<size_t>(j)], rows.front()[k], crown);
  }
}

struct Tuft {
  Vec3 direction;  // where it grows from, seen from the head's centre
  float height;    // as a fraction of the hair's size
  Vec3 lean;       // which way its tip bends
};

}  // namespace

std::shared_ptr<gz::Mesh> MakeHairMesh(const HeadShape& shape, const HairDef& hair,
                                       const Palette& colours) {
  MeshBuilder b;
  size_t hair_indices = 0;  // where the hair ties start, when the style has them
  // Pale: the hair's colour comes from its material (models::Hair), so a dye shows on any style.
  const Color base = Mix(Color::White(), Color::Black(), 0.18f);
  const Color tip = Color::White();
  if (hair.style == HairStyle::Tuft) {
    // The middle tuft first: the tallest, curling forward over the forehead.
    const Tuft tufts[] = {
        {{0.0f, 1.0f, -0.25f}, 1.05f, {0.0f, -0.1f, -1.0f}},
        {{0.3f, 1.0f, 0.05f}, 0.78f, {0.55f, 0.05f, -0.15f}},
        {{-0.3f, 1.0f, 0.05f}, 0.78f, {-0.55f, 0.05f, -0.15f}},
        {{0.16f, 1.0f, 0.4f}, 0.7f, {0.15f, 0.0f, 0.5f}},
        {{-0.16f, 1.0f, 0.4f}, 0.7f, {-0.15f, 0.0f, 0.5f}},
        {{0.5f, 0.88f, -0.18f}, 0.55f, {0.5f, -0.05f, -0.3f}},
        {{-0.5f, 0.88f, -0.18f}, 0.55f, {-0.5f, -0.05f, -0.3f}},
        {{0.0f, 0.95f, 0.5f}, 0.6f, {0.0f, 0.05f, 0.6f}},
    };
    const int count = std::min<int>(hair.tufts, static_cast<int>(std::size(tufts)));
    for (int i = 0; i < count; ++i) {
      const Tuft& t = tufts[i];
      const Vec3 scalp = shape.SurfacePoint(t.direction);
      const Vec3 n = shape.Normal(scalp);
      const float h = hair.size * t.height;
      const Vec3 root = scalp - n * 0.08f;
      const Vec3 bend = scalp + n * (0.75f * h) + t.lean * (0.1f * h);
      const Vec3 end = scalp + n * (0.75f * h) + t.lean * (0.75f * h);
      const float thick = hair.size * (0.27f + 0.1f * t.height);
      AddTube(
          b, root, bend, end,
          [thick](float s) {
            return thick * std::fmax(0.03f, std::pow(1.0f - s, 0.6f) * (1.0f + 0.35f * s));
          },
          base, tip);
    }
  } else if (hair.style == HairStyle::Spikes) {
    // Short straight spikes standing out of the crown in two rings round a middle one.
    const float polar_step = 0.42f;
    for (int ring = 0; ring < 3; ++ring) {
      const int count = ring == 0 ? 1 : 5 * ring + 1;
      for (int k = 0; k < count; ++k) {
        const float a = 2.0f * gz::kPi * (static_cast<float>(k) + 0.25f * ring) / count;
        const float polar = polar_step * static_cast<float>(ring);
        const Vec3 d{std::sin(polar) * std::cos(a), std::cos(polar),
                     std::sin(polar) * std::sin(a) + 0.15f};
        const Vec3 scalp = shape.SurfacePoint(d);
        const Vec3 n = shape.Normal(scalp);
        const float h = hair.size * (ring == 0 ? 0.95f : 0.8f - 0.12f * ring);
        const float thick = hair.size * 0.28f;
        AddTube(
            b, scalp - n * 0.08f, scalp + n * (0.5f * h), scalp + n * h + Vec3{0, 0.1f * h, 0},
            [thick](float t) { return thick * std::fmax(0.04f, 1.0f - t); }, base, tip);
      }
    }
  } else if (hair.style == HairStyle::Pigtails) {
    // A smooth cap parted in the middle and two bunches tied at the sides, each with a bobble.
    AddCap(b, shape, 0.06f, 38.0f, 100.0f, base, tip);
    Vec3 ties[2], ups[2];
    for (int side = -1; side <= 1; side += 2) {
      const float sx = static_cast<float>(side);
      const Vec3 tie = shape.SurfacePoint({sx * 0.86f, 0.62f, 0.08f});
      const Vec3 n = shape.Normal(tie);
      const float len = hair.size * 2.1f;
      const Vec3 out = (n + Vec3{0, 0.45f, 0}).Normalized();
      AddTube(
          b, tie - n * 0.1f, tie + out * (0.6f * len),
          tie + out * (0.75f * len) + Vec3{0, -0.55f * len, 0},
          [&](float t) {
            return hair.size * (0.12f + 0.32f * std::sin(gz::kPi * (0.15f + 0.8f * t)));
          },
          base, tip);
      // The tie's ball sits round the bunch's root, wider than the bunch there and a little to
      // the front, so it shows.
      ties[(side + 1) / 2] = tie + out * 0.06f + Vec3{0, 0, -0.08f};
      ups[(side + 1) / 2] = out;
    }
    // The bobbles are ties, not hair: they go last, into a sub-mesh of their own.
    hair_indices = b.indices.size();
    for (int i = 0; i < 2; ++i) AddBobble(b, ties[i], ups[i], hair.size * 0.42f, tip, tip);
  } else if (hair.style == HairStyle::Bun) {
    // A cap drawn up into a round bun on the top of the head.
    AddCap(b, shape, 0.05f, 32.0f, 100.0f, base, tip);
    const Vec3 top = shape.SurfacePoint({0.0f, 1.0f, 0.12f});
    AddBobble(b, top + Vec3{0, 0.6f * hair.size, 0}, {0, 1, 0}, 0.75f * hair.size, base, tip);
  } else if (hair.style == HairStyle::Bob) {
    // A full bob: a fringe above the brows and the sides falling below the ears.
    AddCap(b, shape, 0.09f, 36.0f, 125.0f, base, tip, 0.45f);
    AddCap(b, shape, 0.16f, 28.0f, 80.0f, base, tip);
  } else {
    // Curls: rings of bobbles over the crown.
    const float r = hair.size * 0.32f;
    for (int ring = 0; ring < 3; ++ring) {
      const int count = ring == 0 ? 1 : 6 * ring;
      const float polar = 0.38f * static_cast<float>(ring);
      for (int k = 0; k < count; ++k) {
        const float a =
            2.0f * gz::kPi * (static_cast<float>(k) + 0.5f * ring) / static_cast<float>(count);
        const Vec3 d{std::sin(polar) * std::cos(a), std::cos(polar),
                     std::sin(polar) * std::sin(a) + 0.1f};
        const Vec3 scalp = shape.SurfacePoint(d);
        AddBobble(b, scalp + shape.Normal(scalp) * (0.4f * r), shape.Normal(scalp), r, base, tip);
      }
    }
  }
  std::shared_ptr<gz::Mesh> mesh = b.Build("Hair");
  if (hair_indices > 0) {
    mesh->SetTriangles({b.indices.begin(), b.indices.begin() + static_cast<std::ptrdiff_t>(hair_indices)}, 0);
    mesh->SetTriangles({b.indices.begin() + static_cast<std::ptrdiff_t>(hair_indices), b.indices.end()},
                       kHairTiesSubMesh);
  }
  return mesh;
}

std::shared_ptr<gz::Material> HairTies(const Palette& colours) {
  return Toon("HairTies", colours.collar);
}

}  // namespace grimzel::models
