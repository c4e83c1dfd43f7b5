// The skinned About box (template 29891, skin name "About"): the program's
// icon beside two texts made from the version values that start-up
// recorded (description, product, version and special build; company and
// copyright), and a skinned OK button. Always 332 x 85 pixels inside the
// skin's borders and caption; run modally.
#pragma once

#include "platform/ui/CoolButton.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/QMSkinDialog.h"

class CQMAboutDlg : public CQMSkinDialog {
 public:
  enum { IDD = IDD_QM_ABOUT };
  // nIconId: an icon group of the resource module (the main window passes
  // 122).
  explicit CQMAboutDlg(int nIconId, CWnd* pParentWnd = NULL);

  CString m_strText1;
  CString m_strText2;
  CCoolButton m_wndOK;
  CQMHyperLink m_wndText1;
  CQMHyperLink m_wndText2;
  int m_nIconId;
  HICON m_hIcon;

  BOOL OnInitDialog() override;
  void OnPostPaint(CDC* pDC) override;

 protected:
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
