// The INI reader, the fan-list file's lists, version and checksum, and its
// replacement by the copy the server sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongObj.h"
#include "base/ProfileReader.h"

namespace {

// Exercises the fan-list file from its text form up to a running table. Small files with exact
// bytes are written to the working folder, loaded through the INI reader, the judge or the table
// object, and the resulting lists, version and checksum are compared. The first tests use scratch
// names that they remove themselves. The fixture-based ones overwrite the file named by
// FAN_FILE_NAME, so their TearDown has to put the shipped copy back for whatever runs next. The
// last group checks that a server payload either replaces file and lists together or leaves both
// as they were.
void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps \r\n and \n exactly as given, which the checksum and the byte-for-byte
  // comparisons rely on.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Falls back to the current folder when VEKO_SOURCE_DIR is unset, so a run without it has to start
// in the source root.
std::string ShippedFanFile() {
  const char* src = std::getenv("VEKO_SOURCE_DIR");
  return std::string(src ? src : ".") + "/assets/fans.dat";
}

// Mixes \r\n and bare \n line ends, and holds a NUL inside one value. Callers therefore pass
// sizeof minus one as the length; strlen would stop at that NUL and lose every section after it.
const char INI_TEXT[] =
    "; comment line\r\n"
    "[Info]\r\n"
    "  Version =  1200  \r\n"
    "Name=\"quoted value\"\r\n"
    "Single='x'\r\n"
    "Lone=\"\r\n"
    "Mixed=\"ab'\r\n"
    "Nul=\"ab\0cd\"\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "version=second key of the name\r\n"
    "[ info2 ]\r\n"
    "k=v\r\n"
    "[INFO]\r\n"
    "Later=in a second section of the name\r\n"
    "[Numbers]\n"
    "dec=42\n"
    "neg= -17\n"
    "hex=0x1F\n"
    "tail=12abc\n"
    "word=abc\n"
    "quoted=\"77\"\n"
    "empty=\n";

TEST(ProfileReader, StringsFollowTheProfileRules) {
  CProfileReader ini;
  ini.LoadText(INI_TEXT, sizeof(INI_TEXT) - 1);
  const struct {
    const char* section;
    const char* key;
    const char* def;
    int size;
    const char* text;
  } cases[] = {
      {"Info", "Version", "d", 64, "1200"},            // names trimmed, value trimmed
      {"info", "VERSION", "d", 64, "1200"},            // case-insensitive, first key wins
      {"Info", "Name", "d", 64, "quoted value"},       // one pair of quotes stripped
      {"Info", "Single", "d", 64, "x"},
      {"Info", "Lone", "d", 64, "\""},                 // a lone quote stays
      {"Info", "Mixed", "d", 64, "\"ab'"},             // unmatched quotes stay
      {"Info", "Nul", "d", 64, "\"ab"},                // a NUL byte ends the value
      {"Info", "Empty", "d", 64, ""},                  // present but empty: no default
      {"Info", "NoEquals", "dflt  ", 64, "dflt"},      // no value: default, trailing spaces cut
      {"Info", "Later", "d", 64, "d"},                 // only the first [Info] is searched
      {"info2", "k", "d", 64, "v"},                    // blanks in the brackets do not count
      {" Info ", " Version ", "d", 64, "1200"},        // nor around the names asked for
      {"Info", "Version", "d", 3, "12"},               // cut to the buffer, NUL-terminated
      {"Info", "Name", "d", 6, "quote"},
      {"Missing", "Version", nullptr, 64, ""},
      {"Info", "Missing", "fallback", 5, "fall"},
  };
  for (const auto& c : cases) {
    char out[64];
    // The return value is the number of characters stored, without the terminator: "1200" read
    // into 3 bytes gives "12" and 2.
    int n = ini.GetString(c.section, c.key, c.def, out, c.size);
    EXPECT_STREQ(c.text, out) << c.section << "/" << c.key << " size " << c.size;
    EXPECT_EQ(static_cast<int>(std::string(c.text).size()), n) << c.key;
  }
  // With size 0 there is no room even for a terminator, so the single byte must stay as it was.
  char untouched = 'x';
  EXPECT_EQ(0, ini.GetString("Info", "Version", "d", &untouched, 0));
  EXPECT_EQ('x', untouched);
}

TEST(ProfileReader, Integers) {
  CProfileReader ini;
  ini.LoadText(INI_TEXT, sizeof(INI_TEXT) - 1);
  // A number is read as far as it goes: "12abc" gives 12 and "abc" gives 0. The default 5 appears
  // only when the value is empty or the key is absent, not when the text is no number.
  const struct {
    const char* key;
    int value;
  } cases[] = {{"dec", 42}, {"neg", -17}, {"hex", 31}, {"tail", 12}, {"word", 0},
               {"quoted", 77}, {"empty", 5}, {"absent", 5}};
  for (const auto& c : cases) EXPECT_EQ(c.value, ini.GetInt("Numbers", c.key, 5)) << c.key;
}

TEST(ProfileReader, MissingAndOversizedFilesGiveDefaults) {
  EXPECT_EQ(9, ProfileGetInt("Info", "Version", 9, "no-such-file.ini"));
  // The padding alone is MAX_FILE_BYTES long, so the 17 bytes before it push the file over the
  // limit. The valid Version=1 at the front must not be picked up, hence the default 9 below.
  WriteFile("big.ini", "[Info]\nVersion=1\n" + std::string(CProfileReader::MAX_FILE_BYTES, ' '));
  CProfileReader ini;
  EXPECT_FALSE(ini.Load("big.ini"));
  EXPECT_EQ(9, ini.GetInt("Info", "Version", 9));
  std::remove("big.ini");
}

TEST(FanTree, ListsAreReadByModeAndColor) {
  CMahJongJudge judge;
  WriteFile("one.dat", "[MODE3]\r\nColor2 = 1 2 3\r\n");
  EXPECT_EQ(1, judge.LoadFanTree("one.dat"));
  // The 54 lists are 9 modes of 6 colors, at index mode * 6 + color. MODE3 with Color2 lands at 3
  // * 6 + 2 = 20, and the other lists must stay empty.
  for (int i = 0; i < 54; ++i)
    EXPECT_EQ(i == 20 ? std::vector<int32_t>({1, 2, 3}) : std::vector<int32_t>(), judge.m_FanLists[i])
        << i;

  // Tokens as atoi reads them; a list is read up to 255 characters.
  std::string longList;
  for (int i = 0; i < 100; ++i) longList += "11 ";  // 300 characters
  // Mode 8 with color 5 is the last list, 8 * 6 + 5 = 53. Its tokens cover a sign, a word that
  // counts as 0 and a number too large for 32 bits, which is held at 2147483647.
  WriteFile("tokens.dat", "[mode8]\ncolor5=  7  -8 x9 +4 99999999999\n[mode0]\ncolor0=" + longList);
  EXPECT_EQ(1, judge.LoadFanTree("tokens.dat"));
  EXPECT_TRUE(judge.m_FanLists[20].empty()) << "lists are cleared before each read";
  EXPECT_EQ(std::vector<int32_t>({7, -8, 0, 4, 2147483647}), judge.m_FanLists[53]);
  EXPECT_EQ(85u, judge.m_FanLists[0].size()) << "255 characters hold 85 tokens of '11 '";

  const struct {
    const char* name;
    // Each text loads no list, so the result is 0. In blank.dat, mode 9 and color 6 lie just past
    // the valid ranges; taken as an index, mode 1 color 6 would be 12, the place of mode 2 color
    // 0. The explicit length 21 in nul.dat keeps the bytes after the NUL, which must not be read
    // as a list.
    std::string text;
  } refused[] = {{"info.dat", "[Info]\r\nVersion=1001\r\n"},
                 {"empty.dat", ""},
                 {"blank.dat", "[mode0]\ncolor0=\n[mode9]\ncolor0=1\n[mode1]\ncolor6=1\n"},
                 {"nul.dat", std::string("[mode0]\ncolor0=\0 1 2\n", 21)}};
  for (const auto& r : refused) {
    WriteFile(r.name, r.text);
    EXPECT_EQ(0, judge.LoadFanTree(r.name)) << r.name;
    // List 53 was filled from tokens.dat, so this shows that a refused load still clears the
    // earlier lists.
    EXPECT_TRUE(judge.m_FanLists[53].empty()) << r.name;
    std::remove(r.name);
  }
  EXPECT_EQ(0, judge.LoadFanTree("no-such-file.dat"));
  std::remove("one.dat");
  std::remove("tokens.dat");
}

TEST(FanTree, ChecksumSumsSignedBytes) {
  // Bytes count as signed: 0xFF adds -1, and 3000 bytes of 0x80 plus one 0x7F give -384000 + 127 =
  // -383873. An unsigned sum would differ for any byte from 0x80 up.
  const struct {
    std::string bytes;
    int sum;
  } cases[] = {{"\x41\x42\x43", 198},
               {"\xFF", -1},
               {"", 0},
               {std::string(3000, '\x80') + "\x7F", 3000 * -128 + 127}};  // over several blocks
  for (const auto& c : cases) {
    WriteFile("sum.dat", c.bytes);
    EXPECT_EQ(c.sum, CMahJongObj::GetFileChecksum("sum.dat")) << c.bytes.size();
  }
  std::remove("sum.dat");
  // A missing file gives 0, the same as an empty one, so 0 alone does not tell them apart.
  EXPECT_EQ(0, CMahJongObj::GetFileChecksum("no-such-file.dat"));
}

TEST(FanTree, ShippedFileHoldsEveryMode) {
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.LoadFanTree(ShippedFanFile().c_str()));
  for (int i = 0; i < 54; ++i) EXPECT_FALSE(judge.m_FanLists[i].empty()) << i;
  EXPECT_EQ(1000, ProfileGetInt("Info", "Version", 0, ShippedFanFile().c_str()));
}

