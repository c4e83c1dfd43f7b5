// The portal's launcher as the end-to-end tests need it: starts a program,
// optionally handing it its launch block through a named file mapping, says
// the program's process id on standard output ("pid N") and ends with the
// program's exit code ("exit N").
//
//   e2e_launcher [--mapping NAME --block FILE] [--cwd DIR] [--timeout MS] -- PROGRAM [ARGS...]
//
// A program still running after the time-out (default 120 s) is ended
// ("timeout") with exit code 99.
// With --mapping the first bytes of FILE (at least the launch block's 496)
// fill a mapping named NAME, which stays open while the program runs, and
// the program gets NAME as its one argument (the ARGS are ignored).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const DWORD LAUNCH_BLOCK_SIZE = 496;

// One argument quoted the way the runtime splits a command line.
std::string Quote(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t slashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++slashes;
      continue;
    }
    out.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
    slashes = 0;
    out += c;
  }
  out.append(2 * slashes, '\\');
  return out + "\"";
}

bool ReadFileBytes(const char* path, std::vector<char>* out) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mapping = nullptr;
  const char* block = nullptr;
  const char* cwd = nullptr;
  DWORD timeout = 120000;
  int i = 1;
  for (; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--")) {
      ++i;
      break;
    }
    if (i + 1 >= argc) break;
    if (!std::strcmp(argv[i], "--mapping")) mapping = argv[++i];
    else if (!std::strcmp(argv[i], "--block")) block = argv[++i];
    else if (!std::strcmp(argv[i], "--cwd")) cwd = argv[++i];
    else if (!std::strcmp(argv[i], "--timeout")) timeout = static_cast<DWORD>(std::strtoul(argv[++i], nullptr, 10));
  }
  if (i >= argc || (mapping && !block)) {
    std::fprintf(stderr, "usage: e2e_launcher [--mapping NAME --block FILE] [--cwd DIR] -- PROGRAM [ARGS...]\n");
    return 2;
  }
  HANDLE hMap = NULL;
  std::string command = Quote(argv[i]);
  if (mapping) {
    std::vector<char> bytes;
    if (!ReadFileBytes(block, &bytes) || bytes.size() < LAUNCH_BLOCK_SIZE) {
      std::fprintf(stderr, "e2e_launcher: %s does not hold a launch block\n", block);
      return 2;
    }
    hMap = CreateFileMappingA(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, LAUNCH_BLOCK_SIZE, mapping);
    void* view = hMap ? MapViewOfFile(hMap, FILE_MAP_WRITE, 0, 0, LAUNCH_BLOCK_SIZE) : NULL;
    if (!view) {
      std::fprintf(stderr, "e2e_launcher: no mapping %s (%lu)\n", mapping, GetLastError());
      return 2;
    }
    std::memcpy(view, bytes.data(), LAUNCH_BLOCK_SIZE);
    UnmapViewOfFile(view);
    command += " " + Quote(mapping);
  } else {
    for (int k = i + 1; k < argc; ++k) command += " " + Quote(argv[k]);
  }
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  if (!CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, 0, NULL, cwd, &si, &pi)) {
    std::fprintf(stderr, "e2e_launcher: %s did not start (%lu)\n", argv[i], GetLastError());
    return 2;
  }
  std::printf("pid %lu\n", pi.dwProcessId);
  std::fflush(stdout);
  DWORD code = 0;
  if (WaitForSingleObject(pi.hProcess, timeout) != WAIT_OBJECT_0) {
    std::printf("timeout\n");
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  GetExitCodeProcess(pi.hProcess, &code);
  std::printf("exit %lu\n", code);
  std::fflush(stdout);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (hMap) CloseHandle(hMap);
  return static_cast<int>(code);
}
