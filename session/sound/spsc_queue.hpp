#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace drelko::sound {

// A fixed-capacity first-in first-out queue between exactly one producer thread and one consumer
// thread. Neither side blocks or allocates: the slots are allocated once, up front, so the
// consumer may be a real-time audio callback.
template <typename T, std::size_t Capacity>
class SpscQueue {
    static_assert(Capacity >= 2 && (Capacity & (Capacity - 1)) == 0,
                  "the capacity is a power of two so that indices wrap with a mask");

  public:
    SpscQueue() : slots_(std::make_unique<T[]>(Capacity)) {}
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    static constexpr std::size_t capacity() { return Capacity; }

    // Producer side: copies the item in; false, and nothing changes, when the queue is full.
    bool push(const T& item) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - head_.load(std::memory_order_acquire) == Capacity) return false;
        slots_[tail & (Capacity - 1)] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: copies the oldest item into `out` and removes it; false when empty.
    bool pop(T& out) {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return false;
        out = slots_[head & (Capacity - 1)];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: the oldest item without removing it (valid until `drop`); none when empty.
    const T* peek() const {
        const std::size_t head = head_.load(std::memory_order_relaxed);
        if (head == tail_.load(std::memory_order_acquire)) return nullptr;
        return &slots_[head & (Capacity - 1)];
    }
    // Consumer side: removes the item that `peek` showed.
    void drop() {
        head_.store(head_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

  private:
    // Producer and consumer counters on their own cache lines so that they do not contend.
    static constexpr std::size_t kLine = 64;
    std::unique_ptr<T[]> slots_;
    alignas(kLine) std::atomic<std::size_t> head_{0};
    alignas(kLine) std::atomic<std::size_t> tail_{0};
};

}  // namespace drelko::sound
