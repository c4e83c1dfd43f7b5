// Binds "QMCompress.dll" from the program's own folder (never from the
// current folder by search order).
#include <windows.h>

#include <cstring>

#include "odctrls/store/QMCompress.h"
#include "odctrls/store/QMFile.h"

bool QMPlatformBindCompress(QMZipCompressFn* compress, QMZipUncompressFn* uncompress) {
  static const char kName[] = "QMCompress.dll";
  char path[MAX_PATH];
  if (!QMPlatformProgramPath(path, sizeof path)) return false;
  char* slash = std::strrchr(path, '\\');
  size_t folder = slash ? static_cast<size_t>(slash - path + 1) : 0;
  if (folder + sizeof kName > MAX_PATH) return false;
  std::memcpy(path + folder, kName, sizeof kName);
  HMODULE module = LoadLibraryA(path);
  if (!module) return false;
  *compress = reinterpret_cast<QMZipCompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPCompress")));
  *uncompress =
      reinterpret_cast<QMZipUncompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPUncompress")));
  if (*compress && *uncompress) return true;
  FreeLibrary(module);
  *compress = nullptr;
  *uncompress = nullptr;
  return false;
}
