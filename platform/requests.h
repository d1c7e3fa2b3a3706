// Flags through which the threads hand over work without taking a lock.
//
// Every writer sets its request before it sets the event flag, and event_check
// clears the event flag before it reads the requests. Both sides use sequentially
// consistent operations, so a request is either seen by the running check or
// leaves the event flag set for the next step boundary.
#pragma once

#include <atomic>
#include <cstdint>

namespace kestravon {

constexpr unsigned kAckDriver = 1;
constexpr unsigned kAckTimedEvent = 2;
constexpr unsigned kAckAll = kAckDriver | kAckTimedEvent;

struct Requests {
  std::atomic<std::uint32_t> event_flag{0};
  std::atomic<bool> stop{false};   // set once by the orderly exit, never cleared
  std::atomic<bool> pause{false};  // Pause key; ended by the next key press
  std::atomic<bool> end{false};    // quit, No in the error box, Alt+F4, Ctrl+Break
  std::atomic<bool> close{false};  // the window's close button or Close menu entry
  std::atomic<bool> command_running{false};
  std::atomic<unsigned> commands_started{0};  // counted before command_running is raised
  std::atomic<std::uint32_t> pending_error{0};
  std::atomic<unsigned> exit_acks{0};

  void raise_pause() {
    pause.store(true);
    event_flag.store(1);
  }
  void raise_stop() {
    stop.store(true);
    event_flag.store(1);
  }
  // Each thread adds its own bit and never clears another's.
  void acknowledge_exit(unsigned who) { exit_acks.fetch_or(who); }
  bool all_acknowledged() const { return (exit_acks.load() & kAckAll) == kAckAll; }
};

}  // namespace kestravon
