// Win verdicts, totals and the fans that count, for hands worked out by hand
// from the rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;
using judge_test::WHITE_DRAGON;

struct Declared {
  int type;
  const char* tiles;
};

// One hand with its expected verdict. Total and fans are compared only when the verdict is 0, so
// refused hands carry 0 and an empty map there.
struct WinCase {
  const char* name;
  uint32_t hun;                   // wild kind, 0 for none
  // Entries left out of an initializer are zero, which gives the ending type 0. A list of four
  // melds has no such end and stops at the array bound instead.
  Declared melds[4];              // type 0 ends the list
  const char* concealed;          // tile 0 (the winning tile) first
  // Flag bits as the cases use them: 0x10 self-drawn, 0x08 last draws, 0x01 a kong's replacement,
  // 0x02 robbing a kong, 0x800 a discard after a replacement. They combine, so 0x18 is self-drawn
  // on the last draws.
  int flags;
  int verdict;
  int total;
  // Because unlisted slots must be 0, a case also proves that a bigger fan removes the smaller one
  // it contains: the exposed dragon kong lists slot 59 and thereby requires slot 61, the dragon
  // pung, to be 0.
  std::map<int, int> fans;        // slot -> count; every other slot 0
};

// Declared melds are parsed before the concealed tiles, so they get the lower copy numbers, and
// the first concealed tile lands in tile 0, the place of the winning tile.
HAND_INFO BuildHand(const WinCase& c) {
  HandBuilder b(c.hun);
  for (const Declared& m : c.melds) {
    if (m.type == 0) break;
    b.Meld(m.type, m.tiles);
  }
  return b.Concealed(c.concealed).Flags(c.flags).Build();
}

const Declared CHOW234M = {MELD_CHOW, "234m"};

// A plain winning hand: declared 234m; 999s, 456p, 678p, pair 77s; won on
// the 4p that opens 456p, so no wait fan applies.
const char* const PLAIN_HAND = "4p 56p 678p 999s 77s";

