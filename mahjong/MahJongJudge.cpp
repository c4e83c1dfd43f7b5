#include "mahjong/MahJongJudge.h"

#include <cstdint>
#include <cstring>

#include "mahjong/MahJongSplitter.h"

namespace {

const uint32_t NO_HUN = 0xFFFF;
const int32_t PLACEHOLDER = 0xCCCC;

// A tile the judge can count: a real code of a number suit, wind or dragon.
bool IsJudgeTile(const TILE_INFO& t) {
  return t.nCode != 0 && IsCountedKind(t.nSuit, t.nRank);
}

const HAND_INFO EMPTY_HAND = {};

}  // namespace

CMahJongJudge::CMahJongJudge(int modeValue)
    : m_nModeFlag(0),
      m_nModeValue(modeValue),
      m_nHunTile(NO_HUN),
      m_nStandardFans(81),
      m_nHandTiles(14),
      m_nHandMelds(5),
      m_pHand(nullptr) {
  std::memset(&m_HandCounts, 0, sizeof(m_HandCounts));
  std::memset(m_FanTable, 0, sizeof(m_FanTable));
  std::memset(&m_DecompCounts, 0, sizeof(m_DecompCounts));
  std::memset(&m_DecompMelds, 0, sizeof(m_DecompMelds));
  std::memset(m_FanEnable, 0, sizeof(m_FanEnable));
  std::memset(m_Kinds, 0, sizeof(m_Kinds));
}

CMahJongJudge::~CMahJongJudge() {}

void CMahJongJudge::SetHunTile(uint32_t code, int unused) {
  (void)unused;
  m_nHunTile = code;
}

void CMahJongJudge::SetMode(int flag, int value) {
  m_nModeFlag = flag;
  m_nModeValue = value;
}

const HAND_INFO* CMahJongJudge::Hand() const { return m_pHand ? m_pHand : &EMPTY_HAND; }

int CMahJongJudge::DeclaredMeldCount() const { return ClampCount(Hand()->nMeldCount, 6); }

int CMahJongJudge::IsHunInfo(const TILE_INFO& tile) const {
  if (m_nHunTile == 0 || m_nHunTile == NO_HUN || tile.nCode == 0) return 0;
  return ((static_cast<uint32_t>(tile.nCode) ^ m_nHunTile) & 0xFF0) == 0;
}

int CMahJongJudge::IsHunKind(int suit, int rank) const {
  if (m_nHunTile == 0 || m_nHunTile == NO_HUN) return 0;
  return TileSuit(m_nHunTile) == suit && TileRank(m_nHunTile) == rank;
}

void CMahJongJudge::AssignHunKind(TILE_INFO* tile, const TILE_INFO& kind) {
  tile->nSuit = kind.nSuit;
  tile->nRank = kind.nRank;
}

int CMahJongJudge::IsSameKind(const TILE_INFO& a, const TILE_INFO& b) {
  return a.nSuit == b.nSuit && a.nRank == b.nRank;
}

int64_t CMahJongJudge::SortKey(const TILE_INFO& t) const {
  if (IsHunInfo(t)) return INT64_MAX;
  return static_cast<int64_t>(t.nSuit) * 16 + t.nRank;
}

// A table holds four tiles of each kind. Counted by code, as tiles are
// dealt: the concealed tiles and every tile of the declared melds.
bool HasMoreThanFourOfAKind(const HAND_INFO& hand, int tileCount) {
  int8_t copies[TILE_KIND_COUNT] = {};
  auto count = [&copies](const TILE_INFO& t) {
    const uint32_t code = static_cast<uint32_t>(t.nCode);
    if (code == 0 || !IsCountedKind(TileSuit(code), TileRank(code))) return false;
    return ++copies[GetTileKindIndex(code)] > 4;
  };
  const int n = ClampCount(tileCount, 17);
  for (int i = 0; i < n; ++i)
    if (count(hand.tiles[i])) return true;
  const int melds = ClampCount(hand.nMeldCount, 6);
  for (int m = 0; m < melds; ++m)
    for (const TILE_INFO& t : hand.melds[m].tiles)
      if (count(t)) return true;
  return false;
}

