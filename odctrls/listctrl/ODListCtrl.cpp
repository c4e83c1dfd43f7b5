// The list control as a window: creation, layout, scroll bars, input,
// notifications and the header's notifications.
#include "odctrls/listctrl/ODListCtrl.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/listctrl/ODListEdit.h"
#include "odctrls/scroll/ODScrollCtrl.h"
#include "odctrls/scroll/SBContainerWnd.h"
#include "platform/draw/ODSurface.h"

namespace {

const char* const LIST_CLASS = "ODListCtrl";
const char* const LIST_PROP = "ODListCtrl";
enum : UINT { WM_LIST_HIDECOLUMN = WM_APP + 0x361 };

// The high bit of GetKeyState means the key is held; the low bit is only the toggle state, so it
// is masked out.
bool KeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

uint32_t KeyFlags(WPARAM wParam) { return static_cast<uint32_t>(wParam); }
// The coordinate is signed: a pointer left of the client area can give 0xFFF6, which must become
// -10 and not 65526.
int PointX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int PointY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

}  // namespace

IMPLEMENT_DYNAMIC(CODListCtrl, CWnd)

BEGIN_MESSAGE_MAP(CODListCtrl, CWnd)
  ON_MESSAGE(WM_DESTROY, OnDestroyMsg)
  ON_MESSAGE(WM_SIZE, OnSizeMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_MESSAGE(WM_PAINT, OnPaintMsg)
  ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChangeMsg)
  ON_MESSAGE(WM_HSCROLL, OnHScrollMsg)
  ON_MESSAGE(WM_VSCROLL, OnVScrollMsg)
  ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMsg)
  ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
  ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
  ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMsg)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
  ON_MESSAGE(WM_SETCURSOR, OnSetCursorMsg)
  ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
  ON_MESSAGE(WM_CHAR, OnCharMsg)
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMsg)
  ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
  ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
  ON_MESSAGE(WM_QUERYNEWPALETTE, OnQueryNewPaletteMsg)
  ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChangedMsg)
  ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSizeMsg)
  ON_MESSAGE(WM_NCPAINT, OnNcPaintMsg)
  ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
  ON_MESSAGE(LVM_FINDITEMA, OnFindItemMsg)
  ON_MESSAGE(LVM_GETITEMTEXTA, OnGetItemTextMsg)
  ON_MESSAGE(LVM_SETITEMTEXTA, OnSetItemTextMsg)
  ON_MESSAGE(WM_LIST_HIDECOLUMN, OnHideColumnMsg)
END_MESSAGE_MAP()

CODListCtrl::CODListCtrl() {
  // The window class has to exist before CreateEx names it, so each constructor asks for it.
  RegisterClass();
  std::memset(m_colorSet, 0, sizeof m_colorSet);
  std::memset(&m_lfNormal, 0, sizeof m_lfNormal);
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_lfNormal, &m_lfNormal);
  m_lfBold = m_lfNormal;
  m_lfBold.lfWeight = FW_BOLD;
  SetSink(this);
  m_colors = LIST_COLORS{ColorBackground, ColorBkSelected, ColorBkSelectedNoFocus, ColorText, ColorTextSelected,
                         ColorTextSelectedNoFocus, ColorGrid, Color3DFace, Color3DLight, Color3DShadow,
                         Color3DHilight, Color3DDarkShadow};
}

// The sink is cleared first because the model base outlives this destructor's body and must not
// call back into a window that is being taken apart. The fonts go after the header window that was
// given one of them.
CODListCtrl::~CODListCtrl() {
  SetSink(nullptr);
  if (m_header.m_hWnd) m_header.DestroyWindow();
  ReleaseImages();
  if (m_hPalette) ::DeleteObject(m_hPalette);
  if (m_hFont) ::DeleteObject(m_hFont);
  if (m_hBold) ::DeleteObject(m_hBold);
}

// Frees the background, the three edge bitmaps and both strips. Each handle or pointer is cleared
// after its release, so a second call finds nothing left to free.
void CODListCtrl::ReleaseImages() {
  if (m_hBkImage) ::DeleteObject(m_hBkImage);
  m_hBkImage = NULL;
  for (int i = 0; i < 3; ++i) {
    if (m_hEdge[i]) ::DeleteObject(m_hEdge[i]);
    m_hEdge[i] = NULL;
  }
  delete m_pStrip;
  m_pStrip = nullptr;
  delete m_pStateStrip;
  m_pStateStrip = nullptr;
}

// Returns at once when the class is already registered, so later controls can call it freely. A
// failed registration throws instead of leaving a control that cannot be created.
void CODListCtrl::RegisterClass() {
  WNDCLASSA wc;
  if (::GetClassInfoA(AfxGetInstanceHandle(), LIST_CLASS, &wc)) return;
  if (!AfxRegisterNamedWndClass(LIST_CLASS, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, (HBRUSH)5))
    AfxThrowResourceException();
}

BOOL CODListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Must be set before CreateEx, which reaches PreSubclassWindow while the window is being made.
  // With the flag set that hook leaves OnInit to this method, which can return a failure as FALSE.
  m_bCreatedByCreate = TRUE;
  if (!CreateEx(0, LIST_CLASS, NULL, style, rect, parent, id)) return FALSE;
  return OnInit();
}

