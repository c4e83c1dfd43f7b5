#include "odctrls/scroll/SBContainerWnd.h"

#include "odctrls/ODCtrl.h"
#include "odctrls/scroll/ContainerLayout.h"

namespace {

const char kClassName[] = "MFCSBContainerWnd";
const char kProp[] = "SBContainer";

void RedrawBarsOf(CWnd* container, int redraw) { static_cast<CSBContainerWnd*>(container)->SetRedrawBars(redraw); }

void Move(CWnd* wnd, const PIXEL_RECT& r) {
  if (wnd && wnd->m_hWnd) ::MoveWindow(wnd->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

IMPLEMENT_DYNCREATE(CSBContainerWnd, CODNcMgrWnd)

BEGIN_MESSAGE_MAP(CSBContainerWnd, CODNcMgrWnd)
  ON_WM_CREATE()
  ON_WM_NCDESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CSBContainerWnd::CSBContainerWnd()
    : m_pChild(NULL),
      m_nVBarWidth(13),
      m_nHBarHeight(13),
      m_nArrowH(13),
      m_nArrowV(13),
      m_nLastCx(-1),
      m_nLastCy(-1),
      m_bCreatedByCreate(0) {
  RegisterClass();
  // The control base switches the bars' redraw through this.
  CODNcMgrWnd::SetContainerRedrawHook(&RedrawBarsOf);
  SetArrowSizes(13, 13);
}

CSBContainerWnd::~CSBContainerWnd() {
  m_wndHBar.DestroyWindow();
  m_wndVBar.DestroyWindow();
}

void CSBContainerWnd::RegisterClass() {
  if (!AfxRegisterNamedWndClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, (HBRUSH)(COLOR_BTNFACE + 1)))
    AfxThrowResourceException();
}

BOOL CSBContainerWnd::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
  m_bCreatedByCreate = 1;
  if (!CreateEx(0, kClassName, NULL, style, rect, parent, id)) return FALSE;
  return CreateScrollBars();
}

void CSBContainerWnd::PreSubclassWindow() {
  CODNcMgrWnd::PreSubclassWindow();
  if (!m_bCreatedByCreate && !CreateScrollBars()) AfxThrowMemoryException();
}

BOOL CSBContainerWnd::CreateScrollBars() {
  ModifyStyle(0, WS_CLIPCHILDREN);
  const CRect none(0, 0, 0, 0);
  if (!m_wndHBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, none, this, ID_HBAR)) return FALSE;
  m_wndHBar.SetFaceColor(0xFFD7C6);
  m_wndHBar.SetHotTrack(0xFFB694, 0, TRUE);
  m_wndHBar.SetTrackColor(0xBBAAAA);
  if (!m_wndVBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, ID_VBAR)) return FALSE;
  m_wndVBar.SetFaceColor(0xFFD7C6);
  m_wndVBar.SetHotTrack(0xFFB694, 0, TRUE);
  m_wndVBar.SetTrackColor(0xBBAAAA);
  ApplySkin();
  return TRUE;
}

int CSBContainerWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CODNcMgrWnd::OnCreate(cs) == -1) return -1;
  ::SetPropA(m_hWnd, kProp, (HANDLE)(INT_PTR)CTRL_PROP_SB_CONTAINER);
  return 0;
}

void CSBContainerWnd::OnNcDestroy() {
  ::RemovePropA(m_hWnd, kProp);
  CODNcMgrWnd::OnNcDestroy();
}

void CSBContainerWnd::ApplySkin() {
  SetMinSliderSize(MinSliderSize, MinSliderSize);
  SetArrowSizes(ScrollSize, ScrollSize);
  SetScrollSize(ScrollSize, ScrollSize);
  SetSkinMetrics(BAR_BOTH, ScrollSize, ScrollSize, ScrollSize, ScrollSize);
  SetScrollImage(BAR_BOTH, ODLoadThemeImage(ScrollImageID, "QMImage"));
}

LRESULT CSBContainerWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
  }
  return CODNcMgrWnd::DefWindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------------ set-up

void CSBContainerWnd::SetArrowSizes(int h, int v) {
  m_nArrowH = h;
  m_nArrowV = v;
  m_wndHBar.SetArrowSize(h);
  m_wndVBar.SetArrowSize(v);
}

void CSBContainerWnd::SetMinSliderSize(int h, int v) {
  m_wndHBar.SetMinSliderSize(h);
  m_wndVBar.SetMinSliderSize(v);
}

