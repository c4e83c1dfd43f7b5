// The picture writers against two independent readers: stb_image in process
// and ImageMagick's identify/convert on the written files.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/imagegen/ImageGen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using namespace imagegen;

namespace {

// Collects standard output only and drops the exit status. A tool that is not installed yields an
// empty string, so the comparisons in the tests fail.
std::string Shell(const std::string& cmd) {
  std::string out;
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// A picture of n distinct colours in a scattered pattern.
Image Pattern(int w, int h, int colours, unsigned seed) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A linear congruential generator, so a seed always gives the same picture. The colour comes
      // from the upper bits, because the low bits of such a generator repeat quickly.
      seed = seed * 1103515245u + 12345u;
      unsigned k = (seed >> 16) % unsigned(colours);
      // Blue is 255 - k, so different k below 256 give different colours.
      img.Set(x, y, Rgb{uint8_t(k * 37), uint8_t(k * 11 + 3), uint8_t(255 - k)});
    }
  return img;
}

// Stays at zero frames when decoding fails, which the tests' frame count assertions catch.
struct Decoded {
  int w = 0, h = 0, frames = 0;
  std::vector<int> delays;
  std::vector<uint8_t> rgb;  // frames * h * w * 3
};

Decoded DecodeGif(const std::vector<uint8_t>& bytes) {
  Decoded d;
  int* delays = nullptr;
  int comp = 0;
  stbi_uc* px = stbi_load_gif_from_memory(bytes.data(), int(bytes.size()), &delays, &d.w, &d.h,
                                          &d.frames, &comp, 3);
  if (!px) return d;
  // stb returns the frames one after another in a single buffer, each w * h * 3 bytes.
  d.rgb.assign(px, px + size_t(d.w) * d.h * 3 * d.frames);
  // stb reports delays in milliseconds
  for (int i = 0; i < d.frames; ++i) d.delays.push_back(delays[i] / 10);
  stbi_image_free(px);
  // The delay array is a separate allocation of stb's, made with malloc by default, so it is
  // released apart from the pixels.
  free(delays);
  return d;
}

// Takes the size from `img` and cannot check the buffer, so callers must confirm the decoded
// dimensions first.
bool SamePixels(const Image& img, const uint8_t* rgb) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgb c = img.Get(x, y);
      const uint8_t* p = rgb + (size_t(y) * img.Width() + x) * 3;
      if (p[0] != c.r || p[1] != c.g || p[2] != c.b) return false;
    }
  return true;
}

}  // namespace

TEST(GifWriter, ExactColoursRoundTripForEveryCodeWidth) {
  // 2 colours (the 2-bit minimum code size), 16, and 256 on a picture large
  // enough for the coder to fill its table and start again several times.
  struct Case {
    // The 1 x 1 case has a single index and a single colour, so the coder's loop never runs and
    // the palette is padded to two entries.
    int w, h, colours;
  } cases[] = {{7, 5, 2}, {33, 17, 16}, {320, 240, 256}, {1, 1, 1}};
  for (const Case& c : cases) {
    std::vector<GifFrame> frames;
    // Each frame gets its own seed and delay (3, 4, 5), so swapped or repeated frames would be
    // noticed.
    for (int f = 0; f < 3; ++f) frames.push_back({Pattern(c.w, c.h, c.colours, 17u + f), 3 + f});
    std::vector<uint8_t> gif = EncodeGif(frames);
    Decoded d = DecodeGif(gif);
    // These have to be fatal: the pixel comparison below indexes d.rgb by the expected size.
    ASSERT_EQ(d.frames, 3) << c.colours;
    ASSERT_EQ(d.w, c.w);
    ASSERT_EQ(d.h, c.h);
    for (int f = 0; f < 3; ++f) {
      EXPECT_TRUE(SamePixels(frames[size_t(f)].image, &d.rgb[size_t(f) * c.w * c.h * 3]))
          << c.colours << " colours, frame " << f;
      EXPECT_EQ(d.delays[size_t(f)], 3 + f);
    }
  }
}

// Red and green alone make all 4096 pixels distinct, far more than 256, so this takes the
// median-cut path.
TEST(GifWriter, ManyColoursAreReducedCloseToTheOriginal) {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) img.Set(x, y, Rgb{uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2)});
  Decoded d = DecodeGif(EncodeGif({{img, 1}}));
  ASSERT_EQ(d.frames, 1);
  long worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Rgb c = img.Get(x, y);
      const uint8_t* p = &d.rgb[(size_t(y) * 64 + x) * 3];
      // The error is summed over the three channels, so the limit applies to the whole pixel and
      // not to one channel.
      long e = std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b);
      worst = std::max(worst, e);
    }
  EXPECT_LT(worst, 40);
}