// Insertion sort: stable, so tiles of one kind keep their order and the
// tested tile (tile 0) comes first among equals. Keys are wide: a record
// from outside may hold any suit and rank.
void CMahJongJudge::SortTiles(TILE_INFO* tiles, int n) {
  if (!tiles || n < 2) return;
  for (int i = 1; i < n; ++i) {
    TILE_INFO t = tiles[i];
    const int64_t key = SortKey(t);
    int j = i - 1;
    while (j >= 0 && SortKey(tiles[j]) > key) {
      tiles[j + 1] = tiles[j];
      --j;
    }
    tiles[j + 1] = t;
  }
}

void CMahJongJudge::CountTiles(const TILE_INFO* tiles, int n, TILE_COUNTS* c) {
  std::memset(c, 0, sizeof(*c));
  c->bNoChow = 1;
  for (int i = 0; i < n; ++i) {
    const TILE_INFO& t = tiles[i];
    if (IsHunInfo(t)) {
      ++c->nHunCount;
      continue;
    }
    if (!IsCountedKind(t.nSuit, t.nRank)) continue;
    int k = KindIndexOf(t.nSuit, t.nRank);
    if (c->nConcealedKindTiles[k]++ == 0) ++c->nConcealedKindsPresent;
    if (c->nConcealedSuitTiles[t.nSuit]++ == 0) ++c->nConcealedSuitsPresent;
  }
  c->nSuitsPresent = c->nConcealedSuitsPresent;
  std::memcpy(c->nSuitTiles, c->nConcealedSuitTiles, sizeof(c->nSuitTiles));
  std::memcpy(c->nKindTiles, c->nConcealedKindTiles, sizeof(c->nKindTiles));
  if (n >= m_nHandTiles || !m_pHand) return;

  const int melds = DeclaredMeldCount();
  for (int i = 0; i < melds; ++i) {
    const MELD_INFO& m = m_pHand->melds[i];
    const int s = m.tiles[0].nSuit, r = m.tiles[0].nRank;
    if (m.tiles[0].nCode == 0 || !IsCountedKind(s, r)) continue;
    if (m.nType == MELD_CHOW && (s > 2 || r > 6)) continue;
    if (c->nSuitTiles[s] == 0) ++c->nSuitsPresent;
    c->nSuitTiles[s] += 3;
    const int k = KindIndexOf(s, r);
    if (m.nType == MELD_CHOW) {
      for (int d = 0; d < 3; ++d) ++c->nKindTiles[k + d];
      c->bNoChow = 0;
    } else if (m.nType == MELD_PUNG) {
      c->nKindTiles[k] += 3;
    } else {
      c->nKindTiles[k] += 4;
    }
  }
}

int CMahJongJudge::Judge(const HAND_INFO* hand, FAN_RESULT* result) {
  if (!hand || !result) return JUDGE_NO_WIN;
  std::memset(result, 0, sizeof(*result));
  const int n = hand->nTileCount;
  const int declared = hand->nMeldCount;
  // A complete hand: four melds and a pair, the declared melds included.
  if (declared < 0 || declared > 4 || n != m_nHandTiles - 3 * declared) return JUDGE_NO_WIN;
  for (int i = 0; i < n; ++i) {
    // Flowers and seasons still among the concealed tiles, or a tile that
    // is no tile at all, make no win.
    if (!IsJudgeTile(hand->tiles[i])) return JUDGE_NO_WIN;
  }
  // A fifth copy of a kind cannot be at the table: nothing to search.
  if (HasMoreThanFourOfAKind(*hand, n)) return JUDGE_NO_WIN;

  for (int i = 0; i < declared; ++i) result->melds[i] = hand->melds[i];
  result->nDeclaredMeldCount = declared;
  bool open = false;
  for (int i = 0; i < declared; ++i) {
    int type = hand->melds[i].nType;
    if (type == MELD_CHOW || type == MELD_PUNG || type == MELD_KONG) open = true;
  }
  if (!open) return JUDGE_NO_WIN;

  m_pHand = hand;
  TILE_INFO sorted[CMahJongSplitter::MAX_TILES];
  std::memcpy(sorted, hand->tiles, sizeof(TILE_INFO) * n);
  SortTiles(sorted, n);
  CountTiles(sorted, n, &m_HandCounts);
  const int nonHun = n - m_HandCounts.nHunCount;

  FAN_RESULT best = *result;
  int answer = SearchDecompositions(sorted, n, nonHun, &best);
  if (best.nTotal > result->nTotal) *result = best;
  m_pHand = nullptr;
  return answer;
}

