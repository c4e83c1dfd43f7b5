/*
 * Gives a mahjong tile its motion on the table: a move fixes a start, a target and a frame count,
 * puts a record in the frame's sprite list and lets that list step the tile. The public moves go
 * through Move, which picks the theme's timing, and StartAnimation, which registers the record
 * with the tile as its sink. Frame events then come back through OnAnimEvent to StepPath, and the
 * end event to EndPath, which puts the tile exactly on its target. The animation id ties these
 * together: 0 means at rest, and events of a record with another id are ignored.
 */
#include "client/ClientTile.h"

#include "base/LogFile.h"
#include "client/IClientFrame.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"

namespace {

const uint32_t TILE_EVENTS = ANIM_EVENT_END | ANIM_EVENT_FRAME;
const uint32_t SOUND_GROUP_TILE = 5, SOUND_DRAW = 14, SOUND_DISCARD = 15;

// a + (b - a) * num / den, den > 0 (num clamped to 0 ... den).
int Lerp(int a, int b, long long num, long long den) {
  // A span of zero or less answers b, so a path too short for its middle part lands on the target
  // and never divides by zero. Otherwise the division drops the fraction: from 100 to 40 at 2 of 5
  // gives 100 - 120 / 5 = 76.
  if (den <= 0 || num >= den) return b;
  if (num <= 0) return a;
  return a + static_cast<int>((static_cast<long long>(b - a) * num) / den);
}

// Moves v toward target by step, not past it.
int Approach(int v, int target, int step) {
  if (v < target) return v + step < target ? v + step : target;
  if (v > target) return v - step > target ? v - step : target;
  return v;
}

}  // namespace

CMahJongClientTile::CMahJongClientTile(CMahJongObj* owner, IClientFrame* frame)
    : CMahJongTile(owner),
      m_nX(0),
      m_nY(0),
      m_nW(0),
      m_nH(0),
      m_nImageSet(0),
      m_nFromX(0),
      m_nFromY(0),
      m_nFromSet(0),
      m_nToX(0),
      m_nToY(0),
      m_nToSet(0),
      m_nAnimId(0),
      m_nAnimKind(0),
      m_bEnabled(1),
      m_nMark(-1),
      m_bHidden(0),
      m_nSelection(0),
      m_pFrame(frame),
      m_nLastKind(0),
      m_nMeldStep(0),
      m_nFromH(0) {}

CMahJongClientTile::~CMahJongClientTile() {
  // The render thread must not meet the entry of a tile that is gone.
  if (m_nAnimId) {
    // The id is cleared before Remove, so an END event raised by the removal finds no running path
    // in OnAnimEvent and does not touch the tile.
    CSpriteList* list = m_pFrame ? m_pFrame->GetSpriteList() : nullptr;
    uint32_t id = m_nAnimId;
    m_nAnimId = 0;
    if (list) list->Remove(id);
  }
}

void CMahJongClientTile::Reset() {
  // Must come before the fields are cleared: it needs the id and kind of the running path to
  // remove it and to resume reading after a draw.
  StopAnimation();
  CMahJongTile::Reset();
  m_bEnabled = 1;
  m_nMark = -1;
  m_bHidden = 0;
  m_nSelection = 0;
  m_nX = m_nY = m_nW = m_nH = 0;
  m_nImageSet = 0;
  m_nFromX = m_nFromY = m_nFromSet = m_nToX = m_nToY = m_nToSet = 0;
  m_nAnimKind = 0;
  m_nLastKind = 0;
  m_nMeldStep = 0;
  m_nFromH = 0;
}

// A set outside 0 to 19 is logged and the old one kept, which also keeps the metrics index in
// range. Without a theme the set changes but width and height stay as they were.
void CMahJongClientTile::SetImageSet(int set) {
  if (set < 0 || set >= TILE_SET_COUNT) {
    g_LogFile.Log("tile: image set %d is not a set", set);
    return;
  }
  m_nImageSet = set;
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (theme) {
    m_nW = theme->m_aTileMetrics[set].width;
    m_nH = theme->m_aTileMetrics[set].height;
  }
}

