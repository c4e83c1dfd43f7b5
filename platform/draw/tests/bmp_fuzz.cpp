// Hostile BMP bytes through the signature test, the BMP checks and the
// reading of the checked pixels as RGB.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/ImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SniffImage(data, size);
  DIB_LAYOUT d;
  if (CheckBmpFile(data, size, false, &d)) {
    // Every byte the layout names must be inside the data.
    volatile uint8_t sink = 0;
    if (d.pixelBytes) sink = sink + data[d.pixelOffset + d.pixelBytes - 1];
    sink = sink + data[d.headerOffset + d.headerSize - 1];
    std::vector<uint8_t> rgb;
    int32_t w = 0, h = 0;
    // Pixels right after the table, as a packed DIB lays them out.
    DibToRgb(data + 14, size - 14, &rgb, &w, &h);
  }
  if (size > 14) {
    std::vector<uint8_t> rgb;
    int32_t w = 0, h = 0;
    DibToRgb(data, size, &rgb, &w, &h);
  }
  return 0;
}
