// Meld-choice panels: tile placement in both size classes, hitting with
// edges, the codes read back, the fallback size.
#include <gtest/gtest.h>

#include "client/MeldChoice.h"
#include "client/tests/SeatTestSupport.h"

using namespace seattest;

namespace {

// Each test puts a hand-made meld into a panel through Set, which fixes the type and places the
// tiles, and then reads back positions, hits, codes or the mark. Meld zeroes the record first, so
// a three-tile meld leaves its fourth code at 0. Only the 88-mark test gives the panel a game,
// because the wild tile it compares with is kept there; the other tests show that placing and
// hitting work with a null one.
MELD_INFO Meld(int type, uint32_t a, uint32_t b, uint32_t c, uint32_t d = 0) {
  MELD_INFO m = {};
  m.nType = type;
  uint32_t codes[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) m.tiles[i].nCode = static_cast<int32_t>(codes[i]);
  return m;
}

TEST(MeldChoice, PungAndKongPlacementInBothSizes) {
  // Large: set 19 step 12; medium: 9.
  for (int step : {12, 9}) {
    CSeatTestFrame frame;
    // The step must be in the metrics before the tiles are placed, because a kong's fourth tile is
    // raised by it: 420 - 12 gives y 408, 420 - 9 gives 411.
    frame.m_theme.m_aTileMetrics[19].step = step;
    CMeldChoice panel(nullptr, &frame);
    MELD_INFO pung = Meld(MELD_PUNG, Code(0, 2, 1), Code(0, 2, 2), Code(0, 2, 3));
    panel.Set(300, 400, &pung);
    EXPECT_EQ(panel.m_bActive, 1);
    EXPECT_EQ(CMeldChoice::IconIndex(panel.m_nType), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(panel.GetTile(i)->m_nX, 300 + 40 + 30 * i);
      EXPECT_EQ(panel.GetTile(i)->m_nY, 410);
      EXPECT_EQ(panel.GetTile(i)->GetImageSet(), 19);
    }
    // Reusing the panel shows that a second Set replaces both type and layout: the first tile
    // moves from x 340 to 344.
    MELD_INFO kong = Meld(MELD_KONG, Code(1, 5, 1), Code(1, 5, 2), Code(1, 5, 3), Code(1, 5, 4));
    panel.Set(300, 400, &kong);
    EXPECT_EQ(CMeldChoice::IconIndex(panel.m_nType), 2);
    EXPECT_EQ(panel.GetTile(0)->m_nX, 344);  // the other types' first-tile offset
    EXPECT_EQ(panel.GetTile(3)->m_nX, 344 + 30);
    EXPECT_EQ(panel.GetTile(3)->m_nY, 420 - step);
    panel.Move(100, 50);  // the fourth tile stays on the middle one
    EXPECT_EQ(panel.GetTile(3)->m_nX, panel.GetTile(1)->m_nX);
    EXPECT_EQ(panel.GetTile(3)->m_nY, panel.GetTile(1)->m_nY - step);
  }
}

TEST(MeldChoice, EdgesHitAndAnInactivePanelNever) {
  CSeatTestFrame frame;
  CMeldChoice panel(nullptr, &frame);
  panel.SetSize(160, 70);
  MELD_INFO chow = Meld(MELD_CHOW, Code(2, 1), Code(2, 2), Code(2, 3));
  panel.Set(200, 300, &chow);
  // Both borders count as inside: at (200, 300) with size 160 by 70, x 360 and y 370 still hit,
  // while 361 and 371 miss.
  struct Case {
    int x, y, hit;
  } cases[] = {{200, 300, 1}, {360, 370, 1}, {360, 300, 1}, {199, 330, 0}, {361, 330, 0}, {250, 371, 0}, {250, 299, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(panel.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(panel.m_bHover, c.hit);
  }
  // This hit leaves m_bHover at 1, so the 0 expected below shows that HitTest clears it on an
  // inactive panel too.
  panel.HitTest(250, 330);
  panel.m_bActive = 0;
  EXPECT_EQ(panel.HitTest(250, 330), 0);
  EXPECT_EQ(panel.m_bHover, 0);
  panel.Enable();
  EXPECT_EQ(panel.HitTest(250, 330), 1);
}

TEST(MeldChoice, GetTiles) {
  CSeatTestFrame frame;
  CMeldChoice panel(nullptr, &frame);
  struct Case {
    int type, n;
  } cases[] = {{MELD_CHOW, 3}, {MELD_PUNG, 3}, {MELD_KONG, 4}, {MELD_CONCEALED_KONG, 4},
               {MELD_WIND_KONG, 4}, {MELD_DRAGON_SET, 3}};
  for (const Case& c : cases) {
    MELD_INFO m = Meld(c.type, Code(3, 0), Code(3, 1), Code(3, 2), Code(3, 3));
    panel.Set(0, 0, &m);
    // The 9s make writes visible: a three-tile type must overwrite the last slot with 0, although
    // the meld carries a fourth code.
    uint32_t codes[4] = {9, 9, 9, 9};
    EXPECT_EQ(panel.GetTiles(codes), c.n) << c.type;
    EXPECT_EQ(codes[2], Code(3, 2));
    EXPECT_EQ(codes[3], c.n == 4 ? Code(3, 3) : 0u);
  }
}

TEST(MeldChoice, The88MarkOnlyOnAConcealedKongOfTheWildTile) {
  CSeatTestFrame frame;
  CSeatTestGame game(&frame);
  ASSERT_TRUE(game.Init(4));
  game.m_nHunTile = Code(4, 2);
  CMeldChoice panel(&game, &frame);
  MELD_INFO concealed = Meld(MELD_CONCEALED_KONG, Code(4, 2, 1), Code(4, 2, 2), Code(4, 2, 3), Code(4, 2, 4));
  panel.Set(0, 0, &concealed);
  EXPECT_TRUE(panel.Shows88Mark());
  // Each of the two conditions is broken alone: first the same tiles as a plain kong, then a
  // concealed kong of another tile.
  MELD_INFO exposed = concealed;
  exposed.nType = MELD_KONG;
  panel.Set(0, 0, &exposed);
  EXPECT_FALSE(panel.Shows88Mark());
  MELD_INFO other = Meld(MELD_CONCEALED_KONG, Code(4, 1, 1), Code(4, 1, 2), Code(4, 1, 3), Code(4, 1, 4));
  panel.Set(0, 0, &other);
  EXPECT_FALSE(panel.Shows88Mark());
}

TEST(MeldChoice, WithoutThePanelPictureAFallbackSizeKeepsClaimsPossible) {
  CSeatTestFrame frame;
  CMeldChoice panel(nullptr, &frame);
  int w, h;
  panel.FallbackSize(&w, &h);
  EXPECT_EQ(w, 4 * 30 + 16);
  EXPECT_EQ(h, 40 + 12 + 16);
  // Natively there is no picture: the panel takes it.
  EXPECT_EQ(panel.m_nWidth, w);
  // At (10, 10) the fallback size of 136 by 68 takes in the point (20, 20); a panel of zero size
  // would miss it and the claim could not be clicked.
  MELD_INFO pung = Meld(MELD_PUNG, Code(0, 2, 1), Code(0, 2, 2), Code(0, 2, 3));
  panel.Set(10, 10, &pung);
  EXPECT_EQ(panel.HitTest(20, 20), 1);
}

}  // namespace
