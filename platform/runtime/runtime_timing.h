// The pauses of the platform's threads, shared by the runtime and its refresh loop.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace kestravon {

constexpr int kRefreshFirstSleep = 15;  // a refresh pass: 15 + 1 milliseconds
constexpr int kRefreshSecondSleep = 1;
constexpr int kCommandWatchMilliseconds = 64;
constexpr int kExitPollMilliseconds = 16;
constexpr int kHoldPollMilliseconds = 10;
constexpr int kTimedEventMilliseconds = 1;

inline void sleep_for_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Ends the process at once, from any thread, without the exit handlers (which would
// tear down the window toolkit on a thread that is not its own).
[[noreturn]] inline void end_process(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace kestravon
