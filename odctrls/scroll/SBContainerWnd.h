// The scroll-bar container: a child window ("MFCSBContainerWnd") that puts
// two skinned scroll bars around one hosted window that cannot have them
// itself. The bars' scroll messages and the wheel go to the hosted child,
// commands and the child's notifications up to the container's parent. A
// scroll control whose parent is a container routes its scroll-bar calls
// here (CODScrollCtrl).
#pragma once

#include "odctrls/ODNcMgrWnd.h"
#include "odctrls/scroll/ODScrollBarCtrl.h"
#include "odctrls/skin/SBContainerWndSkin.h"

class CSBContainerWnd : public CODNcMgrWnd, public CSBContainerWndSkin {
  DECLARE_DYNCREATE(CSBContainerWnd)

 public:
  enum : UINT { ID_HBAR = 0xEA00, ID_VBAR = 0xEA01 };
  // Bar indexes: 0 horizontal, 1 vertical, 3 both where allowed.
  enum : int { BAR_H = 0, BAR_V = 1, BAR_BOTH = 3 };

  CSBContainerWnd();
  ~CSBContainerWnd() override;

  // The hosted window, set by whoever creates it with the container as its
  // parent; the container neither creates nor deletes it.
  CWnd* m_pChild;

  BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style);
  static void RegisterClass();
  static void LoadSkin() { CSBContainerWndSkin::LoadSkin(); }
  void ApplySkin();

  void SetArrowSizes(int h, int v);
  void SetMinSliderSize(int h, int v);
  // Bar thickness: the vertical bar's width and the horizontal bar's
  // height; lays out again only when they change.
  void SetScrollSize(int vBarWidth, int hBarHeight);
  int SetScrollImage(int bar, HBITMAP bitmap);
  void SetSkinMetrics(int bar, int a, int b, int c, int d);
  void SetRedrawBars(int redraw);
  int GetVBarWidth() const { return m_nVBarWidth; }
  int GetHBarHeight() const { return m_nHBarHeight; }

  virtual CODScrollBarCtrl* GetScrollBar(int bar);
  int GetScrollPos(int bar);
  int SetScrollPos(int bar, int pos, BOOL redraw);
  BOOL GetScrollRange(int bar, LPINT nMin, LPINT nMax);
  BOOL SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask);
  // Shows or hides bar 0, 1 or both (3); with a child, lays the bars and
  // the child out again for the bars now shown.
  BOOL ShowScrollBar(int bar, BOOL show);
  BOOL IsHBarVisible();
  BOOL IsVBarVisible();
  virtual void DrawSizeBox(CDC* pDC, const RECT* rect);

 protected:
  void PreSubclassWindow() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnNcDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT keys, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateScrollBars();
  void LayOut(BOOL hVisible, BOOL vVisible, BOOL moveHidden);
  BOOL HasChild() const { return m_pChild && m_pChild->m_hWnd; }

  CODScrollBarCtrl m_wndHBar;
  CODScrollBarCtrl m_wndVBar;
  int m_nVBarWidth;
  int m_nHBarHeight;
  int m_nArrowH;
  int m_nArrowV;
  int m_nLastCx;
  int m_nLastCy;
  int m_bCreatedByCreate;
};
