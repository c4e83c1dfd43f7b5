/*
 * Loads pictures from DIB memory, files and resources into GDI bitmaps and draws them plain,
 * stretched, tiled, masked or as a frame. BMP data is checked first and then goes through
 * CreateFromParts, which also builds a palette for low-colour screens; other picture formats are
 * rendered through OleLoadPicture. The file and DIB loaders attach the new bitmap to the object,
 * while the resource loaders only return a handle. Drawing has two stages: PlanBitmapDraw and
 * PlanBitmapFrame work out the copies, and Draw carries them out with the object's bitmap, palette
 * and raster operation, so a picture must be loaded first.
 */
#include "platform/draw/QMBitmap.h"

#include <olectl.h>
#include <ole2.h>

#include <cstring>
#include <vector>

#include "framework/afxres.h"
#include "platform/draw/FileBytes.h"
#include "platform/draw/GdiScope.h"
#include "platform/draw/ImageFormat.h"
#include "platform/draw/QMImageDecode.h"
#include "platform/draw/ODSurface.h"
#include "platform/services/QMUtil.h"


IMPLEMENT_DYNAMIC(CQMBitmap, CBitmap)

namespace {

// The picture in the bytes through the system's picture loader (from a
// movable global copy, freed with its stream), rendered upright into a new
// screen-compatible bitmap of its size in pixels; NULL on any failure.
HBITMAP RenderPicture(const void* bytes, DWORD count) {
  if (!bytes || count == 0) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, bytes, count);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, whose last Release frees it, so GlobalFree belongs only on
  // the path where no stream was made.
  if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded =
      OleLoadPicture(stream, static_cast<LONG>(count), FALSE, IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();
  if (FAILED(loaded) || !picture) return nullptr;

  HBITMAP result = nullptr;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  CScopedScreenDC screen;
  if (screen.GetSafeHdc() && SUCCEEDED(picture->get_Width(&hmWidth)) && SUCCEEDED(picture->get_Height(&hmHeight))) {
    // HIMETRIC to pixels, rounded: the loader stores sizes rounded to whole
    // HIMETRIC units, so a cut here would lose the last row or column.
    const int cx = MulDiv(hmWidth, GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSX), 2540);
    // A height stored as 2672 at 96 dpi comes to 100.99, which MulDiv rounds to 101 pixels.
    const int cy = MulDiv(hmHeight, GetDeviceCaps(screen.GetSafeHdc(), LOGPIXELSY), 2540);
    CScopedGdiObject bitmap(cx > 0 && cy > 0 ? CreateCompatibleBitmap(screen.GetSafeHdc(), cx, cy) : nullptr);
    // Declared after bitmap and so destroyed before it: the DC is gone by the time a bitmap that
    // was not detached is deleted.
    CScopedMemoryDC mem(screen.GetSafeHdc());
    // HIMETRIC y runs upward, so the source starts at hmHeight and spans -hmHeight; with a
    // positive span the picture would come out upside down.
    if (bitmap.GetSafeHandle() && mem.Select(bitmap.GetSafeHandle()) &&
        SUCCEEDED(picture->Render(mem.GetSafeHdc(), 0, 0, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr))) {
      GdiFlush();
      // Detach takes the handle from its scoped owner, which would otherwise delete it on leaving
      // the block; from here the caller owns it.
      result = static_cast<HBITMAP>(bitmap.Detach());
    }
  }
  picture->Release();
  return result;
}

}  // namespace

// A background flag of 1 makes SelectPalette map colours to those already in the system palette
// instead of taking it over.
CQMBitmap::CQMBitmap() : m_dwRop(SRCCOPY), m_bBackground(1), m_hPalette(nullptr), m_nColors(0) {}

CQMBitmap::~CQMBitmap() {
  DeletePalette();
  DeleteObject();
}

void CQMBitmap::DeletePalette() {
  // The global function frees the raw palette handle; without the :: the call would go to the
  // member that releases the picture.
  if (m_hPalette) ::DeleteObject(m_hPalette);
  m_hPalette = nullptr;
}

