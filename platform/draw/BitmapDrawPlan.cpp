/*
 * Works out, by arithmetic alone, where each piece of a bitmap lands. PlanBitmapFrame splits a
 * frame into separate sets of draw arguments, and PlanBitmapDraw turns one such set into a plan of
 * copies; nothing is kept between calls. Positions are summed in 64 bits and return to 32 bits
 * through PinToInt32 or after a bound has proved that they fit, so far-off coordinates do not
 * wrap.
 */
#include "platform/draw/BitmapDrawPlan.h"

#include <algorithm>

namespace {

bool Meets(const PIXEL_RECT& a, int64_t x, int64_t y, int64_t w, int64_t h) {
  return x < a.right && y < a.bottom && x + w > a.left && y + h > a.top;
}

// First offset of a run of steps from 0 (step apart, below limit) whose tile
// may reach past lower: the tiles before it end at or before lower.
int64_t FirstTile(int64_t origin, int64_t lower, int64_t step) {
  // step must be above 0. With origin 10, lower 47 and step 16, 37 / 16 * 16 gives 32, so the
  // first tile listed covers 42 to 58.
  if (lower <= origin) return 0;
  return (lower - origin) / step * step;
}

}  // namespace

void PlanBitmapDraw(int32_t bitmapWidth, int32_t bitmapHeight, const DRAW_ARGS& a, const PIXEL_RECT& visibleBox,
                DRAW_PLAN* plan) {
  DRAW_PLAN& p = *plan;
  p = DRAW_PLAN();
  p.masked = (a.flags & DRAW_MASKED) != 0;
  if (a.hasSource) {
    p.source = a.source;
    p.sourceWidth = a.sourceWidth;
    p.sourceHeight = a.sourceHeight;
    p.mask = p.masked ? a.mask : PIXEL_POINT{0, 0};
  } else {
    p.source = PIXEL_POINT{0, 0};
    p.sourceWidth = bitmapWidth;
    p.sourceHeight = bitmapHeight;
    p.mask = PIXEL_POINT{0, 0};
    if (p.masked) {
      // Without a given source, a masked bitmap holds its image in the left half and its mask in
      // the right: 64 wide gives a 32-wide part with the mask at x 32.
      p.sourceWidth = bitmapWidth / 2;
      p.mask = PIXEL_POINT{p.sourceWidth, 0};
    }
  }
  if (a.width != 0 && a.height != 0) {
    p.hasClip = true;
    p.clip = PIXEL_RECT{a.x, a.y, PinToInt32(int64_t(a.x) + a.width), PinToInt32(int64_t(a.y) + a.height)};
  }
  const int32_t sw = p.sourceWidth, sh = p.sourceHeight;
  if (sw <= 0 || sh <= 0) return;

  if (a.flags & DRAW_TILE) {
    PIXEL_RECT box = visibleBox;
    if (p.hasClip) {
      box.left = std::max(box.left, p.clip.left);
      box.top = std::max(box.top, p.clip.top);
      box.right = std::min(box.right, p.clip.right);
      box.bottom = std::min(box.bottom, p.clip.bottom);
    }
    if (box.left >= box.right || box.top >= box.bottom) return;
    for (int64_t row = FirstTile(a.y, box.top, sh); row < a.height && a.y + row < box.bottom; row += sh) {
      for (int64_t col = FirstTile(a.x, box.left, sw); col < a.width && a.x + col < box.right; col += sw) {
        if (!Meets(box, a.x + col, a.y + row, sw, sh)) continue;
        // Both casts fit, since a tile starts at or after a.x and before box.right. Tiles keep
        // their full size; the clip trims the last one.
        p.copies.push_back(DRAW_COPY{static_cast<int32_t>(a.x + col), static_cast<int32_t>(a.y + row), sw,
                                      sh, false, true});
      }
    }
    return;
  }
  if (a.flags & DRAW_STRETCH) {
    p.copies.push_back(DRAW_COPY{a.x, a.y, a.width, a.height, true, false});
    return;
  }
  // A part larger than the target hangs over both sides: width 20 with a 40-wide part starts at
  // a.x - 10.
  const int32_t px = (a.flags & DRAW_CENTRE_X) ? PinToInt32(a.x + (int64_t(a.width) - sw) / 2) : a.x;
  const int32_t py = (a.flags & DRAW_CENTRE_Y) ? PinToInt32(a.y + (int64_t(a.height) - sh) / 2) : a.y;
  p.copies.push_back(DRAW_COPY{px, py, sw, sh, false, false});
}

void PlanBitmapFrame(int32_t bitmapWidth, int32_t bitmapHeight, const PIXEL_RECT& rect, int32_t inflate,
                 bool fillCentre, std::vector<DRAW_ARGS>* calls) {
  calls->clear();
  // Worked out wide; each place and size is kept within 32 bits.
  const int64_t l = int64_t(rect.left) - inflate, t = int64_t(rect.top) - inflate;
  const int64_t w = int64_t(rect.right) - rect.left + 2 * int64_t(inflate);
  const int64_t h = int64_t(rect.bottom) - rect.top + 2 * int64_t(inflate);
  // Whole thirds: a bitmap 32 wide gives c = 10, and its columns 30 and 31 are not read.
  const int32_t c = bitmapWidth / 3, r = bitmapHeight / 3;
  auto add = [&](int64_t x, int64_t y, int64_t cw, int64_t ch, uint32_t flags, int32_t sx, int32_t sy) {
    DRAW_ARGS d{};
    d.x = PinToInt32(x);
    d.y = PinToInt32(y);
    d.width = PinToInt32(cw);
    d.height = PinToInt32(ch);
    d.flags = flags;
    d.hasSource = true;
    d.source = PIXEL_POINT{sx, sy};
    d.mask = PIXEL_POINT{0, 0};
    d.sourceWidth = c;
    d.sourceHeight = r;
    calls->push_back(d);
  };
  // Corners are drawn at their own size (no target rectangle).
  add(l, t, 0, 0, 0, 0, 0);
  // A frame narrower than two corners makes this width 0 or less, for which PlanBitmapDraw lists
  // no tiles.
  add(l + c, t, w - 2 * c, r, DRAW_TILE, c, 0);
  add(l + w - c, t, 0, 0, 0, 2 * c, 0);
  add(l, t + r, c, h - 2 * r, DRAW_TILE, 0, r);
  if (fillCentre) add(l + c, t + r, w - 2 * c, h - 2 * r, DRAW_TILE, c, r);
  add(l + w - c, t + r, c, h - 2 * r, DRAW_TILE, 2 * c, r);
  add(l, t + h - r, 0, 0, 0, 0, 2 * r);
  add(l + c, t + h - r, w - 2 * c, r, DRAW_TILE, c, 2 * r);
  add(l + w - c, t + h - r, 0, 0, 0, 2 * c, 2 * r);
}
