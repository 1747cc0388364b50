// The order of a frame's phases and of the component life cycle.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/routine.h"
#include "tests/support/harness.h"
#include "tests/support/recorder.h"

// Counts heap allocations, so a test can ask that a steady frame makes none.
namespace {
std::atomic<long long> g_allocations{0};
}
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
// The replacement new above uses malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace gz {
namespace {

using test::EarlyRecorder;
using test::Harness;
using test::Recorder;
using Events = std::vector<std::string>;

class PhaseSystem : public System {
 public:
  explicit PhaseSystem(Events* e) : events_(e) {}
  uint32_t Phases() const override {
    return static_cast<uint32_t>(FramePhase::AfterInput) | static_cast<uint32_t>(FramePhase::FixedStep) |
           static_cast<uint32_t>(FramePhase::Animate) | static_cast<uint32_t>(FramePhase::AfterLateUpdate) |
           static_cast<uint32_t>(FramePhase::Render) | static_cast<uint32_t>(FramePhase::EndOfFrame);
  }
  void Run(FramePhase p, World&) override {
    switch (p) {
      case FramePhase::AfterInput: events_->push_back("system.AfterInput"); break;
      case FramePhase::FixedStep: events_->push_back("system.FixedStep"); break;
      case FramePhase::Animate: events_->push_back("system.Animate"); break;
      case FramePhase::AfterLateUpdate: events_->push_back("system.AfterLateUpdate"); break;
      case FramePhase::Render: events_->push_back("system.Render"); break;
      case FramePhase::EndOfFrame: events_->push_back("system.EndOfFrame"); break;
      default: break;
    }
  }

 private:
  Events* events_;
};

Routine NextFrameThenEnd(Events* e) {
  co_await NextFrame{};
  e->push_back("routine.NextFrame");
  co_await WaitForEndOfFrame{};
  e->push_back("routine.EndOfFrame");
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Harness h(0.02f);  // exactly one fixed step a frame
  Events events;
  h.world().AddSystem(std::make_unique<PhaseSystem>(&events));
  Recorder* rec = nullptr;
  h.Build([&](Scene& s) { rec = &s.CreateObject("A").AddComponent<Recorder>(&events, "A"); });
  rec->StartCoroutine(NextFrameThenEnd(&events));
  h.world().tweens().Delay(nullptr, 0.0f, [&] { events.push_back("tween.complete"); });
  events.clear();
  h.Step();
  const Events expected = {"system.AfterInput", "A.Start",       "A.Update",
                           "routine.NextFrame", "A.FixedUpdate", "system.FixedStep",
                           "tween.complete",    "system.Animate", "A.LateUpdate",
                           "system.AfterLateUpdate", "system.Render", "routine.EndOfFrame",
                           "system.EndOfFrame"};
  EXPECT_EQ(events, expected);
}

// A system that makes another while it runs (a lazily made service).
struct MakesASystem : System {
  Events* events;
  explicit MakesASystem(Events* e) : events(e) {}
  uint32_t Phases() const override { return static_cast<uint32_t>(FramePhase::Animate); }
  void Run(FramePhase, World& w) override {
    events->push_back("maker");
    w.AddSystem(std::make_unique<PhaseSystem>(events));
  }
  int Order() const override { return 5; }
};

TEST(FrameOrder, ASystemAddedDuringAPassJoinsAfterIt) {
  Harness h;
  Events events;
  h.world().AddSystem(std::make_unique<MakesASystem>(&events));
  h.Step();
  EXPECT_EQ(events, (Events{"maker", "system.AfterLateUpdate", "system.Render", "system.EndOfFrame"}));
}

TEST(FrameOrder, SceneComponentsAwakeAfterBuildByExecutionOrderThenStartBeforeUpdate) {
  Harness h;
  Events events;
  h.Build([&](Scene& s) {
    s.CreateObject("A").AddComponent<Recorder>(&events, "A");
    events.push_back("built A");
    s.CreateObject("M").AddComponent<EarlyRecorder>(&events, "M");
  });
  const Events after_build = {"built A", "M.Awake", "M.OnEnable", "A.Awake", "A.OnEnable"};
  EXPECT_EQ(events, after_build);
  events.clear();
  h.Step();
  const Events first_frame = {"M.Start", "A.Start", "M.Update", "A.Update", "M.LateUpdate",
                              "A.LateUpdate"};
  EXPECT_EQ(events, first_frame);
}

// A child made after a later root still wakes before it: the tree's order, not the making's.
// Going inactive or away, the early class still goes first.
TEST(FrameOrder, ATreeWakesInHierarchyOrderAndEveryPassKeepsTheExecutionOrder) {
  Harness h;
  Events events;
  GameObject* root = nullptr;
  h.Build([&](Scene& s) {
    root = &s.CreateObject("A");
    root->AddComponent<Recorder>(&events, "A");
    s.CreateObject("B").AddComponent<Recorder>(&events, "B");
    s.CreateObject("C", root).AddComponent<EarlyRecorder>(&events, "C");
    s.CreateObject("D", root).AddComponent<Recorder>(&events, "D");
  });
  EXPECT_EQ(events, (Events{"C.Awake", "C.OnEnable", "A.Awake", "A.OnEnable", "D.Awake",
                            "D.OnEnable", "B.Awake", "B.OnEnable"}));
  h.Step();
  events.clear();
  root->SetActive(false);
  EXPECT_EQ(events, (Events{"C.OnDisable", "A.OnDisable", "D.OnDisable"}));
  root->SetActive(true);
  events.clear();
  h.world().Destroy(*root);
  EXPECT_EQ(events, (Events{"C.OnDisable", "C.OnDestroy", "A.OnDisable", "A.OnDestroy",
                            "D.OnDisable", "D.OnDestroy"}));
}

// Switches two other objects from its OnDisable, as a tween callback or a hook may while an
// object is being switched off: the outer walk must go on over its own components.
class Switcher : public Component {
  GZ_COMPONENT(Switcher)
  Switcher(GameObject* on, GameObject* off) : on_(on), off_(off) {}
  void OnDisable() override {
    on_->SetActive(true);
    off_->SetActive(false);
  }

