#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/detail/execution_order.h"
#include "engine/core/log.h"

namespace gz {

namespace {
thread_local World* g_current = nullptr;
}

World* World::Current() { return g_current; }

World::World(WorldConfig config)
    : config_(config), routines_(*this), start_clock_(std::chrono::steady_clock::now()) {
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  g_current = this;
}

World::~World() {
  // Routines first: their frames may hold handles into objects.
  routines_.StopAll();
  tweens_.KillAll();
  ++building_;  // no hooks run while the world is torn down
  for (auto& o : objects_) {
    o->MarkDestroyedForEngine();
    for (auto& c : o->components()) {
      try {
        c->OnDetach();
      } catch (...) {
      }
    }
  }
  objects_.clear();
  systems_.clear();
  if (g_current == this) g_current = nullptr;
}

void World::Invoke(Component& c, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(c.TypeName()) + "." + hook + ": " + e.what());
  } catch (...) {
    Log::Error(std::string(c.TypeName()) + "." + hook + ": unknown exception");
  }
}

System& World::AddSystem(std::unique_ptr<System> system) {
  System& ref = *system;
  // A system made while systems run joins when the pass ends, so the list never moves under it.
  pending_systems_.push_back(std::move(system));
  if (systems_running_ == 0) MergePendingSystems();
  return ref;
}

void World::MergePendingSystems() {
  if (pending_systems_.empty()) return;
  for (auto& s : pending_systems_) systems_.push_back(std::move(s));
  pending_systems_.clear();
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void World::RunSystems(FramePhase phase) {
  const auto bit = static_cast<uint32_t>(phase);
  ++systems_running_;
  for (size_t i = 0; i < systems_.size(); ++i) {
    System& s = *systems_[i];
    if (!(s.Phases() & bit)) continue;
    try {
      s.Run(phase, *this);
    } catch (const std::exception& e) {
      Log::Error(std::string("System.Run: ") + e.what());
    } catch (...) {
      Log::Error("System.Run: unknown exception");
    }
  }
  if (--systems_running_ == 0) MergePendingSystems();
}

void World::NotifyPause(bool paused) { RunSystems(paused ? FramePhase::Pause : FramePhase::Resume); }

void World::NotifyQuit() { RunSystems(FramePhase::Quit); }

// ---- Phase lists ---------------------------------------------------------------------

using detail::RunsBefore;

void World::PhaseList::Remove(Component* c) {
  for (auto& p : items)
    if (p == c) {
      p = nullptr;
      has_holes = true;
    }
  adds.erase(std::remove(adds.begin(), adds.end(), c), adds.end());
}

void World::PhaseList::Merge() {
  if (has_holes) {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    has_holes = false;
  }
  if (adds.empty()) return;
  std::sort(adds.begin(), adds.end(), RunsBefore);
  const size_t mid = items.size();
  items.insert(items.end(), adds.begin(), adds.end());
  std::inplace_merge(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(mid), items.end(),
                     RunsBefore);
  adds.clear();
}

void World::RunPhase(PhaseList& list, void (Component::*hook)(), const char* name) {
  list.Merge();
  // Components that join during the pass wait in `adds` for the next pass.
  for (size_t i = 0; i < list.items.size(); ++i) {
    Component* c = list.items[i];
    if (!c || !c->engine_state().started || !c->IsActiveAndEnabled()) continue;
    try {
      (c->*hook)();
    } catch (const std::exception& e) {
      Log::Error(std::string(c->TypeName()) + "." + name + ": " + e.what());
    } catch (...) {
      Log::Error(std::string(c->TypeName()) + "." + name + ": unknown exception");
    }
  }
}

void World::RunStarts() {
  if (start_pending_.empty()) return;
  // Two lists that trade places keep their room: a component that stays disabled waits here
  // every frame without a heap allocation.
  std::vector<Component*>& batch = start_batch_;
  batch.clear();
  batch.swap(start_pending_);
  // Components destroyed while they waited leave holes.
  batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
  // Creation orders are unique, so a plain sort is stable here (and needs no buffer).
  std::sort(batch.begin(), batch.end(), RunsBefore);
  for (size_t i = 0; i < batch.size(); ++i) {
    Component* c = batch[i];
    if (!c) continue;
    auto& st = c->engine_state();
    if (st.started || !c->IsAlive()) {
      st.start_pending = false;
      continue;
    }
    if (!c->IsActiveAndEnabled()) {
      start_pending_.push_back(c);  // still waiting to be live and enabled
      continue;
    }
    st.started = true;
    st.start_pending = false;
    if (c->HookMask() & detail::kHookStart) Invoke(*c, "Start", [c] { c->Start(); });
  }
}

// ---- The frame -----------------------------------------------------------------------

void World::SetTimeScale(float scale) {
  constexpr float kMaxTimeScale = 100.0f;
  time_.timeScale = scale > 0.0f ? std::min(scale, kMaxTimeScale) : 0.0f;
}

void World::WarnBadStep(float dt) {
  if (warned_bad_step_) return;  // a broken clock would say so every frame
  warned_bad_step_ = true;
  Log::Warning("World.Step: the frame time " + std::to_string(dt) +
               " is not a finite number of seconds; the frame counts as no time. Check the "
               "platform's clock.");
}

void World::Step(float dt) {
  g_current = this;
  in_frame_ = true;
  if (!std::isfinite(dt) || dt < 0.0f) {
    // One NaN would stay in every clock for the rest of the session.
    if (std::isnan(dt) || dt > 0.0f) WarnBadStep(dt);
    dt = 0.0f;
  }
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.timeAsDouble += time_.deltaTime;
  time_.unscaledTimeAsDouble += dt;
  time_.time = static_cast<float>(time_.timeAsDouble);
  time_.unscaledTime = static_cast<float>(time_.unscaledTimeAsDouble);
  if (config_.deterministic_clock) {
    time_.realtimeSinceStartup += dt;
  } else {
    time_.realtimeSinceStartup =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_clock_).count();
  }

  // 1. Input.
  frame_events_.clear();
  if (input_source_) input_source_->Poll(time_.frameCount, frame_events_);
  input_.BeginFrame(frame_events_);
  RunSystems(FramePhase::AfterInput);

  // 2-3. Start, Update.
  RunStarts();
  RunPhase(update_, &Component::Update, "Update");

  // 4. Routines.
  routines_.ResumeFramePhase();

  // 5. Fixed steps.
  fixed_accumulator_ += time_.deltaTime;
  const float frame_dt = time_.deltaTime;
  int steps = 0;
  while (fixed_accumulator_ + 1e-6 >= time_.fixedDeltaTime) {
    if (steps == config_.max_fixed_steps_per_frame) {
      fixed_accumulator_ = 0.0;
      break;
    }
    fixed_accumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPhase(fixed_update_, &Component::FixedUpdate, "FixedUpdate");
    RunSystems(FramePhase::FixedStep);
    time_.fixedTimeAsDouble += time_.fixedDeltaTime;
    time_.fixedTime = static_cast<float>(time_.fixedTimeAsDouble);
    time_.inFixedStep = false;
  }
  time_.deltaTime = frame_dt;

  // 6. Tweens.
  tweens_.Advance(time_.deltaTime, time_.unscaledDeltaTime);

  // 7-9. Animation, LateUpdate, rendering.
  RunSystems(FramePhase::Animate);
  RunPhase(late_update_, &Component::LateUpdate, "LateUpdate");
  RunSystems(FramePhase::AfterLateUpdate);
  RunSystems(FramePhase::Render);

  // 10. End of frame.
  routines_.ResumeEndOfFrame();
  ProcessDestroys();
  AdvancePendingLoad();
  RunSystems(FramePhase::EndOfFrame);
  in_frame_ = false;
  ++time_.frameCount;
}

