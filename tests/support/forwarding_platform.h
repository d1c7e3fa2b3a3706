// A platform that hands every call on to another one: test builds derive from it
// and change the one call they are about.
#pragma once

#include <cstdlib>

#include "platform/platform.h"

namespace kestravon::test_support {

class ForwardingPlatform : public Platform {
 public:
  explicit ForwardingPlatform(Platform& next) : next_(next) {}

  void set_window_title(std::string_view title) override { next_.set_window_title(title); }
  void clear_screen(int method, int colour, int mask) override {
    next_.clear_screen(method, colour, mask);
  }
  void set_color(unsigned foreground, unsigned background, unsigned border, int mask) override {
    next_.set_color(foreground, background, border, mask);
  }
  void fit_text(std::string_view text) override { next_.fit_text(text); }
  void print_text(std::string_view text, bool line_end) override {
    next_.print_text(text, line_end);
  }
  void input_line(std::string& variable, bool line_end) override {
    next_.input_line(variable, line_end);
  }
  void run_hidden(std::string_view command_line, int mode) override {
    next_.run_hidden(command_line, mode);
  }
  bool event_flag() const override { return next_.event_flag(); }
  void event_check(unsigned step, unsigned include_line, const char* include_file) override {
    next_.event_check(step, include_line, include_file);
  }
  bool stop_requested() const override { return next_.stop_requested(); }
  void request_end() override { next_.request_end(); }
  [[noreturn]] void end_program() override {
    next_.end_program();
    std::abort();  // never reached: the call above does not return
  }

 private:
  Platform& next_;
};

}  // namespace kestravon::test_support
