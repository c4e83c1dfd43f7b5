// The result window, score board, award panel, multiple-score choice and
// win/fail list under Wine, driven through the operations the frame calls,
// from the test frame: hand results shown (own self-drawn win, a win on
// the own discard, a drawn hand that counts down to ready, look-on, short
// and hostile records), their sounds and timers, the advert page and its
// events; score rows, tooltips and selection; awards of each kind and
// their blinks; offers clicked, timed out and not armed; a refused claim's
// fan list. Timers are driven by sending WM_TIMER.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "client/ToolTipCore.h"
#include "framework/afxdisp.h"
#include "gamewnd/DlgAward.h"
#include "gamewnd/DlgMultipleScore.h"
#include "gamewnd/DlgWinFail.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/tests/ResultFixtures.h"
#include "gamewnd/tests/TestFrame.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

namespace {

using namespace resulttest;
using gwtest::Pixels;

class ResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    m_frame.m_nChair = 3;
  }
  void TearDown() override { m_frame.Close(); }
  void Tick(CWnd& w, int id, int times = 1) {
    for (int i = 0; i < times; ++i) w.SendMessage(WM_TIMER, id, 0);
  }
  // Delivers the commands posted to the frame, and nothing else: the
  // windows' real timers keep running and must not tick in between.
  void Commands() {
    MSG msg;
    while (::PeekMessageA(&msg, m_frame.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) ::DispatchMessageA(&msg);
  }
  CString Res(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  }
  CTestFrame m_frame;
};

// ---- the result window

TEST_F(ResultTest, OwnSelfDrawnWinRevealsItsFansThenReadies) {
  CFakeAdvert* advert = new CFakeAdvert;
  CResultWnd w(&m_frame, advert);
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(w.m_hWnd, GW_OWNER));
  EXPECT_TRUE(::GetClassLongA(w.m_hWnd, GCL_STYLE) & CS_SAVEBITS);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(RESULT_ID_ADVERT, ::GetDlgCtrlID(advert->m_hWnd));
  EXPECT_EQ(HTCAPTION, w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(10, 10)));

  m_frame.ClearCalls();
  CQMMessage msg = Message(WinRecord(3, 3));
  EXPECT_EQ(0, w.Show(&msg));  // no advert yet
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ((std::vector<std::string>{"PlayGameSound(6,35,-1,0,0)"}), m_frame.Calls("PlayGameSound"));
  ASSERT_EQ(9u, w.FanLines().size());
  EXPECT_EQ(18u, w.HandTiles().size());  // 15 hand tiles (the kong's fourth above it) and 3 flowers
  EXPECT_TRUE(w.m_btnStart.IsWindowEnabled());
  EXPECT_FALSE(w.m_pScrollBar->IsWindowVisible());
  CRect r;
  w.GetWindowRect(&r);
  const ThemePoint& at = m_frame.m_theme.ResultWnd.ptResultWnd;
  EXPECT_EQ(at.x, r.left);
  EXPECT_EQ(at.y, r.top);
  EXPECT_EQ(m_frame.m_theme.m_nResultWndWidth, r.Width());

  // the sound's 4 s, then a line every 2 s, then the countdown
  EXPECT_EQ(4000, w.Flow().Period(RESULT_TIMER_SOUND));
  Tick(w, RESULT_TIMER_SOUND);
  EXPECT_EQ(200, w.Flow().Period(RESULT_TIMER_REVEAL));
  Tick(w, RESULT_TIMER_REVEAL, 10);
  EXPECT_EQ(1, w.Flow().Revealed());
  Tick(w, RESULT_TIMER_REVEAL, 80);
  EXPECT_EQ(9, w.Flow().Revealed());
  EXPECT_EQ(3, w.Flow().FirstVisible());
  EXPECT_EQ(1000, w.Flow().Period(RESULT_TIMER_COUNTDOWN));
  Tick(w, RESULT_TIMER_COUNTDOWN, 14);
  Commands();
  EXPECT_TRUE(m_frame.Calls("Command").empty());
  Tick(w, RESULT_TIMER_COUNTDOWN);
  Commands();
  EXPECT_EQ((std::vector<std::string>{"Command(169,0)"}), m_frame.Calls("Command"));
  EXPECT_EQ(0, w.Flow().Period(RESULT_TIMER_COUNTDOWN));

  // the exit button leaves; Show(null) hides and stops
  w.SendMessage(WM_COMMAND, MAKEWPARAM(RESULT_ID_EXIT, BN_CLICKED), (LPARAM)w.m_btnExit.m_hWnd);
  Commands();
  EXPECT_EQ("Command(117,0)", m_frame.Calls("Command").back());
  EXPECT_EQ(0, w.Show(NULL));
  EXPECT_FALSE(w.IsWindowVisible());
  for (int id = 1; id < RESULT_TIMERS; ++id) EXPECT_EQ(0, w.Flow().Period(id));
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(ResultTest, ApplyThemeLaysTheHandOutAgain) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  CQMMessage msg = Message(WinRecord(3, 1));
  w.Show(&msg);
  const std::vector<RESULT_TILE> before = w.HandTiles();
  w.ApplyTheme(&m_frame.m_theme);
  ASSERT_EQ(before.size(), w.HandTiles().size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].nX, w.HandTiles()[i].nX) << i;
    EXPECT_EQ(before[i].nY, w.HandTiles()[i].nY) << i;
    EXPECT_EQ(before[i].nSet, w.HandTiles()[i].nSet) << i;
  }
  EXPECT_EQ(9u, w.FanLines().size());
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

