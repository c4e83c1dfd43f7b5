// The generated default theme against the manifest: every key loads in both
// size classes, every picture exists in the shape its users expect, and the
// seats' slots stay on the table and clear of each other.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "base/ProfileReader.h"
#include "client/ThemeData.h"
#include "tools/themegen/Slots.h"
#include "tools/themegen/tests/ThemeFiles.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using themegen::SlotRect;

namespace {

// Checks a finished theme from the outside, against the manifest and the layout. Loaded reads the
// layout and every picture of one size class and keeps the result; the tests then compare picture
// sizes with layout rectangles, or ask the slot functions for places and have ExpectApart look for
// overlaps. The folder lies under VEKO_BINARY_DIR, or under the current folder if that is not set,
// and the theme must have been generated there beforehand. Since the loaded data is shared between
// tests, none of them may change it.
std::string ThemeDir() {
  const char* b = std::getenv("VEKO_BINARY_DIR");
  return std::string(b ? b : ".") + "/theme";
}

std::string FilePath(const ThemeImageDef& d, bool large) { return ThemeFile(ThemeDir(), d, large); }

// The ok flag stays false until a file has been decoded, so a missing or unreadable picture is
// reported by a test instead of ending the program.
struct Pic {
  int w = 0, h = 0, frames = 0;
  std::vector<uint8_t> rgb;  // first frame
  std::vector<int> delays;   // GIF delay values
  bool ok = false;
  // Packs a pixel as 0xRRGGBB, so (255, 0, 255) compares equal to kKey.
  uint32_t At(int x, int y) const {
    const uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
};

// Reads the whole file first, since its first two bytes decide the decoder: BM is a bitmap,
// anything else is tried as a GIF.
Pic Read(const std::string& path) {
  Pic pic;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return pic;
  std::vector<uint8_t> bytes;
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  int comp;
  // In a BMP header offset 28 holds the bits per pixel and offset 30 the compression, 0 for none;
  // the size test makes sure both bytes are there.
  if (bytes.size() > 30 && bytes[0] == 'B' && bytes[1] == 'M') {
    // uncompressed 24-bit is what every reader of the program takes
    if (bytes[28] != 24 || bytes[30] != 0) return pic;
    stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &pic.w, &pic.h, &comp, 3);
    if (!px) return pic;
    pic.rgb.assign(px, px + size_t(pic.w) * pic.h * 3);
    pic.frames = 1;
    stbi_image_free(px);
  } else {
    int* delays = nullptr;
    stbi_uc* px = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &pic.w, &pic.h,
                                            &pic.frames, &comp, 3);
    if (!px) return pic;
    pic.rgb.assign(px, px + size_t(pic.w) * pic.h * 3);
    // The decoder gives milliseconds, while GIF files count hundredths of a second: 50 becomes 5.
    for (int i = 0; i < pic.frames; ++i) pic.delays.push_back(delays[i] / 10);
    stbi_image_free(px);
    free(delays);
  }
  pic.ok = true;
  return pic;
}

const uint32_t kKey = 0xFF00FF;

struct Theme {
  bool large;
  CThemeData data;
  std::map<int, Pic> pics;
};

