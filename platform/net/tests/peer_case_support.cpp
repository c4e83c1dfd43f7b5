/*
 * Drives the client cases without a user. Settings come from the environment, and a 50 ms timer of
 * the thread looks for an open box whenever messages are pumped, a box's own loop included. It
 * stores the box's text in g_boxes and clicks the button queued in g_presses. The test environment
 * has to start the framework, the resources and the sockets before a case runs.
 */
#include "platform/net/tests/peer_case_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/net/QMSocket.h"

std::vector<std::string> g_boxes;
std::deque<int> g_presses;

std::vector<UINT> PeerPorts() {
  std::vector<UINT> ports;
  const char* text = std::getenv("VEKO_PEER_PORTS");
  while (text && *text) {
    // strtoul moves text past the digits, so the loop goes on from there.
    ports.push_back(static_cast<UINT>(std::strtoul(text, const_cast<char**>(&text), 10)));
    if (*text == ',') ++text;
  }
  return ports;
}

std::string PeerEnv(const char* name, const char* def) {
  const char* v = std::getenv(name);
  return v ? v : def;
}

std::string PeerVariant() { return PeerEnv("VEKO_PEER_VARIANT"); }

std::string ResString(UINT id) {
  CString s;
  s.LoadString(id);
  return static_cast<LPCSTR>(s);
}

namespace {

BOOL CALLBACK FindBox(HWND hWnd, LPARAM lParam) {
  char cls[32] = {0};
  ::GetClassNameA(hWnd, cls, sizeof cls);
  // The platform's boxes only (their text control): the logon's wait
  // dialog is a visible dialog too.
  if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd) &&
      ::GetDlgItem(hWnd, 29811)) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK AnswerBoxes(HWND, UINT, UINT_PTR, DWORD) {
  static bool s_busy = false;
  // The click may pump messages and fire the timer again before it returns; the flag keeps that
  // call from answering the same box twice.
  if (s_busy) return;
  HWND box = NULL;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  s_busy = true;
  char text[512] = {0};
  ::GetDlgItemTextA(box, 29811, text, sizeof text);
  g_boxes.push_back(text);
  int press = 0;
  if (!g_presses.empty()) {
    press = g_presses.front();
    g_presses.pop_front();
  }
  // Button ids follow each other from 29714, so a queued 1 presses 29715.
  const int id = 29714 + press;
  ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
  s_busy = false;
}

class CaseEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, const_cast<LPSTR>(""), SW_SHOWNOACTIVATE);
    m_hRes = ::LoadLibraryA(VEKO_RES_MODULE);
    AfxSetResourceHandle(m_hRes);
    ASSERT_TRUE(CQMSocket::SocketInit());
    m_timer = ::SetTimer(NULL, 0, 50, AnswerBoxes);
  }
  void TearDown() override {
    ::KillTimer(NULL, m_timer);
    AfxSetResourceHandle(NULL);
    if (m_hRes) ::FreeLibrary(m_hRes);
  }

 private:
  HINSTANCE m_hRes = NULL;
  UINT_PTR m_timer = 0;
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new CaseEnvironment);

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    // Unsigned subtraction gives the right span even when the tick counter wraps to 0.
    if (::GetTickCount() - start >= ms) return false;
    CQMSocket::QMPumpMessage();
  }
  return true;
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}