TEST(GifWriter, ImageMagickReadsFramesDelaysAndColours) {
  std::vector<GifFrame> frames;
  for (int f = 0; f < 5; ++f) {
    Image img(40, 30, Rgb{uint8_t(f * 50), 20, 200});
    img.FillRect(5, 5, 10, 10, kWhite);
    // The first delay differs from the rest, which shows that each frame keeps its own.
    frames.push_back({img, f == 0 ? 5 : 10});
  }
  std::string err;
  ASSERT_TRUE(WriteGif("anim.gif", frames, &err)) << err;
  EXPECT_EQ(Shell("identify -format '%m %wx%h %T;' anim.gif"),
            "GIF 40x30 5;GIF 40x30 10;GIF 40x30 10;GIF 40x30 10;GIF 40x30 10;");
  // Index 3 is the fourth frame, with red 3 * 50 = 150. Pixel (1, 1) lies outside the white
  // square, which covers 5 to 14, and (7, 7) inside it.
  EXPECT_EQ(Shell("convert 'anim.gif[3]' -format '%[pixel:p{1,1}] %[pixel:p{7,7}]' info:"),
            "srgb(150,20,200) srgb(255,255,255)");
}

TEST(BmpWriter, Uncompressed24BitBottomUpWithPaddedRows) {
  // Width 5 gives 15 bytes of pixels and one byte of padding per row.
  Image img = Pattern(5, 3, 200, 9);
  // Gives the top-left corner three different channel values, so a wrong row or channel order
  // cannot pass.
  img.Set(0, 0, Rgb{1, 2, 3});
  std::vector<uint8_t> bmp = EncodeBmp24(img);
  ASSERT_EQ(bmp.size(), 54u + 16 * 3);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);  // bits per pixel
  EXPECT_EQ(bmp[30], 0);   // BI_RGB
  // top-left pixel sits in the last row, as blue, green, red
  EXPECT_EQ(bmp[54 + 32], 3);
  // Rows take 16 bytes, so the third stored row, y = 0, starts at 54 + 2 * 16.
  EXPECT_EQ(bmp[54 + 33], 2);
  EXPECT_EQ(bmp[54 + 34], 1);
  int w, h, comp;
  stbi_uc* px = stbi_load_from_memory(bmp.data(), int(bmp.size()), &w, &h, &comp, 3);
  ASSERT_NE(px, nullptr);
  EXPECT_TRUE(SamePixels(img, px));
  stbi_image_free(px);
  std::string err;
  // The path has two folder levels, so this also covers the creation of parent folders in
  // WriteFile.
  ASSERT_TRUE(WriteBmp("sub/dir/p.bmp", img, &err)) << err;
  EXPECT_EQ(Shell("identify -format '%m %wx%h %[pixel:p{0,0}]' sub/dir/p.bmp"), "BMP3 5x3 srgb(1,2,3)");
}

TEST(Canvas, DrawingClipsAtTheEdges) {
  Image img(10, 10, kBlack);
  img.FillRect(-5, -5, 8, 8, kWhite);
  img.RoundRect(5, 5, 20, 20, 4, kWhite);
  img.Ellipse(-10, 8, 40, 40, Rgb{9, 9, 9});
  img.Line(-20, -20, 40, 40, 3, kWhite);
  img.Polygon({-5, 0, 20, 2, 3, 30}, kWhite, 0.5f);
  // Covers -3 to 26 on both axes and so the whole picture; the earlier shapes only have to cope
  // with coordinates far outside.
  img.Blit(Image(30, 30, kMagenta), -3, -3);
  EXPECT_EQ(img.Get(0, 0), kMagenta);
  EXPECT_EQ(img.Get(-1, 0), kBlack);
  Image c = img.Crop(8, 8, 5, 5);
  // Pixel (4, 4) of the crop is (12, 12) in the 10 x 10 source.
  EXPECT_EQ(c.Get(4, 4), kBlack);  // outside the source
}

TEST(Text, TheCjkFontDrawsEveryTileCharacter) {
  Font font;
  // Needs the font at the default path or at the one named by VEKO_CJK_FONT; without it the test
  // stops here.
  ASSERT_TRUE(font.Load(DefaultCjkFontPath())) << DefaultCjkFontPath();
  const std::string chars = "一二三四五六七八九万东南西北中發白梅兰竹菊春夏秋冬";
  for (uint32_t cp : DecodeUtf8(chars)) EXPECT_TRUE(font.HasGlyph(cp)) << std::hex << cp;
  Image img(40, 40, kWhite);
  font.DrawCentered(img, 0, 0, 40, 40, "萬", 32, kBlack);
  // Counts pixels darker than mid-grey, so faint anti-aliased edges do not pass for a drawn
  // character.
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ink += img.Get(x, y).r < 128;
  EXPECT_GT(ink, 100);
  // The factor 1.5 proves that the second character adds width without depending on exact
  // advances.
  EXPECT_GT(font.Measure("万万", 20), font.Measure("万", 20) * 1.5f);
}

TEST(Text, Utf8DecodingReplacesBrokenSequences) {
  EXPECT_EQ(DecodeUtf8("a\xe4\xb8\x87"), (std::vector<uint32_t>{'a', 0x4E07}));
  // The lead byte wants two more bytes and only one is left, so it is replaced alone; the
  // remaining continuation byte is then invalid by itself.
  EXPECT_EQ(DecodeUtf8("\xe4\xb8"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
  // The literal is split because "\xffb" would be read as one longer hex escape.
  EXPECT_EQ(DecodeUtf8("\xff" "b"), (std::vector<uint32_t>{0xFFFD, 'b'}));
}
