// The platform the main module runs on: the text screen, line input and its key
// buffer, the hidden command runner, the requests between the threads, the per-step
// check with its error box, and program end.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/native/command_runner.h"
#include "platform/platform.h"
#include "platform/screen/frame.h"
#include "platform/screen/key_buffer.h"
#include "platform/screen/line_input.h"
#include "platform/screen/requests.h"
#include "platform/screen/text_screen.h"
#include "platform/screen/window_link.h"
#include "platform/screen/window_title.h"

namespace kestravon {

constexpr unsigned kErrorIllegalFunctionCall = 5;
// Critical error number for memory that the texts of a step could not get (the
// line input's two screen copies have numbers of their own).
constexpr unsigned kCriticalTextMemory = 1;

class Runtime final : public Platform, public LineInputEnv {
 public:
  Runtime();

  // Platform, for the main module on the driver thread.
  void set_window_title(std::string_view title) override;
  void clear_screen(int method, int colour, int mask) override;
  void set_color(unsigned foreground, unsigned background, unsigned border, int mask) override;
  void fit_text(std::string_view text) override;
  void print_text(std::string_view text, bool line_end) override;
  void input_line(std::string& variable, bool line_end) override;
  void run_hidden(std::string_view command_line, int mode) override;
  bool event_flag() const override;
  void event_check(unsigned step, unsigned include_line, const char* include_file) override;
  bool stop_requested() const override;
  void request_end() override;
  [[noreturn]] void end_program() override;

  // LineInputEnv (stop_requested above serves both).
  void sleep_ms(int milliseconds) override;
  [[noreturn]] void critical_error(unsigned number) override;

  // A failing platform operation reports its error here: a critical one ends the
  // program at once, any other waits for the next step boundary.
  void raise_error(unsigned number);

  // The refresh and timed-event threads; the window thread is the caller's. Throws
  // std::system_error when a thread cannot be started.
  void start_threads();

  // What the window uses: the requests, the key buffer, the frames and the title.
  WindowLink window_link() { return WindowLink{requests, keys, frames, window_title}; }

  // Shared between the threads, each part with its writers:
  // the requests: the flags of each request name theirs (requests.h);
  Requests requests;
  // the text screen: the driver thread; the refresh thread reads it into frames;
  TextScreen screen;
  // the key buffer: the window thread adds keys, the driver thread takes them;
  KeyBuffer keys;
  // the frames: the refresh thread makes them, the window thread shows them;
  FrameStore frames;
  // the window's title: the driver thread; the window thread reads it.
  WindowTitle window_title;

 private:
  void refresh_loop();
  void timed_event_loop();
  void make_frame();
  [[noreturn]] void orderly_exit();
  void show_error_box(unsigned step, unsigned include_line, const char* include_file);

  // The driver thread's alone.
  CommandRunner runner_;
  // The refresh thread's alone.
  ScreenPicture picture_{};
  ScreenPicture shown_{};
  unsigned frame_count_ = 0;
  bool have_shown_ = false;
};

// The message for an error number, from the platform's table.
const char* error_message(unsigned number);

}  // namespace kestravon
