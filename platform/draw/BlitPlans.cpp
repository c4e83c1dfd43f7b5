#include "platform/draw/BlitPlans.h"

#include <algorithm>
#include <cstdint>

namespace {

// One piece along one direction: where it lands and how long, where it is
// read and how long (the same length unless the piece is stretched).
struct Span {
  int64_t d, len, s, slen;
};

// The part of one direction that can be seen: pieces wholly outside it are
// left out of a plan.
struct Window {
  int64_t lo, hi;
  bool Meets(int64_t d, int64_t len) const { return d < hi && d + len > lo; }
};

const Window WHOLE_AXIS{INT64_MIN / 4, INT64_MAX / 4};

void Add(const Window& w, const Span& s, std::vector<Span>* out) {
  if (w.Meets(s.d, s.len)) out->push_back(s);
}

// Pieces of `piece` pixels read from s, laid end to end over [d0, d0 + dlen),
// the last cut at the end. Pieces of one pixel are all alike: their run is
// one piece read from one pixel and stretched over the part that can be
// seen, which gives the same pixels. Only the pieces that can be seen are
// listed, so a plan is as long as the seen part holds pieces, whatever the
// size of the destination.
void RepeatRun(int64_t d0, int64_t dlen, int64_t s, int64_t piece, const Window& w,
               std::vector<Span>* out) {
  if (dlen <= 0) return;
  if (piece == 1) {
    const int64_t lo = std::max(d0, w.lo), hi = std::min(d0 + dlen, w.hi);
    if (lo < hi) out->push_back(Span{lo, hi - lo, s, 1});
    return;
  }
  int64_t p = w.lo > d0 ? (w.lo - d0) / piece * piece : 0;
  for (; p < dlen && d0 + p < w.hi; p += piece)
    Add(w, Span{d0 + p, std::min(piece, dlen - p), s, std::min(piece, dlen - p)}, out);
}

// First third at the start, last third at the end, the middle third repeated
// between them and cut to fit. False when a third would be empty.
bool ThirdSpans(int64_t d0, int64_t dlen, int64_t s0, int64_t slen, const Window& w,
                std::vector<Span>* out) {
  const int64_t t = slen / 3;
  if (t == 0) return false;
  const int64_t first = std::min(t, dlen);
  Add(w, Span{d0, first, s0, first}, out);
  RepeatRun(d0 + t, dlen - 2 * t, s0 + t, t, w, out);
  if (dlen > t) Add(w, Span{d0 + dlen - t, t, s0 + slen - t, t}, out);
  return true;
}

// One direction of QMDrawBitmapTiled: tiles of a third where the
// destination is larger (the last moved back to end at the edge), one full
// tile where it is equal. The first tile comes from the first third, the
// last from the last third, the others from the middle third.
void TileSpans(int64_t d0, int64_t dest, int64_t s0, int64_t src, const Window& w,
               std::vector<Span>* out) {
  if (dest <= src) {
    Add(w, Span{d0, src, s0, src}, out);
    return;
  }
  const int64_t tile = src / 3;
  const int64_t count = (dest + tile - 1) / tile;  // at least 4: dest > src >= 3 x tile
  Add(w, Span{d0, tile, s0, tile}, out);
  RepeatRun(d0 + tile, (count - 2) * tile, s0 + tile, tile, w, out);
  Add(w, Span{d0 + dest - tile, tile, s0 + src - tile, tile}, out);
}

bool Fits(int64_t pos, int64_t len) { return pos >= INT32_MIN && len <= INT32_MAX && pos + len <= INT32_MAX; }

// Every pair of pieces across and down; a pair whose place or source part
// cannot be written in 32-bit coordinates lies far off any device and is
// left out.
void Cross(const std::vector<Span>& xs, const std::vector<Span>& ys, std::vector<PLANNED_BLIT>* blits) {
  for (const Span& y : ys) {
    if (!Fits(y.d, y.len) || !Fits(y.s, y.slen)) continue;
    for (const Span& x : xs) {
      if (!Fits(x.d, x.len) || !Fits(x.s, x.slen)) continue;
      blits->push_back(PLANNED_BLIT{static_cast<int32_t>(x.d), static_cast<int32_t>(y.d),
                                    static_cast<int32_t>(x.len), static_cast<int32_t>(y.len),
                                    static_cast<int32_t>(x.s), static_cast<int32_t>(y.s),
                                    static_cast<int32_t>(x.slen), static_cast<int32_t>(y.slen),
                                    x.len != x.slen || y.len != y.slen});
    }
  }
}

Window Across(const PIXEL_RECT* visible) { return visible ? Window{visible->left, visible->right} : WHOLE_AXIS; }
Window Down(const PIXEL_RECT* visible) { return visible ? Window{visible->top, visible->bottom} : WHOLE_AXIS; }

}  // namespace

