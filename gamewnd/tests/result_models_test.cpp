// The result window's, score board's, award's, multiple-score and
// win/fail models: record checks, outcome sounds, the start button, the
// timers stepped by ticks, the hand layout, the fan grid and names, the
// score rows, the award texts and blinks, the offer and its one answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gamewnd/AwardModel.h"
#include "gamewnd/MultipleScoreModel.h"
#include "gamewnd/ResultFlow.h"
#include "gamewnd/ResultLayout.h"
#include "gamewnd/ResultRecord.h"
#include "gamewnd/ScoreBoardModel.h"
#include "gamewnd/WinFailModel.h"
#include "gamewnd/tests/ResultHands.h"

namespace {

using resulttest::Meld;
using resulttest::Tile;

// Builds a record whose unnamed fields are all zero. The length leaves out the eight bytes of id
// and length in front. The three arguments are plain ints, so a swapped pair compiles unnoticed.
RESULT_RECORD Record(int noWinner, int winner, int discarder) {
  RESULT_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.dwMsgId = 0xB008;
  r.dwMsgLength = sizeof r - 8;
  r.nNoWinner = noWinner;
  r.nWinner = winner;
  r.nDiscarder = discarder;
  return r;
}

// Makes one fan line, with the fields other than fan and points zeroed.
FAN_DETAIL Line(int fan, int points) {
  FAN_DETAIL d;
  std::memset(&d, 0, sizeof d);
  d.nFan = fan;
  d.nPoints = points;
  return d;
}

// ---- the record

TEST(ResultRecord, ShortMessagesAreNotShown) {
  // The ten spare bytes show that a message longer than the record is accepted, while one byte too
  // few is refused.
  std::vector<uint8_t> msg(RESULT_RECORD_SIZE + 10, 0);
  msg[12] = 2;  // winner
  RESULT_RECORD r;
  EXPECT_FALSE(ReadResultRecord(msg.data(), RESULT_RECORD_SIZE - 1, &r));
  // The size alone would pass here, so the null pointer has to be checked separately.
  EXPECT_FALSE(ReadResultRecord(nullptr, 5000, &r));
  ASSERT_TRUE(ReadResultRecord(msg.data(), msg.size(), &r));
  EXPECT_EQ(r.nWinner, 2);
}

TEST(ResultRecord, OutcomeSounds) {
  struct Case {
    int noWinner, winner, discarder, own, sound;
  } cases[] = {
      {1, 0, 0, 0, 34},   // drawn hand
      {0, 2, 2, 2, 35},   // own self-drawn win
      {0, 2, 1, 2, 32},   // own win on a discard
      {0, 2, 1, 1, 40},   // own discard won on
      {0, 2, 2, 1, 33},   // another's self-drawn win
      {0, 2, 0, 1, 36},   // another's win on another's discard
      {0, -1, -1, 3, 36}, // hostile seats: nobody's
      {0, 7, 7, 3, 36},
      {0, 3, 9, 3, 32},   // a bad discarder is no self-drawn win
  };
  // A self-drawn win is recorded as winner equal to discarder. The first case also has all seats
  // equal to 0, yet gives 34, so the drawn-hand flag must be tested first. Seats 7 and 7 are equal
  // as well but lie outside the table, which gives 36 instead of 33.
  for (const Case& c : cases) {
    EXPECT_EQ(ResultSoundId(Record(c.noWinner, c.winner, c.discarder), c.own), c.sound)
        << c.noWinner << " " << c.winner << " " << c.discarder << " " << c.own;
  }
  EXPECT_EQ(ResultSoundDelayMs(true), 4000);
  EXPECT_EQ(ResultSoundDelayMs(false), 1000);
}

TEST(ResultRecord, StartButtonPolicy) {
  struct Case {
    bool lookOn;
    int delay, own;
    bool enabled;
    int ms;
  } cases[] = {
      {true, 0, 0, false, 0},     {true, 7, 3, false, 0},  {false, 0, 5, true, 0},
      {false, 5, 0, true, 0},     {false, 5, 8, false, 5000}, {false, 7, 0, false, 7000},
      {false, -3, 0, true, 0},    {false, INT32_MIN, 4, true, 0}, {false, INT32_MAX, 1, false, 3600000},
  };
  // The third argument matters for a delay of 5: with 0 the button is enabled at once, with 8 it
  // waits 5000 ms. A delay of 7 waits even with 0. INT32_MAX is capped at 3600000 ms, since
  // multiplying it by 1000 would overflow. Looking on gives a disabled button with no delay, so no
  // timer will enable it.
  for (const Case& c : cases) {
    RESULT_START_BUTTON b = ResultStartButton(c.lookOn, c.delay, c.own);
    EXPECT_EQ(b.bEnabled, c.enabled) << c.delay;
    EXPECT_EQ(b.nDelayMs, c.ms) << c.delay;
  }
}

// ---- the timers

const int32_t kNoChange[4] = {0, 0, 0, 0};

// Ticks each running timer as often as its period fits in ms of clock.
struct Clock {
  // Keeps a reference, so the flow must outlive the clock.
  explicit Clock(CResultFlow& f) : flow(f) {}
  CResultFlow& flow;
  int now = 0;
  // Due time of each timer by id, with 0 for one that isn't running. Slot 0 stays unused because
  // the loops start at id 1.
  int next[RESULT_TIMERS] = {};
  int readies = 0;
  std::vector<int> scrolls;
  // Timers started by now fire every period from the step they were
  // noticed in; time moves in 100 ms steps.
  void Run(int ms) {
    // Schedules the timers that Start or an earlier direct call set going, before time moves.
    Notice();
    for (int end = now + ms; now < end;) {
      now += 100;
      for (int id = 1; id < RESULT_TIMERS; ++id) {
        // The period is asked again here because the tick of a lower id in this same step may have
        // stopped this timer.
        if (!next[id] || next[id] > now || !flow.Period(id)) continue;
        // Uses the period from before the tick, since the tick itself may stop the timer. Notice
        // then clears the due time.
        next[id] = now + flow.Period(id);
        RESULT_TICK t = flow.Tick(id);
        if (t.bReady) {
          ++readies;
          // The last countdown tick already stops its timer, so this second stop has to be
          // harmless.
          flow.StopCountdown();
        }
        // A negative value means that the list doesn't move, so only real moves are recorded.
        if (t.nScrollTo >= 0) scrolls.push_back(t.nScrollTo);
      }
      // Runs after all timers of the step, so one started by a tick waits a full period from now
      // and can't fire in the step that started it.
      Notice();
    }
  }
  // Brings the due times in line with the flow: a stopped timer loses its time, a newly running
  // one gets now plus its period, and one already scheduled is left alone so that its rhythm
  // doesn't shift.
  void Notice() {
    for (int id = 1; id < RESULT_TIMERS; ++id) {
      if (!flow.Period(id)) next[id] = 0;
      else if (!next[id]) next[id] = now + flow.Period(id);
    }
  }
};

TEST(ResultFlow, OwnSelfDrawnWinRevealsThenCountsDown) {
  CResultFlow flow;
  // The countdown of 3 is only stored at this point. With a winner it waits until the three fan
  // lines have been revealed, hence the period of 0 checked below.
  flow.Start(true, ResultSoundDelayMs(true), 3, {true, 0}, 3, kNoChange, 18);
  EXPECT_EQ(flow.Period(RESULT_TIMER_SOUND), 4000);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
  Clock clock(flow);
  clock.Run(4000);
  EXPECT_EQ(flow.Period(RESULT_TIMER_REVEAL), 200);
  EXPECT_EQ(flow.Period(RESULT_TIMER_SOUND), 0);
  // The reveal began at 4000 and shows a line every 2000 ms, which is ten ticks of 200. At 9900
  // two lines are out, and the tick at 10000 brings the third.
  clock.Run(5900);  // the third line shows 6 s after the reveal began
  EXPECT_EQ(flow.Revealed(), 2);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
  clock.Run(200);
  EXPECT_EQ(flow.Revealed(), 3);
  EXPECT_EQ(flow.Period(RESULT_TIMER_REVEAL), 0);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 1000);
  // The countdown was noticed at 10000 and the clock stands at 10100. Its ticks at 11000, 12000
  // and 13000 all fall within this run, and the third reports ready.
  clock.Run(3000);
  EXPECT_EQ(clock.readies, 1);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
}