// A hand's end that comes while the user has a box to answer over the
// table (the time-out notice: modal, the table disabled) shows the result
// under the box: the box stays above it and the result does not take the
// activation.
struct ResultUnderBox {
  CResultWnd* wnd;
  const CQMMessage* msg;
  HWND table;
  HWND box = NULL;
  int ticks = 0;
  bool shown = false, resultActive = false, boxAbove = false, resultAbove = false;
};
ResultUnderBox* g_underBox = NULL;

bool Above(HWND upper, HWND lower) {
  for (HWND h = ::GetWindow(upper, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT))
    if (h == lower) return true;
  return false;
}

BOOL CALLBACK FindBox(HWND h, LPARAM) {
  char cls[16] = {0};
  if (::GetClassNameA(h, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(h) &&
      ::GetWindow(h, GW_OWNER) == g_underBox->table) {
    g_underBox->box = h;
    return FALSE;
  }
  return TRUE;
}

// Runs in the box's own message loop (a thread timer), until the box is up.
VOID CALLBACK ShowResultInBox(HWND, UINT, UINT_PTR id, DWORD) {
  ResultUnderBox& r = *g_underBox;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, 0);
  if (!r.box) {
    // Never left waiting: a box not found in 10 s is told to end.
    if (++r.ticks == 200) {
      ::KillTimer(NULL, id);
      for (HWND h = ::GetTopWindow(NULL); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (h != r.wnd->m_hWnd && ::GetWindow(h, GW_OWNER) == r.table) ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    }
    return;
  }
  ::KillTimer(NULL, id);
  r.wnd->Show(r.msg);
  r.shown = r.wnd->IsWindowVisible() != FALSE;
  r.resultActive = ::GetActiveWindow() == r.wnd->m_hWnd;
  r.boxAbove = Above(r.box, r.wnd->m_hWnd);
  r.resultAbove = Above(r.wnd->m_hWnd, r.box);
  ::PostMessageA(r.box, WM_COMMAND, IDOK, 0);
}

TEST_F(ResultTest, AResultComingDuringABoxStaysUnderIt) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  CQMMessage msg = Message(WinRecord(3, 1));
  ResultUnderBox run{&w, &msg, m_frame.m_hWnd};
  g_underBox = &run;
  ASSERT_NE(0u, ::SetTimer(NULL, 0, 50, ShowResultInBox));
  ::MessageBoxA(m_frame.m_hWnd, "box over the table", "VEKO", MB_OK);
  g_underBox = NULL;
  ASSERT_TRUE(run.box != NULL);
  EXPECT_TRUE(run.shown);
  EXPECT_FALSE(run.resultActive);
  EXPECT_TRUE(run.boxAbove);
  EXPECT_FALSE(run.resultAbove);
  // With the box answered the table takes input again, and a later result
  // shows as ever.
  EXPECT_TRUE(m_frame.IsWindowEnabled());
  EXPECT_TRUE(w.IsWindowVisible());
  w.Show(&msg);
  EXPECT_TRUE(w.IsWindowVisible());
}

