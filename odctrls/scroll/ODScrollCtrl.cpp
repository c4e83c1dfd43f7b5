#include "odctrls/scroll/ODScrollCtrl.h"

#include <cstdint>
#include <cstring>

#include "odctrls/scroll/ODPanWnd.h"
#include "odctrls/scroll/SBContainerWnd.h"
#include "odctrls/scroll/ScrollMath.h"

BOOL IsSBContainerWnd(CWnd* wnd) {
  return wnd && std::strcmp(wnd->GetRuntimeClass()->m_lpszClassName, "CSBContainerWnd") == 0;
}

IMPLEMENT_DYNAMIC(CODScrollCtrl, CODNcMgrWnd)

BEGIN_MESSAGE_MAP(CODScrollCtrl, CODNcMgrWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDownMsg)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CODScrollCtrl::CODScrollCtrl()
    : m_bPaintEnabled(1),
      m_bUseScrollWindow(1),
      m_pPanWnd(NULL),
      m_nMapMode(0),
      m_totalLog(0, 0),
      m_totalDev(0, 0),
      m_pageDev(0, 0),
      m_lineDev(0, 0),
      m_bInsideUpdate(0),
      m_bUpdateDropped(0) {
  RegisterClass();
}

CODScrollCtrl::~CODScrollCtrl() {
  if (m_pPanWnd) {
    CODPanWnd* pan = m_pPanWnd;
    m_pPanWnd = NULL;
    pan->DestroyWindow();
    delete pan;
  }
}

void CODScrollCtrl::RegisterClass() {
  if (!AfxRegisterNamedWndClass(GetClassName(), CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, (HBRUSH)(COLOR_BTNFACE + 1)))
    AfxThrowResourceException();
}

LPCSTR CODScrollCtrl::GetClassName() const { return "ODScrollCtrl"; }

BOOL CODScrollCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, GetClassName(), NULL, style, rect, parent, id);
}

int CODScrollCtrl::OnCreate(LPCREATESTRUCT cs) { return CODNcMgrWnd::OnCreate(cs) == -1 ? -1 : 0; }

void CODScrollCtrl::OnDestroy() { Default(); }

void CODScrollCtrl::OnDraw(CDC*) {}

CSize CODScrollCtrl::CalcLineSize(int cx, int cy, BOOL horizontal, BOOL vertical) {
  return CSize(horizontal ? cx / 10 : 0, vertical ? cy / 10 : 0);
}

// ----------------------------------------------------------------- routing

CSBContainerWnd* CODScrollCtrl::Container() {
  if (!m_hWnd) return NULL;
  CWnd* parent = CWnd::FromHandle(::GetParent(m_hWnd));
  return IsSBContainerWnd(parent) ? static_cast<CSBContainerWnd*>(parent) : NULL;
}

int CODScrollCtrl::GetScrollPos(int bar) {
  if (CSBContainerWnd* c = Container()) return c->GetScrollPos(bar);
  return ::GetScrollPos(m_hWnd, bar);
}

int CODScrollCtrl::SetScrollPos(int bar, int pos, BOOL redraw) {
  redraw = redraw && m_bRedraw;
  if (CSBContainerWnd* c = Container()) return c->SetScrollPos(bar, pos, redraw);
  return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

BOOL CODScrollCtrl::GetScrollRange(int bar, LPINT nMin, LPINT nMax) {
  if (CSBContainerWnd* c = Container()) {
    c->GetScrollRange(bar, nMin, nMax);
    return TRUE;
  }
  ::GetScrollRange(m_hWnd, bar, nMin, nMax);
  return TRUE;
}

BOOL CODScrollCtrl::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw) {
  redraw = redraw && m_bRedraw;
  if (CSBContainerWnd* c = Container()) return c->SetScrollInfo(bar, info, redraw);
  info->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}

BOOL CODScrollCtrl::GetScrollInfo(int bar, SCROLLINFO* info) {
  if (CSBContainerWnd* c = Container()) return c->GetScrollInfo(bar, info, info->fMask);
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = SIF_ALL;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

BOOL CODScrollCtrl::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return GetScrollInfo(bar, info);
}

BOOL CODScrollCtrl::ShowScrollBar(int bar, BOOL show) {
  if (CSBContainerWnd* c = Container())
    c->ShowScrollBar(bar, show);
  else
    ::ShowScrollBar(m_hWnd, bar, show);
  return TRUE;
}

CODScrollBarCtrl* CODScrollCtrl::GetScrollBarCtrl(int bar) {
  CSBContainerWnd* c = Container();
  return c ? c->GetScrollBar(bar) : NULL;
}

int CODScrollCtrl::GetBarThickness(int bar) {
  if (CSBContainerWnd* c = Container()) return bar == SB_HORZ ? c->GetHBarHeight() : bar == SB_VERT ? c->GetVBarWidth() : 0;
  return bar == SB_HORZ ? ::GetSystemMetrics(SM_CYHSCROLL) : bar == SB_VERT ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
}