// The loaded theme of one size class: layout, pictures and tile metrics.
Theme& Loaded(bool large) {
  // Filled on the first call for a size and kept for the whole test program. Failures in here are
  // thus reported in whichever test loads that size first. A map keeps references to its entries
  // valid when the second size is added.
  static std::map<bool, Theme> cache;
  if (cache.count(large)) return cache[large];
  Theme& t = cache[large];
  t.large = large;
  // The size class reaches LoadLayout only through these two sizes, so they have to be set first.
  t.data.m_nWidth = large ? 1024 : 800;
  t.data.m_nHeight = large ? 768 : 600;
  CProfileReader reader;
  reader.Load((ThemeDir() + "/default.thm").c_str());
  CThemeProfileReader profile(reader);
  CMemLogFile log;
  EXPECT_TRUE(t.data.LoadLayout(profile, log));
  EXPECT_EQ(log.GetCount(), 0u);
  for (const ThemeImageDef& d : kThemeImages) t.pics[d.id] = Read(FilePath(d, large));
  int body[20][2] = {}, face[20][2] = {};
  for (int s = 0; s < 20; ++s) {
    const Pic& b = t.pics[kThemeTileSets[s].body];
    body[s][0] = b.w;
    body[s][1] = b.h;
    if (kThemeTileSets[s].face >= 0) {
      const Pic& f = t.pics[kThemeTileSets[s].face];
      face[s][0] = f.w;
      face[s][1] = f.h;
    }
  }
  t.data.SetTileMetrics(body, face);
  return t;
}

// Right and bottom are exclusive: left 10 and right 14 make a width of 4.
int Wd(const ThemeRect& r) { return r.right - r.left; }
int Ht(const ThemeRect& r) { return r.bottom - r.top; }
SlotRect Slot(const ThemeRect& r) { return SlotRect{r.left, r.top, Wd(r), Ht(r)}; }

// No rectangle of one group overlaps one of the other (the first overlap
// of the two is told).
void ExpectApart(const std::vector<SlotRect>& a, const std::vector<SlotRect>& b, const std::string& what) {
  // Compares each rectangle of a with each of b and stops at the first hit, so one misplaced group
  // does not flood the output. Overlaps within one list are not looked for.
  for (const SlotRect& ra : a)
    for (const SlotRect& rb : b)
      if (ra.Overlaps(rb)) {
        ADD_FAILURE() << what << ": (" << ra.x << "," << ra.y << " " << ra.w << "x" << ra.h << ") overlaps (" << rb.x
                      << "," << rb.y << " " << rb.w << "x" << rb.h << ")";
        return;
      }
}

}  // namespace

TEST(DefaultTheme, TheChoiceFileNamesTheDefaultTheme) {
  CProfileReader reader;
  ASSERT_TRUE(reader.Load((ThemeDir() + "/VEKO.ini").c_str()));
  char name[32];
  reader.GetString("theme", "theme", "", name, sizeof name);
  EXPECT_STREQ(name, "default");
  // the fonts section names the face in the program's code page
  reader.Load((ThemeDir() + "/default.thm").c_str());
  CThemeProfileReader profile(reader);
  EXPECT_STREQ(ThemeLoadFontDesc(profile).face, "宋体");  // both in code page 936
}