void CMahJongClientTile::Place(int x, int y, int set) {
  // Stopped first, or the next frame event would move the tile off the place it is given here.
  StopAnimation();
  SetImageSet(set);
  SetPos(x, y);
}

const ThemeTiming* CMahJongClientTile::Timing(int index) const {
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  return theme ? &theme->m_aTiming[index] : nullptr;
}

void CMahJongClientTile::PostResume() {
  if (m_pFrame) m_pFrame->PostFrameMessage(FRAME_MSG_NETWORK_PAUSE, 1, 0);
}

uint32_t CMahJongClientTile::StopAnimation() {
  if (!m_nAnimId) return 0;
  CSpriteList* list = m_pFrame ? m_pFrame->GetSpriteList() : nullptr;
  // The id is read again under the lock, because the render thread may have ended the path since
  // the test above. EndPath has then already finished the move and 0 is answered.
  CSpriteListLock hold(list);
  uint32_t id = m_nAnimId, kind = m_nAnimKind;
  if (!id) return 0;
  // Cleared first: the END event the list raises for the removal is then
  // not taken for the move's own end.
  m_nAnimId = 0;
  if (list) list->Remove(id);
  if (kind == ANIM_KIND_TILE_DRAW) PostResume();
  return kind;
}

uint32_t CMahJongClientTile::StartAnimation(uint32_t interval, uint32_t* frames, uint32_t kind,
                                            uint32_t param, int fx, int fy, int fset, int tx, int ty,
                                            int tset) {
  StopAnimation();
  m_nFromX = fx;
  m_nFromY = fy;
  m_nFromSet = fset;
  m_nToX = tx;
  m_nToY = ty;
  m_nToSet = tset;
  m_nLastKind = kind;
  // Kept because the image set, and with it m_nH, can change in mid-flight, while StepPath still
  // needs the height the tile rose by.
  m_nFromH = m_nH;
  ANIM_RECORD request = {};
  // The record carries the distance, not the target; ApplyFrameAnimationRule judges a short flight
  // by these two values.
  request.nX = tx - fx;
  request.nY = ty - fy;
  request.nLayer = ANIM_LAYER;
  request.nInterval = interval ? interval : 1;
  request.nFrameCount = frames ? *frames : 1;
  request.nMode = ANIM_MODE_ONCE;
  request.nKind = kind;
  request.nParam = param;
  request.dwEventMask = TILE_EVENTS;
  request.pSink = this;
  CSpriteList* list = m_pFrame ? m_pFrame->GetSpriteList() : nullptr;
  uint32_t id = 0;
  if (m_pFrame && list) {
    // Held from adding the record until its id is stored. The render thread steps records under
    // the same lock, so it cannot deliver a frame whose id the tile does not know yet.
    CSpriteListLock hold(list);
    id = static_cast<uint32_t>(m_pFrame->AddAnimation(&request));
    ANIM_RECORD* added = id ? list->Find(id) : nullptr;
    if (added) {
      // The list may grant fewer frames than requested, so the caller gets the real count and can
      // work out the true length of the move.
      if (frames) *frames = added->nFrameCount;
      m_nAnimId = id;
      m_nAnimKind = kind;
      m_pFrame->StartAnimation(static_cast<int>(id));
    } else {
      id = 0;
    }
  }
  if (!id) {
    // Nothing will move the tile: it goes to its target at once.
    if (frames) *frames = 0;
    SetImageSet(tset);
    SetPos(tx, ty);
  }
  return id;
}

