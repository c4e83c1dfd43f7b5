// Where the scroll-bar container puts its bars, its hosted child and the
// size box, without Windows: the vertical bar on the right (or on the left),
// the horizontal bar along the bottom, the child in the rest.
#pragma once

#include "platform/draw/SurfacePixels.h"

struct CONTAINER_LAYOUT {
  PIXEL_RECT vbar;     // empty when the vertical bar is not visible
  PIXEL_RECT hbar;     // empty when the horizontal bar is not visible
  PIXEL_RECT child;
  PIXEL_RECT sizeBox;  // the corner where both bars meet; empty unless both are visible
};

// A client area of width x height; hVisible/vVisible: which bars count as
// visible; hThick the horizontal bar's height, vThick the vertical bar's
// width; leftBar: the vertical bar on the left (WS_EX_LEFTSCROLLBAR).
CONTAINER_LAYOUT LayOutContainer(int width, int height, bool hVisible, bool vVisible, int hThick, int vThick,
                                 bool leftBar);
