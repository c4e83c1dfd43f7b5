// The table window: creation, layout, painting, size and shape, timers,
// the network pause and the close path.
#include "app/MainFrame.h"

#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/SoundObjectCalls.h"
#include "base/LogFile.h"
#include "base/MsgHeader.h"
#include "client/ClientTile.h"
#include "client/GameMsgBuild.h"
#include "client/GameTheme.h"
#include "client/MahJongClient.h"
#include "framework/afxdisp.h"
#include "gamewnd/DlgAward.h"
#include "gamewnd/DlgMultipleScore.h"
#include "gamewnd/DlgWinFail.h"
#include "gamewnd/HelpWnd.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/ThemeSoundWnd.h"
#include "gamewnd/dialogs/DlgCallSetup.h"
#include "gamewnd/dialogs/ExchangeWnd.h"
#include "gamewnd/fanhelper/FanHelperWnd.h"
#include "platform/services/ResourceIdentity.h"
#include "platform/ui/PlatformControls.h"
#include "platform/ui/QMAboutDlg.h"
#include "platform/ui/QMAvatarWnd.h"
#include "res/resource.h"

namespace {
// CutRegion hands this key colour and the border width below to the theme together with the
// background bitmap, and the window's region is made from them.
const COLORREF REGION_KEY = RGB(255, 0, 255);
const int REGION_BORDER = 20;
const int BUTTON_TIMER_MS = 250;
const UINT KEEP_ALIVE_TICK_MS = 1000;
const UINT SNAPSHOT_TICK_MS = 5000;
const int ICON_ID = 122;
// The portal's shop; the second page is "getcf.html" of the same site.
const char SHOP_SITE_DEFAULT[] = "http://shop.veko-game.com/";

// Images in each button's strip (the kong button's 5 both at creation and
// after a theme change).
const int BUTTON_CELLS[FRAME_BUTTONS] = {4, 5, 5, 4, 4, 4, 4, 8, 8, 8, 5, 4, 4, 4, 8, 4, 4, 4, 4};

// Each table gives a button state's first image and its number of images. With the five-image
// strips, state 0 has images 0 and 1, and states 1 to 3 have images 2, 3 and 4, so the totals
// match the 5 in BUTTON_CELLS.
const int FIVE_FIRST[4] = {0, 2, 3, 4}, FIVE_COUNT[4] = {2, 1, 1, 1};
// An eight-image strip holds two looks of four states: images 0 to 3 show the toggle on, 4 to 7
// show it off.
const int ON_FIRST[4] = {0, 1, 2, 3}, OFF_FIRST[4] = {4, 5, 6, 7}, ONE_COUNT[4] = {1, 1, 1, 1};
}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

void (*CMainFrame::s_pfnFitSize)(int*, int*) = &CMahJongApp::GetWindowSize;

// A button's command is 169 plus its index, so the snapshot button at index 3 sends 172. The same
// index picks the entry in BUTTON_CELLS, the theme's rcMainButton and the strip images, so a new
// button must take the same place in each of them.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_WM_TIMER()
  ON_WM_MOUSEACTIVATE()
  ON_WM_CLOSE()
  ON_WM_ACTIVATEAPP()
  ON_WM_SYSCOMMAND()
  ON_WM_SETCURSOR()
  ON_MESSAGE(FRAME_MSG_DEFERRED_CLOSE, OnDeferredClose)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_SNAPSHOT, OnSnapshot)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_MINIMIZE, OnMinimize)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_CLOSE, OnCloseButton)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_ANIMATE, OnToggleAnimation)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_WATCHABLE, OnToggleWatchable)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_SOUND, OnToggleSound)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_HELP, OnHelp)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_VOICE, OnVoicePanel)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_EXCHANGE, OnExchangeWnd)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_SCORE, OnScoreBoard)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_CONFIG, OnConfig)
  ON_MESSAGE(FRAME_MSG_NETWORK_PAUSE, OnNetworkPause)
  ON_MESSAGE(WM_DISPLAYCHANGE, OnDisplayChange)
  ON_MESSAGE(FRAME_MSG_PLAY_SOUND, OnPlaySoundMsg)
  ON_MESSAGE(FRAME_MSG_DEAL_REPLY, OnDealReply)
  MAINFRAME_INPUT_MESSAGES()
  // animations, clocks and table services
  ON_MESSAGE(FRAME_MSG_CLOCK_WARNING, OnClockWarning)
  ON_MESSAGE(FRAME_MSG_TURN_CLOCK_OUT, OnTurnClockOut)
  ON_MESSAGE(FRAME_MSG_HAND_START, OnHandStart)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_FAN_HELPER, OnFanHelperButton)
  ON_COMMAND(FRAME_BUTTON_FIRST_ID + BTN_WEB3, OnWebPage3)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_nWidth(0),
      m_nHeight(0),
      m_settings(),
      m_apSeatTip(),
      m_pGeneralTip(NULL),
      m_aszWebAddress(),
      m_pThemeSoundWnd(NULL),
      m_pHelpWnd(NULL),
      m_pCallSetup(NULL),
      m_pExchangeWnd(NULL),
      m_pResultWnd(NULL),
      m_pScoreWnd(NULL),
      m_pMultipleScore(NULL),
      m_pAward(NULL),
      m_pWinFail(NULL),
      m_pFanHelper(NULL),
      m_apAvatar(),
      m_bResultHiddenByScore(false),
      m_aPlayerInfo(),
      m_pGameHandlers(NULL),
      m_hAccel(NULL),
      m_bKeepAlive(false),
      m_bClosing(false) {}

