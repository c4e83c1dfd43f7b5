// The list's sorting, searching and columns: comparisons, the display
// list's quick sort, tree children sorted in place, the search ring, column
// widths, hiding, the column order and the first column's extra width, and
// the header's notifications.
#include <algorithm>
#include <cstring>

#include "odctrls/listctrl/ListModel.h"

namespace {

int Sign(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

// An unsigned byte comparison: the multibyte comparison's order on
// well-formed double-byte text.
int CompareText(const char* a, size_t la, const char* b, size_t lb) {
  int c = std::memcmp(a, b, std::min(la, lb));
  if (c) return c < 0 ? -1 : 1;
  // On an equal shared part the shorter text sorts first: "ab" against "abc" finds two equal
  // bytes, then Sign(2, 3) gives -1.
  return Sign(static_cast<int>(la), static_cast<int>(lb));
}

}  // namespace

int CListModel::CompareRows(int row1, int column1, int row2, int column2) {
  // A caller's comparison replaces the built-in one entirely, for text and images alike.
  if (m_compare) return m_compare(row1, column1, row2, column2, m_compareUser);
  CELL_FIELDS f1, f2;
  size_t l1 = 0, l2 = 0;
  char first[CELL_TEXT_MAX + 1];
  const char* t1 = PeekItemText(row1, column1, &l1, &f1);
  if (t1) {  // the second read may replace an owner-data record
    l1 = std::min(l1, static_cast<size_t>(CELL_TEXT_MAX));
    std::memcpy(first, t1, l1);
    t1 = first;
  }
  const char* t2 = PeekItemText(row2, column2, &l2, &f2);
  // Images decide only when neither cell has text, and a state image on either side takes
  // precedence over the normal image. If just one cell has text, the other is compared as an empty
  // string.
  if (!t1 && !t2) {
    if (f1.stateImage >= 0 || f2.stateImage >= 0) return Sign(f1.stateImage, f2.stateImage);
    return Sign(f1.image, f2.image);
  }
  return CompareText(t1 ? t1 : "", t1 ? l1 : 0, t2 ? t2 : "", t2 ? l2 : 0);
}

int CListModel::CompareItems(const ODLVITEM* a, const ODLVITEM* b) {
  if (!a || !b) return -1;
  // Text counts only when its mask bit is set and the pointer is not null; an item without it is
  // compared as empty.
  const char* ta = (a->mask & ODLVIF_TEXT) && a->text ? a->text : "";
  const char* tb = (b->mask & ODLVIF_TEXT) && b->text ? b->text : "";
  if (!*ta && !*tb) {
    if ((a->mask & ODLVIF_STATEIMAGE) || (b->mask & ODLVIF_STATEIMAGE)) return Sign(a->stateImage, b->stateImage);
    return Sign(a->image, b->image);
  }
  return CompareText(ta, std::strlen(ta), tb, std::strlen(tb));
}

// Sorts m_display[lo..hi] in place by exchanging row numbers; the rows themselves stay put. Needs
// lo <= hi. The scans carry no index check and rely on the comparison being a consistent order,
// because entries equal to the pivot are what stop them. Equal rows may change places. Keys 3, 1,
// 2 with pivot 1: the first exchange gives 1, 3, 2, then the call for positions 1 to 2 gives 1, 2,
// 3.
void CListModel::QuickSort(int column, int lo, int hi, bool ascending) {
  int i = lo, j = hi;
  // The pivot is kept as a row number, not a position, so it stays the same row while the entries
  // move.
  int pivot = m_display[static_cast<size_t>((lo + hi) / 2)];
  do {
    if (ascending) {
      while (CompareRows(m_display[static_cast<size_t>(i)], column, pivot, column) < 0) ++i;
      while (CompareRows(m_display[static_cast<size_t>(j)], column, pivot, column) > 0) --j;
    } else {
      while (CompareRows(m_display[static_cast<size_t>(i)], column, pivot, column) > 0) ++i;
      while (CompareRows(m_display[static_cast<size_t>(j)], column, pivot, column) < 0) --j;
    }
    if (j < i) break;
    if (i != j) std::swap(m_display[static_cast<size_t>(i)], m_display[static_cast<size_t>(j)]);
    ++i;
    --j;
  } while (i <= j);
  if (lo < j) QuickSort(column, lo, j, ascending);
  if (i < hi) QuickSort(column, i, hi, ascending);
}

// Detaches the whole child chain, then puts each child back through InsertNode with the sort
// marker as its position, so the chain is rebuilt in order. The marker is a constant cast to a
// pointer and must not be dereferenced.
void CListModel::SortChildren(int column, ODLVNODE* node, bool ascending, bool recursive) {
  if (!node) return;
  ODLVNODE* child = node->firstChild;
  node->firstChild = nullptr;
  ODLVNODE* sortPos = reinterpret_cast<ODLVNODE*>(static_cast<uintptr_t>(LIST_TVI_SORT));
  while (child) {
    // The next sibling has to be read before the link is cut, or the rest of the detached chain
    // would be lost.
    ODLVNODE* next = child->nextSibling;
    child->nextSibling = nullptr;
    if (recursive && child->firstChild) SortChildren(column, child, ascending, true);
    InsertNode(column, node, sortPos, child, ascending);
    child = next;
  }
}

// Returns 0 without sorting for owner data, for a column that has no position and for an empty
// flat list. Focus and anchor are display positions, which sorting invalidates, so both branches
// carry them across by node or row. The selection is listed by row and needs no such translation.
int CListModel::SortItems(int column, bool ascending) {
  if (IsOwnerData()) return 0;
  int position = GetColumnPosition(column);
  if (position < 0) return 0;
  if (m_header) m_header->SetSortItem(HeaderItemAt(position), ascending);
  if (IsTree()) {
    ODLVNODE* focusNode = nullptr;
    if (m_focus >= 0) {
      int row = DisplayToRow(m_focus);
      focusNode = GetRowNode(row);
      LIST_ROW* rec = GetRowRecord(row, -1, 0);
      if (rec) rec->state &= ~ODLVIS_FOCUSED;
    }
    // No display position is valid until the list is rebuilt, so the focus is dropped here and
    // found again from the remembered node.
    m_focus = LIST_NONE;
    SortChildren(column, &m_root, ascending, true);
    RebuildDisplayList();
    if (focusNode) {
      m_focus = RowToDisplay(focusNode->row);
      SetRowState(m_focus, ODLVIS_FOCUSED, ODLVIS_FOCUSED);
    } else if (m_style & ODLVS_EDITBAND) {
      m_focus = LIST_EDITBAND;
    }
    m_anchor = m_focus;
    RefreshAfterTreeChange();
  } else {
    if (m_display.empty()) return 0;
    int focusRow = m_focus >= 0 ? DisplayToRow(m_focus) : LIST_NONE;
    int anchorRow = m_anchor >= 0 ? DisplayToRow(m_anchor) : LIST_NONE;
    QuickSort(column, 0, static_cast<int>(m_display.size()) - 1, ascending);
    // The row-to-display lookup is out of date after the sort and must be marked so before
    // RowToDisplay is used. If row 7 had the focus at position 0 and now stands at 4, m_focus
    // becomes 4.
    m_reverseDirty = true;
    if (focusRow >= 0) m_focus = RowToDisplay(focusRow);
    if (anchorRow >= 0) m_anchor = RowToDisplay(anchorRow);
  }
  Repaint(LIST_REPAINT_ALL, 0);
  return 1;
}

// Translates bit by bit; search flags other than these four are dropped.
uint32_t ListFindFlagsFromLvm(uint32_t lvfi) {
  uint32_t f = 0;
  if (lvfi & LIST_LVFI_PARAM) f |= ODLVFI_PARAM;
  if (lvfi & LIST_LVFI_PARTIAL) f |= ODLVFI_PARTIAL;
  if (lvfi & LIST_LVFI_STRING) f |= ODLVFI_STRING;
  if (lvfi & LIST_LVFI_WRAP) f |= ODLVFI_WRAP;
  return f;
}

// Walks a ring made of the edit band and the rows, beginning one step after start; start itself is
// not examined. With 3 rows, start 1 and wrapping, it tries 2, the edit band and 0, then gives up
// on reaching 1.
int CListModel::FindItem(const ODLVFINDINFO* info, int column, int start) {
  if (!info) return -1;
  if (IsOwnerData()) return 0;
  int count = GetItemCount();
  int step = (info->flags & ODLVFI_BACKWARD) ? -1 : 1;
  bool wrap = (info->flags & ODLVFI_WRAP) != 0;
  size_t wanted = info->text ? std::strlen(info->text) : 0;
  int r = start;
  // The bound of count + 1 steps covers each row and the edit band once. It ends a wrapping search
  // whose start lies outside the ring, where r never equals start.
  for (int examined = 0; examined <= count; ++examined) {
    r += step;
    if (r > count - 1) {
      if (!wrap) return LIST_NONE;
      r = LIST_EDITBAND;
    } else if (r < LIST_EDITBAND) {
      if (!wrap) return LIST_NONE;
      r = count - 1;
    }
    if (r == start) return LIST_NONE;
    CELL_FIELDS f;
    size_t len = 0;
    const char* text = PeekItemText(r, column, &len, &f);
    // The criteria are combined with "and", so a search without any flag accepts the first place
    // it steps to.
    bool match = true;
    if (info->flags & ODLVFI_STRING) {
      if (!text || !info->text)
        match = false;
      else if (info->flags & ODLVFI_PARTIAL)
        match = len >= wanted && std::memcmp(text, info->text, wanted) == 0;
      else
        match = len == wanted && std::memcmp(text, info->text, wanted) == 0;
    }
    if (match && (info->flags & ODLVFI_IMAGE)) match = f.image >= 0 && f.image == info->image;
    if (match && (info->flags & ODLVFI_STATEIMAGE)) match = f.stateImage >= 0 && f.stateImage == info->stateImage;
    if (match && (info->flags & ODLVFI_PARAM)) match = GetItemData(r) == info->lParam;
    if (match) return r;
  }
  return LIST_NONE;
}

// ---- columns ----

int CListModel::SetColumnWidth(int column, int width) {
  if (!GetColumn(column)) return 0;
  LIST_COLUMN& rec = m_columns[static_cast<size_t>(column)];
  // A negative width asks for the default. The maximum is applied after the minimum and therefore
  // wins if they conflict; a maximum of 0 or less means no limit.
  if (width < 0) width = m_defaultWidth;
  width = std::max(width, rec.minWidth);
  if (rec.maxWidth > 0) width = std::min(width, rec.maxWidth);
  int old = rec.width;
  rec.width = width;
  int position = GetColumnPosition(column);
  if (position >= 0 && m_header) {
    int item = HeaderItemAt(position);
    int current = 0;
    if (!m_header->GetItemWidth(item, &current)) {
      rec.width = old;
      return 0;
    }
    // A negative old width counts as 0 in the total. Since rec.width already holds the new value,
    // an OnHeaderItemChanged call with the same width adds a difference of 0 and does not count it
    // twice.
    m_totalWidth += width - std::max(old, 0);
    m_header->SetItemWidth(item, width);
  }
  return 1;
}

int CListModel::HideColumn(int column) {
  int position = GetColumnPosition(column);
  if (position < 0 || !m_header) return 0;
  // The extra width has to come off while the old first column is still in place, since hiding may
  // put another column first; StretchFirstColumn gives it to the new one below.
  UnstretchFirstColumn();
  position = GetColumnPosition(column);
  int item = HeaderItemAt(position);
  bool ascending = true;
  int sortItem = m_header->GetSortItem(&ascending);
  // Deleting an item moves later items down by one. With the sort mark on item 3, deleting item 1
  // moves it to 2, and deleting item 3 removes it.
  if (sortItem == item)
    m_header->SetSortItem(-1, ascending);
  else if (sortItem > item)
    m_header->SetSortItem(sortItem - 1, ascending);
  int width = 0;
  m_header->GetItemWidth(item, &width);
  int result = m_header->DeleteItem(item) ? 1 : 0;
  if (result) m_totalWidth -= width;
  RefreshColumnOrder();
  ScrollToX(m_hpos);
  StretchFirstColumn();
  Repaint(LIST_REPAINT_ALL, 0);
  return result;
}

void CListModel::RefreshColumnOrder() {
  if (!m_header) return;
  int n = m_header->GetItemCount();
  if (n <= 0) {
    m_posColumns.clear();
    m_posItems.clear();
    m_focusPos = -1;
    m_refreshOrder = false;
    return;
  }
  if (m_focusPos > n - 1) m_focusPos = n - 1;
  // The focus is kept by column, not by position: the column is read from the old maps and looked
  // up again in the new ones.
  int remembered = GetColumnAt(m_focusPos);
  std::vector<int> order;
  if (!m_header->GetOrderArray(&order)) return;
  order.resize(static_cast<size_t>(n), 0);
  m_posItems = order;
  m_posColumns.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) m_posColumns[i] = m_header->GetItemColumn(order[i]);
  m_focusPos = remembered >= 0 ? GetColumnPosition(remembered) : -1;
  m_refreshOrder = false;
}

