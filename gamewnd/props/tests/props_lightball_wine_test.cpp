// The light ball over the generated default theme: drawn by the render
// thread's call (a second thread, under the sprite list's lock) at the
// places its flight passes between two avatars, and a sheet of its flight
// written as a screenshot at the depth of the screen the test runs on.
#include <gtest/gtest.h>

#include <thread>

#include "gamewnd/props/Item.h"
#include "gamewnd/tests/TestFrame.h"

namespace {

using gwtest::Pixels;

class PropsLightBall : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_frame.Open()); }
  void TearDown() override { m_frame.Close(); }
  CTestFrame m_frame;
};

// Pixels that differ from the fill colour in a rectangle.
int Changed(const Pixels& p, RECT r, COLORREF fill) {
  int n = 0;
  for (int y = r.top; y < r.bottom && y < p.h; ++y)
    for (int x = r.left; x < r.right && x < p.w; ++x)
      if (x >= 0 && y >= 0 && !gwtest::Near(p.At(x, y), fill)) ++n;
  return n;
}

TEST_F(PropsLightBall, FliesBetweenTwoAvatarsOnTheRenderThread) {
  CItem item(&m_frame);
  const ThemeRect* avatar = m_frame.GetTheme()->MainWnd.rcAvatar;
  const ThemeTiming& timing = m_frame.GetTheme()->m_aTiming[THEME_TIMING_LIGHTBALL];
  ASSERT_GT(timing.count, 0u);
  CQMGifImage* ball = m_frame.GetTheme()->Animation(TI_LIGHTBALL);
  ASSERT_NE(nullptr, ball);
  ASSERT_GT(ball->GetFrameCount(0), 0u) << "the theme has its light ball";

  int width = 0, height = 0;
  m_frame.GetWindowSize(&width, &height);
  if (width <= 0) width = 1024, height = 768;
  const COLORREF fill = RGB(0, 64, 0);
  gwtest::Canvas sheet(width, height, fill);

  // From the own seat (screen seat 3) to the seat across (1): the first,
  // middle and last frames.
  ANIM_RECORD r = {};
  r.nKind = ANIM_KIND_PROP_FLIGHT;
  r.nParam = (3u << 16) + 1u;
  r.nFrameCount = timing.count;
  const uint32_t frames[] = {1, timing.count / 2 + 1, timing.count};
  int drawn = 0;
  const int locks = m_frame.m_nLocks;
  std::thread render([&] {
    for (uint32_t f : frames) {
      CSpriteLock lock(&m_frame);
      r.nFrame = f;
      drawn += item.DrawAnim(sheet.dc.m_hDC, &r);
    }
  });
  render.join();
  EXPECT_EQ(3, drawn);
  EXPECT_EQ(locks + 3, m_frame.m_nLocks);

  const Pixels p = sheet.Read();
  const int32_t from[4] = {avatar[3].left, avatar[3].top, avatar[3].right, avatar[3].bottom};
  const int32_t to[4] = {avatar[1].left, avatar[1].top, avatar[1].right, avatar[1].bottom};
  for (uint32_t f : frames) {
    int x = 0, y = 0;
    ASSERT_TRUE(LightBallPoint(from, to, f, timing.count, &x, &y));
    const RECT at = {x, y, x + ball->m_nWidth, y + ball->m_nHeight};
    EXPECT_GT(Changed(p, at, fill), 0) << "frame " << f << " at " << x << ", " << y;
  }
  EXPECT_TRUE(gwtest::WriteScreen("props_lightball", p));

  // Nothing for a record the ball cannot be drawn from.
  gwtest::Canvas empty(64, 64, fill);
  ANIM_RECORD none = r;
  none.nFrameCount = 0;
  EXPECT_EQ(0, item.DrawAnim(empty.dc.m_hDC, &none));
  none = r;
  none.nParam = (7u << 16) + 1u;
  EXPECT_EQ(0, item.DrawAnim(empty.dc.m_hDC, &none));
}

}  // namespace
