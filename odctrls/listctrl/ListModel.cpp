// The list's data: rows and cells, columns, display list, tree, deletion and
// the owner-data cache.
#include "odctrls/listctrl/ListModel.h"

#include <algorithm>
#include <cstring>

#include "base/GbkText.h"

namespace {

// Keeps the list's rows and translates between data order and screen order. A data row indexes
// m_rows; m_display holds the data row at each display place, and m_reverse, rebuilt on demand,
// answers the other way. In a tree the node links decide the order and RebuildDisplayList walks
// them. In owner-data mode m_rows is bypassed, and records come from the parent through m_sink
// into a small cache. Item reads go through GetRowRecord in both modes. Focus and anchor are
// display indices while the selection and the edited row are data rows, so inserting or deleting
// has to adjust both kinds.
enum : int { CACHE_ENTRIES = 128 };

// Callers may pass the LIST_TVI_ROOT marker instead of a pointer; it must be turned into the real
// root before the argument is dereferenced. Null passes through, so callers test for it
// afterwards.
ODLVNODE* NodeArg(ODLVNODE* node, ODLVNODE* root) {
  return reinterpret_cast<uintptr_t>(node) == LIST_TVI_ROOT ? root : node;
}

// The marker is compared zero-extended to pointer width, so on a 64-bit build a sign-extended
// marker does not match.
bool IsTvi(ODLVNODE* node, uint32_t value) { return reinterpret_cast<uintptr_t>(node) == value; }

// Frees everything below node but not node itself, which lets the destructor pass the root, a
// member of the model. Rows are not touched and no notification is sent.
void FreeNodes(ODLVNODE* node) {
  ODLVNODE* child = node->firstChild;
  while (child) {
    // Read before the delete, since the link lives in the child.
    ODLVNODE* next = child->nextSibling;
    FreeNodes(child);
    delete child;
    child = next;
  }
  node->firstChild = nullptr;
}

}  // namespace

CListModel::CListModel() : m_cache(CACHE_ENTRIES) {
  // The root has no row of its own. Its indent of 0 gives top-level nodes indent 1, the value
  // GetRowText counts from.
  m_root.expanded = 1;
  m_root.row = LIST_NONE;
  m_root.indent = 0;
}

CListModel::~CListModel() { FreeNodes(&m_root); }

// Delivers the record if the code's bit is set in the notify mask. A blocked notification, a null
// record and a missing sink all answer 0, which a caller cannot tell from a parent that answered
// 0.
intptr_t CListModel::NotifyParent(int code, LIST_NOTIFY* record) {
  int bit = ListNotifyBit(code);
  if (!record || !m_sink || bit < 0 || bit > 31 || !(m_notifyMask & (1u << bit))) return 0;
  return m_sink->Notify(code, record);
}

intptr_t CListModel::NotifyItem(int code, int row, int column, uint32_t value, LIST_PARAM lParam) {
  LIST_NOTIFY n{};
  n.row = row;
  n.column = column;
  n.value = value;
  n.lParam = lParam;
  // A tree notification also carries the node, so the row must still be in m_rows when this runs.
  if (IsTree() && row >= 0) n.node = GetRowNode(row);
  return NotifyParent(code, &n);
}

intptr_t CListModel::NotifyColumn(int code, int item) {
  LIST_NOTIFY n{};
  n.keyOrColumn = m_header ? m_header->GetItemColumn(item) : -1;
  n.row = LIST_NONE;
  n.column = n.keyOrColumn;
  return NotifyParent(code, &n);
}

void CListModel::Repaint(int display, int other) {
  if (m_sink) m_sink->InvalidateRows(display, other);
}

// A row is repainted by its display place; the edit band maps to itself in RowToDisplay and is
// repainted the same way.
void CListModel::RepaintRow(int row) {
  int d = RowToDisplay(row);
  if (d >= -1) Repaint(d, d);
}

// ---- columns ----

const LIST_COLUMN* CListModel::GetColumn(int column) const {
  return column >= 0 && column < GetColumnCount() ? &m_columns[static_cast<size_t>(column)] : nullptr;
}

int CListModel::GetColumnAt(int position) const {
  return position >= 0 && position < GetPositionCount() ? m_posColumns[static_cast<size_t>(position)] : -1;
}

int CListModel::HeaderItemAt(int position) const {
  return position >= 0 && position < GetPositionCount() ? m_posItems[static_cast<size_t>(position)] : -1;
}

// Linear search over the shown columns; -1 means the column is hidden or does not exist, which is
// how IsColumnShown decides.
int CListModel::GetColumnPosition(int column) const {
  for (size_t i = 0; i < m_posColumns.size(); ++i)
    if (m_posColumns[i] == column) return static_cast<int>(i);
  return -1;
}

// An invalid position yields column -1, then a null column, and so width 0; callers need no range
// check.
int CListModel::GetPositionWidth(int position) const {
  const LIST_COLUMN* col = GetColumn(GetColumnAt(position));
  return col && col->width > 0 ? col->width : 0;
}

int CListModel::GetPositionLeft(int position) const {
  int x = 0;
  for (int p = 0; p < position && p < GetPositionCount(); ++p) x += GetPositionWidth(p);
  return x;
}

