#include "platform/draw/QMPath.h"

#include <cstring>

#include "base/GbkText.h"
#include "platform/services/QMUtil.h"

BOOL QMGetModuleDir(char* buffer) {
  if (!buffer) return FALSE;
  char path[MAX_PATH] = {0};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    buffer[0] = '\0';
    return FALSE;
  }
  StripFileName(path);
  std::memcpy(buffer, path, std::strlen(path) + 1);
  return TRUE;
}

BOOL QMDirectoryExists(const char* path) {
  if (!path || !*path) return FALSE;
  const DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

namespace {

// Makes the folder named by the first len bytes of path unless it exists.
bool EnsureLevel(char* path, size_t len) {
  if (len == 0) return true;
  const char saved = path[len];
  path[len] = '\0';
  bool ok = QMDirectoryExists(path) || CreateDirectoryA(path, nullptr) || QMDirectoryExists(path);
  // A drive ("C:") cannot be created; it is checked with the levels below
  // it.
  if (!ok && len >= 2 && path[len - 1] == ':') ok = true;
  path[len] = saved;
  return ok;
}

}  // namespace

BOOL QMCreateDirectories(const char* path) {
  if (!path || !*path) return FALSE;
  const size_t length = std::strlen(path);
  if (length >= MAX_PATH) return FALSE;
  char buffer[MAX_PATH];
  std::memcpy(buffer, path, length + 1);
  for (char* p = buffer; *p; p = GbkNext(p)) {  // a trail byte may look like a backslash
    if (*p == '\\' && !EnsureLevel(buffer, static_cast<size_t>(p - buffer))) return FALSE;
  }
  if (!EnsureLevel(buffer, length)) return FALSE;
  return QMDirectoryExists(buffer);
}
