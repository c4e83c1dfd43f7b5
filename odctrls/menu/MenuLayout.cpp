/*
 * Works out a popup menu's size, position, hit rectangles and keyboard moves as plain calculations
 * on values the caller passes in. The usual path starts from the metrics of MenuMetricsAtStart,
 * lets MeasureMenu fill them in, sizes the window with MenuWindowSize and positions it with
 * PlaceMenu inside the rectangle from MenuWorkArea. The rectangle functions then divide the area
 * from MenuItemArea using those same metrics, so measuring has to come first and its sums have to
 * agree with theirs. MenuKey works on the entries alone and returns a result for the caller to
 * carry out. Only the item state class keeps data between calls.
 */
#include "odctrls/menu/MenuLayout.h"

#include <algorithm>

#include "odctrls/skin/SysColor.h"

CMenuItemState::CMenuItemState()
    : m_nState(MENU_STATE_NORMAL),
      m_nId(0),
      m_nCells{MENU_NO_CELL, MENU_NO_CELL, MENU_NO_CELL},
      m_bChecked(0),
      m_bEnabled(1),
      m_bCommand(0) {
  // Every slot starts as unpainted; the four assignments below are the only defaults, so an item
  // at rest has no colours of its own.
  for (auto& part : m_crColors)
    for (COLOR_REF& c : part) c = MENU_NO_COLOR;
  m_crColors[MENU_PART_BACKGROUND][MENU_STATE_HOVER] = 0xC56A31;
  m_crColors[MENU_PART_EDGE][MENU_STATE_HOVER] = 0xC56A31;
  m_crColors[MENU_PART_TEXT][MENU_STATE_HOVER] = 0xFFFFFF;
  m_crColors[MENU_PART_TEXT][MENU_STATE_DISABLED] = SysColor(SYS_COLOR_BTN_SHADOW);
}

CMenuItemState::~CMenuItemState() {}

// MENU_NO_COLOR comes back both for a refused index and for a slot that was simply unset, so the
// result alone does not tell whether the colour was stored.
COLOR_REF CMenuItemState::SetColor(COLOR_REF colour, int part, int state) {
  if (part < 0 || part >= MENU_PARTS || state < 0 || state >= MENU_STATES) return MENU_NO_COLOR;
  const COLOR_REF old = m_crColors[part][state];
  m_crColors[part][state] = colour;
  return old;
}

COLOR_REF CMenuItemState::GetColor(int part, int state) const {
  if (part < 0 || part >= MENU_PARTS || state < 0 || state >= MENU_STATES) return MENU_NO_COLOR;
  return m_crColors[part][state];
}

int CMenuItemState::SetState(int state) {
  if (state < 0 || state >= MENU_STATES) return -1;
  const int old = m_nState;
  m_nState = state;
  return old;
}

uint32_t CMenuItemState::SetId(uint32_t id) {
  const uint32_t old = m_nId;
  m_nId = id;
  return old;
}

int CMenuItemState::SetCommandFlag(int flag) {
  const int old = m_bCommand;
  m_bCommand = flag;
  return old;
}

int CMenuItemState::SetChecked(int checked) {
  const int old = m_bChecked;
  m_bChecked = checked;
  return old;
}

int CMenuItemState::SetEnabled(int enabled) {
  const int old = m_bEnabled;
  m_bEnabled = enabled;
  return old;
}

uint16_t CMenuItemState::GetCell(int index) const {
  return index < 0 || index >= MENU_IMAGES ? MENU_NO_CELL : m_nCells[index];
}

uint16_t CMenuItemState::SetCell(int index, uint16_t cell) {
  if (index < 0 || index >= MENU_IMAGES) return MENU_NO_CELL;
  const uint16_t old = m_nCells[index];
  m_nCells[index] = cell;
  return old;
}

// The column widths of 16 and the item height of 20 are starting minimums, because MeasureMenu
// raises them with max. The zero fields are results that it fills in.
MENU_METRICS MenuMetricsAtStart(bool afterReset) {
  MENU_METRICS m;
  m.textIndent = 8;
  m.itemLeftInset = afterReset ? 4 : 2;
  m.itemRightInset = afterReset ? 4 : 2;
  m.gap = 2;
  m.itemVInset = 2;
  m.separatorHeight = 5;
  m.columnSpacing = 1;
  m.leftColumnWidth = 16;
  m.textWidth = 0;
  m.rightColumnWidth = 16;
  m.itemHeight = 20;
  m.totalHeight = 0;
  m.columnWidth = 0;
  return m;
}

