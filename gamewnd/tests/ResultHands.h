// Tiles and melds of the result window's tests, written by their codes.
#pragma once

#include <cstring>

#include "mahjong/MahJongTile.h"

namespace resulttest {

inline TILE_INFO Tile(uint32_t code) { return TILE_INFO{int32_t(code), TileSuit(code), TileRank(code)}; }

inline MELD_INFO Meld(int type, uint32_t a, uint32_t b, uint32_t c, uint32_t d = 0) {
  MELD_INFO m;
  std::memset(&m, 0, sizeof m);
  m.tiles[0] = Tile(a);
  m.tiles[1] = Tile(b);
  m.tiles[2] = Tile(c);
  if (d) m.tiles[3] = Tile(d);
  m.nType = type;
  return m;
}

}  // namespace resulttest
