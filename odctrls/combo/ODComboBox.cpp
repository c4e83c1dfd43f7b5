// The combo box, its drop button and its drop list.
#include "odctrls/combo/ODComboBox.h"

#include <cstring>
#include <string>

#include "odctrls/ODCtrl.h"

// Packs the message as a standard control does: id in the low word, code in the high word, window
// handle in lParam. It is sent, not posted, so the parent's handler has run by the time this
// returns and may already have called back into the control.
LRESULT ODNotifyParent(CWnd* ctrl, UINT code) {
  if (!ctrl || !ctrl->m_hWnd) return 0;
  HWND parent = ::GetParent(ctrl->m_hWnd);
  if (!parent) return 0;
  return ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(ctrl->m_hWnd), code),
                        reinterpret_cast<LPARAM>(ctrl->m_hWnd));
}

// ---- the drop button ----

LRESULT CODComboButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A double-click counts as a press too, so the second of two quick presses also toggles the
  // list. Both messages stop here and the base button does not see them. The parent is the combo
  // box, whose message map leads BN_CLICKED to OnDropButton.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
      ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
  }
  return CODButton::WindowProc(message, wParam, lParam);
}

// ---- the drop list ----

IMPLEMENT_DYNCREATE(CODComboLB, CODNcMgrWnd)

BEGIN_MESSAGE_MAP(CODComboLB, CODNcMgrWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMsg)
END_MESSAGE_MAP()

CODComboLB::CODComboLB() {}

// The window goes first, taking the container's and the list box's windows with it, while both C++
// objects still exist to receive their last messages.
CODComboLB::~CODComboLB() {
  if (m_hWnd) DestroyWindow();
  delete m_pContainer;
  delete m_pListBox;
}

// Builds the nesting popup, container, list box, each filling the client area of the one around
// it. A return of -1 makes the popup's creation fail; whatever was allocated by then stays in the
// members and is freed by the destructor.
int CODComboLB::OnCreate(LPCREATESTRUCT cs) {
  if (CODNcMgrWnd::OnCreate(cs) == -1) return -1;
  // The parts are made once per object, so a second window creation on the same object is refused.
  if (m_pContainer) return -1;
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  m_pContainer = new CSBContainerWnd;
  if (!m_pContainer->Create(r, this, 0, WS_CHILD | WS_VISIBLE)) return -1;
  RECT inner;
  ::GetClientRect(m_pContainer->m_hWnd, &inner);
  m_pListBox = new CODListBox;
  if (!m_pListBox->Create(WS_CHILD | WS_VISIBLE, inner, m_pContainer, 0)) return -1;
  m_pContainer->m_pChild = m_pListBox;
  return 0;
}

// Only the container is resized here. The check is needed because a size message can arrive while
// the container does not exist yet.
void CODComboLB::OnSize(UINT, int cx, int cy) {
  Default();
  if (m_pContainer && m_pContainer->m_hWnd) m_pContainer->MoveWindow(0, 0, cx, cy, TRUE);
}

// Hiding the focused popup delivers WM_KILLFOCUS inside ShowWindow. The flag is up for just that
// call, so OnKillFocusMsg returns early and the caller decides whether the close counts as
// accepted or cancelled.
void CODComboLB::Hide() {
  if (!m_hWnd) return;
  m_bHiding = TRUE;
  ShowWindow(SW_HIDE);
  m_bHiding = FALSE;
}

LRESULT CODComboLB::OnKillFocusMsg(WPARAM wParam, LPARAM) {
  HWND to = reinterpret_cast<HWND>(wParam);
  // The popup's own windows (the list box, the container, its bars) count
  // as inside: the popup keeps the focus.
  if (to && ::IsChild(m_hWnd, to)) {
    ::SetFocus(m_hWnd);
    return 0;
  }
  Default();
  // A loss caused by Hide is already being dealt with by Hide's caller. Any other loss, such as a
  // click elsewhere, goes on to close the list as cancelled.
  if (m_bHiding || !m_pOwner) return 0;
  if (::IsWindowVisible(m_hWnd)) Hide();
  m_pOwner->DropListLostFocus();
  return 0;
}

