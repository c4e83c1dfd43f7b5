// The drawing plans and cores under any sizes: tiled and skin plans, strip
// cells, the notice bubble's motion, bitmap draw plans and region runs.
//
// Small plans are carried out on a 64 x 64 canvas as GDI would (later copies
// over earlier ones, stretched one-pixel sources repeat their pixel, nothing
// outside the visible box) and every pixel is compared with the rule of the
// mode worked out pixel by pixel: which source pixel it shows. Large plans
// must stay within the visible box and proportional to it.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/draw/BitmapDrawPlan.h"
#include "platform/draw/BlitPlans.h"
#include "platform/draw/BubbleMotion.h"
#include "platform/draw/RegionRuns.h"
#include "platform/draw/StripCells.h"
#include "platform/draw/SurfacePixels.h"
#include "tests/support/fuzz_input.h"

namespace {

const int CANVAS = 64;
const int32_t NONE = INT32_MIN;     // nothing drawn
const int32_t UNKNOWN = INT32_MIN + 1;  // a stretch the rule does not cover

struct Shown {
  int32_t sx = NONE, sy = NONE;
  bool operator==(const Shown& o) const { return sx == o.sx && sy == o.sy; }
};

typedef std::vector<Shown> Canvas;

PIXEL_RECT ClipToCanvas(const PIXEL_RECT* visible) {
  PIXEL_RECT r{0, 0, CANVAS, CANVAS};
  if (visible) {
    r.left = std::max(r.left, visible->left);
    r.top = std::max(r.top, visible->top);
    r.right = std::min(r.right, visible->right);
    r.bottom = std::min(r.bottom, visible->bottom);
  }
  return r;
}

// The source pixel of a destination offset i along one direction of a copy.
int32_t Along(int32_t i, int32_t dlen, int32_t s, int32_t slen, bool stretch) {
  if (!stretch || dlen == slen) return s + i;
  return slen == 1 ? s : UNKNOWN;
}

Canvas Carry(const std::vector<PLANNED_BLIT>& blits, const PIXEL_RECT& box) {
  Canvas c(CANVAS * CANVAS);
  for (const PLANNED_BLIT& b : blits) {
    for (int64_t y = std::max<int64_t>(b.dy, box.top); y < std::min<int64_t>(int64_t(b.dy) + b.dh, box.bottom); ++y)
      for (int64_t x = std::max<int64_t>(b.dx, box.left); x < std::min<int64_t>(int64_t(b.dx) + b.dw, box.right); ++x) {
        Shown& p = c[static_cast<size_t>(y * CANVAS + x)];
        p.sx = Along(static_cast<int32_t>(x - b.dx), b.dw, b.sx, b.sw, b.stretch);
        p.sy = Along(static_cast<int32_t>(y - b.dy), b.dh, b.sy, b.sh, b.stretch);
      }
  }
  return c;
}

// One direction's rules, for offset i of a destination of length d from a
// source part of length s at s0; NONE outside.
int32_t Repeat(int32_t i, int32_t d, int32_t s0, int32_t s) { return i < 0 || i >= d ? NONE : s0 + i % s; }

int32_t Thirds(int32_t i, int32_t d, int32_t s0, int32_t s) {
  const int32_t t = s / 3;
  if (i < 0 || i >= d) return NONE;
  if (d > t && i >= d - t) return s0 + s - t + (i - (d - t));  // the last third, drawn last
  if (i < t) return s0 + i;
  return s0 + t + (i - t) % t;
}

int32_t Tiles(int32_t i, int32_t d, int32_t s0, int32_t s) {
  if (i < 0 || i >= d) return NONE;
  if (d <= s) return s0 + i;
  const int32_t tile = s / 3;
  if (i >= d - tile) return s0 + s - tile + (i - (d - tile));
  if (i < tile) return s0 + i;
  return s0 + tile + i % tile;
}

typedef int32_t (*AxisRule)(int32_t, int32_t, int32_t, int32_t);

void Compare(const Canvas& got, const PIXEL_RECT& box, const PIXEL_RECT& dest, const PIXEL_RECT& src,
             AxisRule across, AxisRule down) {
  for (int32_t y = box.top; y < box.bottom; ++y)
    for (int32_t x = box.left; x < box.right; ++x) {
      Shown want;
      const int32_t sx = across(x - dest.left, dest.right - dest.left, src.left, src.right - src.left);
      const int32_t sy = down(y - dest.top, dest.bottom - dest.top, src.top, src.bottom - src.top);
      if (sx != NONE && sy != NONE) want = Shown{sx, sy};
      FUZZ_CHECK(got[static_cast<size_t>(y * CANVAS + x)] == want);
    }
}

bool ReadVisible(CFuzzInput& in, PIXEL_RECT* visible) {
  if (in.Byte() & 1) return false;
  const int32_t l = in.Range(-4, CANVAS + 4), t = in.Range(-4, CANVAS + 4);
  *visible = PIXEL_RECT{l, t, l + in.Range(0, CANVAS), t + in.Range(0, CANVAS)};
  return true;
}

void SmallSkin(CFuzzInput& in) {
  const int32_t dl = in.Range(-8, CANVAS), dt = in.Range(-8, CANVAS);
  const PIXEL_RECT dest{dl, dt, dl + in.Range(-1, 80), dt + in.Range(-1, 80)};
  const int32_t sl = in.Range(-4, 16), st = in.Range(-4, 16);
  const PIXEL_RECT src{sl, st, sl + in.Range(0, 15), st + in.Range(0, 15)};
  const int32_t mode = in.Range(0, 6);
  PIXEL_RECT visible;
  const bool hasVisible = ReadVisible(in, &visible);
  std::vector<PLANNED_BLIT> blits;
  PlanSkin(dest, mode, src, &blits, hasVisible ? &visible : nullptr);
  const int32_t dw = dest.right - dest.left, dh = dest.bottom - dest.top;
  const int32_t sw = src.right - src.left, sh = src.bottom - src.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) {
    FUZZ_CHECK(blits.empty());
    return;
  }
  const PIXEL_RECT box = ClipToCanvas(hasVisible ? &visible : nullptr);
  const Canvas got = Carry(blits, box);
  if (mode == 3) Compare(got, box, dest, src, Repeat, Repeat);
  if (mode == 4 && sw >= 3) Compare(got, box, dest, src, Thirds, Repeat);
  if (mode == 5 && sw >= 3 && sh >= 3) Compare(got, box, dest, src, Thirds, Thirds);
}

