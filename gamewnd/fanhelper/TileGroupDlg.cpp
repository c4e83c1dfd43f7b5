/*
 * Edits three groups of tiles in a dialog, with m_nMode selecting the one that is painted, clicked
 * and sorted through CurrentGroup. A click stores a pointer to the tile in m_pClicked and opens
 * the picker window; the pick comes back through OnPick and overwrites that tile. The pointer
 * leads into the member arrays, so it is cleared whenever the mode changes or a sort moves the
 * tiles.
 */
#include "gamewnd/fanhelper/TileGroupDlg.h"

#include <algorithm>
#include <cstring>

#include "client/GameTheme.h"
#include "gamewnd/fanhelper/FanHelperHand.h"
#include "res/resource.h"

// ---- CTileGroupDlg

BEGIN_MESSAGE_MAP(CTileGroupDlg, CDialog)
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND(IDC_TILE_GROUP_MODE0, OnModeChange)
  ON_COMMAND(IDC_TILE_GROUP_MODE1, OnModeChange)
  ON_COMMAND(IDC_TILE_GROUP_MODE2, OnModeChange)
  ON_COMMAND(IDC_TILE_GROUP_SORT, OnSortGroup)
END_MESSAGE_MAP()

CTileGroupDlg::CTileGroupDlg(IClientFrame* pFrame, CWnd* pParent)
    : CDialog(IDD_TILE_GROUP, pParent),
      CTilePickListener(NULL),
      m_nGroup0(0),
      m_nGroup2(0),
      m_pPickWnd(NULL),
      m_pClicked(NULL),
      m_nMode(0),
      m_pFrame(pFrame) {
  // The listener base is constructed with NULL and gets its window here.
  m_pWnd = this;
  m_single.tile = {0, 0, 0};
  m_single.rect.SetRect(10, 20, 30, 43);
}

CTileGroupDlg::~CTileGroupDlg() {
  // The picker object is owned by the dialog and may have lost its window already, so the handle
  // is checked before the object is deleted.
  if (m_pPickWnd) {
    if (m_pPickWnd->m_hWnd) m_pPickWnd->DestroyWindow();
    delete m_pPickWnd;
  }
}

BOOL CTileGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pPickWnd = new CTilePickWnd(m_pFrame, this);
  // The picker is made before OnModeChange, which hides it and reads the radio buttons that the
  // base class has just set from m_nMode.
  m_pPickWnd->CreatePicker(this);
  OnModeChange();
  return TRUE;
}

void CTileGroupDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_TILE_GROUP_MODE0, m_nMode); }

void CTileGroupDlg::SetGroup(int group, const TILE_INFO* tiles, int n) {
  if (n < 0) n = 0;
  // Counts are clamped to 0 to 20, so 25 tiles store the first 20. The single tile takes tiles[0]
  // and keeps its old value when n is 0.
  if (n > GROUP_MAX) n = GROUP_MAX;
  TILE_GROUP_SPRITE* g = group == 0 ? m_aGroup0 : m_aGroup2;
  int& count = group == 0 ? m_nGroup0 : m_nGroup2;
  if (group == 1) {
    if (n > 0) m_single.tile = tiles[0];
    return;
  }
  for (int i = 0; i < n; ++i) g[i].tile = tiles[i];
  count = n;
  PlaceGroup(g, n);
}

TILE_GROUP_SPRITE* CTileGroupDlg::CurrentGroup(int* count) {
  switch (m_nMode) {
    case 0: *count = m_nGroup0; return m_aGroup0;
    case 2: *count = m_nGroup2; return m_aGroup2;
    // Also catches -1, which DDX_Radio stores when no button is checked.
    default: *count = 1; return &m_single;
  }
}

void CTileGroupDlg::PlaceGroup(TILE_GROUP_SPRITE* group, int n) {
  int step = m_pFrame->GetTheme()->m_aTileMetrics[3].width;
  // Tiles are 20 wide and must not overlap. With a step of 22 the third tile spans 54 to 74,
  // leaving gaps of 2 that hit nothing.
  if (step < 20) step = 20;
  for (int i = 0; i < n; ++i) group[i].rect.SetRect(10 + i * step, 20, 10 + i * step + 20, 20 + 23);
}

void CTileGroupDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  CGameTheme* theme = m_pFrame->GetTheme();
  int n = 0;
  TILE_GROUP_SPRITE* g = CurrentGroup(&n);
  if (dc && theme) {
    CSpriteLock lock(m_pFrame);
    for (int i = 0; i < n; ++i) {
      int col, row;
      // A tile without a face is not painted but keeps its place and can still be clicked.
      if (!CFanHelperHand::GetTileCell(g[i].tile, &col, &row)) continue;
      theme->BitBlt(dc, g[i].rect.left, g[i].rect.top, 20, 23, theme->Bitmap(TI_FANHELPERTILE), col * 20, row * 24,
                    SRCCOPY);
    }
  }
  ::EndPaint(m_hWnd, &ps);
}

void CTileGroupDlg::OnLButtonDown(UINT, CPoint point) {
  int n = 0;
  TILE_GROUP_SPRITE* g = CurrentGroup(&n);
  m_pClicked = NULL;
  for (int i = 0; i < n && !m_pClicked; ++i)
    if (g[i].rect.PtInRect(point)) m_pClicked = &g[i];
  if (!m_pPickWnd) return;
  if (m_pClicked) {
    CPoint at = point;
    ClientToScreen(&at);
    m_pPickWnd->ShowAt(SW_SHOW, at.x, at.y);
  } else {
    m_pPickWnd->ShowWindow(SW_HIDE);
  }
}

void CTileGroupDlg::OnPick(int code) {
  if (!m_pClicked || code == TILE_PICK_CANCELLED) return;
  // Suit and rank are derived from the code so that the three fields agree. m_pClicked stays set,
  // so a further pick replaces the same tile.
  m_pClicked->tile.nCode = code;
  m_pClicked->tile.nSuit = TileSuit((uint32_t)code);
  m_pClicked->tile.nRank = TileRank((uint32_t)code);
  RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTileGroupDlg::OnModeChange() {
  // Must come first: it moves the radio choice into m_nMode, which the lines below test.
  UpdateData(TRUE);
  for (int id = IDC_TILE_GROUP_SINGLE_FIRST; id <= IDC_TILE_GROUP_SINGLE_LAST; ++id)
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::ShowWindow(item, m_nMode == 1 ? SW_SHOW : SW_HIDE);
  if (HWND sort = ::GetDlgItem(m_hWnd, IDC_TILE_GROUP_SORT)) ::EnableWindow(sort, m_nMode != 1);
  if (m_pPickWnd && m_pPickWnd->m_hWnd) m_pPickWnd->ShowWindow(SW_HIDE);
  m_pClicked = NULL;
  RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTileGroupDlg::OnSortGroup() {
  if (m_nMode == 1) return;
  int n = 0;
  TILE_GROUP_SPRITE* g = CurrentGroup(&n);
  uint32_t hun = m_pFrame->GetHunTile();
  // 0 and 0xFFFF both stand for no wild tile.
  bool hasHun = hun != 0 && hun != 0xFFFF;
  // Wild tiles go first, the rest by code: with wild 0x120, the codes 0x150, 0x010, 0x120 become
  // 0x120, 0x010, 0x150.
  std::stable_sort(g, g + n, [&](const TILE_GROUP_SPRITE& a, const TILE_GROUP_SPRITE& b) {
    bool wa = hasHun && IsSameKindCode((uint32_t)a.tile.nCode, hun);
    bool wb = hasHun && IsSameKindCode((uint32_t)b.tile.nCode, hun);
    if (wa != wb) return wa;
    return a.tile.nCode < b.tile.nCode;
  });
  // The rectangles moved along with their tiles in the sort, so they are laid out again from the
  // left.
  PlaceGroup(g, n);
  m_pClicked = NULL;
  RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTileGroupDlg::OnDestroy() { CDialog::OnDestroy(); }
