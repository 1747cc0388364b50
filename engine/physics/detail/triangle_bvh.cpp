#include "engine/physics/detail/triangle_bvh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/detail/shape_tests.h"

namespace gz::detail {

namespace {

constexpr int kBins = 12;
constexpr uint32_t kLeafSize = 4;
constexpr int kMaxDepth = 48;  // well inside the 64-entry traversal stacks

// Plain comparisons: std::fmin (behind Vec3::Min) keeps NaN rules that cost a call per axis,
// and the tree build does tens of thousands of these.
inline Vec3 MinV(Vec3 a, Vec3 b) {
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vec3 MaxV(Vec3 a, Vec3 b) {
  return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}

float HalfArea(Vec3 mn, Vec3 mx) {
  const Vec3 e = mx - mn;
  return e.x * e.y + e.y * e.z + e.z * e.x;
}

struct Bin {
  Vec3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
           -std::numeric_limits<float>::max()};
  uint32_t count = 0;
  void Grow(Vec3 a, Vec3 b) {
    min = MinV(min, a);
    max = MaxV(max, b);
  }
};

// Entry distance of a ray into a box, or +inf when it misses within [0, max_t].
inline float RayBox(const Vec3& mn, const Vec3& mx, const Vec3& o, const Vec3& inv, float max_t) {
  const float tx1 = (mn.x - o.x) * inv.x, tx2 = (mx.x - o.x) * inv.x;
  float tmin = std::min(tx1, tx2), tmax = std::max(tx1, tx2);
  const float ty1 = (mn.y - o.y) * inv.y, ty2 = (mx.y - o.y) * inv.y;
  tmin = std::max(tmin, std::min(ty1, ty2));
  tmax = std::min(tmax, std::max(ty1, ty2));
  const float tz1 = (mn.z - o.z) * inv.z, tz2 = (mx.z - o.z) * inv.z;
  tmin = std::max(tmin, std::min(tz1, tz2));
  tmax = std::min(tmax, std::max(tz1, tz2));
  if (tmax < std::max(tmin, 0.0f) || tmin > max_t) return std::numeric_limits<float>::infinity();
  return tmin;
}

// The bin of a centroid coordinate. A vertex that is not finite (a pose gone wrong upstream)
// gives a NaN or infinite offset, and turning that into an int is undefined: such triangles go
// to the first bin instead of indexing far outside the bins.
inline int BinOf(float coordinate, float lo, float scale) {
  const float f = (coordinate - lo) * scale;
  if (!(f >= 0.0f)) return 0;
  return f < static_cast<float>(kBins - 1) ? static_cast<int>(f) : kBins - 1;
}

inline float SqrDistanceToBox(const Vec3& mn, const Vec3& mx, Vec3 p) {
  float d = 0;
  for (int a = 0; a < 3; ++a) {
    const float v = p[a];
    if (v < mn[a]) d += (mn[a] - v) * (mn[a] - v);
    if (v > mx[a]) d += (v - mx[a]) * (v - mx[a]);
  }
  return d;
}

}  // namespace

// ---- Building ----------------------------------------------------------------------------

void TriangleBvh::Clear() {
  nodes_.clear();
  tris_.clear();
  order_.clear();
}

Bounds TriangleBvh::bounds() const {
  return nodes_.empty() ? Bounds{} : Bounds::MinMax(nodes_[0].min, nodes_[0].max);
}

void TriangleBvh::Build(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  Clear();
  const uint32_t n = static_cast<uint32_t>(indices.size() / 3);
  if (n == 0) return;
  std::vector<Vec3> centroids(n);
  std::vector<Box> boxes(n);
  order_.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const Vec3 a = positions[indices[i * 3]], b = positions[indices[i * 3 + 1]],
               c = positions[indices[i * 3 + 2]];
    centroids[i] = (a + b + c) / 3.0f;
    boxes[i] = {MinV(a, MinV(b, c)), MaxV(a, MaxV(b, c))};
    order_[i] = i;
  }
  nodes_.reserve(2 * n);
  nodes_.push_back({});
  nodes_[0].first = 0;
  nodes_[0].count = n;
  Subdivide(0, centroids, boxes, 0);
  nodes_.shrink_to_fit();
  FillTris(positions, indices);
  // Leaf boxes from the final triangles; inner boxes bottom-up (children follow parents).
  for (size_t i = nodes_.size(); i-- > 0;) {
    Node& node = nodes_[i];
    if (node.count > 0) {
      UpdateLeafBounds(node);
    } else {
      const Node& l = nodes_[node.first];
      const Node& r = nodes_[node.first + 1];
      node.min = MinV(l.min, r.min);
      node.max = MaxV(l.max, r.max);
    }
  }
}

