/*
 * Puts a 16-bit surface on GDI device contexts and converts between it and device bitmaps. Each
 * draw first clips the wanted rectangle to a part and a device point. A keyed draw then takes one
 * of three ways: a plain blit, a pixel merge on 16-bit devices, or a mask on others. The strip has
 * a cell prepared, either as a part of its own surface or as a temporary one, and draws it through
 * the same methods.
 */
#include "platform/draw/ODSurface.h"

#include <cstring>

#include "framework/afxwin.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/DibLayout.h"
#include "platform/draw/GdiScope.h"

namespace {

const BITMAPINFO* InfoOf(const BITMAP_INFO16* header) {
  return reinterpret_cast<const BITMAPINFO*>(header);
}

}  // namespace

uint32_t CODSurface::Draw(HDC dc, const RECT* rect, int x, int y) {
  if (!dc || !m_pBits) return 0;
  PIXEL_RECT part;
  int32_t bx, by;
  if (!ClipForDevice(PixelRectOf(rect), x, y, &part, &bx, &by)) return 1;
  return DrawPart(dc, part, bx, by);
}

// The source y passed to GDI is the distance from the surface's bottom edge to the part's bottom:
// with height 100 and part rows 10 to 30 it is 70.
uint32_t CODSurface::DrawPart(HDC dc, const PIXEL_RECT& part, int x, int y) const {
  // The call reports the scan lines it was given, not those of the part:
  // any nonzero answer means it drew.
  const int rows = SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(part.right - part.left),
                                     static_cast<DWORD>(part.bottom - part.top), part.left,
                                     m_nHeight - part.bottom, 0, static_cast<UINT>(m_nHeight),
                                     m_pBits, InfoOf(m_pHeader), DIB_RGB_COLORS);
  return rows != 0 ? 1 : 0;
}

bool CODSurface::DrawWhole(HDC dc) const {
  return SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(m_nWidth), static_cast<DWORD>(m_nHeight), 0,
                           0, 0, static_cast<UINT>(m_nHeight), m_pBits, InfoOf(m_pHeader),
                           DIB_RGB_COLORS) != 0;
}

uint32_t CODSurface::DrawKeyed(HDC dc, const RECT* rect, int x, int y) {
  uint16_t key;
  if (!GetKey565(&key)) return Draw(dc, rect, x, y);
  if (!dc || !m_pBits) return 0;
  PIXEL_RECT part;
  int32_t bx, by;
  if (!ClipForDevice(PixelRectOf(rect), x, y, &part, &bx, &by)) return 1;
  // Only the part's own key pixels are left out; a part without any is
  // drawn as it is.
  int32_t keyX, keyY;
  if (!FindPixel565(part, key, &keyX, &keyY)) return DrawPart(dc, part, bx, by);
  // At 16 bits the device's pixels can be merged with the surface's directly; at other depths the
  // key must be recognised by the colour the device gave it.
  if (GetDeviceCaps(dc, BITSPIXEL) == 16) return DrawKeyed16(dc, part, bx, by, key);
  return DrawKeyedMasked(dc, part, bx, by, keyX, keyY);
}

// On a 16-bit device: the device's pixels under the target are read into a
// section, the non-key pixels written over them, and the section put back.
uint32_t CODSurface::DrawKeyed16(HDC dc, const PIXEL_RECT& part, int x, int y, uint16_t key) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  void* bits = nullptr;
  CScopedGdiObject section(CreateDIBSectionBpp(w, h, 16, &bits));
  if (!section.GetSafeHandle() || !bits) return 0;
  CScopedMemoryDC mem(dc);
  if (!mem.Select(section.GetSafeHandle())) return 0;
  BitBlt(mem.GetSafeHdc(), 0, 0, w, h, dc, x, y, SRCCOPY);
  // GDI may still hold the blit in its batch; without the flush it could land after the loop below
  // and overwrite the merged pixels.
  GdiFlush();
  // DIB rows are padded to four bytes, so a 5-pixel row takes 12 bytes, not 10, and d cannot
  // simply run on from row to row.
  const uint32_t rowBytes = DibRowBytes(w, 16);
  for (int r = 0; r < h; ++r) {
    const uint16_t* s = Row(part.top + r) + part.left;
    uint16_t* d = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(bits) + static_cast<size_t>(r) * rowBytes);
    for (int i = 0; i < w; ++i) {
      if (s[i] != key) d[i] = s[i];
    }
  }
  return BitBlt(dc, x, y, w, h, mem.GetSafeHdc(), 0, 0, SRCCOPY) ? 1 : 0;
}

