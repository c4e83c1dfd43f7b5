/*
 * Turns mouse, wheel and key input into scroll notifications for the parent, and draws the bar on
 * its window through a buffer. Positions, hit tests and part rectangles are worked out by m_model,
 * which is handed the client area and the system thumb size where it needs them. A press sets
 * flags, takes the capture and, except on the thumb, starts a timer; moves, ticks and paints read
 * these flags until EndPress clears them. Setters store in the model first and then call Paint,
 * which has Draw do one part after another, background first.
 */
#include "odctrls/scroll/ODScrollBarCtrl.h"

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODBufferDC.h"

namespace {

const char kClassName[] = "ODScrollBarCtrl";
const char kProp[] = "ScrollBarEx";

bool IsArrowCode(int code) { return code == 0 || code == 1 || code == 30 || code == 31; }
bool IsPageCode(int code) { return code == 2 || code == 3 || code == 32 || code == 33; }
// Takes the vertical offset off. The 0 to 3 left for arrows and page areas equal SB_LINEUP,
// SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN, so StepPressedPart can send the result to the parent as
// it is.
int CodeOf(int hit) { return hit >= SCROLL_HIT_VERTICAL ? hit - SCROLL_HIT_VERTICAL : hit; }

RECT ToRect(const PIXEL_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BEGIN_MESSAGE_MAP(CODScrollBarCtrl, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEWHEEL()
  ON_WM_GETDLGCODE()
  ON_WM_KEYDOWN()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CODScrollBarCtrl::CODScrollBarCtrl()
    : m_bShown(0),
      m_crTrack(::GetSysColor(COLOR_SCROLLBAR)),
      m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_crHotFace(::GetSysColor(COLOR_BTNSHADOW)),
      m_bHotTrack(0),
      m_bPagePressed(0),
      m_bStartPressed(0),
      m_bEndPressed(0),
      m_bDragging(0),
      m_bPressActive(0),
      m_bHoverTracking(0),
      m_bPointerInside(0),
      m_nPressedPart(SCROLL_HIT_NONE),
      m_nGrab(0),
      m_bFastRepeat(0),
      m_nGripStyle(1),
      m_nHoveredPart(SCROLL_HIT_NONE),
      m_bRedraw(1),
      m_bPaintOnTrack(0),
      m_pSkinImage(new CODSurface) {
  // The window class has to exist before Create names it.
  RegisterClass();
  m_model.SetFixedThumb(FixedSliderSize);
}

CODScrollBarCtrl::~CODScrollBarCtrl() {
  // The window must go while the object is still of this class: in the base destructor the message
  // map of this class would no longer apply, and OnNcDestroy would not remove the property.
  if (m_hWnd) DestroyWindow();
  delete m_pSkinImage;
}

void CODScrollBarCtrl::RegisterClass() {
  if (!AfxRegisterNamedWndClass(kClassName, CS_HREDRAW | CS_VREDRAW, (HBRUSH)(COLOR_BTNFACE + 1)))
    AfxThrowResourceException();
}

BOOL CODScrollBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // SBS_HORZ is zero and cannot be tested for, so a bar without SBS_VERT counts as horizontal.
  m_model.SetHorizontal((style & SBS_VERT) == 0);
  // With WS_HSCROLL or WS_VSCROLL left in, Windows would give this window system scroll bars of
  // its own.
  return CWnd::CreateEx(0, kClassName, "", style & ~(WS_HSCROLL | WS_VSCROLL), rect, parent, id);
}

void CODScrollBarCtrl::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ApplySkin();
  SetCtrlProps(m_hWnd, kProp, CTRL_PROP_SCROLL_BAR_EX);
}

void CODScrollBarCtrl::OnNcDestroy() {
  // Comes before the base handler, which detaches the handle from the object and leaves m_hWnd
  // null.
  RemoveCtrlProps(m_hWnd, kProp);
  CWnd::OnNcDestroy();
}

void CODScrollBarCtrl::ApplySkin() {
  m_model.SetFixedThumb(FixedSliderSize);
  // Only a value other than -1 switches the model to a fixed thumb; with -1 the mode it already
  // has stays.
  if (FixedSliderSize != -1) m_model.SetThumbMode(THUMB_FIXED, FixedSliderSize);
}

LRESULT CODScrollBarCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero is WM_NULL: without the second test, a message number still at zero would make WM_NULL
  // reload the skin.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------------ set-up

void CODScrollBarCtrl::SetTrackColor(COLORREF colour) {
  m_crTrack = colour;
  if (m_hWnd) Paint(FALSE);
}

void CODScrollBarCtrl::SetFaceColor(COLORREF colour) {
  m_crFace = colour;
  if (m_hWnd) Paint(FALSE);
}

void CODScrollBarCtrl::SetHotTrack(COLORREF hotFace, int, BOOL enable) {
  // Unlike the two colour setters, this paints nothing; the change shows with the next paint.
  m_crHotFace = hotFace;
  m_bHotTrack = enable ? 1 : 0;
}

BOOL CODScrollBarCtrl::SetSkinImage(BOOL deleteSource, HBITMAP bitmap) {
  // The old strip goes whatever the outcome, so a null bitmap is the way back to the classic look,
  // with FALSE returned. Nothing is repainted here. With deleteSource the caller gives up the
  // bitmap even when the conversion fails.
  m_pSkinImage->Free();
  const BOOL ok = bitmap && m_pSkinImage->FromBitmap(bitmap) ? TRUE : FALSE;
  if (!ok) m_pSkinImage->Free();  // the classic look
  if (deleteSource && bitmap) ::DeleteObject(bitmap);
  return ok;
}

void CODScrollBarCtrl::ShowBar(int showCommand) {
  // SW_HIDE is zero, so other commands count as shown. The flag is kept even while there is no
  // window.
  m_bShown = showCommand != 0;
  if (m_hWnd) ::ShowWindow(m_hWnd, showCommand);
}

void CODScrollBarCtrl::EnableBar(BOOL enable) {
  if (!m_hWnd) return;
  ::EnableWindow(m_hWnd, enable);
  Paint(FALSE);
}

// ------------------------------------------------------- scroll information

void CODScrollBarCtrl::SetScrollRange(int nMin, int nMax, BOOL redraw) {
  // A range the model refuses hides and disables the bar whatever redraw says. A later good range
  // brings it back only with redraw on; without it the values are stored and the bar stays as it
  // is.
  if (!m_model.SetScrollRange(nMin, nMax)) {
    ShowBar(SW_HIDE);
    EnableBar(FALSE);
    return;
  }
  if (redraw) {
    ShowBar(SW_SHOWNORMAL);
    EnableBar(TRUE);
    Paint(FALSE);
  }
}

void CODScrollBarCtrl::SetPage(UINT page, BOOL redraw) {
  m_model.SetPage(page);
  if (redraw && m_hWnd) Paint(FALSE);
}

int CODScrollBarCtrl::SetScrollPos(int pos, BOOL redraw) {
  const int old = m_model.SetScrollPos(pos);
  // No window test is needed, as Paint returns at once without one.
  if (redraw) Paint(FALSE);
  return old;
}

int CODScrollBarCtrl::SetTrackPos(int pos, BOOL redraw) {
  const int old = m_model.SetTrackPos(pos);
  if (redraw) Paint(TRUE);
  return old;
}

void CODScrollBarCtrl::GetScrollRange(LPINT nMin, LPINT nMax) const {
  // The model writes int32_t values, so they pass through locals; either pointer may be null.
  int32_t lo = 0, hi = 0;
  m_model.GetScrollRange(&lo, &hi);
  if (nMin) *nMin = lo;
  if (nMax) *nMax = hi;
}

BOOL CODScrollBarCtrl::SetScrollInfo(const SCROLLINFO* info, BOOL redraw) {
  if (!info) return FALSE;
  BOOL handled = FALSE;
  // Each setter paints for itself, so with redraw on a record with several bits paints several
  // times. The last one decides where the thumb is seen: SIF_TRACKPOS leaves it at the track
  // position, the others at the scroll position.
  if (info->fMask & SIF_RANGE) {
    SetScrollRange(info->nMin, info->nMax, redraw);
    handled = TRUE;
  }
  if (info->fMask & SIF_PAGE) {
    SetPage(info->nPage, redraw);
    handled = TRUE;
  }
  if (info->fMask & SIF_POS) {
    SetScrollPos(info->nPos, redraw);
    handled = TRUE;
  }
  if (info->fMask & SIF_TRACKPOS) {
    SetTrackPos(info->nTrackPos, redraw);
    handled = TRUE;
  }
  return handled;
}

BOOL CODScrollBarCtrl::GetScrollInfo(SCROLLINFO* info, UINT mask) const {
  if (!info) return FALSE;
  // The record's own values go in first, so a field the model leaves alone comes back unchanged.
  SCROLL_VALUES v = {mask, info->nMin, info->nMax, info->nPage, info->nPos, info->nTrackPos};
  if (!m_model.GetScrollInfo(&v, mask)) return FALSE;
  info->nMin = v.nMin;
  info->nMax = v.nMax;
  info->nPage = v.nPage;
  info->nPos = v.nPos;
  info->nTrackPos = v.nTrackPos;
  return TRUE;
}

void CODScrollBarCtrl::NotifyParent(int code) {
  if (!m_hWnd) return;
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  // During a drag the track position runs ahead of the scroll position, so SB_THUMBTRACK carries
  // that one. SendMessage returns after the parent has handled the code, so the bar's position may
  // have changed by then.
  const int pos = code == SB_THUMBTRACK ? m_model.GetTrackPos() : m_model.GetScrollPos();
  ::SendMessageA(parent, m_model.IsHorizontal() ? WM_HSCROLL : WM_VSCROLL, ScrollNotifyParam(code, pos), 0);
}

// ---------------------------------------------------------------- geometry

PIXEL_RECT CODScrollBarCtrl::Client() const {
  // Stays an empty area while there is no window.
  RECT r = {0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &r);
  return PIXEL_RECT{r.left, r.top, r.right, r.bottom};
}

int CODScrollBarCtrl::SystemThumb() { return ::GetSystemMetrics(SM_CXHTHUMB); }

int CODScrollBarCtrl::HitTest(int x, int y) const { return m_model.HitTest(x, y, Client(), SystemThumb()); }

CRect CODScrollBarCtrl::GetPartRect(int part, BOOL thumbAtTrack) const {
  const PIXEL_RECT client = Client();
  if (part == SCROLL_PART_BACKGROUND) return CRect(client.left, client.top, client.right, client.bottom);
  return CRect(ToRect(m_model.PartRect(part, client, SystemThumb(), thumbAtTrack != FALSE)));
}

// ------------------------------------------------------------------- input

void CODScrollBarCtrl::OnLButtonDown(UINT, CPoint point) {
  if (!m_hWnd || !::IsWindowEnabled(m_hWnd)) {
    Default();
    return;
  }
  Default();
  ::SetFocus(m_hWnd);
  const int code = HitTest(point.x, point.y);
  m_nGrab = 0;
  BOOL repeat = FALSE;
  if (IsArrowCode(code)) {
    (CodeOf(code) == 0 ? m_bStartPressed : m_bEndPressed) = 1;
    m_bPressActive = 1;
    repeat = TRUE;
  } else if (IsPageCode(code)) {
    m_bPagePressed = 1;
    m_bPressActive = 1;
    repeat = TRUE;
  } else if (code == SCROLL_HIT_THUMB) {
    m_bDragging = 1;
    m_bPressActive = 1;
  }
  if (!m_bPressActive) return;
  // Set before StepPressedPart, which compares the pointer's part with this one.
  m_nPressedPart = code;
  ::SetCapture(m_hWnd);
  // The first step is taken at once below, the next after this delay and one repeat interval: at
  // about 0, 480, 530 and 580 ms. The timer starts before the step because the parent may take the
  // capture while handling it, and EndPress must then find the timer to stop.
  if (repeat) ::SetTimer(m_hWnd, TIMER_DELAY, 430, NULL);
  if (code == SCROLL_HIT_THUMB) {
    const CRect thumb = GetPartRect(SCROLL_PART_THUMB, FALSE);
    // The distance from the thumb's leading edge to the pointer is kept for the whole drag, so
    // that the thumb does not jump: an edge at 40 pressed at 47 gives 7.
    m_nGrab = static_cast<short>(m_model.IsHorizontal() ? point.x - thumb.left : point.y - thumb.top);
    // Starts the drag from the current position, not from where an earlier drag ended.
    m_model.SetTrackPos(m_model.GetScrollPos());
  } else {
    StepPressedPart();
  }
  m_bPointerInside = 1;
  Paint(FALSE);
}

// One step of a press on an arrow or a page area, while the pointer is on
// the part pressed.
void CODScrollBarCtrl::StepPressedPart() {
  if (!m_hWnd || m_nPressedPart == SCROLL_HIT_THUMB || m_nPressedPart == SCROLL_HIT_NONE) return;
  // A timer tick brings no pointer position, so the cursor is asked for.
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  // When paging brings the thumb under the pointer the hit code changes, and the repeat sends
  // nothing more although its timer still runs.
  const bool on = HitTest(p.x, p.y) == m_nPressedPart;
  // A reference to the flag of the pressed part: it goes off while the pointer is elsewhere and on
  // again when it returns.
  int& flag = IsPageCode(m_nPressedPart) ? m_bPagePressed : CodeOf(m_nPressedPart) == 0 ? m_bStartPressed : m_bEndPressed;
  const int was = flag;
  flag = on ? 1 : 0;
  if (on) {
    // Painted first, so that the pressed look is already there while the parent handles the
    // notification.
    Paint(FALSE);
    NotifyParent(CodeOf(m_nPressedPart));
  } else if (was) {
    Paint(FALSE);  // drawn released while the pointer is off the part
  }
}

void CODScrollBarCtrl::SetAutoRepeat(BOOL on, BOOL fast) {
  if (!m_hWnd) return;
  if (on) {
    m_bFastRepeat = fast ? 1 : 0;
    ::SetTimer(m_hWnd, TIMER_DELAY, fast ? 80 : 700, NULL);
    ::SetTimer(m_hWnd, TIMER_REPEAT, 50, NULL);
  } else {
    ::KillTimer(m_hWnd, TIMER_DELAY);
    ::KillTimer(m_hWnd, TIMER_REPEAT);
    m_bFastRepeat = 0;
  }
}

void CODScrollBarCtrl::OnTimer(UINT id) {
  if (!m_hWnd) return;
  if (id == TIMER_DELAY) {
    // This starts TIMER_DELAY anew along with TIMER_REPEAT, so the delay timer is stopped right
    // after and only the repeat goes on.
    SetAutoRepeat(TRUE, TRUE);
    ::KillTimer(m_hWnd, TIMER_DELAY);
  } else if (id == TIMER_REPEAT) {
    StepPressedPart();
  } else {
    Default();
  }
}

void CODScrollBarCtrl::OnMouseMove(UINT, CPoint point) {
  if (!m_hWnd) return;
  // An arrow press matches none of the three branches: its look follows the pointer in
  // StepPressedPart, on the timer.
  if (m_bPressActive && m_bDragging) {
    DragThumb(point.x, point.y);
  } else if (m_bPressActive && IsPageCode(m_nPressedPart)) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int inside = ::PtInRect(&client, point) ? 1 : 0;
    // Paints only when the pointer crosses the window's edge, not at each move.
    if (inside != m_bPointerInside) {
      m_bPointerInside = inside;
      Paint(FALSE);
    }
  } else if (!m_bPressActive) {
    TrackHover(TRUE, point.x, point.y);
  }
  Default();
}

