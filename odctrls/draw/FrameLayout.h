// Where the pieces of a skinned frame go: the four colour strips, the four
// tiled edges and the four corners, for drawing and for the window region.
// No Windows header here.
#pragma once

#include "platform/draw/SurfacePixels.h"

// The frame's images, in this order everywhere.
enum FramePart {
  FRAME_LEFT, FRAME_RIGHT, FRAME_TOP, FRAME_BOTTOM,
  FRAME_TOP_LEFT, FRAME_TOP_RIGHT, FRAME_BOTTOM_LEFT, FRAME_BOTTOM_RIGHT,
  FRAME_PARTS
};

struct FRAME_SIZE {
  int32_t cx, cy;
};

struct FRAME_PLAN {
  PIXEL_RECT strips[4];  // left, right, top, bottom, of the strip widths
  PIXEL_RECT parts[FRAME_PARTS];
};

// Drawing: strips of the widths (left, top, right, bottom), each edge along
// its whole side, each corner at its own size in its corner.
FRAME_PLAN PlanFrameDraw(const PIXEL_RECT& r, const int32_t widths[4], const FRAME_SIZE sizes[FRAME_PARTS]);

// The region: corners as when drawing, each edge between the corners of its
// side; all in r's own coordinates, for any r.
void PlanFrameRegion(const PIXEL_RECT& r, const FRAME_SIZE sizes[FRAME_PARTS], PIXEL_RECT out[FRAME_PARTS]);
