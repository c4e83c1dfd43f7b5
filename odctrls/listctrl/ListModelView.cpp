// The list's behaviour: visible range and scrolling, cell rectangles, hit
// testing, selection and focus, mouse and keys.
#include <algorithm>

#include "odctrls/listctrl/ListDraw.h"
#include "odctrls/listctrl/ListModel.h"

// Turns a wheel movement into a scroll code and a repeat count; a wheelLines of -1 scrolls by
// pages. A delta of -240 with 3 lines gives -6, so LIST_SB_LINEDOWN six times. The division drops
// fractions: a delta of 30 with 3 lines gives a count of 0.
LIST_WHEEL ListWheelPosts(int delta, int wheelLines) {
  LIST_WHEEL w{LIST_SB_LINEUP, 0};
  // The product is formed in 64 bits so that a large line setting cannot overflow it.
  int n = wheelLines == -1 ? delta / 120 : static_cast<int>(static_cast<long long>(delta) * wheelLines / 120);
  if (wheelLines == -1)
    w.code = n > 0 ? LIST_SB_PAGEUP : LIST_SB_PAGEDOWN;
  else
    w.code = n > 0 ? LIST_SB_LINEUP : LIST_SB_LINEDOWN;
  w.count = n < 0 ? -n : n;
  return w;
}

// Gives only a wanted offset, which may lie outside the valid range; OnHScroll passes it to
// ScrollToX for limiting. With page 400, total 1000 and position 500, a page down returns 900 and
// ScrollToX makes it 600.
int ListHScrollTarget(int code, int pos, int trackPos, int pageWidth, int totalWidth) {
  int step = pageWidth / 8;
  switch (code) {
    case LIST_SB_LINEUP:
      return std::max(0, pos - step);
    case LIST_SB_LINEDOWN:
      return std::min(pos + step, totalWidth - pageWidth);
    case LIST_SB_PAGEUP:
      return std::max(0, pos - pageWidth);
    case LIST_SB_PAGEDOWN:
      return std::min(pos + pageWidth, totalWidth);
    case LIST_SB_THUMBPOSITION:
    case LIST_SB_THUMBTRACK:
      return trackPos;
    case LIST_SB_TOP:
      return 0;
    case LIST_SB_BOTTOM:
      return totalWidth;
    default:
      return pos;
  }
}

int CListModel::RowFullHeight(int display) {
  int row = DisplayToRow(display);
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  // Negative extra heights count as 0, so a row is at least m_rowHeight high, which the loops that
  // add up rows depend on.
  return m_rowHeight + (rec ? std::max(0, rec->extraHeight) : 0);
}

// Counts the rows that fit the rows area. Forward it starts at *first, or at the scroll position
// if first is null, and writes *last; backward it starts at *last and writes *first. Callers must
// therefore set the starting end before the call.
int CListModel::GetVisibleRange(bool wholeOnly, int* first, int* last, bool backward) {
  int count = GetDisplayCount();
  int height = m_rowsArea.Height();
  int n = 0;
  if (!backward) {
    int f = first ? *first : m_vpos;
    int r = std::max(f, 0);
    // If no row fits, *last comes out one below the start, which callers can test for.
    int counted = r - 1;
    while (r < count && height > 0) {
      int h = RowFullHeight(r);
      // A whole row must leave some height over. In an area of 100 with rows of 20, the fifth row
      // would leave 0 and is refused, so 4 rows count as whole; without wholeOnly it is 5.
      if (wholeOnly && height - h <= 0) break;
      height -= h;
      ++n;
      counted = r++;
    }
    if (last) *last = counted;
    return n;
  }
  int r = last ? std::min(*last, count - 1) : count - 1;
  int top = r;
  while (r >= 0 && height > 0) {
    int h = RowFullHeight(r);
    if (wholeOnly && height - h <= 0) break;
    height -= h;
    ++n;
    top = r--;
  }
  if (first) *first = top;
  return n;
}

// Returns the number of whole rows counted from the requested row. An empty list, or one that fits
// entirely, goes to 0.
int CListModel::ScrollToRow(int first) {
  int count = GetDisplayCount();
  first = std::max(0, std::min(first, count - 1));
  int f = first, l = 0;
  int page = GetVisibleRange(true, &f, &l, false);
  if (page >= count)
    first = 0;
  else
    first = std::min(first, count - std::max(page, 1));
  if (first < 0) first = 0;
  bool changed = first != m_vpos;
  m_vpos = first;
  // The sink is told even if the position stayed the same, but a repaint needs an actual change.
  // Without a sink only the position is stored.
  if (m_sink) {
    m_sink->ScrollChanged();
    if (changed) Repaint(LIST_REPAINT_ALL, 0);
  }
  return page;
}

