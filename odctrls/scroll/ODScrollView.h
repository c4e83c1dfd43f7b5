// A view filled by a scroll-bar container holding a scroll control: the
// control takes the view's creation style (its low 16 bits) and the focus.
#pragma once

#include "framework/afxview.h"
#include "odctrls/scroll/ODScrollCtrl.h"
#include "odctrls/scroll/SBContainerWnd.h"

class CODScrollView : public CView {
  DECLARE_DYNCREATE(CODScrollView)

 public:
  CODScrollView();
  ~CODScrollView() override;

  virtual CODScrollCtrl* GetScrollCtrl() { return &m_wndScrollCtrl; }
  CSBContainerWnd* GetContainer() { return &m_wndContainer; }

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC*) override {}

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_bInitialised;
  CSBContainerWnd m_wndContainer;
  CODScrollCtrl m_wndScrollCtrl;
  DWORD m_dwCtrlStyle;
};
