/*
 * Runs the plain message box as a dialog around m_box, which holds the text, flags, replies and
 * result. OnInitDialog binds the controls, fills them, lays them out and starts the count-down;
 * after that, button clicks and timer ticks are passed to m_box. The value given to EndDialog
 * tells the caller only whether the box was shown, as the answer is read from m_box.
 */
#include "platform/ui/QMMsgBox.h"

#include "base/LogFile.h"

BEGIN_MESSAGE_MAP(CQMMsgBox, CDialog)
  ON_COMMAND_RANGE(IDC_MSGBOX_BUTTON1, IDC_MSGBOX_BUTTON3, OnButton)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CQMMsgBox::CQMMsgBox(LPCSTR lpszText, UINT nFlags, int nSeconds)
    : CDialog(IDD, NULL), m_box(lpszText, nFlags, nSeconds, FALSE) {}

CQMMsgBox::CQMMsgBox(UINT nIDText, UINT nFlags, int nSeconds)
    : CDialog(IDD, NULL), m_box(nIDText, nFlags, nSeconds, FALSE) {}

CQMMsgBox::CQMMsgBox(BOOL bReplyMode, LPCSTR lpszText, UINT nFlags, int nSeconds)
    : CDialog(IDD, NULL), m_box(lpszText, nFlags, nSeconds, bReplyMode) {}

// Runs both ways: with FALSE it binds the controls and shows the texts, with TRUE it brings the
// typed replies back into m_box.
void CQMMsgBox::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_MSGBOX_ICON, m_wndIcon);
  DDX_Control(pDX, IDC_MSGBOX_COUNTDOWN, m_wndCountdown);
  DDX_Control(pDX, IDC_MSGBOX_TEXT, m_wndText);
  DDX_Control(pDX, IDC_MSGBOX_BUTTON1, m_wndButton[0]);
  DDX_Control(pDX, IDC_MSGBOX_BUTTON2, m_wndButton[1]);
  DDX_Control(pDX, IDC_MSGBOX_BUTTON3, m_wndButton[2]);
  DDX_Text(pDX, IDC_MSGBOX_TEXT, m_box.m_strText);
  DDX_Text(pDX, IDC_MSGBOX_REPLY1, m_box.m_strReply1);
  DDX_Text(pDX, IDC_MSGBOX_REPLY2, m_box.m_strReply2);
}

BOOL CQMMsgBox::OnInitDialog() {
  // This call attaches the member controls to their windows, so it must come before any use of
  // them. On failure the box ends with -1, which makes RunBox go on to the system's box.
  if (!UpdateData(FALSE)) {
    g_LogFile.Log("【CQMMsgBox】template %d lacks a control of the box", IDD);
    EndDialog(-1);
    return FALSE;
  }
  HICON hIcon = ::LoadIconA(NULL, MAKEINTRESOURCEA(MsgBoxIconOf(m_box.m_nFlags).systemIcon));
  if (hIcon) {
    m_wndIcon.SetIcon(hIcon);
    m_wndIcon.ShowWindow(SW_SHOW);
  }
  CWnd* const buttons[3] = {&m_wndButton[0], &m_wndButton[1], &m_wndButton[2]};
  m_box.InitButtons(this, buttons);

  const MsgBoxLayoutResult layout =
      MsgBoxPlainLayout(m_box.LayoutInput(&m_wndText, &m_wndIcon, hIcon != NULL, &m_wndButton[0], &m_wndCountdown));
  PlaceControl(&m_wndIcon, layout.icon, hIcon != NULL);
  PlaceControl(&m_wndText, layout.text, TRUE);
  for (int i = 0; i < m_box.m_nButtons; ++i) PlaceControl(&m_wndButton[i], layout.buttons[i], TRUE);
  PlaceControl(&m_wndCountdown, layout.countdown, m_box.m_nSeconds > 0);
  m_box.PlaceReplyFields(this, layout.replyField);

  // The client area takes the layout's size.
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  // The frame's share is the window size less the client size: a 206 by 132 window with a 200 by
  // 100 client and a 300 by 150 layout becomes 306 by 182. The call also moves the window to 0,0,
  // so CenterWindow has to follow it.
  SetWindowPos(NULL, 0, 0, window.Width() - client.Width() + layout.size.cx,
               window.Height() - client.Height() + layout.size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_box.StartCountdown(this, &m_wndCountdown);
  CenterWindow();
  m_box.ApplyDefault(this, buttons);
  return FALSE;  // the focus is set by the box
}

void CQMMsgBox::OnOK() {
  // An OK command, such as one from the Enter key, is ignored unless m_box is ending with a reply.
  // The fields are then read before the dialog closes, while their windows still exist.
  if (!m_box.EndingWithReply()) return;
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CQMMsgBox::OnButton(UINT nID) { m_box.OnButton(this, (int)(nID - IDC_MSGBOX_BUTTON1)); }

void CQMMsgBox::OnTimer(UINT nIDEvent) {
  Default();
  m_box.OnTick(this, &m_wndCountdown, nIDEvent);
}
