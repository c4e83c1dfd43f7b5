// The frame's clocks, effect records, dice speeds, tips, sound schemes and
// claims, over the real sprite list.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "app/FrameAnim.h"
#include "app/FrameClock.h"
#include "client/ClientTile.h"
#include "client/GameProtocol.h"
#include "client/RenderLevels.h"
#include "client/SpriteList.h"
#include "platform/services/QMUtil.h"
#include "tests/support/StubClientFrame.h"

namespace {

// A frame with a real sprite list that records what the clocks ask of it;
// posted messages wait in a queue until the test lets the main thread run.
class CClockFrame : public CStubClientFrame, public IAnimationSink {
 public:
  // The two pointers go in while the members declared after clocks, such as posted and timers, are
  // not built yet, so the clocks' constructor may keep the pointers but must not call back into
  // the frame.
  CClockFrame() : clocks(this, this) {}
  CSpriteList* GetSpriteList() override { return &list; }
  bool IsLookOn() override { return lookOn; }
  // Nothing is handled here: a message posted during list.Advance takes effect only when RunPosted
  // hands it back to the clocks. The gap between the two is what the stale-post test works with.
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
    posted.push_back({msg, wParam, lParam});
  }
  void SetFrameTimer(int id, int ms) override { timers.push_back({id, ms}); }
  void FlashMainWindow() override { ++flashes; }
  // A sound is kept as its group and id alone, so expectations compare pairs such as (6, 31).
  int PlayGameSound(int group, int id, int, int, uint32_t) override {
    sounds.push_back({group, id});
    return 1;
  }
  // Requests pile up as bits until a test clears them, so checking that one later call asked for a
  // layer needs redraws set to 0 first.
  void RequestRedraw(uint32_t layers) override { redraws |= layers; }
  // The clocks were given this frame as their sink, so the events of their list entries arrive
  // here and go straight back to them.
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override { return clocks.OnAnimEvent(event, record); }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }

  // The main thread's message loop: what the render thread posted.
  void RunPosted() {
    std::vector<Posted> now;
    // The queue is emptied before the handlers run. A handler may post again, and growing the
    // vector under the loop would invalidate its iterators; such a post waits for the next run
    // instead.
    now.swap(posted);
    for (const Posted& p : now) {
      // Both handlers take lParam back as unsigned, and the time-out also gets wParam. From these
      // and their own state they must tell a post of an earlier clock. Other message numbers are
      // dropped.
      if (p.msg == FRAME_MSG_CLOCK_WARNING) clocks.OnClockWarning(uint32_t(p.lParam));
      if (p.msg == FRAME_MSG_TURN_CLOCK_OUT) clocks.OnTurnClockOut(int(p.wParam), uint32_t(p.lParam));
    }
  }
  // n seconds of the render thread, the main thread running after each tick.
  void Seconds(int n) {
    // Quarter-second steps match the waiting clock's 250 ms frames and go four to a turn clock's
    // 1000 ms frame, so 11 seconds are 44 advances and 11 turn ticks.
    for (int i = 0; i < n * 4; ++i) {
      list.Advance(250);
      RunPosted();
    }
  }
  // Looked up anew at each call, because a removal from the list leaves an id without a record.
  // The result is null then, so tests assert it before reading fields.
  const ANIM_RECORD* Turn() { return list.Find(clocks.TurnClockId()); }
  const ANIM_RECORD* Wait() { return list.Find(clocks.WaitClockId()); }

  struct Posted {
    uint32_t msg, wParam;
    int32_t lParam;
  };
  // Declared before clocks, so it is built first and destroyed last and outlives the object that
  // works on it.
  CSpriteList list;
  CFrameClocks clocks;
  bool lookOn = false;
  std::vector<Posted> posted;
  std::vector<std::pair<int, int>> timers, sounds;
  int flashes = 0;
  uint32_t redraws = 0;
};

