/*
 * Extends the common header control with skinned painting, width limits, auto-fit, column dragging
 * and tips, while the base class keeps the items and tracks the dividers. Each item has a record
 * in m_records at the same index, so insertion and deletion must change both. The hit-test handler
 * sets the hot item and m_hit, which the cursor, button, move and tip handlers then read. A press
 * on a divider is left to the base with the cursor clipped to the limits; a press on an item's
 * body can grow into a drag that runs from StartColumnDrag through TrackColumnDrag to DropColumn
 * or EndColumnDrag. Painting walks the items in display order and lets LayOutHeaderItem call back
 * into the Draw helpers.
 */
#include "odctrls/header/ODHeaderCtrl.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "framework/afxres.h"
#include "odctrls/ODCtrl.h"
#include "odctrls/draw/DrawFunctions.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/header/HeaderLayout.h"
#include "odctrls/header/ODHeaderDrag.h"

namespace {

// Creation and destruction must use this same name, or the window properties set at the start are
// not the ones removed at the end.
const char* const kProp = "ODHeaderCtrl";
// A divider colour equal to this value makes PaintHeader leave that line out.
const COLORREF kNoLine = 0xFFFFFFFF;
const COLORREF kArrowLight = 0x598096;
const COLORREF kArrowDark = 0x00020A;
const UINT kTextLeft = DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER;

// Needs at least one point. LineTo leaves out the end point of the last segment, so callers choose
// their final coordinate with that in mind. The old pen goes back before the new one is deleted,
// since a pen still selected into a DC must not be deleted.
void Line(HDC dc, COLORREF colour, const POINT* points, int count) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, points[0].x, points[0].y, NULL);
  for (int i = 1; i < count; ++i) ::LineTo(dc, points[i].x, points[i].y);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// The parts of one item, drawn by the header's helpers.
class CItemParts : public IHeaderItemParts {
 public:
  // Holds borrowed pointers for the length of one DrawItemContent call. The vertical extent is
  // fixed here, so the layout deals in horizontal positions alone.
  CItemParts(CODHeaderCtrl* header, CDC* dc, const RECT& r, HDITEMA* item, int direction)
      : m_header(header), m_dc(dc), m_top(r.top), m_bottom(r.bottom), m_item(item), m_direction(direction) {}
  int Image(int left, int right) override { return m_header->DrawImage(m_dc, left, m_top, right, m_bottom, m_item); }
  // The alignment argument is not used: the header's DrawText reads the justification from the
  // item's format again.
  int Text(int left, int right, int) override {
    return m_header->DrawText(m_dc, left, m_top, right, m_bottom, m_item);
  }
  int Bitmap(int left, int right, bool rightAligned) override {
    return m_header->DrawBitmap(m_dc, left, m_top, right, m_bottom, m_item, rightAligned);
  }
  int SortArrow(int left, int right, bool rightAligned) override {
    return m_header->DrawSortArrow(m_dc, left, m_top, right, m_bottom, m_direction, rightAligned);
  }

 private:
  CODHeaderCtrl* m_header;
  CDC* m_dc;
  int m_top, m_bottom;
  HDITEMA* m_item;
  int m_direction;
};

}  // namespace

IMPLEMENT_DYNCREATE(CODHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CODHeaderCtrl, CHeaderCtrl)
  ON_MESSAGE(WM_CREATE, OnCreateMsg)
  ON_MESSAGE(HDM_INSERTITEMA, OnInsertItem)
  ON_MESSAGE(HDM_INSERTITEMW, OnInsertItem)
  ON_MESSAGE(HDM_DELETEITEM, OnDeleteItemMsg)
  ON_MESSAGE(HDM_SETIMAGELIST, OnSetImageList)
  ON_MESSAGE(HDM_SETHOTDIVIDER, OnSetHotDividerMsg)
  ON_MESSAGE(HDM_LAYOUT, OnLayout)
  ON_MESSAGE(WM_NCHITTEST, OnNcHitTestMsg)
  ON_MESSAGE(WM_SETCURSOR, OnSetCursorMsg)
  ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
  ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMsg)
  ON_MESSAGE(WM_CANCELMODE, OnCancelModeMsg)
  ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
  ON_MESSAGE(WM_PAINT, OnPaintMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMsg)
  ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
  ON_MESSAGE(WM_NCDESTROY, OnNcDestroyMsg)
END_MESSAGE_MAP()

CODHeaderCtrl::CODHeaderCtrl()
    : m_bDoubleBuffer(1),
      m_nMargin(6),
      m_szImage{0, 0},
      m_szSortArrow{8, 8},
      m_bWidenLayout(0),
      m_nNoDropCursor(0),
      m_hDropTarget(NULL),
      m_rcDropTarget{0, 0, 0, 0},
      m_nDragState(DRAG_OVER_HEADER),
      m_nHotItem(-1),
      m_nHotOrder(-1),
      m_bHotResizable(0),
      m_hit{},
      m_nPressHit(0),
      m_pressedItem{},
      m_szPressedText{},
      m_bAutoFit(0),
      m_bAutoFitting(0),
      m_bDividerTracking(0),
      m_nDropIndex(-1),
      m_crDropMarker(0x0000FF),
      m_pDropWnd(nullptr),
      m_pDragWnd(nullptr),
      m_bPressed(0),
      m_bDragging(0),
      m_nPressFlags(0),
      m_ptPress{0, 0},
      m_nSortDirection(0),
      m_nSortColumn(-1),
      m_crArrowLight(kArrowLight),
      m_crArrowDark(kArrowDark),
      m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_crText(ColorText),
      m_crDividerLight(ColorDividerLight),
      m_crDividerDark(ColorDividerDark),
      m_logFont{},
      m_hFont(NULL),
      m_nFixedHeight(-1),
      m_pHeaderImage(new CODSurface),
      m_nImageMode(IMAGE_PLAIN),
      m_pShadowImage(new CODSurface),
      m_bShowSortArrow(1) {
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_logFont, &m_logFont);
  // Gives PaintHeader a font to select even if no WM_SETFONT ever arrives.
  MakeFont(m_logFont);
}