// Column indices are stored in three places that must stay in step: m_columns, the header items
// and the cells of each row. The header is changed first because it is the step that can fail.
int CListModel::InsertColumn(int column, const char* name, int width, uint32_t flags, int minWidth, int maxWidth) {
  if (!m_header) return -1;
  column = std::max(0, std::min(column, GetColumnCount()));
  LIST_COLUMN rec;
  rec.flags = flags;
  rec.minWidth = minWidth;
  rec.maxWidth = maxWidth;
  if (width < 0) width = m_defaultWidth;
  // The minimum is applied before the maximum, so the maximum wins if they conflict. A maximum of
  // 0 means no limit, and a negative width asks for the default.
  width = std::max(width, minWidth);
  if (maxWidth > 0) width = std::min(width, maxWidth);
  rec.width = width;
  if (name) rec.name = name;
  // Shown columns of higher index move up by one; the new item goes after
  // the shown ones of lower index.
  int items = m_header->GetItemCount();
  // Counts the shown columns of lower index. Example: with column 0 hidden and the header showing
  // columns 1 and 2, inserting at 1 renumbers them to 2 and 3 and puts the new item at index 0.
  int item = 0;
  for (int i = 0; i < items; ++i) {
    int c = m_header->GetItemColumn(i);
    if (c >= column)
      m_header->SetItemColumn(i, c + 1);
    else
      ++item;
  }
  // On failure the renumbering is undone. After the loop above no item carries the index column
  // itself, so lowering those greater than it restores the old numbers exactly.
  if (m_header->InsertItem(item, column, rec.name.c_str(), width, flags & ODLVCF_ALIGN) < 0) {
    for (int i = 0; i < items; ++i) {
      int c = m_header->GetItemColumn(i);
      if (c > column) m_header->SetItemColumn(i, c - 1);
    }
    return -1;
  }
  m_columns.insert(m_columns.begin() + column, rec);
  // Cells are addressed by column index, so rows and the edit band need a cell here even though it
  // is empty.
  for (LIST_ROW& row : m_rows) CellStringInsert(&row.cells, column, CELL_FIELDS(), nullptr);
  CellStringInsert(&m_band.cells, column, CELL_FIELDS(), nullptr);
  // Cached records still have the old cell layout and must be fetched again.
  InvalidateCache(LIST_NONE);
  m_totalWidth += width;
  RefreshColumnOrder();
  ScrollToX(m_hpos);
  Repaint(LIST_REPAINT_ALL, 0);
  return column;
}

bool CListModel::DeleteColumn(int column) {
  if (!GetColumn(column)) return false;
  // Hidden while the index still names this column; the loop below then lowers the higher indices
  // left in the header.
  if (IsColumnShown(column)) HideColumn(column);
  if (m_header) {
    for (int i = 0; i < m_header->GetItemCount(); ++i) {
      int c = m_header->GetItemColumn(i);
      if (c > column) m_header->SetItemColumn(i, c - 1);
    }
  }
  m_columns.erase(m_columns.begin() + column);
  for (LIST_ROW& row : m_rows) CellStringDelete(&row.cells, column);
  CellStringDelete(&m_band.cells, column);
  InvalidateCache(LIST_NONE);
  RefreshColumnOrder();
  Repaint(LIST_REPAINT_ALL, 0);
  return true;
}

// ---- rows ----

int CListModel::GetItemCount() const { return IsOwnerData() ? m_ownerCount : static_cast<int>(m_rows.size()); }

int CListModel::GetDisplayCount() const {
  return IsOwnerData() ? m_ownerCount : static_cast<int>(m_display.size());
}

// Adds a flat row. Row is its place in m_rows; after a sort its place on screen can differ, and
// the new row is shown directly after the row that precedes it in data order.
int CListModel::InsertItem(int row, const char* text, LIST_PARAM lParam) {
  if (IsTree() || IsOwnerData()) return -1;
  int count = static_cast<int>(m_rows.size());
  row = std::max(0, std::min(row, count));
  LIST_ROW rec;
  CellStringMakeEmpty(&rec.cells, GetColumnCount());
  if (GetColumnCount() > 0 && text) CellStringReplace(&rec.cells, 0, CELL_FIELDS(), text);
  rec.lParam = lParam;
  // Appending at both ends shifts no existing index, so the reverse map can be extended instead of
  // rebuilt, provided it is current.
  if (row == count && (m_display.empty() || m_display.back() == row - 1)) {
    m_rows.push_back(std::move(rec));
    m_inSelected.push_back(0);
    m_display.push_back(row);
    if (!m_reverseDirty && m_reverse.size() == static_cast<size_t>(row))
      m_reverse.push_back(static_cast<int>(m_display.size()) - 1);
    else
      m_reverseDirty = true;
  } else {
    // Must run before m_display changes, because RowToDisplay may rebuild the reverse map from it.
    // Example: display 2,0,1 and a new row 1 give place 2; the old entries become 3,0,2 and the
    // result is 3,0,1,2.
    int at = row == 0 ? 0 : RowToDisplay(row - 1) + 1;
    if (at < 0) at = static_cast<int>(m_display.size());
    for (int& r : m_display)
      if (r >= row) ++r;
    m_display.insert(m_display.begin() + at, row);
    for (int& r : m_selected)
      if (r >= row) ++r;
    m_rows.insert(m_rows.begin() + row, std::move(rec));
    m_inSelected.insert(m_inSelected.begin() + row, 0);
    // Focus and anchor are compared with the display place, the edited row with the data row.
    if (m_focus >= at) ++m_focus;
    if (m_anchor >= at) ++m_anchor;
    if (m_editRow >= row) ++m_editRow;
    m_reverseDirty = true;
  }
  Repaint(LIST_REPAINT_ALL, 0);
  if (m_sink) m_sink->ScrollChanged();
  return row;
}

