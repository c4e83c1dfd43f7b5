// A view: a child window that draws its picture in OnDraw and is set up
// once its frame has made it (WM_INITIALUPDATE, OnInitialUpdate). Only what
// the library's views need: no document, no printing. A view lives on the
// heap and deletes itself when its window is destroyed.
#pragma once

#include "framework/afxwin.h"

// Sent by a frame (or whoever made the views) to every view once they are
// made.
#ifndef WM_INITIALUPDATE
#define WM_INITIALUPDATE 0x0364
#endif

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView() {}
  ~CView() override {}

  // The library's view class when none is named; WS_BORDER becomes the
  // sunken client edge.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The first update after creation: the whole view is drawn again.
  virtual void OnInitialUpdate();
  // Draws the view's picture; the paint handler calls it.
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC*) {}

 protected:
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
};

// The window class of views: double clicks, redrawn whole when resized, the
// arrow cursor and the window colour.
#define AFX_VIEW_CLASS "VekoView"
