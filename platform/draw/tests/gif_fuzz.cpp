// Hostile GIF bytes through the reader, the whole-picture composer and the
// composition of every frame into a picture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/draw/GifComposer.h"
#include "platform/draw/tests/GifFileSource.h"
#include "standins/QMGIFTGA/GifCanvas.h"
#include "standins/QMGIFTGA/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GifLimits limits;
  limits.maxScreenPixels = 1 << 20;
  limits.maxFramePixels = 1 << 20;
  limits.maxTotalPixels = 1 << 22;
  GifFile file;
  if (!GifDecode(data, size, &file, limits)) return 0;
  GifCanvas canvas(file);
  while (canvas.Next()) {
  }
  CGifFileSource source(file, std::vector<uint8_t>(30, 0x40));
  CManualClock clock;
  CGifComposer image(&clock);
  image.Init(file.width, file.height);
  if (!image.AddImage(0, &source, 0, 0)) return 0;
  // A second copy placed partly outside the picture.
  CGifFileSource again(file);
  image.AddImage(-1, &again, file.width / 2 - 3, -2);
  std::vector<uint16_t> buffer(image.m_nStride / 2 * static_cast<size_t>(file.height) + 1);
  const int frames = static_cast<int>(image.GetFrameCount(0));
  for (int k = 0; k < frames + 2 && k < 64; ++k) {
    clock.now += 1 + image.GetFrameDelay(k % (frames ? frames : 1));
    image.ComposeFrame(buffer.data(), -1);
  }
  image.ComposeUpTo(buffer.data(), 1, frames);
  return 0;
}
