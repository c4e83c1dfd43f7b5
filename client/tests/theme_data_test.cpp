// The theme's portable rules: number lists, the key walk, size classes,
// paths, timings, fonts, probe names, metrics and the corner scan.
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "base/ProfileReader.h"
#include "client/ThemeData.h"

namespace {

// A complete layout file for one letter: every key, rects "1 2 3 4",
// points "5 6", integers 7.
std::string CompleteFile(char letter, const std::string& skipKey = "", const char* skipValue = nullptr) {
  // Follows the key table in order and writes a header whenever the section name changes, so the
  // text names the same sections that the loader looks up for this letter.
  std::string text, current;
  for (const ThemeKeyDef& k : ThemeLayoutKeys()) {
    std::string section = ThemeSectionName(k, letter);
    if (section != current) {
      text += "[" + section + "]\n";
      current = section;
    }
    // Compares the key alone, not its section, so a name used in several sections is dropped or
    // replaced in all of them. With a null skipValue the line is missing; otherwise it is written
    // with that value.
    if (k.key == skipKey) {
      if (skipValue) text += k.key + "=" + skipValue + "\n";
      continue;
    }
    // The values differ by position, so a test can tell which number reached which field: left 1,
    // top 2, right 3, bottom 4, x 5 and y 6.
    text += k.key + "=" + (k.type == THEME_RECT ? "1 2 3 4" : k.type == THEME_POINT ? "5,6" : "7") + "\n";
  }
  return text;
}

struct Loaded {
  bool ok;
  ThemeLayout layout;
  std::vector<std::string> log;
};

// Runs the whole load on text in memory and returns the result, the layout and the log lines
// without their time headers.
Loaded Load(const std::string& text, char letter) {
  CProfileReader reader;
  reader.LoadText(text.data(), text.size());
  CThemeProfileReader profile(reader);
  CMemLogFile log;
  Loaded r;
  // Fills the layout with a recognisable byte, so that a field the loader did not write can be
  // told from one it set to 0.
  std::memset(&r.layout, 0xEE, sizeof r.layout);
  r.ok = ThemeLoadLayout(profile, letter, &r.layout, log);
  // each line is written as its time header and its text
  for (size_t i = 0; i < log.GetCount(); ++i)
    if (log.GetEntry(i).compare(0, 1, "[") != 0) r.log.push_back(log.GetEntry(i));
  return r;
}

bool LogNames(const std::vector<std::string>& log, const std::string& what) {
  for (const std::string& line : log)
    if (line.find(what) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(ThemeNumbers, ListsOfCommasAndBlanks) {
  struct Case {
    const char* text;
    int32_t expect[4];
    int count;
  } cases[] = {
      {"10 20 30 40", {10, 20, 30, 40}, 4},
      {"10,20,30,40", {10, 20, 30, 40}, 4},
      {" ,, 10 ,20\t30, 40,", {10, 20, 30, 40}, 4},
      {"5 6", {5, 6, -1, -1}, 2},  // the rest stays as it was
      {"-3,x7,7", {-3, 0, 7, -1}, 3},
      {"1 2 3 4 5 6", {1, 2, 3, 4}, 4},
      {"99999999999 -99999999999", {2147483647, -2147483647 - 1, -1, -1}, 2},
      {"", {-1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    // Starts every element at -1, so the expected rows also show which ones the parser left alone.
    // For "5 6" the last two stay -1; for "-3,x7,7" the item that is no number becomes 0 and still
    // counts.
    int32_t v[4] = {-1, -1, -1, -1};
    EXPECT_EQ(ThemeParseNumbers(c.text, v, 4), c.count) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i], c.expect[i]) << c.text << " #" << i;
  }
}

TEST(ThemeKeyWalk, CompleteFilesLoadInBothClassesWithTheFixedSectionsAlwaysFromL) {
  for (char letter : {'l', 'm'}) {
    std::string text = CompleteFile(letter);
    if (letter == 'm') {
      // the fixed sections exist only as "l" sections in a real file
      ASSERT_NE(text.find("[lScoreWnd]"), std::string::npos);
      ASSERT_EQ(text.find("[mScoreWnd]\nptList"), std::string::npos);
    }
    Loaded r = Load(text, letter);
    ASSERT_TRUE(r.ok) << letter;
    EXPECT_TRUE(r.log.empty());
    // Samples across the windows: the third and fourth number of a rect, the last elements of
    // arrays, both halves of a point, and an integer.
    EXPECT_EQ(r.layout.MainWnd.rcChatDlg.right, 3);
    EXPECT_EQ(r.layout.MainWnd.rcMainButton[18].bottom, 4);
    EXPECT_EQ(r.layout.MainWnd.ptTail[3].y, 6);
    EXPECT_EQ(r.layout.ScoreWnd.ptDefault.x, 5);
    EXPECT_EQ(r.layout.HelpWnd.rcHelp.left, 1);
    EXPECT_EQ(r.layout.NewAD.rcWnd.bottom, 4);
    EXPECT_EQ(r.layout.ScoreWnd.nRowHeigt, 7);
  }
}

TEST(ThemeKeyWalk, AMissingOrEmptyRequiredKeyFailsNamingIt) {
  // value separates an absent line (null) from one that is present but empty or blank; both must
  // fail. named is matched letter for letter, including the spelling of the log text.
  struct Case {
    const char* key;
    const char* value;  // nullptr: the line is absent
    const char* named;
  } cases[] = {
      {"rcChatDlg", nullptr, "Load Resouce Error::rcChatDlg"},
      {"ptShow2", "", "Load Resouce Error::ptShow2"},
      {"rcMainButton18", "  ", "Load Resouce Error::rcMainButton18"},
      {"rcOrb", nullptr, "LOAD RESOURCE ERROR:Timer-rcOrb"},
      {"ptCenter", nullptr, "LOAD RESOURCE ERROR::Logo"},
      {"rcBtn3", nullptr, "LOAD RESOURCE ERROR:m_sFanHelperPosInfo.rcBtn3"},
      {"ptTile", nullptr, "LOAD RESOURCE ERROR:lScoreWnd-ptTile"},  // the first ptTile
  };
  for (const Case& c : cases) {
    Loaded r = Load(CompleteFile('l', c.key, c.value), 'l');
    EXPECT_FALSE(r.ok) << c.key;
    // A single line shows that the load stops at the first missing key. For ptTile, which is
    // dropped wherever it occurs, that is the one in lScoreWnd.
    ASSERT_EQ(r.log.size(), 1u) << c.key;
    EXPECT_TRUE(LogNames(r.log, c.named)) << r.log[0];
  }
}

TEST(ThemeKeyWalk, OptionalKeysAreLoggedAndIntegersTakeTheirDefaults) {
  std::string text = CompleteFile('m');
  for (const char* drop : {"ptTip=5,6\n", "rcFlagDistance=1 2 3 4\n", "nLineWidth=7\n", "nRowHeigt=7\n",
                           "cnMaxCol=7\n", "nNumber=7\n"}) {
    size_t at = text.find(drop);
    ASSERT_NE(at, std::string::npos) << drop;
    // The length includes the line break, so exactly one whole line goes. Only the first
    // occurrence is erased.
    text.erase(at, std::strlen(drop));
  }
  // Opens the section a second time with an empty value. The load still succeeds and still logs
  // just two lines, so integers fall back to their defaults silently.
  text += "[mMainWnd]\nnLineHeight=\n";  // an empty integer counts as missing too
  Loaded r = Load(text, 'm');
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.log.size(), 2u);
  EXPECT_TRUE(LogNames(r.log, "MultipleScore-ptTip"));
  EXPECT_TRUE(LogNames(r.log, "MultipleScore-rcFlagDistance"));
  EXPECT_EQ(r.layout.MainWnd.nLineWidth, 190);
  EXPECT_EQ(r.layout.ScoreWnd.nRowHeigt, 16);
  EXPECT_EQ(r.layout.ScoreWnd.cnMaxCol, 5);
  EXPECT_EQ(r.layout.ResultWnd.nNumber, 18);
  // This integer was not dropped and keeps the 7 from the file: defaults apply key by key.
  EXPECT_EQ(r.layout.ScoreWnd.cnFirstColWidth, 7);
}

TEST(ThemeKeyWalk, AValueOfTwoNumbersLeavesTheRestOfTheRect) {
  std::string text = CompleteFile('l', "rcCaption", "100 200");
  Loaded r = Load(text, 'l');
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.layout.MainWnd.rcCaption.left, 100);
  EXPECT_EQ(r.layout.MainWnd.rcCaption.top, 200);
  // Only two numbers were given, so right still holds Load's fill bytes. The cast is needed
  // because the same bits are negative as a signed number.
  EXPECT_EQ(uint32_t(r.layout.MainWnd.rcCaption.right), 0xEEEEEEEEu);
}

TEST(ThemeManifest, KeyAndPictureCounts) {
  int required = 0, optional = 0, mainWnd = 0, ints = 0;
  std::set<std::string> seen;
  for (const ThemeKeyDef& k : ThemeLayoutKeys()) {
    // insert reports false for a pair it has already seen, so a key listed twice in one section
    // fails with its name.
    EXPECT_TRUE(seen.insert(k.section + "/" + k.key).second) << k.section << "/" << k.key;
    // Integers have defaults, so they are counted apart from the required and optional keys and
    // stay out of the MainWnd figure too.
    if (k.type == THEME_INT) {
      ++ints;
      continue;
    }
    (k.optional ? optional : required)++;
    if (k.section == "MainWnd") ++mainWnd;
  }
  EXPECT_EQ(mainWnd, 115);
  EXPECT_EQ(required, 265);
  EXPECT_EQ(optional, 2);
  EXPECT_EQ(ints, 8);
  int files = 0, optionalFiles = 0;
  for (const ThemeImageDef& d : kThemeImages) {
    // A GIF entry stands for two files, the picture and the one ThemeAlphaFile names for it, as in
    // state0.gif and state0_a.gif.
    int n = d.kind == THEME_IMAGE_GIF ? 2 : 1;
    (d.optional ? optionalFiles : files) += n;
  }
  EXPECT_EQ(files, 168);
  EXPECT_EQ(optionalFiles, 2);
  // Elsewhere the table is indexed directly with TI_ values, so each row has to stand at the
  // position of its own id.
  for (int i = 0; i < TI_COUNT; ++i) EXPECT_EQ(kThemeImages[i].id, i);
}

TEST(ThemeSizes, LettersSectionsAndPaths) {
  struct Case {
    int w, h;
    char section;
    const char* back;
    const char* award;
  } cases[] = {{1024, 768, 'l', "default\\Lmainback.bmp", "default\\LAward.bmp"},
               {800, 600, 'm', "default\\Mmainback.bmp", "default\\MAward.bmp"},
               {1024, 600, 'm', "default\\Mmainback.bmp", "default\\MAward.bmp"},
               {801, 601, 'l', "default\\Lmainback.bmp", "default\\LAward.bmp"}};
  for (const Case& c : cases) {
    // Both sides must exceed the limit: 801 by 601 is large, while 800 by 600 is not, and neither
    // is 1024 by 600 with its wide but low window.
    bool large = ThemeIsLargeTable(c.w, c.h);
    EXPECT_EQ(ThemeSectionLetter(c.w, c.h), c.section);
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_MAINBACK], "default", large), c.back);
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_AWARDWND], "default", large), c.award);
    // the windows' pictures always take L; the fixed paths never change
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_WINFAIL], "blue", large), "blue\\LWinFail.bmp");
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_DICE], "blue", large), "tile\\Dice.bmp");
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_STATE], "blue", large), "default\\state.bmp");
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_MAINBUTTON0], "blue", large), "blue\\mainbutton0.bmp");
    EXPECT_EQ(ThemeImagePath(kThemeImages[TI_LOGO], "blue", large), large ? "Logo\\LLogo.bmp" : "Logo\\MLogo.bmp");
  }
  EXPECT_EQ(ThemeAlphaFile("state0.gif"), "state0_a.gif");
}

