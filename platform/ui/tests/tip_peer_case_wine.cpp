// The client's side of the tip scenario of the scripted peer
// (tests/peer/veko_peer/tip.py): the real connection takes the server's
// PM_TIP and opens the tip window over a main window. Run without the
// driver (no VEKO_PEER_PORTS), the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/net/QMSocket.h"
#include "platform/ui/QMTipDlg.h"

namespace {

class CCaseApp : public CWinApp {
 public:
  CCaseApp() : CWinApp("VekoTipCase") {}
};
CCaseApp theApp;

const uint32_t STEP = 0x7E02, DATA = 0x7E10;

UINT PeerPort() {
  const char* text = std::getenv("VEKO_PEER_PORTS");
  return text ? static_cast<UINT>(std::strtoul(text, NULL, 10)) : 0;
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    if (::GetTickCount() - start >= ms) return false;
    CQMSocket::QMPumpMessage();
  }
  return true;
}

class CTipSocket : public CQMSocket {
 public:
  std::vector<std::string> data;  // DATA bodies, in order
  int OnMsg(const CQMMessage& msg) override {
    if (msg.Id() != DATA) return CQMSocket::OnMsg(msg);
    data.emplace_back(reinterpret_cast<const char*>(msg.Body()), msg.BodySize());
    return 1;
  }
  void Step(uint32_t n) {
    uint8_t block[12];
    const uint32_t words[3] = {STEP, 4, n};
    std::memcpy(block, words, sizeof block);
    ASSERT_EQ(SendMsg(block), 1);
  }
};

// What was true when the tip's dialog window was created: the connection's
// notifications and the messages taken so far.
CTipSocket* g_pSocket = NULL;
std::vector<std::pair<bool, size_t>> g_atCreation;
HHOOK g_hHook = NULL;

LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_pSocket) {
    const CBT_CREATEWNDA* cw = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
    if (cw->lpcs->lpszClass == MAKEINTATOM(32770))
      g_atCreation.emplace_back(g_pSocket->IsNotifyOn() != FALSE, g_pSocket->data.size());
  }
  return ::CallNextHookEx(g_hHook, code, wParam, lParam);
}

std::string Text(HWND h) {
  char buf[256] = "";
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

TEST(PeerCase, tip) {
  const UINT port = PeerPort();
  if (!port) GTEST_SKIP() << "run by the peer's driver";
  AfxWinInit(::GetModuleHandleA(NULL), NULL, const_cast<LPSTR>(""), SW_SHOWNOACTIVATE);
  AfxOleInit();
  AfxEnableControlContainer();
  HINSTANCE res = ::LoadLibraryA(VEKO_RES_MODULE);
  ASSERT_NE(res, nullptr);
  AfxSetResourceHandle(res);
  ASSERT_TRUE(CQMSocket::SocketInit());

  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "table", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(40, 40, 840, 640), NULL, 0));
  theApp.m_pMainWnd = &main;
  CTipSocket sock;
  g_pSocket = &sock;
  g_hHook = ::SetWindowsHookExA(WH_CBT, WatchCreation, NULL, ::GetCurrentThreadId());
  ASSERT_EQ(sock.Connect("127.0.0.1", port, FALSE), 1);

  // The first tip: up at its size and title, opened with notifications off,
  // the message behind it taken afterwards.
  auto tipWindow = [&]() -> HWND { return sock.m_pTipWnd ? sock.m_pTipWnd->GetSafeHwnd() : NULL; };
  ASSERT_TRUE(PumpUntil([&] { return tipWindow() && ::IsWindowVisible(tipWindow()) && !sock.data.empty(); }, 60000));
  HWND first = tipWindow();
  EXPECT_EQ(Text(first), "温馨提示 - 每日提示");
  CRect r;
  ::GetWindowRect(first, &r);
  EXPECT_EQ(r.Size(), CSize(420, 300));
  ASSERT_EQ(g_atCreation.size(), 1u);
  EXPECT_FALSE(g_atCreation[0].first) << "notifications are off while the tip opens";
  EXPECT_EQ(g_atCreation[0].second, 0u) << "the message behind the tip waited";
  EXPECT_TRUE(sock.IsNotifyOn());
  EXPECT_EQ(sock.data, std::vector<std::string>{"behind the tip"});
  CWnd* object = sock.m_pTipWnd;
  sock.Step(1);

  // A tip without an address opens nothing; the next one re-creates the window.
  ASSERT_TRUE(PumpUntil([&] { return tipWindow() && Text(tipWindow()) == "温馨提示 - 第二条"; }, 60000));
  EXPECT_EQ(sock.m_pTipWnd, object) << "one tip object for the connection";
  EXPECT_EQ(g_atCreation.size(), 2u) << "the tip without an address made no window";
  EXPECT_FALSE(::IsWindow(first) && first != tipWindow());
  ::GetWindowRect(tipWindow(), &r);
  EXPECT_EQ(r.Size(), CSize(500, 360));
  EXPECT_EQ(dynamic_cast<CQMTipDlg*>(sock.m_pTipWnd)->m_strAddress, "http://127.0.0.1:9/tip.html");
  sock.Step(2);

  // Closing the connection destroys the tip.
  HWND last = tipWindow();
  sock.Close();
  EXPECT_EQ(sock.m_pTipWnd, nullptr);
  EXPECT_FALSE(::IsWindow(last));
  ::UnhookWindowsHookEx(g_hHook);
  g_pSocket = NULL;
  theApp.m_pMainWnd = NULL;
  main.DestroyWindow();
  AfxSetResourceHandle(NULL);
  ::FreeLibrary(res);
}

}  // namespace
