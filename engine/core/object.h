#pragma once
// Identity and lifetime shared by game objects and components. Every engine object carries a
// small life record that handles (Ref<T>), routines and tweens hold, so they can tell when the
// object is gone without keeping it alive.

#include <memory>
#include <stdexcept>
#include <string>

namespace gz {

class GameObject;
class Object;

namespace detail {
struct Life {
  bool alive = true;
  // What the record belongs to, so a tool can name a handle's target without knowing its type.
  const Object* self = nullptr;
};
}  // namespace detail

// Thrown when code dereferences a handle whose object was destroyed or never set. The engine
// catches it at every callback boundary and logs "<Class>.<callback>: <message>".
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Object {
 public:
  Object() : life_(NewLife()) {}
  // A copy is a new object with its own life.
  Object(const Object&) : life_(NewLife()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::Life>& Life() const { return life_; }
  // The game object this is, or belongs to (a component's owner); for tools that name targets.
  virtual const GameObject* OwnerObject() const { return nullptr; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Life> NewLife() {
    auto life = std::make_shared<detail::Life>();
    life->self = this;
    return life;
  }
  std::shared_ptr<detail::Life> life_;
};

}  // namespace gz