TEST(ThemeSizes, AResizeReloadsOnlyAcross800) {
  // The widths 1024 and 900 lie on the same side of 800, so nothing reloads; going to 800 or
  // coming from it crosses the line.
  EXPECT_FALSE(ThemeResizeReloads(1024, 768, 1024, 768));
  EXPECT_FALSE(ThemeResizeReloads(1024, 768, 900, 700));
  EXPECT_TRUE(ThemeResizeReloads(1024, 768, 800, 600));
  EXPECT_TRUE(ThemeResizeReloads(800, 600, 1024, 740));
  EXPECT_FALSE(ThemeResizeReloads(1024, 768, 1024, 600));  // height alone reloads nothing
}

TEST(ThemeTimings, DefaultsByMachineAndTheLastCountKey) {
  CProfileReader reader;
  // QiangGangedLoopCount is a decoy that must be ignored, and the 0 and the -5 test the lower
  // limit of 1.
  std::string text = "[CartoonConfig]\nQiangGangedLoopCount=99\nXuanGangLoopCount=0\nSortIntervalTime=-5\n";
  reader.LoadText(text.data(), text.size());
  CThemeProfileReader profile(reader);
  struct Case {
    uint32_t ramKiB, mhz, discard;
  } cases[] = {{128 * 1024, 1000, 62}, {512 * 1024, 1000, 31}, {512 * 1024, 699, 62}, {256000, 700, 31}};
  for (const Case& c : cases) {
    ThemeTiming t[THEME_TIMING_COUNT];
    ThemeLoadTimings(profile, ThemeIsFastMachine(c.ramKiB, c.mhz), t);
    EXPECT_EQ(t[THEME_TIMING_DISCARD].interval, c.discard) << c.ramKiB << " " << c.mhz;
    EXPECT_EQ(t[THEME_TIMING_QIANGGANGED].count, 33u);  // only QiangGangedCount is read
    EXPECT_EQ(t[THEME_TIMING_XUANGANG].count, 1u);      // counts and intervals below 1 count as 1
    EXPECT_EQ(t[THEME_TIMING_SORT].interval, 1u);
    EXPECT_EQ(t[THEME_TIMING_DICE].count, 60u);
  }
  text = "[CartoonConfig]\nQiangGangedCount=7\n";
  // The profile was built on this reader, so loading new text is enough for the next call to see
  // it.
  reader.LoadText(text.data(), text.size());
  ThemeTiming t[THEME_TIMING_COUNT];
  ThemeLoadTimings(profile, true, t);
  EXPECT_EQ(t[THEME_TIMING_QIANGGANGED].count, 7u);
}

