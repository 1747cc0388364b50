// One headless frame of a scene of 500 objects, 300 behaviour components and 60 running tweens.
// Reports the heap allocations made per frame in the steady state (the goal is none).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/count_allocations.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace {
using bench::g_allocations;
}

namespace {

using namespace gz;

struct Spinner : Component {
  GZ_COMPONENT(Spinner)
  float angle = 0;
  // The angle accumulates and the whole rotation is rebuilt from it, so a 1/60 s step turns the
  // object 1.5 degrees about y and dirties its transform every frame.
  void Update() override {
    angle += 90.0f * time().deltaTime;
    transform().SetLocalRotation(Quat::Euler(0, angle, 0));
  }
};

struct Follower : Component {
  GZ_COMPONENT(Follower)
  Ref<GameObject> target;
  // Runs after the Update calls, so it reads where the target ended up this frame; a target that
  // no longer resolves leaves the object where it is.
  void LateUpdate() override {
    if (GameObject* t = target.Get()) transform().SetPosition(t->transform().position() + Vec3(0, 1, 0));
  }
};

struct Waiter : Component {
  GZ_COMPONENT(Waiter)
  int ticks = 0;
  void Start() override { StartCoroutine(Tick(), "Tick"); }
  // The loop never returns, so the coroutine begun in Start lasts the whole run; at 1/60 s a frame
  // it resumes about every third frame.
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await WaitForSeconds{0.05f};
    }
  }
};

void BM_Frame500Objects(benchmark::State& state) {
  World world(WorldConfig{.deterministic_clock = true});
  QueuedInput input;
  world.SetInputSource(&input);
  std::vector<GameObject*> objects;
  world.BuildScene("Bench", [&](Scene& s) {
    GameObject* parent = nullptr;
    for (int i = 0; i < 500; ++i) {
      // Every fifth object is a root and the next four become its children: 0 holds 1 to 4, 5
      // holds 6 to 9, giving 100 small families.
      GameObject& g = s.CreateObject("Object", (i % 5 == 0) ? nullptr : parent);
      if (i % 5 == 0) parent = &g;
      g.transform().SetLocalPosition({static_cast<float>(i % 7), 0, 0});
      objects.push_back(&g);
    }
    for (int i = 0; i < 300; ++i) {
      GameObject& g = *objects[static_cast<size_t>(i)];
      // Each kind gets 100 objects. A Follower's target lies 100 further on: object 1 follows 101,
      // a Waiter, and object 298 follows 398, which has no behaviour.
      if (i % 3 == 0) g.AddComponent<Spinner>();
      else if (i % 3 == 1) g.AddComponent<Follower>().target = objects[static_cast<size_t>(i + 100)];
      else g.AddComponent<Waiter>();
    }
  });
  // Tweens move objects 400 to 459, past those with behaviours, so no two writers compete for one
  // transform.
  for (int i = 0; i < 60; ++i)
    world.tweens().MoveLocal(objects[static_cast<size_t>(400 + i)]->transform(), {0, 5, 0},
                             {.duration = 1.0f, .ease = Ease::OutElastic, .loops = -1,
                              .loop_mode = LoopMode::PingPong});
  for (int i = 0; i < 10; ++i) world.Step(1.0f / 60.0f);  // warm up: Start, first allocations

  // The counter covers the whole program, so only the difference from here on belongs to the
  // measured frames.
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    world.Step(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
  state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_Frame500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
