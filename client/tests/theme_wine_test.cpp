// The table theme under Wine, on the generated default theme: both size
// classes load, failures name what failed, and every drawing helper puts
// the right pixels on a device context.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "client/tests/ClientWineSupport.h"

using namespace clienttest;

namespace {

// Set once in SetUpTestSuite. The log reader, the work copies, the contact sheet and TearDown all
// build on it, because each test moves the current directory into a theme folder.
std::string g_start;  // the test's own folder, where the log is

// Copies recursively and hands `skip` down, so a file or folder of that name is left out at every
// depth. The comparison is exact, including case, and the default empty string matches no entry.
// Existing targets are overwritten, so a second run works over the folders of the first.
void CopyTree(const std::string& from, const std::string& to, const std::string& skip = "") {
  CreateDirectoryA(to.c_str(), NULL);
  WIN32_FIND_DATAA fd;
  HANDLE h = FindFirstFileA((from + "\\*").c_str(), &fd);
  // A source that can't be listed leaves just the new empty target folder and reports nothing; the
  // caller notices only when a later load fails.
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = fd.cFileName;
    if (name == "." || name == ".." || name == skip) continue;
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      CopyTree(from + "\\" + name, to + "\\" + name, skip);
    else
      CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
  } while (FindNextFileA(h, &fd));
  FindClose(h);
}

// Reads the whole log again on each call. Binary mode keeps the size equal to the byte count on
// disk, so a length taken earlier can serve as an offset into a later text. A log that can't be
// opened gives an empty string.
std::string LogText() {
  std::ifstream in(g_start + "\\Mahjong.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A work copy of the generated theme with one more theme made from the
// default one: its folder without `skipFile`, its layout file with `blankKey`
// emptied in `section`; VEKO.ini chooses it.
std::string MakeVariant(const std::string& name, const std::string& skipFile, const char* section = nullptr,
                        const char* blankKey = nullptr) {
  std::string work = g_start + "\\work-" + name;
  CopyTree(GeneratedTheme(), work);
  // Copied from the work copy's own default folder into a sibling, so the generated theme itself
  // is never written to.
  CopyTree(work + "\\default", work + "\\" + name, skipFile);
  CopyFileA((work + "\\default.thm").c_str(), (work + "\\" + name + ".thm").c_str(), FALSE);
  // An empty string keeps the key with a blank value, while a null pointer would delete the key.
  // The full path matters, since the profile functions look for a bare file name in the Windows
  // folder. Callers pass section and key together or neither.
  if (section) WritePrivateProfileStringA(section, blankKey, "", (work + "\\" + name + ".thm").c_str());
  WritePrivateProfileStringA("theme", "theme", name.c_str(), (work + "\\VEKO.ini").c_str());
  return work;
}

class ThemeTest : public ::testing::Test {
 protected:
  // Runs once before the first test, and the order counts: the folder is read while it is still
  // the starting one, and the first log line is written from there, which puts Mahjong.log where
  // LogText looks for it.
  static void SetUpTestSuite() {
    g_start = CurrentFolder();
    OleInitialize(NULL);
    g_LogFile.Log("theme tests start");  // the log file opens here
  }
  // googletest runs this after a failed ASSERT too, so a test that stops early doesn't leave the
  // next one in its theme folder.
  void TearDown() override { SetCurrentDirectoryA(g_start.c_str()); }
};

// Counts exact matches in a rectangle whose right and bottom edges are excluded. A pixel outside
// the DC reads as CLR_INVALID, which equals no RGB colour, so it is never counted.
int CountColour(HDC dc, int x0, int y0, int w, int h, COLORREF c) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += GetPixel(dc, x, y) == c;
  return n;
}

}  // namespace