TEST(ThemeProbe, SystemNamesAndSpeeds) {
  struct Case {
    uint32_t platform, major, minor;
    const char* name;
    bool win9x;
  } cases[] = {{1, 4, 0, "Win95", true},    {1, 4, 10, "Win98", true}, {1, 4, 90, "WinME", false},
               {2, 3, 51, "WinNT", false},  {2, 4, 0, "WinNT", false}, {2, 5, 0, "Win2000", false},
               {2, 5, 1, "WinXP", false},   {2, 6, 1, "", false},      {1, 5, 0, "", false}};
  for (const Case& c : cases) {
    // Unknown combinations must give an empty string, not null. WinME is named but does not count
    // as Win9x here.
    EXPECT_STREQ(ThemeOsName(c.platform, c.major, c.minor), c.name);
    EXPECT_EQ(ThemeIsWin9x(c.platform, c.major, c.minor), c.win9x);
  }
  // Only the first call passes the given speed through. Changing the second argument to false or
  // the third to 8 gives the fixed 666, and a false first argument gives 0.
  EXPECT_EQ(ThemeCpuSpeed(true, true, 4, 2400), 2400u);
  EXPECT_EQ(ThemeCpuSpeed(true, false, 4, 2400), 666u);
  EXPECT_EQ(ThemeCpuSpeed(true, true, 8, 2400), 666u);
  EXPECT_EQ(ThemeCpuSpeed(false, true, 4, 2400), 0u);
}

