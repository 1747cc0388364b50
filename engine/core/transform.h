#pragma once
// Transform: every game object's place in the hierarchy and in space. Local values are stored;
// world values are derived through the parents and cached until something above changes.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace gz {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  static constexpr const char* kTypeName = "Transform";
  GameObject& gameObject() const { return *owner_; }
  // A transform lives and dies with its object, so handles to it share the object's life.
  const std::shared_ptr<detail::Life>& Life() const;

  // ---- Local pose (relative to the parent) -------------------------------------------
  Vec3 localPosition() const { return local_position_; }
  Quat localRotation() const { return local_rotation_; }
  Vec3 localScale() const { return local_scale_; }
  Vec3 localEulerAngles() const { return local_rotation_.EulerAngles(); }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  // ---- World pose --------------------------------------------------------------------
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 p, Quat q);

  // ---- Axes and conversions ----------------------------------------------------------
  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  Vec3 TransformVector(Vec3 local) const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

  // Moves and turns.
  void Translate(Vec3 delta, bool in_world_space = false);
  void Rotate(Vec3 euler_degrees, bool in_world_space = false);
  void LookAt(Vec3 world_target, Vec3 world_up = Vec3::Up());

  // ---- Hierarchy ---------------------------------------------------------------------
  Transform* parent() const { return parent_; }
  // Keeps the world pose when world_position_stays (the default), else keeps the local values.
  void SetParent(Transform* parent, bool world_position_stays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  // A descendant by path of names ("Head/Nose"), inactive ones included; nullptr when absent.
  Transform* Find(std::string_view path) const;
  // Incremented whenever the world pose of this transform may have changed.
  uint64_t version() const;
  // Engine bookkeeping: unhooks from the parent without any callbacks (a destroy).
  void DetachFromParentForEngine() { DetachFromParent(); }

 private:
  friend class GameObject;
  void MarkDirty();
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  mutable Mat4 world_matrix_;
  mutable bool dirty_ = true;
  mutable uint64_t version_ = 1;
};

}  // namespace gz
