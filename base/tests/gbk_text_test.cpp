// The double-byte text helper over one table of texts: for each, where its
// characters start. Stepping, cutting and searching are all checked against
// those boundaries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/GbkText.h"

namespace {

struct TextCase {
  const char* what;
  std::string text;
  std::vector<size_t> starts;  // where each character starts
};

const TextCase TEXTS[] = {
    {"ASCII", "ab\\|c", {0, 1, 2, 3, 4}},
    {"whole pairs", "\xB1\xAB\xD6\xD0", {0, 2}},
    {"pairs and ASCII", "a\xB1\xAB" "b\xD6\xD0", {0, 1, 3, 4}},
    {"lowest and highest pair", "\x81\x40\xFE\xFE", {0, 2}},
    {"lone lead byte at the end", "a\xB1", {0, 1}},
    {"0x5C as a trail byte", "\xB1\x5C" "x\\y", {0, 2, 3, 4}},
    {"0x7C as a trail byte", "\xD5\x7C|", {0, 2}},
    {"0x80 and 0xFF lead nothing", "\x80" "a\xFF" "b", {0, 1, 2, 3}},
    {"a pair's trail byte is a lead byte", "\xB1\xB1\xB1", {0, 2}},
};

TEST(GbkText, StepsCutsAndFindsOnCharacterBoundaries) {
  for (const TextCase& c : TEXTS) {
    SCOPED_TRACE(c.what);
    const char* s = c.text.c_str();
    const size_t len = c.text.size();
    std::vector<size_t> ends(c.starts.begin() + 1, c.starts.end());
    ends.push_back(len);

    // Forward: GbkNext and GbkCharSize visit exactly the starts.
    std::vector<size_t> seen;
    for (const char* p = s; *p; p = GbkNext(p)) seen.push_back(size_t(p - s));
    EXPECT_EQ(seen, c.starts);
    EXPECT_EQ(GbkNext(s + len), s + len);  // at the NUL it stays
    for (size_t i = 0; i < c.starts.size(); ++i) {
      const size_t at = c.starts[i];
      EXPECT_EQ(GbkCharSize(s + at, len - at), ends[i] - at) << "at " << at;
      EXPECT_EQ(GbkCharSize(s + at), ends[i] - at) << "at " << at;
    }
    EXPECT_EQ(GbkCharSize(s + len, 0), 0u);

    // Back: from each character's end to its start.
    for (size_t i = 0; i < c.starts.size(); ++i) EXPECT_EQ(GbkPrev(s, s + ends[i]), s + c.starts[i]);
    EXPECT_EQ(GbkPrev(s, s), s);

    // Cut: the longest start within each width is the last end within it.
    for (size_t limit = 0; limit <= len + 1; ++limit) {
      size_t expect = 0;
      for (size_t e : ends)
        if (e <= limit) expect = e;
      EXPECT_EQ(GbkFit(s, len, limit), expect) << "width " << limit;
    }

    // Search: a separator is found only where a character starts with it.
    for (char sep : {'\\', '|'}) {
      const char* hit = GbkFindChar(s, sep);
      size_t expect = SIZE_MAX;
      for (size_t at : c.starts)
        if (expect == SIZE_MAX && s[at] == sep && GbkCharSize(s + at) == 1) expect = at;
      EXPECT_EQ(hit ? size_t(hit - s) : SIZE_MAX, expect) << "finding " << sep;
      EXPECT_EQ(GbkFindChar(s, len, sep), hit) << "finding " << sep << " within its length";
      size_t last = SIZE_MAX;
      for (size_t at : c.starts)
        if (s[at] == sep && GbkCharSize(s + at) == 1) last = at;
      const char* lastHit = GbkFindLastChar(s, len, sep);
      EXPECT_EQ(lastHit ? size_t(lastHit - s) : SIZE_MAX, last) << "finding the last " << sep;
    }
    EXPECT_EQ(GbkFindChar(s, 0), s + len);
  }
}

TEST(GbkText, CaseFoldsOnlyAsciiLettersAndMatchesWholeCharacters) {
  const struct {
    const char* text;
    const char* pattern;
    int at;  // -1: no match
  } finds[] = {
      {"Hello World", "WORLD", 6},
      {"abc", "", 0},
      {"", "", 0},
      {"abc", "abcd", -1},
      {"\xB1\x41" "a", "A", 2},         // the trail byte 0x41 is not an 'A'
      {"\xB1\x41" "a", "\xB1\x61", -1},  // nor is a trail byte folded
      {"x\xB1\xAB" "y", "\xB1\xAB" "Y", 1},
      {"\xB1\xB1\xB1", "\xB1\xB1", 0},  // the match starts on a character
      {"a\xB1\xB1\xB1", "\xB1\xB1\xB1", 1},
      {"\xB1\xAB", "\xB1", -1},  // half a character is no match
  };
  for (const auto& f : finds) {
    const char* hit = GbkFindNoCase(f.text, std::strlen(f.text), f.pattern, std::strlen(f.pattern));
    EXPECT_EQ(hit ? int(hit - f.text) : -1, f.at) << f.text << " / " << f.pattern;
  }

  std::string text = "Ab\xB1\x41z\xB1\x61";  // the trail bytes look like 'A' and 'a'
  GbkToLower(&text[0], text.size());
  EXPECT_EQ(text, "ab\xB1\x41z\xB1\x61");
  GbkToUpper(&text[0], text.size());
  EXPECT_EQ(text, "AB\xB1\x41Z\xB1\x61");

  const struct {
    const char* a;
    const char* b;
    int sign;
  } compares[] = {
      {"Section", "sECTION", 0},
      {"abc", "abd", -1},
      {"ab", "abc", -1},
      {"\xB1\x41", "\xB1\x61", -1},  // double-byte characters are not folded
      {"\xB1\x41", "\xB1\x41", 0},
      {"\xB1", "\xB1\x41", -1},     // a lone lead byte before the end
  };
  for (const auto& c : compares) {
    const int r = GbkCompareNoCase(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    const int back = GbkCompareNoCase(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " / " << c.a;
  }
}

}  // namespace
