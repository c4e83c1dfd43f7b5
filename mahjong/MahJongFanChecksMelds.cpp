// Checks of the dormant fan slots that read meld patterns: pungs and chows
// by suit and rank from the meld count table, and the five melds of the
// decomposition (declared melds first, the pair last).
#include "mahjong/MahJongFanChecks.h"

using namespace fan_checks;

namespace {

bool IsPungType(int type) { return type == MELD_PUNG || type == MELD_KONG || type == MELD_CONCEALED_KONG; }

int Pungs(const CMahJongJudge* j) { return MeldTable(j).nPungs; }
int Chows(const CMahJongJudge* j) { return MeldTable(j).nChows; }

bool AllPungs(const CMahJongJudge* j, int base, int count) {
  for (int i = 0; i < count; ++i)
    if (MeldTable(j).nPungAt[base + i] <= 0) return false;
  return true;
}
int DragonPungs(const CMahJongJudge* j) {
  int n = 0;
  for (int d = 0; d < 3; ++d)
    if (MeldTable(j).nPungAt[DRAGON_PUNGS + d] > 0) ++n;
  return n;
}
// Melds among the first `n` whose first tile is a wind.
int WindMelds(const FAN_RESULT* r, int n) {
  int winds = 0;
  for (int i = 0; i < n; ++i)
    if (r->melds[i].tiles[0].nSuit == TILE_SUIT_WIND) ++winds;
  return winds;
}

// "Pung" or "chow" at (suit, rank) of the meld count table.
typedef int (*AT)(const CMahJongJudge*, int suit, int rank);

// Number suits with a meld at the rank.
int SuitsAt(const CMahJongJudge* j, AT at, int rank) {
  int n = 0;
  for (int s = 0; s <= 2; ++s)
    if (at(j, s, rank) > 0) ++n;
  return n;
}

// Melds at ranks start, start + step, ... (`count` of them), each in some
// number suit; with `allSuits`, the suits chosen must cover all three.
bool RunInSomeSuit(const CMahJongJudge* j, AT at, int start, int step, int count, bool allSuits) {
  int choices = 1;
  for (int i = 0; i < count; ++i) choices *= 3;
  for (int c = 0; c < choices; ++c) {
    int used = 0, pick = c;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i, pick /= 3) {
      ok = at(j, pick % 3, start + i * step) > 0;
      used |= 1 << (pick % 3);
    }
    if (ok && (!allSuits || used == 7)) return true;
  }
  return false;
}
// Three melds at start, start + step, start + 2 * step in three different suits.
bool RunInThreeSuits(const CMahJongJudge* j, AT at, int start, int step) {
  static const int ORDERS[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& o : ORDERS)
    if (at(j, o[0], start) > 0 && at(j, o[1], start + step) > 0 && at(j, o[2], start + 2 * step) > 0)
      return true;
  return false;
}
// A run of `count` melds stepping by `step` somewhere in one number suit
// that holds at least `minTiles` tiles.
bool RunInOneSuit(const CMahJongJudge* j, AT at, int step, int count, int minTiles) {
  for (int s = 0; s <= 2; ++s) {
    if (Tiles(j).nSuitTiles[s] < minTiles) continue;
    for (int start = 0; start + step * (count - 1) <= 8; ++start) {
      int i = 0;
      while (i < count && at(j, s, start + i * step) > 0) ++i;
      if (i == count) return true;
    }
  }
  return false;
}

// ---- honour pungs

int CheckBigFourWinds(CMahJongJudge* j, FAN_RESULT*) { return AllPungs(j, WIND_PUNGS, 4) ? 1 : 0; }
int CheckBigThreeDragons(CMahJongJudge* j, FAN_RESULT*) { return DragonPungs(j) == 3 ? 1 : 0; }

int CheckLittleFourWinds(CMahJongJudge* j, FAN_RESULT* r) {
  for (int w = 0; w < 4; ++w)
    if (Tiles(j).nKindTiles[WIND_KINDS + w] <= 0) return 0;
  const MELD_INFO* pair = Pair(r);
  return pair && pair->tiles[0].nSuit == TILE_SUIT_WIND ? 1 : 0;
}

