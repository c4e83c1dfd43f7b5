/*
 * Turns a dialog button into a picture button that follows the pointer. LoadSkin comes first: it
 * attaches the control, loads the strip and resizes the window to one cell, the width by which
 * DrawItem and OnTimer later find a cell. Mouse and capture messages go through UpdateState, which
 * gathers the live state, lets CoolButtonOnPointer decide and carries out the decision. The
 * repaint it asks for arrives as DrawItem, which records the cell in m_nLastDrawn, and the next
 * UpdateState compares against that record. A release over the button posts the command to Target.
 */
#include "platform/ui/CoolButton.h"

#include "base/LogFile.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/ui/CoolButtonState.h"
#include "platform/ui/QMSound.h"
#include "platform/ui/SkinLayoutFile.h"

IMPLEMENT_DYNAMIC(CCoolButton, CButton)

BEGIN_MESSAGE_MAP(CCoolButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CCoolButton::CCoolButton()
    : m_nCommand(0),
      m_nHoverSound(0),
      m_nPressSound(0),
      m_bLatched(FALSE),
      m_nLastDrawn(-1),
      m_bShaped(FALSE),
      m_nBlinkPhase(1),
      m_bSkinned(FALSE) {}

CCoolButton::~CCoolButton() {}

BOOL CCoolButton::LoadSkin(CWnd* pParent, UINT nID, LPCSTR lpszSection, LPCSTR lpszKey, UINT nHoverSound,
                           UINT nPressSound, BOOL bSubclass) {
  // With bSubclass zero the object must already be attached to its window, because GetStyle and
  // SetWindowPos below need one. A failed subclass returns before any member has changed.
  if (bSubclass && !SubclassDlgItem(nID, pParent)) return FALSE;
  m_nCommand = nID;
  m_nHoverSound = nHoverSound;
  m_nPressSound = nPressSound;
  // The templates declare their buttons owner-drawn; one that does not is
  // made so, or the picture would never be drawn.
  if ((GetStyle() & BS_TYPEMASK) != BS_OWNERDRAW) SetButtonStyle(BS_OWNERDRAW, FALSE);
  std::string value;
  // Without a section or key the value stays empty, and CoolButtonParseValue then picks the
  // default picture.
  if (lpszSection && lpszKey) value = SkinReadString(CSkinLayoutFile(), lpszSection, lpszKey, SKIN_DIALOG_THEN_COMMON, "");
  const CoolButtonPicture picture = CoolButtonParseValue(value);
  m_bShaped = picture.shaped;
  SIZE size = {0, 0};
  // The tests run in this order because the size means nothing until the load succeeds. A strip
  // narrower than its number of cells gives a cell width of 0 and is refused too.
  if (!m_picture.LoadBitmapFile(SkinPicturePath(picture.file).c_str()) || !m_picture.GetSize(&size) ||
      CoolButtonCellWidth(size.cx, m_bShaped) <= 0 || size.cy <= 0) {
    g_LogFile.Log("【CCoolButton】%s: the button picture \"%s\" (key %s) could not be loaded",
                  lpszSection ? lpszSection : "", picture.file.c_str(), lpszKey ? lpszKey : "");
    // The control stays subclassed with its command stored, so after this FALSE it still draws the
    // plain face and posts its command.
    m_picture.DeleteObject();
    m_bSkinned = FALSE;
    return FALSE;
  }
  m_bSkinned = TRUE;
  const int cell = CoolButtonCellWidth(size.cx, m_bShaped);
  SetWindowPos(NULL, 0, 0, cell, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
  if (m_bShaped) {
    // The region covers the whole strip, so the mask cell has to be moved to the window's origin.
    // With a 400-pixel strip the cell is 80 and the mask starts at 320, hence the shift by -320;
    // the intersection below then cuts off the other four cells, now at negative x.
    HRGN shape = BitmapToRegionAt((HBITMAP)m_picture.GetSafeHandle(), -1, -1);
    if (shape) {
      ::OffsetRgn(shape, -4 * cell, 0);
      HRGN region = ::CreateRectRgn(0, 0, cell, size.cy);
      ::CombineRgn(region, region, shape, RGN_AND);
      ::DeleteObject(shape);
      // The system owns the region after this call, so it is not deleted here, unlike the
      // intermediate shape.
      SetWindowRgn(region, FALSE);
    }
  }
  return TRUE;
}

CWnd* CCoolButton::Target() const {
  CWnd* pOwner = GetOwner();
  return pOwner ? pOwner : GetParent();
}

BOOL CCoolButton::PointerOver() const {
  POINT p;
  if (!::GetCursorPos(&p)) return FALSE;
  POINT client = p;
  ::ScreenToClient(m_hWnd, &client);
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  if (!::PtInRect(&r, client)) return FALSE;
  // A shaped button counts only its region.
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  const int kind = ::GetWindowRgn(m_hWnd, region);
  // ERROR means the window has no region; then, as with an empty one, the client rectangle test
  // alone decides.
  const BOOL inside = kind == ERROR || kind == NULLREGION ? TRUE : ::PtInRegion(region, client.x, client.y);
  ::DeleteObject(region);
  if (!inside) return FALSE;
  CWnd* pTarget = Target();
  if (!pTarget) return TRUE;
  POINT inTarget = p;
  ::ScreenToClient(pTarget->GetSafeHwnd(), &inTarget);
  // Another visible child covering the button at this point makes the answer FALSE, even though
  // the point lies inside the button.
  return ::ChildWindowFromPointEx(pTarget->GetSafeHwnd(), inTarget, CWP_SKIPINVISIBLE) == m_hWnd;
}

void CCoolButton::UpdateState() {
  const BOOL disabled = (GetStyle() & WS_DISABLED) != 0;
  const CoolButtonUpdate u = CoolButtonOnPointer(disabled != FALSE, m_nLastDrawn, PointerOver() != FALSE,
                                                 ::GetCapture() == m_hWnd, ::GetKeyState(VK_LBUTTON) < 0);
  // Holding the capture is what brings in the mouse moves after the pointer has left the button,
  // so that the hover picture can be taken down.
  if (u.takeCapture) SetCapture();
  // This sends WM_CAPTURECHANGED and so re-enters UpdateState through OnCaptureChanged; by then
  // GetCapture no longer gives this window, so the nested call does not release again.
  if (u.releaseCapture) ::ReleaseCapture();
  if (u.playPressSound) g_QMSound.PlayResourceWave(m_nPressSound);
  if (u.playHoverSound) g_QMSound.PlayResourceWave(m_nHoverSound);
  if (u.invalidate) Invalidate(FALSE);
}

void CCoolButton::OnMouseMove(UINT, CPoint) {
  UpdateState();
  Default();
}

void CCoolButton::OnLButtonDown(UINT, CPoint) {
  UpdateState();
  Default();
}

void CCoolButton::OnLButtonDblClk(UINT, CPoint) {
  UpdateState();
  Default();
}

void CCoolButton::OnCaptureChanged(CWnd*) {
  UpdateState();
  Default();
}

void CCoolButton::OnLButtonUp(UINT, CPoint) {
  // The posted command is what reaches the dialog, once per release over
  // the button; the control's own click handling is not run.
  if (PointerOver()) {
    m_bLatched = TRUE;
    // The high word of m_nCommand being 0 reads as BN_CLICKED. Posting lets this handler finish
    // before the dialog acts, which may well destroy the button.
    if (CWnd* pTarget = Target()) pTarget->PostMessage(WM_COMMAND, m_nCommand, 0);
    m_bLatched = FALSE;
  }
  UpdateState();
}

// Nonzero tells Windows the background is done, which avoids a flash between repaints.
BOOL CCoolButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CCoolButton::OnTimer(UINT) {
  const BOOL enabled = (GetStyle() & WS_DISABLED) == 0;
  // The blink cell is painted straight to the window and m_nLastDrawn is left alone, so it does
  // not count as a state change for UpdateState.
  const int cell = CoolButtonBlink(enabled != FALSE, m_nLastDrawn, PointerOver() != FALSE, &m_nBlinkPhase);
  if (cell < 0 || !m_bSkinned) return;
  CRect client;
  GetClientRect(&client);
  CDC* pDC = GetDC();
  const POINT source = {cell * client.Width(), 0};
  m_picture.DrawAt(pDC, 0, 0, 0, &source, POINT{0, 0}, SIZE{client.Width(), client.Height()});
  ReleaseDC(pDC);
}

void CCoolButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  const BOOL disabled = (GetStyle() & WS_DISABLED) != 0;
  const BOOL over = PointerOver();
  const int state = CoolButtonDrawState(disabled != FALSE, over != FALSE, ::GetKeyState(VK_LBUTTON) < 0,
                                        m_bLatched != FALSE);
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  const RECT& item = lpDrawItemStruct->rcItem;
  if (!m_bSkinned) {
    // No picture: a plain face with the caption, so the button stays usable.
    RECT r = item;
    UINT face = DFCS_BUTTONPUSH;
    if (state == COOL_PRESSED) face |= DFCS_PUSHED;
    if (state == COOL_DISABLED) face |= DFCS_INACTIVE;
    ::DrawFrameControl(pDC->GetSafeHdc(), &r, DFC_BUTTON, face);
    CString caption;
    GetWindowText(caption);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(::GetSysColor(state == COOL_DISABLED ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawTextA(pDC->GetSafeHdc(), caption, caption.GetLength(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    // The cell offset comes from the client width, so the window must keep the size LoadSkin gave
    // it. At width 80 the pressed cell, 2, starts at x 160 and the mask at 320.
    const POINT source = {state * w, 0};
    m_picture.DrawAt(pDC, item.left, item.top, m_bShaped ? (UINT)DRAW_MASKED : 0u, &source, POINT{4 * w, 0},
                     SIZE{w, client.Height()});
  }
  m_nLastDrawn = state;
}
