// The menu window: construction, skin, creation, items, measuring,
// placement, painting and the reset after a close.
#include "odctrls/menu/ODMenu.h"

#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODMemDC.h"

namespace {

// Builds the popup window and turns its item lists into measured, placed and painted pixels.
// Create makes the window and its columns, AppendItem fills them, and TrackPopup settles frame,
// panel and item sizes, picks a position and shows the window; OnPaint later draws from the same
// m_metrics. m_columns and m_subMenus run in parallel, one slot per entry, with a null item
// standing for a separator. Colours pass from the class-wide skin through m_crInstance into
// m_crTable, from which a new item takes its own. Create must come before AppendItem, because
// without columns nothing can be added.
RECT ToRect(const PIXEL_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The class-wide colours in the instance order.
void SkinColors(COLORREF out[MENU_COLORS]) {
  // The positions must match the MenuColor enum, because ApplySkin and OnPaint index the copy by
  // those names. The values are read at each call, so a later change of the class-wide skin is
  // picked up.
  const COLORREF c[MENU_COLORS] = {CODMenuSkin::TextBkColor,       CODMenuSkin::ImageBkColor,
                                   CODMenuSkin::SepHiLightColor,   CODMenuSkin::SepShadowColor,
                                   CODMenuSkin::ColumnColor,       CODMenuSkin::ItemBkNormalColor,
                                   CODMenuSkin::ItemBkMoveColor,   CODMenuSkin::ItemEdgeMoveColor,
                                   CODMenuSkin::ItemTextNormalColor, CODMenuSkin::ItemTextDisableColor};
  std::memcpy(out, c, sizeof c);
}

const char* SkinDesc(int part) {
  const char* descs[FRAME_PARTS] = {CODMenuSkin::EdgeLeftImg,      CODMenuSkin::EdgeRightImg,
                                    CODMenuSkin::EdgeTopImg,       CODMenuSkin::EdgeBottomImg,
                                    CODMenuSkin::EdgeLeftTopImg,   CODMenuSkin::EdgeRightTopImg,
                                    CODMenuSkin::EdgeLeftBottomImg, CODMenuSkin::EdgeRightBottomImg};
  return descs[part];
}

}  // namespace

BEGIN_MESSAGE_MAP(CODMenu, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_KILLFOCUS()
  ON_WM_DESTROY()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CODMenu::CODMenu(BOOL bAutoDelete)
    : m_metrics(MenuMetricsAtStart(false)),
      m_pStrip(NULL),
      m_pParentMenu(NULL),
      m_pOwner(NULL),
      m_pParentWnd(NULL),
      m_bPanels{0, 0, 0, 0},
      m_nSubMenuDelay(500),
      m_bSeparatorIndent(1),
      m_bOwnDesc{0, 0, 0, 0, 0, 0, 0, 0},
      m_bOwnColor{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      m_bAutoDelete(bAutoDelete),
      m_nCurItem(-1),
      m_nCurColumn(-1),
      m_bRoot(1),
      m_bDestroying(0),
      m_bClosing(0),
      m_ptSubMenu{0, 0},
      m_ptLastMouse{-1, -1},
      m_nPendingCloseItem(-1),
      m_nPendingCloseColumn(-1),
      m_bMoved(0),
      m_bDeleteWhenGone(0) {
  ODControlLogFont(&m_font);
  for (char* desc : m_szDescs) desc[0] = 0;
  SkinColors(m_crInstance);
  for (auto& part : m_crTable)
    for (COLORREF& c : part) c = MENU_NO_COLOR;
  m_crTable[MENU_PART_BACKGROUND][MENU_STATE_NORMAL] = m_crInstance[MENU_COLOR_ITEM_BK];
  m_crTable[MENU_PART_BACKGROUND][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_BK_HOVER];
  m_crTable[MENU_PART_EDGE][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_EDGE_HOVER];
  m_crTable[MENU_PART_TEXT][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_TEXT];
  m_crTable[MENU_PART_TEXT][MENU_STATE_DISABLED] = m_crInstance[MENU_COLOR_ITEM_TEXT_DISABLED];
  SetBorderColor(::GetSysColor(COLOR_BTNSHADOW), 0);
}

CODMenu::~CODMenu() {
  // An object being destroyed cannot delete itself again.
  m_bAutoDelete = 0;
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
  // A window that was still open has already emptied both lists in OnDestroy, so these loops only
  // free what is left when there was no window to destroy.
  for (CODMenuTimerObject* t : m_timerObjects) delete t;
  for (auto& column : m_columns)
    for (CODMenuItem* item : column) delete item;
}

// Runs from Create and again when the theme message arrives, so it must be repeatable on a live
// window. Items already appended are not touched here; they were given their colours from
// m_crTable in AppendItem.
void CODMenu::ApplySkin() {
  COLORREF skin[MENU_COLORS];
  SkinColors(skin);
  for (int i = 0; i < MENU_COLORS; ++i)
    if (!m_bOwnColor[i]) m_crInstance[i] = skin[i];
  for (int i = 0; i < FRAME_PARTS; ++i)
    if (!m_bOwnDesc[i]) lstrcpynA(m_szDescs[i], SkinDesc(i), sizeof m_szDescs[i]);
  m_crTable[MENU_PART_BACKGROUND][MENU_STATE_NORMAL] = m_crInstance[MENU_COLOR_ITEM_BK];
  m_crTable[MENU_PART_BACKGROUND][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_BK_HOVER];
  m_crTable[MENU_PART_EDGE][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_EDGE_HOVER];
  m_crTable[MENU_PART_TEXT][MENU_STATE_HOVER] = m_crInstance[MENU_COLOR_ITEM_TEXT];
  m_crTable[MENU_PART_TEXT][MENU_STATE_DISABLED] = m_crInstance[MENU_COLOR_ITEM_TEXT_DISABLED];
  for (int i = 0; i < FRAME_PARTS; ++i) {
    ODLoadSkinImage(m_szDescs[i], &m_aImages[i]);
    m_aImages[i].SetMode(i <= FRAME_BOTTOM ? CODAnimImage::MODE_TILED : CODAnimImage::MODE_OWN_SIZE);
  }
}

BOOL CODMenu::Create(CWnd* pParent, int nColumns, BOOL bTopMost) {
  if (nColumns < 0) return FALSE;
  if (m_hWnd) DestroyWindow();
  // The class has no background brush, so Windows erases nothing and OnPaint has to cover the
  // whole client area.
  LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW), 0, 0);
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls, "ODMenu", WS_POPUP | WS_CHILD, 0, 0, 10, 10,
                pParent ? pParent->m_hWnd : NULL, NULL))
    return FALSE;
  m_pParentWnd = pParent;
  if (!bTopMost) SetWindowPos(&wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  m_strCurrentTip = m_strDefaultTip;
  if (!m_tooltip.GetSafeHwnd()) {
    m_tooltip.Create(this, FALSE);
    m_tooltip.AddTool(this, m_strCurrentTip, NULL, 0);
    m_tooltip.Activate(TRUE);
    m_tooltip.SendMessage(TTM_SETMAXTIPWIDTH, 0, 300);
  } else {
    m_tooltip.UpdateTipText(m_strCurrentTip, this, 0);
  }
  const int widths[4] = {1, 1, 1, 1};
  SetWidths(NULL, widths);
  // Both lists grow together so that one column and entry index serves items and sub-menus alike.
  // They start empty: OnDestroy clears them, and AppendItem cannot add without a column.
  for (int i = 0; i < nColumns; ++i) {
    m_columns.emplace_back();
    m_columns.back().reserve(10);
    m_subMenus.emplace_back();
    m_subMenus.back().reserve(10);
  }
  m_contentImage.SetHost(this, MENU_TIMER_CONTENT, 1);
  for (int k = 0; k < 4; ++k) {
    m_panels[k].GetImage().SetHost(this, MENU_TIMER_PANEL_IMAGE + k, 1);
    m_panels[k].GetText().SetHost(this, MENU_TIMER_PANEL_TEXT + k, 1);
  }
  for (int i = 0; i < FRAME_PARTS; ++i) m_aImages[i].SetHost(this, MENU_TIMER_FRAME + i, 1);
  ApplySkin();
  LoadParentFont();
  // OnDestroy leaves this flag set; if it stayed set on a root menu, OnKillFocus would not close
  // the reopened menu.
  m_bClosing = 0;
  return TRUE;
}