// Totals are the sum of the listed fans, or 88 when none applies. In the case of the later split,
// 333p 444p 555p can be three chows 345p or three pungs. With the declared 111s the pungs make
// slot 47, worth 3, and the wait on the 9m pair adds slot 78, worth 1, so the expected total is 4.
// Each full hand counts 14 tiles with a kong taken as three, which is why the concealed part
// shrinks by three for every declared meld.
const WinCase CASES[] = {
    {"no fan at all is worth 88", 0, {CHOW234M}, PLAIN_HAND, 0, 0, 88, {}},
    {"self-drawn without other fans is 1, not 88", 0, {CHOW234M}, PLAIN_HAND, 0x10, 0, 1, {{79, 1}}},
    {"self-drawn on the last draws", 0, {CHOW234M}, PLAIN_HAND, 0x18, 0, 2, {{44, 1}, {79, 1}}},
    {"last draws without self-drawn count nothing", 0, {CHOW234M}, PLAIN_HAND, 0x08, 0, 88, {}},
    {"self-drawn on a kong's replacement", 0, {CHOW234M}, PLAIN_HAND, 0x11, 0, 2, {{45, 1}, {79, 1}}},
    {"robbing a kong", 0, {CHOW234M}, PLAIN_HAND, 0x02, 0, 1, {{46, 1}}},
    {"a discard after a kong's replacement", 0, {CHOW234M}, PLAIN_HAND, 0x800, 0, 1, {{100, 1}}},

    // Shape refusals.
    {"a concealed hand never wins", 0, {}, "4p 56p 678p 999s 77s 234m", 0, 2, 0, {}},
    {"a concealed kong alone does not open the hand", 0, {{MELD_CONCEALED_KONG, "1111m"}},
     PLAIN_HAND, 0, 2, 0, {}},
    {"no dots", 0, {CHOW234M}, "4s 56s 678m 999s 77s", 0, 2, 0, {}},
    {"only chows, no pung, no dragon", 0, {CHOW234M}, "4p 56p 678p 123s 77s", 0, 2, 0, {}},
    {"no terminal or honour", 0, {CHOW234M}, "4p 56p 678p 555s 77s", 0, 2, 0, {}},
    {"a dragon pair stands in for the pung", 0, {CHOW234M}, "4p 56p 678p 123s 55z", 0, 0, 88, {}},
    {"a flower among the concealed tiles", 0, {CHOW234M}, "4p 56p 678p 999s 11f", 0, 2, 0, {}},
    {"a season among the concealed tiles", 0, {CHOW234M}, "4p 56p 678p 999s 11q", 0, 2, 0, {}},
    {"one tile too many", 0, {CHOW234M}, "4p 56p 678p 999s 777s", 0, 2, 0, {}},
    {"one meld short", 0, {CHOW234M}, "4p 56p 999s 77s", 0, 2, 0, {}},

    // Waits. T is the first concealed tile.
    {"edge wait: the 3 of 1-2-3", 0, {{MELD_PUNG, "999s"}}, "3p 12p 456m 789m 55s", 0, 0, 1,
     {{76, 1}}},
    {"a concealed 3-4-5 makes the 3 no edge wait", 0, {{MELD_PUNG, "999s"}},
     "3p 12p 345p 456m 55s", 0, 0, 88, {}},
    {"a declared 3-4-5 does not", 0, {{MELD_PUNG, "999s"}, {MELD_CHOW, "345p"}},
     "3p 12p 456m 55s", 0, 0, 1, {{76, 1}}},
    {"edge wait: the 7 of 7-8-9", 0, {{MELD_PUNG, "111s"}}, "7p 89p 123m 456m 55s", 0, 0, 1,
     {{76, 1}}},
    {"closed wait", 0, {{MELD_PUNG, "999s"}}, "5p 46p 456m 789m 55s", 0, 0, 1, {{77, 1}}},
    {"a 5-6-7 beside it opens the closed wait", 0, {{MELD_PUNG, "999s"}},
     "5p 456p 67p 456m 55s", 0, 0, 88, {}},
    {"single wait on the pair", 0, {{MELD_PUNG, "999s"}}, "5s 5s 456p 456m 789m", 0, 0, 1,
     {{78, 1}}},
    {"no wait fan on a banker's first-turn win", 0, {{MELD_PUNG, "999s"}},
     "5s 5s 456p 456m 789m", 0x30, 0, 1, {{79, 1}}},
    {"the winning 1 as the only terminal", 0, {{MELD_PUNG, "555s"}}, "1p 23p 456m 678m 44s", 0,
     0, 1, {{68, 1}}},
    {"the winning 9 as the only terminal", 0, {{MELD_PUNG, "555s"}}, "9p 78p 456m 345m 44s", 0,
     0, 1, {{68, 1}}},
    {"a declared honour pung takes the winning 1's sole-terminal fan", 0, {{MELD_PUNG, "555z"}},
     "1p 23p 456m 678m 44s", 0, 0, 1, {{61, 1}}},
    {"closed wait on a 2", 0, {{MELD_PUNG, "999s"}}, "2p 13p 456m 789m 55s", 0, 0, 1, {{77, 1}}},
    {"a 2-3-4 beside it opens the closed wait on a 2", 0, {{MELD_PUNG, "999s"}},
     "2p 13p 234p 456m 55s", 0, 0, 88, {}},

    // Dragons, kongs, four of a kind.
    {"declared dragon pung", 0, {{MELD_PUNG, "555z"}}, "4p 56p 123m 789s 55s", 0, 0, 1, {{61, 1}}},
    {"exposed dragon kong", 0, {{MELD_KONG, "6666z"}}, "4p 56p 123m 789s 55s", 0, 0, 2,
     {{59, 1}}},
    {"concealed dragon kong", 0, {CHOW234M, {MELD_CONCEALED_KONG, "7777z"}}, "4p 56p 789s 55s",
     0, 0, 3, {{60, 1}}},
    {"exposed and concealed kongs of numbers", 0,
     {{MELD_KONG, "9999s"}, {MELD_CONCEALED_KONG, "1111m"}}, "4p 56p 234m 77s", 0, 0, 3,
     {{66, 1}, {73, 1}}},
    {"four of a kind without a kong", 0, {{MELD_CHOW, "123m"}}, "4p 56p 111m 789s 55s", 0, 0, 1,
     {{63, 1}}},

    // Pungs.
    {"four pungs", 0, {{MELD_PUNG, "111m"}}, "2p 22p 333p 999s 55s", 0, 0, 3, {{47, 1}}},
    {"a later split with a higher total replaces the first", 0, {{MELD_PUNG, "111s"}},
     "9m 9m 333p 444p 555p", 0, 0, 4, {{47, 1}, {78, 1}}},
    {"four declared pungs replace the four pungs", 0,
     {{MELD_PUNG, "111m"}, {MELD_PUNG, "999s"}, {MELD_PUNG, "222p"}, {MELD_PUNG, "333p"}},
     "5s 5s", 0, 0, 5, {{51, 1}, {78, 1}}},

    // Special honour melds.
    {"four winds declared", 0, {CHOW234M, {MELD_WIND_KONG, "1234z"}}, "4p 56p 789s 55s", 0, 0, 2,
     {{111, 1}}},
    {"three dragons declared", 0, {CHOW234M, {MELD_DRAGON_SET, "567z"}}, "4p 56p 789s 55s", 0, 0,
     2, {{111, 1}}},
    {"both special melds", 0, {CHOW234M, {MELD_WIND_KONG, "1234z"}, {MELD_DRAGON_SET, "567z"}},
     "4p 56p 55s", 0, 0, 4, {{111, 2}}},

    // Wild tiles (the white dragon).
    {"a wild tile in the pair", WHITE_DRAGON, {CHOW234M}, "4p 56p 678p 999s 7s W", 0, 0, 88, {}},
    {"two wild tiles as the pair take the best kind", WHITE_DRAGON,
     {{MELD_CHOW, "123m"}, {MELD_PUNG, "999s"}, {MELD_CHOW, "456p"}, {MELD_PUNG, "777p"}}, "WW", 0,
     0, 2, {{63, 1}, {78, 1}}},
    {"three wild tiles as a meld", WHITE_DRAGON,
     {{MELD_CHOW, "123m"}, {MELD_CHOW, "456p"}, {MELD_PUNG, "999s"}}, "5s 5s WWW", 0x10, 0, 3,
     {{63, 1}, {78, 1}, {79, 1}}},
    {"wild tiles take the best score before the shape is checked", WHITE_DRAGON,
     {{MELD_PUNG, "555z"}}, "1m 23456m 99s WWW", 0, 2, 0, {}},
};

