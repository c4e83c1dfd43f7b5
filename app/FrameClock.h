// The table's two clocks: the turn clock (one tick a second at the seat
// whose turn it is, ending in a time-out) and the waiting clock (a sandglass
// turning while nobody's clock runs). Each keeps one sprite-list entry that
// is restarted with new values. Portable: the sprite list, timers and posts
// come through the frame's services.
//
// Threads: the operations run on the main thread and hold the sprite list's
// lock; OnAnimEvent runs on the render thread (the list's lock held) and only
// changes the clock flags, asks for redraws and posts what the main thread
// must do (the warning tick, the time-out).
#pragma once

#include <atomic>
#include <cstdint>

#include "client/AnimRecord.h"

class IClientFrame;
class CSpriteList;

enum : uint32_t {
  // Posted by the render thread: a warning tick of the own turn clock
  // (lParam the clock's start number).
  FRAME_MSG_CLOCK_WARNING = 0x0400 + 1010,
  // Posted by the render thread: the turn clock ran out by itself (wParam
  // its screen seat, lParam the clock's start number).
  FRAME_MSG_TURN_CLOCK_OUT = 0x0400 + 1011,
  // The own time-out action (the frame's timer 4), 10 ms after the clock.
  FRAME_TIMER_TIMEOUT = 4,
  FRAME_TIMEOUT_DELAY_MS = 10,
  CLOCK_OWN_SCREEN_SEAT = 3,
  CLOCK_WARNING_TICKS = 4,
  CLOCK_WARNING_SOUND_GROUP = 6,
  CLOCK_WARNING_SOUND_ID = 31,
  CLOCK_TURN_LAYER = 100,
  CLOCK_TURN_INTERVAL_MS = 1000,
  CLOCK_WAIT_INTERVAL_MS = 250,
  CLOCK_WAIT_FRAMES = 15,
  // A turn clock never holds more seconds than this (the server's value).
  CLOCK_MAX_SECONDS = 3600,
};

class CFrameClocks {
 public:
  // frame: the sprite list, timers, posts and redraws; sink: the owner of
  // the clock entries (the frame's animation sink).
  CFrameClocks(IClientFrame* frame, IAnimationSink* sink);

  // ---- main thread
  // Nothing for seconds <= 0; a shown waiting clock stops first.
  void StartTurnClock(int screenSeat, int seconds);
  // An early stop (a decision was made): no time-out; the waiting clock
  // without an arrow follows unless it is shown.
  void StopTurnClock();
  // Screen seat 0-3 shows its arrow; -1 none.
  void ShowWaitClock(int screenSeat);
  void StopWaitClock();
  // More seconds for the running turn clock when it runs at that seat.
  void ExtendTurnClock(int screenSeat, int seconds);
  // The posted time-out of the clock with that start number: timer 4 for
  // the own seat, else the waiting clock at its seat; a stale one (a clock
  // started or stopped meanwhile) does nothing.
  void OnTurnClockOut(int screenSeat, uint32_t start);
  // The posted warning tick: the window flashes when in the background and
  // the warning sound plays; nothing when stale.
  void OnClockWarning(uint32_t start);
  // Forgets the entries (the sprite list was emptied of them).
  void Forget();

  // ---- render thread (sprite list's lock held); 1 when it was a clock
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record);

  bool IsTurnClockRunning() const { return m_bTurnRunning.load(); }
  bool IsWaitClockShown() const { return m_bWaitShown.load(); }
  uint32_t TurnClockId() const { return m_nTurnId; }
  uint32_t WaitClockId() const { return m_nWaitId; }

 private:
  ANIM_RECORD ClockRecord(uint32_t kind, uint32_t frames, int param) const;
  // The clock's entry stopped and given new values, or added on first use;
  // false when the list has no room.
  bool Prepare(CSpriteList* list, uint32_t* id, uint32_t kind, uint32_t frames, int param);

  IClientFrame* m_pFrame;
  IAnimationSink* m_pSink;
  uint32_t m_nTurnId, m_nWaitId;
  std::atomic<bool> m_bTurnRunning, m_bWaitShown;
  std::atomic<uint32_t> m_nStart;  // counts turn-clock starts and early stops
};
