// The table window's mouse messages: what each does before the route table
// (a prop choosing its target, a right click passing, Ctrl with a right
// double click asking the server for the table again), the window matters
// of the input core, and the drawing of the offered meld choices and of the
// hovered tile's hint panel.
#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/MainFrameInput.h"
#include "base/LogFile.h"
#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameMsgBuild.h"
#include "client/GameTheme.h"
#include "client/MahJongClient.h"
#include "gamewnd/dialogs/ExchangeWnd.h"
#include "gamewnd/props/Item.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "platform/draw/BitmapHelpers.h"

// ------------------------------------------------------------ the host

bool CMainFrameInputHost::IsMainWindowForeground() {
  HWND fg = ::GetForegroundWindow();
  if (!fg) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(fg, &pid);
  return pid == ::GetCurrentProcessId();
}

bool CMainFrameInputHost::IsButtonShown(int index) {
  if (index < 0 || index >= FRAME_BUTTONS) return false;
  CSkinButton& b = m_pFrame->Button(index);
  return b.m_hWnd && b.IsWindowVisible() && b.IsWindowEnabled();
}

void CMainFrameInputHost::HideButtonWindow(int index) {
  if (index < 0 || index >= FRAME_BUTTONS) return;
  CSkinButton& b = m_pFrame->Button(index);
  if (b.m_hWnd) b.ShowWindow(SW_HIDE);
}

void CMainFrameInputHost::MoveButtonTo(int index, int place) {
  if (index < 0 || index >= FRAME_BUTTONS || place < 0 || place >= FRAME_BUTTONS) return;
  CSkinButton& b = m_pFrame->Button(index);
  CGameTheme* theme = m_pFrame->GetTheme();
  if (!b.m_hWnd || !theme) return;
  const ThemeRect& r = theme->MainWnd.rcMainButton[place];
  b.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// The prop windows: the yes/no question and the draw choice. The table's
// set-up makes them; one still missing is made here, so a table whose set-up
// has not made them yet is not closed to the user's input.
bool CMainFrameInputHost::PropWindowsReady() { return m_pFrame->CreatePropWindows() != FALSE; }
bool CMainFrameInputHost::PropWindowVisible() {
  for (CWnd* w : {static_cast<CWnd*>(m_pFrame->m_pItemYesno), static_cast<CWnd*>(m_pFrame->m_pItemMopai)})
    if (w && ::IsWindow(w->m_hWnd) && w->IsWindowVisible()) return true;
  return false;
}
void CMainFrameInputHost::CancelPropWindows() { m_pFrame->CancelPropWindows(); }

bool CMainFrameInputHost::PropChoosingTarget() { return m_pFrame->m_pItem && m_pFrame->m_pItem->IsSelectingTarget(); }

bool CMainFrameInputHost::PropTargetsSeat() {
  return PropChoosingTarget() && m_pFrame->m_pItem->GetUseModel().GetStepKind() == PROP_STEP_SEAT;
}

bool CMainFrameInputHost::HasAutoPlayRight() { return (theApp.m_GameSocket.m_nAutoPlayRight & 1) != 0; }

void CMainFrameInputHost::ShowSeatBalloon(int screenSeat, const char* text) {
  CBalloonTip* tip = m_pFrame->m_apSeatTip[screenSeat & 3];
  CGameTheme* theme = m_pFrame->GetTheme();
  if (!tip || !tip->m_hWnd || !theme || !text) return;
  const ThemePoint at = theme->MainWnd.ptShow[screenSeat & 3], tail = theme->MainWnd.ptTail[screenSeat & 3];
  tip->ShowTip(text, at.x, at.y, tail.x, tail.y, (screenSeat & 3) == 2 ? 1 : 0);
}

void CMainFrameInputHost::OnChatEvent(uint32_t event, uint32_t size, const void* data, uint32_t) {
  try {
    m_pFrame->Input().OnChatEvent(event, data, size);
  } catch (...) {
    g_LogFile.Log("【CMainFrame::OnChatEvent】exception in event %u", unsigned(event));
  }
}

// ------------------------------------------------------------ the mouse

void CMainFrame::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_inputHost.PropTargetsSeat() && m_input.TrackTargetSeat(point.x, point.y)) Invalidate(LAYERS_TILES);
  DispatchMouse(MOUSE_MOVE, nFlags, point.x, point.y);
  CFrameWnd::OnMouseMove(nFlags, point);
}

