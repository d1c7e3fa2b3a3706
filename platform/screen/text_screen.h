// The 80 by 25 text screen: characters with colour attributes, a cursor and the
// printing rules that every line of the program relies on.
//
// Only the driver thread writes the screen. The refresh thread reads the cells and
// the published cursor while they change, so both are atomics (relaxed: a frame
// may show a line half printed, the next one shows it whole).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string_view>

#include "platform/screen/text_screen_colours.h"

namespace kestravon {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 is only ever cleared
constexpr int kCells = kColumns * kRows;

// A cell: character in the low byte, attribute in the high byte. The attribute
// holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit 7.
using CellValue = std::uint16_t;

constexpr std::uint8_t make_attribute(unsigned foreground, unsigned background, bool blink) {
  return static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | (blink ? 128 : 0));
}
constexpr CellValue make_cell(unsigned char character, std::uint8_t attribute) {
  return static_cast<CellValue>(character | (attribute << 8));
}
constexpr unsigned char cell_character(CellValue c) {
  return static_cast<unsigned char>(c & 0xFF);
}
constexpr std::uint8_t cell_attribute(CellValue c) {
  return static_cast<std::uint8_t>(c >> 8);
}
constexpr unsigned attribute_foreground(std::uint8_t a) {
  return a & 15;
}
constexpr unsigned attribute_background(std::uint8_t a) {
  return (a >> 4) & 7;
}
constexpr bool attribute_blinks(std::uint8_t a) {
  return (a & 128) != 0;
}

// Where the line input's cursor stands, as the refresh thread sees it.
struct CursorView {
  bool visible = false;
  int row = 1;
  int column = 1;
};

class TextScreen {
 public:
  // Everything the line input needs to put the screen back as it was.
  struct Saved {
    std::array<CellValue, kCells> cells;
    int row;
    int column;
    bool held;
  };

  TextScreen();

  // Blanks every cell of rows 1 to 25 in the current colours; cursor to row 1, column 1.
  void clear();
  // Foreground 0-31 (16-31 blink), background 0-15 (taken modulo 8). Returns false
  // and changes nothing when a given value is out of range.
  bool set_colours(unsigned foreground, unsigned background, int mask);
  // Takes a new line first when the text would not fit in the rest of the row.
  void fit_text(std::string_view text);
  void print_text(std::string_view text, bool line_end);

  CellValue cell(int row, int column) const {
    return cells_[index(row, column)].load(std::memory_order_relaxed);
  }
  int row() const { return row_; }
  int column() const { return column_; }
  bool held() const { return held_; }
  std::uint8_t attribute() const { return attribute_; }

  void save(Saved& out) const;
  void restore(const Saved& saved);

  // The line input shows its cursor at the text cursor while it waits.
  void show_cursor(bool visible);
  CursorView cursor_view() const;
  // Copies every cell as one picture for the frame conversion.
  void snapshot(std::array<CellValue, kCells>& out) const;

 private:
  static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void put(int row, int column, CellValue value) {
    cells_[index(row, column)].store(value, std::memory_order_relaxed);
  }
  void new_line();
  void publish_cursor();

  std::array<std::atomic<CellValue>, kCells> cells_;
  std::uint8_t attribute_;
  int row_ = 1;
  int column_ = 1;
  bool held_ = false;
  bool cursor_visible_ = false;
  std::atomic<std::uint32_t> published_cursor_{0};
};

}  // namespace kestravon
