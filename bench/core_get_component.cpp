// What finding a component by type costs on an object with six components: GetComponent for the
// last one, for a base class of a derived one, and for one that is not there, beside the same
// search by dynamic_cast (what GetComponent did before it remembered its answers).

#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

using namespace gz;

struct Shape : Component {};
struct Round : Shape {
  GZ_COMPONENT(Round)
};
struct Ball : Round {
  GZ_COMPONENT(Ball)
};
template <int N>
struct Part : Component {
  GZ_COMPONENT(Part)
};
struct Missing : Component {
  GZ_COMPONENT(Missing)
};

// The object: five parts, then a ball.
struct Fixture {
  World world{WorldConfig{.deterministic_clock = true}};
  GameObject& object = world.CreateObject("Busy");
  Fixture() {
    object.AddComponent<Part<0>>();
    object.AddComponent<Part<1>>();
    object.AddComponent<Part<2>>();
    object.AddComponent<Part<3>>();
    object.AddComponent<Part<4>>();
    object.AddComponent<Ball>();
  }
};

template <class T>
T* ByDynamicCast(const GameObject& g) {
  for (const auto& c : g.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
  return nullptr;
}

template <class T, bool kDynamicCast>
void BM_Lookup(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    T* found = kDynamicCast ? ByDynamicCast<T>(f.object) : f.object.GetComponent<T>();
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_Lookup<Ball, false>)->Name("GetComponent/Last");
BENCHMARK(BM_Lookup<Ball, true>)->Name("DynamicCast/Last");
BENCHMARK(BM_Lookup<Shape, false>)->Name("GetComponent/BaseOfLast");
BENCHMARK(BM_Lookup<Shape, true>)->Name("DynamicCast/BaseOfLast");
BENCHMARK(BM_Lookup<Missing, false>)->Name("GetComponent/Missing");
BENCHMARK(BM_Lookup<Missing, true>)->Name("DynamicCast/Missing");

}  // namespace

BENCHMARK_MAIN();
