// The keyboard focus inside a window, for Windows tests that run beside
// other tests' windows.
#pragma once

#include <windows.h>

namespace veko_test {

// The focus inside the top-level window, as this thread holds it. A window
// of another process may have taken the foreground, and with it this
// thread's focus: the window is then made the foreground again (a bounded
// number of times), where a dialog gives back the control that had the
// focus. NULL when the focus never comes back into the window.
inline HWND FocusInside(HWND top) {
  for (int attempt = 0; attempt < 50; ++attempt) {
    const HWND focus = ::GetFocus();
    if (focus && (focus == top || ::IsChild(top, focus))) return focus;
    ::SetForegroundWindow(top);
    ::Sleep(20);
  }
  return NULL;
}

}  // namespace veko_test
