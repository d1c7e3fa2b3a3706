// The services the main module runs on. The real program implements them with a
// window, a text screen and the system's command interpreter; tests implement them
// with a recorder.
#pragma once

#include <string>
#include <string_view>

#include "platform/screen/text_screen_colours.h"

namespace kestravon {

// Masks for clear_screen: which of its two arguments are given.
constexpr int kClearMethodGiven = 1;
constexpr int kClearColourGiven = 2;
// Modes for run_hidden.
constexpr int kRunNoWait = 1;
constexpr int kRunHidden = 2;

class Platform {
 public:
  virtual ~Platform() = default;

  virtual void set_window_title(std::string_view title) = 0;
  virtual void clear_screen(int method, int colour, int mask) = 0;
  // `mask`: which colours are given, as the text screen takes them.
  virtual void set_color(unsigned foreground, unsigned background, unsigned border, int mask) = 0;
  virtual void fit_text(std::string_view text) = 0;
  virtual void print_text(std::string_view text, bool line_end) = 0;
  // Reads one line typed at the keyboard into `variable`; returns early, without
  // the line end, once the stop request is raised.
  virtual void input_line(std::string& variable, bool line_end) = 0;
  virtual void run_hidden(std::string_view command_line, int mode) = 0;

  // Step boundaries: the main module reads the event flag after every step and
  // hands the step number to event_check when it is set.
  virtual bool event_flag() const = 0;
  virtual void event_check(unsigned step, unsigned include_line, const char* include_file) = 0;

  virtual bool stop_requested() const = 0;
  virtual void request_end() = 0;
  // Acknowledges the stop for the calling thread and sleeps until the process is gone.
  [[noreturn]] virtual void end_program() = 0;
};

// Exact comparison: same length, same bytes, no folding of case or blanks.
inline bool text_equal(std::string_view a, std::string_view b) {
  return a == b;
}

}  // namespace kestravon
