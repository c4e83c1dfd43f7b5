// A device bitmap with an optional palette for window backgrounds, captions
// and buttons: loaded from BMP files (also from a BMP at an offset inside a
// larger file), from JPEG and GIF pictures through the system's picture
// loader, and from resources; drawn plainly, centred, tiled, stretched,
// through a mask kept in its right half, or as a nine-part frame.
#pragma once

#include <windows.h>

#include "framework/afxgdi.h"
#include "platform/draw/BitmapDrawPlan.h"

class CQMBitmap : public CBitmap {
  DECLARE_DYNAMIC(CQMBitmap)
 public:
  CQMBitmap();
  ~CQMBitmap() override;

  // A BMP (size bytes from offset, or from offset to the end when size is
  // 0); a path without ".bmp" in it goes to LoadPictureFile. 1, or 0 when the
  // file cannot be read in full, is no usable BMP or the bitmap cannot be
  // made.
  BOOL LoadBitmapFile(const char* path, DWORD offset = 0, DWORD size = 0);
  // A packed DIB of size bytes (header, colour table, pixels), checked first.
  BOOL LoadFromDIB(const void* dib, DWORD size);
  // The palette of a DIB header, whose colour table follows it; made only on
  // a screen of 8 bits per pixel or fewer.
  BOOL MakePalette(const BITMAPINFOHEADER* header);
  // A picture file through OleLoadPicture, rendered into a new
  // screen-compatible bitmap that becomes this object's; its handle, or NULL
  // (the object then has no bitmap).
  HBITMAP LoadPictureFile(const char* path);
  // The same from a resource's bytes (module NULL: the resource module); the
  // new bitmap is the caller's, the object is left as it was.
  HBITMAP LoadPictureResource(HMODULE module, LPCSTR name, LPCSTR type);
  // Kind 0 a bitmap resource, 1 "JPG", 2 "JPEG", 3 "GIF"; the caller owns the
  // bitmap; NULL for any other kind or on failure.
  HBITMAP LoadImage(HMODULE module, LPCSTR name, int kind);
  HBITMAP LoadImageById(HMODULE module, UINT id, int kind);
  BOOL GetSize(SIZE* out);

  // Flags: DRAW_CENTRE_X, DRAW_CENTRE_Y, DRAW_TILE, DRAW_STRETCH,
  // DRAW_MASKED. source NULL: the whole bitmap (its left half when masked,
  // with the mask in the right half). 0 without a bitmap, else 1.
  BOOL Draw(CDC* dc, int x, int y, int width, int height, UINT flags, const POINT* source = NULL,
            POINT mask = POINT{0, 0}, SIZE sourceSize = SIZE{0, 0});
  // Draw with no target rectangle (no clipping, centring on the point).
  BOOL DrawAt(CDC* dc, int x, int y, UINT flags, const POINT* source = NULL, POINT mask = POINT{0, 0},
              SIZE sourceSize = SIZE{0, 0});
  // The bitmap cut into thirds as a frame around the rectangle grown by
  // inflate on every side; the centre only with fillCentre. 1.
  BOOL DrawFrame(CDC* dc, const RECT* rect, int inflate, BOOL fillCentre);

  DWORD m_dwRop;         // plain, tiled and stretched draws
  DWORD m_bBackground;   // force-background argument of palette selection
  HPALETTE m_hPalette;   // owned
  DWORD m_nColors;

 private:
  BOOL CreateFromParts(const BITMAPINFOHEADER* header, const void* pixels);
  void DeletePalette();
};
