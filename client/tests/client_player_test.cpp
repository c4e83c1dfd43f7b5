// Client seats on the fixture theme: screen seats, every slot kind per seat,
// arrangement, suggestion, hits, enabling, icons, flowers, walls, the moves
// with their pauses and re-arrangement chain, kongs, snapshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "client/GameMsgView.h"
#include "client/tests/SeatTestSupport.h"

using namespace seattest;

namespace {

// Fixture for one seat at a time: a four-player game on a recording frame that keeps the animation
// requests, pauses, posted messages and started ids the tests read back. Moves are only requested
// when a seat method is called; frame.RunAll() plays them out, so a check on a tile's final place
// comes after it, while a check on the request itself reads m_added.
class SeatTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Init(4)); }
  // Seat `seat` shown at screen seat `screen`, its hand known and holding
  // tiles of these codes (tile objects from `firstTile` on).
  CMahJongClientPlayer* Hand(int seat, int screen, const std::vector<uint32_t>& codes, int firstTile = 0) {
    // AddDealtTiles takes the codes in the order given and doesn't sort them, so a test that needs
    // tiles in their slots calls ArrangeHand afterwards. With fourteen codes the last one becomes
    // the drawn tile; with thirteen or fewer there is none.
    CMahJongClientPlayer* p = game.Seat(seat);
    p->m_nScreenSeat = screen;
    p->m_bHandKnown = 1;
    std::vector<CMahJongTile*> tiles;
    // Each code is put on its own tile object, counted up from firstTile. Tests that add a tile
    // later use a higher index such as 20, 30 or 40, so that they don't recode an object already
    // in the hand.
    for (size_t i = 0; i < codes.size(); ++i) tiles.push_back(game.TileWithCode(firstTile + static_cast<int>(i), codes[i]));
    p->AddDealtTiles(tiles.data(), static_cast<int>(tiles.size()));
    return p;
  }
  // Codes in hand index order. In an arranged hand of 13 or 14 tiles index i lies in slot 13 - i,
  // so index 0 is the lowest tile at slot 13 and index 13 the drawn tile at slot 0.
  static std::vector<uint32_t> Codes(const CMahJongClientPlayer* p) {
    std::vector<uint32_t> v;
    for (int i = 0; i < p->GetHandCount(); ++i) v.push_back(p->GetHandTile(i)->m_nCode);
    return v;
  }
  // A copy of the last request of that kind (the frame's list grows), or null.
  const ANIM_RECORD* LastOfKind(const CSeatTestFrame& f, uint32_t kind) {
    // Searching from the back finds the newest request, so earlier ones of the same kind don't
    // matter. Tests clear m_added first where an older request could be mistaken for the one they
    // expect.
    for (auto it = f.m_added.rbegin(); it != f.m_added.rend(); ++it) {
      if (it->nKind == kind) {
        m_found.push_back(*it);
        return &m_found.back();
      }
    }
    return nullptr;
  }
  // A deque because push_back leaves references to its elements valid. A test may hold the pointer
  // from one LastOfKind call while it makes another; a vector could move the earlier record away.
  std::deque<ANIM_RECORD> m_found;

  // Declared before the game, which receives its address: members are built in this order and
  // destroyed in reverse, so the frame outlives the game that points to it.
  CSeatTestFrame frame;
  CSeatTestGame game{&frame};
};

// Thirteen tiles: 1-9 characters and 1-4 bamboo.
std::vector<uint32_t> ThirteenTiles() {
  std::vector<uint32_t> v;
  // The characters go in from high to low on purpose: a hand that was never sorted then fails the
  // is_sorted checks.
  for (int r = 8; r >= 0; --r) v.push_back(Code(0, r));
  for (int r = 0; r < 4; ++r) v.push_back(Code(1, r));
  return v;
}