void CODScrollBarCtrl::DragThumb(int x, int y) {
  const POINT p = {x, y};
  // The mask names the track position alone, so range, page and scroll position stay. The thumb is
  // painted at its new place before the parent is told; moving the scroll position is left to the
  // parent.
  SCROLLINFO info = {sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
  info.nTrackPos = m_model.DragTrackPos(Along(p), m_nGrab, Client(), SystemThumb());
  SetScrollInfo(&info, TRUE);
  NotifyParent(SB_THUMBTRACK);
}

void CODScrollBarCtrl::EndPress() {
  // Clears the flags of every kind of press, so a caller need not know which one was on. Painting
  // and releasing the capture are left to the caller.
  m_nPressedPart = SCROLL_HIT_NONE;
  m_bPressActive = 0;
  SetAutoRepeat(FALSE, FALSE);
  m_bStartPressed = m_bEndPressed = 0;
  m_bDragging = 0;
  m_bPagePressed = 0;
}

void CODScrollBarCtrl::OnLButtonUp(UINT, CPoint) {
  if (m_hWnd && m_bPressActive) {
    // Goes before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds no press left to end.
    EndPress();
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // No code is sent at the end of a drag. The thumb is drawn at the scroll position again, so it
    // springs back if the parent did not take over the tracked one.
    Paint(FALSE);
  }
  Default();
}

// Losing the capture to another window ends the press, as on a system
// scroll bar: the timers stop and nothing more is sent.
void CODScrollBarCtrl::OnCaptureChanged(CWnd* pWnd) {
  Default();
  // A null window means the capture was released. A change to this same window leaves the press
  // running.
  if (m_bPressActive && (!pWnd || pWnd->m_hWnd != m_hWnd)) EndPress();
  Paint(FALSE);
}

void CODScrollBarCtrl::TrackHover(BOOL inside, int x, int y) {
  if ((inside && !m_bHoverTracking) || (!inside && m_bHoverTracking)) {
    // Windows drops a leave request once it has been answered. OnMouseLeave therefore comes here
    // to clear m_bHoverTracking, so that the next move over the bar asks again.
    TRACKMOUSEEVENT tme = {sizeof(TRACKMOUSEEVENT), inside ? TME_LEAVE : (TME_CANCEL | TME_LEAVE), m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bHoverTracking = inside ? 1 : 0;
    Paint(FALSE);
    if (!inside) m_nHoveredPart = SCROLL_HIT_NONE;
    return;
  }
  const int code = HitTest(x, y);
  // Paint finds the hot part from the cursor itself; m_nHoveredPart only limits repainting to
  // moves from one part to another.
  if (code != m_nHoveredPart) {
    Paint(FALSE);
    m_nHoveredPart = code;
  }
}

LRESULT CODScrollBarCtrl::OnMouseLeave(WPARAM, LPARAM) {
  TrackHover(FALSE, -1, -1);
  return 1;
}

BOOL CODScrollBarCtrl::OnSetCursor(CWnd*, UINT, UINT) {
  // Default is not called once the arrow is loaded, so the parent is not asked first and cannot
  // put its own cursor over the bar.
  HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
  if (!arrow) return (BOOL)Default();
  ::SetCursor(arrow);
  return TRUE;
}

// One page code per wheel message, whatever its delta; the wheel then ends
// here, so that the receiver does not scroll a second time.
BOOL CODScrollBarCtrl::OnMouseWheel(UINT, short delta, CPoint) {
  if (!m_hWnd || delta == 0) return (BOOL)Default();
  NotifyParent(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP);
  return TRUE;
}

void CODScrollBarCtrl::OnSetFocus(CWnd*) {}

void CODScrollBarCtrl::OnKillFocus(CWnd*) {
  if (!m_hWnd) return;
  Paint(FALSE);
  // Laid out like a standard control's notification: identifier in the low word, code in the high
  // word, window in lParam.
  HWND parent = ::GetParent(m_hWnd);
  if (parent)
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), NOTIFY_KILL_FOCUS), (LPARAM)m_hWnd);
}

