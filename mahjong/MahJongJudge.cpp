#include "mahjong/MahJongJudge.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "mahjong/MahJongShape.h"

namespace {

const uint32_t NO_HUN = 0xFFFF;
const int32_t PLACEHOLDER = 0xCCCC;

// A tile the judge can count: a real code of a number suit, wind or dragon.
bool IsJudgeTile(const TILE_INFO& t) {
  return t.nCode != 0 && IsCountedKind(t.nSuit, t.nRank);
}

// A declared chow, pung or exposed kong: a hand without one never wins.
bool HasOpenMeld(const HAND_INFO& hand, int declared) {
  for (int i = 0; i < declared; ++i) {
    const int type = hand.melds[i].nType;
    if (type == MELD_CHOW || type == MELD_PUNG || type == MELD_KONG) return true;
  }
  return false;
}

// Kind index by a code's suit and rank bits; NO_KIND where the judge counts
// none (the spare entry of a count table).
const int NO_KIND = TILE_KIND_COUNT;
struct CODE_KINDS {
  int8_t kind[256];
  CODE_KINDS() {
    for (int i = 0; i < 256; ++i)
      kind[i] = static_cast<int8_t>(IsCountedKind(i >> 4, i & 15) ? KindIndexOf(i >> 4, i & 15) : NO_KIND);
  }
};
const CODE_KINDS CODE_KIND_TABLE;

int CodeKind(int32_t code) {
  return code == 0 ? NO_KIND : CODE_KIND_TABLE.kind[(static_cast<uint32_t>(code) >> 4) & 0xFF];
}

// Adds the kinds (by code) of the n tiles and of every tile of the declared
// melds to copies (kind index, and a spare entry for the rest); true when a
// kind then has more than four.
bool CountCodeKinds(const HAND_INFO& hand, const TILE_INFO* tiles, int n, int8_t* copies) {
  for (int i = 0; i < n; ++i) ++copies[CodeKind(tiles[i].nCode)];
  const int melds = ClampCount(hand.nMeldCount, 6);
  for (int m = 0; m < melds; ++m)
    for (const TILE_INFO& t : hand.melds[m].tiles) ++copies[CodeKind(t.nCode)];
  int more = (copies[32] > 4) | (copies[33] > 4);
  for (int k = 0; k < 32; ++k) more |= copies[k] > 4;  // in blocks the compiler can vectorize
  return more != 0;
}

// Whether a tile of the hand carries the copy bits of the kind codes that
// the ready-hand hints try as tile 0, so that the fan checks, which find
// the winning tile by its code, could take it for that tile.
bool HasKindCopyBits(const HAND_INFO& hand, int n) {
  auto kindCopy = [](const TILE_INFO& t) { return TileCopy(static_cast<uint32_t>(t.nCode)) == 0xF; };
  for (int i = 0; i < n; ++i)
    if (kindCopy(hand.tiles[i])) return true;
  const int melds = ClampCount(hand.nMeldCount, 6);
  for (int m = 0; m < melds; ++m)
    for (const TILE_INFO& t : hand.melds[m].tiles)
      if (kindCopy(t)) return true;
  return false;
}

}  // namespace

const HAND_INFO CMahJongJudge::s_EmptyHand = {};

// What the decomposition search keeps of the best decomposition.
struct CMahJongJudge::SEARCH_BEST {
  FAN_RESULT* result;  // receives it when its total is above 0; null for the total alone
  bool found;          // a decomposition met the shape rules
  bool nonNegative;    // one of those scored 0 or more
  bool have;
  int total;
  int noHunCount;      // its count of the fan of a hand without wild tiles

  explicit SEARCH_BEST(FAN_RESULT* r)
      : result(r), found(false), nonNegative(false), have(false), total(0), noHunCount(0) {}
  int Answer() const { return nonNegative ? JUDGE_WIN : (found ? JUDGE_NEGATIVE : JUDGE_NO_WIN); }
};

