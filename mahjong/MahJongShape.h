// Whether tiles counted by kind can be split into melds (chows and pungs)
// and one pair, wild tiles standing for any tile. It knows nothing of fans
// or shape rules: a hand it refuses has no split at all, so the ready-hand
// hints skip its trial without a win test.
#pragma once

#include <cstdint>

#include "mahjong/MahJongTile.h"

// counts: tiles per kind index (0 to 33, number suits 0-26, winds 27-30,
// dragons 31-33); jokers: wild tiles. The counts are left as they came.
bool CanMakeMeldsAndPair(int8_t* counts, int jokers);
// The same with melds alone, no pair.
bool CanMakeMelds(int8_t* counts, int jokers);

// The same without wild tiles for counts that differ from `base` in one
// kind only, which has one more tile; `base` is prepared once for many such
// counts.
class CShapeBase {
 public:
  // counts: as above, without the tile to add.
  void Prepare(const int8_t* counts);
  // Whether the base with one more tile of `kind` splits.
  bool CanCompleteWith(int kind) const;

 private:
  static bool SuitSplits(const int8_t* counts, int suit, bool pair);

  int8_t m_counts[TILE_KIND_COUNT];
  int m_suitTotal[5];
  bool m_splits[5][2];  // by suit: without, with the pair
};
