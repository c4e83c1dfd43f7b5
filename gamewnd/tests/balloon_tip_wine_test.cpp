// The balloon tip under Wine, from the test frame: layered with its
// opacity's alpha, shaped (rounded body, pointer at the target), placed in
// the owner's coordinates, its text drawn, hidden by timer 1 and by a
// click, a click passed to the owner when click-hides is off, the deferred
// show while no DC is to be had, and the frame's general tip.
#include <gtest/gtest.h>

#include "gamewnd/BalloonTip.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

class BalloonTipTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }

  // Window origin of the tip in the frame's client coordinates.
  static POINT OriginInFrame(CBalloonTip& tip, CWnd& frame) {
    CRect r;
    tip.GetWindowRect(&r);
    POINT p = {r.left, r.top};
    frame.ScreenToClient(&p);
    return p;
  }

  CTestFrame m_frame;
};

BYTE AlphaOf(HWND w) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!::GetLayeredWindowAttributes(w, &key, &alpha, &flags) || !(flags & LWA_ALPHA)) return 0;
  return alpha;
}

TEST_F(BalloonTipTest, ShowsLayeredAndShapedWithItsPointerOnTheTarget) {
  CBalloonTip& tip = m_frame.m_aSeatTip[0];
  tip.ShowTip("大家好，快点出牌吧！", 200, 150, 180, 120, 0);
  ASSERT_TRUE(tip.IsWindowVisible());
  EXPECT_TRUE(tip.IsShown());
  EXPECT_TRUE(tip.GetExStyle() & WS_EX_LAYERED);
  EXPECT_EQ(153, AlphaOf(tip.m_hWnd));  // opacity 60
  // target left of and above the body by 20 and 30: placement 0, the
  // window starts at the target
  EXPECT_EQ(0, tip.GetPlacement());
  const POINT o = OriginInFrame(tip, m_frame);
  EXPECT_EQ(180, o.x);
  EXPECT_EQ(120, o.y);
  // the window is as large as its shape
  CRect win, box;
  tip.GetWindowRect(&win);
  const BALLOON_RECT& body = tip.Geometry().body;
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, tip.GetWindowRgn(static_cast<HRGN>(rgn.m_hObject)));
  rgn.GetRgnBox(&box);
  EXPECT_EQ(box.right, win.Width());
  EXPECT_EQ(box.bottom, win.Height());
  EXPECT_GE(box.right, body.right - 1);
  // the shape: the pointer's tip is in, the body's rounded corners are out
  const BALLOON_GEOMETRY& g = tip.Geometry();
  EXPECT_TRUE(rgn.PtInRegion((g.tip.x + g.base1.x + g.base2.x) / 3, (g.tip.y + g.base1.y + g.base2.y) / 3));
  EXPECT_FALSE(rgn.PtInRegion(body.right - 1, body.top));
  EXPECT_FALSE(rgn.PtInRegion(body.right - 1, body.bottom - 1));
  EXPECT_TRUE(rgn.PtInRegion((body.left + body.right) / 2, (body.top + body.bottom) / 2));
  EXPECT_FALSE(rgn.PtInRegion(0, body.bottom - 2));  // left of the body, below the pointer
  // the body is filled, framed, and the text is dark on it
  tip.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  const Pixels p = gwtest::GrabClient(tip.m_hWnd);
  const int cx = (body.left + body.right) / 2;
  EXPECT_TRUE(gwtest::Near(RGB(0xDC, 0xDC, 0xDC), p.At(body.left + 3, body.top + 20)));
  EXPECT_TRUE(gwtest::Near(RGB(0x3C, 0x3C, 0x3C), p.At(cx, body.top)));
  const BALLOON_RECT& t = tip.Layout().m_rcText;
  RECT textRect = {t.left, t.top, t.right, t.bottom};
  int dark = 0;
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.right; ++x) dark += GetRValue(p.At(x, y)) < 0x80;
  EXPECT_GT(dark, 40) << "no text drawn in " << textRect.left << "," << textRect.top;
}

TEST_F(BalloonTipTest, TheGeneralTipIsMoreOpaqueAndFollowsTheFramesRules) {
  m_frame.ShowTip("请选择要使用道具的玩家", 0, 0, 1);
  CBalloonTip& tip = m_frame.m_generalTip;
  ASSERT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(204, AlphaOf(tip.m_hWnd));  // opacity 80
  EXPECT_EQ(6000, tip.GetShowTime());  // 0 ms is 6000
  EXPECT_EQ(7, tip.GetPlacement());    // target at the body's own corner
  const POINT o = OriginInFrame(tip, m_frame);
  EXPECT_EQ(m_frame.m_theme.Item.ptTipPos.x, o.x);
  EXPECT_EQ(m_frame.m_theme.Item.ptTipPos.y, o.y);
  m_frame.ShowTip("一直显示", 0, -1, 0);
  EXPECT_EQ(-1, tip.GetShowTime());
  EXPECT_EQ(0, tip.GetClickHides());
  m_frame.ShowTip(NULL, 0, 0, 0);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(3u, m_frame.Calls("ShowTip").size());
}

