/*
 * Paints a tab control completely by itself, from theme images or, where one is missing, from
 * plain colours. ApplySkin fills the image table on creation and again on a theme change; painting
 * then only reads it. OnPaintMsg draws background, pane and tabs in that order and passes one
 * DRAWITEMSTRUCT through DrawPane, DrawTab and DrawTabText, so what one step writes into it is
 * seen by the next. The size and insert handlers let the base class work first and then look for
 * the up-down child to subclass.
 */
#include "odctrls/tab/ODTabCtrl.h"

#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/DrawFunctions.h"

namespace {

const int kImageStretched = 2;

// An opaque text call with no text fills the rectangle with the background colour, so no brush has
// to be created. The DC keeps that background colour afterwards.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
  ::SetBkColor(dc, colour);
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
}

void Face(HDC dc, const RECT& r, HBITMAP image, COLORREF colour) {
  if (image)
    DrawBitmapRect(dc, &r, image, kImageStretched);
  else
    Fill(dc, r, colour);
}

}  // namespace

IMPLEMENT_DYNCREATE(CODTabCtrl, CTabCtrl)

BEGIN_MESSAGE_MAP(CODTabCtrl, CTabCtrl)
  ON_MESSAGE(WM_CREATE, OnCreateMsg)
  ON_MESSAGE(WM_PAINT, OnPaintMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_MESSAGE(WM_SIZE, OnSizeMsg)
  ON_MESSAGE(TCM_INSERTITEMA, OnInsertItemMsg)
  ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
END_MESSAGE_MAP()

// The dialog's face around the tabs; the tabs' font is the GUI font until
// the control is given another.
CODTabCtrl::CODTabCtrl() : m_crBackground(::GetSysColor(COLOR_BTNFACE)), m_bUpDownTaken(0), m_logFont{}, m_hImages{} {
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_logFont, &m_logFont);
}

CODTabCtrl::~CODTabCtrl() { FreeImages(); }

// Handles are set to NULL once deleted, so a repeated call is harmless, and painting falls back to
// colours until new images are loaded.
void CODTabCtrl::FreeImages() {
  for (HBITMAP& image : m_hImages) {
    if (image) ::DeleteObject(image);
    image = NULL;
  }
}

void CODTabCtrl::ApplySkin() {
  FreeImages();
  // The order must match the IMAGE_ indices by which the table is read: the pane first, then an
  // out and an in image for each side. An id of 0 means no image and leaves NULL, which makes Face
  // use the colour.
  const int ids[IMAGE_COUNT] = {DefBkImage,        FlipTopOutImage,  FlipTopInImage,  FlipBottomOutImage,
                                FlipBottomInImage, FlipLeftOutImage, FlipLeftInImage, FlipRightOutImage,
                                FlipRightInImage};
  for (int i = 0; i < IMAGE_COUNT; ++i) m_hImages[i] = ids[i] ? ODLoadThemeImage(ids[i], "QMImage") : NULL;
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

LRESULT CODTabCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message number is a variable and may still be 0, which is the value of WM_NULL; without
  // the second test such a message would reload the skin. LoadSkin goes first, so that ApplySkin
  // works from the new theme.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
  }
  return CTabCtrl::DefWindowProc(message, wParam, lParam);
}

LRESULT CODTabCtrl::OnCreateMsg(WPARAM wParam, LPARAM lParam) {
  if (Base(WM_CREATE, wParam, lParam) == -1) return -1;
  ApplySkin();
  return 0;
}

int CODTabCtrl::GetSide() const {
  const DWORD style = GetStyle();
  // TCS_VERTICAL has to be tested first, because TCS_RIGHT and TCS_BOTTOM are the same bit and
  // only this style tells them apart.
  if (style & TCS_VERTICAL) return (style & TCS_RIGHT) ? SIDE_RIGHT : SIDE_LEFT;
  return (style & TCS_BOTTOM) ? SIDE_BOTTOM : SIDE_TOP;
}

// ------------------------------------------------------------- up-down

void CODTabCtrl::SubclassUpDown() {
  // The control creates its up-down child only when the tabs no longer fit, so this is tried after
  // each resize and insertion. The flag ends the search after the first success and prevents
  // subclassing the window twice.
  if (m_bUpDownTaken) return;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The up-down class name has 15 characters, which with the ending zero just fill the buffer.
    char name[16] = "";
    ::GetClassNameA(child, name, sizeof name);
    if (std::strcmp(name, UPDOWN_CLASSA) == 0) {
      m_wndUpDown.SubclassWindow(child);
      m_bUpDownTaken = 1;
      return;
    }
  }
}

