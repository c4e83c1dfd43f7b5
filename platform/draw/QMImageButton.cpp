/*
 * Draws the button and turns its mouse and focus messages into state changes. Mouse handlers pass
 * each event to m_state, which answers with action bits that Apply carries out as capture changes
 * and repaints. The next Paint asks m_state for the strip cell and text colour. WM_PAINT and
 * owner-draw requests both end in Paint, so they give the same picture.
 */
#include "platform/draw/QMImageButton.h"

#include "platform/draw/BitmapHelpers.h"

namespace {

// The font of a button whose owner gave it none, made on first use.
HFONT DefaultFont() {
  // Both statics are set once, so a failed creation is remembered too and the stock GUI font
  // serves from then on. The size is in tenths of a point: 90 is 9 points.
  static CFont font;
  static const BOOL made = font.CreatePointFont(90, "宋体", NULL);
  return made ? static_cast<HFONT>(font.GetSafeHandle())
              : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace

BEGIN_MESSAGE_MAP(CQMImageButton, CButton)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CQMImageButton::CQMImageButton()
    : m_crText{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128), RGB(0, 0, 0)},
      m_crBack(GetSysColor(COLOR_BTNFACE)),
      m_nTextFormat(DT_CENTER),
      m_ptText{0, 0},
      m_ptIcon{0, 0},
      m_hStrip(NULL),
      m_pIcon(NULL) {}

CQMImageButton::~CQMImageButton() {}

BOOL CQMImageButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CButton::Create(text, style | BS_OWNERDRAW, rect, parent, id);
}

void CQMImageButton::Paint(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  const bool enabled = IsWindowEnabled() != FALSE;
  int stripWidth = 0, stripHeight = 0;
  if (m_hStrip && GetBitmapSize(m_hStrip, &stripWidth, &stripHeight)) {
    // A strip 200 pixels wide gives cells of 50, so the pressed cell, number 2, starts at x = 100.
    const int cell = stripWidth / 4;
    QMDrawBitmapTiled(dc, m_hStrip, 0, 0, client.right, client.bottom, m_state.Cell(enabled) * cell, 0,
                      cell, stripHeight);
  } else {
    dc->FillSolidRect(&client, m_crBack);
  }
  if (m_pIcon) m_pIcon->DrawKeyed(dc->GetSafeHdc(), NULL, m_ptIcon.x, m_ptIcon.y);

  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  // WM_GETFONT answers NULL when no font was set on the button, and DefaultFont steps in.
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), font ? font : DefaultFont());
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour =
      dc->SetTextColor(m_crText[m_state.TextColour(enabled, ::GetFocus() == m_hWnd)]);
  RECT r = client;
  // The whole rectangle moves, so centred text moves by the full offset: in a client 100 wide, an
  // x offset of 5 centres it on 55.
  OffsetRect(&r, m_ptText.x, m_ptText.y);
  dc->DrawText(text, &r, m_nTextFormat | DT_SINGLELINE | DT_VCENTER);
  // The DC may belong to the caller, as in DrawItem, so colour, mode and font are put back.
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
  ::SelectObject(dc->GetSafeHdc(), oldFont);
}

void CQMImageButton::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item && item->hDC) Paint(CDC::FromHandle(item->hDC));
}

void CQMImageButton::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

bool CQMImageButton::Inside(CPoint point) const {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  // The right and bottom edges count as outside: with a client 80 wide, x = 79 is inside and 80 is
  // not.
  return PtInRect(&client, point) != FALSE;
}

void CQMImageButton::Apply(uint32_t actions) {
  if (actions & BUTTON_CAPTURE) SetCapture();
  // Windows sends WM_CAPTURECHANGED during this call, so OnCaptureChanged runs before it returns;
  // m_state has already cleared its captured flag by then.
  if (actions & BUTTON_RELEASE_CAPTURE) ::ReleaseCapture();
  if (actions & BUTTON_REDRAW) Invalidate(FALSE);
}

void CQMImageButton::OnMouseMove(UINT, CPoint point) {
  Apply(m_state.MouseMove(Inside(point)));
  Default();
}

void CQMImageButton::OnLButtonDown(UINT, CPoint) {
  // The state changes before the default handling, so any drawing done during Default already
  // shows the button pressed.
  Apply(m_state.ButtonDown());
  Default();
}

void CQMImageButton::OnLButtonUp(UINT, CPoint point) {
  // The button's own handling (the click) comes first, while the capture
  // it took is still held.
  Default();
  Apply(m_state.ButtonUp(Inside(point)));
}

void CQMImageButton::OnCaptureChanged(CWnd* wnd) {
  // Taking the capture again while holding it reports this same window as the new owner; that is
  // no loss and the flag must stay set.
  if (wnd == NULL || wnd->GetSafeHwnd() != m_hWnd) m_state.CaptureLost();
  Default();
}

void CQMImageButton::OnSetFocus(CWnd*) {
  Default();
  // Focus selects its own text colour, so gaining or losing it needs a repaint.
  Invalidate(FALSE);
}

void CQMImageButton::OnKillFocus(CWnd*) {
  Default();
  Invalidate(FALSE);
}