TEST(DefaultTheme, EveryPictureExistsInTheShapeItsUsersExpect) {
  for (bool large : {true, false}) {
    Theme& t = Loaded(large);
    for (const ThemeImageDef& d : kThemeImages) {
      const Pic& p = t.pics[d.id];
      std::string name = FilePath(d, large);
      // Ends this test at the first picture that could not be read, because the checks below index
      // its pixels.
      ASSERT_TRUE(p.ok) << name;
      switch (d.rule) {
        case THEME_RULE_WINDOW:
          EXPECT_EQ(p.w, large ? 1024 : 800) << name;
          EXPECT_EQ(p.h, large ? 768 : 600) << name;
          for (int k = 0; k < 4; ++k)  // each corner pixel is cut from the window
            EXPECT_EQ(p.At(k & 1 ? p.w - 1 : 0, k & 2 ? p.h - 1 : 0), kKey) << name;
          break;
        case THEME_RULE_STRIP:
          EXPECT_EQ(p.w % d.cells, 0) << name << " " << p.w;
          break;
        case THEME_RULE_GRID:
          EXPECT_EQ(p.w % d.cells, 0) << name;
          EXPECT_EQ(p.h % d.rows, 0) << name;
          break;
        case THEME_RULE_BODY:
          // Four cells lie side by side, as DrawTileBody makes them, and one cell must fit an area
          // of 800 x 201.
          EXPECT_EQ(p.w % 4, 0) << name;
          EXPECT_LE(p.w / 4, 800);
          EXPECT_LE(p.h, 201);
          break;
        case THEME_RULE_FACES:
          // Nine cells and eight lines: 30-pixel cells make 278, and 278 - 8 divides by 9. Down
          // the sheet it is five cells and four lines.
          EXPECT_EQ((p.w - 8) % 9, 0) << name;
          EXPECT_EQ((p.h - 4) % 5, 0) << name;
          break;
        case THEME_RULE_BLEND:
          EXPECT_LE(p.w, 800);
          EXPECT_LE(p.h, 201);
          break;
        case THEME_RULE_HALVES:
        case THEME_RULE_MARKS: {
          // picture black wherever the AND mask is white; the mask is only
          // black and white
          bool marks = d.rule == THEME_RULE_MARKS;
          // With marks the mask lies below the picture, with halves to its right.
          int pw = marks ? p.w : p.w / 2, ph = marks ? p.h / 2 : p.h;
          EXPECT_EQ(marks ? p.h % 2 : p.w % 2, 0) << name;
          // Counted rather than checked pixel by pixel, so a bad picture gives one failure with
          // its number of bad pixels.
          int bad = 0;
          for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
              uint32_t mask = marks ? p.At(x, y + ph) : p.At(x + pw, y);
              if (mask != 0 && mask != 0xFFFFFF) ++bad;
              if (mask == 0xFFFFFF && p.At(x, y) != 0) ++bad;
            }
          EXPECT_EQ(bad, 0) << name;
          break;
        }
        case THEME_RULE_ANIMATION: {
          std::string alphaPath = name.substr(0, name.rfind('/') + 1) + ThemeAlphaFile(name.substr(name.rfind('/') + 1).c_str());
          Pic a = Read(alphaPath);
          ASSERT_TRUE(a.ok) << alphaPath;
          EXPECT_EQ(a.w, p.w) << alphaPath;
          EXPECT_EQ(a.h, p.h) << alphaPath;
          EXPECT_EQ(a.frames, p.frames) << alphaPath;
          ASSERT_GT(p.frames, 1) << name;
          // The first frame's delay value carries the frame count, in the picture and in its alpha
          // file alike.
          EXPECT_EQ(p.delays[0], p.frames) << name;
          EXPECT_EQ(a.delays[0], a.frames) << alphaPath;
          break;
        }
        default:
          break;
      }
    }
  }
}

