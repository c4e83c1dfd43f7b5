#include <gtest/gtest.h>

#include "mahjong/MahJongObj.h"
#include "mahjong/tests/model_helpers.h"

namespace {

struct InitCase {
  int players, tileSet, half, rounds;
  int ok;
  int wallSize;
};

TEST(ModelInit, TileSetsPlayerCountsAndDealPatterns) {
  const InitCase cases[] = {
      {4, 0x1F, 2, 3, 1, 136},
      {4, 0x07, 2, 3, 1, 108},
      {4, 0x3F, 2, 3, 1, 140},  // flowers add 4
      {4, 0x5F, 2, 3, 1, 140},  // seasons add 4
      {4, 0x7F, 2, 3, 1, 144},  // every suit still fits the tables
      {2, 0x1F, 2, 3, 1, 136},
      {2, 0x01, 2, 3, 1, 36},   // 2 x 13 + 1 dealt tiles fit 36
      {3, 0x01, 2, 3, 0, 0},    // 3 x 13 + 1 do not
      {4, 0xFF, 2, 3, 0, 0},    // a suit the tables do not know
      {4, 0x100, 2, 3, 0, 0},
      {4, 0x00, 2, 3, 0, 0},    // no tiles at all
      {5, 0x1F, 2, 3, 0, 0},    // more players than seats
      {1, 0x1F, 2, 3, 0, 0},
      {0, 0x1F, 2, 3, 0, 0},
      {4, 0x10, 2, 3, 0, 0},    // 12 dragons cannot hold a deal
      {4, 0x1F, 4, 2, 0, 0},    // 18-tile hands overflow the hand
      {4, 0x1F, 0, 3, 0, 0},
      {4, 0x1F, 2, -1, 0, 0},
      {4, 0x1F, 1 << 30, 1 << 30, 0, 0},
  };
  for (const InitCase& c : cases) {
    TestModel model;
    MAHJONG_INIT_PARAM p = MakeInitParam(c.players, c.tileSet, c.half, c.rounds);
    EXPECT_EQ(c.ok, model.InitInstance(&p)) << c.players << " " << std::hex << c.tileSet;
    if (c.ok) {
      EXPECT_EQ(c.wallSize, model.m_nWallSize) << std::hex << c.tileSet;
    } else {
      EXPECT_EQ(nullptr, model.m_apPlayer[0]) << "refused before anything is made";
    }
  }
  TestModel model;
  EXPECT_EQ(0, model.InitInstance(nullptr));
}

TEST(ModelInit, KindTableAndFailingJudge) {
  TestModel model;
  MAHJONG_INIT_PARAM p = MakeInitParam(4, 0x3F);
  ASSERT_EQ(1, model.InitInstance(&p));
  EXPECT_EQ(1000, model.m_nFanVersion);
  EXPECT_EQ(CMahJongObj::GetFileChecksum(FAN_FILE_NAME), model.m_nFanChecksum);
  EXPECT_NE(0, model.m_nFanChecksum) << "the test folder holds the shipped fan-list file";
  EXPECT_EQ(-1, model.m_nBanker);
  for (int i = 0; i < MAHJONG_MAX_TILES; ++i) ASSERT_NE(nullptr, model.m_apTile[i]);
  TILE_KIND_ENTRY* e = model.GetTileKindEntry(2, 8);
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(&model.m_aTileKind[26], e);
  EXPECT_EQ(4, e->nCopies);
  EXPECT_EQ(&model.m_aTileKind[33], model.GetTileKindEntry(4, 2));
  EXPECT_EQ(1, model.GetTileKindEntry(5, 3)->nCopies);   // flowers: one copy each
  EXPECT_EQ(0, model.GetTileKindEntry(6, 0)->nCopies);   // seasons are not in this set
  EXPECT_EQ(nullptr, model.GetTileKindEntry(6, 4));
  EXPECT_EQ(nullptr, model.GetTileKindEntry(7, 0));
  EXPECT_EQ(nullptr, model.GetTileKindEntry(3, -1));

  TestModel failing(0);
  EXPECT_EQ(0, failing.InitInstance(&p));
}

// Table of four with seat i at turn-order position i and the given wall
// lengths (stacks) per seat.
struct WallTable {
  TestModel model;
  WallTable(int tileSet, const int (&lengths)[4]) {
    MAHJONG_INIT_PARAM p = MakeInitParam(4, tileSet);
    EXPECT_EQ(1, model.InitInstance(&p));
    model.Reset();
    for (int s = 0; s < 4; ++s) {
      model.m_apPlayer[s]->m_nOrder = s;
      model.m_apPlayer[s]->m_nWallLength = lengths[s];
    }
    model.m_nBanker = 2;
    model.FillWall();
  }
};

struct BreakCase {
  int tileSet;
  int lengths[4];
  int seat, dice;
  int start, front, back, end;
};

TEST(ModelWall, BreakWall) {
  const BreakCase cases[] = {
      // seat 1 starts at 100: front 112, back 110, end 95
      {0x1F, {17, 18, 16, 17}, 1, 6, 100, 112, 110, 95},
      // the seat is taken modulo the player count
      {0x1F, {17, 18, 16, 17}, 5, 6, 100, 112, 110, 95},
      // start 130 and dice 4: the front passes the end of the wall and is 0
      {0x1F, {17, 3, 24, 24}, 1, 4, 130, 0, 134, 119},
      {0x1F, {17, 17, 17, 17}, 0, 7, 0, 14, 12, 133},
      {0x1F, {17, 17, 17, 17}, 3, 1, 34, 36, 34, 19},
      // a 108-tile wall ends 15 short of a lap from the back as well
      {0x07, {14, 13, 14, 13}, 2, 5, 54, 64, 62, 47},
      {0x7F, {18, 18, 18, 18}, 0, 0, 0, 0, 142, 127},
  };
  for (const BreakCase& c : cases) {
    WallTable t(c.tileSet, c.lengths);
    CMahJongObj& m = t.model;
    EXPECT_EQ(c.start, m.GetWallStart(m.GetPlayer(c.seat))) << c.seat;
    m.m_nDrawCount = 7;
    m.BreakWall(c.seat, c.dice);
    EXPECT_EQ(c.front, m.m_nWallFront) << c.start << "+" << c.dice;
    EXPECT_EQ(c.back, m.m_nWallBack) << c.start << "+" << c.dice;
    EXPECT_EQ(c.end, m.m_nWallEnd) << c.start << "+" << c.dice;
    EXPECT_EQ(52, m.m_nDrawCount);
    EXPECT_EQ(2, m.m_nCurPlayer) << "the banker plays first";
    EXPECT_EQ(m.NormalizeSeat(c.seat), m.m_nBreakSeat);
    EXPECT_EQ(c.dice, m.m_nBreakDice);
  }
  WallTable t(0x1F, {17, 17, 17, 17});
  t.model.BreakWall(-1, 6);
  EXPECT_EQ(-1, t.model.m_nWallFront);
  EXPECT_EQ(-1, t.model.m_nBreakSeat);
  EXPECT_EQ(-1, t.model.StepWallPos(1, 0)) << "no position before the break";
  EXPECT_EQ(nullptr, t.model.TakeWallTile(1, 0));
}

// Wall lengths come from the wall-building message: lengths that no wall
// holds must not overflow the section arithmetic; the break then starts
// from position 0 as for any start past the wall's end.
TEST(ModelWall, HostileWallLengths) {
  const int huge = 0x7FFFFFFF;
  const int lengths[][4] = {{huge, huge, huge, huge}, {-huge, -huge, -huge, -huge}, {17, 17, huge, huge}};
  for (const auto& l : lengths) {
    WallTable t(0x1F, l);
    CMahJongObj& m = t.model;
    for (int seat = 0; seat < 4; ++seat) {
      m.BreakWall(seat, 6);
      EXPECT_TRUE(m.m_nWallFront >= 0 && m.m_nWallFront < 136) << l[0] << " seat " << seat;
      EXPECT_EQ(m.m_nWallFront == 0 ? 134 : m.m_nWallFront - 2, m.m_nWallBack);
    }
  }
}

struct StepCase {
  int front, back;
  int hole1, hole2;  // emptied slots, -1 for none
  int fromFront, n;
  int expected;
};

TEST(ModelWall, StepWallPos) {
  const StepCase cases[] = {
      {112, 110, -1, -1, 1, 0, 112},
      {112, 110, -1, -1, 1, -3, 112},   // below 1: the front itself
      {112, 110, -1, -1, 1, 1, 113},
      {112, 110, -1, -1, 1, 5, 117},
      {134, 132, -1, -1, 1, 3, 1},      // forwards wraps at the wall size
      {112, 110, 113, 114, 1, 1, 115},  // only present tiles are passed
      {112, 110, -1, -1, 0, 0, 110},    // backwards: 110, 111, 108, 109, 106
      {112, 110, -1, -1, 0, 1, 111},
      {112, 110, -1, -1, 0, 2, 108},
      {112, 110, -1, -1, 0, 3, 109},
      {112, 110, -1, -1, 0, 4, 106},
      {2, 1, -1, -1, 0, 1, 134},        // below position 2 it wraps to size - 2
      {4, 3, -1, -1, 0, 1, 0},
      {2, 0, -1, -1, 0, 1, 1},
      {112, 110, 111, 108, 0, 1, 109},
      {112, 112, 112, -1, 1, 0, 112},   // an empty start is still the start
      {112, 110, -1, -1, 1, 135, 111},  // the last tile of the lap
      {112, 110, -1, -1, 1, 136, -1},   // a whole lap reaches nothing
      {112, 110, -1, -1, 0, 136, -1},
      {112, 110, -1, -1, 1, 100000, -1},
  };
  for (const StepCase& c : cases) {
    WallTable t(0x1F, {17, 17, 17, 17});
    CMahJongObj& m = t.model;
    m.m_nWallFront = c.front;
    m.m_nWallBack = c.back;
    if (c.hole1 >= 0) m.m_apWall[c.hole1] = nullptr;
    if (c.hole2 >= 0) m.m_apWall[c.hole2] = nullptr;
    EXPECT_EQ(c.expected, m.StepWallPos(c.fromFront, c.n))
        << (c.fromFront ? "front " : "back ") << c.front << "/" << c.back << " n " << c.n;
  }
}

TEST(ModelWall, TakeWallTileMovesFrontAndBack) {
  WallTable t(0x1F, {17, 18, 16, 17});
  CMahJongObj& m = t.model;
  m.BreakWall(1, 6);  // front 112, back 110, end 95
  m.m_apWall[113] = nullptr;

  EXPECT_EQ(m.m_apTile[112], m.TakeWallTile(1, 0));
  EXPECT_EQ(nullptr, m.m_apWall[112]);
  EXPECT_EQ(114, m.m_nWallFront) << "the front skips the gap";

  EXPECT_EQ(m.m_apTile[116], m.TakeWallTile(1, 2)) << "114, 115 passed";
  EXPECT_EQ(114, m.m_nWallFront) << "a skipped draw leaves the front";

  EXPECT_EQ(m.m_apTile[110], m.TakeWallTile(0, 0));
  EXPECT_EQ(111, m.m_nWallBack);
  EXPECT_EQ(m.m_apTile[111], m.TakeWallTile(0, 0));
  EXPECT_EQ(108, m.m_nWallBack);
  EXPECT_EQ(0, m.m_bWallEmpty);

  // The back eating the end slot empties the wall.
  m.m_apWall[95] = nullptr;
  EXPECT_EQ(m.m_apTile[108], m.TakeWallTile(0, 0));
  EXPECT_EQ(1, m.m_bWallEmpty);
}

TEST(ModelWall, TakingTheWholeWallStopsAfterOneLap) {
  WallTable t(0x1F, {17, 17, 17, 17});
  CMahJongObj& m = t.model;
  m.BreakWall(0, 3);  // front 6, end (4 + 121) % 136 = 125
  int taken = 0;
  int emptyAt = -1;
  while (m.TakeWallTile(1, 0)) {
    ++taken;
    if (m.m_bWallEmpty && emptyAt < 0) emptyAt = taken;
    ASSERT_LE(taken, 136);
  }
  EXPECT_EQ(136, taken);
  EXPECT_EQ(125 - 6 + 1, emptyAt) << "the wall counts as empty once the end is drawn";
  EXPECT_EQ(-1, m.StepWallPos(1, 1));
  EXPECT_EQ(nullptr, m.TakeWallTile(0, 0));
}

struct LastDrawCase {
  int tileSet;
  int drawCount;
  int last;
};

TEST(ModelWall, LastDrawsFollowTheWallSize) {
  const LastDrawCase cases[] = {
      {0x1F, 115, 0}, {0x1F, 116, 1}, {0x1F, 119, 1}, {0x1F, 120, 0},
      {0x07, 87, 0},  {0x07, 88, 1},  {0x07, 91, 1},  {0x07, 92, 0},
      {0x7F, 124, 1}, {0x7F, 127, 1}, {0x7F, 128, 0},
  };
  for (const LastDrawCase& c : cases) {
    TestModel m;
    MAHJONG_INIT_PARAM p = MakeInitParam(4, c.tileSet);
    ASSERT_EQ(1, m.InitInstance(&p));
    m.m_nDrawCount = c.drawCount;
    EXPECT_EQ(c.last, m.IsLastDraws()) << std::hex << c.tileSet << std::dec << " " << c.drawCount;
  }
}

TEST(ModelWall, WallSizeFromOutsideIsBounded) {
  TestModel m;
  MAHJONG_INIT_PARAM p = MakeInitParam(4, 0x1F);
  ASSERT_EQ(1, m.InitInstance(&p));
  EXPECT_EQ(0, m.SetWallSize(146));
  EXPECT_EQ(0, m.SetWallSize(0));
  EXPECT_EQ(0, m.SetWallSize(135));
  EXPECT_EQ(136, m.m_nWallSize);
  EXPECT_EQ(1, m.SetWallSize(144));
  m.FillWall();
  EXPECT_EQ(m.m_apTile[143], m.m_apWall[143]);
  // A size set straight into the member is never walked past the tables.
  m.m_nWallSize = 1000;
  m.m_nWallFront = 0;
  EXPECT_EQ(-1, m.StepWallPos(1, 5));
  m.BreakWall(0, 2);
  EXPECT_EQ(0, m.m_nWallFront);
}

}  // namespace
