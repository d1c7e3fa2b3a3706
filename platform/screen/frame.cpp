/*
 * Turns a ScreenPicture (text cells, cursor and blink phase) into pixels and hands finished frames
 * from the refresh thread to the window thread. render_frame draws every cell's glyph rows in its
 * attribute's palette colours, then the cursor as one pixel row. changed_rows compares two
 * pictures and gives a bit for each text row that must be redrawn. FrameStore keeps back, middle
 * and front indices into its buffers. publish swaps the rendered back buffer into the middle,
 * marked fresh, and ORs in its rows. take_newest swaps a fresh middle into the front.
 */
#include "platform/screen/frame.h"

#include <algorithm>

namespace kestravon {

namespace {

const unsigned char kFont[256 * kCellHeight] =
#include "vga_font_8x16.inc"
    ;

// The CGA text palette, as 0xRRGGBB.
constexpr std::uint32_t kPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

// Only the low four bits of colour are used, so 17 gives palette entry 1. The bytes go into memory
// in red, green, blue order, then an alpha of 0xFF, whatever the byte order of Pixel.
Pixel palette_pixel(unsigned colour) {
  const std::uint32_t rgb = kPalette[colour & 15];
  const std::uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  const unsigned char bytes[4] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                  static_cast<unsigned char>(b), 0xFF};
  Pixel p;
  static_assert(sizeof p == sizeof bytes);
  __builtin_memcpy(&p, bytes, sizeof p);
  return p;
}

namespace {

// For each byte of a glyph row, a mask of all ones for each of its 8 pixels that is
// set: a pixel is then bg ^ ((fg ^ bg) & mask), with no branch.
struct GlyphRowMasks {
  Pixel masks[256][kCellWidth];
  GlyphRowMasks() {
    // Bit 7 is the leftmost pixel. For example, bits 0x81 give all-ones masks at x 0 and x 7 and
    // zero masks between them.
    for (unsigned bits = 0; bits < 256; ++bits)
      for (int x = 0; x < kCellWidth; ++x) masks[bits][x] = (bits & (0x80u >> x)) ? ~Pixel{0} : 0;
  }
};

// Built once during static initialisation and only read after that.
const GlyphRowMasks kRowMasks;

}  // namespace

void render_frame(const ScreenPicture& picture, Pixel* pixels) {
  Pixel colours[16];
  for (unsigned i = 0; i < 16; ++i) colours[i] = palette_pixel(i);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const CellValue cell = picture.cells[row * kColumns + column];
      const std::uint8_t attr = cell_attribute(cell);
      const Pixel fg = colours[attribute_foreground(attr)];
      const Pixel bg = colours[attribute_background(attr)];
      // In the hidden blink phase a blinking cell uses mask row 0, so only its background is
      // drawn.
      const bool glyph_shown = !attribute_blinks(attr) || picture.blink_visible;
      const unsigned char* glyph = &kFont[cell_character(cell) * kCellHeight];
      // The cell's top-left pixel sits row*kCellHeight pixel rows down and column*kCellWidth
      // pixels across.
      Pixel* out = pixels + row * kCellHeight * kFrameWidth + column * kCellWidth;
      const Pixel diff = fg ^ bg;
      for (int y = 0; y < kCellHeight; ++y, out += kFrameWidth) {
        const Pixel* mask = kRowMasks.masks[glyph_shown ? glyph[y] : 0];
        // An all-ones mask gives bg^fg^bg, which is fg; a zero mask leaves bg.
        for (int x = 0; x < kCellWidth; ++x) out[x] = bg ^ (diff & mask[x]);
      }
    }
  }
  const CursorView& c = picture.cursor;
  // Cursor row and column are 1-based. A cursor outside the grid is not drawn. A visible cursor is
  // drawn only in the shown blink phase, in the foreground colour of the cell under it.
  if (c.visible && picture.blink_visible && c.row >= 1 && c.row <= kRows && c.column >= 1 &&
      c.column <= kColumns) {
    const CellValue cell = picture.cells[(c.row - 1) * kColumns + (c.column - 1)];
    const Pixel fg = colours[attribute_foreground(cell_attribute(cell))];
    Pixel* out = pixels + ((c.row - 1) * kCellHeight + kCursorPixelRow) * kFrameWidth +
                 (c.column - 1) * kCellWidth;
    for (int x = 0; x < kCellWidth; ++x) out[x] = fg;
  }
}

FrameStore::FrameStore() {
  // The () value-initialises every pixel to zero.
  for (auto& b : buffers_) b.reset(new Pixel[kFramePixels]());
}

void FrameStore::publish(RowMask changed_rows) {
  // back_ takes the old middle index with its fresh bit stripped. If the window thread has not yet
  // taken an earlier fresh frame, that frame becomes the back buffer and is drawn over, so only
  // the newest frame is ever shown.
  back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & ~kFresh;
  changed_rows_.fetch_or(changed_rows, std::memory_order_release);
}

FrameStore::Update FrameStore::take_newest() {
  // The rows first, then the frame: rows marked after a frame was taken are taken
  // in from the same front buffer at the next call, which then holds them.
  const RowMask rows = changed_rows_.exchange(0, std::memory_order_acq_rel);
  // The relaxed load only tests for a fresh frame; the acq_rel exchange is what makes its pixels
  // visible. With neither a fresh frame nor any rows, the call returns {nullptr, 0}.
  if (middle_.load(std::memory_order_relaxed) & kFresh)
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & ~kFresh;
  else if (rows == 0)
    return {nullptr, 0};
  return {buffers_[front_].get(), rows};
}

FrameStore::RowMask changed_rows(const ScreenPicture& a, const ScreenPicture& b) {
  FrameStore::RowMask rows = 0;
  for (int r = 0; r < kRows; ++r) {
    const auto* ra = &a.cells[r * kColumns];
    const auto* rb = &b.cells[r * kColumns];
    // Text row r sets bit r, so RowMask needs at least kRows bits.
    if (!std::equal(ra, ra + kColumns, rb)) rows |= FrameStore::RowMask{1} << r;
  }
  // The cursor and blinking cells change with the blink phase.
  const bool blink_changed = a.blink_visible != b.blink_visible;
  // Both the old and the new cursor rows are marked, so the old cursor line gets erased. For
  // example, a cursor moving from row 3 to row 5 sets bits 2 and 4.
  for (const CursorView* c : {&a.cursor, &b.cursor})
    if (c->visible && c->row >= 1 && c->row <= kRows &&
        (blink_changed || a.cursor.visible != b.cursor.visible || a.cursor.row != b.cursor.row ||
         a.cursor.column != b.cursor.column))
      rows |= FrameStore::RowMask{1} << (c->row - 1);
  // A flip of the blink phase redraws every row that holds a blinking cell.
  if (blink_changed)
    for (int i = 0; i < kCells; ++i)
      if (attribute_blinks(cell_attribute(a.cells[i])))
        rows |= FrameStore::RowMask{1} << (i / kColumns);
  return rows;
}

}  // namespace kestravon