void CListModel::ScrollToX(int x) {
  int page = m_rowsArea.Width();
  // The largest offset puts the right edge of the content at the right edge of the area: total
  // 1000 and page 400 allow 0 to 600. Content that fits has offset 0.
  if (m_totalWidth > page)
    x = std::max(0, std::min(x, m_totalWidth - page));
  else
    x = 0;
  bool changed = x != m_hpos;
  m_hpos = x;
  if (m_sink) {
    m_sink->ScrollChanged();
    if (changed) Repaint(LIST_REPAINT_ALL, 0);
  }
}

int CListModel::VScrollTarget(int code, int trackPos) {
  int count = GetDisplayCount();
  int first = m_vpos, last = 0;
  int n = GetVisibleRange(true, &first, &last, false);
  // Moves a target back so that the last page stays full. With 10 rows, 4 to a page, target 8
  // reaches row 9 going forward; counting back from 9 gives 6, the smaller of the two. Target 3 is
  // left at 3.
  auto fullFrom = [&](int f) {
    f = std::max(0, std::min(f, count - 1));
    int l = 0, top = 0;
    GetVisibleRange(true, &f, &l, false);
    // Not even one whole row fits from f, or the list is empty, so there is no page to fill.
    if (l < f) return f;
    GetVisibleRange(true, &top, &l, true);
    return std::min(f, top);
  };
  switch (code) {
    case LIST_SB_LINEUP:
      return first >= 1 ? first - 1 : first;
    case LIST_SB_LINEDOWN:
      return first + n < count ? first + 1 : first;
    case LIST_SB_PAGEUP: {
      int top = 0, l = first;
      GetVisibleRange(true, &top, &l, true);
      // Counting back includes the current top row, so one more row is taken to make the new page
      // end just above it. From row 6 with 4 to a page, top is 3 and the result 2, which shows 2
      // to 5.
      return std::max(0, top - 1);
    }
    case LIST_SB_PAGEDOWN:
      return fullFrom(first + n);
    case LIST_SB_THUMBPOSITION:
    case LIST_SB_THUMBTRACK:
      return fullFrom(trackPos);
    case LIST_SB_TOP:
      return 0;
    case LIST_SB_BOTTOM: {
      int top = 0, l = count - 1;
      GetVisibleRange(true, &top, &l, true);
      return std::max(0, top);
    }
    default:
      return first;
  }
}

void CListModel::OnVScroll(int code, int trackPos) {
  // The edit is closed before its cell moves; no text is passed, so nothing is stored.
  if (m_editing) EndEdit(true, nullptr);
  ScrollToRow(VScrollTarget(code, trackPos));
}

void CListModel::OnHScroll(int code, int trackPos) {
  if (m_editing) EndEdit(true, nullptr);
  ScrollToX(ListHScrollTarget(code, m_hpos, trackPos, m_rowsArea.Width(), m_totalWidth));
}

int CListModel::EnsureVisible(int row, bool wholeOnly) {
  int d = RowToDisplay(row);
  // The edit band and rows that are not displayed have no place in the scrolled area, so nothing
  // moves.
  if (d < 0) return 0;
  int first = m_vpos, last = 0;
  GetVisibleRange(wholeOnly, &first, &last, false);
  if (d < first) {
    ScrollToRow(d);
  } else if (d > last) {
    // A row below the page becomes its last row: counting back from d finds the top. With 4 rows
    // to a page, d = 7 gives top 4.
    int top = 0, l = d;
    GetVisibleRange(wholeOnly, &top, &l, true);
    ScrollToRow(top);
  }
  return 1;
}

void CListModel::EnsureColumnVisible(int position) {
  if (position < 0 || position >= GetPositionCount()) return;
  int x = GetPositionLeft(position);
  int w = GetPositionWidth(position);
  // A cell that is not wholly in view is brought to the left edge, even when it is wider than the
  // area.
  if (x >= m_hpos && x + w <= m_hpos + m_rowsArea.Width()) return;
  ScrollToX(x);
}