CMahJongJudge::CMahJongJudge(int modeValue)
    : m_nModeFlag(0),
      m_nModeValue(modeValue),
      m_nHunTile(NO_HUN),
      m_nStandardFans(81),
      m_nHandTiles(14),
      m_nHandMelds(5),
      m_pHand(nullptr),
      m_pScoring(nullptr),
      m_nWinFound(-1),
      m_WinPlace(),
      m_bResolving(false),
      m_bWinPlaceKept(false),
      m_nChangingMeld(-1),
      m_nChangingPair(-1),
      m_nDeclaredShape(0),
      m_nTotalBound(0),
      m_nHandPoints(0) {
  std::memset(&m_HandCounts, 0, sizeof(m_HandCounts));
  std::memset(m_FanTable, 0, sizeof(m_FanTable));
  std::memset(&m_DecompCounts, 0, sizeof(m_DecompCounts));
  std::memset(&m_DecompMelds, 0, sizeof(m_DecompMelds));
  std::memset(m_FanEnable, 0, sizeof(m_FanEnable));
  std::memset(m_Kinds, 0, sizeof(m_Kinds));
  std::memset(&m_Work, 0, sizeof(m_Work));
  std::memset(&m_ResolveCounts, 0, sizeof(m_ResolveCounts));
  std::memset(&m_ResolveMelds, 0, sizeof(m_ResolveMelds));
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
  int8_t copies[TILE_KIND_COUNT + 1] = {};
  return CountCodeKinds(hand, hand.tiles, ClampCount(tileCount, 17), copies);
}

void CMahJongJudge::SortTiles(TILE_INFO* tiles, int n) { SortByKey(tiles, n); }

// Insertion sort: stable, so tiles of one kind keep their order and the
// tested tile (tile 0) comes first among equals. Keys are wide: a record
// from outside may hold any suit and rank. Records up to a hand's size are
// sorted by index with their keys, then moved once.
void CMahJongJudge::SortByKey(TILE_INFO* tiles, int n) const {
  if (!tiles || n < 2) return;
  if (n > 17) {
    for (int i = 1; i < n; ++i) {
      const TILE_INFO t = tiles[i];
      const int64_t key = SortKey(t);
      int j = i - 1;
      for (; j >= 0 && SortKey(tiles[j]) > key; --j) tiles[j + 1] = tiles[j];
      tiles[j + 1] = t;
    }
    return;
  }
  int64_t keys[17];
  uint8_t order[17];
  for (int i = 0; i < n; ++i) {
    const int64_t key = SortKey(tiles[i]);
    int j = i - 1;
    for (; j >= 0 && keys[j] > key; --j) {
      keys[j + 1] = keys[j];
      order[j + 1] = order[j];
    }
    keys[j + 1] = key;
    order[j + 1] = static_cast<uint8_t>(i);
  }
  TILE_INFO copy[17];
  std::memcpy(copy, tiles, sizeof(TILE_INFO) * n);
  for (int i = 0; i < n; ++i) tiles[i] = copy[order[i]];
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
  if (declared < 0 || declared > 4 || n != m_nHandTiles - 3 * declared || n > CMahJongSplitter::MAX_TILES)
    return JUDGE_NO_WIN;
  for (int i = 0; i < n; ++i) {
    // Flowers and seasons still among the concealed tiles, or a tile that
    // is no tile at all, make no win.
    if (!IsJudgeTile(hand->tiles[i])) return JUDGE_NO_WIN;
  }
  // A fifth copy of a kind cannot be at the table: nothing to search.
  if (HasMoreThanFourOfAKind(*hand, n)) return JUDGE_NO_WIN;

  for (int i = 0; i < declared; ++i) result->melds[i] = hand->melds[i];
  result->nDeclaredMeldCount = declared;
  if (!HasOpenMeld(*hand, declared)) return JUDGE_NO_WIN;

  TILE_INFO sorted[CMahJongSplitter::MAX_TILES];
  std::memcpy(sorted, hand->tiles, sizeof(TILE_INFO) * n);
  SortByKey(sorted, n);
  SEARCH_BEST best(result);
  return JudgeSorted(hand, sorted, n, &best);
}

