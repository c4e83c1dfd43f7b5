// Stand-in for the platform's JPEG library over stb_image (decoding) and
// stb_image_write (encoding at the quality given). Data handles are movable
// global blocks holding a packed 24-bit DIB.
#include <windows.h>

#include <vector>

#include "platform/draw/FileBytes.h"
#include "platform/draw/QMJpgApi.h"
#include "standins/StbImage/StbImage.h"

namespace {

HGLOBAL DecodeToData(const void* bytes, size_t count, int* width, int* height) {
  StbPixels pixels;
  if (!StbDecode(bytes, count, &pixels)) return nullptr;
  HGLOBAL dib = StbToDib(pixels);
  if (dib && width) *width = pixels.width;
  if (dib && height) *height = pixels.height;
  return dib;
}

}  // namespace

extern "C" {

__declspec(dllexport) int QMJPG_CALL LoadJpgFromMem(const void* bytes, DWORD count, HBITMAP* bitmap,
                                                    HPALETTE* palette, int* width, int* height) {
  return StbDecodeToBitmap(bytes, count, bitmap, palette, width, height);
}

__declspec(dllexport) int QMJPG_CALL LoadJpgFile(const char* path, HBITMAP* bitmap, HPALETTE* palette,
                                                 int* width, int* height) {
  std::vector<uint8_t> bytes;
  if (!QMReadFileBytes(path, 0, 0, &bytes)) return 0;
  return StbDecodeToBitmap(bytes.data(), bytes.size(), bitmap, palette, width, height);
}

__declspec(dllexport) HGLOBAL QMJPG_CALL LoadJpgImageDataFromMem(const void* bytes, DWORD count, int* width,
                                                                  int* height) {
  return DecodeToData(bytes, count, width, height);
}

__declspec(dllexport) HGLOBAL QMJPG_CALL LoadJpgFileImageData(const char* path, int* width, int* height) {
  std::vector<uint8_t> bytes;
  if (!QMReadFileBytes(path, 0, 0, &bytes)) return nullptr;
  return DecodeToData(bytes.data(), bytes.size(), width, height);
}

__declspec(dllexport) int QMJPG_CALL WriteDibToJpeg(HGLOBAL dib, const char* path, int quality) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  return StbFromDib(dib, &pixels) && StbEncodeJpeg(pixels, quality, &jpeg) && StbWriteFile(path, jpeg);
}

__declspec(dllexport) int QMJPG_CALL WriteBitmapToJpeg(HBITMAP bitmap, const char* path, int quality) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  return StbFromBitmap(bitmap, &pixels) && StbEncodeJpeg(pixels, quality, &jpeg) && StbWriteFile(path, jpeg);
}

__declspec(dllexport) HGLOBAL QMJPG_CALL WriteDibToJpegMEM(HGLOBAL dib, int quality, DWORD* size) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  if (!StbFromDib(dib, &pixels) || !StbEncodeJpeg(pixels, quality, &jpeg)) return nullptr;
  return StbToGlobal(jpeg, size);
}

__declspec(dllexport) void* QMJPG_CALL GetPointerFromHandleLock(HGLOBAL data) {
  return data ? GlobalLock(data) : nullptr;
}

__declspec(dllexport) int QMJPG_CALL UnLockDataHandle(HGLOBAL data) {
  if (!data) return 0;
  GlobalUnlock(data);
  return 1;
}

__declspec(dllexport) int QMJPG_CALL FreeDataHandle(HGLOBAL data) { return data && GlobalFree(data) == nullptr; }

}  // extern "C"

// The exports keep the calling forms the binding expects.
static const QMLoadJpgFromMemFn kForm1 = &LoadJpgFromMem;
static const QMLoadJpgFileFn kForm2 = &LoadJpgFile;
static const QMLoadJpgImageDataFromMemFn kForm3 = &LoadJpgImageDataFromMem;
static const QMLoadJpgFileImageDataFn kForm4 = &LoadJpgFileImageData;
static const QMWriteDibToJpegFn kForm5 = &WriteDibToJpeg;
static const QMWriteBitmapToJpegFn kForm6 = &WriteBitmapToJpeg;
static const QMWriteDibToJpegMEMFn kForm7 = &WriteDibToJpegMEM;
static const QMGetPointerFromHandleLockFn kForm8 = &GetPointerFromHandleLock;
static const QMUnLockDataHandleFn kForm9 = &UnLockDataHandle;
static const QMFreeDataHandleFn kForm10 = &FreeDataHandle;
