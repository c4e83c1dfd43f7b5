// Random and mutated code blocks over random buffers: every run must end
// (cleanly or with a fault) without touching memory outside the buffer and
// the state word; the sanitizers catch anything else.
//
// Input: u8 mode, u8 count, u32 state, then either the code itself (mode
// even) or patches (offset byte, value byte) applied to a reference block
// picked by the mode (mode odd).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corpus_blocks.h"
#include "platform/net/transform/TransformVM.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  const uint8_t mode = data[0];
  const uint32_t count = data[1];
  uint32_t state;
  std::memcpy(&state, data + 2, 4);
  data += 6;
  size -= 6;

  std::vector<uint8_t> code;
  if (mode & 1) {
    const CorpusBlock& ref = kCorpus[(mode >> 1) % (sizeof kCorpus / sizeof kCorpus[0])];
    code.assign(ref.code, ref.code + ref.size);
    for (size_t i = 0; i + 1 < size; i += 2) code[data[i] % code.size()] = data[i + 1];
  } else {
    code.assign(data, data + size);
  }

  // The buffer sits between guard bytes that must survive.
  const size_t guard = 64;
  std::vector<uint8_t> mem(guard + count + guard);
  for (size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<uint8_t>(i * 131 + state);
  const std::vector<uint8_t> before = mem;

  transform::TransformCode block(code.data(), code.size());
  uint32_t st = state;
  transform::RunResult r = block.Run(mem.data() + guard, count, &st);

  if (std::memcmp(mem.data(), before.data(), guard) != 0 ||
      std::memcmp(mem.data() + guard + count, before.data() + guard + count, guard) != 0) {
    std::fprintf(stderr, "write outside the buffer\n");
    std::abort();
  }
  if (!r.ok() && st != state) {
    std::fprintf(stderr, "state changed by a failed run\n");
    std::abort();
  }
  if (r.steps > transform::BudgetFor(count)) {
    std::fprintf(stderr, "budget overrun\n");
    std::abort();
  }
  // A second run from the same start must end the same way: nothing from the
  // first run (stack, flags, decode cache) may leak into it.
  std::vector<uint8_t> again = before;
  uint32_t st2 = state;
  transform::RunResult r2 = block.Run(again.data() + guard, count, &st2);
  if (r2.fault != r.fault || r2.steps != r.steps || st2 != st || again != mem) {
    std::fprintf(stderr, "second run differs\n");
    std::abort();
  }
  return 0;
}