// Sets up a control attached to a window that Create did not make. The hook has no return value,
// so a failed OnInit is raised as an exception.
void CODListCtrl::PreSubclassWindow() {
  if (!m_bCreatedByCreate) {
    if (!OnInit()) AfxThrowMemoryException();
    if ((ListStyle() & ODLVS_NOSORTHEADER) && m_header.m_hWnd) m_header.SetShowSortArrow(FALSE, TRUE);
  }
}

// Prepares the attached window in a fixed order: the style first, since header layout and row
// height depend on it, then the header, then the fonts that give the row height, and only then the
// layout and the skin.
BOOL CODListCtrl::OnInit() {
  SetCtrlProps(m_hWnd, LIST_PROP, CTRL_PROP_LIST_CTRL);
  SetListStyle(static_cast<uint32_t>(::GetWindowLongA(m_hWnd, GWL_STYLE)));
  // An existing header window is kept, so running the setup again does not create a second one.
  if (!m_header.m_hWnd) {
    CRect empty(0, 0, 0, 0);
    if (!m_header.Create(WS_CHILD | WS_VISIBLE | 0xC3, empty, this, 0)) return FALSE;
  }
  SetHeader(&m_header);
  HWND parent = ::GetParent(m_hWnd);
  // The parent's font replaces the default GUI font taken in the constructor; without a parent or
  // an answer the default stays.
  HFONT parentFont = parent ? (HFONT)::SendMessageA(parent, WM_GETFONT, 0, 0) : NULL;
  if (parentFont) ::GetObjectA(parentFont, sizeof m_lfNormal, &m_lfNormal);
  // A temporary font: ApplyFont builds its own pair from the description, so this one can be
  // deleted right after. No redraw is asked for because Layout follows below.
  HFONT font = ::CreateFontIndirectA(&m_lfNormal);
  ApplyFont(font, FALSE);
  if (font) ::DeleteObject(font);
  SendHeaderFont();
  m_nWheelLines = GetWheelScrollLines();
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  Layout(client.right, client.bottom);
  ApplySkinColors();
  SetBkImage(ODLoadThemeImage(BkImageID, "QMImage"));
  SetEdgeImages(TRUE, ODLoadThemeImage(TopLeftImageID, "QMImage"), ODLoadThemeImage(LeftImageID, "QMImage"),
                ODLoadThemeImage(TopImageID, "QMImage"));
  return TRUE;
}

// Joins the window's high word with the model's low word. A window style of 0x50010000 and a list
// style ending in 0x0045 give 0x50010045.
DWORD CODListCtrl::GetStyle() const {
  return (static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) & 0xFFFF0000u) | (ListStyle() & 0xFFFFu);
}

void CODListCtrl::SendHeaderFont() {
  if (m_header.m_hWnd) ::SendMessageA(m_header.m_hWnd, WM_SETFONT, (WPARAM)m_hFont, TRUE);
}

// ---------------------------------------------------------------- layout

