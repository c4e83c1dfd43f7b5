// Fan detail lists: the lines each builder makes from hand-made results,
// where the lines go in the list, hostile results, and the lines of hands
// the judge has scored.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;
using judge_test::TileMaker;

// IsHunTile reads 0xFFFF as no wild kind.
const uint32_t NO_HUN = 0xFFFF;

// Code of one tile written as in the hand texts ("7m"), with its copy.
uint32_t Code(const char* tile, int copy = 1) {
  // Swaps the copy bits for the wanted copy: "7m" is suit 0, rank 6, so copy 2 gives 0x062. Text
  // without a tile throws at at(0).
  return (static_cast<uint32_t>(TileMaker().Parse(tile).at(0).nCode) & ~0xFu) | copy;
}

// A tile code as the hand texts write it; copies after the first get ":n".
std::string TileText(TILE_CODE code) {
  // Empty entries print as 0, so a line that lists code 0 differs from a line without tiles.
  if (code == 0) return "0";
  const int suit = TileSuit(code), rank = TileRank(code), copy = TileCopy(code);
  static const char SUIT[] = "mspzzfq";
  // Winds and dragons share the letter z, with dragons numbered from 5: 0x412 is suit 4, rank 1,
  // copy 2 and prints as "6z:2". A suit above 6 prints as "?" and the raw code, which keeps the
  // index inside SUIT.
  std::string s = suit <= 6 ? std::to_string(suit == 4 ? rank + 5 : rank + 1) + SUIT[suit]
                            : "?" + std::to_string(code);
  if (copy != 1) s += ":" + std::to_string(copy);
  return s;
}

// "slot/points: tiles" for one line. Also checks that the codes past the
// count are empty, as every reader relies on.
std::string LineText(const FAN_DETAIL& d) {
  std::string s = std::to_string(d.nFan) + "/" + std::to_string(d.nPoints);
  EXPECT_GE(d.nTileCount, 0);
  EXPECT_LE(d.nTileCount, FAN_DETAIL_MAX_TILES);
  // Bounded by the array size as well as the count, so too large a count fails the check above
  // without reading past the codes.
  for (int i = 0; i < d.nTileCount && i < FAN_DETAIL_MAX_TILES; ++i)
    s += (i == 0 ? ": " : " ") + TileText(d.dwTileCode[i]);
  for (int i = d.nTileCount; i < FAN_DETAIL_MAX_TILES; ++i)
    EXPECT_EQ(0u, d.dwTileCode[i]) << s << " entry " << i;
  return s;
}

std::vector<std::string> Lines(const FAN_DETAIL_LIST& list) {
  std::vector<std::string> out;
  for (const FAN_DETAIL& d : list) out.push_back(LineText(d));
  return out;
}

// Builds a scored decomposition as the server would send it.
class ResultBuilder {
 public:
  // Fields that a test does not set stay 0, so the result has no fans, no flowers and no winning
  // tile.
  ResultBuilder() { std::memset(&m_r, 0, sizeof(m_r)); }
  // Call it before any Meld: the declared melds are the first nDeclaredMeldCount entries, and this
  // raises that count by one without moving anything.
  ResultBuilder& Declared(int type, const char* tiles) {
    AddMeld(type, tiles);
    ++m_r.nDeclaredMeldCount;
    return *this;
  }
  ResultBuilder& Meld(int type, const char* tiles) {
    AddMeld(type, tiles);
    return *this;
  }
  // A special hand given by its 14-tile list.
  ResultBuilder& TileList(int shape, const char* tiles) {
    // Fills from the first entry on each call, so a second list overwrites the first. The text
    // must not exceed the record's 14 tiles.
    int n = 0;
    for (const TILE_INFO& t : m_tiles.Parse(tiles)) m_r.tiles[n++] = t;
    m_r.nHandShape = shape;
    m_tileList = true;
    return *this;
  }
  ResultBuilder& Fan(int slot, int count = 1) {
    // Sets the count directly, as if the judge had scored it; nothing checks that the melds
    // justify the fan.
    m_r.nFanCount[slot] = count;
    return *this;
  }
  ResultBuilder& WinTile(uint32_t code) {
    // The full code with its copy bits, because a builder may have to tell which copy of a kind
    // completed the hand.
    m_r.nWinTile = static_cast<int32_t>(code);
    return *this;
  }
  ResultBuilder& Flowers(const char* tiles) {
    // Adds after the flowers already there and raises the count with each.
    for (const TILE_INFO& t : m_tiles.Parse(tiles)) m_r.flowers[m_r.nFlowerCount++] = t;
    return *this;
  }
  ResultBuilder& Winds(int prevalent, int seat) {
    // Takes wind numbers: 0, east, becomes 0x300. If Winds is not called, both fields stay 0,
    // which is not the code of any wind.
    m_r.nPrevalentWind = static_cast<int32_t>(WindCode(prevalent));
    m_r.nSeatWind = static_cast<int32_t>(WindCode(seat));
    return *this;
  }
  ResultBuilder& Flags(int flags) {
    m_r.nFlags = flags;
    return *this;
  }
  FAN_RESULT Build() const {
    FAN_RESULT r = m_r;
    // A tile list is marked by a meld count of 14; otherwise the count is the number of melds
    // added. The builder itself is left unchanged.
    r.nMeldCount = m_tileList ? 14 : m_melds;
    return r;
  }

