/*
 * Puts CScrollModel into a child window: mouse and timer messages go to the model, which answers
 * with a SCROLL_ACTION, and Apply turns that into a posted message, timer calls, leave tracking
 * and a redraw. Drawing takes two steps: Render copies pieces of the theme picture into a memory
 * bitmap, and OnPaint only copies that bitmap to the window. Create makes the window before the
 * memory DCs, so messages can arrive while these are still null, and both drawing steps check for
 * it.
 */
#include "gamewnd/SkinScrollBar.h"

#include "base/LogFile.h"
#include "client/GameTheme.h"

IMPLEMENT_DYNAMIC(CSkinScrollBar, CWnd)

BEGIN_MESSAGE_MAP(CSkinScrollBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

namespace {
const UINT_PTR kRepeatTimer = 1;
const UINT kRepeatMs = 250;
}  // namespace

CSkinScrollBar::CSkinScrollBar(BOOL bVertical)
    : m_pParent(NULL),
      m_model(bVertical != FALSE),
      m_pTheme(NULL),
      m_hSkinDC(NULL),
      m_hBackDC(NULL),
      m_hBackBitmap(NULL),
      m_hPrevBitmap(NULL),
      m_nBackWidth(0),
      m_nBackHeight(0) {}

CSkinScrollBar::~CSkinScrollBar() {}

int CSkinScrollBar::Create(CWnd* pParent, const RECT& rect, UINT nID, CGameTheme* pTheme) {
  if (!pParent) return 0;
  m_pParent = pParent;
  m_pTheme = pTheme;
  if (!CWnd::Create(NULL, "", WS_CHILD | WS_VISIBLE, rect, pParent, nID)) return 0;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  m_model.Layout(w, h);
  HDC screen = ::GetDC(NULL);
  m_hSkinDC = ::CreateCompatibleDC(screen);
  m_hBackDC = ::CreateCompatibleDC(screen);
  if (!m_hSkinDC || !m_hBackDC) {
    ::ReleaseDC(NULL, screen);
    g_LogFile.Log("CreateCompatibleDC Error!");
    return -1;
  }
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give
  // another monochrome one.
  m_hBackBitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(NULL, screen);
  if (!m_hBackBitmap) {
    g_LogFile.Log("CreateCompatibleBitmap Error!");
    return 0;
  }
  // The DC's first bitmap is kept so that OnDestroy can select it back; a bitmap cannot be deleted
  // while a DC holds it.
  m_hPrevBitmap = static_cast<HBITMAP>(::SelectObject(m_hBackDC, m_hBackBitmap));
  m_nBackWidth = w;
  m_nBackHeight = h;
  Render();
  return 1;
}

void CSkinScrollBar::SetRange(int nPage, int nRange) {
  if (!m_model.SetRange(nPage, nRange)) return;
  Render();
  if (m_hWnd) InvalidateRect(NULL, FALSE);
}

void CSkinScrollBar::SetPos(int nPos, BOOL bRedraw) {
  m_model.SetPos(nPos);
  if (bRedraw) RenderAndRepaint();
}

void CSkinScrollBar::Scroll(int nDelta, BOOL bRedraw, int nLower, int nUpper) {
  // An upper bound of 0 means none, so bounds 5 and 0 pass while 5 and 3 are refused.
  if (nLower < 0 || (nUpper != 0 && nLower > nUpper)) return;
  Apply(m_model.Scroll(nDelta, nLower, nUpper));
  SetPos(m_model.GetPos(), bRedraw);
}

void CSkinScrollBar::Apply(const SCROLL_ACTION& a) {
  if (a.post && m_pParent && m_pParent->m_hWnd) m_pParent->PostMessage(WM_SKINSCROLL, (WPARAM)a.postPos, 0);
  // The kill comes before the start, so an action that asks for both ends with the timer running.
  if (a.killTimer && m_hWnd) KillTimer(kRepeatTimer);
  if (a.startRepeat && m_hWnd) SetTimer(kRepeatTimer, kRepeatMs);
  // Windows drops a tracking request once it has posted the leave message, so a new one is needed
  // each time the pointer comes back.
  if (a.trackLeave && m_hWnd) {
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    tme.dwHoverTime = 1;
    ::_TrackMouseEvent(&tme);
  }
  if (a.render) RenderAndRepaint();
}

void CSkinScrollBar::Render() {
  if (!m_hBackDC || !m_hSkinDC) return;
  HBITMAP skin = m_pTheme ? m_pTheme->Bitmap(TI_SCROLLBAR) : NULL;
  if (!skin) return;
  HGDIOBJ old = ::SelectObject(m_hSkinDC, skin);
  if (!old) return;  // the picture is selected elsewhere
  // IntersectClipRect can only narrow the clip, so it is cleared after each piece; otherwise the
  // next piece would be cut to the overlap of both.
  for (const SCROLL_BLIT& b : m_model.RenderPlan()) {
    ::IntersectClipRect(m_hBackDC, b.clip.left, b.clip.top, b.clip.right, b.clip.bottom);
    ::BitBlt(m_hBackDC, b.x, b.y, b.w, b.h, m_hSkinDC, b.sx, b.sy, SRCCOPY);
    ::SelectClipRgn(m_hBackDC, NULL);
  }
  ::SelectObject(m_hSkinDC, old);
}

void CSkinScrollBar::RenderAndRepaint() {
  Render();
  if (m_hWnd) RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CSkinScrollBar::OnCreate(LPCREATESTRUCT) { return Default() == -1 ? -1 : 0; }

void CSkinScrollBar::OnDestroy() {
  KillTimer(kRepeatTimer);
  if (m_hBackDC && m_hPrevBitmap) ::SelectObject(m_hBackDC, m_hPrevBitmap);
  if (m_hBackBitmap) ::DeleteObject(m_hBackBitmap);
  if (m_hBackDC) ::DeleteDC(m_hBackDC);
  if (m_hSkinDC) ::DeleteDC(m_hSkinDC);
  m_hBackDC = m_hSkinDC = NULL;
  m_hBackBitmap = m_hPrevBitmap = NULL;
  Default();
}

void CSkinScrollBar::OnPaint() {
  CPaintDC dc(this);
  if (m_hBackDC) ::BitBlt(dc.m_hDC, 0, 0, m_nBackWidth, m_nBackHeight, m_hBackDC, 0, 0, SRCCOPY);
}

void CSkinScrollBar::OnLButtonDown(UINT, CPoint point) { Apply(m_model.ButtonDown(point.x, point.y)); }

// In a window class that takes double clicks, the second of two quick presses arrives as this
// message, so without the forward it would be lost.
void CSkinScrollBar::OnLButtonDblClk(UINT nFlags, CPoint point) { OnLButtonDown(nFlags, point); }

void CSkinScrollBar::OnLButtonUp(UINT, CPoint) { Apply(m_model.ButtonUp()); }

void CSkinScrollBar::OnMouseMove(UINT, CPoint point) { Apply(m_model.MouseMove(point.x, point.y)); }

void CSkinScrollBar::OnSize(UINT, int cx, int cy) {
  m_model.Layout(cx, cy);
  Default();
}

void CSkinScrollBar::OnTimer(UINT nIDEvent) {
  if (nIDEvent != kRepeatTimer) return;
  // IsWindowVisible also looks at the parents, so hiding the panel during a press ends the repeat.
  if (!IsWindowVisible()) {
    KillTimer(kRepeatTimer);
    return;
  }
  Apply(m_model.RepeatTick());
}

// TRUE tells Windows the background is done; OnPaint copies the whole image, and a fill before it
// would flicker.
BOOL CSkinScrollBar::OnEraseBkgnd(CDC*) { return TRUE; }

LRESULT CSkinScrollBar::OnMouseLeave(WPARAM, LPARAM) {
  Apply(m_model.MouseLeave());
  return 0;
}
