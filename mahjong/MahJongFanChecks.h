// Shared reading helpers of the fan checks that scoring does not switch on,
// and the registration of their two source files. Ranks are counted from 0
// here (rank 0 is the tile that shows 1).
#pragma once

#include "mahjong/MahJongJudge.h"

namespace fan_checks {

enum { WIND_PUNGS = 27, DRAGON_PUNGS = 36, WIND_KINDS = 27, DRAGON_KINDS = 31 };

// Melds of the decomposition, clamped to the record; the pair is the last.
inline int Melds(const FAN_RESULT* r) {
  const int n = r->nMeldCount;
  return n < 0 ? 0 : (n > 6 ? 6 : n);
}
// Declared melds of the decomposition, clamped to its melds.
inline int Declared(const FAN_RESULT* r) {
  const int n = r->nDeclaredMeldCount;
  return n < 0 ? 0 : (n > Melds(r) ? Melds(r) : n);
}
inline const MELD_INFO* Pair(const FAN_RESULT* r) {
  return Melds(r) > 0 ? &r->melds[Melds(r) - 1] : nullptr;
}
inline bool IsNumberSuit(int suit) { return suit >= 0 && suit <= 2; }
inline bool IsHonourSuit(int suit) { return suit == TILE_SUIT_WIND || suit == TILE_SUIT_DRAGON; }

inline const TILE_COUNTS& Tiles(const CMahJongJudge* j) { return j->m_DecompCounts; }
inline const MELD_COUNTS& MeldTable(const CMahJongJudge* j) { return j->m_DecompMelds; }
// Tiles of a number suit's rank in the complete hand.
inline int K(const CMahJongJudge* j, int suit, int rank) {
  return j->m_DecompCounts.nKindTiles[suit * 9 + rank];
}
inline int ChowAt(const CMahJongJudge* j, int suit, int rank) {
  return rank >= 0 && rank <= 6 ? j->m_DecompMelds.nChowAt[suit][rank] : 0;
}
inline int PungAt(const CMahJongJudge* j, int suit, int rank) {
  return j->m_DecompMelds.nPungAt[suit * 9 + rank];
}
inline int HonourTiles(const CMahJongJudge* j) {
  return j->m_DecompCounts.nSuitTiles[TILE_SUIT_WIND] + j->m_DecompCounts.nSuitTiles[TILE_SUIT_DRAGON];
}

// Declared melds of the hand being judged for which `pred` holds.
template <typename Pred>
int CountDeclaredIf(const CMahJongJudge* j, Pred pred) {
  const HAND_INFO* h = j->Hand();
  int n = 0;
  for (int i = 0; i < j->DeclaredMeldCount(); ++i)
    if (pred(h->melds[i])) ++n;
  return n;
}
inline int DeclaredOfType(const CMahJongJudge* j, int type) {
  return CountDeclaredIf(j, [type](const MELD_INFO& m) { return m.nType == type; });
}

}  // namespace fan_checks

// Registration of the two halves; RegisterOtherFanChecks calls both.
void RegisterTileFanChecks(FAN_TABLE_ENTRY* table);   // MahJongFanChecks.cpp
void RegisterMeldFanChecks(FAN_TABLE_ENTRY* table);   // MahJongFanChecksMelds.cpp
