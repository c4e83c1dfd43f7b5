// Hand records through the judge's public calls: judging, the fan details
// of a win, the ready-hand hints, the meld options and the sort. An input is
// a wild tile code and a hand record (the layout of the hands the client
// builds); it is judged as it stands and again made plausible (every tile a
// real code of its suit and rank, every count within its array), which
// reaches the search and the fan checks. Each input must finish within a
// time limit: a search that grows without bound fails as a crash does.
#include <vector>

#include "mahjong/tests/fuzz_judge.h"

namespace {

// The worst legal hand takes a few milliseconds; a hand that makes the
// search grow takes seconds.
const int JUDGE_INPUT_MS = 250;

void Plausible(TILE_INFO* t) {
  const int suit = static_cast<int>(static_cast<uint32_t>(t->nCode) >> 8 & 0xFF) % 7;
  const int rank = static_cast<int>(static_cast<uint32_t>(t->nCode) >> 4 & 0xF) % SuitRankCount(suit);
  t->nCode = suit << 8 | rank << 4 | (1 + (t->nCode & 3));
  t->nSuit = suit;
  t->nRank = rank;
}

int Mod(int32_t v, int n) { return static_cast<int>(static_cast<uint32_t>(v) % static_cast<uint32_t>(n)); }

void MakePlausible(uint32_t* hun, HAND_INFO* h) {
  TILE_INFO w{static_cast<int32_t>(*hun), 0, 0};
  Plausible(&w);
  *hun = (*hun >> 31) ? 0 : static_cast<uint32_t>(w.nCode);
  for (TILE_INFO& t : h->tiles) Plausible(&t);
  for (MELD_INFO& m : h->melds) {
    for (TILE_INFO& t : m.tiles) Plausible(&t);
    m.nType = Mod(m.nType, 10);
  }
  for (TILE_INFO& t : h->flowers) Plausible(&t);
  h->nTileCount = Mod(h->nTileCount, 15);
  h->nMeldCount = Mod(h->nMeldCount, 5);
  h->nFlowerCount = Mod(h->nFlowerCount, 9);
  h->nExposedKongCount = Mod(h->nExposedKongCount, 5);
  h->nConcealedKongCount = Mod(h->nConcealedKongCount, 5);
  h->nMinFan = Mod(h->nMinFan, 16);
  h->nPrevalentWind = static_cast<int32_t>(WindCode(Mod(h->nPrevalentWind, 4)));
  h->nSeatWind = static_cast<int32_t>(WindCode(Mod(h->nSeatWind, 4)));
}

void Run(CMahJongJudge* judge, uint32_t hun, const HAND_INFO& hand) {
  judge->SetHunTile(hun);
  FAN_RESULT result;
  std::memset(&result, 0, sizeof result);
  const int verdict = judge->Judge(&hand, &result);
  FUZZ_CHECK(verdict == JUDGE_WIN || verdict == JUDGE_NEGATIVE || verdict == JUDGE_NO_WIN);
  if (verdict == JUDGE_WIN) {
    FAN_DETAIL_LIST details;
    judge->GetFanDetails(&result, &details);
    CheckFanDetails(details);
  }
  HAND_INFO work = hand;
  std::vector<READY_HINT> hints;
  const int ready = judge->GetReadyHints(&work, &hints);
  FUZZ_CHECK(ready >= 0 && ready <= 2);
  for (const READY_HINT& r : hints) FUZZ_CHECK(r.nWaitCount >= 0 && r.nWaitCount <= TILE_KIND_COUNT);
  MELD_INFO options[MAX_MELD_OPTIONS];
  const int n = judge->GetOptions(&hand, 0xFF, options, MAX_MELD_OPTIONS);
  FUZZ_CHECK(n >= 0 && n <= MAX_MELD_OPTIONS);
  TILE_INFO tiles[17];
  std::memcpy(tiles, hand.tiles, sizeof tiles);
  judge->SortTiles(tiles, hand.nTileCount < 0 ? 0 : hand.nTileCount > 17 ? 17 : hand.nTileCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMahJongJudge* judge = FuzzJudge();
  CFuzzInput in(data, size);
  uint32_t hun = in.Word();
  HAND_INFO hand;
  in.Fill(&hand, sizeof hand);
  CFuzzTimeLimit limit("one hand record", JUDGE_INPUT_MS);
  Run(judge, hun, hand);
  MakePlausible(&hun, &hand);
  Run(judge, hun, hand);
  return 0;
}
