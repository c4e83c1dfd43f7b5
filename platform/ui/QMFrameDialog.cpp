/*
 * Paints and hit-tests a dialog's frame from a set of bitmaps. LoadFrameBitmaps stores the handles
 * and their sizes, and the sizes in m_layout then drive the client area, the piece positions and
 * the hit test. Mouse messages change the hover and press flags and redraw through DrawFrame.
 * Without pictures the sizes are zero, so the frame takes no room, DrawFrame does nothing and the
 * background is erased the default way. Pictures loaded after the window exists change its client
 * area only at the next WM_NCCALCSIZE.
 */
#include "platform/ui/QMFrameDialog.h"

#include "platform/draw/BitmapHelpers.h"
#include "res/resource.h"

namespace {

const COLORREF FRAME_KEY = RGB(255, 0, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CQMFrameDialog, CDialog)
  ON_WM_NCPAINT()
  ON_WM_NCACTIVATE()
  ON_WM_NCCALCSIZE()
  ON_WM_NCHITTEST()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONUP()
  ON_WM_NCRBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMFrameDialog::CQMFrameDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_hBitmaps(), m_bCloseHover(FALSE), m_bClosePressed(FALSE),
      m_bDrawCaption(TRUE) {}

CQMFrameDialog::~CQMFrameDialog() { DeleteFrameBitmaps(); }

BOOL CQMFrameDialog::LoadFrameBitmaps() {
  DeleteFrameBitmaps();
  for (int i = 0; i < FRAME_PIECES; ++i) {
    // The resource ids must be consecutive and in the order of the piece constants: piece 3 is
    // IDB_TIP_TOPLEFT + 3.
    m_hBitmaps[i] = ::LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_TIP_TOPLEFT + i));
    int w = 0, h = 0;
    if (!m_hBitmaps[i] || !GetBitmapSize(m_hBitmaps[i], &w, &h)) {
      // Dropping the whole set keeps it all or nothing, which is why HasFrameBitmaps can test a
      // single handle.
      DeleteFrameBitmaps();
      return FALSE;
    }
    m_layout.m_sizes[i] = CSize(w, h);
  }
  return TRUE;
}

void CQMFrameDialog::DeleteFrameBitmaps() {
  for (int i = 0; i < FRAME_PIECES; ++i) {
    if (m_hBitmaps[i]) ::DeleteObject(m_hBitmaps[i]);
    // Cleared handles make repeated calls harmless; OnDestroy and the destructor both come here.
    m_hBitmaps[i] = NULL;
    m_layout.m_sizes[i] = CSize(0, 0);
  }
}

BOOL CQMFrameDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ModifyStyle(WS_SYSMENU | WS_BORDER, 0);
  return TRUE;
}

CSize CQMFrameDialog::WindowSize() const {
  CRect rc;
  GetWindowRect(&rc);
  return CSize(rc.Width(), rc.Height());
}

CPoint CQMFrameDialog::ToWindow(CPoint pt) const {
  CRect rc;
  GetWindowRect(&rc);
  // For a window at (100, 50) the screen point (130, 60) becomes (30, 10).
  return CPoint(pt.x - rc.left, pt.y - rc.top);
}

CRect CQMFrameDialog::GetCloseRect() const { return m_layout.CloseRect(WindowSize().cx); }

void CQMFrameDialog::DrawFrame() {
  if (!m_hWnd || !HasFrameBitmaps()) return;
  // The window DC has its origin at the window's corner, so the layout's window coordinates are
  // used unchanged.
  HDC dc = ::GetWindowDC(m_hWnd);
  if (!dc) return;
  const CSize size = WindowSize();
  for (int piece = FRAME_TOP_LEFT; piece <= FRAME_BOTTOM_RIGHT; ++piece) {
    const FramePlace p = m_layout.Place(piece, size.cx, size.cy);
    if (p.tiled)
      DrawSkinBitmap(dc, &p.rect, m_hBitmaps[piece], 3, NULL);
    else
      DrawTransparentBitmap(m_hBitmaps[piece], FRAME_KEY, 1, dc, p.rect.left, p.rect.top, p.rect.Width(),
                            p.rect.Height(), FALSE);
  }
  const CRect close = GetCloseRect();
  const int cell = CFrameDialogLayout::CloseCell(m_bCloseHover != 0, m_bClosePressed != 0);
  // The source x picks the cell: with a button 16 wide, cell 2 starts at 32.
  QMDrawBitmapPart(dc, m_hBitmaps[FRAME_CLOSE], close.left, close.top, cell * close.Width(), 0, close.Width(),
                   close.Height());
  ::ReleaseDC(m_hWnd, dc);
}

