// The scroll bar's state and geometry, the container's layout and the
// scroll control's arithmetic.
#include <gtest/gtest.h>

#include "odctrls/scroll/ContainerLayout.h"
#include "odctrls/scroll/ScrollBarModel.h"
#include "odctrls/scroll/ScrollMath.h"

namespace {

bool Eq(const PIXEL_RECT& a, const PIXEL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A vertical bar 20 wide whose track is 100 pixels between 20-pixel arrows.
CScrollBarModel VerticalBar() {
  CScrollBarModel bar;
  bar.SetHorizontal(false);
  bar.SetArrowLength(20);
  return bar;
}
const PIXEL_RECT kVClient = {0, 0, 20, 140};

}  // namespace

TEST(ScrollBarModel, RangePageAndPositionsClampToTheLargestPosition) {
  CScrollBarModel bar;
  EXPECT_EQ(bar.Largest(), 101);  // the state before any range: 0..110, page 10
  EXPECT_TRUE(bar.SetScrollRange(0, 99));
  EXPECT_EQ(bar.Largest(), 90);
  int32_t lo = -1, hi = -1;
  bar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 99);
  EXPECT_EQ(bar.SetScrollPos(95), 0);
  EXPECT_EQ(bar.GetScrollPos(), 90);
  EXPECT_EQ(bar.SetScrollPos(-4), 90);
  EXPECT_EQ(bar.GetScrollPos(), 0);
  bar.SetTrackPos(1000);
  EXPECT_EQ(bar.GetTrackPos(), 90);

  // A bigger page pulls the position back; the range's nMax is kept.
  bar.SetScrollPos(90);
  bar.SetPage(30);
  EXPECT_EQ(bar.Largest(), 70);
  EXPECT_EQ(bar.GetScrollPos(), 70);
  bar.GetScrollRange(&lo, &hi);
  EXPECT_EQ(hi, 99);

  // By mask, not by the record's own mask.
  SCROLL_VALUES info = {SCROLL_MASK_RANGE, -7, -7, 77, -7, -7};
  EXPECT_TRUE(bar.GetScrollInfo(&info, SCROLL_MASK_PAGE | SCROLL_MASK_POS));
  EXPECT_EQ(info.nMin, -7);
  EXPECT_EQ(info.nPage, 30u);
  EXPECT_EQ(info.nPos, 70);
  EXPECT_FALSE(bar.GetScrollInfo(&info, 8));

  // An empty range: page 0, the bar hides and disables itself.
  EXPECT_FALSE(bar.SetScrollRange(5, 5));
  EXPECT_EQ(bar.Page(), 0u);
}

TEST(ScrollBarModel, ThumbLengthModes) {
  CScrollBarModel bar = VerticalBar();
  bar.SetScrollRange(0, 99);
  bar.SetPage(50);
  EXPECT_EQ(bar.ThumbMode(), THUMB_PERCENT);
  EXPECT_EQ(bar.ThumbValue(), 50);
  // 100 * 50 * 0.01f is 49.99...: the thumb is 49 pixels.
  EXPECT_EQ(bar.ThumbLength(100, 17), 49);
  bar.SetMinThumb(60);
  EXPECT_EQ(bar.ThumbLength(100, 17), 60);
  bar.SetMinThumb(8);
  bar.SetThumbMode(THUMB_SYSTEM, 0);
  EXPECT_EQ(bar.ThumbLength(100, 17), 17);
  // A fixed skin length wins over the page's share at the next range.
  bar.SetFixedThumb(0x10020);  // low 16 bits: 32
  bar.SetPage(10);
  EXPECT_EQ(bar.ThumbMode(), THUMB_FIXED);
  EXPECT_EQ(bar.ThumbLength(100, 17), 32);
  // A page wider than the span is the whole track.
  CScrollBarModel wide = VerticalBar();
  wide.SetScrollRange(0, 9);
  wide.SetPage(400000000);
  EXPECT_EQ(wide.ThumbValue(), 100);
}

