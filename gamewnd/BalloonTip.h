// CBalloonTip: a speech-bubble pop-up: a rounded body holding a short text
// and a triangular pointer whose tip touches a target point, drawn
// semi-transparent over the table (a layered window) and hidden again
// after its show time (timer 1) or, when click-hides is set, by a click.
// Every position is given in the client coordinates of its owner. The
// layout, wrapping and placement arithmetic is CBalloonLayout's.
//
// The tip never takes the activation from the table: a click on it goes
// to it without activating it.
#pragma once

#include <string>

#include "framework/afxwin.h"
#include "gamewnd/BalloonLayout.h"

class CBalloonTip : public CWnd {
 public:
  CBalloonTip();
  ~CBalloonTip() override;

  // Stores the owner, creates the hidden pop-up (WS_POPUP | WS_SYSMENU,
  // owned by the owner's window) and the two fonts; the text font is then
  // the large one.
  BOOL Create(CWnd* pOwner);
  void SetBorder(COLORREF crBorder, int nWidth);
  void SetPointer(int nWidth, int nOffset) { m_layout.SetPointer(nWidth, nOffset); }
  BOOL SetMaxSize(int nWidth, int nHeight) { return m_layout.SetMaxSize(nWidth, nHeight); }
  void SetMinSize(int nWidth, int nHeight) { m_layout.SetMinSize(nWidth, nHeight); }
  // 0 or less: until hidden.
  void SetShowTime(int nMs) { m_nShowTime = nMs; }
  // Stored only when below 101.
  void SetOpacity(int nPercent) { m_layout.SetOpacity(nPercent); }
  // 0 the normal font, 1 the large one; other values change nothing.
  void SelectFont(int nFont);
  void SetClickHides(int bClickHides) { m_bClickHides = bClickHides; }
  // The placement mode, kept for the caller.
  void SetAtCursor(int nMode) { m_nAtCursor = nMode; }
  // Shows the text with the body's corner (0 top-left, 1 top-right, 2
  // bottom-left, 3 bottom-right) at (x, y) and the pointer aimed at the
  // target.
  void ShowTip(LPCSTR lpszText, int x, int y, int tx, int ty, int nCorner);
  void Hide();

  // The text colour; the owner sets it directly.
  COLORREF m_crText;

  // State, for the owner and the tests.
  BOOL IsShown() const { return m_bVisible; }
  const std::string& GetText() const { return m_strText; }
  int GetOpacity() const { return m_layout.m_nOpacity; }
  int GetShowTime() const { return m_nShowTime; }
  int GetClickHides() const { return m_bClickHides; }
  int GetAtCursor() const { return m_nAtCursor; }
  const CBalloonLayout& Layout() const { return m_layout; }
  // The last placement and its geometry.
  int GetPlacement() const { return m_nPlacement; }
  const BALLOON_GEOMETRY& Geometry() const { return m_geometry; }
  // The lines a multi-line text is drawn in (filled by painting).
  const std::vector<BALLOON_LINE>& DrawnLines() const { return m_drawnLines; }

 protected:
  // The tip's DC for the layout (a window DC); the show is deferred while
  // there is none.
  virtual CDC* AcquireDC();
  // 1 when the system's layered-window call was found (else the tip stays
  // opaque).
  BOOL ApplyOpacity();
  void BuildRegions();
  void DrawWrappedText(CDC* pDC, const RECT& rc);

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void CopyFont(CFont* pFrom);
  void PassClick(UINT message, UINT nFlags, CPoint point);

  int m_bClickHides;
  int m_bVisible;
  CFont m_fontText, m_fontNormal, m_fontLarge;
  int m_nCorner;
  CRgn m_rgnBody, m_rgnShadow;
  CWnd* m_pOwner;
  std::string m_strText;
  int m_nShowTime;
  int m_nBorderWidth;
  COLORREF m_crBorder;
  COLORREF m_crFill;
  int m_nEllipseW, m_nEllipseH;
  int m_nShadowY, m_nShadowX;
  int m_nShadowPercent;
  BALLOON_POINT m_ptBody;
  int m_nX, m_nY, m_nTargetX, m_nTargetY;
  BALLOON_POINT m_ptWindow;
  int m_nAtCursor;
  CBalloonLayout m_layout;
  int m_nPlacement;
  BALLOON_GEOMETRY m_geometry;
  std::vector<BALLOON_LINE> m_drawnLines;
};
