// Keys typed into the window wait here until the line input takes them.
//
// One producer (the window thread) and one consumer (the driver thread), no lock:
// only the producer moves the tail, after storing the entry; only the consumer
// moves the head, after reading it. One slot always stays empty, so 16 slots hold
// 15 entries and a full buffer is told from an empty one.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace kestravon {

// A character code and the key's scan code. An extended key (arrows, function
// keys, Alt with a letter...) has the character code 0.
struct KeyEntry {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool extended() const { return code == 0; }
};

class KeyBuffer {
 public:
  static constexpr unsigned kSlots = 16;
  static constexpr unsigned kCapacity = kSlots - 1;

  // Returns false, dropping the key, when 15 entries already wait.
  bool push(KeyEntry entry) {
    const unsigned tail = tail_.load(std::memory_order_relaxed);
    const unsigned next = (tail + 1) % kSlots;
    if (next == head_.load(std::memory_order_acquire)) return false;
    slots_[tail] = entry;
    tail_.store(next, std::memory_order_release);
    return true;
  }

  bool pop(KeyEntry& entry) {
    const unsigned head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) return false;
    entry = slots_[head];
    head_.store((head + 1) % kSlots, std::memory_order_release);
    return true;
  }

 private:
  std::array<KeyEntry, kSlots> slots_{};
  std::atomic<unsigned> head_{0};
  std::atomic<unsigned> tail_{0};
};

}  // namespace kestravon
