// The skin button under Wine, in a game window of the test frame: its
// four states as the pointer and the standard button drive them (hover
// holds the capture, a press, one BN_CLICKED per click, the capture given
// back), animated runs on timer 1, its shape from the first cell, the
// keyed edge on both drawing paths, the caption, and clipping its shape
// out of the parent's painting.
#include <gtest/gtest.h>

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/tests/TestFrame.h"
#include "platform/draw/BitmapHelpers.h"

namespace {

using gwtest::Near;
using gwtest::Pixels;

const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kCells[8] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(128, 128, 128),
                            RGB(230, 200, 0), RGB(0, 200, 220), RGB(150, 60, 200), RGB(250, 140, 20)};

// A strip of n cells of 30 x 20 in the colours above, each with a magenta
// triangle in its top-left corner (x + y < 4).
HBITMAP MakeStrip(int n) {
  const int w = 30 * n, h = 20;
  BITMAPINFO bi = gwtest::Dib32Info(w, h);
  void* bits = NULL;
  HBITMAP b = ::CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  DWORD* px = static_cast<DWORD*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = (x % 30) + y < 4 ? kMagenta : kCells[x / 30];
      px[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return b;
}

// A game window that counts the clicks of its buttons.
class CHost : public CGameWnd {
 public:
  explicit CHost(IClientFrame* f) : CGameWnd(f) {}
  int m_nClicks = 0;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == 140 && HIWORD(wParam) == BN_CLICKED) ++m_nClicks;
    return CGameWnd::OnCommand(wParam, lParam);
  }
  void Draw() override {
    HBRUSH b = ::CreateSolidBrush(RGB(0, 90, 0));
    RECT r = {0, 0, m_back.m_nWidth, m_back.m_nHeight};
    ::FillRect(m_back.m_hDC, &r, b);
    ::DeleteObject(b);
  }
};

class SkinButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.Open());
    ASSERT_TRUE(m_host.CreatePopup("ButtonHost"));
    m_host.SetWindowPos(NULL, 100, 100, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(m_host.EnsureBackImage());
    m_host.Draw();
    ASSERT_TRUE(m_button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(10, 10, 90, 50), &m_host, 140));
    m_strip = MakeStrip(4);
  }
  void TearDown() override {
    if (m_button.m_hWnd) m_button.DestroyWindow();
    if (m_host.m_hWnd) m_host.DestroyWindow();
    ::DeleteObject(m_strip);
    m_frame.Close();
  }

  COLORREF Face() {
    m_button.UpdateWindow();
    return gwtest::GrabClient(m_button.m_hWnd).At(15, 10);
  }
  void Send(UINT msg, WPARAM keys, int x, int y) { m_button.SendMessage(msg, keys, MAKELPARAM(x, y)); }

  CTestFrame m_frame;
  CHost m_host{&m_frame};
  CSkinButton m_button;
  HBITMAP m_strip = NULL;
};

TEST_F(SkinButtonTest, WithoutAWindowSetBitmapDoesNothing) {
  CSkinButton loose;
  EXPECT_EQ(0, loose.SetBitmap(m_strip, 4, 0, 250));
}

TEST_F(SkinButtonTest, FourStatesAndOneClickPerClick) {
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, 0, 250));
  CRect r;
  m_button.GetWindowRect(&r);
  EXPECT_EQ(30, r.Width());
  EXPECT_EQ(20, r.Height());
  EXPECT_TRUE(Near(kCells[0], Face()));

  Send(WM_MOUSEMOVE, 0, 15, 10);  // hover: holds the capture
  EXPECT_EQ(m_button.m_hWnd, ::GetCapture());
  EXPECT_TRUE(m_button.Model().IsHot());
  EXPECT_TRUE(Near(kCells[1], Face()));

  Send(WM_LBUTTONDOWN, MK_LBUTTON, 15, 10);
  EXPECT_TRUE(Near(kCells[2], Face()));
  Send(WM_MOUSEMOVE, MK_LBUTTON, 16, 11);  // still over it
  EXPECT_TRUE(Near(kCells[2], Face()));
  Send(WM_LBUTTONUP, 0, 16, 11);
  EXPECT_EQ(1, m_host.m_nClicks);
  EXPECT_FALSE(m_button.Model().IsHot());
  EXPECT_NE(m_button.m_hWnd, ::GetCapture());
  EXPECT_TRUE(Near(kCells[0], Face()));

  // the pointer leaving a hot button gives the capture back at once
  Send(WM_MOUSEMOVE, 0, 15, 10);
  ASSERT_EQ(m_button.m_hWnd, ::GetCapture());
  Send(WM_MOUSEMOVE, 0, 60, 10);
  EXPECT_NE(m_button.m_hWnd, ::GetCapture());
  EXPECT_TRUE(Near(kCells[0], Face()));

  // a press released off the button is no click
  Send(WM_LBUTTONDOWN, MK_LBUTTON, 15, 10);
  Send(WM_MOUSEMOVE, MK_LBUTTON, 60, 10);
  Send(WM_LBUTTONUP, 0, 60, 10);
  EXPECT_EQ(1, m_host.m_nClicks);

  m_button.EnableWindow(FALSE);
  EXPECT_TRUE(Near(kCells[3], Face()));
}

