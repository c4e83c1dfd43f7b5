// What a render thread decides every period: advance the sprite list by the
// milliseconds that passed, and draw a frame only when an entry changed
// frame or somebody asked for a redraw. The clock, the wait and the drawing
// are the derived layer's (the Windows render layer, or a test's); the
// levels and requests are kept here. Portable.
#pragma once

#include <atomic>
#include <cstdint>

#include "client/RenderLevels.h"

class CSpriteList;

class CRenderLoop {
 public:
  CRenderLoop();
  virtual ~CRenderLoop();
  CRenderLoop(const CRenderLoop&) = delete;
  CRenderLoop& operator=(const CRenderLoop&) = delete;

  // A redraw from `level` up at the next tick; any thread.
  void Invalidate(uint32_t level) { m_Pending.Request(level); }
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
  // the sprite list is gone. An exception ends only its tick.
  void Run();

  static constexpr int DEFAULT_PERIOD = 31;

 protected:
  // Waits one period; false when the thread must end.
  virtual bool WaitTick(int period) = 0;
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
};