TEST(ResultFlow, DrawnHandCountsDownAtOnce) {
  CResultFlow flow;
  flow.Start(false, 1000, 10, {true, 0}, 0, kNoChange, 18);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 1000);
  EXPECT_EQ(flow.Period(RESULT_TIMER_ROLL), 100);
  // Nine ticks take 10 down to 1 without reporting. The tenth reports ready and stops the timer.
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(flow.Tick(RESULT_TIMER_COUNTDOWN).bReady);
  EXPECT_EQ(flow.Countdown(), 1);
  EXPECT_TRUE(flow.Tick(RESULT_TIMER_COUNTDOWN).bReady);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
  EXPECT_FALSE(flow.Tick(RESULT_TIMER_COUNTDOWN).bReady);  // a late tick does nothing
  // no countdown at all for 0 or less
  flow.Start(false, 1000, 0, {true, 0}, 0, kNoChange, 18);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
  flow.Start(false, 1000, -5, {true, 0}, 0, kNoChange, 18);
  EXPECT_EQ(flow.Period(RESULT_TIMER_COUNTDOWN), 0);
}

TEST(ResultFlow, StartButtonDelayAndLookOn) {
  CResultFlow flow;
  flow.Start(false, 1000, 0, ResultStartButton(false, 7, 0), 0, kNoChange, 18);
  EXPECT_FALSE(flow.StartEnabled());
  EXPECT_EQ(flow.Period(RESULT_TIMER_START), 7000);
  EXPECT_TRUE(flow.Tick(RESULT_TIMER_START).bEnableStart);
  EXPECT_TRUE(flow.StartEnabled());
  EXPECT_EQ(flow.Period(RESULT_TIMER_START), 0);
  // The same flow is started again while its button is enabled, so Start has to take that state
  // back. A stray start tick must not enable the button for someone looking on.
  flow.Start(false, 1000, 0, ResultStartButton(true, 7, 0), 0, kNoChange, 18);
  EXPECT_EQ(flow.Period(RESULT_TIMER_START), 0);
  EXPECT_FALSE(flow.Tick(RESULT_TIMER_START).bEnableStart);
  EXPECT_FALSE(flow.StartEnabled());
}

