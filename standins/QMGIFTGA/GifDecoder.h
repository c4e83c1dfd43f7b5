// The GIF reader behind "QMGIFTGA.dll": the logical screen, the global
// colour table and every frame as index rows with its own table, position,
// delay, disposal and transparent index, as the file holds them. Frames are
// not composed here. No Windows header: the same code builds and is tested
// on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GifFrame {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool interlaced = false;
  bool transparent = false;
  uint8_t transparentIndex = 0;
  uint32_t delayMs = 0;   // the file's hundredths of a second, in milliseconds
  uint32_t disposal = 0;  // 0 to 3; the reserved values 4 to 7 read as 0
  uint32_t localCount = 0;
  uint8_t localRgb[256 * 3] = {};
  // width x height index bytes, top row first (interlaced rows put in order).
  std::vector<uint8_t> indices;
};

struct GifFile {
  int32_t width = 0, height = 0;
  uint8_t backgroundIndex = 0;
  uint32_t globalCount = 0;  // 0 when the file has no global table
  uint8_t globalRgb[256 * 3] = {};
  std::vector<GifFrame> frames;
};

// What a file may make the reader allocate.
struct GifLimits {
  uint64_t maxScreenPixels = uint64_t(1) << 26;
  uint64_t maxFramePixels = uint64_t(1) << 26;
  uint64_t maxTotalPixels = uint64_t(1) << 28;
  uint32_t maxFrames = 100000;
};

// Reads a whole GIF. False when the bytes do not start with a GIF signature
// and a whole screen descriptor, or the screen is larger than the limits.
// Damage further on ends the file there: a frame whose data stops early keeps
// what was decoded (the rest is its transparent index, else 0), and frames
// past a limit are left out.
bool GifDecode(const uint8_t* data, size_t size, GifFile* out, const GifLimits& limits = GifLimits());

// Whether the bytes start with "GIF87a" or "GIF89a".
bool GifHasSignature(const uint8_t* data, size_t size);