CODHeaderCtrl::~CODHeaderCtrl() {
  // The marker and drag windows delete themselves when destroyed, so they are destroyed and not
  // deleted here.
  if (m_pDropWnd && m_pDropWnd->m_hWnd) m_pDropWnd->DestroyWindow();
  if (m_pDragWnd && m_pDragWnd->m_hWnd) m_pDragWnd->DestroyWindow();
  delete m_pHeaderImage;
  delete m_pShadowImage;
  if (m_hFont) ::DeleteObject(m_hFont);
}

void CODHeaderCtrl::MakeFont(const LOGFONTA& font) {
  m_logFont = font;
  // The new font is made before the old one goes, so a failed creation leaves a usable m_hFont,
  // although m_logFont already holds the new description.
  HFONT made = ::CreateFontIndirectA(&m_logFont);
  if (!made) return;
  if (m_hFont) ::DeleteObject(m_hFont);
  m_hFont = made;
}

// ------------------------------------------------------------------ skin

void CODHeaderCtrl::ApplySkin() {
  // These are copies of the shared skin colours, so they have to be fetched again after each
  // LoadSkin.
  m_crText = ColorText;
  m_crDividerLight = ColorDividerLight;
  m_crDividerDark = ColorDividerDark;
  // The first TRUE hands over the loaded bitmap: the setter deletes it whether or not taking its
  // pixels succeeded.
  SetHeaderImage(TRUE, ODLoadThemeImage(HeaderImageID, "QMImage"), IMAGE_STRETCHED, TRUE);
  SetLeftShadowImage(TRUE, ODLoadThemeImage(LeftShadowImageID, "QMImage"), TRUE);
}

// Drops the old image first, so a NULL or unreadable bitmap leaves none and DrawBackground falls
// back to the face colour. In that case no repaint is requested, as the redraw test asks for
// pixels. The source is deleted last, after FromBitmap has read it.
BOOL CODHeaderCtrl::SetHeaderImage(BOOL deleteSource, HBITMAP bitmap, int mode, BOOL redraw) {
  m_pHeaderImage->Free();
  const BOOL ok = bitmap && m_pHeaderImage->FromBitmap(bitmap) ? TRUE : FALSE;
  m_nImageMode = mode;
  if (redraw && m_hWnd && m_pHeaderImage->HasPixels()) ::InvalidateRect(m_hWnd, NULL, TRUE);
  if (deleteSource && bitmap) ::DeleteObject(bitmap);
  return ok;
}

BOOL CODHeaderCtrl::SetLeftShadowImage(BOOL deleteSource, HBITMAP bitmap, BOOL redraw) {
  m_pShadowImage->Free();
  const BOOL ok = bitmap && m_pShadowImage->FromBitmap(bitmap) ? TRUE : FALSE;
  if (redraw && m_hWnd && m_pShadowImage->HasPixels()) ::InvalidateRect(m_hWnd, NULL, TRUE);
  if (deleteSource && bitmap) ::DeleteObject(bitmap);
  return ok;
}

void CODHeaderCtrl::SetShowSortArrow(BOOL show, BOOL redraw) {
  m_bShowSortArrow = show;
  // A repaint is requested whatever redraw says; its value only decides whether the background is
  // erased too.
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, redraw);
}

LRESULT CODHeaderCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The theme message has a number known only at run time, so it is caught here and not in the
  // message map. The test against 0 keeps an unset number from matching WM_NULL. The message still
  // goes on to the base afterwards.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
  return CHeaderCtrl::DefWindowProc(message, wParam, lParam);
}

LRESULT CODHeaderCtrl::OnCreateMsg(WPARAM wParam, LPARAM lParam) {
  // The base must create the control first; passing on -1 makes the window's creation fail.
  if (Base(WM_CREATE, wParam, lParam) == -1) return -1;
  ApplySkin();
  // A fresh header tiles its image; a theme change makes it stretched.
  SetHeaderImage(TRUE, ODLoadThemeImage(HeaderImageID, "QMImage"), IMAGE_TILED, TRUE);
  SetCtrlProps(m_hWnd, kProp, CTRL_PROP_HEADER_CTRL);
  return 0;
}

LRESULT CODHeaderCtrl::OnNcDestroyMsg(WPARAM wParam, LPARAM lParam) {
  // Done before the base handles the message, while m_hWnd still names the window.
  RemoveCtrlProps(m_hWnd, kProp);
  return Base(WM_NCDESTROY, wParam, lParam);
}

// --------------------------------------------------------------- records

