// GIF reading and composing speed natively, in pixels per second: the reader
// on a table-sized animation coded as an encoder codes it, and ComposeFrame
// of one frame after another into the picture.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/draw/GifComposer.h"
#include "platform/draw/tests/GifFileSource.h"
#include "standins/QMGIFTGA/GifDecoder.h"
#include "tests/support/GifBytes.h"

namespace {

const int WIDTH = 800, HEIGHT = 600, FRAMES = 4;

// Smooth areas with a little noise, like a drawn animation after colour
// reduction; frames alternate whole and part-size with disposals 1 to 3.
std::vector<uint8_t> Animation() {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; ++i) palette[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7);
  gif_bytes::Writer w(WIDTH, HEIGHT, palette);
  uint32_t seed = 1;
  for (int k = 0; k < FRAMES; ++k) {
    gif_bytes::Frame f;
    f.width = WIDTH;
    f.height = HEIGHT;
    f.compress = true;
    f.control = true;
    f.disposal = 1 + k % 3;
    f.delayCs = 5;
    f.transparent = k > 0;
    f.transparentIndex = 0;
    for (int y = 0; y < HEIGHT; ++y) {
      for (int x = 0; x < WIDTH; ++x) {
        seed = seed * 1103515245 + 12345;
        const int base = ((x + k * 13) / 24 + (y / 16) * 3) % 200 + 1;
        f.indices.push_back(static_cast<uint8_t>((seed >> 24) < 8 ? (seed >> 16) & 0xFF : base));
      }
    }
    w.Add(f);
  }
  return w.Finish();
}

void BM_GifDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Animation();
  for (auto _ : state) {
    GifFile file;
    benchmark::DoNotOptimize(GifDecode(bytes.data(), bytes.size(), &file));
  }
  state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT * FRAMES);
}
BENCHMARK(BM_GifDecode)->Unit(benchmark::kMillisecond);

void BM_ComposeFrame(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Animation();
  GifFile file;
  GifDecode(bytes.data(), bytes.size(), &file);
  CGifFileSource source(file);
  CManualClock clock;
  CGifComposer image(&clock);
  image.Init(WIDTH, HEIGHT);
  image.AddImage(0, &source, 0, 0);
  std::vector<uint16_t> buffer(image.m_nStride / 2 * HEIGHT);
  for (auto _ : state) {
    clock.now += 51;  // past each frame's delay: one frame a call
    benchmark::DoNotOptimize(image.ComposeFrame(buffer.data(), 0));
  }
  state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