// Tests that put their own file in place of the working folder's fan-list
// file and put the shipped one back afterwards.
class FanFile : public ::testing::Test {
 protected:
  // Runs even when an assertion ended the test early, so a failed test cannot leave its own list
  // for the next one.
  void TearDown() override {
    WriteFile(FAN_FILE_NAME, ReadFile(ShippedFanFile()));
    std::remove((std::string(FAN_FILE_NAME) + ".tmp").c_str());
  }
  // A table set up over a fan-list file with this text.
  static void StartTable(const std::string& text, CMahJongObj* model) {
    // The file must be in place before InitInstance, which refuses to start without lists.
    // ASSERT_EQ needs a function returning void, so the model comes in as a pointer.
    WriteFile(FAN_FILE_NAME, text);
    MAHJONG_INIT_PARAM p = Param();
    ASSERT_EQ(1, model->InitInstance(&p));
  }
  static MAHJONG_INIT_PARAM Param() {
    MAHJONG_INIT_PARAM p = {};
    p.nPlayerCount = 4;
    p.nTileSet = 0x1F;
    p.nGrabHalf = 2;
    p.nGrabRounds = 3;
    return p;
  }
};

TEST_F(FanFile, TableStartsOnlyWithListsAndReportsVersionAndChecksum) {
  // Without a Version key the table reports 1000. A version without any list is not enough to
  // start.
  const struct {
    const char* text;
    int ok;
    int version;
  } cases[] = {{"[mode3]\ncolor2=1 2 3\n", 1, 1000},
               {"[Info]\nVersion=1234\n[mode0]\ncolor0=5\n", 1, 1234},
               {"[Info]\nVersion=1234\n", 0, 0}};
  for (const auto& c : cases) {
    WriteFile(FAN_FILE_NAME, c.text);
    CMahJongObj model;
    MAHJONG_INIT_PARAM p = Param();
    EXPECT_EQ(c.ok, model.InitInstance(&p)) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(c.version, model.m_nFanVersion) << c.text;
    EXPECT_EQ(CMahJongObj::GetFileChecksum(FAN_FILE_NAME), model.m_nFanChecksum) << c.text;
    // Rules out the 0 that GetFileChecksum gives for a file it cannot find.
    EXPECT_NE(0, model.m_nFanChecksum);
  }
  std::remove(FAN_FILE_NAME);
  CMahJongObj model;
  MAHJONG_INIT_PARAM p = Param();
  EXPECT_EQ(0, model.InitInstance(&p)) << "no file, no table";
}