UINT CODScrollBarCtrl::OnGetDlgCode() {
  // Without DLGC_WANTARROWS a dialog would use the arrow keys to move the focus, and OnKeyDown
  // would not see them. Tab is claimed only by a bar with WS_TABSTOP.
  return DLGC_WANTARROWS | ((GetStyle() & WS_TABSTOP) ? DLGC_WANTTAB : 0);
}

// Home and End move the bar's own position and report it when it changed;
// with the focus the arrow keys send line codes and Page Up and Page Down
// page codes, as on a system scroll bar, for the receiver to carry out.
void CODScrollBarCtrl::OnKeyDown(UINT key, UINT, UINT) {
  Default();
  if (!m_hWnd) return;
  switch (key) {
    case VK_HOME:
    case VK_END: {
      // The position is read back from the model and compared, so Home on a bar already at its
      // minimum neither paints nor notifies.
      const int old = m_model.GetScrollPos();
      m_model.SetScrollPos(key == VK_HOME ? m_model.Minimum() : m_model.Largest());
      if (m_model.GetScrollPos() != old) {
        Paint(FALSE);
        NotifyParent(key == VK_HOME ? SB_TOP : SB_BOTTOM);
      }
      break;
    }
    // The keys of both axes work on either bar; SB_LINELEFT and SB_LINERIGHT have the same values
    // as the codes sent here.
    case VK_LEFT:
    case VK_UP: NotifyParent(SB_LINEUP); break;
    case VK_RIGHT:
    case VK_DOWN: NotifyParent(SB_LINEDOWN); break;
    case VK_PRIOR: NotifyParent(SB_PAGEUP); break;
    case VK_NEXT: NotifyParent(SB_PAGEDOWN); break;
    default: break;
  }
}

