#include "platform/net/transform/TransformVM.h"

#include <algorithm>
#include <cstring>

namespace transform {

namespace {

// Internal operations of decoded instructions.
enum Op : uint8_t {
  OP_NONE = 0,
  OP_ALU_EG, OP_ALU_GE, OP_ALU_EI, OP_TEST_EG, OP_TEST_EI,
  OP_INC, OP_DEC, OP_NOT, OP_NEG, OP_MUL, OP_IMUL1, OP_DIV, OP_IDIV,
  OP_IMUL_GE, OP_IMUL_GEI,
  OP_MOV_EG, OP_MOV_GE, OP_MOV_EI, OP_MOVZX, OP_MOVSX, OP_LEA, OP_XCHG,
  OP_CWDE, OP_CDQ,
  OP_PUSH_E, OP_PUSH_I, OP_POP_E,
  OP_SHIFT,
  OP_JCC, OP_JMP, OP_JMP_E, OP_CALL, OP_CALL_E, OP_RET, OP_LOOP, OP_LEAVE,
  OP_SETCC, OP_CMOV, OP_BSWAP,
  OP_MOVS, OP_STOS, OP_LODS, OP_CMPS, OP_SCAS,
  OP_CLC, OP_STC, OP_CMC, OP_CLD, OP_STD, OP_PUSHF, OP_POPF, OP_SAHF, OP_LAHF,
  OP_XLAT, OP_NOP,
};

// ALU kinds in opcode order.
enum Alu : uint8_t { ALU_ADD, ALU_OR, ALU_ADC, ALU_SBB, ALU_AND, ALU_SUB, ALU_XOR, ALU_CMP };

// How the arithmetic flags of the last flag-setting instruction are found.
enum FlagOp : uint8_t {
  F_EAGER,  // all in m_eflags
  F_ADD, F_ADC, F_SUB, F_SBB, F_INC, F_DEC,
  F_LOGIC,  // CF = OF = AF = 0
  F_SAVED,  // CF and OF saved, AF = 0 (shifts, multiplications)
};

constexpr uint32_t kCF = 0x001, kPF = 0x004, kAF = 0x010, kZF = 0x040, kSF = 0x080, kDF = 0x400,
                   kOF = 0x800;
constexpr uint32_t kArith = kCF | kPF | kAF | kZF | kSF | kOF;

constexpr int EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7;

inline uint32_t MaskOf(unsigned size) { return size == 4 ? 0xFFFFFFFFu : (1u << (size * 8)) - 1; }
inline uint32_t SignOf(unsigned size) { return 1u << (size * 8 - 1); }
inline int32_t SignExtend(uint32_t v, unsigned size) {
  if (size == 1) return static_cast<int8_t>(v);
  if (size == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

inline uint32_t Load(const uint8_t* p, unsigned size) {
  uint32_t v = p[0];
  if (size >= 2) v |= static_cast<uint32_t>(p[1]) << 8;
  if (size == 4) v |= static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return v;
}
inline void Store(uint8_t* p, unsigned size, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  if (size >= 2) p[1] = static_cast<uint8_t>(v >> 8);
  if (size == 4) {
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
  }
}

using Insn = TransformCode::Insn;

// Decodes the instruction at offset off of a code block.
class Decoder {
 public:
  Decoder(const uint8_t* code, uint32_t size, uint32_t off) : m_code(code), m_size(size), m_start(off), m_pos(off) {}

  Fault Decode(Insn& in);

 private:
  bool Byte(uint8_t& b) {
    if (m_pos >= m_size || m_pos - m_start >= 15) return false;
    b = m_code[m_pos++];
    return true;
  }
  bool Imm(unsigned size, uint32_t& v) {
    uint8_t b[4] = {0, 0, 0, 0};
    for (unsigned i = 0; i < size; ++i)
      if (!Byte(b[i])) return false;
    v = Load(b, size);
    return true;
  }
  bool ImmS8(uint32_t& v) {
    uint8_t b;
    if (!Byte(b)) return false;
    v = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
    return true;
  }
  bool ModRM(Insn& in);

  const uint8_t* m_code;
  uint32_t m_size, m_start, m_pos;
};

bool Decoder::ModRM(Insn& in) {
  uint8_t b;
  if (!Byte(b)) return false;
  unsigned mod = b >> 6, rm = b & 7;
  in.reg = (b >> 3) & 7;
  if (mod == 3) {
    in.mem = 0;
    in.rm = static_cast<uint8_t>(rm);
    return true;
  }
  in.mem = 1;
  in.base = 8;
  in.index = 8;
  in.scale = 0;
  in.disp = 0;
  if (rm == 4) {
    uint8_t sib;
    if (!Byte(sib)) return false;
    unsigned idx = (sib >> 3) & 7, base = sib & 7;
    if (idx != 4) {
      in.index = static_cast<uint8_t>(idx);
      in.scale = sib >> 6;
    }
    if (base == 5 && mod == 0) {
      if (!Imm(4, in.disp)) return false;
    } else {
      in.base = static_cast<uint8_t>(base);
    }
  } else if (rm == 5 && mod == 0) {
    if (!Imm(4, in.disp)) return false;
  } else {
    in.base = static_cast<uint8_t>(rm);
  }
  if (mod == 1) return ImmS8(in.disp);
  if (mod == 2) return Imm(4, in.disp);
  return true;
}

// Returns kNone and fills in, kFetch when the instruction runs past the end of
// the block, kInstruction when it is unknown or outside the contract.
Fault Decoder::Decode(Insn& out) {
  Insn in;
  uint8_t op;
  unsigned os = 4;
  uint8_t rep = 0;
  bool rel = false;  // in.imm is a displacement relative to the next instruction
  for (;;) {
    if (!Byte(op)) return Fault::kFetch;
    if (op == 0x66) os = 2;
    else if (op == 0xF2 || op == 0xF3) rep = op;
    else break;
  }
#define NEED(x) \
  do {          \
    if (!(x)) return Fault::kFetch; \
  } while (0)
#define BAD() return Fault::kInstruction
  in.size = static_cast<uint8_t>(os);
  in.rep = rep;
  bool stringOp = false, repIgnored = false;

  if (op < 0x40 && (op & 7) < 6) {
    in.sub = op >> 3;
    unsigned form = op & 7;
    if (form == 0 || form == 2 || form == 4) in.size = 1;
    if (form < 2) {
      in.op = OP_ALU_EG;
      NEED(ModRM(in));
    } else if (form < 4) {
      in.op = OP_ALU_GE;
      NEED(ModRM(in));
    } else {
      in.op = OP_ALU_EI;
      in.rm = EAX;
      NEED(Imm(in.size, in.imm));
    }
  } else if (op >= 0x40 && op <= 0x4F) {
    in.op = op < 0x48 ? OP_INC : OP_DEC;
    in.rm = op & 7;
  } else if (op >= 0x50 && op <= 0x5F) {
    if (os != 4) BAD();
    in.op = op < 0x58 ? OP_PUSH_E : OP_POP_E;
    in.rm = op & 7;
  } else if (op >= 0x70 && op <= 0x7F) {
    in.op = OP_JCC;
    in.sub = op & 15;
    NEED(ImmS8(in.imm));
    rel = true;
  } else if (op >= 0x91 && op <= 0x97) {
    in.op = OP_XCHG;
    in.rm = op & 7;
    in.reg = EAX;
  } else if (op >= 0xB0 && op <= 0xBF) {
    in.op = OP_MOV_EI;
    if (op < 0xB8) in.size = 1;
    in.rm = op & 7;
    NEED(Imm(in.size, in.imm));
  } else if (op >= 0xE0 && op <= 0xE3) {
    in.op = OP_LOOP;
    in.sub = op - 0xE0;
    NEED(ImmS8(in.imm));
    rel = true;
  } else {
    switch (op) {
      case 0x68:
        if (os != 4) BAD();
        in.op = OP_PUSH_I;
        NEED(Imm(4, in.imm));
        break;
      case 0x6A:
        if (os != 4) BAD();
        in.op = OP_PUSH_I;
        NEED(ImmS8(in.imm));
        break;
      case 0x69:
      case 0x6B:
        in.op = OP_IMUL_GEI;
        NEED(ModRM(in));
        if (op == 0x69) NEED(Imm(os, in.imm));
        else NEED(ImmS8(in.imm));
        break;
      case 0x80:
      case 0x81:
      case 0x82:
      case 0x83:
        in.op = OP_ALU_EI;
        if (op != 0x81 && op != 0x83) in.size = 1;
        NEED(ModRM(in));
        in.sub = in.reg;
        if (op == 0x81) NEED(Imm(os, in.imm));
        else if (op == 0x83) NEED(ImmS8(in.imm));
        else NEED(Imm(1, in.imm));
        break;
      case 0x84: case 0x85: case 0x86: case 0x87:
      case 0x88: case 0x89: case 0x8A: case 0x8B: {
        static const uint8_t kOps[] = {OP_TEST_EG, OP_XCHG, OP_MOV_EG, OP_MOV_GE};
        in.op = kOps[(op - 0x84) >> 1];
        if (!(op & 1)) in.size = 1;
        NEED(ModRM(in));
        break;
      }
      case 0x8D:
        in.op = OP_LEA;
        NEED(ModRM(in));
        if (!in.mem) BAD();
        break;
      case 0x8F:
        if (os != 4) BAD();
        in.op = OP_POP_E;
        NEED(ModRM(in));
        if (in.reg != 0) BAD();
        break;
      case 0x90:
        in.op = OP_NOP;
        repIgnored = true;  // F3 90 is PAUSE
        break;
      case 0x98: in.op = OP_CWDE; break;
      case 0x99: in.op = OP_CDQ; break;
      case 0x9C:
      case 0x9D:
        if (os != 4) BAD();
        in.op = op == 0x9C ? OP_PUSHF : OP_POPF;
        break;
      case 0x9E: in.op = OP_SAHF; break;
      case 0x9F: in.op = OP_LAHF; break;
      case 0xA0: case 0xA1: case 0xA2: case 0xA3:
        in.op = op < 0xA2 ? OP_MOV_GE : OP_MOV_EG;
        if (!(op & 1)) in.size = 1;
        in.reg = EAX;
        in.mem = 1;
        in.base = 8;
        in.index = 8;
        NEED(Imm(4, in.disp));
        break;
      case 0xA4: case 0xA5: in.op = OP_MOVS; stringOp = true; break;
      case 0xA6: case 0xA7: in.op = OP_CMPS; stringOp = true; break;
      case 0xAA: case 0xAB: in.op = OP_STOS; stringOp = true; break;
      case 0xAC: case 0xAD: in.op = OP_LODS; stringOp = true; break;
      case 0xAE: case 0xAF: in.op = OP_SCAS; stringOp = true; break;
      case 0xA8:
      case 0xA9:
        in.op = OP_TEST_EI;
        if (op == 0xA8) in.size = 1;
        in.rm = EAX;
        NEED(Imm(in.size, in.imm));
        break;
      case 0xC0: case 0xC1: case 0xD0: case 0xD1: case 0xD2: case 0xD3:
        in.op = OP_SHIFT;
        if (!(op & 1)) in.size = 1;
        NEED(ModRM(in));
        in.sub = in.reg;
        if (op <= 0xC1) {
          in.count = 2;
          NEED(Imm(1, in.imm));
        } else {
          in.count = op >= 0xD2 ? 1 : 0;
        }
        break;
      case 0xC2:
      case 0xC3:
        in.op = OP_RET;
        if (op == 0xC2) NEED(Imm(2, in.imm));
        repIgnored = true;  // F3 C3 is a plain return
        break;
      case 0xC6:
      case 0xC7:
        in.op = OP_MOV_EI;
        if (op == 0xC6) in.size = 1;
        NEED(ModRM(in));
        if (in.reg != 0) BAD();
        NEED(Imm(in.size, in.imm));
        break;
      case 0xC9:
        if (os != 4) BAD();
        in.op = OP_LEAVE;
        break;
      case 0xD7: in.op = OP_XLAT; break;
      case 0xE8:
      case 0xE9:
        if (os != 4) BAD();
        in.op = op == 0xE8 ? OP_CALL : OP_JMP;
        NEED(Imm(4, in.imm));
        rel = true;
        break;
      case 0xEB:
        in.op = OP_JMP;
        NEED(ImmS8(in.imm));
        rel = true;
        break;
      case 0xF5: in.op = OP_CMC; break;
      case 0xF8: in.op = OP_CLC; break;
      case 0xF9: in.op = OP_STC; break;
      case 0xFC: in.op = OP_CLD; break;
      case 0xFD: in.op = OP_STD; break;
      case 0xF6:
      case 0xF7: {
        if (op == 0xF6) in.size = 1;
        NEED(ModRM(in));
        static const uint8_t kGroup3[] = {OP_TEST_EI, OP_TEST_EI, OP_NOT, OP_NEG,
                                          OP_MUL,     OP_IMUL1,   OP_DIV, OP_IDIV};
        in.op = kGroup3[in.reg];
        if (in.op == OP_TEST_EI) NEED(Imm(in.size, in.imm));
        break;
      }
      case 0xFE:
        in.size = 1;
        NEED(ModRM(in));
        if (in.reg > 1) BAD();
        in.op = in.reg == 0 ? OP_INC : OP_DEC;
        break;
      case 0xFF:
        NEED(ModRM(in));
        switch (in.reg) {
          case 0: in.op = OP_INC; break;
          case 1: in.op = OP_DEC; break;
          case 2: in.op = OP_CALL_E; break;
          case 4: in.op = OP_JMP_E; break;
          case 6: in.op = OP_PUSH_E; break;
          default: BAD();  // far call, far jump
        }
        if (in.reg >= 2 && os != 4) BAD();
        break;
      case 0x0F: {
        if (rep) BAD();  // F2/F3 0F forms are other instructions
        uint8_t op2;
        NEED(Byte(op2));
        if (op2 == 0x1F) {
          in.op = OP_NOP;  // multi-byte NOP; its operand is never accessed
          NEED(ModRM(in));
        } else if (op2 >= 0x40 && op2 <= 0x4F) {
          in.op = OP_CMOV;
          in.sub = op2 & 15;
          NEED(ModRM(in));
        } else if (op2 >= 0x80 && op2 <= 0x8F) {
          if (os != 4) BAD();
          in.op = OP_JCC;
          in.sub = op2 & 15;
          NEED(Imm(4, in.imm));
          rel = true;
        } else if (op2 >= 0x90 && op2 <= 0x9F) {
          in.op = OP_SETCC;
          in.sub = op2 & 15;
          in.size = 1;
          NEED(ModRM(in));
        } else if (op2 == 0xAF) {
          in.op = OP_IMUL_GE;
          NEED(ModRM(in));
        } else if (op2 == 0xB6 || op2 == 0xB7 || op2 == 0xBE || op2 == 0xBF) {
          in.op = op2 < 0xB8 ? OP_MOVZX : OP_MOVSX;
          in.sub = (op2 & 1) ? 2 : 1;
          NEED(ModRM(in));
        } else if (op2 >= 0xC8 && op2 <= 0xCF) {
          if (os != 4) BAD();
          in.op = OP_BSWAP;
          in.reg = op2 & 7;
        } else {
          BAD();
        }
        break;
      }
      default:
        // Segment overrides, address size, LOCK, INT, port I/O, HLT, far
        // transfers, segment registers and everything else not listed.
        BAD();
    }
  }
  if (stringOp && !(op & 1)) in.size = 1;
  if (rep && !stringOp && !repIgnored) BAD();
#undef NEED
#undef BAD
  in.len = static_cast<uint8_t>(m_pos - m_start);
  if (rel) in.imm = kCodeBase + m_pos + in.imm;
  out = in;
  return Fault::kNone;
}

}  // namespace

const char* FaultText(Fault fault) {
  switch (fault) {
    case Fault::kNone: return "no fault";
    case Fault::kInstruction: return "instruction outside the contract";
    case Fault::kFetch: return "execution left the code block";
    case Fault::kAccess: return "memory access outside the regions";
    case Fault::kDivide: return "division fault";
    case Fault::kBudget: return "instruction budget exhausted";
    case Fault::kTooLarge: return "buffer or block too large";
  }
  return "unknown fault";
}

TransformCode::TransformCode(const uint8_t* code, size_t size)
    : m_code(code, code + size), m_cache(std::min(size, kCacheSlots)) {}

RunResult TransformCode::Run(uint8_t* buffer, uint32_t count, uint32_t* state) const {
  return Run(buffer, count, state, BudgetFor(count));
}

// The processor state of one run.
class Machine {
 public:
  Machine(const TransformCode& code, uint8_t* buf, uint32_t count, uint32_t state, uint8_t* stack)
      : m_code(code.m_code.data()),
        m_codeSize(static_cast<uint32_t>(code.m_code.size())),
        m_cache(code.m_cache.data()),
        m_cacheSize(static_cast<uint32_t>(code.m_cache.size())),
        m_buf(buf),
        m_count(count),
        m_stack(stack) {
    Store(m_state, 4, state);
    uint32_t esp = kStackBase + kStackSize - 16;
    m_stackLow = kStackSize - 16;
    Store(stack + m_stackLow, 4, kReturnSentinel);
    Store(stack + m_stackLow + 4, 4, kBufBase);
    Store(stack + m_stackLow + 8, 4, count);
    Store(stack + m_stackLow + 12, 4, kStateBase);
    m_r[ESP] = esp;
    m_eip = kCodeBase;
  }

  RunResult Execute(uint64_t budget);
  uint32_t State() const { return Load(m_state, 4); }
  uint32_t StackLow() const { return m_stackLow; }

 private:
  // ---- memory ----
  uint8_t* MapWrite(uint32_t a, unsigned size) {
    uint32_t o = a - kBufBase;
    if (o < m_count && size <= m_count - o) return m_buf + o;
    o = a - kStackBase;
    if (o <= kStackSize - size) {
      if (o < m_stackLow) m_stackLow = o;
      return m_stack + o;
    }
    o = a - kStateBase;
    if (o <= 4 - size) return m_state + o;
    return nullptr;
  }
  const uint8_t* MapRead(uint32_t a, unsigned size) {
    uint32_t o = a - kBufBase;
    if (o < m_count && size <= m_count - o) return m_buf + o;
    o = a - kStackBase;
    if (o <= kStackSize - size) return m_stack + o;
    o = a - kStateBase;
    if (o <= 4 - size) return m_state + o;
    o = a - kCodeBase;
    if (o < m_codeSize && size <= m_codeSize - o) return m_code + o;
    return nullptr;
  }
  bool Read(uint32_t a, unsigned size, uint32_t& v) {
    const uint8_t* p = MapRead(a, size);
    if (!p) return false;
    v = Load(p, size);
    return true;
  }
  bool Write(uint32_t a, unsigned size, uint32_t v) {
    uint8_t* p = MapWrite(a, size);
    if (!p) return false;
    Store(p, size, v);
    return true;
  }
  bool Push(uint32_t v) {
    if (!Write(m_r[ESP] - 4, 4, v)) return false;
    m_r[ESP] -= 4;
    return true;
  }
  bool Pop(uint32_t& v) {
    if (!Read(m_r[ESP], 4, v)) return false;
    m_r[ESP] += 4;
    return true;
  }

  // ---- registers and operands ----
  uint32_t Reg(unsigned n, unsigned size) const {
    if (size == 4) return m_r[n];
    if (size == 2) return m_r[n] & 0xFFFF;
    return n < 4 ? m_r[n] & 0xFF : (m_r[n - 4] >> 8) & 0xFF;
  }
  void SetReg(unsigned n, unsigned size, uint32_t v) {
    if (size == 4) m_r[n] = v;
    else if (size == 2) m_r[n] = (m_r[n] & 0xFFFF0000u) | (v & 0xFFFF);
    else if (n < 4) m_r[n] = (m_r[n] & 0xFFFFFF00u) | (v & 0xFF);
    else m_r[n - 4] = (m_r[n - 4] & 0xFFFF00FFu) | (v & 0xFF) << 8;
  }
  uint32_t Address(const Insn& in) const { return in.disp + m_r[in.base] + (m_r[in.index] << in.scale); }
  bool GetE(const Insn& in, unsigned size, uint32_t& v) {
    if (!in.mem) {
      v = Reg(in.rm, size);
      return true;
    }
    return Read(Address(in), size, v);
  }
  bool SetE(const Insn& in, unsigned size, uint32_t v) {
    if (!in.mem) {
      SetReg(in.rm, size, v);
      return true;
    }
    return Write(Address(in), size, v);
  }

  // ---- flags ----
  void SetFlags(FlagOp op, uint32_t a, uint32_t b, uint32_t res, unsigned size) {
    uint32_t mask = MaskOf(size);
    m_fop = op;
    m_fa = a & mask;
    m_fb = b & mask;
    m_fres = res & mask;
    m_fsign = SignOf(size);
  }
  bool CF() const {
    switch (m_fop) {
      case F_ADD: return m_fres < m_fa;
      case F_ADC: return m_fcf ? m_fres <= m_fa : m_fres < m_fa;
      case F_SUB: return m_fa < m_fb;
      case F_SBB: return m_fcf ? m_fa <= m_fb : m_fa < m_fb;
      case F_LOGIC: return false;
      case F_INC: case F_DEC: case F_SAVED: return m_fcf;
      default: return m_eflags & kCF;
    }
  }
  bool OF() const {
    switch (m_fop) {
      case F_ADD: case F_ADC: case F_INC: return (m_fa ^ m_fres) & (m_fb ^ m_fres) & m_fsign;
      case F_SUB: case F_SBB: case F_DEC: return (m_fa ^ m_fb) & (m_fa ^ m_fres) & m_fsign;
      case F_LOGIC: return false;
      case F_SAVED: return m_fof;
      default: return m_eflags & kOF;
    }
  }
  bool AF() const {
    switch (m_fop) {
      case F_ADD: case F_ADC: case F_SUB: case F_SBB: case F_INC: case F_DEC:
        return (m_fa ^ m_fb ^ m_fres) & 0x10;
      case F_LOGIC: case F_SAVED: return false;
      default: return m_eflags & kAF;
    }
  }
  bool ZF() const { return m_fop == F_EAGER ? (m_eflags & kZF) != 0 : m_fres == 0; }
  bool SF() const { return m_fop == F_EAGER ? (m_eflags & kSF) != 0 : (m_fres & m_fsign) != 0; }
  bool PF() const {
    return m_fop == F_EAGER ? (m_eflags & kPF) != 0 : !__builtin_parity(m_fres & 0xFF);
  }
  uint32_t Flags() const {
    if (m_fop == F_EAGER) return m_eflags;
    return (m_eflags & ~kArith) | (CF() ? kCF : 0) | (PF() ? kPF : 0) | (AF() ? kAF : 0) |
           (ZF() ? kZF : 0) | (SF() ? kSF : 0) | (OF() ? kOF : 0);
  }
  void Materialize() {
    m_eflags = Flags();
    m_fop = F_EAGER;
  }
  bool Cond(unsigned cc) const {
    bool v;
    switch (cc >> 1) {
      case 0: v = OF(); break;
      case 1: v = CF(); break;
      case 2: v = ZF(); break;
      case 3: v = CF() || ZF(); break;
      case 4: v = SF(); break;
      case 5: v = PF(); break;
      case 6: v = SF() != OF(); break;
      default: v = ZF() || SF() != OF(); break;
    }
    return v != (cc & 1);
  }

  uint32_t AluOp(unsigned kind, uint32_t a, uint32_t b, unsigned size) {
    uint32_t res;
    switch (kind) {
      case ALU_ADD: res = a + b; SetFlags(F_ADD, a, b, res, size); break;
      case ALU_OR: res = a | b; SetFlags(F_LOGIC, a, b, res, size); break;
      case ALU_ADC: {
        bool c = CF();
        res = a + b + c;
        m_fcf = c;
        SetFlags(F_ADC, a, b, res, size);
        break;
      }
      case ALU_SBB: {
        bool c = CF();
        res = a - b - c;
        m_fcf = c;
        SetFlags(F_SBB, a, b, res, size);
        break;
      }
      case ALU_AND: res = a & b; SetFlags(F_LOGIC, a, b, res, size); break;
      case ALU_XOR: res = a ^ b; SetFlags(F_LOGIC, a, b, res, size); break;
      default: res = a - b; SetFlags(F_SUB, a, b, res, size); break;  // SUB, CMP
    }
    return res;
  }

  // Shift or rotate v by count (already masked to 5 bits, nonzero).
  uint32_t ShiftOp(unsigned kind, uint32_t v, unsigned cnt, unsigned size) {
    const unsigned bits = size * 8;
    const uint32_t mask = MaskOf(size), sign = SignOf(size);
    v &= mask;
    uint32_t res;
    bool cf, of;
    switch (kind) {
      case 0:    // ROL
      case 1: {  // ROR
        unsigned c = cnt % bits;
        if (kind == 0) {
          res = c ? ((v << c) | (v >> (bits - c))) & mask : v;
          cf = res & 1;
          of = ((res & sign) != 0) != cf;
        } else {
          res = c ? ((v >> c) | (v << (bits - c))) & mask : v;
          cf = (res & sign) != 0;
          of = ((res ^ (res << 1)) & sign) != 0;
        }
        Materialize();
        m_eflags = (m_eflags & ~(kCF | kOF)) | (cf ? kCF : 0) | (of ? kOF : 0);
        return res;
      }
      case 2:    // RCL
      case 3: {  // RCR
        unsigned width = bits + 1;
        unsigned c = cnt % width;
        uint64_t wmask = (uint64_t(1) << width) - 1;
        uint64_t w = (uint64_t(CF()) << bits) | v;
        if (c) {
          if (kind == 2) w = ((w << c) | (w >> (width - c))) & wmask;
          else w = ((w >> c) | (w << (width - c))) & wmask;
        }
        res = static_cast<uint32_t>(w) & mask;
        cf = (w >> bits) & 1;
        if (kind == 2) of = ((res & sign) != 0) != cf;
        else of = ((res ^ (res << 1)) & sign) != 0;
        Materialize();
        m_eflags = (m_eflags & ~(kCF | kOF)) | (cf ? kCF : 0) | (of ? kOF : 0);
        return res;
      }
      case 4:
      case 6: {  // SHL, SAL
        uint64_t w = uint64_t(v) << cnt;
        res = static_cast<uint32_t>(w) & mask;
        cf = (w >> bits) & 1;
        of = ((res & sign) != 0) != cf;
        break;
      }
      case 5:  // SHR
        res = v >> cnt;
        cf = (v >> (cnt - 1)) & 1;
        of = (v & sign) != 0;
        break;
      default: {  // SAR
        int32_t s = SignExtend(v, size);
        res = static_cast<uint32_t>(s >> cnt) & mask;
        cf = (s >> (cnt - 1)) & 1;
        of = false;
        break;
      }
    }
    m_fcf = cf;
    m_fof = of;
    SetFlags(F_SAVED, 0, 0, res, size);
    return res;
  }

  const uint8_t* m_code;
  uint32_t m_codeSize;
  Insn* m_cache;
  uint32_t m_cacheSize;
  uint8_t* m_buf;
  uint32_t m_count;
  uint8_t* m_stack;
  uint32_t m_stackLow;
  uint8_t m_state[4];

  uint32_t m_r[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // m_r[8] stays 0: "no register" in addresses
  uint32_t m_eip;
  uint32_t m_eflags = 0x2;
  FlagOp m_fop = F_EAGER;
  uint32_t m_fa = 0, m_fb = 0, m_fres = 0, m_fsign = 0x80000000u;
  bool m_fcf = false, m_fof = false;
};

RunResult Machine::Execute(uint64_t budget) {
  RunResult result;
  uint64_t steps = 0;
  uint32_t start = m_eip;
  Insn scratch;
  Fault fault = Fault::kNone;
#define FAIL(f)   \
  do {            \
    fault = (f);  \
    goto stop;    \
  } while (0)
#define CHECK(x) \
  do {           \
    if (!(x)) FAIL(Fault::kAccess); \
  } while (0)

  for (;;) {
    start = m_eip;
    uint32_t off = m_eip - kCodeBase;
    if (off >= m_codeSize) {
      if (m_eip == kReturnSentinel) break;
      FAIL(Fault::kFetch);
    }
    if (steps >= budget) FAIL(Fault::kBudget);
    ++steps;
    const Insn* ip;
    if (off < m_cacheSize && m_cache[off].op != OP_NONE) {
      ip = &m_cache[off];
    } else {
      Fault f = Decoder(m_code, m_codeSize, off).Decode(scratch);
      if (f != Fault::kNone) FAIL(f);
      if (off < m_cacheSize) m_cache[off] = scratch;
      ip = &scratch;
    }
    const Insn& in = *ip;
    const unsigned sz = in.size;
    m_eip += in.len;

    switch (in.op) {
      case OP_ALU_EG:
      case OP_ALU_EI: {
        uint32_t b = in.op == OP_ALU_EG ? Reg(in.reg, sz) : in.imm;
        if (in.mem) {
          uint32_t a = Address(in);
          if (in.sub == ALU_CMP) {
            uint32_t v;
            CHECK(Read(a, sz, v));
            AluOp(in.sub, v, b, sz);
          } else {
            uint8_t* p = MapWrite(a, sz);
            CHECK(p);
            Store(p, sz, AluOp(in.sub, Load(p, sz), b, sz));
          }
        } else {
          uint32_t res = AluOp(in.sub, Reg(in.rm, sz), b, sz);
          if (in.sub != ALU_CMP) SetReg(in.rm, sz, res);
        }
        break;
      }
      case OP_ALU_GE: {
        uint32_t b;
        CHECK(GetE(in, sz, b));
        uint32_t res = AluOp(in.sub, Reg(in.reg, sz), b, sz);
        if (in.sub != ALU_CMP) SetReg(in.reg, sz, res);
        break;
      }
      case OP_TEST_EG:
      case OP_TEST_EI: {
        uint32_t a;
        CHECK(GetE(in, sz, a));
        AluOp(ALU_AND, a, in.op == OP_TEST_EG ? Reg(in.reg, sz) : in.imm, sz);
        break;
      }
      case OP_INC:
      case OP_DEC:
      case OP_NOT:
      case OP_NEG: {
        uint8_t* p = nullptr;
        uint32_t a;
        if (in.mem) {
          p = MapWrite(Address(in), sz);
          CHECK(p);
          a = Load(p, sz);
        } else {
          a = Reg(in.rm, sz);
        }
        uint32_t res;
        if (in.op == OP_INC || in.op == OP_DEC) {
          m_fcf = CF();
          res = in.op == OP_INC ? a + 1 : a - 1;
          SetFlags(in.op == OP_INC ? F_INC : F_DEC, a, 1, res, sz);
        } else if (in.op == OP_NOT) {
          res = ~a;
        } else {
          res = 0 - a;
          SetFlags(F_SUB, 0, a, res, sz);
        }
        if (p) Store(p, sz, res);
        else SetReg(in.rm, sz, res);
        break;
      }
      case OP_MUL:
      case OP_IMUL1: {
        uint32_t b;
        CHECK(GetE(in, sz, b));
        uint32_t a = Reg(EAX, sz);
        uint32_t lo, hi;
        bool over;
        if (in.op == OP_MUL) {
          uint64_t p = uint64_t(a) * b;
          lo = static_cast<uint32_t>(p) & MaskOf(sz);
          hi = static_cast<uint32_t>(p >> (sz * 8)) & MaskOf(sz);
          over = hi != 0;
        } else {
          int64_t p = int64_t(SignExtend(a, sz)) * SignExtend(b, sz);
          lo = static_cast<uint32_t>(p) & MaskOf(sz);
          hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> (sz * 8)) & MaskOf(sz);
          over = p != SignExtend(lo, sz);
        }
        if (sz == 1) {
          SetReg(EAX, 2, lo | hi << 8);
        } else {
          SetReg(EAX, sz, lo);
          SetReg(EDX, sz, hi);
        }
        m_fcf = m_fof = over;
        SetFlags(F_SAVED, 0, 0, lo, sz);
        break;
      }
      case OP_DIV:
      case OP_IDIV: {
        uint32_t d;
        CHECK(GetE(in, sz, d));
        const unsigned bits = sz * 8;
        uint64_t dividend = sz == 1 ? Reg(EAX, 2) : (uint64_t(Reg(EDX, sz)) << bits) | Reg(EAX, sz);
        uint32_t q, r;
        if (d == 0) FAIL(Fault::kDivide);
        if (in.op == OP_DIV) {
          uint64_t qq = dividend / d;
          if (qq > MaskOf(sz)) FAIL(Fault::kDivide);
          q = static_cast<uint32_t>(qq);
          r = static_cast<uint32_t>(dividend % d);
        } else {
          // Sign-extend the double-width dividend.
          int64_t n = static_cast<int64_t>(dividend << (64 - 2 * bits)) >> (64 - 2 * bits);
          int64_t dv = SignExtend(d, sz);
          int64_t qq, rr;
          if (dv == -1) {
            if (n == INT64_MIN) FAIL(Fault::kDivide);
            qq = -n;
            rr = 0;
          } else {
            qq = n / dv;
            rr = n % dv;
          }
          int64_t lim = int64_t(1) << (bits - 1);
          if (qq < -lim || qq >= lim) FAIL(Fault::kDivide);
          q = static_cast<uint32_t>(qq) & MaskOf(sz);
          r = static_cast<uint32_t>(rr) & MaskOf(sz);
        }
        if (sz == 1) {
          SetReg(EAX, 2, q | r << 8);
        } else {
          SetReg(EAX, sz, q);
          SetReg(EDX, sz, r);
        }
        break;
      }
      case OP_IMUL_GE:
      case OP_IMUL_GEI: {
        uint32_t b;
        CHECK(GetE(in, sz, b));
        uint32_t a = in.op == OP_IMUL_GE ? Reg(in.reg, sz) : in.imm;
        int64_t p = int64_t(SignExtend(a, sz)) * SignExtend(b, sz);
        uint32_t lo = static_cast<uint32_t>(p) & MaskOf(sz);
        SetReg(in.reg, sz, lo);
        m_fcf = m_fof = p != SignExtend(lo, sz);
        SetFlags(F_SAVED, 0, 0, lo, sz);
        break;
      }
      case OP_MOV_EG: CHECK(SetE(in, sz, Reg(in.reg, sz))); break;
      case OP_MOV_GE: {
        uint32_t v;
        CHECK(GetE(in, sz, v));
        SetReg(in.reg, sz, v);
        break;
      }
      case OP_MOV_EI: CHECK(SetE(in, sz, in.imm)); break;
      case OP_MOVZX:
      case OP_MOVSX: {
        uint32_t v;
        CHECK(GetE(in, in.sub, v));
        if (in.op == OP_MOVSX) v = static_cast<uint32_t>(SignExtend(v, in.sub));
        SetReg(in.reg, sz, v);
        break;
      }
      case OP_LEA: SetReg(in.reg, sz, Address(in)); break;
      case OP_XCHG: {
        uint32_t v;
        CHECK(GetE(in, sz, v));
        uint32_t g = Reg(in.reg, sz);
        CHECK(SetE(in, sz, g));
        SetReg(in.reg, sz, v);
        break;
      }
      case OP_CWDE:
        if (sz == 4) m_r[EAX] = static_cast<uint32_t>(SignExtend(m_r[EAX], 2));
        else SetReg(EAX, 2, static_cast<uint32_t>(SignExtend(m_r[EAX], 1)));
        break;
      case OP_CDQ:
        SetReg(EDX, sz, (Reg(EAX, sz) & SignOf(sz)) ? 0xFFFFFFFFu : 0);
        break;
      case OP_PUSH_E: {
        uint32_t v;
        CHECK(GetE(in, 4, v));
        CHECK(Push(v));
        break;
      }
      case OP_PUSH_I: CHECK(Push(in.imm)); break;
      case OP_POP_E: {
        uint32_t v;
        CHECK(Pop(v));
        if (!SetE(in, 4, v)) {
          m_r[ESP] -= 4;
          FAIL(Fault::kAccess);
        }
        break;
      }
      case OP_SHIFT: {
        unsigned cnt = (in.count == 0 ? 1 : in.count == 1 ? m_r[ECX] : in.imm) & 31;
        if (cnt == 0) {
          // No flag changes, but a memory operand must still be addressable.
          uint32_t v;
          CHECK(GetE(in, sz, v));
          break;
        }
        if (in.mem) {
          uint8_t* p = MapWrite(Address(in), sz);
          CHECK(p);
          Store(p, sz, ShiftOp(in.sub, Load(p, sz), cnt, sz));
        } else {
          SetReg(in.rm, sz, ShiftOp(in.sub, Reg(in.rm, sz), cnt, sz));
        }
        break;
      }
      case OP_JCC:
        if (Cond(in.sub)) m_eip = in.imm;
        break;
      case OP_JMP: m_eip = in.imm; break;
      case OP_JMP_E: {
        uint32_t t;
        CHECK(GetE(in, 4, t));
        m_eip = t;
        break;
      }
      case OP_CALL:
        CHECK(Push(m_eip));
        m_eip = in.imm;
        break;
      case OP_CALL_E: {
        uint32_t t;
        CHECK(GetE(in, 4, t));
        CHECK(Push(m_eip));
        m_eip = t;
        break;
      }
      case OP_RET: {
        uint32_t t;
        CHECK(Pop(t));
        m_r[ESP] += in.imm;
        m_eip = t;
        break;
      }
      case OP_LOOP: {
        bool jump;
        if (in.sub == 3) {
          jump = m_r[ECX] == 0;
        } else {
          --m_r[ECX];
          jump = m_r[ECX] != 0 && (in.sub == 2 || ZF() == (in.sub == 1));
        }
        if (jump) m_eip = in.imm;
        break;
      }
      case OP_LEAVE: {
        uint32_t saved = m_r[ESP];
        m_r[ESP] = m_r[EBP];
        uint32_t v;
        if (!Pop(v)) {
          m_r[ESP] = saved;
          FAIL(Fault::kAccess);
        }
        m_r[EBP] = v;
        break;
      }
      case OP_SETCC: CHECK(SetE(in, 1, Cond(in.sub) ? 1 : 0)); break;
      case OP_CMOV: {
        uint32_t v;
        CHECK(GetE(in, sz, v));
        if (Cond(in.sub)) SetReg(in.reg, sz, v);
        break;
      }
      case OP_BSWAP: {
        uint32_t v = m_r[in.reg];
        m_r[in.reg] = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
        break;
      }
      case OP_MOVS:
      case OP_STOS:
      case OP_LODS:
      case OP_CMPS:
      case OP_SCAS: {
        const uint32_t delta = (m_eflags & kDF) ? 0u - sz : sz;
        for (bool first = true;; first = false) {
          if (in.rep) {
            if (m_r[ECX] == 0) break;
            if (!first) {
              if (steps >= budget) FAIL(Fault::kBudget);
              ++steps;
            }
          }
          uint32_t v, w;
          switch (in.op) {
            case OP_MOVS:
              CHECK(Read(m_r[ESI], sz, v));
              CHECK(Write(m_r[EDI], sz, v));
              m_r[ESI] += delta;
              m_r[EDI] += delta;
              break;
            case OP_STOS:
              CHECK(Write(m_r[EDI], sz, Reg(EAX, sz)));
              m_r[EDI] += delta;
              break;
            case OP_LODS:
              CHECK(Read(m_r[ESI], sz, v));
              SetReg(EAX, sz, v);
              m_r[ESI] += delta;
              break;
            case OP_CMPS:
              CHECK(Read(m_r[ESI], sz, v));
              CHECK(Read(m_r[EDI], sz, w));
              AluOp(ALU_CMP, v, w, sz);
              m_r[ESI] += delta;
              m_r[EDI] += delta;
              break;
            default:
              CHECK(Read(m_r[EDI], sz, w));
              AluOp(ALU_CMP, Reg(EAX, sz), w, sz);
              m_r[EDI] += delta;
              break;
          }
          if (!in.rep) break;
          --m_r[ECX];
          if (in.op == OP_CMPS || in.op == OP_SCAS) {
            if (ZF() != (in.rep == 0xF3)) break;  // REPE stops on a difference, REPNE on a match
          }
        }
        break;
      }
      case OP_CLC:
      case OP_STC:
      case OP_CMC:
        Materialize();
        if (in.op == OP_CLC) m_eflags &= ~kCF;
        else if (in.op == OP_STC) m_eflags |= kCF;
        else m_eflags ^= kCF;
        break;
      case OP_CLD: m_eflags &= ~kDF; break;
      case OP_STD: m_eflags |= kDF; break;
      case OP_PUSHF: CHECK(Push(Flags() | 0x2)); break;
      case OP_POPF: {
        uint32_t v;
        CHECK(Pop(v));
        m_eflags = (v & (kArith | kDF)) | 0x2;
        m_fop = F_EAGER;
        break;
      }
      case OP_SAHF:
        Materialize();
        m_eflags = (m_eflags & ~(kCF | kPF | kAF | kZF | kSF)) | (Reg(4, 1) & (kCF | kPF | kAF | kZF | kSF));
        break;
      case OP_LAHF: SetReg(4, 1, (Flags() & (kCF | kPF | kAF | kZF | kSF)) | 0x2); break;
      case OP_XLAT: {
        uint32_t v;
        CHECK(Read(m_r[EBX] + (m_r[EAX] & 0xFF), 1, v));
        SetReg(EAX, 1, v);
        break;
      }
      case OP_NOP: break;
      default: FAIL(Fault::kInstruction);
    }
  }
  result.steps = steps;
  return result;

stop:
#undef FAIL
#undef CHECK
  result.fault = fault;
  result.steps = steps;
  result.offset = start - kCodeBase;
  result.opcode = result.offset < m_codeSize ? m_code[result.offset] : 0;
  return result;
}

RunResult TransformCode::Run(uint8_t* buffer, uint32_t count, uint32_t* state, uint64_t budget) const {
  RunResult result;
  if (m_code.empty()) return result;
  if (count > kMaxRegion || m_code.size() > kMaxRegion) {
    result.fault = Fault::kTooLarge;
    return result;
  }
  if (m_stack.empty()) m_stack.assign(kStackSize, 0);
  Machine m(*this, buffer, count, *state, m_stack.data());
  result = m.Execute(budget);
  if (result.ok()) *state = m.State();
  // Leave the stack zeroed so that no run sees what an earlier one left there.
  std::memset(m_stack.data() + m.StackLow(), 0, kStackSize - m.StackLow());
  return result;
}

}  // namespace transform
