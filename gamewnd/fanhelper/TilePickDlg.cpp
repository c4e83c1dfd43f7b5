/*
 * Runs the modal tile picker: it copies the face sheet into its own bitmap, shows it, and ends
 * with IDOK and m_picked filled when a tile is clicked. A click elsewhere or a right click
 * cancels.
 */
#include "gamewnd/fanhelper/TilePickDlg.h"

#include <cstring>

#include "client/GameTheme.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CTilePickDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CTilePickDlg::CTilePickDlg(IClientFrame* pFrame, const RECT& placement, CWnd* pParent)
    : CDialog(IDD_TILE_PICK, pParent),
      m_hMemDC(NULL),
      m_hBitmap(NULL),
      m_hOldBitmap(NULL),
      m_rcPlace(placement),
      m_pFrame(pFrame) {
  // Stays all zero unless a tile is clicked, so callers should read it after IDOK.
  std::memset(&m_picked, 0, sizeof m_picked);
}

CTilePickDlg::~CTilePickDlg() { FreeBuffer(); }

// Runs from OnDestroy, the destructor and a failed OnCreate; clearing the handles makes a repeated
// call harmless. The bitmap is deselected first, since GDI cannot delete one still selected into a
// DC.
void CTilePickDlg::FreeBuffer() {
  if (m_hMemDC) {
    if (m_hOldBitmap) SelectObject(m_hMemDC, m_hOldBitmap);
    DeleteDC(m_hMemDC);
  }
  if (m_hBitmap) DeleteObject(m_hBitmap);
  m_hMemDC = NULL;
  m_hBitmap = m_hOldBitmap = NULL;
}

int CTilePickDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  m_layout = TILE_PICK_LAYOUT();
  HDC screen = ::GetDC(NULL);
  m_hMemDC = CreateCompatibleDC(screen);
  int w = m_rcPlace.right - m_rcPlace.left, h = m_rcPlace.bottom - m_rcPlace.top;
  // An empty or inverted placement still gets a bitmap of at least 1 x 1.
  if (m_hMemDC) m_hBitmap = CreateCompatibleBitmap(screen, w > 0 ? w : 1, h > 0 ? h : 1);
  ::ReleaseDC(NULL, screen);
  if (!m_hMemDC || !m_hBitmap) {
    FreeBuffer();
    return -1;
  }
  m_hOldBitmap = (HBITMAP)SelectObject(m_hMemDC, m_hBitmap);
  return 0;
}

BOOL CTilePickDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Replaces the template's position and size with the placement, given in screen coordinates by
  // the fan helper.
  MoveWindow(m_rcPlace.left, m_rcPlace.top, m_rcPlace.right - m_rcPlace.left, m_rcPlace.bottom - m_rcPlace.top);
  return TRUE;
}

void CTilePickDlg::OnDestroy() {
  FreeBuffer();
  CDialog::OnDestroy();
}

// Reports the background as erased, so nothing flashes before OnPaint copies the faces.
BOOL CTilePickDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The faces are copied into the dialog's own image under the sprite lock
// (the theme's shared DC), then onto the screen.
void CTilePickDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL;
  if (dc && m_hMemDC && theme) {
    {
      CSpriteLock lock(m_pFrame);
      theme->BitBlt(m_hMemDC, 0, 0, TILE_PICK_WIDTH, TILE_PICK_PAINT_HEIGHT, theme->Bitmap(TI_FANHELPERTILE), 0, 0,
                    SRCCOPY);
    }
    ::BitBlt(dc, 0, 0, TILE_PICK_WIDTH, TILE_PICK_PAINT_HEIGHT, m_hMemDC, 0, 0, SRCCOPY);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CTilePickDlg::OnLButtonDown(UINT, CPoint point) {
  // TilePickAt fills m_picked before OnOK ends the modal loop.
  if (TilePickAt(m_layout, point.x, point.y, &m_picked))
    OnOK();
  else
    OnCancel();
  Default();
}

void CTilePickDlg::OnRButtonDown(UINT, CPoint) {
  OnCancel();
  Default();
}
