// What the image stand-ins share: decoding with stb_image into
// screen-compatible bitmaps or packed DIBs, encoding RGB pixels with
// stb_image_write, and the ways from bitmaps, packed DIBs and files to RGB
// pixels and back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// Top-down RGB triples.
struct StbPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

// Decodes JPEG or PNG bytes (alpha dropped); false when they do not decode or
// the picture has more than 2^26 pixels.
bool StbDecode(const void* bytes, size_t count, StbPixels* out);
// A screen-compatible bitmap of top-down 0x00RRGGBB rows; null on failure.
HBITMAP StbRowsToBitmap(const uint32_t* rows, int width, int height);
// The same of RGB triples.
HBITMAP StbToBitmap(const StbPixels& pixels);
// The decoding into the four values the libraries answer with; nonzero on
// success (the palette is always null: the pictures are true colour).
int StbDecodeToBitmap(const void* bytes, size_t count, HBITMAP* bitmap, HPALETTE* palette, int* width,
                      int* height);
// A packed 24-bit bottom-up DIB in a movable global block; null on failure.
HGLOBAL StbToDib(const StbPixels& pixels);

// The pixels of a packed DIB in a global block (bounded by the block's
// size), or of a bitmap.
bool StbFromDib(HGLOBAL dib, StbPixels* out);
bool StbFromBitmap(HBITMAP bitmap, StbPixels* out);

bool StbEncodeJpeg(const StbPixels& pixels, int quality, std::vector<uint8_t>* out);
bool StbEncodePng(const StbPixels& pixels, std::vector<uint8_t>* out);

// A movable global block holding the bytes (*size their count); null on
// failure.
HGLOBAL StbToGlobal(const std::vector<uint8_t>& bytes, DWORD* size);
bool StbWriteFile(const char* path, const std::vector<uint8_t>& bytes);