LRESULT CODComboLB::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

// The wheel message arrives here because the popup keeps the focus itself, and it is passed on to
// the container around the list.
LRESULT CODComboLB::OnMouseWheelMsg(WPARAM wParam, LPARAM lParam) {
  if (!m_pContainer || !m_pContainer->m_hWnd) return Default();
  ::SendMessageA(m_pContainer->m_hWnd, WM_MOUSEWHEEL, wParam, lParam);
  return TRUE;
}

// The popup holds the focus while open, so the list's keys are caught here. Enter accepts, Escape
// cancels, and Up and Down change the selection with the list still open.
BOOL CODComboLB::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      case VK_RETURN:
        if (m_pOwner && m_pListBox) {
          // With nothing selected yet, Enter takes the hot item. An existing selection wins over
          // the hot item.
          if (m_pListBox->GetCurSel() < 0 && m_pListBox->GetHotItem() >= 0)
            m_pListBox->SetSel(m_pListBox->GetHotItem(), TRUE);
          ::SendMessageA(m_pOwner->m_hWnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_pListBox->m_hWnd), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(m_pListBox->m_hWnd));
          // The parent receives CBN_SELCHANGE from the command sent above, then CBN_SELENDOK and
          // CBN_CLOSEUP from here. The state is already closed when the popup is hidden.
          m_pOwner->SetDroppedState(FALSE, FALSE);
        }
        Hide();
        // Taken here: the dialog behind must not see it as its default key.
        return TRUE;
      case VK_ESCAPE:
        Hide();
        if (m_pOwner) m_pOwner->SetDroppedState(FALSE, TRUE);
        return TRUE;
      case VK_UP:
      case VK_DOWN:
        if (m_pOwner && m_pListBox) {
          // The list's notifications are off while it handles the key, because an LBN_SELCHANGE
          // reaching OnCommand would close the popup. The text update and CBN_SELCHANGE that the
          // owner would have produced are therefore done by hand below.
          m_pListBox->SetNotify(FALSE);
          ::SendMessageA(m_pListBox->m_hWnd, WM_KEYDOWN, msg->wParam, msg->lParam);
          m_pListBox->SetNotify(TRUE);
          const int sel = m_pListBox->GetCurSel();
          if (sel >= 0) {
            CString text;
            m_pListBox->GetText(sel, text);
            m_pOwner->m_edit.SetText(text);
            if (ComboIsDropList(m_pOwner->GetStyle())) m_pOwner->Invalidate(FALSE);
          }
          ODNotifyParent(m_pOwner, CBN_SELCHANGE);
        }
        return TRUE;
      default:
        break;
    }
  }
  return CODNcMgrWnd::PreTranslateMessage(msg);
}

BOOL CODComboLB::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Without an owner or a list the command is handed to the popup's parent unchanged.
  if (!m_pOwner || !m_pListBox) {
    if (::GetParent(m_hWnd)) ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, wParam, lParam);
    return TRUE;
  }
  if (reinterpret_cast<HWND>(lParam) == m_pListBox->m_hWnd) {
    const UINT code = HIWORD(wParam);
    // Both codes close the list as accepted, but the owner copies text and sends CBN_SELCHANGE
    // only for LBN_SELCHANGE. If both arrive for one choice, the second finds the state closed and
    // SetDroppedState sends nothing more.
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
      ::SendMessageA(m_pOwner->m_hWnd, WM_COMMAND, wParam, lParam);
      m_pOwner->SetDroppedState(FALSE, FALSE);
      Hide();
    }
  }
  return CODNcMgrWnd::OnCommand(wParam, lParam);
}

// ---- the combo box ----

IMPLEMENT_DYNAMIC(CODComboBox, CODNcMgrWnd)

BEGIN_MESSAGE_MAP(CODComboBox, CODNcMgrWnd)
  ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
  ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
  ON_BN_CLICKED(ODCOMBO_ID_BUTTON, OnDropButton)
  ON_WM_PAINT()
  ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
  ON_WM_SIZE()
  ON_MESSAGE(CB_GETCURSEL, OnGetCurSelMsg)
  ON_MESSAGE(CB_SETCURSEL, OnSetCurSelMsg)
  ON_MESSAGE(WM_GETTEXT, OnGetTextMsg)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLengthMsg)
  ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