BOOL CODHeaderCtrl::GetItemInfo(int item, ODHDITEMINFO* info) const {
  if (item < 0 || item >= static_cast<int>(m_records.size()) || !info) return FALSE;
  *info = m_records[static_cast<size_t>(item)];
  // A fixed-width item reports its current width as both limits, so fitting and dragging cannot
  // change it. With stored limits 20 and 200 and a width of 75 the caller gets 75 and 75. Only the
  // copy is altered: clearing the flag brings the stored limits back into use.
  if (info->flags & ODHDITEMINFO::FLAG_FIXED_WIDTH) {
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH;
    if (m_hWnd) GetItem(item, &hd);
    info->minWidth = info->maxWidth = hd.cxy;
  }
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemInfo(int item, const ODHDITEMINFO& info) {
  if (item < 0 || item >= static_cast<int>(m_records.size())) return FALSE;
  // Replaces the whole record, tip and data included; the setters below change single parts. None
  // of them resizes or repaints the item.
  m_records[static_cast<size_t>(item)] = info;
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemLimits(int item, int minWidth, int maxWidth) {
  if (item < 0 || item >= static_cast<int>(m_records.size())) return FALSE;
  m_records[static_cast<size_t>(item)].minWidth = minWidth;
  m_records[static_cast<size_t>(item)].maxWidth = maxWidth;
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemFlags(int item, DWORD flags) {
  if (item < 0 || item >= static_cast<int>(m_records.size())) return FALSE;
  // The flags are replaced, not merged, so a caller who wants to add one must pass the existing
  // ones as well.
  m_records[static_cast<size_t>(item)].flags = flags;
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemTip(int item, const char* tip) {
  if (item < 0 || item >= static_cast<int>(m_records.size())) return FALSE;
  m_records[static_cast<size_t>(item)].tip = tip ? tip : "";
  return TRUE;
}

BOOL CODHeaderCtrl::SetItemData(int item, int index, DWORD value) {
  // Each record has two data slots, 0 and 1; another index is refused before the array is touched.
  if (item < 0 || item >= static_cast<int>(m_records.size()) || index < 0 || index > 1) return FALSE;
  m_records[static_cast<size_t>(item)].data[index] = value;
  return TRUE;
}

DWORD CODHeaderCtrl::GetItemData(int item, int index) const {
  // A bad item or index gives 0, which a caller cannot tell from a stored 0.
  if (item < 0 || item >= static_cast<int>(m_records.size()) || index < 0 || index > 1) return 0;
  return m_records[static_cast<size_t>(item)].data[index];
}

// The record goes where the system header put the item, so that records and
// items stay in step whatever index the caller gave.
LRESULT CODHeaderCtrl::OnInsertItem(WPARAM wParam, LPARAM lParam) {
  // The ANSI and wide insert messages share this handler, so the number is read from the current
  // message; a fixed one would make the base misread the other form's text.
  const UINT message = GetCurrentMessage()->message;
  const LRESULT at = Base(message, wParam, lParam);
  if (at >= 0) {
    // Clamped to the end of the records, so that the insertion iterator stays valid if there are
    // fewer records than items.
    const size_t pos = std::min(static_cast<size_t>(at), m_records.size());
    m_records.insert(m_records.begin() + static_cast<std::ptrdiff_t>(pos), ODHDITEMINFO());
  }
  return at;
}

LRESULT CODHeaderCtrl::OnDeleteItemMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT ok = Base(HDM_DELETEITEM, wParam, lParam);
  const int item = static_cast<int>(wParam);
  // The record goes only when the base really removed the item; otherwise later records would slip
  // onto the wrong items.
  if (ok && item >= 0 && item < static_cast<int>(m_records.size())) m_records.erase(m_records.begin() + item);
  return ok;
}

LRESULT CODHeaderCtrl::OnSetImageList(WPARAM wParam, LPARAM lParam) {
  HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
  int cx = 0, cy = 0;
  // The icon size is cached for DrawImage. An absent or empty list leaves the previous size in
  // place.
  if (list && ::ImageList_GetImageCount(list) > 0 && ::ImageList_GetIconSize(list, &cx, &cy)) {
    m_szImage.cx = cx;
    m_szImage.cy = cy;
  }
  return Base(HDM_SETIMAGELIST, wParam, lParam);
}

// Only changes what is painted; the rows are the caller's to sort. A column of -1 matches no item
// and so hides the arrow, and a non-zero direction draws it pointing up.
void CODHeaderCtrl::SetSortColumn(int column, int direction) {
  m_nSortColumn = column;
  m_nSortDirection = direction;
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

int CODHeaderCtrl::GetSortColumn(int* direction) const {
  if (direction) *direction = m_nSortDirection;
  return m_nSortColumn;
}

// --------------------------------------------------------------- fitting

void CODHeaderCtrl::AutoFitColumns(int item) {
  // Fits the columns that follow item in display order, or all of them for a negative item. With
  // four columns and item at order 1, those at orders 2 and 3 share the space to the right of it.
  const int n = GetItemCount();
  if (n < 1) return;
  int p = -1;
  if (item >= 0) {
    HDITEMA hd = {};
    hd.mask = HDI_ORDER;
    if (!GetItem(item, &hd)) return;
    p = hd.iOrder;
    // The last column has none after it to adjust, so all columns are fitted instead, itself
    // included.
    if (p >= n - 1) item = p = -1;
  }
  std::vector<FIT_COLUMN> columns;
  for (int order = p + 1; order < n; ++order) {
    FIT_COLUMN c = {};
    // Columns are gathered by position but read and set by index, and the two differ once the user
    // has moved a column.
    c.item = OrderToIndex(order);
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH;
    GetItem(c.item, &hd);
    c.width = hd.cxy;
    ODHDITEMINFO info;
    // Without a record the limits stay 0, which FitColumns takes as no minimum and no maximum.
    if (GetItemInfo(c.item, &info)) {
      c.min = info.minWidth;
      c.max = info.maxWidth;
    }
    columns.push_back(c);
  }
  HWND parent = ::GetParent(m_hWnd);
  RECT pc = {0, 0, 0, 0};
  if (parent) ::GetClientRect(parent, &pc);
  // Remains 0 when all columns are fitted, so the target is the parent's full client width.
  int itemRight = 0;
  if (item >= 0) {
    RECT r;
    if (GetItemRect(item, &r)) itemRight = r.right;
  }
  if (!FitColumns(&columns, pc.right - pc.left, itemRight)) return;
  // Setting a width makes the header notify its parent; the flag is up for exactly the span of
  // those calls.
  m_bAutoFitting = 1;
  for (const FIT_COLUMN& c : columns) {
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH;
    hd.cxy = c.width;
    SetItem(c.item, &hd);
  }
  m_bAutoFitting = 0;
}

LRESULT CODHeaderCtrl::OnLayout(WPARAM wParam, LPARAM lParam) {
  HDLAYOUT* layout = reinterpret_cast<HDLAYOUT*>(lParam);
  // The rectangle is widened before the base computes the layout from it, while the fixed height
  // below has to wait until the base has filled in the window position.
  if (m_bWidenLayout && layout && layout->prc) layout->prc->right += 2 * ::GetSystemMetrics(SM_CXBORDER);
  const LRESULT result = Base(HDM_LAYOUT, wParam, lParam);
  if (m_nFixedHeight > 0 && layout && layout->pwpos) layout->pwpos->cy = m_nFixedHeight;
  // Skipped while a divider is dragged, because refitting all columns would work against the width
  // the user is setting. The button-up handler fits the rest afterwards.
  if (m_bAutoFit && !m_bDividerTracking) AutoFitColumns(-1);
  return result;
}

// ----------------------------------------------------------------- mouse

LRESULT CODHeaderCtrl::OnNcHitTestMsg(WPARAM wParam, LPARAM lParam) {
  // The point comes in screen coordinates and is read signed, as positions left of or above the
  // primary monitor are negative. The system sends this message before the cursor and button
  // messages, which is why those handlers can rely on the state stored here.
  POINT p = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(m_hWnd, &p);
  m_hit = HDHITTESTINFO{};
  m_hit.pt = p;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&m_hit));
  m_nHotItem = m_hit.iItem;
  // Off the items, the order and the resizable flag keep their former values, so their readers
  // must test m_nHotItem first.
  if (m_nHotItem >= 0) {
    HDITEMA hd = {};
    hd.mask = HDI_ORDER;
    GetItem(m_nHotItem, &hd);
    m_nHotOrder = hd.iOrder;
    ODHDITEMINFO info;
    // An item without a record counts as resizable.
    m_bHotResizable = !GetItemInfo(m_nHotItem, &info) || !(info.flags & ODHDITEMINFO::FLAG_FIXED_WIDTH);
  }
  return Base(WM_NCHITTEST, wParam, lParam);
}

LRESULT CODHeaderCtrl::OnSetCursorMsg(WPARAM wParam, LPARAM lParam) {
  // Shows the plain arrow on the divider of a fixed-width item, where the base would show its
  // resize cursor. TRUE ends the processing of the message.
  if (m_nHotItem >= 0 && OnDivider() && !m_bHotResizable) {
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
    return TRUE;
  }
  return Base(WM_SETCURSOR, wParam, lParam);
}

LRESULT CODHeaderCtrl::OnLButtonDblClkMsg(WPARAM wParam, LPARAM lParam) {
  // Swallowed so that the base does not report a divider double-click, on which list views
  // commonly size the column to its content.
  if (m_nHotItem >= 0 && OnDivider() && !m_bHotResizable) return 0;
  return Base(WM_LBUTTONDBLCLK, wParam, lParam);
}

LRESULT CODHeaderCtrl::OnLButtonDownMsg(WPARAM wParam, LPARAM lParam) {
  m_nPressFlags = static_cast<UINT>(wParam);
  m_ptPress = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (m_nHotItem < 0) return Base(WM_LBUTTONDOWN, wParam, lParam);
  // A snapshot of the item at the time of the press. It lives in members because Notify passes its
  // address to the parent, and because its width and order serve the cursor clip and the drop
  // later.
  m_pressedItem = HDITEMA{};
  m_pressedItem.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
  m_szPressedText[0] = 0;
  m_pressedItem.pszText = m_szPressedText;
  m_pressedItem.cchTextMax = sizeof m_szPressedText;
  GetItem(m_nHotItem, &m_pressedItem);
  m_pressedInfo = ODHDITEMINFO();
  GetItemInfo(m_nHotItem, &m_pressedInfo);
  // Kept apart from m_hit, which each new hit-test overwrites; the move and button-up handlers
  // need to know where the press began.
  m_nPressHit = m_hit.flags;
  if (m_hit.flags & HHT_ONHEADER) {
    RECT r;
    if (GetItemRect(m_nHotItem, &r)) ::InvalidateRect(m_hWnd, &r, TRUE);
    m_bPressed = 1;
  }
  if (!OnDivider()) return Base(WM_LBUTTONDOWN, wParam, lParam);
  // The base never sees a press on a fixed divider, so it cannot start tracking it.
  if (!m_bHotResizable) return 0;
  m_bPressed = 1;
  int lo = m_pressedInfo.minWidth, hi = m_pressedInfo.maxWidth;
  const int n = GetItemCount();
  // The last column has no followers to push against, so its own limits stand.
  if (m_bAutoFit && m_nHotOrder < n - 1) {
    int sumMin = 0, sumMax = 0;
    for (int order = m_nHotOrder + 1; order < n; ++order) {
      ODHDITEMINFO info;
      if (!GetItemInfo(OrderToIndex(order), &info)) continue;
      sumMin += info.minWidth;
      // A column without a maximum counts as the substitute value, so one such follower usually
      // makes sumMax large enough to leave the item's own minimum in force.
      sumMax += info.maxWidth < 1 ? HEADER_NO_MAX : info.maxWidth;
    }
    RECT client, item;
    ::GetClientRect(m_hWnd, &client);
    GetItemRect(m_nHotItem, &item);
    // With a client right edge of 500, the item's left at 100 and two followers of minimum 40,
    // sumMin is 80 and the item can grow to 321 at most.
    DividerLimits(lo, hi, true, sumMin, sumMax, client.right, item.left, &lo, &hi);
  }
  POINT cursor;
  ::GetCursorPos(&cursor);
  int clipLeft, clipRight;
  if (DividerClip(cursor.x, m_pressedItem.cxy, lo, hi, &clipLeft, &clipRight)) {
    RECT clip;
    ::GetClipCursor(&clip);
    clip.left = clipLeft;
    clip.right = clipRight;
    ::ClipCursor(&clip);
  }
  // Raised before the base starts tracking, because OnLayout and the move handler both test it.
  m_bDividerTracking = 1;
  return Base(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CODHeaderCtrl::OnMouseMoveMsg(WPARAM wParam, LPARAM lParam) {
  // Moves without a press end here and do not reach the base. The flags tested are those of the
  // last button message, so button-up and a cancelled mode both stop further dragging.
  if (!m_bPressed || !(m_nPressFlags & MK_LBUTTON) || m_nHotItem < 0) return 0;
  // The base resizes the column itself; the clipped cursor is what holds it within the limits.
  if (m_bDividerTracking) return Base(WM_MOUSEMOVE, wParam, lParam);
  if (!(m_nPressHit & HHT_ONHEADER)) return 0;
  const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (!m_bDragging) {
    if (!(GetStyle() & HDS_DRAGDROP)) return 0;
    const int dx = ::GetSystemMetrics(SM_CXDRAG), dy = ::GetSystemMetrics(SM_CYDRAG);
    // A press only becomes a drag once it leaves this box. PtInRect leaves out the right and
    // bottom edges: with a press at x 50 and dx 4, 46 to 53 is still a click, while 45 or 54
    // starts the drag.
    const RECT still = {m_ptPress.x - dx, m_ptPress.y - dy, m_ptPress.x + dx, m_ptPress.y + dy};
    if (::PtInRect(&still, point)) return 0;
    StartColumnDrag();
  }
  TrackColumnDrag(point);
  return 0;
}

LRESULT CODHeaderCtrl::OnLButtonUpMsg(WPARAM wParam, LPARAM lParam) {
  m_nPressFlags = static_cast<UINT>(wParam);
  m_ptPress = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  m_bPressed = 0;
  const int tracking = m_bDividerTracking;
  if (m_nHotItem >= 0) {
    if (tracking) {
      ::ClipCursor(NULL);
    } else if (m_nPressHit & HHT_ONHEADER) {
      if (m_bDragging) {
        // Ends the drag on both outcomes, moved or refused. A press that never became a drag just
        // has its item repainted.
        DropColumn();
      } else {
        RECT r;
        if (GetItemRect(m_nHotItem, &r)) ::InvalidateRect(m_hWnd, &r, TRUE);
      }
    }
  }
  const LRESULT result = Base(WM_LBUTTONUP, wParam, lParam);
  // Runs after the base has settled the dragged width, so the followers share what is really left.
  // The tracking flag is still up here, which keeps OnLayout from starting a fit of all columns in
  // the middle of this one.
  if (tracking && m_bAutoFit) AutoFitColumns(m_nHotItem);
  m_bDividerTracking = 0;
  return result;
}

LRESULT CODHeaderCtrl::OnCancelModeMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(WM_CANCELMODE, wParam, lParam);
  if (m_bDragging) {
    // With the flags cleared, later moves cannot start the drag again. The column order stays as
    // it was and no end-of-drag notification is sent.
    m_nPressFlags = 0;
    EndColumnDrag();
  }
  return result;
}

// ---------------------------------------------------------- column drag

LRESULT CODHeaderCtrl::Notify(int code, int item, int button) {
  NMHEADERA nm = {};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  nm.hdr.code = static_cast<UINT>(code);
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = &m_pressedItem;
  HWND parent = ::GetParent(m_hWnd);
  // The parent's answer is the result, and callers take 0 as consent; without a parent the answer
  // is 0 too.
  return parent ? ::SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)) : 0;
}

void CODHeaderCtrl::StartColumnDrag() {
  // If the parent refuses, no drag window is made and TrackColumnDrag returns at once, yet the
  // capture and the drag flag are still set and last until the button goes up or the mode is
  // cancelled.
  if (Notify(HDN_BEGINDRAG, m_nHotItem, 1) == 0) {
    RECT r;
    GetItemRect(m_nHotItem, &r);
    ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<POINT*>(&r), 2);
    CODFHDragWnd* drag = new CODFHDragWnd;
    // Once created, the window deletes itself on destruction; one that failed to be created has to
    // be deleted by hand.
    if (drag->Create(r.left, r.top, r.right, r.bottom, this, m_nHotItem, &m_pressedItem))
      m_pDragWnd = drag;
    else
      delete drag;
    ::SetRectEmpty(&m_rcDropTarget);
    // The target's rectangle is taken once, at the start. A missing or hidden target leaves it
    // empty, and an empty rectangle contains no point.
    if (m_hDropTarget && ::IsWindow(m_hDropTarget)) {
      HWND parent = ::GetParent(m_hDropTarget);
      if (::IsWindowVisible(parent ? parent : m_hDropTarget)) ::GetWindowRect(m_hDropTarget, &m_rcDropTarget);
    }
  }
  ::SetCapture(m_hWnd);
  m_bDragging = 1;
}

