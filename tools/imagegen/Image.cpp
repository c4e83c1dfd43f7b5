// The canvas, its drawing operations and the noise textures.
#include <algorithm>
#include <cmath>

#include "tools/imagegen/ImageGen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>
#pragma GCC diagnostic pop

namespace imagegen {

namespace {
// Adding a half before the cast truncates rounds to the nearest value: 135.6 becomes 136. The
// clamp comes before the cast, because converting a float outside the range of uint8_t is
// undefined.
uint8_t Clamp8(float v) { return uint8_t(std::min(255.0f, std::max(0.0f, v + 0.5f))); }
float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
}  // namespace

// t is held to 0..1, so callers such as FillTexture may pass values beyond either end and still
// get a colour between a and b. The channel differences are taken as int, so a falling channel
// works too: from 200 to 100 at 0.25 gives 175.
Rgb Mix(Rgb a, Rgb b, float t) {
  t = Clamp01(t);
  return Rgb{Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t),
             Clamp8(a.b + (b.b - a.b) * t)};
}

// Each channel saturates on its own, so a factor above 1 can shift the hue: 200 and 100 scaled by
// 1.5 give 255 and 150.
Rgb Scale(Rgb c, float f) { return Rgb{Clamp8(c.r * f), Clamp8(c.g * f), Clamp8(c.b * f)}; }

// A negative size yields an empty image, on which every read gives black and every write is
// ignored.
Image::Image(int w, int h, Rgb fill) : m_w(std::max(0, w)), m_h(std::max(0, h)) {
  m_px.resize(size_t(m_w) * m_h * 3);
  Fill(fill);
}

Rgb Image::Get(int x, int y) const {
  if (!Contains(x, y)) return kBlack;
  // Rows are packed without padding, three bytes a pixel: in a picture 90 wide, (2, 1) starts at
  // byte (90 + 2) * 3 = 276. The cast to size_t comes first so that the product is not formed in
  // int.
  const uint8_t* p = &m_px[(size_t(y) * m_w + x) * 3];
  return Rgb{p[0], p[1], p[2]};
}

void Image::Set(int x, int y, Rgb c) {
  if (!Contains(x, y)) return;
  uint8_t* p = &m_px[(size_t(y) * m_w + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

// Full opacity stores the colour directly, and zero or less leaves the pixel untouched; only the
// values between read the old pixel.
void Image::Blend(int x, int y, Rgb c, float a) {
  if (!Contains(x, y) || a <= 0.0f) return;
  if (a >= 1.0f) {
    Set(x, y, c);
    return;
  }
  Set(x, y, Mix(Get(x, y), c, a));
}

void Image::Cover(int x, int y, Rgb c, float coverage) { Blend(x, y, c, Clamp01(coverage)); }

void Image::Fill(Rgb c) { FillRect(0, 0, m_w, m_h, c); }

void Image::FillRect(int x, int y, int w, int h, Rgb c) {
  // Clipping moves the edges and not the size: x = -5 with w = 10 fills columns 0 to 4. An empty
  // or negative size leaves the loops without a pass.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(m_w, x + w), y1 = std::min(m_h, y + h);
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) Set(i, j, c);
}

void Image::BlendRect(int x, int y, int w, int h, Rgb c, float a) {
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(m_w, x + w), y1 = std::min(m_h, y + h);
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) Blend(i, j, c, a);
}

// The frame grows inwards from the given rectangle, one ring for each t. Corners are written
// twice, which is harmless only because the fill is opaque.
void Image::FrameRect(int x, int y, int w, int h, Rgb c, int thick) {
  for (int t = 0; t < thick; ++t) {
    FillRect(x + t, y + t, w - 2 * t, 1, c);
    FillRect(x + t, y + h - 1 - t, w - 2 * t, 1, c);
    FillRect(x + t, y + t, 1, h - 2 * t, c);
    FillRect(x + w - 1 - t, y + t, 1, h - 2 * t, c);
  }
}

void Image::GradientRect(int x, int y, int w, int h, Rgb from, Rgb to, bool vertical) {
  int n = vertical ? h : w;
  for (int k = 0; k < n; ++k) {
    // The last step lands exactly on the end colour, hence n - 1; a single row or column takes the
    // start colour, as 0 / 0 would otherwise result.
    Rgb c = Mix(from, to, n > 1 ? float(k) / (n - 1) : 0.0f);
    if (vertical)
      FillRect(x, y + k, w, 1, c);
    else
      FillRect(x + k, y, 1, h, c);
  }
}

// Coverage of a pixel by a shape given by a signed distance (negative
// inside): a one-pixel soft edge.
static float EdgeCoverage(float distance) { return Clamp01(0.5f - distance); }

void Image::RoundRect(float x, float y, float w, float h, float r, Rgb c, float a) {
  // A radius above half the shorter side would make the half extents hx and hy of the inner core
  // negative and spoil the distance below.
  r = std::max(0.0f, std::min(r, std::min(w, h) / 2));
  int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
  int x1 = std::min(m_w, int(std::ceil(x + w))), y1 = std::min(m_h, int(std::ceil(y + h)));
  float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - r, hy = h / 2 - r;
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      // The pixel's centre is measured, and fabs folds the four corners into one.
      float px = std::fabs(i + 0.5f - cx) - hx, py = std::fabs(j + 0.5f - cy) - hy;
      float ox = std::max(px, 0.0f), oy = std::max(py, 0.0f);
      // The root is the distance outside the core, the min term the negative depth within it. For
      // an 18 x 18 box at the origin with r = 3, pixel (0, 0) has px = py = 2.5, so d is about
      // 0.54 and it stays bare; pixel (0, 9) has d = -0.5 and is fully covered.
      float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(px, py), 0.0f) - r;
      Cover(i, j, c, EdgeCoverage(d) * a);
    }
}

