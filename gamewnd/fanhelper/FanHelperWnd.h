// The fan helper: a skinned pop-up in which the user builds a hand (the own
// hand is loaded into it), replaces single tiles with the tile picker,
// groups tiles into chows, pungs and kongs with the meld menu, ticks the
// win conditions and has the judge evaluate the hand; the fans found, their
// points and the total are listed. Nothing is sent to the server. The hand
// itself is CFanHelperHand; this window draws it and handles the input.
//
// The frame deletes the helper with Close(): the picker, the meld menu and
// the message box run modal loops inside this window's handlers, and a
// server message handled in such a loop may close the helper; the window
// then goes only once the handler has returned.
#pragma once

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/SkinScrollBar.h"
#include "gamewnd/fanhelper/FanHelperHand.h"

enum {
  IDC_FANHELPER_EVALUATE = 151,
  IDC_FANHELPER_LOAD = 152,
  IDC_FANHELPER_HIDE = 153,
  IDC_FANHELPER_CLEAR = 164,
  IDC_FANHELPER_SCROLLBAR = 170,
};

class CFanHelperWnd : public CGameWnd {
 public:
  explicit CFanHelperWnd(IClientFrame* pFrame);
  ~CFanHelperWnd() override;

  // The hidden pop-up "FanHelper" at the theme's rectangle, owned by the
  // frame; FALSE when its creation failed.
  BOOL Create();
  // Deletes the helper, or, inside one of its modal runs, hides it and
  // deletes it once the run's handler has returned. The pointer is not to
  // be used afterwards.
  void Close();

  void ShowIfOwnerVisible(int nCmdShow);
  void EnableLoadButton(BOOL bEnable);
  void HighlightLoadButton(BOOL bLatched);
  void ApplyTheme();
  // Judges the edited hand (nothing for a hand without slots; a flower in
  // the slots is no win without the judge) and shows the result.
  int Evaluate();

  void Draw() override;

  // What the list area shows.
  enum Panel { PANEL_NONE, PANEL_HINT, PANEL_RESULT, PANEL_NO_WIN };

  CFanHelperHand m_hand;
  CSkinButton m_aButton[4];  // 151, 152, 153, 164
  CButton m_aBox[FAN_HELPER_CONDITIONS];
  CSkinScrollBar* m_pScrollBar;
  int m_bLoadLatched;
  Panel m_panel;

  // Client coordinates of the theme's values.
  FAN_HELPER_RECT ResultRect() const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnScrollPos(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDeferredClose(WPARAM wParam, LPARAM lParam);
  afx_msg void OnEvaluate();
  afx_msg void OnLoadHand();
  afx_msg void OnHide();
  afx_msg void OnToggleCondition16();
  afx_msg void OnToggleCondition8();
  afx_msg void OnToggleCondition4();
  afx_msg void OnToggleCondition1();
  afx_msg void OnToggleCondition2();
  afx_msg void OnClearResult();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void ToggleCondition(int box);
  void ApplyButtons();
  void ApplyLoadState();
  void LoadFromPlayer();
  CMahJongPlayer* OwnPlayer();
  // Modal runs inside handlers: EndModal answers TRUE when the helper is to
  // go, and the handler then returns at once.
  void BeginModal() { ++m_nModalDepth; }
  BOOL EndModal();
  void DrawTile(HDC dc, const FAN_HELPER_TILE_PLACE& place);
  void DrawHand(HDC dc);
  void DrawPanel(HDC dc);

  int m_nModalDepth;
  BOOL m_bClosePending;
  BOOL m_bDeleteOnDestroy;
};