void CListModel::StretchFirstColumn() {
  if (m_columns.empty() || m_firstExtra < 1 || !m_header) return;
  int column = GetColumnAt(0);
  if (column < 0) return;
  LIST_COLUMN& rec = m_columns[static_cast<size_t>(column)];
  // The limits grow before the width, or SetColumnWidth would cut it back. With an extra of 16 and
  // both width and maximum at 100, the maximum becomes 116 and then the width can too.
  rec.minWidth += m_firstExtra;
  if (rec.maxWidth >= 1) rec.maxWidth += m_firstExtra;
  SetColumnWidth(column, rec.width + m_firstExtra);
  m_header->SetItemMinMax(HeaderItemAt(0), rec.minWidth, rec.maxWidth);
  m_stretched = true;
}

void CListModel::UnstretchFirstColumn() {
  if (!m_stretched || m_firstExtra < 0 || !m_header) return;
  // After a drag the widened item may no longer be first, so the item noted by OnHeaderEndDrag is
  // preferred.
  int item = m_stretchItem >= 0 ? m_stretchItem : HeaderItemAt(0);
  int column = m_header->GetItemColumn(item);
  if (GetColumn(column)) {
    LIST_COLUMN& rec = m_columns[static_cast<size_t>(column)];
    if (rec.maxWidth >= 1) rec.maxWidth -= m_firstExtra;
    rec.minWidth -= m_firstExtra;
    int width = rec.width - m_firstExtra;
    // Without a minimum of its own the column is kept at 20 or more: width 30 less an extra of 16
    // would be 14 and becomes 20.
    if (rec.minWidth < 1) width = std::max(width, 20);
    SetColumnWidth(column, width);
    m_header->SetItemMinMax(item, rec.minWidth, rec.maxWidth);
  }
  m_stretched = false;
  m_stretchItem = -1;
}

