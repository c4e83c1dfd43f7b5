// Framing speed: the receive assembler (and the body reader behind it,
// reading every body word of each message object it hands out) over a
// stream of mixed messages, read the way the connection reads: each read
// takes what the assembler asks for, from a socket buffer of 64 KiB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "base/MsgBody.h"
#include "platform/net/MsgAssembler.h"

namespace {

std::vector<uint8_t> MixedStream(size_t bytes) {
  // Body sizes of the table's traffic: empty platform messages, game words,
  // the logon record and reply, table records, snapshots and results.
  const uint32_t sizes[] = {0, 0, 12, 16, 16, 24, 24, 32, 108, 164, 544, 1612, 2300, 8192};
  std::mt19937 rng(7);
  std::vector<uint8_t> s;
  s.reserve(bytes + 16384);
  while (s.size() < bytes) {
    const uint32_t len = sizes[rng() % std::size(sizes)];
    const bool reply = rng() % 4 == 0;
    CMsgWriter w(reply ? 0x8000b014 : 0xb016, 1);
    for (uint32_t i = 0; i + 4 <= len; i += 4) w.U32(rng());
    w.Zero(len % 4);
    s.insert(s.end(), w.Data(), w.Data() + w.Size());
  }
  return s;
}

template <bool READ_BODY>
void Framing(benchmark::State& state) {
  const std::vector<uint8_t> stream = MixedStream(8 << 20);
  CMsgAssembler a;
  const size_t SOCKET_BUFFER = 64 * 1024;
  uint64_t sum = 0, messages = 0;
  for (auto _ : state) {
    size_t pos = 0;
    while (pos < stream.size()) {
      size_t n = std::min({a.Wanted(), SOCKET_BUFFER, stream.size() - pos});
      std::memcpy(a.Space(), stream.data() + pos, n);
      pos += n;
      if (a.Commit(n) != CMsgAssembler::ASSEMBLY_COMPLETE) continue;
      CQMMessage m = a.Take();
      ++messages;
      if (READ_BODY) {
        CMsgReader r(m);
        uint32_t w;
        while (r.U32(&w)) sum += w;
      } else {
        sum += m.BodySize();
      }
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
  state.counters["messages/s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}

void AssemblerOnly(benchmark::State& state) { Framing<false>(state); }
void AssemblerAndReader(benchmark::State& state) { Framing<true>(state); }

BENCHMARK(AssemblerOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(AssemblerAndReader)->Unit(benchmark::kMillisecond);

}  // namespace
