// The XOR-keystream reference transform over 64 KiB slices: interpreted
// (each optimisation level of the block) and as the native C function.
// Then the worst a server can do with one maximal message: a block that
// spends its whole budget on the slowest instructions, over the 8-byte
// header and a 1 MiB body (the time per iteration is that of one message).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <unicorn/unicorn.h>

#include "corpus_blocks.h"
#include "platform/net/transform/TransformVM.h"

namespace {

constexpr size_t SLICE = 64 * 1024;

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
  std::vector<uint8_t> data(SLICE, 0x5A);
  uint32_t state = 1;
  for (auto _ : st) {
    // Throughput alone: the unoptimised blocks take more steps a byte than
    // the default budget allows over a slice this long.
    if (!code.Run(data.data(), SLICE, &state, transform::kBudgetFixed + 1000u * SLICE).ok()) {
      st.SkipWithError("transform failed");
      return;
    }
    benchmark::DoNotOptimize(data.data());
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * SLICE);
}

void Native(benchmark::State& st) {
  std::vector<uint8_t> data(SLICE, 0x5A);
  uint32_t state = 1;
  for (auto _ : st) {
    xor_lcg(data.data(), SLICE, &state);
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * SLICE);
}

// The same block in the CPU emulator the tests compare with, from the same
// bytes and the same call frame. Only a version of 2.1 or later is measured:
// the 2.0 series has a slow memory-write path that would say nothing.
void Emulated(benchmark::State& st, const char* level) {
  unsigned major = 0, minor = 0;
  uc_version(&major, &minor);
  if (major < 2 || (major == 2 && minor < 1)) {
    st.SkipWithError("Unicorn older than 2.1 installed");
    return;
  }
  const CorpusBlock* b = Find("xor_lcg", level);
  uc_engine* uc = nullptr;
  if (!b || uc_open(UC_ARCH_X86, UC_MODE_32, &uc) != UC_ERR_OK) {
    st.SkipWithError("no block or no emulator");
    return;
  }
  uc_mem_map(uc, transform::kCodeBase, 0x10000, UC_PROT_READ | UC_PROT_EXEC);
  uc_mem_map(uc, transform::kBufBase, SLICE, UC_PROT_READ | UC_PROT_WRITE);
  uc_mem_map(uc, transform::kStateBase, 0x1000, UC_PROT_READ | UC_PROT_WRITE);
  uc_mem_map(uc, transform::kStackBase, transform::kStackSize, UC_PROT_READ | UC_PROT_WRITE);
  uc_mem_write(uc, transform::kCodeBase, b->code, b->size);
  const uint32_t frame[4] = {transform::kReturnSentinel, transform::kBufBase, static_cast<uint32_t>(SLICE),
                             transform::kStateBase};
  const uint32_t esp = transform::kStackBase + transform::kStackSize - 16;
  std::vector<uint8_t> data(SLICE, 0x5A);
  for (auto _ : st) {
    uc_mem_write(uc, esp, frame, sizeof frame);
    uc_reg_write(uc, UC_X86_REG_ESP, &esp);
    uc_mem_write(uc, transform::kBufBase, data.data(), SLICE);
    if (uc_emu_start(uc, transform::kCodeBase, transform::kReturnSentinel, 0, 0) != UC_ERR_OK) {
      st.SkipWithError("emulation failed");
      break;
    }
    uc_mem_read(uc, transform::kBufBase, data.data(), SLICE);
  }
  uc_close(uc);
  st.SetBytesProcessed(static_cast<int64_t>(st.iterations()) * SLICE);
  st.SetLabel("Unicorn " + std::to_string(major) + "." + std::to_string(minor));
}

// Loops of one slow instruction, each ending in a short jump back.
struct WorstBlock {
  const char* name;
  std::vector<uint8_t> body;  // repeated 12 times inside the loop
};

std::vector<uint8_t> LoopOf(const std::vector<uint8_t>& body) {
  // esi = a stack address, ebx = 1, ecx = 5, edx:eax a dividend below ecx's range
  std::vector<uint8_t> code = {0x89, 0xE6, 0x83, 0xEE, 0x40, 0xBB, 1, 0, 0, 0, 0xB9, 5, 0, 0, 0};
  const size_t loop = code.size();
  for (int i = 0; i < 12; ++i) code.insert(code.end(), body.begin(), body.end());
  code.push_back(0xEB);
  code.push_back(static_cast<uint8_t>(loop - (code.size() + 1)));
  return code;
}

void WorstCase(benchmark::State& st, std::vector<uint8_t> body) {
  const std::vector<uint8_t> code = body.empty() ? std::vector<uint8_t>{0xEB, 0xFE} : LoopOf(body);
  transform::TransformCode block(code.data(), code.size());
  std::vector<uint8_t> header(8), message(1 << 20);
  uint32_t state = 1;
  uint64_t steps = 0;
  for (auto _ : st) {
    transform::RunResult a = block.Run(header.data(), 8, &state);
    transform::RunResult b = block.Run(message.data(), 1 << 20, &state);
    if (a.fault != transform::Fault::kBudget || b.fault != transform::Fault::kBudget) {
      st.SkipWithError("the block did not run its whole budget");
      return;
    }
    steps = a.steps + b.steps;
  }
  st.counters["steps"] = static_cast<double>(steps);
}

BENCHMARK_CAPTURE(WorstCase, jmp_self, std::vector<uint8_t>{})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, rcl_by_cl, std::vector<uint8_t>{0xD3, 0xD0})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, adc_memory, std::vector<uint8_t>{0x11, 0x1E})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, add_memory, std::vector<uint8_t>{0x01, 0x1E})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, imul_memory, std::vector<uint8_t>{0x0F, 0xAF, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, xchg_memory, std::vector<uint8_t>{0x87, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, div, std::vector<uint8_t>{0x31, 0xD2, 0xF7, 0xF1})->Unit(benchmark::kMillisecond);
// Kinds found slower per step than those above in a wider survey of memory
// operands, flag readers and bit operations.
BENCHMARK_CAPTURE(WorstCase, bsf_memory, std::vector<uint8_t>{0x0F, 0xBC, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, bt_memory, std::vector<uint8_t>{0x0F, 0xA3, 0x1E})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, cmov_memory, std::vector<uint8_t>{0x0F, 0x44, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, setc_memory, std::vector<uint8_t>{0x0F, 0x92, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, shl_memory_by_cl, std::vector<uint8_t>{0xD3, 0x26})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, cmp_memory, std::vector<uint8_t>{0x39, 0x1E})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, mul_memory, std::vector<uint8_t>{0xF7, 0x26})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, push_pop_memory, std::vector<uint8_t>{0xFF, 0x36, 0x8F, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, movsx16_memory, std::vector<uint8_t>{0x0F, 0xBF, 0x06})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, pushf_popf, std::vector<uint8_t>{0x9C, 0x9D})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WorstCase, enter_leave, std::vector<uint8_t>{0xC8, 0x00, 0x00, 0x00, 0xC9})->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Interpreted, xor_lcg_O0, "O0");
BENCHMARK_CAPTURE(Interpreted, xor_lcg_O2, "O2");
BENCHMARK_CAPTURE(Interpreted, xor_lcg_Os, "Os");
BENCHMARK(Native);
BENCHMARK_CAPTURE(Emulated, xor_lcg_O0, "O0");
BENCHMARK_CAPTURE(Emulated, xor_lcg_O2, "O2");

}  // namespace
