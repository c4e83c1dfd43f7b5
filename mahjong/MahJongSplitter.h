// Meld decomposition solver: every way of splitting concealed tiles into
// chows and pungs once the pair is chosen, wild tiles filling the gaps.
//
// The search is a complete 4-ary tree of at most four levels below its root,
// kept in a fixed array: node 0 holds the pair, the children of node k are
// 4k+1..4k+3 (a chow with the first remaining tile at place 0, 1 or 2) and
// 4k+4 (a pung of the first remaining tile). Each node number stands for one
// path, so a solution is a leaf and is read back by walking to the root.
#pragma once

#include "mahjong/MahJongTile.h"

class CMahJongSplitter {
 public:
  enum {
    NODE_COUNT = 341,  // 1 + 4 + 16 + 64 + 256
    MAX_LEAVES = 256,
    MAX_TILES = 14,
  };

  CMahJongSplitter();
  virtual ~CMahJongSplitter();

  // Forgets the previous search.
  void Reset();

  // Splits tiles[0 .. nonHun + hun): the non-wild tiles sorted by suit and
  // rank, then the wild tiles. Answers nonzero when at least one complete
  // split exists. More than MAX_TILES tiles are refused.
  int Solve(const MELD_INFO& pair, const TILE_INFO* tiles, int nonHun, int hun);

  int GetLeafCount() const { return m_nLeafCount; }

  // Writes the melds of solution k from its leaf up to the root, then the
  // pair, at most `capacity` of them; *pCount gets their number. Answers 1,
  // or 0 for a k that is not a solution or melds that do not fit.
  int GetSolution(int k, MELD_INFO* out, int capacity, int* pCount) const;

 private:
  int Search(int node, const TILE_INFO* tiles, int nonHun, int hun);
  static int TryChow(int offset, const TILE_INFO* tiles, int nonHun, int hun, MELD_INFO* meld,
                     TILE_INFO* rest, int* restNonHun, int* restHun);
  static int TryPung(const TILE_INFO* tiles, int nonHun, int hun, MELD_INFO* meld,
                     TILE_INFO* rest, int* restNonHun, int* restHun);
  static int FillHun(MELD_INFO* meld, const bool filled[3], int suit, int firstRank, int step,
                     const TILE_INFO* hunTiles, int hun);
  int AddLeaf(int node);
  int AddHunLeaf(int node, const TILE_INFO* hunTiles, int hun);

  MELD_INFO m_nodes[NODE_COUNT];
  int m_leaves[MAX_LEAVES];
  int m_nLeafCount;
};
