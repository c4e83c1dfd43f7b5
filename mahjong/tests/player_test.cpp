/*
 * Plays hands, melds, discards and server results through CMahJongPlayer and checks the counts,
 * tile pointers and return codes that come back. Tiles come from a Tiles helper that owns them,
 * while the player holds plain pointers, so the helper is declared before the player in each test
 * and outlives it. Many tests run a table of cases, with a fresh player per case so that no state
 * leaks from one row to the next. The last test shares one player between two threads and relies
 * on its lock to keep the hand and the river consistent.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "mahjong/MahJongObj.h"
#include "mahjong/MahJongPlayer.h"
#include "mahjong/tests/model_helpers.h"

namespace {

typedef std::vector<uint32_t> Codes;

// Tiles with codes, owned by a table whose wild tile the test sets.
struct Tiles {
  // Each tile is given this object's address, so it is declared before the tiles: members are
  // destroyed in reverse order, and the owner goes last.
  CMahJongObj owner;
  // Held by pointer so that a tile's address stays the same when the vector grows; players and
  // melds keep these addresses.
  std::vector<std::unique_ptr<CMahJongTile>> all;
  // The result of SetCode is not checked. A refused code such as 0 therefore yields a blank tile
  // with code 0, which SetSortAndRevealCodes uses to deal tiles that have no face yet.
  CMahJongTile* Make(uint32_t code) {
    all.emplace_back(new CMahJongTile(&owner));
    all.back()->SetCode(code);
    return all.back().get();
  }
  // The ASSERT leaves only this function, not the calling test, so a failed deal is reported but
  // the test goes on with a shorter hand.
  void Deal(CMahJongPlayer& p, const Codes& codes) {
    for (uint32_t c : codes) ASSERT_EQ(1, p.AddHandTile(Make(c)));
  }
};

TEST(PlayerHand, DrawnTileFollowsTheCountAndTheHandIsBounded) {
  Tiles t;
  // Seats count from 0 and the order from 1, so seat 1 has order 2.
  CMahJongPlayer p(1, 4);
  EXPECT_EQ(2, p.m_nOrder);
  EXPECT_EQ(-1, p.m_nSeatWind);
  EXPECT_EQ(-1, p.m_nMultiplier);
  // Twelve tiles, so the next two reach 13 = 3*4+1 and 14 = 3*4+2. Only a count of the form 3k+2
  // has a drawn tile: the last one added.
  t.Deal(p, {0x011, 0x021, 0x031, 0x041, 0x051, 0x061, 0x071, 0x081, 0x101, 0x111, 0x121, 0x131});
  CMahJongTile* thirteenth = t.Make(0x141);
  p.AddHandTile(thirteenth);
  EXPECT_EQ(nullptr, p.m_pDrawnTile) << "13 tiles hold no drawn tile";
  CMahJongTile* fourteenth = t.Make(0x151);
  p.AddHandTile(fourteenth);
  EXPECT_EQ(fourteenth, p.m_pDrawnTile);
  p.RemoveHandTile(t.Make(0x161));  // not in the hand: nothing
  EXPECT_EQ(14, p.m_nHandCount);
  p.RemoveHandTile(fourteenth);
  EXPECT_EQ(nullptr, p.m_pDrawnTile);
  // The hand now holds 13 tiles. Taking out the first moves the others down one place, which
  // leaves 12, and slot 12 just behind them must be null again.
  p.RemoveHandTile(p.m_apHand[0]);
  EXPECT_EQ(0x021u, p.m_apHand[0]->m_nCode) << "the gap closes";
  EXPECT_EQ(12, p.m_nHandCount);
  EXPECT_EQ(nullptr, p.m_apHand[12]);
  while (p.m_nHandCount < PLAYER_MAX_HAND) ASSERT_EQ(1, p.AddHandTile(t.Make(0x201)));
  // A full hand refuses the tile with 0 and its count stays as it was.
  EXPECT_EQ(0, p.AddHandTile(t.Make(0x201)));
  EXPECT_EQ(PLAYER_MAX_HAND, p.m_nHandCount);
  EXPECT_EQ(0, p.AddHandTile(nullptr));
}

TEST(PlayerMelds, AddedKongUpgradesTheMatchingPung) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  CMahJongTile* pung2[3] = {t.Make(0x011), t.Make(0x012), t.Make(0x013)};
  CMahJongTile* pung5[3] = {t.Make(0x041), t.Make(0x042), t.Make(0x043)};
  // AddMeld returns the index of the meld it made, so the two pungs are melds 0 and 1. The later
  // checks use these indexes to tell which pung was upgraded.
  EXPECT_EQ(0, p.AddMeld(MELD_PUNG, pung2, 3));
  EXPECT_EQ(1, p.AddMeld(MELD_PUNG, pung5, 3));
  EXPECT_EQ(2, p.m_nExposedMeldCount);

  // No pung of 9万: nothing changes and the last meld's index comes back.
  CMahJongTile* nine = t.Make(0x081);
  // Two tiles are again 3k+2, so the player has a drawn tile. It serves as a witness: a kong that
  // finds no pung must leave it alone, and the successful one below must clear it.
  t.Deal(p, {0x101, 0x102});
  CMahJongTile* drawn = p.m_pDrawnTile;
  ASSERT_NE(nullptr, drawn);
  EXPECT_EQ(1, p.AddMeld(MELD_KONG, &nine, 1));
  EXPECT_EQ(2, p.m_nMeldCount);
  EXPECT_EQ(drawn, p.m_pDrawnTile);
  // Unlike AddMeld, Kong looks for the pung first and answers -1 without touching the kong count.
  EXPECT_EQ(-1, p.Kong(nine, &nine, 1, 0)) << "the move refuses it outright";
  EXPECT_EQ(0, p.m_nKongCount);

  // 0x044 has the suit and rank of the second pung (0x041 to 0x043) and differs only in the last
  // digit, the copy. The match goes by kind, so meld 1 is upgraded and meld 0 stays a pung.
  CMahJongTile* fourth = t.Make(0x044);
  EXPECT_EQ(1, p.Kong(fourth, &fourth, 1, 0));
  EXPECT_EQ(MELD_KONG, p.m_anMeldType[1]);
  EXPECT_EQ(fourth, p.m_apMeld[1][3]);
  EXPECT_EQ(MELD_PUNG, p.m_anMeldType[0]);
  EXPECT_EQ(2, p.m_nMeldCount);
  EXPECT_EQ(2, p.m_nExposedMeldCount) << "an added kong is no new exposed meld";
  EXPECT_EQ(nullptr, p.m_pDrawnTile);
  EXPECT_EQ(1, p.m_nKongCount);
  // The search wants the exact code of the kong's fourth tile. 0x043 lies in the same meld but is
  // not its added tile, so it finds nothing.
  EXPECT_EQ(fourth, p.FindKongMeld(0x044));
  EXPECT_EQ(nullptr, p.FindKongMeld(0x043));

  // A win robs the added kong: its fourth tile leaves and a pung remains.
  EXPECT_EQ(nullptr, p.TakeKongTile(0x043));
  EXPECT_EQ(fourth, p.TakeKongTile(0x044));
  // The meld keeps its index and its first three tiles; just the type and the fourth slot go back.
  // Both meld counts stay at 2, and a second attempt to take the tile finds no kong any more.
  EXPECT_EQ(MELD_PUNG, p.m_anMeldType[1]);
  EXPECT_EQ(nullptr, p.m_apMeld[1][3]);
  EXPECT_EQ(pung5[2], p.m_apMeld[1][2]);
  EXPECT_EQ(2, p.m_nMeldCount);
  EXPECT_EQ(2, p.m_nExposedMeldCount);
  EXPECT_EQ(nullptr, p.FindKongMeld(0x044));
  EXPECT_EQ(nullptr, p.TakeKongTile(0x044));
}

struct KongCase {
  // True passes the first tile as the claimed one; false passes null, which stands for a kong made
  // from the player's own tiles.
  bool claimed;
  Codes codes;
  int type;
  int exposed;  // rise of the exposed meld count
};

// The kong's type follows from the tiles and from whether one was claimed. Four different winds or
// three different dragons get a type of their own, four equal honours are an ordinary concealed
// kong, and a claimed tile gives an exposed one. Only the claimed row raises the exposed meld
// count.
TEST(PlayerMelds, KongTypes) {
  const KongCase cases[] = {
      {false, {0x301, 0x311, 0x321, 0x331}, MELD_WIND_KONG, 0},
      {false, {0x301, 0x302, 0x303, 0x304}, MELD_CONCEALED_KONG, 0},
      {false, {0x401, 0x411, 0x421}, MELD_DRAGON_SET, 0},
      {false, {0x401, 0x402, 0x403, 0x404}, MELD_CONCEALED_KONG, 0},
      {false, {0x011, 0x021, 0x031, 0x041}, MELD_CONCEALED_KONG, 0},  // only honours make special melds
      {true, {0x011, 0x012, 0x013, 0x014}, MELD_KONG, 1},
  };
  for (const KongCase& c : cases) {
    Tiles t;
    CMahJongPlayer p(0, 4);
    // Two tiles give the player a drawn tile, so the last check can see whether the kong cleared
    // it.
    t.Deal(p, {0x201, 0x202});
    // Zero-filled, because the dragon set has only three tiles and its fourth entry must be null.
    CMahJongTile* tiles[4] = {};
    for (size_t i = 0; i < c.codes.size(); ++i) tiles[i] = t.Make(c.codes[i]);
    EXPECT_EQ(0, p.Kong(c.claimed ? tiles[0] : nullptr, tiles, static_cast<int>(c.codes.size()), 2));
    EXPECT_EQ(c.type, p.m_anMeldType[0]) << std::hex << c.codes[0];
    EXPECT_EQ(c.exposed, p.m_nExposedMeldCount) << std::hex << c.codes[0];
    EXPECT_EQ(c.type == MELD_CONCEALED_KONG, p.m_pDrawnTile != nullptr)
        << "only a concealed kong keeps the drawn tile";
  }
}

TEST(PlayerMelds, MeldsAreBounded) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  CMahJongTile* three[3] = {t.Make(0x011), t.Make(0x021), t.Make(0x031)};
  // The same three tiles may be used over and over: none of them is in the hand, and Chow accepts
  // them all the same. Its result is the new meld's index, so it runs from 0 to PLAYER_MAX_MELDS -
  // 1.
  for (int i = 0; i < PLAYER_MAX_MELDS; ++i) ASSERT_EQ(i, p.Chow(three[0], three, 1));
  // With the meld list full, all three moves answer -1, and they must do so before counting: the
  // pung and kong counters stay at 0 and the chow counter stops at the limit.
  EXPECT_EQ(-1, p.Chow(three[0], three, 1));
  EXPECT_EQ(-1, p.Pung(three[0], three, 1));
  EXPECT_EQ(-1, p.Kong(nullptr, three, 3, 1));
  EXPECT_EQ(PLAYER_MAX_MELDS, p.m_nChowCount);
  EXPECT_EQ(0, p.m_nPungCount);
  EXPECT_EQ(0, p.m_nKongCount);
  EXPECT_EQ(PLAYER_MAX_MELDS, p.m_nMeldCount);
}

// Entry 0 of the exported tiles is kept for the drawn tile, and the rest of the hand starts at
// entry 1. With 14 tiles and a drawn one, hand tile 13 goes to entry 0 and tiles 0 to 12 to
// entries 1 to 13. Without a drawn tile entry 0 is empty and hand tile 13 lands in entry 14.
TEST(PlayerExport, HandLayout) {
  struct Case {
    const char* what;
    int handTiles;
    bool claim;  // a meld made after the last draw clears the drawn tile
    // Used only as zero or not zero: when set, entry 0 must hold the code of the last hand tile,
    // whatever that code is.
    uint32_t tile0;
    int flags;
    int lastIndex;  // HAND_INFO index of the last exported hand tile
  };
  const Case cases[] = {
      {"3k+2 with a drawn tile", 14, false, 0x021 + 0x10 * 13, 16, 13},
      {"3k+1 leaves tile 0 empty", 13, false, 0, 0, 13},
      {"3k+2 after a claim has no drawn tile", 14, true, 0, 0, 14},
      {"17 tiles without a drawn tile stay in the record", 17, true, 0, 0, 16},
  };
  for (const Case& c : cases) {
    Tiles t;
    CMahJongPlayer p(2, 4);
    p.m_nSeatWind = 1;
    // Seven ranks per suit keep the codes valid and distinct: i = 0 gives 0x021, i = 6 gives
    // 0x081, i = 7 gives 0x121 and i = 16 gives 0x241.
    for (int i = 0; i < c.handTiles; ++i) p.AddHandTile(t.Make(0x021 + 0x10 * (i % 7) + 0x100 * (i / 7)));
    // Stands in for a claim: the count is still 3k+2, yet the export must go by the pointer and
    // not by the count.
    if (c.claim) p.m_pDrawnTile = nullptr;
    uint32_t lastCode = p.m_apHand[c.handTiles - 1]->m_nCode;
    HAND_INFO h;
    std::memset(&h, 0, sizeof h);
    p.ExportHand(&h);
    EXPECT_EQ(c.handTiles, h.nTileCount) << c.what;
    EXPECT_EQ(c.flags, h.nFlags) << c.what;
    EXPECT_EQ(c.tile0 ? static_cast<int32_t>(lastCode) : 0, h.tiles[0].nCode) << c.what;
    EXPECT_EQ(0x021, h.tiles[1].nCode) << c.what;
    // With 17 tiles and no drawn one, hand tile 15 fills entry 16 and hand tile 16 is left out,
    // although nTileCount still reports 17.
    int expectedLast = c.handTiles == 17 ? p.m_apHand[15]->m_nCode
                                         : (c.tile0 ? p.m_apHand[12]->m_nCode : lastCode);
    EXPECT_EQ(expectedLast, static_cast<uint32_t>(h.tiles[c.lastIndex].nCode)) << c.what;
    // The wind is exported as a code without a copy digit: 0x300 + 0x10 * 1 for seat wind 1.
    EXPECT_EQ(0x310, h.nSeatWind) << c.what;
  }
}

TEST(PlayerExport, MeldsAndFlowers) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  t.Deal(p, {0x011, 0x021, 0x031, 0x041, 0x051});
  CMahJongTile* winds[4] = {t.Make(0x301), t.Make(0x311), t.Make(0x321), t.Make(0x331)};
  CMahJongTile* pung[3] = {t.Make(0x221), t.Make(0x222), t.Make(0x223)};
  CMahJongTile* kong[4] = {t.Make(0x101), t.Make(0x102), t.Make(0x103), t.Make(0x104)};
  // The claimed tile is the middle one. The export keeps the order of the array, so 0x222 is still
  // expected at position 1, and the missing fourth tile reads as code 0.
  p.Pung(pung[1], pung, 3);
  p.Kong(nullptr, winds, 4, 0);
  p.Kong(kong[2], kong, 4, 3);
  p.AddFlower(t.Make(0x511));
  p.AddFlower(t.Make(0x621));
  EXPECT_EQ(2, p.m_nExposedMeldCount) << "the four winds are concealed";
  HAND_INFO h;
  std::memset(&h, 0, sizeof h);
  p.ExportHand(&h);
  EXPECT_EQ(3, h.nMeldCount);
  EXPECT_EQ(MELD_PUNG, h.melds[0].nType);
  EXPECT_EQ(0x222, h.melds[0].tiles[1].nCode);
  EXPECT_EQ(0, h.melds[0].tiles[3].nCode);
  EXPECT_EQ(MELD_WIND_KONG, h.melds[1].nType);
  EXPECT_EQ(0x331, h.melds[1].tiles[3].nCode);
  EXPECT_EQ(3, h.melds[1].tiles[3].nSuit);
  EXPECT_EQ(1, h.nExposedKongCount);
  EXPECT_EQ(1, h.nConcealedKongCount) << "four different winds count as a concealed kong";
  EXPECT_EQ(2, h.nFlowerCount);
  EXPECT_EQ(0x621, h.flowers[1].nCode);
  // The initial seat wind of -1 goes through the same formula, which gives 0x2F0.
  EXPECT_EQ(0x300 - 0x10, h.nSeatWind) << "no seat wind yet";
}

// The choice starts from the drawn tile, or from the last one if there is none. If that tile is
// wild, it is given up only in ready states 1 and 2; otherwise the first tile from the front that
// is not wild goes instead. In {W + 1, 0x021, W} that is 0x021. A hand of wild tiles only falls
// back to its last tile.
TEST(PlayerMoves, PickDiscard) {
  struct Case {
    const char* what;
    Codes hand;
    bool drawn;
    int ready;
    uint32_t expected;
  };
  const uint32_t W = 0x251;  // the wild kind
  const Case cases[] = {
      {"wild drawn tile with a ready hand", {0x011, 0x021, W}, true, 1, W},
      {"wild drawn tile on the first turn's ready hand", {0x011, 0x021, W}, true, 2, W},
      {"wild drawn tile without a declaration", {0x011, 0x021, W}, true, 0, 0x011},
      {"no drawn tile: the last one", {0x011, 0x021, 0x031, 0x041}, false, 0, 0x041},
      {"a wild last tile", {W + 1, 0x021, W}, false, 3, 0x021},
      {"all wild", {W + 1, W + 2}, false, 0, W + 2},
  };
  for (const Case& c : cases) {
    Tiles t;
    t.owner.m_nHunTile = W;
    CMahJongPlayer p(0, 4);
    t.Deal(p, c.hand);
    // Set by hand, since dealing sets it by count alone: three tiles leave none, and the two tiles
    // of the all-wild row would leave one that this row must not have.
    p.m_pDrawnTile = c.drawn ? p.m_apHand[p.m_nHandCount - 1] : nullptr;
    p.SetReadyState(c.ready, 0, 0);
    ASSERT_NE(nullptr, p.PickDiscard()) << c.what;
    // The second call must give the same tile, because picking does not take it out of the hand.
    EXPECT_EQ(c.expected, p.PickDiscard()->m_nCode) << c.what;
  }
  CMahJongPlayer empty(0, 4);
  EXPECT_EQ(nullptr, empty.PickDiscard());
}

TEST(PlayerMoves, MovesCheckTheHandAndTheirLists) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  t.Deal(p, {0x011, 0x021});
  CMahJongTile* stranger = t.Make(0x031);
  EXPECT_EQ(0, p.Discard(stranger, 0));
  EXPECT_EQ(0, p.TakeFlower(stranger));
  EXPECT_EQ(0, p.m_nRiverCount);
  EXPECT_EQ(0, p.m_nFlowerCount);

  // The river accepts the same tile again and again, so one tile is enough to fill it.
  for (int i = 0; i < PLAYER_MAX_RIVER; ++i) ASSERT_EQ(1, p.AddRiver(stranger));
  // Room in the river has to be checked before the tile leaves the hand; in the other order a
  // refused discard would lose it. TakeFlower keeps the same order with the flower list below.
  EXPECT_EQ(0, p.Discard(p.m_apHand[0], 0));
  EXPECT_EQ(2, p.m_nHandCount) << "a refused discard keeps its tile";
  for (int i = 0; i < PLAYER_MAX_FLOWERS; ++i) ASSERT_EQ(1, p.AddFlower(stranger));
  EXPECT_EQ(0, p.TakeFlower(p.m_apHand[0]));
  EXPECT_EQ(2, p.m_nHandCount);
  EXPECT_EQ(0, p.m_nDiscardCount);
  while (p.PopRiver()) {
  }
  EXPECT_EQ(nullptr, p.PopRiver());
  // The two refused discards above did not count, so this one brings the discard count to 1.
  EXPECT_EQ(1, p.Discard(p.m_apHand[1], 1));
  EXPECT_EQ(Codes{0x021}, RiverCodes(&p));
  EXPECT_EQ(1, p.m_nDiscardCount);

  // Claim counters: a draw clears them, a kong's replacement keeps kongs.
  p.m_nChowCount = p.m_nPungCount = p.m_nKongCount = 1;
  // The second argument tells the kinds of draw apart: 4 marks the replacement after a kong and
  // keeps the kong count, while 0 is a plain draw and clears it too.
  p.AddDrawnTile(t.Make(0x041), 4);
  EXPECT_EQ(0, p.m_nChowCount);
  EXPECT_EQ(0, p.m_nPungCount);
  EXPECT_EQ(1, p.m_nKongCount);
  p.AddDrawnTile(t.Make(0x051), 0);
  EXPECT_EQ(0, p.m_nKongCount);
}

TEST(PlayerFinders, KnownAndUnknownHands) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  t.Deal(p, {0x011, 0x511, 0x021, 0x012});
  CMahJongTile* first = p.m_apHand[0];
  CMahJongTile* last = p.m_apHand[3];
  EXPECT_EQ(first, p.FindHandTile(0x999, 0)) << "an unknown hand ignores the code";
  // For an unknown hand the second argument picks the end: 0 gives the first tile and 1 the last.
  EXPECT_EQ(last, p.FindHandTile(0x011, 1));
  p.m_bHandKnown = 1;
  // Once the hand is known the code decides and the second argument no longer does. Only the low
  // 16 bits count, so 0x10011 finds 0x011, but the copy must match: 0x013 finds nothing beside
  // 0x011 and 0x012.
  EXPECT_EQ(first, p.FindHandTile(0x10011, 1));
  EXPECT_EQ(nullptr, p.FindHandTile(0x013, 0));
  EXPECT_EQ(p.m_apHand[1], p.FindFlowerInHand());

  CMahJongTile* two[2];
  const uint32_t same[2] = {0x021, 0x021};
  EXPECT_EQ(0, p.FindHandTiles(same, 2, 0, two)) << "one tile cannot serve twice";
  // The array was not initialised, so this shows that a failed search clears the output and leaves
  // no half-filled result.
  EXPECT_EQ(nullptr, two[0]);
  // The results follow the order of the codes asked for, not that of the hand: 0x012 is the last
  // tile and comes first.
  const uint32_t pair[2] = {0x012, 0x011};
  EXPECT_EQ(1, p.FindHandTiles(pair, 2, 0, two));
  EXPECT_EQ(last, two[0]);
  EXPECT_EQ(first, two[1]);
}

TEST(PlayerHand, SetSortAndRevealCodes) {
  Tiles t;
  t.owner.m_nHunTile = 0x251;
  CMahJongPlayer p(0, 4);
  t.Deal(p, {0, 0, 0, 0, 0});
  const uint32_t codes[5] = {0x311, 0x011, 0x253, 0x211, 0x999};
  // Five tiles are 3k+2, so the last one is the drawn tile and takes its code from the third
  // argument; 0x999 in the list is passed over.
  p.SetHand(codes, 5, 0x041);
  EXPECT_EQ((Codes{0x311, 0x011, 0x253, 0x211, 0x041}), HandCodes(&p));
  EXPECT_EQ(p.m_apHand[4], p.m_pDrawnTile);
  p.SortHand();
  EXPECT_EQ((Codes{0x311, 0x011, 0x253, 0x211, 0x041}), HandCodes(&p)) << "an unknown hand keeps its order";
  p.m_bHandKnown = 1;
  // Wild tiles go first and the rest follow by code. The drawn tile is afterwards whatever stands
  // last: 0x311 here, while 0x041 has moved to the middle.
  p.SortHand();
  EXPECT_EQ((Codes{0x253, 0x011, 0x041, 0x211, 0x311}), HandCodes(&p));
  EXPECT_EQ(p.m_apHand[4], p.m_pDrawnTile);

  const uint32_t olds[2] = {0x011, 0x999};
  const uint32_t news[2] = {0x012, 0x013};
  // 0x999 is not in the hand, so its new code 0x013 is dropped without disturbing the other pair.
  EXPECT_EQ(0, p.RevealCodes(olds, news, 2));
  EXPECT_EQ((Codes{0x253, 0x012, 0x041, 0x211, 0x311}), HandCodes(&p));

  p.SetHand(codes, 100, 0x041);  // more codes than tiles: only the tiles
  EXPECT_EQ(5, p.m_nHandCount);
  // Without codes the tiles turn blank, but the hand still has five of them.
  p.SetHand(nullptr, 0, 0);
  EXPECT_EQ((Codes{0, 0, 0, 0, 0}), HandCodes(&p));
}

// The server exchanges codes of the own hand: each tile whose code, as the
// hand held it, equals an old code takes the new code at that position.
TEST(PlayerHand, RevealCodesExchangesCodes) {
  struct Case {
    const char* what;
    Codes hand, olds, news, expected;
  };
  const uint32_t A = 0x011, B = 0x021, C = 0x031, D = 0x041;
  // Old codes are compared with the hand as it was before the exchange. In the chain row A becomes
  // B and the original B becomes C; working in place, the second step would find the fresh B first
  // and end with {C, B, C} instead of {B, C, C}.
  const Case cases[] = {
      {"two codes swapped", {A, B, D}, {A, B}, {B, A}, {B, A, D}},
      {"swapped in the other hand order", {B, A, D}, {A, B}, {B, A}, {A, B, D}},
      {"a chain changes each tile once", {A, B, C}, {A, B}, {B, C}, {B, C, C}},
      {"an old code twice takes two tiles", {A, A, D}, {A, A}, {B, C}, {B, C, D}},
      {"an old code not in the hand", {A, B}, {C, A}, {D, B}, {B, B}},
  };
  for (const Case& c : cases) {
    Tiles t;
    CMahJongPlayer p(0, 4);
    p.m_bHandKnown = 1;
    t.Deal(p, c.hand);
    EXPECT_EQ(0, p.RevealCodes(c.olds.data(), c.news.data(), static_cast<int>(c.olds.size())));
    EXPECT_EQ(c.expected, HandCodes(&p)) << c.what;
  }
}

TEST(PlayerInfo, SetInfoResetAndFlags) {
  Tiles t;
  CMahJongPlayer p(3, 4);
  PLAYER_INFO info;
  // The copy has to stop by itself: 19 characters are kept and a terminator is added, as the
  // length check below shows.
  std::memset(info.szUserId, 'u', sizeof info.szUserId);  // no terminating NUL
  std::strcpy(info.szName, "Name");
  info.nVoice = 2;
  info.nMoney = 900;
  info.nBalance2 = 7;
  info.nKept = 5;
  t.Deal(p, {0x011, 0x021});
  // SetInfo empties the hand and the ready state, but the total score and the wall length must
  // survive it.
  p.m_nTotalScore = 40;
  p.m_nWallLength = 17;
  p.m_dwFlags = PLAYER_FLAG_READY;
  p.SetReadyState(1, 1, 1);
  ASSERT_EQ(1, p.SetInfo(&info));
  EXPECT_EQ(std::string(19, 'u'), p.m_szUserId);
  EXPECT_STREQ("Name", p.m_szName);
  EXPECT_EQ(900, p.m_nMoney);
  EXPECT_EQ(5, p.m_nKept);
  EXPECT_EQ(0, p.m_nHandCount);
  EXPECT_EQ(0, p.m_nReadyState);
  EXPECT_EQ(40, p.m_nTotalScore);
  EXPECT_EQ(17, p.m_nWallLength);
  EXPECT_EQ(0, p.SetInfo(nullptr));

  EXPECT_EQ(0, p.HasFlags());
  p.m_dwFlags |= PLAYER_FLAG_AUTOPLAY;
  p.m_nStateValue = 1;
  EXPECT_EQ(1, p.HasFlags());
  // The state value belongs to the autoplay flag: clearing the ready flag leaves it at 1, and
  // clearing autoplay sets it back to 0.
  p.ClearFlag(PLAYER_FLAG_READY);
  EXPECT_EQ(1, p.m_nStateValue);
  p.ClearFlag(PLAYER_FLAG_AUTOPLAY);
  EXPECT_EQ(0, p.m_nStateValue);
  EXPECT_EQ(0, p.HasFlags());
  // The return value is the new total: 0 + 3, then 3 - 1.
  EXPECT_EQ(3, p.AddTimeRequests(3));
  EXPECT_EQ(2, p.AddTimeRequests(-1));
}

TEST(PlayerInfo, ApplyResult) {
  struct Case {
    int32_t noWinner;
    int32_t delta;
    int wins, losses, draws;
  };
  const Case cases[] = {
      {0, 8, 1, 0, 0}, {0, -4, 0, 1, 0}, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    CMahJongPlayer p(2, 4);
    p.m_nTotalScore = 10;
    // Word 0 says whether the hand ended without a winner, words 4 to 7 hold the score change of
    // seats 0 to 3, and words 8 to 11 their money. Seat 2 therefore reads words 6 and 10. A
    // positive change counts as a win, a negative one as a loss, and zero as neither.
    auto msg = Msg(GM_HAND_RESULT_ID, {c.noWinner, 1, 1, 0x011, 0, 0, c.delta, 0, 0, 0, 1234, 0});
    EXPECT_EQ(1, p.ApplyResult(msg));
    EXPECT_EQ(10 + c.delta, p.m_nTotalScore);
    EXPECT_EQ(1234, p.m_nMoney);
    EXPECT_EQ(c.wins, p.m_nWins);
    EXPECT_EQ(c.losses, p.m_nLosses);
    EXPECT_EQ(c.draws, p.m_nDraws) << c.noWinner;
  }
  // Score deltas come from the server: the total stays at the end of the
  // range instead of overflowing.
  for (int32_t delta : {INT32_MAX, INT32_MIN}) {
    CMahJongPlayer q(0, 4);
    auto msg = Msg(GM_HAND_RESULT_ID, {0, 0, 0, 0, delta, 0, 0, 0, 9, 0, 0, 0});
    q.ApplyResult(msg);
    // The first message already brings the total to the limit, so the second one would overflow.
    // Money is replaced and not added, hence still 9.
    q.ApplyResult(msg);
    EXPECT_EQ(delta, q.m_nTotalScore);
    EXPECT_EQ(9, q.m_nMoney);
  }
  CMahJongPlayer p(3, 4);
  // Eleven words end at word 10. The change of 5 in word 7 is present, but the message is refused
  // as a whole, so the score stays 0.
  auto shortMsg = Msg(GM_HAND_RESULT_ID, {0, 1, 1, 0x011, 0, 0, 0, 5, 0, 0, 0});
  EXPECT_EQ(0, p.ApplyResult(shortMsg)) << "seat 3's money is word 11";
  EXPECT_EQ(0, p.m_nTotalScore);
  EXPECT_EQ(0, p.ApplyResult(CQMMessage()));
}

TEST(PlayerInfo, CanActWhenReady) {
  struct Case {
    int ready, restriction, kongPermission, move, seat;
    int expected;
  };
  // For a ready player moves 1 and 2 are refused, and move 4 depends on the kong permission. Move
  // 16 is allowed unless the restriction is set and the seat is not the player's own seat 1. The
  // last row shows that the restriction means nothing while the player is not ready.
  const Case cases[] = {
      {1, 0, 1, 4, 2, 1}, {1, 0, 0, 4, 2, 0},  {2, 0, 0, 16, 2, 1}, {1, 1, 0, 16, 2, 0},
      {1, 1, 0, 16, 1, 1}, {1, 0, 1, 1, 2, 0}, {1, 0, 1, 2, 2, 0},  {0, 1, 0, 16, 2, 1},
  };
  for (const Case& c : cases) {
    CMahJongPlayer p(1, 4);
    p.SetReadyState(c.ready, c.restriction, c.kongPermission);
    EXPECT_EQ(c.expected, p.CanActWhenReady(c.move, c.seat))
        << c.ready << " " << c.restriction << " " << c.kongPermission << " move " << c.move;
  }
}

// The main thread moves tiles through the lists while a painter walks them
// under the lock: the painter must always see whole, consistent lists.
TEST(PlayerLock, TwoThreadsShareOnePlayersLists) {
  Tiles t;
  CMahJongPlayer p(0, 4);
  std::vector<CMahJongTile*> pool;
  for (int i = 0; i < 20; ++i) pool.push_back(t.Make(0x001 + 0x10 * (i % 9)));
  std::atomic<bool> stop(false);
  std::atomic<int> bad(0);
  // Counts the painter's passes. The loop below runs at least 1000 rounds, goes on until 20000
  // passes are reached and gives up after 200000 rounds, so a starved painter cannot hang the
  // test.
  std::atomic<int> looks(0);
  std::thread painter([&] {
    while (!stop) {
      ++looks;
      p.Lock();
      if (p.m_nHandCount < 0 || p.m_nHandCount > PLAYER_MAX_HAND || p.m_nRiverCount > PLAYER_MAX_RIVER) ++bad;
      for (int i = 0; i < p.m_nHandCount; ++i)
        if (!p.m_apHand[i] || p.m_apHand[i]->m_nCode == 0) ++bad;
      for (int i = 0; i < p.m_nRiverCount; ++i)
        if (!p.m_apRiver[i]) ++bad;
      // Between locked sections the 14 dealt tiles are split between hand and river, or both are
      // empty. Any other sum means that the painter saw a half-finished deal, discard or clean-up.
      if (p.m_nHandCount + p.m_nRiverCount != 14 && p.m_nHandCount + p.m_nRiverCount != 0) ++bad;
      p.Unlock();
      p.FindKongMeld(0x011);
    }
  });
  // Run until the painter has looked often enough (bounded all the same).
  for (int round = 0; round < 200000 && (round < 1000 || looks < 20000); ++round) {
    p.Lock();  // a whole deal is one change for the painter
    for (int i = 0; i < 14; ++i) p.AddHandTile(pool[i]);
    p.Unlock();
    // Each discard moves its tile from the hand to the river in one step.
    for (int i = 0; i < 14; ++i) p.Discard(p.PickDiscard(), 0);
    // Emptying the river takes many steps and would show sums from 13 down to 1, so it is held
    // under one lock like the deal.
    p.Lock();
    while (p.PopRiver()) {
    }
    p.Unlock();
  }
  // Must come before the join, since the painter only leaves its loop when it sees this.
  stop = true;
  painter.join();
  EXPECT_EQ(0, bad.load());
}

}  // namespace
