// The pan-mode window of a scroll control: a small round window with the
// pan cursor drawn in it, which closes itself on its timer once the pan is
// over. Nothing in the program starts a pan; the window is kept with its two
// handlers.
#pragma once

#include "framework/afxwin.h"

class CODPanWnd : public CWnd {
 public:
  enum : UINT_PTR { TIMER_PAN = 0xE000 };
  CODPanWnd() : m_bEndPan(0), m_hCursor(NULL) {}

  int m_bEndPan;
  HCURSOR m_hCursor;

 protected:
  afx_msg void OnTimer(UINT id);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
