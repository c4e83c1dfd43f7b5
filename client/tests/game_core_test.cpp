// The game object's rules: the decision table, claims, the hand record,
// the win claim by source, the deal's order, snapshots by phase and the
// win reply, over the real model and judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "client/GameMsgBuild.h"
#include "client/tests/GameTestSupport.h"

using namespace gametest;

namespace {

// The fixture drives one CTestClient directly, without the message switch or a window. Each test
// puts tiles into the model through the hand maker or hand-filled records, calls one entry point
// such as OnOperation, OnDeal or OnWin, and compares the model, the calls recorded by the frame
// and the messages kept by the sender. Init can run again within a test to get a fresh game, for
// example once per table row. Frame and sender outlive that rebuild, so sent messages add up
// across rows while the frame's record is cleared.
class GameCore : public ::testing::Test {
 protected:
  void SetUp() override { Init(0); }
  void Init(int type) {
    // The old game goes before the new one is built, so two games never use the same frame at
    // once.
    game.reset();
    game.reset(new CTestClient(&frame));
    MAHJONG_INIT_PARAM p = InitParam(&sender, type);
    ASSERT_EQ(1, game->InitInstance(&p));
    SeatTable(game.get());
    // The hand maker is bound to one game object, so it has to be rebuilt whenever the game is.
    hands.reset(new CHandMaker(game.get()));
    // Drops the calls recorded during set-up, so a test sees only what its own actions cause.
    frame.Clear();
  }
  CMahJongPlayer* P(int seat) { return game->m_apPlayer[seat]; }
  // The serial defaults to the nonzero 7, so a test can tell a stored decision from one that left
  // the game's serial at 0.
  OPERATION_MSG Op(int seat, uint32_t flags, uint32_t serial = 7) {
    OPERATION_MSG op;
    op.nSeat = seat;
    op.nSerial = serial;
    op.nFlags = flags;
    op.nTurnSeconds = 15;
    return op;
  }
  // Seat `from` has just discarded the tile of `text`.
  void Discarded(int from, const char* text) {
    // The same tile object goes into the river and into the last-discard pointer, as claims and
    // wins find the discard through the game's fields while the river owns its place on the table.
    CMahJongTile* t = hands->Loose(text);
    P(from)->AddRiver(t);
    game->m_nLastDiscardSeat = from;
    game->m_pLastDiscard = t;
  }
  void TableFlags(uint32_t flags) {
    TABLE_INFO info;
    // Zeroed first, so the flags are the one setting that differs from an empty table record.
    std::memset(&info, 0, sizeof info);
    info.nFlags = flags;
    game->SetTableInfo(info);
  }
  // A winning hand but for its last tile: an exposed red dragon pung,
  // 123m 456s, the pair 99p and 78p waiting on 6p (or 9p).
  void WaitingHand(int seat, const char* drawn = nullptr) {
    hands->Meld(P(seat), MELD_PUNG, "555z");
    // Ten tiles here and three in the pung make 13; a drawn tile makes it a full hand of 14.
    hands->Hand(P(seat), "123m 456s 99p 78p", drawn);
  }

