/*
 * Binds the JPEG and PNG libraries separately on first use and forwards decode and write calls to
 * them. Each forwarding function has to load its library before fetching an export from the
 * binding.
 */
#include "platform/draw/QMImageLibrary.h"

#include "platform/draw/QMJpgApi.h"
#include "platform/draw/LibraryBinding.h"
#include "platform/draw/QMPngApi.h"

namespace {

CLibraryBinding& Jpg() {
  // The export count is passed twice, as total and as required number, so one absent export makes
  // the whole library unavailable.
  static CLibraryBinding binding(JPG_LIBRARY, JPG_EXPORTS, JPG_EXPORT_COUNT, JPG_EXPORT_COUNT);
  return binding;
}

CLibraryBinding& Png() {
  static CLibraryBinding binding(PNG_LIBRARY, PNG_EXPORTS, PNG_EXPORT_COUNT, PNG_EXPORT_COUNT);
  return binding;
}

}  // namespace

int QMLoadJpgDll() { return Jpg().Load(); }

int QMLoadPngDll() { return Png().Load(); }

int QMLoadJpgFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height) {
  // The outputs are not written on this path, so callers should preset them, as DecodeImageBytes
  // does.
  if (!QMLoadJpgDll()) return 0;
  return Jpg().Get<LoadJpgFromMemFn>(JPG_LOAD_JPG_FROM_MEM)(bytes, count, bitmap, palette, width, height);
}

int QMLoadPNGFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height) {
  if (!QMLoadPngDll()) return 0;
  return Png().Get<LoadPNGFromMemFn>(PNG_LOAD_PNG_FROM_MEM)(bytes, count, bitmap, palette, width, height);
}

// The block is passed on as it is and is not freed here.
int QMWriteDibToJpeg(HGLOBAL dib, const char* path, int quality) {
  if (!QMLoadJpgDll()) return 0;
  return Jpg().Get<WriteDibToJpegFn>(JPG_WRITE_DIB_TO_JPEG)(dib, path, quality);
}
