/*
 * Gives small sets of tiles to CMahJongSplitter and compares the ways it splits them into melds
 * with lists written as text. Solve builds a tree whose root is the given pair; each leaf is one
 * complete split, and GetSolution reads it from the leaf back to the root. The pair therefore
 * comes last in each result. Further tests check how wild tiles are recorded and which sizes and
 * indexes are refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mahjong/MahJongSplitter.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::TileMaker;

// A meld as text: its type (C chow, P pung, D pair, H all-wild, ...) and
// the suit/rank of each tile, wild tiles marked with '*' ("C 7m 8m 9m*").
std::string Describe(const MELD_INFO& m) {
  static const char TYPE_CHARS[] = "?CPDKkNHWS";
  std::string s(1, m.nType >= 0 && m.nType <= 9 ? TYPE_CHARS[m.nType] : '?');
  for (int p = 0; p < 4 && m.tiles[p].nCode != 0; ++p) {
    s += ' ';
    const int suit = m.tiles[p].nSuit, rank = m.tiles[p].nRank;
    // Honours share the letter z: winds are 1z to 4z and dragons 5z to 7z, so the white dragon,
    // rank 2, becomes 7z.
    s += std::to_string(suit == TILE_SUIT_DRAGON ? rank + 5 : rank + 1);
    s += suit < 3 ? "msp"[suit] : 'z';
    // A wild tile keeps its own code but carries the suit and rank it stands for, so a mismatch
    // between the two marks it.
    if (TileSuit(m.tiles[p].nCode) != suit || TileRank(m.tiles[p].nCode) != rank)
      s += '*';
  }
  return s;
}

struct SolveCase {
  const char* tiles;   // non-wild tiles, sorted; W for wild tiles (white dragons)
  int answer;
  std::vector<std::vector<std::string>> solutions;  // leaf to root, pair excluded
};

TEST(Splitter, SolverExamples) {
  // Melds are listed from the leaf, so for 123456m the chow taken first, 123, comes second. 78m W
  // has two leaves because the wild tile can be 9m or 6m, while 89m W has one. No tiles at all
  // still count as solved, with the pair alone.
  const SolveCase cases[] = {
      {"123456m", 1, {{"C 4m 5m 6m", "C 1m 2m 3m"}}},
      {"112233m", 1, {{"C 1m 2m 3m", "C 1m 2m 3m"}}},
      {"333444555m", 1,
       {{"C 3m 4m 5m", "C 3m 4m 5m", "C 3m 4m 5m"}, {"P 5m 5m 5m", "P 4m 4m 4m", "P 3m 3m 3m"}}},
      {"78m W", 1, {{"C 7m 8m 9m*"}, {"C 6m* 7m 8m"}}},
      {"89m W", 1, {{"C 7m* 8m 9m"}}},
      {"11z W", 1, {{"P 1z 1z 1z*"}}},
      {"1z W W", 1, {{"P 1z 1z* 1z*"}}},
      {"WWW", 1, {{"H 7z 7z 7z"}}},
      {"", 1, {{}}},
      {"124m", 0, {}},
      {"12z W", 0, {}},  // winds never start a chow
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.tiles);
    TileMaker maker(judge_test::WHITE_DRAGON);
    std::vector<TILE_INFO> tiles = maker.Parse(c.tiles);
    int hun = 0;
    for (const TILE_INFO& t : tiles)
      if (t.nSuit == 4 && t.nRank == 2) ++hun;
    // The pair uses 1p, a tile absent from the cases, so it cannot be confused with a solved meld.
    MELD_INFO pair = {};
    pair.nType = MELD_PAIR;
    pair.tiles[0] = judge_test::Tile(2, 0, 1);
    pair.tiles[1] = judge_test::Tile(2, 0, 2);
    CMahJongSplitter s;
    // Solve takes the number of ordinary tiles and of wild tiles separately, which is why the wild
    // ones stand at the end of the text.
    EXPECT_EQ(c.answer, s.Solve(pair, tiles.data(), static_cast<int>(tiles.size()) - hun, hun) ? 1 : 0);
    // Asserted because the loop uses k as an index into the expected list.
    ASSERT_EQ(static_cast<int>(c.solutions.size()), s.GetLeafCount());
    for (int k = 0; k < s.GetLeafCount(); ++k) {
      MELD_INFO out[6];
      int n = 0;
      ASSERT_EQ(1, s.GetSolution(k, out, 6, &n));
      ASSERT_EQ(static_cast<int>(c.solutions[k].size()) + 1, n);
      for (int i = 0; i + 1 < n; ++i) EXPECT_EQ(c.solutions[k][i], Describe(out[i])) << k << "/" << i;
      EXPECT_EQ("D 1p 1p", Describe(out[n - 1]));
    }
  }
}

TEST(Splitter, WildTilesKeepTheirCodes) {
  TileMaker maker(judge_test::WHITE_DRAGON);
  std::vector<TILE_INFO> tiles = maker.Parse("78m W");
  MELD_INFO pair = {};
  CMahJongSplitter s;
  ASSERT_TRUE(s.Solve(pair, tiles.data(), 2, 1));
  MELD_INFO out[2];
  int n = 0;
  ASSERT_EQ(1, s.GetSolution(0, out, 2, &n));
  EXPECT_EQ(0x421, out[0].tiles[2].nCode);
  EXPECT_EQ(0, out[0].tiles[2].nSuit);
  EXPECT_EQ(8, out[0].tiles[2].nRank);
}

TEST(Splitter, BoundsAreKept) {
  TileMaker maker;
  std::vector<TILE_INFO> tiles = maker.Parse("111222333444555m");  // 15 tiles
  MELD_INFO pair = {};
  CMahJongSplitter s;
  EXPECT_EQ(0, s.Solve(pair, tiles.data(), 15, 0));
  EXPECT_EQ(0, s.GetLeafCount());
  EXPECT_EQ(0, s.Solve(pair, tiles.data(), -1, 0));

  // Twelve tiles: four melds, all on the tree's last level.
  ASSERT_TRUE(s.Solve(pair, tiles.data(), 12, 0));
  MELD_INFO out[5];
  int n = 0;
  EXPECT_EQ(0, s.GetSolution(0, out, 4, &n)) << "four melds and the pair do not fit in four";
  EXPECT_EQ(1, s.GetSolution(0, out, 5, &n));
  EXPECT_EQ(5, n);
  // Valid indexes run from 0 to the leaf count minus 1.
  EXPECT_EQ(0, s.GetSolution(s.GetLeafCount(), out, 5, &n));
  EXPECT_EQ(0, s.GetSolution(-1, out, 5, &n));
}

}  // namespace