// ---- Scenes --------------------------------------------------------------------------

Scene& World::BuildScene(std::string name, const SceneBuilder& builder, int build_index) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), build_index));
  Scene& scene = *scenes_.back();
  active_scene_ = &scene;
  ++building_;
  try {
    if (builder) builder(scene);
  } catch (const std::exception& e) {
    Log::Error("Scene build '" + scene.name() + "': " + e.what());
  } catch (...) {
    Log::Error("Scene build '" + scene.name() + "': unknown exception");
  }
  --building_;
  HookScope scope(*this);
  ActivateTrees(scene.roots());
  return scene;
}

bool World::LoadScene(std::string_view name) {
  if (!registry_.Has(name)) {
    Log::Error("LoadScene: no scene named '" + std::string(name) + "' is registered");
    return false;
  }
  ReplacePendingLoad({std::string(name), nullptr, nullptr});
  return true;
}

bool World::LoadScene(int build_index) {
  const std::string* name = registry_.NameOf(build_index);
  if (!name) {
    Log::Error("LoadScene: no scene with build index " + std::to_string(build_index));
    return false;
  }
  return LoadScene(*name);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (!registry_.Has(name)) {
    Log::Error("LoadSceneAsync: no scene named '" + std::string(name) + "' is registered");
    return op;  // never progresses
  }
  PendingLoad load{std::string(name), op, nullptr};
  if (const ScenePreparer* prepare = registry_.PreparerOf(name)) {
    auto preparation = std::make_shared<Preparation>();
    // The task owns a copy of the preparer and a share of its record, so neither the registry
    // nor the load may go away under it.
    preparation->done = std::async(std::launch::async, [preparation_ptr = preparation.get(),
                                                        task = *prepare] {
      task(preparation_ptr->progress);
    });
    load.preparation = std::move(preparation);
  }
  ReplacePendingLoad(std::move(load));
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int build_index) {
  const std::string* name = registry_.NameOf(build_index);
  if (!name) {
    Log::Error("LoadSceneAsync: no scene with build index " + std::to_string(build_index));
    return std::make_shared<AsyncOperation>();
  }
  return LoadSceneAsync(*name);
}

