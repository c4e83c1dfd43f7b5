// The list box's item search over 100,000 items, fixed and variable heights:
// the item under a point and the first visible item, each by binary search.
#include <benchmark/benchmark.h>

#include "odctrls/listbox/ListBoxModel.h"

namespace {

const int ITEMS = 100000;

void Fill(CListBoxModel* m, bool variable) {
  m->SetStyle(variable ? static_cast<unsigned>(LISTBOX_OWNERDRAWVARIABLE) : 0u);
  m->SetItemHeight(14);
  for (int i = 0; i < ITEMS; ++i) m->Add("item", 0, 10 + (i * 7919) % 23);
}

void BM_HitTest(benchmark::State& state) {
  CListBoxModel m;
  Fill(&m, state.range(0) != 0);
  const int total = m.TotalHeight();
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.HitTest(10, y, 200));
    y = (y + 7877) % total;
  }
}
BENCHMARK(BM_HitTest)->Arg(0)->Arg(1);

void BM_FirstVisible(benchmark::State& state) {
  CListBoxModel m;
  Fill(&m, state.range(0) != 0);
  const int total = m.TotalHeight();
  int y = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(m.FirstVisible(y, y + 200));
    y = (y + 7877) % total;
  }
}
BENCHMARK(BM_FirstVisible)->Arg(0)->Arg(1);

}  // namespace
