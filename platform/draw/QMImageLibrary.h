// The lazy bindings of the platform's JPEG and PNG libraries. Each loads its
// library on first use and answers 0 while it is not available; a library
// that failed once is not tried again.
#pragma once

#include <windows.h>

// 1 when the library and all its exports are present.
int QMLoadJpgDll();
int QMLoadPngDll();

// Decode into a bitmap, an optional palette, a width and a height (nonzero =
// decoded); the caller owns the bitmap and the palette.
int QMLoadJpgFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height);
int QMLoadPNGFromMem(const void* bytes, DWORD count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                     int* height);
// Writes a packed DIB (global block) as a JPEG file; nonzero on success.
int QMWriteDibToJpeg(HGLOBAL dib, const char* path, int quality);
