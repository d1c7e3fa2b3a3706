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
  // Set by the window thread (Pause), the refresh thread (the orderly exit) and the
  // driver thread (an error); cleared by the driver thread's per-step check alone.
  std::atomic<std::uint32_t> event_flag{0};
  // The refresh thread, once, as the orderly exit begins; never cleared.
  std::atomic<bool> stop{false};
  // The window thread: the Pause key sets it, the next key press clears it.
  std::atomic<bool> pause{false};
  // The window thread (Alt+F4, Ctrl+Break) and the driver thread (the quit, No in
  // the error box); never cleared.
  std::atomic<bool> end{false};
  // The window thread: the close button, Close in the window menu, the window gone.
  std::atomic<bool> close{false};
  // The driver thread's command runner, around each command it waits for; the
  // count first.
  std::atomic<bool> command_running{false};
  std::atomic<unsigned> commands_started{0};
  // The driver thread: raised by a failing operation, cleared by Yes in the error box.
  std::atomic<std::uint32_t> pending_error{0};
  // The driver and timed-event threads, each its own bit.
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