TEST_F(ResultTest, SoundsOfEachOutcome) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  struct Case {
    RESULT_RECORD r;
    int sound;
  } cases[] = {{WinRecord(3, 1), 32}, {WinRecord(1, 3), 40}, {WinRecord(2, 2), 33},
               {WinRecord(2, 0), 36}, {DrawnRecord(0), 34}};
  for (const Case& c : cases) {
    m_frame.ClearCalls();
    CQMMessage msg = Message(c.r);
    w.Show(&msg);
    ASSERT_EQ(1u, m_frame.Calls("PlayGameSound").size());
    EXPECT_EQ("PlayGameSound(6," + std::to_string(c.sound) + ",-1,0,0)", m_frame.Calls("PlayGameSound")[0]);
  }
}

TEST_F(ResultTest, DrawnHandCountsDownToReady) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  CQMMessage msg = Message(DrawnRecord(10));
  w.Show(&msg);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_TRUE(w.HandTiles().empty());
  EXPECT_EQ(1000, w.Flow().Period(RESULT_TIMER_COUNTDOWN));
  EXPECT_EQ(100, w.Flow().Period(RESULT_TIMER_ROLL));
  Tick(w, RESULT_TIMER_COUNTDOWN, 9);
  Commands();
  EXPECT_TRUE(m_frame.Calls("Command").empty());
  Tick(w, RESULT_TIMER_COUNTDOWN);
  Commands();
  EXPECT_EQ((std::vector<std::string>{"Command(169,0)"}), m_frame.Calls("Command"));
  Tick(w, RESULT_TIMER_COUNTDOWN);  // a late tick does nothing more
  Commands();
  EXPECT_EQ(1u, m_frame.Calls("Command").size());
}

TEST_F(ResultTest, StartButtonDelayAndLookOn) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  RESULT_RECORD r = DrawnRecord(0);
  r.nStartDelay = 5;  // with the own change 0: enabled at once
  CQMMessage msg = Message(r);
  w.Show(&msg);
  EXPECT_TRUE(w.m_btnStart.IsWindowEnabled());
  r.nStartDelay = 3;
  msg = Message(r);
  w.Show(&msg);
  EXPECT_FALSE(w.m_btnStart.IsWindowEnabled());
  EXPECT_EQ(3000, w.Flow().Period(RESULT_TIMER_START));
  Tick(w, RESULT_TIMER_START);
  EXPECT_TRUE(w.m_btnStart.IsWindowEnabled());
  r.nStartDelay = -2;  // at once, never an endless wait
  msg = Message(r);
  w.Show(&msg);
  EXPECT_TRUE(w.m_btnStart.IsWindowEnabled());
  m_frame.m_bLookOn = true;
  r.nStartDelay = 3;
  msg = Message(r);
  w.Show(&msg);
  EXPECT_FALSE(w.m_btnStart.IsWindowEnabled());
  EXPECT_EQ(0, w.Flow().Period(RESULT_TIMER_START));
  Tick(w, RESULT_TIMER_START);
  EXPECT_FALSE(w.m_btnStart.IsWindowEnabled());
}

