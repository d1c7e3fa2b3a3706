#include "platform/runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "platform/message_box.h"

namespace kestravon {

namespace {

constexpr int kRefreshFirstSleep = 15;  // a refresh pass: 15 + 1 milliseconds
constexpr int kRefreshSecondSleep = 1;
constexpr int kCommandWatchMilliseconds = 64;
constexpr int kExitPollMilliseconds = 16;
constexpr int kHoldPollMilliseconds = 10;
constexpr int kTimedEventMilliseconds = 1;
constexpr unsigned kBlinkFrames = 8;  // shown for 8 frames, hidden for the next 8

void sleep_for_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

[[noreturn]] void end_process(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

}  // namespace

const char* error_message(unsigned number) {
  switch (number) {
    case 5:
      return "Illegal function call";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    default:
      return "Unprintable error";
  }
}

Runtime::Runtime() : runner_(requests.command_running, default_interpreter()) {}

void Runtime::set_window_title(std::string_view title) {
  window_title.set(title);
}

void Runtime::clear_screen(int, int, int) {
  screen.clear();
}

void Runtime::set_color(unsigned foreground, unsigned background, unsigned, int mask) {
  if (!screen.set_colours(foreground, background, mask)) raise_error(kErrorIllegalFunctionCall);
}

void Runtime::fit_text(std::string_view text) {
  screen.fit_text(text);
}

void Runtime::print_text(std::string_view text, bool line_end) {
  screen.print_text(text, line_end);
}

void Runtime::input_line(std::string& variable, bool line_end) {
  kestravon::input_line(screen, keys, *this, variable, line_end);
}

void Runtime::run_hidden(std::string_view command_line, int mode) {
  if (command_line.empty()) {
    raise_error(kErrorIllegalFunctionCall);
    return;
  }
  requests.commands_started.fetch_add(1);
  runner_.run_hidden(command_line, mode);
  // Alt+F4 or Ctrl+Break pressed while the command ran end the program at this
  // step's boundary. The refresh thread looks at them only every 64 ms while a
  // command runs, and the next command would start long before that: this step
  // waits until it has seen them and begun the orderly exit.
  while (requests.end.load() && !requests.stop.load()) sleep_for_ms(kHoldPollMilliseconds);
}

bool Runtime::event_flag() const {
  return requests.event_flag.load() != 0;
}

void Runtime::event_check(unsigned step, unsigned include_line, const char* include_file) {
  requests.event_flag.store(0);
  while (requests.pause.load() || requests.stop.load()) {
    if (requests.stop.load()) end_program();
    sleep_for_ms(kHoldPollMilliseconds);
  }
  if (requests.pending_error.load() != 0) show_error_box(step, include_line, include_file);
}

void Runtime::show_error_box(unsigned step, unsigned include_line, const char* include_file) {
  const unsigned error = requests.pending_error.load();
  std::string caption, text;
  try {
    const unsigned line = include_line != 0 ? include_line : step;
    const char* where = include_line != 0 && include_file ? include_file : "main module";
    const char* message = error_message(error);
    const int n =
        std::snprintf(nullptr, 0, "Line: %u (in %s)\n%s%s", line, where, message, "\nContinue?");
    text.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(&text[0], text.size(), "Line: %u (in %s)\n%s%s", line, where, message,
                  "\nContinue?");
    text.resize(static_cast<std::size_t>(n));
    caption = "Unhandled Error #" + std::to_string(error);
  } catch (const std::bad_alloc&) {
    end_process(0);
  }
  if (ask_yes_no(caption, text)) {
    requests.pending_error.store(0);
    return;
  }
  request_end();
  end_program();
}

void Runtime::raise_error(unsigned number) {
  std::uint32_t none = 0;
  if (requests.pending_error.compare_exchange_strong(none, number)) requests.event_flag.store(1);
  // else: an error is pending already; this one is dropped.
}

void Runtime::critical_error(unsigned number) {
  show_ok("Critical Error #" + std::to_string(number), "Out of memory");
  end_process(0);
}

bool Runtime::stop_requested() const {
  return requests.stop.load();
}

void Runtime::request_end() {
  requests.end.store(true);
}

void Runtime::end_program() {
  requests.acknowledge_exit(kAckDriver);
  while (!requests.stop.load()) sleep_for_ms(kExitPollMilliseconds);
  for (;;) sleep_for_ms(kExitPollMilliseconds);
}

void Runtime::sleep_ms(int milliseconds) {
  sleep_for_ms(milliseconds);
}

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
