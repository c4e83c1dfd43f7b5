// The skinned message box (template 29733, skin name "MsgBox"): the plain
// box's behaviour inside a skinned dialog, with skinned buttons, the icon
// of its kind from the layout file (or the system's) drawn at 32 x 32, and
// no close button on its caption.
#pragma once

#include "platform/ui/CoolButton.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/MsgBoxParts.h"
#include "platform/ui/QMSkinDialog.h"

class CQMSkinMsgBox : public CQMSkinDialog {
 public:
  enum { IDD = IDD_QM_SKIN_MSGBOX };
  CQMSkinMsgBox(LPCSTR lpszText, UINT nFlags, int nSeconds);
  CQMSkinMsgBox(UINT nIDText, UINT nFlags, int nSeconds);
  CQMSkinMsgBox(BOOL bReplyMode, LPCSTR lpszText, UINT nFlags, int nSeconds);
  ~CQMSkinMsgBox() override;

  CStatic m_wndIcon;
  CStatic m_wndCountdown;
  CQMHyperLink m_wndText;
  CCoolButton m_wndButton[3];
  CMsgBoxParts m_box;
  HICON m_hIcon;      // from a file (owned) or the system's
  BOOL m_bIconOwned;

  BOOL OnInitDialog() override;
  void OnSetFont(CFont* pFont) override { m_box.m_pFont = pFont; }
  void OnPostPaint(CDC* pDC) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override {}
  afx_msg void OnButton(UINT nID);
  afx_msg void OnTimer(UINT nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  CRect m_rcIcon;
};
