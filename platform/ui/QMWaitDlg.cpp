/*
 * Puts up a modeless wait window that is created once and then laid out again for each text. Show
 * creates the dialog on first use, and OnInitDialog records the template's heights at that point.
 * Every Show then sizes the window from the measured text and those saved heights. Cancelling only
 * sets a flag, which the next Show clears, so the caller has to poll IsCancelled and take the
 * window down itself.
 */
#include "platform/ui/QMWaitDlg.h"

#include <cstring>

#include "base/LogFile.h"
#include "platform/ui/WaitAboutLayout.h"

CSize MeasureTextExtent(CWnd* pWnd, CFont* pFont, LPCSTR lpszText) {
  SIZE size = {0, 0};
  HWND hWnd = pWnd->GetSafeHwnd();
  HDC dc = ::GetDC(hWnd);
  if (!dc) return CSize(0, 0);
  // With no usable font the text is measured in whatever font the device context already holds.
  HGDIOBJ old = pFont && pFont->GetSafeHandle() ? ::SelectObject(dc, pFont->GetSafeHandle()) : NULL;
  if (lpszText) ::GetTextExtentPoint32A(dc, lpszText, (int)std::strlen(lpszText), &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(hWnd, dc);
  return CSize(size.cx, size.cy);
}

BEGIN_MESSAGE_MAP(CQMWaitDlg, CDialog)
  ON_COMMAND(IDC_WAIT_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CQMWaitDlg::CQMWaitDlg(LPCSTR lpszText, BOOL bShowCancel, CWnd* pCenterWnd)
    : CDialog(IDD, NULL),
      m_bShowCancel(bShowCancel),
      m_bCancelled(FALSE),
      m_bCreated(FALSE),
      m_pCenterWnd(pCenterWnd),
      m_pFont(NULL),
      m_nHeightWithButton(0),
      m_nHeightToButton(0),
      m_nHeightWithoutCaption(0) {
  if (lpszText) Show(lpszText, FALSE);
}

CQMWaitDlg::~CQMWaitDlg() {
  // The window goes while the control members still exist, because they are subclassed onto its
  // children.
  if (m_bCreated && m_hWnd) DestroyWindow();
}

BOOL CQMWaitDlg::OnInitDialog() {
  m_wndCancel.SubclassDlgItem(IDC_WAIT_CANCEL, this);
  m_wndIcon.SubclassDlgItem(IDC_WAIT_ICON, this);
  m_wndText.SubclassDlgItem(IDC_WAIT_TEXT, this);
  CRect window, client, button;
  GetWindowRect(&window);
  GetClientRect(&client);
  ClientToScreen(&client);
  m_wndCancel.GetWindowRect(&button);
  // Taken before Show alters the size or the caption: a window from 100 to 220 on the screen gives
  // 125.
  m_nHeightWithButton = window.Height() + 5;
  m_nHeightToButton = button.top - window.top;
  // Counted from the client top, so the caption is left out: a button at 170 with the client top
  // at 120 gives 55.
  m_nHeightWithoutCaption = button.top - client.top + 5;
  return TRUE;
}

BOOL CQMWaitDlg::ShowById(UINT nIDText, BOOL bShowCancel) {
  CString text;
  text.LoadString(nIDText);
  return Show(text, bShowCancel);
}

BOOL CQMWaitDlg::Show(LPCSTR lpszText, BOOL bShowCancel) {
  if (!m_bCreated) {
    if (!Create(IDD, NULL)) {
      g_LogFile.Log("【CQMWaitDlg】the wait dialog could not be created");
      return FALSE;
    }
    m_bCreated = TRUE;
  }
  m_bShowCancel = bShowCancel;
  m_bCancelled = FALSE;
  // Hidden during the new layout, so the steps between the old and new size are not seen.
  ShowWindow(SW_HIDE);
  m_strText = lpszText ? lpszText : "";
  m_wndText.SetWindowText(m_strText);

  const CSize text = MeasureTextExtent(&m_wndText, m_pFont, m_strText);
  CRect textRect;
  m_wndText.GetWindowRect(&textRect);
  ScreenToClient(&textRect);
  m_wndText.SetWindowPos(NULL, 0, 0, text.cx, text.cy + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  CRect button;
  m_wndCancel.GetWindowRect(&button);
  ScreenToClient(&button);
  // The text control kept its left edge, so left plus text width is its new right edge: 50 + 120
  // gives 170, and a window 202 wide.
  const PlainWaitLayout layout =
      PlainWaitLayOut(textRect.left + text.cx, bShowCancel, m_nHeightWithButton, m_nHeightWithoutCaption);
  if (bShowCancel)
    ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
  else
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  SetWindowPos(NULL, 0, 0, layout.width, layout.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  if (bShowCancel) {
    // Centred in the new width (the frame is the same on both sides).
    CRect client;
    // Read after the resize, since centring needs the new width: a client width of 202 and a 72
    // wide button put it at 65.
    GetClientRect(&client);
    m_wndCancel.SetWindowPos(NULL, (client.Width() - button.Width()) / 2, button.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndCancel.ShowWindow(SW_SHOW);
  } else {
    m_wndCancel.ShowWindow(SW_HIDE);
  }
  CenterWindow(m_pCenterWnd);
  ShowWindow(SW_SHOW);
  UpdateWindow();
  return TRUE;
}
