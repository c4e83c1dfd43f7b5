// The portable side of the images: signatures, BMP checks, the draw plans of
// CQMBitmap, and the GIF composition on hand-built frames with a hand clock.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "platform/draw/GifComposer.h"
#include "platform/draw/ImageFormat.h"
#include "platform/draw/BitmapDrawPlan.h"
#include "platform/draw/tests/GifFileSource.h"
#include "tests/support/GifBytes.h"

namespace {

std::vector<uint8_t> Bytes(const char* s, size_t n) { return std::vector<uint8_t>(s, s + n); }

TEST(ImageFormat, SignaturesPickTheKind) {
  struct Case {
    std::vector<uint8_t> bytes;
    ImageKind kind;
  } cases[] = {
      {Bytes("GIF89a", 6), IMAGE_GIF},
      {Bytes("GIF87a", 6), IMAGE_GIF},
      {Bytes("GIF89", 5), IMAGE_NONE},  // five bytes are too few
      {Bytes("\x89PNG\r\n\x1a\n", 8), IMAGE_PNG},
      {Bytes("xPNG\r\n", 6), IMAGE_PNG},
      {Bytes("BM\0\0\0\0", 6), IMAGE_BMP},
      {Bytes("GIF90a", 6), IMAGE_JPEG},
      {Bytes("\xff\xd8\xff\xe0\0\x10", 6), IMAGE_JPEG},
      {Bytes("hello!", 6), IMAGE_JPEG},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kind, SniffImage(c.bytes.data(), c.bytes.size()));
  EXPECT_EQ(IMAGE_NONE, SniffImage(nullptr, 10));
}

// A BMP file: 14-byte file header, 40-byte info header, colour table, rows.
struct Bmp {
  int32_t width = 3, height = 2;
  uint16_t planes = 1, bits = 8;
  uint32_t compression = 0, used = 0, headerSize = 40;
  uint32_t tableEntries = 256;
  int32_t gap = 0;      // bytes between the table and the pixels
  int32_t cutRows = 0;  // bytes cut off the end
  int32_t offsetShift = 0;
  std::vector<uint8_t> Make() const {
    const uint32_t rowBytes = ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    const uint32_t offset = 14 + headerSize + tableEntries * 4 + static_cast<uint32_t>(gap);
    std::vector<uint8_t> b(offset + rowBytes * rows, 0x55);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); };
    b[0] = 'B';
    b[1] = 'M';
    put32(10, offset + static_cast<uint32_t>(offsetShift));
    put32(14, headerSize);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, planes);
    put16(28, bits);
    put32(30, compression);
    put32(46, used);
    b.resize(b.size() - static_cast<size_t>(cutRows));
    put32(2, static_cast<uint32_t>(b.size()));
    return b;
  }
};