void CODScrollCtrl::SetRedraw(int redraw) {
  CODNcMgrWnd::SetRedraw(redraw);
  if (CSBContainerWnd* c = Container()) c->SetRedrawBars(redraw);
}

// nMax less (page - 1): the largest first visible position. A page of 0
// takes nothing off.
int CODScrollCtrl::GetScrollLimit(int bar) {
  int nMin = 0, nMax = 0;
  GetScrollRange(bar, &nMin, &nMax);
  SCROLLINFO info = {};
  if (GetScrollInfo(bar, &info, SIF_PAGE) && info.nPage > 0) nMax -= static_cast<int>(info.nPage) - 1;
  return nMax;
}

BOOL CODScrollCtrl::CheckScrollBars(BOOL& horizontal, BOOL& vertical) {
  const DWORD style = m_hWnd ? GetStyle() : 0;
  CODScrollBarCtrl* h = GetScrollBarCtrl(SB_HORZ);
  CODScrollBarCtrl* v = GetScrollBarCtrl(SB_VERT);
  horizontal = (h && h->IsWindowVisible()) || (style & WS_HSCROLL);
  vertical = (v && v->IsWindowVisible()) || (style & WS_VSCROLL);
  return horizontal;
}

void CODScrollCtrl::GetScrollBarSizes(CSize& sizes) {
  const int border = (m_hWnd && (GetStyle() & WS_BORDER)) ? 1 : 0;
  sizes.cx = GetScrollBarCtrl(SB_VERT) ? 0 : GetBarThickness(SB_VERT) - border;
  sizes.cy = GetScrollBarCtrl(SB_HORZ) ? 0 : GetBarThickness(SB_HORZ) - border;
}

BOOL CODScrollCtrl::GetTrueClientSize(CSize& size, CSize& barSizes) {
  RECT r;
  ::GetClientRect(m_hWnd, &r);
  size = CSize(r.right - r.left, r.bottom - r.top);
  GetScrollBarSizes(barSizes);
  const DWORD style = GetStyle();
  if (barSizes.cx && (style & WS_VSCROLL)) size.cx += barSizes.cx;
  if (barSizes.cy && (style & WS_HSCROLL)) size.cy += barSizes.cy;
  return size.cx > barSizes.cx && size.cy > barSizes.cy;
}

// --------------------------------------------------------- sizes, positions

void CODScrollCtrl::SetScrollSizes(int mapMode, SIZE total, const SIZE& page, const SIZE& line) {
  const int oldMode = m_nMapMode;
  m_nMapMode = mapMode;
  m_totalLog = total;
  POINT t = {total.cx, total.cy}, p = {page.cx, page.cy}, l = {line.cx, line.cy};
  HDC screen = ::GetDC(NULL);
  if (screen) {
    if (mapMode > 0) ::SetMapMode(screen, mapMode);
    ::LPtoDP(screen, &t, 1);
    ::LPtoDP(screen, &p, 1);
    ::LPtoDP(screen, &l, 1);
    ::SetMapMode(screen, MM_TEXT);
    ::ReleaseDC(NULL, screen);
  }
  SCROLL_SIZE st = {t.x, t.y}, sp = {p.x, p.y}, sl = {l.x, l.y};
  DefaultPageAndLine(&st, &sp, &sl);
  m_totalDev = CSize(st.cx, st.cy);
  m_pageDev = CSize(sp.cx, sp.cy);
  m_lineDev = CSize(sl.cx, sl.cy);
  if (m_hWnd) {
    UpdateBars();
    if (oldMode != mapMode) Invalidate(TRUE);
  }
}

void CODScrollCtrl::SetScaleToFitSize(SIZE total) {
  m_totalLog = total;
  m_nMapMode = -1;
  if (m_hWnd && (GetStyle() & (WS_HSCROLL | WS_VSCROLL))) {
    SetScrollPos(SB_HORZ, 0, FALSE);
    SetScrollPos(SB_VERT, 0, FALSE);
    ShowScrollBar(SB_BOTH, FALSE);
  }
  RECT r = {0, 0, 0, 0};
  if (m_hWnd) ::GetClientRect(m_hWnd, &r);
  m_totalDev = CSize(r.right - r.left, r.bottom - r.top);
  if (m_hWnd) {
    UpdateBars();
    Invalidate(TRUE);
  }
}