TEST(DefaultTheme, StripsFitTheRectanglesTheyAreDrawnIn) {
  for (bool large : {true, false}) {
    Theme& t = Loaded(large);
    const ThemeMainWndKeys& m = t.data.MainWnd;
    // Gives the size of one cell: the width divided by cells, and the height divided by rows only
    // for a grid, as the other pictures are one cell high.
    auto cell = [&](ThemeImageId id) {
      const Pic& p = t.pics[id];
      return std::make_pair(p.w / kThemeImages[id].cells, kThemeImages[id].rule == THEME_RULE_GRID ? p.h / kThemeImages[id].rows : p.h);
    };
    for (int i = 0; i < 19; ++i) {
      auto c = cell(ThemeImageId(TI_MAINBUTTON0 + i));
      EXPECT_EQ(c.first, Wd(m.rcMainButton[i])) << "button " << i;
      EXPECT_EQ(c.second, Ht(m.rcMainButton[i])) << "button " << i;
      EXPECT_EQ(t.pics[TI_MAINBUTTON0 + i].At(0, 0), kKey) << "button " << i << " has no shaped corner";
    }
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(cell(ThemeImageId(TI_WIND0 + s)), std::make_pair(Wd(m.rcDoorWind[s]), Ht(m.rcDoorWind[s])));
      EXPECT_EQ(cell(TI_STATE).first, Wd(m.rcState[s]));
      EXPECT_EQ(cell(TI_FLOWER), std::make_pair(Wd(m.rcFlower[s]), Ht(m.rcFlower[s])));
      EXPECT_EQ(t.pics[TI_DISCARDTILESHADOW].w, Wd(m.rcDiscardTileShadow[s]));
      EXPECT_EQ(t.pics[TI_DISCARDTILESHADOW].h, Ht(m.rcDiscardTileShadow[s]));
      // the avatar is composed in the 800 x 201 scratch area
      EXPECT_LE(Wd(m.rcAvatar[s]), 800);
      EXPECT_LE(Ht(m.rcAvatar[s]), 201);
      EXPECT_EQ(cell(TI_TIMER1), std::make_pair(Wd(t.data.Timer.rcArrow[s]), Ht(t.data.Timer.rcArrow[s])));
    }
    EXPECT_EQ(Wd(m.rcRoundWind[0]), Wd(m.rcRoundWind[1]));
    EXPECT_EQ(cell(TI_ROUNDWIND).first, Wd(m.rcRoundWind[0]));
    EXPECT_EQ(cell(TI_SHOWGROUP1), std::make_pair(Wd(m.rcShowGroupIcon), Ht(m.rcShowGroupIcon)));
    EXPECT_LE(t.pics[TI_SHOWGROUP0].w / 2, 800);
    EXPECT_LE(t.pics[TI_SHOWGROUP0].h, 201);
    EXPECT_EQ(cell(TI_TIMER2), std::make_pair(Wd(t.data.Timer.rcNumber), Ht(t.data.Timer.rcNumber)));
    EXPECT_EQ(cell(TI_TIMER3), std::make_pair(Wd(t.data.Timer.rcSandglass), Ht(t.data.Timer.rcSandglass)));
    EXPECT_EQ(t.pics[TI_DICE].h, 33);
    EXPECT_GE(t.pics[TI_DICE].w, 21 * 33);
    EXPECT_EQ(cell(TI_TIMERNUMBER).first, Wd(t.data.MultipleScore.rcTimer));
    EXPECT_EQ(std::make_pair(t.pics[TI_FAN88].w, t.pics[TI_FAN88].h), std::make_pair(Wd(m.rc88FanIcon), Ht(m.rc88FanIcon)));
    // the window pictures have the size the windows are laid out for
    EXPECT_EQ(t.pics[TI_SCOREWND].w, Wd(t.data.ScoreWnd.rcWnd));
    EXPECT_EQ(t.pics[TI_MULTIPLESCORE].h, Ht(t.data.MultipleScore.rcWnd));
    EXPECT_EQ(t.pics[TI_AWARDWND].w, Wd(t.data.Award.rcWnd));
  }
}

