/*
 * Keeps a scroll bar's numbers and turns them into rectangles, hit codes and drag positions. The
 * range's maximum is not stored: it is rebuilt from m_nLargest, the largest position the bar can
 * take, and the page, so those two must change together. A change of range or page normally ends
 * by choosing the thumb's mode and value. ThumbSpan turns these into pixels, PartRect builds on
 * ThumbSpan, and HitTest on PartRect. DragTrackPos maps the other way, from pointer to position,
 * and leaves storing the result to the caller.
 */
#include "odctrls/scroll/ScrollBarModel.h"

namespace {

int32_t Pin(int64_t v) { return PinToInt32(v); }

PIXEL_RECT Empty() { return PIXEL_RECT{0, 0, 0, 0}; }

// The right and bottom edges lie outside, so neighbouring parts do not share a pixel: with a thumb
// starting at 45, y 44 belongs to the page before it and 45 to the thumb.
bool Inside(const PIXEL_RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

CScrollBarModel::CScrollBarModel()
    : m_bHorizontal(false),
      m_nThumbMode(THUMB_SYSTEM),
      m_nMinThumb(8),
      m_nThumbValue(0),
      m_nFixedThumb(-1),
      m_nArrow(18),
      m_nMin(0),
      m_nLargest(101),
      m_nPage(10),
      m_nPos(0),
      m_nTrackPos(0) {
  // The initialiser list leaves the metrics and the cell tables unset, so this call has to fill
  // them before Cell or ThumbEnd can be used.
  SetSkinMetrics(11, 11, 11, 11);
}

int32_t CScrollBarModel::Clamp(int64_t pos) const {
  if (pos >= m_nMin && pos <= m_nLargest) return static_cast<int32_t>(pos);
  return pos < m_nMin ? m_nMin : m_nLargest;
}

bool CScrollBarModel::SetScrollRange(int32_t nMin, int32_t nMax) {
  m_nMin = nMin;
  // For 0 to 99 with page 10 this is 99 - 10 + 1 = 90. The sum is made in 64 bits so that extreme
  // limits do not wrap.
  m_nLargest = Pin(static_cast<int64_t>(nMax) - m_nPage + 1);
  m_nPos = Clamp(m_nPos);
  // An empty range returns before the thumb rule runs, so the thumb's mode and value stay as they
  // were.
  if (nMax <= nMin) {
    m_nPage = 0;
    return false;
  }
  SetThumbFromRange();
  return true;
}

void CScrollBarModel::SetPage(uint32_t page) {
  // Adding the old page and taking off the new one keeps the range's maximum: 90 + 10 - 30 = 70,
  // and 70 - 1 + 30 is still 99. m_nPage may be replaced only after this line.
  m_nLargest = Pin(static_cast<int64_t>(m_nLargest) + m_nPage - page);
  // Only the upper limit is applied. A page wider than the span takes m_nPos below the minimum,
  // and GetScrollPos lifts the answer back to it.
  if (m_nPos > m_nLargest) m_nPos = m_nLargest;
  m_nPage = page;
  SetThumbFromRange();
}

int32_t CScrollBarModel::SetScrollPos(int32_t pos) {
  const int32_t old = m_nPos;
  m_nPos = Clamp(pos);
  return old;
}

int32_t CScrollBarModel::SetTrackPos(int32_t pos) {
  const int32_t old = m_nTrackPos;
  // Kept apart from m_nPos, so a drag can show the thumb elsewhere while the position stays.
  m_nTrackPos = Clamp(pos);
  return old;
}

void CScrollBarModel::GetScrollRange(int32_t* nMin, int32_t* nMax) const {
  if (nMin) *nMin = m_nMin;
  if (nMax) *nMax = Pin(static_cast<int64_t>(m_nLargest) - 1 + m_nPage);
}

bool CScrollBarModel::GetScrollInfo(SCROLL_VALUES* info, uint32_t mask) const {
  bool handled = false;
  if (mask & SCROLL_MASK_RANGE) {
    GetScrollRange(&info->nMin, &info->nMax);
    handled = true;
  }
  if (mask & SCROLL_MASK_PAGE) {
    info->nPage = m_nPage;
    handled = true;
  }
  if (mask & SCROLL_MASK_POS) {
    info->nPos = GetScrollPos();
    handled = true;
  }
  if (mask & SCROLL_MASK_TRACKPOS) {
    info->nTrackPos = m_nTrackPos;
    handled = true;
  }
  return handled;
}

void CScrollBarModel::SetThumbFromRange() {
  int32_t nMin = 0, nMax = 0;
  GetScrollRange(&nMin, &nMax);
  const int64_t span = static_cast<int64_t>(nMax) - nMin + 1;
  // Guards the division below; the earlier thumb mode then stays in force.
  if (span <= 0) return;
  if (m_nFixedThumb != -1) {
    SetThumbMode(THUMB_FIXED, m_nFixedThumb);
    return;
  }
  // Wide, so that a page of many millions does not wrap.
  uint64_t percent = static_cast<uint64_t>(m_nPage) * 100u / static_cast<uint64_t>(span);
  if (percent > 100) percent = 100;
  SetThumbMode(THUMB_PERCENT, static_cast<int>(percent));
}

int CScrollBarModel::ThumbLength(int trackLength, int systemThumb) const {
  int t = systemThumb;
  if (m_nThumbMode == THUMB_FIXED) {
    t = m_nThumbValue;
  } else if (m_nThumbMode == THUMB_PERCENT) {
    // The share is worked out with 0.01 in single precision: 100 pixels at
    // 50 percent make 49.99... and so 49.
    const double share = static_cast<double>(trackLength) * m_nThumbValue * static_cast<double>(0.01f);
    t = static_cast<int>(share);
  }
  // The minimum is applied last and in every mode, even when it exceeds the track, so callers must
  // check the travel that is left.
  return t > m_nMinThumb ? t : m_nMinThumb;
}

bool CScrollBarModel::ThumbSpan(const PIXEL_RECT& client, int systemThumb, bool onTrack, int* lead,
                                int* length) const {
  // Besides meaning that there is nothing to scroll, this keeps the divisor of f above zero.
  if (m_nLargest <= m_nMin) return false;
  const int along = m_bHorizontal ? client.right - client.left : client.bottom - client.top;
  const int trackLength = along - 2 * m_nArrow;
  const int t = ThumbLength(trackLength, systemThumb);
  const int travel = trackLength - t;
  if (travel < 0) return false;  // no room for the thumb: the whole track pages
  const int32_t p = onTrack ? m_nTrackPos : GetScrollPos();
  // Worked in double, since the difference of two 32-bit limits may not fit in 32 bits. With
  // travel 51, position 25 of 0 to 50 and an arrow of 20, the lead is 20 + 25.5 cut to 45.
  const double f = (static_cast<double>(p) - m_nMin) / (static_cast<double>(m_nLargest) - m_nMin);
  *lead = (m_bHorizontal ? client.left : client.top) + m_nArrow + static_cast<int>(travel * f);
  *length = t;
  return true;
}

PIXEL_RECT CScrollBarModel::PartRect(int part, const PIXEL_RECT& client, int systemThumb, bool onTrack) const {
  const int start = m_bHorizontal ? client.left : client.top;
  const int end = m_bHorizontal ? client.right : client.bottom;
  int from = 0, to = 0;
  int lead = 0, length = 0;
  const bool thumb = ThumbSpan(client, systemThumb, onTrack, &lead, &length);
  switch (part) {
    case SCROLL_PART_START_ARROW: from = start; to = start + m_nArrow; break;
    case SCROLL_PART_END_ARROW: from = end - m_nArrow; to = end; break;
    // Without a thumb this part is empty and the page after it takes the whole track.
    case SCROLL_PART_PAGE_BEFORE:
      from = start + m_nArrow;
      to = thumb ? lead : from;
      break;
    case SCROLL_PART_PAGE_AFTER:
      from = thumb ? lead + length : start + m_nArrow;
      to = end - m_nArrow;
      break;
    case SCROLL_PART_THUMB:
      if (!thumb) return Empty();
      from = lead;
      to = lead + length;
      break;
    default: return Empty();
  }
  // A thumb at the minimum starts right at the arrow, for example, which leaves no pixels for the
  // page before it.
  if (to <= from) return Empty();
  return m_bHorizontal ? PIXEL_RECT{from, client.top, to, client.bottom} : PIXEL_RECT{client.left, from, client.right, to};
}

int CScrollBarModel::HitTest(int x, int y, const PIXEL_RECT& client, int systemThumb) const {
  if (!Inside(client, x, y)) return SCROLL_HIT_NONE;
  const int shift = m_bHorizontal ? 0 : SCROLL_HIT_VERTICAL;
  if (Inside(PartRect(SCROLL_PART_START_ARROW, client, systemThumb, false), x, y)) return SCROLL_HIT_START_ARROW + shift;
  if (Inside(PartRect(SCROLL_PART_END_ARROW, client, systemThumb, false), x, y)) return SCROLL_HIT_END_ARROW + shift;
  // Tested at the position, not at the track position, and its code gets no vertical shift.
  const PIXEL_RECT thumb = PartRect(SCROLL_PART_THUMB, client, systemThumb, false);
  if (Inside(thumb, x, y)) return SCROLL_HIT_THUMB;
  const int along = m_bHorizontal ? x : y;
  const bool hasThumb = thumb.right > thumb.left;
  const int lead = m_bHorizontal ? thumb.left : thumb.top;
  // Only track pixels outside the thumb get this far, so comparing with its leading edge is enough
  // to pick the side.
  return (!hasThumb || along >= lead ? SCROLL_HIT_PAGE_AFTER : SCROLL_HIT_PAGE_BEFORE) + shift;
}

int32_t CScrollBarModel::DragTrackPos(int along, int grab, const PIXEL_RECT& client, int systemThumb) const {
  const int length = m_bHorizontal ? client.right - client.left : client.bottom - client.top;
  const int trackLength = length - 2 * m_nArrow;
  const int travel = trackLength - ThumbLength(trackLength, systemThumb);
  // Without travel there is nothing to map, and the division below would have a zero or negative
  // divisor.
  if (travel <= 0) return m_nMin;
  const double range = static_cast<double>(m_nLargest) - m_nMin;
  // Taking off the grab offset gives the thumb's leading edge, measured from the end of the start
  // arrow. Pointer 56 with grab 10 and arrow 20 gives 26, and 26 / 51 * 50 is cut to 25.
  const int offset = along - (m_bHorizontal ? client.left : client.top) - grab - m_nArrow;
  const double moved = static_cast<double>(offset) / travel * range;
  // A pointer beyond either end of the track gives a value outside the range, which Clamp brings
  // back.
  return Clamp(static_cast<int64_t>(m_nMin) + static_cast<int64_t>(moved));
}

void CScrollBarModel::SetSkinMetrics(int a, int b, int c, int d) {
  m_nA = a;
  m_nB = b;
  m_nC = c;
  m_nD = d;
  // Halves are rounded up: 13 gives 7.
  m_nHalfA = a - a / 2;
  m_nHalfC = c - c / 2;
  m_nHalfB = b - b / 2;
  m_nHalfD = d - d / 2;
  const SKIN_CELL none = {-1, -1, -1, -1};
  // Each state has its own row. With all metrics 20, the pressed horizontal cells start at x 80, y
  // 40.
  for (int s = 0; s < 3; ++s) {
    // Horizontal cells start after the four vertical columns.
    const int hx = 4 * c, hy = s * b;
    SKIN_CELL* h = m_cells[0][s];
    h[0] = {hx, hy, a, b};
    h[1] = {hx + a, hy, a, b};
    h[2] = h[3] = {hx + 3 * a, hy, 1, b};
    h[4] = none;
    h[5] = {hx + 2 * a, hy, a / 2, b};
    // The middle strip is the first column of the last end, so both cells start at the same x.
    h[6] = {hx + 2 * a + a / 2, hy, 1, b};
    h[7] = {hx + 2 * a + a / 2, hy, a / 2, b};
    const int vy = s * d;
    SKIN_CELL* v = m_cells[1][s];
    v[0] = {0, vy, c, d};
    v[1] = {c, vy, c, d};
    v[2] = v[3] = {3 * c, vy, c, 1};
    v[4] = none;
    v[5] = {2 * c, vy, c, d / 2};
    v[6] = {2 * c, vy + d / 2, c, 1};
    v[7] = {2 * c, vy + d / 2, c, d / 2};
  }
  // The size boxes stand right of both sets of columns: metrics of 20 put them at x 160.
  m_sizeBox[0] = {4 * c + 4 * a, 0, c, b};
  m_sizeBox[1] = {4 * c + 4 * a, b, c, b};
}
