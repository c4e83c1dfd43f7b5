// Checks of the filled fan slots that scoring does not switch on: the fans
// read from the tiles of the complete hand, from the declared kongs, from
// the situation of the win and from the flowers. The meld patterns are in
// MahJongFanChecksMelds.cpp. Each check is registered into the table, so any
// slot works once its enable flag is set.
#include "mahjong/MahJongFanChecks.h"

using namespace fan_checks;

namespace {

int Always(CMahJongJudge*, FAN_RESULT*) { return 1; }
int Never(CMahJongJudge*, FAN_RESULT*) { return 0; }

// True when the complete hand has tiles and every kind it holds passes.
template <typename Pred>
bool OnlyKinds(const CMahJongJudge* j, Pred pred) {
  bool any = false;
  for (int k = 0; k < TILE_KIND_COUNT; ++k) {
    if (Tiles(j).nKindTiles[k] <= 0) continue;
    if (!pred(k)) return false;
    any = true;
  }
  return any;
}
bool IsNumberKind(int k) { return k < WIND_KINDS; }
int RankOfKind(int k) { return k % 9; }

// Only number tiles whose rank lies in [lo, hi].
int OnlyRanks(const CMahJongJudge* j, int lo, int hi) {
  return OnlyKinds(j, [lo, hi](int k) {
           return IsNumberKind(k) && RankOfKind(k) >= lo && RankOfKind(k) <= hi;
         }) ? 1 : 0;
}

// ---- tiles of the complete hand

// All green: bamboo 2, 3, 4, 6, 8 and the green dragon.
int CheckAllGreen(CMahJongJudge* j, FAN_RESULT*) {
  return OnlyKinds(j, [](int k) {
           return k == 10 || k == 11 || k == 12 || k == 14 || k == 16 || k == DRAGON_KINDS + 1;
         }) ? 1 : 0;
}

// Nine gates: with no declared meld, T's number suit (the suit a wild T
// stands for) holds 3,1,1,1,1,1,1,1,3 tiles of its ranks besides T.
int CheckNineGates(CMahJongJudge* j, FAN_RESULT* r) {
  const HAND_INFO* h = j->Hand();
  if (j->DeclaredMeldCount() != 0 || h->tiles[0].nCode == 0) return 0;
  int suit = h->tiles[0].nSuit, rank = h->tiles[0].nRank;
  TILE_PLACE at;
  if (j->LocateTile(static_cast<uint32_t>(h->tiles[0].nCode), r->melds, Melds(r), &at)) {
    suit = at.nSuit;
    rank = at.nRank;
  }
  if (!IsNumberSuit(suit) || rank < 0 || rank > 8) return 0;
  static const int GATES[9] = {3, 1, 1, 1, 1, 1, 1, 1, 3};
  for (int k = 0; k < 9; ++k)
    if (K(j, suit, k) - (k == rank ? 1 : 0) != GATES[k]) return 0;
  return 1;
}

// Seven consecutive pairs in the first number suit present, from rank 1, 2 or 3.
int CheckSevenShiftedPairs(CMahJongJudge* j, FAN_RESULT*) {
  int suit = 0;
  while (suit <= 2 && Tiles(j).nSuitTiles[suit] == 0) ++suit;
  if (suit > 2) return 0;
  for (int start = 0; start <= 2; ++start) {
    int k = 0;
    while (k < 7 && K(j, suit, start + k) == 2) ++k;
    if (k == 7) return 1;
  }
  return 0;
}

int CheckTerminalsOnly(CMahJongJudge* j, FAN_RESULT*) {
  return OnlyKinds(j, [](int k) { return IsNumberKind(k) && (RankOfKind(k) == 0 || RankOfKind(k) == 8); })
             ? 1 : 0;
}

// One suit only, ranks 1, 2, 3, 5, 7, 8, 9 two tiles each, none of 4 and 6.
int CheckPairsPattern(CMahJongJudge* j, FAN_RESULT*) {
  static const int PATTERN[9] = {2, 2, 2, 0, 2, 0, 2, 2, 2};
  if (Tiles(j).nSuitsPresent != 1) return 0;
  for (int suit = 0; suit <= 2; ++suit) {
    if (Tiles(j).nSuitTiles[suit] == 0) continue;
    for (int k = 0; k < 9; ++k)
      if (K(j, suit, k) != PATTERN[k]) return 0;
    return 1;
  }
  return 0;
}

int CheckNoMiddleTiles(CMahJongJudge* j, FAN_RESULT*) {
  for (int suit = 0; suit <= 2; ++suit)
    for (int rank = 1; rank <= 7; ++rank)
      if (K(j, suit, rank) > 0) return 0;
  return 1;
}

// Honours in the first 14 tiles of a shape given by its tile list.
int ListHonours(const FAN_RESULT* r) {
  int n = 0;
  for (int i = 0; i < 14; ++i)
    if (r->tiles[i].nCode != 0 && IsHonourSuit(r->tiles[i].nSuit)) ++n;
  return n;
}
const int LIST_SHAPE = 7;

int CheckSevenHonoursList(CMahJongJudge*, FAN_RESULT* r) {
  return r->nHandShape == LIST_SHAPE && ListHonours(r) == 7 ? 1 : 0;
}

int CheckUnlessHonourList(CMahJongJudge*, FAN_RESULT* r) {
  return r->nHandShape == LIST_SHAPE && ListHonours(r) >= 6 ? 0 : 1;
}

int CheckOneSuit(CMahJongJudge* j, FAN_RESULT*) { return Tiles(j).nSuitsPresent == 1 ? 1 : 0; }
int CheckUpperThree(CMahJongJudge* j, FAN_RESULT*) { return OnlyRanks(j, 6, 8); }
int CheckMiddleThree(CMahJongJudge* j, FAN_RESULT*) { return OnlyRanks(j, 3, 5); }
int CheckLowerThree(CMahJongJudge* j, FAN_RESULT*) { return OnlyRanks(j, 0, 2); }
int CheckUpperFour(CMahJongJudge* j, FAN_RESULT*) { return OnlyRanks(j, 5, 8); }
int CheckLowerFour(CMahJongJudge* j, FAN_RESULT*) { return OnlyRanks(j, 0, 3); }

// Tiles that look the same upside down: dots 1-5, 8, 9, bamboo 2, 4, 5, 6,
// 8, 9 and the white dragon.
int CheckReversible(CMahJongJudge* j, FAN_RESULT*) {
  return OnlyKinds(j, [](int k) {
           if (k >= 18 && k <= 26) return k - 18 <= 4 || k - 18 >= 7;
           if (k >= 9 && k <= 17) return k == 10 || k == 12 || k == 13 || k == 14 || k == 16 || k == 17;
           return k == DRAGON_KINDS + 2;
         }) ? 1 : 0;
}

int CheckNoTerminalsOrHonours(CMahJongJudge* j, FAN_RESULT*) {
  return OnlyKinds(j, [](int k) { return IsNumberKind(k) && RankOfKind(k) != 0 && RankOfKind(k) != 8; })
             ? 1 : 0;
}

int CheckOneSuitAbsent(CMahJongJudge* j, FAN_RESULT*) {
  int absent = 0;
  for (int suit = 0; suit <= 2; ++suit)
    if (Tiles(j).nSuitTiles[suit] == 0) ++absent;
  return absent == 1 ? 1 : 0;
}

int CheckNoHonours(CMahJongJudge* j, FAN_RESULT*) { return HonourTiles(j) == 0 ? 1 : 0; }

// No wild tile among the hand's concealed tiles.
int CheckNoHun(CMahJongJudge* j, FAN_RESULT*) {
  const HAND_INFO* h = j->Hand();
  const int n = h->nTileCount < 0 ? 0 : (h->nTileCount > 17 ? 17 : h->nTileCount);
  for (int i = 0; i < n; ++i)
    if (j->IsHunInfo(h->tiles[i])) return 0;
  return 1;
}

// ---- declared kongs

bool IsDeclaredKong(const MELD_INFO& m) { return m.nType == MELD_KONG || m.nType == MELD_CONCEALED_KONG; }
int DeclaredKongs(const CMahJongJudge* j) { return CountDeclaredIf(j, IsDeclaredKong); }
bool AllDeclaredConcealedKongs(const CMahJongJudge* j) {
  return DeclaredOfType(j, MELD_CONCEALED_KONG) == j->DeclaredMeldCount();
}

int CheckFourKongs(CMahJongJudge* j, FAN_RESULT*) { return DeclaredKongs(j) == 4 ? 1 : 0; }
int CheckThreeKongs(CMahJongJudge* j, FAN_RESULT*) { return DeclaredKongs(j) == 3 ? 1 : 0; }
int CheckTwoConcealedKongs(CMahJongJudge* j, FAN_RESULT*) {
  return DeclaredOfType(j, MELD_CONCEALED_KONG) == 2 ? 1 : 0;
}
int CheckTwoExposedKongs(CMahJongJudge* j, FAN_RESULT*) { return DeclaredOfType(j, MELD_KONG) == 2 ? 1 : 0; }

int CheckConcealedSelfDrawn(CMahJongJudge* j, FAN_RESULT*) {
  return AllDeclaredConcealedKongs(j) && (j->Hand()->nFlags & HAND_SITUATION_SELF_DRAWN) ? 1 : 0;
}
int CheckConcealedHand(CMahJongJudge* j, FAN_RESULT*) { return AllDeclaredConcealedKongs(j) ? 1 : 0; }

// A declared kong exists and a declared meld's first tile is wild.
int CheckHunKong(CMahJongJudge* j, FAN_RESULT*) {
  if (DeclaredKongs(j) == 0) return 0;
  return CountDeclaredIf(j, [j](const MELD_INFO& m) { return j->IsHunInfo(m.tiles[0]) != 0; }) > 0 ? 1 : 0;
}

// ---- situation of the win

const int FLAG_LAST_OF_KIND = 0x4;
const int FLAG_READY = 0x400;

int CheckOwnKong(CMahJongJudge* j, FAN_RESULT*) { return j->Hand()->nFlags & HAND_SITUATION_OWN_KONG ? 1 : 0; }
int CheckOtherKong(CMahJongJudge* j, FAN_RESULT*) {
  return j->Hand()->nFlags & HAND_SITUATION_OTHER_KONG ? 1 : 0;
}
int CheckLastOfKind(CMahJongJudge* j, FAN_RESULT*) { return j->Hand()->nFlags & FLAG_LAST_OF_KIND ? 1 : 0; }
int CheckDeclaredReady(CMahJongJudge* j, FAN_RESULT*) {
  return (j->Hand()->nFlags & FLAG_READY) && j->DeclaredMeldCount() == 0 ? 1 : 0;
}

// ---- flowers

// Flowers of the hand for which `pred` holds.
template <typename Pred>
int CountFlowers(const CMahJongJudge* j, Pred pred) {
  const HAND_INFO* h = j->Hand();
  const int n = h->nFlowerCount < 0 ? 0 : (h->nFlowerCount > 8 ? 8 : h->nFlowerCount);
  int count = 0;
  for (int i = 0; i < n; ++i)
    if (h->flowers[i].nCode != 0 && pred(h->flowers[i])) ++count;
  return count;
}

int CheckEightFlowers(CMahJongJudge* j, FAN_RESULT*) {
  return CountFlowers(j, [](const TILE_INFO&) { return true; }) == 8 ? 1 : 0;
}
int CheckFourFlowers(CMahJongJudge* j, FAN_RESULT*) {
  return CountFlowers(j, [](const TILE_INFO& t) { return t.nSuit == TILE_SUIT_FLOWER; }) == 4 ? 1 : 0;
}
int CheckFourSeasons(CMahJongJudge* j, FAN_RESULT*) {
  return CountFlowers(j, [](const TILE_INFO& t) { return t.nSuit == TILE_SUIT_SEASON; }) == 4 ? 1 : 0;
}
int CheckSeatFlowers(CMahJongJudge* j, FAN_RESULT*) {
  const int seatRank = TileRank(static_cast<uint32_t>(j->Hand()->nSeatWind));
  return CountFlowers(j, [seatRank](const TILE_INFO& t) { return t.nRank == seatRank; });
}

}  // namespace

