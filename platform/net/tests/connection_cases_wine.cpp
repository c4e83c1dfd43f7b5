// The client's side of the connection scenarios of the scripted peer
// (tests/peer/veko_peer/connection.py): each test here plays one scenario of
// the same name against the peers whose ports the driver passes in
// VEKO_PEER_PORTS, through the real message boxes, which a timer of this
// thread answers. Run without the driver, every test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/net/QMSocket.h"
#include "platform/net/tests/peer_case_support.h"
#include "res/resource.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoConnectionCases") {}
};
CCaseApp theApp;

// The scenarios' own messages (see connection.py).
const uint32_t ECHO = 0x7E01, STEP = 0x7E02, BIG = 0x7E03, REQUEST = 0x7E20, NOTE = 0x7E22, DATA = 0x7E10,
               TRIGGER = 0x7E21;
const char PEER_HOST[] = "127.0.0.1";

std::vector<UINT> Ports() { return PeerPorts(); }
std::string Variant() { return PeerVariant(); }
std::string String(UINT id) { return ResString(id); }

// -- the connection under test ----------------------------------------------

class CCaseSocket : public CQMSocket {
 public:
  struct Got {
    uint32_t id;
    int notice;  // the read notice that completed it
    int depth;   // read notices on the stack
  };

  // The test's handler: an answer >= 0 is OnMsg's answer, -1 passes the
  // message on. Without one, DATA and the error notice are echoed.
  std::function<int(const CQMMessage&)> onMsg;
  std::vector<Got> got;
  std::vector<int> closes;     // the errors OnClose was called with
  std::vector<size_t> closedAfter;  // messages taken before each OnClose
  int notices = 0;
  int depth = 0;

  void OnReceive(int nErrorCode) override {
    ++notices;
    ++depth;
    CQMSocket::OnReceive(nErrorCode);
    --depth;
  }
  void OnClose(int nErrorCode) override {
    closes.push_back(nErrorCode);
    closedAfter.push_back(got.size());
    CQMSocket::OnClose(nErrorCode);
  }
  int OnMsg(const CQMMessage& msg) override {
    got.push_back({msg.Id(), notices, depth});
    if (onMsg) {
      const int r = onMsg(msg);
      if (r >= 0) return r;
    }
    if ((msg.Id() & ~MSG_REPLY_BIT) == DATA || msg.Id() == MSG_ERROR_ID) {
      Echo(msg);
      return 1;
    }
    return CQMSocket::OnMsg(msg);
  }

  int Echo(const CQMMessage& msg) {
    CMsgWriter w(ECHO);
    w.Bytes(msg.Block(), msg.BlockSize());
    return SendMsg(w.Data());
  }
  int Step(uint32_t n) {
    CMsgWriter w(STEP);
    w.U32(n);
    return SendMsg(w.Data());
  }
  // A request with a wait: pReply as SendMsg takes it.
  int Request(uint32_t id, uint32_t n, CQMMessage* pReply) {
    CMsgWriter w(id);
    w.U32(n);
    return SendMsg(w.Data(), pReply);
  }
  size_t Count(uint32_t id) const {
    return std::count_if(got.begin(), got.end(), [id](const Got& g) { return g.id == id; });
  }
  size_t DataCount() const { return Count(DATA) + Count(DATA | MSG_REPLY_BIT); }
};

#define PEER_PORTS(n)                                                  \
  const std::vector<UINT> ports = Ports();                             \
  if (ports.empty()) GTEST_SKIP() << "run by the peer's driver";       \
  ASSERT_EQ(static_cast<size_t>(n), ports.size());                     \
  g_boxes.clear();                                                     \
  g_presses.clear()

bool Closed(const CCaseSocket& s) { return s.m_hSocket == INVALID_SOCKET; }