// Runs in two passes, since the widths and the item height are shared: a long caption in the last
// column also widens the first. Example with fresh metrics and one column holding a separator and
// an item with a 16 x 16 icon, no mark and a 50 x 13 caption: image column 17, item height 20,
// column width 16 + 17 + 2 + 2 + 8 + 50 = 95, total height 22 + 7 + 2 = 31.
void MeasureMenu(MENU_METRICS* m, const std::vector<std::vector<MENU_MEASURE>>& columns) {
  m->textWidth = 0;
  // The image column is the menu's, shared by its columns: it narrows to 8
  // only when no column has an icon (one column without icons must not
  // squeeze the icons of another).
  bool anyIcon = false;
  for (const std::vector<MENU_MEASURE>& column : columns)
    for (const MENU_MEASURE& e : column) anyIcon = anyIcon || (e.item && e.iconWidth >= 0 && e.iconHeight >= 0);
  // Assigned outright, not through max, so it also replaces a wider value left by an earlier call.
  if (!anyIcon) m->leftColumnWidth = 8;
  for (const std::vector<MENU_MEASURE>& column : columns) {
    for (const MENU_MEASURE& e : column) {
      if (!e.item) continue;
      if (e.iconWidth >= 0 && e.iconHeight >= 0) {
        // The extra pixel matches the one-pixel shift in MenuIconRect: the widest icon then ends
        // exactly where the image column does.
        m->leftColumnWidth = std::max(m->leftColumnWidth, e.iconWidth + 1);
        m->itemHeight = std::max(m->itemHeight, m->itemVInset + e.iconHeight + 2);
      }
      if (e.markWidth >= 0 && e.markHeight >= 0) {
        m->rightColumnWidth = std::max(m->rightColumnWidth, e.markWidth + 1);
        m->itemHeight = std::max(m->itemHeight, m->itemVInset + e.markHeight + 2);
      }
      if (e.hasCaption) {
        m->textWidth = std::max(m->textWidth, e.captionWidth);
        m->itemHeight = std::max(m->itemHeight, m->itemVInset + e.captionHeight + 2);
      }
    }
  }
  for (const std::vector<MENU_MEASURE>& column : columns) {
    int items = 0, separators = 0;
    for (const MENU_MEASURE& e : column) (e.item ? items : separators) += 1;
    // The previous width takes part in the max, so a column stays wide after its captions get
    // shorter, even though textWidth was restarted.
    m->columnWidth = std::max(m->columnWidth, m->rightColumnWidth + m->leftColumnWidth + m->itemRightInset +
                                                  m->itemLeftInset + m->textIndent + m->textWidth);
    // One gap goes with each entry and one more closes the column; MenuEntryTop steps by the same
    // amounts, so change both together.
    const int32_t height =
        (m->itemHeight + m->gap) * items + (m->separatorHeight + m->gap) * separators + m->gap;
    m->totalHeight = std::max(m->totalHeight, height);
  }
}

MENU_SIZE MenuWindowSize(const MENU_METRICS& m, int columns, const int32_t panels[4], const int32_t frame[4]) {
  MENU_SIZE s;
  // Dividers lie only between columns, and the test keeps zero columns from subtracting one. Two
  // columns of 95 with spacing 1, frame sides of 3 and no side panels give 190 + 1 + 6 = 197.
  s.cx = columns * m.columnWidth + (columns > 0 ? columns - 1 : 0) * m.columnSpacing + panels[2] + panels[3] +
         frame[0] + frame[2];
  s.cy = m.totalHeight + panels[0] + panels[1] + frame[1] + frame[3];
  return s;
}

