// A layered window that fades in once hidden and shown again, and hides
// when the pointer leaves its stay rectangle, passing the move on to the
// window under the pointer.
#pragma once

#include "framework/afxwin.h"

class CODFadeWnd : public CWnd {
  DECLARE_DYNAMIC(CODFadeWnd)

 public:
  CODFadeWnd() {}
  void SetOwnerWnd(CWnd* owner) { m_pOwner = owner; }
  void SetFade(BOOL on) { m_bFade = on; }
  void SetStayRect(const RECT& screen) { m_stay = screen; }
  void Hide();
  int Alpha() const { return m_nAlpha; }

 protected:
  afx_msg LRESULT OnTimerMsg(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseMoveMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyAlpha();

  CWnd* m_pOwner = nullptr;
  BOOL m_bFade = FALSE;
  int m_nAlpha = 0;
  RECT m_stay = {0, 0, 0, 0};
};