void CODListCtrl::Layout(int width, int height) {
  // With no header window this whole-client area is the final one; otherwise it is replaced below
  // once the header and edit band have taken their share.
  SetRowsArea(LIST_RECT{0, 0, width, height});
  if (!m_header.m_hWnd) return;
  RECT rows = {0, 0, width, height};
  // The header's layout call lowers rows.top by the header's height and describes its own place in
  // wp.
  WINDOWPOS wp = {};
  HDLAYOUT hl = {&rows, &wp};
  m_header.Layout(&hl);
  RECT head = {wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  int top = rows.top;
  // A hidden header takes no height, so the band and the rows start at the top of the client area.
  if (ListStyle() & ODLVS_NOHEADER) {
    head = RECT{wp.x, 0, wp.x + wp.cx, 0};
    top = 0;
  }
  int edge = 2 * ::GetSystemMetrics(SM_CYFIXEDFRAME);
  if (ListStyle() & ODLVS_EDITBAND) {
    // The band is one row plus a frame edge above and below. With a row height of 18 and a fixed
    // frame of 3, edge is 6 and the band 24, so a header ending at 20 puts the first row at 44.
    int band = RowHeight() + edge;
    SetEditBandArea(LIST_RECT{0, top, width, top + band}, edge);
    top += band;
  } else {
    // Without a band its area is still set, but empty, so no old rectangle from an earlier style
    // remains.
    SetEditBandArea(LIST_RECT{0, top, 0, top}, edge);
  }
  // The bottom never rises above the top: a client height of 10 under a header of 20 gives an
  // empty area, not a negative one.
  SetRowsArea(LIST_RECT{0, top, width, std::max(top, height)});
  // Scrolling to the current position again lets the model fit it to the new area. The flag stops
  // a nested Layout from starting the same scrolling again.
  if (m_bInLayout) return;
  m_bInLayout = TRUE;
  ScrollToX(HPos());
  ScrollToRow(VPos());
  m_bInLayout = FALSE;
}

// Brings the bars, the header's position and the rows area into agreement. Showing or hiding a bar
// changes the client size, which can make the other bar necessary, so the work repeats until the
// size holds, for at most three rounds. The guard flag turns away calls that come back through
// WM_SIZE or the model meanwhile.
void CODListCtrl::UpdateScrollBars() {
  if (!m_hWnd || m_bInScrollUpdate) return;
  m_bInScrollUpdate = TRUE;
  for (int round = 0; round < 3; ++round) {
    RECT before;
    ::GetClientRect(m_hWnd, &before);
    CWnd* parent = CWnd::FromHandle(::GetParent(m_hWnd));
    // Inside a scroll-bar container the bars belong to the parent, and the window's own ones are
    // left alone.
    CSBContainerWnd* box = IsSBContainerWnd(parent) ? static_cast<CSBContainerWnd*>(parent) : NULL;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    int page = RowsArea().Width();
    // The range is inclusive. Columns 500 wide in an area of 300 give a maximum of 499 and a page
    // of 300, so the thumb stops at 499 - 300 + 1 = 200. When everything fits the maximum is 0 and
    // the bar is hidden.
    si.nMax = TotalWidth() > page ? TotalWidth() - 1 : 0;
    si.nPage = static_cast<UINT>(std::max(page, 0));
    si.nPos = HPos();
    BOOL showH = si.nMax > 0;
    if (box) {
      box->SetScrollInfo(SB_HORZ, &si, m_bRedrawBars);
      box->ShowScrollBar(SB_HORZ, showH);
    } else {
      ::SetScrollInfo(m_hWnd, SB_HORZ, &si, m_bRedrawBars);
      ::ShowScrollBar(m_hWnd, SB_HORZ, showH);
    }
    if (m_header.m_hWnd) {
      RECT hr;
      ::GetWindowRect(m_header.m_hWnd, &hr);
      ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&hr));
      WINDOWPOS wp = {};
      // The height of 1000 is only room to measure in; of the result just wp.cy, the header's
      // height, is used.
      RECT all = {0, 0, RowsArea().Width(), 1000};
      HDLAYOUT hl = {&all, &wp};
      m_header.Layout(&hl);
      // The header is a real child window, so it scrolls by being moved left by the horizontal
      // position. It is at least as wide as the rows area, leaving no gap after the last column.
      BOOL hide = (ListStyle() & ODLVS_NOHEADER) != 0;
      ::SetWindowPos(m_header.m_hWnd, NULL, -HPos(), 0, std::max(TotalWidth(), RowsArea().Width()), wp.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE | (hide ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    }
    int first = VPos(), last = 0;
    int vpage = GetVisibleRange(true, &first, &last, false);
    int count = GetDisplayCount();
    // The same inclusive rule in rows: 100 rows with 20 visible give a maximum of 99 and a last
    // top position of 80.
    si.nMax = vpage < count ? count - 1 : 0;
    si.nPage = static_cast<UINT>(std::max(vpage, 0));
    si.nPos = VPos();
    BOOL showV = si.nMax > 0;
    if (box) {
      box->SetScrollInfo(SB_VERT, &si, m_bRedrawBars);
      box->ShowScrollBar(SB_VERT, showV);
      if (!showV && m_header.m_hWnd) ::InvalidateRect(m_header.m_hWnd, NULL, TRUE);
    } else {
      ::SetScrollInfo(m_hWnd, SB_VERT, &si, m_bRedrawBars);
      ::ShowScrollBar(m_hWnd, SB_VERT, showV);
    }
    RECT after;
    ::GetClientRect(m_hWnd, &after);
    // An unchanged client size means the bars match the layout they were computed from.
    if (after.right == before.right && after.bottom == before.bottom) break;
    // The bars took or gave room: lay out again for the new size.
    m_bInLayout = TRUE;
    // The layout flag is held so that Layout only recomputes the areas and does not scroll; the
    // next round reads the new areas.
    Layout(after.right, after.bottom);
    m_bInLayout = FALSE;
  }
  m_bInScrollUpdate = FALSE;
  ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CODListCtrl::ScrollChanged() { UpdateScrollBars(); }

// ---------------------------------------------------------------- the parent

intptr_t CODListCtrl::Notify(int code, LIST_NOTIFY* record) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
  if (!parent) return 0;
  ODNMLISTVIEW nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  nm.hdr.code = static_cast<UINT>(code);
  nm.n = *record;
  return ::SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
}

// Sends a caller's own record directly, so the parent can fill in fields for the caller to read. A
// code without a bit from 0 to 31, or with its bit off in the mask, is not sent and yields 0, the
// same as a parent that does not handle it.
LRESULT CODListCtrl::NotifyParentRecord(NMHDR* record) {
  if (!record || !m_hWnd) return 0;
  int bit = ListNotifyBit(static_cast<int>(record->code));
  if (bit < 0 || bit > 31 || !(NotifyMask() & (1u << bit))) return 0;
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return 0;
  return ::SendMessageA(parent, WM_NOTIFY, record->idFrom, (LPARAM)record);
}

// Asks the parent for an item's contents. The item is copied into the message and back, which is
// how the answer reaches the model. With the mask bit off the item returns unchanged and the
// result is still true; only a missing parent gives false.
bool CODListCtrl::GetDispInfo(ODLVITEM* item) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
  if (!parent) return false;
  ODLVDISPINFO di = {};
  di.hdr.hwndFrom = m_hWnd;
  di.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  di.hdr.code = static_cast<UINT>(ODLVN_GETDISPINFO);
  di.item = *item;
  if (NotifyMask() & (1u << ListNotifyBit(ODLVN_GETDISPINFO)))
    ::SendMessageA(parent, WM_NOTIFY, di.hdr.idFrom, (LPARAM)&di);
  *item = di.item;
  return true;
}