class JudgeWin : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test judges a hand without its
  // fan table.
  void SetUp() override { ASSERT_EQ(1, judge.InitFanTable()); }
  CMahJongJudge judge;
};

TEST_F(JudgeWin, VerdictTotalAndFans) {
  for (const WinCase& c : CASES) {
    SCOPED_TRACE(c.name);
    // One judge serves all cases, so the wild kind has to be set again each time or the previous
    // one would carry over. 0xFFFF means that no tile is wild.
    judge.SetHunTile(c.hun ? c.hun : 0xFFFF);
    HAND_INFO hand = BuildHand(c);
    FAN_RESULT result;
    EXPECT_EQ(c.verdict, judge.Judge(&hand, &result));
    if (c.verdict != 0) continue;
    EXPECT_EQ(c.total, result.nTotal);
    // Walking all slots instead of the listed ones catches fans that were counted but should not
    // have been.
    for (int slot = 0; slot < FAN_SLOT_COUNT; ++slot) {
      auto it = c.fans.find(slot);
      EXPECT_EQ(it == c.fans.end() ? 0 : it->second, result.nFanCount[slot]) << "slot " << slot;
    }
    // Four melds and the pair make five; the pair takes a meld record of its own.
    EXPECT_EQ(5, result.nMeldCount);
    EXPECT_EQ(hand.nMeldCount, result.nDeclaredMeldCount);
    EXPECT_EQ(0, result.nHandShape);
  }
}