BOOL CQMBitmap::MakePalette(const BITMAPINFOHEADER* header) {
  if (!header) return FALSE;
  uint32_t count = header->biClrUsed;
  if (count == 0 && header->biBitCount <= 8) {
    // A biClrUsed of zero stands for the full table of the depth: with one plane, 4 bits give 1 <<
    // 4 = 16 entries and 8 bits give 256. Above 8 bits the count stays 0 and no palette is made.
    count = 1u << header->biBitCount;
    if (header->biPlanes != 1 && header->biPlanes < 8) count <<= header->biPlanes;
  }
  // The palette storage below has room for 256 entries, so a larger count from the header must be
  // cut before the loop.
  if (count > 256) count = 256;
  m_nColors = count;
  if (count == 0) return FALSE;
  {
    CScopedScreenDC screen;
    // A screen with more than 8 bits per pixel needs no palette. This exit leaves m_nColors
    // already set and an earlier m_hPalette in place.
    if (!screen.GetSafeHdc() || GetDeviceCaps(screen.GetSafeHdc(), BITSPIXEL) * GetDeviceCaps(screen.GetSafeHdc(), PLANES) > 8)
      return FALSE;
  }
  const uint8_t* table = reinterpret_cast<const uint8_t*>(header) + header->biSize;
  // With a plain 40-byte header, BI_BITFIELDS puts three 4-byte masks ahead of the colour table.
  if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER)) table += 12;
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Table entries are stored blue, green, red, reserved, hence red at offset 2 and blue at 0.
    lp->palPalEntry[i].peRed = table[i * 4 + 2];
    lp->palPalEntry[i].peGreen = table[i * 4 + 1];
    lp->palPalEntry[i].peBlue = table[i * 4];
    lp->palPalEntry[i].peFlags = 0;
  }
  DeletePalette();
  m_hPalette = CreatePalette(lp);
  return m_hPalette != nullptr;
}

BOOL CQMBitmap::CreateFromParts(const BITMAPINFOHEADER* header, const void* pixels) {
  DeleteObject();
  DeletePalette();
  // The result is ignored because having no palette is normal; m_hPalette tells the steps below
  // whether there is one.
  MakePalette(header);
  CScopedScreenDC screen;
  if (!screen.GetSafeHdc()) return FALSE;
  HPALETTE old = nullptr;
  if (m_hPalette) {
    // The palette has to be selected and realized before CreateDIBitmap, which converts the pixels
    // to the colours of this DC.
    old = SelectPalette(screen.GetSafeHdc(), m_hPalette, static_cast<BOOL>(m_bBackground));
    RealizePalette(screen.GetSafeHdc());
  }
  HBITMAP bitmap = CreateDIBitmap(screen.GetSafeHdc(), header, CBM_INIT, pixels,
                                  reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
  if (old) {
    SelectPalette(screen.GetSafeHdc(), old, TRUE);
    RealizePalette(screen.GetSafeHdc());
  }
  if (!bitmap) return FALSE;
  Attach(bitmap);
  return TRUE;
}

// The check comes before anything is released, so a refused DIB leaves the current picture alone.
// CreateDIBitmap copies the pixels, so the caller may free the buffer afterwards.
BOOL CQMBitmap::LoadFromDIB(const void* dib, DWORD size) {
  DIB_LAYOUT d;
  const uint8_t* bytes = static_cast<const uint8_t*>(dib);
  if (!CheckDib(bytes, size, 0, DIB_PIXELS_FOLLOW, &d)) return FALSE;
  return CreateFromParts(reinterpret_cast<const BITMAPINFOHEADER*>(bytes), bytes + d.pixelOffset);
}

BOOL CQMBitmap::LoadBitmapFile(const char* path, DWORD offset, DWORD size) {
  if (!path) return FALSE;
  // Paths without .bmp go to the picture loader, which reads from the start of the file; offset
  // and size are not used there.
  if (!StrStrNoCase(path, ".bmp")) return LoadPictureFile(path) != nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, offset, size, &bytes)) return FALSE;
  DIB_LAYOUT d;
  if (!CheckBmpFile(bytes.data(), bytes.size(), false, &d)) return FALSE;
  return CreateFromParts(reinterpret_cast<const BITMAPINFOHEADER*>(bytes.data() + d.headerOffset),
                         bytes.data() + d.pixelOffset);
}