// The last step of a scenario that ends well: the step reported, the
// connection closed by the client, no box on the way.
void EndQuietly(CCaseSocket& s, uint32_t step) {
  EXPECT_TRUE(s.Step(step));
  s.Close();
  EXPECT_TRUE(s.closes.empty());
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace

TEST(PeerCase, paced_segment) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  int n = 0;
  s.onMsg = [&](const CQMMessage& msg) {
    if ((msg.Id() & ~MSG_REPLY_BIT) != DATA) return -1;
    ++n;
    s.Echo(msg);
    if (n == 1) s.SuspendNotify();
    // A handler that pumps takes the next message inside its own call.
    if (n == 2) PumpUntil([&] { return n >= 3; }, 5000);
    return 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return n >= 1; }, 30000));
  PumpFor(500);
  EXPECT_EQ(1, n) << "a message was taken while notifications were off";
  EXPECT_FALSE(s.IsNotifyOn());
  // A read notice while they are off (the library may still deliver one
  // posted before they were switched off) only notes the read.
  s.OnReceive(0);
  EXPECT_EQ(1, n);
  EXPECT_TRUE(s.m_bPendingRead) << "the read notice was not kept";
  const int notices = s.notices;
  s.ResumeNotify();
  EXPECT_EQ(notices + 1, s.notices) << "the pending read was not replayed";
  EXPECT_FALSE(s.m_bPendingRead);
  ASSERT_TRUE(PumpUntil([&] { return n >= 4; }, 10000));
  ASSERT_EQ(4u, s.got.size());
  for (size_t i = 1; i < s.got.size(); ++i) EXPECT_LT(s.got[i - 1].notice, s.got[i].notice) << "message " << i;
  EXPECT_EQ(1, s.got[1].depth);
  EXPECT_EQ(2, s.got[2].depth) << "the third message was not taken inside the second's handler";
  EXPECT_EQ(MSG_REPLY_BIT | DATA, s.got[1].id);
  EndQuietly(s, 1);
}

TEST(PeerCase, split_stream) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  char raw[10];
  ASSERT_EQ(1, s.ReceiveExact(raw, sizeof raw));
  EXPECT_TRUE(s.IsNotifyOn());
  CMsgWriter w(STEP);
  w.Bytes(raw, sizeof raw);
  ASSERT_TRUE(s.SendMsg(w.Data()));
  ASSERT_TRUE(PumpUntil([&] { return s.DataCount() >= 3; }, 30000));
  EndQuietly(s, 2);
}

TEST(PeerCase, compressed) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  ASSERT_TRUE(PumpUntil([&] { return s.got.size() >= 4; }, 30000));
  const std::vector<uint32_t> ids = {s.got[0].id, s.got[1].id, s.got[2].id, s.got[3].id};
  EXPECT_EQ((std::vector<uint32_t>{DATA, DATA | MSG_REPLY_BIT, DATA, MSG_ERROR_ID}), ids);
  EndQuietly(s, 1);
}

TEST(PeerCase, close_after_last) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.onMsg = [&](const CQMMessage&) {
    if (s.got.size() == 1) s.SuspendNotify();
    return 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return !s.got.empty(); }, 30000));
  PumpFor(700);
  EXPECT_EQ(1u, s.got.size());
  EXPECT_TRUE(s.closes.empty()) << "the close came before the last message was read";
  s.ResumeNotify();
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 10000));
  EXPECT_EQ(std::vector<int>{0}, s.closes);
  EXPECT_EQ(std::vector<size_t>{2}, s.closedAfter);
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(std::vector<std::string>{String(IDS_NET_CLOSED)}, g_boxes);
}

namespace {

// Connects; every message's handler switches the notices off. Returns once
// the first message has been taken.
void SuspendInEveryHandler(CCaseSocket& s, UINT port) {
  ASSERT_TRUE(s.Connect(PEER_HOST, port, TRUE));
  s.onMsg = [&s](const CQMMessage&) {
    s.SuspendNotify();
    return 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return !s.got.empty(); }, 30000));
}

}  // namespace

