// The list box window: creation, notifications, mouse, keys, scrolling and
// drawing over the list model.
#include "odctrls/listbox/ODListBox.h"

#include <cstring>

#include "odctrls/ODCtrl.h"

IMPLEMENT_DYNCREATE(CODListBox, CODScrollCtrl)

BEGIN_MESSAGE_MAP(CODListBox, CODScrollCtrl)
  ON_WM_CREATE()
  ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
  ON_MESSAGE(WM_LBUTTONUP, OnDefaultMsg)
  ON_MESSAGE(WM_SETCURSOR, OnDefaultMsg)
  ON_MESSAGE(WM_SETFOCUS, OnDefaultMsg)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
  ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
  ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CODListBox::CODListBox() : m_page(0, 0), m_line(14, 14) {
  RegisterClass();
  m_crNormalBk = ColorNormalBk;
  m_crSelBk = ColorSelBk;
  m_crNormalText = ColorNormalText;
  m_crSelText = ColorSelText;
  ODControlLogFont(&m_font);
  m_model.SetItemHeight(12);
}

CODListBox::~CODListBox() { ResetContent(); }

int CODListBox::OnCreate(LPCREATESTRUCT cs) {
  if (CODScrollCtrl::OnCreate(cs) == -1) return -1;
  // The LBS_ bits have the same values as the model's LISTBOX_ bits, so they pass over unchanged;
  // other window styles are dropped.
  m_model.SetStyle(static_cast<unsigned>(cs->style) &
                   (LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE));
  ApplySkin();
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  m_page = CSize(r.right, r.bottom);
  m_line = CSize(14, 14);
  SetScrollSizes(MM_TEXT, CSize(0, 0), m_page, m_line);
  ODControlLogFont(&m_font);
  m_model.SetItemHeight(12);
  SetCtrlProps(m_hWnd, "ODListBox", 0x1006);
  return 0;
}

void CODListBox::ApplySkin() {
  m_crNormalBk = ColorNormalBk;
  m_crSelBk = ColorSelBk;
  m_crNormalText = ColorNormalText;
  m_crSelText = ColorSelText;
  // The colours can be set before the window exists, but a repaint needs a handle.
  if (m_hWnd) Invalidate(TRUE);
}

LRESULT CODListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The second test keeps message 0 from matching while the theme message id is still zero. The
  // base class gets the message afterwards as well.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg) {
    CODListBoxSkin::LoadSkin();
    ApplySkin();
    if (m_hWnd) Invalidate(TRUE);
  }
  return CODScrollCtrl::DefWindowProc(message, wParam, lParam);
}