void CODHeaderCtrl::TrackColumnDrag(POINT point) {
  if (!m_pDragWnd || !m_pDragWnd->m_hWnd) return;
  POINT screen = point;
  ::ClientToScreen(m_hWnd, &screen);
  RECT w;
  ::GetWindowRect(m_pDragWnd->m_hWnd, &w);
  ::SetWindowPos(m_pDragWnd->m_hWnd, HWND_TOPMOST, screen.x - (w.right - w.left) / 2,
                 screen.y - (w.bottom - w.top) / 2, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // A local hit-test, so that the state recorded for the pressed item is not overwritten during
  // the drag.
  HDHITTESTINFO hit = {};
  hit.pt = point;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  int drop = -1;
  // Away from the items, the order of the tests matters: an item that may not be dropped outside
  // is forbidden even over the drop target. In all three cases drop stays -1, so the marker goes
  // away.
  if (hit.iItem < 0 || !::PtInRect(&client, point)) {
    if (m_pressedInfo.flags & ODHDITEMINFO::FLAG_NO_DROP_OUT) {
      ::SetCursor(::LoadCursorA(NULL, IDC_NO));
      m_nDragState = DRAG_FORBIDDEN;
    } else if (::PtInRect(&m_rcDropTarget, screen)) {
      ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
      m_nDragState = DRAG_OVER_TARGET;
    } else {
      HCURSOR cursor = NULL;
      // The custom cursor is optional; without a number, or if loading fails, the system's "no"
      // cursor is shown.
      if (m_nNoDropCursor) {
        LPCSTR name = MAKEINTRESOURCEA(m_nNoDropCursor);
        cursor = ::LoadCursorA(AfxFindResourceHandle(name, (LPCSTR)RT_GROUP_CURSOR), name);
      }
      ::SetCursor(cursor ? cursor : ::LoadCursorA(NULL, IDC_NO));
      m_nDragState = DRAG_OUTSIDE;
    }
  } else {
    HDITEMA hd = {};
    hd.mask = HDI_ORDER;
    GetItem(hit.iItem, &hd);
    RECT r;
    GetItemRect(hit.iItem, &r);
    // The dragged column's order comes from the press snapshot, so the marker is hidden where a
    // drop would leave it in place.
    drop = DropPosition(hd.iOrder, point.x > (r.left + r.right) / 2, m_pressedItem.iOrder);
    ::SetCursor(::LoadCursorA(NULL, IDC_ARROW));
    m_nDragState = DRAG_OVER_HEADER;
  }
  // Acts on a change only, which spares moving the marker window on each mouse move.
  if (drop != m_nDropIndex) OnSetHotDivider(FALSE, drop);
}

void CODHeaderCtrl::DropColumn() {
  // The parent is told first and can veto the move with a non-zero answer. A drop index of -1
  // leaves the order alone as well.
  if (Notify(HDN_ENDDRAG, m_nHotItem, 0) == 0 && m_nDropIndex >= 0) {
    const int n = GetItemCount();
    if (n > 0) {
      std::vector<int> order(static_cast<size_t>(n));
      if (GetOrderArray(order.data(), n)) {
        // Both numbers are display positions, not item indexes. With order 0 1 2, dragging
        // position 2 to drop 0 gives 2 0 1.
        ReorderColumns(&order, m_pressedItem.iOrder, m_nDropIndex);
        SetOrderArray(n, order.data());
      }
    }
  }
  EndColumnDrag();
}

void CODHeaderCtrl::EndColumnDrag() {
  if (m_pDragWnd) {
    if (m_pDragWnd->m_hWnd) m_pDragWnd->DestroyWindow();  // deletes itself
    m_pDragWnd = nullptr;
  }
  // Released only if this window holds the capture, so that another window's is not taken away.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bDragging = 0;
  // An index of -1 destroys the marker and resets m_nDropIndex, so the next drag starts without a
  // leftover position.
  OnSetHotDivider(FALSE, -1);
  ::InvalidateRect(m_hWnd, NULL, TRUE);
}

// The point comes signed: a monitor left of or above the primary one has
// negative coordinates.
LRESULT CODHeaderCtrl::OnSetHotDividerMsg(WPARAM wParam, LPARAM lParam) {
  return OnSetHotDivider(static_cast<BOOL>(wParam), lParam);
}

// Two forms: with byPoint the value is a packed screen point, otherwise a display position. The
// result is the position now marked, or a negative number for none, and it is also what DropColumn
// will use.
int CODHeaderCtrl::OnSetHotDivider(BOOL byPoint, LPARAM value) {
  int index = static_cast<int>(value);
  if (byPoint) {
    POINT p = {GET_X_LPARAM(value), GET_Y_LPARAM(value)};
    ::ScreenToClient(m_hWnd, &p);
    HDHITTESTINFO hit = {};
    hit.pt = p;
    ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    index = -1;
    if (hit.iItem >= 0) {
      HDITEMA hd = {};
      hd.mask = HDI_ORDER;
      GetItem(hit.iItem, &hd);
      RECT r;
      GetItemRect(hit.iItem, &r);
      // The right half of an item means the position after it: in an item from 100 to 200, x 151
      // over order 2 gives 3, and x 150 gives 2.
      index = hd.iOrder + (p.x > (r.left + r.right) / 2 ? 1 : 0);
    }
  }
  m_nDropIndex = index;
  const int n = GetItemCount();
  // An index out of range, or a header without items, takes the marker down; the pointer is
  // cleared because the window deletes itself.
  if (index < 0 || index > n + 1 || n < 1) {
    if (m_pDropWnd) {
      if (m_pDropWnd->m_hWnd) m_pDropWnd->DestroyWindow();  // deletes itself
      m_pDropWnd = nullptr;
    }
    return index;
  }
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!m_pDropWnd) {
    CODFHDropWnd* marker = new CODFHDropWnd(m_crDropMarker);
    // If the marker cannot be created the index is already stored, so a drop still works without
    // it.
    if (!marker->Create(client.bottom - client.top)) {
      delete marker;
      return index;
    }
    m_pDropWnd = marker;
  }
  RECT r = {0, 0, 0, 0};
  POINT p;
  // A position past the last item is marked at that item's right edge, others one pixel left of
  // the item they precede. With four items, index 4 uses the right edge of the item at order 3.
  if (index >= n) {
    GetItemRect(OrderToIndex(n - 1), &r);
    p.x = r.right;
  } else {
    GetItemRect(OrderToIndex(index), &r);
    p.x = r.left - 1;
  }
  p.y = (client.top + client.bottom) / 2;
  ::ClientToScreen(m_hWnd, &p);
  m_pDropWnd->MoveTo(p.x, p.y);
  return index;
}

