/*
 * Puts a real popup window around the window-free tip logic of CTipCore. Relayed messages enter at
 * RelayEvent; the core decides which tool is meant and when, and calls back here to hit-test, run
 * timers, hide and show. ShowTipAt works in a fixed order: complete the settings, notify, measure,
 * place, save the screen below, shape, show. Painting then relies on the sizes, regions and placed
 * direction it left in members. Create has to come first, as it supplies both the window and the
 * owner.
 */
#include "odctrls/tooltip/ODTooltip.h"


#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/tooltip/TipDevice.h"

namespace {

const char TIP_CLASS[] = "CODTooltip";

// Paints what this thread's windows owe, so that the screen under a tip that
// was just hidden shows them again.
BOOL CALLBACK PaintNow(HWND hwnd, LPARAM) {
  if (::IsWindowVisible(hwnd)) ::RedrawWindow(hwnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}
const char TIP_PROP[] = "ODToolTip";

// Runs in each constructor, so the lookup lets repeats return early. A failed registration throws,
// because no tip window could be created without the class.
void RegisterTipClass() {
  WNDCLASSA wc;
  HINSTANCE instance = AfxGetInstanceHandle();
  if (GetClassInfoA(instance, TIP_CLASS, &wc)) return;
  std::memset(&wc, 0, sizeof wc);
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
  wc.lpszClassName = TIP_CLASS;
  if (!RegisterClassA(&wc)) AfxThrowResourceException();
}

}  // namespace

BEGIN_MESSAGE_MAP(CODTooltip, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_KILLFOCUS()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CODTooltip::CODTooltip()
    : m_hNotify(NULL),
      m_pOwner(NULL),
      m_hBody(NULL),
      m_hShadow(NULL),
      m_iconSize{0, 0},
      m_textSize{0, 0},
      m_hImageList(NULL),
      m_nCellWidth(0),
      m_nCellHeight(0),
      m_hUnder(NULL) {
  m_markup.baseWeight = FW_NORMAL;
  // m_markup holds pointers to m_crColors and m_images, so later changes to either are seen
  // without setting it up again.
  m_markup.colors = m_crColors;
  m_markup.images = &m_images;
  SetDefaultFont();
  CTipCore::RemoveAllTools();
  RegisterTipClass();
}

CODTooltip::~CODTooltip() {
  // Done here and not left to the base class: once a base destructor runs, the ReleaseToolImages
  // override is out of reach and the images would not be freed.
  RemoveAllTools();
  m_images.clear();
  m_markup.lineWidths.clear();
  m_markup.lineHeights.clear();
  FreeRegions();
  if (m_hUnder) DeleteObject(m_hUnder);
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Resets the common behaviour, the font and all sizes, so those have to be customised after this
// call. The window starts hidden and without a size; ShowTipAt gives it both.
BOOL CODTooltip::Create(CWnd* pOwner, BOOL bBalloon) {
  m_pOwner = pOwner;
  if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TIP_CLASS, NULL, WS_POPUP, 0, 0, 0, 0, pOwner->GetSafeHwnd(),
                NULL))
    return FALSE;
  SetBehaviour(TIP_BEHAVE_AGAIN, -1);
  SetDefaultFont();
  SetDefaultSizes(bBalloon != FALSE);
  SetCtrlProps(m_hWnd, TIP_PROP, CTRL_PROP_TOOL_TIP);
  return TRUE;
}

BOOL CODTooltip::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRect, UINT nID) {
  return AddToolEx(pWnd, lpszText, NULL, lpRect, nID, NULL);
}

BOOL CODTooltip::AddToolEx(CWnd* pWnd, LPCSTR lpszText, HICON hIcon, LPCRECT lpRect, UINT nID, HBITMAP hBitmap) {
  // The empty mask makes the tool follow the common styles, effect, colours, direction and
  // behaviour until its own are set. A null lpRect leaves the rectangle empty, which FindToolAt
  // takes as the whole window.
  ODTOOLINFO t = EmptyToolInfo();
  t.hWnd = pWnd ? pWnd->GetSafeHwnd() : NULL;
  t.nID = nID;
  if (lpRect) t.rect = PIXEL_RECT{lpRect->left, lpRect->top, lpRect->right, lpRect->bottom};
  t.hIcon = hIcon;
  t.hBitmap = hBitmap;
  t.text = lpszText ? lpszText : "";
  AddToolRecord(t);
  return TRUE;
}

void CODTooltip::UpdateTipText(LPCSTR lpszText, CWnd* /*pWnd*/, UINT nID) { CTipCore::UpdateTipText(lpszText, nID); }

