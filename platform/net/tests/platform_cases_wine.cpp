// The platform layer's requests against the scripted peer
// (tests/peer/veko_peer/platform_cases.py): leaving the game with its
// reply, its refusal and its local fallback, and the requests without a
// reply. Each test plays the scenario of the same name; the boxes shown are
// read and answered by a timer of this thread. Run without the driver,
// every test is skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/net/LaunchInfo.h"
#include "platform/net/QMSocket.h"
#include "platform/net/tests/peer_case_support.h"
#include "res/resource.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoPlatformCases") {}
};
CCaseApp theApp;

const uint32_t STEP = 0x7E02;
const char PEER_HOST[] = "127.0.0.1";

// The application's main window: it counts the close requests it gets.
class CCaseMainWnd : public CFrameWnd {
 public:
  int closes = 0;

 protected:
  afx_msg void OnClose() { ++closes; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCaseMainWnd, CFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

class CCaseSocket : public CQMSocket {
 public:
  std::vector<int> closes;
  void OnClose(int nErrorCode) override {
    closes.push_back(nErrorCode);
    CQMSocket::OnClose(nErrorCode);
  }
  bool Step(uint32_t n) {
    CMsgWriter w(STEP);
    w.U32(n);
    return SendMsg(w.Data()) != 0;
  }
  bool Closed() const { return m_hSocket == INVALID_SOCKET; }
};

// A main window and the own user "alice" for the test's duration.
class CCaseScope {
 public:
  CCaseScope() {
    std::memset(&g_LaunchInfo, 0, sizeof g_LaunchInfo);
    std::strcpy(g_LaunchInfo.szUserId, "alice");
    main.Create(NULL, "VEKO", WS_OVERLAPPED | WS_CAPTION, CRect(0, 0, 200, 100));
    theApp.m_pMainWnd = &main;
    g_boxes.clear();
    g_presses.clear();
  }
  ~CCaseScope() {
    theApp.m_pMainWnd = NULL;
    main.DestroyWindow();
  }
  CCaseMainWnd main;
};

#define PEER_PORT()                                              \
  const std::vector<UINT> ports = PeerPorts();                   \
  if (ports.empty()) GTEST_SKIP() << "run by the peer's driver"; \
  ASSERT_EQ(1u, ports.size());                                   \
  CCaseScope scope

// The server lets the user leave: left-game, the connection closed by the
// client, the main window asked to close; no box.
TEST(PeerCase, exit_game_left) {
  PEER_PORT();
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.ExitGame();
  EXPECT_EQ(1u, s.m_bLeftGame);
  EXPECT_TRUE(s.Closed());
  EXPECT_EQ(1, scope.main.closes);
  EXPECT_TRUE(s.closes.empty());
  EXPECT_TRUE(g_boxes.empty());
}

// The server refuses: its box (5-second count-down, answered here), the
// session goes on.
TEST(PeerCase, exit_game_refused) {
  PEER_PORT();
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.ExitGame();
  EXPECT_EQ(0u, s.m_bLeftGame);
  EXPECT_FALSE(s.Closed());
  EXPECT_EQ(0, scope.main.closes);
  EXPECT_EQ(std::vector<std::string>{ResString(IDS_EXIT_REFUSED)}, g_boxes);
  ASSERT_TRUE(s.Step(1));
  s.Close();
}

// No reply (the server drops the connection instead): the lost
// connection's box, then the locally made refusal; nothing left open.
TEST(PeerCase, exit_game_no_reply) {
  PEER_PORT();
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.ExitGame();
  EXPECT_EQ(0u, s.m_bLeftGame);
  EXPECT_TRUE(s.Closed());
  EXPECT_EQ(1u, s.closes.size());
  EXPECT_EQ(0, scope.main.closes);
  EXPECT_EQ((std::vector<std::string>{ResString(IDS_NET_CLOSED), ResString(IDS_EXIT_REFUSED)}), g_boxes);
  // Without a connection nothing is asked.
  s.ExitGame();
  EXPECT_EQ(2u, g_boxes.size());
}

// The requests without a reply, in order: keep-alive, client ready, two
// advert events (selector, value), then the logoff that closes.
TEST(PeerCase, platform_requests) {
  PEER_PORT();
  CCaseSocket s;
  ASSERT_TRUE(s.Connect(PEER_HOST, ports[0], TRUE));
  s.SendKeepAlive();
  EXPECT_TRUE(s.SendClientReady());
  EXPECT_GT(s.SendAdvertEvent(2, 77), 0);
  EXPECT_GT(s.SendAdvertEvent(9, 5), 0);
  s.Logoff();
  EXPECT_TRUE(s.Closed());
  // Closed: nothing more is sent.
  s.SendKeepAlive();
  EXPECT_FALSE(s.SendClientReady());
  s.Logoff();
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
