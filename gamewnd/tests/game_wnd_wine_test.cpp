// The game windows' base under Wine: the pop-up of the game window class
// owned by the frame, shaped by its picture and painted from its back
// image; the system close asks the table and leaves the window; clipping a
// child's rectangle out of a painting; and the test frame's services as
// the later windows meet them (players, fan lines through the judge, the
// sent messages, the profile and the sprite lock).
#include <gtest/gtest.h>

#include <cstring>

#include "base/MsgBody.h"
#include "gamewnd/GameWnd.h"
#include "gamewnd/tests/TestFrame.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using gwtest::Near;
using gwtest::Pixels;

class GameWndTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

// A pop-up that shows a picture of the theme.
class CPicturePopup : public CGameWnd {
 public:
  CPicturePopup(IClientFrame* f, HBITMAP picture) : CGameWnd(f), m_picture(picture) {}
  void Draw() override {
    CSpriteLock lock(m_pFrame);
    m_pFrame->GetTheme()->BitBlt(m_back.m_hDC, 0, 0, m_back.m_nWidth, m_back.m_nHeight, m_picture, 0, 0, SRCCOPY);
  }
  HBITMAP m_picture;
};

TEST_F(GameWndTest, APopupOfTheGameWindowClassOwnedByTheFrame) {
  CPicturePopup w(&m_frame, m_frame.m_theme.Bitmap(TI_WINFAIL));
  ASSERT_TRUE(w.CreatePopup("WinFail"));
  EXPECT_EQ(m_frame.m_hWnd, ::GetWindow(w.m_hWnd, GW_OWNER));
  EXPECT_TRUE(::GetClassLongA(w.m_hWnd, GCL_STYLE) & CS_SAVEBITS);
  EXPECT_TRUE(w.GetStyle() & WS_POPUP);
  EXPECT_FALSE(w.IsWindowVisible());
  CRect r;
  w.GetWindowRect(&r);
  EXPECT_TRUE(r.IsRectEmpty());

  // shaped by its picture, drawn from its back image
  ASSERT_TRUE(w.ShapeToBitmap(w.m_picture, 10));
  const Pixels picture = gwtest::BitmapPixels(w.m_picture);
  w.GetWindowRect(&r);
  EXPECT_EQ(picture.w, r.Width());
  EXPECT_EQ(picture.h, r.Height());
  EXPECT_EQ(picture.w, w.m_back.m_nWidth);
  w.SetWindowPos(NULL, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  w.Redraw();
  const Pixels shown = gwtest::GrabClient(w.m_hWnd);
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, w.GetWindowRgn(static_cast<HRGN>(rgn.m_hObject)));
  int wrong = 0, keyedOut = 0;
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x) {
      if (!rgn.PtInRegion(x, y)) {
        keyedOut += picture.At(x, y) == RGB(255, 0, 255);
        continue;
      }
      wrong += !Near(picture.At(x, y), shown.At(x, y));
    }
  EXPECT_EQ(0, wrong);
  EXPECT_GT(keyedOut, 0);  // the rounded corners are cut away
  EXPECT_GT(m_frame.m_nLocks, 0);
  EXPECT_EQ(0, m_frame.m_nLockDepth);
  w.DestroyWindow();
}

TEST_F(GameWndTest, TheSystemCloseAsksTheTableAndTheWindowStays) {
  CGameWnd w(&m_frame);
  ASSERT_TRUE(w.CreatePopup("Award"));
  w.ShowWindow(SW_SHOWNOACTIVATE);
  w.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  w.SendMessage(WM_CLOSE);
  gwtest::Pump();
  EXPECT_TRUE(::IsWindow(w.m_hWnd));
  EXPECT_EQ(2u, m_frame.Calls("Close").size());
  w.DestroyWindow();
  EXPECT_EQ(NULL, w.m_hWnd);
}

