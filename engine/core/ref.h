#pragma once
// Ref<T>: a weak handle to a game object or component. It reads as missing once its target is
// destroyed; dereferencing a missing handle throws MissingReferenceError, which the engine turns
// into a logged error at the callback boundary instead of a crash.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/object.h"

namespace gz {

namespace detail {
template <class T>
constexpr const char* RefTypeName() {
  if constexpr (requires { T::kTypeName; }) {
    return T::kTypeName;
  } else {
    return "Object";
  }
}
}  // namespace detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
  Ref(T& target) : ptr_(&target), life_(target.Life()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.Get()), life_(ptr_ ? ptr_->Life() : nullptr) {}

  // The target, or nullptr when never set or destroyed.
  T* Get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  // The target's life record (null when never set), for tools that name a target of any type.
  const detail::Life* LifeRecord() const { return life_.get(); }
  // Set once and destroyed since.
  bool IsDestroyed() const { return life_ && !life_->alive; }
  explicit operator bool() const { return Get() != nullptr; }

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T& Checked() const {
    if (T* p = Get()) return *p;
    if (IsDestroyed())
      throw MissingReferenceError(std::string("The ") + detail::RefTypeName<T>() +
                                  " has been destroyed but is still being accessed");
    throw MissingReferenceError(std::string("A reference to ") + detail::RefTypeName<T>() +
                                " has not been assigned");
  }

  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace gz