// The row record goes to the end of m_rows whatever its place in the tree; the order on screen
// comes from the node links. A null parent means the root and a null after means last.
ODLVNODE* CListModel::InsertTreeItem(ODLVNODE* parent, ODLVNODE* after, const char* text, LIST_PARAM lParam,
                                     int sortColumn, bool ascending) {
  if (!IsTree()) return nullptr;
  parent = parent ? NodeArg(parent, &m_root) : &m_root;
  if (!after) after = reinterpret_cast<ODLVNODE*>(static_cast<uintptr_t>(LIST_TVI_LAST));
  LIST_ROW rec;
  CellStringMakeEmpty(&rec.cells, GetColumnCount());
  if (GetColumnCount() > 0 && text) CellStringReplace(&rec.cells, 0, CELL_FIELDS(), text);
  rec.lParam = lParam;
  ODLVNODE* node = new ODLVNODE;
  node->parent = parent;
  node->row = static_cast<int>(m_rows.size());
  node->indent = parent->indent + 1;
  rec.node = node;
  m_rows.push_back(std::move(rec));
  m_inSelected.push_back(0);
  // The row has to be in m_rows already, because sorted insertion compares it with its siblings by
  // row number.
  InsertNode(sortColumn, parent, after, node, ascending);
  // Focus is a display index, which the rebuild may shift, so it is carried across by node.
  ODLVNODE* focusNode = m_focus >= 0 ? GetRowNode(DisplayToRow(m_focus)) : nullptr;
  RebuildDisplayList();
  if (focusNode) m_focus = RowToDisplay(focusNode->row);
  Repaint(LIST_REPAINT_ALL, 0);
  if (m_sink) m_sink->ScrollChanged();
  return node;
}

// Shrinking drops focus, anchor and selected rows beyond the new end. The flags in m_inSelected
// are then rebuilt from m_selected so the two agree.
void CListModel::SetItemCount(int count) {
  if (!IsOwnerData()) return;
  m_ownerCount = std::max(0, count);
  InvalidateCache(LIST_NONE);
  if (m_focus >= m_ownerCount) m_focus = LIST_NONE;
  if (m_anchor >= m_ownerCount) m_anchor = LIST_NONE;
  m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(), [&](int r) { return r >= m_ownerCount; }),
                   m_selected.end());
  m_inSelected.assign(static_cast<size_t>(m_ownerCount), 0);
  for (int r : m_selected)
    if (r >= 0) m_inSelected[static_cast<size_t>(r)] = 1;
  ScrollToRow(m_vpos);
  Repaint(LIST_REPAINT_ALL, 0);
}

// Finds the record of a data row or of the edit band. In owner-data mode the pointer refers to a
// cache slot that is reused: rows 5 and 133 share slot 5 (133 % 128), so asking for one overwrites
// the other. Do not hold the pointer across another request.
LIST_ROW* CListModel::GetRowRecord(int row, int column, uint32_t mask) {
  if (!IsOwnerData()) {
    if (row == LIST_EDITBAND) return &m_band;
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    return &m_rows[static_cast<size_t>(row)];
  }
  if (row < LIST_EDITBAND || row >= m_ownerCount) return nullptr;
  LIST_ROW* rec = m_cacheOn ? LookupCache(row) : nullptr;
  if (rec) {
    // On a hit, a single cell may still be unfilled: a zero answer from CellStringRead makes the
    // parent supply that cell. A negative column asks for row data alone and accepts the hit as it
    // is.
    CELL_FIELDS f;
    if (column < 0 || CellStringRead(rec->cells, column, &f, nullptr, nullptr) != 0) return rec;
    RequestItemData(rec, row, column, mask);
    return rec;
  }
  // The slot may hold another row's data, so it is reset and given empty cells before the parent
  // is asked. If the parent answers nothing, the row reads as empty.
  rec = AllocCache(row);
  *rec = LIST_ROW();
  CellStringMakeEmpty(&rec->cells, GetColumnCount());
  RequestItemData(rec, row, column, mask);
  return rec;
}

// Copies the fields except node, so the row keeps its link to the tree when SetItem writes back a
// record built without one.
void CListModel::SetRowRecord(int row, const LIST_ROW& record) {
  if (IsOwnerData()) return;
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  if (!rec || rec == &record) return;
  rec->cells = record.cells;
  rec->bkColor = record.bkColor;
  rec->extraHeight = record.extraHeight;
  rec->indent = record.indent;
  rec->state = record.state;
  rec->lParam = record.lParam;
}

// Direct-mapped: a row can sit in one slot only, and the stored row number tells whether the slot
// is its own. The edit band has its own record and a filled flag instead.
LIST_ROW* CListModel::LookupCache(int row) {
  if (row == LIST_EDITBAND) return m_bandFilled ? &m_band : nullptr;
  if (row < 0) return nullptr;
  CACHE_ENTRY& e = m_cache[static_cast<size_t>(row % CACHE_ENTRIES)];
  return e.row == row ? &e.record : nullptr;
}

LIST_ROW* CListModel::AllocCache(int row) {
  if (row == LIST_EDITBAND) {
    m_bandFilled = true;
    return &m_band;
  }
  if (row < 0) return nullptr;
  CACHE_ENTRY& e = m_cache[static_cast<size_t>(row % CACHE_ENTRIES)];
  e.row = row;
  return &e.record;
}