int CheckLittleThreeDragons(CMahJongJudge* j, FAN_RESULT* r) {
  const MELD_INFO* pair = Pair(r);
  if (DragonPungs(j) != 2 || !pair || pair->tiles[0].nSuit != TILE_SUIT_DRAGON) return 0;
  const int rank = pair->tiles[0].nRank;
  return rank >= 0 && rank <= 2 && MeldTable(j).nPungAt[DRAGON_PUNGS + rank] == 0 ? 1 : 0;
}

int CheckTwoDragonPungs(CMahJongJudge* j, FAN_RESULT*) { return DragonPungs(j) == 2 ? 1 : 0; }

int CheckThreeWindMelds(CMahJongJudge*, FAN_RESULT* r) {
  return Melds(r) > 0 && WindMelds(r, Melds(r) - 1) == 3 ? 1 : 0;
}

// Pungs of all four winds and a pair of green dragons.
int CheckWindsAndGreen(CMahJongJudge* j, FAN_RESULT* r) {
  const MELD_INFO* pair = Pair(r);
  return AllPungs(j, WIND_PUNGS, 4) && pair && pair->tiles[0].nSuit == TILE_SUIT_DRAGON &&
                 pair->tiles[0].nRank == 1 ? 1 : 0;
}

// ---- concealed pungs

// Declared concealed kongs plus the solver's pungs not completed by a discard.
int ConcealedPungs(const CMahJongJudge* j, const FAN_RESULT* r) {
  const HAND_INFO* h = j->Hand();
  int n = DeclaredOfType(j, MELD_CONCEALED_KONG);
  const bool selfDrawn = (h->nFlags & HAND_SITUATION_SELF_DRAWN) != 0;
  for (int i = Declared(r); i < Melds(r) - 1; ++i) {
    const MELD_INFO& m = r->melds[i];
    if (!IsPungType(m.nType)) continue;
    bool holdsWin = false;
    for (int p = 0; p < 4; ++p)
      if (m.tiles[p].nCode != 0 && m.tiles[p].nCode == h->tiles[0].nCode) holdsWin = true;
    if (selfDrawn || !holdsWin) ++n;
  }
  return n;
}

int CheckThreeConcealedPungs(CMahJongJudge* j, FAN_RESULT* r) { return ConcealedPungs(j, r) >= 3 ? 1 : 0; }
int CheckTwoConcealedPungs(CMahJongJudge* j, FAN_RESULT* r) { return ConcealedPungs(j, r) == 2 ? 1 : 0; }

// Four concealed pungs: every declared meld a concealed kong, and won by
// drawing or on the pair; a win on a discard also switches off the single wait.
int CheckFourConcealedPungs(CMahJongJudge* j, FAN_RESULT* r) {
  const HAND_INFO* h = j->Hand();
  if (Pungs(j) != 4 || DeclaredOfType(j, MELD_CONCEALED_KONG) != j->DeclaredMeldCount()) return 0;
  const bool selfDrawn = (h->nFlags & HAND_SITUATION_SELF_DRAWN) != 0;
  const MELD_INFO* pair = Pair(r);
  const bool onPair = pair && h->tiles[0].nCode != 0 &&
                      (pair->tiles[0].nCode == h->tiles[0].nCode || pair->tiles[1].nCode == h->tiles[0].nCode);
  if (!selfDrawn && !onPair) return 0;
  if (!selfDrawn) j->m_FanEnable[FAN_SINGLE_WAIT] = 0;
  return 1;
}

// ---- melds of one suit

// Suit of the first meld, -1 unless a number suit.
int FirstMeldSuit(const FAN_RESULT* r) {
  const int s = Melds(r) > 0 ? r->melds[0].tiles[0].nSuit : -1;
  return IsNumberSuit(s) ? s : -1;
}

