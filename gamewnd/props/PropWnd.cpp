/*
 * Gives the prop windows their common body: a pop-up shaped by a picture, a back image to draw on
 * and a one-second timer. CreateShaped has to succeed first, since it makes m_back, on which
 * DrawBackground and then DrawNumber paint. StartCountdown only runs the timer; the seconds live
 * in the object Countdown() returns, which OnTimer ticks until it hands over to OnTimeUp.
 */
#include "gamewnd/props/PropWnd.h"

#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CPropWnd, CGameWnd)
  ON_WM_NCHITTEST()
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

int CPropWnd::CreateShaped(LPCREATESTRUCT cs, const char* name, HBITMAP picture, const ThemeRect& rect) {
  if (CGameWnd::OnCreate(cs) == -1) {
    g_LogFile.Log("【%s::OnCreate】call CWnd::OnCreate() failed", name);
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  MoveToTheme(rect);
  {
    CSpriteLock lock(m_pFrame);
    theme->SetWindowRgnFromBitmap(m_hWnd, picture, 20, RGB(255, 0, 255));
  }
  if (!m_back.Create(rect.Width(), rect.Height())) {
    g_LogFile.Log("【%s::OnCreate】CreateCompatibleBitmap Error!", name);
    return -1;
  }
  return 0;
}

BOOL CPropWnd::CreateButton(CSkinButton& button, UINT id, const ThemeRect& rect, HBITMAP strip) {
  const CRect at(rect.left, rect.top, rect.left + 1, rect.top + 1);
  if (!button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, at, this, id)) return FALSE;
  button.SetBitmap(strip, 4, 0, 250);
  button.ShowWindow(SW_SHOW);
  return TRUE;
}

void CPropWnd::MoveToTheme(const ThemeRect& rect) {
  POINT at = {rect.left, rect.top};
  // Without a frame window the theme's coordinates are taken as screen coordinates.
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->ClientToScreen(&at);
  SetWindowPos(NULL, at.x, at.y, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPropWnd::DrawBackground(HBITMAP picture, const ThemeRect& rect) {
  CSpriteLock lock(m_pFrame);
  m_pFrame->GetTheme()->BitBlt(m_back.m_hDC, 0, 0, rect.Width(), rect.Height(), picture, 0, 0, SRCCOPY);
}

void CPropWnd::DrawNumber(int x, int y, int value, COLORREF colour) {
  HDC dc = m_back.m_hDC;
  if (!dc) return;
  // The font is made for each drawing: face from the resource module.
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = 22;
  lf.lfWeight = 300;
  lf.lfCharSet = DEFAULT_CHARSET;
  CString face;
  face.LoadString(IDS_MULTIPLIER_FONT_9X);
  // A face name longer than the field is cut and still ends in a zero.
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", static_cast<LPCSTR>(face));
  HFONT font = ::CreateFontIndirectA(&lf);
  // When the font can't be made, a stock font stands in; it is not ours to delete, hence the test
  // at the end.
  HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, colour);
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", value);
  ::TextOutA(dc, x, y, text, n);
  ::SelectObject(dc, old);
  if (font) ::DeleteObject(font);
}

void CPropWnd::StartCountdown(int seconds) {
  // An earlier count-down's timer must not outlive a new start with -1.
  KillTimer(1);
  if (seconds != -1) SetTimer(1, 1000);
}

void CPropWnd::OnTimer(UINT nIDEvent) {
  if (nIDEvent != 1) return CGameWnd::OnTimer(nIDEvent);
  if (Countdown().Tick()) {
    // The timer goes first, so a count-down that OnTimeUp might start keeps its own.
    KillTimer(1);
    OnTimeUp();
    return;
  }
  Draw();
  Invalidate(FALSE);
}

UINT CPropWnd::OnNcHitTest(CPoint) { return HTCAPTION; }

void CPropWnd::OnDestroy() {
  KillTimer(1);
  m_back.Free();
  CGameWnd::OnDestroy();
}
