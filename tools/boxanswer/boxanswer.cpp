// The box answerer: a small test tool that finds the message boxes of a
// process and presses a chosen button of each, so that
// unattended runs get past boxes that wait for a click. Each box it answers
// is written as one line, "<title>|<text>", to standard output and to the
// log file when one is given (the bytes as the box holds them).
//
//   boxanswer --pid N [--button ID] [--count N] [--timeout MS] [--log FILE]
//
//   --pid      the process whose boxes are answered
//   --button   the control id pressed (default 1, IDOK; 2 IDCANCEL, 6 IDYES,
//              7 IDNO); a box without it gets IDCANCEL
//   --count    end after answering N boxes (default 1; 0: until the timeout)
//   --timeout  end after MS milliseconds (default 30000)
// Exit code: 0 when count boxes were answered (or count is 0), 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/wine_box.h"

namespace {

struct Options {
  DWORD pid = 0;
  int button = IDOK;
  int count = 1;
  DWORD timeout = 30000;
  const char* log = nullptr;
};

void Answer(HWND box, const Options& o, FILE* log) {
  char title[256] = {0};
  GetWindowTextA(box, title, sizeof title);
  const std::string line = std::string(title) + "|" + veko_test::DialogBoxText(box) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  if (log) {
    std::fwrite(line.data(), 1, line.size(), log);
    std::fflush(log);
  }
  int id = o.button;
  HWND button = GetDlgItem(box, id);
  if (!button) {
    id = IDCANCEL;
    button = GetDlgItem(box, id);
  }
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // The next box is not this one still closing.
  for (int i = 0; i < 100 && IsWindow(box) && IsWindowVisible(box); ++i) Sleep(10);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const char* a = argv[i];
    const char* v = argv[i + 1];
    if (!std::strcmp(a, "--pid")) o.pid = static_cast<DWORD>(std::strtoul(v, nullptr, 10));
    else if (!std::strcmp(a, "--button")) o.button = std::atoi(v);
    else if (!std::strcmp(a, "--count")) o.count = std::atoi(v);
    else if (!std::strcmp(a, "--timeout")) o.timeout = static_cast<DWORD>(std::strtoul(v, nullptr, 10));
    else if (!std::strcmp(a, "--log")) o.log = v;
  }
  if (!o.pid) {
    std::fprintf(stderr, "usage: boxanswer --pid N [--button ID] [--count N] [--timeout MS] [--log FILE]\n");
    return 2;
  }
  FILE* log = o.log ? std::fopen(o.log, "ab") : nullptr;
  const DWORD start = GetTickCount();
  int done = 0;
  while ((o.count == 0 || done < o.count) && GetTickCount() - start < o.timeout) {
    if (HWND box = veko_test::FindDialogBox(o.pid)) {
      // Let the box finish laying out its text.
      Sleep(50);
      Answer(box, o, log);
      ++done;
    } else {
      Sleep(50);
    }
  }
  if (log) std::fclose(log);
  return (o.count == 0 || done >= o.count) ? 0 : 1;
}
