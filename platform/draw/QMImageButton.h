// A button that paints itself from a four-state strip bitmap (normal, hover,
// pressed, disabled side by side), with an optional keyed icon surface and
// its text in a colour per state. The text's font is the one its owner gives
// it (SetFont, as for any window; a dialog gives its controls its own); a
// button given none uses the default, a 9-point "宋体" made once for all.
#pragma once

#include "framework/afxwin.h"
#include "framework/afxctl_std.h"
#include "platform/draw/ODSurface.h"
#include "platform/draw/ImageButtonState.h"

class CQMImageButton : public CButton {
 public:
  CQMImageButton();
  ~CQMImageButton() override;

  // A push button that draws itself (BS_OWNERDRAW keeps the system's own
  // painting away).
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;

  // The strip and the icon stay the caller's.
  void SetStrip(HBITMAP strip) { m_hStrip = strip; }
  void SetIcon(CODSurface* icon) { m_pIcon = icon; }
  void SetTextColour(ButtonTextColour which, COLORREF colour) { m_crText[which] = colour; }
  void SetBackground(COLORREF colour) { m_crBack = colour; }
  void SetTextFormat(UINT format) { m_nTextFormat = format; }
  void SetTextOffset(POINT offset) { m_ptText = offset; }
  void SetIconOffset(POINT offset) { m_ptIcon = offset; }
  const CImageButtonState& GetState() const { return m_state; }

  // Paints the whole client area of the current state on dc.
  void Paint(CDC* dc);
  // The drawing the button asks its parent for (after a focus or state
  // change it paints outside WM_PAINT) comes back here: the same picture.
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* wnd);
  afx_msg void OnSetFocus(CWnd* old);
  afx_msg void OnKillFocus(CWnd* next);
  DECLARE_MESSAGE_MAP()

 private:
  void Apply(uint32_t actions);
  bool Inside(CPoint point) const;

  COLORREF m_crText[5];
  COLORREF m_crBack;
  UINT m_nTextFormat;
  POINT m_ptText;
  POINT m_ptIcon;
  CImageButtonState m_state;
  HBITMAP m_hStrip;
  CODSurface* m_pIcon;
};