TEST_F(ThemeTest, BothSizeClassesLoadFromTheGeneratedFiles) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str())) << GeneratedTheme();
  struct Case {
    int w, h;
    // Values that differ between the two size classes, so loading the wrong layout file for a
    // width shows up at once.
    int chatLeft, ownTileWidth, step3;
  } cases[] = {{1024, 768, 784, 44, 23}, {800, 600, 610, 34, 19}};
  for (const Case& c : cases) {
    // A new theme for each size, so nothing loaded for 1024 can make the 800 pass succeed.
    CGameTheme theme;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    ASSERT_EQ(theme.Init(NULL, c.w, c.h), 1) << c.w;
    QueryPerformanceCounter(&t1);
    // The load time is printed for information and not checked. Multiplying by 1000.0 first keeps
    // the division in floating point: 2,500,000 ticks at 10,000,000 per second print as 250 ms.
    std::printf("theme load %dx%d: %.0f ms\n", c.w, c.h, (t1.QuadPart - t0.QuadPart) * 1000.0 / f.QuadPart);
    EXPECT_STREQ(theme.m_szThemeName, "default");
    EXPECT_EQ(theme.MainWnd.rcChatDlg.left, c.chatLeft);
    EXPECT_EQ(theme.m_aTileMetrics[3].width, c.ownTileWidth);
    EXPECT_EQ(theme.m_aTileMetrics[3].step, c.step3);
    EXPECT_EQ(theme.m_nFaceOffset3, c.w > 800 ? 22 : 16);
    for (int i = 0; i < TI_COUNT; ++i) {
      // GIF entries are reached through Animation and not through Bitmap, so they are left out
      // here; two of them are checked below.
      if (kThemeImages[i].kind == THEME_IMAGE_GIF) continue;
      EXPECT_NE(theme.Bitmap(ThemeImageId(i)), HBITMAP(NULL)) << kThemeImages[i].file;
    }
    EXPECT_GT(theme.Animation(TI_STATE0)->GetFrameCount(0), 1u);
    // Animation can answer null for a valid id, so code that draws a state has to allow for it.
    EXPECT_EQ(theme.Animation(TI_STATE1), nullptr);
    // The handles themselves are equal, not just the pictures, so deleting one bitmap per set
    // would delete the same one twice.
    EXPECT_EQ(theme.m_ahTileBody[6], theme.m_ahTileBody[4]);  // shared sets share the bitmap
    EXPECT_EQ(theme.m_ahTileFace[16], theme.m_ahTileFace[4]);
    EXPECT_NE(theme.m_hFont, HFONT(NULL));
    EXPECT_NE(theme.m_hBold15Font, HFONT(NULL));
    EXPECT_GT(theme.m_nResultWndWidth, 0);
    EXPECT_EQ(theme.m_aTiming[THEME_TIMING_DICE].count, 60u);
  }
}

// 1024 to 900 stays above 800, so Resize returns 1 but keeps the bitmaps and even the stored
// width. 1024 to 800 changes the size class, so layout and pictures are loaded again.
TEST_F(ThemeTest, AResizeReloadsOnlyAcrossTheWidthOf800) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  HBITMAP back = theme.Bitmap(TI_MAINBACK);
  EXPECT_EQ(theme.Resize(900, 700), 1);
  EXPECT_EQ(theme.Bitmap(TI_MAINBACK), back);
  EXPECT_EQ(theme.m_nWidth, 1024);  // the stored size stays
  EXPECT_EQ(theme.Resize(800, 600), 1);
  EXPECT_EQ(theme.m_nWidth, 800);
  EXPECT_EQ(theme.MainWnd.rcChatDlg.left, 610);
  BITMAP bm;
  // The size is read from the bitmap itself, which proves that the picture was replaced along with
  // the layout numbers.
  GetObjectA(theme.Bitmap(TI_MAINBACK), sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 800);
}

