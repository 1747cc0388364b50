#pragma once
// Identity and lifetime shared by game objects and components. Every engine object carries a
// small life record that handles (Ref<T>), routines and tweens hold, so they can tell when the
// object is gone without keeping it alive.

#include <memory>
#include <stdexcept>
#include <string>

namespace gz {

namespace detail {
struct Life {
  bool alive = true;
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
  Object() : life_(std::make_shared<detail::Life>()) {}
  // A copy is a new object with its own life.
  Object(const Object&) : life_(std::make_shared<detail::Life>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<detail::Life>& Life() const { return life_; }

 protected:
  void MarkDestroyed() { life_->alive = false; }

 private:
  std::shared_ptr<detail::Life> life_;
};

}  // namespace gz
