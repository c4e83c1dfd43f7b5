/*
 * Connects a row of caption buttons to their pictures, their owner window and the device context.
 * Mouse positions go to m_state, which keeps rectangles and looks and calls back through
 * InvalidateButton and PostButtonCommand. An index means the same button in m_state and in both
 * picture arrays. When painting, ExcludeButtons, the background and Draw must follow in that order
 * on one context.
 */
#include "platform/ui/QMCaptionButtonBar.h"

#include "base/LogFile.h"
#include "platform/ui/SkinLayoutFile.h"

CQMCaptionButtonBar::CQMCaptionButtonBar() : m_pOwner(NULL), m_nSavedDC(-1) { m_state.SetOwner(this); }

CQMCaptionButtonBar::~CQMCaptionButtonBar() {}

int CQMCaptionButtonBar::SetOwner(CWnd* pOwner) {
  m_pOwner = pOwner;
  return 1;
}

int CQMCaptionButtonBar::AddButton(UINT nCommand, LPCSTR lpszSection, LPCSTR lpszKey, int, int, int, int nHitCode) {
  std::string name;
  if (lpszSection && lpszKey)
    name = SkinReadString(CSkinLayoutFile(), lpszSection, lpszKey, SKIN_DIALOG_THEN_COMMON, NULL);
  if (name.empty() || m_state.Count() >= CCaptionBarState::MAX_BUTTONS) return 0;
  // The next free slot is the index the new button will get, so the picture is loaded there before
  // Add. A failed load empties the slot again for the next attempt.
  const int index = m_state.Count();
  CQMBitmap& picture = m_picture[index];
  SIZE size = {0, 0};
  if (!picture.LoadBitmapFile(SkinPicturePath(name).c_str()) || !picture.GetSize(&size)) {
    picture.DeleteObject();
    return 0;
  }
  return m_state.Add(nCommand, size.cx, size.cy, nHitCode) >= 0 ? 1 : 0;
}

// Only SW_SHOW itself shows the button; other show codes, SW_SHOWNORMAL included, hide it.
void CQMCaptionButtonBar::ShowButton(int nCmdShow, int nIndex) { m_state.Show(nCmdShow == SW_SHOW, nIndex); }

int CQMCaptionButtonBar::LoadSecondPicture(LPCSTR lpszPath, int nIndex) {
  if (nIndex < 0 || nIndex >= m_state.Count() || !lpszPath) return 0;
  m_second[nIndex].DeleteObject();
  if (!m_second[nIndex].LoadBitmapFile(lpszPath)) return 0;
  m_state.SetHasSecond(nIndex);
  return 1;
}

int CQMCaptionButtonBar::SetUseSecond(BOOL bUse, int nIndex) { return m_state.SetUseSecond(bUse != FALSE, nIndex); }

void CQMCaptionButtonBar::GetBounds(RECT* pRect) const {
  if (pRect) *pRect = m_state.Bounds();
}

int CQMCaptionButtonBar::OnNcMouseMove(int, int x, int y) { return m_state.OnMouseMove(CPoint(x, y)); }
int CQMCaptionButtonBar::OnNcLButtonDown(int, int x, int y) { return m_state.OnButtonDown(CPoint(x, y)); }
int CQMCaptionButtonBar::OnNcLButtonUp(int, int x, int y) { return m_state.OnButtonUp(CPoint(x, y)); }

void CQMCaptionButtonBar::InvalidateButton(const CRect& rect) {
  if (m_pOwner && m_pOwner->GetSafeHwnd()) ::InvalidateRect(m_pOwner->GetSafeHwnd(), &rect, FALSE);
}

void CQMCaptionButtonBar::PostButtonCommand(unsigned commandId) {
  // Posted rather than sent, so the command runs from the message loop after the mouse release has
  // been handled.
  if (m_pOwner && m_pOwner->GetSafeHwnd()) ::PostMessageA(m_pOwner->GetSafeHwnd(), WM_COMMAND, commandId, 0);
}

void CQMCaptionButtonBar::ExcludeButtons(CDC* pDC) {
  if (m_state.Count() < 1 || !pDC) return;
  // The saved level is kept for Draw, which undoes the clipping below.
  m_nSavedDC = pDC->SaveDC();
  for (int i = 0; i < m_state.Count(); ++i) {
    const CCaptionBarState::Button& b = m_state.At(i);
    if (b.visible) ::ExcludeClipRect(pDC->GetSafeHdc(), b.rect.left, b.rect.top, b.rect.right, b.rect.bottom);
  }
}

void CQMCaptionButtonBar::Draw(CDC* pDC) {
  if (!pDC) return;
  // -1 means no saved context is pending, as when ExcludeButtons was not called or found no
  // buttons.
  if (m_nSavedDC != -1) {
    pDC->RestoreDC(m_nSavedDC);
    m_nSavedDC = -1;
  }
  for (int i = 0; i < m_state.Count(); ++i) {
    const CCaptionBarState::Button& b = m_state.At(i);
    if (!b.visible) continue;
    CQMBitmap& picture = b.useSecond ? m_second[i] : m_picture[i];
    const int w = b.rect.Width();
    // The cells lie side by side, each as wide as the button: for a width of 20, cell 2 starts at
    // x = 40.
    const POINT source = {CCaptionBarState::CellOf(b.state) * w, 0};
    picture.DrawAt(pDC, b.rect.left, b.rect.top, 0, &source, POINT{0, 0}, SIZE{w, b.rect.Height()});
  }
}
