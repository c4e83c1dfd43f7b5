// The pixel side of the 16-bit surface: an RGB565 top-down picture with an
// optional colour key, and everything done to its pixels in memory
// (conversions, clipping, copies, keyed copies, blends, fill, tint). No
// Windows header here: the same code builds and is tested on the host, as do
// the other portable cores of the drawing helpers (StripCells, RegionRuns,
// BlitPlans, BubbleMotion, DibLayout).
#pragma once

#include <cstddef>
#include <cstdint>

// A colour as GDI packs it: 0x00BBGGRR.
typedef uint32_t COLOR_REF;

// Same layout as the Windows RECT.
struct PIXEL_RECT {
  int32_t left, top, right, bottom;
};

// Same layout as the Windows POINT.
struct PIXEL_POINT {
  int32_t x, y;
};

// A coordinate worked out wide, kept within 32 bits: outsize input pins a
// result to the edge of the plane instead of wrapping it.
inline int32_t PinToInt32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// Same layout as a BITMAPINFO of a 16-bit BI_BITFIELDS bitmap: the 40-byte
// header followed by the red, green and blue masks.
struct BITMAP_INFO16 {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
  uint32_t masks[3];
};
static_assert(sizeof(BITMAP_INFO16) == 52, "BITMAPINFO with three masks");

const uint32_t BITMAP_BITFIELDS = 3;

// COLORREF to RGB565: the low bits of each channel are dropped.
uint32_t RGBTo565(COLOR_REF colour);
// RGB565 to COLORREF, each channel widened by repeating its top bits.
COLOR_REF Widen565(uint16_t pixel);

inline COLOR_REF MakeColor(int r, int g, int b) {
  return static_cast<COLOR_REF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The clipping step shared by every blit and draw. S is the source rectangle
// in source coordinates, (dx, dy) the destination point before the origin is
// added; clip is ignored when empty. False when nothing is left to do;
// otherwise *part is the source part to copy and (*x, *y) where it lands.
bool ClipBlt(const PIXEL_RECT& s, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy,
               int32_t dstWidth, int32_t dstHeight, int32_t originX, int32_t originY,
               const PIXEL_RECT& clip, PIXEL_RECT* part, int32_t* x, int32_t* y);

// Key modes of a surface.
enum : uint32_t { SURFACE_KEY_NONE = 0, SURFACE_KEY_COLOR = 1, SURFACE_KEY_PIXEL = 2 };

class CSurfacePixels {
 public:
  CSurfacePixels();
  virtual ~CSurfacePixels();
  CSurfacePixels(const CSurfacePixels&) = delete;
  CSurfacePixels& operator=(const CSurfacePixels&) = delete;

  uint32_t Create(int32_t width, int32_t height);
  void Free();

  void SetColorKey(COLOR_REF colour);
  void SetPixelKey();
  void SetKeyFromPixel(int32_t x, int32_t y);
  uint32_t GetColorKey(COLOR_REF* out) const;
  COLOR_REF GetPixel(int32_t x, int32_t y) const;
  uint16_t GetPixel565(int32_t x, int32_t y) const;

  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour565);
  uint32_t CopyRectFrom(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x, int32_t y);
  uint32_t CopyRectKeyed(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x, int32_t y);
  uint32_t BlendFrom(const CSurfacePixels* source, const PIXEL_RECT* rect, int32_t x, int32_t y,
                     int32_t alpha);
  uint32_t CopyFrom(const CSurfacePixels* mask, const CSurfacePixels* source, const PIXEL_RECT* rect,
                    int32_t x, int32_t y);
  uint32_t TintRect(COLOR_REF colour, const PIXEL_RECT* rect, int32_t amount, int32_t keepKey);

  // The raw key value as pixels are compared with it; false without a key.
  bool GetKey565(uint16_t* key) const;
  // The first pixel of part (row by row, left to right) holding the raw
  // value; false when none does.
  bool FindPixel565(const PIXEL_RECT& part, uint16_t value, int32_t* x, int32_t* y) const;
  // Row y of the pixels (no check).
  uint16_t* Row(int32_t y) { return reinterpret_cast<uint16_t*>(m_pBits + static_cast<size_t>(y) * m_nStride); }
  const uint16_t* Row(int32_t y) const {
    return reinterpret_cast<const uint16_t*>(m_pBits + static_cast<size_t>(y) * m_nStride);
  }
  bool HasPixels() const { return m_pBits != nullptr; }
  // Clipping of a draw of this surface onto a device (own origin and clip).
  bool ClipForDevice(const PIXEL_RECT* rect, int32_t x, int32_t y, PIXEL_RECT* part, int32_t* bx,
                     int32_t* by) const;

  int32_t m_nWidth;
  int32_t m_nHeight;
  uint32_t m_nStride;
  uint8_t* m_pBits;
  BITMAP_INFO16* m_pHeader;
  PIXEL_RECT m_rcClip;
  int32_t m_nOriginX;
  int32_t m_nOriginY;
  COLOR_REF m_crKey;
  uint32_t m_nKeyMode;

 protected:
  // Frees pixels and header, keeping the key, clip and origin.
  void ReleasePixels();
};
