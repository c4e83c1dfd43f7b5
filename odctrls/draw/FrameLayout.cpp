/*
 * Computes the rectangles of a frame's pieces from the outer rectangle and the image sizes. Both
 * plans place the corners through the same helper and differ in the edges: for drawing they run
 * under the corners, for the region they stop at them. Nothing is clamped, so corners larger than
 * the rectangle overlap or give inverted edges.
 */
#include "odctrls/draw/FrameLayout.h"

namespace {

void Corners(const PIXEL_RECT& r, const FRAME_SIZE s[FRAME_PARTS], PIXEL_RECT out[FRAME_PARTS]) {
  const FRAME_SIZE& tl = s[FRAME_TOP_LEFT];
  const FRAME_SIZE& tr = s[FRAME_TOP_RIGHT];
  const FRAME_SIZE& bl = s[FRAME_BOTTOM_LEFT];
  const FRAME_SIZE& br = s[FRAME_BOTTOM_RIGHT];
  out[FRAME_TOP_LEFT] = {r.left, r.top, r.left + tl.cx, r.top + tl.cy};
  out[FRAME_TOP_RIGHT] = {r.right - tr.cx, r.top, r.right, r.top + tr.cy};
  out[FRAME_BOTTOM_LEFT] = {r.left, r.bottom - bl.cy, r.left + bl.cx, r.bottom};
  out[FRAME_BOTTOM_RIGHT] = {r.right - br.cx, r.bottom - br.cy, r.right, r.bottom};
}

}  // namespace

FRAME_PLAN PlanFrameDraw(const PIXEL_RECT& r, const int32_t widths[4], const FRAME_SIZE s[FRAME_PARTS]) {
  FRAME_PLAN p;
  // The widths come as left, top, right, bottom, while the strips are stored as left, right, top,
  // bottom.
  const int32_t left = widths[0], top = widths[1], right = widths[2], bottom = widths[3];
  p.strips[0] = {r.left, r.top, r.left + left, r.bottom};
  p.strips[1] = {r.right - right, r.top, r.right, r.bottom};
  p.strips[2] = {r.left, r.top, r.right, r.top + top};
  p.strips[3] = {r.left, r.bottom - bottom, r.right, r.bottom};
  // Edges span the whole side and share pixels with the corners, so the piece drawn last shows
  // there.
  p.parts[FRAME_LEFT] = {r.left, r.top, r.left + s[FRAME_LEFT].cx, r.bottom};
  p.parts[FRAME_RIGHT] = {r.right - s[FRAME_RIGHT].cx, r.top, r.right, r.bottom};
  p.parts[FRAME_TOP] = {r.left, r.top, r.right, r.top + s[FRAME_TOP].cy};
  p.parts[FRAME_BOTTOM] = {r.left, r.bottom - s[FRAME_BOTTOM].cy, r.right, r.bottom};
  Corners(r, s, p.parts);
  return p;
}

void PlanFrameRegion(const PIXEL_RECT& r, const FRAME_SIZE s[FRAME_PARTS], PIXEL_RECT out[FRAME_PARTS]) {
  Corners(r, s, out);
  // With r = (0, 0, 100, 50), a left edge 4 wide, and left corners 8 high above and 6 high below,
  // this gives (0, 8, 4, 44).
  out[FRAME_LEFT] = {r.left, r.top + s[FRAME_TOP_LEFT].cy, r.left + s[FRAME_LEFT].cx,
                       r.bottom - s[FRAME_BOTTOM_LEFT].cy};
  out[FRAME_RIGHT] = {r.right - s[FRAME_RIGHT].cx, r.top + s[FRAME_TOP_RIGHT].cy, r.right,
                        r.bottom - s[FRAME_BOTTOM_RIGHT].cy};
  out[FRAME_TOP] = {r.left + s[FRAME_TOP_LEFT].cx, r.top, r.right - s[FRAME_TOP_RIGHT].cx,
                      r.top + s[FRAME_TOP].cy};
  out[FRAME_BOTTOM] = {r.left + s[FRAME_BOTTOM_LEFT].cx, r.bottom - s[FRAME_BOTTOM].cy,
                         r.right - s[FRAME_BOTTOM_RIGHT].cx, r.bottom};
}
