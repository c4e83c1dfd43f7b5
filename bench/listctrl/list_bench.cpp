// The list model at 10,000 rows of five columns: inserting, sorting by a
// text column both ways, finding the last row, and one page's drawing plan
// after each scroll step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "odctrls/listctrl/ListDraw.h"
#include "odctrls/listctrl/ListModel.h"
#include "odctrls/listctrl/tests/ListTestHeader.h"

namespace {

// ROWS is also the modulus that scrambles the names in Fill. 7919 shares no factor with 10,000, so
// each row gets a different name; with a ROWS divisible by 7919 they would all be the same.
const int ROWS = 10000, COLUMNS = 5;

struct BenchList {
  CListModel list;
  CListTestHeader header;
  BenchList() {
    list.SetHeader(&header);
    list.SetRowHeight(18);
    // BM_ScrollStepPagePlan passes the same rectangle to ListWalkPage, so change both together.
    // Five columns of 120 add up to its 600.
    list.SetRowsArea(LIST_RECT{0, 20, 600, 420});
    for (int c = 0; c < COLUMNS; ++c) list.InsertColumn(c, "column", 120, 0);
  }
  void Fill() {
    char text[64];
    for (int r = 0; r < ROWS; ++r) {
      // A text column in a scrambled order, Chinese text, numbers.
      std::snprintf(text, sizeof text, "name %05d", (r * 7919) % ROWS);
      // r equals the number of rows inserted so far, so each row goes in at the end.
      list.InsertItem(r, text, r);
      list.SetItemText(r, 1, "\xD6\xD0\xCE\xC4\xC3\xFB\xD7\xD6");
      std::snprintf(text, sizeof text, "%d", r * 3);
      list.SetItemText(r, 2, text);
      list.SetItemText(r, 3, "plain text of a cell");
      list.SetItemText(r, 4, text);
    }
  }
};

void BM_InsertAll(benchmark::State& state) {
  for (auto _ : state) {
    // The list is built and destroyed inside the loop, so both are part of the measured time.
    BenchList b;
    b.Fill();
    benchmark::DoNotOptimize(b.list.GetItemCount());
  }
  state.SetLabel("10,000 rows x 5 columns");
}
BENCHMARK(BM_InsertAll)->Unit(benchmark::kMillisecond);

void BM_SortBothWays(benchmark::State& state) {
  BenchList b;
  b.Fill();
  bool ascending = true;
  for (auto _ : state) {
    b.list.SortItems(0, ascending);
    // Flipping the order means a sort never repeats the order the previous one asked for.
    ascending = !ascending;
    benchmark::DoNotOptimize(b.list.DisplayToRow(0));
  }
  state.SetLabel("one sort by a text column, alternately ascending and descending");
}
BENCHMARK(BM_SortBothWays)->Unit(benchmark::kMillisecond);

void BM_FindLast(benchmark::State& state) {
  BenchList b;
  b.Fill();
  // The string must outlive the loop, because info holds only its c_str pointer. Row 9999 gets
  // 9999 * 7919 % 10000 = 2081, so the text is "name 02081", which no earlier row has.
  std::string last = b.list.GetItemText(ROWS - 1, 0);
  ODLVFINDINFO info{ODLVFI_STRING, last.c_str(), 0, 0, 0};
  for (auto _ : state) benchmark::DoNotOptimize(b.list.FindItem(&info, 0, -1));
}
BENCHMARK(BM_FindLast)->Unit(benchmark::kMicrosecond);

// Counts what a paint would draw.
class CountingPainter : public IListPagePainter {
 public:
  long rows = 0, cells = 0, bytes = 0;
  void Row(int, int, const LIST_RECT&, const LIST_ROW&, const LIST_ROW_LOOK& look) override { rows += look.fill; }
  void Cell(const LIST_PAGE_CELL& c, const LIST_ROW&) override {
    ++cells;
    // Adding the text length and the width makes the total depend on the planned cells; it is
    // handed to DoNotOptimize after the loop.
    bytes += static_cast<long>(c.textLen) + c.inner.Width();
  }
  void RowDone(int, int, const LIST_RECT&, const LIST_ROW&) override {}
};

void BM_ScrollStepPagePlan(benchmark::State& state) {
  BenchList b;
  b.Fill();
  std::vector<COLOR_REF> custom;
  LIST_PAGE_STYLE style{LIST_COLORS{}, &custom, false};
  CountingPainter painter;
  int step = 0;
  for (auto _ : state) {
    b.list.OnVScroll(step % 2000 < 1000 ? LIST_SB_LINEDOWN : LIST_SB_LINEUP, 0);
    ++step;
    ListWalkPage(&b.list, style, LIST_RECT{0, 20, 600, 420}, &painter);
  }
  benchmark::DoNotOptimize(painter.bytes);
  state.SetLabel("one scroll step and one page's plan");
}
// The fixed count makes each run cover the same stretch: step goes from 0 to 999, one line down
// each time.
BENCHMARK(BM_ScrollStepPagePlan)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
