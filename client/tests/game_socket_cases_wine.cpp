// The game's connection against the scripted peer
// (tests/peer/veko_peer/game_socket.py): what the platform layer leaves goes
// to the frame's handler once one is registered, the frame's show flags
// decide the platform's boxes, and a kick hands its reason to the frame.
// Each test plays the scenario of the same name; the boxes shown are read
// and answered by a timer of this thread. Run without the driver, every
// test is skipped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/GameProtocol.h"
#include "client/GameSocket.h"
#include "framework/afxwin.h"
#include "platform/net/PlatformMessages.h"
#include "platform/net/tests/peer_case_support.h"
#include "res/resource.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoGameSocketCases") {}
};
CCaseApp theApp;

// The scenarios' own messages (connection.py).
const uint32_t ECHO = 0x7E01, STEP = 0x7E02;
const char PEER_HOST[] = "127.0.0.1";

// The game's connection, recording what OnMsg answered for each message.
class CCaseGameSocket : public CGameSocket {
 public:
  std::vector<std::pair<uint32_t, int>> answers;

  int OnMsg(const CQMMessage& msg) override {
    const int r = CGameSocket::OnMsg(msg);
    answers.push_back({msg.Id(), r});
    return r;
  }
  bool Step(uint32_t n) {
    CMsgWriter w(STEP);
    w.U32(n);
    return SendMsg(w.Data()) != 0;
  }
  bool Echo(const CQMMessage& msg) {
    CMsgWriter w(ECHO);
    w.Bytes(msg.Block(), msg.BlockSize());
    return SendMsg(w.Data()) != 0;
  }
  bool Closed() const { return m_hSocket == INVALID_SOCKET; }
};

#define PEER_PORT()                                              \
  const std::vector<UINT> ports = PeerPorts();                   \
  if (ports.empty()) GTEST_SKIP() << "run by the peer's driver"; \
  ASSERT_EQ(1u, ports.size());                                   \
  g_boxes.clear();                                               \
  g_presses.clear()

std::string Formatted(UINT id, const char* name) { return FormatText(ResString(id).c_str(), name); }

// Before the frame registers, a game message is not handled (OnMsg answers
// 0: dropped) and the platform's own messages are consumed as usual; once
// it has, the default handler takes each game message (and the platform
// ranges the game handles), never one the platform consumed.
TEST(PeerCase, game_socket_unrouted) {
  PEER_PORT();
  CCaseGameSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  // GM_ROUND_WIND, then PM_QUIT_ALLOWED 0.
  ASSERT_TRUE(PumpUntil([&] { return s.answers.size() >= 2; }, 30000));
  EXPECT_EQ((std::vector<std::pair<uint32_t, int>>{{GM_ROUND_WIND, 0}, {PM_QUIT_ALLOWED, 1}}), s.answers);
  EXPECT_EQ(0u, s.m_bCloseAllowed);

  std::vector<uint32_t> routed;
  GAME_SOCKET_HANDLERS h;
  h.pOwner = &s;
  h.onDefault = [&](const CQMMessage& msg) {
    routed.push_back(msg.Id());
    if (!s.Closed()) s.Echo(msg);
  };
  s.Register(h);
  EXPECT_EQ(&s, s.GetOwner());
  ASSERT_TRUE(s.Step(1));
  // PM_QUIT_ALLOWED 1, GM_ROUND_WIND, the platform-range 0x205, and the
  // logoff reply, which the platform handles (closing the connection
  // before its box) and still hands on.
  ASSERT_TRUE(PumpUntil([&] { return s.answers.size() >= 6; }, 30000));
  EXPECT_EQ(1u, s.m_bCloseAllowed);
  EXPECT_EQ((std::vector<uint32_t>{GM_ROUND_WIND, 0x205, PM_LOGOFF_REPLY}), routed);
  EXPECT_TRUE(s.Closed());
  EXPECT_EQ(std::vector<std::string>{Formatted(IDS_LOGOFF_REASON, "bye")}, g_boxes);
}

// The platform's box of a dropped or returned player: shown while the frame
// has no handler; with a handler only when the frame's flag asks for it.
TEST(PeerCase, game_socket_user_dropped) {
  PEER_PORT();
  CCaseGameSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  ASSERT_TRUE(PumpUntil([&] { return s.answers.size() >= 1 && g_boxes.size() >= 1; }, 30000));
  EXPECT_EQ(std::vector<std::string>{Formatted(IDS_USER_DROPPED, "bob")}, g_boxes);

  std::vector<std::string> dropped, returned;
  auto name = [](const CQMMessage& msg) {
    std::string n;
    CMsgReader r(msg);
    r.CStr(&n);
    return n;
  };
  GAME_SOCKET_HANDLERS h;
  h.pOwner = &s;
  h.onUserDropped = [&](const CQMMessage& msg) { dropped.push_back(name(msg)); };
  h.onUserReturned = [&](const CQMMessage& msg) { returned.push_back(name(msg)); };
  h.bShowDroppedText = 0;
  h.bShowReturnedText = 1;
  s.Register(h);
  g_boxes.clear();
  ASSERT_TRUE(s.Step(1));
  // PM_USER_DROPPED carol, PM_USER_RETURNED carol.
  ASSERT_TRUE(PumpUntil([&] { return returned.size() >= 1; }, 30000));
  PumpFor(300);
  EXPECT_EQ(std::vector<std::string>{"carol"}, dropped);
  EXPECT_EQ(std::vector<std::string>{"carol"}, returned);
  EXPECT_EQ(std::vector<std::string>{Formatted(IDS_USER_RETURNED, "carol")}, g_boxes);
  ASSERT_TRUE(s.Step(2));
  s.Close();
}

// A kick (PM_ERROR status 2): the platform's box, then the frame learns the
// reason (2) with the socket's own reason already cleared, and the message
// still reaches the default handler.
TEST(PeerCase, game_socket_kicked) {
  PEER_PORT();
  CCaseGameSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  std::vector<uint32_t> reasons, routed;
  std::vector<size_t> boxesAtClose;
  uint32_t socketReasonAtClose = 99;
  GAME_SOCKET_HANDLERS h;
  h.pOwner = &s;
  h.onConnectionClosed = [&](uint32_t reason) {
    reasons.push_back(reason);
    boxesAtClose.push_back(g_boxes.size());
    socketReasonAtClose = s.m_nCloseReason;
  };
  h.onDefault = [&](const CQMMessage& msg) { routed.push_back(msg.Id()); };
  s.Register(h);
  ASSERT_TRUE(s.Step(1));
  ASSERT_TRUE(PumpUntil([&] { return !routed.empty(); }, 30000));
  EXPECT_EQ(std::vector<uint32_t>{2}, reasons);
  EXPECT_EQ(std::vector<size_t>{1}, boxesAtClose) << "the reason came before the box";
  EXPECT_EQ(0u, socketReasonAtClose);
  EXPECT_EQ(0u, s.m_nCloseReason);
  EXPECT_EQ(std::vector<uint32_t>{PM_ERROR}, routed);
  EXPECT_EQ(std::vector<std::string>{ResString(IDS_ERR_KICKED)}, g_boxes);
  EXPECT_TRUE(s.Closed());
}

}  // namespace
