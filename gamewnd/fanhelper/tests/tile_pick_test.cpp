/*
 * Checks two click-to-tile mappings with plain coordinates and no window: the fixed grid of the
 * modal picker, probed at its cell edges, and the popup, whose cells are derived from the size of
 * its face sheet.
 */
#include <gtest/gtest.h>

#include "gamewnd/fanhelper/TilePick.h"

namespace {

struct PickCase {
  const char* what;
  int x, y;
  bool picked;
  int code, suit, rank;
};

TEST(TilePick, ClicksGiveTheKindUnderThePointOrCancel) {
  const PickCase cases[] = {
      {"top-left cell", 0, 0, true, 0x001, 0, 0},
      {"last number cell, right edge", 179, 71, true, 0x281, 2, 8},
      {"second suit, fifth rank", 85, 30, true, 0x141, 1, 4},
      {"fourth honour cell: the fourth wind", 65, 80, true, 0x330, 3, 3},
      {"fifth honour cell: the first dragon", 85, 80, true, 0x400, 4, 0},
      {"seventh honour cell, right edge", 139, 95, true, 0x420, 4, 2},
      {"y 72 is the honour row", 0, 72, true, 0x300, 3, 0},
      {"y 72 at a number column past the honours cancels", 150, 72, false, 0, 0, 0},
      {"right of the seventh honour cell", 140, 80, false, 0, 0, 0},
      {"below the honour row", 10, 96, false, 0, 0, 0},
      {"left of the picture", -1, 10, false, 0, 0, 0},
      {"right of the number rows", 180, 10, false, 0, 0, 0},
  };
  TILE_PICK_LAYOUT layout;
  for (const PickCase& c : cases) {
    // Minus ones are no valid tile, so a pick that left a field unset would show up here.
    TILE_INFO t = {-1, -1, -1};
    EXPECT_EQ(c.picked, TilePickAt(layout, c.x, c.y, &t)) << c.what;
    if (!c.picked) continue;
    EXPECT_EQ(c.code, t.nCode) << c.what;
    EXPECT_EQ(c.suit, t.nSuit) << c.what;
    EXPECT_EQ(c.rank, t.nRank) << c.what;
  }
}

// The popup over a face sheet of 9 x 5 cells of 20 x 26 with 1-pixel gaps.
TEST(TilePick, PopupMeasuresItsSheetAndMapsClicks) {
  // The sheet measures 188 x 134, so a cell is (188 - 8) / 9 = 20 wide and (134 - 4) / 5 = 26
  // high.
  TILE_PICK_POPUP p = TilePickPopupLayout(9 * 20 + 8, 5 * 26 + 4);
  EXPECT_EQ(20, p.cellW);
  EXPECT_EQ(26, p.cellH);
  EXPECT_EQ(80, p.numbers.bottom);
  EXPECT_EQ(80, p.honours.top);
  EXPECT_EQ(146, p.honours.right);
  EXPECT_EQ(106, p.honours.bottom);
  EXPECT_EQ(188, p.windowW);
  // The window shows four rows of the sheet's five, one cell and its gap less: 134 - 27 = 107.
  EXPECT_EQ(134 - 27, p.windowH);
  EXPECT_EQ(0x000, TilePickPopupCodeAt(p, 0, 0));
  EXPECT_EQ(0x250, TilePickPopupCodeAt(p, 5 * 21 + 3, 2 * 27 + 3));
  EXPECT_EQ(0x320, TilePickPopupCodeAt(p, 2 * 21 + 3, 85));
  EXPECT_EQ(0x410, TilePickPopupCodeAt(p, 5 * 21 + 3, 85));
  // Column 7 starts at x 147, past the honours' right edge at 146.
  EXPECT_EQ(TILE_PICK_CANCELLED, TilePickPopupCodeAt(p, 7 * 21 + 3, 85));
  EXPECT_EQ(TILE_PICK_CANCELLED, TilePickPopupCodeAt(p, 3, 120));
  EXPECT_EQ(TILE_PICK_CANCELLED, TilePickPopupCodeAt(TilePickPopupLayout(0, 0), 0, 0));
}

}  // namespace
