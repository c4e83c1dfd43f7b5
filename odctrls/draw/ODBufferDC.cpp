/*
 * Paints a target rectangle through a memory bitmap: Begin sets it up, drawing uses local
 * coordinates, and End, or the destructor with copy-back, blits it to the target, which must
 * outlive that call.
 */
#include "odctrls/draw/ODBufferDC.h"

CODBufferDC::CODBufferDC() : m_bActive(0), m_rect{0, 0, 0, 0}, m_hOldBitmap(NULL), m_pTarget(nullptr) {}

CODBufferDC::~CODBufferDC() {
  End(TRUE);
  m_bitmap.DeleteObject();
}

void CODBufferDC::Begin(CDC* target, const RECT* rect) {
  if (m_bActive || !target || !target->m_hDC || !rect) return;
  if (!CreateCompatibleDC(target)) return;
  m_pTarget = target;
  m_rect = *rect;
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  m_bitmap.DeleteObject();
  // An empty rectangle or a failed bitmap still leaves the buffer active with m_hOldBitmap NULL;
  // End then copies nothing but still deletes the DC.
  if (w > 0 && h > 0 && m_bitmap.CreateCompatibleBitmap(target, w, h))
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
  m_bActive = 1;
}

void CODBufferDC::End(BOOL copyBack) {
  if (!m_bActive) return;
  if (copyBack && m_pTarget && m_hOldBitmap)
    ::BitBlt(m_pTarget->m_hDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
             m_hDC, 0, 0, SRCCOPY);
  // A bitmap can't be deleted while it is selected, so the old one goes back first.
  if (m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  m_hOldBitmap = NULL;
  m_bitmap.DeleteObject();
  DeleteDC();
  m_bActive = 0;
  m_pTarget = nullptr;
}

RECT* CODBufferDC::ToLocal(RECT* out, const RECT* rect) const {
  out->left = rect->left - m_rect.left;
  out->top = rect->top - m_rect.top;
  out->right = rect->right - m_rect.left;
  out->bottom = rect->bottom - m_rect.top;
  return out;
}