// ------------------------------------------------------------------ tips

INT_PTR CODHeaderCtrl::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  // Tools known to the base class take precedence over the items' tips.
  const INT_PTR base = CHeaderCtrl::OnToolHitTest(point, pTI);
  if (base != -1) return base;
  HDHITTESTINFO hit = {};
  hit.pt = point;
  ::SendMessageA(m_hWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (pTI) {
    pTI->cbSize = 44;
    if (hit.iItem >= 0)
      GetItemRect(hit.iItem, &pTI->rect);
    else
      ::SetRectEmpty(&pTI->rect);
    pTI->hwnd = m_hWnd;
    pTI->uFlags = 0x40000000;
    // The text is not given here: the tooltip asks for it through a notification, which OnNotify
    // recognises by the id set below.
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
    pTI->uId = TIP_TOOL_ID;
  }
  // The item index serves as the hit code, so moving to another item counts as a new tool; -1
  // means no tool at all.
  return hit.iItem;
}

BOOL CODHeaderCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW) && hdr->idFrom == TIP_TOOL_ID) {
    BOOL answered = FALSE;
    ODHDITEMINFO info;
    // The tip is that of the hot item from the last hit-test, not one named in the notification.
    if (m_nHotItem >= 0 && GetItemInfo(m_nHotItem, &info) && !info.tip.empty()) {
      if (hdr->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* d = reinterpret_cast<NMTTDISPINFOA*>(hdr);
        // Cut to the tooltip's own buffer with one place kept for the terminating zero. Copying
        // into that buffer also means the text does not depend on the local record, which is gone
        // on return.
        const size_t n = std::min<size_t>(info.tip.size(), sizeof d->szText - 1);
        std::memcpy(d->szText, info.tip.data(), n);
        d->szText[n] = 0;
        d->lpszText = d->szText;
      } else {
        NMTTDISPINFOW* d = reinterpret_cast<NMTTDISPINFOW*>(hdr);
        const int n = ::MultiByteToWideChar(CP_ACP, 0, info.tip.c_str(), -1, d->szText, 80);
        // A failed conversion returns 0, and the text is then sent empty.
        if (n <= 0) d->szText[0] = 0;
        d->szText[79] = 0;
        d->lpszText = d->szText;
      }
      answered = TRUE;
    }
    // An item without a tip answers FALSE, and the base class is not asked.
    if (pResult) *pResult = answered;
    return answered;
  }
  return CHeaderCtrl::OnNotify(wParam, lParam, pResult);
}

