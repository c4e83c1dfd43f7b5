// Every frame the composition makes of ImageMagick's GIFs equals, in RGB565,
// ImageMagick's own coalesced frame of that file on its background colour.
// The pictures come from make_images.sh (VEKO_IMAGE_DIR).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw/FileBytes.h"
#include "platform/draw/GifComposer.h"
#include "platform/draw/tests/GifFileSource.h"

namespace {

// With the variable unset this gives an empty string, so the test looks for its pictures at the
// file system root, as in "/anim.gif".
std::string ImageDir() {
  const char* dir = std::getenv("VEKO_IMAGE_DIR");
  return dir ? dir : "";
}

// The result of the read is not looked at here; the caller has to check the bytes it gets back.
std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path.c_str(), 0, 0, &bytes);
  return bytes;
}

// The rows of a composed buffer as RGB565, stride removed.
std::vector<uint16_t> Rows(const std::vector<uint16_t>& buffer, int w, int h, uint32_t stride) {
  std::vector<uint16_t> out;
  // The stride counts bytes and the buffer holds 16-bit pixels, so half the stride is the step
  // from row to row.
  for (int y = 0; y < h; ++y)
    out.insert(out.end(), buffer.begin() + y * (stride / 2), buffer.begin() + y * (stride / 2) + w);
  return out;
}

std::vector<uint16_t> Rgb565(const std::vector<uint8_t>& rgb) {
  std::vector<uint16_t> out;
  // Three bytes make one pixel, and one or two left over at the end are dropped.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) out.push_back(GifRgb565(&rgb[i]));
  return out;
}

class GifMagick : public ::testing::TestWithParam<const char*> {};

TEST_P(GifMagick, EveryFrameMatchesImageMagick) {
  const std::string base = ImageDir() + "/" + GetParam();
  const std::vector<uint8_t> bytes = Read(base + ".gif");
  ASSERT_FALSE(bytes.empty()) << base;
  GifFile file;
  ASSERT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
  CGifFileSource source(file);
  CManualClock clock;
  CGifComposer image(&clock);
  image.Init(file.width, file.height);
  ASSERT_EQ(1, image.AddImage(0, &source, 0, 0));
  const int count = static_cast<int>(image.GetFrameCount(0));
  ASSERT_EQ(std::atoi(reinterpret_cast<const char*>(Read(base + ".count").data())), count);

  std::vector<std::vector<uint16_t>> frames;
  for (int k = 0; k < count; ++k) {
    // A new zeroed buffer for each frame: pixels left from the frame before cannot stand in for
    // ones the composition failed to write.
    std::vector<uint16_t> buffer(image.m_nStride / 2 * file.height, 0);
    ASSERT_TRUE(image.ComposeUpTo(buffer.data(), 0, k));
    EXPECT_EQ(k, image.m_images[0]->nCurrentFrame);
    frames.push_back(Rows(buffer, file.width, file.height, image.m_nStride));
    const std::vector<uint16_t> want = Rgb565(Read(base + "-" + std::to_string(k) + ".rgb"));
    // Must stop the test on a mismatch, since the loop below uses one index for both vectors.
    ASSERT_EQ(want.size(), frames.back().size()) << "frame " << k;
    int wrong = 0;
    for (size_t i = 0; i < want.size(); ++i) {
      // The count goes up only for differing pixels, and the first five of a frame are printed;
      // the check after the loop still reports the total.
      if (want[i] != frames.back()[i] && wrong++ < 5) {
        ADD_FAILURE() << GetParam() << " frame " << k << " pixel (" << i % file.width << ", "
                      << i / file.width << "): " << std::hex << frames.back()[i] << " instead of " << want[i];
      }
    }
    EXPECT_EQ(0, wrong) << "frame " << k;
  }
  // Past the count the animation goes round again.
  std::vector<uint16_t> buffer(image.m_nStride / 2 * file.height, 0);
  // Frame count + 1 is frame 1 of the second lap: with 4 frames, 5 lands on 1. The modulo below
  // covers a single-frame file, where 1 % 1 gives frame 0.
  ASSERT_TRUE(image.ComposeUpTo(buffer.data(), 0, count + 1));
  EXPECT_EQ(frames[1 % count], Rows(buffer, file.width, file.height, image.m_nStride));
}

// Each name is the stem of a set of files: anim.gif, anim.count with the number of frames, and
// anim-0.rgb onwards with the expected pixels.
INSTANTIATE_TEST_SUITE_P(Files, GifMagick, ::testing::Values("anim", "anim-interlaced", "holes"));

}  // namespace
