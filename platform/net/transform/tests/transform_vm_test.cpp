#include "platform/net/transform/TransformVM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <random>
#include <vector>

using transform::Fault;
using transform::RunResult;
using transform::TransformCode;
using Bytes = std::vector<uint8_t>;

namespace {

// A cdecl XOR keystream: s = s * 1103515245 + 12345, byte ^= s >> 16.
const Bytes kSample = {0x53, 0x56, 0x8B, 0x74, 0x24, 0x0C, 0x8B, 0x4C, 0x24, 0x10, 0x8B, 0x5C,
                       0x24, 0x14, 0x8B, 0x03, 0x85, 0xC9, 0x74, 0x16, 0x69, 0xC0, 0x6D, 0x4E,
                       0xC6, 0x41, 0x05, 0x39, 0x30, 0x00, 0x00, 0x89, 0xC2, 0xC1, 0xEA, 0x10,
                       0x30, 0x16, 0x46, 0x49, 0x75, 0xEA, 0x89, 0x03, 0x5E, 0x5B, 0xC3};

TEST(TransformVM, SampleKeystreamMatchesItsModelAndInvertsItself) {
  TransformCode code(kSample.data(), kSample.size());
  Bytes data(300);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  Bytes expected = data;
  uint32_t s = 0x12345678;
  for (auto& b : expected) {
    s = s * 1103515245u + 12345u;
    b ^= static_cast<uint8_t>(s >> 16);
  }
  Bytes work = data;
  uint32_t state = 0x12345678;
  ASSERT_TRUE(code.Run(work.data(), 100, &state).ok());
  ASSERT_TRUE(code.Run(work.data() + 100, 200, &state).ok());
  EXPECT_EQ(expected, work);
  EXPECT_EQ(s, state);

  state = 0x12345678;
  ASSERT_TRUE(code.Run(work.data(), static_cast<uint32_t>(work.size()), &state).ok());
  EXPECT_EQ(data, work);
}

TEST(TransformVM, EmptyBlockIsTheIdentity) {
  TransformCode code;
  Bytes data = {1, 2, 3};
  uint32_t state = 9;
  EXPECT_TRUE(code.Run(data.data(), 3, &state).ok());
  EXPECT_EQ((Bytes{1, 2, 3}), data);
  EXPECT_EQ(9u, state);
}

struct HostileCase {
  const char* name;
  Bytes code;
  Fault fault;
};

// Prologue shared by several cases: eax = buffer, ecx = count, edx = &state.
#define ARGS 0x8B, 0x44, 0x24, 0x04, 0x8B, 0x4C, 0x24, 0x08, 0x8B, 0x54, 0x24, 0x0C

const HostileCase kHostile[] = {
    {"write one past the buffer", {ARGS, 0xC6, 0x04, 0x08, 0x01, 0xC3}, Fault::kAccess},
    {"write below the buffer", {ARGS, 0xC6, 0x40, 0xFF, 0x01, 0xC3}, Fault::kAccess},
    {"dword straddling the buffer end", {ARGS, 0xC7, 0x44, 0x08, 0xFE, 1, 2, 3, 4, 0xC3}, Fault::kAccess},
    {"write past the state word", {ARGS, 0xC7, 0x42, 0x01, 1, 2, 3, 4, 0xC3}, Fault::kAccess},
    {"write into the code", {0xE8, 0, 0, 0, 0, 0x58, 0xC6, 0x00, 0x90, 0xC3}, Fault::kAccess},
    {"read an absolute address", {0xA1, 0x00, 0x10, 0x40, 0x00, 0xC3}, Fault::kAccess},
    {"rep stosb past the buffer", {ARGS, 0x89, 0xC7, 0x41, 0xF3, 0xAA, 0xC3}, Fault::kAccess},
    {"endless loop", {0xEB, 0xFE}, Fault::kBudget},
    {"rep stosb running off the stack top", {0x89, 0xE7, 0x83, 0xEF, 0x40, 0x31, 0xC9, 0x49, 0xF3, 0xAA, 0xC3},
     Fault::kAccess},
    {"int 0x80", {0xCD, 0x80, 0xC3}, Fault::kInstruction},
    {"int3", {0xCC}, Fault::kInstruction},
    {"unknown opcode ud2", {0x0F, 0x0B}, Fault::kInstruction},
    {"rep before a two-byte opcode", {0xF3, 0x0F, 0xB8, 0xC0, 0xC3}, Fault::kInstruction},
    {"rep 0f 1e other than the branch mark", {0xF3, 0x0F, 0x1E, 0xC8, 0xC3}, Fault::kInstruction},
    {"x87 instruction", {0xD8, 0x00, 0xC3}, Fault::kInstruction},
    {"port input", {0xE4, 0x60, 0xC3}, Fault::kInstruction},
    {"port output", {0xEE, 0xC3}, Fault::kInstruction},
    {"hlt", {0xF4}, Fault::kInstruction},
    {"far jump", {0xEA, 0, 0, 0, 0, 0x1B, 0x00}, Fault::kInstruction},
    {"far return", {0xCB}, Fault::kInstruction},
    {"segment override", {0x64, 0xA1, 0, 0, 0, 0, 0xC3}, Fault::kInstruction},
    {"address-size prefix", {0x67, 0x8B, 0x00, 0xC3}, Fault::kInstruction},
    {"lock prefix", {0xF0, 0xFF, 0x00, 0xC3}, Fault::kInstruction},
    {"operand-size prefix on a jump", {0x66, 0xEB, 0x00, 0xC3}, Fault::kInstruction},
    {"rep before a non-string instruction", {0xF3, 0x01, 0xC0, 0xC3}, Fault::kInstruction},
    {"call to an absolute address", {0xB8, 0x34, 0x12, 0x80, 0x7C, 0xFF, 0xD0, 0xC3}, Fault::kFetch},
    {"relative call out of the block", {0xE8, 0x00, 0x10, 0x00, 0x00, 0xC3}, Fault::kFetch},
    {"return into the buffer", {0xFF, 0x74, 0x24, 0x04, 0xC3}, Fault::kFetch},
    {"running off the end", {0x90}, Fault::kFetch},
    {"truncated instruction", {0xB8, 0x01}, Fault::kFetch},
    {"instruction longer than 15 bytes",
     {0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x40, 0xC3},
     Fault::kInstruction},
    {"stack exhaustion by recursion", {0xE8, 0xFB, 0xFF, 0xFF, 0xFF}, Fault::kAccess},
    {"stack exhaustion by pushes", {0x50, 0x50, 0x50, 0x50, 0xEB, 0xFA}, Fault::kAccess},
    {"stack underflow", {0x83, 0xC4, 0x10, 0x58, 0xC3}, Fault::kAccess},
    {"division by zero", {0x31, 0xC9, 0xF7, 0xF1, 0xC3}, Fault::kDivide},
    {"quotient overflow", {0xBA, 1, 0, 0, 0, 0xB9, 1, 0, 0, 0, 0xF7, 0xF1, 0xC3}, Fault::kDivide},
    {"signed quotient overflow",
     {0xB8, 0, 0, 0, 0x80, 0x99, 0xB9, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0xF9, 0xC3}, Fault::kDivide},
    {"byte division overflow", {0x66, 0xB8, 0x00, 0x10, 0xB1, 0x02, 0xF6, 0xF1, 0xC3}, Fault::kDivide},
    {"signed byte quotient overflow", {0x66, 0xB8, 0x80, 0xFF, 0xB1, 0xFF, 0xF6, 0xF9, 0xC3}, Fault::kDivide},
    {"signed word quotient overflow",
     {0x66, 0x31, 0xD2, 0x66, 0xB8, 0x00, 0x80, 0x66, 0xB9, 0x01, 0x00, 0x66, 0xF7, 0xF9, 0xC3}, Fault::kDivide},
    {"signed quotient below the range",
     {0xBA, 0xFF, 0xFF, 0xFF, 0xFF, 0xB8, 0xFF, 0xFF, 0xFF, 0x7F, 0xB9, 1, 0, 0, 0, 0xF7, 0xF9, 0xC3}, Fault::kDivide},
    {"rep stosb backwards below the buffer", {0x8B, 0x7C, 0x24, 0x04, 0xFD, 0xB9, 2, 0, 0, 0, 0xF3, 0xAA, 0xC3},
     Fault::kAccess},
    // L: mov esi,esp; std; mov ecx,0x1000; rep lodsb; jmp L
    {"budget running out inside rep lodsb", {0x89, 0xE6, 0xFD, 0xB9, 0x00, 0x10, 0x00, 0x00, 0xF3, 0xAC, 0xEB, 0xF4},
     Fault::kBudget},
    {"push with esp inside the code", {0xE8, 0, 0, 0, 0, 0x5C, 0x50, 0xC3}, Fault::kAccess},
    {"push with esp at zero", {0x31, 0xE4, 0x50, 0xC3}, Fault::kAccess},
    {"test alias f6 /1", {0xF6, 0xC8, 0x01, 0xC3}, Fault::kInstruction},
    {"test alias f7 /1", {0xF7, 0xC8, 0x01, 0x00, 0x00, 0x00, 0xC3}, Fault::kInstruction},
    {"popf setting the trap flag", {0x68, 0x02, 0x01, 0x00, 0x00, 0x9D, 0xC3}, Fault::kInstruction},
    {"enter copying a frame pointer from outside", {0xC8, 0x00, 0x00, 0x02, 0xC3}, Fault::kAccess},
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTest, FailsCleanly) {
  const HostileCase& c = GetParam();
  TransformCode code(c.code.data(), c.code.size());
  // The buffer handed over is the middle of a larger block whose guard bytes
  // must survive; the state word must keep its value.
  const uint32_t count = 64;
  Bytes block(count + 64, 0xA5);
  uint32_t state = 0xDEADBEEF;
  RunResult r = code.Run(block.data() + 32, count, &state);
  EXPECT_EQ(c.fault, r.fault) << transform::FaultText(r.fault) << " at +" << r.offset;
  EXPECT_EQ(0xDEADBEEFu, state);
  for (size_t i = 0; i < 32; ++i) {
    ASSERT_EQ(0xA5, block[i]) << "guard byte " << i;
    ASSERT_EQ(0xA5, block[32 + count + i]) << "guard byte past the end " << i;
  }
  // The block stays runnable and gives the same answer again: nothing it did
  // changed the code or left state behind.
  uint32_t again = 0xDEADBEEF;
  EXPECT_EQ(c.fault, code.Run(block.data() + 32, count, &again).fault);
}

// A test name from a case's description.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string s;
  for (const char* p = info.param.name; *p; ++p) s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return s;
}