// LIST_NONE empties the whole cache. Only the row tags and the band flag are cleared; the records
// stay until AllocCache hands the slot out again.
void CListModel::InvalidateCache(int row) {
  if (row == LIST_NONE) {
    for (CACHE_ENTRY& e : m_cache) e.row = LIST_NONE;
    m_bandFilled = false;
  } else if (row == LIST_EDITBAND) {
    m_bandFilled = false;
  } else if (row >= 0) {
    CACHE_ENTRY& e = m_cache[static_cast<size_t>(row % CACHE_ENTRIES)];
    if (e.row == row) e.row = LIST_NONE;
  }
}

// Asks the parent for one row and, with a column of 0 or more, one cell. The mask as it stands on
// return decides which fields are taken; the others get their defaults. An answer of 0 leaves the
// record unchanged.
int CListModel::RequestItemData(LIST_ROW* record, int row, int column, uint32_t mask) {
  if (!record || !m_sink) return 0;
  char buffer[256] = {};
  ODLVITEM item{};
  item.mask = mask;
  item.row = row;
  item.column = column;
  item.textColor = item.image = item.stateImage = item.bkColor = item.indent = -1;
  if (column >= 0) {
    item.mask |= ODLVIF_TEXT;
    item.text = buffer;
    item.textSize = sizeof buffer;
  }
  if (!m_sink->GetDispInfo(&item)) return 0;
  // The reply may fill the whole buffer: it ends within it.
  buffer[sizeof buffer - 1] = 0;
  if (column >= 0) {
    CELL_FIELDS f;
    f.image = (item.mask & ODLVIF_IMAGE) ? item.image : -1;
    f.overlay = (item.mask & ODLVIF_OVERLAY) ? item.overlay : -1;
    f.stateImage = (item.mask & ODLVIF_STATEIMAGE) ? item.stateImage : -1;
    f.textColor = (item.mask & ODLVIF_TEXTCOLOR) ? item.textColor : -1;
    const char* text = nullptr;
    size_t len = 0;
    // The parent may have pointed item.text at its own storage instead of filling the buffer,
    // hence the separate length limit.
    if ((item.mask & ODLVIF_TEXT) && item.text) {
      text = item.text;
      len = strnlen(text, CELL_TEXT_MAX);
    }
    CellStringReplace(&record->cells, column, f, text, len);
  }
  record->bkColor = (item.mask & ODLVIF_BKCOLOR) ? item.bkColor : -1;
  record->extraHeight = (item.mask & ODLVIF_EXTRAHEIGHT) ? item.extraHeight : 0;
  record->state = (item.mask & ODLVIF_STATE) ? item.state : 0;
  record->indent = (item.mask & ODLVIF_INDENT) ? item.indent : -1;
  return 1;
}

// Fills the fields regardless of the mask asked for, apart from text, which needs ODLVIF_TEXT and
// a buffer. On return the mask says which values are really set. A negative column gives row data
// with default cell fields.
int CListModel::GetItem(ODLVITEM* item) {
  if (!item || item->row < LIST_EDITBAND || item->row >= GetItemCount() || item->column >= GetColumnCount()) return 0;
  LIST_ROW* rec = GetRowRecord(item->row, item->column, item->mask);
  if (!rec) return 0;
  uint32_t m = 0;
  // An indent of 0 counts as set because unset is -1, whereas an extra height of 0 counts as
  // unset.
  if (rec->bkColor >= 0) m |= ODLVIF_BKCOLOR;
  if (rec->extraHeight != 0) m |= ODLVIF_EXTRAHEIGHT;
  if (rec->indent >= 0) m |= ODLVIF_INDENT;
  item->bkColor = rec->bkColor;
  item->extraHeight = rec->extraHeight;
  item->indent = rec->indent;
  char* buffer = (item->mask & ODLVIF_TEXT) ? item->text : nullptr;
  CELL_FIELDS f;
  if (item->column >= 0) {
    int size = buffer ? item->textSize : 0;
    CellStringRead(rec->cells, item->column, &f, buffer, &size);
    // A size of -1 after the read marks a cell without text, as distinct from one with an empty
    // text.
    if (buffer && size != -1) m |= ODLVIF_TEXT;
  }
  item->image = f.image;
  item->overlay = f.overlay;
  item->stateImage = f.stateImage;
  item->textColor = f.textColor;
  if (f.image >= 0) m |= ODLVIF_IMAGE;
  if (f.overlay >= 0) m |= ODLVIF_OVERLAY;
  if (f.stateImage >= 0) m |= ODLVIF_STATEIMAGE;
  if (f.textColor >= 0) m |= ODLVIF_TEXTCOLOR;
  m |= ODLVIF_STATE | ODLVIF_PARAM;
  item->state = rec->state;
  item->lParam = rec->lParam;
  item->mask = m;
  return 1;
}