 private:
  GameObject* on_;
  GameObject* off_;
};

TEST(FrameOrder, ObjectsSwitchedFromAHookWhileATreeGoesInactiveDoNotCutItsWalkShort) {
  Harness h;
  Events events;
  GameObject* root = nullptr;
  h.Build([&](Scene& s) {
    GameObject& x = s.CreateObject("X");
    x.SetActive(false);
    x.AddComponent<Recorder>(&events, "X");
    GameObject& y = s.CreateObject("Y");
    y.AddComponent<Recorder>(&events, "Y");
    s.CreateObject("Y child", &y).AddComponent<Recorder>(&events, "Yc");
    root = &s.CreateObject("A");
    root->AddComponent<EarlyRecorder>(&events, "A0");
    root->AddComponent<Switcher>(&x, &y);
    root->AddComponent<Recorder>(&events, "A1");
    s.CreateObject("D", root).AddComponent<Recorder>(&events, "D");
  });
  h.Step();
  events.clear();
  root->SetActive(false);
  EXPECT_EQ(events, (Events{"A0.OnDisable", "X.Awake", "X.OnEnable", "Y.OnDisable", "Yc.OnDisable",
                            "A1.OnDisable", "D.OnDisable"}));
  events.clear();
  root->SetActive(true);
  EXPECT_EQ(events, (Events{"A0.OnEnable", "A1.OnEnable", "D.OnEnable"}));
}

TEST(FrameOrder, InactiveObjectsAwakeAtFirstActivationAndRuntimeComponentsAtOnce) {
  Harness h;
  Events events;
  GameObject* hidden = nullptr;
  h.Build([&](Scene& s) {
    hidden = &s.CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&events, "H");
  });
  h.Step(3);
  EXPECT_TRUE(events.empty());
  hidden->SetActive(true);
  EXPECT_EQ(events, (Events{"H.Awake", "H.OnEnable"}));
  events.clear();
  h.Step();
  // Three frames of 1/60 s leave the fourth with a fixed step due.
  EXPECT_EQ(events, (Events{"H.Start", "H.Update", "H.FixedUpdate", "H.LateUpdate"}));

  // Made during the frame: live at once, but its Start waits for the next frame.
  events.clear();
  h.world().CreateObject("Late").AddComponent<Recorder>(&events, "L");
  EXPECT_EQ(events, (Events{"L.Awake", "L.OnEnable"}));
}