// Sends what a standard list box sends: control id in the low word, code in the high word, the
// window in lParam. The call returns only after the parent has handled it, and the parent may have
// changed or destroyed the list by then, so callers test m_hWnd again before repainting.
void CODListBox::Notify(UINT code) {
  if (!m_bNotify || !m_hWnd) return;
  HWND parent = ::GetParent(m_hWnd);
  if (parent)
    ::SendMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// Takes the height from the model and keeps the current total width. Run it after a change to the
// items or their heights, or the scroll range no longer matches the content.
void CODListBox::UpdateSizes() {
  if (!m_hWnd) return;
  SetScrollSizes(MM_TEXT, CSize(GetTotalSize().cx, m_model.TotalHeight()), m_page, m_line);
}

int CODListBox::InsertString(int index, const ODLBITEM* item) {
  if (!item) return -1;
  int height = 0;
  // The same clamping as in the model's Insert, done early because MeasureItem needs the final
  // index before the record exists. With three items, index 9 is measured as item 3.
  const int at = index <= 0 ? 0 : (index >= m_model.Count() ? m_model.Count() : index);
  if (m_model.Variable()) {
    MEASUREITEMSTRUCT mis;
    std::memset(&mis, 0, sizeof mis);
    mis.CtlType = ODT_LISTBOX;
    mis.itemID = static_cast<UINT>(at);
    mis.itemData = item->data;
    MeasureItem(&mis);
    height = static_cast<int>(mis.itemHeight);
  }
  const int i = m_model.Insert(index, *item, height);
  UpdateSizes();
  return i;
}

int CODListBox::AddString(LPCSTR text, DWORD data) {
  ODLBITEM item = {0, text, data, 0, LISTBOX_MASK_TEXT, -1, 0};
  return InsertString(m_model.Count(), &item);
}

// Leaves the struct as it was, so InsertString and OnSize read back the zero they cleared it to
// unless an override supplies a height.
void CODListBox::MeasureItem(MEASUREITEMSTRUCT*) {}
void CODListBox::DrawItem(DRAWITEMSTRUCT*) {}

// Works for single selection only and answers 1 on each path, so the result does not tell whether
// the selection moved. The parent is notified even though the change came from code.
int CODListBox::SetCurSel(int index) {
  if (m_model.Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) return 1;
  if (!m_model.Valid(index)) return 1;
  m_model.ClearSelection();
  m_model.Select(index, true);
  Notify(LBN_SELCHANGE);
  if (m_hWnd) Invalidate(FALSE);
  return 1;
}

// Leaves the other items' selection as it is and sends no notification, unlike SetCurSel.
void CODListBox::SetSel(int index, BOOL select) {
  m_model.Select(index, select != FALSE);
  if (m_hWnd) Invalidate(FALSE);
}

void CODListBox::SetHotItem(int index) {
  m_model.m_hot = index >= 0 && index < m_model.Count() ? index : -1;
  if (m_hWnd) Invalidate(FALSE);
}

int CODListBox::Width() {
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  return r.right;
}

// The rectangle is in list coordinates, before scrolling. IsItemVisible subtracts the scroll
// position itself, and OnDraw uses the rectangle as it is.
int CODListBox::GetItemRect(int index, RECT* out) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  out->left = client.left;
  out->right = client.right;
  out->top = client.top + m_model.ItemTop(index);
  out->bottom = out->top + m_model.ItemHeight(index);
  return 0;
}

