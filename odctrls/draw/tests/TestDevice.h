// Test helpers under Wine: a screen-compatible bitmap in a memory DC whose
// pixels are read back, colours compared at the screen's depth, and a plain
// window that counts what it is asked to paint.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "tests/support/wine_pump.h"

namespace odtest {

// The screen's bits per pixel (Wine shows a 24-bit screen as 32).
inline int ScreenBpp() {
  HDC screen = GetDC(NULL);
  const int bpp = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(NULL, screen);
  return bpp;
}

// Colours equal to five bits a channel: what survives the 16-bit screen,
// and the 16-bit surfaces every skin image goes through.
inline bool Same(COLORREF a, COLORREF b) {
  return (GetRValue(a) >> 3) == (GetRValue(b) >> 3) && (GetGValue(a) >> 3) == (GetGValue(b) >> 3) &&
         (GetBValue(a) >> 3) == (GetBValue(b) >> 3);
}

class Device {
 public:
  Device(int w, int h) : m_w(w), m_h(h) {
    HDC screen = GetDC(NULL);
    m_dc.Attach(CreateCompatibleDC(screen));
    m_bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(NULL, screen);
    m_old = SelectObject(m_dc.m_hDC, m_bitmap);
  }
  ~Device() {
    SelectObject(m_dc.m_hDC, m_old);
    DeleteObject(m_bitmap);
  }
  CDC* dc() { return &m_dc; }
  HDC hdc() const { return m_dc.m_hDC; }
  int Width() const { return m_w; }
  int Height() const { return m_h; }

  void Fill(COLORREF c) { m_dc.FillSolidRect(0, 0, m_w, m_h, c); }
  // Every pixel as a COLORREF, top row first.
  std::vector<COLORREF> Read() {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_w;
    info.bmiHeader.biHeight = -m_h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> raw(static_cast<size_t>(m_w * m_h));
    SelectObject(m_dc.m_hDC, m_old);
    GetDIBits(m_dc.m_hDC, m_bitmap, 0, static_cast<UINT>(m_h), raw.data(), &info, DIB_RGB_COLORS);
    SelectObject(m_dc.m_hDC, m_bitmap);
    std::vector<COLORREF> out;
    out.reserve(raw.size());
    for (uint32_t q : raw) out.push_back(RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF));
    return out;
  }
  COLORREF At(int x, int y) { return Read()[static_cast<size_t>(y * m_w + x)]; }
  // How many pixels of the rectangle have that colour.
  int Count(const RECT& r, COLORREF c) {
    const std::vector<COLORREF> px = Read();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (Same(px[static_cast<size_t>(y * m_w + x)], c)) ++n;
    return n;
  }

 private:
  int m_w, m_h;
  CDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// A bitmap of w x h filled by a function of the pixel, screen compatible.
template <typename F>
HBITMAP MakeBitmap(int w, int h, F colourAt) {
  Device d(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) SetPixel(d.hdc(), x, y, colourAt(x, y));
  HDC screen = GetDC(NULL);
  HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
  HDC mem = CreateCompatibleDC(screen);
  ReleaseDC(NULL, screen);
  HGDIOBJ old = SelectObject(mem, copy);
  BitBlt(mem, 0, 0, w, h, d.hdc(), 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  return copy;
}

// Serves what has been posted and sent to this thread for ms milliseconds.
inline void Pump(DWORD ms) { veko_test::PumpMessages(ms); }

// A window that records its paints and timers.
class HostWnd : public CWnd {
 public:
  int paints = 0;
  int ncpaints = 0;
  int timers = 0;
  UINT lastTimer = 0;
  void (*onTimer)(HostWnd*, UINT) = nullptr;
  void* user = nullptr;

  BOOL Make(int w, int h, BOOL visible = TRUE) {
    const DWORD style = WS_POPUP | (visible ? WS_VISIBLE : 0);
    return CreateEx(0, AfxRegisterWndClass(0), "odtest", style, 50, 50, w, h, NULL, NULL);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PAINT: {
        ++paints;
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        return 0;
      }
      case WM_NCPAINT:
        ++ncpaints;
        break;
      case WM_TIMER:
        ++timers;
        lastTimer = static_cast<UINT>(wParam);
        if (onTimer) onTimer(this, static_cast<UINT>(wParam));
        return 0;
      case WM_ERASEBKGND:
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// With VEKO_SHOT_DIR set, saves a rectangle of a device context there as a
// 24-bit BMP, to be looked at.
inline void SaveShot(HDC source, int x, int y, int width, int height, const std::string& name) {
  const char* dir = std::getenv("VEKO_SHOT_DIR");
  if (!dir || width <= 0 || height <= 0) return;
  HDC mem = CreateCompatibleDC(source);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY);
  GdiFlush();
  const DWORD stride = (width * 3 + 3) & ~3u, image = stride * height;
  BITMAPFILEHEADER file = {0x4D42, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + image, 0, 0,
                           sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
  FILE* f = std::fopen((std::string(dir) + "/" + name).c_str(), "wb");
  if (f) {
    std::fwrite(&file, sizeof file, 1, f);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, f);
    std::fwrite(bits, 1, image, f);
    std::fclose(f);
  }
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
}

// The window's own pixels, whatever lies over it on the shared screen.
inline void SaveWindowShot(HWND hwnd, const std::string& name) {
  RECT w;
  GetWindowRect(hwnd, &w);
  HDC dc = GetWindowDC(hwnd);
  SaveShot(dc, 0, 0, w.right - w.left, w.bottom - w.top, name);
  ReleaseDC(hwnd, dc);
}

}  // namespace odtest