// Common path of all the moves. The length answered is granted frames times interval: a timing of
// 10 frames at 30 ms with 5 extra frames gives 15 x 30 = 450 ms if all are granted. Without a
// theme the tile is placed at its target and the answer is 0.
uint32_t CMahJongClientTile::Move(uint32_t kind, uint32_t param, int x, int y, int set, int extraFrames,
                                  bool skipWhenThere) {
  int timingIndex = THEME_TIMING_MOVE;
  switch (kind) {
    case ANIM_KIND_TILE_LIFT: timingIndex = THEME_TIMING_UP; break;
    case ANIM_KIND_TILE_SORT: timingIndex = THEME_TIMING_SORT; break;
    case ANIM_KIND_TILE_DISCARD: timingIndex = THEME_TIMING_DISCARD; break;
    case ANIM_KIND_TILE_DRAW: timingIndex = THEME_TIMING_DRAWTILE; break;
    case ANIM_KIND_TILE_MELD: timingIndex = THEME_TIMING_SHOWTILE; break;
    case ANIM_KIND_TILE_WILD: timingIndex = THEME_TIMING_HUNTILE; break;
    default: break;
  }
  if (skipWhenThere && x == m_nX && y == m_nY && set == m_nImageSet) return 0;
  const ThemeTiming* timing = Timing(timingIndex);
  if (!timing) {
    Place(x, y, set);
    return 0;
  }
  uint32_t frames = timing->count + static_cast<uint32_t>(extraFrames > 0 ? extraFrames : 0);
  uint32_t interval = timing->interval ? timing->interval : 1;
  if (kind == ANIM_KIND_TILE_MELD) {
    // Out of the hand row toward the table's centre; 6 px a frame for the
    // top seat.
    int seat = m_nImageSet & 3;
    // The step is taken three times on the way out, so a tile 48 high moves 18 px a frame and
    // stands 54 px out of its row.
    m_nMeldStep = seat == 1 ? 6 : (m_nH + 6) / 3;
  }
  uint32_t id = StartAnimation(interval, &frames, kind, param, m_nX, m_nY, m_nImageSet, x, y, set);
  return id ? frames * interval : 0;
}

uint32_t CMahJongClientTile::SetLifted(int up) {
  if (m_nImageSet != TILE_SET_STAND + 3) return 0;
  // Any other move in progress has precedence; a lift may be replaced by one in the opposite
  // direction.
  if (m_nAnimId && m_nAnimKind != ANIM_KIND_TILE_LIFT) return 0;
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (!theme) return 0;
  int row = theme->MainWnd.ptHandFirstTile[3].y;
  // Measured from the hand row, not from the current y, so repeated calls do not add up: with the
  // row at 500 a lifted tile is at 488.
  int target = up ? row - LIFT_HEIGHT : row;
  if (m_nY == target) {
    if (m_nAnimId) StopAnimation();  // already there: a lift toward it ends
    return 0;
  }
  return Move(ANIM_KIND_TILE_LIFT, 0, m_nX, target, m_nImageSet, 0, false);
}

uint32_t CMahJongClientTile::MoveSort(int x, int y) {
  return Move(ANIM_KIND_TILE_SORT, 0, x, y, m_nImageSet, 0, true);
}

uint32_t CMahJongClientTile::MovePlain(int x, int y, int delayFrames) {
  if (delayFrames < 0) delayFrames = 0;
  // The delay is passed twice: as the parameter, the frames StepPath waits, and as extra frames,
  // so the travel keeps its full timing. A delay of 4 on a timing of 10 makes 14 frames, the last
  // 10 of them moving.
  return Move(ANIM_KIND_TILE_MOVE, static_cast<uint32_t>(delayFrames), x, y, m_nImageSet, delayFrames, true);
}

uint32_t CMahJongClientTile::MoveFlower(int x, int y, uint32_t next) {
  // Lying face up first, at the seat's lying set.
  int seat = m_nImageSet & 3;
  // Set before Move, so the path starts with the lying set and its size, which StepPath uses for
  // the first sideways step.
  SetImageSet(TILE_SET_FACE_UP + seat);
  return Move(ANIM_KIND_TILE_FLOWER, next, x, y, m_nImageSet, 0, true);
}

