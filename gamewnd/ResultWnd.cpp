/*
 * Runs the end-of-hand pop-up: a result message is copied into m_record, tiles and fan lines are
 * built from it, and Draw paints them into the back picture. Show starts m_flow, which decides
 * what a timer tick does, and SyncTimers makes the Windows timers match the periods the flow
 * reports. Tiles, lines and flow must be ready before Draw, which reads them all. Adverts take
 * their own path: SetData keeps the message, StartAdvertPage parses it and posts a request, and
 * OnShowPage shows the page from the message loop.
 */
#include "gamewnd/ResultWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "gamewnd/ResultAdvertCtrl.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

namespace {

// COLORREF holds blue, green, red from the high byte down: 0xF6CD80 is red 0x80, green 0xCD, blue
// 0xF6, a light blue.
const COLORREF kLoserColour = 0xF6CD80, kWinnerScoreColour = 0x05F2FE, kFanColour = 0xF7FF00;
// TransparentBlt leaves the target untouched wherever the source has this magenta.
const COLORREF kKey = RGB(255, 0, 255);
const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;  // 0x25

void Text(HDC dc, const char* text, const RECT& r, UINT format) {
  // DrawTextA takes a writable rectangle; the copy keeps the caller's box, often one of the
  // theme's, unchanged.
  RECT box = r;
  ::DrawTextA(dc, text, -1, &box, format);
}

RECT Box(const ThemePoint& p, int w, int h) { return RECT{p.x, p.y, p.x + w, p.y + h}; }

}  // namespace

BEGIN_MESSAGE_MAP(CResultWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_NCHITTEST()
  ON_COMMAND(RESULT_ID_START, OnStart)
  ON_COMMAND(RESULT_ID_EXIT, OnExit)
  ON_MESSAGE(WM_RESULT_ADVERT_EVENT, OnAdvertEvent)
  ON_MESSAGE(WM_RESULT_SHOW_PAGE, OnShowPage)
  ON_MESSAGE(WM_SKINSCROLL, OnSkinScroll)
END_MESSAGE_MAP()

CResultWnd::CResultWnd(IClientFrame* pFrame, IResultAdvert* advert)
    : CGameWnd(pFrame), m_pAdvert(advert ? advert : new CResultAdvertCtrl) {
  // A zeroed record reads as a win by seat 0 (nNoWinner 0, nWinner 0), so code that can run before
  // the first result must test m_bHasRecord too.
  std::memset(&m_record, 0, sizeof m_record);
  m_lines.reserve(10);
}

CResultWnd::~CResultWnd() {
  // Destroyed here, while this class's message map still answers, so that OnDestroy runs. It sets
  // m_pScrollBar to null, and the delete below then does nothing.
  if (m_hWnd) DestroyWindow();
  delete m_pScrollBar;
}

BOOL CResultWnd::Create() { return CreatePopup("ResultWnd"); }

// Answering -1 makes Windows destroy the new window, so a part that fails to come up leaves no
// half-built pop-up behind.
int CResultWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CResultWnd::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeResultWndKeys& k = theme->ResultWnd;
  if (!ShapeToBitmap(theme->Bitmap(TI_RESULTWND), 63)) {
    g_LogFile.Log("【CResultWnd::OnCreate】CreateCompatibleBitmap(%d,%d) Error!", theme->m_nResultWndWidth,
                  theme->m_nResultWndHeight);
    return -1;
  }
  const RECT none = {0, 0, 0, 0};
  if (!m_btnStart.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, RESULT_ID_START) ||
      !m_btnExit.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, none, this, RESULT_ID_EXIT))
    return -1;
  m_btnStart.SetBitmap(theme->Bitmap(TI_RESULTWNDBTNSTART), 4, 0, 250);
  m_btnExit.SetBitmap(theme->Bitmap(TI_RESULTWNDBTNEXIT), 4, 0, 250);
  m_pScrollBar = new CSkinScrollBar(TRUE);
  if (!m_pScrollBar->Create(this, *AsRect(k.rcScrollBar), RESULT_ID_SCROLL, theme)) return -1;
  m_pScrollBar->ShowWindow(SW_HIDE);
  if (m_pAdvert && !m_pAdvert->Create(this, *AsRect(k.rcAdvert), RESULT_ID_ADVERT)) {
    g_LogFile.Log("【CResultWnd::OnCreate】call m_ctrlWeb.Create() failed");
    return -1;
  }
  // Until it has a page to show, the advert control would be an empty box
  // on the window: the window's own picture shows there instead.
  ShowAdvert(false);
  // The buttons were created with an empty rectangle; these flags make the calls below move them
  // without touching size, stacking or activation.
  const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  m_btnStart.SetWindowPos(NULL, k.ptBtn[0].x, k.ptBtn[0].y, 0, 0, keep);
  m_btnExit.SetWindowPos(NULL, k.ptBtn[1].x, k.ptBtn[1].y, 0, 0, keep);
  // the table's tiles have no game object here: the result shows no wild-tile marks
  for (auto& sprite : m_apSprite) sprite.reset(new CMahJongClientTile(NULL, m_pFrame));
  m_pWinSprite.reset(new CMahJongClientTile(NULL, m_pFrame));
  m_pWinSprite->SetImageSet(RESULT_SET_FACE_UP);
  char path[260];
  m_pFrame->GetProfileText("Share", "Path", "", path, sizeof path);
  // StartAdvertPage falls back to this page when the parsed advert gives no address.
  m_strDefaultPage = std::string(path) + "\\gg.htm";
  return 0;
}