int CODMenu::AppendItem(const CString& caption, UINT nID, const CString& tip, BOOL bCommand, int nColumn) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return 0;
  CODMenuItem* item = NULL;
  // A separator is stored as a null item, so nID, tip and bCommand are ignored for it.
  if (!caption.IsEmpty()) {
    item = new CODMenuItem;
    item->SetText(NULL, caption);
    item->SetId(nID);
    item->SetTip(NULL, tip);
    for (int part = 0; part < MENU_PARTS; ++part)
      for (int state = 0; state < MENU_STATES; ++state) item->SetColor(m_crTable[part][state], part, state);
    item->SetFont(&m_font);
    item->SetCommandFlag(bCommand);
    item->SetStrip(m_pStrip);
  }
  m_columns[static_cast<size_t>(nColumn)].push_back(item);
  // The null keeps m_subMenus the same length as m_columns. SetSubMenu fills it later, and
  // GetSubMenu indexes it after checking only the item list.
  m_subMenus[static_cast<size_t>(nColumn)].push_back(NULL);
  return static_cast<int>(m_columns[static_cast<size_t>(nColumn)].size()) - 1;
}

void CODMenu::LoadParentFont() {
  HWND from = m_pParentWnd && m_pParentWnd->GetSafeHwnd() ? m_pParentWnd->GetSafeHwnd() : m_hWnd;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(from, WM_GETFONT, 0, 0));
  LOGFONTA lf;
  // WM_GETFONT answers null for a window that uses the system font. m_font then keeps the value it
  // had, at first the one ODControlLogFont set in the constructor.
  if (font && ::GetObjectA(font, sizeof lf, &lf)) m_font = lf;
}

