/*
 * Keeps a combo box's face in step with a list control in a popup. The current item is not stored:
 * it is the list's focused display position, which GetCurSel reads and SetCurSel moves. Opening
 * saves that position in m_nOpenSel, Enter and a row click both go through Choose, and a cancelled
 * close puts the saved position back. Until CreateDropList has made the popup, GetListCtrl gives
 * null and the item methods answer -1, 0 or do nothing.
 */
#include "odctrls/listctrl/ODComboList.h"

namespace {
// Posted when the list lost the focus: by then the focus has settled.
const UINT WM_COMBOLIST_CHECKFOCUS = WM_APP + 0x2C1;
}  // namespace

IMPLEMENT_DYNAMIC(CODComboList, CODComboBox)

BEGIN_MESSAGE_MAP(CODComboList, CODComboBox)
  ON_MESSAGE(WM_COMBOLIST_CHECKFOCUS, OnCheckFocusMsg)
END_MESSAGE_MAP()

CODComboList::CODComboList() { m_dropLC.SetOwnerCombo(this); }

CODComboList::~CODComboList() {
  // The popup holds a pointer to this object and can call it while being destroyed, so its window
  // goes before the members do.
  if (m_dropLC.m_hWnd) m_dropLC.DestroyWindow();
}

CODListCtrl* CODComboList::GetListCtrl() {
  CODListCtrl* list = m_dropLC.GetListCtrl();
  // The list object can exist without a window, for instance after a failed creation, so both are
  // tested.
  return list && list->m_hWnd ? list : nullptr;
}

BOOL CODComboList::CreateDropList() {
  const RECT r = {0, 0, GetDropWidth(), GetDropHeight()};
  // Creating the popup also creates the container and the list, through its WM_CREATE handler. The
  // size here is only a first one; ShowDropDown sets the real rectangle.
  return m_dropLC.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_BORDER, r, GetParent(), 0);
}

void CODComboList::HideDropList() {
  if (m_dropLC.m_hWnd) m_dropLC.ShowWindow(SW_HIDE);
}

int CODComboList::AddString(LPCSTR text) {
  CODListCtrl* list = GetListCtrl();
  if (!list) return -1;
  if (list->GetColumnCount() == 0) {
    // One column of texts: no header over it.
    RECT inner;
    ::GetClientRect(list->m_hWnd, &inner);
    list->SetListStyle(list->ListStyle() | ODLVS_NOHEADER);
    list->Layout(inner.right, inner.bottom);
    // The column takes the list's client width, or the drop width when the client area is still 0
    // wide.
    list->InsertColumn(0, "", inner.right > 0 ? inner.right : GetDropWidth(), 0);
  }
  return list->InsertItem(list->GetItemCount(), text ? text : "");
}

int CODComboList::GetCount() {
  CODListCtrl* list = GetListCtrl();
  return list ? list->GetItemCount() : 0;
}

int CODComboList::GetCurSel() {
  CODListCtrl* list = GetListCtrl();
  if (!list) return -1;
  const int focus = list->GetFocusCell(nullptr);
  return focus >= 0 ? focus : -1;
}

// Takes a display position, while item state and text go by row, hence DisplayToRow. If position 0
// shows row 3, SetCurSel(0) focuses position 0, then selects row 3 and takes its text. A position
// out of range changes nothing and is returned as it came: with 5 rows displayed, 5 gives 5. An
// empty first cell still moves focus and selection, but leaves the text alone and sends no
// CBN_SELCHANGE.
int CODComboList::SetCurSel(int index) {
  CODListCtrl* list = GetListCtrl();
  if (!list) return -1;
  if (index < 0 || index >= list->GetDisplayCount()) return index;
  list->SetFocusCell(index, 0);
  const int row = list->DisplayToRow(index);
  list->SetItemState(row, ODLVIS_SELECTED, ODLVIS_SELECTED);
  const std::string text = list->GetItemText(row, 0);
  if (!text.empty()) {
    SetText(text.c_str());
    ODNotifyParent(this, CBN_SELCHANGE);
  }
  return index;
}

void CODComboList::GetLBText(int index, CString& out) {
  CODListCtrl* list = GetListCtrl();
  // Emptied first, so a bad index or a missing list yields an empty string and not the caller's
  // old text.
  out.Empty();
  if (list && index >= 0 && index < list->GetDisplayCount())
    out = list->GetItemText(list->DisplayToRow(index), 0).c_str();
}

