/*
 * Computes the dialog frame's rectangles from the picture sizes in m_sizes, which must be filled
 * in first. Drawing, hit testing and the window region share these sizes, so what is seen and what
 * is clicked agree.
 */
#include "platform/ui/FrameDialogLayout.h"

// The top and bottom edges run on to w and the left edge to h, beneath corners that come later in
// FramePiece, so the drawing order matters. The background and close pieces get an empty
// rectangle.
FramePlace CFrameDialogLayout::Place(int piece, int w, int h) const {
  const CSize* s = m_sizes;
  switch (piece) {
    case FRAME_TOP_LEFT:
      return {CRect(0, 0, s[FRAME_TOP_LEFT].cx, s[FRAME_TOP_LEFT].cy), false};
    case FRAME_TOP:
      return {CRect(s[FRAME_TOP_LEFT].cx, 0, w, s[FRAME_TOP].cy), true};
    case FRAME_TOP_RIGHT:
      return {CRect(w - s[FRAME_TOP_RIGHT].cx, 0, w, s[FRAME_TOP_RIGHT].cy), false};
    case FRAME_LEFT:
      return {CRect(0, s[FRAME_TOP_LEFT].cy, s[FRAME_LEFT].cx, h), true};
    case FRAME_RIGHT:
      return {CRect(w - s[FRAME_RIGHT].cx, s[FRAME_TOP_RIGHT].cy, w, h - s[FRAME_BOTTOM].cy), true};
    case FRAME_BOTTOM_LEFT:
      return {CRect(0, h - s[FRAME_BOTTOM_LEFT].cy, s[FRAME_BOTTOM_LEFT].cx, h), false};
    case FRAME_BOTTOM:
      return {CRect(s[FRAME_LEFT].cx, h - s[FRAME_BOTTOM].cy, w, h), true};
    case FRAME_BOTTOM_RIGHT:
      return {CRect(w - s[FRAME_BOTTOM_RIGHT].cx, h - s[FRAME_BOTTOM_RIGHT].cy, w, h), false};
    default:
      return {CRect(0, 0, 0, 0), false};
  }
}

// With w 300, a right edge of 6, a 64 by 16 strip and a corner 28 high, the result is (274, 6,
// 290, 22).
CRect CFrameDialogLayout::CloseRect(int w) const {
  const int right = w - m_sizes[FRAME_RIGHT].cx - 4;
  const int top = m_sizes[FRAME_TOP_LEFT].cy / 2 - m_sizes[FRAME_CLOSE].cy / 2;
  return CRect(right - CloseCellWidth(), top, right, top + m_sizes[FRAME_CLOSE].cy);
}

CRect CFrameDialogLayout::ClientRect(int w, int h) const {
  return CRect(m_sizes[FRAME_LEFT].cx, m_sizes[FRAME_TOP].cy, w - m_sizes[FRAME_RIGHT].cx, h - m_sizes[FRAME_BOTTOM].cy);
}

FrameHit CFrameDialogLayout::HitTest(CPoint pt, int w, int h) const {
  if (ClientRect(w, h).PtInRect(pt)) return FRAME_HIT_CLIENT;
  // The close button lies in the caption band, so it must be tested before it.
  if (CloseRect(w).PtInRect(pt)) return FRAME_HIT_CLOSE;
  // The band starts 4 pixels down and so reaches 4 pixels into the client area, where the client
  // test above has already answered.
  const CRect caption(m_sizes[FRAME_LEFT].cx, 4, w - m_sizes[FRAME_RIGHT].cx, 4 + m_sizes[FRAME_TOP].cy);
  return caption.PtInRect(pt) ? FRAME_HIT_CAPTION : FRAME_HIT_NOWHERE;
}

// Gives the same top-left points as Place does for the corners, so region and pictures line up.
CPoint CFrameDialogLayout::CornerOffset(int piece, int w, int h) const {
  const CSize& s = m_sizes[piece];
  const bool right = piece == FRAME_TOP_RIGHT || piece == FRAME_BOTTOM_RIGHT;
  const bool lower = piece == FRAME_BOTTOM_LEFT || piece == FRAME_BOTTOM_RIGHT;
  return CPoint(right ? w - s.cx : 0, lower ? h - s.cy : 0);
}