TEST(FrameClocks, OwnTurnClockWarnsAtItsLastFourTicksThenStartsTheTimeOut) {
  CClockFrame f;
  f.clocks.StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 15);
  ASSERT_TRUE(f.Turn());
  EXPECT_EQ(ANIM_KIND_TURN_CLOCK, f.Turn()->nKind);
  EXPECT_EQ(15u, f.Turn()->nFrameCount);
  EXPECT_EQ(1000u, f.Turn()->nInterval);
  EXPECT_EQ(ANIM_MODE_HOLD, f.Turn()->nMode);
  EXPECT_EQ(uint32_t(ANIM_EVENT_STOP | ANIM_EVENT_FRAME), f.Turn()->dwEventMask);
  EXPECT_EQ(100, f.Turn()->nLayer);
  EXPECT_TRUE(f.clocks.IsTurnClockRunning());
  // Of the 15 ticks the first 11 pass silently; the 4 that follow must bring one flash and one
  // sound apiece, which makes the totals of 4 below.
  f.Seconds(11);
  EXPECT_EQ(0, f.flashes);
  EXPECT_TRUE(f.sounds.empty());
  f.Seconds(4);
  EXPECT_EQ(4, f.flashes);
  ASSERT_EQ(4u, f.sounds.size());
  EXPECT_EQ(std::make_pair(6, 31), f.sounds[0]);
  EXPECT_FALSE(f.clocks.IsTurnClockRunning());
  // Running out at the own seat does not act at once: it starts a single frame timer of 10 ms. It
  // also shows no waiting clock, unlike an early stop or another seat's clock.
  ASSERT_EQ(1u, f.timers.size());
  EXPECT_EQ(std::make_pair(int(FRAME_TIMER_TIMEOUT), 10), f.timers[0]);
  EXPECT_FALSE(f.clocks.IsWaitClockShown());
  EXPECT_NE(0u, f.redraws & LAYER_SCENE);
  // the stopped clock stays in the list, not drawn (not running)
  ASSERT_TRUE(f.Turn());
  EXPECT_EQ(uint32_t(ANIM_STATE_STOPPED), f.Turn()->nState);
}

TEST(FrameClocks, AnotherSeatsClockEndsInTheWaitingClockAtThatSeat) {
  CClockFrame f;
  // Seat 1 is not the own one, so the same run-out takes the other branch: no timer, flash or
  // sound, and the waiting clock carries the seat in nParam.
  f.clocks.StartTurnClock(1, 5);
  f.Seconds(5);
  EXPECT_TRUE(f.timers.empty());
  EXPECT_EQ(0, f.flashes);
  EXPECT_TRUE(f.sounds.empty());
  EXPECT_TRUE(f.clocks.IsWaitClockShown());
  ASSERT_TRUE(f.Wait());
  EXPECT_EQ(ANIM_KIND_WAIT_CLOCK, f.Wait()->nKind);
  EXPECT_EQ(1u, f.Wait()->nParam);
  EXPECT_EQ(uint32_t(ANIM_STATE_PLAYING), f.Wait()->nState);
  EXPECT_EQ(ANIM_MODE_LOOP, f.Wait()->nMode);
  EXPECT_EQ(15u, f.Wait()->nFrameCount);
  EXPECT_EQ(250u, f.Wait()->nInterval);
  // the sandglass keeps turning
  f.Seconds(10);
  // Ten seconds are 40 frames of 250 ms, more than two rounds of the 15 pictures, so an entry that
  // did not loop would have stopped by now.
  EXPECT_EQ(uint32_t(ANIM_STATE_PLAYING), f.Wait()->nState);
}