TEST_F(ResultTest, ShortAndHostileRecords) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  RESULT_RECORD good = WinRecord(3, 3);
  CQMMessage cut = CQMMessage::Copy(&good, sizeof good - 1);
  EXPECT_EQ(0, w.Show(&cut));
  EXPECT_FALSE(w.IsWindowVisible());
  // random records: nothing indexes outside, every tile inside the window
  std::mt19937 rng(38);
  for (int round = 0; round < 24; ++round) {
    RESULT_RECORD r;
    uint8_t* p = reinterpret_cast<uint8_t*>(&r);
    for (size_t i = 0; i < sizeof r; ++i) p[i] = uint8_t(rng());
    if (round % 3 == 0) r.nNoWinner = 0;
    if (round % 3 == 1) r.nWinner = int32_t(rng() % 4), r.nNoWinner = 0;
    if (round % 2) r.fan.nHandShape = 0, r.fan.nMeldCount = int32_t(rng() % 9) - 1;
    r.dwMsgId = GM_HAND_RESULT;
    CQMMessage msg = Message(r);
    w.Show(&msg);
    EXPECT_LE(w.HandTiles().size(), size_t(RESULT_MAX_TILES));
    for (const RESULT_TILE& t : w.HandTiles()) EXPECT_TRUE(ResultTileCodeOk(t.dwCode));
    Tick(w, RESULT_TIMER_SOUND);
    Tick(w, RESULT_TIMER_REVEAL, 30);
    Tick(w, RESULT_TIMER_ROLL, 30);
    Tick(w, RESULT_TIMER_START);
  }
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(ResultTest, AdvertPagesAndEvents) {
  CFakeAdvert* advert = new CFakeAdvert;
  CResultWnd w(&m_frame, advert);
  ASSERT_TRUE(w.Create());
  // the first advert of a playing client shows although the window is hidden
  CQMMessage first = Advert(7, "http://ad.example/one");
  w.SetData(first);
  gwtest::Pump();
  EXPECT_EQ((std::vector<std::string>{"http://ad.example/one"}), advert->m_pages);
  EXPECT_EQ((std::vector<std::string>{"|"}), advert->m_parsed);
  // later ones only while it shows
  CQMMessage second = Advert(8, "http://ad.example/two");
  w.SetData(second);
  gwtest::Pump();
  EXPECT_EQ(1u, advert->m_pages.size());
  // a hand result shows the kept advert with the winner's names; its
  // number is Show's answer
  CQMMessage msg = Message(WinRecord(1, 0));
  EXPECT_EQ(8, w.Show(&msg));
  gwtest::Pump();
  ASSERT_EQ(2u, advert->m_pages.size());
  EXPECT_EQ("http://ad.example/two", advert->m_pages[1]);
  EXPECT_EQ("南家阿丽|南家阿丽", advert->m_parsed.back());
  EXPECT_TRUE(advert->m_bMainThread);
  // an advert without an address shows the default page
  CQMMessage empty = Advert(9, "");
  w.SetData(empty);
  gwtest::Pump();
  EXPECT_EQ("\\gg.htm", advert->m_pages.back());
  // a click in the control reaches the socket: value in wParam, selector in lParam
  m_frame.ClearCalls();
  w.SendMessage(WM_RESULT_ADVERT_EVENT, 5, 2);
  EXPECT_EQ((std::vector<std::string>{"SendAdvertEvent(2,5)"}), m_frame.Calls("SendAdvertEvent"));
  // the control's id is the start button's: clicking it is no start
  gwtest::Pump();
  EXPECT_TRUE(m_frame.Calls("Command").empty());
}

TEST_F(ResultTest, NoFirstAdvertForALookOnClient) {
  CFakeAdvert* advert = new CFakeAdvert;
  CResultWnd w(&m_frame, advert);
  ASSERT_TRUE(w.Create());
  m_frame.m_bLookOn = true;
  CQMMessage first = Advert(7, "http://ad.example/one");
  w.SetData(first);
  gwtest::Pump();
  EXPECT_TRUE(advert->m_pages.empty());
}