TEST(PeerCase, close_while_suspended) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_NO_FATAL_FAILURE(SuspendInEveryHandler(s, ports[0]));
  // The close may be told while notices are off (nothing is left to read)
  // or once they are on again; it is told either way.
  PumpFor(1000);
  s.ResumeNotify();
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 10000)) << "the close was never learned";
  EXPECT_EQ(std::vector<int>{0}, s.closes);
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(std::vector<std::string>{String(IDS_NET_CLOSED)}, g_boxes);
}

TEST(PeerCase, reset_while_suspended) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_NO_FATAL_FAILURE(SuspendInEveryHandler(s, ports[0]));
  // The peer goes while the notices are off; the keep-alive sent then is
  // answered by a reset, which also comes while they are off.
  PumpFor(800);
  s.SendKeepAlive();
  PumpFor(1000);
  s.ResumeNotify();
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 10000)) << "the end was never learned";
  PumpFor(300);
  EXPECT_EQ(1u, s.closes.size());
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(std::vector<std::string>{String(IDS_NET_CLOSED)}, g_boxes);
}

TEST(PeerCase, nested_waits) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  int inner = -1, duringLogon = -1;
  uint32_t depthAtInnerReply = 0;
  s.onMsg = [&](const CQMMessage& msg) {
    if (msg.Id() == TRIGGER && s.m_bLogonBusy) {
      duringLogon = s.Step(4);
      return 1;
    }
    if (msg.Id() == TRIGGER) {
      CMsgWriter w(NOTE);
      w.U32(2);
      inner = s.SendMsg(w.Data(), WAIT_FOR_ARRIVAL);
      return 1;
    }
    if (msg.Id() == (NOTE | MSG_REPLY_BIT)) {
      depthAtInnerReply = s.m_nWaitDepth;
      return 1;
    }
    return -1;
  };
  CQMMessage reply;
  EXPECT_EQ(1, s.Request(REQUEST, 1, &reply));
  EXPECT_EQ(1, inner);
  EXPECT_EQ(2u, depthAtInnerReply);
  EXPECT_EQ(0u, s.m_nWaitDepth);
  EXPECT_EQ(REQUEST | MSG_REPLY_BIT, reply.Id());
  EXPECT_EQ(1u, reply.Status());
  EXPECT_EQ("outer", std::string(reinterpret_cast<const char*>(reply.Body()), reply.BodySize()));
  EXPECT_EQ(0u, s.Count(REQUEST | MSG_REPLY_BIT)) << "the reply taken by the wait was dispatched too";
  EXPECT_EQ(1u, s.Count(NOTE | MSG_REPLY_BIT));
  EXPECT_TRUE(s.Step(3));

  CMsgWriter logon(0x100);
  EXPECT_EQ(1, s.SendMsg(logon.Data(), &reply));
  EXPECT_EQ(0x80000100u, reply.Id());
  EXPECT_EQ(0, duringLogon) << "a send was not refused during the logon exchange";
  EXPECT_FALSE(s.m_bLogonBusy);
  EndQuietly(s, 5);
}

TEST(PeerCase, eleventh_wait) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  std::vector<int> results;
  std::vector<uint32_t> depths;
  s.onMsg = [&](const CQMMessage& msg) {
    if (msg.Id() != TRIGGER) return -1;
    CMsgReader r(msg);
    uint32_t n = 0;
    r.U32(&n);
    depths.push_back(s.m_nWaitDepth);
    CQMMessage reply;
    results.push_back(s.Request(REQUEST, n, &reply));
    return 1;
  };
  CQMMessage reply;
  EXPECT_EQ(0, s.Request(REQUEST, 1, &reply));
  EXPECT_EQ(std::vector<int>(10, 0), results);
  ASSERT_EQ(10u, depths.size());
  EXPECT_EQ(10u, depths.back()) << "ten waits were not open at once";
  EXPECT_EQ(1u, s.closes.size());
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(0u, s.m_nWaitDepth);
  EXPECT_EQ(1u, g_boxes.size());
}

