/*
 * Reports the end of a cell edit through ListSendEndEdit, on focus loss or a direct Finish call.
 */
#include "odctrls/listctrl/ODListCombo.h"

#include "odctrls/listctrl/ODListEdit.h"

IMPLEMENT_DYNAMIC(CODListCombo, CComboBox)

BEGIN_MESSAGE_MAP(CODListCombo, CComboBox)
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMsg)
  ON_CONTROL_REFLECT(CBN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

void CODListCombo::OnKillFocusReflect() { Finish(); }

void CODListCombo::Finish() {
  if (m_bEnded || !m_hWnd) return;
  // Set before the send, so re-entry returns early.
  m_bEnded = TRUE;
  ListSendEndEdit(m_hWnd, m_nRow, m_nColumn, 0, m_nEndKey);
}
