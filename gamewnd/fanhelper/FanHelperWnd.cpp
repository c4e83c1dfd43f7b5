/*
 * Draws the fan helper pop-up and turns its mouse, menu, button and scroll input into calls on
 * m_hand, which holds the tiles, melds, conditions and result. Handlers change the hand or m_panel
 * and then redraw; Draw rebuilds the back buffer in the order background, list area, tiles. A load
 * puts the own player's tiles into the hand, and Evaluate has it judged and selects the panel that
 * DrawPanel paints. The picker, the meld menu and the message box run between BeginModal and
 * EndModal, so that a Close arriving meanwhile is put off until the handler has returned.
 */
#include "gamewnd/fanhelper/FanHelperWnd.h"

#include <cstring>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "gamewnd/fanhelper/TilePickDlg.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

namespace {

// COLORREF keeps red in its low byte: 0x00BFFF is red 255, green 191, blue 0, an amber and not a
// blue.
const COLORREF HINT_COLOUR = 0xEEE0CD;
const COLORREF POINTS_COLOUR = 0x00BFFF;
const COLORREF NO_WIN_COLOUR = 0x00FF00;
const char NO_WIN_TEXT[] = "没有和牌";
const char FIFTH_TILE_TEXT[] = "同样的牌不能超过四张";
const UINT WM_FANHELPER_CLOSE = WM_USER + 0x150;

// The face sheet's cells are 20 x 24, drawn 20 x 23; the edge pieces 20 x 9.
const int FACE_W = 20, FACE_H = 23, CELL_H = 24, EDGE_H = 9;

RECT AsWinRect(const FAN_HELPER_RECT& r) { return {r.left, r.top, r.right, r.bottom}; }


}  // namespace

// Ids 154 to 158 must equal FAN_HELPER_FIRST_BOX + 0 to 4, because OnCreate numbers the condition
// boxes that way.
BEGIN_MESSAGE_MAP(CFanHelperWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_SKINSCROLL, OnScrollPos)
  ON_MESSAGE(WM_FANHELPER_CLOSE, OnDeferredClose)
  ON_COMMAND(IDC_FANHELPER_EVALUATE, OnEvaluate)
  ON_COMMAND(IDC_FANHELPER_LOAD, OnLoadHand)
  ON_COMMAND(IDC_FANHELPER_HIDE, OnHide)
  ON_COMMAND(154, OnToggleCondition16)
  ON_COMMAND(155, OnToggleCondition8)
  ON_COMMAND(156, OnToggleCondition4)
  ON_COMMAND(157, OnToggleCondition1)
  ON_COMMAND(158, OnToggleCondition2)
  ON_COMMAND(IDC_FANHELPER_CLEAR, OnClearResult)
END_MESSAGE_MAP()

CFanHelperWnd::CFanHelperWnd(IClientFrame* pFrame)
    : CGameWnd(pFrame),
      m_pScrollBar(NULL),
      m_bLoadLatched(0),
      m_panel(PANEL_HINT),
      m_nModalDepth(0),
      m_bClosePending(FALSE),
      m_bDeleteOnDestroy(FALSE) {}

CFanHelperWnd::~CFanHelperWnd() {
  // The DestroyWindow below reaches PostNcDestroy, which would delete this object a second time if
  // Close had left the flag set.
  m_bDeleteOnDestroy = FALSE;  // already being deleted
  for (CButton& box : m_aBox)
    if (box.m_hWnd) box.DestroyWindow();
  for (CSkinButton& b : m_aButton)
    if (b.m_hWnd) b.DestroyWindow();
  if (m_hWnd) DestroyWindow();
  // OnDestroy has normally deleted the bar and cleared the pointer; this covers a bar that no
  // window destruction has released.
  delete m_pScrollBar;
  m_pScrollBar = NULL;
}

// The theme rectangle is used unconverted here; the window stays hidden, and ShowIfOwnerVisible
// converts it to screen coordinates and places the window at show time. If creation fails, the
// object still belongs to the caller, as m_bDeleteOnDestroy is FALSE until Close.
BOOL CFanHelperWnd::Create() {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : NULL;
  CWnd* frame = m_pFrame ? m_pFrame->GetFrameWnd() : NULL;
  if (!theme || !frame) return FALSE;
  const RECT& r = *AsRect(theme->FanHelper.rcWnd);
  return CreateEx(0, GameWndClass(), "FanHelper", WS_POPUP, r, frame, 0);
}

