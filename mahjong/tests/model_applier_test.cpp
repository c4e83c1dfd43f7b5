#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "mahjong/MahJongObj.h"
#include "mahjong/tests/model_helpers.h"

namespace {

typedef std::vector<uint32_t> Codes;

// A four-seat table of all seven suits, banker seat 0, seat 0's hand known
// and dealt 13 known tiles; the other seats hold 13 tiles without codes.
class FourSeatTable : public ::testing::Test {
 protected:
  void SetUp() override {
    MAHJONG_INIT_PARAM p = MakeInitParam(4, 0x7F);
    ASSERT_EQ(1, m.InitInstance(&p));
    m.Reset();
    m.m_apPlayer[0]->m_bHandKnown = 1;
    for (int s = 0; s < 4; ++s) m.m_apPlayer[s]->m_nWallLength = 18;
    m.FillWall();
    m.m_nBanker = 0;
    ASSERT_EQ(1, m.SetWind(0));
    m.BreakWall(0, 5);
    const uint32_t own[13] = {0x011, 0x021, 0x101, 0x102, 0x103, 0x221, 0x222,
                              0x301, 0x411, 0x421, 0x081, 0x161, 0x171};
    for (int s = 0; s < 4; ++s) {
      for (int i = 0; i < 13; ++i) {
        CMahJongTile* t = m.TakeWallTile(1, 0);
        ASSERT_NE(nullptr, t);
        if (s == 0) t->SetCode(own[i]);
        ASSERT_EQ(1, m.m_apPlayer[s]->AddHandTile(t));
      }
    }
    m.m_nDrawCount = 52;
  }

  CMahJongPlayer* P(int s) { return m.m_apPlayer[s]; }

  CMahJongTile* Draw(int seat, int kind, int front, uint32_t code) {
    auto msg = Msg(GM_DRAW_TILE_ID, {seat, kind, front, 0, static_cast<int32_t>(code)});
    return m.OnDrawTile(msg);
  }
  CMahJongTile* Discard(int seat, uint32_t code) {
    auto msg = Msg(GM_DISCARD_ID, {seat, 7, static_cast<int32_t>(code), 0});
    return m.OnDiscard(msg);
  }
  CMahJongTile* Claim(uint32_t id, int seat, uint32_t claimed, uint32_t a, uint32_t b, uint32_t c,
                      CMahJongTile** tiles) {
    auto msg = Msg(id, {seat, 7, static_cast<int32_t>(claimed), static_cast<int32_t>(a),
                        static_cast<int32_t>(b), static_cast<int32_t>(c)});
    return id == GM_CHOW_ID ? m.OnChow(msg, tiles) : m.OnPung(msg, tiles);
  }
  CMahJongTile* Kong(int seat, uint32_t code, int kind, Codes codes, CMahJongTile** tiles) {
    codes.resize(4, 0);
    auto msg = Msg(GM_KONG_ID, {seat, 7, static_cast<int32_t>(code), kind, static_cast<int32_t>(codes[0]),
                                static_cast<int32_t>(codes[1]), static_cast<int32_t>(codes[2]),
                                static_cast<int32_t>(codes[3])});
    return m.OnKong(msg, tiles);
  }
  std::vector<int> FirstTurns() { return {m.m_abFirstTurn[0], m.m_abFirstTurn[1], m.m_abFirstTurn[2], m.m_abFirstTurn[3]}; }
  int Seen(uint32_t code) { return m.m_anSeen[GetTileKindIndex(code)]; }

