// The 16-bit surface with its ways onto GDI device contexts, and the image
// strip drawn one cell at a time.
#pragma once

#include <windows.h>

#include <cstddef>

#include "platform/draw/StripCells.h"
#include "platform/draw/SurfacePixels.h"

static_assert(sizeof(RECT) == sizeof(PIXEL_RECT) && offsetof(RECT, right) == offsetof(PIXEL_RECT, right),
              "RECT and PIXEL_RECT share one layout");
static_assert(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD) == sizeof(BITMAP_INFO16),
              "the surface header is a BITMAPINFO with three masks");

inline const PIXEL_RECT* PixelRectOf(const RECT* r) { return reinterpret_cast<const PIXEL_RECT*>(r); }

class CDC;

class CODSurface : public CSurfacePixels {
 public:
  CODSurface() {}
  ~CODSurface() override {}

  // The blits with Windows rectangles (NULL for the whole source).
  uint32_t CopyRectFrom(const CODSurface* source, const RECT* rect, int x, int y) {
    return CSurfacePixels::CopyRectFrom(source, PixelRectOf(rect), x, y);
  }
  uint32_t CopyRectKeyed(const CODSurface* source, const RECT* rect, int x, int y) {
    return CSurfacePixels::CopyRectKeyed(source, PixelRectOf(rect), x, y);
  }
  uint32_t BlendFrom(const CODSurface* source, const RECT* rect, int x, int y, int alpha) {
    return CSurfacePixels::BlendFrom(source, PixelRectOf(rect), x, y, alpha);
  }
  uint32_t CopyFrom(const CODSurface* mask, const CODSurface* source, const RECT* rect, int x, int y) {
    return CSurfacePixels::CopyFrom(mask, source, PixelRectOf(rect), x, y);
  }
  uint32_t TintRect(COLORREF colour, const RECT* rect, int amount, int keepKey) {
    return CSurfacePixels::TintRect(colour, PixelRectOf(rect), amount, keepKey);
  }

  // Puts the (clipped) rectangle on a device context: 1 when the device
  // took it (also when nothing is visible), 0 otherwise.
  uint32_t Draw(HDC dc, const RECT* rect, int x, int y);
  // The same, leaving key pixels out; without a key it is Draw.
  uint32_t DrawKeyed(HDC dc, const RECT* rect, int x, int y);
  // Makes this surface a converted copy of a device bitmap.
  uint32_t FromBitmap(HBITMAP bitmap);
  // A new screen-compatible bitmap with the surface's picture (caller owns).
  HBITMAP ToBitmap();

 private:
  // A clipped part at a device point.
  uint32_t DrawPart(HDC dc, const PIXEL_RECT& part, int x, int y) const;
  // The whole surface at (0, 0), without origin or clip.
  bool DrawWhole(HDC dc) const;
  uint32_t DrawKeyed16(HDC dc, const PIXEL_RECT& part, int x, int y, uint16_t key);
  // keyX, keyY: a key pixel of the part.
  uint32_t DrawKeyedMasked(HDC dc, const PIXEL_RECT& part, int x, int y, int keyX, int keyY);
};

// A row of equal cells on one surface, made and filled by the skinned control
// library; this side draws a cell and clears the strip.
class CODImageStrip {
 public:
  CODImageStrip();
  virtual ~CODImageStrip();
  CODImageStrip(const CODImageStrip&) = delete;
  CODImageStrip& operator=(const CODImageStrip&) = delete;

  // Flags: 1 keyed, 2 tinted by 150 (keyed) or blended at 25, 4 tinted by
  // 220 (keyed) or blended at 50.
  uint32_t DrawCell(HDC dc, int cell, int x, int y, uint32_t flags);
  uint32_t DrawCell(CDC* dc, int cell, int x, int y, uint32_t flags);
  void Clear();

  CODSurface* m_pSurface;
  uint32_t m_dwReserved[2];
  int32_t m_nCount;
  int32_t m_nCellWidth;
  int32_t m_nCellHeight;
  COLORREF m_crTint;
};