// Gives the area to repaint for one or two rows. Two different rows give the whole rows area, a
// single row its full width and full height, and a row without a cell rectangle an empty result.
LIST_RECT CODListCtrl::RowsRectOf(int display, int other) {
  LIST_RECT rows = RowsArea();
  if (display == LIST_REPAINT_ALL || (other != LIST_NONE && other != display)) return rows;
  if (display == LIST_EDITBAND) return EditBandArea();
  LIST_RECT r;
  if (!GetCellRect(display, -1, &r, 0)) return LIST_RECT{0, 0, 0, 0};
  r.left = rows.left;
  r.right = rows.right;
  r.bottom = r.top + RowFullHeight(display);
  return r;
}

void CODListCtrl::InvalidateRows(int display, int other) {
  if (!m_hWnd) return;
  // Handled before RowsRectOf, which would leave out the edit band and repaint only the rows area.
  if (display == LIST_REPAINT_ALL) {
    ::InvalidateRect(m_hWnd, NULL, FALSE);
    return;
  }
  if (display == LIST_NONE && other == LIST_NONE) return;
  LIST_RECT r = RowsRectOf(display, other);
  RECT rc = {r.left, r.top, r.right, r.bottom};
  if (!r.Empty()) ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CODListCtrl::UpdateNow() {
  // A hidden window is skipped; its invalid area waits for the paint that follows showing it.
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) ::UpdateWindow(m_hWnd);
}

// Reads the user's setting from the registry and falls back to 3 when the value is absent, not a
// string or not a number: "5" gives 5, while "abc" leaves 3.
int CODListCtrl::GetWheelScrollLines() {
  HKEY key;
  int lines = 3;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    char value[32] = {};
    DWORD size = sizeof value - 1, type = 0;
    if (::RegQueryValueExA(key, "WheelScrollLines", NULL, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
      // Registry strings may be stored without a terminator, so one is written within the buffer
      // before parsing.
      value[std::min<DWORD>(size, sizeof value - 1)] = 0;
      char* end = nullptr;
      long v = std::strtol(value, &end, 10);
      if (end != value) lines = static_cast<int>(v);
    }
    ::RegCloseKey(key);
  }
  return lines;
}

// ---------------------------------------------------------------- messages

LRESULT CODListCtrl::OnDestroyMsg(WPARAM, LPARAM) {
  // The editor goes before the items it belongs to, and the edit is dropped without storing. The
  // items are deleted while m_hWnd is still set, because Notify sends nothing without a window.
  if (m_hEditWnd && ::IsWindow(m_hEditWnd)) ::DestroyWindow(m_hEditWnd);
  m_hEditWnd = NULL;
  m_editing = false;
  DeleteAllItems();
  RemoveCtrlProps(m_hWnd, LIST_PROP);
  return Default();
}

LRESULT CODListCtrl::OnSizeMsg(WPARAM, LPARAM lParam) {
  // The editor was placed for the old layout, so the edit is stored and closed before the cells
  // move.
  if (m_editing) EndEdit(true, nullptr);
  LRESULT r = Default();
  Layout(LOWORD(lParam), HIWORD(lParam));
  return r;
}

// Reports the background as erased, so the system does not clear the window before WM_PAINT draws
// it.
LRESULT CODListCtrl::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

LRESULT CODListCtrl::OnSettingChangeMsg(WPARAM, LPARAM) {
  LRESULT r = Default();
  m_nWheelLines = GetWheelScrollLines();
  return r;
}

// Fetches the full thumb position. The scroll message carries only 16 bits, so a position of 70000
// would arrive as 4464; that short value is used only if the query fails.
int CODListCtrl::TrackPos(int bar, int fallback) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_TRACKPOS;
  CWnd* parent = CWnd::FromHandle(::GetParent(m_hWnd));
  BOOL ok = IsSBContainerWnd(parent) ? static_cast<CSBContainerWnd*>(parent)->GetScrollInfo(bar, &si, SIF_TRACKPOS)
                                     : ::GetScrollInfo(m_hWnd, bar, &si);
  return ok ? si.nTrackPos : fallback;
}

LRESULT CODListCtrl::OnHScrollMsg(WPARAM wParam, LPARAM) {
  int code = LOWORD(wParam);
  int track = HIWORD(wParam);
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) track = TrackPos(SB_HORZ, track);
  CListModel::OnHScroll(code, track);
  return 0;
}

LRESULT CODListCtrl::OnVScrollMsg(WPARAM wParam, LPARAM) {
  int code = LOWORD(wParam);
  int track = HIWORD(wParam);
  if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) track = TrackPos(SB_VERT, track);
  CListModel::OnVScroll(code, track);
  return 0;
}

LRESULT CODListCtrl::OnMouseWheelMsg(WPARAM wParam, LPARAM) {
  // The wheel delta is signed, hence the cast to short. Each step is posted as a WM_VSCROLL
  // message, so the wheel takes the same path as the scroll bar.
  LIST_WHEEL w = ListWheelPosts(static_cast<short>(HIWORD(wParam)), m_nWheelLines);
  for (int i = 0; i < w.count; ++i) ::PostMessageA(m_hWnd, WM_VSCROLL, static_cast<WPARAM>(w.code), 0);
  return 1;
}

LRESULT CODListCtrl::OnLButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  ::SetFocus(m_hWnd);
  // A true result from the model asks for the default handling as well; false means the click is
  // finished. The other button handlers follow the same rule.
  if (CListModel::OnLButtonDown(PointX(lParam), PointY(lParam), KeyFlags(wParam))) return Default();
  return 0;
}

