// A window that shows the button face while it is disabled.
#pragma once

#include "framework/afxwin.h"

class CODListDisabledWnd : public CWnd {
  DECLARE_DYNAMIC(CODListDisabledWnd)

 public:
  CODListDisabledWnd() {}

 protected:
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