// -------------------------------------------------------------- painting

LRESULT CODHeaderCtrl::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

// PaintHeader covers the whole client area itself, which is why the erase handler above only
// reports success. The inner scope makes sure the memory DC is gone before the paint DC, whose
// destructor ends the painting.
LRESULT CODHeaderCtrl::OnPaintMsg(WPARAM, LPARAM) {
  CPaintDC dc(this);
  if (m_bDoubleBuffer) {
    CODMemDC mem(&dc);
    PaintHeader(&mem);
  } else {
    PaintHeader(&dc);
  }
  return 0;
}

LRESULT CODHeaderCtrl::OnSysColorChangeMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(WM_SYSCOLORCHANGE, wParam, lParam);
  // Only the arrow and face colours are reset; text and divider colours come from the skin.
  m_crArrowLight = kArrowLight;
  m_crArrowDark = kArrowDark;
  m_crFace = ::GetSysColor(COLOR_BTNFACE);
  return result;
}

LRESULT CODHeaderCtrl::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(WM_SETFONT, wParam, lParam);
  LOGFONTA font;
  // The header makes its own font from the description, so it never has to delete the caller's. A
  // zero handle, or one that is not a font, keeps the present font.
  if (wParam && ::GetObjectA(reinterpret_cast<HGDIOBJ>(wParam), sizeof font, &font) == sizeof font) MakeFont(font);
  return result;
}

