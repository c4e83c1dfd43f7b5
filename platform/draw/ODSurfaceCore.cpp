/*
 * Does the pixel and rectangle arithmetic for 16-bit 5-6-5 pictures in memory, without calling
 * GDI. Blits between surfaces are clipped by ODClipBlt to a source part and a target point and
 * then run row by row; fills and tints do their own, simpler clipping. Strip cells are built from
 * these surface methods: copy, choose a key, tint. The region, tiling, bubble and DIB functions
 * further down work on plain values and hand their results back as blocks, lists of blits or
 * numbers.
 */
#include "platform/draw/ODSurfaceCore.h"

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

// Disjoint rectangles give a result whose right lies left of its left (or bottom above top), which
// Empty also counts as empty.
R64 Intersect(const R64& a, const R64& b) {
  return R64{std::max(a.l, b.l), std::max(a.t, b.t), std::min(a.r, b.r), std::min(a.b, b.b)};
}

R64 Wide(const ODRect& r) { return R64{r.left, r.top, r.right, r.bottom}; }

// floor(v / 256) for |v| < 65536 without shifting a negative number.
inline int Floor256(int v) { return ((v + 65536) >> 8) - 256; }

inline int Red(uint32_t p) { return static_cast<int>(p >> 11); }
inline int Green(uint32_t p) { return static_cast<int>((p >> 5) & 63); }
inline int Blue(uint32_t p) { return static_cast<int>(p & 31); }
// Nothing is clamped: red and blue must be 0 to 31 and green 0 to 63, or one channel spills into
// the next.
inline uint16_t Pack(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The rule for pixels handled in pairs: biased so that the product is never
// negative, which lets two pixels share one 32-bit word.
inline uint16_t BlendPairPixel(uint32_t s, uint32_t d, int a, int a4) {
  // The bias of 64 adds 64 * a before the shift, and a4 (a / 4) takes it off again. Red 0 towards
  // 31 at a = 255: 95 * 255 = 24225, shifted 94, less 63 gives 31. The result stays between d and
  // s, so Pack gets valid channels.
  return Pack(Red(d) + (((Red(s) - Red(d) + 64) * a) >> 8) - a4,
              Green(d) + (((Green(s) - Green(d) + 64) * a) >> 8) - a4,
              Blue(d) + (((Blue(s) - Blue(d) + 64) * a) >> 8) - a4);
}

// The rule for a pixel on its own.
inline uint16_t BlendSinglePixel(uint32_t s, uint32_t d, int a) {
  // Rounds down in both directions: at a = 255, red 0 towards 31 stops at 30, while red 31 towards
  // 0 gets there, since -7905 / 256 is rounded to -31.
  return Pack(Red(d) + Floor256((Red(s) - Red(d)) * a), Green(d) + Floor256((Green(s) - Green(d)) * a),
              Blue(d) + Floor256((Blue(s) - Blue(d)) * a));
}

// Clipping of a blit of source onto dest, under dest's origin and clip.
bool ClipInto(const CODSurfaceCore& dest, const CODSurfaceCore& source, const ODRect* rect,
              int32_t x, int32_t y, ODRect* part, int32_t* bx, int32_t* by) {
  ODRect whole{0, 0, source.m_nWidth, source.m_nHeight};
  return ODClipBlt(rect ? *rect : whole, source.m_nWidth, source.m_nHeight, x, y, dest.m_nWidth,
                   dest.m_nHeight, dest.m_nOriginX, dest.m_nOriginY, dest.m_rcClip, part, bx, by);
}

// Clips a blit of source onto dest and hands each row to fn(dest pixels,
// source pixels, width, source row, source column).
template <typename RowFn>
void ForEachBlitRow(CODSurfaceCore& dest, const CODSurfaceCore& source, const ODRect* rect,
                    int32_t x, int32_t y, RowFn fn) {
  ODRect part;
  int32_t bx, by;
  // When nothing is visible fn is not called at all; the blits that use this still report 1.
  if (!ClipInto(dest, source, rect, x, y, &part, &bx, &by)) return;
  const int32_t width = part.right - part.left;
  for (int32_t r = 0; r < part.bottom - part.top; ++r) {
    fn(dest.Row(by + r) + bx, source.Row(part.top + r) + part.left, width, part.top + r, part.left);
  }
}

bool BlitReady(const CODSurfaceCore& dest, const CODSurfaceCore* source) {
  return source != nullptr && dest.HasPixels() && source->HasPixels();
}

}  // namespace

