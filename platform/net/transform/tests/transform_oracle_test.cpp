// The interpreter against a real CPU emulator (Unicorn): random and
// structured instruction sequences of the accepted subset, and random bytes,
// run from the same registers and memory in both. Where the interpreter ends
// cleanly or refuses an instruction, the emulator must reach the same point
// without a fault and every register, the defined flags and every region must
// agree; where the interpreter faults, the emulator must fault or touch memory
// outside the regions at the same instruction.
//
// VEKO_ORACLE_SEQUENCES sets how many sequences each case runs, and
// VEKO_ORACLE_FIRST the number of the first (to run again one that failed).
#include <gtest/gtest.h>
#include <unicorn/unicorn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/transform/TransformVM.h"

namespace {

using transform::Fault;
using transform::Registers;
using transform::RunResult;
using transform::TransformCode;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCF = 0x001, kPF = 0x004, kAF = 0x010, kZF = 0x040, kSF = 0x080, kDF = 0x400, kOF = 0x800;
constexpr uint32_t kArith = kCF | kPF | kAF | kZF | kSF | kOF;
enum { EAX, ECX, EDX, EBX, ESP, EBP, ESI, EDI };
const char* const kRegName[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
constexpr uint32_t kBufSize = 256;     // buffer bytes handed to each run
constexpr uint32_t kCodeMap = 0x10000;  // emulator mapping for the code

// ---------------------------------------------------------------- emulator

struct OracleEnd {
  enum Kind { kReached, kFault, kOutside, kFetchOutside, kTimeout } kind = kReached;
  uc_err err = UC_ERR_OK;
  uint32_t at = 0;  // address of the last instruction started
  bool knownFault = false;  // ran an instruction the emulator gets wrong
};

class Oracle {
 public:
  Oracle() {
    if (uc_open(UC_ARCH_X86, UC_MODE_32, &m_uc) != UC_ERR_OK) {
      m_uc = nullptr;
      return;
    }
    uc_mem_map(m_uc, transform::kCodeBase, kCodeMap, UC_PROT_READ | UC_PROT_EXEC);
    uc_mem_map(m_uc, transform::kBufBase, 0x1000, UC_PROT_READ | UC_PROT_WRITE);
    uc_mem_map(m_uc, transform::kStateBase, 0x1000, UC_PROT_READ | UC_PROT_WRITE);
    uc_mem_map(m_uc, transform::kStackBase, transform::kStackSize, UC_PROT_READ | UC_PROT_WRITE);
    // Flat 32-bit segments: without them the emulator's stack segment is a
    // 16-bit one and ESP wraps at 64 KiB.
    const uint64_t gdt[3] = {0, Flat(0x9A), Flat(0x92)};
    uc_mem_map(m_uc, kGdtBase, 0x1000, UC_PROT_READ | UC_PROT_WRITE);
    uc_mem_write(m_uc, kGdtBase, gdt, sizeof gdt);
    uc_x86_mmr gdtr = {0, kGdtBase, sizeof gdt - 1, 0};
    uc_reg_write(m_uc, UC_X86_REG_GDTR, &gdtr);
    const uint32_t data = 2 << 3;
    uc_reg_write(m_uc, UC_X86_REG_SS, &data);
    uc_reg_write(m_uc, UC_X86_REG_DS, &data);
    uc_reg_write(m_uc, UC_X86_REG_ES, &data);
    uc_hook h;
    uc_hook_add(m_uc, &h, UC_HOOK_CODE, reinterpret_cast<void*>(&Oracle::OnCode), this, 1, 0);
    uc_hook_add(m_uc, &h, UC_HOOK_INTR, reinterpret_cast<void*>(&Oracle::OnInterrupt), this, 1, 0);
    uc_hook_add(m_uc, &h, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE, reinterpret_cast<void*>(&Oracle::OnMem), this, 1,
                0);
  }
  ~Oracle() {
    if (m_uc) uc_close(m_uc);
  }
  bool ok() const { return m_uc != nullptr; }

  // Runs code from regs until EIP reaches until; regs, stack, buf and state
  // are updated in place.
  OracleEnd Run(const Bytes& code, Registers& regs, Bytes& stack, Bytes& buf, uint32_t& state, uint32_t until) {
    Bytes pad(kCodeMap, 0);
    std::memcpy(pad.data(), code.data(), code.size());
    uc_mem_write(m_uc, transform::kCodeBase, pad.data(), pad.size());
    uc_ctl_remove_cache(m_uc, transform::kCodeBase, transform::kCodeBase + kCodeMap);
    Bytes bufPage(0x1000, 0);
    std::memcpy(bufPage.data(), buf.data(), buf.size());
    uc_mem_write(m_uc, transform::kBufBase, bufPage.data(), bufPage.size());
    uc_mem_write(m_uc, transform::kStateBase, &state, 4);
    uc_mem_write(m_uc, transform::kStackBase, stack.data(), stack.size());
    static const int kRegs[8] = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                                 UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
    for (int i = 0; i < 8; ++i) uc_reg_write(m_uc, kRegs[i], &regs.r[i]);
    uint32_t fl = regs.eflags | 0x202;
    uc_reg_write(m_uc, UC_X86_REG_EFLAGS, &fl);
    m_codeSize = static_cast<uint32_t>(code.size());
    m_count = static_cast<uint32_t>(buf.size());
    m_end = OracleEnd();
    m_end.at = regs.eip;
    uc_err err = uc_emu_start(m_uc, regs.eip, until, 2000000, 0);
    if (m_end.kind == OracleEnd::kReached && err != UC_ERR_OK) {
      m_end.kind = OracleEnd::kFault;
      m_end.err = err;
    }
    uint32_t eip = 0;
    uc_reg_read(m_uc, UC_X86_REG_EIP, &eip);
    if (m_end.kind == OracleEnd::kReached && eip != until) m_end.kind = OracleEnd::kTimeout;
    for (int i = 0; i < 8; ++i) uc_reg_read(m_uc, kRegs[i], &regs.r[i]);
    uc_reg_read(m_uc, UC_X86_REG_EFLAGS, &regs.eflags);
    regs.eip = eip;
    uc_mem_read(m_uc, transform::kBufBase, buf.data(), buf.size());
    uc_mem_read(m_uc, transform::kStateBase, &state, 4);
    uc_mem_read(m_uc, transform::kStackBase, stack.data(), stack.size());
    return m_end;
  }

 private:
  static void OnCode(uc_engine* uc, uint64_t address, uint32_t size, void* self) {
    Oracle* o = static_cast<Oracle*>(self);
    if (o->m_end.kind != OracleEnd::kReached) return;
    o->m_end.at = static_cast<uint32_t>(address);
    o->CheckKnownFault(static_cast<uint32_t>(address));
    // The size is not known for an instruction that faults as it is
    // translated (the emulator passes a garbage value then).
    if (address < transform::kCodeBase || address >= uint64_t(transform::kCodeBase) + o->m_codeSize ||
        (size <= 15 && address + size > uint64_t(transform::kCodeBase) + o->m_codeSize)) {
      o->m_end.kind = OracleEnd::kFetchOutside;
      uc_emu_stop(uc);
    }
  }
  // A processor exception (division error, breakpoint, single step, ...).
  static void OnInterrupt(uc_engine* uc, uint32_t, void* self) {
    Oracle* o = static_cast<Oracle*>(self);
    if (o->m_end.kind == OracleEnd::kReached) {
      o->m_end.kind = OracleEnd::kFault;
      o->m_end.err = UC_ERR_EXCEPTION;
    }
    uc_emu_stop(uc);
  }
  static void OnMem(uc_engine* uc, uc_mem_type type, uint64_t address, int size, int64_t, void* self) {
    Oracle* o = static_cast<Oracle*>(self);
    const uint64_t end = address + static_cast<uint64_t>(size);
    auto in = [&](uint64_t base, uint64_t len) { return address >= base && end <= base + len; };
    bool ok = in(transform::kBufBase, o->m_count) || in(transform::kStateBase, 4) ||
              in(transform::kStackBase, transform::kStackSize) ||
              (type == UC_MEM_READ && in(transform::kCodeBase, o->m_codeSize));
    if (!ok && o->m_end.kind == OracleEnd::kReached) {
      o->m_end.kind = OracleEnd::kOutside;
      uc_emu_stop(uc);
    }
  }

  // Marks a run whose result the emulator is known to get wrong (checked
  // against the processor where one runs the tests): RET imm16 with the top
  // bit set (it sign-extends the count) and ENTER with a nesting level above
  // 1 (it copies the wrong words).
  void CheckKnownFault(uint32_t address) {
    uint8_t b[8] = {};
    if (address < transform::kCodeBase || address - transform::kCodeBase + 8 > kCodeMap) return;
    uc_mem_read(m_uc, address, b, sizeof b);
    unsigned i = 0;
    while (i < 4 && (b[i] == 0x66 || b[i] == 0xF2 || b[i] == 0xF3)) ++i;
    if ((b[i] == 0xC2 && (b[i + 2] & 0x80)) || (b[i] == 0xC8 && (b[i + 3] & 31) > 1)) m_end.knownFault = true;
    if (trackUndefinedFlags) TrackFlags(b + i, i > 0 && b[i - 1] != 0x66);
    // It also runs at the privilege of a kernel, where POPF sets bits (IF,
    // IOPL and others) that a program cannot.
    if (b[i] == 0x9D) {
      uint32_t esp = 0, v = 0;
      uc_reg_read(m_uc, UC_X86_REG_ESP, &esp);
      if (uc_mem_read(m_uc, esp, &v, 4) == UC_ERR_OK &&
          ((v & ~(0x8D5u | 0x400u | 0x2u | 0x200u | 0x100u | 0x28u)) || !(v & 0x200u)))
        m_end.knownFault = true;
    }
  }

  // Random code may branch on a flag the processor leaves undefined (after a
  // multi-bit shift, a multiplication, a bit scan, ...), where any answer is
  // right: such a run proves nothing and is skipped. Tracked per instruction
  // the emulator starts: what leaves the condition flags or AF undefined, what
  // defines them again, and what reads them.
  void TrackFlags(const uint8_t* b, bool rep) {
    const uint8_t op = b[0], ext = (b[1] >> 3) & 7;
    bool reads = false, readsAF = false, defines = false, logic = false, undefines = false;
    if (op == 0x0F) {
      const uint8_t op2 = b[1];
      reads = (op2 >= 0x80 && op2 <= 0x9F) || (op2 >= 0x40 && op2 <= 0x4F);
      undefines = op2 == 0xAF || op2 == 0xA3 || op2 == 0xAB || op2 == 0xB3 || op2 == 0xBB || op2 == 0xBA ||
                  op2 == 0xBC || op2 == 0xBD || op2 == 0xA4 || op2 == 0xA5 || op2 == 0xAC || op2 == 0xAD;
    } else if (op < 0x40 && (op & 7) < 6) {
      const uint8_t kind = op >> 3;
      reads = kind == 2 || kind == 3;
      logic = kind == 1 || kind == 4 || kind == 6;
      defines = !logic;
    } else if (op >= 0x80 && op <= 0x83) {
      reads = ext == 2 || ext == 3;
      logic = ext == 1 || ext == 4 || ext == 6;
      defines = !logic;
    } else if (op >= 0x70 && op <= 0x7F) {
      reads = true;
    } else if (op == 0xE0 || op == 0xE1 || op == 0xF5) {
      reads = true;
    } else if (op == 0x9C || op == 0x9F) {
      reads = readsAF = true;
    } else if (op == 0x9D || ((op == 0xA6 || op == 0xA7 || op == 0xAE || op == 0xAF) && !rep)) {
      defines = true;
    } else if (op == 0x84 || op == 0x85 || op == 0xA8 || op == 0xA9) {
      logic = true;
    } else if (op == 0xC0 || op == 0xC1 || op == 0xD2 || op == 0xD3) {
      reads = ext == 2 || ext == 3;
      undefines = true;
    } else if (op == 0xD0 || op == 0xD1) {
      reads = ext == 2 || ext == 3;
      logic = ext >= 4;
    } else if (op == 0xF6 || op == 0xF7) {
      logic = ext == 0;
      defines = ext == 3;
      undefines = ext >= 4;
    } else if (op == 0x69 || op == 0x6B) {
      undefines = true;
    }
    if ((reads && m_undefinedFlags) || (readsAF && m_undefinedAF)) m_end.knownFault = true;
    if (defines) m_undefinedFlags = m_undefinedAF = false;
    if (logic) m_undefinedFlags = false, m_undefinedAF = true;
    if (undefines) m_undefinedFlags = m_undefinedAF = true;
  }

 public:
  bool trackUndefinedFlags = false;

 private:
  bool m_undefinedFlags = false, m_undefinedAF = false;
  static constexpr uint32_t kGdtBase = 0x00001000;
  // A ring-0 descriptor over all 4 GiB, 32-bit, of the given access byte.
  static uint64_t Flat(uint8_t access) {
    return 0xFFFFull | uint64_t(access) << 40 | uint64_t(0xCF) << 48;
  }

  uc_engine* m_uc = nullptr;
  uint32_t m_codeSize = 0, m_count = 0;
  OracleEnd m_end;
};

// ---------------------------------------------------------------- generator

struct Gen {
  explicit Gen(uint32_t seed) : rng(seed) {}

  std::mt19937 rng;
  Bytes code;
  uint32_t undef = 0;  // flags left undefined by what ran last
  std::string log;     // what was generated, for the failure message

  uint32_t R(uint32_t n) { return n ? rng() % n : 0; }
  bool P(int percent) { return R(100) < static_cast<uint32_t>(percent); }
  void B(std::initializer_list<uint8_t> b) { code.insert(code.end(), b); }
  void Imm(uint32_t v, unsigned size) {
    for (unsigned i = 0; i < size; ++i) code.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Note(const char* what) {
    log += what;
    log += "; ";
  }
  // Flags written by an instruction: those it sets become defined, those it
  // leaves undefined are masked from the final comparison.
  void Flags(uint32_t written, uint32_t undefined) { undef = (undef & ~written) | undefined; }
  // Before an instruction reads flags: define any that are undefined.
  void NeedFlags() {
    if (undef) {
      B({0x39, static_cast<uint8_t>(0xC0 | R(8) << 3 | R(8))});  // cmp r32, r32
      Flags(kArith, 0);
      Note("cmp");
    }
  }
  // A value that makes interesting operands.
  uint32_t Value() {
    static const uint32_t kEdges[] = {0, 1, 2, 7, 8, 15, 16, 31, 32, 33, 63, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF,
                                      0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu};
    switch (R(4)) {
      case 0: return kEdges[R(sizeof kEdges / sizeof kEdges[0])];
      case 1: return R(64);
      default: return rng();
    }
  }
  // A destination register: never ESP (the stack pointer moves only through
  // the stack instructions).
  uint8_t Dst() {
    static const uint8_t kRegs[7] = {EAX, ECX, EDX, EBX, EBP, ESI, EDI};
    return kRegs[R(7)];
  }
  void MovImm(uint8_t reg, uint32_t v) {
    B({static_cast<uint8_t>(0xB8 + reg)});
    Imm(v, 4);
  }
  // An address inside a region (now and then just outside one).
  uint32_t Target(unsigned size, bool write) {
    uint32_t a;
    switch (R(write ? 3 : 4)) {
      case 0: a = transform::kBufBase + R(kBufSize - size + 1); break;
      case 1: a = transform::kStateBase + R(4 - size + 1); break;
      case 2: a = transform::kStackBase + transform::kStackSize - 0x400 + R(0x300); break;
      default: a = transform::kCodeBase + R(static_cast<uint32_t>(code.size()) + 1); break;
    }
    if (P(3)) a += P(50) ? kBufSize : 0u - size;  // outside, or straddling an edge
    return a;
  }
  // ModRM (and SIB, displacement) for reg field r and an r/m operand of the
  // given size: a register, or memory in one of every addressing form, with
  // its base and index registers loaded first so that it lands in a region.
  // Call before emitting the opcode, then EmitRM() after it.
  struct RM {
    Bytes bytes;
  };
  RM MakeRM(uint8_t r, unsigned size, bool write, bool memOnly = false) {
    RM rm;
    if (!memOnly && P(45)) {
      rm.bytes.push_back(static_cast<uint8_t>(0xC0 | r << 3 | (write ? Dst() : R(8))));
      return rm;
    }
    const uint32_t t = Target(size, write);
    uint8_t mod;
    int32_t disp = 0;
    unsigned dispSize = 0;
    const unsigned form = R(6);
    auto pickDisp = [&](unsigned ds) {
      dispSize = ds;
      disp = ds == 1 ? static_cast<int8_t>(R(256)) : static_cast<int32_t>(R(0x2000)) - 0x1000;
    };
    if (form == 0) {  // [disp32]
      rm.bytes.push_back(static_cast<uint8_t>(0x05 | r << 3));
      for (int i = 0; i < 4; ++i) rm.bytes.push_back(static_cast<uint8_t>(t >> (8 * i)));
      return rm;
    }
    if (form <= 2) {  // [base], [base+disp8], [base+disp32] without SIB
      static const uint8_t kBases[6] = {EAX, ECX, EDX, EBX, ESI, EDI};
      uint8_t base = form == 1 ? kBases[R(6)] : (P(20) ? static_cast<uint8_t>(EBP) : kBases[R(6)]);
      mod = form == 1 ? 0 : static_cast<uint8_t>(1 + R(2));
      if (base == EBP && mod == 0) mod = 1;
      if (mod) pickDisp(mod == 1 ? 1 : 4);
      MovImm(base, t - static_cast<uint32_t>(disp));
      rm.bytes.push_back(static_cast<uint8_t>(mod << 6 | r << 3 | base));
    } else {  // SIB forms
      uint8_t index = static_cast<uint8_t>(R(8));  // 4 = no index
      uint8_t scale = static_cast<uint8_t>(R(4));
      uint8_t base = static_cast<uint8_t>(R(8));
      mod = static_cast<uint8_t>(R(3));
      bool noBase = base == EBP && mod == 0;
      if (noBase || mod == 2) pickDisp(4);
      else if (mod == 1) pickDisp(1);
      uint32_t idx = 0;
      if (index != ESP) {
        idx = R(16);
        if (index == base && !noBase) {
          // One register as both: address = v + (v << s) + disp.
          uint32_t v = (t - static_cast<uint32_t>(disp)) / ((1u << scale) + 1);
          MovImm(base, v);
          disp = static_cast<int32_t>(t - v - (v << scale));
          dispSize = 4;
          if (mod != 2 && !noBase) mod = 2;
        } else {
          MovImm(index, idx);
        }
      }
      if (!(index == base && index != ESP && !noBase)) {
        if (noBase) {
          disp = static_cast<int32_t>(t - (idx << scale));
        } else if (base == ESP) {
          // ESP as base: the address is wherever the stack is, near its top.
          if (index != ESP) idx = 0, MovImm(index, 0);
          if (!dispSize) {
            mod = 1;
            pickDisp(1);
          }
          disp = static_cast<int32_t>(R(48)) - 16;
        } else {
          MovImm(base, t - static_cast<uint32_t>(disp) - (idx << scale));
        }
      }
      rm.bytes.push_back(static_cast<uint8_t>(mod << 6 | r << 3 | 4));
      rm.bytes.push_back(static_cast<uint8_t>(scale << 6 | index << 3 | base));
    }
    for (unsigned i = 0; i < dispSize; ++i) rm.bytes.push_back(static_cast<uint8_t>(disp >> (8 * i)));
    return rm;
  }
  void Emit(const RM& rm) { code.insert(code.end(), rm.bytes.begin(), rm.bytes.end()); }
  // Operand size prefix (when os is 2) and the size-1 form bit.
  unsigned Size() {
    unsigned s = R(4);
    return s == 0 ? 1 : s == 1 ? 2 : 4;
  }
  void Prefix(unsigned size) {
    if (size == 2) code.push_back(0x66);
  }

  // One instruction or small structured snippet of the accepted subset.
  void One(int depth) {
    const unsigned size = Size();
    const uint8_t w = size == 1 ? 0 : 1;
    const uint8_t r = static_cast<uint8_t>(R(8));
    switch (R(40)) {
      case 0: case 1: case 2: {  // ALU r/m, reg and reg, r/m
        const uint8_t kind = static_cast<uint8_t>(R(8));
        if (kind == 2 || kind == 3) NeedFlags();
        const bool toReg = P(50);
        RM rm = MakeRM(toReg ? Dst() : r, size, !toReg && kind != 7);
        Prefix(size);
        B({static_cast<uint8_t>(kind << 3 | (toReg ? 2 : 0) | w)});
        Emit(rm);
        Flags(kArith, (kind == 1 || kind == 4 || kind == 6) ? kAF : 0);
        Note("alu");
        break;
      }
      case 3: case 4: {  // ALU r/m, imm (80, 81, 83) and AL/eAX, imm
        const uint8_t kind = static_cast<uint8_t>(R(8));
        if (kind == 2 || kind == 3) NeedFlags();
        if (P(25)) {
          Prefix(size);
          B({static_cast<uint8_t>(kind << 3 | 4 | w)});
          Imm(Value(), size);
        } else {
          RM rm = MakeRM(kind, size, kind != 7);
          Prefix(size);
          const bool s8 = size != 1 && P(50);
          B({static_cast<uint8_t>(size == 1 ? (P(90) ? 0x80 : 0x82) : s8 ? 0x83 : 0x81)});
          Emit(rm);
          Imm(Value(), s8 ? 1 : size);
        }
        Flags(kArith, (kind == 1 || kind == 4 || kind == 6) ? kAF : 0);
        Note("alu imm");
        break;
      }
      case 5: {  // TEST
        if (P(30)) {
          Prefix(size);
          B({static_cast<uint8_t>(0xA8 | w)});
          Imm(Value(), size);
        } else if (P(50)) {
          RM rm = MakeRM(r, size, false);
          Prefix(size);
          B({static_cast<uint8_t>(0x84 | w)});
          Emit(rm);
        } else {
          RM rm = MakeRM(0, size, false);
          Prefix(size);
          B({static_cast<uint8_t>(0xF6 | w)});
          Emit(rm);
          Imm(Value(), size);
        }
        Flags(kArith, kAF);
        Note("test");
        break;
      }
      case 6: {  // INC, DEC, NOT, NEG
        const uint8_t op = static_cast<uint8_t>(R(4));
        if (op < 2 && size != 1 && P(40)) {
          Prefix(size);
          B({static_cast<uint8_t>((op ? 0x48 : 0x40) + Dst())});
        } else {
          RM rm = MakeRM(op, size, true);
          Prefix(size);
          if (op < 2) B({static_cast<uint8_t>(size == 1 ? 0xFE : 0xFF)});
          else B({static_cast<uint8_t>(0xF6 | w)});
          Emit(rm);
        }
        if (op < 2) Flags(kArith & ~kCF, 0);
        else if (op == 3) Flags(kArith, 0);
        Note("inc/dec/not/neg");
        break;
      }
      case 7: {  // MUL, IMUL one operand
        RM rm = MakeRM(static_cast<uint8_t>(4 + R(2)), size, false);
        Prefix(size);
        B({static_cast<uint8_t>(0xF6 | w)});
        Emit(rm);
        Flags(kArith, kSF | kZF | kAF | kPF);
        Note("mul");
        break;
      }
      case 8: {  // DIV, IDIV: mostly a divisor that cannot overflow
        const bool sign = P(50);
        uint8_t d = Dst();
        if (d == EAX || d == EDX || (size == 1 && d == ESP)) d = EBX;
        if (P(90)) {
          MovImm(d, ((Value() | 1) & (sign ? 0x7F : 0xFF)) | (size == 1 ? 0 : R(0x8000) << 8));
          if (size == 1) {
            B({0x66, 0x25});  // and ax, 0x00FF: the quotient fits
            Imm(0x00FF >> (sign ? 1 : 0), 2);
          } else {
            MovImm(EDX, 0);
            if (sign) MovImm(EAX, Value() & 0x7FFFFFFF);
          }
        }
        Prefix(size);
        B({static_cast<uint8_t>(0xF6 | w), static_cast<uint8_t>(0xC0 | (sign ? 7 : 6) << 3 | d)});
        Flags(kArith, kArith);
        Note("div");
        break;
      }
      case 9: {  // IMUL r, r/m (, imm)
        const unsigned s = size == 1 ? 4 : size;
        RM rm = MakeRM(Dst(), s, false);
        Prefix(s);
        const unsigned form = R(3);
        if (form == 0) {
          B({0x0F, 0xAF});
          Emit(rm);
        } else if (form == 1) {
          B({0x6B});
          Emit(rm);
          Imm(Value(), 1);
        } else {
          B({0x69});
          Emit(rm);
          Imm(Value(), s);
        }
        Flags(kArith, kSF | kZF | kAF | kPF);
        Note("imul");
        break;
      }
      case 10: case 11: {  // MOV forms
        const unsigned form = R(5);
        if (form == 0) {
          Prefix(size);
          B({static_cast<uint8_t>(size == 1 ? 0xB0 + R(8) : 0xB8 + Dst())});
          Imm(Value(), size);
        } else if (form == 1) {
          RM rm = MakeRM(0, size, true);
          Prefix(size);
          B({static_cast<uint8_t>(0xC6 | w)});
          Emit(rm);
          Imm(Value(), size);
        } else if (form == 2) {  // moffs
          const bool store = P(50);
          uint32_t t = Target(size, store);
          Prefix(size);
          B({static_cast<uint8_t>((store ? 0xA2 : 0xA0) | w)});
          Imm(t, 4);
        } else {
          const bool toReg = form == 3;
          RM rm = MakeRM(toReg ? Dst() : r, size, !toReg);
          Prefix(size);
          B({static_cast<uint8_t>((toReg ? 0x8A : 0x88) | w)});
          Emit(rm);
        }
        Note("mov");
        break;
      }
      case 12: {  // MOVZX, MOVSX
        const unsigned src = P(50) ? 1 : 2;
        const unsigned dst = src == 2 || P(50) ? 4 : 2;
        RM rm = MakeRM(Dst(), src, false);
        Prefix(dst);
        B({0x0F, static_cast<uint8_t>((P(50) ? 0xB6 : 0xBE) | (src == 2 ? 1 : 0))});
        Emit(rm);
        Note("movzx/sx");
        break;
      }
      case 13: {  // LEA, XCHG
        if (P(50)) {
          RM rm = MakeRM(Dst(), 4, false, true);
          Prefix(size == 2 ? 2 : 4);
          B({0x8D});
          Emit(rm);
        } else if (P(30) && size != 1) {
          Prefix(size);
          B({static_cast<uint8_t>(0x90 + Dst())});
        } else {
          RM rm = MakeRM(Dst(), size, true);
          Prefix(size);
          B({static_cast<uint8_t>(0x86 | w)});
          Emit(rm);
        }
        Note("lea/xchg");
        break;
      }
      case 14: {  // CWDE/CBW, CDQ/CWD
        Prefix(size == 2 ? 2 : 4);
        B({static_cast<uint8_t>(P(50) ? 0x98 : 0x99)});
        Note("cwde/cdq");
        break;
      }
      case 15: case 16: {  // PUSH and POP, balanced
        const unsigned form = R(4);
        if (form == 0) {
          B({static_cast<uint8_t>(0x50 + R(8))});
        } else if (form == 1) {
          if (P(50)) {
            B({0x6A});
            Imm(Value(), 1);
          } else {
            B({0x68});
            Imm(Value(), 4);
          }
        } else {
          RM rm = MakeRM(6, 4, false);
          B({0xFF});
          Emit(rm);
        }
        if (P(60)) {
          B({static_cast<uint8_t>(0x58 + Dst())});
        } else {
          RM rm = MakeRM(0, 4, true);
          B({0x8F});
          Emit(rm);
        }
        Note("push/pop");
        break;
      }
      case 17: case 18: case 19: {  // shifts and rotates
        const uint8_t kind = static_cast<uint8_t>(R(8));
        if (kind == 2 || kind == 3) NeedFlags();
        const unsigned form = R(3);
        if (form == 1) MovImm(ECX, Value());
        RM rm = MakeRM(kind, size, true);
        if (!rm.bytes.empty() && (rm.bytes[0] & 0xC7) == (0xC0 | ECX) && form == 1) rm.bytes[0] ^= 1;  // not CL itself
        Prefix(size);
        B({static_cast<uint8_t>((form == 0 ? 0xD0 : form == 1 ? 0xD2 : 0xC0) | w)});
        Emit(rm);
        if (form == 2) Imm(Value(), 1);
        // The count may be 0 (no change), 1 or more (OF undefined); SHL/SHR
        // by the operand width or more leave CF undefined.
        uint32_t u = kind >= 4 ? kAF : 0;
        if (form != 0) u |= kOF | (kind >= 4 && size < 4 ? kCF : 0);
        // The emulator gets CF and OF of a shift by CL of a memory operand
        // wrong (the processor tests check them on registers).
        if (form == 1 && (rm.bytes[0] & 0xC0) != 0xC0) u |= kCF | kOF;
        undef |= u;  // a count of 0 leaves every flag as it was
        Note("shift");
        break;
      }
      case 20: {  // SETcc, CMOVcc
        NeedFlags();
        if (P(50)) {
          RM rm = MakeRM(0, 1, true);
          B({0x0F, static_cast<uint8_t>(0x90 + R(16))});
          Emit(rm);
        } else {
          const unsigned s = size == 1 ? 4 : size;
          RM rm = MakeRM(Dst(), s, false);
          Prefix(s);
          B({0x0F, static_cast<uint8_t>(0x40 + R(16))});
          Emit(rm);
        }
        Note("setcc/cmov");
        break;
      }
      case 21: {  // BSWAP
        B({0x0F, static_cast<uint8_t>(0xC8 + Dst())});
        Note("bswap");
        break;
      }
      case 22: case 23: {  // string instructions, with and without REP
        static const uint8_t kOps[5] = {0xA4, 0xA6, 0xAA, 0xAC, 0xAE};
        const uint8_t op = kOps[R(5)];
        MovImm(ESI, Target(4, false) & ~3u);
        MovImm(EDI, Target(4, true) & ~3u);
        if (P(50)) {
          B({0xFC});
          MovImm(P(80) ? ESI : EDI, transform::kBufBase + R(32));
          if (P(50)) MovImm(EDI, transform::kStackBase + transform::kStackSize - 0x800 + R(64));
        } else {
          B({0xFD});
          MovImm(P(80) ? ESI : EDI, transform::kBufBase + kBufSize - 4 - R(32));
          if (P(50)) MovImm(EDI, transform::kStackBase + transform::kStackSize - 0x800 + R(64));
        }
        const bool rep = P(70);
        if (rep) MovImm(ECX, R(12));
        Prefix(size);
        if (rep) B({static_cast<uint8_t>(P(70) ? 0xF3 : 0xF2)});
        B({static_cast<uint8_t>(op | w)});
        // A comparison sets the flags, unless a REP ran it no time.
        if ((op == 0xA6 || op == 0xAE) && !rep) Flags(kArith, 0);
        Note("string");
        break;
      }
      case 24: {  // flag instructions
        const unsigned form = R(6);
        if (form == 0) B({0xF8}), Flags(kCF, 0);
        else if (form == 1) B({0xF9}), Flags(kCF, 0);
        else if (form == 2) NeedFlags(), B({0xF5}), Flags(kCF, 0);
        else if (form == 3) B({0x9E}), Flags(kCF | kPF | kAF | kZF | kSF, 0);  // SAHF
        else if (form == 4) NeedFlags(), B({0x9F});                               // LAHF
        else {
          NeedFlags();
          B({0x9C});  // PUSHF, then POPF of a value of arithmetic and direction bits
          B({0x58 + 0});
          B({0x68});
          Imm((rng() & (kArith | kDF)) | 0x202, 4);
          B({0x9D});
          Flags(kArith, 0);
        }
        Note("flags");
        break;
      }
      case 25: {  // XLAT
        MovImm(EBX, Target(1, false) - R(4));
        B({0xD7});
        Note("xlat");
        break;
      }
      case 26: {  // NOPs
        if (P(50)) B({0x90});
        else if (P(50)) B({0xF3, 0x0F, 0x1E, 0xFB});
        else {
          RM rm = MakeRM(0, 4, false, true);
          B({0x0F, 0x1F});
          Emit(rm);
        }
        Note("nop");
        break;
      }
      case 27: case 28: {  // a forward Jcc or JMP over a few instructions
        if (depth > 1) break;
        NeedFlags();
        const bool near = P(30);
        const uint8_t cc = static_cast<uint8_t>(R(17));  // 16 = JMP
        size_t at = code.size();
        if (cc == 16) B({static_cast<uint8_t>(near ? 0xE9 : 0xEB)});
        else if (near) B({0x0F, static_cast<uint8_t>(0x80 + cc)});
        else B({static_cast<uint8_t>(0x70 + cc)});
        const size_t dispAt = code.size();
        Imm(0, near ? 4 : 1);
        const uint32_t before = undef;
        const int n = 1 + R(3);
        for (int i = 0; i < n; ++i) One(depth + 1);
        const uint32_t rel = static_cast<uint32_t>(code.size() - (dispAt + (near ? 4 : 1)));
        if (!near && rel > 127) {
          code.resize(at);  // too far for a short jump: drop the snippet
          undef = before;
          break;
        }
        for (unsigned i = 0; i < (near ? 4u : 1u); ++i) code[dispAt + i] = static_cast<uint8_t>(rel >> (8 * i));
        undef |= before;  // either path may have run
        // A skipped path may have left flags other than the taken one did.
        Note("jcc");
        break;
      }
      case 29: {  // CALL to a subroutine and back, or CALL next / POP
        if (depth > 1) break;
        if (P(30)) {
          B({0xE8, 0, 0, 0, 0, static_cast<uint8_t>(0x58 + Dst())});
        } else {
          // call L; jmp over; L: ...; ret [n]; over:
          B({0xE8, 2, 0, 0, 0});
          const size_t jmpAt = code.size();
          B({0xEB, 0});
          const size_t body = code.size();
          const uint32_t before = undef;
          const int n = 1 + R(2);
          for (int i = 0; i < n; ++i) One(depth + 1);
          B({0xC3});
          const size_t rel = code.size() - body;
          if (rel > 127) {
            code.resize(jmpAt - 5);
            undef = before;
            break;
          }
          code[jmpAt + 1] = static_cast<uint8_t>(rel);
        }
        Note("call");
        break;
      }
      case 30: {  // LOOP, LOOPE, LOOPNE, JECXZ around a body that keeps ECX
        if (depth > 1) break;
        MovImm(ECX, R(6));
        const uint8_t op = static_cast<uint8_t>(0xE0 + R(4));
        if (op == 0xE3) {
          B({0xE3, 1, 0x90});
          Note("jecxz");
          break;
        }
        const size_t top = code.size();
        // body: an instruction on registers other than ECX
        static const uint8_t kOthers[6] = {EAX, EDX, EBX, EBP, ESI, EDI};
        B({static_cast<uint8_t>(0x01 + 8 * R(2)),
           static_cast<uint8_t>(0xC0 | kOthers[R(6)] << 3 | kOthers[R(6)])});  // add/or r, r
        Flags(kArith, kAF);
        if (op != 0xE2) {
          B({0x39, static_cast<uint8_t>(0xC0 | kOthers[R(6)] << 3 | kOthers[R(6)])});  // cmp
          Flags(kArith, 0);
        }
        B({op, static_cast<uint8_t>(top - (code.size() + 2))});
        Note("loop");
        break;
      }
      case 31: {  // ENTER and LEAVE
        if (P(50)) {
          B({0x55, 0x89, 0xE5});  // push ebp; mov ebp, esp
          B({0x83, 0xEC, static_cast<uint8_t>(R(64) & ~3u)});
          Flags(kArith, 0);
          B({0xC9});
          Note("push ebp/leave");
        } else {
          const uint32_t frame = R(3) == 0 ? R(0x40) : R(0x200);
          // Levels above 1 are checked by hand: the emulator gets them wrong.
          const uint8_t level = static_cast<uint8_t>(R(3) == 0 ? R(2) : 0);
          if (level) MovImm(EBP, transform::kStackBase + transform::kStackSize - 0x20 - R(16) * 4);
          B({0xC8});
          Imm(frame, 2);
          B({level});
          B({0xC9});
          Note("enter/leave");
        }
        break;
      }
      case 32: case 33: {  // SHLD, SHRD
        const unsigned s = size == 1 ? 4 : size;
        const bool byCl = P(50);
        if (byCl) MovImm(ECX, s == 2 ? R(17) : Value());
        RM rm = MakeRM(Dst(), s, true);
        if (byCl && (rm.bytes[0] & 0xC7) == (0xC0 | ECX)) rm.bytes[0] ^= 1;
        Prefix(s);
        const bool right = P(50);
        B({0x0F, static_cast<uint8_t>((right ? 0xAC : 0xA4) | (byCl ? 1 : 0))});
        Emit(rm);
        if (!byCl) Imm(s == 2 ? R(17) : Value(), 1);
        // The emulator gets CF of a double shift wrong (the processor tests
        // check it); OF is undefined beyond a count of 1.
        undef |= kAF | kOF | kCF;
        Note("shld/shrd");
        break;
      }
      case 34: case 35: {  // BT, BTS, BTR, BTC
        const unsigned s = size == 1 ? 4 : size;
        const uint8_t kind = static_cast<uint8_t>(R(4));
        const bool imm = P(40);
        if (imm) {
          RM rm = MakeRM(static_cast<uint8_t>(4 + kind), s, kind != 0);
          Prefix(s);
          B({0x0F, 0xBA});
          Emit(rm);
          Imm(Value(), 1);
        } else if (P(50)) {
          Prefix(s);
          B({0x0F, static_cast<uint8_t>(0xA3 + 8 * kind), static_cast<uint8_t>(0xC0 | R(8) << 3 | Dst())});
        } else {
          // A register bit offset selects a word before or after the one
          // addressed: [ebx+disp32] with the offset in edx, -40 to 87 bits.
          const uint32_t t = P(95) ? transform::kBufBase + 32 + R(kBufSize - 64) : Target(s, kind != 0);
          const int32_t disp = static_cast<int32_t>(R(64)) - 32;
          MovImm(EBX, t - static_cast<uint32_t>(disp));
          MovImm(EDX, R(128) - 40);
          Prefix(s);
          B({0x0F, static_cast<uint8_t>(0xA3 + 8 * kind), 0x93});
          Imm(static_cast<uint32_t>(disp), 4);
        }
        undef |= kOF | kSF | kAF | kPF | kZF;
        undef &= ~kCF;
        Note("bt");
        break;
      }
      case 36: {  // BSF, BSR, TZCNT
        const unsigned s = size == 1 ? 4 : size;
        const unsigned form = R(3);
        RM rm = MakeRM(Dst(), s, false);
        Prefix(s);
        if (form == 2) B({0xF3});
        B({0x0F, static_cast<uint8_t>(form == 1 ? 0xBD : 0xBC)});
        Emit(rm);
        if (form == 2) undef = (undef & ~(kZF | kCF)) | kOF | kSF | kAF | kPF;
        else undef = (undef & ~kZF) | kCF | kOF | kSF | kAF | kPF;
        Note("bsf/bsr/tzcnt");
        break;
      }
      default: {  // plain register arithmetic, to mix values
        const uint8_t kind = static_cast<uint8_t>(R(8));
        if (kind == 2 || kind == 3) NeedFlags();
        B({static_cast<uint8_t>(0x01 + 8 * kind), static_cast<uint8_t>(0xC0 | R(8) << 3 | Dst())});
        Flags(kArith, kAF);
        Note("alu r,r");
        break;
      }
    }
  }
};

// ---------------------------------------------------------------- runs

std::string Hex(const Bytes& b) {
  std::string s;
  char t[4];
  for (uint8_t x : b) {
    std::snprintf(t, sizeof t, "%02X ", x);
    s += t;
  }
  return s;
}

struct Start {
  Registers regs;
  Bytes stack, buf;
  uint32_t state;
};

Start RandomStart(std::mt19937& rng) {
  Start s;
  for (uint32_t& r : s.regs.r) r = rng();
  s.regs.r[ESP] = transform::kStackBase + transform::kStackSize - 16;
  s.regs.eflags = 0x2 | (rng() & kArith);
  s.regs.eip = transform::kCodeBase;
  s.stack.resize(transform::kStackSize);
  for (auto& b : s.stack) b = static_cast<uint8_t>(rng());
  const uint32_t top = transform::kStackSize - 16;
  const uint32_t words[4] = {transform::kReturnSentinel, transform::kBufBase, kBufSize, transform::kStateBase};
  std::memcpy(s.stack.data() + top, words, sizeof words);
  s.buf.resize(kBufSize);
  for (auto& b : s.buf) b = static_cast<uint8_t>(rng());
  s.state = rng();
  return s;
}

// Runs one block in both; returns an empty string when they agree.
std::string Compare(const Bytes& code, const Start& start, uint32_t undefMask, Fault* outFault,
                    bool random = false) {
  TransformCode block(code.data(), code.size());
  Start mine = start;
  RunResult r = block.RunFrom(mine.regs, mine.stack.data(), mine.buf.data(), kBufSize, &mine.state, 1u << 20);
  *outFault = r.fault;
  if (r.fault == Fault::kBudget || r.fault == Fault::kTooLarge) return "";
  // A fresh emulator for every block: one that stopped on an exception does
  // not always report the next one.
  Oracle oracle;
  if (!oracle.ok()) return "the emulator did not start";
  oracle.trackUndefinedFlags = random;
  Start ref = start;
  const uint32_t at = transform::kCodeBase + r.offset;
  const uint32_t until = r.ok() ? transform::kReturnSentinel : at;
  OracleEnd e = oracle.Run(code, ref.regs, ref.stack, ref.buf, ref.state, r.fault == Fault::kInstruction || r.ok() ? until : 0);
  if (e.knownFault) return "";
  std::ostringstream err;
  auto endText = [&]() {
    std::ostringstream s;
    s << "emulator ended " << int(e.kind) << " (uc_err " << int(e.err) << ") at +0x" << std::hex
      << (e.at - transform::kCodeBase) << "; interpreter: " << transform::FaultText(r.fault) << " at +0x" << r.offset;
    return s.str();
  };
  if (r.ok() || r.fault == Fault::kInstruction) {
    if (e.kind != OracleEnd::kReached) return endText();
    for (int i = 0; i < 8; ++i)
      if (mine.regs.r[i] != ref.regs.r[i])
        err << kRegName[i] << " " << std::hex << mine.regs.r[i] << " != " << ref.regs.r[i] << "; ";
    const uint32_t mask = (kArith | kDF) & ~undefMask;
    if ((mine.regs.eflags & mask) != (ref.regs.eflags & mask))
      err << "eflags " << std::hex << (mine.regs.eflags & mask) << " != " << (ref.regs.eflags & mask) << " (mask "
          << mask << "); ";
    if (mine.regs.eip != ref.regs.eip) err << "eip " << std::hex << mine.regs.eip << " != " << ref.regs.eip << "; ";
    if (mine.buf != ref.buf) err << "buffer differs; ";
    if (mine.state != ref.state) err << "state " << std::hex << mine.state << " != " << ref.state << "; ";
    if (mine.stack != ref.stack) {
      for (size_t i = 0; i < mine.stack.size(); ++i)
        if (mine.stack[i] != ref.stack[i]) {
          err << "stack differs at +0x" << std::hex << i << "; ";
          break;
        }
    }
    if (!err.str().empty()) return err.str() + endText();
    return "";
  }
  // The interpreter faulted: the emulator must fail at the same instruction.
  switch (r.fault) {
    case Fault::kAccess:
      if ((e.kind == OracleEnd::kOutside ||
           (e.kind == OracleEnd::kFault && (e.err == UC_ERR_READ_UNMAPPED || e.err == UC_ERR_WRITE_UNMAPPED ||
                                             e.err == UC_ERR_WRITE_PROT || e.err == UC_ERR_READ_PROT))) &&
          e.at == at)
        return "";
      break;
    case Fault::kDivide:
      if (e.kind == OracleEnd::kFault && e.err == UC_ERR_EXCEPTION && e.at == at) return "";
      break;
    case Fault::kFetch:
      if (e.kind == OracleEnd::kFetchOutside || (e.kind == OracleEnd::kFault && (e.err == UC_ERR_FETCH_UNMAPPED || e.err == UC_ERR_FETCH_PROT)))
        return "";
      // An instruction cut off by the end of the block: the emulator takes
      // the rest of it from beyond the block and goes on from there.
      if (r.offset < code.size() && e.at == at) return "";
      // A jump to address 0, where the emulator's run stops as asked.
      if (e.kind == OracleEnd::kReached && at == 0 && ref.regs.eip == 0) return "";
      break;
    default:
      break;
  }
  return endText();
}

int Sequences(int fallback) {
  const char* v = std::getenv("VEKO_ORACLE_SEQUENCES");
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}
int First() {
  const char* v = std::getenv("VEKO_ORACLE_FIRST");
  return v && std::atoi(v) > 0 ? std::atoi(v) : 0;
}

TEST(TransformOracle, StructuredSequencesAgreeWithTheEmulator) {
  const int n = Sequences(3000);
  int clean = 0, refused = 0, faulted = 0, failures = 0;
  for (int i = First(); i < First() + n && failures < 5; ++i) {
    Gen g(0x5EED0000u + static_cast<uint32_t>(i));
    const int len = 1 + static_cast<int>(g.R(24));
    for (int k = 0; k < len; ++k) g.One(0);
    g.B({0x68, 0xF0, 0xFF, 0xFF, 0xFF, 0xC3});  // push the return sentinel; ret
    std::mt19937 rng(static_cast<uint32_t>(i) * 2654435761u);
    const Start start = RandomStart(rng);
    Fault f;
    const std::string diff = Compare(g.code, start, g.undef, &f);
    if (f == Fault::kNone) ++clean;
    else if (f == Fault::kInstruction) ++refused;
    else ++faulted;
    if (!diff.empty()) {
      ++failures;
      ADD_FAILURE() << "sequence " << i << ": " << diff << "\n  code: " << Hex(g.code) << "\n  made of: " << g.log;
    }
  }
  // Most sequences must run to their end, or the comparison says little.
  EXPECT_GT(clean, n / 2) << clean << " clean, " << refused << " refused, " << faulted << " faulted";
  std::printf("%d sequences: %d clean, %d refused, %d faulted\n", n, clean, refused, faulted);
}

TEST(TransformOracle, RandomBytesAreRefusedWhereTheEmulatorFaults) {
  const int n = Sequences(3000);
  int failures = 0;
  for (int i = First(); i < First() + n && failures < 5; ++i) {
    std::mt19937 rng(0xB17E5000u + static_cast<uint32_t>(i));
    Bytes code(1 + rng() % 48);
    for (auto& b : code) b = static_cast<uint8_t>(rng());
    const Start start = RandomStart(rng);
    Fault f;
    // Flags are compared only where nothing random could leave them undefined.
    const std::string diff = Compare(code, start, kArith, &f, true);
    if (!diff.empty()) {
      ++failures;
      ADD_FAILURE() << "block " << i << ": " << diff << "\n  code: " << Hex(code);
    }
  }
}

}  // namespace
