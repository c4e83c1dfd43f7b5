/*
 * Answers modal runs on the test's own thread by polling with a thread timer. Each tick looks up
 * its driver by timer id, searches for a visible window of the wanted class and offers it to the
 * action, until the action returns true or the time is up. The ticks need a running message loop,
 * which the modal run supplies.
 */
#include "gamewnd/fanhelper/tests/ModalDriver.h"

#include <map>

namespace fhtest {

namespace {

struct FindArgs {
  const char* cls;
  HWND found;
};

BOOL CALLBACK FindProc(HWND wnd, LPARAM lp) {
  FindArgs* a = reinterpret_cast<FindArgs*>(lp);
  char cls[64];
  ::GetClassNameA(wnd, cls, sizeof cls);
  if (::IsWindowVisible(wnd) && lstrcmpiA(cls, a->cls) == 0) {
    a->found = wnd;
    return FALSE;
  }
  return TRUE;
}

// A timer callback gets no user pointer, only the timer's id, hence the map from id to driver.
std::map<UINT_PTR, CModalDriver*>& Drivers() {
  static std::map<UINT_PTR, CModalDriver*> drivers;
  return drivers;
}

}  // namespace

HWND FindThreadWindow(const char* cls) {
  FindArgs a = {cls, NULL};
  ::EnumThreadWindows(::GetCurrentThreadId(), FindProc, reinterpret_cast<LPARAM>(&a));
  return a.found;
}

CModalDriver::CModalDriver(const char* cls, std::function<bool(HWND)> action, int timeoutMs)
    : m_cls(cls), m_action(std::move(action)), m_start(::GetTickCount()), m_nTimeoutMs(timeoutMs) {
  m_timer = ::SetTimer(NULL, 0, 20, Tick);
  Drivers()[m_timer] = this;
}

CModalDriver::~CModalDriver() {
  if (m_timer) ::KillTimer(NULL, m_timer);
  // KillTimer leaves a tick already queued in place; with the entry gone, Tick ignores it.
  Drivers().erase(m_timer);
}

void CALLBACK CModalDriver::Tick(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Drivers().find(id);
  if (it == Drivers().end()) return;
  CModalDriver* d = it->second;
  if (d->m_bAnswered) return;
  HWND wnd = FindThreadWindow(d->m_cls.c_str());
  // An action that returns false is called again on a later tick, so it must bear repeated calls.
  if (wnd && d->m_action(wnd)) {
    d->m_bAnswered = true;
    ::KillTimer(NULL, id);
    return;
  }
  // The unsigned difference stays right when the tick count wraps round.
  if ((int)(::GetTickCount() - d->m_start) > d->m_nTimeoutMs) {
    d->m_bTimedOut = true;
    d->m_bAnswered = true;
    ::KillTimer(NULL, id);
    if (wnd) ::PostMessageA(wnd, WM_KEYDOWN, VK_ESCAPE, 0);
    if (wnd && d->m_cls == "#32770") ::PostMessageA(wnd, WM_COMMAND, IDCANCEL, 0);
  }
}

void ClickClient(HWND wnd, int x, int y, bool right) {
  LPARAM at = MAKELPARAM(x, y);
  ::SendMessageA(wnd, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, at);
  ::SendMessageA(wnd, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, at);
}

bool PressBoxButton(HWND box, int id) {
  // The press is posted, so the action returns before the box closes.
  HWND button = ::GetDlgItem(box, id);
  if (!button) return false;
  ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)button);
  return true;
}

std::string BoxText(HWND box) {
  std::string text;
  for (HWND c = ::GetWindow(box, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    char cls[32], buf[512];
    ::GetClassNameA(c, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") != 0) continue;
    ::GetWindowTextA(c, buf, sizeof buf);
    text += buf;
  }
  return text;
}

}  // namespace fhtest
