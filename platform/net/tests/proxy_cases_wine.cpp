// The client's side of the connect path's scenarios of the scripted peer
// (tests/peer/veko_peer/proxies.py). The driver says in the environment
// where to connect, which proxy values to write into the registry, and what
// must come of it; the one test here writes the values, connects through
// the real connection object, and either runs the logon exchange and one
// message each way, or checks the error and the box it raised. Run without
// the driver, it is skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/net/QMSocket.h"
#include "platform/net/tests/peer_case_support.h"
#include "res/resource.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoProxyCases") {}
};
CCaseApp theApp;

// The scenarios' own messages (see connection.py).
const uint32_t ECHO = 0x7E01, STEP = 0x7E02, DATA = 0x7E10;

// The proxy key, written for the test and removed again whatever happens.
class CProxyValues {
 public:
  explicit CProxyValues(const std::string& desc) {
    Remove();
    if (desc.empty()) return;
    HKEY key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, PROXY_REG_KEY, 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS) {
      ADD_FAILURE() << "cannot create the proxy key";
      return;
    }
    // name=d:number or name=s:text, separated by ';'
    size_t pos = 0;
    while (pos < desc.size()) {
      size_t end = desc.find(';', pos);
      if (end == std::string::npos) end = desc.size();
      const std::string item = desc.substr(pos, end - pos);
      pos = end + 1;
      const size_t eq = item.find('=');
      if (eq == std::string::npos || item.size() < eq + 3) continue;
      const std::string name = item.substr(0, eq), value = item.substr(eq + 3);
      if (item[eq + 1] == 'd') {
        const DWORD v = static_cast<DWORD>(std::strtoul(value.c_str(), NULL, 10));
        ::RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
      } else {
        ::RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>(value.size() + 1));
      }
    }
    ::RegCloseKey(key);
  }
  ~CProxyValues() { Remove(); }

 private:
  static void Remove() { ::RegDeleteKeyA(HKEY_CURRENT_USER, PROXY_REG_KEY); }
};

class CCaseSocket : public CQMSocket {
 public:
  explicit CCaseSocket(bool tunnelAllowed) { m_bTunnelAllowed = tunnelAllowed ? 1 : 0; }
  std::vector<int> closes;
  int data = 0;

  void OnClose(int nErrorCode) override {
    closes.push_back(nErrorCode);
    CQMSocket::OnClose(nErrorCode);
  }
  int OnMsg(const CQMMessage& msg) override {
    if (msg.Id() != DATA) return CQMSocket::OnMsg(msg);
    ++data;
    CMsgWriter w(ECHO);
    w.Bytes(msg.Block(), msg.BlockSize());
    SendMsg(w.Data());
    return 1;
  }
};

CCaseSocket* g_closing = NULL;
void CALLBACK CloseNow(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(NULL, id);
  if (g_closing) g_closing->Close();
}

}  // namespace

TEST(ProxyCase, connect) {
  const std::string target = PeerEnv("VEKO_CONNECT");
  if (target.empty()) GTEST_SKIP() << "run by the peer's driver";
  const size_t colon = target.rfind(':');
  ASSERT_NE(std::string::npos, colon);
  const std::string host = target.substr(0, colon);
  const UINT port = static_cast<UINT>(std::atoi(target.c_str() + colon + 1));
  const std::string expect = PeerEnv("VEKO_EXPECT", "connect");
  const UINT expectBox = static_cast<UINT>(std::atoi(PeerEnv("VEKO_EXPECT_BOX", "0").c_str()));
  for (char c : PeerEnv("VEKO_PRESSES")) {
    if (c >= '0' && c <= '9') g_presses.push_back(c - '0');
  }

  CProxyValues values(PeerEnv("VEKO_PROXY_VALUES"));
  CCaseSocket s(PeerEnv("VEKO_TUNNEL") == "1");
  const int waitSeconds = std::atoi(PeerEnv("VEKO_WAIT_SECONDS", "0").c_str());
  if (waitSeconds > 0) s.m_wait.timeoutSeconds = static_cast<uint32_t>(waitSeconds);
  const int closeAfter = std::atoi(PeerEnv("VEKO_CLOSE_AFTER_MS", "0").c_str());
  if (closeAfter > 0) {
    g_closing = &s;
    ::SetTimer(NULL, 0, static_cast<UINT>(closeAfter), CloseNow);
  }

  const DWORD started = ::GetTickCount();
  const int connected = s.Connect(host.c_str(), port, TRUE);
  g_closing = NULL;
  EXPECT_FALSE(s.m_bConnecting) << "a connect still counts as running";

  if (expect != "connect") {
    EXPECT_EQ(0, connected);
    EXPECT_EQ(INVALID_SOCKET, s.m_hSocket);
    if (expect == "closed") {
      // Closed by the program during the connect: quietly, without an error.
      EXPECT_TRUE(s.closes.empty());
      EXPECT_TRUE(g_boxes.empty());
      EXPECT_LT(::GetTickCount() - started, 10000u) << "the connect did not end with the close";
    } else {
      const int error = std::atoi(expect.c_str());
      EXPECT_EQ(std::vector<int>{error}, s.closes);
      EXPECT_EQ(error, s.LastError());
      std::vector<std::string> boxes;
      if (waitSeconds > 0) boxes.push_back(ResString(IDS_NET_KEEP_WAITING));
      if (expectBox) boxes.push_back(ResString(expectBox));
      EXPECT_EQ(boxes, g_boxes);
    }
    EXPECT_TRUE(g_presses.empty()) << "a question the scenario expects was not asked";
    // A given-up connect thread ends by itself meanwhile: the peer, told
    // that the connect has ended, lets it and says when it has seen it.
    const DWORD stay = static_cast<DWORD>(std::atoi(PeerEnv("VEKO_STAY_MS", "0").c_str()));
    if (stay) {
      if (FILE* f = std::fopen("connect-ended", "w")) std::fclose(f);
      EXPECT_TRUE(PumpUntil([] { return ::GetFileAttributesA("peer-done") != INVALID_FILE_ATTRIBUTES; }, stay));
    }
    return;
  }

  ASSERT_EQ(1, connected) << "last error " << s.LastError() << ", boxes " << g_boxes.size();
  EXPECT_TRUE(g_boxes.empty());
  // The logon exchange: the record as the platform sends it, its reply kept.
  CMsgWriter logon(PM_LOGON);
  logon.Text("alice", 20).Text("room", 40).Text("table", 40).U16(1).U16(0).U8(3).Zero(3);
  CQMMessage reply;
  ASSERT_EQ(1, s.SendMsg(logon.Data(), &reply));
  EXPECT_EQ(PM_LOGON | MSG_REPLY_BIT, reply.Id());
  EXPECT_EQ(1u, reply.Status() & 0xFF);
  ASSERT_TRUE(PumpUntil([&] { return s.data >= 1 || s.m_hSocket == INVALID_SOCKET; }, 30000));
  EXPECT_EQ(1, s.data);
  CMsgWriter step(STEP);
  step.U32(1);
  EXPECT_EQ(1, s.SendMsg(step.Data()));
  s.Close();
  EXPECT_TRUE(s.closes.empty());
  EXPECT_TRUE(g_boxes.empty());
}
