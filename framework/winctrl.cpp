// The standard control wrappers: creation, whole-text reads, and the
// owner-draw messages the parent hands to the control's object.
#include "framework/afxctl_std.h"

// Puts C++ classes over the system's built-in and common control windows. Each control's Create
// hands a fixed window class name to CWnd::Create, directly for the built-in classes and through
// CreateCommonControl for those that must be registered first. The item methods then fill a Win32
// structure or buffer and send it to m_hWnd, so the window has to exist before they are called.
// Owner-draw traffic runs the other way: OnChildNotify turns a message into a call on the
// control's own handler. CImageList stands apart, since it owns an image list handle and no
// window.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {
// Reads a list item's text whole: the length first, then at most that many
// bytes (the control never writes beyond what it reported).
template <class Query>
int ReadItemText(int nLen, CString& out, Query query) {
  // A negative length is the control's error code. It goes back unchanged, and out is emptied so
  // that no stale text remains.
  if (nLen < 0) {
    out.Empty();
    return nLen;
  }
  char* buf = out.GetBuffer(nLen);
  // Terminates the buffer up front, so a query that writes nothing still leaves an empty string.
  buf[0] = 0;
  int got = query(buf);
  // The length is clamped both ways: with nLen 5, a got of -1 releases 0 bytes and a got of 9
  // releases 5, while the caller still sees the raw got.
  out.ReleaseBuffer(got < 0 ? 0 : (got > nLen ? nLen : got));
  return got;
}

// WM_DRAWITEM goes to the control's DrawItem; the rest to the usual
// reflection.
template <class T>
BOOL DrawItemNotify(T* pCtrl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The CWnd:: qualifier matters: a plain virtual call would land in the control's override, which
  // calls this helper again without end. A null lParam is sent this way too, because DrawItem
  // takes it as a structure pointer.
  if (message != WM_DRAWITEM || !lParam) return pCtrl->CWnd::OnChildNotify(message, wParam, lParam, pResult);
  pCtrl->DrawItem((LPDRAWITEMSTRUCT)lParam);
  if (pResult) *pResult = TRUE;
  return TRUE;
}
}  // namespace

namespace {
// A common control of class lpszClass, its class family registered first.
BOOL CreateCommonControl(CWnd* pWnd, DWORD dwICC, LPCSTR lpszClass, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID) {
  // Registration has to come before Create, which fails for an unknown class name. Asking again
  // for a family that is already registered changes nothing, so this can run for each control
  // made.
  INITCOMMONCONTROLSEX icc = {sizeof(icc), dwICC};
  ::InitCommonControlsEx(&icc);
  return pWnd->CWnd::Create(lpszClass, NULL, dwStyle, rect, pParentWnd, nID);
}
}  // namespace

// -------------------------------------------------------------------- CStatic

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // STATIC, like BUTTON, EDIT, LISTBOX, COMBOBOX and SCROLLBAR below, is a class the system
  // registers itself, so CreateCommonControl is not needed.
  return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return DrawItemNotify(this, message, wParam, lParam, pResult);
}

// -------------------------------------------------------------------- CButton

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return DrawItemNotify(this, message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------- CEdit

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("EDIT", NULL, dwStyle, rect, pParentWnd, nID);
}

