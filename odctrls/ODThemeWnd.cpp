/*
 * Runs a hidden window that turns the registered theme message into a call of ODCtrlReloadTheme.
 * WindowProc answers that message with 0 before the message map sees it, and everything else takes
 * the normal CWnd route.
 */
#include "odctrls/ODThemeWnd.h"

#include "odctrls/ODCtrl.h"

BEGIN_MESSAGE_MAP(CODThemeWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CODThemeWnd::~CODThemeWnd() {
  // Destroying the window here, while the object is still a CODThemeWnd, lets OnDestroy run and
  // remove the window properties.
  if (m_hWnd) DestroyWindow();
}

BOOL CODThemeWnd::Create() {
  return CreateEx(0, AfxRegisterWndClass(0), NULL, 0, CRect(0, 0, 0, 0), NULL, 0);
}

int CODThemeWnd::OnCreate(LPCREATESTRUCT) {
  if (Default() == -1) return -1;
  SetCtrlProps(m_hWnd, "ODThemeWnd", CTRL_PROP_THEME_WND);
  return 0;
}

void CODThemeWnd::OnDestroy() {
  RemoveCtrlProps(m_hWnd, "ODThemeWnd");
  Default();
}

LRESULT CODThemeWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    ODCtrlReloadTheme();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
