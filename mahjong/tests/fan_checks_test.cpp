// The checks of the fan slots that scoring does not switch on, each run on a
// small decomposition with its slot enabled.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "judge_hand_builder.h"
#include "mahjong/MahJongJudge.h"

namespace {

using judge_test::TileMaker;

// One decomposition: declared and concealed melds as comma-separated tile
// groups ("123m,!1111s,55z"; '!' makes a concealed kong), the pair last.
// T is tile `winPlace` of meld `winMeld` (default: the pair's first tile).
struct Case {
  // Index into the judge's m_FanTable.
  int slot;
  const char* declared;
  const char* concealed;
  // What the slot's check must return; some checks count repeats and return 2 or 3.
  int count;
  int flags = 0;
  // Index over declared and concealed melds together; -1 picks the last one, which is the pair.
  int winMeld = -1;
  int winPlace = 0;
  // Code of the wild kind, 0 for none.
  uint32_t hun = 0;
  const char* flowers = "";
  // Wind numbers 0 to 3 from east to north, not codes; Run turns them into codes with WindCode.
  int prevalent = 0;
  int seat = 0;
};

// Works out the type from size and kinds alone: "1111s" is a kong, "1234z" a wind kong, "567z" a
// dragon set, and any other mixed group of three a chow. The group must not be empty, since the
// last line reads t[0].
int MeldType(const std::vector<TILE_INFO>& t, bool concealedKong) {
  if (t.size() == 2) return MELD_PAIR;
  const bool same = t.size() >= 3 && IsSameKindCode(t[0].nCode, t[1].nCode) && IsSameKindCode(t[0].nCode, t[2].nCode);
  if (t.size() == 4 && same) return concealedKong ? MELD_CONCEALED_KONG : MELD_KONG;
  if (t.size() == 4) return MELD_WIND_KONG;
  if (same) return MELD_PUNG;
  return t[0].nSuit == TILE_SUIT_DRAGON ? MELD_DRAGON_SET : MELD_CHOW;
}

class FanChecks : public ::testing::Test {
 protected:
  // Check calls through m_FanTable, so no test can run before the table is filled.
  void SetUp() override { ASSERT_EQ(1, judge.InitFanTable()); }

  // Appends at result.nMeldCount, so calling it for the declared text and then for the concealed
  // text puts the declared melds first. An empty text adds nothing.
  void AddMelds(TileMaker* maker, const char* text) {
    std::string groups(text);
    size_t at = 0;
    while (at < groups.size()) {
      size_t end = groups.find(',', at);
      if (end == std::string::npos) end = groups.size();
      std::string g = groups.substr(at, end - at);
      // Without a further comma end is the text's size, so at moves past it and the loop ends.
      at = end + 1;
      const bool concealedKong = !g.empty() && g[0] == '!';
      if (concealedKong) g.erase(0, 1);
      std::vector<TILE_INFO> tiles = maker->Parse(g.c_str());
      MELD_INFO& m = result.melds[result.nMeldCount++];
      // A group of two or three leaves its remaining entries zero from Run's memset; code 0 marks
      // them as empty later.
      for (size_t i = 0; i < tiles.size() && i < 4; ++i) m.tiles[i] = tiles[i];
      m.nType = MeldType(tiles, concealedKong);
    }
  }