void CODHeaderCtrl::DrawBackground(CDC* pDC, const RECT* rect) {
  // The bitmap is made anew for each call and belongs to it, hence the deletion after drawing.
  HBITMAP bitmap = m_pHeaderImage->HasPixels() ? m_pHeaderImage->ToBitmap() : NULL;
  if (bitmap) {
    DrawBitmapRect(pDC->m_hDC, rect, bitmap, m_nImageMode);
    ::DeleteObject(bitmap);
    return;
  }
  ::SetBkColor(pDC->m_hDC, m_crFace);
  ::ExtTextOutA(pDC->m_hDC, 0, 0, ETO_OPAQUE, rect, NULL, 0, NULL);
}

void CODHeaderCtrl::PaintHeader(CDC* pDC) {
  HDC dc = pDC->m_hDC;
  RECT clip;
  // An empty clip region means there is nothing to paint.
  if (::GetClipBox(dc, &clip) == NULLREGION) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Background first, then the shadow, then the items, as each is drawn over the one before.
  DrawBackground(pDC, &client);
  if (m_pShadowImage->HasPixels()) m_pShadowImage->Draw(dc, NULL, client.left, client.top);

  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
  ::SetBkColor(dc, m_crFace);
  ::SetTextColor(dc, m_crText);
  const int n = GetItemCount();
  for (int order = 0; order < n; ++order) {
    const int item = OrderToIndex(order);
    // Limits the painted text to 79 characters and the terminating zero.
    char text[80] = "";
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    hd.pszText = text;
    hd.cchTextMax = sizeof text;
    if (!GetItem(item, &hd)) continue;
    RECT r;
    if (!GetItemRect(item, &r)) continue;
    RECT overlap;
    // Items wholly outside the clip are skipped, which saves their drawing and, for owner-drawn
    // ones, the DrawItem call.
    if (!::IntersectRect(&overlap, &r, &clip)) continue;
    if (hd.fmt & HDF_OWNERDRAW) {
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_HEADER;
      dis.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
      dis.itemID = static_cast<UINT>(item);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = m_hWnd;
      dis.hDC = dc;
      dis.rcItem = r;
      // Owner-drawn items go straight to this class's DrawItem. They receive the full rectangle
      // without margins and no sort arrow, but the divider lines below are still added.
      DrawItem(&dis);
    } else {
      RECT content = r;
      // A narrow item may end up with left beyond right: 10 pixels less two margins of 6 is -2.
      // The Draw helpers test their room and then draw nothing.
      content.left += m_nMargin;
      content.right -= m_nMargin;
      DrawItemContent(pDC, &content, &hd, item == m_nSortColumn, m_nSortDirection);
    }
    // The dark line lies in the item's last pixel column and the light one just beyond it: for an
    // item from 0 to 100 they are at x 99 and 100. The light one survives because the next item's
    // content begins a margin further in.
    if (m_crDividerDark != kNoLine) {
      const POINT line[2] = {{r.right - 1, r.top + 2}, {r.right - 1, r.bottom - 2}};
      Line(dc, m_crDividerDark, line, 2);
    }
    if (m_crDividerLight != kNoLine) {
      const POINT line[2] = {{r.right, r.top + 2}, {r.right, r.bottom - 2}};
      Line(dc, m_crDividerLight, line, 2);
    }
  }
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldFont);
}

