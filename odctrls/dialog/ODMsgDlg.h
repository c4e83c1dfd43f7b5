// The skinned message dialog: a CODDialog on the resource module's template
// [ODMsgDlg] DialogID with the caller's text and title, the buttons of the
// box type (the template's four, shown, captioned and placed as the type
// asks), the icon of the type, and an optional count-down in its caption
// that ends the dialog with -1.
#pragma once

#include "odctrls/button/ODButton.h"
#include "odctrls/dialog/ODDialog.h"
#include "odctrls/skin/ODMsgDlgSkin.h"
#include "odctrls/static/ODStatic.h"

class CODMsgDlg : public CODDialog, public CODMsgDlgSkin {
  DECLARE_DYNAMIC(CODMsgDlg)

 public:
  enum { TIMER_COUNT = 1001 };

  // seconds above 0 count down in the caption once a second.
  CODMsgDlg(const char* text, const char* title, UINT type, int seconds = 0, CWnd* parent = NULL);

  static void LoadSkin() { CODMsgDlgSkin::LoadSkin(); }
  // The answer (IDOK ...), -1 when the count ran out or the template is
  // missing.
  INT_PTR DoModal() override;
  BOOL Create(CWnd* parent);

  int GetCount() const { return m_nCount; }
  // The button of a template slot (0 to 3).
  CODButton& GetButton(int slot) { return m_buttons[slot]; }
  int ButtonCount() const { return m_nButtons; }
  int ButtonSlot(int i) const { return m_layout[i].slot; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnSkinApplied() override;
  void DrawClient(CDC* pDC, const RECT& client) override;
  afx_msg void OnTimer(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowCount();
  int ButtonId(int slot) const;

  CString m_strText, m_strTitle;
  UINT m_nType;
  int m_nCount;
  CODStatic m_text;
  CODButton m_buttons[4];
  MESSAGE_BUTTON m_layout[3];
  int m_nButtons;
  CODAnimImage m_icon;
};
