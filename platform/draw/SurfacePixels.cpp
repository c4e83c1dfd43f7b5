/*
 * Keeps a 16-bit 565 picture in memory and copies, blends, masks, fills and tints its pixels.
 * Blits from a source surface first go through ClipBlt, which places the wanted rectangle by the
 * destination's origin, cuts it to both surfaces and the clip rectangle, and gives back the source
 * part with its target position. The row loops then touch pixels without further bounds checks, so
 * they depend on that result being exact. A transparent colour is a mode plus a stored colour, and
 * the pixel loops compare it in 565 form.
 */
#include "platform/draw/SurfacePixels.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Rectangles in 64 bits, so that no sum of outside coordinates overflows.
struct R64 {
  int64_t l, t, r, b;
};

bool Empty(const R64& a) { return a.r <= a.l || a.b <= a.t; }

// Rectangles that don't meet come out with crossed sides, so a result has to pass Empty before its
// size is used.
R64 Intersect(const R64& a, const R64& b) {
  return R64{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}

R64 Wide(const PIXEL_RECT& r) { return R64{r.left, r.top, r.right, r.bottom}; }

// floor(v / 256) for |v| < 65536 without shifting a negative number.
inline int Floor256(int v) { return ((v + 65536) >> 8) - 256; }

// There is no mask here: p must hold no more than 16 bits, as the pixels passed in do.
inline int Red(uint32_t p) { return static_cast<int>(p >> 11); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 5) & 63); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 31); }
// Channels aren't masked, so one out of range would spill into its neighbour. Both blend rules
// stay between the source and destination values and so keep within range.
inline uint16_t Pack(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The rule for pixels handled in pairs: biased so that the product is never
// negative, which lets two pixels share one 32-bit word.
inline uint16_t BlendPairPixel(uint32_t s, uint32_t d, int a, int a4) {
  // The bias adds a / 4 to the step and a4 takes it off again rounded down, so the result can be
  // one above BlendSinglePixel's. For red s = 9, d = 10, a = 50: (63 * 50) >> 8 = 12, less 12,
  // leaves 10, while the single rule gives 9.
  return Pack(Red(d) + (((Red(s) - Red(d) + 64) * a) >> 8) - a4,
              Green(d) + (((Green(s) - Green(d) + 64) * a) >> 8) - a4,
              Blue(d) + (((Blue(s) - Blue(d) + 64) * a) >> 8) - a4);
}

// The rule for a pixel on its own.
inline uint16_t BlendSinglePixel(uint32_t s, uint32_t d, int a) {
  // Rounding is downward for both signs, so the ends aren't symmetrical: at a = 255 a source of 31
  // over 0 stops at 30, while 0 over 31 reaches 0.
  return Pack(Red(d) + Floor256((Red(s) - Red(d)) * a), Green(d) + Floor256((Green(s) - Green(d)) * a),
              Blue(d) + Floor256((Blue(s) - Blue(d)) * a));
}

// Clipping of a blit of source onto dest, under dest's origin and clip.
bool ClipInto(const CSurfacePixels& dest, const CSurfacePixels& source, const PIXEL_RECT* rect,
              int32_t x, int32_t y, PIXEL_RECT* part, int32_t* bx, int32_t* by) {
  PIXEL_RECT whole{0, 0, source.m_nWidth, source.m_nHeight};
  return ClipBlt(rect ? *rect : whole, source.m_nWidth, source.m_nHeight, x, y, dest.m_nWidth,
                   dest.m_nHeight, dest.m_nOriginX, dest.m_nOriginY, dest.m_rcClip, part, bx, by);
}

// Clips a blit of source onto dest and hands each row to fn(dest pixels,
// source pixels, width, source row, source column).
template <typename RowFn>
void ForEachBlitRow(CSurfacePixels& dest, const CSurfacePixels& source, const PIXEL_RECT* rect,
                    int32_t x, int32_t y, RowFn fn) {
  PIXEL_RECT part;
  int32_t bx, by;
  if (!ClipInto(dest, source, rect, x, y, &part, &bx, &by)) return;
  const int32_t width = part.right - part.left;
  for (int32_t r = 0; r < part.bottom - part.top; ++r) {
    // Row and column are the source's own coordinates; CopyFrom needs them to find the matching
    // mask pixel.
    fn(dest.Row(by + r) + bx, source.Row(part.top + r) + part.left, width, part.top + r, part.left);
  }
}

bool BlitReady(const CSurfacePixels& dest, const CSurfacePixels* source) {
  return source != nullptr && dest.HasPixels() && source->HasPixels();
}

}  // namespace

