// The exports of the JPEG library "QMJPG.dll", shared by the library and its
// binding: names, calling convention (the C one) and argument lists. Data
// handles are global memory blocks holding a packed DIB (header, pixels) of
// 24 bits per pixel, bottom-up; the library allocates them, FreeDataHandle
// frees them.
#pragma once

#include <windows.h>

#define JPG_CALL __cdecl

extern "C" {
// Decodes into a screen-compatible bitmap (caller owns); the palette is null
// on a screen of more than 8 bits per pixel. Nonzero when decoded.
typedef int(JPG_CALL* LoadJpgFromMemFn)(const void* bytes, DWORD count, HBITMAP* bitmap,
                                            HPALETTE* palette, int* width, int* height);
typedef int(JPG_CALL* LoadJpgFileFn)(const char* path, HBITMAP* bitmap, HPALETTE* palette, int* width,
                                         int* height);
typedef HGLOBAL(JPG_CALL* LoadJpgImageDataFromMemFn)(const void* bytes, DWORD count, int* width,
                                                         int* height);
typedef HGLOBAL(JPG_CALL* LoadJpgFileImageDataFn)(const char* path, int* width, int* height);
// Writes a packed BI_RGB DIB of 1, 4, 8, 16, 24 or 32 bits (in a global
// block) as a JPEG file at the quality given (1 to 100); nonzero on success.
typedef int(JPG_CALL* WriteDibToJpegFn)(HGLOBAL dib, const char* path, int quality);
typedef int(JPG_CALL* WriteBitmapToJpegFn)(HBITMAP bitmap, const char* path, int quality);
// The JPEG bytes in a new global block (*size bytes), or null.
typedef HGLOBAL(JPG_CALL* WriteDibToJpegMEMFn)(HGLOBAL dib, int quality, DWORD* size);
typedef void*(JPG_CALL* GetPointerFromHandleLockFn)(HGLOBAL data);
typedef int(JPG_CALL* UnLockDataHandleFn)(HGLOBAL data);
typedef int(JPG_CALL* FreeDataHandleFn)(HGLOBAL data);
}

inline constexpr const char JPG_LIBRARY[] = "QMJPG.dll";
// In the order they are bound; all are required.
enum {
  JPG_LOAD_JPG_FILE_IMAGE_DATA,
  JPG_LOAD_JPG_IMAGE_DATA_FROM_MEM,
  JPG_LOAD_JPG_FILE,
  JPG_LOAD_JPG_FROM_MEM,
  JPG_WRITE_BITMAP_TO_JPEG,
  JPG_WRITE_DIB_TO_JPEG,
  JPG_WRITE_DIB_TO_JPEG_MEM,
  JPG_GET_POINTER_FROM_HANDLE_LOCK,
  JPG_UN_LOCK_DATA_HANDLE,
  JPG_FREE_DATA_HANDLE,
  JPG_EXPORT_COUNT
};
inline constexpr const char* JPG_EXPORTS[JPG_EXPORT_COUNT] = {
    "LoadJpgFileImageData", "LoadJpgImageDataFromMem", "LoadJpgFile", "LoadJpgFromMem",
    "WriteBitmapToJpeg", "WriteDibToJpeg", "WriteDibToJpegMEM", "GetPointerFromHandleLock",
    "UnLockDataHandle", "FreeDataHandle"};
