// The judge against a plain path of the same rules, kept here as it was
// first written: a new solver for every win test whose constructor clears
// its nodes, a whole result record copied for every solution and every
// wild-tile choice, every one of the 128 slots visited at each scoring, a
// win test for every kind of every ready-hand trial. Both must give the
// same answers, every word of every FAN_RESULT, every hint and the same
// record after the hints, on random hands with zero to four wild tiles.
//
// VEKO_JUDGE_DIFF_HANDS sets the number of hands (a tenth of them also go
// through the hints); the suite runs a bounded number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"

namespace {

// ------------------------------------------------------------ plain solver

class PlainSplitter {
 public:
  // The nodes form a tree stored in an array: the children of node k are 4k+1 to 4k+4. 341 is
  // 1+4+16+64+256, a root for the pair and four levels of melds, and 256 is the width of the
  // bottom level.
  enum { NODE_COUNT = 341, MAX_LEAVES = 256, MAX_TILES = 14 };

  PlainSplitter() : m_nLeafCount(0) {
    std::memset(m_nodes, 0, sizeof(m_nodes));
    std::memset(m_leaves, 0, sizeof(m_leaves));
  }

  // tiles must hold the nonHun ordinary tiles first, in sorted order, and the hun wild tiles after
  // them. Collects all splits as leaves and returns nonzero when there is at least one;
  // GetSolution then reads them until the next Solve.
  int Solve(const MELD_INFO& pair, const TILE_INFO* tiles, int nonHun, int hun) {
    std::memset(m_nodes, 0, sizeof(m_nodes));
    m_nLeafCount = 0;
    m_nodes[0] = pair;
    if (nonHun < 0 || hun < 0 || nonHun + hun > MAX_TILES) return 0;
    // With four declared melds the pair uses up the concealed tiles, so the root itself is the
    // leaf and the solution is the pair alone.
    if (nonHun + hun == 0) return AddLeaf(0);
    if (nonHun == 0) return AddHunLeaf(0, tiles, hun);
    return Search(0, tiles, nonHun, hun);
  }

  int GetLeafCount() const { return m_nLeafCount; }

  // Walks from the leaf up to the root, so the deepest meld comes out first and the pair last.
  // PlainJudge::Resolve relies on both: it looks for the all-wild meld at the first place and the
  // pair at the last. Returns 0, with *pCount still 0, when the solution does not fit.
  int GetSolution(int k, MELD_INFO* out, int capacity, int* pCount) const {
    *pCount = 0;
    int n = 0;
    // The parent of node k is (k-1)/4 in whole numbers: 22 leads to 5, 5 to 1 and 1 to the root 0,
    // which ends the loop.
    for (int node = m_leaves[k]; node != 0; node = (node - 1) / 4) {
      if (n >= capacity) return 0;
      out[n++] = m_nodes[node];
    }
    if (n >= capacity) return 0;
    out[n++] = m_nodes[0];
    *pCount = n;
    return 1;
  }