uint32_t RGBTo565(COLOR_REF c) {
  // Red sits in the low byte. 0x808000 has red 0 and green and blue 128, which gives (32 << 5) |
  // 16 = 0x0410.
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

COLOR_REF Widen565(uint16_t p) {
  uint32_t r = static_cast<uint32_t>(Red(p)), g = static_cast<uint32_t>(Green(p)),
           b = static_cast<uint32_t>(Blue(p));
  // The top bits are repeated below, so 31 and 63 both widen to 255. RGBTo565 drops just those
  // added bits, which lets a key taken from a pixel match that pixel again.
  return MakeColor(static_cast<int>(r * 8 + r / 4), static_cast<int>(g * 4 + g / 16),
                     static_cast<int>(b * 8 + b / 4));
}

// Nothing is scaled, so each edge cut from one rectangle is moved by the same amount in the other.
// Example: source part (0, 0)-(100, 50) of an 80 by 50 surface, drawn at x = -10 on a 60 by 60 one
// without origin or clip. The source cut makes the target -10 to 70, the target cut makes it 0 to
// 60, and the part becomes 10 to 70 at x = 0. The outputs are written only when the result is
// true.
bool ClipBlt(const PIXEL_RECT& s, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy,
               int32_t dstWidth, int32_t dstHeight, int32_t originX, int32_t originY,
               const PIXEL_RECT& clip, PIXEL_RECT* part, int32_t* x, int32_t* y) {
  const R64 S = Wide(s);
  const R64 srcBounds{0, 0, srcWidth, srcHeight};
  const R64 dstBounds{0, 0, dstWidth, dstHeight};
  const int64_t left = static_cast<int64_t>(dx) + originX, top = static_cast<int64_t>(dy) + originY;
  R64 D{left, top, left + (S.r - S.l), top + (S.b - S.t)};

  R64 S1 = Intersect(S, srcBounds);
  if (Empty(S1) || Empty(Intersect(D, dstBounds))) return false;
  D.l += S1.l - S.l;
  D.t += S1.t - S.t;
  D.r += S1.r - S.r;
  D.b += S1.b - S.b;

  // Tested again because the source cut has moved D. A part from -50 to 10 drawn at 0 overlaps a
  // 40-wide target at first, but its real pixels land at 50 to 60.
  R64 B = Intersect(D, dstBounds);
  if (Empty(B)) return false;
  const R64 C = Wide(clip);
  // An empty clip rectangle, as the constructor sets it, means no clipping. The clip is in the
  // destination's own pixels and isn't moved by the origin.
  if (!Empty(C)) {
    B = Intersect(B, C);
    if (Empty(B)) return false;
  }
  S1.l += B.l - D.l;
  S1.t += B.t - D.t;
  S1.r += B.r - D.r;
  S1.b += B.b - D.b;
  S1 = Intersect(S1, srcBounds);
  if (Empty(S1)) return false;

  *part = PIXEL_RECT{static_cast<int32_t>(S1.l), static_cast<int32_t>(S1.t), static_cast<int32_t>(S1.r),
                 static_cast<int32_t>(S1.b)};
  *x = static_cast<int32_t>(B.l);
  *y = static_cast<int32_t>(B.t);
  return true;
}

CSurfacePixels::CSurfacePixels()
    : m_nWidth(0),
      m_nHeight(0),
      m_nStride(0),
      m_pBits(nullptr),
      m_pHeader(nullptr),
      m_rcClip{0, 0, 0, 0},
      m_nOriginX(0),
      m_nOriginY(0),
      m_crKey(0),
      m_nKeyMode(SURFACE_KEY_NONE) {}

CSurfacePixels::~CSurfacePixels() { Free(); }

// The cast matters: Create allocates the pixels as uint32_t, and delete[] must be given the same
// type. Key, clip and origin are left alone, so they survive a new Create.
void CSurfacePixels::ReleasePixels() {
  delete[] reinterpret_cast<uint32_t*>(m_pBits);
  delete m_pHeader;
  m_pBits = nullptr;
  m_pHeader = nullptr;
  m_nWidth = m_nHeight = 0;
  m_nStride = 0;
}

// The old pixels go first, so a failure leaves an empty surface rather than the former picture.
// New pixels aren't cleared; they have to be written before they are read.
uint32_t CSurfacePixels::Create(int32_t width, int32_t height) {
  ReleasePixels();
  if (width <= 0 || height <= 0) return 0;
  // Rows are padded to 4 bytes: width 5 needs 10 bytes and gets (10 + 3) & ~3 = 12. This also
  // makes the later division by 4 exact.
  const uint64_t stride = (static_cast<uint64_t>(width) * 2 + 3) & ~static_cast<uint64_t>(3);
  const uint64_t bytes = stride * static_cast<uint64_t>(height);
  if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return 0;

  BITMAP_INFO16* header = new (std::nothrow) BITMAP_INFO16;
  uint32_t* bits = new (std::nothrow) uint32_t[bytes / 4];
  if (header == nullptr || bits == nullptr) {
    delete header;
    delete[] bits;
    return 0;
  }
  *header = BITMAP_INFO16{40, width, -height, 1, 16, BITMAP_BITFIELDS, static_cast<uint32_t>(bytes),
                           0, 0, 3, 0, {0xF800, 0x07E0, 0x001F}};
  // The header holds the height as a negative number, which marks a DIB whose first row is the top
  // one.
  m_pHeader = header;
  m_pBits = reinterpret_cast<uint8_t*>(bits);
  m_nWidth = width;
  m_nHeight = height;
  m_nStride = static_cast<uint32_t>(stride);
  return 1;
}

void CSurfacePixels::Free() {
  ReleasePixels();
  m_crKey = 0;
  m_nKeyMode = SURFACE_KEY_NONE;
}

void CSurfacePixels::SetColorKey(COLOR_REF colour) {
  m_crKey = colour;
  m_nKeyMode = SURFACE_KEY_COLOR;
}

// The key isn't stored but read from pixel (0, 0) whenever it is asked for, so painting over that
// pixel changes it.
void CSurfacePixels::SetPixelKey() { m_nKeyMode = SURFACE_KEY_PIXEL; }

// Unlike SetPixelKey this takes the colour once, and later changes to the pixel don't matter.
// Coordinates off the surface leave the previous key in force.
void CSurfacePixels::SetKeyFromPixel(int32_t x, int32_t y) {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  SetColorKey(Widen565(Row(y)[x]));
}

uint32_t CSurfacePixels::GetColorKey(COLOR_REF* out) const {
  if (m_nKeyMode == SURFACE_KEY_NONE) return 0;
  if (out) *out = m_nKeyMode == SURFACE_KEY_PIXEL ? GetPixel(0, 0) : m_crKey;
  return 1;
}

// False leaves *key unset, so callers must test the result. That covers a pixel key on a surface
// without pixels, where GetColorKey still returns 1.
bool CSurfacePixels::GetKey565(uint16_t* key) const {
  if (m_nKeyMode == SURFACE_KEY_COLOR) {
    *key = static_cast<uint16_t>(RGBTo565(m_crKey));
    return true;
  }
  if (m_nKeyMode == SURFACE_KEY_PIXEL && m_pBits) {
    *key = Row(0)[0];
    return true;
  }
  return false;
}

// Scans row by row, so the topmost match wins and, within its row, the leftmost. The part may
// reach beyond the surface; x and y are left as they were when nothing matches.
bool CSurfacePixels::FindPixel565(const PIXEL_RECT& part, uint16_t value, int32_t* x, int32_t* y) const {
  if (!m_pBits) return false;
  const int32_t left = std::max(part.left, 0), right = std::min(part.right, m_nWidth);
  const int32_t bottom = std::min(part.bottom, m_nHeight);
  for (int32_t r = std::max(part.top, 0); r < bottom; ++r) {
    const uint16_t* row = Row(r);
    for (int32_t c = left; c < right; ++c) {
      if (row[c] == value) {
        *x = c;
        *y = r;
        return true;
      }
    }
  }
  return false;
}

COLOR_REF CSurfacePixels::GetPixel(int32_t x, int32_t y) const {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return Widen565(Row(y)[x]);
}

// The 0 for a place off the surface can't be told from a black pixel.
uint16_t CSurfacePixels::GetPixel565(int32_t x, int32_t y) const {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return Row(y)[x];
}

// Moved by the origin and cut to the surface, but not to m_rcClip as the blits are. With no
// origin, x = -5 and w = 20 fill columns 0 to 14.
void CSurfacePixels::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour565) {
  if (!m_pBits) return;
  int64_t X = static_cast<int64_t>(x) + m_nOriginX, Y = static_cast<int64_t>(y) + m_nOriginY;
  int64_t W = w, H = h;
  if (X < 0) {
    W += X;
    X = 0;
  }
  if (Y < 0) {
    H += Y;
    Y = 0;
  }
  if (X + W > m_nWidth) W = m_nWidth - X;
  if (Y + H > m_nHeight) H = m_nHeight - Y;
  if (W <= 0 || H <= 0) return;
  for (int64_t row = Y; row < Y + H; ++row) {
    std::fill_n(Row(static_cast<int32_t>(row)) + X, W, colour565);
  }
}