int CODListBox::IsItemVisible(int index, RECT* out, BOOL partial) {
  RECT r, client, both;
  GetItemRect(index, &r);
  // Callers get the unscrolled rectangle; only the local copy is shifted for the test.
  if (out) *out = r;
  ::OffsetRect(&r, -GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
  ::GetClientRect(m_hWnd, &client);
  // An empty intersection gives 0, so an item without height never counts as visible. With a
  // client height of 100 and scroll position 50, an item at 140 to 160 shifts to 90 to 110:
  // visible in part, but not whole.
  if (!::IntersectRect(&both, &r, &client)) return 0;
  if (partial) return 1;
  return ::EqualRect(&both, &r) ? 1 : 0;
}

int CODListBox::GetFirstVisible() {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Scroll position 50 and a client height of 100 search the rows from 50 up to, but not
  // including, 150.
  const int top = client.top + GetScrollPos(SB_VERT);
  m_nFirstVisible = m_model.FirstVisible(top, top + client.bottom - client.top);
  return m_nFirstVisible;
}

int CODListBox::HitTest(int x, int y) {
  return m_model.HitTest(x + GetScrollPos(SB_HORZ), y + GetScrollPos(SB_VERT), Width());
}

int CODListBox::GetBarPos(int bar, BOOL track) {
  SCROLLINFO si;
  std::memset(&si, 0, sizeof si);
  si.cbSize = sizeof si;
  const UINT mask = track ? SIF_TRACKPOS : SIF_POS;
  if (!GetScrollInfo(bar == 0 ? SB_HORZ : SB_VERT, &si, mask)) return 0;
  return track ? si.nTrackPos : si.nPos;
}

int CODListBox::SetBarPos(int bar, int pos, BOOL redraw) {
  SCROLLINFO si;
  std::memset(&si, 0, sizeof si);
  si.cbSize = sizeof si;
  si.fMask = SIF_POS;
  si.nPos = pos;
  return SetScrollInfo(bar == 0 ? SB_HORZ : SB_VERT, &si, redraw);
}

int CODListBox::ScrollToItem(int index) {
  int pos = m_model.ItemTop(index);
  BOOL h = FALSE, v = FALSE;
  CheckScrollBars(h, v);
  // Without a vertical bar there is nothing to scroll, so the position goes back to 0.
  if (!v) pos = 0;
  SetBarPos(1, pos, TRUE);
  Invalidate(FALSE);
  return 1;
}

void CODListBox::GetLogFont(LOGFONT* out) const {
  if (out) *out = m_font;
}

LRESULT CODListBox::OnDefaultMsg(WPARAM, LPARAM) { return Default(); }
// Reports the background as erased, because OnDraw paints it; a separate erase would flicker.
LRESULT CODListBox::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

// Without this flag a dialog would take the arrow keys to move the focus, and OnKeyDownMsg would
// not see them.
LRESULT CODListBox::OnGetDlgCodeMsg(WPARAM, LPARAM) { return Default() | DLGC_WANTARROWS; }

LRESULT CODListBox::OnMouseMoveMsg(WPARAM, LPARAM lParam) {
  Default();
  // The casts to short keep the sign: 0xFFFB is -5, not 65531.
  const int hot = HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (hot != m_model.m_hot) {
    m_model.m_hot = hot;
    // Moving onto another item selects it without notifying the parent. Moving off the items
    // clears only the hot index and leaves the selection.
    if (hot >= 0) {
      m_model.ClearSelection();
      m_model.Select(hot, true);
    }
    Invalidate(FALSE);
  }
  return 0;
}

LRESULT CODListBox::OnLButtonDownMsg(WPARAM, LPARAM lParam) {
  Default();
  ::SetFocus(m_hWnd);
  const int i = HitTest(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  // A click beside the items still takes the focus, but changes no selection and notifies nobody.
  if (i < 0) {
    Invalidate(FALSE);
    return 0;
  }
  m_model.Click(i, (::GetKeyState(VK_CONTROL) & 0x8000) != 0, (::GetKeyState(VK_SHIFT) & 0x8000) != 0);
  // The model is already updated, so the parent can read the new selection from either
  // notification. Both go out even when the click left the selection as it was.
  Notify(ODLBN_CLICK);
  Notify(LBN_SELCHANGE);
  if (m_hWnd) Invalidate(FALSE);
  return 0;
}

LRESULT CODListBox::OnLButtonDblClkMsg(WPARAM, LPARAM) {
  Notify(LBN_DBLCLK);
  return Default();
}

LRESULT CODListBox::OnKeyDownMsg(WPARAM wParam, LPARAM) {
  Default();
  const bool up = wParam == VK_UP, down = wParam == VK_DOWN;
  bool changed = false;
  // Other keys come through here too; with an item selected they select it again and changed stays
  // false.
  const int now = m_model.Key(up, down, &changed);
  if (m_model.Count() > 0) {
    Invalidate(FALSE);
    // Scrolls only when the new item is wholly out of view. The first item goes to 0, the last to
    // its height times its index, and others move by two item heights: height 20 at position 100
    // gives 60 for Up and 140 for Down.
    if (!IsItemVisible(now, NULL, TRUE)) {
      int pos;
      if (now == 0)
        pos = 0;
      else if (now == m_model.Count() - 1)
        pos = m_model.ItemHeight(now) * now;
      else
        pos = GetScrollPos(SB_VERT) + m_model.ItemHeight(now) * (up ? -2 : 2);
      SetBarPos(1, pos, TRUE);
      Invalidate(FALSE);
    }
  }
  if (changed) Notify(LBN_SELCHANGE);
  return 0;
}

void CODListBox::OnSize(UINT type, int cx, int cy) {
  CODScrollCtrl::OnSize(type, cx, cy);
  m_page = CSize(cx, cy);
  // Item heights may depend on the width, so only a new width measures again; a change of height
  // alone just refreshes the page and scroll range.
  if (!m_model.Variable() || cx == m_nMeasuredWidth) {
    if (m_hWnd) UpdateSizes();
    return;
  }
  m_nMeasuredWidth = cx;
  for (int i = 0; i < m_model.Count(); ++i) {
    MEASUREITEMSTRUCT mis;
    std::memset(&mis, 0, sizeof mis);
    mis.CtlType = ODT_LISTBOX;
    mis.itemID = static_cast<UINT>(i);
    MeasureItem(&mis);
    // SetHeight recomputes the tops from i on, so they are right once the loop ends and one
    // UpdateSizes is enough.
    m_model.SetHeight(i, static_cast<int>(mis.itemHeight));
  }
  UpdateSizes();
}

void CODListBox::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The message carries only 16 bits of thumb position, so the full value is read from the bar
  // while dragging.
  if (code == SB_THUMBTRACK) pos = static_cast<UINT>(GetBarPos(0, TRUE));
  CODScrollCtrl::OnHScroll(code, pos, bar);
}

void CODListBox::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (code == SB_THUMBTRACK) pos = static_cast<UINT>(GetBarPos(1, TRUE));
  CODScrollCtrl::OnVScroll(code, pos, bar);
}

