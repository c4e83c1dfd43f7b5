// The moving text's rows, colours, hover, visited links and wrap-round,
// measured with fixed-width letters.
#include <gtest/gtest.h>

#include "odctrls/draw/TxtMovModel.h"

namespace {

// Every byte 6 pixels wide, 12 high; an underlined font measures the same.
struct FixedMeasure : ITextMeasure {
  int calls = 0;
  void Measure(const std::string& text, const void*, bool, int* w, int* h) override {
    ++calls;
    *w = 6 * static_cast<int>(text.size());
    *h = 12;
  }
};

}  // namespace

TEST(TxtMovModel, SetTextMakesOneRowPerLine) {
  CTxtMovModel m;
  EXPECT_EQ(m.SetText("a\n\nb"), 2);
  ASSERT_EQ(m.m_rows.size(), 3u);
  EXPECT_EQ(m.m_rows[1].items[0].text, " ");
  EXPECT_EQ(m.m_rows[2].items[0].text, "b");
  EXPECT_EQ(m.m_rows[0].items[0].state, static_cast<uint32_t>(TXTMOV_PLAIN));
  EXPECT_EQ(m.SetText("x\n"), 1);
  ASSERT_EQ(m.m_rows.size(), 2u);
  EXPECT_EQ(m.m_rows[1].items[0].text, "");
  EXPECT_EQ(m.m_rowOffsets.size(), 2u);
}

TEST(TxtMovModel, LinkColoursThroughHoverAndVisit) {
  CTxtMovModel m;
  const int row = m.AddRow(0, 0, 0, 0);
  m.AddItem(row, "plain", "", "", 0, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, nullptr);
  m.AddItem(row, "link", "http://x", "tip", 4, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, nullptr);
  FixedMeasure fm;
  std::vector<TXTMOV_PLACE> places;
  const PIXEL_RECT r{0, 0, 200, 40};
  m.Plan(r, &fm, &places, nullptr);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_FALSE(places[0].underline);
  EXPECT_TRUE(places[1].underline);
  EXPECT_EQ(places[1].rect.left, 34);
  EXPECT_EQ(places[1].colour, m.m_colors[CTxtMovModel::COLOR_LINKER]);
  EXPECT_EQ(m.m_rowWidths[0], 30 + 4 + 24);

  m.SetMousePos(true, 36, 5);
  places.clear();
  m.Plan(r, &fm, &places, nullptr);
  EXPECT_EQ(places[1].colour, m.m_colors[CTxtMovModel::COLOR_LINKER_FOCUS]);
  EXPECT_EQ(places[0].colour, m.m_colors[CTxtMovModel::COLOR_NORMAL]);
  std::string text;
  ASSERT_TRUE(m.GetHoverText(&text, 2));
  EXPECT_EQ(text, "tip");
  ASSERT_TRUE(m.GetHoverText(&text, 1));
  EXPECT_EQ(text, "http://x");

  m.MarkVisited();
  m.MarkVisited();  // already visited: nothing changes
  EXPECT_EQ(m.m_rows[0].items[1].state, static_cast<uint32_t>(TXTMOV_VISITED));
  m.SetMousePos(false, 0, 0);
  places.clear();
  m.Plan(r, &fm, &places, nullptr);
  EXPECT_EQ(places[1].colour, m.m_colors[CTxtMovModel::COLOR_VISITED]);
  EXPECT_TRUE(places[1].underline);
  EXPECT_FALSE(m.GetHoverText(&text, 0));

  // Setting the item again makes it an unvisited link.
  TXTMOV_ITEM item;
  ASSERT_TRUE(m.GetItem(0, 1, &item));
  m.SetItem(0, 1, item);
  EXPECT_EQ(m.m_rows[0].items[1].state, static_cast<uint32_t>(TXTMOV_LINK));
  EXPECT_FALSE(m.GetItem(0, 2, &item));
  EXPECT_FALSE(m.GetItem(1, 0, &item));

  // An item colour of its own wins; a visited colour of its own too.
  m.m_rows[0].items[0].normal = 0x123;
  m.m_rows[0].items[0].visited = 0x456;
  EXPECT_EQ(m.ItemColor(m.m_rows[0].items[0]), 0x123u);
  m.m_rows[0].items[0].state |= TXTMOV_VISITED;
  EXPECT_EQ(m.ItemColor(m.m_rows[0].items[0]), 0x456u);
}

TEST(TxtMovModel, NarrowRowRepeatsOneWidthToTheRight) {
  CTxtMovModel m;
  m.SetText("abc");
  FixedMeasure fm;
  std::vector<TXTMOV_PLACE> places;
  m.Plan(PIXEL_RECT{10, 0, 110, 30}, &fm, &places, nullptr);
  // The repeat lies one rectangle width to the right, outside: seen once.
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0].rect.left, 10);
  // Without a measurer the rows' rectangles are what a step invalidates.
  std::vector<PIXEL_RECT> inv;
  m.Plan(m.m_rcLast, nullptr, nullptr, &inv);
  ASSERT_EQ(inv.size(), 2u);
  EXPECT_EQ(inv[0].right, 28);
  EXPECT_EQ(inv[0].bottom, 12);
  EXPECT_EQ(inv[1].left, 110);  // the repeat just touches the right edge
}

TEST(TxtMovModel, OffsetsWrapWithTheGap) {
  CTxtMovModel m;
  const int row = m.AddRow(0, 0, 7.5f, 20);
  m.AddItem(row, "abcdefghij", "", "", 0, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, nullptr);  // 60 wide
  FixedMeasure fm;
  const PIXEL_RECT r{0, 0, 100, 12};
  std::vector<TXTMOV_PLACE> places;
  for (int i = 0; i < 10; ++i) m.StepOffsets();
  m.Plan(r, &fm, &places, nullptr);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].rect.left, 75);
  EXPECT_EQ(places[1].rect.left, 75 - 120);  // span = max(100, 60) + 20
  // Past the span the offset starts again at 0.
  m.m_rowOffsets[0] = 121;
  places.clear();
  m.Plan(r, &fm, &places, nullptr);
  EXPECT_EQ(m.m_rowOffsets[0], 0);
  EXPECT_EQ(places[0].rect.left, 0);
  // A negative offset repeats to the right.
  m.m_rowOffsets[0] = -50;
  places.clear();
  m.Plan(r, &fm, &places, nullptr);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].rect.left, -50);
  EXPECT_EQ(places[1].rect.left, 70);
}

TEST(TxtMovModel, VerticalAlignmentAndRowsOutsideAreSkipped) {
  CTxtMovModel m;
  m.SetText("a\nb\nc");
  m.m_nVertAlign = 1;
  FixedMeasure fm;
  std::vector<TXTMOV_PLACE> places;
  m.Plan(PIXEL_RECT{0, 0, 50, 100}, &fm, &places, nullptr);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].rect.top, (100 - 36) / 2);
  places.clear();
  m.m_nVertAlign = 0;
  m.Plan(PIXEL_RECT{0, 0, 50, 20}, &fm, &places, nullptr);
  EXPECT_EQ(places.size(), 2u);  // the third row starts below the rectangle
}