TEST(ThemeFonts, SettingsAndTheFiveShapes) {
  // The reader has no text yet, so the first description consists of defaults alone.
  CProfileReader reader;
  CThemeProfileReader profile(reader);
  ThemeFontDesc desc = ThemeLoadFontDesc(profile);
  EXPECT_STREQ(desc.face, "宋体");
  EXPECT_EQ(desc.height, 12);
  EXPECT_EQ(desc.height2, 14);
  ThemeFontShape s[5];
  ThemeFontShapes(desc, true, s);
  EXPECT_EQ(s[0].height, 16);
  EXPECT_EQ(s[1].weight, 1000);
  EXPECT_EQ(s[4].height, 19);
  std::string text = "[Font]\nFontName=WenQuanYi Micro Hei and a name that is far too long\nFontHeight=13\n";
  reader.LoadText(text.data(), text.size());
  desc = ThemeLoadFontDesc(profile);
  // The name in the text is longer than the field, so it is cut to 31 bytes and still terminated.
  EXPECT_EQ(std::strlen(desc.face), 31u);
  EXPECT_EQ(desc.height, 13);
}

TEST(ThemeMetrics, BodiesFacesStepsAndOffset) {
  ThemeFaceCell cell = ThemeFaceMetrics(458, 304);
  EXPECT_EQ(cell.width, 50);
  EXPECT_EQ(cell.height, 60);
  CThemeData data;
  // Only row 3 gets picture sizes. Row 7 stays at 0 and must still receive a step, 20 for the
  // large table and 16 for the small one.
  int body[20][2] = {}, face[20][2] = {};
  // The picture is four tiles wide, so 176 has to give a tile width of 44.
  body[3][0] = 4 * 44;
  body[3][1] = 60;
  face[3][0] = 458;
  face[3][1] = 304;
  for (int large = 0; large < 2; ++large) {
    data.m_nWidth = large ? 1024 : 800;
    data.m_nHeight = large ? 768 : 600;
    data.SetTileMetrics(body, face);
    EXPECT_EQ(data.m_aTileMetrics[3].width, 44);
    EXPECT_EQ(data.m_aTileMetrics[3].height, 60);
    EXPECT_EQ(data.m_aTileMetrics[3].step, large ? 23 : 19);
    EXPECT_EQ(data.m_aTileMetrics[7].step, large ? 20 : 16);
    EXPECT_EQ(data.m_aFaceCell[3].height, 60);
    EXPECT_EQ(data.m_nFaceOffset3, large ? 22 : 16);
  }
}