// Reads the current item, overlays the fields named in the mask and writes the row back. A caller
// can thus set just an image and keep the text, since a cell is replaced as a whole.
int CListModel::SetItem(const ODLVITEM* item) {
  if (!item || IsOwnerData()) return 0;
  char buffer[256];
  ODLVITEM cur{};
  cur.mask = ODLVIF_TEXT;
  cur.row = item->row;
  cur.column = item->column;
  cur.text = buffer;
  cur.textSize = sizeof buffer;
  if (!GetItem(&cur)) return 0;
  LIST_ROW* target = GetRowRecord(item->row, -1, 0);
  if (!target) return 0;
  LIST_ROW rec;
  // The change is made on a copy of the cells; the live row is updated in one step by
  // SetRowRecord.
  rec.cells = target->cells;
  if (item->column >= 0) {
    const char* text = (cur.mask & ODLVIF_TEXT) ? buffer : nullptr;
    if (item->mask & ODLVIF_TEXT) text = item->text;
    CELL_FIELDS f;
    f.image = (item->mask & ODLVIF_IMAGE) ? item->image : cur.image;
    f.overlay = (item->mask & ODLVIF_OVERLAY) ? item->overlay : cur.overlay;
    f.stateImage = (item->mask & ODLVIF_STATEIMAGE) ? item->stateImage : cur.stateImage;
    f.textColor = (item->mask & ODLVIF_TEXTCOLOR) ? item->textColor : cur.textColor;
    CellStringReplace(&rec.cells, item->column, f, text);
  }
  rec.bkColor = (item->mask & ODLVIF_BKCOLOR) ? item->bkColor : cur.bkColor;
  rec.extraHeight = (item->mask & ODLVIF_EXTRAHEIGHT) ? item->extraHeight : cur.extraHeight;
  rec.indent = (item->mask & ODLVIF_INDENT) ? item->indent : cur.indent;
  // The ODLVIS_CONTROL bits are kept from the current state, so a caller cannot change them
  // through SetItem.
  rec.state = (item->mask & ODLVIF_STATE) ? ((cur.state & ODLVIS_CONTROL) | (item->state & ~ODLVIS_CONTROL))
                                          : cur.state;
  rec.lParam = (item->mask & ODLVIF_PARAM) ? item->lParam : cur.lParam;
  SetRowRecord(item->row, rec);
  RepaintRow(item->row);
  // A different row height changes how many rows fit, so the first row is clamped again.
  if ((item->mask & ODLVIF_EXTRAHEIGHT) && rec.extraHeight != cur.extraHeight) ScrollToRow(m_vpos);
  return 1;
}

int CListModel::GetItemText(int row, int column, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Set first so that the buffer is an empty string on the later failure returns.
  buffer[0] = 0;
  ODLVITEM item{};
  item.mask = ODLVIF_TEXT;
  item.row = row;
  item.column = column;
  item.text = buffer;
  item.textSize = size;
  if (column < 0 || !GetItem(&item) || !(item.mask & ODLVIF_TEXT)) return 0;
  return static_cast<int>(std::strlen(buffer));
}

std::string CListModel::GetItemText(int row, int column) {
  char buffer[256];
  int n = GetItemText(row, column, buffer, sizeof buffer);
  return std::string(buffer, static_cast<size_t>(n));
}

// The pointer leads into the record's cell string; use it with len. In owner-data mode it is also
// lost when another row takes the same cache slot. Without text, len is whatever CellStringFind
// left and the answer is null.
const char* CListModel::PeekItemText(int row, int column, size_t* len, CELL_FIELDS* fields) {
  CELL_FIELDS f;
  const char* text = nullptr;
  *len = 0;
  LIST_ROW* rec = GetRowRecord(row, column, ODLVIF_TEXT);
  if (!rec || !CellStringFind(rec->cells, column, &f, &text, len)) {
    if (fields) *fields = CELL_FIELDS();
    return nullptr;
  }
  if (fields) *fields = f;
  return text;
}

int CListModel::SetItemText(int row, int column, const char* text) {
  ODLVITEM item{};
  item.mask = ODLVIF_TEXT;
  item.row = row;
  item.column = column;
  item.text = const_cast<char*>(text);
  return column >= 0 ? SetItem(&item) : 0;
}

uint32_t CListModel::GetItemState(int row) {
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  return rec ? rec->state : 0;
}

LIST_PARAM CListModel::GetItemData(int row) {
  if (IsOwnerData()) return 0;
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  return rec ? rec->lParam : 0;
}

// Keeps three records of selection in step: the m_selected list, in the order rows were selected,
// the m_inSelected flag per row and the state bit. It neither notifies nor repaints.
int CListModel::SetItemState(int row, uint32_t value, uint32_t mask) {
  if (row < LIST_EDITBAND || row >= GetItemCount()) return 0;
  bool listed = false;
  auto it = std::find(m_selected.begin(), m_selected.end(), row);
  listed = it != m_selected.end();
  if ((value & ODLVIS_SELECTED) && (mask & ODLVIS_SELECTED)) {
    if (!listed) {
      m_selected.push_back(row);
      if (row >= 0 && static_cast<size_t>(row) < m_inSelected.size()) m_inSelected[static_cast<size_t>(row)] = 1;
    }
  } else if (listed && (mask & ODLVIS_SELECTED)) {
    m_selected.erase(it);
    if (row >= 0 && static_cast<size_t>(row) < m_inSelected.size()) m_inSelected[static_cast<size_t>(row)] = 0;
  }
  SetRowState(RowToDisplay(row), value, mask);
  return 1;
}

uint32_t CListModel::GetRowState(int display) {
  if (display < LIST_EDITBAND || display >= GetDisplayCount()) return 0;
  return GetItemState(display == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(display));
}

// Bits outside mask are preserved. Example: state 5, value 2, mask 3 gives (5 & ~3) | 2 = 6.
void CListModel::SetRowState(int display, uint32_t value, uint32_t mask) {
  if (display < LIST_EDITBAND || display >= GetDisplayCount()) return;
  int row = display == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(display);
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  if (!rec) return;
  rec->state = (rec->state & ~mask) | (value & mask);
  // Here the record is a cache slot; dropping it makes the next read ask the parent for the state
  // again.
  if (IsOwnerData()) InvalidateCache(row);
}

