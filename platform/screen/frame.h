// The picture of the text screen: 640 by 400 pixels, one 8 by 16 cell per character,
// in the 16 colours of the text palette.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/screen/text_screen.h"

namespace kestravon {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
constexpr int kFrameWidth = kColumns * kCellWidth;  // 640
constexpr int kFrameHeight = kRows * kCellHeight;   // 400
constexpr int kFramePixels = kFrameWidth * kFrameHeight;
constexpr int kCursorPixelRow = 14;  // the 15th of the cell's 16 pixel rows

// A pixel is stored as the bytes R, G, B, A in memory.
using Pixel = std::uint32_t;

Pixel palette_pixel(unsigned colour);

// Everything that decides how one frame looks.
struct ScreenPicture {
  std::array<CellValue, kCells> cells;
  CursorView cursor;
  bool blink_visible;  // blinking glyphs and the cursor are shown in this phase
};

void render_frame(const ScreenPicture& picture, Pixel* pixels);

// Hands the newest frame from the refresh thread to the window thread without a
// lock: three buffers, the middle one exchanged atomically.
//
// Each frame carries the text rows that changed since the one before (a bit for
// each row), so that the window has to take in only those.
class FrameStore {
 public:
  using RowMask = std::uint32_t;
  static constexpr RowMask kAllRows = (RowMask{1} << kRows) - 1;

  FrameStore();
  Pixel* back() { return buffers_[back_].get(); }
  void publish(RowMask changed_rows);

  struct Update {
    const Pixel* frame;  // nullptr when nothing changed
    RowMask rows;        // the rows of `frame` to take in
  };
  // The newest frame and the rows changed since the last call.
  Update take_newest();

 private:
  static constexpr unsigned kFresh = 4;
  std::array<std::unique_ptr<Pixel[]>, 3> buffers_;
  unsigned back_ = 0;
  unsigned front_ = 2;
  std::atomic<unsigned> middle_{1};
  std::atomic<RowMask> changed_rows_{0};
};

// The text rows in which two pictures differ.
FrameStore::RowMask changed_rows(const ScreenPicture& a, const ScreenPicture& b);

}  // namespace kestravon
