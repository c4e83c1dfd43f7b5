// The render loop's decisions with a scripted clock and wait: when a tick
// draws, from which level, when the loop rests and wakes, and when it ends.
#include <deque>
#include <functional>
#include <thread>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "client/RenderLoop.h"
#include "client/SpriteList.h"
#include "client/tests/SpriteTestSupport.h"

using namespace clienttest;

namespace {

class CScriptedLoop : public CRenderLoop {
 public:
  explicit CScriptedLoop(CSpriteList* list, int period = 31) {
    m_pSpriteList = list;
    m_nPeriod = period;
  }
  void ClearList() { m_pSpriteList = nullptr; }

  std::deque<bool> waits;      // WaitTick's answers; stop when none are left
  std::deque<uint32_t> ticks;  // TickCount's answers
  std::vector<uint32_t> frames;
  std::vector<int> waitedPeriods;
  int shown = 0, prepared = 0;
  bool listLockedWhileDrawing = false;
  int throwOnFrame = -1;
  std::function<void()> onWait;
  // WaitRest's answers; with none left a rest is one more WaitTick.
  std::deque<bool> restAnswers;
  std::function<void()> onRest, onFrame;
  int rests = 0, wakes = 0;

 protected:
  bool WaitRest() override {
    if (restAnswers.empty()) return WaitTick(m_nPeriod);
    ++rests;
    if (onRest) onRest();
    const bool go = restAnswers.front();
    restAnswers.pop_front();
    return go;
  }
  void WakeRest() override { ++wakes; }
  bool WaitTick(int period) override {
    waitedPeriods.push_back(period);
    if (onWait) onWait();
    if (waits.empty()) return false;
    const bool go = waits.front();
    waits.pop_front();
    return go;
  }
  uint32_t TickCount() override {
    const uint32_t t = ticks.front();
    if (ticks.size() > 1) ticks.pop_front();
    return t;
  }
  void Prepare() override { ++prepared; }
  void RenderFrame(uint32_t level) override {
    frames.push_back(level);
    if (onFrame) onFrame();
    if (int(frames.size()) - 1 == throwOnFrame) throw std::runtime_error("drawing failed");
  }
  void ShowFrame() override { ++shown; }
};

// An owner that lowers the frame being decided from its event.
class CLoweringSink : public IAnimationSink {
 public:
  explicit CLoweringSink(CRenderLoop* loop) : m_loop(loop) {}
  int OnAnimEvent(uint32_t, ANIM_RECORD*) override {
    m_loop->InvalidateFlags(level);
    return 0;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }
  uint32_t level = LAYER_BACKGROUND;