// The own position always comes out at screen seat 3. With four players the others count down by
// their distance from it: own 2, position 0 is (0 - 2) mod 4 = 2 places on, so 3 - 2 = 1. Three
// players leave seat 1 empty (distance 1 gives 2, distance 2 gives 0), and two players face each
// other on 3 and 1.
TEST(SeatScreen, ScreenSeatsFor2To4Players) {
  struct Case {
    int players, own, pos, screen;
  } cases[] = {
      {2, 0, 0, 3}, {2, 0, 1, 1}, {2, 1, 0, 1},
      {3, 0, 0, 3}, {3, 0, 1, 2}, {3, 0, 2, 0}, {3, 2, 0, 2}, {3, 2, 1, 0}, {3, 1, 2, 2},
      {4, 0, 0, 3}, {4, 0, 1, 2}, {4, 0, 2, 1}, {4, 0, 3, 0}, {4, 2, 3, 2}, {4, 2, 0, 1}, {4, 2, 1, 0},
      {4, 3, 0, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMahJongClientPlayer::ScreenSeatOf(c.pos, c.own, c.players), c.screen)
        << c.players << " players, own " << c.own << ", position " << c.pos;
}

// Slot 13 is the far end of the row and slot 0 the drawn tile's place. The bottom seat steps 40 px
// a slot, the others 26, and slot 0 lies 5 px further out: for seat 3, 100 + 12 x 40 = 580 at slot
// 1 and 100 + 13 x 40 + 5 = 625 at slot 0. Seats 1 and 2 run the other way, so there the 5 px are
// subtracted: 700 - 13 x 26 - 5 = 357.
TEST_F(SeatTest, HandSlotsPerSeatWithTheDrawnSlot5PxOut) {
  struct Case {
    int screen, slot, x, y;
  } cases[] = {
      {3, 13, 100, 650}, {3, 1, 580, 650}, {3, 0, 625, 650},
      {1, 13, 700, 40},  {1, 1, 388, 40},  {1, 0, 357, 40},
      {0, 13, 20, 150},  {0, 1, 20, 462},  {0, 0, 20, 493},
      {2, 13, 900, 600}, {2, 1, 900, 288}, {2, 0, 900, 257},
  };
  CMahJongClientPlayer* p = game.Seat(0);
  for (const Case& c : cases) {
    p->m_nScreenSeat = c.screen;
    int x = -1, y = -1;
    EXPECT_TRUE(p->GetHandSlot(c.slot, &x, &y));
    EXPECT_EQ(x, c.x) << "seat " << c.screen << " slot " << c.slot;
    EXPECT_EQ(y, c.y) << "seat " << c.screen << " slot " << c.slot;
  }
  // Both start at 1 so that the zeros below prove that a refused slot still writes its outputs.
  int x = 1, y = 1;
  EXPECT_FALSE(p->GetHandSlot(14, &x, &y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_FALSE(p->GetHandSlot(-1, &x, &y));
}

// Melds follow one another with a gap after three tiles. For seat 3 the step is 36 px and the gap
// 5, so meld 1 starts at 110 + 3 x 36 + 5 = 223. The fourth tile has the place of tile 1 raised a
// little: 20 px for seat 3, giving (146, 570), 13 px for seat 1 and 12 px for the side seats,
// where 158 - 12 = 146.
TEST_F(SeatTest, MeldSlotsPerSeatWithTheFourthTileOnTheMiddle) {
  struct Case {
    int screen, m, j, x, y;
  } cases[] = {
      {3, 0, 0, 110, 590}, {3, 0, 2, 182, 590}, {3, 0, 3, 146, 570}, {3, 1, 0, 223, 590},
      {1, 0, 0, 742, 90},  {1, 0, 2, 690, 90},  {1, 0, 3, 716, 77},  {1, 1, 0, 659, 90},
      {0, 0, 0, 70, 140},  {0, 0, 1, 70, 158},  {0, 0, 2, 70, 176},  {0, 0, 3, 70, 146}, {0, 1, 0, 70, 209},
      {2, 0, 0, 850, 646}, {2, 0, 2, 850, 610}, {2, 0, 3, 850, 616}, {2, 1, 0, 850, 577},
  };
  CMahJongClientPlayer* p = game.Seat(0);
  for (const Case& c : cases) {
    p->m_nScreenSeat = c.screen;
    int x = -1, y = -1;
    EXPECT_TRUE(p->GetMeldSlot(c.j, c.m, &x, &y));
    EXPECT_EQ(x, c.x) << "seat " << c.screen << " meld " << c.m << " tile " << c.j;
    EXPECT_EQ(y, c.y) << "seat " << c.screen << " meld " << c.m << " tile " << c.j;
  }
  int x, y;
  EXPECT_FALSE(p->GetMeldSlot(4, 0, &x, &y));
  EXPECT_FALSE(p->GetMeldSlot(0, -1, &x, &y));  // no meld yet: no last meld
}

// Nine columns by three rows make 27 places a layer. Tile 26 of seat 3 is column 8, row 2: 300 + 8
// x 30 = 540 and 532 - 2 x 28 = 476. Tile 27 starts again at column 0, row 0, drawn 12 px higher:
// 532 - 12 = 520. On the side seats the columns run along y and the rows along x.
TEST_F(SeatTest, RiverSlotsPerSeatWithTheSecondLayer) {
  struct Case {
    int screen, i, x, y;
  } cases[] = {
      {3, 0, 300, 532}, {3, 9, 300, 504}, {3, 26, 540, 476}, {3, 27, 300, 520},
      {1, 0, 534, 150}, {1, 10, 508, 174}, {1, 27, 534, 138},
      {0, 0, 200, 250}, {0, 1, 200, 268}, {0, 9, 236, 250}, {0, 27, 200, 238},
      {2, 0, 704, 502}, {2, 1, 704, 484}, {2, 9, 668, 502}, {2, 27, 704, 490},
  };
  CMahJongClientPlayer* p = game.Seat(0);
  for (const Case& c : cases) {
    p->m_nScreenSeat = c.screen;
    int x = -1, y = -1;
    EXPECT_TRUE(p->GetRiverSlot(c.i, &x, &y));
    EXPECT_EQ(x, c.x) << "seat " << c.screen << " river " << c.i;
    EXPECT_EQ(y, c.y) << "seat " << c.screen << " river " << c.i;
  }
  int x, y;
  // The limit is 48 tiles, not two full layers: 48 is refused although 2 x 27 = 54 places would
  // hold it.
  EXPECT_FALSE(p->GetRiverSlot(48, &x, &y));
}

// Builds its own frame and game because the grid size follows from the arguments of Init, and the
// fixture's game is already set up with four players. Six by five gives 30 places a layer, so here
// the second layer starts at 30 instead of 27.
TEST(SeatRiver, GameType1UsesA6By5Grid) {
  CSeatTestFrame frame;
  CSeatTestGame game(&frame);
  ASSERT_TRUE(game.Init(2, 1));
  CMahJongClientPlayer* p = game.Seat(0);
  EXPECT_EQ(p->m_nRiverColumns, 6u);
  EXPECT_EQ(p->m_nRiverRows, 5u);
  p->m_nScreenSeat = 3;
  int x, y;
  p->GetRiverSlot(30, &x, &y);  // column 0, row 0 of the second layer
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 520);
  p->GetRiverSlot(29, &x, &y);
  EXPECT_EQ(x, 300 + 5 * 30);
  // Tile 29 is column 5, row 4, the last place of the first layer. Its y is 532 - 4 x 28 = 420,
  // the same as 560 - 28 x 5.
  EXPECT_EQ(y, 560 - 28 * 5);
}

// Stacks are 19 px apart on the side seats and 24 px on the top and bottom ones, and an upper tile
// lies 9 px above the lower: seat 0 goes from 424 up to 424 - 16 x 19 = 120. Seats 0 and 3 count
// towards smaller coordinates, seats 1 and 2 towards larger ones.
TEST_F(SeatTest, WallSlotsPerSeat) {
  struct Case {
    int screen, j, upper, x, y;
  } cases[] = {
      {0, 16, 0, 150, 120}, {0, 0, 0, 150, 424}, {0, 0, 1, 150, 415},
      {1, 0, 0, 250, 100},  {1, 16, 0, 634, 100}, {1, 16, 1, 634, 91},
      {2, 0, 0, 780, 120},  {2, 16, 0, 780, 424},
      {3, 0, 0, 634, 620},  {3, 16, 0, 250, 620}, {3, 16, 1, 250, 611},
  };
  CMahJongClientPlayer* p = game.Seat(0);
  // The length bounds the valid stacks to 0 .. 16, which is why stack 17 is refused at the end.
  p->m_nWallLength = 17;
  for (const Case& c : cases) {
    p->m_nScreenSeat = c.screen;
    int x = -1, y = -1;
    EXPECT_TRUE(p->GetWallSlotPos(c.j, c.upper, &x, &y));
    EXPECT_EQ(x, c.x) << "seat " << c.screen << " stack " << c.j;
    EXPECT_EQ(y, c.y) << "seat " << c.screen << " stack " << c.j;
  }
  int x, y;
  EXPECT_FALSE(p->GetWallSlotPos(17, 0, &x, &y));
}

TEST_F(SeatTest, ArrangementSortsAndFillsFromSlot1WithoutADrawnTile) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  // The first argument asks for animation, and 0 places the tiles at once, so no RunAll is needed
  // before reading positions. The second, when 1, sorts the whole hand; with 0 a drawn tile stays
  // out of the sort.
  p->ArrangeHand(0, 1);
  std::vector<uint32_t> codes = Codes(p);
  EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
  // The lowest at slot 13, the highest nearest the drawn slot: slot 0 empty.
  EXPECT_EQ(p->GetHandTile(0)->m_nX, 100);
  EXPECT_EQ(p->GetHandTile(12)->m_nX, 580);
  // 625 is the x of the drawn slot: none of the thirteen tiles may land there.
  for (int i = 0; i < 13; ++i) EXPECT_NE(p->GetHandTile(i)->m_nX, 625);
  EXPECT_EQ(p->GetHandTile(5)->GetImageSet(), 3);
}

TEST_F(SeatTest, ArrangementKeepsTheDrawnTileLastInSlot0WildTilesFirst) {
  // Wild tiles are matched without regard to the copy number: the wild code is Code(2, 6), the
  // tile in the hand Code(2, 6, 3). It must come first although dots sort after characters and
  // bamboo.
  game.m_nHunTile = Code(2, 6);
  std::vector<uint32_t> codes = ThirteenTiles();
  codes[4] = Code(2, 6, 3);       // a wild tile among them
  codes.push_back(Code(0, 0, 2)); // the drawn tile
  CMahJongClientPlayer* p = Hand(0, 3, codes);
  p->ArrangeHand(0, 0);
  EXPECT_EQ(p->GetHandTile(0)->m_nCode, Code(2, 6, 3));
  // The drawn 1 of characters would sort to the front of the hand; it stays at index 13 because
  // the second argument of ArrangeHand is 0.
  EXPECT_EQ(p->GetHandTile(13)->m_nCode, Code(0, 0, 2));
  EXPECT_EQ(p->GetHandTile(13)->m_nX, 625);
  EXPECT_EQ(p->m_pDrawnTile, p->GetHandTile(13));
  EXPECT_EQ(p->GetHandTile(0)->m_nX, 100);
}

TEST_F(SeatTest, AnimatedArrangementSortsTheDrawnTileAndSlidesTheOthers) {
  std::vector<uint32_t> codes = ThirteenTiles();
  codes.push_back(Code(0, 4, 2));
  CMahJongClientPlayer* p = Hand(0, 3, codes);
  frame.m_added.clear();
  uint32_t ms = p->ArrangeHand(1, 1);
  // The return value is the time in ms until the longest move ends, 12 frames of 25 ms = 300 here.
  // Callers can use it as the length of a pause.
  EXPECT_EQ(ms, 12u * 25u);  // the sort move is the longest
  int sorts = 0, plains = 0;
  for (const ANIM_RECORD& r : frame.m_added) {
    sorts += r.nKind == ANIM_KIND_TILE_SORT;
    plains += r.nKind == ANIM_KIND_TILE_MOVE;
  }
  // Only the drawn tile takes the sort move; tiles that merely shift to make room use the plain
  // one.
  EXPECT_EQ(sorts, 1);
  EXPECT_GT(plains, 0);
  frame.RunAll();
  std::vector<uint32_t> after = Codes(p);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  for (int i = 0; i < 14; ++i) {
    int x, y;
    p->GetHandSlot(13 - i, &x, &y);
    EXPECT_EQ(p->GetHandTile(i)->m_nX, x) << i;
  }
}

// A tile scores for standing apart from its neighbours and the highest score is suggested, the
// later tile winning a tie. In the isolated case the lone 6 of bamboo reaches 1000 and beats the
// drawn 4 of characters, so being drawn gives no advantage by itself.
TEST_F(SeatTest, SuggestDiscard) {
  struct Case {
    const char* name;
    std::vector<uint32_t> hand;  // the last is the drawn tile
    uint32_t wild;
    uint32_t expect;
  } cases[] = {
      // A lone pair: both 500 + 1, the later suggested.
      {"pair", {Code(0, 4, 1), Code(0, 4, 2)}, 0, Code(0, 4, 2)},
      // 1-2-3 characters, an isolated bamboo: 500 + 500.
      {"isolated", {Code(0, 0), Code(0, 1), Code(0, 2), Code(1, 5), Code(0, 3)}, 0, Code(1, 5)},
      // 1 and 9 dots apart from 4-5-6: 9 dots scores 30 + 500, 1 dots 500 + 30; the later wins.
      {"far ranks", {Code(2, 0), Code(2, 3), Code(2, 4), Code(2, 5), Code(2, 8)}, 0, Code(2, 8)},
      // Wild tiles score nothing.
      {"wild", {Code(3, 1), Code(0, 0), Code(0, 1), Code(0, 2), Code(0, 3)}, Code(3, 1), Code(0, 3)},
      // Every tile wild: the drawn tile.
      {"all wild", {Code(4, 0, 1), Code(4, 0, 2)}, Code(4, 0), Code(4, 0, 2)},
  };
  // Stays 0 for all cases, since each builds a fresh game whose tile objects start unused.
  int first = 0;
  for (const Case& c : cases) {
    CSeatTestFrame f;
    CSeatTestGame g(&f);
    ASSERT_TRUE(g.Init(4));
    g.m_nHunTile = c.wild;
    CMahJongClientPlayer* p = g.Seat(0);
    p->m_nScreenSeat = 3;
    p->m_bHandKnown = 1;
    for (size_t i = 0; i < c.hand.size(); ++i) {
      CMahJongTile* t = g.TileWithCode(first + static_cast<int>(i), c.hand[i]);
      // Dealt one at a time, so a tile's place in the list is its hand index and the last one
      // dealt is the drawn tile, even in a hand of two.
      p->AddDealtTiles(&t, 1);
    }
    CMahJongClientTile* s = p->SuggestDiscard();
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(s->m_nCode, c.expect) << c.name;
  }
}

// Thirteen tiles have no drawn tile among them, so there is nothing to discard yet; the fourteenth
// makes a suggestion possible. Clearing m_bHandKnown takes it away again with the same tiles in
// hand.
TEST_F(SeatTest, NoSuggestionWithoutADrawnTileOrAKnownHand) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  EXPECT_EQ(p->SuggestDiscard(), nullptr);
  CMahJongTile* t = game.TileWithCode(20, Code(1, 8));
  p->AddDealtTiles(&t, 1);
  EXPECT_NE(p->SuggestDiscard(), nullptr);
  p->m_bHandKnown = 0;
  EXPECT_EQ(p->SuggestDiscard(), nullptr);
}