TEST(DefaultTheme, TheGameWindowsOpenOnTheTableInTheSizeOfTheirPictures) {
  for (bool large : {true, false}) {
    Theme& t = Loaded(large);
    const CThemeData& d = t.data;
    // The free area for windows: below the caption bar, left of the chat panel and down to the
    // table's edge.
    const int right = d.MainWnd.rcChatDlg.left, bottom = large ? 768 : 600, top = d.MainWnd.rcCaption.bottom;
    struct Window {
      const char* name;
      ThemeRect at;
      ThemeImageId picture;
    };
    // The first three windows have only a point in the layout, so their size is the picture's by
    // construction. For the rest the size checks below compare two separate sources.
    auto placed = [&](ThemePoint p, ThemeImageId id) {
      return ThemeRect{p.x, p.y, p.x + t.pics[id].w, p.y + t.pics[id].h};
    };
    const Window windows[] = {
        {"result", placed(d.ResultWnd.ptResultWnd, TI_RESULTWND), TI_RESULTWND},
        {"help", placed(d.HelpWnd.ptWnd, TI_HELPWND), TI_HELPWND},
        {"voice", placed(d.ThemeSoundWnd.ptWnd, TI_THEMESOUNDWND), TI_THEMESOUNDWND},
        {"score", d.ScoreWnd.rcWnd, TI_SCOREWND},
        {"multiple", d.MultipleScore.rcWnd, TI_MULTIPLESCORE},
        {"award", d.Award.rcWnd, TI_AWARDWND},
        {"winfail", d.WinFail.rcWnd, TI_WINFAIL},
        {"fanhelper", d.FanHelper.rcWnd, TI_FANHELPERWND},
        {"yesno", d.ItemDlgYesNo.rcWnd, TI_ITEMDLGYESNO},
        {"mopai", d.ItemDlgMoPai.rcWnd, TI_ITEMDLGMOPAI},
        {"find", d.ItemFindInfo.rcWnd, TI_ITEMFINDWND},
        {"exchange", d.Exchange.rcWnd, TI_EXCHANGEWND},
    };
    for (const Window& w : windows) {
      EXPECT_TRUE(w.at.left >= 0 && w.at.top >= top && w.at.right <= right && w.at.bottom <= bottom)
          << (large ? "L " : "M ") << w.name;
      EXPECT_EQ(Wd(w.at), t.pics[w.picture].w) << w.name;
      EXPECT_EQ(Ht(w.at), t.pics[w.picture].h) << w.name;
    }
  }
}

TEST(DefaultTheme, FacesFitTheBodiesTheyAreDrawnOn) {
  for (bool large : {true, false}) {
    Theme& t = Loaded(large);
    for (int s = 0; s < 20; ++s) {
      if (kThemeTileSets[s].face < 0) continue;
      const ThemeTileMetrics& b = t.data.m_aTileMetrics[s];
      const ThemeFaceCell& f = t.data.m_aFaceCell[s];
      int offset = s == 3 ? t.data.m_nFaceOffset3 : 0;
      // The face starts 2 pixels in and must leave 2 on the far side. For the large set 3, with
      // its offset of 22, the face height may be at most the body's less 26.
      EXPECT_LE(2 + f.width, b.width - 2) << "set " << s;
      EXPECT_LE(2 + offset + f.height, b.height - 2) << "set " << s;
      // the hidden face (8, 4) shows the green back
      const Pic& sheet = t.pics[kThemeTileSets[s].face];
      uint32_t c = sheet.At(8 * (f.width + 1) + f.width / 2, 4 * (f.height + 1) + f.height / 2);
      // The shift binds before the &, so this is the green byte, which must exceed red by more
      // than 30.
      EXPECT_GT(c >> 8 & 0xFF, (c >> 16) + 30) << "set " << s;
    }
    // With these offsets the face starts at row 24 or 18. In a LOOK_STAND_OWN body the band of the
    // back and its shade end before rows 20 and 15, so the face begins on the ivory.
    EXPECT_EQ(t.data.m_nFaceOffset3, large ? 22 : 16);
    // the selection overlay's half is put at x = (face width - half) / 2 + 3
    // on the own standing tile
    int half = t.pics[TI_ITEMCHANGEMARK].w / 2, cw = t.data.m_aFaceCell[3].width;
    // A 40-pixel face with a 30-pixel half puts the half at (40 - 30) / 2 + 3 = 8, ending at 38.
    // This line guards the right end, the next one the left.
    EXPECT_LE((cw - half) / 2 + 3 + half, t.data.m_aTileMetrics[3].width);
    EXPECT_GE((cw - half) / 2 + 3, 0);
  }
}