void CODComboList::ShowDropDown() {
  CODListCtrl* list = GetListCtrl();
  if (!list) return;
  RECT r;
  GetDropRect(&r);
  ::SetWindowPos(m_dropLC.m_hWnd, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_SHOWWINDOW);
  const int sel = GetCurSel();
  if (sel >= 0) list->EnsureVisible(list->DisplayToRow(sel), true);
  KeepCaptionActive();
  // Marked as dropped before the list gets the focus, because the notification and focus handlers
  // act only while IsDropped is true. This call also saves the position to return to on cancel.
  SetDroppedState(TRUE, FALSE);
  list->SetFocus();
}

void CODComboList::DrawCurItem(CDC* dc, const RECT* rect) {
  CODListCtrl* list = GetListCtrl();
  const int sel = GetCurSel();
  if (!list || sel < 0) return;
  const std::string text = list->GetItemText(list->DisplayToRow(sel), 0);
  if (!text.empty()) DrawFaceText(dc, rect, text.c_str(), list->GetTextFont(), list->GetColor(CODListCtrl::COLOR_INDEX_TEXT));
}

void CODComboList::SetDroppedState(BOOL dropped, BOOL cancel) {
  CODListCtrl* list = GetListCtrl();
  // The tests need the state from before the change, so the base class is called last. Opened at
  // position 2 and moved to 5 with the keys, a cancel clears the selection, then focuses and
  // selects position 2 again. If there was no current item at opening, the focus goes back to
  // none.
  if (dropped && !IsDropped()) {
    m_nOpenSel = GetCurSel();
  } else if (!dropped && IsDropped() && cancel && list) {
    list->ClearSelection();
    list->SetFocusCell(m_nOpenSel >= 0 ? m_nOpenSel : LIST_NONE, m_nOpenSel >= 0 ? 0 : -1);
    if (m_nOpenSel >= 0) list->SetItemState(list->DisplayToRow(m_nOpenSel), ODLVIS_SELECTED, ODLVIS_SELECTED);
  }
  CODComboBox::SetDroppedState(dropped, cancel);
}

// Goes through SetCurSel, so the text and CBN_SELCHANGE follow even if the focused row was already
// current. Closing is left to the callers.
void CODComboList::Choose() {
  CODListCtrl* list = GetListCtrl();
  if (!list) return;
  const int focus = list->GetFocusCell(nullptr);
  if (focus >= 0) SetCurSel(focus);
}

BOOL CODComboList::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Enter in the open list: the focused row is the choice (the drop list
  // then closes it as chosen).
  CODListCtrl* list = GetListCtrl();
  // Both the sending window and the code must match. The popup cuts the code to 16 bits when
  // packing it, so the same cut is made here.
  if (list && reinterpret_cast<HWND>(lParam) == list->m_hWnd &&
      HIWORD(wParam) == static_cast<WORD>(ODLVN_ITEMCHANGED)) {
    Choose();
    return TRUE;
  }
  return CODComboBox::OnCommand(wParam, lParam);
}

BOOL CODComboList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CODListCtrl* list = GetListCtrl();
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (list && hdr && hdr->hwndFrom == list->m_hWnd && IsDropped()) {
    const ODNMLISTVIEW* nm = reinterpret_cast<const ODNMLISTVIEW*>(lParam);
    if (static_cast<int>(hdr->code) == ODLVN_CLICK && nm->n.row >= 0) {
      // A click on a row chooses it and closes the list.
      Choose();
      // Closed as not cancelled, and only after Choose; a cancel would put the focus back on the
      // old position.
      HideDropList();
      SetDroppedState(FALSE, FALSE);
    } else if (static_cast<int>(hdr->code) == ODLVN_KILLFOCUS) {
      ::PostMessageA(m_hWnd, WM_COMBOLIST_CHECKFOCUS, 0, 0);
    }
  }
  return CODComboBox::OnNotify(wParam, lParam, pResult);
}

LRESULT CODComboList::OnCheckFocusMsg(WPARAM, LPARAM) {
  // The focus left the popup and its windows: closed as cancelled.
  const HWND focus = ::GetFocus();
  // The message is posted, so a click may have closed the list already. Focus on the popup or a
  // window inside it, such as a scroll bar, keeps it open; no focus window at all counts as having
  // left.
  if (!IsDropped() || !m_dropLC.m_hWnd || (focus && (focus == m_dropLC.m_hWnd || ::IsChild(m_dropLC.m_hWnd, focus))))
    return 0;
  HideDropList();
  DropListLostFocus();
  return 0;
}
