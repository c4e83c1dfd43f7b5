/*
 * Decodes JPEG and PNG bytes to RGB pixels and carries those pixels to and from screen bitmaps,
 * packed DIBs, encoded bytes and files. StbPixels is the meeting point: the decoder and the two
 * StbFrom functions fill one, while the bitmap, DIB and encoding functions read one. The bitmap
 * paths go through 32-bit top-down rows, the DIB path through padded 24-bit bottom-up rows.
 * Bitmaps and global blocks handed back belong to the caller.
 */
#include "standins/StbImage/StbImage.h"

#include <cstdio>
#include <cstring>

#include "platform/draw/ImageFormat.h"
#include "platform/draw/DibLayout.h"

#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// 67,108,864 pixels. The checks use >, so 8192 x 8192 just passes; its 32-bit rows take 256 MB.
const uint64_t MAX_PIXELS = uint64_t(1) << 26;

// stb_image_write calls this several times per picture, each time with the next piece, so the
// encoders clear the vector first.
void Append(void* context, void* data, int size) {
  std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// 32-bit top-down BGRX rows of the pixels, as GDI takes them.
std::vector<uint32_t> ToBgrx(const StbPixels& pixels) {
  std::vector<uint32_t> out(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height));
  const uint8_t* p = pixels.rgb.data();
  for (uint32_t& q : out) {
    // Red 0x11, green 0x22, blue 0x33 give 0x00112233, which lies in memory as 33 22 11 00.
    q = (static_cast<uint32_t>(p[0]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[2];
    p += 3;
  }
  return out;
}

BITMAPINFO TopDown32(int width, int height) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height tells GDI the first row is the top one; with a positive one pictures would
  // come out upside down.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

}  // namespace

bool StbDecode(const void* bytes, size_t count, StbPixels* out) {
  *out = StbPixels();
  // stb_image takes the length as an int, so a larger count would not survive the casts below.
  if (!bytes || count == 0 || count > 0x7FFFFFFF) return false;
  const stbi_uc* data = static_cast<const stbi_uc*>(bytes);
  int w = 0, h = 0, channels = 0;
  // Reads the dimensions only, so an oversized picture is refused before its pixels are allocated.
  if (!stbi_info_from_memory(data, static_cast<int>(count), &w, &h, &channels)) return false;
  if (w <= 0 || h <= 0 || static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > MAX_PIXELS) return false;
  // The final 3 forces RGB output whatever the file holds; channels still receives the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(count), &w, &h, &channels, 3);
  if (!pixels) return false;
  out->width = w;
  out->height = h;
  out->rgb.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  stbi_image_free(pixels);
  return true;
}

HBITMAP StbRowsToBitmap(const uint32_t* rows, int width, int height) {
  if (!rows || width <= 0 || height <= 0) return nullptr;
  HDC screen = GetDC(nullptr);
  if (!screen) return nullptr;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  if (bitmap) {
    BITMAPINFO info = TopDown32(width, height);
    // SetDIBits answers the number of rows set, so 0 means the bitmap was not filled and must not
    // be handed out.
    if (SetDIBits(screen, bitmap, 0, static_cast<UINT>(height), rows, &info, DIB_RGB_COLORS) == 0) {
      DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HBITMAP StbToBitmap(const StbPixels& pixels) {
  if (pixels.width <= 0 || pixels.height <= 0) return nullptr;
  const std::vector<uint32_t> rows = ToBgrx(pixels);
  return StbRowsToBitmap(rows.data(), pixels.width, pixels.height);
}

int StbDecodeToBitmap(const void* bytes, size_t count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                      int* height) {
  // Cleared before decoding, so a failure leaves null handles; width and height are written only
  // on success.
  if (bitmap) *bitmap = nullptr;
  if (palette) *palette = nullptr;
  StbPixels pixels;
  if (!bitmap || !StbDecode(bytes, count, &pixels)) return 0;
  *bitmap = StbToBitmap(pixels);
  if (!*bitmap) return 0;
  if (width) *width = pixels.width;
  if (height) *height = pixels.height;
  return 1;
}

HGLOBAL StbToDib(const StbPixels& pixels) {
  // DIB rows are padded to a multiple of four bytes: 3 pixels need 9 bytes and take 12.
  const uint32_t rowBytes = DibRowBytes(pixels.width, 24);
  if (rowBytes == 0 || pixels.height <= 0) return nullptr;
  const size_t bytes = sizeof(BITMAPINFOHEADER) + static_cast<size_t>(rowBytes) * static_cast<size_t>(pixels.height);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  uint8_t* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(p);
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = pixels.width;
  h->biHeight = pixels.height;
  h->biPlanes = 1;
  h->biBitCount = 24;
  h->biCompression = BI_RGB;
  h->biSizeImage = rowBytes * static_cast<uint32_t>(pixels.height);
  const size_t w = static_cast<size_t>(pixels.width);
  for (int y = 0; y < pixels.height; ++y) {
    const uint8_t* src = pixels.rgb.data() + static_cast<size_t>(y) * w * 3;
    // Rows are stored bottom-up: with height 4, source row 0 goes to stored row 3.
    uint8_t* dst = p + sizeof(BITMAPINFOHEADER) + static_cast<size_t>(pixels.height - 1 - y) * rowBytes;
    for (size_t x = 0; x < w; ++x) {
      dst[x * 3] = src[x * 3 + 2];
      dst[x * 3 + 1] = src[x * 3 + 1];
      dst[x * 3 + 2] = src[x * 3];
    }
  }
  GlobalUnlock(block);
  return block;
}

bool StbFromDib(HGLOBAL dib, StbPixels* out) {
  *out = StbPixels();
  if (!dib) return false;
  const SIZE_T size = GlobalSize(dib);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(dib));
  if (!p) return false;
  // The result is held in ok so that the block is unlocked on failure too.
  const bool ok = DibToRgb(p, size, &out->rgb, &out->width, &out->height);
  GlobalUnlock(dib);
  return ok;
}

bool StbFromBitmap(HBITMAP bitmap, StbPixels* out) {
  *out = StbPixels();
  BITMAP bm;
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight == 0) return false;
  const int w = bm.bmWidth, h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  if (static_cast<uint64_t>(w) * static_cast<uint64_t>(h) > MAX_PIXELS) return false;
  std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
  BITMAPINFO info = TopDown32(w, h);
  HDC screen = GetDC(nullptr);
  if (!screen) return false;
  const int got = GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), rows.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // A partial copy counts as failure, and out is still empty at this point.
  if (got != h) return false;
  out->width = w;
  out->height = h;
  out->rgb.resize(rows.size() * 3);
  uint8_t* p = out->rgb.data();
  for (uint32_t q : rows) {
    *p++ = static_cast<uint8_t>(q >> 16);
    *p++ = static_cast<uint8_t>(q >> 8);
    *p++ = static_cast<uint8_t>(q);
  }
  return true;
}

bool StbEncodeJpeg(const StbPixels& pixels, int quality, std::vector<uint8_t>* out) {
  out->clear();
  // JPEG stores each dimension in 16 bits, hence the limit of 65535.
  if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > 65535 || pixels.height > 65535) return false;
  if (quality < 1) quality = 1;
  if (quality > 100) quality = 100;
  return stbi_write_jpg_to_func(Append, out, pixels.width, pixels.height, 3, pixels.rgb.data(), quality) != 0 &&
         !out->empty();
}

bool StbEncodePng(const StbPixels& pixels, std::vector<uint8_t>* out) {
  out->clear();
  if (pixels.width <= 0 || pixels.height <= 0) return false;
  return stbi_write_png_to_func(Append, out, pixels.width, pixels.height, 3, pixels.rgb.data(),
                                pixels.width * 3) != 0 &&
         !out->empty();
}

HGLOBAL StbToGlobal(const std::vector<uint8_t>& bytes, DWORD* size) {
  if (bytes.empty()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  if (size) *size = static_cast<DWORD>(bytes.size());
  return block;
}

bool StbWriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  if (!path) return false;
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the expression so the file is closed even after a short write. It also
  // flushes buffered bytes, so its failure means the file is incomplete.
  return std::fclose(f) == 0 && written;
}
