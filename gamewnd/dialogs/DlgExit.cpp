/*
 * Asks whether to leave or stay while a one-second timer counts down. OnInitDialog shows the
 * starting seconds and starts the timer, and OnTimer steps m_countdown and rewrites the number. A
 * button's control id becomes the dialog's result, and running out of time gives the same result
 * as Cancel.
 */
#include "gamewnd/dialogs/DlgExit.h"

enum { EXIT_TIMER = 1, EXIT_TIMER_MS = 1000 };

BEGIN_MESSAGE_MAP(CDlgExit, CQMSkinDialog)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgExit::CDlgExit(int nSeconds, CWnd* pParent) : CQMSkinDialog(IDD, pParent), m_countdown(nSeconds) {
  SetSkinName("exit");
}

BOOL CDlgExit::OnInitDialog() {
  m_wndExit.LoadSkin(this, IDC_EXIT_TRUST, GetSkinSection(), "IDCTRUSTEXIT", 0, 0, TRUE);
  m_wndCancel.LoadSkin(this, IDCANCEL, GetSkinSection(), "IDCANCEL", 0, 0, TRUE);
  // Staying is the default, so the Enter key does not leave the game.
  SetDefID(IDCANCEL);
  GotoDlgCtrl(&m_wndCancel);
  SetDlgItemInt(IDC_EXIT_SECONDS, (UINT)m_countdown.Left(), FALSE);
  SetTimer(EXIT_TIMER, EXIT_TIMER_MS, NULL);
  m_wndCaptionBar.ShowButton(0, 0);
  if (GetParent()) CenterWindow();
  return FALSE;  // the focus is set
}

BOOL CDlgExit::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The leave button answers 1 (IDOK's value), the cancel button IDCANCEL.
  if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == IDC_EXIT_TRUST || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(LOWORD(wParam));
    return TRUE;
  }
  return CQMSkinDialog::OnCommand(wParam, lParam);
}

void CDlgExit::OnTimer(UINT nIDEvent) {
  if (nIDEvent != EXIT_TIMER) return;
  // Tick fails on the tick after 0 was shown: from 10, ten ticks show 9 down to 0 and the eleventh
  // closes the dialog.
  if (!m_countdown.Tick()) {
    EndDialog(IDCANCEL);
    return;
  }
  CString text;
  text.Format("%d", m_countdown.Left());
  SetDlgItemText(IDC_EXIT_SECONDS, text);
}

void CDlgExit::OnDestroy() {
  CQMSkinDialog::OnDestroy();
  KillTimer(EXIT_TIMER);
}
