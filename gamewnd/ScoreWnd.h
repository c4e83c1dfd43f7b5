// The table's score board: a row per finished hand (or server summary)
// with each player's score change, the running totals last, the own
// column tinted, a clicked row highlighted, a tooltip with each player's
// full name and total over the column headers, and a scroll bar when the
// rows do not fit. Hidden again by its OK button.
#pragma once

#include <memory>

#include "client/ClientTile.h"
#include "gamewnd/GameWnd.h"
#include "gamewnd/ResultLayout.h"
#include "gamewnd/ScoreBoardModel.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/SkinScrollBar.h"

enum {
  SCORE_ID_OK = 137,
  SCORE_ID_SCROLL = 138,
  WM_SCORE_TOOL_TEXT = WM_USER + 0x22,  // the tooltip manager's request, lParam its TOOL_ENTRY
};

class CScoreWnd : public CGameWnd {
 public:
  explicit CScoreWnd(IClientFrame* pFrame) : CGameWnd(pFrame) {}
  ~CScoreWnd() override;

  BOOL Create();
  // A row: the hand number, one change per player, the hand's result or
  // null; nonzero when the board was redrawn.
  int AddRound(int round, const int32_t changes[4], const FAN_RESULT* fan);
  void Show();
  void ApplyTheme(CGameTheme* theme);
  void Draw() override;

  const CScoreBoardModel& Model() const { return m_model; }
  SCORE_BOARD_LAYOUT Layout() const;
  CSkinButton m_btnOk;
  CSkinScrollBar* m_pScrollBar = NULL;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnOk();
  afx_msg LRESULT OnSkinScroll(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnToolText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateScrollBar(bool moved);
  CScoreBoardModel m_model;
  HBRUSH m_hRowBrush = NULL, m_hColBrush = NULL;
  std::unique_ptr<CMahJongClientTile> m_apSprite[26];  // made with the board; nothing draws them
};