// Gives the rectangle in the same coordinates as m_rowsArea, scroll offsets applied. Part 4 runs
// to the end of the content instead of the cell, and position -1 is accepted for parts 0 and 4
// only, spanning the full width. Rows scrolled out of view return 0.
int CListModel::GetCellRect(int display, int position, LIST_RECT* rect, int part) {
  if (!rect || (position < 0 && part != 0 && part != 4)) return 0;
  if (position >= GetPositionCount()) return 0;
  int top, bottom;
  if (display == LIST_EDITBAND) {
    if (m_bandArea.Empty()) return 0;
    top = m_bandArea.top;
    bottom = m_bandArea.bottom - m_bandEdge;
  } else {
    int first = m_vpos, last = 0;
    GetVisibleRange(false, &first, &last, false);
    if (display < m_vpos || display > last) return 0;
    top = m_rowsArea.top;
    for (int d = m_vpos; d < display; ++d) top += RowFullHeight(d);
    // The extra height below a row is not part of its cells.
    bottom = top + m_rowHeight;
  }
  int left = m_rowsArea.left - m_hpos;
  int right = left + m_totalWidth;
  if (position >= 0) {
    left += GetPositionLeft(position);
    if (part != 4) right = left + GetPositionWidth(position);
  }
  *rect = LIST_RECT{left, top, right, bottom};
  return 1;
}

// Part 0 is the cell, 1 the image, 2 the state image, 4 the row, and other values the text. The
// result must be checked, because after a failure rect may already hold the enclosing cell.
int CListModel::GetSubItemRect(int row, int column, LIST_RECT* rect, int part) {
  if (!rect) return 0;
  int d = RowToDisplay(row);
  if (d < LIST_EDITBAND) return 0;
  int position = part == 4 ? 0 : GetColumnPosition(column);
  if (position < 0) return 0;
  if (!GetCellRect(d, position, rect, part == 4 ? 4 : 0)) return 0;
  if (position == 0) {
    LIST_ROW* rec = GetRowRecord(row, -1, 0);
    // The first position is indented by one row height per level: indent 2 with rows of 20 moves
    // the left edge by 40.
    if (rec && rec->indent > 0) {
      rect->left += rec->indent * m_rowHeight;
      if (rect->left > rect->right) return 0;
    }
  }
  if (part == 0) return 1;
  const LIST_COLUMN* col = GetColumn(column);
  CELL_FIELDS f;
  size_t len = 0;
  const char* text = PeekItemText(row, column, &len, &f);
  LIST_CELL_BOXES boxes =
      ListCellBoxes(*rect, m_margin, f.image >= 0, col && (col->flags & ODLVCF_IMAGESPACE), m_imageW,
                    f.stateImage >= 0, col && (col->flags & ODLVCF_STATEIMAGESPACE), m_stateW);
  LIST_RECT r = part == 1 ? boxes.image : part == 2 ? boxes.state : boxes.text;
  // A column can reserve image space for cells without an image, so the image itself is checked as
  // well as the box.
  if ((part == 1 && f.image < 0) || (part == 2 && f.stateImage < 0) || r.Empty()) return 0;
  (void)text;
  *rect = r;
  return 1;
}

