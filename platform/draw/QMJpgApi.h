// The exports of the JPEG library "QMJPG.dll", shared by the library and its
// binding: names, calling convention (the C one) and argument lists. Data
// handles are global memory blocks holding a packed DIB (header, pixels) of
// 24 bits per pixel, bottom-up; the library allocates them, FreeDataHandle
// frees them.
#pragma once

#include <windows.h>

#define QMJPG_CALL __cdecl

extern "C" {
// Decodes into a screen-compatible bitmap (caller owns); the palette is null
// on a screen of more than 8 bits per pixel. Nonzero when decoded.
typedef int(QMJPG_CALL* QMLoadJpgFromMemFn)(const void* bytes, DWORD count, HBITMAP* bitmap,
                                            HPALETTE* palette, int* width, int* height);
typedef int(QMJPG_CALL* QMLoadJpgFileFn)(const char* path, HBITMAP* bitmap, HPALETTE* palette, int* width,
                                         int* height);
typedef HGLOBAL(QMJPG_CALL* QMLoadJpgImageDataFromMemFn)(const void* bytes, DWORD count, int* width,
                                                         int* height);
typedef HGLOBAL(QMJPG_CALL* QMLoadJpgFileImageDataFn)(const char* path, int* width, int* height);
// Writes a packed BI_RGB DIB of 1, 4, 8, 16, 24 or 32 bits (in a global
// block) as a JPEG file at the quality given (1 to 100); nonzero on success.
typedef int(QMJPG_CALL* QMWriteDibToJpegFn)(HGLOBAL dib, const char* path, int quality);
typedef int(QMJPG_CALL* QMWriteBitmapToJpegFn)(HBITMAP bitmap, const char* path, int quality);
// The JPEG bytes in a new global block (*size bytes), or null.
typedef HGLOBAL(QMJPG_CALL* QMWriteDibToJpegMEMFn)(HGLOBAL dib, int quality, DWORD* size);
typedef void*(QMJPG_CALL* QMGetPointerFromHandleLockFn)(HGLOBAL data);
typedef int(QMJPG_CALL* QMUnLockDataHandleFn)(HGLOBAL data);
typedef int(QMJPG_CALL* QMFreeDataHandleFn)(HGLOBAL data);
}

inline constexpr const char kQMJpgLibrary[] = "QMJPG.dll";
// In the order they are bound; all are required.
enum {
  kQMJpgLoadJpgFileImageData,
  kQMJpgLoadJpgImageDataFromMem,
  kQMJpgLoadJpgFile,
  kQMJpgLoadJpgFromMem,
  kQMJpgWriteBitmapToJpeg,
  kQMJpgWriteDibToJpeg,
  kQMJpgWriteDibToJpegMEM,
  kQMJpgGetPointerFromHandleLock,
  kQMJpgUnLockDataHandle,
  kQMJpgFreeDataHandle,
  kQMJpgExportCount
};
inline constexpr const char* kQMJpgExports[kQMJpgExportCount] = {
    "LoadJpgFileImageData", "LoadJpgImageDataFromMem", "LoadJpgFile", "LoadJpgFromMem",
    "WriteBitmapToJpeg", "WriteDibToJpeg", "WriteDibToJpegMEM", "GetPointerFromHandleLock",
    "UnLockDataHandle", "FreeDataHandle"};
