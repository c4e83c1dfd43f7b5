// The win test and the hint pass allocate nothing beyond the caller's hint
// array: every operator new of this program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {
// Counts calls to the replaced global operator new, then compares the count before and after
// judging, hinting and listing options. Everything that may allocate, such as the table, the hands
// and the reserved hint array, is prepared before the count is taken.
std::atomic<long> g_news(0);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  ++g_news;
  // malloc(0) may return null, which would look like exhausted memory, so a request for 0 bytes
  // asks for 1.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory now comes from malloc, so both the plain and the sized delete must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using judge_test::HandBuilder;
using judge_test::WHITE_DRAGON;

TEST(JudgeAllocation, NoneInJudgeScoringOrHints) {
  CMahJongJudge judge;
  judge.InitFanTable();
  judge.SetHunTile(WHITE_DRAGON);
  const HAND_INFO win =
      HandBuilder(WHITE_DRAGON).Meld(MELD_CHOW, "234m").Concealed("4p 56p 678p 999s WW").Build();
  HAND_INFO hints =
      HandBuilder(WHITE_DRAGON).Meld(MELD_CHOW, "234m").Concealed("5s 999s 456p 678p W").Build();
  std::vector<READY_HINT> out;
  // Growth past 32 hints would reallocate and be counted.
  out.reserve(32);
  MELD_INFO options[MAX_MELD_OPTIONS];
  FAN_RESULT result;

  const long control = g_news.load();
  std::vector<int>* probe = new std::vector<int>(8);
  delete probe;
  ASSERT_GT(g_news.load(), control) << "allocations are counted";

  const long before = g_news.load();
  EXPECT_EQ(0, judge.Judge(&win, &result));
  EXPECT_EQ(0, judge.GetReadyHints(&hints, &out));
  judge.GetOptions(&hints, MELD_OPTION_CHOW | MELD_OPTION_PUNG | MELD_OPTION_KONG | MELD_OPTION_SPECIAL, options,
                   MAX_MELD_OPTIONS);
  EXPECT_EQ(before, g_news.load());
  // An early return would allocate nothing too, so some hints must have been found.
  EXPECT_FALSE(out.empty());
}

}  // namespace