END_MESSAGE_MAP()

CODComboBox::CODComboBox() : m_crBk(ColorBk) {
  // The window class has to exist before either creation path calls CreateEx, so the constructor
  // sees to it. A failed registration throws from here.
  RegisterClass();
  m_dropList.SetOwner(this);
}

// The drop list is a popup and not a child of this window, so destroying the combo box's window
// would not take it along; it is destroyed explicitly.
CODComboBox::~CODComboBox() {
  if (m_button.m_hWnd) m_button.DestroyWindow();
  if (m_edit.m_hWnd) m_edit.DestroyWindow();
  if (m_dropList.m_hWnd) m_dropList.DestroyWindow();
  if (m_hWnd) DestroyWindow();
}

void CODComboBox::RegisterClass() {
  WNDCLASSA wc;
  if (::GetClassInfoA(::GetModuleHandleA(NULL), "ODComboBox", &wc)) return;
  if (!AfxRegisterNamedWndClass("ODComboBox", CS_VREDRAW | CS_HREDRAW, (HBRUSH)(COLOR_BTNFACE + 1)))
    AfxThrowResourceException();
}

void CODComboBox::PreSubclassWindow() {
  CODNcMgrWnd::PreSubclassWindow();
  SetCtrlProps(m_hWnd, "ODComboBox", 0x100A);
}

// Only the id and the parent of hwnd are passed on, and the control is then looked up again by id.
// The id must therefore be unique among the parent's children.
BOOL CODComboBox::ReplaceWindow(HWND hwnd) {
  if (!::IsWindow(hwnd)) return FALSE;
  return CreateFromDlgItem(static_cast<UINT>(::GetDlgCtrlID(hwnd)), CWnd::FromHandle(::GetParent(hwnd)));
}

