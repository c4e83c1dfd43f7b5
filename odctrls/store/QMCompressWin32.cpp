// Binds "QMCompress.dll" from the program's own folder (never from the
// current folder by search order).
#include <windows.h>

#include <cstring>

#include "base/GbkText.h"
#include "odctrls/store/QMCompress.h"
#include "odctrls/store/StoreFile.h"

// On success the module is never freed here, because the returned pointers lead into it.
bool PlatformBindCompress(ZipCompressFn* compress, ZipUncompressFn* uncompress) {
  static const char LIBRARY_NAME[] = "QMCompress.dll";
  char path[MAX_PATH];
  if (!PlatformProgramPath(path, sizeof path)) return false;
  // In GBK the second byte of a character can equal the backslash, so a plain byte search could
  // cut the path inside a character.
  const char* slash = GbkFindLastChar(path, std::strlen(path), '\\');
  size_t folder = slash ? static_cast<size_t>(slash - path + 1) : 0;
  // sizeof counts the terminating zero: a 7-character folder needs 7 + 15 bytes.
  if (folder + sizeof LIBRARY_NAME > MAX_PATH) return false;
  std::memcpy(path + folder, LIBRARY_NAME, sizeof LIBRARY_NAME);
  HMODULE module = LoadLibraryA(path);
  if (!module) return false;
  *compress = reinterpret_cast<ZipCompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPCompress")));
  *uncompress =
      reinterpret_cast<ZipUncompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPUncompress")));
  if (*compress && *uncompress) return true;
  // With either export missing, the library is released and both pointers are cleared.
  FreeLibrary(module);
  *compress = nullptr;
  *uncompress = nullptr;
  return false;
}
