// The per-step check, runtime errors and the error box, on the real runtime with
// message boxes answered by the test.
#include "platform/runtime/runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fake_message_box.h"

namespace kestravon {
namespace {

using namespace std::chrono_literals;
using test_support::fake_message_boxes;

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& boxes = fake_message_boxes();
    std::lock_guard<std::mutex> lock(boxes.mutex);
    boxes.shown.clear();
    boxes.answer_yes = true;
  }

  // Runs event_check on a thread of its own, as the driver thread would. The thread
  // is left behind when the check ends the program (end_program never returns).
  static bool check_returns_within(Runtime& rt, unsigned step, std::chrono::milliseconds limit) {
    auto returned = std::make_shared<std::atomic<bool>>(false);
    std::thread([&rt, step, returned] {
      rt.event_check(step, 0, nullptr);
      returned->store(true);
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!returned->load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    return returned->load();
  }
};

TEST_F(RuntimeTest, ErrorBoxNamesTheStepAndYesGoesOn) {
  struct Case {
    unsigned error, step, include_line;
    const char* include_file;
    const char* caption;
    const char* text;
  };
  const Case cases[] = {
      {5, 67, 0, nullptr, "Unhandled Error #5",
       "Line: 67 (in main module)\nIllegal function call\nContinue?"},
      {5, 3, 0, nullptr, "Unhandled Error #5",
       "Line: 3 (in main module)\nIllegal function call\nContinue?"},
      {5, 3, 12, "part.inc", "Unhandled Error #5",
       "Line: 12 (in part.inc)\nIllegal function call\nContinue?"},
  };
  for (const Case& c : cases) {
    SetUp();
    Runtime rt;
    rt.raise_error(c.error);
    EXPECT_TRUE(rt.event_flag());
    rt.event_check(c.step, c.include_line, c.include_file);
    const auto boxes = fake_message_boxes().boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(rt.requests.pending_error.load(), 0u);
    EXPECT_FALSE(rt.event_flag());
    EXPECT_FALSE(rt.requests.end.load());
  }
}

TEST_F(RuntimeTest, ASecondErrorIsDroppedWhileOneIsPending) {
  Runtime rt;
  rt.set_color(32, 0, 0, 3);  // foreground out of range: error 5
  rt.raise_error(6);
  EXPECT_EQ(rt.screen.attribute(), make_attribute(7, 0, false));  // nothing changed
  rt.event_check(4, 0, nullptr);
  const auto boxes = fake_message_boxes().boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Unhandled Error #5");
  EXPECT_EQ(rt.requests.pending_error.load(), 0u);
}

TEST_F(RuntimeTest, NoInTheErrorBoxEndsTheProgram) {
  auto* rt = new Runtime;  // left to the thread that never returns
  fake_message_boxes().answer_yes = false;
  rt->raise_error(5);
  EXPECT_FALSE(check_returns_within(*rt, 70, 200ms));
  EXPECT_TRUE(rt->requests.end.load());
  EXPECT_EQ(rt->requests.exit_acks.load() & kAckDriver, kAckDriver);
}

TEST_F(RuntimeTest, StopComesBeforeAPendingError) {
  auto* rt = new Runtime;
  rt->raise_error(5);
  rt->requests.raise_stop();
  EXPECT_FALSE(check_returns_within(*rt, 30, 200ms));
  EXPECT_TRUE(fake_message_boxes().boxes().empty());
  EXPECT_EQ(rt->requests.exit_acks.load() & kAckDriver, kAckDriver);
}

TEST_F(RuntimeTest, PauseHoldsUntilItEndsAndStopEndsAHold) {
  Runtime rt;
  rt.requests.raise_pause();
  std::atomic<bool> returned{false};
  std::thread driver([&] {
    rt.event_check(115, 0, nullptr);
    returned = true;
  });
  std::this_thread::sleep_for(60ms);
  EXPECT_FALSE(returned.load());
  rt.requests.pause.store(false);  // the next key press
  driver.join();
  EXPECT_TRUE(returned.load());

  auto* held = new Runtime;
  held->requests.raise_pause();
  EXPECT_FALSE(check_returns_within(*held, 115, 60ms));
  held->requests.raise_stop();
  const auto deadline = std::chrono::steady_clock::now() + 200ms;
  while ((held->requests.exit_acks.load() & kAckDriver) == 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  EXPECT_EQ(held->requests.exit_acks.load() & kAckDriver, kAckDriver);
}

TEST_F(RuntimeTest, RequestsRaisedDuringACheckAreNotLost) {
  // Writers set their request before the flag; the check clears the flag before it
  // reads the requests. Whatever the interleaving, a raised error is either shown by
  // the running check or left flagged for the next boundary.
  for (int round = 0; round < 50; ++round) {
    SetUp();
    Runtime rt;
    std::thread writer([&] { rt.raise_error(5); });
    rt.event_check(10, 0, nullptr);
    writer.join();
    if (fake_message_boxes().boxes().empty()) {
      ASSERT_TRUE(rt.event_flag()) << "round " << round;
      rt.event_check(11, 0, nullptr);
    }
    ASSERT_EQ(fake_message_boxes().boxes().size(), 1u) << "round " << round;
  }
}

// The refresh thread, with the requests set by hand as the driver thread and the
// command runner set them. It begins the orderly exit by raising the stop request;
// no driver thread acknowledges that here, so the process goes on, and each runtime
// is left behind with its threads.
class RefreshThreadTest : public ::testing::Test {
 protected:
  static Requests& started_runtime() {
    auto* rt = new Runtime;
    rt->start_threads();
    return rt->requests;
  }
  static void start_command(Requests& r) {
    r.commands_started.fetch_add(1);  // counted before it is raised, as the runner does
    r.command_running.store(true);
  }
  static bool stop_within(const Requests& r, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!r.stop.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    return r.stop.load();
  }
};

TEST_F(RefreshThreadTest, EndRequestWaitsForTheCommandAndNoLonger) {
  // With the next command started at once, the refresh thread never finds a moment
  // when none runs: the changed count tells it that the first one has ended.
  for (const bool next_at_once : {true, false}) {
    SCOPED_TRACE(next_at_once ? "the next command starts at once" : "no command follows");
    Requests& r = started_runtime();
    start_command(r);
    std::this_thread::sleep_for(100ms);   // the refresh thread watches the command
    r.end.store(true);                    // Alt+F4 or Ctrl+Break
    EXPECT_FALSE(stop_within(r, 300ms));  // not while the command runs
    r.command_running.store(false);
    if (next_at_once) start_command(r);
    EXPECT_TRUE(stop_within(r, 1000ms));
    EXPECT_EQ(r.command_running.load(), next_at_once);
  }
}

TEST_F(RefreshThreadTest, CloseRequestIsSeenWhileACommandRuns) {
  Requests& r = started_runtime();
  start_command(r);
  std::this_thread::sleep_for(100ms);
  r.close.store(true);
  EXPECT_TRUE(stop_within(r, 1000ms));
  EXPECT_TRUE(r.command_running.load());
}

TEST_F(RuntimeTest, EmptyCommandLineIsAnIllegalFunctionCall) {
  Runtime rt;
  rt.run_hidden("", kRunHidden);
  EXPECT_EQ(rt.requests.pending_error.load(), 5u);
  EXPECT_TRUE(rt.event_flag());
}

}  // namespace
}  // namespace kestravon