// ----------------------------------------------------------------- drawing

void CODScrollBarCtrl::OnPaint() {
  // The pair only marks the window as valid, without which WM_PAINT would keep coming. Paint draws
  // through a DC from GetDC, so the whole bar is redrawn and not just the invalid part.
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
  Paint(FALSE);
}

// Paint covers the whole client area, and erasing it first would flicker.
BOOL CODScrollBarCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CODScrollBarCtrl::Paint(BOOL thumbAtTrack) {
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !m_bRedraw) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (Empty(client)) return;
  CDC* dc = CDC::FromHandle(::GetDC(m_hWnd));
  if (!dc || !dc->m_hDC) return;
  CODBufferDC buffer;
  buffer.Begin(dc, &client);
  // Tells Draw, which has no such parameter, where the thumb stands when it works out the page
  // areas of the background. Cleared again after the last part.
  m_bPaintOnTrack = thumbAtTrack ? 1 : 0;
  // Added to the state of each part by the lambda below.
  const int disabled = ::IsWindowEnabled(m_hWnd) ? 0 : SCROLL_STATE_DISABLED;
  POINT cursor;
  ::GetCursorPos(&cursor);
  ::ScreenToClient(m_hWnd, &cursor);
  auto draw = [&](int part, const RECT& r, int state) {
    PART_RECORD rec = {&buffer, r, part, state | disabled};
    Draw(&rec);
  };
  draw(SCROLL_PART_BACKGROUND, client, 0);
  // Follows the background because the classic look inverts the page area and needs the track
  // beneath it.
  if (m_bPagePressed) {
    const int part = CodeOf(m_nPressedPart) == 2 ? SCROLL_PART_PAGE_BEFORE : SCROLL_PART_PAGE_AFTER;
    const CRect r = GetPartRect(part, thumbAtTrack);
    if (!r.IsRectEmpty()) draw(part, r, SCROLL_STATE_PRESSED);
  }
  // Counts from one arrow to the other, so their part values must be neighbours. Empty rectangles
  // need no test here, as both ways of drawing an arrow make one.
  for (int part = SCROLL_PART_START_ARROW; part <= SCROLL_PART_END_ARROW; ++part) {
    const CRect r = GetPartRect(part, thumbAtTrack);
    const int pressed = part == SCROLL_PART_START_ARROW ? m_bStartPressed : m_bEndPressed;
    int state = pressed ? SCROLL_STATE_PRESSED : 0;
    // An arrow is drawn pressed or hot, not both.
    if (m_bHotTrack && !pressed && r.PtInRect(cursor)) state = SCROLL_STATE_HOT;
    draw(part, r, state);
  }
  const CRect thumb = GetPartRect(SCROLL_PART_THUMB, thumbAtTrack);
  if (!thumb.IsRectEmpty()) {
    int state = 0;
    // Without hot tracking a dragged thumb looks the same as one at rest. With it both bits may be
    // set: the skin then takes the pressed row, the classic look the hot face colour.
    if (m_bHotTrack) {
      if (m_bDragging) state |= SCROLL_STATE_PRESSED;
      if (thumb.PtInRect(cursor)) state |= SCROLL_STATE_HOT;
    }
    draw(SCROLL_PART_THUMB, thumb, state);
  }
  m_bPaintOnTrack = 0;
  // The buffer was begun on this DC, so it ends before the DC is released.
  buffer.End(TRUE);
  ::ReleaseDC(m_hWnd, dc->m_hDC);
}