TEST(FrameClocks, AnEarlyStopShowsTheWaitingClockWithoutAnArrowAndNoTimeOut) {
  CClockFrame f;
  f.clocks.StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 15);
  f.Seconds(3);
  f.clocks.StopTurnClock();
  EXPECT_FALSE(f.clocks.IsTurnClockRunning());
  EXPECT_TRUE(f.clocks.IsWaitClockShown());
  ASSERT_TRUE(f.Wait());
  // All bits set stands for no seat: after an early stop nobody is pointed at, while a run-out at
  // another seat leaves that seat's number here.
  EXPECT_EQ(uint32_t(-1), f.Wait()->nParam);
  // Only 12 of the 15 seconds were left, so 20 more would reach the warnings and the time-out if
  // the stopped clock still counted.
  f.Seconds(20);
  EXPECT_TRUE(f.timers.empty());
  EXPECT_EQ(0, f.flashes);
  // a stopped clock vanishes: nothing moves, so it asks for the redraw
  f.redraws = 0;
  // The bits were cleared just before, so a sprite layer bit found afterwards must come from this
  // call.
  f.clocks.StopWaitClock();
  EXPECT_FALSE(f.clocks.IsWaitClockShown());
  EXPECT_NE(0u, f.redraws & LAYER_SPRITES);
}

TEST(FrameClocks, EachClockKeepsOneEntryAndStartingOneStopsTheOther) {
  CClockFrame f;
  f.clocks.ShowWaitClock(2);
  // The ids are kept to prove that later starts reuse the entries. Four starts in this test must
  // still leave two entries in the list, or it would grow by one with each turn.
  const uint32_t wait = f.clocks.WaitClockId();
  f.clocks.StartTurnClock(0, 10);
  const uint32_t turn = f.clocks.TurnClockId();
  EXPECT_FALSE(f.clocks.IsWaitClockShown());
  EXPECT_EQ(uint32_t(ANIM_STATE_STOPPED), f.Wait()->nState);
  f.Seconds(2);
  // a new turn restarts the same entry with the new values
  f.clocks.StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 20);
  EXPECT_EQ(turn, f.clocks.TurnClockId());
  EXPECT_EQ(20u, f.Turn()->nFrameCount);
  // The count starts over as well: the two seconds spent on the first turn must not shorten the
  // second. The screen seat goes to nParam, 3 for the own one.
  EXPECT_EQ(0u, f.Turn()->nFrame);
  EXPECT_EQ(3u, f.Turn()->nParam);
  f.clocks.ShowWaitClock(0);
  EXPECT_EQ(wait, f.clocks.WaitClockId());
  EXPECT_FALSE(f.clocks.IsTurnClockRunning());
  EXPECT_EQ(0u, f.Wait()->nParam);
  EXPECT_EQ(2, f.list.GetCount());
  // Longer than the 20 seconds of the replaced turn clock, so a time-out it still owed would show
  // up in timers.
  f.Seconds(25);
  EXPECT_TRUE(f.timers.empty());
}

TEST(FrameClocks, WhatARunningClockPostedIsStaleOnceTheMainThreadMovedOn) {
  // the main thread started the next turn, or a decision stopped the clock,
  // before it read the time-out
  for (int next = 0; next < 2; ++next) {
    CClockFrame f;
    f.clocks.StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 2);
    // Eight steps of 250 ms end the 2 second clock. RunPosted is left out on purpose, so its
    // warnings and time-out stay queued while the main thread goes on to the stop or the next
    // turn.
    for (int i = 0; i < 8; ++i) f.list.Advance(250);  // ran out; the posts wait
    ASSERT_FALSE(f.posted.empty());
    if (next)
      f.clocks.StartTurnClock(1, 10);
    else
      f.clocks.StopTurnClock();
    // The old posts arrive late. Acting on them would flash for a finished turn and start the
    // time-out of a decision already made, so they must change nothing.
    f.RunPosted();
    EXPECT_TRUE(f.timers.empty()) << next;
    EXPECT_EQ(0, f.flashes) << next;
    EXPECT_EQ(next != 0, f.clocks.IsTurnClockRunning());
    EXPECT_EQ(next == 0, f.clocks.IsWaitClockShown());
  }
}

