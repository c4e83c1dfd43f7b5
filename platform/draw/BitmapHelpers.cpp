/*
 * Carries out bitmap work through GDI: creating and converting bitmaps, copying and drawing them,
 * and building regions from their pixels. The tiled and skin draws ask the device for its clip
 * box, have a planner list the copies that meet it, and let RunBlits perform them through a memory
 * device context. Region building converts the bitmap into a 16-bit section by way of
 * CreateDIBSectionBpp and CopyBitmapBits, then reads the bits directly. GDI selects a bitmap into
 * one device context at a time, so a caller must not hold it selected elsewhere while it is drawn
 * or copied here.
 */
#include "platform/draw/BitmapHelpers.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/afxwin.h"
#include "platform/draw/BlitPlans.h"
#include "platform/draw/DibLayout.h"
#include "platform/draw/GdiScope.h"
#include "platform/draw/ODSurface.h"
#include "platform/draw/RegionRuns.h"
#include "platform/draw/SurfacePixels.h"

namespace {

// Runs a plan of copies from a bitmap onto a device context.
void RunBlits(HDC dc, HBITMAP bitmap, const std::vector<PLANNED_BLIT>& blits) {
  if (blits.empty()) return;
  CScopedMemoryDC mem(dc);
  if (!mem.Select(bitmap)) return;
  // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them, so no
  // new colours appear. The mode belongs to the caller's device context and is put back below; 0
  // means the call failed and there is nothing to restore.
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  for (const PLANNED_BLIT& b : blits) {
    if (b.stretch) {
      StretchBlt(dc, b.dx, b.dy, b.dw, b.dh, mem.GetSafeHdc(), b.sx, b.sy, b.sw, b.sh, SRCCOPY);
    } else {
      BitBlt(dc, b.dx, b.dy, b.dw, b.dh, mem.GetSafeHdc(), b.sx, b.sy, SRCCOPY);
    }
  }
  if (oldMode) SetStretchBltMode(dc, oldMode);
}

// The part of the device a draw can reach (its clip box, in logical
// units); false when nothing of it can be drawn on.
bool VisibleBox(HDC dc, PIXEL_RECT* box) {
  RECT r{0, 0, 0, 0};
  const int kind = GetClipBox(dc, &r);
  if (kind == ERROR || kind == NULLREGION) return false;
  *box = PIXEL_RECT{r.left, r.top, r.right, r.bottom};
  return true;
}

// Builds the region from blocks of runs that BuildRegionRuns hands to the callback, joining each
// to the result. Pixels are compared after reduction to RGB565, so colours that fall on the same
// 16-bit value count as equal. The caller owns the returned region.
HRGN RegionOfKey(HBITMAP bitmap, bool fromPixel, COLORREF key, int x, int y) {
  int width = 0, height = 0;
  if (!bitmap || !GetBitmapSize(bitmap, &width, &height)) return nullptr;
  void* bits = nullptr;
  CScopedGdiObject section(CreateDIBSectionBpp(width, height, 16, &bits));
  if (!section.GetSafeHandle() || !bits ||
      !CopyBitmapBits(static_cast<HBITMAP>(section.GetSafeHandle()), bitmap, nullptr, nullptr, nullptr)) {
    return nullptr;
  }
  // GDI may batch its drawing, so the copy must be complete before the section's memory is read
  // directly.
  GdiFlush();
  const uint32_t rowBytes = DibRowBytes(width, 16);
  const uint8_t* base = static_cast<const uint8_t*>(bits);
  uint16_t key565 = static_cast<uint16_t>(RGBTo565(key));
  if (fromPixel) {
    const int px = x < 0 ? width - 1 : x, py = y < 0 ? height - 1 : y;
    if (px >= width || py >= height) return nullptr;
    // The key is read from the converted pixels, so it matches its neighbours exactly, whatever
    // the depth of the original. Rows are rowBytes apart, which includes padding, and run
    // top-down, so py needs no flipping.
    key565 = reinterpret_cast<const uint16_t*>(base + static_cast<size_t>(py) * rowBytes)[px];
  }
  HRGN result = nullptr;
  const bool ok = BuildRegionRuns(
      reinterpret_cast<const uint16_t*>(base), width, height, rowBytes, key565,
      [&result](const uint8_t* block, uint32_t bytes) {
        HRGN part = ExtCreateRegion(nullptr, bytes, reinterpret_cast<const RGNDATA*>(block));
        if (!part) return false;
        // The first block's region becomes the result and is kept; each later one is merged into
        // it and must then be deleted here.
        if (!result) {
          result = part;
          return true;
        }
        const int kind = CombineRgn(result, result, part, RGN_OR);
        DeleteObject(part);
        return kind != ERROR;
      });
  // A failure midway would leave a region covering only some of the runs, so the partial result is
  // dropped and the caller gets null.
  if (!ok && result) {
    DeleteObject(result);
    result = nullptr;
  }
  return result;
}

}  // namespace

