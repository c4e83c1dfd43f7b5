// Drives a modal run (a dialog's DoModal, a message box, a popup menu) from
// the test: a thread timer fires inside the run's own message loop, finds
// the run's window and hands it to the test's action, which answers it.
// The run must end by the action's doing; a run the action cannot find
// within the timeout is ended with IDCANCEL / Escape and noted.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace fhtest {

// The thread's visible top-level window of a class ("#32770" dialogs and
// message boxes, "#32768" popup menus), null when none.
HWND FindThreadWindow(const char* cls);

class CModalDriver {
 public:
  // Calls action with the window of class cls once it shows; the action
  // returns true when it has answered it.
  CModalDriver(const char* cls, std::function<bool(HWND)> action, int timeoutMs = 5000);
  ~CModalDriver();
  CModalDriver(const CModalDriver&) = delete;
  CModalDriver& operator=(const CModalDriver&) = delete;

  bool Answered() const { return m_bAnswered; }
  bool TimedOut() const { return m_bTimedOut; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD);
  std::string m_cls;
  std::function<bool(HWND)> m_action;
  UINT_PTR m_timer;
  DWORD m_start;
  int m_nTimeoutMs;
  bool m_bAnswered = false, m_bTimedOut = false;
};

// A left (or right) click at a client point of a window, sent.
void ClickClient(HWND wnd, int x, int y, bool right = false);
// Presses a button of a message box by its id (IDOK ...).
bool PressBoxButton(HWND box, int id);
// The text of a message box (its static control).
std::string BoxText(HWND box);

}  // namespace fhtest