HBITMAP CQMBitmap::LoadPictureFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, 0, 0, &bytes)) return nullptr;
  // An unreadable file keeps the old picture, but one that reads and then fails to decode leaves
  // the object empty. The returned handle stays owned by this object.
  DeleteObject();
  HBITMAP bitmap = RenderPicture(bytes.data(), static_cast<DWORD>(bytes.size()));
  if (bitmap) Attach(bitmap);
  return bitmap;
}

HBITMAP CQMBitmap::LoadPictureResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (!module) module = AfxGetResourceHandle();
  DWORD size = 0;
  const void* bytes = module ? LockResourceBytes(module, FindResourceA(module, name, type), &size) : nullptr;
  // Nothing is attached here: the caller owns the returned bitmap and has to delete it.
  return bytes ? RenderPicture(bytes, size) : nullptr;
}

HBITMAP CQMBitmap::LoadImage(HMODULE module, LPCSTR name, int kind) {
  switch (kind) {
    case 0:
      return ::LoadBitmapA(module ? module : AfxGetResourceHandle(), name);
    case 1:
      return LoadPictureResource(module, name, "JPG");
    case 2:
      return LoadPictureResource(module, name, "JPEG");
    case 3:
      return LoadPictureResource(module, name, "GIF");
    default:
      return nullptr;
  }
}

HBITMAP CQMBitmap::LoadImageById(HMODULE module, UINT id, int kind) {
  return LoadImage(module, MAKEINTRESOURCEA(id), kind);
}

BOOL CQMBitmap::GetSize(SIZE* out) {
  BITMAP bm;
  if (!out || !m_hObject || !::GetObject(m_hObject, sizeof bm, &bm)) return FALSE;
  out->cx = bm.bmWidth;
  out->cy = bm.bmHeight;
  return TRUE;
}

