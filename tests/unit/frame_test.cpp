// The frame: cells drawn from the VGA font in the text palette, blink and cursor,
// and the hand-over of frames between two threads.
#include "platform/screen/frame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <thread>

namespace kestravon {
namespace {

ScreenPicture blank_picture() {
  ScreenPicture p{};
  p.cells.fill(make_cell(' ', make_attribute(7, 0, false)));
  p.blink_visible = true;
  return p;
}

Pixel at(const std::unique_ptr<Pixel[]>& f, int x, int y) {
  return f[y * kFrameWidth + x];
}

TEST(Frame, PaletteHoldsTheTextColours) {
  const unsigned char black[4] = {0, 0, 0, 255}, blue[4] = {0, 0, 0xAA, 255},
                      grey[4] = {0xAA, 0xAA, 0xAA, 255}, white[4] = {255, 255, 255, 255};
  auto bytes = [](Pixel p) {
    std::array<unsigned char, 4> b;
    std::memcpy(b.data(), &p, 4);
    return b;
  };
  EXPECT_EQ(std::memcmp(bytes(palette_pixel(0)).data(), black, 4), 0);
  EXPECT_EQ(std::memcmp(bytes(palette_pixel(1)).data(), blue, 4), 0);
  EXPECT_EQ(std::memcmp(bytes(palette_pixel(7)).data(), grey, 4), 0);
  EXPECT_EQ(std::memcmp(bytes(palette_pixel(15)).data(), white, 4), 0);
}

TEST(Frame, CellsUseTheirGlyphAndColours) {
  auto frame = std::make_unique<Pixel[]>(kFramePixels);
  ScreenPicture p = blank_picture();
  p.cells[0] = make_cell(0xDB, make_attribute(15, 1, false));  // full block
  p.cells[1] = make_cell(' ', make_attribute(15, 1, false));
  p.cells[kCells - 1] = make_cell('_', make_attribute(15, 0, false));
  render_frame(p, frame.get());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(at(frame, x, y), palette_pixel(15)) << x << "," << y;
  EXPECT_EQ(at(frame, 8, 0), palette_pixel(1));
  EXPECT_EQ(at(frame, 639, 399), palette_pixel(0));
  // The underscore sits low in its cell: white somewhere in the last rows, black on top.
  bool underline = false;
  for (int y = 384 + 12; y < 400; ++y) underline |= at(frame, 635, y) == palette_pixel(15);
  EXPECT_TRUE(underline);
  EXPECT_EQ(at(frame, 635, 385), palette_pixel(0));
}

TEST(Frame, BlinkingGlyphsAndTheCursorFollowThePhase) {
  auto frame = std::make_unique<Pixel[]>(kFramePixels);
  ScreenPicture p = blank_picture();
  p.cells[0] = make_cell(0xDB, make_attribute(15, 0, true));
  p.cells[kColumns + 4] = make_cell(' ', make_attribute(15, 0, false));  // row 2, column 5
  p.cursor = CursorView{true, 2, 5};
  render_frame(p, frame.get());
  EXPECT_EQ(at(frame, 0, 0), palette_pixel(15));
  // The cursor: one pixel row, the 15th of the cell, in the cell's foreground colour.
  for (int x = 32; x < 40; ++x) EXPECT_EQ(at(frame, x, 16 + kCursorPixelRow), palette_pixel(15));
  EXPECT_EQ(at(frame, 32, 16 + kCursorPixelRow - 1), palette_pixel(0));
  EXPECT_EQ(at(frame, 32, 16 + kCursorPixelRow + 1), palette_pixel(0));

  p.blink_visible = false;
  render_frame(p, frame.get());
  EXPECT_EQ(at(frame, 0, 0), palette_pixel(0));
  EXPECT_EQ(at(frame, 32, 16 + kCursorPixelRow), palette_pixel(0));

  // In a cell still blank from the first clear the cursor is grey.
  p.blink_visible = true;
  p.cursor = CursorView{true, 3, 1};
  render_frame(p, frame.get());
  EXPECT_EQ(at(frame, 0, 32 + kCursorPixelRow), palette_pixel(7));
}

TEST(FrameStore, HandsOverTheNewestFrameWithEveryRowChangedSince) {
  FrameStore store;
  EXPECT_EQ(store.take_newest().frame, nullptr);
  store.back()[0] = 1;
  store.publish(0b001);
  store.back()[0] = 2;
  store.publish(0b100);
  const FrameStore::Update u = store.take_newest();
  ASSERT_NE(u.frame, nullptr);
  EXPECT_EQ(u.frame[0], 2u);
  EXPECT_EQ(u.rows, 0b101u);
  EXPECT_EQ(store.take_newest().frame, nullptr);
}

TEST(FrameStore, ChangedRowsFollowCellsCursorAndBlink) {
  ScreenPicture a = blank_picture();
  ScreenPicture b = a;
  EXPECT_EQ(changed_rows(a, b), 0u);
  b.cells[3 * kColumns + 7] = make_cell('x', make_attribute(15, 0, false));
  EXPECT_EQ(changed_rows(a, b), 1u << 3);
  b = a;
  b.cursor = CursorView{true, 15, 22};
  EXPECT_EQ(changed_rows(a, b), 1u << 14);
  a.cursor = b.cursor;
  a.blink_visible = false;
  EXPECT_EQ(changed_rows(a, b), 1u << 14);  // the cursor blinks
  a.cells[kCells - 1] = b.cells[kCells - 1] = make_cell('b', make_attribute(15, 0, true));
  EXPECT_EQ(changed_rows(a, b), (1u << 14) | (1u << 24));
  a.cursor.row = 16;
  a.blink_visible = true;
  EXPECT_EQ(changed_rows(a, b), (1u << 14) | (1u << 15));  // the cursor moved
}

// Run under the thread sanitizer: frames are written on one thread and shown on another.
TEST(FrameStore, WriterAndReaderOnTwoThreads) {
  FrameStore store;
  constexpr Pixel kFrames = 2000;
  std::thread writer([&] {
    for (Pixel n = 1; n <= kFrames; ++n) {
      Pixel* b = store.back();
      b[0] = n;
      b[kFramePixels - 1] = n;
      store.publish(FrameStore::kAllRows);
    }
  });
  Pixel last = 0;
  while (last < kFrames) {
    if (const Pixel* f = store.take_newest().frame) {
      ASSERT_EQ(f[0], f[kFramePixels - 1]);  // never a frame half written
      ASSERT_GE(f[0], last);                 // never an older frame
      last = f[0];
    }
  }
  writer.join();
}

}  // namespace
}  // namespace kestravon
