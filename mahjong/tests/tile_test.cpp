/*
 * Checks how a tile code is decoded, named, compared and sorted, partly through static helpers and
 * partly through CMahJongTile objects. A code carries the suit, a rank counted from 0 and the
 * copy, one hex digit each. Whether a tile is wild comes from the owner's wild code, unless the
 * tile has one of its own. Tests that need no such rule build their tiles without an owner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "mahjong/MahJongObj.h"
#include "mahjong/MahJongTile.h"

namespace {

// Example: 0x084 is suit 0, rank 8, copy 4, so its name is 9万. The long name adds the code without
// the bits above 15, which is why 0x10331 shows 0x331.
struct CodeCase {
  uint32_t code;
  int valid;
  const char* shortName;  // UTF-8 in the source, GBK in the binary
  const char* longName;
};

TEST(TileCode, ValidityAndNames) {
  // Number suits allow ranks 0 to 8, winds 0 to 3 and dragons 0 to 2; a copy of 0 is refused in
  // any suit. The refused rows sit just past these limits.
  const CodeCase cases[] = {
      {0x001, 1, "1万", "1万(0x001)"},
      {0x011, 1, "2万", "2万(0x011)"},
      {0x084, 1, "9万", "9万(0x084)"},
      {0x093, 0, "", ""},          // rank 9 of a number suit
      {0x010, 0, "", ""},          // copy 0
      {0x151, 1, "6条", "6条(0x151)"},
      {0x222, 1, "3饼", "3饼(0x222)"},
      {0x301, 1, "东风", "东风(0x301)"},
      {0x331, 1, "北风", "北风(0x331)"},
      {0x341, 0, "", ""},          // rank 4 of the winds
      {0x401, 1, "红中", "红中(0x401)"},
      {0x421, 1, "白板", "白板(0x421)"},
      {0x431, 0, "", ""},          // rank 3 of the dragons
      {0x531, 1, "菊", "菊(0x531)"},
      {0x631, 1, "冬", "冬(0x631)"},
      {0x641, 0, "", ""},
      {0x701, 0, "", ""},          // no suit 7
      {0x10331, 1, "北风", "北风(0x331)"},  // bits above 15 are not looked at
  };
  CMahJongObj owner;
  for (const auto& c : cases) {
    CMahJongTile t(&owner);
    t.m_nOwnHunCode = 0x111;
    EXPECT_EQ(c.valid, t.SetCode(c.code)) << std::hex << c.code;
    EXPECT_STREQ(c.shortName, t.m_szShortName) << std::hex << c.code;
    EXPECT_STREQ(c.longName, t.m_szLongName) << std::hex << c.code;
    if (!c.valid) {
      EXPECT_EQ(0u, t.m_nCode);
      EXPECT_EQ(0, t.m_nSuit);
      EXPECT_EQ(0, t.m_nRank);
      EXPECT_EQ(0x111u, t.m_nOwnHunCode) << "a refused code keeps the own wild code";
    }
  }
}

TEST(TileCode, DecodeWritesSuitAndRankWheneverCopyIsSet) {
  int suit = -1, rank = -1;
  // Rank 4 does not exist for winds, so the answer is 0, yet both outputs are written. With copy
  // 0, as in 0x340, they keep their old values, which the -1 makes visible.
  EXPECT_EQ(0, CMahJongTile::DecodeCode(0x341, &suit, &rank));
  EXPECT_EQ(3, suit);
  EXPECT_EQ(4, rank);
  suit = rank = -1;
  EXPECT_EQ(0, CMahJongTile::DecodeCode(0x340, &suit, &rank));
  EXPECT_EQ(-1, suit);
  EXPECT_EQ(-1, rank);
}

TEST(TileCode, KindIndexAndGenericCodes) {
  // Number suits take nine places each, so 0x181 gives 1 * 9 + 8 = 17. Winds start at 27 and
  // dragons at 31, which makes 33 the highest index.
  EXPECT_EQ(0, GetTileKindIndex(0x001));
  EXPECT_EQ(17, GetTileKindIndex(0x181));
  EXPECT_EQ(27, GetTileKindIndex(0x301));
  EXPECT_EQ(30, GetTileKindIndex(0x331));
  EXPECT_EQ(31, GetTileKindIndex(0x401));
  EXPECT_EQ(33, GetTileKindIndex(0x421));
  EXPECT_EQ(0x30Fu + 0x20u, GenericKindCode(3, 2));
  // A generic code has F in place of the copy, while WindCode leaves that digit 0.
  EXPECT_EQ(0x32Fu, GenericKindCode(3, 2));
  EXPECT_EQ(0x320u, WindCode(2));
}

TEST(TileObject, SameTileSameKindAndFlowers) {
  CMahJongObj owner;
  CMahJongTile a(&owner), b(&owner);
  a.SetCode(0x251);
  b.SetCode(0x252);
  EXPECT_FALSE(a.IsSameCode(b.m_nCode));
  EXPECT_TRUE(IsSameKindCode(a.m_nCode, b.m_nCode));
  // Exact comparison uses the low 16 bits and includes the copy; the kind comparison above ignores
  // the copy.
  EXPECT_TRUE(a.IsSameCode(0xABCD0251));
  EXPECT_TRUE(a.IsKind(2, 5));
  EXPECT_FALSE(a.IsFlower());
  a.SetCode(0x611);
  EXPECT_TRUE(a.IsFlower());
  a.SetCode(0x511);
  EXPECT_TRUE(a.IsFlower());
}

TEST(TileObject, WildTiles) {
  CMahJongObj owner;
  owner.m_nHunTile = 0x251;
  CMahJongTile t(&owner);
  t.SetCode(0x253);
  EXPECT_TRUE(t.IsHunTile());
  t.SetCode(0x261);
  EXPECT_FALSE(t.IsHunTile());
  owner.m_nHunTile = 0xFFFF;
  t.SetCode(0x253);
  EXPECT_FALSE(t.IsHunTile()) << "0xFFFF means no wild tile";
  owner.m_nHunTile = 0x251;
  // From here on the owner's 0x251 no longer matters for this tile: 0x253 stops being wild, and
  // 0x114 becomes wild because it is of the same kind as 0x111.
  t.m_nOwnHunCode = 0x111;
  t.SetCode(0x253);
  EXPECT_FALSE(t.IsHunTile()) << "an own wild code is the only rule";
  t.SetCode(0x114);
  EXPECT_TRUE(t.IsHunTile());
  t.Reset();
  EXPECT_EQ(0u, t.m_nOwnHunCode);
}

TEST(TileObject, SetInfoKeepsWhatTheRecordSays) {
  CMahJongTile t(nullptr);
  TILE_INFO wild = {0x251, 0, 4};  // a wild tile standing for 5万
  // Suit, rank and names come from the record's fields and not from its code, so the tile reads 5万
  // while keeping 0x251. The second argument becomes its own wild code.
  EXPECT_EQ(1, t.SetInfo(&wild, 0x251));
  EXPECT_EQ(0x251u, t.m_nCode);
  EXPECT_EQ(0, t.m_nSuit);
  EXPECT_EQ(4, t.m_nRank);
  EXPECT_STREQ("5万", t.m_szShortName);
  EXPECT_EQ(0x251u, t.m_nOwnHunCode);
  TILE_INFO out = {};
  t.GetInfo(&out);
  EXPECT_EQ(0x251, out.nCode);
  EXPECT_EQ(4, out.nRank);
  TILE_INFO empty = {0, 0, 0};
  EXPECT_EQ(0, t.SetInfo(&empty, 0));
  EXPECT_EQ(0u, t.m_nCode);
  EXPECT_STREQ("", t.m_szLongName);
}

TEST(TileOrder, HandSortPutsWildFirstThenByCode) {
  CMahJongObj owner;
  owner.m_nHunTile = 0x251;
  // The vector has its full size from the start, so the pointers collected below stay valid.
  std::vector<CMahJongTile> tiles(4, CMahJongTile(&owner));
  const uint32_t codes[] = {0x211, 0x011, 0x251, 0x311};
  for (int i = 0; i < 4; ++i) tiles[i].SetCode(codes[i]);
  std::vector<CMahJongTile*> hand;
  for (auto& t : tiles) hand.push_back(&t);
  std::sort(hand.begin(), hand.end(), CompareHandTiles);
  const uint32_t want[] = {0x251, 0x011, 0x211, 0x311};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(want[i], hand[i]->m_nCode);
}

// Tiles of different suits, and different honours, are 500 apart. Within a number suit the
// distance is ten per rank in either direction: 0x011 to 0x041 is three ranks, so 30. Two copies
// of one kind are 1 apart, whichever copies they are.
TEST(TileOrder, Distance) {
  struct {
    uint32_t a, b;
    int want;
  } cases[] = {
      {0x011, 0x111, 500}, {0x011, 0x012, 1}, {0x011, 0x041, 30}, {0x081, 0x001, 80},
      {0x301, 0x311, 500}, {0x401, 0x421, 500}, {0x311, 0x314, 1},
  };
  for (const auto& c : cases) {
    CMahJongTile a(nullptr), b(nullptr);
    a.SetCode(c.a);
    b.SetCode(c.b);
    EXPECT_EQ(c.want, TileDistance(&a, &b)) << std::hex << c.a << " " << c.b;
  }
}

}  // namespace