// Window creation can stop half-way, so any of these pointers may still be null. DestroyAndDelete
// accepts that, destroys the window if it has a handle, deletes the object and nulls the pointer.
CMainFrame::~CMainFrame() {
  // The game object leaves its table first (its deal thread joined).
  DeleteGameHandlers();
  // Then the table's windows in their order.
  for (CQMAvatarWnd*& avatar : m_apAvatar) DestroyAndDelete(avatar);
  DestroyAndDelete(m_pResultWnd);
  DestroyAndDelete(m_pThemeSoundWnd);
  DestroyAndDelete(m_pScoreWnd);
  DestroyAndDelete(m_pHelpWnd);
  DestroyAndDelete(m_pCallSetup);
  DestroyAndDelete(m_pMultipleScore);
  DestroyAndDelete(m_pAward);
  DestroyAndDelete(m_pWinFail);
  for (CBalloonTip*& tip : m_apSeatTip) DestroyAndDelete(tip);
  CloseFanHelper();
  DestroyAndDelete(m_pExchangeWnd);
  DeletePropWindows();
  DeletePropsObject();
  DestroyAndDelete(m_pGeneralTip);
  // Normally gone with the window already.
  DeleteMeldChoices();
}

// CS_DBLCLKS is needed for the double-click handlers, since Windows sends no double-click messages
// to a class without it. The class has no background brush, because the canvas paints the client
// area.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW), NULL, NULL);
  return TRUE;
}

CGameTheme* CMainFrame::GetTheme() { return &theApp.m_Theme; }
const CThemeData* CMainFrame::GetThemeData() { return &theApp.m_Theme; }

// ---- creation

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  // The base class creates first, as everything below needs the window. Any later step that
  // returns -1 makes the creation fail, and what was made up to then is freed by OnDestroy and the
  // destructor.
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The recorded height is still 0 at this point, so the first CutRegion applies the region from
  // the bitmap and leaves out its step for a background taller than the window.
  CGameTheme* theme = GetTheme();
  // 2. Shaped by the table's background.
  CutRegion(theme);
  // 3.
  if (!theApp.m_ToolTip.GetSafeHwnd() && !theApp.m_ToolTip.Create(m_hWnd, theme->m_hFont)) return -1;
  // 4.
  CRect rc;
  // The size as created becomes the recorded size that FitToTheme later compares with the size
  // wanted for the screen.
  GetWindowRect(&rc);
  m_nWidth = rc.Width();
  m_nHeight = rc.Height();
  // 5.
  CString title;
  if (title.LoadString(IDS_MAIN_TITLE)) SetWindowText(title);
  // 6. The game socket's handlers: the connection's loss, and every game
  // message and the players' presence to the table's switch (the table
  // shows dropped and returning players itself: no platform box).
  GAME_SOCKET_HANDLERS handlers;
  handlers.pOwner = this;
  handlers.onConnectionClosed = [this](uint32_t reason) { OnConnectionLost(reason); };
  // The message switch is made before Register, so it exists when the socket hands over its first
  // message. All handlers capture this frame, which is why OnDestroy registers an empty set.
  if (!m_pGameHandlers) m_pGameHandlers = NewGameHandlers();
  auto toTable = [this](const CQMMessage& msg) { OnGameMessage(msg); };
  handlers.onUserDropped = toTable;
  handlers.onUserReturned = toTable;
  handlers.onAutoPlay = toTable;
  handlers.onUserLeft = toTable;
  handlers.bShowDroppedText = 0;
  handlers.bShowReturnedText = 0;
  handlers.onDefault = toTable;
  theApp.m_GameSocket.Register(handlers);
  // 7. The canvas and its render thread.
  const RENDER_LAYER_PARAM param = CTableCanvas::MakeParam(m_hWnd, this);
  if (!m_canvas.Setup(&param)) return -1;
  m_canvas.Invalidate(LAYER_BACKGROUND);
  // 8.
  theApp.LoadSettings(&m_settings);
  // 9, 10.
  if (!CreateButtons(theme)) return -1;
  // 11.
  m_hAccel = ::LoadAcceleratorsA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TABLE_KEYS));
  // 12.
  CreatePropsObject();
  // 13. Tooltips of buttons 3 to 16.
  for (int i = BTN_SNAPSHOT; i <= BTN_CONFIG; ++i) {
    // The texts follow the settings loaded above. GetButtonTip returns 0 for a button without a
    // tip, and such a button gets no tool.
    char tip[64];
    if (GetButtonTip(i, tip, sizeof tip)) theApp.m_ToolTip.AddTool(m_aButton[i].m_hWnd, tip, NULL);
  }
  // 14. The chat control.
  const RECT* chat = AsRect(theme->MainWnd.rcChatDlg);
  if (!m_chat.Create(NULL, WS_CHILD | WS_VISIBLE, *chat, this, FRAME_CHAT_ID)) return -1;
  m_chat.Method53();
  m_chat.Method50(200);
  m_chat.Method70(FALSE);
  m_chat.Method41();
  // 15.
  if (!CreateChildWindows()) return -1;
  // 16.
  LayoutChildren(theme);
  // 17.
  const bool plays = !IsLookOn();
  for (int i : {BTN_KONG, BTN_WIN, BTN_PASS, BTN_AUTOPLAY, BTN_EXTRA_TIME}) m_aButton[i].EnableWindow(FALSE);
  for (int i : {BTN_EXCHANGE, BTN_WATCHABLE, BTN_FAN_HELPER}) m_aButton[i].EnableWindow(plays);
  // Hiding is separate from disabling. Pass, kong and win are now both disabled and hidden, while
  // the fan helper's button is enabled for a player and still stays out of sight until it is
  // shown.
  for (int i : {BTN_READY, BTN_PASS, BTN_KONG, BTN_WIN, BTN_FAN_HELPER}) m_aButton[i].ShowWindow(SW_HIDE);
  // 18.
  if (!theApp.m_SoundQueue.HasWorker() && !theApp.m_SoundQueue.Start()) return -1;
  // 19.
  if (!theApp.GetSoundObject()) return -1;
  // The queue's worker is already running here, so it is told about the sound object only once
  // GetSoundObject has settled whether there is one.
  theApp.m_SoundQueue.SetSoundObjectPresent(theApp.m_pSound != NULL);
  // 20.
  if (HICON icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ICON_ID))) {
    SendMessage(WM_SETICON, ICON_BIG, LPARAM(icon));
    SendMessage(WM_SETICON, ICON_SMALL, LPARAM(icon));
  }
  // 21.
  AddAboutMenuItem();
  // 22, 23.
  if (!CreateTips()) return -1;
  // 24. The shop's site is a setting of the application key.
  const CString site = theApp.GetProfileString("", "ShopSite", SHOP_SITE_DEFAULT);
  // Both addresses are cut to 259 characters if the setting is longer. The page name is appended
  // directly, so a ShopSite value has to end with a slash. The third address stays empty here.
  std::snprintf(m_aszWebAddress[0], sizeof m_aszWebAddress[0], "%s", static_cast<const char*>(site));
  std::snprintf(m_aszWebAddress[1], sizeof m_aszWebAddress[1], "%sgetcf.html", static_cast<const char*>(site));
  // Until the table's set-up starts it, the keep-alive runs from here: the
  // connection stays alive while the client waits for its table.
  StartKeepAlive();
  return 0;
}