int CMahJongJudge::JudgeSorted(const HAND_INFO* hand, const TILE_INFO* sorted, int n, SEARCH_BEST* best) {
  m_pHand = hand;
  CMahJongJudge::CountTiles(sorted, n, &m_HandCounts);
  const int declared = hand->nMeldCount;
  // The working record holds the declared melds; the search writes the
  // solver's melds after them and the scoring the fans.
  for (int i = 0; i < declared; ++i) m_Work.melds[i] = hand->melds[i];
  m_Work.nDeclaredMeldCount = declared;
  m_Work.nMeldCount = m_nHandMelds;
  m_nDeclaredShape = ShapeMarks(m_Work.melds, 0, declared, ClampCount(m_Work.nMeldCount, 6));
  m_nTotalBound = std::max(m_FanTable[FAN_NO_FAN].nValue, MaxScoringTotal(m_FanTable, declared));
  m_nHandPoints = HandScoringPoints(this);
  SearchDecompositions(sorted, n, n - m_HandCounts.nHunCount, best);
  m_pHand = nullptr;
  return best->Answer();
}

// Tries every candidate pair and every split of the rest; keeps the first
// decomposition of the highest total among those meeting the shape rules.
// Once one of them reaches the highest total any decomposition of the hand
// can have, nothing later can replace it and the search ends.
void CMahJongJudge::SearchDecompositions(const TILE_INFO* sorted, int n, int nonHun, SEARCH_BEST* best) {
  const int hun = n - nonHun;
  const int declared = m_Work.nDeclaredMeldCount;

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

    // Tiles that split into no melds at all give the solver nothing to find.
    int8_t kinds[TILE_KIND_COUNT] = {};
    for (int k = 0; k < restNonHun; ++k) ++kinds[KindIndexOf(rest[k].nSuit, rest[k].nRank)];
    if (!CanMakeMelds(kinds, restHun)) continue;
    if (!m_Splitter.Solve(pair, rest, restNonHun, restHun)) continue;
    for (int leaf = 0; leaf < m_Splitter.GetLeafCount(); ++leaf) {
      int count = 0;
      if (!m_Splitter.GetSolution(leaf, &m_Work.melds[declared], 6 - declared, &count)) continue;
      if (declared + count != m_nHandMelds) continue;
      // The parts the wild-tile choices leave alone already decide, when
      // they lack more number suits than there are such parts to add
      // them, that no choice meets the shape rules: the solution is not
      // scored, as none of its choices could count.
      const int melds = ClampCount(m_Work.nMeldCount, 6);
      const MELD_INFO& solvedPair = m_Work.melds[melds - 1];
      const bool hunPair = IsHunInfo(solvedPair.tiles[0]) && IsHunInfo(solvedPair.tiles[1]);
      const bool allHun = declared < melds - 1 && m_Work.melds[declared].nType == MELD_ALL_WILD;
      const int fixed = m_nDeclaredShape | ShapeMarks(m_Work.melds, declared + allHun, melds - hunPair, melds);
      const int missingSuits = SuitsMissing(fixed);
      if (missingSuits > static_cast<int>(hunPair) + static_cast<int>(allHun)) continue;
      if (!hunPair && !allHun && fixed != SHAPE_ALL) continue;
      m_nChangingMeld = allHun ? declared : -1;
      m_nChangingPair = hunPair ? melds - 1 : -1;
      // Once the answer is settled, a solution that cannot score above the
      // best is passed over; the wild-tile choices stop at the highest
      // total the solution can have. Both read the counts of the melds
      // that the choices leave alone.
      int bound = m_nTotalBound;
      const bool counted = best->nonNegative || hunPair || allHun;
      if (counted) {
        CountFixedMelds();
        bound = std::min(bound, MaxDecompositionTotal(this, m_Work, m_ResolveCounts.nKindTiles, m_nChangingMeld,
                                                      hunPair, m_nHandPoints));
        if (best->nonNegative && bound <= best->total) continue;
      }
      ResolveHunMelds(bound, counted);
      int marks = fixed;
      if (allHun) marks |= ShapeMarks(m_Work.melds, declared, declared + 1, melds);
      if (hunPair) marks |= ShapeMarks(m_Work.melds, melds - 1, melds, melds);
      if (marks != SHAPE_ALL) continue;
      best->found = true;
      if (m_Work.nTotal >= 0) best->nonNegative = true;
      if (!best->have || m_Work.nTotal > best->total) {
        best->have = true;
        best->total = m_Work.nTotal;
        best->noHunCount = m_Work.nFanCount[FAN_NO_HUN];
        if (best->result && m_Work.nTotal > 0) *best->result = m_Work;
      }
      if (best->nonNegative && best->total >= m_nTotalBound) return;
    }
  }
}

