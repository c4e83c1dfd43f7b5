// Stand-in for the platform's GIF library: a handle over a GIF read whole by
// the project's own reader, the raw frames in the library's 14-word records
// (index rows and records from malloc, a palette handle for a local table),
// and whole composed pictures as screen-compatible bitmaps. The image-file
// names of the real library are not provided; its users only look them up.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/draw/FileBytes.h"
#include "platform/draw/QMGifApi.h"
#include "standins/QMGIFTGA/GifCanvas.h"
#include "standins/QMGIFTGA/GifDecoder.h"
#include "standins/StbImage/StbImage.h"

namespace {

// Serves a GIF through an opaque handle behind a C interface. Both loaders go through Open, which
// decodes everything up front, so later calls only read the handle's file. Two walks pass over the
// same frames independently, nextRaw for the raw records and canvas for the composed pictures, and
// Reset rewinds both. The handle keeps no track of the records, palettes and bitmaps it gives out:
// the receiver releases them, and CloseGifHandle does not. Keep file declared above canvas, since
// members are built in that order and canvas is built from file.
struct GifHandle {
  GifFile file;
  size_t nextRaw = 0;
  GifCanvas canvas{file};
};

// Null means no memory or refused bytes, so a handle that does come back holds a decoded file,
// though perhaps one without frames.
GifHandle* Open(const uint8_t* bytes, size_t count) {
  GifHandle* h = new (std::nothrow) GifHandle;
  if (!h) return nullptr;
  if (!GifDecode(bytes, count, &h->file)) {
    delete h;
    return nullptr;
  }
  return h;
}

// COLORREF keeps red in its low byte, so the order turns round: 0xFF0000 (red) becomes 0x0000FF.
COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

HPALETTE MakePalette(const uint8_t* rgb, uint32_t count) {
  // LOGPALETTE already includes one entry, so 256 more leave room for a full table.
  std::vector<uint8_t> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(storage.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = static_cast<WORD>(count);
  for (uint32_t i = 0; i < count; ++i) {
    lp->palPalEntry[i].peRed = rgb[i * 3];
    lp->palPalEntry[i].peGreen = rgb[i * 3 + 1];
    lp->palPalEntry[i].peBlue = rgb[i * 3 + 2];
    lp->palPalEntry[i].peFlags = 0;
  }
  return CreatePalette(lp);
}

// A screen-compatible bitmap of a canvas's current picture.
HBITMAP CanvasBitmap(const GifFile& file, const GifCanvas& canvas) {
  const std::vector<uint32_t>& pixels = canvas.Pixels();
  if (pixels.empty()) return nullptr;
  return StbRowsToBitmap(pixels.data(), file.width, file.height);
}

// Results written through this are optional: a null pointer is skipped.
template <typename T>
void Put(T* out, T value) {
  if (out) *out = value;
}

}  // namespace

extern "C" {

__declspec(dllexport) void* GIF_CALL LoadGifFromMem(const void* bytes, DWORD count, int /*flag*/) {
  if (!bytes) return nullptr;
  return Open(static_cast<const uint8_t*>(bytes), count);
}

__declspec(dllexport) void* GIF_CALL LoadGifFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, 0, 0, &bytes)) return nullptr;
  return Open(bytes.data(), bytes.size());
}

__declspec(dllexport) int GIF_CALL GetImageSize(void* gif, int* width, int* height, COLORREF* background) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h) return 0;
  Put(width, static_cast<int>(h->file.width));
  Put(height, static_cast<int>(h->file.height));
  Put(background, ToColorRef(GifBackgroundRgb(h->file)));
  return 1;
}

// The return value is the number of global colours, while value receives the background index. 0
// comes back for a null handle as well as for a file without a global table.
__declspec(dllexport) int GIF_CALL GetGlobalColorIndexTotal(void* gif, WORD* value) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h) return 0;
  Put(value, static_cast<WORD>(h->file.backgroundIndex));
  return static_cast<int>(h->file.globalCount);
}

__declspec(dllexport) int GIF_CALL GetGlobalColorIndexData(void* gif, BYTE* rgb, DWORD bytes) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h || !rgb) return 0;
  // Only whole three-byte entries are copied: with 4 colours and a 10-byte buffer, 10 / 3 gives 3
  // entries, so 9 bytes.
  const DWORD entries = bytes / 3 < h->file.globalCount ? bytes / 3 : h->file.globalCount;
  std::memcpy(rgb, h->file.globalRgb, entries * 3);
  return entries > 0;
}