TEST(PeerCase, wait_given_up) {
  PEER_PORTS(2);
  CCaseSocket s;
  s.m_wait.timeoutSeconds = 1;
  s.m_bShowMessages = 0;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], FALSE));
  CQMMessage reply;
  DWORD start = ::GetTickCount();
  EXPECT_EQ(0, s.Request(NOTE, 1, WAIT_FOR_ARRIVAL));
  EXPECT_GE(::GetTickCount() - start, 1000u);
  EXPECT_FALSE(Closed(s)) << "a wait for arrival only closed the connection";
  EXPECT_EQ(NET_ERR_WAIT_FAILED, s.LastError());
  EXPECT_EQ(0, s.Request(REQUEST, 2, &reply));
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(std::vector<int>{NET_WSAETIMEDOUT}, s.closes);
  EXPECT_TRUE(g_boxes.empty());

  // Messages on: asked every period; yes goes on, no gives up without an
  // error box.
  s.m_bShowMessages = 1;
  s.closes.clear();
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[1], TRUE));
  g_presses = {0, 1};
  start = ::GetTickCount();
  EXPECT_EQ(0, s.Request(REQUEST, 3, &reply));
  EXPECT_GE(::GetTickCount() - start, 2000u);
  const std::string ask = String(IDS_NET_KEEP_WAITING);
  EXPECT_EQ((std::vector<std::string>{ask, ask}), g_boxes);
  EXPECT_TRUE(s.m_wait.declined);
  EXPECT_EQ(std::vector<int>{NET_WSAETIMEDOUT}, s.closes);
  EXPECT_TRUE(Closed(s));
}

namespace {
void CALLBACK PostQuit(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(NULL, id);
  ::PostQuitMessage(7);
}
// Takes the quit message left for the outer loop; its exit code, or -1.
int TakeQuit() {
  MSG msg;
  return ::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(msg.wParam) : -1;
}
}  // namespace

TEST(PeerCase, quit_in_wait) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  ::SetTimer(NULL, 0, 200, PostQuit);
  DWORD start = ::GetTickCount();
  EXPECT_EQ(0, s.Request(NOTE, 1, WAIT_FOR_ARRIVAL));
  EXPECT_LT(::GetTickCount() - start, 10000u);
  EXPECT_FALSE(Closed(s));
  EXPECT_EQ(7, TakeQuit()) << "the quit was not left for the outer loop";

  ::SetTimer(NULL, 0, 200, PostQuit);
  CQMMessage reply;
  EXPECT_EQ(0, s.Request(REQUEST, 2, &reply));
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(std::vector<int>{NET_ERR_SELF_CLOSE}, s.closes);
  EXPECT_EQ(7, TakeQuit());
  EXPECT_TRUE(g_boxes.empty());
}

TEST(PeerCase, transform_traffic) {
  PEER_PORTS(2);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  ASSERT_TRUE(PumpUntil([&] { return s.DataCount() >= 100; }, 60000));
  EXPECT_TRUE(s.m_transforms.IsOn(CTrafficTransforms::kSend));
  EXPECT_TRUE(s.m_transforms.IsOn(CTrafficTransforms::kReceive));
  EXPECT_TRUE(s.Step(1));
  s.Close();
  EXPECT_FALSE(s.m_transforms.IsOn(CTrafficTransforms::kReceive));

  ASSERT_TRUE(s.Connect(PEER_HOST, ports[1], TRUE));
  ASSERT_TRUE(PumpUntil([&] { return s.DataCount() >= 101; }, 30000));
  EndQuietly(s, 2);
}

