// The draw window of prop 11005: the user draws again up to the number of
// uses allowed, one use message per press of "again", and ends with
// "done" (or when the count-down runs out). Hidden between uses.
#pragma once

#include "gamewnd/props/PropWnd.h"
#include "gamewnd/props/PropWndModel.h"

class CItemDlgMopai : public CPropWnd {
 public:
  explicit CItemDlgMopai(IClientFrame* pFrame) : CPropWnd(pFrame) {}
  ~CItemDlgMopai() override;

  // The hidden pop-up "ItemDlgMopai"; FALSE when it cannot be made.
  BOOL Create();
  void Show(int seconds, uint32_t value, uint32_t param1, uint32_t param2, int allowed);
  void OnAgain();
  // Done (also the frame's cancel and the end of the count-down).
  void OnCancel();
  void Cancel() { OnCancel(); }
  // The latest result for 11005: the flag its finish passes on.
  void SetFinishFlag(int flag) { m_model.SetFinishFlag(flag); }
  void ApplyTheme(CGameTheme* theme);
  void Draw() override;

  const CPropDrawModel& Model() const { return m_model; }
  CSkinButton m_btnAgain, m_btnDone;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  CPropCountdown& Countdown() override { return m_model.m_time; }
  void OnTimeUp() override;
  DECLARE_MESSAGE_MAP()

 private:
  void Act(const PROP_DRAW_ACTION& action, uint32_t currentProp);
  CPropDrawModel m_model;
};
