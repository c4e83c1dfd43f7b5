// A confined interpreter for 32-bit x86 traffic transforms.
//
// A traffic transform is a block of server-supplied machine code with the C
// calling convention: transform(byte* buffer, u32 count, u32* state). It is
// never placed in executable memory. The interpreter runs it over a virtual
// address space of four regions, and every access must lie wholly inside one:
//
//   code   kCodeBase   the block itself   read and fetch only
//   buffer kBufBase    count bytes        read and write
//   state  kStateBase  4 bytes            read and write
//   stack  kStackBase  kStackSize bytes   read and write
//
// The call starts with ESP on a return sentinel followed by the three
// arguments, and ends when EIP reaches the sentinel. A run is limited to
// BudgetFor(count) instructions. Anything outside the contract stops the run
// with a fault; nothing is ever written outside the buffer and the state word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace transform {

constexpr uint32_t kCodeBase = 0x00400000u;
constexpr uint32_t kBufBase = 0x10000000u;
constexpr uint32_t kStateBase = 0x20000000u;
constexpr uint32_t kStackBase = 0x30000000u;
constexpr uint32_t kStackSize = 0x10000u;
constexpr uint32_t kReturnSentinel = 0xFFFFFFF0u;
// Largest block accepted. A transform is one plain function, a few hundred
// bytes even with its tables inlined; 64 KiB leaves a wide margin, and every
// offset of a block this size has its slot in the decode cache.
constexpr uint32_t kMaxCode = 0x10000u;
// Largest buffer the address map has room for.
constexpr uint32_t kMaxBuffer = kStateBase - kBufBase;

// Budget steps allowed for one call over count bytes. An instruction takes
// one step, the slower kinds two to five (a read-modify-write of memory, a
// division, a rotate through carry, ...: CostOf), each repetition of a string
// instruction one more.
// The fixed part lets a transform build a 256-entry table on its stack on
// every call, even over an empty slice (a bitwise CRC table takes about
// 28,000 steps unoptimised, 17,000 optimised); the per-byte part is what
// optimised transforms take (9 to 17 steps a byte at -O2; one taking more
// than 16 runs out past some 60 KB of a slice) and bounds what one
// message may cost: 2 x 65,536 + 16 x (8 + 1 MiB) = 16.9 M steps for a block
// spending its whole budget over the 8-byte header and a full 1 MiB body
// (bench/transform WorstCase: about 35 ms for an endless jump, 45 ms for the
// slowest kinds, on a machine loaded 8 on 15 cores).
constexpr uint64_t kBudgetFixed = 65536;
constexpr uint64_t kBudgetPerByte = 16;
inline uint64_t BudgetFor(uint32_t count) { return kBudgetFixed + kBudgetPerByte * count; }

enum class Fault : uint8_t {
  kNone,
  kInstruction,  // unknown or forbidden opcode or prefix (INT, I/O, far, segments, ...)
  kFetch,        // EIP left the code block
  kAccess,       // data access outside the regions, or a write into the code
  kDivide,       // division by zero or quotient overflow
  kBudget,       // instruction budget exhausted
  kTooLarge,     // buffer or block too large for the address map
};

const char* FaultText(Fault fault);

// The processor state a run starts from and ends with, for callers that
// start a block from a chosen state (the tests that compare the interpreter
// with a reference processor).
struct Registers {
  uint32_t r[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI
  uint32_t eflags = 0x2;  // only the arithmetic flags and DF are kept
  uint32_t eip = kCodeBase;
};

struct RunResult {
  Fault fault = Fault::kNone;
  uint32_t offset = 0;  // EIP of the failing instruction, as an offset into the block
  uint8_t opcode = 0;   // first byte at that offset (0 when it lies outside the block)
  uint64_t steps = 0;   // budget steps used
  bool ok() const { return fault == Fault::kNone; }
};

// One installed block with its decode cache, one slot per byte of the block.
// The block is read-only, so an instruction decoded once at an offset stays
// valid for every later call. A block longer than kMaxCode gets no cache and
// every run of it fails with kTooLarge.
class TransformCode {
 public:
  TransformCode() = default;
  TransformCode(const uint8_t* code, size_t size);

  // Runs the block over buffer[0, count) with *state as the state word.
  // The state word is updated only when the run succeeds; the buffer may be
  // partly rewritten when it fails. An empty block leaves both unchanged.
  // Not reentrant: the decode cache and the stack belong to the block.
  RunResult Run(uint8_t* buffer, uint32_t count, uint32_t* state) const;
  // The same with an explicit instruction budget.
  RunResult Run(uint8_t* buffer, uint32_t count, uint32_t* state, uint64_t budget) const;
  // Runs from regs over the caller's stack image (kStackSize bytes at
  // kStackBase, used in place) and leaves in regs the state after the last
  // instruction completed: EIP on the return sentinel after a clean run, on
  // the failing instruction after a fault. *state is written back in any case.
  RunResult RunFrom(Registers& regs, uint8_t* stack, uint8_t* buffer, uint32_t count, uint32_t* state,
                    uint64_t budget) const;

  size_t size() const { return m_code.size(); }
  bool empty() const { return m_code.empty(); }

  // One decoded instruction (internal, public for the decoder's helpers).
  struct Insn {
    uint8_t op = 0;      // internal operation, 0 = not decoded yet
    uint8_t len = 0;     // length in bytes
    uint8_t size = 4;    // operand size 1, 2 or 4
    uint8_t sub = 0;     // ALU kind, condition, shift kind, source size, ...
    uint8_t reg = 0;     // register operand (ModRM reg field or opcode register)
    uint8_t rm = 0;      // register of a register-form r/m operand
    uint8_t mem = 0;     // r/m operand is memory
    uint8_t base = 8;    // address base register, 8 = none
    uint8_t index = 8;   // address index register, 8 = none
    uint8_t scale = 0;   // index shift
    uint8_t rep = 0;     // 0, 0xF2 or 0xF3
    uint8_t count = 0;   // shift count source: 0 = 1, 1 = CL, 2 = immediate
    uint8_t run = 0;     // instructions of the straight run from here, 0 = not known yet
    uint8_t dead = 0;    // the arithmetic flags it sets are overwritten before anything reads them
    uint8_t cost = 1;    // budget steps it takes
    uint8_t fuse = 0;    // a compare or test whose conditional jump comes next (the run's last)
    uint16_t charge = 0; // budget steps of the run from here
    uint16_t off = 0;    // its offset in the block
    uint32_t disp = 0;   // address displacement
    uint32_t imm = 0;    // immediate, or the absolute branch target
    uint32_t block = 0;  // where its run's copy starts in m_blocks, plus 1; 0 = none
    // A transfer of control: where it went last time (EIP) and that place's
    // run copy (as block), so that going there again skips the fetch.
    uint32_t to = 0;
    uint32_t link = 0;   // 0 = none
  };

 private:
  friend class Machine;
  std::vector<uint8_t> m_code;
  mutable std::vector<Insn> m_cache;    // one slot per code offset
  mutable std::vector<Insn> m_blocks;   // the straight runs translated, each contiguous
  mutable std::vector<uint8_t> m_stack;  // the private stack, zero outside a run
};

}  // namespace transform