void World::ReplacePendingLoad(PendingLoad load) {
  if (pending_load_ && pending_load_->preparation)
    abandoned_preparations_.push_back(std::move(pending_load_->preparation));
  pending_load_ = std::move(load);
}

void World::AdvancePendingLoad() {
  std::erase_if(abandoned_preparations_, [](const auto& p) { return p->Ready(); });
  if (!pending_load_) return;
  PendingLoad& load = *pending_load_;
  if (load.op && load.preparation) {
    if (!load.preparation->Ready()) {
      // Stays below 0.9 until the work is done, whatever the preparer stores.
      const float share = std::clamp(load.preparation->progress.load(), 0.0f, 0.99f);
      load.op->progress = std::max(load.op->progress, 0.9f * share);
      return;
    }
    try {
      load.preparation->done.get();
    } catch (const std::exception& e) {
      Log::Error("Scene prepare '" + load.name + "': " + e.what() + "; it is built without");
    } catch (...) {
      Log::Error("Scene prepare '" + load.name + "': unknown exception; it is built without");
    }
    load.preparation.reset();
    // Seen at 0.9 for a frame, as a load without a preparer is, before the switch.
    load.op->progress = 0.9f;
    return;
  }
  if (load.op && load.op->progress < 0.9f) {
    load.op->progress = std::min(0.9f, load.op->progress + 0.3f);
    return;
  }
  if (load.op && !load.op->allowSceneActivation) return;
  const std::string name = load.name;
  const std::shared_ptr<AsyncOperation> op = load.op;
  pending_load_.reset();
  SwitchToScene(name);
  if (op) {
    op->progress = 1.0f;
    op->isDone = true;
  }
  // The new scene's Awake may destroy (a second copy of a one-per-game service removes
  // itself): gone before the next frame, so it never starts or updates.
  DrainDestroyQueues();
}

bool World::OpenScene(std::string_view name) {
  if (!registry_.Has(name)) {
    Log::Error("OpenScene: no scene named '" + std::string(name) + "' is registered");
    return false;
  }
  SwitchToScene(std::string(name));
  return true;
}

void World::CloseScene(Scene& scene) {
  // An OnDestroy that makes an object (an effect on the way out) puts it into this scene, which
  // is about to be freed: it goes too. A few passes settle any sane chain of such makers.
  for (int pass = 0; pass < 8 && !scene.roots().empty(); ++pass) {
    std::vector<GameObject*> roots = scene.roots();
    for (GameObject* r : roots) DestroyNow(*r);
  }
  if (scene.roots().empty()) return;
  // Endless makers: keep the rest alive somewhere real rather than in a freed scene.
  Log::Error("Scene '" + scene.name() + "': objects kept making objects while it closed; " +
             std::to_string(scene.roots().size()) + " moved to the persistent scene");
  for (GameObject* r : scene.roots()) {
    r->SetSceneForRoot(persistent_.get());
    persistent_->mutable_roots().push_back(r);
  }
  scene.mutable_roots().clear();
}

void World::SwitchToScene(const std::string& name) {
  const SceneBuilder* builder = registry_.BuilderOf(name);
  if (!builder) return;
  SceneBuilder copy = *builder;  // the registry may change while the scene builds
  HookScope scope(*this);
  for (auto& s : scenes_) CloseScene(*s);
  scenes_.clear();
  active_scene_ = nullptr;
  BuildScene(name, copy, registry_.IndexOf(name));
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object.transform().root()->gameObject();
  Scene* from = root->scene();
  if (from == persistent_.get()) return;
  if (from) {
    auto& r = from->mutable_roots();
    r.erase(std::remove(r.begin(), r.end(), root), r.end());
  }
  root->SetSceneForRoot(persistent_.get());
  persistent_->mutable_roots().push_back(root);
}

}  // namespace gz
