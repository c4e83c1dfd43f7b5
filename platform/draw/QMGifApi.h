// The exports of the GIF library "QMGIFTGA.dll", shared by the library and
// its binding: names, calling convention (the C one) and argument lists. Both
// sides allocate and free frame records and index rows with the same C
// runtime (msvcrt's malloc and free).
#pragma once

#include <windows.h>

#include "platform/draw/GifFrameRecord.h"

#define GIF_CALL __cdecl

extern "C" {
// A handle over a GIF read from memory or a file, or null when it is not a
// GIF. flag: accepted for the callers' sake, with no effect.
typedef void*(GIF_CALL* LoadGifFromMemFn)(const void* bytes, DWORD count, int flag);
typedef void*(GIF_CALL* LoadGifFileFn)(const char* path);
// The logical screen and the background colour; nonzero on success.
typedef int(GIF_CALL* GetImageSizeFn)(void* gif, int* width, int* height, COLORREF* background);
// The global colour count (0 without a global table); *value gets the
// background colour index.
typedef int(GIF_CALL* GetGlobalColorIndexTotalFn)(void* gif, WORD* value);
// min(count, bytes / 3) red-green-blue triples of the global table; nonzero
// when any were written.
typedef int(GIF_CALL* GetGlobalColorIndexDataFn)(void* gif, BYTE* rgb, DWORD bytes);
// The next frame's record, or null after the last.
typedef GIF_FRAME_RECORD*(GIF_CALL* GetNextRawFrameDataFn)(void* gif);
// The next frame as a whole picture of the logical screen, composed with the
// frames before it: x = y = 0, the screen's size, a screen-compatible bitmap
// (caller owns), the frame's transparency flag and index, a null eighth
// value, the frame's disposal, its delay in milliseconds. 1 while a frame
// came, 0 after the last.
typedef int(GIF_CALL* GetNextImageFn)(void* gif, int* x, int* y, int* width, int* height,
                                          HBITMAP* bitmap, int* transparent, int* transparentIndex,
                                          HANDLE* eighth, int* disposal, int* delay);
typedef int(GIF_CALL* CloseGifHandleFn)(void* gif);
// Both frame walks start again at the first frame.
typedef int(GIF_CALL* GifResetFn)(void* gif);
// The picture GetNextImage delivered last (the first frame before any),
// as a new bitmap; null when there is none.
typedef HBITMAP(GIF_CALL* CreateCurrentBmpFn)(void* gif);
}

// The library's file name and its exports in the order they are bound; the
// first GIF_REQUIRED must be present, the image names after them are
// looked up only.
inline constexpr const char GIF_LIBRARY[] = "QMGIFTGA.dll";
inline constexpr const char* GIF_EXPORTS[] = {
    "GetNextRawFrameData", "GetGlobalColorIndexData", "GetGlobalColorIndexTotal", "GetNextImage",
    "GetImageSize", "CloseGifHandle", "LoadGifFromMem", "LoadGifFile", "Reset", "CreateCurrentBmp",
    "LoadTGAFile", "LoadTgaFromMem", "CreateBitmapFromTGA", "CloseTGAHandle", "GetTgaWidth",
    "GetTgaHeight", "GetTgaPalNum", "GetTgaPixelDepth", "GetTgaGetImageData",
    "GetTgaGetImagePalData", "GetTgaGetImageAlphaData"};
inline constexpr int GIF_REQUIRED = 10;
inline constexpr int GIF_EXPORT_COUNT = sizeof(GIF_EXPORTS) / sizeof(GIF_EXPORTS[0]);
