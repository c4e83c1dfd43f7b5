// Small utilities shared by the framework, the theme loader and start-up:
// a pseudo-random generator and a few string and file helpers. None of them
// keeps shared state; each CQMRandom belongs to one user.
#pragma once

#include <cstdint>

class CQMRandom {
 public:
  // Seeds with Randomize().
  CQMRandom();
  virtual ~CQMRandom();

  // state = wall-clock seconds x millisecond ticks x the low 32 bits of the
  // processor's time-stamp counter (32-bit products, wrapping).
  void Randomize();
  void SetSeed(uint32_t seed) { m_state = seed; }
  // 0 ... 32767: state = state x 22695477 + 1; result = (state >> 16) & 0x7FFF.
  int Next();
  // Next() mod n; n must be at least 1 (0 gives 0 here instead of a fault).
  int Rand(int n);

 private:
  uint32_t m_state;
};

// Whether the path names an existing file or folder (false for null).
// Uses the C runtime's stat on both systems (on Windows it takes the path in
// the ANSI code page, as GetFileAttributesA does); a trailing separator is
// accepted as GetFileAttributes accepts it.
bool FileExists(const char* path);

// Cuts the path in place at its last backslash or colon (the separator
// itself is removed), leaving the folder; a path without either is left as
// it is. 1, or 0 for null.
int StripFileName(char* path);

// The first case-insensitive occurrence of pattern in text, or null. Both
// are compared over at most their first 1,023 bytes (ASCII letters are
// folded; a double-byte character is compared whole, and a match starts on
// a character, never on a trail byte).
const char* StrStrNoCase(const char* text, const char* pattern);
char* StrStrNoCase(char* text, const char* pattern);

// After "0x" or "0X": hexadecimal digits up to the first other character
// ("0x" alone is 0); otherwise atoi. Null gives 0.
int ParseInt(const char* text);

// Reads the next number of a list separated by spaces and commas: skips
// spaces and commas; if anything is left, *value = atoi of it (else *value
// is unchanged); skips the number up to the next space, comma or end, then
// spaces and commas, and returns the position reached. Null for a null or
// empty text.
const char* NextListInt(const char* text, int* value);

// "a.b.c.d" as a << 24 | b << 16 | c << 8 | d after skipping characters up to
// the first digit or comma; up to four parts, each kept as a byte (larger
// numbers wrap modulo 256), missing parts 0, a part that is not a number 0.
uint32_t ParseDottedVersion(const char* text);