// Red is the lowest byte of the colour. 0xFF8040 has red 0x40, green 0x80 and blue 0xFF, which
// become 8, 32 and 31, packed 0x441F. The low bits are dropped, so near colours can share one
// value.
uint32_t RGBTo565(ODColorRef c) {
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// Repeats the high bits in the low ones, so that full channels reach 255: 31 gives 248 + 7, and 63
// gives 252 + 3. The added bits are those RGBTo565 drops, so a pixel turned into a colour key
// still matches itself.
ODColorRef ODWiden565(uint16_t p) {
  uint32_t r = static_cast<uint32_t>(Red(p)), g = static_cast<uint32_t>(Green(p)),
           b = static_cast<uint32_t>(Blue(p));
  return ODMakeColor(static_cast<int>(r * 8 + r / 4), static_cast<int>(g * 4 + g / 16),
                     static_cast<int>(b * 8 + b / 4));
}

// Each cut made on one side is carried to the other, so source and target stay in step. Example
// across: rect -2 to 8 of a 10-wide source at dx 5 onto a 12-wide target. The source cut gives 0
// to 8 landing at 7 to 15, the target cut leaves 7 to 12, so the part is 0 to 5 at x = 7. The
// outputs are written only when the result is true.
bool ODClipBlt(const ODRect& s, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy,
               int32_t dstWidth, int32_t dstHeight, int32_t originX, int32_t originY,
               const ODRect& clip, ODRect* part, int32_t* x, int32_t* y) {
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

  R64 B = Intersect(D, dstBounds);
  if (Empty(B)) return false;
  // The clip is in target pixels and is not moved by the origin. An empty one, like the
  // constructor's, means no clipping rather than nothing visible.
  const R64 C = Wide(clip);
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

  *part = ODRect{static_cast<int32_t>(S1.l), static_cast<int32_t>(S1.t), static_cast<int32_t>(S1.r),
                 static_cast<int32_t>(S1.b)};
  *x = static_cast<int32_t>(B.l);
  *y = static_cast<int32_t>(B.t);
  return true;
}

// ---- CODSurfaceCore ----------------------------------------------------------

CODSurfaceCore::CODSurfaceCore()
    : m_nWidth(0),
      m_nHeight(0),
      m_nStride(0),
      m_pBits(nullptr),
      m_pHeader(nullptr),
      m_rcClip{0, 0, 0, 0},
      m_nOriginX(0),
      m_nOriginY(0),
      m_crKey(0),
      m_nKeyMode(kODKeyNone) {}

CODSurfaceCore::~CODSurfaceCore() { Free(); }

// Key, origin and clip are kept, so they survive a new Create. The cast matters: the pixels were
// allocated as an array of uint32_t and must be deleted as one.
void CODSurfaceCore::ReleasePixels() {
  delete[] reinterpret_cast<uint32_t*>(m_pBits);
  delete m_pHeader;
  m_pBits = nullptr;
  m_pHeader = nullptr;
  m_nWidth = m_nHeight = 0;
  m_nStride = 0;
}

// The old pixels are gone even when this fails. The new ones are not initialised, so a caller must
// fill every pixel it will read.
uint32_t CODSurfaceCore::Create(int32_t width, int32_t height) {
  ReleasePixels();
  if (width <= 0 || height <= 0) return 0;
  // Rows are rounded up to four bytes: width 5 needs 10 and gets 12. The 64-bit product below can
  // then be checked against the int32 limit before anything is allocated.
  const uint64_t stride = (static_cast<uint64_t>(width) * 2 + 3) & ~static_cast<uint64_t>(3);
  const uint64_t bytes = stride * static_cast<uint64_t>(height);
  if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return 0;

  ODBitmapInfo16* header = new (std::nothrow) ODBitmapInfo16;
  uint32_t* bits = new (std::nothrow) uint32_t[bytes / 4];
  if (header == nullptr || bits == nullptr) {
    delete header;
    delete[] bits;
    return 0;
  }
  *header = ODBitmapInfo16{40, width, -height, 1, 16, kODBiBitfields, static_cast<uint32_t>(bytes),
                           0, 0, 3, 0, {0xF800, 0x07E0, 0x001F}};
  // The members are set only once both allocations have succeeded, so a failed Create leaves an
  // empty surface, not a half-made one.
  m_pHeader = header;
  m_pBits = reinterpret_cast<uint8_t*>(bits);
  m_nWidth = width;
  m_nHeight = height;
  m_nStride = static_cast<uint32_t>(stride);
  return 1;
}

// Unlike ReleasePixels this also forgets the key; origin and clip stay.
void CODSurfaceCore::Free() {
  ReleasePixels();
  m_crKey = 0;
  m_nKeyMode = kODKeyNone;
}

void CODSurfaceCore::SetColorKey(ODColorRef colour) {
  m_crKey = colour;
  m_nKeyMode = kODKeyColor;
}

// The key is not stored: it is read from pixel (0, 0) at each use and so follows whatever is later
// drawn there. SetKeyFromPixel, by contrast, fixes the colour found at the time of the call.
void CODSurfaceCore::SetPixelKey() { m_nKeyMode = kODKeyPixel; }

void CODSurfaceCore::SetKeyFromPixel(int32_t x, int32_t y) {
  // A point outside the surface leaves the present key as it was.
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
  SetColorKey(ODWiden565(Row(y)[x]));
}

uint32_t CODSurfaceCore::GetColorKey(ODColorRef* out) const {
  if (m_nKeyMode == kODKeyNone) return 0;
  if (out) *out = m_nKeyMode == kODKeyPixel ? GetPixel(0, 0) : m_crKey;
  return 1;
}

// Writes key only when it returns true. Pixel mode counts as having no key while there are no
// pixels.
bool CODSurfaceCore::GetKey565(uint16_t* key) const {
  if (m_nKeyMode == kODKeyColor) {
    *key = static_cast<uint16_t>(RGBTo565(m_crKey));
    return true;
  }
  if (m_nKeyMode == kODKeyPixel && m_pBits) {
    *key = Row(0)[0];
    return true;
  }
  return false;
}

// Searches rows from the top and each row from the left, and reports the first match in surface
// coordinates. The part may reach past the surface; only what lies on it is read.
bool CODSurfaceCore::FindPixel565(const ODRect& part, uint16_t value, int32_t* x, int32_t* y) const {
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

// The 0 given for a point outside is also the colour of a black pixel, so the result alone does
// not tell them apart.
ODColorRef CODSurfaceCore::GetPixel(int32_t x, int32_t y) const {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return ODWiden565(Row(y)[x]);
}

uint16_t CODSurfaceCore::GetPixel565(int32_t x, int32_t y) const {
  if (!m_pBits || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  return Row(y)[x];
}

// The position is shifted by the origin, but m_rcClip is not applied: only the surface's edges cut
// the rectangle. The colour is already a 5-6-5 value.
void CODSurfaceCore::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour565) {
  if (!m_pBits) return;
  int64_t X = static_cast<int64_t>(x) + m_nOriginX, Y = static_cast<int64_t>(y) + m_nOriginY;
  int64_t W = w, H = h;
  if (X < 0) {
    // X is negative here, so adding it shortens the width: x = -3 with w = 10 leaves 7 pixels from
    // column 0.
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

// The device's real size is not asked for. Bounds of 65535 each way still cut what lies left of or
// above 0, which would otherwise reach the caller as a negative point.
bool CODSurfaceCore::ClipForDevice(const ODRect* rect, int32_t x, int32_t y, ODRect* part,
                                   int32_t* bx, int32_t* by) const {
  ODRect whole{0, 0, m_nWidth, m_nHeight};
  return ODClipBlt(rect ? *rect : whole, m_nWidth, m_nHeight, x, y, 65535, 65535, m_nOriginX,
                   m_nOriginY, m_rcClip, part, bx, by);
}

uint32_t CODSurfaceCore::CopyRectFrom(const CODSurfaceCore* source, const ODRect* rect, int32_t x,
                                      int32_t y) {
  if (!BlitReady(*this, source)) return 0;
  ODRect part;
  int32_t bx, by;
  if (!ClipInto(*this, *source, rect, x, y, &part, &bx, &by)) return 1;
  const int32_t rows = part.bottom - part.top;
  const size_t bytes = static_cast<size_t>(part.right - part.left) * 2;
  // A copy within one surface downward walks the rows from the bottom.
  const bool upward = source == this && by > part.top;
  for (int32_t i = 0; i < rows; ++i) {
    // Moving down within one surface, a top-first copy would overwrite rows not yet read: with
    // rows 0 to 4 going to 2 to 6, row 0 would destroy row 2. Going bottom-first avoids this, and
    // memmove takes care of sideways overlap within a row.
    const int32_t r = upward ? rows - 1 - i : i;
    std::memmove(Row(by + r) + bx, source->Row(part.top + r) + part.left, bytes);
  }
  return 1;
}

// The key is the source's, not this surface's. A source without one is copied whole by
// CopyRectFrom.
uint32_t CODSurfaceCore::CopyRectKeyed(const CODSurfaceCore* source, const ODRect* rect, int32_t x,
                                       int32_t y) {
  if (!BlitReady(*this, source)) return 0;
  uint16_t key;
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

uint32_t CODSurfaceCore::BlendFrom(const CODSurfaceCore* source, const ODRect* rect, int32_t x,
                                   int32_t y, int32_t alpha) {
  if (!BlitReady(*this, source)) return 0;
  // Only the low byte counts, so 256 acts as 0 and -1 as 255.
  const int a = static_cast<int>(static_cast<uint32_t>(alpha) & 0xFF);
  const int a4 = a >> 2;
  ForEachBlitRow(*this, *source, rect, x, y,
                 [a, a4](uint16_t* d, const uint16_t* s, int32_t width, int32_t, int32_t) {
                   // With width 5, pixels 0 to 3 follow the pair rule and pixel 4 the single one.
                   // The two rules agree when a is a multiple of 4; otherwise the last column can
                   // come out one step lower in a channel.
                   const int32_t pairs = width & ~1;
                   for (int32_t i = 0; i < pairs; ++i) d[i] = BlendPairPixel(s[i], d[i], a, a4);
                   if (width & 1) d[pairs] = BlendSinglePixel(s[pairs], d[pairs], a);
                 });
  return 1;
}

// Each channel of the mask pixel is the weight for the same channel of the source: black keeps the
// target, and a brighter mask moves it further towards the source.
uint32_t CODSurfaceCore::CopyFrom(const CODSurfaceCore* mask, const CODSurfaceCore* source,
                                  const ODRect* rect, int32_t x, int32_t y) {
  if (!BlitReady(*this, source) || mask == nullptr || !mask->HasPixels()) return 0;
  // The mask is read at the source's own coordinates: it must cover the part
  // of the source rectangle that lies on the source.
  const ODRect whole{0, 0, source->m_nWidth, source->m_nHeight};
  const R64 wanted = Intersect(Wide(rect ? *rect : whole), Wide(whole));
  // Left and top are at least 0 after the intersection, so only right and bottom need testing. The
  // whole wanted area must be covered, even what the target's clip would hide.
  if (!Empty(wanted) && (wanted.r > mask->m_nWidth || wanted.b > mask->m_nHeight)) return 0;
  ForEachBlitRow(*this, *source, rect, x, y,
                 [mask](uint16_t* d, const uint16_t* s, int32_t width, int32_t row, int32_t column) {
                   const uint16_t* m = mask->Row(row) + column;
                   for (int32_t i = 0; i < width; ++i) {
                     const int mr = Red(m[i]), mg = Green(m[i]), mb = Blue(m[i]);
                     // Stretches 5 bits to 0 to 255 by filling the low bits with the top one: 15
                     // gives 120, 16 gives 135 and 31 gives 255.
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

// The rectangle is in surface coordinates: neither origin nor clip is applied. A null rect means
// the whole surface, and amount counts by its low byte, as in BlendFrom.
uint32_t CODSurfaceCore::TintRect(ODColorRef colour, const ODRect* rect, int32_t amount,
                                  int32_t keepKey) {
  if (!m_pBits) return 0;
  uint16_t key = 0;
  // Read once, before any pixel changes: in pixel mode the key comes from pixel (0, 0), which may
  // itself lie in the rectangle.
  const bool keyed = keepKey != 0 && GetKey565(&key);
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
      // A key pixel is left alone, and its partner is then blended by the single rule. The pair
      // rule is used only where both pixels are tinted.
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

// ---- Image-strip cells -------------------------------------------------------

bool ODStripKeyIsLeft(uint16_t topLeft, uint16_t topRight) {
  // Compares the raw 16-bit values, not the channels, so a difference in red weighs most. On a tie
  // the left corner is taken.
  const int l = topLeft > kODStripKeyRef ? topLeft - kODStripKeyRef : kODStripKeyRef - topLeft;
  const int r = topRight > kODStripKeyRef ? topRight - kODStripKeyRef : kODStripKeyRef - topRight;
  return l <= r;
}

// Chooses how a cell is to be drawn and fills temp where the answer needs it; for kStripPart only
// cell is set. The keyed way also changes the strip's own key to the corner colour it picked.
ODCellDraw ODPrepareCell(CODSurfaceCore* strip, int32_t count, int32_t cellWidth,
                         int32_t cellHeight, ODColorRef tint, int32_t index, uint32_t flags,
                         CODSurfaceCore* temp, ODRect* cell) {
  if (strip == nullptr || !strip->HasPixels() || index < 0 || index >= count) {
    return ODCellDraw::kNothing;
  }
  // Taken in 64 bits, so that a large index times the width can be tested against the int32 limit
  // before it is narrowed.
  const int64_t left = static_cast<int64_t>(index) * cellWidth;
  const int64_t right = left + cellWidth;
  if (cellWidth <= 0 || cellHeight <= 0 || right > std::numeric_limits<int32_t>::max()) {
    return ODCellDraw::kNothing;
  }
  *cell = ODRect{static_cast<int32_t>(left), 0, static_cast<int32_t>(right), cellHeight};
  // Parts of a cell past the strip's edge would leave temporary pixels unset.
  const bool partial = right > strip->m_nWidth || cellHeight > strip->m_nHeight;

  if (flags & kODCellKeyed) {
    const int32_t rightX = cell->right - 1;
    const bool useLeft =
        ODStripKeyIsLeft(strip->GetPixel565(cell->left, 0), strip->GetPixel565(rightX, 0));
    strip->SetKeyFromPixel(useLeft ? cell->left : rightX, 0);
    if (!temp->Create(cellWidth, cellHeight)) return ODCellDraw::kFailed;
    // The copy below writes only the pixels the strip really has, so the rest is set to 0 first.
    if (partial) temp->FillRect(0, 0, cellWidth, cellHeight, 0);
    temp->CopyRectFrom(strip, cell, 0, 0);
    // The cell's left corner is now temp's pixel (0, 0), so pixel mode finds it. The right corner
    // needs its colour stored. Either way the tint below spares key pixels, so the key still
    // matches afterwards.
    if (useLeft) {
      temp->SetPixelKey();
    } else {
      temp->SetKeyFromPixel(cellWidth - 1, 0);
    }
    // If both tint flags are set, 150 wins; the unkeyed way below makes the same choice.
    if (flags & kODCellTint150) {
      temp->TintRect(tint, nullptr, 150, 1);
    } else if (flags & kODCellTint220) {
      temp->TintRect(tint, nullptr, 220, 1);
    }
    return ODCellDraw::kTempKeyed;
  }
  if (!(flags & (kODCellTint150 | kODCellTint220))) return ODCellDraw::kStripPart;
  if (!temp->Create(cellWidth, cellHeight)) return ODCellDraw::kFailed;
  // The roles are reversed here: temp starts as pure tint and the strip is blended in at 25 or 50
  // of 256, about 10 or 20 per cent, so the tint dominates. The fill also covers pixels the strip
  // does not reach.
  temp->FillRect(0, 0, cellWidth, cellHeight, static_cast<uint16_t>(RGBTo565(tint)));
  temp->BlendFrom(strip, cell, 0, 0, (flags & kODCellTint150) ? 25 : 50);
  return ODCellDraw::kTemp;
}

// ---- Region runs -------------------------------------------------------------

namespace {

struct RegionBlock {
  ODRegionHeader header;
  ODRect rects[kODRegionRects];

  // The bounds start inside out, so that the first Add sets all four sides through min and max.
  // This holds for coordinates from 0 to 32767.
  void Reset() {
    header = ODRegionHeader{32, 1, 0, 0, ODRect{32767, 32767, 0, 0}};
  }
  // Does not check for room: the caller must hand the block on and Reset it as soon as it holds
  // kODRegionRects rectangles.
  void Add(const ODRect& r) {
    rects[header.nCount++] = r;
    ODRect& b = header.rcBound;
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
};
static_assert(sizeof(RegionBlock) == kODRegionBlockBytes, "region block layout");

}  // namespace

// Turns each unbroken run of non-key pixels into a rectangle one row high: in a row of 6 with the
// key at 0, 3 and 5, the runs are 1 to 3 and 4 to 5. emit may be called several times and must use
// the block during the call, since it is reused and then deleted. A picture of key pixels alone
// emits nothing and returns true; a false from emit stops the scan.
bool ODBuildRegionRuns(const uint16_t* pixels, int32_t width, int32_t height, size_t strideBytes,
                       uint16_t key,
                       const std::function<bool(const uint8_t* block, uint32_t bytes)>& emit) {
  RegionBlock* block = new (std::nothrow) RegionBlock;
  if (block == nullptr) return false;
  block->Reset();
  const uint8_t* base = reinterpret_cast<const uint8_t*>(pixels);
  bool ok = true;
  for (int32_t y = 0; y < height && ok; ++y) {
    const uint16_t* p = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(y) * strideBytes);
    int32_t x = 0;
    while (x < width && ok) {
      if (p[x] == key) {
        ++x;
        continue;
      }
      const int32_t start = x;
      while (x < width && p[x] != key) ++x;
      block->Add(ODRect{start, y, x, y + 1});
      if (block->header.nCount == kODRegionRects) {
        ok = emit(reinterpret_cast<const uint8_t*>(block), kODRegionBlockBytes);
        block->Reset();
      }
    }
  }
  if (ok && block->header.nCount > 0) {
    // The header is as long as two 16-byte rectangles, so 3 rectangles make (3 + 2) * 16 = 80
    // bytes.
    ok = emit(reinterpret_cast<const uint8_t*>(block), (block->header.nCount + 2) * 16);
  }
  delete block;
  return ok;
}

// ---- Tiled and nine-grid plans -------------------------------------------------

namespace {

// One piece along one direction: where it lands, how long, where it is read.
struct Span {
  int32_t d, len, s;
};

// The source repeated at its own size, the last piece cut at the edge.
void RepeatSpans(int32_t d0, int32_t dlen, int32_t s0, int32_t slen, std::vector<Span>* out) {
  // A length of 25 from a source of 10 gives pieces of 10, 10 and 5. slen must be above 0 or the
  // loop would not end; ODPlanSkin sees to that.
  for (int64_t p = 0; p < dlen; p += slen) {
    out->push_back(Span{static_cast<int32_t>(d0 + p),
                        static_cast<int32_t>(std::min<int64_t>(slen, dlen - p)), s0});
  }
}

// First third at the start, last third at the end, the middle third repeated
// between them and cut to fit. False when a third would be empty.
bool ThirdSpans(int32_t d0, int32_t dlen, int32_t s0, int32_t slen, std::vector<Span>* out) {
  // With slen 10 a third is 3, and the last third is read from 7. For dlen 11 the pieces land at
  // 0, 3, 6 and 8 with lengths 3, 3, 2 and 3.
  const int32_t t = slen / 3;
  if (t == 0) return false;
  out->push_back(Span{d0, std::min(t, dlen), s0});
  for (int64_t p = t; p < static_cast<int64_t>(dlen) - t; p += t) {
    out->push_back(Span{static_cast<int32_t>(d0 + p),
                        static_cast<int32_t>(std::min<int64_t>(t, dlen - t - p)), s0 + t});
  }
  // Set from the far end, so it always meets the edge. When dlen is less than two thirds it
  // overlaps the first piece: dlen 4 with t = 3 gives 0 to 3 and 1 to 4.
  if (dlen > t) out->push_back(Span{d0 + dlen - t, t, s0 + slen - t});
  return true;
}

void Cross(const std::vector<Span>& xs, const std::vector<Span>& ys, std::vector<ODBlit>* blits) {
  // The order counts where spans overlap: drawn in list order, the right and bottom pieces end up
  // on top.
  for (const Span& y : ys) {
    for (const Span& x : xs) blits->push_back(ODBlit{x.d, y.d, x.len, y.len, x.s, y.s, x.len, y.len, false});
  }
}

// One direction of QMDrawBitmapTiled: tiles of a third where the
// destination is larger, one full tile where it is equal.
struct TileAxis {
  int32_t dest, src, tile, count;

  TileAxis(int32_t d, int32_t s) : dest(d), src(s) {
    // For d = 20 and s = 9 the tile is 3 and the count 7, rounded up. Tiles are not cut to fit:
    // Pos puts the last one at 17, over the end of the one at 15.
    if (d > s) {
      tile = s / 3;
      count = tile > 0 ? static_cast<int32_t>((static_cast<int64_t>(d) + tile - 1) / tile) : 0;
    } else {
      tile = s;
      count = 1;
    }
  }
  int32_t Pos(int32_t i) const { return (i == count - 1 && count > 1) ? dest - tile : i * tile; }
  // The first tile reads the first third, the last tile the last third, and those between the
  // middle one.
  int32_t Src(int32_t i) const {
    if (count == 1 || i == 0) return 0;
    return i == count - 1 ? src - tile : tile;
  }
};

}  // namespace

bool ODPlanTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh, std::vector<ODBlit>* blits) {
  blits->clear();
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
  // If either side is smaller than the source, the whole source is copied at its own size and not
  // cut to w and h.
  if ((w == sw && h == sh) || w < sw || h < sh) {
    blits->push_back(ODBlit{x, y, sw, sh, sx, sy, sw, sh, false});
    return true;
  }
  const TileAxis ax(w, sw), ay(h, sh);
  // Happens when a source side of 1 or 2 pixels is to fill a longer one, as a third of it is 0.
  if (ax.tile == 0 || ay.tile == 0) {
    // Too small to cut into thirds: one stretched copy.
    blits->push_back(ODBlit{x, y, w, h, sx, sy, sw, sh, true});
    return true;
  }
  for (int32_t r = 0; r < ay.count; ++r) {
    for (int32_t c = 0; c < ax.count; ++c) {
      blits->push_back(ODBlit{x + ax.Pos(c), y + ay.Pos(r), ax.tile, ay.tile, sx + ax.Src(c),
                              sy + ay.Src(r), ax.tile, ay.tile, false});
    }
  }
  return true;
}

// Mode 1 copies unscaled, with the target's size used for the source too; 3 tiles both ways; 4
// uses thirds across and tiles down; 5 uses thirds both ways; any other mode stretches. Modes 4
// and 5 also fall back to stretching when a third would be empty. An empty rectangle on either
// side leaves the list empty.
void ODPlanSkin(const ODRect& dest, int32_t mode, const ODRect& source, std::vector<ODBlit>* blits) {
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
  const ODBlit stretched{dest.left, dest.top, DW, DH, source.left, source.top, SW, SH, true};
  std::vector<Span> xs, ys;
  switch (mode) {
    case 1:
      blits->push_back(ODBlit{dest.left, dest.top, DW, DH, source.left, source.top, DW, DH, false});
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

// ---- Notice bubble motion ---------------------------------------------------------

void ODBubbleMotion::Start(const ODRect& box, int32_t centreX, int32_t clientHeight,
                           int32_t topPercent, int32_t startPercent, int32_t lifeMs) {
  const int32_t w = box.right - box.left, h = box.bottom - box.top;
  const int32_t left = centreX - w / 2;
  const int32_t top = static_cast<int32_t>(static_cast<int64_t>(clientHeight) * startPercent / 100);
  start = ODRect{left, top, left + w, top + h};
  rect = lastPainted = start;
  // At least one step, so that a short or negative life cannot divide by 0.
  stepCount = std::max<int32_t>(1, static_cast<int32_t>((static_cast<int64_t>(lifeMs) + 100) / 100));
  step = 0;
  // For a client height of 600, 80 to 60 per cent and a life of 3000 ms, the box starts at 480 and
  // has 31 steps: it rises 120 pixels in all, about 3.87 a step, and fades by about 4.13 a step.
  risePerStep = clientHeight * static_cast<double>(startPercent - topPercent) * 0.01 / stepCount;
  fadePerStep = 128.0 / stepCount;
  done = false;
}

// Returns true for stepCount calls after Start, then false, with done set and rect left at its
// last place.
bool ODBubbleMotion::Step(ODRect* repaint) {
  ++step;
  if (done || step > stepCount) {
    done = true;
    return false;
  }
  // Measured from the start each time, so the fractions cut off here do not add up over the steps.
  const int32_t up = static_cast<int32_t>(step * risePerStep);
  rect = ODRect{start.left, start.top - up, start.right, start.bottom - up};
  // Covers the old place as well as the new one, so that one repaint erases the one and draws the
  // other.
  if (repaint) {
    *repaint = ODRect{std::min(rect.left, lastPainted.left), std::min(rect.top, lastPainted.top),
                      std::max(rect.right, lastPainted.right), std::max(rect.bottom, lastPainted.bottom)};
  }
  lastPainted = rect;
  return true;
}

bool ODBubbleMotion::HasRisenClear() const {
  if (done) return true;
  const int32_t h = rect.bottom - rect.top;
  // The rise must exceed the box's height by about a fifth: at height 50 the limit is 50 + 11 =
  // 61, so 62 pixels are enough.
  return start.top - rect.top > h + (h + 5) / 5;
}

// ---- DIB layout -----------------------------------------------------------------------

uint32_t ODDibRowBytes(int32_t width, int32_t bpp) {
  switch (bpp) {
    case 1: case 2: case 4: case 8: case 16: case 24: case 32:
      break;
    default:
      return 0;
  }
  if (width <= 0) return 0;
  // Rounds up to whole 32-bit words: 10 pixels at 24 bits are 240 bits, which take 8 words or 32
  // bytes. A size beyond int32 gives 0, like a bad depth or width, so callers must treat 0 as
  // failure.
  const uint64_t bytes = (static_cast<uint64_t>(width) * static_cast<uint64_t>(bpp) + 31) / 32 * 4;
  return bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
             ? 0
             : static_cast<uint32_t>(bytes);
}

// Counts 4-byte entries after the header. At 16 bits these are the three channel masks, not
// colours; at 24 and 32 bits there are none.
uint32_t ODDibColorTableLength(int32_t bpp) {
  switch (bpp) {
    case 1: return 2;
    case 2: return 4;
    case 4: return 16;
    case 8: return 256;
    case 16: return 3;
    default: return 0;
  }
}