INSTANTIATE_TEST_SUITE_P(Blocks, HostileTest, ::testing::ValuesIn(kHostile), CaseName<HostileCase>);

TEST(TransformVM, FaultReportsTheFailingInstruction) {
  const Bytes block = {0x90, 0x90, 0xCD, 0x80};
  TransformCode code(block.data(), block.size());
  uint8_t b = 0;
  uint32_t state = 0;
  RunResult r = code.Run(&b, 1, &state);
  EXPECT_EQ(Fault::kInstruction, r.fault);
  EXPECT_EQ(2u, r.offset);
  EXPECT_EQ(0xCD, r.opcode);
  EXPECT_EQ(3u, r.steps);
}

// Instructions up to a transfer of control are charged together; a fault in
// the middle reports the instructions up to and including the failing one,
// and a budget shorter than the run stops exactly at its end.
TEST(TransformVM, FaultAndBudgetInsideAStraightRunAreExact) {
  // mov eax,[esp+4]; nop; mov byte [eax+100],1; nop; nop; ret
  const Bytes block = {0x8B, 0x44, 0x24, 0x04, 0x90, 0xC6, 0x40, 0x64, 0x01, 0x90, 0x90, 0xC3};
  TransformCode code(block.data(), block.size());
  uint8_t b = 0;
  uint32_t state = 0;
  RunResult r = code.Run(&b, 1, &state);
  EXPECT_EQ(Fault::kAccess, r.fault);
  EXPECT_EQ(5u, r.offset);
  EXPECT_EQ(3u, r.steps);
  Bytes big(200);
  for (uint64_t budget = 1; budget <= 6; ++budget) {
    r = code.Run(big.data(), 200, &state, budget);
    EXPECT_EQ(budget == 6 ? Fault::kNone : Fault::kBudget, r.fault) << budget;
    EXPECT_EQ(budget, r.steps);
  }
  // The slow kinds take more steps: nop; rcl eax,1 (5); add [esp+4],eax (2); ret.
  // A budget that cannot pay for the next instruction stops before it.
  const Bytes slow = {0x90, 0xD1, 0xD0, 0x01, 0x44, 0x24, 0x04, 0xC3};
  TransformCode slowCode(slow.data(), slow.size());
  const struct {
    uint64_t budget;
    Fault fault;
    uint32_t offset;
    uint64_t steps;
  } kSlow[] = {{1, Fault::kBudget, 1, 1}, {5, Fault::kBudget, 1, 1}, {6, Fault::kBudget, 3, 6},
               {7, Fault::kBudget, 3, 6}, {8, Fault::kBudget, 7, 8}, {9, Fault::kNone, 0, 9}};
  for (const auto& c : kSlow) {
    r = slowCode.Run(big.data(), 200, &state, c.budget);
    EXPECT_EQ(c.fault, r.fault) << c.budget;
    if (!r.ok()) {
      EXPECT_EQ(c.offset, r.offset) << c.budget;
    }
    EXPECT_EQ(c.steps, r.steps) << c.budget;
  }
}

TEST(TransformVM, CompareAndJumpTogetherKeepBudgetAndFlagsExact) {
  using namespace transform;
  // mov ecx,3; l: dec ecx; cmp ecx,0; jne l; setz al; ret. The compare
  // decides the jump itself only when the jump is paid for with it; going
  // one step at a time gives the same steps, and the flags stay for setz.
  const Bytes block = {0xB9, 0x03, 0x00, 0x00, 0x00, 0x49, 0x83, 0xF9, 0x00,
                       0x75, 0xFA, 0x0F, 0x94, 0xC0, 0xC3};
  TransformCode code(block.data(), block.size());
  uint8_t b = 0;
  uint32_t state = 0;
  const uint64_t total = 1 + 3 * 3 + 2;
  for (uint64_t budget = 1; budget <= total; ++budget) {
    const RunResult r = code.Run(&b, 1, &state, budget);
    EXPECT_EQ(budget == total ? Fault::kNone : Fault::kBudget, r.fault) << budget;
    EXPECT_EQ(budget, r.steps) << budget;
  }
  Registers regs;
  std::vector<uint8_t> stack(kStackSize);
  regs.r[4] = kStackBase + kStackSize - 16;
  uint32_t sentinel = kReturnSentinel;
  std::memcpy(&stack[kStackSize - 16], &sentinel, 4);
  ASSERT_TRUE(code.RunFrom(regs, stack.data(), &b, 1, &state, 100).ok());
  EXPECT_EQ(1u, regs.r[0] & 0xFF);  // ZF of the last compare
  EXPECT_EQ(0u, regs.r[1]);
}

