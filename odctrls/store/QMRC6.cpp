#include "odctrls/store/QMRC6.h"

#include <cstring>
#include <string>

#include "base/LogFile.h"

namespace {

const uint32_t kP32 = 0xB7E15163u;
const uint32_t kQ32 = 0x9E3779B9u;

inline uint32_t Rotl(uint32_t x, uint32_t n) {
  n &= 31;
  return n ? (x << n) | (x >> (32 - n)) : x;
}
inline uint32_t Rotr(uint32_t x, uint32_t n) {
  n &= 31;
  return n ? (x >> n) | (x << (32 - n)) : x;
}
inline uint32_t Load32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline void Store32(unsigned char* p, uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

CQMRC6::CQMRC6() : m_keyed(0) { std::memset(m_S, 0, sizeof m_S); }

CQMRC6::CQMRC6(const std::string& fallbackKey) : CQMRC6() { m_fallbackKey = fallbackKey; }

CQMRC6::~CQMRC6() {}

int CQMRC6::SetKey(const void* key, int bits) {
  if (!key || bits < kMinKeyBits || bits > kMaxKeyBits) return 0;
  const int c = bits / 32;
  uint32_t L[kMaxKeyBits / 32];
  const unsigned char* k = static_cast<const unsigned char*>(key);
  for (int w = 0; w < c; ++w) L[w] = Load32(k + 4 * w);

  m_S[0] = kP32;
  for (int i = 1; i < kRoundKeys; ++i) m_S[i] = m_S[i - 1] + kQ32;
  uint32_t A = 0, B = 0;
  int i = 0, j = 0;
  for (int s = 0; s < 3 * kRoundKeys; ++s) {
    A = m_S[i] = Rotl(m_S[i] + A + B, 3);
    B = L[j] = Rotl(L[j] + A + B, A + B);
    i = (i + 1) % kRoundKeys;
    j = (j + 1) % c;
  }
  m_keyed = 1;
  return 1;
}

void CQMRC6::EncryptBlock(const unsigned char in[16], unsigned char out[16]) const {
  uint32_t A = Load32(in), B = Load32(in + 4), C = Load32(in + 8), D = Load32(in + 12);
  B += m_S[0];
  D += m_S[1];
  for (int r = 1; r <= kRounds; ++r) {
    uint32_t t = Rotl(B * (2 * B + 1), 5);
    uint32_t u = Rotl(D * (2 * D + 1), 5);
    A = Rotl(A ^ t, u) + m_S[2 * r];
    C = Rotl(C ^ u, t) + m_S[2 * r + 1];
    uint32_t a = A;
    A = B;
    B = C;
    C = D;
    D = a;
  }
  A += m_S[2 * kRounds + 2];
  C += m_S[2 * kRounds + 3];
  Store32(out, A);
  Store32(out + 4, B);
  Store32(out + 8, C);
  Store32(out + 12, D);
}

void CQMRC6::DecryptBlock(const unsigned char in[16], unsigned char out[16]) const {
  uint32_t A = Load32(in), B = Load32(in + 4), C = Load32(in + 8), D = Load32(in + 12);
  C -= m_S[2 * kRounds + 3];
  A -= m_S[2 * kRounds + 2];
  for (int r = kRounds; r >= 1; --r) {
    uint32_t d = D;
    D = C;
    C = B;
    B = A;
    A = d;
    uint32_t u = Rotl(D * (2 * D + 1), 5);
    uint32_t t = Rotl(B * (2 * B + 1), 5);
    C = Rotr(C - m_S[2 * r + 1], t) ^ u;
    A = Rotr(A - m_S[2 * r], u) ^ t;
  }
  D -= m_S[1];
  B -= m_S[0];
  Store32(out, A);
  Store32(out + 4, B);
  Store32(out + 8, C);
  Store32(out + 12, D);
}

int CQMRC6::TransformBuffer(void* buffer, int length, bool encrypt) {
  if (!buffer || length <= 0) return 0;
  if (!m_keyed) {
    // Only the first 160 bits of the fallback key enter the schedule.
    const std::string& key = m_fallbackKey;
    int bits = static_cast<int>(key.size() < 20 ? key.size() : 20) * 8;
    if (!SetKey(key.data(), bits)) {
      g_LogFile.Log("【CQMRC6::TransformBuffer】后备密钥无效，数据未处理");
      return 0;
    }
  }
  unsigned char* p = static_cast<unsigned char*>(buffer);
  int whole = length - length % kBlockSize;
  for (int at = 0; at < whole; at += kBlockSize) {
    if (encrypt)
      EncryptBlock(p + at, p + at);
    else
      DecryptBlock(p + at, p + at);
  }
  for (int at = whole; at < length; ++at) p[at] ^= kTailByte;
  return length;
}

int CQMRC6::EncryptBuffer(void* buffer, int length) { return TransformBuffer(buffer, length, true); }

int CQMRC6::DecryptBuffer(void* buffer, int length) { return TransformBuffer(buffer, length, false); }
