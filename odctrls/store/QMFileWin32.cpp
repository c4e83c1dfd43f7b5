// The system pieces of the storage's file access on Windows.
#include <windows.h>
#include <io.h>

#include <cstdio>

#include "odctrls/store/QMFile.h"

bool QMPlatformProgramPath(char* buffer, size_t size) {
  if (size < 2) return false;
  DWORD n = GetModuleFileNameA(NULL, buffer, static_cast<DWORD>(size));
  // A return equal to size means that the path was cut, so only lengths up to size - 1 pass and
  // buffer[n] stays inside the buffer.
  if (n == 0 || n >= size) return false;
  buffer[n] = 0;
  return true;
}

bool QMPlatformTruncate(void* stdioFile, int64_t size) {
  return _chsize_s(_fileno(static_cast<FILE*>(stdioFile)), size) == 0;
}

// Uses the 64-bit call, as long has 32 bits on Windows.
bool QMPlatformSeek(void* stdioFile, int64_t offset) {
  return _fseeki64(static_cast<FILE*>(stdioFile), offset, SEEK_SET) == 0;
}

int64_t QMPlatformTell(void* stdioFile) { return _ftelli64(static_cast<FILE*>(stdioFile)); }
