// A dialog that draws its own non-client frame from ten pictures of the
// resource module: four magenta-keyed corners, four tiled edges, a tiled
// client background and a four-cell close button that tracks hover and
// press. The close button is drawn and hit at one rectangle.
#pragma once

#include "framework/afxdlg.h"
#include "platform/ui/FrameDialogLayout.h"

class CQMFrameDialog : public CDialog {
 public:
  CQMFrameDialog(UINT nIDTemplate, CWnd* pParentWnd);
  ~CQMFrameDialog() override;

  // Draws the eight frame pieces and the close button in the window's DC
  // (the first operation this class adds).
  virtual void DrawFrame();

  // Loads the ten pictures 29664 to 29673 from the resource module; FALSE
  // (none kept) when one is missing.
  BOOL LoadFrameBitmaps();
  void DeleteFrameBitmaps();
  BOOL HasFrameBitmaps() const { return m_hBitmaps[FRAME_CLOSE] != NULL; }
  // The close button's rectangle in window coordinates.
  CRect GetCloseRect() const;
  const CFrameDialogLayout& Layout() const { return m_layout; }

  HBITMAP m_hBitmaps[FRAME_PIECES];
  CFrameDialogLayout m_layout;  // the pictures' sizes
  BOOL m_bCloseHover;
  BOOL m_bClosePressed;
  BOOL m_bDrawCaption;

 protected:
  BOOL OnInitDialog() override;
  CSize WindowSize() const;
  // A point in screen coordinates in window coordinates.
  CPoint ToWindow(CPoint ptScreen) const;
  void SetHover(BOOL bHover);

  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcRButtonUp(UINT nHitTest, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
