// Ray casts against a head-sized mesh collider (about 10,000 triangles; goal: under 5 µs a
// cast), what its tree costs to build and refit when the face moves, and one fixed step of
// trigger contacts with a head full of foam bubbles.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/media/mesh.h"
#include "engine/media/mesh_shapes.h"
#include "engine/physics/detail/triangle_bvh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace {

std::shared_ptr<gz::Mesh> HeadMesh() {
  // 100 x 50 gives 9,800 quads' worth of triangles on the sphere: about the detailed head.
  return gz::CreateSphereMesh({.radius = 1.0f, .segments = 102, .rings = 50});
}

// Rays from a camera 6 units in front, aimed at random points within the head's outline.
std::vector<gz::Ray> CameraRays(float spread, int count) {
  gz::RandomGenerator rng(3);
  std::vector<gz::Ray> rays;
  for (int i = 0; i < count; ++i) {
    const gz::Vec3 target{rng.Range(-spread, spread), rng.Range(-spread, spread), 0.0f};
    rays.emplace_back(gz::Vec3{0.1f, 0.2f, -6.0f}, target - gz::Vec3{0.1f, 0.2f, -6.0f});
  }
  return rays;
}

void BM_RaycastMeshCollider(benchmark::State& state) {
  gz::World world;
  gz::GameObject& head = world.CreateObject("Head");
  head.transform().SetEulerAngles({10, 30, 0});
  auto& collider = head.AddComponent<gz::MeshCollider>(HeadMesh());
  const std::vector<gz::Ray> rays = CameraRays(state.range(0) ? 0.9f : 3.0f, 1024);
  auto& physics = world.GetSystem<gz::PhysicsWorld>();
  physics.Raycast(rays[0]);  // builds the tree
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    auto hit = physics.Raycast(rays[i++ & 1023]);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
  }
  state.counters["triangles"] = collider.sharedMesh()->triangleCount();
  state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
// Arg 1: rays aimed at the head (nine in ten hit); 0: scattered wide (most miss its box).
BENCHMARK(BM_RaycastMeshCollider)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_BuildTree(benchmark::State& state) {
  auto mesh = HeadMesh();
  gz::detail::TriangleBvh tree;
  for (auto _ : state) {
    tree.Build(mesh->vertices(), mesh->triangles());
    benchmark::DoNotOptimize(tree.nodeCount());
  }
  state.counters["nodes"] = tree.nodeCount();
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMicrosecond);

// What a face pose costs the collider: the same triangles, moved.
void BM_RefitTree(benchmark::State& state) {
  auto mesh = HeadMesh();
  gz::detail::TriangleBvh tree;
  tree.Build(mesh->vertices(), mesh->triangles());
  std::vector<gz::Vec3> moved = mesh->vertices();
  for (gz::Vec3& v : moved) v.z *= 1.05f;
  for (auto _ : state) {
    tree.Refit(moved, mesh->triangles());
    benchmark::DoNotOptimize(tree.bounds());
  }
}
BENCHMARK(BM_RefitTree)->Unit(benchmark::kMicrosecond);

// One fixed step: state.range(0) static trigger bubbles on a head-sized shell and 15 wash
// spheres with bodies flying through them.
void BM_ContactStep(benchmark::State& state) {
  gz::World world;
  gz::RandomGenerator rng(11);
  for (int i = 0; i < state.range(0); ++i) {
    gz::GameObject& b = world.CreateObject("Bubble");
    b.transform().SetPosition(rng.InsideUnitSphere().Normalized() * 1.1f);
    b.AddComponent<gz::SphereCollider>(0.09f).isTrigger = true;
  }
  for (int i = 0; i < 15; ++i) {
    gz::GameObject& s = world.CreateObject("WashSphere");
    s.transform().SetPosition({rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), -1.5f});
    s.AddComponent<gz::SphereCollider>(0.1f);
    auto& body = s.AddComponent<gz::Rigidbody>();
    body.useGravity = false;
    body.velocity = {0, 0, 3};
  }
  auto& physics = world.GetSystem<gz::PhysicsWorld>();
  for (auto _ : state) {
    physics.Step(0.02f);
    benchmark::DoNotOptimize(physics.touchingPairCount());
  }
}
BENCHMARK(BM_ContactStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