  TestModel m;
};

TEST_F(FourSeatTable, ScriptedHand) {
  CMahJongTile* tiles[4];

  // Banker draws and discards: only his first-turn flag falls.
  CMahJongTile* drawn = Draw(0, 0, 1, 0x104);
  ASSERT_NE(nullptr, drawn);
  EXPECT_EQ(drawn, P(0)->m_pDrawnTile);
  EXPECT_EQ(14, P(0)->m_nHandCount);
  EXPECT_EQ(53, m.m_nDrawCount);
  EXPECT_EQ(0, m.m_nCurPlayer);
  CMahJongTile* d = Discard(0, 0x171);
  ASSERT_NE(nullptr, d);
  EXPECT_EQ(Codes{0x171}, RiverCodes(P(0)));
  EXPECT_EQ(13, P(0)->m_nHandCount);
  EXPECT_EQ(d, m.m_pLastDiscard);
  EXPECT_EQ(0, m.m_nLastDiscardSeat);
  EXPECT_EQ(1, Seen(0x171));
  EXPECT_EQ((std::vector<int>{0, 1, 1, 1}), FirstTurns());

  // Seat 3 (hand unknown) draws a hidden tile and discards 3饼: its last
  // hand tile takes the code.
  ASSERT_NE(nullptr, Draw(3, 0, 1, 0));
  EXPECT_EQ(3, m.m_nCurPlayer);
  CMahJongTile* last3 = P(3)->m_apHand[13];
  EXPECT_EQ(last3, Discard(3, 0x223));
  EXPECT_EQ(0x223u, last3->m_nCode);
  EXPECT_EQ((std::vector<int>{0, 1, 1, 0}), FirstTurns());

  // Seat 0 pungs it: the meld keeps message order, the river gives it back.
  EXPECT_EQ(last3, Claim(GM_PUNG_ID, 0, 0x223, 0x221, 0x223, 0x222, tiles));
  EXPECT_EQ(last3, tiles[1]);
  EXPECT_EQ(0x221u, tiles[0]->m_nCode);
  EXPECT_EQ(0, P(3)->m_nRiverCount);
  EXPECT_EQ(11, P(0)->m_nHandCount);
  EXPECT_EQ(1, P(0)->m_nMeldCount);
  EXPECT_EQ(MELD_PUNG, P(0)->m_anMeldType[0]);
  EXPECT_EQ((Codes{0x221, 0x223, 0x222}), MeldCodes(P(0), 0));
  EXPECT_EQ(1, P(0)->m_nExposedMeldCount);
  EXPECT_EQ(1, P(0)->m_nPungCount);
  EXPECT_EQ(3, Seen(0x223)) << "the discard and two for the pung";
  EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), FirstTurns());

  // Seat 3 chows seat 0's 6条 with two unknown tiles.
  ASSERT_NE(nullptr, Discard(0, 0x161));
  CMahJongTile* first3 = P(3)->m_apHand[0];
  CMahJongTile* second3 = P(3)->m_apHand[1];
  CMahJongTile* claimed = Claim(GM_CHOW_ID, 3, 0x161, 0x152, 0x161, 0x172, tiles);
  ASSERT_NE(nullptr, claimed);
  EXPECT_EQ(0x161u, claimed->m_nCode);
  EXPECT_EQ(first3, tiles[0]);
  EXPECT_EQ(claimed, tiles[1]);
  EXPECT_EQ(second3, tiles[2]);
  EXPECT_EQ((Codes{0x152, 0x161, 0x172}), MeldCodes(P(3), 0));
  EXPECT_EQ(MELD_CHOW, P(3)->m_anMeldType[0]);
  EXPECT_EQ(11, P(3)->m_nHandCount);
  EXPECT_EQ(Codes{0x171}, RiverCodes(P(0)));
  EXPECT_EQ(1, Seen(0x152));
  EXPECT_EQ(2, Seen(0x172)) << "the discarded 7条 and the chow's";
  EXPECT_EQ(1, Seen(0x161)) << "a chow counts only its hand tiles";

  // Seat 2 kongs seat 3's 南风 on the discard, then draws from the back.
  CMahJongTile* south = Discard(3, 0x311);
  ASSERT_NE(nullptr, south);
  EXPECT_EQ(south, Kong(2, 0x311, 0, {0x312, 0x311, 0x313, 0x314}, tiles));
  EXPECT_EQ(south, tiles[1]);
  EXPECT_EQ((Codes{0x312, 0x311, 0x313, 0x314}), MeldCodes(P(2), 0));
  EXPECT_EQ(MELD_KONG, P(2)->m_anMeldType[0]);
  EXPECT_EQ(1, P(2)->m_nExposedMeldCount);
  EXPECT_EQ(10, P(2)->m_nHandCount);
  EXPECT_EQ(2, m.m_nKongSeat);
  EXPECT_EQ(0, m.m_nKongKind);
  EXPECT_EQ(3, m.m_nKongFromSeat);
  EXPECT_EQ(south, m.m_pKongTile);
  EXPECT_EQ(1, m.IsLastKongTile(0x311));
  EXPECT_EQ(4, Seen(0x311));
  int back = m.m_nWallBack;
  CMahJongTile* replacement = Draw(2, 4, 0, 0);
  ASSERT_NE(nullptr, replacement);
  EXPECT_EQ(m.m_apTile[back], replacement);
  EXPECT_EQ(4, m.m_nLastDrawKind);
  EXPECT_EQ(1, P(2)->m_nKongCount) << "a replacement draw keeps the kong count";
  ASSERT_NE(nullptr, Discard(2, 0x412));
  EXPECT_EQ(-1, m.m_nKongSeat) << "a discard ends the last kong";
  EXPECT_EQ(0, m.IsLastKongTile(0x311));

  // Seat 1 draws a hidden tile and shows it as a flower.
  ASSERT_NE(nullptr, Draw(1, 0, 1, 0));
  CMahJongTile* flower = P(1)->m_apHand[13];
  EXPECT_EQ(flower, m.OnFlower(Msg(GM_SHOW_FLOWER_ID, {1, 7, 0x501})));
  EXPECT_EQ(0x501u, flower->m_nCode);
  EXPECT_EQ(1, P(1)->m_nFlowerCount);
  EXPECT_EQ(13, P(1)->m_nHandCount);
  ASSERT_NE(nullptr, Discard(1, 0x181));

  // Seat 0 draws the fourth 3饼 and adds it to his pung.
  CMahJongTile* fourth = Draw(0, 0, 1, 0x224);
  ASSERT_NE(nullptr, fourth);
  EXPECT_EQ(nullptr, Kong(0, 0x224, 2, {}, tiles));
  EXPECT_EQ(fourth, tiles[0]);
  EXPECT_EQ(nullptr, tiles[1]);
  EXPECT_EQ(1, P(0)->m_nMeldCount);
  EXPECT_EQ(MELD_KONG, P(0)->m_anMeldType[0]);
  EXPECT_EQ((Codes{0x221, 0x223, 0x222, 0x224}), MeldCodes(P(0), 0));
  EXPECT_EQ(1, P(0)->m_nExposedMeldCount) << "an added kong is no new exposed meld";
  EXPECT_EQ(4, Seen(0x224));
  EXPECT_EQ(0, m.m_nKongSeat);
  EXPECT_EQ(2, m.m_nKongKind);
  EXPECT_EQ(0, m.m_nKongFromSeat);

  // A replacement, then a concealed kong of 1条, then another replacement.
  ASSERT_NE(nullptr, Draw(0, 4, 0, 0x051));
  EXPECT_EQ(nullptr, Kong(0, 0x101, 1, {0x101, 0x102, 0x103, 0x104}, tiles));
  EXPECT_EQ(drawn, tiles[3]);
  EXPECT_EQ(MELD_CONCEALED_KONG, P(0)->m_anMeldType[1]);
  EXPECT_EQ(1, P(0)->m_nExposedMeldCount);
  EXPECT_EQ(4, Seen(0x101));
  EXPECT_EQ(drawn, m.m_pKongTile);
  EXPECT_EQ(-1, m.m_nHunKongSeat);
  EXPECT_EQ(0, m.m_nLastDrawKind);
  EXPECT_EQ(2, P(0)->m_nKongCount);
  EXPECT_EQ(WIN_FLAG_OWN_KONG | WIN_FLAG_SELF_DRAWN, m.GetWinContext(0, 0, 0x051));
  EXPECT_EQ(WIN_FLAG_OTHER_KONG, m.GetWinContext(1, 0, 0x051));
  CMahJongTile* last = Draw(0, 4, 0, 0x061);
  ASSERT_NE(nullptr, last);

  EXPECT_EQ((Codes{0x011, 0x021, 0x301, 0x411, 0x421, 0x081, 0x051, 0x061}), HandCodes(P(0)));
  EXPECT_EQ(last, P(0)->m_pDrawnTile);
  HAND_INFO hand;
  std::memset(&hand, 0, sizeof hand);
  P(0)->ExportHand(&hand);
  EXPECT_EQ(8, hand.nTileCount);
  EXPECT_EQ(0x061, hand.tiles[0].nCode);
  EXPECT_EQ(0x011, hand.tiles[1].nCode);
  EXPECT_EQ(0x051, hand.tiles[7].nCode);
  EXPECT_EQ(16, hand.nFlags);
  EXPECT_EQ(2, hand.nMeldCount);
  EXPECT_EQ(1, hand.nExposedKongCount);
  EXPECT_EQ(1, hand.nConcealedKongCount);
  EXPECT_EQ(0x300, hand.nSeatWind) << "the banker sits east";

  EXPECT_EQ(52 + 7, m.m_nDrawCount) << "seven draws after the deal";
  EXPECT_EQ((Codes{0x171}), RiverCodes(P(0)));
  EXPECT_EQ((Codes{0x412}), RiverCodes(P(2)));
  EXPECT_EQ((Codes{0x181}), RiverCodes(P(1)));
  EXPECT_EQ(0, P(3)->m_nRiverCount);
}