  // Builds the hand and its decomposition and runs the slot's check.
  int Run(const Case& c) {
    // Everything below only adds to counts and fills entries, so both records must start at zero
    // for each case.
    std::memset(&hand, 0, sizeof hand);
    std::memset(&result, 0, sizeof result);
    judge.SetHunTile(c.hun);
    // One maker serves the whole hand, so a tile written twice gets two different copy numbers.
    // The winning tile can then be picked out by its code alone.
    TileMaker maker(c.hun);
    AddMelds(&maker, c.declared);
    // Must stand between the two AddMelds calls, because it records where the declared melds end.
    result.nDeclaredMeldCount = result.nMeldCount;
    AddMelds(&maker, c.concealed);
    // Declared melds go into the hand as melds. The sets of four winds and three dragons are
    // tallied with the concealed kongs.
    for (int i = 0; i < result.nDeclaredMeldCount; ++i) {
      hand.melds[hand.nMeldCount++] = result.melds[i];
      const int type = result.melds[i].nType;
      if (type == MELD_KONG) ++hand.nExposedKongCount;
      if (type == MELD_CONCEALED_KONG || type == MELD_WIND_KONG || type == MELD_DRAGON_SET)
        ++hand.nConcealedKongCount;
    }
    const int winMeld = c.winMeld >= 0 ? c.winMeld : result.nMeldCount - 1;
    const TILE_INFO win = result.melds[winMeld].tiles[c.winPlace];
    // The winning tile comes first in hand.tiles and is skipped when the loop below meets its code
    // again. For "!1111m" with "222s,333p,444z,55z" the hand gets 11 tiles: the winner and the 10
    // others.
    hand.tiles[hand.nTileCount++] = win;
    for (int i = result.nDeclaredMeldCount; i < result.nMeldCount; ++i)
      for (const TILE_INFO& t : result.melds[i].tiles)
        if (t.nCode != 0 && t.nCode != win.nCode) hand.tiles[hand.nTileCount++] = t;
    for (const TILE_INFO& f : maker.Parse(c.flowers)) hand.flowers[hand.nFlowerCount++] = f;
    hand.nFlags = c.flags;
    hand.nPrevalentWind = static_cast<int32_t>(WindCode(c.prevalent));
    hand.nSeatWind = static_cast<int32_t>(WindCode(c.seat));
    return Check(c.slot);
  }

  // Runs one check over the current hand and result, every slot enabled.
  int Check(int slot) {
    // The judge borrows the hand for this one check; the pointer is cleared again below.
    judge.m_pHand = &hand;
    // Rebuilt on each call, because a test may change result between two checks.
    judge.BuildCounts(&result, &judge.m_DecompMelds, &judge.m_DecompCounts);
    // A check can switch other slots off, so all are switched on again before each check and none
    // inherits the last one's changes.
    std::memset(judge.m_FanEnable, 1, sizeof judge.m_FanEnable);
    FAN_CHECK check = judge.m_FanTable[slot].pfnCheck;
    EXPECT_TRUE(check) << slot;
    // A slot without a check fails the expectation above and gives -1, which no case expects,
    // instead of calling through a null pointer.
    int n = check ? check(&judge, &result) : -1;
    judge.m_pHand = nullptr;
    return n;
  }

  // Each Run starts from cleared records, so the rows do not depend on their order, and a failing
  // row does not stop the rest.
  void RunAll(const Case* cases, size_t n) {
    for (size_t i = 0; i < n; ++i)
      EXPECT_EQ(cases[i].count, Run(cases[i]))
          << "slot " << cases[i].slot << ": " << cases[i].declared << " | " << cases[i].concealed;
  }