int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const {
  // The capacity travels in the first WORD, so a buffer under 2 bytes cannot even hold the
  // request. A capacity beyond a WORD's range is capped: 70000 is stored as 65535.
  if (!lpszBuffer || nMaxLength < (int)sizeof(WORD)) return 0;  // the control reads the size from the buffer
  *(LPWORD)lpszBuffer = (WORD)(nMaxLength > 0xffff ? 0xffff : nMaxLength);
  // Answers the number of characters copied, 0 for a line that does not exist. The control adds no
  // terminating null, so callers must go by the count.
  return (int)::SendMessageA(m_hWnd, EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

// ------------------------------------------------------------------- CListBox

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetText(int nIndex, CString& rString) const {
  // The lambda picks the overload that fills a raw buffer. Length and text must be asked for the
  // same index, as the buffer is sized from the length.
  return ReadItemText(GetTextLen(nIndex), rString, [&](char* buf) { return GetText(nIndex, buf); });
}

namespace {
// The owner-draw list messages go to the control's own handlers.
template <class T>
BOOL ListChildNotify(T* pList, UINT message, LPARAM lParam, LRESULT* pResult) {
  // TRUE is the answer for the messages whose handlers return nothing; WM_COMPAREITEM replaces it
  // with its handler's sort order.
  LRESULT lResult = TRUE;
  switch (message) {
    case WM_DRAWITEM: pList->DrawItem((LPDRAWITEMSTRUCT)lParam); break;
    case WM_MEASUREITEM: pList->MeasureItem((LPMEASUREITEMSTRUCT)lParam); break;
    case WM_COMPAREITEM: lResult = pList->CompareItem((LPCOMPAREITEMSTRUCT)lParam); break;
    case WM_DELETEITEM: pList->DeleteItem((LPDELETEITEMSTRUCT)lParam); break;
    // Leaves *pResult untouched, so the caller can still pass the message on to CWnd.
    default: return FALSE;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}
}  // namespace

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_VKEYTOITEM || message == WM_CHARTOITEM) {
    // The low word of wParam is the key or character, the high word the caret position. The
    // handler's int goes back to the list box, where -1 asks for the default action and -2 for no
    // further action.
    int r = message == WM_VKEYTOITEM ? VKeyToItem(LOWORD(wParam), HIWORD(wParam))
                                     : CharToItem(LOWORD(wParam), HIWORD(wParam));
    if (pResult) *pResult = r;
    return TRUE;
  }
  // The handlers use lParam as a structure pointer, so a zero skips them and goes to the base
  // class.
  if (lParam && ListChildNotify(this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ------------------------------------------------------------------ CComboBox

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", NULL, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetLBText(int nIndex, CString& rString) const {
  return ReadItemText(GetLBTextLen(nIndex), rString, [&](char* buf) { return GetLBText(nIndex, buf); });
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (lParam && ListChildNotify(this, message, lParam, pResult)) return TRUE;
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

// ----------------------------------------------------------------- CScrollBar

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SCROLLBAR", NULL, dwStyle, rect, pParentWnd, nID);
}

// ------------------------------------------------------------------ CListCtrl

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommonControl(this, ICC_LISTVIEW_CLASSES, WC_LISTVIEWA, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
  // The fields are filled whatever nMask says; the control reads those whose LVIF_ bit is set.
  LVITEMA item = {};
  item.mask = nMask;
  item.iItem = nItem;
  item.pszText = (LPSTR)lpszItem;
  item.state = nState;
  item.stateMask = nStateMask;
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage) {
  // LVIF_IMAGE is what makes nImage count. The text-only overload leaves the bit out, so the 0 it
  // passes as image index is ignored.
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = (LPSTR)lpszColumnHeading;
  column.fmt = nFormat;
  // -1 means not given: the mask bit stays clear and the control applies its own default. A width
  // of 80 with nSubItem -1 ends as LVCF_TEXT | LVCF_FMT | LVCF_WIDTH.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LVITEMA item = {};
  // LVM_SETITEMTEXT takes the row from wParam, so the structure needs just the column and the
  // text, and no mask.
  item.iSubItem = nSubItem;
  item.pszText = (LPSTR)lpszText;
  return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  if (!lpszText || nLen <= 0) return 0;
  LVITEMA item = {};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  // The capacity includes the terminating null, so at most nLen - 1 characters of text come back.
  item.cchTextMax = nLen;
  // Leaves the caller an empty string if the control writes nothing.
  lpszText[0] = 0;
  return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control answers the bytes it copied; a full buffer may mean more.
  CString text;
  // The buffer grows fourfold from 256 to 1048576 bytes, and text longer than that is cut. For a
  // 300-byte text the first pass gets 256, which is not below nLen, so a second pass with 1024
  // gets 300 and stops.
  for (int nLen = 256; nLen <= (1 << 20); nLen *= 4) {
    char* buf = text.GetBuffer(nLen);
    // GetBuffer keeps room for a terminator beyond nLen, hence the extra 1.
    int got = GetItemText(nItem, nSubItem, buf, nLen + 1);
    text.ReleaseBuffer(got < 0 ? 0 : (got > nLen ? nLen : got));
    if (got < nLen) break;
  }
  return text;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = (LPARAM)dwData;
  return SetItem(&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  // A failed read also answers 0, so a stored 0 and a missing item look the same to the caller.
  return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

// Changes just the bits set in nMask: nState 0 with nMask LVIS_SELECTED deselects the item and
// leaves its focus alone. An nItem of -1 addresses all items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMA item = {};
  item.state = nState;
  item.stateMask = nMask;
  return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)&item);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  if (!lpRect) return FALSE;
  // The control reads the wanted part, an LVIR_ code, from left before it writes the rectangle
  // over it, so lpRect is input as well as output.
  lpRect->left = (LONG)nCode;
  return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO info = {};
  info.pt = pt;
  // The structure overload also fills info.flags, which say where the point fell even when no item
  // was hit and the index is -1.
  int nItem = HitTest(&info);
  if (pFlags) *pFlags = info.flags;
  return nItem;
}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return DrawItemNotify(this, message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------- CHeaderCtrl

BOOL CHeaderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // The list view family registers the header class as well, because a report view contains a
  // header.
  return CreateCommonControl(this, ICC_LISTVIEW_CLASSES, WC_HEADERA, dwStyle, rect, pParentWnd, nID);
}

BOOL CHeaderCtrl::GetOrderArray(LPINT piArray, int iCount) const {
  // -1 asks for all items, so piArray must then have room for GetItemCount() ints.
  if (iCount == -1) iCount = GetItemCount();
  if (!piArray || iCount <= 0) return FALSE;
  return (BOOL)::SendMessageA(m_hWnd, HDM_GETORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
}

// ------------------------------------------------------------------- CTabCtrl

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateCommonControl(this, ICC_TAB_CLASSES, WC_TABCONTROLA, dwStyle, rect, pParentWnd, nID);
}

int CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = (LPSTR)lpszItem;
  return InsertItem(nItem, &item);
}

// ----------------------------------------------------------------- CImageList

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  // Tested before anything is created: Attach would refuse a second list, and the new handle would
  // be left without an owner.
  if (m_hImageList) return FALSE;
  return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  if (m_hImageList) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCEA(nBitmapID), (LPCSTR)RT_BITMAP);
  // The bitmap is cut into images cx pixels wide, so its width sets their number: 64 pixels with
  // cx 16 give 4 images.
  return Attach(::ImageList_LoadImageA(hInst, MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask, IMAGE_BITMAP, 0));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // A null handle from a failed creation is refused here, which is how both Create overloads come
  // to answer FALSE.
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

// Ownership passes to the caller, who must destroy the list.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  m_hImageList = NULL;
  return h;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  // Detach clears m_hImageList before the list is destroyed, so no dead handle stays behind and a
  // second call answers FALSE.
  return ::ImageList_Destroy(Detach());
}
