// The portable INI reader answers as the system's profile functions do.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ProfileReader.h"

namespace {

// Every query runs against every text, so a section present in one file also tests the
// missing-section answer in the others.
const char* const FILES[] = {
    // Names, blanks, quotes, empty values and lines without '='.
    "; comment\r\n[Info]\r\n  Version =  1200  \r\nName=\"quoted value\"\r\nSingle='x'\r\n"
    "Lone=\"\r\nMixed=\"ab'\r\nEmpty=\r\nNoEquals\r\nversion=second\r\n",
    // Repeated sections and keys, letter case, bare line feeds.
    "[info]\nVersion=7\n[Other]\nk=v\n[INFO]\nVersion=8\nLater=late\n[other]\nk=w\nx=y\n",
    // Integers.
    "[Numbers]\ndec=42\nneg= -17\nhex=0x1F\ntail=12abc\nword=abc\nquoted=\"77\"\nempty=\n"
    "plus=+5\nspaced=  9 9\n",
    // Fan lists, with one longer than the reading buffer.
    "[mode3]\r\ncolor2=1 2 3\r\n[MODE0]\r\nCOLOR0=11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\r\n",
    // Blanks inside the brackets.
    "[ Spaced ]\nk=inside\n",
    // No sections at all.
    "Version=5\nk=v\n",
};

// The size is the buffer length passed to both readers, terminator included. Small sizes force a
// cut: with size 3, the value 1200 has room only for "12" and the NUL.
const struct {
  const char* section;
  const char* key;
  int size;
} QUERIES[] = {
    {"Info", "Version", 64}, {"INFO", "version", 64}, {"Info", "Name", 64},
    {"Info", "Name", 6},     {"Info", "Single", 64},  {"Info", "Lone", 64},
    {"Info", "Mixed", 64},   {"Info", "Empty", 64},   {"Info", "Later", 64},
    {"Info", "Version", 3},  {"Other", "k", 64},      {"Other", "x", 64},
    {"Numbers", "dec", 64},  {"Numbers", "neg", 64},  {"Numbers", "quoted", 64},
    {"Numbers", "spaced", 64}, {"mode3", "color2", 64}, {"mode0", "color0", 20},
    {"mode0", "color0", 256}, {"Missing", "k", 64},   {"Info", "Missing", 64},
    {"Info", "NoEquals", 64}, {" Spaced ", "k", 64},  {"Spaced", "k", 64},
    {"Info", " Version ", 64}, {"Info", "Version ", 2},
};

// These cover signs, hexadecimal, trailing letters, quotes, and empty or absent values, where
// integer parsing is most likely to differ.
const char* const INT_KEYS[][2] = {
    {"Info", "Version"},  {"Info", "Name"},      {"Info", "Empty"},     {"Numbers", "dec"},
    {"Numbers", "neg"},   {"Numbers", "hex"},    {"Numbers", "tail"},   {"Numbers", "word"},
    {"Numbers", "quoted"}, {"Numbers", "empty"}, {"Numbers", "plus"},   {"Numbers", "spaced"},
    {"Numbers", "absent"}, {"Missing", "k"},
};

// The system's answers are the expected values, so no result is written down here; both readers
// get the same file, names, default and size.
TEST(ProfileWine, ReaderMatchesTheSystemProfileFunctions) {
  int index = 0;
  for (const char* text : FILES) {
    // The leading ".\" matters: given a bare file name, the system functions look in the Windows
    // directory instead of the current one.
    const std::string path = ".\\profile" + std::to_string(index++) + ".ini";
    // Binary mode keeps the bare line feeds, which text mode on Windows would turn into CR LF.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs(text, f);
    std::fclose(f);

    CProfileReader reader;
    ASSERT_TRUE(reader.Load(path.c_str()));
    for (const auto& q : QUERIES) {
      char mine[256], theirs[256];
      // A nonzero fill keeps an untouched buffer from passing for an empty string.
      std::memset(mine, 0x55, sizeof mine);
      std::memset(theirs, 0x55, sizeof theirs);
      // The default ends in two blanks, so the handling of trailing blanks in a default is
      // compared as well.
      int a = reader.GetString(q.section, q.key, "dflt  ", mine, q.size);
      int b = static_cast<int>(
          GetPrivateProfileStringA(q.section, q.key, "dflt  ", theirs, q.size, path.c_str()));
      EXPECT_EQ(b, a) << path << " " << q.section << "/" << q.key << " size " << q.size;
      EXPECT_STREQ(theirs, mine) << path << " " << q.section << "/" << q.key << " size " << q.size;
    }
    for (const auto& k : INT_KEYS) {
      // The system function returns an unsigned value; the cast turns it back into a negative
      // number for keys such as neg=-17.
      EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA(k[0], k[1], 1000, path.c_str())),
                reader.GetInt(k[0], k[1], 1000))
          << path << " " << k[0] << "/" << k[1];
    }
    std::remove(path.c_str());
  }
}

}  // namespace
