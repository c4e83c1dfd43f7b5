/*
 * Checks the fan helper's hand model without a window: loading from a player, picking tiles,
 * making and dissolving melds, layout and hit tests, the conditions, the judge's input and the
 * paging of the fan list. Most tests put tiles into a Seat, pass it through Loaded and then
 * compare slots, kind counts and rectangles. Some write the model's fields directly to reach a
 * state quickly, and must then keep the related fields in step themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gamewnd/fanhelper/FanHelperHand.h"
#include "mahjong/MahJongPlayer.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::TileMaker;

// An origin away from zero, so that a rectangle or hit test that leaves it out shows up.
const int X0 = 16, Y0 = 140;
const uint32_t WHITE = 0x421;  // a wild kind: the white dragon

// The code's hex digits are suit, rank counted from 0, and copy: 0x281 is suit 2, rank 8, copy 1,
// a 9p. Suits 0 to 2 are m, s and p, 3 the winds, 4 the dragons, 5 a flower suit.
TILE_INFO T(int code) { return {code, TileSuit(code), TileRank(code)}; }

// A model player holding tiles of its own.
class Seat {
 public:
  explicit Seat(int seat = 0) : player(seat, 4) {}
  // Appends to what the player already holds, and returns the seat so that calls can be chained in
  // one expression.
  Seat& Hand(const std::vector<TILE_INFO>& tiles) {
    for (const TILE_INFO& t : tiles) player.m_apHand[player.m_nHandCount++] = Make(t);
    return *this;
  }
  Seat& Meld(int type, const std::vector<TILE_INFO>& tiles) {
    int m = player.m_nMeldCount++;
    player.m_anMeldType[m] = type;
    for (size_t k = 0; k < tiles.size(); ++k) player.m_apMeld[m][k] = Make(tiles[k]);
    return *this;
  }
  Seat& Flowers(const std::vector<TILE_INFO>& tiles) {
    for (const TILE_INFO& t : tiles) player.m_apFlower[player.m_nFlowerCount++] = Make(t);
    return *this;
  }
  CMahJongPlayer player;

 private:
  // The seat owns each tile and the player gets the bare pointer, so the pointers are good only as
  // long as the Seat lives. The vector may grow freely, since it moves the owners and not the
  // tiles.
  CMahJongTile* Make(const TILE_INFO& t) {
    tiles.emplace_back(new CMahJongTile(nullptr));
    tiles.back()->SetCode((uint32_t)t.nCode);
    return tiles.back().get();
  }
  std::vector<std::unique_ptr<CMahJongTile>> tiles;
};

std::vector<TILE_INFO> Tiles(const char* text, uint32_t hun = 0) { return TileMaker(hun).Parse(text); }

// Writes two digits a slot, suit then rank, so a 5p reads 24. An empty slot reads 00, the same as
// a 1m.
std::string Kinds(const CFanHelperHand& h) {
  std::string s;
  for (int i = 0; i < h.m_nSlotCount; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "%d%d ", h.m_aSlots[i].nSuit, h.m_aSlots[i].nRank);
    s += b;
  }
  return s;
}

int KindOf(int suit, int rank) { return CFanHelperHand::GetTileKind({0, suit, rank}); }

// Sets the seat wind to 2 before loading, which the tests below expect to find as 2 * 16 + 1 = 33.
// The origin is set first, because loading also places the hand area.
CFanHelperHand Loaded(Seat& seat, uint32_t hun = 0, int prevalent = 1) {
  CFanHelperHand h;
  h.SetOrigin(X0, Y0);
  seat.player.m_nSeatWind = 2;
  h.LoadFromPlayer(&seat.player, prevalent, hun);
  return h;
}

// Kinds run through without gaps: 9 * suit + rank for the number suits, winds from 27, dragons
// from 31. So suit 2, rank 8 is 26 and suit 4, rank 2 is 33. The cells put winds and dragons on
// row 3 and suits 5 and 6 on row 4, the second of each pair starting at column 4. A rank beyond
// its suit is refused.
TEST(FanHelperHand, KindsAndCells) {
  EXPECT_EQ(0, KindOf(0, 0));
  EXPECT_EQ(26, KindOf(2, 8));
  EXPECT_EQ(30, KindOf(3, 3));
  EXPECT_EQ(31, KindOf(4, 0));
  EXPECT_EQ(33, KindOf(4, 2));
  struct {
    int suit, rank;
    bool ok;
    int col, row;
  } cells[] = {{0, 0, true, 0, 0}, {2, 8, true, 8, 2}, {3, 3, true, 3, 3}, {3, 4, false, 0, 0},
               {4, 2, true, 6, 3}, {4, 3, false, 0, 0}, {5, 3, true, 3, 4}, {6, 0, true, 4, 4},
               {6, 4, false, 0, 0}, {7, 0, false, 0, 0}, {1, 9, false, 0, 0}};
  for (auto& c : cells) {
    int col = -1, row = -1;
    EXPECT_EQ(c.ok, CFanHelperHand::GetTileCell({0, c.suit, c.rank}, &col, &row)) << c.suit << c.rank;
    if (c.ok) {
      // Packs both numbers into one comparison: column 6, row 3 is 63.
      EXPECT_EQ(c.col * 10 + c.row, col * 10 + row) << c.suit << c.rank;
    }
  }
}

TEST(FanHelperHand, ThirteenTilesLoadAsFourteenSlotsWithTheWildTileLast) {
  // Without a wild kind the appended slot is empty with code 0; with one it holds the wild tile's
  // own code.
  for (uint32_t hun : {0u, WHITE}) {
    Seat seat;
    seat.Hand(Tiles("123m 456p 789s 1122z")).Flowers(Tiles("12f"));
    seat.player.m_nReadyState = 0;
    CFanHelperHand h = Loaded(seat, hun, 3);
    ASSERT_EQ(14, h.m_nSlotCount) << hun;
    EXPECT_EQ((int)hun, h.m_aSlots[13].nCode);
    EXPECT_FALSE(h.m_abCounted[13]);
    EXPECT_EQ(hun ? 4 : 0, h.m_aSlots[13].nSuit);
    EXPECT_EQ(0, h.m_anKindCount[KindOf(4, 2)]) << "the appended slot is not counted";
    EXPECT_EQ(2, h.m_anKindCount[KindOf(3, 1)]);
    EXPECT_EQ(2, h.m_nFlowerCount);
    EXPECT_EQ(0x501, h.m_aFlowers[0].nCode);
    EXPECT_EQ(5, h.m_aFlowers[1].nSuit);
    EXPECT_EQ(2 * 16 + 1, h.m_nSeatWind);
    EXPECT_EQ(3 * 16 + 1, h.m_nPrevalentWind);
    EXPECT_EQ(X0, h.m_rcArea.left);
    // Fourteen slots of 20 and a gap of 5 before the last make 285.
    EXPECT_EQ(X0 + 285, h.m_rcArea.right);
  }
  // A complete hand gets nothing appended; a meld moves the hand area.
  Seat full;
  full.Hand(Tiles("123m 456p 789s 11122z"));
  EXPECT_EQ(14, Loaded(full).m_nSlotCount);
  Seat melded;
  melded.Meld(MELD_PUNG, Tiles("555m")).Hand(Tiles("456p 789s 1122z"));
  CFanHelperHand h = Loaded(melded, WHITE);
  EXPECT_EQ(1, h.m_nMeldCount);
  EXPECT_EQ(11, h.m_nSlotCount);
  EXPECT_EQ(3, h.m_anKindCount[KindOf(0, 4)]);
  // A meld takes 63 pixels, three tiles of 20 and a gap of 3. Eleven slots and the gap of 5 add
  // 225, so the area ends at 288, while the base rectangle still starts at the origin.
  EXPECT_EQ(X0 + 63, h.m_rcArea.left);
  EXPECT_EQ(X0 + 288, h.m_rcArea.right);
  EXPECT_EQ(X0, h.m_rcBase.left);
}

TEST(FanHelperHand, AFifthTileIsRefusedAndAReplacedTileGivesItsCountBack) {
  Seat seat;
  seat.Hand(Tiles("1111m 456p 789s 12z"));
  seat.Flowers({});
  CFanHelperHand h = Loaded(seat);
  ASSERT_EQ(13, h.m_nSlotCount);  // 12 tiles + 1 is a multiple of 3: nothing appended
  CFanHelperHand before = h;
  // Slot 5 holds a 5p, so nothing is given back and the pick would bring the 1m from 4 to 5. The
  // copy taken before shows that a refusal leaves every slot as it was.
  EXPECT_EQ(FAN_PICK_FIFTH, h.Pick(5, T(0x001)));
  EXPECT_EQ(0, std::memcmp(before.m_aSlots, h.m_aSlots, sizeof h.m_aSlots));
  EXPECT_EQ(4, h.m_anKindCount[0]);
  // Replacing one 1m with a 9p: 1m drops to 3, so another 1m fits again.
  EXPECT_EQ(FAN_PICK_DONE, h.Pick(0, T(0x281)));
  EXPECT_EQ(3, h.m_anKindCount[0]);
  EXPECT_EQ(1, h.m_anKindCount[KindOf(2, 8)]);
  // Slot 1 is itself a 1m, so the count drops from 3 to 2 and comes back to 3.
  EXPECT_EQ(FAN_PICK_DONE, h.Pick(1, T(0x001)));
  EXPECT_EQ(3, h.m_anKindCount[0]);
}

TEST(FanHelperHand, AReplacedFlowerOrWildSlotLowersNoCount) {
  // A flower in the slots: replacing it lowers nothing.
  Seat seat;
  seat.Hand(Tiles("123m 456p 789s 1z 1f 555z"));
  CFanHelperHand h = Loaded(seat);
  // The flower's slot is searched for, so the test does not depend on where loading puts it.
  int flower = -1;
  for (int i = 0; i < h.m_nSlotCount; ++i)
    if (h.m_aSlots[i].nSuit == 5) flower = i;
  ASSERT_GE(flower, 0);
  int counts[FAN_HELPER_KINDS];
  std::memcpy(counts, h.m_anKindCount, sizeof counts);
  EXPECT_EQ(FAN_PICK_DONE, h.Pick(flower, T(0x111)));
  counts[KindOf(1, 1)]++;
  // Comparing the whole array shows that the 2s gained one and no other kind changed.
  EXPECT_EQ(0, std::memcmp(counts, h.m_anKindCount, sizeof counts));

  // The appended wild slot was never counted: three wild tiles in the hand
  // and the appended one, replaced, leave the count at 3, so a fourth may
  // come and a fifth may not.
  Seat wild;
  wild.Hand(Tiles("777z 123m 456p 789s 1z", WHITE));
  CFanHelperHand w = Loaded(wild, WHITE);
  ASSERT_EQ(14, w.m_nSlotCount);
  EXPECT_EQ(3, w.m_anKindCount[KindOf(4, 2)]);
  EXPECT_EQ(FAN_PICK_DONE, w.Pick(13, T(0x300)));
  EXPECT_EQ(3, w.m_anKindCount[KindOf(4, 2)]);
  EXPECT_EQ(FAN_PICK_DONE, w.Pick(13, T(0x420)));
  EXPECT_EQ(4, w.m_anKindCount[KindOf(4, 2)]);
  // Slot 12 holds no white dragon, because the wild ones sort to the front. The pick gives none
  // back and would make five.
  EXPECT_EQ(FAN_PICK_FIFTH, w.Pick(12, T(0x420)));
}

TEST(FanHelperHand, APickSortsAllButTheWinningSlotWithWildTilesFirst) {
  Seat seat;
  seat.Hand(Tiles("9s 1m 7z 5p 2m 3z 1s 4p 6m 7s 8s 9m 3m", WHITE));
  CFanHelperHand h = Loaded(seat, WHITE);
  ASSERT_EQ(14, h.m_nSlotCount);
  // Writing the slot directly goes round Pick, so the test marks it as counted itself. Slot 13 is
  // the winning slot and must come through the sort in its place, which is why the expected text
  // ends in 12, a 3s after the winds.
  h.m_aSlots[13] = T(0x121);  // a winning 3s
  h.m_abCounted[13] = true;
  ASSERT_EQ(FAN_PICK_DONE, h.Pick(0, T(0x421)));  // a 9s becomes a wild white dragon
  EXPECT_EQ("42 42 00 01 02 05 08 10 16 17 23 24 32 12 ", Kinds(h));
  // The picked tile's code carries the new count of its kind.
  EXPECT_TRUE(h.m_aSlots[0].nCode == 0x423 || h.m_aSlots[1].nCode == 0x423);

  // Sorting alone: ascending by suit and rank, equal keys keep no promise,
  // wild tiles end at the front.
  std::vector<TILE_INFO> r = {T(0x281), T(0x421), T(0x011), T(0x422), T(0x301)};
  CFanHelperHand::SortHand(r.data(), (int)r.size(), WHITE);
  // The mask drops the copy digit, since either white dragon may come first. Both count as wild
  // although the wild kind is given as 0x421 and one of them is 0x422.
  EXPECT_EQ(0x420, r[0].nCode & 0xFF0);
  EXPECT_EQ(0x420, r[1].nCode & 0xFF0);
  EXPECT_EQ(0x011, r[2].nCode);
  EXPECT_EQ(0x281, r[3].nCode);
  EXPECT_EQ(0x301, r[4].nCode);
}

// One hand, the slot that is right-clicked and the four offers expected for it. The hand's text
// order matters, as the slots keep it.
struct MenuCase {
  const char* what;
  const char* hand;
  uint32_t hun;
  int slot;
  bool chow, pung, exposed, concealed;
};

TEST(FanHelperHand, TheMeldMenuOffersWhatTheSlotsAllow) {
  // An exposed or concealed kong adds a fourth tile, so 5555m allows a pung but no kong, which
  // would count a fifth. The last two rows have 555z in slots 9 to 11: slot 9 has two equal tiles
  // after it, slot 10 only one.
  const MenuCase cases[] = {
      {"three equal tiles", "555m 1234p 789s 12z", 0, 0, false, true, true, true},
      {"a kind counting four", "5555m 234p 789s 1z", 0, 0, false, true, false, false},
      {"three wild tiles", "777z 123m 456p 789s", WHITE, 0, false, false, false, true},
      {"a chow from a later 2 and 3", "1m 1m 2m 5m 3m 456p 789s 1z", 0, 0, true, false, false, false},
      {"a chow not from a wild tile", "234m 456p 789s 12z", 0x011, 0, false, false, false, false},
      {"no chow of winds", "123z 456p 789s 11m", 0, 0, false, false, false, false},
      {"no chow with a gap", "1m 3m 4m 456p 789s 12z", 0, 0, false, false, false, false},
      {"a flower", "1f 555m 123p 789s", 0, 0, false, false, false, false},
      {"the third slot from the end", "123m 456p 789s 555z", 0, 9, false, true, true, true},
      {"the second slot from the end", "123m 456p 789s 555z", 0, 10, false, false, false, false},
  };
  for (const MenuCase& c : cases) {
    Seat seat;
    seat.Hand(Tiles(c.hand, c.hun));
    CFanHelperHand h = Loaded(seat, c.hun);
    // Both the count and the slots are put back to the player's own tiles, so that an appended
    // slot or a changed order cannot alter the slot numbers the cases use.
    h.m_nSlotCount = seat.player.m_nHandCount;  // the slots as given, nothing appended
    for (int i = 0; i < h.m_nSlotCount; ++i) seat.player.m_apHand[i]->GetInfo(&h.m_aSlots[i]);
    FAN_HELPER_MENU m = h.MenuFor(c.slot);
    EXPECT_EQ(c.chow, m.chow) << c.what;
    EXPECT_EQ(c.pung, m.pung) << c.what;
    EXPECT_EQ(c.exposed, m.exposedKong) << c.what;
    EXPECT_EQ(c.concealed, m.concealedKong) << c.what;
  }
}

TEST(FanHelperHand, MeldsAreMadeAndDissolved) {
  Seat seat;
  seat.Hand(Tiles("1m 2m 4m 3m 555p 789s 11z"));
  CFanHelperHand h = Loaded(seat);
  ASSERT_EQ(13, h.m_nSlotCount);
  EXPECT_FALSE(h.MakeMeld(FAN_HELPER_CMD_PUNG)) << "nothing offered yet";
  // MenuFor does more than report: it stores the chosen slots in m_anMenuSel, and MakeMeld takes
  // its tiles from there. The 3m lies behind the 4m, so the chow is made of slots 0, 1 and 3.
  FAN_HELPER_MENU m = h.MenuFor(0);
  ASSERT_TRUE(m.chow);
  EXPECT_EQ(1, h.m_anMenuSel[1]);
  EXPECT_EQ(3, h.m_anMenuSel[2]);
  ASSERT_TRUE(h.MakeMeld(FAN_HELPER_CMD_CHOW));
  EXPECT_EQ(1, h.m_nMeldCount);
  EXPECT_EQ(1, h.m_aMelds[0].nType);
  EXPECT_EQ(0, h.m_aMelds[0].tiles[0].nRank);
  EXPECT_EQ(1, h.m_aMelds[0].tiles[1].nRank);
  EXPECT_EQ(2, h.m_aMelds[0].tiles[2].nRank);
  EXPECT_EQ(10, h.m_nSlotCount);
  // The last 00 is the empty winning slot and not a 1m, which went into the chow.
  EXPECT_EQ("03 24 24 24 16 17 18 30 30 00 ", Kinds(h)) << "the others keep their order";
  EXPECT_EQ(X0 + 63, h.m_rcArea.left);
  // The right edge goes by the melds and not by the slots filled: one meld leaves room for 11
  // slots, 63 + 220 + 5 = 288, though only 10 are in use here.
  EXPECT_EQ(X0 + 288, h.m_rcArea.right);
  EXPECT_EQ(X0 + 288, h.m_rcBase.right);
  EXPECT_FALSE(h.MakeMeld(FAN_HELPER_CMD_CHOW)) << "one command per menu";

  // An exposed kong of 5p: a fourth tile one code higher, counted.
  ASSERT_TRUE(h.MenuFor(1).exposedKong);
  ASSERT_TRUE(h.MakeMeld(FAN_HELPER_CMD_EXPOSED_KONG));
  const MELD_INFO& kong = h.m_aMelds[1];
  EXPECT_EQ(4, kong.nType);
  EXPECT_EQ(kong.tiles[2].nCode + 1, kong.tiles[3].nCode);
  EXPECT_EQ(4, h.m_anKindCount[KindOf(2, 4)]);
  // The kong takes three slots, 10 - 3 = 7, and its fourth tile comes from outside the hand.
  EXPECT_EQ(7, h.m_nSlotCount);
  EXPECT_EQ(X0 + 126, h.m_rcArea.left);

  // A right-click on the kong gives three tiles back, drops the fourth and
  // sorts every slot.
  EXPECT_EQ(-1, h.HitTestMeld(X0 + 126, Y0 + 5)) << "the hand area is no meld";
  // Melds are 63 pixels apart and 33 high, so Y0 + 32 is the last row that hits.
  EXPECT_EQ(1, h.HitTestMeld(X0 + 63, Y0));
  EXPECT_EQ(0, h.HitTestMeld(X0, Y0 + 32));
  EXPECT_EQ(-1, h.HitTestMeld(X0, Y0 + 33));
  ASSERT_TRUE(h.DissolveMeld(1));
  EXPECT_EQ(1, h.m_nMeldCount);
  // Three tiles come back, 7 + 3 = 10, and the count of 5p falls from 4 to 3 with the dropped
  // fourth. Unlike after a pick, the last slot is sorted too, so the empty one moves to the front.
  EXPECT_EQ(10, h.m_nSlotCount);
  EXPECT_EQ(3, h.m_anKindCount[KindOf(2, 4)]);
  EXPECT_EQ("00 03 16 17 18 24 24 24 30 30 ", Kinds(h)) << "the empty slot sorts first";
  EXPECT_EQ(X0 + 63, h.m_rcArea.left);
  ASSERT_TRUE(h.DissolveMeld(0));
  EXPECT_EQ(13, h.m_nSlotCount);
  EXPECT_EQ(X0, h.m_rcArea.left);
  EXPECT_EQ(X0 + 285, h.m_rcBase.right);
  // With no melds left the index is out of range and the call reports failure.
  EXPECT_FALSE(h.DissolveMeld(0));
}

TEST(FanHelperHand, TheHandRowLayoutAndItsHitTests) {
  Seat seat;
  seat.Meld(MELD_CONCEALED_KONG, Tiles("5555m")).Meld(MELD_CHOW, Tiles("123p"))
      .Hand(Tiles("789s 11z 3s"));
  CFanHelperHand h = Loaded(seat);
  ASSERT_EQ(7, h.m_nSlotCount);  // 6 tiles + the appended empty slot
  std::vector<FAN_HELPER_TILE_PLACE> p = h.Layout(X0, Y0);
  // Places come in drawing order: the kong's four, the chow's three, then the seven slots from
  // index 7 on.
  ASSERT_EQ(4u + 3u + 7u, p.size());
  EXPECT_EQ(FAN_TILE_DOWN, p[0].mode);
  EXPECT_EQ(X0 + 40, p[2].x);
  EXPECT_EQ(X0 + 20, p[3].x) << "a kong's fourth tile lies above the middle one";
  EXPECT_EQ(Y0 - 9, p[3].y);
  EXPECT_EQ(FAN_TILE_LYING, p[3].mode);
  EXPECT_EQ(X0 + 63, p[4].x);
  EXPECT_EQ(FAN_TILE_LYING, p[4].mode);
  EXPECT_EQ(X0 + 126, p[7].x);
  EXPECT_EQ(FAN_TILE_UPRIGHT, p[7].mode);
  EXPECT_EQ(X0 + 126 + 100, p[12].x);
  // Two melds leave room for eight slots, and the last one keeps the eighth place with its gap:
  // 126 + 140 + 5 = 271. The seventh place stays bare.
  EXPECT_EQ(X0 + 6 + 265, p[13].x) << "the winning tile stands apart";
  EXPECT_EQ(0, p[13].tile.nCode);

  // Slots: a point right of the other slots hits the last one.
  EXPECT_EQ(0, h.HitTestSlot(X0 + 126));
  EXPECT_EQ(5, h.HitTestSlot(X0 + 126 + 119));
  // The last slot's hit area starts where the sixth tile ends, at 120, although its own tile is
  // drawn from 145.
  EXPECT_EQ(6, h.HitTestSlot(X0 + 126 + 120));
  EXPECT_EQ(6, h.HitTestSlot(X0 + 126 + 121));
  EXPECT_EQ(6, h.HitTestSlot(X0 + 291));
  // The picker stands above the hand row, to the left of a click far right.
  FAN_HELPER_RECT r = h.PickerRect(X0 + 139);
  EXPECT_EQ(X0 + 139, r.left);
  EXPECT_EQ(Y0 - 95, r.top);
  EXPECT_EQ(Y0, r.bottom);
  // One pixel decides the side: a click at 139 opens the picker to the right from there, one at
  // 140 puts its left edge 179 before the click, at X0 - 39.
  EXPECT_EQ(X0 + 140 - 179, h.PickerRect(X0 + 140).left);
}

// Without melds the hand area begins at the origin, where the first meld would otherwise lie.
// Offset 0 must therefore give -1 and not meld 0, while the same point still hits slot 0.
TEST(FanHelperHand, ARightClickOnTheAreasLeftEdgeWithoutMeldsDissolvesNothing) {
  Seat seat;
  seat.Hand(Tiles("555m 123p 789s 11z 3s"));
  CFanHelperHand h = Loaded(seat);
  EXPECT_TRUE(h.m_rcArea.Contains(X0, Y0));
  EXPECT_EQ(-1, h.HitTestMeld(X0, Y0));
  EXPECT_EQ(-1, h.HitTestMeld(X0 - 1, Y0));
  EXPECT_EQ(0, h.HitTestSlot(X0));
}

TEST(FanHelperHand, ConditionsExcludeEachOther) {
  struct {
    int box;
    uint32_t before, after;
  } cases[] = {
      {0, 0x2 | 0x8 | 0x1 | 0x4, 0x10 | 0x4},  // self-drawn clears 2, 8, 1
      {1, 0x10 | 0x1, 0x8 | 0x1},              // last tile of the wall clears 16
      {2, 0x2 | 0x8, 0x4 | 0x8},               // last copy clears 2
      {3, 0x10 | 0x2 | 0x8, 0x1 | 0x8},        // own kong clears 16, 2
      {4, 0x10 | 0x1 | 0x4 | 0x8, 0x2 | 0x8},  // another's kong clears 16, 1, 4
      {0, 0x10, 0},                            // ticked twice: off again
  };
  // The boxes' order is not the order of the bits, so this table turns a case's flags into boxes:
  // 0x10 is box 0 and 0x2 is box 4.
  const uint32_t flagOf[5] = {0x10, 0x8, 0x4, 0x1, 0x2};
  for (auto& c : cases) {
    CFanHelperHand h;
    // Set directly and not by toggling, since some starting states hold flags that toggling would
    // clear, such as 0x10 together with 0x1.
    for (int b = 0; b < 5; ++b) h.m_abCondition[b] = (c.before & flagOf[b]) != 0;
    h.ToggleCondition(c.box);
    // The whole word is compared, so a flag that should survive is checked as well: 0x8 stays when
    // box 2 clears 0x2.
    EXPECT_EQ(c.after, h.SituationFlags()) << c.box;
  }
}

TEST(FanHelperHand, TheJudgesInputIsBuiltFieldByField) {
  Seat seat;
  seat.Meld(MELD_KONG, Tiles("5555m")).Meld(MELD_CONCEALED_KONG, Tiles("9999p")).Hand(Tiles("789s 11z 22z"))
      .Flowers(Tiles("2f 3q"));
  CFanHelperHand h = Loaded(seat, 0, 1);
  ASSERT_EQ(8, h.m_nSlotCount);
  // Fills the slot appended to the seven tiles, so all eight are real.
  h.m_aSlots[7] = T(0x311);  // the winning tile
  h.m_abCondition[0] = 1;
  for (int ready : {0, 1, 2, 3}) {
    HAND_INFO hi;
    h.BuildHandInfo(&hi, ready);
    ASSERT_EQ(8, hi.nTileCount);
    // The judge wants the winning tile first: slot 7 goes to index 0, and slots 0 to 6 move up by
    // one.
    EXPECT_EQ(0x311, hi.tiles[0].nCode);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(0, std::memcmp(&h.m_aSlots[i - 1], &hi.tiles[i], sizeof(TILE_INFO)));
    // The structure starts uninitialised, so a zero behind the eighth tile shows that
    // BuildHandInfo clears what it does not fill.
    EXPECT_EQ(0, hi.tiles[8].nCode);
    EXPECT_EQ(2, hi.nMeldCount);
    EXPECT_EQ(0, std::memcmp(h.m_aMelds, hi.melds, 2 * sizeof(MELD_INFO)));
    EXPECT_EQ(1, hi.nExposedKongCount);
    EXPECT_EQ(1, hi.nConcealedKongCount);
    EXPECT_EQ(2, hi.nFlowerCount);
    EXPECT_EQ(0x511, hi.flowers[0].nCode);
    // Winds are handed over in the stored form, 1 * 16 + 1 = 17 for the prevalent one and 2 * 16 +
    // 1 = 33 for the seat.
    EXPECT_EQ(17, hi.nPrevalentWind);
    EXPECT_EQ(33, hi.nSeatWind);
    EXPECT_EQ(0, hi.nMinFan);
    EXPECT_EQ(0x10, hi.nFlags) << "melds: no concealed-ready flag, ready state " << ready;
  }
  // Without melds a declared ready hand adds 0x400.
  Seat concealed;
  concealed.Hand(Tiles("123m 456p 789s 111z 2z"));
  CFanHelperHand c = Loaded(concealed);
  // Indexed by ready state: states 1 and 2 add the flag, 0 and 3 do not.
  const int expect[4] = {0, 0x400, 0x400, 0};
  for (int ready = 0; ready < 4; ++ready) {
    HAND_INFO hi;
    c.BuildHandInfo(&hi, ready);
    EXPECT_EQ(expect[ready], hi.nFlags) << ready;
  }
}

// The hand: slots are the concealed tiles, the last one the winning tile.
void SetSlots(CFanHelperHand* h, const std::vector<TILE_INFO>& tiles) {
  // Writes slots and counted marks only; m_anKindCount is not brought up to date.
  h->m_nSlotCount = (int)tiles.size();
  for (size_t i = 0; i < tiles.size(); ++i) h->m_aSlots[i] = tiles[i], h->m_abCounted[i] = true;
}

TEST(FanHelperHand, EvaluationsWithTheRealJudge) {
  CMahJongJudge judge;
  // The fan table and the wild kind belong to the judge and are set before the first evaluation;
  // the hand gets the same wild kind in m_nHunTile.
  ASSERT_EQ(1, judge.InitFanTable());
  judge.SetHunTile(WHITE);
  auto fans = [&](const FAN_RESULT* r, FAN_DETAIL_LIST* l) { judge.GetFanDetails(r, l); };
  // Declared 123m, 456p and 999s; three wild tiles and a pair of 5s,
  // self-drawn on the second 5s.
  TileMaker maker(WHITE);
  CFanHelperHand h;
  h.m_nHunTile = WHITE;
  const int types[3] = {MELD_CHOW, MELD_CHOW, MELD_PUNG};
  const char* melds[3] = {"123m", "456p", "999s"};
  for (int m = 0; m < 3; ++m) {
    std::vector<TILE_INFO> t = maker.Parse(melds[m]);
    // Three melds and the five slots below make up the fourteen tiles.
    h.m_aMelds[m] = {{t[0], t[1], t[2]}, types[m]};
  }
  h.m_nMeldCount = 3;
  SetSlots(&h, maker.Parse("WWW 5s 5s"));
  h.m_aFlowers[0] = T(0x511);
  h.m_nFlowerCount = 1;
  h.m_nSeatWind = h.m_nPrevalentWind = 1;
  h.ToggleCondition(0);  // self-drawn
  ASSERT_EQ(FAN_EVAL_JUDGED, h.Evaluate(&judge, 0, fans));
  EXPECT_EQ(JUDGE_WIN, h.m_nVerdict);
  EXPECT_EQ(3, h.m_result.nTotal);
  ASSERT_EQ(3u, h.m_lines.size()) << "several fans";
  std::vector<int> got;
  for (const FAN_DETAIL& d : h.m_lines) got.push_back(d.nFan);
  // Sorted because the order in which the judge lists the fans is not part of the check.
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<int>{63, 78, 79}), got);
  EXPECT_EQ(1, h.m_result.nFlowerCount);
  EXPECT_EQ(0x511, h.m_result.flowers[0].nCode);
  EXPECT_EQ(1, h.m_result.nSeatWind);
  EXPECT_EQ(1, h.m_result.nPrevalentWind);
  // The judge works on a copy: the hand is as it was.
  EXPECT_EQ(0x420, h.m_aSlots[0].nCode & 0xFF0);
  EXPECT_EQ(0x140, h.m_aSlots[4].nCode & 0xFF0);

  // Scattered honours in place of the wild tiles: no win, no lines.
  SetSlots(&h, maker.Parse("136z 5s 2m"));
  ASSERT_EQ(FAN_EVAL_JUDGED, h.Evaluate(&judge, 0, fans));
  EXPECT_NE(JUDGE_WIN, h.m_nVerdict);
  // The three lines of the winning evaluation before must be gone.
  EXPECT_TRUE(h.m_lines.empty());

  // A flower among the slots is not judged at all.
  h.m_aSlots[3] = T(0x501);
  // A verdict of 77 is a marker: finding it again shows that the evaluation stopped before it
  // wrote a verdict.
  h.m_nVerdict = 77;
  EXPECT_EQ(FAN_EVAL_FLOWER, h.Evaluate(&judge, 0, fans));
  EXPECT_EQ(77, h.m_nVerdict);
  CFanHelperHand empty;
  empty.m_nSlotCount = 0;
  EXPECT_EQ(FAN_EVAL_EMPTY, empty.Evaluate(&judge, 0, fans));
}

TEST(FanHelperHand, TheFanListPagesInTextLinesOfTwo) {
  CFanHelperHand h;
  // The width is 460, so each of the two columns is 230 wide. The points start at a third and at
  // five sixths of the width: 16 + 153 = 169 and 16 + 383 = 399.
  const FAN_HELPER_RECT rc = {16, 180, 476, 200};
  FAN_DETAIL d;
  std::memset(&d, 0, sizeof d);
  for (int i = 0; i < 3; ++i) d.nFan = i, h.m_lines.push_back(d);
  EXPECT_FALSE(h.NeedsScrollBar());
  std::vector<FAN_HELPER_LIST_CELL> c = h.ListCells(rc);
  ASSERT_EQ(3u, c.size());
  EXPECT_EQ(16, c[0].name.left);
  EXPECT_EQ(16 + 460 / 3, c[0].points.left);
  EXPECT_EQ(16 + 230, c[1].name.left);
  EXPECT_EQ(180, c[1].name.top);
  EXPECT_EQ(16 + 5 * 460 / 6, c[1].points.left);
  EXPECT_EQ(16, c[2].name.left) << "the third alone on the second text line";
  EXPECT_EQ(200, c[2].name.top);
  EXPECT_EQ(220, c[2].name.bottom);

  for (int i = 3; i < 13; ++i) d.nFan = i, h.m_lines.push_back(d);
  EXPECT_TRUE(h.NeedsScrollBar());
  // Thirteen fans need seven text lines, the last with one fan. A page shows four lines, hence
  // eight cells.
  EXPECT_EQ(7, h.ScrollRange());
  EXPECT_EQ(8u, h.ListCells(rc).size());
  // The last position (range - page) shows the last fans.
  h.ScrollTo(h.ScrollRange() - FAN_HELPER_LIST_PAGE);
  c = h.ListCells(rc);
  // Position 7 - 4 = 3 skips three lines of two, so the page starts at fan 6 and ends with the odd
  // fan 12, seven cells in all.
  EXPECT_EQ(6, c.front().line);
  EXPECT_EQ(12, c.back().line);
  EXPECT_EQ(7u, c.size());
  h.ScrollTo(1);
  // Scrolling goes by text lines and not by fans: position 1 starts at fan 2.
  EXPECT_EQ(2, h.ListCells(rc).front().line);
}

}  // namespace
