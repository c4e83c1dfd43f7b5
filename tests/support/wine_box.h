// Test helpers for programs that show message boxes: find a process's
// visible dialog box, read its texts, and a closer that presses OK on the
// first box of a process from a thread of its own.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

namespace veko_test {

struct DialogBoxSearch {
  DWORD process;
  HWND box;
};

inline BOOL CALLBACK MatchDialogBox(HWND hwnd, LPARAM param) {
  DialogBoxSearch* s = reinterpret_cast<DialogBoxSearch*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  char cls[16] = {0};
  ::GetClassNameA(hwnd, cls, sizeof cls);
  if (pid == s->process && ::IsWindowVisible(hwnd) && std::strcmp(cls, "#32770") == 0) {
    s->box = hwnd;
    return FALSE;
  }
  return TRUE;
}

inline BOOL CALLBACK AppendStaticText(HWND hwnd, LPARAM param) {
  char cls[16] = {0}, part[512] = {0};
  ::GetClassNameA(hwnd, cls, sizeof cls);
  ::GetWindowTextA(hwnd, part, sizeof part);
  if (lstrcmpiA(cls, "Static") == 0 && part[0]) *reinterpret_cast<std::string*>(param) += part;
  return TRUE;
}

// The first visible dialog-class window ("#32770") of the process, or NULL.
inline HWND FindDialogBox(DWORD process) {
  DialogBoxSearch search = {process, NULL};
  ::EnumWindows(MatchDialogBox, (LPARAM)&search);
  return search.box;
}

// The texts of the box's static controls, in window order.
inline std::string DialogBoxText(HWND box) {
  std::string text;
  ::EnumChildWindows(box, AppendStaticText, (LPARAM)&text);
  return text;
}

// Presses OK on the first box the process shows within 20 seconds and
// keeps its text.
class CBoxCloser {
 public:
  explicit CBoxCloser(DWORD process = ::GetCurrentProcessId()) : m_process(process) {
    m_thread = std::thread([this] {
      for (int i = 0; i < 1000 && !m_stop; ++i) {
        if (HWND box = FindDialogBox(m_process)) {
          m_text = DialogBoxText(box);
          ::PostMessageA(box, WM_COMMAND, IDOK, 0);
          return;
        }
        ::Sleep(20);
      }
    });
  }
  ~CBoxCloser() { Stop(); }
  CBoxCloser(const CBoxCloser&) = delete;
  CBoxCloser& operator=(const CBoxCloser&) = delete;
  // The text of the box that was closed ("" when none appeared).
  std::string Text() {
    Stop();
    return m_text;
  }

 private:
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }
  DWORD m_process;
  std::atomic<bool> m_stop{false};
  std::string m_text;
  std::thread m_thread;
};

}  // namespace veko_test