  // Declaration order matters: members are destroyed in reverse, so the hand maker and the game go
  // while the frame and sender they use still exist.
  CRecordingFrame frame;
  CSender sender;
  std::unique_ptr<CTestClient> game;
  std::unique_ptr<CHandMaker> hands;
};

// Compares the whole recorded text, arguments included, so ShowButton(2,1) does not match
// ShowButton(2,0).
bool Has(const std::vector<std::string>& calls, const std::string& c) {
  return std::find(calls.begin(), calls.end(), c) != calls.end();
}

// One table of decisions: what the game object settles itself and what it
// offers the user.
TEST_F(GameCore, DecisionTable) {
  struct Case {
    const char* name;
    int seat;
    uint32_t flags;
    // 0 is undeclared; a nonzero state makes the game play the drawn tile, claim the win or pass a
    // pung without asking.
    int ready;         // the own ready-hand state
    // One byte per kind of claim, one bit per seat in it: 0xFFFFFFF7 lacks only the chow bit of
    // seat 3, and 0x00FFFFFF lacks the win byte for every seat.
    uint32_t mask;     // claim mask of the seating
    int type;          // game type
    uint32_t tableFlags;
    int hand;          // 0 plain, 1 waiting with 9m drawn, 2 waiting (9m discarded by 3), 3 with a flower
    // The return of OnOperation: 1 when nothing is left for the user to decide, 0 when the game
    // waits for the user.
    int answer;
    std::vector<std::string> expect;    // calls that must be there
    std::vector<std::string> absent;    // calls that must not
    // Counts only what reaches the sender directly, as the flower message does; passes and wins go
    // through the frame's SubmitAction and show up in the call list instead.
    uint32_t sent;     // id sent through the sender, 0 none
  };
  // The frame records message ids in decimal, so the expected texts are built from the constants.
  const std::string pass = "SubmitAction(" + std::to_string(GM_OPERATION_REPLY) + ")";
  const std::string win = "SubmitAction(" + std::to_string(GM_WIN) + ")";
  // Tile codes in the expected calls are decimal too: 593 is 0x251, suit 2, rank index 5, first
  // copy, which is the 6p drawn in hand 1.
  const std::vector<Case> cases = {
      {"another seat's decision only resets", 2, OP_OWN_TURN, 0, ~0u, 0, 0, 0, 1, {}, {"FlashMainWindow()", pass}, 0},
      {"a flower in the hand is shown", 0, OP_OWN_TURN | OP_FLOWER, 0, ~0u, 0, 0, 3, 1, {}, {"FlashMainWindow()"},
       GM_SHOW_FLOWER},
      {"a flower offer without a flower goes on to the turn", 0, OP_OWN_TURN | OP_FLOWER, 0, ~0u, 0, 0, 0, 0,
       {"FlashMainWindow()"}, {pass}, 0},
      {"own turn waits for a discard", 0, OP_OWN_TURN, 0, ~0u, 0, 0, 0, 0, {"FlashMainWindow()"}, {pass}, 0},
      {"own turn with a declared ready hand discards the drawn tile", 0, OP_OWN_TURN, 1, ~0u, 0, 0, 1, 1,
       {"RequestDiscard(593)"}, {"FlashMainWindow()"}, 0},
      {"a self-drawn win shows the win button", 0, OP_OWN_TURN | OP_WIN, 0, ~0u, 0, 0, 1, 0,
       {"ShowButton(2,1)", "FlashMainWindow()"}, {"ShowButton(1,1)", win}, 0},
      {"a self-drawn win with a ready hand is claimed", 0, OP_OWN_TURN | OP_WIN, 1, ~0u, 0, 0, 1, 1, {win},
       {"ShowButton(2,1)", "RequestDiscard(593)"}, 0},
      {"a win on a discard shows win and pass", 0, OP_WIN | OP_CHOW, 0, ~0u, 0, 0, 2, 0,
       {"ShowButton(2,1)", "ShowButton(1,1)", "FlashMainWindow()"}, {pass}, 0},
      {"a win on a discard without the seat's win bit is passed", 0, OP_WIN, 0, 0x00FFFFFFu, 0, 0, 2, 1,
       {pass}, {"ShowButton(2,1)"}, 0},
      {"a chow from the previous seat without its mask bit is passed", 0, OP_CHOW, 0, 0xFFFFFFF7u, 0, 0, 2, 1,
       {pass}, {"ShowActionChoices(1)"}, 0},
      {"a chow with the mask bit is offered", 0, OP_CHOW, 0, ~0u, 0, 0, 2, 0,
       {"ShowActionChoices(1)", "FlashMainWindow()"}, {pass}, 0},
      {"a pung offer with a declared ready hand is passed", 0, OP_PUNG, 1, ~0u, 0, 0, 2, 1, {pass},
       {"ShowActionChoices(1)"}, 0},
      {"nothing offered is passed", 0, 0, 0, ~0u, 0, 0, 0, 1, {pass}, {"FlashMainWindow()"}, 0},
      {"a call without the ready check is offered", 0, OP_OWN_TURN | OP_CALL, 0, ~0u, 0, 0, 0, 0,
       {"ShowButton(10,1)", "FlashMainWindow()"}, {"ShowCallSetup(1)"}, 0},
      {"a call outside the own turn also opens the call set-up", 0, OP_CALL, 0, ~0u, 0, 0, 0, 0,
       {"ShowButton(10,1)", "ShowButton(1,1)", "ShowCallSetup(1)"}, {}, 0},
      {"game type 1 offers no call without the check", 0, OP_OWN_TURN | OP_CALL, 0, ~0u, 1, 0, 0, 0, {},
       {"ShowButton(10,1)"}, 0},
      {"the ready check offers a call for a waiting hand", 0, OP_OWN_TURN | OP_CALL, 0, ~0u, 0,
       TABLE_FLAG_READY_CHECK, 1, 0, {"ShowButton(10,1)"}, {}, 0},
      {"the ready check refuses a call for a scattered hand", 0, OP_OWN_TURN | OP_CALL, 0, ~0u, 0,
       TABLE_FLAG_READY_CHECK, 0, 0, {}, {"ShowButton(10,1)"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row gets a new game, so no ready state, button or tile carries over; P() must be
    // looked up again afterwards.
    Init(c.type);
    SeatTable(game.get(), c.mask);
    TableFlags(c.tableFlags);
    // Thirteen scattered tiles and a drawn one: no pair or run to claim with, and no single
    // discard leaves it waiting, which the ready-check row relies on.
    if (c.hand == 0) hands->Hand(P(0), "139m 147s 258p 1357z", "6z");
    // The drawn 6p completes 678p, so this hand serves the self-drawn win, the automatic discard
    // and the passing ready check.
    if (c.hand == 1) WaitingHand(0, "6p");
    if (c.hand == 2) {
      // The same hand one tile short, with the missing 6p as seat 3's discard. Seat 3 sits before
      // seat 0, which a chow needs.
      WaitingHand(0);
      Discarded(3, "6p");
    }
    if (c.hand == 3) hands->Hand(P(0), "139m 147s 258p 135z", "1f");
    P(0)->m_nReadyState = c.ready;
    P(0)->m_nKongPermission = 1;
    // Seating and dealing the hand also record calls; clearing here keeps them out of the expected
    // and absent lists.
    frame.Clear();
    // The sender is not renewed by Init, so the row compares against the count before its own
    // call.
    const size_t sentBefore = sender.Sent().size();
    EXPECT_EQ(c.answer, game->OnOperation(Op(c.seat, c.flags)));
    const std::vector<std::string> calls = frame.Calls();
    for (const std::string& e : c.expect) EXPECT_TRUE(Has(calls, e)) << e;
    for (const std::string& a : c.absent) EXPECT_FALSE(Has(calls, a)) << a;
    const auto sent = sender.Sent();
    if (c.sent) {
      ASSERT_EQ(sentBefore + 1, sent.size());
      EXPECT_EQ(c.sent, IdOf(sent.back()));
    } else {
      EXPECT_EQ(sentBefore, sent.size());
    }
    // The decision carried serial 7, so a serial still at 0 shows that another seat's decision was
    // not kept as the own one.
    if (c.seat != 0) {
      EXPECT_EQ(0u, game->m_nOpSerial);
    }
  }
}

TEST_F(GameCore, LookOnDecidesNothing) {
  // Set after Init, so this also shows that look-on is asked for when the decision arrives and not
  // only at start-up. The hand could win, yet no button, flash or message may follow.
  frame.m_bLookOn = true;
  WaitingHand(0, "6p");
  EXPECT_EQ(1, game->OnOperation(Op(0, OP_OWN_TURN | OP_WIN)));
  EXPECT_TRUE(frame.Calls().empty());
  // The turn's seat still becomes the last discarder, with no discard.
  EXPECT_EQ(0, game->m_nLastDiscardSeat);
  EXPECT_EQ(nullptr, game->m_pLastDiscard);
}

TEST_F(GameCore, PassReplyCarriesSeatAndSerial) {
  // The chair has to be set before the second Init, which makes seat 2 the own seat; an offer to
  // seat 2 would otherwise be ignored as another seat's.
  frame.m_nChair = 2;
  Init(0);
  EXPECT_EQ(1, game->OnOperation(Op(2, 0, 41)));
  ASSERT_EQ(1u, frame.m_submitted.size());
  EXPECT_EQ(GM_OPERATION_REPLY, IdOf(frame.m_submitted[0]));
  EXPECT_EQ(2, Word(frame.m_submitted[0], 0));
  EXPECT_EQ(41, Word(frame.m_submitted[0], 1));
  // The third word holds the chosen operation, and 0 means pass.
  EXPECT_EQ(0, Word(frame.m_submitted[0], 2));
}

TEST_F(GameCore, CanClaimByMaskAndReadyState) {
  struct Case {
    const char* name;
    // The bit is 8 times the claim's byte plus the discarder's seat: 0x00000800 is bit 11, byte 1
    // for pungs and seat 3; 0x04000000 is bit 26, byte 3 for wins and seat 2.
    uint32_t mask;
    // These narrow what the mask allows. State 3, which a refused win leaves behind, bars wins but
    // not pungs; restriction 1 leaves a ready hand only wins on its own tile.
    int ready, restriction, kongPermission;
    int move, seat, expect;
  };
  const Case cases[] = {
      {"chow bit of seat 3", 0x00000008u, 0, 0, 0, CLAIM_CHOW, 3, 1},
      {"chow bit of another seat", 0x00000004u, 0, 0, 0, CLAIM_CHOW, 3, 0},
      {"pung byte", 0x00000800u, 0, 0, 0, CLAIM_PUNG, 3, 1},
      {"kong byte", 0x00020000u, 0, 0, 0, CLAIM_KONG, 1, 1},
      {"win byte", 0x04000000u, 0, 0, 0, CLAIM_WIN, 2, 1},
      {"ready hand forbids chows", ~0u, 1, 0, 1, CLAIM_CHOW, 3, 0},
      {"ready hand forbids pungs", ~0u, 2, 0, 1, CLAIM_PUNG, 3, 0},
      {"ready hand kong with permission", ~0u, 1, 0, 1, CLAIM_KONG, 3, 1},
      {"ready hand kong without permission", ~0u, 1, 0, 0, CLAIM_KONG, 3, 0},
      {"ready hand restricted to self-drawn wins", ~0u, 1, 1, 0, CLAIM_WIN, 3, 0},
      {"ready hand restricted, own tile", ~0u, 1, 1, 0, CLAIM_WIN, 0, 1},
      {"state 3 may not win", ~0u, 3, 0, 0, CLAIM_WIN, 3, 0},
      {"state 3 may pung", ~0u, 3, 0, 0, CLAIM_PUNG, 3, 1},
      {"other moves test the whole mask", 0x00080000u, 0, 0, 0, 8, 3, 1},
      {"a seat off the table", ~0u, 0, 0, 0, CLAIM_CHOW, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeatTable(game.get(), c.mask);
    // The game is shared by all rows here, so each row must set all three fields or it would
    // inherit the previous row's.
    P(0)->m_nReadyState = c.ready;
    P(0)->m_nWinRestriction = c.restriction;
    P(0)->m_nKongPermission = c.kongPermission;
    EXPECT_EQ(c.expect, game->CanClaim(c.move, c.seat));
  }
}

TEST_F(GameCore, HandRecordTakesTheDiscardForClaims) {
  hands->Hand(P(0), "123m 456s 789p 1z");
  game->m_nWind = 1;
  game->m_nMinFan = 8;
  Discarded(3, "9m");  // 0x081
  // Slot 0 of the record is kept for the claimed discard. A chow, pung or kong offer outside the
  // own turn fills it and raises the count from 10 to 11; a win offered alone or an own-turn kong
  // leaves its code 0.
  struct Case {
    uint32_t flags;
    int count;
    int tile0;
  } cases[] = {{OP_CHOW, 11, 0x081}, {OP_PUNG | OP_WIN, 11, 0x081}, {OP_KONG, 11, 0x081},
               {OP_WIN, 10, 0}, {OP_OWN_TURN | OP_KONG, 10, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // The flags are set directly, without OnOperation, because the record is filled from the
    // stored flags and not from an argument.
    game->m_nOpFlags = c.flags;
    HAND_INFO h;
    game->FillHandRecord(&h);
    EXPECT_EQ(c.count, h.nTileCount);
    EXPECT_EQ(c.tile0, h.tiles[0].nCode);
    // The wind is stored as a tile kind: 1 + 48 is 0x31, shifted to 0x310, which is suit 3, rank
    // index 1, with the copy digit 0.
    EXPECT_EQ((1 + 48) << 4, h.nPrevalentWind);
    EXPECT_EQ(8, h.nMinFan);
  }
}

// The winning tile's source: the own draw, a discard, the last kong's tile.
TEST_F(GameCore, WinMessageBySource) {
  struct Case {
    const char* name;
    uint32_t flags;
    // The seat the tile comes from. It is also 0 when no tile is found, so only the tile code and
    // the check result tell that case from an own draw.
    int source;
    uint32_t tile;
    int check;
  };
  const Case cases[] = {
      {"own draw", OP_OWN_TURN | OP_WIN, 0, 0x251, CHECK_POSSIBLE},
      {"discard", OP_WIN | OP_CHOW, 3, 0x251, CHECK_POSSIBLE},
      {"robbing a kong", OP_WIN, 2, 0x254, CHECK_POSSIBLE},
      {"no discard flag and no kong tile", OP_WIN, 0, 0, CHECK_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Init(0);
    if (c.flags & OP_OWN_TURN)
      WaitingHand(0, "6p");
    else
      WaitingHand(0);
    // The discard counts as the source only because this row's flags hold a chow next to the win;
    // a win offered alone looks to the kong tile.
    if (c.source == 3) Discarded(3, "6p");
    if (c.source == 2) {
      // Seat 2 added a 6p to its pung: the tile of its kong.
      hands->Meld(P(2), MELD_KONG, "6666p");
      game->m_nKongSeat = 2;
      // The fourth tile of the meld is the one added to the pung. The maker numbers the copies
      // from 1, so its code is 0x254 and not 0x251.
      game->m_pKongTile = P(2)->m_apMeld[0][3];
    }
    game->m_nOpSerial = 9;
    game->m_nOpFlags = c.flags;
    HAND_INFO h;
    game->FillHandRecord(&h);
    CMsgWriter msg(GM_WIN);
    EXPECT_EQ(c.check, game->BuildWinMessage(&h, &msg));
    std::vector<uint8_t> m(msg.Data(), msg.Data() + msg.Size());
    ASSERT_EQ(GM_WIN, IdOf(m));
    EXPECT_EQ(0, Word(m, 0));
    EXPECT_EQ(9, Word(m, 1));
    EXPECT_EQ(c.source, Word(m, 2));
    EXPECT_EQ(static_cast<int32_t>(c.tile), Word(m, 3));
    // Word 4 carries the outcome of the win check and is -1 when there was no tile to check with.
    if (c.check == CHECK_NONE)
      EXPECT_EQ(-1, Word(m, 4));
    else
      EXPECT_NE(-1, Word(m, 4));
  }
}

TEST_F(GameCore, OwnTurnOffersKongsAndSpecialMelds) {
  // Three concealed kongs and the four winds, offered together (the
  // choices hold at most five).
  hands->Hand(P(0), "1111m 2222s 3333p 1234z", "5z");
  TableFlags(0);
  EXPECT_EQ(0, game->OnOperation(Op(0, OP_OWN_TURN | OP_KONG | OP_SPECIAL)));
  EXPECT_LE(game->m_nMeldChoices, CLIENT_MAX_MELD_CHOICES);
  EXPECT_GE(game->m_nMeldChoices, 4);
  // Each choice kept in the game must have been handed to the frame as well, or the user's pick
  // would not match the stored melds.
  EXPECT_EQ(static_cast<size_t>(game->m_nMeldChoices), frame.m_choices.size());
}

// words 2, 3, 3: 12 tiles to each of four players in three rounds from the
// banker on, the deal reply, then one more each and the banker's extra.
TEST_F(GameCore, DealOrderAndReply) {
  std::vector<int> sleeps;
  // Static so that the lambda, which captures nothing, can reach this test's list.
  static std::vector<int>* s_sleeps;
  s_sleeps = &sleeps;
  game->m_pfnDealSleep = [](int ms) { s_sleeps->push_back(ms); };
  SeatTable(game.get(), ~0u, 1);
  BUILD_WALL_MSG wall;
  // Four sides of 17 stacks, two tiles high, make the 136 tiles the deal draws from.
  for (int i = 0; i < 4; ++i) wall.anStacks[i] = 17;
  game->OnBuildWall(wall);
  DEAL_MSG deal;
  std::memset(&deal, 0, sizeof deal);
  deal.nDealer = 1;
  deal.nDice = 5;
  deal.nCount = 13;
  // Code is copy plus 0x10 per rank plus 0x100 per suit: i = 12 gives 0x001 + 0x30 + 0x100 =
  // 0x131. The 13 codes are thus nine of suit 0 and four of suit 1, all different, so a swapped
  // order would show.
  for (int i = 0; i < 13; ++i) deal.anCodes[i] = static_cast<TILE_CODE>(0x001 + 0x10 * (i % 9) + 0x100 * (i / 9));
  frame.Clear();
  ASSERT_TRUE(game->OnDeal(deal));
  // The deal runs on its own thread; the loop gives it up to 2.5 seconds, and the join makes its
  // records complete before they are read.
  for (int i = 0; i < 500 && game->IsDealing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(game->IsDealing());
  game->JoinDeal(100);

  std::vector<std::string> steps;
  for (const std::string& c : frame.Calls())
    if (c.rfind("AddDealt", 0) == 0 || c.rfind("SendFrameMessage", 0) == 0 || c.rfind("SetNetworkPause", 0) == 0)
      steps.push_back(c);
  // The pause is set directly by OnDeal, while the reply and the final resume go through
  // SendFrameMessage, since they come from the deal thread and belong to the frame's thread.
  std::vector<std::string> expect = {"SetNetworkPause(0)"};
  for (int round = 0; round < 3; ++round)
    for (int s : {1, 2, 3, 0}) expect.push_back("AddDealt(" + std::to_string(s) + ",4)");
  expect.push_back("SendFrameMessage(" + std::to_string(FRAME_MSG_DEAL_REPLY) + ",0)");
  expect.push_back("AddDealt(1,2)");
  for (int s : {2, 3, 0}) expect.push_back("AddDealt(" + std::to_string(s) + ",1)");
  expect.push_back("SendFrameMessage(" + std::to_string(0x400 + 1000) + ",1)");
  EXPECT_EQ(expect, steps);
  // One pause per handful: three rounds of four seats are 12, and the last single tiles add 4. The
  // tiles come to 48 + 2 + 3 = 53.
  EXPECT_EQ(16u, sleeps.size());
  for (int ms : sleeps) EXPECT_EQ(CLIENT_DEAL_PAUSE_MS, ms);
  EXPECT_EQ(16u, frame.Calls("PostFrameMessage(" + std::to_string(0x400 + 1001) + ",5,14)").size());
  // The own seat's tiles carry the deal codes in deal order.
  ASSERT_EQ(13, P(0)->m_nHandCount);
  for (int i = 0; i < 13; ++i) EXPECT_EQ(deal.anCodes[i], P(0)->m_apHand[i]->m_nCode);
  EXPECT_EQ(14, P(1)->m_nHandCount);
  EXPECT_EQ(13, P(2)->m_nHandCount);
  const auto sent = sender.Sent();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(GM_DEAL_REPLY, IdOf(sent[0]));
  EXPECT_EQ(0, Word(sent[0], 0));
  // A second deal in the dealt hand takes nothing: the hands stay as dealt.
  EXPECT_FALSE(game->OnDeal(deal));
  EXPECT_FALSE(game->IsDealing());
  EXPECT_EQ(13, P(0)->m_nHandCount);
  EXPECT_EQ(14, P(1)->m_nHandCount);
  EXPECT_EQ(1u, sender.Sent().size());
}

TEST_F(GameCore, ClosingMidDealCancelsAndJoins) {
  static std::atomic<int> s_steps;
  s_steps = 0;
  // Slow steps leave time to cancel: a whole deal would need 16 of them, and the reply is due only
  // after the twelfth.
  game->m_pfnDealSleep = [](int) {
    ++s_steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  BUILD_WALL_MSG wall;
  for (int i = 0; i < 4; ++i) wall.anStacks[i] = 17;
  game->OnBuildWall(wall);
  DEAL_MSG deal;
  std::memset(&deal, 0, sizeof deal);
  ASSERT_TRUE(game->OnDeal(deal));
  while (s_steps < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The join must both cancel and wait. Fewer than 16 steps and an empty sender show that the deal
  // stopped early instead of running to its end.
  EXPECT_TRUE(game->JoinDeal(2000));
  EXPECT_FALSE(game->IsDealing());
  EXPECT_LT(s_steps.load(), 16);
  EXPECT_TRUE(sender.Sent().empty());
}

TEST_F(GameCore, SecondDealWhileDealingIsDropped) {
  static std::atomic<bool> s_hold;
  s_hold = true;
  // Holds the deal thread inside its first pause, so the second OnDeal surely meets a running
  // deal.
  game->m_pfnDealSleep = [](int) {
    while (s_hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  BUILD_WALL_MSG wall;
  for (int i = 0; i < 4; ++i) wall.anStacks[i] = 17;
  game->OnBuildWall(wall);
  DEAL_MSG deal;
  std::memset(&deal, 0, sizeof deal);
  ASSERT_TRUE(game->OnDeal(deal));
  EXPECT_FALSE(game->OnDeal(deal));
  // Must be released before the join, as a thread stuck in this pause could not see the cancel.
  s_hold = false;
  EXPECT_TRUE(game->JoinDeal(2000));
}

TEST_F(GameCore, SnapshotPhases) {
  struct Case {
    const char* name;
    int phase;
    bool lookOn;
    bool dealReply;
    bool wallLaid;
    bool started;  // the table no longer waits for the own ready
  };
  const Case cases[] = {
      {"dealing sends the deal reply", 1, false, true, true, true},
      {"dealing in look-on sends nothing", 1, true, false, true, true},
      {"playing", 4, false, false, true, true},
      {"idle between hands", 0, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set ahead of Init, so the game is initialised and seated in look-on as well.
    frame.m_bLookOn = c.lookOn;
    Init(0);
    frame.m_bLookOn = c.lookOn;
    SNAPSHOT_MSG s;
    std::memset(&s, 0, sizeof s);
    s.nPhase = c.phase;
    s.nWallSize = 136;
    for (int i = 0; i < 4; ++i) s.anWallStacks[i] = 17;
    s.nDealer = 0;
    s.nDice = 4;
    // A table between hands has no indicator. Otherwise 0x121 is shown, decimal 289 in the
    // recorded call, and the separate wild code 0x131 must reach both the game and the judge.
    s.nIndicator = c.phase ? 0x121 : 0;
    s.nWild = 0x131;
    const size_t before = sender.Sent().size();
    game->OnTableSnapshot(s);
    const auto sent = sender.Sent();
    EXPECT_EQ(before + (c.dealReply ? 1 : 0), sent.size());
    if (c.dealReply) {
      EXPECT_EQ(GM_DEAL_REPLY, IdOf(sent.back()));
    }
    EXPECT_EQ(c.wallLaid, Has(frame.Calls(), "LayWallTiles()"));
    EXPECT_EQ(4u, frame.Calls("ApplySnapshot(").size());
    EXPECT_EQ(c.started, game->m_bTableStarted != 0);
    if (c.phase) {
      EXPECT_EQ(0x131u, game->m_nHunTile);
      EXPECT_EQ(0x131u, game->m_pJudge->GetHunTile());
      ASSERT_NE(nullptr, game->m_pHunIndicator);
      EXPECT_TRUE(Has(frame.Calls(), "ShowIndicator(289,0)"));
      // A snapshot is laid at once, so it must not hold back the messages that follow it.
      EXPECT_TRUE(frame.Calls("PauseNetwork(").empty());
    }
  }
}

TEST_F(GameCore, SnapshotInPlayRecallsTheLastDiscardAndKong) {
  // The snapshot names the last discard and kong only by seat and code; the game has to find the
  // tile objects in the river and melds after the seats have laid them.
  SNAPSHOT_MSG s;
  std::memset(&s, 0, sizeof s);
  s.nPhase = TABLE_PHASE_PLAYING;
  s.nWallSize = 136;
  for (int i = 0; i < 4; ++i) s.anWallStacks[i] = 17;
  s.nLastDiscardSeat = 2;
  s.nLastDiscard = 0x051;
  s.nLastKongSeat = 1;
  s.nLastKong = 0x064;
  // The seats lay their rivers and melds; here they are given directly.
  struct SeatSnap : CTestClient {
    using CTestClient::CTestClient;
    // Calls the normal step first, then adds to seats 2 and 1 the tiles the snapshot names. Taking
    // them from the wall works only because the wall is laid before the seats are filled.
    void SeatApplySnapshot(int seat, const SNAPSHOT_MSG& snap, int own) override {
      CTestClient::SeatApplySnapshot(seat, snap, own);
      if (seat == 2) {
        CMahJongTile* t = TakeWallTile(1, 0);
        t->SetCode(0x051);
        m_apPlayer[2]->AddRiver(t);
      }
      if (seat == 1) {
        CMahJongTile* tiles[4];
        for (int i = 0; i < 4; ++i) {
          tiles[i] = TakeWallTile(1, 0);
          // Gives the four copies 0x061 to 0x064, so the recalled kong tile, 0x064, is the last of
          // the meld.
          tiles[i]->SetCode(0x061 + i);
        }
        m_apPlayer[1]->AddMeld(MELD_KONG, tiles, 4);
      }
    }
  };
  game.reset();
  SeatSnap* g = new SeatSnap(&frame);
  game.reset(g);
  MAHJONG_INIT_PARAM p = InitParam(&sender);
  ASSERT_EQ(1, game->InitInstance(&p));
  SeatTable(game.get());
  game->OnTableSnapshot(s);
  EXPECT_EQ(2, game->m_nLastDiscardSeat);
  ASSERT_NE(nullptr, game->m_pLastDiscard);
  EXPECT_EQ(0x051u, game->m_pLastDiscard->m_nCode);
  EXPECT_EQ(game->ScreenSeatOf(2), game->m_nLastTileSeat);
  EXPECT_EQ(1, game->m_nKongSeat);
  ASSERT_NE(nullptr, game->m_pKongTile);
  EXPECT_EQ(0x064u, game->m_pKongTile->m_nCode);
}

TEST_F(GameCore, RefusedWinShowsTheHandAndPauses) {
  hands->Hand(P(2), "123456789m 12345s");  // 14 tiles of an unknown hand
  // Codes of 0 are what the client holds for another player's hidden hand; the reply has to supply
  // the faces.
  for (int i = 0; i < P(2)->m_nHandCount; ++i) P(2)->m_apHand[i]->SetCode(0);
  P(2)->m_bHandKnown = 0;
  WIN_REPLY_MSG r;
  std::memset(&r, 0, sizeof r);
  r.nStatus = 0;
  r.nWinner = 2;
  // Source equal to winner means a self-drawn win, so no river gives up a tile.
  r.nSource = 2;
  r.nWinTile = 0x011;
  r.nShowMs = 3000;
  r.nCount = 14;
  // The win tile 0x011 is the code at i = 1, so it has to be found inside the hand and moved to
  // the end; the 17 in MoveToEnd is that code in decimal.
  for (int i = 0; i < 14; ++i) r.anCodes[i] = static_cast<TILE_CODE>(0x001 + 0x10 * (i % 9) + 0x100 * (i / 9));
  game->OnWin(r);
  EXPECT_EQ(3, P(2)->m_nReadyState);
  ASSERT_NE(nullptr, P(2)->m_pDrawnTile);
  EXPECT_EQ(0x011u, P(2)->m_pDrawnTile->m_nCode);
  EXPECT_TRUE(Has(frame.Calls(), "LayHand(2,1)"));
  EXPECT_TRUE(Has(frame.Calls(), "MoveToEnd(2,17)"));
  ASSERT_EQ(1u, frame.m_anims.size());
  EXPECT_EQ(ANIM_KIND_REFUSED_HAND, frame.m_anims[0].nKind);
  // The frames follow from the show time: 3000 ms at 200 ms each gives 15, so the animation ends
  // along with the network pause.
  EXPECT_EQ(15u, frame.m_anims[0].nFrameCount);
  EXPECT_EQ(200u, frame.m_anims[0].nInterval);
  EXPECT_EQ(2u, frame.m_anims[0].nParam);
  EXPECT_TRUE(Has(frame.Calls(), "PauseNetwork(3000)"));
  // Its end lays the hand again and hides the unknown hand's codes.
  ANIM_RECORD end = frame.m_anims[0];
  game->OnAnimEvent(ANIM_EVENT_END, &end);
  EXPECT_TRUE(Has(frame.Calls(), "LayHand(2,0)"));
  for (int i = 0; i < P(2)->m_nHandCount; ++i) EXPECT_EQ(0u, P(2)->m_apHand[i]->m_nCode);
}

TEST_F(GameCore, AcceptedWinTakesTheTileFromItsSource) {
  WaitingHand(0);
  Discarded(3, "6p");
  WIN_REPLY_MSG r;
  std::memset(&r, 0, sizeof r);
  r.nStatus = 1;
  r.nWinner = 0;
  r.nSource = 3;
  r.nWinTile = 0x251;
  const int before = P(0)->m_nHandCount;
  game->OnWin(r);
  // The tile leaves the river and joins the hand, 10 to 11 tiles; were it copied instead, it would
  // exist twice on the table.
  EXPECT_EQ(0, P(3)->m_nRiverCount);
  EXPECT_EQ(before + 1, P(0)->m_nHandCount);
}

TEST_F(GameCore, ReadyReplyOfTheOwnSeatResetsTheTable) {
  READY_REPLY_MSG r;
  std::memset(&r, 0, sizeof r);
  r.nSeat = 0;
  r.nWatchable = 1;
  r.nBanker = 2;
  r.anCounters[0] = 5;
  r.nBankerCountdown = 9;
  // Cleared by hand, so the 1 checked below can only come from the reply.
  game->m_bTableStarted = 0;
  game->OnPlayerReady(r);
  const auto calls = frame.Calls();
  EXPECT_TRUE(Has(calls, "SetCountdown(2,9)"));
  EXPECT_TRUE(Has(calls, "SetCountdown(1,0)"));
  EXPECT_TRUE(Has(calls, "SetReady(0)"));
  EXPECT_EQ(2, game->m_nBanker);
  EXPECT_EQ(5, game->m_anReadyValue[0]);
  EXPECT_EQ(1, game->m_bTableStarted);
  EXPECT_EQ(1, P(0)->m_bHandKnown);
  frame.Clear();
  // The same reply for another seat must neither start the banker's countdown nor mark that seat's
  // hand as known.
  r.nSeat = 3;
  game->OnPlayerReady(r);
  EXPECT_FALSE(Has(frame.Calls(), "SetCountdown(2,9)"));
  EXPECT_EQ(0, P(3)->m_bHandKnown);
}

TEST_F(GameCore, BuildWallQueuesShuffleThenPush) {
  BUILD_WALL_MSG wall;
  const int32_t stacks[4] = {17, 18, 17, 16};
  for (int i = 0; i < 4; ++i) wall.anStacks[i] = stacks[i];
  game->OnBuildWall(wall);
  // The push is added first because the shuffle carries the push's id in nX. Only the shuffle is
  // started; its end starts the push.
  ASSERT_EQ(2u, frame.m_anims.size());
  EXPECT_EQ(ANIM_KIND_PUSH_WALL, frame.m_anims[0].nKind);
  EXPECT_EQ(ANIM_KIND_SHUFFLE, frame.m_anims[1].nKind);
  // 18 is the largest of the four stack counts, so the uneven sides show which one the shuffle
  // takes.
  EXPECT_EQ(18u, frame.m_anims[1].nParam);
  EXPECT_EQ(static_cast<int32_t>(game->m_nPushWallId), frame.m_anims[1].nX);
  EXPECT_EQ(std::vector<std::string>{"StartAnimation(" + std::to_string(game->m_nShuffleId) + ")"},
            frame.Calls("StartAnimation("));
  EXPECT_EQ(1u, frame.Calls("PauseNetwork(").size());
  // With the dice queue on the throw follows the wall without a pause.
  frame.Clear();
  // Emptied so that indexes 0 and 1 name the second wall's animations again.
  frame.m_anims.clear();
  frame.m_bDiceQueueOn = true;
  frame.m_nQueuedDice = 1;
  game->OnBuildWall(wall);
  EXPECT_TRUE(frame.Calls("PauseNetwork(").empty());
  // A copy, since handling the event may change the frame's list while the record is still in use.
  ANIM_RECORD shuffleEnd = frame.m_anims[1];
  game->OnAnimEvent(ANIM_EVENT_END, &shuffleEnd);
  EXPECT_TRUE(Has(frame.Calls(), "StartAnimation(" + std::to_string(game->m_nPushWallId) + ")"));
  ANIM_RECORD pushEnd = frame.m_anims[0];
  game->OnAnimEvent(ANIM_EVENT_END, &pushEnd);
  EXPECT_TRUE(Has(frame.Calls(), "PostFrameMessage(" + std::to_string(FRAME_MSG_PLAY_QUEUED_DICE) + ",0,0)"));
}

TEST_F(GameCore, RemainingOfKindCountsOwnAndSeen) {
  hands->Hand(P(0), "555m");
  game->CountOwnKinds();
  CMahJongTile* seen = hands->Loose("5m");
  game->CountSeenTile(seen);
  // 0x041 is 5m: four copies less three in the own hand and one seen leave 0. The 6m, 0x051, is
  // untouched and stays at 4.
  EXPECT_EQ(0, game->RemainingOfKind(0x041));
  EXPECT_EQ(4, game->RemainingOfKind(0x051));
  game->CountSeenTile(seen);
  EXPECT_EQ(0, game->RemainingOfKind(0x041));  // never below 0
}

}  // namespace