// A transfer goes straight into the run it reached last time only when it
// goes there again: a RET shared by two call sites and a loop's closing jump
// that falls through at the end each reach both places, with exact steps
// for every budget (as a block fresh from installation takes them, short of
// the budget only by an instruction it cannot pay for) while the block's
// remembered places fill in.
TEST(TransformVM, TransfersToChangingPlacesGoWhereTheyPointWithExactSteps) {
  using namespace transform;
  // mov ecx,[esp+8]; mov edx,[esp+4]; L: call A; add byte [edx],1; call A;
  // add byte [edx],2; inc edx; dec ecx; jnz L; ret; A: add byte [edx],4; ret
  const Bytes block = {0x8B, 0x4C, 0x24, 0x08, 0x8B, 0x54, 0x24, 0x04, 0xE8, 0x10, 0x00, 0x00, 0x00,
                       0x80, 0x02, 0x01, 0xE8, 0x08, 0x00, 0x00, 0x00, 0x80, 0x02, 0x02, 0x42, 0x49,
                       0x75, 0xEC, 0xC3, 0x80, 0x02, 0x04, 0xC3};
  TransformCode code(block.data(), block.size());
  uint32_t state = 0;
  Bytes data(3, 0);
  const RunResult full = code.Run(data.data(), 3, &state, 1000);
  ASSERT_TRUE(full.ok()) << FaultText(full.fault) << " at +" << full.offset;
  EXPECT_EQ(Bytes(3, 11), data);
  for (uint64_t budget = 1; budget <= full.steps; ++budget) {
    Bytes again(3, 0), fresh(3, 0);
    const RunResult r = code.Run(again.data(), 3, &state, budget);
    TransformCode once(block.data(), block.size());
    const RunResult f = once.Run(fresh.data(), 3, &state, budget);
    EXPECT_EQ(budget == full.steps ? Fault::kNone : Fault::kBudget, r.fault) << budget;
    EXPECT_EQ(f.steps, r.steps) << budget;
    EXPECT_EQ(f.offset, r.offset) << budget;
    EXPECT_EQ(fresh, again) << budget;
    EXPECT_LT(budget - r.steps, 2u) << budget;  // the dearest step here is 2
  }
}

TEST(TransformVM, RunsBeyondTheTranslationRoomGoOnStepByStep) {
  using namespace transform;
  // A sled of 600 NOPs before RET, entered at every offset: far more runs
  // than the room kept for translated ones. Each entry must take exactly
  // the steps it takes in a block fresh from installation.
  Bytes block(600, 0x90);
  block.push_back(0xC3);
  TransformCode shared(block.data(), block.size());
  std::vector<uint8_t> stack(kStackSize);
  uint32_t sentinel = kReturnSentinel;
  std::memcpy(&stack[kStackSize - 16], &sentinel, 4);
  uint8_t b = 0;
  uint32_t state = 0;
  for (uint32_t off = 0; off < block.size(); off += 7) {
    for (uint64_t budget : {uint64_t(5), uint64_t(1000)}) {
      Registers regs;
      regs.r[4] = kStackBase + kStackSize - 16;
      regs.eip = kCodeBase + off;
      Registers fresh = regs;
      const RunResult r = shared.RunFrom(regs, stack.data(), &b, 1, &state, budget);
      TransformCode once(block.data(), block.size());
      const RunResult f = once.RunFrom(fresh, stack.data(), &b, 1, &state, budget);
      EXPECT_EQ(f.fault, r.fault) << off << " " << budget;
      EXPECT_EQ(f.steps, r.steps) << off << " " << budget;
      EXPECT_EQ(fresh.eip, regs.eip) << off << " " << budget;
    }
  }
}

TEST(TransformVM, BudgetGrowsWithTheByteCount) {
  // Ten instructions per byte pass within the budget of that byte count.
  // loop: 8 nops, dec ecx, jnz loop; then ret.
  const Bytes block = {0x8B, 0x4C, 0x24, 0x08, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90,
                       0x90, 0x90, 0x49, 0x75, 0xF5, 0xC3};
  TransformCode code(block.data(), block.size());
  Bytes data(5000);
  uint32_t state = 0;
  EXPECT_TRUE(code.Run(data.data(), static_cast<uint32_t>(data.size()), &state).ok());
  RunResult r = code.Run(data.data(), static_cast<uint32_t>(data.size()), &state, 1000);
  EXPECT_EQ(Fault::kBudget, r.fault);
  EXPECT_EQ(1000u, r.steps);
}

// The decode cache has a slot for every offset of the largest block, so a
// loop at its very end is decoded once; one byte more and the block is
// refused without running a step.
TEST(TransformVM, LargestBlockRunsToItsEndAndALargerOneIsRefused) {
  // jmp near to the tail; the tail is: mov ecx,[esp+8]; L: dec ecx; jns L; ret.
  const Bytes tail = {0x8B, 0x4C, 0x24, 0x08, 0x49, 0x79, 0xFD, 0xC3};
  for (uint32_t size : {transform::kMaxCode, transform::kMaxCode + 1}) {
    Bytes block(size, 0x90);
    const uint32_t at = size - static_cast<uint32_t>(tail.size());
    const uint32_t rel = at - 5;
    block[0] = 0xE9;
    for (int i = 0; i < 4; ++i) block[1 + i] = static_cast<uint8_t>(rel >> (8 * i));
    std::copy(tail.begin(), tail.end(), block.begin() + at);
    TransformCode code(block.data(), block.size());
    Bytes data(1000);
    uint32_t state = 0;
    RunResult r = code.Run(data.data(), static_cast<uint32_t>(data.size()), &state);
    if (size == transform::kMaxCode) {
      EXPECT_TRUE(r.ok()) << transform::FaultText(r.fault) << " at +" << r.offset;
      EXPECT_EQ(1u + 1u + 2u * 1001u + 1u, r.steps);
    } else {
      EXPECT_EQ(Fault::kTooLarge, r.fault);
      EXPECT_EQ(0u, r.steps);
    }
  }
}

// An endless loop over the largest message runs exactly its budget: the
// fixed part plus the per-byte part for every byte.
TEST(TransformVM, EndlessLoopStopsAtTheBudgetOfItsByteCount) {
  const Bytes block = {0xEB, 0xFE};
  TransformCode code(block.data(), block.size());
  for (uint32_t count : {0u, 8u, 1u << 20}) {
    Bytes data(count + 1);
    uint32_t state = 0;
    RunResult r = code.Run(data.data(), count, &state);
    EXPECT_EQ(Fault::kBudget, r.fault);
    EXPECT_EQ(transform::kBudgetFixed + transform::kBudgetPerByte * count, r.steps);
  }
}