void CODTooltip::SetNotify(BOOL bParentNotify) {
  m_hNotify = bParentNotify && m_pOwner ? m_pOwner->GetSafeHwnd() : NULL;
}

BOOL CODTooltip::SetFont(LOGFONTA* lf) {
  if (lf) {
    m_font = *lf;
    m_markup.baseWeight = m_font.lfWeight;
  }
  return TRUE;
}

void CODTooltip::SetDefaultFont() {
  NONCLIENTMETRICSA metrics;
  std::memset(&metrics, 0, sizeof metrics);
  // The system call refuses a structure size it does not know, so cbSize comes first; a refusal or
  // an empty face name leads to the stock font.
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) &&
      metrics.lfStatusFont.lfFaceName[0]) {
    m_font = metrics.lfStatusFont;
  } else {
    // Without the status font, the system's default interface font.
    std::memset(&m_font, 0, sizeof m_font);
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof m_font, &m_font);
  }
  m_markup.baseWeight = m_font.lfWeight;
}

void CODTooltip::SetImageList(HIMAGELIST list, int cellWidth, int cellHeight) {
  m_hImageList = list;
  m_nCellWidth = cellWidth;
  m_nCellHeight = cellHeight;
}

int CODTooltip::FindToolAt(CPoint point) {
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return -1;
  HWND owner = m_pOwner->GetSafeHwnd();
  POINT screen = point;
  ::ClientToScreen(owner, &screen);
  HWND under = ::WindowFromPoint(screen);
  // WindowFromPoint passes over disabled windows, so a disabled child shows up as its parent. This
  // second search can find it, given TIP_STYLE_DISABLED_CHILDREN; where no child lies it returns
  // the owner.
  if (under == owner) {
    const UINT skip = (m_nStyles & TIP_STYLE_DISABLED_CHILDREN) ? CWP_ALL : CWP_SKIPDISABLED;
    HWND child = ::ChildWindowFromPointEx(owner, point, skip);
    if (child) under = child;
  }
  for (size_t i = 0; i < m_tools.size(); ++i) {
    const ODTOOLINFO& t = m_tools[i];
    if (static_cast<HWND>(t.hWnd) != under) continue;
    // An empty or inverted rectangle stands for the whole window. Otherwise right and bottom are
    // excluded: {10, 10, 50, 30} takes x from 10 to 49 and y from 10 to 29, in the tool window's
    // client coordinates.
    const bool whole = t.rect.right <= t.rect.left || t.rect.bottom <= t.rect.top;
    if (whole) return static_cast<int>(i);
    POINT p = screen;
    ::ScreenToClient(under, &p);
    if (p.x >= t.rect.left && p.x < t.rect.right && p.y >= t.rect.top && p.y < t.rect.bottom)
      return static_cast<int>(i);
  }
  return -1;
}

void CODTooltip::RelayEvent(MSG* pMsg) {
  if (!pMsg) return;
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      RelayHide();
      break;
    case WM_MOUSEMOVE: {
      // The halves are signed: with the mouse captured left of the window, 0xFFFE means x = -2,
      // not 65534.
      POINT p = {static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))};
      ::ClientToScreen(pMsg->hwnd, &p);
      RelayMouseMove(PIXEL_POINT{p.x, p.y});
      break;
    }
    default: break;
  }
}

BOOL CODTooltip::PreTranslateMessage(MSG* pMsg) {
  RelayEvent(pMsg);
  return CWnd::PreTranslateMessage(pMsg);
}

bool CODTooltip::HasActiveWindow() { return ::GetActiveWindow() != NULL; }

int CODTooltip::HitTest(PIXEL_POINT screen) {
  if (!m_pOwner || !m_pOwner->GetSafeHwnd()) return -1;
  POINT p = {screen.x, screen.y};
  ::ScreenToClient(m_pOwner->GetSafeHwnd(), &p);
  return FindToolAt(CPoint(p));
}

bool CODTooltip::IsTipVisible() { return m_hWnd && ::IsWindowVisible(m_hWnd); }

bool CODTooltip::IsCursorOverTip() {
  if (!IsTipVisible()) return false;
  POINT c;
  return ::GetCursorPos(&c) && ::WindowFromPoint(c) == m_hWnd;
}

PIXEL_POINT CODTooltip::GetCursorPoint() {
  POINT c = {0, 0};
  ::GetCursorPos(&c);
  return PIXEL_POINT{c.x, c.y};
}

// Both timers go with the window. A Windows timer repeats until killed, so OnShowTimer needs this
// to fire once per wait, and a new tip needs it to drop the old tip's hide timer.
void CODTooltip::HideTip() {
  if (!m_hWnd) return;
  KillTimer(TIP_TIMER_SHOW);
  KillTimer(TIP_TIMER_HIDE);
  ShowWindow(SW_HIDE);
}

