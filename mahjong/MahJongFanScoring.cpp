// Checks of the fans that scoring switches on. Each walks the decomposition
// (declared melds first, the pair last) or the declared melds of the hand
// being judged; T is tile 0 of that hand, the winning tile.
#include <algorithm>
#include <climits>

#include "mahjong/MahJongJudge.h"

namespace {

int MeldCount(const FAN_RESULT* r) { return ClampCount(r->nMeldCount, 6); }

bool IsPungOrKong(int type) {
  return type == MELD_PUNG || type == MELD_KONG || type == MELD_CONCEALED_KONG;
}

bool IsTerminalOrHonour(const TILE_INFO& t) {
  return t.nSuit == TILE_SUIT_WIND || t.nSuit == TILE_SUIT_DRAGON ||
         (t.nSuit >= 0 && t.nSuit <= 2 && (t.nRank == 0 || t.nRank == 8));
}

// Declared melds of the hand of `type`, of dragons or not.
int CountDeclared(CMahJongJudge* j, int type, bool dragons) {
  const HAND_INFO* h = j->Hand();
  int n = 0;
  for (int i = 0; i < j->DeclaredMeldCount(); ++i) {
    const MELD_INFO& m = h->melds[i];
    if (m.nType == type && (m.tiles[0].nSuit == TILE_SUIT_DRAGON) == dragons) ++n;
  }
  return n;
}

// Finds T in a chow of the decomposition; false on a banker's first-turn
// win, which never counts a wait.
bool LocateWinInChow(CMahJongJudge* j, const FAN_RESULT* r, TILE_PLACE* at) {
  const HAND_INFO* h = j->Hand();
  if (h->nFlags & HAND_SITUATION_BANKER_FIRST) return false;
  if (!j->LocateWinTile(r, at)) return false;
  return r->melds[at->nMeld].nType == MELD_CHOW;
}

// True when a chow of the solver (not declared, not the pair, not T's own)
// of `suit` starts at rank `start`.
bool SolverChowStartsAt(const FAN_RESULT* r, int except, int suit, int start) {
  const int n = MeldCount(r);
  for (int i = r->nDeclaredMeldCount; i < n - 1; ++i) {
    if (i == except || i < 0) continue;
    const MELD_INFO& m = r->melds[i];
    if (m.nType == MELD_CHOW && m.tiles[0].nSuit == suit && m.tiles[0].nRank == start) return true;
  }
  return false;
}

int CheckNone(CMahJongJudge*, FAN_RESULT*) { return 0; }

int CheckAllPungs(CMahJongJudge*, FAN_RESULT* r) {
  int n = 0;
  for (int i = 0; i < MeldCount(r); ++i)
    if (IsPungOrKong(r->melds[i].nType)) ++n;
  return n >= 4 ? 1 : 0;
}

// Replaces the all-pungs fan when every meld was declared.
int CheckAllDeclaredPungs(CMahJongJudge* j, FAN_RESULT* r) {
  if (r->nDeclaredMeldCount != 4 || r->nFanCount[FAN_ALL_PUNGS] <= 0) return 0;
  r->nTotal -= j->m_FanTable[FAN_ALL_PUNGS].nValue * r->nFanCount[FAN_ALL_PUNGS];
  r->nFanCount[FAN_ALL_PUNGS] = 0;
  j->m_FanEnable[FAN_SINGLE_WAIT] = 1;
  return 1;
}

int CheckExposedDragonKongs(CMahJongJudge* j, FAN_RESULT*) {
  return CountDeclared(j, MELD_KONG, true);
}

int CheckConcealedDragonKongs(CMahJongJudge* j, FAN_RESULT*) {
  return CountDeclared(j, MELD_CONCEALED_KONG, true);
}

int CheckDragonPungs(CMahJongJudge*, FAN_RESULT* r) {
  int n = 0;
  for (int i = 0; i < MeldCount(r); ++i) {
    const MELD_INFO& m = r->melds[i];
    if (m.nType == MELD_PUNG && m.tiles[0].nSuit == TILE_SUIT_DRAGON) ++n;
  }
  return n;
}

int CheckFourOfKind(CMahJongJudge* j, FAN_RESULT*) {
  const int32_t* tiles = j->m_DecompCounts.nKindTiles;
  int n = (tiles[32] >= 4) + (tiles[33] >= 4);
  for (int k = 0; k < 32; ++k) n += tiles[k] >= 4;  // in blocks the compiler can vectorize
  // The kong counts come with the hand record: a hand holds at most six
  // melds, so larger or negative counts are taken at the nearest bound.
  const HAND_INFO* h = j->Hand();
  return n - ClampCount(h->nExposedKongCount, 6) - ClampCount(h->nConcealedKongCount, 6);
}

int CheckConcealedKongs(CMahJongJudge* j, FAN_RESULT*) {
  return CountDeclared(j, MELD_CONCEALED_KONG, false);
}

int CheckExposedKongs(CMahJongJudge* j, FAN_RESULT*) { return CountDeclared(j, MELD_KONG, false); }

// T is a 1 or 9 in a chow and is the hand's only terminal or honour.
int CheckSoleTerminal(CMahJongJudge* j, FAN_RESULT* r) {
  TILE_PLACE at;
  if (!LocateWinInChow(j, r, &at) || (at.nRank != 0 && at.nRank != 8)) return 0;
  const int n = MeldCount(r);
  for (int i = 0; i < n; ++i) {
    const int places = i == n - 1 ? 2 : 3;
    for (int p = 0; p < places; ++p) {
      if (i == at.nMeld && p == at.nPlace) continue;
      const TILE_INFO& t = r->melds[i].tiles[p];
      if (t.nCode != 0 && IsTerminalOrHonour(t)) return 0;
    }
  }
  return 1;
}

// Edge wait: T is the 3 ending 1-2-3 or the 7 starting 7-8-9, and no other
// chow would let it complete the other side.
int CheckEdgeWait(CMahJongJudge* j, FAN_RESULT* r) {
  TILE_PLACE at;
  if (!LocateWinInChow(j, r, &at)) return 0;
  const int first = r->melds[at.nMeld].tiles[0].nRank;
  int blocker;
  if (at.nPlace == 2 && first == 0) {
    blocker = 2;  // a 3-4-5 would make the 3 an open end
  } else if (at.nPlace == 0 && first == 6) {
    blocker = 4;  // so would a 5-6-7 for the 7
  } else {
    return 0;
  }
  return SolverChowStartsAt(r, at.nMeld, at.nSuit, blocker) ? 0 : 1;
}

int CheckClosedWait(CMahJongJudge* j, FAN_RESULT* r) {
  TILE_PLACE at;
  if (!LocateWinInChow(j, r, &at) || at.nPlace != 1) return 0;
  const int t = at.nRank;
  if (t - 2 >= 0 && SolverChowStartsAt(r, at.nMeld, at.nSuit, t - 2)) return 0;
  if (t <= 6 && SolverChowStartsAt(r, at.nMeld, at.nSuit, t)) return 0;
  return 1;
}

int CheckSingleWait(CMahJongJudge* j, FAN_RESULT* r) {
  const HAND_INFO* h = j->Hand();
  if (h->nFlags & HAND_SITUATION_BANKER_FIRST) return 0;
  const int n = MeldCount(r);
  const int32_t code = h->tiles[0].nCode;
  if (n == 0 || code == 0) return 0;
  const MELD_INFO& pair = r->melds[n - 1];
  return pair.tiles[0].nCode == code || pair.tiles[1].nCode == code ? 1 : 0;
}

int CheckSpecialMelds(CMahJongJudge* j, FAN_RESULT*) {
  const HAND_INFO* h = j->Hand();
  int n = 0;
  for (int i = 0; i < j->DeclaredMeldCount(); ++i) {
    int type = h->melds[i].nType;
    if (type == MELD_WIND_KONG || type == MELD_DRAGON_SET) ++n;
  }
  return n;
}

}  // namespace

