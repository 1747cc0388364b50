#pragma once
// The World runs the game: it holds the open scenes and their objects, the clocks, input,
// routines, tweens and engine systems, and steps one frame at a time.
//
// One frame (Step), in this order:
//    1. input is sampled; systems in FramePhase::AfterInput (the UI event system)
//    2. Start for components that need it
//    3. Update
//    4. routines waiting for the next frame, a time or a condition resume
//    5. fixed steps of 0.02 s, as many as the accumulated time allows: FixedUpdate, then
//       systems in FramePhase::FixedStep (bodies move, trigger contacts are reported)
//    6. tweens advance (their callbacks run here)
//    7. systems in FramePhase::Animate
//    8. LateUpdate; then systems in FramePhase::AfterLateUpdate
//    9. systems in FramePhase::Render
//   10. routines waiting for the end of the frame; deferred destroys; a requested scene switch;
//       systems in FramePhase::EndOfFrame
//
// No tree surgery happens while a phase walks its list: Destroy is deferred to step 10, and the
// phase lists are flat and never reordered while they run.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"
#include "engine/core/tween.h"

namespace gz {

struct WorldConfig {
  // Real time as the sum of unscaled steps instead of the wall clock: tests and replays.
  bool deterministic_clock = false;
  // Fixed steps one frame may run at most; the rest of the time is dropped, so a long stall
  // does not snowball into ever longer frames.
  int max_fixed_steps_per_frame = 8;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world running the current frame (or the last one made).
  static World* Current();

  // ---- The frame -----------------------------------------------------------------------
  void Step(float dt);
  const Time& time() const { return time_; }
  Time& mutable_time() { return time_; }
  // Negative or not a number: 0 (time stands still). Above 100 (infinity too): 100.
  void SetTimeScale(float scale);
  void SetInputSource(InputSource* source) { input_source_ = source; }
  Input& input() { return input_; }
  Tweens& tweens() { return tweens_; }
  RoutineScheduler& routines() { return routines_; }

  // App life: the backend reports these; systems (the preference store) react.
  void NotifyPause(bool paused);
  void NotifyQuit();
  bool quitRequested() const { return quit_requested_; }
  void RequestQuit() { quit_requested_ = true; }

  // ---- Systems -------------------------------------------------------------------------
  System& AddSystem(std::unique_ptr<System> system);
  template <class S>
  S* FindSystem() const {
    for (auto& s : systems_)
      if (auto* p = detail::FastCast<S>(s.get())) return p;
    for (auto& s : pending_systems_)
      if (auto* p = detail::FastCast<S>(s.get())) return p;
    return nullptr;
  }
  // The system of that type, made (from this World) on first use.
  template <class S>
  S& GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    if constexpr (std::is_constructible_v<S, World&>)
      return static_cast<S&>(AddSystem(std::make_unique<S>(*this)));
    else
      return static_cast<S&>(AddSystem(std::make_unique<S>()));
  }