void CResultWnd::OnDestroy() {
  for (int id = 1; id < RESULT_TIMERS; ++id) KillTimer(id);
  m_flow.Stop();
  // The cached periods are zeroed together with the kills, so m_anTimer keeps telling which timers
  // Windows really runs.
  std::fill(m_anTimer, m_anTimer + RESULT_TIMERS, 0);
  if (m_pScrollBar) {
    m_pScrollBar->DestroyWindow();
    delete m_pScrollBar;
    m_pScrollBar = NULL;
  }
  CGameWnd::OnDestroy();
}

// Folds any chair number into 0-3, negative ones included: -1 % 4 is -1, plus 4 is 3, and 3 % 4
// stays 3. Show indexes anScore with the result.
int CResultWnd::OwnSeat() { return ((m_pFrame->GetLaunchChair() % 4) + 4) % 4; }

std::string CResultWnd::PlayerName(int seat) {
  CMahJongPlayer* p = seat >= 0 ? m_pFrame->GetPlayer(seat) : NULL;
  // The name may fill its array with no terminator, so strnlen stops at the array's end. Seat -1
  // or a missing player gives an empty name.
  return p ? std::string(p->m_szName, strnlen(p->m_szName, sizeof p->m_szName)) : std::string();
}

std::string CResultWnd::PlayerSecondName(int seat) {
  CMahJongPlayer* p = seat >= 0 ? m_pFrame->GetPlayer(seat) : NULL;
  return p ? std::string(p->m_szUserId, strnlen(p->m_szUserId, sizeof p->m_szUserId)) : std::string();
}

// Call this after anything that may change the flow's periods; period 0 means off. Timers whose
// period is unchanged are left alone, because SetTimer on a running timer restarts its interval,
// and doing so on each tick of a fast timer would keep a slower one from ever firing.
void CResultWnd::SyncTimers() {
  for (int id = 1; id < RESULT_TIMERS; ++id) {
    const int period = m_flow.Period(id);
    if (period == m_anTimer[id]) continue;
    if (period)
      SetTimer(id, UINT(period));
    else
      KillTimer(id);
    m_anTimer[id] = period;
  }
}

