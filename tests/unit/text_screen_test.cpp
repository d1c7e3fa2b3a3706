// The printing rules of the text screen.
#include "platform/screen/text_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "screen_rows.h"

namespace kestravon {
namespace {

using test_support::row_text;

// Prints a line the way a print step does: fit_text moves to a new row only if the text would not
// fit from the cursor, then the text is printed, then an empty print with a line end finishes the
// row.
void print_line(TextScreen& s, const std::string& text) {
  s.fit_text(text);
  s.print_text(text, false);
  s.print_text("", true);
}

TEST(TextScreen, StartsBlankInGreyOnBlack) {
  TextScreen s;
  EXPECT_EQ(s.cell(1, 1), make_cell(' ', make_attribute(7, 0, false)));
  EXPECT_EQ(s.cell(25, 80), make_cell(' ', make_attribute(7, 0, false)));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
  EXPECT_FALSE(s.held());
}

// One case prints twice in a row and then gives the cursor row, column and held state expected
// after the second print.
struct PrintCase {
  const char* name;
  std::string first;
  bool first_line_end;
  std::string second;
  bool second_line_end;
  int row, column;
  bool held;
};

TEST(TextScreen, PrintTextMovesTheCursorByTheRules) {
  const std::string full(80, 'x');
  // 80 characters fill row 1 and leave the cursor held at column 80 instead of moving to row 2. A
  // following line end then takes only one row, to row 2 column 1, while new text first moves to a
  // new row, so "ab" ends at row 2 column 3. 81 characters wrap, putting 'y' at row 2 column 1 and
  // the cursor at column 2.
  const PrintCase cases[] = {
      {"short text, no line end", "abc", false, "", false, 1, 4, false},
      {"short text, line end", "abc", true, "", false, 2, 1, false},
      {"80 characters hold the cursor", full, false, "", false, 1, 80, true},
      {"held, empty text without line end stays held", full, false, "", false, 1, 80, true},
      {"held, empty text with line end takes one row", full, false, "", true, 2, 1, false},
      {"held, text takes a new row first", full, false, "ab", false, 2, 3, false},
      {"80 characters with line end take one row", full, true, "", false, 2, 1, false},
      {"81 characters wrap", full + "y", false, "", false, 2, 2, false},
      {"empty text with line end", "", true, "", true, 3, 1, false},
      {"empty text without line end", "", false, "", false, 1, 1, false},
  };
  for (const auto& c : cases) {
    // A fresh screen for each case, so no cursor state carries over between cases.
    TextScreen s;
    s.print_text(c.first, c.first_line_end);
    s.print_text(c.second, c.second_line_end);
    EXPECT_EQ(s.row(), c.row) << c.name;
    EXPECT_EQ(s.column(), c.column) << c.name;
    EXPECT_EQ(s.held(), c.held) << c.name;
  }
}

// Each print_line leaves the cursor on the next row, even after 80 characters, because the held
// cursor lets the line end take one row rather than two.
TEST(TextScreen, PrintStepsTakeOneRowEach) {
  TextScreen s;
  print_line(s, std::string(80, '*'));
  print_line(s, "");
  print_line(s, "next");
  print_line(s, std::string(80, '-'));
  print_line(s, "after");
  EXPECT_EQ(row_text(s, 1), std::string(80, '*'));
  EXPECT_EQ(row_text(s, 2), "");
  EXPECT_EQ(row_text(s, 3), "next");
  EXPECT_EQ(row_text(s, 4), std::string(80, '-'));
  EXPECT_EQ(row_text(s, 5), "after");
  EXPECT_EQ(s.row(), 6);
}

// 70 + 10 characters end exactly at column 80, so the row stays. 70 + 11 would reach column 81, so
// fit_text moves to row 2. At column 1 no move can help, and when the cursor is held fit_text
// leaves it held.
TEST(TextScreen, FitTextStartsANewRowOnlyWhenTheTextWouldNotFit) {
  TextScreen s;
  s.print_text(std::string(70, 'a'), false);
  s.fit_text(std::string(10, 'b'));  // ends exactly in column 80
  EXPECT_EQ(s.row(), 1);
  s.fit_text(std::string(11, 'b'));
  EXPECT_EQ(s.row(), 2);
  EXPECT_EQ(s.column(), 1);
  s.fit_text(std::string(200, 'c'));  // at column 1 a long text is left to wrap
  EXPECT_EQ(s.row(), 2);
  s.print_text(std::string(80, 'd'), false);  // held
  s.fit_text("e");
  EXPECT_TRUE(s.held());
}

TEST(TextScreen, ScrollingMovesRows1To24AndKeepsRow25) {
  TextScreen s;
  s.set_colours(15, 1, kForegroundGiven | kBackgroundGiven);
  print_line(s, "header");
  s.set_colours(15, 0, kForegroundGiven | kBackgroundGiven);
  for (int i = 2; i <= 24; ++i) print_line(s, "line " + std::to_string(i));
  // The line end on row 24 scrolled once already.
  EXPECT_EQ(row_text(s, 1), "line 2");
  EXPECT_EQ(row_text(s, 23), "line 24");
  EXPECT_EQ(row_text(s, 24), "");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.column(), 1);
  print_line(s, "last");
  EXPECT_EQ(row_text(s, 1), "line 3");
  EXPECT_EQ(row_text(s, 23), "last");
  // Row 25 keeps the start-up blanks; the blank row 24 takes the current colours.
  EXPECT_EQ(s.cell(25, 1), make_cell(' ', make_attribute(7, 0, false)));
  EXPECT_EQ(s.cell(24, 1), make_cell(' ', make_attribute(15, 0, false)));
}

// Scrolling moves cells together with their attributes, so the blue background travels up with its
// text instead of staying on row 15.
TEST(TextScreen, HeaderRowKeepsItsColoursWhileItScrollsUp) {
  TextScreen s;
  for (int i = 1; i <= 14; ++i) print_line(s, "menu");
  s.set_colours(15, 1, kForegroundGiven | kBackgroundGiven);
  print_line(s, "blue");  // row 15
  for (int i = 0; i < 12; ++i) print_line(s, "scan");
  // Row 15 moved up by four rows (lines on 16..24, then three more scrolls).
  EXPECT_EQ(row_text(s, 11), "blue");
  EXPECT_EQ(cell_attribute(s.cell(11, 1)), make_attribute(15, 1, false));
}

// Clearing fills every cell with a blank in the current attribute and homes the cursor; the
// attribute itself is kept.
TEST(TextScreen, ClearFillsEveryRowInTheCurrentColours) {
  TextScreen s;
  s.print_text("text", true);
  s.set_colours(14, 2, kForegroundGiven | kBackgroundGiven);
  s.clear();
  EXPECT_EQ(s.cell(1, 1), make_cell(' ', make_attribute(14, 2, false)));
  EXPECT_EQ(s.cell(25, 80), make_cell(' ', make_attribute(14, 2, false)));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 1);
  EXPECT_EQ(s.attribute(), make_attribute(14, 2, false));
}

