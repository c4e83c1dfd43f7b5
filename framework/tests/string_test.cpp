// CString: construction, extraction, searching and case over GBK text, the
// writable buffer and formatting.
#include <gtest/gtest.h>

#include <string>

#include "framework/afxstr.h"

namespace {
// Double-byte characters whose trail byte is an ASCII letter or separator.
const char LEAD_A[] = "\x81\x41";   // trail 'A'
const char LEAD_BS[] = "\x95\x5c";  // trail '\'
const char LEAD_LA[] = "\x81\x61";  // trail 'a'

// Copies by the stored length rather than up to a terminator, so a wrong GetLength makes the
// comparisons fail too.
std::string S(const CString& s) { return std::string((const char*)s, s.GetLength()); }
}  // namespace

TEST(CStringTest, BuildsAssignsAndConcatenates) {
  CString empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_STREQ("", (const char*)empty);
  CString a("abc"), b(a), c('x', 3), d("abcdef", 4), n((const char*)nullptr);
  EXPECT_EQ("abc", S(b));
  EXPECT_EQ("xxx", S(c));
  EXPECT_EQ("abcd", S(d));
  EXPECT_TRUE(n.IsEmpty());
  CString s = a + "-" + b + '!';
  EXPECT_EQ("abc-abc!", S(s));
  s = "z" + s;
  EXPECT_EQ("zabc-abc!", S(s));
  // Source and target are the same buffer, and the text grows from 9 to 18 characters, so the
  // append must not read from storage it has already released.
  s += s;  // appending itself
  EXPECT_EQ("zabc-abc!zabc-abc!", S(s));
  s = s.Mid(1, 3);  // assigning a part of itself
  EXPECT_EQ("abc", S(s));
  s = s;
  EXPECT_EQ("abc", S(s));
  s.Empty();
  EXPECT_EQ(0, s.GetLength());
  s += "grows";
  EXPECT_EQ("grows", S(s));
}

TEST(CStringTest, ComparesByBytesAndIgnoringAsciiCase) {
  CString abc("abc");
  EXPECT_TRUE(abc == "abc");
  EXPECT_TRUE("abc" == abc);
  EXPECT_TRUE(abc != "abd");
  EXPECT_TRUE(abc < "abd");
  EXPECT_TRUE(abc > "ab");
  EXPECT_TRUE(abc <= CString("abc"));
  EXPECT_TRUE("b" > abc);
  // 0xb0 is 176 as an unsigned byte and sorts after 'z' (122); as a signed char it would be -80
  // and sort before it.
  EXPECT_TRUE(CString("\xb0\xa1") > "z");  // bytes compare unsigned

  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0},
      {"Hello", "hellO", 0},
      {"abc", "abd", -1},
      {"b", "A", 1},
      {"", "", 0},
      {"", "a", -1},
      // The trail bytes 'A' and 'a' are different characters, not case forms.
      {"\x81\x41x", "\x81\x61X", -1},
      {"\x81\x41", "\x81\x41", 0},
  };
  for (const Case& c : cases) {
    // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before comparing.
    int r = CString(c.a).CompareNoCase(c.b);
    EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
  }
}

TEST(CStringTest, ExtractionClampsToTheString) {
  CString s("0123456789");
  // A negative start counts as 0 without shortening the count, so Mid(-5, 3) gives "012"; a
  // negative count gives an empty string, and a count past the end stops there.
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {S(s.Mid(3)), "3456789"},   {S(s.Mid(3, 2)), "34"},  {S(s.Mid(8, 10)), "89"},
      {S(s.Mid(20)), ""},         {S(s.Mid(-5, 3)), "012"}, {S(s.Mid(2, -1)), ""},
      {S(s.Left(3)), "012"},      {S(s.Left(99)), "0123456789"}, {S(s.Left(-1)), ""},
      {S(s.Right(3)), "789"},     {S(s.Right(99)), "0123456789"}, {S(s.Right(0)), ""},
      {S(s.SpanIncluding("0123")), "0123"}, {S(s.SpanExcluding("5")), "01234"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got);
}

TEST(CStringTest, SearchesNeverMatchATrailByte) {
  CString t = CString(LEAD_A) + "A" + LEAD_BS + "\\x";
  // bytes: 81 41 'A' 95 5c '\' 'x'
  EXPECT_EQ(2, t.Find('A'));
  EXPECT_EQ(5, t.Find('\\'));
  EXPECT_EQ(5, t.ReverseFind('\\'));
  EXPECT_EQ(-1, CString(LEAD_BS).ReverseFind('\\'));
  EXPECT_EQ(-1, CString(LEAD_A).Find('A'));
  // The trail byte 41 followed by 'B' spells "AB" at offset 1, but that offset lies inside a
  // character.
  EXPECT_EQ(-1, (CString(LEAD_A) + "B").Find("AB"));
  EXPECT_EQ(2, t.Find("A"));
  EXPECT_EQ(3, t.Find(LEAD_BS));
  // Offset 4 is the trail byte 5c of the character at 3, so even a search started there must go on
  // to the real backslash at 5.
  EXPECT_EQ(5, t.Find('\\', 4));
  EXPECT_EQ(-1, t.Find('A', 3));
  EXPECT_EQ(0, t.Find(""));
  EXPECT_EQ(-1, t.Find("zz"));
  // The earliest position in the text wins, not the order of the set: 'A' stands at 2 and 'x' at
  // 6.
  EXPECT_EQ(2, t.FindOneOf("xA"));
  EXPECT_EQ(0, t.FindOneOf(LEAD_A));

  // The bytes are a, 5c, 95, 5c, 5c, b, of which only the second and fifth are separators, hence
  // two replacements.
  CString path = CString("a\\") + LEAD_BS + "\\b";
  EXPECT_EQ(2, path.Replace('\\', '/'));
  EXPECT_EQ(std::string("a/") + LEAD_BS + "/b", S(path));
  EXPECT_EQ(1, path.Replace("/b", "/c.txt"));
  EXPECT_EQ(std::string("a/") + LEAD_BS + "/c.txt", S(path));
  CString r = CString(LEAD_BS) + "\\\\";
  EXPECT_EQ(2, r.Remove('\\'));
  EXPECT_EQ(LEAD_BS, S(r));
}

