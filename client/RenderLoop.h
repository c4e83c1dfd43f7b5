// What a render thread decides every period: advance the sprite list by the
// milliseconds that passed, and draw a frame only when an entry changed
// frame or somebody asked for a redraw. While no entry plays and no redraw
// is asked the thread rests (no periodic wake-ups) until a redraw is asked,
// an entry starts playing or the thread must end; it then goes back to its
// period, on the same beat as if it had ticked all along. The clock, the
// waits and the drawing are the derived layer's (the Windows render layer,
// or a test's); the levels and requests are kept here. Portable.
#pragma once

#include <atomic>
#include <cstdint>

#include "client/RenderLevels.h"
#include "client/SpriteList.h"

class CRenderLoop : private ISpritePlayWatcher {
 public:
  CRenderLoop();
  virtual ~CRenderLoop();
  CRenderLoop(const CRenderLoop&) = delete;
  CRenderLoop& operator=(const CRenderLoop&) = delete;

  // A redraw from `level` up at the next tick; any thread.
  void Invalidate(uint32_t level) {
    m_Pending.Request(level);
    Wake();
  }
  // Lowers the frame that is being decided; only on the render thread
  // during a tick (the owners' OnAnimEvent).
  void InvalidateFlags(uint32_t level) { m_nFrameLevel = CombineLevels(m_nFrameLevel, level); }
  uint32_t GetPendingLevel() const { return m_Pending.Peek(); }
  uint32_t GetFrameLevel() const { return m_nFrameLevel; }
  CSpriteList* GetSpriteList() const { return m_pSpriteList.load(); }
  int GetPeriod() const { return m_nPeriod; }

  // One tick at tick count `now` (steps after the wait): true when a frame
  // was drawn.
  bool Tick(uint32_t now);
  // The thread's body: waits a period, ticks, until the wait says stop or
  // the sprite list is gone; rests between ticks while nothing plays and
  // nothing is asked. An exception ends only its tick.
  void Run();
  // True while the thread rests (for tests and measurements).
  bool IsResting() const { return m_bResting.load(); }

  static constexpr int DEFAULT_PERIOD = 31;

 protected:
  // Waits `period` ms; false when the thread must end.
  virtual bool WaitTick(int period) = 0;
  // Waits until WakeRest is called or the thread must end (false then).
  virtual bool WaitRest() = 0;
  // Ends a WaitRest that runs or is about to run; any thread, must not block.
  virtual void WakeRest() {}
  // For the owner once the thread has stopped (or was left): the list no
  // longer tells this loop of entries that start. Takes no lock.
  void ForgetPlayWatcher();
  virtual uint32_t TickCount() = 0;
  // Under the sprite list's lock, before the frame's level is taken.
  virtual void Prepare() {}
  // Draws and presents one frame from `level` up (under the list's lock).
  virtual void RenderFrame(uint32_t level) = 0;
  // Asks the window's thread to paint the frame just presented (posts only).
  virtual void ShowFrame() = 0;

  std::atomic<CSpriteList*> m_pSpriteList;  // advanced by the thread, not owned
  int m_nPeriod;
  uint32_t m_nFrameLevel;  // written by the render thread only
  CPendingLevel m_Pending;
  uint32_t m_nLastTick;

 private:
  // Decides after a tick whether the thread may rest: nothing pending and
  // no entry playing. Sets m_bResting first, so that a change made after
  // the look wakes the rest.
  bool MayRest(CSpriteList* list);
  void Wake() {
    if (m_bResting.exchange(false)) WakeRest();
  }
  void OnSpritePlaying() override { Wake(); }

  std::atomic<bool> m_bResting;
};
