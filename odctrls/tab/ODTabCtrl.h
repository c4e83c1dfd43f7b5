// The library's tab control: a system tab control that paints itself from
// the skin ([ODTabCtrl]): the pane and the tabs from their pictures (one for
// the tab in front and one for those behind, per side) or, without them,
// from the skin's colours, the selected tab drawn last over its neighbours,
// the texts turned for vertical tabs. It takes over the tab control's
// up-down child once that exists.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/afxctl_std.h"
#include "odctrls/skin/ODTabCtrlSkin.h"

class CODTabCtrl : public CTabCtrl, public CODTabCtrlSkin {
  DECLARE_DYNCREATE(CODTabCtrl)

 public:
  // The drawing records carry control type ODT_TAB (101).
  // The sides tabs stand on, and the pictures by side and state.
  enum : int { SIDE_TOP, SIDE_BOTTOM, SIDE_LEFT, SIDE_RIGHT };

  CODTabCtrl();
  ~CODTabCtrl() override;

  void ApplySkin();
  void SetBackgroundColor(COLORREF colour) { m_crBackground = colour; }
  COLORREF GetBackgroundColor() const { return m_crBackground; }
  // Takes over the "msctls_updown32" child, once.
  void SubclassUpDown();
  CWnd* GetUpDown() { return m_bUpDownTaken ? &m_wndUpDown : nullptr; }
  int GetSide() const;

  // The tab's face and frame; the pane; the tab's text (called right after
  // the face for each tab). State 1 is the selected tab.
  virtual void DrawTab(LPDRAWITEMSTRUCT record);
  virtual void DrawPane(LPDRAWITEMSTRUCT record);
  virtual void DrawTabText(LPDRAWITEMSTRUCT record);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg LRESULT OnCreateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnPaintMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSizeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnInsertItemMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFontMsg(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum : int { IMAGE_PANE, IMAGE_TAB_FIRST, IMAGE_COUNT = IMAGE_TAB_FIRST + 8 };
  HBITMAP TabImage(int side, BOOL selected) const { return m_hImages[IMAGE_TAB_FIRST + 2 * side + (selected ? 1 : 0)]; }
  void FreeImages();
  LRESULT Base(UINT message, WPARAM wParam, LPARAM lParam) { return CTabCtrl::DefWindowProc(message, wParam, lParam); }

  COLORREF m_crBackground;
  int m_bUpDownTaken;
  CWnd m_wndUpDown;
  LOGFONTA m_logFont;
  HBITMAP m_hImages[IMAGE_COUNT];
};
