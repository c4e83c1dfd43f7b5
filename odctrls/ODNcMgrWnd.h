// The window base of the library's container controls: a one-pixel frame in
// the skin's border colour over the standard window border, a background
// image, redraw switching that reaches the scroll bars of a scroll-bar
// container parent, and the reaction to "ChangeThemeMsg".
#pragma once

#include "framework/afxwin.h"
#include "odctrls/skin/ODNcMgrWndSkin.h"
#include "platform/draw/ODSurface.h"

class CODNcMgrWnd : public CWnd, public CODNcMgrWndSkin {
  DECLARE_DYNAMIC(CODNcMgrWnd)

 public:
  CODNcMgrWnd();
  ~CODNcMgrWnd() override;

  // Border colour from the class value; the frame is posted for repainting.
  BOOL ApplySkin();
  // Stores the flag and switches redraw, together with the scroll bars of a
  // scroll-bar container parent; switching on repaints at once.
  virtual void SetRedraw(int redraw);
  // Draws the background image into rect in the background draw mode, when
  // it holds pixels.
  void DrawBkImage(CDC* dc, const RECT* rect);

  COLORREF GetBorderColor() const { return m_crBorder; }
  int GetRedraw() const { return m_bRedraw; }
  CODSurface* GetBkImage() { return m_pBkImage; }
  int m_nBkMode;  // DrawBitmapRect mode; 1 (plain) at construction

  // Switches redraw of the scroll bars of a scroll-bar container; set by
  // the container class, so that the base needs none of its code.
  typedef void (*ContainerRedrawFn)(CWnd* container, int redraw);
  static void SetContainerRedrawHook(ContainerRedrawFn fn);

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnNcPaint();
  afx_msg BOOL OnNcActivate(BOOL bActive);
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

  COLORREF m_crBorder;
  int m_bRedraw;
  CODSurface* m_pBkImage;

 private:
  // The one-pixel border in m_crBorder over the default frame.
  void DrawBorder();
  static ContainerRedrawFn s_containerRedraw;
};
