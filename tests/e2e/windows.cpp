// The top-level windows of a running process as the system sees them, for
// the scenarios that check which of the program's windows show and where.
//
//   e2e_windows PID
//
// Prints one line per top-level window of the process (pop-ups included):
//
//   <title>|<visible 0 or 1>|<left>,<top>,<right>,<bottom>|<owner's title>
//
// (the title's bytes as the window holds them; a line break in it is written
// as a space). Exit code 1 when the process has no window.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Text(HWND wnd) {
  char text[256] = {0};
  if (wnd) GetWindowTextA(wnd, text, sizeof text);
  std::string s = text;
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '|') c = ' ';
  return s;
}

struct Search {
  DWORD process;
  int found;
};

BOOL CALLBACK Print(HWND wnd, LPARAM param) {
  Search* s = reinterpret_cast<Search*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(wnd, &pid);
  if (pid != s->process) return TRUE;
  RECT r = {0, 0, 0, 0};
  GetWindowRect(wnd, &r);
  std::printf("%s|%d|%ld,%ld,%ld,%ld|%s\n", Text(wnd).c_str(), IsWindowVisible(wnd) ? 1 : 0, r.left, r.top, r.right,
              r.bottom, Text(GetWindow(wnd, GW_OWNER)).c_str());
  ++s->found;
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_windows PID\n");
    return 2;
  }
  Search search = {static_cast<DWORD>(std::strtoul(argv[1], NULL, 10)), 0};
  EnumWindows(Print, reinterpret_cast<LPARAM>(&search));
  std::fflush(stdout);
  return search.found ? 0 : 1;
}