// Resets each output first, then narrows from area to row, then cell, then part of the cell. An
// early return leaves the finer fields at their "none" values, so callers have to look at flags
// before relying on column or rect.
int CListModel::HitTest(ODLVHITTESTINFO* info) {
  if (!info) return -1;
  info->flags = 0;
  info->node = nullptr;
  info->row = LIST_NONE;
  info->column = -1;
  info->display = LIST_NONE;
  info->position = -1;
  info->rect = LIST_RECT{0, 0, 0, 0};
  int x = info->x, y = info->y;
  LIST_RECT band = m_bandArea;
  band.bottom -= m_bandEdge;
  bool inBand = (m_style & ODLVS_EDITBAND) && !band.Empty() && band.Contains(x, y);
  if (!inBand && !m_rowsArea.Contains(x, y)) {
    if (x < m_rowsArea.left) info->flags |= ODLVHT_TOLEFT;
    if (x >= m_rowsArea.right) info->flags |= ODLVHT_TORIGHT;
    if (y < m_rowsArea.top) info->flags |= ODLVHT_ABOVE;
    if (y >= m_rowsArea.bottom) info->flags |= ODLVHT_BELOW;
    return info->row;
  }
  int rowTop;
  if (inBand) {
    info->row = info->display = LIST_EDITBAND;
    info->flags |= ODLVHT_ONEDITBAND;
    rowTop = band.top;
  } else {
    int count = GetDisplayCount();
    int top = m_rowsArea.top;
    int found = LIST_NONE;
    // Rows can differ in height, so the row is found by adding heights from the scroll position,
    // not by division.
    for (int d = m_vpos; d < count && top < m_rowsArea.bottom; ++d) {
      int h = RowFullHeight(d);
      if (y >= top && y < top + h) {
        found = d;
        break;
      }
      top += h;
    }
    if (found == LIST_NONE) {
      info->flags |= ODLVHT_NOWHERE;
      return info->row;
    }
    info->display = found;
    info->row = DisplayToRow(found);
    if (IsTree()) info->node = GetRowNode(info->row);
    rowTop = top;
    // Below the cells but still within the row: the row is reported and the column stays -1.
    if (y >= top + m_rowHeight) {
      info->flags |= ODLVHT_ONEXTRA;
      return info->row;
    }
  }
  int contentLeft = m_rowsArea.left - m_hpos;
  LIST_RECT cell;
  ODLVNODE* node = info->node;
  // Such a node has one cell across the whole content, reported as position 0 whatever x is.
  if (node && node->fullRowColumn >= 0) {
    info->column = node->fullRowColumn;
    info->position = 0;
    cell = LIST_RECT{contentLeft, rowTop, contentLeft + m_totalWidth, rowTop + m_rowHeight};
  } else {
    int p = 0, left = contentLeft;
    for (; p < GetPositionCount(); ++p) {
      int w = GetPositionWidth(p);
      if (x >= left && x < left + w) break;
      left += w;
    }
    if (p >= GetPositionCount()) {
      info->flags |= ODLVHT_NOWHERE;
      return info->row;
    }
    info->position = p;
    info->column = GetColumnAt(p);
    cell = LIST_RECT{left, rowTop, left + GetPositionWidth(p), rowTop + m_rowHeight};
  }
  LIST_ROW* rec = GetRowRecord(info->row, -1, 0);
  if (info->position == 0 && rec && rec->indent > 0) {
    int start = cell.left + rec->indent * m_rowHeight;
    bool children = (node && node->firstChild) || (rec->state & (ODLVIS_COLLAPSED | ODLVIS_EXPANDED));
    // The button is the square just left of the indented content. With the cell at 0, rows of 20
    // and indent 2, the content starts at 40 and the button covers 20 to 39.
    if (children && x < start && x >= start - m_rowHeight) {
      info->flags |= ODLVHT_ONBUTTON;
      info->rect = LIST_RECT{start - m_rowHeight, rowTop, start, rowTop + m_rowHeight};
      return info->row;
    }
    cell.left = std::min(start, cell.right);
  }
  const LIST_COLUMN* col = GetColumn(info->column);
  CELL_FIELDS f;
  size_t len = 0;
  PeekItemText(info->row, info->column, &len, &f);
  LIST_CELL_BOXES boxes =
      ListCellBoxes(cell, m_margin, f.image >= 0, col && (col->flags & ODLVCF_IMAGESPACE), m_imageW,
                    f.stateImage >= 0, col && (col->flags & ODLVCF_STATEIMAGESPACE), m_stateW);
  // The margins beside the image count as the image, so the boxes are tested wider than they are
  // drawn.
  if (f.image >= 0 && x < boxes.image.right + m_margin && x >= cell.left)
    info->flags |= ODLVHT_ONIMAGE;
  else if (f.stateImage >= 0 && !boxes.state.Empty() && x < boxes.state.right + m_margin && x >= boxes.state.left)
    info->flags |= ODLVHT_ONSTATEIMAGE;
  else if (x < cell.right - m_margin)
    info->flags |= ODLVHT_ONTEXT;
  else
    info->flags |= ODLVHT_NOWHERE;
  info->rect = cell;
  return info->row;
}

// ---- selection and focus ----

void CListModel::MoveFocusTo(int display) {
  // The old row loses its flag before m_focus changes, which keeps the flag on one row at a time.
  // The newly focused row is not repainted here; SelectRange does that.
  if (m_focus != LIST_NONE && m_focus != display) {
    SetRowState(m_focus, 0, ODLVIS_FOCUSED);
    Repaint(m_focus, m_focus);
  }
  SetRowState(display, ODLVIS_FOCUSED, ODLVIS_FOCUSED);
  m_focus = display;
}

