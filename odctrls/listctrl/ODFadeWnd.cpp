/*
 * Hides a window once the mouse leaves its stay rectangle, passing the move on to the window
 * beneath, and raises its opacity by timer. Hide sets m_nAlpha to 255, which the next tick takes
 * as the signal to reset it to 0 and stop.
 */
#include "odctrls/listctrl/ODFadeWnd.h"

IMPLEMENT_DYNAMIC(CODFadeWnd, CWnd)

BEGIN_MESSAGE_MAP(CODFadeWnd, CWnd)
  ON_MESSAGE(WM_TIMER, OnTimerMsg)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
END_MESSAGE_MAP()

namespace {
enum : UINT { FADE_TIMER = 1, FADE_MS = 100 };
typedef BOOL(WINAPI* SET_LAYERED)(HWND, COLORREF, BYTE, DWORD);
}  // namespace

void CODFadeWnd::Hide() {
  if (!m_hWnd) return;
  if (m_bFade) {
    m_nAlpha = 255;
    ::SetTimer(m_hWnd, FADE_TIMER, FADE_MS, NULL);
  }
  if (::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_HIDE);
}

void CODFadeWnd::ApplyAlpha() {
  HMODULE user = ::GetModuleHandleA("user32.dll");
  // Looked up at run time; without the function the opacity is simply left alone.
  void* proc = user ? reinterpret_cast<void*>(::GetProcAddress(user, "SetLayeredWindowAttributes")) : NULL;
  SET_LAYERED set = reinterpret_cast<SET_LAYERED>(proc);
  if (set) set(m_hWnd, RGB(255, 0, 255), static_cast<BYTE>(m_nAlpha), LWA_ALPHA);
}

LRESULT CODFadeWnd::OnTimerMsg(WPARAM wParam, LPARAM) {
  if (wParam == FADE_TIMER) {
    if (m_nAlpha < 255) {
      m_nAlpha += 10;
      // From 0 the 26th step gives 260, held to 255 because a BYTE would wrap it to 4.
      if (m_nAlpha >= 255) {
        m_nAlpha = 255;
        ::KillTimer(m_hWnd, FADE_TIMER);
      }
      ApplyAlpha();
    } else {
      m_nAlpha = 0;
      ::KillTimer(m_hWnd, FADE_TIMER);
    }
  }
  return Default();
}

LRESULT CODFadeWnd::OnMouseMoveMsg(WPARAM wParam, LPARAM lParam) {
  // Signed, as coordinates can be negative.
  POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ::ClientToScreen(m_hWnd, &p);
  if (::PtInRect(&m_stay, p)) return 0;
  // Hidden first, so that WindowFromPoint finds what lies beneath.
  Hide();
  HWND under = ::WindowFromPoint(p);
  if (under == m_hWnd) under = m_pOwner ? m_pOwner->m_hWnd : NULL;
  if (!under) return 0;
  LRESULT hit = ::SendMessageA(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  // Client moves carry client coordinates; non-client ones carry the hit code and screen
  // coordinates.
  if (hit == HTCLIENT) {
    POINT c = p;
    ::ScreenToClient(under, &c);
    ::PostMessageA(under, WM_MOUSEMOVE, wParam, MAKELPARAM(c.x, c.y));
  } else {
    ::PostMessageA(under, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(p.x, p.y));
  }
  return 0;
}
