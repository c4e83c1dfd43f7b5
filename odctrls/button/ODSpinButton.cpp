/*
 * Covers an up-down control with two child push buttons and turns their clicks back into mouse
 * input for the control underneath. An arrow's WM_COMMAND reaches OnCommandArrow, which sends a
 * press and release to the control. The control then raises UDN_DELTAPOS, reflected to OnDeltaPos,
 * where the change is accepted or refused against m_state. That state mirrors the control's range
 * and position: ReadControl refills it after creation, attachment and each set message, and
 * SpinDeltaPos advances it in between.
 */
#include "odctrls/button/ODSpinButton.h"

#include <commctrl.h>

#include <algorithm>

#include "odctrls/ODCtrl.h"
#include "odctrls/SharedHandlers.h"
#include "odctrls/res/ODCtrlResIds.h"

namespace {

const COLORREF kArrowKey = RGB(255, 0, 255);

}  // namespace

IMPLEMENT_DYNAMIC(CODSpinButton, CWnd)

BEGIN_MESSAGE_MAP(CODSpinButton, CWnd)
  ON_NOTIFY_REFLECT_EX(UDN_DELTAPOS, OnDeltaPos)
  ON_WM_LBUTTONDOWN()
  ON_WM_ERASEBKGND_NONE()
  ON_WM_LBUTTONUP()
  ON_WM_DESTROY()
  ON_WM_PAINT_NONE()
  ON_WM_MOVE()
  ON_WM_SIZE()
  ON_COMMAND_RANGE(ID_FIRST_ARROW, ID_SECOND_ARROW, OnCommandArrow)
END_MESSAGE_MAP()

CODSpinButton::CODSpinButton() : m_rcPress{0, 0, 0, 0}, m_bCreating(false) {}

// Destroying the window here, while m_first and m_second still exist, lets the child windows go
// before their objects do.
CODSpinButton::~CODSpinButton() {
  if (m_hWnd) DestroyWindow();
}

BOOL CODSpinButton::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&icc);
  // PreSubclassWindow runs inside CWnd::Create, before the control has finished its own setup, so
  // it must not query the range or add children yet.
  m_bCreating = true;
  const BOOL made = CWnd::Create(UPDOWN_CLASSA, NULL, style | WS_CHILD, rect, parent, id);
  m_bCreating = false;
  if (!made) return FALSE;
  ReadControl();
  CreateArrows();
  return TRUE;
}

void CODSpinButton::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  if (m_bCreating) return;  // Create makes the arrows once the control exists
  ReadControl();
  CreateArrows();
}

void CODSpinButton::ReadControl() {
  int lo = 0, hi = 0;
  ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  // An up-down control may have its lower limit above its upper one, so the limits are sorted: 100
  // to 0 is kept as minimum 0, maximum 100.
  m_state.minimum = std::min(lo, hi);
  m_state.maximum = std::max(lo, hi);
  m_state.pos = static_cast<int>(::SendMessageA(m_hWnd, UDM_GETPOS32, 0, 0));
}

void CODSpinButton::CreateArrows() {
  const bool horizontal = (GetStyle() & UDS_HORZ) != 0;
  const RECT none = {0, 0, 1, 1};
  struct {
    CODButton* button;
    UINT id;
    int in, out;
  } arrows[2] = {
      {&m_first, ID_FIRST_ARROW, horizontal ? IDQM_SPIN_LEFT_IN : IDQM_SPIN_UP_IN,
       horizontal ? IDQM_SPIN_LEFT_OUT : IDQM_SPIN_UP_OUT},
      {&m_second, ID_SECOND_ARROW, horizontal ? IDQM_SPIN_RIGHT_IN : IDQM_SPIN_DOWN_IN,
       horizontal ? IDQM_SPIN_RIGHT_OUT : IDQM_SPIN_DOWN_OUT},
  };
  for (auto& a : arrows) {
    // An arrow that already has a window is left alone, so a repeated call creates only what is
    // absent.
    if (a.button->m_hWnd) continue;
    if (!a.button->Create("", WS_CHILD | WS_VISIBLE | WS_BORDER | BS_PUSHBUTTON, none, this, a.id)) continue;
    a.button->SetImages(TRUE, ODLoadThemeImage(a.in, "QMImage"), kArrowKey, ODLoadThemeImage(a.out, "QMImage"),
                        kArrowKey);
    ::SetWindowRgn(a.button->m_hWnd, NULL, FALSE);
    // With no caption, align 0 centres the image both ways: 20 by 10 pixels in a 100 by 40 button
    // starts at (40, 15).
    a.button->SetImageAlign(0, FALSE);
    a.button->SetImageOrigin(0, 0);
    a.button->SetPressedOffset(0, 1);
    a.button->SetDrawBorder(0, FALSE);
  }
  LayoutArrows();
}