void Image::Ellipse(float x, float y, float w, float h, Rgb c, float a) {
  if (w <= 0 || h <= 0) return;
  int x0 = std::max(0, int(std::floor(x))), y0 = std::max(0, int(std::floor(y)));
  int x1 = std::min(m_w, int(std::ceil(x + w))), y1 = std::min(m_h, int(std::ceil(y + h)));
  float cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      float dx = (i + 0.5f - cx) / rx, dy = (j + 0.5f - cy) / ry;
      // k is 1 on the outline. Scaling by the smaller radius is exact for a circle but understates
      // distances along the longer axis: with radii 20 and 10, a point 2 pixels inside the far end
      // counts as 1, so the edge is softer there.
      float k = std::sqrt(dx * dx + dy * dy);
      // distance in pixels, approximately
      float d = (k - 1.0f) * std::min(rx, ry);
      Cover(i, j, c, EdgeCoverage(d) * a);
    }
}

void Image::Ring(float cx, float cy, float radius, float thick, Rgb c, float a) {
  int x0 = std::max(0, int(cx - radius - thick - 1)), x1 = std::min(m_w, int(cx + radius + thick + 2));
  int y0 = std::max(0, int(cy - radius - thick - 1)), y1 = std::min(m_h, int(cy + radius + thick + 2));
  for (int j = y0; j < y1; ++j)
    for (int i = x0; i < x1; ++i) {
      float dx = i + 0.5f - cx, dy = j + 0.5f - cy;
      // The band straddles the radius, half the thickness to each side: radius 10 and thick 2
      // cover 9 to 11.
      float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) - thick / 2;
      Cover(i, j, c, EdgeCoverage(d) * a);
    }
}

void Image::Line(float x0, float y0, float x1, float y1, float width, Rgb c, float a) {
  int bx0 = std::max(0, int(std::min(x0, x1) - width - 1));
  int bx1 = std::min(m_w, int(std::max(x0, x1) + width + 2));
  int by0 = std::max(0, int(std::min(y0, y1) - width - 1));
  int by1 = std::min(m_h, int(std::max(y0, y1) + width + 2));
  float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
  for (int j = by0; j < by1; ++j)
    for (int i = bx0; i < bx1; ++i) {
      float px = i + 0.5f - x0, py = j + 0.5f - y0;
      // t is the nearest point along the segment; clamping it to the ends gives round caps. A line
      // of zero length becomes a dot of diameter width.
      float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0.0f;
      float dx = px - t * vx, dy = py - t * vy;
      float d = std::sqrt(dx * dx + dy * dy) - width / 2;
      Cover(i, j, c, EdgeCoverage(d) * a);
    }
}