int CListModel::MeasureCell(int row, int column, LIST_RECT* rect, bool withoutImages, IListMeasure* measure) {
  if (!rect) return 0;
  *rect = LIST_RECT{0, 0, m_defaultWidth, m_rowHeight};
  if (column < 0) return 1;
  CELL_FIELDS f;
  size_t len = 0;
  const char* text = PeekItemText(row, column, &len, &f);
  // A margin leads, and each image or text adds its own width plus one margin. Margin 2, a 16 wide
  // image and a 40 wide text give 2 + 18 + 42 = 62.
  int width = m_margin;
  if (!withoutImages) {
    if (f.image >= 0) width += m_imageW + m_margin;
    if (f.stateImage >= 0) width += m_stateW + m_margin;
  }
  if (text && measure) width += measure->TextWidth(text, len, (GetItemState(row) & ODLVIS_BOLD) != 0) + m_margin;
  rect->right = width;
  return 1;
}

// ---- the header's notifications ----

int CListModel::OnHeaderItemChanged(int item, bool format, uint32_t newFormat, bool width, int newWidth,
                                    bool autoFitting) {
  // EndEdit gets no text here, so the edit is closed without storing anything.
  if (m_editing) EndEdit(true, nullptr);
  if (!m_header) return 0;
  int column = m_header->GetItemColumn(item);
  if (!GetColumn(column)) return 0;
  LIST_COLUMN& rec = m_columns[static_cast<size_t>(column)];
  if (format) rec.flags = (rec.flags & ~ODLVCF_ALIGN) | (newFormat & ODLVCF_ALIGN);
  if (width) {
    m_totalWidth += newWidth - std::max(rec.width, 0);
    rec.width = newWidth;
  }
  // A narrower total can leave the old offset beyond the end; scrolling to the same offset limits
  // it again.
  if (!autoFitting) ScrollToX(m_hpos);
  Repaint(LIST_REPAINT_ALL, 0);
  NotifyItem(ODLVN_COLUMNCHANGED, LIST_NONE, column, 0, 0);
  return 0;
}