TEST(ImageFormat, BmpChecks) {
  struct Case {
    const char* what;
    Bmp bmp;
    bool ok;
  };
  Bmp base;
  std::vector<Case> cases;
  cases.push_back({"an 8-bit BMP", base, true});
  Bmp b = base;
  b.height = -2;
  cases.push_back({"top-down", b, true});
  b = base;
  b.headerSize = 12;
  cases.push_back({"header under 40 bytes", b, false});
  b = base;
  b.used = 257;
  b.tableEntries = 257;
  cases.push_back({"more than 256 colours", b, false});
  b = base;
  b.bits = 4;
  b.used = 17;
  b.tableEntries = 17;
  cases.push_back({"more colours than 2^bpp", b, false});
  b = base;
  b.bits = 24;
  b.tableEntries = 0;
  cases.push_back({"24 bits without a table", b, true});
  b = base;
  b.bits = 24;
  b.used = 300;
  b.tableEntries = 300;
  cases.push_back({"24 bits with a table past 256", b, false});
  b = base;
  b.offsetShift = -4;
  cases.push_back({"pixels inside the colour table", b, false});
  b = base;
  b.gap = 6;
  cases.push_back({"a gap before the pixels", b, true});
  b = base;
  b.cutRows = 1;
  cases.push_back({"a row cut short", b, false});
  b = base;
  b.offsetShift = 1000;
  cases.push_back({"pixel offset past the end", b, false});
  b = base;
  b.height = 0;
  cases.push_back({"no rows", b, false});
  b = base;
  b.width = 0;
  cases.push_back({"no columns", b, false});
  b = base;
  b.planes = 2;
  cases.push_back({"two planes", b, false});
  b = base;
  b.bits = 7;
  cases.push_back({"7 bits", b, false});
  b = base;
  b.compression = 1;
  cases.push_back({"run-length coded", b, false});
  b = base;
  b.bits = 16;
  b.compression = 3;
  b.tableEntries = 3;  // the three masks
  cases.push_back({"16-bit bit fields", b, true});
  for (uint32_t size : {44u, 48u}) {  // longer than 40 bytes, too short to hold the masks
    b.headerSize = size;
    b.tableEntries = 0;
    cases.push_back({"bit fields in a header without room for the masks", b, false});
  }
  b.headerSize = 52;
  cases.push_back({"bit fields in a 52-byte header", b, true});
  b = base;
  b.height = 0x40000000;
  cases.push_back({"height far past the data", b, false});
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = c.bmp.Make();
    DIB_LAYOUT d;
    EXPECT_EQ(c.ok, CheckBmpFile(bytes.data(), bytes.size(), true, &d)) << c.what;
  }

  // The layout of a good one, and the size field.
  std::vector<uint8_t> bytes = base.Make();
  DIB_LAYOUT d;
  ASSERT_TRUE(CheckBmpFile(bytes.data(), bytes.size(), true, &d));
  EXPECT_EQ(256u, d.colorCount);
  EXPECT_EQ(4u, d.rowBytes);
  EXPECT_EQ(14u + 40 + 1024, d.pixelOffset);
  EXPECT_EQ(8u, d.pixelBytes);
  bytes[2] ^= 1;
  EXPECT_FALSE(CheckBmpFile(bytes.data(), bytes.size(), true, &d)) << "size field not the byte count";
  EXPECT_TRUE(CheckBmpFile(bytes.data(), bytes.size(), false, &d));
  bytes[0] = 'X';
  EXPECT_FALSE(CheckBmpFile(bytes.data(), bytes.size(), false, &d));
}

TEST(ImageFormat, DibPixelsAsRgb) {
  // 2x2 at 4 bits, bottom-up: a table of two colours.
  std::vector<uint8_t> dib(40 + 2 * 4 + 2 * 4, 0);
  const uint32_t header[] = {40, 2, 2};
  std::memcpy(dib.data(), header, sizeof header);
  dib[12] = 1;
  dib[14] = 4;
  dib[32] = 2;  // colours used
  const uint8_t table[] = {0x30, 0x20, 0x10, 0, 0xF0, 0xE0, 0xD0, 0};
  std::memcpy(&dib[40], table, 8);
  dib[48] = 0x01;  // bottom row: colour 0, colour 1
  dib[52] = 0x10;  // top row: colour 1, colour 0
  std::vector<uint8_t> rgb;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(DibToRgb(dib.data(), dib.size(), &rgb, &w, &h));
  EXPECT_EQ(2, w);
  EXPECT_EQ(2, h);
  EXPECT_EQ((std::vector<uint8_t>{0xD0, 0xE0, 0xF0, 0x10, 0x20, 0x30, 0x10, 0x20, 0x30, 0xD0, 0xE0, 0xF0}), rgb);

  // One 16-bit pixel, 5-5-5: the channels widened by their top bits.
  std::vector<uint8_t> d16(40 + 4, 0);
  std::memcpy(d16.data(), header, 8);
  const int32_t one = 1;
  std::memcpy(&d16[4], &one, 4);
  std::memcpy(&d16[8], &one, 4);
  d16[12] = 1;
  d16[14] = 16;
  const uint16_t pixel = (31 << 10) | (16 << 5) | 1;
  std::memcpy(&d16[40], &pixel, 2);
  ASSERT_TRUE(DibToRgb(d16.data(), d16.size(), &rgb, &w, &h));
  EXPECT_EQ((std::vector<uint8_t>{255, 132, 8}), rgb);
  EXPECT_FALSE(DibToRgb(d16.data(), d16.size() - 1, &rgb, &w, &h));
}

DRAW_ARGS Args(int x, int y, int w, int h, uint32_t flags) {
  DRAW_ARGS a{};
  a.x = x;
  a.y = y;
  a.width = w;
  a.height = h;
  a.flags = flags;
  return a;
}

const PIXEL_RECT ALL_VISIBLE{-100000, -100000, 100000, 100000};