void CSBContainerWnd::SetScrollSize(int vBarWidth, int hBarHeight) {
  if (vBarWidth == m_nVBarWidth && hBarHeight == m_nHBarHeight) return;
  m_nVBarWidth = vBarWidth;
  m_nHBarHeight = hBarHeight;
  ShowScrollBar(BAR_H, m_wndHBar.IsWindowVisible());
  ShowScrollBar(BAR_V, m_wndVBar.IsWindowVisible());
}

// Both bars from one bitmap: bar 0 takes it, bar 1 a copy; bar 1 keeps its
// picture when bar 0 cannot take the bitmap.
int CSBContainerWnd::SetScrollImage(int bar, HBITMAP bitmap) {
  if (bar == BAR_H || bar == BAR_V) return GetScrollBar(bar)->SetSkinImage(TRUE, bitmap);
  if (bar != BAR_BOTH) return 0;
  CODSurface copy;
  if (bitmap) copy.FromBitmap(bitmap);
  if (m_wndHBar.SetSkinImage(TRUE, bitmap)) m_wndVBar.SetSkinImage(TRUE, copy.ToBitmap());
  copy.Free();
  return 0;
}

void CSBContainerWnd::SetSkinMetrics(int bar, int a, int b, int c, int d) {
  if (bar == BAR_H || bar == BAR_BOTH) m_wndHBar.SetSkinMetrics(a, b, c, d);
  if (bar == BAR_V || bar == BAR_BOTH) m_wndVBar.SetSkinMetrics(a, b, c, d);
}

void CSBContainerWnd::SetRedrawBars(int redraw) {
  m_wndHBar.SetRedrawFlag(redraw);
  m_wndVBar.SetRedrawFlag(redraw);
}

// ------------------------------------------------------- bar operations

CODScrollBarCtrl* CSBContainerWnd::GetScrollBar(int bar) {
  return bar == BAR_H ? &m_wndHBar : bar == BAR_V ? &m_wndVBar : NULL;
}

int CSBContainerWnd::GetScrollPos(int bar) {
  CODScrollBarCtrl* b = GetScrollBar(bar);
  return b ? b->GetScrollPos() : 0;
}

int CSBContainerWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  CODScrollBarCtrl* b = GetScrollBar(bar);
  return b ? b->SetScrollPos(pos, redraw) : 0;
}

BOOL CSBContainerWnd::GetScrollRange(int bar, LPINT nMin, LPINT nMax) {
  CODScrollBarCtrl* b = GetScrollBar(bar);
  if (!b) return FALSE;
  b->GetScrollRange(nMin, nMax);
  return TRUE;
}

BOOL CSBContainerWnd::SetScrollInfo(int bar, const SCROLLINFO* info, BOOL redraw) {
  CODScrollBarCtrl* b = GetScrollBar(bar);
  return b ? b->SetScrollInfo(info, redraw) : FALSE;
}

BOOL CSBContainerWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) {
  CODScrollBarCtrl* b = GetScrollBar(bar);
  return b ? b->GetScrollInfo(info, mask) : FALSE;
}

BOOL CSBContainerWnd::ShowScrollBar(int bar, BOOL show) {
  if (bar != BAR_H && bar != BAR_V && bar != BAR_BOTH) return FALSE;
  const int cmd = show ? SW_SHOW : SW_HIDE;
  if (bar == BAR_H || bar == BAR_BOTH) m_wndHBar.ShowBar(cmd);
  if (bar == BAR_V || bar == BAR_BOTH) m_wndVBar.ShowBar(cmd);
  if (HasChild()) LayOut(m_wndHBar.IsShown(), m_wndVBar.IsShown(), TRUE);
  return TRUE;
}

BOOL CSBContainerWnd::IsHBarVisible() { return m_wndHBar.IsWindowVisible(); }
BOOL CSBContainerWnd::IsVBarVisible() { return m_wndVBar.IsWindowVisible(); }

// Places the visible bars and the child; with moveHidden a hidden bar goes
// where it would stand if shown, so that it shows in place later.
void CSBContainerWnd::LayOut(BOOL hVisible, BOOL vVisible, BOOL moveHidden) {
  if (!m_hWnd) return;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  const bool left = (GetExStyle() & WS_EX_LEFTSCROLLBAR) != 0;
  const CONTAINER_LAYOUT l =
      LayOutContainer(client.right, client.bottom, hVisible != 0, vVisible != 0, m_nHBarHeight, m_nVBarWidth, left);
  if (vVisible)
    Move(&m_wndVBar, l.vbar);
  else if (moveHidden)
    Move(&m_wndVBar, LayOutContainer(client.right, client.bottom, hVisible != 0, true, m_nHBarHeight, m_nVBarWidth, left).vbar);
  if (hVisible)
    Move(&m_wndHBar, l.hbar);
  else if (moveHidden)
    Move(&m_wndHBar, LayOutContainer(client.right, client.bottom, true, vVisible != 0, m_nHBarHeight, m_nVBarWidth, left).hbar);
  if (HasChild() && (moveHidden || (l.child.right > l.child.left && l.child.bottom > l.child.top)))
    Move(m_pChild, l.child);
}