TEST_F(ThemeTest, AMissingFileOrBlankKeyFailsTheLoadNamingIt) {
  struct Case {
    const char* name;
    const char* skip;
    const char* section;
    const char* key;
    // Matched as a substring, so it must follow the loader's spelling letter by letter. The file
    // on disk starts with L for the large size, but the logged name comes without it.
    const char* logged;
  } cases[] = {
      {"nowinfail", "LWinFail.bmp", nullptr, nullptr, "Load Resouce Error::WinFail.bmp"},
      {"nofan", "Lfan7.bmp", nullptr, nullptr, "m_ahFanBmp[ 7 ]"},
      {"blank", "", "lMainWnd", "rcDiceDomain", "Load Resouce Error::rcDiceDomain"},
      {"blankitem", "", "lItemFindInfo", "ptTime", "LOAD RESOURCE ERROR:m_sItemFindPosInfo.ptTime"},
  };
  for (const Case& c : cases) {
    std::string work = MakeVariant(c.name, c.skip, c.section, c.key);
    ASSERT_TRUE(SetCurrentDirectoryA(work.c_str()));
    // The log keeps growing through the run, so each case remembers its length and searches only
    // what its own Init added. Otherwise a message from an earlier case could satisfy the check.
    size_t before = LogText().size();
    CGameTheme theme;
    EXPECT_EQ(theme.Init(NULL, 1024, 768), 0) << c.name;
    std::string added = LogText().substr(before);
    EXPECT_NE(added.find(c.logged), std::string::npos) << c.name << ": " << added;
  }
}

// Unlike the files in the test above, this one is optional: its absence is logged and leaves a
// null handle, yet Init still returns 1. Code that draws TI_SHOWGROUP1 must expect that null.
TEST_F(ThemeTest, WithoutTheSecondMeldPanelPictureTheLoadGoesOn) {
  std::string work = MakeVariant("noicons", "Lshowgroup1.bmp");
  ASSERT_TRUE(SetCurrentDirectoryA(work.c_str()));
  size_t before = LogText().size();
  CGameTheme theme;
  EXPECT_EQ(theme.Init(NULL, 1024, 768), 1);
  std::string added = LogText().substr(before);
  EXPECT_NE(added.find("Load Resouce Error::showgroup1.bmp"), std::string::npos) << added;
  // "showgroup1.bmp" has 14 characters, so the search starts right behind the name and shows that
  // no further "Error" was logged after it.
  EXPECT_EQ(added.find("Error", added.find("showgroup1.bmp") + 14), std::string::npos) << added;
  EXPECT_EQ(theme.Bitmap(TI_SHOWGROUP1), HBITMAP(NULL));
  EXPECT_NE(theme.Bitmap(TI_SHOWGROUP0), HBITMAP(NULL));
}

