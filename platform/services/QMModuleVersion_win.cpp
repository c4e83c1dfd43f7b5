// CQMModuleVersion's reading of files and of the registry.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/services/QMModuleVersion.h"
#include "platform/services/QMResource.h"

namespace {
// Only its address matters: it lies in whichever module this code is linked into, be it the
// program or a DLL.
const char OWN_MODULE_ANCHOR = 0;
}

HMODULE QMGetOwnModule() {
  MEMORY_BASIC_INFORMATION info;
  if (!::VirtualQuery(&OWN_MODULE_ANCHOR, &info, sizeof info)) return NULL;
  // For a mapped module, Windows uses the base address as its handle.
  return static_cast<HMODULE>(info.AllocationBase);
}

int QMGetPortalPath(LPCSTR keyName, char* buffer) {
  if (!buffer) return 0;
  buffer[0] = '\0';
  char key[256];
  std::snprintf(key, sizeof key, "Software\\Quillmarsh\\Game\\%s", keyName ? keyName : "");
  return SystemRegistrySource().GetString(key, "path", buffer, 260) ? 1 : 0;
}

int CQMModuleVersion::Load(LPCSTR path) {
  // This empties m_szFileName, so path must not point to that field of the same object.
  Clear();
  char own[MAX_PATH];
  if (!path) {
    const DWORD n = ::GetModuleFileNameA(QMGetOwnModule(), own, sizeof own);
    // A result equal to the buffer size means the path was cut.
    if (n == 0 || n >= sizeof own) return 0;
    path = own;
  }
  if (std::strlen(path) >= sizeof m_szFileName) return 0;
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return 0;
  uint8_t* block = new (std::nothrow) uint8_t[size];
  if (!block) return 0;
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT fixedSize = 0;
  if (!::GetFileVersionInfoA(path, 0, size, block) ||
      !::VerQueryValueA(block, "\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed ||
      fixedSize < sizeof(VS_FIXEDFILEINFO)) {
    delete[] block;
    return 0;
  }
  // The object takes the block only after all checks have passed; until then the failing exits
  // delete it themselves. fixed points into this block, so it must outlive the next call.
  m_pVersionBlock = block;
  SetVersion(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  std::strcpy(m_szFileName, path);
  return 1;
}

int CQMModuleVersion::LoadFromPortal(LPCSTR fileName, LPCSTR keyName) {
  char folder[260];
  if (!QMGetPortalPath(keyName ? keyName : "Share", folder)) {
    // Without this, a failed call would leave the previously loaded version in place.
    Clear();
    return 0;
  }
  char path[260];
  const int n = std::snprintf(path, sizeof path, "%s\\%s", folder, fileName ? fileName : "");
  // snprintf returns the length the whole path needs, so 260 or more means it was cut.
  if (n < 0 || n >= int(sizeof path)) {
    Clear();
    return 0;
  }
  return Load(path);
}