bool PlanTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
               int32_t sh, std::vector<PLANNED_BLIT>* blits, const PIXEL_RECT* visible) {
  blits->clear();
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  if ((w == sw && h == sh) || w < sw || h < sh) {
    blits->push_back(PLANNED_BLIT{x, y, sw, sh, sx, sy, sw, sh, false});
    return true;
  }
  if ((w > sw && sw < 3) || (h > sh && sh < 3)) {
    // Too small to cut into thirds: one stretched copy.
    blits->push_back(PLANNED_BLIT{x, y, w, h, sx, sy, sw, sh, true});
    return true;
  }
  std::vector<Span> xs, ys;
  TileSpans(x, w, sx, sw, Across(visible), &xs);
  TileSpans(y, h, sy, sh, Down(visible), &ys);
  Cross(xs, ys, blits);
  return true;
}

void PlanSkin(const PIXEL_RECT& dest, int32_t mode, const PIXEL_RECT& source,
              std::vector<PLANNED_BLIT>* blits, const PIXEL_RECT* visible) {
  blits->clear();
  const int64_t dw = static_cast<int64_t>(dest.right) - dest.left;
  const int64_t dh = static_cast<int64_t>(dest.bottom) - dest.top;
  const int64_t sw = static_cast<int64_t>(source.right) - source.left;
  const int64_t sh = static_cast<int64_t>(source.bottom) - source.top;
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || dw > INT32_MAX || dh > INT32_MAX ||
      sw > INT32_MAX || sh > INT32_MAX) {
    return;
  }
  const int32_t DW = static_cast<int32_t>(dw), DH = static_cast<int32_t>(dh);
  const int32_t SW = static_cast<int32_t>(sw), SH = static_cast<int32_t>(sh);
  const PLANNED_BLIT stretched{dest.left, dest.top, DW, DH, source.left, source.top, SW, SH, true};
  const Window across = Across(visible), down = Down(visible);
  std::vector<Span> xs, ys;
  switch (mode) {
    case 1:
      blits->push_back(PLANNED_BLIT{dest.left, dest.top, DW, DH, source.left, source.top, DW, DH, false});
      return;
    case 3:
      RepeatRun(dest.left, DW, source.left, SW, across, &xs);
      RepeatRun(dest.top, DH, source.top, SH, down, &ys);
      break;
    case 4:
      if (!ThirdSpans(dest.left, DW, source.left, SW, across, &xs)) {
        blits->push_back(stretched);
        return;
      }
      RepeatRun(dest.top, DH, source.top, SH, down, &ys);
      break;
    case 5:
      if (!ThirdSpans(dest.left, DW, source.left, SW, across, &xs) ||
          !ThirdSpans(dest.top, DH, source.top, SH, down, &ys)) {
        blits->push_back(stretched);
        return;
      }
      break;
    default:
      blits->push_back(stretched);
      return;
  }
  Cross(xs, ys, blits);
}