TEST(DefaultTheme, SlotsStayOnTheTableAndClearOfEachOther) {
  struct Group {
    std::string name;
    std::vector<SlotRect> rects;
  };
  for (bool large : {true, false}) {
    const CThemeData& t = Loaded(large).data;
    const int right = t.MainWnd.rcChatDlg.left, bottom = large ? 768 : 600;
    const int top = t.MainWnd.rcCaption.bottom;
    for (int players : {2, 3, 4}) {
      // Seat 3 is the player's own and is taken in each case. With two players the other is seat 1
      // at the top; with three, seat 1 stays empty.
      std::vector<int> seats = players == 2 ? std::vector<int>{3, 1}
                               : players == 3 ? std::vector<int>{3, 2, 0}
                                              : std::vector<int>{0, 1, 2, 3};
      for (bool sixByFive : {false, true}) {
        // the 6 x 5 river grid is laid out for the two-seat table
        if (sixByFive && players != 2) continue;
        std::vector<Group> groups;
        for (int s : seats) {
          Group hand{"hand" + std::to_string(s), {}}, meld{"melds" + std::to_string(s), {}};
          Group river{"river" + std::to_string(s), {}}, wall{"wall" + std::to_string(s), {}};
          for (int i = 0; i < 14; ++i) hand.rects.push_back(themegen::HandSlot(t, s, i, 14));
          // Four melds of four tiles are the most a hand can hold, so smaller ones are covered
          // too.
          for (int m = 0; m < 4; ++m)
            for (int j = 0; j < 4; ++j) meld.rects.push_back(themegen::MeldSlot(t, s, m, j));
          // The 48 slots run past one layer, 27 in the 9 x 3 grid and 30 in the 6 x 5 one, so the
          // second layer is checked as well.
          for (int i = 0; i < 48; ++i)
            river.rects.push_back(themegen::RiverSlot(t, s, i, sixByFive ? 6 : 9, sixByFive ? 5 : 3));
          for (int n : {17, 18})
            for (int j = 0; j < n; ++j)
              for (bool up : {false, true}) wall.rects.push_back(themegen::WallSlot(t, s, j, up, n));
          // Only rectangles of different groups are compared, so things that may overlap, like the
          // walls of 17 and 18 stacks or the two places of the multiplier, have to share one
          // group.
          groups.insert(groups.end(), {hand, meld, river, wall});
          const ThemeRect& a = t.MainWnd.rcAvatar[s];
          groups.push_back({"avatar" + std::to_string(s), {{a.left, a.top, Wd(a), Ht(a)}}});
          // the names: one line above the top seat's picture, one below the
          // own seat's, two below the sides'
          const int line = 16, lines = s == 1 || s == 3 ? 1 : 2;
          // Names start 2 pixels from the picture: for seat 1 one line of 16 from a.top - 18, for
          // seats 0 and 2 a block of 32 below.
          groups.push_back({"names" + std::to_string(s),
                            {{a.left, s == 1 ? a.top - 2 - line : a.bottom + 2, Wd(a), lines * line}}});
          groups.push_back({"wind" + std::to_string(s), {Slot(t.MainWnd.rcDoorWind[s])}});
          // the multiplier at its place, or one step back along the seat's
          // row without a countdown; at a table without multipliers the
          // flowers start back by its room (a hand holds four at most but
          // rarely)
          const ThemeRect& x = t.MainWnd.rcMultiple[s];
          // The pair (ux, uy) is the unit step along the seat's row: seat 3 goes right, seat 1
          // left, seat 0 down and seat 2 up. Subtracting px times it gives the place one step
          // back.
          const int ux = s == 1 ? -1 : s == 3 ? 1 : 0, uy = s == 0 ? 1 : s == 2 ? -1 : 0, px = large ? 12 : 16;
          Group flowers{"multiplier and flowers" + std::to_string(s),
                        {Slot(x), {x.left - ux * px, x.top - uy * px, Wd(x), Ht(x)}}};
          // The last argument is the multiplier's room measured along the row: a width for seats 1
          // and 3, a height for the sides.
          for (int i = 0; i < 4; ++i) flowers.rects.push_back(themegen::FlowerSlot(t, s, i, ux ? Wd(x) : Ht(x)));
          groups.push_back(flowers);
          groups.push_back({"last tile" + std::to_string(s), {Slot(t.MainWnd.rcDiscardTileShadow[s])}});
        }
        groups.push_back({"props bar", {Slot(t.MainWnd.rcMagicBar)}});
        // These six buttons lie on the table; the other thirteen are on the caption bar and are
        // checked below against the caption.
        for (int b : {0, 1, 2, 10, 17, 18}) {
          const ThemeRect& r = t.MainWnd.rcMainButton[b];
          groups.push_back({"button" + std::to_string(b), {{r.left, r.top, Wd(r), Ht(r)}}});
        }
        for (const Group& g : groups)
          for (const SlotRect& r : g.rects) {
            EXPECT_TRUE(r.x >= 0 && r.y >= top && r.x + r.w <= right && r.y + r.h <= bottom)
                << (large ? "L " : "M ") << g.name << " at " << r.x << "," << r.y;
          }
        // Starting b at a + 1 takes each pair of groups once and never a group with itself.
        for (size_t a = 0; a < groups.size(); ++a)
          for (size_t b = a + 1; b < groups.size(); ++b)
            ExpectApart(groups[a].rects, groups[b].rects,
                        (large ? "L " : "M ") + std::to_string(players) + " players: " + groups[a].name + " and " +
                            groups[b].name);
      }
    }
    // the caption's text is centred in its rectangle, clear of the buttons
    // on the caption bar
    const ThemeRect& cap = t.MainWnd.rcCaption;
    for (int b : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16})
      ExpectApart({Slot(cap)}, {Slot(t.MainWnd.rcMainButton[b])}, "caption and button " + std::to_string(b));
  }
}

