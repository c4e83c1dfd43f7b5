// The box answerer: a small test tool that finds the message boxes of a
// process and presses a chosen button of each, so that unattended runs get
// past boxes that wait for a click. The platform's boxes are told by their
// controls (text 29811, buttons 29714-29716, reply fields 29852-29853),
// the system's by theirs. Each box it sees is written as one line
//
//   <title>|<text>|<button captions, '/' between>|<owner's title>|<what was done>
//
// to standard output and to the log file when one is given (the bytes as
// the box holds them). A button is pressed by posting its command, as a
// skinned button does.
//
//   boxanswer --pid N [--button ID] [--buttons ID,ID,...] [--reply TEXT]
//             [--reply2 TEXT] [--count N] [--timeout MS] [--log FILE]
//             [--switch-window] [--close-on FILE]
//
//   --pid      the process whose boxes are answered; the answerer ends
//              when that process ends
//   --button   the control id pressed in every box (default 1, IDOK; 2
//              IDCANCEL, 6 IDYES, 7 IDNO; 29714-29716 the platform box's
//              buttons); a box without it gets its first button (a
//              platform box) or IDCANCEL (a system box)
//   --buttons  the control id for each box in turn (the last one repeats);
//              0 leaves that box to its count-down
//   --reply    text put into the platform box's first reply field (and
//   --reply2   its second) before the button is pressed
//   --count    end after N boxes (default 1; 0: until the timeout)
//   --timeout  end after MS milliseconds (default 30000)
//   --switch-window  also stand as the portal's window "switch window" and
//              log each message 0x1212 it gets as "0x1212|<wParam>|<lParam>"
//   --close-on whenever FILE exists: remove it and ask the process's
//              visible top-level windows to close (WM_CLOSE, as the caption's
//              close button does), logged as "close|<window title>"
// Exit code: 0 when count boxes were seen (or count is 0), 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/wine_box.h"