uint32_t CMahJongClientTile::MoveDiscard(int x, int y, int set, uint32_t next) {
  return Move(ANIM_KIND_TILE_DISCARD, next, x, y, set, 0, true);
}

uint32_t CMahJongClientTile::MoveDraw(int x, int y, int set, int slotFlag) {
  return Move(ANIM_KIND_TILE_DRAW, slotFlag ? 1u : 0u, x, y, set, 0, true);
}

uint32_t CMahJongClientTile::MoveMeld(int x, int y, int set) {
  // Tells StepPath which path to take: 1 goes straight to the target, 0 steps out of the hand row
  // first.
  uint32_t fromRiver = (m_nImageSet >= TILE_SET_RIVER && m_nImageSet < TILE_SET_INDICATOR) ? 1u : 0u;
  return Move(ANIM_KIND_TILE_MELD, fromRiver, x, y, set, 0, true);
}

uint32_t CMahJongClientTile::AnimateOut() {
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (!theme) return 0;
  return Move(ANIM_KIND_TILE_WILD, 0, theme->MainWnd.ptDecideHunTile.x, theme->MainWnd.ptDecideHunTile.y,
              TILE_SET_INDICATOR, 0, true);
}

// Most paths have a start of three frames and then a flight counted from frame 3. The start of
// several kinds adds to the current position, so each frame must be stepped once; the flights are
// computed afresh from the stored ends. On a path of very few frames the later parts may not run,
// and EndPath makes up the difference.
void CMahJongClientTile::StepPath(const ANIM_RECORD& record) {
  const long long f = record.nFrame;
  const long long n = record.nFrameCount;
  const int third = m_nH / 3;
  switch (record.nKind) {
    case ANIM_KIND_TILE_LIFT:
      m_nY = Approach(m_nY, m_nToY, LIFT_SPEED);
      break;
    case ANIM_KIND_TILE_SORT: {
      // Three rises meet the height used in the middle part: for a tile 48 high 3 x 18 = 54, which
      // is 48 + 6. With 12 frames the tile rises in 1 to 3, slides in 4 to 9 and comes down in 10
      // to 12.
      const int rise = m_nH / 3 + 2;
      if (f <= 3) {
        m_nX = m_nFromX;
        m_nY -= rise;
      } else if (f <= n - 3) {
        m_nY = m_nFromY - m_nFromH - 6;
        m_nX = Lerp(m_nFromX, m_nToX, f - 3, n - 6);
      } else {
        m_nX = m_nToX;
        m_nY = m_nY + rise < m_nToY ? m_nY + rise : m_nToY;
      }
      break;
    }
    case ANIM_KIND_TILE_MOVE: {
      const long long delay = record.nParam;
      // Only x is stepped here; y takes its target value in EndPath.
      if (f >= delay) m_nX = Lerp(m_nFromX, m_nToX, f - delay, n - delay);
      break;
    }
    case ANIM_KIND_TILE_FLOWER: {
      int sx = m_nFromX, sy = m_nFromY, dx = 0, dy = 0;
      switch (m_nImageSet & 3) {
        case 0: dx = m_nW; break;
        case 1: dy = m_nH; break;
        case 2: dx = -m_nW; break;
        default: dy = -m_nH; break;
      }
      sx += dx;
      sy += dy;
      if (f <= 3) {
        m_nX = m_nFromX + static_cast<int>(dx / 3 * f);
        m_nY = m_nFromY + static_cast<int>(dy / 3 * f);
      } else {
        m_nX = Lerp(sx, m_nToX, f - 3, n - 3);
        m_nY = Lerp(sy, m_nToY, f - 3, n - 3);
      }
      break;
    }
    case ANIM_KIND_TILE_DISCARD:
      if (f <= 3) {
        m_nX = m_nFromX;
        m_nY -= third;
      } else {
        if (m_nImageSet != m_nToSet) SetImageSet(m_nToSet);
        m_nX = Lerp(m_nFromX, m_nToX, f - 3, n - 3);
        // Starts one tile height above the origin, where the three steps of a third have brought
        // the tile, up to rounding.
        m_nY = Lerp(m_nFromY - m_nFromH, m_nToY, f - 3, n - 3);
      }
      break;
    case ANIM_KIND_TILE_DRAW:
    case ANIM_KIND_TILE_WILD:
      if (f <= 3) {
        m_nX = m_nFromX;
        m_nY -= LIFT_SPEED;
      } else {
        int set = m_nToSet;
        // With parameter 0 the tile flies as the target seat's wall tile, so target set 3 shows
        // set 15 on the way; EndPath then gives it the real set.
        if (record.nKind == ANIM_KIND_TILE_DRAW && record.nParam == 0) set = TILE_SET_WALL + (m_nToSet & 3);
        if (record.nKind == ANIM_KIND_TILE_WILD) set = TILE_SET_INDICATOR;
        if (m_nImageSet != set) SetImageSet(set);
        m_nX = Lerp(m_nFromX, m_nToX, f - 3, n - 3);
        // Three frames of LIFT_SPEED, 3 x 4 = 12, equal LIFT_HEIGHT, so the flight goes on from
        // where the rise stopped.
        m_nY = Lerp(m_nFromY - LIFT_HEIGHT, m_nToY, f - 3, n - 3);
      }
      break;
    case ANIM_KIND_TILE_MELD: {
      if (record.nParam) {  // from a river: straight to the target
        if (f >= 4 && m_nImageSet != m_nToSet) SetImageSet(m_nToSet);
        m_nX = Lerp(m_nFromX, m_nToX, f, n);
        m_nY = Lerp(m_nFromY, m_nToY, f, n);
        break;
      }
      // Out of the hand row toward the centre, along the row held out, back in.
      const int seat = m_nFromSet & 3;
      const int step = m_nMeldStep;
      const int out = 3 * step;
      // Direction toward the table's centre for each seat.
      const int ox = seat == 0 ? 1 : (seat == 2 ? -1 : 0);
      const int oy = seat == 1 ? 1 : (seat == 3 ? -1 : 0);
      if (f <= 3) {
        m_nX += ox * step;
        m_nY += oy * step;
      } else if (f <= n - 3) {
        if (m_nImageSet != m_nToSet) SetImageSet(m_nToSet);
        if (ox) {
          // Held out from the target's row by the full three steps, so the last three frames of
          // one step each bring the tile exactly back into it.
          m_nX = m_nToX + ox * out;
          m_nY = Lerp(m_nFromY, m_nToY, f - 3, n - 6);
        } else {
          m_nY = m_nToY + oy * out;
          m_nX = Lerp(m_nFromX, m_nToX, f - 3, n - 6);
        }
      } else {
        if (m_nImageSet != m_nToSet) SetImageSet(m_nToSet);
        if (ox) {
          m_nY = m_nToY;
          m_nX = Approach(m_nX, m_nToX, step);
        } else {
          m_nX = m_nToX;
          m_nY = Approach(m_nY, m_nToY, step);
        }
      }
      break;
    }
    default:
      break;
  }
}