  // ---- Scenes --------------------------------------------------------------------------
  SceneRegistry& sceneRegistry() { return registry_; }
  // Builds a scene now and makes it the active one (its components Awake when it is built).
  Scene& BuildScene(std::string name, const SceneBuilder& builder, int build_index = -1);
  // Replaces the open scenes with a registered one at the end of this frame.
  bool LoadScene(std::string_view name);
  bool LoadScene(int build_index);
  // Loads in the background: progress grows to 0.9 over frames, then the switch happens.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int build_index);
  // Opens a registered scene at once, replacing the open ones (start-up and tests).
  bool OpenScene(std::string_view name);
  Scene* activeScene() const { return active_scene_; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene& persistentScene() { return *persistent_; }
  // Moves a root object into the persistent scene, which survives scene loads.
  void DontDestroyOnLoad(GameObject& object);

  // ---- Objects -------------------------------------------------------------------------
  // A new object in the active scene (or under `parent`).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Deep copy with components; Refs into the copied tree point at the copies.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr,
                          bool world_position_stays = false);
  GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                          GameObject* parent = nullptr);
  // Deferred to the end of the frame (or `delay` seconds of scaled time later).
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component);

  // ---- Lookup (active objects only, first in hierarchy order) ---------------------------
  GameObject* Find(std::string_view name_or_path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const {
    T* found = nullptr;
    VisitObjects(include_inactive, [&](GameObject& g) {
      if (!found) found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const {
    std::vector<T*> out;
    VisitObjects(include_inactive, [&](GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Depth-first over every scene's objects; the visitor returns false to stop.
  void VisitObjects(bool include_inactive, const std::function<bool(GameObject&)>& visit) const;
  int objectCount() const { return static_cast<int>(objects_.size()); }

  // ---- Engine bookkeeping (GameObject and Component call these) -------------------------
  GameObject& NewObject(Scene* scene, std::string name, GameObject* parent);
  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object, bool was_active);
  void OnComponentEnabledChanged(Component& c, bool enabled);
  bool building() const { return building_ > 0; }
  bool inFrame() const { return in_frame_; }
  uint64_t NextCreationOrder() { return ++creation_counter_; }
  // Runs fn, logging "<Class>.<hook>: <message>" for any exception.
  static void Invoke(Component& c, const char* hook, const std::function<void()>& fn);

 private:
  struct PhaseList {
    std::vector<Component*> items;
    std::vector<Component*> adds;
    bool has_holes = false;
    void Add(Component* c) { adds.push_back(c); }
    void Remove(Component* c);
    void Merge();
  };
  struct DelayedDestroy {
    std::shared_ptr<detail::Life> life;
    GameObject* object;
    double at;  // on the scaled clock
  };
  // A scene's preparer running on its worker thread.
  struct Preparation {
    std::atomic<float> progress{0.0f};
    std::future<void> done;
    bool Ready() const { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  };
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null: at once
    std::shared_ptr<Preparation> preparation;  // null: the scene has no preparer
  };
  // Outside a frame a destroy is immediate, but one asked for by a hook waits until the
  // outermost engine call that ran the hook returns: the loops over objects and components
  // that call hooks never see them freed under them.
  class HookScope {
   public:
    explicit HookScope(World& world) : world_(world) { ++world_.hook_scope_depth_; }
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    World& world_;
  };

  void WarnBadStep(float dt);
  void ReplacePendingLoad(PendingLoad load);
  void AdvancePendingLoad();
  void MakeLive(Component& c);
  // Lists an activation or deactivation walks. A hook may switch another object on or off while
  // one is walked, so each depth of that nesting keeps its own lists, reused from frame to frame:
  // a tween that blinks an object on and off allocates nothing.
  struct ActivationLists {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::vector<std::shared_ptr<detail::Life>> lives;
  };
  class ActivationLease {
   public:
    explicit ActivationLease(World& world);
    ~ActivationLease();
    ActivationLease(const ActivationLease&) = delete;
    ActivationLease& operator=(const ActivationLease&) = delete;
    ActivationLists* operator->() const { return lists_; }
    ActivationLists& operator*() const { return *lists_; }

   private:
    World& world_;
    ActivationLists* lists_;
  };

  void ActivateComponents(std::vector<Component*>& batch, ActivationLists& lists);
  // Wakes or re-enables every component on the active objects of these trees.
  void ActivateTrees(std::span<GameObject* const> roots);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void RunStarts();
  void RunPhase(PhaseList& list, void (Component::*hook)(), const char* name);
  void RunSystems(FramePhase phase);
  void MergePendingSystems();
  void ProcessDestroys();
  void DrainDestroyQueues();
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c, bool free_now);
  struct Pose {
    Vec3 position;
    Quat rotation;
  };
  GameObject& InstantiateTree(const GameObject& original, GameObject* parent,
                              std::optional<Pose> world_pose);
  void SwitchToScene(const std::string& name);
  void CloseScene(Scene& scene);
  GameObject& CloneTree(const GameObject& original, GameObject* parent, RefRemap& remap,
                        std::vector<Component*>& made, bool is_root);

  WorldConfig config_;
  Time time_;
  Input input_;
  InputSource* input_source_ = nullptr;
  std::vector<InputEvent> frame_events_;
  Tweens tweens_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::unique_ptr<System>> pending_systems_;
  int systems_running_ = 0;
  SceneRegistry registry_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;
  PhaseList update_, fixed_update_, late_update_;
  std::vector<Component*> start_pending_;
  std::vector<std::unique_ptr<ActivationLists>> activation_lists_;
  size_t activation_depth_ = 0;
  std::vector<Component*> start_batch_;  // the list RunStarts walks
  std::vector<Ref<GameObject>> destroy_queue_;
  std::vector<Ref<Component>> destroy_component_queue_;
  std::vector<DelayedDestroy> delayed_destroys_;
  std::optional<PendingLoad> pending_load_;
  // Preparations of loads that a later load replaced: waited for only once they are done (or
  // when the world goes), so replacing a load never blocks a frame.
  std::vector<std::shared_ptr<Preparation>> abandoned_preparations_;
  std::chrono::steady_clock::time_point start_clock_;
  double fixed_accumulator_ = 0.0;
  uint64_t creation_counter_ = 0;
  int building_ = 0;
  int hook_scope_depth_ = 0;
  bool quit_requested_ = false;
  bool warned_bad_step_ = false;
  bool in_frame_ = false;
};

}  // namespace gz