  CMahJongJudge judge;
  HAND_INFO hand;
  FAN_RESULT result;
};

TEST_F(FanChecks, EveryFilledSlotWithACheckHasOne) {
  // The flag and the function pointer must agree in both directions for every slot.
  for (int s = 0; s < FAN_SLOT_COUNT; ++s)
    EXPECT_EQ(judge.m_FanTable[s].bHasCheck != 0, judge.m_FanTable[s].pfnCheck != nullptr) << s;
}

TEST_F(FanChecks, TilesOfTheCompleteHand) {
  // Many rows come in pairs in which one group changes and the count drops to 0. For slot 5,
  // "234m,234m,567m,567m" counts with 88m but not with 99m. Slot 92 counts while the hand holds no
  // wild tile: with the white dragon wild, 55z gives 1 and 77z, the wild kind itself, gives 0.
  const Case cases[] = {
      {2, "234s", "234s,666s,888s,66z", 1},
      {2, "234s", "234s,666s,999s,66z", 0},
      {3, "", "111m,234m,678m,999m,55m", 1},           // T a 5 of the pair
      {3, "", "111m,234m,678m,999m,55m", 0, 0, 0, 0},  // T a 1: four 1s
      {3, "123m", "234m,678m,999m,55m", 0},
      {5, "", "234m,234m,567m,567m,88m", 1},
      {5, "", "234m,234m,567m,567m,99m", 0},
      {7, "111m", "999m,111p,999s,11s", 1},
      {7, "111m", "999m,111p,111z,11s", 0},
      {12, "", "123m,123m,789m,789m,55m", 1},
      {12, "", "123m,123m,789m,789m,66m", 0},
      {17, "111m", "999p,111z,222z,11s", 1},
      {17, "111m", "999p,234m,222z,11s", 0},
      {21, "123m", "456m,789m,111m,55m", 1},
      {21, "123m", "456m,789m,111s,55m", 0},
      {24, "789m", "789p,777s,888s,99m", 1},
      {24, "789m", "789p,777s,888s,55z", 0},
      {25, "456m", "456p,444s,555s,66m", 1},
      {26, "123m", "123p,111s,222s,33m", 1},
      {26, "123m", "234p,111s,222s,33m", 0},
      {35, "678m", "789p,666s,999s,77m", 1},
      {35, "567m", "789p,666s,999s,77m", 0},
      {36, "123m", "234p,111s,444s,22m", 1},
      {39, "123p", "345p,999p,555s,77z", 1},
      {39, "123p", "678p,999p,555s,77z", 0},
      {67, "234m", "567p,345s,666s,88m", 1},
      {67, "234m", "567p,345s,666s,99m", 0},
      {74, "123m", "456m,789p,111p,55m", 1},
      {74, "123m", "456s,789p,111p,55m", 0},
      {75, "123m", "456s,789p,111p,55m", 1},
      {75, "123m", "456s,789p,111p,55z", 0},
      {92, "123m", "456s,789p,111p,55z", 1, 0, -1, 0, judge_test::WHITE_DRAGON},
      {92, "123m", "456s,789p,111p,77z", 0, 0, -1, 0, judge_test::WHITE_DRAGON},
      {96, "123m", "456s,789p,111p,55m", 1},
      {96, "123m", "456s,789p,111p,99m", 0},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, StubSlotsAnswerAsTheyStand) {
  // The same plain hand serves this loop and the next, so whether the answer is 1 or 0 depends on
  // the slot alone.
  for (int slot : {6, 10, 18, 33, 48, 50})
    EXPECT_EQ(1, Run(Case{slot, "123m", "456s,789p,111p,55m", 1})) << slot;
  for (int slot : {43, 44, 87})
    EXPECT_EQ(0, Run(Case{slot, "123m", "456s,789p,111p,55m", 0})) << slot;
}

TEST_F(FanChecks, ShapesGivenByTheTileList) {
  const struct {
    int slot;
    // How many of the seven honours stay in the 14-tile window cut out below.
    int honours;
    int count;
  } cases[] = {{19, 7, 1}, {19, 6, 0}, {34, 6, 0}, {34, 5, 1}};
  for (const auto& c : cases) {
    std::memset(&hand, 0, sizeof hand);
    std::memset(&result, 0, sizeof result);
    // Shape 7 with a meld count of 14 stands for a hand kept as a tile list instead of melds.
    result.nHandShape = 7;
    result.nMeldCount = 14;
    TileMaker maker;
    std::vector<TILE_INFO> tiles = maker.Parse("1234567z 147m 258s 369p 1m");
    // The text gives 7 honours and 10 number tiles, and the window starts at 7 - honours. With 5
    // honours it covers indices 2 to 15: five honours and all nine of 147m 258s 369p. With 7 it
    // covers 0 to 13, which leaves only seven number tiles.
    for (int i = 0; i < 14; ++i) result.tiles[i] = tiles[i + 7 - c.honours];
    EXPECT_EQ(c.count, Check(c.slot)) << c.slot << " with " << c.honours << " honours";
  }
  // Clearing also sets the shape back to 0, so with a count of 5 the result is read as melds.
  std::memset(&result, 0, sizeof result);
  result.nMeldCount = 5;
  EXPECT_EQ(1, Check(34)) << "a meld shape";
}

TEST_F(FanChecks, DeclaredKongsAndConcealedHands) {
  // The 0 rows turn one kong into a pung or change how it was made. Slot 4 needs four kongs and
  // slot 16 three, of either sort; slot 52 needs two concealed and slot 56 two exposed. A
  // concealed kong still leaves the hand concealed for slot 58, while a declared 123p does not.
  // Slot 85 wants a kong of the wild kind, so a pung of it gives 0.
  const Case cases[] = {
      {4, "1111m,!2222s,3333p,4444z", "55z", 1},
      {4, "1111m,!2222s,3333p,444z", "55z", 0},
      {16, "1111m,!2222s,3333p", "456m,55z", 1},
      {16, "1111m,!2222s,333p", "456m,55z", 0},
      {52, "!1111m,!2222s,345p", "456m,55z", 1},
      {52, "!1111m,2222s,345p", "456m,55z", 0},
      {56, "1111m,2222s,345p", "456m,55z", 1},
      {56, "1111m,!2222s,345p", "456m,55z", 0},
      {55, "!1111m", "234s,345p,666z,55z", 1, HAND_SITUATION_SELF_DRAWN},
      {55, "!1111m", "234s,345p,666z,55z", 0},
      {58, "!1111m", "234s,345p,666z,55z", 1},
      {58, "!1111m,123p", "234s,666z,55z", 0},
      {85, "7777z", "123m,456s,789p,55m", 1, 0, -1, 0, judge_test::WHITE_DRAGON},
      {85, "1111m", "123m,456s,789p,77z", 0, 0, -1, 0, judge_test::WHITE_DRAGON},
      {85, "777z", "123m,456s,789p,55m", 0, 0, -1, 0, judge_test::WHITE_DRAGON},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, SituationAndFlowers) {
  // In the flower texts f is a flower and q a season. Slot 86 needs all eight, 97 the four flowers
  // and 98 the four seasons. The last row has seat 1, so 2f and 2q match the seat and the count is
  // 2.
  const Case cases[] = {
      {45, "123m", "456s,789p,111p,55m", 1, HAND_SITUATION_OWN_KONG},
      {45, "123m", "456s,789p,111p,55m", 0, HAND_SITUATION_OTHER_KONG},
      {46, "123m", "456s,789p,111p,55m", 1, HAND_SITUATION_OTHER_KONG},
      {57, "123m", "456s,789p,111p,55m", 1, 0x4},
      {57, "123m", "456s,789p,111p,55m", 0, HAND_SITUATION_SELF_DRAWN},
      {95, "", "123m,456s,789p,111p,55m", 1, 0x400},
      {95, "123m", "456s,789p,111p,55m", 0, 0x400},
      {86, "123m", "456s,789p,111p,55m", 1, 0, -1, 0, 0, "1234f 1234q"},
      {86, "123m", "456s,789p,111p,55m", 0, 0, -1, 0, 0, "1234f 123q"},
      {97, "123m", "456s,789p,111p,55m", 1, 0, -1, 0, 0, "1234f 1q"},
      {97, "123m", "456s,789p,111p,55m", 0, 0, -1, 0, 0, "123f 1234q"},
      {98, "123m", "456s,789p,111p,55m", 1, 0, -1, 0, 0, "1234q"},
      {99, "123m", "456s,789p,111p,55m", 2, 0, -1, 0, 0, "123f 23q", 0, 1},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, HonourPungs) {
  // The smaller fans give way to the larger: slot 37 counts three wind pungs but gives 0 with
  // four, and slot 53 counts two dragon pungs but gives 0 with three. The first slot 72 row counts
  // 1m, 9p and 3z; its 1z pung is the prevalent wind's and is left out.
  const Case cases[] = {
      {0, "111z", "222z,333z,444z,55m", 1},
      {0, "111z", "222z,333z,123m,44z", 0},
      {1, "555z", "666z,777z,123m,11m", 1},
      {8, "111z", "222z,333z,123m,44z", 1},
      {8, "111z", "222z,333z,123m,55z", 0},
      {9, "555z", "666z,123m,456p,77z", 1},
      {9, "555z", "666z,123m,456p,11z", 0},
      {53, "555z", "666z,123m,456p,11s", 1},
      {53, "555z", "666z,777z,456p,11s", 0},
      {37, "111z", "222z,333z,123m,55m", 1},
      {37, "111z", "222z,333z,444z,55m", 0},
      {81, "111z", "222z,333z,444z,66z", 1},
      {81, "111z", "222z,333z,444z,55z", 0},
      // 1s and 9s, and winds that are neither prevalent (east) nor seat (south).
      {72, "111m", "999p,333z,111z,55s", 3, 0, -1, 0, 0, "", 0, 1},
      {72, "111z", "222z,333z,999p,55s", 1, 0, -1, 0, 0, "", 0, 1},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, ConcealedPungs) {
  // A pung completed by a discard is not concealed. With T in 222s, three concealed pungs become
  // two, so slot 32 gives 0 and slot 65 gives 1 for the same tiles. Self-drawn, all three count
  // again. An exposed 1111m never counts, as the last row shows.
  const Case cases[] = {
      {32, "123m", "222s,333p,444z,55z", 1},           // T in the pair
      {32, "123m", "222s,333p,444z,55z", 0, 0, 1, 0},  // T completes a pung on a discard
      {32, "123m", "222s,333p,444z,55z", 1, HAND_SITUATION_SELF_DRAWN, 1, 0},
      {32, "!1111m", "222s,333p,456p,55z", 1},         // a concealed kong counts too
      {65, "123m", "222s,333p,444z,55z", 1, 0, 1, 0},
      {65, "!1111m,123p", "222s,345p,55z", 1},
      {11, "!1111m", "222s,333p,444z,55z", 1},
      {11, "!1111m", "222s,333p,444z,55z", 1, HAND_SITUATION_SELF_DRAWN, 1, 0},
      {11, "!1111m", "222s,333p,444z,55z", 0, 0, 1, 0},
      {11, "1111m", "222s,333p,444z,55z", 0},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, FourConcealedPungsOnADiscardSwitchesOffTheSingleWait) {
  // The count is not looked at here. Check sets every switch to 1 first, so a 0 afterwards was
  // written by slot 11's own check.
  Run(Case{11, "!1111m", "222s,333p,444z,55z", 1});
  EXPECT_EQ(0, judge.m_FanEnable[FAN_SINGLE_WAIT]);
  // The same tiles, self-drawn, must leave the single wait switched on.
  Run(Case{11, "!1111m", "222s,333p,444z,55z", 1, HAND_SITUATION_SELF_DRAWN});
  EXPECT_EQ(1, judge.m_FanEnable[FAN_SINGLE_WAIT]);
}

TEST_F(FanChecks, MeldsOfOneSuit) {
  // Slots 15 and 29 accept chows whose starts step by one or by two, but not a mix: starts 1, 2,
  // 3, 4 and 1, 3, 5, 7 count, 1, 2, 3, 5 does not. Slot 22 wants exactly three equal chows, so
  // four give 0. Slots 70 and 71 count pairs of chows: 123m with 456m and 345p with 678p make 2.
  const Case cases[] = {
      {13, "123m", "123m,123m,123m,55z", 1},
      {13, "123m", "123m,123m,234m,55z", 0},
      {14, "111m", "222m,333m,444m,55z", 1},
      {14, "111m", "222m,333m,555m,55z", 0},
      {15, "123m", "234m,345m,456m,99p", 1},
      {15, "123m", "345m,567m,789m,11z", 1},
      {15, "123m", "234m,345m,567m,11z", 0},
      {22, "123m", "123m,123m,456p,11z", 1},
      {22, "123m", "123m,123m,123m,11z", 0},
      {23, "111m", "222m,333m,456p,11z", 1},
      {23, "111m", "222m,444m,456p,11z", 0},
      {27, "123m", "456m,789m,111p,11z", 1},
      {27, "123m", "456m,789p,111p,11z", 0},
      {28, "123m", "789m,123s,789s,55p", 1},
      {28, "123m", "789m,123s,789s,55m", 0},
      {29, "123m", "234m,345m,111p,11z", 1},
      {29, "123m", "345m,567m,111p,11z", 1},
      {29, "123m", "345m,678m,111p,11z", 0},
      {70, "123m", "456m,345p,678p,11z", 2},
      {71, "123m", "789m,123s,789s,55p", 2},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, MeldsByTheirTiles) {
  // Here a single group decides, often the pair. 55m spoils slot 20, whose groups must all be even
  // tiles, and 22s spoils slot 54, where each group needs a 1, a 9 or an honour. Slot 62 takes
  // chows only and a number pair, so 111m and 55z each give 0.
  const Case cases[] = {
      {20, "222m", "444p,666s,888s,44m", 1},
      {20, "222m", "444p,666s,888s,55m", 0},
      {30, "345m", "456p,555s,567s,55m", 1},
      {30, "345m", "456p,555s,678s,55m", 0},
      {54, "123m", "789p,111z,999s,11s", 1},
      {54, "123m", "789p,111z,999s,22s", 0},
      {62, "123m", "456s,789p,234m,55s", 1},
      {62, "123m", "456s,789p,111m,55s", 0},
      {62, "123m", "456s,789p,234m,55z", 0},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, MeldsAcrossTheSuits) {
  // Slots 38, 41 and 49 need all three suits, while 93, 91 and 94 accept the same steps in two:
  // 111m 222s 333m fails slot 41 and passes 91. Slot 64 counts ranks that appear as pungs in two
  // suits, so ones in m and p with nines in m and s give 2.
  const Case cases[] = {
      {31, "111m", "111p,111s,123m,11z", 1},
      {31, "111m", "111p,222s,123m,11z", 0},
      {38, "123m", "456s,789p,111z,11s", 1},
      {38, "123m", "456s,789s,111z,11p", 0},
      {40, "123m", "123s,123p,111z,99s", 1},
      {41, "111m", "222s,333p,456m,11z", 1},
      {41, "111m", "222s,333m,456p,11z", 0},
      {49, "123m", "234s,345p,111z,11s", 1},
      {49, "123m", "234s,345m,111z,11s", 0},
      {64, "111m", "111p,999m,999s,11z", 2},
      {64, "111m", "111p,999m,555s,11z", 1},
      {69, "123m", "123s,456m,456p,11z", 2},
      {89, "111m", "222s,333p,444m,55z", 1},
      {89, "111m", "222m,333m,444s,55z", 0},
      {90, "123m", "234s,345p,456m,55z", 1},
      {90, "123m", "234m,345m,456s,55z", 0},
      {91, "111m", "222s,333m,456p,11z", 1},
      {93, "123m", "456s,789m,111z,11p", 1},
      {93, "123m", "456s,678m,111z,11p", 0},
      {94, "123m", "234s,345m,111z,11p", 1},
      {94, "123m", "345s,567m,111z,11p", 0},
  };
  RunAll(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(FanChecks, MixedRunsStepAsideForTheFansTheyRepeat) {
  const struct {
    int slot;
    // Slot of the other fan that these melds also satisfy; once it is counted, the mixed one must
    // give 0.
    int counted;
    const char* concealed;
  } cases[] = {{91, 41, "222s,333p,456m,11z"}, {91, 23, "222m,333m,456p,11z"},
               {91, 14, "222m,333m,444m,11z"}, {94, 49, "234s,345p,111z,11m"},
               {94, 29, "234m,345m,111z,11p"}};
  for (const auto& c : cases) {
    Case row{c.slot, c.slot == 91 ? "111m" : "123m", c.concealed, 0};
    // The fan has to count by itself first; otherwise the 0 expected below would prove nothing.
    ASSERT_EQ(1, Run(row)) << c.slot;
    result.nFanCount[c.counted] = 1;
    // Check instead of Run, because Run would clear result and with it the count just set.
    EXPECT_EQ(0, Check(c.slot)) << c.slot << " after " << c.counted;
  }
}

}  // namespace