TEST(FrameClocks, WatchersGetNoWarningAndExtraTimeLengthensOnlyThatSeatsClock) {
  CClockFrame f;
  f.lookOn = true;
  f.clocks.StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 5);
  // The running clock is the own seat's, so seat 1's extra time has to be ignored. The next call
  // names the right seat and adds to the total, 5 + 10 = 15.
  f.clocks.ExtendTurnClock(1, 30);
  EXPECT_EQ(5u, f.Turn()->nFrameCount);
  f.clocks.ExtendTurnClock(CLOCK_OWN_SCREEN_SEAT, 10);
  EXPECT_EQ(15u, f.Turn()->nFrameCount);
  f.Seconds(15);
  EXPECT_EQ(0, f.flashes);
  // Being a watcher silences the warnings only; the clock still runs out and starts its timer.
  EXPECT_EQ(1u, f.timers.size());
  // nothing for a clock of no seconds
  f.clocks.StartTurnClock(2, 0);
  EXPECT_FALSE(f.clocks.IsTurnClockRunning());
}

TEST(FrameClocks, ClocksComeBackAfterTheirEntriesLeftTheList) {
  CClockFrame f;
  f.clocks.StartTurnClock(0, 5);
  // The clocks are not told of this, so the id they hold now leads nowhere. The next start must
  // notice and add a new entry instead of restarting one that is gone.
  f.list.Remove(ANIM_ID_ALL);
  f.clocks.StartTurnClock(2, 7);
  ASSERT_TRUE(f.Turn());
  EXPECT_EQ(7u, f.Turn()->nFrameCount);
  EXPECT_EQ(uint32_t(ANIM_STATE_PLAYING), f.Turn()->nState);
}

// A draw or discard flight is short when both offsets are below 150 in size, taken per axis:
// (-149, 149) counts as short, 150 does not. Its frames are halved and rounded up, so 9 becomes 5
// and 7 becomes 4. Other kinds keep their count. With animation off the result is 1 for whatever
// kind.
TEST(FrameAnimation, RequestsAreShortenedForShortFlightsAndOneFrameWithoutAnimation) {
  struct Case {
    uint32_t kind;
    int x, y;
    uint32_t frames;
    bool animate;
    uint32_t want;
  } cases[] = {
      {ANIM_KIND_TILE_DISCARD, 100, 0, 10, true, 5},    {ANIM_KIND_TILE_DISCARD, 100, -100, 9, true, 5},
      {ANIM_KIND_TILE_DRAW, -149, 149, 7, true, 4},     {ANIM_KIND_TILE_DISCARD, 150, 0, 10, true, 10},
      {ANIM_KIND_TILE_DRAW, 0, -150, 10, true, 10},     {ANIM_KIND_TILE_MOVE, 10, 10, 10, true, 10},
      {ANIM_KIND_TILE_DISCARD, 100, 0, 10, false, 1},   {ANIM_KIND_SEAT_EFFECT, 0, 0, 16, false, 1},
      {ANIM_KIND_WIN_EFFECT, 0, 0, 12, true, 12},
  };
  for (const Case& c : cases) {
    ANIM_RECORD r;
    std::memset(&r, 0, sizeof r);
    r.nKind = c.kind;
    r.nX = c.x;
    r.nY = c.y;
    r.nFrameCount = c.frames;
    ApplyFrameAnimationRule(&r, c.animate);
    EXPECT_EQ(c.want, r.nFrameCount) << c.kind << " " << c.x << "," << c.y << " " << c.frames;
  }
}

