// The library's popup menu: a borderless tool window that paints its items
// itself in one or more columns inside a skinned frame, with optional edge
// panels, a tooltip, hover, keys, sub-menus that open and close after a
// delay, and a WM_COMMAND to its owner when an item is chosen. It returns
// from TrackPopup at once and closes on a choice, Escape, the focus leaving
// its windows or the application losing the foreground.
#pragma once

#include <vector>

#include "framework/afxwin.h"
#include "odctrls/draw/ODSkinFrame.h"
#include "odctrls/menu/MenuLayout.h"
#include "odctrls/menu/ODMenuItem.h"
#include "odctrls/menu/ODMenuPanel.h"
#include "odctrls/skin/ODMenuSkin.h"
#include "odctrls/tooltip/ODTooltip.h"

// Something the menu's timer drives: forwarded timer ids equal to its index.
class CODMenuTimerObject {
 public:
  virtual ~CODMenuTimerObject() {}
  virtual void Tick() = 0;
};

// Timer ids of the menu window.
enum : UINT {
  MENU_TIMER_CONTENT = 60001,
  MENU_TIMER_PANEL_IMAGE = 60010,  // + panel
  MENU_TIMER_FRAME = 60011,        // + frame part
  MENU_TIMER_PANEL_TEXT = 60020,   // + panel
  MENU_TIMER_OPEN_SUB = 60099,
  MENU_TIMER_CLOSE_SUB = 60999,
};

// The instance colours, by index.
enum MenuColor {
  MENU_COLOR_TEXT_BK, MENU_COLOR_IMAGE_BK, MENU_COLOR_SEP_HILIGHT, MENU_COLOR_SEP_SHADOW, MENU_COLOR_COLUMN,
  MENU_COLOR_ITEM_BK, MENU_COLOR_ITEM_BK_HOVER, MENU_COLOR_ITEM_EDGE_HOVER, MENU_COLOR_ITEM_TEXT,
  MENU_COLOR_ITEM_TEXT_DISABLED, MENU_COLORS
};

class CODMenu : public CWnd, public CODSkinFrame, public CODMenuSkin {
 public:
  // bAutoDelete: the object deletes itself once its window is gone.
  explicit CODMenu(BOOL bAutoDelete = FALSE);
  ~CODMenu() override;

  // Copies the class-wide skin into what has no own flag and loads the
  // frame images.
  void ApplySkin();
  // FALSE for a negative column count (an existing window stays) or when
  // the window cannot be made.
  BOOL Create(CWnd* pParent, int nColumns, BOOL bTopMost);
  // An empty caption is a separator. The entry's index, or 0 for a column
  // that does not exist.
  int AppendItem(const CString& caption, UINT nID, const CString& tip, BOOL bCommand, int nColumn);
  virtual void MeasureItems();
  // Shows the menu at (x, y) as the flags align it; returns at once.
  void TrackPopup(UINT nFlags, int x, int y, CWnd* pOwner);
  void LoadParentFont();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ClickAt(int x, int y);
  void OpenSubMenu(int nItem, int nColumn);
  void CloseSubMenu();
  void HideTree();
  void SkipSeparators(BOOL bBackwards);
  BOOL IsMenuWindow(CWnd* pWnd);
  BOOL IsMenuWindow(HWND hWnd);

  // Attaches a sub-menu (its window made by the caller) to an item.
  void SetSubMenu(int nColumn, int nEntry, CODMenu* pSub);
  CODMenu* GetSubMenu(int nColumn, int nEntry) const;
  // The item of an entry, or none for a separator or a missing entry.
  CODMenuItem* GetItem(int nColumn, int nEntry) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetEntryCount(int nColumn) const;
  int GetCurrentItem() const { return m_nCurItem; }
  int GetCurrentColumn() const { return m_nCurColumn; }
  const MENU_METRICS& GetMetrics() const { return m_metrics; }
  CODTooltip& GetTooltip() { return m_tooltip; }
  CODMenuPanel& GetPanel(int k) { return m_panels[k]; }
  void SwitchPanel(int k, BOOL on) { m_bPanels[k] = on; }
  void SetDefaultTip(const CString& tip) { m_strDefaultTip = tip; }
  void AddTimerObject(CODMenuTimerObject* object) { m_timerObjects.push_back(object); }
  // The item rectangle of an entry in client coordinates.
  RECT GetItemRect(int nColumn, int nEntry) const;
  // The work area the menu keeps to.
  static RECT GetWorkArea();

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  DECLARE_MESSAGE_MAP()

  MenuShape Shape() const;
  std::vector<bool> ColumnKinds(int column) const;
  MENU_GEOMETRY Geometry() const;
  void PanelThicknesses(int32_t out[4]) const;
  CODMenu* RootMenu();
  // Posts the item's command to the owner and closes the whole menu.
  void Choose(int column, int entry);
  void SetResting(CODMenuItem* item);
  void SetHovered(CODMenuItem* item);
  void InvalidateEntry(int column, int entry);
  void Reset();

  MENU_METRICS m_metrics;
  CString m_strDefaultTip;
  CString m_strCurrentTip;
  CODAnimImage m_contentImage;
  CODMenuPanel m_panels[4];  // top, bottom, left, right
  CODTooltip m_tooltip;
  std::vector<std::vector<CODMenuItem*>> m_columns;
  std::vector<std::vector<CODMenu*>> m_subMenus;
  std::vector<CODMenuTimerObject*> m_timerObjects;
  CODImageStrip* m_pStrip;
  LOGFONTA m_font;
  CODMenu* m_pParentMenu;
  CWnd* m_pOwner;
  CWnd* m_pParentWnd;
  int m_bPanels[4];
  COLORREF m_crTable[MENU_PARTS][MENU_STATES];
  int m_nSubMenuDelay;
  int m_bSeparatorIndent;
  char m_szDescs[FRAME_PARTS][128];
  int m_bOwnDesc[FRAME_PARTS];
  COLORREF m_crInstance[MENU_COLORS];
  int m_bOwnColor[MENU_COLORS];
  int m_bAutoDelete;
  int m_nCurItem, m_nCurColumn;
  int m_bRoot;
  int m_bDestroying, m_bClosing;
  POINT m_ptSubMenu;
  POINT m_ptLastMouse;
  int m_nPendingCloseItem, m_nPendingCloseColumn;
  int m_bMoved;
  // Decided by the teardown: a root menu with the auto-delete flag.
  int m_bDeleteWhenGone;
};