// Each pointer is stored in its member before Create is called, so a window that fails to be made
// is still freed by the destructor. The positions are set afterwards by LayoutChildren.
BOOL CMainFrame::CreateChildWindows() {
  m_pThemeSoundWnd = new CThemeSoundWnd(this);
  if (!m_pThemeSoundWnd->Create()) return FALSE;
  m_pHelpWnd = new CHelpWnd(this);
  if (!m_pHelpWnd->Create()) return FALSE;
  m_pCallSetup = new CDlgCallSetup(this, this);
  if (!m_pCallSetup->Create()) return FALSE;
  if (!CreateGameWindows()) return FALSE;
  m_pExchangeWnd = new CExchangeWnd(this);
  if (!m_pExchangeWnd->Create()) return FALSE;
  return TRUE;
}

// All buttons must exist before the strips are set, because SetButtonStrips also sets looks,
// enables and hides buttons. The settings must be loaded by then too, since the toggles' looks
// come from them.
BOOL CMainFrame::CreateButtons(CGameTheme* theme) {
  for (int i = 0; i < FRAME_BUTTONS; ++i) {
    const RECT* r = AsRect(theme->MainWnd.rcMainButton[i]);
    if (!m_aButton[i].Create("", WS_VISIBLE | BS_OWNERDRAW, *r, this, FRAME_BUTTON_FIRST_ID + i)) return FALSE;
  }
  SetButtonStrips(theme, false);
  return TRUE;
}

// Only for buttons with an eight-image strip: animation, watchable, sound and auto-play. It
// changes the picture and leaves the setting alone.
void CMainFrame::SetToggleLook(int index, bool on) { m_aButton[index].SetStateOffsets(on ? ON_FIRST : OFF_FIRST, ONE_COUNT); }

void CMainFrame::SetButtonStrips(CGameTheme* theme, bool reskin) {
  {
    // The bitmaps are taken from the theme under the sprite lock, as in CutRegion and FitToTheme.
    // The lock covers only this loop and is released before the buttons' states are set.
    CSpriteLock lock(this);
    for (int i = 0; i < FRAME_BUTTONS; ++i)
      m_aButton[i].SetBitmap(theme->Bitmap(ThemeImageId(TI_MAINBUTTON0 + i)), BUTTON_CELLS[i], 0, BUTTON_TIMER_MS);
  }
  for (int i : {BTN_PASS, BTN_WIN, BTN_KONG}) m_aButton[i].SetStateOffsets(FIVE_FIRST, FIVE_COUNT);
  SetToggleLook(BTN_ANIMATE, m_settings.EnableAnimate != 0);
  SetToggleLook(BTN_WATCHABLE, m_settings.Watchable != 0);
  SetToggleLook(BTN_SOUND, m_settings.EnableSound != 0);
  const bool plays = !IsLookOn();
  m_aButton[BTN_WATCHABLE].EnableWindow(plays);
  m_aButton[BTN_EXCHANGE].EnableWindow(plays);
  // Without a game object the own seat is not in auto-play: the on look.
  SetToggleLook(BTN_AUTOPLAY, true);
  // Only the creation sets these two. A change of theme leaves the voice button's enabled state
  // and the web button's visibility as they were at that moment.
  if (!reskin) {
    m_aButton[BTN_VOICE].EnableWindow(plays);
    m_aButton[BTN_WEB3].ShowWindow(SW_HIDE);
  }
}