int CListModel::DisplayToRow(int display) const {
  // Negative values such as LIST_EDITBAND pass through unchanged. For owner data both orders are
  // the same, and the upper bound is left to the caller.
  if (display < 0 || IsOwnerData()) return display;
  if (display >= static_cast<int>(m_display.size())) return LIST_NONE;
  return m_display[static_cast<size_t>(display)];
}

int CListModel::RowToDisplay(int row) {
  if (row == LIST_EDITBAND) return LIST_EDITBAND;
  if (IsOwnerData()) return row;
  if (m_display.empty() || row < 0 || row >= static_cast<int>(m_rows.size())) return LIST_NONE;
  // Changes just set the dirty flag, so a series of them costs one rebuild here. Example: display
  // 2,0,1 gives the reverse map 1,2,0. Rows below a collapsed node have no entry and stay
  // LIST_NONE.
  if (m_reverseDirty || m_reverse.size() != m_rows.size()) {
    m_reverse.assign(m_rows.size(), LIST_NONE);
    for (size_t i = 0; i < m_display.size(); ++i) {
      int r = m_display[i];
      if (r >= 0 && static_cast<size_t>(r) < m_reverse.size()) m_reverse[static_cast<size_t>(r)] = static_cast<int>(i);
    }
    m_reverseDirty = false;
  }
  return m_reverse[static_cast<size_t>(row)];
}

int CListModel::CopyRowRecord(int display, LIST_ROW* out) {
  int row = display == LIST_EDITBAND ? LIST_EDITBAND : DisplayToRow(display);
  if (row == LIST_NONE) return LIST_NONE;
  LIST_ROW* rec = GetRowRecord(row, -1, 0);
  if (rec && out) *out = *rec;
  return rec ? row : LIST_NONE;
}

// Writes the shown columns in screen order with a line feed at the end; a cell without text gives
// its image or state image number. With no shown columns the result is empty.
void CListModel::GetRowText(std::string* out, int row, char separator) {
  out->clear();
  int positions = GetPositionCount();
  for (int p = 0; p < positions; ++p) {
    int column = GetColumnAt(p);
    CELL_FIELDS f;
    size_t len = 0;
    const char* text = PeekItemText(row, column, &len, &f);
    if (IsTree() && p == 0) {
      LIST_ROW* rec = GetRowRecord(row, -1, 0);
      if (rec && rec->indent > 0) {
        // Example: a collapsed row of indent 3 starts with four blanks and a plus sign; at indent
        // 1 the sign comes first.
        for (int i = 1; i < rec->indent; ++i) out->append("  ");
        out->push_back((rec->state & ODLVIS_EXPANDED) ? '-' : (rec->state & ODLVIS_COLLAPSED) ? '+' : ' ');
      }
    }
    if (text) {
      // The separator character becomes a blank; double-byte characters
      // stay whole.
      const char* end = text + len;
      for (const char* q = text; q < end;) {
        // The second byte of a GBK character can equal an ASCII sign such as the vertical bar, so
        // comparing single bytes would split characters. The loop relies on a size of at least 1.
        size_t n = GbkCharSize(q, static_cast<size_t>(end - q));
        if (n == 1 && *q == separator)
          out->push_back(' ');
        else
          out->append(q, n);
        q += n;
      }
    } else if (f.image >= 0) {
      out->append(std::to_string(f.image));
    } else if (f.stateImage >= 0) {
      out->append(std::to_string(f.stateImage));
    }
    out->push_back(p + 1 < positions ? separator : '\n');
  }
}

// ---- tree ----

ODLVNODE* CListModel::GetRowNode(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  return m_rows[static_cast<size_t>(row)].node;
}

ODLVNODE* CListModel::GetNextItem(ODLVNODE* node, int code) {
  node = NodeArg(node, &m_root);
  if (!node) return nullptr;
  switch (code) {
    case ODLVGN_TOP:
      if (node == &m_root) return node;
      while (node->parent && node->parent != &m_root) node = node->parent;
      return node;
    case ODLVGN_NEXT:
      return node->nextSibling;
    case ODLVGN_PREVIOUS: {
      // Siblings are linked forwards only, so the previous one is found by walking from the first
      // child; the first child itself answers null.
      if (!node->parent) return nullptr;
      ODLVNODE* prev = nullptr;
      for (ODLVNODE* c = node->parent->firstChild; c && c != node; c = c->nextSibling) prev = c;
      return prev;
    }
    case ODLVGN_PARENT:
      // The internal root is not handed out as a parent; top-level nodes answer null.
      return node->parent == &m_root ? nullptr : node->parent;
    case ODLVGN_CHILD:
      return node->firstChild;
    case ODLVGN_CARET:
      // The caret does not depend on the node passed, though a null node has already been turned
      // away above.
      return m_focus >= 0 ? GetRowNode(DisplayToRow(m_focus)) : nullptr;
    default:
      return nullptr;
  }
}

// Answers the node that stands for this one on screen. The chain is searched from the outermost
// ancestor, because a collapsed one hides everything below it. Example: in A > B > C with A and B
// both collapsed, C yields A, not B.
ODLVNODE* CListModel::GetVisibleNode(ODLVNODE* node) {
  node = NodeArg(node, &m_root);
  if (!node) return nullptr;
  std::vector<ODLVNODE*> chain;
  for (ODLVNODE* a = node->parent; a && a != &m_root; a = a->parent) chain.push_back(a);
  for (size_t i = chain.size(); i-- > 0;)
    if (!chain[i]->expanded) return chain[i];
  return node;
}

