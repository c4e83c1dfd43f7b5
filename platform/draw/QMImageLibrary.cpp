#include "platform/draw/QMImageLibrary.h"

#include "platform/draw/QMJpgApi.h"
#include "platform/draw/QMLibraryBinding.h"
#include "platform/draw/QMPngApi.h"

namespace {

CQMLibraryBinding& Jpg() {
  static CQMLibraryBinding binding(kQMJpgLibrary, kQMJpgExports, kQMJpgExportCount, kQMJpgExportCount);
  return binding;
}

CQMLibraryBinding& Png() {
  static CQMLibraryBinding binding(kQMPngLibrary, kQMPngExports, kQMPngExportCount, kQMPngExportCount);
  return binding;
}

}  // namespace

int QMLoadJpgDll() { return Jpg().Load(); }

int QMLoadPngDll() { return Png().Load(); }

int QMLoadJpgFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height) {
  if (!QMLoadJpgDll()) return 0;
  return Jpg().Get<QMLoadJpgFromMemFn>(kQMJpgLoadJpgFromMem)(bytes, count, bitmap, palette, width, height);
}

int QMLoadPNGFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height) {
  if (!QMLoadPngDll()) return 0;
  return Png().Get<QMLoadPNGFromMemFn>(kQMPngLoadPNGFromMem)(bytes, count, bitmap, palette, width, height);
}

int QMWriteDibToJpeg(HGLOBAL dib, const char* path, int quality) {
  if (!QMLoadJpgDll()) return 0;
  return Jpg().Get<QMWriteDibToJpegFn>(kQMJpgWriteDibToJpeg)(dib, path, quality);
}
