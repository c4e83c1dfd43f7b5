/*
 * Lays a one-pixel border over a window's system frame and puts it back after the default handling
 * has painted there. OnNcPaint and OnNcActivate both let the default handling draw first and then
 * call DrawBorder, and both skip the border while the window is hidden or m_bRedraw is 0. A skin
 * change arrives in DefWindowProc, which calls LoadSkin before ApplySkin, so that the posted frame
 * repaint uses the new colour.
 */
#include "odctrls/ODNcMgrWnd.h"

#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/DrawFunctions.h"

IMPLEMENT_DYNAMIC(CODNcMgrWnd, CWnd)

BEGIN_MESSAGE_MAP(CODNcMgrWnd, CWnd)
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_CREATE()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CODNcMgrWnd::ContainerRedrawFn CODNcMgrWnd::s_containerRedraw = nullptr;

void CODNcMgrWnd::SetContainerRedrawHook(ContainerRedrawFn fn) { s_containerRedraw = fn; }

CODNcMgrWnd::CODNcMgrWnd() : m_nBkMode(1), m_crBorder(ColorBorder), m_bRedraw(1), m_pBkImage(new CODSurface) {}

CODNcMgrWnd::~CODNcMgrWnd() { delete m_pBkImage; }

BOOL CODNcMgrWnd::ApplySkin() {
  m_crBorder = ColorBorder;
  return m_hWnd ? ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0) : FALSE;
}

void CODNcMgrWnd::SetRedraw(int redraw) {
  m_bRedraw = redraw ? 1 : 0;
  if (!m_hWnd) return;
  ::SendMessageA(m_hWnd, WM_SETREDRAW, redraw, 0);
  CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
  // The container is recognised by its runtime class name, and only a parent with a permanent CWnd
  // object gets this far; with no hook set, its scroll bars are left alone.
  if (parent && s_containerRedraw && std::strcmp(parent->GetRuntimeClass()->m_lpszClassName, "CSBContainerWnd") == 0)
    s_containerRedraw(parent, redraw);
  if (m_bRedraw) {
    ::InvalidateRect(m_hWnd, NULL, TRUE);
    ::UpdateWindow(m_hWnd);
  }
}

void CODNcMgrWnd::DrawBkImage(CDC* dc, const RECT* rect) {
  if (!m_pBkImage || !m_pBkImage->HasPixels()) return;
  HBITMAP bmp = m_pBkImage->ToBitmap();
  if (!bmp) return;
  DrawBitmapRect(dc, rect, bmp, m_nBkMode);
  DeleteObject(bmp);
}

int CODNcMgrWnd::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  ApplySkin();
  SetCtrlProps(m_hWnd, "ODNcMgrWnd", CTRL_PROP_NC_MGR_WND);
  return 0;
}

void CODNcMgrWnd::OnNcDestroy() {
  // The properties go first, because CWnd::OnNcDestroy detaches the handle and m_hWnd is NULL
  // afterwards.
  RemoveCtrlProps(m_hWnd, "ODNcMgrWnd");
  CWnd::OnNcDestroy();
}

void CODNcMgrWnd::OnNcPaint() {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !m_bRedraw) return;
  Default();
  DrawBorder();
}

// The default handling draws the system's frame anew whenever the window
// gains or loses the activation: the border goes back over it.
BOOL CODNcMgrWnd::OnNcActivate(BOOL) {
  const BOOL result = (BOOL)Default();
  if (m_hWnd && ::IsWindowVisible(m_hWnd) && m_bRedraw) DrawBorder();
  return result;
}

void CODNcMgrWnd::DrawBorder() {
  if (!(GetStyle() & WS_BORDER)) return;
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR for a window without a region, so that value is the ordinary case
  // that goes on to draw.
  const int kind = ::GetWindowRgn(m_hWnd, region);
  ::DeleteObject(region);
  if (kind != ERROR) return;  // a window with a region keeps the default painting
  HDC dc = ::GetWindowDC(m_hWnd);
  if (!dc) return;
  RECT w;
  ::GetWindowRect(m_hWnd, &w);
  HPEN pen = ::CreatePen(PS_SOLID, 1, m_crBorder);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // The hollow brush keeps Rectangle from filling the window's content. A window DC has its origin
  // at the window's corner, so the frame runs from 0,0 to the width and height.
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(HOLLOW_BRUSH));
  ::Rectangle(dc, 0, 0, w.right - w.left, w.bottom - w.top);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
  ::ReleaseDC(m_hWnd, dc);
}

LRESULT CODNcMgrWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero is also the value of WM_NULL, so an unregistered message must not match.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
