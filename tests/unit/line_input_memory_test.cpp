// Line input keeps two copies of the screen while it waits; when the memory for
// either cannot be had, it ends in the critical error box with that copy's number.
// This test binary replaces the allocation that the copies use, so that it can fail.
#include <gtest/gtest.h>

#include <new>

#include "line_input_env.h"
#include "platform/screen/line_input.h"

namespace {
int g_fail_at = 0;  // the nothrow allocation (counted from 1) that fails; 0 for none
int g_count = 0;
}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (g_fail_at != 0 && ++g_count == g_fail_at) return nullptr;
  try {
    return ::operator new(size);  // the usual allocation, which the usual delete frees
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}

namespace kestravon {
namespace {

TEST(LineInputMemory, EachScreenCopyHasItsCriticalErrorNumber) {
  for (int copy = 1; copy <= 2; ++copy) {
    TextScreen screen;
    KeyBuffer keys;
    test_support::ScriptedKeys env(keys, test_support::ScriptedKeys::typed("f\r"));
    std::string answer;
    g_count = 0;
    g_fail_at = copy;
    unsigned reported = 0;
    try {
      input_line(screen, keys, env, answer, true);
    } catch (const test_support::CriticalError& e) {
      reported = e.number;
    }
    g_fail_at = 0;
    EXPECT_EQ(reported, copy == 1 ? kCriticalFirstScreenCopy : kCriticalSecondScreenCopy);
    EXPECT_EQ(screen.row(), 1);  // nothing was echoed
  }
}

}  // namespace
}  // namespace kestravon