TEST_F(SeatTest, HitBandAndLiftedTiles) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  p->ArrangeHand(0, 1);
  CMahJongClientTile* lowest = p->GetHandTile(0);  // slot 13 at x 100 .. 140, y 650 .. 710
  EXPECT_EQ(p->HitTestHand(110, 660), lowest);
  EXPECT_EQ(p->HitTestHand(110, 633), nullptr);  // above the band
  EXPECT_EQ(p->HitTestHand(110, 640), nullptr);  // in the band, above the tile
  EXPECT_EQ(p->HitTestHand(99, 660), nullptr);
  EXPECT_EQ(p->HitTestHand(110, 711), nullptr);
  // Lifting is an animated move of 12 px, 650 to 638, so it has to run out before the position is
  // read.
  lowest->SetLifted(1);
  frame.RunAll();
  EXPECT_EQ(lowest->m_nY, 638);
  // y 634 is above even the lifted tile's top at 638 and still hits it.
  EXPECT_EQ(p->HitTestHand(110, 634), lowest);
  EXPECT_EQ(p->HitTestHand(110, 708), lowest);  // the lifted tile owns its whole column
  // Right end of the band: x0 + 14 w + 5.
  EXPECT_EQ(p->HitTestHand(666, 660), nullptr);
}

// Each call sets the state of the whole hand anew: the tile enabled by the second case is off
// again in the third. An empty list enables everything. A listed code that isn't in the hand makes
// the result 0, but the listed tiles that are found stay enabled.
TEST_F(SeatTest, EnableHandTiles) {
  CMahJongClientPlayer* p = Hand(0, 3, {Code(0, 1), Code(0, 2), Code(1, 3), Code(2, 4)});
  struct Case {
    std::vector<uint32_t> codes;
    int result;
    std::vector<uint32_t> enabled;  // per hand tile
  } cases[] = {
      {{}, 1, {1, 1, 1, 1}},
      {{Code(0, 2)}, 1, {0, 1, 0, 0}},
      {{Code(0, 1), Code(2, 4)}, 1, {1, 0, 0, 1}},
      {{Code(0, 1), Code(3, 0)}, 0, {1, 0, 0, 0}},  // a listed code missing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p->EnableHandTiles(c.codes.empty() ? nullptr : c.codes.data(), static_cast<int>(c.codes.size())),
              c.result);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetHandTile(i)->m_bEnabled, c.enabled[i]) << i;
  }
}