void CODScrollBarCtrl::Draw(PART_RECORD* rec) {
  // Asked anew for each part, so a strip set or removed shows with the next paint.
  const bool skin = m_pSkinImage && m_pSkinImage->HasPixels();
  HDC dc = rec->pDC->m_hDC;
  switch (rec->part) {
    case SCROLL_PART_START_ARROW:
    case SCROLL_PART_END_ARROW: {
      if (skin) {
        DrawSkinPart(rec);
        break;
      }
      UINT flags = m_model.IsHorizontal()
                       ? (rec->part == SCROLL_PART_START_ARROW ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT)
                       : (rec->part == SCROLL_PART_START_ARROW ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
      if (rec->state & SCROLL_STATE_DISABLED) flags |= DFCS_INACTIVE;
      if (rec->state & SCROLL_STATE_PRESSED) flags |= DFCS_PUSHED;
      RECT r = rec->rect;
      if (!Empty(r)) ::DrawFrameControl(dc, &r, DFC_SCROLL, flags);
      break;
    }
    case SCROLL_PART_PAGE_BEFORE:
    case SCROLL_PART_PAGE_AFTER:
      if (skin)
        DrawSkinPart(rec);
      else if (!Empty(rec->rect))
        ::InvertRect(dc, &rec->rect);
      break;
    case SCROLL_PART_THUMB:
      if (skin)
        DrawSkinPart(rec);
      else
        DrawClassicThumb(rec);
      break;
    case SCROLL_PART_BACKGROUND:
      if (skin) {
        // A skinned background is just the two page areas; arrows and thumb cover the rest. The
        // areas must be measured from where the thumb is drawn, or a strip beside a dragged thumb
        // would be left unpainted.
        for (int part = SCROLL_PART_PAGE_BEFORE; part <= SCROLL_PART_PAGE_AFTER; ++part) {
          PART_RECORD page = {rec->pDC, GetPartRect(part, m_bPaintOnTrack), part, rec->state};
          if (!Empty(page.rect)) DrawSkinPart(&page);
        }
      } else {
        DrawClassicTrack(rec);
      }
      break;
    default: break;  // 4 unused; the size boxes are the container's
  }
}

void CODScrollBarCtrl::DrawClassicTrack(PART_RECORD* rec) {
  if (rec->state & SCROLL_STATE_DISABLED) {
    rec->pDC->FillSolidRect(&rec->rect, m_crTrack);
    return;
  }
  // Alternating pixels of grey and the track colour, shifted a pixel a row.
  HDC dc = rec->pDC->m_hDC;
  // An even size lets the alternation run on unbroken from one tile to the next.
  HBITMAP pattern = ::CreateCompatibleBitmap(dc, 8, 8);
  HDC mem = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem, pattern);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ::SetPixel(mem, x, y, ((x + y) & 1) ? m_crTrack : RGB(0x7F, 0x7F, 0x7F));
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  HBRUSH brush = ::CreatePatternBrush(pattern);
  ::FillRect(dc, &rec->rect, brush);
  ::DeleteObject(brush);
  ::DeleteObject(pattern);
}

