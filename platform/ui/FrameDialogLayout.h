// The geometry of the custom-frame dialog (the tip window's frame), apart
// from the window: where its ten pictures go for a window of W x H, the
// close button's one rectangle (drawn and hit at the same place), the
// non-client hit classes, the client and browser rectangles, and where the
// corner shapes of the window region go. Portable.
#pragma once

#include "framework/afxgeom.h"

// The frame pictures in the order they are loaded and drawn.
enum FramePiece {
  FRAME_TOP_LEFT,
  FRAME_TOP,
  FRAME_TOP_RIGHT,
  FRAME_LEFT,
  FRAME_RIGHT,
  FRAME_BOTTOM_LEFT,
  FRAME_BOTTOM,
  FRAME_BOTTOM_RIGHT,
  FRAME_BACK,
  FRAME_CLOSE,
  FRAME_PIECES
};

// Non-client hit classes (the system's WM_NCHITTEST codes).
enum FrameHit { FRAME_HIT_NOWHERE = 0, FRAME_HIT_CLIENT = 1, FRAME_HIT_CAPTION = 2, FRAME_HIT_CLOSE = 3 };

// Close button cells of the four-cell strip.
enum { FRAME_CLOSE_NORMAL = 0, FRAME_CLOSE_HOVER = 1, FRAME_CLOSE_PRESSED = 2, FRAME_CLOSE_CELLS = 4 };

struct FramePlace {
  CRect rect;   // where it goes, in window coordinates
  bool tiled;   // an edge tiled over rect; a corner is drawn once at its top-left
};

class CFrameDialogLayout {
 public:
  // The pictures' sizes by FramePiece.
  CSize m_sizes[FRAME_PIECES];

  // The eight frame pieces for a window of size (width, height).
  FramePlace Place(int piece, int width, int height) const;
  // The close button's cell: right edge 4 pixels inside the right edge's
  // width, vertically centred on half the top-left corner's height.
  CRect CloseRect(int width) const;
  int CloseCellWidth() const { return m_sizes[FRAME_CLOSE].cx / FRAME_CLOSE_CELLS; }
  // The cell drawn: hover 1, hover and pressed 2, else 0.
  static int CloseCell(bool hover, bool pressed) {
    return hover ? (pressed ? FRAME_CLOSE_PRESSED : FRAME_CLOSE_HOVER) : FRAME_CLOSE_NORMAL;
  }
  // The class of point pt (window coordinates) of a window of this size.
  FrameHit HitTest(CPoint pt, int width, int height) const;
  // The window less the four edges.
  CRect ClientRect(int width, int height) const;
  // Where a corner's shape goes in the window region: its offset.
  CPoint CornerOffset(int piece, int width, int height) const;
};
