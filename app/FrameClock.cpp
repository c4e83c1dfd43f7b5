/*
 * Swaps two reusable sprite-list entries, a countdown and a looping wait clock, so that starting
 * one stops the other. When the countdown warns or runs out, OnAnimEvent posts a message carrying
 * the current start number; OnClockWarning and OnTurnClockOut take that number back and drop the
 * message if m_nStart has moved on. m_bTurnRunning decides whether a stop counts as a time-out, so
 * it must be cleared before the entry is stopped on purpose.
 */
#include "app/FrameClock.h"

#include <cstring>

#include "client/IClientFrame.h"
#include "client/RenderLevels.h"
#include "client/SpriteList.h"

CFrameClocks::CFrameClocks(IClientFrame* frame, IAnimationSink* sink)
    : m_pFrame(frame), m_pSink(sink), m_nTurnId(0), m_nWaitId(0), m_bTurnRunning(false), m_bWaitShown(false),
      m_nStart(0) {}

// A turn clock frame lasts 1000 ms, so frames is its number of seconds. The wait clock ignores
// frames: its 15 frames of 250 ms make one round of 3.75 seconds.
ANIM_RECORD CFrameClocks::ClockRecord(uint32_t kind, uint32_t frames, int param) const {
  ANIM_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.nLayer = CLOCK_TURN_LAYER;
  r.nKind = kind;
  r.nParam = static_cast<uint32_t>(param);
  r.pSink = m_pSink;
  if (kind == ANIM_KIND_TURN_CLOCK) {
    r.nInterval = CLOCK_TURN_INTERVAL_MS;
    r.nFrameCount = frames;
    r.nMode = ANIM_MODE_HOLD;
    r.dwEventMask = ANIM_EVENT_STOP | ANIM_EVENT_FRAME;
  } else {
    r.nInterval = CLOCK_WAIT_INTERVAL_MS;
    r.nFrameCount = CLOCK_WAIT_FRAMES;
    r.nMode = ANIM_MODE_LOOP;
  }
  return r;
}

bool CFrameClocks::Prepare(CSpriteList* list, uint32_t* id, uint32_t kind, uint32_t frames, int param) {
  ANIM_RECORD* e = *id ? list->Find(*id) : nullptr;
  if (!e) {
    // first use, or the entry left the list (a display change, a reset)
    const ANIM_RECORD r = ClockRecord(kind, frames, param);
    *id = list->Add(&r);
    return *id != 0;
  }
  // Stopped before its values change, then looked up again, so the pointer from before Stop is not
  // relied on. The caller holds the list's lock.
  list->Stop(*id);
  e = list->Find(*id);
  if (!e) return false;
  e->nFrameCount = frames;
  e->nParam = static_cast<uint32_t>(param);
  return true;
}

void CFrameClocks::StartTurnClock(int screenSeat, int seconds) {
  if (seconds <= 0) return;
  if (seconds > int(CLOCK_MAX_SECONDS)) seconds = int(CLOCK_MAX_SECONDS);
  CSpriteList* list = m_pFrame->GetSpriteList();
  if (!list) return;
  // StopWaitClock takes this lock again while it is held here, so the same thread must be able to
  // nest it.
  CSpriteListLock hold(list);
  if (m_bWaitShown) StopWaitClock();
  // its stop below is not a time-out
  m_bTurnRunning = false;
  if (!Prepare(list, &m_nTurnId, ANIM_KIND_TURN_CLOCK, uint32_t(seconds), screenSeat)) return;
  // Raised before the restart, so that messages still queued from the previous run no longer
  // match.
  ++m_nStart;
  m_bTurnRunning = true;
  list->Restart(m_nTurnId);
}

void CFrameClocks::StopTurnClock() {
  CSpriteList* list = m_pFrame->GetSpriteList();
  if (!list) return;
  CSpriteListLock hold(list);
  if (m_nTurnId) {
    // what the running clock posted is stale from here on
    ++m_nStart;
    m_bTurnRunning = false;
    list->Stop(m_nTurnId);
    m_pFrame->RequestRedraw(LAYER_SPRITES);
  }
  // This cannot go round in circles: the running flag is already false, so ShowWaitClock does not
  // call back here.
  if (!m_bWaitShown) ShowWaitClock(-1);
}

