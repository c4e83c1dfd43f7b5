/*
 * Shows the image-set 19 faces as a modeless popup and turns a mouse press into a tile code for a
 * listener. ShowAt measures the sheet and fills m_layout, which painting and hit testing both rely
 * on. A press stores its code in m_nPicked, reports it through Tell and then hides the window,
 * which stays created for the next ShowAt.
 */
#include "gamewnd/fanhelper/TilePickWnd.h"

#include "client/GameTheme.h"
#include "res/resource.h"

namespace {

const COLORREF FACE_KEY = RGB(0xFE, 0x02, 0xFE);
const UINT WM_TILE_PICKED = WM_USER + 101;

}  // namespace

// ---- CTilePickListener

void CTilePickListener::OnPicked(int* pCode) {
  // The message is only queued, so OnPick runs before the window handles it; without a window
  // OnPick still runs.
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->PostMessage(WM_TILE_PICKED, 2, 0);
  OnPick(pCode ? *pCode : TILE_PICK_CANCELLED);
}

// ---- CTilePickWnd

BEGIN_MESSAGE_MAP(CTilePickWnd, CDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CTilePickWnd::CTilePickWnd(IClientFrame* pFrame, CTilePickListener* pListener)
    : CDialog(IDD_TILE_PICK, NULL), m_pListener(pListener), m_nPicked(TILE_PICK_CANCELLED), m_pFrame(pFrame) {}

BOOL CTilePickWnd::CreatePicker(CWnd* pParent) { return Create(IDD_TILE_PICK, pParent); }

int CTilePickWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CDialog::OnCreate(lpCreateStruct); }

void CTilePickWnd::ShowAt(int nCmdShow, int x, int y) {
  if (!m_hWnd) return;
  BITMAP bm;
  HBITMAP faces = m_pFrame->GetTheme()->Bitmap(TI_TILEFACE19);
  // Without a measurable sheet the popup keeps its old place, layout and visibility.
  if (!faces || !::GetObjectA(faces, sizeof bm, &bm)) return;
  m_layout = TilePickPopupLayout(bm.bmWidth, bm.bmHeight);
  SetWindowPos(NULL, x - bm.bmWidth / 2, y, m_layout.windowW, m_layout.windowH, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(nCmdShow);
}

BOOL CTilePickWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTilePickWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  CGameTheme* theme = m_pFrame->GetTheme();
  if (dc && theme) {
    CSpriteLock lock(m_pFrame);
    // Nine columns and four rows with single pixels between them: cells of 20 by 24 give 188 by
    // 99.
    theme->TransparentBlt(dc, 0, 0, 9 * m_layout.cellW + 8, 4 * m_layout.cellH + 3, theme->Bitmap(TI_TILEFACE19), 0,
                          0, FACE_KEY);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CTilePickWnd::Tell() {
  if (m_pListener) m_pListener->OnPicked(&m_nPicked);
}

void CTilePickWnd::OnLButtonDown(UINT, CPoint point) {
  m_nPicked = TilePickPopupCodeAt(m_layout, point.x, point.y);
  Tell();
  Default();
  ShowWindow(SW_HIDE);
}

void CTilePickWnd::OnRButtonDown(UINT, CPoint) {
  m_nPicked = TILE_PICK_CANCELLED;
  Tell();
  ShowWindow(SW_HIDE);
  Default();
}