void TriangleBvh::Subdivide(uint32_t node_index, const std::vector<Vec3>& centroids,
                            const std::vector<Box>& boxes, int depth) {
  const uint32_t first = nodes_[node_index].first, count = nodes_[node_index].count;
  if (count <= kLeafSize || depth >= kMaxDepth) return;

  Vec3 bmin = boxes[order_[first]].min, bmax = boxes[order_[first]].max;
  Vec3 cmin = centroids[order_[first]], cmax = cmin;
  for (uint32_t i = first; i < first + count; ++i) {
    const uint32_t t = order_[i];
    bmin = MinV(bmin, boxes[t].min);
    bmax = MaxV(bmax, boxes[t].max);
    cmin = MinV(cmin, centroids[t]);
    cmax = MaxV(cmax, centroids[t]);
  }

  // Binned SAH along the longest axis of the centroids: the cheapest of the kBins - 1 planes
  // between the bins. Trying all three axes gives a slightly better tree for three times the
  // build time, which a mesh switch pays in one frame.
  int best_axis = -1, best_split = 0;
  float best_cost = std::numeric_limits<float>::max();
  const Vec3 cext = cmax - cmin;
  const int axis = cext.x >= cext.y && cext.x >= cext.z ? 0 : (cext.y >= cext.z ? 1 : 2);
  if (const float lo = cmin[axis], extent = cmax[axis] - lo; extent > 1e-12f) {
    Bin bins[kBins];
    const float scale = kBins / extent;
    for (uint32_t i = first; i < first + count; ++i) {
      const uint32_t t = order_[i];
      const int b = BinOf(centroids[t][axis], lo, scale);
      bins[b].count++;
      bins[b].Grow(boxes[t].min, boxes[t].max);
    }
    float left_area[kBins - 1];
    uint32_t left_count[kBins - 1];
    Bin acc;
    uint32_t sum = 0;
    for (int i = 0; i < kBins - 1; ++i) {
      if (bins[i].count) acc.Grow(bins[i].min, bins[i].max);
      sum += bins[i].count;
      left_count[i] = sum;
      left_area[i] = sum ? HalfArea(acc.min, acc.max) : 0.0f;
    }
    acc = Bin{};
    sum = 0;
    for (int i = kBins - 1; i > 0; --i) {
      if (bins[i].count) acc.Grow(bins[i].min, bins[i].max);
      sum += bins[i].count;
      const float cost = left_count[i - 1] * left_area[i - 1] + (sum ? sum * HalfArea(acc.min, acc.max) : 0.0f);
      if (cost < best_cost && left_count[i - 1] > 0 && sum > 0) {
        best_cost = cost;
        best_axis = axis;
        best_split = i;
      }
    }
  }

  uint32_t mid;
  if (best_axis < 0) {
    // Every centroid in one spot: split the list in half so the tree still terminates.
    mid = first + count / 2;
  } else {
    // Keep a leaf when no split beats testing every triangle (traversal costs about one test).
    const float leaf_cost = static_cast<float>(count) * HalfArea(bmin, bmax);
    if (best_cost >= leaf_cost - HalfArea(bmin, bmax) && count <= 2 * kLeafSize) return;
    const float lo = cmin[best_axis], scale = kBins / (cmax[best_axis] - lo);
    auto* begin = order_.data() + first;
    auto* end = begin + count;
    auto* split = std::partition(begin, end, [&](uint32_t t) {
      return BinOf(centroids[t][best_axis], lo, scale) < best_split;
    });
    mid = static_cast<uint32_t>(split - order_.data());
    if (mid == first || mid == first + count) mid = first + count / 2;
  }

  const uint32_t left = static_cast<uint32_t>(nodes_.size());
  nodes_.push_back({});
  nodes_.push_back({});
  nodes_[left].first = first;
  nodes_[left].count = mid - first;
  nodes_[left + 1].first = mid;
  nodes_[left + 1].count = first + count - mid;
  nodes_[node_index].first = left;
  nodes_[node_index].count = 0;
  Subdivide(left, centroids, boxes, depth + 1);
  Subdivide(left + 1, centroids, boxes, depth + 1);
}

void TriangleBvh::FillTris(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  tris_.resize(order_.size());
  for (size_t i = 0; i < order_.size(); ++i) {
    const size_t t = order_[i];
    const Vec3 a = positions[indices[t * 3]], b = positions[indices[t * 3 + 1]],
               c = positions[indices[t * 3 + 2]];
    tris_[i] = {a, b - a, c - a};
  }
}

void TriangleBvh::UpdateLeafBounds(Node& node) const {
  const Tri& t0 = tris_[node.first];
  node.min = node.max = t0.v0;
  for (uint32_t i = node.first; i < node.first + node.count; ++i) {
    const Tri& t = tris_[i];
    for (Vec3 p : {t.v0, t.v0 + t.e1, t.v0 + t.e2}) {
      node.min = MinV(node.min, p);
      node.max = MaxV(node.max, p);
    }
  }
}

