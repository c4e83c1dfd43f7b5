/*
 * Shows a text bubble by measuring the text, building window-shaped regions from the result and
 * painting into them. ShowTip stores the request, then BuildRegions turns it into the layout, the
 * placement, the body and shadow regions and the window origin; OnPaint only reads what
 * BuildRegions left in the members. When no DC can be had, ShowTip parks the request in those
 * members and a timer calls it again. Create has to run first, since it makes the window and the
 * fonts that measuring and painting both use.
 */
#include "gamewnd/BalloonTip.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CBalloonTip, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEACTIVATE()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

const UINT_PTR kHideTimer = 1;
const UINT_PTR kDeferTimer = 2;
const UINT kDeferMs = 50;

// Measures in the font selected into a DC.
class CDCMeasure : public IBalloonMeasure {
 public:
  explicit CDCMeasure(HDC dc) : m_dc(dc) {}
  int CharWidthA() override {
    INT w = 0;
    // A failed call gives 0, which DrawWrappedText takes as a reason to draw nothing.
    return ::GetCharWidthA(m_dc, 'a', 'a', &w) ? w : 0;
  }
  void TextExtent(const char* text, size_t len, int* cx, int* cy) override {
    SIZE s = {0, 0};
    ::GetTextExtentPoint32A(m_dc, text, static_cast<int>(len), &s);
    *cx = s.cx;
    *cy = s.cy;
  }

 private:
  HDC m_dc;
};

// A positive height asks GDI for the cell height, so 12 and 14 include the internal leading.
BOOL MakeTipFont(CFont* font, int height, int weight) {
  return font->CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_STROKE_PRECIS,
                          CLIP_STROKE_PRECIS, DRAFT_QUALITY, VARIABLE_PITCH, "宋体");
}

}  // namespace

// Both shadow offsets start at 0, so BuildRegions yields an empty shadow region with these
// defaults.
CBalloonTip::CBalloonTip()
    : m_crText(0),
      m_bClickHides(1),
      m_bVisible(0),
      m_nCorner(0),
      m_pOwner(NULL),
      m_nShowTime(2000),
      m_nBorderWidth(1),
      m_crBorder(0x3C3C3C),
      m_crFill(0xDCDCDC),
      m_nEllipseW(12),
      m_nEllipseH(12),
      m_nShadowY(0),
      m_nShadowX(0),
      m_nShadowPercent(25),
      m_ptBody{0, 0},
      m_nX(0),
      m_nY(0),
      m_nTargetX(0),
      m_nTargetY(0),
      m_ptWindow{0, 0},
      m_nAtCursor(0),
      m_nPlacement(-1),
      m_geometry() {
  SetOpacity(70);
}

CBalloonTip::~CBalloonTip() {}

BOOL CBalloonTip::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  // The class has no background brush, so the whole shape depends on OnPaint filling it.
  LPCSTR cls = AfxRegisterWndClass(0, 0, 0, 0);
  BOOL ok = CreateEx(0, cls, "", WS_POPUP | WS_SYSMENU, 0, 0, 0, 0, pOwner->GetSafeHwnd(), NULL);
  // Fonts left from an earlier Create are kept, because creating over a held handle would lose it.
  if (!m_fontNormal.m_hObject) MakeTipFont(&m_fontNormal, 12, FW_NORMAL);
  if (!m_fontLarge.m_hObject) MakeTipFont(&m_fontLarge, 14, 450);
  CopyFont(&m_fontLarge);
  return ok;
}

void CBalloonTip::SetBorder(COLORREF crBorder, int nWidth) {
  m_crBorder = crBorder;
  m_nBorderWidth = nWidth;
}

// Makes an independent font from the source's description, so m_fontText can be replaced without
// touching the two stock fonts. If the source has no handle or can't be read, the current text
// font stays.
void CBalloonTip::CopyFont(CFont* pFrom) {
  LOGFONTA lf;
  if (!pFrom->m_hObject || !pFrom->GetLogFont(&lf)) return;
  m_fontText.DeleteObject();
  m_fontText.CreateFontIndirect(&lf);
}

// Call this before ShowTip: the body is sized with whatever font is held at that moment.
void CBalloonTip::SelectFont(int nFont) {
  if (nFont == 0)
    CopyFont(&m_fontNormal);
  else if (nFont == 1)
    CopyFont(&m_fontLarge);
}

CDC* CBalloonTip::AcquireDC() { return m_hWnd ? GetDC() : NULL; }

BOOL CBalloonTip::ApplyOpacity() {
  // Taking the style off and putting it on again starts the window with fresh layered attributes
  // before the alpha is set.
  ModifyStyleEx(WS_EX_LAYERED, 0);
  ModifyStyleEx(0, WS_EX_LAYERED);
  typedef BOOL(WINAPI * SetLayered)(HWND, COLORREF, BYTE, DWORD);
  HMODULE user = ::LoadLibraryA("User32.DLL");
  if (!user) return FALSE;
  // The call is looked up by name, so the program still starts on a system whose User32 does not
  // export it.
  SetLayered set =
      reinterpret_cast<SetLayered>(reinterpret_cast<void*>(::GetProcAddress(user, "SetLayeredWindowAttributes")));
  if (set) set(m_hWnd, 0, static_cast<BYTE>(m_layout.Alpha()), LWA_ALPHA);
  ::FreeLibrary(user);
  return set != NULL;
}