// Tries every candidate pair and every split of the rest; keeps in *best the
// first decomposition of the highest total among those meeting the shape
// rules. *best arrives holding the declared melds.
int CMahJongJudge::SearchDecompositions(const TILE_INFO* sorted, int n, int nonHun,
                                        FAN_RESULT* best) {
  const int hun = n - nonHun;
  const int declared = best->nDeclaredMeldCount;
  FAN_RESULT base = *best;
  FAN_RESULT work;
  CMahJongSplitter splitter;
  bool found = false, nonNegative = false, haveBest = false;

  // Candidate pairs: a natural pair of each run, a single tile with the last
  // wild tile, then the last two wild tiles.
  int i = 0;
  bool hunPairDone = false;
  while (i < nonHun || (!hunPairDone && hun >= 2)) {
    MELD_INFO pair;
    std::memset(&pair, 0, sizeof(pair));
    pair.nType = MELD_PAIR;
    TILE_INFO rest[CMahJongSplitter::MAX_TILES];
    int nRest = 0, restNonHun = 0, restHun = 0;
    if (i < nonHun) {
      int run = 1;
      while (i + run < nonHun && IsSameKind(sorted[i], sorted[i + run])) ++run;
      const int start = i;
      i += run;
      if (run >= 2) {
        pair.tiles[0] = sorted[start];
        pair.tiles[1] = sorted[start + 1];
        for (int k = 0; k < n; ++k)
          if (k != start && k != start + 1) rest[nRest++] = sorted[k];
        restNonHun = nonHun - 2;
        restHun = hun;
      } else if (hun >= 1) {
        pair.tiles[0] = sorted[start];
        pair.tiles[1] = sorted[n - 1];
        AssignHunKind(&pair.tiles[1], sorted[start]);
        for (int k = 0; k < n - 1; ++k)
          if (k != start) rest[nRest++] = sorted[k];
        restNonHun = nonHun - 1;
        restHun = hun - 1;
      } else {
        continue;
      }
    } else {
      hunPairDone = true;
      pair.tiles[0] = sorted[n - 2];
      pair.tiles[1] = sorted[n - 1];
      for (int k = 0; k < n - 2; ++k) rest[nRest++] = sorted[k];
      restNonHun = nonHun;
      restHun = hun - 2;
    }

    if (!splitter.Solve(pair, rest, restNonHun, restHun)) continue;
    for (int leaf = 0; leaf < splitter.GetLeafCount(); ++leaf) {
      std::memcpy(&work, &base, sizeof(work));
      int count = 0;
      if (!splitter.GetSolution(leaf, &work.melds[declared], 6 - declared, &count)) continue;
      if (declared + count != m_nHandMelds) continue;
      work.nMeldCount = m_nHandMelds;
      ResolveHunMelds(&work);
      if (!MeetsShapeRules(work)) continue;
      found = true;
      if (work.nTotal >= 0) nonNegative = true;
      if (!haveBest || work.nTotal > best->nTotal) {
        std::memcpy(best, &work, sizeof(work));
        haveBest = true;
      }
    }
  }
  if (nonNegative) return JUDGE_WIN;
  return found ? JUDGE_NEGATIVE : JUDGE_NO_WIN;
}

