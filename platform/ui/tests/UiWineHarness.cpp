/*
 * Sets up the application and resource module once for the test program, and lets tests operate
 * modal boxes and read pixels. A modal box blocks its caller, so RunDriven starts a thread timer
 * first, then the box's own message loop delivers the ticks to DriveProc, which hands the box to
 * the test's callback. The callback, the timer id and the resource handle are globals, so one
 * driven run must end before the next begins.
 */
#include "platform/ui/tests/UiWineHarness.h"

#include "platform/services/ResourceIdentity.h"
#include "platform/services/ThemePaths.h"
#include "res/version.h"
#include "tests/support/bmp_write.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

HINSTANCE g_hRes = NULL;

namespace {

class CUiTestApp : public CWinApp {
 public:
  CUiTestApp() : CWinApp("VekoUiTest") {}
};
CUiTestApp theApp;

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE);
    g_hRes = ::LoadLibraryA(VEKO_RES_MODULE);
    AfxSetResourceHandle(g_hRes);
  }
  void TearDown() override {
    AfxSetResourceHandle(NULL);
    if (g_hRes) ::FreeLibrary(g_hRes);
  }
};
// The initializer registers the environment before main runs, and the test library takes ownership
// of the object, so nothing here deletes it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

BOOL CALLBACK FindVisibleDialog(HWND hWnd, LPARAM lParam) {
  char cls[32] = {0};
  ::GetClassNameA(hWnd, cls, sizeof(cls));
  // The class "#32770" is the system's dialog class, so the system's message box is found as well.
  // The enabled check skips a dialog that a modal box on top of it has disabled.
  if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd)) {
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
  }
  return TRUE;
}

std::function<void(HWND)> g_drive;
UINT_PTR g_timer = 0;
void CALLBACK DriveProc(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindBox();
  // With no box up yet the timer is left running, and the search repeats at the next tick.
  if (!box || !g_drive) return;
  ::KillTimer(NULL, g_timer);
  g_timer = 0;
  // The callback is moved out and the timer stopped before the call, because drive may dispatch
  // messages itself and must not be entered a second time.
  auto drive = g_drive;
  g_drive = nullptr;
  drive(box);
}

}  // namespace

HWND FindBox() {
  HWND found = NULL;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleDialog, (LPARAM)&found);
  return found;
}

int RunDriven(const std::function<int()>& run, const std::function<void(HWND)>& drive) {
  g_drive = drive;
  // A timer without a window gets its id from the system, so the returned value is the one to pass
  // to KillTimer.
  g_timer = ::SetTimer(NULL, 0, 30, DriveProc);
  const int result = run();
  // If run returned before any box was found, the timer is still alive and would otherwise fire
  // during a later test.
  if (g_timer) ::KillTimer(NULL, g_timer);
  g_timer = 0;
  g_drive = nullptr;
  return result;
}

std::string Text(HWND hWnd) {
  char buf[256] = {0};
  ::GetWindowTextA(hWnd, buf, sizeof(buf));
  return buf;
}

void Press(HWND box, int id) {
  ::SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(box, id));
}

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

bool WriteBmp(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& colour) {
  return veko_test::WriteBmp24(path, w, h, colour);
}

Pixels GrabWindow(HWND hWnd, COLORREF outside) {
  Pixels p;
  RECT r;
  ::GetWindowRect(hWnd, &r);
  p.w = r.right - r.left;
  p.h = r.bottom - r.top;
  HDC dc = ::GetWindowDC(hWnd);
  HDC mem = ::CreateCompatibleDC(dc);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = p.w;
  // A negative height makes the bitmap top-down, so row y begins at y * w, as Pixels::At expects.
  bi.bmiHeader.biHeight = -p.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = NULL;
  HBITMAP dib = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, p.w, p.h, dc, 0, 0, SRCCOPY);
  ::GdiFlush();
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  // A child's region cuts it out of its parent's surface, where the parent
  // drew the rest; a top-level window's region cuts it out of the screen.
  const bool shaped = !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) && ::GetWindowRgn(hWnd, rgn) != ERROR;
  // The bits are read directly from memory, which is why the drawing is flushed before this point.
  const DWORD* src = static_cast<const DWORD*>(bits);
  p.px.resize((size_t)p.w * p.h);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      // The bitmap holds red in the high colour byte and COLORREF holds it in the low one:
      // 0x00112233 becomes 0x00332211.
      const DWORD v = src[(size_t)y * p.w + x];
      p.px[(size_t)y * p.w + x] =
          shaped && !::PtInRegion(rgn, x, y) ? outside : RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
  ::DeleteObject(rgn);
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(hWnd, dc);
  return p;
}

Pixels LoadThemePicture(const char* name) {
  Pixels p;
  // Folder and name are joined as they stand, so g_szThemeDir has to end with a separator.
  HBITMAP bmp = (HBITMAP)::LoadImageA(NULL, (std::string(g_szThemeDir) + name).c_str(), IMAGE_BITMAP, 0, 0,
                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!bmp) return p;
  BITMAP bm;
  ::GetObjectA(bmp, sizeof(bm), &bm);
  p.w = bm.bmWidth;
  p.h = bm.bmHeight;
  HDC dc = ::CreateCompatibleDC(NULL);
  HGDIOBJ old = ::SelectObject(dc, bmp);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) p.px.push_back(::GetPixel(dc, x, y));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::DeleteObject(bmp);
  return p;
}

bool Near(COLORREF a, COLORREF b) {
  // Each channel may differ by up to 8, the step of a 5-bit channel: 200 and 208 match, 200 and
  // 209 do not.
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

void SetProgramVersionTexts() {
  SetVersionText(g_szFileDescription, "VEKO 麻将");
  SetVersionText(g_szProductName, VEKO_PRODUCT_NAME);
  SetVersionText(g_szCompanyName, VEKO_COMPANY_NAME);
  SetVersionText(g_szLegalCopyright, VEKO_COPYRIGHT);
  SetVersionText(g_szSpecialBuild, VEKO_SPECIAL_BUILD);
  // Each word packs two numbers, the first in the upper 16 bits: version 1.2 would give
  // 0x00010002.
  FormatVersionTexts(VEKO_VERSION_MAJOR << 16 | VEKO_VERSION_MINOR, VEKO_VERSION_BUILD << 16 | VEKO_VERSION_REVISION,
                     g_szVersion, sizeof(g_szVersion), g_szShortVersion, sizeof(g_szShortVersion));
}
