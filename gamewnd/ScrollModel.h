// The skin scroll bar's arithmetic and decisions, apart from its window:
// the parts' layout (arrows, track, thumb) for a page and a range of rows,
// the position's clamping and when a new position is posted to the parent,
// what presses, moves, releases, the leave notice and the repeat timer do,
// and the picture's blits for one rendering. Coordinates run along the bar
// (y of a vertical bar, x of a horizontal one). Portable: no Windows header.
#pragma once

#include <vector>

enum ScrollPart {
  SCROLL_PART_NONE = 0,
  SCROLL_PART_UP = 1,          // up (or left) arrow
  SCROLL_PART_TRACK_UP = 2,    // track before the thumb
  SCROLL_PART_THUMB = 3,
  SCROLL_PART_TRACK_DOWN = 4,  // track after the thumb
  SCROLL_PART_DOWN = 5,        // down (or right) arrow
};

struct SCROLL_RECT {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// What an event asks of the window.
struct SCROLL_ACTION {
  bool post = false;         // post WM_SKINSCROLL with postPos to the parent
  int postPos = 0;
  bool startRepeat = false;  // timer 1 at 250 ms
  bool killTimer = false;
  bool trackLeave = false;   // ask for the leave notice (_TrackMouseEvent)
  bool render = false;       // render into the back image and repaint at once
};

// One copy from the skin picture into the back image.
struct SCROLL_BLIT {
  int x, y, w, h;    // destination
  int sx, sy;        // source
  SCROLL_RECT clip;  // the destination part it may touch
};

class CScrollModel {
 public:
  explicit CScrollModel(bool vertical = true) : m_bVertical(vertical) {}

  // The client size; lays the parts out again.
  void Layout(int width, int height);
  // Only when both are > 0: stores them, lays out and goes to position 0.
  bool SetRange(int page, int range);
  // Clamps to 0 ... max(0, range - page) and places the thumb.
  void SetPos(int pos);
  int GetPos() const { return m_nPos; }
  int MaxPos() const { return m_nRange - m_nPage > 0 ? m_nRange - m_nPage : 0; }
  // Moves by delta within the bounds (0 = none) and the range. Nothing for
  // a lower bound below 0 or above a nonzero upper bound; a nonzero delta
  // posts the position, changed or not.
  SCROLL_ACTION Scroll(int delta, int lower = 0, int upper = 0);

  // The part under a point (client coordinates), parts 1 to 5 in order.
  ScrollPart HitTest(int x, int y) const;
  SCROLL_RECT PartRect(ScrollPart part) const;

  SCROLL_ACTION ButtonDown(int x, int y);
  SCROLL_ACTION MouseMove(int x, int y);
  SCROLL_ACTION ButtonUp();
  SCROLL_ACTION MouseLeave();
  // Timer 1 of a visible bar.
  SCROLL_ACTION RepeatTick();

  // The blits of one rendering: the track tiled, both arrows and the thumb
  // in three pieces, from a picture of square cells of the bar's thickness.
  std::vector<SCROLL_BLIT> RenderPlan() const;

  bool m_bVertical;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nPage = 0, m_nRange = 0;
  int m_nPos = 0;
  int m_nThumbLength = 0, m_nThumbThickness = 0;  // 0, 0: no thumb
  int m_nThumbOffset = 0;
  int m_nGrab = 0;
  ScrollPart m_nPressed = SCROLL_PART_NONE;
  ScrollPart m_nHover = SCROLL_PART_NONE;
  bool m_bTracking = false;  // a leave notice is requested
  bool m_bRepeating = false;

 private:
  int Length() const { return m_bVertical ? m_nHeight : m_nWidth; }
  int Thickness() const { return m_bVertical ? m_nWidth : m_nHeight; }
  int TrackLength() const { return Length() - 2 * Thickness(); }
  // A rectangle from along-the-bar and across-the-bar spans.
  SCROLL_RECT Span(int a0, int a1, int c0, int c1) const;
  void PlaceThumb();
  bool RepeatDone() const;
};