TEST(BitmapDrawPlan, PlainCentredStretchedAndMasked) {
  DRAW_PLAN p;
  PlanBitmapDraw(30, 20, Args(5, 6, 0, 0, 0), ALL_VISIBLE, &p);
  EXPECT_FALSE(p.hasClip);
  ASSERT_EQ(1u, p.copies.size());
  EXPECT_EQ(5, p.copies[0].x);
  EXPECT_EQ(6, p.copies[0].y);
  EXPECT_EQ(30, p.sourceWidth);
  EXPECT_EQ(20, p.sourceHeight);

  // Centred in a target narrower than the picture: it starts left of x.
  PlanBitmapDraw(30, 20, Args(10, 10, 20, 40, DRAW_CENTRE_X | DRAW_CENTRE_Y), ALL_VISIBLE, &p);
  ASSERT_TRUE(p.hasClip);
  EXPECT_EQ(10, p.clip.left);
  EXPECT_EQ(50, p.clip.bottom);
  ASSERT_EQ(1u, p.copies.size());
  EXPECT_EQ(5, p.copies[0].x);
  EXPECT_EQ(20, p.copies[0].y);
  // Only horizontally.
  PlanBitmapDraw(30, 20, Args(10, 10, 20, 40, DRAW_CENTRE_X), ALL_VISIBLE, &p);
  EXPECT_EQ(10, p.copies[0].y);

  PlanBitmapDraw(30, 20, Args(1, 2, 90, 70, DRAW_STRETCH), ALL_VISIBLE, &p);
  ASSERT_EQ(1u, p.copies.size());
  EXPECT_TRUE(p.copies[0].stretch);
  EXPECT_EQ(90, p.copies[0].width);
  EXPECT_EQ(70, p.copies[0].height);

  // Masked without a source position: picture left half, mask right half.
  PlanBitmapDraw(30, 20, Args(0, 0, 0, 0, DRAW_MASKED), ALL_VISIBLE, &p);
  EXPECT_TRUE(p.masked);
  EXPECT_EQ(15, p.sourceWidth);
  EXPECT_EQ(15, p.mask.x);
  EXPECT_EQ(0, p.source.x);
  // With one: both positions as given.
  DRAW_ARGS a = Args(0, 0, 0, 0, DRAW_MASKED);
  a.hasSource = true;
  a.source = PIXEL_POINT{8, 0};
  a.mask = PIXEL_POINT{24, 0};
  a.sourceWidth = 8;
  a.sourceHeight = 20;
  PlanBitmapDraw(32, 20, a, ALL_VISIBLE, &p);
  EXPECT_EQ(8, p.source.x);
  EXPECT_EQ(24, p.mask.x);
  EXPECT_EQ(8, p.sourceWidth);
}

TEST(BitmapDrawPlan, TilesCoverTheTargetAndNothingWithoutAPart) {
  DRAW_PLAN p;
  PlanBitmapDraw(10, 8, Args(3, 4, 25, 17, DRAW_TILE), ALL_VISIBLE, &p);
  std::vector<std::pair<int, int>> at;
  for (const DRAW_COPY& c : p.copies) {
    EXPECT_TRUE(c.ifVisible);
    at.emplace_back(c.x, c.y);
  }
  EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 4}, {13, 4}, {23, 4}, {3, 12}, {13, 12}, {23, 12}, {3, 20},
                                               {13, 20}, {23, 20}}),
            at);
  // Only the tiles that meet the visible box are listed.
  PlanBitmapDraw(10, 8, Args(3, 4, 25, 17, DRAW_TILE), PIXEL_RECT{14, 13, 20, 15}, &p);
  ASSERT_EQ(1u, p.copies.size());
  EXPECT_EQ(13, p.copies[0].x);
  EXPECT_EQ(12, p.copies[0].y);
  // A target 0 wide, and a part 0 wide (a frame of a bitmap under 3 pixels).
  PlanBitmapDraw(10, 8, Args(3, 4, 0, 17, DRAW_TILE), ALL_VISIBLE, &p);
  EXPECT_TRUE(p.copies.empty());
  DRAW_ARGS a = Args(0, 0, 50, 50, DRAW_TILE);
  a.hasSource = true;
  a.sourceWidth = 0;
  a.sourceHeight = 4;
  PlanBitmapDraw(2, 2, a, ALL_VISIBLE, &p);
  EXPECT_TRUE(p.copies.empty());
  a.flags = 0;
  PlanBitmapDraw(2, 2, a, ALL_VISIBLE, &p);
  EXPECT_TRUE(p.copies.empty());
}

