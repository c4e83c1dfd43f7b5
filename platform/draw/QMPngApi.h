// The exports of the PNG library "QMPNG.dll", shared by the library and its
// binding: names, calling convention (the C one) and argument lists. Image
// data is a packed DIB in a global block, as for the JPEG library.
#pragma once

#include <windows.h>

#define QMPNG_CALL __cdecl

extern "C" {
// Decodes into a screen-compatible bitmap (caller owns); alpha is dropped
// and the colour kept; the palette is null on a screen of more than 8 bits
// per pixel. Nonzero when decoded.
typedef int(QMPNG_CALL* QMLoadPNGFromMemFn)(const void* bytes, DWORD count, HBITMAP* bitmap,
                                            HPALETTE* palette, int* width, int* height);
typedef int(QMPNG_CALL* QMLoadPNGFileFn)(const char* path, HBITMAP* bitmap, HPALETTE* palette, int* width,
                                         int* height);
// PNG bytes of a bitmap or of a packed DIB, in a new global block of *size
// bytes, or null.
typedef HGLOBAL(QMPNG_CALL* QMWriteBmpToPNGMemFn)(HBITMAP bitmap, DWORD* size);
typedef int(QMPNG_CALL* QMWriteBmpToPNGFileFn)(HBITMAP bitmap, const char* path);
typedef HGLOBAL(QMPNG_CALL* QMWriteImageDataToPNGMemFn)(HGLOBAL dib, DWORD* size);
}

inline constexpr const char kQMPngLibrary[] = "QMPNG.dll";
enum {
  kQMPngLoadPNGFile,
  kQMPngLoadPNGFromMem,
  kQMPngWriteBmpToPNGMem,
  kQMPngWriteBmpToPNGFile,
  kQMPngWriteImageDataToPNGMem,
  kQMPngExportCount
};
inline constexpr const char* kQMPngExports[kQMPngExportCount] = {
    "LoadPNGFile", "LoadPNGFromMem", "WriteBmpToPNGMem", "WriteBmpToPNGFile", "WriteImageDataToPNGMem"};
