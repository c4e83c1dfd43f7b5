// Stand-in for the platform's PNG library over stb_image (decoding; alpha is
// dropped, the colour kept) and stb_image_write (encoding).
#include <windows.h>

#include <vector>

#include "platform/draw/FileBytes.h"
#include "platform/draw/QMPngApi.h"
#include "standins/StbImage/StbImage.h"

extern "C" {

// Decodes PNG from memory or a file into a bitmap, and encodes a bitmap or a DIB block into a PNG
// block or file. Both loaders end in StbDecodeToBitmap; the writers first bring their source into
// StbPixels, then encode it and hand over the bytes. Nothing is kept between calls.
__declspec(dllexport) int PNG_CALL LoadPNGFromMem(const void* bytes, DWORD count, HBITMAP* bitmap,
                                                    HPALETTE* palette, int* width, int* height) {
  return StbDecodeToBitmap(bytes, count, bitmap, palette, width, height);
}

__declspec(dllexport) int PNG_CALL LoadPNGFile(const char* path, HBITMAP* bitmap, HPALETTE* palette,
                                                 int* width, int* height) {
  std::vector<uint8_t> bytes;
  // Returns before the decoder runs, so the results stay as they were.
  if (!ReadFileBytes(path, 0, 0, &bytes)) return 0;
  return StbDecodeToBitmap(bytes.data(), bytes.size(), bitmap, palette, width, height);
}

__declspec(dllexport) HGLOBAL PNG_CALL WriteBmpToPNGMem(HBITMAP bitmap, DWORD* size) {
  StbPixels pixels;
  std::vector<uint8_t> png;
  // Either failure returns null without writing size; the block from a successful call belongs to
  // the caller.
  if (!StbFromBitmap(bitmap, &pixels) || !StbEncodePng(pixels, &png)) return nullptr;
  return StbToGlobal(png, size);
}

__declspec(dllexport) int PNG_CALL WriteBmpToPNGFile(HBITMAP bitmap, const char* path) {
  StbPixels pixels;
  std::vector<uint8_t> png;
  // Writing comes last, so a picture that cannot be read or encoded does not touch the path.
  return StbFromBitmap(bitmap, &pixels) && StbEncodePng(pixels, &png) && StbWriteFile(path, png);
}

// Differs from WriteBmpToPNGMem only in its source, a global block holding a DIB.
__declspec(dllexport) HGLOBAL PNG_CALL WriteImageDataToPNGMem(HGLOBAL dib, DWORD* size) {
  StbPixels pixels;
  std::vector<uint8_t> png;
  if (!StbFromDib(dib, &pixels) || !StbEncodePng(pixels, &png)) return nullptr;
  return StbToGlobal(png, size);
}

}  // extern "C"

// The exports keep the calling forms the binding expects.
static const LoadPNGFromMemFn FORM1 = &LoadPNGFromMem;
// A changed signature or calling convention fails to compile here.
static const LoadPNGFileFn FORM2 = &LoadPNGFile;
static const WriteBmpToPNGMemFn FORM3 = &WriteBmpToPNGMem;
static const WriteBmpToPNGFileFn FORM4 = &WriteBmpToPNGFile;
static const WriteImageDataToPNGMemFn FORM5 = &WriteImageDataToPNGMem;
