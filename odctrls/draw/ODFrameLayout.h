// Where the pieces of a skinned frame go: the four colour strips, the four
// tiled edges and the four corners, for drawing and for the window region.
// No Windows header here.
#pragma once

#include "platform/draw/ODSurfaceCore.h"

// The frame's images, in this order everywhere.
enum ODFramePart {
  kODFrameLeft, kODFrameRight, kODFrameTop, kODFrameBottom,
  kODFrameTopLeft, kODFrameTopRight, kODFrameBottomLeft, kODFrameBottomRight,
  kODFrameParts
};

struct ODFrameSize {
  int32_t cx, cy;
};

struct ODFramePlan {
  ODRect strips[4];  // left, right, top, bottom, of the strip widths
  ODRect parts[kODFrameParts];
};

// Drawing: strips of the widths (left, top, right, bottom), each edge along
// its whole side, each corner at its own size in its corner.
ODFramePlan ODPlanFrameDraw(const ODRect& r, const int32_t widths[4], const ODFrameSize sizes[kODFrameParts]);

// The region: corners as when drawing, each edge between the corners of its
// side; all in r's own coordinates, for any r.
void ODPlanFrameRegion(const ODRect& r, const ODFrameSize sizes[kODFrameParts], ODRect out[kODFrameParts]);
