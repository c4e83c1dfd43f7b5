// The skin scroll bar's model: layout and thumb, clamping and the posting
// rule, arrow repeat to the last page, the track's three-row step, the
// thumb drag and its end, and the picture's blits.
#include <gtest/gtest.h>

#include <vector>

#include "gamewnd/ScrollModel.h"

namespace {

CScrollModel Bar(int page, int range, int w = 16, int h = 100) {
  CScrollModel m;
  m.Layout(w, h);
  EXPECT_TRUE(m.SetRange(page, range));
  return m;
}

TEST(ScrollModel, ThumbOfAPageOfTenRows) {
  CScrollModel m = Bar(3, 10);
  EXPECT_EQ(16, m.m_nThumbThickness);
  EXPECT_EQ(20, m.m_nThumbLength);  // 68 x 3 / 10
  EXPECT_EQ(0, m.m_nThumbOffset);
  m.SetPos(7);
  EXPECT_EQ(48, m.m_nThumbOffset);
  m.SetPos(100);
  EXPECT_EQ(7, m.GetPos());
  m.SetPos(-4);
  EXPECT_EQ(0, m.GetPos());
  const SCROLL_RECT thumb = m.PartRect(SCROLL_PART_THUMB);
  EXPECT_EQ(16, thumb.top);
  EXPECT_EQ(36, thumb.bottom);
  EXPECT_EQ(SCROLL_PART_UP, m.HitTest(8, 3));
  EXPECT_EQ(SCROLL_PART_THUMB, m.HitTest(8, 20));
  EXPECT_EQ(SCROLL_PART_TRACK_DOWN, m.HitTest(8, 50));
  EXPECT_EQ(SCROLL_PART_DOWN, m.HitTest(8, 90));
  // a very long list keeps a thumb of 2
  CScrollModel longList = Bar(3, 500);
  EXPECT_EQ(2, longList.m_nThumbLength);
  EXPECT_FALSE(longList.SetRange(0, 10));
  EXPECT_FALSE(longList.SetRange(3, -1));
  EXPECT_EQ(500, longList.m_nRange);
}

TEST(ScrollModel, NoThumbWhenThePageHoldsEveryRow) {
  CScrollModel m = Bar(3, 2);
  EXPECT_EQ(0, m.m_nThumbLength);
  SCROLL_ACTION a = m.ButtonDown(8, 95);  // down arrow
  EXPECT_TRUE(a.post);
  EXPECT_EQ(0, a.postPos);
  EXPECT_FALSE(a.startRepeat);
  EXPECT_EQ(0, m.GetPos());
  // a bar too short for its arrows has no thumb either
  CScrollModel stub = Bar(3, 10, 16, 32);
  EXPECT_EQ(0, stub.m_nThumbLength);
}

TEST(ScrollModel, ScrollClampsAndPostsForEveryNonzeroDelta) {
  struct Case {
    int start, delta, lower, upper;
    bool post;
    int pos;
  } cases[] = {
      {0, 1, 0, 0, true, 1},    {0, -1, 0, 0, true, 0},  {6, 5, 0, 0, true, 7},   {3, 0, 0, 0, false, 3},
      {0, 1, 4, 0, true, 4},    {5, 1, 0, 5, true, 5},   {2, 9, 1, 3, true, 3},   {2, 1, -1, 0, false, 2},
      {2, 1, 5, 4, false, 2},
  };
  for (const Case& c : cases) {
    CScrollModel m = Bar(3, 10);
    m.SetPos(c.start);
    SCROLL_ACTION a = m.Scroll(c.delta, c.lower, c.upper);
    EXPECT_EQ(c.post, a.post) << c.start << " " << c.delta;
    if (c.post) {
      EXPECT_EQ(c.pos, a.postPos) << c.start << " " << c.delta;
    }
    EXPECT_EQ(c.pos, m.GetPos()) << c.start << " " << c.delta;
  }
}

TEST(ScrollModel, HeldDownArrowRepeatsToTheLastPage) {
  CScrollModel m = Bar(3, 10);
  std::vector<int> posts;
  SCROLL_ACTION a = m.ButtonDown(8, 95);
  ASSERT_TRUE(a.startRepeat);
  posts.push_back(a.postPos);
  int ticks = 0;
  while (!a.killTimer && ticks < 20) {
    a = m.RepeatTick();
    if (a.post) posts.push_back(a.postPos);
    ++ticks;
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), posts);
  EXPECT_FALSE(m.m_bRepeating);
  EXPECT_TRUE(m.RepeatTick().killTimer);  // a stray tick only stops the timer
  // the up arrow at the top does not start repeating
  CScrollModel top = Bar(3, 10);
  EXPECT_FALSE(top.ButtonDown(8, 3).startRepeat);
  // release stops it
  CScrollModel up = Bar(3, 10);
  up.SetPos(5);
  ASSERT_TRUE(up.ButtonDown(8, 3).startRepeat);
  EXPECT_TRUE(up.ButtonUp().killTimer);
  EXPECT_FALSE(up.RepeatTick().post);
}

TEST(ScrollModel, TrackStepsThreeRowsWithoutRepeat) {
  CScrollModel m = Bar(3, 10);
  SCROLL_ACTION a = m.ButtonDown(8, 60);  // below the thumb
  EXPECT_EQ(SCROLL_PART_TRACK_DOWN, m.m_nPressed);
  EXPECT_TRUE(a.post);
  EXPECT_EQ(3, a.postPos);
  EXPECT_FALSE(a.startRepeat);
  m.ButtonUp();
  a = m.ButtonDown(8, 18);  // above the thumb, which now sits at 16 + 20
  EXPECT_EQ(SCROLL_PART_TRACK_UP, m.m_nPressed);
  EXPECT_EQ(0, a.postPos);
  EXPECT_FALSE(a.startRepeat);
}