TEST(FrameAnimation, TurnClockDigitCells) {
  const ThemeRect number = {500, 300, 514, 324};  // 14 x 24 digits
  struct Case {
    uint32_t count, frame;
    int tens, ones;
  } cases[] = {{15, 0, 1, 5}, {15, 6, 0, 9}, {15, 15, 0, 0}, {30, 1, 2, 9}, {250, 0, 9, 9}, {5, 9, 0, 0}};
  // The number shown is count minus frame, held between 0 and 99: 15 - 6 gives 09, 250 gives 99,
  // and frame 9 of 5 gives 00 instead of wrapping below zero.
  for (const Case& c : cases) {
    FRAME_CELL cell[2];
    TurnClockDigits(c.count, c.frame, number, cell);
    EXPECT_EQ(c.tens * 14, cell[0].srcX) << c.count << "-" << c.frame;
    EXPECT_EQ(0, cell[0].srcY);
    // Tens come from the picture's top row and ones from the row 24 below. The digit picks the
    // column, so a 9 starts at 9 * 14 = 126.
    EXPECT_EQ(c.ones * 14, cell[1].srcX) << c.count << "-" << c.frame;
    EXPECT_EQ(24, cell[1].srcY);
    EXPECT_EQ(500, cell[0].x);
    EXPECT_EQ(514, cell[1].x);
    EXPECT_EQ(300, cell[1].y);
    EXPECT_EQ(14, cell[1].w);
    EXPECT_EQ(24, cell[1].h);
  }
}

TEST(FrameAnimation, EffectFramesAndTheSeatEffectsPictureWithoutFrames) {
  // Frames are counted from 1 and pictures from 0, so frame 5 shows picture 4; frame 0 is held at
  // picture 0.
  EXPECT_EQ(0, EffectFrame(0));
  EXPECT_EQ(0, EffectFrame(1));
  EXPECT_EQ(4, EffectFrame(5));
  EXPECT_EQ(0, SeatEffectFrame(0, 8));
  EXPECT_EQ(7, SeatEffectFrame(8, 8));
  // With 8 pictures the ninth frame starts the round again, and frame 12 gives (12 - 1) % 8 = 3. A
  // count of 0 answers -1, since there is nothing to divide by or to draw.
  EXPECT_EQ(0, SeatEffectFrame(9, 8));
  EXPECT_EQ(3, SeatEffectFrame(12, 8));
  EXPECT_EQ(-1, SeatEffectFrame(5, 0));
}

TEST(FrameAnimation, WinEffectParameter) {
  struct Case {
    int picture, winner, payer;
  } cases[] = {{1, 2, 2}, {6, 0, 3}, {12, 3, 1}, {0xFFFF, 255, 255}};
  for (const Case& c : cases) {
    // Each seat gets one byte and the picture the upper half: picture 12, winner 3 and payer 1
    // pack to 0x000C0301. The last case fills every bit, so a sign or an overlap would show.
    const uint32_t p = PackWinEffect(c.picture, c.winner, c.payer);
    // the layout of the win handler's records: picture << 16 | winner * 256 + payer
    EXPECT_EQ(uint32_t(c.picture) << 16 | uint32_t(c.winner * 256 + c.payer), p);
    const WIN_EFFECT_PARAM u = UnpackWinEffect(p);
    EXPECT_EQ(c.picture, u.picture);
    EXPECT_EQ(c.winner, u.winner);
    EXPECT_EQ(c.payer, u.payer);
  }
  EXPECT_EQ(12, PaoPicture(6));
  EXPECT_EQ(8, PaoPicture(1));
}