void CBalloonTip::ShowTip(LPCSTR lpszText, int x, int y, int tx, int ty, int nCorner) {
  // Stored before the DC test, because the deferred retry in OnTimer reads the request back from
  // these members.
  m_nX = x;
  m_nY = y;
  m_nTargetX = tx;
  m_nTargetY = ty;
  m_nCorner = nCorner;
  const char* text = lpszText ? lpszText : "";
  CDC* pDC = AcquireDC();
  if (!pDC) {
    // no DC yet: timer 2 tries again
    m_strText = text;
    SetTimer(kDeferTimer, kDeferMs);
    // The show time already runs while the tip waits; a retry that succeeds starts it again in
    // full.
    if (m_nShowTime > 0) SetTimer(kHideTimer, m_nShowTime);
    return;
  }
  // The DC was only a probe; BuildRegions gets its own.
  ReleaseDC(pDC);
  std::string shown = text;  // the text may be our own, which Hide empties
  // Hiding first stops the previous tip's timer, which could otherwise cut the new one short, and
  // keeps the old shape off the screen while it changes.
  Hide();
  ApplyOpacity();
  m_strText = shown;
  // Needs m_strText in place, since it measures that member, and must precede the move, which uses
  // its region and origin.
  BuildRegions();
  CRect box;
  m_rgnBody.GetRgnBox(&box);
  // A pop-up is positioned in screen coordinates, while m_ptWindow is in the owner's client
  // coordinates.
  POINT origin = {m_ptWindow.x, m_ptWindow.y};
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->ClientToScreen(&origin);
  // Region coordinates start at the window's corner, so the box's right and bottom edges are the
  // size: right 120 with a shadow offset of 4 gives a width of 124.
  MoveWindow(origin.x, origin.y, box.right + m_nShadowX, box.bottom + m_nShadowY, TRUE);
  ShowWindow(SW_SHOWNOACTIVATE);
  m_bVisible = 1;
  if (m_nShowTime > 0) {
    KillTimer(kHideTimer);
    SetTimer(kHideTimer, m_nShowTime);
  }
}

// Also works before the window exists, when it only clears the state. The regions are left for
// BuildRegions to replace.
void CBalloonTip::Hide() {
  m_strText.clear();
  m_layout.m_rcText = {0, 0, 0, 0};
  m_drawnLines.clear();
  if (m_hWnd) {
    KillTimer(kHideTimer);
    ShowWindow(SW_HIDE);
  }
  m_bVisible = 0;
}

void CBalloonTip::BuildRegions() {
  m_rgnBody.DeleteObject();
  m_rgnShadow.DeleteObject();
  {
    CDC* pDC = GetDC();
    // The measuring object reads the selected font, so the font goes in before LayoutText and
    // comes out before the DC is released.
    HGDIOBJ old = ::SelectObject(pDC->m_hDC, m_fontText.m_hObject);
    CDCMeasure measure(pDC->m_hDC);
    m_layout.LayoutText(m_strText.data(), m_strText.size(), measure);
    ::SelectObject(pDC->m_hDC, old);
    ReleaseDC(pDC);
  }
  const int W = m_layout.m_nBodyWidth, H = m_layout.m_nBodyHeight;
  m_ptBody = CBalloonLayout::GetBodyOrigin(m_nX, m_nY, m_nCorner, W, H);
  m_nPlacement = CBalloonLayout::ChoosePlacement(m_nTargetX, m_nTargetY, m_ptBody.x, m_ptBody.y, W, H);
  m_geometry = m_layout.CalcPlacement(m_nPlacement, m_nTargetX, m_nTargetY, m_ptBody.x, m_ptBody.y);
  m_ptWindow = m_geometry.origin;

  POINT pointer[3] = {{m_geometry.tip.x, m_geometry.tip.y},
                      {m_geometry.base1.x, m_geometry.base1.y},
                      {m_geometry.base2.x, m_geometry.base2.y}};
  CRgn pointerRgn, shape;
  pointerRgn.CreatePolygonRgn(pointer, 3, ALTERNATE);
  const BALLOON_RECT& b = m_geometry.body;
  shape.CreateRoundRectRgn(b.left, b.top, b.right, b.bottom, m_nEllipseW, m_nEllipseH);
  BALLOON_RECT& t = m_layout.m_rcText;
  // Moves the text rectangle from body to window coordinates: left 8 in a body starting at 10
  // becomes 18. The four sums are complete before the assignment, so reading t while replacing it
  // is fine.
  t = {t.left + b.left, t.top + b.top, t.right + b.left, t.bottom + b.top};

  // CombineRgn needs a destination that already exists, hence the empty region here and for the
  // shadow.
  m_rgnBody.CreateRectRgn(0, 0, 0, 0);
  m_rgnBody.CombineRgn(&shape, &pointerRgn, RGN_OR);
  m_rgnShadow.CreateRectRgn(0, 0, 0, 0);
  m_rgnShadow.CopyRgn(&m_rgnBody);
  m_rgnShadow.OffsetRgn(m_nShadowX, m_nShadowY);
  // Cuts the body out of its shifted copy, leaving just the strip that shows beside it.
  m_rgnShadow.CombineRgn(&m_rgnShadow, &m_rgnBody, RGN_DIFF);
  // A separate region is handed over so that the body and shadow members remain ours for painting.
  HRGN window = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(window, static_cast<HRGN>(m_rgnShadow.m_hObject), static_cast<HRGN>(m_rgnBody.m_hObject), RGN_OR);
  SetWindowRgn(window, TRUE);  // the window owns it from here on
}

