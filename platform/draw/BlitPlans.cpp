#include "platform/draw/BlitPlans.h"

#include <algorithm>
#include <cstdint>

namespace {

// One piece along one direction: where it lands, how long, where it is read.
struct Span {
  int32_t d, len, s;
};

// The source repeated at its own size, the last piece cut at the edge.
void RepeatSpans(int32_t d0, int32_t dlen, int32_t s0, int32_t slen, std::vector<Span>* out) {
  for (int64_t p = 0; p < dlen; p += slen) {
    out->push_back(Span{static_cast<int32_t>(d0 + p),
                        static_cast<int32_t>(std::min<int64_t>(slen, dlen - p)), s0});
  }
}

// First third at the start, last third at the end, the middle third repeated
// between them and cut to fit. False when a third would be empty.
bool ThirdSpans(int32_t d0, int32_t dlen, int32_t s0, int32_t slen, std::vector<Span>* out) {
  const int32_t t = slen / 3;
  if (t == 0) return false;
  out->push_back(Span{d0, std::min(t, dlen), s0});
  for (int64_t p = t; p < static_cast<int64_t>(dlen) - t; p += t) {
    out->push_back(Span{static_cast<int32_t>(d0 + p),
                        static_cast<int32_t>(std::min<int64_t>(t, dlen - t - p)), s0 + t});
  }
  if (dlen > t) out->push_back(Span{d0 + dlen - t, t, s0 + slen - t});
  return true;
}

void Cross(const std::vector<Span>& xs, const std::vector<Span>& ys, std::vector<PLANNED_BLIT>* blits) {
  for (const Span& y : ys) {
    for (const Span& x : xs)
      blits->push_back(PLANNED_BLIT{x.d, y.d, x.len, y.len, x.s, y.s, x.len, y.len, false});
  }
}

// One direction of QMDrawBitmapTiled: tiles of a third where the
// destination is larger, one full tile where it is equal.
struct TileAxis {
  int32_t dest, src, tile, count;

  TileAxis(int32_t d, int32_t s) : dest(d), src(s) {
    if (d > s) {
      tile = s / 3;
      count = tile > 0 ? static_cast<int32_t>((static_cast<int64_t>(d) + tile - 1) / tile) : 0;
    } else {
      tile = s;
      count = 1;
    }
  }
  int32_t Pos(int32_t i) const { return (i == count - 1 && count > 1) ? dest - tile : i * tile; }
  int32_t Src(int32_t i) const {
    if (count == 1 || i == 0) return 0;
    return i == count - 1 ? src - tile : tile;
  }
};

}  // namespace

bool PlanTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh, std::vector<PLANNED_BLIT>* blits) {
  blits->clear();
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  if ((w == sw && h == sh) || w < sw || h < sh) {
    blits->push_back(PLANNED_BLIT{x, y, sw, sh, sx, sy, sw, sh, false});
    return true;
  }
  const TileAxis ax(w, sw), ay(h, sh);
  if (ax.tile == 0 || ay.tile == 0) {
    // Too small to cut into thirds: one stretched copy.
    blits->push_back(PLANNED_BLIT{x, y, w, h, sx, sy, sw, sh, true});
    return true;
  }
  for (int32_t r = 0; r < ay.count; ++r) {
    for (int32_t c = 0; c < ax.count; ++c) {
      blits->push_back(PLANNED_BLIT{x + ax.Pos(c), y + ay.Pos(r), ax.tile, ay.tile, sx + ax.Src(c),
                              sy + ay.Src(r), ax.tile, ay.tile, false});
    }
  }
  return true;
}

void PlanSkin(const PIXEL_RECT& dest, int32_t mode, const PIXEL_RECT& source,
              std::vector<PLANNED_BLIT>* blits) {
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
  std::vector<Span> xs, ys;
  switch (mode) {
    case 1:
      blits->push_back(PLANNED_BLIT{dest.left, dest.top, DW, DH, source.left, source.top, DW, DH, false});
      return;
    case 3:
      RepeatSpans(dest.left, DW, source.left, SW, &xs);
      RepeatSpans(dest.top, DH, source.top, SH, &ys);
      break;
    case 4:
      if (!ThirdSpans(dest.left, DW, source.left, SW, &xs)) {
        blits->push_back(stretched);
        return;
      }
      RepeatSpans(dest.top, DH, source.top, SH, &ys);
      break;
    case 5:
      if (!ThirdSpans(dest.left, DW, source.left, SW, &xs) ||
          !ThirdSpans(dest.top, DH, source.top, SH, &ys)) {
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
