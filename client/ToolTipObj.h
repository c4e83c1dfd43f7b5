// The balloon tooltip manager of the table: a plain class that owns one
// pop-up window of its own class "ToolTipObjWnd", keeps the tools that
// the table's windows register, is fed every mouse message the
// application pre-translates, and shows the balloon of the tool under a
// still cursor after a delay for a while. The tool list and the balloon's
// geometry are portable (ToolTipCore.h).
#pragma once

#include <windows.h>

#include "client/ToolTipCore.h"

class CToolTipObj {
 public:
  enum { TIMER_SHOW = 1, TIMER_HIDE = 2 };
  static const char* const CLASS_NAME;

  CToolTipObj();
  virtual ~CToolTipObj();
  CToolTipObj(const CToolTipObj&) = delete;
  CToolTipObj& operator=(const CToolTipObj&) = delete;

  // Keeps the owner and the font and creates the tip window; TRUE when it
  // exists.
  BOOL Create(HWND owner, HFONT font);
  HWND GetSafeHwnd() const { return m_hWnd; }

  void AddTool(HWND wnd, const char* text, HWND notify);
  // Ignored unless 0 <= id <= 65535.
  void AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify);
  void UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify);
  void SetTool(const TOOL_ENTRY& entry) { m_tools.SetTool(entry); }
  // id -1: every tool of the window and of the windows below it.
  void RemoveWindowTools(HWND wnd, int id);
  // The tool under a screen point, or null.
  TOOL_ENTRY* FindTool(POINT screen);
  // For every message the application pre-translates (mouse messages act).
  void RelayEvent(const MSG* msg);
  // Shows the current tool's balloon with its pointer on the cursor.
  void ShowTip(const TOOL_ENTRY& tool, POINT cursor);
  void HideTip();
  void PaintBalloon(HDC dc);

  const CToolList& Tools() const { return m_tools; }
  const BALLOON_LAYOUT& Balloon() const { return m_balloon; }

  UINT m_nInitialDelay;  // ms
  UINT m_nShowTime;      // ms; 0 shows without a limit
  COLORREF m_crBorder, m_crFill, m_crText;

 protected:
  // The cursor's screen position and the timers, overridden by tests.
  virtual void GetCursor(POINT* pt) { GetCursorPos(pt); }
  virtual void ArmTimer(UINT id, UINT ms) { SetTimer(m_hWnd, id, ms, nullptr); }
  virtual void DisarmTimer(UINT id) { KillTimer(m_hWnd, id); }

 private:
  static LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT id);

  HWND m_hOwner;
  HFONT m_hFont;
  HWND m_hDesktop;
  HWND m_hWnd;
  CToolList m_tools;
  TOOL_ENTRY m_current;
  POINT m_ptLast;
  bool m_bHaveLast;
  BALLOON_LAYOUT m_balloon;
  HBRUSH m_hBorderBrush, m_hFillBrush;
  bool m_bRegistered;
};