void RegisterScoringFanChecks(FAN_TABLE_ENTRY* table) {
  table[FAN_NO_FAN].pfnCheck = CheckNone;
  table[FAN_ALL_PUNGS].pfnCheck = CheckAllPungs;
  table[FAN_ALL_DECLARED_PUNGS].pfnCheck = CheckAllDeclaredPungs;
  table[FAN_EXPOSED_DRAGON_KONG].pfnCheck = CheckExposedDragonKongs;
  table[FAN_CONCEALED_DRAGON_KONG].pfnCheck = CheckConcealedDragonKongs;
  table[FAN_DRAGON_PUNG].pfnCheck = CheckDragonPungs;
  table[FAN_FOUR_OF_KIND].pfnCheck = CheckFourOfKind;
  table[FAN_CONCEALED_KONG].pfnCheck = CheckConcealedKongs;
  table[FAN_SOLE_TERMINAL].pfnCheck = CheckSoleTerminal;
  table[FAN_EXPOSED_KONG].pfnCheck = CheckExposedKongs;
  table[FAN_EDGE_WAIT].pfnCheck = CheckEdgeWait;
  table[FAN_CLOSED_WAIT].pfnCheck = CheckClosedWait;
  table[FAN_SINGLE_WAIT].pfnCheck = CheckSingleWait;
  table[FAN_SELF_DRAWN].pfnCheck = CheckNone;
  table[FAN_AFTER_KONG_DISCARD].pfnCheck = CheckNone;
  table[FAN_SPECIAL_MELD].pfnCheck = CheckSpecialMelds;
}