namespace {

const int PLATFORM_TEXT = 29811;
const int PLATFORM_BUTTONS[] = {29714, 29715, 29716};
const int PLATFORM_REPLY1 = 29852;
const int PLATFORM_REPLY2 = 29853;
const int WAIT_DIALOG_TEXT = 29803;  // the wait dialog is no box: it goes by itself
const UINT SWITCH_MESSAGE = 0x1212;

struct Options {
  DWORD pid = 0;
  std::vector<int> buttons{IDOK};
  const char* reply1 = nullptr;
  const char* reply2 = nullptr;
  int count = 1;
  DWORD timeout = 30000;
  const char* log = nullptr;
  bool switchWindow = false;
  const char* closeOn = nullptr;
};

FILE* g_log = nullptr;

void WriteLine(const std::string& line) {
  const std::string l = line + "\n";
  std::fwrite(l.data(), 1, l.size(), stdout);
  std::fflush(stdout);
  if (g_log) {
    std::fwrite(l.data(), 1, l.size(), g_log);
    std::fflush(g_log);
  }
}

std::string WindowText(HWND hwnd) {
  char text[1024] = {0};
  if (hwnd) GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

struct BoxSearch {
  DWORD process;
  HWND box;
};

BOOL CALLBACK MatchBox(HWND hwnd, LPARAM param) {
  BoxSearch* s = reinterpret_cast<BoxSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[16] = {0};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (pid == s->process && IsWindowVisible(hwnd) && std::strcmp(cls, "#32770") == 0 &&
      !GetDlgItem(hwnd, WAIT_DIALOG_TEXT)) {
    s->box = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The first visible box of the process (a dialog-class window that is not
// the wait dialog), or NULL.
HWND FindBox(DWORD process) {
  BoxSearch search = {process, NULL};
  EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
  return search.box;
}

BOOL CALLBACK CloseTopLevel(HWND hwnd, LPARAM param) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == static_cast<DWORD>(param) && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER)) {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    WriteLine("close|" + WindowText(hwnd));
  }
  return TRUE;
}

bool IsPlatformBox(HWND box) { return GetDlgItem(box, PLATFORM_TEXT) && GetDlgItem(box, PLATFORM_BUTTONS[0]); }

struct ButtonList {
  std::vector<std::pair<int, std::string>> items;
};

BOOL CALLBACK CollectButton(HWND hwnd, LPARAM param) {
  char cls[16] = {0};
  GetClassNameA(hwnd, cls, sizeof cls);
  if (lstrcmpiA(cls, "Button") == 0 && IsWindowVisible(hwnd))
    reinterpret_cast<ButtonList*>(param)->items.push_back({GetDlgCtrlID(hwnd), WindowText(hwnd)});
  return TRUE;
}

void Answer(HWND box, int id, const Options& o) {
  const bool platform = IsPlatformBox(box);
  const std::string text = platform ? WindowText(GetDlgItem(box, PLATFORM_TEXT)) : veko_test::DialogBoxText(box);
  ButtonList buttons;
  EnumChildWindows(box, CollectButton, reinterpret_cast<LPARAM>(&buttons));
  std::string captions;
  for (const auto& b : buttons.items) captions += (captions.empty() ? "" : "/") + b.second;
  const std::string owner = WindowText(GetWindow(box, GW_OWNER));
  std::string done = "left";
  HWND button = NULL;
  if (id != 0) {
    button = GetDlgItem(box, id);
    if (!button) {
      id = platform ? PLATFORM_BUTTONS[0] : IDCANCEL;
      button = GetDlgItem(box, id);
    }
    if (platform && o.reply1 && GetDlgItem(box, PLATFORM_REPLY1)) SetDlgItemTextA(box, PLATFORM_REPLY1, o.reply1);
    if (platform && o.reply2 && GetDlgItem(box, PLATFORM_REPLY2)) SetDlgItemTextA(box, PLATFORM_REPLY2, o.reply2);
    done = "pressed " + std::to_string(id);
  }
  // One line a box: a line break inside the text is written "\\n" ("\\r").
  // It is written before the button is pressed: what the program does on
  // the press (a reply to its server) can then never be seen before it.
  std::string flat;
  for (char c : text) flat += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
  WriteLine(WindowText(box) + "|" + flat + "|" + captions + "|" + owner + "|" + done);
  if (id != 0) PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // The next box is not this one still closing (a box left to its
  // count-down is waited for as long as it takes).
  const DWORD wait = id == 0 ? 120000 : 2000;
  const DWORD start = GetTickCount();
  while (IsWindow(box) && IsWindowVisible(box) && GetTickCount() - start < wait) Sleep(10);
}

LRESULT CALLBACK SwitchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == SWITCH_MESSAGE) {
    WriteLine("0x1212|" + std::to_string(static_cast<unsigned>(wParam)) + "|" +
              std::to_string(static_cast<unsigned long>(lParam)));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND MakeSwitchWindow() {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SwitchWindowProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "VekoSwitchWindow";
  RegisterClassA(&wc);
  return CreateWindowA(wc.lpszClassName, "switch window", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL, wc.hInstance,
                       NULL);
}

std::vector<int> ParseList(const char* text) {
  std::vector<int> out;
  while (text && *text) {
    char* end = nullptr;
    out.push_back(static_cast<int>(std::strtol(text, &end, 10)));
    if (end == text) break;
    text = *end == ',' ? end + 1 : end;
  }
  if (out.empty()) out.push_back(IDOK);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    if (!std::strcmp(a, "--close-on")) {
      o.closeOn = i + 1 < argc ? argv[++i] : nullptr;
      continue;
    }
    if (!std::strcmp(a, "--switch-window")) {
      o.switchWindow = true;
      continue;
    }
    ++i;
    if (!std::strcmp(a, "--pid")) o.pid = static_cast<DWORD>(std::strtoul(v, nullptr, 10));
    else if (!std::strcmp(a, "--button")) o.buttons = {std::atoi(v)};
    else if (!std::strcmp(a, "--buttons")) o.buttons = ParseList(v);
    else if (!std::strcmp(a, "--reply")) o.reply1 = v;
    else if (!std::strcmp(a, "--reply2")) o.reply2 = v;
    else if (!std::strcmp(a, "--count")) o.count = std::atoi(v);
    else if (!std::strcmp(a, "--timeout")) o.timeout = static_cast<DWORD>(std::strtoul(v, nullptr, 10));
    else if (!std::strcmp(a, "--log")) o.log = v;
  }
  if (!o.pid) {
    std::fprintf(stderr,
                 "usage: boxanswer --pid N [--button ID] [--buttons ID,...] [--reply TEXT] [--reply2 TEXT] "
                 "[--count N] [--timeout MS] [--log FILE] [--switch-window] [--close-on FILE]\n");
    return 2;
  }
  g_log = o.log ? std::fopen(o.log, "ab") : nullptr;
  HWND switchWindow = o.switchWindow ? MakeSwitchWindow() : NULL;
  if (o.switchWindow) WriteLine(switchWindow ? "switch window up" : "switch window failed");
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, o.pid);
  const DWORD start = GetTickCount();
  int done = 0;
  while ((o.count == 0 || done < o.count) && GetTickCount() - start < o.timeout) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    if (HWND box = FindBox(o.pid)) {
      // Let the box finish laying out its text.
      Sleep(50);
      const size_t k = static_cast<size_t>(done) < o.buttons.size() ? static_cast<size_t>(done) : o.buttons.size() - 1;
      Answer(box, o.buttons[k], o);
      ++done;
      continue;
    }
    if (process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0) break;
    if (o.closeOn && DeleteFileA(o.closeOn)) EnumWindows(CloseTopLevel, static_cast<LPARAM>(o.pid));
    Sleep(20);
  }
  // Messages posted just before the process ended.
  MSG msg;
  while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  if (process) CloseHandle(process);
  if (switchWindow) DestroyWindow(switchWindow);
  if (g_log) std::fclose(g_log);
  return (o.count == 0 || done >= o.count) ? 0 : 1;
}
