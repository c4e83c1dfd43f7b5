/*
 * Walks, cuts, searches and compares code page 936 text, moving by GbkCharSize so that a trail
 * byte is not taken for a letter. The case-blind routines fold through FoldAscii, and
 * GbkFindNoCase leaves the test at each position to MatchesAt. No state is kept between calls, and
 * a text passed in has to begin on a character boundary.
 */
#include "base/GbkText.h"

#include <cstring>

namespace {

unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// Whether pattern stands at the start of text, character by character.
bool MatchesAt(const char* text, size_t textLen, const char* pattern, size_t patternLen) {
  size_t i = 0;
  while (i < patternLen) {
    const size_t n = GbkCharSize(pattern + i, patternLen - i);
    // Sizes must agree before bytes are compared: a pattern ending in a lone lead byte has size 1
    // there, so it cannot match half of a double-byte character.
    if (i >= textLen || GbkCharSize(text + i, textLen - i) != n) return false;
    if (n == 1) {
      if (FoldAscii(static_cast<unsigned char>(text[i])) != FoldAscii(static_cast<unsigned char>(pattern[i])))
        return false;
    } else if (std::memcmp(text + i, pattern + i, 2) != 0) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

namespace {

void ChangeCase(char* text, size_t len, char from, int shift) {
  for (size_t i = 0; i < len;) {
    const size_t n = GbkCharSize(text + i, len - i);
    if (n == 1 && text[i] >= from && text[i] <= from + 25) text[i] = static_cast<char>(text[i] + shift);
    i += n;
  }
}

}  // namespace

void GbkToLower(char* text, size_t len) { ChangeCase(text, len, 'A', 'a' - 'A'); }
void GbkToUpper(char* text, size_t len) { ChangeCase(text, len, 'a', 'A' - 'a'); }

const char* GbkPrev(const char* start, const char* p) {
  const char* prev = start;
  for (const char* q = start; q < p;) {
    prev = q;
    q += GbkCharSize(q, static_cast<size_t>(p - q));
  }
  return prev;
}

size_t GbkFit(const char* text, size_t len, size_t limit) {
  if (len <= limit) return len;
  size_t n = 0;
  while (n < len) {
    const size_t step = GbkCharSize(text + n, len - n);
    // With limit 4 and one ASCII letter before two double-byte characters, n goes 1, 3 and stays
    // there, since 5 would pass the limit.
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

const char* GbkFindChar(const char* text, int c) {
  for (const char* p = text;; p = GbkNext(p)) {
    // c is tested ahead of the end, which is how a search for 0 finds the terminator.
    if (*p == static_cast<char>(c)) return p;
    if (!*p) return nullptr;
  }
}

const char* GbkFindChar(const char* text, size_t len, int c) {
  for (size_t i = 0; i < len; i += GbkCharSize(text + i, len - i))
    if (text[i] == static_cast<char>(c) && GbkCharSize(text + i, len - i) == 1) return text + i;
  return nullptr;
}

const char* GbkFindLastChar(const char* text, size_t len, int c) {
  const char* last = nullptr;
  // A hit is one byte long, so p + 1 is again a character boundary to search from.
  for (const char* p = text; (p = GbkFindChar(p, len - static_cast<size_t>(p - text), c)) != nullptr; ++p) last = p;
  return last;
}

const char* GbkFindNoCase(const char* text, size_t textLen, const char* pattern, size_t patternLen) {
  for (size_t i = 0; i + patternLen <= textLen; i += GbkCharSize(text + i, textLen - i)) {
    if (MatchesAt(text + i, textLen - i, pattern, patternLen)) return text + i;
    if (i == textLen) break;
  }
  return nullptr;
}

int GbkCompareNoCase(const char* a, const char* b) {
  const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
  for (;;) {
    // One double-byte side is enough to come here. The pointers move by 2 only after both bytes
    // proved equal, so neither can pass its NUL.
    if (GbkCharSize(reinterpret_cast<const char*>(x)) == 2 || GbkCharSize(reinterpret_cast<const char*>(y)) == 2) {
      if (x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
      if (x[1] != y[1]) return x[1] < y[1] ? -1 : 1;
      x += 2;
      y += 2;
      continue;
    }
    const unsigned char cx = FoldAscii(*x), cy = FoldAscii(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
    ++x;
    ++y;
  }
}