CPoint CODScrollCtrl::GetDeviceScrollPosition() { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CODScrollCtrl::ScrollToDevicePosition(POINT pt) {
  if (pt.x < 0 || pt.y < 0) return;
  const int oldX = GetScrollPos(SB_HORZ), oldY = GetScrollPos(SB_VERT);
  SetScrollPos(SB_HORZ, pt.x, TRUE);
  SetScrollPos(SB_VERT, pt.y, TRUE);
  if (m_bUseScrollWindow) ScrollWindow(oldX - pt.x, oldY - pt.y);
  Invalidate(FALSE);
}

UINT CODScrollCtrl::GetWheelScrollLines() {
  static UINT lines = 0;
  static bool read = false;
  if (!read) {
    read = true;
    lines = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  }
  return lines;
}

// ------------------------------------------------------------------ update

void CODScrollCtrl::UpdateBars() {
  // The container moves this window when it shows or hides a bar: the size
  // that arrives then is taken up once the outer update is done.
  if (m_bInsideUpdate) {
    m_bUpdateDropped = 1;
    return;
  }
  if (!m_hWnd) return;
  m_bInsideUpdate = 1;
  CSize client, barSizes;
  BOOL insideClient = TRUE;
  RECT parentRect = {0, 0, 0, 0};
  HWND parent = ::GetParent(m_hWnd);
  if (parent && ::SendMessageA(parent, WM_RECALCPARENT, 0, (LPARAM)&parentRect) != 0) {
    client = CSize(parentRect.right - parentRect.left, parentRect.bottom - parentRect.top);
    GetScrollBarSizes(barSizes);
    insideClient = FALSE;
  } else if (!GetTrueClientSize(client, barSizes)) {
    if (client.cx >= 1 && client.cy >= 1) ShowScrollBar(SB_BOTH, FALSE);
    m_bInsideUpdate = 0;
    m_bUpdateDropped = 0;
    return;
  }
  const CPoint pos = GetDeviceScrollPosition();
  const SCROLL_BAR_STATE s = GetScrollBarState({m_totalDev.cx, m_totalDev.cy}, {client.cx, client.cy},
                                               {barSizes.cx, barSizes.cy}, {pos.x, pos.y}, insideClient != FALSE);
  if (s.needH) client.cy -= barSizes.cy;
  if (s.needV) client.cx -= barSizes.cx;
  ScrollToDevicePosition(CPoint(s.move.cx, s.move.cy));
  const bool need[2] = {s.needH, s.needV};
  const int totals[2] = {m_totalDev.cx, m_totalDev.cy};
  const int pages[2] = {client.cx, client.cy};
  for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
    ShowScrollBar(bar, need[bar]);
    if (!need[bar]) continue;
    SCROLLINFO info = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, totals[bar] - 1, (UINT)pages[bar], 0, 0};
    SetScrollInfo(bar, &info, TRUE);
  }
  m_bInsideUpdate = 0;
  if (m_bUpdateDropped) {
    m_bUpdateDropped = 0;
    UpdateBars();
    m_bUpdateDropped = 0;  // once more at most
  }
}

void CODScrollCtrl::CalcWindowRect(LPRECT rect, UINT adjustType) {
  if (adjustType == adjustOutside) {
    ::AdjustWindowRectEx(rect, 0, FALSE, GetExStyle());
    if (m_nMapMode != -1) {
      CSize bars;
      GetScrollBarSizes(bars);
      if (m_totalDev.cy > rect->bottom - rect->top) rect->right += bars.cx;
      if (m_totalDev.cx > rect->right - rect->left) rect->bottom += bars.cy;
    }
  } else {
    ::AdjustWindowRectEx(rect, GetStyle(), FALSE, GetExStyle() & ~WS_EX_CLIENTEDGE);
  }
}

// --------------------------------------------------------------- scrolling

BOOL CODScrollCtrl::OnScroll(UINT code, UINT pos, BOOL doScroll) {
  const int oldX = GetScrollPos(SB_HORZ), oldY = GetScrollPos(SB_VERT);
  const int64_t x = ScrollCodeTarget(LOBYTE(code), oldX, static_cast<int32_t>(pos), m_lineDev.cx, m_pageDev.cx);
  const int64_t y = ScrollCodeTarget(HIBYTE(code), oldY, static_cast<int32_t>(pos), m_lineDev.cy, m_pageDev.cy);
  auto pin = [](int64_t v) { return static_cast<int>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v); };
  const BOOL result = OnScrollBy(CSize(pin(x - oldX), pin(y - oldY)), doScroll);
  if (doScroll) {
    if (!result) Invalidate(FALSE);
    UpdateWindow();
  }
  return result;
}

