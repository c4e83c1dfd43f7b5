// What the client's Wine tests share: the generated theme's folder, memory
// DCs over DIB sections, pixels compared with a tolerance, and a DC's
// picture written as a BMP file for judging.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "client/BufferedLayer.h"
#include "client/AnimRecord.h"
#include "tests/support/wine_pump.h"

namespace clienttest {

inline std::string WinPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

// build/<preset>/theme: the default theme the build generates.
inline std::string GeneratedTheme() {
  const char* b = std::getenv("VEKO_BINARY_DIR");
  return WinPath(b ? b : "/nonexistent") + "\\theme";
}

// A 32-bit top-down DIB of w x h.
inline BITMAPINFO Dib32Info(int w, int h) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

// Every pixel of a DC's w x h area, as 32-bit values.
inline std::vector<uint32_t> ReadPixels(HDC dc, int w, int h) {
  BITMAPINFO bi = Dib32Info(w, h);
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  HBITMAP copy = CreateCompatibleBitmap(dc, w, h);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, copy);
  BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  GetDIBits(mem, copy, 0, h, px.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(mem);
  DeleteObject(copy);
  return px;
}

// A memory DC over a 32-bit DIB section of the given size and colour.
struct Canvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Canvas(int w, int h, COLORREF fill) {
    BITMAPINFO bi = Dib32Info(w, h);
    void* bits;
    HDC screen = GetDC(NULL);
    dc = CreateCompatibleDC(screen);
    ReleaseDC(NULL, screen);
    bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(fill);
    RECT r = {0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
};

inline bool Near(COLORREF a, COLORREF b, int tol) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tol && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tol &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tol;
}

// Writes a DC's w x h area as a 24-bit BMP file.
inline void SaveBmp(HDC dc, int w, int h, const std::string& path) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  const int stride = (w * 3 + 3) & ~3;
  std::string pixels(size_t(stride) * h, '\0');
  HBITMAP copy = CreateCompatibleBitmap(dc, w, h);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, copy);
  ::BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  GetDIBits(mem, copy, 0, h, &pixels[0], &bi, DIB_RGB_COLORS);
  DeleteDC(mem);
  DeleteObject(copy);
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + DWORD(pixels.size());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
  out.write(pixels.data(), std::streamsize(pixels.size()));
}

// Runs the calling thread's messages for ms milliseconds.
inline void PumpFor(DWORD ms) { veko_test::PumpMessages(ms); }

// Pumps messages until done() or ms milliseconds; done()'s last answer.
template <class F>
bool PumpUntil(F done, DWORD ms) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= ms) return done();
    PumpFor(5);
  }
  return true;
}

// The test's own folder, read once at the start.
inline std::string CurrentFolder() {
  char dir[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

// A window whose paints copy a layer's front buffer (when one is set).
struct LayerWindow {
  static CBufferedLayer*& Layer() {
    static CBufferedLayer* layer = nullptr;
    return layer;
  }
  static int& Paints() {
    static int paints = 0;
    return paints;
  }
  static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg != WM_PAINT) return DefWindowProcA(wnd, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    if (Layer()) Layer()->Paint(dc, 0, 0, 0, 0);
    EndPaint(wnd, &ps);
    ++Paints();
    return 0;
  }
  // Shown without activation where asked (a hidden one is painted by nobody).
  static HWND Create(int x, int y, int w, int h, bool shown) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = "VekoLayerTestWindow";
    RegisterClassA(&wc);  // a second time fails harmlessly
    HWND wnd = CreateWindowExA(WS_EX_NOACTIVATE, wc.lpszClassName, "VEKO", WS_POPUP, x, y, w, h, NULL, NULL,
                               wc.hInstance, NULL);
    if (wnd && shown) ShowWindow(wnd, SW_SHOWNOACTIVATE);
    return wnd;
  }
};

// An owner whose event can be made to hang until it is released.
class CHangingSink : public IAnimationSink {
 public:
  CHangingSink() : release(CreateEventA(NULL, TRUE, FALSE, NULL)), entered(CreateEventA(NULL, TRUE, FALSE, NULL)) {}
  ~CHangingSink() override {
    CloseHandle(release);
    CloseHandle(entered);
  }
  int OnAnimEvent(uint32_t, ANIM_RECORD*) override {
    ++events;
    if (hang) {
      thread = GetCurrentThreadId();
      hang = false;
      SetEvent(entered);
      WaitForSingleObject(release, 10000);
    }
    return 0;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }
  HANDLE release, entered;
  std::atomic<bool> hang{false};
  std::atomic<int> events{0};
  std::atomic<DWORD> thread{0};
};

}  // namespace clienttest