bool CSurfacePixels::ClipForDevice(const PIXEL_RECT* rect, int32_t x, int32_t y, PIXEL_RECT* part,
                                   int32_t* bx, int32_t* by) const {
  PIXEL_RECT whole{0, 0, m_nWidth, m_nHeight};
  // This surface is the source, yet its own origin and clip apply to the target position. The
  // target counts as 65535 by 65535 pixels, so what falls left of or above zero is still cut.
  return ClipBlt(rect ? *rect : whole, m_nWidth, m_nHeight, x, y, 65535, 65535, m_nOriginX,
                   m_nOriginY, m_rcClip, part, bx, by);
}

uint32_t CSurfacePixels::CopyRectFrom(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x,
                                      int32_t y) {
  if (!BlitReady(*this, source)) return 0;
  PIXEL_RECT part;
  int32_t bx, by;
  // A blit clipped away entirely counts as success; 0 is kept for surfaces without pixels.
  if (!ClipInto(*this, *source, rect, x, y, &part, &bx, &by)) return 1;
  const int32_t rows = part.bottom - part.top;
  const size_t bytes = static_cast<size_t>(part.right - part.left) * 2;
  // A copy within one surface downward walks the rows from the bottom.
  const bool upward = source == this && by > part.top;
  // Moving rows 0 to 2 down by one from the top would overwrite row 1 before it had been read.
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t r = upward ? rows - 1 - i : i;
    // On the same row of one surface the two spans may overlap, which memcpy doesn't allow.
    std::memmove(Row(by + r) + bx, source->Row(part.top + r) + part.left, bytes);
  }
  return 1;
}

