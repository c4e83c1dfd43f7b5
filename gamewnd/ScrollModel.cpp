/*
 * Turns pointer and timer events of a scroll bar into a clamped position, thumb geometry and a
 * list of requests for the owning window. The size and the page and range settle the thumb's
 * length, and every position change goes through SetPos, which keeps the thumb's offset in step.
 * Event methods alter the state and hand back a SCROLL_ACTION; posting, timers and painting are
 * left to the caller. RenderPlan then reads the same state to say which picture cells go where.
 */
#include "gamewnd/ScrollModel.h"

#include <algorithm>

// Lets the rest of the code ignore orientation: along 10 to 20 and across 0 to 16 becomes left 0,
// top 10, right 16, bottom 20 on a vertical bar, and left 10, top 0, right 20, bottom 16 on a
// horizontal one.
SCROLL_RECT CScrollModel::Span(int a0, int a1, int c0, int c1) const {
  return m_bVertical ? SCROLL_RECT{c0, a0, c1, a1} : SCROLL_RECT{a0, c0, a1, c1};
}

void CScrollModel::Layout(int width, int height) {
  m_nWidth = width;
  m_nHeight = height;
  const int t = Thickness(), track = TrackLength();
  // No thumb when all rows fit or the two arrows use up the bar. The first test also catches a
  // range still at 0, which would otherwise be the divisor below.
  if (m_nPage >= m_nRange || 2 * t >= Length()) {
    m_nThumbLength = m_nThumbThickness = 0;
  } else {
    m_nThumbThickness = t;
    // The thumb takes the page's share of the track: track 100, page 8 and range 20 give 40. At
    // least 2 units remain for very long ranges.
    m_nThumbLength = std::max(track * m_nPage / m_nRange, 2);
  }
  PlaceThumb();
}

void CScrollModel::PlaceThumb() {
  if (m_nThumbLength == 0 || m_nRange - m_nPage <= 0)
    m_nThumbOffset = 0;
  else
    m_nThumbOffset = (TrackLength() - m_nThumbLength) * m_nPos / (m_nRange - m_nPage);
}

bool CScrollModel::SetRange(int page, int range) {
  if (page <= 0 || range <= 0) return false;
  m_nPage = page;
  m_nRange = range;
  Layout(m_nWidth, m_nHeight);
  // Comes after the new page and range are stored, since clamping and thumb placement both read
  // them.
  SetPos(0);
  return true;
}

void CScrollModel::SetPos(int pos) {
  m_nPos = std::min(std::max(pos, 0), MaxPos());
  PlaceThumb();
}

SCROLL_ACTION CScrollModel::Scroll(int delta, int lower, int upper) {
  SCROLL_ACTION a;
  // Unusable bounds return an empty action and leave the position as it was.
  if (lower < 0 || (upper != 0 && lower > upper)) return a;
  int pos = m_nPos + delta;
  if (lower != 0) pos = std::max(pos, lower);
  if (upper != 0) pos = std::min(pos, upper);
  // The range is applied last and so wins over the caller's bounds.
  pos = std::min(std::max(pos, 0), MaxPos());
  if (delta != 0) {
    a.post = true;
    a.postPos = pos;
  }
  SetPos(pos);
  return a;
}

SCROLL_RECT CScrollModel::PartRect(ScrollPart part) const {
  // Without a thumb its thickness is 0, so both track parts are empty rectangles and a press on
  // the bare track hits nothing.
  const int t = Thickness(), len = Length(), start = t + m_nThumbOffset;
  switch (part) {
    case SCROLL_PART_UP: return Span(0, t, 0, t);
    case SCROLL_PART_TRACK_UP: return Span(t, start, 0, m_nThumbThickness);
    case SCROLL_PART_THUMB: return Span(start, start + m_nThumbLength, 0, m_nThumbThickness);
    case SCROLL_PART_TRACK_DOWN: return Span(start + m_nThumbLength, len - t, 0, m_nThumbThickness);
    case SCROLL_PART_DOWN: return Span(len - t, len, 0, t);
    default: return SCROLL_RECT{0, 0, 0, 0};
  }
}

ScrollPart CScrollModel::HitTest(int x, int y) const {
  for (int p = SCROLL_PART_UP; p <= SCROLL_PART_DOWN; ++p)
    if (PartRect(ScrollPart(p)).Contains(x, y)) return ScrollPart(p);
  return SCROLL_PART_NONE;
}

SCROLL_ACTION CScrollModel::ButtonDown(int x, int y) {
  m_nPressed = HitTest(x, y);
  m_nGrab = 0;
  SCROLL_ACTION a;
  switch (m_nPressed) {
    case SCROLL_PART_UP: a = Scroll(-1); break;
    case SCROLL_PART_TRACK_UP: a = Scroll(-3); break;
    // Remembers how far into the thumb the press landed, so that it does not jump on the first
    // move: thickness 16, offset 30 and a press at 50 give 4.
    case SCROLL_PART_THUMB: m_nGrab = (m_bVertical ? y : x) - (Thickness() + m_nThumbOffset); break;
    case SCROLL_PART_TRACK_DOWN: a = Scroll(3); break;
    case SCROLL_PART_DOWN: a = Scroll(1); break;
    default: break;
  }
  // Checked after the first step has been made, so a press that already reached the end starts no
  // repeat.
  if ((m_nPressed == SCROLL_PART_UP && m_nPos > 0) ||
      (m_nPressed == SCROLL_PART_DOWN && m_nPos + m_nPage < m_nRange)) {
    m_bRepeating = true;
    a.startRepeat = true;
  }
  a.render = true;
  return a;
}