void CODListBox::OnDraw(CDC* cdc) {
  if (!m_bRedraw) return;
  HDC dc = cdc->m_hDC;
  const COLORREF oldText = ::GetTextColor(dc);
  ::SetBkMode(dc, TRANSPARENT);
  // Shifted by the scroll position, this covers the visible area in the same list coordinates that
  // GetItemRect returns.
  RECT back;
  ::GetClientRect(m_hWnd, &back);
  ::OffsetRect(&back, GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
  auto fill = [dc](const RECT& r, COLORREF c) {
    // This value means no fill, so what is already drawn stays.
    if (c == 0xFFFFFFFF) return;
    HBRUSH b = ::CreateSolidBrush(c);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
  };
  const bool ownerDraw = (m_model.Style() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  if (ownerDraw) {
    DRAWITEMSTRUCT dis;
    std::memset(&dis, 0, sizeof dis);
    dis.CtlType = ODT_LISTBOX;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = dc;
    dis.rcItem = back;
    // This first call is for the background: its rectangle is the whole visible area and its
    // action is ODA_DRAWENTIRE. Its itemID is 0 like that of the first item, so an override has to
    // tell them apart by the action, which is ODA_SELECT for items.
    DrawItem(&dis);
    for (int i = GetFirstVisible(); i >= 0 && i < m_model.Count() && IsItemVisible(i, NULL, TRUE); ++i) {
      // Cleared again for each item, so nothing an override wrote into the struct carries over.
      std::memset(&dis, 0, sizeof dis);
      dis.CtlType = ODT_LISTBOX;
      dis.itemAction = ODA_SELECT;
      dis.itemID = static_cast<UINT>(i);
      dis.itemData = m_model.Data(i);
      dis.hDC = dc;
      GetItemRect(i, &dis.rcItem);
      // Selected and hot are separate bits, and an item can have both.
      dis.itemState = (m_model.Selected(i) ? ODS_SELECTED : 0) | (i == m_model.m_hot ? 0x40 : 0);
      DrawItem(&dis);
    }
    ::SetTextColor(dc, oldText);
    return;
  }
  if (m_pBkImage && m_pBkImage->HasPixels())
    DrawBkImage(cdc, &back);
  else
    fill(back, m_crNormalBk);
  HFONT font = ::CreateFontIndirectA(&m_font);
  if (font) {
    // The old font is kept because a font must be selected out of the DC before it is deleted.
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    for (int i = GetFirstVisible(); i >= 0 && i < m_model.Count() && IsItemVisible(i, NULL, TRUE); ++i) {
      LISTBOX_ITEM item;
      // An item without text is skipped but keeps its rows, where the background shows.
      if (!m_model.Get(i, &item) || !item.text) continue;
      RECT r;
      GetItemRect(i, &r);
      // The highlight follows the hot item, not the selected state, so an item selected through
      // SetCurSel alone is drawn in the normal colours.
      const bool hot = i == m_model.m_hot;
      fill(r, hot ? m_crSelBk : m_crNormalBk);
      ::SetTextColor(dc, hot ? m_crSelText : m_crNormalText);
      // The inset comes after the fill, so the highlight spans the full width and only the text
      // moves in.
      r.left += LISTBOX_TEXT_INSET;
      ::DrawTextA(dc, item.text, -1, &r, 0x824);
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
  }
  ::SetTextColor(dc, oldText);
}
