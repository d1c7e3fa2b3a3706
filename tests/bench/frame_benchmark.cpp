// Cost of turning the text screen into one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/screen/frame.h"

namespace {

// The picture is filled once, outside the timed loop, so each iteration measures only render_frame
// on the same input.
void BM_RenderFrame(benchmark::State& state) {
  kestravon::ScreenPicture picture{};
  // Character codes run 32 to 126 (i % 95 spans 0 to 94), so every cell holds printable ASCII; the
  // attribute's second value cycles 0 to 7 across cells.
  for (int i = 0; i < kestravon::kCells; ++i)
    picture.cells[i] = kestravon::make_cell(static_cast<unsigned char>(32 + i % 95),
                                            kestravon::make_attribute(15, i % 8, false));
  picture.cursor = {true, 15, 22};
  picture.blink_visible = true;
  auto frame = std::make_unique<kestravon::Pixel[]>(kestravon::kFramePixels);
  for (auto _ : state) {
    kestravon::render_frame(picture, frame.get());
    // Marks the frame as used, so the otherwise unread render cannot be optimised away.
    benchmark::DoNotOptimize(frame.get());
  }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
