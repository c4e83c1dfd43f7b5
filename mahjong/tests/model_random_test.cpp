// Random and hostile move sequences against the table model: whatever the
// server sends, every tile object stays in exactly one place, every list
// stays within its bounds, and nothing reads or writes outside the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mahjong/MahJongObj.h"
#include "mahjong/tests/model_helpers.h"

namespace {

// Plays one table through random hands. NewHand deals, OneMove sends one message and then makes
// one client-side call, and Check compares the whole table with its rules. All choices come from
// rng, so a seed repeats its sequence as long as the order of the draws stays the same.
class RandomTable {
 public:
  RandomTable(uint32_t seed, int players) : n(players), rng(seed) {
    MAHJONG_INIT_PARAM p = MakeInitParam(players, 0x7F);
    EXPECT_EQ(1, m.InitInstance(&p));
    // Collects each code of the full set. A code holds the suit from bit 8, the rank from bit 4
    // and the copy below: suit 2, rank 4, copy 1 is 0x241. Suits 5 and 6 have one copy of a tile,
    // the others four.
    for (int suit = 0; suit <= 6; ++suit)
      for (int rank = 0; rank < SuitRankCount(suit); ++rank)
        for (int copy = 1; copy <= (suit >= 5 ? 1 : 4); ++copy)
          valid.push_back(static_cast<uint32_t>(suit << 8 | rank << 4 | copy));
  }

  // A new hand: every seat dealt 13 tiles, seat 0 (and maybe another seat)
  // known and given codes, a random wild kind.
  void NewHand() {
    m.Reset();
    for (int s = 0; s < n; ++s) {
      // Lengths are in stacks of two tiles. The 144 tiles make 72 stacks, which 2, 3 and 4 players
      // share without a remainder: 36, 24 or 18 each.
      m.m_apPlayer[s]->m_nWallLength = 72 / n;
      m.m_apPlayer[s]->m_bHandKnown = s == 0 || Pick(4) == 0;
    }
    m.FillWall();
    // The banker must be set before SetWind, which refuses to work without one, and before
    // BreakWall, which makes him the current player.
    m.m_nBanker = Pick(n);
    m.SetWind(Pick(4));
    // The dice sum runs from 2 to 12.
    m.BreakWall(Pick(n), 2 + Pick(11));
    m.m_nHunTile = Pick(3) == 0 ? AnyValid() : 0;
    for (int s = 0; s < n; ++s) {
      for (int i = 0; i < 13; ++i) {
        CMahJongTile* t = m.TakeWallTile(1, 0);
        ASSERT_NE(nullptr, t);
        // Codes are drawn with repetition, so several tiles may carry the same one. That is why
        // Check follows tile objects and not codes.
        if (m.m_apPlayer[s]->m_bHandKnown) t->SetCode(AnyValid());
        ASSERT_EQ(1, m.m_apPlayer[s]->AddHandTile(t));
      }
    }
  }

  // The argument must be above zero, since it is the divisor; here it hides the member n. The
  // unsigned remainder keeps the result from 0 to n - 1.
  int Pick(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }
  uint32_t AnyValid() { return valid[Pick(static_cast<int>(valid.size()))]; }

  // A code as a hostile or confused server might send it: mostly codes
  // that make the move possible, sometimes anything at all.
  uint32_t SomeCode(int seat) {
    // The seat may be any number, so the player is tested before his hand is used.
    const CMahJongPlayer* p = m.GetPlayer(seat);
    switch (Pick(8)) {
      case 0: case 1: case 2:
        if (p && p->m_nHandCount > 0) return p->m_apHand[Pick(p->m_nHandCount)]->m_nCode;
        return AnyValid();
      case 3:
        if (m.m_pLastDiscard) return m.m_pLastDiscard->m_nCode;
        return AnyValid();
      case 4: return AnyValid();
      case 5: return 0;
      case 6: return static_cast<uint32_t>(rng());
      // Half of these codes carry bit 16 above the tile's own bits.
      default: return AnyValid() | (static_cast<uint32_t>(Pick(2)) << 16);
    }
  }

  // One seat in ten is any 32-bit value. The rest run from 0 to n, and n itself is one past the
  // last seat.
  int SomeSeat() { return Pick(10) == 0 ? static_cast<int>(rng()) : Pick(n + 1); }