// Returns true only if the state was changed. ODLVN_ITEMCHANGING goes out first and a nonzero
// answer leaves the row as it was. Of newState only the selected bit is stored.
bool CListModel::ChangeSelection(int display, uint32_t newState, bool notify) {
  int row = display == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(display);
  if (row == LIST_NONE) return false;
  uint32_t old = GetItemState(row);
  if (old == newState) return false;
  LIST_PARAM lParam = GetItemData(row);
  if (notify && NotifyItem(ODLVN_ITEMCHANGING, row, -1, newState, lParam) != 0) return false;
  SetItemState(row, newState, ODLVIS_SELECTED);
  if (notify) NotifyItem(ODLVN_ITEMCHANGED, row, -1, newState, lParam);
  return true;
}

// Moves the focus to display and, with select set, selects everything between display and otherEnd
// in either order: display 5 and otherEnd 2 handle rows 2 to 5. Without keepOthers the rest is
// deselected afterwards, row by row. With select false only the focus moves. An otherEnd out of
// range is treated as display.
void CListModel::SelectRange(int display, int otherEnd, bool select, bool keepOthers, bool toggle, bool notify) {
  int count = GetDisplayCount();
  if (display < LIST_EDITBAND || display >= count) return;
  if (otherEnd < LIST_EDITBAND || otherEnd >= count) otherEnd = display;
  if (m_style & ODLVS_ONESEL) {
    otherEnd = display;
    keepOthers = false;
    if (select) {
      // A copy is walked, since changing a row's state can alter m_selected during the loop. Rows
      // dropped here for single selection send no notification.
      std::vector<int> listed = m_selected;
      for (int r : listed) SetItemState(r, 0, ODLVIS_SELECTED);
      Repaint(LIST_REPAINT_ALL, 0);
    }
  }
  MoveFocusTo(display);
  int lo = std::min(display, otherEnd), hi = std::max(display, otherEnd);
  if (select) {
    for (int d = lo; d <= hi; ++d) {
      uint32_t state = GetRowState(d);
      uint32_t now = toggle ? (state ^ ODLVIS_SELECTED) : (state | ODLVIS_SELECTED);
      now |= ODLVIS_FOCUSED & state;
      ChangeSelection(d, now, notify);
    }
    if (lo == hi)
      Repaint(lo, lo);
    else
      Repaint(LIST_REPAINT_ALL, 0);
  } else {
    Repaint(lo, lo);
  }
  if (select && !keepOthers) {
    std::vector<int> listed = m_selected;
    for (int r : listed) {
      int d = RowToDisplay(r);
      // Rows in the new range were handled above; deselecting them here would undo that.
      if (d >= lo && d <= hi && d != LIST_NONE) continue;
      uint32_t state = GetItemState(r);
      uint32_t now = state & ~ODLVIS_SELECTED;
      if (state == now) {
        SetItemState(r, 0, ODLVIS_SELECTED);
        continue;
      }
      LIST_PARAM lParam = GetItemData(r);
      // The parent can refuse to deselect a row, which then stays selected beside the new range.
      if (notify && NotifyItem(ODLVN_ITEMCHANGING, r, -1, now, lParam) != 0) continue;
      SetItemState(r, now, ODLVIS_SELECTED);
      if (d == LIST_NONE) {
        // a hidden row: its record directly
        LIST_ROW* rec = GetRowRecord(r, -1, 0);
        if (rec) rec->state &= ~ODLVIS_SELECTED;
      }
      if (notify) NotifyItem(ODLVN_ITEMCHANGED, r, -1, now, lParam);
      if (d != LIST_NONE) Repaint(d, d);
    }
  }
  if (m_sink) m_sink->UpdateNow();
}

void CListModel::ClearSelection() {
  std::vector<int> listed;
  // The list is emptied before the rows are visited, so the loop works on its own copy. Unlike
  // SelectRange, this sends no notifications.
  listed.swap(m_selected);
  for (int r : listed) {
    LIST_ROW* rec = GetRowRecord(r, -1, 0);
    if (rec) rec->state &= ~ODLVIS_SELECTED;
    if (r >= 0 && static_cast<size_t>(r) < m_inSelected.size()) m_inSelected[static_cast<size_t>(r)] = 0;
    // Cached owner data may still contain the old selected state, so it is discarded.
    if (IsOwnerData()) InvalidateCache(r);
    RepaintRow(r);
  }
}