// ENTER with a nesting level copies the enclosing frame pointers below the
// saved EBP, then the new frame pointer itself (the emulator the tests compare
// with gets levels above 1 wrong, so this one is checked by hand).
TEST(TransformVM, EnterWithNestingLevelCopiesTheFramePointers) {
  // mov esi,[esp+4]; push A; push B; push C; lea ebp,[esp+8]; enter 8,3;
  // then into the buffer: [ebp-4], [ebp-8], [ebp-12]-ebp, esp-ebp, [ebp]-ebp;
  // leave; add esp,12; ret
  const Bytes block = {0x8B, 0x74, 0x24, 0x04, 0x68, 0xA1, 0xA1, 0xA1, 0xA1, 0x68, 0xB2, 0xB2, 0xB2, 0xB2, 0x68,
                       0xC3, 0xC3, 0xC3, 0xC3, 0x8D, 0x6C, 0x24, 0x08, 0xC8, 0x08, 0x00, 0x03, 0x8B, 0x45, 0xFC,
                       0x89, 0x06, 0x8B, 0x45, 0xF8, 0x89, 0x46, 0x04, 0x8B, 0x45, 0xF4, 0x29, 0xE8, 0x89, 0x46,
                       0x08, 0x89, 0xE0, 0x29, 0xE8, 0x89, 0x46, 0x0C, 0x8B, 0x45, 0x00, 0x29, 0xE8, 0x89, 0x46,
                       0x10, 0xC9, 0x83, 0xC4, 0x0C, 0xC3};
  TransformCode code(block.data(), block.size());
  uint32_t words[5] = {};
  uint32_t state = 0;
  RunResult r = code.Run(reinterpret_cast<uint8_t*>(words), sizeof words, &state);
  ASSERT_TRUE(r.ok()) << transform::FaultText(r.fault) << " at +" << r.offset;
  EXPECT_EQ(0xB2B2B2B2u, words[0]);
  EXPECT_EQ(0xC3C3C3C3u, words[1]);
  EXPECT_EQ(0u, words[2]);
  EXPECT_EQ(static_cast<uint32_t>(-20), words[3]);
  EXPECT_EQ(12u, words[4]);
}

TEST(TransformVM, StackIsClearedBetweenRuns) {
  // Reads the word just below ESP into the state, then pushes a marker there.
  // mov eax,[esp-4]; mov edx,[esp+12]; mov [edx],eax; push 0x12345678; pop eax; ret
  const Bytes block = {0x8B, 0x44, 0x24, 0xFC, 0x8B, 0x54, 0x24, 0x0C, 0x89, 0x02,
                       0x68, 0x78, 0x56, 0x34, 0x12, 0x58, 0xC3};
  TransformCode code(block.data(), block.size());
  uint8_t byte = 0;
  uint32_t state = 1;
  ASSERT_TRUE(code.Run(&byte, 1, &state).ok());
  EXPECT_EQ(0u, state);
  ASSERT_TRUE(code.Run(&byte, 1, &state).ok());
  EXPECT_EQ(0u, state);
}

// ---- arithmetic flags against the processor running the tests ----
#if defined(__x86_64__) || defined(__i386__)

constexpr uint32_t kCF = 0x001, kPF = 0x004, kAF = 0x010, kZF = 0x040, kSF = 0x080, kIF = 0x200, kOF = 0x800;
constexpr uint32_t kAll = kCF | kPF | kAF | kZF | kSF | kOF;

// Which flags an instruction defines, by its kind.
enum Kind { kArith, kLogic, kShift, kRotate, kMul, kNoFlags, kDivU, kDivS, kDouble, kBitTest, kScan, kCount };

// Runs the instruction natively on eax = a, ecx = b, edx = d with the flags f.
using NativeOp = uint32_t (*)(uint32_t a, uint32_t b, uint32_t& d, uintptr_t& f);

struct FlagCase {
  const char* name;
  Bytes op;  // operates on eax (or al, ax, ah) with ecx (cl, cx, ch), edx:eax for multiply and divide
  unsigned size;
  Kind kind;
  NativeOp native;
  int count = -1;  // shift count of a form with a fixed count, else taken from ecx
};

#if defined(__x86_64__)
#define PRE "lea -128(%%rsp), %%rsp\n\t"
#define POST "\n\tlea 128(%%rsp), %%rsp"
#else
#define PRE ""
#define POST ""
#endif

#define BODY(insn) PRE "push %[f]\n\tpopf\n\t" insn "\n\tpushf\n\tpop %[f]" POST
// Forms on a and b; the constraints pick their registers ("Q": one with a high byte, "c": cl).
#define TWO(insn, ra, rb)                                                                          \
  +[](uint32_t a, uint32_t b, uint32_t&, uintptr_t& f) -> uint32_t {                               \
    __asm__ volatile(BODY(insn) : [a] "+" ra(a), [f] "+r"(f) : [b] rb(b) : "cc");                   \
    return a;                                                                                      \
  }
#define BIN(insn) TWO(insn, "q", "q")
#define HIGH(insn) TWO(insn, "Q", "Q")
#define BYCL(insn) TWO(insn, "q", "c")
// Forms on edx:eax and ecx in fixed registers (multiply, divide, raw encodings on eax).
#define FIXED(insn)                                                                                 \
  +[](uint32_t a, uint32_t b, uint32_t& d, uintptr_t& f) -> uint32_t {                             \
    __asm__ volatile(BODY(insn) : [a] "+a"(a), [d] "+d"(d), [f] "+r"(f) : [b] "c"(b) : "cc");       \
    return a;                                                                                      \
  }