TEST_F(JudgeWin, DecompositionLaysOutDeclaredMeldsSolverMeldsAndPair) {
  HAND_INFO hand = HandBuilder().Meld(MELD_CHOW, "234m").Concealed(PLAIN_HAND).Build();
  FAN_RESULT r;
  ASSERT_EQ(0, judge.Judge(&hand, &r));
  // The declared meld is expected byte for byte, unused fourth place included, at the front of the
  // result.
  EXPECT_EQ(0, std::memcmp(&hand.melds[0], &r.melds[0], sizeof(MELD_INFO)));
  // Solver melds from the leaf up: 678p, 456p, 999s; then the pair 77s.
  const int types[5] = {MELD_CHOW, MELD_CHOW, MELD_CHOW, MELD_PUNG, MELD_PAIR};
  // Suit and rank of each meld's first tile, both counted from 0: {2, 5} is 6p and {1, 8} is 9s.
  const int first[5][2] = {{0, 1}, {2, 5}, {2, 3}, {1, 8}, {1, 6}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(types[i], r.melds[i].nType) << i;
    EXPECT_EQ(first[i][0], r.melds[i].tiles[0].nSuit) << i;
    EXPECT_EQ(first[i][1], r.melds[i].tiles[0].nRank) << i;
  }
  // The result was not initialized by the test, so the zeros in the sixth record and in the two
  // fields below have to come from Judge.
  EXPECT_EQ(0, r.melds[5].nType);
  // This stays 0 although the winning 4p has code 0x231, so the winning tile cannot be read from
  // this field after Judge.
  EXPECT_EQ(0, r.nWinTile);
  EXPECT_EQ(0, r.nFlags);
}

TEST_F(JudgeWin, WildTilesKeepTheirCodesAndTakeTheKindTheyStandFor) {
  judge.SetHunTile(WHITE_DRAGON);
  // Three wild tiles resolved into 7-8-9s, the first choice that adds a
  // fourth 9s to the declared pung (chows are tried before pungs).
  HAND_INFO hand = HandBuilder(WHITE_DRAGON)
                       .Meld(MELD_CHOW, "123m").Meld(MELD_CHOW, "456p").Meld(MELD_PUNG, "999s")
                       .Concealed("5s 5s WWW").Flags(0x10).Build();
  FAN_RESULT r;
  ASSERT_EQ(0, judge.Judge(&hand, &r));
  // The three declared melds fill records 0 to 2, so the resolved wild meld is record 3.
  const MELD_INFO& m = r.melds[3];
  EXPECT_EQ(MELD_CHOW, m.nType);
  for (int p = 0; p < 3; ++p) {
    // The mask drops the copy number: 0x421, 0x422 and 0x423 all become 0x420. The code still says
    // white dragon while suit and rank say 7s, 8s and 9s, so code that needs the meaning of a tile
    // must read suit and rank.
    EXPECT_EQ(0x420, m.tiles[p].nCode & 0xFF0) << p;
    EXPECT_EQ(1, m.tiles[p].nSuit) << p;
    EXPECT_EQ(6 + p, m.tiles[p].nRank) << p;
  }

  // Two wild tiles as the pair of a hand whose melds are all declared take
  // 9s, the first kind that makes four of a kind.
  hand = HandBuilder(WHITE_DRAGON)
             .Meld(MELD_CHOW, "123m").Meld(MELD_PUNG, "999s").Meld(MELD_CHOW, "456p")
             .Meld(MELD_PUNG, "777p").Concealed("WW").Build();
  // With four declared melds the solver has only the pair to place, in record 4. The 777p pung
  // would serve as well, but 9s comes first because bamboo is suit 1 and dots are suit 2.
  ASSERT_EQ(0, judge.Judge(&hand, &r));
  EXPECT_EQ(MELD_PAIR, r.melds[4].nType);
  EXPECT_EQ(1, r.melds[4].tiles[0].nSuit);
  EXPECT_EQ(8, r.melds[4].tiles[1].nRank);
  EXPECT_EQ(hand.tiles[0].nCode, r.melds[4].tiles[0].nCode);
}

