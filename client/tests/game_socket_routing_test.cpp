// The game socket's routing over a stand-in connection class that records
// what the platform layer does (its dispatcher, its boxes, its closing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/GameProtocol.h"
#include "client/GameSocketRouting.h"
#include "protocol_test_util.h"

namespace {

// The platform layer as the routing sees it: the dispatcher consumes the ids
// it is told to, the hooks show their boxes, closing records the reason it
// finds. Another connection class stands here because the real one needs a
// Windows socket; the routing is the same template.
class CRecordingBase {
 public:
  virtual ~CRecordingBase() {}
  virtual int OnMsg(const CQMMessage& msg) {
    log.push_back("dispatch " + std::to_string(msg.Id()));
    return msg.Id() == consumed ? 1 : 0;
  }
  virtual void OnClose(int error) {
    log.push_back("close " + std::to_string(error) + " reason " + std::to_string(m_nCloseReason) + " box");
  }
  virtual void OnForceClose(uint32_t argument) {
    log.push_back("force " + std::to_string(argument));
    m_nCloseReason = 6;
    OnClose(-1);
  }
  virtual void OnUserDropped(const CQMMessage&) { log.push_back("box 29929"); }
  virtual void OnUserReturned(const CQMMessage&) { log.push_back("box 29930"); }
  virtual void OnAutoPlay(const CQMMessage&) { log.push_back("base auto-play"); }
  virtual void OnUserLeft(const CQMMessage&) { log.push_back("base user-left"); }

  uint32_t m_nCloseReason = 0;
  uint32_t consumed = 0;
  std::vector<std::string> log;
};

using CTestGameSocket = CGameSocketT<CRecordingBase>;

// The frame's registration: connection lost, the game-message handler for
// the four hooks and as the default, no forced-close handler, flags 0.
GAME_SOCKET_HANDLERS FrameHandlers(std::vector<std::string>* log) {
  GAME_SOCKET_HANDLERS h;
  static int owner;
  h.pOwner = &owner;
  h.onConnectionClosed = [log](uint32_t reason) { log->push_back("lost " + std::to_string(reason)); };
  auto game = [log](const CQMMessage& m) { log->push_back("game " + std::to_string(m.Id())); };
  h.onUserDropped = h.onUserReturned = h.onAutoPlay = h.onUserLeft = h.onDefault = game;
  return h;
}

const CQMMessage DISCARD = Block(Msg(GM_DISCARD, Words({0, 1, 0x153, 0})));
const CQMMessage DROPPED = Block(Msg(0x229, Bytes{'b', 'o', 'b', 0}));

TEST(GameSocketRouting, BeforeRegistrationWhatTheDispatcherLeavesIsNotHandledAndClosingShowsOnlyTheBox) {
  CTestGameSocket s;
  EXPECT_EQ(s.OnMsg(DISCARD), 0);
  s.consumed = GM_DISCARD;
  EXPECT_EQ(s.OnMsg(DISCARD), 1);
  s.m_nCloseReason = 2;
  s.OnClose(10054);
  s.OnUserDropped(DROPPED);
  s.OnUserReturned(DROPPED);
  s.OnAutoPlay(DROPPED);
  s.OnUserLeft(DROPPED);
  const std::vector<std::string> expected = {"dispatch 45078", "dispatch 45078", "close 10054 reason 0 box",
                                             "box 29929", "box 29930"};
  EXPECT_EQ(s.log, expected);
  EXPECT_EQ(s.m_nCloseReason, 0u);
}

TEST(GameSocketRouting, WithTheFramesRegistrationEveryLeftMessageAndHookReachesTheGameHandler) {
  CTestGameSocket s;
  std::vector<std::string> frame;
  s.Register(FrameHandlers(&frame));
  EXPECT_NE(s.GetOwner(), nullptr);
  EXPECT_EQ(s.OnMsg(DISCARD), 1);
  s.consumed = 0x80000202;  // the logoff reply: the platform's
  EXPECT_EQ(s.OnMsg(Block(Msg(0x80000202, Bytes{'x', 0}))), 1);
  s.OnUserDropped(DROPPED);   // no platform box: the show flag is 0
  s.OnUserReturned(DROPPED);
  s.OnAutoPlay(DROPPED);
  s.OnUserLeft(DROPPED);
  EXPECT_EQ(frame, (std::vector<std::string>{"game 45078", "game 553", "game 553", "game 553", "game 553"}));
  EXPECT_EQ(s.log, (std::vector<std::string>{"dispatch 45078", "dispatch 2147484162"}));
}

TEST(GameSocketRouting, TheClosedHandlerGetsTheReasonTakenBeforeTheBaseClosesWhichThenReadsZero) {
  CTestGameSocket s;
  std::vector<std::string> frame;
  s.Register(FrameHandlers(&frame));
  s.m_nCloseReason = 2;  // PM_ERROR status 2
  s.OnClose(-1);
  EXPECT_EQ(s.log, (std::vector<std::string>{"close -1 reason 0 box"}));
  EXPECT_EQ(frame, (std::vector<std::string>{"lost 2"}));
  EXPECT_EQ(s.m_nCloseReason, 0u);

  // Without a forced-close handler the base closes with reason 6.
  s.log.clear();
  frame.clear();
  s.OnForceClose(0);
  EXPECT_EQ(s.log, (std::vector<std::string>{"force 0", "close -1 reason 0 box"}));
  EXPECT_EQ(frame, (std::vector<std::string>{"lost 6"}));
}

TEST(GameSocketRouting, ShowFlagsAndAForcedCloseHandlerChangeWhatTheBaseDoes) {
  CTestGameSocket s;
  std::vector<std::string> frame;
  GAME_SOCKET_HANDLERS h = FrameHandlers(&frame);
  h.bShowDroppedText = 1;
  h.onForceClose = [&frame](uint32_t a) { frame.push_back("forced " + std::to_string(a)); };
  s.Register(h);
  s.OnUserDropped(DROPPED);
  s.OnUserReturned(DROPPED);
  s.OnForceClose(7);
  EXPECT_EQ(s.log, (std::vector<std::string>{"box 29929"}));
  EXPECT_EQ(frame, (std::vector<std::string>{"game 553", "game 553", "forced 7"}));
}

}  // namespace