// ---------------------------------------------------------------- messages

void CSBContainerWnd::OnSize(UINT, int cx, int cy) {
  Default();
  if (m_nLastCx == -1 && m_nLastCy == -1) {
    m_nLastCx = cx;
    m_nLastCy = cy;
    return;
  }
  if (m_pChild && !::IsWindow(m_pChild->m_hWnd)) return;
  const BOOL bars = m_wndHBar.m_hWnd && m_wndVBar.m_hWnd;
  if (HasChild() && bars) {
    // The child grows with the container at once, the bars painting later.
    SetRedrawBars(0);
    RECT r;
    ::GetWindowRect(m_pChild->m_hWnd, &r);
    ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    r.right += cx - m_nLastCx;
    r.bottom += cy - m_nLastCy;
    ::MoveWindow(m_pChild->m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    SetRedrawBars(1);
  }
  m_nLastCx = cx;
  m_nLastCy = cy;
  LayOut(m_wndHBar.IsWindowVisible(), m_wndVBar.IsWindowVisible(), FALSE);
}

void CSBContainerWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_hWnd || !::IsWindowVisible(m_hWnd)) return;
  if (!m_wndHBar.m_hWnd || !m_wndVBar.m_hWnd || !m_wndHBar.IsWindowVisible() || !m_wndVBar.IsWindowVisible()) return;
  RECT v, h;
  ::GetWindowRect(m_wndVBar.m_hWnd, &v);
  ::GetWindowRect(m_wndHBar.m_hWnd, &h);
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&v), 2);
  ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&h), 2);
  const RECT box = {v.left, h.top, v.right, h.bottom};
  DrawSizeBox(&dc, &box);
}

void CSBContainerWnd::DrawSizeBox(CDC* pDC, const RECT* rect) {
  CODScrollBarCtrl* bar = GetScrollBar(BAR_V);
  if (!bar || !bar->m_hWnd) {
    pDC->FillSolidRect(rect, RGB(0x80, 0x80, 0x80));
    return;
  }
  const int part = (GetExStyle() & WS_EX_LEFTSCROLLBAR) ? SCROLL_PART_SIZE_BOX_LEFT : SCROLL_PART_SIZE_BOX_RIGHT;
  CODScrollBarCtrl::PART_RECORD rec = {pDC, *rect, part, 0};
  if (bar->GetSkinImage() && bar->GetSkinImage()->HasPixels())
    bar->DrawSkinPart(&rec);
  else
    bar->DrawSizeGrip(&rec);
}

BOOL CSBContainerWnd::OnEraseBkgnd(CDC*) { return m_pChild ? TRUE : (BOOL)Default(); }

void CSBContainerWnd::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (HasChild()) ::SendMessageA(m_pChild->m_hWnd, WM_HSCROLL, MAKEWPARAM(code, pos), 0);
  CODNcMgrWnd::OnHScroll(code, pos, bar);
}

void CSBContainerWnd::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (HasChild()) ::SendMessageA(m_pChild->m_hWnd, WM_VSCROLL, MAKEWPARAM(code, pos), 0);
  CODNcMgrWnd::OnVScroll(code, pos, bar);
}

BOOL CSBContainerWnd::OnMouseWheel(UINT keys, short delta, CPoint point) {
  if (HasChild() && !(keys & (MK_SHIFT | MK_CONTROL))) {
    ::SendMessageA(m_pChild->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(keys, delta), MAKELPARAM(point.x, point.y));
    return TRUE;
  }
  return (BOOL)Default();
}

BOOL CSBContainerWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
  if (m_pChild && parent) return (BOOL)::SendMessageA(parent, WM_COMMAND, wParam, lParam);
  return CODNcMgrWnd::OnCommand(wParam, lParam);
}

// The child's notifications go up, and the parent's answer comes back to
// the child (a refusal is the parent's to give).
BOOL CSBContainerWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
  if (hdr && m_pChild && hdr->hwndFrom == m_pChild->m_hWnd && parent) {
    const LRESULT answer = ::SendMessageA(parent, WM_NOTIFY, wParam, lParam);
    if (pResult) *pResult = answer;
    return TRUE;
  }
  return CODNcMgrWnd::OnNotify(wParam, lParam, pResult);
}