TEST(ResultFlow, ManyLinesMoveTheFirstVisibleLine) {
  CResultFlow flow;
  flow.Start(true, 1000, 0, {true, 0}, 9, kNoChange, 18);
  Clock clock(flow);
  // 1000 ms until the sound, 2000 for each of nine lines, and 400 spare for the clock's 100 ms
  // steps.
  clock.Run(1000 + 9 * 2000 + 400);
  EXPECT_EQ(flow.Revealed(), 9);
  EXPECT_EQ(flow.Period(RESULT_TIMER_REVEAL), 0);
  // revealed 6, 7, 8 each put the first visible line at revealed - 5
  EXPECT_EQ(clock.scrolls, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(clock.readies, 0);  // no countdown
}

TEST(ResultFlow, ScoreRollSplitsAndSettles) {
  struct Case {
    int32_t change;
    int sign, magnitude;
    int digits[8];
  } cases[] = {
      {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
      {-8, -1, 0, {0, 0, 0, 0, 0, 0, 0, 8}},
      {99999, 1, 0, {0, 0, 0, 9, 9, 9, 9, 9}},
      {100000, 1, 1, {0, 0, 0, 0, 0, 0, 1, 0}},
      {999999999, 1, 1, {0, 0, 0, 9, 9, 9, 9, 9}},
      {1000000000, 1, 2, {0, 0, 0, 0, 0, 0, 1, 0}},
      {INT32_MIN, -1, 2, {0, 0, 0, 0, 0, 0, 2, 1}},
      {INT32_MAX, 1, 2, {0, 0, 0, 0, 0, 0, 2, 1}},
  };
  // From 100000 up, the amount is divided to fit: by 10000 for magnitude 1, so 999999999 becomes
  // 99999, and by 100000000 for magnitude 2, so 1000000000 becomes 10. The digits are aligned
  // right in eight places. INT32_MIN has no positive int32_t counterpart, so its size must be
  // taken without a plain negation.
  for (const Case& c : cases) {
    RESULT_ROLL r;
    StartScoreRoll(&r, c.change);
    EXPECT_EQ(r.nSign, c.sign) << c.change;
    EXPECT_EQ(r.nMagnitude, c.magnitude) << c.change;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.anTarget[i], c.digits[i]) << c.change << " digit " << i;
    // every roll ends, with each counter at its target
    int steps = 0;
    while (StepScoreRoll(&r, 18) && steps < 100) ++steps;
    // The loop gives up at 100 steps, so a roll that never settles fails here instead of hanging
    // the test.
    EXPECT_LT(steps, 20) << c.change;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(r.anCounter[i] == 0 ? 0 : r.anCounter[i], c.digits[i]);
  }
  // a digit limit below the counters' start ends the roll too
  RESULT_ROLL r;
  // All five digits are nonzero here, so five counters have to be stopped by the negative limit.
  StartScoreRoll(&r, 98765);
  int steps = 0;
  while (StepScoreRoll(&r, -4) && steps < 100) ++steps;
  EXPECT_LT(steps, 5);
}

TEST(ResultFlow, RollTimerStopsWhenNoSeatRolls) {
  CResultFlow flow;
  const int32_t changes[4] = {3, -3, 0, 0};
  // Seats 0 and 1 both roll to the digit 3 and finish on the same tick. The seats with no change
  // don't keep the timer running.
  flow.Start(false, 1000, 0, {true, 0}, 0, changes, 18);
  int ticks = 0;
  while (flow.Period(RESULT_TIMER_ROLL) && ticks < 50) {
    flow.Tick(RESULT_TIMER_ROLL);
    ++ticks;
  }
  EXPECT_EQ(ticks, 5);  // 0 -> 10 -> 11 -> 12 -> 13 -> 3
}

// ---- the hand layout

FAN_RESULT Hand() {
  FAN_RESULT f;
  std::memset(&f, 0, sizeof f);
  return f;
}

TEST(ResultLayout, MeldsTheirTilesAndSets) {
  // exposed pung of 5 dots, concealed kong of east, two concealed chows
  // out of order, the pair; two flowers
  FAN_RESULT f = Hand();
  // The first argument is the kind of meld. In a code such as 0x241 the leading digit is the suit,
  // the middle one the rank counted from 0, and the last one tells equal tiles apart.
  f.melds[0] = Meld(2, 0x241, 0x242, 0x243);
  f.melds[1] = Meld(1, 0x151, 0x161, 0x171);
  f.melds[2] = Meld(5, 0x301, 0x302, 0x303, 0x304);
  f.melds[3] = Meld(1, 0x011, 0x021, 0x031);
  f.melds[4] = Meld(3, 0x421, 0x422, 0);
  f.nMeldCount = 5;
  f.nDeclaredMeldCount = 1;
  f.flowers[0] = Tile(0x501);
  f.flowers[1] = Tile(0x611);
  f.nFlowerCount = 2;
  const int W = 30, H = 40;
  // Tiles stand 30 apart, with 4 more between melds: the pung fills 10 to 100 and the next meld
  // starts at 104. The kong's fourth tile lies at 322, over the second, and takes no width, so the
  // pair starts at 352 + 30 + 4 = 386. Flowers follow one another without a gap.
  std::vector<RESULT_TILE> t = BuildHandTiles(&f, 10, 100, 10, 160, W, H);
  // sorted: the exposed pung stays, then 1-2-3 characters, 6-7-8 bamboo,
  // the east kong (suit 3), then the pair last
  std::vector<RESULT_TILE> want = {
      {0x241, 10, 100, 19},         {0x242, 40, 100, 19},         {0x243, 70, 100, 19},
      {0x011, 104, 100, 19},        {0x021, 134, 100, 19},        {0x031, 164, 100, 19},
      {0x151, 198, 100, 19},        {0x161, 228, 100, 19},        {0x171, 258, 100, 19},
      {0x301, 292, 100, 9},         {0x302, 322, 100, 9},         {0x303, 352, 100, 9},
      {0x304, 382 - 2 * W, 100 - H, 19},  // face up above the middle tile
      {0x421, 386, 100, 19},        {0x422, 416, 100, 19},
      {0x501, 10, 160, 19},         {0x611, 40, 160, 19},
  };
  // Stops the test on a wrong size, as the loop below would otherwise index past the end of want.
  ASSERT_EQ(t.size(), want.size());
  for (size_t i = 0; i < t.size(); ++i) {
    EXPECT_EQ(t[i].dwCode, want[i].dwCode) << i;
    EXPECT_EQ(t[i].nX, want[i].nX) << i;
    EXPECT_EQ(t[i].nY, want[i].nY) << i;
    EXPECT_EQ(t[i].nSet, want[i].nSet) << i;
  }
}

TEST(ResultLayout, SpecialHandLaysFourteenTiles) {
  FAN_RESULT f = Hand();
  // With this shape the tiles come from f.tiles instead of the melds. They keep the given order,
  // so 0x002 stays last, and stand 20 apart with no gaps between groups.
  f.nHandShape = 3;
  const uint32_t codes[14] = {0x001, 0x081, 0x101, 0x181, 0x201, 0x281, 0x301,
                              0x311, 0x321, 0x331, 0x401, 0x411, 0x421, 0x002};
  for (int i = 0; i < 14; ++i) f.tiles[i] = Tile(codes[i]);
  f.nMeldCount = 14;
  std::vector<RESULT_TILE> t = BuildHandTiles(&f, 0, 50, 0, 90, 20, 30);
  ASSERT_EQ(t.size(), 14u);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(t[i].dwCode, codes[i]);
    EXPECT_EQ(t[i].nX, 20 * i);
    EXPECT_EQ(t[i].nSet, 19);
  }
}

