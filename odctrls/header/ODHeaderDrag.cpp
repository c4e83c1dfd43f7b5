/*
 * Draws and places the two popups of a column drag. The image window keeps a copy of the item but
 * only borrows the header, which it asks for colours, font, sort state and the drawing itself at
 * each paint, so the header must outlive it. The marker is a solid-coloured window cut to two
 * arrows by a region. Construction registers the window class, then Create makes a window that is
 * still hidden; MoveTo shows the marker, while the image is left for its user to show.
 */
#include "odctrls/header/ODHeaderDrag.h"

#include <cstring>

#include "odctrls/draw/ODMemDC.h"
#include "odctrls/header/HeaderLayout.h"
#include "odctrls/header/ODHeaderCtrl.h"

namespace {
const char* const kDragClass = "MFCODFHDragWnd";
const char* const kDropClass = "MFCODFHDropWnd";
}  // namespace

// -------------------------------------------------------------- drag image

BEGIN_MESSAGE_MAP(CODFHDragWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CODFHDragWnd::CODFHDragWnd() : m_pHeader(nullptr), m_nItem(-1), m_item{}, m_szText{} {
  if (!AfxRegisterNamedWndClass(kDragClass, CS_SAVEBITS, (HBRUSH)(COLOR_BTNFACE + 1))) AfxThrowResourceException();
}

BOOL CODFHDragWnd::Create(int left, int top, int right, int bottom, CODHeaderCtrl* header, int item, HDITEMA* hdi) {
  m_pHeader = header;
  m_nItem = item;
  if (hdi) {
    // The struct copy brings the caller's text pointer along, so pszText is redirected below to
    // m_szText.
    m_item = *hdi;
    // The text is the window's own copy.
    m_szText[0] = 0;
    // LPSTR_TEXTCALLBACKA is a marker value, not a readable address; such an item keeps an empty
    // text.
    if ((hdi->mask & HDI_TEXT) && hdi->pszText && hdi->pszText != LPSTR_TEXTCALLBACKA) {
      std::strncpy(m_szText, hdi->pszText, sizeof m_szText - 1);
      m_szText[sizeof m_szText - 1] = 0;
    }
    m_item.pszText = m_szText;
    m_item.cchTextMax = sizeof m_szText;
  }
  return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kDragClass, "", WS_POPUP | WS_DISABLED, left, top, right - left,
                  bottom - top, NULL, NULL);
}

BOOL CODFHDragWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CODFHDragWnd::OnPaint() {
  // Constructed before the early return because BeginPaint validates the update region; otherwise
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (!m_hWnd || !::IsWindowVisible(m_hWnd) || !m_pHeader) return;
  if (m_pHeader->IsDoubleBuffered()) {
    CODMemDC mem(&dc);
    Draw(&mem);
  } else {
    Draw(&dc);
  }
}

void CODFHDragWnd::Draw(CDC* pDC) {
  HDC dc = pDC->m_hDC;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  ::SetBkColor(dc, m_pHeader->GetFaceColor());
  ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, NULL, 0, NULL);
  HGDIOBJ oldFont = ::SelectObject(dc, m_pHeader->GetHeaderFont());
  HGDIOBJ oldPen = ::GetCurrentObject(dc, OBJ_PEN);
  ::SetTextColor(dc, m_pHeader->GetTextColor());
  m_pHeader->DrawBackground(pDC, &client);
  int direction = 0;
  const int sorted = m_pHeader->GetSortColumn(&direction);
  m_pHeader->DrawItemContent(pDC, &client, &m_item, sorted == m_nItem, direction);
  ::SelectObject(dc, oldPen);
  ::SelectObject(dc, oldFont);
}

// ------------------------------------------------------------- drop marker

BEGIN_MESSAGE_MAP(CODFHDropWnd, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The class has no brush of its own: a marker's brush dies with the marker,
// while the class outlives it.
CODFHDropWnd::CODFHDropWnd(COLORREF colour) : m_crColor(colour), m_hBrush(::CreateSolidBrush(colour)), m_nHeight(0) {
  if (!AfxRegisterNamedWndClass(kDropClass, CS_SAVEBITS, NULL)) AfxThrowResourceException();
}

CODFHDropWnd::~CODFHDropWnd() {
  if (m_hBrush) ::DeleteObject(m_hBrush);
}

BOOL CODFHDropWnd::Create(int headerHeight) {
  const DROP_MARKER shape = DropMarkerShape(headerHeight);
  // Kept for the erase handler's fill and for MoveTo, which derives the header height from it.
  m_nHeight = shape.height;
  if (!CreateEx(WS_EX_TOOLWINDOW, kDropClass, "", WS_POPUP | WS_DISABLED, 0, 0, DROP_MARKER_WIDTH, m_nHeight, NULL,
                NULL))
    return FALSE;
  POINT down[7], up[7];
  for (int i = 0; i < 7; ++i) {
    down[i] = POINT{shape.down[i].x, shape.down[i].y};
    up[i] = POINT{shape.up[i].x, shape.up[i].y};
  }
  HRGN a = ::CreatePolygonRgn(down, 7, WINDING), b = ::CreatePolygonRgn(up, 7, WINDING);
  // If either region is missing, the marker stays a plain rectangle and creation still succeeds.
  if (a && b) {
    ::CombineRgn(a, a, b, RGN_OR);
    if (::SetWindowRgn(m_hWnd, a, FALSE)) a = NULL;  // the window owns it now
  }
  // Non-null only when the window did not take the region; b was merely a source for the union.
  if (a) ::DeleteObject(a);
  if (b) ::DeleteObject(b);
  return TRUE;
}

BOOL CODFHDropWnd::OnEraseBkgnd(CDC* pDC) {
  const RECT r = {0, 0, DROP_MARKER_WIDTH, m_nHeight};
  ::FillRect(pDC->m_hDC, &r, m_hBrush);
  return TRUE;
}

void CODFHDropWnd::MoveTo(int x, int y) {
  // Undoes the extra height to rebuild the shape: a 24-pixel header gives a 44-pixel marker, and
  // the point (100, 12) puts its corner at (94, -10).
  const PIXEL_POINT at = DropMarkerOrigin(DropMarkerShape(m_nHeight - DROP_MARKER_EXTRA), x, y);
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}