const FlagCase kFlagCases[] = {
    {"add32", {0x01, 0xC8}, 4, kArith, BIN("addl %k[b], %k[a]")},
    {"or32", {0x09, 0xC8}, 4, kLogic, BIN("orl %k[b], %k[a]")},
    {"adc32", {0x11, 0xC8}, 4, kArith, BIN("adcl %k[b], %k[a]")},
    {"sbb32", {0x19, 0xC8}, 4, kArith, BIN("sbbl %k[b], %k[a]")},
    {"and32", {0x21, 0xC8}, 4, kLogic, BIN("andl %k[b], %k[a]")},
    {"sub32", {0x29, 0xC8}, 4, kArith, BIN("subl %k[b], %k[a]")},
    {"xor32", {0x31, 0xC8}, 4, kLogic, BIN("xorl %k[b], %k[a]")},
    {"cmp32", {0x39, 0xC8}, 4, kArith, BIN("cmpl %k[b], %k[a]")},
    {"test32", {0x85, 0xC8}, 4, kLogic, BIN("testl %k[b], %k[a]")},
    {"add8", {0x00, 0xC8}, 1, kArith, BIN("addb %b[b], %b[a]")},
    {"adc8", {0x10, 0xC8}, 1, kArith, BIN("adcb %b[b], %b[a]")},
    {"sbb8", {0x18, 0xC8}, 1, kArith, BIN("sbbb %b[b], %b[a]")},
    {"sub8", {0x28, 0xC8}, 1, kArith, BIN("subb %b[b], %b[a]")},
    {"xor8", {0x30, 0xC8}, 1, kLogic, BIN("xorb %b[b], %b[a]")},
    {"cmp8", {0x38, 0xC8}, 1, kArith, BIN("cmpb %b[b], %b[a]")},
    {"add8high", {0x00, 0xEC}, 1, kArith, HIGH("addb %h[b], %h[a]")},
    {"sub8highlow", {0x28, 0xCC}, 1, kArith, HIGH("subb %b[b], %h[a]")},
    {"add16", {0x66, 0x01, 0xC8}, 2, kArith, BIN("addw %w[b], %w[a]")},
    {"adc16", {0x66, 0x11, 0xC8}, 2, kArith, BIN("adcw %w[b], %w[a]")},
    {"sub16", {0x66, 0x29, 0xC8}, 2, kArith, BIN("subw %w[b], %w[a]")},
    {"sbb16", {0x66, 0x19, 0xC8}, 2, kArith, BIN("sbbw %w[b], %w[a]")},
    {"and16", {0x66, 0x21, 0xC8}, 2, kLogic, BIN("andw %w[b], %w[a]")},
    {"add16imm8", {0x66, 0x83, 0xC0, 0x90}, 2, kArith, BIN("addw $-0x70, %w[a]")},
    {"inc32", {0x40}, 4, kArith, BIN("incl %k[a]")},
    {"dec32", {0x48}, 4, kArith, BIN("decl %k[a]")},
    {"inc8", {0xFE, 0xC0}, 1, kArith, BIN("incb %b[a]")},
    {"inc16", {0x66, 0x40}, 2, kArith, BIN("incw %w[a]")},
    {"dec16", {0x66, 0x48}, 2, kArith, BIN("decw %w[a]")},
    {"neg32", {0xF7, 0xD8}, 4, kArith, BIN("negl %k[a]")},
    {"neg16", {0x66, 0xF7, 0xD8}, 2, kArith, BIN("negw %w[a]")},
    {"neg8", {0xF6, 0xD8}, 1, kArith, BIN("negb %b[a]")},
    {"not32", {0xF7, 0xD0}, 4, kNoFlags, BIN("notl %k[a]")},
    {"shl32", {0xD3, 0xE0}, 4, kShift, BYCL("shll %%cl, %k[a]")},
    {"shr32", {0xD3, 0xE8}, 4, kShift, BYCL("shrl %%cl, %k[a]")},
    {"sar32", {0xD3, 0xF8}, 4, kShift, BYCL("sarl %%cl, %k[a]")},
    {"rol32", {0xD3, 0xC0}, 4, kRotate, BYCL("roll %%cl, %k[a]")},
    {"ror32", {0xD3, 0xC8}, 4, kRotate, BYCL("rorl %%cl, %k[a]")},
    {"rcl32", {0xD3, 0xD0}, 4, kRotate, BYCL("rcll %%cl, %k[a]")},
    {"rcr32", {0xD3, 0xD8}, 4, kRotate, BYCL("rcrl %%cl, %k[a]")},
    {"shl8", {0xD2, 0xE0}, 1, kShift, BYCL("shlb %%cl, %b[a]")},
    {"shr8", {0xD2, 0xE8}, 1, kShift, BYCL("shrb %%cl, %b[a]")},
    {"sar8", {0xD2, 0xF8}, 1, kShift, BYCL("sarb %%cl, %b[a]")},
    {"rol8", {0xD2, 0xC0}, 1, kRotate, BYCL("rolb %%cl, %b[a]")},
    {"ror8", {0xD2, 0xC8}, 1, kRotate, BYCL("rorb %%cl, %b[a]")},
    {"rcl8", {0xD2, 0xD0}, 1, kRotate, BYCL("rclb %%cl, %b[a]")},
    {"rcr8", {0xD2, 0xD8}, 1, kRotate, BYCL("rcrb %%cl, %b[a]")},
    {"shl16", {0x66, 0xD3, 0xE0}, 2, kShift, BYCL("shlw %%cl, %w[a]")},
    {"shr16", {0x66, 0xD3, 0xE8}, 2, kShift, BYCL("shrw %%cl, %w[a]")},
    {"sar16", {0x66, 0xD3, 0xF8}, 2, kShift, BYCL("sarw %%cl, %w[a]")},
    {"rol16", {0x66, 0xD3, 0xC0}, 2, kRotate, BYCL("rolw %%cl, %w[a]")},
    {"ror16", {0x66, 0xD3, 0xC8}, 2, kRotate, BYCL("rorw %%cl, %w[a]")},
    {"rcl16", {0x66, 0xD3, 0xD0}, 2, kRotate, BYCL("rclw %%cl, %w[a]")},
    {"rcr16", {0x66, 0xD3, 0xD8}, 2, kRotate, BYCL("rcrw %%cl, %w[a]")},
    {"shl32by1", {0xD1, 0xE0}, 4, kShift, BIN("shll $1, %k[a]"), 1},
    {"sar8by1", {0xD0, 0xF8}, 1, kShift, BIN("sarb $1, %b[a]"), 1},
    {"shr16by1", {0x66, 0xD1, 0xE8}, 2, kShift, BIN("shrw $1, %w[a]"), 1},
    {"rol8by1", {0xD0, 0xC0}, 1, kRotate, BIN("rolb $1, %b[a]"), 1},
    {"rcr32by1", {0xD1, 0xD8}, 4, kRotate, BIN("rcrl $1, %k[a]"), 1},
    {"ror16by1", {0x66, 0xD1, 0xC8}, 2, kRotate, BIN("rorw $1, %w[a]"), 1},
    {"shl32by33", {0xC1, 0xE0, 0x21}, 4, kShift, FIXED(".byte 0xC1, 0xE0, 0x21"), 33},
    {"rcl8by9", {0xC0, 0xD0, 0x09}, 1, kRotate, FIXED(".byte 0xC0, 0xD0, 0x09"), 9},
    {"rol8by16", {0xC0, 0xC0, 0x10}, 1, kRotate, FIXED(".byte 0xC0, 0xC0, 0x10"), 16},
    {"imul32", {0x0F, 0xAF, 0xC1}, 4, kMul, BIN("imull %k[b], %k[a]")},
    {"imul16", {0x66, 0x0F, 0xAF, 0xC1}, 2, kMul, BIN("imulw %w[b], %w[a]")},
    {"imul32imm8", {0x6B, 0xC1, 0x85}, 4, kMul, BIN("imull $-123, %k[b], %k[a]")},
    {"imul32imm", {0x69, 0xC1, 0x45, 0x23, 0x01, 0x00}, 4, kMul, BIN("imull $0x12345, %k[b], %k[a]")},
    {"mul32", {0xF7, 0xE1}, 4, kMul, FIXED("mull %k[b]")},
    {"imul32one", {0xF7, 0xE9}, 4, kMul, FIXED("imull %k[b]")},
    {"mul16", {0x66, 0xF7, 0xE1}, 2, kMul, FIXED("mulw %w[b]")},
    {"imul16one", {0x66, 0xF7, 0xE9}, 2, kMul, FIXED("imulw %w[b]")},
    {"mul8", {0xF6, 0xE1}, 1, kMul, FIXED("mulb %b[b]")},
    {"imul8one", {0xF6, 0xE9}, 1, kMul, FIXED("imulb %b[b]")},
    {"shld32", {0x0F, 0xA5, 0xC8}, 4, kDouble, BYCL("shldl %%cl, %k[b], %k[a]")},
    {"shrd32", {0x0F, 0xAD, 0xC8}, 4, kDouble, BYCL("shrdl %%cl, %k[b], %k[a]")},
    {"shld16", {0x66, 0x0F, 0xA5, 0xC8}, 2, kDouble, BYCL("shldw %%cl, %w[b], %w[a]")},
    {"shrd16", {0x66, 0x0F, 0xAD, 0xC8}, 2, kDouble, BYCL("shrdw %%cl, %w[b], %w[a]")},
    {"shld32by7", {0x0F, 0xA4, 0xC8, 0x07}, 4, kDouble, BIN("shldl $7, %k[b], %k[a]"), 7},
    {"shrd32by1", {0x0F, 0xAC, 0xC8, 0x01}, 4, kDouble, BIN("shrdl $1, %k[b], %k[a]"), 1},
    {"shld16by1", {0x66, 0x0F, 0xA4, 0xC8, 0x01}, 2, kDouble, BIN("shldw $1, %w[b], %w[a]"), 1},
    {"bt32", {0x0F, 0xA3, 0xC8}, 4, kBitTest, BIN("btl %k[b], %k[a]")},
    {"bts32", {0x0F, 0xAB, 0xC8}, 4, kBitTest, BIN("btsl %k[b], %k[a]")},
    {"btr32", {0x0F, 0xB3, 0xC8}, 4, kBitTest, BIN("btrl %k[b], %k[a]")},
    {"btc32", {0x0F, 0xBB, 0xC8}, 4, kBitTest, BIN("btcl %k[b], %k[a]")},
    {"bts16", {0x66, 0x0F, 0xAB, 0xC8}, 2, kBitTest, BIN("btsw %w[b], %w[a]")},
    {"btc32imm", {0x0F, 0xBA, 0xF8, 0x25}, 4, kBitTest, BIN("btcl $0x25, %k[a]")},
    {"btr16imm", {0x66, 0x0F, 0xBA, 0xF0, 0x13}, 2, kBitTest, BIN("btrw $0x13, %w[a]")},
    {"bt32imm", {0x0F, 0xBA, 0xE0, 0x1F}, 4, kBitTest, BIN("btl $0x1F, %k[a]")},
    {"bsf32", {0x0F, 0xBC, 0xC1}, 4, kScan, BIN("bsfl %k[b], %k[a]")},
    {"bsr32", {0x0F, 0xBD, 0xC1}, 4, kScan, BIN("bsrl %k[b], %k[a]")},
    {"bsf16", {0x66, 0x0F, 0xBC, 0xC1}, 2, kScan, BIN("bsfw %w[b], %w[a]")},
    {"bsr16", {0x66, 0x0F, 0xBD, 0xC1}, 2, kScan, BIN("bsrw %w[b], %w[a]")},
    {"tzcnt32", {0xF3, 0x0F, 0xBC, 0xC1}, 4, kCount, BIN("tzcntl %k[b], %k[a]")},
    {"tzcnt16", {0x66, 0xF3, 0x0F, 0xBC, 0xC1}, 2, kCount, BIN("tzcntw %w[b], %w[a]")},
    {"div32", {0xF7, 0xF1}, 4, kDivU, FIXED("divl %k[b]")},
    {"idiv32", {0xF7, 0xF9}, 4, kDivS, FIXED("idivl %k[b]")},
    {"div16", {0x66, 0xF7, 0xF1}, 2, kDivU, FIXED("divw %w[b]")},
    {"idiv16", {0x66, 0xF7, 0xF9}, 2, kDivS, FIXED("idivw %w[b]")},
    {"div8", {0xF6, 0xF1}, 1, kDivU, FIXED("divb %b[b]")},
    {"idiv8", {0xF6, 0xF9}, 1, kDivS, FIXED("idivb %b[b]")},
};

