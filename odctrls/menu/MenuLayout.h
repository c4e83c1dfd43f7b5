// The popup menu's arithmetic without a window: an item's colours, state and
// flags with their checked setters, measuring the columns, the work area and
// where the menu goes in it, where entries, hover and click rectangles,
// icons and marks lie, and the keyboard's moves over the entries. No Windows
// header here.
#pragma once

#include <cstdint>
#include <vector>

#include "odctrls/SkinValue.h"
#include "platform/draw/SurfacePixels.h"

// An item's colour parts and states.
enum MenuPart { MENU_PART_BACKGROUND, MENU_PART_EDGE, MENU_PART_TEXT, MENU_PART_ICON_OUTLINE, MENU_PARTS };
enum MenuState {
  MENU_STATE_NORMAL,
  MENU_STATE_CHECKED,
  MENU_STATE_HOVER,
  MENU_STATE_DISABLED,
  MENU_STATE_ACCEPTED,  // taken, with no look of its own
  MENU_STATES
};
// A colour slot that is not painted.
const COLOR_REF MENU_NO_COLOR = 0xFFFFFFFFu;
// A strip cell that is not drawn.
const uint16_t MENU_NO_CELL = 0xFFFF;

// The images of an item, by index.
enum MenuImage { MENU_IMAGE_ICON, MENU_IMAGE_BACKGROUND, MENU_IMAGE_MARK, MENU_IMAGES };

// What an item is apart from its texts, font and pictures.
class CMenuItemState {
 public:
  CMenuItemState();
  virtual ~CMenuItemState();

  // The previous colour; MENU_NO_COLOR and nothing changed for a part or
  // state outside the table.
  COLOR_REF SetColor(COLOR_REF colour, int part, int state);
  COLOR_REF GetColor(int part, int state) const;
  // The previous state; -1 and nothing changed for a state outside 0 to 4.
  int SetState(int state);
  int GetState() const { return m_nState; }
  // The state the item rests in when not hovered.
  int GetRestingState() const { return m_bChecked ? MENU_STATE_CHECKED : MENU_STATE_NORMAL; }
  uint32_t SetId(uint32_t id);
  uint32_t GetId() const { return m_nId; }
  int SetCommandFlag(int flag);
  int GetCommandFlag() const { return m_bCommand; }
  int SetChecked(int checked);
  int SetEnabled(int enabled);
  int IsChecked() const { return m_bChecked; }
  int IsEnabled() const { return m_bEnabled; }
  // MENU_NO_CELL for an index outside 0 to 2.
  uint16_t GetCell(int index) const;
  uint16_t SetCell(int index, uint16_t cell);

 protected:
  COLOR_REF m_crColors[MENU_PARTS][MENU_STATES];
  int m_nState;
  uint32_t m_nId;
  uint16_t m_nCells[MENU_IMAGES];
  int m_bChecked;
  int m_bEnabled;
  int m_bCommand;
};

// The menu's layout values: the fixed spacing and the results of measuring.
struct MENU_METRICS {
  int32_t textIndent;      // between the image column and the caption
  int32_t itemLeftInset;   // of an item inside its column
  int32_t itemRightInset;
  int32_t gap;             // before every entry and at the column's end
  int32_t itemVInset;      // added to an item's tallest content
  int32_t separatorHeight;
  int32_t columnSpacing;   // the divider between columns
  int32_t leftColumnWidth;
  int32_t textWidth;
  int32_t rightColumnWidth;
  int32_t itemHeight;
  int32_t totalHeight;
  int32_t columnWidth;
};
// The values of a new menu; after the first close the insets are 4.
MENU_METRICS MenuMetricsAtStart(bool afterReset);

// One entry as measuring sees it (a separator has item false). Sizes of -1:
// no such picture.
struct MENU_MEASURE {
  bool item;
  int32_t iconWidth, iconHeight;
  int32_t markWidth, markHeight;
  bool hasCaption;
  int32_t captionWidth, captionHeight;
};
// Measures the columns into m: the text width starts again at 0, the other
// results only grow.
void MeasureMenu(MENU_METRICS* m, const std::vector<std::vector<MENU_MEASURE>>& columns);

// The size of the window around the items: columns, panels (0 when
// switched off: top, bottom, left, right) and frame widths (left, top,
// right, bottom).
struct MENU_SIZE {
  int32_t cx, cy;
};
MENU_SIZE MenuWindowSize(const MENU_METRICS& m, int columns, const int32_t panels[4], const int32_t frame[4]);

// The screen less the taskbar. taskbarKnown false: the taskbar could not be
// asked, and the system's work area (fallback) holds.
enum MenuTaskbarEdge { MENU_EDGE_LEFT = 0, MENU_EDGE_TOP = 1, MENU_EDGE_RIGHT = 2, MENU_EDGE_BOTTOM = 3 };
PIXEL_RECT MenuWorkArea(int32_t screenWidth, int32_t screenHeight, bool taskbarKnown, int edge,
                        const PIXEL_RECT& taskbar, const PIXEL_RECT& fallback);