// Scores every choice for a pair of two wild tiles (each kind) and for an
// all-wild meld (each chow, then each pung) and leaves m_Work with the first
// best choice, its fans and its total. The choices stop at one that reaches
// the highest total the hand can have.
void CMahJongJudge::CountFixedMelds() {
  std::memset(&m_ResolveCounts, 0, sizeof(m_ResolveCounts));
  std::memset(&m_ResolveMelds, 0, sizeof(m_ResolveMelds));
  m_ResolveCounts.bNoChow = m_HandCounts.bNoChow;
  const int n = ClampCount(m_Work.nMeldCount, 6);
  for (int i = 0; i < n; ++i)
    if (i != m_nChangingMeld && i != m_nChangingPair)
      CMahJongJudge::CountMelds(&m_Work.melds[i], 1, &m_ResolveMelds, &m_ResolveCounts);
}

void CMahJongJudge::ResolveHunMelds(int bound, bool counted) {
  FAN_RESULT* work = &m_Work;
  const int pairIndex = work->nMeldCount - 1;
  MELD_INFO& pair = work->melds[pairIndex];
  const bool hunPair = IsHunInfo(pair.tiles[0]) && IsHunInfo(pair.tiles[1]);
  const int first = work->nDeclaredMeldCount;
  MELD_INFO* allHun =
      (first < pairIndex && work->melds[first].nType == MELD_ALL_WILD) ? &work->melds[first]
                                                                       : nullptr;
  if (!hunPair && !allHun) {
    m_bResolving = counted;  // the counts of every meld are ready
    ScoreCounted(work);
    m_bResolving = false;
    return;
  }

  auto choose = [&](int p, int c) {
    if (hunPair) {
      AssignHunKind(&pair.tiles[0], m_Kinds[p]);
      AssignHunKind(&pair.tiles[1], m_Kinds[p]);
    }
    if (!allHun) return;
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
  };
  // The other melds are counted once for all choices.
  m_nChangingMeld = allHun ? first : -1;
  m_nChangingPair = hunPair ? pairIndex : -1;
  if (!counted) CountFixedMelds();
  m_bResolving = true;
  m_bWinPlaceKept = false;
  const bool winPlaceStays = !IsHunInfo(Hand()->tiles[0]);
  // With one wild-only part and the winning tile in place, a choice whose
  // key an earlier choice had scores as that one did and cannot replace it.
  const bool keyed = winPlaceStays && hunPair != (allHun != nullptr);
  WILD_PART_VIEW view = {m_ResolveCounts.nKindTiles, -1, 0};
  if (keyed) ViewWaits(this, *work, &view);
  uint64_t seenKeys = 0;

  const int pairPasses = hunPair ? TILE_KIND_COUNT : 1;
  const int choices = allHun ? 21 + TILE_KIND_COUNT : 1;
  int bestP = -1, bestC = -1, bestTotal = 0, lastP = 0, lastC = 0;
  for (int p = 0; p < pairPasses && !(bestP >= 0 && bestTotal >= bound); ++p) {
    for (int c = 0; c < choices; ++c) {
      choose(p, c);
      if (keyed) {
        const int key = WildPartKey(allHun ? *allHun : pair, hunPair, view);
        if (key >= 0 && key < 64) {
          if (seenKeys >> key & 1) continue;
          seenKeys |= uint64_t(1) << key;
        }
      }
      ScoreCounted(work);
      m_bWinPlaceKept = winPlaceStays;
      lastP = p;
      lastC = c;
      if (bestP < 0 || work->nTotal > bestTotal) {
        bestP = p;
        bestC = c;
        bestTotal = work->nTotal;
        if (bestTotal >= bound) break;
      }
    }
  }
  // Back to the best choice: its melds, and its fans unless it was scored
  // last.
  if (lastP != bestP || lastC != bestC) {
    choose(bestP, bestC);
    ScoreCounted(work);
  } else if (keyed) {
    choose(bestP, bestC);
  }
  m_bResolving = false;
  m_bWinPlaceKept = false;
}