// Left outranks dropped, dropped outranks autoplay, and autoplay outranks the ready state, which
// shows only when none of the three is set. Ready states 1 and 2 share one icon. The same seat is
// reused, so the icon must follow from the current fields alone.
TEST_F(SeatTest, StateIconPriority) {
  struct Case {
    uint32_t flags;
    int ready;
    int cell;
  } cases[] = {
      {0, 0, SEAT_ICON_NONE},
      {PLAYER_FLAG_AUTOPLAY, 0, SEAT_ICON_AUTOPLAY},
      {PLAYER_FLAG_DROPPED | PLAYER_FLAG_AUTOPLAY, 1, SEAT_ICON_DROPPED},
      {PLAYER_FLAG_LEFT | PLAYER_FLAG_DROPPED | PLAYER_FLAG_AUTOPLAY, 3, SEAT_ICON_LEFT},
      {PLAYER_FLAG_READY, 3, SEAT_ICON_NO_WIN},
      {0, 1, SEAT_ICON_READY},
      {0, 2, SEAT_ICON_READY},
      {PLAYER_FLAG_AUTOPLAY, 2, SEAT_ICON_AUTOPLAY},
  };
  CMahJongClientPlayer* p = game.Seat(1);
  for (const Case& c : cases) {
    p->m_dwFlags = c.flags;
    p->m_nReadyState = c.ready;
    EXPECT_EQ(p->StateIconCell(), c.cell) << c.flags << "/" << c.ready;
  }
}

// dx and dy are the step from one flower to the next, 20 px along the seat's row; the start is
// moved back against that direction. With bit 7 set, multiplier 5 gives 3 steps and a countdown of
// 0 adds one: 700 - 4 x 12 = 652. At 5000 no step is left, so only the missing countdown moves the
// start, by a single step.
TEST_F(SeatTest, FlowerStartOffset) {
  struct Case {
    int screen;
    bool bit7;
    int multiplier, countdown, width;
    int x, y, dx, dy;
  } cases[] = {
      // Bit 7 clear: back by rcMultiple's size along the row.
      {3, false, 5, 0, 1024, 700 - 50, 730, 20, 0},
      {0, false, 5, 0, 1024, 30, 500 - 30, 0, 20},
      {1, false, 5, 0, 1024, 600 + 40, 20, -20, 0},
      {2, false, 5, 0, 1024, 960, 100 + 30, 0, -20},
      // Bit 7 set: 3, 2, 1 or 0 steps by the multiplier, one more without a countdown.
      {3, true, 5, 0, 1024, 700 - 4 * 12, 730, 20, 0},
      {3, true, 5, 3, 1024, 700 - 3 * 12, 730, 20, 0},
      {3, true, 50, 3, 1024, 700 - 2 * 12, 730, 20, 0},
      {3, true, 500, 3, 1024, 700 - 12, 730, 20, 0},
      {3, true, 5000, 3, 1024, 700, 730, 20, 0},
      {3, true, 5000, 0, 800, 700 - 16, 730, 20, 0},  // 16 px steps at 800 wide
      {0, true, 50, 0, 1024, 30, 500 - 3 * 12, 0, 20},
  };
  CMahJongClientPlayer* p = game.Seat(1);
  for (const Case& c : cases) {
    p->m_nScreenSeat = c.screen;
    frame.m_table.nFlags = c.bit7 ? static_cast<uint32_t>(TABLE_FLAG_SEAT_DRAWING) : 0u;
    p->m_nMultiplier = c.multiplier;
    p->m_nBankerCountdown = c.countdown;
    frame.m_nWidth = c.width;
    int x, y, dx, dy;
    p->FlowerStart(&x, &y, &dx, &dy);
    EXPECT_EQ(x, c.x) << c.screen << " " << c.bit7 << " " << c.multiplier;
    EXPECT_EQ(y, c.y) << c.screen << " " << c.bit7 << " " << c.multiplier;
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
  }
}

// LayoutWall shows a / b of the wall, growing outwards from the middle: 0/8 gives stacks 8 and 9,
// 4/8 adds four on each side for 4 .. 13, which is 13 - 4 + 1 = 10 stacks. A fraction above one is
// held at the whole wall, 0 .. 16.
TEST_F(SeatTest, WallFractionsAndTheLiftTable) {
  game.FillWall();
  CMahJongClientPlayer* p = game.Seat(game.GetPlayerByOrder(0)->m_nSeat);
  p->m_nWallLength = 17;
  p->m_nScreenSeat = 3;
  struct Case {
    int a, b, first, last;
  } cases[] = {{0, 8, 8, 9}, {4, 8, 4, 13}, {8, 8, 0, 16}, {20, 8, 0, 16}};
  // The order of the cases matters to the rest of the test: the last one lays out all 17 stacks,
  // stack 0 among them, whose upper tile is followed below.
  for (const Case& c : cases) {
    int first, last;
    EXPECT_EQ(p->LayoutWall(c.a, c.b, &first, &last), c.last - c.first + 1);
    EXPECT_EQ(first, c.first) << c.a << "/" << c.b;
    EXPECT_EQ(last, c.last) << c.a << "/" << c.b;
  }
  // Laid 80 px out (bottom seat: down), in the wall set; then pushed in.
  CMahJongClientTile* upper = p->GetWallTile(0, 1);
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->GetImageSet(), 15);
  EXPECT_EQ(upper->m_nX, 634);
  EXPECT_EQ(upper->m_nY, 611 + 80);
  int lifts[] = {15, 15, 10, 10, 10, 10, 5, 5};
  int total = 0;
  // The eight steps add up to exactly the 80 px the wall was laid out by (2 x 15 + 4 x 10 + 2 x
  // 5), so the tile ends on its slot at 611. Steps are counted from 1, and step 9 moves nothing.
  for (int step = 1; step <= 8; ++step) {
    EXPECT_EQ(CMahJongClientPlayer::WallLiftStep(step), lifts[step - 1]);
    total += lifts[step - 1];
    p->ShiftWall(step);
  }
  EXPECT_EQ(total, 80);
  EXPECT_EQ(upper->m_nY, 611);
  EXPECT_EQ(CMahJongClientPlayer::WallLiftStep(9), 0);
}