TEST_F(FanFile, ServerCopyReplacesTheFileAndTheLists) {
  CMahJongObj model;
  StartTable("[mode0]\ncolor0=1\n", &model);
  const std::string next = "[Info]\nVersion=1002\n[mode1]\ncolor1=4 5\n";
  // -77 is deliberately not the sum of these bytes, so a recomputed checksum would show.
  model.SetFanData(1002, -77, next.data(), static_cast<int>(next.size()));
  EXPECT_EQ(1002, model.m_nFanVersion);
  EXPECT_EQ(-77, model.m_nFanChecksum) << "the server's values are stored, not recomputed";
  EXPECT_EQ(next, ReadFile(FAN_FILE_NAME));
  // The new text has no mode 0, so the old list must vanish: the lists are replaced, not merged.
  // Mode 1 color 1 is index 1 * 6 + 1 = 7.
  EXPECT_TRUE(model.m_pJudge->m_FanLists[0].empty());
  EXPECT_EQ(std::vector<int32_t>({4, 5}), model.m_pJudge->m_FanLists[7]);
  EXPECT_FALSE(Exists(std::string(FAN_FILE_NAME) + ".tmp"));
}

TEST_F(FanFile, PayloadThatIsNoFanTreeIsRefusedAtOnce) {
  const std::string old = "[mode0]\ncolor0=1 2\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"one byte", "x"},
               {"empty", ""},
               {"info only", "[Info]\nVersion=1003\n"},
               {"binary", std::string("\0\xFF[mode0]\0color0=1", 19)}};
  for (const auto& c : cases) {
    CMahJongObj model;
    // Each case gets a fresh table and a rewritten file, so one refusal cannot hide behind the
    // state left by another.
    StartTable(old, &model);
    const int version = model.m_nFanVersion, checksum = model.m_nFanChecksum;
    EXPECT_EQ(CMahJongObj::FAN_FILE_NOT_A_TREE,
              model.ReplaceFanFile(c.bytes.data(), static_cast<int>(c.bytes.size()), 10, 5000))
        << c.what << ": refused on the first attempt, without waiting";
    model.SetFanData(1003, 1, c.bytes.data(), static_cast<int>(c.bytes.size()));  // returns
    EXPECT_EQ(old, ReadFile(FAN_FILE_NAME)) << c.what;
    EXPECT_EQ(std::vector<int32_t>({1, 2}), model.m_pJudge->m_FanLists[0]) << c.what;
    EXPECT_EQ(version, model.m_nFanVersion) << c.what;
    EXPECT_EQ(checksum, model.m_nFanChecksum) << c.what;
    EXPECT_FALSE(Exists(std::string(FAN_FILE_NAME) + ".tmp")) << c.what;
  }
}

