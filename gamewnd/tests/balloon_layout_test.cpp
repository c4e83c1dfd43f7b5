// The balloon tip's layout: wrapping with the frame's settings and with
// widths too narrow for a character, the drawn lines and their overflow
// mark, the body origin, the twelve placements and their geometry, the
// size limits and the alpha.
#include <gtest/gtest.h>

#include <string>

#include "gamewnd/BalloonLayout.h"

namespace {

// Every byte is c pixels wide (a double-byte character 2c), lines cy high.
class FixedMeasure : public IBalloonMeasure {
 public:
  FixedMeasure(int c, int cy) : m_c(c), m_cy(cy) {}
  int CharWidthA() override { return m_c; }
  // The text itself is ignored and only the byte count matters, so expected sizes can be worked
  // out by hand: 18 bytes at 7 pixels give 126.
  void TextExtent(const char*, size_t len, int* cx, int* cy) override {
    *cx = static_cast<int>(len) * m_c;
    *cy = m_cy;
  }

 private:
  int m_c, m_cy;
};

// The chat bubbles of the frame: 150 x 60 to 150 x 300, margins 8.
CBalloonLayout FrameTip() {
  // Minimum and maximum width are both 150, so a one-line tip always comes out 150 wide. The
  // minimum is set first because SetMaxSize checks against the minima in force when it is called,
  // while SetMinSize does not look at the maxima.
  CBalloonLayout l;
  l.SetMinSize(150, 60);
  l.SetMaxSize(150, 300);
  return l;
}

// n counts copies, not bytes. The expected numbers take each Chinese character as two bytes, so
// the literals must be compiled in a double-byte character set; in UTF-8 the byte counts would no
// longer match.
std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

struct WrapCase {
  const char* name;
  int maxWidth, marginX;  // maxWidth 0: the frame's settings
  std::string text;
  // longest is the byte count of the longest line, neither characters nor pixels.
  int lines, longest;
};

// A cut that would land inside a double-byte character moves back one byte. With "ab" in front,
// byte 19 is the first half of a character, so the lines hold 18, 18 and 6 bytes. With a single
// "a" in front, byte 19 ends a character and the lines hold 19, 18 and 4. When not even one
// character fits, one is still taken, otherwise the wrapping would never get to the end of the
// text.
TEST(BalloonLayout, WrapsWithTheFrameSettingsAndAlwaysAdvancesAWholeCharacter) {
  const WrapCase cases[] = {
      // 134 pixels of room, 19 bytes per cut at 7 pixels per byte
      {"fits on one line", 0, 8, Repeat("你", 9), 1, 18},
      {"exactly the room", 0, 8, "ab" + Repeat("x", 17), 1, 19},
      {"cut in 18-byte lines", 0, 8, Repeat("你", 30), 4, 18},
      {"double-byte character at the cut", 0, 8, "ab" + Repeat("好", 20), 3, 18},
      {"no double-byte character at the cut", 0, 8, "a" + Repeat("好", 20), 3, 19},
      {"line feeds split", 0, 8, "你好\n世界", 2, 4},
      {"empty pieces count nothing", 0, 8, "\n\n你好\n", 1, 4},
      {"a long piece before a line feed wraps", 0, 8, Repeat("你", 12) + "\n好", 3, 18},
      // room for one, two and three bytes: a character is never split
      {"one byte of room", 23, 8, "你好", 2, 2},
      {"one byte of room, mixed", 23, 8, "a你b", 3, 2},
      {"two bytes of room", 30, 8, "你好吗", 3, 2},
      {"three bytes of room", 37, 8, "你好吗", 3, 2},
      {"three bytes of room, ASCII", 37, 8, "abcdefg", 3, 3},
      // no room at all: every character on a line of its own
      {"narrower than a byte", 20, 8, "你好a", 3, 2},
      {"margins wider than the tip", 20, 30, "ab你", 3, 2},
  };
  for (const WrapCase& c : cases) {
    CBalloonLayout l = c.maxWidth ? CBalloonLayout() : FrameTip();
    if (c.maxWidth) {
      // SetMaxSize raises a width that is below the minimum, 20 by default. Lowering the minimum
      // first keeps maxWidth exactly as a row gives it, also for a row narrower than 20.
      l.SetMinSize(1, 1);
      ASSERT_EQ(1, l.SetMaxSize(c.maxWidth, -1));
      // The room is the width less both margins: 23 - 2 * 8 leaves 7 pixels, one byte. With
      // margins of 30 a width of 20 gives -40, which must behave like no room at all.
      l.m_nMarginX = c.marginX;
    }
    FixedMeasure m(7, 14);
    int lines = 0, longest = 0;
    l.WrapText(c.text.data(), c.text.size(), m, &lines, &longest);
    EXPECT_EQ(c.lines, lines) << c.name;
    EXPECT_EQ(c.longest, longest) << c.name;
  }
}

// A one-line text gets the minimum size and the whole body as its rectangle. A wrapped one gets
// its longest line plus margins, 18 * 7 + 16 = 142, and 16 pixels per line plus margins, 4 * 16 +
// 16 = 80. The minimum height still holds for wrapped texts but the minimum width does not: two
// lines of 4 bytes give 44 wide, and 48 high is raised to 60.
TEST(BalloonLayout, LaysOutSingleAndWrappedTexts) {
  struct Case {
    const char* name;
    std::string text;
    bool laid;
    int single, width, height;
    BALLOON_RECT text_rect;
  } cases[] = {
      {"short: the minimum width, centred", "你好", true, 1, 150, 60, {0, 0, 150, 60}},
      {"134 pixels: still one line", "ab" + Repeat("x", 17), true, 1, 150, 60, {0, 0, 150, 60}},
      {"wrapped: m x c + margins", Repeat("你", 30), true, 0, 142, 80, {8, 8, 134, 72}},
      {"a line feed makes several lines however short", "你好\n世界", true, 0, 44, 60, {8, 8, 36, 52}},
      {"only a trailing line feed: one line", "你好\n", true, 1, 150, 60, {0, 0, 150, 60}},
      {"capped at the maximum height", Repeat("你好\n", 30), true, 0, 44, 300, {8, 8, 36, 292}},
      {"nothing to lay out", "", false, 1, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CBalloonLayout l = FrameTip();
    FixedMeasure m(7, 14);
    // The layout is made anew for each row, so the empty text's row shows the untouched defaults:
    // single line and zero size.
    EXPECT_EQ(c.laid, l.LayoutText(c.text.data(), c.text.size(), m)) << c.name;
    EXPECT_EQ(c.single, l.m_bSingleLine) << c.name;
    EXPECT_EQ(c.width, l.m_nBodyWidth) << c.name;
    EXPECT_EQ(c.height, l.m_nBodyHeight) << c.name;
    EXPECT_EQ(c.text_rect.left, l.m_rcText.left) << c.name;
    EXPECT_EQ(c.text_rect.top, l.m_rcText.top) << c.name;
    EXPECT_EQ(c.text_rect.right, l.m_rcText.right) << c.name;
    EXPECT_EQ(c.text_rect.bottom, l.m_rcText.bottom) << c.name;
  }
}

TEST(BalloonLayout, KeepsTheLastLayoutWhenItCannotLayOut) {
  CBalloonLayout l = FrameTip();
  FixedMeasure m(7, 14);
  ASSERT_TRUE(l.LayoutText("你好", 4, m));
  // A character width of zero gives no count of bytes per line, so the layout is refused.
  FixedMeasure noWidth(0, 14);
  EXPECT_FALSE(l.LayoutText("你好你好", 8, noWidth));
  // a one-line text wider than the room (its bytes fit, its glyphs do not)
  class Wide : public IBalloonMeasure {
    int CharWidthA() override { return 7; }
    void TextExtent(const char*, size_t, int* cx, int* cy) override {
      *cx = 200;
      *cy = 14;
    }
  } wide;
  // Three bytes at 7 pixels would fit, but the measured 200 pixels exceed the room of 134. The
  // refusal must leave the 150 x 60 of the first call in place.
  EXPECT_FALSE(l.LayoutText("abc", 3, wide));
  EXPECT_EQ(150, l.m_nBodyWidth);
  EXPECT_EQ(60, l.m_nBodyHeight);
}

TEST(BalloonLayout, TallWrappedTipsGrowWithoutAHeightLimit) {
  CBalloonLayout l = FrameTip();
  // -1 lifts the height limit of 300 that FrameTip set. Nine characters fill a line, so the 270
  // characters make 30 lines and a body 496 high.
  ASSERT_EQ(1, l.SetMaxSize(150, -1));
  FixedMeasure m(7, 14);
  const std::string text = Repeat("你", 9 * 30);
  ASSERT_TRUE(l.LayoutText(text.data(), text.size(), m));
  EXPECT_EQ(30 * 16 + 16, l.m_nBodyHeight);
}

TEST(BalloonLayout, SizeLimits) {
  CBalloonLayout l;
  // A refused call returns 0 and changes neither field. For the height -1 is valid and means no
  // limit, but -2 is refused.
  EXPECT_EQ(0, l.SetMaxSize(0, 10));
  EXPECT_EQ(0, l.SetMaxSize(100, -2));
  EXPECT_EQ(150, l.m_nMaxWidth);
  EXPECT_EQ(-1, l.m_nMaxHeight);
  // Raising a value to the minimum still counts as success, so the return value does not tell that
  // the limits differ from those asked for.
  EXPECT_EQ(1, l.SetMaxSize(5, 5));  // never below the minima (20 x 20)
  EXPECT_EQ(20, l.m_nMaxWidth);
  EXPECT_EQ(20, l.m_nMaxHeight);
  l.SetMinSize(0, -3);  // ignored
  EXPECT_EQ(20, l.m_nMinWidth);
  EXPECT_EQ(20, l.m_nMinHeight);
  l.SetMinSize(200, 30);  // the maxima are not checked again
  EXPECT_EQ(200, l.m_nMinWidth);
  EXPECT_EQ(20, l.m_nMaxWidth);
  // Only the width is guarded: the offset is taken from each call, even when the width is zero.
  l.SetPointer(0, 5);  // a zero width keeps the width
  l.SetPointer(12, 8);
  l.SetPointer(0, 3);
  EXPECT_EQ(12, l.m_nPointerWidth);
  EXPECT_EQ(3, l.m_nPointerOffset);
}

TEST(BalloonLayout, AlphaOfTheOpacity) {
  // The percentage is scaled to 255 and the fraction dropped: 70 gives 178.5, so 178. Negative
  // values give 0.
  const int cases[][2] = {{70, 178}, {60, 153}, {80, 204}, {100, 255}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) EXPECT_EQ(c[1], CBalloonLayout::AlphaOf(c[0])) << c[0];
  CBalloonLayout l;
  EXPECT_EQ(178, l.Alpha());  // 70 by default
  // An opacity above 100 is ignored, not cut to 100, so the default of 70 stays.
  l.SetOpacity(101);
  EXPECT_EQ(70, l.m_nOpacity);
  l.SetOpacity(60);
  EXPECT_EQ(153, l.Alpha());
}

TEST(BalloonLayout, BodyOriginOfEachCorner) {
  // The + 1 makes the body's last pixel fall on the given point: with a width of 40 and x = 61,
  // the last column is 100. A corner number outside 0 to 3 gives the origin (0, 0).
  const int cases[][4] = {{0, 100, 50}, {1, 100 - 40 + 1, 50}, {2, 100, 50 - 30 + 1}, {3, 61, 21}, {4, 0, 0}};
  for (const auto& c : cases) {
    BALLOON_POINT p = CBalloonLayout::GetBodyOrigin(100, 50, c[0], 40, 30);
    EXPECT_EQ(c[1], p.x) << c[0];
    EXPECT_EQ(c[2], p.y) << c[0];
  }
}

TEST(BalloonLayout, ChoosesThePlacementByWhereTheTargetLies) {
  // body (100, 100) 60 x 40
  const int cases[][3] = {
      {95, 90, 0},    // left and above, nearer left: 5 <= 10
      {90, 95, 3},    // left and above, nearer above
      {95, 150, 6},   // left and below: 5 <= 10
      {80, 145, 5},   // left and below, nearer below
      {90, 120, 4},   // left, beside
      {165, 90, 2},   // right and above: 5 <= 10
      {180, 95, 9},   // right and above, nearer above
      {165, 150, 8},  // right and below
      {180, 145, 11}, // right and below, nearer below
      {170, 120, 10}, // right, beside
      {130, 80, 1},   // above
      {130, 160, 7},  // below
      {130, 120, 7},  // inside the body
      {100, 100, 7},  // the body's own corner (the general tip)
  };
  for (const auto& c : cases)
    EXPECT_EQ(c[2], CBalloonLayout::ChoosePlacement(c[0], c[1], 100, 100, 60, 40)) << c[0] << "," << c[1];
}

TEST(BalloonLayout, GeometryOfThePlacements) {
  CBalloonLayout l;
  // The body size is set directly, so the geometry is tested without any text layout.
  l.m_nBodyWidth = 60;
  l.m_nBodyHeight = 40;
  l.SetPointer(12, 8);
  struct Case {
    int placement, tx, ty;
    // origin is in the target's coordinates, while body, tip, base1 and base2 are relative to
    // origin. For placement 0 the window starts at the target, so the tip is (0, 0) and the body
    // is shifted by (5, 10). The base starts 8 along the edge, at 13, and is 12 wide, ending at
    // 25. In the middle placements it is centred and then moved by the offset: (60 - 12) / 2 + 8 =
    // 32. On right and bottom edges it sits on the body's last pixel, 59 or 39.
    BALLOON_GEOMETRY g;
  } cases[] = {
      // body at (100, 100); L = 5, T = 10 for a target at (95, 90)
      {0, 95, 90, {{95, 90}, {5, 10, 65, 50}, {0, 0}, {13, 10}, {25, 10}}},
      {1, 130, 80, {{100, 80}, {0, 20, 60, 60}, {30, 0}, {32, 20}, {44, 20}}},
      {2, 165, 90, {{100, 90}, {0, 10, 60, 50}, {65, 0}, {52, 10}, {40, 10}}},
      {3, 90, 95, {{90, 95}, {10, 5, 70, 45}, {0, 0}, {10, 13}, {10, 25}}},
      {4, 90, 120, {{90, 100}, {10, 0, 70, 40}, {0, 20}, {10, 22}, {10, 34}}},
      {5, 80, 145, {{80, 100}, {20, 0, 80, 40}, {0, 45}, {20, 32}, {20, 20}}},
      {6, 95, 150, {{95, 100}, {5, 0, 65, 40}, {0, 50}, {13, 39}, {25, 39}}},
      {7, 130, 160, {{100, 100}, {0, 0, 60, 40}, {30, 60}, {32, 39}, {44, 39}}},
      {8, 165, 150, {{100, 100}, {0, 0, 60, 40}, {65, 50}, {40, 39}, {52, 39}}},
      {9, 180, 95, {{100, 95}, {0, 5, 60, 45}, {80, 0}, {59, 25}, {59, 13}}},
      {10, 170, 120, {{100, 100}, {0, 0, 60, 40}, {70, 20}, {59, 22}, {59, 34}}},
      {11, 180, 145, {{100, 100}, {0, 0, 60, 40}, {80, 45}, {59, 20}, {59, 32}}},
  };
  auto same = [](const BALLOON_POINT& a, const BALLOON_POINT& b) { return a.x == b.x && a.y == b.y; };
  for (const Case& c : cases) {
    BALLOON_GEOMETRY g = l.CalcPlacement(c.placement, c.tx, c.ty, 100, 100);
    EXPECT_TRUE(same(c.g.origin, g.origin)) << c.placement << ": " << g.origin.x << "," << g.origin.y;
    EXPECT_EQ(c.g.body.left, g.body.left) << c.placement;
    EXPECT_EQ(c.g.body.top, g.body.top) << c.placement;
    EXPECT_EQ(c.g.body.right, g.body.right) << c.placement;
    EXPECT_EQ(c.g.body.bottom, g.body.bottom) << c.placement;
    EXPECT_TRUE(same(c.g.tip, g.tip)) << c.placement << ": " << g.tip.x << "," << g.tip.y;
    EXPECT_TRUE(same(c.g.base1, g.base1)) << c.placement << ": " << g.base1.x << "," << g.base1.y;
    EXPECT_TRUE(same(c.g.base2, g.base2)) << c.placement << ": " << g.base2.x << "," << g.base2.y;
  }
}

TEST(BalloonLayout, TheGeneralTipsPointerStaysInsideItsBody) {
  // the general tip's use: target = body origin, corner 0
  CBalloonLayout l = FrameTip();
  l.SetPointer(12, 8);
  FixedMeasure m(6, 12);
  ASSERT_TRUE(l.LayoutText("提示", 4, m));
  BALLOON_POINT o = CBalloonLayout::GetBodyOrigin(300, 200, 0, l.m_nBodyWidth, l.m_nBodyHeight);
  // A target on the body's own corner lies outside no edge, so the choice falls through to 7. The
  // pointer's tip then lands on the body's top left corner and nothing sticks out of the body.
  const int placement = CBalloonLayout::ChoosePlacement(300, 200, o.x, o.y, l.m_nBodyWidth, l.m_nBodyHeight);
  EXPECT_EQ(7, placement);
  BALLOON_GEOMETRY g = l.CalcPlacement(placement, 300, 200, o.x, o.y);
  EXPECT_EQ(300, g.origin.x);
  EXPECT_EQ(200, g.origin.y);
  EXPECT_EQ(0, g.tip.x);
  EXPECT_EQ(0, g.tip.y);
  // right and bottom are exclusive, hence the strict comparisons.
  for (const BALLOON_POINT& p : {g.base1, g.base2}) {
    EXPECT_GE(p.x, g.body.left);
    EXPECT_LT(p.x, g.body.right);
    EXPECT_LT(p.y, g.body.bottom);
  }
}

// A line is drawn only if its full 14 pixels fit: with bottom at 30 the second line, 16 to 30,
// still fits. If text remains after the last line that fits, that line loses four bytes and gets "
// ...", so 18 bytes become 14 plus the mark. A cut inside a character steps back further, and a
// line shorter than four bytes leaves just the mark.
TEST(BalloonLayout, DrawnLinesWrapLikeTheLayoutAndMarkAnOverflow) {
  CBalloonLayout l;
  struct Case {
    const char* name;
    std::string text;
    int right, bottom;  // rectangle (0, 0, right, bottom); lines 14 + 2 apart
    std::vector<std::string> lines;
  } cases[] = {
      {"line feeds end lines", "你好\n世界", 28, 100, {"你好", "世界"}},
      {"cut at the room, never inside a character", "ab" + Repeat("好", 10), 7 * 19, 100,
       {"ab" + Repeat("好", 8), Repeat("好", 2)}},
      {"a line feed beyond the room does not hold a long line", Repeat("你", 12) + "\nx", 7 * 19, 100,
       {Repeat("你", 9), Repeat("你", 3), "x"}},
      {"overflow: four bytes fewer and the mark", Repeat("你", 27), 7 * 19, 30,
       {Repeat("你", 9), Repeat("你", 7) + " ..."}},
      {"overflow on a short line", "ab\ncd\nef", 100, 20, {" ..."}},
      {"overflow cut steps back to a character", "你好x\ncd", 100, 20, {" ..."}},
      {"overflow keeps whole characters", "a你好\ncd", 100, 20, {"a ..."}},
      {"the last line fits: no mark", "ab\ncd", 100, 30, {"ab", "cd"}},
      {"no room: one character per line", "你好", 3, 100, {"你", "好"}},
  };
  for (const Case& c : cases) {
    std::vector<BALLOON_LINE> got = l.WrappedLines(c.text.data(), c.text.size(), {0, 0, c.right, c.bottom}, 7, 14);
    // The count must match before the loop indexes both lists, so a mismatch ends the test here.
    ASSERT_EQ(c.lines.size(), got.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(c.lines[i], got[i].text) << c.name << " line " << i;
      EXPECT_EQ(static_cast<int>(i) * 16, got[i].top) << c.name << " line " << i;
    }
  }
  // A zero character width gives no lines at all, unlike a rectangle that is too narrow, which
  // still gets one character per line.
  EXPECT_TRUE(l.WrappedLines("ab", 2, {0, 0, 50, 50}, 0, 14).empty());
}

}  // namespace