// On any other device: a monochrome mask of the key as the device shows it.
uint32_t CODSurface::DrawKeyedMasked(HDC dc, const PIXEL_RECT& part, int x, int y, int keyX,
                                     int keyY) {
  const int w = part.right - part.left, h = part.bottom - part.top;
  // For the mask blit onto dc: a 1 is painted in the background colour, white, and a 0 in the text
  // colour, black.
  const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  uint32_t result = 0;
  // One pass only: every break still reaches the lines that give dc its old colours back.
  do {
    // Image and mask cover the whole surface, so part, keyX and keyY hold in them unchanged. The
    // bitmap is made from dc because a new memory context would give a monochrome one.
    CScopedGdiObject image(CreateCompatibleBitmap(dc, m_nWidth, m_nHeight));
    CScopedMemoryDC imageDC(dc);
    if (!imageDC.Select(image.GetSafeHandle()) || !DrawWhole(imageDC.GetSafeHdc())) break;

    // The key as the device shows it: the colour one of the key pixels
    // took there. (A colour merely near the key colour may belong to a
    // pixel that is to be drawn.)
    const COLORREF deviceKey = ::GetPixel(imageDC.GetSafeHdc(), keyX, keyY);
    if (deviceKey == CLR_INVALID) break;

    CScopedGdiObject mask(CreateBitmap(m_nWidth, m_nHeight, 1, 1, nullptr));
    CScopedMemoryDC maskDC(dc);
    if (!maskDC.Select(mask.GetSafeHandle())) break;
    // Key pixels become 1 in the mask.
    SetBkColor(imageDC.GetSafeHdc(), deviceKey);
    // A blit from colour to monochrome sets 1 where the source pixel equals the source context's
    // background colour, and 0 elsewhere.
    BitBlt(maskDC.GetSafeHdc(), 0, 0, m_nWidth, m_nHeight, imageDC.GetSafeHdc(), 0, 0, SRCCOPY);
    // And black in the image.
    SetBkColor(imageDC.GetSafeHdc(), RGB(0, 0, 0));
    SetTextColor(imageDC.GetSafeHdc(), RGB(255, 255, 255));
    // With black background and white text the mask arrives inverted, so the AND blackens the key
    // pixels and leaves the others as they are.
    BitBlt(imageDC.GetSafeHdc(), 0, 0, m_nWidth, m_nHeight, maskDC.GetSafeHdc(), 0, 0, SRCAND);

    // The AND must come first: it clears the target where the picture goes and keeps it under key
    // pixels. The OR then adds the picture, whose black key pixels change nothing.
    const BOOL a = BitBlt(dc, x, y, w, h, maskDC.GetSafeHdc(), part.left, part.top, SRCAND);
    const BOOL b = BitBlt(dc, x, y, w, h, imageDC.GetSafeHdc(), part.left, part.top, SRCPAINT);
    result = (a && b) ? 1 : 0;
  } while (false);
  SetBkColor(dc, oldBack);
  SetTextColor(dc, oldText);
  return result;
}

// GDI does the conversion: the bitmap is blitted into a section made from this surface's own
// header, whose rows therefore match and can be copied in one go. A failure after Create leaves
// the surface without pixels.
uint32_t CODSurface::FromBitmap(HBITMAP bitmap) {
  BITMAP bm;
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return 0;
  if (!Create(bm.bmWidth, bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight)) return 0;
  CScopedScreenDC screen;
  void* bits = nullptr;
  CScopedGdiObject section(screen.GetSafeHdc() ? CreateDIBSection(screen.GetSafeHdc(), InfoOf(m_pHeader), DIB_RGB_COLORS,
                                                    &bits, nullptr, 0)
                                 : nullptr);
  CScopedMemoryDC from(screen.GetSafeHdc()), to(screen.GetSafeHdc());
  if (!section.GetSafeHandle() || !bits || !from.Select(bitmap) || !to.Select(section.GetSafeHandle()) ||
      !BitBlt(to.GetSafeHdc(), 0, 0, m_nWidth, m_nHeight, from.GetSafeHdc(), 0, 0, SRCCOPY)) {
    ReleasePixels();
    return 0;
  }
  // The blit must have reached the section before its memory is read.
  GdiFlush();
  std::memcpy(m_pBits, bits, static_cast<size_t>(m_nHeight) * m_nStride);
  return 1;
}

HBITMAP CODSurface::ToBitmap() {
  if (!m_pBits) return nullptr;
  CScopedScreenDC screen;
  if (!screen.GetSafeHdc()) return nullptr;
  CScopedGdiObject bitmap(CreateCompatibleBitmap(screen.GetSafeHdc(), m_nWidth, m_nHeight));
  CScopedMemoryDC mem(screen.GetSafeHdc());
  if (!mem.Select(bitmap.GetSafeHandle()) || !DrawWhole(mem.GetSafeHdc())) return nullptr;
  return static_cast<HBITMAP>(bitmap.Detach());
}

// ---- CODImageStrip ---------------------------------------------------------------

CODImageStrip::CODImageStrip()
    : m_pSurface(nullptr), m_dwReserved{0, 0}, m_nCount(0), m_nCellWidth(0), m_nCellHeight(0),
      m_crTint(0) {}

CODImageStrip::~CODImageStrip() { Clear(); }

// Deletes the surface, which the strip owns, but leaves the cell size and tint as they were.
void CODImageStrip::Clear() {
  delete m_pSurface;
  m_pSurface = nullptr;
  m_dwReserved[0] = m_dwReserved[1] = 0;
  m_nCount = 0;
}

// A strip part is drawn by its rectangle on the strip; a temporary surface holds just the cell and
// is drawn whole. It lives only for this call.
uint32_t CODImageStrip::DrawCell(HDC dc, int cell, int x, int y, uint32_t flags) {
  CODSurface temp;
  PIXEL_RECT part;
  switch (PrepareCell(m_pSurface, m_nCount, m_nCellWidth, m_nCellHeight, m_crTint, cell, flags,
                        &temp, &part)) {
    case CELL_DRAW_STRIP_PART:
      return m_pSurface->Draw(dc, reinterpret_cast<const RECT*>(&part), x, y);
    case CELL_DRAW_TEMP_KEYED:
      return temp.DrawKeyed(dc, nullptr, x, y);
    case CELL_DRAW_TEMP:
      return temp.Draw(dc, nullptr, x, y);
    default:
      return 0;
  }
}

uint32_t CODImageStrip::DrawCell(CDC* dc, int cell, int x, int y, uint32_t flags) {
  return DrawCell(dc->GetSafeHdc(), cell, x, y, flags);
}
