/*
 * Answers WM_ERASEBKGND itself only while the window is disabled, filling the client area and
 * returning TRUE; otherwise Default() does the erasing.
 */
#include "odctrls/listctrl/ODListDisabledWnd.h"

IMPLEMENT_DYNAMIC(CODListDisabledWnd, CWnd)

BEGIN_MESSAGE_MAP(CODListDisabledWnd, CWnd)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
END_MESSAGE_MAP()

LRESULT CODListDisabledWnd::OnEraseBkgndMsg(WPARAM wParam, LPARAM) {
  if (::IsWindowEnabled(m_hWnd)) return Default();
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  ::FillRect(reinterpret_cast<HDC>(wParam), &r, ::GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}