TEST_F(FourSeatTable, DrawKindOneKeepsTheTurnAndKongKindThreeIsAnAddedKong) {
  CMahJongTile* tiles[4];
  ASSERT_NE(nullptr, Draw(0, 0, 1, 0x104));
  ASSERT_NE(nullptr, Discard(0, 0x171));
  ASSERT_NE(nullptr, Draw(1, 1, 1, 0));
  EXPECT_EQ(0, m.m_nCurPlayer) << "draw kind 1 leaves the current player";
  EXPECT_EQ(1, m.m_nLastDrawKind);
  EXPECT_EQ(14, P(1)->m_nHandCount);
  ASSERT_NE(nullptr, Discard(1, 0x223));
  ASSERT_NE(nullptr, Claim(GM_PUNG_ID, 0, 0x223, 0x221, 0x222, 0x223, tiles));
  EXPECT_EQ(0, m.m_nLastDrawKind) << "a claim clears the draw kind";
  ASSERT_NE(nullptr, Discard(0, 0x161));
  CMahJongTile* fourth = Draw(0, 0, 1, 0x224);
  ASSERT_NE(nullptr, fourth);
  EXPECT_EQ(nullptr, Kong(0, 0x224, 3, {}, tiles));
  EXPECT_EQ(fourth, tiles[0]);
  EXPECT_EQ(MELD_KONG, P(0)->m_anMeldType[0]);
  EXPECT_EQ(fourth, P(0)->m_apMeld[0][3]);
  EXPECT_EQ(1, P(0)->m_nMeldCount);
  EXPECT_EQ(3, m.m_nKongKind);
  EXPECT_EQ(0, m.m_nKongSeat);
  EXPECT_EQ(fourth, m.m_pKongTile);
  EXPECT_EQ(1, m.IsLastKongTile(0x224));
}