uint32_t CSurfacePixels::CopyRectKeyed(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x,
                                       int32_t y) {
  if (!BlitReady(*this, source)) return 0;
  uint16_t key;
  // The key is the source's; without one each pixel counts as opaque and a plain copy does.
  if (!source->GetKey565(&key)) return CopyRectFrom(source, rect, x, y);
  ForEachBlitRow(*this, *source, rect, x, y,
                 [key](uint16_t* d, const uint16_t* s, int32_t width, int32_t, int32_t) {
                   for (int32_t i = 0; i < width; ++i) {
                     const uint16_t p = s[i];
                     d[i] = p != key ? p : d[i];
                   }
                 });
  return 1;
}

uint32_t CSurfacePixels::BlendFrom(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x,
                                   int32_t y, int32_t alpha) {
  if (!BlitReady(*this, source)) return 0;
  // Only the low byte counts: 255 is the strongest blend, and 256 wraps to 0 and leaves the
  // destination unchanged.
  const int a = static_cast<int>(static_cast<uint32_t>(alpha) & 0xFF);
  const int a4 = a >> 2;
  ForEachBlitRow(*this, *source, rect, x, y,
                 [a, a4](uint16_t* d, const uint16_t* s, int32_t width, int32_t, int32_t) {
                   const int32_t pairs = width & ~1;
                   for (int32_t i = 0; i < pairs; ++i) d[i] = BlendPairPixel(s[i], d[i], a, a4);
                   if (width & 1) d[pairs] = BlendSinglePixel(s[pairs], d[pairs], a);
                 });
  return 1;
}