void CMahJongClientTile::EndPath() {
  SetImageSet(m_nToSet);
  SetPos(m_nToX, m_nToY);
  // Cleared last: IsAnimating turns false only once the tile has its final set and position, and
  // the seat paints tiles that are not animating.
  m_nAnimId = 0;
}

int CMahJongClientTile::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (!record) return 0;
  if (event == ANIM_EVENT_FRAME) {
    if (record->nId != m_nAnimId) return 0;
    // On the first frame the tile layer is redrawn, since the seat's painting leaves out a moving
    // tile and its resting picture has to go.
    if (record->nFrame == 1 && m_pFrame) m_pFrame->InvalidateLayers(LAYERS_TILES);
    StepPath(*record);
    return 1;
  }
  if (event != ANIM_EVENT_END) return 0;
  // A move stopped or replaced has already been dealt with.
  if (!m_nAnimId || record->nId != m_nAnimId) return 0;
  const uint32_t kind = record->nKind;
  EndPath();
  if (!m_pFrame) return 1;
  m_pFrame->InvalidateLayers(kind == ANIM_KIND_TILE_WILD ? LAYERS_ALL : LAYERS_TILES);
  // Only for these two kinds is the parameter the id of a following record; for others it is a
  // delay or a flag and must not be started.
  if ((kind == ANIM_KIND_TILE_FLOWER || kind == ANIM_KIND_TILE_DISCARD) && record->nParam)
    m_pFrame->StartAnimation(static_cast<int>(record->nParam));
  if (kind == ANIM_KIND_TILE_DRAW) {
    m_pFrame->PostFrameMessage(FRAME_MSG_PLAY_SOUND, SOUND_GROUP_TILE, SOUND_DRAW);
    PostResume();
  } else if (kind == ANIM_KIND_TILE_DISCARD) {
    m_pFrame->PostFrameMessage(FRAME_MSG_PLAY_SOUND, SOUND_GROUP_TILE, SOUND_DISCARD);
  }
  return 1;
}