// Taking a tile from inside the hand leaves a gap, so Discard first registers a rearrangement
// without starting it and hands its id to the discard move, whose end starts it. The river tile
// thus lands before the hand closes up.
TEST_F(SeatTest, DiscardChainsTheRearrangementAndPausesReading) {
  std::vector<uint32_t> codes = ThirteenTiles();
  codes.push_back(Code(2, 0));
  CMahJongClientPlayer* p = Hand(0, 3, codes);
  p->ArrangeHand(0, 0);
  CMahJongClientTile* out = p->GetHandTile(3);  // not the drawn tile
  frame.m_added.clear();
  ASSERT_TRUE(p->Discard(out, 0));
  const ANIM_RECORD* arrange = LastOfKind(frame, ANIM_KIND_SEAT_ARRANGE);
  ASSERT_NE(arrange, nullptr);
  EXPECT_EQ(arrange->nLayer, 10);
  EXPECT_EQ(arrange->nInterval, 31u);
  EXPECT_EQ(arrange->nFrameCount, 1u);
  EXPECT_EQ(arrange->dwEventMask, static_cast<uint32_t>(ANIM_EVENT_END));
  const ANIM_RECORD* discard = LastOfKind(frame, ANIM_KIND_TILE_DISCARD);
  ASSERT_NE(discard, nullptr);
  EXPECT_NE(discard->nParam, 0u);  // the rearrangement's id, not started yet
  EXPECT_EQ(std::count(frame.m_started.begin(), frame.m_started.end(), discard->nParam), 0);
  // A flight shorter than 150 px both ways takes half the frames.
  ASSERT_EQ(frame.m_pauses.size(), 1u);
  // Hand index 3 lies in slot 10 at (220, 650) and flies to river place 0 at (300, 532), 80 px
  // across and 118 px up. Both are under 150, so the pause is 5 frames of 30 ms = 150 ms.
  EXPECT_EQ(frame.m_pauses[0], 5 * 30);
  frame.RunAll();
  EXPECT_EQ(out->m_nX, 300);
  EXPECT_EQ(out->m_nY, 532);
  EXPECT_EQ(out->GetImageSet(), 19);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 15), 1);
  // The id that had not been started before RunAll has now been started once, by the end of the
  // discard move.
  EXPECT_EQ(std::count(frame.m_started.begin(), frame.m_started.end(), discard->nParam), 1);
  // Re-arranged with animation: 13 tiles sorted from slot 1.
  std::vector<uint32_t> after = Codes(p);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  for (int i = 0; i < 13; ++i) {
    int x, y;
    p->GetHandSlot(13 - i, &x, &y);
    EXPECT_EQ(p->GetHandTile(i)->m_nX, x) << i;
  }
}

// The drawn tile lies apart from the sorted row, so its leaving opens no gap. In the second half
// the tile comes from inside the hand, at index 2, so there it is the ready argument alone that
// suppresses the rearrangement.
TEST_F(SeatTest, DiscardingTheDrawnTileOrAReadyDiscardChainsNothing) {
  std::vector<uint32_t> codes = ThirteenTiles();
  codes.push_back(Code(2, 0));
  CMahJongClientPlayer* p = Hand(0, 3, codes);
  CMahJongClientTile* drawn = p->GetHandTile(13);
  frame.m_added.clear();
  ASSERT_TRUE(p->Discard(drawn, 0));
  EXPECT_EQ(LastOfKind(frame, ANIM_KIND_SEAT_ARRANGE), nullptr);
  frame.RunAll();
  CMahJongTile* t = game.TileWithCode(30, Code(2, 1));
  p->AddDealtTiles(&t, 1);
  frame.m_added.clear();
  ASSERT_TRUE(p->Discard(p->GetHandTile(2), 1));  // a ready-hand discard lies face down
  EXPECT_EQ(LastOfKind(frame, ANIM_KIND_SEAT_ARRANGE), nullptr);
  // River index 1, because the first discard of this test took place 0.
  EXPECT_EQ(p->GetRiverTile(1)->m_bHidden, 1u);
  EXPECT_EQ(p->GetRiverTile(1)->GetFaceCell().nColumn, 8);
}

// Reading is switched off directly when the tile starts and switched on again by a posted message
// when it lands. Until then the network messages that follow must wait, or they would act on a
// hand whose tile is still in flight.
TEST_F(SeatTest, DrawSuspendsReadingUntilTheTileLandsInTheDrawnSlot) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  p->ArrangeHand(0, 1);
  CMahJongClientTile* t = game.TileWithCode(40, Code(3, 2));
  t->SetImageSet(15);
  t->SetPos(400, 620);
  ASSERT_TRUE(p->AddDrawnTile(t, 0));
  ASSERT_EQ(frame.m_netFlags, std::vector<int>{0});
  const ANIM_RECORD* draw = LastOfKind(frame, ANIM_KIND_TILE_DRAW);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->nParam, 0u);  // to the drawn slot: flies as a wall tile
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 0);
  frame.RunAll();
  EXPECT_EQ(t->m_nX, 625);
  EXPECT_EQ(t->m_nY, 650);
  EXPECT_EQ(t->GetImageSet(), 3);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 1);
}

TEST_F(SeatTest, ADrawThatCannotMoveResumesAtOnce) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  p->ArrangeHand(0, 1);
  CMahJongClientTile* t = game.TileWithCode(40, Code(3, 2));
  t->SetImageSet(3);
  t->SetPos(625, 650);  // already in the drawn slot
  ASSERT_TRUE(p->AddDrawnTile(t, 0));
  // No move means no end event that could post the resume message, so the seat switches reading
  // back on itself. Without the second call reading would stay off.
  EXPECT_EQ(frame.m_netFlags, (std::vector<int>{0, 1}));
}

// The hand goes from 12 to 13 tiles, so the new one isn't a drawn tile: it flies straight to its
// sorted place, marked by nParam 1, and the others wait 200 ms before they make room.
TEST_F(SeatTest, ADealtLastTileIsSortedInWhileTheOthersSlideAfterADelay) {
  std::vector<uint32_t> codes = ThirteenTiles();
  codes.pop_back();  // 12 tiles
  CMahJongClientPlayer* p = Hand(0, 3, codes);
  p->ArrangeHand(0, 1);
  CMahJongClientTile* t = game.TileWithCode(40, Code(0, 4, 2));
  t->SetImageSet(15);
  t->SetPos(400, 620);
  frame.m_added.clear();
  ASSERT_TRUE(p->AddDrawnTile(t, 0));
  const ANIM_RECORD* plain = LastOfKind(frame, ANIM_KIND_TILE_MOVE);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->nParam, 10u);  // 5 x 40 ms / 20 ms
  EXPECT_EQ(plain->nFrameCount, 18u);
  const ANIM_RECORD* draw = LastOfKind(frame, ANIM_KIND_TILE_DRAW);
  ASSERT_NE(draw, nullptr);
  EXPECT_EQ(draw->nParam, 1u);
  frame.RunAll();
  std::vector<uint32_t> after = Codes(p);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
  for (int i = 0; i < 13; ++i) {
    int x, y;
    p->GetHandSlot(13 - i, &x, &y);
    EXPECT_EQ(p->GetHandTile(i)->m_nX, x) << i;
  }
}

TEST_F(SeatTest, WithAnimationOffEveryMoveTakesOneFrame) {
  frame.m_bAnimate = false;
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  p->ArrangeHand(0, 1);
  CMahJongClientTile* t = game.TileWithCode(40, Code(3, 2));
  t->SetImageSet(15);
  t->SetPos(400, 620);
  p->AddDrawnTile(t, 0);
  EXPECT_EQ(LastOfKind(frame, ANIM_KIND_TILE_DRAW)->nFrameCount, 1u);
  // One step of 40 ms is enough to finish the move and empty the list. The end event still fires,
  // so the resume message goes out just as it does with animation on.
  frame.m_list.Advance(40);
  EXPECT_EQ(frame.m_list.GetCount(), 0);
  EXPECT_EQ(t->m_nX, 625);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
}