// Flags whose value the instruction defines (or leaves alone) for count b.
uint32_t DefinedFlags(const FlagCase& c, uint32_t b) {
  unsigned bits = c.size * 8, count = (c.count >= 0 ? static_cast<uint32_t>(c.count) : b) & 31;
  switch (c.kind) {
    case kArith:
    case kNoFlags: return kAll;
    case kLogic: return kAll & ~kAF;
    case kMul: return kCF | kOF;
    case kDivU:
    case kDivS: return 0;
    case kShift:
      if (count == 0) return kAll;
      return (kAll & ~kAF & ~(count == 1 ? 0 : kOF)) & ~(count >= bits ? kCF : 0);
    case kRotate: return count <= 1 ? kAll : kAll & ~kOF;
    case kDouble:
      if (count == 0) return kAll;
      return kAll & ~kAF & ~(count == 1 ? 0 : kOF);
    case kBitTest: return kCF;
    case kScan: return kZF;
    case kCount: return kCF | kZF;
  }
  return kAll;
}

// Makes a division's quotient fit its register, so that neither side faults:
// the high half of the dividend below the divisor (unsigned), or the sign of
// the low half (signed, with the one overflowing pair MIN / -1 avoided).
void FitDivision(const FlagCase& c, uint32_t& a, uint32_t& b, uint32_t& d) {
  const unsigned bits = c.size * 8;
  const uint32_t mask = c.size == 4 ? 0xFFFFFFFFu : (1u << bits) - 1, sign = 1u << (bits - 1);
  if ((b & mask) == 0) b |= 1;
  uint32_t high;
  if (c.kind == kDivU) {
    high = (c.size == 1 ? (a >> 8) & 0xFF : d & mask) % (b & mask);
  } else {
    if ((a & mask) == sign && (b & mask) == mask) b ^= 2;
    high = (a & sign) ? mask : 0;
  }
  if (c.size == 1) a = (a & 0xFFFF00FFu) | (high & 0xFF) << 8;
  else d = (d & ~mask) | high;
}

// The sixteen conditions (in condition-code order) as the processor's SETcc
// finds them for the flags f.
std::array<uint8_t, 16> HostConditions(uintptr_t f) {
  std::array<uint8_t, 16> c{};
  uint8_t* p = c.data();
  __asm__ volatile(PRE "push %[f]\n\tpopf\n\t"
                   "seto 0(%[p])\n\tsetno 1(%[p])\n\tsetb 2(%[p])\n\tsetae 3(%[p])\n\t"
                   "sete 4(%[p])\n\tsetne 5(%[p])\n\tsetbe 6(%[p])\n\tseta 7(%[p])\n\t"
                   "sets 8(%[p])\n\tsetns 9(%[p])\n\tsetp 10(%[p])\n\tsetnp 11(%[p])\n\t"
                   "setl 12(%[p])\n\tsetge 13(%[p])\n\tsetle 14(%[p])\n\tsetg 15(%[p])" POST
                   :
                   : [f] "r"(f), [p] "r"(p)
                   : "cc", "memory");
  return c;
}

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

class FlagTest : public ::testing::TestWithParam<FlagCase> {};

// Operands, flags and results travel in the buffer: a, b, flags, d, then the
// sixteen SETcc bytes and the sixteen CMOVcc bytes taken right after the
// instruction.
struct FlagWords {
  uint32_t a, b, flags, d;
  uint8_t set[16], cmov[16];
};

