/*
 * Plain functions without shared state that work out scroll targets, wheel steps and the bars a
 * content needs. Targets are computed in 64 bits and may lie far outside the content, so a result
 * of ScrollCodeTarget is meant to go through LimitScroll before it is used as a position.
 */
#include "odctrls/scroll/ScrollMath.h"

#include <cstdlib>

void DefaultPageAndLine(SCROLL_SIZE* total, SCROLL_SIZE* page, SCROLL_SIZE* line) {
  total->cy = std::abs(total->cy);
  page->cy = std::abs(page->cy);
  line->cy = std::abs(line->cy);
  if (page->cx == 0) page->cx = total->cx / 10;
  if (page->cy == 0) page->cy = total->cy / 10;
  if (line->cx == 0) line->cx = page->cx / 10;
  if (line->cy == 0) line->cy = page->cy / 10;
}

int64_t ScrollCodeTarget(int code, int32_t current, int32_t pos, int32_t line, int32_t page) {
  switch (code) {
    case 0: return static_cast<int64_t>(current) - line;  // SB_LINEUP
    case 1: return static_cast<int64_t>(current) + line;  // SB_LINEDOWN
    case 2: return static_cast<int64_t>(current) - page;  // SB_PAGEUP
    case 3: return static_cast<int64_t>(current) + page;  // SB_PAGEDOWN
    case 5: return pos;                                    // SB_THUMBTRACK
    case 6: return 0;                                      // SB_TOP
    case 7: return 0x7FFFFFFF;                             // SB_BOTTOM
    default: return current;
  }
}

int32_t LimitScroll(int64_t pos, int32_t limit) {
  // The upper limit comes first, so a negative limit still ends at 0.
  if (pos > limit) pos = limit;
  if (pos < 0) pos = 0;
  return static_cast<int32_t>(pos);
}

int32_t MulDiv32(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  int64_t p = static_cast<int64_t>(a) * b;
  // Held in 64 bits because the smallest 32-bit number has no positive 32-bit counterpart.
  int64_t d = c;
  if (d < 0) {
    d = -d;
    p = -p;
  }
  // Rounds on the magnitude, then restores the sign: -7 * 3 / 2 becomes -((21 + 1) / 2) = -11.
  const int64_t q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int32_t>(q);
}

int32_t WheelStep(int delta, uint32_t lines, int32_t lineSize, int32_t pageSize) {
  // Only the sign of delta counts here, not its size.
  if (lines == 0xFFFFFFFFu) return delta > 0 ? -pageSize : pageSize;
  // A delta of -40 at 3 lines gives one line, and -120 gives three.
  const int64_t n = MulDiv32(-delta, static_cast<int32_t>(lines), 120);
  int64_t step = static_cast<int64_t>(lineSize) * n;
  if (step >= pageSize) step = pageSize;
  // Keeps the product within 32 bits; it is no page limit for upward steps.
  if (step < INT32_MIN) step = INT32_MIN;
  return static_cast<int32_t>(step);
}

SCROLL_BAR_STATE GetScrollBarState(const SCROLL_SIZE& total, const SCROLL_SIZE& client, const SCROLL_SIZE& barSizes,
                                   const SCROLL_SIZE& position, bool insideClient) {
  SCROLL_BAR_STATE s = {};
  // Stays zero or negative in a direction that needs no bar.
  s.range = {total.cx - client.cx, total.cy - client.cy};
  s.move = position;
  s.needH = s.range.cx > 0;
  if (!s.needH)
    s.move.cx = 0;
  else if (insideClient)
    s.range.cy += barSizes.cy;
  s.needV = s.range.cy > 0;
  if (!s.needV) {
    s.move.cy = 0;
  } else if (insideClient) {
    s.range.cx += barSizes.cx;
    // The vertical bar's width can create the need for a horizontal one: 195 in 200 leaves -5, and
    // a 13-pixel bar makes it 8. The vertical bar is already needed, so no further round is
    // required.
    if (!s.needH && s.range.cx >= 1) {
      s.needH = true;
      s.range.cy += barSizes.cy;
    }
  }
  if (s.range.cx >= 1 && s.move.cx > s.range.cx) s.move.cx = s.range.cx;
  if (s.range.cy >= 1 && s.move.cy > s.range.cy) s.move.cy = s.range.cy;
  return s;
}
