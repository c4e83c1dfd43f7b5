/*
 * Feeds finished hands into a row model and paints that model as a movable board over the game
 * table. OnCreate has to run first: it shapes the window, starts the model with its totals row and
 * makes the hidden scroll bar, the OK button and the tooltip areas. AddRound then puts rows in
 * whether or not the board is showing, and Show selects the newest hand, draws and places the
 * window. Clicks and scroll messages change only the model and then redraw, so Draw works from the
 * model, the theme and the frame's players alone.
 */
#include "gamewnd/ScoreWnd.h"

#include <algorithm>
#include <cstdio>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "client/ToolTipCore.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CScoreWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCHITTEST()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND(SCORE_ID_OK, OnOk)
  ON_MESSAGE(WM_SKINSCROLL, OnSkinScroll)
  ON_MESSAGE(WM_SCORE_TOOL_TEXT, OnToolText)
END_MESSAGE_MAP()

CScoreWnd::~CScoreWnd() {
  // The window goes first, while this class's handlers still exist, so that OnDestroy can free the
  // brushes and the scroll bar. OnDestroy nulls the pointer, which makes the delete below harmless
  // then; the delete matters when a bar is left without that handler having run.
  if (m_hWnd) DestroyWindow();
  delete m_pScrollBar;
}

BOOL CScoreWnd::Create() { return CreatePopup("ScoreWnd"); }

SCORE_BOARD_LAYOUT CScoreWnd::Layout() const {
  const ThemeScoreWndKeys& k = m_pFrame->GetTheme()->ScoreWnd;
  return SCORE_BOARD_LAYOUT{k.ptList.x, k.ptList.y, k.nRowHeigt, k.cnFirstColWidth, k.nColWidth, k.cnMaxRow,
                            k.rcScrollBar.left};
}

int CScoreWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CScoreWnd::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeScoreWndKeys& k = theme->ScoreWnd;
  if (!ShapeToBitmap(theme->Bitmap(TI_SCOREWND), 20)) {
    g_LogFile.Log("【CScoreWnd::OnCreate】CreateCompatibleBitmap(%d,%d) Error!", k.rcWnd.Width(), k.rcWnd.Height());
    return -1;
  }
  CString total;
  total.LoadString(IDS_SCORE_TOTAL);
  // Replaces the whole model, so a window created again starts with nothing but the totals row.
  m_model = CScoreBoardModel(total);
  m_pScrollBar = new CSkinScrollBar(TRUE);
  if (!m_pScrollBar->Create(this, *AsRect(k.rcScrollBar), SCORE_ID_SCROLL, theme)) return -1;
  // Stays hidden until UpdateScrollBar finds more rows than fit.
  m_pScrollBar->ShowWindow(SW_HIDE);
  if (!m_btnOk.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, *AsRect(k.rcOkBtn), this, SCORE_ID_OK)) return -1;
  m_btnOk.SetBitmap(theme->Bitmap(TI_OKBTN), 4, 0, 250);
  m_hRowBrush = ::CreateSolidBrush(0xB1D6A1);
  m_hColBrush = ::CreateSolidBrush(0xEACB9B);
  for (auto& sprite : m_apSprite) sprite.reset(new CMahJongClientTile(NULL, m_pFrame));
  const int players = std::min(4, std::max(0, m_pFrame->GetPlayerCount()));
  // One tooltip area per player, covering the header cell one row height above the list. The tool
  // id is the seat index, which OnToolText uses to find both player and total. With a list at x
  // 10, a first column of 60 and columns of 50, seat 1 spans x 120 to 170.
  for (int i = 0; i < players; ++i) {
    const RECT r = {k.ptList.x + k.cnFirstColWidth + i * k.nColWidth, k.ptList.y - k.nRowHeigt,
                    k.ptList.x + k.cnFirstColWidth + (i + 1) * k.nColWidth, k.ptList.y};
    m_pFrame->AddToolRect(m_hWnd, i, &r, "", m_hWnd);
  }
  return 0;
}