// Scores every choice for a pair of two wild tiles (each kind) and for an
// all-wild meld (each chow, then each pung); leaves the first best choice in
// *work. Answers 0 when any choice scored 0 or more, else 1.
int CMahJongJudge::ResolveHunMelds(FAN_RESULT* work) {
  const int pairIndex = work->nMeldCount - 1;
  MELD_INFO& pair = work->melds[pairIndex];
  const bool hunPair = IsHunInfo(pair.tiles[0]) && IsHunInfo(pair.tiles[1]);
  const int first = work->nDeclaredMeldCount;
  MELD_INFO* allHun =
      (first < pairIndex && work->melds[first].nType == MELD_ALL_WILD) ? &work->melds[first]
                                                                       : nullptr;
  if (!hunPair && !allHun) return ScoreDecomposition(work) == 0 ? 0 : 1;

  FAN_RESULT best;
  bool haveBest = false;
  int answer = 1;
  const int pairPasses = hunPair ? TILE_KIND_COUNT : 1;
  const int choices = allHun ? 21 + TILE_KIND_COUNT : 1;
  for (int p = 0; p < pairPasses; ++p) {
    if (hunPair) {
      AssignHunKind(&pair.tiles[0], m_Kinds[p]);
      AssignHunKind(&pair.tiles[1], m_Kinds[p]);
    }
    for (int c = 0; c < choices; ++c) {
      if (allHun) {
        if (c < 21) {
          allHun->nType = MELD_CHOW;
          for (int t = 0; t < 3; ++t) {
            allHun->tiles[t].nSuit = c / 7;
            allHun->tiles[t].nRank = c % 7 + t;
          }
        } else {
          allHun->nType = MELD_PUNG;
          for (int t = 0; t < 3; ++t) AssignHunKind(&allHun->tiles[t], m_Kinds[c - 21]);
        }
      }
      if (ScoreDecomposition(work) == 0) answer = 0;
      if (!haveBest || work->nTotal > best.nTotal) {
        std::memcpy(&best, work, sizeof(best));
        haveBest = true;
      }
    }
  }
  std::memcpy(work, &best, sizeof(best));
  return answer;
}

bool MeetsShapeRules(const FAN_RESULT& r) {
  bool suits[3] = {false, false, false};
  bool pungOrDragon = false, terminalOrHonour = false;
  const int n = ClampCount(r.nMeldCount, 6);
  for (int i = 0; i < n; ++i) {
    const MELD_INFO& m = r.melds[i];
    if (m.nType == MELD_PUNG || m.nType == MELD_KONG || m.nType == MELD_CONCEALED_KONG)
      pungOrDragon = true;
    if (m.nType == MELD_WIND_KONG || m.nType == MELD_DRAGON_SET) {
      pungOrDragon = true;
      terminalOrHonour = true;
    }
    const int places = i == n - 1 ? 2 : 3;
    for (int p = 0; p < places; ++p) {
      const TILE_INFO& t = m.tiles[p];
      if (t.nCode == 0) continue;
      if (t.nSuit >= 0 && t.nSuit <= 2) {
        suits[t.nSuit] = true;
        if (t.nRank == 0 || t.nRank == 8) terminalOrHonour = true;
      } else if (t.nSuit == TILE_SUIT_WIND) {
        terminalOrHonour = true;
      } else if (t.nSuit == TILE_SUIT_DRAGON) {
        terminalOrHonour = true;
        pungOrDragon = true;
      }
    }
  }
  return suits[0] && suits[1] && suits[2] && pungOrDragon && terminalOrHonour;
}

int CMahJongJudge::GetReadyHints(HAND_INFO* hand, std::vector<READY_HINT>* hints) {
  if (!hand) return 2;
  int n = hand->nTileCount;
  if (n < 1 || n > m_nHandTiles) return 2;
  bool onlyTileZero = false;
  if (n % 3 == 1) {
    SortTiles(&hand->tiles[1], n);
    hand->tiles[0].nCode = PLACEHOLDER;
    hand->tiles[0].nSuit = PLACEHOLDER;
    hand->tiles[0].nRank = PLACEHOLDER;
    hand->nTileCount = ++n;
    onlyTileZero = true;
  } else {
    SortTiles(hand->tiles, n);
  }
  if (HasMoreThanFourOfAKind(*hand, n)) return 2;
  const int flowers = ClampCount(hand->nFlowerCount, 8);
  const int noHunValue = m_FanTable[FAN_NO_HUN].nValue;

  int answer = 2;
  const int candidates = onlyTileZero ? 1 : n;
  for (int c = 0; c < candidates; ++c) {
    if (IsHunInfo(hand->tiles[c])) continue;
    TILE_INFO discard = hand->tiles[c];
    hand->tiles[c] = hand->tiles[0];
    hand->tiles[0] = discard;

    READY_HINT hint;
    std::memset(&hint, 0, sizeof(hint));
    hint.nDiscard = discard.nCode;
    for (int k = 0; k < TILE_KIND_COUNT; ++k) {
      const TILE_INFO& kind = m_Kinds[k];
      if (IsHunKind(kind.nSuit, kind.nRank)) continue;
      hand->tiles[0] = kind;
      FAN_RESULT result;
      int verdict = Judge(hand, &result);
      if (verdict == JUDGE_WIN) {
        int net = result.nTotal - noHunValue * result.nFanCount[FAN_NO_HUN] - flowers;
        if (net >= hand->nMinFan) {
          hint.waits[hint.nWaitCount].nTile = kind.nCode;
          hint.waits[hint.nWaitCount].nFan = result.nTotal;
          ++hint.nWaitCount;
          answer = 0;
        } else if (answer == 2) {
          answer = 1;
        }
      } else if (verdict == JUDGE_NEGATIVE && answer == 2) {
        answer = 1;
      }
    }
    hand->tiles[0] = hand->tiles[c];
    hand->tiles[c] = discard;
    if (hint.nWaitCount > 0 && hints) hints->push_back(hint);
  }
  m_pHand = nullptr;
  return answer;
}

