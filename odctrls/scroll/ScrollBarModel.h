// The skinned scroll bar's state and geometry, without Windows: range, page,
// position and track position with the bar's own clamping, the scroll
// information by mask, the thumb's length in its three modes, the parts'
// rectangles, the hit test, the thumb drag's mapping and the table of skin
// cells. The window class (CODScrollBarCtrl) keeps one of these and does
// the drawing, the input and the notifications.
#pragma once

#include <cstdint>

#include "platform/draw/SurfacePixels.h"

// Hit codes: the horizontal codes are the SB_ codes the parts send, the
// vertical ones 30 more; the thumb is 10 in both orientations.
enum : int {
  SCROLL_HIT_NONE = -1,
  SCROLL_HIT_START_ARROW = 0,
  SCROLL_HIT_END_ARROW = 1,
  SCROLL_HIT_PAGE_BEFORE = 2,
  SCROLL_HIT_PAGE_AFTER = 3,
  SCROLL_HIT_THUMB = 10,
  SCROLL_HIT_VERTICAL = 30,
};

// Part numbers of a drawing record.
enum : int {
  SCROLL_PART_START_ARROW = 0,
  SCROLL_PART_END_ARROW = 1,
  SCROLL_PART_PAGE_BEFORE = 2,
  SCROLL_PART_PAGE_AFTER = 3,
  SCROLL_PART_THUMB = 5,
  SCROLL_PART_SIZE_BOX_RIGHT = 6,  // the vertical bar on the right
  SCROLL_PART_SIZE_BOX_LEFT = 7,
  SCROLL_PART_BACKGROUND = 8,
};

// Drawing states (bits).
enum : int { SCROLL_STATE_PRESSED = 1, SCROLL_STATE_HOT = 2, SCROLL_STATE_DISABLED = 4 };

// Scroll information masks (the system's SIF_ values).
enum : uint32_t {
  SCROLL_MASK_RANGE = 1,
  SCROLL_MASK_PAGE = 2,
  SCROLL_MASK_POS = 4,
  SCROLL_MASK_TRACKPOS = 16,
};

// The fields of the system's SCROLLINFO after its size.
struct SCROLL_VALUES {
  uint32_t mask;
  int32_t nMin, nMax;
  uint32_t nPage;
  int32_t nPos, nTrackPos;
};

// A source rectangle in the skin image; all -1 for an unused record.
struct SKIN_CELL {
  int32_t x, y, width, height;
};

// The word parameter of a scroll notification: the code in the low word,
// the position cut to 16 bits in the high word.
inline uint32_t ScrollNotifyParam(int code, int32_t pos) {
  return (static_cast<uint32_t>(pos) & 0xFFFFu) << 16 | (static_cast<uint32_t>(code) & 0xFFFFu);
}

// Thumb-length modes.
enum : int { THUMB_SYSTEM = 0, THUMB_FIXED = 1, THUMB_PERCENT = 2 };

class CScrollBarModel {
 public:
  CScrollBarModel();

  // Range, page and positions. SetScrollRange answers false when the range
  // is empty (max <= min): the page is then 0 and the bar hides and
  // disables itself.
  bool SetScrollRange(int32_t nMin, int32_t nMax);
  void SetPage(uint32_t page);
  int32_t SetScrollPos(int32_t pos);    // the old position
  int32_t SetTrackPos(int32_t pos);     // the old track position
  int32_t GetScrollPos() const { return m_nPos > m_nMin ? m_nPos : m_nMin; }
  int32_t GetTrackPos() const { return m_nTrackPos; }
  void GetScrollRange(int32_t* nMin, int32_t* nMax) const;
  // Fills by the mask given (not by the record's own); false when the mask
  // names nothing this bar keeps.
  bool GetScrollInfo(SCROLL_VALUES* info, uint32_t mask) const;
  int32_t Minimum() const { return m_nMin; }
  int32_t Largest() const { return m_nLargest; }
  uint32_t Page() const { return m_nPage; }
  // A position within [minimum, largest position], the nearer limit else.
  int32_t Clamp(int64_t pos) const;

  // The thumb's length rule: after a range or page change, a fixed length
  // when one is set, else the page's share of the span in percent.
  void SetThumbFromRange();
  void SetThumbMode(int mode, int value) {
    m_nThumbMode = mode;
    m_nThumbValue = static_cast<int16_t>(value);
  }
  int ThumbMode() const { return m_nThumbMode; }
  int ThumbValue() const { return m_nThumbValue; }
  // The skin's fixed thumb length (-1: not fixed), used by the range rule.
  void SetFixedThumb(int fixed) { m_nFixedThumb = fixed; }
  int FixedThumb() const { return m_nFixedThumb; }
  void SetMinThumb(int pixels) { m_nMinThumb = pixels; }
  int MinThumb() const { return m_nMinThumb; }
  void SetArrowLength(int pixels) { m_nArrow = pixels; }
  int ArrowLength() const { return m_nArrow; }
  void SetHorizontal(bool horizontal) { m_bHorizontal = horizontal; }
  bool IsHorizontal() const { return m_bHorizontal; }

  // Geometry over a client rectangle ((0, 0) at its top-left). systemThumb
  // is the system's thumb length, used in mode 0. onTrack: the thumb at the
  // track position (during a drag) instead of the position.
  int ThumbLength(int trackLength, int systemThumb) const;
  // The thumb's leading edge and length along the bar; false when there is
  // no thumb (an empty span, or a track too short to hold it).
  bool ThumbSpan(const PIXEL_RECT& client, int systemThumb, bool onTrack, int* lead, int* length) const;
  // A part's rectangle (parts 0, 1, 2, 3, 5); empty when it has no room.
  PIXEL_RECT PartRect(int part, const PIXEL_RECT& client, int systemThumb, bool onTrack) const;
  int HitTest(int x, int y, const PIXEL_RECT& client, int systemThumb) const;
  // The track position for a pointer coordinate along the bar during a
  // drag whose grab offset is grab.
  int32_t DragTrackPos(int along, int grab, const PIXEL_RECT& client, int systemThumb) const;

  // The skin cells for the metrics a, b (horizontal cell width, row height)
  // and c, d (vertical cell width, row height).
  void SetSkinMetrics(int a, int b, int c, int d);
  // orientation 0 horizontal, 1 vertical; state 0 normal, 1 hot, 2 pressed;
  // record 0..7 (0-3 the parts, 4 unused, 5-7 the thumb's first end,
  // middle and last end).
  const SKIN_CELL& Cell(int orientation, int state, int record) const { return m_cells[orientation][state][record]; }
  const SKIN_CELL& SizeBoxCell(int part) const { return m_sizeBox[part == SCROLL_PART_SIZE_BOX_LEFT ? 1 : 0]; }
  // a - a/2 (horizontal) or d - d/2 (vertical): the length of a thumb end.
  int ThumbEnd(bool horizontal) const { return horizontal ? m_nHalfA : m_nHalfD; }
  int MetricA() const { return m_nA; }
  int MetricD() const { return m_nD; }

 private:
  bool m_bHorizontal;
  int m_nThumbMode;
  int m_nMinThumb;
  int m_nThumbValue;
  int m_nFixedThumb;
  int m_nArrow;
  int32_t m_nMin;
  int32_t m_nLargest;
  uint32_t m_nPage;
  int32_t m_nPos;
  int32_t m_nTrackPos;
  int m_nA, m_nB, m_nC, m_nD;
  int m_nHalfA, m_nHalfC, m_nHalfB, m_nHalfD;
  SKIN_CELL m_cells[2][3][8];
  SKIN_CELL m_sizeBox[2];
};
