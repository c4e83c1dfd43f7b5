// Free helpers on GDI bitmaps: DIB sections, packed DIBs, copies, transparent,
// tiled and skin drawing, regions from a bitmap's non-key pixels, and the
// clipboard. Every temporary GDI object is deleted before a helper returns;
// the returned object belongs to the caller.
#pragma once

#include <windows.h>

class CDC;

// A top-down DIB section of 1, 2, 4, 8, 16 (RGB565) or 24/32 bits per pixel.
// Without a bits pointer the pixels are cleared.
HBITMAP CreateDIBSectionBpp(int width, int height, int bpp, void** bits);
// A packed DIB (header, colour table, pixels) in a global memory block.
HGLOBAL BitmapToDIB(HBITMAP bitmap, DWORD compression, HPALETTE palette);
BOOL GetBitmapSize(HBITMAP bitmap, int* width, int* height);
// Copies (equal parts) or stretches one bitmap into another.
BOOL CopyBitmapBits(HBITMAP dest, HBITMAP source, HPALETTE palette, const RECT* sourcePart,
                    const RECT* destPart);
BOOL DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);
// Draws a bitmap leaving out its key colour: mode 1 through a mask, mode 2
// by inverting over the destination.
BOOL DrawTransparentBitmap(HBITMAP bitmap, COLORREF key, int mode, HDC dc, int x, int y, int width,
                           int height, BOOL grey);
// Copies w x h from (sx, sy) of the bitmap to (x, y) of the DC, leaving the
// key colour out: through a 16-bit surface's keyed draw (the way for
// Windows 95 and 98) or with TransparentBlt.
BOOL DrawKeyedBitmapPart(HDC dc, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key,
                         BOOL viaSurface);
BOOL CopyBitmapToClipboard(HBITMAP bitmap);
// The region of the pixels whose colour differs from the key; NULL when none
// differs or on failure.
HRGN BitmapToRegion(HBITMAP bitmap, COLORREF key);
// The same with the key taken from pixel (x, y); negative means the last
// column or row.
HRGN BitmapToRegionAt(HBITMAP bitmap, int x, int y);

BOOL QMDrawBitmapPart(HDC dc, HBITMAP bitmap, int x, int y, int sx, int sy, int width, int height);
BOOL QMDrawBitmapPart(CDC* dc, HBITMAP bitmap, int x, int y, int sx, int sy, int width, int height);
// Fills a destination rectangle from a source rectangle by nine-grid tiling.
BOOL QMDrawBitmapTiled(HDC dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy,
                       int sw, int sh);
BOOL QMDrawBitmapTiled(CDC* dc, HBITMAP bitmap, int x, int y, int width, int height, int sx, int sy,
                       int sw, int sh);
// Modes: 1 one copy, 3 tiles, 4 three slices across, 5 nine slices, other
// values stretched. source NULL for the whole bitmap.
void DrawSkinBitmap(HDC dc, const RECT* dest, HBITMAP bitmap, int mode, const RECT* source);
void DrawSkinBitmap(CDC* dc, const RECT* dest, HBITMAP bitmap, int mode, const RECT* source);
