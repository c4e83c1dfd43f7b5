/*
 * Checks the table model's state between moves: the flags that describe a win, the seat winds and
 * turn order, the lookups of players and tiles, and what a reset clears or keeps. The tests write
 * the model's public members directly, call one method and compare the result, so no messages are
 * needed. They start from ModelTable, which initialises and resets a model but leaves the banker
 * unset. A test that depends on the banker must therefore set him first.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "mahjong/MahJongObj.h"
#include "mahjong/tests/model_helpers.h"

namespace {

struct ModelTable {
  TestModel model;
  explicit ModelTable(int players = 4, int tileSet = 0x1F) {
    MAHJONG_INIT_PARAM p = MakeInitParam(players, tileSet);
    EXPECT_EQ(1, model.InitInstance(&p));
    model.Reset();
  }
};

// One row of the win table. The expected value is a sum of bits, and the rows mostly raise one
// condition at a time, so a wrong bit points to its rule. For instance 16 goes with a self-drawn
// win, where winner and source are the same seat.
struct WinCase {
  const char* what;
  int winner, source;
  uint32_t code;
  int kongSeat;
  int firstTurn;  // the winner's first-turn flag
  // For a self-drawn win three seen copies are enough, as the winner holds the fourth. A discard
  // is counted itself, so it takes four.
  int seen;       // seen count of the code's kind
  int wallEmpty, drawCount, lastDrawKind, readyState;
  int expected;
};

TEST(ModelWinContext, Flags) {
  const int B = 1;  // the banker's seat
  const WinCase cases[] = {
      {"banker self-drawn before any discard", B, B, 0x011, -1, 1, 0, 0, 53, 0, 0, 16 | 32},
      {"banker on a discard in his first turn", B, 2, 0x011, -1, 1, 0, 0, 53, 0, 0, 32},
      {"non-banker on the first discard", 2, B, 0x011, -1, 1, 0, 0, 53, 0, 0, 128},
      {"non-banker self-drawn in his first turn", 2, 2, 0x011, -1, 1, 0, 0, 53, 0, 0, 16 | 64},
      {"first turn over", 2, B, 0x011, -1, 0, 0, 0, 60, 0, 0, 0},
      {"last copy drawn by the winner", 2, 2, 0x011, -1, 0, 3, 0, 60, 0, 0, 4 | 16},
      {"three seen is not the last copy of a discard", 2, 3, 0x011, -1, 0, 3, 0, 60, 0, 0, 0},
      {"last copy of a discard", 2, 3, 0x011, -1, 0, 4, 0, 60, 0, 0, 4},
      {"no kind for code 0", 2, 2, 0, -1, 0, 9, 0, 60, 0, 0, 16},
      {"flowers have no seen count", 2, 2, 0x501, -1, 0, 3, 0, 60, 0, 0, 16},
      {"the winner's own kong", 2, 2, 0x011, 2, 0, 0, 0, 60, 0, 0, 1 | 16},
      {"robbing another's kong", 2, 3, 0x011, 3, 0, 0, 0, 60, 0, 0, 2},
      {"empty wall", 2, 3, 0x011, -1, 0, 0, 1, 60, 0, 0, 8},
      {"one of the last draws", 2, 2, 0x011, -1, 0, 0, 0, 117, 0, 0, 8 | 16},
      {"not yet the last draws", 2, 2, 0x011, -1, 0, 0, 0, 115, 0, 0, 16},
      {"declared ready hand", 2, 3, 0x011, -1, 0, 0, 0, 60, 0, 1, 0x400},
      {"ready hand declared on the first turn", 2, 3, 0x011, -1, 0, 0, 0, 60, 0, 2, 0x500},
      {"barred from winning is no declaration", 2, 3, 0x011, -1, 0, 0, 0, 60, 0, 3, 0},
      {"discard after a kong's replacement", 2, 3, 0x011, -1, 0, 0, 0, 60, 4, 0, 0x800},
      {"self-drawn after a replacement is not that", 2, 2, 0x011, -1, 0, 0, 0, 60, 4, 0, 16},
      {"seats taken modulo the count", 6, 7, 0x011, 7, 1, 0, 0, 60, 0, 0, 2 | 128},
  };
  for (const WinCase& c : cases) {
    // Each row gets a fresh table, so seen counts and flags cannot carry over.
    ModelTable t;
    CMahJongObj& m = t.model;
    m.m_nBanker = B;
    m.m_nKongSeat = c.kongSeat;
    // Reset sets all these flags to 1. They are cleared so that only the winner's own flag can
    // matter.
    for (int s = 0; s < 4; ++s) m.m_abFirstTurn[s] = 0;
    // Winner 6 at a table of four is seat 2. In that row source 7 and kong seat 7 both mean seat
    // 3, which gives the robbed-kong bit 2.
    m.m_abFirstTurn[m.NormalizeSeat(c.winner)] = c.firstTurn;
    // Code 0 has no kind to count, so its row's seen value of 9 is not used.
    if (c.code) m.AddSeenTile(c.code, c.seen);
    m.m_bWallEmpty = c.wallEmpty;
    // With 136 tiles the last draws are counts 116 to 119, so 117 sets bit 8 and 115 does not.
    m.m_nDrawCount = c.drawCount;
    m.m_nLastDrawKind = c.lastDrawKind;
    m.GetPlayer(c.winner)->SetReadyState(c.readyState, 0, 0);
    EXPECT_EQ(c.expected, m.GetWinContext(c.winner, c.source, c.code)) << c.what;
  }
}

TEST(ModelTurnState, SetWindHandsOutSeatWindsFromTheBanker) {
  ModelTable four;
  CMahJongObj& m = four.model;
  // Without a banker SetWind returns 0 and the seat winds stay at -1.
  EXPECT_EQ(0, m.SetWind(2)) << "no banker yet";
  EXPECT_EQ(-1, m.m_apPlayer[0]->m_nSeatWind);
  // Positions are count - seat - 1: seat 1 sits at 2, the next in turn is
  // the player at position 3 (seat 0), then 0 (seat 3), then 1 (seat 2).
  m.m_nBanker = 1;
  EXPECT_EQ(1, m.SetWind(2));
  EXPECT_EQ(2, m.m_nWind);
  const int fourWinds[4] = {1, 0, 3, 2};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(fourWinds[s], m.m_apPlayer[s]->m_nSeatWind) << s;
  for (int bad : {4, -1, 0x7FFFFFFF}) {
    // With seat 2 as banker a completed call would change seat 1's wind from 0 to 1, so the check
    // below shows that a refused wind stops before the seats.
    m.m_nBanker = 2;
    EXPECT_EQ(0, m.SetWind(bad)) << "no such wind";
    EXPECT_EQ(2, m.m_nWind);
    EXPECT_EQ(0, m.m_apPlayer[1]->m_nSeatWind) << "the seat winds stay";
  }
  m.m_nBanker = 1;
  EXPECT_EQ(0, m.GetNextSeat(1));
  EXPECT_EQ(3, m.GetNextSeat(0));
  EXPECT_EQ(2, m.GetNextSeat(3));
  EXPECT_EQ(1, m.GetNextSeat(2));
  // Seat 4 is taken modulo 4, so the answer is that of seat 0.
  EXPECT_EQ(3, m.GetNextSeat(4));

  ModelTable three(3);
  CMahJongObj& m3 = three.model;
  m3.m_nBanker = 0;
  // With three players seats 0, 1 and 2 sit at positions 2, 1 and 0. After the banker at 2 comes
  // position 0, so seat 2 gets wind 1 and seat 1 gets wind 2.
  EXPECT_EQ(1, m3.SetWind(0));
  EXPECT_EQ(0, m3.m_apPlayer[0]->m_nSeatWind);
  EXPECT_EQ(1, m3.m_apPlayer[2]->m_nSeatWind);
  EXPECT_EQ(2, m3.m_apPlayer[1]->m_nSeatWind);
  EXPECT_EQ(nullptr, m3.m_apPlayer[3]);
  EXPECT_EQ(m3.m_apPlayer[0], m3.GetPlayer(3));

  // Positions that leave a gap: the next seat in seat order.
  for (int s = 0; s < 4; ++s) m.m_apPlayer[s]->m_nOrder = 0;
  // With all positions at 0 nobody sits at position 1, so the search falls back to seat 1 + 1.
  EXPECT_EQ(2, m.GetNextSeat(1));
  EXPECT_EQ(nullptr, m.GetPlayerByOrder(3));
}

TEST(ModelLookups, PlayersTilesAndKinds) {
  ModelTable t;
  CMahJongObj& m = t.model;
  std::strcpy(m.m_apPlayer[2]->m_szUserId, "Player2");
  // The name is matched without regard to case but in full: the shorter "Player" finds nobody.
  EXPECT_EQ(m.m_apPlayer[2], m.FindPlayerByName("pLAYER2"));
  EXPECT_EQ(nullptr, m.FindPlayerByName("Player"));
  EXPECT_EQ(nullptr, m.FindPlayerByName(nullptr));

  m.m_apTile[5]->SetCode(0x241);
  m.m_apPlayer[3]->AddRiver(m.m_apTile[5]);
  m.m_apTile[6]->SetCode(0x242);
  // One tile fills all three slots, which is enough for a lookup by code.
  CMahJongTile* meld[3] = {m.m_apTile[6], m.m_apTile[6], m.m_apTile[6]};
  m.m_apPlayer[1]->AddMeld(MELD_PUNG, meld, 3);
  // Bit 16 is ignored in the comparison, so this finds the tile with code 0x241.
  EXPECT_EQ(m.m_apTile[5], m.FindRiverTile(0x10241));
  EXPECT_EQ(nullptr, m.FindRiverTile(0x242));
  EXPECT_EQ(m.m_apTile[6], m.FindMeldTile(0x242));

  EXPECT_EQ(0, m.IsKindExhausted(0x241, 1));
  m.AddSeenTile(0x243, 3);
  // Copy 3 was counted and copy 1 is asked for, as the kind leaves out the copy digit. Three seen
  // copies exhaust it when the second argument is 1, but not when it is 0.
  EXPECT_EQ(1, m.IsKindExhausted(0x241, 1));
  EXPECT_EQ(0, m.IsKindExhausted(0x241, 0));
  // Flowers and seasons are not counted (0x501's kind index would be 红中's).
  m.AddSeenTile(0x501, 5);
  m.AddSeenTile(0x631, 5);
  m.AddSeenTile(0, 5);
  EXPECT_EQ(0, m.IsKindExhausted(0x401, 1));
  int total = 0;
  for (int n : m.m_anSeen) total += n;
  // The sum over the whole array would also show a count that landed in another kind's slot.
  EXPECT_EQ(3, total);
}

TEST(ModelReset, ClearsTheHandAndKeepsTheTable) {
  // This set has the flowers but not the seasons, hence one copy for suit 5 and none for suit 6
  // below.
  ModelTable t(4, 0x3F);
  TestModel& m = t.model;
  m.m_nBanker = 2;
  m.m_nWind = 3;
  m.m_nTimeRequestsPerHand = 2;
  for (int s = 0; s < 4; ++s) m.m_apPlayer[s]->m_nWallLength = 17;
  m.m_apPlayer[0]->m_nWallLength = 18;
  m.FillWall();
  m.BreakWall(2, 4);
  m.m_nHunTile = 0x251;
  m.m_pHunIndicator = m.TakeWallTile(1, 0);
  m.m_pHunIndicator->SetCode(0x241);
  m.AddSeenTile(0x241, 1);
  m.GetTileKindEntry(2, 4)->nShown = 2;
  m.m_apPlayer[1]->AddHandTile(m.TakeWallTile(1, 0));
  m.m_apPlayer[1]->m_nMoney = 500;
  m.m_nKongSeat = 1;
  m.m_nHunKongSeat = 1;
  m.m_nDrawCount = 70;
  m.m_abFirstTurn[1] = 0;
  m.m_bWallEmpty = 1;
  // Building the table already ran a Reset, so the counter is cleared to count only the next one.
  m.Spy()->m_nHunCalls = 0;

  m.Reset();
  EXPECT_EQ(1, m.Spy()->m_nHunCalls) << "the judge forgets the wild tile too";
  EXPECT_EQ(0u, m.Spy()->m_nLastHun);
  EXPECT_EQ(0u, m.m_nHunTile);
  EXPECT_EQ(nullptr, m.m_pHunIndicator);
  EXPECT_EQ(0u, m.m_apTile[0]->m_nCode);
  for (CMahJongTile* w : m.m_apWall) EXPECT_EQ(nullptr, w);
  EXPECT_EQ(-1, m.m_nWallFront);
  EXPECT_EQ(-1, m.m_nBreakSeat);
  EXPECT_EQ(0, m.GetTileKindEntry(2, 4)->nShown);
  EXPECT_EQ(4, m.GetTileKindEntry(2, 4)->nCopies);
  EXPECT_EQ(1, m.GetTileKindEntry(5, 0)->nCopies);
  EXPECT_EQ(0, m.GetTileKindEntry(6, 0)->nCopies);
  EXPECT_EQ(0, m.m_anSeen[GetTileKindIndex(0x241)]);
  EXPECT_EQ(0, m.m_apPlayer[1]->m_nHandCount);
  // Money belongs to the table and not to the hand, so it survives.
  EXPECT_EQ(500, m.m_apPlayer[1]->m_nMoney);
  // The time requests are refilled from the per-hand number set above.
  EXPECT_EQ(2, m.m_apPlayer[3]->m_nTimeRequestsLeft);
  EXPECT_EQ(-1, m.m_nKongSeat);
  EXPECT_EQ(-1, m.m_nHunKongSeat);
  EXPECT_EQ(-1, m.m_nCurPlayer);
  EXPECT_EQ(0, m.m_bWallEmpty);
  EXPECT_EQ(1, m.m_abFirstTurn[1]);
  EXPECT_EQ(2, m.m_nBanker);
  EXPECT_EQ(3, m.m_nWind);
  // Reset leaves the draw count alone; BreakWall is what sets it for a new hand.
  EXPECT_EQ(70, m.m_nDrawCount);
  EXPECT_EQ(17, m.m_apPlayer[1]->m_nWallLength);
}

}  // namespace