namespace {

// A tile's shape marks by suit (0 to 4) and rank, every rank from 15 on
// marked alike; meld types' marks by type.
struct SHAPE_TABLES {
  uint8_t tile[5][16];
  uint8_t type[10];
  SHAPE_TABLES() : tile(), type() {
    for (int s = 0; s < 3; ++s)
      for (int r = 0; r < 16; ++r) tile[s][r] = static_cast<uint8_t>((SHAPE_CHARACTERS << s) | (r == 0 || r == 8 ? SHAPE_TERMINAL : 0));
    for (int r = 0; r < 16; ++r) {
      tile[TILE_SUIT_WIND][r] = SHAPE_TERMINAL;
      tile[TILE_SUIT_DRAGON][r] = SHAPE_TERMINAL | SHAPE_PUNG_OR_DRAGON;
    }
    type[MELD_PUNG] = type[MELD_KONG] = type[MELD_CONCEALED_KONG] = SHAPE_PUNG_OR_DRAGON;
    type[MELD_WIND_KONG] = type[MELD_DRAGON_SET] = SHAPE_PUNG_OR_DRAGON | SHAPE_TERMINAL;
  }
};
const SHAPE_TABLES SHAPE;

}  // namespace

int ShapeMarks(const MELD_INFO* melds, int from, int to, int n) {
  int marks = 0;
  for (int i = from; i < to; ++i) {
    const MELD_INFO& m = melds[i];
    if (static_cast<uint32_t>(m.nType) < 10) marks |= SHAPE.type[m.nType];
    const int places = i == n - 1 ? 2 : 3;
    for (int p = 0; p < places; ++p) {
      const TILE_INFO& t = m.tiles[p];
      if (t.nCode == 0 || static_cast<uint32_t>(t.nSuit) > 4) continue;
      marks |= SHAPE.tile[t.nSuit][std::min(static_cast<uint32_t>(t.nRank), 15u)];
    }
  }
  return marks;
}

int SuitsMissing(int marks) {
  return !(marks & SHAPE_CHARACTERS) + !(marks & SHAPE_BAMBOO) + !(marks & SHAPE_DOTS);
}

bool MeetsShapeRules(const FAN_RESULT& r) {
  const int n = ClampCount(r.nMeldCount, 6);
  return ShapeMarks(r.melds, 0, n, n) == SHAPE_ALL;
}

int CMahJongJudge::GetReadyHints(HAND_INFO* hand, std::vector<READY_HINT>* hints) {
  if (!hand) return 2;
  int n = hand->nTileCount;
  if (n < 1 || n > m_nHandTiles) return 2;
  bool onlyTileZero = false;
  if (n % 3 == 1) {
    SortByKey(&hand->tiles[1], n);
    hand->tiles[0].nCode = PLACEHOLDER;
    hand->tiles[0].nSuit = PLACEHOLDER;
    hand->tiles[0].nRank = PLACEHOLDER;
    hand->nTileCount = ++n;
    onlyTileZero = true;
  } else {
    SortByKey(hand->tiles, n);
  }
  m_pHand = nullptr;
  if (HasMoreThanFourOfAKind(*hand, n)) return 2;
  // What makes every trial no win, whichever tile is discarded and tried.
  const int declared = hand->nMeldCount;
  if (declared < 0 || declared > 4 || n != m_nHandTiles - 3 * declared || n > CMahJongSplitter::MAX_TILES ||
      !HasOpenMeld(*hand, declared))
    return 2;

  // Discards of one kind wait alike (the hand is sorted, so they follow one
  // another), unless a tile of the hand could be taken for a tried tile.
  const bool sameKindWaitAlike = !HasKindCopyBits(*hand, n);
  bool qualifying = false, below = false;
  READY_HINT hint;
  int tried = -1;
  const int candidates = onlyTileZero ? 1 : n;
  for (int c = 0; c < candidates; ++c) {
    if (IsHunInfo(hand->tiles[c])) continue;
    const TILE_INFO discard = hand->tiles[c];
    const TILE_INFO* last = tried >= 0 ? &hand->tiles[tried] : nullptr;
    const bool alike = sameKindWaitAlike && last && discard.nCode != 0 && last->nCode != 0 &&
                       IsSameKindCode(discard.nCode, last->nCode) && IsSameKind(discard, *last);
    if (!alike) {
      hand->tiles[c] = hand->tiles[0];
      hand->tiles[0] = discard;
      std::memset(&hint, 0, sizeof(hint));
      TryWaits(hand, n, &hint, &qualifying, &below);
      hand->tiles[0] = hand->tiles[c];
      hand->tiles[c] = discard;
    }
    tried = c;
    hint.nDiscard = discard.nCode;
    if (hint.nWaitCount > 0 && hints) hints->push_back(hint);
  }
  m_pHand = nullptr;
  return qualifying ? 0 : (below ? 1 : 2);
}