int CheckFourSameChows(CMahJongJudge* j, FAN_RESULT* r) {
  const int s = FirstMeldSuit(r);
  if (Chows(j) != 4 || s < 0 || r->melds[0].nType != MELD_CHOW) return 0;
  return ChowAt(j, s, r->melds[0].tiles[0].nRank) == 4 ? 1 : 0;
}

// Four pungs stepping up from the lowest pung of the first meld's suit.
int CheckFourStepPungs(CMahJongJudge* j, FAN_RESULT* r) {
  const int s = FirstMeldSuit(r);
  if (Pungs(j) < 4 || s < 0) return 0;
  int low = 0;
  while (low <= 8 && PungAt(j, s, low) == 0) ++low;
  if (low > 5) return 0;
  for (int i = 0; i < 4; ++i)
    if (PungAt(j, s, low + i) == 0) return 0;
  return 1;
}

int CheckFourStepChows(CMahJongJudge* j, FAN_RESULT* r) {
  const int s = FirstMeldSuit(r);
  if (Chows(j) != 4 || s < 0) return 0;
  for (int start = 0; start <= 3; ++start) {
    int i = 0;
    while (i < 4 && ChowAt(j, s, start + i) > 0) ++i;
    if (i == 4) return 1;
  }
  return ChowAt(j, s, 0) && ChowAt(j, s, 2) && ChowAt(j, s, 4) && ChowAt(j, s, 6) ? 1 : 0;
}

int CheckThreeSameChows(CMahJongJudge* j, FAN_RESULT*) {
  for (int s = 0; s <= 2; ++s) {
    if (Tiles(j).nSuitTiles[s] < 9) continue;
    for (int rank = 0; rank <= 6; ++rank)
      if (ChowAt(j, s, rank) == 3) return 1;
  }
  return 0;
}

int CheckThreeStepPungs(CMahJongJudge* j, FAN_RESULT*) { return RunInOneSuit(j, PungAt, 1, 3, 9) ? 1 : 0; }

int CheckStraight(CMahJongJudge* j, FAN_RESULT*) { return RunInOneSuit(j, ChowAt, 3, 3, 9) ? 1 : 0; }

int CheckThreeStepChows(CMahJongJudge* j, FAN_RESULT*) {
  return RunInOneSuit(j, ChowAt, 1, 3, 9) || RunInOneSuit(j, ChowAt, 2, 3, 9) ? 1 : 0;
}

// Four chows, a pair of 5s alone in its suit, and chows from 1 and from 7
// in each of the other two suits.
int CheckTwoSuitDragons(CMahJongJudge* j, FAN_RESULT* r) {
  const MELD_INFO* pair = Pair(r);
  if (Chows(j) != 4 || !pair) return 0;
  const int ps = pair->tiles[0].nSuit;
  if (!IsNumberSuit(ps) || pair->tiles[0].nRank != 4 || Tiles(j).nSuitTiles[ps] != 2) return 0;
  for (int s = 0; s <= 2; ++s)
    if (s != ps && (ChowAt(j, s, 0) == 0 || ChowAt(j, s, 6) == 0)) return 0;
  return 1;
}

// ---- melds by their tiles

// Whether a meld holds a tile for which `pred` (suit, rank) holds: any tile
// of a chow, the first tile of the others. Ranks are wide: a result from the
// server may hold any first rank.
template <typename Pred>
bool MeldHolds(const MELD_INFO& m, Pred pred) {
  const int s = m.tiles[0].nSuit;
  const int64_t rank = m.tiles[0].nRank;
  if (m.nType == MELD_CHOW) return pred(s, rank) || pred(s, rank + 1) || pred(s, rank + 2);
  return pred(s, rank);
}
template <typename Pred>
bool EveryMeldHolds(const FAN_RESULT* r, Pred pred) {
  const int n = Melds(r);
  for (int i = 0; i < n; ++i)
    if (!MeldHolds(r->melds[i], pred)) return false;
  return n > 0;
}