// Gathers the raw sizes of all entries and lets MeasureMenu derive m_metrics from them. An icon or
// mark size of -1 means the entry has none, and a separator gives a record whose first field is
// false.
void CODMenu::MeasureItems() {
  std::vector<std::vector<MENU_MEASURE>> columns;
  HDC dc = ::GetDC(m_hWnd);
  for (const auto& column : m_columns) {
    columns.emplace_back();
    for (CODMenuItem* item : column) {
      MENU_MEASURE m = {item != NULL, -1, -1, -1, -1, false, 0, 0};
      if (item) {
        SIZE s;
        // An image of the item's own wins over a cell of the shared strip, and the cell counts
        // only when a strip is set. The mark follows the same rule.
        if (item->GetImage(MENU_IMAGE_ICON)) {
          item->GetImage(MENU_IMAGE_ICON)->GetSize(&s);
          m.iconWidth = s.cx;
          m.iconHeight = s.cy;
        } else if (m_pStrip && item->GetCell(MENU_IMAGE_ICON) != MENU_NO_CELL) {
          m.iconWidth = m_pStrip->m_nCellWidth;
          m.iconHeight = m_pStrip->m_nCellHeight;
        }
        if (item->GetImage(MENU_IMAGE_MARK)) {
          item->GetImage(MENU_IMAGE_MARK)->GetSize(&s);
          m.markWidth = s.cx;
          m.markHeight = s.cy;
        } else if (m_pStrip && item->GetCell(MENU_IMAGE_MARK) != MENU_NO_CELL) {
          m.markWidth = m_pStrip->m_nCellWidth;
          m.markHeight = m_pStrip->m_nCellHeight;
        }
        // If no device context could be had, captions go unmeasured and keep width 0.
        if (!item->Text().IsEmpty() && dc) {
          LOGFONTA lf;
          item->GetFont(&lf);
          HFONT font = ::CreateFontIndirectA(&lf);
          HGDIOBJ old = ::SelectObject(dc, font);
          SIZE t = {0, 0};
          ::GetTextExtentPoint32A(dc, item->Text(), item->Text().GetLength(), &t);
          ::SelectObject(dc, old);
          ::DeleteObject(font);
          m.hasCaption = true;
          m.captionWidth = t.cx;
          m.captionHeight = t.cy;
        }
      }
      columns.back().push_back(m);
    }
  }
  if (dc) ::ReleaseDC(m_hWnd, dc);
  MeasureMenu(&m_metrics, columns);
}

