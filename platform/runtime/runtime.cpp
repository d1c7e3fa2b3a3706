/*
 * Carries out the Platform services for the main module on the driver thread, mostly by passing
 * them on to the text screen, the line input and the command runner. A failing operation stores
 * its error number through raise_error, which also raises the event flag. At the next step
 * boundary event_check clears that flag, holds the step while a pause lasts and shows the error
 * box for any pending error. The answer to the box either clears the error or requests the end.
 * end_program acknowledges the driver's part of the exit and then only sleeps, because another
 * thread ends the process.
 */
#include "platform/runtime/runtime.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/native/message_box.h"
#include "platform/runtime/runtime_timing.h"

namespace kestravon {

// Any number not in the switch, 0 included, gets the fallback text.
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

Runtime::Runtime() : runner_(requests, default_interpreter()) {}

void Runtime::set_window_title(std::string_view title) {
  window_title.set(title);
}

void Runtime::clear_screen(int, int, int) {
  screen.clear();
}

void Runtime::set_color(unsigned foreground, unsigned background, unsigned, int mask) {
  // A colour that the screen rejects does not stop the step: it becomes a pending error, shown at
  // the next step boundary.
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
  // An empty command line never reaches the runner.
  if (command_line.empty()) {
    raise_error(kErrorIllegalFunctionCall);
    return;
  }
  runner_.run_hidden(command_line, mode);
}

bool Runtime::event_flag() const {
  return requests.event_flag.load() != 0;
}

void Runtime::event_check(unsigned step, unsigned include_line, const char* include_file) {
  // The flag is cleared before any request is read, so a request raised during this check survives
  // to the next boundary.
  requests.event_flag.store(0);
  // While paused, the step polls every 10 ms. Once a stop is seen, even one raised during a pause,
  // this call never returns.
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
    // With include_line 0 and step 12, the text starts "Line: 12 (in main module)". With
    // include_line 3 and a null include_file, it starts "Line: 3 (in main module)".
    const unsigned line = include_line != 0 ? include_line : step;
    const char* where = include_line != 0 && include_file ? include_file : "main module";
    const char* message = error_message(error);
    constexpr const char* kFormat = "Line: %u (in %s)\n%s%s";
    // The first call only measures. The buffer gets n+1 bytes because snprintf also writes a
    // terminating null, and the last resize drops that null again.
    const int n = std::snprintf(nullptr, 0, kFormat, line, where, message, "\nContinue?");
    text.resize(static_cast<std::size_t>(n) + 1);
    std::snprintf(&text[0], text.size(), kFormat, line, where, message, "\nContinue?");
    text.resize(static_cast<std::size_t>(n));
    caption = "Unhandled Error #" + std::to_string(error);
  } catch (const std::bad_alloc&) {
    // If the texts cannot be allocated, the process ends without showing a box.
    end_process(0);
  }
  // Yes clears the error and lets the step go on. No requests the end and parks this thread in
  // end_program.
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

}  // namespace kestravon