  void OneMove() {
    int seat = SomeSeat();
    std::vector<int32_t> w;
    uint32_t id = 0;
    auto code = [&] { return static_cast<int32_t>(SomeCode(seat)); };
    switch (Pick(9)) {
      case 0: case 1:
        id = GM_DRAW_TILE_ID;
        // A braced list is evaluated from left to right, so the rng draws in it keep a fixed
        // order.
        w = {seat, Pick(6), Pick(2), Pick(8) == 0 ? static_cast<int32_t>(rng()) : Pick(4),
             m.GetPlayer(seat) && m.GetPlayer(seat)->m_bHandKnown ? static_cast<int32_t>(AnyValid()) : 0};
        break;
      case 2: case 3:
        id = GM_DISCARD_ID;
        w = {seat, 0, code(), Pick(2)};
        break;
      case 4:
        id = GM_SHOW_FLOWER_ID;
        w = {seat, 0, code()};
        break;
      case 5: {
        id = Pick(2) ? GM_CHOW_ID : GM_PUNG_ID;
        int32_t claimed = m.m_pLastDiscard && Pick(4) ? static_cast<int32_t>(m.m_pLastDiscard->m_nCode) : code();
        w = {seat, 0, claimed, code(), code(), code()};
        // Puts the claimed code into one of the three meld words, as three independent picks would
        // seldom contain it.
        w[3 + Pick(3)] = claimed;
        break;
      }
      default: {
        id = GM_KONG_ID;
        // Nine times in ten the kind is from -1 to 5, otherwise any integer.
        int kind = Pick(10) == 0 ? static_cast<int>(rng()) : Pick(7) - 1;
        int32_t c = kind == 0 && m.m_pLastDiscard && Pick(4) ? static_cast<int32_t>(m.m_pLastDiscard->m_nCode)
                                                             : code();
        w = {seat, 0, c, kind, code(), code(), code(), code()};
        // For kind 0 the claimed code must be among the four tile words, which start at index 4.
        if (kind == 0) w[4 + Pick(4)] = c;
        break;
      }
    }
    // Keeps between none and all of the words. Msg computes the length from what is left, so the
    // header agrees with the shortened body.
    if (Pick(12) == 0) w.resize(Pick(static_cast<int>(w.size()) + 1));  // a short message
    CQMMessage msg = Msg(id, w);
    CMahJongTile* tiles[4] = {};
    switch (id) {
      case GM_DRAW_TILE_ID: m.OnDrawTile(msg); break;
      case GM_DISCARD_ID: m.OnDiscard(msg); break;
      case GM_SHOW_FLOWER_ID: m.OnFlower(msg); break;
      case GM_CHOW_ID: m.OnChow(msg, tiles); break;
      case GM_PUNG_ID: m.OnPung(msg, tiles); break;
      default: m.OnKong(msg, tiles); break;
    }
    // What the client does between notices.
    CMahJongPlayer* p = m.m_apPlayer[Pick(n)];
    switch (Pick(8)) {
      case 0: p->SortHand(); break;
      case 1: {
        // The old codes are mostly ones the player may hold. The new ones mix a valid code, a
        // likely one and any number.
        uint32_t olds[3] = {SomeCode(p->m_nSeat), SomeCode(p->m_nSeat), SomeCode(p->m_nSeat)};
        uint32_t news[3] = {AnyValid(), SomeCode(p->m_nSeat), static_cast<uint32_t>(rng())};
        p->RevealCodes(olds, news, 3);
        break;
      }
      case 2: p->PickDiscard(); break;
      case 3: {
        // A win that robs a kong: the kong's fourth tile moves to the winner.
        CMahJongPlayer* winner = m.m_apPlayer[Pick(n)];
        // SomeMeldCode needs at least one meld to pick from. Room in the winner's hand is checked
        // before the tile is taken, because a tile taken out and then refused would be in no place
        // and Check would report it lost.
        if (p->m_nMeldCount > 0 && winner->m_nHandCount < PLAYER_MAX_HAND) {
          CMahJongTile* robbed = p->TakeKongTile(SomeMeldCode(p));
          if (robbed) {
            EXPECT_EQ(1, winner->AddHandTile(robbed));
          }
        }
        break;
      }
      case 4: p->SetReadyState(Pick(4), Pick(2), Pick(2)); break;
      // Changing this in mid-hand makes later draws for the seat arrive with a code or with 0, so
      // known and unknown tiles mix in one hand.
      case 5: p->m_bHandKnown = Pick(2); break;
      default: break;
    }
  }

