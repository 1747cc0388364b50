// One animation phase of a face rig: ten float parameters ("mouth_x" … "eyebrow_y"), each
// driving a 1D blend of two clips over the same 20 bones — a base override layer and nine
// additive ones — with the ten SetFloat calls a frame of face dragging makes. Bones move
// (Arg 0), or move and turn (Arg 1: quaternion rotation curves as well).

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/core/world.h"

namespace {

constexpr int kBones = 20;
constexpr const char* kParameters[10] = {"mouth_x", "mouth_y",  "smile_x",  "smile_y",  "grin_x",
                                         "grin_y",  "zigzag_x", "zigzag_y", "eyebrow_x", "eyebrow_y"};

std::string BoneName(int b) { return "Bone" + std::to_string(b); }

// The extreme face of one parameter: every bone pushed a little, over a short clip.
std::shared_ptr<gz::AnimationClip> Extreme(int parameter, float sign, bool rotate) {
  auto clip = gz::AnimationClip::Make({.name = std::string(kParameters[parameter]) + (sign > 0 ? "+" : "-"),
                                       .length = 0.5f, .loop = true});
  for (int b = 0; b < kBones; ++b) {
    const float k = 0.01f * sign * static_cast<float>(1 + (b + parameter) % 5);
    clip->AnimateLocalPosition(BoneName(b), {{0.0f, {k, 0, 0}}, {0.25f, {k, k, 0}}, {0.5f, {k, 0, 0}}});
    if (rotate)
      clip->AnimateLocalRotation(BoneName(b), {{0.0f, gz::Quat::Identity()},
                                               {0.5f, gz::Quat::Euler(0, 0, 30 * k)}});
  }
  return clip;
}

std::shared_ptr<gz::AnimatorController> FaceController(bool rotate) {
  auto c = gz::AnimatorController::Make("face");
  for (int p = 0; p < 10; ++p) {
    c->AddFloat(kParameters[p]);
    const int layer = p == 0 ? 0
                             : c->AddLayer({.name = kParameters[p], .blending = gz::LayerBlending::Additive});
    c->AddState({.name = std::string("shape_") + kParameters[p],
                 .blend = gz::BlendTree1D{.parameter = kParameters[p],
                                          .children = {{-1, Extreme(p, -1, rotate)}, {1, Extreme(p, 1, rotate)}}},
                 .layer = layer});
  }
  return c;
}

void BM_FaceAnimatePhase(benchmark::State& state) {
  const bool rotate = state.range(0) != 0;
  gz::World world(gz::WorldConfig{.deterministic_clock = true});
  gz::GameObject& head = world.CreateObject("Head");
  for (int b = 0; b < kBones; ++b) world.CreateObject(BoneName(b), &head);
  auto& animator = head.AddComponent<gz::Animator>(FaceController(rotate));
  auto& system = world.GetSystem<gz::AnimatorSystem>();
  world.mutable_time().deltaTime = 1.0f / 60.0f;
  system.Run(gz::FramePhase::Animate, world);  // binds

  int frame = 0;
  for (auto _ : state) {
    for (int p = 0; p < 10; ++p)
      animator.SetFloat(kParameters[p], std::sin(0.05f * static_cast<float>(frame + 7 * p)));
    system.Run(gz::FramePhase::Animate, world);
    ++frame;
  }
  benchmark::DoNotOptimize(head.transform().Find("Bone7")->localPosition());
  state.counters["curves"] = static_cast<double>(10 * 2 * kBones * (rotate ? 7 : 3));
}
BENCHMARK(BM_FaceAnimatePhase)->Arg(0)->Arg(1)->ArgName("rotate")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