// The pixel memory returned through bits belongs to the section and goes away when the bitmap is
// deleted. Null is returned for sizes or depths that give no row length, for a height of 0 or
// less, and when GDI fails.
HBITMAP CreateDIBSectionBpp(int width, int height, int bpp, void** bits) {
  const uint32_t rowBytes = DibRowBytes(width, bpp);
  if (rowBytes == 0 || height <= 0) return nullptr;
  // Multiplied in 64 bits: 40000 x 40000 at 32 bits per pixel is 6,400,000,000 bytes, which would
  // wrap in 32 bits and slip under the limit.
  const uint64_t imageBytes = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
  if (imageBytes > 0x7FFFFFFF) return nullptr;
  const uint32_t tableLength = DibColorTableLength(bpp);
  // Room for the largest colour table; the same space holds the three masks of the 16-bit format.
  // Zero filling leaves the unset header fields and colours at 0.
  std::vector<uint8_t> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(storage.data());
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  // A negative height makes row 0 the top one, as the direct pixel reads in RegionOfKey expect.
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  // 16 bits with BI_RGB would mean five bits for each colour, so the 5-6-5 layout has to be
  // spelled out by masks.
  h.biCompression = bpp == 16 ? BI_BITFIELDS : BI_RGB;
  h.biSizeImage = static_cast<DWORD>(imageBytes);
  h.biClrUsed = tableLength;
  if (bpp == 16) {
    DWORD* masks = reinterpret_cast<DWORD*>(info->bmiColors);
    masks[0] = 0xF800;
    masks[1] = 0x07E0;
    masks[2] = 0x001F;
  } else if (tableLength > 0) {
    PALETTEENTRY entries[256];
    const UINT n = GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0,
                                     tableLength, entries);
    // The stock palette can hold fewer colours than the table; entries past n stay black.
    for (UINT i = 0; i < n && i < tableLength; ++i) {
      info->bmiColors[i].rgbRed = entries[i].peRed;
      info->bmiColors[i].rgbGreen = entries[i].peGreen;
      info->bmiColors[i].rgbBlue = entries[i].peBlue;
    }
  }
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  void* pixels = nullptr;
  HBITMAP section = CreateDIBSection(screen, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!section) return nullptr;
  if (bits) {
    *bits = pixels;
  } else if (pixels) {
    std::memset(pixels, 0, static_cast<size_t>(imageBytes));
  }
  return section;
}

