/*
 * Computes where the pieces of a frame go, as plain arithmetic on a rectangle and the sizes of the
 * pieces. Both planners place the corners through Corners and differ in the edges: for drawing
 * these run the whole side and pass under the corners, for the region they stop at them. Nothing
 * is clamped, so a rectangle smaller than its pieces gives overlapping or inverted results.
 */
#include "odctrls/draw/ODFrameLayout.h"

namespace {

// Each corner is anchored at its own point of r and grows inward; a size of 0 by 0 gives an empty
// rectangle.
void Corners(const ODRect& r, const ODFrameSize s[kODFrameParts], ODRect out[kODFrameParts]) {
  const ODFrameSize& tl = s[kODFrameTopLeft];
  const ODFrameSize& tr = s[kODFrameTopRight];
  const ODFrameSize& bl = s[kODFrameBottomLeft];
  const ODFrameSize& br = s[kODFrameBottomRight];
  out[kODFrameTopLeft] = {r.left, r.top, r.left + tl.cx, r.top + tl.cy};
  out[kODFrameTopRight] = {r.right - tr.cx, r.top, r.right, r.top + tr.cy};
  out[kODFrameBottomLeft] = {r.left, r.bottom - bl.cy, r.left + bl.cx, r.bottom};
  out[kODFrameBottomRight] = {r.right - br.cx, r.bottom - br.cy, r.right, r.bottom};
}

}  // namespace

ODFramePlan ODPlanFrameDraw(const ODRect& r, const int32_t widths[4], const ODFrameSize s[kODFrameParts]) {
  ODFramePlan p;
  const int32_t left = widths[0], top = widths[1], right = widths[2], bottom = widths[3];
  p.strips[0] = {r.left, r.top, r.left + left, r.bottom};
  p.strips[1] = {r.right - right, r.top, r.right, r.bottom};
  p.strips[2] = {r.left, r.top, r.right, r.top + top};
  p.strips[3] = {r.left, r.bottom - bottom, r.right, r.bottom};
  // In r = (0, 0, 100, 50) a left image 4 wide gets (0, 0, 4, 50). Corners follow edges in the
  // part order, so drawing in that order leaves the corners on top.
  p.parts[kODFrameLeft] = {r.left, r.top, r.left + s[kODFrameLeft].cx, r.bottom};
  p.parts[kODFrameRight] = {r.right - s[kODFrameRight].cx, r.top, r.right, r.bottom};
  p.parts[kODFrameTop] = {r.left, r.top, r.right, r.top + s[kODFrameTop].cy};
  p.parts[kODFrameBottom] = {r.left, r.bottom - s[kODFrameBottom].cy, r.right, r.bottom};
  Corners(r, s, p.parts);
  return p;
}

void ODPlanFrameRegion(const ODRect& r, const ODFrameSize s[kODFrameParts], ODRect out[kODFrameParts]) {
  Corners(r, s, out);
  // In the same r, with left corners 10 and 8 high, the left edge shrinks to (0, 10, 4, 42).
  out[kODFrameLeft] = {r.left, r.top + s[kODFrameTopLeft].cy, r.left + s[kODFrameLeft].cx,
                       r.bottom - s[kODFrameBottomLeft].cy};
  out[kODFrameRight] = {r.right - s[kODFrameRight].cx, r.top + s[kODFrameTopRight].cy, r.right,
                        r.bottom - s[kODFrameBottomRight].cy};
  out[kODFrameTop] = {r.left + s[kODFrameTopLeft].cx, r.top, r.right - s[kODFrameTopRight].cx,
                      r.top + s[kODFrameTop].cy};
  out[kODFrameBottom] = {r.left + s[kODFrameBottomLeft].cx, r.bottom - s[kODFrameBottom].cy,
                         r.right - s[kODFrameBottomRight].cx, r.bottom};
}
