/*
 * Keeps decoded GIFs as index frames and composes them into one RGB565 picture. AddImage drains a
 * source into a new image that owns its frames, palettes and surface; ComposeFrame then moves an
 * image on by the clock and paints it. The surface carries the picture from one frame to the next,
 * so frames must be composed in order: ComposeUpTo replays them from the first, while timed
 * composing moves on at most one frame a call. Init comes before composing, since it sets the
 * stride and clipping size, and it discards images already added.
 */
#include "platform/draw/GifComposer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// On false the list has not taken the item, so the caller still owns it and must delete it.
// Capacity grows by ten entries at a time.
template <typename T>
bool Place(std::vector<T*>* list, int index, T* item) {
  try {
    if (list->size() == list->capacity()) list->reserve(list->size() + 10);
    if (index < 0 || static_cast<size_t>(index) >= list->size()) {
      list->push_back(item);
    } else {
      list->insert(list->begin() + index, item);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The two buffers come from different allocators: index rows from malloc, the RGB565 table from
// new[]. Each needs its own way of freeing.
void DeleteFrame(GIF_FRAME* frame) {
  if (!frame) return;
  std::free(frame->pIndices);
  delete[] frame->pLocal565;
  delete frame;
}

// Where a drawing lands: target pixels and stride, the offset of the image's
// (0, 0) on the target, and the image rectangle part that may be written.
struct Target {
  uint16_t* pixels;
  size_t stride;  // in pixels
  int32_t ox, oy;
  int32_t x0, y0, x1, y1;  // in image coordinates
};

// Clips the image to the picture in image coordinates. An image 20 wide at nX = -5 in a picture 10
// wide gets x0 = 5 and x1 = 15, so its columns 5 to 14 land on buffer columns 0 to 9.
Target ImageOnBuffer(const GIF_IMAGE& img, uint16_t* buffer, size_t stridePixels, int32_t width,
                     int32_t height) {
  Target t{buffer, stridePixels, img.nX, img.nY, 0, 0, img.nWidth, img.nHeight};
  t.x0 = std::max(t.x0, -img.nX);
  t.y0 = std::max(t.y0, -img.nY);
  t.x1 = std::min(t.x1, width - img.nX);
  t.y1 = std::min(t.y1, height - img.nY);
  return t;
}

Target ImageOnSurface(const GIF_IMAGE& img) {
  CSurfacePixels* s = img.pSurface;
  // The surface stride is in bytes and is halved to count 16-bit pixels; the image's own origin is
  // the surface's origin.
  return Target{reinterpret_cast<uint16_t*>(s->m_pBits), s->m_nStride / 2, 0, 0, 0, 0,
                std::min(img.nWidth, s->m_nWidth), std::min(img.nHeight, s->m_nHeight)};
}

// Draws a frame's index rows; transparent indices and indices past the
// palette leave their pixels alone.
void DrawFrame(const GIF_IMAGE& img, const GIF_FRAME& f, const Target& t) {
  const uint16_t* palette = f.pLocal565 ? f.pLocal565 : img.pGlobal565;
  const uint32_t count = f.pLocal565 ? f.nLocal565Count : img.nGlobalColors;
  if (!f.pIndices || f.nWidth <= 0 || f.nHeight <= 0 || f.nRowLength < f.nWidth) return;
  // One entry for each possible index byte, so the inner loop needs no range check. 0x10000 cannot
  // be an RGB565 value and marks a pixel to skip.
  uint32_t lut[256];
  for (uint32_t i = 0; i < 256; ++i) {
    const bool skip = i >= count || !palette || (f.bTransparent && i == f.nTransparentIndex);
    lut[i] = skip ? 0x10000u : palette[i];
  }
  // Frame positions come from the GIF, so the edges are summed in 64 bits, where nX + nWidth
  // cannot overflow.
  const int64_t fx = f.nX, fy = f.nY;
  const int64_t x0 = std::max<int64_t>(t.x0, fx), x1 = std::min<int64_t>(t.x1, fx + f.nWidth);
  const int64_t y0 = std::max<int64_t>(t.y0, fy), y1 = std::min<int64_t>(t.y1, fy + f.nHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const int32_t n = static_cast<int32_t>(x1 - x0);
  for (int64_t y = y0; y < y1; ++y) {
    const uint8_t* src = f.pIndices + static_cast<size_t>(y - fy) * static_cast<size_t>(f.nRowLength) +
                         static_cast<size_t>(x0 - fx);
    uint16_t* dst = t.pixels + static_cast<size_t>(y + t.oy) * t.stride + static_cast<size_t>(x0 + t.ox);
    for (int32_t i = 0; i < n; ++i) {
      const uint32_t v = lut[src[i]];
      if (v < 0x10000u) dst[i] = static_cast<uint16_t>(v);
    }
  }
}

// Copies the image's surface onto its place in the buffer; with a key, key
// pixels are left out.
void CopySurface(const GIF_IMAGE& img, const Target& t, bool keyed, uint16_t key) {
  const CSurfacePixels* s = img.pSurface;
  // The target is clipped to the image and the picture; this clips it to the surface as well, so
  // that Row(y) is read within its pixels.
  const int32_t x0 = t.x0, x1 = std::min(t.x1, s->m_nWidth);
  const int32_t y0 = t.y0, y1 = std::min(t.y1, s->m_nHeight);
  if (x0 >= x1 || y0 >= y1) return;
  const size_t n = static_cast<size_t>(x1 - x0);
  for (int32_t y = y0; y < y1; ++y) {
    const uint16_t* src = s->Row(y) + x0;
    uint16_t* dst = t.pixels + static_cast<size_t>(y + t.oy) * t.stride + static_cast<size_t>(x0 + t.ox);
    if (!keyed) {
      std::memcpy(dst, src, n * 2);
      continue;
    }
    for (size_t i = 0; i < n; ++i) {
      if (src[i] != key) dst[i] = src[i];
    }
  }
}

}  // namespace

CGifComposer::CGifComposer(IClock* clock)
    : m_nWidth(0), m_nHeight(0), m_nStride(0), m_pClock(clock) {}

CGifComposer::~CGifComposer() { Clear(); }

int CGifComposer::Init(int32_t width, int32_t height) {
  Clear();
  m_nWidth = width;
  m_nHeight = height;
  // Rows are padded to 4 bytes: a width of 3 needs 6 bytes and gets 8.
  m_nStride = width > 0 ? (static_cast<uint32_t>(width) * 2 + 3) & ~3u : 0;
  return 1;
}

void CGifComposer::DeleteImage(GIF_IMAGE* image) {
  if (!image) return;
  for (GIF_FRAME* f : image->frames) DeleteFrame(f);
  delete[] image->pGlobal565;
  delete image->pSurface;
  delete image;
}

void CGifComposer::Clear() {
  for (GIF_IMAGE* image : m_images) DeleteImage(image);
  m_images.clear();
  m_nWidth = 0;
  m_nHeight = 0;
  m_nStride = 0;
}

int CGifComposer::AddImage(int index, IGifSource* source, int32_t x, int32_t y) {
  if (!source) return 0;
  // The parentheses zero the structure, so DeleteImage can be called on a half-built image:
  // pointers not yet set are null.
  GIF_IMAGE* img = new (std::nothrow) GIF_IMAGE();
  if (!img) return 0;
  COLOR_REF background = 0;
  if (!source->GetImageSize(&img->nWidth, &img->nHeight, &background)) {
    DeleteImage(img);
    return 0;
  }
  img->nX = x;
  img->nY = y;
  img->wBackground = static_cast<uint16_t>(RGBTo565(background));

  uint8_t rgb[256 * 3];
  uint32_t colours = source->GetGlobalColorIndexTotal(&img->wColorValue);
  if (colours > 256) colours = 256;
  if (colours > 0) {
    if (!source->GetGlobalColorIndexData(rgb, colours * 3)) colours = 0;
  } else {
    // A GIF without a global table is given the system palette, for frames that have no table of
    // their own.
    colours = std::min<uint32_t>(source->GetSystemPalette(rgb), 256);
  }
  img->pGlobal565 = new (std::nothrow) uint16_t[colours ? colours : 1];
  img->pSurface = new (std::nothrow) CSurfacePixels;
  if (!img->pGlobal565 || !img->pSurface || !img->pSurface->Create(img->nWidth, img->nHeight)) {
    DeleteImage(img);
    return 0;
  }
  for (uint32_t i = 0; i < colours; ++i) img->pGlobal565[i] = GifRgb565(rgb + i * 3);
  img->nGlobalColors = colours;

  bool ok = true;
  // The loop runs to the last record even after a failure, since each record's rows and palette
  // have passed to this code and must be freed.
  while (GIF_FRAME_RECORD* record = source->GetNextRawFrameData()) {
    GIF_FRAME* frame = ok ? new (std::nothrow) GIF_FRAME() : nullptr;
    if (frame) static_cast<GIF_FRAME_RECORD&>(*frame) = *record;
    // These fields are copied out first because FreeRawFrame releases the record that holds them.
    void* palette = record->hPalette;
    const uint32_t local = record->nLocalColors;
    uint8_t* indices = record->pIndices;
    source->FreeRawFrame(record);
    if (!frame) {
      // Out of memory: the rest is only freed.
      ok = false;
      source->FreeIndices(indices);
      // A count of 0 reads no entries and just has the palette deleted.
      if (palette) source->TakePalette(palette, 0, rgb);
      continue;
    }
    // TakePalette deletes the palette, so the frame must not keep the handle.
    frame->hPalette = nullptr;
    if (palette) {
      const uint32_t want = std::min<uint32_t>(local, 256);
      const uint32_t got = source->TakePalette(palette, want, rgb);
      // A local table that is read short is dropped, and pLocal565 stays null, so the frame is
      // drawn with the global palette.
      if (want > 0 && got >= want) {
        frame->pLocal565 = new (std::nothrow) uint16_t[want];
        if (frame->pLocal565) {
          for (uint32_t i = 0; i < want; ++i) frame->pLocal565[i] = GifRgb565(rgb + i * 3);
          frame->nLocal565Count = want;
        }
      }
    }
    if (!Place(&img->frames, -1, frame)) {
      DeleteFrame(frame);
      ok = false;
    }
  }
  if (!ok) {
    DeleteImage(img);
    return 0;
  }
  img->nFrameCount = static_cast<uint32_t>(img->frames.size());
  img->nCurrentFrame = 0;
  img->dwLastAdvance = Now();
  // The image joins the list only once it is complete, so a failed call leaves the list as it was.
  if (!Place(&m_images, index, img)) {
    DeleteImage(img);
    return 0;
  }
  return 1;
}

uint32_t CGifComposer::GetFrameCount(int image) const {
  if (image < 0 || static_cast<size_t>(image) >= m_images.size()) return 0;
  return m_images[static_cast<size_t>(image)]->nFrameCount;
}

uint32_t CGifComposer::GetFrameDelay(int frame) const {
  if (m_images.empty() || frame < 0) return 0;
  const GIF_IMAGE* img = m_images[0];
  if (static_cast<uint32_t>(frame) >= img->nFrameCount) return 0;
  return img->frames[static_cast<size_t>(frame)]->nDelay;
}

int32_t CGifComposer::Step(GIF_IMAGE* image, bool force) {
  if (!image || image->nFrameCount == 0) return -1;
  const int32_t count = static_cast<int32_t>(image->nFrameCount);
  // ComposeUpTo sets the position one past the end on purpose; the clamp brings it back to the
  // last frame, from which a forced step wraps to 0.
  if (image->nCurrentFrame >= count) image->nCurrentFrame = count - 1;
  if (image->nCurrentFrame < 0) image->nCurrentFrame = 0;
  const uint32_t now = Now();
  const GIF_FRAME* f = image->frames[static_cast<size_t>(image->nCurrentFrame)];
  // Unsigned subtraction survives the wrap of the millisecond counter: from 0xFFFFFFF0 to 0x10 it
  // gives 32. The test is strict, so a delay of 100 moves on at 101 ms.
  if (force || now - image->dwLastAdvance > f->nDelay) {
    image->nCurrentFrame = image->nCurrentFrame + 1 >= count ? 0 : image->nCurrentFrame + 1;
    image->dwLastAdvance = now;
  }
  return image->nCurrentFrame;
}

int32_t CGifComposer::AdvanceFrame(GIF_IMAGE* image) { return Step(image, false); }

void CGifComposer::ComposeImage(uint16_t* buffer, size_t index, bool forceAdvance) {
  GIF_IMAGE* img = m_images[index];
  if (img->nFrameCount == 0 || !img->pSurface || !img->pSurface->HasPixels()) return;

  // The key: the colour of the first frame's transparent index; for the
  // first image a key equal to the background is no key.
  bool keyed = false;
  uint16_t key = 0;
  const GIF_FRAME* first = img->frames[0];
  if (first->bTransparent) {
    // The index is looked up in the table the first frame is drawn with; an index past that table
    // gives no key. The key then serves all frames of the image.
    if (first->pLocal565 && first->nTransparentIndex < first->nLocal565Count) {
      key = first->pLocal565[first->nTransparentIndex];
      keyed = true;
    } else if (!first->pLocal565 && first->nTransparentIndex < img->nGlobalColors) {
      key = img->pGlobal565[first->nTransparentIndex];
      keyed = true;
    }
    if (index == 0 && key == img->wBackground) keyed = false;
  }

  const int32_t current = Step(img, forceAdvance);
  if (current < 0) return;
  CSurfacePixels* surface = img->pSurface;
  // Frame 0 starts a new lap on a cleared surface, so nothing of the last lap shows through.
  if (current == 0) surface->FillRect(0, 0, surface->m_nWidth, surface->m_nHeight, img->wBackground);
  const GIF_FRAME& f = *img->frames[static_cast<size_t>(current)];
  const Target onBuffer = ImageOnBuffer(*img, buffer, m_nStride / 2, m_nWidth, m_nHeight);
  const Target onSurface = ImageOnSurface(*img);
  // Disposal 3 draws the frame on the buffer alone. The surface keeps the previous picture, which
  // is what the next frame has to build on.
  if (f.nDisposal == 3) {
    CopySurface(*img, onBuffer, keyed, key);
    DrawFrame(*img, f, onBuffer);
  } else if (f.nDisposal == 2) {
    DrawFrame(*img, f, onSurface);
    CopySurface(*img, onBuffer, keyed, key);
    // The wipe comes after the copy, so the frame is seen now and is gone from the surface when
    // the next one is drawn. A repeated call within the delay draws it afresh.
    surface->FillRect(f.nX, f.nY, f.nWidth, f.nHeight, img->wBackground);
  } else {
    DrawFrame(*img, f, onSurface);
    CopySurface(*img, onBuffer, keyed, key);
  }
}

uint16_t* CGifComposer::ComposeFrame(uint16_t* buffer, int image) {
  if (!buffer) return nullptr;
  if (image >= 0) {
    if (static_cast<size_t>(image) >= m_images.size()) return nullptr;
    ComposeImage(buffer, static_cast<size_t>(image), false);
    return buffer;
  }
  // Images are painted in list order, so a later one covers those before it.
  for (size_t i = 0; i < m_images.size(); ++i) ComposeImage(buffer, i, false);
  return buffer;
}

bool CGifComposer::ComposeUpTo(uint16_t* buffer, int image, int frame) {
  if (!buffer || frame < 0 || image < 0 || static_cast<size_t>(image) >= m_images.size()) return false;
  GIF_IMAGE* img = m_images[static_cast<size_t>(image)];
  if (img->nFrameCount == 0) return false;
  const uint32_t count = img->nFrameCount;
  uint32_t target = static_cast<uint32_t>(frame);
  // With 4 frames, frame 9 becomes 4 + 1 = 5: six passes draw 0, 1, 2, 3, 0, 1 and end on frame 1.
  if (target >= count) target = count + target % count;
  // One past the end makes the first forced step land on frame 0, whatever frame was current
  // before.
  img->nCurrentFrame = static_cast<int32_t>(count);
  for (uint32_t i = 0; i <= target; ++i) ComposeImage(buffer, static_cast<size_t>(image), true);
  return true;
}
