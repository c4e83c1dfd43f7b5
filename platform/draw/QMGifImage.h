// The animated picture of the table theme: GIFs read through the platform's
// GIF library, composed by CGifComposer against the system clock.
#pragma once

#include <windows.h>

#include "platform/draw/GifComposer.h"

class CQMGifHandle;

class CQMGifImage : public CGifComposer {
 public:
  CQMGifImage();
  ~CQMGifImage() override;

  // Reads the whole file (0 when it cannot be opened or read in full, or is
  // empty) and loads it as LoadFromMem does.
  int LoadFile(const char* path, int flag = 1);
  // The GIF becomes image 0 of a picture of its own size; the result of
  // AddImage, or 0 when it cannot be opened or its size read.
  int LoadFromMem(const void* bytes, DWORD count, int flag = 1);
  using CGifComposer::AddImage;
  int AddImage(int index, CQMGifHandle* handle, int x, int y);
  // A new 16-bit top-down DIB section (caller owns) of the picture's size
  // holding frames 0 to frame of the image composed in order; NULL for a
  // negative frame, an index past the list, an image without frames or when
  // the section cannot be made.
  HBITMAP GetFrameBitmap(int image, int frame);
};
