// The exchange notice: a small shaped pop-up from the table theme with
// three buttons: the first web page, the exchange dialog, the second web
// page. A right click hides it.
#pragma once

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"

class CExchangeWnd : public CGameWnd {
 public:
  explicit CExchangeWnd(IClientFrame* pFrame);

  // The hidden pop-up owned by the frame ("ExchangeWnd").
  BOOL Create() { return CreatePopup("ExchangeWnd"); }
  // At the theme's rectangle, shown and drawn.
  void Show();
  // After a theme change: the back image drawn again.
  void ApplyTheme();
  void Draw() override;

  CSkinButton m_aButton[3];  // commands 188, 189, 190 at the theme's points 0, 1, 2

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnPage1();
  afx_msg void OnExchange();
  afx_msg void OnPage2();
  DECLARE_MESSAGE_MAP()
};