LRESULT CODListCtrl::OnLButtonDblClkMsg(WPARAM wParam, LPARAM lParam) {
  if (CListModel::OnLButtonDblClk(PointX(lParam), PointY(lParam), KeyFlags(wParam))) return Default();
  return 0;
}

LRESULT CODListCtrl::OnRButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  ::SetFocus(m_hWnd);
  if (CListModel::OnRButtonDown(PointX(lParam), PointY(lParam), KeyFlags(wParam))) return Default();
  return 0;
}

LRESULT CODListCtrl::OnMouseMoveMsg(WPARAM wParam, LPARAM lParam) {
  // The hover hook runs only while the list has the focus, no button is held and no edit is open,
  // so it cannot disturb a drag or an editor.
  if ((ListStyle() & ODLVS_HOVERHOOK) && HasFocus() && !(wParam & LIST_MK_BUTTONS) && !m_editing) {
    ODLVHITTESTINFO ht = {};
    ht.x = static_cast<short>(LOWORD(lParam));
    ht.y = static_cast<short>(HIWORD(lParam));
    HitTest(&ht);
    // The lower bound admits the edit band as a row and rejects the smaller special row values.
    if (ht.row >= LIST_EDITBAND && (ht.flags & ODLVHT_ONTEXT) && ht.column >= 0) {
      char text[256];
      ODLVITEM it = {};
      it.mask = ODLVIF_TEXT;
      it.row = ht.row;
      it.column = ht.column;
      it.text = text;
      it.textSize = sizeof text;
      // The text lies in a buffer on this stack frame, so an override of OnHoverText has to copy
      // whatever it wants to keep.
      if (GetItem(&it) && (it.mask & ODLVIF_TEXT) && text[0]) OnHoverText(&it);
    }
  }
  return Default();
}

LRESULT CODListCtrl::OnSetCursorMsg(WPARAM, LPARAM) {
  ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
  return Default();
}

LRESULT CODListCtrl::OnKeyDownMsg(WPARAM wParam, LPARAM lParam) {
  bool ctrl = KeyDown(VK_CONTROL), shift = KeyDown(VK_SHIFT);
  // True from OnKeyDown passes the key on to the default handling, whereas true from OnChar below
  // means the character was used up.
  if (CListModel::OnKeyDown(static_cast<int>(wParam), HIWORD(lParam), ctrl, shift)) return Default();
  return 0;
}

LRESULT CODListCtrl::OnCharMsg(WPARAM wParam, LPARAM) {
  if (CListModel::OnChar(static_cast<int>(wParam & 0xFF))) return 0;
  return Default();
}

// Only the arrow keys are claimed, so in a dialog Tab and Enter keep their usual work.
LRESULT CODListCtrl::OnGetDlgCodeMsg(WPARAM, LPARAM) { return DLGC_WANTARROWS; }

LRESULT CODListCtrl::OnSetFocusMsg(WPARAM, LPARAM) {
  LRESULT r = Default();
  SetHasFocus(true);
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  return r;
}

LRESULT CODListCtrl::OnKillFocusMsg(WPARAM wParam, LPARAM) {
  LRESULT r = Default();
  HWND to = reinterpret_cast<HWND>(wParam);
  // Focus moving to a child, such as the in-place editor, leaves the list drawn as focused.
  // EndEdit clears that state later if the focus did not come back.
  if (!(to && ::IsChild(m_hWnd, to))) SetHasFocus(false);
  LIST_NOTIFY n = {};
  // The parent learns from lParam which window receives the focus.
  n.lParam = static_cast<LIST_PARAM>(wParam);
  n.row = LIST_NONE;
  NotifyParent(ODLVN_KILLFOCUS, &n);
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  return r;
}

LRESULT CODListCtrl::OnQueryNewPaletteMsg(WPARAM, LPARAM) {
  ::InvalidateRect(m_hWnd, NULL, FALSE);
  return Default();
}

LRESULT CODListCtrl::OnPaletteChangedMsg(WPARAM wParam, LPARAM) {
  LRESULT r = Default();
  // The window's own palette change is ignored, since answering it with a repaint could set off
  // the same message again.
  if (reinterpret_cast<HWND>(wParam) != m_hWnd) ::InvalidateRect(m_hWnd, NULL, FALSE);
  return r;
}

LRESULT CODListCtrl::OnNcCalcSizeMsg(WPARAM wParam, LPARAM lParam) {
  // Takes an edge off all sides before the default handling; OnNcPaintMsg draws the sunken border
  // there. With edges of 2 a width of 200 shrinks to 196.
  if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_BORDER) {
    RECT* r = reinterpret_cast<RECT*>(lParam);  // the first rectangle in both forms
    int cx = ::GetSystemMetrics(SM_CXEDGE), cy = ::GetSystemMetrics(SM_CYEDGE);
    ::InflateRect(r, -cx, -cy);
  }
  (void)wParam;
  return Default();
}

LRESULT CODListCtrl::OnNcPaintMsg(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_BORDER) {
    HDC dc = ::GetWindowDC(m_hWnd);
    // A window DC has its origin at the window's corner, so the screen rectangle is moved to 0, 0
    // before the edge is drawn.
    RECT w;
    ::GetWindowRect(m_hWnd, &w);
    ::OffsetRect(&w, -w.left, -w.top);
    ::DrawEdge(dc, &w, EDGE_SUNKEN, BF_RECT);
    ::ReleaseDC(m_hWnd, dc);
  }
  return r;
}