// Each check's largest count: a declared meld counts in at most one of the
// slots of declared melds; five melds hold at most five dragon pungs and,
// with at most 20 tiles, five kinds of four; the rest count once. Slot 51
// takes slot 47's points back.
int MaxScoringTotal(const FAN_TABLE_ENTRY* t, int declaredMelds) {
  auto v = [t](int slot) { return std::max(0, static_cast<int>(t[slot].nValue)); };
  const int perDeclared = std::max({v(FAN_EXPOSED_DRAGON_KONG), v(FAN_CONCEALED_DRAGON_KONG),
                                    v(FAN_CONCEALED_KONG), v(FAN_EXPOSED_KONG), v(FAN_SPECIAL_MELD)});
  return v(FAN_ALL_PUNGS) + v(FAN_ALL_DECLARED_PUNGS) + ClampCount(declaredMelds, 6) * perDeclared +
         5 * (v(FAN_DRAGON_PUNG) + v(FAN_FOUR_OF_KIND)) + v(FAN_SOLE_TERMINAL) + v(FAN_EDGE_WAIT) +
         v(FAN_CLOSED_WAIT) + v(FAN_SINGLE_WAIT) + v(FAN_SELF_DRAWN) + v(FAN_AFTER_KONG_DISCARD) +
         v(FAN_LAST_TILE) + v(FAN_KONG_REPLACEMENT) + v(FAN_ROBBED_KONG);
}

// Slots 59, 60, 66, 73 and 111 count the hand's declared melds and no check
// switches them off; slots 44, 45, 46, 79 and 100 follow from the situation
// flags (79 and 100 stay on: no check of the scoring switches them off).
int HandScoringPoints(CMahJongJudge* j) {
  const FAN_TABLE_ENTRY* t = j->m_FanTable;
  const int flags = j->Hand()->nFlags;
  int points = t[FAN_EXPOSED_DRAGON_KONG].nValue * CountDeclared(j, MELD_KONG, true) +
               t[FAN_CONCEALED_DRAGON_KONG].nValue * CountDeclared(j, MELD_CONCEALED_KONG, true) +
               t[FAN_CONCEALED_KONG].nValue * CountDeclared(j, MELD_CONCEALED_KONG, false) +
               t[FAN_EXPOSED_KONG].nValue * CountDeclared(j, MELD_KONG, false) +
               t[FAN_SPECIAL_MELD].nValue * CheckSpecialMelds(j, nullptr);
  if ((flags & HAND_SITUATION_LAST_DRAWS) && (flags & HAND_SITUATION_SELF_DRAWN)) points += t[FAN_LAST_TILE].nValue;
  if (flags & HAND_SITUATION_OWN_KONG) points += t[FAN_KONG_REPLACEMENT].nValue;
  if (flags & HAND_SITUATION_OTHER_KONG) points += t[FAN_ROBBED_KONG].nValue;
  if (flags & HAND_SITUATION_SELF_DRAWN) points += t[FAN_SELF_DRAWN].nValue;
  if (flags & HAND_SITUATION_AFTER_KONG_DISCARD) points += t[FAN_AFTER_KONG_DISCARD].nValue;
  return points;
}