int CheckAllFives(CMahJongJudge*, FAN_RESULT* r) {
  return EveryMeldHolds(r, [](int s, int64_t rank) { return IsNumberSuit(s) && rank == 4; }) ? 1 : 0;
}

int CheckOutsideHand(CMahJongJudge*, FAN_RESULT* r) {
  return EveryMeldHolds(r, [](int s, int64_t rank) {
           return IsHonourSuit(s) || (IsNumberSuit(s) && (rank == 0 || rank == 8));
         }) ? 1 : 0;
}

// Four pungs, each meld's first tile an even number tile.
int CheckAllEvenPungs(CMahJongJudge* j, FAN_RESULT* r) {
  if (Pungs(j) < 4) return 0;
  for (int i = 0; i < Melds(r); ++i) {
    const TILE_INFO& t = r->melds[i].tiles[0];
    if (!IsNumberSuit(t.nSuit) || t.nRank % 2 != 1) return 0;
  }
  return Melds(r) > 0 ? 1 : 0;
}

// No honours and no pung (type 2) among the melds.
int CheckAllChowsNoHonours(CMahJongJudge* j, FAN_RESULT* r) {
  if (HonourTiles(j) != 0) return 0;
  for (int i = 0; i < Melds(r); ++i)
    if (r->melds[i].nType == MELD_PUNG) return 0;
  return 1;
}

int CheckPairTwoFiveEight(CMahJongJudge*, FAN_RESULT* r) {
  const MELD_INFO* pair = Pair(r);
  if (!pair || !IsNumberSuit(pair->tiles[0].nSuit)) return 0;
  const int rank = pair->tiles[0].nRank;
  return rank == 1 || rank == 4 || rank == 7 ? 1 : 0;
}

// ---- melds across the suits

int CheckTripleRankPungs(CMahJongJudge* j, FAN_RESULT*) {
  for (int rank = 0; rank <= 8; ++rank)
    if (SuitsAt(j, PungAt, rank) == 3) return 1;
  return 0;
}

int CheckTripleRankChows(CMahJongJudge* j, FAN_RESULT*) {
  for (int rank = 0; rank <= 6; ++rank)
    if (SuitsAt(j, ChowAt, rank) == 3) return 1;
  return 0;
}

int CheckKnittedStraight(CMahJongJudge* j, FAN_RESULT*) { return RunInThreeSuits(j, ChowAt, 0, 3) ? 1 : 0; }

int CheckShiftedPungsThreeSuits(CMahJongJudge* j, FAN_RESULT*) {
  for (int start = 0; start <= 6; ++start)
    if (RunInThreeSuits(j, PungAt, start, 1)) return 1;
  return 0;
}

int CheckShiftedChowsThreeSuits(CMahJongJudge* j, FAN_RESULT*) {
  for (int start = 0; start <= 4; ++start)
    if (RunInThreeSuits(j, ChowAt, start, 1)) return 1;
  return 0;
}

int CheckRanksWithTwoPungs(CMahJongJudge* j, FAN_RESULT*) {
  int n = 0;
  for (int rank = 0; rank <= 8; ++rank)
    if (SuitsAt(j, PungAt, rank) >= 2) ++n;
  return n;
}

int CheckRanksWithTwoChows(CMahJongJudge* j, FAN_RESULT*) {
  int n = 0;
  for (int rank = 0; rank <= 6; ++rank)
    if (SuitsAt(j, ChowAt, rank) == 2) ++n;
  return n;
}

int CheckSixInARow(CMahJongJudge* j, FAN_RESULT*) {
  int n = 0;
  for (int s = 0; s <= 2; ++s)
    for (int rank = 0; rank <= 3; ++rank)
      if (ChowAt(j, s, rank) && ChowAt(j, s, rank + 3)) ++n;
  return n;
}

int CheckTerminalChows(CMahJongJudge* j, FAN_RESULT*) {
  int n = 0;
  for (int s = 0; s <= 2; ++s)
    if (ChowAt(j, s, 0) && ChowAt(j, s, 6)) ++n;
  return n;
}

