// Line input: which keys edit the line, which are refused, and what the screen
// shows behind the prompt.
#include "platform/screen/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "line_input_env.h"
#include "screen_rows.h"

namespace kestravon {
namespace {

using test_support::row_text;

using test_support::ScriptedKeys;

// Holds what one read_line call leaves behind: the answer, the screen after input, and every sleep
// the env was asked for, in order.
struct Result {
  std::string answer;
  TextScreen screen;
  std::vector<int> sleeps;
};

// Prints the prompt at row 15 like the choice prompt, then reads one line.
void read_line(const std::vector<KeyEntry>& keys, Result& r, int start_row = 15) {
  // Each empty print with a line end moves the cursor down one row, so start_row 15 leaves the
  // prompt on row 15, and its 21 characters leave the cursor at column 22.
  for (int i = 1; i < start_row; ++i) r.screen.print_text("", true);
  r.screen.print_text(" > Select an option: ", false);
  KeyBuffer buffer;
  ScriptedKeys env(buffer, keys);
  // The last argument asks for a line end after Enter; when the keys run out without Enter,
  // ScriptedKeys raises stop at the next key poll instead.
  input_line(r.screen, buffer, env, r.answer, true);
  // Copied out because env, and its record of sleeps, ends with this function.
  r.sleeps = env.sleeps;
}

TEST(LineInput, AnswersFromTypedKeys) {
  const std::string k255(255, 'k');
  struct Case {
    std::string keys;
    std::string answer;
  };
  // Quotes count toward 255: after a quote and 254 k's the text is already 255 long, so the
  // closing quote is refused. A Tab after 253 k's offers 8 - 253 % 8 = 3 blanks, and only 2 fit.
  const Case cases[] = {
      {"\r", ""},
      {"f\r", "f"},
      {"\"f\"\r", "f"},
      {"\"q\r", "q"},
      {"f,\r", "f"},
      {"\"f,\r", "f,"},
      {"\"f\"x,\"\r", "f"},
      {"a\"b\r", "a\"b"},
      {"f \r", "f "},
      {" f\r", " f"},
      {"\t\r", "        "},
      {"abc\t\r", "abc     "},
      {"x\bh\r", "h"},
      {"\b\b\r", ""},
      {"\"f\"\bq\r", "fq"},
      {std::string("a\n\v\f\x1c\x1d\x1e\x1f"
                   "b\r"),
       "ab"},
      {"\x1b\x01z\r", "\x1b\x01z"},
      {"\x07q\r", "q"},
      {"\xe9\xb0\r", "\xe9\xb0"},
      {k255 + "xyz\r", k255},
      {"\"" + std::string(253, 'k') + "\"x\r", std::string(253, 'k')},
      {"\"" + std::string(254, 'k') + "\"\r", std::string(254, 'k')},  // quotes count
      {std::string(253, 'k') + "\t\r", std::string(253, 'k') + "  "},
      {"\"ab\"\t\r", "ab"},
  };
  for (const auto& c : cases) {
    Result r;
    read_line(ScriptedKeys::typed(c.keys), r);
    // Only the first 20 key characters go into the message, since some cases run past 255.
    EXPECT_EQ(r.answer, c.answer) << "keys: " << c.keys.substr(0, 20);
  }
}

TEST(LineInput, ExtendedKeysAreIgnored) {
  Result r;
  // Code 0 marks an extended key, whatever its scan byte, so only 'a' reaches the answer and the
  // echo.
  read_line({{0, 0x4B}, {'a', 0}, {0, 0x53}, {0, 0x3B}, {'\r', 0}}, r);
  EXPECT_EQ(r.answer, "a");
  EXPECT_EQ(row_text(r.screen, 15), " > Select an option: a");
}

TEST(LineInput, EchoesBehindThePromptAndEndsWithOneLineEnd) {
  Result r;
  read_line(ScriptedKeys::typed("hello\r"), r);
  EXPECT_EQ(row_text(r.screen, 15), " > Select an option: hello");
  EXPECT_EQ(r.screen.row(), 16);
  EXPECT_EQ(r.screen.column(), 1);
  EXPECT_EQ(r.screen.cursor_view().visible, false);
}

TEST(LineInput, RefusedAndErasedCharactersLeaveNoTrace) {
  Result r;
  // Trace: f is taken, the comma is refused outside quotes, x is taken then erased, and the quote
  // is allowed because it is not the first character.
  read_line(ScriptedKeys::typed("f,x\b\"\r"), r);
  EXPECT_EQ(r.answer, "f\"");
  EXPECT_EQ(row_text(r.screen, 15), " > Select an option: f\"");
  EXPECT_EQ(row_text(r.screen, 16), "");
}

TEST(LineInput, LongLinesWrapAndScrollLikePrintedText) {
  // 59 characters fill row 15 from column 22; the 60th goes on in row 16.
  Result r;
  // From column 22 there are 59 free columns, so the 59th character fills column 80 and the cursor
  // is held there; Enter's line end then lands on row 16 column 1, not row 17.
  read_line(ScriptedKeys::typed(std::string(59, 'a') + "\r"), r);
  EXPECT_EQ(r.screen.row(), 16);  // held under column 80, then one line end
  EXPECT_EQ(r.screen.column(), 1);

  Result wrap;
  read_line(ScriptedKeys::typed(std::string(60, 'b') + "\r"), wrap);
  EXPECT_EQ(row_text(wrap.screen, 16), "b");
  EXPECT_EQ(wrap.screen.row(), 17);

  // At the bottom of the scrolling region the text scrolls rows 1 to 24 up.
  Result bottom;
  // From row 24 the 60th c scrolls; Backspace must undo that scroll, then d wraps and Enter
  // scrolls again, so the prompt ends two rows up, on row 22.
  read_line(ScriptedKeys::typed(std::string(60, 'c') + "\bd\r"), bottom, 24);
  // Backspace put the screen back to before the first scroll; "d" and Enter scrolled twice.
  EXPECT_EQ(row_text(bottom.screen, 22), " > Select an option: " + std::string(59, 'c'));
  EXPECT_EQ(row_text(bottom.screen, 23), "d");
  EXPECT_EQ(row_text(bottom.screen, 24), "");
  EXPECT_EQ(bottom.answer, std::string(59, 'c') + "d");
  EXPECT_EQ(bottom.screen.row(), 24);
  EXPECT_EQ(row_text(bottom.screen, 25), "");
}

TEST(LineInput, BellHoldsAndPollingSleeps) {
  Result r;
  // The bell stores nothing but holds for kBellHoldMilliseconds before the next poll, so its hold
  // is the first sleep recorded.
  read_line(ScriptedKeys::typed("\x07\r"), r);
  ASSERT_FALSE(r.sleeps.empty());
  EXPECT_EQ(r.sleeps.front(), kBellHoldMilliseconds);
}

TEST(LineInput, StopReturnsWithoutTheLineEnd) {
  Result r;
  // Three characters move the cursor from column 22 to 25, and stop prints no line end.
  read_line(ScriptedKeys::typed("abc"), r);  // no Enter: the keys run out and stop is raised
  EXPECT_EQ(r.answer, "abc");
  EXPECT_EQ(r.screen.row(), 15);
  EXPECT_EQ(r.screen.column(), 25);
  EXPECT_EQ(r.sleeps.back(), kKeyPollMilliseconds);
}

TEST(LineInput, CursorIsShownOnlyWhileWaiting) {
  TextScreen screen;
  KeyBuffer buffer;
  // Records whether the cursor is shown when input_line asks for stop; answering true at once ends
  // the input with an empty buffer.
  struct Watch : LineInputEnv {
    TextScreen* screen;
    mutable bool seen_visible = false;
    bool stop_requested() const override {
      seen_visible |= screen->cursor_view().visible;
      return true;
    }
    void sleep_ms(int) override {}
    // Must not return; throwing fails the test, since no error is expected here.
    [[noreturn]] void critical_error(unsigned) override { throw 0; }
  } env;
  env.screen = &screen;
  std::string answer;
  input_line(screen, buffer, env, answer, true);
  EXPECT_TRUE(env.seen_visible);
  EXPECT_FALSE(screen.cursor_view().visible);
}

TEST(AcceptLine, Rules) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* answer;
  };
  // accept_line checks a whole typed text at once; the answer is compared only for accepted texts.
  const Case cases[] = {
      {"", true, ""},        {"\"", true, ""},
      {"\"\"", true, ""},    {"\"a,b\"", true, "a,b"},
      {"\"a\"b", false, ""}, {"\"a\"\"", false, ""},
      {"a,b", false, ""},    {"a\"b\"c", true, "a\"b\"c"},
      {"  ", true, "  "},
  };
  for (const auto& c : cases) {
    std::string answer = "unchanged";
    EXPECT_EQ(accept_line(c.typed, &answer), c.accepted) << c.typed;
    if (c.accepted) {
      EXPECT_EQ(answer, c.answer) << c.typed;
    }
  }
  std::string answer;
  // 255 is the longest accepted text; 256 is refused.
  EXPECT_TRUE(accept_line(std::string(255, 'a'), &answer));
  EXPECT_FALSE(accept_line(std::string(256, 'a'), &answer));
}

}  // namespace
}  // namespace kestravon