void CODTooltip::StartTimer(uint32_t id, uint32_t milliseconds) {
  if (m_hWnd) SetTimer(id, milliseconds);
}

void CODTooltip::ReleaseToolImages(TIP_HANDLE icon, TIP_HANDLE bitmap) {
  if (icon) DestroyIcon(static_cast<HICON>(icon));
  if (bitmap) DeleteObject(static_cast<HGDIOBJ>(bitmap));
}

// Lets the notification window change the tip before it shows. The receiver gets pointers to a
// local copy and to the caller's point, valid during the synchronous send: a changed point moves
// the tip, other changes come back through the copy.
void CODTooltip::Notify(POINT* c) {
  if (!m_hNotify) return;
  ODTOOLINFO copy = m_current;
  if (m_pOwner && copy.hWnd) {
    RECT r = {copy.rect.left, copy.rect.top, copy.rect.right, copy.rect.bottom};
    ::MapWindowPoints(static_cast<HWND>(copy.hWnd), m_pOwner->GetSafeHwnd(), reinterpret_cast<POINT*>(&r), 2);
    copy.rect = PIXEL_RECT{r.left, r.top, r.right, r.bottom};
  }
  NM_ODTOOLTIP nm;
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
  nm.hdr.code = static_cast<UINT>(ODTTN_GETTOOLINFO);
  nm.pt = c;
  nm.ti = &copy;
  ::SendMessageA(m_hNotify, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
  // The copy's rectangle is in the owner's coordinates, m_current's in the tool window's, so the
  // old one is put back.
  const PIXEL_RECT keep = m_current.rect;
  m_current = copy;
  m_current.rect = keep;
}

void CODTooltip::ShowTipAt(PIXEL_POINT at) {
  if (!m_bActive || !m_hWnd) return;
  // Settings are filled in before the notification, so that the receiver sees the values in force;
  // icon and text are read after it, so that its changes count.
  FillCurrentTip();
  POINT c = {at.x, at.y};
  Notify(&c);
  HICON icon = static_cast<HICON>(m_current.hIcon);
  if (!icon && m_current.text.empty()) return;

  // Measure on a memory context of the screen.
  HDC screen = ::GetDC(NULL);
  HDC mem = ::CreateCompatibleDC(screen);
  {
    // The braces end the device before its memory context is deleted. Measuring also fills the
    // line tables in m_markup for the text about to be painted.
    CTipGdiDevice device(mem, m_font, m_hImageList, m_nCellWidth, m_nCellHeight);
    const TIP_SIZE_WH text = ::DrawMarkup(&device, &m_markup, PIXEL_RECT{0, 0, 0, 0}, m_current.text.c_str(), true);
    m_textSize.cx = text.cx;
    m_textSize.cy = text.cy;
  }
  ::DeleteDC(mem);
  m_iconSize.cx = m_iconSize.cy = 0;
  ICONINFO info;
  if (icon && ::GetIconInfo(icon, &info)) {
    // An icon's hotspot is its centre, so twice (16, 16) gives 32 by 32. GetIconInfo creates both
    // bitmaps for the caller, who must delete them.
    m_iconSize.cx = static_cast<LONG>(info.xHotspot) * 2;
    m_iconSize.cy = static_cast<LONG>(info.yHotspot) * 2;
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
  }
  const uint32_t styles = m_current.nStyles;
  const TIP_SIZE_WH size = TipContentSize({m_textSize.cx, m_textSize.cy}, {m_iconSize.cx, m_iconSize.cy},
                                          icon != NULL, m_nSizes, styles);
  const int effect = static_cast<int>(m_current.nEffect);
  if (effect >= 7 && effect <= 15) {
    const RECT all = {0, 0, size.cx, size.cy};
    MakeTexture(all, effect, static_cast<int>(m_current.nGranularity), 5, m_current.crBegin);
  }

  // Place it, shape it and show it over what lies there now.
  const int screenWidth = ::GetDeviceCaps(screen, HORZRES), screenHeight = ::GetDeviceCaps(screen, VERTRES);
  const TIP_PLACEMENT place = PlaceTip(size.cx, size.cy, PIXEL_POINT{c.x, c.y}, static_cast<int>(m_current.nDirection),
                                       m_nSizes, (styles & TIP_STYLE_SHADOW) != 0, screenWidth, screenHeight);
  // Regions and painting follow the direction really used, which may be a flip of the one asked
  // for.
  m_nPlacedDirection = place.direction;
  const RECT window = {place.rect.left, place.rect.top, place.rect.left + size.cx + 2, place.rect.top + size.cy + 2};
  if (m_hUnder) ::DeleteObject(m_hUnder);
  ::EnumThreadWindows(::GetCurrentThreadId(), PaintNow, 0);
  // Copied while the tip is still hidden, or the picture would contain the tip itself. Without a
  // bitmap m_hUnder is null and OnPaint starts from the window's own pixels.
  m_hUnder = ::CreateCompatibleBitmap(screen, window.right - window.left, window.bottom - window.top);
  if (m_hUnder) {
    HDC copy = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(copy, m_hUnder);
    ::BitBlt(copy, 0, 0, window.right - window.left, window.bottom - window.top, screen, window.left, window.top,
             SRCCOPY);
    ::SelectObject(copy, old);
    ::DeleteDC(copy);
  }
  ::ReleaseDC(NULL, screen);
  MakeRegions(size.cx, size.cy, c, window);
  SetWindowPos(NULL, window.left, window.top, window.right - window.left, window.bottom - window.top,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
  Invalidate(FALSE);
}

void CODTooltip::FreeRegions() {
  if (m_hBody) ::DeleteObject(m_hBody);
  if (m_hShadow) ::DeleteObject(m_hShadow);
  m_hBody = m_hShadow = NULL;
}

void CODTooltip::MakeRegions(int w, int h, POINT c, const RECT& window) {
  FreeRegions();
  const uint32_t styles = m_current.nStyles;
  const TIP_SHAPE shape = PlanTipShape(w, h, PIXEL_POINT{c.x - window.left, c.y - window.top}, m_nPlacedDirection,
                                       m_nSizes, styles);
  const PIXEL_RECT& b = shape.body;
  // GDI regions leave out their right and bottom edges, so 1 is added to take in the body's last
  // column and row.
  m_hBody = (styles & TIP_STYLE_ROUNDED)
                ? ::CreateRoundRectRgn(b.left, b.top, b.right + 1, b.bottom + 1, m_nSizes[TIP_SIZE_CORNER_X],
                                       m_nSizes[TIP_SIZE_CORNER_Y])
                : ::CreateRectRgn(b.left, b.top, b.right + 1, b.bottom + 1);
  if (shape.stem) {
    POINT pts[3];
    for (int i = 0; i < 3; ++i) pts[i] = POINT{shape.triangle[i].x, shape.triangle[i].y};
    HRGN stem = ::CreatePolygonRgn(pts, 3, WINDING);
    ::CombineRgn(m_hBody, m_hBody, stem, RGN_OR);
    ::DeleteObject(stem);
  }
  // CombineRgn needs an existing region to write to, hence the empty one. The window gets its own
  // region because m_hBody and m_hShadow must stay ours for painting and FreeRegions.
  HRGN window_region = ::CreateRectRgn(0, 0, 0, 0);
  if (styles & TIP_STYLE_SHADOW) {
    m_hShadow = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(m_hShadow, m_hBody, NULL, RGN_COPY);
    ::OffsetRgn(m_hShadow, m_nSizes[TIP_SIZE_SHADOW_X], m_nSizes[TIP_SIZE_SHADOW_Y]);
    ::CombineRgn(window_region, m_hBody, m_hShadow, RGN_OR);
  } else {
    ::CombineRgn(window_region, m_hBody, NULL, RGN_COPY);
  }
  SetWindowRgn(window_region, FALSE);  // the system owns it now
}

LRESULT CODTooltip::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NULL is 0, so without the second test an unregistered message number would match it.
  // Explicitly set colours survive, as ApplySkinColors skips them.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    const COLOR_REF skin[TIP_SKIN_COLORS] = {ColorFg,   ColorBkBegin, ColorBkMid,  ColorBkEnd, ColorLink,
                                             ColorVisited, ColorHover, ColorShadow, ColorBorder};
    ApplySkinColors(skin);
    if (m_hWnd) Invalidate(TRUE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CODTooltip::OnTimer(UINT nIDEvent) {
  if (nIDEvent == TIP_TIMER_SHOW)
    OnShowTimer();
  else if (nIDEvent == TIP_TIMER_HIDE)
    OnHideTimer();
  Default();
}

void CODTooltip::OnDestroy() {
  KillTimer(TIP_TIMER_SHOW);
  KillTimer(TIP_TIMER_HIDE);
  RemoveCtrlProps(m_hWnd, TIP_PROP);
  Default();
}

void CODTooltip::OnKillFocus(CWnd* /*pNewWnd*/) {
  Default();
  HideTip();
}

// Nothing is erased, since OnPaint copies a finished picture in one step and an erase before it
// would flicker.
BOOL CODTooltip::OnEraseBkgnd(CDC* /*pDC*/) { return FALSE; }