int CMahJongJudge::GetOptions(const HAND_INFO* hand, int mask, MELD_INFO* out, int capacity) {
  if (!hand || !out || capacity <= 0) return 0;
  int n = 0;
  if (mask & MELD_OPTION_CHOW) n += GetChowOptions(hand, out + n, mask, capacity - n);
  if (mask & MELD_OPTION_PUNG) n += GetPungOptions(hand, out + n, mask, capacity - n);
  if (mask & MELD_OPTION_KONG) n += GetKongOptions(hand, out + n, mask, capacity - n);
  if (mask & MELD_OPTION_SPECIAL) n += GetSpecialKongOptions(hand, out + n, mask, capacity - n);
  return n;
}

namespace {

int HandTileCount(const HAND_INFO* hand) { return ClampCount(hand->nTileCount, 17); }

void MakeMeld(MELD_INFO* m, int type, const TILE_INFO* const* tiles, int count) {
  std::memset(m, 0, sizeof(*m));
  m->nType = type;
  for (int i = 0; i < count; ++i) m->tiles[i] = *tiles[i];
}

}  // namespace

int CMahJongJudge::GetChowOptions(const HAND_INFO* hand, MELD_INFO* out, int mask,
                                  int capacity) {
  (void)mask;
  const int n = HandTileCount(hand);
  if (n < 1 || capacity <= 0) return 0;
  const TILE_INFO& t0 = hand->tiles[0];
  if (IsHunInfo(t0) || !IsJudgeTile(t0) || t0.nSuit > 2) return 0;
  // Hand tiles at rank offsets -2, -1, +1, +2 (index 2 is tile 0 itself).
  const TILE_INFO* at[5] = {nullptr, nullptr, &t0, nullptr, nullptr};
  for (int d = -2; d <= 2; ++d) {
    if (d == 0) continue;
    for (int i = 1; i < n; ++i) {
      const TILE_INFO& t = hand->tiles[i];
      if (t.nSuit == t0.nSuit && t.nRank == t0.nRank + d && !IsHunInfo(t) && t.nCode != 0) {
        at[d + 2] = &t;
        break;
      }
    }
  }
  int written = 0;
  for (int w = 0; w < 3 && written < capacity; ++w) {
    if (at[w] && at[w + 1] && at[w + 2]) MakeMeld(&out[written++], MELD_CHOW, &at[w], 3);
  }
  return written;
}

int CMahJongJudge::GetPungOptions(const HAND_INFO* hand, MELD_INFO* out, int mask,
                                  int capacity) {
  (void)mask;
  const int n = HandTileCount(hand);
  if (n < 2 || capacity <= 0) return 0;
  const TILE_INFO& t0 = hand->tiles[0];
  if (IsHunInfo(t0) || t0.nCode == 0) return 0;
  const TILE_INFO* tiles[3] = {&t0, nullptr, nullptr};
  int found = 1;
  for (int i = 1; i < n && found < 3; ++i) {
    if (hand->tiles[i].nCode != 0 && IsSameKind(hand->tiles[i], t0)) tiles[found++] = &hand->tiles[i];
  }
  if (found < 3) return 0;
  MakeMeld(out, MELD_PUNG, tiles, 3);
  return 1;
}