 private:
  void AddMeld(int type, const char* tiles) {
    // There is no limit check here, so a test must not add more melds than the record holds.
    MELD_INFO& m = m_r.melds[m_melds++];
    int n = 0;
    // All melds share one TileMaker, so copies are numbered across the hand: a second "123m"
    // becomes 1m:2 2m:2 3m:2. The expected lines depend on this.
    for (const TILE_INFO& t : m_tiles.Parse(tiles)) m.tiles[n++] = t;
    m.nType = type;
  }

  FAN_RESULT m_r;
  TileMaker m_tiles;
  int m_melds = 0;
  bool m_tileList = false;
};

struct DetailCase {
  const char* name;
  FAN_RESULT result;
  // Expected lines in list order, in the form LineText writes.
  std::vector<std::string> lines;
  uint32_t hun = 0;  // wild kind, 0 for none
};

class FanDetails : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, judge.InitFanTable()); }

  std::vector<std::string> Run(const FAN_RESULT& r) {
    // A new list each time, since GetFanDetails adds to what the list already holds.
    FAN_DETAIL_LIST list;
    judge.GetFanDetails(&r, &list);
    return Lines(list);
  }

  void RunTable(const std::vector<DetailCase>& cases) {
    for (const DetailCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Set for every row, because the judge is shared and would otherwise keep the wild kind of
      // the row before.
      judge.SetHunTile(c.hun ? c.hun : NO_HUN);
      EXPECT_EQ(c.lines, Run(c.result));
    }
  }

  CMahJongJudge judge;
};

FAN_DETAIL Sentinel(int fan, int points) {
  FAN_DETAIL d;
  // LineText expects 0 in every code past the count, so the codes must be cleared too.
  std::memset(&d, 0, sizeof(d));
  d.nFan = fan;
  d.nPoints = points;
  return d;
}

std::string Head(const FAN_DETAIL& d) {
  // Slot and points only, for tests about the order of lines where the tiles do not matter.
  return std::to_string(d.nFan) + "/" + std::to_string(d.nPoints);
}

TEST_F(FanDetails, EveryFilledSlotButEightyHasABuilder) {
  for (int s = 0; s < FAN_SLOT_COUNT; ++s) {
    // That makes 103 slots: 80 up to slot 79, 20 from 81 to 100, and 3 from 111 to 113. The rest
    // must have a null builder.
    const bool builder = s <= 79 || (s >= 81 && s <= 100) || (s >= 111 && s <= 113);
    EXPECT_EQ(builder, judge.m_FanTable[s].pfnDetail != nullptr) << s;
  }
}

