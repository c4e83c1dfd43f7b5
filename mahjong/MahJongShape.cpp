#include "mahjong/MahJongShape.h"

#include <algorithm>
#include <cstring>

namespace {

const int SUIT_FIRST[6] = {0, 9, 18, 27, 31, 34};

// Number-suit ranks without a pair: at each rank from the lowest, as many
// pungs as fit (three equal chows are three pungs), then chows from there.
bool NumbersSplit(int a[9]) {
  for (int i = 0; i < 9; ++i) {
    const int x = a[i] % 3;
    if (x == 0) continue;
    if (i > 6 || a[i + 1] < x || a[i + 2] < x) return false;
    a[i + 1] -= x;
    a[i + 2] -= x;
  }
  return true;
}

// Tiles of kind `from` on are split with `jokers` wild tiles; every kind
// before `from` is empty. Each split uses a tile of the first kind left in
// a pung, the pair or a chow, and real tiles wherever the meld can take
// them (a wild tile in their place could change places with them).
bool SplitWithJokers(int8_t* c, int from, int jokers, bool pairLeft) {
  int k = from;
  while (k < TILE_KIND_COUNT && c[k] == 0) ++k;
  if (k == TILE_KIND_COUNT) return pairLeft ? jokers >= 2 && (jokers - 2) % 3 == 0 : jokers % 3 == 0;
  const int have = c[k];
  for (int size = 3; size >= 2; --size) {  // a pung, then the pair
    if (size == 2 && !pairLeft) break;
    const int real = std::min(have, size);
    const int need = size - real;
    if (need > jokers) continue;
    c[k] = static_cast<int8_t>(c[k] - real);
    const bool ok = SplitWithJokers(c, k, jokers - need, pairLeft && size == 3);
    c[k] = static_cast<int8_t>(c[k] + real);
    if (ok) return true;
  }
  if (k >= 27) return false;
  const int rank = k % 9;
  for (int place = 0; place < 3; ++place) {  // the tile at place 0, 1 or 2 of a chow
    const int first = rank - place;
    if (first < 0 || first > 6) continue;
    int need = place;  // the places below are wild: no tile of a lower kind is left
    bool upper[3] = {false, false, false};
    for (int q = place + 1; q < 3; ++q) {
      upper[q] = c[k - place + q] > 0;
      if (!upper[q]) ++need;
    }
    if (need > jokers) continue;
    --c[k];
    for (int q = place + 1; q < 3; ++q)
      if (upper[q]) --c[k - place + q];
    const bool ok = SplitWithJokers(c, k, jokers - need, pairLeft);
    ++c[k];
    for (int q = place + 1; q < 3; ++q)
      if (upper[q]) ++c[k - place + q];
    if (ok) return true;
  }
  return false;
}

}  // namespace

bool CShapeBase::SuitSplits(const int8_t* counts, int suit, bool pair) {
  const int first = SUIT_FIRST[suit], n = SUIT_FIRST[suit + 1] - first;
  if (suit >= TILE_SUIT_WIND) {
    bool pairUsed = false;
    for (int i = 0; i < n; ++i) {
      const int c = counts[first + i];
      if (c == 0 || c == 3) continue;
      if (c != 2 || !pair || pairUsed) return false;
      pairUsed = true;
    }
    return pairUsed == pair;
  }
  int a[9];
  for (int i = 0; i < 9; ++i) a[i] = counts[first + i];
  if (!pair) return NumbersSplit(a);
  for (int p = 0; p < 9; ++p) {
    if (counts[first + p] < 2) continue;
    for (int i = 0; i < 9; ++i) a[i] = counts[first + i];
    a[p] -= 2;
    if (NumbersSplit(a)) return true;
  }
  return false;
}

void CShapeBase::Prepare(const int8_t* counts) {
  std::memcpy(m_counts, counts, sizeof(m_counts));
  for (int s = 0; s < 5; ++s) {
    m_suitTotal[s] = 0;
    for (int k = SUIT_FIRST[s]; k < SUIT_FIRST[s + 1]; ++k) m_suitTotal[s] += counts[k];
    m_splits[s][0] = m_suitTotal[s] % 3 == 0 && SuitSplits(counts, s, false);
    m_splits[s][1] = m_suitTotal[s] % 3 == 2 && SuitSplits(counts, s, true);
  }
}

bool CShapeBase::CanCompleteWith(int kind) const {
  const int suit = kind < 27 ? kind / 9 : (kind < 31 ? TILE_SUIT_WIND : TILE_SUIT_DRAGON);
  int pairs = 0;
  for (int s = 0; s < 5; ++s) {
    const int mod = (m_suitTotal[s] + (s == suit)) % 3;
    if (mod == 1) return false;
    if (mod == 2) ++pairs;
  }
  if (pairs != 1) return false;
  for (int s = 0; s < 5; ++s) {
    if (s == suit) continue;
    if (!m_splits[s][m_suitTotal[s] % 3 == 2]) return false;
  }
  int8_t counts[TILE_KIND_COUNT];
  std::memcpy(counts, m_counts, sizeof(counts));
  ++counts[kind];
  return SuitSplits(counts, suit, (m_suitTotal[suit] + 1) % 3 == 2);
}

bool CanMakeMeldsAndPair(int8_t* counts, int jokers) { return SplitWithJokers(counts, 0, jokers, true); }

bool CanMakeMelds(int8_t* counts, int jokers) { return SplitWithJokers(counts, 0, jokers, false); }