// Everything a move can change, to show that a refused move changed nothing.
std::vector<uintptr_t> Digest(const CMahJongObj& m) {
  std::vector<uintptr_t> v;
  auto add = [&v](uintptr_t x) { v.push_back(x); };
  for (int s = 0; s < 4; ++s) {
    const CMahJongPlayer* p = m.m_apPlayer[s];
    add(p->m_nHandCount);
    for (int i = 0; i < p->m_nHandCount; ++i) add(reinterpret_cast<uintptr_t>(p->m_apHand[i]));
    add(reinterpret_cast<uintptr_t>(p->m_pDrawnTile));
    add(p->m_nRiverCount);
    for (int i = 0; i < p->m_nRiverCount; ++i) add(reinterpret_cast<uintptr_t>(p->m_apRiver[i]));
    add(p->m_nMeldCount);
    add(p->m_nExposedMeldCount);
    for (int i = 0; i < p->m_nMeldCount; ++i) {
      add(p->m_anMeldType[i]);
      for (int j = 0; j < 4; ++j) add(reinterpret_cast<uintptr_t>(p->m_apMeld[i][j]));
    }
    add(p->m_nFlowerCount);
    add(p->m_nChowCount);
    add(p->m_nPungCount);
    add(p->m_nKongCount);
    add(p->m_nDiscardCount);
  }
  for (const CMahJongTile* t : m.m_apTile) add(t->m_nCode);
  for (const CMahJongTile* t : m.m_apWall) add(reinterpret_cast<uintptr_t>(t));
  for (int n : m.m_anSeen) add(n);
  for (int f : m.m_abFirstTurn) add(f);
  for (int x : {m.m_nWallFront, m.m_nWallBack, m.m_bWallEmpty, m.m_nDrawCount, m.m_nCurPlayer,
                m.m_nLastDrawKind, m.m_nKongSeat, m.m_nKongKind, m.m_nKongFromSeat, m.m_nHunKongSeat,
                m.m_nLastDiscardSeat})
    add(static_cast<uintptr_t>(x));
  add(reinterpret_cast<uintptr_t>(m.m_pKongTile));
  add(reinterpret_cast<uintptr_t>(m.m_pLastDiscard));
  return v;
}