TEST(BitmapDrawPlan, FrameOfNineParts) {
  std::vector<DRAW_ARGS> calls;
  PlanBitmapFrame(30, 24, PIXEL_RECT{10, 20, 110, 80}, 2, true, &calls);
  // L = 8, T = 18, W = 104, H = 64, c = 10, r = 8.
  struct Want {
    int x, y, w, h;
    uint32_t flags;
    int sx, sy;
  } want[] = {
      {8, 18, 0, 0, 0, 0, 0},           {18, 18, 84, 8, DRAW_TILE, 10, 0}, {102, 18, 0, 0, 0, 20, 0},
      {8, 26, 10, 48, DRAW_TILE, 0, 8}, {18, 26, 84, 48, DRAW_TILE, 10, 8}, {102, 26, 10, 48, DRAW_TILE, 20, 8},
      {8, 74, 0, 0, 0, 0, 16},          {18, 74, 84, 8, DRAW_TILE, 10, 16}, {102, 74, 0, 0, 0, 20, 16},
  };
  ASSERT_EQ(9u, calls.size());
  for (size_t i = 0; i < 9; ++i) {
    const DRAW_ARGS& c = calls[i];
    EXPECT_EQ(want[i].x, c.x) << i;
    EXPECT_EQ(want[i].y, c.y) << i;
    EXPECT_EQ(want[i].w, c.width) << i;
    EXPECT_EQ(want[i].h, c.height) << i;
    EXPECT_EQ(want[i].flags, c.flags) << i;
    EXPECT_EQ(want[i].sx, c.source.x) << i;
    EXPECT_EQ(want[i].sy, c.source.y) << i;
    EXPECT_EQ(10, c.sourceWidth);
    EXPECT_EQ(8, c.sourceHeight);
  }
  PlanBitmapFrame(30, 24, PIXEL_RECT{10, 20, 110, 80}, 0, false, &calls);
  ASSERT_EQ(8u, calls.size());
  EXPECT_EQ(20, calls[4].source.x) << "the right edge follows the left one without the centre";
}

// Outsize places and sizes are worked out wide and pinned to the plane.
TEST(BitmapDrawPlan, OutsizeTargetsStayWithin32Bits) {
  DRAW_PLAN p;
  PlanBitmapDraw(30, 20, Args(INT32_MAX - 5, INT32_MIN + 5, INT32_MAX, -20, DRAW_CENTRE_X | DRAW_CENTRE_Y),
                 ALL_VISIBLE, &p);
  ASSERT_TRUE(p.hasClip);
  EXPECT_EQ(INT32_MAX, p.clip.right);
  EXPECT_EQ(INT32_MIN, p.clip.bottom);
  ASSERT_EQ(1u, p.copies.size());
  EXPECT_EQ(INT32_MAX, p.copies[0].x);
  EXPECT_EQ(INT32_MIN, p.copies[0].y);
  std::vector<DRAW_ARGS> calls;
  PlanBitmapFrame(30, 24, PIXEL_RECT{INT32_MIN, 0, INT32_MAX, 10}, INT32_MAX, true, &calls);
  ASSERT_EQ(9u, calls.size());
  EXPECT_EQ(INT32_MIN, calls[0].x);
  EXPECT_EQ(INT32_MAX, calls[1].width);
  EXPECT_EQ(INT32_MAX, calls[2].x);
}

// ---- The GIF composition -----------------------------------------------------

using gif_bytes::Frame;
using gif_bytes::Solid;
using gif_bytes::Writer;

// red, green, blue, white
const std::vector<uint8_t> RGBW = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
const uint16_t R = 0xF800, G = 0x07E0, B = 0x001F, W = 0xFFFF;

struct Loaded {
  GifFile file;
  CManualClock clock;
  CGifComposer image{&clock};
  std::vector<uint16_t> buffer;
  explicit Loaded(const std::vector<uint8_t>& bytes, std::vector<uint8_t> system = {}) {
    EXPECT_TRUE(GifDecode(bytes.data(), bytes.size(), &file));
    CGifFileSource source(file, std::move(system));
    image.Init(file.width, file.height);
    EXPECT_EQ(1, image.AddImage(0, &source, 0, 0));
    buffer.assign(image.m_nStride / 2 * static_cast<size_t>(file.height), 0x1234);
  }
  // The buffer's pixels without the row padding.
  std::vector<uint16_t> Pixels() const {
    std::vector<uint16_t> out;
    for (int y = 0; y < file.height; ++y)
      for (int x = 0; x < file.width; ++x) out.push_back(buffer[y * (image.m_nStride / 2) + x]);
    return out;
  }
};

