/*
 * Gives painting code a memory DC in place of the target and copies it over in End, which the
 * destructor calls, so the target must live longer. The bitmap covers just the clip box or the
 * given rectangle, yet the shifted window origin keeps the target's coordinates valid: with a left
 * edge of 100, x = 120 lands in bitmap column 20. For a printer the object borrows the target's
 * handles and nothing is copied.
 */
#include "odctrls/draw/ODMemDC.h"

namespace {

bool IsPrinterDC(CDC* dc) { return dc->IsPrinting() || ::GetDeviceCaps(dc->m_hDC, TECHNOLOGY) == DT_RASPRINTER; }

}  // namespace

CODMemDC::CODMemDC(CDC* target) { Begin(target, nullptr, FALSE); }

CODMemDCEx::CODMemDCEx(CDC* target, const RECT* rect, BOOL copy) { Begin(target, rect, copy); }

CODMemDC::~CODMemDC() { End(); }

void CODMemDC::Begin(CDC* target, const RECT* rect, BOOL copy) {
  m_pTarget = target;
  if (!target || !target->m_hDC) return;
  m_bOffScreen = IsPrinterDC(target) ? 0 : 1;
  if (!m_bOffScreen) {
    // The printer's handles are borrowed, not owned.
    m_hDC = target->m_hDC;
    m_hAttribDC = target->m_hAttribDC;
    m_bPrinting = TRUE;
    return;
  }
  if (rect)
    m_rect = *rect;
  else
    ::GetClipBox(target->m_hDC, &m_rect);
  const int w = m_rect.right - m_rect.left, h = m_rect.bottom - m_rect.top;
  if (!CreateCompatibleDC(target)) {
    // Without a DC of its own the object takes End's other branch, which blits and deletes
    // nothing.
    m_bOffScreen = 0;
    return;
  }
  if (w > 0 && h > 0 && m_bitmap.CreateCompatibleBitmap(target, w, h)) {
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
  }
  ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, NULL);
  if (copy && m_hOldBitmap)
    ::BitBlt(m_hDC, m_rect.left, m_rect.top, w, h, target->m_hDC, m_rect.left, m_rect.top, SRCCOPY);
}

void CODMemDC::End() {
  if (!m_pTarget) return;
  if (m_bOffScreen) {
    // Still NULL when the rectangle was empty or the bitmap could not be made; there is nothing to
    // copy then.
    if (m_hOldBitmap) {
      ::BitBlt(m_pTarget->m_hDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
               m_hDC, m_rect.left, m_rect.top, SRCCOPY);
      ::SelectObject(m_hDC, m_hOldBitmap);
      m_hOldBitmap = NULL;
    }
    m_bitmap.DeleteObject();
    DeleteDC();
  } else {
    // Clearing the borrowed handles keeps the base destructor from deleting the printer's DC.
    m_hDC = m_hAttribDC = NULL;
  }
  m_pTarget = nullptr;
}