PIXEL_RECT MenuWorkArea(int32_t screenWidth, int32_t screenHeight, bool taskbarKnown, int edge,
                        const PIXEL_RECT& taskbar, const PIXEL_RECT& fallback) {
  if (!taskbarKnown) return fallback;
  // Only the side the taskbar occupies is trimmed; an edge value outside the four leaves the full
  // screen. A bottom taskbar whose top is 1040 on a 1080 high screen gives a bottom of 1040.
  PIXEL_RECT r = {0, 0, screenWidth, screenHeight};
  switch (edge) {
    case MENU_EDGE_LEFT: r.left = taskbar.right; break;
    case MENU_EDGE_TOP: r.top = taskbar.bottom; break;
    case MENU_EDGE_RIGHT: r.right = taskbar.left; break;
    case MENU_EDGE_BOTTOM: r.bottom = taskbar.top; break;
    default: break;
  }
  return r;
}

namespace {

// Keeps [start, start + length) inside [low, high) as a root menu does.
int32_t KeepInside(int32_t start, int32_t length, int32_t asked, int32_t low, int32_t high, bool keep) {
  // The high end is tested after the low one and on the corrected start, so with keep set a menu
  // longer than the range ends at high and begins before low.
  if (start < low) start = keep ? low : asked;
  // Asked at 900 with length 200 and high 1000, keep slides the menu to 800, while without keep it
  // flips to the other side of the asked point, at 700.
  if (start + length > high) start = keep ? high - length : std::max(asked - length, low);
  return start;
}

}  // namespace

PIXEL_POINT PlaceMenu(const MENU_SIZE& size, int32_t x, int32_t y, uint32_t flags, const PIXEL_RECT& work,
                      bool root, const PIXEL_RECT& parentWindow, int32_t rightFrameWidth) {
  PIXEL_POINT p = {x, y};
  if (root) {
    // Centring wins when both it and the right or bottom flag are set.
    if (flags & MENU_ALIGN_CENTRE_X)
      p.x = x - size.cx / 2;
    else if (flags & MENU_ALIGN_RIGHT)
      p.x = x - size.cx;
    if (flags & MENU_ALIGN_CENTRE_Y)
      p.y = y - size.cy / 2;
    else if (flags & MENU_ALIGN_BOTTOM)
      p.y = y - size.cy;
    const bool keep = (flags & MENU_KEEP_INSIDE) != 0;
    p.x = KeepInside(p.x, size.cx, x, work.left, work.right, keep);
    p.y = KeepInside(p.y, size.cy, y, work.top, work.bottom, keep);
    return p;
  }
  // With the parent's left at 600, a width of 200 and a right frame of 3, the sub-menu starts at
  // 403 and ends at 603, three pixels over the parent.
  if (p.x + size.cx > work.right) p.x = parentWindow.left - size.cx + rightFrameWidth;
  if (p.y + size.cy > work.bottom) p.y = work.bottom - size.cy;
  return p;
}

PIXEL_RECT MenuItemArea(const PIXEL_RECT& client, const int32_t frame[4], const int32_t panels[4]) {
  // The two arrays are ordered differently: frame runs left, top, right, bottom, but panels run
  // top, bottom, left, right. Hence frame[0] pairs with panels[2].
  return PIXEL_RECT{client.left + frame[0] + panels[2], client.top + frame[1] + panels[0],
                    client.right - frame[2] - panels[3], client.bottom - frame[3] - panels[1]};
}

void MenuPanelRects(const PIXEL_RECT& client, const int32_t frame[4], const int32_t panels[4], PIXEL_RECT out[4]) {
  const PIXEL_RECT in = {client.left + frame[0], client.top + frame[1], client.right - frame[2],
                         client.bottom - frame[3]};
  const int32_t topEnd = in.top + panels[0], bottomStart = in.bottom - panels[1];
  out[0] = PIXEL_RECT{in.left, in.top, in.right, topEnd};
  out[1] = PIXEL_RECT{in.left, bottomStart, in.right, in.bottom};
  // The one-pixel overlap applies only where that band exists; otherwise the side panel would run
  // into the frame.
  const int32_t sideTop = panels[0] ? topEnd - 1 : topEnd, sideBottom = panels[1] ? bottomStart + 1 : bottomStart;
  out[2] = PIXEL_RECT{in.left, sideTop, in.left + panels[2], sideBottom};
  out[3] = PIXEL_RECT{in.right - panels[3], sideTop, in.right, sideBottom};
}

int32_t MenuColumnLeft(const MENU_METRICS& m, const PIXEL_RECT& area, int column) {
  return area.left + column * (m.columnWidth + m.columnSpacing);
}

