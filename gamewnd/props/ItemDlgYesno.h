// The confirmation window of a prop that works on tiles of the own hand:
// the tiles the user picks on the table (up to three) appear in it, the
// number still to pick and the seconds left are drawn, and OK sends the
// use while cancel, the right button on the table or the end of the
// count-down abandons it. Hidden between uses.
#pragma once

#include <memory>

#include "client/ClientTile.h"
#include "gamewnd/props/PropWnd.h"
#include "gamewnd/props/PropWndModel.h"

class CItemDlgYesno : public CPropWnd {
 public:
  explicit CItemDlgYesno(IClientFrame* pFrame) : CPropWnd(pFrame) {}
  ~CItemDlgYesno() override;

  // The hidden pop-up "ItemDlgYesno"; FALSE when it cannot be made.
  BOOL Create();
  void Show(int seconds, int tileCount);
  void AddTile(uint32_t code);
  void RemoveTile(uint32_t code);
  void EnableOK(BOOL enable);
  // OK: the use is sent, the picked tiles lose their marks, hidden.
  void OnYes();
  // Cancel (also the frame's): the use is abandoned, marks cleared, hidden.
  void OnNo();
  void Cancel() { OnNo(); }
  void ApplyTheme(CGameTheme* theme);
  void Draw() override;

  const CPropConfirmModel& Model() const { return m_model; }
  CMahJongClientTile* Sprite(int i) const { return m_apSprite[i].get(); }
  CSkinButton m_btnOK, m_btnCancel;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  CPropCountdown& Countdown() override { return m_model.m_time; }
  void OnTimeUp() override;
  DECLARE_MESSAGE_MAP()

 private:
  // Every picked tile's mark on the own hand and the sprites cleared.
  void ClearTiles();
  void PlaceSprites();

  CPropConfirmModel m_model;
  std::unique_ptr<CMahJongClientTile> m_apSprite[CPropConfirmModel::MAX_TILES];
};