void CFrameClocks::ShowWaitClock(int screenSeat) {
  CSpriteList* list = m_pFrame->GetSpriteList();
  if (!list) return;
  CSpriteListLock hold(list);
  // This stop first puts up the wait clock without an arrow; the lines below then restart it with
  // the seat asked for.
  if (m_bTurnRunning) StopTurnClock();
  if (!Prepare(list, &m_nWaitId, ANIM_KIND_WAIT_CLOCK, CLOCK_WAIT_FRAMES, screenSeat)) return;
  m_bWaitShown = true;
  list->Restart(m_nWaitId);
}

void CFrameClocks::StopWaitClock() {
  CSpriteList* list = m_pFrame->GetSpriteList();
  if (!list || !m_nWaitId) return;
  CSpriteListLock hold(list);
  m_bWaitShown = false;
  list->Stop(m_nWaitId);
  // a stopped clock is not drawn: nothing moves to say so
  m_pFrame->RequestRedraw(LAYER_SPRITES);
}

void CFrameClocks::ExtendTurnClock(int screenSeat, int seconds) {
  CSpriteList* list = m_pFrame->GetSpriteList();
  if (!list || !m_nTurnId || seconds <= 0) return;
  CSpriteListLock hold(list);
  ANIM_RECORD* e = list->Find(m_nTurnId);
  if (!e || !m_bTurnRunning || e->nParam != static_cast<uint32_t>(screenSeat)) return;
  const uint64_t frames = uint64_t(e->nFrameCount) + uint64_t(seconds);
  // The limit applies to the seconds still left, not to the total. At frame 100 with a count of
  // 3690, 20 more seconds would give 3710, so the count becomes 3700 and exactly 3600 remain.
  e->nFrameCount = frames > e->nFrame + uint64_t(CLOCK_MAX_SECONDS) ? e->nFrame + CLOCK_MAX_SECONDS : uint32_t(frames);
  m_pFrame->RequestRedraw(LAYER_SPRITES);
}

void CFrameClocks::OnTurnClockOut(int screenSeat, uint32_t start) {
  CSpriteList* list = m_pFrame->GetSpriteList();
  CSpriteListLock hold(list);
  // A clock started or stopped after this one ran out makes it stale.
  if (start != m_nStart.load() || m_bTurnRunning) return;
  if (screenSeat == CLOCK_OWN_SCREEN_SEAT) {
    m_pFrame->SetFrameTimer(FRAME_TIMER_TIMEOUT, FRAME_TIMEOUT_DELAY_MS);
    return;
  }
  if (!m_bWaitShown) ShowWaitClock(screenSeat);
}

void CFrameClocks::OnClockWarning(uint32_t start) {
  // Not once a decision stopped the clock or a new clock started.
  if (start != m_nStart.load()) return;
  m_pFrame->FlashMainWindow();
  m_pFrame->PlayGameSound(CLOCK_WARNING_SOUND_GROUP, CLOCK_WARNING_SOUND_ID, -1, 0, 0);
}

void CFrameClocks::Forget() {
  // With ids of 0 the next Prepare adds new entries. m_nStart is kept, so the next start still
  // gets a fresh number.
  m_nTurnId = m_nWaitId = 0;
  m_bTurnRunning = m_bWaitShown = false;
}

int CFrameClocks::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (!record) return 0;
  // Comes before the kind check, so the stop of a record that is no clock redraws the scene too.
  if (event == ANIM_EVENT_STOP) m_pFrame->RequestRedraw(LAYER_SCENE);
  if (record->nKind != ANIM_KIND_TURN_CLOCK || record->nId != m_nTurnId) return record->nKind == ANIM_KIND_WAIT_CLOCK;
  if (event == ANIM_EVENT_FRAME) {
    // Adding avoids an unsigned subtraction below zero. Of 30 seconds the first warning falls on
    // frame 27, as 27 + 4 > 30; a clock of 3 seconds warns from its first frame event.
    if (record->nFrame + CLOCK_WARNING_TICKS > record->nFrameCount && record->nParam == CLOCK_OWN_SCREEN_SEAT &&
        m_bTurnRunning && !m_pFrame->IsLookOn())
      m_pFrame->PostFrameMessage(FRAME_MSG_CLOCK_WARNING, 0, int32_t(m_nStart.load()));
  } else if (event == ANIM_EVENT_STOP) {
    // Ran out by itself: an early stop cleared the flag before stopping.
    bool running = true;
    // Testing and clearing in one step lets a run post one time-out at most, and OnTurnClockOut
    // then finds the flag false as it expects.
    if (m_bTurnRunning.compare_exchange_strong(running, false))
      m_pFrame->PostFrameMessage(FRAME_MSG_TURN_CLOCK_OUT, record->nParam, int32_t(m_nStart.load()));
  }
  return 1;
}
