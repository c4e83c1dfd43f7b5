// Ready-hand hints. The hand: declared 234m; 999s 456p 6789p waits on 3p
// (345p 66p 789p, no fan: 88), on 6p and on 9p (456p 789p or 456p 678p with
// the winning tile in the pair: 1). With a drawn 5s it also waits on 5s
// after discarding either 6p or the 9p.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;

typedef std::vector<std::pair<int, int>> Waits;  // generic kind code, fan total

struct Hint {
  int discard;
  Waits waits;
};

std::vector<Hint> Convert(const std::vector<READY_HINT>& hints) {
  std::vector<Hint> out;
  for (const READY_HINT& h : hints) {
    Hint x{h.nDiscard, {}};
    for (int i = 0; i < h.nWaitCount; ++i) x.waits.push_back({h.waits[i].nTile, h.waits[i].nFan});
    out.push_back(x);
  }
  return out;
}

bool operator==(const Hint& a, const Hint& b) { return a.discard == b.discard && a.waits == b.waits; }

void PrintTo(const Hint& h, std::ostream* os) {
  *os << std::hex << "{discard 0x" << h.discard << ":";
  for (const auto& w : h.waits) *os << " 0x" << w.first << "=" << std::dec << w.second << std::hex;
  *os << "}";
}

const int k3p = 0x22F, k6p = 0x25F, k9p = 0x28F, k5s = 0x14F;

struct HintCase {
  const char* name;
  const char* drawn;  // the drawn tile (tile 0) of 14 tiles, or null for 13
  int minFan;
  uint32_t hun;
  int answer;
  std::vector<Hint> hints;
};

TEST(JudgeHints, ThirteenAndFourteenTiles) {
  const Waits all = {{k3p, 88}, {k6p, 1}, {k9p, 1}};
  const HintCase cases[] = {
      {"13 tiles", nullptr, 0, 0, 0, {{0xCCCC, all}}},
      {"13 tiles, minimum 8", nullptr, 8, 0, 0, {{0xCCCC, {{k3p, 88}}}}},
      {"13 tiles, minimum above every wait", nullptr, 100, 0, 1, {}},
      {"13 tiles, the wild kind is never a wait", nullptr, 0, 0x221, 0,
       {{0xCCCC, {{k6p, 1}, {k9p, 1}}}}},
      {"14 tiles", "5s", 0, 0, 0,
       {{0x141, all}, {0x251, {{k5s, 1}}}, {0x252, {{k5s, 1}}}, {0x281, {{k5s, 1}}}}},
      {"14 tiles, minimum 8", "5s", 8, 0, 0, {{0x141, {{k3p, 88}}}}},
      {"14 tiles, minimum above every wait", "5s", 100, 0, 1, {}},
      // The east wind sorts last: the discards before it leave waits below
      // the minimum, and its own discard a qualifying one.
      {"14 tiles, a qualifying wait after low ones", "1z", 8, 0, 0, {{0x301, {{k3p, 88}}}}},
      {"14 tiles, every wait of the east wind hand", "1z", 0, 0, 0,
       {{0x251, {{0x30F, 1}}}, {0x252, {{0x30F, 1}}}, {0x281, {{0x30F, 1}}}, {0x301, all}}},
  };
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    judge.SetHunTile(c.hun);
    HandBuilder b;
    b.Meld(MELD_CHOW, "234m").MinFan(c.minFan);
    if (c.drawn) {
      b.Concealed((std::string(c.drawn) + " 999s 456p 6789p").c_str());
    } else {
      b.ConcealedAfterEmpty("999s 456p 6789p");
    }
    HAND_INFO hand = b.Build();
    std::vector<READY_HINT> hints;
    EXPECT_EQ(c.answer, judge.GetReadyHints(&hand, &hints));
    EXPECT_EQ(c.hints, Convert(hints));
  }
}

TEST(JudgeHints, WorksOnTheRecordInPlace) {
  CMahJongJudge judge;
  judge.InitFanTable();
  HAND_INFO hand = HandBuilder().Meld(MELD_CHOW, "234m").ConcealedAfterEmpty("6789p 999s 456p").Build();
  std::vector<READY_HINT> hints;
  judge.GetReadyHints(&hand, &hints);
  EXPECT_EQ(11, hand.nTileCount);
  EXPECT_EQ(0xCCCC, hand.tiles[0].nCode);
  EXPECT_EQ(0xCCCC, hand.tiles[0].nSuit);
  const int32_t sorted[10] = {0x181, 0x182, 0x183, 0x231, 0x241, 0x251, 0x252, 0x261, 0x271, 0x281};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(sorted[i], hand.tiles[1 + i].nCode) << i;

  // Fourteen tiles are sorted and every tile is back after its trial.
  hand = HandBuilder().Meld(MELD_CHOW, "234m").Concealed("9p 999s 456p 678p 5s").Build();
  judge.GetReadyHints(&hand, &hints);
  const int32_t sorted14[11] = {0x141, 0x181, 0x182, 0x183, 0x231, 0x241, 0x251,
                                0x252, 0x261, 0x271, 0x281};
  EXPECT_EQ(11, hand.nTileCount);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(sorted14[i], hand.tiles[i].nCode) << i;
}

TEST(JudgeHints, FlowersCountAgainstTheMinimum) {
  CMahJongJudge judge;
  judge.InitFanTable();
  // Waits of 1 reach a minimum of 1 without flowers, not with one.
  for (int flowers = 0; flowers <= 1; ++flowers) {
    HandBuilder b;
    b.Meld(MELD_CHOW, "234m").ConcealedAfterEmpty("999s 456p 6789p").MinFan(1);
    if (flowers) b.Flowers("1f");
    HAND_INFO hand = b.Build();
    std::vector<READY_HINT> hints;
    EXPECT_EQ(0, judge.GetReadyHints(&hand, &hints));
    ASSERT_EQ(1u, hints.size());
    EXPECT_EQ(flowers ? 1 : 3, hints[0].nWaitCount) << flowers;
  }
}

TEST(JudgeHints, WildTilesAreNeverDiscardedAndBadCountsGiveNoWait) {
  CMahJongJudge judge;
  judge.InitFanTable();
  judge.SetHunTile(judge_test::WHITE_DRAGON);
  HAND_INFO hand = HandBuilder(judge_test::WHITE_DRAGON)
                       .Meld(MELD_CHOW, "234m").Concealed("W 999s 456p 6789p").Build();
  std::vector<READY_HINT> hints;
  judge.GetReadyHints(&hand, &hints);
  EXPECT_FALSE(hints.empty());
  for (const READY_HINT& h : hints) EXPECT_NE(0x420, h.nDiscard & 0xFF0);

  for (int count : {0, 15, 17, 1000, -3}) {
    hand.nTileCount = count;
    hints.clear();
    EXPECT_EQ(2, judge.GetReadyHints(&hand, &hints)) << count;
    EXPECT_TRUE(hints.empty());
  }
  EXPECT_EQ(2, judge.GetReadyHints(nullptr, &hints));
}

}  // namespace