// Beside the hand's points: all pungs (or, with four declared melds, the
// declared pungs that replace it), dragon pungs, kinds of four and one of
// the winning tile's fans (68 switches off 76 and 78, 76 switches off 77
// and 78, 77 switches off 76 and 78, so 68 and 77, or one of the others).
int MaxDecompositionTotal(CMahJongJudge* j, const FAN_RESULT& r, const int32_t* fixedKinds, int wildMeld,
                          bool wildPair, int handPoints) {
  const FAN_TABLE_ENTRY* t = j->m_FanTable;
  // Fans that take points away leave no bound.
  if (handPoints < 0) return INT_MAX;
  for (int slot : {FAN_ALL_PUNGS, FAN_ALL_DECLARED_PUNGS, FAN_DRAGON_PUNG, FAN_FOUR_OF_KIND, FAN_SOLE_TERMINAL,
                   FAN_EDGE_WAIT, FAN_CLOSED_WAIT, FAN_SINGLE_WAIT})
    if (t[slot].nValue < 0) return INT_MAX;
  const int n = MeldCount(&r);
  const int wild = wildMeld >= 0 ? 1 : 0;
  int pungs = wild, dragonPungs = wild;
  for (int i = 0; i < n; ++i) {
    if (i == wildMeld) continue;
    const MELD_INFO& m = r.melds[i];
    if (IsPungOrKong(m.nType)) ++pungs;
    if (m.nType == MELD_PUNG && m.tiles[0].nSuit == TILE_SUIT_DRAGON) ++dragonPungs;
  }
  int fours = 3 * wild + (wildPair ? 1 : 0) + (fixedKinds[32] >= 4) + (fixedKinds[33] >= 4);
  for (int k = 0; k < 32; ++k) fours += fixedKinds[k] >= 4;  // in blocks the compiler can vectorize
  const HAND_INFO* h = j->Hand();
  fours -= ClampCount(h->nExposedKongCount, 6) + ClampCount(h->nConcealedKongCount, 6);
  int more = 0;
  if (pungs >= 4) more += r.nDeclaredMeldCount == 4 ? t[FAN_ALL_DECLARED_PUNGS].nValue : t[FAN_ALL_PUNGS].nValue;
  more += dragonPungs * t[FAN_DRAGON_PUNG].nValue + std::max(0, fours) * t[FAN_FOUR_OF_KIND].nValue;
  more += std::max(t[FAN_SOLE_TERMINAL].nValue + t[FAN_CLOSED_WAIT].nValue,
                   std::max({t[FAN_EDGE_WAIT].nValue, t[FAN_CLOSED_WAIT].nValue, t[FAN_SINGLE_WAIT].nValue}));
  const int total = handPoints + more;
  return handPoints == 0 ? std::max(total, static_cast<int>(t[FAN_NO_FAN].nValue)) : total;
}

// The waits (slots 76 and 77) look at the solver's chows of the winning
// tile's suit that start at 2 or 4 (a 3 ending 1-2-3, a 7 starting
// 7-8-9), or two ranks below the middle tile or at it.
void ViewWaits(CMahJongJudge* j, const FAN_RESULT& r, WILD_PART_VIEW* view) {
  view->waitSuit = -1;
  view->waitStarts = 0;
  TILE_PLACE at;
  if (!LocateWinInChow(j, &r, &at)) return;
  const int first = r.melds[at.nMeld].tiles[0].nRank;
  int starts = 0;
  if (at.nPlace == 2 && first == 0) starts |= 1 << 2;
  if (at.nPlace == 0 && first == 6) starts |= 1 << 4;
  if (at.nPlace == 1) {
    if (at.nRank - 2 >= 0 && at.nRank - 2 <= 6) starts |= 1 << (at.nRank - 2);
    if (at.nRank >= 0 && at.nRank <= 6) starts |= 1 << at.nRank;
  }
  view->waitSuit = at.nSuit;
  view->waitStarts = starts;
}

int WildPartKey(const MELD_INFO& m, bool pair, const WILD_PART_VIEW& view) {
  const int32_t* kinds = view.fixedKinds;
  const int s = m.tiles[0].nSuit, rank = m.tiles[0].nRank;
  if (!IsCountedKind(s, rank)) return -1;
  const int k = KindIndexOf(s, rank);
  int fours = 0, key = 0;
  if (m.nType == MELD_CHOW && !pair) {
    if (s > 2 || rank > 6) return -1;
    for (int d = 0; d < 3; ++d) fours += kinds[k + d] == 3;
    if (rank == 0 || rank == 6) key |= 1;  // a 1 or a 9
    if (s == view.waitSuit && (view.waitStarts >> rank & 1)) key |= 2;
  } else if (m.nType == (pair ? MELD_PAIR : MELD_PUNG)) {
    fours = pair ? (kinds[k] == 2 || kinds[k] == 3) : (kinds[k] >= 1 && kinds[k] <= 3);
    if (IsTerminalOrHonour(m.tiles[0])) key |= 1;
    if (!pair) key |= s == TILE_SUIT_DRAGON ? 8 : 4;
  } else {
    return -1;
  }
  return key | fours << 4;
}