void CScoreWnd::OnDestroy() {
  if (m_hRowBrush) ::DeleteObject(m_hRowBrush);
  if (m_hColBrush) ::DeleteObject(m_hColBrush);
  // Cleared so that no later call can use or delete a freed brush.
  m_hRowBrush = m_hColBrush = NULL;
  for (auto& sprite : m_apSprite) sprite.reset();
  if (m_pScrollBar) {
    m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = NULL;
  }
  CGameWnd::OnDestroy();
}

void CScoreWnd::UpdateScrollBar(bool moved) {
  const int maxRow = Layout().nMaxRow;
  // The count includes the totals row: with room for 8 rows, seven hands still fit and the eighth
  // brings up the bar.
  if (!m_pScrollBar || !m_model.NeedsScrollBar(maxRow)) return;
  m_pScrollBar->SetRange(maxRow, m_model.Count());
  if (!m_pScrollBar->IsWindowVisible()) m_pScrollBar->ShowWindow(SW_SHOW);
  // The bar is moved to the model's first row only when AddRound reports that this row changed.
  if (moved) m_pScrollBar->SetPos(m_model.FirstVisible(), FALSE);
}

int CScoreWnd::AddRound(int round, const int32_t changes[4], const FAN_RESULT* fan) {
  // The model gets its totals title and the frame its window in OnCreate, so rows are refused
  // until the window exists.
  if (!m_hWnd || !changes) return 0;
  CString hand, before;
  hand.LoadString(IDS_SCORE_HAND);
  before.LoadString(IDS_SCORE_HANDS_BEFORE);
  const std::string title = ScoreRowTitle(round, fan != NULL, hand, before);
  const bool moved = m_model.AddRound(title.c_str(), changes, m_pFrame->GetPlayerCount(), fan, 0, Layout().nMaxRow);
  UpdateScrollBar(moved);
  // A hidden board keeps the new row in the model and is painted by the next Show; 0 tells the
  // caller that nothing was redrawn.
  if (!IsWindowVisible()) return 0;
  Redraw();
  return 1;
}

void CScoreWnd::Show() {
  CWnd* frame = m_pFrame->GetFrameWnd();
  // A board already on screen is left alone, which also keeps the row the user has clicked.
  if (!m_hWnd || !frame || !frame->m_hWnd || !frame->IsWindowVisible() || IsWindowVisible()) return;
  m_model.SelectLast();
  // Drawn before the window appears, so that the back image already holds the new rows when it is
  // shown.
  Draw();
  const ThemeRect& r = m_pFrame->GetTheme()->ScoreWnd.rcWnd;
  POINT at = {r.left, r.top};
  // The theme gives the position relative to the frame's client area, while SetWindowPos needs
  // screen coordinates for a popup.
  frame->ClientToScreen(&at);
  SetWindowPos(NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_pScrollBar && m_pScrollBar->IsWindowVisible()) m_pScrollBar->Invalidate(FALSE);
  ShowWindow(SW_SHOW);
}

void CScoreWnd::ApplyTheme(CGameTheme* theme) {
  if (m_btnOk.m_hWnd && theme) m_btnOk.SetBitmap(theme->Bitmap(TI_OKBTN), 4, 0, 250);
}

