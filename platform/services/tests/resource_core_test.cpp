// The portable rules of the resource module's check, the version texts, the
// framework's paths and the registry and INI readers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/services/ThemePaths.h"
#include "platform/services/SettingReaders.h"
#include "platform/services/ResourceIdentity.h"

namespace {

TEST(VersionTexts, RevisionTwoFiftyFiveIsARelease) {
  const struct {
    uint32_t ms, ls;
    const char* full;
    const char* shortText;
  } cases[] = {
      {1u << 16 | 0, 0u << 16 | 255, "1.00.0.255", "1.00"},
      {1u << 16 | 0, 0u << 16 | 3, "1.00.0.3", "1.00 Beta3"},
      {2u << 16 | 6, 1u << 16 | 0, "2.06.1.0", "2.06 Beta0"},
      {3u << 16 | 12, 7u << 16 | 256, "3.12.7.256", "3.12 Beta256"},
      {65535u << 16 | 65535, 65535u << 16 | 65535, "65535.65535.65535.65535", "65535.65535 Beta65535"},
  };
  for (const auto& c : cases) {
    // The longest texts, with all four numbers at 65535, take 23 and 21 characters, so 32 bytes
    // hold them.
    char full[32], shortText[32];
    FormatVersionTexts(c.ms, c.ls, full, sizeof full, shortText, sizeof shortText);
    EXPECT_STREQ(c.full, full);
    EXPECT_STREQ(c.shortText, shortText);
  }
}

TEST(VersionTexts, RecordedTextsKeepWholeCharacters) {
  char buffer[VERSION_TEXT_SIZE];
  // Of the 80 letters 59 stay, and the NUL follows them.
  SetVersionText(buffer, std::string(80, 'a').c_str());
  EXPECT_EQ(59u, std::strlen(buffer));
  // 58 letters and a double-byte character: the character does not fit.
  SetVersionText(buffer, (std::string(58, 'a') + "\xd6\xd0").c_str());
  EXPECT_EQ(std::string(58, 'a'), buffer);
  // 57 + 2 = 59 bytes, the most the field takes, so the character is kept whole.
  SetVersionText(buffer, (std::string(57, 'a') + "\xd6\xd0").c_str());
  EXPECT_EQ(std::string(57, 'a') + "\xd6\xd0", buffer);
  // The buffer still holds the text from above; null must clear it, not leave it.
  SetVersionText(buffer, nullptr);
  EXPECT_STREQ("", buffer);
}

// Beginning and end are both compared with letter case. "VEKO_Resource" shows that other text may
// stand between them, while "VEKOResources" fails at the end and "XVEKOResource" at the beginning.
// An empty program name fits any beginning, so "Resource" alone passes, and a null module name is
// a plain mismatch.
TEST(ResourceIdentity, InternalNameBeginsWithTheProgramsAndEndsWithResource) {
  const struct {
    const char* program;
    const char* module;
    bool match;
  } cases[] = {
      {"VEKO", "VEKOResource", true},     {"VEKO", "VEKO_Resource", true},  {"VEKO", "VEKOResources", false},
      {"VEKO", "XVEKOResource", false},   {"VEKO", "vekoResource", false},  {"VEKO", "VEKOresource", false},
      {"VEKO", "VEKO", false},            {"VEKO", "Resource", false},      {"VEKO", "", false},
      {"", "Resource", true},             {"VEKO", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.match, InternalNameMatches(c.program, c.module)) << c.program << " / " << (c.module ? c.module : "null");
}

// A DLL is accepted for an application when both version halves and the internal name agree. Up to
// the last case, one fact at a time departs from the accepted pair, so the answer can be laid to
// that fact.
TEST(ResourceIdentity, TypesVersionAndNameDecide) {
  const VERSION_FACTS program = {VERSION_TYPE_APP, 0x00010000, 0x000000FF, "VEKO"};
  const VERSION_FACTS good = {VERSION_TYPE_DLL, 0x00010000, 0x000000FF, "VEKOResource"};
  EXPECT_EQ(RES_ACCEPTED, CheckResourceIdentity(program, good));

  VERSION_FACTS module = good;
  module.fileType = VERSION_TYPE_APP;
  EXPECT_EQ(RES_NOT_VALID, CheckResourceIdentity(program, module));
  VERSION_FACTS notApp = program;
  notApp.fileType = VERSION_TYPE_DLL;
  EXPECT_EQ(RES_NOT_VALID, CheckResourceIdentity(notApp, good));
  // Back to the accepted facts; otherwise the wrong file type set above would decide the answer.
  module = good;
  module.versionLS = 0x000000FE;
  EXPECT_EQ(RES_WRONG_VERSION, CheckResourceIdentity(program, module));
  module = good;
  module.versionMS = 0x00020000;
  EXPECT_EQ(RES_WRONG_VERSION, CheckResourceIdentity(program, module));
  module = good;
  module.internalName = "OTHERResource";
  EXPECT_EQ(RES_WRONG_VERSION, CheckResourceIdentity(program, module));
  // The type check comes first.
  module.fileType = 0;
  // The module still carries the foreign internal name, so two facts are wrong at once and the
  // type's answer must win.
  EXPECT_EQ(RES_NOT_VALID, CheckResourceIdentity(program, module));
}

// An INI source of fixed values that records what it was asked for.
class CFakeIni : public IIniSource {
 public:
  std::map<std::string, std::string> values;  // "section/key"
  // Written from the const GetString, hence mutable. lastFile stays empty until the first read,
  // which lets a test prove that nothing was asked for.
  mutable std::string lastFile, lastSection, lastKey;
  mutable int lastSize = 0;

  int GetString(const char* section, const char* key, const char* def, char* out, int size,
                const char* file) const override {
    lastFile = file ? file : "";
    lastSection = section;
    lastKey = key;
    lastSize = size;
    // A missing key falls back to def, and a null def counts as empty.
    auto it = values.find(std::string(section) + "/" + key);
    std::string v = it != values.end() ? it->second : (def ? def : "");
    // Cut to size - 1 bytes so that the NUL copied below lands inside out; size must be at least
    // 1.
    if (v.size() > static_cast<size_t>(size - 1)) v.resize(static_cast<size_t>(size - 1));
    std::memcpy(out, v.c_str(), v.size() + 1);
    return static_cast<int>(v.size());
  }
};

// Registry values from a map. A text of size bytes or more is refused and not cut, since the NUL
// needs one of them; out is then left untouched.
class CFakeRegistry : public IRegistrySource {
 public:
  std::map<std::string, std::string> values;  // "key/value"
  bool GetString(const char* keyPath, const char* valueName, char* out, int size) const override {
    auto it = values.find(std::string(keyPath) + "/" + valueName);
    if (it == values.end() || it->second.size() >= static_cast<size_t>(size)) return false;
    std::memcpy(out, it->second.c_str(), it->second.size() + 1);
    return true;
  }
};

// COLORREF keeps red in the lowest byte, the reverse of the 0xRRGGBB order of the files: Rgb(255,
// 0, 0) is 0x0000FF.
inline COLORREF Rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// The form of the text decides how it is read. "7" is one character and becomes the raw value 7,
// which is red 7, while "12" is a number read as 0x00000C and so blue 12. "16711680" is 0xFF0000
// in decimal and gives the same red as "255,0,0". In ",,30" the empty fields count as 0.
TEST(SettingReaders, IniColorForms) {
  const COLORREF def = Rgb(1, 2, 3);
  const struct {
    const char* value;  // nullptr: key missing
    COLORREF colour;
  } cases[] = {
      {"255,0,0", Rgb(255, 0, 0)},   {"0xFF0000", Rgb(255, 0, 0)},  {"16711680", Rgb(255, 0, 0)},
      {"0x00ff00", Rgb(0, 255, 0)},  {"7", 7},                       {"x", 0},
      {"", def},                     {nullptr, def},                 {"255", Rgb(0, 0, 255)},
      {"10,20", Rgb(10, 20, 0)},     {",,30", Rgb(0, 0, 30)},        {" 1, 2, 3", Rgb(1, 2, 3)},
      {"0,0,0", 0},                  {"12", Rgb(0, 0, 12)},
  };
  for (const auto& c : cases) {
    // A new source for each case, so that the missing key cannot find the value of an earlier one.
    CFakeIni ini;
    if (c.value) ini.values["QMDLG/color"] = c.value;
    EXPECT_EQ(c.colour, ReadIniColor(ini, "QMDLG", "color", def, "C:\\x.thm")) << (c.value ? c.value : "missing");
    EXPECT_EQ("C:\\x.thm", ini.lastFile);
    EXPECT_EQ(READER_COLOR_WIDTH, ini.lastSize);  // read bounded
  }
}

// The pair starts at (-1, -2) so that an untouched member shows. "5" replaces x and leaves y at
// -2, but "8," has its comma and sets y to 0 from the empty text behind it.
TEST(SettingReaders, IniPairTakesTheSecondOnlyAfterAComma) {
  const struct {
    const char* value;
    long x, y;
  } cases[] = {{"3,4", 3, 4}, {"5", 5, -2}, {"", -1, -2}, {nullptr, -1, -2}, {" 6 , 7", 6, 7}, {"8,", 8, 0}};
  for (const auto& c : cases) {
    CFakeIni ini;
    if (c.value) ini.values["S/pair"] = c.value;
    POINT pair = {-1, -2};
    ReadIniPair(ini, "S", "pair", &pair, "f.ini");
    EXPECT_EQ(c.x, pair.x) << (c.value ? c.value : "missing");
    EXPECT_EQ(c.y, pair.y) << (c.value ? c.value : "missing");
  }
}

// The default is reached by a missing value, by a missing key and by a text that is too long. 1024
// characters leave no room for the NUL in the reader's 1024 bytes; 1023 fill them exactly.
TEST(SettingReaders, RegistryStringOrDefault) {
  CFakeRegistry reg;
  reg.values["Software\\A/v"] = "text";
  EXPECT_STREQ("text", ReadRegString(reg, "Software\\A", "v", "def"));
  EXPECT_STREQ("def", ReadRegString(reg, "Software\\A", "w", "def"));
  EXPECT_STREQ("", ReadRegString(reg, "Software\\B", "v", nullptr));
  // Longer than the reader's width: as if absent.
  reg.values["Software\\A/long"] = std::string(READER_REG_WIDTH, 'x');
  EXPECT_STREQ("def", ReadRegString(reg, "Software\\A", "long", "def"));
  reg.values["Software\\A/fits"] = std::string(READER_REG_WIDTH - 1, 'x');
  EXPECT_EQ(READER_REG_WIDTH - 1, ReadRegString(reg, "Software\\A", "fits", "def").GetLength());
}

// ReadLangString takes two lookups: the shared key's "Path" gives the folder, then the INI value
// is read from the file there. ReadLangURL is handed its folder and needs no registry.
TEST(SettingReaders, LanguageFileInThePlatformFolder) {
  CFakeRegistry reg;
  CFakeIni ini;
  ini.values["String/12"] = "服务器的话";
  ini.values["URL/MahJong"] = "http://mahjong.example/";
  // No platform folder: nothing is read.
  EXPECT_STREQ("", ReadLangString(ini, reg, 12));
  // Still empty because the source was never asked, although it holds a text for 12.
  EXPECT_EQ("", ini.lastFile);

  reg.values[SHARE_REG_KEY "/Path"] = "C:\\Platform";
  EXPECT_STREQ("服务器的话", ReadLangString(ini, reg, 12));
  EXPECT_EQ("C:\\Platform\\LangRsc.ini", ini.lastFile);
  EXPECT_EQ("12", ini.lastKey);
  EXPECT_EQ(READER_LANG_STRING_WIDTH, ini.lastSize);
  EXPECT_STREQ("", ReadLangString(ini, reg, 13));
  EXPECT_STREQ("", ReadLangString(ini, reg, -5));
  // The id goes into the key as signed decimal; a negative one is looked up like the rest and
  // simply not found.
  EXPECT_EQ("-5", ini.lastKey);

  EXPECT_STREQ("http://mahjong.example/", ReadLangURL(ini, "D:\\Share", "MahJong"));
  EXPECT_EQ("D:\\Share\\LangRsc.ini", ini.lastFile);
  EXPECT_EQ("URL", ini.lastSection);
  EXPECT_EQ(READER_LANG_URL_WIDTH, ini.lastSize);
  EXPECT_STREQ("", ReadLangURL(ini, "D:\\Share", "Shop"));
  // The source does hold this key, so the empty answer comes from the empty folder alone.
  EXPECT_STREQ("", ReadLangURL(ini, "", "MahJong"));
}

// Runs the readers over the profile rules. Section and key are asked for in another letter case
// than the file has, and the blanks round the equals sign must not reach the value.
TEST(SettingReaders, ProfileSourceReadsARealFile) {
  const char path[] = "qm_readers_test.ini";  // in the test's own working folder
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(nullptr, f);
  std::fputs("[QMDLG]\nctrlcolor = 0x808080\npos=10,20\n", f);
  std::fclose(f);
  CProfileIniSource ini;
  EXPECT_EQ(Rgb(0x80, 0x80, 0x80), ReadIniColor(ini, "qmdlg", "CTRLCOLOR", 0, path));
  POINT pair = {0, 0};
  ReadIniPair(ini, "QMDLG", "pos", &pair, path);
  EXPECT_EQ(10, pair.x);
  EXPECT_EQ(20, pair.y);
  std::remove(path);
}

// In "abcabc" the pattern "bc" stands at 1 and 4: start 3 lies before the second, so the answer is
// 1, and start 4 admits it. Only the match's first character is bound by start, as "aaaa" with
// "aa" from 1 shows, where the match runs on to 2. In the last row the first \xd0 is a trail byte
// and is passed over, while the one at 3 begins a character.
TEST(QMStrRStr, LastMatchAtOrBeforeStart) {
  const struct {
    const char* text;
    const char* pattern;
    int start, index;
  } cases[] = {
      {"abcabc", "bc", -1, 4},   {"abcabc", "bc", 3, 1},    {"abcabc", "bc", 4, 4},  {"abcabc", "bc", 100, 4},
      {"abcabc", "bc", 0, -1},   {"abc", "ab", -1, -1},      // the first character never matches
      {"aXa", "a", -1, 2},        {"abc", "c", -1, 2},        {"abc", "abcd", -1, -1}, {"", "a", -1, -1},
      {"abc", "", -1, -1},        {"abcabc", "abc", -1, 3},   {"aaaa", "aa", -1, 2},   {"aaaa", "aa", 1, 1},
      // A trail byte that looks like the pattern is no character start.
      {"a\x81\\b", "\\", -1, -1}, {"a\\b", "\\", -1, 1},      {"\xd6\xd0\xd6\xd0", "\xd6\xd0", -1, 2},
      {"\xd6\xd0" "a\xd0", "\xd0", -1, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.index, QMStrRStr(c.text, c.pattern, c.start)) << c.text << " / " << c.pattern;
  EXPECT_EQ(-1, QMStrRStr(nullptr, "a", -1));
  EXPECT_EQ(-1, QMStrRStr("a", nullptr, -1));
}

// A copy of the four path globals, so that a state can still be compared after a later call has
// changed them.
struct Paths {
  std::string dir, ini, images, layout;
};

Paths Current() { return {g_szModuleDir, g_szGameIni, g_szThemeDir, g_szThemeFile}; }

// The expected texts show which part moves: the folder and the INI file always follow the program
// file, while images and layout go where the matching rule puts them. In the last case the
// folder's final byte is a backslash that belongs to a character, so a separator is still added
// behind it.
TEST(ThemePaths, ThreeLayouts) {
  FOLDER_INFO folder = {};
  std::strcpy(folder.szFolder, "E:\\Skins");
  FOLDER_INFO empty = {};
  const struct {
    const char* file;
    int portal;
    const FOLDER_INFO* folder;
    Paths expected;
  } cases[] = {
      // The program's own folder: what the application uses.
      {"C:\\Games\\VEKO\\VEKO.exe", 0, nullptr,
       {"C:\\Games\\VEKO", "C:\\Games\\VEKO\\VEKO.ini", "C:\\Games\\VEKO\\Theme\\", "C:\\Games\\VEKO\\VEKO.thm"}},
      {"C:\\Games\\VEKO\\VEKO.exe", 0, &empty,
       {"C:\\Games\\VEKO", "C:\\Games\\VEKO\\VEKO.ini", "C:\\Games\\VEKO\\Theme\\", "C:\\Games\\VEKO\\VEKO.thm"}},
      // The portal's layout: the shared folder beside the games.
      {"D:\\Portal\\game\\veko\\VEKO.exe", 1, nullptr,
       {"D:\\Portal\\game\\veko", "D:\\Portal\\game\\veko\\VEKO.ini", "D:\\Portal\\Game\\Share\\Theme\\share\\",
        "D:\\Portal\\Game\\Share\\Theme\\VEKO.thm"}},
      // A portal layout without "Game\VEKO" goes on with the folder record.
      {"D:\\Other\\VEKO.exe", 1, &folder,
       {"D:\\Other", "D:\\Other\\VEKO.ini", "E:\\Skins\\Theme\\", "E:\\Skins\\VEKO.thm"}},
      {"D:\\Other\\VEKO.exe", 1, nullptr,
       {"D:\\Other", "D:\\Other\\VEKO.ini", "D:\\Other\\Theme\\", "D:\\Other\\VEKO.thm"}},
      // A folder record.
      {"C:\\x\\VEKO.exe", 0, &folder, {"C:\\x", "C:\\x\\VEKO.ini", "E:\\Skins\\Theme\\", "E:\\Skins\\VEKO.thm"}},
      // A double-byte folder whose trail byte is a backslash.
      {"C:\\\x81\\\\VEKO.exe", 0, nullptr,
       {"C:\\\x81\\", "C:\\\x81\\\\VEKO.ini", "C:\\\x81\\\\Theme\\", "C:\\\x81\\\\VEKO.thm"}},
  };
  for (const auto& c : cases) {
    // The case before has left the flag at 1; cleared, it proves that this call raised it.
    g_dwSkinUI = 0;
    ASSERT_EQ(1, SetThemePaths(c.file, "VEKO", c.portal, c.folder)) << c.file;
    const Paths got = Current();
    EXPECT_EQ(c.expected.dir, got.dir) << c.file;
    EXPECT_EQ(c.expected.ini, got.ini) << c.file;
    EXPECT_EQ(c.expected.images, got.images) << c.file;
    EXPECT_EQ(c.expected.layout, got.layout) << c.file;
    EXPECT_STREQ("VEKO", g_szThemeName);
    EXPECT_EQ(1u, g_dwSkinUI);
  }
}

// The first call makes a known state that the refused ones must leave alone. All four stop at the
// opening checks: the file names have 3 + 250 + 9 = 262 and 300 characters against a limit of 259,
// the product name 80 against 63, and the last file name is null.
TEST(ThemePaths, PathsThatDoNotFitChangeNothing) {
  ASSERT_EQ(1, SetThemePaths("C:\\Games\\VEKO.exe", "VEKO", 0, nullptr));
  const Paths before = Current();
  // The successful call raised the flag; cleared here, it would show a refused call that raises
  // it.
  g_dwSkinUI = 0;
  const std::string deep = "C:\\" + std::string(250, 'd') + "\\VEKO.exe";  // the .thm name would pass 259
  EXPECT_EQ(0, SetThemePaths(deep.c_str(), "VEKO", 0, nullptr));
  EXPECT_EQ(0, SetThemePaths(std::string(300, 'f').c_str(), "VEKO", 0, nullptr));
  EXPECT_EQ(0, SetThemePaths("C:\\VEKO.exe", std::string(80, 'n').c_str(), 0, nullptr));
  EXPECT_EQ(0, SetThemePaths(nullptr, "VEKO", 0, nullptr));
  EXPECT_EQ(before.dir, Current().dir);
  EXPECT_EQ(before.layout, Current().layout);
  EXPECT_EQ(0u, g_dwSkinUI);
}

}  // namespace