// Builds the new control while the old one still exists, because its list size, position and items
// are read from it by message. The new window is put directly behind the old one in the z-order,
// which keeps its place in the tab order, and the old one is destroyed last. Only the item texts
// are copied, not item data or the selection.
BOOL CODComboBox::CreateFromDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  HWND old = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  if (!old) return FALSE;
  RECT dropped = {0, 0, 0, 0};
  ::SendMessageA(old, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // If the old control does not answer, the rectangle stays empty and the current drop size
  // stands.
  if (dropped.right > dropped.left && dropped.bottom > dropped.top) {
    m_nDropWidth = dropped.right - dropped.left;
    m_nDropHeight = dropped.bottom - dropped.top;
  }
  RECT r;
  ::GetWindowRect(old, &r);
  ::MapWindowPoints(NULL, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  // The low two style bits are zero here, so ComboIsDropList is false and the replacement gets a
  // visible edit part, whatever style the old control had.
  if (!CreateEx(0, "ODComboBox", NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, r, parent, id)) return FALSE;
  SetCtrlProps(m_hWnd, "ODComboBox", 0x100A);
  m_dropList.SetOwner(this);
  // The items copied below go into the list box inside the drop list, so the parts must exist
  // first.
  if (!CreateParts()) return FALSE;
  RecalcLayout();
  ::SetWindowPos(m_hWnd, old, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  SetButtonWidth(m_nButtonWidth);
  const int count = static_cast<int>(::SendMessageA(old, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT len = ::SendMessageA(old, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (len < 0) continue;
    // The reported length leaves out the terminating null: a three-character item needs a buffer
    // of four. A negative length is an error answer, and that item is skipped.
    std::string text(static_cast<size_t>(len) + 1, '\0');
    ::SendMessageA(old, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
    AddString(text.c_str());
  }
  UpdateWindow();
  ::DestroyWindow(old);
  return TRUE;
}

BOOL CODComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The drop height keeps its member default. Both sizes are needed by CreateDropList, which
  // CreateParts calls first.
  m_nDropWidth = rect.right - rect.left;
  if (!CreateEx(0, "ODComboBox", NULL, style, rect, parent, id)) return FALSE;
  SetCtrlProps(m_hWnd, "ODComboBox", 0x100A);
  if (!CreateParts()) return FALSE;
  RecalcLayout();
  return TRUE;
}

// The button must come before the edit part, which ends where the button's window begins. The
// first failure stops the chain.
BOOL CODComboBox::CreateParts() { return CreateDropList() && CreateDropButton() && CreateEditPart(); }

// Created without WS_VISIBLE, so it stays hidden until ShowDropDown places and shows it.
BOOL CODComboBox::CreateDropList() {
  LPCSTR cls = AfxRegisterWndClass(0);
  const RECT r = {0, 0, m_nDropWidth, m_nDropHeight};
  return m_dropList.CreateEx(0, cls, "", WS_POPUP | WS_BORDER, r, GetParent(), 0);
}

// Runs when the button is created and again from ApplySkin, and needs the button's window to
// exist.
void CODComboBox::LoadButtonImages() {
  HBITMAP in = ImageDropBtnIn ? ODLoadThemeImage(ImageDropBtnIn, "GIF") : NULL;
  HBITMAP out = ImageDropBtnOut ? ODLoadThemeImage(ImageDropBtnOut, "GIF") : NULL;
  m_button.SetImages(TRUE, in, static_cast<COLORREF>(-1), out, static_cast<COLORREF>(-1));
  m_button.SetImageOrigin(0, 0);
  m_button.SetDrawBorder(0, TRUE);
  m_button.SetPressedOffset(0, 0);
  // With images of its own, the region the adoption cut from the push
  // button's picture no longer applies.
  if (in || out) ::SetWindowRgn(m_button.m_hWnd, NULL, TRUE);
}

BOOL CODComboBox::CreateDropButton() {
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  const COMBO_FACE face = ComboFaceLayout({r.left, r.top, r.right, r.bottom}, m_nButtonWidth);
  const RECT b = {face.button.left, face.button.top, face.button.right, face.button.bottom};
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE, b, this, ODCOMBO_ID_BUTTON)) return FALSE;
  LoadButtonImages();
  return TRUE;
}

// A drop-list combo gets an edit part as well, empty in size and read-only. It is never shown but
// holds the current text, which WM_GETTEXT and WM_GETTEXTLENGTH answer from.
BOOL CODComboBox::CreateEditPart() {
  if (!m_button.m_hWnd) return FALSE;
  RECT r, b;
  ::GetClientRect(m_hWnd, &r);
  ::GetWindowRect(m_button.m_hWnd, &b);
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&b), 2);
  const bool dropList = ComboIsDropList(GetStyle());
  RECT e = {r.left, r.top, b.left, r.bottom};
  if (dropList) e = RECT{0, 0, 0, 0};
  if (!m_edit.Create(NULL, NULL, dropList ? ES_READONLY : 0, e, this, ODCOMBO_ID_EDIT, NULL)) return FALSE;
  const int zero[4] = {0, 0, 0, 0};
  m_edit.SetWidths(NULL, zero);
  return TRUE;
}

// Sets the height of the window and its parts from m_nFaceHeight, leaving left edges and widths
// alone. The window's rectangle is mapped to the parent's client coordinates because MoveWindow
// expects those for a child.
void CODComboBox::RecalcLayout() {
  if (m_hWnd) {
    RECT w, c;
    ::GetWindowRect(m_hWnd, &w);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&w), 2);
    ::GetClientRect(m_hWnd, &c);
    // The border's share of the height. A window 24 high with a client area of 22 has a frame of
    // 2, so a face of 20 gives a window of 22.
    const int frame = (w.bottom - w.top) - c.bottom;
    ::MoveWindow(m_hWnd, w.left, w.top, w.right - w.left, m_nFaceHeight + frame, TRUE);
  }
  if (m_edit.m_hWnd) {
    if (ComboIsDropList(GetStyle())) {
      m_edit.ShowWindow(SW_HIDE);
    } else {
      RECT e;
      ::GetWindowRect(m_edit.m_hWnd, &e);
      ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&e), 2);
      ::MoveWindow(m_edit.m_hWnd, e.left, e.top, e.right - e.left, m_nFaceHeight, TRUE);
      m_edit.ShowWindow(SW_SHOW);
    }
  }
  if (m_button.m_hWnd) {
    RECT b;
    ::GetWindowRect(m_button.m_hWnd, &b);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&b), 2);
    ::MoveWindow(m_button.m_hWnd, b.left, b.top, b.right - b.left, m_nFaceHeight, TRUE);
  }
}