void CFanHelperWnd::Close() {
  m_bDeleteOnDestroy = TRUE;
  // A handler further up the stack still uses this object, so the window is merely hidden; the
  // EndModal of the outermost run posts the message that destroys it.
  if (m_nModalDepth > 0) {
    m_bClosePending = TRUE;
    if (m_hWnd) ShowWindow(SW_HIDE);
    return;
  }
  if (m_hWnd)
    DestroyWindow();  // PostNcDestroy deletes
  else
    delete this;
}

void CFanHelperWnd::PostNcDestroy() {
  if (m_bDeleteOnDestroy) delete this;
}

BOOL CFanHelperWnd::EndModal() {
  // With runs nested, a depth going from 2 to 1 answers FALSE and leaves the closing to the outer
  // run; from 1 to 0 with a close pending, the message is posted and the caller must return.
  if (--m_nModalDepth > 0 || !m_bClosePending) return FALSE;
  // The window goes after this handler: through a message of its own.
  PostMessage(WM_FANHELPER_CLOSE);
  return TRUE;
}

LRESULT CFanHelperWnd::OnDeferredClose(WPARAM, LPARAM) {
  // A further modal run may have begun between posting and delivery; its own EndModal then posts
  // again.
  if (m_bClosePending && m_nModalDepth == 0) DestroyWindow();
  return 0;
}

FAN_HELPER_RECT CFanHelperWnd::ResultRect() const {
  const ThemeRect& r = m_pFrame->GetTheme()->FanHelper.rcResult;
  return {r.left, r.top, r.right, r.bottom};
}

int CFanHelperWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeFanHelperKeys& k = theme->FanHelper;
  const int w = k.rcWnd.right - k.rcWnd.left, h = k.rcWnd.bottom - k.rcWnd.top;
  {
    // The lock covers the theme's bitmap work and ends with the braces, before the child windows
    // are created.
    CSpriteLock lock(m_pFrame);
    theme->SetWindowRgnFromBitmap(m_hWnd, theme->Bitmap(TI_FANHELPERWND), 20, RGB(255, 0, 255));
  }
  if (!m_back.Create(w, h)) return -1;
  // This order fixes the indexes used elsewhere: m_aButton[1] is the load button in
  // EnableLoadButton and ApplyLoadState, and ApplyButtons lists its strips in the same order.
  const UINT ids[4] = {IDC_FANHELPER_EVALUATE, IDC_FANHELPER_LOAD, IDC_FANHELPER_HIDE, IDC_FANHELPER_CLEAR};
  for (int i = 0; i < 4; ++i)
    if (!m_aButton[i].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 1, 1), this, ids[i])) return -1;
  ApplyButtons();
  // SWP_NOSIZE moves the buttons without touching their size. The first three take their place
  // from ptBtn, the clear button from the corner of rcBtn3.
  for (int i = 0; i < 3; ++i)
    m_aButton[i].SetWindowPos(NULL, k.ptBtn[i].x, k.ptBtn[i].y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_aButton[3].SetWindowPos(NULL, k.rcBtn3.left, k.rcBtn3.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (int i = 0; i < FAN_HELPER_CONDITIONS; ++i) {
    CRect box(k.ptWinStyle[i].x, k.ptWinStyle[i].y, k.ptWinStyle[i].x + 10, k.ptWinStyle[i].y + 10);
    // BS_CHECKBOX does not tick itself on a click; the tick appears when ToggleCondition copies
    // the state from the hand.
    if (!m_aBox[i].Create("", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, box, this, FAN_HELPER_FIRST_BOX + i)) return -1;
  }
  m_pScrollBar = new CSkinScrollBar(TRUE);
  // Returning -1 makes Windows destroy the window, so OnDestroy releases the bar that was just
  // allocated.
  if (!m_pScrollBar->Create(this, *AsRect(k.rcScrollBar), IDC_FANHELPER_SCROLLBAR, theme)) return -1;
  m_pScrollBar->ShowWindow(SW_HIDE);
  ShowWindow(SW_HIDE);
  m_hand.SetOrigin(k.ptFirstTile.x, k.ptFirstTile.y);
  // Comes last because loading uses the load button, the scroll bar and the hand's origin set
  // above.
  OnLoadHand();
  return 0;
}

void CFanHelperWnd::OnDestroy() {
  m_back.Free();
  if (m_pScrollBar) {
    if (m_pScrollBar->m_hWnd) m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = NULL;
  }
  CGameWnd::OnDestroy();
}

// ---- the frame's operations

void CFanHelperWnd::ShowIfOwnerVisible(int nCmdShow) {
  CWnd* frame = m_pFrame->GetFrameWnd();
  // A helper that is already visible is left as it is, so this call cannot be used to hide it or
  // to reload its hand.
  if (!m_hWnd || !frame || !frame->IsWindowVisible() || IsWindowVisible()) return;
  // Works on a copy of the theme's rectangle, mapped from the frame's client area at this moment:
  // the helper follows a moved frame, and a place the user dragged it to is not kept.
  CRect r(*AsRect(m_pFrame->GetTheme()->FanHelper.rcWnd));
  frame->ClientToScreen(&r);
  SetWindowPos(NULL, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(nCmdShow);
  // Showing with SW_SHOW loads the hand again and brings back the hint; other show commands keep
  // what was there.
  if (nCmdShow == SW_SHOW) OnLoadHand();
}

void CFanHelperWnd::EnableLoadButton(BOOL bEnable) {
  if (m_aButton[1].m_hWnd) m_aButton[1].EnableWindow(bEnable);
}

void CFanHelperWnd::HighlightLoadButton(BOOL bLatched) {
  m_bLoadLatched = bLatched ? 1 : 0;
  ApplyLoadState();
}

void CFanHelperWnd::ApplyLoadState() {
  if (!m_aButton[1].m_hWnd) return;
  // Normal: images 0, 2, 3, 4; latched: the normal state cycles 0 and 1.
  const int first[4] = {0, 2, 3, 4};
  // The first image and the number of images for the four button states. Latched, the normal state
  // owns images 0 and 1, which is why the next state starts at 2 in both cases.
  const int normal[4] = {1, 1, 1, 1}, latched[4] = {2, 1, 1, 1};
  m_aButton[1].SetStateOffsets(first, m_bLoadLatched ? latched : normal);
  m_aButton[1].Invalidate();
}

void CFanHelperWnd::ApplyButtons() {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeImageId strips[4] = {TI_FANHELPERBTN0, TI_FANHELPERBTN1, TI_FANHELPERBTN2, TI_FANHELPERBTN3};
  for (int i = 0; i < 4; ++i) {
    if (!m_aButton[i].m_hWnd) continue;
    // The load button's strip has five images, one more than the others, for the second image of
    // its latched state.
    if (i == 1)
      m_aButton[i].SetBitmap(theme->Bitmap(strips[i]), 5, 0, 500);
    else
      m_aButton[i].SetBitmap(theme->Bitmap(strips[i]), 4, 0, 250);
  }
  ApplyLoadState();
}

void CFanHelperWnd::ApplyTheme() {
  if (!m_hWnd) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  {
    CSpriteLock lock(m_pFrame);
    theme->SetWindowRgnFromBitmap(m_hWnd, theme->Bitmap(TI_FANHELPERWND), 20, RGB(255, 0, 255));
  }
  ApplyButtons();
  Redraw();
}

// ---- drawing

void CFanHelperWnd::DrawTile(HDC dc, const FAN_HELPER_TILE_PLACE& p) {
  // The caller must hold the sprite lock, since the theme's shared memory DC is used below;
  // DrawHand takes it once for the whole row.
  CGameTheme* theme = m_pFrame->GetTheme();
  HBITMAP faces = theme->Bitmap(TI_FANHELPERTILE), edges = theme->Bitmap(TI_FANHELPERHEAD);
  int col, row;
  // An empty slot (code 0) shows the tile back, so that it can be clicked.
  if (p.tile.nCode == 0 && p.mode == FAN_TILE_UPRIGHT) {
    col = CFanHelperHand::BACK_COLUMN;
    row = CFanHelperHand::BACK_ROW;
  } else if (!CFanHelperHand::GetTileCell(p.tile, &col, &row)) {
    // A tile without a cell on the face sheet is left out, even one lying face down, because the
    // lookup comes before the mode.
    return;
  }
  // Column 3, row 2 starts at x 60, y 48: rows are 24 apart although 23 lines are copied.
  const int fx = col * FACE_W, fy = row * CELL_H;
  switch (p.mode) {
    case FAN_TILE_UPRIGHT:
      theme->BitBlt(dc, p.x, p.y + 8, FACE_W, FACE_H, faces, fx, fy, SRCCOPY);
      theme->BitBlt(dc, p.x, p.y, FACE_W, EDGE_H, edges, 0, 0, SRCCOPY);
      break;
    case FAN_TILE_LYING:
      theme->BitBlt(dc, p.x, p.y, FACE_W, FACE_H, faces, fx, fy, SRCCOPY);
      theme->BitBlt(dc, p.x, p.y + 22, FACE_W, EDGE_H, edges, FACE_W, 0, SRCCOPY);
      break;
    default:
      theme->BitBlt(dc, p.x, p.y + 22, FACE_W, EDGE_H, edges, 0, 0, SRCCOPY);
      theme->BitBlt(dc, p.x, p.y, FACE_W, FACE_H, faces, CFanHelperHand::BACK_COLUMN * FACE_W,
                    CFanHelperHand::BACK_ROW * CELL_H, SRCCOPY);
      break;
  }
  if (p.tile.nCode != 0 && p.mode != FAN_TILE_DOWN && m_hand.IsWild(p.tile)) {
    // The old bitmap must go back into the shared DC, as a bitmap can be selected into one DC at a
    // time and later drawing uses the same DC.
    HGDIOBJ old = SelectObject(theme->m_hMemDC, theme->Bitmap(TI_HUNTILE));
    theme->AlphaBlend(dc, p.x, p.y, FACE_W, 32, theme->m_hMemDC, 80, 0);
    SelectObject(theme->m_hMemDC, old);
  }
}

void CFanHelperWnd::DrawHand(HDC dc) {
  const ThemePoint& o = m_pFrame->GetTheme()->FanHelper.ptFirstTile;
  CSpriteLock lock(m_pFrame);
  for (const FAN_HELPER_TILE_PLACE& p : m_hand.Layout(o.x, o.y)) DrawTile(dc, p);
}

void CFanHelperWnd::DrawPanel(HDC dc) {
  CGameTheme* theme = m_pFrame->GetTheme();
  RECT rc = AsWinRect(ResultRect());
  // The back buffer's DC outlives this call, so font and background mode are restored at the end;
  // the text colour is not, and each branch sets its own.
  HGDIOBJ oldFont = SelectObject(dc, theme->m_hBoldFont);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  switch (m_panel) {
    case PANEL_HINT: {
      CString hint;
      hint.LoadString(IDS_FANHELPER_HINT);
      // DrawText clips to its rectangle, so the wrapped hint gets five times the area's height:
      // top 10 and bottom 30 give a bottom of 110.
      RECT r = {rc.left, rc.top, rc.right, rc.top + 5 * (rc.bottom - rc.top)};
      SetTextColor(dc, HINT_COLOUR);
      // Wrapped at words: the hint is longer than one line.
      DrawTextA(dc, hint, -1, &r, DT_VCENTER | DT_WORDBREAK);
      break;
    }
    case PANEL_NO_WIN:
      SetTextColor(dc, NO_WIN_COLOUR);
      DrawTextA(dc, NO_WIN_TEXT, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    case PANEL_RESULT:
      // An evaluated hand that does not win looks the same as PANEL_NO_WIN, which Evaluate sets
      // for a flower.
      if (m_hand.m_nVerdict != JUDGE_WIN) {
        SetTextColor(dc, NO_WIN_COLOUR);
        DrawTextA(dc, NO_WIN_TEXT, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        break;
      }
      for (const FAN_HELPER_LIST_CELL& c : m_hand.ListCells(ResultRect())) {
        const FAN_DETAIL& d = m_hand.m_lines[c.line];
        CString name, points;
        // The low seven bits of nFan choose the name: 0x85 gives the string at IDS_FAN_BASE + 5.
        name.LoadString(IDS_FAN_BASE + (d.nFan & 0x7F));
        CString format;
        format.LoadString(IDS_FAN_POINTS);
        points.Format(format, d.nPoints);
        RECT rn = AsWinRect(c.name), rp = AsWinRect(c.points);
        SetTextColor(dc, HINT_COLOUR);
        DrawTextA(dc, name, -1, &rn, DT_VCENTER | DT_SINGLELINE);
        SetTextColor(dc, POINTS_COLOUR);
        DrawTextA(dc, points, -1, &rp, DT_VCENTER | DT_SINGLELINE);
      }
      {
        CString format, total;
        format.LoadString(IDS_FAN_POINTS);
        total.Format(format, m_hand.m_result.nTotal);
        SetTextColor(dc, POINTS_COLOUR);
        // The total has its own place from the theme and is drawn whatever the list's scroll
        // position.
        TextOutA(dc, theme->FanHelper.ptSun.x, theme->FanHelper.ptSun.y, total, total.GetLength());
      }
      break;
    default: break;
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

void CFanHelperWnd::Draw() {
  // There is no buffer before OnCreate has made it or after OnDestroy has freed it.
  if (!m_back.IsValid() || !m_pFrame) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  {
    CSpriteLock lock(m_pFrame);
    theme->BitBlt(m_back.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, theme->Bitmap(TI_FANHELPERWND), 0, 0, SRCCOPY);
  }
  DrawPanel(m_back.m_hDC);
  DrawHand(m_back.m_hDC);
}

// ---- input

CMahJongPlayer* CFanHelperWnd::OwnPlayer() { return m_pFrame->GetPlayer(m_pFrame->GetLaunchChair() % 4); }

// The list goes with the old hand, so its scroll bar is hidden too; Evaluate shows it again if
// needed.
void CFanHelperWnd::LoadFromPlayer() {
  m_hand.LoadFromPlayer(OwnPlayer(), m_pFrame->GetPrevalentWind(), m_pFrame->GetHunTile());
  if (m_pScrollBar && m_pScrollBar->m_hWnd) m_pScrollBar->ShowWindow(SW_HIDE);
}

// Serves the load button, the window's creation and ShowIfOwnerVisible; it also ends the latched
// look set by HighlightLoadButton.
void CFanHelperWnd::OnLoadHand() {
  m_bLoadLatched = 0;
  ApplyLoadState();
  LoadFromPlayer();
  m_panel = PANEL_HINT;
  Redraw();
}

void CFanHelperWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_hand.m_nSlotCount <= 0) return;
  if (m_hand.m_rcArea.Contains(point.x, point.y)) {
    FAN_HELPER_RECT pr = m_hand.PickerRect(point.x);
    CRect place(pr.left, pr.top, pr.right, pr.bottom);
    // The picker places itself in screen coordinates, while PickerRect answers in client
    // coordinates.
    ClientToScreen(&place);
    CTilePickDlg dlg(m_pFrame, place);
    BeginModal();
    INT_PTR result = dlg.DoModal();
    // Must follow the modal loop directly: after TRUE the helper is about to go, and the pick is
    // dropped.
    if (EndModal()) return;
    if (result == IDOK) {
      if (m_hand.IsFifth(dlg.m_picked)) {
        // The message box runs a message loop as well and needs its own pair of calls.
        BeginModal();
        AfxMessageBox(FIFTH_TILE_TEXT);
        if (EndModal()) return;
      } else {
        m_hand.Pick(m_hand.HitTestSlot(point.x), dlg.m_picked);
        Redraw();
      }
    }
  }
  Default();
}

void CFanHelperWnd::OnContextMenu(CWnd*, CPoint point) {
  if (m_hand.m_nSlotCount <= 0) return;
  // The message brings screen coordinates: the copy is for hit tests, the original for placing the
  // menu.
  CPoint at = point;
  ScreenToClient(&at);
  if (m_hand.m_rcArea.Contains(at.x, at.y)) {
    FAN_HELPER_MENU offer = m_hand.MenuFor(m_hand.HitTestSlot(at.x));
    CMenu menu;
    if (!menu.LoadMenu(IDR_FANHELPER_MENU)) {
      g_LogFile.Log("【CFanHelperWnd::OnContextMenu】资源模块缺少菜单 %d", IDR_FANHELPER_MENU);
      return;
    }
    HMENU sub = ::GetSubMenu(menu.m_hMenu, 0);
    const int commands[4] = {FAN_HELPER_CMD_CHOW, FAN_HELPER_CMD_PUNG, FAN_HELPER_CMD_EXPOSED_KONG,
                             FAN_HELPER_CMD_CONCEALED_KONG};
    // Items are enabled here but never disabled, so the menu resource decides how they start out.
    for (int c : commands)
      if (offer.Enabled(c)) ::EnableMenuItem(sub, c, MF_BYCOMMAND | MF_ENABLED);
    // The chosen item arrives as a WM_COMMAND and is carried out by OnCommand, not here.
    BeginModal();
    ::TrackPopupMenu(sub, 0, point.x, point.y, 0, m_hWnd, NULL);
    menu.DestroyMenu();
    if (EndModal()) return;
    Invalidate();
    return;
  }
  int meld = m_hand.HitTestMeld(at.x, at.y);
  if (meld >= 0 && m_hand.DissolveMeld(meld)) {
    // The evaluation shown belonged to the hand before the change, so the list area is emptied.
    m_panel = PANEL_NONE;
    Redraw();
  }
}

BOOL CFanHelperWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  // The range test needs the four meld commands to have consecutive ids from chow to concealed
  // kong. The message still goes to the base class, which dispatches the buttons and boxes through
  // the message map.
  if (id >= FAN_HELPER_CMD_CHOW && id <= FAN_HELPER_CMD_CONCEALED_KONG && m_hand.MakeMeld(id)) {
    m_panel = PANEL_NONE;
    Redraw();
  }
  return CGameWnd::OnCommand(wParam, lParam);
}

UINT CFanHelperWnd::OnNcHitTest(CPoint point) {
  CPoint at = point;
  ScreenToClient(&at);
  // Dragged by any point outside the hand row.
  if (m_hand.m_rcBase.Contains(at.x, at.y)) return (UINT)Default();
  // Windows treats the point as a title bar and moves the window itself, so left clicks there do
  // not reach OnLButtonDown.
  return HTCAPTION;
}

LRESULT CFanHelperWnd::OnScrollPos(WPARAM wParam, LPARAM) {
  m_hand.ScrollTo((int)wParam);
  // The bar can still be visible after OnClearResult has switched to the hint; scrolling brings
  // the list back.
  m_panel = PANEL_RESULT;
  Redraw();
  return 0;
}

void CFanHelperWnd::OnEvaluate() { Evaluate(); }

int CFanHelperWnd::Evaluate() {
  if (m_hand.m_nSlotCount <= 0) return JUDGE_NO_WIN;
  CMahJongPlayer* own = OwnPlayer();
  CMahJongJudge* judge = m_pFrame->GetJudge();
  IClientFrame* frame = m_pFrame;
  // Without an own player the ready state counts as 0. The fans are computed by the frame through
  // the callback.
  FanHelperEval e = m_hand.Evaluate(judge, own ? own->m_nReadyState : 0,
                                    [frame](const FAN_RESULT* r, FAN_DETAIL_LIST* l) { frame->ComputeFans(r, l); });
  if (e == FAN_EVAL_FLOWER) {
    m_panel = PANEL_NO_WIN;
  } else if (e == FAN_EVAL_JUDGED) {
    if (m_pScrollBar) {
      if (m_hand.NeedsScrollBar()) {
        m_pScrollBar->SetRange(FAN_HELPER_LIST_PAGE, m_hand.ScrollRange());
        m_pScrollBar->SetPos(0, TRUE);
        m_pScrollBar->ShowWindow(SW_SHOW);
      } else {
        m_pScrollBar->ShowWindow(SW_HIDE);
      }
    }
    m_panel = PANEL_RESULT;
  }
  Redraw();
  // m_nVerdict is used only after a judged evaluation; otherwise the answer is no win.
  return e == FAN_EVAL_JUDGED ? m_hand.m_nVerdict : JUDGE_NO_WIN;
}

void CFanHelperWnd::OnHide() {
  ShowWindow(SW_HIDE);
  m_pFrame->ShowFanHelperButton(1);
}

void CFanHelperWnd::ToggleCondition(int box) {
  // The hand owns the conditions, so all boxes are set from it afterwards and cannot drift from
  // its state.
  m_hand.ToggleCondition(box);
  for (int i = 0; i < FAN_HELPER_CONDITIONS; ++i)
    if (m_aBox[i].m_hWnd) m_aBox[i].SetCheck(m_hand.Condition(i) ? BST_CHECKED : BST_UNCHECKED);
}

// The box indexes follow the ids, not the numbers in the names: 1 is box 3 and 2 is box 4.
void CFanHelperWnd::OnToggleCondition16() { ToggleCondition(0); }
void CFanHelperWnd::OnToggleCondition8() { ToggleCondition(1); }
void CFanHelperWnd::OnToggleCondition4() { ToggleCondition(2); }
void CFanHelperWnd::OnToggleCondition1() { ToggleCondition(3); }
void CFanHelperWnd::OnToggleCondition2() { ToggleCondition(4); }

void CFanHelperWnd::OnClearResult() {
  // Changes the display alone; the hand and its result stay in m_hand.
  m_panel = PANEL_HINT;
  Redraw();
}