// Calls GetDIBits twice: first without a buffer, to complete the header and learn the image size,
// then into the enlarged block for the pixels. The caller frees the returned block. GetDIBits
// requires that the bitmap is not selected into a device context.
HGLOBAL BitmapToDIB(HBITMAP bitmap, DWORD compression, HPALETTE palette) {
  BITMAP bm;
  if (!bitmap || compression == BI_BITFIELDS || !GetObject(bitmap, sizeof bm, &bm)) return nullptr;
  const int bitCount = bm.bmPlanes * bm.bmBitsPixel;
  // An 8-bit bitmap gets 256 entries, so its pixels start at 40 + 1024 = 1064 bytes; above 8 bits
  // there is no table.
  const uint32_t tableLength = bitCount <= 8 ? (1u << bitCount) : 0;
  const size_t headBytes = sizeof(BITMAPINFOHEADER) + tableLength * sizeof(RGBQUAD);
  const int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;

  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HPALETTE used = palette ? palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  HPALETTE oldPalette = SelectPalette(screen, used, FALSE);
  RealizePalette(screen);

  HGLOBAL block = nullptr;
  // Runs once; each break leads to the palette and device context cleanup below, with block either
  // null or complete.
  do {
    // Room for three masks too, in case the system describes the format by
    // masks in place of a colour table.
    block = GlobalAlloc(GMEM_FIXED, headBytes + 3 * sizeof(DWORD));
    if (!block) break;
    BITMAPINFOHEADER* h = static_cast<BITMAPINFOHEADER*>(block);
    std::memset(h, 0, headBytes);
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = bm.bmWidth;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = static_cast<WORD>(bitCount);
    h->biCompression = compression;
    if (!GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), nullptr,
                   reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS)) {
      GlobalFree(block);
      block = nullptr;
      break;
    }
    uint64_t imageBytes = h->biSizeImage;
    // With no size reported, rows are rounded up to 32 bits: 10 pixels of 24 bits are 240 bits,
    // which become 8 words or 32 bytes. Compressed forms get half as much again, since run-length
    // data can outgrow plain pixels.
    if (imageBytes == 0) {
      imageBytes = (static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(bm.bmWidth) + 31) /
                   32 * 4 * static_cast<uint64_t>(height);
      if (compression != BI_RGB) imageBytes = imageBytes * 3 / 2;
    }
    if (imageBytes > 0x7FFFFFFF) {
      GlobalFree(block);
      block = nullptr;
      break;
    }
    // The block may move, so h must not be used after this and the address is taken again by
    // GlobalLock. On failure the old block is still valid and has to be freed.
    HGLOBAL grown = GlobalReAlloc(block, headBytes + static_cast<size_t>(imageBytes), GMEM_MOVEABLE);
    if (!grown) {
      GlobalFree(block);
      block = nullptr;
      break;
    }
    block = grown;
    uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
    const int rows = p ? GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), p + headBytes,
                                   reinterpret_cast<BITMAPINFO*>(p), DIB_RGB_COLORS)
                       : 0;
    if (p) GlobalUnlock(block);
    if (rows == 0) {
      GlobalFree(block);
      block = nullptr;
    }
  } while (false);

  if (oldPalette) SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return block;
}

// Either output pointer may be null, and neither is written on failure. The height is returned
// without its sign.
BOOL GetBitmapSize(HBITMAP bitmap, int* width, int* height) {
  BITMAP bm;
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return FALSE;
  if (width) *width = bm.bmWidth;
  if (height) *height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  return TRUE;
}

BOOL CopyBitmapBits(HBITMAP dest, HBITMAP source, HPALETTE palette, const RECT* sourcePart,
                    const RECT* destPart) {
  int sw = 0, sh = 0, dw = 0, dh = 0;
  if (!dest || !source || !GetBitmapSize(source, &sw, &sh) || !GetBitmapSize(dest, &dw, &dh)) {
    return FALSE;
  }
  const RECT s = sourcePart ? *sourcePart : RECT{0, 0, sw, sh};
  const RECT d = destPart ? *destPart : RECT{0, 0, dw, dh};
  HDC screen = GetDC(nullptr);
  BOOL result = FALSE;
  {
    // The inner scope ends the memory device contexts before the screen one they were made from is
    // released.
    CScopedMemoryDC from(screen), to(screen);
    if (from.Select(source) && to.Select(dest)) {
      HPALETTE oldPalette = nullptr;
      if (palette && (GetDeviceCaps(from.GetSafeHdc(), RASTERCAPS) & RC_PALETTE)) {
        oldPalette = SelectPalette(from.GetSafeHdc(), palette, FALSE);
        RealizePalette(from.GetSafeHdc());
      }
      SetStretchBltMode(to.GetSafeHdc(), COLORONCOLOR);
      const int w = s.right - s.left, h = s.bottom - s.top;
      const int tw = d.right - d.left, th = d.bottom - d.top;
      // Only the sizes decide: a 16 x 16 part goes to another 16 x 16 part by a plain copy,
      // wherever the two lie, while 16 x 16 to 32 x 16 is stretched.
      if (w == tw && h == th) {
        result = BitBlt(to.GetSafeHdc(), d.left, d.top, tw, th, from.GetSafeHdc(), s.left, s.top, SRCCOPY);
      } else {
        result = StretchBlt(to.GetSafeHdc(), d.left, d.top, tw, th, from.GetSafeHdc(), s.left, s.top, w, h, SRCCOPY);
      }
      // Lets a caller read a section's memory once this returns.
      GdiFlush();
      if (oldPalette) SelectPalette(from.GetSafeHdc(), oldPalette, FALSE);
    }
  }
  if (screen) ReleaseDC(nullptr, screen);
  return result;
}

