// Hands and results from outside (a hand the user built, a result the
// server sent) may hold anything: the judge answers without reading or
// writing outside its records. Run under the sanitizers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <algorithm>
#include <random>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;

// Mostly real tiles (so the searches run deep), sometimes garbage.
TILE_INFO RandomTile(std::mt19937& rng, bool garbage) {
  TILE_INFO t;
  if (garbage) {
    t.nCode = static_cast<int32_t>(rng());
    t.nSuit = static_cast<int32_t>(rng() % 12) - 2;
    t.nRank = static_cast<int32_t>(rng() % 14) - 2;
    return t;
  }
  int suit = static_cast<int>(rng() % 5);
  int rank = static_cast<int>(rng() % SuitRankCount(suit));
  t.nCode = (suit << 8) | (rank << 4) | static_cast<int>(1 + rng() % 4);
  t.nSuit = suit;
  t.nRank = rank;
  return t;
}

TEST(JudgeRobust, RandomHandsAndResults) {
  std::mt19937 rng(4711);
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());
  std::vector<READY_HINT> hints;
  int wins = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    judge.SetHunTile(iter % 3 == 0 ? 0x421u : (iter % 3 == 1 ? 0x241u : 0xFFFFu));
    const bool garbage = iter % 10 == 0;
    HAND_INFO hand;
    std::memset(&hand, 0, sizeof(hand));
    for (TILE_INFO& t : hand.tiles) t = RandomTile(rng, garbage);
    hand.nMeldCount = garbage ? static_cast<int>(rng() % 20) - 5 : static_cast<int>(rng() % 5);
    for (MELD_INFO& m : hand.melds) {
      m.nType = garbage ? static_cast<int>(rng() % 14) - 2 : 1 + static_cast<int>(rng() % 5);
      TILE_INFO first = RandomTile(rng, garbage);
      for (int p = 0; p < 4; ++p) {
        m.tiles[p] = first;
        if (m.nType == MELD_CHOW) m.tiles[p].nRank = first.nRank + p;
      }
      if (m.nType != MELD_KONG && m.nType != MELD_CONCEALED_KONG) std::memset(&m.tiles[3], 0, sizeof(TILE_INFO));
    }
    const int declared = hand.nMeldCount < 0 ? 0 : hand.nMeldCount;
    hand.nTileCount = garbage ? static_cast<int>(rng() % 40) - 10 : 14 - 3 * declared - static_cast<int>(rng() % 2);
    hand.nFlags = static_cast<int32_t>(rng());
    hand.nFlowerCount = static_cast<int>(rng() % 20) - 5;
    hand.nMinFan = static_cast<int>(rng() % 10);

    FAN_RESULT result;
    if (judge.Judge(&hand, &result) == 0) {
      ++wins;
      EXPECT_GT(result.nTotal, 0);
      EXPECT_EQ(5, result.nMeldCount);
    }
    MELD_INFO options[MAX_MELD_OPTIONS];
    EXPECT_LE(judge.GetOptions(&hand, 0xFF, options, MAX_MELD_OPTIONS), MAX_MELD_OPTIONS);
    if (iter % 20 == 0) {
      hints.clear();
      judge.GetReadyHints(&hand, &hints);
    }

    // A result with anything in it is counted within the tables.
    FAN_RESULT server;
    for (size_t i = 0; i < sizeof(server) / 4; ++i)
      reinterpret_cast<int32_t*>(&server)[i] = static_cast<int32_t>(rng() % 64) - 16;
    MELD_COUNTS mc;
    TILE_COUNTS tc;
    judge.BuildCounts(&server, &mc, &tc);
    judge.ScoreDecomposition(&server);
  }
  EXPECT_GT(wins, 0) << "the random hands reach the scoring";
}

// Complete hands from random melds, some declared, with up to three
// concealed tiles replaced by wild tiles: the win search, the wild-tile
// resolution and the hints all run deep.
TEST(JudgeRobust, RandomCompleteHandsWithWildTiles) {
  std::mt19937 rng(1234);
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());
  judge.SetHunTile(0x421);  // white dragon
  std::vector<READY_HINT> hints;
  int wins = 0, hunWins = 0;
  for (int iter = 0; iter < 400; ++iter) {
    HAND_INFO hand;
    std::memset(&hand, 0, sizeof(hand));
    int copies[5][9] = {};
    auto make = [&](int suit, int rank) {
      TILE_INFO t;
      t.nCode = (suit << 8) | (rank << 4) | (1 + copies[suit][rank]++ % 4);
      t.nSuit = suit;
      t.nRank = rank;
      return t;
    };
    const int declared = 1 + static_cast<int>(rng() % 4);
    std::vector<TILE_INFO> concealed;
    for (int m = 0; m < 5; ++m) {
      const bool pair = m == 4;
      const bool chow = !pair && rng() % 2;
      const int suit = chow ? static_cast<int>(rng() % 3) : static_cast<int>(rng() % 5);
      const int rank = static_cast<int>(rng() % (chow ? 7 : SuitRankCount(suit)));
      const int n = pair ? 2 : 3;
      MELD_INFO meld;
      std::memset(&meld, 0, sizeof(meld));
      meld.nType = pair ? MELD_PAIR : (chow ? MELD_CHOW : MELD_PUNG);
      for (int p = 0; p < n; ++p) meld.tiles[p] = make(suit, chow ? rank + p : rank);
      if (m < declared) {
        hand.melds[hand.nMeldCount++] = meld;
      } else {
        for (int p = 0; p < n; ++p) concealed.push_back(meld.tiles[p]);
      }
    }
    std::shuffle(concealed.begin(), concealed.end(), rng);
    const int hun = static_cast<int>(rng() % 4);
    for (int i = 0; i < hun && i < static_cast<int>(concealed.size()); ++i)
      concealed[i] = make(4, 2);
    for (size_t i = 0; i < concealed.size(); ++i) hand.tiles[i] = concealed[i];
    hand.nTileCount = static_cast<int>(concealed.size());
    hand.nFlags = rng() % 4 == 0 ? 0x10 : 0;

    FAN_RESULT result;
    int verdict = judge.Judge(&hand, &result);
    EXPECT_NE(1, verdict);
    if (verdict == 0) {
      ++wins;
      if (hun) ++hunWins;
      EXPECT_TRUE(MeetsShapeRules(result));
      EXPECT_GT(result.nTotal, 0);
    }
    if (iter % 8 == 0) {
      HAND_INFO copy = hand;
      hints.clear();
      judge.GetReadyHints(&copy, &hints);
    }
  }
  EXPECT_GT(wins, 20);
  EXPECT_GT(hunWins, 5);
}