// The order is top, bottom, left, right, unlike m_nWidths, which runs left, top, right, bottom. A
// panel that is switched off takes no room.
void CODMenu::PanelThicknesses(int32_t out[4]) const {
  for (int k = 0; k < 4; ++k) out[k] = m_bPanels[k] ? m_panels[k].GetThickness() : 0;
}

RECT CODMenu::GetWorkArea() {
  const int cx = ::GetSystemMetrics(SM_CXSCREEN), cy = ::GetSystemMetrics(SM_CYSCREEN);
  APPBARDATA bar;
  std::memset(&bar, 0, sizeof bar);
  bar.cbSize = sizeof bar;
  const bool known = ::SHAppBarMessage(ABM_GETTASKBARPOS, &bar) != 0;
  // Without a taskbar to ask, the system's work area (else the screen).
  RECT fallback = {0, 0, cx, cy};
  if (!known && !::SystemParametersInfoA(SPI_GETWORKAREA, 0, &fallback, 0)) fallback = RECT{0, 0, cx, cy};
  const PIXEL_RECT work =
      MenuWorkArea(cx, cy, known, static_cast<int>(bar.uEdge),
                   PIXEL_RECT{bar.rc.left, bar.rc.top, bar.rc.right, bar.rc.bottom},
                   PIXEL_RECT{fallback.left, fallback.top, fallback.right, fallback.bottom});
  return ToRect(work);
}