TEST_F(JudgeWin, FourWindsMeldCountsOneTileOfEachWind) {
  HAND_INFO hand = HandBuilder()
                       .Meld(MELD_CHOW, "234m").Meld(MELD_WIND_KONG, "1234z")
                       .Concealed("4p 56p 789s 55s").Build();
  FAN_RESULT r;
  ASSERT_EQ(0, judge.Judge(&hand, &r));
  MELD_COUNTS mc;
  TILE_COUNTS tc;
  judge.BuildCounts(&r, &mc, &tc);
  // Kinds are numbered nine to a number suit, so 27 to 30 are the east to north winds (3 * 9 +
  // rank). Each wind must count once here, unlike in the hand's own count table tested below.
  for (int k = 27; k <= 30; ++k) EXPECT_EQ(1, tc.nKindTiles[k]) << k;
  EXPECT_EQ(4, tc.nSuitTiles[TILE_SUIT_WIND]);
  // The winds meld is neither pung nor chow; the three chows are 234m, 456p and 789s.
  EXPECT_EQ(0, mc.nPungs);
  EXPECT_EQ(3, mc.nChows);
}

// The hand's count table: the concealed tiles, then (for fewer than 14) the
// declared melds: 3 more tiles of the suit for every meld, kongs and the
// four-winds meld included; a kong and a four-winds meld add 4 to the kind
// of their first tile.
TEST_F(JudgeWin, HandCountsAddTheDeclaredMelds) {
  struct KindCount {
    int kind, tiles;
  };
  // Kind numbers are suit * 9 + rank. For the first case 234m gives kinds 1 to 3, the 9s kong
  // gives 17 with four tiles, 5p 5p 7p 8p give 22, 24 and 25, and the winds meld puts all four
  // tiles on 27, the east wind, leaving 28 to 30 at 0.
  const struct {
    Declared first;
    int noChow;
    std::vector<KindCount> kinds;  // every other kind holds no tile
  } cases[] = {
      {{MELD_CHOW, "234m"}, 0, {{1, 1}, {2, 1}, {3, 1}, {17, 4}, {22, 2}, {24, 1}, {25, 1}, {27, 4}}},
      {{MELD_PUNG, "222m"}, 1, {{1, 3}, {17, 4}, {22, 2}, {24, 1}, {25, 1}, {27, 4}}},
  };
  judge.SetHunTile(WHITE_DRAGON);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first.tiles);
    HAND_INFO hand = HandBuilder(WHITE_DRAGON)
                         .Meld(c.first.type, c.first.tiles).Meld(MELD_KONG, "9999s")
                         .Meld(MELD_WIND_KONG, "1234z").Concealed("5p 5p 7p 8p W").Build();
    FAN_RESULT r;
    // The verdict does not matter; the call is made for m_HandCounts, which it fills and leaves
    // behind. The next Judge call on this judge overwrites the table.
    judge.Judge(&hand, &r);
    const TILE_COUNTS& tc = judge.m_HandCounts;
    EXPECT_EQ(1, tc.nHunCount);
    EXPECT_EQ(1, tc.nConcealedSuitsPresent);
    EXPECT_EQ(3, tc.nConcealedKindsPresent);
    EXPECT_EQ(4, tc.nConcealedSuitTiles[2]);
    EXPECT_EQ(4, tc.nSuitsPresent);
    // The kong of 9s and the winds meld count 3 in their suits although they add 4 to a kind, so
    // suit and kind totals do not add up to the same number. The wild tile is left out, hence 0
    // for the dragons.
    const int suits[5] = {3, 3, 4, 3, 0};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(suits[s], tc.nSuitTiles[s]) << "suit " << s;
    int kinds[35] = {};
    // Unlisted kinds stay 0, which includes kind 33, the white dragon: the wild tile shows up in
    // nHunCount only.
    for (const KindCount& k : c.kinds) kinds[k.kind] = k.tiles;
    for (int k = 0; k < 35; ++k) EXPECT_EQ(kinds[k], tc.nKindTiles[k]) << "kind " << k;
    EXPECT_EQ(c.noChow, tc.bNoChow);
  }
}

