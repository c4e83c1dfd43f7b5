/*
 * Adapts the header window to the calls of the list model. An item's column number is written both
 * to its record and to lParam, on insertion and on renumbering, and is read back from the record.
 * Inserting or deleting shifts the items after it, so both take the sort mark beforehand and set
 * it again on the item it belonged to. A right click goes to the owning list first, and default
 * handling follows if the list answers zero.
 */
#include "odctrls/listctrl/ODListHeaderCtrl.h"

#include "odctrls/listctrl/ODListCtrl.h"

IMPLEMENT_DYNAMIC(CODListHeaderCtrl, CODHeaderCtrl)

BEGIN_MESSAGE_MAP(CODListHeaderCtrl, CODHeaderCtrl)
  ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMsg)
END_MESSAGE_MAP()

namespace {
// The record word that carries the item's column.
const int COLUMN_WORD = 1;
}  // namespace

bool CODListHeaderCtrl::GetOrderArray(std::vector<int>* order) {
  int n = GetItemCount();
  order->assign(static_cast<size_t>(n > 0 ? n : 0), 0);
  // A missing window or an empty header counts as success with an empty order.
  if (n <= 0) return true;
  return CHeaderCtrl::GetOrderArray(order->data(), n) != FALSE;
}

int CODListHeaderCtrl::GetItemColumn(int item) {
  if (!m_hWnd || item < 0 || item >= GetRecordCount()) return -1;
  return static_cast<int>(GetItemData(item, COLUMN_WORD));
}

void CODListHeaderCtrl::SetItemColumn(int item, int column) {
  if (!m_hWnd) return;
  SetItemData(item, COLUMN_WORD, static_cast<DWORD>(column));
  HDITEMA hd = {};
  hd.mask = HDI_LPARAM;
  hd.lParam = column;
  SetItem(item, &hd);
}

bool CODListHeaderCtrl::GetItemWidth(int item, int* width) {
  HDITEMA hd = {};
  hd.mask = HDI_WIDTH;
  if (!m_hWnd || !GetItem(item, &hd)) return false;
  *width = hd.cxy;
  return true;
}

bool CODListHeaderCtrl::SetItemWidth(int item, int width) {
  HDITEMA hd = {};
  hd.mask = HDI_WIDTH;
  hd.cxy = width;
  return m_hWnd && SetItem(item, &hd);
}

int CODListHeaderCtrl::InsertItem(int item, int column, const char* name, int width, uint32_t align) {
  if (!m_hWnd) return -1;
  HDITEMA hd = {};
  hd.mask = HDI_TEXT | HDI_WIDTH | HDI_LPARAM | HDI_FORMAT;
  hd.pszText = const_cast<char*>(name ? name : "");
  hd.cxy = width;
  hd.lParam = column;
  hd.fmt = HDF_STRING | (align == 1 ? HDF_RIGHT : align == 2 ? HDF_CENTER : HDF_LEFT);
  int direction = 0;
  const int sorted = GetSortColumn(&direction);
  const int at = CHeaderCtrl::InsertItem(item, &hd);
  if (at < 0) return -1;
  SetItemData(at, COLUMN_WORD, static_cast<DWORD>(column));
  // An insertion at or left of the mark pushes the marked item right: mark 2, insertion at 1, mark
  // 3. Without a mark, -1 stays below any index.
  if (sorted >= at) SetSortColumn(sorted + 1, direction);
  return at;
}

bool CODListHeaderCtrl::DeleteItem(int item) {
  int direction = 0;
  const int sorted = GetSortColumn(&direction);
  if (!m_hWnd || !CHeaderCtrl::DeleteItem(item)) return false;
  if (sorted == item)
    SetSortColumn(-1, direction);
  else if (sorted > item)
    SetSortColumn(sorted - 1, direction);
  return true;
}

void CODListHeaderCtrl::SetItemMinMax(int item, int min, int max) { SetItemLimits(item, min, max); }

int CODListHeaderCtrl::GetSortItem(bool* ascending) {
  int direction = 1;
  const int item = GetSortColumn(&direction);
  *ascending = direction != 0;
  return item;
}

void CODListHeaderCtrl::SetSortItem(int item, bool ascending) { SetSortColumn(item, ascending ? 1 : 0); }

LRESULT CODListHeaderCtrl::OnRButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CODListCtrl))) {
    HDHITTESTINFO hit = {};
    // Signed, because a captured mouse can report positions left of or above the window.
    hit.pt.x = (short)LOWORD(lParam);
    hit.pt.y = (short)HIWORD(lParam);
    ::SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)&hit);
    // A click beside the items is reported too, with the hit test's -1.
    if (static_cast<CODListCtrl*>(parent)->NotifyColumn(ODLVN_HEADERRCLICK, hit.iItem) != 0) return 0;
  }
  return DefWindowProc(WM_RBUTTONDOWN, wParam, lParam);
}