__declspec(dllexport) GIF_FRAME_RECORD* GIF_CALL GetNextRawFrameData(void* gif) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h || h->nextRaw >= h->file.frames.size()) return nullptr;
  const GifFrame& f = h->file.frames[h->nextRaw];
  GIF_FRAME_RECORD* r = static_cast<GIF_FRAME_RECORD*>(std::malloc(sizeof(GIF_FRAME_RECORD)));
  const size_t bytes = f.indices.size();
  // malloc(0) may return null, which would pass for a failure, so an empty frame still asks for
  // one byte.
  uint8_t* indices = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
  // nextRaw has not moved yet, so a later call tries the same frame again. The caller sees the
  // same null as at the end of the frames.
  if (!r || !indices) {
    std::free(r);
    std::free(indices);
    return nullptr;
  }
  std::memset(r, 0, sizeof *r);
  if (bytes) std::memcpy(indices, f.indices.data(), bytes);
  r->nX = f.x;
  r->nY = f.y;
  r->nWidth = f.width;
  r->nHeight = f.height;
  // Rows have no padding: the index of pixel (x, y) is at y * nRowLength + x.
  r->nRowLength = f.width;
  r->bTransparent = f.transparent ? 1 : 0;
  r->nTransparentIndex = f.transparentIndex;
  r->nDelay = f.delayMs;
  r->nDisposal = f.disposal;
  r->nLocalColors = f.localCount;
  r->hPalette = f.localCount ? MakePalette(f.localRgb, f.localCount) : nullptr;
  // Without a palette handle the record must not claim local colours.
  if (f.localCount && !r->hPalette) r->nLocalColors = 0;
  r->pIndices = indices;
  ++h->nextRaw;
  return r;
}

__declspec(dllexport) int GIF_CALL GetNextImage(void* gif, int* x, int* y, int* width, int* height,
                                                  HBITMAP* bitmap, int* transparent, int* transparentIndex,
                                                  HANDLE* eighth, int* disposal, int* delay) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  // Cleared before the checks, so a failed call leaves no stale handles behind; the other results
  // stay untouched.
  Put(bitmap, static_cast<HBITMAP>(nullptr));
  Put(eighth, static_cast<HANDLE>(nullptr));
  if (!h || !h->canvas.Next()) return 0;
  const GifFrame& f = h->file.frames[static_cast<size_t>(h->canvas.Current())];
  // A composed picture covers the whole screen, so the frame's own rectangle is not reported: a
  // 1x1 frame at x 1 on a 3x1 screen gives 0, 0, 3, 1. The values after the size do describe the
  // frame.
  Put(x, 0);
  Put(y, 0);
  Put(width, static_cast<int>(h->file.width));
  Put(height, static_cast<int>(h->file.height));
  Put(transparent, f.transparent ? 1 : 0);
  Put(transparentIndex, static_cast<int>(f.transparentIndex));
  Put(disposal, static_cast<int>(f.disposal));
  Put(delay, static_cast<int>(f.delayMs));
  // Made only on request. If it fails, the caller gets a null bitmap although the call returns 1.
  if (bitmap) *bitmap = CanvasBitmap(h->file, h->canvas);
  return 1;
}

__declspec(dllexport) int GIF_CALL CloseGifHandle(void* gif) {
  delete static_cast<GifHandle*>(gif);
  return gif != nullptr;
}

__declspec(dllexport) int GIF_CALL Reset(void* gif) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h) return 0;
  h->nextRaw = 0;
  h->canvas.Reset();
  return 1;
}

__declspec(dllexport) HBITMAP GIF_CALL CreateCurrentBmp(void* gif) {
  GifHandle* h = static_cast<GifHandle*>(gif);
  if (!h) return nullptr;
  if (h->canvas.Current() >= 0) return CanvasBitmap(h->file, h->canvas);
  // Before the first GetNextImage: the first picture, leaving the walk as it is.
  GifCanvas first(h->file);
  // A canvas of its own does the composing, so the next GetNextImage still starts at the first
  // frame. Null when there are no frames.
  return first.Next() ? CanvasBitmap(h->file, first) : nullptr;
}

}  // extern "C"

// The exports keep the calling forms the binding expects.
static const LoadGifFromMemFn FORM1 = &LoadGifFromMem;
// Each of these lines is a compile-time check: an export whose parameters or calling convention
// differ from the binding's type does not convert.
static const LoadGifFileFn FORM2 = &LoadGifFile;
static const GetImageSizeFn FORM3 = &GetImageSize;
static const GetGlobalColorIndexTotalFn FORM4 = &GetGlobalColorIndexTotal;
static const GetGlobalColorIndexDataFn FORM5 = &GetGlobalColorIndexData;
static const GetNextRawFrameDataFn FORM6 = &GetNextRawFrameData;
static const GetNextImageFn FORM7 = &GetNextImage;
static const CloseGifHandleFn FORM8 = &CloseGifHandle;
static const GifResetFn FORM9 = &Reset;
static const CreateCurrentBmpFn FORM10 = &CreateCurrentBmp;
