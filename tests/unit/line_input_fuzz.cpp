// Random keys into the line input, many lines in a row on one text screen. Every
// answer must be the one a plain model of the acceptance rules gives for the same
// keys, the screen must stand as if the model's text had been typed afresh behind
// the prompt, the cursor stays on the screen and row 25 is never written. Takes the
// number of lines as its argument; prints the keys of the first line that differs.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "line_input_env.h"
#include "line_input_model.h"
#include "platform/screen/line_input.h"

using namespace kestravon;

namespace {

std::string shown(const std::string& text) {
  std::string out;
  char hex[8];
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string shown(const std::vector<KeyEntry>& keys) {
  std::string out;
  char text[16];
  for (const KeyEntry& k : keys) {
    if (k.extended()) {
      std::snprintf(text, sizeof text, "{ext %02X}", k.scan);
      out += text;
    } else {
      out += shown(std::string(1, static_cast<char>(k.code)));
    }
  }
  return out;
}

int fail(unsigned line, const char* what, const std::vector<KeyEntry>& keys) {
  std::fprintf(stderr, "line %u: %s\n  keys:     \"%s\"\n", line, what, shown(keys).c_str());
  return 1;
}

int fail(unsigned line, const char* what, const std::vector<KeyEntry>& keys,
         const std::string& expected, const std::string& got) {
  fail(line, what, keys);
  std::fprintf(stderr, "  expected: \"%s\"\n  got:      \"%s\"\n", shown(expected).c_str(),
               shown(got).c_str());
  return 1;
}

std::string row(const TextScreen& screen, int r) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c) out += static_cast<char>(cell_character(screen.cell(r, c)));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

void print_differences(const TextScreen& expected, const TextScreen& screen) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      if (screen.cell(r, c) != expected.cell(r, c)) {
        std::fprintf(stderr, "  row %2d expected: \"%s\"\n  row %2d shows:    \"%s\"\n", r,
                     shown(row(expected, r)).c_str(), r, shown(row(screen, r)).c_str());
        break;
      }
    }
  }
  std::fprintf(stderr, "  cursor expected at %d,%d%s, stands at %d,%d%s\n", expected.row(),
               expected.column(), expected.held() ? " held" : "", screen.row(), screen.column(),
               screen.held() ? " held" : "");
}

// The screen as the model says it must stand: as before the line, then the model's
// text printed from the prompt on, then the line end when Enter asked for one.
bool screen_as_typed(const TextScreen& screen, const TextScreen::Saved& before,
                     const std::string& text, bool line_end, TextScreen& expected) {
  expected.restore(before);
  expected.print_text(text, line_end);
  if (screen.row() != expected.row() || screen.column() != expected.column() ||
      screen.held() != expected.held())
    return false;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      if (screen.cell(r, c) != expected.cell(r, c)) return false;
  return true;
}

// Lines of many kinds: some mostly quotes, commas, Tabs and Backspaces, some of plain
// random bytes that run up to the 255 limit, some opening with a double quote, some
// never ended by Enter.
std::vector<KeyEntry> random_keys(std::mt19937& random) {
  const unsigned char special[] = {'"', ',', '\t', '\b', '\r', 7, 10, 0, 27, ' '};
  const unsigned special_in_4 = random() % 3;  // 0, 1 or 2 keys in 4 from the list above
  const bool enter_inside = random() % 3 != 0;
  std::vector<KeyEntry> keys;
  if (random() % 4 == 0) keys.push_back(KeyEntry{'"', 0});
  const unsigned length = random() % 400;
  for (unsigned i = 0; i < length; ++i) {
    unsigned char c = random() % 4 < special_in_4 ? special[random() % sizeof special]
                                                  : static_cast<unsigned char>(random() % 256);
    if (c == '\r' && !enter_inside) c = '\t';
    keys.push_back(KeyEntry{c, static_cast<unsigned char>(c == 0 ? random() % 256 : 0)});
  }
  if (random() % 8 != 0) keys.push_back(KeyEntry{'\r', 0});
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned lines = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1000;
  std::mt19937 random(12345);
  TextScreen screen;
  const CellValue row25 = screen.cell(25, 1);
  unsigned full = 0, quoted = 0, unended = 0;
  for (unsigned n = 0; n < lines; ++n) {
    const std::vector<KeyEntry> keys = random_keys(random);
    test_support::LineModel model;
    bool ended = false;
    for (const KeyEntry& k : keys)
      if (!model.take(k)) {
        ended = true;
        break;
      }
    const bool line_end = n % 3 != 0;

    if (n % 5 == 0) screen.print_text("prompt ", false);
    TextScreen::Saved before;
    screen.save(before);
    KeyBuffer buffer;
    test_support::ScriptedKeys env(buffer, keys);
    std::string answer = "not set";
    input_line(screen, buffer, env, answer, line_end);

    if (answer != model.answer()) return fail(n, "answer", keys, model.answer(), answer);
    if (answer.size() > kMaxLineLength) return fail(n, "answer longer than 255", keys);
    TextScreen expected;
    if (!screen_as_typed(screen, before, model.text(), ended && line_end, expected)) {
      fail(n, "screen not as if the accepted text were typed", keys);
      std::fprintf(stderr, "  accepted: \"%s\"\n", shown(model.text()).c_str());
      print_differences(expected, screen);
      return 1;
    }
    if (screen.row() < 1 || screen.row() > kScrollRows) return fail(n, "cursor row", keys);
    if (screen.column() < 1 || screen.column() > kColumns) return fail(n, "cursor column", keys);
    if (screen.cursor_view().visible) return fail(n, "cursor left shown", keys);
    for (int c = 1; c <= kColumns; ++c)
      if (screen.cell(25, c) != row25) return fail(n, "row 25 written", keys);

    full += model.text().size() == kMaxLineLength;
    quoted += !model.text().empty() && model.text()[0] == '"';
    unended += !ended;
  }
  std::printf("%u lines, no fault (%u at 255 characters, %u quoted, %u without Enter)\n", lines,
              full, quoted, unended);
  return 0;
}