TEST(ScrollModel, ThumbDragFollowsThePointerAndStopsAtTheEnd) {
  CScrollModel m = Bar(3, 10);
  EXPECT_FALSE(m.ButtonDown(8, 20).post);  // grab 4 pixels into the thumb
  EXPECT_EQ(4, m.m_nGrab);
  std::vector<int> posts;
  for (int y = 20; y <= 130; y += 2) {
    SCROLL_ACTION a = m.MouseMove(8, y);
    if (a.post) posts.push_back(a.postPos);
  }
  // (y - 4 - 16) x 7 / 48 for y up to the end of the track, nothing beyond
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7}), posts);
  EXPECT_EQ(7, m.GetPos());
  EXPECT_EQ(48, m.m_nThumbOffset);
  // a fast move far above the track takes the thumb to the top
  SCROLL_ACTION back = m.MouseMove(8, -50);
  EXPECT_TRUE(back.post);
  EXPECT_EQ(0, back.postPos);
  // the pointer leaving ends the drag
  m.MouseLeave();
  EXPECT_EQ(SCROLL_PART_NONE, m.m_nPressed);
  EXPECT_FALSE(m.MouseMove(8, 80).post);
}

TEST(ScrollModel, HoverAndTheLeaveNotice) {
  CScrollModel m = Bar(3, 10);
  SCROLL_ACTION a = m.MouseMove(8, 3);
  EXPECT_TRUE(a.trackLeave);
  EXPECT_TRUE(a.render);
  EXPECT_EQ(SCROLL_PART_UP, m.m_nHover);
  a = m.MouseMove(8, 4);
  EXPECT_FALSE(a.trackLeave);
  EXPECT_FALSE(a.render);
  a = m.MouseMove(8, 50);  // the track is no hover part
  EXPECT_EQ(SCROLL_PART_NONE, m.m_nHover);
  EXPECT_TRUE(a.render);
  m.MouseLeave();
  EXPECT_TRUE(m.MouseMove(8, 3).trackLeave);
}

TEST(ScrollModel, RenderPlanTilesTheTrackAndSlicesTheThumb) {
  CScrollModel m = Bar(3, 10);
  m.MouseMove(8, 20);  // hover the thumb: row 1
  std::vector<SCROLL_BLIT> plan = m.RenderPlan();
  // track tiles at 16, 32, 48, 64 (the last cut to 4), the arrows, then
  // the thumb's top half, one middle slice and its bottom half
  struct B {
    int y, h, sx, sy;
  } want[] = {{16, 16, 48, 0}, {32, 16, 48, 0}, {48, 16, 48, 0}, {64, 16, 48, 0}, {80, 4, 48, 0},
              {0, 16, 0, 0},   {84, 16, 16, 0}, {16, 8, 32, 16}, {24, 4, 32, 24}, {28, 8, 32, 24}};
  ASSERT_EQ(sizeof want / sizeof want[0], plan.size());
  for (size_t i = 0; i < plan.size(); ++i) {
    EXPECT_EQ(0, plan[i].x) << i;
    EXPECT_EQ(16, plan[i].w) << i;
    EXPECT_EQ(want[i].y, plan[i].y) << i;
    EXPECT_EQ(want[i].h, plan[i].h) << i;
    EXPECT_EQ(want[i].sx, plan[i].sx) << i;
    EXPECT_EQ(want[i].sy, plan[i].sy) << i;
  }
  // pressing the down arrow shows its pressed row; a longer thumb gets
  // more slices, the last moved up to meet the bottom half
  CScrollModel big = Bar(9, 10);  // thumb 61
  big.ButtonDown(8, 95);
  plan = big.RenderPlan();
  int slices = 0, lastSlice = -1;
  for (const SCROLL_BLIT& b : plan) {
    if (b.sx == 16) {
      EXPECT_EQ(32, b.sy);
    }
    if (b.sx == 32 && b.h == 4) {
      ++slices;
      lastSlice = b.y;
      EXPECT_GE(b.y, b.clip.top);
      EXPECT_LE(b.y + b.h, b.clip.bottom);
    }
  }
  const int top = 16 + big.m_nThumbOffset, end = top + big.m_nThumbLength;
  EXPECT_EQ(61, big.m_nThumbLength);
  EXPECT_EQ(12, slices);  // 45 rows of middle
  EXPECT_EQ(end - 8 - 4, lastSlice);
  EXPECT_EQ(top, plan[7].y);
  EXPECT_EQ(top + 8, plan[8].y);
}

TEST(ScrollModel, HorizontalBarMirrorsTheLayout) {
  CScrollModel m(false);
  m.Layout(100, 16);
  ASSERT_TRUE(m.SetRange(3, 10));
  m.SetPos(7);
  const SCROLL_RECT thumb = m.PartRect(SCROLL_PART_THUMB);
  EXPECT_EQ(16 + 48, thumb.left);
  EXPECT_EQ(16 + 48 + 20, thumb.right);
  EXPECT_EQ(0, thumb.top);
  EXPECT_EQ(16, thumb.bottom);
  EXPECT_EQ(SCROLL_PART_DOWN, m.HitTest(95, 8));
  // its cells are columns 4 to 7
  for (const SCROLL_BLIT& b : m.RenderPlan()) EXPECT_GE(b.sx, 64);
}

}  // namespace
