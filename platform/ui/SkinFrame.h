// The geometry of a skinned dialog's frame, apart from the window: the hit
// rectangles of its borders, corners and caption with the order they are
// tested in, the pieces its shaped window region is made of, its maximized
// size, its inner rectangle, and where its title and caption buttons go.
// Portable; the hit codes carry the system's values.
#pragma once

#include "framework/afxgeom.h"

// Hit-test answers (the system's WM_NCHITTEST codes).
enum SkinHitCode {
  SKIN_HIT_ERROR = -2,
  SKIN_HIT_CAPTION = 2,
  SKIN_HIT_SYS_MENU = 3,
  SKIN_HIT_MAX_BUTTON = 9,
  SKIN_HIT_LEFT = 10,
  SKIN_HIT_RIGHT = 11,
  SKIN_HIT_TOP = 12,
  SKIN_HIT_TOP_LEFT = 13,
  SKIN_HIT_TOP_RIGHT = 14,
  SKIN_HIT_BOTTOM = 15,
  SKIN_HIT_BOTTOM_LEFT = 16,
  SKIN_HIT_BOTTOM_RIGHT = 17,
  SKIN_HIT_CLOSE = 20,
  // Not a system code: the point is left to the default processing.
  SKIN_HIT_DEFAULT = -1000,
};

// The fourteen hit rectangles, each corner as two bands.
struct SkinHitRects {
  CRect topLeft[2];
  CRect bottomLeft[2];
  CRect topRight[2];
  CRect bottomRight[2];
  CRect left, right, top, bottom;
  CRect caption;
  CRect sysMenu;

  void Offset(int dx, int dy);
};

// The rectangles of a cx x cy window with border width b and caption
// height c, window-relative. The corner bands are 20 pixels long and the
// top edge 4 pixels high whatever the border width.
SkinHitRects SkinComputeHitRects(int cx, int cy, int border, int caption);

// The hit test over the rectangles (all in the point's coordinates). The
// borders and corners count only when the dialog is resizable and not
// maximized; captionButtonHit is the caption button bar's answer at the
// point (SKIN_HIT_ERROR for none). SKIN_HIT_DEFAULT: not the frame's.
int SkinFrameHitTest(const SkinHitRects& rects, CPoint point, bool resizable, bool maximized,
                     int captionButtonHit);

// The window region of a W x H dialog cut from its background's shape F
// (whose cells are cw x ch, a third of the picture each way):
//   (0,0,W,H) & (F & cell(0,0)) | each other corner cell of F moved to its
//   corner | the bands (8,0,W-16,H) and (0,8,W,H-16).
// The right-hand corners sit one pixel right of the left ones' mirror image.
struct SkinRegionPiece {
  CRect source;  // the part of F taken
  int dx, dy;    // then moved by this much
};
struct SkinRegionPlan {
  CRect window;              // (0, 0, W, H); the top-left piece is clipped to it
  SkinRegionPiece corners[4];  // top-left, top-right, bottom-left, bottom-right
  CRect bands[2];
};
SkinRegionPlan SkinFrameRegionPlan(int width, int height, int cellWidth, int cellHeight);

// The maximized place: the work area's top-left, its width, and the smaller
// of its height and the screen height less one pixel; no minimum size.
struct SkinMaxPlace {
  CPoint position;
  CSize size;
  CSize minTrack;
};
SkinMaxPlace SkinMaximizedPlace(const CRect& workArea, int screenHeight);

// The client rectangle less the border on the left, right and bottom, and
// less the caption (with the title shown) or the border at the top; the
// client rectangle itself when the dialog is not skinned.
CRect SkinInnerRect(const CRect& client, bool skinned, int border, int caption, bool showTitle);

// Where the title text of tw x th goes in a window of width W with caption
// height c: centred horizontally over the whole width, one pixel above the
// caption's middle (divisions rounding toward zero).
CPoint SkinTitlePosition(int windowWidth, int caption, int textWidth, int textHeight);

// The left edge of the caption button row: windowWidth - rowWidth - rightGap.
inline int SkinCaptionButtonsLeft(int windowWidth, int rowWidth, int rightGap) {
  return windowWidth - rowWidth - rightGap;
}