// A table holds four tiles of a kind: a hand with a fifth (concealed, in a
// declared meld, or as a ninth wild tile) neither wins nor waits, and is
// answered without a search.
TEST(JudgeRobust, MoreThanFourOfAKindNeitherWinsNorWaits) {
  const uint32_t HUN_2S = 0x111;
  const struct {
    const char* what;
    HAND_INFO hand;
    uint32_t hun;
    int judge;  // the answer of Judge
    int hints;  // the answer of GetReadyHints
  } cases[] = {
      {"four 1万, a win",
       HandBuilder().Meld(MELD_PUNG, "111m").Concealed("1m 23m 456s 789p 99p").Build(), 0, 0, 0},
      {"five 1万, a pair beside the declared pung",
       HandBuilder().Meld(MELD_PUNG, "111m").Concealed("11m 234m 456s 789p").Build(), 0, 2, 2},
      {"five 1万, a declared kong and a concealed one",
       HandBuilder().Meld(MELD_KONG, "1111m").Concealed("1m 23m 456s 789p 99p").Build(), 0, 2, 2},
      {"four wild tiles, waits",
       HandBuilder(HUN_2S).Meld(MELD_CHOW, "123m").Concealed("WWWW 45s 6s 789p 9p").Build(), HUN_2S, 0, 0},
      {"nine wild tiles",
       HandBuilder(HUN_2S).Meld(MELD_CHOW, "123m").Concealed("WWWWWWWWW 1z 5m").Build(), HUN_2S, 2, 2},
      {"nine wild tiles without a drawn tile",
       HandBuilder(HUN_2S).Meld(MELD_CHOW, "123m").ConcealedAfterEmpty("WWWWWWWWW 1z").Build(), HUN_2S, 2,
       2},
  };
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    judge.SetHunTile(c.hun);
    FAN_RESULT result;
    EXPECT_EQ(c.judge, judge.Judge(&c.hand, &result));
    HAND_INFO work = c.hand;
    std::vector<READY_HINT> hints;
    EXPECT_EQ(c.hints, judge.GetReadyHints(&work, &hints));
    EXPECT_EQ(c.hints == 2, hints.empty());
  }
}

// Records from outside with extreme suits, ranks and counts: sorting, the
// special honour melds, the four-of-a-kind fan that subtracts the hand's
// kong counts, and the checks that look at a chow's three ranks are
// computed without overflow (the sanitizers end the test on one), and the
// answers are those of the nearest sane input.
TEST(JudgeRobust, ExtremeFieldsDoNotOverflow) {
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());

  TILE_INFO tiles[3] = {{0x011, 0x7FFFFFFF, 1}, {0x021, 0, 2}, {0x011, 0, 1}};
  judge.SortTiles(tiles, 3);
  EXPECT_EQ(0x7FFFFFFF, tiles[2].nSuit) << "the largest suit sorts last";
  EXPECT_EQ(1, tiles[0].nRank);

  HAND_INFO winds;
  std::memset(&winds, 0, sizeof(winds));
  const int ranks[4] = {INT_MIN, 0, 1, INT_MAX};
  for (int i = 0; i < 4; ++i) winds.tiles[i] = {0x301, TILE_SUIT_WIND, ranks[i]};
  winds.nTileCount = 4;
  MELD_INFO options[MAX_MELD_OPTIONS];
  EXPECT_EQ(0, judge.GetOptions(&winds, MELD_OPTION_SPECIAL, options, MAX_MELD_OPTIONS));

  // Red dragon pung declared; 123m 123s 123p and a pair of east winds.
  HAND_INFO hand = HandBuilder().Meld(MELD_PUNG, "555z").Concealed("123m 123s 123p 11z").Build();
  FAN_RESULT sane, extreme;
  ASSERT_EQ(0, judge.Judge(&hand, &sane));
  for (int kongs : {INT_MIN, INT_MAX}) {
    hand.nExposedKongCount = kongs;
    hand.nConcealedKongCount = kongs;
    SCOPED_TRACE(kongs);
    ASSERT_EQ(0, judge.Judge(&hand, &extreme));
    EXPECT_EQ(0, std::memcmp(&sane, &extreme, sizeof(sane))) << "kong counts beyond the six melds";
  }

  FAN_RESULT server;
  std::memset(&server, 0, sizeof(server));
  server.nMeldCount = 5;
  for (MELD_INFO& m : server.melds) {
    m.nType = MELD_CHOW;
    m.tiles[0] = {0x011, 0, INT_MAX};
  }
  for (int slot : {30, 54}) {  // every meld holds a 5; every meld a 1, 9 or honour
    SCOPED_TRACE(slot);
    ASSERT_NE(nullptr, judge.m_FanTable[slot].pfnCheck);
    EXPECT_EQ(0, judge.m_FanTable[slot].pfnCheck(&judge, &server));
  }
}

}  // namespace