TEST(ScrollBarModel, GeometryAndHitCodes) {
  CScrollBarModel bar = VerticalBar();
  bar.SetScrollRange(0, 99);
  bar.SetPage(50);  // thumb 49, travel 51 over positions 0..50
  bar.SetScrollPos(25);
  int lead = 0, len = 0;
  ASSERT_TRUE(bar.ThumbSpan(kVClient, 17, false, &lead, &len));
  EXPECT_EQ(lead, 20 + 25);  // 51 * 25 / 50 = 25.5, truncated
  EXPECT_EQ(len, 49);
  EXPECT_TRUE(Eq(bar.PartRect(SCROLL_PART_PAGE_BEFORE, kVClient, 17, false), PIXEL_RECT{0, 20, 20, 45}));
  EXPECT_TRUE(Eq(bar.PartRect(SCROLL_PART_THUMB, kVClient, 17, false), PIXEL_RECT{0, 45, 20, 94}));
  EXPECT_TRUE(Eq(bar.PartRect(SCROLL_PART_PAGE_AFTER, kVClient, 17, false), PIXEL_RECT{0, 94, 20, 120}));
  EXPECT_TRUE(Eq(bar.PartRect(SCROLL_PART_END_ARROW, kVClient, 17, false), PIXEL_RECT{0, 120, 20, 140}));

  const struct {
    int x, y, code;
  } hits[] = {{5, 0, 30}, {19, 19, 30}, {5, 20, 32}, {5, 44, 32}, {5, 45, 10}, {5, 93, 10},
              {5, 94, 33}, {5, 119, 33}, {5, 120, 31}, {5, 139, 31}, {20, 50, -1}, {5, 140, -1}, {-1, 5, -1}};
  for (const auto& h : hits) EXPECT_EQ(bar.HitTest(h.x, h.y, kVClient, 17), h.code) << h.x << "," << h.y;
  // The vertical start arrow is 30 and sends SB_LINEUP (0).
  EXPECT_EQ(bar.HitTest(5, 5, kVClient, 17) - SCROLL_HIT_VERTICAL, 0);

  // Horizontal codes are the SB_ codes.
  CScrollBarModel h;
  h.SetHorizontal(true);
  h.SetArrowLength(20);
  h.SetScrollRange(0, 99);
  h.SetPage(50);
  const PIXEL_RECT hc = {0, 0, 140, 20};
  EXPECT_EQ(h.HitTest(3, 3, hc, 17), SCROLL_HIT_START_ARROW);
  EXPECT_EQ(h.HitTest(130, 3, hc, 17), SCROLL_HIT_END_ARROW);
  EXPECT_EQ(h.HitTest(25, 3, hc, 17), SCROLL_HIT_THUMB);
  EXPECT_EQ(h.HitTest(100, 3, hc, 17), SCROLL_HIT_PAGE_AFTER);
  h.SetScrollPos(50);
  EXPECT_EQ(h.HitTest(25, 3, hc, 17), SCROLL_HIT_PAGE_BEFORE);

  // No thumb when there is nothing to scroll, or no room for one: the whole
  // track is the page after it.
  CScrollBarModel none = VerticalBar();
  none.SetScrollRange(0, 9);
  none.SetPage(10);
  EXPECT_FALSE(none.ThumbSpan(kVClient, 17, false, &lead, &len));
  EXPECT_EQ(none.HitTest(5, 30, kVClient, 17), 33);
  CScrollBarModel shortBar = VerticalBar();
  shortBar.SetScrollRange(0, 99);
  const PIXEL_RECT tiny = {0, 0, 20, 45};  // a 5-pixel track, an 8-pixel thumb
  EXPECT_FALSE(shortBar.ThumbSpan(tiny, 17, false, &lead, &len));
  EXPECT_EQ(shortBar.HitTest(5, 22, tiny, 17), 33);
}