void CODSpinButton::LayoutArrows() {
  if (!m_hWnd) return;
  RECT c;
  GetClientRect(&c);
  RECT first = c, second = c;
  if (GetStyle() & UDS_HORZ) {
    first.right = second.left = c.left + (c.right - c.left) / 2;
  } else {
    // The second half takes the odd pixel: a height of 41 gives 20 and 21.
    first.bottom = second.top = c.top + (c.bottom - c.top) / 2;
  }
  if (m_first.m_hWnd) m_first.MoveWindow(&first, TRUE);
  if (m_second.m_hWnd) m_second.MoveWindow(&second, TRUE);
}

void CODSpinButton::SetRange(int minimum, int maximum) {
  ::SendMessageA(m_hWnd, UDM_SETRANGE32, static_cast<WPARAM>(minimum), static_cast<LPARAM>(maximum));
}

int CODSpinButton::SetPos(int pos) {
  return static_cast<int>(::SendMessageA(m_hWnd, UDM_SETPOS32, 0, static_cast<LPARAM>(pos)));
}

// The position and range that callers set on the control itself are kept,
// so the check of the next change starts from them.
LRESULT CODSpinButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The control must store the new values before they are read back. ReadControl sends only get
  // messages, so it doesn't re-enter this switch.
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  switch (message) {
    case UDM_SETRANGE:
    case UDM_SETRANGE32:
    case UDM_SETPOS:
    case UDM_SETPOS32:
      ReadControl();
      break;
  }
  return result;
}

BOOL CODSpinButton::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
  NMUPDOWN* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
  *pResult = SpinDeltaPos(&m_state, change->iPos, change->iDelta);
  // A nonzero result makes the control drop the change: with range 0 to 3 at position 3, a delta
  // of 1 is refused.
  if (*pResult == 0 && m_state.active) Invalidate(FALSE);
  return FALSE;  // the parent hears of the change too
}

void CODSpinButton::OnLButtonDown(UINT, CPoint) {
  m_rcPress = RECT{0, 0, 0, 0};
  Default();
}

void CODSpinButton::OnLButtonUp(UINT, CPoint) {
  Invalidate(TRUE);
  UpdateWindow();
  Default();
}

void CODSpinButton::OnDestroy() { CWnd::OnDestroy(); }

void CODSpinButton::OnMove(int, int) {
  Default();
  LayoutArrows();
}

void CODSpinButton::OnSize(UINT, int, int) {
  Default();
  LayoutArrows();
}

void CODSpinButton::OnCommandArrow(UINT id) {
  POINT p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  // The arrow's own half, where the pointer is not over it (a key press).
  RECT half;
  CWnd* arrow = id == ID_FIRST_ARROW ? static_cast<CWnd*>(&m_first) : &m_second;
  arrow->GetWindowRect(&half);
  ScreenToClient(&half);
  // For a 20 by 40 vertical control, the second arrow's fallback point is (10, 30).
  if (!::PtInRect(&half, p)) p = POINT{(half.left + half.right) / 2, (half.top + half.bottom) / 2};
  const LPARAM at = MAKELPARAM(p.x, p.y);
  // The release must follow at once, or the control would keep the mouse captured and go on
  // repeating the step.
  SendMessage(WM_LBUTTONDOWN, 0, at);
  SendMessage(WM_LBUTTONUP, 0, at);
}
