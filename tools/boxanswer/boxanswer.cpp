// The box answerer: a small test tool that finds the message boxes of a
// process (or of any process) and presses a chosen button of each, so that
// unattended runs get past boxes that wait for a click. Each box it answers
// is written as one line, "<title>|<text>", to standard output and to the
// log file when one is given (the bytes as the box holds them).
//
//   boxanswer [--pid N] [--button ID] [--count N] [--timeout MS] [--log FILE]
//
//   --pid      only boxes of that process (default: any process)
//   --button   the control id pressed (default 1, IDOK; 2 IDCANCEL, 6 IDYES,
//              7 IDNO); a box without it gets IDCANCEL
//   --count    end after answering N boxes (default 1; 0: until the timeout)
//   --timeout  end after MS milliseconds (default 30000)
// Exit code: 0 when count boxes were answered (or count is 0), 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

struct Options {
  DWORD pid = 0;
  int button = IDOK;
  int count = 1;
  DWORD timeout = 30000;
  const char* log = nullptr;
};

struct Search {
  const Options* options;
  HWND found;
  const std::set<HWND>* answered;
};

bool IsBox(HWND hwnd) {
  char cls[32];
  return GetClassNameA(hwnd, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd);
}

BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
  Search* s = reinterpret_cast<Search*>(param);
  if (!IsBox(hwnd) || s->answered->count(hwnd)) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (s->options->pid && pid != s->options->pid) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// The box's text: its static controls, joined.
BOOL CALLBACK CollectText(HWND child, LPARAM param) {
  char cls[32];
  if (GetClassNameA(child, cls, sizeof cls) && _stricmp(cls, "Static") == 0) {
    char text[1024];
    const int n = GetWindowTextA(child, text, sizeof text);
    if (n > 0) {
      std::string* out = reinterpret_cast<std::string*>(param);
      if (!out->empty()) *out += ' ';
      out->append(text, static_cast<size_t>(n));
    }
  }
  return TRUE;
}

void Answer(HWND box, const Options& o, FILE* log) {
  char title[256] = {0};
  GetWindowTextA(box, title, sizeof title);
  std::string text;
  EnumChildWindows(box, CollectText, reinterpret_cast<LPARAM>(&text));
  const std::string line = std::string(title) + "|" + text + "\n";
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
  FILE* log = o.log ? std::fopen(o.log, "ab") : nullptr;
  std::set<HWND> answered;
  const DWORD start = GetTickCount();
  int done = 0;
  while ((o.count == 0 || done < o.count) && GetTickCount() - start < o.timeout) {
    Search s = {&o, NULL, &answered};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    if (s.found) {
      // Let the box finish laying out its text.
      Sleep(50);
      Answer(s.found, o, log);
      answered.insert(s.found);
      ++done;
    } else {
      Sleep(50);
    }
  }
  if (log) std::fclose(log);
  return (o.count == 0 || done >= o.count) ? 0 : 1;
}