int32_t MenuEntryTop(const MENU_METRICS& m, const PIXEL_RECT& area, const std::vector<bool>& column, int entry) {
  int32_t y = area.top + m.gap;
  // An entry past the end stops at the column's size and yields the top just after the last entry;
  // a negative one yields the first top. For an item followed by a separator at the starting
  // metrics, entry 2 lies at 2 + 22 + 7 = 31 below the area's top.
  for (int i = 0; i < entry && i < static_cast<int>(column.size()); ++i)
    y += (column[static_cast<size_t>(i)] ? m.itemHeight : m.separatorHeight) + m.gap;
  return y;
}

PIXEL_RECT MenuItemRect(const MENU_METRICS& m, const MENU_GEOMETRY& g, const std::vector<bool>& column,
                        int col, int entry) {
  const int32_t left = MenuColumnLeft(m, g.area, col), top = MenuEntryTop(m, g.area, column, entry);
  // The height is that of an item whatever the entry is, so the rectangle does not fit a
  // separator.
  return PIXEL_RECT{left + m.itemLeftInset, top, left + m.columnWidth - m.itemRightInset, top + m.itemHeight};
}

PIXEL_RECT MenuHoverRect(const MENU_METRICS& m, const MENU_GEOMETRY& g, const std::vector<bool>& column,
                         int col, int entry, bool widen) {
  const int32_t left = MenuColumnLeft(m, g.area, col), top = MenuEntryTop(m, g.area, column, entry);
  PIXEL_RECT r = {left, top, left + m.columnWidth, top + m.itemHeight};
  if (widen) {
    // Two separate tests, so a single column, being both first and last, widens on both sides.
    if (col == 0) r.left -= g.frame[0];
    if (col == g.columns - 1) r.right += g.frame[2];
  }
  return r;
}

PIXEL_RECT MenuIconRect(const PIXEL_RECT& r, int32_t leftColumnWidth, int32_t w, int32_t h) {
  const int32_t left = r.left + (leftColumnWidth - w) / 2 + 1, top = r.top + (r.bottom - r.top - h) / 2 + 1;
  return PIXEL_RECT{left, top, left + w, top + h};
}

PIXEL_RECT MenuMarkRect(const PIXEL_RECT& r, int32_t rightColumnWidth, int32_t w, int32_t h) {
  // Measured from the right edge: a mark 7 wide in a column of 16 has (16 - 7) / 2 = 4, so it
  // spans r.right - 12 to r.right - 5.
  const int32_t right = r.right - 1 - (rightColumnWidth - w) / 2, top = r.top + (r.bottom - r.top - h) / 2 + 1;
  return PIXEL_RECT{right - w, top, right, top + h};
}

PIXEL_RECT MenuCaptionRect(const PIXEL_RECT& r, const MENU_METRICS& m) {
  // Takes off the same parts MeasureMenu added up. In its example the item rectangle is 95 - 4 =
  // 91 wide, which leaves 91 - 17 - 8 - 16 = 50, the caption's width.
  return PIXEL_RECT{r.left + m.leftColumnWidth + m.textIndent, r.top + 1, r.right - m.rightColumnWidth,
                    r.bottom - 1};
}

int SkipMenuSeparators(const std::vector<MENU_ENTRY>& column, int entry, bool backwards) {
  const int last = static_cast<int>(column.size()) - 1;
  // An index outside the column passes through unchanged; MenuKey relies on this to hand on -1 for
  // an empty column.
  if (entry < 0 || entry > last) return entry;
  if (backwards) {
    while (entry > 0 && !column[static_cast<size_t>(entry)].item) --entry;
  } else {
    while (entry < last && !column[static_cast<size_t>(entry)].item) ++entry;
  }
  return entry;
}

bool MenuEntryChoosable(const MENU_ENTRY& e, bool byClick) {
  if (!e.item || !e.enabled) return false;
  // An item with both a command and a sub-menu is chosen by a click but not by Return, which opens
  // the sub-menu instead.
  return byClick ? (e.command || !e.subMenu) : !e.subMenu;
}

