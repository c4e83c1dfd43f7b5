/*
 * Animates short texts over a host window. AddText queues a text in m_rings and starts the timer;
 * on a tick m_rings works through the private INoticeBubbles callbacks of this class, the host
 * repaints the area of the running bubbles, and PaintBubbles draws them over it. The timer stops
 * once Tick reports nothing left to do. Create must succeed before a bubble can start, as Start
 * needs the host.
 */
#include "platform/ui/QMNoticeOverlay.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CQMNoticeOverlay, CWnd)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMNoticeOverlay::CQMNoticeOverlay()
    : m_nStartPercent(0), m_nTopPercent(0), m_nCentreX(0), m_nLife(0), m_crText(COLORREF(-1)),
      m_crOutline(COLORREF(-1)), m_bTimer(FALSE) {}

CQMNoticeOverlay::~CQMNoticeOverlay() {
  // Destroyed here, while the object is still a CQMNoticeOverlay, so that OnDestroy is still
  // reached and stops the timer.
  if (m_hWnd) DestroyWindow();
}

BOOL CQMNoticeOverlay::Create(CWnd* pHost) {
  if (!pHost || !pHost->GetSafeHwnd()) return FALSE;
  // Without WS_VISIBLE the window stays hidden; it serves to receive the timer and to find the
  // host through GetParent.
  return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, CRect(0, 0, 0, 0), pHost, 0);
}

int CQMNoticeOverlay::AddText(LPCSTR lpszText) {
  if (!m_rings.AddText(lpszText, *this)) return 0;
  StartTimer();
  return 1;
}

bool CQMNoticeOverlay::Start(int slot, const char* text) {
  CWnd* host = m_hWnd ? GetParent() : NULL;
  if (!host) return false;
  // The font is made once, at the first bubble, from the host's font or else the stock GUI font.
  // Size, weight and face are then replaced, and the other attributes stay.
  if (!m_font.GetSafeHandle()) {
    LOGFONTA lf = {};
    HFONT hostFont = reinterpret_cast<HFONT>(host->SendMessage(WM_GETFONT, 0, 0));
    if (!hostFont || !::GetObjectA(hostFont, sizeof lf, &lf)) ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfHeight = -20;
    lf.lfWidth = 0;
    lf.lfWeight = 1000;
    std::strcpy(lf.lfFaceName, "楷体_GB2312");
    m_font.CreateFontIndirect(&lf);
  }
  if (!m_nLife) m_nLife = 7000;
  // -1 marks a colour as unset because 0 is a real colour, black. The defaults are written into
  // the members and so hold for later bubbles too.
  if (m_crText == COLORREF(-1)) m_crText = 0xFFFF;
  if (m_crOutline == COLORREF(-1)) m_crOutline = 0;
  if (!m_bubbles[slot].Init(text, host, m_nTopPercent, m_nStartPercent, m_nCentreX, m_nLife, &m_font, m_crText,
                            m_crOutline))
    return false;
  StartTimer();
  return true;
}

void CQMNoticeOverlay::StartTimer() {
  if (!m_hWnd) return;
  // Setting a timer under the same id replaces the running one, so repeated calls do not pile up
  // timers.
  SetTimer(NOTICE_TIMER_ID, NOTICE_TIMER_MS);
  m_bTimer = TRUE;
}

void CQMNoticeOverlay::StopTimer() {
  if (m_hWnd && m_bTimer) KillTimer(NOTICE_TIMER_ID);
  m_bTimer = FALSE;
}

void CQMNoticeOverlay::OnTimer(UINT nIDEvent) {
  if (nIDEvent != NOTICE_TIMER_ID) {
    Default();
    return;
  }
  if (!m_rings.Tick(*this)) {
    StopTimer();
    return;
  }
  // The area of the bubbles still running is drawn again.
  CRect area(0, 0, 0, 0);
  // UnionRect ignores an empty rectangle, so the first running bubble simply replaces the empty
  // start value.
  for (int i = 0; i < NOTICE_BUBBLES; ++i) {
    if (m_bubbles[i].IsDone()) continue;
    const RECT r = m_bubbles[i].GetRect();
    area.UnionRect(&area, &r);
  }
  CWnd* host = GetParent();
  if (!host || area.IsRectEmpty()) return;
  // The erase removes the text drawn at the previous step; otherwise PaintBubbles would copy it
  // back as part of the background.
  host->InvalidateRect(&area, TRUE);
  // The host paints what lies under the bubbles, then the bubbles go over it.
  host->UpdateWindow();
  PaintBubbles();
}

void CQMNoticeOverlay::PaintBubbles() {
  CWnd* host = m_hWnd ? GetParent() : NULL;
  if (!host) return;
  HDC dc = ::GetDC(host->GetSafeHwnd());
  if (!dc) return;
  HBRUSH text = ::CreateSolidBrush(m_crText);
  HBRUSH outline = ::CreateSolidBrush(m_crOutline);
  for (int i = 0; i < NOTICE_BUBBLES; ++i) {
    const CQMNoticeBubble& b = m_bubbles[i];
    HDC mem = b.GetMemoryDC();
    if (b.IsDone() || !mem || !b.GetTextRegion()) continue;
    const RECT r = b.GetRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    // What the host shows there, with the outlined text over it, blended
    // back at the bubble's fade.
    ::BitBlt(mem, 0, 0, w, h, dc, r.left, r.top, SRCCOPY);
    // A copy is moved, since the region belongs to the bubble. Its box then starts at 2,2, which
    // leaves room for the outline on the left and top.
    HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
    RECT box;
    ::CombineRgn(shape, b.GetTextRegion(), NULL, RGN_COPY);
    ::GetRgnBox(shape, &box);
    ::OffsetRgn(shape, 2 - box.left, 2 - box.top);
    // The outline: the text's shape moved up to 2 pixels every way.
    HRGN around = ::CreateRectRgn(0, 0, 0, 0);
    HRGN moved = ::CreateRectRgn(0, 0, 0, 0);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        // Drops just the four corner offsets, where 4 + 4 is 8, and keeps 21 of the 25, which
        // rounds the outline.
        if (dx * dx + dy * dy > 5) continue;
        ::CombineRgn(moved, shape, NULL, RGN_COPY);
        ::OffsetRgn(moved, dx, dy);
        ::CombineRgn(around, around, moved, RGN_OR);
      }
    ::FillRgn(mem, around, outline);
    ::FillRgn(mem, shape, text);
    ::DeleteObject(moved);
    ::DeleteObject(around);
    ::DeleteObject(shape);
    // A fade of 2.5 per step at step 40 is 100, giving an alpha of 155. From 255 on the alpha is
    // held at 0, as a negative value would wrap round in the BYTE and show the text again.
    const double fade = b.GetFadePerStep() * b.GetCurrentStep();
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(fade >= 255 ? 0 : 255 - int(fade)), 0};
    ::AlphaBlend(dc, r.left, r.top, w, h, mem, 0, 0, w, h, blend);
  }
  ::DeleteObject(text);
  ::DeleteObject(outline);
  ::ReleaseDC(host->GetSafeHwnd(), dc);
}

void CQMNoticeOverlay::OnDestroy() {
  // The window handle is still valid here, which KillTimer needs.
  StopTimer();
  Default();
}
