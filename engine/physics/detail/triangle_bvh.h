#pragma once
// A bounding-volume tree over the triangles of one mesh, in the mesh's own space: what makes a
// ray cast against a 10,000-triangle head cost about as much as against a box.
//
// Built with a binned surface-area heuristic; leaves hold up to four triangles. A pose that
// moves vertices but keeps the triangles refits the boxes instead of rebuilding, which is about
// ten times cheaper and good enough for the small motions of a face.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "engine/media/bounds.h"

namespace gz::detail {

struct BvhRayHit {
  float t = 0;       // ray parameter (world distance when the direction came from a unit world ray)
  int triangle = -1; // index into the index buffer / 3
  float u = 0, v = 0;  // barycentric weights of the second and third corner
};

struct BvhPointHit {
  Vec3 point;
  float sqrDistance = 0;
  int triangle = -1;
  float u = 0, v = 0;
};

class TriangleBvh {
 public:
  // ---- Building ------------------------------------------------------------------------------
  // Over the triangles (index triples) of `indices`; indices must be in range of `positions`.
  void Build(std::span<const Vec3> positions, std::span<const uint32_t> indices);
  // The same triangles with moved vertices: new boxes, same tree.
  void Refit(std::span<const Vec3> positions, std::span<const uint32_t> indices);
  void Clear();
  bool IsEmpty() const { return nodes_.empty(); }
  int triangleCount() const { return static_cast<int>(order_.size()); }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  Bounds bounds() const;

  // ---- Queries -------------------------------------------------------------------------------
  // Nearest triangle crossed by origin + t·dir for t in [0, max_t]; with cull_back, only
  // triangles whose front (clockwise corners) faces the ray.
  bool Raycast(Vec3 origin, Vec3 dir, float max_t, bool cull_back, BvhRayHit& hit) const;
  // Nearest point of any triangle to p, no farther than max_distance.
  bool ClosestPoint(Vec3 p, float max_distance, BvhPointHit& hit) const;
  // Calls visit(triangle) for every triangle whose box overlaps `box`; visit returns false to stop.
  template <class Visit>
  void VisitOverlapping(const Bounds& box, Visit&& visit) const;

 private:
  struct Node {
    Vec3 min;
    uint32_t first = 0;  // leaf: first slot in order_; inner: index of the left child
    Vec3 max;
    uint32_t count = 0;  // triangles in a leaf; 0 for an inner node (right child = first + 1)
  };
  // A triangle as the ray test wants it: one corner and two edges, in tree order.
  struct Tri {
    Vec3 v0, e1, e2;
  };

  struct Box {
    Vec3 min, max;
  };
  void Subdivide(uint32_t node_index, const std::vector<Vec3>& centroids,
                 const std::vector<Box>& boxes, int depth);
  void UpdateLeafBounds(Node& node) const;
  void FillTris(std::span<const Vec3> positions, std::span<const uint32_t> indices);

  std::vector<Node> nodes_;
  std::vector<Tri> tris_;        // tree order
  std::vector<uint32_t> order_;  // tree order -> triangle index
};

template <class Visit>
void TriangleBvh::VisitOverlapping(const Bounds& box, Visit&& visit) const {
  if (nodes_.empty()) return;
  const Vec3 qmin = box.Min(), qmax = box.Max();
  uint32_t stack[64];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& n = nodes_[stack[--top]];
    if (n.min.x > qmax.x || n.max.x < qmin.x || n.min.y > qmax.y || n.max.y < qmin.y ||
        n.min.z > qmax.z || n.max.z < qmin.z)
      continue;
    if (n.count == 0) {
      stack[top++] = n.first;
      stack[top++] = n.first + 1;
      continue;
    }
    for (uint32_t i = n.first; i < n.first + n.count; ++i)
      if (!visit(static_cast<int>(order_[i]))) return;
  }
}

}  // namespace gz::detail