TEST_F(SeatTest, ChowMarksTheClaimedTileAndStartsTheRearrangement) {
  CMahJongClientPlayer* p = Hand(0, 3, {Code(0, 1), Code(0, 2), Code(1, 5), Code(1, 6)});
  p->ArrangeHand(0, 1);
  // Maps game seat 3 to screen seat 0. The mark on a claimed tile is the screen seat of the
  // discarder, so 0 is a valid mark and -1 means none.
  frame.m_anScreenSeat[3] = 0;  // the discarder sits on the left
  CMahJongClientTile* claimed = game.TileWithCode(50, Code(0, 3));
  claimed->SetImageSet(16);
  claimed->SetPos(200, 250);
  CMahJongTile* meld[3] = {p->GetHandTile(0), p->GetHandTile(1), claimed};
  // The seat's own tiles leave the hand before Chow is called, which only builds the meld. The
  // pointers in meld keep them reachable in between.
  p->RemoveHandTile(meld[0]);
  p->RemoveHandTile(meld[1]);
  frame.m_added.clear();
  // The result is the index of the new meld, not a success flag: 0 for the first one, 1 for a
  // second.
  ASSERT_EQ(p->Chow(claimed, meld, 3), 0);
  EXPECT_EQ(claimed->m_nMark, 0);
  EXPECT_EQ(static_cast<CMahJongClientTile*>(meld[0])->m_nMark, -1);
  const ANIM_RECORD* arrange = LastOfKind(frame, ANIM_KIND_SEAT_ARRANGE);
  ASSERT_NE(arrange, nullptr);
  EXPECT_EQ(arrange->nInterval, 105u);
  EXPECT_EQ(arrange->nFrameCount, 2u);
  ASSERT_EQ(frame.m_pauses.size(), 1u);
  EXPECT_EQ(frame.m_pauses[0], 10 * 35);
  frame.RunAll();
  for (int j = 0; j < 3; ++j) {
    int x, y;
    p->GetMeldSlot(j, 0, &x, &y);
    EXPECT_EQ(p->GetMeldTile(0, j)->m_nX, x);
    EXPECT_EQ(p->GetMeldTile(0, j)->m_nY, y);
    EXPECT_EQ(p->GetMeldTile(0, j)->GetImageSet(), 7);
  }
}

TEST_F(SeatTest, PungMarksTheMiddleTile) {
  CMahJongClientPlayer* p = Hand(0, 3, {Code(4, 1, 1), Code(4, 1, 2), Code(1, 6)});
  frame.m_anScreenSeat[1] = 2;
  CMahJongClientTile* claimed = game.TileWithCode(50, Code(4, 1, 3));
  CMahJongTile* meld[3] = {p->GetHandTile(0), p->GetHandTile(1), claimed};
  p->RemoveHandTile(meld[0]);
  p->RemoveHandTile(meld[1]);
  ASSERT_EQ(p->Pung(claimed, meld, 1), 0);
  // A pung is marked by position: tile 1 carries the discarder's seat even though the claimed tile
  // is at index 2. In a chow the mark sits on the claimed tile itself.
  EXPECT_EQ(static_cast<CMahJongClientTile*>(meld[1])->m_nMark, 2);
  EXPECT_EQ(claimed->m_nMark, -1);
}

// Face-down meld tiles use image set 8 + screen seat, open ones 4 + screen seat. At seat 3 three
// tiles are in set 11 and the fourth in 7; at seat 1 all four are in set 9. The hand is known in
// both rounds, so the screen seat alone decides.
TEST_F(SeatTest, OwnConcealedKongShowsItsFourthTileToItsOwnerOnly) {
  for (int screen : {3, 1}) {
    CSeatTestFrame f;
    CSeatTestGame g(&f);
    ASSERT_TRUE(g.Init(4));
    CMahJongClientPlayer* p = g.Seat(0);
    p->m_nScreenSeat = screen;
    p->m_bHandKnown = 1;
    CMahJongTile* tiles[4];
    for (int i = 0; i < 4; ++i) tiles[i] = g.TileWithCode(i, Code(1, 7, i + 1));
    ASSERT_EQ(p->Kong(nullptr, tiles, 4, 0), 0);
    f.RunAll();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->GetMeldTile(0, i)->GetImageSet(), 8 + screen) << screen;
    EXPECT_EQ(p->GetMeldTile(0, 3)->GetImageSet(), screen == 3 ? 7 : 8 + screen);
    int x, y;
    p->GetMeldSlot(3, 0, &x, &y);
    EXPECT_EQ(p->GetMeldTile(0, 3)->m_nX, x);
    EXPECT_EQ(p->GetMeldTile(0, 3)->m_nY, y);
  }
}

TEST_F(SeatTest, ExposedAndAddedKongsCarryTheMarkOnTheFourthTile) {
  CMahJongClientPlayer* p = game.Seat(0);
  p->m_nScreenSeat = 3;
  frame.m_anScreenSeat[2] = 1;
  CMahJongTile* tiles[4];
  for (int i = 0; i < 4; ++i) tiles[i] = game.TileWithCode(i, Code(2, 2, i + 1));
  ASSERT_EQ(p->Kong(tiles[3], tiles, 4, 2), 0);
  frame.RunAll();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(p->GetMeldTile(0, i)->GetImageSet(), 7);
  EXPECT_EQ(p->GetMeldTile(0, 3)->m_nMark, 1);

  // A pung marked on its middle tile, then the fourth tile added.
  CMahJongTile* pung[3];
  for (int i = 0; i < 3; ++i) pung[i] = game.TileWithCode(10 + i, Code(2, 6, i + 1));
  frame.m_anScreenSeat[1] = 2;
  ASSERT_EQ(p->Pung(pung[0], pung, 1), 1);
  CMahJongTile* fourth = game.TileWithCode(13, Code(2, 6, 4));
  p->AddHandTile(fourth);
  p->RemoveHandTile(fourth);
  // Adding to a pung passes just the one tile and returns the index of the existing meld. The mark
  // moves from the middle tile to the fourth and keeps the seat recorded by the pung; the 0 passed
  // here as discarder doesn't replace it.
  ASSERT_EQ(p->Kong(fourth, &fourth, 1, 0), 1);
  frame.RunAll();
  EXPECT_EQ(p->GetMeldTile(1, 1)->m_nMark, -1);
  EXPECT_EQ(p->GetMeldTile(1, 3)->m_nMark, 2);
  int x, y;
  p->GetMeldSlot(3, 1, &x, &y);
  EXPECT_EQ(static_cast<CMahJongClientTile*>(fourth)->m_nX, x);
  EXPECT_EQ(static_cast<CMahJongClientTile*>(fourth)->m_nY, y);
}

// Removing the flower leaves a gap as a discard does, so the pause covers both the flight, 8 x 20
// = 160 ms, and the sort, 12 x 25 = 300 ms, 460 ms together.
TEST_F(SeatTest, FlowerFliesToTheWindSignAndPausesForTheSortToo) {
  CMahJongClientPlayer* p = Hand(0, 3, {Code(0, 1), Code(5, 2), Code(0, 3)});
  CMahJongClientTile* flower = p->GetHandTile(1);
  frame.m_added.clear();
  ASSERT_TRUE(p->TakeFlower(flower));
  ASSERT_EQ(frame.m_pauses.size(), 1u);
  EXPECT_EQ(frame.m_pauses[0], 8 * 20 + 12 * 25);
  const ANIM_RECORD* move = LastOfKind(frame, ANIM_KIND_TILE_FLOWER);
  ASSERT_NE(move, nullptr);
  EXPECT_NE(move->nParam, 0u);
  frame.RunAll();
  EXPECT_EQ(flower->m_nX, 430);
  EXPECT_EQ(flower->m_nY, 330);
  EXPECT_EQ(p->GetFlowerCount(), 1);
}

