// The question put when the player leaves during a hand: leave (the game
// plays the hand on for the user) or stay. It answers by itself with
// IDCANCEL when its count-down runs out.
#pragma once

#include "gamewnd/dialogs/GameDialogRules.h"
#include "platform/ui/CoolButton.h"
#include "platform/ui/QMSkinDialog.h"

class CDlgExit : public CQMSkinDialog {
 public:
  enum { IDD = IDD_GAME_EXIT };
  // Seconds above 0, else 10.
  CDlgExit(int nSeconds, CWnd* pParent);
  int SecondsLeft() const { return m_countdown.Left(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CExitCountdown m_countdown;
  CCoolButton m_wndExit;
  CCoolButton m_wndCancel;
};