// Splits the new client area again: at 150 wide with a button of 20, the edit part takes 0 to 130
// and the button 130 to 150. The window checks matter because WM_SIZE can arrive before the parts
// are created.
void CODComboBox::OnSize(UINT, int cx, int cy) {
  Default();
  RECT w;
  ::GetWindowRect(m_hWnd, &w);
  // The list follows the control's full width, border included, so each resize replaces the
  // earlier drop width.
  m_nDropWidth = w.right - w.left;
  const COMBO_FACE face = ComboFaceLayout({0, 0, cx, cy}, m_nButtonWidth);
  if (m_button.m_hWnd)
    ::MoveWindow(m_button.m_hWnd, face.button.left, face.button.top, face.button.right - face.button.left,
                 face.button.bottom - face.button.top, TRUE);
  if (m_edit.m_hWnd && !ComboIsDropList(GetStyle()))
    ::MoveWindow(m_edit.m_hWnd, face.edit.left, face.edit.top, face.edit.right - face.edit.left,
                 face.edit.bottom - face.edit.top, TRUE);
}

// Can be called before the window exists; the width is then only stored and used when the parts
// are created. Otherwise the button moves to the new right-hand strip, the drop container takes
// the same width as its scroll size and a visible edit part is stretched or cut to meet the
// button.
void CODComboBox::SetButtonWidth(int width) {
  m_nButtonWidth = width;
  RECT c = {0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &c);
  const COMBO_FACE face = ComboFaceLayout({c.left, c.top, c.right, c.bottom}, width);
  if (m_button.m_hWnd)
    ::MoveWindow(m_button.m_hWnd, face.button.left, face.button.top, width, face.button.bottom - face.button.top,
                 TRUE);
  if (GetDropContainer()) GetDropContainer()->SetScrollSize(width, width);
  if (m_edit.m_hWnd && !ComboIsDropList(GetStyle())) {
    RECT e;
    ::GetWindowRect(m_edit.m_hWnd, &e);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&e), 2);
    ::MoveWindow(m_edit.m_hWnd, e.left, e.top, face.button.left - e.left, e.bottom - e.top, TRUE);
  }
}

