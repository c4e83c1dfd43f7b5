/*
 * Turns image bytes from memory, a resource or a file into one bitmap. The format found by
 * SniffImage picks the decoder: BMP pixels are copied straight into a DIB section, while the other
 * kinds go through the image libraries. Their results pass through ThroughPalette, which applies
 * and disposes of a palette if one came along.
 */
#include "platform/draw/QMImageDecode.h"

#include <cstring>
#include <vector>

#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/FileBytes.h"
#include "platform/draw/GdiScope.h"
#include "platform/draw/ImageFormat.h"
#include "platform/draw/QMGifHandle.h"
#include "platform/draw/QMImageLibrary.h"


namespace {

HBITMAP DecodeBmp(const uint8_t* data, DWORD count) {
  DIB_LAYOUT d;
  // The offsets and sizes in d are used below without further tests, so this check must come
  // first.
  if (!CheckBmpFile(data, count, true, &d)) return nullptr;
  // The header with its masks and colour table, as the section is made from.
  std::vector<uint8_t> info(data + d.headerOffset, data + d.tableOffset + d.colorCount * 4u);
  CScopedScreenDC screen;
  if (!screen.GetSafeHdc()) return nullptr;
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(screen.GetSafeHdc(), reinterpret_cast<BITMAPINFO*>(info.data()),
                                     DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  if (!bits) {
    DeleteObject(section);
    return nullptr;
  }
  // The section allocated this memory itself and frees it with the bitmap; the source bytes are no
  // longer needed after the copy.
  std::memcpy(bits, data + d.pixelOffset, d.pixelBytes);
  return section;
}

// A decoded bitmap that came with a palette, copied through it into a
// screen-compatible bitmap; the palette is deleted.
HBITMAP ThroughPalette(HBITMAP bitmap, HPALETTE palette, int width, int height) {
  // Without a palette the decoded bitmap is already the result.
  if (!palette) return bitmap;
  HBITMAP copy = nullptr;
  {
    CScopedScreenDC screen;
    if (screen.GetSafeHdc() && width > 0 && height > 0) copy = CreateCompatibleBitmap(screen.GetSafeHdc(), width, height);
  }
  // One bitmap survives either way: the copy replaces the original on success, and on failure the
  // original is kept so the picture is not lost.
  if (copy && CopyBitmapBits(copy, bitmap, palette, nullptr, nullptr)) {
    DeleteObject(bitmap);
    bitmap = copy;
  } else if (copy) {
    DeleteObject(copy);
  }
  DeleteObject(palette);
  return bitmap;
}

}  // namespace

HBITMAP DecodeImageBytes(const void* bytes, DWORD count) {
  const uint8_t* data = static_cast<const uint8_t*>(bytes);
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  int width = 0, height = 0;
  switch (SniffImage(data, count)) {
    case IMAGE_NONE:
      return nullptr;
    case IMAGE_BMP:
      return DecodeBmp(data, count);
    case IMAGE_GIF: {
      CQMGifHandle gif;
      if (gif.LoadFromMem(bytes, count, 1) != 0) return nullptr;
      int x = 0, y = 0, transparent = 0, index = 0, further = 0, delay = 0;
      HANDLE eighth = nullptr;
      // A fresh handle delivers the first frame, so an animated GIF yields just its opening
      // picture. It already has the size of the logical screen, so position, transparency and
      // delay are not used.
      if (!gif.GetNextImage(&x, &y, &width, &height, &bitmap, &transparent, &index, &eighth, &further,
                            &delay)) {
        return nullptr;
      }
      // The library gives a null eighth value, in which case ThroughPalette returns the bitmap
      // unchanged.
      palette = static_cast<HPALETTE>(eighth);
      break;
    }
    case IMAGE_PNG:
      if (!QMLoadPNGFromMem(bytes, count, &bitmap, &palette, &width, &height)) return nullptr;
      break;
    case IMAGE_JPEG:
      if (!QMLoadJpgFromMem(bytes, count, &bitmap, &palette, &width, &height)) return nullptr;
      break;
  }
  // Covers a decoder that reports success without a bitmap; a palette that came with it must still
  // be deleted.
  if (!bitmap) {
    if (palette) DeleteObject(palette);
    return nullptr;
  }
  return ThroughPalette(bitmap, palette, width, height);
}

// The returned pointer refers to the module's own memory: it is valid while the module stays
// loaded and must not be freed.
const void* LockResourceBytes(HMODULE module, HRSRC found, DWORD* size) {
  *size = 0;
  if (!module || !found) return nullptr;
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  *size = bytes ? SizeofResource(module, found) : 0;
  return *size ? bytes : nullptr;
}

HBITMAP LoadImageFromResourceOrFile(HMODULE module, LPCSTR name, LPCSTR type, WORD language) {
  if (module) {
    DWORD size = 0;
    // A resource that is not found arrives as a null HRSRC, which LockResourceBytes turns into
    // NULL. There is no fallback to a file once a module is given.
    const void* bytes = LockResourceBytes(module, FindResourceExA(module, type, name, language), &size);
    return bytes ? DecodeImageBytes(bytes, size) : nullptr;
  }
  // A resource number is not a pointer: MAKEINTRESOURCE(101) would be read as a string at address
  // 101.
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(name, 0, 0, &bytes)) return nullptr;
  return DecodeImageBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
}