BOOL DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) {
  int w = 0, h = 0;
  if (!dc || !GetBitmapSize(bitmap, &w, &h)) return FALSE;
  CScopedMemoryDC mem(dc);
  if (!mem.Select(bitmap)) return FALSE;
  SetStretchBltMode(dc, COLORONCOLOR);
  BitBlt(dc, x, y, w, h, mem.GetSafeHdc(), 0, 0, SRCCOPY);
  return TRUE;
}

BOOL DrawKeyedBitmapPart(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key,
                         BOOL viaSurface) {
  if (!bitmap || !dc) return FALSE;
  if (viaSurface) {
    CODSurface surface;
    if (!surface.FromBitmap(bitmap)) return FALSE;
    surface.SetColorKey(key);
    // RECT edges are exclusive: sx 10 with w 20 gives a right edge of 30.
    RECT part = {sx, sy, sx + w, sy + h};
    return surface.DrawKeyed(dc, &part, x, y) != 0;
  }
  HDC temp = ::CreateCompatibleDC(dc);
  if (!temp) return FALSE;
  // The previous object is selected back before the device context is deleted, which releases the
  // caller's bitmap for use elsewhere.
  HGDIOBJ old = ::SelectObject(temp, bitmap);
  BOOL ok = ::TransparentBlt(dc, x, y, w, h, temp, sx, sy, w, h, key);
  ::SelectObject(temp, old);
  ::DeleteDC(temp);
  return ok;
}

// Builds a scaled copy of the image and a one-bit mask of its key pixels, then combines both with
// the destination. A width or height of 0 means the bitmap's own size. The text and background
// colours set on dc stay changed after the call.
BOOL DrawTransparentBitmap(HBITMAP bitmap, COLORREF key, int mode, HDC dc, int x, int y, int width,
                           int height, BOOL grey) {
  int bw = 0, bh = 0;
  if ((mode != 1 && mode != 2) || !bitmap || !dc || !GetBitmapSize(bitmap, &bw, &bh)) return FALSE;
  // When a one-bit bitmap is drawn in colour, 0 bits take the text colour and 1 bits the
  // background colour. The mask therefore lands as white over key pixels and black, or the grey
  // text colour, elsewhere.
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, grey ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
  // The scratch bitmaps need positive sizes; the signed ones are kept in destW and destH so that
  // the final StretchBlt mirrors the picture.
  int w = std::abs(width), h = std::abs(height);
  int destW = width, destH = height;
  if (width == 0 || height == 0) {
    w = destW = bw;
    h = destH = bh;
  }
  HWND desktop = GetDesktopWindow();
  HDC desk = GetDC(desktop);
  if (!desk) return FALSE;
  BOOL result = FALSE;
  {
    // The bitmaps outlive the DCs that hold them.
    CScopedGdiObject imageBitmap(CreateCompatibleBitmap(desk, w, h));
    CScopedGdiObject maskBitmap(CreateBitmap(w, h, 1, 1, nullptr));
    CScopedMemoryDC source(desk), image(desk), mask(desk);
    if (source.Select(bitmap) && image.Select(imageBitmap.GetSafeHandle()) && mask.Select(maskBitmap.GetSafeHandle())) {
      if (w == bw && h == bh) {
        BitBlt(image.GetSafeHdc(), 0, 0, w, h, source.GetSafeHdc(), 0, 0, SRCCOPY);
      } else {
        SetStretchBltMode(image.GetSafeHdc(), COLORONCOLOR);
        StretchBlt(image.GetSafeHdc(), 0, 0, w, h, source.GetSafeHdc(), 0, 0, bw, bh, SRCCOPY);
      }
      // Key pixels become 1 in the mask, then black in the image.
      SetBkColor(image.GetSafeHdc(), key);
      BitBlt(mask.GetSafeHdc(), 0, 0, w, h, image.GetSafeHdc(), 0, 0, SRCCOPY);
      // With these colours the mask's 1 bits turn black and its 0 bits white, so the AND blackens
      // key pixels and leaves the others alone.
      SetBkColor(image.GetSafeHdc(), RGB(0, 0, 0));
      SetTextColor(image.GetSafeHdc(), RGB(255, 255, 255));
      BitBlt(image.GetSafeHdc(), 0, 0, w, h, mask.GetSafeHdc(), 0, 0, SRCAND);

      const bool same = destW == w && destH == h;
      auto put = [&](HDC from, DWORD rop) {
        if (same) {
          BitBlt(dc, x, y, w, h, from, 0, 0, rop);
        } else {
          StretchBlt(dc, x, y, destW, destH, from, 0, 0, w, h, rop);
        }
      };
      // The AND must come first, to clear the place the OR fills. Without grey, a red pixel over a
      // mid-grey target goes to black, then red; a key pixel is ANDed with white and ORed with
      // black, so the target shows through.
      if (mode == 1) {
        put(mask.GetSafeHdc(), SRCAND);
        put(image.GetSafeHdc(), SRCPAINT);
      } else {
        // XOR with black changes nothing, so key pixels leave the target as it was; drawing the
        // same picture again restores the rest.
        put(image.GetSafeHdc(), SRCINVERT);
      }
      result = TRUE;
    }
  }
  ReleaseDC(desktop, desk);
  return result;
}

