// The list control without its window: rows of cell strings, columns and
// their places in the header, the display list (what the user sees, in
// screen order) with its reverse map, the tree, the owner-data cache,
// selection and focus, the visible range and scrolling, hit testing, keys,
// sorting and searching. The window (CODListCtrl) derives from it and gives
// it the header and the parent through two small interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "odctrls/listctrl/CellString.h"
#include "odctrls/listctrl/ListDefs.h"

// The header as the list sees it: items (by item index) in an order, each
// carrying the index of the column it shows.
class IListHeader {
 public:
  virtual ~IListHeader() {}
  virtual int GetItemCount() = 0;
  // Item index per position, left to right; false when it cannot be read.
  virtual bool GetOrderArray(std::vector<int>* order) = 0;
  virtual int GetItemColumn(int item) = 0;
  virtual void SetItemColumn(int item, int column) = 0;
  virtual bool GetItemWidth(int item, int* width) = 0;
  virtual bool SetItemWidth(int item, int width) = 0;
  // Inserts an item at item index (and the same position); its index or -1.
  virtual int InsertItem(int item, int column, const char* name, int width, uint32_t align) = 0;
  virtual bool DeleteItem(int item) = 0;
  virtual void SetItemMinMax(int item, int min, int max) = 0;
  // The item with the sort mark (-1 none) and its direction.
  virtual int GetSortItem(bool* ascending) = 0;
  virtual void SetSortItem(int item, bool ascending) = 0;
};

// The parent and the screen as the list sees them.
class IListSink {
 public:
  virtual ~IListSink() {}
  // A notification (already allowed by the mask); the parent's answer.
  virtual intptr_t Notify(int code, LIST_NOTIFY* record) = 0;
  // ODLVN_GETDISPINFO: the parent fills the item; false without a parent.
  virtual bool GetDispInfo(ODLVITEM* item) = 0;
  // Repaint display rows d..other (LIST_REPAINT_ALL: the rows area).
  virtual void InvalidateRows(int, int) {}
  // Paint what was invalidated now.
  virtual void UpdateNow() {}
  // The vertical or horizontal position changed.
  virtual void ScrollChanged() {}
};
enum : int { LIST_REPAINT_ALL = -3 };

// A text's width in the normal or the bold font.
class IListMeasure {
 public:
  virtual ~IListMeasure() {}
  virtual int TextWidth(const char* text, size_t len, bool bold) = 0;
};

struct ODLVNODE {
  ODLVNODE* parent = nullptr;
  ODLVNODE* firstChild = nullptr;
  ODLVNODE* nextSibling = nullptr;
  int row = -2;
  int fullRowColumn = -1;
  int expanded = 0;
  int indent = 0;
};

struct LIST_ROW {
  std::string cells;
  int bkColor = -1;
  int extraHeight = 0;
  int indent = -1;
  uint32_t state = 0;
  LIST_PARAM lParam = 0;
  ODLVNODE* node = nullptr;
};

struct LIST_COLUMN {
  uint32_t flags = 0;
  int width = -1;
  int minWidth = 0;
  int maxWidth = 0;
  uint32_t reserved = 0;
  std::string name;
};

typedef int (*LIST_COMPARE)(int row1, int column1, int row2, int column2, LIST_PARAM user);

// Key codes the list handles (the system's virtual keys).
enum : int {
  LIST_VK_BACK = 0x08,
  LIST_VK_TAB = 0x09,
  LIST_VK_RETURN = 0x0D,
  LIST_VK_ESCAPE = 0x1B,
  LIST_VK_SPACE = 0x20,
  LIST_VK_PRIOR = 0x21,
  LIST_VK_NEXT = 0x22,
  LIST_VK_END = 0x23,
  LIST_VK_HOME = 0x24,
  LIST_VK_LEFT = 0x25,
  LIST_VK_UP = 0x26,
  LIST_VK_RIGHT = 0x27,
  LIST_VK_DOWN = 0x28,
};

// Scroll codes (the system's SB_ values).
enum : int {
  LIST_SB_LINEUP = 0,
  LIST_SB_LINEDOWN = 1,
  LIST_SB_PAGEUP = 2,
  LIST_SB_PAGEDOWN = 3,
  LIST_SB_THUMBPOSITION = 4,
  LIST_SB_THUMBTRACK = 5,
  LIST_SB_TOP = 6,
  LIST_SB_BOTTOM = 7,
};

