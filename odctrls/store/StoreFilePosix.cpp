// The system pieces of the storage's file access on hosts with POSIX files.
#include <cstdio>
#include <unistd.h>

#include "odctrls/store/StoreFile.h"

bool PlatformProgramPath(char* buffer, size_t size) {
  if (size < 2) return false;
  // readlink adds no terminator and cuts silently, so one byte is kept for the 0 and a result that
  // fills the rest is refused as possibly cut.
  ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
  if (n <= 0 || static_cast<size_t>(n) >= size - 1) return false;
  buffer[n] = 0;
  return true;
}

// Acts below the stdio buffer, so the caller must flush first.
bool PlatformTruncate(void* stdioFile, int64_t size) {
  return ftruncate(fileno(static_cast<FILE*>(stdioFile)), static_cast<off_t>(size)) == 0;
}

bool PlatformSeek(void* stdioFile, int64_t offset) {
  return fseeko(static_cast<FILE*>(stdioFile), static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t PlatformTell(void* stdioFile) { return static_cast<int64_t>(ftello(static_cast<FILE*>(stdioFile))); }
