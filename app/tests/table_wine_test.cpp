// The table window with its windows, as VEKO.exe makes them over the
// runnable tree of build/win32/dist: the table's set-up (a GM_BASE_INFO
// handed to the frame's game-message switch) makes the avatars, the
// meld-choice overlays, the result window, the score board and the fan
// helper beside those of the creation; each is laid out at its theme place
// and follows a change of the skin; the game's messages and the buttons
// drive them; the players' presence reaches the table; everything goes
// with the window; and a screenshot of the table with its windows.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/tests/FrameWineSupport.h"
#include "base/MsgBody.h"
#include "base/MsgHeader.h"
#include "client/GameProtocol.h"
#include "client/MahJongClient.h"
#include "client/MeldChoice.h"
#include "gamewnd/DlgAward.h"
#include "gamewnd/DlgMultipleScore.h"
#include "gamewnd/DlgWinFail.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/fanhelper/FanHelperWnd.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "gamewnd/props/ItemFindInfo.h"
#include "gamewnd/tests/ResultFixtures.h"
#include "gamewnd/tests/TestFrame.h"
#include "platform/net/PlatformMessages.h"
#include "platform/ui/QMAvatarWnd.h"

using namespace frametest;

namespace {

CQMMessage Words(uint32_t id, std::initializer_list<int32_t> words, uint32_t status = 0) {
  CMsgWriter w(id, status);
  for (int32_t v : words) w.I32(v);
  return w.Detach();
}

// Four players "p0" to "p3" with their names "座位0" to "座位3".
CQMMessage BaseInfo() {
  CMsgWriter w(GM_BASE_INFO);
  for (int32_t v : {1, 0, 4, 0x7F, 0, 2, 3, 3}) w.I32(v);
  w.U32(56);
  for (int i = 0; i < 4; ++i) {
    char id[20] = {}, name[20] = {};
    std::snprintf(id, sizeof id, "p%d", i);
    std::snprintf(name, sizeof name, "座位%d", i);
    w.Text(id, 20).Text(name, 20).I32(0).I32(1000 + i).I32(50).I32(10);
  }
  return w.Detach();
}

CQMMessage TableInfo(uint32_t flags) {
  CMsgWriter w(GM_TABLE_INFO);
  for (int i = 0; i < GAME_TABLE_INFO_BODY / 4; ++i) w.U32(i == 32 ? flags : 0);
  return w.Detach();
}

// The own chair is 0 (the launch block's default in the tests).
struct Table {
  CMainFrame* frame;
  void Send(const CQMMessage& msg) { frame->OnGameMessage(msg); }
  void SetUp() {
    theApp.m_nLogonPlayers = 4;  // as the logon reply gave them
    Send(BaseInfo());
    Send(TableInfo(0));
    for (int s = 0; s < 4; ++s) Send(Words(GM_READY_REPLY, {s, 0, 1, 0, 0, 1, 0, 0, 0, 0}, 1));
    Send(Words(GM_SEATING, {0, 1, 2, 3, 0, -1}));
  }
};

// A frame that keeps what it would send (it has no connection) and the
// decisions it closes.
class CRecordingFrame : public CMainFrame {
 public:
  int SendMsg(const void* msg, int) override {
    const uint8_t* m = static_cast<const uint8_t*>(msg);
    sent.push_back(MsgId(m));
    const uint8_t* body = m + MsgHeaderSize(MsgId(m));
    bodies.emplace_back(body, body + MsgLength(m));
    return 1;
  }
  std::vector<uint32_t> sent;
  std::vector<std::vector<uint8_t>> bodies;
};

RECT ScreenRectIn(HWND frame, const RECT& client) {
  RECT r = client;
  ::MapWindowPoints(frame, NULL, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT WindowRect(CWnd* w) {
  RECT r = {};
  ::GetWindowRect(w->m_hWnd, &r);
  return r;
}

// Each window of the table with where the theme puts it.
void ExpectLaidOut(CMainFrame* f) {
  CGameTheme& t = theApp.m_Theme;
  const RECT result = WindowRect(f->m_pResultWnd);
  POINT at = {t.ResultWnd.ptResultWnd.x, t.ResultWnd.ptResultWnd.y};
  ::ClientToScreen(f->m_hWnd, &at);
  EXPECT_EQ(at.x, result.left);
  EXPECT_EQ(at.y, result.top);
  struct Fit {
    const char* name;
    CWnd* wnd;
    const ThemeRect& rect;
  } fits[] = {{"score board", f->m_pScoreWnd, t.ScoreWnd.rcWnd},
              {"multiple score", f->m_pMultipleScore, t.MultipleScore.rcWnd},
              {"fan helper", f->m_pFanHelper, t.FanHelper.rcWnd}};
  for (const Fit& fit : fits) {
    const RECT want = ScreenRectIn(f->m_hWnd, *AsRect(fit.rect));
    const RECT got = WindowRect(fit.wnd);
    EXPECT_EQ(want.left, got.left) << fit.name;
    EXPECT_EQ(want.top, got.top) << fit.name;
    EXPECT_EQ(want.right - want.left, got.right - got.left) << fit.name;
  }
  RECT award = WindowRect(f->m_pAward);
  ::MapWindowPoints(NULL, f->m_hWnd, reinterpret_cast<POINT*>(&award), 2);
  EXPECT_EQ(t.Award.rcWnd.left, award.left);
  EXPECT_EQ(t.Award.rcWnd.top, award.top);
}

}  // namespace

TEST(TableWindows, MadeAtSetUpLaidOutReskinnedAndGoneWithTheFrame) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  // The creation's own: the multiple-score choice and the win/fail list as
  // pop-ups owned by the frame, the award as its child; all hidden.
  struct Made {
    const char* title;
    CWnd* wnd;
    bool child;
  };
  auto check = [&](const Made& m) {
    ASSERT_TRUE(m.wnd && ::IsWindow(m.wnd->m_hWnd)) << m.title;
    char title[32] = {};
    ::GetWindowTextA(m.wnd->m_hWnd, title, sizeof title);
    EXPECT_STREQ(m.title, title);
    EXPECT_FALSE(::IsWindowVisible(m.wnd->m_hWnd)) << m.title;
    if (m.child)
      EXPECT_EQ(frame->m_hWnd, ::GetParent(m.wnd->m_hWnd)) << m.title;
    else
      EXPECT_EQ(frame->m_hWnd, ::GetWindow(m.wnd->m_hWnd, GW_OWNER)) << m.title;
  };
  for (const Made& m : {Made{"MultipleScore", frame->m_pMultipleScore, false}, Made{"Award", frame->m_pAward, true},
                        Made{"WinFail", frame->m_pWinFail, false}})
    check(m);
  EXPECT_EQ(nullptr, frame->m_pResultWnd) << "made at the table's set-up";
  // The set-up's.
  Table table{frame};
  table.SetUp();
  ASSERT_TRUE(frame->GetGame());
  std::vector<HWND> windows;
  for (const Made& m : {Made{"ResultWnd", frame->m_pResultWnd, false}, Made{"ScoreWnd", frame->m_pScoreWnd, false},
                        Made{"FanHelper", frame->m_pFanHelper, false},
                        Made{"ItemFindInfo", frame->m_pItemFindInfo, false},
                        Made{"ItemDlgYesno", frame->m_pItemYesno, false},
                        Made{"ItemDlgMopai", frame->m_pItemMopai, false}}) {
    check(m);
    if (m.wnd) windows.push_back(m.wnd->m_hWnd);
  }
  for (CQMAvatarWnd* avatar : frame->m_apAvatar) {
    ASSERT_TRUE(avatar && ::IsWindow(avatar->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(avatar->m_hWnd));
    windows.push_back(avatar->m_hWnd);
  }
  for (int i = 0; i < FRAME_CHOICES; ++i) {
    CMeldChoice* choice = frame->Input().Choice(i);
    ASSERT_TRUE(choice);
    EXPECT_EQ(0, choice->m_bActive);
  }
  // Each seat's set-up record, its balances as they stand.
  const PLAYER_INFO* info = frame->GetPlayerInfo(2);
  ASSERT_TRUE(info);
  EXPECT_STREQ("p2", info->szUserId);
  EXPECT_EQ(1002, info->nMoney);
  EXPECT_EQ(nullptr, frame->GetPlayerInfo(4));
  // A seat's avatar draws into the table's copy.
  gwtest::Canvas canvas(70, 96, RGB(1, 2, 3));
  EXPECT_TRUE(frame->DrawAvatar(1, canvas.dc.m_hDC, 70, 96));
  const gwtest::Pixels drawn = canvas.Read();
  EXPECT_LT(gwtest::CountNear(drawn, RECT{0, 0, 70, 96}, RGB(1, 2, 3)), 70 * 96 / 2) << "the avatar drew nothing";
  EXPECT_FALSE(frame->DrawAvatar(4, canvas.dc.m_hDC, 70, 96));
  ExpectLaidOut(frame);
  for (CWnd* w : {static_cast<CWnd*>(frame->m_pResultWnd), static_cast<CWnd*>(frame->m_pScoreWnd),
                  static_cast<CWnd*>(frame->m_pFanHelper), static_cast<CWnd*>(frame->m_pMultipleScore),
                  static_cast<CWnd*>(frame->m_pAward), static_cast<CWnd*>(frame->m_pWinFail)})
    windows.push_back(w->m_hWnd);
  // An 800-pixel screen: the medium skin, every window at its new place.
  g_screenW = 800;
  g_screenH = 600;
  ::SendMessageA(frame->m_hWnd, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(800, frame->m_nWidth);
  ExpectLaidOut(frame);
  CloseFrame(frame);
  for (HWND w : windows) EXPECT_FALSE(::IsWindow(w));
  // (the next frame fits the theme to its own size)
}

TEST(TableWindows, TheGameMessagesDriveThem) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  Table table{frame};
  table.SetUp();
  CMahJongClient* game = frame->GetGame();
  ASSERT_TRUE(game);
  // A hand's result: a score-board row and the result window.
  const int rows = frame->m_pScoreWnd->Model().Count();
  table.Send(resulttest::Message(resulttest::WinRecord(2, 2)));
  EXPECT_TRUE(frame->m_pResultWnd->IsWindowVisible());
  // Its fan lines come from the table's judge.
  EXPECT_EQ(9u, frame->m_pResultWnd->FanLines().size());
  EXPECT_EQ(rows + 1, frame->m_pScoreWnd->Model().Count());
  // The score board's button shows and hides the board.
  ::SendMessageA(frame->m_hWnd, WM_COMMAND, FRAME_BUTTON_FIRST_ID + BTN_SCORE, 0);
  EXPECT_TRUE(frame->m_pScoreWnd->IsWindowVisible());
  ::SendMessageA(frame->m_hWnd, WM_COMMAND, FRAME_BUTTON_FIRST_ID + BTN_SCORE, 0);
  EXPECT_FALSE(frame->m_pScoreWnd->IsWindowVisible());
  EXPECT_TRUE(frame->m_pResultWnd->IsWindowVisible());
  // The table's award shows; the own seat's ready hides the result and
  // clears the award.
  table.Send(resulttest::Award(-1, 3, 2, 0));
  EXPECT_TRUE(frame->m_pAward->IsWindowVisible());
  EXPECT_FALSE(frame->m_pAward->FirstText().empty() && frame->m_pAward->SecondText().empty());
  table.Send(Words(GM_READY_REPLY, {0, 0, 1, 0, 0, 2, 0, 0, 0, 0}, 1));
  EXPECT_FALSE(frame->m_pResultWnd->IsWindowVisible());
  EXPECT_FALSE(frame->m_pAward->IsWindowVisible());
  EXPECT_TRUE(frame->m_pAward->FirstText().empty() && frame->m_pAward->SecondText().empty());
  // A multiplier offer shows the choice, armed to answer by itself.
  table.Send(Words(GM_MULTIPLE, {0, 3 | (1 << 8) | (2 << 16), 10}));
  EXPECT_TRUE(frame->m_pMultipleScore->IsWindowVisible());
  EXPECT_EQ(1, frame->m_pMultipleScore->m_bArmed);
  // The win/fail list of the own last claim.
  frame->ShowWinFailList(5);
  EXPECT_TRUE(frame->m_pWinFail->IsWindowVisible());
  // The fan helper: shown on, gone off.
  table.Send(Words(GM_FAN_HELPER, {1}));
  ASSERT_TRUE(frame->m_pFanHelper);
  EXPECT_TRUE(frame->m_pFanHelper->IsWindowVisible());
  HWND helper = frame->m_pFanHelper->m_hWnd;
  table.Send(Words(GM_FAN_HELPER, {0}));
  EXPECT_EQ(nullptr, frame->m_pFanHelper);
  EXPECT_FALSE(::IsWindow(helper));
  table.Send(Words(GM_FAN_HELPER, {1}));  // nothing left to show
  CloseFrame(frame);
}

TEST(TableWindows, ThePlayersPresenceReachesTheTable) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  // Registered with the socket, without the platform's own boxes.
  const GAME_SOCKET_HANDLERS& h = theApp.m_GameSocket.GetHandlers();
  EXPECT_TRUE(h.onUserDropped && h.onUserReturned && h.onAutoPlay && h.onUserLeft);
  EXPECT_EQ(0u, h.bShowDroppedText);
  EXPECT_EQ(0u, h.bShowReturnedText);
  Table table{frame};
  table.SetUp();
  CMahJongPlayer* p1 = frame->GetPlayer(1);
  ASSERT_TRUE(p1);
  CMsgWriter dropped(PM_USER_DROPPED);
  dropped.CStr("p1");
  theApp.m_GameSocket.OnUserDropped(dropped.Detach());
  EXPECT_TRUE(p1->m_dwFlags & PLAYER_FLAG_DROPPED);
  CMsgWriter back(PM_USER_RETURNED);
  back.CStr("p1");
  theApp.m_GameSocket.OnUserReturned(back.Detach());
  EXPECT_FALSE(p1->m_dwFlags & PLAYER_FLAG_DROPPED);
  CloseFrame(frame);
}

TEST(TableWindows, TheButtonsActOnTheGame) {
  CRecordingFrame* frame = new CRecordingFrame;
  ASSERT_TRUE(OpenFrame(1024, 768, frame));
  Table table{frame};
  table.SetUp();
  CMahJongClient* game = frame->GetGame();
  ASSERT_TRUE(game);
  auto command = [&](int index) { ::SendMessageA(frame->m_hWnd, WM_COMMAND, FRAME_BUTTON_FIRST_ID + index, 0); };
  frame->sent.clear();
  // Ready: the own seat, the Watchable setting and the client's revision.
  command(BTN_READY);
  ASSERT_EQ(std::vector<uint32_t>{GM_READY}, frame->sent);
  ASSERT_EQ(24u, frame->bodies.back().size());
  EXPECT_EQ(0u, LoadLE32(frame->bodies.back().data()));
  EXPECT_EQ(uint32_t(GAME_CLIENT_REVISION), LoadLE32(frame->bodies.back().data() + 20));
  // Pass: without a pending decision only the button goes.
  frame->sent.clear();
  frame->Button(BTN_PASS).ShowWindow(SW_SHOW);
  game->m_nOpSerial = 0;
  command(BTN_PASS);
  EXPECT_FALSE(frame->Button(BTN_PASS).IsWindowVisible());
  EXPECT_TRUE(frame->sent.empty());
  // Outside the own turn: the pass is the decision.
  game->m_nOpSerial = 7;
  game->m_nOpFlags = OP_PUNG;
  command(BTN_PASS);
  ASSERT_EQ(std::vector<uint32_t>{GM_OPERATION_REPLY}, frame->sent);
  EXPECT_EQ(7u, LoadLE32(frame->bodies.back().data() + 4));
  // In the own turn with a concealed kong offered: the kong button makes its
  // panel clickable, the pass closes it again; nothing is sent.
  frame->sent.clear();
  game->m_nOpSerial = 8;
  game->m_nOpFlags = OP_OWN_TURN | OP_KONG;
  MELD_INFO kong = {};
  kong.nType = MELD_CONCEALED_KONG;
  for (int i = 0; i < 4; ++i) kong.tiles[i].nCode = 0x211 + i;
  frame->Input().ShowActionChoices(&kong, 1);
  EXPECT_EQ(0, frame->Input().Choice(0)->m_bActive);
  EXPECT_TRUE(frame->Button(BTN_KONG).IsWindowVisible());
  command(BTN_KONG);
  EXPECT_FALSE(frame->Button(BTN_KONG).IsWindowVisible());
  EXPECT_EQ(1, frame->Input().Choice(0)->m_bActive);
  command(BTN_PASS);
  EXPECT_EQ(0, frame->Input().Choice(0)->m_bActive);
  EXPECT_TRUE(frame->sent.empty());
  frame->Input().ResetActionPanel();
  // Extra time: asked once, the button waits for the reply.
  frame->sent.clear();
  frame->EnableButton(BTN_EXTRA_TIME, 1);
  command(BTN_EXTRA_TIME);
  EXPECT_EQ(std::vector<uint32_t>{GM_EXTRA_TIME_REQUEST}, frame->sent);
  EXPECT_FALSE(frame->IsButtonEnabled(BTN_EXTRA_TIME));
  // The win button and an auto-play request end a prop's use on the way:
  // the confirmation and draw windows go.
  auto showPropUses = [&] {
    frame->ShowPropConfirm(15, 1);
    frame->ShowPropDrawChoice(20, 11005, 7, 9);
    ASSERT_TRUE(frame->m_pItemYesno->IsWindowVisible());
    ASSERT_TRUE(frame->m_pItemMopai->IsWindowVisible());
  };
  showPropUses();
  command(BTN_WIN);
  EXPECT_FALSE(frame->m_pItemYesno->IsWindowVisible());
  EXPECT_FALSE(frame->m_pItemMopai->IsWindowVisible());
  showPropUses();
  // Auto-play with the right: on, and the button waits for the reply.
  frame->sent.clear();
  theApp.m_GameSocket.m_nAutoPlayRight = 1;
  frame->EnableButton(BTN_AUTOPLAY, 1);
  command(BTN_AUTOPLAY);
  EXPECT_FALSE(frame->m_pItemYesno->IsWindowVisible());
  EXPECT_FALSE(frame->m_pItemMopai->IsWindowVisible());
  ASSERT_EQ(std::vector<uint32_t>{PM_AUTO_PLAY}, frame->sent);
  EXPECT_EQ(1u, LoadLE32(frame->bodies.back().data()) & 0xFFFF);
  EXPECT_FALSE(frame->IsButtonEnabled(BTN_AUTOPLAY));
  // The fan helper's button shows the helper and goes.
  frame->ShowFanHelperButton(1);
  command(BTN_FAN_HELPER);
  EXPECT_TRUE(frame->m_pFanHelper->IsWindowVisible());
  EXPECT_FALSE(frame->Button(BTN_FAN_HELPER).IsWindowVisible());
  // The watchable toggle tells the table.
  frame->sent.clear();
  const uint32_t watchable = frame->m_settings.Watchable;
  command(BTN_WATCHABLE);
  ASSERT_EQ(std::vector<uint32_t>{GM_WATCHABLE}, frame->sent);
  EXPECT_EQ(!watchable, LoadLE32(frame->bodies.back().data() + 4));
  command(BTN_WATCHABLE);
  EXPECT_EQ(watchable, frame->m_settings.Watchable);
  // Only http and https addresses are kept for the shell.
  frame->SetWebAddress(3, "file:///c:/windows/notepad.exe");
  command(BTN_WEB3);  // logged, not opened
  CloseFrame(frame);
}

TEST(TableWindows, ScreenshotOfTheTableWithItsWindows) {
  CMainFrame* frame = OpenFrame(1024, 768);
  ASSERT_TRUE(frame);
  Table table{frame};
  table.SetUp();
  table.Send(resulttest::Award(-1, 3, 2, 0));
  table.Send(resulttest::Message(resulttest::WinRecord(2, 2)));
  // (the fan lines come in one by one)
  PumpFor(3000);
  const gwtest::Pixels sheet = gwtest::ComposeTable(frame->m_hWnd);
  EXPECT_TRUE(gwtest::WriteScreen("app_table_windows_1024", sheet));
  // The score board over the table (the result window put away).
  frame->HideResultWnd();
  frame->ShowScoreWnd();
  PumpFor(300);
  const gwtest::Pixels board = gwtest::ComposeTable(frame->m_hWnd);
  EXPECT_TRUE(gwtest::WriteScreen("app_table_score_1024", board));
  EXPECT_EQ(0, gwtest::CountMagenta(board));
  frame->m_pScoreWnd->ShowWindow(SW_HIDE);
  table.Send(resulttest::Message(resulttest::WinRecord(2, 2)));
  // No key colour shows through: every window is cut by its shape.
  EXPECT_EQ(0, gwtest::CountMagenta(sheet));
  // The result window covers its place with its own picture.
  const RECT r = WindowRect(frame->m_pResultWnd);
  POINT origin = {0, 0};
  ::ClientToScreen(frame->m_hWnd, &origin);
  const RECT inSheet = {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  const gwtest::Pixels back = gwtest::BitmapPixels(theApp.m_Theme.Bitmap(TI_MAINBACK));
  int same = 0, all = 0;
  for (int y = inSheet.top + 20; y < inSheet.bottom - 20; y += 7)
    for (int x = inSheet.left + 20; x < inSheet.right - 20; x += 7) {
      ++all;
      same += gwtest::Near(sheet.At(x, y), back.At(x, y));
    }
  EXPECT_LT(same * 2, all);
  CloseFrame(frame);
}
