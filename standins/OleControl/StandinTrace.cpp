/*
 * Writes call traces to a log file and flashes a labelled rectangle on the screen for a short
 * time. The log path is chosen once and kept; each traced line opens, extends and closes the file
 * by itself. A flash window owns its state and ends itself by timer, so the thread that creates it
 * must go on dispatching messages. While it lives it holds a module reference, because its window
 * procedure is code of this library.
 */
#include "standins/OleControl/StandinTrace.h"

#include <cstdarg>
#include <cstdio>

#include "standins/OleControl/OleControl.h"

namespace olectl {

// The first call settles the path for the whole load, and later calls get it whatever they pass.
// The fallback serves when the variable is unset, empty or too long for the buffer.
const char* LogFileNamed(const char* env, const char* fallback) {
  static char path[MAX_PATH] = "";
  if (!path[0]) {
    DWORD n = GetEnvironmentVariableA(env, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) lstrcpynA(path, fallback, MAX_PATH);
  }
  return path;
}

void LogCall(const char* file, const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(line, sizeof line - 2, format, args);
  va_end(args);
  if (n < 0) return;
  // vsnprintf returns the full length even when it cut the text. A message of 2000 characters is
  // held to 1021, and the line end makes 1023 bytes, within the buffer.
  if (n > int(sizeof line) - 3) n = int(sizeof line) - 3;
  line[n++] = '\r';
  line[n++] = '\n';
  // Append access puts each write at the end of the file, and the sharing mode lets other writers
  // keep it open meanwhile.
  HANDLE h = CreateFileA(file, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, line, DWORD(n), &written, NULL);
  CloseHandle(h);
}

const char FLASH_CLASS[] = "VekoStandinFlash";

namespace {

const UINT_PTR TIMER_BLINK = 1, TIMER_END = 2;

// Allocated by FlashRect, reached through the window's user data and deleted at WM_NCDESTROY.
struct FLASH_STATE {
  COLORREF colour;
  int blink;
};

LRESULT CALLBACK FlashProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  FLASH_STATE* s = reinterpret_cast<FLASH_STATE*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  switch (msg) {
    case WM_NCCREATE:
      SetWindowLongPtrA(hWnd, GWLP_USERDATA,
                        LONG_PTR(reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams));
      break;
    case WM_NCHITTEST:
      // Lets mouse input pass to the window below, if that belongs to the same thread.
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      // Claims the erase as done, since WM_PAINT fills the whole area; this avoids flicker.
      return 1;
    case WM_TIMER:
      if (wParam == TIMER_END) {
        DestroyWindow(hWnd);
      } else if (s) {
        ++s->blink;
        InvalidateRect(hWnd, NULL, FALSE);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hWnd, &ps);
      RECT r;
      GetClientRect(hWnd, &r);
      // The count starts at 0, so the flash begins lit and turns dark at 1, 3 and so on.
      const bool lit = !s || s->blink % 2 == 0;
      const COLORREF colour = s ? s->colour : RGB(255, 255, 0);
      HBRUSH fill = CreateSolidBrush(lit ? colour : RGB(32, 32, 32));
      FillRect(dc, &r, fill);
      DeleteObject(fill);
      HBRUSH edge = CreateSolidBrush(lit ? RGB(255, 255, 255) : colour);
      FrameRect(dc, &r, edge);
      // The second frame lies two pixels inside the first, leaving a one-pixel gap of the fill
      // colour.
      InflateRect(&r, -2, -2);
      FrameRect(dc, &r, edge);
      DeleteObject(edge);
      char text[256];
      GetWindowTextA(hWnd, text, sizeof text);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, lit ? RGB(0, 0, 0) : colour);
      HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(dc, old);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_NCDESTROY:
      delete s;
      SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
      // Gives back the reference FlashRect took for this window.
      ModuleRelease();
      break;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

// Returns without waiting. The handle goes stale once the end timer fires, so a caller should test
// it before later use. An empty or inverted rectangle gives NULL.
HWND FlashRect(HWND owner, const RECT& screen, const char* text, COLORREF colour) {
  static bool registered = false;
  if (!registered) {
    // A class left by an earlier load of this library would call into it.
    UnregisterClassA(FLASH_CLASS, g_hModule);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FlashProc;
    wc.hInstance = g_hModule;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = FLASH_CLASS;
    registered = RegisterClassA(&wc) != 0;
    if (!registered) return NULL;
  }
  int w = screen.right - screen.left, h = screen.bottom - screen.top;
  if (w <= 0 || h <= 0) return NULL;
  FLASH_STATE* s = new FLASH_STATE{colour, 0};
  ModuleAddRef();  // the library stays while the window lives
  // An owner that no longer exists would make the creation fail, so it is replaced by none.
  HWND wnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, FLASH_CLASS, text ? text : "",
                             WS_POPUP, screen.left, screen.top, w, h, IsWindow(owner) ? owner : NULL, NULL,
                             g_hModule, s);
  if (!wnd) {
    delete s;
    ModuleRelease();
    return NULL;
  }
  SetTimer(wnd, TIMER_BLINK, FLASH_BLINK_MS, NULL);
  SetTimer(wnd, TIMER_END, FLASH_MS, NULL);
  // Shown without activation, so the focus stays where it was; UpdateWindow then paints at once
  // instead of waiting for the message loop.
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  UpdateWindow(wnd);
  return wnd;
}

}  // namespace olectl
