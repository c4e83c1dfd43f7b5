/*
 * Plans how a tip's background is filled and makes its textures as 8-bit images. PlanTipBackground
 * sorts the effect number into solid, texture or bands, and fills the band list only for effects 1
 * to 6, through PlanTipGradient. MakeTipTexture checks the size with TipTextureFits first, because
 * later divisors depend on it, then builds the palette and writes indexes into it. All random
 * numbers come from one generator, so the order of the draws decides the picture.
 */
#include "odctrls/tooltip/TipTexture.h"

#include <algorithm>

namespace {

int Channel(COLOR_REF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

COLOR_REF Mix(COLOR_REF a, COLOR_REF b, int wa, int wb, int total) {
  COLOR_REF out = 0;
  for (int shift = 0; shift <= 16; shift += 8)
    out |= static_cast<COLOR_REF>((Channel(a, shift) * wa + Channel(b, shift) * wb) / total) << shift;
  return out;
}

// C++ division truncates toward zero, so a negative inexact quotient is lowered by one: -10 / 64
// gives -1, not 0.
int32_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int32_t>(q);
}

// c(t) of the textures: t cubed, scaled twice by 128, truncating.
int Cube(int t) { return (t * t * t / 128) / 128; }

}  // namespace

void PlanTipGradient(const PIXEL_RECT& r, COLOR_REF from, COLOR_REF to, bool across, std::vector<TIP_BAND>* out) {
  out->clear();
  const int64_t length = across ? static_cast<int64_t>(r.right) - r.left : static_cast<int64_t>(r.bottom) - r.top;
  const int32_t start = across ? r.left : r.top;
  for (int i = 0; i < 64; ++i) {
    // Each band starts where the one before ended, rounding included, so no gap or overlap
    // appears. With a length of 10, bands 0 to 5 are empty, band 6 covers pixel 0 and band 63
    // pixel 9.
    const int32_t a = start + FloorDiv(length * i, 64), b = start + FloorDiv(length * (i + 1), 64);
    if (b <= a) continue;
    TIP_BAND band;
    band.colour = Mix(from, to, 64 - i, i, 64);
    band.rect = across ? PIXEL_RECT{a, r.top, b, r.bottom} : PIXEL_RECT{r.left, a, r.right, b};
    out->push_back(band);
  }
}

TipFill PlanTipBackground(uint32_t effect, const PIXEL_RECT& r, COLOR_REF begin, COLOR_REF mid, COLOR_REF end,
                          std::vector<TIP_BAND>* bands) {
  bands->clear();
  if (effect >= 7 && effect <= 15) return TIP_FILL_TEXTURE;
  if (effect < 1 || effect > 6) return TIP_FILL_SOLID;
  const int32_t midX = r.left + (r.right - r.left) / 2, midY = r.top + (r.bottom - r.top) / 2;
  const PIXEL_RECT left = {r.left, r.top, midX, r.bottom}, right = {midX, r.top, r.right, r.bottom};
  const PIXEL_RECT top = {r.left, r.top, r.right, midY}, bottom = {r.left, midY, r.right, r.bottom};
  struct PART {
    PIXEL_RECT rect;
    COLOR_REF from, to;
    bool across;
  };
  PART parts[2];
  int count = 2;
  switch (effect) {
    case 1: parts[0] = {r, begin, end, true}; count = 1; break;
    case 2: parts[0] = {r, begin, end, false}; count = 1; break;
    case 3: parts[0] = {left, begin, end, true}; parts[1] = {right, end, begin, true}; break;
    case 4: parts[0] = {top, begin, end, false}; parts[1] = {bottom, end, begin, false}; break;
    case 5: parts[0] = {left, begin, mid, true}; parts[1] = {right, mid, end, true}; break;
    default: parts[0] = {top, begin, mid, false}; parts[1] = {bottom, mid, end, false}; break;
  }
  std::vector<TIP_BAND> some;
  for (int i = 0; i < count; ++i) {
    PlanTipGradient(parts[i].rect, parts[i].from, parts[i].to, parts[i].across, &some);
    bands->insert(bands->end(), some.begin(), some.end());
  }
  return TIP_FILL_BANDS;
}

bool TipTextureFits(uint32_t effect, int32_t w, int32_t h) {
  if (effect < 7 || effect > 15 || w < 1 || h < 1) return false;
  // Six columns keep the edge width W / 6 at least 1, and two rows do the same for H * H / 4; both
  // are divisors in MakeTipTexture.
  if (effect == 14) return w >= 6 && h >= 2;
  if (effect == 15) return w <= 32767 && h <= 32767;
  return true;
}