// Sets row and cell focus without touching the selection. LIST_NONE as display removes the focus,
// and position -1 means no single cell. The checks come before any change, so a refused call
// leaves the focus as it was.
int CListModel::SetFocusCell(int display, int position) {
  const LIST_COLUMN* col = GetColumn(GetColumnAt(position));
  if (col && (col->flags & ODLVCF_NOFOCUS)) return 0;
  if (display < LIST_NONE || display > GetDisplayCount() - 1) return 0;
  if (position < -1 || position > GetPositionCount() - 1) return 0;
  if (m_focus != LIST_NONE && m_focus != display) {
    SetRowState(m_focus, 0, ODLVIS_FOCUSED);
    Repaint(m_focus, m_focus);
  }
  m_focusPos = position;
  m_focus = display;
  if (display >= LIST_EDITBAND) {
    SetRowState(display, ODLVIS_FOCUSED, ODLVIS_FOCUSED);
    Repaint(display, display);
  }
  return 1;
}

// ---- mouse ----

namespace {

LIST_NOTIFY MouseRecord(CListModel* model, uint32_t keyFlags, const ODLVHITTESTINFO& ht) {
  LIST_NOTIFY n{};
  n.keyOrColumn = static_cast<int32_t>(keyFlags);
  n.x = ht.x;
  n.y = ht.y;
  n.hitFlags = ht.flags;
  n.column = ht.column;
  n.row = ht.row;
  // The edit band and a miss have negative rows and keep node and lParam at zero.
  if (ht.row >= 0) {
    if (model->IsTree()) n.node = model->GetRowNode(ht.row);
    if (!model->IsOwnerData()) n.lParam = model->GetItemData(ht.row);
  }
  return n;
}

}  // namespace

bool CListModel::OnLButtonDown(int x, int y, uint32_t keyFlags) {
  ODLVHITTESTINFO ht{};
  ht.x = x;
  ht.y = y;
  HitTest(&ht);
  if (IsTree() && (ht.flags & ODLVHT_ONBUTTON) && ht.row >= 0) {
    LIST_PARAM lParam = GetItemData(ht.row);
    // A press on the button only expands or collapses: it returns before focus, selection and the
    // click notification. A nonzero answer to ODLVN_ITEMEXPANDING cancels it.
    if (NotifyItem(ODLVN_ITEMEXPANDING, ht.row, ht.column, 0, lParam) == 0) {
      Expand(GetRowNode(ht.row), 2);
      NotifyItem(ODLVN_ITEMEXPANDED, ht.row, ht.column, 0, lParam);
    }
    return false;
  }
  // Taken before SelectRange moves the focus; the test for a click on the already focused cell
  // needs the old values.
  int oldFocus = m_focus, oldPos = m_focusPos;
  const LIST_COLUMN* col = GetColumn(ht.column);
  // The edit band is a row of cells: its cells take the focus as with
  // ODLVS_CELLFOCUS, so that a click or typing can edit them.
  bool cells = (m_style & ODLVS_CELLFOCUS) || ht.display == LIST_EDITBAND;
  m_focusPos = (cells && ht.position >= 0 && col && !(col->flags & ODLVCF_NOFOCUS)) ? ht.position : -1;
  bool ctrl = (keyFlags & LIST_MK_CONTROL) != 0, shift = (keyFlags & LIST_MK_SHIFT) != 0;
  if (ht.row == LIST_NONE) {
    ClearSelection();
  } else {
    int d = ht.display;
    // An anchor that no longer names a displayed row starts again at the clicked one.
    if (m_anchor < LIST_EDITBAND || m_anchor >= GetDisplayCount()) m_anchor = d;
    if (!ctrl && !shift) {
      SelectRange(d, d, true, false, false, true);
      m_anchor = d;
      if (d == oldFocus && m_focusPos == oldPos && m_focusPos >= 0 &&
          (d == LIST_EDITBAND || (m_style & ODLVS_CELLFOCUS)))
        EditSubItem(d, m_focusPos, 1);
    } else if (ctrl && !shift) {
      SelectRange(d, d, true, true, true, true);
      m_anchor = d;
    } else if (shift && !ctrl) {
      // The anchor stays put, so successive shift clicks reshape one range: with anchor 2, a click
      // on 5 selects 2 to 5 and a following click on 1 selects 1 to 2.
      SelectRange(d, m_anchor, true, false, false, true);
    } else {
      SelectRange(d, m_anchor, true, true, false, true);
      m_anchor = d;
    }
  }
  LIST_NOTIFY n = MouseRecord(this, keyFlags, ht);
  return NotifyParent(ODLVN_CLICK, &n) != 0;
}

