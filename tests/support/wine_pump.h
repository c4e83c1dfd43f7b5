// Serving a test thread's messages while it waits.
#pragma once

#include <windows.h>

namespace veko_test {

// Serves what has been posted and sent to this thread for ms milliseconds.
inline void PumpMessages(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (ms) Sleep(5);
  } while (GetTickCount() - start < ms);
}

}  // namespace veko_test