bool MakeTipTexture(CDibBlock* dib, int32_t W, int32_t H, uint32_t effect, uint32_t granularity, int tintPercent,
                    COLOR_REF tint, COLOR_REF begin, COLOR_REF mid, COLOR_REF end, ITipRandom* random) {
  if (!TipTextureFits(effect, W, H) || !random || !dib->Create(W, H, 8)) {
    dib->Reset();
    return false;
  }
  // Palette: end -> middle over 0..128, middle -> begin over 128..255.
  for (int i = 0; i <= 128; ++i) {
    const COLOR_REF c = Mix(end, mid, 128 - i, i, 128);
    dib->SetPaletteEntry(i, static_cast<uint8_t>(Channel(c, 0)), static_cast<uint8_t>(Channel(c, 8)),
                         static_cast<uint8_t>(Channel(c, 16)));
  }
  for (int i = 1; i <= 128; ++i) {
    const COLOR_REF c = Mix(mid, begin, 128 - i, i, 128);
    // The first step lands on entry 128 and replaces the pure middle colour written above with one
    // 1/128 of the way to begin; entry 255 is begin itself.
    dib->SetPaletteEntry(127 + i, static_cast<uint8_t>(Channel(c, 0)), static_cast<uint8_t>(Channel(c, 8)),
                         static_cast<uint8_t>(Channel(c, 16)));
  }
  dib->TintPalette(tint, std::min(tintPercent, 100));

  const int g = static_cast<int>(granularity & 0xFF);
  // Scales the random range down to about 0..2g, which noise then centres on 0: with g = 10, q is
  // 1638 and noise gives -10 to 10. The max avoids a division by zero when g is 0.
  const int q = 32767 / std::max(2 * g, 1);
  auto noise = [&]() { return random->Next() / q - g; };
  uint8_t* bits = dib->GetBits();
  const int stride = dib->GetStride();
  auto row = [&](int yb) { return bits + static_cast<size_t>(yb) * static_cast<size_t>(stride); };
  const int D = 255 - 2 * g, d = D / 2;

  if (effect == 15) {
    dib->Fill(0);
    for (int s = 0; s < 200; ++s) {
      const int x0 = random->Next() / (32767 / W);
      const int y0 = random->Next() / (32767 / H);
      const int L = (random->Next() / (32767 / std::min(W, H))) / 2;
      const uint8_t c = static_cast<uint8_t>(random->Next() / 819);
      for (int i = 0; i < L; ++i) {
        if (x0 - i >= 1 && y0 + i < H) dib->SetPixel(x0 - i, y0 + i, c);
        if (x0 + i < W && y0 - i >= 1) dib->SetPixel(W - x0 + i, y0 - i, c);  // outside: ignored
      }
    }
    // Streak colours reach 40 (32767 / 819), so the two ramps share what 215 leaves after 2g of
    // noise. With g = 10 the largest sum is 40 + 97 + 96 + 20 = 253, still within a byte.
    const int d2 = (215 - 2 * g) / 2;
    for (int yb = 0; yb < H; ++yb) {
      uint8_t* p = row(yb);
      const uint8_t lift = static_cast<uint8_t>((d2 * yb) / H);
      for (int x = 0; x < W; ++x)
        p[x] = static_cast<uint8_t>(p[x] + (d2 * (W - x)) / W + lift + random->Next() / q);
    }
    return true;
  }

  for (int yb = 0; yb < H; ++yb) {
    uint8_t* p = row(yb);
    const int ty = (255 * yb) / H - 127;
    for (int x = 0; x < W; ++x) {
      const int tx = (255 * (W - x)) / W - 127;
      int v;
      switch (effect) {
        case 7: v = 128; break;
        case 8: v = g + (d * (W - x)) / W + (d * yb) / H; break;
        case 9: v = g + (D * yb) / H; break;
        case 10: v = g + (D * (W - x)) / W; break;
        // Cube is 0 for t from -25 to 25 and 125 at 127, so the middle rows stay at 128 and the
        // change gathers near the edges.
        case 11: v = 128 + (Cube(ty) * (128 - g)) / 128; break;
        case 12: v = 128 + (Cube(tx) * (128 - g)) / 128; break;
        case 13:
          v = 128 + ((Cube(tx) + Cube(ty)) * (128 - g)) / 128;
          if (v < g) v = g;
          if (v > 255 - g) v = 255 - g;
          break;
        // The swing is 128 - 2g, not 128 - g, because effect 14 adds noise a second time below.
        default: v = 128 + (Cube(ty) * (64 - g) * 2) / 128; break;  // 14
      }
      p[x] = static_cast<uint8_t>(v + noise());
    }
  }
  if (effect == 14) {
    // Bevelled left and right edges, wider toward the top and bottom rows.
    const int b = std::min(W / 6, 16);
    const int64_t half = H / 2, quarter = (static_cast<int64_t>(H) * H) / 4;
    for (int yb = 0; yb < H; ++yb) {
      uint8_t* p = row(yb);
      // t is the distance from the centre column at which the bevel starts, a parabola over the
      // rows. With W = 120, H = 100 and b = 16, row 50 gives t = 44, so columns 0 to 15 and 105 to
      // 119 are bevelled; row 0 gives t = 60 and no column is.
      const int64_t t = static_cast<int64_t>(b) * (yb - half) * (yb - half) / quarter - b + W / 2;
      for (int x = 0; x < W; ++x) {
        const int64_t u = x - W / 2;
        if (u > t) p[x] = static_cast<uint8_t>(((W - x) * 128) / b + g);
        if (t + u < 0) p[x] = static_cast<uint8_t>((255 - g) - (128 * x) / b);
        p[x] = static_cast<uint8_t>(p[x] + noise());
      }
    }
  }
  return true;
}