// Alignment flags of a root menu.
enum : uint32_t {
  MENU_ALIGN_CENTRE_X = 0x0004,
  MENU_ALIGN_RIGHT = 0x0008,
  MENU_ALIGN_CENTRE_Y = 0x0010,
  MENU_ALIGN_BOTTOM = 0x0020,
  MENU_KEEP_INSIDE = 0xC000,  // either bit
};
// The window's top-left corner for a menu of that size asked at (x, y).
// A sub-menu (root false) that passes the right goes left of its parent's
// window, overlapping it by the right frame width, and one that passes the
// bottom ends at the work area's bottom.
PIXEL_POINT PlaceMenu(const MENU_SIZE& size, int32_t x, int32_t y, uint32_t flags, const PIXEL_RECT& work,
                      bool root, const PIXEL_RECT& parentWindow, int32_t rightFrameWidth);

// Where the entries lie. shape: per column, per entry, whether it is an item
// (false: a separator).
struct MENU_GEOMETRY {
  PIXEL_RECT area;       // the item area in client coordinates
  int32_t frame[4];      // left, top, right, bottom
  int32_t columns;
};
// The item area: the client rectangle less the frame and the switched-on
// panels (top, bottom, left, right thickness, 0 when off).
PIXEL_RECT MenuItemArea(const PIXEL_RECT& client, const int32_t frame[4], const int32_t panels[4]);
// The bands the switched-on panels take (top, bottom, left, right); the side
// panels reach one pixel into the top and bottom bands.
void MenuPanelRects(const PIXEL_RECT& client, const int32_t frame[4], const int32_t panels[4], PIXEL_RECT out[4]);
int32_t MenuColumnLeft(const MENU_METRICS& m, const PIXEL_RECT& area, int column);
// The top of an entry, from the area's top plus one gap.
int32_t MenuEntryTop(const MENU_METRICS& m, const PIXEL_RECT& area, const std::vector<bool>& column, int entry);
// The painted rectangle of an item (the click rectangle).
PIXEL_RECT MenuItemRect(const MENU_METRICS& m, const MENU_GEOMETRY& g, const std::vector<bool>& column,
                        int col, int entry);
// The hover rectangle, widened into the frame in the outer columns when
// widen is set.
PIXEL_RECT MenuHoverRect(const MENU_METRICS& m, const MENU_GEOMETRY& g, const std::vector<bool>& column,
                         int col, int entry, bool widen);

// Icon and mark rectangles of a w x h picture in item rectangle r.
PIXEL_RECT MenuIconRect(const PIXEL_RECT& r, int32_t leftColumnWidth, int32_t w, int32_t h);
PIXEL_RECT MenuMarkRect(const PIXEL_RECT& r, int32_t rightColumnWidth, int32_t w, int32_t h);
// Where the caption is drawn, one line centred vertically.
PIXEL_RECT MenuCaptionRect(const PIXEL_RECT& r, const MENU_METRICS& m);

// One entry as the keys see it.
struct MENU_ENTRY {
  bool item;      // false: a separator
  bool enabled;
  bool subMenu;
  bool command;   // chosen even when it has a sub-menu
};
typedef std::vector<std::vector<MENU_ENTRY>> MenuShape;

// Keys the menu reads (virtual-key codes).
enum : uint32_t {
  MENU_VK_BACK = 0x08,
  MENU_VK_TAB = 0x09,
  MENU_VK_RETURN = 0x0D,
  MENU_VK_ESCAPE = 0x1B,
  MENU_VK_END = 0x23,
  MENU_VK_HOME = 0x24,
  MENU_VK_LEFT = 0x25,
  MENU_VK_UP = 0x26,
  MENU_VK_RIGHT = 0x27,
  MENU_VK_DOWN = 0x28,
};

// What a key does.
struct MENU_KEY_RESULT {
  int column, entry;  // the current entry afterwards
  enum Action {
    NONE,        // only the states follow the new current entry
    CHOOSE,      // the entry is chosen as by a click
    OPEN_SUB,    // the entry's sub-menu is opened
    CLOSE_SUB,   // this sub-menu closes
    CLOSE_ROOT,  // the whole menu closes
  } action;
  bool updateStates;  // false: the handler ends after the action
};
MENU_KEY_RESULT MenuKey(const MenuShape& shape, int column, int entry, uint32_t key, bool ctrl);
// Moves over separators: backwards stopping at entry 0, forwards stopping at
// the last entry.
int SkipMenuSeparators(const std::vector<MENU_ENTRY>& column, int entry, bool backwards);
// Whether a click (or Return) on the entry chooses it.
bool MenuEntryChoosable(const MENU_ENTRY& e, bool byClick);