void CMainFrame::OnLButtonDown(UINT nFlags, CPoint point) {
  DispatchMouse(MOUSE_LBUTTON_DOWN, nFlags, point.x, point.y);
  CFrameWnd::OnLButtonDown(nFlags, point);
}

void CMainFrame::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!m_inputHost.PropWindowsReady()) return;
  // A prop in use takes the click.
  if (m_inputHost.PropChoosingTarget() || m_inputHost.PropWindowVisible()) {
    if (m_pItem) m_pItem->OnTableClick(nFlags, point.x, point.y);
    return;
  }
  DispatchMouse(MOUSE_LBUTTON_UP, nFlags, point.x, point.y);
  CFrameWnd::OnLButtonUp(nFlags, point);
}

void CMainFrame::OnLButtonDblClk(UINT nFlags, CPoint point) {
  DispatchMouse(MOUSE_LBUTTON_DBLCLK, nFlags, point.x, point.y);
  CFrameWnd::OnLButtonDblClk(nFlags, point);
}

void CMainFrame::OnRButtonDown(UINT nFlags, CPoint point) {
  DispatchMouse(MOUSE_RBUTTON_DOWN, nFlags, point.x, point.y);
  // A right click anywhere passes while the pass button is offered.
  if (m_inputHost.IsButtonShown(BTN_PASS)) OnPass();
  CFrameWnd::OnRButtonDown(nFlags, point);
}

void CMainFrame::OnRButtonUp(UINT nFlags, CPoint point) {
  if (!m_inputHost.PropWindowsReady()) return;
  // The right click declines the prop's yes/no question.
  CItemDlgYesno* question = GetPropConfirmWnd();
  if (question && question->IsWindowVisible()) {
    question->OnNo();
    return;
  }
  if (m_inputHost.PropChoosingTarget()) {
    // The right click cancels the prop's use.
    if (m_inputHost.PropTargetsSeat()) m_input.ClearTargetSeatAt(point.x, point.y);
    m_pItem->OnTableRClick(nFlags, point.x, point.y);
    return;
  }
  if (m_pExchangeWnd && m_pExchangeWnd->m_hWnd && m_pExchangeWnd->IsWindowVisible()) {
    m_pExchangeWnd->ShowWindow(SW_HIDE);
    return;
  }
  DispatchMouse(MOUSE_RBUTTON_UP, nFlags, point.x, point.y);
  CFrameWnd::OnRButtonUp(nFlags, point);
}

void CMainFrame::OnRButtonDblClk(UINT nFlags, CPoint point) {
  if (nFlags & MK_CONTROL) {
    try {
      // The table again from the server: the own hand re-arranged, pending
      // received data read, and the refresh request sent as it stands (also
      // while watching).
      CMahJongClient* game = GetGame();
      if (game && game->GetOwnPlayer() && !(game->m_nOpFlags & INPUT_OP_OWN_TURN))
        game->ArrangeHand(game->GetOwnSeat(), 0, 1);
      CGameSocket& socket = theApp.m_GameSocket;
      if (socket.IsNotifyOn()) {
        socket.SuspendNotify();
        socket.ResumeNotify();
      }
      CMsgWriter refresh = BuildRefresh();
      SendSocketMsg(refresh.Data());
      Invalidate(LAYERS_TILES);
    } catch (...) {
      g_LogFile.Log("[exception]CMainFrame::OnRButtonDblClk");
    }
  }
  DispatchMouse(MOUSE_RBUTTON_DBLCLK, nFlags, point.x, point.y);
  CFrameWnd::OnRButtonDblClk(nFlags, point);
}

