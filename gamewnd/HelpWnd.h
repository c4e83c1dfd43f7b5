// The help window: the game's local help pages in the system's web browser
// control (the index, or one fan's anchor), a close button and a link to
// the game's site. A skinned pop-up dragged by its body.
#pragma once

#include <string>

#include "framework/webbrowser2.h"
#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "platform/ui/QMHyperLink.h"

enum {
  IDC_HELPWND_BROWSER = 1,
  IDC_HELPWND_CLOSE = 137,
  IDC_HELPWND_LINK = 0xFFFF,
};

class CHelpWnd;

// The link over the help window's picture: its background is the window's
// back image under it.
class CHelpLink : public CQMHyperLink {
 public:
  CHelpWnd* m_pOwner = nullptr;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};

class CHelpWnd : public CGameWnd {
 public:
  explicit CHelpWnd(IClientFrame* pFrame);
  ~CHelpWnd() override;

  // The hidden pop-up "HelpWnd"; FALSE when its creation failed (also
  // when the browser control cannot be made).
  BOOL Create();
  // Opens fan's anchor (-1: the index) and shows the window at its place.
  void ShowFan(int nFan);
  void Navigate(int nFan);
  void Hide();
  // The link's address from the table; the link shows it at once.
  void SetTitle(LPCSTR lpszText);
  void ApplyTheme(CGameTheme* pTheme);
  // The address the link shows: the table's, the language file's or the
  // resource module's.
  CString GetGameTitle() const;
  void Draw() override;

  CSkinButton m_btnClose;
  CWebBrowser2 m_browser;
  CHelpLink m_link;
  CRect m_rcLink;
  CString m_strLink;
  // The last address handed to the browser.
  std::string m_strLastUrl;
  // The back image under the link, without the text it covers.
  CBackImage m_linkBack;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnCloseButton();
  DECLARE_MESSAGE_MAP()

 private:
  void SetLinkText();
};