// LocateTile looks at three places of a meld (not a kong's fourth tile) and
// two of the last meld, the pair, and answers the suit and rank a tile
// stands for.
TEST_F(JudgeWin, LocateTileSearchesTheCountedPlaces) {
  judge.SetHunTile(WHITE_DRAGON);
  // The pair is given a third tile, 9m, on purpose, so that a search reading three places there
  // would wrongly find 0x081.
  HAND_INFO hand = HandBuilder(WHITE_DRAGON)
                       .Meld(MELD_KONG, "1111m").Meld(MELD_PUNG, "999s").Meld(MELD_CHOW, "123p")
                       .Meld(MELD_CHOW, "45pW").Meld(MELD_PAIR, "55s9m").Build();
  // Only suit and rank change; the code remains 0x421. The lookup goes by code and must answer the
  // 6p the tile stands for.
  hand.melds[3].tiles[2].nSuit = 2;  // the wild tile stands for 6p
  hand.melds[3].tiles[2].nRank = 5;
  const struct {
    uint32_t code;
    int found, meld, place, suit, rank;
  } cases[] = {
      {0x002, 1, 0, 1, 0, 0}, {0x004, 0, 0, 0, 0, 0},  // a kong's fourth tile
      {0x421, 1, 3, 2, 2, 5}, {0x142, 1, 4, 1, 1, 4},
      {0x081, 0, 0, 0, 0, 0},  // the third place of the pair
      {0x000, 0, 0, 0, 0, 0}, {0x283, 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Filled with -1 because 0 is a valid meld, place, suit and rank, so a field the search forgot
    // to write would be noticed.
    TILE_PLACE at = {-1, -1, -1, -1};
    EXPECT_EQ(c.found, judge.LocateTile(c.code, hand.melds, 5, &at)) << std::hex << c.code;
    if (!c.found) continue;
    EXPECT_EQ(c.meld, at.nMeld) << std::hex << c.code;
    EXPECT_EQ(c.place, at.nPlace) << std::hex << c.code;
    EXPECT_EQ(c.suit, at.nSuit) << std::hex << c.code;
    EXPECT_EQ(c.rank, at.nRank) << std::hex << c.code;
  }
}

TEST_F(JudgeWin, MalformedInputIsRefused) {
  HAND_INFO good = HandBuilder().Meld(MELD_CHOW, "234m").Concealed(PLAIN_HAND).Build();
  FAN_RESULT r;
  // The unchanged hand has to win first. Each check below copies it and spoils one field, so a
  // refusal can be put down to that field.
  ASSERT_EQ(0, judge.Judge(&good, &r));

  HAND_INFO h = good;
  h.nTileCount = 17;
  EXPECT_EQ(2, judge.Judge(&h, &r));
  h.nTileCount = -1;
  EXPECT_EQ(2, judge.Judge(&h, &r));
  h = good;
  h.nMeldCount = 100;
  EXPECT_EQ(2, judge.Judge(&h, &r));
  h = good;
  // Suit, rank and code are spoiled one at a time while the other two stay valid, so each has to
  // be checked by itself. Ranks count from 0, which makes 9 one more than the 8 of a nine.
  h.tiles[3].nSuit = 9;  // not a tile
  EXPECT_EQ(2, judge.Judge(&h, &r));
  h = good;
  h.tiles[3].nRank = 9;
  EXPECT_EQ(2, judge.Judge(&h, &r));
  h = good;
  h.tiles[3].nCode = 0;
  EXPECT_EQ(2, judge.Judge(&h, &r));
  EXPECT_EQ(2, judge.Judge(nullptr, &r));
  EXPECT_EQ(2, judge.Judge(&good, nullptr));

  // A declared meld with garbage suits and ranks is counted safely.
  h = good;
  // Used directly as table indexes these values would reach outside the counts. The verdict is
  // left open; the call only has to finish.
  h.melds[0].tiles[0].nSuit = 1000;
  h.melds[0].tiles[0].nRank = -5;
  judge.Judge(&h, &r);
}

TEST_F(JudgeWin, ServerResultsWithOutOfRangeEntriesAreCountedSafely) {
  FAN_RESULT r;
  // All bytes 0xFF make every integer field -1, so types, suits and ranks are all below their
  // ranges. The meld count of 1000 is beyond the six records a result holds.
  std::memset(&r, 0xFF, sizeof(r));
  r.nHandShape = 0;
  r.nMeldCount = 1000;
  MELD_COUNTS mc;
  TILE_COUNTS tc;
  judge.BuildCounts(&r, &mc, &tc);
  r.nHandShape = 7;  // a tile-list shape
  judge.BuildCounts(&r, &mc, &tc);
  for (int i = 0; i < 6; ++i) {
    // Types 1 to 6 in turn, each starting on 9p. A chow from there would need ranks 9 and 10, so
    // it is not counted, while types 2, 4 and 5, the pung and the two kongs, give the 3 expected
    // below.
    r.melds[i].nType = i + 1;
    r.melds[i].tiles[0].nSuit = 2;
    r.melds[i].tiles[0].nRank = 8;  // a chow or knitted meld cannot start here
  }
  r.nHandShape = 0;
  judge.BuildCounts(&r, &mc, &tc);
  EXPECT_EQ(0, mc.nChows);
  EXPECT_EQ(3, mc.nPungs);  // the pung and both kongs
}

TEST_F(JudgeWin, SortIsStableWithWildTilesLast) {
  judge.SetHunTile(WHITE_DRAGON);
  TILE_INFO t[6] = {judge_test::Tile(2, 4, 3), judge_test::Tile(4, 2, 1), judge_test::Tile(0, 4, 1),
                    judge_test::Tile(2, 4, 1), judge_test::Tile(4, 0, 1), judge_test::Tile(2, 4, 2)};
  judge.SortTiles(t, 6);
  // The three 5p keep their input order 0x243, 0x241, 0x242, which shows that the copy number
  // takes no part in the comparison.
  const int32_t expected[6] = {0x041, 0x243, 0x241, 0x242, 0x401, 0x421};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], t[i].nCode) << i;
}

TEST_F(JudgeWin, NoWildTileMeansNoneIsWild) {
  TILE_INFO t = judge_test::Tile(0, 0, 1);
  // 0 needs its own handling: read as a tile code it has suit 0 and rank 0, the kind of 1m, and
  // would make the tile tested here wild.
  for (uint32_t none : {0u, 0xFFFFu}) {
    judge.SetHunTile(none);
    EXPECT_FALSE(judge.IsHunInfo(t));
    EXPECT_FALSE(judge.IsHunKind(0, 0));
  }
  // The second copy of 1m makes the first copy, 0x001, wild too: the match is by kind and ignores
  // the copy number.
  judge.SetHunTile(0x002);
  EXPECT_TRUE(judge.IsHunInfo(t));
  EXPECT_TRUE(judge.IsHunKind(0, 0));
  // Code 0 marks an empty place, which is not wild even though its suit and rank still match the
  // wild kind.
  t.nCode = 0;
  EXPECT_FALSE(judge.IsHunInfo(t));
}

}  // namespace