TEST(ResultLayout, HostileCountsAndCodesStayInside) {
  FAN_RESULT f = Hand();
  for (int i = 0; i < 6; ++i) f.melds[i] = Meld(5, 0x011, 0x012, 0x013, 0x014);
  f.melds[1].tiles[1].nCode = 0x7FFF;       // no tile: skipped
  // Its low bits alone look like the good tile 0x011, so the check has to cover the whole value.
  f.melds[2].tiles[0].nCode = int32_t(0x80000011);
  struct Case {
    int melds, exposed, flowers;
  } cases[] = {{1000, 0, 0}, {-5, 3, 1}, {6, 99, 200}, {6, -9, -1}, {INT32_MIN, INT32_MAX, INT32_MAX}};
  for (const Case& c : cases) {
    // Works on a copy, so whatever the layout does to one case's melds can't affect the next.
    FAN_RESULT g = f;
    g.nMeldCount = c.melds;
    g.nDeclaredMeldCount = c.exposed;
    g.nFlowerCount = c.flowers;
    for (int i = 0; i < 8; ++i) g.flowers[i] = Tile(0x501 + 0x10 * (i % 4));
    std::vector<RESULT_TILE> t = BuildHandTiles(&g, 0, 60, 0, 120, 20, 30);
    EXPECT_LE(t.size(), size_t(RESULT_MAX_TILES));
    for (const RESULT_TILE& r : t) EXPECT_TRUE(ResultTileCodeOk(r.dwCode));
  }
  // six kongs and eight flowers: the sprites stop at 26
  auto flowers = [](const std::vector<RESULT_TILE>& t) {
    // The row at y 120 identifies flowers: hand tiles lie at 60, and the raised fourth tile of a
    // kong at 60 - 30 = 30.
    int n = 0;
    for (const RESULT_TILE& r : t) n += r.nY == 120;
    return n;
  };
  FAN_RESULT g = f;
  g.nMeldCount = 6;
  g.nFlowerCount = 8;
  for (int i = 0; i < 8; ++i) g.flowers[i] = Tile(0x501 + 0x10 * (i % 4));
  std::vector<RESULT_TILE> t = BuildHandTiles(&g, 0, 60, 0, 120, 20, 30);
  EXPECT_EQ(t.size(), 26u);
  // Six kongs make 24 tiles, less the two bad codes. That leaves 26 - 22 = 4 places for the eight
  // flowers.
  EXPECT_EQ(flowers(t), 4);  // 22 good hand tiles first
  // With both codes repaired all 24 hand tiles are laid, so two flowers fit.
  g.melds[1].tiles[1].nCode = 0x012;
  g.melds[2].tiles[0].nCode = 0x011;
  t = BuildHandTiles(&g, 0, 60, 0, 120, 20, 30);
  EXPECT_EQ(t.size(), 26u);
  EXPECT_EQ(flowers(t), 2);
}

TEST(ResultLayout, SortMeldsKeepsEqualKeysInOrder) {
  MELD_INFO m[4] = {Meld(1, 0x231, 0x241, 0x251), Meld(2, 0x011, 0x012, 0x013), Meld(1, 0x231, 0x242, 0x252),
                    Meld(2, 0x011, 0x013, 0x014)};
  // Melds that share a kind and first tile have equal keys. Their second tiles show which came
  // first: 0x012 must stay ahead of 0x013, and 0x241 ahead of 0x242.
  SortMelds(m, 0, 4);
  EXPECT_EQ(m[0].tiles[1].nCode, 0x012);
  EXPECT_EQ(m[1].tiles[1].nCode, 0x013);
  EXPECT_EQ(m[2].tiles[1].nCode, 0x241);
  EXPECT_EQ(m[3].tiles[1].nCode, 0x242);
  SortMelds(m, 2, 1);  // an empty range changes nothing
  EXPECT_EQ(m[2].tiles[1].nCode, 0x241);
}

TEST(ResultLayout, FanGridCells) {
  struct Case {
    int n, left, top, width;
  } cases[] = {
      {1, 100, 200, 122}, {2, 224, 200, 102}, {3, 326, 200, 102}, {4, 427, 200, 122}, {5, 100, 223, 122},
      {6, 224, 223, 102}, {7, 326, 223, 102}, {8, 427, 223, 122}, {9, 100, 246, 122},
  };
  for (const Case& c : cases) {
    // Cells are numbered from 1, four to a row. The columns start 0, 124, 226 and 327 pixels from
    // the left, and the rows are 23 apart, so cell 5 is back at the left with top 223 and cell 9
    // has top 246.
    RESULT_CELL r = FanGridCell(c.n, 100, 200);
    EXPECT_EQ(r.nLeft, c.left) << c.n;
    EXPECT_EQ(r.nTop, c.top) << c.n;
    EXPECT_EQ(r.nWidth, c.width) << c.n;
    EXPECT_EQ(r.nHeight, 23);
  }
}