int CListModel::OnHeaderItemClick(int item) {
  if (m_editing) EndEdit(true, nullptr);
  if (!m_header) return 0;
  // A nonzero answer from the parent suppresses the built-in sort.
  if (NotifyColumn(ODLVN_COLUMNCLICK, item) != 0) return 0;
  if (m_style & (ODLVS_OWNERDATA | ODLVS_NOSORTHEADER)) return 0;
  bool ascending = true;
  int sortItem = m_header->GetSortItem(&ascending);
  // A click on the item already sorted by reverses the direction; another item starts ascending.
  SortItems(m_header->GetItemColumn(item), sortItem == item ? !ascending : true);
  return 0;
}

int CListModel::OnHeaderEndDrag(int dragState, int draggedColumn, int) {
  if (m_editing) EndEdit(true, nullptr);
  if (dragState != -1 && dragState != 1) {
    m_refreshOrder = true;
    // The order is only marked for a later refresh, so the item that carries the extra width is
    // noted for UnstretchFirstColumn.
    m_stretchItem = HeaderItemAt(0);
    Repaint(LIST_REPAINT_ALL, 0);
    return 0;
  }
  if (m_style & ODLVS_DROPHIDESCOLUMN) HideColumn(draggedColumn);
  return 1;
}

int CListModel::OnHeaderDividerDblClick(int item, IListMeasure* measure) {
  if (m_editing) EndEdit(true, nullptr);
  if (!m_header) return 0;
  if (NotifyColumn(ODLVN_DIVIDERDBLCLK, item) != 0) return 0;
  int column = m_header->GetItemColumn(item);
  const LIST_COLUMN* col = GetColumn(column);
  if (IsOwnerData() || !col || (col->flags & ODLVCF_NOAUTOSIZE)) return 0;
  int count = GetItemCount();
  if (count == 0) return 0;
  int widest = 0;
  for (int r = 0; r < count; ++r) {
    LIST_RECT rect;
    MeasureCell(r, column, &rect, false, measure);
    widest = std::max(widest, rect.Width());
  }
  // The widest cell still passes through the column's minimum and maximum.
  SetColumnWidth(column, widest);
  Repaint(LIST_REPAINT_ALL, 0);
  return 0;
}