// Pungs of 1s and 9s, and the pungs of winds that are neither the
// prevalent nor the seat wind unless three or more melds are winds.
int CheckTerminalPungs(CMahJongJudge* j, FAN_RESULT* r) {
  int n = 0;
  for (int s = 0; s <= 2; ++s) n += PungAt(j, s, 0) + PungAt(j, s, 8);
  if (WindMelds(r, Melds(r)) >= 3) return n;
  const HAND_INFO* h = j->Hand();
  const int prevalent = TileRank(static_cast<uint32_t>(h->nPrevalentWind));
  const int seat = TileRank(static_cast<uint32_t>(h->nSeatWind));
  for (int w = 0; w < 4; ++w)
    if (w != prevalent && w != seat) n += MeldTable(j).nPungAt[WIND_PUNGS + w];
  return n;
}

int CheckMixedFourPungs(CMahJongJudge* j, FAN_RESULT*) {
  for (int start = 0; start <= 5; ++start)
    if (RunInSomeSuit(j, PungAt, start, 1, 4, true)) return 1;
  return 0;
}

int CheckMixedFourChows(CMahJongJudge* j, FAN_RESULT*) {
  for (int start = 0; start <= 3; ++start)
    if (RunInSomeSuit(j, ChowAt, start, 1, 4, true)) return 1;
  return 0;
}

int CheckMixedThreePungs(CMahJongJudge* j, FAN_RESULT* r) {
  if (r->nFanCount[41] || r->nFanCount[23] || r->nFanCount[14]) return 0;
  for (int start = 0; start <= 6; ++start)
    if (RunInSomeSuit(j, PungAt, start, 1, 3, false)) return 1;
  return 0;
}

int CheckMixedStraight(CMahJongJudge* j, FAN_RESULT*) {
  return RunInSomeSuit(j, ChowAt, 0, 3, 3, false) ? 1 : 0;
}

int CheckMixedThreeChows(CMahJongJudge* j, FAN_RESULT* r) {
  if (r->nFanCount[49] || r->nFanCount[29]) return 0;
  for (int start = 0; start <= 4; ++start)
    if (RunInSomeSuit(j, ChowAt, start, 1, 3, false)) return 1;
  return 0;
}

}  // namespace

void RegisterMeldFanChecks(FAN_TABLE_ENTRY* table) {
  static const struct {
    int slot;
    FAN_CHECK check;
  } CHECKS[] = {
      {0, CheckBigFourWinds},         {1, CheckBigThreeDragons},       {8, CheckLittleFourWinds},
      {9, CheckLittleThreeDragons},   {11, CheckFourConcealedPungs},   {13, CheckFourSameChows},
      {14, CheckFourStepPungs},       {15, CheckFourStepChows},        {20, CheckAllEvenPungs},
      {22, CheckThreeSameChows},      {23, CheckThreeStepPungs},       {27, CheckStraight},
      {28, CheckTwoSuitDragons},      {29, CheckThreeStepChows},       {30, CheckAllFives},
      {31, CheckTripleRankPungs},     {32, CheckThreeConcealedPungs},  {37, CheckThreeWindMelds},
      {38, CheckKnittedStraight},     {40, CheckTripleRankChows},      {41, CheckShiftedPungsThreeSuits},
      {49, CheckShiftedChowsThreeSuits}, {53, CheckTwoDragonPungs},    {54, CheckOutsideHand},
      {62, CheckAllChowsNoHonours},   {64, CheckRanksWithTwoPungs},    {65, CheckTwoConcealedPungs},
      {69, CheckRanksWithTwoChows},   {70, CheckSixInARow},            {71, CheckTerminalChows},
      {72, CheckTerminalPungs},       {81, CheckWindsAndGreen},        {89, CheckMixedFourPungs},
      {90, CheckMixedFourChows},      {91, CheckMixedThreePungs},      {93, CheckMixedStraight},
      {94, CheckMixedThreeChows},      {96, CheckPairTwoFiveEight},
  };
  for (const auto& c : CHECKS) table[c.slot].pfnCheck = c.check;
}