// Tips 0 to 3 belong to the seats and tip 4 is the general one. Each is stored before Create, so
// the destructor frees it even when the creation fails.
BOOL CMainFrame::CreateTips() {
  for (int i = 0; i < 5; ++i) {
    CBalloonTip* tip = new CBalloonTip;
    if (i < 4)
      m_apSeatTip[i] = tip;
    else
      m_pGeneralTip = tip;
    if (!tip->Create(this)) return FALSE;
    if (i < 4) {
      tip->SetShowTime(8000);
      tip->SetClickHides(1);
    }
    tip->m_crText = 0x282828;
    tip->SetOpacity(i < 4 ? 60 : 80);
    tip->SetPointer(12, 8);
    // Minimum and maximum width are both 150, so a tip has a fixed width and only its height
    // follows the text, between 60 and 300.
    tip->SetMinSize(150, 60);
    tip->SetMaxSize(150, 300);
    if (i == 4) tip->SelectFont(0);
  }
  return TRUE;
}

// Windows sends WM_DESTROY to the parent while its child windows still exist, so handles are
// usable throughout. The window objects themselves are deleted later, in the destructor.
void CMainFrame::OnDestroy() {
  if (m_bKeepAlive) KillTimer(FRAME_TIMER_SECOND);
  m_bKeepAlive = false;
  KillTimer(FRAME_TIMER_RESUME);
  KillTimer(FRAME_TIMER_SNAPSHOT);
  KillTimer(FRAME_TIMER_DEFERRED_CLOSE);
  // The render thread ends before anything it draws goes away.
  m_canvas.Uninit();
  DeleteMeldChoices();
  CloseFanHelper();
  theApp.SaveSettings(&m_settings);
  // The socket outlives the window: nothing of it may reach this object.
  theApp.m_GameSocket.Register(GAME_SOCKET_HANDLERS());
  // The socket's chat pointer is cleared only if it still names this window's control; another one
  // set in the meantime is left alone.
  if (theApp.m_GameSocket.m_pChatEx == &m_chat) theApp.m_GameSocket.m_pChatEx = NULL;
  theApp.m_ToolTip.RemoveWindowTools(m_hWnd, -1);
  CFrameWnd::OnDestroy();
}

namespace {
// Windows uses the low four bits of a system command itself, so an own command must be a multiple
// of 16 and below 0xF000. OnSysCommand masks those bits off: 0x0013 & 0xFFF0 gives 0x10, which is
// 16.
const UINT ABOUT_COMMAND = 16;
}  // namespace

// The separator is added only after both the text and the menu are found, so a failure there
// leaves the system menu as it was. OnCreate goes on without the item.
BOOL CMainFrame::AddAboutMenuItem() {
  CString text;
  if (!text.LoadString(IDS_ABOUT_MENU) || text.IsEmpty()) return FALSE;
  // With FALSE, GetSystemMenu returns this window's own copy of the menu, which may be changed
  // without touching other windows.
  HMENU menu = ::GetSystemMenu(m_hWnd, FALSE);
  if (!menu) return FALSE;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, NULL);
  return ::AppendMenuA(menu, MF_STRING, ABOUT_COMMAND, text);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == ABOUT_COMMAND) {
    CQMAboutDlg about(ICON_ID, this);
    about.DoModal();
    return;
  }
  CFrameWnd::OnSysCommand(nID, lParam);
}

// ---- shape, size and painting

void CMainFrame::CutRegion(CGameTheme* theme) {
  CSpriteLock lock(this);
  HBITMAP back = theme->Bitmap(TI_MAINBACK);
  theme->SetWindowRgnFromBitmap(m_hWnd, back, REGION_BORDER, REGION_KEY);
  BITMAP bm;
  if (!back || !::GetObjectA(back, sizeof bm, &bm)) return;
  // For a bitmap 768 high and a window 740 high, extra is 28. A region covering rows 0 to 767
  // moved up covers -28 to 739, and the overlap is 0 to 739. The top keeps its outline and the
  // bottom outline moves up to the window's lower edge.
  const int extra = bm.bmHeight - m_nHeight;
  if (m_nHeight <= 0 || extra <= 0) return;
  // A background taller than the window: keep what both the region and
  // the region moved up by the difference hold.
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetWindowRgn(m_hWnd, rgn) != ERROR) {
    HRGN up = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(up, rgn, NULL, RGN_COPY);
    ::OffsetRgn(up, 0, -extra);
    ::CombineRgn(rgn, rgn, up, RGN_AND);
    ::DeleteObject(up);
    ::SetWindowRgn(m_hWnd, rgn, TRUE);  // the window owns it now
  } else {
    ::DeleteObject(rgn);
  }
}