int CResultWnd::Show(const CQMMessage* msg) {
  if (!m_hWnd) return 0;
  if (!msg) {
    for (int id = 1; id < RESULT_TIMERS; ++id) KillTimer(id);
    m_flow.Stop();
    std::fill(m_anTimer, m_anTimer + RESULT_TIMERS, 0);
    ShowWindow(SW_HIDE);
    return 0;
  }
  // A message that is too short is turned down before anything is copied, so the earlier record,
  // picture and timers stay as they were.
  if (!ReadResultRecord(msg->Block(), msg->BlockSize(), &m_record)) return 0;
  m_bHasRecord = true;
  CWnd* frame = m_pFrame->GetFrameWnd();
  // Windows hides an owned pop-up while its owner is minimised, so the frame is restored first,
  // without taking the activation from another program.
  if (frame && frame->m_hWnd && frame->IsIconic()) frame->ShowWindow(SW_SHOWNOACTIVATE);
  const int own = OwnSeat();
  const bool win = ResultHasWinner(m_record);
  const bool played = m_pFrame->PlayGameSound(6, ResultSoundId(m_record, own), -1, 0, 0) != 0;
  // Emptied before the win test, so a drawn hand keeps no tiles of the last win and the flow below
  // is given 0 lines.
  m_tiles.clear();
  m_lines.clear();
  if (win) BuildHandTiles();
  // Old timers are killed and their cached periods zeroed so that SyncTimers sets them afresh. If
  // an old period stayed in m_anTimer and equalled the new one, SyncTimers would skip it and the
  // killed timer would never run.
  for (int id = 1; id < RESULT_TIMERS; ++id) KillTimer(id);
  std::fill(m_anTimer, m_anTimer + RESULT_TIMERS, 0);
  const bool lookOn = m_pFrame->IsLookOn();
  // Must follow BuildHandTiles, which fills m_lines. A start delay of 5 enables the button at once
  // for a seat whose change is 0, but after 5000 ms for one that lost 8.
  m_flow.Start(win, ResultSoundDelayMs(played), m_record.nCountdown,
               ResultStartButton(lookOn, m_record.nStartDelay, m_record.anScore[own]), int(m_lines.size()),
               m_record.anScore, m_pFrame->GetTheme()->ResultWnd.nNumber);
  // Runs after the new record is in place, because the winner's names are passed to the advert.
  const int number = StartAdvertPage();
  m_btnStart.EnableWindow(m_flow.StartEnabled());
  if (m_pScrollBar) m_pScrollBar->ShowWindow(SW_HIDE);
  Draw();
  CGameTheme* theme = m_pFrame->GetTheme();
  // The theme places the window within the frame's client area, while a pop-up is positioned in
  // screen coordinates.
  POINT at = {theme->ResultWnd.ptResultWnd.x, theme->ResultWnd.ptResultWnd.y};
  if (frame && frame->m_hWnd) frame->ClientToScreen(&at);
  if (HWND box = BoxOverTable(frame)) {
    // The box waits for the user's answer: the result goes in under it and
    // leaves it active, so nothing covers its buttons.
    ::SetWindowPos(m_hWnd, box, at.x, at.y, m_back.m_nWidth, m_back.m_nHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    SetWindowPos(NULL, at.x, at.y, m_back.m_nWidth, m_back.m_nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOW);
  }
  Invalidate(FALSE);  // a window already shown keeps no stale picture
  SyncTimers();
  return number;
}

HWND CResultWnd::BoxOverTable(CWnd* frame) const {
  // A modal box over the table disables it. The box is the table's active
  // pop-up, or (when another program is in front) the uppermost dialog the
  // table owns.
  if (!frame || !frame->m_hWnd || ::IsWindowEnabled(frame->m_hWnd)) return NULL;
  // The frame is the root owner of itself and of this pop-up, so both are ruled out explicitly.
  // The enabled test passes over a dialog that is itself blocked by a further box.
  auto ownedByTable = [&](HWND h) {
    return h && h != m_hWnd && h != frame->m_hWnd && ::IsWindowVisible(h) && ::IsWindowEnabled(h) &&
           ::GetAncestor(h, GA_ROOTOWNER) == frame->m_hWnd;
  };
  const HWND active = ::GetActiveWindow();
  if (ownedByTable(active)) return active;
  // Walks the top-level windows from front to back, so the first match is the uppermost. "#32770"
  // is the window class of Windows dialogs.
  for (HWND h = ::GetTopWindow(NULL); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    char cls[16] = {0};
    if (ownedByTable(h) && ::GetClassNameA(h, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0) return h;
  }
  return NULL;
}

void CResultWnd::BuildHandTiles() {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeResultWndKeys& k = theme->ResultWnd;
  const ThemeTileMetrics& m = theme->m_aTileMetrics[RESULT_SET_FACE_UP];
  // The :: picks the free function of the layout code; without it the name would find this method.
  // It sorts the concealed melds inside m_record.fan, so ComputeFans below works on the sorted
  // hand.
  m_tiles = ::BuildHandTiles(&m_record.fan, k.ptHandTile.x, k.ptHandTile.y, k.ptFlowerTile.x, k.ptFlowerTile.y,
                             m.width, m.height);
  PlaceSprites();
  m_lines.clear();
  m_pFrame->ComputeFans(&m_record.fan, &m_lines);
  // Six lines or fewer leave the bar as it is; 8 lines give it the range call (6, 8) and start it
  // at the top.
  if (m_pScrollBar && m_pScrollBar->m_hWnd && m_lines.size() > RESULT_FAN_PAGE) {
    m_pScrollBar->SetRange(RESULT_FAN_PAGE, int(m_lines.size()));
    m_pScrollBar->SetPos(0, TRUE);
  }
}

void CResultWnd::OnTimer(UINT nIDEvent) {
  if (nIDEvent < 1 || nIDEvent >= RESULT_TIMERS) return CGameWnd::OnTimer(nIDEvent);
  const RESULT_TICK t = m_flow.Tick(int(nIDEvent));
  // The automatic ready takes the same path as a click. OnStart stops the countdown and syncs the
  // timers itself, so the steps below are skipped.
  if (t.bReady) {
    OnStart();
    return;
  }
  // A looker-on's button stays disabled whatever the flow reports.
  if (t.bEnableStart && !m_pFrame->IsLookOn()) m_btnStart.EnableWindow(TRUE);
  if (t.nScrollTo >= 0 && m_pScrollBar) m_pScrollBar->SetPos(t.nScrollTo, FALSE);
  SyncTimers();
  if (t.bRedrawBack) Draw();
  Invalidate(FALSE);
  // WM_PAINT otherwise waits until the message queue is empty; this paints the step at once.
  UpdateWindow();
}

// Calling every point a caption lets the user drag the window by its picture. The buttons are
// child windows with their own hit test and still get their clicks.
UINT CResultWnd::OnNcHitTest(CPoint) { return HTCAPTION; }

void CResultWnd::OnStart() {
  // Posted rather than sent, so the frame acts after this handler has returned. Stopping the
  // countdown then keeps an automatic ready from following the click.
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->PostMessage(WM_COMMAND, FRAME_CMD_READY, 0);
  m_flow.StopCountdown();
  SyncTimers();
}

void CResultWnd::OnExit() {
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->PostMessage(WM_COMMAND, FRAME_CMD_LEAVE, 0);
}

LRESULT CResultWnd::OnAdvertEvent(WPARAM wParam, LPARAM lParam) {
  // The selector comes in lParam and is passed first, the value from wParam second.
  m_pFrame->SendAdvertEvent(int(lParam), int(wParam));
  return 0;
}

LRESULT CResultWnd::OnSkinScroll(WPARAM wParam, LPARAM) {
  m_flow.SetFirstVisible(int(wParam));
  Redraw();
  return 0;
}

void CResultWnd::SetData(const CQMMessage& msg) {
  // Longer messages are cut to RESULT_ADVERT_MAX bytes. The copy lets a later Show start the
  // advert again without the message.
  const size_t n = std::min<size_t>(msg.BlockSize(), RESULT_ADVERT_MAX);
  m_advert.assign(msg.Block(), msg.Block() + n);
  const bool first = !m_bAdvertSeen;
  m_bAdvertSeen = true;
  // A visible window starts the page now. While hidden, just the first message does so, and not
  // for a looker-on or with the last-launch flag set; otherwise the message waits in m_advert for
  // the next Show.
  if ((m_hWnd && IsWindowVisible()) || (first && !m_pFrame->IsLookOn() && !m_pFrame->GetLaunchLastFlag()))
    StartAdvertPage();
}

int CResultWnd::StartAdvertPage() {
  // Eight bytes are the message header, id and length. Without a control or a whole header the
  // answer is 0, no advert.
  if (!m_pAdvert || m_advert.size() < 8) return 0;
  std::string text1, text2;
  // SetData can come here before any hand result, when the zeroed record would pass as a win; both
  // names then stay empty.
  if (ResultHasWinner(m_record) && m_bHasRecord) {
    text1 = PlayerName(m_record.nWinner);
    text2 = PlayerSecondName(m_record.nWinner);
  }
  CQMMessage advert = CQMMessage::Copy(m_advert.data(), m_advert.size());
  int number = 0;
  std::string address;
  if (advert.IsEmpty() || !m_pAdvert->Parse(advert, text1.c_str(), text2.c_str(), &number, &address)) return 0;
  // Shown from the message loop, on this thread (the control is
  // apartment-threaded); a later page replaces one not yet shown.
  m_strPage = address.empty() ? m_strDefaultPage : address;
  if (m_hWnd) PostMessage(WM_RESULT_SHOW_PAGE);
  return number;
}

LRESULT CResultWnd::OnShowPage(WPARAM, LPARAM) {
  if (m_pAdvert && !m_strPage.empty()) {
    // The page is taken out before it is shown. If two requests were posted, the first shows the
    // latest page and the second finds m_strPage empty and does nothing.
    const std::string page = m_strPage;
    m_strPage.clear();
    // If ShowPage throws, ShowAdvert is skipped, so a control that was still hidden stays hidden
    // and the window's own picture remains.
    try {
      m_pAdvert->ShowPage(page.c_str());
      ShowAdvert(true);
    } catch (...) {
      g_LogFile.Log("【CResultWnd::OnShowPage】the advert control failed to show a page");
    }
  }
  return 0;
}

void CResultWnd::ShowAdvert(bool shown) {
  CWnd* control = m_pAdvert ? m_pAdvert->Window() : NULL;
  if (!control || !control->m_hWnd) return;
  // SW_SHOWNA shows the control without activating it.
  control->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
  if (m_hWnd && IsWindowVisible()) Invalidate(FALSE);
}

// Reloads what depends on the theme: button pictures, window shape, and tile positions, since tile
// sizes and anchor points are theme values. The fan lines and the running flow are kept, so a
// reveal goes on where it was.
void CResultWnd::ApplyTheme(CGameTheme* theme) {
  if (!m_hWnd || !theme) return;
  if (m_btnStart.m_hWnd) m_btnStart.SetBitmap(theme->Bitmap(TI_RESULTWNDBTNSTART), 4, 0, 250);
  if (m_btnExit.m_hWnd) m_btnExit.SetBitmap(theme->Bitmap(TI_RESULTWNDBTNEXIT), 4, 0, 250);
  ShapeToBitmap(theme->Bitmap(TI_RESULTWND), 63);
  if (m_bHasRecord && ResultHasWinner(m_record)) {
    const ThemeResultWndKeys& k = theme->ResultWnd;
    const ThemeTileMetrics& m = theme->m_aTileMetrics[RESULT_SET_FACE_UP];
    m_tiles = ::BuildHandTiles(&m_record.fan, k.ptHandTile.x, k.ptHandTile.y, k.ptFlowerTile.x, k.ptFlowerTile.y,
                               m.width, m.height);
    PlaceSprites();
  }
  Redraw();
}

CString CResultWnd::GetFanName(int fan) {
  if (const char* name = ResultBuiltInFanName(fan)) return CString(name);
  CString s;
  // A fan number outside the slots gives an empty name instead of loading some unrelated resource
  // string.
  if (fan >= 0 && fan < FAN_SLOT_COUNT) s.LoadString(UINT(IDS_FAN_BASE + fan));
  return s;
}

void CResultWnd::PlaceSprites() {
  const ThemeResultWndKeys& k = m_pFrame->GetTheme()->ResultWnd;
  // Sprites past the end of m_tiles keep their old codes; DrawWin stops at the same count, so they
  // are not painted.
  for (size_t i = 0; i < m_tiles.size() && i < RESULT_MAX_TILES; ++i) {
    CMahJongClientTile* t = m_apSprite[i].get();
    if (!t) continue;
    t->SetCode(m_tiles[i].dwCode);
    t->SetImageSet(m_tiles[i].nSet);
    t->SetPos(m_tiles[i].nX, m_tiles[i].nY);
  }
  if (m_pWinSprite) {
    // The winning tile's code comes straight from the message, so a bad one is replaced by 0
    // before it reaches the sprite.
    m_pWinSprite->SetCode(ResultTileCodeOk(m_record.dwWinTile) ? m_record.dwWinTile : 0);
    m_pWinSprite->SetImageSet(RESULT_SET_FACE_UP);
    m_pWinSprite->SetPos(k.ptWinTile.x, k.ptWinTile.y);
  }
}

void CResultWnd::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeResultWndKeys& k = theme->ResultWnd;
  CSpriteLock lock(m_pFrame);
  HDC dc = m_back.m_hDC;
  // The DC belongs to m_back and outlives this call, so the old font is put back at the end: a GDI
  // font must not be deleted while selected into a DC.
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hBoldFont);
  ::SetBkMode(dc, TRANSPARENT);
  // Covers the whole earlier picture; without it the transparent text would pile up from one Draw
  // to the next.
  theme->BitBlt(dc, 0, 0, m_back.m_nWidth, m_back.m_nHeight, theme->Bitmap(TI_RESULTWND), 0, 0, SRCCOPY);
  if (!m_bHasRecord) {
  } else if (!ResultHasWinner(m_record)) {
    DrawDrawn(dc);
  } else {
    DrawWin(dc);
    // Clamped to 0-4 because anScore has four entries.
    const int players = std::min(4, std::max(0, m_pFrame->GetPlayerCount()));
    char buf[32];
    for (int i = 0; i < players; ++i) {
      // i is the absolute seat and picks name and score; s is the place on screen and picks the
      // boxes. The mask keeps s within 0-3.
      const int s = m_pFrame->GetScreenSeat(i) & 3;
      ::SelectObject(dc, theme->m_hFont);
      ::SetTextColor(dc, kLoserColour);
      Text(dc, PlayerName(i).c_str(), *AsRect(k.rcNickName[s]), kCentred);
      const int32_t c = m_record.anScore[i];
      // A change of 24 is drawn as "+24" in the winner's place; 0 and losses go to the other place
      // without a plus.
      if (c > 0) {
        ::SelectObject(dc, theme->m_hBold12Font);
        ::SetTextColor(dc, kWinnerScoreColour);
        std::snprintf(buf, sizeof buf, "+%d", int(c));
        Text(dc, buf, Box(k.ptWSign[s], 74, 24), kCentred);
      } else {
        std::snprintf(buf, sizeof buf, "%d", int(c));
        Text(dc, buf, Box(k.ptLSign[s], 74, 24), kCentred);
      }
      // The font and colour chosen above still hold, so a gain is bold here too; the next pass
      // sets them back.
      std::snprintf(buf, sizeof buf, "%d", int(c));
      Text(dc, buf, Box(k.ptDigit[s], 74, 24), kCentred);
    }
  }
  ::SelectObject(dc, oldFont);
}