void RegisterTileFanChecks(FAN_TABLE_ENTRY* table) {
  static const struct {
    int slot;
    FAN_CHECK check;
  } CHECKS[] = {
      {2, CheckAllGreen},           {3, CheckNineGates},         {4, CheckFourKongs},
      {5, CheckSevenShiftedPairs},  {6, Always},                 {7, CheckTerminalsOnly},
      {10, Always},                 {12, CheckPairsPattern},     {16, CheckThreeKongs},
      {17, CheckNoMiddleTiles},     {18, Always},                {19, CheckSevenHonoursList},
      {21, CheckOneSuit},           {24, CheckUpperThree},       {25, CheckMiddleThree},
      {26, CheckLowerThree},        {33, Always},                {34, CheckUnlessHonourList},
      {35, CheckUpperFour},         {36, CheckLowerFour},        {39, CheckReversible},
      {43, Never},                  {44, Never},                 {45, CheckOwnKong},
      {46, CheckOtherKong},         {48, Always},                {50, Always},
      {52, CheckTwoConcealedKongs}, {55, CheckConcealedSelfDrawn}, {56, CheckTwoExposedKongs},
      {57, CheckLastOfKind},        {58, CheckConcealedHand},    {67, CheckNoTerminalsOrHonours},
      {74, CheckOneSuitAbsent},     {75, CheckNoHonours},        {85, CheckHunKong},
      {86, CheckEightFlowers},      {87, Never},                 {92, CheckNoHun},
      {95, CheckDeclaredReady},     {97, CheckFourFlowers},      {98, CheckFourSeasons},
      {99, CheckSeatFlowers},
  };
  for (const auto& c : CHECKS) table[c.slot].pfnCheck = c.check;
}

void RegisterOtherFanChecks(FAN_TABLE_ENTRY* table) {
  RegisterTileFanChecks(table);
  RegisterMeldFanChecks(table);
}