TEST_F(SkinButtonTest, AnimatedRunsStepOnTimerOne) {
  HBITMAP strip = MakeStrip(8);
  ASSERT_EQ(1, m_button.SetBitmap(strip, 8, 0, 250));
  EXPECT_TRUE(Near(kCells[0], Face()));  // every state on cell 0 until it has runs
  const int first[4] = {0, 2, 4, 6}, count[4] = {2, 2, 2, 2};
  m_button.SetStateOffsets(first, count);
  const int want[] = {1, 0, 1};
  for (int cell : want) {
    m_button.SendMessage(WM_TIMER, 1, 0);
    EXPECT_TRUE(Near(kCells[cell], Face())) << cell;
  }
  Send(WM_MOUSEMOVE, 0, 15, 10);  // hot run {2, 3}: frame 1 is kept
  EXPECT_TRUE(Near(kCells[3], Face()));
  m_button.SendMessage(WM_TIMER, 1, 0);
  EXPECT_TRUE(Near(kCells[2], Face()));
  Send(WM_MOUSEMOVE, 0, 60, 10);
  ::DeleteObject(strip);
}

TEST_F(SkinButtonTest, RegionIndexShapesTheButtonByItsFirstCell) {
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, 0, 0));
  ASSERT_NE(ERROR, m_button.GetWindowRgn(static_cast<HRGN>(rgn.m_hObject)));
  EXPECT_FALSE(rgn.PtInRegion(0, 0));
  EXPECT_FALSE(rgn.PtInRegion(2, 1));
  EXPECT_TRUE(rgn.PtInRegion(4, 0));
  EXPECT_TRUE(rgn.PtInRegion(29, 19));
  EXPECT_FALSE(rgn.PtInRegion(30, 5));  // the first cell only
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, -1, 0));
  EXPECT_EQ(ERROR, m_button.GetWindowRgn(static_cast<HRGN>(rgn.m_hObject)));
  // index 0 of a strip of another count still takes the first cell's shape
  HBITMAP strip = MakeStrip(5);
  ASSERT_EQ(1, m_button.SetBitmap(strip, 5, 0, 0));
  ASSERT_NE(ERROR, m_button.GetWindowRgn(static_cast<HRGN>(rgn.m_hObject)));
  EXPECT_FALSE(rgn.PtInRegion(1, 1));
  ::DeleteObject(strip);
}

TEST_F(SkinButtonTest, KeyedEdgeIsTheSameOnBothDrawingPaths) {
  Pixels got[2];
  for (int via = 0; via < 2; ++via) {
    gwtest::Canvas c(40, 30, RGB(255, 255, 255));
    // the second cell at (5, 5)
    EXPECT_TRUE(DrawKeyedBitmapPart(c.dc.m_hDC, 5, 5, 30, 20, m_strip, 30, 0, kMagenta, via));
    got[via] = c.Read();
  }
  for (const Pixels& p : got) {
    EXPECT_TRUE(Near(RGB(255, 255, 255), p.At(5, 5)));  // keyed corner
    EXPECT_TRUE(Near(RGB(255, 255, 255), p.At(7, 6)));
    EXPECT_TRUE(Near(kCells[1], p.At(9, 5)));  // first pixel past the triangle
    EXPECT_TRUE(Near(kCells[1], p.At(8, 6)));
    EXPECT_TRUE(Near(kCells[1], p.At(34, 24)));
    EXPECT_TRUE(Near(RGB(255, 255, 255), p.At(35, 25)));  // outside the copy
  }
  int differ = 0;
  for (size_t i = 0; i < got[0].px.size(); ++i) differ += !Near(got[0].px[i], got[1].px[i]);
  EXPECT_EQ(0, differ);
}

TEST_F(SkinButtonTest, CaptionIsDrawnCentredOverTheCell) {
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, -1, 0, "确定", m_frame.m_theme.m_hFont, RGB(255, 255, 255)));
  EXPECT_STREQ("确定", m_button.GetCaption());
  m_button.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  const Pixels p = gwtest::GrabClient(m_button.m_hWnd);
  // light caption pixels (the cell is red) in the middle, none at the edge
  auto light = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < p.h; ++y)
      for (int x = x0; x < x1; ++x) n += GetGValue(p.At(x, y)) > 150;
    return n;
  };
  EXPECT_EQ(0, light(0, 2));
  EXPECT_GT(light(4, 26), 20);
  // SetText needs a caption and a font
  m_button.SetText("", m_frame.m_theme.m_hFont, 0);
  m_button.SetText("取消", NULL, 0);
  EXPECT_STREQ("确定", m_button.GetCaption());
}

TEST_F(SkinButtonTest, ClipToRegionKeepsTheParentsPaintOffTheShape) {
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, 0, 0));
  gwtest::Canvas c(200, 100, RGB(0, 0, 255));
  EXPECT_NE(0, m_button.ClipToRegion(&c.dc));
  RECT all = {0, 0, 200, 100};
  HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
  ::FillRect(c.dc.m_hDC, &all, red);
  ::DeleteObject(red);
  ::SelectClipRgn(c.dc.m_hDC, NULL);
  const Pixels p = c.Read();
  EXPECT_TRUE(Near(RGB(255, 0, 0), p.At(10, 10)));  // keyed corner: outside the shape
  EXPECT_TRUE(Near(RGB(0, 0, 255), p.At(25, 20)));  // inside the shape
  EXPECT_TRUE(Near(RGB(255, 0, 0), p.At(41, 20)));  // right of the button
  // a hidden button clips nothing
  m_button.ShowWindow(SW_HIDE);
  EXPECT_EQ(0, m_button.ClipToRegion(&c.dc));
}

TEST_F(SkinButtonTest, TheGameWindowPaintsAroundItsButtons) {
  ASSERT_EQ(1, m_button.SetBitmap(m_strip, 4, 0, 0));
  m_button.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  m_host.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);  // not the children
  const Pixels p = gwtest::GrabClient(m_host.m_hWnd);
  EXPECT_TRUE(Near(kCells[0], p.At(25, 20)));
  EXPECT_TRUE(Near(RGB(0, 90, 0), p.At(10, 10)));  // outside the button's shape
  EXPECT_TRUE(Near(RGB(0, 90, 0), p.At(60, 60)));
}

}  // namespace