// Works in screen coordinates, as the popup needs, with the primary screen's size as the limit.
void CODComboBox::GetDropRect(RECT* out) {
  RECT w;
  ::GetWindowRect(m_hWnd, &w);
  const COMBO_RECT r = ComboDropRect({w.left, w.top, w.right, w.bottom}, m_nDropWidth, m_nDropHeight,
                                     ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  *out = RECT{r.left, r.top, r.right, r.bottom};
}

// Scrolls and highlights before showing, so the list appears already in position. It sends no
// CBN_DROPDOWN; that comes from ToggleDropDown, so a direct call opens the list without telling
// the parent.
void CODComboBox::ShowDropDown() {
  CODListBox* list = m_dropList.GetListBox();
  if (!list) return;
  RECT r;
  GetDropRect(&r);
  const int sel = list->GetCurSel();
  if (sel >= 0) {
    list->ScrollToItem(sel);
    // The current item shows highlighted, as in a standard combo box (the
    // list draws only its hot item highlighted).
    list->SetHotItem(sel);
  }
  ::SetWindowPos(m_dropList.m_hWnd, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);
  KeepCaptionActive();
  SetDroppedState(TRUE, FALSE);
}

// Climbs to the first ancestor that is not a child window. WM_NCACTIVATE only redraws the caption
// as active and does not move the activation away from the popup.
void CODComboBox::KeepCaptionActive() {
  HWND top = ::GetParent(m_hWnd);
  while (top && (::GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
  if (top) {
    ::SendMessageA(top, WM_NCACTIVATE, TRUE, 0);
    ::SendMessageA(top, WM_SETREDRAW, TRUE, 0);
  }
}

void CODComboBox::DropListLostFocus() {
  if (!m_bDropped) return;
  // Gives the press that caused the focus loss half a second to arrive: at tick 10000 the limit is
  // 10500. PreTranslateMessage uses it up.
  if (IsCursorOnButton()) m_dwSwallowUntil = ::GetTickCount() + 500;
  SetDroppedState(FALSE, TRUE);
}

void CODComboBox::ToggleDropDown(BOOL cancel) {
  if (m_bDropped) {
    // The popup is hidden before the state changes. Hide suppresses the focus-loss path, so the
    // cancel argument passed here decides which notification is sent.
    HideDropList();
    SetDroppedState(FALSE, cancel);
  } else {
    ShowDropDown();
    ODNotifyParent(this, CBN_DROPDOWN);
  }
  if (m_edit.m_hWnd) m_edit.Invalidate(FALSE);
}

// The one place where the open state changes. Several paths can report the same close, and a call
// that changes nothing returns at once, so the parent gets one CBN_SELENDOK or CBN_SELENDCANCEL
// followed by one CBN_CLOSEUP. The flag is set before notifying, so a handler that asks IsDropped
// already gets the new state.
void CODComboBox::SetDroppedState(BOOL dropped, BOOL cancel) {
  if ((m_bDropped != FALSE) == (dropped != FALSE)) return;
  m_bDropped = dropped;
  if (dropped) return;
  ODNotifyParent(this, cancel ? CBN_SELENDCANCEL : CBN_SELENDOK);
  ODNotifyParent(this, CBN_CLOSEUP);
}

BOOL CODComboBox::IsCursorOnButton() {
  if (!m_button.m_hWnd) return FALSE;
  POINT pt;
  RECT r;
  ::GetCursorPos(&pt);
  ::GetWindowRect(m_button.m_hWnd, &r);
  return ::PtInRect(&r, pt);
}

// The popup is not a child, so presses inside the open list do not count as the combo box's own.
BOOL CODComboBox::IsOwnWindow(HWND hwnd) {
  return hwnd && (hwnd == m_hWnd || ::IsChild(m_hWnd, hwnd));
}

// Sees a press before it is dispatched to the combo box or its parts. An open list is closed as
// cancelled, and a press on the button is then consumed, since its BN_CLICKED would open the list
// again.
BOOL CODComboBox::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONDBLCLK) {
    if (IsOwnWindow(msg->hwnd)) {
      const BOOL onButton = IsCursorOnButton();
      if (m_bDropped) {
        ToggleDropDown(TRUE);
        if (onButton) return TRUE;
      } else if (onButton && m_dwSwallowUntil && static_cast<int>(m_dwSwallowUntil - ::GetTickCount()) > 0) {
        m_dwSwallowUntil = 0;
        return TRUE;
      }
    }
    // Any press that gets this far ends the waiting period, so a later one is not swallowed by
    // mistake.
    m_dwSwallowUntil = 0;
  }
  return CODNcMgrWnd::PreTranslateMessage(msg);
}

void CODComboBox::OnDropButton() { ToggleDropDown(FALSE); }

// A press on a drop-list combo's face is replayed on the button, whose window procedure turns it
// into BN_CLICKED and so into OnDropButton.
LRESULT CODComboBox::OnLButtonDownMsg(WPARAM wParam, LPARAM) {
  if (!m_bDropped && ComboIsDropList(GetStyle()) && m_button.m_hWnd)
    ::SendMessageA(m_button.m_hWnd, WM_LBUTTONDOWN, wParam, 0);
  return Default();
}

LRESULT CODComboBox::OnSetFocusMsg(WPARAM, LPARAM) {
  ODNotifyParent(this, CBN_SETFOCUS);
  const LRESULT r = Default();
  // An editable combo box hands the focus on to its edit part. A drop-list combo keeps it, as its
  // edit part is hidden.
  if (m_edit.m_hWnd && ::GetFocus() != m_button.m_hWnd && !ComboIsDropList(GetStyle())) ::SetFocus(m_edit.m_hWnd);
  return r;
}

LRESULT CODComboBox::OnKillFocusMsg(WPARAM, LPARAM) {
  const LRESULT r = Default();
  ODNotifyParent(this, CBN_KILLFOCUS);
  if (m_edit.m_hWnd) m_edit.Invalidate(FALSE);
  return r;
}

// Tells the senders apart by window handle, not by id. The list's commands come from CODComboLB,
// which passes them on with the list box's handle.
BOOL CODComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  CODListBox* list = m_dropList.GetListBox();
  const UINT code = HIWORD(wParam);
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (list && from == list->m_hWnd && code == LBN_SELCHANGE) {
    const int sel = list->GetCurSel();
    // Without a selection the shown text stays as it is, though CBN_SELCHANGE still goes out.
    if (sel >= 0) {
      CString text;
      list->GetText(sel, text);
      m_edit.SetText(text);
      if (ComboIsDropList(GetStyle())) Invalidate(FALSE);
    }
    ODNotifyParent(this, CBN_SELCHANGE);
  } else if (list && code == 7 && from == list->m_hWnd) {
    if (m_edit.m_hWnd) m_edit.Invalidate(FALSE);
  } else if (code == EN_CHANGE && m_edit.m_hWnd && from == m_edit.m_hWnd) {
    ODNotifyParent(this, CBN_EDITCHANGE);
  }
  // The drop button's BN_CLICKED is not treated above; this call takes it to the message map and
  // OnDropButton.
  return CODNcMgrWnd::OnCommand(wParam, lParam);
}

