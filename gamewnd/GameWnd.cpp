/*
 * Gives the game windows flicker-free painting through an off-screen bitmap. After creation,
 * ShapeToBitmap or EnsureBackImage makes the image at the client size, Draw fills it, and OnPaint
 * only copies it out with the children clipped away. Until the image exists OnPaint shows nothing,
 * so it has to be made before the first drawing.
 */
#include "gamewnd/GameWnd.h"

#include "client/GameTheme.h"
#include "gamewnd/SkinButton.h"

LPCSTR GameWndClass() { return AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursorA(NULL, IDC_ARROW), 0, 0); }

int ExcludeChildRect(CDC* pDC, CWnd* pChild) {
  if (!pDC || !pChild || !::IsWindow(pChild->m_hWnd) || !pChild->IsWindowVisible()) return 0;
  CRect r;
  pChild->GetWindowRect(&r);
  HWND parent = ::GetParent(pChild->m_hWnd);
  // GetWindowRect answers in screen coordinates, while the clip region of the parent's DC uses its
  // client area; both corners are mapped at once.
  if (parent) ::MapWindowPoints(NULL, parent, reinterpret_cast<LPPOINT>(&r), 2);
  return pDC->ExcludeClipRect(r.left, r.top, r.right, r.bottom);
}

// ---- CBackImage

BOOL CBackImage::Create(int width, int height) {
  // The same size keeps the DC with all that was set on it. Another size makes a fresh DC, so a
  // text colour or background mode set earlier must be set again.
  if (m_hDC && width == m_nWidth && height == m_nHeight) return TRUE;
  Free();
  if (width <= 0 || height <= 0) return FALSE;
  HDC screen = ::GetDC(NULL);
  m_hDC = ::CreateCompatibleDC(screen);
  // Made against the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
  // with that would have no colours.
  m_hBitmap = m_hDC ? ::CreateCompatibleBitmap(screen, width, height) : NULL;
  ::ReleaseDC(NULL, screen);
  if (!m_hBitmap) {
    Free();
    return FALSE;
  }
  m_hOldBitmap = static_cast<HBITMAP>(::SelectObject(m_hDC, m_hBitmap));
  m_nWidth = width;
  m_nHeight = height;
  return TRUE;
}

void CBackImage::Free() {
  // A bitmap cannot be deleted while it is selected, so the DC gets its first one back before the
  // deletions. This also cleans up a half-made image, and the cleared handles make a second call
  // do nothing.
  if (m_hDC && m_hOldBitmap) ::SelectObject(m_hDC, m_hOldBitmap);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
  if (m_hDC) ::DeleteDC(m_hDC);
  m_hDC = NULL;
  m_hBitmap = m_hOldBitmap = NULL;
  m_nWidth = m_nHeight = 0;
}

BOOL CBackImage::CopyTo(HDC dest, int x, int y, int w, int h, int sx, int sy) const {
  return m_hDC && ::BitBlt(dest, x, y, w, h, m_hDC, sx, sy, SRCCOPY);
}

// ---- CGameWnd

BEGIN_MESSAGE_MAP(CGameWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CGameWnd::CreatePopup(LPCSTR lpszTitle) {
  CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL;
  return CreateEx(0, GameWndClass(), lpszTitle, WS_POPUP, 0, 0, 0, 0, frame->GetSafeHwnd(), NULL);
}

BOOL CGameWnd::CreateChild(LPCSTR lpszTitle, const RECT& rect, UINT nID, CWnd* pParent) {
  if (!pParent && m_pFrame) pParent = m_pFrame->GetFrameWnd();
  if (!pParent) return FALSE;
  return CreateEx(0, GameWndClass(), lpszTitle, WS_CHILD | WS_CLIPSIBLINGS, rect, pParent, nID);
}

BOOL CGameWnd::ShapeToBitmap(HBITMAP bitmap, int border, COLORREF key) {
  BITMAP bm;
  if (!m_hWnd || !bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return FALSE;
  SetWindowPos(NULL, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  BOOL shaped = FALSE;
  if (CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL) {
    CSpriteLock lock(m_pFrame);  // the theme reads the picture through its shared DC
    shaped = theme->SetWindowRgnFromBitmap(m_hWnd, bitmap, border, key);
  }
  // Comes after the resizing, because the image takes its size from the client area. It is made
  // even when the shaping failed, though the answer is then FALSE.
  return EnsureBackImage() && shaped;
}

BOOL CGameWnd::EnsureBackImage() {
  CRect r;
  GetClientRect(&r);
  return m_back.Create(r.Width(), r.Height());
}

void CGameWnd::Redraw() {
  Draw();
  // A hidden window only gets its image refreshed; the next WM_PAINT after it is shown copies
  // that.
  if (m_hWnd && IsWindowVisible()) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CGameWnd::ClipChildren(CDC* pDC) {
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The cast needs the permanent object: a temporary wrapper is a plain CWnd. A child without
    // one gives NULL, fails the cast and is clipped by its rectangle.
    CWnd* wnd = CWnd::FromHandlePermanent(child);
    if (CSkinButton* button = dynamic_cast<CSkinButton*>(wnd))
      button->ClipToRegion(pDC);
    else
      ExcludeChildRect(pDC, CWnd::FromHandle(child));
  }
}

void CGameWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_back.IsValid()) return;
  ClipChildren(&dc);
  m_back.CopyTo(dc.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, 0, 0);
}

BOOL CGameWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CGameWnd::OnClose() {
  CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL;
  // CWnd::OnClose would destroy the window, so it is not called. The comparison keeps a window
  // that is itself the frame from posting to itself without end.
  if (frame && frame->m_hWnd && frame->m_hWnd != m_hWnd) frame->PostMessage(WM_CLOSE);
}