  // Every tile object is in exactly one place and every list is whole.
  void Check(const std::string& where) {
    std::map<const CMahJongTile*, std::string> at;
    // A failed ASSERT in here leaves only the lambda, and Check runs on. The test loop notices the
    // failure afterwards.
    auto place = [&](const CMahJongTile* t, const std::string& name) {
      ASSERT_NE(nullptr, t) << where << ": hole in " << name;
      auto done = at.emplace(t, name);
      ASSERT_TRUE(done.second) << where << ": a tile is both in " << done.first->second << " and " << name;
    };
    for (int i = 0; i < MAHJONG_MAX_TILES; ++i)
      if (m.m_apWall[i]) place(m.m_apWall[i], "wall " + std::to_string(i));
    for (int s = 0; s < n; ++s) {
      const CMahJongPlayer* p = m.m_apPlayer[s];
      std::string seat = "seat " + std::to_string(s);
      ASSERT_TRUE(p->m_nHandCount >= 0 && p->m_nHandCount <= PLAYER_MAX_HAND) << where;
      ASSERT_TRUE(p->m_nRiverCount >= 0 && p->m_nRiverCount <= PLAYER_MAX_RIVER) << where;
      ASSERT_TRUE(p->m_nFlowerCount >= 0 && p->m_nFlowerCount <= PLAYER_MAX_FLOWERS) << where;
      ASSERT_TRUE(p->m_nMeldCount >= 0 && p->m_nMeldCount <= PLAYER_MAX_MELDS) << where;
      ASSERT_LE(p->m_nExposedMeldCount, p->m_nMeldCount) << where;
      for (int i = 0; i < PLAYER_MAX_HAND; ++i) {
        if (i < p->m_nHandCount)
          place(p->m_apHand[i], seat + " hand");
        else
          ASSERT_EQ(nullptr, p->m_apHand[i]) << where;
      }
      // The drawn tile is a second pointer to a tile in the hand, so it must be cleared or moved
      // when that tile leaves.
      if (p->m_pDrawnTile) {
        ASSERT_EQ(1, p->HasHandTile(p->m_pDrawnTile)) << where << ": stale drawn tile";
      }
      for (int i = 0; i < p->m_nRiverCount; ++i) place(p->m_apRiver[i], seat + " river");
      for (int i = 0; i < p->m_nFlowerCount; ++i) place(p->m_apFlower[i], seat + " flowers");
      for (int k = 0; k < p->m_nMeldCount; ++k) {
        int type = p->m_anMeldType[k];
        ASSERT_TRUE(type == MELD_CHOW || type == MELD_PUNG || type == MELD_KONG || type == MELD_CONCEALED_KONG ||
                    type == MELD_WIND_KONG || type == MELD_DRAGON_SET)
            << where << ": meld type " << type;
        // A chow or pung must fill slots 0 to 2. For the other types the size is 0 and this loop
        // accepts an empty slot; the check of slot 2 below still applies.
        int size = (type == MELD_CHOW || type == MELD_PUNG) ? 3 : 0;
        for (int j = 0; j < 4; ++j) {
          if (p->m_apMeld[k][j]) {
            place(p->m_apMeld[k][j], seat + " meld");
          } else if (size) {
            ASSERT_GE(j, size) << where << ": meld with a hole";
          }
        }
        ASSERT_NE(nullptr, p->m_apMeld[k][2]) << where << ": meld of fewer than three tiles";
      }
      HAND_INFO h;
      std::memset(&h, 0, sizeof h);
      m.m_apPlayer[s]->ExportHand(&h);
      ASSERT_EQ(p->m_nHandCount, h.nTileCount) << where;
      // The result is not compared. The call only has to cope with whatever code and source it
      // gets.
      m.GetWinContext(s, Pick(n), SomeCode(s));
    }
    // place refuses a tile seen twice, so reaching the full count proves that no tile is missing.
    ASSERT_EQ(static_cast<size_t>(MAHJONG_MAX_TILES), at.size()) << where << ": tiles lost";
    for (const CMahJongTile* t : {m.m_pLastDiscard, m.m_pKongTile})
      if (t) {
        // These two pointers do not count as places: the tile must also lie in a wall, hand,
        // river, flower or meld list.
        ASSERT_EQ(1u, at.count(t)) << where;
      }
    // -1 stands for no position.
    ASSERT_TRUE(m.m_nWallFront >= -1 && m.m_nWallFront < m.m_nWallSize) << where;
    ASSERT_TRUE(m.m_nWallBack >= -1 && m.m_nWallBack < m.m_nWallSize) << where;
  }

  // The player must have a meld, or Pick would divide by zero. An empty fourth slot falls back to
  // any valid code.
  uint32_t SomeMeldCode(const CMahJongPlayer* p) {
    const CMahJongTile* t = p->m_apMeld[Pick(p->m_nMeldCount)][Pick(4)];
    return t ? t->m_nCode : AnyValid();
  }

  int n;
  TestModel m;
  std::mt19937 rng;
  std::vector<uint32_t> valid;
};

TEST(ModelRandom, HostileMoveSequencesKeepEveryTileInOnePlace) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // The seeds go through the table sizes: seed 1 plays with 3 players, seed 2 with 4, seed 3
    // with 2.
    RandomTable t(seed, 2 + static_cast<int>(seed % 3));
    for (int hand = 0; hand < 5; ++hand) {
      t.NewHand();
      t.Check("deal");
      for (int move = 0; move < 400; ++move) {
        t.OneMove();
        t.Check("seed " + std::to_string(seed) + " hand " + std::to_string(hand) + " move " +
                std::to_string(move));
        // A fatal failure inside NewHand, OneMove or Check returns only from that function, so the
        // loop has to ask for it and stop here.
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
