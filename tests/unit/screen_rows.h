// Reads a row of a text screen back as text, for test expectations.
#pragma once

#include <string>

#include "platform/screen/text_screen.h"

namespace kestravon::test_support {

// Row 1 to 25 as text, without trailing blanks.
inline std::string row_text(const TextScreen& screen, int row) {
  std::string out;
  for (int c = 1; c <= kColumns; ++c)
    out.push_back(static_cast<char>(cell_character(screen.cell(row, c))));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace kestravon::test_support
