#pragma once
// A bounded lock-free queue for exactly one producer thread and one consumer thread. The game's
// main thread talks to the audio thread through it: pushing and popping never lock, never
// allocate and never wait, so neither side can stall the other.
//
// Each index is written by one side only; the other side reads it with acquire ordering, which
// makes the slot written before a release store visible. Each side also keeps a cached copy of
// the other's index so the shared cache line is only read when the queue looks full or empty.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace gz {

template <class T>
class SpscQueue {
  static_assert(std::is_trivially_copyable_v<T>, "slots are copied without constructors");

 public:
  // Room for at least `capacity` items (rounded up to a power of two).
  explicit SpscQueue(size_t capacity) {
    size_t size = 2;
    while (size < capacity + 1) size <<= 1;
    mask_ = size - 1;
    slots_ = std::make_unique<T[]>(size);
  }
  SpscQueue(const SpscQueue&) = delete;
  SpscQueue& operator=(const SpscQueue&) = delete;

  // ---- Producer side --------------------------------------------------------------------
  // Adds an item; false (and nothing changes) when the queue is full.
  bool TryPush(const T& item) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t next = (tail + 1) & mask_;
    if (next == head_cache_) {
      head_cache_ = head_.load(std::memory_order_acquire);
      if (next == head_cache_) return false;
    }
    slots_[tail] = item;
    tail_.store(next, std::memory_order_release);
    return true;
  }

  // Adds `count` items that become visible to the consumer together (it sees none or all);
  // false (and nothing changes) when they do not all fit.
  bool TryPushAll(const T* items, size_t count) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (FreeSlots(tail) < count) {
      head_cache_ = head_.load(std::memory_order_acquire);
      if (FreeSlots(tail) < count) return false;
    }
    for (size_t i = 0; i < count; ++i) slots_[(tail + i) & mask_] = items[i];
    tail_.store((tail + count) & mask_, std::memory_order_release);
    return true;
  }

  // ---- Consumer side --------------------------------------------------------------------
  // Takes the oldest item; false when the queue is empty.
  bool TryPop(T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_cache_) {
      tail_cache_ = tail_.load(std::memory_order_acquire);
      if (head == tail_cache_) return false;
    }
    item = slots_[head];
    head_.store((head + 1) & mask_, std::memory_order_release);
    return true;
  }

  // ---- Either side ----------------------------------------------------------------------
  // How many items can be held at once.
  size_t Capacity() const { return mask_; }
  // A snapshot; exact only when the other side is idle.
  size_t SizeApprox() const {
    const size_t tail = tail_.load(std::memory_order_acquire);
    const size_t head = head_.load(std::memory_order_acquire);
    return (tail - head) & mask_;
  }

 private:
  size_t FreeSlots(size_t tail) const { return mask_ - ((tail - head_cache_) & mask_); }

  // Separate cache lines, so the producer's and consumer's writes do not fight over one line.
  static constexpr size_t kLine = 64;
  alignas(kLine) std::atomic<size_t> head_{0};  // written by the consumer
  size_t tail_cache_ = 0;                       // consumer's copy of tail_
  alignas(kLine) std::atomic<size_t> tail_{0};  // written by the producer
  size_t head_cache_ = 0;                       // producer's copy of head_
  alignas(kLine) size_t mask_ = 0;
  std::unique_ptr<T[]> slots_;
};

}  // namespace gz