// Mouse key flags (the system's MK_ values).
enum : uint32_t { LIST_MK_SHIFT = 0x4, LIST_MK_CONTROL = 0x8, LIST_MK_BUTTONS = 0x13 };

// The wheel's posts: count scroll messages of code.
struct LIST_WHEEL {
  int code;
  int count;
};
LIST_WHEEL ListWheelPosts(int delta, int wheelLines);

// The system list view's search flags (LVFI_) as the list's own.
enum : uint32_t { LIST_LVFI_PARAM = 0x1, LIST_LVFI_STRING = 0x2, LIST_LVFI_PARTIAL = 0x8, LIST_LVFI_WRAP = 0x20 };
uint32_t ListFindFlagsFromLvm(uint32_t lvfiFlags);

// The horizontal scroll table: the new position.
int ListHScrollTarget(int code, int pos, int trackPos, int pageWidth, int totalWidth);

class CListModel {
 public:
  CListModel();
  virtual ~CListModel();
  CListModel(const CListModel&) = delete;
  CListModel& operator=(const CListModel&) = delete;

  void SetHeader(IListHeader* header) { m_header = header; }
  void SetSink(IListSink* sink) { m_sink = sink; }
  IListHeader* Header() const { return m_header; }

  // Style (the low word is the list's own).
  uint32_t ListStyle() const { return m_style; }
  void SetListStyle(uint32_t style) { m_style = style; }
  bool IsTree() const { return (m_style & (ODLVS_TREE | ODLVS_TREELINES)) != 0; }
  bool IsOwnerData() const { return (m_style & ODLVS_OWNERDATA) != 0; }
  bool IsDisabled() const { return (m_style & 0x08000000u) != 0; }  // WS_DISABLED
  void SetNotifyMask(uint32_t mask) { m_notifyMask = mask; }
  uint32_t NotifyMask() const { return m_notifyMask; }
  intptr_t NotifyParent(int code, LIST_NOTIFY* record);

  // Columns.
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const LIST_COLUMN* GetColumn(int column) const;
  // Inserts a column record at index (clamped) with a header item shown
  // after the shown columns of lower index; every row gets an empty cell.
  int InsertColumn(int column, const char* name, int width, uint32_t flags, int minWidth = 0, int maxWidth = 0);
  bool DeleteColumn(int column);
  int GetColumnAt(int position) const;
  int GetColumnPosition(int column) const;
  bool IsColumnShown(int column) const { return GetColumnPosition(column) >= 0; }
  int GetPositionCount() const { return static_cast<int>(m_posColumns.size()); }
  int GetPositionWidth(int position) const;
  int GetPositionLeft(int position) const;  // content x, before scrolling
  int TotalWidth() const { return m_totalWidth; }
  int DefaultColumnWidth() const { return m_defaultWidth; }
  int SetColumnWidth(int column, int width);
  int HideColumn(int column);
  void RefreshColumnOrder();
  void SetFirstColumnExtra(int extra) { m_firstExtra = extra; }
  void StretchFirstColumn();
  void UnstretchFirstColumn();
  void SetColumnOrderDirty() { m_refreshOrder = true; }
  bool ColumnOrderDirty() const { return m_refreshOrder; }

  // Rows.
  int GetItemCount() const;
  int GetDisplayCount() const;
  // Inserts a row before row (clamped; flat lists only); its row or -1.
  int InsertItem(int row, const char* text, LIST_PARAM lParam = 0);
  // Inserts a tree row under parent (LIST_TVI_ROOT or a node) after `after`
  // (LIST_TVI_FIRST, LIST_TVI_LAST, LIST_TVI_SORT or a sibling node); its
  // node or null.
  ODLVNODE* InsertTreeItem(ODLVNODE* parent, ODLVNODE* after, const char* text, LIST_PARAM lParam = 0,
                           int sortColumn = 0, bool ascending = true);
  void SetItemCount(int count);  // owner-data rows
  virtual LIST_ROW* GetRowRecord(int row, int column, uint32_t mask);
  virtual void SetRowRecord(int row, const LIST_ROW& record);
  int GetItem(ODLVITEM* item);
  int SetItem(const ODLVITEM* item);
  int GetItemText(int row, int column, char* buffer, int size);
  std::string GetItemText(int row, int column);
  // The cell's text without copying (null: none); valid until the row changes.
  const char* PeekItemText(int row, int column, size_t* len, CELL_FIELDS* fields = nullptr);
  int SetItemText(int row, int column, const char* text);
  uint32_t GetItemState(int row);
  int SetItemState(int row, uint32_t value, uint32_t mask);
  uint32_t GetRowState(int display);
  void SetRowState(int display, uint32_t value, uint32_t mask);
  int DisplayToRow(int display) const;
  int RowToDisplay(int row);
  int CopyRowRecord(int display, LIST_ROW* out);
  virtual void GetRowText(std::string* out, int row, char separator);
  LIST_PARAM GetItemData(int row);
  const std::vector<int>& SelectedRows() const { return m_selected; }