TEST(ResultLayout, FanFortyTwoShowsOnlyAlone) {
  // Starts at a value that no line should produce, so the 0 expected below must have been written
  // by the call.
  int points = -1;
  FAN_DETAIL_LIST alone = {Line(42, 1)};
  EXPECT_TRUE(ResultFanLineShown(alone, 0, &points));
  // The line itself carries 1 point, but fan 42 is reported with 0 when it stands alone.
  EXPECT_EQ(points, 0);
  FAN_DETAIL_LIST two = {Line(10, 6), Line(42, 1)};
  EXPECT_TRUE(ResultFanLineShown(two, 0, &points));
  EXPECT_EQ(points, 6);
  EXPECT_FALSE(ResultFanLineShown(two, 1, &points));
  // Index 2 is one past the last line and must be refused, not read.
  EXPECT_FALSE(ResultFanLineShown(two, 2, &points));
}

TEST(ResultLayout, FanNamesAndPictureSlots) {
  EXPECT_STREQ(ResultBuiltInFanName(112), "三家闭门");
  EXPECT_STREQ(ResultBuiltInFanName(113), "一家闭门");
  EXPECT_STREQ(ResultBuiltInFanName(111), "旋风杠");
  for (int f : {68, 76, 77, 78}) EXPECT_STREQ(ResultBuiltInFanName(f), "和单张");
  // Null means that there is no built-in name. The neighbours 67, 69, 110 and 114 check the edges
  // of the named fans, while -1 and 5000 must not index anything.
  for (int f : {0, 42, 67, 69, 110, 114, 127, -1, 5000}) EXPECT_EQ(ResultBuiltInFanName(f), nullptr);
  const int slots[][2] = {{44, 8}, {45, 10}, {46, 9}, {47, 17}, {51, 13}, {100, 11}, {112, 5}, {113, 6},
                          {0, -1}, {43, -1}, {111, -1}, {-1, -1}};
  // The slots don't follow the fan order (45 gives 10 and 46 gives 9), so they can't be computed
  // from the number. -1 means no picture.
  for (const auto& s : slots) EXPECT_EQ(GetFanPictureSlot(s[0]), s[1]) << s[0];
}

TEST(ResultLayout, FanPicturesAtMostThree) {
  FAN_DETAIL_LIST lines = {Line(44, 1), Line(3, 1), Line(45, 1), Line(46, 1), Line(112, 1)};
  auto all = [](int, void*) { return true; };
  // Fan 3 has no picture and is passed over without using a place. Fans 44, 45 and 46 fill the
  // three places, 50 pixels apart from 300 to 400, and 112 is left out.
  std::vector<RESULT_PICTURE> p = ResultFanPictures(lines, 300, 50, false, all, nullptr);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].nSlot, 8);
  EXPECT_EQ(p[0].nX, 300);
  EXPECT_EQ(p[2].nSlot, 9);
  EXPECT_EQ(p[2].nX, 400);
  // self-drawn: 30 pixels further right; a picture that did not load is passed
  auto no10 = [](int slot, void*) { return slot != 10; };
  // A picture that failed to load doesn't count toward the three, so slot 5 of fan 112 now gets
  // in.
  p = ResultFanPictures(lines, 300, 50, true, no10, nullptr);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].nX, 330);
  EXPECT_EQ(p[1].nSlot, 9);
  EXPECT_EQ(p[2].nSlot, 5);
}

TEST(ResultLayout, NameCuts) {
  struct Case {
    const char* name;
    size_t maxWhole, keep;
    const char* shown;
  } cases[] = {
      {"abcdefghi", 9, 6, "abcdefghi"},
      {"abcdefghij", 9, 6, "abcdef..."},
      {"abcdefghijkl", 12, 9, "abcdefghijkl"},
      {"abcdefghijklm", 12, 9, "abcdefghi..."},
      {"ab张三李四", 9, 6, "ab张三..."},
      {"a张三李四五", 9, 6, "a张三..."},  // never half a character
      {"", 9, 6, ""},
  };
  // Lengths are in bytes, and a Chinese character takes two. "a张三李四五" has 11 bytes, above the 9
  // shown whole. Keeping 6 would split the third character, so 5 are kept before the dots.
  for (const Case& c : cases) EXPECT_EQ(CutPlayerName(c.name, 20, c.maxWhole, c.keep), c.shown) << c.name;
  // Has no closing zero, so the size argument is what ends the scan: 20 bytes exceed 12, and 9 are
  // kept.
  char unterminated[20];
  std::memset(unterminated, 'x', sizeof unterminated);
  EXPECT_EQ(CutPlayerName(unterminated, 20, 12, 9), "xxxxxxxxx...");
  EXPECT_EQ(CutPlayerName(nullptr, 20, 12, 9), "");
}

// ---- the score board

const SCORE_BOARD_LAYOUT kBoard = {16, 40, 18, 73, 80, 9, 456};

TEST(ScoreBoard, TotalsOfThreeHands) {
  CScoreBoardModel b("总计");
  const int32_t h[3][4] = {{8, -8, 0, 0}, {0, 16, -16, 0}, {-4, -4, 12, -4}};
  for (int i = 0; i < 3; ++i) b.AddRound("hand", h[i], 4, nullptr, 0, 9);
  // The totals take a row of their own after the three rounds. Seat 0, for example, adds up to 8 +
  // 0 - 4 = 4.
  ASSERT_EQ(b.Count(), 4);
  EXPECT_STREQ(b.Totals().szTitle, "总计");
  EXPECT_EQ(std::vector<int>(b.Totals().anScore, b.Totals().anScore + 4), (std::vector<int>{4, 4, -4, -4}));
  EXPECT_EQ(b.Row(1).anScore[1], 16);
  // a three-player table takes three changes
  CScoreBoardModel three("");
  const int32_t c[4] = {1, 2, 3, 4};
  // The third argument is the number of seats. The fourth change must reach neither the row nor
  // the totals.
  three.AddRound("x", c, 3, nullptr, 0, 9);
  EXPECT_EQ(three.Totals().anScore[3], 0);
  EXPECT_EQ(three.Row(0).anScore[3], 0);
}

