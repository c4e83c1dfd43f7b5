// The header's arithmetic: column fitting, divider limits, item layout,
// reordering and the drop marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odctrls/header/HeaderLayout.h"

namespace {

std::vector<int> Widths(const std::vector<FIT_COLUMN>& cols) {
  std::vector<int> w;
  for (const FIT_COLUMN& c : cols) w.push_back(c.width);
  return w;
}

std::vector<FIT_COLUMN> Columns(std::vector<int> widths, int min = 0, int max = 0) {
  std::vector<FIT_COLUMN> cols;
  for (size_t i = 0; i < widths.size(); ++i) cols.push_back(FIT_COLUMN{static_cast<int>(i), widths[i], min, max});
  return cols;
}

// Records each part's call and answers the width it was given.
class Parts : public IHeaderItemParts {
 public:
  int image = 0, text = 0, bitmap = 0, arrow = 0;
  std::string log;
  int Image(int l, int r) override { return Put("image", l, r, "", image); }
  int Text(int l, int r, int align) override { return Put("text", l, r, align == 0 ? "L" : align == 1 ? "R" : "C", text); }
  int Bitmap(int l, int r, bool right) override { return Put("bitmap", l, r, right ? "R" : "L", bitmap); }
  int SortArrow(int l, int r, bool right) override { return Put("arrow", l, r, right ? "R" : "L", arrow); }

 private:
  int Put(const char* what, int l, int r, const char* how, int used) {
    log += std::string(what) + how + "(" + std::to_string(l) + "," + std::to_string(r) + ") ";
    return used;
  }
};

}  // namespace

TEST(HeaderLayout, FitColumns) {
  // 403 pixels over four 100s: 100 each, then the first three get a pixel.
  std::vector<FIT_COLUMN> cols = Columns({100, 100, 100, 100});
  ASSERT_TRUE(FitColumns(&cols, 403, 0));
  EXPECT_EQ(Widths(cols), (std::vector<int>{101, 101, 101, 100}));
  // After the resized item: only the room right of it.
  cols = Columns({100, 100, 100, 100});
  ASSERT_TRUE(FitColumns(&cols, 600, 200));
  EXPECT_EQ(Widths(cols), (std::vector<int>{100, 100, 100, 100}));
  // Proportional, and the sum of the mins wins over a narrow parent.
  cols = Columns({50, 150});
  ASSERT_TRUE(FitColumns(&cols, 300, 0));
  EXPECT_EQ(Widths(cols), (std::vector<int>{75, 225}));
  cols = Columns({100, 100, 100, 100}, 90);
  ASSERT_TRUE(FitColumns(&cols, 300, 0));
  EXPECT_EQ(Widths(cols), (std::vector<int>{90, 90, 90, 90}));
  // The correction stops at the first column already at its limit, so the
  // sum may stay short of the width.
  cols = Columns({100, 100, 100, 100}, 0, 100);
  ASSERT_TRUE(FitColumns(&cols, 402, 0));
  EXPECT_EQ(Widths(cols), (std::vector<int>{100, 100, 100, 100}));
  cols = Columns({100, 100}, 0, 130);
  ASSERT_TRUE(FitColumns(&cols, 500, 0));
  EXPECT_EQ(Widths(cols), (std::vector<int>{130, 130}));
  // Nothing to fit.
  cols = Columns({100});
  EXPECT_FALSE(FitColumns(&cols, 0, 0));
  EXPECT_EQ(cols[0].width, 100);
  cols.clear();
  EXPECT_FALSE(FitColumns(&cols, 300, 0));
}

TEST(HeaderLayout, DividerLimitsAndClip) {
  int mn = 0, mx = 0;
  DividerLimits(20, 0, false, 150, 300, 500, 100, &mn, &mx);
  EXPECT_EQ(mn, 20);
  EXPECT_EQ(mx, 0);
  // With auto-fit the columns after the item keep their mins and maxes.
  DividerLimits(20, 0, true, 150, 300, 500, 100, &mn, &mx);
  EXPECT_EQ(mn, 101);
  EXPECT_EQ(mx, 251);
  DividerLimits(120, 200, true, 150, 300, 500, 100, &mn, &mx);
  EXPECT_EQ(mn, 120);
  EXPECT_EQ(mx, 200);
  int l = 0, r = 0;
  ASSERT_TRUE(DividerClip(300, 150, 101, 251, &l, &r));
  EXPECT_EQ(l, 251);
  EXPECT_EQ(r, 401);
  ASSERT_TRUE(DividerClip(300, 150, 30, 0, &l, &r));
  EXPECT_EQ(r, 150 + HEADER_NO_MAX);
  EXPECT_FALSE(DividerClip(300, 150, 0, 0, &l, &r));
}

