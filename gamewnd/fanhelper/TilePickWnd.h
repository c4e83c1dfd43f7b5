// The non-modal tile picker: a popup over the theme's image-set 19 faces
// that tells a listener of each pick. The table does not use it (the fan
// helper and the props use CTilePickDlg); CTileGroupDlg opens it.
#pragma once

#include "client/IClientFrame.h"
#include "framework/afxdlg.h"
#include "gamewnd/fanhelper/TilePick.h"
#include "mahjong/MahJongTile.h"

// Told of each pick of a CTilePickWnd.
class CTilePickListener {
 public:
  explicit CTilePickListener(CWnd* pWnd = NULL) : m_pWnd(pWnd) {}
  virtual ~CTilePickListener() {}
  // Posts WM_USER + 101 (2, 0) to the listener's window, then OnPick.
  virtual void OnPicked(int* pCode);
  // The listener's own handling of a code (TILE_PICK_CANCELLED: none).
  virtual void OnPick(int) {}
  CWnd* m_pWnd;
};

class CTilePickWnd : public CDialog {
 public:
  explicit CTilePickWnd(IClientFrame* pFrame, CTilePickListener* pListener = NULL);
  // Modeless, hidden, owned by pParent.
  BOOL CreatePicker(CWnd* pParent);
  // Measures the face sheet and shows the popup centred under (x, y).
  void ShowAt(int nCmdShow, int x, int y);

  CTilePickListener* m_pListener;
  int m_nPicked;  // TILE_PICK_CANCELLED for none
  TILE_PICK_POPUP m_layout;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Tell();
  IClientFrame* m_pFrame;
};
