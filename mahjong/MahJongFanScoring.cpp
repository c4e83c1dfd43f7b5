// Checks of the fans that scoring switches on. Each walks the decomposition
// (declared melds first, the pair last) or the declared melds of the hand
// being judged; T is tile 0 of that hand, the winning tile.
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
  if (!j->LocateTile(static_cast<uint32_t>(h->tiles[0].nCode), r->melds, MeldCount(r), at))
    return false;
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
  int n = 0;
  for (int k = 0; k < TILE_KIND_COUNT; ++k)
    if (j->m_DecompCounts.nKindTiles[k] >= 4) ++n;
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