void SmallTiled(CFuzzInput& in) {
  const int32_t x = in.Range(-8, CANVAS), y = in.Range(-8, CANVAS);
  const int32_t w = in.Range(-1, 80), h = in.Range(-1, 80);
  const int32_t sx = in.Range(-4, 16), sy = in.Range(-4, 16), sw = in.Range(-1, 15), sh = in.Range(-1, 15);
  PIXEL_RECT visible;
  const bool hasVisible = ReadVisible(in, &visible);
  std::vector<PLANNED_BLIT> blits;
  const bool drawn = PlanTiled(x, y, w, h, sx, sy, sw, sh, &blits, hasVisible ? &visible : nullptr);
  FUZZ_CHECK(drawn == (w > 0 && h > 0 && sw > 0 && sh > 0));
  if (!drawn) {
    FUZZ_CHECK(blits.empty());
    return;
  }
  const PIXEL_RECT box = ClipToCanvas(hasVisible ? &visible : nullptr);
  const Canvas got = Carry(blits, box);
  const PIXEL_RECT src{sx, sy, sx + sw, sy + sh};
  if ((w == sw && h == sh) || w < sw || h < sh) {
    // One copy at the source's own size.
    Compare(got, box, PIXEL_RECT{x, y, x + sw, y + sh}, src, Repeat, Repeat);
  } else if (!((w > sw && sw < 3) || (h > sh && sh < 3))) {
    Compare(got, box, PIXEL_RECT{x, y, x + w, y + h}, src, Tiles, Tiles);
  }
}

// Any sizes at all, seen through a box of at most 256 x 256: the plan holds
// only copies that meet the box, no more of them than the box has pixels
// (and three more in each direction for the edges).
void LargePlans(CFuzzInput& in) {
  const int32_t l = in.Int(), t = in.Int();
  const PIXEL_RECT visible{l, t, static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(l) + in.Range(0, 256))),
                           static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t(t) + in.Range(0, 256)))};
  const uint64_t most = (uint64_t(visible.right - int64_t(visible.left)) + 3) *
                        (uint64_t(visible.bottom - int64_t(visible.top)) + 3);
  std::vector<PLANNED_BLIT> blits;
  const bool skin = in.Byte() & 1;
  if (skin) {
    const PIXEL_RECT dest{in.Int(), in.Int(), in.Int(), in.Int()};
    const PIXEL_RECT src{in.Int(), in.Int(), in.Int(), in.Int()};
    const int32_t mode = in.Range(3, 5);  // the modes that repeat pieces
    PlanSkin(dest, mode, src, &blits, &visible);
  } else {
    PlanTiled(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), &blits, &visible);
  }
  if (blits.size() == 1) return;  // the plans of one copy are not cut to the box
  FUZZ_CHECK(blits.size() <= most);
  for (const PLANNED_BLIT& b : blits) {
    FUZZ_CHECK(b.dw > 0 && b.dh > 0 && b.sw > 0 && b.sh > 0);
    FUZZ_CHECK(int64_t(b.dx) + b.dw > visible.left && b.dx < visible.right);
    FUZZ_CHECK(int64_t(b.dy) + b.dh > visible.top && b.dy < visible.bottom);
  }
}

