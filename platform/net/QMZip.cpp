/*
 * Expands compressed messages through a library bound at run time: QMDecompressPacket hands
 * ZipUncompress to ExpandMessage as its callback, and each call makes sure of the binding first.
 */
#include "platform/net/QMZip.h"

#include "platform/draw/LibraryBinding.h"

namespace {

// zlib's form of both exports.
typedef int(__cdecl* ZipFn)(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen);

// The values index ZIP_EXPORT_NAMES, so both lists must keep the same order.
enum { ZIP_COMPRESS, ZIP_UNCOMPRESS, ZIP_EXPORTS };
const char* const ZIP_EXPORT_NAMES[ZIP_EXPORTS] = {"compress", "uncompress"};

CLibraryBinding& Binding() {
  static CLibraryBinding s_binding("QMZip.dll", ZIP_EXPORT_NAMES, ZIP_EXPORTS, ZIP_EXPORTS);
  return s_binding;
}

}  // namespace

int QMLoadZipDll() { return Binding().Load(); }

int ZipUncompress(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen) {
  // Zlib reports success as 0, so -1 reads as a failed expansion.
  if (!QMLoadZipDll()) return -1;
  return Binding().Get<ZipFn>(ZIP_UNCOMPRESS)(dest, destLen, src, srcLen);
}

CQMMessage QMDecompressPacket(const CQMMessage& msg) {
  CQMMessage out;
  if (ExpandMessage(msg, ZipUncompress, &out) != ExpandResult::EXPAND_OK) return CQMMessage();
  return out;
}