 private:
  // Takes the first ordinary tile and tries it in the four ways it can be used: lowest, middle or
  // highest of a chow (steps 0 to 2), then in a pung (step 3). A success does not stop the loop,
  // since each split may score differently.
  int Search(int node, const TILE_INFO* tiles, int nonHun, int hun) {
    int found = 0;
    for (int step = 0; step < 4; ++step) {
      int child = 4 * node + 1 + step;
      // The bottom level starts at node 85, whose first child would be 341, one past the array.
      // Later steps have higher indices still, hence break and not continue.
      if (child >= NODE_COUNT) break;
      MELD_INFO meld;
      // Each call has its own remainder, so the next step starts again from the untouched tiles.
      TILE_INFO rest[MAX_TILES];
      int restNonHun = 0, restHun = 0;
      int ok = step < 3 ? TryChow(step, tiles, nonHun, hun, &meld, rest, &restNonHun, &restHun)
                        : TryPung(tiles, nonHun, hun, &meld, rest, &restNonHun, &restHun);
      if (!ok) continue;
      m_nodes[child] = meld;
      // The judge passes 12 - 3 * declared tiles after the pair, a multiple of three, so fewer
      // than three left means none left.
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

  // Fills the empty places of a meld with wild tiles taken from the end of the list, so the unused
  // ones are the first hun - used. A wild tile takes the suit and rank it stands for but keeps its
  // code, by which IsHun still knows it. step is 1 for a chow and 0 for a pung. Returns the number
  // used, or -1 when they run out.
  static int FillHun(MELD_INFO* meld, const bool filled[3], int suit, int firstRank, int step,
                     const TILE_INFO* hunTiles, int hun) {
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

  // offset is the place of the first tile in the chow. That tile is the lowest of those left, so
  // the places below it can be filled by wild tiles alone; fewer than offset of them rule the chow
  // out at once.
  static int TryChow(int offset, const TILE_INFO* tiles, int nonHun, int hun, MELD_INFO* meld,
                     TILE_INFO* rest, int* restNonHun, int* restHun) {
    const TILE_INFO& first = tiles[0];
    if (first.nSuit < 0 || first.nSuit > 2) return 0;
    if (hun < offset) return 0;
    const int r = first.nRank;
    if (r < 0 || r > 8) return 0;
    // These four tests keep the chow's lowest rank, r - offset, within 0 to 6. With r = 7, offset
    // 1 gives 6-7-8 and offset 2 gives 5-6-7, while offset 0 would need a rank 9.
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
    // With offset 2 the first tile is the top of the chow and no later ordinary tile can belong to
    // it.
    if (offset != 2) {
      for (; i < nonHun; ++i) {
        const TILE_INFO& t = tiles[i];
        int place = t.nRank - r + offset;
        if (t.nSuit != first.nSuit || place < offset || place > 2) break;
        // A second tile of a rank already placed goes to the remainder, which stays in sorted
        // order because these tiles precede all that are copied later.
        if (filled[place]) {
          rest[nRest++] = t;
          continue;
        }
        meld->tiles[place] = t;
        filled[place] = true;
        // The break skips the loop's own increment, so i is moved past the tile just placed by
        // hand; otherwise it would be copied to the remainder as well.
        if (place == 2) {
          ++i;
          break;
        }
      }
    }
    // Must be taken before the remainder grows further. For 3,3,4,5 with offset 0 the scan ends at
    // i = 4 with one tile set aside, so three ordinary tiles were placed.
    const int placedNonHun = i - nRest;
    const TILE_INFO* hunTiles = tiles + nonHun;
    int used = FillHun(meld, filled, first.nSuit, r - offset, 1, hunTiles, hun);
    if (used < 0) return 0;
    // Ordinary tiles first, then the unused wild ones: the layout the next Search expects.
    for (int k = i; k < nonHun; ++k) rest[nRest++] = tiles[k];
    for (int k = 0; k < hun - used; ++k) rest[nRest++] = hunTiles[k];
    *restNonHun = nonHun - placedNonHun;
    *restHun = hun - used;
    return 1;
  }

  // Takes up to three equal tiles from the front, where sorting has put them side by side, and
  // fills up with wild tiles. A fourth equal tile stays in the remainder. There is no test of the
  // suit here, so winds and dragons can be used this way and not in a chow.
  static int TryPung(const TILE_INFO* tiles, int nonHun, int hun, MELD_INFO* meld, TILE_INFO* rest,
                     int* restNonHun, int* restHun) {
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

  // When the list is full the split is dropped and 0 returned, so it does not count as found.
  int AddLeaf(int node) {
    if (m_nLeafCount >= MAX_LEAVES) return 0;
    m_leaves[m_nLeafCount++] = node;
    return 1;
  }

  // Closes a branch with three wild tiles as one meld whose meaning is left open; Resolve tries
  // its readings later. Should more than three be left, the solution comes out short of five melds
  // and the judge's Search skips it.
  int AddHunLeaf(int node, const TILE_INFO* hunTiles, int hun) {
    int child = 4 * node + 1;
    if (child >= NODE_COUNT || hun < 3) return 0;
    MELD_INFO& meld = m_nodes[child];
    std::memset(&meld, 0, sizeof(meld));
    meld.nType = MELD_ALL_WILD;
    for (int p = 0; p < 3; ++p) meld.tiles[p] = hunTiles[p];
    return AddLeaf(child);
  }

  // Node 0 holds the pair, the others the meld chosen on the way to them. Sibling branches share
  // their upper melds.
  MELD_INFO m_nodes[NODE_COUNT];
  // The node of the last meld of each split, in the order found. That order decides between equal
  // totals.
  int m_leaves[MAX_LEAVES];
  int m_nLeafCount;
};

// ------------------------------------------------------------ plain judge

// The fan values and switch-offs come from the judge's table (they are
// data, checked on their own); everything else is computed here.
class PlainJudge {
 public:
  // Keeps a reference to the table, which must outlive this object. A wild code of 0 or 0xFFFF
  // means that no tile is wild.
  PlainJudge(const CMahJongJudge& table, uint32_t hun) : m_table(table), m_hun(hun) {}

  // The result is defined on refusal too: zeroed if the tile counts or kinds are wrong, with the
  // declared melds filled in once those checks pass. The test compares these bytes as well, so the
  // order of the checks matters.
  int Judge(const HAND_INFO* hand, FAN_RESULT* result) {
    std::memset(result, 0, sizeof(*result));
    const int n = hand->nTileCount;
    const int declared = hand->nMeldCount;
    // Each declared meld stands for three tiles, a kong too: two declared melds need exactly 8
    // concealed tiles.
    if (declared < 0 || declared > 4 || n != 14 - 3 * declared) return JUDGE_NO_WIN;
    for (int i = 0; i < n; ++i) {
      const TILE_INFO& t = hand->tiles[i];
      if (t.nCode == 0 || !IsCountedKind(t.nSuit, t.nRank)) return JUDGE_NO_WIN;
    }
    if (HasMoreThanFourOfAKind(*hand, n)) return JUDGE_NO_WIN;
    for (int i = 0; i < declared; ++i) result->melds[i] = hand->melds[i];
    result->nDeclaredMeldCount = declared;
    bool open = false;
    for (int i = 0; i < declared; ++i) {
      int type = hand->melds[i].nType;
      // A concealed kong, a wind kong or a dragon set does not open the hand; with nothing but
      // these declared, the hand cannot win.
      if (type == MELD_CHOW || type == MELD_PUNG || type == MELD_KONG) open = true;
    }
    if (!open) return JUDGE_NO_WIN;

    // The scoring reads flags, declared melds and the winning tile through this pointer, so it
    // must be set before Search.
    m_hand = hand;
    TILE_INFO sorted[14];
    // Sorting works on a copy because tile 0 of the hand is the winning tile, which FindWin looks
    // up later.
    std::memcpy(sorted, hand->tiles, sizeof(TILE_INFO) * n);
    Sort(sorted, n);
    int hun = 0;
    for (int i = 0; i < n; ++i) hun += IsHun(sorted[i]);
    FAN_RESULT best = *result;
    int answer = Search(sorted, n, n - hun, &best);
    // The total in result is still 0 here, so a best total of zero or less is not copied and
    // result keeps just the declared melds.
    if (best.nTotal > result->nTotal) *result = best;
    return answer;
  }

  // Returns 0 when some wait reaches the minimum, 1 when hands were completed but none was good
  // enough, and 2 otherwise. The hand is changed for good: its tiles are sorted, and the form
  // without a drawn tile grows by one.
  int GetReadyHints(HAND_INFO* hand, std::vector<READY_HINT>* hints) {
    int n = hand->nTileCount;
    if (n < 1 || n > 14) return 2;
    bool onlyTileZero = false;
    // 13, 10, 7, 4 or 1 tiles: nothing is to be discarded. The n tiles are read from place 1 on
    // and place 0 is overwritten with a filler, to be replaced by each tried tile. The filler code
    // becomes the nDiscard of the hint.
    if (n % 3 == 1) {
      Sort(&hand->tiles[1], n);
      hand->tiles[0].nCode = 0xCCCC;
      hand->tiles[0].nSuit = 0xCCCC;
      hand->tiles[0].nRank = 0xCCCC;
      hand->nTileCount = ++n;
      onlyTileZero = true;
    } else {
      Sort(hand->tiles, n);
    }
    if (HasMoreThanFourOfAKind(*hand, n)) return 2;
    const int flowers = ClampCount(hand->nFlowerCount, 8);
    const int noHunValue = Value(FAN_NO_HUN);
    int answer = 2;
    const int candidates = onlyTileZero ? 1 : n;
    for (int c = 0; c < candidates; ++c) {
      // A wild tile is never proposed as a discard, nor, further down, as a wait.
      if (IsHun(hand->tiles[c])) continue;
      // Judge takes tile 0 as the winning tile, so the discard is swapped there and its place is
      // then used for the tried kinds. Equal tiles are tried separately and can give a hint each.
      TILE_INFO discard = hand->tiles[c];
      hand->tiles[c] = hand->tiles[0];
      hand->tiles[0] = discard;
      READY_HINT hint;
      std::memset(&hint, 0, sizeof(hint));
      hint.nDiscard = discard.nCode;
      for (int k = 0; k < TILE_KIND_COUNT; ++k) {
        const TILE_INFO& kind = m_table.m_Kinds[k];
        if (IsHun(kind)) continue;
        hand->tiles[0] = kind;
        FAN_RESULT result;
        int verdict = Judge(hand, &result);
        if (verdict == JUDGE_WIN) {
          // The minimum is tested without flowers, but the hint shows the full total. With no
          // FAN_NO_HUN counted, a total of 10 with 2 flowers meets a minimum of 8 and is listed as
          // 10.
          int net = result.nTotal - noHunValue * result.nFanCount[FAN_NO_HUN] - flowers;
          if (net >= hand->nMinFan) {
            hint.waits[hint.nWaitCount].nTile = kind.nCode;
            hint.waits[hint.nWaitCount].nFan = result.nTotal;
            ++hint.nWaitCount;
            answer = 0;
          } else if (answer == 2) {
            // Only moves the answer from 2 to 1, so a good wait found earlier keeps its 0.
            answer = 1;
          }
        } else if (verdict == JUDGE_NEGATIVE && answer == 2) {
          answer = 1;
        }
      }
      // Undoes the swap in this order: place c still holds the old tile 0, while place 0 holds the
      // last tried kind. The next candidate needs the sorted order back.
      hand->tiles[0] = hand->tiles[c];
      hand->tiles[c] = discard;
      if (hint.nWaitCount > 0) hints->push_back(hint);
    }
    return answer;
  }

 private:
  bool IsHun(const TILE_INFO& t) const {
    if (m_hun == 0 || m_hun == 0xFFFF || t.nCode == 0) return false;
    // Compares bits 4 to 11, the suit and rank part, and ignores the low four bits: with wild code
    // 0x121, tile 0x123 is wild too. It goes by the code, so a wild tile that has taken another
    // suit and rank is still recognised.
    return ((static_cast<uint32_t>(t.nCode) ^ m_hun) & 0xFF0) == 0;
  }
  int Value(int slot) const { return m_table.m_FanTable[slot].nValue; }

  // Wild tiles go last, the others by suit and then rank; ranks stay below 16, so suits do not
  // mix. Equal keys keep their order, which matters because the codes of the single copies end up
  // in the compared records.
  void Sort(TILE_INFO* tiles, int n) const {
    auto key = [this](const TILE_INFO& t) {
      return IsHun(t) ? INT64_MAX : static_cast<int64_t>(t.nSuit) * 16 + t.nRank;
    };
    for (int i = 1; i < n; ++i) {
      TILE_INFO t = tiles[i];
      int j = i - 1;
      while (j >= 0 && key(tiles[j]) > key(t)) {
        tiles[j + 1] = tiles[j];
        --j;
      }
      tiles[j + 1] = t;
    }
  }

  // Tries each kind once as the pair, splits the rest into melds and keeps the highest total in
  // best. Answers JUDGE_WIN when any accepted split totals zero or more, JUDGE_NEGATIVE when all
  // accepted ones are below zero.
  int Search(const TILE_INFO* sorted, int n, int nonHun, FAN_RESULT* best) {
    const int hun = n - nonHun;
    const int declared = best->nDeclaredMeldCount;
    // Must be copied before best is overwritten: each solution starts from this state with just
    // the declared melds.
    FAN_RESULT base = *best;
    FAN_RESULT work;
    PlainSplitter splitter;
    bool found = false, nonNegative = false, haveBest = false;
    int i = 0;
    bool hunPairDone = false;
    // One pass per run of equal ordinary tiles, then one more for a pair of two wild tiles if
    // there are that many.
    while (i < nonHun || (!hunPairDone && hun >= 2)) {
      MELD_INFO pair;
      std::memset(&pair, 0, sizeof(pair));
      pair.nType = MELD_PAIR;
      TILE_INFO rest[14];
      int nRest = 0, restNonHun = 0, restHun = 0;
      if (i < nonHun) {
        int run = 1;
        while (i + run < nonHun && sorted[i].nSuit == sorted[i + run].nSuit &&
               sorted[i].nRank == sorted[i + run].nRank)
          ++run;
        const int start = i;
        // Advanced before the cases below, as one of them leaves with continue and would otherwise
        // meet the same run forever.
        i += run;
        if (run >= 2) {
          pair.tiles[0] = sorted[start];
          pair.tiles[1] = sorted[start + 1];
          for (int k = 0; k < n; ++k)
            if (k != start && k != start + 1) rest[nRest++] = sorted[k];
          restNonHun = nonHun - 2;
          // A lone tile is paired with the last wild tile, which takes its suit and rank but keeps
          // its code. A run of two or more does not get this second form.
          restHun = hun;
        } else if (hun >= 1) {
          pair.tiles[0] = sorted[start];
          pair.tiles[1] = sorted[n - 1];
          pair.tiles[1].nSuit = sorted[start].nSuit;
          pair.tiles[1].nRank = sorted[start].nRank;
          for (int k = 0; k < n - 1; ++k)
            if (k != start) rest[nRest++] = sorted[k];
          restNonHun = nonHun - 1;
          restHun = hun - 1;
        } else {
          continue;
        }
      } else {
        hunPairDone = true;
        pair.tiles[0] = sorted[n - 2];
        pair.tiles[1] = sorted[n - 1];
        for (int k = 0; k < n - 2; ++k) rest[nRest++] = sorted[k];
        restNonHun = nonHun;
        restHun = hun - 2;
      }
      if (!splitter.Solve(pair, rest, restNonHun, restHun)) continue;
      for (int leaf = 0; leaf < splitter.GetLeafCount(); ++leaf) {
        // A full copy for each solution, so that no melds or counts of the one before remain in
        // the compared bytes.
        std::memcpy(&work, &base, sizeof(work));
        int count = 0;
        if (!splitter.GetSolution(leaf, &work.melds[declared], 6 - declared, &count)) continue;
        // Five entries are needed, the pair included. This drops splits that left wild tiles over.
        if (declared + count != 5) continue;
        work.nMeldCount = 5;
        Resolve(&work);
        // Must follow Resolve: before it an all-wild meld has no settled suit, rank or type. The
        // rules are applied to the one reading Resolve kept.
        if (!ShapeRules(work)) continue;
        found = true;
        if (work.nTotal >= 0) nonNegative = true;
        // The first accepted split is taken even if its total is negative. After that only a
        // higher one replaces it, so a tie goes to the earlier split.
        if (!haveBest || work.nTotal > best->nTotal) {
          std::memcpy(best, &work, sizeof(work));
          haveBest = true;
        }
      }
    }
    if (nonNegative) return JUDGE_WIN;
    return found ? JUDGE_NEGATIVE : JUDGE_NO_WIN;
  }

  // Settles what the free wild tiles stand for and leaves the best-scoring reading in work. Free
  // are a pair of two wild tiles and an all-wild meld; a wild tile beside an ordinary one got its
  // suit and rank during the split.
  void Resolve(FAN_RESULT* work) {
    const int pairIndex = work->nMeldCount - 1;
    MELD_INFO& pair = work->melds[pairIndex];
    const bool hunPair = IsHun(pair.tiles[0]) && IsHun(pair.tiles[1]);
    const int first = work->nDeclaredMeldCount;
    MELD_INFO* allHun =
        (first < pairIndex && work->melds[first].nType == MELD_ALL_WILD) ? &work->melds[first] : nullptr;
    if (!hunPair && !allHun) {
      Score(work);
      return;
    }
    FAN_RESULT best;
    bool haveBest = false;
    const int pairPasses = hunPair ? TILE_KIND_COUNT : 1;
    // 21 chows, seven starting ranks in three suits, then a pung of each kind. Choice 9 is suit
    // 9/7 = 1 from rank 9%7 = 2, so 2-3-4.
    const int choices = allHun ? 21 + TILE_KIND_COUNT : 1;
    for (int p = 0; p < pairPasses; ++p) {
      if (hunPair) {
        for (int t = 0; t < 2; ++t) {
          pair.tiles[t].nSuit = m_table.m_Kinds[p].nSuit;
          pair.tiles[t].nRank = m_table.m_Kinds[p].nRank;
        }
      }
      for (int c = 0; c < choices; ++c) {
        if (allHun) {
          allHun->nType = c < 21 ? MELD_CHOW : MELD_PUNG;
          for (int t = 0; t < 3; ++t) {
            allHun->tiles[t].nSuit = c < 21 ? c / 7 : m_table.m_Kinds[c - 21].nSuit;
            allHun->tiles[t].nRank = c < 21 ? c % 7 + t : m_table.m_Kinds[c - 21].nRank;
          }
        }
        Score(work);
        // Strictly greater, so the first of equal readings stays, and the order of these loops is
        // part of the expected answer.
        if (!haveBest || work->nTotal > best.nTotal) {
          std::memcpy(&best, work, sizeof(best));
          haveBest = true;
        }
      }
    }
    // work holds the last reading tried, not the best.
    std::memcpy(work, &best, sizeof(best));
  }

  // Demands all three suits, a pung, kong or dragon, and a terminal or honour. Wild tiles count as
  // what they stand for, and a pair of dragons alone meets the last two demands.
  static bool ShapeRules(const FAN_RESULT& r) {
    bool suits[3] = {false, false, false};
    bool pungOrDragon = false, terminalOrHonour = false;
    for (int i = 0; i < 5; ++i) {
      const MELD_INFO& m = r.melds[i];
      if (m.nType == MELD_PUNG || m.nType == MELD_KONG || m.nType == MELD_CONCEALED_KONG) pungOrDragon = true;
      if (m.nType == MELD_WIND_KONG || m.nType == MELD_DRAGON_SET) pungOrDragon = terminalOrHonour = true;
      for (int p = 0; p < (i == 4 ? 2 : 3); ++p) {
        const TILE_INFO& t = m.tiles[p];
        if (t.nCode == 0) continue;
        if (t.nSuit >= 0 && t.nSuit <= 2) {
          suits[t.nSuit] = true;
          if (t.nRank == 0 || t.nRank == 8) terminalOrHonour = true;
        } else if (t.nSuit == TILE_SUIT_WIND) {
          terminalOrHonour = true;
        } else if (t.nSuit == TILE_SUIT_DRAGON) {
          terminalOrHonour = pungOrDragon = true;
        }
      }
    }
    return suits[0] && suits[1] && suits[2] && pungOrDragon && terminalOrHonour;
  }

  // Tiles per kind of the five melds, as the scoring's count table has them.
  void CountKinds(const FAN_RESULT* r) {
    std::memset(m_kinds, 0, sizeof(m_kinds));
    for (int i = 0; i < 5; ++i) {
      const MELD_INFO& m = r->melds[i];
      // A meld is counted from its first tile, which for a chow must be its lowest.
      const int s = m.tiles[0].nSuit, rank = m.tiles[0].nRank;
      if (!IsCountedKind(s, rank)) continue;
      const int k = KindIndexOf(s, rank);
      switch (m.nType) {
        case MELD_CHOW:
          // Inside the switch, continue goes on to the next meld. A chow starting above rank 6
          // would count kinds outside its suit.
          if (s > 2 || rank > 6) continue;
          for (int d = 0; d < 3; ++d) ++m_kinds[k + d];
          break;
        case MELD_PUNG: m_kinds[k] += 3; break;
        case MELD_KONG: case MELD_CONCEALED_KONG: m_kinds[k] += 4; break;
        case MELD_PAIR: m_kinds[k] += 2; break;
        case MELD_KNITTED:
          if (s > 2 || rank > 2) continue;
          // Three tiles of one suit, three ranks apart: from rank 2 these are 2, 5 and 8, hence
          // the limit of 2 on the first rank.
          for (int d = 0; d < 3; ++d) ++m_kinds[k + 3 * d];
          break;
        case MELD_WIND_KONG: case MELD_DRAGON_SET:
          for (const TILE_INFO& t : m.tiles)
            if (t.nCode != 0 && IsCountedKind(t.nSuit, t.nRank)) ++m_kinds[KindIndexOf(t.nSuit, t.nRank)];
          break;
        default: continue;
      }
    }
  }

  // Looks at the hand's own melds, not at those of the result, so pungs formed by the split are
  // not included.
  int Declared(int type, bool dragons) const {
    int n = 0;
    for (int i = 0; i < ClampCount(m_hand->nMeldCount, 6); ++i) {
      const MELD_INFO& m = m_hand->melds[i];
      if (m.nType == type && (m.tiles[0].nSuit == TILE_SUIT_DRAGON) == dragons) ++n;
    }
    return n;
  }

  // Where T, the hand's tile 0, stands among the five melds (by code).
  bool FindWin(const FAN_RESULT* r, int* meld, int* place) const {
    // The codes are compared, not the kinds. If several tiles carry the same code the first place
    // wins, and declared melds come before the split ones.
    const int32_t code = m_hand->tiles[0].nCode;
    if (code == 0) return false;
    for (int i = 0; i < 5; ++i)
      for (int p = 0; p < (i == 4 ? 2 : 3); ++p)
        if (r->melds[i].tiles[p].nCode == code) {
          *meld = i;
          *place = p;
          return true;
        }
    return false;
  }

  bool WinInChow(const FAN_RESULT* r, int* meld, int* place) const {
    if (m_hand->nFlags & HAND_SITUATION_BANKER_FIRST) return false;
    return FindWin(r, meld, place) && r->melds[*meld].nType == MELD_CHOW;
  }

  // Searches the melds of the split, without the declared ones and the pair, for a chow other than
  // the one holding the winning tile.
  bool SolverChowAt(const FAN_RESULT* r, int except, int suit, int start) const {
    for (int i = r->nDeclaredMeldCount; i < 4; ++i) {
      if (i == except || i < 0) continue;
      const MELD_INFO& m = r->melds[i];
      if (m.nType == MELD_CHOW && m.tiles[0].nSuit == suit && m.tiles[0].nRank == start) return true;
    }
    return false;
  }

  static bool TerminalOrHonour(const TILE_INFO& t) {
    return t.nSuit == TILE_SUIT_WIND || t.nSuit == TILE_SUIT_DRAGON ||
           (t.nSuit >= 0 && t.nSuit <= 2 && (t.nRank == 0 || t.nRank == 8));
  }

  // Returns how often the fan applies; zero or less means not at all. It is not a pure query: one
  // case changes the total and the switches.
  int Check(int slot, FAN_RESULT* r) {
    int meld = 0, place = 0;
    switch (slot) {
      case FAN_ALL_PUNGS: {
        int n = 0;
        for (int i = 0; i < 5; ++i) {
          int type = r->melds[i].nType;
          n += type == MELD_PUNG || type == MELD_KONG || type == MELD_CONCEALED_KONG;
        }
        return n >= 4;
      }
      case FAN_ALL_DECLARED_PUNGS:
        if (r->nDeclaredMeldCount != 4 || r->nFanCount[FAN_ALL_PUNGS] <= 0) return 0;
        // Takes back the fan counted earlier in the same scoring and puts this one in its place.
        // The single wait is switched on again, which works only if its slot is still to come.
        r->nTotal -= Value(FAN_ALL_PUNGS) * r->nFanCount[FAN_ALL_PUNGS];
        r->nFanCount[FAN_ALL_PUNGS] = 0;
        m_enable[FAN_SINGLE_WAIT] = 1;
        return 1;
      case FAN_EXPOSED_DRAGON_KONG: return Declared(MELD_KONG, true);
      case FAN_CONCEALED_DRAGON_KONG: return Declared(MELD_CONCEALED_KONG, true);
      case FAN_DRAGON_PUNG: {
        int n = 0;
        for (int i = 0; i < 5; ++i)
          n += r->melds[i].nType == MELD_PUNG && r->melds[i].tiles[0].nSuit == TILE_SUIT_DRAGON;
        return n;
      }
      case FAN_FOUR_OF_KIND: {
        int n = 0;
        for (int k = 0; k < TILE_KIND_COUNT; ++k) n += m_kinds[k] >= 4;
        // The kinds with four tiles, less the kongs, which have fans of their own. A chow and a
        // pung sharing a tile plus one kong give 2 - 1 = 1. A negative result is ignored by Score.
        return n - ClampCount(m_hand->nExposedKongCount, 6) - ClampCount(m_hand->nConcealedKongCount, 6);
      }
      case FAN_CONCEALED_KONG: return Declared(MELD_CONCEALED_KONG, false);
      case FAN_EXPOSED_KONG: return Declared(MELD_KONG, false);
      case FAN_SOLE_TERMINAL: {
        if (!WinInChow(r, &meld, &place)) return 0;
        const int rank = r->melds[meld].tiles[place].nRank;
        if (rank != 0 && rank != 8) return 0;
        for (int i = 0; i < 5; ++i)
          for (int p = 0; p < (i == 4 ? 2 : 3); ++p) {
            const TILE_INFO& t = r->melds[i].tiles[p];
            // The winning tile itself is left out; any other terminal or honour rules the fan out.
            if ((i != meld || p != place) && t.nCode != 0 && TerminalOrHonour(t)) return 0;
          }
        return 1;
      }
      case FAN_EDGE_WAIT: {
        if (!WinInChow(r, &meld, &place)) return 0;
        const int first = r->melds[meld].tiles[0].nRank;
        const int suit = r->melds[meld].tiles[place].nSuit;
        // Completing 0-1-2 with the 2 is no edge wait if there is also a chow 2-3-4: the held
        // 0,1,2,3,4 can be read as 0-1-2 and 3-4, which waits on 5 as well. The next line is the
        // mirror case at rank 6.
        if (place == 2 && first == 0) return !SolverChowAt(r, meld, suit, 2);
        if (place == 0 && first == 6) return !SolverChowAt(r, meld, suit, 4);
        return 0;
      }
      case FAN_CLOSED_WAIT: {
        if (!WinInChow(r, &meld, &place) || place != 1) return 0;
        const int t = r->melds[meld].tiles[place].nRank;
        const int suit = r->melds[meld].tiles[place].nSuit;
        // The same idea for the middle tile: another chow that ends or starts at its rank gives a
        // second reading with a two-sided wait. The limits keep that chow within ranks 0 to 8.
        if (t - 2 >= 0 && SolverChowAt(r, meld, suit, t - 2)) return 0;
        if (t <= 6 && SolverChowAt(r, meld, suit, t)) return 0;
        return 1;
      }
      case FAN_SINGLE_WAIT: {
        if (m_hand->nFlags & HAND_SITUATION_BANKER_FIRST) return 0;
        const int32_t code = m_hand->tiles[0].nCode;
        return code != 0 && (r->melds[4].tiles[0].nCode == code || r->melds[4].tiles[1].nCode == code);
      }
      case FAN_SPECIAL_MELD: {
        int n = 0;
        for (int i = 0; i < ClampCount(m_hand->nMeldCount, 6); ++i)
          n += m_hand->melds[i].nType == MELD_WIND_KONG || m_hand->melds[i].nType == MELD_DRAGON_SET;
        return n;
      }
      default:
        return 0;  // 42, 79, 100 and every slot that scoring does not switch on
    }
  }

  void Situation(FAN_RESULT* r, int slot) {
    r->nFanCount[slot] = 1;
    r->nTotal += Value(slot);
  }

  // Starts from zero each time, so Resolve can call it again on the same record with other
  // readings.
  void Score(FAN_RESULT* r) {
    static const int ON[] = {42, 47, 51, 59, 60, 61, 63, 66, 68, 73, 76, 77, 78, 79, 100, 111};
    r->nTotal = 0;
    std::memset(r->nFanCount, 0, sizeof(r->nFanCount));
    std::memset(m_enable, 0, sizeof(m_enable));
    for (int s : ON) m_enable[s] = 1;
    // Must come before the slots, as the four-of-a-kind check reads these counts.
    CountKinds(r);
    // The ascending order matters: a fan that counts switches off others, and this affects slots
    // not yet visited. What an earlier slot has already added stays in the total.
    for (int s = 0; s < FAN_SLOT_COUNT; ++s) {
      if (!m_enable[s]) continue;
      const FAN_TABLE_ENTRY& e = m_table.m_FanTable[s];
      int n = Check(s, r);
      if (n <= 0) continue;
      r->nFanCount[s] = n;
      r->nTotal += e.nValue * n;
      for (int i = 0; i < e.nOffCount; ++i) m_enable[e.aOff[i]] = 0;
    }
    const int flags = m_hand->nFlags;
    if ((flags & HAND_SITUATION_LAST_DRAWS) && (flags & HAND_SITUATION_SELF_DRAWN)) Situation(r, FAN_LAST_TILE);
    if (flags & HAND_SITUATION_OWN_KONG) {
      Situation(r, FAN_KONG_REPLACEMENT);
      // Switched on regardless of what the fans above turned off, so a drawn win after one's own
      // kong can count both.
      m_enable[FAN_SELF_DRAWN] = 1;
    }
    if (flags & HAND_SITUATION_OTHER_KONG) {
      Situation(r, FAN_ROBBED_KONG);
      m_enable[FAN_LAST_OF_KIND] = 0;
    }
    if (m_enable[FAN_SELF_DRAWN] && (flags & HAND_SITUATION_SELF_DRAWN)) Situation(r, FAN_SELF_DRAWN);
    if (m_enable[FAN_AFTER_KONG_DISCARD] && (flags & HAND_SITUATION_AFTER_KONG_DISCARD))
      Situation(r, FAN_AFTER_KONG_DISCARD);
    // This sets the total alone; no count is entered in nFanCount. It also applies when positive
    // and negative fans cancel out.
    if (r->nTotal == 0) r->nTotal = Value(FAN_NO_FAN);
  }

  const CMahJongJudge& m_table;
  uint32_t m_hun;
  // Borrowed from the caller of Judge and read only while that call runs.
  const HAND_INFO* m_hand = nullptr;
  int m_kinds[TILE_KIND_COUNT] = {};
  uint8_t m_enable[FAN_SLOT_COUNT] = {};
};

// ------------------------------------------------------------ random hands

// Hands made of random melds (so that many win or wait), some declared, with
// wild tiles in place of concealed ones, sometimes one tile changed, the
// situation flags, minimum and flowers at random; a few with the generic
// codes a hand built in the fan helper carries, so that codes collide.
class HandMaker {
 public:
  explicit HandMaker(uint32_t seed) : m_rng(seed) {}

  uint32_t Hun() const { return m_hun; }

  HAND_INFO Make() {
    // One hand in six has wild code 0 and one in twelve 0xFFFF, the two forms of no wild tile; the
    // other three quarters have a real one.
    m_hun = Pick(6) == 0 ? 0 : (Pick(10) == 0 ? 0xFFFF : RandomCode());
    const int hunKind = m_hun == 0 || m_hun == 0xFFFF ? -1 : GetTileKindIndex(m_hun);
    generic = Pick(12) == 0;
    std::memset(m_copies, 0, sizeof(m_copies));
    HAND_INFO hand;
    std::memset(&hand, 0, sizeof(hand));
    // One hand in eight declares nothing, which reaches the refusal of unopened hands.
    const int declared = Pick(8) == 0 ? 0 : 1 + Pick(4);
    std::vector<TILE_INFO> concealed;
    for (int m = 0; m < 5; ++m) {
      const bool pair = m == 4;
      const bool chow = !pair && Pick(2) == 0;
      int suit = chow ? Pick(3) : Pick(5);
      int rank = Pick(chow ? 7 : SuitRankCount(suit));
      MELD_INFO meld;
      std::memset(&meld, 0, sizeof(meld));
      const int n = pair ? 2 : 3;
      meld.nType = pair ? MELD_PAIR : (chow ? MELD_CHOW : MELD_PUNG);
      for (int p = 0; p < n; ++p) meld.tiles[p] = Make(suit, chow ? rank + p : rank);
      if (m < declared) {
        // A declared pung becomes a kong in one case of twelve and a concealed kong in two. Any
        // declared meld may instead be replaced by a wind kong or a dragon set; both add to the
        // concealed kong count.
        const int special = Pick(12);
        if (meld.nType == MELD_PUNG && special < 3) {
          meld.nType = special == 0 ? MELD_KONG : MELD_CONCEALED_KONG;
          meld.tiles[3] = Make(suit, rank);
          ++(meld.nType == MELD_KONG ? hand.nExposedKongCount : hand.nConcealedKongCount);
        } else if (special == 3) {
          meld.nType = MELD_WIND_KONG;
          for (int p = 0; p < 4; ++p) meld.tiles[p] = Make(TILE_SUIT_WIND, p);
          ++hand.nConcealedKongCount;
        } else if (special == 4) {
          meld.nType = MELD_DRAGON_SET;
          for (int p = 0; p < 3; ++p) meld.tiles[p] = Make(TILE_SUIT_DRAGON, p);
          ++hand.nConcealedKongCount;
        }
        hand.melds[hand.nMeldCount++] = meld;
      } else {
        for (int p = 0; p < n; ++p) concealed.push_back(meld.tiles[p]);
      }
    }
    std::shuffle(concealed.begin(), concealed.end(), m_rng);
    if (hunKind >= 0) {
      const int hun = Pick(5);
      // The tiles were just shuffled, so replacing the first ones hits random places. The second
      // shuffle keeps the wild tiles from gathering at tile 0, the winning tile.
      for (int i = 0; i < hun && i < static_cast<int>(concealed.size()); ++i)
        concealed[i] = Make(TileSuit(m_hun), TileRank(m_hun));
      std::shuffle(concealed.begin(), concealed.end(), m_rng);
    }
    if (Pick(3) == 0 && !concealed.empty()) {
      const uint32_t code = RandomCode();
      concealed[Pick(static_cast<int>(concealed.size()))] = Make(TileSuit(code), TileRank(code));
    }
    for (size_t i = 0; i < concealed.size(); ++i) hand.tiles[i] = concealed[i];
    hand.nTileCount = static_cast<int>(concealed.size());
    static const int FLAGS[] = {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x400, 0x800};
    for (int f : FLAGS)
      if (Pick(5) == 0) hand.nFlags |= f;
    hand.nMinFan = Pick(3) == 0 ? Pick(12) : 0;
    hand.nFlowerCount = Pick(4) == 0 ? Pick(9) : 0;
    hand.nPrevalentWind = static_cast<int32_t>(WindCode(Pick(4)));
    hand.nSeatWind = static_cast<int32_t>(WindCode(Pick(4)));
    return hand;
  }

  // The 13-tile form: one concealed tile out, tile 0 left empty or not.
  HAND_INFO Thirteen(HAND_INFO hand) {
    if (hand.nTileCount < 2) return hand;
    const int out = Pick(hand.nTileCount);
    for (int i = out; i + 1 < hand.nTileCount; ++i) hand.tiles[i] = hand.tiles[i + 1];
    --hand.nTileCount;
    // Half the time the tiles move up and place 0 is empty, with the count still that of the real
    // tiles. Otherwise tile 0 is a real tile that the hint search overwrites, and the place after
    // the last tile still holds the old last one.
    if (Pick(2) == 0) {
      for (int i = hand.nTileCount; i > 0; --i) hand.tiles[i] = hand.tiles[i - 1];
      std::memset(&hand.tiles[0], 0, sizeof(TILE_INFO));
    }
    return hand;
  }

  // n must be above zero. Each call draws once from the generator, so adding or moving a call
  // changes all hands that follow.
  int Pick(int n) { return static_cast<int>(m_rng() % static_cast<uint32_t>(n)); }

 private:
  uint32_t RandomCode() {
    const int suit = Pick(5);
    return GenericKindCode(suit, Pick(SuitRankCount(suit))) - 0xE;
  }
  TILE_INFO Make(int suit, int rank) {
    int& copy = m_copies[suit][rank];
    // Copies run 1, 2, 3, 4 and then 1 again, so a fifth tile of a kind repeats a code. Suit 2,
    // rank 5, copy 3 gives 0x253.
    copy = copy % 4 + 1;
    TILE_INFO t;
    t.nCode = static_cast<int32_t>((suit << 8) | (rank << 4) | (generic ? 0xF : copy));
    t.nSuit = suit;
    t.nRank = rank;
    return t;
  }

  std::mt19937 m_rng;
  uint32_t m_hun = 0;
  bool generic = false;
  int m_copies[5][9];
};

int HandsToRun() {
  const char* env = std::getenv("VEKO_JUDGE_DIFF_HANDS");
  const int n = env ? std::atoi(env) : 0;
  // Unset, zero, negative or non-numeric values all give the default, since atoi returns 0 for
  // text without a number.
  return n > 0 ? n : 20000;
}

std::string Dump(const HAND_INFO& h, uint32_t hun) {
  std::string s = "wild " + std::to_string(hun) + ", tiles";
  for (int i = 0; i < ClampCount(h.nTileCount, 17); ++i) s += " " + std::to_string(h.tiles[i].nCode);
  s += ", melds";
  for (int m = 0; m < ClampCount(h.nMeldCount, 6); ++m)
    s += " " + std::to_string(h.melds[m].nType) + ":" + std::to_string(h.melds[m].tiles[0].nCode);
  s += ", flags " + std::to_string(h.nFlags);
  return s;
}

// A result as its total, its counted fans and its melds (type: suit,rank ...).
std::string Describe(const FAN_RESULT& r) {
  std::string s = "total " + std::to_string(r.nTotal) + ", fans";
  for (int slot = 0; slot < FAN_SLOT_COUNT; ++slot)
    if (r.nFanCount[slot]) s += " " + std::to_string(slot) + "x" + std::to_string(r.nFanCount[slot]);
  s += ", melds";
  for (int m = 0; m < ClampCount(r.nMeldCount, 6); ++m) {
    s += " " + std::to_string(r.melds[m].nType) + ":";
    for (int p = 0; p < 3; ++p)
      s += " " + std::to_string(r.melds[m].tiles[p].nSuit) + "," + std::to_string(r.melds[m].tiles[p].nRank);
  }
  return s;
}

TEST(JudgeDifferential, SameAnswersAsThePlainPath) {
  CMahJongJudge judge;
  // Needed first: the plain judge reads its kinds and fan values from this object.
  ASSERT_EQ(1, judge.InitFanTable());
  HandMaker maker(20261219);
  const int hands = HandsToRun();
  int wins = 0, hunWins = 0, waits = 0, differences = 0;
  // Stops after five differences, enough to study without flooding the log.
  for (int i = 0; i < hands && differences < 5; ++i) {
    HAND_INFO hand = maker.Make();
    judge.SetHunTile(maker.Hun());
    PlainJudge plain(judge, maker.Hun());

    FAN_RESULT fast, slow;
    // The pattern exposes any byte the judge leaves unwritten, because the plain result starts
    // from zeros.
    std::memset(&fast, 0x5A, sizeof(fast));
    const int a = judge.Judge(&hand, &fast);
    const int b = plain.Judge(&hand, &slow);
    if (a != b || std::memcmp(&fast, &slow, sizeof(fast)) != 0) {
      ++differences;
      ADD_FAILURE() << "Judge differs (" << a << " against " << b << ") on " << Dump(hand, maker.Hun())
                    << "\n  judge " << Describe(fast) << "\n  plain " << Describe(slow);
    }
    if (a == JUDGE_WIN) {
      ++wins;
      if (maker.Hun() != 0 && maker.Hun() != 0xFFFF) ++hunWins;
    }

    if (i % 10 != 0) continue;
    // Each search gets its own copy, as both rearrange the hand. Half of these hands lose a tile
    // first, to reach the branch that has no discard.
    HAND_INFO h1 = maker.Pick(2) ? maker.Thirteen(hand) : hand, h2 = h1;
    std::vector<READY_HINT> fastHints, slowHints;
    const int c = judge.GetReadyHints(&h1, &fastHints);
    const int d = plain.GetReadyHints(&h2, &slowHints);
    bool same = c == d && fastHints.size() == slowHints.size() && std::memcmp(&h1, &h2, sizeof(h1)) == 0;
    for (size_t k = 0; same && k < fastHints.size(); ++k)
      same = std::memcmp(&fastHints[k], &slowHints[k], sizeof(READY_HINT)) == 0;
    if (!same) {
      ++differences;
      ADD_FAILURE() << "GetReadyHints differs (" << c << " against " << d << ") on " << Dump(h2, maker.Hun());
    }
    if (!fastHints.empty()) ++waits;
  }
  std::printf("%d hands: %d wins (%d with wild tiles), %d hint searches with waits\n", hands, wins,
              hunWins, waits);
  // The random hands reach every part of the search.
  EXPECT_GT(wins, hands / 20);
  // For 20000 hands the bounds are 1000 wins, 400 wins with a wild code set and 100 hint searches
  // with waits. They are based on the requested number, so a loop cut short by differences may
  // miss them too.
  EXPECT_GT(hunWins, hands / 50);
  EXPECT_GT(waits, hands / 200);
}

}  // namespace
