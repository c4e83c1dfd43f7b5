// The base of the library's scrolling windows: a child window that keeps a
// total, page and line size in device units, scrolls its content by them
// and keeps its scroll bars in step. The bars are those of a scroll-bar
// container when the parent is one, else the window's own system bars;
// every scroll-bar call goes through one routing layer that decides this by
// the parent's runtime class. Painting goes through a memory DC to the
// virtual OnDraw, with the origin moved by the scroll positions.
#pragma once

#include "odctrls/ODNcMgrWnd.h"

class CODScrollBarCtrl;
class CSBContainerWnd;
class CODPanWnd;

// Whether a window is a scroll-bar container (by its runtime class name).
BOOL IsSBContainerWnd(CWnd* wnd);

#ifndef WM_RECALCPARENT
#define WM_RECALCPARENT 0x0368
#endif

class CODScrollCtrl : public CODNcMgrWnd {
  DECLARE_DYNAMIC(CODScrollCtrl)
  friend class CODPanWnd;

 public:
  CODScrollCtrl();
  ~CODScrollCtrl() override;

  // Registers the window class GetClassName names, once; derived
  // constructors call it again for their own name.
  void RegisterClass();
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // Sizes in logical units of the mapping mode; a zero page is a tenth of
  // the total, a zero line a tenth of the page.
  void SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line);
  void SetScaleToFitSize(SIZE total);
  CSize GetTotalSize() const { return m_totalLog; }
  CSize GetDeviceTotal() const { return m_totalDev; }
  CSize GetDevicePage() const { return m_pageDev; }
  CSize GetDeviceLine() const { return m_lineDev; }
  CPoint GetDeviceScrollPosition();
  void ScrollToDevicePosition(POINT pt);
  static UINT GetWheelScrollLines();

  // Scroll bars: the container's when the parent is one, else the window's.
  int GetScrollPos(int bar);
  int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
  BOOL GetScrollRange(int bar, LPINT nMin, LPINT nMax);
  BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info);
  BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask);
  BOOL ShowScrollBar(int bar, BOOL show);
  int GetBarThickness(int bar);
  int GetScrollLimit(int bar);
  BOOL CheckScrollBars(BOOL& horizontal, BOOL& vertical);
  void GetScrollBarSizes(CSize& sizes);
  BOOL GetTrueClientSize(CSize& size, CSize& barSizes);
  void UpdateBars();
  BOOL DoMouseWheel(UINT keys, short delta, CPoint point);

  void SetRedraw(int redraw) override;
  virtual CODScrollBarCtrl* GetScrollBarCtrl(int bar);
  virtual void OnDraw(CDC* pDC);
  virtual LPCSTR GetClassName() const;
  virtual CSize CalcLineSize(int cx, int cy, BOOL horizontal, BOOL vertical);
  // code: the horizontal SB_ code in the low byte, the vertical one in the
  // high byte (0xFF: none).
  virtual BOOL OnScroll(UINT code, UINT pos, BOOL doScroll);
  virtual BOOL OnScrollBy(CSize delta, BOOL doScroll);

  void CalcWindowRect(LPRECT rect, UINT adjustType = adjustBorder) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg BOOL OnMouseWheel(UINT keys, short delta, CPoint point);
  afx_msg LRESULT OnMButtonDownMsg(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  CSBContainerWnd* Container();
  int m_bPaintEnabled;
  int m_bUseScrollWindow;
  CODPanWnd* m_pPanWnd;
  int m_nMapMode;
  CSize m_totalLog;
  CSize m_totalDev;
  CSize m_pageDev;
  CSize m_lineDev;
  int m_bInsideUpdate;
  int m_bUpdateDropped;  // a nested update was dropped: run once more
};
