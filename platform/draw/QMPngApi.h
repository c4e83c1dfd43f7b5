// The exports of the PNG library "QMPNG.dll", shared by the library and its
// binding: names, calling convention (the C one) and argument lists. Image
// data is a packed DIB in a global block, as for the JPEG library.
#pragma once

#include <windows.h>

#define PNG_CALL __cdecl

extern "C" {
// Decodes into a screen-compatible bitmap (caller owns); alpha is dropped
// and the colour kept; the palette is null on a screen of more than 8 bits
// per pixel. Nonzero when decoded.
typedef int(PNG_CALL* LoadPNGFromMemFn)(const void* bytes, DWORD count, HBITMAP* bitmap,
                                            HPALETTE* palette, int* width, int* height);
typedef int(PNG_CALL* LoadPNGFileFn)(const char* path, HBITMAP* bitmap, HPALETTE* palette, int* width,
                                         int* height);
// PNG bytes of a bitmap or of a packed DIB, in a new global block of *size
// bytes, or null.
typedef HGLOBAL(PNG_CALL* WriteBmpToPNGMemFn)(HBITMAP bitmap, DWORD* size);
typedef int(PNG_CALL* WriteBmpToPNGFileFn)(HBITMAP bitmap, const char* path);
typedef HGLOBAL(PNG_CALL* WriteImageDataToPNGMemFn)(HGLOBAL dib, DWORD* size);
}

inline constexpr const char PNG_LIBRARY[] = "QMPNG.dll";
enum {
  PNG_LOAD_PNG_FILE,
  PNG_LOAD_PNG_FROM_MEM,
  PNG_WRITE_BMP_TO_PNG_MEM,
  PNG_WRITE_BMP_TO_PNG_FILE,
  PNG_WRITE_IMAGE_DATA_TO_PNG_MEM,
  PNG_EXPORT_COUNT
};
inline constexpr const char* PNG_EXPORTS[PNG_EXPORT_COUNT] = {
    "LoadPNGFile", "LoadPNGFromMem", "WriteBmpToPNGMem", "WriteBmpToPNGFile", "WriteImageDataToPNGMem"};
