// The skinned wait dialog: a CODDialog on the resource module's template
// [ODWaitDlg] DialogID, with the caller's title and text, a progress bar
// stepped on a timer in the skin's mode, an image and a button that ends
// the wait.
#pragma once

#include "odctrls/button/ODButton.h"
#include "odctrls/dialog/ODDialog.h"
#include "odctrls/skin/ODWaitDlgSkin.h"
#include "odctrls/static/ODProgress.h"
#include "odctrls/static/ODStatic.h"

class CODWaitDlg : public CODDialog, public CODWaitDlgSkin {
  DECLARE_DYNAMIC(CODWaitDlg)

 public:
  enum { TIMER_STEP = 1000 };

  CODWaitDlg(const char* title, const char* text, CWnd* parent = NULL);

  static void LoadSkin() { CODWaitDlgSkin::LoadSkin(); }
  // The bar's range, step and the timer's period (ms); before DoModal.
  void SetProgress(int lower, int upper, int step, int period);
  // Modal on the template; -1 when the skin names no template the resource
  // module holds.
  INT_PTR DoModal() override;
  BOOL Create(CWnd* parent);

  CODProgress& GetProgress() { return m_progress; }
  CODStatic& GetText() { return m_text; }
  CODButton& GetButton() { return m_button; }
  int GetMode() const { return m_nMode; }
  void SetMode(int mode) { m_nMode = mode; }

 protected:
  BOOL OnInitDialog() override;
  void OnSkinApplied() override;
  void DrawClient(CDC* pDC, const RECT& client) override;
  afx_msg void OnTimer(UINT id);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strTitle, m_strText;
  CODProgress m_progress;
  CODStatic m_text;
  CODButton m_button;
  CODAnimImage m_image;
  int m_nMode;
  int m_nLower, m_nUpper, m_nStep, m_nPeriod;
};