struct BadMove {
  const char* what;
  uint32_t id;
  std::vector<int32_t> words;
};

CMahJongTile* Apply(CMahJongObj& m, uint32_t id, const CQMMessage& msg, CMahJongTile** tiles) {
  switch (id & 0xFFFF) {
    case 0xb015: return m.OnFlower(msg);
    case 0xb016: return m.OnDiscard(msg);
    case 0xb017: return m.OnDrawTile(msg);
    case 0xb019: return m.OnChow(msg, tiles);
    case 0xb01a: return m.OnPung(msg, tiles);
    default: return m.OnKong(msg, tiles);
  }
}

// The move is refused and changes nothing.
void ExpectRefused(CMahJongObj& m, const BadMove& bad) {
  std::vector<uintptr_t> before = Digest(m);
  CQMMessage msg = Msg(bad.id, bad.words);
  CMahJongTile* tiles[4];
  EXPECT_EQ(nullptr, Apply(m, bad.id, msg, tiles)) << bad.what;
  EXPECT_EQ(before, Digest(m)) << bad.what;
}

TEST_F(FourSeatTable, MalformedMovesAreRefusedAndChangeNothing) {
  ASSERT_NE(nullptr, Draw(0, 0, 1, 0x104));
  ASSERT_NE(nullptr, Discard(0, 0x171));  // seat 0's 7条 may be claimed now
  const BadMove moves[] = {
      {"short discard", GM_DISCARD_ID, {0, 7, 0x011}},
      {"short reply-header discard", 0x8000b016, {0, 7, 0x011}},
      {"discard not in the known hand", GM_DISCARD_ID, {0, 7, 0x171, 0}},
      {"discard of an invalid code", GM_DISCARD_ID, {1, 7, 0x093, 0}},
      {"draw of an invalid code", GM_DRAW_TILE_ID, {1, 0, 1, 0, 0x010}},
      {"draw past a whole lap", GM_DRAW_TILE_ID, {1, 0, 1, 1000, 0}},
      {"short draw", GM_DRAW_TILE_ID, {1, 0, 1, 0}},
      {"chow without the claimed tile", GM_CHOW_ID, {1, 7, 0x171, 0x151, 0x161, 0x181}},
      {"chow with the claimed tile twice", GM_CHOW_ID, {1, 7, 0x171, 0x171, 0x171, 0x161}},
      {"chow of a tile not at the river's end", GM_CHOW_ID, {1, 7, 0x161, 0x151, 0x161, 0x171}},
      {"pung from a known hand that lacks the tiles", GM_PUNG_ID, {0, 7, 0x171, 0x172, 0x171, 0x173}},
      {"short pung", GM_PUNG_ID, {1, 7, 0x171, 0x172, 0x171}},
      {"exposed kong with the discard twice", GM_KONG_ID, {1, 7, 0x171, 0, 0x171, 0x171, 0x173, 0x174}},
      {"exposed kong of a tile nobody discarded", GM_KONG_ID, {1, 7, 0x211, 0, 0x211, 0x212, 0x213, 0x214}},
      {"concealed kong the known hand lacks", GM_KONG_ID, {0, 7, 0x301, 1, 0x301, 0x302, 0x303, 0x304}},
      {"short concealed kong", GM_KONG_ID, {2, 7, 0x301, 1, 0x301, 0x302, 0x303}},
      {"added kong without a pung", GM_KONG_ID, {1, 7, 0x111, 2, 0, 0, 0, 0}},
      {"added kong of no tile", GM_KONG_ID, {1, 7, 0, 3}},
      {"unknown kong kind", GM_KONG_ID, {1, 7, 0x111, 7, 0x111, 0x112, 0x113, 0x114}},
      {"flower the known hand lacks", GM_SHOW_FLOWER_ID, {0, 7, 0x501}},
      {"short flower", GM_SHOW_FLOWER_ID, {1, 7}},
      // Code 0 (a tile not shown) for a tile that goes face up.
      {"discard of code 0 from an unknown hand", GM_DISCARD_ID, {1, 7, 0, 0}},
      {"flower of code 0 from an unknown hand", GM_SHOW_FLOWER_ID, {1, 7, 0}},
      {"chow with a hand code 0", GM_CHOW_ID, {1, 7, 0x171, 0x171, 0, 0x161}},
      {"pung with a hand code 0", GM_PUNG_ID, {1, 7, 0x171, 0, 0x171, 0x172}},
      {"exposed kong with a hand code 0", GM_KONG_ID, {1, 7, 0x171, 0, 0x171, 0, 0x172, 0x173}},
      {"four-winds kong with a code 0", GM_KONG_ID, {2, 7, 0x301, 4, 0x301, 0x311, 0, 0x331}},
  };
  for (const BadMove& bad : moves) {
    std::vector<uintptr_t> before = Digest(m);
    CQMMessage msg = Msg(bad.id, bad.words);
    CMahJongTile* tiles[4] = {m.m_apTile[0], m.m_apTile[0], m.m_apTile[0], m.m_apTile[0]};
    EXPECT_EQ(nullptr, Apply(m, bad.id, msg, tiles)) << bad.what;
    bool meldMove = (bad.id & 0xFFFF) >= 0xb019;
    if (meldMove) {
      EXPECT_EQ(nullptr, tiles[0]) << bad.what << ": no meld tiles handed out";
    }
    EXPECT_EQ(before, Digest(m)) << bad.what;
  }
  std::vector<uintptr_t> before = Digest(m);
  CMahJongTile* tiles[4];
  EXPECT_EQ(nullptr, m.OnDiscard(CQMMessage()));
  EXPECT_EQ(nullptr, m.OnChow(CQMMessage(), tiles));
  EXPECT_EQ(nullptr, m.OnKong(CQMMessage(), tiles));
  EXPECT_EQ(before, Digest(m));
}

