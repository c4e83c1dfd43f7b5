// The platform's plain message box (template 29810): a text with links,
// the icon of its MB_ flags, one to three buttons with the resource
// module's captions, an optional count-down that ends it with the default
// answer, and for server questions a reply field. Escape and the window's
// close do nothing: only a button or the count-down ends it.
#pragma once

#include "framework/afxwin.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/MsgBoxParts.h"

class CQMMsgBox : public CDialog {
 public:
  enum { IDD = IDD_QM_MSGBOX };
  CQMMsgBox(LPCSTR lpszText, UINT nFlags, int nSeconds);
  CQMMsgBox(UINT nIDText, UINT nFlags, int nSeconds);
  CQMMsgBox(BOOL bReplyMode, LPCSTR lpszText, UINT nFlags, int nSeconds);

  CStatic m_wndIcon;
  CStatic m_wndCountdown;
  CQMHyperLink m_wndText;
  CButton m_wndButton[3];
  CMsgBoxParts m_box;

  BOOL OnInitDialog() override;
  void OnSetFont(CFont* pFont) override { m_box.m_pFont = pFont; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override {}
  afx_msg void OnButton(UINT nID);
  afx_msg void OnTimer(UINT nIDEvent);
  DECLARE_MESSAGE_MAP()
};