// The sizes that go into the window must be settled in order: frame widths, panel thicknesses,
// item metrics, and only then the window size and position. Without a window only the owner is
// stored.
void CODMenu::TrackPopup(UINT nFlags, int x, int y, CWnd* pOwner) {
  m_pOwner = pOwner;
  if (!m_hWnd) return;
  // Four widths of zero mean a frame switched off, and it stays off. Otherwise an edge image that
  // is not locked gives its thickness, and a locked one leaves the width as it was.
  if (m_nWidths[0] || m_nWidths[1] || m_nWidths[2] || m_nWidths[3]) {
    SIZE s;
    int widths[4] = {m_nWidths[0], m_nWidths[1], m_nWidths[2], m_nWidths[3]};  // left, top, right, bottom
    const int parts[4] = {FRAME_LEFT, FRAME_TOP, FRAME_RIGHT, FRAME_BOTTOM};
    for (int i = 0; i < 4; ++i) {
      CODAnimImage& edge = m_aImages[parts[i]];
      if (edge.IsLocked()) continue;
      edge.GetSize(&s);
      // The left and right edges count by image width, the top and bottom by height: an 8 by 40
      // left image makes the left frame 8 pixels wide.
      widths[i] = (parts[i] == FRAME_LEFT || parts[i] == FRAME_RIGHT) ? s.cx : s.cy;
      if (edge.GetMode() == CODAnimImage::MODE_OWN_SIZE) edge.SetMode(CODAnimImage::MODE_TILED);
    }
    SetWidths(NULL, widths);
  }
  for (int k = 0; k < 4; ++k) {
    CODAnimImage& image = m_panels[k].GetImage();
    if (!m_bPanels[k] || image.IsLocked()) continue;
    SIZE s;
    image.GetSize(&s);
    m_panels[k].SetThickness(k < 2 ? s.cy : s.cx);
  }
  MeasureItems();
  int32_t panels[4];
  PanelThicknesses(panels);
  const int32_t frame[4] = {m_nWidths[0], m_nWidths[1], m_nWidths[2], m_nWidths[3]};
  const MENU_SIZE size = MenuWindowSize(m_metrics, GetColumnCount(), panels, frame);

  for (auto& column : m_columns)
    for (CODMenuItem* item : column)
      if (item && item->GetState() == MENU_STATE_HOVER) item->SetState(MENU_STATE_NORMAL);
  // A reopened menu starts with nothing selected. OpenSubMenu relies on this and sets its first
  // entry after the call.
  m_nCurItem = m_nCurColumn = -1;
  if (m_contentImage.GetMode() == CODAnimImage::MODE_OWN_SIZE) m_contentImage.SetMode(CODAnimImage::MODE_TILED);
  for (int k = 0; k < 4; ++k) {
    CODAnimImage& image = m_panels[k].GetImage();
    if (m_bPanels[k] && image.GetMode() == CODAnimImage::MODE_OWN_SIZE) image.SetMode(CODAnimImage::MODE_TILED);
  }

  const RECT work = GetWorkArea();
  RECT parent = {0, 0, 0, 0};
  if (m_pParentMenu && m_pParentMenu->GetSafeHwnd()) m_pParentMenu->GetWindowRect(&parent);
  const PIXEL_POINT at = PlaceMenu(size, x, y, nFlags, PIXEL_RECT{work.left, work.top, work.right, work.bottom},
                                   m_bRoot != 0, PIXEL_RECT{parent.left, parent.top, parent.right, parent.bottom},
                                   m_nWidths[2]);

  SetActiveWindow();
  const CWnd* after = m_pParentMenu && m_pParentMenu->GetSafeHwnd() ? m_pParentMenu : &wndTop;
  SetWindowPos(after, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Puts each menu up the chain directly behind its child. With root A, sub-menu B and this menu
  // C, B goes behind C and A behind B, so the newest sub-menu lies in front.
  for (CODMenu *child = this, *p = m_pParentMenu; p && p->GetSafeHwnd(); child = p, p = p->m_pParentMenu)
    p->SetWindowPos(child, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The focus must sit in a menu window, since keys arrive there and OnKillFocus closes the tree
  // when it leaves. When a sub-menu takes it, the parent finds the new window in the tree and
  // stays open.
  SetFocus();
}

std::vector<bool> CODMenu::ColumnKinds(int column) const {
  std::vector<bool> kinds;
  if (column < 0 || column >= GetColumnCount()) return kinds;
  for (CODMenuItem* item : m_columns[static_cast<size_t>(column)]) kinds.push_back(item != NULL);
  return kinds;
}

MENU_GEOMETRY CODMenu::Geometry() const {
  MENU_GEOMETRY g;
  RECT client = {0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  int32_t panels[4];
  PanelThicknesses(panels);
  for (int i = 0; i < 4; ++i) g.frame[i] = m_nWidths[i];
  g.area = MenuItemArea(PIXEL_RECT{client.left, client.top, client.right, client.bottom}, g.frame, panels);
  g.columns = GetColumnCount();
  return g;
}

RECT CODMenu::GetItemRect(int nColumn, int nEntry) const {
  return ToRect(MenuItemRect(m_metrics, Geometry(), ColumnKinds(nColumn), nColumn, nEntry));
}

int CODMenu::GetEntryCount(int nColumn) const {
  return nColumn < 0 || nColumn >= GetColumnCount() ? 0 : static_cast<int>(m_columns[static_cast<size_t>(nColumn)].size());
}

CODMenuItem* CODMenu::GetItem(int nColumn, int nEntry) const {
  // A bad column is caught here too, because GetEntryCount returns 0 for it.
  if (nEntry < 0 || nEntry >= GetEntryCount(nColumn)) return NULL;
  return m_columns[static_cast<size_t>(nColumn)][static_cast<size_t>(nEntry)];
}

CODMenu* CODMenu::GetSubMenu(int nColumn, int nEntry) const {
  if (nEntry < 0 || nEntry >= GetEntryCount(nColumn)) return NULL;
  return m_subMenus[static_cast<size_t>(nColumn)][static_cast<size_t>(nEntry)];
}

void CODMenu::SetSubMenu(int nColumn, int nEntry, CODMenu* pSub) {
  if (nEntry < 0 || nEntry >= GetEntryCount(nColumn)) return;
  m_subMenus[static_cast<size_t>(nColumn)][static_cast<size_t>(nEntry)] = pSub;
  if (pSub) {
    // The parent link and the cleared root flag let RootMenu climb, and leave this object's
    // deletion to the parent's OnDestroy.
    pSub->m_pParentMenu = this;
    pSub->m_bRoot = 0;
  }
}

// Paints from back to front: frame, panels, column backgrounds, content image, then items and
// separators. Later steps cover earlier ones, so drawing a background after the items would hide
// them.
void CODMenu::OnPaint() {
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  CODMemDCEx dc(&paint, &client, FALSE);
  CODSkinFrame::Draw(&dc, &client, 0);

  const int32_t frame[4] = {m_nWidths[0], m_nWidths[1], m_nWidths[2], m_nWidths[3]};
  int32_t panels[4];
  PanelThicknesses(panels);
  const PIXEL_RECT pc = {client.left, client.top, client.right, client.bottom};
  PIXEL_RECT bands[4];
  MenuPanelRects(pc, frame, panels, bands);
  for (int k = 0; k < 4; ++k) {
    if (!m_bPanels[k]) continue;
    const RECT r = ToRect(bands[k]);
    m_panels[k].Draw(&dc, &r);
  }
  const MENU_GEOMETRY g = Geometry();
  const PIXEL_RECT& area = g.area;
  const int columns = GetColumnCount();
  for (int c = 0; c < columns; ++c) {
    const int32_t left = MenuColumnLeft(m_metrics, area, c);
    // Splits the column into an image part and a text part. With an inset of 2, a left column of
    // 20 and a column width of 150, image is 22 and the text part gets the other 128.
    const int32_t image = m_metrics.itemLeftInset + m_metrics.leftColumnWidth;
    dc.FillSolidRect(left, area.top, image, area.bottom - area.top, m_crInstance[MENU_COLOR_IMAGE_BK]);
    dc.FillSolidRect(left + image, area.top, m_metrics.columnWidth - image, area.bottom - area.top,
                     m_crInstance[MENU_COLOR_TEXT_BK]);
  }
  if (!m_contentImage.IsLocked()) {
    const RECT r = ToRect(area);
    m_contentImage.Draw(&dc, &r, 0);
  }
  for (int c = 0; c < columns; ++c) {
    const std::vector<bool> kinds = ColumnKinds(c);
    for (int e = 0; e < static_cast<int>(kinds.size()); ++e) {
      const RECT r = ToRect(MenuItemRect(m_metrics, g, kinds, c, e));
      if (CODMenuItem* item = GetItem(c, e)) {
        item->Draw(&dc, &r, m_metrics.leftColumnWidth, m_metrics.textIndent, m_metrics.rightColumnWidth);
        continue;
      }
      // The line sits in the middle of the entry: for a top of 40 and a height of 6 the shadow is
      // drawn at 43 and the highlight at 44.
      const int y = r.top + m_metrics.separatorHeight / 2;
      const int from = r.left + (m_bSeparatorIndent ? m_metrics.leftColumnWidth + m_metrics.textIndent : 0);
      if (r.right > from) {
        dc.FillSolidRect(from, y, r.right - from, 1, m_crInstance[MENU_COLOR_SEP_SHADOW]);
        dc.FillSolidRect(from, y + 1, r.right - from, 1, m_crInstance[MENU_COLOR_SEP_HILIGHT]);
      }
    }
    if (c + 1 < columns)
      dc.FillSolidRect(MenuColumnLeft(m_metrics, area, c) + m_metrics.columnWidth, area.top, m_metrics.columnSpacing,
                       area.bottom - area.top, m_crInstance[MENU_COLOR_COLUMN]);
  }
}

// OnDestroy calls this when the object is not going to delete itself, so that it can be created
// again. A former sub-menu becomes a root without a parent and has to be attached again with
// SetSubMenu.
void CODMenu::Reset() {
  m_metrics = MenuMetricsAtStart(true);
  SkinColors(m_crInstance);
  for (int k = 0; k < 4; ++k) m_bPanels[k] = 0;
  m_pParentMenu = NULL;
  m_bRoot = 1;
  m_nCurItem = m_nCurColumn = -1;
  m_nPendingCloseItem = m_nPendingCloseColumn = -1;
  m_bMoved = 0;
  m_ptLastMouse = POINT{-1, -1};
}