LRESULT CODListCtrl::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
  LRESULT r = Default();
  // A null font leaves the list's current fonts in place.
  if (wParam) {
    ApplyFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam));
    SendHeaderFont();
  }
  return r;
}

// Builds the list's own normal and bold fonts from the given font's description; the caller keeps
// its font and must delete it. A null font rebuilds both from the stored descriptions. The row
// height follows from the new font, so a caller passing no redraw has to lay out itself.
void CODListCtrl::ApplyFont(HFONT font, BOOL redraw) {
  if (font) {
    LOGFONTA lf;
    if (::GetObjectA(font, sizeof lf, &lf)) {
      m_lfNormal = lf;
      m_lfBold = lf;
      m_lfBold.lfWeight = FW_BOLD;
    }
  }
  HFONT normal = ::CreateFontIndirectA(&m_lfNormal);
  HFONT bold = ::CreateFontIndirectA(&m_lfBold);
  // Without a normal font the old pair stays in use. A missing bold font is tolerated, because
  // FontFor then returns the normal one.
  if (!normal) {
    if (bold) ::DeleteObject(bold);
    return;
  }
  HFONT oldNormal = m_hFont, oldBold = m_hBold;
  m_hFont = normal;
  m_hBold = bold;
  // The header and a running editor take the new fonts before the old ones go.
  SendHeaderFont();
  if (m_hEditWnd && ::IsWindow(m_hEditWnd) && m_editRow >= LIST_EDITBAND)
    ::SendMessageA(m_hEditWnd, WM_SETFONT, (WPARAM)FontFor(GetItemState(m_editRow)), TRUE);
  if (oldNormal) ::DeleteObject(oldNormal);
  if (oldBold) ::DeleteObject(oldBold);
  if (!m_hWnd) return;
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = ::SelectObject(dc, m_hFont);
  TEXTMETRICA tm = {};
  ::GetTextMetricsA(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // The image strip's cell height takes part in the row height; 0 means no strip counts.
  int strip = m_pStrip && m_pStrip->m_pSurface ? m_pStrip->m_nCellHeight : 0;
  int height = ListRowHeight(tm.tmHeight, tm.tmExternalLeading, (ListStyle() & ODLVS_HGRID) != 0, strip);
  SetRowHeight(height);
  // Without a state strip the drawn check box is two pixels smaller than the row: a row height of
  // 18 gives 16 by 16.
  if (m_pStateStrip && m_pStateStrip->m_pSurface)
    SetStateImageSize(m_pStateStrip->m_nCellWidth, m_pStateStrip->m_nCellHeight);
  else
    SetStateImageSize(height - 2, height - 2);
  if (redraw) {
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    Layout(client.right, client.bottom);
  }
}

LRESULT CODListCtrl::OnFindItemMsg(WPARAM wParam, LPARAM lParam) {
  const LVFINDINFOA* lv = reinterpret_cast<const LVFINDINFOA*>(lParam);
  if (!lv) return -1;
  static_assert(LIST_LVFI_PARAM == LVFI_PARAM && LIST_LVFI_STRING == LVFI_STRING &&
                    LIST_LVFI_PARTIAL == LVFI_PARTIAL && LIST_LVFI_WRAP == LVFI_WRAP,
                "the list view's search flags");
  ODLVFINDINFO info = {};
  info.flags = ListFindFlagsFromLvm(lv->flags);
  info.text = lv->psz;
  info.lParam = lv->lParam;
  int start = static_cast<int>(wParam);
  // The list view's start value of -1, search from the beginning, becomes the model's LIST_NONE,
  // and each negative result goes back as the -1 that such callers expect.
  int found = FindItem(&info, 0, start == -1 ? LIST_NONE : start);
  return found < 0 ? -1 : found;
}

LRESULT CODListCtrl::OnGetItemTextMsg(WPARAM wParam, LPARAM lParam) {
  LVITEMA* lv = reinterpret_cast<LVITEMA*>(lParam);
  int row = static_cast<int>(wParam);
  if (!lv || !lv->pszText || lv->cchTextMax <= 0 || row < 0 || lv->iSubItem < 0) return 0;
  // The text passes through a local buffer and is then cut to the caller's size, terminator
  // included: a cchTextMax of 10 returns at most 9 characters, and the result is the copied
  // length.
  char text[256];
  GetItemText(row, lv->iSubItem, text, sizeof text);
  ::lstrcpynA(lv->pszText, text, lv->cchTextMax);
  return static_cast<LRESULT>(std::strlen(lv->pszText));
}

LRESULT CODListCtrl::OnSetItemTextMsg(WPARAM wParam, LPARAM lParam) {
  const LVITEMA* lv = reinterpret_cast<const LVITEMA*>(lParam);
  int row = static_cast<int>(wParam);
  if (!lv || !lv->pszText || row < 0 || lv->iSubItem < 0) return 0;
  return SetItemText(row, lv->iSubItem, lv->pszText);
}

LRESULT CODListCtrl::OnHideColumnMsg(WPARAM wParam, LPARAM) {
  // Reached by a posted message from the end of a header drag, when the header is no longer
  // working with the item.
  HideColumn(static_cast<int>(wParam));
  return 0;
}

LRESULT CODListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The theme message has a run-time number, so it is compared here and not in the message map.
  // The second test keeps an unset number of 0 from matching WM_NULL.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg) {
    LoadSkin();
    ApplySkin();
    ::InvalidateRect(m_hWnd, NULL, FALSE);
  }
  if (message == WM_ENABLE) {
    // The disabled look follows the window.
    uint32_t style = ListStyle();
    SetListStyle(wParam ? (style & ~static_cast<uint32_t>(WS_DISABLED)) : (style | WS_DISABLED));
    ::InvalidateRect(m_hWnd, NULL, FALSE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------- the header

namespace {

// Measures text for the column fitting that starts with a double click on a divider. It holds a
// window DC for its whole life and borrows both fonts, which must outlive it; the destructor puts
// the old font back before releasing the DC.
class CHeaderMeasure : public IListMeasure {
 public:
  CHeaderMeasure(HWND wnd, HFONT normal, HFONT bold) : m_wnd(wnd), m_dc(::GetDC(wnd)), m_normal(normal), m_bold(bold) {
    m_old = ::SelectObject(m_dc, normal);
  }
  ~CHeaderMeasure() override {
    ::SelectObject(m_dc, m_old);
    ::ReleaseDC(m_wnd, m_dc);
  }
  // The font is selected on every call because normal and bold texts may alternate; without a bold
  // font the normal one is measured.
  int TextWidth(const char* text, size_t len, bool bold) override {
    ::SelectObject(m_dc, bold && m_bold ? m_bold : m_normal);
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_dc, text, static_cast<int>(len), &size);
    return size.cx;
  }

 private:
  HWND m_wnd;
  HDC m_dc;
  HFONT m_normal, m_bold;
  HGDIOBJ m_old;
};

}  // namespace

// Handles the header's notifications and the end of an edit from the current editor window, and
// leaves the rest to the base class. The return value says the message was handled; the answer to
// the sender goes through pResult.
BOOL CODListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && m_header.m_hWnd && hdr->hwndFrom == m_header.m_hWnd) {
    NMHEADERA* nh = reinterpret_cast<NMHEADERA*>(lParam);
    switch (hdr->code) {
      case HDN_ITEMCHANGINGA:
      case HDN_ITEMCHANGINGW:
        if (nh->pitem && (nh->pitem->mask & HDI_WIDTH)) {
          const LIST_COLUMN* col = GetColumn(m_header.GetItemColumn(nh->iItem));
          // TRUE refuses the new width. With limits of 40 and 200, widths of 30 and 250 are
          // refused; a maxWidth of 0 sets no upper limit.
          if (col && (nh->pitem->cxy < col->minWidth || (col->maxWidth > 0 && nh->pitem->cxy > col->maxWidth))) {
            *pResult = TRUE;
            return TRUE;
          }
        }
        *pResult = FALSE;
        return TRUE;
      case HDN_ITEMCHANGEDA:
      case HDN_ITEMCHANGEDW:
        if (nh->pitem)
          *pResult = OnHeaderItemChanged(nh->iItem, (nh->pitem->mask & HDI_FORMAT) != 0,
                                         static_cast<uint32_t>(nh->pitem->fmt & HDF_JUSTIFYMASK),
                                         (nh->pitem->mask & HDI_WIDTH) != 0, nh->pitem->cxy,
                                         m_header.IsAutoFitting() != FALSE);
        return TRUE;
      case HDN_ITEMCLICKA:
      case HDN_ITEMCLICKW:
        *pResult = OnHeaderItemClick(nh->iItem);
        return TRUE;
      case HDN_DIVIDERDBLCLICKA:
      case HDN_DIVIDERDBLCLICKW: {
        CHeaderMeasure measure(m_hWnd, m_hFont, m_hBold);
        *pResult = OnHeaderDividerDblClick(nh->iItem, &measure);
        return TRUE;
      }
      case HDN_BEGINDRAG:
        // The edit is stored before a drag can move the columns under the editor.
        if (m_editing) EndEdit(true, nullptr);
        *pResult = 0;
        return TRUE;
      case HDN_ENDDRAG: {
        // Where the header's own drag left the item: off the header, -1.
        int state = m_header.GetDragState();
        int column = m_header.GetItemColumn(nh->iItem);
        if (state == -1) {
          // Hidden after the header has finished the drag with the item.
          if (m_editing) EndEdit(true, nullptr);
          // Posted rather than called, because the header is still inside its own drag handling.
          // The answer of 1 keeps it from placing the item itself.
          if (ListStyle() & ODLVS_DROPHIDESCOLUMN) ::PostMessageA(m_hWnd, WM_LIST_HIDECOLUMN, column, 0);
          *pResult = 1;
        } else {
          *pResult = OnHeaderEndDrag(state, column, 0);
        }
        return TRUE;
      }
      default:
        break;
    }
  }
  // Only the current editor is heard. EndEdit clears the handle, so a late report from a closing
  // editor does not end a newer edit.
  if (hdr && m_hEditWnd && hdr->hwndFrom == m_hEditWnd && static_cast<int>(hdr->code) == ODLVN_ENDEDIT) {
    OnEndEditNotify(reinterpret_cast<ODLVEDITINFO*>(lParam));
    *pResult = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- editing

int CODListCtrl::EditSubItem(int display, int position, int key) {
  if (display == LIST_NONE || position < 0 || display < LIST_EDITBAND) return 0;
  if (display == LIST_EDITBAND && !(ListStyle() & ODLVS_EDITBAND)) return 0;
  if (m_editing) EndEdit(true, nullptr);
  int row = display == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(display);
  int column = GetColumnAt(position);
  char text[256] = {};
  ODLVITEM it = {};
  it.mask = ODLVIF_TEXT | ODLVIF_STATE | ODLVIF_PARAM | ODLVIF_STATEIMAGE;
  it.row = row;
  it.column = column;
  it.text = text;
  it.textSize = sizeof text;
  if (column < 0 || !GetItem(&it)) return 0;
  // A cell that shows a state image is not edited.
  if (it.stateImage >= 0) return 0;
  bool hasText = (it.mask & ODLVIF_TEXT) != 0;
  LIST_RECT cell;
  if (!GetSubItemRect(row, column, &cell, 0)) return 0;
  ODLVEDITINFO ei = {};
  ei.hdr.hwndFrom = m_hWnd;
  ei.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  ei.hdr.code = static_cast<UINT>(ODLVN_BEGINEDIT);
  ei.row = row;
  ei.column = column;
  ei.rect = RECT{cell.left, cell.top, cell.right, cell.bottom};
  ei.key = key;
  ei.text = hasText ? text : NULL;
  ei.lParam = static_cast<LPARAM>(it.lParam);
  HWND parent = ::GetParent(m_hWnd);
  // A nonzero answer means the parent decided: with a window, that window becomes the editor;
  // without one, the edit is refused. Zero goes on to the list's own editor.
  if (parent && NotifyParentRecord(&ei.hdr) != 0) {
    if (!ei.window) return 0;
    m_editing = true;
    m_editRow = row;
    m_editColumn = column;
    m_hEditWnd = ei.window;
    ::SetFocus(ei.window);
    return 1;
  }
  // The parent may edit a cell without text, but the list's own editor needs text to start from.
  if (!hasText) return 0;
  LIST_RECT box;
  if (!GetSubItemRect(row, column, &box, 3)) return 0;
  box.top += 2;
  CODListEdit* editor = new CODListEdit(row, column, ei.button);
  RECT r = {box.left, box.top, box.right, box.bottom};
  // If creation fails the object is deleted here; after success this method no longer deletes it.
  if (!editor->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r, this, 0)) {
    delete editor;
    return 0;
  }
  editor->SetAutoDelete();
  ::SendMessageA(editor->m_hWnd, WM_SETFONT, (WPARAM)FontFor(it.state), TRUE);
  ::SetWindowTextA(editor->m_hWnd, text);
  // The edit state is complete before SetFocus, because the list's WM_KILLFOCUS handler runs
  // within that call.
  m_editing = true;
  m_editRow = row;
  m_editColumn = column;
  m_editLParam = static_cast<LPARAM>(it.lParam);
  m_hEditWnd = editor->m_hWnd;
  editor->StartEdit(key);
  ::SetFocus(m_hEditWnd);
  return 1;
}

