/*
 * Shows a button from cells of a bitmap strip and keeps its hot state and animation in step with
 * mouse and timer messages. SetBitmap must follow the creation of the window, as it sets the
 * window's shape, size and timer. Mouse and focus handlers pass events to the model and Apply
 * carries out the answer by taking or releasing the capture and repainting. DrawItem and OnTimer
 * choose the state by the same rule, so a tick repaints according to what is on screen.
 */
#include "gamewnd/SkinButton.h"

#include <cstring>

#include "client/ThemeData.h"
#include "platform/draw/BitmapHelpers.h"

IMPLEMENT_DYNAMIC(CSkinButton, CButton)

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
const COLORREF kKey = RGB(255, 0, 255);
const UINT_PTR kNoTimer = static_cast<UINT_PTR>(-1);
}  // namespace

CSkinButton::CSkinButton() : m_nTimer(kNoTimer), m_hStrip(NULL), m_szCaption(), m_hFont(NULL), m_crCaption(0) {
  // GetWindowRgn copies into an existing region, so ClipToRegion needs this one to have a handle
  // beforehand.
  m_rgnClip.CreateRectRgn(0, 0, 0, 0);
}

CSkinButton::~CSkinButton() {}

BOOL CSkinButton::IsWindows9x() {
  static const BOOL nineX = [] {
    OSVERSIONINFOA v;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    return ::GetVersionExA(&v) && ThemeIsWin9x(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion);
  }();
  return nineX;
}

BOOL CSkinButton::DrawKeyedBitmap(CDC* pDC, int x, int y, int w, int h, HBITMAP hBitmap, int sx, int sy,
                                  COLORREF crKey) {
  return DrawKeyedBitmapPart(pDC->GetSafeHdc(), x, y, w, h, hBitmap, sx, sy, crKey, IsWindows9x());
}