LRESULT CODTabCtrl::OnSizeMsg(WPARAM wParam, LPARAM lParam) {
  // Base runs first, as the up-down may come into being while it handles the message.
  const LRESULT result = Base(WM_SIZE, wParam, lParam);
  SubclassUpDown();
  return result;
}

LRESULT CODTabCtrl::OnInsertItemMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(TCM_INSERTITEMA, wParam, lParam);
  SubclassUpDown();
  return result;
}

LRESULT CODTabCtrl::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(WM_SETFONT, wParam, lParam);
  LOGFONTA font;
  // The font is copied only when a complete LOGFONTA came back; a null or unusable handle keeps
  // the previous one. Painting builds its own font from this copy.
  if (wParam && ::GetObjectA(reinterpret_cast<HGDIOBJ>(wParam), sizeof font, &font) == sizeof font) m_logFont = font;
  return result;
}

// ------------------------------------------------------------ painting

LRESULT CODTabCtrl::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

LRESULT CODTabCtrl::OnPaintMsg(WPARAM, LPARAM) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // Covers the whole client area, because WM_ERASEBKGND is answered without drawing anything.
  Fill(dc, client, m_crBackground);

  const BOOL vertical = (GetStyle() & TCS_VERTICAL) != 0;
  // Turned on a copy, so m_logFont stays upright. Angles are in tenths of a degree: 900 is a
  // quarter turn to the left.
  LOGFONTA lf = m_logFont;
  UINT oldAlign = ::GetTextAlign(dc);
  if (vertical) {
    ::SetTextAlign(dc, TA_RIGHT);
    lf.lfEscapement = lf.lfOrientation = 900;
  }
  HFONT font = ::CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : NULL;

  DRAWITEMSTRUCT record = {};
  record.CtlType = ODT_TAB;
  record.CtlID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
  record.itemAction = ODA_DRAWENTIRE;
  record.hwndItem = m_hWnd;
  record.hDC = dc;
  // The pane reaches two pixels into the tabs' row, on the tabs' side.
  RECT display = client;
  AdjustRect(FALSE, &display);
  record.rcItem = client;
  // With the tabs on top and a display area starting at 24, the pane starts at 22. The other three
  // edges stay those of the client area.
  switch (GetSide()) {
    case SIDE_TOP: record.rcItem.top = display.top - 2; break;
    case SIDE_BOTTOM: record.rcItem.bottom = display.bottom + 2; break;
    case SIDE_LEFT: record.rcItem.left = display.left - 2; break;
    case SIDE_RIGHT: record.rcItem.right = display.right + 2; break;
  }
  record.itemID = static_cast<UINT>(-1);
  DrawPane(&record);

  const int n = GetItemCount();
  // With no tabs or no selection this is -1, so the loop below skips nothing and no tab is drawn
  // in front.
  const int current = n > 0 ? GetCurSel() : -1;
  auto tab = [&](int i, UINT state) {
    record.itemID = static_cast<UINT>(i);
    record.itemState = state;
    if (!GetItemRect(i, &record.rcItem)) return;
    DrawTab(&record);
    DrawTabText(&record);
  };
  // Runs backwards, so a tab lies over its right-hand or lower neighbour where they overlap. The
  // current tab comes last, because its enlarged rectangle covers parts of its neighbours and the
  // pane's edge.
  for (int i = n - 1; i >= 0; --i)
    if (i != current) tab(i, 0);
  if (current >= 0) tab(current, 1);

  ::SetTextAlign(dc, oldAlign);
  // The font must be out of the DC before it is deleted.
  if (oldFont) ::SelectObject(dc, oldFont);
  if (font) ::DeleteObject(font);
  ::EndPaint(m_hWnd, &ps);
  return 0;
}

void CODTabCtrl::DrawPane(LPDRAWITEMSTRUCT record) {
  HDC dc = record->hDC;
  const RECT& r = record->rcItem;
  Face(dc, r, m_hImages[IMAGE_PANE], ColorSelTab);
  HBRUSH border = ::CreateSolidBrush(ColorBorder);
  ::FrameRect(dc, &r, border);
  ::DeleteObject(border);
}