TEST_F(ThemeTest, BlitsCopyKeyAndBlendThePicturesPixels) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  // the dice strip: magenta key around each die, a white face inside
  HBITMAP dice = theme.Bitmap(TI_DICE);
  Canvas c(100, 60, RGB(10, 20, 30));
  ASSERT_TRUE(theme.BitBlt(c.dc, 0, 0, 33, 33, dice, 0, 0, SRCCOPY));
  // A plain copy carries the key colour along; it is the keyed blit below that must drop it.
  EXPECT_EQ(GetPixel(c.dc, 0, 0), RGB(255, 0, 255));
  EXPECT_TRUE(Near(GetPixel(c.dc, 6, 16), RGB(251, 248, 240), 8));
  // Takes the second die, at source x 33, and draws it at x 40. Pixel (46, 16) is therefore the
  // same spot inside the die as (6, 16) was for the first.
  ASSERT_TRUE(theme.TransparentBlt(c.dc, 40, 0, 33, 33, dice, 33, 0, RGB(255, 0, 255)));
  EXPECT_EQ(GetPixel(c.dc, 40, 0), RGB(10, 20, 30));  // key pixels leave the table
  EXPECT_TRUE(Near(GetPixel(c.dc, 46, 16), RGB(251, 248, 240), 8));
  EXPECT_EQ(CountColour(c.dc, 40, 0, 33, 33, RGB(255, 0, 255)), 0);

  // constant-alpha blend, plain and through the mask beside the picture
  Canvas dest(40, 20, RGB(200, 0, 0));
  // Twice as wide as the target: columns 0 to 39 hold the picture and 40 to 79 its mask. The blue
  // shape fills columns 0 to 19; its mask is black where the picture shows and white where the
  // target is kept.
  Canvas src(80, 20, RGB(0, 0, 200));
  {
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0)), white = CreateSolidBrush(RGB(255, 255, 255));
    RECT picOut = {20, 0, 40, 20}, maskIn = {40, 0, 60, 20}, maskOut = {60, 0, 80, 20};
    FillRect(src.dc, &picOut, black);  // the picture is black outside its shape
    FillRect(src.dc, &maskIn, black);
    FillRect(src.dc, &maskOut, white);
    DeleteObject(black);
    DeleteObject(white);
  }
  // With alpha 128 of 255 about half of each side remains: 200 red and 200 blue become roughly
  // (100, 0, 100). The last argument, 1, makes the mask half count.
  ASSERT_TRUE(theme.AlphaBlend(dest.dc, 0, 0, 40, 20, src.dc, 128, 1));
  EXPECT_TRUE(Near(GetPixel(dest.dc, 5, 5), RGB(100, 0, 100), 3));   // inside: half picture
  EXPECT_TRUE(Near(GetPixel(dest.dc, 30, 5), RGB(200, 0, 0), 3));    // outside: table kept
  // Without the mask, alpha 255 replaces the target completely, so the black outside the shape
  // lands on it as well.
  ASSERT_TRUE(theme.AlphaBlend(dest.dc, 0, 0, 40, 20, src.dc, 255, 0));
  EXPECT_TRUE(Near(GetPixel(dest.dc, 5, 5), RGB(0, 0, 200), 2));
  EXPECT_TRUE(Near(GetPixel(dest.dc, 30, 5), RGB(0, 0, 0), 2));
}

TEST_F(ThemeTest, AFrameIsDrawnWithItsAlphaPicture) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  CQMGifImage* colour = theme.Animation(TI_STATE4);
  CQMGifImage* alpha = theme.AnimationAlpha(TI_STATE4);
  // The count is cast to int before 1 is taken off, so a picture without frames would give -1 and
  // fail the next check, not wrap round to a huge index.
  const int w = colour->m_nWidth, h = colour->m_nHeight, last = int(colour->GetFrameCount(0)) - 1;
  ASSERT_GT(last, 0);
  const COLORREF table = RGB(0, 96, 64);
  Canvas out(w, h, table);
  ASSERT_TRUE(theme.DrawImageFrame(out.dc, colour, alpha, 3, 0, 0));
  // where the alpha frame is white the colour frame shows, where it is
  // black the table does
  HBITMAP cf = colour->GetFrameBitmap(0, 3), af = alpha->GetFrameBitmap(0, 3);
  HDC probe = CreateCompatibleDC(out.dc);
  int opaque = 0, clear = 0;
  for (int y = 0; y < h; y += 3)
    for (int x = 0; x < w; x += 3) {
      // One DC serves both frames in turn, since a memory DC holds one bitmap at a time. Both are
      // read at the same point and compared with what was drawn there.
      SelectObject(probe, af);
      COLORREF a = GetPixel(probe, x, y);
      SelectObject(probe, cf);
      COLORREF c = GetPixel(probe, x, y);
      COLORREF d = GetPixel(out.dc, x, y);
      // Only pure white and pure black alpha have a result that can be predicted simply; grey
      // pixels are passed over.
      if (a == RGB(255, 255, 255)) {
        // the 16-bit blend rounds down by up to one step of its channel
        EXPECT_TRUE(Near(d, c, 12)) << x << "," << y << std::hex << " got " << d << " frame " << c;
        ++opaque;
      } else if (a == RGB(0, 0, 0)) {
        EXPECT_TRUE(Near(d, table, 12)) << x << "," << y;
        ++clear;
      }
    }
  // The DC goes first because a bitmap still selected into a DC can't be deleted. The frame
  // bitmaps belong to this test, which has to delete them.
  DeleteDC(probe);
  DeleteObject(cf);
  DeleteObject(af);
  // Guards against an empty pass: if the alpha frame had hardly any white or black samples, the
  // loop above would have checked almost nothing.
  EXPECT_GT(opaque, 20);
  EXPECT_GT(clear, 20);
  // an index below 0 or past the end draws the last frame
  Canvas lastFrame(w, h, table), negative(w, h, table), past(w, h, table);
  theme.DrawImageFrame(lastFrame.dc, colour, alpha, last, 0, 0);
  theme.DrawImageFrame(negative.dc, colour, alpha, -1, 0, 0);
  theme.DrawImageFrame(past.dc, colour, alpha, last + 5, 0, 0);
  // Differences are summed into one number, so a mismatch gives one failure and not one for each
  // pixel.
  int differ = 0;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2)
      differ += GetPixel(lastFrame.dc, x, y) != GetPixel(negative.dc, x, y) ||
                GetPixel(lastFrame.dc, x, y) != GetPixel(past.dc, x, y);
  EXPECT_EQ(differ, 0);
  // a picture without frames draws nothing
  CQMGifImage empty;
  Canvas none(w, h, table);
  EXPECT_FALSE(theme.DrawImageFrame(none.dc, &empty, alpha, 0, 0, 0));
  EXPECT_EQ(CountColour(none.dc, 0, 0, w, h, table), w * h);
}

