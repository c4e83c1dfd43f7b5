// Speed of the win test and of the ready-hand hints.
#include <benchmark/benchmark.h>

#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;
using judge_test::WHITE_DRAGON;

void RunJudge(benchmark::State& state, const HAND_INFO& hand, uint32_t hun) {
  CMahJongJudge judge;
  judge.InitFanTable();
  judge.SetHunTile(hun);
  FAN_RESULT result;
  if (judge.Judge(&hand, &result) != 0) state.SkipWithError("the hand does not win");
  for (auto _ : state) {
    benchmark::DoNotOptimize(judge.Judge(&hand, &result));
    benchmark::ClobberMemory();
  }
}

// 14 tiles without wild tiles; 333444555p splits two ways.
void BM_JudgeNoHun(benchmark::State& state) {
  HAND_INFO hand = HandBuilder().Meld(MELD_PUNG, "111s").Concealed("3p 33444555p 99m").Build();
  RunJudge(state, hand, 0);
}
BENCHMARK(BM_JudgeNoHun);

// 14 tiles with two wild tiles.
void BM_JudgeTwoHun(benchmark::State& state) {
  HAND_INFO hand =
      HandBuilder(WHITE_DRAGON).Meld(MELD_CHOW, "234m").Concealed("4p 56p 678p 999s WW").Build();
  RunJudge(state, hand, WHITE_DRAGON);
}
BENCHMARK(BM_JudgeTwoHun);

// Ready-hand hints of 14 tiles with one wild tile.
void BM_ReadyHintsOneHun(benchmark::State& state) {
  CMahJongJudge judge;
  judge.InitFanTable();
  judge.SetHunTile(WHITE_DRAGON);
  const HAND_INFO hand =
      HandBuilder(WHITE_DRAGON).Meld(MELD_CHOW, "234m").Concealed("5s 999s 456p 678p W").Build();
  std::vector<READY_HINT> hints;
  hints.reserve(16);
  for (auto _ : state) {
    HAND_INFO work = hand;
    hints.clear();
    benchmark::DoNotOptimize(judge.GetReadyHints(&work, &hints));
    benchmark::ClobberMemory();
  }
  state.counters["hints"] = static_cast<double>(hints.size());
}
BENCHMARK(BM_ReadyHintsOneHun)->Unit(benchmark::kMillisecond);

}  // namespace
