// Display lines of a scored hand: one FAN_DETAIL per line, with the fan's
// slot, its points and the tiles of the hand that make it.
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/MahJongTile.h"

enum { FAN_DETAIL_MAX_TILES = 16 };

#pragma pack(push, 1)
struct FAN_DETAIL {
  int32_t nFan;                                // fan slot 0-127
  int32_t nPoints;                             // shown points; key of the sorted insertion
  TILE_CODE dwTileCode[FAN_DETAIL_MAX_TILES];  // full codes, unused entries 0
  int32_t nTileCount;                          // valid entries, 0-16
};
#pragma pack(pop)

static_assert(sizeof(FAN_DETAIL) == 76, "FAN_DETAIL is a 76-byte record");

typedef std::vector<FAN_DETAIL> FAN_DETAIL_LIST;

// Puts a copy of `detail` in front of the first record with lower points,
// or at the end when there is none: equal points keep their arrival order.
void InsertFanDetail(FAN_DETAIL_LIST* list, const FAN_DETAIL& detail);
// Copies the codes of a meld's tiles in order, at most 4, up to the first
// empty tile; answers how many it copied.
int GetMeldTiles(const MELD_INFO* meld, TILE_CODE out[4]);
// Pungs and kongs, exposed or concealed.
bool IsPungMeld(const MELD_INFO* meld);
// A pung or kong of winds or of a number suit's 1 or 9.
bool IsTerminalOrWindPung(const MELD_INFO* meld);
