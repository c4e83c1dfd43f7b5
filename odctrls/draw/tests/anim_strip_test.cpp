// Frame-strip arithmetic: loads taken or refused, frame sizes and places,
// key rules, cache keys, the tiled fill and the frame step.
#include <gtest/gtest.h>

#include "odctrls/draw/StripLayout.h"

TEST(AnimStrip, WhichLoadsAreTaken) {
  const struct {
    int cells, rows, fpr, delay, layout;
    bool ok;
  } cases[] = {
      {1, 1, 1, 0, 0, true},  {4, 4, 1, 0, 0, true},  {1, 0, 1, 0, 0, false}, {1, 1, 0, 0, 0, false},
      {1, 1, 1, -1, 0, false}, {0, 1, 1, 0, 0, false}, {-3, 1, 1, 0, 0, false},
      // A grid does not divide by the cells.
      {0, 2, 3, 0, 1, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripArgsValid(c.cells, c.rows, c.fpr, c.delay, c.layout), c.ok)
        << c.cells << " " << c.rows << " " << c.fpr << " " << c.delay << " " << c.layout;
}

TEST(AnimStrip, LineLayoutReadsRowsOneAfterTheOther) {
  // Rows 2 and frames per row 3 in one line of six cells of 10 x 8.
  const STRIP_LAYOUT l = MakeStripLayout(60, 8, 6, 2, 3, STRIP_LINE);
  EXPECT_EQ(l.frameWidth, 10);
  EXPECT_EQ(l.frameHeight, 8);
  const PIXEL_RECT sixth = StripFrameRect(l, 1, 2);
  EXPECT_EQ(sixth.left, 50);
  EXPECT_EQ(sixth.right, 60);
  EXPECT_EQ(sixth.top, 0);
  // A row outside the rows counts as row 0.
  EXPECT_EQ(StripFrameRect(l, 5, 1).left, 10);
  EXPECT_EQ(StripFrameRect(l, -1, 1).left, 10);
  EXPECT_EQ(StripCacheKey(l, 1, 2), 5);
  EXPECT_EQ(StripCacheKey(l, 7, 2), 2);
  // Integer division: the cut-off pixels are never part of a frame.
  EXPECT_EQ(MakeStripLayout(61, 8, 6, 1, 6, STRIP_LINE).frameWidth, 10);
}

TEST(AnimStrip, GridLayoutHasOneRowPerState) {
  const STRIP_LAYOUT l = MakeStripLayout(30, 40, 99, 4, 3, STRIP_GRID);
  EXPECT_EQ(l.frameWidth, 10);
  EXPECT_EQ(l.frameHeight, 10);
  const PIXEL_RECT r = StripFrameRect(l, 2, 1);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.bottom, 30);
}

TEST(AnimStrip, KeyRules) {
  const struct {
    int rule, w, h;
    KeyRuleKind kind;
    int x, y;
  } cases[] = {
      {-1, 20, 10, KEY_RULE_NONE, 0, 0},       {0, 20, 10, KEY_RULE_PIXEL, 0, 0},
      {1, 20, 10, KEY_RULE_PIXEL, 0, 9},       {2, 20, 10, KEY_RULE_PIXEL, 19, 0},
      {3, 20, 10, KEY_RULE_PIXEL, 19, 9},      {0xFFFFFF, 20, 10, KEY_RULE_COLOUR, 0, 0},
      {4, 20, 10, KEY_RULE_COLOUR, 0, 0},      {2, 0, 0, KEY_RULE_COLOUR, 0, 0},
  };
  for (const auto& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(StripKeyRule(c.rule, c.w, c.h, &x, &y), c.kind) << c.rule;
    if (c.kind == KEY_RULE_PIXEL) {
      EXPECT_EQ(x, c.x) << c.rule;
      EXPECT_EQ(y, c.y) << c.rule;
    }
  }
}

TEST(AnimStrip, TiledFillRepeatsTheFrameAndCarriesKeyPixels) {
  CSurfacePixels strip, tiled;
  ASSERT_TRUE(strip.Create(6, 2));
  // Two frames of 3 x 2: the second one's pixels are x + 10 * y + 100.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) strip.Row(y)[x] = static_cast<uint16_t>(x + 10 * y + (x >= 3 ? 100 : 0));
  strip.SetColorKey(Widen565(strip.Row(0)[3]));
  ASSERT_TRUE(tiled.Create(7, 3));
  const PIXEL_RECT frame{3, 0, 6, 2};
  ASSERT_TRUE(FillTiled(&tiled, &strip, frame, 7, 3));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(tiled.Row(y)[x], strip.Row(y % 2)[3 + x % 3]) << x << "," << y;
  EXPECT_FALSE(FillTiled(&tiled, &strip, PIXEL_RECT{0, 0, 0, 2}, 7, 3));
}

TEST(AnimStrip, StepsWrapAndTilesCover) {
  EXPECT_EQ(NextStripFrame(0, 3), 1);
  EXPECT_EQ(NextStripFrame(2, 3), 0);
  EXPECT_EQ(NextStripFrame(0, 1), 0);
  EXPECT_EQ(NextStripFrame(0, 0), 0);
  const std::vector<PIXEL_RECT> tiles = StripTiles(5, 5, 100, 100, 30, 30);
  EXPECT_EQ(tiles.size(), 16u);
  EXPECT_EQ(tiles.back().left, 95);
  EXPECT_EQ(tiles.back().top, 95);
  EXPECT_TRUE(StripTiles(0, 0, 10, 10, 0, 5).empty());
}
