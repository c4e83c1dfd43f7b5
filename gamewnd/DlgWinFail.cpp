/*
 * Lists the fans of a result with their points and total, one page at a time. ShowResult has the
 * frame compute the lines into m_lines and gives their number to m_model, which keeps the first
 * visible line and the countdown. The scroll bar reports through OnSkinScroll, which moves that
 * first line, and Draw paints the model's current page. The panel closes on a left click or when
 * the countdown ends.
 */
#include "gamewnd/DlgWinFail.h"

#include <cstdio>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "mahjong/MahJongFan.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CDlgWinFail, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(WM_SKINSCROLL, OnSkinScroll)
END_MESSAGE_MAP()

CDlgWinFail::~CDlgWinFail() {
  if (m_hWnd) DestroyWindow();
  // OnDestroy clears the pointer after deleting, so this does nothing when the window has already
  // gone.
  delete m_pScrollBar;
}

BOOL CDlgWinFail::Create() { return CreatePopup("WinFail"); }

int CDlgWinFail::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CDlgWinFail::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeWinFailKeys& k = theme->WinFail;
  SetWindowPos(NULL, 0, 0, k.rcWnd.Width(), k.rcWnd.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  {
    CSpriteLock lock(m_pFrame);
    // Unlike the log-and-continue of some panels, a failure here or in the next steps returns -1
    // and the window is not created.
    if (!theme->SetWindowRgnFromBitmap(m_hWnd, theme->Bitmap(TI_WINFAIL), 20, RGB(255, 0, 255))) return -1;
  }
  if (!EnsureBackImage()) return -1;
  m_pScrollBar = new CSkinScrollBar(TRUE);
  if (!m_pScrollBar->Create(this, *AsRect(k.rcScrollBar), WIN_FAIL_ID_SCROLL, theme)) return -1;
  m_pScrollBar->ShowWindow(SW_HIDE);
  return 0;
}

void CDlgWinFail::OnDestroy() {
  KillTimer(1);
  m_back.Free();
  if (m_pScrollBar) {
    // The bar's window goes before its object, and the pointer is cleared so that the destructor
    // doesn't delete it twice.
    m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = NULL;
  }
  CGameWnd::OnDestroy();
}

void CDlgWinFail::ShowResult(const FAN_RESULT* result, int seconds) {
  if (!m_hWnd) return;
  const ThemeRect& r = m_pFrame->GetTheme()->WinFail.rcWnd;
  POINT at = {r.left, r.top};
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->ClientToScreen(&at);
  MoveWindow(at.x, at.y, r.Width(), r.Height(), TRUE);
  // Only the pointer is kept, and Draw reads the total through it at every repaint, so the result
  // must outlive the display. With NULL the list is empty and Draw paints nothing, though the
  // window is still shown.
  m_pResult = result;
  m_lines.clear();
  if (result) m_pFrame->ComputeFans(result, &m_lines);
  m_model.Show(int(m_lines.size()), seconds);
  if (m_model.NeedsScrollBar()) {
    m_pScrollBar->SetRange(WIN_FAIL_PAGE, int(m_lines.size()));
    // Puts the bar back at the top for the new list.
    m_pScrollBar->SetPos(0, TRUE);
    m_pScrollBar->ShowWindow(SW_SHOW);
  } else {
    m_pScrollBar->ShowWindow(SW_HIDE);
  }
  ShowWindow(SW_SHOW);
  Redraw();
  // With -1 no timer is started here, so the panel waits for a click.
  if (seconds != -1) SetTimer(1, 1000);
}

void CDlgWinFail::Draw() {
  if (!m_back.IsValid() || !m_pResult) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeWinFailKeys& k = theme->WinFail;
  CSpriteLock lock(m_pFrame);
  HDC dc = m_back.m_hDC;
  theme->BitBlt(dc, 0, 0, k.rcWnd.Width(), k.rcWnd.Height(), theme->Bitmap(TI_WINFAIL), 0, 0, SRCCOPY);
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hBoldFont);
  ::SetBkMode(dc, TRANSPARENT);
  CString points;
  points.LoadString(IDS_FAN_POINTS);
  // The theme gives the first row only; each pass moves it down by its own height. From top 50
  // with height 18, the third row starts at 86.
  RECT line = *AsRect(k.rcFans);
  const int h = line.bottom - line.top;
  char buf[64];
  for (int i = 0; i < m_model.Shown(); ++i) {
    // Relies on the model keeping First() + i below the size of m_lines, as the index is not
    // checked here.
    const FAN_DETAIL& d = m_lines[size_t(m_model.First() + i)];
    CString name;
    // A fan number outside the table leaves the name blank, while its points are still printed.
    if (d.nFan >= 0 && d.nFan < FAN_SLOT_COUNT) name.LoadString(UINT(IDS_FAN_BASE + d.nFan));
    ::SetTextColor(dc, 0xEEE0CD);
    RECT r = line;
    ::DrawTextA(dc, name, -1, &r, DT_VCENTER | DT_SINGLELINE);
    // The format comes from the resources and must take exactly one int; the total below uses it
    // too.
    std::snprintf(buf, sizeof buf, points, int(d.nPoints));
    ::SetTextColor(dc, 0x00BFFF);
    r = line;
    ::DrawTextA(dc, buf, -1, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    ::OffsetRect(&line, 0, h);
  }
  std::snprintf(buf, sizeof buf, points, int(m_pResult->nTotal));
  ::TextOutA(dc, k.ptFan.x, k.ptFan.y, buf, int(strlen(buf)));
  // A countdown of 0 or less is not drawn.
  if (m_model.Seconds() > 0) {
    ::SelectObject(dc, theme->m_hFont);
    ::SetTextColor(dc, 0xEEE0CD);
    const int n = std::snprintf(buf, sizeof buf, "%d", m_model.Seconds());
    ::TextOutA(dc, k.ptTimer.x, k.ptTimer.y, buf, n);
  }
  ::SelectObject(dc, oldFont);
}

void CDlgWinFail::OnTimer(UINT nIDEvent) {
  if (nIDEvent != 1) return CGameWnd::OnTimer(nIDEvent);
  // Once the time is up the window is hidden, so the redraw is skipped.
  if (m_model.Tick()) {
    ShowWindow(SW_HIDE);
    KillTimer(1);
    return;
  }
  Draw();
  Invalidate(FALSE);
}

// The timer is stopped too, or it would go on ticking behind the hidden window.
void CDlgWinFail::OnLButtonDown(UINT, CPoint) {
  ShowWindow(SW_HIDE);
  KillTimer(1);
}

LRESULT CDlgWinFail::OnSkinScroll(WPARAM wParam, LPARAM) {
  // The bar sends its new position in wParam, which is used directly as the first line to show.
  m_model.SetFirst(int(wParam));
  Redraw();
  return 0;
}
