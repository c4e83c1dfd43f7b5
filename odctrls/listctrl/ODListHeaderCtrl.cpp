#include "odctrls/listctrl/ODListHeaderCtrl.h"

#include "odctrls/listctrl/ODListCtrl.h"

IMPLEMENT_DYNAMIC(CODListHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CODListHeaderCtrl, CHeaderCtrl)
  ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMsg)
END_MESSAGE_MAP()

bool CODListHeaderCtrl::GetOrderArray(std::vector<int>* order) {
  int n = GetItemCount();
  order->assign(static_cast<size_t>(n > 0 ? n : 0), 0);
  if (n <= 0) return true;
  return CHeaderCtrl::GetOrderArray(order->data(), n) != FALSE;
}

int CODListHeaderCtrl::GetItemColumn(int item) {
  HDITEMA hd = {};
  hd.mask = HDI_LPARAM;
  if (!m_hWnd || !GetItem(item, &hd)) return -1;
  return static_cast<int>(hd.lParam);
}

void CODListHeaderCtrl::SetItemColumn(int item, int column) {
  HDITEMA hd = {};
  hd.mask = HDI_LPARAM;
  hd.lParam = column;
  if (m_hWnd) SetItem(item, &hd);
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
  int at = CHeaderCtrl::InsertItem(item, &hd);
  if (at < 0) return -1;
  m_limits.insert(m_limits.begin() + std::min<size_t>(static_cast<size_t>(at), m_limits.size()), LIMITS{0, 0});
  if (m_sortItem >= at) ++m_sortItem;
  return at;
}

bool CODListHeaderCtrl::DeleteItem(int item) {
  if (!m_hWnd || !CHeaderCtrl::DeleteItem(item)) return false;
  if (item >= 0 && static_cast<size_t>(item) < m_limits.size()) m_limits.erase(m_limits.begin() + item);
  if (m_sortItem == item)
    m_sortItem = -1;
  else if (m_sortItem > item)
    --m_sortItem;
  return true;
}

void CODListHeaderCtrl::SetItemMinMax(int item, int min, int max) {
  if (item < 0) return;
  if (static_cast<size_t>(item) >= m_limits.size()) m_limits.resize(static_cast<size_t>(item) + 1, LIMITS{0, 0});
  m_limits[static_cast<size_t>(item)] = LIMITS{min, max};
}

void CODListHeaderCtrl::GetItemMinMax(int item, int* min, int* max) const {
  *min = *max = 0;
  if (item >= 0 && static_cast<size_t>(item) < m_limits.size()) {
    *min = m_limits[static_cast<size_t>(item)].min;
    *max = m_limits[static_cast<size_t>(item)].max;
  }
}

void CODListHeaderCtrl::ShowMark(int item, BOOL on) {
  HDITEMA hd = {};
  hd.mask = HDI_FORMAT;
  if (!m_hWnd || item < 0 || !GetItem(item, &hd)) return;
  hd.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
  if (on && m_showArrow) hd.fmt |= m_sortAscending ? HDF_SORTUP : HDF_SORTDOWN;
  SetItem(item, &hd);
}

void CODListHeaderCtrl::SetSortItem(int item, bool ascending) {
  ShowMark(m_sortItem, FALSE);
  m_sortItem = item;
  m_sortAscending = ascending;
  ShowMark(m_sortItem, TRUE);
}

void CODListHeaderCtrl::SetShowSortArrow(BOOL show, BOOL redraw) {
  m_showArrow = show;
  ShowMark(m_sortItem, show);
  if (redraw && m_hWnd) Invalidate();
}

void CODListHeaderCtrl::EndDrag(POINT screen) {
  // Dropped off the header (above or below it, or beyond its items): no item.
  POINT p = screen;
  ::ScreenToClient(m_hWnd, &p);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  HDHITTESTINFO hit = {};
  hit.pt = p;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)&hit);
  m_dragState = (::PtInRect(&client, p) && hit.iItem >= 0) ? 0 : -1;
}

LRESULT CODListHeaderCtrl::OnRButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CODListCtrl))) {
    HDHITTESTINFO hit = {};
    hit.pt.x = (short)LOWORD(lParam);
    hit.pt.y = (short)HIWORD(lParam);
    ::SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)&hit);
    if (static_cast<CODListCtrl*>(parent)->NotifyColumn(ODLVN_HEADERRCLICK, hit.iItem) != 0) return 0;
  }
  return DefWindowProc(WM_RBUTTONDOWN, wParam, lParam);
}
