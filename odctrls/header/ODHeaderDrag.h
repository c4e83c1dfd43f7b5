// The two windows of the header's column drag: the floating image of the
// dragged item, and the drop marker, a pair of arrows pointing at the
// divider from above and below the header. Both are top-level popups that
// delete their own objects when destroyed.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "framework/afxwin.h"

class CODHeaderCtrl;

class CODFHDragWnd : public CWnd {
 public:
  CODFHDragWnd();
  // Over the screen rectangle, showing the item as the header draws it.
  virtual BOOL Create(int left, int top, int right, int bottom, CODHeaderCtrl* header, int item, HDITEMA* hdi);
  virtual void Draw(CDC* pDC);
  int GetItem() const { return m_nItem; }

 protected:
  void PostNcDestroy() override { delete this; }
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  CODHeaderCtrl* m_pHeader;
  int m_nItem;
  HDITEMA m_item;
  char m_szText[80];
};

class CODFHDropWnd : public CWnd {
 public:
  explicit CODFHDropWnd(COLORREF colour);
  ~CODFHDropWnd() override;
  // For a header of the given height.
  virtual BOOL Create(int headerHeight);
  // Centres the marker on the screen point and shows it.
  void MoveTo(int x, int y);
  int GetHeight() const { return m_nHeight; }
  COLORREF GetColor() const { return m_crColor; }

 protected:
  void PostNcDestroy() override { delete this; }
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_crColor;
  HBRUSH m_hBrush;
  int m_nHeight;
};
