// The skinned push button of the skinned dialogs: it takes over a button
// of a dialog template, loads the picture strip its key names in the dialog
// layout file (normal, hover, pressed, disabled; a fifth cell as the shape
// mask in the shaped form), becomes one cell in size, tracks the pointer
// with the mouse capture and posts its command to its owner on release.
// The picture carries the label; a button whose picture is missing draws a
// plain face with its caption instead.
#pragma once

#include "framework/afxwin.h"
#include "platform/draw/QMBitmap.h"

class CCoolButton : public CButton {
  DECLARE_DYNAMIC(CCoolButton)
 public:
  CCoolButton();
  ~CCoolButton() override;

  // Nonzero when the picture was loaded and measured. Callers pass their
  // dialog, the control id, the dialog's skin section, a key such as "IDOK",
  // 0, 0 and 1.
  BOOL LoadSkin(CWnd* pParent, UINT nID, LPCSTR lpszSection, LPCSTR lpszKey, UINT nHoverSound, UINT nPressSound,
                BOOL bSubclass);
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

  BOOL IsShaped() const { return m_bShaped; }
  int GetLastDrawnState() const { return m_nLastDrawn; }

 protected:
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  BOOL PointerOver() const;
  void UpdateState();
  CWnd* Target() const;

  UINT m_nCommand;
  CQMBitmap m_picture;
  UINT m_nHoverSound;
  UINT m_nPressSound;
  BOOL m_bLatched;
  int m_nLastDrawn;
  BOOL m_bShaped;
  int m_nBlinkPhase;
  BOOL m_bSkinned;
};