// ------------------------------------------------------------ drawing

void CMainFrame::PaintMeldChoices(HDC dc) { m_input.PaintChoices(dc); }

namespace {
// The picture's columns [sx, sx + w) through its AND mask (right half).
void PanelPiece(CGameTheme* theme, HDC dc, int x, int y, int w, int h, HBITMAP panel, int half, int sx) {
  theme->BitBlt(dc, x, y, w, h, panel, half + sx, 0, SRCAND);
  theme->BitBlt(dc, x, y, w, h, panel, sx, 0, SRCPAINT);
}
}  // namespace

// The hint of the hovered own tile: for each tile that discarding it would
// wait for, the tile, its fan total above it and how many are left below.
void CMainFrame::PaintTileHint(HDC dc) {
  const TILE_HINT hint = m_input.GetTileHint();
  CGameTheme* theme = GetTheme();
  CMahJongClient* game = GetGame();
  if (!hint.nWaits || !theme || !dc || !game) return;
  HBITMAP panel = theme->Bitmap(TI_CALLTIP);
  const int half = theme->m_nCallTipHalfWidth, height = theme->m_nCallTipHeight;
  const ThemeCalltipKeys& k = theme->Calltip;
  const ThemeTileMetrics& mt = theme->m_aTileMetrics[TILE_SET_INDICATOR];
  const int column = (k.rcFirstTip.Width() > mt.width ? k.rcFirstTip.Width() : mt.width) + 4;
  const int left = k.rcFirstTip.left;
  // The picture's last columns (its rounded edge) close the panel; a wider
  // panel repeats a plain slice just before them.
  const int edge = 10, slice = 16;
  if (!panel || half <= left + edge + slice || height <= 0) return;
  int width = left + hint.nWaits * column + edge;
  if (width < half) width = half;
  // Above the hovered tile, within the table (left of the chat column).
  const int limit = theme->MainWnd.rcChatDlg.left > 0 ? theme->MainWnd.rcChatDlg.left : theme->m_nWidth;
  int x = hint.nTileX, y = hint.nTileY - height - 8;
  if (x + width > limit) x = limit - width;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  PanelPiece(theme, dc, x, y, half - edge, height, panel, half, 0);
  for (int at = half - edge; at < width - edge; at += slice) {
    const int w = (width - edge - at) < slice ? (width - edge - at) : slice;
    PanelPiece(theme, dc, x + at, y, w, height, panel, half, half - edge - slice);
  }
  PanelPiece(theme, dc, x + width - edge, y, edge, height, panel, half, half - edge);

  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hSmallFont ? theme->m_hSmallFont : ::GetStockObject(DEFAULT_GUI_FONT));
  const COLORREF oldColour = ::SetTextColor(dc, RGB(0x6B, 0x3A, 0x12));
  CMahJongClientTile tile(game, this);
  // The count under the tile even where the tiles stand taller than the
  // theme's first tip rectangle.
  const int tileTop = y + k.rcFirstTip.top + 8;
  const int countY = tileTop + mt.height + 2 > y + k.ptLeftTileInfo.y ? tileTop + mt.height + 2 : y + k.ptLeftTileInfo.y;
  for (int i = 0; i < hint.nWaits; ++i) {
    const int cx = x + left + i * column;
    char text[32];
    std::snprintf(text, sizeof text, "%d番", hint.anFan[i]);
    ::TextOutA(dc, cx, y + k.ptFansInfo.y + 14, text, int(std::strlen(text)));
    tile.SetCode(hint.anCode[i] | 1);
    tile.SetImageSet(TILE_SET_INDICATOR);
    tile.SetPos(cx, tileTop);
    tile.Paint(dc);
    std::snprintf(text, sizeof text, "余%d", hint.anLeft[i]);
    ::TextOutA(dc, cx, countY, text, int(std::strlen(text)));
  }
  ::SetTextColor(dc, oldColour);
  ::SelectObject(dc, oldFont);
  ::SetBkMode(dc, oldMode);
}