void CResultWnd::DrawDrawn(HDC dc) {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeResultWndKeys& k = theme->ResultWnd;
  BITMAP bm;
  HBITMAP state = theme->Bitmap(TI_STATE10);
  if (state && ::GetObjectA(state, sizeof bm, &bm))
    theme->TransparentBlt(dc, k.ptDrawnText.x, k.ptDrawnText.y, bm.bmWidth, bm.bmHeight, state, 0, 0, kKey);
  HBITMAP drawn = theme->Bitmap(TI_RESULTWNDDRAWN);
  // Takes the left half of the picture: one 200 pixels wide puts 100 on the window.
  if (drawn && ::GetObjectA(drawn, sizeof bm, &bm))
    theme->BitBlt(dc, k.ptDrawn.x, k.ptDrawn.y, bm.bmWidth / 2, bm.bmHeight, drawn, 0, 0, SRCCOPY);
}

void CResultWnd::DrawWin(HDC dc) {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeResultWndKeys& k = theme->ResultWnd;
  for (size_t i = 0; i < m_tiles.size() && i < RESULT_MAX_TILES; ++i)
    if (m_apSprite[i]) m_apSprite[i]->Paint(dc);
  ::SelectObject(dc, theme->m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, kFanColour);
  // Draw calls this just for a record with a winner, so the seat is 0-3.
  const int winner = m_record.nWinner;
  const std::string name = PlayerName(winner);
  // At most 9 bytes show: a 9-byte name stays whole, while "ABCDEFGHIJ" becomes "ABCDEF...".
  Text(dc, CutPlayerName(name.c_str(), name.size(), 9, 6).c_str(), *AsRect(k.rcWinNick), DT_CENTER);
  auto keyed = [&](int fanImage, const ThemeRect& at) {
    BITMAP bm;
    HBITMAP b = theme->Bitmap(ThemeImageId(TI_FAN0 + fanImage));
    if (b && ::GetObjectA(b, sizeof bm, &bm))
      theme->TransparentBlt(dc, at.left, at.top, bm.bmWidth, bm.bmHeight, b, 0, 0, kKey);
  };
  const bool selfDrawn = ResultSelfDrawn(m_record);
  if (selfDrawn) {
    keyed(14, k.rcWinMode);
  } else {
    keyed(16, k.rcWinMode);
    // A bad discarder seat becomes -1, for which PlayerName answers an empty name, so no text is
    // drawn.
    const std::string pao = PlayerName(ResultSeat(m_record.nDiscarder));
    Text(dc, CutPlayerName(pao.c_str(), pao.size(), 9, 6).c_str(), *AsRect(k.rcPaoNick), DT_CENTER);
    keyed(15, k.rcPaoMode);
  }
  ::TextOutA(dc, k.rcFans.left, k.rcFans.top - 19, name.c_str(), int(name.size()));
  char buf[96];
  std::snprintf(buf, sizeof buf, "%d", int(m_record.fan.nTotal));
  Text(dc, buf, *AsRect(k.rcTotalFans), kCentred);
  // The flow's count is held to the list's length, so the loop can't index past m_lines.
  const int revealed = std::min<int>(m_flow.Revealed(), int(m_lines.size()));
  for (int i = 0; i < revealed; ++i) {
    int points;
    if (!ResultFanLineShown(m_lines, size_t(i), &points)) continue;
    const RESULT_CELL c = FanGridCell(i + 1, k.ptFan.x, k.ptFan.y);
    if (c.nTop + c.nHeight > k.rcFans.bottom) break;  // the rows the fan area holds
    // The cast is needed: a CString object must not go through a variable argument list as it is.
    std::snprintf(buf, sizeof buf, "%s(%d番)", (LPCSTR)GetFanName(m_lines[i].nFan), points);
    Text(dc, buf, RECT{c.nLeft, c.nTop, c.nLeft + c.nWidth, c.nTop + c.nHeight}, DT_VCENTER | DT_SINGLELINE);
  }
  // The lambda captures nothing, so it converts to the plain function pointer the layout takes;
  // the theme travels through ctx.
  auto loaded = [](int slot, void* ctx) {
    return static_cast<CGameTheme*>(ctx)->Bitmap(ThemeImageId(TI_FAN0 + slot)) != NULL;
  };
  const int areaW = k.rcFanbmp.right - k.rcFanbmp.left, areaH = k.rcFanbmp.bottom - k.rcFanbmp.top;
  for (const RESULT_PICTURE& p : ResultFanPictures(m_lines, k.rcFanbmp.left, areaW, selfDrawn, loaded, theme))
    theme->BitBlt(dc, p.nX, k.rcFanbmp.top, areaW, areaH, theme->Bitmap(ThemeImageId(TI_FAN0 + p.nSlot)), 0, 0, SRCCOPY);
}
