/*
 * Runs the pan window's life from its timer: while m_bEndPan is zero a tick only sets the cursor
 * again, and the first tick after that ends timer, capture, window and object in this order.
 */
#include "odctrls/scroll/ODPanWnd.h"

#include "odctrls/scroll/ODScrollCtrl.h"

BEGIN_MESSAGE_MAP(CODPanWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CODPanWnd::OnTimer(UINT id) {
  if (id != TIMER_PAN) {
    Default();
    return;
  }
  if (!m_bEndPan) {
    ::SetCursor(m_hCursor);
    return;
  }
  ::KillTimer(m_hWnd, TIMER_PAN);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ::SetCursor(NULL);
  // Read before DestroyWindow, which ends the handle.
  HWND ownerHwnd = ::GetWindow(m_hWnd, GW_OWNER);
  if (!ownerHwnd) ownerHwnd = ::GetParent(m_hWnd);
  DestroyWindow();
  // The owner's pointer goes, then the object.
  CWnd* owner = CWnd::FromHandlePermanent(ownerHwnd);
  if (owner && owner->IsKindOf(RUNTIME_CLASS(CODScrollCtrl))) {
    CODScrollCtrl* ctrl = static_cast<CODScrollCtrl*>(owner);
    if (ctrl->m_pPanWnd == this) ctrl->m_pPanWnd = NULL;
  }
  // Needs an object made with new; no member may be touched afterwards.
  delete this;
}

void CODPanWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  ::InflateRect(&r, -1, -1);
  ::Ellipse(dc.m_hDC, r.left, r.top, r.right, r.bottom);
  if (m_hCursor) ::DrawIcon(dc.m_hDC, 0, 0, m_hCursor);
}
