// Writes a 24-bit BMP for the Windows tests' screenshots and test
// pictures: w x h pixels whose colours come from colour(x, y).
#pragma once

#include <windows.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace veko_test {

inline bool WriteBmp24(const std::string& path, int w, int h, const std::function<COLORREF(int, int)>& colour) {
  const int row = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {};
  BITMAPINFOHEADER ih = {};
  ih.biSize = sizeof(ih);
  ih.biWidth = w;
  ih.biHeight = h;
  ih.biPlanes = 1;
  ih.biBitCount = 24;
  ih.biSizeImage = (DWORD)(row * h);
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof(fh) + sizeof(ih);
  fh.bfSize = fh.bfOffBits + ih.biSizeImage;
  std::vector<unsigned char> pixels((size_t)row * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = colour(x, y);
      unsigned char* p = &pixels[(size_t)(h - 1 - y) * row + (size_t)x * 3];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  std::ofstream out(path, std::ios::binary);
  out.write((const char*)&fh, sizeof(fh));
  out.write((const char*)&ih, sizeof(ih));
  out.write((const char*)pixels.data(), (std::streamsize)pixels.size());
  return out.good();
}

}  // namespace veko_test
