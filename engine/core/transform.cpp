/*
 * Holds a node's local position, rotation and scale, and derives its world pose through the chain
 * of parents. Setters store local values and call MarkDirty; the world matrix is rebuilt only when
 * localToWorldMatrix is next asked for. World setters convert into the parent's space and then use
 * the local setters. SetParent relinks the tree and tells the owning object before and after the
 * change.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace gz {

void Transform::MarkDirty() {
  // Children already dirty have dirty subtrees too (they were marked together), so stop there.
  if (dirty_) {
    // The version still moves on, because the local values changed again even though the matrix
    // was already stale.
    ++version_;
    return;
  }
  dirty_ = true;
  ++version_;
  for (Transform* c : children_) c->MarkDirty();
}

uint64_t Transform::version() const { return version_; }

const std::shared_ptr<detail::Life>& Transform::Life() const { return owner_->Life(); }

void Transform::SetLocalPosition(Vec3 p) {
  local_position_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  local_rotation_ = q.Normalized();
  MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
  local_scale_ = s;
  MarkDirty();
}

// The parent's matrix is brought up to date before this one is marked clean, so a clean node has
// no dirty ancestor. MarkDirty relies on that when it stops early.
const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Mat4 local = Mat4::TRS(local_position_, local_rotation_, local_scale_);
    world_matrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_matrix_;
}

// Uses only the parent's matrix, so reading a position does not rebuild this node's own.
Vec3 Transform::position() const {
  return parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

// Multiplies the scales axis by axis and ignores rotations, so x scales of 2 and 3 give 6 even if
// the child is turned.
Vec3 Transform::lossyScale() const {
  Vec3 s = local_scale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->local_scale_);
  return s;
}

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return localToWorldMatrix().MultiplyPoint3x4(local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Under a non-uniformly scaled parent a turned child's frame is skewed, which no rotation and
  // scale pair undoes: the matrix inverse does. Only a flattened frame (a zero scale) has none;
  // there the axes that still have a size are undone and the flat ones read 0.
  const Vec3 s = lossyScale();
  // A scale of 0.001 on each axis gives 1e-9 and still takes the matrix path. With scale (2, 0,
  // 1), no rotation and an offset of (4, 5, 3), the code below returns (2, 0, 3).
  if (std::fabs(s.x * s.y * s.z) > 1e-12f)
    return localToWorldMatrix().Inverse().MultiplyPoint3x4(world);
  Vec3 p = rotation().Inverse() * (world - position());
  auto safe = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
  return {safe(p.x, s.x), safe(p.y, s.y), safe(p.z, s.z)};
}

Vec3 Transform::TransformVector(Vec3 local) const {
  return localToWorldMatrix().MultiplyVector(local);
}

void Transform::Translate(Vec3 delta, bool in_world_space) {
  SetPosition(position() + (in_world_space ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vec3 euler_degrees, bool in_world_space) {
  Quat r = Quat::Euler(euler_degrees);
  // A turn about the world axes multiplies from the left of the world rotation, one about the
  // node's own axes from the right of the local rotation.
  if (in_world_space)
    SetRotation(r * rotation());
  else
    SetLocalRotation(local_rotation_ * r);
}

void Transform::LookAt(Vec3 world_target, Vec3 world_up) {
  Vec3 d = world_target - position();
  // A target closer than about 1e-6 gives no usable direction, so the rotation is kept.
  if (d.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(d, world_up));
}

// Changes only the links; the caller has to mark the node dirty, as its world pose no longer
// depends on the old parent.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* new_parent, bool world_position_stays) {
  if (new_parent == parent_) return;
  // IsChildOf counts the node itself, so this also refuses making it its own parent.
  if (new_parent && new_parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose and the active state depend on the old parent, so they are read before the
  // links change.
  const Vec3 world_pos = position();
  const Quat world_rot = rotation();
  const Vec3 world_scale = lossyScale();
  const bool was_active = owner_->activeInHierarchy();
  owner_->OnParentChanging(new_parent ? &new_parent->gameObject() : nullptr);
  DetachFromParent();
  parent_ = new_parent;
  if (parent_) parent_->children_.push_back(this);
  if (world_position_stays) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(world_pos) : world_pos;
    local_rotation_ = parent_ ? parent_->rotation().Inverse() * world_rot : world_rot;
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::One();
    auto safe = [](float v, float d) { return d == 0.0f ? 0.0f : v / d; };
    // A world scale of 6 under a parent scale of 3 becomes 2 locally; an axis the parent flattens
    // to 0 becomes 0 instead of dividing by zero.
    local_scale_ = {safe(world_scale.x, ps.x), safe(world_scale.y, ps.y), safe(world_scale.z, ps.z)};
  }
  // A node that was already dirty would make MarkDirty stop at once; clearing the flag makes it
  // reach the children as well.
  dirty_ = false;
  MarkDirty();
  owner_->OnParentChanged(was_active);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return owner_->RootIndex();
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) {
    owner_->SetRootIndex(index);
    return;
  }
  auto& s = parent_->children_;
  // The index counts places in the list without this node: moving a to 2 in [a, b, c] leaves [b,
  // c], then gives [b, c, a]. Larger values are clamped to the end, which SetAsLastSibling uses.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

// Each part takes the first child of that name and does not go back: with two children a, a/b
// fails if only the second has b. An empty path gives this node, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

}  // namespace gz
