// Screenshots of the result window, score board, award panel,
// multiple-score choice and win/fail list over the generated default
// theme, as a player sees them, into build/win32/screens/bpp<depth>/: a
// self-drawn win with flowers, a concealed kong and nine fans, a win on a
// discard, a drawn hand, a hostile record, the board with ten rows
// scrolled, every award kind, the multiplier choice, the win/fail list
// scrolled. The exact checks: no magenta reaches the table, the texts and
// tiles are where the layout puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "gamewnd/DlgAward.h"
#include "gamewnd/DlgMultipleScore.h"
#include "gamewnd/DlgWinFail.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/tests/ResultFixtures.h"
#include "gamewnd/tests/TestFrame.h"
#include "mahjong/MahJongPlayer.h"

namespace {

using namespace resulttest;
using gwtest::Pixels;

class ResultScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    m_frame.m_nChair = 3;
    // a winner's name of 10 bytes: cut in the header, whole above the fans
    std::strcpy(m_frame.m_game.GetPlayer(1)->m_szName, "南家阿丽丽");
  }
  void TearDown() override { m_frame.Close(); }
  // The table round a window, written as a screenshot; no magenta.
  void Shoot(CWnd& w, const char* name, int margin = 10) {
    CRect r;
    w.GetWindowRect(&r);
    CRect frame;
    m_frame.GetWindowRect(&frame);
    r.OffsetRect(-frame.left, -frame.top);
    const Pixels table = m_frame.Compose(false);
    const Pixels shot = gwtest::Crop(table, RECT{r.left - margin, r.top - margin, r.right + margin, r.bottom + margin});
    EXPECT_EQ(0, gwtest::CountMagenta(shot)) << name;
    EXPECT_TRUE(gwtest::WriteScreen(name, shot)) << name;
  }
  // Pixels of a colour in a rectangle of the window's own picture: text
  // is smoothed, so a pixel counts when each channel is within 48 of it.
  int Count(CWnd& w, const ThemeRect& r, COLORREF c) {
    ::RedrawWindow(w.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const Pixels p = gwtest::GrabClient(w.m_hWnd);
    int n = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(p.h, int(r.bottom)); ++y)
      for (int x = std::max(0, int(r.left)); x < std::min(p.w, int(r.right)); ++x) {
        const COLORREF q = p.At(x, y);
        n += std::abs(GetRValue(q) - GetRValue(c)) <= 48 && std::abs(GetGValue(q) - GetGValue(c)) <= 48 &&
             std::abs(GetBValue(q) - GetBValue(c)) <= 48;
      }
    return n;
  }
  void RevealAll(CResultWnd& w) {
    w.SendMessage(WM_TIMER, RESULT_TIMER_SOUND, 0);
    for (int i = 0; i < 200; ++i) w.SendMessage(WM_TIMER, RESULT_TIMER_REVEAL, 0);
  }
  CTestFrame m_frame;
};

TEST_F(ResultScreensTest, ResultWindowOutcomes) {
  CResultWnd w(&m_frame, new CFakeAdvert);
  ASSERT_TRUE(w.Create());
  const ThemeResultWndKeys& k = m_frame.m_theme.ResultWnd;

  CQMMessage msg = Message(WinRecord(1, 1));
  w.Show(&msg);
  RevealAll(w);
  EXPECT_EQ(9, w.Flow().Revealed());
  // the fan text's colour in the first and the ninth cell of the grid
  const RESULT_CELL c1 = FanGridCell(1, k.ptFan.x, k.ptFan.y), c9 = FanGridCell(9, k.ptFan.x, k.ptFan.y);
  EXPECT_GT(Count(w, ThemeRect{c1.nLeft, c1.nTop, c1.nLeft + c1.nWidth, c1.nTop + c1.nHeight}, 0xF7FF00), 10);
  EXPECT_GT(Count(w, ThemeRect{c9.nLeft, c9.nTop, c9.nLeft + c9.nWidth, c9.nTop + c9.nHeight}, 0xF7FF00), 10);
  // the winner's signed score in its colour, the losers' in theirs
  const ThemePoint& ws = k.ptWSign[m_frame.GetScreenSeat(1)];
  EXPECT_GT(Count(w, ThemeRect{ws.x, ws.y, ws.x + 74, ws.y + 24}, 0x05F2FE), 5);
  Shoot(w, "result_self_drawn");

  msg = Message(WinRecord(2, 3));
  w.Show(&msg);
  RevealAll(w);
  EXPECT_GT(Count(w, k.rcPaoNick, 0xF7FF00), 5);  // the discarder's name
  Shoot(w, "result_on_discard");

  msg = Message(DrawnRecord(10));
  w.Show(&msg);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(0, Count(w, k.rcNickName[s], 0xF6CD80)) << s;
  Shoot(w, "result_drawn");

  std::mt19937 rng(5);
  RESULT_RECORD r;
  uint8_t* p = reinterpret_cast<uint8_t*>(&r);
  for (size_t i = 0; i < sizeof r; ++i) p[i] = uint8_t(rng());
  r.nNoWinner = 0;
  r.nWinner = 2;
  r.fan.nHandShape = 0;
  msg = Message(r);
  w.Show(&msg);
  RevealAll(w);
  EXPECT_GT(w.FanLines().size(), 12u);
  const ThemeRect below = {k.rcFans.left, k.rcFans.bottom, k.rcFans.right, k.rcNickName[0].top};
  EXPECT_EQ(0, Count(w, below, 0xF7FF00));  // the fan lines stay in their three rows
  Shoot(w, "result_hostile");
  EXPECT_EQ(0, m_frame.m_nLockDepth);
}

