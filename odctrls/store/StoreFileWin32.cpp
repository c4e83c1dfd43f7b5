// The system pieces of the storage's file access on Windows.
#include <windows.h>
#include <io.h>

#include <cstdio>

#include "odctrls/store/StoreFile.h"

bool PlatformProgramPath(char* buffer, size_t size) {
  if (size < 2) return false;
  DWORD n = GetModuleFileNameA(NULL, buffer, static_cast<DWORD>(size));
  // A path that does not fit is cut and reported as length size, so n >= size means a cut name.
  if (n == 0 || n >= size) return false;
  buffer[n] = 0;
  return true;
}

bool PlatformTruncate(void* stdioFile, int64_t size) {
  return _chsize_s(_fileno(static_cast<FILE*>(stdioFile)), size) == 0;
}

bool PlatformSeek(void* stdioFile, int64_t offset) {
  // The 64-bit call is needed because long, which fseek takes, has 32 bits on Windows.
  return _fseeki64(static_cast<FILE*>(stdioFile), offset, SEEK_SET) == 0;
}

int64_t PlatformTell(void* stdioFile) { return _ftelli64(static_cast<FILE*>(stdioFile)); }