// The tab in front stands two pixels out at its sides and away from the
// pane, and reaches over the pane's edge so that the two are one surface;
// the tabs behind it keep the pane's edge under them.
void CODTabCtrl::DrawTab(LPDRAWITEMSTRUCT record) {
  HDC dc = record->hDC;
  const int side = GetSide();
  const BOOL selected = record->itemState == 1;
  RECT r = record->rcItem;
  // For a tab on top at (10, 4)-(60, 24) the result is (8, 2)-(62, 25): two pixels out at left,
  // right and top, and one pixel down over the pane's border.
  if (selected) {
    if (side == SIDE_TOP || side == SIDE_BOTTOM) {
      ::InflateRect(&r, 2, 0);
      if (side == SIDE_TOP) {
        r.top -= 2;
        r.bottom += 1;
      } else {
        r.bottom += 2;
        r.top -= 1;
      }
    } else {
      ::InflateRect(&r, 0, 2);
      if (side == SIDE_LEFT) {
        r.left -= 2;
        r.right += 1;
      } else {
        r.right += 2;
        r.left -= 1;
      }
    }
    // Written back so that DrawTabText centres the text in the enlarged rectangle.
    record->rcItem = r;
  }
  Face(dc, r, TabImage(side, selected), selected ? ColorSelTab : ColorBackTab);
  // The frame on the three sides away from the pane.
  HPEN pen = ::CreatePen(PS_SOLID, 1, ColorBorder);
  HGDIOBJ old = ::SelectObject(dc, pen);
  // Right and bottom edges lie outside the rectangle, hence the - 1. Polyline leaves out its final
  // point, so p[3] is set one pixel further: on top it ends at r.bottom, and the last pixel drawn
  // is r.bottom - 1.
  POINT p[4];
  switch (side) {
    case SIDE_TOP:
      p[0] = {r.left, r.bottom - 1}, p[1] = {r.left, r.top}, p[2] = {r.right - 1, r.top}, p[3] = {r.right - 1, r.bottom};
      break;
    case SIDE_BOTTOM:
      p[0] = {r.left, r.top}, p[1] = {r.left, r.bottom - 1}, p[2] = {r.right - 1, r.bottom - 1},
      p[3] = {r.right - 1, r.top - 1};
      break;
    case SIDE_LEFT:
      p[0] = {r.right - 1, r.top}, p[1] = {r.left, r.top}, p[2] = {r.left, r.bottom - 1}, p[3] = {r.right, r.bottom - 1};
      break;
    default:
      p[0] = {r.left, r.top}, p[1] = {r.right - 1, r.top}, p[2] = {r.right - 1, r.bottom - 1},
      p[3] = {r.left - 1, r.bottom - 1};
      break;
  }
  ::Polyline(dc, p, 4);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void CODTabCtrl::DrawTabText(LPDRAWITEMSTRUCT record) {
  HDC dc = record->hDC;
  // Holds 127 characters and the ending zero. A tab with no text, or whose item cannot be read,
  // keeps just its face and frame.
  char text[128] = "";
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  if (!GetItem(static_cast<int>(record->itemID), &item) || !text[0]) return;
  const BOOL selected = record->itemState == 1;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, selected ? ColorTabText : ColorBackTabText);
  const RECT& r = record->rcItem;
  if (!(GetStyle() & TCS_VERTICAL)) {
    RECT t = r;
    ::DrawTextA(dc, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    return;
  }
  // Turned a quarter to the left, reading upwards: the text's end (right
  // aligned) is its top, its cell's top faces left.
  SIZE extent = {0, 0};
  const int len = static_cast<int>(std::strlen(text));
  ::GetTextExtentPoint32A(dc, text, len, &extent);
  // In turned text the cell height cy runs across the tab and the length cx runs down it. In a tab
  // 24 wide and 80 high, text with cy 14 and cx 50 gets x = 5 and y = 15 from the tab's corner: it
  // ends at 15 and begins at 65.
  const int x = r.left + (r.right - r.left - extent.cy) / 2;
  const int y = r.top + (r.bottom - r.top - extent.cx) / 2;
  ::ExtTextOutA(dc, x, y, ETO_CLIPPED, &r, text, static_cast<UINT>(len), NULL);
}