// Links the node in but sets neither its indent nor the display list; the caller does both. The
// siblings must already be sorted for a sorted insertion to land correctly.
void CListModel::InsertNode(int defaultColumn, ODLVNODE* parent, ODLVNODE* position, ODLVNODE* node, bool ascending) {
  parent = NodeArg(parent, &m_root);
  if (!parent || !position || !node) return;
  node->parent = parent;
  node->nextSibling = nullptr;
  if (!parent->firstChild) {
    parent->firstChild = node;
    return;
  }
  if (IsTvi(position, LIST_TVI_FIRST)) {
    node->nextSibling = parent->firstChild;
    parent->firstChild = node;
    return;
  }
  // Works on the link that will point to the new node, so inserting before the first child needs
  // no special case below.
  ODLVNODE** link = &parent->firstChild;
  if (IsTvi(position, LIST_TVI_SORT)) {
    int column = node->fullRowColumn >= 0 ? node->fullRowColumn : defaultColumn;
    for (; *link; link = &(*link)->nextSibling) {
      ODLVNODE* other = *link;
      int otherColumn = other->fullRowColumn >= 0 ? other->fullRowColumn : defaultColumn;
      int c = CompareRows(node->row, column, other->row, otherColumn);
      // Stops at an equal sibling too: adding 20 to 10, 20, 30 in ascending order puts it before
      // the existing 20.
      if (ascending ? c <= 0 : c >= 0) break;
    }
  } else if (IsTvi(position, LIST_TVI_LAST) || IsTvi(position, LIST_TVI_ROOT)) {
    while (*link) link = &(*link)->nextSibling;
  } else {
    ODLVNODE* after = parent->firstChild;
    while (after && after != position) after = after->nextSibling;
    if (!after) {  // not a child of this parent: the end
      while (*link) link = &(*link)->nextSibling;
    } else {
      link = &after->nextSibling;
    }
  }
  node->nextSibling = *link;
  *link = node;
}

// Walks depth first, a node before its children: expanded A with A1 and A2, followed by B, lists
// A, A1, A2, B. On the way it copies indent and the expanded or collapsed mark into the row; a
// childless node gets neither mark.
void CListModel::AppendChildren(ODLVNODE* node) {
  for (ODLVNODE* child = node->firstChild; child; child = child->nextSibling) {
    if (child->row < 0 || child->row >= static_cast<int>(m_rows.size())) continue;
    m_display.push_back(child->row);
    LIST_ROW& rec = m_rows[static_cast<size_t>(child->row)];
    rec.state &= ~(ODLVIS_COLLAPSED | ODLVIS_EXPANDED);
    rec.indent = child->indent;
    if (child->firstChild) rec.state |= child->expanded ? ODLVIS_EXPANDED : ODLVIS_COLLAPSED;
    if (child->expanded && child->firstChild) AppendChildren(child);
  }
}

// Display indices held from before, such as m_focus and m_anchor, may now name other rows, so
// callers have to map them again.
void CListModel::RebuildDisplayList() {
  m_display.clear();
  AppendChildren(&m_root);
  m_reverseDirty = true;
}

// Clears descendants, not the node itself, and sends no notification. The record is changed by row
// because a row inside a collapsed branch has no display index for SetRowState.
void CListModel::DeselectSubtree(ODLVNODE* node) {
  for (ODLVNODE* c = node->firstChild; c; c = c->nextSibling) {
    if (GetItemState(c->row) & ODLVIS_SELECTED) {
      LIST_ROW* rec = GetRowRecord(c->row, -1, 0);
      if (rec) rec->state &= ~ODLVIS_SELECTED;
      auto it = std::find(m_selected.begin(), m_selected.end(), c->row);
      if (it != m_selected.end()) m_selected.erase(it);
      if (static_cast<size_t>(c->row) < m_inSelected.size()) m_inSelected[static_cast<size_t>(c->row)] = 0;
    }
    DeselectSubtree(c);
  }
}

void CListModel::RefreshAfterTreeChange() {
  int first = m_vpos, last = 0;
  GetVisibleRange(true, &first, &last, false);
  // With the focus at or above the row just past the visible range, the top is worked out
  // backwards from the last visible row, clamped to the list's end. Otherwise the scroll position
  // is kept. An empty list makes end -1 and scrolls to 0.
  if (m_focus <= last + 1) {
    int count = GetDisplayCount();
    int end = std::min(last, count - 1);
    if (end < 0) {
      first = 0;
    } else {
      int top = 0;
      GetVisibleRange(true, &top, &end, true);
      first = top;
    }
  } else {
    first = m_vpos;
  }
  ScrollToRow(first);
  Repaint(LIST_REPAINT_ALL, 0);
}

int CListModel::Expand(ODLVNODE* node, int action) {
  node = NodeArg(node, &m_root);
  if (!node || !IsTree() || action < 0 || action > 2) return 0;
  // Action 0 collapses, 1 expands and 2 toggles.
  node->expanded = action == 2 ? !node->expanded : action;
  int focusRow = LIST_NONE;
  if (m_focus >= 0) {
    // The data row is remembered because expanding renumbers display places but not data rows.
    focusRow = DisplayToRow(m_focus);
    LIST_ROW* rec = GetRowRecord(focusRow, -1, 0);
    if (rec) rec->state &= ~ODLVIS_FOCUSED;
    m_focus = LIST_NONE;
  }
  RebuildDisplayList();
  if (focusRow >= 0) {
    // If the focused row is now hidden, the focus moves to the collapsed ancestor that hides it,
    // and selection below that row is dropped.
    ODLVNODE* visible = GetVisibleNode(GetRowNode(focusRow));
    if (visible) {
      m_focus = RowToDisplay(visible->row);
      SetRowState(m_focus, ODLVIS_FOCUSED, ODLVIS_FOCUSED);
      DeselectSubtree(visible);
    }
  }
  if (m_anchor >= GetDisplayCount()) m_anchor = m_focus;
  RefreshAfterTreeChange();
  return 1;
}

