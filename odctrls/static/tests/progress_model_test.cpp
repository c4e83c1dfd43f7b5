// The progress bar's model: clamping, steps, the moving segment with its
// wrap and the flipped style bit, and where the bar and blocks lie.
#include <gtest/gtest.h>

#include <vector>

#include "odctrls/static/ProgressModel.h"

TEST(ProgressModel, ClampsAndSteps) {
  CProgressModel m;
  m.SetRange(0, 10);
  EXPECT_EQ(m.SetPos(4), 0);
  EXPECT_EQ(m.m_nPos, 4);
  EXPECT_EQ(m.SetPos(99), 4);  // beyond the upper limit stops there
  EXPECT_EQ(m.m_nPos, 10);
  EXPECT_TRUE(m.Moved());
  m.SetPos(10);
  EXPECT_FALSE(m.Moved());
  EXPECT_EQ(m.SetPos(-3), 10);
  EXPECT_EQ(m.m_nPos, 0);
  EXPECT_EQ(m.SetStep(-1), 10);
  m.SetPos(5);
  EXPECT_EQ(m.StepIt(), 5);  // step -1 moves down by one
  EXPECT_EQ(m.m_nPos, 4);
  EXPECT_EQ(m.OffsetPos(3), 4);
  EXPECT_EQ(m.m_nPos, 7);
  // A new range pulls the position in.
  m.SetRange(0, 5);
  EXPECT_EQ(m.m_nPos, 5);
}

TEST(ProgressModel, MovingSegmentAlwaysMovesForwardAndWraps) {
  CProgressModel m;
  m.SetRange(0, 10);
  m.m_nSegLength = 3;
  m.m_dwStyle = PROGRESS_SEGMENT;
  m.SetStep(-1);
  struct Tick {
    int pos, segStart;
    bool wrapped;
  };
  // Step -1 still moves up by one; the segment trails the position by its
  // length; past upper + length it wraps and flips the style bit.
  const Tick ticks[] = {{1, 0, false}, {2, 0, false}, {3, 0, false}, {4, 1, false}, {5, 2, false},
                        {6, 3, false}, {7, 4, false}, {8, 5, false}, {9, 6, false}, {10, 7, false},
                        {10, 8, false},  // target 11: the bar stays full while the segment leaves
                        {10, 9, false}, {10, 10, false}, {1, 0, true}, {2, 0, true}};
  for (const Tick& t : ticks) {
    m.StepIt();
    EXPECT_EQ(m.m_nPos, t.pos);
    EXPECT_EQ(m.m_nSegStart, t.segStart);
    EXPECT_EQ((m.m_dwStyle & PROGRESS_WRAPPED) != 0, t.wrapped) << t.pos << "/" << t.segStart;
  }
  // Absolute: the target as given, wrapped when it passes upper + length.
  m.SetPos(20);
  EXPECT_EQ(m.m_nPos, 7);  // 20 + 0 - 3 - 10
  EXPECT_EQ(m.m_nSegStart, 4);
  EXPECT_EQ(m.m_dwStyle & PROGRESS_WRAPPED, 0u);  // flipped back
  m.SetPos(100);  // still past after the wrap: pinned to upper + length
  EXPECT_EQ(m.m_nPos, 10);
  EXPECT_EQ(m.m_nSegStart, 10);
}

TEST(ProgressLayout, SpanBarAndBlocks) {
  int a, b;
  ProgressSpan(0, 100, 0, 50, 200, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 100);
  ProgressSpan(0, 100, 25, 75, 200, &a, &b);
  EXPECT_EQ(a, 50);
  EXPECT_EQ(b, 150);
  ProgressSpan(5, 5, 0, 5, 200, &a, &b);  // an empty range shows nothing
  EXPECT_EQ(b, 0);
  const PIXEL_RECT h = ProgressBarRect(PIXEL_RECT{1, 1, 201, 17}, false, 0, 100);
  EXPECT_EQ(h.left, 1);
  EXPECT_EQ(h.right, 101);
  const PIXEL_RECT v = ProgressBarRect(PIXEL_RECT{1, 1, 17, 201}, true, 0, 50);  // grows from the bottom
  EXPECT_EQ(v.top, 151);
  EXPECT_EQ(v.bottom, 201);

  std::vector<PROGRESS_BLOCK> blocks;
  // 20 blocks with 1-pixel gaps over 199 pixels: 9 each, the last takes the rest.
  ProgressBlocks(PIXEL_RECT{0, 0, 199, 10}, false, 20, 1, 0, 95, false, &blocks);
  ASSERT_EQ(blocks.size(), 20u);
  EXPECT_EQ(blocks[0].rect.right, 9);
  EXPECT_EQ(blocks[1].rect.left, 10);
  EXPECT_EQ(blocks[19].rect.right, 199);
  int lit = 0;
  for (const PROGRESS_BLOCK& bl : blocks) lit += bl.lit;
  EXPECT_EQ(lit, 9);  // only whole blocks
  ProgressBlocks(PIXEL_RECT{0, 0, 199, 10}, false, 20, 1, 0, 95, true, &blocks);
  lit = 0;
  for (const PROGRESS_BLOCK& bl : blocks) lit += bl.lit;
  EXPECT_EQ(lit, 10);  // the started block too
  ProgressBlocks(PIXEL_RECT{0, 0, 10, 10}, false, 20, 1, 0, 10, false, &blocks);
  EXPECT_TRUE(blocks.empty());  // no room
}
