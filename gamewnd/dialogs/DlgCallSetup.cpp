/*
 * Runs a small dialog with two check boxes and hands their state to WriteCallChoices. ShowAt sets
 * both boxes afresh at each showing, so choices do not carry over, and GetChoices leaves the
 * request untouched while there is no window.
 */
#include "gamewnd/dialogs/DlgCallSetup.h"

#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "gamewnd/dialogs/GameDialogRules.h"

BEGIN_MESSAGE_MAP(CDlgCallSetup, CQMSkinDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CDlgCallSetup::CDlgCallSetup(IClientFrame* pFrame, CWnd* pParent) : CQMSkinDialog(IDD, pParent), m_pFrame(pFrame) {
  SetSkinName("CallSetup");
}

BOOL CDlgCallSetup::Create() { return CQMSkinDialog::Create(IDD, m_pParentWnd); }

int CDlgCallSetup::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CQMSkinDialog::OnCreate(lpCreateStruct) == -1) return -1;
  m_wndCaptionBar.ShowButton(0, 0);
  return 0;
}

BOOL CDlgCallSetup::OnInitDialog() { return TRUE; }

void CDlgCallSetup::ShowAt(int nShow) {
  if (!m_hWnd) return;
  if (!nShow) {
    ShowWindow(SW_HIDE);
    return;
  }
  CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL;
  if (frame && frame->m_hWnd) {
    // A minimised frame has no useful client position, so it is restored, without taking the
    // focus, before ClientToScreen is asked.
    if (frame->IsIconic()) frame->ShowWindow(SW_SHOWNOACTIVATE);
    if (const CGameTheme* theme = m_pFrame->GetTheme()) {
      POINT at = {theme->CallSetupWnd.ptWnd.x, theme->CallSetupWnd.ptWnd.y};
      frame->ClientToScreen(&at);
      SetWindowPos(NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  SendDlgItemMessage(IDC_CALL_WIN_RESTRICTION, BM_SETCHECK, 0, 0);
  SendDlgItemMessage(IDC_CALL_KONG, BM_SETCHECK, 0, 0);
  const TABLE_INFO* table = m_pFrame ? m_pFrame->GetTableInfo() : NULL;
  CWnd* restriction = GetDlgItem(IDC_CALL_WIN_RESTRICTION);
  // An earlier showing may have disabled the box, so it is enabled before the table is looked at.
  if (restriction) restriction->EnableWindow(TRUE);
  // A nonzero option fixes the restriction: the box is checked and cannot be changed, and
  // GetChoices still reads it as checked, since a disabled box answers BM_GETCHECK.
  if (table && table->nTableOption != 0) {
    SendDlgItemMessage(IDC_CALL_WIN_RESTRICTION, BM_SETCHECK, 1, 0);
    if (restriction) restriction->EnableWindow(FALSE);
  }
  ShowWindow(SW_SHOW);
}

void CDlgCallSetup::GetChoices(uint8_t* pRequest, size_t nSize) {
  if (!m_hWnd) return;
  WriteCallChoices(pRequest, nSize, SendDlgItemMessage(IDC_CALL_WIN_RESTRICTION, BM_GETCHECK, 0, 0) == 1,
                   SendDlgItemMessage(IDC_CALL_KONG, BM_GETCHECK, 0, 0) == 1);
}