// Returns FALSE only when the DC or the bitmap is missing or cannot be queried; later failures
// still give TRUE. The bitmap must not be selected into another DC meanwhile, since GDI allows one
// at a time.
BOOL CQMBitmap::Draw(CDC* pdc, int x, int y, int width, int height, UINT flags, const POINT* source,
                     POINT mask, SIZE sourceSize) {
  HDC dc = pdc ? pdc->GetSafeHdc() : nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(m_hObject);
  BITMAP bm;
  if (!dc || !bitmap || !::GetObject(bitmap, sizeof bm, &bm)) return FALSE;
  DRAW_ARGS args{};
  args.x = x;
  args.y = y;
  args.width = width;
  args.height = height;
  args.flags = flags;
  args.hasSource = source != nullptr;
  // Without a source point, mask and sourceSize are ignored and their fields stay zero.
  if (source) {
    args.source = PIXEL_POINT{source->x, source->y};
    args.mask = PIXEL_POINT{mask.x, mask.y};
    args.sourceWidth = sourceSize.cx;
    args.sourceHeight = sourceSize.cy;
  }
  RECT box{0, 0, 0, 0};
  if (flags & DRAW_TILE) GetClipBox(dc, &box);
  DRAW_PLAN plan;
  PlanBitmapDraw(bm.bmWidth, bm.bmHeight, args, *PixelRectOf(&box), &plan);

  CScopedMemoryDC mem(dc);
  if (!mem.Select(bitmap)) return TRUE;
  HPALETTE oldTarget = nullptr, oldMem = nullptr;
  if (m_hPalette) {
    oldTarget = SelectPalette(dc, m_hPalette, static_cast<BOOL>(m_bBackground));
    RealizePalette(dc);
    oldMem = SelectPalette(mem.GetSafeHdc(), m_hPalette, static_cast<BOOL>(m_bBackground));
    RealizePalette(mem.GetSafeHdc());
  }
  int saved = 0;
  if (plan.hasClip) {
    saved = SaveDC(dc);
    IntersectClipRect(dc, plan.clip.left, plan.clip.top, plan.clip.right, plan.clip.bottom);
  }
  const int sx = plan.source.x, sy = plan.source.y, mx = plan.mask.x, my = plan.mask.y;
  const int sw = plan.sourceWidth, sh = plan.sourceHeight;
  // The scratch of the masked copies: the target's pixels, then the mask and
  // the picture over them, then back.
  bool needScratch = false;
  for (const DRAW_COPY& c : plan.copies) needScratch = needScratch || (plan.masked && !c.stretch);
  CScopedGdiObject scratchBitmap(needScratch ? ::CreateCompatibleBitmap(dc, sw, sh) : nullptr);
  CScopedMemoryDC scratch(dc);
  // Scratch is needed only for masked copies that are not stretched; stretched ones combine
  // directly on the target.
  const bool scratchReady = needScratch && scratch.Select(scratchBitmap.GetSafeHandle());
  for (const DRAW_COPY& c : plan.copies) {
    if (c.ifVisible) {
      RECT r{c.x, c.y, c.x + c.width, c.y + c.height};
      // The clip set above already counts here, so copies wholly outside it are skipped.
      if (!RectVisible(dc, &r)) continue;
    }
    if (c.stretch) {
      if (plan.masked) {
        StretchBlt(dc, c.x, c.y, c.width, c.height, mem.GetSafeHdc(), mx, my, sw, sh, SRCAND);
        StretchBlt(dc, c.x, c.y, c.width, c.height, mem.GetSafeHdc(), sx, sy, sw, sh, SRCPAINT);
      } else {
        StretchBlt(dc, c.x, c.y, c.width, c.height, mem.GetSafeHdc(), sx, sy, sw, sh, m_dwRop);
      }
      continue;
    }
    if (!plan.masked) {
      BitBlt(dc, c.x, c.y, sw, sh, mem.GetSafeHdc(), sx, sy, m_dwRop);
      continue;
    }
    // Leaves the loop rather than the function, so that the palettes and the clip are still put
    // back below.
    if (!scratchReady) break;
    BitBlt(scratch.GetSafeHdc(), 0, 0, sw, sh, dc, c.x, c.y, SRCCOPY);
    // AND keeps the target where the mask is white and blackens it where the mask is black, then
    // OR adds the picture. Target 0x123456 under mask 0xFFFFFF and picture 0 stays 0x123456; under
    // mask 0 and picture 0xFF0000 it becomes 0xFF0000. The picture therefore has to be black
    // wherever its mask is white.
    BitBlt(scratch.GetSafeHdc(), 0, 0, sw, sh, mem.GetSafeHdc(), mx, my, SRCAND);
    BitBlt(scratch.GetSafeHdc(), 0, 0, sw, sh, mem.GetSafeHdc(), sx, sy, SRCPAINT);
    // The target changes only in this one copy, so the half-combined pixels are never seen.
    BitBlt(dc, c.x, c.y, sw, sh, scratch.GetSafeHdc(), 0, 0, SRCCOPY);
  }
  if (m_hPalette) {
    if (oldTarget) SelectPalette(dc, oldTarget, TRUE);
    RealizePalette(dc);
    if (oldMem) SelectPalette(mem.GetSafeHdc(), oldMem, TRUE);
    RealizePalette(mem.GetSafeHdc());
  }
  if (saved) RestoreDC(dc, saved);
  return TRUE;
}

BOOL CQMBitmap::DrawAt(CDC* dc, int x, int y, UINT flags, const POINT* source, POINT mask, SIZE sourceSize) {
  return Draw(dc, x, y, 0, 0, flags, source, mask, sourceSize);
}

// Each planned piece becomes a separate Draw call with its own source part. The result is TRUE
// even when there is no rectangle or picture, or when a piece fails.
BOOL CQMBitmap::DrawFrame(CDC* dc, const RECT* rect, int inflate, BOOL fillCentre) {
  SIZE size;
  if (!rect || !GetSize(&size)) return TRUE;
  std::vector<DRAW_ARGS> calls;
  PlanBitmapFrame(size.cx, size.cy, *PixelRectOf(rect), inflate, fillCentre != FALSE, &calls);
  for (const DRAW_ARGS& c : calls) {
    const POINT source{c.source.x, c.source.y};
    Draw(dc, c.x, c.y, c.width, c.height, c.flags, &source, POINT{0, 0}, SIZE{c.sourceWidth, c.sourceHeight});
  }
  return TRUE;
}