uint32_t CSurfacePixels::CopyFrom(const CSurfacePixels* mask, const CSurfacePixels* source,
                                  const PIXEL_RECT* rect, int32_t x, int32_t y) {
  if (!BlitReady(*this, source) || mask == nullptr || !mask->HasPixels()) return 0;
  // The mask is read at the source's own coordinates: it must cover the part
  // of the source rectangle that lies on the source.
  const PIXEL_RECT whole{0, 0, source->m_nWidth, source->m_nHeight};
  const R64 wanted = Intersect(Wide(rect ? *rect : whole), Wide(whole));
  // Checked before the destination clips anything, so a mask that is too small is refused even if
  // the uncovered part would not have been drawn.
  if (!Empty(wanted) && (wanted.r > mask->m_nWidth || wanted.b > mask->m_nHeight)) return 0;
  ForEachBlitRow(*this, *source, rect, x, y,
                 [mask](uint16_t* d, const uint16_t* s, int32_t width, int32_t row, int32_t column) {
                   const uint16_t* m = mask->Row(row) + column;
                   for (int32_t i = 0; i < width; ++i) {
                     const int mr = Red(m[i]), mg = Green(m[i]), mb = Blue(m[i]);
                     // Each mask channel weighs its own colour channel. Five bits spread to 0 to
                     // 255 with a jump at the middle: 15 gives 120, 16 gives 135 and 31 gives 255.
                     const int ar = mr * 8 + (mr >= 16 ? 7 : 0);
                     const int ag = mg * 4 + (mg >= 32 ? 3 : 0);
                     const int ab = mb * 8 + (mb >= 16 ? 7 : 0);
                     const uint16_t sp = s[i], dp = d[i];
                     d[i] = Pack(Red(dp) + Floor256((Red(sp) - Red(dp)) * ar),
                                 Green(dp) + Floor256((Green(sp) - Green(dp)) * ag),
                                 Blue(dp) + Floor256((Blue(sp) - Blue(dp)) * ab));
                   }
                 });
  return 1;
}

uint32_t CSurfacePixels::TintRect(COLOR_REF colour, const PIXEL_RECT* rect, int32_t amount,
                                  int32_t keepKey) {
  if (!m_pBits) return 0;
  uint16_t key = 0;
  // The key is read once before any pixel changes. If keepKey is 0, a pixel key can change,
  // because pixel (0, 0) is tinted like the others.
  const bool keyed = keepKey != 0 && GetKey565(&key);
  // The rectangle is in surface coordinates; neither the origin nor m_rcClip applies.
  R64 r = Intersect(rect ? Wide(*rect) : R64{0, 0, m_nWidth, m_nHeight},
                    R64{0, 0, m_nWidth, m_nHeight});
  if (Empty(r)) return 1;
  const uint16_t c = static_cast<uint16_t>(RGBTo565(colour));
  const int a = static_cast<int>(static_cast<uint32_t>(amount) & 0xFF);
  const int a4 = a >> 2;
  const int32_t width = static_cast<int32_t>(r.r - r.l);
  const int32_t pairs = width & ~1;
  for (int64_t y = r.t; y < r.b; ++y) {
    uint16_t* d = Row(static_cast<int32_t>(y)) + r.l;
    for (int32_t i = 0; i < pairs; i += 2) {
      // Two ordinary pixels take the pair rule, but one beside a key pixel takes the single rule,
      // so equal colours may differ by one step after the tint.
      const bool k0 = keyed && d[i] == key, k1 = keyed && d[i + 1] == key;
      if (k0 && k1) continue;
      if (k0) {
        d[i + 1] = BlendSinglePixel(c, d[i + 1], a);
      } else if (k1) {
        d[i] = BlendSinglePixel(c, d[i], a);
      } else {
        d[i] = BlendPairPixel(c, d[i], a, a4);
        d[i + 1] = BlendPairPixel(c, d[i + 1], a, a4);
      }
    }
    if ((width & 1) && !(keyed && d[pairs] == key)) d[pairs] = BlendSinglePixel(c, d[pairs], a);
  }
  return 1;
}