TEST_F(FanDetails, PlainLinesCarryPointsAndNoTiles) {
  // Each row gives the slot, its count and the points its line must show. Slot 47 shows 3 for a
  // count of 1 and of 3, while slot 111 multiplies: 2 times 3 gives 6. The inserted flag marks
  // slots whose line is placed by its points.
  const struct { int slot, count, points; bool inserted = false; } cases[] = {
      {2, 1, 88}, {3, 1, 88}, {5, 1, 88}, {6, 1, 88}, {7, 1, 64}, {10, 1, 64}, {12, 1, 64},
      {17, 1, 32}, {18, 1, 24}, {19, 1, 24}, {20, 1, 24}, {24, 1, 24}, {25, 1, 24}, {26, 1, 24},
      {28, 1, 16}, {30, 1, 16}, {33, 1, 12}, {35, 1, 12}, {36, 1, 12}, {39, 1, 8}, {42, 1, 88},
      {43, 1, 8}, {44, 1, 1}, {45, 1, 1}, {46, 1, 1}, {47, 1, 3}, {48, 1, 6}, {50, 1, 6},
      {51, 1, 4}, {54, 1, 4}, {55, 1, 4}, {57, 1, 4}, {58, 1, 2}, {62, 1, 2}, {67, 1, 2},
      {74, 1, 1}, {75, 1, 1}, {79, 1, 1}, {100, 1, 1}, {112, 1, 2}, {113, 1, 1},
      // Counted more than once: points are the value only, except slot 111.
      {47, 3, 3}, {111, 1, 2}, {111, 3, 6},
      {81, 1, 168, true}, {82, 1, 168, true}, {83, 1, 158, true}, {84, 1, 108, true},
      {86, 1, 88, true}, {87, 1, 32, true}, {88, 1, 32, true}, {92, 1, 2, true},
      {95, 2, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // A record already in the list with lower points: an inserted line goes
    // in front of it, an appended one behind it.
    FAN_DETAIL_LIST list = {Sentinel(127, 0)};
    // The red dragon pung gives the builders a meld they could list; these lines must still come
    // out without tiles.
    FAN_RESULT r = ResultBuilder().Meld(MELD_PUNG, "555z").Fan(c.slot, c.count).Build();
    judge.GetFanDetails(&r, &list);
    const std::string line = std::to_string(c.slot) + "/" + std::to_string(c.points);
    const std::vector<std::string> expected =
        c.inserted ? std::vector<std::string>{line, "127/0"}
            : std::vector<std::string>{"127/0", line};
    EXPECT_EQ(expected, Lines(list));
  }
}

// Two declared kongs (exposed green dragons, concealed 1m), then an exposed
// red dragon kong that is not declared, a chow and a pair of east winds.
FAN_RESULT KongHand(int slot, int count = 1) {
  // The three kongs are of different kinds, so the copies of each run from 1 to 4. The declared
  // ones come first, and the expected lists keep this meld order: 6z, 1m, 5z, then the chow.
  return ResultBuilder()
      .Declared(MELD_KONG, "6666z").Declared(MELD_CONCEALED_KONG, "1111m")
      .Meld(MELD_KONG, "5555z").Meld(MELD_CHOW, "234p").Meld(MELD_PAIR, "11z")
      .Fan(slot, count).Build();
}

// Declared pung 999s and concealed kong 1m; concealed pungs 2p and 7m, the
// second holding the winning tile 7m:2; pair of red dragons.
FAN_RESULT PungHand(int slot, uint32_t win, int flags = 0) {
  // With 7m:2 as the winning tile, a win on a discard takes 777m out of the concealed pungs. If
  // the tile is a 5z of the pair, or the self-drawn flag is set, both concealed pungs stay.
  return ResultBuilder()
      .Declared(MELD_PUNG, "999s").Declared(MELD_CONCEALED_KONG, "1111m")
      .Meld(MELD_PUNG, "222p").Meld(MELD_PUNG, "777m").Meld(MELD_PAIR, "55z")
      .WinTile(win).Flags(flags).Fan(slot).Build();
}

FAN_RESULT FlowerHand(int slot, int count, int seat) {
  // Two flowers and two seasons in mixed order, so a test sees whether a builder picks by suit.
  // Seat 0 matches 1f and 1q; seat 2 matches 3f alone, as there is no 3q.
  return ResultBuilder().Meld(MELD_PAIR, "55z").Flowers("1f 1q 3f 2q").Winds(0, seat)
      .Fan(slot, count).Build();
}

// The four tiles of a kong as LineText prints them; the first copy has no suffix. Adjacent string
// literals join, so the macros can be chained in the expected lines.
#define G6 "6z 6z:2 6z:3 6z:4"
#define M1 "1m 1m:2 1m:3 1m:4"
#define R5 "5z 5z:2 5z:3 5z:4"

// Rows on the same hand differ only in the slot, so they show which melds each builder lets
// through.
TEST_F(FanDetails, FilteredMeldAndTileLists) {
  // Points follow the slot's own rule: slot 59 shows its value 2 times the count 2, which is 4,
  // while slot 53 stays at 6 for a count of 3. KongHand's 5555z is not declared, so slot 56 lists
  // it but slots 59 and 73 do not. A builder that finds no fitting meld still adds its line, with
  // points and no tiles, as slot 34 does on this hand.
  const std::vector<DetailCase> cases = {
      {"every meld but the pair", KongHand(0), {"0/88: " G6 " " M1 " " R5 " 2p 3p 4p"}},
      {"the same, inserted", KongHand(89), {"89/6: " G6 " " M1 " " R5 " 2p 3p 4p"}},
      {"dragon melds", KongHand(1), {"1/88: " G6 " " R5}},
      {"wind melds, pairs included", KongHand(8), {"8/64: 1z 1z:2"}},
      {"pungs and kongs", KongHand(11), {"11/64: " G6 " " M1 " " R5}},
      {"kongs, four codes each", KongHand(4), {"4/88: " G6 " " M1 " " R5}},
      {"kongs", KongHand(16), {"16/32: " G6 " " M1 " " R5}},
      {"concealed kongs", KongHand(52), {"52/6: " M1}},
      {"exposed kongs", KongHand(56), {"56/4: " G6 " " R5}},
      {"dragon pungs, value whatever the count", KongHand(53, 3), {"53/6: " G6 " " R5}},
      {"dragon pungs, the count as points", KongHand(61, 2), {"61/2: " G6 " " R5}},
      {"wind and dragon pungs", KongHand(37), {"37/12: " G6 " " R5}},
      {"declared exposed kongs only", KongHand(59, 2), {"59/4: " G6}},
      {"declared exposed kongs, other slot", KongHand(73, 3), {"73/3: " G6}},
      {"declared concealed kongs", KongHand(60), {"60/3: " M1}},
      {"declared concealed kongs, other slot", KongHand(66, 2), {"66/4: " M1}},
      {"the first pair", KongHand(96), {"96/1: 1z 1z:2"}},
      {"kong of the wild kind", KongHand(85), {"85/88: " R5}, Code("5z")},
      {"no kong of the wild kind", KongHand(85), {"85/88"}, Code("2p")},
      {"no knitted meld", KongHand(34), {"34/12"}},

      {"four kongs give sixteen codes, the pair nothing",
       ResultBuilder().Meld(MELD_KONG, "1111s").Meld(MELD_CONCEALED_KONG, "2222s")
           .Meld(MELD_KONG, "3333s").Meld(MELD_KONG, "4444s").Meld(MELD_PAIR, "55s").Fan(4).Build(),
       {"4/88: 1s 1s:2 1s:3 1s:4 2s 2s:2 2s:3 2s:4 3s 3s:2 3s:3 3s:4 4s 4s:2 4s:3 4s:4"}},
      {"codes past the sixteenth are dropped",
       ResultBuilder().Meld(MELD_KONG, "1111s").Meld(MELD_KONG, "2222s").Meld(MELD_KONG, "3333s")
           .Meld(MELD_KONG, "4444s").Meld(MELD_KONG, "5555s").Meld(MELD_KONG, "6666s")
           .Fan(16).Build(),
       {"16/32: 1s 1s:2 1s:3 1s:4 2s 2s:2 2s:3 2s:4 3s 3s:2 3s:3 3s:4 4s 4s:2 4s:3 4s:4"}},

      {"concealed pungs leave out the one the discard completed",
       PungHand(32, Code("7m", 2)), {"32/16: " M1 " 2p 2p:2 2p:3"}},
      {"all concealed pungs when self-drawn",
       PungHand(65, Code("7m", 2), HAND_SITUATION_SELF_DRAWN),
       {"65/2: " M1 " 2p 2p:2 2p:3 7m 7m:2 7m:3"}},
      {"all concealed pungs when won on the pair",
       PungHand(32, Code("5z")), {"32/16: " M1 " 2p 2p:2 2p:3 7m 7m:2 7m:3"}},

      {"knitted special hand: its number tiles",
       ResultBuilder().TileList(7, "147m 258s 369p 12345z").Fan(34).Build(),
       {"34/12: 1m 4m 7m 2s 5s 8s 3p 6p 9p"}},
      {"knitted melds",
       ResultBuilder().Meld(MELD_KNITTED, "147m").Meld(MELD_KNITTED, "258s")
           .Meld(MELD_KNITTED, "369p").Meld(MELD_PUNG, "111z").Meld(MELD_PAIR, "55z")
           .Fan(34).Build(),
       {"34/12: 1m 4m 7m 2s 5s 8s 3p 6p 9p"}},

      {"flowers", FlowerHand(97, 1, 0), {"97/1: 1f 3f"}},
      {"seasons", FlowerHand(98, 1, 0), {"98/1: 1q 2q"}},
      {"flowers of the seat wind, value times count", FlowerHand(99, 2, 2), {"99/2: 3f"}},
      {"flowers and seasons of the east seat", FlowerHand(99, 1, 0), {"99/1: 1f 1q"}},

      {"the winning tile", ResultBuilder().Fan(68).WinTile(Code("5p", 3)).Build(), {"68/1: 5p:3"}},
      {"the winning tile, also when it is 0", ResultBuilder().Fan(76).Fan(77).Fan(78).Build(),
       {"76/1: 0", "77/1: 0", "78/1: 0"}},
  };
  RunTable(cases);
}

#undef G6
#undef M1
#undef R5

FAN_RESULT Melds(int slot, std::initializer_list<std::pair<int, const char*>> melds) {
  // No declared melds, winds or winning tile: only the melds, in the order given, and one fan with
  // a count of 1. The order matters, because some builders list the melds as they stand.
  ResultBuilder b;
  for (const auto& m : melds) b.Meld(m.first, m.second);
  return b.Fan(slot).Build();
}

// Short names that keep the meld tables readable; D is the pair.
const int C = MELD_CHOW, P = MELD_PUNG, K = MELD_KONG, D = MELD_PAIR;

// The fan count is set by hand, so rows can pair a fan with melds that do not hold its pattern.
// The line must then still appear with its points, but without a wrong set of tiles.
TEST_F(FanDetails, PatternSearches) {
  // Many rows give the melds out of step to pin the order of the tiles. Slot 29 keeps the meld
  // order, so 456s 234s 345s is listed from the 4, while slots 91, 93 and 94 sort by step, so 789s
  // 456m 123p starts with 1p. Copy suffixes still follow the meld order: in the first slot 29 row
  // the 4s of 234s is 4s:2 because 456s was read before it.
  const std::vector<DetailCase> cases = {
      {"three equal chows",
       Melds(22, {{P, "555z"}, {C, "123m"}, {C, "123m"}, {C, "123m"}, {D, "99p"}}),
       {"22/24: 1m 2m 3m 1m:2 2m:2 3m:2 1m:3 2m:3 3m:3"}},
      {"four equal chows are not three",
       Melds(22, {{C, "123m"}, {C, "123m"}, {C, "123m"}, {C, "123m"}, {D, "99p"}}), {"22/24"}},
      {"two equal chows",
       Melds(22, {{C, "123m"}, {C, "123m"}, {C, "456m"}, {D, "99p"}}), {"22/24"}},

      {"three stepped pungs, every one, in meld order",
       Melds(23, {{P, "444s"}, {C, "789s"}, {P, "222s"}, {K, "3333s"}, {D, "11z"}}),
       {"23/24: 4s 4s:2 4s:3 2s 2s:2 2s:3 3s 3s:2 3s:3 3s:4"}},
      {"a gap in the steps",
       Melds(23, {{P, "222s"}, {P, "333s"}, {P, "555s"}, {D, "11z"}}), {"23/24"}},

      {"straight, the first chow of each",
       Melds(27, {{C, "789p"}, {C, "123p"}, {C, "456p"}, {C, "123p"}, {D, "55z"}}),
       {"27/16: 7p 8p 9p 1p 2p 3p 4p 5p 6p"}},
      {"straight missing a part lists the others",
       Melds(27, {{C, "123p"}, {C, "456p"}, {C, "456p"}, {D, "55z"}}),
       {"27/16: 1p 2p 3p 4p 5p 6p"}},
      {"straight without a full suit",
       Melds(27, {{C, "123p"}, {C, "456p"}, {D, "55z"}}), {"27/16"}},

      {"chows stepping by one", Melds(29, {{C, "456s"}, {C, "234s"}, {C, "345s"}, {D, "55z"}}),
       {"29/16: 4s 5s 6s 2s 3s 4s:2 3s:2 4s:3 5s:2"}},
      {"chows stepping by two", Melds(29, {{C, "123s"}, {C, "345s"}, {C, "567s"}, {D, "55z"}}),
       {"29/16: 1s 2s 3s 3s:2 4s 5s 5s:2 6s 7s"}},
      {"stepping by one is tried first",
       Melds(29, {{C, "567s"}, {C, "123s"}, {C, "234s"}, {C, "345s"}, {D, "55z"}}),
       {"29/16: 1s 2s 3s 2s:2 3s:2 4s 3s:3 4s:2 5s:2"}},
      {"no step by two from the 4",
       Melds(29, {{C, "123s"}, {C, "456s"}, {C, "678s"}, {C, "789s"}, {D, "55z"}}), {"29/16"}},

      {"one rank in three suits, any suit listed",
       Melds(31, {{P, "111m"}, {P, "111z"}, {P, "111s"}, {P, "111p"}, {D, "99p"}}),
       {"31/16: 1m 1m:2 1m:3 1z 1z:2 1z:3 1s 1s:2 1s:3 1p 1p:2 1p:3"}},
      {"one rank in two suits", Melds(31, {{P, "111m"}, {P, "111s"}, {P, "222p"}, {D, "99p"}}),
       {"31/16"}},

      {"mixed straight, second way round",
       Melds(38, {{C, "456p"}, {C, "789s"}, {C, "123m"}, {P, "111z"}, {D, "55z"}}),
       {"38/8: 4p 5p 6p 7s 8s 9s 1m 2m 3m"}},
      {"mixed straight starting in bamboo",
       Melds(38, {{C, "789m"}, {C, "123s"}, {C, "456p"}, {D, "55z"}}),
       {"38/8: 7m 8m 9m 1s 2s 3s 4p 5p 6p"}},
      {"no mixed straight",
       Melds(38, {{C, "123m"}, {C, "456s"}, {C, "789s"}, {D, "55z"}}), {"38/8"}},

      {"one chow in three suits",
       Melds(40, {{C, "345s"}, {C, "345m"}, {C, "345m"}, {C, "345p"}, {D, "55z"}}),
       {"40/8: 3s 4s 5s 3m 4m 5m 3p 4p 5p"}},
      {"chows of one start in two suits",
       Melds(40, {{C, "345m"}, {C, "345s"}, {C, "456p"}, {D, "55z"}}),
       {"40/8"}},

      // Anchor 5m; the ranks 5 and 6 fit the other suits only the second way
      // round, which is tried before the next pair of ranks (3 and 5).
      {"stepped pungs in three suits",
       Melds(41, {{P, "555m"}, {P, "666p"}, {P, "777s"}, {P, "444s"}, {D, "11z"}}),
       {"41/8: 5m 5m:2 5m:3 6p 6p:2 6p:3 7s 7s:2 7s:3"}},
      {"anchored on a kong", Melds(41, {{K, "5555m"}, {P, "333s"}, {P, "444p"}, {D, "11z"}}),
       {"41/8: 5m 5m:2 5m:3 5m:4 3s 3s:2 3s:3 4p 4p:2 4p:3"}},
      {"no stepped pungs",
       Melds(41, {{P, "555m"}, {P, "999p"}, {P, "111s"}, {D, "11z"}}), {"41/8"}},

      {"stepped chows in three suits",
       Melds(49, {{C, "567p"}, {C, "345m"}, {C, "456s"}, {P, "999s"}, {D, "11z"}}),
       {"49/6: 5p 6p 7p 3m 4m 5m 4s 5s 6s"}},
      {"no suit of exactly three tiles to anchor on",
       Melds(49, {{C, "345m"}, {C, "456s"}, {C, "567p"}, {P, "999s"}, {P, "111p"}, {D, "11m"}}),
       {"49/6"}},
      {"no stepped chows",
       Melds(49, {{C, "123m"}, {C, "456s"}, {C, "789p"}, {D, "11z"}}), {"49/6"}},

      {"mixed stepped pungs, in step order",
       Melds(91, {{P, "555p"}, {P, "333m"}, {P, "444s"}, {C, "789m"}, {D, "11z"}}),
       {"91/4: 3m 3m:2 3m:3 4s 4s:2 4s:3 5p 5p:2 5p:3"}},
      {"no mixed stepped pungs",
       Melds(91, {{P, "333m"}, {P, "444s"}, {P, "666p"}, {D, "11z"}}), {"91/4"}},

      {"mixed straight of any suits, in pattern order",
       Melds(93, {{C, "789s"}, {C, "456m"}, {C, "123p"}, {D, "11z"}}),
       {"93/2: 1p 2p 3p 4m 5m 6m 7s 8s 9s"}},
      {"the parts that are there", Melds(93, {{C, "789s"}, {C, "123p"}, {D, "11z"}}),
       {"93/2: 1p 2p 3p 7s 8s 9s"}},

      {"mixed stepped chows, in step order",
       Melds(94, {{C, "567p"}, {C, "456s"}, {C, "345m"}, {D, "11z"}}),
       {"94/2: 3m 4m 5m 4s 5s 6s 5p 6p 7p"}},
      {"no mixed stepped chows", Melds(94, {{C, "123m"}, {C, "234s"}, {C, "456p"}, {D, "11z"}}),
       {"94/2"}},
  };
  RunTable(cases);
}

TEST_F(FanDetails, OneLinePerItem) {
  // East is the prevalent wind and west the seat. Slot 72 therefore leaves out the 1111z kong but
  // keeps 222z; the dragon pung is neither a terminal nor a wind.
  FAN_RESULT terminals = ResultBuilder()
                             .Meld(P, "111m").Meld(P, "999s").Meld(P, "222z").Meld(K, "1111z")
                             .Meld(P, "555z").Meld(D, "99p").Winds(0, 2).Fan(72).Build();
  // The same melds with north prevalent and south as the seat: now 222z drops out and the east
  // kong is listed with all four tiles.
  FAN_RESULT seatSouth = terminals;
  seatSouth.nPrevalentWind = static_cast<int32_t>(WindCode(3));
  seatSouth.nSeatWind = static_cast<int32_t>(WindCode(1));
  FAN_RESULT windFan = terminals;
  // A negative count gives slot 0 no line of its own, yet it still keeps the wind pungs out of
  // slot 72, so only 1m and 9s remain.
  windFan.nFanCount[0] = -1;  // counted for this rule, though not shown

  // The melds decide how many lines there are, not the count: Melds sets it to 1, yet slot 64
  // gives two lines, one for rank 2 and one for rank 5. Slot 70 stops after two, so the pair 123s
  // 456s is not listed. Slot 69 skips the chows from 2 because they are in three suits, and lists
  // m before s although the s meld came first.
  const std::vector<DetailCase> cases = {
      {"four of a kind: tiles of the kind outside kongs; a kong's own kind gives no line",
       Melds(63, {{C, "123m"}, {K, "2222s"}, {P, "111m"}, {C, "567p"}, {D, "99p"}}),
       {"63/1: 1m 1m:2 1m:3 1m:4"}},
      {"four of a kind, two kinds ascending",
       Melds(63, {{C, "789p"}, {C, "123m"}, {P, "999p"}, {C, "123m"}, {D, "11m"}}),
       {"63/1: 1m 1m:2 1m:3 1m:4", "63/1: 9p 9p:2 9p:3 9p:4"}},
      {"four of a kind in a tile list",
       ResultBuilder().TileList(1, "11m 22s 11m 33s 44s 55s 66s").Fan(63).Build(),
       {"63/1: 1m 1m:2 1m:3 1m:4"}},

      {"pungs of one rank in two suits, ranks ascending, honours left out",
       Melds(64, {{P, "555m"}, {P, "222m"}, {P, "555s"}, {P, "222s"}, {P, "222z"}, {D, "99p"}}),
       {"64/2: 2m 2m:2 2m:3 2s 2s:2 2s:3", "64/2: 5m 5m:2 5m:3 5s 5s:2 5s:3"}},

      {"chows of one start in exactly two suits",
       Melds(69, {{C, "234m"}, {C, "234s"}, {C, "234p"}, {C, "567s"}, {C, "567m"}, {D, "99p"}}),
       {"69/1: 5m 6m 7m 5s 6s 7s"}},

      {"six in a row, at most two lines",
       Melds(70, {{C, "123m"}, {C, "456m"}, {C, "789m"}, {C, "123s"}, {C, "456s"}, {D, "99p"}}),
       {"70/1: 1m 2m 3m 4m 5m 6m", "70/1: 4m 5m 6m 7m 8m 9m"}},

      {"1-2-3 with 7-8-9, one line per suit",
       Melds(71, {{C, "789p"}, {C, "123m"}, {C, "789m"}, {C, "123p"}, {D, "55z"}}),
       {"71/1: 1m 2m 3m 7m 8m 9m", "71/1: 1p 2p 3p 7p 8p 9p"}},

      {"terminal and wind pungs but not the prevalent wind's", terminals,
       {"72/1: 1m 1m:2 1m:3", "72/1: 9s 9s:2 9s:3", "72/1: 2z 2z:2 2z:3"}},
      {"nor the seat wind's",
       seatSouth, {"72/1: 1m 1m:2 1m:3", "72/1: 9s 9s:2 9s:3", "72/1: 1z 1z:2 1z:3 1z:4"}},
      {"no wind pung beside a larger wind fan",
       windFan, {"72/1: 1m 1m:2 1m:3", "72/1: 9s 9s:2 9s:3"}},
  };
  RunTable(cases);
}

TEST_F(FanDetails, SlotsWithoutLines) {
  FAN_DETAIL_LIST list = {Sentinel(120, 3)};
  FAN_RESULT r = ResultBuilder().Meld(P, "555z").Meld(K, "1111s").Build();
  // Odd slots get 0 and even ones -1, so neither value may produce a line, whether or not the slot
  // has a builder.
  for (int s = 0; s < FAN_SLOT_COUNT; ++s) r.nFanCount[s] = s % 2 ? 0 : -1;
  // Slot 21 has a builder and a positive count, but it must add nothing.
  r.nFanCount[21] = 1;
  r.nFanCount[80] = 1;
  // Slots 101 to 110, like 80 and those from 114 on, have no builder; a positive count there must
  // be passed over without a call through a null pointer.
  for (int s = 101; s <= 110; ++s) r.nFanCount[s] = 5;
  for (int s = 114; s < FAN_SLOT_COUNT; ++s) r.nFanCount[s] = 5;
  judge.GetFanDetails(&r, &list);
  // The record put in beforehand must be the only one left, unchanged.
  EXPECT_EQ(std::vector<std::string>{"120/3"}, Lines(list));
}

TEST_F(FanDetails, InsertedLinesGoInFrontOfTheFirstLowerOne) {
  // Two records from an earlier call stay; slots 59, 73, 82, 83 and 92 are
  // inserted, 2 and 96 appended.
  FAN_DETAIL_LIST list = {Sentinel(120, 5), Sentinel(121, 1)};
  // The slots are handled in ascending order. 2/88 is appended behind 121/1. 59/2 then goes in
  // front of 121/1, the first record below 2 points. 73/2 and 92/2 stop at the same place, behind
  // their equals, since an equal record is not lower. 82/168 goes to the front, and 83/158 lands
  // in front of 120/5. 96/1 is appended last.
  FAN_RESULT r = ResultBuilder().Fan(2).Fan(59).Fan(73, 2).Fan(82).Fan(83).Fan(92).Fan(96).Build();
  judge.GetFanDetails(&r, &list);
  std::vector<std::string> heads;
  for (const FAN_DETAIL& d : list) heads.push_back(Head(d));
  const std::vector<std::string> expected = {"82/168", "83/158", "120/5", "59/2", "73/2",
                                             "92/2",   "121/1",  "2/88",  "96/1"};
  // Slots 2 and 96 show that appended lines ignore points: 88 stays behind 1.
  EXPECT_EQ(expected, heads);
}

TEST_F(FanDetails, HostileCountsAreReadWithinTheRecord) {
  FAN_RESULT r =
      ResultBuilder().Declared(K, "1111m").Meld(K, "2222m").Meld(P, "555z").Flowers("1f 2f")
          .Build();
  // The counts go far beyond what the record can hold, so the builders must limit them to its
  // arrays.
  r.nMeldCount = 1000;
  r.nDeclaredMeldCount = 1000;
  r.nFlowerCount = 1000;
  // The value 2 times this count does not fit in 32 bits, so the points must stop at 2147483647
  // instead of turning negative.
  r.nFanCount[59] = 0x7FFFFFFF;  // value times count saturates
  r.nFanCount[66] = 1;
  r.nFanCount[97] = 1;
  r.melds[3].nType = MELD_KONG;  // past the melds that were built: empty tiles
  // With the declared count at 1000 the 2222m kong is taken as declared too and joins slot 59. The
  // 555z pung is no kong, and the kong type on empty tiles adds no codes. Slot 66 finds no
  // concealed kong, so it shows only its points.
  EXPECT_EQ((std::vector<std::string>{"59/2147483647: 1m 1m:2 1m:3 1m:4 2m 2m:2 2m:3 2m:4",
                                      "66/2", "97/1: 1f 2f"}),
            Run(r));
  // Negative counts must read as empty: the three lines stay with their points, but no tiles are
  // listed.
  r.nMeldCount = -3;
  r.nDeclaredMeldCount = -3;
  r.nFlowerCount = -3;
  EXPECT_EQ((std::vector<std::string>{"59/2147483647", "66/2", "97/1"}), Run(r));
}

// Random results, with fields drawn mostly from the ranges that reach the
// builders' tests, never make a builder read or write out of bounds (the
// sanitizers watch the exact-size heap copy) or break a line's limits.
TEST_F(FanDetails, RandomResultsStayInBounds) {
  // A fixed seed, so the generator gives the same raw sequence on each run and a failing round can
  // be repeated.
  std::mt19937 rng(20261218);
  // Both ends are included.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // One draw in ten is a full 32-bit value, negative ones included; the others stay in the given
  // range.
  auto wild = [&](int lo, int hi) {
    return pick(0, 9) == 0 ? static_cast<int32_t>(rng()) : pick(lo, hi);
  };
  auto tile = [&](TILE_INFO* t) {
    t->nSuit = wild(-1, 7);
    t->nRank = wild(-1, 10);
    // The code is packed from the low four bits of suit and rank, so a suit of -1 becomes 0xF in
    // the code while the field keeps -1. Builders thus meet tiles whose code and fields disagree.
    const uint32_t code = (static_cast<uint32_t>(t->nSuit) & 0xF) << 8 |
                          (static_cast<uint32_t>(t->nRank) & 0xF) << 4 |
                          static_cast<uint32_t>(pick(1, 4));
    // About one tile in eight has code 0, the mark of an empty entry, with its suit and rank still
    // set.
    t->nCode = pick(0, 7) == 0 ? 0 : static_cast<int32_t>(code);
  };
  for (int round = 0; round < 3000; ++round) {
    std::unique_ptr<FAN_RESULT> r(new FAN_RESULT);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(r.get());
    // The record comes from the heap uninitialized, so every byte is filled before any field is
    // read.
    for (size_t i = 0; i < sizeof(FAN_RESULT); ++i) bytes[i] = static_cast<uint8_t>(rng());
    // One round in four, 750 of the 3000, keeps the raw bytes. The others overwrite the fields
    // with values near the valid ranges, since purely random counts and types would seldom get far
    // into the builders.
    if (round % 4 != 0) {
      for (int s = 0; s < FAN_SLOT_COUNT; ++s) r->nFanCount[s] = wild(-1, 3);
      r->nHandShape = wild(0, 8);
      for (MELD_INFO& m : r->melds) {
        for (TILE_INFO& t : m.tiles) tile(&t);
        m.nType = wild(0, 10);
      }
      for (TILE_INFO& t : r->tiles) tile(&t);
      for (TILE_INFO& t : r->flowers) tile(&t);
      // A quarter of these rounds use 14, the mark of a tile list, to reach the branches for hands
      // without melds.
      r->nMeldCount = pick(0, 3) == 0 ? 14 : wild(-1, 8);
      r->nDeclaredMeldCount = wild(-1, 8);
      r->nFlowerCount = wild(-1, 10);
      r->nWinTile = wild(0, 0x4FF);
      r->nPrevalentWind = wild(0, 0x3FF);
      r->nSeatWind = wild(0, 0x3FF);
    }
    // About half the rounds have no wild kind; the others draw one, which slot 85 looks for among
    // the kongs.
    judge.SetHunTile(pick(0, 1) ? NO_HUN : static_cast<uint32_t>(wild(0, 0x4FF)));
    FAN_DETAIL_LIST list;
    judge.GetFanDetails(r.get(), &list);
    for (const FAN_DETAIL& d : list) {
      // The slot range is checked first, because nFan is the index into nFanCount and m_FanTable
      // below.
      ASSERT_GE(d.nFan, 0);
      ASSERT_LT(d.nFan, FAN_SLOT_COUNT);
      // A line may come only from a slot with a positive count.
      ASSERT_GT(r->nFanCount[d.nFan], 0);
      ASSERT_TRUE(judge.m_FanTable[d.nFan].pfnDetail);
      ASSERT_GE(d.nTileCount, 0);
      ASSERT_LE(d.nTileCount, FAN_DETAIL_MAX_TILES);
      // Unused codes must be 0 for random input as well, since readers rely on it.
      for (int i = d.nTileCount; i < FAN_DETAIL_MAX_TILES; ++i) ASSERT_EQ(0u, d.dwTileCode[i]);
    }
  }
}

TEST_F(FanDetails, NullArgumentsAddNothing) {
  FAN_RESULT r = ResultBuilder().Fan(2).Build();
  // There is nothing to compare here: the call must simply return.
  judge.GetFanDetails(&r, nullptr);
  FAN_DETAIL_LIST list;
  // Without a result the list stays as it was, here empty.
  judge.GetFanDetails(nullptr, &list);
  EXPECT_TRUE(list.empty());
}

// Hands the judge scores, then their lines.
TEST_F(FanDetails, LinesOfJudgedHands) {
  // The counts come from Judge here, not from a builder, so a row can fail through scoring as well
  // as through the detail lines. In the first row the judge accepts a hand without a fan, and the
  // list must stay empty. An exposed kong is listed under slot 59 when it is dragons and under 73
  // when it is 9s.
  const struct {
    const char* name;
    HAND_INFO hand;
    std::vector<std::string> lines;
  } cases[] = {
      {"no fan: 88 points but no line",
       HandBuilder().Meld(C, "234m").Concealed("4p 56p 678p 999s 77s").Build(), {}},
      {"self-drawn on the last draws",
       HandBuilder().Meld(C, "234m").Concealed("4p 56p 678p 999s 77s").Flags(0x18).Build(),
       {"44/1", "79/1"}},
      {"exposed dragon kong",
       HandBuilder().Meld(K, "6666z").Concealed("4p 56p 123m 789s 55s").Build(),
       {"59/2: 6z 6z:2 6z:3 6z:4"}},
      {"exposed and concealed kongs of numbers",
       HandBuilder().Meld(K, "9999s").Meld(MELD_CONCEALED_KONG, "1111m")
           .Concealed("4p 56p 234m 77s").Build(),
       {"66/2: 1m 1m:2 1m:3 1m:4", "73/1: 9s 9s:2 9s:3 9s:4"}},
      {"four of a kind without a kong",
       HandBuilder().Meld(C, "123m").Concealed("4p 56p 111m 789s 55s").Build(),
       {"63/1: 1m 1m:2 1m:3 1m:4"}},
      {"four declared pungs and a single wait, whose tile the judge leaves 0",
       HandBuilder().Meld(P, "111m").Meld(P, "999s").Meld(P, "222p").Meld(P, "333p")
           .Concealed("5s 5s").Build(),
       {"51/4", "78/1: 0"}},
      {"both special melds",
       HandBuilder().Meld(C, "234m").Meld(MELD_WIND_KONG, "1234z").Meld(MELD_DRAGON_SET, "567z")
           .Concealed("4p 56p 55s").Build(),
       {"111/4"}},
  };
  // Set once for all rows, since none of these hands has a wild tile.
  judge.SetHunTile(NO_HUN);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FAN_RESULT r;
    // The hand must be judged a win first; a failure here ends the test, so no lines are compared
    // from a result that was not scored.
    ASSERT_EQ(JUDGE_WIN, judge.Judge(&c.hand, &r));
    EXPECT_EQ(c.lines, Run(r));
  }
}

}  // namespace
