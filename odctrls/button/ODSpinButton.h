// The library's skinned spin button: an up-down control (made by the
// program or a dialog, attached) covered by two skinned arrow buttons (ids
// 100 and 101) over its halves. A click on an arrow acts as a click on the
// up-down control under it; the changes are checked against the range.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/button/ODButton.h"

class CODSpinButton : public CWnd {
  DECLARE_DYNAMIC(CODSpinButton)

 public:
  enum { ID_FIRST_ARROW = 100, ID_SECOND_ARROW = 101 };

  CODSpinButton();
  ~CODSpinButton() override;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(int minimum, int maximum);
  int SetPos(int pos);
  int GetPos() const { return m_state.pos; }
  const SPIN_STATE& State() const { return m_state; }
  void SetActive(BOOL active) { m_state.active = active ? 1 : 0; }
  CODButton& Arrow(int i) { return i == 0 ? m_first : m_second; }

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnDestroy();
  afx_msg void OnMove(int x, int y);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnCommandArrow(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateArrows();
  void LayoutArrows();
  void ReadControl();

  CODButton m_first;
  CODButton m_second;
  SPIN_STATE m_state;
  RECT m_rcPress;
  bool m_bCreating;
};