void CScoreWnd::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeScoreWndKeys& k = theme->ScoreWnd;
  const SCORE_BOARD_LAYOUT l = Layout();
  CSpriteLock lock(m_pFrame);
  HDC dc = m_back.m_hDC;
  theme->BitBlt(dc, 0, 0, m_back.m_nWidth, m_back.m_nHeight, theme->Bitmap(TI_SCOREWND), 0, 0, SRCCOPY);
  // Brings any chair number into 0 to 3, negative ones too: -1 % 4 is -1, plus 4 is 3, and 3 % 4
  // stays 3.
  const int own = ((m_pFrame->GetLaunchChair() % 4) + 4) % 4;
  const int players = std::min(4, std::max(0, m_pFrame->GetPlayerCount()));
  auto colLeft = [&](int i) { return l.nListX + l.nFirstColWidth + i * l.nColWidth; };
  // The fourth column has a fixed width of 100 whatever the theme's column width; the tint, scores
  // and names all take it from here so that they line up.
  auto colWidth = [&](int i) { return i == 3 ? 100 : l.nColWidth; };
  const RECT tint = {colLeft(own), l.nListY, colLeft(own) + colWidth(own), k.rcScrollBar.bottom};
  ::FillRect(dc, &tint, m_hColBrush);
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, RGB(0, 0, 0));
  const int n = m_model.Shown(l.nMaxRow);
  char buf[24];
  for (int r = 0; r < n; ++r) {
    // r counts lines on screen and row counts rows in the model. Scrolled to row 5, the third line
    // (r = 2) shows row 7, and the selection is compared by model row so that it scrolls with its
    // hand.
    const int row = m_model.FirstVisible() + r;
    const ROUND_SCORE_ROW& data = m_model.Row(row);
    const int top = l.nListY + r * l.nRowHeight;
    if (row == m_model.Selected()) {
      const RECT sel = {l.nListX + 2, top, k.rcScrollBar.right + 2, top + l.nRowHeight};
      ::FillRect(dc, &sel, m_hRowBrush);
    }
    RECT cell = {l.nListX + 2, top, l.nListX + 2 + l.nFirstColWidth, top + l.nRowHeight};
    ::DrawTextA(dc, data.szTitle, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    for (int i = 0; i < players; ++i) {
      std::snprintf(buf, sizeof buf, "%d", int(data.anScore[i]));
      RECT c = {colLeft(i), top, colLeft(i) + colWidth(i), top + l.nRowHeight};
      ::DrawTextA(dc, buf, -1, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  for (int i = 0; i < players; ++i) {
    CMahJongPlayer* p = m_pFrame->GetPlayer(i);
    if (!p) continue;
    const std::string name = CutPlayerName(p->m_szName, sizeof p->m_szName, 12, 9);
    RECT c = {colLeft(i), l.nListY - l.nRowHeight, colLeft(i) + colWidth(i), l.nListY};
    ::DrawTextA(dc, name.c_str(), -1, &c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ::SelectObject(dc, oldFont);
}

UINT CScoreWnd::OnNcHitTest(CPoint point) {
  const SCORE_BOARD_LAYOUT l = Layout();
  const ThemeScoreWndKeys& k = m_pFrame->GetTheme()->ScoreWnd;
  // WM_NCHITTEST carries screen coordinates, but the list rectangle is in client coordinates.
  POINT p = {point.x, point.y};
  ::ScreenToClient(m_hWnd, &p);
  // Starts one row above the list to take in the name headers, whose tooltips need ordinary client
  // mouse messages. Everywhere outside this rectangle answers as a caption, so the user can drag
  // the board there.
  const RECT list = {l.nListX, l.nListY - l.nRowHeight, k.rcScrollBar.right, l.nListY + l.nMaxRow * l.nRowHeight};
  if (::PtInRect(&list, p)) return CGameWnd::OnNcHitTest(point);
  return HTCAPTION;
}

void CScoreWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_model.Click(Layout(), point.x, point.y)) Redraw();
  CGameWnd::OnLButtonDown(nFlags, point);
}

void CScoreWnd::OnOk() { ShowWindow(SW_HIDE); }

LRESULT CScoreWnd::OnSkinScroll(WPARAM wParam, LPARAM) {
  // wParam is the scroll bar's new position, used directly as the first visible row; the model
  // clamps it to its existing rows.
  m_model.SetFirstVisible(int(wParam));
  Redraw();
  return 0;
}

LRESULT CScoreWnd::OnToolText(WPARAM, LPARAM lParam) {
  TOOL_ENTRY* tool = reinterpret_cast<TOOL_ENTRY*>(lParam);
  // The id indexes the four scores of the totals row, so anything outside 0 to 3 is turned away
  // first.
  if (!tool || tool->nId < 0 || tool->nId > 3) return 0;
  CMahJongPlayer* p = m_pFrame->GetPlayer(tool->nId);
  CString format, text;
  format.LoadString(IDS_SCORE_TIP);
  // The length is bounded by the field's size, so a name that fills it without a terminating zero
  // is not read past its end.
  const std::string name = p ? std::string(p->m_szName, strnlen(p->m_szName, sizeof p->m_szName)) : std::string();
  text.Format(format, name.c_str(), int(m_model.Totals().anScore[tool->nId]));
  tool->strText = (LPCSTR)text;
  return 0;
}
