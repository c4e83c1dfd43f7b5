#include "platform/net/transform/TransformVM.h"

#include <algorithm>
#include <cstring>

namespace transform {

namespace {

// Internal operations of decoded instructions.
#define VM_OPS(X) X(OP_NONE) X(OP_ALU_EG) \
  X(OP_ALU_GE) X(OP_ALU_EI) X(OP_TEST_EG) X(OP_TEST_EI) X(OP_INC) X(OP_DEC) X(OP_NOT) X(OP_NEG) \
  X(OP_MUL) X(OP_IMUL1) X(OP_DIV) X(OP_IDIV) X(OP_IMUL_GE) X(OP_IMUL_GEI) X(OP_MOV_EG) X(OP_MOV_GE) \
  X(OP_MOV_EI) X(OP_MOVZX) X(OP_MOVSX) X(OP_LEA) X(OP_XCHG) X(OP_CWDE) X(OP_CDQ) X(OP_PUSH_E) \
  X(OP_PUSH_I) X(OP_POP_E) X(OP_SHIFT) X(OP_JCC) X(OP_JMP) X(OP_JMP_E) X(OP_CALL) X(OP_CALL_E) \
  X(OP_RET) X(OP_LOOP) X(OP_LEAVE) X(OP_SETCC) X(OP_CMOV) X(OP_BSWAP) X(OP_MOVS) X(OP_STOS) \
  X(OP_LODS) X(OP_CMPS) X(OP_SCAS) X(OP_CLC) X(OP_STC) X(OP_CMC) X(OP_CLD) X(OP_STD) X(OP_PUSHF) \
  X(OP_POPF) X(OP_SAHF) X(OP_LAHF) X(OP_XLAT) X(OP_NOP) \
  X(OP_SHLD) X(OP_BT) X(OP_BSF) X(OP_ENTER) X(OP_MOV32_RR) X(OP_MOV32_LOAD) X(OP_MOV32_STORE) \
  X(OP_ALU32_RR) X(OP_ALU32_RI) X(OP_MOV32_LOAD_B) X(OP_MOV32_STORE_B) \
  X(OP_ADD32_RR) X(OP_SUB32_RR) X(OP_AND32_RR) X(OP_OR32_RR) X(OP_XOR32_RR) X(OP_CMP32_RR) \
  X(OP_ADD32_RI) X(OP_SUB32_RI) X(OP_AND32_RI) X(OP_OR32_RI) X(OP_XOR32_RI) X(OP_CMP32_RI) \
  X(OP_TEST32_RR) X(OP_CMP32_GE_M) X(OP_CMP32_EI_M) X(OP_SHL32_RI) X(OP_SHR32_RI) X(OP_SAR32_RI) \
  X(OP_INC32_R) X(OP_DEC32_R) X(OP_IMUL32_GEI_R) X(OP_MOVZX8) X(OP_MOV8_RR) X(OP_MOV8_STORE) X(OP_ALU8_RR) \
  X(OP_ADD8_M) X(OP_SUB8_M) X(OP_XOR8_M) X(OP_INC32_M) X(OP_DEC32_M)

#define VM_ENUM(op) op,
enum Op : uint8_t { VM_OPS(VM_ENUM) };
#undef VM_ENUM

// ALU kinds in opcode order.
enum Alu : uint8_t { ALU_ADD, ALU_OR, ALU_ADC, ALU_SBB, ALU_AND, ALU_SUB, ALU_XOR, ALU_CMP };

// How the arithmetic flags of the last flag-setting instruction are found.
enum FlagOp : uint8_t {
  F_EAGER,  // all in m_eflags
  F_ADD, F_ADC, F_SUB, F_SBB, F_INC, F_DEC,
  F_LOGIC,  // CF = OF = AF = 0
  F_SAVED,  // CF and OF saved, AF = 0 (shifts, multiplications)
};

constexpr uint32_t kCF = 0x001, kPF = 0x004, kAF = 0x010, kZF = 0x040, kSF = 0x080, kTF = 0x100, kIF = 0x200,
                   kDF = 0x400, kOF = 0x800;
constexpr uint32_t kArith = kCF | kPF | kAF | kZF | kSF | kOF;

constexpr int EAX = 0, ECX = 1, EDX = 2, EBX = 3, ESP = 4, EBP = 5, ESI = 6, EDI = 7;
constexpr int AH = 4;  // as an 8-bit register number

// Operand masks and sign bits by operand size 1, 2 or 4.
constexpr uint32_t kMaskOf[5] = {0, 0xFFu, 0xFFFFu, 0, 0xFFFFFFFFu};
constexpr uint32_t kSignOf[5] = {0, 0x80u, 0x8000u, 0, 0x80000000u};
inline uint32_t MaskOf(unsigned size) { return kMaskOf[size]; }
inline uint32_t SignOf(unsigned size) { return kSignOf[size]; }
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

void Specialise(Insn& in);
uint8_t CostOf(const Insn& in);

// Decodes the instruction at offset off of a code block.
class Decoder {
 public:
  Decoder(const uint8_t* code, uint32_t size, uint32_t off) : m_code(code), m_size(size), m_start(off), m_pos(off) {}

  Fault Decode(Insn& in);