// Closes the open edit and, if asked, stores its text: the given text, or the editor window's own
// when text is null. An owner-data list stores nothing itself. Without an open edit the call does
// nothing.
void CODListCtrl::EndEdit(bool store, const char* text) {
  if (!m_editing) return;
  if (!IsOwnerData() && store) {
    if (text) {
      SetItemText(m_editRow, m_editColumn, text);
    } else if (m_hEditWnd && ::IsWindow(m_hEditWnd)) {
      char buffer[256] = {};
      ::GetWindowTextA(m_hEditWnd, buffer, sizeof buffer);
      SetItemText(m_editRow, m_editColumn, buffer);
    }
  }
  // Posted, since this may run inside a notification sent by that same editor, which must not be
  // destroyed before its call returns.
  if (m_hEditWnd && ::IsWindow(m_hEditWnd)) ::PostMessageA(m_hEditWnd, WM_CLOSE, 0, 0);
  m_hEditWnd = NULL;
  m_editing = false;
  // Completes what OnKillFocusMsg left open: the list kept its focused look for the editor and
  // loses it now if the focus is elsewhere.
  if (::GetFocus() != m_hWnd) SetHasFocus(false);
  int focus = GetFocusCell(nullptr);
  if (focus >= LIST_EDITBAND) InvalidateRows(focus, focus);
}

// Passes the editor's report to the parent as a new record with the list as sender and the cell
// being edited. A nonzero answer closes the edit without storing; otherwise the text is stored
// unless Escape ended it. A null text is passed as an empty string, so EndEdit does not read the
// window instead.
void CODListCtrl::OnEndEditNotify(ODLVEDITINFO* info) {
  ODLVEDITINFO ei = {};
  ei.hdr.hwndFrom = m_hWnd;
  ei.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  ei.hdr.code = static_cast<UINT>(ODLVN_ENDEDIT);
  ei.row = EditRow();
  ei.column = EditColumn();
  ei.button = info->button;
  ei.window = info->window;
  ei.key = info->key;
  ei.text = info->text;
  ei.lParam = m_editLParam;
  if (NotifyParentRecord(&ei.hdr) != 0)
    EndEdit(false, nullptr);
  else
    EndEdit(info->key != VK_ESCAPE, info->text ? info->text : "");
}
