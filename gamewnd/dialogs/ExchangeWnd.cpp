/*
 * Keeps a theme-shaped pop-up with three buttons whose commands are passed on to the frame.
 * OnCreate needs the frame's theme: it shapes the window, makes the back image and places the
 * buttons. Draw then copies the theme bitmap into that image, and Show positions the window, draws
 * and requests a repaint. Theme bitmaps are copied or used for the region under a CSpriteLock.
 */
#include "gamewnd/dialogs/ExchangeWnd.h"

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CExchangeWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_RBUTTONDOWN()
  ON_COMMAND(ID_EXCHANGE_PAGE1, OnPage1)
  ON_COMMAND(ID_EXCHANGE_DIALOG, OnExchange)
  ON_COMMAND(ID_EXCHANGE_PAGE2, OnPage2)
END_MESSAGE_MAP()

CExchangeWnd::CExchangeWnd(IClientFrame* pFrame) : CGameWnd(pFrame) {}

int CExchangeWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CExchangeWnd::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL;
  // Returning -1 from OnCreate makes window creation fail, so the pop-up cannot exist without a
  // theme.
  if (!theme) return -1;
  {
    // The block ends the lock's lifetime before the image and buttons are made.
    CSpriteLock lock(m_pFrame);
    theme->SetWindowRgnFromBitmap(m_hWnd, theme->Bitmap(TI_EXCHANGEWND), 20, RGB(255, 0, 255));
  }
  const ThemeRect& r = theme->Exchange.rcWnd;
  if (!m_back.Create(r.right - r.left, r.bottom - r.top)) {
    g_LogFile.Log("【CExchangeWnd::OnCreate】the back image could not be made");
    return -1;
  }
  for (int i = 0; i < 3; ++i) {
    CSkinButton& button = m_aButton[i];
    // The command ids must stay consecutive in the order page 1, exchange, page 2, and the button
    // image ids consecutive too, because both are computed from i.
    if (!button.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, ID_EXCHANGE_PAGE1 + i)) return -1;
    button.SetBitmap(theme->Bitmap(ThemeImageId(TI_EXCHANGEBTN0 + i)), 4, 0, 250);
    button.SetWindowPos(NULL, theme->Exchange.ptBtn[i].x, theme->Exchange.ptBtn[i].y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    button.ShowWindow(SW_SHOW);
  }
  return 0;
}

void CExchangeWnd::OnDestroy() {
  m_back.Free();
  CGameWnd::OnDestroy();
}

// Fills the back image and does not touch the screen, which is why Show invalidates afterwards.
void CExchangeWnd::Draw() {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL;
  if (!theme || !m_back.IsValid()) return;
  CSpriteLock lock(m_pFrame);
  theme->BitBlt(m_back.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, theme->Bitmap(TI_EXCHANGEWND), 0, 0,
                SRCCOPY);
}

void CExchangeWnd::Show() {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL;
  CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL;
  if (!m_hWnd || !theme || !frame) return;
  CRect r(*AsRect(theme->Exchange.rcWnd));
  // The theme's rectangle is relative to the frame's client area, while a pop-up is placed in
  // screen coordinates. The conversion works on a copy, so the theme keeps its own values.
  frame->ClientToScreen(&r);
  MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
  ShowWindow(SW_SHOW);
  Draw();
  Invalidate();
}

void CExchangeWnd::ApplyTheme() { Draw(); }

// Hides without destroying, so the buttons and back image remain for the next Show.
void CExchangeWnd::OnRButtonDown(UINT, CPoint) { ShowWindow(SW_HIDE); }

void CExchangeWnd::OnPage1() {
  if (m_pFrame) m_pFrame->OpenWebPage1();
}

void CExchangeWnd::OnExchange() {
  if (m_pFrame) m_pFrame->DoExchangeDialog();
}

void CExchangeWnd::OnPage2() {
  if (m_pFrame) m_pFrame->OpenWebPage2();
}
