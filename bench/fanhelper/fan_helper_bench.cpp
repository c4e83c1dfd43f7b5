// One evaluation of the fan helper's hand: the judge's input built from the
// slots and melds, the judge, and the fan lines, for a hand with 0, 2 and 4
// wild tiles. Run from a folder holding fans.dat (the judge's fan table).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gamewnd/fanhelper/FanHelperHand.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::TileMaker;
using judge_test::WHITE_DRAGON;

// Declared 234m; 4p 56p 678p 999s 77s concealed, won on the 4p, with some
// tiles replaced by wild white dragons.
const char* const HANDS[3] = {"56p 678p 999s 77s 4p", "56p W78p 9s W9s 77s 4p", "5pW W78p 9s W9s 7sW 4p"};

void Evaluate(benchmark::State& state) {
  const int wild = (int)state.range(0);
  CMahJongJudge judge;
  if (judge.InitFanTable() != 1) state.SkipWithError("no fans.dat in the current folder");
  judge.SetHunTile(WHITE_DRAGON);
  TileMaker maker(WHITE_DRAGON);
  CFanHelperHand hand;
  hand.m_nHunTile = WHITE_DRAGON;
  std::vector<TILE_INFO> meld = maker.Parse("234m");
  hand.m_aMelds[0] = {{meld[0], meld[1], meld[2]}, MELD_CHOW};
  hand.m_nMeldCount = 1;
  std::vector<TILE_INFO> slots = maker.Parse(HANDS[wild / 2]);
  hand.m_nSlotCount = (int)slots.size();
  for (size_t i = 0; i < slots.size(); ++i) hand.m_aSlots[i] = slots[i];
  hand.m_nSeatWind = hand.m_nPrevalentWind = 1;
  hand.ToggleCondition(0);
  auto fans = [&](const FAN_RESULT* r, FAN_DETAIL_LIST* l) { judge.GetFanDetails(r, l); };
  hand.Evaluate(&judge, 0, fans);
  if (hand.m_nVerdict != JUDGE_WIN) state.SkipWithError("the hand does not win");
  for (auto _ : state) {
    benchmark::DoNotOptimize(hand.Evaluate(&judge, 0, fans));
    benchmark::ClobberMemory();
  }
  state.counters["fan_lines"] = (double)hand.m_lines.size();
}
BENCHMARK(Evaluate)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