MENU_KEY_RESULT MenuKey(const MenuShape& shape, int column, int entry, uint32_t key, bool ctrl) {
  MENU_KEY_RESULT r = {column, entry, MENU_KEY_RESULT::NONE, true};
  const int columns = static_cast<int>(shape.size());
  if (columns == 0) {
    if (key == MENU_VK_ESCAPE) r = {column, entry, MENU_KEY_RESULT::CLOSE_ROOT, false};
    return r;
  }
  // A column out of range, as when nothing is current, counts as the first for moving and for
  // digits.
  const int col = column < 0 || column >= columns ? 0 : column;
  auto lastOf = [&](int c) { return static_cast<int>(shape[static_cast<size_t>(c)].size()) - 1; };
  const auto& current = shape[static_cast<size_t>(col)];
  switch (key) {
    case MENU_VK_UP:
    case MENU_VK_BACK: {
      int c = col, e = entry - 1;
      // From the first entry, or from none, the move wraps to the end of the previous column: with
      // three columns, Up at column 0, entry 0 goes to the last entry of column 2.
      if (entry <= 0) {
        c = col == 0 ? columns - 1 : col - 1;
        e = lastOf(c);
      }
      r.column = c;
      r.entry = SkipMenuSeparators(shape[static_cast<size_t>(c)], e, true);
      return r;
    }
    case MENU_VK_DOWN:
    case MENU_VK_TAB: {
      int c = col, e = entry + 1;
      if (entry >= lastOf(col)) {
        c = col == columns - 1 ? 0 : col + 1;
        // An empty column has no entry 0, so -1 stands for no current entry.
        e = lastOf(c) < 0 ? -1 : 0;
      }
      r.column = c;
      r.entry = SkipMenuSeparators(shape[static_cast<size_t>(c)], e, false);
      return r;
    }
    case MENU_VK_HOME:
      r.column = 0;
      r.entry = SkipMenuSeparators(shape[0], lastOf(0) < 0 ? -1 : 0, false);
      return r;
    case MENU_VK_END:
      r.column = columns - 1;
      r.entry = SkipMenuSeparators(shape[static_cast<size_t>(columns - 1)], lastOf(columns - 1), true);
      return r;
    case MENU_VK_RETURN: {
      r.updateStates = false;
      // Checks the column as given, not the substituted col, so Return cannot choose from the
      // first column when nothing is current. The range test must precede lastOf, which indexes
      // the shape. Once valid, col equals column and current is the right one.
      const bool valid = column >= 0 && column < columns && entry >= 0 && entry <= lastOf(column);
      if (valid && MenuEntryChoosable(current[static_cast<size_t>(entry)], false))
        r.action = MENU_KEY_RESULT::CHOOSE;
      else
        r.action = MENU_KEY_RESULT::OPEN_SUB;
      return r;
    }
    case MENU_VK_RIGHT:
      r.action = MENU_KEY_RESULT::OPEN_SUB;
      r.updateStates = false;
      return r;
    case MENU_VK_LEFT:
      r.action = MENU_KEY_RESULT::CLOSE_SUB;
      r.updateStates = false;
      return r;
    case MENU_VK_ESCAPE:
      r.action = MENU_KEY_RESULT::CLOSE_ROOT;
      r.updateStates = false;
      return r;
    default: break;
  }
  if (key >= '0' && key <= '9') {
    // Digits count items from 1, with 0 as the tenth.
    const int wanted = key == '0' ? 10 : static_cast<int>(key - '0');
    int seen = 0;
    for (int i = 0; i <= lastOf(col); ++i) {
      const MENU_ENTRY& e = current[static_cast<size_t>(i)];
      // The order matters: seen advances only for items, so separators are not counted. With item,
      // separator, item, the key 2 lands on index 2.
      if (!e.item || ++seen != wanted) continue;
      r.column = col;
      r.entry = i;
      if (ctrl) {
        // When this fails, Ctrl with a digit still makes the entry current but triggers no action.
        if (e.enabled && e.command && !e.subMenu) {
          r.action = MENU_KEY_RESULT::CHOOSE;
          r.updateStates = false;
        }
      } else {
        r.entry = SkipMenuSeparators(current, i, false);
        if (e.subMenu) r.action = MENU_KEY_RESULT::OPEN_SUB;
      }
      break;
    }
  }
  // Keys not handled above, and digits beyond the number of items, return the position as given
  // with action NONE.
  return r;
}
