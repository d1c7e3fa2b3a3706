// The key buffer: order, capacity, and one producer with one consumer on two threads.
#include "platform/screen/key_buffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kestravon {
namespace {

TEST(KeyBuffer, FirstInFirstOutUpTo15Entries) {
  KeyBuffer b;
  KeyEntry e;
  EXPECT_FALSE(b.pop(e));
  for (unsigned i = 1; i <= 15; ++i) EXPECT_TRUE(b.push({static_cast<std::uint8_t>(i), 0})) << i;
  EXPECT_FALSE(b.push({16, 0}));  // the 16th key is dropped, the waiting ones stay
  for (unsigned i = 1; i <= 15; ++i) {
    ASSERT_TRUE(b.pop(e));
    EXPECT_EQ(e.code, i);
  }
  EXPECT_FALSE(b.pop(e));
  // Wrapping around the slots keeps the order.
  for (unsigned round = 0; round < 40; ++round) {
    EXPECT_TRUE(b.push({static_cast<std::uint8_t>(round), 0x48}));
    ASSERT_TRUE(b.pop(e));
    EXPECT_EQ(e.code, round);
    EXPECT_EQ(e.scan, 0x48);
  }
}

TEST(KeyBuffer, ExtendedEntriesCarryTheirScanCode) {
  KeyBuffer b;
  b.push({0, 0x4B});
  KeyEntry e;
  ASSERT_TRUE(b.pop(e));
  EXPECT_TRUE(e.extended());
  EXPECT_EQ(e.scan, 0x4B);
}

// Run under the thread sanitizer: one writer, one reader, no lock.
TEST(KeyBuffer, ProducerAndConsumerOnTwoThreads) {
  KeyBuffer b;
  constexpr unsigned kKeys = 200000;
  std::atomic<bool> done{false};
  std::thread producer([&] {
    unsigned next = 0;
    while (next < kKeys) {
      if (b.push({static_cast<std::uint8_t>(next % 251 + 1), static_cast<std::uint8_t>(next % 7)}))
        ++next;
      else
        std::this_thread::yield();
    }
    done = true;
  });
  unsigned expected = 0;
  KeyEntry e;
  while (expected < kKeys) {
    if (b.pop(e)) {
      ASSERT_EQ(e.code, expected % 251 + 1);
      ASSERT_EQ(e.scan, expected % 7);
      ++expected;
    } else {
      std::this_thread::yield();
    }
  }
  producer.join();
  EXPECT_TRUE(done);
  EXPECT_FALSE(b.pop(e));
}

}  // namespace
}  // namespace kestravon
