/*
 * Runs the QMUtil.h helpers against known results. The random generator is compared with the same
 * recurrence worked out in the test, FileExists with a probe file made and removed in the working
 * directory, and the string helpers with tables of input and expected output. The list reader is
 * driven by feeding its returned pointer back in until that pointer stands on the closing NUL.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/services/QMUtil.h"

namespace {

TEST(QMRandom, SeededSequenceFollowsTheGenerator) {
  CQMRandom r;
  r.SetSeed(0);
  EXPECT_EQ(r.Next(), 0);    // state 1
  EXPECT_EQ(r.Next(), 346);  // state 22695478
  r.SetSeed(12345);
  uint32_t state = 12345;
  for (int i = 0; i < 1000; ++i) {
    // uint32_t arithmetic wraps at 2^32, and the number handed out is bits 16 to 30 of the state,
    // so it lies between 0 and 32767.
    state = state * 22695477u + 1u;
    int v = r.Next();
    ASSERT_EQ(v, int((state >> 16) & 0x7FFF));
  }
  r.SetSeed(7);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Rand(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
  }
  EXPECT_EQ(r.Rand(0), 0);  // no division by zero
}

TEST(FileExists, FindsFilesAndFolders) {
  const char* name = "file_exists_probe.txt";
  // A probe left behind by an aborted run would make the first check fail.
  std::remove(name);
  EXPECT_FALSE(FileExists(name));
  std::FILE* f = std::fopen(name, "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  EXPECT_TRUE(FileExists(name));
  EXPECT_TRUE(FileExists("."));
  EXPECT_TRUE(FileExists("./"));
  EXPECT_TRUE(FileExists("../"));
#ifdef _WIN32
  EXPECT_TRUE(FileExists(".\\"));
#endif
  EXPECT_FALSE(FileExists(nullptr));
  EXPECT_FALSE(FileExists(""));
  std::remove(name);
}

// The string helpers over one table: function, input, expected result.
TEST(StringHelpers, EdgeCases) {
  struct IntCase {
    const char* what;
    int (*fn)(const char*);
    const char* text;
    long long expect;
  };
  auto version = [](const char* t) { return int(ParseDottedVersion(t)); };
  // A version takes one byte per part, the first in the top byte, so 300 becomes 300 - 256 = 44 =
  // 0x2C, and 4294967297, which is 2^32 + 1, becomes 1.
  const IntCase ints[] = {
      {"hex lower", ParseInt, "0x1f", 31},
      {"hex upper", ParseInt, "0X1F", 31},
      {"hex mixed case, stops at other", ParseInt, "0xAbz9", 0xAB},
      {"0x alone", ParseInt, "0x", 0},
      {"decimal with tail", ParseInt, "12abc", 12},
      {"negative", ParseInt, "-7", -7},
      {"not a number", ParseInt, "abc", 0},
      {"decimal overflow saturates", ParseInt, "99999999999", 2147483647},
      {"null", ParseInt, nullptr, 0},
      {"version", version, "2.6.0.13", 0x0206000D},
      {"prefix skipped", version, "V2.6", 0x02060000},
      {"four parts at most", version, "1.2.3.4.5", 0x01020304},
      {"parts wrap at 256", version, "300.1", 0x2C010000},
      {"part that is no number", version, "1.x.3", 0x01000300},
      {"huge part without overflow", version, "4294967297.1", 0x01010000},
      {"no digits", version, "abc", 0},
      {"null version", version, nullptr, 0},
  };
  for (const IntCase& c : ints) EXPECT_EQ(c.fn(c.text), int(c.expect)) << c.what;

  struct StripCase {
    const char* in;
    const char* out;
  } strips[] = {
      {"C:\\Games\\app.exe", "C:\\Games"},
      {"C:app.exe", "C"},
      {"app.exe", "app.exe"},
      {"dir\\", "dir"},
      {"\xB1\x5C" "dir\\x", "\xB1\x5C" "dir"},  // a double-byte character ending in 0x5C is no separator
      {"\xB1\x5C", "\xB1\x5C"},
  };
  for (const StripCase& c : strips) {
    // StripFileName cuts the text in place, so it gets a writable copy; the + 1 takes the NUL
    // along.
    std::vector<char> buf(c.in, c.in + std::strlen(c.in) + 1);
    // The result is 1 even where no separator was found and the text stays as it was, as with
    // app.exe.
    EXPECT_EQ(StripFileName(buf.data()), 1);
    EXPECT_STREQ(buf.data(), c.out) << c.in;
  }
  EXPECT_EQ(StripFileName(nullptr), 0);

  struct FindCase {
    const char* text;
    const char* pattern;
    int at;  // -1 = not found
  } finds[] = {
      {"Hello World", "world", 6}, {"Hello World", "WORLD", 6}, {"abc", "", 0},
      {"abc", "abcd", -1},         {"abc", "x", -1},
  };
  for (const FindCase& c : finds) {
    const char* hit = StrStrNoCase(c.text, c.pattern);
    EXPECT_EQ(hit ? int(hit - c.text) : -1, c.at) << c.text << " / " << c.pattern;
  }
  EXPECT_EQ(StrStrNoCase(static_cast<const char*>(nullptr), "a"), nullptr);
  std::string longText(1500, 'a');
  longText += "needle";
  EXPECT_EQ(StrStrNoCase(longText.c_str(), "needle"), nullptr);  // beyond the 1,023 compared
}

TEST(NextListInt, ReadsASpaceAndCommaSeparatedList) {
  const char* p = " 10, 20 ,30";
  std::vector<int> got;
  int v = -1;
  while ((p = NextListInt(p, &v)) != nullptr) {
    got.push_back(v);
    // At the end of the text another call would return null, and p would be lost for the checks
    // behind the loop.
    if (!*p) break;
  }
  EXPECT_EQ(got, (std::vector<int>{10, 20, 30}));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "");
  EXPECT_EQ(NextListInt(p, &v), nullptr);
  EXPECT_EQ(NextListInt(nullptr, &v), nullptr);
  v = 5;
  // Separators alone still give a non-null pointer, so the result does not tell a caller whether a
  // number was read.
  const char* rest = NextListInt(" , ", &v);
  EXPECT_EQ(v, 5);  // nothing left: value unchanged
  EXPECT_STREQ(rest, "");
}

}  // namespace
