// A platform that records what the main module asks of it. Its event flag is always
// set, so every step boundary shows up as an event_check with its step number.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/screen/text_screen.h"

namespace kestravon::test_support {

// Thrown by end_program so that a test gets control back.
struct ProgramEnded {};

class RecordingPlatform : public Platform {
 public:
  // Lines that the next prompts return, in order. When none is left, the prompt
  // returns as if the window had been closed while it waited.
  std::deque<std::string> answers;

  std::vector<std::string> calls;     // every operation, in order, as text
  std::vector<unsigned> boundaries;   // the step numbers passed to event_check
  std::vector<std::string> commands;  // every command line run
  bool end_requested = false;
  bool stopped = false;
  TextScreen screen;  // what the prints and the echoed answers draw
  // The screen's rows at each prompt, once the prompt is printed.
  std::vector<std::vector<std::string>> screens_at_prompt;

  void set_window_title(std::string_view title) override;
  void clear_screen(int method, int colour, int mask) override;
  void set_color(unsigned foreground, unsigned background, unsigned border, int mask) override;
  void fit_text(std::string_view text) override;
  void print_text(std::string_view text, bool line_end) override;
  void input_line(std::string& variable, bool line_end) override;
  void run_hidden(std::string_view command_line, int mode) override;
  bool event_flag() const override { return true; }
  void event_check(unsigned step, unsigned include_line, const char* include_file) override;
  bool stop_requested() const override { return stopped; }
  void request_end() override;
  [[noreturn]] void end_program() override;

  // Runs the main module until it ends the program.
  void run();
  std::vector<std::string> rows() const;
};

}  // namespace kestravon::test_support
