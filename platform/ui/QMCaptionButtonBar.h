// The caption buttons of a skinned dialog (maximize/restore and close):
// their picture strips from the dialog layout file, the row's hit test, the
// hover and press looks from the dialog's non-client mouse messages, the
// command posted to the dialog on release, and their painting after the
// dialog's background.
#pragma once

#include "framework/afxwin.h"
#include "platform/draw/QMBitmap.h"
#include "platform/ui/CaptionBarState.h"

class CQMCaptionButtonBar : public CObject, private ICaptionBarOwner {
 public:
  CQMCaptionButtonBar();
  ~CQMCaptionButtonBar() override;

  int SetOwner(CWnd* pOwner);
  // The picture of key in section, else in "QMDLG" (a 4-cell BMP strip in
  // the image folder). 1 when added; 0 for an empty name, a full row or a
  // picture that does not load.
  int AddButton(UINT nCommand, LPCSTR lpszSection, LPCSTR lpszKey, int, int, int, int nHitCode);
  void ShowButton(int nCmdShow, int nIndex);
  int LoadSecondPicture(LPCSTR lpszPath, int nIndex);
  int SetUseSecond(BOOL bUse, int nIndex);
  void GetBounds(RECT* pRect) const;
  void Layout(int x, int y) { m_state.Layout(x, y); }
  int HitTest(int x, int y) const { return m_state.HitTest(CPoint(x, y)); }
  int OnNcMouseMove(int nHitCode, int x, int y);
  int OnNcLButtonDown(int nHitCode, int x, int y);
  int OnNcLButtonUp(int nHitCode, int x, int y);
  // Before the background: the buttons are cut out of the clip region.
  void ExcludeButtons(CDC* pDC);
  // After it: the clip region back, then the visible buttons.
  void Draw(CDC* pDC);

  int GetCount() const { return m_state.Count(); }
  const CCaptionBarState& State() const { return m_state; }

 private:
  void InvalidateButton(const CRect& rect) override;
  void PostButtonCommand(unsigned commandId) override;

  CWnd* m_pOwner;
  CCaptionBarState m_state;
  CQMBitmap m_picture[CCaptionBarState::MAX_BUTTONS];
  CQMBitmap m_second[CCaptionBarState::MAX_BUTTONS];
  int m_nSavedDC;
};