TEST_F(ResultTest, AdvertControlThatCannotBeMadeFailsTheCreation) {
  CFakeAdvert* advert = new CFakeAdvert;
  advert->m_bFailCreate = true;
  CResultWnd w(&m_frame, advert);
  EXPECT_FALSE(w.Create());
}

// The platform's own advert control (registered in the prefix with the
// runnable tree's controls): a child of id 111 that shows the pages.
TEST_F(ResultTest, ThePlatformsAdvertControl) {
  // as the application's start-up does
  static const BOOL ole = AfxOleInit();
  ASSERT_TRUE(ole);
  AfxEnableControlContainer();
  CResultWnd w(&m_frame);
  ASSERT_TRUE(w.Create());
  CWnd* control = w.m_pAdvert->Window();
  ASSERT_TRUE(control && control->m_hWnd);
  EXPECT_EQ(RESULT_ID_ADVERT, ::GetDlgCtrlID(control->m_hWnd));
  EXPECT_EQ(w.m_hWnd, ::GetParent(control->m_hWnd));
  CRect r;
  control->GetWindowRect(&r);
  w.ScreenToClient(&r);
  EXPECT_EQ(m_frame.m_theme.ResultWnd.rcAdvert.left, r.left);
  EXPECT_EQ(m_frame.m_theme.ResultWnd.rcAdvert.Width(), r.Width());
  CQMMessage msg = Message(DrawnRecord(0));
  w.Show(&msg);
  gwtest::Pump();
  // Without a page the control is no empty box on the window: the window's
  // own picture shows at its place.
  EXPECT_FALSE(control->IsWindowVisible());
  ::RedrawWindow(w.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const gwtest::Pixels shown = gwtest::GrabClient(w.m_hWnd);
  const gwtest::Pixels back = gwtest::BitmapPixels(w.m_back.m_hBitmap);
  const ThemeRect& place = m_frame.m_theme.ResultWnd.rcAdvert;
  int same = 0, white = 0;
  for (int y = place.top; y < place.bottom; ++y)
    for (int x = place.left; x < place.right; ++x) {
      same += gwtest::Near(shown.At(x, y), back.At(x, y));
      white += shown.At(x, y) == RGB(255, 255, 255);
    }
  EXPECT_EQ(place.Width() * place.Height(), same);
  EXPECT_EQ(0, white);
  // The first page shows it.
  CQMMessage first = Advert(7, "about:blank");
  w.SetData(first);
  gwtest::Pump();
  EXPECT_TRUE(control->IsWindowVisible());
  // the control never sends the start button's command
  EXPECT_TRUE(m_frame.Calls("Command").empty());
}

TEST_F(ResultTest, FanNames) {
  EXPECT_STREQ("三家闭门", CResultWnd::GetFanName(112));
  EXPECT_STREQ("和单张", CResultWnd::GetFanName(77));
  EXPECT_STREQ(Res(IDS_FAN_BASE + 44), CResultWnd::GetFanName(44));
  EXPECT_STREQ("", CResultWnd::GetFanName(5000));
}

// ---- the score board

TEST_F(ResultTest, ScoreBoardRowsTotalsAndTooltips) {
  CScoreWnd b(&m_frame);
  m_frame.ClearCalls();
  ASSERT_TRUE(b.Create());
  EXPECT_EQ(4u, m_frame.Calls("AddToolRect").size());
  const int32_t h[3][4] = {{8, -8, 0, 0}, {0, 16, -16, 0}, {-4, -4, 12, -4}};
  FAN_RESULT fan;
  std::memset(&fan, 0, sizeof fan);
  EXPECT_EQ(0, b.AddRound(0, h[0], &fan));
  EXPECT_EQ(0, b.AddRound(1, h[1], NULL));
  EXPECT_EQ(0, b.AddRound(4, h[2], NULL));
  const ROUND_SCORE_ROW& t = b.Model().Totals();
  EXPECT_EQ((std::vector<int>{4, 4, -4, -4}), std::vector<int>(t.anScore, t.anScore + 4));
  CString f;
  f.Format(Res(IDS_SCORE_HAND), 1);
  EXPECT_STREQ(f, b.Model().Row(0).szTitle);
  EXPECT_STREQ(f, b.Model().Row(1).szTitle);
  f.Format(Res(IDS_SCORE_HANDS_BEFORE), 4);
  EXPECT_STREQ(f, b.Model().Row(2).szTitle);
  EXPECT_STREQ(Res(IDS_SCORE_TOTAL), t.szTitle);

  b.Show();
  EXPECT_TRUE(b.IsWindowVisible());
  EXPECT_EQ(2, b.Model().Selected());
  EXPECT_EQ(1, b.AddRound(5, h[0], NULL));  // redrawn while shown
  // clicks select rows; outside them the selection clears
  const SCORE_BOARD_LAYOUT l = b.Layout();
  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(l.nListX + 5, l.nListY + 2));
  EXPECT_EQ(0, b.Model().Selected());
  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(-1, b.Model().Selected());
  // the body drags the board; the list does not
  CRect wr;
  b.GetWindowRect(&wr);
  EXPECT_EQ(HTCAPTION, b.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(wr.left + 3, wr.top + 3)));
  EXPECT_NE(HTCAPTION, b.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(wr.left + l.nListX + 5, wr.top + l.nListY + 5)));
  // a header's tooltip: the player's full name and total
  TOOL_ENTRY record = {};
  record.nId = 1;
  EXPECT_EQ(0, b.SendMessage(WM_SCORE_TOOL_TEXT, 0, (LPARAM)&record));
  CString want;
  want.Format(Res(IDS_SCORE_TIP), "南家阿丽", int(b.Model().Totals().anScore[1]));
  EXPECT_EQ(std::string(want), record.strText);
  // the OK button hides the board
  b.SendMessage(WM_COMMAND, MAKEWPARAM(SCORE_ID_OK, BN_CLICKED), (LPARAM)b.m_btnOk.m_hWnd);
  EXPECT_FALSE(b.IsWindowVisible());
}