TEST(PeerCase, transform_refused) {
  PEER_PORTS(1);
  const std::string variant = Variant();
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  int sent = -1;
  s.onMsg = [&](const CQMMessage& msg) {
    if (msg.Id() != TRIGGER) return -1;
    sent = s.Request(REQUEST, 1, NULL);
    return 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 30000)) << variant;
  EXPECT_EQ(std::vector<int>{NET_ERR_SELF_CLOSE}, s.closes) << variant;
  EXPECT_TRUE(Closed(s));
  EXPECT_EQ(0u, s.Count(DATA)) << variant;
  if (variant == "send_budget") {
    EXPECT_EQ(0, sent);
  }
  EXPECT_TRUE(g_boxes.empty()) << variant;
}

TEST(PeerCase, zip_missing) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 30000));
  EXPECT_EQ(1u, s.Count(DATA));
  EXPECT_EQ(std::vector<int>{NET_ERR_PROTOCOL}, s.closes);
  EXPECT_EQ(std::vector<std::string>{String(IDS_NET_ERROR)}, g_boxes);
}

TEST(PeerCase, size_limits) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  CMsgWriter largest(BIG, 0, 0x20000);
  largest.Zero(MSG_MAX_SEND - MSG_SHORT_HEADER);
  EXPECT_EQ(1, s.SendMsg(largest.Data()));
  CMsgWriter over(BIG, 0, 0x20000);
  over.Zero(MSG_MAX_SEND - MSG_SHORT_HEADER + 1);
  EXPECT_EQ(0, s.SendMsg(over.Data()));
  EXPECT_EQ(std::vector<std::string>{String(IDS_NET_MSG_TOO_LONG)}, g_boxes);
  EXPECT_TRUE(s.Step(1));
  ASSERT_TRUE(PumpUntil([&] { return !s.closes.empty(); }, 30000));
  EXPECT_EQ(std::vector<int>{NET_ERR_PROTOCOL}, s.closes);
  EXPECT_TRUE(s.got.empty());
  EXPECT_EQ((std::vector<std::string>{String(IDS_NET_MSG_TOO_LONG), String(IDS_NET_ERROR)}), g_boxes);
}

TEST(PeerCase, close_paths) {
  PEER_PORTS(3);
  CCaseSocket s;
  // Close inside the handler: the message behind it is not taken.
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.onMsg = [&](const CQMMessage&) {
    s.Close();
    return 1;
  };
  ASSERT_TRUE(PumpUntil([&] { return !s.got.empty(); }, 30000));
  PumpFor(500);
  EXPECT_EQ(1u, s.got.size());
  EXPECT_TRUE(Closed(s));

  // Close during a wait: the wait ends at once.
  s.got.clear();
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[1], TRUE));
  CQMMessage reply;
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(0, s.Request(REQUEST, 1, &reply));
  EXPECT_LT(::GetTickCount() - start, 10000u);
  EXPECT_EQ(1u, s.got.size());
  EXPECT_EQ(0u, s.m_nWaitDepth);
  EXPECT_TRUE(Closed(s));

  // A burst larger than the queues, then the linger close: all of it
  // arrives.
  s.onMsg = nullptr;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[2], TRUE));
  linger lg = {};
  int len = sizeof lg;
  ASSERT_EQ(0, getsockopt(s.m_hSocket, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&lg), &len));
  EXPECT_NE(0, lg.l_onoff);
  EXPECT_EQ(5, lg.l_linger);
  for (int n = 0; n < 40; ++n) {
    CMsgWriter w(BIG);
    w.Bytes(std::string(60000, static_cast<char>(n)).data(), 60000);
    ASSERT_EQ(1, s.SendMsg(w.Data())) << n;
  }
  s.LingerClose();
  EXPECT_TRUE(Closed(s));
  s.Close();
  EXPECT_TRUE(s.closes.empty());
  EXPECT_TRUE(g_boxes.empty());
}

TEST(PeerCase, dispatch_exception) {
  PEER_PORTS(1);
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.onMsg = [](const CQMMessage&) -> int { throw std::runtime_error("handler failed"); };
  PumpFor(30000);
  ADD_FAILURE() << "the process went on after the handler threw";
}
