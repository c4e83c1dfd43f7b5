// The notice overlay's two rings, apart from the window: ten bubbles taken
// in turn, and ten waiting texts that start one at a time, each once the
// bubble started before it has risen clear. Portable.
#pragma once

#include <cstdint>

enum {
  NOTICE_BUBBLES = 10,
  NOTICE_TEXT_BYTES = 256,
  NOTICE_TIMER_ID = 13528,
  NOTICE_TIMER_MS = 100,
};

// The ten bubbles as the rings see them.
class INoticeBubbles {
 public:
  virtual ~INoticeBubbles() {}
  virtual bool IsRunning(int slot) const = 0;
  virtual bool HasRisenClear(int slot) const = 0;
  // Starts the bubble of that slot with the text; false when it cannot.
  virtual bool Start(int slot, const char* text) = 0;
  // One step of a running bubble; false once it has finished.
  virtual bool Step(int slot) = 0;
};

class CNoticeRings {
 public:
  CNoticeRings();

  // Queues a text (cut to 255 bytes on a character boundary): false for a
  // null or empty text or when the slot to write is still taken. A queued
  // text is pumped at once.
  bool AddText(const char* text, INoticeBubbles& bubbles);
  // Starts the text at the read index when the last bubble started has
  // risen clear. While the next bubble of the ring still runs the text keeps
  // waiting; otherwise it is taken, and the next index advances when its
  // bubble started. True when a bubble started.
  bool Pump(INoticeBubbles& bubbles);
  // One tick: pump, then step every running bubble in ring order from the
  // next index. True while a bubble runs.
  bool Tick(INoticeBubbles& bubbles);
  bool HasWaiting() const { return m_szPending[m_nRead][0] != 0; }
  int Waiting() const;
  int NextIndex() const { return m_nNext; }

 private:
  int m_nNext;
  char m_szPending[NOTICE_BUBBLES][NOTICE_TEXT_BYTES];
  int m_nWrite;
  int m_nRead;
};