void Cell(CFuzzInput& in) {
  CSurfacePixels strip, temp;
  const int32_t w = in.Range(1, 48), h = in.Range(1, 16);
  if (!strip.Create(w, h)) return;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) strip.Row(y)[x] = static_cast<uint16_t>(in.Byte() * 0x0101);
  const int32_t count = in.Int(), cellWidth = (in.Byte() & 1) ? in.Int() : in.Range(0, 64);
  const int32_t cellHeight = (in.Byte() & 1) ? in.Int() : in.Range(0, 32);
  const int32_t index = (in.Byte() & 1) ? in.Int() : in.Range(-1, 8);
  PIXEL_RECT cell{0, 0, 0, 0};
  const CellDraw d =
      PrepareCell(&strip, count, cellWidth, cellHeight, in.Word() & 0xFFFFFF, index, in.Byte(), &temp, &cell);
  if (d == CELL_DRAW_NOTHING || d == CELL_DRAW_FAILED) return;
  FUZZ_CHECK(cell.left >= 0 && cell.left < cell.right && cell.right <= w);
  FUZZ_CHECK(cell.top == 0 && cell.bottom > 0 && cell.bottom <= h);
  if (d != CELL_DRAW_STRIP_PART) {
    FUZZ_CHECK(temp.m_nWidth == cell.right - cell.left && temp.m_nHeight == cell.bottom);
  }
}

void Bubble(CFuzzInput& in) {
  CBubbleMotion m;
  const PIXEL_RECT box{in.Int(), in.Int(), in.Int(), in.Int()};
  const int32_t centreX = in.Int(), clientHeight = in.Int(), topPercent = in.Int(), startPercent = in.Int();
  m.Start(box, centreX, clientHeight, topPercent, startPercent, in.Range(-200, 6000));
  PIXEL_RECT repaint;
  int steps = 0;
  while (m.Step(&repaint)) {
    FUZZ_CHECK(++steps <= 61);
    m.HasRisenClear();
  }
  FUZZ_CHECK(m.HasRisenClear());
}

void BitmapPlans(CFuzzInput& in) {
  const int32_t bw = in.Int(), bh = in.Int();
  DRAW_ARGS a;
  a.x = in.Int();
  a.y = in.Int();
  a.width = in.Int();
  a.height = in.Int();
  a.flags = in.Byte();
  a.hasSource = in.Byte() & 1;
  a.source = PIXEL_POINT{in.Int(), in.Int()};
  a.mask = PIXEL_POINT{in.Int(), in.Int()};
  a.sourceWidth = in.Int();
  a.sourceHeight = in.Int();
  // A visible box of a small device, so that tiling a one-pixel bitmap
  // stays a few thousand copies.
  const int32_t l = in.Range(-100, 100), t = in.Range(-100, 100);
  const PIXEL_RECT visible{l, t, l + in.Range(0, 96), t + in.Range(0, 96)};
  DRAW_PLAN plan;
  PlanBitmapDraw(bw, bh, a, visible, &plan);
  std::vector<DRAW_ARGS> calls;
  PlanBitmapFrame(bw, bh, PIXEL_RECT{in.Int(), in.Int(), in.Int(), in.Int()}, in.Int(), in.Byte() & 1, &calls);
}

void Regions(CFuzzInput& in) {
  CSurfacePixels s;
  const int32_t w = in.Range(1, 64), h = in.Range(1, 32);
  if (!s.Create(w, h)) return;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.Row(y)[x] = static_cast<uint16_t>(in.Byte() & 3);
  const uint16_t key = static_cast<uint16_t>(in.Byte() & 3);
  size_t rects = 0;
  BuildRegionRuns(s.Row(0), s.m_nWidth, s.m_nHeight, s.m_nStride, key, [&](const uint8_t* block, uint32_t bytes) {
    FUZZ_CHECK(block != nullptr && bytes >= 32);
    rects += (bytes - 32) / 16;
    return true;
  });
  FUZZ_CHECK(rects <= static_cast<size_t>(w * h));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFuzzInput in(data, size);
  CFuzzTimeLimit limit("one drawing plan", 2000);
  switch (in.Byte() % 7) {
    case 0: SmallSkin(in); break;
    case 1: SmallTiled(in); break;
    case 2: LargePlans(in); break;
    case 3: Cell(in); break;
    case 4: Bubble(in); break;
    case 5: BitmapPlans(in); break;
    default: Regions(in); break;
  }
  return 0;
}