TEST(FrameAnimation, SeatEffectAndClaimLabelRecords) {
  // A made-up address that is compared but not called: the record builders may only store the
  // sink.
  IAnimationSink* sink = reinterpret_cast<IAnimationSink*>(0x1000);
  const ThemeRect avatar = {100, 40, 180, 140};
  struct Case {
    int width;
    uint32_t delay;
    int repeat;
    int x;
    uint32_t frames;
  } cases[] = {{36, 8, 2, 122, 16}, {80, 8, 1, 100, 8}, {120, 5, 3, 80, 15}, {36, 0, 2, 122, 0}};
  // The picture is centred on the 80 wide avatar, so width 36 starts at 100 + 22 = 122 and width
  // 120 overhangs to 80. Frames are delay times repeat, 8 * 2 = 16, and a delay of 0 gives 0
  // frames.
  for (const Case& c : cases) {
    const ANIM_RECORD r = SeatEffectRecord(avatar, c.width, c.delay, c.repeat, 1, sink);
    EXPECT_EQ(c.x, r.nX);
    EXPECT_EQ(40, r.nY);
    EXPECT_EQ(c.frames, r.nFrameCount);
    EXPECT_EQ(9, r.nLayer);
    EXPECT_EQ(200u, r.nInterval);
    EXPECT_EQ(ANIM_MODE_ONCE, r.nMode);
    EXPECT_EQ(ANIM_KIND_SEAT_EFFECT, r.nKind);
    EXPECT_EQ(1u, r.nParam);
    EXPECT_EQ(0u, r.dwEventMask);
    EXPECT_EQ(sink, r.pSink);
  }
  // Unlike the seat effect, the label takes the rectangle's top left corner as it stands.
  const ANIM_RECORD label = ClaimLabelRecord({300, 200, 400, 260}, 2, 1500, sink);
  EXPECT_EQ(300, label.nX);
  EXPECT_EQ(200, label.nY);
  EXPECT_EQ(80, label.nLayer);
  EXPECT_EQ(1500u, label.nInterval);
  EXPECT_EQ(2u, label.nFrameCount);
  EXPECT_EQ(2u, label.nParam);
  EXPECT_EQ(40u, label.dwEventMask);
}

TEST(FrameAnimation, DiceSpeedsFromASeededGenerator) {
  for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
    CQMRandom r;
    r.SetSeed(seed);
    const DICE_SPEEDS d = MakeDiceSpeeds(r);
    // the same draws in the same order
    CQMRandom q;
    q.SetSeed(seed);
    // The order of draws is part of the contract: s, g, then the four x values, then the four y
    // values. Swapping two of them changes the throw that a seed gives.
    const int s = q.Rand(5) + 6, g = q.Rand(2) + 4;
    int x = q.Rand(s) + s;
    EXPECT_EQ(x, d.x[0]) << seed;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(x += q.Rand(s) + g, d.x[i]) << seed;
    int y = q.Rand(s) + s;
    EXPECT_EQ(y, d.y[0]) << seed;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(y += q.Rand(s) + g, d.y[i]) << seed;
    // the bounds of the series
    EXPECT_GE(d.x[0], 6);
    // s is at most 10, so the first speed is at most 9 + 10 = 19; a later step adds at most 9 + 5
    // = 14 and at least 4.
    EXPECT_LE(d.x[0], 19);
    for (int i = 1; i < 4; ++i) {
      EXPECT_GE(d.x[i] - d.x[i - 1], 4);
      EXPECT_LE(d.x[i] - d.x[i - 1], 14);
    }
    double vx[4], vy[4];
    // The stored speeds are magnitudes and the die's index picks the signs: dice 0 and 3 go left
    // and down, 1 and 2 right and up.
    for (int i = 0; i < 4; ++i) DiceVelocity(d, i, &vx[i], &vy[i]);
    EXPECT_EQ(-d.x[0], vx[0]);
    EXPECT_EQ(d.y[0], vy[0]);
    EXPECT_EQ(d.x[1], vx[1]);
    EXPECT_EQ(-d.y[1], vy[1]);
    EXPECT_EQ(d.x[2], vx[2]);
    EXPECT_EQ(-d.y[2], vy[2]);
    EXPECT_EQ(-d.x[3], vx[3]);
    EXPECT_EQ(d.y[3], vy[3]);
  }
  const ThemeRect area = {10, 20, 110, 220};
  struct Corner {
    int seat, x, y;
  } corners[] = {{0, 10, 220}, {1, 10, 20}, {2, 110, 20}, {3, 110, 220}};
  // Seats go round from the bottom left corner by way of the top left and top right to the bottom
  // right.
  for (const Corner& c : corners) {
    const ThemePoint p = DiceStartCorner(area, c.seat);
    EXPECT_EQ(c.x, p.x) << c.seat;
    EXPECT_EQ(c.y, p.y) << c.seat;
  }
}