// ---- deletion ----

int CListModel::DeleteRow(int row) {
  if (IsOwnerData() || row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  // Sent before the erase, while the parent can still read the row and its lParam.
  NotifyItem(ODLVN_DELETEITEM, row, -1, 0, m_rows[static_cast<size_t>(row)].lParam);
  m_rows.erase(m_rows.begin() + row);
  m_inSelected.erase(m_inSelected.begin() + row);
  if (IsTree()) {
    // Nodes store their row number, so those after the gap move down by one. In a tree the display
    // list and focus are not updated here; the caller must rebuild them.
    for (size_t r = static_cast<size_t>(row); r < m_rows.size(); ++r)
      if (m_rows[r].node) m_rows[r].node->row = static_cast<int>(r);
  } else {
    std::vector<int> kept;
    kept.reserve(m_display.size());
    for (size_t i = 0; i < m_display.size(); ++i) {
      int r = m_display[i];
      if (r == row) {
        // The number of entries kept so far is the deleted row's display place. Example: deleting
        // row 0 from display 2,0,1 finds place 1, leaves 1,0 and moves a focus at 2 to 1.
        int d = static_cast<int>(kept.size());
        if (m_focus == d) m_focus = LIST_NONE;
        else if (m_focus > d) --m_focus;
        if (m_anchor == d) m_anchor = LIST_NONE;
        else if (m_anchor > d) --m_anchor;
        continue;
      }
      kept.push_back(r > row ? r - 1 : r);
    }
    m_display.swap(kept);
  }
  std::vector<int> selected;
  for (int r : m_selected) {
    if (r == row) continue;
    selected.push_back(r > row ? r - 1 : r);
  }
  m_selected.swap(selected);
  if (m_editRow == row) m_editRow = LIST_NONE;
  else if (m_editRow > row) --m_editRow;
  m_reverseDirty = true;
  return 1;
}

// Deletes depth first, so descendants are notified before their ancestors. A direct caller must
// run RebuildDisplayList afterwards, since the display list still holds old row numbers.
int CListModel::DeleteNode(ODLVNODE* node, bool childrenOnly) {
  node = NodeArg(node, &m_root);
  if (!node) return 0;
  while (ODLVNODE* child = node->firstChild) {
    DeleteNode(child, true);
    // The row goes before the node is freed, because the deletion notice carries the node. The row
    // number is read after the recursion, which may have renumbered it.
    DeleteRow(child->row);
    node->firstChild = child->nextSibling;
    delete child;
  }
  // The root is a member of the model, so just its children can be deleted.
  if (!childrenOnly && node != &m_root) {
    DeleteRow(node->row);
    ODLVNODE* parent = node->parent;
    if (parent) {
      ODLVNODE** link = &parent->firstChild;
      while (*link && *link != node) link = &(*link)->nextSibling;
      if (*link) *link = node->nextSibling;
    }
    delete node;
  }
  return 1;
}

// Unlike DeleteRow, this leaves the display list and scroll position up to date. In a tree the
// whole subtree goes with the row.
int CListModel::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount() || IsOwnerData()) return 0;
  if (!IsTree()) {
    int r = DeleteRow(row);
    ScrollToRow(m_vpos);
    Repaint(LIST_REPAINT_ALL, 0);
    return r;
  }
  ODLVNODE* node = GetRowNode(row);
  ODLVNODE* focusNode = m_focus >= 0 ? GetRowNode(DisplayToRow(m_focus)) : nullptr;
  // If the focus lies on the deleted node or below it, it is given up now, before that memory is
  // freed.
  for (ODLVNODE* a = focusNode; a; a = a->parent)
    if (a == node) focusNode = nullptr;
  if (!node) return 0;
  DeleteNode(node, false);
  RebuildDisplayList();
  // The node's row is read after the deletion. Example: with the deleted node at row 0, its child
  // at 2 and the focus at 3, the focused node ends at row 1.
  m_focus = focusNode ? RowToDisplay(focusNode->row) : LIST_NONE;
  if (m_anchor >= GetDisplayCount()) m_anchor = m_focus;
  RefreshAfterTreeChange();
  return 1;
}

int CListModel::DeleteAllItems() {
  if (IsOwnerData()) return 0;
  int result = 1;
  if (IsTree()) {
    result = DeleteNode(&m_root, true);
  } else {
    // Flat rows are all announced while they still exist and then dropped together, which avoids
    // shifting the indices once per row.
    for (size_t r = 0; r < m_rows.size(); ++r)
      NotifyItem(ODLVN_DELETEITEM, static_cast<int>(r), -1, 0, m_rows[r].lParam);
  }
  m_display.clear();
  m_rows.clear();
  m_selected.clear();
  m_inSelected.clear();
  m_reverseDirty = true;
  m_focus = LIST_NONE;
  m_anchor = LIST_NONE;
  m_editRow = LIST_NONE;
  ScrollToRow(0);
  Repaint(LIST_REPAINT_ALL, 0);
  return result;
}