TEST_F(ResultTest, ScoreBoardScrollsToTheLastRows) {
  CScoreWnd b(&m_frame);
  ASSERT_TRUE(b.Create());
  const int32_t c[4] = {2, -2, 1, -1};
  const int maxRow = b.Layout().nMaxRow;
  for (int i = 0; i < maxRow - 1; ++i) b.AddRound(i, c, NULL);
  EXPECT_FALSE(b.m_pScrollBar->GetStyle() & WS_VISIBLE);
  b.AddRound(maxRow, c, NULL);
  EXPECT_TRUE(b.m_pScrollBar->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(1, b.Model().FirstVisible());
  b.SendMessage(WM_SKINSCROLL, 0, 0);
  EXPECT_EQ(0, b.Model().FirstVisible());
}

// ---- the award panel

TEST_F(ResultTest, FanAwardNamesTheFanAndOpensItsHelp) {
  CDlgAward a(&m_frame);
  ASSERT_TRUE(a.Create());
  EXPECT_EQ(m_frame.m_hWnd, ::GetParent(a.m_hWnd));
  m_frame.ClearCalls();
  CQMMessage msg = Award(-1, 6, 0, 5);
  a.ShowAward(msg);
  EXPECT_TRUE(a.IsWindowVisible());
  EXPECT_STREQ(Res(IDS_FAN_BASE + 5), a.FirstText().c_str());
  EXPECT_EQ(6, a.FirstValue());
  EXPECT_EQ(5, a.FanIndex());
  // no picture in the test's folder: the text tooltip
  ASSERT_EQ(1u, m_frame.Calls("AddToolRect").size());
  EXPECT_NE(std::string::npos, m_frame.Calls("AddToolRect")[0].find(std::string(Res(IDS_AWARD_NO_PICTURE))));
  const RECT& r = a.FanRect();
  EXPECT_GT(r.right, r.left);
  a.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
  EXPECT_EQ((std::vector<std::string>{"ShowHelpTopic(5)"}), m_frame.Calls("ShowHelpTopic"));
  a.Reset();
  EXPECT_FALSE(a.IsWindowVisible());
  EXPECT_EQ(-1, a.FanIndex());
  a.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 1, r.top + 1));
  EXPECT_EQ(1u, m_frame.Calls("ShowHelpTopic").size());
}