TEST_F(ThemeTest, TheWindowRegionLosesTheKeyedCornerPixels) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  // A popup has no border or caption, so window coordinates match the picture's pixels one to one.
  // It stays hidden, as a region needs no visible window.
  HWND wnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1024, 768, NULL, NULL, NULL, NULL);
  ASSERT_NE(wnd, HWND(NULL));
  ASSERT_TRUE(theme.SetWindowRgnFromBitmap(wnd, theme.Bitmap(TI_MAINBACK), 20, RGB(255, 0, 255)));
  // GetWindowRgn copies into a region that must already exist. The copy is the test's to delete;
  // the region set on the window belongs to the system.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(wnd, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  EXPECT_FALSE(PtInRegion(rgn, 1023, 0));
  EXPECT_FALSE(PtInRegion(rgn, 0, 767));
  EXPECT_FALSE(PtInRegion(rgn, 1023, 767));
  EXPECT_TRUE(PtInRegion(rgn, 20, 20));
  // The middle of the top edge stays although it lies within 20 pixels of the border, because only
  // the corners are searched for the key.
  EXPECT_TRUE(PtInRegion(rgn, 512, 0));
  EXPECT_TRUE(PtInRegion(rgn, 512, 384));
  DeleteObject(rgn);
  // all key: with border 2 the corners lose 9 + 6 + 6 + 4 pixels
  Canvas key(10, 8, RGB(255, 0, 255));
  // A bitmap can be selected into only one DC at a time, so the canvas gives it up during the
  // call. Selecting it again afterwards refills key.old for the canvas.
  SelectObject(key.dc, key.old);
  ASSERT_TRUE(theme.SetWindowRgnFromBitmap(wnd, key.bitmap, 2, RGB(255, 0, 255)));
  key.old = SelectObject(key.dc, key.bitmap);
  rgn = CreateRectRgn(0, 0, 0, 0);
  GetWindowRgn(wnd, rgn);
  int inside = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) inside += PtInRegion(rgn, x, y) != 0;
  // With border 2 the left and top corners cover 0 to 2, three pixels, and the right and bottom
  // ones only the last two: 3x3, 2x3, 3x2 and 2x2 make 25. Hence (2, 2) and (8, 6) are gone while
  // (3, 3) and (7, 5) remain.
  EXPECT_EQ(inside, 80 - 25);
  EXPECT_FALSE(PtInRegion(rgn, 2, 2));
  EXPECT_TRUE(PtInRegion(rgn, 3, 3));
  EXPECT_FALSE(PtInRegion(rgn, 8, 6));
  EXPECT_TRUE(PtInRegion(rgn, 7, 5));
  DeleteObject(rgn);
  DestroyWindow(wnd);
}