// The second argument chooses between the base value (0) and the highlight (1); a first argument
// of 1 means off. The base is 200 or 120, and the highlight shows 255 over it. Switching the
// highlight off returns to the base as it is at that moment, so a base changed meanwhile isn't
// lost.
TEST_F(SeatTest, Highlight) {
  CMahJongClientPlayer* p = game.Seat(2);
  EXPECT_EQ(p->m_nAvatarAlpha, 120u);  // after the reset
  p->SetHighlight(0, 0);
  EXPECT_EQ(p->m_nAvatarAlpha, 200u);
  p->SetHighlight(0, 1);
  EXPECT_EQ(p->m_nAvatarAlpha, 255u);
  p->SetHighlight(1, 0);  // the base changes underneath
  EXPECT_EQ(p->m_nAvatarAlpha, 255u);
  p->SetHighlight(1, 1);
  EXPECT_EQ(p->m_nAvatarAlpha, 120u);
  p->SetHighlight(1, 1);  // not highlighted: nothing to restore
  EXPECT_EQ(p->m_nAvatarAlpha, 120u);
}

// Flags add up: the final mask holds all three. The second argument doesn't clear a flag, as LEFT
// and READY are passed with 0 and still end up set. For READY the reply supplies the voice, the
// watchable state and the kept value.
TEST_F(SeatTest, StatusFlags) {
  CMahJongClientPlayer* p = game.Seat(1);
  p->SetStatus(PLAYER_FLAG_AUTOPLAY, 1);
  EXPECT_EQ(p->IsState1(), 1);
  p->SetStatus(PLAYER_FLAG_LEFT, 0);
  EXPECT_EQ(p->m_nStateValue, 4);
  READY_REPLY_MSG reply = {};
  reply.nVoice = 3;
  reply.nWatchable = 1;
  reply.nKept = 77;
  p->SetStatus(PLAYER_FLAG_READY, 0, &reply);
  EXPECT_EQ(p->m_nVoice, 3);
  EXPECT_EQ(p->m_bWatchable, 1);
  EXPECT_EQ(p->m_nKept, 77);
  EXPECT_EQ(p->m_dwFlags, static_cast<uint32_t>(PLAYER_FLAG_AUTOPLAY | PLAYER_FLAG_LEFT | PLAYER_FLAG_READY));
}

TEST_F(SeatTest, MarksAndKindCounts) {
  CMahJongClientPlayer* p = Hand(0, 3, {Code(0, 1, 1), Code(0, 1, 2), Code(3, 2), Code(4, 1)});
  // The full code including the copy number is compared, so the second of two equal tiles is
  // marked. CountKinds below ignores the copy and counts both under kind 1.
  p->MarkTileByCode(Code(0, 1, 2), 1);
  EXPECT_EQ(p->GetHandTile(1)->m_nSelection, 1u);
  EXPECT_EQ(p->m_bMarked, 1u);
  p->ClearMarks();
  EXPECT_EQ(p->GetHandTile(1)->m_nSelection, 0u);
  int counts[34] = {};
  p->CountKinds(counts, 34);
  EXPECT_EQ(counts[1], 2);
  EXPECT_EQ(counts[29], 1);  // west wind: 3 x 9 + 2
  EXPECT_EQ(counts[32], 1);  // green dragon: 1 + 31
}

TEST_F(SeatTest, CloseHandGapPutsTilesBackInTheirSlots) {
  CMahJongClientPlayer* p = Hand(0, 3, ThirteenTiles());
  p->ArrangeHand(0, 1);
  p->GetHandTile(4)->SetPos(1, 1);
  p->GetHandTile(6)->SetImageSet(7);
  // Returns how many tiles it had to put right: one was out of place, the other in its place but
  // in the wrong image set. The second call finds nothing left to do.
  EXPECT_EQ(p->CloseHandGap(), 2);
  EXPECT_EQ(p->CloseHandGap(), 0);
  CMahJongTile* t = game.TileWithCode(40, Code(1, 8));
  p->AddDealtTiles(&t, 1);
  EXPECT_EQ(p->CloseHandGap(), 0);  // with a drawn tile nothing closes
}

// The seat starts with a hand it doesn't know, and SetHand gives the tiles their real codes. The
// codes arrive in reverse with the winning tile first, yet it must end at index 13 as the drawn
// tile. The open hand uses set 5 and moves from the hand row at y 40 to the meld row at 90.
TEST_F(SeatTest, HandResultRevealsSortsAndLaysTheWinnersHandDown) {
  CMahJongClientPlayer* p = game.Seat(1);
  p->m_nScreenSeat = 1;
  std::vector<CMahJongTile*> tiles;
  for (int i = 0; i < 14; ++i) tiles.push_back(game.Tile(60 + i));
  p->AddDealtTiles(tiles.data(), 14);
  HAND_RESULT_MSG r = {};
  r.bWon = true;
  r.nWinner = 1;
  r.nWinTile = Code(2, 5, 1);
  r.anTileCount[1] = 14;
  std::vector<uint32_t> codes = ThirteenTiles();
  codes.push_back(Code(2, 5, 1));
  std::reverse(codes.begin(), codes.end());
  for (int i = 0; i < 14; ++i) r.anTiles[1][i] = codes[i];
  p->SetHand(r);
  EXPECT_EQ(p->m_bHandKnown, 1);
  EXPECT_EQ(p->GetHandTile(13)->m_nCode, Code(2, 5, 1));
  EXPECT_EQ(p->m_pDrawnTile, p->GetHandTile(13));
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(p->GetHandTile(i)->GetImageSet(), 5);
    EXPECT_EQ(p->GetHandTile(i)->m_nY, 90);  // on the meld row
  }
  int x, y;
  p->GetHandSlot(0, &x, &y);
  EXPECT_EQ(p->GetHandTile(13)->m_nX, x);
}

TEST_F(SeatTest, PlayerEffect) {
  CMahJongClientPlayer* p = game.Seat(0);
  p->m_nScreenSeat = 2;
  EXPECT_EQ(p->StartPlayerEffect(0), 0u);  // a zero first delay shows nothing
  EXPECT_EQ(frame.m_added.size(), 0u);
  EXPECT_EQ(p->StartPlayerEffect(4), 12u * 200u);
  const ANIM_RECORD* r = LastOfKind(frame, ANIM_KIND_PLAYER_EFFECT);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->nLayer, 10);
  EXPECT_EQ(r->nFrameCount, 12u);
  EXPECT_EQ(r->dwEventMask, static_cast<uint32_t>(ANIM_EVENT_END));
  int x, y;
  p->PlayerEffectPos(&x, &y);  // no meld: the seat's cartoon place
  EXPECT_EQ(x, 502);
  EXPECT_EQ(y, 402);
  CMahJongTile* pung[3];
  for (int i = 0; i < 3; ++i) pung[i] = game.TileWithCode(i, Code(1, 1, i + 1));
  p->Pung(pung[0], pung, 1);
  p->PlayerEffectPos(&x, &y);
  int mx, my;
  p->GetMeldSlot(1, 0, &mx, &my);
  // With a meld the effect sits on the middle tile's slot of the last one. The pung's own move has
  // not been run yet, so the place comes from the slot and not from where the tile is at the
  // moment.
  EXPECT_EQ(x, mx);
  EXPECT_EQ(y, my);
}

