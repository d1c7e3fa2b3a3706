/*
 * Keeps the 80 by 25 text screen for the driver thread and publishes it to the refresh thread:
 * cells are atomics, and the cursor is packed into one atomic word that each move republishes.
 * print_text writes cells and moves the cursor, new_line scrolls rows 1 to 24, and the held flag
 * postpones the wrap after a character written into column 80.
 */
#include "platform/screen/text_screen.h"

namespace kestravon {

namespace {
constexpr unsigned char kBlank = ' ';
}

// Foreground 7 on background 0, without blink.
TextScreen::TextScreen() : attribute_(make_attribute(7, 0, false)) {
  for (auto& c : cells_) c.store(make_cell(kBlank, attribute_), std::memory_order_relaxed);
  publish_cursor();
}

void TextScreen::clear() {
  const CellValue blank = make_cell(kBlank, attribute_);
  for (auto& c : cells_) c.store(blank, std::memory_order_relaxed);
  row_ = 1;
  column_ = 1;
  held_ = false;
  publish_cursor();
}

bool TextScreen::set_colours(unsigned foreground, unsigned background, int mask) {
  // Both ranges are checked before anything changes, so a failing call leaves the colours as they
  // were.
  if ((mask & kForegroundGiven) && foreground > 31) return false;
  if ((mask & kBackgroundGiven) && background > 15) return false;
  unsigned fg = attribute_foreground(attribute_);
  bool blink = attribute_blinks(attribute_);
  unsigned bg = attribute_background(attribute_);
  if (mask & kForegroundGiven) {
    // Foreground 20 gives colour 4 with blink; background 12 gives 4.
    fg = foreground & 15;
    blink = foreground > 15;
  }
  if (mask & kBackgroundGiven) bg = background % 8;
  attribute_ = make_attribute(fg, bg, blink);
  return true;
}

void TextScreen::fit_text(std::string_view text) {
  if (held_ || column_ == 1) return;
  // At column 75 six characters end in column 80 and fit; seven would reach 81 and take a new line
  // first.
  if (column_ + static_cast<int>(text.size()) - 1 > kColumns) new_line();
}

void TextScreen::print_text(std::string_view text, bool line_end) {
  // Held means a wrap is owed: more text takes the line first, and an empty line end only drops
  // the flag, since the owed wrap already counts as one.
  if (held_) {
    if (!text.empty()) {
      held_ = false;
      new_line();
    } else if (line_end) {
      held_ = false;
    }
  }
  bool just_took_line = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    put(row_, column_, make_cell(static_cast<unsigned char>(text[i]), attribute_));
    just_took_line = false;
    if (++column_ > kColumns) {
      // The cursor stays on column 80 so that a row filled exactly does not scroll before anything
      // else comes.
      if (i + 1 == text.size() && !line_end) {
        column_ = kColumns;
        held_ = true;
      } else {
        new_line();
        just_took_line = true;
      }
    }
  }
  // Stops a second line end when the last character already wrapped.
  if (line_end && !just_took_line) new_line();
  publish_cursor();
}

void TextScreen::new_line() {
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
    return;
  }
  // Rows 2 to 24 move up with their colours; row 24 becomes blank in the current colours.
  for (int r = 1; r < kScrollRows; ++r)
    for (int c = 1; c <= kColumns; ++c) put(r, c, cell(r + 1, c));
  const CellValue blank = make_cell(kBlank, attribute_);
  for (int c = 1; c <= kColumns; ++c) put(kScrollRows, c, blank);
  row_ = kScrollRows;
}

void TextScreen::save(Saved& out) const {
  for (int i = 0; i < kCells; ++i) out.cells[i] = cells_[i].load(std::memory_order_relaxed);
  out.row = row_;
  out.column = column_;
  out.held = held_;
}

void TextScreen::restore(const Saved& saved) {
  for (int i = 0; i < kCells; ++i) cells_[i].store(saved.cells[i], std::memory_order_relaxed);
  row_ = saved.row;
  column_ = saved.column;
  held_ = saved.held;
  publish_cursor();
}

void TextScreen::show_cursor(bool visible) {
  cursor_visible_ = visible;
  publish_cursor();
}

void TextScreen::publish_cursor() {
  // Bit 16 holds visibility, bits 8 to 15 the row and bits 0 to 7 the column, so row 25, column 80
  // fits.
  published_cursor_.store((cursor_visible_ ? 1u << 16 : 0u) | (static_cast<unsigned>(row_) << 8) |
                              static_cast<unsigned>(column_),
                          std::memory_order_relaxed);
}

CursorView TextScreen::cursor_view() const {
  const std::uint32_t v = published_cursor_.load(std::memory_order_relaxed);
  return CursorView{(v >> 16) != 0, static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

void TextScreen::snapshot(std::array<CellValue, kCells>& out) const {
  for (int i = 0; i < kCells; ++i) out[i] = cells_[i].load(std::memory_order_relaxed);
}

}  // namespace kestravon
