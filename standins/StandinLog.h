// The log the stand-in libraries keep of what they are told: a file named
// after the library beside it, one line a call, each with the process id.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/GbkText.h"

namespace standin {

// Puts "<folder of module>\<fileName>" into path; an empty path (no log)
// when the module's path cannot be read or the name would not fit.
inline void SetLogPathBeside(HMODULE module, const char* fileName, char (&path)[MAX_PATH]) {
  const DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  char* slash = n && n < MAX_PATH ? const_cast<char*>(GbkFindLastChar(path, n, '\\')) : nullptr;
  if (!slash || static_cast<size_t>(slash + 1 - path) + std::strlen(fileName) + 1 > MAX_PATH) {
    path[0] = 0;
    return;
  }
  std::strcpy(slash + 1, fileName);
}

// Appends one line to the log at path (nothing when it has none).
inline void AppendLogLine(const char* path, const char* format, va_list ap) {
  if (!path[0]) return;
  FILE* f = std::fopen(path, "a");
  if (!f) return;
  std::fprintf(f, "[%lu] ", GetCurrentProcessId());
  std::vfprintf(f, format, ap);
  std::fputc('\n', f);
  std::fclose(f);
}

}  // namespace standin