TEST_F(BalloonTipTest, TimerOneAndAClickHideIt) {
  CBalloonTip& tip = m_frame.m_aSeatTip[1];
  tip.ShowTip("你好", 300, 100, 320, 80, 0);
  ASSERT_TRUE(tip.IsWindowVisible());
  tip.SendMessage(WM_TIMER, 1, 0);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_FALSE(tip.IsShown());
  EXPECT_TRUE(tip.GetText().empty());

  for (UINT button : {WM_LBUTTONUP, WM_RBUTTONUP}) {
    tip.ShowTip("你好", 300, 100, 320, 80, 0);
    ASSERT_TRUE(tip.IsWindowVisible());
    tip.SendMessage(button, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(tip.IsWindowVisible()) << button;
  }
  EXPECT_TRUE(m_frame.Calls("LButtonUp").empty());
}

TEST_F(BalloonTipTest, WithoutClickHidesAClickGoesToTheOwner) {
  CBalloonTip& tip = m_frame.m_generalTip;
  m_frame.ShowTip("点击牌桌继续", 0, -1, 0);
  ASSERT_TRUE(tip.IsWindowVisible());
  tip.SendMessage(WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(12, 7));
  tip.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(3, 4));
  EXPECT_TRUE(tip.IsWindowVisible());
  ASSERT_EQ(1u, m_frame.Calls("LButtonUp").size());
  EXPECT_EQ("LButtonUp(4,12,7)", m_frame.Calls("LButtonUp")[0]);
  EXPECT_EQ("RButtonUp(0,3,4)", m_frame.Calls("RButtonUp")[0]);
  // a click never takes the activation from the table
  EXPECT_EQ(MA_NOACTIVATE, tip.SendMessage(WM_MOUSEACTIVATE, (WPARAM)m_frame.m_hWnd, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)));
}

// A tip that gets no DC the first times it asks.
class CDeferredTip : public CBalloonTip {
 public:
  int m_nRefusals = 0;

 protected:
  CDC* AcquireDC() override {
    if (m_nRefusals > 0) {
      --m_nRefusals;
      return NULL;
    }
    return CBalloonTip::AcquireDC();
  }
};

TEST_F(BalloonTipTest, WithoutADCTheShowWaitsForTimerTwo) {
  CDeferredTip tip;
  ASSERT_TRUE(tip.Create(&m_frame));
  tip.SetShowTime(0);
  tip.m_nRefusals = 2;
  tip.ShowTip("稍后显示", 100, 100, 90, 90, 0);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ("稍后显示", tip.GetText());
  tip.SendMessage(WM_TIMER, 2, 0);  // still no DC: waits again
  EXPECT_FALSE(tip.IsWindowVisible());
  tip.SendMessage(WM_TIMER, 2, 0);
  EXPECT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ("稍后显示", tip.GetText());
  const POINT o = OriginInFrame(tip, m_frame);
  EXPECT_EQ(90, o.x);
  EXPECT_EQ(90, o.y);
  tip.DestroyWindow();
}

TEST_F(BalloonTipTest, SystemCloseLeavesTheTipToTheTable) {
  CBalloonTip& tip = m_frame.m_aSeatTip[2];
  tip.ShowTip("再见", 600, 100, 650, 90, 1);
  tip.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  gwtest::Pump();
  EXPECT_TRUE(::IsWindow(tip.m_hWnd));
  EXPECT_EQ(1u, m_frame.Calls("Close").size());
}

TEST_F(BalloonTipTest, AnOverflowingTextEndsItsLastLineWithTheMark) {
  CBalloonTip& tip = m_frame.m_aSeatTip[3];
  std::string text;
  for (int i = 0; i < 40; ++i) text += "这是很长的一句话";
  tip.ShowTip(text.c_str(), 200, 300, 180, 500, 2);
  tip.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  const std::vector<BALLOON_LINE>& lines = tip.DrawnLines();
  ASSERT_GT(lines.size(), 2u);
  EXPECT_LE(tip.Layout().m_nBodyHeight, 300);
  const std::string& last = lines.back().text;
  ASSERT_GE(last.size(), 4u);
  EXPECT_EQ(" ...", last.substr(last.size() - 4));
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(std::string::npos, lines[i].text.find("..."));
}

}  // namespace
