#include "mahjong/MahJongSplitter.h"

#include <cstring>

CMahJongSplitter::CMahJongSplitter() : m_nLeafCount(0) {
  std::memset(m_nodes, 0, sizeof(m_nodes));
  std::memset(m_leaves, 0, sizeof(m_leaves));
}

CMahJongSplitter::~CMahJongSplitter() {}

// Every node is written whole before a path through it is recorded, so only
// the root and the leaf list need clearing.
void CMahJongSplitter::Reset() {
  std::memset(&m_nodes[0], 0, sizeof(m_nodes[0]));
  m_nLeafCount = 0;
}

int CMahJongSplitter::Solve(const MELD_INFO& pair, const TILE_INFO* tiles, int nonHun, int hun) {
  Reset();
  m_nodes[0] = pair;
  if (nonHun < 0 || hun < 0 || nonHun + hun > MAX_TILES) return 0;
  if (nonHun + hun == 0) return AddLeaf(0);
  if (nonHun == 0) return AddHunLeaf(0, tiles, hun);
  return Search(0, tiles, nonHun, hun);
}

int CMahJongSplitter::Search(int node, const TILE_INFO* tiles, int nonHun, int hun) {
  int found = 0;
  for (int step = 0; step < 4; ++step) {
    int child = 4 * node + 1 + step;
    if (child >= NODE_COUNT) break;
    // The step writes its meld straight into the child: a node that no
    // leaf's path goes through is never read.
    MELD_INFO* meld = &m_nodes[child];
    TILE_INFO rest[MAX_TILES];
    int restNonHun = 0, restHun = 0;
    int ok = step < 3 ? TryChow(step, tiles, nonHun, hun, meld, rest, &restNonHun, &restHun)
                      : TryPung(tiles, nonHun, hun, meld, rest, &restNonHun, &restHun);
    if (!ok) continue;
    if (restNonHun + restHun < 3) {
      found |= AddLeaf(child);
    } else if (restNonHun == 0) {
      found |= AddHunLeaf(child, rest, restHun);
    } else {
      found |= Search(child, rest, restNonHun, restHun);
    }
  }
  return found;
}

// Fills the places of `meld` not yet taken with wild tiles from the end of
// the wild list; place p gets rank firstRank + p * step. Answers the number
// of wild tiles used, or -1 when there are not enough.
int CMahJongSplitter::FillHun(MELD_INFO* meld, const bool filled[3], int suit, int firstRank,
                              int step, const TILE_INFO* hunTiles, int hun) {
  int used = 0;
  for (int place = 0; place < 3; ++place) {
    if (filled[place]) continue;
    if (used == hun) return -1;
    TILE_INFO w = hunTiles[hun - 1 - used];
    w.nSuit = suit;
    w.nRank = firstRank + place * step;
    meld->tiles[place] = w;
    ++used;
  }
  return used;
}

int CMahJongSplitter::TryChow(int offset, const TILE_INFO* tiles, int nonHun, int hun,
                              MELD_INFO* meld, TILE_INFO* rest, int* restNonHun, int* restHun) {
  const TILE_INFO& first = tiles[0];
  if (first.nSuit < 0 || first.nSuit > 2) return 0;  // honours never start a chow
  if (hun < offset) return 0;                         // the lower places must be wild
  const int r = first.nRank;
  if (r < 0 || r > 8) return 0;
  if (r == 0 && offset != 0) return 0;
  if (r == 1 && offset == 2) return 0;
  if (r == 7 && offset == 0) return 0;
  if (r == 8 && offset != 2) return 0;

  std::memset(meld, 0, sizeof(*meld));
  meld->nType = MELD_CHOW;
  bool filled[3] = {false, false, false};
  meld->tiles[offset] = first;
  filled[offset] = true;

  int nRest = 0;
  int i = 1;
  if (offset != 2) {
    for (; i < nonHun; ++i) {
      const TILE_INFO& t = tiles[i];
      int place = t.nRank - r + offset;
      if (t.nSuit != first.nSuit || place < offset || place > 2) break;
      if (filled[place]) {
        rest[nRest++] = t;  // a duplicate stays among the remaining tiles
        continue;
      }
      meld->tiles[place] = t;
      filled[place] = true;
      if (place == 2) {
        ++i;
        break;
      }
    }
  }
  const int placedNonHun = i - nRest;
  const TILE_INFO* hunTiles = tiles + nonHun;
  int used = FillHun(meld, filled, first.nSuit, r - offset, 1, hunTiles, hun);
  if (used < 0) return 0;

  for (int k = i; k < nonHun; ++k) rest[nRest++] = tiles[k];
  for (int k = 0; k < hun - used; ++k) rest[nRest++] = hunTiles[k];
  *restNonHun = nonHun - placedNonHun;
  *restHun = hun - used;
  return 1;
}

int CMahJongSplitter::TryPung(const TILE_INFO* tiles, int nonHun, int hun, MELD_INFO* meld,
                              TILE_INFO* rest, int* restNonHun, int* restHun) {
  const TILE_INFO& first = tiles[0];
  std::memset(meld, 0, sizeof(*meld));
  meld->nType = MELD_PUNG;
  bool filled[3] = {true, false, false};
  meld->tiles[0] = first;
  int i = 1;
  while (i < nonHun && i < 3 && tiles[i].nSuit == first.nSuit && tiles[i].nRank == first.nRank) {
    meld->tiles[i] = tiles[i];
    filled[i] = true;
    ++i;
  }
  const TILE_INFO* hunTiles = tiles + nonHun;
  int used = FillHun(meld, filled, first.nSuit, first.nRank, 0, hunTiles, hun);
  if (used < 0) return 0;

  int nRest = 0;
  for (int k = i; k < nonHun; ++k) rest[nRest++] = tiles[k];
  for (int k = 0; k < hun - used; ++k) rest[nRest++] = hunTiles[k];
  *restNonHun = nonHun - i;
  *restHun = hun - used;
  return 1;
}

int CMahJongSplitter::AddLeaf(int node) {
  if (m_nLeafCount >= MAX_LEAVES) return 0;
  m_leaves[m_nLeafCount++] = node;
  return 1;
}

// Wild tiles left alone become one all-wild meld below `node`, which the
// judge later resolves into the best chow or pung.
int CMahJongSplitter::AddHunLeaf(int node, const TILE_INFO* hunTiles, int hun) {
  int child = 4 * node + 1;
  if (child >= NODE_COUNT || hun < 3) return 0;
  MELD_INFO& meld = m_nodes[child];
  std::memset(&meld, 0, sizeof(meld));
  meld.nType = MELD_ALL_WILD;
  for (int p = 0; p < 3; ++p) meld.tiles[p] = hunTiles[p];
  return AddLeaf(child);
}

int CMahJongSplitter::GetSolution(int k, MELD_INFO* out, int capacity, int* pCount) const {
  if (pCount) *pCount = 0;
  if (k < 0 || k >= m_nLeafCount) return 0;
  int n = 0;
  for (int node = m_leaves[k]; node != 0; node = (node - 1) / 4) {
    if (n >= capacity) return 0;
    out[n++] = m_nodes[node];
  }
  if (n >= capacity) return 0;
  out[n++] = m_nodes[0];
  if (pCount) *pCount = n;
  return 1;
}