TEST_F(GameWndTest, ExcludeChildRectKeepsAPaintingOffAVisibleChild) {
  CGameWnd parent(&m_frame);
  ASSERT_TRUE(parent.CreatePopup("Parent"));
  parent.SetWindowPos(NULL, 0, 0, 100, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  CWnd child;
  ASSERT_TRUE(child.Create(NULL, "", WS_CHILD | WS_VISIBLE, CRect(20, 10, 50, 30), &parent, 5));
  gwtest::Canvas c(100, 80, RGB(0, 0, 0));
  EXPECT_NE(0, ExcludeChildRect(&c.dc, &child));
  RECT all = {0, 0, 100, 80};
  ::FillRect(c.dc.m_hDC, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
  ::SelectClipRgn(c.dc.m_hDC, NULL);
  const Pixels p = c.Read();
  EXPECT_EQ(RGB(0, 0, 0), p.At(20, 10));
  EXPECT_EQ(RGB(0, 0, 0), p.At(49, 29));
  EXPECT_EQ(RGB(255, 255, 255), p.At(50, 29));
  EXPECT_EQ(RGB(255, 255, 255), p.At(19, 10));
  child.ShowWindow(SW_HIDE);
  EXPECT_EQ(0, ExcludeChildRect(&c.dc, &child));
  EXPECT_EQ(0, ExcludeChildRect(&c.dc, NULL));
  child.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(GameWndTest, BackImageRemadeOnlyForAnotherSize) {
  CBackImage back;
  ASSERT_TRUE(back.Create(40, 30));
  HDC first = back.m_hDC;
  EXPECT_TRUE(back.Create(40, 30));
  EXPECT_EQ(first, back.m_hDC);
  EXPECT_TRUE(back.Create(50, 30));
  EXPECT_EQ(50, back.m_nWidth);
  EXPECT_FALSE(back.Create(0, 30));
  EXPECT_FALSE(back.IsValid());
}

TEST_F(GameWndTest, TheTestFrameServesTheGameData) {
  ASSERT_NE(nullptr, m_frame.GetPlayer(0));
  EXPECT_EQ(nullptr, m_frame.GetPlayer(4));
  EXPECT_EQ(nullptr, m_frame.GetPlayer(-1));
  EXPECT_STREQ("南家阿丽", m_frame.GetPlayerInfo(1)->szName);
  EXPECT_EQ(4, m_frame.GetPlayerCount());
  EXPECT_EQ(20031, m_frame.GetGameId(1));
  EXPECT_EQ(22032, m_frame.GetGameId(0));

  // a judged winning hand's fan lines through the judge
  // a declared red dragon pung, 123m 123s 123p and a pair of east winds
  HAND_INFO hand = judge_test::HandBuilder().Meld(MELD_PUNG, "555z").Concealed("123m 123s 123p 11z").Build();
  FAN_RESULT result;
  std::memset(&result, 0, sizeof result);
  ASSERT_EQ(0, m_frame.GetJudge()->Judge(&hand, &result));
  FAN_DETAIL_LIST lines;
  m_frame.ComputeFans(&result, &lines);
  ASSERT_FALSE(lines.empty());
  for (const FAN_DETAIL& d : lines) EXPECT_GT(d.nPoints, 0) << d.nFan;
  EXPECT_EQ(1u, m_frame.Calls("ComputeFans").size());

  // sends keep whole messages; look-on mode sends nothing
  CMsgWriter w(GM_MULTIPLE);
  w.U32(3).U32(2);
  ASSERT_EQ(1, m_frame.SendGameMsg(w.Data()));
  ASSERT_EQ(1u, m_frame.m_gameMsgs.size());
  EXPECT_EQ(16u, m_frame.m_gameMsgs[0].size());
  EXPECT_EQ("SendGameMsg(0xB00A,8)", m_frame.Calls("SendGameMsg")[0]);
  m_frame.m_bLookOn = true;
  EXPECT_EQ(0, m_frame.SendGameMsg(w.Data()));
  EXPECT_EQ(1u, m_frame.m_gameMsgs.size());
  EXPECT_EQ(1, m_frame.SendSocketMsg(w.Data()));
  EXPECT_EQ(1u, m_frame.m_socketMsgs.size());

  // the profile, with the application key as an empty section
  char out[32];
  EXPECT_EQ(2, m_frame.GetProfileText("", "History", "无", out, sizeof out));
  EXPECT_STREQ("无", out);
  m_frame.WriteProfileText("", "History", "1,2,3");
  EXPECT_EQ(5, m_frame.GetProfileText("", "History", "", out, sizeof out));
  EXPECT_STREQ("1,2,3", out);
  EXPECT_EQ(2, m_frame.GetProfileText("", "History", "", out, 3));
  EXPECT_STREQ("1,", out);

  // commands posted to the frame are recorded
  m_frame.PostMessage(WM_COMMAND, FRAME_CMD_READY);
  m_frame.PostMessage(WM_COMMAND, FRAME_CMD_LEAVE);
  gwtest::Pump();
  EXPECT_EQ((std::vector<std::string>{"Command(169,0)", "Command(117,0)"}), m_frame.Calls("Command"));
}

}  // namespace