  // Owner-data cache.
  virtual LIST_ROW* LookupCache(int row);
  virtual LIST_ROW* AllocCache(int row);
  virtual void InvalidateCache(int row);
  virtual int RequestItemData(LIST_ROW* record, int row, int column, uint32_t mask);
  void SetCacheEnabled(bool on) { m_cacheOn = on; }

  // Tree.
  ODLVNODE* Root() { return &m_root; }
  ODLVNODE* GetNextItem(ODLVNODE* node, int code);
  ODLVNODE* GetRowNode(int row) const;
  int GetNodeRow(ODLVNODE* node) const { return node ? node->row : -1; }
  bool HasChildren(ODLVNODE* node) const { return node && node->firstChild; }
  ODLVNODE* GetVisibleNode(ODLVNODE* node);
  void InsertNode(int defaultColumn, ODLVNODE* parent, ODLVNODE* position, ODLVNODE* node, bool ascending);
  int Expand(ODLVNODE* node, int action);
  int DeleteNode(ODLVNODE* node, bool childrenOnly);
  void RebuildDisplayList();

  // Deletion.
  int DeleteRow(int row);
  int DeleteAllItems();
  // Deletes a row as a user of the list expects: a tree row with its
  // subtree and a rebuilt display list, a flat row with its entry.
  int DeleteItem(int row);

  // Geometry and scrolling.
  void SetRowHeight(int height) { m_rowHeight = height; }
  int RowHeight() const { return m_rowHeight; }
  int Margin() const { return m_margin; }
  void SetRowsArea(const LIST_RECT& rows) { m_rowsArea = rows; }
  const LIST_RECT& RowsArea() const { return m_rowsArea; }
  void SetEditBandArea(const LIST_RECT& band, int bottomEdge) {
    m_bandArea = band;
    m_bandEdge = bottomEdge;
  }
  const LIST_RECT& EditBandArea() const { return m_bandArea; }
  void SetImageSize(int width, int height, bool strip) {
    m_imageW = width;
    m_imageH = height;
    m_hasStrip = strip;
  }
  void SetStateImageSize(int width, int height) {
    m_stateW = width;
    m_stateH = height;
  }
  int ImageWidth() const { return m_imageW; }
  int ImageHeight() const { return m_imageH; }
  int StateImageWidth() const { return m_stateW; }
  int StateImageHeight() const { return m_stateH; }
  int RowFullHeight(int display);
  int GetVisibleRange(bool wholeOnly, int* first, int* last, bool backward);
  int VPos() const { return m_vpos; }
  int HPos() const { return m_hpos; }
  // Sets the first row (clamped so that the last page is as full as it
  // can be) and answers the page (the fully visible rows from it).
  int ScrollToRow(int first);
  void ScrollToX(int x);
  int HScrollPage() const { return m_rowsArea.Width(); }
  int VScrollTarget(int code, int trackPos);
  int EnsureVisible(int row, bool wholeOnly);
  void EnsureColumnVisible(int position);
  int GetCellRect(int display, int position, LIST_RECT* rect, int part);
  int GetSubItemRect(int row, int column, LIST_RECT* rect, int part);
  int HitTest(ODLVHITTESTINFO* info);

  // Selection and focus.
  virtual void SelectRange(int display, int otherEnd, bool select, bool keepOthers, bool toggle, bool notify);
  void ClearSelection();
  int SetFocusCell(int display, int position);
  int GetFocusCell(int* position) const {
    if (position) *position = m_focusPos;
    return m_focus;
  }
  int Anchor() const { return m_anchor; }
  void SetHasFocus(bool on) { m_hasFocus = on; }
  bool HasFocus() const { return m_hasFocus; }

  // Input (the model's half: the window adds focus, capture and default
  // processing). Each answers true when default processing should run.
  bool OnLButtonDown(int x, int y, uint32_t keyFlags);
  bool OnRButtonDown(int x, int y, uint32_t keyFlags);
  bool OnLButtonDblClk(int x, int y, uint32_t keyFlags);
  bool OnKeyDown(int vk, uint32_t keyFlags, bool ctrl, bool shift);
  // True when the character started an edit (consumed).
  bool OnChar(int ch);
  void OnVScroll(int code, int trackPos);
  void OnHScroll(int code, int trackPos);
  bool TypeToEdit() const { return m_typeToEdit; }

