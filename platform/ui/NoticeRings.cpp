/*
 * Feeds waiting texts to a ring of bubbles in the order they were added. The first byte of a
 * waiting slot tells its state, 0 meaning free, so the write and read indexes need no separate
 * count.
 */
#include "platform/ui/NoticeRings.h"

#include <cstring>

#include "platform/ui/WavePlayRules.h"

CNoticeRings::CNoticeRings() : m_nNext(0), m_szPending(), m_nWrite(0), m_nRead(0) {}

bool CNoticeRings::AddText(const char* text, INoticeBubbles& bubbles) {
  if (!text || !*text || m_szPending[m_nWrite][0]) return false;
  CopyBoundedName(m_szPending[m_nWrite], NOTICE_TEXT_BYTES, text);
  m_nWrite = (m_nWrite + 1) % NOTICE_BUBBLES;
  Pump(bubbles);
  return true;
}

bool CNoticeRings::Pump(INoticeBubbles& bubbles) {
  if (!m_szPending[m_nRead][0]) return false;
  // The bubble started last: with m_nNext at 0 this is (0 + 10 - 1) % 10 = 9.
  const int last = (m_nNext + NOTICE_BUBBLES - 1) % NOTICE_BUBBLES;
  if (!bubbles.HasRisenClear(last) || bubbles.IsRunning(m_nNext)) return false;
  // The text is taken whether or not its bubble starts (a text with nothing
  // to draw would otherwise hold up every text behind it).
  const bool started = bubbles.Start(m_nNext, m_szPending[m_nRead]);
  m_szPending[m_nRead][0] = 0;
  m_nRead = (m_nRead + 1) % NOTICE_BUBBLES;
  if (started) m_nNext = (m_nNext + 1) % NOTICE_BUBBLES;
  return started;
}

bool CNoticeRings::Tick(INoticeBubbles& bubbles) {
  Pump(bubbles);
  bool running = false;
  for (int i = 0; i < NOTICE_BUBBLES; ++i) {
    // Starting at m_nNext steps older bubbles before newer ones: from 3 the order is 3 to 9, then
    // 0 to 2.
    const int slot = (m_nNext + i) % NOTICE_BUBBLES;
    if (!bubbles.IsRunning(slot)) continue;
    bubbles.Step(slot);
    running = true;
  }
  return running;
}

int CNoticeRings::Waiting() const {
  int n = 0;
  for (const auto& t : m_szPending) n += t[0] != 0;
  return n;
}