TEST_F(FourSeatTable, FullListsRefuseTheMove) {
  // Spare wall tiles stand in for what earlier moves would have filled.
  auto spare = [this](int i) { return m.m_apWall[m.m_nWallFront + 2 + i % 40]; };
  ASSERT_NE(nullptr, Discard(0, 0x171));
  for (int i = 0; i < PLAYER_MAX_RIVER; ++i) ASSERT_EQ(1, P(1)->AddRiver(spare(i)));
  for (int i = 0; i < PLAYER_MAX_FLOWERS; ++i) ASSERT_EQ(1, P(2)->AddFlower(spare(i)));
  for (int i = 0; i < PLAYER_MAX_MELDS; ++i) {
    CMahJongTile* three[3] = {spare(3 * i), spare(3 * i + 1), spare(3 * i + 2)};
    ASSERT_EQ(i, P(3)->AddMeld(MELD_CHOW, three, 3));
  }
  EXPECT_EQ(0, P(1)->AddRiver(spare(60)));
  EXPECT_EQ(-1, P(3)->AddMeld(MELD_PUNG, &m.m_apWall[m.m_nWallFront + 20], 3));
  while (P(0)->m_nHandCount < PLAYER_MAX_HAND) ASSERT_EQ(1, P(0)->AddHandTile(spare(70 + P(0)->m_nHandCount)));
  EXPECT_EQ(0, P(0)->AddHandTile(spare(40)));

  const BadMove moves[] = {
      {"discard into a full river", GM_DISCARD_ID, {1, 7, 0x011, 0}},
      {"flower into full flowers", GM_SHOW_FLOWER_ID, {2, 7, 0x511}},
      {"chow into full melds", GM_CHOW_ID, {3, 7, 0x171, 0x151, 0x161, 0x171}},
      {"exposed kong into full melds", GM_KONG_ID, {3, 7, 0x171, 0, 0x171, 0x172, 0x173, 0x174}},
      {"concealed kong into full melds", GM_KONG_ID, {3, 7, 0x101, 1, 0x101, 0x102, 0x103, 0x104}},
      {"draw into a full hand", GM_DRAW_TILE_ID, {0, 0, 1, 0, 0x104}},
  };
  for (const BadMove& bad : moves) ExpectRefused(m, bad);
}