void CODHeaderCtrl::DrawItemContent(CDC* pDC, const RECT* rect, HDITEMA* item, BOOL sorted, int direction) {
  // Without transparent mode the text would paint a box of the face colour over the header image.
  const int oldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
  CItemParts parts(this, pDC, *rect, item, direction);
  LayOutHeaderItem(&parts, rect->left, rect->right, static_cast<uint32_t>(item->fmt), sorted != FALSE, m_nMargin,
                   m_szSortArrow.cx);
  ::SetBkMode(pDC->m_hDC, oldMode);
}

int CODHeaderCtrl::DrawImage(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item) {
  const int room = right - left;
  // Returning 0 for an item flagged with an image matters: LayOutHeaderItem then stops and leaves
  // out the parts still to come.
  if (!(item->mask & HDI_IMAGE) || !(item->fmt & HDF_IMAGE) || room < 1) return 0;
  HIMAGELIST list = reinterpret_cast<HIMAGELIST>(::SendMessageA(m_hWnd, HDM_GETIMAGELIST, 0, 0));
  if (!list) return 0;
  const int y = (top + bottom) / 2 - m_szImage.cy / 2;
  ::ImageList_DrawEx(list, item->iImage, pDC->m_hDC, left, y, std::min(room, static_cast<int>(m_szImage.cx)),
                     m_szImage.cy, CLR_DEFAULT, CLR_DEFAULT, ILD_NORMAL);
  // The full icon width is returned even if room cut the drawing short. With an icon of 16 in a
  // room of 10, the next part starts beyond the right edge and finds no room.
  return m_szImage.cx;
}

int CODHeaderCtrl::DrawBitmap(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item,
                              BOOL rightAligned) {
  const int room = right - left;
  if (!(item->fmt & HDF_BITMAP) || !item->hbm || room < 1) return 0;
  BITMAP bm;
  // A bitmap wider than the room is left out entirely, not cut, and takes up no space in the
  // layout.
  if (::GetObjectA(item->hbm, sizeof bm, &bm) != sizeof bm || bm.bmWidth > room) return 0;
  HDC src = ::CreateCompatibleDC(pDC->m_hDC);
  if (!src) return 0;
  // The old bitmap is selected back before the DC is deleted, which frees the item's bitmap for
  // use in another DC.
  HGDIOBJ old = ::SelectObject(src, item->hbm);
  const int x = rightAligned ? right - bm.bmWidth : left;
  const BOOL ok = ::BitBlt(pDC->m_hDC, x, (top + bottom) / 2 - bm.bmHeight / 2, bm.bmWidth, bm.bmHeight, src, 0, 0,
                           SRCCOPY);
  ::SelectObject(src, old);
  ::DeleteDC(src);
  return ok ? bm.bmWidth : 0;
}

int CODHeaderCtrl::DrawText(CDC* pDC, int left, int top, int right, int bottom, HDITEMA* item) {
  const int room = right - left;
  // Items whose text is supplied by callback or is missing altogether must not reach the string
  // calls below, and an empty text takes no space.
  if (room <= 0 || !(item->mask & HDI_TEXT) || !(item->fmt & HDF_STRING) || !item->pszText || !item->pszText[0])
    return 0;
  UINT format = kTextLeft;
  // Left needs no flag of its own, as it is what DrawText does by default.
  switch (item->fmt & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: format |= DT_RIGHT; break;
    case HDF_CENTER: format |= DT_CENTER; break;
    default: break;
  }
  RECT r = {left, top, right, bottom};
  ::DrawTextA(pDC->m_hDC, item->pszText, -1, &r, format);
  SIZE extent = {0, 0};
  ::GetTextExtentPoint32A(pDC->m_hDC, item->pszText, static_cast<int>(std::strlen(item->pszText)), &extent);
  // The extent is that of the whole text, while the drawing may have been shortened with an
  // ellipsis; capping at the room gives the width in use. A text of 120 in a room of 80 counts as
  // 80.
  return std::min(static_cast<int>(extent.cx), room);
}

int CODHeaderCtrl::DrawSortArrow(CDC* pDC, int left, int top, int right, int bottom, int direction,
                                 BOOL rightAligned) {
  const int a = m_szSortArrow.cx, h = m_szSortArrow.cy;
  // Returns 0 if arrows are switched off or there is no room, though the layout still applies the
  // margins it sets around the arrow.
  if (!m_bShowSortArrow || right - left < a) return 0;
  const int x = rightAligned ? right - h : left;
  // Centres the arrow vertically: with top 0, bottom 24 and height 8 the shift turns 15 into 7, so
  // it covers rows 7 to 14.
  const int y0 = top + ((bottom - h - top - 1) >> 1);
  const int mid = x + (a - 1) / 2;
  // Points up, with its tip split over two pixels: for x 0 and width 8, mid is 3, the dark left
  // edge starts there and the light right edge at 4. The light line then runs back along the base.
  if (direction) {
    const POINT light[3] = {{mid + 1, y0}, {x + a - 1, y0 + h - 1}, {x, y0 + h - 1}};
    const POINT dark[2] = {{mid, y0}, {x, y0 + h - 1}};
    Line(pDC->m_hDC, m_crArrowLight, light, 3);
    Line(pDC->m_hDC, m_crArrowDark, dark, 2);
  } else {
    const POINT light[2] = {{mid + 1, y0 + h - 1}, {x + a - 1, y0}};
    // Points down, with the dark line also running along the top. That line ends at x + a, one
    // further than the arrow, because LineTo leaves out its end point.
    const POINT dark[3] = {{mid, y0 + h - 1}, {x, y0}, {x + a, y0}};
    Line(pDC->m_hDC, m_crArrowLight, light, 2);
    Line(pDC->m_hDC, m_crArrowDark, dark, 3);
  }
  return a;
}
