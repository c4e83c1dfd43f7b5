// A view that shows one list control inside a scroll-bar container over its
// whole client area; made by dynamic creation through its runtime class.
#pragma once

#include "framework/afxview.h"
#include "odctrls/listctrl/ODListCtrl.h"
#include "odctrls/scroll/SBContainerWnd.h"

class CODListView : public CView {
  DECLARE_DYNCREATE(CODListView)

 public:
  CODListView() {}
  virtual CODListCtrl* GetListCtrl() { return &m_list; }
  CSBContainerWnd* GetContainer() { return &m_container; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}
  afx_msg LRESULT OnSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  BOOL m_bInitialised = FALSE;
  CSBContainerWnd m_container;
  CODListCtrl m_list;
  DWORD m_dwListStyle = 0;
};
