/*
 * Answers ray, nearest-point and ball queries against a mesh's triangles. The queries start with
 * Prepare, which picks the mesh, vertex positions and placement matrix and brings the cached tree
 * up to date. They then take their input into mesh space, search the tree there and carry the
 * result back to world space. The tree is a mutable cache written from const methods, so two
 * queries on one collider must not run at the same time.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref_remap.h"
#include "engine/core/transform.h"
#include "engine/media/mesh.h"
#include "engine/media/skinned_mesh_renderer.h"

namespace gz {

namespace {

// The normal of a local-space plane after an affine transform: multiply by the inverse
// transpose, i.e. by the transpose of the world-to-local matrix.
Vec3 NormalToWorld(const Mat4& to_local, Vec3 n) {
  return Vec3{to_local(0, 0) * n.x + to_local(1, 0) * n.y + to_local(2, 0) * n.z,
              to_local(0, 1) * n.x + to_local(1, 1) * n.y + to_local(2, 1) * n.z,
              to_local(0, 2) * n.x + to_local(1, 2) * n.y + to_local(2, 2) * n.z}
      .Normalized();
}

Vec2 TextureCoordAt(const Mesh& mesh, int triangle, float u, float v) {
  const auto& uv = mesh.uv();
  // A mesh without one uv per vertex gives a default coordinate, since the vertex indices below
  // could run past its uv array.
  if (static_cast<int>(uv.size()) != mesh.vertexCount()) return {};
  const auto& idx = mesh.triangles();
  const size_t t = static_cast<size_t>(triangle) * 3;
  // The first corner gets the weight the others leave: u = 0.25 and v = 0.5 give it 0.25.
  return uv[idx[t]] * (1.0f - u - v) + uv[idx[t + 1]] * u + uv[idx[t + 2]] * v;
}

bool IndicesInRange(const Mesh& mesh, size_t vertex_count) {
  for (uint32_t i : mesh.triangles())
    if (i >= vertex_count) return false;
  return true;
}

// The result is not unit length (it is twice the triangle's area); callers pass it to
// NormalToWorld, which normalises it.
Vec3 TriangleNormal(std::span<const Vec3> p, const Mesh& mesh, int triangle) {
  const auto& idx = mesh.triangles();
  const size_t t = static_cast<size_t>(triangle) * 3;
  const Vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
  return Vec3::Cross(b - a, c - a);  // front side of a clockwise triangle
}

}  // namespace

// cache_ is left out of the list, so the copy starts with an empty tree and zero build and refit
// counts.
MeshCollider::MeshCollider(const MeshCollider& other)
    : Collider(other), hitBackfaces(other.hitBackfaces), mesh_(other.mesh_),
      followed_(other.followed_) {}

void MeshCollider::FollowPose(SkinnedMeshRenderer* renderer) { followed_ = renderer; }

void MeshCollider::RemapRefs(const RefRemap& remap) { remap(followed_); }

// A live followed renderer wins even when it has no mesh: the result is then nullptr, not the
// shared mesh.
const Mesh* MeshCollider::activeMesh() const {
  if (SkinnedMeshRenderer* r = followed_.Get()) return r->sharedMesh().get();
  return mesh_.get();
}

bool MeshCollider::Prepare(Geometry& g) const {
  SkinnedMeshRenderer* r = followed_.Get();
  g.mesh = activeMesh();
  if (!g.mesh || g.mesh->triangleCount() == 0) return false;
  g.positions = g.mesh->vertices();
  g.pose_version = 0;
  if (r) {
    g.toWorld = r->drawMatrix();
    const PosedMesh& pose = r->posedMesh();
    // A pose whose vertex count differs from the mesh's cannot be indexed by its triangles, so the
    // mesh's own vertices stay in use, with pose version 0.
    if (pose.version != 0 && pose.vertexCount() == g.mesh->vertexCount()) {
      g.positions = pose.positions;
      g.pose_version = pose.version;
    }
  } else {
    g.toWorld = transform().localToWorldMatrix();
  }

  Cache& c = cache_;
  if (c.mesh != g.mesh || c.mesh_version != g.mesh->version() || c.tree.IsEmpty()) {
    // A tree left empty by bad indices brings every later query back here, but the warning is
    // logged only when the mesh or its version has changed.
    if (IndicesInRange(*g.mesh, g.positions.size())) {
      c.tree.Build(g.positions, g.mesh->triangles());
      ++c.builds;
    } else if (c.mesh != g.mesh || c.mesh_version != g.mesh->version()) {
      // Vertices were cut after the triangles were set: building would read past them.
      c.tree.Clear();
      Log::Warning("MeshCollider on '" + name() + "': mesh '" + g.mesh->name +
                   "' has triangles that point past its " + std::to_string(g.positions.size()) +
                   " vertices; nothing is hit until its triangles are set again");
    }
  } else if (c.pose_version != g.pose_version || c.source != r) {
    // Mesh and version are unchanged, so the triangles are too and new boxes are enough. The
    // source is compared as well because two renderers may both be at pose version 5 with
    // different vertices.
    c.tree.Refit(g.positions, g.mesh->triangles());
    ++c.refits;
  }
  c.mesh = g.mesh;
  c.source = r;
  c.mesh_version = g.mesh->version();
  c.pose_version = g.pose_version;
  return !c.tree.IsEmpty();
}

Bounds MeshCollider::bounds() const {
  Geometry g;
  if (!Prepare(g)) return {transform().position(), {}};
  return cache_.tree.bounds().Transformed(g.toWorld);
}

bool MeshCollider::RaycastShape(const Ray& ray, float max_distance, RaycastHit& hit) const {
  Geometry g;
  if (!Prepare(g)) return false;
  const Mat4 to_local = g.toWorld.Inverse();
  // The local direction is left unnormalised, so the ray parameter stays a world distance.
  const Vec3 o = to_local.MultiplyPoint3x4(ray.origin);
  // With the mesh scaled by 2, a unit direction becomes 0.5 long here, so a surface 2 local units
  // away is met at t = 4, its world distance. That is why max_distance goes to the tree
  // unconverted.
  const Vec3 d = to_local.MultiplyVector(ray.direction);
  // An object placed at no number: nothing to hit, and no reason to walk the whole tree.
  if (!std::isfinite(o.x + o.y + o.z + d.x + d.y + d.z)) return false;
  detail::BvhRayHit h;
  if (!cache_.tree.Raycast(o, d, max_distance, !hitBackfaces, h)) return false;
  hit.distance = h.t;
  hit.point = ray.GetPoint(h.t);
  hit.normal = NormalToWorld(to_local, TriangleNormal(g.positions, *g.mesh, h.triangle));
  if (Vec3::Dot(hit.normal, ray.direction) > 0) hit.normal = -hit.normal;  // a back-face hit
  hit.triangleIndex = h.triangle;
  hit.barycentricCoordinate = {1.0f - h.u - h.v, h.u, h.v};
  hit.textureCoord = TextureCoordAt(*g.mesh, h.triangle, h.u, h.v);
  return true;
}

std::optional<MeshCollider::SurfacePoint> MeshCollider::ClosestSurfacePoint(Vec3 world_point) const {
  Geometry g;
  if (!Prepare(g)) return std::nullopt;
  const Mat4 to_local = g.toWorld.Inverse();
  detail::BvhPointHit h;
  if (!cache_.tree.ClosestPoint(to_local.MultiplyPoint3x4(world_point), kInfiniteDistance, h))
    return std::nullopt;
  SurfacePoint s;
  s.point = g.toWorld.MultiplyPoint3x4(h.point);
  // Unlike in RaycastShape, the normal is not turned round: there is no ray to face, so it stays
  // on the triangle's front side.
  s.normal = NormalToWorld(to_local, TriangleNormal(g.positions, *g.mesh, h.triangle));
  s.textureCoord = TextureCoordAt(*g.mesh, h.triangle, h.u, h.v);
  s.triangleIndex = h.triangle;
  return s;
}

Vec3 MeshCollider::ClosestPoint(Vec3 world_point) const {
  auto s = ClosestSurfacePoint(world_point);
  // Without geometry the object's position stands in; call ClosestSurfacePoint to tell that case
  // apart.
  return s ? s->point : transform().position();
}

bool MeshCollider::OverlapsSphere(const detail::WorldSphere& sphere) const {
  Geometry g;
  if (!Prepare(g)) return false;
  // Candidates come from the ball's box taken into the mesh's space; the exact test is done in
  // the world, so any scale or shear of the mesh is handled.
  const Mat4 to_local = g.toWorld.Inverse();
  const Bounds local_box =
      Bounds{sphere.center, {sphere.radius, sphere.radius, sphere.radius}}.Transformed(to_local);
  const auto& idx = g.mesh->triangles();
  const float r2 = sphere.radius * sphere.radius;
  bool found = false;
  cache_.tree.VisitOverlapping(local_box, [&](int t) {
    const size_t i = static_cast<size_t>(t) * 3;
    const Vec3 a = g.toWorld.MultiplyPoint3x4(g.positions[idx[i]]);
    const Vec3 b = g.toWorld.MultiplyPoint3x4(g.positions[idx[i + 1]]);
    const Vec3 c = g.toWorld.MultiplyPoint3x4(g.positions[idx[i + 2]]);
    float u, v;
    const Vec3 q = detail::ClosestPointOnTriangle(sphere.center, a, b, c, u, v);
    // A ball that just touches counts. Returning !found ends the walk at the first triangle within
    // reach, as one is enough.
    found = (q - sphere.center).SqrLength() <= r2;
    return !found;
  });
  return found;
}

}  // namespace gz
