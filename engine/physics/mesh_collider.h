#pragma once
// MeshCollider: the triangles of a mesh as a collider, for surfaces a ray must hit exactly —
// the paintable head, whose hits give the texture coordinate under the finger.
//
// The mesh is either a shared mesh placed by this object's transform, or the posed mesh of a
// skinned renderer (FollowPose), placed as that renderer draws it, so the collider bends with
// the face. A bounding-volume tree is made on the first query after the geometry changed:
// rebuilt when the mesh (or its version) changes, refitted when only the pose moved.
//
//   auto& col = head.AddComponent<gz::MeshCollider>(head_mesh);
//   col.FollowPose(head.GetComponent<gz::SkinnedMeshRenderer>());

#include <memory>
#include <optional>
#include <span>

#include "engine/core/ref.h"
#include "engine/math/mat4.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/shape_tests.h"
#include "engine/physics/detail/triangle_bvh.h"

namespace gz {

class Mesh;
class SkinnedMeshRenderer;

class MeshCollider : public Collider {
  GZ_COMPONENT(MeshCollider)
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<Mesh> mesh) : mesh_(std::move(mesh)) {}
  // A copy shares the mesh and the renderer it follows; it makes its own tree when first hit.
  MeshCollider(const MeshCollider& other);

  // Rays also hit triangles from behind (their counter-clockwise side). Off by default: what
  // is not drawn is not hit, and a ray from inside a closed mesh passes out through it.
  bool hitBackfaces = false;

  // ---- Geometry -------------------------------------------------------------------------------
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // Follows the renderer's posed mesh (its triangles and uv from the renderer's mesh); nullptr
  // goes back to the shared mesh. Until the renderer's first pose its rest mesh is used.
  void FollowPose(SkinnedMeshRenderer* renderer);
  SkinnedMeshRenderer* followedRenderer() const { return followed_.Get(); }
  // The mesh whose triangles are hit (the followed renderer's, else the shared one), or nullptr.
  const Mesh* activeMesh() const;

  // ---- Queries --------------------------------------------------------------------------------
  struct SurfacePoint {
    Vec3 point;          // world
    Vec3 normal;         // world, unit, the triangle's front side
    Vec2 textureCoord;
    int triangleIndex = -1;
  };
  // The point of the surface nearest to world_point (measured in the mesh's own space, which
  // is the world's up to a uniform scale), or nothing for an empty mesh.
  std::optional<SurfacePoint> ClosestSurfacePoint(Vec3 world_point) const;
  // Whether any triangle comes within the ball (world space).
  bool OverlapsSphere(const detail::WorldSphere& sphere) const;

  // ---- Collider -------------------------------------------------------------------------------
  ColliderKind kind() const override { return ColliderKind::Mesh; }
  Bounds bounds() const override;
  Vec3 ClosestPoint(Vec3 world_point) const override;
  bool RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const override;
  void RemapRefs(const RefRemap& remap) override;

  // ---- Diagnostics ----------------------------------------------------------------------------
  // Full tree builds and refits so far (what a change of mesh or pose cost).
  int buildCount() const { return cache_.builds; }
  int refitCount() const { return cache_.refits; }

 private:
  struct Geometry {
    const Mesh* mesh = nullptr;
    std::span<const Vec3> positions;
    Mat4 toWorld;
    uint64_t pose_version = 0;  // 0: the mesh's own vertices
  };
  // What the tree was made from, to tell a rebuild from a refit from nothing.
  struct Cache {
    detail::TriangleBvh tree;
    const Mesh* mesh = nullptr;
    const void* source = nullptr;  // the followed renderer, or nullptr for the shared mesh
    uint64_t mesh_version = 0;
    uint64_t pose_version = 0;
    int builds = 0;
    int refits = 0;
  };
  // The geometry as of now, with the tree brought up to date; false when there is none.
  bool Prepare(Geometry& g) const;

  std::shared_ptr<Mesh> mesh_;
  Ref<SkinnedMeshRenderer> followed_;
  mutable Cache cache_;
};

}  // namespace gz
