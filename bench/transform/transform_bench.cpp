// The XOR-keystream reference transform over 64 KiB slices: interpreted
// (each optimisation level of the block) and as the native C function.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "corpus_blocks.h"
#include "platform/net/transform/TransformVM.h"

namespace {

constexpr size_t kSlice = 64 * 1024;

const CorpusBlock* Find(const char* name, const char* level) {
  for (const CorpusBlock& b : kCorpus)
    if (!std::strcmp(b.name, name) && !std::strcmp(b.level, level)) return &b;
  return nullptr;
}

void Interpreted(benchmark::State& st, const char* level) {
  const CorpusBlock* b = Find("xor_lcg", level);
  if (!b) {
    st.SkipWithError("no such block");
    return;
  }
  transform::TransformCode code(b->code, b->size);
  std::vector<uint8_t> data(kSlice, 0x5A);
  uint32_t state = 1;
  for (auto _ : st) {
    if (!code.Run(data.data(), kSlice, &state).ok()) {
      st.SkipWithError("transform failed");
      return;
    }
    benchmark::DoNotOptimize(data.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * kSlice);
}

void Native(benchmark::State& st) {
  std::vector<uint8_t> data(kSlice, 0x5A);
  uint32_t state = 1;
  for (auto _ : st) {
    xor_lcg(data.data(), kSlice, &state);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * kSlice);
}

BENCHMARK_CAPTURE(Interpreted, xor_lcg_O0, "O0");
BENCHMARK_CAPTURE(Interpreted, xor_lcg_O2, "O2");
BENCHMARK_CAPTURE(Interpreted, xor_lcg_Os, "Os");
BENCHMARK(Native);

}  // namespace
