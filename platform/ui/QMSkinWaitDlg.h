// The skinned wait dialog (template 29734, skin name "Wait" unless the
// creator gives another): one line of text beside an icon, modeless, shown
// while the connection is made; optionally a cancel button, which (like
// Escape and the caption's close command) only records that the user asked
// to cancel.
#pragma once

#include "platform/ui/CoolButton.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/QMSkinDialog.h"

class CQMSkinWaitDlg : public CQMSkinDialog {
 public:
  enum { IDD = IDD_QM_SKIN_WAIT };
  // With a text, shows it at once without the cancel button or title.
  CQMSkinWaitDlg(LPCSTR lpszText, BOOL bShowCancel, CWnd* pCenterWnd, LPCSTR lpszSkinName);
  ~CQMSkinWaitDlg() override;

  // Creates the window on first use, lays it out for the text and shows it.
  // 0 when the window could not be created.
  BOOL Show(LPCSTR lpszText, BOOL bShowCancel, BOOL bShowTitle);
  BOOL ShowById(UINT nIDText, BOOL bShowCancel, BOOL bShowTitle);
  BOOL IsCancelled() const { return m_bCancelled; }

  CStatic m_wndIcon;
  CCoolButton m_wndCancel;
  CQMHyperLink m_wndText;
  CString m_strText;
  BOOL m_bShowCancel;
  BOOL m_bCancelled;
  BOOL m_bCreated;
  HICON m_hIcon;  // from the skin's "Icon" file
  CWnd* m_pCenterWnd;
  CFont* m_pFont;

  BOOL OnInitDialog() override;
  void OnSetFont(CFont* pFont) override { m_pFont = pFont; }
  void OnPostPaint(CDC* pDC) override;

 protected:
  void OnOK() override {}
  void OnCancel() override { m_bCancelled = TRUE; }
  afx_msg void OnCancelCommand() { m_bCancelled = TRUE; }
  DECLARE_MESSAGE_MAP()
};