TEST(GifComposer, AdvancesByTheClockAndWraps) {
  Writer w(1, 1, RGBW, 3);
  w.Add(Solid(0, 0, 1, 1, 0, 0, 10));  // 100 ms
  w.Add(Solid(0, 0, 1, 1, 1, 0, 0));   // 0 ms: moves on at every step
  w.Add(Solid(0, 0, 1, 1, 2, 0, 5));
  Loaded g(w.Finish());
  GIF_IMAGE* img = g.image.m_images[0];
  EXPECT_EQ(3u, g.image.GetFrameCount(0));
  EXPECT_EQ(0u, g.image.GetFrameCount(1));
  EXPECT_EQ(100u, g.image.GetFrameDelay(0));
  EXPECT_EQ(50u, g.image.GetFrameDelay(2));
  EXPECT_EQ(0u, g.image.GetFrameDelay(3));
  EXPECT_EQ(0u, g.image.GetFrameDelay(-1));

  g.clock.now += 100;  // not more than the delay
  EXPECT_EQ(0, g.image.AdvanceFrame(img));
  g.clock.now += 1;
  EXPECT_EQ(1, g.image.AdvanceFrame(img));
  EXPECT_EQ(1, g.image.AdvanceFrame(img)) << "no time passed";
  g.clock.now += 1;
  EXPECT_EQ(2, g.image.AdvanceFrame(img)) << "a zero delay is passed after a millisecond";
  g.clock.now += 51;
  EXPECT_EQ(0, g.image.AdvanceFrame(img)) << "back to 0 after the last";
  // The clock wraps: the difference is taken unsigned.
  img->dwLastAdvance = 0xFFFFFFF0u;
  g.clock.now = 0x60;
  EXPECT_EQ(1, g.image.AdvanceFrame(img));
  img->nCurrentFrame = 7;  // past the count: the last frame
  g.clock.now += 1;
  EXPECT_EQ(2, g.image.AdvanceFrame(img));
  g.clock.now += 51;
  EXPECT_EQ(0, g.image.AdvanceFrame(img));

  EXPECT_EQ(nullptr, g.image.ComposeFrame(nullptr, 0));
  EXPECT_EQ(nullptr, g.image.ComposeFrame(g.buffer.data(), 1));
  EXPECT_EQ(g.buffer.data(), g.image.ComposeFrame(g.buffer.data(), -1));
}

TEST(GifComposer, DisposalsOnAThreeFrameGif) {
  // 3x1 on white: red all over (kept), green at 1 (restored to the
  // background), blue at 0 (restored to the picture before it), then a
  // frame that draws nothing new.
  Writer w(3, 1, RGBW, 3);
  w.Add(Solid(0, 0, 3, 1, 0, 1));
  w.Add(Solid(1, 0, 1, 1, 1, 2));
  w.Add(Solid(0, 0, 1, 1, 2, 3));
  w.Add(Solid(2, 0, 1, 1, 0, 1));
  Loaded g(w.Finish());
  const std::vector<std::vector<uint16_t>> want = {{R, R, R}, {R, G, R}, {B, W, R}, {R, W, R}};
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(g.image.ComposeUpTo(g.buffer.data(), 0, k));
    EXPECT_EQ(want[static_cast<size_t>(k)], g.Pixels()) << "frame " << k;
  }
  // Past the count: frame 5 mod 4 = 1 after a lap.
  ASSERT_TRUE(g.image.ComposeUpTo(g.buffer.data(), 0, 5));
  EXPECT_EQ(want[1], g.Pixels());
  EXPECT_EQ(1, g.image.m_images[0]->nCurrentFrame);
  EXPECT_FALSE(g.image.ComposeUpTo(g.buffer.data(), 0, -1));
  EXPECT_FALSE(g.image.ComposeUpTo(g.buffer.data(), 1, 0));
}

