// What the three prop windows share: a hidden pop-up of the frame, shaped
// by its background picture, placed at its theme rectangle (in the frame's
// client coordinates), dragged by its body, with skin buttons, numbers
// drawn in the prop windows' font, and a one-second count-down on timer 1.
#pragma once

#include "client/GameTheme.h"
#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/props/PropUse.h"
#include "gamewnd/props/PropWndModel.h"

// Command ids of the windows' buttons.
enum {
  IDC_ITEMFIND_OK = 162,
  IDC_ITEMYESNO_OK = 165,
  IDC_ITEMYESNO_CANCEL = 166,
  IDC_ITEMMOPAI_AGAIN = 167,
  IDC_ITEMMOPAI_DONE = 168,
};

// The colours of the windows' numbers.
const COLORREF PROP_NUMBER_COLOUR = 0x4FB64F;
const COLORREF PROP_COUNT_COLOUR = 0xEEE0CD;

class CPropWnd : public CGameWnd {
 public:
  explicit CPropWnd(IClientFrame* pFrame) : CGameWnd(pFrame) {}
  // The props object the windows report to (may stay null: nothing is
  // reported).
  void SetPropUse(IPropUse* use) { m_pUse = use; }

 protected:
  // The default creation, the window's shape from its picture (key colour
  // magenta, a 20-pixel scan border) and its back image at rect's size;
  // -1 with a log line on failure.
  int CreateShaped(LPCREATESTRUCT cs, const char* name, HBITMAP picture, const ThemeRect& rect);
  // A visible owner-drawn button of a 4-cell strip at the rectangle's
  // top-left corner (the strip gives its size).
  BOOL CreateButton(CSkinButton& button, UINT id, const ThemeRect& rect, HBITMAP strip);
  // Moves the window to the rectangle, converted to the screen.
  void MoveToTheme(const ThemeRect& rect);
  // The back image begins with the window's picture; under the sprite
  // list's lock (the theme's memory DC).
  void DrawBackground(HBITMAP picture, const ThemeRect& rect);
  // "%d" of value at (x, y) of the back image in the windows' font.
  void DrawNumber(int x, int y, int value, COLORREF colour);
  // Starts timer 1 at 1000 ms unless seconds is -1.
  void StartCountdown(int seconds);
  // The window's count-down, and what it does when the time is up (timer
  // 1 ticks it; until then each tick redraws).
  virtual CPropCountdown& Countdown() = 0;
  virtual void OnTimeUp() = 0;

  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  IPropUse* m_pUse = nullptr;
};