void CQMFrameDialog::OnNcPaint() { DrawFrame(); }

BOOL CQMFrameDialog::OnNcActivate(BOOL) {
  // The system's caption is never drawn over the frame.
  DrawFrame();
  // TRUE lets the activation change go ahead; FALSE would refuse a deactivation.
  return TRUE;
}

void CQMFrameDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  // The first rectangle (the whole RECT when wParam is 0) becomes the client.
  RECT& r = lpncsp->rgrc[0];
  const CSize* s = m_layout.m_sizes;
  r.left += s[FRAME_LEFT].cx;
  r.top += s[FRAME_TOP].cy;
  r.right -= s[FRAME_RIGHT].cx;
  r.bottom -= s[FRAME_BOTTOM].cy;
  // A window smaller than its two edges gets an empty client area instead of an inverted
  // rectangle.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
}

void CQMFrameDialog::SetHover(BOOL bHover) {
  // Hit tests arrive with every mouse move, so the frame is redrawn only when the look changes.
  if (m_bCloseHover == bHover) return;
  m_bCloseHover = bHover;
  DrawFrame();
}

UINT CQMFrameDialog::OnNcHitTest(CPoint point) {
  // A button released outside the window sends no WM_NCLBUTTONUP here, so the real key state
  // clears a stale press.
  if (m_bClosePressed && !(::GetAsyncKeyState(VK_LBUTTON) & 0x8000)) {
    m_bClosePressed = FALSE;
    DrawFrame();
  }
  const CSize size = WindowSize();
  switch (m_layout.HitTest(ToWindow(point), size.cx, size.cy)) {
    case FRAME_HIT_CLIENT:
      SetHover(FALSE);
      return HTCLIENT;
    case FRAME_HIT_CLOSE:
      SetHover(TRUE);
      // HTCLOSE would make the default handling track and draw a close button of its own.
      return HTSYSMENU;
    case FRAME_HIT_CAPTION:
      SetHover(FALSE);
      return HTCAPTION;
    default:
      SetHover(FALSE);
      return HTNOWHERE;
  }
}

void CQMFrameDialog::OnNcLButtonDown(UINT, CPoint point) {
  const BOOL pressed = GetCloseRect().PtInRect(ToWindow(point));
  if (pressed != m_bClosePressed) {
    m_bClosePressed = pressed;
    DrawFrame();
  }
  // The default handling starts the window move when the hit was on the caption.
  Default();
}

void CQMFrameDialog::OnNcLButtonUp(UINT, CPoint point) {
  m_bClosePressed = FALSE;
  DrawFrame();
  if (GetCloseRect().PtInRect(ToWindow(point))) {
    // OnCancel may end the dialog, so the message is not passed on afterwards.
    OnCancel();
    return;
  }
  Default();
}

void CQMFrameDialog::OnNcRButtonUp(UINT, CPoint) {
  Default();
  // Drawn last, so the frame covers whatever the default handling painted.
  DrawFrame();
}

BOOL CQMFrameDialog::OnEraseBkgnd(CDC* pDC) {
  if (!HasFrameBitmaps()) return (BOOL)Default();
  CRect rc;
  GetClientRect(&rc);
  DrawSkinBitmap(pDC->GetSafeHdc(), &rc, m_hBitmaps[FRAME_BACK], 3, NULL);
  return TRUE;
}

// The background is drawn while erasing, so painting only validates; an area left invalid would
// bring WM_PAINT again and again.
void CQMFrameDialog::OnPaint() { ::ValidateRect(m_hWnd, NULL); }

void CQMFrameDialog::OnSize(UINT, int, int) {
  Default();
  DrawFrame();
}

void CQMFrameDialog::OnDestroy() {
  DeleteFrameBitmaps();
  Default();
}