TEST(ScoreBoard, TitlesAndFans) {
  // With true the number is an index, so 2 is titled as hand 3. With false it is used as it
  // stands: 1 picks the first format, 5 the second.
  EXPECT_EQ(ScoreRowTitle(2, true, "第%d局", "前%d局"), "第3局");
  EXPECT_EQ(ScoreRowTitle(1, false, "第%d局", "前%d局"), "第1局");
  EXPECT_EQ(ScoreRowTitle(5, false, "第%d局", "前%d局"), "前5局");
  CScoreBoardModel b("");
  const int32_t c[4] = {0, 0, 0, 0};
  FAN_RESULT f = Hand();
  f.nTotal = 12;
  b.AddRound("一二三四五六七八九十", c, 4, &f, 77, 9);  // 20 bytes: cut to 14 on a character
  EXPECT_STREQ(b.Row(0).szTitle, "一二三四五六七");
  EXPECT_EQ(b.Row(0).fan.nTotal, 12);
  EXPECT_EQ(b.Row(0).dwGameValue, 77u);
  // Single-byte text keeps 15 bytes. The title above stopped at 14 because the fifteenth byte
  // would have been half a character.
  b.AddRound("abcdefghijklmnopq", c, 4, nullptr, 5, 9);
  EXPECT_STREQ(b.Row(1).szTitle, "abcdefghijklmno");
  // The 5 passed in is dropped because this round has no fan result, whereas the row above kept
  // its 77.
  EXPECT_EQ(b.Row(1).dwGameValue, 0u);
}

TEST(ScoreBoard, TenRowsScrollToTheLastNine) {
  CScoreBoardModel b("");
  const int32_t c[4] = {1, -1, 0, 0};
  // Eight rounds and the totals make nine rows, which just fit.
  for (int i = 0; i < 8; ++i) b.AddRound("r", c, 4, nullptr, 0, 9);
  EXPECT_FALSE(b.NeedsScrollBar(9));
  EXPECT_EQ(b.FirstVisible(), 0);
  // The tenth row brings the scroll bar and moves the first visible row to 10 - 9 = 1, so the
  // totals stay in view.
  EXPECT_TRUE(b.AddRound("r", c, 4, nullptr, 0, 9));
  EXPECT_TRUE(b.NeedsScrollBar(9));
  EXPECT_EQ(b.FirstVisible(), 1);
  EXPECT_EQ(b.Shown(9), 9);
  b.SetFirstVisible(0);
  EXPECT_EQ(b.Shown(9), 9);
}

TEST(ScoreBoard, SelectionAndHitTest) {
  CScoreBoardModel b("");
  const int32_t c[4] = {1, -1, 0, 0};
  b.SelectLast();
  EXPECT_EQ(b.Selected(), -1);
  for (int i = 0; i < 3; ++i) b.AddRound("r", c, 4, nullptr, 0, 9);
  b.SelectLast();
  // Index 2 is the last round. The totals row at index 3 isn't what SelectLast picks.
  EXPECT_EQ(b.Selected(), 2);
  struct Case {
    int x, y, row;
  } cases[] = {{16, 40, 0}, {15, 40, -1}, {16, 39, -1}, {100, 40 + 18 * 3 + 1, 3}, {100, 40 + 18 * 4, -1},
               {456 + 16, 50, 0}, {456 + 17, 50, -1}};
  // The right edge is included: 456 + 16 = 472 hits and 473 misses. At y 95 the row is (95 - 40) /
  // 18 = 3, the totals, which can be hit too. At y 112 it would be 4, past the end.
  for (const Case& k : cases) EXPECT_EQ(b.RowAt(kBoard, k.x, k.y), k.row) << k.x << "," << k.y;
  EXPECT_TRUE(b.Click(kBoard, 30, 45));
  EXPECT_EQ(b.Selected(), 0);
  // Click reports whether the selection changed, so repeating it on the selected row gives false.
  EXPECT_FALSE(b.Click(kBoard, 30, 45));
  EXPECT_TRUE(b.Click(kBoard, 5, 5));  // outside the rows clears it
  EXPECT_EQ(b.Selected(), -1);
}

// ---- the award

std::string Text(int id) { return "<" + std::to_string(id) + ":%s:%d>"; }
// Id 13216 needs a format with two text places, as the two-tile award fills both. Other ids fall
// back to Text.
std::string TwoTexts(int id) { return id == 13216 ? std::string("[%s then %s]") : Text(id); }
std::string TileName(uint32_t code) { return "T" + std::to_string(code); }