  // Editing (the window makes the editor).
  virtual int EditSubItem(int display, int position, int key);
  virtual void EndEdit(bool store, const char* text);
  bool IsEditing() const { return m_editing; }
  int EditRow() const { return m_editRow; }
  int EditColumn() const { return m_editColumn; }

  // Sorting and searching.
  void SetCompare(LIST_COMPARE compare, LIST_PARAM user) {
    m_compare = compare;
    m_compareUser = user;
  }
  virtual int CompareRows(int row1, int column1, int row2, int column2);
  virtual int CompareItems(const ODLVITEM* item1, const ODLVITEM* item2);
  int SortItems(int column, bool ascending);
  virtual void QuickSort(int column, int lo, int hi, bool ascending);
  virtual void SortChildren(int column, ODLVNODE* node, bool ascending, bool recursive);
  int FindItem(const ODLVFINDINFO* info, int column, int start);

  // Header notifications (the portable half); each answers the result.
  int OnHeaderItemChanged(int item, bool format, uint32_t newFormat, bool width, int newWidth, bool autoFitting);
  int OnHeaderItemClick(int item);
  // dragState: -1 dropped over no item, 1 over the drop target, else moved.
  int OnHeaderEndDrag(int dragState, int draggedColumn, int firstItem);
  int OnHeaderDividerDblClick(int item, IListMeasure* measure);
  int MeasureCell(int row, int column, LIST_RECT* rect, bool withoutImages, IListMeasure* measure);

  // Notifications with their records filled (NotifyItem, NotifyColumn).
  intptr_t NotifyItem(int code, int row, int column, uint32_t value, LIST_PARAM lParam);
  intptr_t NotifyColumn(int code, int item);

 protected:
  void Repaint(int display, int other);
  void RepaintRow(int row);
  void MarkDisplayDirty() { m_reverseDirty = true; }
  LIST_ROW& EditBandRecord() { return m_band; }
  void DeleteSubtree(ODLVNODE* node);
  void DeselectSubtree(ODLVNODE* node);
  void RefreshAfterTreeChange();
  void MoveFocusTo(int display);
  bool ChangeSelection(int display, uint32_t newState, bool notify);
  void AppendChildren(ODLVNODE* node);
  int HeaderItemAt(int position) const;

  IListHeader* m_header = nullptr;
  IListSink* m_sink = nullptr;
  uint32_t m_style = 0;
  uint32_t m_notifyMask = 0xFFFFFFFFu;

  std::vector<LIST_COLUMN> m_columns;
  std::vector<int> m_posColumns;  // column per position
  std::vector<int> m_posItems;    // header item per position
  int m_totalWidth = 0;
  int m_defaultWidth = 200;
  int m_focusPos = -1;

  std::vector<LIST_ROW> m_rows;
  LIST_ROW m_band;
  std::vector<int> m_display;
  std::vector<int> m_reverse;
  bool m_reverseDirty = true;
  ODLVNODE m_root;
  std::vector<int> m_selected;
  std::vector<char> m_inSelected;
  int m_focus = LIST_NONE;
  int m_anchor = LIST_NONE;
  bool m_hasFocus = false;
  bool m_typeToEdit = false;

  bool m_editing = false;
  int m_editRow = LIST_NONE;
  int m_editColumn = -1;

  LIST_RECT m_rowsArea{0, 0, 0, 0};
  LIST_RECT m_bandArea{0, 0, 0, 0};
  int m_bandEdge = 0;
  int m_rowHeight = 10;
  int m_margin = 6;
  int m_imageW = 0, m_imageH = 0;
  bool m_hasStrip = false;
  int m_stateW = 8, m_stateH = 8;
  int m_vpos = 0;
  int m_hpos = 0;

  LIST_COMPARE m_compare = nullptr;
  LIST_PARAM m_compareUser = 0;
  int m_ownerCount = 0;
  struct CACHE_ENTRY {
    int row = -2;
    LIST_ROW record;
  };
  std::vector<CACHE_ENTRY> m_cache;
  bool m_bandFilled = false;
  bool m_cacheOn = true;

  bool m_refreshOrder = false;
  int m_firstExtra = 0;
  bool m_stretched = false;
  int m_stretchItem = -1;
};
