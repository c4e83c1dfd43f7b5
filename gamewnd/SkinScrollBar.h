// CSkinScrollBar: a small child window that looks and behaves like a
// scroll bar counting in rows: a page (rows visible at once) and a range
// (rows in all). Its arrows step one row (repeating every 250 ms while
// held), the track on either side of the thumb three rows, and the thumb
// follows a drag; each new first row is posted to the parent as
// WM_SKINSCROLL. Its looks come from the theme's "Scrollbar.bmp", a grid
// of square cells as wide as the bar (columns up arrow, down arrow, thumb,
// track; rows normal, under the pointer, pressed), drawn into a back image
// that painting copies.
#pragma once

#include "framework/afxwin.h"
#include "gamewnd/ScrollModel.h"

class CGameTheme;

// wParam: the new first row; lParam 0.
#define WM_SKINSCROLL (WM_USER + 102)

class CSkinScrollBar : public CWnd {
  DECLARE_DYNAMIC(CSkinScrollBar)
 public:
  explicit CSkinScrollBar(BOOL bVertical = TRUE);
  ~CSkinScrollBar() override;

  // 1 created; 0 when the parent is null, the window cannot be created or
  // the back bitmap cannot be made; -1 when the memory DCs cannot be made
  // (the bar then exists but draws nothing). The theme gives the picture
  // at each rendering.
  int Create(CWnd* pParent, const RECT& rect, UINT nID, CGameTheme* pTheme);
  // Only when both are > 0: stores them, goes to row 0 and renders; no
  // notification.
  void SetRange(int nPage, int nRange);
  // Clamps and places the thumb; with bRedraw renders and repaints at once.
  // No notification.
  void SetPos(int nPos, BOOL bRedraw);
  // Moves by nDelta within the bounds (0 = none); a nonzero delta posts
  // WM_SKINSCROLL, changed or not.
  void Scroll(int nDelta, BOOL bRedraw, int nLower = 0, int nUpper = 0);
  int GetPos() const { return m_model.GetPos(); }

  const CScrollModel& Model() const { return m_model; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Apply(const SCROLL_ACTION& action);
  void Render();
  void RenderAndRepaint();

  CWnd* m_pParent;
  CScrollModel m_model;
  CGameTheme* m_pTheme;
  HDC m_hSkinDC;
  HDC m_hBackDC;
  HBITMAP m_hBackBitmap, m_hPrevBitmap;
  int m_nBackWidth, m_nBackHeight;
};