// Lookups take a seat modulo the player count; a notice that names a seat
// outside the table is dropped instead of moving another seat's tiles.
TEST_F(FourSeatTable, SeatsAreTakenModuloThePlayerCount) {
  std::vector<uintptr_t> before = Digest(m);
  EXPECT_EQ(nullptr, Draw(4, 0, 1, 0x104));
  EXPECT_EQ(nullptr, Draw(-4, 0, 1, 0x104));
  EXPECT_EQ(before, Digest(m));
  CMahJongTile* t = Draw(0, 0, 1, 0x104);
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(nullptr, Discard(-4, 0x104));
  EXPECT_EQ(nullptr, Discard(4, 0x104));
  EXPECT_EQ(14, P(0)->m_nHandCount);
  ASSERT_NE(nullptr, Discard(0, 0x104));
  EXPECT_EQ(0, m.m_nLastDiscardSeat);
  EXPECT_EQ(P(3), m.GetPlayer(-1));
  EXPECT_EQ(P(1), m.GetPlayer(9));
}

TEST_F(FourSeatTable, ConcealedWildKongAndSpecialHonourMelds) {
  m.m_nHunTile = 0x081;  // 9万 is wild
  for (uint32_t code : {0x082u, 0x083u, 0x084u}) {
    CMahJongTile* t = m.TakeWallTile(1, 0);
    t->SetCode(code);
    P(0)->AddHandTile(t);
  }
  CMahJongTile* tiles[4];
  EXPECT_EQ(nullptr, Kong(0, 0x081, 1, {0x081, 0x082, 0x083, 0x084}, tiles));
  EXPECT_EQ(0, m.m_nHunKongSeat);
  EXPECT_EQ(MELD_CONCEALED_KONG, P(0)->m_anMeldType[0]);

  // Seat 1, hand unknown: the four different winds, then the dragons.
  EXPECT_EQ(nullptr, Kong(1, 0x301, 4, {0x301, 0x311, 0x321, 0x331}, tiles));
  EXPECT_EQ((Codes{0x301, 0x311, 0x321, 0x331}), MeldCodes(P(1), 0));
  EXPECT_EQ(MELD_WIND_KONG, P(1)->m_anMeldType[0]);
  EXPECT_EQ(0x331u, m.m_pKongTile->m_nCode);
  EXPECT_EQ(4, m.m_nKongKind);
  EXPECT_EQ(nullptr, Kong(1, 0x402, 5, {0x402, 0x412, 0x422}, tiles));
  EXPECT_EQ((Codes{0x402, 0x412, 0x422}), MeldCodes(P(1), 1));
  EXPECT_EQ(MELD_DRAGON_SET, P(1)->m_anMeldType[1]);
  EXPECT_EQ(nullptr, tiles[3]);
  EXPECT_EQ(0, P(1)->m_nExposedMeldCount);
  EXPECT_EQ(13 - 4 - 3, P(1)->m_nHandCount);
  EXPECT_EQ(1, Seen(0x301));
  EXPECT_EQ(1, Seen(0x331));
  EXPECT_EQ(1, Seen(0x422));
}