// xy holds x, y pairs, and the last vertex joins the first. Filling is even-odd, so areas that
// overlap themselves twice stay open.
void Image::Polygon(const std::vector<float>& xy, Rgb c, float a) {
  size_t n = xy.size() / 2;
  if (n < 3) return;
  float miny = xy[1], maxy = xy[1];
  for (size_t k = 0; k < n; ++k) {
    miny = std::min(miny, xy[2 * k + 1]);
    maxy = std::max(maxy, xy[2 * k + 1]);
  }
  int y0 = std::max(0, int(std::floor(miny))), y1 = std::min(m_h, int(std::ceil(maxy)) + 1);
  // Each row is sampled at four heights, while coverage across is computed exactly.
  const int kSub = 4;
  std::vector<float> cover(size_t(m_w), 0.0f);
  for (int j = y0; j < y1; ++j) {
    std::fill(cover.begin(), cover.end(), 0.0f);
    for (int s = 0; s < kSub; ++s) {
      float sy = j + (s + 0.5f) / kSub;
      std::vector<float> xs;
      for (size_t k = 0; k < n; ++k) {
        float ax = xy[2 * k], ay = xy[2 * k + 1];
        float bx = xy[2 * ((k + 1) % n)], by = xy[2 * ((k + 1) % n) + 1];
        // The half-open test counts a vertex lying on the sample line once where the outline
        // passes through, and twice or not at all at a peak, so crossings pair up. Horizontal
        // edges never match, which also keeps by - ay from being zero.
        if ((ay <= sy && by > sy) || (by <= sy && ay > sy)) xs.push_back(ax + (sy - ay) / (by - ay) * (bx - ax));
      }
      std::sort(xs.begin(), xs.end());
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        float l = std::max(0.0f, xs[k]), r = std::min(float(m_w), xs[k + 1]);
        for (int i = int(l); i < m_w && i < int(std::ceil(r)); ++i) {
          // A span from 2.25 to 4.5 gives pixels 2, 3 and 4 overlaps of 0.75, 1 and 0.5, each then
          // weighted by a quarter.
          float ov = std::min(r, float(i + 1)) - std::max(l, float(i));
          if (ov > 0) cover[size_t(i)] += ov / kSub;
        }
      }
    }
    // The row is blended once, after its samples are summed; blending four quarters in turn would
    // reach only about 68 percent.
    for (int i = 0; i < m_w; ++i)
      if (cover[size_t(i)] > 0) Cover(i, j, c, cover[size_t(i)] * a);
  }
}

// Pixels outside the source are skipped, leaving the target as it was, and Set clips the other
// side. Copying runs upwards in x and y, so overlapping areas of one image may read pixels already
// replaced.
void Image::Blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (src.Contains(sx + i, sy + j)) Set(dx + i, dy + j, src.Get(sx + i, sy + j));
}

// The match is exact: a soft edge already blended with the key colour is copied along with the
// picture.
void Image::BlitKeyed(const Image& src, int dx, int dy, Rgb key) {
  for (int j = 0; j < src.m_h; ++j)
    for (int i = 0; i < src.m_w; ++i) {
      Rgb c = src.Get(i, j);
      if (c != key) Set(dx + i, dy + j, c);
    }
}

// Parts of the rectangle beyond this image keep the new image's initial fill.
Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  out.Blit(*this, x, y, w, h, 0, 0);
  return out;
}

float Noise(float x, float y, float scale, int octaves, int seed) {
  // The seed picks a slice along the third axis, so equal arguments repeat the same pattern. Each
  // octave doubles the frequency and halves the amplitude.
  return stb_perlin_fbm_noise3(x * scale, y * scale, float(seed) * 7.31f, 2.0f, 0.5f, octaves);
}

void FillTexture(Image& img, int x, int y, int w, int h, Rgb base, Rgb shade, float scale,
                 float strength, int seed, float fibre) {
  for (int j = std::max(0, y); j < std::min(img.Height(), y + h); ++j)
    for (int i = std::max(0, x); i < std::min(img.Width(), x + w); ++i) {
      // Noise is sampled at image coordinates, not relative to the rectangle, so neighbouring
      // fills with the same settings join without a seam.
      float n = Noise(float(i), float(j), scale, 5, seed);
      if (fibre > 0) {
        // fine woven grain: two crossing high-frequency bands
        float g = stb_perlin_noise3(i * 0.9f, j * 0.12f, float(seed), 0, 0, 0) +
                  stb_perlin_noise3(i * 0.12f, j * 0.9f, float(seed) + 3.0f, 0, 0, 0);
        n += g * fibre;
      }
      // Zero noise gives the midpoint of base and shade, so strength 0 yields that flat colour and
      // not base. With n = 0.3 and strength 0.5, t is 0.65; the grain is scaled by strength as
      // well.
      float t = 0.5f + n * strength;
      img.Set(i, j, Mix(base, shade, t));
    }
}

}  // namespace imagegen