TEST_F(ResultTest, AwardKindsAndBlinks) {
  CDlgAward a(&m_frame);
  ASSERT_TRUE(a.Create());
  CMahJongTile t1(nullptr), t2(nullptr);
  t1.SetCode(0x21);
  t2.SetCode(0x22);
  CQMMessage msg = Award(-1, 3, 6, (0x21u << 16) | 0x22u);
  a.ShowAward(msg);
  CString want;
  want.Format(Res(IDS_AWARD_KIND6), t1.m_szLongName, t2.m_szLongName);
  EXPECT_STREQ(want, a.SecondText().c_str());
  EXPECT_EQ(3, a.SecondValue());
  m_frame.ClearCalls();
  msg = Award(-1, 2, 1, 0x21);
  a.ShowAward(msg);
  EXPECT_STREQ(t1.m_szLongName, a.FirstText().c_str());
  EXPECT_EQ(1u, m_frame.Calls("RemoveWindowTools").size());
  // seat awards: value 0 blinks timer 3, value 3 kind 1 timer 1
  msg = Award(2, 0, 1, 0);
  a.StartBlink(msg);
  EXPECT_EQ(0, a.Counter(3));
  msg = Award(2, 3, 1, 0);
  a.StartBlink(msg);
  EXPECT_EQ(0, a.Counter(1));
  EXPECT_EQ(-1, a.Counter(2));
  // a blink stops by itself
  for (int i = 0; i < 500 && a.Counter(1) >= 0; ++i) a.SendMessage(WM_TIMER, 1, 0);
  EXPECT_EQ(-1, a.Counter(1));
  for (int i = 0; i < 500 && a.Counter(3) >= 0; ++i) a.SendMessage(WM_TIMER, 3, 0);
  EXPECT_EQ(-1, a.Counter(3));
  // a short message changes nothing
  CMsgWriter w(GM_AWARD);
  w.U32(0);
  CQMMessage shortMsg = w.Detach();
  a.ShowAward(shortMsg);
  EXPECT_STREQ(t1.m_szLongName, a.FirstText().c_str());
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

// ---- the multiple-score choice

TEST_F(ResultTest, MultipleScoreClickSendsOnce) {
  CDlgMultipleScore m(&m_frame);
  ASSERT_TRUE(m.Create());
  m_frame.ClearCalls();
  m.SendDefault();  // before any offer: nothing, never index -1
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
  m.ShowChoice((2u << 16) | (1u << 8) | 2u, 12);
  m.m_bArmed = 1;
  EXPECT_TRUE(m.IsWindowVisible());
  const char* labels[3] = {"x2", "x4", "x8"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(i <= 2, bool(m.m_aButton[i].IsWindowVisible())) << i;
    EXPECT_EQ(i <= 2, bool(m.m_aButton[i].IsWindowEnabled())) << i;
    if (i <= 2) {
      EXPECT_STREQ(labels[i], m.m_aButton[i].GetCaption());
    }
  }
  CString prompt;
  prompt.Format(Res(IDS_MULTIPLE_PROMPT), 4);
  EXPECT_STREQ(prompt, m.Prompt());
  EXPECT_EQ(2, m.Model().Choice());
  m.SendMessage(WM_COMMAND, MAKEWPARAM(MULTIPLE_ID_FIRST + 1, BN_CLICKED), (LPARAM)m.m_aButton[1].m_hWnd);
  EXPECT_FALSE(m.IsWindowVisible());
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  const std::vector<uint8_t> want = {0x0A, 0xB0, 0, 0, 12, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(want, m_frame.m_gameMsgs[0]);
  EXPECT_EQ(1u, m_frame.Calls("ShowTip").size());
  m.SendDefault();  // answered
  EXPECT_EQ(1u, m_frame.m_gameMsgs.size());
}

TEST_F(ResultTest, MultipleScoreTimesOutAndUnarmedClicks) {
  CDlgMultipleScore m(&m_frame);
  ASSERT_TRUE(m.Create());
  m.ShowChoice((1u << 16) | 3u, 12);
  m.m_bArmed = 1;
  for (int i = 0; i < 11; ++i) m.SendMessage(WM_TIMER, 1, 0);
  EXPECT_TRUE(m_frame.m_gameMsgs.empty());
  EXPECT_EQ(1, m.Model().Seconds());
  m.SendMessage(WM_TIMER, 1, 0);
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  EXPECT_EQ(3, int(LoadLE32(m_frame.m_gameMsgs[0].data() + 12)));
  EXPECT_FALSE(m.IsWindowVisible());
  // not armed: a click sends nothing and hides; the default sends it once
  m.ShowChoice((1u << 16) | 3u, 12);
  m.SendMessage(WM_COMMAND, MAKEWPARAM(MULTIPLE_ID_FIRST, BN_CLICKED), (LPARAM)m.m_aButton[0].m_hWnd);
  EXPECT_FALSE(m.IsWindowVisible());
  EXPECT_EQ(1u, m_frame.m_gameMsgs.size());
  m.SendDefault();
  m.SendDefault();
  ASSERT_EQ(2u, m_frame.m_gameMsgs.size());
  EXPECT_EQ(0, int(LoadLE32(m_frame.m_gameMsgs[1].data() + 12)));
  // hostile offers stay within the five buttons and two digits
  m.ShowChoice(0xFFFFFFFFu, 5000);
  EXPECT_EQ(4, m.Model().CurrentOffer().nHighest);
  EXPECT_EQ(4, m.Model().CurrentOffer().nCurrent);
  EXPECT_EQ(0, m.Model().Choice());  // the remembered choice stays
  EXPECT_EQ(99, m.Model().Seconds());
  m.ShowChoice(0x10004u, -3);
  m.m_bArmed = 1;
  m.SendMessage(WM_TIMER, 1, 0);  // a countdown at or below 0 has run out
  EXPECT_EQ(3u, m_frame.m_gameMsgs.size());
  // closing it asks the table
  m.SendMessage(WM_CLOSE);
  gwtest::Pump();
  EXPECT_EQ(1u, m_frame.Calls("Close").size());
}

// ---- the win/fail list

TEST_F(ResultTest, WinFailListPagesAndCountsDown) {
  CDlgWinFail d(&m_frame);
  ASSERT_TRUE(d.Create());
  // the frame shows the own win check's verdict of a refused claim
  m_frame.m_winCheck = WinRecord(3, 3).fan;
  const FAN_RESULT* check = NULL;
  m_frame.GetWinCheck(&check);
  d.ShowResult(check, 10);
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(9u, d.Lines().size());
  EXPECT_TRUE(d.m_pScrollBar->IsWindowVisible());
  d.SendMessage(WM_SKINSCROLL, 2, 0);
  EXPECT_EQ(2, d.Model().First());
  d.ShowResult(check, 10);  // starts again at the first line
  EXPECT_EQ(0, d.Model().First());
  for (int i = 0; i < 9; ++i) d.SendMessage(WM_TIMER, 1, 0);
  EXPECT_TRUE(d.IsWindowVisible());
  d.SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(d.IsWindowVisible());
  // without a countdown it stays until clicked
  FAN_RESULT few;
  std::memset(&few, 0, sizeof few);
  few.nFanCount[61] = 1;
  few.nFanCount[79] = 1;
  d.ShowResult(&few, -1);
  EXPECT_FALSE(d.m_pScrollBar->IsWindowVisible());
  EXPECT_EQ(-1, d.Model().Seconds());
  d.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

}  // namespace