bool CListModel::OnRButtonDown(int x, int y, uint32_t keyFlags) {
  ODLVHITTESTINFO ht{};
  ht.x = x;
  ht.y = y;
  HitTest(&ht);
  // A right click on a selected row changes nothing, so a multiple selection survives it.
  if (ht.row != LIST_NONE && !(keyFlags & (LIST_MK_SHIFT | LIST_MK_CONTROL)) &&
      !(GetRowState(ht.display) & ODLVIS_SELECTED)) {
    SelectRange(ht.display, ht.display, true, false, false, true);
    m_anchor = ht.display;
  }
  LIST_NOTIFY n = MouseRecord(this, keyFlags, ht);
  return NotifyParent(ODLVN_RCLICK, &n) != 0;
}

bool CListModel::OnLButtonDblClk(int x, int y, uint32_t keyFlags) {
  ODLVHITTESTINFO ht{};
  ht.x = x;
  ht.y = y;
  HitTest(&ht);
  LIST_NOTIFY n = MouseRecord(this, keyFlags, ht);
  if (NotifyParent(ODLVN_DBLCLK, &n) != 0) return true;
  // The button is left out because it belongs to OnLButtonDown.
  if (IsTree() && ht.row >= 0 && !(ht.flags & ODLVHT_ONBUTTON)) {
    ODLVNODE* node = GetRowNode(ht.row);
    if (HasChildren(node)) {
      Expand(node, 2);
      NotifyItem(ODLVN_ITEMEXPANDED, ht.row, ht.column, 0, GetItemData(ht.row));
    }
  }
  return false;
}

// ---- keys ----