void TriangleBvh::Refit(std::span<const Vec3> positions, std::span<const uint32_t> indices) {
  if (indices.size() / 3 != order_.size()) {
    Build(positions, indices);
    return;
  }
  FillTris(positions, indices);
  for (size_t i = nodes_.size(); i-- > 0;) {
    Node& node = nodes_[i];
    if (node.count > 0) {
      UpdateLeafBounds(node);
    } else {
      node.min = MinV(nodes_[node.first].min, nodes_[node.first + 1].min);
      node.max = MaxV(nodes_[node.first].max, nodes_[node.first + 1].max);
    }
  }
}

// ---- Queries -----------------------------------------------------------------------------

bool TriangleBvh::Raycast(Vec3 o, Vec3 d, float max_t, bool cull_back, BvhRayHit& hit) const {
  if (nodes_.empty()) return false;
  auto inverse = [](float v) {
    return 1.0f / (std::fabs(v) > 1e-30f ? v : std::copysign(1e-30f, v));
  };
  const Vec3 inv{inverse(d.x), inverse(d.y), inverse(d.z)};
  float best = max_t;
  int best_slot = -1;
  float best_u = 0, best_v = 0;

  uint32_t stack[64];
  int top = 0;
  if (RayBox(nodes_[0].min, nodes_[0].max, o, inv, best) == std::numeric_limits<float>::infinity())
    return false;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (n.count > 0) {
      for (uint32_t i = n.first; i < n.first + n.count; ++i) {
        const Tri& t = tris_[i];
        // Möller–Trumbore. det > 0 exactly when the ray meets the front (clockwise) side.
        const Vec3 p = Vec3::Cross(d, t.e2);
        const float det = Vec3::Dot(t.e1, p);
        // Every test below is written so that NaN fails it: a triangle (or a ray) that is not a
        // number is never hit, instead of being hit at no distance.
        if (!(cull_back ? det > 1e-12f : std::fabs(det) > 1e-12f)) continue;
        const float inv_det = 1.0f / det;
        const Vec3 s = o - t.v0;
        // The barycentric bounds get a little slack: rounding puts a ray that runs exactly along
        // an edge just outside both triangles that share it, and the surface would leak there.
        constexpr float kEdgeSlack = 1e-5f;
        float u = Vec3::Dot(s, p) * inv_det;
        if (!(u >= -kEdgeSlack && u <= 1.0f + kEdgeSlack)) continue;
        const Vec3 q = Vec3::Cross(s, t.e1);
        float v = Vec3::Dot(d, q) * inv_det;
        if (!(v >= -kEdgeSlack && u + v <= 1.0f + kEdgeSlack)) continue;
        u = std::clamp(u, 0.0f, 1.0f);
        v = std::clamp(v, 0.0f, 1.0f - u);
        const float tt = Vec3::Dot(t.e2, q) * inv_det;
        if (!(tt >= 0.0f && tt <= best)) continue;
        best = tt;
        best_slot = static_cast<int>(i);
        best_u = u;
        best_v = v;
      }
      continue;
    }
    // Nearer child last on the stack, so it is searched first and shrinks `best` early.
    const Node& l = nodes_[n.first];
    const Node& r = nodes_[n.first + 1];
    const float tl = RayBox(l.min, l.max, o, inv, best);
    const float tr = RayBox(r.min, r.max, o, inv, best);
    const float inf = std::numeric_limits<float>::infinity();
    if (tl <= tr) {
      if (tr != inf) stack[top++] = n.first + 1;
      if (tl != inf) stack[top++] = n.first;
    } else {
      if (tl != inf) stack[top++] = n.first;
      if (tr != inf) stack[top++] = n.first + 1;
    }
  }
  if (best_slot < 0) return false;
  hit = {best, static_cast<int>(order_[static_cast<size_t>(best_slot)]), best_u, best_v};
  return true;
}

bool TriangleBvh::ClosestPoint(Vec3 p, float max_distance, BvhPointHit& hit) const {
  if (nodes_.empty()) return false;
  float best = max_distance == std::numeric_limits<float>::infinity()
                   ? std::numeric_limits<float>::max()
                   : max_distance * max_distance;
  bool found = false;
  uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (SqrDistanceToBox(n.min, n.max, p) > best) continue;
    if (n.count > 0) {
      for (uint32_t i = n.first; i < n.first + n.count; ++i) {
        const Tri& t = tris_[i];
        float u, v;
        const Vec3 q = ClosestPointOnTriangle(p, t.v0, t.v0 + t.e1, t.v0 + t.e2, u, v);
        const float d2 = (q - p).SqrLength();
        if (d2 <= best) {
          best = d2;
          hit = {q, d2, static_cast<int>(order_[i]), u, v};
          found = true;
        }
      }
      continue;
    }
    const Node& l = nodes_[n.first];
    const Node& r = nodes_[n.first + 1];
    const float dl = SqrDistanceToBox(l.min, l.max, p), dr = SqrDistanceToBox(r.min, r.max, p);
    if (dl <= dr) {
      stack[top++] = n.first + 1;
      stack[top++] = n.first;
    } else {
      stack[top++] = n.first;
      stack[top++] = n.first + 1;
    }
  }
  return found;
}

}  // namespace gz::detail
