// The base of every skinned dialog. A derived dialog names its skin
// ("QMDLG_" + name in the dialog layout file) before the window is made;
// the dialog then has no system frame: it paints its nine-part background
// (active or inactive) and centred title, takes the shape of the
// background's corners, hit-tests its own caption, borders and caption
// buttons, maximizes to the work area and restores, and hides and shows
// itself on two WM_COPYDATA codes. Without a skin name it is a plain dialog
// that still maximizes to the work area and ignores non-client
// double-clicks.
#pragma once

#include "framework/afxwin.h"
#include "platform/draw/QMBitmap.h"
#include "platform/ui/FrameRegionCache.h"
#include "platform/ui/QMCaptionButtonBar.h"
#include "platform/ui/SkinFrame.h"
#include "res/resource.h"

// The window marker of a created skinned dialog (its GWL_USERDATA).
enum { QM_SKIN_DIALOG_MARKER = 10011 };
// The caption buttons' commands.
enum { QM_CMD_CLOSE = ID_QM_CAPTION_CLOSE, QM_CMD_MAXIMIZE = ID_QM_CAPTION_MAXIMIZE };
// The WM_COPYDATA codes that hide and show a skinned dialog.
enum : DWORD { QM_COPY_DATA_HIDE = 0xEBEBEB00u, QM_COPY_DATA_SHOW = 0xEBEBEB01u };

// The process's frame regions, shared by dialogs with the same background.
QMFrameRegionCache& QMGetFrameRegionCache();

class CQMSkinDialog : public CDialog {
  DECLARE_DYNAMIC(CQMSkinDialog)
 public:
  CQMSkinDialog(UINT nIDTemplate, CWnd* pParentWnd);
  ~CQMSkinDialog() override;

  void SetSkinName(LPCSTR lpszName);
  LPCSTR GetSkinSection() const { return m_szSection; }
  BOOL IsSkinned() const { return m_szSection[0] != 0; }
  INT_PTR DoModal() override;
  void GetInnerRect(RECT* pRect) const;
  void SetShowTitle(BOOL bShow) { m_bShowTitle = bShow; }

  // A new region for the window, or NULL for none.
  virtual HRGN GetFrameRegion();
  virtual void OnPrePaint(CDC*) {}
  virtual void OnPostPaint(CDC*) {}

  // Public: derived dialogs may set them.
  COLORREF m_crTitle;
  COLORREF m_crCtrlText;

  CQMCaptionButtonBar m_wndCaptionBar;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override { return CWnd::OnCommand(wParam, lParam); }
  void DoDataExchange(CDataExchange*) override {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDestroy();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  afx_msg void OnCloseButton();
  afx_msg void OnMaximizeButton();
  DECLARE_MESSAGE_MAP()

  void ToggleMaximize(BOOL bFromButton);
  void LayOutCaptionButtons(int windowWidth);
  CPoint ToWindow(CPoint screen) const;

  SkinHitRects m_rects;  // screen coordinates
  BOOL m_bWasVisible;
  CQMBitmap m_bmpActive;
  CQMBitmap m_bmpInactive;
  int m_nCellWidth;
  int m_nCellHeight;
  HBRUSH m_hCtrlBrush;
  BOOL m_bShowTitle;
  CFont m_fontTitle;
  BOOL m_bShaped;
  BOOL m_bResizable;
  char m_szSection[256];
  int m_nBorderWidth;
  int m_nCaptionHeight;
  BOOL m_bModal;
  int m_nMaxIndex;
  BOOL m_bUseMaximize;
  HRGN m_hFrameRegion;  // borrowed from the region cache, or owned when it could not be cached
  BOOL m_bOwnFrameRegion;
};
