// Real input for Wine tests: the pointer moved and buttons and keys pressed
// through the system's input queue, as a user would, and waiting for what
// the window thread does with them.
#pragma once

#include <windows.h>

#include <functional>

namespace odtest {

// Moves the pointer to a screen point through the input queue (the window
// under it gets its move message), exactly.
inline void SendMove(int x, int y) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>(((static_cast<long long>(x) << 16) + w - 1) / w);
  in.mi.dy = static_cast<LONG>(((static_cast<long long>(y) << 16) + h - 1) / h);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

inline bool CursorAt(int x, int y) {
  POINT now;
  return GetCursorPos(&now) && now.x == x && now.y == y;
}

// The pointer to (x, y) with a move message for the window under it. The
// injected move is taken by the system in its own time; only when it does
// not arrive is the pointer put there directly and moved once more.
inline void MoveMouse(int x, int y) {
  auto arrive = [&](DWORD ms) {
    const DWORD start = GetTickCount();
    while (!CursorAt(x, y)) {
      if (GetTickCount() - start > ms) return false;
      Sleep(5);
    }
    return true;
  };
  if (CursorAt(x, y)) {  // a move needs somewhere to come from
    SendMove(x + 1, y);
    const DWORD start = GetTickCount();
    while (CursorAt(x, y) && GetTickCount() - start < 1000) Sleep(5);
  }
  SendMove(x, y);
  if (arrive(1500)) return;
  SetCursorPos(x + 1, y);
  SendMove(x, y);
  arrive(1500);
}

// Polls until the condition holds or the time is up; the answer is the
// condition's last value.
inline bool WaitFor(const std::function<bool()>& condition, DWORD ms = 8000);

// The pointer to (x, y) until the condition holds. A window that has just
// appeared under the resting pointer can get its enter move from the display
// after the injected move, and then takes the pointer to be where it
// appeared; moving on by a pixel, as a hand does, shows it the pointer again.
// movedAt: the tick of the move that did it.
inline bool MoveMouseUntil(int x, int y, const std::function<bool()>& condition, DWORD* movedAt = nullptr) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD at = GetTickCount();
    MoveMouse(x + attempt % 2, y);
    if (WaitFor(condition, 2000)) {
      if (movedAt) *movedAt = at;
      return true;
    }
  }
  return false;
}

inline void MouseButton(bool right) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
  SendInput(2, in, sizeof in[0]);
}

inline void PressKey(WORD vk, bool ctrl = false) {
  INPUT in[4] = {};
  int n = 0;
  auto key = [&](WORD k, bool up) {
    in[n].type = INPUT_KEYBOARD;
    in[n].ki.wVk = k;
    in[n].ki.wScan = static_cast<WORD>(MapVirtualKeyA(k, 0));
    in[n].ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ++n;
  };
  if (ctrl) key(VK_CONTROL, false);
  key(vk, false);
  key(vk, true);
  if (ctrl) key(VK_CONTROL, true);
  SendInput(static_cast<UINT>(n), in, sizeof in[0]);
}

inline bool WaitFor(const std::function<bool()>& condition, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start > ms) return condition();
    Sleep(10);
  }
}

}  // namespace odtest
