// The scroll control's arithmetic, without Windows: default page and line
// sizes, the scroll codes' targets, the limits, the wheel's step and which
// bars a content needs.
#pragma once

#include <cstdint>

struct SCROLL_SIZE {
  int32_t cx, cy;
};

// Heights made positive; a zero page is a tenth of the total, a zero line a
// tenth of the page (in this order, division toward zero).
void DefaultPageAndLine(SCROLL_SIZE* total, SCROLL_SIZE* page, SCROLL_SIZE* line);

// Where a scroll code moves a position: the line and page steps, the thumb
// track to pos, top 0, bottom the largest number (the caller limits it);
// other codes (thumb position, end scroll, 0xFF "none") leave it.
int64_t ScrollCodeTarget(int code, int32_t current, int32_t pos, int32_t line, int32_t page);

// A position within [0, limit].
int32_t LimitScroll(int64_t pos, int32_t limit);

// The system's MulDiv: a * b / c rounded half away from zero, -1 when c is 0
// or the answer does not fit.
int32_t MulDiv32(int32_t a, int32_t b, int32_t c);

// The scroll step of one wheel message along the bar that scrolls (line
// and page size of that direction): lines 0xFFFFFFFF scrolls a page per
// message; otherwise MulDiv(-delta, lines, 120) lines, a downward step
// limited to one page (an upward one is not limited).
int32_t WheelStep(int delta, uint32_t lines, int32_t lineSize, int32_t pageSize);

// Which bars a content of total size needs in a client of client size:
// range is what is left to scroll, move the positions limited to it. With
// insideClient the bars (of barSizes thickness) take room from the client.
struct SCROLL_BAR_STATE {
  bool needH, needV;
  SCROLL_SIZE range;
  SCROLL_SIZE move;
};
SCROLL_BAR_STATE GetScrollBarState(const SCROLL_SIZE& total, const SCROLL_SIZE& client, const SCROLL_SIZE& barSizes,
                                   const SCROLL_SIZE& position, bool insideClient);
