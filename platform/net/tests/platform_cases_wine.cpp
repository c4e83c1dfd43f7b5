// The platform layer's requests against the scripted peer
// (tests/peer/veko_peer/platform_cases.py): leaving the game with its
// reply, its refusal and its local fallback, and the requests without a
// reply, and the logon's wait dialog on each way out of the logon. Each
// test plays the scenario of the same name; the boxes shown are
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
#include "platform/services/ThemePaths.h"
#include "platform/ui/QMSkinWaitDlg.h"
#include "platform/ui/QMWaitDlg.h"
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

// -- the logon's wait dialog ---------------------------------------------------

// What the wait dialogs of this thread do, in order: "skinned:TEXT" or
// "plain:TEXT" each time one is shown, "gone after N boxes" when one is
// destroyed.
std::vector<std::string> g_waitEvents;
std::vector<HWND> g_waitWindows;

bool IsWaitDialog(HWND hWnd) {
  char cls[32] = {0};
  ::GetClassNameA(hWnd, cls, sizeof cls);
  return std::strcmp(cls, "#32770") == 0 && ::GetDlgItem(hWnd, IDC_WAIT_TEXT) && !::GetDlgItem(hWnd, 29811);
}

LRESULT CALLBACK WatchWaitDialogs(int nCode, WPARAM wParam, LPARAM lParam) {
  const CWPRETSTRUCT* m = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  if (nCode == HC_ACTION && IsWaitDialog(m->hwnd)) {
    if (m->message == WM_SHOWWINDOW && m->wParam) {
      CWnd* w = CWnd::FromHandlePermanent(m->hwnd);
      const char* form = dynamic_cast<CQMSkinWaitDlg*>(w) ? "skinned"
                         : dynamic_cast<CQMWaitDlg*>(w)   ? "plain"
                                                          : "other";
      char text[256] = {0};
      ::GetDlgItemTextA(m->hwnd, IDC_WAIT_TEXT, text, sizeof text);
      g_waitEvents.push_back(std::string(form) + ":" + text);
      g_waitWindows.push_back(m->hwnd);
    } else if (m->message == WM_DESTROY) {
      g_waitEvents.push_back("gone after " + std::to_string(g_boxes.size()) + " boxes");
    }
  }
  return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

// The logon with the dialogs' skin set up (the shipped layout over the
// generated pictures) or not, against the peer or against a port where
// nothing listens. Every way out leaves no wait dialog behind; the boxes of
// a failure come after it is gone, except the connect's own, which belongs
// to the connect it waits for.
TEST(PeerCase, logon_wait) {
  PEER_PORT();
  const std::string variant = PeerVariant();
  const bool skinned = variant != "plain";
  g_dwSkinUI = skinned ? 1 : 0;
  std::snprintf(g_szThemeDir, sizeof g_szThemeDir, "%s\\Theme\\", VEKO_DIALOGS_DIR);
  std::snprintf(g_szThemeFile, sizeof g_szThemeFile, "%s", VEKO_LAYOUT_FILE);

  // A bound socket that does not listen refuses the connect.
  SOCKET closed = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  int len = sizeof addr;
  ASSERT_EQ(0, ::bind(closed, reinterpret_cast<sockaddr*>(&addr), sizeof addr));
  ASSERT_EQ(0, ::getsockname(closed, reinterpret_cast<sockaddr*>(&addr), &len));

  g_waitEvents.clear();
  g_waitWindows.clear();
  HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, WatchWaitDialogs, NULL, ::GetCurrentThreadId());
  ASSERT_TRUE(hook);
  LAUNCH_INFO info = g_LaunchInfo;
  std::strcpy(info.szServerHost, PEER_HOST);
  info.wServerPort = static_cast<uint16_t>(variant == "unreachable" ? ::ntohs(addr.sin_port) : ports[0]);
  CCaseSocket s;
  uint32_t count = 0;
  const uint8_t* entries = NULL;
  const int ok = s.LogonExchange(&info, &count, &entries, NULL, NULL, NULL, NULL);
  // Nothing the logon made is left for the pump to show again.
  PumpFor(200);
  ::UnhookWindowsHookEx(hook);
  ::closesocket(closed);

  const std::string form = skinned ? "skinned:" : "plain:";
  const std::string connecting = form + ResString(IDS_NET_CONNECTING);
  const std::string connected = form + ResString(IDS_NET_CONNECTED);
  if (variant == "unreachable") {
    EXPECT_EQ(0, ok);
    EXPECT_EQ((std::vector<std::string>{connecting, "gone after 1 boxes"}), g_waitEvents);
    EXPECT_EQ(std::vector<std::string>{ResString(IDS_NET_REFUSED)}, g_boxes);
  } else {
    EXPECT_EQ((std::vector<std::string>{connecting, connected, "gone after 0 boxes"}), g_waitEvents);
    if (variant == "refused") {
      EXPECT_EQ(0, ok);
      EXPECT_EQ(std::vector<std::string>{ResString(IDS_LOGON_REFUSED)}, g_boxes);
    } else if (variant == "lost") {
      EXPECT_EQ(0, ok);
      EXPECT_EQ(std::vector<std::string>{ResString(IDS_NET_CLOSED)}, g_boxes);
    } else {
      EXPECT_EQ(1, ok);
      EXPECT_EQ(1u, count);
      EXPECT_TRUE(g_boxes.empty());
    }
  }
  for (HWND hWnd : g_waitWindows) EXPECT_FALSE(::IsWindow(hWnd));
  s.Close();
}

}  // namespace
