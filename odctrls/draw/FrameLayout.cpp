#include "odctrls/draw/FrameLayout.h"

namespace {

void Corners(const PIXEL_RECT& r, const FRAME_SIZE s[kFrameParts], PIXEL_RECT out[kFrameParts]) {
  const FRAME_SIZE& tl = s[kFrameTopLeft];
  const FRAME_SIZE& tr = s[kFrameTopRight];
  const FRAME_SIZE& bl = s[kFrameBottomLeft];
  const FRAME_SIZE& br = s[kFrameBottomRight];
  out[kFrameTopLeft] = {r.left, r.top, r.left + tl.cx, r.top + tl.cy};
  out[kFrameTopRight] = {r.right - tr.cx, r.top, r.right, r.top + tr.cy};
  out[kFrameBottomLeft] = {r.left, r.bottom - bl.cy, r.left + bl.cx, r.bottom};
  out[kFrameBottomRight] = {r.right - br.cx, r.bottom - br.cy, r.right, r.bottom};
}

}  // namespace

FRAME_PLAN PlanFrameDraw(const PIXEL_RECT& r, const int32_t widths[4], const FRAME_SIZE s[kFrameParts]) {
  FRAME_PLAN p;
  const int32_t left = widths[0], top = widths[1], right = widths[2], bottom = widths[3];
  p.strips[0] = {r.left, r.top, r.left + left, r.bottom};
  p.strips[1] = {r.right - right, r.top, r.right, r.bottom};
  p.strips[2] = {r.left, r.top, r.right, r.top + top};
  p.strips[3] = {r.left, r.bottom - bottom, r.right, r.bottom};
  p.parts[kFrameLeft] = {r.left, r.top, r.left + s[kFrameLeft].cx, r.bottom};
  p.parts[kFrameRight] = {r.right - s[kFrameRight].cx, r.top, r.right, r.bottom};
  p.parts[kFrameTop] = {r.left, r.top, r.right, r.top + s[kFrameTop].cy};
  p.parts[kFrameBottom] = {r.left, r.bottom - s[kFrameBottom].cy, r.right, r.bottom};
  Corners(r, s, p.parts);
  return p;
}

void PlanFrameRegion(const PIXEL_RECT& r, const FRAME_SIZE s[kFrameParts], PIXEL_RECT out[kFrameParts]) {
  Corners(r, s, out);
  out[kFrameLeft] = {r.left, r.top + s[kFrameTopLeft].cy, r.left + s[kFrameLeft].cx,
                       r.bottom - s[kFrameBottomLeft].cy};
  out[kFrameRight] = {r.right - s[kFrameRight].cx, r.top + s[kFrameTopRight].cy, r.right,
                        r.bottom - s[kFrameBottomRight].cy};
  out[kFrameTop] = {r.left + s[kFrameTopLeft].cx, r.top, r.right - s[kFrameTopRight].cx,
                      r.top + s[kFrameTop].cy};
  out[kFrameBottom] = {r.left + s[kFrameBottomLeft].cx, r.bottom - s[kFrameBottom].cy,
                         r.right - s[kFrameBottomRight].cx, r.bottom};
}