// Tile 0 of the hand is the test place, tiles 1 to n - 1 the rest. A kind
// is judged only when its trial can win: the rest are real tiles, it would
// not be a fifth copy, and the tiles split into melds and a pair at all.
void CMahJongJudge::TryWaits(HAND_INFO* hand, int n, READY_HINT* hint, bool* qualifying, bool* below) {
  const int rest = n - 1;
  for (int i = 1; i < n; ++i)
    if (!IsJudgeTile(hand->tiles[i])) return;
  TILE_INFO sorted[CMahJongSplitter::MAX_TILES];
  std::memcpy(&sorted[1], &hand->tiles[1], sizeof(TILE_INFO) * rest);
  SortByKey(&sorted[1], rest);
  int8_t copies[TILE_KIND_COUNT + 1] = {}, kinds[TILE_KIND_COUNT] = {};
  CountCodeKinds(*hand, &hand->tiles[1], rest, copies);
  int jokers = 0;
  for (int i = 1; i < n; ++i) {
    if (IsHunInfo(sorted[i]))
      ++jokers;
    else
      ++kinds[KindIndexOf(sorted[i].nSuit, sorted[i].nRank)];
  }
  CShapeBase shape;
  if (jokers == 0) shape.Prepare(kinds);

  const int flowers = ClampCount(hand->nFlowerCount, 8);
  const int noHunValue = m_FanTable[FAN_NO_HUN].nValue;
  for (int k = 0; k < TILE_KIND_COUNT; ++k) {
    const TILE_INFO& kind = m_Kinds[k];
    if (IsHunKind(kind.nSuit, kind.nRank) || copies[k] >= 4) continue;
    bool splits;
    if (jokers == 0) {
      splits = shape.CanCompleteWith(k);
    } else {
      ++kinds[k];
      splits = CanMakeMeldsAndPair(kinds, jokers);
      --kinds[k];
    }
    if (!splits) continue;
    hand->tiles[0] = kind;
    // The stable sort of tile 0 and the rest: tile 0 before its equals.
    const int64_t key = SortKey(kind);
    int at = 1;
    while (at < n && SortKey(sorted[at]) < key) ++at;
    std::memmove(&sorted[0], &sorted[1], sizeof(TILE_INFO) * (at - 1));
    sorted[at - 1] = kind;
    SEARCH_BEST best(nullptr);
    const int verdict = JudgeSorted(hand, sorted, n, &best);
    std::memmove(&sorted[1], &sorted[0], sizeof(TILE_INFO) * (at - 1));
    if (verdict == JUDGE_WIN) {
      // A judged result keeps its best decomposition only above 0.
      const int total = best.total > 0 ? best.total : 0;
      const int noHun = best.total > 0 ? best.noHunCount : 0;
      if (total - noHunValue * noHun - flowers >= hand->nMinFan) {
        hint->waits[hint->nWaitCount].nTile = kind.nCode;
        hint->waits[hint->nWaitCount].nFan = total;
        ++hint->nWaitCount;
        *qualifying = true;
      } else {
        *below = true;
      }
    } else if (verdict == JUDGE_NEGATIVE) {
      *below = true;
    }
  }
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
