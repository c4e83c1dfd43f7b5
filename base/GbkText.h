// The one place that knows how double-byte text of code page 936 is built.
//
// A byte 0x81 ... 0xFE with a byte behind it starts a double-byte
// character of two bytes; every other byte is a character of its own, and so
// is a lead byte with nothing behind it (the text's last byte, or the byte
// before its NUL). A trail byte (0x40 ... 0xFE) may look like ASCII (0x5C
// '\', 0x7C '|', letters), so what a byte is can only be known by walking
// the text from its start: every walk over program text goes through these
// functions.
#pragma once

#include <cstddef>

// Whether c starts a double-byte character.
inline bool GbkIsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Bytes of the character at p in a text with `rest` bytes from p on: 2 for a
// lead byte with a byte behind it, else 1 (0 when rest is 0).
inline size_t GbkCharSize(const char* p, size_t rest) {
  if (rest == 0) return 0;
  return rest > 1 && GbkIsLeadByte(static_cast<unsigned char>(p[0])) ? 2 : 1;
}
// The same in a NUL-terminated text (1 at its NUL).
inline size_t GbkCharSize(const char* p) {
  return GbkIsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != 0 ? 2 : 1;
}

// Step forward: the character after the one at p in a NUL-terminated text
// (p itself at its NUL).
inline const char* GbkNext(const char* p) { return *p ? p + GbkCharSize(p) : p; }
inline char* GbkNext(char* p) { return *p ? p + GbkCharSize(p) : p; }

// Step back: the start of the character that ends at p, in a text that
// starts at `start` (start itself when p is start).
const char* GbkPrev(const char* start, const char* p);

// Cut: the longest start of a text of len bytes that fits in limit bytes
// without splitting a double-byte character.
size_t GbkFit(const char* text, size_t len, size_t limit);

// Search: the first character c (a single-byte character, or 0 for the
// terminator) in a NUL-terminated text, never a trail byte; null when there
// is none.
const char* GbkFindChar(const char* text, int c);
// The first and the last character c in a text of len bytes (NUL is a byte
// like any other here); null when there is none.
const char* GbkFindChar(const char* text, size_t len, int c);
const char* GbkFindLastChar(const char* text, size_t len, int c);

// Case-insensitive search: the first character of text (textLen bytes) at
// which pattern (patternLen bytes) stands, ASCII letters folded and
// double-byte characters compared as they are; a match starts and ends on
// character boundaries. An empty pattern matches at text; null when there
// is no match.
const char* GbkFindNoCase(const char* text, size_t textLen, const char* pattern, size_t patternLen);

// Case change in place of a text of len bytes: ASCII letters only, a
// double-byte character is left as it is (its trail byte may look like a
// letter).
void GbkToLower(char* text, size_t len);
void GbkToUpper(char* text, size_t len);

// Case-insensitive comparison of two NUL-terminated texts (negative, 0 or
// positive, as _stricmp for ASCII): ASCII letters folded, double-byte
// characters compared byte by byte as they are.
int GbkCompareNoCase(const char* a, const char* b);