void CODScrollBarCtrl::DrawClassicThumb(PART_RECORD* rec) {
  CDC* dc = rec->pDC;
  CRect r(rec->rect);
  if (r.IsRectEmpty()) return;
  dc->FillSolidRect(&r, (rec->state & SCROLL_STATE_HOT) ? m_crHotFace : m_crFace);
  dc->Draw3dRect(&r, m_crFace, RGB(0, 0, 0));
  // The second edge lies a pixel inside the first, and the ridges are measured from this smaller
  // rectangle.
  r.DeflateRect(1, 1);
  dc->Draw3dRect(&r, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  if (m_nGripStyle != 1) return;
  // Four ridges across the thumb around its middle.
  const int offsets[4][2] = {{-6, -4}, {-3, -1}, {0, 2}, {3, 5}};
  const bool horizontal = m_model.IsHorizontal();
  const int m = horizontal ? r.left + r.Width() / 2 : r.top + r.Height() / 2;
  for (const auto& o : offsets) {
    const CRect ridge = horizontal ? CRect(m + o[0], r.top + 2, m + o[1], r.bottom - 2)
                                   : CRect(r.left + 2, m + o[0], r.right - 2, m + o[1]);
    // A thumb whose inner thickness is four pixels or less leaves the ridges no room and gets
    // none.
    if (!ridge.IsRectEmpty())
      dc->Draw3dRect(&ridge, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  }
}

void CODScrollBarCtrl::DrawSkinPart(PART_RECORD* rec) {
  if (!m_pSkinImage || Empty(rec->rect)) return;
  HDC dc = rec->pDC->m_hDC;
  // The bitmap belongs to this call and is deleted at its end, after the memory DC has let go of
  // it.
  HBITMAP strip = m_pSkinImage->ToBitmap();
  if (!strip) return;
  HDC mem = ::CreateCompatibleDC(dc);
  HGDIOBJ old = ::SelectObject(mem, strip);
  // COLORONCOLOR drops surplus lines when shrinking; the default mode would combine them with
  // their neighbours and darken the picture.
  const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
  const bool horizontal = m_model.IsHorizontal();
  const int orientation = horizontal ? 0 : 1;
  // Pressed wins over hot, so both bits together give row 2. The disabled bit picks no row of its
  // own.
  const int row = (rec->state & SCROLL_STATE_PRESSED) ? 2 : (rec->state & SCROLL_STATE_HOT) ? 1 : 0;
  const RECT& r = rec->rect;
  auto copy = [&](int x, int y, int w, int h, const SKIN_CELL& c) {
    // Skips pieces without room, such as the middle of a thumb shorter than its two ends;
    // StretchBlt would mirror the picture for a negative size.
    if (w > 0 && h > 0 && c.width > 0 && c.height > 0)
      ::StretchBlt(dc, x, y, w, h, mem, c.x, c.y, c.width, c.height, SRCCOPY);
  };
  if (rec->part == SCROLL_PART_SIZE_BOX_RIGHT || rec->part == SCROLL_PART_SIZE_BOX_LEFT) {
    // The size boxes have one cell each, whatever the state.
    copy(r.left, r.top, r.right - r.left, r.bottom - r.top, m_model.SizeBoxCell(rec->part));
  } else if (rec->part == SCROLL_PART_THUMB) {
    // Two ends at their own length and the middle stretched between them.
    const int e = m_model.ThumbEnd(horizontal);
    const SKIN_CELL& first = m_model.Cell(orientation, row, 5);
    const SKIN_CELL& middle = m_model.Cell(orientation, row, 6);
    const SKIN_CELL& last = m_model.Cell(orientation, row, 7);
    // The three pieces meet without gap or overlap when MetricA, or MetricD on a vertical bar, is
    // twice e: a thumb 40 long with e 8 and MetricA 16 has its middle from 8 to 32.
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (horizontal) {
      copy(r.left, r.top, e, h, first);
      copy(r.left + e, r.top, w - m_model.MetricA(), h, middle);
      copy(r.right - e, r.top, e, h, last);
    } else {
      copy(r.left, r.top, w, e, first);
      copy(r.left, r.top + e, w, h - m_model.MetricD(), middle);
      copy(r.left, r.bottom - e, w, e, last);
    }
  } else if (rec->part >= SCROLL_PART_START_ARROW && rec->part <= SCROLL_PART_PAGE_AFTER) {
    // For arrows and page areas the part number is also the cell index, so these values and the
    // order of the cells must change together.
    copy(r.left, r.top, r.right - r.left, r.bottom - r.top, m_model.Cell(orientation, row, rec->part));
  }
  ::SetStretchBltMode(dc, oldMode);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::DeleteObject(strip);
}

void CODScrollBarCtrl::DrawSizeGrip(PART_RECORD* rec) {
  // Draws the system's grip and uses no skin; DrawSkinPart takes the same kind of record for a
  // skinned size box.
  RECT r = rec->rect;
  if (Empty(r)) return;
  ::DrawFrameControl(rec->pDC->m_hDC, &r, DFC_SCROLL,
                     rec->part == SCROLL_PART_SIZE_BOX_LEFT ? DFCS_SCROLLSIZEGRIPRIGHT : DFCS_SCROLLSIZEGRIP);
}