TEST(HeaderLayout, ItemContentByAlignment) {
  const struct {
    uint32_t format;
    bool sorted;
    int image, text;
    const char* log;
  } cases[] = {
      {0, true, 16, 40, "image(0,200) textL(22,186) arrowL(68,200) bitmapR(82,200) "},
      {0, false, 0, 40, "image(0,200) textL(0,200) bitmapR(46,200) "},
      // No room for the text: it takes none, the bitmap follows at once.
      {0, false, 0, 0, "image(0,200) textL(0,200) bitmapR(0,200) "},
      {1, true, 16, 40, "bitmapL(0,200) image(16,200) arrowR(38,200) textR(38,180) "},
      {1 | HEADER_FMT_BITMAP_ON_RIGHT, true, 16, 40, "image(0,200) bitmapR(36,200) arrowR(22,184) textR(22,164) "},
      {2, true, 16, 40, "image(0,200) bitmapR(36,200) arrowR(22,184) textC(22,164) "},
      {2, false, 0, 40, "image(0,200) bitmapR(0,200) textC(0,184) "},
      // An image that could not be drawn ends the item.
      {0 | HEADER_FMT_IMAGE, true, 0, 40, "image(0,200) "},
      {2 | HEADER_FMT_IMAGE, false, 0, 40, "image(0,200) "},
      {3, true, 16, 40, ""},
  };
  for (const auto& c : cases) {
    Parts parts;
    parts.image = c.image;
    parts.text = c.text;
    parts.bitmap = 10;
    parts.arrow = 8;
    LayOutHeaderItem(&parts, 0, 200, c.format, c.sorted, 6, 8);
    EXPECT_EQ(parts.log, c.log) << c.format << " " << c.sorted;
  }
}

TEST(HeaderLayout, ReorderAndDropPosition) {
  const struct {
    int dragged, drop;
    std::vector<int> order;
  } cases[] = {{1, 3, {0, 2, 1, 3}}, {1, 0, {1, 0, 2, 3}}, {0, 4, {1, 2, 3, 0}}, {3, 0, {3, 0, 1, 2}}};
  for (const auto& c : cases) {
    std::vector<int> order = {0, 1, 2, 3};
    ReorderColumns(&order, c.dragged, c.drop);
    EXPECT_EQ(order, c.order) << c.dragged << "->" << c.drop;
  }
  // Dropping on the column's own place or just after it moves nothing.
  EXPECT_EQ(DropPosition(1, false, 1), -1);
  EXPECT_EQ(DropPosition(1, true, 1), -1);
  EXPECT_EQ(DropPosition(2, false, 1), -1);
  EXPECT_EQ(DropPosition(2, true, 1), 3);
  EXPECT_EQ(DropPosition(0, false, 1), 0);
  EXPECT_EQ(DropPosition(0, true, 1), -1);
}

TEST(HeaderLayout, DropMarkerArrows) {
  const DROP_MARKER m = DropMarkerShape(24);
  EXPECT_EQ(m.height, 44);
  const PIXEL_POINT down[7] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
  const PIXEL_POINT up[7] = {{4, 44}, {4, 40}, {0, 40}, {6, 34}, {12, 40}, {8, 40}, {8, 44}};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(m.down[i].x, down[i].x);
    EXPECT_EQ(m.down[i].y, down[i].y);
    EXPECT_EQ(m.up[i].x, up[i].x);
    EXPECT_EQ(m.up[i].y, up[i].y);
  }
  // Centred on the divider: the tips 10 pixels above and below the header.
  const PIXEL_POINT at = DropMarkerOrigin(m, 100, 12);
  EXPECT_EQ(at.x, 94);
  EXPECT_EQ(at.y, -10);
}
