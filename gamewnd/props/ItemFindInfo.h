// The information window: what a prop revealed, a tile and a count per
// seat, shown for a number of seconds with the seconds left; its button
// hides it (the count-down goes on and ends with the timer killed).
#pragma once

#include <memory>

#include "client/ClientTile.h"
#include "gamewnd/props/PropWnd.h"
#include "gamewnd/props/PropWndModel.h"

struct PROP_FIND_INFO_MSG;

class CItemFindInfo : public CPropWnd {
 public:
  explicit CItemFindInfo(IClientFrame* pFrame) : CPropWnd(pFrame) {}
  ~CItemFindInfo() override;

  // The hidden pop-up "ItemFindInfo"; FALSE when it cannot be made.
  BOOL Create();
  void SetInfo(const PROP_FIND_INFO_MSG& info);
  void Show(int seconds);
  void Hide();
  void ApplyTheme(CGameTheme* theme);
  void Draw() override;

  const CPropFindModel& Model() const { return m_model; }
  CMahJongClientTile* Sprite() const { return m_pSprite.get(); }
  CSkinButton m_btnOK;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  CPropCountdown& Countdown() override { return m_model.m_time; }
  void OnTimeUp() override;
  DECLARE_MESSAGE_MAP()

 private:
  CPropFindModel m_model;
  std::unique_ptr<CMahJongClientTile> m_pSprite;
};
