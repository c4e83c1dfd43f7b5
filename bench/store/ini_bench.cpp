// Load time of the INI store over texts with many distinct names: a skin of
// a few hundred keys, and hostile texts of many keys in one section or many
// sections. The time per name must stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <string>

#include "odctrls/store/QMIniFile.h"
#include "odctrls/store/StoreKeys.h"

namespace {

std::string ManyKeys(int n) {
  std::string t = "[S]\n";
  for (int i = 0; i < n; ++i) t += "Key" + std::to_string(i) + "=#1#2#3\n";
  return t;
}

std::string ManySections(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "[Section" + std::to_string(i) + "]\nk=v\n";
  return t;
}

void Load(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
    benchmark::DoNotOptimize(ini.LoadFromMemory(text.data(), static_cast<int>(text.size()), 0, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LoadManyKeys(benchmark::State& state) { Load(state, ManyKeys(static_cast<int>(state.range(0)))); }
void BM_LoadManySections(benchmark::State& state) { Load(state, ManySections(static_cast<int>(state.range(0)))); }

BENCHMARK(BM_LoadManyKeys)->Arg(300)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadManySections)->Arg(300)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
