#include "platform/net/QMZip.h"

#include <windows.h>

#include <cstring>

#include "base/LogFile.h"
#include "platform/draw/QMPath.h"

namespace {

// zlib's form of both exports.
typedef int(__cdecl* ZipFn)(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen);

struct ZipBinding {
  CRITICAL_SECTION lock;
  HMODULE module = NULL;
  ZipFn compress = NULL;
  ZipFn uncompress = NULL;
  bool loggedMissing = false;
  ZipBinding() { InitializeCriticalSection(&lock); }
};

ZipBinding& Binding() {
  static ZipBinding s_binding;
  return s_binding;
}

ZipFn Export(HMODULE module, const char* name) {
  return reinterpret_cast<ZipFn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

int QMLoadZipDll() {
  ZipBinding& b = Binding();
  EnterCriticalSection(&b.lock);
  if (!b.module) {
    static const char kName[] = "\\QMZip.dll";
    char path[MAX_PATH] = {0};
    if (QMGetModuleDir(path) && std::strlen(path) + sizeof kName <= sizeof path) {
      std::strcat(path, kName);
      HMODULE module = LoadLibraryA(path);
      if (module) {
        b.compress = Export(module, "compress");
        b.uncompress = Export(module, "uncompress");
        if (b.compress && b.uncompress) {
          b.module = module;
        } else {
          b.compress = b.uncompress = NULL;
          FreeLibrary(module);
        }
      }
    }
    if (!b.module && !b.loggedMissing) {
      b.loggedMissing = true;
      g_LogFile.Log("【QMLoadZipDll】\"QMZip.dll\" with compress and uncompress is not in the program's folder");
    }
  }
  const int bound = b.module ? 1 : 0;
  LeaveCriticalSection(&b.lock);
  return bound;
}

int ZipUncompress(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen) {
  if (!QMLoadZipDll()) return -1;
  return Binding().uncompress(dest, destLen, src, srcLen);
}

CQMMessage QMDecompressPacket(const CQMMessage& msg) {
  CQMMessage out;
  if (ExpandMessage(msg, ZipUncompress, &out) != ExpandResult::EXPAND_OK) return CQMMessage();
  return out;
}