TEST(ScrollBarModel, ThumbDragMapsThePointerToTrackPositions) {
  CScrollBarModel bar = VerticalBar();
  bar.SetScrollRange(0, 99);
  bar.SetPage(50);  // travel 51, positions 0..50
  const int grab = 10;
  const struct {
    int y;
    int32_t track;
  } drags[] = {{0, 0}, {30, 0}, {31, 0}, {32, 1}, {56, 25}, {81, 50}, {82, 50}, {500, 50}};
  for (const auto& d : drags) EXPECT_EQ(bar.DragTrackPos(d.y, grab, kVClient, 17), d.track) << d.y;
  bar.SetTrackPos(bar.DragTrackPos(81, grab, kVClient, 17));
  int lead = 0, len = 0;
  ASSERT_TRUE(bar.ThumbSpan(kVClient, 17, true, &lead, &len));
  EXPECT_EQ(lead, 81 - grab);  // the thumb follows the pointer
  EXPECT_EQ(bar.GetScrollPos(), 0);  // the bar does not move its position itself
}

TEST(ScrollBarModel, SkinCellsFollowTheMetrics) {
  CScrollBarModel bar;
  bar.SetSkinMetrics(20, 20, 20, 20);
  const struct {
    int o, s, r;
    SKIN_CELL cell;
  } cells[] = {
      {1, 0, 0, {0, 0, 20, 20}},    {1, 2, 1, {20, 40, 20, 20}},  {1, 1, 2, {60, 20, 20, 1}},
      {1, 1, 3, {60, 20, 20, 1}},   {1, 0, 4, {-1, -1, -1, -1}},  {1, 0, 5, {40, 0, 20, 10}},
      {1, 2, 6, {40, 50, 20, 1}},   {1, 2, 7, {40, 50, 20, 10}},  {0, 0, 0, {80, 0, 20, 20}},
      {0, 1, 1, {100, 20, 20, 20}}, {0, 2, 2, {140, 40, 1, 20}},  {0, 0, 5, {120, 0, 10, 20}},
      {0, 0, 6, {130, 0, 1, 20}},   {0, 1, 7, {130, 20, 10, 20}},
  };
  for (const auto& c : cells) {
    const SKIN_CELL& got = bar.Cell(c.o, c.s, c.r);
    EXPECT_EQ(got.x, c.cell.x) << c.o << c.s << c.r;
    EXPECT_EQ(got.y, c.cell.y) << c.o << c.s << c.r;
    EXPECT_EQ(got.width, c.cell.width) << c.o << c.s << c.r;
    EXPECT_EQ(got.height, c.cell.height) << c.o << c.s << c.r;
  }
  EXPECT_EQ(bar.SizeBoxCell(SCROLL_PART_SIZE_BOX_RIGHT).x, 160);
  EXPECT_EQ(bar.SizeBoxCell(SCROLL_PART_SIZE_BOX_LEFT).y, 20);
  bar.SetSkinMetrics(13, 11, 9, 7);
  EXPECT_EQ(bar.ThumbEnd(true), 7);
  EXPECT_EQ(bar.ThumbEnd(false), 4);
  EXPECT_EQ(bar.Cell(0, 2, 0).x, 36);
  EXPECT_EQ(bar.Cell(0, 2, 0).y, 22);
  EXPECT_EQ(bar.Cell(1, 2, 7).y, 14 + 3);
}

TEST(ScrollBarModel, NotificationsCarryTheLow16BitsOfThePosition) {
  EXPECT_EQ(ScrollNotifyParam(1, 70000), (70000u & 0xFFFFu) << 16 | 1u);
  EXPECT_EQ(ScrollNotifyParam(5, -1), 0xFFFF0005u);
}

