#pragma once
// GameObject: a named node of the scene with a transform, a tag, a layer, an active flag, children
// and components. Objects are made through a Scene or the World and freed by Destroy, at the end
// of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace gz {

class Scene;
class World;

class GameObject : public Object {
 public:
  static constexpr const char* kTypeName = "GameObject";

  GameObject(World& world, Scene* scene, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  const GameObject* OwnerObject() const override { return this; }

  std::string name;
  std::string tag = "Untagged";

  // ---- Place -------------------------------------------------------------------------
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  Scene* scene() const;  // the scene of its root object
  GameObject* parent() const;
  // Slash-separated names from the root ("Canvas/Panel/Button").
  std::string Path() const;

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0..31
  bool CompareTag(std::string_view t) const { return tag == t; }

  // ---- Activation --------------------------------------------------------------------
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // ---- Components --------------------------------------------------------------------
  // Adds a component. During a scene build it becomes live when the build ends; at run time
  // it becomes live at once (when the object is active).
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
  }
  // Self first, then children depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject().GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, include_inactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Engine bookkeeping.
  uint64_t creation_order() const { return creation_; }
  void OnParentChanging(GameObject* new_parent);
  void OnParentChanged(bool was_active);
  int RootIndex() const;
  void SetRootIndex(int index);
  void SetSceneForRoot(Scene* scene) { scene_ = scene; }
  Scene* root_scene_field() const { return scene_; }
  void MarkDestroyedForEngine() { MarkDestroyed(); }
  // Marks a component destroyed; frees it now or together with the object.
  void MarkComponentDestroyed(Component& c, bool free_now);
  void SetActiveSelfForEngine(bool active) { active_self_ = active; }
  Component& AttachForEngine(std::unique_ptr<Component> c) {
    Component& ref = *c;
    Attach(std::move(c));
    return ref;
  }

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = detail::ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
    for (Transform* c : transform_.children())
      c->gameObject().CollectInChildren<T>(out, include_inactive);
  }
  void Attach(std::unique_ptr<Component> c);

  World* world_;
  Scene* scene_;  // meaningful for root objects only
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool active_self_ = true;
  uint64_t creation_;
};

// ---- Component templates that need GameObject ----------------------------------------
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return owner_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool include_inactive) const {
  return owner_->GetComponentsInChildren<T>(include_inactive);
}

}  // namespace gz