bool CListModel::OnKeyDown(int vk, uint32_t keyFlags, bool ctrl, bool shift) {
  LIST_NOTIFY n{};
  n.keyOrColumn = vk;
  n.hitFlags = keyFlags;
  n.row = m_focus == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(m_focus);
  n.column = GetColumnAt(m_focusPos);
  if (n.row >= 0 && !IsOwnerData()) n.lParam = GetItemData(n.row);
  // The parent sees each key first; a nonzero answer skips all handling below, including the reset
  // of m_typeToEdit.
  if (NotifyParent(ODLVN_KEYDOWN, &n) != 0) return true;
  // Set again only for keys not handled below, so the character of a handled key such as space
  // does not start an edit in OnChar.
  m_typeToEdit = false;
  int count = GetDisplayCount();
  bool band = (m_style & ODLVS_EDITBAND) != 0;
  if (m_anchor < LIST_EDITBAND || m_anchor >= count) m_anchor = m_focus;
  auto moveTo = [&](int target) {
    // Ctrl moves the focus without selecting, shift extends from an unmoved anchor, and a plain
    // key selects the target alone.
    if (ctrl) {
      SelectRange(target, target, false, true, false, true);
      m_anchor = target;
    } else if (shift) {
      SelectRange(target, m_anchor, true, false, false, true);
    } else {
      SelectRange(target, target, true, false, false, true);
      m_anchor = target;
    }
    EnsureVisible(DisplayToRow(m_focus), true);
  };
  auto lastFull = [&]() {
    int f = m_vpos, l = 0;
    GetVisibleRange(true, &f, &l, false);
    // When not even one whole row fits, the top row stands in for the last one.
    return std::max(l, m_vpos);
  };
  switch (vk) {
    case LIST_VK_SPACE:
      if (m_focus >= LIST_EDITBAND) SelectRange(m_focus, m_focus, true, true, ctrl, true);
      return false;
    case LIST_VK_UP:
      // The edit band is the place just above row 0, so stepping up from row 0 reaches it if the
      // style is on.
      if (m_focus > (band ? LIST_EDITBAND : 0)) moveTo(m_focus - 1);
      return false;
    case LIST_VK_DOWN: {
      if (count == 0 && !band) return false;
      int target = m_focus == LIST_NONE ? (band ? LIST_EDITBAND : 0) : m_focus + 1;
      if (m_focus < count - 1 || (m_focus == LIST_NONE && band)) moveTo(target);
      return false;
    }
    case LIST_VK_PRIOR:
    case LIST_VK_NEXT: {
      if (count == 0) return false;
      bool up = vk == LIST_VK_PRIOR;
      // The first press goes to the edge of the page and only a press made at that edge scrolls.
      // With rows 0 to 3 whole and a longer list, focus 1 goes to 3, and the next page down goes
      // to 7.
      if (up && m_focus == m_vpos) OnVScroll(LIST_SB_PAGEUP, 0);
      if (!up && m_focus == lastFull()) OnVScroll(LIST_SB_PAGEDOWN, 0);
      int target = up ? std::min(m_vpos, lastFull()) : lastFull();
      target = std::max(0, std::min(target, count - 1));
      if (ctrl) {
        SelectRange(target, target, false, true, false, true);
        m_anchor = m_focus;
      } else if (shift) {
        SelectRange(target, m_anchor, true, false, false, true);
      } else {
        m_anchor = target;
        SelectRange(target, target, true, false, false, true);
      }
      return false;
    }
    case LIST_VK_HOME:
      if (count == 0) return true;
      if (m_focus > 0) OnVScroll(LIST_SB_TOP, 0);
      // With shift the old anchor is the other end: an anchor at 5 selects rows 0 to 5.
      if (!shift) m_anchor = 0;
      SelectRange(0, m_anchor, !ctrl, false, false, true);
      return true;
    case LIST_VK_END:
      if (count == 0) return true;
      if (m_focus <= count - 1) OnVScroll(LIST_SB_BOTTOM, 0);
      if (!shift) m_anchor = count - 1;
      SelectRange(count - 1, m_anchor, !ctrl, false, false, true);
      return true;
    case LIST_VK_LEFT:
    case LIST_VK_RIGHT: {
      bool left = vk == LIST_VK_LEFT;
      // Tree movement applies only while no single cell has the focus. Left collapses an open
      // node, otherwise goes to the parent, or from a top node to the edit band; right opens a
      // closed node, otherwise goes to its first child.
      if (IsTree() && m_focusPos == -1 && m_focus >= 0) {
        ODLVNODE* node = GetRowNode(DisplayToRow(m_focus));
        if (node && left) {
          if (node->expanded && node->firstChild) {
            Expand(node, 0);
            return false;
          }
          ODLVNODE* parent = GetNextItem(node, ODLVGN_PARENT);
          if (parent) {
            int d = RowToDisplay(parent->row);
            SelectRange(d, d, true, false, false, true);
            m_anchor = d;
            EnsureVisible(parent->row, true);
            return false;
          }
          if (band) {
            SelectRange(LIST_EDITBAND, LIST_EDITBAND, true, false, false, true);
            m_anchor = LIST_EDITBAND;
            return false;
          }
        } else if (node && node->firstChild) {
          if (!node->expanded) {
            Expand(node, 1);
          } else {
            int d = RowToDisplay(node->firstChild->row);
            SelectRange(d, d, true, false, false, true);
            m_anchor = d;
            EnsureVisible(node->firstChild->row, true);
          }
          return false;
        }
      }
      if (m_style & ODLVS_CELLFOCUS) {
        int positions = GetPositionCount();
        int p = m_focusPos;
        if (left) {
          // Columns that refuse the focus are skipped. Left beyond the first cell gives -1, no
          // cell; right without a further cell keeps the current one. With position 2 refusing,
          // right from 1 lands on 3.
          do {
            --p;
          } while (p >= 0 && (GetColumn(GetColumnAt(p))->flags & ODLVCF_NOFOCUS));
          if (p < 0) p = -1;
        } else {
          int q = p;
          do {
            ++q;
          } while (q < positions && (GetColumn(GetColumnAt(q))->flags & ODLVCF_NOFOCUS));
          if (q < positions) p = q;
        }
        m_focusPos = p;
        EnsureColumnVisible(p);
        if (m_focus >= LIST_EDITBAND) Repaint(m_focus, m_focus);
        return false;
      }
      OnHScroll(left ? LIST_SB_LINEUP : LIST_SB_LINEDOWN, 0);
      return false;
    }
    case LIST_VK_ESCAPE:
      return true;
    default:
      if (!ctrl) m_typeToEdit = true;
      return true;
  }
}

bool CListModel::OnChar(int ch) {
  // Typing starts an edit only after OnKeyDown let the key through and while a cell has the focus.
  if (!m_typeToEdit || m_focusPos < 0) return false;
  if (m_focus != LIST_EDITBAND && !(m_style & ODLVS_CELLFOCUS)) return false;
  return EditSubItem(m_focus, m_focusPos, ch) != 0;
}

int CListModel::EditSubItem(int, int, int) { return 0; }

void CListModel::EndEdit(bool store, const char* text) {
  if (!m_editing) return;
  // Text is stored only when asked for and supplied, and not for owner data, whose text is not
  // kept in the list.
  if (!IsOwnerData() && store && text) SetItemText(m_editRow, m_editColumn, text);
  m_editing = false;
  if (m_focus >= LIST_EDITBAND) Repaint(m_focus, m_focus);
}