TEST(FrameRules, ButtonTipStrings) {
  SETTINGS_RECORD on, off;
  std::memset(&on, 0, sizeof on);
  std::memset(&off, 0, sizeof off);
  // Only these three settings matter to the tips tested here; the rest stay zero in both records.
  on.EnableAnimate = on.Watchable = on.EnableSound = 1;
  struct Case {
    int index;
    const SETTINGS_RECORD* settings;
    bool autoPlay;
    int want;
  } cases[] = {
      {0, &on, false, 0},     {1, &on, false, 0},     {2, &on, false, 0},      {3, &on, false, 13238},
      {6, &off, false, 13241}, {7, &on, false, 13242}, {7, &off, false, 13252}, {8, &on, false, 13243},
      {8, &off, false, 13253}, {9, &on, false, 13244}, {9, &off, false, 13254}, {10, &on, false, 0},
      {11, &on, false, 13246}, {14, &on, false, 13249}, {14, &on, true, 13255}, {16, &off, false, 13251},
      {17, &on, false, 0},    {18, &on, false, 0},    {-1, &on, false, 0},
  };
  // A tip's id is 13235 plus the index, so button 8 has 13243. Buttons 7 to 9 add 10 while their
  // setting is off, and button 14 has 13255 during auto-play. 0 means no tip, also for an index
  // out of range.
  for (const Case& c : cases) EXPECT_EQ(c.want, ButtonTipStringId(c.index, *c.settings, c.autoPlay)) << c.index;
}

TEST(FrameRules, ListenModeTakesTheChosenSchemeForDiscardsClaimsAndWins) {
  SETTINGS_RECORD s;
  std::memset(&s, 0, sizeof s);
  s.Language = 7;
  struct Case {
    int group, id;
    bool chosen;
  } cases[] = {{2, 0x123, true}, {4, 1, true},  {4, 2, true},  {4, 4, true},  {4, 8, true},  {4, 64, true},
               {4, 16, false},   {4, 3, false}, {5, 21, true}, {5, 25, true}, {5, 20, false}, {5, 26, false},
               {1, 3, false},    {6, 31, false}, {6, 37, false}};
  for (int listen = 0; listen < 2; ++listen) {
    s.ListenMode = uint32_t(listen);
    for (const Case& c : cases) {
      // The scheme is both input and output, so it is set to 3 again for each case; where the rule
      // does not apply the function must leave it alone.
      uint32_t scheme = 3;
      MapSoundScheme(s, c.group, c.id, &scheme);
      EXPECT_EQ(listen && c.chosen ? 7u : 3u, scheme) << listen << " " << c.group << "/" << c.id;
    }
  }
}

TEST(FrameRules, OnlyAbsoluteWebAddressesAreOpened) {
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"http://shop.veko-game.com/", "http://shop.veko-game.com/"},
      {"https://a.example/x?y=1", "https://a.example/x?y=1"},
      {"www.example.com", "http://www.example.com"},
      {"file:///c:/windows/system32/calc.exe", ""},
      {"c:\\windows\\notepad.exe", ""},
      {"http://a.example/\" -x", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(c.want), SafeWebAddress(c.in, 260)) << c.in;
  char full[8];
  // No NUL within the 8 bytes: the search for the end must stop at the given size, and an
  // unterminated text yields an empty result, as a null pointer does.
  std::memset(full, 'h', sizeof full);
  EXPECT_EQ("", SafeWebAddress(full, sizeof full));
  EXPECT_EQ("", SafeWebAddress(nullptr, 10));
}

}  // namespace
