// The sprite list's tick: advancing a full list of 256 playing entries by
// one 31 ms period, with owners that hear of every frame (the cost the
// render thread pays under the list's lock every tick).
#include "client/SpriteList.h"

#include <benchmark/benchmark.h>

namespace {

class CCountingSink : public IAnimationSink {
 public:
  int OnAnimEvent(uint32_t, ANIM_RECORD* r) override {
    r->nX += 1;  // what a moving owner does: a new position
    return ++events;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }
  int events = 0;
};

void Fill(CSpriteList& list, CCountingSink* sink, uint32_t interval) {
  for (int i = 0; i < CSpriteList::MAX_ENTRIES; ++i) {
    ANIM_RECORD r = {};
    r.nLayer = i % 10;
    r.nInterval = interval;
    r.nFrameCount = 0xFFFFFFF0u;
    r.nMode = ANIM_MODE_LOOP;
    r.dwEventMask = ANIM_EVENT_FRAME;
    r.pSink = sink;
    list.Restart(list.Add(&r));
  }
}

// Every entry moves a frame each tick.
void BM_AdvanceFullListEveryEntryMoves(benchmark::State& state) {
  CSpriteList list;
  CCountingSink sink;
  Fill(list, &sink, 31);
  for (auto _ : state) benchmark::DoNotOptimize(list.Advance(31));
  state.SetItemsProcessed(state.iterations() * CSpriteList::MAX_ENTRIES);
}
BENCHMARK(BM_AdvanceFullListEveryEntryMoves);

// The entries run slower than the tick: most ticks only add time.
void BM_AdvanceFullListBetweenFrames(benchmark::State& state) {
  CSpriteList list;
  CCountingSink sink;
  Fill(list, &sink, 1000);
  for (auto _ : state) benchmark::DoNotOptimize(list.Advance(31));
  state.SetItemsProcessed(state.iterations() * CSpriteList::MAX_ENTRIES);
}
BENCHMARK(BM_AdvanceFullListBetweenFrames);

// Owners that add and remove an entry from inside every tenth event: the
// walk finds its place again after each change.
class CChurningSink : public IAnimationSink {
 public:
  explicit CChurningSink(CSpriteList* list) : m_list(list) {}
  int OnAnimEvent(uint32_t, ANIM_RECORD*) override {
    if (++m_n % 10) return 0;
    ANIM_RECORD r = {};
    r.nLayer = m_n % 7;
    r.nInterval = 31;
    r.nFrameCount = 1;
    m_list->Remove(m_list->Add(&r));
    return 1;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }

 private:
  CSpriteList* m_list;
  int m_n = 0;
};

void BM_AdvanceFullListWithChangingOwners(benchmark::State& state) {
  CSpriteList list;
  CChurningSink sink(&list);
  for (int i = 0; i < CSpriteList::MAX_ENTRIES - 1; ++i) {
    ANIM_RECORD r = {};
    r.nLayer = i % 10;
    r.nInterval = 31;
    r.nFrameCount = 0xFFFFFFF0u;
    r.nMode = ANIM_MODE_LOOP;
    r.dwEventMask = ANIM_EVENT_FRAME;
    r.pSink = &sink;
    list.Restart(list.Add(&r));
  }
  for (auto _ : state) benchmark::DoNotOptimize(list.Advance(31));
  state.SetItemsProcessed(state.iterations() * (CSpriteList::MAX_ENTRIES - 1));
}
BENCHMARK(BM_AdvanceFullListWithChangingOwners);

}  // namespace
