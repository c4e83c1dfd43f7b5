// A combo box a list's parent may put over a cell as its own editor (the
// window of ODLVN_BEGINEDIT): it wants every key and reports the end of the
// edit once when it loses the focus, as the list's own editor does.
#pragma once

#include "framework/afxctl_std.h"

class CODListCombo : public CComboBox {
  DECLARE_DYNAMIC(CODListCombo)

 public:
  CODListCombo(int row, int column) : m_nRow(row), m_nColumn(column) {}
  void SetEndKey(int key) { m_nEndKey = key; }
  void Finish();

 protected:
  afx_msg LRESULT OnGetDlgCodeMsg(WPARAM, LPARAM) { return DLGC_WANTALLKEYS; }
  afx_msg void OnKillFocusReflect();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bEnded = FALSE;
  int m_nRow;
  int m_nColumn;
  int m_nEndKey = VK_RETURN;
};