// Adds a full wall with its front, back and end set. A snapshot takes its tiles from that wall
// instead of creating them, so these must be in place before ApplySnapshot.
class SnapshotTest : public SeatTest {
 protected:
  void SetUp() override {
    SeatTest::SetUp();
    game.FillWall();
    game.m_nWallFront = 0;
    game.m_nWallBack = game.m_nWallSize - 1;
    game.m_nWallEnd = game.m_nWallSize - 1;
  }
};

TEST_F(SnapshotTest, ASeatsPartBuildsRiverMeldsAndFlowers) {
  SNAPSHOT_MSG s = {};
  s.nDealer = 1;
  s.nBankerCountdown = 9;
  s.anReadyState[1] = 1;
  s.anHandCount[1] = 10;
  s.anRiverCount[1] = 30;  // into the second layer
  for (int i = 0; i < 30; ++i) s.anRiver[1][i] = Code(i % 3, i % 9, 1 + i / 27);
  // River tiles before this index are shown disabled: 0 .. 4 are dimmed and 5 is the first normal
  // one.
  s.anDimIndex[1] = 5;
  s.anMeldCount[1] = 2;
  s.melds[1][0].nType = MELD_CHOW;
  for (int j = 0; j < 3; ++j) s.melds[1][0].tiles[j].nCode = static_cast<int32_t>(Code(2, 2 + j, 4));
  // A claim is the claimed code and the game seat it came from. The seat is turned into a screen
  // seat for the mark, so the two mappings below must be set before the snapshot is applied.
  s.claims[1][0] = {Code(2, 3, 4), 2};
  s.melds[1][1].nType = MELD_KONG;
  for (int j = 0; j < 4; ++j) s.melds[1][1].tiles[j].nCode = static_cast<int32_t>(Code(3, 3, j + 1));
  s.claims[1][1] = {Code(3, 3, 4), 0};
  s.anFlowerCount[1] = 2;
  s.anFlowers[1][0] = Code(5, 0);
  s.anFlowers[1][1] = Code(6, 3);
  s.anScore[1] = 1200;
  s.anKept[0][1] = 3;
  frame.m_anScreenSeat[2] = 2;
  frame.m_anScreenSeat[0] = 3;
  CMahJongClientPlayer* p = game.Seat(1);
  p->m_nScreenSeat = 1;
  p->ApplySnapshot(s, 0);
  EXPECT_EQ(p->GetHandCount(), 10);
  // Only the number of another seat's tiles is known, so its hand is filled with tiles of code 0.
  EXPECT_EQ(p->GetHandTile(0)->m_nCode, 0u);
  EXPECT_EQ(p->m_nRiverCount, 30);
  int x, y;
  p->GetRiverSlot(27, &x, &y);
  EXPECT_EQ(p->GetRiverTile(27)->m_nX, x);
  EXPECT_EQ(p->GetRiverTile(27)->m_nY, 138);  // one step above the first layer
  EXPECT_EQ(p->GetRiverTile(27)->GetImageSet(), 17);
  EXPECT_EQ(p->GetRiverTile(4)->m_bEnabled, 0u);
  EXPECT_EQ(p->GetRiverTile(5)->m_bEnabled, 1u);
  ASSERT_EQ(p->GetMeldCount(), 2);
  EXPECT_EQ(p->GetMeldTile(0, 1)->m_nMark, 2);  // the chow's claimed code
  EXPECT_EQ(p->GetMeldTile(0, 0)->m_nMark, -1);
  EXPECT_EQ(p->GetMeldTile(1, 3)->m_nMark, 3);  // the exposed kong's fourth tile
  EXPECT_EQ(p->GetMeldTile(1, 3)->GetImageSet(), 5);
  // The fourth tile comes from the wall's back.
  EXPECT_EQ(game.m_apWall[game.m_nWallSize - 1], nullptr);
  EXPECT_EQ(p->GetFlowerCount(), 2);
  EXPECT_EQ(p->m_nTotalScore, 1200);
  EXPECT_EQ(p->m_nWins, 3);
  EXPECT_EQ(p->m_nBankerCountdown, 9u);
  // No other meld, river tile or flower in this snapshot is of kind (3, 3), so the count can only
  // come from the kong.
  EXPECT_GT(game.GetTileKindEntry(3, 3)->nShown, 0);
}

TEST_F(SnapshotTest, AConcealedKongWithoutAFourthCodeLiesFaceDown) {
  SNAPSHOT_MSG s = {};
  s.anMeldCount[2] = 1;
  s.melds[2][0].nType = MELD_CONCEALED_KONG;
  for (int j = 0; j < 3; ++j) s.melds[2][0].tiles[j].nCode = static_cast<int32_t>(Code(1, 1, j + 1));
  CMahJongClientPlayer* p = game.Seat(2);
  p->m_nScreenSeat = 2;
  p->ApplySnapshot(s, 0);
  ASSERT_EQ(p->GetMeldCount(), 1);
  // The three codes that were sent don't open the tiles: all four use the face-down set, 8 +
  // screen seat 2 = 10.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(p->GetMeldTile(0, j)->GetImageSet(), 10) << j;
  EXPECT_EQ(p->GetMeldTile(0, 3)->m_nMark, -1);
}

// Only someone looking on is refused the codes by nOwnWatchable = 0; the seat's own player gets
// them in any case. The count of 13 and the remaining requests are applied either way. Each round
// has its own game, so the first doesn't use up the second's wall.
TEST_F(SnapshotTest, TheOwnSeatsHandIsKnownUnlessWatchedWithoutLeave) {
  for (bool lookOn : {false, true}) {
    CSeatTestFrame f;
    CSeatTestGame g(&f);
    ASSERT_TRUE(g.Init(4));
    g.FillWall();
    g.m_nWallFront = 0;
    g.m_nWallBack = g.m_nWallSize - 1;
    g.m_nWallEnd = g.m_nWallSize - 1;
    f.m_bLookOn = lookOn;
    SNAPSHOT_MSG s = {};
    s.anHandCount[0] = 13;
    for (int i = 0; i < 13; ++i) s.anOwnHand[i] = ThirteenTiles()[i];
    s.nOwnWatchable = 0;
    s.nOwnRequestsLeft = 2;
    s.nOwnKongPermission = 1;
    CMahJongClientPlayer* p = g.Seat(0);
    p->m_nScreenSeat = 3;
    p->ApplySnapshot(s, 0);
    EXPECT_EQ(p->m_bHandKnown, lookOn ? 0 : 1);
    EXPECT_EQ(p->m_nTimeRequestsLeft, 2);
    EXPECT_EQ(p->m_nKongPermission, 1);
    ASSERT_EQ(p->GetHandCount(), 13);
    if (!lookOn) {
      std::vector<uint32_t> codes = Codes(p);
      EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    } else {
      EXPECT_EQ(p->GetHandTile(0)->m_nCode, 0u);
    }
  }
}

// The 13 tiles announced are not built for a seat flagged ready: the hand stays empty and only the
// highlight set just before is removed.
TEST_F(SnapshotTest, AReadyPlayerOnlyLosesItsHighlight) {
  SNAPSHOT_MSG s = {};
  s.anPlayerFlags[3] = PLAYER_FLAG_READY;
  s.anHandCount[3] = 13;
  CMahJongClientPlayer* p = game.Seat(3);
  p->SetHighlight(0, 1);
  p->ApplySnapshot(s, 0);
  EXPECT_EQ(p->GetHandCount(), 0);
  EXPECT_EQ(p->m_bHighlighted, 0u);
}

}  // namespace
