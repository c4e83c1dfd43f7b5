// The table's game object over the drawable seats and tiles, fed by the
// game-message switch: the start of a hand as the server plays it (set-up,
// table record, ready replies, seating, wind, wall, deal, wild tile), a
// turn with a discard and a draw, a refused and an accepted win, and the
// hand result; a fixture theme and a real sprite list, advanced by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/MsgBody.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgHandlers.h"
#include "client/MahJongClient.h"
#include "client/tests/GameTestSupport.h"
#include "client/tests/SeatTestSupport.h"

using namespace gametest;

namespace {

class CTableFrame : public seattest::CSeatTestFrame {
 public:
  intptr_t SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) override {
    if (msg == FRAME_MSG_DEAL_REPLY && m_pGame) return m_pGame->SendMsg(reinterpret_cast<const void*>(lParam));
    if (msg == 0x0400 + 1000) m_netFlags.push_back(static_cast<int>(wParam));
    return 1;
  }
  void WaitServingSent(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  int SendGameMsg(const void* msg) override {
    m_sent.push_back(MsgBytes(msg));
    return 1;
  }
  int SubmitAction(const void* msg) override { return SendGameMsg(msg); }
  bool IsDiceQueueOn() override { return m_pHandlers && m_pHandlers->IsDiceQueueOn(); }
  int GetQueuedDiceCount() override { return m_pHandlers ? m_pHandlers->GetQueuedDiceCount() : 0; }
  CMahJongClientCore* m_pGame = nullptr;
  CGameMsgHandlers* m_pHandlers = nullptr;
  std::vector<std::vector<uint8_t>> m_sent;
};

class CTableHandlers : public CGameMsgHandlers {
 public:
  CTableHandlers(CTableFrame* frame, IMessageSender* sender) : CGameMsgHandlers(frame, sender), m_pTable(frame) {
    frame->m_pHandlers = this;
  }
  CMahJongClientCore* NewGame() override {
    CMahJongClient* game = new CMahJongClient(m_pTable);
    game->m_pfnDealSleep = nullptr;
    m_pTable->m_pGame = game;
    return game;
  }
  CMahJongClient* Game() { return static_cast<CMahJongClient*>(m_pGame); }
  CTableFrame* m_pTable;
};

CQMMessage Server(uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  return ServerWords(id, words, status);
}

class GameClient : public ::testing::Test {
 protected:
  void SetUp() override {
    h.reset(new CTableHandlers(&frame, &sender));
    h->OnGameMessage(FourPlayerBaseInfo("p", 100));
    ASSERT_NE(nullptr, h->Game());
    h->OnGameMessage(PlainTableInfo());
  }
  // Words: seat, voice, watchable, kept, banker, four counters, countdown.
  void ReadyAll(int banker) {
    for (int s = 0; s < 4; ++s) h->OnGameMessage(Server(GM_READY_REPLY, {s, 0, 1, 0, banker, 1, 0, 0, 0, 10}, 1));
  }
  void StartHand(int banker) {
    ReadyTableForDeal(*h, banker);
    frame.RunAll();
    std::vector<int32_t> deal = {banker, 5, 13};
    for (int i = 0; i < 13; ++i) deal.push_back(static_cast<int32_t>(seattest::Code(i / 9, i % 9)));
    h->OnGameMessage(Server(GM_DEAL, deal));
    for (int i = 0; i < 1000 && h->Game()->IsDealing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(h->Game()->IsDealing());
    frame.RunAll();
  }
  CMahJongClientPlayer* Seat(int s) { return h->Game()->Seat(s); }

  CTableFrame frame;
  CSender sender;
  std::unique_ptr<CTableHandlers> h;
};

TEST_F(GameClient, AHandStartsAndIsDealt) {
  StartHand(1);
  CMahJongClient* g = h->Game();
  EXPECT_EQ(1, g->m_nBanker);
  EXPECT_EQ(14, Seat(1)->m_nHandCount);
  for (int s : {0, 2, 3}) EXPECT_EQ(13, Seat(s)->m_nHandCount) << s;
  for (int i = 0; i < 13; ++i) EXPECT_EQ(seattest::Code(i / 9, i % 9), Seat(0)->m_apHand[i]->m_nCode) << i;
  EXPECT_EQ(0u, Seat(2)->m_apHand[0]->m_nCode);
  // The deal reply went out once through the game object, before the
  // resume that ended the deal's pause.
  const auto sent = sender.Sent();
  ASSERT_EQ(1u, sent.size());
  EXPECT_EQ(GM_DEAL_REPLY, IdOf(sent[0]));
  ASSERT_GE(frame.m_netFlags.size(), 2u);
  EXPECT_EQ(0, frame.m_netFlags[frame.m_netFlags.size() - 2]);
  EXPECT_EQ(1, frame.m_netFlags.back());
  // Every dealt tile stands at a hand slot; the wall lost 53 tiles.
  int wall = 0;
  for (int i = 0; i < MAHJONG_MAX_TILES; ++i) wall += g->m_apWall[i] ? 1 : 0;
  EXPECT_EQ(136 - 53, wall);
  for (int i = 0; i < Seat(3)->m_nHandCount; ++i) {
    int x = 0, y = 0;
    ASSERT_TRUE(Seat(3)->GetHandSlot(i, &x, &y));
  }

  // The wild tile: the indicator flies out, the wild code reaches the judge.
  h->OnGameMessage(Server(GM_WILD_TILE, {0, 0, 0x221, 0, 0x231}));
  ASSERT_NE(nullptr, g->m_pHunIndicator);
  EXPECT_EQ(0x221u, g->m_pHunIndicator->m_nCode);
  EXPECT_EQ(0x231u, g->m_pJudge->GetHunTile());
  frame.RunAll();
}

TEST_F(GameClient, ATurnDiscardsAndDraws) {
  StartHand(0);
  CMahJongClient* g = h->Game();
  // The banker (own seat) discards its first tile; the seat's river gets it.
  const uint32_t code = Seat(0)->m_apHand[0]->m_nCode;
  h->OnGameMessage(Server(GM_OPERATION, {0, 1, OP_OWN_TURN, 0}));
  EXPECT_EQ(1u, g->m_nOpSerial);
  h->OnGameMessage(Server(GM_DISCARD, {0, 1, static_cast<int32_t>(code), 0}));
  frame.RunAll();
  EXPECT_EQ(13, Seat(0)->m_nHandCount);
  ASSERT_EQ(1, Seat(0)->m_nRiverCount);
  EXPECT_EQ(code, Seat(0)->m_apRiver[0]->m_nCode);
  EXPECT_EQ(g->ScreenSeatOf(0), g->GetLastTileScreenSeat());
  // The next seat is offered nothing from us: the own seat passes a
  // decision that offers nothing.
  const size_t before = frame.m_sent.size();
  h->OnGameMessage(Server(GM_OPERATION, {0, 2, 0, 0}));
  ASSERT_EQ(before + 1, frame.m_sent.size());
  EXPECT_EQ(GM_OPERATION_REPLY, IdOf(frame.m_sent.back()));
  // Seat 1 draws a tile it does not show.
  h->OnGameMessage(Server(GM_DRAW_TILE, {1, 1, 1, 0, 0}));
  frame.RunAll();
  EXPECT_EQ(14, Seat(1)->m_nHandCount);
}

TEST_F(GameClient, TheHandResultRevealsEveryHand) {
  StartHand(0);
  CMsgWriter w(GM_HAND_RESULT);
  w.Zero(1612);
  h->OnGameMessage(w.Detach());
  frame.RunAll();
  ASSERT_FALSE(frame.m_sent.empty());
  EXPECT_EQ(GM_HAND_RESULT_REPLY, IdOf(frame.m_sent.back()));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(1, Seat(s)->m_bHandKnown) << s;
}

TEST_F(GameClient, DestroyingMidDealJoinsTheThread) {
  ReadyAll(0);
  h->OnGameMessage(Server(GM_SEATING, {0, 1, 2, 3, 0, -1}));
  h->OnGameMessage(Server(GM_BUILD_WALL, {0, 0, 17, 17, 17, 17}));
  frame.RunAll();
  static std::atomic<int> s_steps;
  s_steps = 0;
  h->Game()->m_pfnDealSleep = [](int) {
    ++s_steps;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  h->OnGameMessage(Server(GM_DEAL, {0, 5, 0}));
  while (s_steps < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  h->DestroyGame();
  EXPECT_EQ(nullptr, h->GetGameObject());
  EXPECT_LT(s_steps.load(), 16);
}

}  // namespace