 private:
  static constexpr uint32_t kMaxLength = 15;  // longest instruction the processor accepts
  // Why a byte could not be had: the block ended, or the instruction grew too long.
  Fault Short() const { return m_pos >= m_size ? Fault::kFetch : Fault::kInstruction; }
  bool Byte(uint8_t& b) {
    if (m_pos >= m_size || m_pos - m_start >= kMaxLength) return false;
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
// the block, kInstruction when it is unknown, longer than the processor allows
// or outside the contract.
Fault Decoder::Decode(Insn& out) {
  Insn in;
  uint8_t op;
  unsigned os = 4;
  uint8_t rep = 0;
  bool rel = false;  // in.imm is a displacement relative to the next instruction
  for (;;) {
    if (!Byte(op)) return Short();
    if (op == 0x66) os = 2;
    else if (op == 0xF2 || op == 0xF3) rep = op;
    else break;
  }
#define NEED(x) \
  do {          \
    if (!(x)) return Short(); \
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
      case 0xC8:
        if (os != 4) BAD();
        in.op = OP_ENTER;
        NEED(Imm(2, in.imm));
        NEED(Imm(1, in.disp));
        in.sub = static_cast<uint8_t>(in.disp & 31);  // the nesting level is taken modulo 32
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
        // /1 is an undocumented alias of TEST that not every processor accepts.
        static const uint8_t kGroup3[] = {OP_TEST_EI, OP_NONE, OP_NOT, OP_NEG, OP_MUL, OP_IMUL1, OP_DIV, OP_IDIV};
        in.op = kGroup3[in.reg];
        if (in.op == OP_NONE) BAD();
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
        uint8_t op2;
        NEED(Byte(op2));
        if (rep == 0xF3 && op2 == 0xBC) {
          // TZCNT. Compilers emit it for a count of trailing zeros, since
          // processors without it run it as BSF, the same for nonzero values.
          in.op = OP_BSF;
          in.sub = 2;
          NEED(ModRM(in));
          repIgnored = true;
        } else if (rep) {
          // F3 0F 1E FB marks a branch target (compilers put it at function
          // entry) and does nothing; other F2/F3 0F forms are other instructions.
          uint8_t b;
          if (rep != 0xF3 || op2 != 0x1E) BAD();
          NEED(Byte(b));
          if (b != 0xFB) BAD();
          in.op = OP_NOP;
          repIgnored = true;
        } else if (op2 == 0x1F) {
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
        } else if (op2 == 0xA4 || op2 == 0xA5 || op2 == 0xAC || op2 == 0xAD) {
          in.op = OP_SHLD;  // SHLD, SHRD
          in.sub = op2 >= 0xAC ? 1 : 0;
          NEED(ModRM(in));
          if (op2 & 1) {
            in.count = 1;
          } else {
            in.count = 2;
            NEED(Imm(1, in.imm));
          }
        } else if (op2 == 0xA3 || op2 == 0xAB || op2 == 0xB3 || op2 == 0xBB) {
          in.op = OP_BT;  // BT, BTS, BTR, BTC with the bit offset in a register
          in.sub = static_cast<uint8_t>((op2 >> 3) & 3);
          in.count = 1;
          NEED(ModRM(in));
        } else if (op2 == 0xBA) {
          in.op = OP_BT;  // the same with an immediate bit offset
          NEED(ModRM(in));
          if (in.reg < 4) BAD();
          in.sub = static_cast<uint8_t>(in.reg - 4);
          in.count = 2;
          NEED(Imm(1, in.imm));
        } else if (op2 == 0xBC || op2 == 0xBD) {
          in.op = OP_BSF;  // BSF, BSR
          in.sub = op2 & 1;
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
  // An operand-size prefix on a transfer of control would cut EIP to 16 bits.
  if (os != 4 && (rel || in.op == OP_RET)) BAD();
  if (stringOp && !(op & 1)) in.size = 1;
  if (rep && !stringOp && !repIgnored) BAD();
#undef NEED
#undef BAD
  in.len = static_cast<uint8_t>(m_pos - m_start);
  if (rel) in.imm = kCodeBase + m_pos + in.imm;
  in.cost = CostOf(in);
  Specialise(in);
  out = in;
  return Fault::kNone;
}

// Budget steps of an instruction, by how long its kind takes here, so that
// no kind takes much longer per step than an endless jump (bench/transform
// WorstCase) and the budget bounds the time a block can take: five for a
// rotate through carry; four for BTS/BTR/BTC on memory; three for an add or
// subtract with carry into memory, an exchange with memory, BT, BSF/BSR,
// SHLD/SHRD on memory and a shift of memory by CL; two for a division, for
// another read-modify-write of memory, and for a compare, multiply, CMOV,
// SETcc, PUSH or POP with a memory operand; one for the rest. Optimised
// transforms seldom use the dearer forms: what they take a byte is the same
// as with the old prices.
uint8_t CostOf(const Insn& in) {
  if (in.op == OP_SHIFT && (in.sub == 2 || in.sub == 3)) return 5;
  if (in.op == OP_DIV || in.op == OP_IDIV) return 2;
  if (!in.mem) return 1;
  switch (in.op) {
    case OP_ALU_EG: case OP_ALU_EI:
      if (in.sub == ALU_CMP) return 2;
      return in.sub == ALU_ADC || in.sub == ALU_SBB ? 3 : 2;
    case OP_XCHG: return 3;
    case OP_SHIFT: return in.count == 1 ? 3 : 2;
    case OP_SHLD: return 3;
    case OP_INC: case OP_DEC: case OP_NOT: case OP_NEG:
      return 2;
    case OP_BT: return in.sub == 0 ? 3 : 4;
    case OP_BSF: return 3;
    case OP_PUSH_E: case OP_POP_E: case OP_CMOV: case OP_SETCC:
    case OP_MUL: case OP_IMUL1: case OP_IMUL_GE: case OP_IMUL_GEI:
      return 2;
    default: return 1;
  }
}

// The handler of a 32-bit ALU kind: one of its own (from first, in the order
// ADD, SUB, AND, OR, XOR, CMP) or the generic one for ADC and SBB.
uint8_t SpecialAlu(unsigned kind, uint8_t generic, uint8_t first) {
  switch (kind) {
    case ALU_ADD: return first;
    case ALU_SUB: return static_cast<uint8_t>(first + 1);
    case ALU_AND: return static_cast<uint8_t>(first + 2);
    case ALU_OR: return static_cast<uint8_t>(first + 3);
    case ALU_XOR: return static_cast<uint8_t>(first + 4);
    case ALU_CMP: return static_cast<uint8_t>(first + 5);
    default: return generic;
  }
}

// The commonest 32-bit forms get handlers of their own, without the operand
// size and form tests: register moves, loads and stores, and ALU operations
// on registers and immediates. A register-to-register form keeps its
// destination in reg and its source in rm.
void Specialise(Insn& in) {
  if (in.size == 1) {
    if (in.op == OP_MOV_EG) in.op = in.mem ? OP_MOV8_STORE : OP_MOV8_RR;
    else if (in.op == OP_ALU_EG && !in.mem) in.op = OP_ALU8_RR;
    // The byte operations a transform applies to its buffer.
    else if (in.op == OP_ALU_EG && in.sub == ALU_XOR) in.op = OP_XOR8_M;
    else if (in.op == OP_ALU_EG && in.sub == ALU_ADD) in.op = OP_ADD8_M;
    else if (in.op == OP_ALU_EG && in.sub == ALU_SUB) in.op = OP_SUB8_M;
    return;
  }
  if (in.op == OP_MOVZX && in.sub == 1 && in.size == 4) {
    in.op = OP_MOVZX8;
    return;
  }
  if (in.size != 4) return;
  if (in.op == OP_SHIFT && !in.mem && in.sub >= 4 && in.count != 1) {
    // SHL, SHR, SAR of a register by a count fixed at decoding (not 0).
    const uint32_t cnt = (in.count == 0 ? 1 : in.imm) & 31;
    if (cnt == 0) return;
    in.imm = cnt;
    in.op = in.sub == 5 ? OP_SHR32_RI : in.sub == 7 ? OP_SAR32_RI : OP_SHL32_RI;
    return;
  }
  if (in.op == OP_INC || in.op == OP_DEC) {
    in.op = in.op == OP_INC ? (in.mem ? OP_INC32_M : OP_INC32_R) : (in.mem ? OP_DEC32_M : OP_DEC32_R);
    return;
  }
  if (in.op == OP_IMUL_GEI && !in.mem) {
    in.op = OP_IMUL32_GEI_R;
    return;
  }
  if (in.op == OP_TEST_EG && !in.mem) {
    in.op = OP_TEST32_RR;
    return;
  }
  if (in.mem && in.sub == ALU_CMP && (in.op == OP_ALU_GE || in.op == OP_ALU_EI)) {
    in.op = in.op == OP_ALU_GE ? OP_CMP32_GE_M : OP_CMP32_EI_M;
    return;
  }
  const bool toRm = in.op == OP_MOV_EG || in.op == OP_ALU_EG;
  if (in.op == OP_MOV_EG || in.op == OP_MOV_GE) {
    if (in.mem) {
      // Without an index register the address is the base plus the displacement.
      const bool b = in.index == 8;
      in.op = in.op == OP_MOV_GE ? (b ? OP_MOV32_LOAD_B : OP_MOV32_LOAD) : (b ? OP_MOV32_STORE_B : OP_MOV32_STORE);
      return;
    }
    in.op = OP_MOV32_RR;
  } else if ((in.op == OP_ALU_EG || in.op == OP_ALU_GE) && !in.mem) {
    in.op = SpecialAlu(in.sub, OP_ALU32_RR, OP_ADD32_RR);
  } else if (in.op == OP_ALU_EI && !in.mem) {
    in.op = SpecialAlu(in.sub, OP_ALU32_RI, OP_ADD32_RI);
    return;
  } else {
    return;
  }
  if (toRm) std::swap(in.reg, in.rm);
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
    : m_code(code, code + size), m_cache(size <= kMaxCode ? size : 0) {
  // Room for the translated runs: a few times the block's instructions
  // covers every run of ordinary code; a block that jumps into the middle
  // of its runs everywhere goes on one step at a time once it is used up.
  if (!m_cache.empty()) m_blocks.reserve(4 * size + 256);
}

RunResult TransformCode::Run(uint8_t* buffer, uint32_t count, uint32_t* state) const {
  return Run(buffer, count, state, BudgetFor(count));
}

#if defined(__GNUC__)
#define VM_INLINE inline __attribute__((always_inline))
#else
#define VM_INLINE inline
#endif

// Conditions from the flags of a compare or test, as the bits CF, ZF, SF
// and OF (0 to 3): for each condition pair (cc >> 1, parity left out) the
// set of the 16 bit patterns for which it holds.
constexpr uint16_t CondMask(unsigned pair) {
  uint16_t m = 0;
  for (unsigned v = 0; v < 16; ++v) {
    const bool cf = v & 1, zf = v & 2, sf = v & 4, of = v & 8;
    bool t = false;
    switch (pair) {
      case 0: t = of; break;
      case 1: t = cf; break;
      case 2: t = zf; break;
      case 3: t = cf || zf; break;
      case 4: t = sf; break;
      case 6: t = sf != of; break;
      case 7: t = zf || sf != of; break;
      default: break;
    }
    if (t) m = static_cast<uint16_t>(m | 1u << v);
  }
  return m;
}
constexpr uint16_t kCondMask[8] = {CondMask(0), CondMask(1), CondMask(2), CondMask(3),
                                   CondMask(4), 0,           CondMask(6), CondMask(7)};
// Whether condition cc holds after a - b (res) or after a test (res, sub false).
VM_INLINE bool SubCond(unsigned cc, uint32_t a, uint32_t b, uint32_t res) {
  const unsigned bits = (a < b ? 1u : 0u) | (res == 0 ? 2u : 0u) | (res >> 31) << 2 | (((a ^ b) & (a ^ res)) >> 31) << 3;
  return ((kCondMask[cc >> 1] >> bits) & 1u) != (cc & 1u);
}
VM_INLINE bool TestCond(unsigned cc, uint32_t res) {
  const unsigned bits = (res == 0 ? 2u : 0u) | (res >> 31) << 2;
  return ((kCondMask[cc >> 1] >> bits) & 1u) != (cc & 1u);
}

// The processor state of one run.
class Machine {
 public:
  Machine(const TransformCode& code, uint8_t* buf, uint32_t count, uint32_t state, uint8_t* stack)
      : Machine(code, buf, count, state, stack, Registers()) {
    m_stackLow = kStackSize - 16;
    Store(stack + m_stackLow, 4, kReturnSentinel);
    Store(stack + m_stackLow + 4, 4, kBufBase);
    Store(stack + m_stackLow + 8, 4, count);
    Store(stack + m_stackLow + 12, 4, kStateBase);
    m_r[ESP] = kStackBase + m_stackLow;
  }
  // From the given registers, over a stack image the caller has filled.
  Machine(const TransformCode& code, uint8_t* buf, uint32_t count, uint32_t state, uint8_t* stack,
          const Registers& regs)
      : m_code(code.m_code.data()),
        m_codeSize(static_cast<uint32_t>(code.m_code.size())),
        m_cache(code.m_cache.data()),
        m_blocks(&code.m_blocks),
        m_blockBase(code.m_blocks.data()),
        m_buf(buf),
        m_count(count),
        m_stack(stack),
        m_stackLow(kStackSize),
        m_eip(regs.eip) {
    Store(m_state, 4, state);
    std::memcpy(m_r, regs.r, sizeof regs.r);
    m_eflags = (regs.eflags & (kArith | kDF)) | 0x2;
  }

  RunResult Execute(uint64_t budget);
  uint32_t State() const { return Load(m_state, 4); }
  // The registers where the run ended.
  void Out(Registers& regs) const {
    std::memcpy(regs.r, m_r, sizeof regs.r);
    regs.eflags = Flags() | 0x2;
    regs.eip = m_eip;
  }
  uint32_t StackLow() const { return m_stackLow; }

 private:
  // ---- memory ----
  VM_INLINE uint8_t* MapWrite(uint32_t a, unsigned size) {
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
  VM_INLINE const uint8_t* MapRead(uint32_t a, unsigned size) {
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
  VM_INLINE bool Read(uint32_t a, unsigned size, uint32_t& v) {
    const uint8_t* p = MapRead(a, size);
    if (!p) return false;
    v = Load(p, size);
    return true;
  }
  VM_INLINE bool Write(uint32_t a, unsigned size, uint32_t v) {
    uint8_t* p = MapWrite(a, size);
    if (!p) return false;
    Store(p, size, v);
    return true;
  }
  VM_INLINE bool Push(uint32_t v) {
    if (!Write(m_r[ESP] - 4, 4, v)) return false;
    m_r[ESP] -= 4;
    return true;
  }
  VM_INLINE bool Pop(uint32_t& v) {
    if (!Read(m_r[ESP], 4, v)) return false;
    m_r[ESP] += 4;
    return true;
  }

  // ---- registers and operands ----
  VM_INLINE uint32_t Reg(unsigned n, unsigned size) const {
    if (size == 4) return m_r[n];
    if (size == 2) return m_r[n] & 0xFFFF;
    return n < 4 ? m_r[n] & 0xFF : (m_r[n - 4] >> 8) & 0xFF;
  }
  VM_INLINE void SetReg(unsigned n, unsigned size, uint32_t v) {
    if (size == 4) m_r[n] = v;
    else if (size == 2) m_r[n] = (m_r[n] & 0xFFFF0000u) | (v & 0xFFFF);
    else if (n < 4) m_r[n] = (m_r[n] & 0xFFFFFF00u) | (v & 0xFF);
    else m_r[n - 4] = (m_r[n - 4] & 0xFFFF00FFu) | (v & 0xFF) << 8;
  }
  VM_INLINE uint32_t Address(const Insn& in) const { return in.disp + m_r[in.base] + (m_r[in.index] << in.scale); }
  VM_INLINE bool GetE(const Insn& in, unsigned size, uint32_t& v) {
    if (!in.mem) {
      v = Reg(in.rm, size);
      return true;
    }
    return Read(Address(in), size, v);
  }
  // A read-modify-write r/m operand: p is where a memory operand lives (null
  // for a register); false when the memory cannot be written.
  VM_INLINE bool LoadRMW(const Insn& in, uint8_t*& p, uint32_t& v) {
    if (!in.mem) {
      p = nullptr;
      v = Reg(in.rm, in.size);
      return true;
    }
    p = MapWrite(Address(in), in.size);
    if (!p) return false;
    v = Load(p, in.size);
    return true;
  }
  VM_INLINE void StoreRMW(const Insn& in, uint8_t* p, uint32_t v) {
    if (p) Store(p, in.size, v);
    else SetReg(in.rm, in.size, v);
  }
  VM_INLINE bool SetE(const Insn& in, unsigned size, uint32_t v) {
    if (!in.mem) {
      SetReg(in.rm, size, v);
      return true;
    }
    return Write(Address(in), size, v);
  }

  // ---- flags ----
  VM_INLINE void SetFlags(FlagOp op, uint32_t a, uint32_t b, uint32_t res, unsigned size) {
    uint32_t mask = MaskOf(size);
    m_fop = op;
    m_fa = a & mask;
    m_fb = b & mask;
    m_fres = res & mask;
    m_fsign = SignOf(size);
  }
  VM_INLINE bool CF() const {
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
  VM_INLINE bool OF() const {
    switch (m_fop) {
      case F_ADD: case F_ADC: case F_INC: return (m_fa ^ m_fres) & (m_fb ^ m_fres) & m_fsign;
      case F_SUB: case F_SBB: case F_DEC: return (m_fa ^ m_fb) & (m_fa ^ m_fres) & m_fsign;
      case F_LOGIC: return false;
      case F_SAVED: return m_fof;
      default: return m_eflags & kOF;
    }
  }
  VM_INLINE bool AF() const {
    switch (m_fop) {
      case F_ADD: case F_ADC: case F_SUB: case F_SBB: case F_INC: case F_DEC:
        return (m_fa ^ m_fb ^ m_fres) & 0x10;
      case F_LOGIC: case F_SAVED: return false;
      default: return m_eflags & kAF;
    }
  }
  VM_INLINE bool ZF() const { return m_fop == F_EAGER ? (m_eflags & kZF) != 0 : m_fres == 0; }
  VM_INLINE bool SF() const { return m_fop == F_EAGER ? (m_eflags & kSF) != 0 : (m_fres & m_fsign) != 0; }
  VM_INLINE bool PF() const {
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
  VM_INLINE bool Cond(unsigned cc) const {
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

  VM_INLINE uint32_t AluOp(unsigned kind, uint32_t a, uint32_t b, unsigned size) {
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
        unsigned c = cnt & (bits - 1);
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
        unsigned c = cnt;  // cnt % width without a division: width is 9, 17 or 33
        while (c >= width) c -= width;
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

  // Finds how many instructions run straight on from offset off: up to and
  // including the first that may transfer control or spends budget of its
  // own (a repeated string instruction), or up to one that does not decode.
  // Marks on the way which instructions set flags that a later one of the
  // run overwrites before any reads them; at the end of a run they count as
  // read.
  void MeasureRun(uint32_t off) {
    unsigned k = 0;
    Insn* run[255];
    for (uint32_t o = off; o < m_codeSize && k < 255;) {
      Insn& in = m_cache[o];
      if (in.op == OP_NONE) {
        if (Decoder(m_code, m_codeSize, o).Decode(in) != Fault::kNone) break;
        in.off = static_cast<uint16_t>(o);
      }
      run[k++] = &in;
      if (EndsRun(in)) break;
      o += in.len;
    }
    m_cache[off].run = static_cast<uint8_t>(k);
    // A 32-bit compare or test right before the run's closing conditional
    // jump (not on parity) decides the jump itself.
    if (k >= 2 && run[k - 1]->op == OP_JCC && (run[k - 1]->sub >> 1) != 5) {
      Insn& c = *run[k - 2];
      if (c.op == OP_CMP32_RR || c.op == OP_CMP32_RI || c.op == OP_TEST32_RR || c.op == OP_CMP32_GE_M ||
          c.op == OP_CMP32_EI_M)
        c.fuse = 1;
    }
    unsigned charge = 0;
    for (unsigned j = 0; j < k; ++j) charge += run[j]->cost;
    m_cache[off].charge = static_cast<uint16_t>(charge);
    bool live = true;
    for (unsigned j = k; j-- > 0;) {
      Insn& in = *run[j];
      in.dead = !live;
      const FlagUse use = UseOfFlags(in);
      // An instruction that only keeps some of the flags passes them on to
      // its own output: when that is dead, so is what it keeps.
      if (use == kReads) live = live || !KeepsFlagsOnly(in);
      else if (use == kSetsAll) live = false;
    }
    // The run's instructions side by side, where there is room left: they
    // then follow each other at a fixed stride. The copy is made last, so it
    // carries the run's charge and the dead flags marked above.
    if (k && m_blocks->capacity() - m_blocks->size() >= k) {
      m_cache[off].block = static_cast<uint32_t>(m_blocks->size() + 1);
      for (unsigned j = 0; j < k; ++j) m_blocks->push_back(*run[j]);
    }
  }
  enum FlagUse { kNeutral, kSetsAll, kReads };
  // Instructions that read the arithmetic flags only to keep those they do
  // not set: their results do not depend on them.
  static bool KeepsFlagsOnly(const Insn& in) {
    switch (in.op) {
      case OP_INC: case OP_DEC: case OP_INC32_R: case OP_DEC32_R: case OP_INC32_M: case OP_DEC32_M: case OP_BT: case OP_BSF: case OP_SAHF:
      case OP_CLC: case OP_STC: case OP_SHLD:
        return true;
      case OP_SHIFT:
        return in.sub != 2 && in.sub != 3;  // not RCL, RCR
      default:
        return false;
    }
  }
  // How an instruction deals with the arithmetic flags as this interpreter
  // keeps them: sets all of them without reading any, leaves them alone, or
  // reads (or keeps some of) them.
  static FlagUse UseOfFlags(const Insn& in) {
    switch (in.op) {
      case OP_ALU_EG: case OP_ALU_GE: case OP_ALU_EI: case OP_ALU32_RR: case OP_ALU32_RI: case OP_ALU8_RR:
        return in.sub == ALU_ADC || in.sub == ALU_SBB ? kReads : kSetsAll;
      case OP_ADD32_RR: case OP_SUB32_RR: case OP_AND32_RR: case OP_OR32_RR: case OP_XOR32_RR: case OP_CMP32_RR:
      case OP_ADD32_RI: case OP_SUB32_RI: case OP_AND32_RI: case OP_OR32_RI: case OP_XOR32_RI: case OP_CMP32_RI:
      case OP_TEST32_RR: case OP_CMP32_GE_M: case OP_CMP32_EI_M: case OP_SHL32_RI: case OP_SHR32_RI:
      case OP_SAR32_RI: case OP_IMUL32_GEI_R: case OP_ADD8_M: case OP_SUB8_M: case OP_XOR8_M:
        return kSetsAll;
      case OP_TEST_EG: case OP_TEST_EI: case OP_NEG: case OP_MUL: case OP_IMUL1: case OP_IMUL_GE:
      case OP_IMUL_GEI: case OP_POPF:
        return kSetsAll;
      case OP_SHIFT:  // SHL, SHR, SAR by a count known not to be 0
        return in.sub >= 4 && (in.count == 0 || (in.count == 2 && (in.imm & 31) != 0)) ? kSetsAll : kReads;
      case OP_CMPS: case OP_SCAS:
        return in.rep ? kReads : kSetsAll;
      case OP_MOV_EG: case OP_MOV_GE: case OP_MOV_EI: case OP_MOVZX: case OP_MOVSX: case OP_LEA: case OP_XCHG:
      case OP_CWDE: case OP_CDQ: case OP_PUSH_E: case OP_PUSH_I: case OP_POP_E: case OP_BSWAP: case OP_NOP:
      case OP_NOT: case OP_DIV: case OP_IDIV: case OP_LEAVE: case OP_ENTER: case OP_XLAT: case OP_CLD:
      case OP_STD: case OP_MOVS: case OP_STOS: case OP_LODS: case OP_JMP: case OP_CALL: case OP_MOV32_RR:
      case OP_MOV32_LOAD: case OP_MOV32_STORE: case OP_MOV32_LOAD_B: case OP_MOV32_STORE_B: case OP_MOVZX8:
      case OP_MOV8_RR: case OP_MOV8_STORE:
        return kNeutral;
      default:
        return kReads;
    }
  }
  // An ALU operation whose flags are needed only when the instruction's are
  // live; Alu32 for a size known to be 4.
  VM_INLINE uint32_t Alu(const Insn& in, unsigned kind, uint32_t a, uint32_t b) {
    if (!in.dead) return AluOp(kind, a, b, in.size);
    return AluPlain(kind, a, b);
  }
  VM_INLINE uint32_t Alu32(const Insn& in, unsigned kind, uint32_t a, uint32_t b) {
    if (!in.dead) return AluOp(kind, a, b, 4);
    return AluPlain(kind, a, b);
  }
  VM_INLINE uint32_t AluPlain(unsigned kind, uint32_t a, uint32_t b) {
    switch (kind) {
      case ALU_ADD: return a + b;
      case ALU_OR: return a | b;
      case ALU_ADC: return a + b + CF();
      case ALU_SBB: return a - b - CF();
      case ALU_AND: return a & b;
      case ALU_XOR: return a ^ b;
      default: return a - b;
    }
  }
  static bool EndsRun(const Insn& in) {
    switch (in.op) {
      case OP_JCC: case OP_JMP: case OP_JMP_E: case OP_CALL: case OP_CALL_E: case OP_RET: case OP_LOOP:
        return true;
      case OP_MOVS: case OP_STOS: case OP_LODS: case OP_CMPS: case OP_SCAS:
        return in.rep != 0;
      default:
        return false;
    }
  }

  // SHLD (kind 0) or SHRD (kind 1) of v by cnt (masked, nonzero), with the
  // bits shifted in taken from in. A 16-bit operand shifted by more than 16
  // continues into v again (dest:in:dest), as processors do.
  uint32_t DoubleShift(unsigned kind, uint32_t v, uint32_t in, unsigned cnt, unsigned size) {
    const uint32_t mask = MaskOf(size), sign = SignOf(size);
    v &= mask;
    in &= mask;
    uint32_t res;
    bool cf;
    if (size == 4) {
      if (kind == 0) {
        res = (v << cnt) | (in >> (32 - cnt));
        cf = (v >> (32 - cnt)) & 1;
      } else {
        res = (v >> cnt) | (in << (32 - cnt));
        cf = (v >> (cnt - 1)) & 1;
      }
    } else {
      if (kind == 0) {
        const uint64_t w = (uint64_t(v) << 32) | (uint64_t(in) << 16) | v;
        res = static_cast<uint32_t>(w >> (32 - cnt)) & mask;
        cf = (w >> (48 - cnt)) & 1;
      } else {
        const uint64_t w = (uint64_t(v) << 32) | (uint64_t(in) << 16) | v;
        res = static_cast<uint32_t>(w >> cnt) & mask;
        cf = (w >> (cnt - 1)) & 1;
      }
    }
    m_fcf = cf;
    m_fof = ((res ^ v) & sign) != 0;
    SetFlags(F_SAVED, 0, 0, res, size);
    return res;
  }

  const uint8_t* m_code;
  uint32_t m_codeSize;
  Insn* m_cache;  // one slot per byte of the code
  std::vector<Insn>* m_blocks;  // the runs side by side, never beyond the room reserved
  Insn* m_blockBase;
  uint8_t* m_buf;
  uint32_t m_count;
  uint8_t* m_stack;
  uint32_t m_stackLow;
  uint8_t m_state[4];
  uint32_t m_eip;  // where the run starts, and where it ended

  uint32_t m_r[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};  // m_r[8] stays 0: "no register" in addresses
  uint32_t m_eflags = 0x2;
  FlagOp m_fop = F_EAGER;
  uint32_t m_fa = 0, m_fb = 0, m_fres = 0, m_fsign = 0x80000000u;
  bool m_fcf = false, m_fof = false;
};

RunResult Machine::Execute(uint64_t budget) {
  RunResult result;
  uint64_t left = budget;  // instructions still allowed
  uint32_t eip = m_eip;
  uint32_t start = eip;
  Fault fault = Fault::kNone;
  Insn* ip = nullptr;
  // Where the current instruction starts and where the next one does.
#define HERE() (kCodeBase + ip->off)
#define NEXT() (HERE() + ip->len)
  // A fault of the current instruction, and one found while fetching at EIP.
#define FAIL(f)       \
  do {                \
    start = HERE();   \
    fault = (f);      \
    goto stop;        \
  } while (0)
#define FAIL_AT(f)    \
  do {                \
    start = eip;      \
    fault = (f);      \
    goto stop;        \
  } while (0)
#define CHECK(x) \
  do {           \
    if (!(x)) FAIL(Fault::kAccess); \
  } while (0)

  // Fetches the instruction at EIP (decoding it on its first visit). The
  // instructions from there up to the next transfer of control (a run) are
  // charged to the budget together and then follow each other without a
  // check: n counts those of the current run not yet finished. A run longer
  // than what is left of the budget goes one step at a time.
  unsigned n = 0;
#define FETCH()                                                        \
  do {                                                                 \
    const uint32_t off_ = eip - kCodeBase;                             \
    if (off_ >= m_codeSize) {                                          \
      if (eip == kReturnSentinel) goto done;                           \
      FAIL_AT(Fault::kFetch);                                          \
    }                                                                  \
    if (left == 0) FAIL_AT(Fault::kBudget);                            \
    ip = &m_cache[off_];                                               \
    if (ip->op == OP_NONE) {                                           \
      Fault f_ = Decoder(m_code, m_codeSize, off_).Decode(m_cache[off_]); \
      if (f_ != Fault::kNone) {                                        \
        --left;                                                        \
        FAIL_AT(f_);                                                   \
      }                                                                \
      m_cache[off_].off = static_cast<uint16_t>(off_);                 \
    }                                                                  \
    if (ip->run == 0) MeasureRun(off_);                                \
    if (left >= ip->charge && ip->block) {                             \
      n = ip->run;                                                     \
      left -= ip->charge;                                              \
      ip = m_blockBase + (ip->block - 1);                              \
    } else if (left >= ip->cost) {                                     \
      n = 1;                                                           \
      left -= ip->cost;                                                \
    } else {                                                           \
      FAIL_AT(Fault::kBudget);                                         \
    }                                                                  \
  } while (0)
  // DISPATCH goes on to the next instruction; TRANSFER to EIP, which the
  // handler of a transfer of control has set. With computed jumps every
  // handler dispatches on its own, which keeps the host's branch prediction
  // per instruction.
#if defined(__GNUC__)
#define VM_LABEL(op) &&L_##op,
  static void* const kHandlers[] = {VM_OPS(VM_LABEL)};
#undef VM_LABEL
#define HANDLER(op) L_##op:
#define GO() goto* kHandlers[ip->op]
#else
#define HANDLER(op) case op:
#define GO() goto top
#endif
#define DISPATCH()          \
  do {                      \
    if (--n != 0) {         \
      ++ip;                 \
      GO();                 \
    }                       \
    eip = NEXT();           \
    FETCH();                \
    GO();                   \
  } while (0)
  // A transfer to where the same instruction went last time goes straight
  // into that run's copy when the budget pays for the whole run: an endless
  // jump then costs one load a step instead of a fetch. Otherwise it
  // fetches and remembers where it went.
#define TRANSFER()                                                     \
  do {                                                                 \
    if (ip->link && eip == ip->to) {                                   \
      Insn* t_ = m_blockBase + (ip->link - 1);                         \
      if (left >= t_->charge) {                                        \
        n = t_->run;                                                   \
        left -= t_->charge;                                            \
        ip = t_;                                                       \
        GO();                                                          \
      }                                                                \
    }                                                                  \
    Insn* from_ = ip;                                                  \
    FETCH();                                                           \
    from_->to = eip;                                                   \
    from_->link = m_cache[eip - kCodeBase].block;                      \
    GO();                                                              \
  } while (0)
  FETCH();
#if defined(__GNUC__)
  GO();
  {
#else
top:
  switch (ip->op) {
#endif
      HANDLER(OP_ALU_EG)
      HANDLER(OP_ALU_EI) {
        uint32_t b = ip->op == OP_ALU_EG ? Reg(ip->reg, ip->size) : ip->imm;
        if (ip->mem) {
          uint32_t a = Address(*ip);
          if (ip->sub == ALU_CMP) {
            uint32_t v;
            CHECK(Read(a, ip->size, v));
            Alu(*ip, ip->sub, v, b);
          } else {
            uint8_t* p = MapWrite(a, ip->size);
            CHECK(p);
            Store(p, ip->size, Alu(*ip, ip->sub, Load(p, ip->size), b));
          }
        } else {
          uint32_t res = Alu(*ip, ip->sub, Reg(ip->rm, ip->size), b);
          if (ip->sub != ALU_CMP) SetReg(ip->rm, ip->size, res);
        }
        DISPATCH();
      }
      HANDLER(OP_ALU_GE) {
        uint32_t b;
        CHECK(GetE(*ip, ip->size, b));
        uint32_t res = Alu(*ip, ip->sub, Reg(ip->reg, ip->size), b);
        if (ip->sub != ALU_CMP) SetReg(ip->reg, ip->size, res);
        DISPATCH();
      }
      HANDLER(OP_TEST_EG)
      HANDLER(OP_TEST_EI) {
        uint32_t a;
        CHECK(GetE(*ip, ip->size, a));
        if (!ip->dead) AluOp(ALU_AND, a, ip->op == OP_TEST_EG ? Reg(ip->reg, ip->size) : ip->imm, ip->size);
        DISPATCH();
      }
      HANDLER(OP_INC)
      HANDLER(OP_DEC)
      HANDLER(OP_NOT)
      HANDLER(OP_NEG) {
        uint8_t* p;
        uint32_t a;
        CHECK(LoadRMW(*ip, p, a));
        uint32_t res;
        if (ip->op == OP_INC || ip->op == OP_DEC) {
          res = ip->op == OP_INC ? a + 1 : a - 1;
          if (!ip->dead) {
            m_fcf = CF();
            SetFlags(ip->op == OP_INC ? F_INC : F_DEC, a, 1, res, ip->size);
          }
        } else if (ip->op == OP_NOT) {
          res = ~a;
        } else {
          res = 0 - a;
          if (!ip->dead) SetFlags(F_SUB, 0, a, res, ip->size);
        }
        StoreRMW(*ip, p, res);
        DISPATCH();
      }
      HANDLER(OP_MUL)
      HANDLER(OP_IMUL1) {
        uint32_t b;
        CHECK(GetE(*ip, ip->size, b));
        uint32_t a = Reg(EAX, ip->size);
        uint32_t lo, hi;
        bool over;
        if (ip->op == OP_MUL) {
          uint64_t p = uint64_t(a) * b;
          lo = static_cast<uint32_t>(p) & MaskOf(ip->size);
          hi = static_cast<uint32_t>(p >> (ip->size * 8)) & MaskOf(ip->size);
          over = hi != 0;
        } else {
          int64_t p = int64_t(SignExtend(a, ip->size)) * SignExtend(b, ip->size);
          lo = static_cast<uint32_t>(p) & MaskOf(ip->size);
          hi = static_cast<uint32_t>(static_cast<uint64_t>(p) >> (ip->size * 8)) & MaskOf(ip->size);
          over = p != SignExtend(lo, ip->size);
        }
        if (ip->size == 1) {
          SetReg(EAX, 2, lo | hi << 8);
        } else {
          SetReg(EAX, ip->size, lo);
          SetReg(EDX, ip->size, hi);
        }
        if (!ip->dead) {
          m_fcf = m_fof = over;
          SetFlags(F_SAVED, 0, 0, lo, ip->size);
        }
        DISPATCH();
      }
      HANDLER(OP_DIV)
      HANDLER(OP_IDIV) {
        uint32_t d;
        CHECK(GetE(*ip, ip->size, d));
        const unsigned bits = ip->size * 8;
        uint64_t dividend = ip->size == 1 ? Reg(EAX, 2) : (uint64_t(Reg(EDX, ip->size)) << bits) | Reg(EAX, ip->size);
        uint32_t q, r;
        if (d == 0) FAIL(Fault::kDivide);
        if (ip->op == OP_DIV) {
          uint64_t qq = dividend / d;
          if (qq > MaskOf(ip->size)) FAIL(Fault::kDivide);
          q = static_cast<uint32_t>(qq);
          r = static_cast<uint32_t>(dividend % d);
        } else {
          // Sign-extend the double-width dividend.
          int64_t n = static_cast<int64_t>(dividend << (64 - 2 * bits)) >> (64 - 2 * bits);
          int64_t dv = SignExtend(d, ip->size);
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
          q = static_cast<uint32_t>(qq) & MaskOf(ip->size);
          r = static_cast<uint32_t>(rr) & MaskOf(ip->size);
        }
        if (ip->size == 1) {
          SetReg(EAX, 2, q | r << 8);
        } else {
          SetReg(EAX, ip->size, q);
          SetReg(EDX, ip->size, r);
        }
        DISPATCH();
      }
      HANDLER(OP_IMUL_GE)
      HANDLER(OP_IMUL_GEI) {
        uint32_t b;
        CHECK(GetE(*ip, ip->size, b));
        uint32_t a = ip->op == OP_IMUL_GE ? Reg(ip->reg, ip->size) : ip->imm;
        int64_t p = int64_t(SignExtend(a, ip->size)) * SignExtend(b, ip->size);
        uint32_t lo = static_cast<uint32_t>(p) & MaskOf(ip->size);
        SetReg(ip->reg, ip->size, lo);
        if (!ip->dead) {
          m_fcf = m_fof = p != SignExtend(lo, ip->size);
          SetFlags(F_SAVED, 0, 0, lo, ip->size);
        }
        DISPATCH();
      }
      HANDLER(OP_MOV_EG) CHECK(SetE(*ip, ip->size, Reg(ip->reg, ip->size))); DISPATCH();
      HANDLER(OP_MOV_GE) {
        uint32_t v;
        CHECK(GetE(*ip, ip->size, v));
        SetReg(ip->reg, ip->size, v);
        DISPATCH();
      }
      HANDLER(OP_MOV_EI) CHECK(SetE(*ip, ip->size, ip->imm)); DISPATCH();
      HANDLER(OP_MOVZX)
      HANDLER(OP_MOVSX) {
        uint32_t v;
        CHECK(GetE(*ip, ip->sub, v));
        if (ip->op == OP_MOVSX) v = static_cast<uint32_t>(SignExtend(v, ip->sub));
        SetReg(ip->reg, ip->size, v);
        DISPATCH();
      }
      HANDLER(OP_LEA) SetReg(ip->reg, ip->size, Address(*ip)); DISPATCH();
      HANDLER(OP_XCHG) {
        uint32_t v;
        CHECK(GetE(*ip, ip->size, v));
        uint32_t g = Reg(ip->reg, ip->size);
        CHECK(SetE(*ip, ip->size, g));
        SetReg(ip->reg, ip->size, v);
        DISPATCH();
      }
      HANDLER(OP_CWDE)
        if (ip->size == 4) m_r[EAX] = static_cast<uint32_t>(SignExtend(m_r[EAX], 2));
        else SetReg(EAX, 2, static_cast<uint32_t>(SignExtend(m_r[EAX], 1)));
        DISPATCH();
      HANDLER(OP_CDQ)
        SetReg(EDX, ip->size, (Reg(EAX, ip->size) & SignOf(ip->size)) ? 0xFFFFFFFFu : 0);
        DISPATCH();
      HANDLER(OP_PUSH_E) {
        uint32_t v;
        CHECK(GetE(*ip, 4, v));
        CHECK(Push(v));
        DISPATCH();
      }
      HANDLER(OP_PUSH_I) CHECK(Push(ip->imm)); DISPATCH();
      HANDLER(OP_POP_E) {
        uint32_t v;
        CHECK(Pop(v));
        if (!SetE(*ip, 4, v)) {
          m_r[ESP] -= 4;
          FAIL(Fault::kAccess);
        }
        DISPATCH();
      }
      HANDLER(OP_SHIFT) {
        unsigned cnt = (ip->count == 0 ? 1 : ip->count == 1 ? m_r[ECX] : ip->imm) & 31;
        if (cnt == 0) {
          // No flag changes, but a memory operand must still be addressable.
          uint32_t v;
          CHECK(GetE(*ip, ip->size, v));
          DISPATCH();
        }
        uint8_t* p;
        uint32_t v;
        CHECK(LoadRMW(*ip, p, v));
        uint32_t res;
        if (ip->dead && ip->sub >= 4) {
          // SHL, SHR, SAR whose flags nobody reads.
          v &= MaskOf(ip->size);
          res = ip->sub == 5 ? v >> cnt
                : ip->sub == 7 ? static_cast<uint32_t>(SignExtend(v, ip->size) >> cnt)
                               : v << cnt;
        } else {
          res = ShiftOp(ip->sub, v, cnt, ip->size);
        }
        StoreRMW(*ip, p, res);
        DISPATCH();
      }
      HANDLER(OP_JCC)
        eip = Cond(ip->sub) ? ip->imm : NEXT();
        TRANSFER();
      HANDLER(OP_JMP) eip = ip->imm; TRANSFER();
      HANDLER(OP_JMP_E) {
        uint32_t t;
        CHECK(GetE(*ip, 4, t));
        eip = t;
        TRANSFER();
      }
      HANDLER(OP_CALL)
        CHECK(Push(NEXT()));
        eip = ip->imm;
        TRANSFER();
      HANDLER(OP_CALL_E) {
        uint32_t t;
        CHECK(GetE(*ip, 4, t));
        CHECK(Push(NEXT()));
        eip = t;
        TRANSFER();
      }
      HANDLER(OP_RET) {
        uint32_t t;
        CHECK(Pop(t));
        m_r[ESP] += ip->imm;
        eip = t;
        TRANSFER();
      }
      HANDLER(OP_LOOP) {
        bool jump;
        if (ip->sub == 3) {
          jump = m_r[ECX] == 0;
        } else {
          --m_r[ECX];
          jump = m_r[ECX] != 0 && (ip->sub == 2 || ZF() == (ip->sub == 1));
        }
        eip = jump ? ip->imm : NEXT();
        TRANSFER();
      }
      HANDLER(OP_LEAVE) {
        uint32_t saved = m_r[ESP];
        m_r[ESP] = m_r[EBP];
        uint32_t v;
        if (!Pop(v)) {
          m_r[ESP] = saved;
          FAIL(Fault::kAccess);
        }
        m_r[EBP] = v;
        DISPATCH();
      }
      HANDLER(OP_SETCC) CHECK(SetE(*ip, 1, Cond(ip->sub) ? 1 : 0)); DISPATCH();
      HANDLER(OP_CMOV) {
        uint32_t v;
        CHECK(GetE(*ip, ip->size, v));
        if (Cond(ip->sub)) SetReg(ip->reg, ip->size, v);
        DISPATCH();
      }
      HANDLER(OP_BSWAP) {
        uint32_t v = m_r[ip->reg];
        m_r[ip->reg] = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
        DISPATCH();
      }
      HANDLER(OP_MOVS)
      HANDLER(OP_STOS)
      HANDLER(OP_LODS)
      HANDLER(OP_CMPS)
      HANDLER(OP_SCAS) {
        const uint32_t delta = (m_eflags & kDF) ? 0u - ip->size : ip->size;
        for (bool first = true;; first = false) {
          if (ip->rep) {
            if (m_r[ECX] == 0) break;
            if (!first) {
              if (left == 0) FAIL(Fault::kBudget);
              --left;
            }
          }
          uint32_t v, w;
          switch (ip->op) {
            case OP_MOVS:
              CHECK(Read(m_r[ESI], ip->size, v));
              CHECK(Write(m_r[EDI], ip->size, v));
              m_r[ESI] += delta;
              m_r[EDI] += delta;
              break;
            case OP_STOS:
              CHECK(Write(m_r[EDI], ip->size, Reg(EAX, ip->size)));
              m_r[EDI] += delta;
              break;
            case OP_LODS:
              CHECK(Read(m_r[ESI], ip->size, v));
              SetReg(EAX, ip->size, v);
              m_r[ESI] += delta;
              break;
            case OP_CMPS:
              CHECK(Read(m_r[ESI], ip->size, v));
              CHECK(Read(m_r[EDI], ip->size, w));
              AluOp(ALU_CMP, v, w, ip->size);
              m_r[ESI] += delta;
              m_r[EDI] += delta;
              break;
            default:
              CHECK(Read(m_r[EDI], ip->size, w));
              AluOp(ALU_CMP, Reg(EAX, ip->size), w, ip->size);
              m_r[EDI] += delta;
              break;
          }
          if (!ip->rep) break;
          --m_r[ECX];
          if (ip->op == OP_CMPS || ip->op == OP_SCAS) {
            if (ZF() != (ip->rep == 0xF3)) break;  // REPE stops on a difference, REPNE on a match
          }
        }
        DISPATCH();
      }
      HANDLER(OP_CLC)
      HANDLER(OP_STC)
      HANDLER(OP_CMC)
        Materialize();
        if (ip->op == OP_CLC) m_eflags &= ~kCF;
        else if (ip->op == OP_STC) m_eflags |= kCF;
        else m_eflags ^= kCF;
        DISPATCH();
      HANDLER(OP_CLD) m_eflags &= ~kDF; DISPATCH();
      HANDLER(OP_STD) m_eflags |= kDF; DISPATCH();
      // A program always sees interrupts enabled (IF) in its flags image.
      HANDLER(OP_PUSHF) CHECK(Push(Flags() | kIF | 0x2)); DISPATCH();
      HANDLER(OP_POPF) {
        uint32_t v;
        CHECK(Pop(v));
        if (v & kTF) {
          // Single-stepping would trap after the next instruction.
          m_r[ESP] -= 4;
          FAIL(Fault::kInstruction);
        }
        m_eflags = (v & (kArith | kDF)) | 0x2;
        m_fop = F_EAGER;
        DISPATCH();
      }
      HANDLER(OP_SAHF)
        Materialize();
        m_eflags = (m_eflags & ~(kCF | kPF | kAF | kZF | kSF)) | (Reg(AH, 1) & (kCF | kPF | kAF | kZF | kSF));
        DISPATCH();
      HANDLER(OP_LAHF) SetReg(AH, 1, (Flags() & (kCF | kPF | kAF | kZF | kSF)) | 0x2); DISPATCH();
      HANDLER(OP_XLAT) {
        uint32_t v;
        CHECK(Read(m_r[EBX] + (m_r[EAX] & 0xFF), 1, v));
        SetReg(EAX, 1, v);
        DISPATCH();
      }
      HANDLER(OP_NOP) DISPATCH();
      HANDLER(OP_MOV32_RR) m_r[ip->reg] = m_r[ip->rm]; DISPATCH();
      HANDLER(OP_MOV32_LOAD) {
        uint32_t v;
        CHECK(Read(Address(*ip), 4, v));
        m_r[ip->reg] = v;
        DISPATCH();
      }
      HANDLER(OP_MOV32_STORE) CHECK(Write(Address(*ip), 4, m_r[ip->reg])); DISPATCH();
      HANDLER(OP_MOV32_LOAD_B) {
        uint32_t v;
        CHECK(Read(ip->disp + m_r[ip->base], 4, v));
        m_r[ip->reg] = v;
        DISPATCH();
      }
      HANDLER(OP_MOV32_STORE_B) CHECK(Write(ip->disp + m_r[ip->base], 4, m_r[ip->reg])); DISPATCH();
      HANDLER(OP_ALU32_RR) {
        const uint32_t res = Alu32(*ip, ip->sub, m_r[ip->reg], m_r[ip->rm]);
        if (ip->sub != ALU_CMP) m_r[ip->reg] = res;
        DISPATCH();
      }
      HANDLER(OP_ALU32_RI) {
        const uint32_t res = Alu32(*ip, ip->sub, m_r[ip->rm], ip->imm);
        if (ip->sub != ALU_CMP) m_r[ip->rm] = res;
        DISPATCH();
      }
      // A fused compare: with the jump after it charged (n == 2, not when
      // going one step at a time) it takes the jump itself. The flags are
      // still kept for whatever reads them later.
#define FUSED_JUMP(cond)                                              \
  do {                                                                \
    if (ip->fuse && n == 2) {                                         \
      const Insn* j_ = ip + 1;                                        \
      eip = (cond) ? j_->imm : NEXT() + j_->len;                      \
      n = 1; /* both done: nothing of the run is left to give back */  \
      TRANSFER();                                                     \
    }                                                                 \
  } while (0)
#define ALU32(op, name, expr, fop)                                    \
  HANDLER(op##_RR) {                                                  \
    const uint32_t a = m_r[ip->reg], b = m_r[ip->rm], res = (expr);   \
    m_r[ip->reg] = res;                                               \
    if (!ip->dead) SetFlags(fop, a, b, res, 4);                       \
    DISPATCH();                                                       \
  }                                                                   \
  HANDLER(op##_RI) {                                                  \
    const uint32_t a = m_r[ip->rm], b = ip->imm, res = (expr);        \
    m_r[ip->rm] = res;                                                \
    if (!ip->dead) SetFlags(fop, a, b, res, 4);                       \
    DISPATCH();                                                       \
  }
      ALU32(OP_ADD32, add, a + b, F_ADD)
      ALU32(OP_SUB32, sub, a - b, F_SUB)
      ALU32(OP_AND32, and, a & b, F_LOGIC)
      ALU32(OP_OR32, or, a | b, F_LOGIC)
      ALU32(OP_XOR32, xor, a ^ b, F_LOGIC)
#undef ALU32
      // The flags of a - b, and the fused jump.
#define COMPARE32(a, b)                                               \
  do {                                                                \
    const uint32_t a_ = (a), b_ = (b), res_ = a_ - b_;                \
    SetFlags(F_SUB, a_, b_, res_, 4);                                 \
    FUSED_JUMP(SubCond(ip[1].sub, a_, b_, res_));                     \
    DISPATCH();                                                       \
  } while (0)
      HANDLER(OP_CMP32_RR) COMPARE32(m_r[ip->reg], m_r[ip->rm]);
      HANDLER(OP_CMP32_RI) COMPARE32(m_r[ip->rm], ip->imm);
      HANDLER(OP_CMP32_GE_M) {
        uint32_t b;
        CHECK(Read(Address(*ip), 4, b));
        COMPARE32(m_r[ip->reg], b);
      }
      HANDLER(OP_CMP32_EI_M) {
        uint32_t a;
        CHECK(Read(Address(*ip), 4, a));
        COMPARE32(a, ip->imm);
      }
#undef COMPARE32
      HANDLER(OP_TEST32_RR) {
        const uint32_t res = m_r[ip->reg] & m_r[ip->rm];
        if (!ip->dead) SetFlags(F_LOGIC, res, res, res, 4);
        FUSED_JUMP(TestCond(ip[1].sub, res));
        DISPATCH();
      }
#undef FUSED_JUMP
      HANDLER(OP_SHL32_RI) {
        const uint32_t v = m_r[ip->rm];
        m_r[ip->rm] = ip->dead ? v << ip->imm : ShiftOp(4, v, ip->imm, 4);
        DISPATCH();
      }
      HANDLER(OP_SHR32_RI) {
        const uint32_t v = m_r[ip->rm];
        m_r[ip->rm] = ip->dead ? v >> ip->imm : ShiftOp(5, v, ip->imm, 4);
        DISPATCH();
      }
      HANDLER(OP_SAR32_RI) {
        const uint32_t v = m_r[ip->rm];
        m_r[ip->rm] = ip->dead ? static_cast<uint32_t>(static_cast<int32_t>(v) >> ip->imm) : ShiftOp(7, v, ip->imm, 4);
        DISPATCH();
      }
      HANDLER(OP_INC32_R) {
        const uint32_t a = m_r[ip->rm], res = a + 1;
        m_r[ip->rm] = res;
        if (!ip->dead) {
          m_fcf = CF();
          SetFlags(F_INC, a, 1, res, 4);
        }
        DISPATCH();
      }
      HANDLER(OP_DEC32_R) {
        const uint32_t a = m_r[ip->rm], res = a - 1;
        m_r[ip->rm] = res;
        if (!ip->dead) {
          m_fcf = CF();
          SetFlags(F_DEC, a, 1, res, 4);
        }
        DISPATCH();
      }
      HANDLER(OP_INC32_M)
      HANDLER(OP_DEC32_M) {
        uint8_t* p = MapWrite(Address(*ip), 4);
        CHECK(p);
        const uint32_t a = Load(p, 4), res = ip->op == OP_INC32_M ? a + 1 : a - 1;
        Store(p, 4, res);
        if (!ip->dead) {
          m_fcf = CF();
          SetFlags(ip->op == OP_INC32_M ? F_INC : F_DEC, a, 1, res, 4);
        }
        DISPATCH();
      }
      HANDLER(OP_IMUL32_GEI_R) {
        const int64_t p = int64_t(static_cast<int32_t>(ip->imm)) * static_cast<int32_t>(m_r[ip->rm]);
        const uint32_t lo = static_cast<uint32_t>(p);
        m_r[ip->reg] = lo;
        if (!ip->dead) {
          m_fcf = m_fof = p != static_cast<int32_t>(lo);
          SetFlags(F_SAVED, 0, 0, lo, 4);
        }
        DISPATCH();
      }
      HANDLER(OP_MOVZX8) {
        uint32_t v;
        if (!ip->mem) v = Reg(ip->rm, 1);
        else CHECK(Read(Address(*ip), 1, v));
        m_r[ip->reg] = v;
        DISPATCH();
      }
      HANDLER(OP_MOV8_RR) SetReg(ip->rm, 1, Reg(ip->reg, 1)); DISPATCH();
      HANDLER(OP_MOV8_STORE) CHECK(Write(Address(*ip), 1, Reg(ip->reg, 1))); DISPATCH();
      HANDLER(OP_ALU8_RR) {
        const uint32_t res = Alu(*ip, ip->sub, Reg(ip->rm, 1), Reg(ip->reg, 1));
        if (ip->sub != ALU_CMP) SetReg(ip->rm, 1, res);
        DISPATCH();
      }
#define ALU8_M(op, expr, fop)                                         \
  HANDLER(op) {                                                       \
    uint8_t* p = MapWrite(Address(*ip), 1);                           \
    CHECK(p);                                                         \
    const uint32_t a = *p, b = Reg(ip->reg, 1), res = (expr) & 0xFF;  \
    *p = static_cast<uint8_t>(res);                                   \
    if (!ip->dead) SetFlags(fop, a, b, res, 1);                       \
    DISPATCH();                                                       \
  }
      ALU8_M(OP_ADD8_M, a + b, F_ADD)
      ALU8_M(OP_SUB8_M, a - b, F_SUB)
      ALU8_M(OP_XOR8_M, a ^ b, F_LOGIC)
#undef ALU8_M
      HANDLER(OP_SHLD) {
        const unsigned cnt = (ip->count == 1 ? m_r[ECX] : ip->imm) & 31;
        uint8_t* p;
        uint32_t v;
        CHECK(LoadRMW(*ip, p, v));
        if (cnt == 0) DISPATCH();
        StoreRMW(*ip, p, DoubleShift(ip->sub, v, Reg(ip->reg, ip->size), cnt, ip->size));
        DISPATCH();
      }
      HANDLER(OP_BT) {
        const unsigned bits = ip->size * 8;
        uint32_t a = 0, off;
        if (ip->count == 2) {
          off = ip->imm & (bits - 1);
          if (ip->mem) a = Address(*ip);
        } else if (!ip->mem) {
          off = Reg(ip->reg, ip->size) & (bits - 1);
        } else {
          // A register bit offset is signed and may select a word before or
          // after the one addressed.
          const int32_t o = SignExtend(Reg(ip->reg, ip->size), ip->size);
          a = Address(*ip) + static_cast<uint32_t>((o >> (ip->size == 4 ? 5 : 4)) * static_cast<int32_t>(ip->size));
          off = static_cast<uint32_t>(o) & (bits - 1);
        }
        uint8_t* p = nullptr;
        uint32_t v;
        if (!ip->mem) {
          v = Reg(ip->rm, ip->size);
        } else if (ip->sub == 0) {
          CHECK(Read(a, ip->size, v));
        } else {
          p = MapWrite(a, ip->size);
          CHECK(p);
          v = Load(p, ip->size);
        }
        const uint32_t bit = 1u << off;
        Materialize();
        m_eflags = (m_eflags & ~kCF) | ((v & bit) ? kCF : 0);
        if (ip->sub != 0) {
          v = ip->sub == 1 ? v | bit : ip->sub == 2 ? v & ~bit : v ^ bit;
          if (p) Store(p, ip->size, v);
          else SetReg(ip->rm, ip->size, v);
        }
        DISPATCH();
      }
      HANDLER(OP_BSF) {
        uint32_t v;
        CHECK(GetE(*ip, ip->size, v));
        Materialize();
        if (ip->sub == 2) {  // TZCNT: CF for a zero source, ZF for a zero count
          const uint32_t n = v == 0 ? ip->size * 8u : static_cast<uint32_t>(__builtin_ctz(v));
          m_eflags = (m_eflags & ~(kCF | kZF)) | (v == 0 ? kCF : 0) | (n == 0 ? kZF : 0);
          SetReg(ip->reg, ip->size, n);
        } else if (v == 0) {
          // The destination keeps its value, as processors do.
          m_eflags |= kZF;
        } else {
          m_eflags &= ~kZF;
          SetReg(ip->reg, ip->size, ip->sub ? 31u - static_cast<uint32_t>(__builtin_clz(v))
                                            : static_cast<uint32_t>(__builtin_ctz(v)));
        }
        DISPATCH();
      }
      HANDLER(OP_ENTER) {
        // All writes are checked before any register changes.
        const uint32_t frame = m_r[ESP] - 4;
        uint32_t esp = m_r[ESP], ebp = m_r[EBP];
        if (!Write(esp - 4, 4, ebp)) FAIL(Fault::kAccess);
        esp -= 4;
        if (ip->sub > 0) {
          for (unsigned i = 1; i < ip->sub; ++i) {
            uint32_t v;
            ebp -= 4;
            if (!Read(ebp, 4, v) || !Write(esp - 4, 4, v)) FAIL(Fault::kAccess);
            esp -= 4;
          }
          if (!Write(esp - 4, 4, frame)) FAIL(Fault::kAccess);
          esp -= 4;
        }
        m_r[EBP] = frame;
        m_r[ESP] = esp - ip->imm;
        DISPATCH();
      }
      HANDLER(OP_NONE) FAIL(Fault::kInstruction);
  }
done:
  m_eip = eip;
  result.steps = budget - left;
  return result;

stop:
#undef FAIL
#undef FAIL_AT
#undef CHECK
#undef FETCH
#undef HANDLER
#undef DISPATCH
#undef TRANSFER
#undef GO
#undef HERE
#undef NEXT
  m_eip = start;
  // The rest of the run never started: its steps are given back.
  for (const Insn* p = ip; n > 1; --n) {
    ++p;
    left += p->cost;
  }
  result.fault = fault;
  result.steps = budget - left;
  result.offset = start - kCodeBase;
  result.opcode = result.offset < m_codeSize ? m_code[result.offset] : 0;
  return result;
}

RunResult TransformCode::Run(uint8_t* buffer, uint32_t count, uint32_t* state, uint64_t budget) const {
  RunResult result;
  if (m_code.empty()) return result;
  if (count > kMaxBuffer || m_code.size() > kMaxCode) {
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

RunResult TransformCode::RunFrom(Registers& regs, uint8_t* stack, uint8_t* buffer, uint32_t count, uint32_t* state,
                                 uint64_t budget) const {
  RunResult result;
  if (count > kMaxBuffer || m_code.size() > kMaxCode) {
    result.fault = Fault::kTooLarge;
    return result;
  }
  Machine m(*this, buffer, count, *state, stack, regs);
  result = m.Execute(budget);
  *state = m.State();
  m.Out(regs);
  return result;
}

}  // namespace transform
