// Stand-in for the platform's JPEG library over stb_image (decoding) and
// stb_image_write (encoding at the quality given). Data handles are movable
// global blocks holding a packed 24-bit DIB.
#include <windows.h>

#include <vector>

#include "platform/draw/FileBytes.h"
#include "platform/draw/QMJpgApi.h"
#include "standins/StbImage/StbImage.h"

namespace {

// Turns JPEG bytes into bitmaps or DIB blocks, and bitmaps or DIB blocks back into JPEG, with
// StbPixels as the step between when encoding. Loaders that return data go through DecodeToData,
// which writes the sizes only once the block exists and accepts null for either. The caller owns
// the block: it locks it with GetPointerFromHandleLock, reads it, calls UnLockDataHandle and ends
// with FreeDataHandle. No state is kept between calls.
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

__declspec(dllexport) int JPG_CALL LoadJpgFromMem(const void* bytes, DWORD count, HBITMAP* bitmap,
                                                    HPALETTE* palette, int* width, int* height) {
  return StbDecodeToBitmap(bytes, count, bitmap, palette, width, height);
}

__declspec(dllexport) int JPG_CALL LoadJpgFile(const char* path, HBITMAP* bitmap, HPALETTE* palette,
                                                 int* width, int* height) {
  std::vector<uint8_t> bytes;
  // An unreadable file ends the call here, with every result left as it was.
  if (!ReadFileBytes(path, 0, 0, &bytes)) return 0;
  return StbDecodeToBitmap(bytes.data(), bytes.size(), bitmap, palette, width, height);
}

__declspec(dllexport) HGLOBAL JPG_CALL LoadJpgImageDataFromMem(const void* bytes, DWORD count, int* width,
                                                                  int* height) {
  return DecodeToData(bytes, count, width, height);
}

__declspec(dllexport) HGLOBAL JPG_CALL LoadJpgFileImageData(const char* path, int* width, int* height) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, 0, 0, &bytes)) return nullptr;
  return DecodeToData(bytes.data(), bytes.size(), width, height);
}

__declspec(dllexport) int JPG_CALL WriteDibToJpeg(HGLOBAL dib, const char* path, int quality) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  // The chain stops at the first failure, so the path is not written to unless reading the DIB and
  // encoding it both worked.
  return StbFromDib(dib, &pixels) && StbEncodeJpeg(pixels, quality, &jpeg) && StbWriteFile(path, jpeg);
}

__declspec(dllexport) int JPG_CALL WriteBitmapToJpeg(HBITMAP bitmap, const char* path, int quality) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  return StbFromBitmap(bitmap, &pixels) && StbEncodeJpeg(pixels, quality, &jpeg) && StbWriteFile(path, jpeg);
}

// The block returned holds the encoded JPEG bytes, not a DIB. On a failure before the last step,
// size is not written.
__declspec(dllexport) HGLOBAL JPG_CALL WriteDibToJpegMEM(HGLOBAL dib, int quality, DWORD* size) {
  StbPixels pixels;
  std::vector<uint8_t> jpeg;
  if (!StbFromDib(dib, &pixels) || !StbEncodeJpeg(pixels, quality, &jpeg)) return nullptr;
  return StbToGlobal(jpeg, size);
}

// A movable block has no fixed address until it is locked, so the pointer is good only until the
// matching UnLockDataHandle.
__declspec(dllexport) void* JPG_CALL GetPointerFromHandleLock(HGLOBAL data) {
  return data ? GlobalLock(data) : nullptr;
}

__declspec(dllexport) int JPG_CALL UnLockDataHandle(HGLOBAL data) {
  if (!data) return 0;
  GlobalUnlock(data);
  // GlobalUnlock's own result is not passed on: it is also zero when the last lock has just been
  // released, which is no failure.
  return 1;
}

// GlobalFree returns null on success and the handle itself on failure, hence the comparison. A
// null handle gives 0.
__declspec(dllexport) int JPG_CALL FreeDataHandle(HGLOBAL data) { return data && GlobalFree(data) == nullptr; }

}  // extern "C"

// The exports keep the calling forms the binding expects.
static const LoadJpgFromMemFn FORM1 = &LoadJpgFromMem;
// Should an export and its binding type drift apart, these assignments stop the build.
static const LoadJpgFileFn FORM2 = &LoadJpgFile;
static const LoadJpgImageDataFromMemFn FORM3 = &LoadJpgImageDataFromMem;
static const LoadJpgFileImageDataFn FORM4 = &LoadJpgFileImageData;
static const WriteDibToJpegFn FORM5 = &WriteDibToJpeg;
static const WriteBitmapToJpegFn FORM6 = &WriteBitmapToJpeg;
static const WriteDibToJpegMEMFn FORM7 = &WriteDibToJpegMEM;
static const GetPointerFromHandleLockFn FORM8 = &GetPointerFromHandleLock;
static const UnLockDataHandleFn FORM9 = &UnLockDataHandle;
static const FreeDataHandleFn FORM10 = &FreeDataHandle;