// A folder in the temporary file's place: a good list that cannot be written.
class FanFileUnwritable : public FanFile {
 protected:
  // Opening a folder for writing fails, which blocks the temporary file without needing special
  // permissions.
  void SetUp() override { std::filesystem::create_directory(std::string(FAN_FILE_NAME) + ".tmp"); }
  void TearDown() override {
    // The folder goes first, because the base TearDown expects a plain file at that path.
    std::filesystem::remove(std::string(FAN_FILE_NAME) + ".tmp");
    FanFile::TearDown();
  }
};

TEST_F(FanFileUnwritable, GoodListThatCannotBeWrittenKeepsTheOldFile) {
  const std::string old = "[mode0]\ncolor0=1 2\n";
  CMahJongObj model;
  StartTable(old, &model);
  const std::string good = "[Info]\nVersion=1003\n[mode1]\ncolor1=4\n";
  // NOT_PLACED differs from NOT_A_TREE: the payload itself is good, only the writing failed.
  EXPECT_EQ(CMahJongObj::FAN_FILE_NOT_PLACED,
            model.ReplaceFanFile(good.data(), static_cast<int>(good.size()), 3, 0));
  EXPECT_EQ(old, ReadFile(FAN_FILE_NAME));
  EXPECT_EQ(std::vector<int32_t>({1, 2}), model.m_pJudge->m_FanLists[0]) << "old lists back";
}

#if GTEST_HAS_DEATH_TEST && !defined(_WIN32)
TEST_F(FanFileUnwritable, GoodListThatCannotBeWrittenEndsTheProcessWithFailure) {
  const std::string old = "[mode0]\ncolor0=1 2\n";
  CMahJongObj model;
  StartTable(old, &model);
  const std::string good = "[Info]\nVersion=1003\n[mode1]\ncolor1=4\n";
  // The call runs in a child process, so the parent's model is untouched. The file is shared
  // between them, which makes the check after it meaningful. The empty pattern accepts any error
  // output.
  EXPECT_EXIT(model.SetFanData(1003, 1, good.data(), static_cast<int>(good.size())),
              ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(old, ReadFile(FAN_FILE_NAME));
}
#endif

}  // namespace
