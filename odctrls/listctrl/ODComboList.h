// The combo box whose drop list is a list control: the combo box's face,
// edit part, drop button, messages and notifications, with a CODComboLC
// popup in place of the list box. The current item is the list's focused
// row; Enter or a click on a row in the open list chooses it (the row's
// first cell becomes the text), Escape or the focus leaving the popup
// cancels. The program fills the list through GetListCtrl.
#pragma once

#include "odctrls/combo/ODComboBox.h"
#include "odctrls/listctrl/ODComboLC.h"

class CODComboList : public CODComboBox, public IComboLCOwner {
  DECLARE_DYNAMIC(CODComboList)

 public:
  CODComboList();
  ~CODComboList() override;

  CODComboLC* GetComboLC() { return &m_dropLC; }
  // The drop list's list control (null before the combo box is made).
  CODListCtrl* GetListCtrl();

  // A row at the end with the text in its first cell (when the list has no
  // column yet, one as wide as the list is made, without a header).
  int AddString(LPCSTR text) override;
  int GetCount() override;
  int GetCurSel() override;
  int SetCurSel(int index) override;
  void GetLBText(int index, CString& out) override;
  void ShowDropDown() override;
  void DrawCurItem(CDC* dc, const RECT* rect) override;

  // IComboLCOwner.
  HWND OwnerWindow() override { return m_hWnd; }
  // Also the combo box's: a cancelled list gives back the row it was
  // opened on (keys may have moved the list's focus).
  void SetDroppedState(BOOL dropped, BOOL cancel) override;
  void DropListLostFocus() override { CODComboBox::DropListLostFocus(); }

 protected:
  BOOL CreateDropList() override;
  void HideDropList() override;
  CSBContainerWnd* GetDropContainer() override { return m_dropLC.GetContainer(); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnCheckFocusMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  // The list's focused row becomes the choice; the list closes.
  void Choose();

  CODComboLC m_dropLC;
  int m_nOpenSel = -1;  // the current row when the list opened
};
