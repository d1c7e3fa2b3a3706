// The platform's own threads: the refresh thread, which turns the text screen into
// frames, watches the commands, looks for the requests that end the program and
// carries out the orderly exit; and the timed-event thread, idle but for the exit.
#include <algorithm>
#include <thread>

#include "platform/runtime/runtime.h"
#include "platform/runtime/runtime_timing.h"

namespace kestravon {

namespace {

constexpr unsigned kBlinkFrames = 8;  // shown for 8 frames, hidden for the next 8

}  // namespace

void Runtime::start_threads() {
  std::thread([this] { refresh_loop(); }).detach();
  std::thread([this] { timed_event_loop(); }).detach();
}

void Runtime::refresh_loop() {
  unsigned pass = 0;
  unsigned framed_command = requests.commands_started.load();
  unsigned counted = framed_command;  // commands counted at the previous look
  for (;;) {
    if (requests.close.load()) orderly_exit();
    // The count is read first: a command seen running is this one or a later one.
    const unsigned command = requests.commands_started.load();
    const bool running = requests.command_running.load();
    // A command that has ended since the previous look counts as an end even when
    // the next one runs already: the end request is looked at.
    if ((!running || command != counted) && requests.end.load()) orderly_exit();
    counted = command;
    if (running) {
      // One more frame of what was printed before the command, then only the
      // close request is looked at until the command has ended.
      if (command != framed_command) make_frame();
      framed_command = command;
      sleep_for_ms(kCommandWatchMilliseconds);
      continue;
    }
    if (++pass % 2 == 0 && !requests.pause.load()) make_frame();
    sleep_for_ms(kRefreshFirstSleep);
    sleep_for_ms(kRefreshSecondSleep);
  }
}

void Runtime::make_frame() {
  screen.snapshot(picture_.cells);
  picture_.cursor = screen.cursor_view();
  // The blink phase only matters while something on the screen blinks.
  const bool phase_visible = (frame_count_++ / kBlinkFrames) % 2 == 0;
  const bool blinking = picture_.cursor.visible ||
                        std::any_of(picture_.cells.begin(), picture_.cells.end(), [](CellValue c) {
                          return attribute_blinks(cell_attribute(c));
                        });
  picture_.blink_visible = phase_visible || !blinking;
  const FrameStore::RowMask rows =
      have_shown_ ? changed_rows(picture_, shown_) : FrameStore::kAllRows;
  if (rows == 0) return;  // the window already shows this picture
  render_frame(picture_, frames.back());
  frames.publish(rows);
  shown_ = picture_;
  have_shown_ = true;
}

void Runtime::timed_event_loop() {
  while (!requests.stop.load()) sleep_for_ms(kTimedEventMilliseconds);
  requests.acknowledge_exit(kAckTimedEvent);
}

void Runtime::orderly_exit() {
  requests.raise_stop();
  while (!requests.all_acknowledged()) sleep_for_ms(kExitPollMilliseconds);
  end_process(0);
}

}  // namespace kestravon