// At a hand's end each hand is laid down: its tiles keep their places along
// the hand's row and move across onto the meld row, beside the melds made.
TEST(DefaultTheme, ALaidDownHandKeepsClearOfItsMelds) {
  for (bool large : {true, false}) {
    const CThemeData& t = Loaded(large).data;
    for (int s = 0; s < 4; ++s)
      for (int melds = 0; melds <= 4; ++melds) {
        std::vector<SlotRect> made, hand;
        // Each meld takes four tiles, the largest case. The hand shrinks by three slots for each
        // meld, from slots 0 to 13 down to 0 and 1 with four.
        for (int m = 0; m < melds; ++m)
          for (int j = 0; j < 4; ++j) made.push_back(themegen::MeldSlot(t, s, m, j));
        // a winner's tiles fill slots 0 to 13 - 3 x melds, the others' 1 on
        for (int i = 0; i <= 13 - 3 * melds; ++i) hand.push_back(themegen::LaidDownSlot(t, s, i, 14));
        ExpectApart(hand, made, std::string(large ? "L" : "M") + " seat " + std::to_string(s) + " with " +
                                    std::to_string(melds) + " melds");
      }
  }
}

TEST(DefaultTheme, ImageMagickReadsEveryFileAsWhatItsNameSays) {
  // Lets ImageMagick name the format of the files in the three folders and counts the names; 2>&1
  // brings its messages into the same text.
  std::string cmd = "cd '" + ThemeDir() + "' && identify -format '%m\\n' default/* tile/* Logo/* 2>&1 | sort | uniq -c";
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  // This and the next check also fail when the command could not run, since out then lacks the
  // format names.
  EXPECT_NE(out.find("BMP3"), std::string::npos) << out;
  EXPECT_NE(out.find("GIF"), std::string::npos) << out;
}

