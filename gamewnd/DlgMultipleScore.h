// The choice of the coming hand's stake multiplier: up to five buttons
// labelled with the base times 1, 2, 4, 8 and 16, a prompt, a two-digit
// countdown and a flag over the default. A click, or the end of the
// countdown, answers the offer with GM_MULTIPLE, once.
#pragma once

#include "gamewnd/GameWnd.h"
#include "gamewnd/MultipleScoreModel.h"
#include "gamewnd/SkinButton.h"

enum { MULTIPLE_ID_FIRST = 140 };

class CDlgMultipleScore : public CGameWnd {
 public:
  explicit CDlgMultipleScore(IClientFrame* pFrame) : CGameWnd(pFrame) {}
  ~CDlgMultipleScore() override;

  BOOL Create();
  void ShowChoice(uint32_t offer, int32_t seconds);
  void OnChoice(int index);
  void SendDefault();
  void ApplyTheme(CGameTheme* theme);
  void Draw() override;

  const CMultipleScoreModel& Model() const { return m_model; }
  const CString& Prompt() const { return m_strPrompt; }
  CSkinButton m_aButton[MULTIPLE_BUTTONS];
  CMultipleScoreModel m_model;
  int& m_bArmed = m_model.m_bArmed;  // the frame sets it: the next choice is sent

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT nIDEvent);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Send(int index);
  void MoveToTheme(BOOL repaint);
  CString m_strPrompt;
  POINT m_ptPrompt = {0, 0};
  HFONT m_hFont = NULL;
};