// Takes each visible child out of the paint clip, so that the canvas painted afterwards does not
// draw over it and make it flicker. It must therefore run before the canvas's Paint in OnPaint.
void CMainFrame::PaintChildren(CDC* dc) {
  for (CSkinButton& b : m_aButton) {
    if (!b.m_hWnd || !b.IsWindowVisible()) continue;
    CRect r;
    b.GetWindowRect(&r);
    ScreenToClient(&r);
    // A window region is measured from the button's own corner, so it is moved by the button's
    // client position before it is cut out. Only the shaped part is excluded, and the canvas still
    // shows around a button that is not rectangular. A button without a region loses its full
    // rectangle.
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(b.m_hWnd, rgn) != ERROR) {
      ::OffsetRgn(rgn, r.left, r.top);
      HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
      // GetClipRgn returns 1 only when the device context has a clip region. Otherwise there is
      // nothing to subtract the shape from, and the button's bounding rectangle is excluded.
      if (::GetClipRgn(dc->m_hDC, clip) == 1) {
        ::CombineRgn(clip, clip, rgn, RGN_DIFF);
        ::SelectClipRgn(dc->m_hDC, clip);
      } else {
        ::ExcludeClipRect(dc->m_hDC, r.left, r.top, r.right, r.bottom);
      }
      ::DeleteObject(clip);
    } else {
      ::ExcludeClipRect(dc->m_hDC, r.left, r.top, r.right, r.bottom);
    }
    ::DeleteObject(rgn);
  }
  if (m_chat.m_hWnd) {
    CRect r;
    m_chat.GetWindowRect(&r);
    ScreenToClient(&r);
    ::ExcludeClipRect(dc->m_hDC, r.left, r.top, r.right, r.bottom);
  }
  PaintPropsBar(dc);
  ClipGameWindows(dc);
}

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  PaintChildren(&dc);
  m_canvas.Paint(dc.m_hDC, 0, 0, 0, 0);
}

// Reports the background as erased without drawing, because OnPaint covers it from the canvas and
// an erase before that would flash.
BOOL CMainFrame::OnEraseBkgnd(CDC*) { return TRUE; }

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  m_canvas.SetViewSize(cx, cy);
  // A minimised window reports a client size of 0 by 0, and the sound object is then not sent a
  // new point. Otherwise it gets the sound panel's theme point in screen coordinates, which must
  // be worked out again as the window changes.
  if (cx > 0 && cy > 0 && theApp.m_pSound) {
    POINT p = {GetTheme()->ThemeSoundWnd.ptWnd.x, GetTheme()->ThemeSoundWnd.ptWnd.y};
    ClientToScreen(&p);
    SoundObjectCommand(theApp.m_pSound, 1, uint32_t(p.x), uint32_t(p.y));
  }
}

// The window has no system caption, so this answer supplies one. Windows itself moves the window
// for HTCAPTION and opens the system menu for HTSYSMENU. The point arrives in screen coordinates
// and is converted for the test, while the base class gets the original.
UINT CMainFrame::OnNcHitTest(CPoint point) {
  POINT p = point;
  ScreenToClient(&p);
  switch (HitTestCaption(p.x, p.y, GetTheme()->MainWnd.rcCaption.bottom)) {
    case CAPTION_SYSMENU:
      return HTSYSMENU;
    case CAPTION_DRAG:
      return HTCAPTION;
    default:
      return CFrameWnd::OnNcHitTest(point);
  }
}

int CMainFrame::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  FitToTheme();
  return CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

void CMainFrame::OnActivateApp(BOOL bActive, HTASK dwThreadID) {
  CFrameWnd::OnActivateApp(bActive, dwThreadID);
  if (bActive) FitToTheme();
  m_canvas.SetAppActive(bActive != 0);
  Invalidate(LAYER_SPRITES);
}

