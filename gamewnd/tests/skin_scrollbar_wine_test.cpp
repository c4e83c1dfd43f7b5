// The skin scroll bar under Wine, in a game window of the test frame, with
// the generated theme's "Scrollbar.bmp": the arrow's repeat on timer 1 to
// the last page, the track's step, the thumb drag up to the end of the
// track, the leave notice ending a drag, a list shorter than its page, a
// hidden bar's timer, and its pixels row by row against the picture.
#include <gtest/gtest.h>

#include <vector>

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinScrollBar.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Near;
using gwtest::Pixels;

// A game window that keeps the positions its bar posts.
class CListHost : public CGameWnd {
 public:
  explicit CListHost(IClientFrame* f) : CGameWnd(f) {}
  std::vector<int> m_posts;

 protected:
  afx_msg LRESULT OnSkinScroll(WPARAM wParam, LPARAM) {
    m_posts.push_back((int)wParam);
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListHost, CGameWnd)
  ON_MESSAGE(WM_SKINSCROLL, OnSkinScroll)
END_MESSAGE_MAP()

class SkinScrollBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    ASSERT_TRUE(m_host.CreatePopup("ListHost"));
    m_host.SetWindowPos(NULL, 300, 100, 120, 160, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_EQ(1, m_bar.Create(&m_host, CRect(20, 20, 36, 120), 7, &m_frame.m_theme));
    m_bar.SetRange(3, 10);
  }
  void TearDown() override {
    if (m_host.m_hWnd) m_host.DestroyWindow();
    m_frame.Close();
  }
  void Send(UINT msg, WPARAM keys, int x, int y) { m_bar.SendMessage(msg, keys, MAKELPARAM(x, y)); }
  std::vector<int> Posts() {
    gwtest::Pump();
    std::vector<int> p;
    p.swap(m_host.m_posts);
    return p;
  }

  CTestFrame m_frame;
  CListHost m_host{&m_frame};
  CSkinScrollBar m_bar;
};

TEST_F(SkinScrollBarTest, CreationNeedsAParent) {
  CSkinScrollBar loose;
  EXPECT_EQ(0, loose.Create(NULL, CRect(0, 0, 16, 100), 8, &m_frame.m_theme));
  EXPECT_TRUE(m_bar.GetStyle() & WS_CHILD);
  EXPECT_TRUE(m_bar.IsWindowVisible());
}

TEST_F(SkinScrollBarTest, HeldDownArrowRepeatsToTheLastPageAndStops) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 95);
  for (int tick = 0; tick < 12; ++tick) m_bar.SendMessage(WM_TIMER, 1, 0);
  Send(WM_LBUTTONUP, 0, 8, 95);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), Posts());
  EXPECT_EQ(7, m_bar.GetPos());
  // and back up with the up arrow
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 3);
  m_bar.SendMessage(WM_TIMER, 1, 0);
  Send(WM_LBUTTONUP, 0, 8, 3);
  m_bar.SendMessage(WM_TIMER, 1, 0);  // released: no more steps
  EXPECT_EQ((std::vector<int>{6, 5}), Posts());
}

TEST_F(SkinScrollBarTest, TrackStepsThreeRowsAndDoesNotRepeat) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 60);
  m_bar.SendMessage(WM_TIMER, 1, 0);
  Send(WM_LBUTTONUP, 0, 8, 60);
  Send(WM_LBUTTONDBLCLK, MK_LBUTTON, 8, 80);  // a double click is a press
  Send(WM_LBUTTONUP, 0, 8, 80);
  EXPECT_EQ((std::vector<int>{3, 6}), Posts());
}

TEST_F(SkinScrollBarTest, ThumbDragPostsEachRowUpToTheEnd) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 20);
  for (int y = 20; y <= 150; y += 2) Send(WM_MOUSEMOVE, MK_LBUTTON, 8, y);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), Posts());
  Send(WM_MOUSEMOVE, MK_LBUTTON, 8, 160);
  EXPECT_TRUE(Posts().empty());
  Send(WM_LBUTTONUP, 0, 8, 160);
  EXPECT_EQ(7, m_bar.GetPos());
  EXPECT_EQ(48, m_bar.Model().m_nThumbOffset);
}

