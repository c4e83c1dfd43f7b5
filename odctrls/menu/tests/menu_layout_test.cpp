// The popup menu's arithmetic: measuring the edit control's menu, placement
// in the work area, entry geometry, icon and mark places, the item setters
// and the keyboard over the entries.
#include <gtest/gtest.h>

#include "odctrls/menu/MenuLayout.h"

namespace {

// The edit control's menu: five captions and a separator at entry 4.
std::vector<std::vector<MENU_MEASURE>> EditMenu(int widest) {
  std::vector<MENU_MEASURE> col;
  const int widths[6] = {24, widest, 24, 20, 0, 24};
  for (int i = 0; i < 6; ++i) {
    MENU_MEASURE m = {i != 4, -1, -1, -1, -1, i != 4, widths[i], 14};
    col.push_back(m);
  }
  return {col};
}

MenuShape EditShape() {
  std::vector<MENU_ENTRY> col;
  for (int i = 0; i < 6; ++i) col.push_back(MENU_ENTRY{i != 4, true, false, false});
  return {col};
}

TEST(MenuMeasure, EditMenuWidthIsWidestCaptionPlus36ThenPlus40AfterReset) {
  MENU_METRICS m = MenuMetricsAtStart(false);
  MeasureMenu(&m, EditMenu(48));
  EXPECT_EQ(m.leftColumnWidth, 8);  // no icons
  EXPECT_EQ(m.rightColumnWidth, 16);
  EXPECT_EQ(m.columnWidth, 48 + 36);
  EXPECT_EQ(m.itemHeight, 20);  // 2 + 14 + 2 stays below 20
  EXPECT_EQ(m.totalHeight, (20 + 2) * 5 + (5 + 2) + 2);

  MENU_METRICS again = MenuMetricsAtStart(true);
  MeasureMenu(&again, EditMenu(48));
  EXPECT_EQ(again.columnWidth, 48 + 40);
}

TEST(MenuMeasure, IconsMarksAndTallCaptionsGrowTheLayoutButNeverShrinkIt) {
  MENU_METRICS m = MenuMetricsAtStart(false);
  std::vector<MENU_MEASURE> col = {{true, 20, 18, -1, -1, true, 30, 14}, {true, -1, -1, 10, 30, true, 60, 22}};
  MeasureMenu(&m, {col});
  EXPECT_EQ(m.leftColumnWidth, 21);
  EXPECT_EQ(m.rightColumnWidth, 16);  // 10 + 1 stays below 16
  EXPECT_EQ(m.itemHeight, 2 + 30 + 2);
  EXPECT_EQ(m.textWidth, 60);
  EXPECT_EQ(m.columnWidth, 16 + 21 + 2 + 2 + 8 + 60);
  // A second measure of a narrower menu keeps the widths it reached, except
  // the text width, which starts again, and the image column of a column
  // without icons.
  MeasureMenu(&m, EditMenu(10));
  EXPECT_EQ(m.textWidth, 24);
  EXPECT_EQ(m.leftColumnWidth, 8);
  EXPECT_EQ(m.columnWidth, 16 + 21 + 2 + 2 + 8 + 60);
  EXPECT_EQ(m.itemHeight, 34);
}

TEST(MenuMeasure, ColumnsShareTheImageColumnAndTheItemHeight) {
  // Icons in the first column only, a tall caption in the second: the image
  // column and the item height hold for both columns.
  MENU_METRICS m = MenuMetricsAtStart(false);
  const std::vector<MENU_MEASURE> first = {{true, 16, 16, -1, -1, true, 30, 14}, {true, -1, -1, -1, -1, true, 30, 14},
                                           {true, -1, -1, -1, -1, true, 30, 14}};
  const std::vector<MENU_MEASURE> second = {{true, -1, -1, -1, -1, true, 40, 24}};
  MeasureMenu(&m, {first, second});
  EXPECT_EQ(m.leftColumnWidth, 17);
  EXPECT_EQ(m.itemHeight, 2 + 24 + 2);
  EXPECT_EQ(m.totalHeight, (28 + 2) * 3 + 2);
  EXPECT_EQ(m.columnWidth, 16 + 17 + 2 + 2 + 8 + 40);
}

TEST(MenuPlace, AlignmentAndKeepingInsideTheWorkArea) {
  const PIXEL_RECT work = {0, 0, 1280, 1024}, none = {0, 0, 0, 0};
  const MENU_SIZE s = {100, 150};
  struct Case {
    int x, y;
    uint32_t flags;
    int left, top;
  } cases[] = {
      {200, 300, 0, 200, 300},
      {200, 300, MENU_ALIGN_CENTRE_X | MENU_ALIGN_CENTRE_Y, 150, 225},
      {200, 300, MENU_ALIGN_RIGHT | MENU_ALIGN_BOTTOM, 100, 150},
      {1250, 300, 0, 1150, 300},        // near the right edge: opens to the left
      {1250, 300, 0x4000, 1180, 300},   // shifted to end at the right edge
      {1250, 1000, 0x8000, 1180, 874},
      {1250, 1000, 0, 1150, 850},       // and above the point at the bottom
      {50, 300, MENU_ALIGN_RIGHT, 50, 300},  // left of the screen: back to x
      {50, 100, MENU_ALIGN_RIGHT | MENU_ALIGN_BOTTOM | 0x4000, 0, 0},
      {1300, 300, 0x4000, 1180, 300},
  };
  for (const Case& c : cases) {
    const PIXEL_POINT p = PlaceMenu(s, c.x, c.y, c.flags, work, true, none, 0);
    EXPECT_EQ(p.x, c.left) << c.x << "," << c.y << " flags " << c.flags;
    EXPECT_EQ(p.y, c.top) << c.x << "," << c.y << " flags " << c.flags;
  }
  // Never further left than the work area's left.
  const PIXEL_RECT narrow = {60, 0, 1280, 1024};
  EXPECT_EQ(PlaceMenu({1250, 40}, 1270, 10, 0, narrow, true, none, 0).x, 60);
}

TEST(MenuPlace, SubMenusFlipLeftOfTheirParentAndStayAboveTheBottom) {
  const PIXEL_RECT work = {0, 0, 1280, 1024}, parent = {1100, 500, 1220, 700};
  const PIXEL_POINT p = PlaceMenu({100, 200}, 1218, 900, 0x4000, work, false, parent, 2);
  EXPECT_EQ(p.x, 1100 - 100 + 2);
  EXPECT_EQ(p.y, 1024 - 200);
  const PIXEL_POINT fits = PlaceMenu({100, 200}, 300, 400, 0, work, false, parent, 2);
  EXPECT_EQ(fits.x, 300);
  EXPECT_EQ(fits.y, 400);
}

TEST(MenuWorkArea, TaskbarEdgesAndAFailedQuery) {
  const PIXEL_RECT fallback = {0, 0, 1280, 1000};
  const PIXEL_RECT left = MenuWorkArea(1280, 1024, true, MENU_EDGE_LEFT, {0, 0, 60, 1024}, fallback);
  EXPECT_EQ(left.left, 60);
  EXPECT_EQ(left.right, 1280);
  EXPECT_EQ(MenuWorkArea(1280, 1024, true, MENU_EDGE_BOTTOM, {0, 990, 1280, 1024}, fallback).bottom, 990);
  EXPECT_EQ(MenuWorkArea(1280, 1024, true, MENU_EDGE_TOP, {0, 0, 1280, 30}, fallback).top, 30);
  EXPECT_EQ(MenuWorkArea(1280, 1024, true, MENU_EDGE_RIGHT, {1200, 0, 1280, 1024}, fallback).right, 1200);
  // No taskbar to ask (as under Xvfb): the system's work area, never an
  // unset rectangle.
  const PIXEL_RECT none = MenuWorkArea(1280, 1024, false, 0, {0, 0, 0, 0}, fallback);
  EXPECT_EQ(none.bottom, 1000);
  EXPECT_EQ(none.right, 1280);
  // A menu at the left edge with a left taskbar is kept right of it.
  EXPECT_EQ(PlaceMenu({100, 100}, 10, 10, 0x4000, left, true, {0, 0, 0, 0}, 0).x, 60);
}

TEST(MenuGeometry, EntriesHoverAndClickRectanglesWithAFrameAndPanels) {
  MENU_METRICS m = MenuMetricsAtStart(false);
  MeasureMenu(&m, EditMenu(48));
  const int32_t frame[4] = {3, 3, 3, 3}, off[4] = {0, 0, 0, 0};
  const MENU_SIZE size = MenuWindowSize(m, 1, off, frame);
  EXPECT_EQ(size.cx, m.columnWidth + 6);
  EXPECT_EQ(size.cy, m.totalHeight + 6);
  MENU_GEOMETRY g;
  g.area = MenuItemArea({0, 0, size.cx, size.cy}, frame, off);
  std::copy(frame, frame + 4, g.frame);
  g.columns = 1;
  const std::vector<bool> col = {true, true, true, true, false, true};
  EXPECT_EQ(MenuEntryTop(m, g.area, col, 0), 3 + 2);
  EXPECT_EQ(MenuEntryTop(m, g.area, col, 4), 3 + 2 + 4 * 22);
  EXPECT_EQ(MenuEntryTop(m, g.area, col, 5), 3 + 2 + 4 * 22 + 7);
  const PIXEL_RECT item = MenuItemRect(m, g, col, 0, 1);
  EXPECT_EQ(item.left, 3 + 2);
  EXPECT_EQ(item.right, 3 + m.columnWidth - 2);
  EXPECT_EQ(item.bottom - item.top, 20);
  const PIXEL_RECT hover = MenuHoverRect(m, g, col, 0, 1, true);
  EXPECT_EQ(hover.left, 0);  // widened into the frame
  EXPECT_EQ(hover.right, size.cx);
  EXPECT_EQ(MenuHoverRect(m, g, col, 0, 1, false).left, 3);

  // Panels: bands along the edges, the sides one pixel into the others.
  const int32_t panels[4] = {10, 12, 20, 0};
  PIXEL_RECT bands[4];
  MenuPanelRects({0, 0, 200, 300}, frame, panels, bands);
  EXPECT_EQ(bands[0].bottom, 13);
  EXPECT_EQ(bands[1].top, 300 - 3 - 12);
  EXPECT_EQ(bands[2].top, 12);
  EXPECT_EQ(bands[2].bottom, 300 - 3 - 12 + 1);
  EXPECT_EQ(bands[2].right, 23);
  const PIXEL_RECT area = MenuItemArea({0, 0, 200, 300}, frame, panels);
  EXPECT_EQ(area.left, 23);
  EXPECT_EQ(area.top, 13);
  EXPECT_EQ(area.bottom, 300 - 15);
  EXPECT_EQ(MenuColumnLeft(m, area, 2), 23 + 2 * (m.columnWidth + 1));
}

TEST(MenuItemPictures, IconMarkAndCaptionPlaces) {
  const PIXEL_RECT r = {2, 4, 102, 24};
  const PIXEL_RECT icon = MenuIconRect(r, 17, 16, 16);
  EXPECT_EQ(icon.left, 2 + 1);
  EXPECT_EQ(icon.top, 4 + 3);
  EXPECT_EQ(icon.right - icon.left, 16);
  const PIXEL_RECT mark = MenuMarkRect(r, 16, 8, 8);
  EXPECT_EQ(mark.right, 102 - 1 - 4);
  EXPECT_EQ(mark.left, mark.right - 8);
  EXPECT_EQ(mark.top, 4 + 6 + 1);
  MENU_METRICS m = MenuMetricsAtStart(false);
  m.leftColumnWidth = 8;
  const PIXEL_RECT caption = MenuCaptionRect(r, m);
  EXPECT_EQ(caption.left, 2 + 8 + 8);
  EXPECT_EQ(caption.right, 102 - 16);
  EXPECT_EQ(caption.top, 5);
  EXPECT_EQ(caption.bottom, 23);
}

TEST(MenuItemState, SettersCheckTheirRanges) {
  CMenuItemState item;
  EXPECT_EQ(item.GetColor(MENU_PART_BACKGROUND, MENU_STATE_HOVER), 0xC56A31u);
  EXPECT_EQ(item.GetColor(MENU_PART_TEXT, MENU_STATE_HOVER), 0xFFFFFFu);
  EXPECT_EQ(item.GetColor(MENU_PART_BACKGROUND, MENU_STATE_NORMAL), MENU_NO_COLOR);
  EXPECT_EQ(item.SetState(MENU_STATE_HOVER), 0);
  EXPECT_EQ(item.SetState(5), -1);
  EXPECT_EQ(item.SetState(-1), -1);
  EXPECT_EQ(item.GetState(), MENU_STATE_HOVER);
  EXPECT_EQ(item.SetColor(0x123456, 4, 0), MENU_NO_COLOR);
  EXPECT_EQ(item.SetColor(0x123456, 0, 5), MENU_NO_COLOR);
  EXPECT_EQ(item.SetColor(0x123456, 0, 0), MENU_NO_COLOR);  // was unset
  EXPECT_EQ(item.SetColor(0x654321, 0, 0), 0x123456u);
  EXPECT_EQ(item.SetId(9005), 0u);
  EXPECT_EQ(item.SetId(9001), 9005u);
  EXPECT_EQ(item.GetCell(3), MENU_NO_CELL);
  EXPECT_EQ(item.GetCell(0), MENU_NO_CELL);
  EXPECT_EQ(item.GetRestingState(), MENU_STATE_NORMAL);
  item.SetChecked(1);
  EXPECT_EQ(item.GetRestingState(), MENU_STATE_CHECKED);
}

TEST(MenuKeys, TheEditMenuNavigation) {
  const MenuShape shape = EditShape();
  struct Case {
    int entry;
    uint32_t key;
    bool ctrl;
    int after;
    MENU_KEY_RESULT::Action action;
    bool update;
  } cases[] = {
      {3, MENU_VK_DOWN, false, 5, MENU_KEY_RESULT::NONE, true},   // over the separator
      {5, MENU_VK_UP, false, 3, MENU_KEY_RESULT::NONE, true},
      {5, MENU_VK_DOWN, false, 0, MENU_KEY_RESULT::NONE, true},   // wraps
      {0, MENU_VK_UP, false, 5, MENU_KEY_RESULT::NONE, true},
      {-1, MENU_VK_DOWN, false, 0, MENU_KEY_RESULT::NONE, true},  // nothing selected
      {-1, MENU_VK_UP, false, 5, MENU_KEY_RESULT::NONE, true},
      {2, MENU_VK_TAB, false, 3, MENU_KEY_RESULT::NONE, true},
      {2, MENU_VK_BACK, false, 1, MENU_KEY_RESULT::NONE, true},
      {3, MENU_VK_HOME, false, 0, MENU_KEY_RESULT::NONE, true},
      {0, MENU_VK_END, false, 5, MENU_KEY_RESULT::NONE, true},
      {0, '5', false, 5, MENU_KEY_RESULT::NONE, true},             // selects 9005
      {0, '5', true, 5, MENU_KEY_RESULT::NONE, true},              // no command flag: not chosen
      {1, '9', false, 1, MENU_KEY_RESULT::NONE, true},             // beyond the items
      {5, MENU_VK_RETURN, false, 5, MENU_KEY_RESULT::CHOOSE, false},
      {-1, MENU_VK_RETURN, false, -1, MENU_KEY_RESULT::OPEN_SUB, false},
      {2, MENU_VK_ESCAPE, false, 2, MENU_KEY_RESULT::CLOSE_ROOT, false},
      {2, MENU_VK_RIGHT, false, 2, MENU_KEY_RESULT::OPEN_SUB, false},
      {2, MENU_VK_LEFT, false, 2, MENU_KEY_RESULT::CLOSE_SUB, false},
      {2, 'A', false, 2, MENU_KEY_RESULT::NONE, true},
  };
  for (const Case& c : cases) {
    const MENU_KEY_RESULT r = MenuKey(shape, 0, c.entry, c.key, c.ctrl);
    EXPECT_EQ(r.entry, c.after) << "key " << c.key << " from " << c.entry;
    EXPECT_EQ(r.column, 0);
    EXPECT_EQ(r.action, c.action) << "key " << c.key << " from " << c.entry;
    EXPECT_EQ(r.updateStates, c.update) << "key " << c.key << " from " << c.entry;
  }
}

TEST(MenuKeys, ColumnsSubMenusAndCommandFlags) {
  MenuShape shape(2);
  shape[0] = {{true, true, false, false}, {true, true, true, false}, {false, false, false, false}};
  shape[1] = {{true, true, false, true}, {true, false, false, true}, {true, true, true, true}};
  // Down from the last entry goes to the next column, Up from its first back.
  const MENU_KEY_RESULT down = MenuKey(shape, 0, 2, MENU_VK_DOWN, false);
  EXPECT_EQ(down.column, 1);
  EXPECT_EQ(down.entry, 0);
  const MENU_KEY_RESULT up = MenuKey(shape, 1, 0, MENU_VK_UP, false);
  EXPECT_EQ(up.column, 0);
  EXPECT_EQ(up.entry, 1);  // back over the trailing separator
  // A column outside counts as column 0.
  EXPECT_EQ(MenuKey(shape, 7, 0, MENU_VK_DOWN, false).column, 0);
  // Digits count items of the current column; Ctrl chooses only an enabled
  // command item without a sub-menu.
  EXPECT_EQ(MenuKey(shape, 1, -1, '1', true).action, MENU_KEY_RESULT::CHOOSE);
  EXPECT_EQ(MenuKey(shape, 1, -1, '2', true).action, MENU_KEY_RESULT::NONE);  // disabled
  EXPECT_EQ(MenuKey(shape, 1, -1, '3', true).action, MENU_KEY_RESULT::NONE);  // sub-menu
  const MENU_KEY_RESULT digit = MenuKey(shape, 0, -1, '2', false);
  EXPECT_EQ(digit.entry, 1);
  EXPECT_EQ(digit.action, MENU_KEY_RESULT::OPEN_SUB);
  EXPECT_TRUE(digit.updateStates);
  // Return opens a sub-menu; a click chooses it only with the command flag.
  EXPECT_EQ(MenuKey(shape, 0, 1, MENU_VK_RETURN, false).action, MENU_KEY_RESULT::OPEN_SUB);
  EXPECT_FALSE(MenuEntryChoosable(shape[0][1], true));
  EXPECT_TRUE(MenuEntryChoosable(shape[1][2], true));
  EXPECT_FALSE(MenuEntryChoosable(shape[1][1], true));
  EXPECT_FALSE(MenuEntryChoosable(shape[0][2], true));
  // Separators are skipped up to the column's ends.
  EXPECT_EQ(SkipMenuSeparators(shape[0], 2, false), 2);
  EXPECT_EQ(SkipMenuSeparators(shape[0], 2, true), 1);
}

}  // namespace
