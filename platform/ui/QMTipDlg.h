// The tip window: a web page the server asks for, shown in the system's web
// browser control inside the custom frame, centred on its parent, with its
// own title in the caption. One object serves every tip: each Open
// re-creates the window; closing goes to "about:blank" and hides it.
#pragma once

#include "framework/webbrowser2.h"
#include "platform/ui/QMFrameDialog.h"
#include "platform/ui/TipMessage.h"
#include "res/resource.h"

class CQMMessage;

class CQMTipDlg : public CQMFrameDialog {
 public:
  enum { IDD = IDD_QM_TIP };
  explicit CQMTipDlg(CWnd* pParentWnd);
  ~CQMTipDlg() override;

  // Destroys any window, creates it again with its pictures, region and
  // browser, and sizes it; 1 when the window is up.
  int Open(int nWidth, int nHeight);
  void Resize(int nWidth, int nHeight);
  // A non-empty title shows as "温馨提示 - " and the title.
  void SetTitle(LPCSTR lpszTitle);
  // Shows the page (only web addresses and "about:blank") and the window;
  // 0 without the window or browser, or for an address refused.
  int Navigate(LPCSTR lpszAddress);

  void DrawFrame() override;
  // The region of the window: its rectangle less the corners' outsides.
  void BuildRegion();

  CString m_strAddress;
  CWebBrowser2 m_browser;
  CString m_strTitle;
  CRect m_rcBrowser;
  int m_nWidth;
  int m_nHeight;
  CFont m_titleFont;

 protected:
  // The close button, Escape and the page closing itself.
  void OnCancel() override;
  void OnOK() override {}
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void OnWindowClosing(BOOL bIsChildWindow, BOOL* pCancel);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  CWnd* m_pTipParent;
};

// The server's tip (the body of PM_TIP): for a non-empty address, the tip
// window is made once in *ppTipWnd (owner pOwner), opened at the size asked
// for, titled and navigated. 1 when the page was shown. The caller turns the
// connection's notifications off around it.
int QMShowTip(CWnd** ppTipWnd, CWnd* pOwner, const CQMMessage& msg);
int QMShowTip(CWnd** ppTipWnd, CWnd* pOwner, const TIP_MSG& tip);