// The result window, award panel and win/fail list keep their parts
// inside their pictures and apart: the fan grid (four columns, 449 pixels,
// three rows of 23) under the winner's name, three fan pictures after a
// self-drawn win's 30-pixel shift, a kong's fourth tile below the win
// marks, eight flowers left of the fan pictures; the pictures copied whole
// (fan pictures, the drawn-hand plaque, the award panel) hold no key
// colour; the award panel's texts and twinkles in its 150 x 125 picture;
// three win/fail lines beside their scroll bar.
TEST(DefaultTheme, ResultAwardAndWinFailLayoutsFit) {
  for (bool large : {true, false}) {
    Theme& t = Loaded(large);
    const ThemeResultWndKeys& r = t.data.ResultWnd;
    const Pic& wnd = t.pics[TI_RESULTWND];
    const ThemeTileMetrics& tile = t.data.m_aTileMetrics[19];
    EXPECT_LE(r.ptFan.x + 449, wnd.w);
    EXPECT_LE(r.ptFan.y + 3 * 23, r.rcNickName[0].top);
    // The line at rcFans.top - 19 is 16 high and has to fit between the fan pictures above and the
    // grid below.
    EXPECT_LE(r.rcFans.top - 19 + 16, r.ptFan.y);
    EXPECT_GE(r.rcFans.top - 19, r.rcFanbmp.bottom);
    EXPECT_LE(r.rcFanbmp.left + 30 + 3 * Wd(r.rcFanbmp), wnd.w);
    EXPECT_LE(r.ptFlowerTile.x + 8 * tile.width, r.rcFanbmp.left);
    // A kong's fourth tile sits one tile height above the hand row, so the win marks must end
    // above that.
    EXPECT_GE(r.ptHandTile.y - tile.height, r.rcWinMode.bottom);
    EXPECT_LE(r.ptHandTile.y + tile.height, r.ptFlowerTile.y);
    EXPECT_LE(r.ptHandTile.x + 5 * (3 * tile.width + 4), wnd.w);
    EXPECT_LE(r.rcNickName[3].bottom, r.rcAdvert.top);
    EXPECT_LE(r.ptWSign[0].x + 74, r.ptDigit[0].x);
    auto noKey = [](const Pic& p) {
      int n = 0;
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) n += p.At(x, y) == 0xFF00FF;
      return n;
    };
    // These pictures are copied without a key, so magenta in them would appear on the window.
    // Their size must match rcFanbmp exactly.
    for (int slot : {5, 6, 8, 9, 10, 11, 13, 17}) {
      const Pic& p = t.pics[TI_FAN0 + slot];
      EXPECT_EQ(p.w, Wd(r.rcFanbmp)) << slot;
      EXPECT_EQ(p.h, Ht(r.rcFanbmp)) << slot;
      EXPECT_EQ(noKey(p), 0) << slot;
    }
    for (int slot : {14, 15, 16}) EXPECT_LE(t.pics[TI_FAN0 + slot].w, Wd(r.rcWinMode)) << slot;
    EXPECT_EQ(noKey(t.pics[TI_RESULTWNDDRAWN]), 0);
    EXPECT_LE(r.ptDrawn.x + t.pics[TI_RESULTWNDDRAWN].w / 2, wnd.w);
    EXPECT_LE(r.ptDrawnText.x + t.pics[TI_STATE10].w, wnd.w);
    EXPECT_EQ(noKey(t.pics[TI_AWARDWND]), 0);

    const ThemeAwardKeys& a = t.data.Award;
    EXPECT_EQ(Wd(a.rcWnd), 150);
    EXPECT_EQ(Ht(a.rcWnd), 125);
    for (ThemeImageId id : {TI_AWARD0, TI_AWARD2}) {
      const Pic& p = t.pics[id];
      EXPECT_LE(a.ptAward1.x + p.w, 150);
      // The y of ptAward1 and ptAward2 is taken as the picture's middle, so half its height is
      // needed above the first and below the second.
      EXPECT_GE(a.ptAward1.y - p.h / 2, 0);
      EXPECT_LE(a.ptAward2.y + p.h / 2, 125);
    }

    const ThemeWinFailKeys& f = t.data.WinFail;
    EXPECT_LE(f.rcFans.right, f.rcScrollBar.left);
    EXPECT_LE(f.rcFans.top + 3 * Ht(f.rcFans), f.ptFan.y);
    EXPECT_LE(f.ptTimer.y + 16, Ht(f.rcWnd));
  }
}