TEST(CStringTest, CaseAndTrimLeaveDoubleByteCharactersAlone) {
  // Folding byte by byte would turn 81 41 into 81 61, which is another character; only the
  // single-byte letters may change.
  CString s = CString(LEAD_A) + "bC" + LEAD_LA;
  s.MakeLower();
  EXPECT_EQ(std::string(LEAD_A) + "bc" + LEAD_LA, S(s));
  s.MakeUpper();
  EXPECT_EQ(std::string(LEAD_A) + "BC" + LEAD_LA, S(s));

  // Reversal works on characters, so the pair 81 41 moves to the front with its two bytes still in
  // order.
  CString rev = CString("ab") + LEAD_A;
  rev.MakeReverse();
  EXPECT_EQ(std::string(LEAD_A) + "ba", S(rev));

  CString t = CString("  \t") + LEAD_A + " x \r\n";
  t.TrimRight();
  t.TrimLeft();
  EXPECT_EQ(std::string(LEAD_A) + " x", S(t));
  CString u = CString("xx") + LEAD_A;  // trail byte 'A' is not trimmed as 'A'
  u.TrimRight('A');
  EXPECT_EQ(std::string("xx") + LEAD_A, S(u));
  u.TrimLeft("x");
  EXPECT_EQ(LEAD_A, S(u));
}

TEST(CStringTest, InsertsAndDeletesWithinBounds) {
  CString s("ace");
  // Insert and Delete return the resulting length, also when an index or count had to be clamped.
  EXPECT_EQ(4, s.Insert(1, 'b'));
  EXPECT_EQ(5, s.Insert(3, "d"));
  EXPECT_EQ(6, s.Insert(99, "f"));
  EXPECT_EQ("abcdef", S(s));
  EXPECT_EQ(4, s.Delete(1, 2));
  EXPECT_EQ("adef", S(s));
  EXPECT_EQ(2, s.Delete(2, 99));
  // A start beyond the end deletes nothing and still reports the unchanged length.
  EXPECT_EQ(2, s.Delete(10, 1));
  EXPECT_EQ("ad", S(s));
  s.SetAt(1, 'z');
  s.SetAt(9, 'q');  // outside: ignored
  EXPECT_EQ("az", S(s));
}

TEST(CStringTest, FormatsTextOfAnyLength) {
  CString s;
  // %05.1f pads to five characters in all, so 3.14159 becomes "003.1".
  s.Format("%d-%s-%05.1f-%c", -42, "x", 3.14159, 'q');
  EXPECT_EQ("-42-x-003.1-q", S(s));
  std::string big(5000, 'y');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ("[" + big + "]", S(s));
  s.Format("%s", "");
  EXPECT_TRUE(s.IsEmpty());
  // Formatting into itself reads the old text before it is replaced.
  s = "old";
  s.Format("%s+%s", (const char*)s, "new");
  EXPECT_EQ("old+new", S(s));
}

TEST(CStringTest, BufferAccessSetsTheLength) {
  CString s;
  char* p = s.GetBuffer(10);
  // GetBuffer(10) gives room for ten characters plus the terminator, hence the size of 11.
  std::snprintf(p, 11, "%s", "abc");
  s.ReleaseBuffer();
  EXPECT_EQ(3, s.GetLength());
  EXPECT_EQ("abc", S(s));

  p = s.GetBuffer(4);
  EXPECT_STREQ("abc", p);  // keeps the text
  // This overwrites the terminator after "abc", so the release must be given the length 4 instead
  // of searching for the end.
  p[3] = 'd';
  s.ReleaseBuffer(4);
  EXPECT_EQ("abcd", S(s));
  // Asking for no room keeps the text, and releasing with 2 then cuts "abcd" to "ab".
  s.GetBuffer(0);
  s.ReleaseBuffer(2);
  EXPECT_EQ("ab", S(s));

  CString e;
  e.GetBuffer(0);
  e.ReleaseBuffer();
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_EQ(5, (int)strlen(e.GetBufferSetLength(5)) >= 0 ? e.GetLength() : -1);
  // Giving back spare room must not touch the length.
  e.FreeExtra();
  EXPECT_EQ(5, e.GetLength());
}
