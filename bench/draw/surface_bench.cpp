// Software composition speed of the 16-bit surface on a table-sized frame.
#include "platform/draw/SurfacePixels.h"

#include <benchmark/benchmark.h>

namespace {

const int WIDTH = 1024, HEIGHT = 768;

// Fills both surfaces with different patterns, so source and target pixels mostly differ. Values
// wrap at 16 bits: the target at x 0, y 700 gets 70700, stored as 5164.
void Prepare(CSurfacePixels* src, CSurfacePixels* dst) {
  src->Create(WIDTH, HEIGHT);
  dst->Create(WIDTH, HEIGHT);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      src->Row(y)[x] = static_cast<uint16_t>((x * 37 + y * 11) & 0xFFFF);
      dst->Row(y)[x] = static_cast<uint16_t>((x * 5 + y * 101) & 0xFFFF);
    }
  }
  // A quarter of the source in the key colour.
  src->FillRect(0, 0, WIDTH / 2, HEIGHT / 2, 0xF81F);
  // The key is given with eight bits a channel; full red and blue become 0xF81F in 5-6-5 pixels,
  // so it must change together with the fill above.
  src->SetColorKey(0xFF00FF);
}

void BM_BlendFrom(benchmark::State& state) {
  CSurfacePixels src, dst;
  Prepare(&src, &dst);
  for (auto _ : state) {
    dst.BlendFrom(&src, nullptr, 0, 0, 100);
    benchmark::DoNotOptimize(dst.m_pBits);
  }
  // One pass counts 0.786432 million pixels, key-coloured ones included; the flag multiplies by
  // the iterations and divides by the time, giving megapixels per second.
  state.counters["Mpx"] = benchmark::Counter(static_cast<double>(WIDTH) * HEIGHT * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BlendFrom);

void BM_CopyRectKeyed(benchmark::State& state) {
  CSurfacePixels src, dst;
  Prepare(&src, &dst);
  for (auto _ : state) {
    dst.CopyRectKeyed(&src, nullptr, 0, 0);
    benchmark::DoNotOptimize(dst.m_pBits);
  }
  state.counters["Mpx"] = benchmark::Counter(static_cast<double>(WIDTH) * HEIGHT * 1e-6,
                                               benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CopyRectKeyed);

}  // namespace