TEST_F(ResultScreensTest, ScoreBoardTenRowsScrolled) {
  CScoreWnd b(&m_frame);
  ASSERT_TRUE(b.Create());
  const int32_t rounds[10][4] = {{8, -8, 0, 0},   {0, 16, -16, 0},  {-4, -4, 12, -4}, {24, -8, -8, -8},
                                 {0, 0, -6, 6},   {-32, 32, 0, 0},  {3, -1, -1, -1},  {0, -12, 12, 0},
                                 {-9, 27, -9, -9}, {6, 6, -6, -6}};
  FAN_RESULT fan;
  std::memset(&fan, 0, sizeof fan);
  for (int i = 0; i < 10; ++i) b.AddRound(i, rounds[i], i % 2 ? &fan : NULL);
  b.Show();
  EXPECT_TRUE(b.m_pScrollBar->IsWindowVisible());
  const SCORE_BOARD_LAYOUT l = b.Layout();
  // the own column (seat 3) tinted below the rows
  const ThemeRect& sb = m_frame.m_theme.ScoreWnd.rcScrollBar;
  const int x = l.nListX + l.nFirstColWidth + 3 * l.nColWidth;
  EXPECT_GT(Count(b, ThemeRect{x, l.nListY, x + 100, sb.bottom}, 0xEACB9B), 100);
  Shoot(b, "score_board");
}

TEST_F(ResultScreensTest, AwardKinds) {
  CDlgAward a(&m_frame);
  ASSERT_TRUE(a.Create());
  struct Kind {
    int kind;
    uint32_t data;
  } kinds[] = {{0, 5}, {1, 0x241}, {2, 3}, {3, 12}, {4, 7}, {5, (0x011u << 16) | 0x421u},
               {6, (0x21u << 16) | 0x22u}, {7, (0x301u << 16) | 0x311u}};
  for (const Kind& k : kinds) {
    a.Reset();
    CQMMessage msg = Award(-1, 8 + k.kind, k.kind, k.data);
    a.ShowAward(msg);
    a.StartBlinkTimer(k.kind == 0 ? -1 : k.kind);
    for (int i = 0; i < 3; ++i) a.SendMessage(WM_TIMER, k.kind == 0 ? 3 : k.kind == 1 ? 1 : 2, 0);
    EXPECT_TRUE(a.IsWindowVisible());
    Shoot(a, ("award_kind" + std::to_string(k.kind)).c_str());
  }
}

TEST_F(ResultScreensTest, MultipleScoreWithFlagAndDigits) {
  CDlgMultipleScore m(&m_frame);
  ASSERT_TRUE(m.Create());
  m.ShowChoice((2u << 16) | (1u << 8) | 3u, 12);
  m.m_bArmed = 1;
  gwtest::Pump();
  Shoot(m, "multiple_score");
}

TEST_F(ResultScreensTest, WinFailScrolled) {
  CDlgWinFail d(&m_frame);
  ASSERT_TRUE(d.Create());
  RESULT_RECORD r = WinRecord(3, 3);
  d.ShowResult(&r.fan, 10);
  d.m_pScrollBar->SetPos(2, TRUE);
  d.SendMessage(WM_SKINSCROLL, 2, 0);
  gwtest::Pump();
  Shoot(d, "win_fail");
}

}  // namespace