TEST(ContainerLayout, BarsChildAndSizeBox) {
  const struct {
    bool h, v, left;
    PIXEL_RECT vbar, hbar, child, box;
  } cases[] = {
      {true, true, false, {187, 0, 200, 87}, {0, 87, 187, 100}, {0, 0, 187, 87}, {187, 87, 200, 100}},
      {true, true, true, {0, 0, 13, 87}, {13, 87, 200, 100}, {13, 0, 200, 87}, {0, 87, 13, 100}},
      {false, true, false, {187, 0, 200, 100}, {0, 0, 0, 0}, {0, 0, 187, 100}, {0, 0, 0, 0}},
      {true, false, true, {0, 0, 0, 0}, {0, 87, 200, 100}, {0, 0, 200, 87}, {0, 0, 0, 0}},
      {false, false, false, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 200, 100}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const CONTAINER_LAYOUT l = LayOutContainer(200, 100, c.h, c.v, 13, 13, c.left);
    EXPECT_TRUE(Eq(l.vbar, c.vbar)) << c.h << c.v << c.left;
    EXPECT_TRUE(Eq(l.hbar, c.hbar)) << c.h << c.v << c.left;
    EXPECT_TRUE(Eq(l.child, c.child)) << c.h << c.v << c.left;
    EXPECT_TRUE(Eq(l.sizeBox, c.box)) << c.h << c.v << c.left;
  }
}

TEST(ScrollMath, DefaultSizesCodesAndLimits) {
  SCROLL_SIZE total = {0, -1000}, page = {0, 0}, line = {0, 0};
  DefaultPageAndLine(&total, &page, &line);
  EXPECT_EQ(total.cy, 1000);
  EXPECT_EQ(page.cy, 100);
  EXPECT_EQ(line.cy, 10);
  EXPECT_EQ(page.cx, 0);
  EXPECT_EQ(line.cx, 0);

  const int limit = 999 - 87 + 1;  // nMax - nPage + 1 of a range 0..999 with page 87
  const struct {
    int code;
    int32_t from, to;
  } codes[] = {{0, 50, 40}, {1, 50, 60}, {2, 50, 0}, {3, 50, 150}, {5, 50, 321}, {6, 50, 0}, {7, 50, limit},
               {4, 50, 50}, {8, 50, 50}, {0xFF, 50, 50}, {0, 3, 0}, {3, 900, limit}};
  for (const auto& c : codes)
    EXPECT_EQ(LimitScroll(ScrollCodeTarget(c.code, c.from, 321, 10, 100), limit), c.to) << c.code;
}

TEST(ScrollMath, WheelSteps) {
  const struct {
    int delta;
    uint32_t lines;
    int32_t step;
  } steps[] = {
      {-120, 3, 40},           // 48 pixels down, limited to the page
      {120, 3, -48},           // up is not limited
      {-40, 3, 16},            // MulDiv rounds: one line
      {120, 0xFFFFFFFFu, -40}, // page scrolling: a page per notch whatever the delta
      {-1, 0xFFFFFFFFu, 40},
      {-120, 0, 0},
  };
  for (const auto& s : steps) EXPECT_EQ(WheelStep(s.delta, s.lines, 16, 40), s.step) << s.delta << " " << s.lines;
  EXPECT_EQ(MulDiv32(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv32(7, 3, 0), -1);
}

TEST(ScrollMath, BarState) {
  const SCROLL_SIZE bars = {13, 13};
  // Taller only: the vertical bar takes 13 pixels of width, so the width
  // now overflows too and both bars are needed.
  SCROLL_BAR_STATE s = GetScrollBarState({195, 500}, {200, 100}, bars, {0, 450}, true);
  EXPECT_TRUE(s.needV);
  EXPECT_TRUE(s.needH);
  EXPECT_EQ(s.range.cx, 8);
  EXPECT_EQ(s.range.cy, 413);
  EXPECT_EQ(s.move.cy, 413);
  // Container bars take no room from the control.
  s = GetScrollBarState({195, 500}, {200, 100}, {0, 0}, {0, 0}, true);
  EXPECT_FALSE(s.needH);
  EXPECT_EQ(s.range.cy, 400);
  // Nothing to scroll: positions go back to 0.
  s = GetScrollBarState({100, 100}, {200, 100}, bars, {30, 30}, true);
  EXPECT_FALSE(s.needH);
  EXPECT_FALSE(s.needV);
  EXPECT_EQ(s.move.cx, 0);
  EXPECT_EQ(s.move.cy, 0);
}