BOOL CODScrollCtrl::OnScrollBy(CSize delta, BOOL doScroll) {
  const DWORD style = GetStyle();
  CODScrollBarCtrl* v = GetScrollBarCtrl(SB_VERT);
  CODScrollBarCtrl* h = GetScrollBarCtrl(SB_HORZ);
  if ((v && !v->IsWindowVisible()) || (!v && !(style & WS_VSCROLL))) delta.cy = 0;
  if ((h && !h->IsWindowVisible()) || (!h && !(style & WS_HSCROLL))) delta.cx = 0;
  const int oldX = GetScrollPos(SB_HORZ), oldY = GetScrollPos(SB_VERT);
  const int x = LimitScroll(static_cast<int64_t>(oldX) + delta.cx, GetScrollLimit(SB_HORZ));
  const int y = LimitScroll(static_cast<int64_t>(oldY) + delta.cy, GetScrollLimit(SB_VERT));
  if (x == oldX && y == oldY) return FALSE;
  if (!doScroll) return TRUE;
  if (m_bUseScrollWindow) ScrollWindow(oldX - x, oldY - y);
  Invalidate(FALSE);
  if (x != oldX) SetScrollPos(SB_HORZ, x, TRUE);
  if (y != oldY) SetScrollPos(SB_VERT, y, TRUE);
  return TRUE;
}

BOOL CODScrollCtrl::DoMouseWheel(UINT, short delta, CPoint) {
  BOOL h = FALSE, v = FALSE;
  CheckScrollBars(h, v);
  if (!h && !v) return FALSE;
  const UINT lines = GetWheelScrollLines();
  BOOL result;
  if (v)
    result = OnScrollBy(CSize(0, WheelStep(delta, lines, m_lineDev.cy, m_pageDev.cy)), TRUE);
  else
    result = OnScrollBy(CSize(WheelStep(delta, lines, m_lineDev.cx, m_pageDev.cx), 0), TRUE);
  if (result) UpdateWindow();
  return result;
}

// ---------------------------------------------------------------- messages

void CODScrollCtrl::OnSize(UINT, int, int) {
  Default();
  if (m_nMapMode == -1)
    SetScaleToFitSize(m_totalLog);
  else
    UpdateBars();
}

void CODScrollCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  CWnd* w = reinterpret_cast<CWnd*>(bar);
  if (w && w->m_hWnd && ReflectLastMsg(w->m_hWnd)) return;
  OnScroll(MAKEWORD(code, 0xFF), pos & 0xFFFF, TRUE);  // the message's 16 bits
}

void CODScrollCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  CWnd* w = reinterpret_cast<CWnd*>(bar);
  if (w && w->m_hWnd && ReflectLastMsg(w->m_hWnd)) return;
  OnScroll(MAKEWORD(0xFF, code), pos & 0xFFFF, TRUE);
}

BOOL CODScrollCtrl::OnMouseWheel(UINT keys, short delta, CPoint point) {
  if (keys & (MK_SHIFT | MK_CONTROL)) return FALSE;
  DoMouseWheel(keys, delta, point);
  return TRUE;
}

LRESULT CODScrollCtrl::OnMButtonDownMsg(WPARAM wParam, LPARAM) {
  if (wParam & (MK_SHIFT | MK_CONTROL)) {
    Default();
    return 0;
  }
  if (!::GetSystemMetrics(SM_MOUSEWHEELPRESENT)) {
    Default();
    return 1;
  }
  if (m_pPanWnd) {
    CODPanWnd* pan = m_pPanWnd;
    m_pPanWnd = NULL;
    pan->DestroyWindow();
    delete pan;
    return 1;
  }
  BOOL h = FALSE, v = FALSE;
  CheckScrollBars(h, v);
  Default();
  return 0;
}

void CODScrollCtrl::OnPaint() {
  // A paint that draws nothing still validates, so that no paint repeats.
  CPaintDC dc(this);
  if (!m_bPaintEnabled || !m_bRedraw) return;
  if (!::IsWindowVisible(m_hWnd)) return;
  dc.SetViewportOrg(-GetScrollPos(SB_HORZ), -GetScrollPos(SB_VERT));
  if (dc.IsPrinting()) {
    OnDraw(&dc);
    return;
  }
  RECT clip;
  dc.GetClipBox(&clip);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w <= 0 || h <= 0) return;
  CDC mem;
  if (!mem.CreateCompatibleDC(&dc)) return;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(&dc, w, h)) return;
  CBitmap* old = mem.SelectObject(&bitmap);
  // The window's background first, so that what OnDraw leaves shows that
  // and not an uninitialised bitmap.
  const RECT all = {0, 0, w, h};
  HBRUSH back = reinterpret_cast<HBRUSH>(::GetClassLongPtrA(m_hWnd, GCLP_HBRBACKGROUND));
  ::FillRect(mem.m_hDC, &all, back ? back : ::GetSysColorBrush(COLOR_BTNFACE));
  mem.SetWindowOrg(clip.left, clip.top);
  OnDraw(&mem);
  ::BitBlt(dc.m_hDC, clip.left, clip.top, w, h, mem.m_hDC, clip.left, clip.top, SRCCOPY);
  mem.SelectObject(old);
}