TEST(ThemeRegion, CornerSquaresWithBorderTwo) {
  // every pixel is key-coloured: the cut shows the corner areas exactly
  const int w = 10, h = 8;
  int asked = 0;
  // The function passed in says whether a pixel has the key colour. Counting its calls shows which
  // pixels are examined at all.
  std::vector<ThemePoint> cut = ThemeCornerKeyPixels(w, h, 2, [&](int x, int y) {
    ++asked;
    EXPECT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
    return true;
  });
  int tl = 0, tr = 0, bl = 0, br = 0;
  for (const ThemePoint& p : cut) {
    // With border 2 the left and top parts cover 0 to 2, three pixels, and the right and bottom
    // parts only the last two: columns 8 and 9, rows 6 and 7. That gives 3x3, 2x3, 3x2 and 2x2.
    bool left = p.x <= 2, top = p.y <= 2;
    (top ? (left ? tl : tr) : (left ? bl : br))++;
  }
  EXPECT_EQ(tl, 9);
  EXPECT_EQ(tr, 6);
  EXPECT_EQ(bl, 6);
  EXPECT_EQ(br, 4);
  // 9 + 6 + 6 + 4 is 25, so each corner pixel is asked for exactly once.
  EXPECT_EQ(asked, 25);
  // a pixel outside the corners is never asked for, nor cut
  cut = ThemeCornerKeyPixels(w, h, 2, [](int x, int y) { return x == 4 && y == 4; });
  EXPECT_TRUE(cut.empty());
}

TEST(ThemeData, DerivedValuesFromThePictures) {
  CThemeData d;
  // Both fields are set before SetDerived because the logo's box is worked out from its centre
  // point and the sizes passed in.
  d.Logo.ptCenter = ThemePoint{300, 200};
  d.Calltip.rcFirstTip = ThemeRect{10, 20, 30, 40};
  d.SetDerived(120, 50, 301, 80);
  // The right edge is 300 + 120 = 420, while the bottom is 200 + 50 - 1 = 249. The half width
  // below is 301 / 2, rounded down to 150.
  EXPECT_EQ(d.m_rcLogo.right, 420);
  EXPECT_EQ(d.m_rcLogo.bottom, 249);
  EXPECT_EQ(d.m_nCallTipHalfWidth, 150);
  EXPECT_EQ(d.m_nCallTipRightGap, 120);
  // These three are the values a new object starts with. SetDerived was given only picture sizes
  // and leaves them alone.
  EXPECT_STREQ(d.m_szThemeName, "default");
  EXPECT_EQ(d.m_nWidth, 1024);
  EXPECT_EQ(d.m_nHeight, 740);
}