// The items live in the list box, which exists only once the drop list is created. Until then this
// and the methods below answer -1, 0 or an empty text.
int CODComboBox::AddString(LPCSTR text) {
  CODListBox* list = m_dropList.GetListBox();
  return list ? list->AddString(text, 0) : -1;
}

int CODComboBox::GetCount() {
  CODListBox* list = m_dropList.GetListBox();
  return list ? list->GetCount() : 0;
}

int CODComboBox::GetCurSel() {
  CODListBox* list = m_dropList.GetListBox();
  return list ? list->GetCurSel() : -1;
}

int CODComboBox::SetItemData(int index, DWORD data) {
  CODListBox* list = m_dropList.GetListBox();
  if (!list) return -1;
  list->SetItemData(index, data);
  return 0;
}

// A 0 can mean stored data of 0 as well as no list.
DWORD CODComboBox::GetItemData(int index) {
  CODListBox* list = m_dropList.GetListBox();
  return list ? list->GetItemData(index) : 0;
}

void CODComboBox::GetLBText(int index, CString& out) {
  CODListBox* list = m_dropList.GetListBox();
  out.Empty();
  if (list) list->GetText(index, out);
}

void CODComboBox::SetText(LPCSTR text) {
  m_edit.SetText(text);
  if (m_hWnd) Invalidate(FALSE);
}

// Selects from code, yet sends CBN_SELCHANGE as a user's choice does. A handler for it that calls
// SetCurSel will be entered again.
int CODComboBox::SetCurSel(int index) {
  CODListBox* list = m_dropList.GetListBox();
  if (!list) return -1;
  // An index outside the items changes nothing and is returned as given.
  if (index < 0 || index >= list->GetCount()) return index;
  list->SetCurSel(index);
  CString text;
  list->GetText(index, text);
  if (!text.IsEmpty()) {
    if (ComboIsDropList(GetStyle()))
      SetText(text);
    else
      m_edit.SetText(text);
    ODNotifyParent(this, CBN_SELCHANGE);
  }
  return index;
}

LRESULT CODComboBox::OnGetCurSelMsg(WPARAM, LPARAM) { return GetCurSel(); }

LRESULT CODComboBox::OnSetCurSelMsg(WPARAM wParam, LPARAM) {
  const int index = static_cast<int>(wParam);
  // Here -1 is out of range like any other bad index: the message answers 0 and does not clear the
  // selection.
  if (index < 0 || index >= GetCount()) return 0;
  return SetCurSel(index);
}