// Mask 1 applies only the foreground and mask 2 only the background; mask 4 applies neither. A
// foreground of 16 to 31 means that value minus 16 with blink, for example 20 becomes 4 with
// blink. The background is taken modulo 8, so 15 becomes 7. A given value out of range (foreground
// above 31, background above 15) rejects the whole call and leaves the attribute as it was.
TEST(TextScreen, SetColoursRangesAndMasks) {
  struct Case {
    unsigned fg, bg;
    int mask;
    bool accepted;
    std::uint8_t attribute;  // starting from 7 on 0
  };
  const Case cases[] = {
      {15, 1, 3, true, make_attribute(15, 1, false)},
      {20, 0, 3, true, make_attribute(4, 0, true)},    // 16-31 blink
      {31, 15, 3, true, make_attribute(15, 7, true)},  // background modulo 8
      {9, 9, 3, true, make_attribute(9, 1, false)},
      {32, 0, 3, false, make_attribute(7, 0, false)},
      {15, 16, 3, false, make_attribute(7, 0, false)},
      {32, 16, 0, true, make_attribute(7, 0, false)},  // nothing given, nothing checked
      {3, 99, 1, true, make_attribute(3, 0, false)},
      {99, 4, 2, true, make_attribute(7, 4, false)},
      {99, 4, 4, true, make_attribute(7, 0, false)},  // the border plays no part
  };
  for (const auto& c : cases) {
    TextScreen s;
    EXPECT_EQ(s.set_colours(c.fg, c.bg, c.mask), c.accepted)
        << c.fg << "/" << c.bg << "/" << c.mask;
    EXPECT_EQ(s.attribute(), c.attribute) << c.fg << "/" << c.bg << "/" << c.mask;
  }
}

// A save holds the cells, the cursor and the held state. Restoring them undoes the later print,
// including the row its line end moved to.
TEST(TextScreen, SaveAndRestoreBringBackCellsAndCursor) {
  TextScreen s;
  s.print_text(std::string(80, 'a'), false);
  TextScreen::Saved saved;
  s.save(saved);
  s.print_text("changed", true);
  s.restore(saved);
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.column(), 80);
  EXPECT_TRUE(s.held());
  EXPECT_EQ(row_text(s, 2), "");
}

}  // namespace
}  // namespace kestravon
