// A script for a modal dialog under Wine: it runs on its own thread while
// the dialog's modal loop runs, gives real input, runs its questions on the
// dialog's thread and collects its failures for the test thread.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/tests/RealInput.h"

namespace odtest {

// The message a dialog answers by running the function its lParam points to.
const UINT WM_RUN_ON_UI = WM_APP + 77;

inline bool HandleRunOnUi(UINT message, LPARAM lParam) {
  if (message != WM_RUN_ON_UI) return false;
  (*reinterpret_cast<const std::function<void()>*>(lParam))();
  return true;
}

struct ModalDriver {
  HWND dialog = NULL;
  DWORD uiThread = 0;
  std::vector<std::string> failures;

  void Check(bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  }
  void Do(const std::function<void()>& f) { ::SendMessageA(dialog, WM_RUN_ON_UI, 0, reinterpret_cast<LPARAM>(&f)); }
  template <typename T>
  T Get(const std::function<T()>& f) {
    T value{};
    Do([&] { value = f(); });
    return value;
  }
  POINT At(HWND w, int x, int y) {
    POINT p = {x, y};
    ::ClientToScreen(w, &p);
    return p;
  }
  // A point of the window's rectangle (non-client coordinates).
  POINT AtWindow(HWND w, int x, int y) {
    RECT r;
    ::GetWindowRect(w, &r);
    return POINT{r.left + x, r.top + y};
  }
  POINT Centre(HWND w) {
    RECT r;
    ::GetClientRect(w, &r);
    return At(w, r.right / 2, r.bottom / 2);
  }
  void Move(POINT p) {
    MoveMouse(p.x, p.y);
    Sleep(60);
  }
  void Button(bool down) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof in);
    Sleep(80);
  }
  void Click(POINT p) {
    Move(p);
    Button(true);
    Button(false);
    Sleep(80);
  }
  void Key(WORD vk) {
    PressKey(vk);
    Sleep(120);
  }
  // A pixel of the window's own surface, client or (window) whole.
  COLORREF Pixel(HWND w, int x, int y, bool whole = false) {
    HDC dc = whole ? ::GetWindowDC(w) : ::GetDC(w);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w, dc);
    return c;
  }
  bool PixelIs(HWND w, int x, int y, COLORREF c, bool whole = false) {
    return WaitFor([&] { return Same(Pixel(w, x, y, whole), c); }, 2000);
  }
  HWND Focus() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(uiThread, &info);
    return info.hwndFocus;
  }
  void Shot(const std::string& name) {
    Sleep(150);
    SaveWindowShot(dialog, name + (ScreenBpp() > 16 ? "_24.bmp" : "_16.bmp"));
  }
};

}  // namespace odtest