TEST_F(SkinScrollBarTest, ALeaveEndsTheDrag) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 20);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 8, 30);
  m_bar.SendMessage(WM_MOUSELEAVE, 0, 0);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 8, 60);
  EXPECT_EQ((std::vector<int>{1}), Posts());
  EXPECT_EQ(SCROLL_PART_NONE, m_bar.Model().m_nPressed);
}

TEST_F(SkinScrollBarTest, AListShorterThanItsPageStaysAtRowZero) {
  m_bar.SetRange(3, 2);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 95);
  m_bar.SendMessage(WM_TIMER, 1, 0);
  Send(WM_LBUTTONUP, 0, 8, 95);
  EXPECT_EQ((std::vector<int>{0}), Posts());
  m_bar.SetRange(0, 5);  // refused
  EXPECT_EQ(2, m_bar.Model().m_nRange);
}

TEST_F(SkinScrollBarTest, AHiddenBarStopsRepeating) {
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, 95);
  m_bar.ShowWindow(SW_HIDE);
  m_bar.SendMessage(WM_TIMER, 1, 0);
  m_bar.ShowWindow(SW_SHOW);
  m_bar.SendMessage(WM_TIMER, 1, 0);  // the repeat itself goes on only while shown
  Send(WM_LBUTTONUP, 0, 8, 95);
  EXPECT_EQ((std::vector<int>{1, 2}), Posts());
}

TEST_F(SkinScrollBarTest, RowsMatchThePicture) {
  const Pixels skin = gwtest::BitmapPixels(m_frame.m_theme.Bitmap(TI_SCROLLBAR));
  ASSERT_EQ(64, skin.w);
  ASSERT_EQ(48, skin.h);
  // the thumb in its three states at the top, in the middle and at the end
  struct Case {
    int pos;
    int hoverY, pressY;  // -1: none
    int row;
  } cases[] = {{0, -1, -1, 0}, {3, 16 + 20 + 5, -1, 1}, {7, -1, 16 + 48 + 5, 2}};
  for (const Case& c : cases) {
    m_bar.SetPos(c.pos, TRUE);
    if (c.hoverY >= 0) Send(WM_MOUSEMOVE, 0, 8, c.hoverY);
    if (c.pressY >= 0) Send(WM_LBUTTONDOWN, MK_LBUTTON, 8, c.pressY);
    m_bar.UpdateWindow();
    const Pixels bar = gwtest::GrabClient(m_bar.m_hWnd);
    ASSERT_EQ(16, bar.w);
    const int top = 16 + m_bar.Model().m_nThumbOffset, end = top + 20;
    int wrong = 0;
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        wrong += !Near(skin.At(x, y), bar.At(x, y));             // up arrow, normal
        wrong += !Near(skin.At(16 + x, y), bar.At(x, 84 + y));  // down arrow, normal
      }
      for (int y = 0; y < 8; ++y) {
        wrong += !Near(skin.At(32 + x, 16 * c.row + y), bar.At(x, top + y));            // thumb's top half
        wrong += !Near(skin.At(32 + x, 16 * c.row + 8 + y), bar.At(x, end - 8 + y));   // bottom half
      }
      for (int y = top + 8; y < end - 8; ++y)  // middle slices from row 8 on
        wrong += !Near(skin.At(32 + x, 16 * c.row + 8 + (y - top - 8) % 4), bar.At(x, y));
      for (int y = 16; y < 84; ++y)
        if (y < top || y >= end) wrong += !Near(skin.At(48 + x, (y - 16) % 16), bar.At(x, y));  // track
    }
    EXPECT_EQ(0, wrong) << "position " << c.pos;
    if (c.pressY >= 0) Send(WM_LBUTTONUP, 0, 8, c.pressY);
    m_bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    Posts();
  }
}

}  // namespace
