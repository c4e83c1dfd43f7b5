/*
 * Rolls a die as an entry of the frame's sprite list. Throw stores the start position, velocity
 * and final face, then queues a record that names the die as its sink. Frame events come back
 * through OnAnimEvent, where Move advances the motion and the new position is copied into the
 * record. After the rest frame Move writes the face into the record's nParam, and CellFor then
 * shows that face instead of a random cell.
 */
#include "client/Dice.h"

#include "base/LogFile.h"
#include "client/IClientFrame.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"

namespace {

const double DAMPING = 0.975;
const double BOUNCE = -0.6666666666666666;
const int DICE_LAYER = 64;
const int SOUND_GROUP_DICE = 5, SOUND_ID_DICE = 1;

}  // namespace

CDice::CDice(IClientFrame* frame) : m_nId(0), m_nX(0), m_nY(0), m_dVX(0), m_dVY(0), m_nFace(-1), m_pFrame(frame) {}

CDice::~CDice() {
  // The render thread must not meet the entry of a die that is gone.
  CSpriteList* list = m_nId && m_pFrame ? m_pFrame->GetSpriteList() : nullptr;
  if (list) list->Remove(m_nId);
}

const ThemeRect* CDice::Domain() const {
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  return theme ? &theme->MainWnd.rcDiceDomain : nullptr;
}

uint32_t CDice::Throw(int x, int y, double vx, double vy, int face, int longRoll) {
  CSpriteList* list = m_pFrame ? m_pFrame->GetSpriteList() : nullptr;
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (!list || !theme) {
    g_LogFile.Log("dice: no table to throw on");
    return 0;
  }
  if (face < 1 || face > 6) {
    g_LogFile.Log("dice: face %d is not a face of a die", face);
    face = face < 1 ? 1 : 6;
  }
  const ThemeTiming timing = theme->m_aTiming[THEME_TIMING_DICE];
  {
    // The old entry leaves the list before position and velocity are overwritten, so the previous
    // roll no longer drives them.
    CSpriteListLock hold(list);
    if (m_nId) {
      list->Remove(m_nId);
      m_nId = 0;
    }
    m_nX = x;
    m_nY = y;
    m_dVX = vx;
    m_dVY = vy;
    m_nFace = face;
  }
  m_pFrame->PlayGameSound(SOUND_GROUP_DICE, SOUND_ID_DICE, -1, 0, 0);
  ANIM_RECORD request = {};
  request.nX = x;
  request.nY = y;
  request.nLayer = DICE_LAYER;
  request.nInterval = timing.interval;
  request.nFrameCount = timing.count + (longRoll ? LONG_ROLL : 0);
  request.nMode = ANIM_MODE_ONCE;
  request.nKind = ANIM_KIND_DIE;
  // 0 is no face of a die, so CellFor shows rolling cells until Move writes the real one.
  request.nParam = 0;
  request.dwEventMask = ANIM_EVENT_FRAME;
  request.pSink = this;
  {
    CSpriteListLock hold(list);
    m_nId = list->Add(&request);
    if (m_nId) list->Restart(m_nId);
  }
  return timing.interval * timing.count;
}

int CDice::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (event != ANIM_EVENT_FRAME || !record) return 0;
  Move(record);
  record->nX = m_nX;
  record->nY = m_nY;
  return 1;
}

void CDice::Move(ANIM_RECORD* record) {
  const uint32_t f = record->nFrame, n = record->nFrameCount;
  // Frame 40 still moves; 41 is the first at rest. With n = 50 the factor is 1.0 up to frame 10,
  // 0.8 up to 20, 0.6 up to 30, then 0.5.
  if (f > REST_FRAME) {
    record->nParam = uint32_t(m_nFace);
    return;
  }
  double factor = 0.5;
  if (f <= n / 5)
    factor = 1.0;
  else if (f <= 2 * n / 5)
    factor = 0.8;
  else if (f <= 3 * n / 5)
    factor = 0.6;
  m_dVX *= DAMPING;
  m_dVY *= DAMPING;
  // The cast drops the fraction toward zero: a damped velocity of 1.9 at factor 0.5 gives 0.95 and
  // moves nothing.
  m_nX += int(m_dVX * factor);
  m_nY += int(m_dVY * factor);
  const ThemeRect* d = Domain();
  if (!d) return;
  // The position is clamped before the velocity turns, so the die starts the next frame inside. A
  // velocity of 9 comes back as about -6.
  if (m_nY > d->bottom - BOUNCE_SIZE) {
    m_nY = d->bottom - BOUNCE_SIZE;
    m_dVY *= BOUNCE;
  }
  if (m_nY < d->top) {
    m_nY = d->top;
    m_dVY *= BOUNCE;
  }
  if (m_nX < d->left) {
    m_nX = d->left;
    m_dVX *= BOUNCE;
  }
  if (m_nX > d->right - BOUNCE_SIZE) {
    m_nX = d->right - BOUNCE_SIZE;
    m_dVX *= BOUNCE;
  }
}

int CDice::CellFor(const ANIM_RECORD* record, int roll) const {
  if (m_nFace >= 1 && record->nParam == uint32_t(m_nFace)) return m_nFace - 1;
  return roll;
}

#ifndef _WIN32
// Natively there is no device context to draw on.
int CDice::DrawAnim(HDC, ANIM_RECORD*) { return 0; }
#endif
