// The props object at a dealt table: the game messages go through the
// client's own handlers (which hand the prop messages to the frame, and the
// frame to the props object), the own hand is the game object's, and tiles
// of it are picked for a confirmation (mode 1) reply: the same tile twice
// puts it back, a tile past the step's count is ignored, and the
// confirmation window's OK sends what was picked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/GameMsgHandlers.h"
#include "client/MahJongClient.h"
#include "client/tests/GameTestSupport.h"
#include "client/tests/SeatTestSupport.h"
#include "gamewnd/props/Item.h"
#include "gamewnd/props/tests/PropFakes.h"

using namespace gametest;

namespace {

class CPropsTable : public seattest::CSeatTestFrame {
 public:
  intptr_t SendFrameMessage(uint32_t msg, uint32_t, intptr_t lParam) override {
    if (msg == FRAME_MSG_DEAL_REPLY && m_pGame) return m_pGame->SendMsg(reinterpret_cast<const void*>(lParam));
    return 1;
  }
  int SendGameMsg(const void*) override { return 1; }
  int SubmitAction(const void*) override { return 1; }
  CMahJongClient* GetGame() override { return m_pGame; }
  int GetLaunchChair() override { return 1; }
  const char* GetLaunchUserName() override { return "p1"; }
  const char* GetUserId() override { return "p1"; }
  bool HandToProps(const CQMMessage& msg) override { return m_pItem->HandMessage(msg); }
  void ShowPropConfirm(int, int) override { m_pItem->SetAutoSend(0); }
  int SendSocketMsg(const void* msg) override {
    m_sent.push_back(MsgBytes(msg));
    return 1;
  }
  CMahJongClient* m_pGame = nullptr;
  CItem* m_pItem = nullptr;
  std::vector<std::vector<uint8_t>> m_sent;
};

class CPropsHandlers : public CGameMsgHandlers {
 public:
  CPropsHandlers(CPropsTable* frame, IMessageSender* sender) : CGameMsgHandlers(frame, sender), m_pTable(frame) {}
  CMahJongClientCore* NewGame() override {
    CMahJongClient* game = new CMahJongClient(m_pTable);
    game->m_pfnDealSleep = nullptr;
    return game;
  }
  CPropsTable* m_pTable;
};

CQMMessage Server(uint32_t id, const std::vector<int32_t>& words, uint32_t status = 0) {
  return ServerWords(id, words, status);
}

class PropsAtTheTable : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.service = &service;
    frame.m_pItem = &item;
    h.reset(new CPropsHandlers(&frame, &sender));
    CMsgWriter base(GM_BASE_INFO);
    const int32_t init[8] = {0, 0, 4, 0x1F, 0, 2, 3, 3};
    for (int32_t v : init) base.I32(v);
    base.U32(56);
    for (int i = 0; i < 4; ++i) {
      char id[20] = {};
      std::snprintf(id, sizeof id, "p%d", i);
      base.Text(id, 20).Text(id, 20).I32(0).I32(100).I32(0).I32(0);
    }
    h->OnGameMessage(base.Detach());
    frame.m_pGame = static_cast<CMahJongClient*>(h->GetGameObject());
    ASSERT_NE(nullptr, frame.m_pGame) << "the game object started (fans.dat beside the test)";
    CMsgWriter info(GM_TABLE_INFO);
    for (int i = 0; i < 41; ++i) info.U32(0);
    h->OnGameMessage(info.Detach());
    ReadyTableForDeal(*h, 1);
    frame.RunAll();
    std::vector<int32_t> deal = {1, 5, 13};
    for (int i = 0; i < 13; ++i) deal.push_back(static_cast<int32_t>(seattest::Code(i / 9, i % 9)));
    h->OnGameMessage(Server(GM_DEAL, deal));
    for (int i = 0; i < 1000 && frame.m_pGame->IsDealing(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(frame.m_pGame->IsDealing());
    frame.RunAll();
    h->OnGameMessage(Server(GM_PROPS_ENABLE, {1}));
    ASSERT_TRUE(item.InitService());
    service.calls.clear();
  }
  void TearDown() override { h.reset(); }
  CMahJongClientPlayer* Own() { return frame.m_pGame->Seat(1); }
  // A click on the middle of the own hand's tile i.
  uint32_t Click(int i) {
    CMahJongClientTile* t = Own()->GetHandTile(i);
    int x = 0, y = 0;
    t->GetPos(&x, &y);
    item.OnTableClick(0, x + 5, y + 10);
    return t->m_nCode;
  }

  CPropsTable frame;
  CSender sender;
  CFakePropService service;
  CFakeItemPlatform platform;
  CItem item{&frame, &platform};
  std::unique_ptr<CPropsHandlers> h;
};

TEST_F(PropsAtTheTable, OwnTilesArePickedForTheConfirmationAndSent) {
  ASSERT_GE(Own()->GetHandCount(), 13);
  item.SetCurrentProp(11003);
  // Mode 1, one step of two own tiles, for p1.
  CMsgWriter reply(GM_PROP_USE_REPLY, 1);
  reply.U32(11003).U32(9).U32(0).U32(1).U32(0).U32(15).Text("p1", 40).I32(1);
  reply.U32(3).U32(2);
  for (int k = 0; k < 5; ++k) reply.I32(-1);
  h->OnGameMessage(reply.Detach());
  ASSERT_TRUE(item.IsSelectingTarget());
  EXPECT_EQ(0, item.GetUseModel().GetAutoSend()) << "mode 1: the window sends";

  const uint32_t a = Click(0);
  const uint32_t b = Click(1);
  Click(2);  // the step's count is reached: ignored
  EXPECT_EQ(2, item.GetUseModel().GetSelectionCount());
  Click(0);  // the same tile again puts it back
  EXPECT_EQ(1, item.GetUseModel().GetSelectionCount());
  EXPECT_FALSE(item.GetUseModel().HasSelection(static_cast<int32_t>(a)));
  EXPECT_EQ((std::vector<std::string>{std::to_string(a) + " + ok", std::to_string(b) + " + ok",
                                      std::to_string(a) + " - ok"}),
            platform.confirm);
  EXPECT_TRUE(frame.m_sent.empty()) << "nothing goes before OK";

  item.CommitUse();
  ASSERT_EQ(1u, frame.m_sent.size());
  const std::vector<uint8_t>& m = frame.m_sent[0];
  ASSERT_EQ(size_t(8 + 64 + 28), m.size());
  EXPECT_EQ(1, Word(m, 68 / 4)) << "one tile made";
  EXPECT_EQ(static_cast<int32_t>(b), Word(m, 72 / 4));
}

TEST_F(PropsAtTheTable, NoOwnTileIsPickedInLookOn) {
  frame.m_bLookOn = true;
  CMsgWriter reply(GM_PROP_USE_REPLY, 1);
  reply.U32(11003).U32(9).U32(0).U32(0).U32(0).U32(15).Text("p1", 40).I32(1);
  reply.U32(3).U32(1);
  for (int k = 0; k < 5; ++k) reply.I32(-1);
  reply.CStr("选一张");
  item.HandMessage(reply.Detach());
  Click(0);
  EXPECT_EQ(0, item.GetUseModel().GetSelectionCount());
}

}  // namespace
