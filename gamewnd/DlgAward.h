// The award panel on the table: an award line with a name and a number,
// a second line with a formatted text and a number, and short animations
// beside the numbers. A fan award's name opens that fan's help and shows
// the fan's picture as its tooltip.
#pragma once

#include <string>

#include "base/QMMessage.h"
#include "gamewnd/AwardModel.h"
#include "gamewnd/GameWnd.h"

class CDlgAward : public CGameWnd {
 public:
  explicit CDlgAward(IClientFrame* pFrame) : CGameWnd(pFrame) {}
  ~CDlgAward() override;

  // The hidden child "Award" of the frame window.
  BOOL Create();
  // A general award (GM_AWARD, header first).
  void ShowAward(const CQMMessage& msg);
  // A seat award: the blink its value and kind choose.
  void StartBlink(const CQMMessage& msg);
  void StartBlinkTimer(int selector);
  void Reset();
  void ApplyTheme() { Redraw(); }
  void Draw() override;

  const std::string& FirstText() const { return m_strFirst; }
  const std::string& SecondText() const { return m_strSecond; }
  int FirstValue() const { return m_nFirst; }
  int SecondValue() const { return m_nSecond; }
  const RECT& FanRect() const { return m_rcFan; }
  int FanIndex() const { return m_nFan; }
  int Counter(int timer) const { return timer >= 1 && timer <= 3 ? m_anCounter[timer - 1] : -1; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int Frame0Delay(int timer);
  std::string m_strFirst, m_strSecond;
  int m_nFirst = 0, m_nSecond = 0;
  RECT m_rcFan = {0, 0, 0, 0};
  int m_nFan = -1;
  HBITMAP m_hPicture = NULL;
  int m_anCounter[3] = {-1, -1, -1};
};
