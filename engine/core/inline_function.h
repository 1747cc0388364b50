#pragma once
// InlineFunction: a copyable callable like std::function that keeps callables of up to N bytes
// inside itself. std::function keeps only trivially copyable callables of two pointers in place,
// so a lambda that holds a Ref (a pointer and a shared life record) costs a heap allocation
// each time a tween or a routine is made with it; one of these does not. Bigger callables still
// work: they go to the heap, as with std::function.
//
//   InlineFunction<void(), 48> done = [self] { if (auto* s = self.Get()) s->Close(); };
//   if (done) done();

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace gz {

template <class Signature, size_t N>
class InlineFunction;

template <class R, class... Args, size_t N>
class InlineFunction<R(Args...), N> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: converts from any callable, as std::function does
    if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;  // an empty std::function or a null function pointer
    }
    if constexpr (kFitsInside<D>) {
      new (buffer_) D(std::forward<F>(f));
    } else {
      new (buffer_) D*(new D(std::forward<F>(f)));
    }
    ops_ = &kOps<D>;
  }
  InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
    if (ops_) ops_->copy(buffer_, o.buffer_);
  }
  InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
    if (ops_) ops_->move(buffer_, o.buffer_);
    o.Reset();
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      InlineFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      ops_ = o.ops_;
      if (ops_) ops_->move(buffer_, o.buffer_);
      o.Reset();
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Calling an empty one throws std::bad_function_call, as std::function does.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->call(const_cast<std::byte*>(buffer_), std::forward<Args>(args)...);
  }

 private:
  template <class D>
  static constexpr bool kFitsInside =
      sizeof(D) <= N &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  struct Ops {
    R (*call)(std::byte*, Args&&...);
    void (*copy)(std::byte*, const std::byte*);
    void (*move)(std::byte*, std::byte*);  // leaves the source to be destroyed
    void (*destroy)(std::byte*);
  };

  template <class D>
  static D& Target(std::byte* b) {
    if constexpr (kFitsInside<D>) {
      return *std::launder(reinterpret_cast<D*>(b));
    } else {
      return **std::launder(reinterpret_cast<D**>(b));
    }
  }
  template <class D>
  static constexpr Ops kOps = {
      [](std::byte* b, Args&&... args) -> R { return Target<D>(b)(std::forward<Args>(args)...); },
      [](std::byte* to, const std::byte* from) {
        const D& f = Target<D>(const_cast<std::byte*>(from));
        if constexpr (kFitsInside<D>) {
          new (to) D(f);
        } else {
          new (to) D*(new D(f));
        }
      },
      [](std::byte* to, std::byte* from) {
        if constexpr (kFitsInside<D>) {
          new (to) D(std::move(Target<D>(from)));
        } else {
          // The heap copy changes hands; the source forgets it.
          new (to) D*(Target<D*>(from));
          Target<D*>(from) = nullptr;
        }
      },
      [](std::byte* b) {
        if constexpr (kFitsInside<D>) {
          Target<D>(b).~D();
        } else {
          delete Target<D*>(b);
        }
      },
  };

  void Reset() {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) std::byte buffer_[N < sizeof(void*) ? sizeof(void*) : N];
  const Ops* ops_ = nullptr;
};

}  // namespace gz