BOOL CopyBitmapToClipboard(HBITMAP bitmap) {
  // Without a bitmap the user's clipboard is not emptied for nothing.
  if (!bitmap || !OpenClipboard(nullptr)) return FALSE;
  BOOL result = FALSE;
  // Once SetClipboardData succeeds the system owns the bitmap and the caller must not delete it;
  // on FALSE the caller still owns it.
  if (EmptyClipboard() && SetClipboardData(CF_BITMAP, bitmap)) result = TRUE;
  CloseClipboard();
  return result;
}

HRGN BitmapToRegion(HBITMAP bitmap, COLORREF key) { return RegionOfKey(bitmap, false, key, 0, 0); }

// The key argument is unused on this path. For a 32 x 32 bitmap, (-1, -1) reads pixel (31, 31),
// while x or y of 32 or more gives null.
HRGN BitmapToRegionAt(HBITMAP bitmap, int x, int y) { return RegionOfKey(bitmap, true, 0, x, y); }

BOOL QMDrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int sx, int sy, int width, int height) {
  if (dc && bitmap) RunBlits(dc, bitmap, {PLANNED_BLIT{x, y, width, height, sx, sy, width, height, false}});
  return TRUE;
}

// FALSE means only that a size was 0 or less; a null handle or a target with nothing visible still
// gives TRUE.
BOOL QMDrawBitmapTiled(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy,
                       int sw, int sh) {
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return FALSE;
  PIXEL_RECT visible;
  if (!dc || !bitmap || !VisibleBox(dc, &visible)) return TRUE;
  std::vector<PLANNED_BLIT> blits;
  // A source 30 wide over a width of 95 gives tiles of 10: one at 0, middle ones from 10 to 90,
  // and the last moved back to 85, drawn over its neighbour. Passing the visible box keeps the
  // list short for huge destinations.
  PlanTiled(x, y, width, height, sx, sy, sw, sh, &blits, &visible);
  RunBlits(dc, bitmap, blits);
  return TRUE;
}

void DrawSkinBitmap(HDC dc, const RECT* dest, HBITMAP bitmap, int mode, const RECT* source) {
  int w = 0, h = 0;
  PIXEL_RECT visible;
  if (!dc || !bitmap || !dest || !GetBitmapSize(bitmap, &w, &h) || !VisibleBox(dc, &visible)) return;
  const RECT whole{0, 0, w, h};
  const RECT& s = source ? *source : whole;
  std::vector<PLANNED_BLIT> blits;
  // In mode 4 a source 30 wide across 100 gives a left slice of 10, the middle one repeated over
  // the next 80, and a right slice of 10.
  PlanSkin(PIXEL_RECT{dest->left, dest->top, dest->right, dest->bottom}, mode,
           PIXEL_RECT{s.left, s.top, s.right, s.bottom}, &blits, &visible);
  RunBlits(dc, bitmap, blits);
}

// The class-library forms (a device context as its wrapper object).

BOOL QMDrawBitmapPart(CDC* dc, HBITMAP bitmap, int x, int y, int sx, int sy, int width, int height) {
  // The handle type selects the overload above, so this forwards to it and does not call itself.
  return QMDrawBitmapPart(dc->GetSafeHdc(), bitmap, x, y, sx, sy, width, height);
}

BOOL QMDrawBitmapTiled(CDC* dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy,
                       int sw, int sh) {
  return QMDrawBitmapTiled(dc->GetSafeHdc(), bitmap, x, y, width, height, sx, sy, sw, sh);
}

void DrawSkinBitmap(CDC* dc, const RECT* dest, HBITMAP bitmap, int mode, const RECT* source) {
  DrawSkinBitmap(dc->GetSafeHdc(), dest, bitmap, mode, source);
}
