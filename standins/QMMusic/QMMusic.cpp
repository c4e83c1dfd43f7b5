// The platform's music-player program, as the table client uses it: a
// top-level window titled "QMMusic" that takes one WM_COPYDATA command per
// sound, answers it at once, writes the command to "QMMusic.log" beside the
// program and plays the named file (a wave file with PlaySound, anything
// else through MCI). Without an audio device the playing is silent.
//
// The command: dwData has the command flags in its high 16 bits and 1 in
// its low ones when a file name follows; the data is the sender's window
// handle (u32) followed by the name and its NUL; cbData is 4 + name + 1.
#include <windows.h>
#include <mmsystem.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "standins/StandinLog.h"

namespace {

const char TITLE[] = "QMMusic";
char g_logPath[MAX_PATH];

void Log(const char* format, ...) {
  FILE* f = std::fopen(g_logPath, "a");
  if (!f) return;
  SYSTEMTIME t;
  GetLocalTime(&t);
  std::fprintf(f, "[%02d:%02d:%02d.%03d %lu] ", t.wHour, t.wMinute, t.wSecond, t.wMilliseconds,
               GetCurrentProcessId());
  va_list ap;
  va_start(ap, format);
  std::vfprintf(f, format, ap);
  va_end(ap);
  std::fputc('\n', f);
  std::fclose(f);
}

bool EndsWithNoCase(const char* s, const char* tail) {
  const size_t n = std::strlen(s), m = std::strlen(tail);
  return n >= m && lstrcmpiA(s + n - m, tail) == 0;
}

void Play(const char* name) {
  if (EndsWithNoCase(name, ".wav")) {
    if (!PlaySoundA(name, nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT)) Log("play failed");
    return;
  }
  // One piece of music at a time, by MCI.
  mciSendStringA("close qmmusic", nullptr, 0, nullptr);
  char command[MAX_PATH + 32];
  std::snprintf(command, sizeof command, "open \"%s\" alias qmmusic", name);
  if (mciSendStringA(command, nullptr, 0, nullptr) != 0 || mciSendStringA("play qmmusic", nullptr, 0, nullptr) != 0)
    Log("play failed");
}

// Takes one command; the data is read only within its size.
LRESULT OnCopyData(HWND sender, const COPYDATASTRUCT* cds) {
  if (!cds || cds->cbData < 4 || !cds->lpData) {
    Log("refused: a command of %lu bytes", cds ? static_cast<unsigned long>(cds->cbData) : 0ul);
    return FALSE;
  }
  const unsigned char* data = static_cast<const unsigned char*>(cds->lpData);
  const DWORD handle = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
  char name[MAX_PATH] = "";
  const bool hasName = (cds->dwData & 0xFFFF) == 1;
  if (hasName) {
    const size_t room = cds->cbData - 4;
    const void* nul = std::memchr(data + 4, 0, room);
    const size_t len = nul ? static_cast<const unsigned char*>(nul) - (data + 4) : room;
    if (!nul || len >= sizeof name) {
      Log("refused: a name without its end in %lu bytes", static_cast<unsigned long>(room));
      return FALSE;
    }
    std::memcpy(name, data + 4, len + 1);
  }
  Log("command from 0x%08lX (wParam 0x%08lX): flags 0x%04lX, data 0x%08lX, size %lu, name \"%s\"",
      static_cast<unsigned long>(handle), static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(sender)),
      static_cast<unsigned long>(cds->dwData >> 16), static_cast<unsigned long>(cds->dwData),
      static_cast<unsigned long>(cds->cbData), name);
  if (hasName && name[0]) Play(name);
  return TRUE;
}

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COPYDATA:
      return OnCopyData(reinterpret_cast<HWND>(wp), reinterpret_cast<const COPYDATASTRUCT*>(lp));
    case WM_DESTROY:
      PlaySoundA(nullptr, nullptr, 0);
      mciSendStringA("close all", nullptr, 0, nullptr);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  standin::SetLogPathBeside(nullptr, "QMMusic.log", g_logPath);
  if (!g_logPath[0]) return 1;
  if (FindWindowA(nullptr, TITLE)) {
    Log("already running");
    return 0;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = "QMMusicWindow";
  if (!RegisterClassA(&wc)) return 1;
  // A top-level window that is never shown: only its title is looked for.
  HWND wnd = CreateWindowA(wc.lpszClassName, TITLE, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!wnd) return 1;
  Log("started");
  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  Log("ended");
  return 0;
}
