#pragma once
// Scenes: named sets of root objects, built by code. The registry maps names and build indices
// to builder functions; the World loads them (at once or in the background).

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gz {

class GameObject;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int build_index);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return build_index_; }
  World& world() const { return *world_; }

  // A new active root object (or a child of `parent`) in this scene.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<GameObject*>& roots() const { return roots_; }

  // Engine bookkeeping.
  std::vector<GameObject*>& mutable_roots() { return roots_; }

 private:
  World* world_;
  std::string name_;
  int build_index_;
  std::vector<GameObject*> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;
// Work a scene can do before it is built, on a worker thread while a background load runs
// (making meshes, pictures and sounds into a cache its builder reads). It must not touch the
// world; it stores its own progress, 0 to 1, as it goes.
using ScenePreparer = std::function<void(std::atomic<float>& progress)>;

class SceneRegistry {
 public:
  // Registers a scene; the build index is the order of registration unless given.
  void Register(std::string name, SceneBuilder builder, int build_index = -1);
  bool Has(std::string_view name) const;
  // -1 when unknown.
  int IndexOf(std::string_view name) const;
  const std::string* NameOf(int build_index) const;
  const SceneBuilder* BuilderOf(std::string_view name) const;
  // A background load of the scene runs its preparer first; an immediate load skips it.
  void SetPreparer(std::string_view name, ScenePreparer prepare);
  const ScenePreparer* PreparerOf(std::string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    int index;
    SceneBuilder builder;
    ScenePreparer prepare;
  };
  std::vector<Entry> entries_;
};

// What LoadSceneAsync returns: progress grows over frames to 0.9 while the scene is prepared
// (with its preparer's progress when it has one, else by 0.3 a frame), then the switch happens
// at the end of a frame and it is done (progress 1).
struct AsyncOperation {
  float progress = 0.0f;
  bool isDone = false;
  // While false, preparation stops at 0.9 and the switch waits.
  bool allowSceneActivation = true;
};

}  // namespace gz
