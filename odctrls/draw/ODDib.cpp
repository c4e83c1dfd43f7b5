/*
 * Draws a palette DIB by copying its pixels into a DIB section and blitting that from a memory DC.
 * Both objects are kept between draws, while the pixels and any palette are copied again each
 * time, so changes to the block show. The section keeps the size it was made with, so Reset has to
 * come before a block of another size.
 */
#include "odctrls/draw/ODDib.h"

#include <cstring>

#include "framework/afxwin.h"

// Draw casts the block to BITMAPINFO, which works only while both headers have the same size.
static_assert(sizeof(BITMAPINFOHEADER) == sizeof(DIB_HEADER), "one header layout");

CODDib::CODDib() : m_hSection(NULL), m_hMemDC(NULL), m_pSectionBits(nullptr) {}

CODDib::~CODDib() { Reset(); }

void CODDib::Reset() {
  if (m_hMemDC) DeleteDC(m_hMemDC);
  if (m_hSection) DeleteObject(m_hSection);
  m_hMemDC = NULL;
  m_hSection = NULL;
  m_pSectionBits = nullptr;
  CDibBlock::Reset();
}

void CODDib::Draw(CDC* dc, int x, int y) {
  if (dc) Draw(dc->m_hDC, x, y);
}

void CODDib::Draw(HDC dc, int x, int y) {
  uint8_t* block = GetBlock();
  if (!dc || !block) return;
  if (!m_hSection) {
    m_hSection = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(block), DIB_RGB_COLORS, &m_pSectionBits,
                                  NULL, 0);
    if (!m_hSection) return;
    if (!m_pSectionBits) {
      DeleteObject(m_hSection);
      m_hSection = NULL;
      return;
    }
  }
  std::memcpy(m_pSectionBits, GetBits(), m_header.biSizeImage);
  GdiFlush();
  if (!m_hMemDC) m_hMemDC = CreateCompatibleDC(dc);
  if (!m_hMemDC) return;
  // SetDIBColorTable acts on the section selected into the DC, so selecting comes before the
  // palette.
  HGDIOBJ old = SelectObject(m_hMemDC, m_hSection);
  // The palette as it is now: a tint after the first draw shows too.
  if (m_nPalette)
    SetDIBColorTable(m_hMemDC, 0, static_cast<UINT>(m_nPalette), reinterpret_cast<const RGBQUAD*>(GetPalette()));
  BitBlt(dc, x, y, m_header.biWidth, m_header.biHeight, m_hMemDC, 0, 0, SRCCOPY);
  SelectObject(m_hMemDC, old);
}
