// The GIF reader and the whole-picture composer on hand-built files.
#include <gtest/gtest.h>

#include <vector>

#include "standins/QMGIFTGA/GifCanvas.h"
#include "standins/QMGIFTGA/GifDecoder.h"
#include "tests/support/GifBytes.h"

namespace {

using gif_bytes::Frame;
using gif_bytes::Solid;
using gif_bytes::Writer;

// Four colours: red, green, blue, white.
const std::vector<uint8_t> RGBW = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};

TEST(GifDecoder, ReadsScreenTablesControlAndFrames) {
  Writer w(6, 4, RGBW, 3);
  Frame a = Solid(0, 0, 6, 4, 0);
  a.control = true;
  a.delayCs = 12;
  a.disposal = 2;
  a.transparent = true;
  a.transparentIndex = 1;
  w.Add(a);
  Frame b = Solid(2, 1, 3, 2, 1);
  b.localRgb = {10, 20, 30, 40, 50, 60};
  b.control = false;
  w.Add(b);  // no control extension: the first one does not carry over
  const std::vector<uint8_t> bytes = w.Finish();

  GifFile file;
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  EXPECT_EQ(6, file.width);
  EXPECT_EQ(4, file.height);
  EXPECT_EQ(3, file.backgroundIndex);
  EXPECT_EQ(4u, file.globalCount);
  EXPECT_EQ(0x00FFFFFFu, GifBackgroundRgb(file));
  ASSERT_EQ(2u, file.frames.size());
  EXPECT_EQ(120u, file.frames[0].delayMs);
  EXPECT_EQ(2u, file.frames[0].disposal);
  EXPECT_TRUE(file.frames[0].transparent);
  EXPECT_EQ(1, file.frames[0].transparentIndex);
  EXPECT_EQ(std::vector<uint8_t>(24, 0), file.frames[0].indices);
  const GifFrame& f = file.frames[1];
  EXPECT_EQ(2, f.x);
  EXPECT_EQ(1, f.y);
  EXPECT_EQ(3, f.width);
  EXPECT_EQ(2, f.height);
  EXPECT_FALSE(f.transparent);
  EXPECT_EQ(0u, f.delayMs);
  EXPECT_EQ(2u, f.localCount);
  EXPECT_EQ(60, f.localRgb[5]);
  EXPECT_EQ(std::vector<uint8_t>(6, 1), f.indices);
}

TEST(GifDecoder, InterlacedRowsComeBackInOrder) {
  Frame f;
  f.width = 2;
  f.height = 11;
  for (int y = 0; y < 11; ++y) f.indices.insert(f.indices.end(), {static_cast<uint8_t>(y % 4), 3});
  f.interlaced = true;
  Writer w(2, 11, RGBW);
  w.Add(f);
  const std::vector<uint8_t> bytes = w.Finish();
  GifFile file;
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  ASSERT_EQ(1u, file.frames.size());
  EXPECT_TRUE(file.frames[0].interlaced);
  EXPECT_EQ(f.indices, file.frames[0].indices);
}

TEST(GifDecoder, ExpandsRealCodingAcrossFullTablesAndClears) {
  // Long runs and noise, so codes grow to 12 bits and the table fills and
  // clears many times.
  Frame f;
  f.width = 300;
  f.height = 200;
  uint32_t seed = 12345;
  for (int i = 0; i < f.width * f.height; ++i) {
    seed = seed * 1103515245 + 12345;
    f.indices.push_back(static_cast<uint8_t>((i / 7) % 5 == 0 ? (seed >> 16) & 0xFF : (i / 97) & 0xFF));
  }
  f.compress = true;
  std::vector<uint8_t> palette(768, 9);
  Writer w(300, 200, palette);
  w.Add(f);
  const std::vector<uint8_t> bytes = w.Finish();
  EXPECT_LT(bytes.size(), f.indices.size());
  GifFile file;
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  ASSERT_EQ(1u, file.frames.size());
  EXPECT_EQ(f.indices, file.frames[0].indices);
}

TEST(GifDecoder, RefusesWhatIsNoGifAndKeepsWhatCameBeforeDamage) {
  const uint8_t notGif[] = {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0};
  GifFile file;
  EXPECT_FALSE(GifDecode(notGif, sizeof notGif, &file));
  const uint8_t shortScreen[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1};
  EXPECT_FALSE(GifDecode(shortScreen, sizeof shortScreen, &file));

  Writer w(4, 4, RGBW);
  w.Add(Solid(0, 0, 4, 4, 2));
  w.Add(Solid(0, 0, 4, 4, 1));
  std::vector<uint8_t> bytes = w.Finish();
  // Cut inside the second frame's data: the first is whole, the second keeps
  // what was decoded and the rest reads as index 0.
  bytes.resize(bytes.size() - 8);
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  ASSERT_EQ(2u, file.frames.size());
  EXPECT_EQ(std::vector<uint8_t>(16, 2), file.frames[0].indices);
  EXPECT_EQ(16u, file.frames[1].indices.size());
  EXPECT_EQ(1, file.frames[1].indices[0]);
  EXPECT_EQ(0, file.frames[1].indices[15]);
}

TEST(GifDecoder, LimitsBoundWhatAFileMayAllocate) {
  Writer w(100, 100, RGBW);
  w.Add(Solid(0, 0, 100, 100, 1));
  w.Add(Solid(0, 0, 100, 100, 2));
  const std::vector<uint8_t> bytes = w.Finish();
  GifFile file;
  GifLimits limits;
  limits.maxScreenPixels = 9999;
  EXPECT_FALSE(GifDecode(bytes.data(), bytes.size(), &file, limits));
  limits = GifLimits();
  limits.maxTotalPixels = 15000;  // room for one frame only
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file, limits));
  EXPECT_EQ(1u, file.frames.size());
}

// Frames of 3x1 on a 3x1 screen with a white background, composed whole.
TEST(GifCanvas, DisposalsTransparencyAndCuts) {
  Writer w(3, 1, RGBW, 3);
  Frame a = Solid(0, 0, 3, 1, 0);  // red, red, red; kept
  a.control = true;
  w.Add(a);
  Frame b = Solid(1, 0, 1, 1, 1);  // green at x 1, restored to the background
  b.control = true;
  b.disposal = 2;
  w.Add(b);
  Frame c = Solid(0, 0, 2, 1, 2);  // blue, transparent at x 1, restored to before it
  c.indices[1] = 0;
  c.control = true;
  c.disposal = 3;
  c.transparent = true;
  c.transparentIndex = 0;
  w.Add(c);
  w.Add(Solid(2, 0, 5, 1, 1));  // green reaching past the screen
  w.Add(Solid(9, 0, 2, 1, 2, 2));  // wholly outside, restored to the background
  w.Add(Solid(0, 0, 1, 1, 3));
  const std::vector<uint8_t> bytes = w.Finish();
  GifFile file;
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  GifCanvas canvas(file);
  const uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF;
  const std::vector<std::vector<uint32_t>> expected = {
      {R, R, R}, {R, G, R}, {B, W, R}, {R, W, G}, {R, W, G}, {W, W, G}};
  for (const auto& want : expected) {
    ASSERT_TRUE(canvas.Next());
    EXPECT_EQ(want, canvas.Pixels()) << "frame " << canvas.Current();
  }
  EXPECT_FALSE(canvas.Next());
  canvas.Reset();
  ASSERT_TRUE(canvas.Next());
  EXPECT_EQ(expected[0], canvas.Pixels());
}

}  // namespace