int CSkinButton::SetBitmap(HBITMAP hStrip, int nCells, int nRegionIndex, int nTimerMs, LPCSTR lpszCaption,
                           HFONT hFont, COLORREF crCaption) {
  if (!m_hWnd) return 0;
  m_hStrip = hStrip;
  BITMAP bm;
  if (!hStrip || !::GetObjectA(hStrip, sizeof bm, &bm)) {
    m_hStrip = NULL;
    m_model.SetStrip(0, 0, nCells);
    m_model.DropStrip();
    return 1;
  }
  if (!m_model.SetStrip(bm.bmWidth, bm.bmHeight, nCells)) {
    m_hStrip = NULL;  // below one cell: the button draws nothing
    return 1;
  }
  const int w = m_model.m_nCellWidth, h = m_model.m_nCellHeight;
  HRGN shape = NULL;
  if (m_model.UsesRegion(nRegionIndex)) {
    shape = BitmapToRegion(hStrip, kKey);
    if (shape) {
      // The region covers the whole strip, so it is cut to the first cell: four cells of 60 make a
      // strip 240 wide, of which only 0 to 60 may shape the button.
      HRGN cell = ::CreateRectRgn(0, 0, w, h);
      ::CombineRgn(shape, shape, cell, RGN_AND);
      ::DeleteObject(cell);
    }
  }
  // A null shape takes away an earlier one and makes the button a plain rectangle again.
  SetWindowRgn(shape, TRUE);  // the window owns it from here on
  SetWindowPos(NULL, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
  // The old timer goes before a new one is set, so a strip given without a period stops the
  // previous animation.
  if (m_nTimer != kNoTimer) KillTimer(m_nTimer);
  m_nTimer = kNoTimer;
  if (nTimerMs > 0 && SetTimer(1, nTimerMs)) m_nTimer = 1;
  // A null caption keeps the present text, font and colour, so a strip can be exchanged alone.
  if (lpszCaption) {
    CSkinButtonModel::CopyCaption(m_szCaption, lpszCaption);
    m_hFont = hFont;
    m_crCaption = crCaption;
  }
  return 1;
}

void CSkinButton::SetStateOffsets(const int first[4], const int count[4]) {
  if (m_hStrip) m_model.SetStateOffsets(first, count);
}

void CSkinButton::SetText(LPCSTR lpszCaption, HFONT hFont, COLORREF crCaption) {
  if (!lpszCaption || !*lpszCaption || !hFont) return;
  CSkinButtonModel::CopyCaption(m_szCaption, lpszCaption);
  m_hFont = hFont;
  m_crCaption = crCaption;
}

int CSkinButton::ClipToRegion(CDC* pDC) {
  if (!m_hWnd || !IsWindowVisible()) return 0;
  CRect r;
  GetWindowRect(&r);
  // Screen coordinates become the parent's client coordinates, in which the parent's DC draws.
  if (HWND parent = ::GetParent(m_hWnd)) ::MapWindowPoints(NULL, parent, reinterpret_cast<LPPOINT>(&r), 2);
  // a button without a shape of its own is its rectangle
  if (GetWindowRgn(static_cast<HRGN>(m_rgnClip.GetSafeHandle())) == ERROR)
    m_rgnClip.SetRectRgn(0, 0, r.Width(), r.Height());
  // The region is measured from the button's own corner and has to be moved to where the button
  // lies in the parent. RGN_DIFF then takes that area out of the clip, so the parent's painting
  // leaves the button untouched.
  m_rgnClip.OffsetRgn(r.left, r.top);
  return pDC->SelectClipRgn(&m_rgnClip, RGN_DIFF);
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  // Without a usable strip nothing is drawn, not even the caption.
  if (!m_hStrip || !m_model.HasStrip()) return;
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const UINT st = lpDrawItemStruct->itemState;
  const SkinButtonState state =
      CSkinButtonModel::ChooseState((st & ODS_DISABLED) != 0, (st & ODS_SELECTED) != 0, m_model.IsHot());
  const int cell = m_model.CellToDraw(state);
  const RECT& rc = lpDrawItemStruct->rcItem;
  DrawKeyedBitmap(pDC, rc.left, rc.top, m_model.m_nCellWidth, m_model.m_nCellHeight, m_hStrip,
                  m_model.SourceX(cell), 0, kKey);
  if (m_szCaption[0] && m_hFont) {
    HGDIOBJ old = ::SelectObject(lpDrawItemStruct->hDC, m_hFont);
    ::SetBkMode(lpDrawItemStruct->hDC, TRANSPARENT);
    ::SetTextColor(lpDrawItemStruct->hDC, m_crCaption);
    RECT text = rc;
    ::DrawTextA(lpDrawItemStruct->hDC, m_szCaption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    ::SelectObject(lpDrawItemStruct->hDC, old);
  }
}

void CSkinButton::RedrawNow() { RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }

void CSkinButton::Apply(SkinButtonHotChange change) {
  if (change == SKIN_HOT_ENTER) {
    // With the capture held, moves outside the button still arrive here, and that is how the
    // pointer's leaving is noticed.
    SetCapture();
    RedrawNow();
  } else if (change == SKIN_HOT_LEAVE) {
    // Another window may have taken the capture meanwhile; only the button's own is released.
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    RedrawNow();
  }
}

// Claims the background as erased, so it is not painted over before each DrawItem, which would
// flicker during animation.
BOOL CSkinButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CSkinButton::OnDestroy() {
  Default();
  if (m_nTimer != kNoTimer) KillTimer(m_nTimer);
  m_nTimer = kNoTimer;
}

void CSkinButton::OnTimer(UINT) {
  // The state DrawItem would draw: a tick that leaves its cell as it is
  // draws nothing (the table's still buttons tick four times a second).
  const SkinButtonState state = CSkinButtonModel::ChooseState(!IsWindowEnabled(), (GetState() & BST_PUSHED) != 0,
                                                              m_model.IsHot());
  if (m_model.Step(state)) RedrawNow();
  Default();
}

void CSkinButton::OnMouseMove(UINT nFlags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // While captured, the point can lie outside the client area or be negative, so the model is told
  // whether it is inside as well as who holds the capture.
  Apply(m_model.MouseMove(client.PtInRect(point) != FALSE, ::GetCapture() == m_hWnd, (nFlags & MK_LBUTTON) != 0));
  Default();
}

void CSkinButton::OnLButtonDown(UINT, CPoint) {
  Apply(m_model.LButtonDown());
  Default();
}

void CSkinButton::OnLButtonUp(UINT, CPoint) {
  // The standard button goes first to end its press and send BN_CLICKED. Apply may release the
  // capture, and losing it during a press would cancel the click.
  Default();
  Apply(m_model.LButtonUpOrKillFocus());
}

void CSkinButton::OnKillFocus(CWnd*) {
  Default();
  Apply(m_model.LButtonUpOrKillFocus());
}
