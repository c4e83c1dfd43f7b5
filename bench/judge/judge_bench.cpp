// Speed of the win test and of the ready-hand hints, and the slowest hint
// search a legal hand can ask for (at most four tiles of a kind, at most four
// wild tiles).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;
using judge_test::WHITE_DRAGON;

const uint32_t EAST_WIND = 0x301;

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

void RunHints(benchmark::State& state, const HAND_INFO& hand, uint32_t hun) {
  CMahJongJudge judge;
  judge.InitFanTable();
  judge.SetHunTile(hun);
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

// Declared 123m; 6s (the tested tile) 45s 789p, three east winds, 55m.
void BM_JudgeOneChow(benchmark::State& state) {
  RunJudge(state, HandBuilder().Meld(MELD_CHOW, "123m").Concealed("6s 45s 789p 111z 55m").Build(), 0);
}
BENCHMARK(BM_JudgeOneChow);

// Four declared pungs and a pair.
void BM_JudgeFourPungs(benchmark::State& state) {
  RunJudge(state,
           HandBuilder()
               .Meld(MELD_PUNG, "111m")
               .Meld(MELD_PUNG, "555s")
               .Meld(MELD_PUNG, "999p")
               .Meld(MELD_PUNG, "777z")
               .Concealed("22m")
               .Build(),
           0);
}
BENCHMARK(BM_JudgeFourPungs);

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

// The 13-tile form of the one-chow hand: waits on 3s and 6s.
void BM_ReadyHintsThirteen(benchmark::State& state) {
  RunHints(state, HandBuilder().Meld(MELD_CHOW, "123m").ConcealedAfterEmpty("45s 789p 111z 55m").Build(),
           0);
}
BENCHMARK(BM_ReadyHintsThirteen)->Unit(benchmark::kMicrosecond);

// Ready-hand hints of 14 tiles with one wild tile.
void BM_ReadyHintsOneHun(benchmark::State& state) {
  RunHints(state,
           HandBuilder(WHITE_DRAGON).Meld(MELD_CHOW, "234m").Concealed("5s 999s 456p 678p W").Build(),
           WHITE_DRAGON);
}
BENCHMARK(BM_ReadyHintsOneHun)->Unit(benchmark::kMicrosecond);

// The slowest legal hand the searches below have found: 14 tiles, four of
// them wild (east winds), a declared pung of white dragons.
void BM_ReadyHintsWorstLegal(benchmark::State& state) {
  RunHints(state,
           HandBuilder(EAST_WIND).Meld(MELD_PUNG, "777z").Concealed("WW 4m 5m 6p W 6m 6s 4p W 5p").Build(),
           EAST_WIND);
}
BENCHMARK(BM_ReadyHintsWorstLegal)->Unit(benchmark::kMillisecond);

// ---- the search for the slowest legal hint search

// A legal hand as kinds: one declared meld, 10 (13-tile form) or 11
// concealed tiles, at most four tiles of a kind in all.
struct KindHand {
  int meldType;      // MELD_CHOW or MELD_PUNG
  int meldKind;      // first kind of the declared meld
  int count;         // concealed tiles
  int kinds[11];     // concealed tiles by kind index
};

int SuitOfKind(int k) { return k < 27 ? k / 9 : (k < 31 ? TILE_SUIT_WIND : TILE_SUIT_DRAGON); }
int RankOfKind(int k) { return k < 27 ? k % 9 : (k < 31 ? k - 27 : k - 31); }

bool Legal(const KindHand& h, int hunKind) {
  int copies[TILE_KIND_COUNT] = {};
  for (int p = 0; p < 3; ++p) ++copies[h.meldType == MELD_CHOW ? h.meldKind + p : h.meldKind];
  for (int i = 0; i < h.count; ++i) ++copies[h.kinds[i]];
  for (int c : copies)
    if (c > 4) return false;
  return copies[hunKind] <= 4;
}

HAND_INFO ToHand(const KindHand& h) {
  HAND_INFO hand;
  std::memset(&hand, 0, sizeof(hand));
  int copies[TILE_KIND_COUNT] = {};
  auto tile = [&copies](int k) {
    TILE_INFO t = judge_test::Tile(SuitOfKind(k), RankOfKind(k), ++copies[k]);
    return t;
  };
  MELD_INFO& m = hand.melds[0];
  m.nType = h.meldType;
  for (int p = 0; p < 3; ++p) m.tiles[p] = tile(h.meldType == MELD_CHOW ? h.meldKind + p : h.meldKind);
  hand.nMeldCount = 1;
  const int first = h.count == 10 ? 1 : 0;  // the 13-tile form leaves tile 0 empty
  for (int i = 0; i < h.count; ++i) hand.tiles[first + i] = tile(h.kinds[i]);
  hand.nTileCount = h.count;
  return hand;
}

// The fastest of `runs` hint searches: a slow run is the machine's, not the
// hand's.
double HintSeconds(CMahJongJudge* judge, const HAND_INFO& hand, int runs = 3) {
  double best = 1e9;
  std::vector<READY_HINT> hints;
  hints.reserve(16);
  for (int r = 0; r < runs; ++r) {
    HAND_INFO work = hand;
    hints.clear();
    auto t0 = std::chrono::steady_clock::now();
    judge->GetReadyHints(&work, &hints);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

std::string Describe(const KindHand& h, int hunKind) {
  std::string s;
  char buf[32];
  std::snprintf(buf, sizeof buf, "wild %03X, %s %03X:", GenericKindCode(SuitOfKind(hunKind), RankOfKind(hunKind)),
                h.meldType == MELD_CHOW ? "chow" : "pung",
                GenericKindCode(SuitOfKind(h.meldKind), RankOfKind(h.meldKind)));
  s += buf;
  for (int i = 0; i < h.count; ++i) {
    std::snprintf(buf, sizeof buf, " %03X", GenericKindCode(SuitOfKind(h.kinds[i]), RankOfKind(h.kinds[i])));
    s += buf;
  }
  return s;
}

// Climbs from random legal hands (up to four wild tiles) towards slower
// hint searches by changing one to three tiles at a time; reports the
// slowest search seen and its hand.
void BM_WorstLegalHintSearch(benchmark::State& state) {
  const int starts = 12, steps = 300;
  double worst = 0;
  std::string worstHand;
  for (auto _ : state) {
    std::mt19937 rng(20261219);
    CMahJongJudge judge;
    judge.InitFanTable();
    for (int start = 0; start < starts; ++start) {
      const int hunKind = static_cast<int>(rng() % TILE_KIND_COUNT);
      judge.SetHunTile(GenericKindCode(SuitOfKind(hunKind), RankOfKind(hunKind)) - 0xE);
      KindHand cur;
      do {
        cur.meldType = rng() % 2 ? MELD_CHOW : MELD_PUNG;
        cur.meldKind = cur.meldType == MELD_CHOW ? static_cast<int>(rng() % 3) * 9 + static_cast<int>(rng() % 7)
                                                 : static_cast<int>(rng() % TILE_KIND_COUNT);
        cur.count = start % 2 ? 10 : 11;
        const int hun = static_cast<int>(rng() % 5);
        for (int i = 0; i < cur.count; ++i)
          cur.kinds[i] = i < hun ? hunKind : static_cast<int>(rng() % TILE_KIND_COUNT);
      } while (!Legal(cur, hunKind));
      double curSeconds = HintSeconds(&judge, ToHand(cur));
      for (int step = 0; step < steps; ++step) {
        KindHand next = cur;
        const int changes = 1 + static_cast<int>(rng() % 3);
        for (int c = 0; c < changes; ++c) {
          const int i = static_cast<int>(rng() % (next.count + 1));
          if (i == next.count) {
            next.meldKind = next.meldType == MELD_CHOW
                                ? static_cast<int>(rng() % 3) * 9 + static_cast<int>(rng() % 7)
                                : static_cast<int>(rng() % TILE_KIND_COUNT);
          } else {
            next.kinds[i] = rng() % 5 == 0 ? hunKind : static_cast<int>(rng() % TILE_KIND_COUNT);
          }
        }
        if (!Legal(next, hunKind)) continue;
        const double s = HintSeconds(&judge, ToHand(next));
        if (s <= curSeconds) continue;
        cur = next;
        curSeconds = s;
        if (s > worst) {
          const double again = HintSeconds(&judge, ToHand(cur), 9);
          if (again > worst) {
            worst = again;
            worstHand = Describe(cur, hunKind);
          }
        }
      }
    }
  }
  state.counters["worst_ms"] = worst * 1e3;
  state.SetLabel(worstHand);
}
BENCHMARK(BM_WorstLegalHintSearch)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
