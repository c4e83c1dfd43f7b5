// The fans of a refused win claim as the client itself evaluated them,
// three lines at a time with a scroll bar for more, the fan total and a
// countdown after which the list hides.
#pragma once

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinScrollBar.h"
#include "gamewnd/WinFailModel.h"
#include "mahjong/MahJongFanDetail.h"

struct FAN_RESULT;

enum { WIN_FAIL_ID_SCROLL = 150 };

class CDlgWinFail : public CGameWnd {
 public:
  explicit CDlgWinFail(IClientFrame* pFrame) : CGameWnd(pFrame) {}
  ~CDlgWinFail() override;

  BOOL Create();
  // The result is not owned; seconds -1: no countdown.
  void ShowResult(const FAN_RESULT* result, int seconds);
  void ApplyTheme() { Redraw(); }
  void Draw() override;

  const FAN_DETAIL_LIST& Lines() const { return m_lines; }
  const CWinFailModel& Model() const { return m_model; }
  CSkinScrollBar* m_pScrollBar = NULL;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSkinScroll(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  const FAN_RESULT* m_pResult = NULL;
  FAN_DETAIL_LIST m_lines;
  CWinFailModel m_model;
};
