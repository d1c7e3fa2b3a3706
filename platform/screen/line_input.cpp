/*
 * Reads one answer line from the key buffer and echoes it. input_line polls for keys and hands
 * each kept character to Editor, which keeps two screen copies: the start, and the state after the
 * last accepted character. Every change is tested by accept_line, and a rejected character is
 * removed by restoring the second copy.
 */
#include "platform/screen/line_input.h"

#include <memory>
#include <new>

namespace kestravon {

namespace {

constexpr unsigned char kEnter = 13;
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kBell = 7;
constexpr char kQuote = '"';
constexpr std::size_t kTabWidth = 8;

bool ignored_code(unsigned char code) {
  return code == 10 || code == 11 || code == 12 || (code >= 28 && code <= 31);
}

// Allocation uses nothrow, so a failure goes to critical_error, which is declared noreturn,
// instead of throwing.
std::unique_ptr<TextScreen::Saved> allocate_copy(LineInputEnv& env, unsigned critical_number) {
  std::unique_ptr<TextScreen::Saved> copy(new (std::nothrow) TextScreen::Saved);
  if (!copy) env.critical_error(critical_number);
  return copy;
}

// Screen and text as they stood at the start and after the last accepted change.
class Editor {
 public:
  Editor(TextScreen& screen, LineInputEnv& env)
      : screen_(screen),
        at_start_(allocate_copy(env, kCriticalFirstScreenCopy)),
        accepted_(allocate_copy(env, kCriticalSecondScreenCopy)) {
    screen_.save(*at_start_);
    screen_.save(*accepted_);
  }

  const std::string& typed() const { return typed_; }

  // Echoes one character; keeps it when the text stays acceptable, else takes it back.
  void type(char c, std::string& variable) {
    screen_.print_text(std::string_view(&c, 1), false);
    std::string answer;
    typed_.push_back(c);
    // Each character is printed before the test so that the screen already shows it; a rejected
    // one, such as a comma after "ab", vanishes when the accepted copy is put back.
    if (accept_line(typed_, &answer)) {
      variable = answer;
      screen_.save(*accepted_);
    } else {
      typed_.pop_back();
      screen_.restore(*accepted_);
    }
  }

  // Puts the screen back as it was at the start and prints what is left afresh.
  void erase_last(std::string& variable) {
    if (typed_.empty()) return;
    typed_.pop_back();
    // Reprinting the shorter text from the start copy rebuilds any wrap and the held state that
    // the removed character caused.
    screen_.restore(*at_start_);
    screen_.print_text(typed_, false);
    screen_.save(*accepted_);
    accept_line(typed_, &variable);
  }

 private:
  TextScreen& screen_;
  std::unique_ptr<TextScreen::Saved> at_start_;
  std::unique_ptr<TextScreen::Saved> accepted_;
  std::string typed_;
};

}  // namespace

bool accept_line(std::string_view typed, std::string* answer) {
  if (typed.size() > kMaxLineLength) return false;
  if (!typed.empty() && typed.front() == kQuote) {
    // "\"a,b\"" has its closing quote at index 4, the last one, and gives a,b; "\"ab" has none and
    // gives ab.
    const std::size_t close = typed.find(kQuote, 1);
    if (close == std::string_view::npos) {
      *answer = std::string(typed.substr(1));
      return true;
    }
    if (close + 1 != typed.size()) return false;  // nothing is taken after the closing quote
    *answer = std::string(typed.substr(1, close - 1));
    return true;
  }
  if (typed.find(',') != std::string_view::npos) return false;
  *answer = std::string(typed);
  return true;
}

void input_line(TextScreen& screen, KeyBuffer& keys, LineInputEnv& env, std::string& variable,
                bool line_end) {
  // Cleared first, so Enter with nothing typed leaves an empty answer.
  variable.clear();
  Editor editor(screen, env);
  screen.show_cursor(true);
  for (;;) {
    KeyEntry key;
    if (!keys.pop(key)) {
      if (env.stop_requested()) break;
      env.sleep_ms(kKeyPollMilliseconds);
      continue;
    }
    const unsigned char code = key.code;
    if (key.extended() || ignored_code(code)) {
      // nothing to do
    } else if (code == kEnter) {
      if (line_end) screen.print_text("", true);
      break;
    } else if (code == kBackspace) {
      editor.erase_last(variable);
    } else if (code == kTab) {
      // The blanks reach the next multiple of 8: after 3 characters 5 are added, after 8 a full 8.
      // Each goes through type, so rejected ones are dropped, and no blank is added past 255
      // characters.
      const std::size_t blanks = kTabWidth - editor.typed().size() % kTabWidth;
      for (std::size_t i = 0; i < blanks && editor.typed().size() < kMaxLineLength; ++i)
        editor.type(' ', variable);
    } else if (code == kBell) {
      env.sleep_ms(kBellHoldMilliseconds);
    } else if (editor.typed().size() < kMaxLineLength) {
      editor.type(static_cast<char>(code), variable);
    }
    if (env.stop_requested()) break;
  }
  screen.show_cursor(false);
}

}  // namespace kestravon