// The three number suits use their own value as the row, so those constants must match the sheet.
// Winds and dragons share row 3, flowers and seasons row 4, the second of each pair starting at
// column 4: dragon rank 2 is cell (6, 3).
TILE_FACE_CELL CMahJongClientTile::GetFaceCell(int suit, int rank) {
  TILE_FACE_CELL none = {-1, -1};
  if (rank < 0) return none;
  switch (suit) {
    case TILE_SUIT_CHARACTERS:
    case TILE_SUIT_BAMBOO:
    case TILE_SUIT_DOTS:
      if (rank > 8) return none;
      return TILE_FACE_CELL{rank, suit};
    case TILE_SUIT_WIND:
      if (rank > 3) return none;
      return TILE_FACE_CELL{rank, 3};
    case TILE_SUIT_DRAGON:
      if (rank > 2) return none;
      return TILE_FACE_CELL{rank + 4, 3};
    case TILE_SUIT_FLOWER:
      if (rank > 3) return none;
      return TILE_FACE_CELL{rank, 4};
    case TILE_SUIT_SEASON:
      if (rank > 3) return none;
      return TILE_FACE_CELL{rank + 4, 4};
    default:
      return none;
  }
}

TILE_FACE_CELL CMahJongClientTile::GetFaceCell() const {
  if (m_nCode == 0 || m_bHidden) return TILE_FACE_CELL{8, 4};
  return GetFaceCell(m_nSuit, m_nRank);
}

int CMahJongClientTile::HitTest(int x, int y) const {
  if (IsHunTile()) return 0;
  if (x < m_nX || x > m_nX + m_nW) return 0;
  if (m_nAnimId) return m_nAnimKind == ANIM_KIND_TILE_LIFT ? 1 : 0;
  // A tile whose last path was a lift upward is hit anywhere in its column, so the strip it left
  // below itself still counts. The rule lasts until another path starts or the tile is reset.
  if (m_nLastKind == ANIM_KIND_TILE_LIFT && m_nToY < m_nFromY) return 1;
  return (y >= m_nY && y <= m_nY + m_nH) ? 1 : 0;
}

#ifndef VEKO_SEATS_DRAWING
int CMahJongClientTile::DrawAnim(HDC, ANIM_RECORD*) { return 0; }
void CMahJongClientTile::Paint(HDC) {}
#endif

void ApplyFrameAnimationRule(ANIM_RECORD* request, bool enableAnimate) {
  if (!request) return;
  if ((request->nKind == ANIM_KIND_TILE_DISCARD || request->nKind == ANIM_KIND_TILE_DRAW) &&
      request->nX > -150 && request->nX < 150 && request->nY > -150 && request->nY < 150)
    request->nFrameCount = (request->nFrameCount + 1) / 2;
  if (!enableAnimate) request->nFrameCount = 1;
}
