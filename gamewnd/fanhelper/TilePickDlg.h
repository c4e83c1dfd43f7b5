// The tile picker: a small modal dialog (template 160) showing the faces of
// every tile kind but the flowers; a left click on a face ends it with IDOK
// and that kind in m_picked, a click anywhere else or a right click with
// IDCANCEL. It lives on its caller's stack for one DoModal.
#pragma once

#include "client/IClientFrame.h"
#include "framework/afxdlg.h"
#include "gamewnd/fanhelper/TilePick.h"
#include "mahjong/MahJongTile.h"

class CTilePickDlg : public CDialog {
 public:
  // placement: where the dialog stands, screen coordinates; its client area
  // fills it. The faces come from the frame's theme.
  CTilePickDlg(IClientFrame* pFrame, const RECT& placement, CWnd* pParent = NULL);
  ~CTilePickDlg() override;

  BOOL OnInitDialog() override;

  TILE_INFO m_picked;      // valid after IDOK
  TILE_PICK_LAYOUT m_layout;
  HDC m_hMemDC;
  HBITMAP m_hBitmap, m_hOldBitmap;
  RECT m_rcPlace;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void FreeBuffer();
  IClientFrame* m_pFrame;
};