// Returns the number of characters copied without the null. For "abcdefg" and a buffer of 5,
// "abcd" is copied and 4 returned. The zero-size check comes first because room would otherwise be
// -1. A password edit part answers 0 and copies nothing.
LRESULT CODComboBox::OnGetTextMsg(WPARAM wParam, LPARAM lParam) {
  if (!m_edit.m_hWnd || (m_edit.GetEditStyle() & ES_PASSWORD) || !lParam || wParam == 0) return 0;
  const std::string& text = m_edit.Model().Text();
  lstrcpynA(reinterpret_cast<char*>(lParam), text.c_str(), static_cast<int>(wParam));
  const int len = static_cast<int>(text.size()), room = static_cast<int>(wParam) - 1;
  return len < room ? len : room;
}

LRESULT CODComboBox::OnGetTextLengthMsg(WPARAM, LPARAM) {
  if (!m_edit.m_hWnd || (m_edit.GetEditStyle() & ES_PASSWORD)) return 0;
  return m_edit.Model().Length();
}

LRESULT CODComboBox::OnSetTextMsg(WPARAM, LPARAM lParam) {
  if (m_edit.GetEditStyle() & ES_PASSWORD) return FALSE;
  const char* text = reinterpret_cast<const char*>(lParam);
  m_edit.SetText(text ? text : "");
  return TRUE;
}

// Reports the background as erased without drawing it; OnPaint fills the whole client area itself,
// which avoids flicker.
LRESULT CODComboBox::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

void CODComboBox::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  if (m_pBkImage && m_pBkImage->HasPixels()) {
    DrawBkImage(&dc, &r);
  } else if (m_crBk != 0xFFFFFFFF) {
    // A skin image takes precedence over the colour, and 0xFFFFFFFF means no fill at all.
    HBRUSH b = ::CreateSolidBrush(m_crBk);
    ::FillRect(dc.m_hDC, &r, b);
    ::DeleteObject(b);
  }
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  if (ComboIsDropList(GetStyle())) DrawCurItem(&dc, &r);
}

// Reads the text from the list's selected item, not from the edit part, and draws it in the list's
// font and normal text colour. Nothing is drawn without a selection or for an item that has no
// text.
void CODComboBox::DrawCurItem(CDC* cdc, const RECT* rect) {
  CODListBox* list = m_dropList.GetListBox();
  if (!list) return;
  const int sel = list->GetCurSel();
  ODLBITEM item;
  if (sel < 0 || !list->GetItem(sel, &item)) return;
  if (!(item.mask & LISTBOX_MASK_TEXT) || !item.text) return;
  LOGFONT lf;
  list->GetLogFont(&lf);
  HFONT font = ::CreateFontIndirectA(&lf);
  if (!font) return;
  DrawFaceText(cdc, rect, item.text, font, list->GetNormalTextColor());
  ::DeleteObject(font);
}

void CODComboBox::DrawFaceText(CDC* cdc, const RECT* rect, const char* text, HFONT font, COLORREF colour) {
  HDC dc = cdc->m_hDC;
  ::SetTextColor(dc, colour);
  HGDIOBJ old = font ? ::SelectObject(dc, font) : NULL;
  RECT r = *rect;
  r.left += LISTBOX_TEXT_INSET;
  r.right -= m_nButtonWidth;
  ::DrawTextA(dc, text, -1, &r, 0x824);
  // The old font must be back in the device context before DrawCurItem deletes the one it created,
  // as a selected font must not be deleted.
  if (old) ::SelectObject(dc, old);
}

void CODComboBox::ApplySkin() {
  // m_crBk is a copy of the skin's colour, so a newly loaded skin has no effect on painting until
  // it is taken again here.
  m_crBk = ColorBk;
  if (m_hWnd) Invalidate(FALSE);
  if (m_button.m_hWnd) LoadButtonImages();
}

LRESULT CODComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The second test covers an id that is still 0, which would otherwise match WM_NULL. LoadSkin
  // must run before ApplySkin, which reads the loaded values, and the message then goes on to the
  // base class.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg) {
    CODComboBoxSkin::LoadSkin();
    ApplySkin();
    if (m_hWnd) Invalidate(FALSE);
  }
  return CODNcMgrWnd::DefWindowProc(message, wParam, lParam);
}
