// The drop list of the combo-box variant whose list is a list control: a
// popup holding a scroll-bar container with a one-selection list control.
// Enter takes the focused row as the choice (WM_COMMAND with
// ODLVN_ITEMCHANGED to the owner), Escape and the focus leaving close it;
// Enter and Escape go no further (the owner's dialog never sees them).
// The owner is the combo box (through IComboLCOwner).
#pragma once

#include "odctrls/ODNcMgrWnd.h"
#include "odctrls/listctrl/ODListCtrl.h"
#include "odctrls/scroll/SBContainerWnd.h"

// What the drop list needs of its combo box.
class IComboLCOwner {
 public:
  virtual ~IComboLCOwner() {}
  virtual HWND OwnerWindow() = 0;
  virtual void SetDroppedState(BOOL dropped, BOOL cancelled) = 0;
  // The popup lost the focus and is hidden: closed as cancelled.
  virtual void DropListLostFocus() { SetDroppedState(FALSE, TRUE); }
};

class CODComboLC : public CODNcMgrWnd {
  DECLARE_DYNCREATE(CODComboLC)

 public:
  CODComboLC() {}
  ~CODComboLC() override;

  void SetOwnerCombo(IComboLCOwner* owner) { m_pOwner = owner; }
  CODListCtrl* GetListCtrl() { return m_pList; }
  CSBContainerWnd* GetContainer() { return m_pContainer; }
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg LRESULT OnCreateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseWheelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }
  afx_msg LRESULT OnKillFocusMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void Hide();

  CSBContainerWnd* m_pContainer = nullptr;
  CODListCtrl* m_pList = nullptr;
  IComboLCOwner* m_pOwner = nullptr;
};