// Runs whenever the program or window is activated and does nothing while the recorded size still
// suits the screen. The order matters: the theme is resized first, then the window, its region and
// its children, which all take their measures from the theme.
void CMainFrame::FitToTheme() {
  int w = 0, h = 0;
  s_pfnFitSize(&w, &h);
  const FitAction action = DecideFit({m_nWidth, m_nHeight}, {w, h});
  if (action == FIT_NONE) return;
  CGameTheme* theme = GetTheme();
  {
    CSpriteLock lock(this);
    // The render thread draws the table while this runs, so the theme changes size only under the
    // sprite lock.
    theme->Resize(w, h);
  }
  // The move to 0, 0 is temporary; CenterWindow below puts the window in its place once the size
  // is right.
  SetWindowPos(NULL, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  // CutRegion compares the bitmap with m_nHeight, so the new height is put there for the length of
  // the call.
  const int oldHeight = m_nHeight;
  m_nHeight = h;
  CutRegion(theme);
  m_nHeight = oldHeight;
  CenterWindow();
  if (action == FIT_RESKIN) ApplyTheme(theme);
  LayoutChildren(theme);
  // Recorded last, so that the next FitToTheme compares the screen with the size just applied.
  m_nWidth = w;
  m_nHeight = h;
  m_canvas.Invalidate(LAYER_BACKGROUND);
  // The class name is needed: this class's own Invalidate takes layer flags and hides the base
  // one, so a plain Invalidate(TRUE) would pass 1 as a layer.
  CWnd::Invalidate(TRUE);
  UpdateWindow();
}

// Changes pictures but moves nothing in the frame's own row of buttons, so FitToTheme calls
// LayoutChildren afterwards. Windows not made yet are passed over.
void CMainFrame::ApplyTheme(CGameTheme* theme) {
  CutRegion(theme);
  SetButtonStrips(theme, true);
  if (m_pHelpWnd && m_pHelpWnd->m_hWnd) m_pHelpWnd->ApplyTheme(theme);
  ApplyThemeToGameWindows(theme);
  if (m_pThemeSoundWnd && m_pThemeSoundWnd->m_hWnd) m_pThemeSoundWnd->ApplyTheme(theme);
  if (m_pExchangeWnd && m_pExchangeWnd->m_hWnd) m_pExchangeWnd->ApplyTheme();
  ApplyThemeToLateWindows();
  ApplyThemeToPropWindows(theme);
  UpdateWindow();
}

void CMainFrame::LayoutChildren(CGameTheme* theme) {
  // The chat control and the buttons are children, so their theme rectangles are used as client
  // coordinates. The pop-ups placed below need theirs converted to screen coordinates.
  if (m_chat.m_hWnd) {
    const RECT* r = AsRect(theme->MainWnd.rcChatDlg);
    m_chat.MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
  }
  for (int i = 0; i < FRAME_BUTTONS; ++i) {
    if (!m_aButton[i].m_hWnd) continue;
    const RECT* r = AsRect(theme->MainWnd.rcMainButton[i]);
    m_aButton[i].MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
  }
  // Pop-ups keep their size and move to their theme point on the screen.
  auto place = [this](CWnd* wnd, const ThemePoint& at) {
    if (!wnd || !wnd->m_hWnd) return;
    POINT p = {at.x, at.y};
    ClientToScreen(&p);
    wnd->SetWindowPos(NULL, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(m_pHelpWnd, theme->HelpWnd.ptWnd);
  place(m_pThemeSoundWnd, theme->ThemeSoundWnd.ptWnd);
  LayoutGameWindows(theme);
}

// The layers are marked on the canvas before the window is invalidated, so the following paint
// finds them marked. The handle is checked because this may be called when there is no window.
void CMainFrame::Invalidate(uint32_t flags) {
  m_canvas.Invalidate(flags);
  if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

BOOL CMainFrame::TranslateAccel(MSG* msg) {
  // Only once the table exists.
  if (!m_hWnd || !m_hAccel || !GetGame()) return FALSE;
  return ::TranslateAcceleratorA(m_hWnd, m_hAccel, msg) != 0;
}

// Returns 0 and leaves the buffer untouched when the button has no tip. Without a game or an own
// player, the text for auto-play switched off is chosen.
int CMainFrame::GetButtonTip(int index, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  CMahJongClient* game = GetGame();
  CMahJongPlayer* own = game ? game->GetOwnPlayer() : nullptr;
  const bool autoPlay = own && (own->m_dwFlags & PLAYER_FLAG_AUTOPLAY) != 0;
  const int id = ButtonTipStringId(index, m_settings, autoPlay);
  if (!id) return 0;
  // If the string cannot be loaded, the caller still gets a terminated, empty text, with 1 as the
  // result.
  buffer[0] = 0;
  ::LoadStringA(AfxGetResourceHandle(), UINT(id), buffer, size);
  return 1;
}

// ---- sending

namespace {
// Gives SendWithRetries its surroundings: the socket, its validity, the wait and the log. The
// retry rules can stay free of the window and the application object.
class CFrameSendPort : public ISendPort {
 public:
  int Send(const void* msg) override { return theApp.m_GameSocket.SendMsg(msg); }
  bool HandleValid() override { return theApp.m_GameSocket.m_hSocket != INVALID_SOCKET; }
  // This blocks the thread that called SendMsg for as long as the retry loop waits.
  void Sleep(uint32_t ms) override { ::Sleep(ms); }
  void Log(uint32_t id) override { g_LogFile.Log("【CMainFrame::SendMsg】发送消息(0x%08X)失败！", unsigned(id)); }
};
}  // namespace

// A client that only watches sends nothing through here and gets 0, as for a null message.
// SendGameMsg takes this way too. The second parameter is ignored.
int CMainFrame::SendMsg(const void* msg, int) {
  if (IsLookOn() || !msg) return 0;
  CFrameSendPort port;
  return SendWithRetries(&port, msg, MsgId(static_cast<const uint8_t*>(msg)));
}

// Goes to the socket directly, with a single try and without the look-on check of SendMsg.
int CMainFrame::SendSocketMsg(const void* msg) { return msg ? theApp.m_GameSocket.SendMsg(msg) : 0; }

int CMainFrame::SendAdvertEvent(int selector, int value) {
  return theApp.m_GameSocket.SendAdvertEvent(uint32_t(selector), uint32_t(value));
}

// The message travels as a pointer in lParam, so its sender must keep the buffer alive until this
// handler has run.
LRESULT CMainFrame::OnDealReply(WPARAM, LPARAM lParam) {
  return SendGameMsg(reinterpret_cast<const void*>(lParam));
}

// ---- timers, pause and closing

void CMainFrame::StartKeepAlive() {
  // May be called again while the timer runs: SetTimer with the same id replaces the old timer,
  // and the clock starts from fresh values.
  m_keepAlive = CKeepAliveClock();
  SetTimer(FRAME_TIMER_SECOND, KEEP_ALIVE_TICK_MS, NULL);
  m_bKeepAlive = true;
}

void CMainFrame::OnGameMessage(const CQMMessage& msg) {
  // The clock is told before the message is handled, because a handler that puts a question runs a
  // nested loop in which the one-second timer goes on ticking.
  m_keepAlive.OnMessage();
  DispatchGameMessage(msg);
}

// A new pause replaces the running one instead of adding to it. After PauseNetwork(3000), a
// PauseNetwork(500) one second later resumes reading at 1500 ms, not at 3000. Zero or a negative
// time changes nothing.
void CMainFrame::PauseNetwork(int ms) {
  if (ms <= 0) return;
  KillTimer(FRAME_TIMER_RESUME);
  SetNetworkPause(0);
  SetTimer(FRAME_TIMER_RESUME, UINT(ms), NULL);
}

// Sent and not posted, so the change has taken effect when this returns, and it is carried out on
// the window's thread whichever thread calls. Zero holds reading back, any other value resumes it.
void CMainFrame::SetNetworkPause(int resume) {
  if (m_hWnd) ::SendMessageA(m_hWnd, FRAME_MSG_NETWORK_PAUSE, WPARAM(resume), 0);
}

LRESULT CMainFrame::OnNetworkPause(WPARAM wParam, LPARAM) {
  if (wParam) {
    m_keepAlive.OnResume();
    theApp.m_GameSocket.ResumeNotify();
  } else
    theApp.m_GameSocket.SuspendNotify();
  return 1;
}

void CMainFrame::OnTimer(UINT nIDEvent) {
  switch (nIDEvent) {
    case FRAME_TIMER_RESUME:
      // Windows timers repeat until killed, so the one-shot timers in this switch are killed
      // before their work is done. A nested message loop in that work then cannot run it twice.
      KillTimer(FRAME_TIMER_RESUME);
      SetNetworkPause(1);
      break;
    case FRAME_TIMER_SECOND: {
      CGameSocket& socket = theApp.m_GameSocket;
      const KEEP_ALIVE_TICK t = m_keepAlive.Tick(CQMSocket::QMGetIdleSecond(), !socket.IsNotifyOn());
      if (t.bSendKeepAlive && socket.m_hSocket != INVALID_SOCKET) socket.SendKeepAlive();
      if (t.bLiftPause) {
        g_LogFile.Log("【CMainFrame::OnTimer】reading paused for more than %u s: resumed",
                      unsigned(CKeepAliveClock::PAUSE_LIMIT));
        // The pause ends here ahead of its own timer, which is killed so that it does not resume a
        // second time or cut a later pause short.
        KillTimer(FRAME_TIMER_RESUME);
        socket.ResumeNotify();
      }
      if (t.bRearm) socket.RearmNotify();
      break;
    }
    case FRAME_TIMER_SNAPSHOT: {
      bool stop = false;
      if (m_snapshotRedraws.Tick(&stop)) Invalidate(LAYER_BACKGROUND);
      if (stop) KillTimer(FRAME_TIMER_SNAPSHOT);
      break;
    }
    case FRAME_TIMER_TIMEOUT:
      KillTimer(FRAME_TIMER_TIMEOUT);
      DoTimeoutAction();
      break;
    case FRAME_TIMER_DICE:
      KillTimer(FRAME_TIMER_DICE);
      PlayQueuedDice();
      break;
    case FRAME_TIMER_DEFERRED_CLOSE:
      FinishClose();
      // Returns without the base call, because FinishClose may have destroyed the window and
      // deleted this frame.
      return;
  }
  CFrameWnd::OnTimer(nIDEvent);
}

// The close is posted, so the socket's callback has returned before the window begins to go. The
// keep-alive stops at once, as there is no connection left to serve.
void CMainFrame::OnConnectionLost(uint32_t reason) {
  g_LogFile.Log("【CMainFrame::OnConnectionLost】connection closed (reason %u)", unsigned(reason));
  if (m_bKeepAlive) KillTimer(FRAME_TIMER_SECOND);
  m_bKeepAlive = false;
  theApp.SetQuitMode(0, 1);
  if (m_hWnd) PostMessage(WM_CLOSE);
}

void CMainFrame::OnCloseButton() { PostMessage(WM_CLOSE); }
void CMainFrame::OnMinimize() { ShowWindow(SW_SHOWMINIMIZED); }

// The socket's state decides how much the close needs. A refusal in CanExitGame returns before
// Logoff, so the game goes on unchanged; all other ways lead to RequestClose.
void CMainFrame::OnClose() {
  CGameSocket& socket = theApp.m_GameSocket;
  const bool connected = socket.m_hSocket != INVALID_SOCKET;
  switch (DecideClose(socket.m_bCloseAllowed != 0, socket.m_bServerClosed != 0, connected, socket.m_bLeftGame != 0)) {
    case CLOSE_IGNORE:
      return;
    case CLOSE_CONFIRM:
      if (!theApp.CanExitGame()) return;
      socket.Logoff();
      break;
    case CLOSE_LOGOFF:
      socket.Logoff();
      break;
    case CLOSE_QUIETLY:
      break;
  }
  RequestClose();
}

// Starts the time allowed for the chat control to let go, then posts the close, so that
// FinishClose runs from the message loop and not inside the handler that asked for it.
void CMainFrame::RequestClose() {
  m_deferredClose.Begin(::GetTickCount());
  PostMessage(FRAME_MSG_DEFERRED_CLOSE);
}

LRESULT CMainFrame::OnDeferredClose(WPARAM, LPARAM) {
  FinishClose();
  return 1;
}

bool CMainFrame::ChatLetsGo() { return !m_chat.m_hWnd || m_chat.CanClose(); }

// Reached from the posted message and again from the retry timer until nothing holds the window.
// Each retry uses the same timer id, so at most one is pending.
void CMainFrame::FinishClose() {
  if (m_bClosing) return;
  // A close that comes while a box is up (the session ended in the nested
  // loop of a handler that put a question) must not delete the frame under
  // that handler: the boxes end with their default answer and the window
  // goes once their loops have returned.
  if (AfxModalLoopDepth() > 0) {
    if (AfxEndModalLoops(IDCANCEL) > 0)
      g_LogFile.Log("【CMainFrame::OnDeferredClose】a box was open: it is ended before the window closes");
    SetTimer(FRAME_TIMER_DEFERRED_CLOSE, DEFERRED_CLOSE::RETRY_MS, NULL);
    return;
  }
  const bool chatLetsGo = ChatLetsGo();
  const bool expired = m_deferredClose.Expired(::GetTickCount());
  // The wait has a limit: once the time counted from RequestClose is over, the window closes even
  // if the chat control still refuses.
  if (!chatLetsGo && !expired) {
    // Asked again shortly, not on every pass of the message loop.
    SetTimer(FRAME_TIMER_DEFERRED_CLOSE, DEFERRED_CLOSE::RETRY_MS, NULL);
    return;
  }
  if (!chatLetsGo)
    g_LogFile.Log("【CMainFrame::OnDeferredClose】the chat control did not let go in %u ms: closing",
                  unsigned(DEFERRED_CLOSE::GIVE_UP_MS));
  KillTimer(FRAME_TIMER_DEFERRED_CLOSE);
  // Set before the base class closes the window, so a further close message that arrives meanwhile
  // is ignored. The base call stays last, since the frame may be deleted when it returns.
  m_bClosing = true;
  CFrameWnd::OnClose();
}

// ---- buttons of this window

void CMainFrame::OnHelp() {
  if (!m_pHelpWnd || !m_pHelpWnd->m_hWnd) return;
  // The button works as a switch. When it opens the window it passes -1 in place of a fan, whereas
  // ShowHelpTopic passes a particular one.
  if (m_pHelpWnd->IsWindowVisible())
    m_pHelpWnd->Hide();
  else
    m_pHelpWnd->ShowFan(-1);
}

void CMainFrame::ShowHelpTopic(int fan) {
  if (m_pHelpWnd && m_pHelpWnd->m_hWnd) m_pHelpWnd->ShowFan(fan);
}

void CMainFrame::OnVoicePanel() {
  if (IsLookOn() || !m_pThemeSoundWnd || !m_pThemeSoundWnd->m_hWnd) return;
  if (m_pThemeSoundWnd->IsWindowVisible())
    m_pThemeSoundWnd->Hide();
  else
    m_pThemeSoundWnd->Show();
}

void CMainFrame::OnExchangeWnd() {
  if (IsLookOn() || !m_pExchangeWnd || !m_pExchangeWnd->m_hWnd) return;
  m_pExchangeWnd->Show();
}

void CMainFrame::OnSnapshot() {
  char name[260] = {0};
  theApp.SaveSnapshot(name, 80);
  CString format;
  format.LoadString(IDS_SNAPSHOT_SAVED);
  char line[512];
  // The text resource serves as the format, so it must contain exactly one %s, for the file name.
  // A longer line is cut at 511 characters.
  std::snprintf(line, sizeof line, format, name);
  AddChatText(line, 0xFF0000, 10);
}

// The setting must point into m_settings, because that whole record is what gets saved. The value
// becomes strictly 0 or 1, and the tip is replaced because its wording depends on the new state.
void CMainFrame::Toggle(int index, uint32_t* setting, UINT tipOn, UINT tipOff) {
  *setting = !*setting;
  theApp.SaveSettings(&m_settings);
  SetToggleLook(index, *setting != 0);
  m_aButton[index].Invalidate();
  CString tip;
  if (tip.LoadString(*setting ? tipOn : tipOff)) theApp.m_ToolTip.AddTool(m_aButton[index].m_hWnd, tip, NULL);
}

void CMainFrame::OnToggleAnimation() {
  Toggle(BTN_ANIMATE, &m_settings.EnableAnimate, IDS_TIP_ANIMATE_ON, IDS_TIP_ANIMATE_OFF);
}

void CMainFrame::OnToggleWatchable() {
  if (IsLookOn()) return;
  Toggle(BTN_WATCHABLE, &m_settings.Watchable, IDS_TIP_WATCHABLE_ON, IDS_TIP_WATCHABLE_OFF);
  // The server hears of the change only when a game exists; before that just the stored setting
  // changes. The message's buffer belongs to the local writer, which lives until the send has
  // returned.
  if (CMahJongClient* game = GetGame()) {
    CMsgWriter msg = BuildWatchable(uint32_t(game->GetOwnSeat()), m_settings.Watchable);
    SendGameMsg(msg.Data());
  }
}

void CMainFrame::OnToggleSound() { Toggle(BTN_SOUND, &m_settings.EnableSound, IDS_TIP_SOUND_ON, IDS_TIP_SOUND_OFF); }