int CMahJongJudge::GetKongOptions(const HAND_INFO* hand, MELD_INFO* out, int mask,
                                  int capacity) {
  const int n = HandTileCount(hand);
  if (n < 1 || capacity <= 0) return 0;
  const bool selfDrawn = (hand->nFlags & HAND_SITUATION_SELF_DRAWN) != 0;
  if (IsHunInfo(hand->tiles[0]) && !selfDrawn) return 0;
  const bool onlyTileZero = !selfDrawn && !(mask & MELD_OPTION_SPECIAL);
  const int candidates = onlyTileZero ? 1 : n;
  const int melds = ClampCount(hand->nMeldCount, 6);
  int written = 0;
  for (int c = 0; c < candidates && written < capacity; ++c) {
    const TILE_INFO& cand = hand->tiles[c];
    if (cand.nCode == 0) continue;
    const TILE_INFO* tiles[4] = {&cand, nullptr, nullptr, nullptr};
    int found = 1;
    for (int i = c + 1; i < n && found < 4; ++i) {
      if (hand->tiles[i].nCode != 0 && IsSameKind(hand->tiles[i], cand)) tiles[found++] = &hand->tiles[i];
    }
    if (found == 4) {
      MakeMeld(&out[written++], onlyTileZero ? MELD_KONG : MELD_CONCEALED_KONG, tiles, 4);
      continue;
    }
    if (!selfDrawn) continue;
    // An added kong onto the first declared pung of the candidate's kind.
    for (int m = 0; m < melds; ++m) {
      const MELD_INFO& pung = hand->melds[m];
      if (pung.nType != MELD_PUNG || !IsSameKind(pung.tiles[0], cand)) continue;
      const TILE_INFO* added[4] = {&cand, &pung.tiles[0], &pung.tiles[1], &pung.tiles[2]};
      MakeMeld(&out[written++], MELD_KONG, added, 4);
      break;
    }
  }
  return written;
}

int CMahJongJudge::GetSpecialKongOptions(const HAND_INFO* hand, MELD_INFO* out, int mask,
                                         int capacity) {
  (void)mask;
  const int n = HandTileCount(hand);
  if (n < 4 || capacity <= 0) return 0;
  TILE_INFO sorted[17];
  std::memcpy(sorted, hand->tiles, sizeof(TILE_INFO) * n);
  SortTiles(sorted, n);

  int written = 0;
  // Winds give kongs of the four different winds, dragons melds of the three.
  static const struct { int suit, size, spread, type; } SETS[2] = {
      {TILE_SUIT_WIND, 4, 3, MELD_WIND_KONG}, {TILE_SUIT_DRAGON, 3, 2, MELD_DRAGON_SET}};
  for (const auto& set : SETS) {
    const TILE_INFO* left[17];
    int nLeft = 0;
    for (int i = 0; i < n; ++i)
      if (sorted[i].nSuit == set.suit && sorted[i].nCode != 0) left[nLeft++] = &sorted[i];
    if (nLeft < set.size) continue;
    int lo = left[0]->nRank, hi = left[0]->nRank;
    for (int i = 1; i < nLeft; ++i) {
      if (left[i]->nRank < lo) lo = left[i]->nRank;
      if (left[i]->nRank > hi) hi = left[i]->nRank;
    }
    if (static_cast<int64_t>(hi) - lo < set.spread) continue;
    const int rounds = nLeft / set.size;
    for (int round = 0; round < rounds && written < capacity; ++round) {
      const TILE_INFO* taken[17];
      const TILE_INFO* kept[17];
      int nTaken = 0, nKept = 0, prev = -1;
      for (int i = 0; i < nLeft; ++i) {
        if (left[i]->nRank > prev) {
          prev = left[i]->nRank;
          taken[nTaken++] = left[i];
        } else {
          kept[nKept++] = left[i];
        }
      }
      if (nTaken != set.size) break;
      MakeMeld(&out[written++], set.type, taken, nTaken);
      std::memcpy(left, kept, sizeof(kept[0]) * nKept);
      nLeft = nKept;
    }
  }
  return written;
}