TEST(Award, TextsPerKind) {
  // The fields are seat, value, kind and data, and what the data means depends on the kind. For
  // kind 0 it is the fan number.
  AWARD_BODY a = {-1, 3, 0, 5};
  AWARD_TEXTS t = AwardTexts(a, Text, TileName);
  EXPECT_TRUE(t.bFirst);
  EXPECT_FALSE(t.bSecond);
  EXPECT_EQ(t.nFan, 5);
  EXPECT_EQ(t.first.substr(0, 7), "<13005:");
  a = {-1, 3, 1, 0x21};
  t = AwardTexts(a, Text, TileName);
  // For kind 1 the data is a tile code: 0x21 is 33, which TileName turns into T33.
  EXPECT_EQ(t.first, "T33");
  EXPECT_TRUE(t.bRemoveTools);
  EXPECT_EQ(t.nFan, -1);
  a = {-1, 3, 3, 77};
  // Text 13211 is the outer format here. Text 13213 fills its first place and the data, 77, its
  // second.
  t = AwardTexts(a, [](int id) { return id == 13211 ? std::string("%s=%d") : std::to_string(id); }, TileName);
  EXPECT_TRUE(t.bSecond);
  EXPECT_EQ(t.second, "13213=77");
  // Kind 6 packs two tile codes into the data. The upper half, 0x21, is named first and the lower
  // half, 0x22, second.
  a = {-1, 3, 6, (0x21u << 16) | 0x22u};
  t = AwardTexts(a, TwoTexts, TileName);
  EXPECT_EQ(t.second, "[T33 then T34]");
  for (int kind : {-1, 8, 1000}) {
    a = {-1, 3, kind, 1};
    t = AwardTexts(a, Text, TileName);
    EXPECT_FALSE(t.bFirst || t.bSecond) << kind;
  }
  a = {-1, 3, 0, 5000};  // no such fan
  t = AwardTexts(a, Text, TileName);
  EXPECT_EQ(t.nFan, -1);
  EXPECT_EQ(t.first, "");
}

TEST(Award, BodyAndBlinks) {
  // The numbers are stored lowest byte first: the seat at 0, the value at 8, the kind at 12 and
  // the data at 16. The seat's four 0xFF bytes read as -1.
  uint8_t body[20] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0x22, 0, 0x21, 0};
  AWARD_BODY a;
  EXPECT_FALSE(ReadAwardBody(body, 19, &a));
  ASSERT_TRUE(ReadAwardBody(body, 20, &a));
  EXPECT_EQ(a.nSeat, -1);
  EXPECT_EQ(a.nValue, 3);
  EXPECT_EQ(a.nKind, 1);
  EXPECT_EQ(a.dwData, 0x210022u);
  // A value of 0 selects timer 3 whatever the next checks show for kind 1. With value 3, kinds 0
  // and 1 use timer 1 and kind 4 uses timer 2.
  EXPECT_EQ(AwardBlinkTimer({0, 0, 1, 0}), 3);
  EXPECT_EQ(AwardBlinkTimer({0, 3, 1, 0}), 1);
  EXPECT_EQ(AwardBlinkTimer({0, 3, 0, 0}), 1);
  EXPECT_EQ(AwardBlinkTimer({0, 3, 4, 0}), 2);
  EXPECT_EQ(AwardTimerOfSelector(-1), 3);
  EXPECT_EQ(AwardTimerOfSelector(7), 2);
  // stops once past twice (three times for timer 3) the frame-0 delay
  int c = 0, ticks = 0;
  while (c >= 0 && ticks < 100) c = AwardBlinkStep(1, c, 4), ++ticks;
  // With a delay of 4 the limit is 2 * 4 = 8. Eight ticks count up to it and the ninth goes past
  // and returns -1. Timer 3 has the limit 12 and so takes 13.
  EXPECT_EQ(ticks, 9);
  c = 0, ticks = 0;
  while (c >= 0 && ticks < 100) c = AwardBlinkStep(3, c, 4), ++ticks;
  EXPECT_EQ(ticks, 13);
  EXPECT_EQ(AwardBlinkStep(2, 0, 0), -1);  // an animation without delay draws nothing
  EXPECT_EQ(AwardBlinkStep(2, -1, 5), -1);
}

// ---- the multiple-score choice

TEST(MultipleScore, OfferButtonsAndPrompt) {
  CMultipleScoreModel m;
  // The offer packs the base into the upper half, the current index into the second byte and the
  // highest index into the lowest. The base doubles from button to button, giving 2 to 32.
  m.Offer((2u << 16) | (1u << 8) | 2u, 12, 50);
  EXPECT_EQ(m.CurrentOffer().nBase, 2);
  EXPECT_EQ(m.Choice(), 2);
  const char* labels[5] = {"x2", "x4", "x8", "x16", "x32"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m.Button(i).label, labels[i]);
    EXPECT_EQ(m.Button(i).bEnabled, i <= 2);
    EXPECT_EQ(m.Button(i).bShown, i <= 2);
  }
  EXPECT_EQ(m.Seconds(), 12);
  // a smaller offer lowers the remembered choice; word 13 below 10 shows
  // the buttons up to the current index, disabled
  m.Offer((1u << 16) | (3u << 8) | 1u, 5, 9);
  EXPECT_EQ(m.Choice(), 1);
  EXPECT_TRUE(m.Button(3).bShown);
  EXPECT_FALSE(m.Button(3).bEnabled);
  EXPECT_FALSE(m.Button(4).bShown);
}

TEST(MultipleScore, HostileOffersAreClamped) {
  CMultipleScoreModel m;
  // Both index bytes are 255 and come down to 4, the last button. The upper half is read as
  // signed, hence the base of -1, and the seconds stop at 99.
  m.Offer(0xFFFFFFFFu, 1000, 0);
  EXPECT_EQ(m.CurrentOffer().nHighest, 4);
  EXPECT_EQ(m.CurrentOffer().nCurrent, 4);
  EXPECT_EQ(m.CurrentOffer().nBase, -1);
  EXPECT_EQ(m.Choice(), 4);
  EXPECT_EQ(m.Seconds(), 99);
  m.Offer(0x80000000u, -7, 0);
  EXPECT_EQ(m.Seconds(), 0);
  EXPECT_EQ(m.CurrentOffer().nBase, -32768);
  EXPECT_TRUE(m.Tick());  // a countdown at 0 has run out
  // -32768 * 16 = -524288, so the label has to be computed in more than 16 bits.
  EXPECT_EQ(m.Button(4).label, "x-524288");
}

