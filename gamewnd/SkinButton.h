// CSkinButton: an owner-drawn push button whose looks come from one bitmap
// strip of equally wide cells: a cell, or a run of cells played as an
// animation on timer 1, for each of the states normal, hot, pressed and
// disabled, transparent where the strip is magenta, with an optional
// centred caption. The strips belong to the table theme; the button never
// deletes them.
//
// The owner creates it with CButton::Create (empty caption, WS_VISIBLE |
// BS_OWNERDRAW, the parent and a command id) and then calls SetBitmap; the
// parent reflects WM_DRAWITEM to DrawItem. The standard button does the
// pressing, its capture and BN_CLICKED; this class adds the hot state, in
// which it holds the mouse capture so that it sees the pointer leave.
#pragma once

#include "framework/afxwin.h"
#include "gamewnd/SkinButtonModel.h"

class CSkinButton : public CButton {
  DECLARE_DYNAMIC(CSkinButton)
 public:
  CSkinButton();
  ~CSkinButton() override;

  // 0 when the button has no window (callers use no other result).
  int SetBitmap(HBITMAP hStrip, int nCells, int nRegionIndex, int nTimerMs, LPCSTR lpszCaption = NULL,
                HFONT hFont = NULL, COLORREF crCaption = 0);
  void SetStateOffsets(const int first[4], const int count[4]);
  // Stored when the caption is not empty and the font not null; no redraw.
  void SetText(LPCSTR lpszCaption, HFONT hFont, COLORREF crCaption);
  // Removes the button's shape from the parent DC's clip region; the region
  // type, or 0 when the button is hidden.
  int ClipToRegion(CDC* pDC);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  // w x h from (sx, sy) of the bitmap at (x, y), the key colour left out.
  static BOOL DrawKeyedBitmap(CDC* pDC, int x, int y, int w, int h, HBITMAP hBitmap, int sx, int sy, COLORREF crKey);
  // Windows 95 or 98 (found once).
  static BOOL IsWindows9x();

  const CSkinButtonModel& Model() const { return m_model; }
  LPCSTR GetCaption() const { return m_szCaption; }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Apply(SkinButtonHotChange change);
  void RedrawNow();

  UINT_PTR m_nTimer;  // -1 when none
  HBITMAP m_hStrip;
  CSkinButtonModel m_model;
  CRgn m_rgnClip;
  char m_szCaption[SKIN_BUTTON_CAPTION_MAX + 1];
  HFONT m_hFont;
  COLORREF m_crCaption;
};