TEST_F(ThemeTest, TheThemeFontsDrawChineseText) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  Canvas c(60, 30, RGB(255, 255, 255));
  SelectObject(c.dc, theme.m_hBold15Font);
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(0, 0, 0));
  // The length counts bytes, not characters: 4 fits two characters of two bytes each.
  TextOutA(c.dc, 2, 2, "中發", 4);
  int ink = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) ink += GetRValue(GetPixel(c.dc, x, y)) < 100;
  EXPECT_GT(ink, 40);
  // two different characters, not two boxes of a missing glyph
  int left = 0, right = 0;
  // The text starts at x 2, so a split at 17 gives the first character 15 columns. Equal ink on
  // both sides would suggest the same box drawn twice.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) (x < 17 ? left : right) += GetRValue(GetPixel(c.dc, x, y)) < 100;
  EXPECT_NE(left, right);
}

// Every tile set composed as the tiles are painted, every face sheet and
// every button strip, drawn through the theme into a window on the test
// display and written to contact-sheet.bmp beside the test for judging.
TEST_F(ThemeTest, ContactSheetOfTilesFacesAndButtons) {
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str()));
  CGameTheme theme;
  ASSERT_EQ(theme.Init(NULL, 1024, 768), 1);
  const int W = 1200, H = 900;
  HWND wnd = CreateWindowExA(0, "STATIC", "theme contact sheet", WS_POPUP | WS_VISIBLE, 0, 0, W, H, NULL, NULL, NULL, NULL);
  ASSERT_NE(wnd, HWND(NULL));
  HDC screen = GetDC(wnd);
  Canvas sheet(W, H, RGB(22, 104, 62));
  HDC dc = sheet.dc;
  // row of every set: each tile composed in the scratch DC (body, face at
  // (2, 2 + offset)), then mask ANDed and tile ORed onto the felt
  int x = 8, y = 8, rowH = 0;
  for (int set = 0; set < 20; ++set) {
    const ThemeTileMetrics& m = theme.m_aTileMetrics[set];
    const ThemeFaceCell& f = theme.m_aFaceCell[set];
    for (int k = 0; k < 4; ++k) {
      // Starts each tile with a fresh body, which also wipes the face left in the scratch DC by
      // the tile before.
      theme.BitBlt(theme.m_hScratchDC, 0, 0, m.width, m.height, theme.m_ahTileBody[set], 0, 0, SRCCOPY);
      if (theme.m_ahTileFace[set]) {
        // Picks varied cells from 9 columns and 3 rows: set 3 shows columns 0, 2, 4 and 6 in rows
        // 0, 1, 2 and 0. Cells lie one pixel apart, hence the + 1 in the source position.
        int col = (set * 3 + k * 2) % 9, row = k % 3;
        int off = set == 3 ? theme.m_nFaceOffset3 : 0;
        theme.BitBlt(theme.m_hScratchDC, 2, 2 + off, f.width, f.height, theme.m_ahTileFace[set], col * (f.width + 1),
                     row * (f.height + 1), SRCCOPY);
      }
      if (x + m.width > W - 8) {
        x = 8;
        y += rowH + 6;
        rowH = 0;
      }
      // The mask lies directly to the right of the tile in the body bitmap. The AND has to come
      // first: it blackens the tile's shape on the felt, so that the OR after it brings in the
      // tile's colours unmixed.
      theme.BitBlt(dc, x, y, m.width, m.height, theme.m_ahTileBody[set], m.width, 0, SRCAND);
      ::BitBlt(dc, x, y, m.width, m.height, theme.m_hScratchDC, 0, 0, SRCPAINT);
      x += m.width + 2;
      rowH = std::max(rowH, int(m.height));
    }
    x += 10;
  }
  // the face sheets and the button strips as they are
  y += rowH + 12;
  x = 8;
  rowH = 0;
  std::vector<ThemeImageId> shown = {TI_TILEFACE3, TI_TILEFACE7, TI_TILEFACE19, TI_TILEFACE4, TI_TILEFACE5, TI_TILEFACE6};
  // Walks the enum by number, so the main button ids have to stay consecutive.
  for (int i = TI_MAINBUTTON0; i <= TI_MAINBUTTON18; ++i) shown.push_back(ThemeImageId(i));
  for (ThemeImageId id : {TI_DICE, TI_STATE, TI_TIMER1, TI_TIMER2, TI_TIMER3, TI_ROUNDWIND, TI_WIND0, TI_SHOWGROUP1,
                          TI_OKBTN, TI_RESULTWNDBTNSTART, TI_FAN88, TI_FAN14, TI_STATE3})
    shown.push_back(id);
  for (ThemeImageId id : shown) {
    BITMAP bm;
    GetObjectA(theme.Bitmap(id), sizeof bm, &bm);
    if (x + bm.bmWidth > W - 8) {
      x = 8;
      y += rowH + 6;
      rowH = 0;
    }
    theme.BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, theme.Bitmap(id), 0, 0, SRCCOPY);
    x += bm.bmWidth + 8;
    rowH = std::max(rowH, int(bm.bmHeight));
  }
  // an animation frame with its alpha over the felt
  theme.DrawImageFrame(dc, theme.Animation(TI_STATE5), theme.AnimationAlpha(TI_STATE5), 6, W - 220, H - 120);
  ::BitBlt(screen, 0, 0, W, H, dc, 0, 0, SRCCOPY);
  // Read back from the window and not from the canvas, so the file shows what reached the display.
  SaveBmp(screen, W, H, g_start + "\\contact-sheet.bmp");
  // VEKO_SHEET_HOLD_MS keeps the sheet on the display for a screenshot
  if (const char* hold = std::getenv("VEKO_SHEET_HOLD_MS")) {
    // Text that isn't a number becomes 0, which ends the hold at once.
    DWORD end = GetTickCount() + DWORD(std::atoi(hold));
    while (GetTickCount() < end) {
      MSG msg;
      while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      ::BitBlt(screen, 0, 0, W, H, dc, 0, 0, SRCCOPY);
      // Each round handles waiting messages and copies the sheet again, so whatever the window
      // paints over it lasts about a tenth of a second.
      Sleep(100);
    }
  }
  // the first own-hand tile: green back band over an ivory face
  const ThemeTileMetrics& m3 = theme.m_aTileMetrics[3];
  int x3 = 8;
  // Repeats the layout above: each earlier set took four tiles of width + 2 and a gap of 10. This
  // holds while sets 0 to 3 share the first row.
  for (int set = 0; set < 3; ++set) x3 += 4 * (theme.m_aTileMetrics[set].width + 2) + 10;
  // Six pixels below the tile's top is above the face, which starts at 2 + 22 here. Strong green
  // with weak red tells the back band from ivory, which is strong in both.
  EXPECT_GT(GetGValue(GetPixel(dc, x3 + m3.width / 2, 8 + 6)), 100);
  EXPECT_LT(GetRValue(GetPixel(dc, x3 + m3.width / 2, 8 + 6)), 100);
  ReleaseDC(wnd, screen);
  DestroyWindow(wnd);
}