struct DestroyInUpdate : Component {
  GZ_COMPONENT(DestroyInUpdate)
  GameObject* target = nullptr;
  bool seen_alive_after = false;
  Ref<Recorder> watched;
  void Update() override {
    world().Destroy(*target);
    seen_alive_after = static_cast<bool>(watched);
  }
};

TEST(FrameOrder, AComponentDestroyedWhileItWaitsForStartIsForgotten) {
  Harness h;
  Events events;
  GameObject* waiting = nullptr;
  h.Build([&](Scene& s) {
    waiting = &s.CreateObject("Waiting");
    waiting->AddComponent<Recorder>(&events, "W").SetEnabled(false);  // live, Start pending
    s.CreateObject("Other").AddComponent<Recorder>(&events, "O");
  });
  h.world().Destroy(*waiting);  // outside a frame: at once
  events.clear();
  h.Step(2);
  EXPECT_EQ(events.front(), "O.Start");
}

TEST(FrameOrder, DisableAndDeactivateCallOnDisableAndDestroyIsDeferred) {
  Harness h;
  Events events;
  Recorder* rec = nullptr;
  GameObject* obj = nullptr;
  h.Build([&](Scene& s) {
    obj = &s.CreateObject("A");
    rec = &obj->AddComponent<Recorder>(&events, "A");
  });
  h.Step();
  events.clear();
  rec->SetEnabled(false);
  h.Step();
  rec->SetEnabled(true);
  EXPECT_EQ(events, (Events{"A.OnDisable", "A.OnEnable"}));

  events.clear();
  Ref<Recorder> ref(rec);
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(events, (Events{"A.OnDisable", "A.OnEnable"}));
  events.clear();
  // Destroy inside a frame waits for the end of the frame.
  auto& killer = h.world().CreateObject("K").AddComponent<DestroyInUpdate>();
  killer.target = obj;
  killer.watched = ref;
  h.Step();
  EXPECT_TRUE(killer.seen_alive_after);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.IsDestroyed());
  EXPECT_EQ(events.back(), "A.OnDestroy");
  EXPECT_EQ(h.world().Find("A"), nullptr);
}

struct Spins : Component {
  GZ_COMPONENT(Spins)
  float angle = 0;
  void Update() override { transform().SetLocalRotation(Quat::Euler(0, angle += 1.0f, 0)); }
  void Start() override { StartCoroutine(Ticks(), "Ticks"); }
  Routine Ticks() {
    for (;;) co_await WaitForSeconds{0.05f};
  }
};

// A steady scene: per-frame hooks, a waiting routine, an endless tween, and a component kept
// disabled since the build (its Start still waits).
TEST(FrameOrder, ASteadyFrameMakesNoHeapAllocation) {
  Harness h(0.02f);
  Events events;
  h.Build([&](Scene& s) {
    GameObject& g = s.CreateObject("Spinner");
    g.AddComponent<Spins>();
    s.CreateObject("Idle").AddComponent<Recorder>(&events, "Idle").SetEnabled(false);
    h.world().tweens().Scale(g.transform(), {2, 2, 2},
                             {.duration = 0.3f, .loops = -1, .loop_mode = LoopMode::PingPong});
  });
  h.Step(30);
  const long long before = g_allocations.load();
  h.Step(30);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

// A blink's worth of value tweens and timers, started with handles in their getters and setters,
// every few frames: once the first ones have finished, new ones reuse their places.
struct Fades : Component {
  GZ_COMPONENT(Fades)
  float alpha = 1.0f;
  int frame = 0;
  void Update() override {
    if (++frame % 4 != 0) return;
    const Ref<Fades> self(this);
    world().tweens().Value(
        this, [self] { return self ? self->alpha : 0.0f; },
        [self](float a) {
          if (Fades* f = self.Get()) f->alpha = a;
        },
        frame % 8 == 0 ? 0.0f : 1.0f, {.duration = 0.05f});
    world().tweens().Delay(this, 0.05f, [self] {
      if (Fades* f = self.Get()) f->alpha = 1.0f;
    });
  }
};

TEST(FrameOrder, ValueTweensAndTimersStartedAsABlinkDoesAllocateNothingOnceWarm) {
  Harness h(0.02f);
  h.Build([&](Scene& s) { s.CreateObject("Fader").AddComponent<Fades>(); });
  h.Step(30);
  const long long before = g_allocations.load();
  h.Step(40);
  EXPECT_EQ(g_allocations.load() - before, 0);
}

}  // namespace
}  // namespace gz