TEST(MultipleScore, OneAnswerPerOffer) {
  CMultipleScoreModel m;
  EXPECT_FALSE(m.TakeDefault());  // nothing before an offer (never index -1)
  m.Offer((1u << 16) | 2u, 3, 50);
  // Choose refuses until this is set, so the test sets it by hand.
  m.m_bArmed = 1;
  EXPECT_FALSE(m.Tick());
  EXPECT_FALSE(m.Tick());
  EXPECT_TRUE(m.Tick());
  // Running out of time doesn't answer by itself. The choice made right after the last tick still
  // counts, and it uses up the offer.
  EXPECT_TRUE(m.Choose(m.Choice()));
  EXPECT_FALSE(m.TakeDefault());  // answered: no second message
  EXPECT_FALSE(m.Choose(1));
  // a click while not armed sends nothing; the default then sends it once
  m.Offer((1u << 16) | 2u, 3, 50);
  EXPECT_FALSE(m.Choose(1));
  // The refused click is still remembered: the choice goes to 1, and that is what TakeDefault then
  // answers with.
  EXPECT_EQ(m.Choice(), 1);
  EXPECT_TRUE(m.TakeDefault());
  EXPECT_FALSE(m.TakeDefault());
  // After the id 0xB00A comes the length 12, which counts the bytes after the first eight: the two
  // arguments and a zero word.
  std::vector<uint8_t> msg = CMultipleScoreModel::Message(3, 2);
  const std::vector<uint8_t> want = {0x0A, 0xB0, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(msg, want);
  uint32_t offer;
  int32_t seconds;
  // The offer starts at byte 4 and the seconds at byte 8, both with the lowest byte first.
  const uint8_t body[12] = {0, 0, 0, 0, 2, 1, 2, 0, 12, 0, 0, 0};
  EXPECT_FALSE(ReadMultipleBody(body, 11, &offer, &seconds));
  ASSERT_TRUE(ReadMultipleBody(body, 12, &offer, &seconds));
  EXPECT_EQ(offer, 0x00020102u);
  EXPECT_EQ(seconds, 12);
}

// ---- the win/fail list

TEST(WinFail, PagingAndCountdown) {
  CWinFailModel w;
  w.Show(5, 10);
  EXPECT_TRUE(w.NeedsScrollBar());
  EXPECT_EQ(w.Shown(), 3);
  w.SetFirst(2);
  EXPECT_EQ(w.Shown(), 3);  // lines 3 to 5
  w.SetFirst(4);
  EXPECT_EQ(w.Shown(), 1);
  // Showing the list again resets the first line, which was left at 4.
  w.Show(5, 10);
  EXPECT_EQ(w.First(), 0);
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(w.Tick());
  EXPECT_TRUE(w.Tick());
  // A negative time means no countdown at all, unlike 0 or a running one.
  w.Show(2, -1);
  EXPECT_FALSE(w.NeedsScrollBar());
  EXPECT_FALSE(w.Counting());
  // Lies beyond the two lines, so the count shown must stop at 0 and not turn negative.
  w.SetFirst(99);
  EXPECT_EQ(w.Shown(), 0);
}

}  // namespace

namespace {

// Random records for a bounded time (about a second): the record view,
// the layout and the timers never index outside and always settle.
TEST(ResultFuzz, RandomRecordsStayInBounds) {
  // The fixed seed repeats the same sequence of records on each run, though the clock decides how
  // far into it a run gets.
  std::mt19937 rng(20381);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  int rounds = 0;
  std::vector<uint8_t> msg(RESULT_RECORD_SIZE + 16);
  while (std::chrono::steady_clock::now() < end || rounds < 100) {
    for (uint8_t& b : msg) b = uint8_t(rng());
    RESULT_RECORD r;
    // About three quarters of the rounds use the full buffer. The others take a random shorter
    // size, which may or may not still hold a record.
    const size_t size = rng() % 4 ? msg.size() : rng() % msg.size();
    if (!ReadResultRecord(msg.data(), size, &r)) {
      EXPECT_LT(size, RESULT_RECORD_SIZE);
      ++rounds;
      continue;
    }
    // A random 32-bit shape is hardly ever 0, so half of the rounds are steered to it. The next
    // line likewise brings the meld count to between -2 and 7, around both ends of the usable
    // range.
    if (rng() % 2) r.fan.nHandShape = 0;
    if (rng() % 2) r.fan.nMeldCount = int32_t(rng() % 10) - 2;
    std::vector<RESULT_TILE> t = BuildHandTiles(&r.fan, 24, 108, 24, 152, 28, 38);
    EXPECT_LE(t.size(), size_t(RESULT_MAX_TILES));
    for (const RESULT_TILE& x : t) {
      ASSERT_TRUE(ResultTileCodeOk(x.dwCode));
      ASSERT_TRUE(x.nSet == 9 || x.nSet == 19);
    }
    const int sound = ResultSoundId(r, int(rng() % 4));
    EXPECT_TRUE(sound == 32 || sound == 33 || sound == 34 || sound == 35 || sound == 36 || sound == 40);
    CResultFlow flow;
    // Countdown, delay and score changes come straight from the random record, and the digit limit
    // covers -128 to 127, so negative limits are tried too.
    flow.Start(ResultHasWinner(r), 1000, r.nCountdown, ResultStartButton(false, r.nStartDelay, r.anScore[0]),
               int(rng() % 40), r.anScore, int(int8_t(rng())));
    // The tick limit lets a roll that doesn't settle show up in the next check instead of blocking
    // the run.
    for (int tick = 0; tick < 300 && flow.Period(RESULT_TIMER_ROLL); ++tick) flow.Tick(RESULT_TIMER_ROLL);
    EXPECT_EQ(0, flow.Period(RESULT_TIMER_ROLL));
    EXPECT_GE(flow.Period(RESULT_TIMER_START), 0);
    EXPECT_LE(flow.Period(RESULT_TIMER_START), 3600000);
    ++rounds;
  }
  EXPECT_GT(rounds, 100);
}

}  // namespace
