// The library's hidden window: it reloads the skin when "ChangeThemeMsg" is
// sent or posted to it.
#pragma once

#include "framework/afxwin.h"

class CODThemeWnd : public CWnd {
 public:
  CODThemeWnd() {}
  ~CODThemeWnd() override;

  // The hidden window: no class style, no title, not visible, no parent.
  BOOL Create();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};

extern CODThemeWnd g_ODThemeWnd;
