// The thin handle over the platform's GIF library "QMGIFTGA.dll". Every
// call answers 0 or NULL while the library or the handle is missing.
#pragma once

#include <windows.h>

#include "platform/draw/GifFrameRecord.h"

// 1 when the library and its ten required exports are present (bound once,
// a failure remembered).
int QMLoadGifDll();

class CQMGifHandle {
 public:
  CQMGifHandle() : m_hGif(nullptr) {}
  virtual ~CQMGifHandle();
  CQMGifHandle(const CQMGifHandle&) = delete;
  CQMGifHandle& operator=(const CQMGifHandle&) = delete;

  // Open a GIF (closing one that was open): 0 when a handle came back, 3
  // when not (also without the library).
  int LoadFile(const char* path);
  int LoadFromMem(const void* bytes, DWORD count, int flag = 1);
  BOOL GetImageSize(int* width, int* height, COLORREF* background);
  // The global colour count; *value gets the library's 16-bit value.
  int GetGlobalColorIndexTotal(WORD* value);
  // count x 3 bytes of red, green, blue.
  BOOL GetGlobalColorIndexData(BYTE* buffer, DWORD bytes);
  // The next frame's record from the library (free with free()), or NULL
  // after the last.
  GIF_FRAME_RECORD* GetNextRawFrameData();
  // The next whole picture: x, y, width, height, a bitmap the caller owns,
  // transparency flag and index, an eighth value (NULL), a further value and
  // the delay; 1 while a picture came.
  int GetNextImage(int* x, int* y, int* width, int* height, HBITMAP* bitmap, int* transparent,
                   int* transparentIndex, HANDLE* eighth, int* further, int* delay);
  void Close();

  void* m_hGif;
};
