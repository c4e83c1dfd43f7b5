// RC6-32/20 block cipher over a buffer: whole 16-byte blocks in ECB mode, the
// last length mod 16 bytes combined with one fixed byte. It hides skin files
// from casual reading; it is no protection for secrets.
#pragma once

#include <cstdint>
#include <string>

class CQMRC6 {
 public:
  static constexpr int ROUNDS = 20;
  static constexpr int ROUND_KEYS = 2 * ROUNDS + 4;
  static constexpr int BLOCK_BYTES = 16;
  // Keys of 4 to 48 bytes; only whole 32-bit words of a key enter.
  static constexpr int MIN_KEY_BITS = 32;
  static constexpr int MAX_KEY_BITS = 48 * 8;
  // The byte that the bytes after the last whole block are combined with.
  // Part of the stored format: files enciphered by one build are read by any
  // other, so it never changes.
  static constexpr unsigned char TAIL_BYTE = 0x5A;

  CQMRC6();
  // An object that keys itself with fallbackKey (its first 20 bytes) when a
  // buffer call finds it never keyed.
  explicit CQMRC6(const std::string& fallbackKey);
  virtual ~CQMRC6();

  // Expands a key of bits / 8 bytes (bits / 32 whole words are used).
  // Returns 1 when keyed, 0 for a key of fewer than 4 or more than 48 bytes,
  // which leaves the object as it was.
  int SetKey(const void* key, int bits);
  int IsKeyed() const { return m_keyed; }

  void EncryptBlock(const unsigned char in[16], unsigned char out[16]) const;
  void DecryptBlock(const unsigned char in[16], unsigned char out[16]) const;

  // Transform a buffer in place and return its length. An object that was
  // never keyed keys itself with its fallback key first; when it has none,
  // or that fails, the buffer is left as it is and 0 is returned.
  int EncryptBuffer(void* buffer, int length);
  int DecryptBuffer(void* buffer, int length);

  const uint32_t* RoundKeys() const { return m_S; }

 private:
  int TransformBuffer(void* buffer, int length, bool encrypt);

  uint32_t m_S[ROUND_KEYS];
  int m_keyed;
  std::string m_fallbackKey;
};
