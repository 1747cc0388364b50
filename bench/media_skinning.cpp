// Posing a 10,000-vertex head each frame: eight blend shapes at once (a grimace moves mouth,
// brows, lids and cheeks together) and up to four bones a vertex. The goal is under 0.3 ms.
//
// Variants: shapes that cover a patch each (a quarter of the head, as face shapes do) against
// shapes that cover every vertex (the worst case); two bones a vertex against four. The last one
// runs the whole renderer path (bone matrices, change test, pose) on a moving bone.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/media/mesh_shapes.h"
#include "engine/media/posed_mesh.h"
#include "engine/media/skinned_mesh_renderer.h"

namespace {

constexpr int kBones = 24;
constexpr int kShapes = 8;

// A sphere of 125 × 80 = 10,000 vertices, skinned to bones spread along y, with eight shapes.
std::shared_ptr<gz::Mesh> Head(int bones_per_vertex, float shape_coverage) {
  auto mesh = gz::CreateSphereMesh({.radius = 1.0f, .segments = 124, .rings = 79});
  const int n = mesh->vertexCount();
  std::vector<gz::BoneWeight> weights(static_cast<size_t>(n));
  for (int v = 0; v < n; ++v) {
    const float y = mesh->vertices()[static_cast<size_t>(v)].y;
    const int b = std::min(kBones - 1, static_cast<int>((y + 1.0f) * 0.5f * kBones));
    gz::BoneWeight& w = weights[static_cast<size_t>(v)];
    const float share = 1.0f / static_cast<float>(bones_per_vertex);
    for (int k = 0; k < bones_per_vertex; ++k) {
      w.bone[static_cast<size_t>(k)] = static_cast<uint16_t>((b + k * 5) % kBones);
      w.weight[static_cast<size_t>(k)] = share;
    }
  }
  mesh->SetBoneWeights(std::move(weights));
  std::vector<gz::Mat4> bind(kBones);
  for (int i = 0; i < kBones; ++i)
    bind[static_cast<size_t>(i)] = gz::Mat4::Translate({0, -(-1.0f + 2.0f * i / kBones), 0});
  mesh->SetBindPoses(std::move(bind));
  // Shape s moves a patch of the surface round its own centre, as a face shape moves a mouth
  // corner or a brow: the vertices within an angle of the centre (a quarter of the sphere at
  // cos 0.5), or every vertex for the worst case.
  const float min_cos = shape_coverage >= 1.0f ? -2.0f : 1.0f - 2.0f * shape_coverage;
  for (int s = 0; s < kShapes; ++s) {
    const gz::Vec3 centre = gz::Quat::Euler(20.0f * s, 45.0f * s, 0) * gz::Vec3::Forward();
    std::vector<gz::Vec3> dp(static_cast<size_t>(n)), dn(static_cast<size_t>(n));
    for (size_t v = 0; v < static_cast<size_t>(n); ++v) {
      const gz::Vec3 normal = mesh->normals()[v];
      if (gz::Vec3::Dot(normal, centre) < min_cos) continue;
      dp[v] = normal * (0.01f * (s + 1));
      dn[v] = {0.01f, 0.0f, 0.0f};
    }
    mesh->AddBlendShape("Shape" + std::to_string(s), dp, dn);
  }
  return mesh;
}

std::vector<gz::Mat4> BoneMatrices(float t) {
  std::vector<gz::Mat4> m(kBones);
  for (int i = 0; i < kBones; ++i)
    m[static_cast<size_t>(i)] = gz::Mat4::TRS({0, -1.0f + 2.0f * i / kBones, 0},
                                              gz::Quat::Euler(0, 10.0f * std::sin(t + i), 5.0f * i),
                                              gz::Vec3::One());
  return m;
}

void BM_PoseHead(benchmark::State& state) {
  const int bones_per_vertex = static_cast<int>(state.range(0));
  const float coverage = static_cast<float>(state.range(1)) / 100.0f;
  auto mesh = Head(bones_per_vertex, coverage);
  std::vector<float> weights(kShapes);
  std::vector<gz::Mat4> skin;
  gz::PosedMesh pose;
  float t = 0;
  for (auto _ : state) {
    // New weights and bones each frame, as while a finger drags a handle.
    for (int s = 0; s < kShapes; ++s) weights[static_cast<size_t>(s)] = 50.0f + 40.0f * std::sin(t + s);
    gz::ComputeSkinMatrices(*mesh, BoneMatrices(t), gz::Mat4::Identity(), skin);
    gz::PoseMesh(*mesh, weights, skin, pose);
    benchmark::DoNotOptimize(pose.positions.data());
    t += 0.016f;
  }
  state.SetItemsProcessed(state.iterations() * mesh->vertexCount());
}
BENCHMARK(BM_PoseHead)
    ->ArgNames({"bones", "shape_cover%"})
    ->Args({2, 25})
    ->Args({4, 25})
    ->Args({2, 100})
    ->Args({4, 100})
    ->Unit(benchmark::kMicrosecond);

void BM_SkinnedRendererMovingBone(benchmark::State& state) {
  gz::World world;
  auto mesh = Head(2, 0.25f);
  gz::GameObject& head = world.CreateObject("Head");
  auto& renderer = head.AddComponent<gz::SkinnedMeshRenderer>(mesh);
  std::vector<gz::Transform*> bones;
  for (int i = 0; i < kBones; ++i) {
    gz::Transform& b = world.CreateObject("Bone" + std::to_string(i), &head).transform();
    b.SetLocalPosition({0, -1.0f + 2.0f * i / kBones, 0});
    renderer.bones.emplace_back(b);
    bones.push_back(&b);
  }
  for (int s = 0; s < kShapes; ++s) renderer.SetBlendShapeWeight(s, 60.0f);
  float t = 0;
  for (auto _ : state) {
    bones[3]->SetLocalRotation(gz::Quat::Euler(0, 0, 20.0f * std::sin(t)));
    benchmark::DoNotOptimize(renderer.UpdatePose());
    t += 0.016f;
  }
}
BENCHMARK(BM_SkinnedRendererMovingBone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
