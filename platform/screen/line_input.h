// Line input: reads one line from the key buffer behind a prompt, echoing it on
// the text screen, with the editing and acceptance rules of the program's prompts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/screen/key_buffer.h"
#include "platform/screen/text_screen.h"

namespace kestravon {

constexpr std::size_t kMaxLineLength = 255;
constexpr int kKeyPollMilliseconds = 10;
constexpr int kBellHoldMilliseconds = 250;
// Critical error numbers for the two copies of the screen the line input keeps.
constexpr unsigned kCriticalFirstScreenCopy = 16;
constexpr unsigned kCriticalSecondScreenCopy = 17;

// What the line input needs from the rest of the platform.
class LineInputEnv {
 public:
  virtual ~LineInputEnv() = default;
  virtual bool stop_requested() const = 0;
  virtual void sleep_ms(int milliseconds) = 0;
  [[noreturn]] virtual void critical_error(unsigned number) = 0;
};

// The answer that the typed text gives, or false when the text breaks a rule:
// a comma outside quotes, anything after a closing quote, more than 255 characters.
bool accept_line(std::string_view typed, std::string* answer);

// Fills `variable` from the keys typed; returns after Enter (then with a line end
// when `line_end` is set), or at once, without one, when the stop request is raised.
void input_line(TextScreen& screen, KeyBuffer& keys, LineInputEnv& env, std::string& variable,
                bool line_end);

}  // namespace kestravon