std::string LastLogLine() {
  std::ifstream in("Mahjong.log");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last;
}

// A table holds four tiles of a kind. Once four 1条 show (three in seat 0's
// hand, the fourth drawn and discarded), no code can show a fifth: not a
// draw, nor a deal, nor the codes an unknown hand's tiles take as they
// move. Each is refused with a log line and changes nothing.
TEST_F(FourSeatTable, AFifthCopyOfAKindIsRefused) {
  ASSERT_NE(nullptr, Draw(0, 0, 1, 0x104)) << "the fourth copy shows";
  ASSERT_NE(nullptr, Discard(0, 0x104));
  ASSERT_EQ(4, m.CountShownCopies(0x101, nullptr, 0));
  const BadMove moves[] = {
      {"a draw", GM_DRAW_TILE_ID, {1, 0, 1, 0, 0x101}},
      {"an unknown hand's discard", GM_DISCARD_ID, {2, 7, 0x102, 0}},
      {"an unknown hand's pung", GM_PUNG_ID, {1, 7, 0x104, 0x104, 0x101, 0x102}},
      {"an unknown hand's exposed kong", GM_KONG_ID, {1, 7, 0x104, 0, 0x104, 0x101, 0x102, 0x103}},
      {"an unknown hand's concealed kong", GM_KONG_ID, {2, 7, 0x101, 1, 0x101, 0x102, 0x103, 0x104}},
  };
  for (const BadMove& bad : moves) {
    ExpectRefused(m, bad);
    EXPECT_NE(std::string::npos, LastLogLine().find("fifth copy")) << bad.what;
  }
  CMahJongTile* wall = m.m_apWall[m.m_nWallFront];
  ASSERT_NE(nullptr, wall);
  EXPECT_EQ(0, m.SetDealtCode(wall, 0x103));
  EXPECT_EQ(0u, wall->m_nCode);
  EXPECT_EQ(0, m.SetDealtCode(wall, 0x093)) << "no such tile";
  EXPECT_EQ(1, m.SetDealtCode(wall, 0x111));
  EXPECT_EQ(0x111u, wall->m_nCode);
  EXPECT_EQ(1, m.SetDealtCode(wall, 0x112)) << "a tile takes a new code in place of its own";
  EXPECT_EQ(0x112u, wall->m_nCode);
  // A chow of the discarded 1条 shows no new copy of it.
  EXPECT_NE(nullptr, Claim(GM_CHOW_ID, 1, 0x104, 0x104, 0x111, 0x121, nullptr));
}

}  // namespace
