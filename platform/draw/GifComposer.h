// The animated picture behind CQMGifImage: GIFs kept as index frames with
// RGB565 palettes, moved on by wall-clock time, and composed with their
// disposal rules, transparent index and key colour into a 16-bit picture.
// The GIF library and the clock come in through interfaces, so the whole
// composition builds and is tested on the host. No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/GifFrameRecord.h"
#include "platform/draw/SurfacePixels.h"

// What an open GIF gives: the library's calls, plus the two palette reads
// that need the system.
class IGifSource {
 public:
  virtual ~IGifSource() {}
  virtual bool GetImageSize(int32_t* width, int32_t* height, COLOR_REF* background) = 0;
  virtual uint32_t GetGlobalColorIndexTotal(uint16_t* value) = 0;
  virtual bool GetGlobalColorIndexData(uint8_t* rgb, uint32_t bytes) = 0;
  // The next frame's record (the source's to free with FreeRawFrame), or
  // null after the last.
  virtual GIF_FRAME_RECORD* GetNextRawFrameData() = 0;
  // Frees the record alone; its index rows and palette now belong to the
  // caller.
  virtual void FreeRawFrame(GIF_FRAME_RECORD* record) = 0;
  // Frees index rows that came in a record.
  virtual void FreeIndices(uint8_t* indices) = 0;
  // Reads up to count entries of a record's palette as RGB triples and
  // deletes the palette; returns the entries read.
  virtual uint32_t TakePalette(void* palette, uint32_t count, uint8_t* rgb) = 0;
  // The screen's system palette as RGB triples (at most 256); the count.
  virtual uint32_t GetSystemPalette(uint8_t* rgb) = 0;
};

class IClock {
 public:
  virtual ~IClock() {}
  virtual uint32_t NowMs() = 0;
};

// One GIF inside the picture.
struct GIF_IMAGE {
  int32_t nWidth, nHeight;  // as the library reports it
  int32_t nX, nY;           // place inside the composed picture
  uint16_t wColorValue;     // reported with the global colour count; kept, not read
  uint16_t wBackground;     // RGB565
  uint32_t nGlobalColors;
  uint16_t* pGlobal565;     // owned
  uint32_t nFrameCount;
  int32_t nCurrentFrame;
  std::vector<GIF_FRAME*> frames;  // owned
  uint32_t dwLastAdvance;   // milliseconds
  CSurfacePixels* pSurface;  // owned, nWidth x nHeight
};

class CGifComposer {
 public:
  explicit CGifComposer(IClock* clock);
  virtual ~CGifComposer();
  CGifComposer(const CGifComposer&) = delete;
  CGifComposer& operator=(const CGifComposer&) = delete;

  // Clear, then the picture's size; 1.
  int Init(int32_t width, int32_t height);
  // Reads a whole GIF from an open source into a new image placed at (x, y):
  // a negative index appends, an index inside the list inserts before that
  // entry, a larger one appends. 1, or 0 (nothing added) when the size cannot
  // be had or memory or the surface cannot be had.
  int AddImage(int index, IGifSource* source, int32_t x, int32_t y);
  void Clear();
  uint32_t GetFrameCount(int image) const;
  // The delay of a frame of the first image; 0 out of range.
  uint32_t GetFrameDelay(int frame) const;
  // The image's current frame after moving on by time; -1 for an image
  // without frames.
  int32_t AdvanceFrame(GIF_IMAGE* image);
  // Composes the current state of one image (or of all, index negative) into
  // a buffer laid out as the picture (m_nStride bytes a row). The buffer, or
  // null for a null buffer or an index past the list.
  uint16_t* ComposeFrame(uint16_t* buffer, int image);
  // Composes frames 0 to frame of one image into the buffer in order, as the
  // animation shows them, leaving the image at that frame. False for a
  // negative frame, an index past the list or an image without frames. A
  // frame past the count goes round once more: the result is frame modulo
  // count with one whole lap composed under it.
  bool ComposeUpTo(uint16_t* buffer, int image, int frame);

  int32_t m_nWidth;
  int32_t m_nHeight;
  uint32_t m_nStride;
  std::vector<GIF_IMAGE*> m_images;  // owned, in drawing order

 protected:
  uint32_t Now() { return m_pClock->NowMs(); }

 private:
  void ComposeImage(uint16_t* buffer, size_t index, bool forceAdvance);
  int32_t Step(GIF_IMAGE* image, bool force);
  static void DeleteImage(GIF_IMAGE* image);

  IClock* m_pClock;
};

// RGB565 of a red-green-blue triple.
inline uint16_t GifRgb565(const uint8_t* rgb) {
  return static_cast<uint16_t>(RGBTo565(MakeColor(rgb[0], rgb[1], rgb[2])));
}