SCROLL_ACTION CScrollModel::MouseMove(int x, int y) {
  SCROLL_ACTION a;
  // The leave notice is asked for once and again only after MouseLeave has cleared the flag.
  if (!m_bTracking) m_bTracking = a.trackLeave = true;
  ScrollPart hover = SCROLL_PART_NONE;
  // The track parts have no hover look, so they count as no part here.
  for (ScrollPart p : {SCROLL_PART_UP, SCROLL_PART_THUMB, SCROLL_PART_DOWN})
    if (PartRect(p).Contains(x, y)) {
      hover = p;
      break;
    }
  if (hover != m_nHover) {
    m_nHover = hover;
    a.render = true;
  }
  const int room = TrackLength() - m_nThumbLength;
  if (m_nPressed == SCROLL_PART_THUMB && room > 0) {
    // The thumb follows the pointer, and stops at either end of the track.
    const int along = m_bVertical ? y : x;
    // The reverse of PlaceThumb: with grab 4, thickness 16, room 60 and 12 positions to move
    // through, a pointer at 70 gives 50 * 12 / 60 = 10. Unlike Scroll, a drag posts only when the
    // position really changes.
    const int pos = std::min(std::max((along - m_nGrab - Thickness()) * (m_nRange - m_nPage) / room, 0), MaxPos());
    if (pos != m_nPos) {
      a.post = true;
      a.postPos = pos;
      SetPos(pos);
      a.render = true;
    }
  }
  return a;
}

SCROLL_ACTION CScrollModel::ButtonUp() {
  m_nPressed = SCROLL_PART_NONE;
  m_bRepeating = false;
  SCROLL_ACTION a;
  a.killTimer = a.render = true;
  return a;
}

SCROLL_ACTION CScrollModel::MouseLeave() {
  m_bTracking = false;
  // Clearing the pressed part also ends a thumb drag when the pointer leaves.
  m_nPressed = m_nHover = SCROLL_PART_NONE;
  m_bRepeating = false;
  SCROLL_ACTION a;
  a.killTimer = a.render = true;
  return a;
}

bool CScrollModel::RepeatDone() const {
  // True at the end the pressed arrow moves towards, and whenever no arrow is pressed.
  return (m_nPressed == SCROLL_PART_UP && m_nPos == 0) ||
         (m_nPressed == SCROLL_PART_DOWN && m_nPos + m_nPage >= m_nRange) ||
         (m_nPressed != SCROLL_PART_UP && m_nPressed != SCROLL_PART_DOWN);
}

SCROLL_ACTION CScrollModel::RepeatTick() {
  SCROLL_ACTION a;
  if (!m_bRepeating || RepeatDone()) {
    m_bRepeating = false;
    a.killTimer = true;
    return a;
  }
  a = Scroll(m_nPressed == SCROLL_PART_UP ? -1 : 1);
  // Tested again after the step, so the timer stops on the tick that reaches the end.
  if (RepeatDone()) {
    m_bRepeating = false;
    a.killTimer = true;
  }
  a.render = true;
  return a;
}

std::vector<SCROLL_BLIT> CScrollModel::RenderPlan() const {
  std::vector<SCROLL_BLIT> plan;
  const int t = Thickness(), len = Length();
  if (t <= 0 || len <= 0) return plan;
  // Vertical bars use picture columns 0 to 3, horizontal ones 4 to 7.
  const int col0 = m_bVertical ? 0 : 4;
  // A copy of `n` along-the-bar units at `a`, from cell (col, row) starting
  // `from` units into the cell, clipped to along span [c0, c1).
  auto add = [&](int a, int n, int col, int row, int from, int c0, int c1) {
    const int cx = (col0 + col) * t, cy = row * t;
    SCROLL_BLIT b;
    if (m_bVertical)
      b = {0, a, t, n, cx, cy + from, {0, c0, t, c1}};
    else
      b = {a, 0, n, t, cx + from, cy, {c0, 0, c1, t}};
    plan.push_back(b);
  };
  // Track: column 3, row 0, the last tile cut short.
  for (int a = t; a < len - t; a += t) add(a, std::min(t, len - t - a), 3, 0, 0, t, len - t);
  // The picture row follows the state, with pressed winning over hover.
  auto row = [&](ScrollPart part) { return m_nPressed == part ? 2 : m_nHover == part ? 1 : 0; };
  add(0, t, 0, row(SCROLL_PART_UP), 0, 0, t);
  add(len - t, t, 1, row(SCROLL_PART_DOWN), 0, len - t, len);
  if (m_nThumbLength > 0) {
    const int r = row(SCROLL_PART_THUMB);
    const int top = t + m_nThumbOffset, end = top + m_nThumbLength;
    const int half1 = t / 2, half2 = t - t / 2;
    add(top, half1, 2, r, 0, top, end);
    // The middle: 4-unit slices from the cell's middle, the last moved up
    // to end where the bottom half begins.
    const int m0 = top + half1, m1 = end - half2;
    // For a middle of 26 units the slices start at 0, 4 and so on to 20, and the last at 22
    // instead of 24. In a middle shorter than 4 the slice starts too early, and the clip keeps it
    // off the top half.
    for (int a = m0; a < m1; a += 4) add(std::min(a, m1 - 4), 4, 2, r, half1, m0, m1);
    add(end - half2, half2, 2, r, half1, top, end);
  }
  return plan;
}