 private:
  CRenderLoop* m_loop;
};

TEST(RenderLoop, ATickDrawsOnlyWhenAnEntryMovedOrARedrawWasAsked) {
  struct Case {
    const char* what;
    bool playing;         // one entry of 31 ms
    uint32_t elapsed;     // since the last tick
    uint32_t request;     // pending before the tick
    bool drawn;
    uint32_t level;
  } cases[] = {
      {"nothing", false, 31, 0, false, 0},
      {"an entry below its interval", true, 30, 0, false, 0},
      {"an entry that moved", true, 31, 0, true, LAYER_SPRITES},
      {"a scene request", false, 31, LAYER_SCENE, true, LAYER_SCENE},
      {"a background request and a move", true, 40, LAYER_BACKGROUND, true, LAYER_BACKGROUND},
      {"a sprite request", false, 31, LAYER_SPRITES, true, LAYER_SPRITES},
      {"no time passed, nothing asked", true, 0, 0, false, 0},
      {"no time passed, a scene request", true, 0, LAYER_SCENE, true, LAYER_SCENE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSpriteList list;
    if (c.playing) AddPlaying(list, 31);
    CScriptedLoop loop(&list);
    loop.Tick(992);  // sets the last time, 32 whole intervals
    loop.frames.clear();
    loop.shown = 0;
    if (c.request) loop.Invalidate(c.request);
    EXPECT_EQ(c.drawn, loop.Tick(992 + c.elapsed));
    EXPECT_EQ(c.drawn ? 1u : 0u, loop.frames.size());
    EXPECT_EQ(c.drawn ? 1 : 0, loop.shown);
    if (c.drawn) {
      EXPECT_EQ(c.level, loop.frames[0]);
    }
    EXPECT_EQ(0u, loop.GetPendingLevel()) << "a drawn frame takes what was pending";
  }
}

TEST(RenderLoop, AnOwnersEventLowersTheFrameItIsPartOf) {
  CSpriteList list;
  CScriptedLoop loop(&list);
  CLoweringSink sink(&loop);
  sink.level = LAYER_SCENE;
  AddPlaying(list, 31, &sink);
  loop.Tick(0);
  loop.frames.clear();
  loop.Invalidate(LAYER_SPRITES);
  EXPECT_TRUE(loop.Tick(31));
  EXPECT_EQ((std::vector<uint32_t>{LAYER_SCENE}), loop.frames);
  // the next frame starts again from the sprites
  sink.level = LAYER_SPRITES;
  EXPECT_TRUE(loop.Tick(62));
  EXPECT_EQ(LAYER_SPRITES, loop.frames.back());
  EXPECT_EQ(2, loop.prepared);
}

TEST(RenderLoop, ElapsedTimeIsMeasuredAcrossTheTickCountsWrap) {
  CSpriteList list;
  const uint32_t id = AddPlaying(list, 10);
  CScriptedLoop loop(&list);
  loop.Tick(0xFFFFFFF0u);
  list.Find(id)->nFrame = 0;
  loop.Tick(0x10u);  // 32 ms later
  EXPECT_EQ(3u, list.Find(id)->nFrame);
  EXPECT_EQ(2u, list.Find(id)->nElapsed);
}

TEST(RenderLoop, TheLoopTicksEveryPeriodUntilTheWaitSaysStop) {
  CSpriteList list;
  AddPlaying(list, 31);
  CScriptedLoop loop(&list, 31);
  loop.waits = {true, true, true};
  loop.ticks = {0, 31, 62, 62};
  loop.Run();
  EXPECT_EQ((std::vector<int>{31, 31, 31, 31}), loop.waitedPeriods);
  // the third tick saw no time pass
  EXPECT_EQ((std::vector<uint32_t>{LAYER_SPRITES, LAYER_SPRITES}), loop.frames);
}

TEST(RenderLoop, TheLoopEndsWhenTheListIsTakenAway) {
  CSpriteList list;
  CScriptedLoop loop(&list);
  loop.waits = {true, true, true, true};
  loop.ticks = {0, 31, 62};
  int waited = 0;
  loop.onWait = [&] {
    if (++waited == 2) loop.ClearList();
  };
  loop.Invalidate(LAYER_BACKGROUND);
  loop.Run();
  EXPECT_EQ(2, waited);
  EXPECT_EQ((std::vector<uint32_t>{LAYER_BACKGROUND}), loop.frames);
}

TEST(RenderLoop, AFailingTickEndsOnlyItselfAndReleasesTheLock) {
  CSpriteList list;
  AddPlaying(list, 31);
  CScriptedLoop loop(&list);
  loop.waits = {true, true};
  loop.ticks = {0, 31, 62};
  loop.throwOnFrame = 0;
  loop.Run();
  EXPECT_EQ(2u, loop.frames.size());
  // the lock is free for another thread
  std::thread other([&] {
    list.Lock();
    list.Unlock();
  });
  other.join();
}

// Adds an entry that is not started yet and stops at its last frame; its id.
uint32_t AddIdleHeld(CSpriteList& list, uint32_t interval, uint32_t frames) {
  ANIM_RECORD r = {};
  r.nInterval = interval;
  r.nFrameCount = frames;
  r.nMode = ANIM_MODE_HOLD;
  return list.Add(&r);
}

TEST(RenderLoop, TheLoopRestsOnlyWhileNothingPlaysAndNothingIsAsked) {
  struct Case {
    const char* what;
    bool playing;          // an entry plays (however slowly)
    bool askWhileDrawing;  // another redraw is asked while a frame is drawn
    int rests;
  } cases[] = {
      {"nothing at all", false, false, 1},
      {"a slow entry plays", true, false, 0},
      {"a redraw asked while the frame was drawn", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CSpriteList list;
    CScriptedLoop loop(&list);
    if (c.playing) AddPlaying(list, 100000);
    if (c.askWhileDrawing) {
      loop.Invalidate(LAYER_BACKGROUND);
      loop.onFrame = [&] {
        if (loop.frames.size() == 1) loop.Invalidate(LAYER_SPRITES);
      };
    }
    loop.waits = {true};
    loop.restAnswers = {false};
    loop.ticks = {0, 31};
    loop.Run();
    EXPECT_EQ(c.rests, loop.rests);
    EXPECT_FALSE(loop.IsResting());
  }
}

TEST(RenderLoop, ARedrawOrAStartingEntryWakesTheRestAndOnlyTheRest) {
  CSpriteList list;
  const uint32_t id = AddIdleHeld(list, 31, 100);
  CScriptedLoop loop(&list);
  loop.Invalidate(LAYER_SCENE);
  EXPECT_EQ(0, loop.wakes) << "not resting: nothing to wake";
  loop.waits = {true, true, true};
  loop.restAnswers = {true, true};
  loop.ticks = {0, 31, 40, 62, 100, 124};
  int rest = 0;
  loop.onRest = [&] {
    EXPECT_TRUE(loop.IsResting());
    if (++rest == 1) {
      loop.Invalidate(LAYER_SPRITES);
      loop.Invalidate(LAYER_SCENE);  // one wake for both
    } else {
      list.Restart(id);
    }
  };
  loop.Run();
  EXPECT_EQ(2, loop.rests);
  EXPECT_EQ(2, loop.wakes);
  // the scene at once, the asked redraw after the first rest, the entry's
  // first frame after the second
  EXPECT_EQ((std::vector<uint32_t>{LAYER_SCENE, LAYER_SCENE, LAYER_SPRITES}), loop.frames);
  EXPECT_EQ(1u, list.Find(id)->nFrame) << "advanced by one period, not by the rest";
}

TEST(RenderLoop, AfterARestTheNextTickComesOnTheBeat) {
  CSpriteList list;
  const uint32_t id = AddIdleHeld(list, 10, 1000);
  CScriptedLoop loop(&list);
  // ticks at 31 (rests), wakes at 1000: the beats were 31 + 31 k, the one
  // before 1000 is 992, the next 1023
  loop.waits = {true, true};
  loop.restAnswers = {true};
  loop.ticks = {0, 31, 1000, 1023};
  loop.onRest = [&] { list.Restart(id); };
  loop.Run();
  EXPECT_EQ((std::vector<int>{31, 23, 31}), loop.waitedPeriods);
  EXPECT_EQ(3u, list.Find(id)->nFrame) << "31 ms since the beat before, at 10 ms a frame";
  EXPECT_EQ(1u, list.Find(id)->nElapsed);
}

TEST(RenderLoop, TheLoopEndsWhenTheRestSaysStop) {
  CSpriteList list;
  CScriptedLoop loop(&list);
  loop.waits = {true, true};
  loop.restAnswers = {false};
  loop.ticks = {0, 31};
  loop.Run();
  EXPECT_EQ(1, loop.rests);
  EXPECT_EQ((std::vector<int>{31}), loop.waitedPeriods) << "no tick after the stop";
  // the list no longer tells the loop of entries that start
  ANIM_RECORD r = {};
  r.nInterval = 1;
  list.Restart(list.Add(&r));
  EXPECT_EQ(0, loop.wakes);
}

}  // namespace
