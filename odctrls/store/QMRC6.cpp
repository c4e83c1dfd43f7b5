/*
 * Expands a key into the table m_S and runs buffers through the cipher with it. SetKey fills the
 * table and the block methods only read it, so a direct caller of those has to key the object
 * first. Both buffer calls meet in TransformBuffer, which keys an unkeyed object from the fallback
 * key, transforms each whole block on its own and XORs the remaining bytes.
 */
#include "odctrls/store/QMRC6.h"

#include <cstring>
#include <string>

#include "base/ByteOrder.h"
#include "base/LogFile.h"

namespace {

const uint32_t P32 = 0xB7E15163u;
const uint32_t Q32 = 0x9E3779B9u;

inline uint32_t Rotl(uint32_t x, uint32_t n) {
  n &= 31;
  // A count of 0 is handled apart, as shifting a 32-bit value by 32 - 0 = 32 is undefined.
  return n ? (x << n) | (x >> (32 - n)) : x;
}
inline uint32_t Rotr(uint32_t x, uint32_t n) {
  n &= 31;
  return n ? (x >> n) | (x << (32 - n)) : x;
}

}  // namespace

CQMRC6::CQMRC6() : m_keyed(0) { std::memset(m_S, 0, sizeof m_S); }

CQMRC6::CQMRC6(const std::string& fallbackKey) : CQMRC6() { m_fallbackKey = fallbackKey; }

CQMRC6::~CQMRC6() {}

int CQMRC6::SetKey(const void* key, int bits) {
  if (!key || bits < MIN_KEY_BITS || bits > MAX_KEY_BITS) return 0;
  // Bytes past the last whole word are dropped: a 10-byte key gives 80 / 32 = 2 words, and its
  // last 2 bytes have no effect. The lower limit of 32 bits keeps c above 0, which the % c below
  // needs.
  const int c = bits / 32;
  uint32_t L[MAX_KEY_BITS / 32];
  const unsigned char* k = static_cast<const unsigned char*>(key);
  for (int w = 0; w < c; ++w) L[w] = LoadLE32(k + 4 * w);

  m_S[0] = P32;
  for (int i = 1; i < ROUND_KEYS; ++i) m_S[i] = m_S[i - 1] + Q32;
  uint32_t A = 0, B = 0;
  int i = 0, j = 0;
  for (int s = 0; s < 3 * ROUND_KEYS; ++s) {
    A = m_S[i] = Rotl(m_S[i] + A + B, 3);
    B = L[j] = Rotl(L[j] + A + B, A + B);
    i = (i + 1) % ROUND_KEYS;
    j = (j + 1) % c;
  }
  m_keyed = 1;
  return 1;
}

void CQMRC6::EncryptBlock(const unsigned char in[16], unsigned char out[16]) const {
  // All four words are loaded before out is written, so in and out may be the same block, as they
  // are in TransformBuffer.
  uint32_t A = LoadLE32(in), B = LoadLE32(in + 4), C = LoadLE32(in + 8), D = LoadLE32(in + 12);
  B += m_S[0];
  D += m_S[1];
  for (int r = 1; r <= ROUNDS; ++r) {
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
  A += m_S[2 * ROUNDS + 2];
  C += m_S[2 * ROUNDS + 3];
  StoreLE32(out, A);
  StoreLE32(out + 4, B);
  StoreLE32(out + 8, C);
  StoreLE32(out + 12, D);
}

void CQMRC6::DecryptBlock(const unsigned char in[16], unsigned char out[16]) const {
  uint32_t A = LoadLE32(in), B = LoadLE32(in + 4), C = LoadLE32(in + 8), D = LoadLE32(in + 12);
  C -= m_S[2 * ROUNDS + 3];
  A -= m_S[2 * ROUNDS + 2];
  // Undoes the rounds from last to first. The words are turned back before u and t are computed,
  // so that both come from the same B and D as in encryption.
  for (int r = ROUNDS; r >= 1; --r) {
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
  StoreLE32(out, A);
  StoreLE32(out + 4, B);
  StoreLE32(out + 8, C);
  StoreLE32(out + 12, D);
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
  // For 40 bytes whole is 32, and bytes 32 to 39 get the XOR. Repeating it restores them, so both
  // directions share that loop.
  int whole = length - length % BLOCK_BYTES;
  for (int at = 0; at < whole; at += BLOCK_BYTES) {
    if (encrypt)
      EncryptBlock(p + at, p + at);
    else
      DecryptBlock(p + at, p + at);
  }
  for (int at = whole; at < length; ++at) p[at] ^= TAIL_BYTE;
  return length;
}

int CQMRC6::EncryptBuffer(void* buffer, int length) { return TransformBuffer(buffer, length, true); }

int CQMRC6::DecryptBuffer(void* buffer, int length) { return TransformBuffer(buffer, length, false); }