TEST_P(FlagTest, MatchesTheProcessor) {
  const FlagCase& c = GetParam();
  // Without the bit-manipulation set the processor runs TZCNT as BSF.
  if (c.kind == kCount && !__builtin_cpu_supports("bmi")) GTEST_SKIP() << "no TZCNT here";
  // mov esi,[esp+4]; mov eax,[esi]; mov ecx,[esi+4]; mov edx,[esi+12]; mov ebx,1;
  // push dword [esi+8]; popf; <op>; pushf; pop dword [esi+8]; mov [esi],eax; mov [esi+12],edx
  Bytes block = {0x8B, 0x74, 0x24, 0x04, 0x8B, 0x06, 0x8B, 0x4E, 0x04, 0x8B, 0x56,
                 0x0C, 0xBB, 0x01, 0,    0,    0,    0xFF, 0x76, 0x08, 0x9D};
  block.insert(block.end(), c.op.begin(), c.op.end());
  block.insert(block.end(), {0x9C, 0x8F, 0x46, 0x08, 0x89, 0x06, 0x89, 0x56, 0x0C});
  // setcc [esi+16+cc], for every condition
  for (uint8_t cc = 0; cc < 16; ++cc) block.insert(block.end(), {0x0F, uint8_t(0x90 + cc), 0x46, uint8_t(16 + cc)});
  // mov edx,0; cmovcc edx,ebx; mov [esi+32+cc],dl, for every condition
  for (uint8_t cc = 0; cc < 16; ++cc)
    block.insert(block.end(), {0xBA, 0, 0, 0, 0, 0x0F, uint8_t(0x40 + cc), 0xD3, 0x88, 0x56, uint8_t(32 + cc)});
  block.push_back(0xC3);
  TransformCode code(block.data(), block.size());

  static const uint32_t kEdges[] = {0,          1,          2,          0x7F,       0x80,
                                    0xFF,       0x7FFF,     0x8000,     0xFFFF,     0x7FFFFFFF,
                                    0x80000000, 0xFFFFFFFF, 0x0F,       0x10,       0xFFFFFF80};
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    uint32_t a = i % 4 ? rng() : kEdges[rng() % 15];
    uint32_t b = i % 3 ? rng() : kEdges[rng() % 15];
    uint32_t d = i % 2 ? rng() : kEdges[rng() % 15];
    // Shift counts near the operand width, and any count up to 63 (masked to 5 bits).
    if (c.kind == kShift || c.kind == kRotate) b = (rng() & ~0xFFu) | (rng() % (i % 2 ? c.size * 8 + 3 : 64));
    // A 16-bit double shift by more than 16 has no defined result.
    if (c.kind == kDouble) b = (rng() & ~0xFFu) | (c.size == 2 ? rng() % 17 : rng() % 64);
    // Bit offsets beyond the operand width; scans of zero, one bit and more.
    if (c.kind == kBitTest && i % 3 == 0) b = rng() % 80;
    if ((c.kind == kScan || c.kind == kCount) && i % 4 == 0) b = i % 8 ? 1u << (rng() % 32) : 0;
    if (i % 5 == 0) b = a;
    if (c.kind == kDouble && c.size == 2) b = (b & ~0xFFu) | ((b & 0xFF) % 17);
    if (c.kind == kDivU || c.kind == kDivS) FitDivision(c, a, b, d);
    uint32_t flagsIn = (rng() & kAll) | 0x2;

    uintptr_t hostFlags = flagsIn;
    uint32_t hostD = d;
    uint32_t hostResult = c.native(a, b, hostD, hostFlags);

    FlagWords words = {a, b, flagsIn, d, {}, {}};
    uint32_t state = 0;
    RunResult r = code.Run(reinterpret_cast<uint8_t*>(&words), sizeof words, &state);
    ASSERT_TRUE(r.ok()) << transform::FaultText(r.fault) << std::hex << " a=" << a << " b=" << b << " d=" << d;
    // Interrupts show as enabled in every flags image a program can see.
    const uint32_t mask = DefinedFlags(c, b) | kIF;
    ASSERT_EQ(hostResult, words.a) << std::hex << "a=" << a << " b=" << b << " d=" << d << " flags=" << flagsIn;
    ASSERT_EQ(hostD, words.d) << std::hex << "a=" << a << " b=" << b << " d=" << d << " flags=" << flagsIn;
    ASSERT_EQ(static_cast<uint32_t>(hostFlags) & mask, words.flags & mask)
        << std::hex << "a=" << a << " b=" << b << " flags in=" << flagsIn;
    // Every condition, read from the interpreter's own flag state, must be
    // what the processor makes of the flags the interpreter reports.
    const std::array<uint8_t, 16> expected = HostConditions(words.flags);
    for (int cc = 0; cc < 16; ++cc) {
      ASSERT_EQ(expected[cc], words.set[cc]) << "setcc " << cc << std::hex << " a=" << a << " b=" << b;
      ASSERT_EQ(expected[cc], words.cmov[cc]) << "cmovcc " << cc << std::hex << " a=" << a << " b=" << b;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Ops, FlagTest, ::testing::ValuesIn(kFlagCases), CaseName<FlagCase>);

#endif  // x86 host

// ---- conditions, moves and addressing, by known answers ----

struct KnownCase {
  const char* name;
  Bytes code;  // ends with the answer in eax, stored by the epilogue
  uint32_t expected;
};

// Epilogue: mov edx,[esp+12]; mov [edx],eax; ret
#define STORE 0x8B, 0x54, 0x24, 0x0C, 0x89, 0x02, 0xC3

const KnownCase kKnown[] = {
    // mov ecx,5; mov eax,0; L: add eax,ecx; loop L
    {"loop sums 5..1", {0xB9, 5, 0, 0, 0, 0x31, 0xC0, 0x01, 0xC8, 0xE2, 0xFC, STORE}, 15},
    // mov eax,-3; cdq; mov ecx,2; idiv ecx -> eax = -1, edx = -1; add eax,edx -> -2
    {"idiv truncates toward zero",
     {0xB8, 0xFD, 0xFF, 0xFF, 0xFF, 0x99, 0xB9, 2, 0, 0, 0, 0xF7, 0xF9, 0x01, 0xD0, STORE}, 0xFFFFFFFE},
    // mov eax,0x11223344; bswap eax
    {"bswap", {0xB8, 0x44, 0x33, 0x22, 0x11, 0x0F, 0xC8, STORE}, 0x44332211},
    // mov ecx,1; mov eax,-1; cmp ecx,eax (1 > -1 signed, 1 < 0xFFFFFFFF unsigned);
    // setg al; setb ah -> eax = 0xFFFF0101
    {"signed and unsigned conditions",
     {0xB9, 1, 0, 0, 0, 0xB8, 0xFF, 0xFF, 0xFF, 0xFF, 0x39, 0xC1, 0x0F, 0x9F, 0xC0, 0x0F, 0x92, 0xC4, STORE},
     0xFFFF0101},
    // xor eax,eax; mov ecx,7; cmp ecx,7; cmove eax,ecx; cmovne eax,esp
    {"cmov", {0x31, 0xC0, 0xB9, 7, 0, 0, 0, 0x83, 0xF9, 0x07, 0x0F, 0x44, 0xC1, 0x0F, 0x45, 0xC4, STORE}, 7},
    // mov ebx,0x100; mov esi,3; lea eax,[ebx+esi*8+0x10]
    {"lea with sib", {0xBB, 0, 1, 0, 0, 0xBE, 3, 0, 0, 0, 0x8D, 0x44, 0xF3, 0x10, STORE}, 0x128},
    // mov eax,[esp+4] (buffer); movsx eax, byte [eax] (buffer[0] = 0x80)
    {"movsx from the buffer", {0x8B, 0x44, 0x24, 0x04, 0x0F, 0xBE, 0x00, STORE}, 0xFFFFFF80},
    // mov eax,[esp+4]; movzx eax, word [eax+1] (buffer[1..2] = 0x81 0x82)
    {"movzx word", {0x8B, 0x44, 0x24, 0x04, 0x0F, 0xB7, 0x40, 0x01, STORE}, 0x8281},
    // stc; mov eax,0; adc eax,0 -> 1; then clc; cmc; adc eax,eax -> 3
    {"carry instructions", {0xF9, 0xB8, 0, 0, 0, 0, 0x83, 0xD0, 0x00, 0xF8, 0xF5, 0x11, 0xC0, STORE}, 3},
    // mov eax,1; call f; add eax,0x10; store...; f: shl eax,4; ret
    {"near call and return",
     {0xB8, 1, 0, 0, 0, 0xE8, 0x0A, 0, 0, 0, 0x83, 0xC0, 0x10, STORE, 0xC1, 0xE0, 0x04, 0xC3}, 0x20},
    // push ebp; mov ebp,esp; push 0x55; mov eax,[ebp-4]; leave
    {"enter frame and leave", {0x55, 0x89, 0xE5, 0x6A, 0x55, 0x8B, 0x45, 0xFC, 0xC9, STORE}, 0x55},
    // xor eax,eax; sub eax,1 (SF, AF, PF and CF set, ZF clear); lahf; shr eax,8; and eax,0xFF
    {"lahf", {0x31, 0xC0, 0x83, 0xE8, 0x01, 0x9F, 0xC1, 0xE8, 0x08, 0x25, 0xFF, 0, 0, 0, STORE}, 0x97},
    // mov ecx,[esp+4]; mov eax,0x44332211; xchg [ecx],eax
    {"xchg with memory", {0x8B, 0x4C, 0x24, 0x04, 0xB8, 0x11, 0x22, 0x33, 0x44, 0x87, 0x01, STORE}, 0x83828180},
    // mov esi,[esp+4]; lodsd
    {"lodsd", {0x8B, 0x74, 0x24, 0x04, 0xAD, STORE}, 0x83828180},
    // mov ecx,10; xor eax,eax; L: inc eax; cmp eax,3; loopne L
    {"loopne stops on equal", {0xB9, 10, 0, 0, 0, 0x31, 0xC0, 0x40, 0x83, 0xF8, 0x03, 0xE0, 0xFA, STORE}, 3},
    // mov ebx,esp; push 7; call f; sub ebx,esp; mov eax,ebx; ...; f: ret 4
    {"ret with a byte count",
     {0x89, 0xE3, 0x6A, 0x07, 0xE8, 0x0B, 0, 0, 0, 0x29, 0xE3, 0x89, 0xD8, STORE, 0xC2, 0x04, 0x00}, 0},
    // mov ah,0xC1 (SF, ZF, CF); sahf; mov eax,0; sete al; setb ah
    {"sahf", {0xB4, 0xC1, 0x9E, 0xB8, 0, 0, 0, 0, 0x0F, 0x94, 0xC0, 0x0F, 0x92, 0xC4, STORE}, 0x0101},
    // mov eax,2; call L; L: pop ebx; add ebx,8; jmp ebx (over two of four "inc eax")
    {"indirect jump inside the block",
     {0xB8, 2, 0, 0, 0, 0xE8, 0, 0, 0, 0, 0x5B, 0x83, 0xC3, 0x08, 0xFF, 0xE3, 0x40, 0x40, 0x40, 0x40, STORE},
     4},
    // esi = buffer; edi = buffer + 1; cmpsb (0x80 - 0x81 borrows); setb bl; al = 0x83;
    // scasb (0x83 - 0x82 does not); setb bh; movzx eax,bx
    {"cmps and scas subtract the edi operand",
     {0x8B, 0x74, 0x24, 0x04, 0x8D, 0x7E, 0x01, 0xA6, 0x0F, 0x92, 0xC3, 0xB0, 0x83, 0xAE, 0x0F, 0x92, 0xC7, 0x0F,
      0xB7, 0xC3, STORE},
     0x1},
    // endbr32; mov eax,5
    {"branch target mark", {0xF3, 0x0F, 0x1E, 0xFB, 0xB8, 5, 0, 0, 0, STORE}, 5},
    // push 7; push 9; pop dword [esp] (addressed after esp moves up: overwrites the 7); pop eax
    {"pop into an esp-relative operand", {0x6A, 0x07, 0x6A, 0x09, 0x8F, 0x04, 0x24, 0x58, STORE}, 9},
    // xor ecx,ecx; loop over "inc ecx"; mov eax,ecx: LOOP decrements first, so ecx 0 wraps and jumps
    {"loop with ecx zero", {0x31, 0xC9, 0xE2, 0x01, 0x41, 0x89, 0xC8, STORE}, 0xFFFFFFFF},
    // edi = buffer; al = 0x80; ecx = 4; repe scasb (stops after the second byte); eax = ecx << 8 | (edi - buffer)
    {"repe scasb stops past the first difference",
     {0x8B, 0x7C, 0x24, 0x04, 0xB0, 0x80, 0xB9, 4, 0, 0, 0, 0xF3, 0xAE, 0x2B, 0x7C, 0x24, 0x04, 0x89, 0xC8, 0xC1,
      0xE0, 0x08, 0x01, 0xF8, STORE},
     0x202},
    // edi = buffer + 3; al = 0x81; ecx = 4; std; repne scasb (stops on buffer[1]); sete bl; cld;
    // eax = zf << 16 | ecx << 8 | (edi - buffer)
    {"repne scasb backwards stops on a match",
     {0x8B, 0x7C, 0x24, 0x04, 0x83, 0xC7, 0x03, 0xB0, 0x81, 0xB9, 4, 0, 0, 0, 0xFD, 0xF2, 0xAE, 0x0F, 0x94, 0xC3,
      0xFC, 0x2B, 0x7C, 0x24, 0x04, 0x89, 0xC8, 0xC1, 0xE0, 0x08, 0x01, 0xF8, 0xC1, 0xE3, 0x10, 0x01, 0xD8, STORE},
     0x10100},
    // esi = buffer; push dword [esi]; edi = esp; ecx = 1; repe cmpsd; sete bl;
    // eax = zf << 8 | (esi - buffer); add esp,4
    {"repe cmpsd over equal dwords",
     {0x8B, 0x74, 0x24, 0x04, 0xFF, 0x36, 0x89, 0xE7, 0xB9, 1, 0, 0, 0, 0xF3, 0xA7, 0x0F, 0x94, 0xC3, 0x2B, 0x74,
      0x24, 0x08, 0x89, 0xF0, 0xC1, 0xE3, 0x08, 0x01, 0xD8, 0x83, 0xC4, 0x04, STORE},
     0x104},
    // eax = 0x12340080; edx = 0x56780000; cbw; cwd; xor eax,edx
    {"cbw and cwd", {0xB8, 0x80, 0, 0x34, 0x12, 0xBA, 0, 0, 0x78, 0x56, 0x66, 0x98, 0x66, 0x99, 0x31, 0xD0, STORE},
     0x444C007F},
    // ecx = buffer; eax = 0x11111111; movsx ax, byte [ecx]
    {"movsx into a word register", {0x8B, 0x4C, 0x24, 0x04, 0xB8, 0x11, 0x11, 0x11, 0x11, 0x66, 0x0F, 0xBE, 0x01, STORE},
     0x1111FF80},
    // ebx = buffer - 0x80; eax = 0xFFFFFF83; xlat: only al, unsigned, indexes the table
    {"xlat", {0x8B, 0x5C, 0x24, 0x04, 0x81, 0xEB, 0x80, 0, 0, 0, 0xB8, 0x83, 0xFF, 0xFF, 0xFF, 0xD7, STORE},
     0xFFFFFF83},
};

void PrintTo(const KnownCase& c, std::ostream* os) { *os << c.name; }

class KnownTest : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownTest, GivesTheKnownAnswer) {
  const KnownCase& c = GetParam();
  TransformCode code(c.code.data(), c.code.size());
  uint8_t buffer[4] = {0x80, 0x81, 0x82, 0x83};
  uint32_t state = 0xCCCCCCCC;
  RunResult r = code.Run(buffer, sizeof buffer, &state);
  ASSERT_TRUE(r.ok()) << transform::FaultText(r.fault) << " at +" << r.offset;
  EXPECT_EQ(c.expected, state) << std::hex << state;
}

INSTANTIATE_TEST_SUITE_P(Snippets, KnownTest, ::testing::ValuesIn(kKnown), CaseName<KnownCase>);

}  // namespace