// The caller must have selected the text font. The extent of the whole text serves only as an
// emptiness test and as the source of the line height.
void CBalloonTip::DrawWrappedText(CDC* pDC, const RECT& rc) {
  CDCMeasure measure(pDC->m_hDC);
  int cx = 0, cy = 0;
  measure.TextExtent(m_strText.data(), m_strText.size(), &cx, &cy);
  const int c = measure.CharWidthA();
  m_drawnLines.clear();
  if (cx <= 0 || cy <= 0 || c <= 0) return;
  m_drawnLines = m_layout.WrappedLines(m_strText.data(), m_strText.size(), {rc.left, rc.top, rc.right, rc.bottom}, c, cy);
  for (const BALLOON_LINE& line : m_drawnLines) {
    // Each line starts at its own top but shares the bottom edge; DT_EDITCONTROL leaves out a last
    // line that would be only partly visible.
    RECT r = {rc.left, line.top, rc.right, rc.bottom};
    ::DrawTextA(pDC->m_hDC, line.text.data(), static_cast<int>(line.text.size()), &r, DT_EDITCONTROL);
  }
}

void CBalloonTip::OnPaint() {
  // Constructed even when nothing is drawn, because it validates the update area; without that
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (!m_bVisible) {
    ShowWindow(SW_HIDE);
    return;
  }
  CBrush fill, border, shadow;
  fill.CreateSolidBrush(m_crFill);
  border.CreateSolidBrush(m_crBorder);
  // The shadow's grey darkens with the percentage: 25 gives 255 * 75 / 100, rounded to 191.
  const int g = ::MulDiv(255, 100 - m_nShadowPercent, 100);
  shadow.CreateSolidBrush(RGB(g, g, g));
  if (m_rgnBody.m_hObject) {
    ::FillRgn(dc.m_hDC, static_cast<HRGN>(m_rgnBody.m_hObject), static_cast<HBRUSH>(fill.m_hObject));
    ::FrameRgn(dc.m_hDC, static_cast<HRGN>(m_rgnBody.m_hObject), static_cast<HBRUSH>(border.m_hObject),
               m_nBorderWidth, m_nBorderWidth);
  }
  if (m_rgnShadow.m_hObject)
    ::FillRgn(dc.m_hDC, static_cast<HRGN>(m_rgnShadow.m_hObject), static_cast<HBRUSH>(shadow.m_hObject));
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  ::SetTextColor(dc.m_hDC, m_crText);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, m_fontText.m_hObject);
  const BALLOON_RECT& t = m_layout.m_rcText;
  RECT rc = {t.left, t.top, t.right, t.bottom};
  if (m_layout.m_bSingleLine) {
    m_drawnLines.clear();
    ::DrawTextA(dc.m_hDC, m_strText.data(), static_cast<int>(m_strText.size()), &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  } else {
    DrawWrappedText(&dc, rc);
  }
  ::SelectObject(dc.m_hDC, old);
}

void CBalloonTip::OnTimer(UINT nIDEvent) {
  if (nIDEvent == kHideTimer) {
    Hide();
  } else if (nIDEvent == kDeferTimer) {
    // Killed before the retry, since ShowTip sets this timer again if there is still no DC.
    KillTimer(kDeferTimer);
    // ShowTip rewrites m_strText, so it is given a copy.
    const std::string text = m_strText;
    ShowTip(text.c_str(), m_nX, m_nY, m_nTargetX, m_nTargetY, m_nCorner);
  }
  Default();
}

// With click-hides set the owner hears nothing of the click; otherwise it is sent on and handled
// before this returns.
void CBalloonTip::PassClick(UINT message, UINT nFlags, CPoint point) {
  if (m_bClickHides)
    Hide();
  else if (m_pOwner && m_pOwner->m_hWnd)
    m_pOwner->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CBalloonTip::OnLButtonUp(UINT nFlags, CPoint point) { PassClick(WM_LBUTTONUP, nFlags, point); }

void CBalloonTip::OnRButtonUp(UINT nFlags, CPoint point) { PassClick(WM_RBUTTONUP, nFlags, point); }

// MA_NOACTIVATE does not swallow the click, so the button-up handlers still get it.
int CBalloonTip::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

void CBalloonTip::OnClose() {
  // The system close is the table's to decide; the tip stays.
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->PostMessage(WM_CLOSE);
}
