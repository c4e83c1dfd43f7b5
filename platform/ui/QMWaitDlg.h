// The plain wait dialog (template 29800): one line of text, modeless, shown
// while the connection is made; optionally a cancel button, which (like
// Escape) only records that the user asked to cancel.
#pragma once

#include "framework/afxwin.h"
#include "res/resource.h"

class CQMWaitDlg : public CDialog {
 public:
  enum { IDD = IDD_QM_WAIT };
  // With a text, shows it at once without the cancel button.
  CQMWaitDlg(LPCSTR lpszText, BOOL bShowCancel, CWnd* pCenterWnd);
  ~CQMWaitDlg() override;

  // Creates the window on first use, lays it out for the text and shows it.
  // 0 when the window could not be created.
  BOOL Show(LPCSTR lpszText, BOOL bShowCancel);
  BOOL ShowById(UINT nIDText, BOOL bShowCancel);
  BOOL IsCancelled() const { return m_bCancelled; }

  CButton m_wndCancel;
  CStatic m_wndIcon;
  CStatic m_wndText;
  CString m_strText;
  BOOL m_bShowCancel;
  BOOL m_bCancelled;
  BOOL m_bCreated;
  CWnd* m_pCenterWnd;
  CFont* m_pFont;
  int m_nHeightWithButton;
  int m_nHeightToButton;
  int m_nHeightWithoutCaption;

  BOOL OnInitDialog() override;
  void OnSetFont(CFont* pFont) override { m_pFont = pFont; }

 protected:
  void OnOK() override {}
  void OnCancel() override { m_bCancelled = TRUE; }
  afx_msg void OnCancelButton() { m_bCancelled = TRUE; }
  DECLARE_MESSAGE_MAP()
};

// The size of a text on a window with the given font.
CSize MeasureTextExtent(CWnd* pWnd, CFont* pFont, LPCSTR lpszText);
