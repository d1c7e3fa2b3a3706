// Random keys into the line input, many lines in a row on one text screen: the
// cursor stays on the screen, row 25 is never written, and every answer keeps to
// the acceptance rules. Takes the number of lines as its argument.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "line_input_env.h"
#include "platform/line_input.h"

using namespace kestravon;

namespace {

int fail(const char* what, unsigned line) {
  std::fprintf(stderr, "line %u: %s\n", line, what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned lines = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 1000;
  std::mt19937 random(12345);
  TextScreen screen;
  const CellValue row25 = screen.cell(25, 1);
  // Keys that matter most are likelier: quotes, commas, Tab, Backspace, Enter.
  const unsigned char special[] = {'"', ',', '\t', '\b', '\r', 7, 10, 0, 27, ' '};
  for (unsigned n = 0; n < lines; ++n) {
    std::vector<KeyEntry> keys;
    const unsigned length = random() % 300;
    for (unsigned i = 0; i < length; ++i) {
      const unsigned pick = random() % 4;
      unsigned char c = pick == 0 ? special[random() % sizeof special]
                                  : static_cast<unsigned char>(random() % 256);
      if (c == 7) c = 'x';  // the bell only waits
      keys.push_back(KeyEntry{c, static_cast<unsigned char>(c == 0 ? 0x48 : 0)});
    }
    if (random() % 8 != 0) keys.push_back(KeyEntry{'\r', 0});
    KeyBuffer buffer;
    testing::ScriptedKeys env(buffer, keys);
    if (n % 5 == 0) screen.print_text("prompt ", false);
    std::string answer = "not set";
    input_line(screen, buffer, env, answer, n % 3 != 0);
    if (answer.size() > kMaxLineLength) return fail("answer longer than 255", n);
    if (screen.row() < 1 || screen.row() > kScrollRows) return fail("cursor row", n);
    if (screen.column() < 1 || screen.column() > kColumns) return fail("cursor column", n);
    for (int c = 1; c <= kColumns; ++c)
      if (screen.cell(25, c) != row25) return fail("row 25 written", n);
  }
  std::printf("%u lines, no fault\n", lines);
  return 0;
}