TEST(GifComposer, SystemPaletteKeyRuleAndBounds) {
  // No global table: the system palette colours the frame. Index 3 is past
  // the three entries given here and leaves its pixel alone; the frame reaches
  // past the image and is cut.
  Writer w(4, 2, {}, 0);
  Frame f = Solid(1, 0, 5, 2, 0);
  f.indices = {0, 1, 3, 2, 1, 2, 2, 2, 0, 0};
  w.Add(f);
  const std::vector<uint8_t> system = {0, 0, 0, 0x80, 0, 0, 0, 0x80, 0};
  Loaded g(w.Finish(), system);
  EXPECT_EQ(3u, g.image.m_images[0]->nGlobalColors);
  ASSERT_TRUE(g.image.ComposeUpTo(g.buffer.data(), 0, 0));
  // The background is black (no table): 0x0000.
  const uint16_t M = 0x8000, Gd = 0x0400;
  EXPECT_EQ((std::vector<uint16_t>{0, 0, M, 0, 0, Gd, Gd, Gd}), g.Pixels());

  // The key: the first frame's transparent colour, here red, on a white
  // background. Red pixels of the picture are not copied to the buffer.
  Writer k(2, 1, RGBW, 3);
  Frame a = Solid(0, 0, 2, 1, 0);
  a.indices = {0, 1};  // index 0 is transparent: the background shows
  a.transparent = true;
  a.transparentIndex = 0;
  k.Add(a);
  Frame b = Solid(0, 0, 2, 1, 0);
  b.localRgb = {255, 0, 0, 0, 0, 255};  // a red of its own, and blue
  b.indices = {0, 1};
  k.Add(b);
  const std::vector<uint8_t> keyed = k.Finish();
  Loaded one(keyed);
  ASSERT_TRUE(one.image.ComposeUpTo(one.buffer.data(), 0, 1));
  EXPECT_EQ((std::vector<uint16_t>{W, B}), one.Pixels()) << "image 0 keys red: its red pixel is left out";

  // As the second image of a picture the same key holds; a first image whose
  // key is its background has none.
  Writer k2(2, 1, RGBW, 0);
  Frame c = Solid(0, 0, 2, 1, 0);
  c.indices = {0, 2};
  c.transparent = true;
  c.transparentIndex = 0;
  k2.Add(c);
  Loaded bg(k2.Finish());
  ASSERT_TRUE(bg.image.ComposeUpTo(bg.buffer.data(), 0, 0));
  EXPECT_EQ((std::vector<uint16_t>{R, B}), bg.Pixels()) << "key equal to the background is no key";
}

TEST(GifComposer, AddImagePlacesByIndexAndAnImageWithoutFramesDrawsNothing) {
  Writer w(2, 2, RGBW, 1);
  w.Add(Solid(0, 0, 2, 2, 2));
  const std::vector<uint8_t> blue = w.Finish();
  Writer e(2, 2, RGBW, 0);
  const std::vector<uint8_t> empty = e.Finish();
  GifFile fb, fe;
  ASSERT_TRUE(GifDecode(blue.data(), blue.size(), &fb));
  ASSERT_TRUE(GifDecode(empty.data(), empty.size(), &fe));
  CManualClock clock;
  CGifComposer image(&clock);
  image.Init(4, 3);
  EXPECT_EQ(8u, image.m_nStride);
  {
    CGifFileSource s(fe);
    ASSERT_EQ(1, image.AddImage(-1, &s, 0, 0));
  }
  {
    CGifFileSource s(fb);
    ASSERT_EQ(1, image.AddImage(0, &s, 3, 2));  // first, reaching past the picture
  }
  {
    CGifFileSource s(fb);
    ASSERT_EQ(1, image.AddImage(1, &s, 1, 0));  // between the two
  }
  ASSERT_EQ(3u, image.m_images.size());
  EXPECT_EQ(3, image.m_images[0]->nX);
  EXPECT_EQ(1, image.m_images[1]->nX);
  EXPECT_EQ(0u, image.m_images[2]->nFrameCount);
  EXPECT_EQ(-1, image.AdvanceFrame(image.m_images[2]));
  std::vector<uint16_t> buffer(4 * 3, 0x1111);
  image.ComposeFrame(buffer.data(), -1);
  const uint16_t o = 0x1111;
  EXPECT_EQ((std::vector<uint16_t>{o, B, B, o, o, B, B, o, o, o, o, B}), buffer);
  image.Clear();
  EXPECT_EQ(0u, image.m_nStride);
  EXPECT_TRUE(image.m_images.empty());
}

}  // namespace
