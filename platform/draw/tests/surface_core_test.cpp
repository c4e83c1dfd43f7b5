// Pixel-exact checks of the 16-bit surface against hand-computed values.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw/BlitPlans.h"
#include "platform/draw/BubbleMotion.h"
#include "platform/draw/DibLayout.h"
#include "platform/draw/RegionRuns.h"
#include "platform/draw/StripCells.h"
#include "platform/draw/SurfacePixels.h"

namespace {

// Checks 16-bit 5-6-5 drawing code with GoogleTest: colour conversion, keyed and blended copies,
// tints, strip cells, region rectangles, tile plans and a rising bubble. Fill and Solid build
// small surfaces, one operation runs on them, and Pixels, Show or Plan turn the outcome into a
// vector or text that a failed comparison prints readably. Many tests loop over a local case table
// and reuse a surface or output vector, so resets inside the loops matter. The blend, tint and
// strip cell tests share one piece of arithmetic: pixels are handled in pairs under one rounding
// rule, and single pixels under another.
struct C565 {
  int r, g, b;
  uint16_t Pixel() const { return static_cast<uint16_t>((r << 11) | (g << 5) | b); }
};

// Undoes C565::Pixel. Red needs no mask because a 16-bit value shifted right by 11 has only five
// bits left. Example: 0x8410 gives r 16, g 32, b 16.
C565 Split(uint16_t p) { return C565{p >> 11, (p >> 5) & 63, p & 31}; }

// Blend results are compared through this text, so a failure shows which channel is off and by how
// much, where a raw 16-bit number would hide it.
std::string Show(uint16_t p) {
  C565 c = Split(p);
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A w x h surface holding the given pixels, row by row.
void Fill(CSurfacePixels* s, int w, int h, const std::vector<uint16_t>& pixels) {
  // A failed ASSERT returns from this helper only. The calling test runs on, so its later failures
  // may just follow from a surface that was never built.
  ASSERT_EQ(1u, s->Create(w, h));
  ASSERT_EQ(static_cast<size_t>(w * h), pixels.size());
  // Pixels go in through Row(y) and not as one block, because a row can be longer than its pixels:
  // three pixels take 6 bytes in a row of 8.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = pixels[static_cast<size_t>(y * w + x)];
}

void Solid(CSurfacePixels* s, int w, int h, uint16_t v) {
  ASSERT_EQ(1u, s->Create(w, h));
  s->FillRect(0, 0, w, h, v);
}

// Reads m_nWidth pixels of each row, so padding at the row's end never enters a comparison. The
// size comes from the surface itself, so a result of the wrong size gives a vector of another
// length and fails too.
std::vector<uint16_t> Pixels(const CSurfacePixels& s) {
  std::vector<uint16_t> out;
  for (int y = 0; y < s.m_nHeight; ++y)
    for (int x = 0; x < s.m_nWidth; ++x) out.push_back(s.Row(y)[x]);
  return out;
}

TEST(ColourConversion, NarrowsAndWidensByTheBitRules) {
  struct Case {
    COLOR_REF colour;
    uint32_t rgb565;
    COLOR_REF widened;
  } cases[] = {
      {0x000000, 0x0000, 0x000000},
      {0xFFFFFF, 0xFFFF, 0xFFFFFF},
      {0x808000, 0x0410, 0x848200},  // blue 0x80, green 0x80, red 0
      {0x0000FF, 0xF800, 0x0000FF},
      {0x000007, 0x0000, 0x000000},  // low red bits are dropped, not rounded
      {0x0C0804, 0x0041, 0x080800},  // r 4 -> 0, g 8 -> 2, b 12 -> 1
  };
  // COLOR_REF holds blue in the high byte and red in the low one. 0x808000 narrows to b 0x80 >> 3
  // = 16 and g 0x80 >> 2 = 32, which is 0x0410. Widening repeats the top bits below: 16 becomes
  // 128 + 4 = 0x84, and green 32 becomes 128 + 2 = 0x82. A round trip therefore need not return
  // the starting colour.
  for (const Case& c : cases) {
    EXPECT_EQ(c.rgb565, RGBTo565(c.colour)) << std::hex << c.colour;
    EXPECT_EQ(c.widened, Widen565(static_cast<uint16_t>(c.rgb565))) << std::hex << c.colour;
  }
}

TEST(SurfaceLifecycle, CreateSetsLayoutAndKeepsKeyFreeClearsIt) {
  CSurfacePixels s;
  EXPECT_FALSE(s.HasPixels());
  // Null is accepted here: the return value alone tells whether a key is set.
  EXPECT_EQ(0u, s.GetColorKey(nullptr));
  // The key is set before there are any pixels, and the three Create calls below must not lose it.
  s.SetColorKey(0x123456);
  // A row takes 2 x w bytes rounded up to a multiple of 4: widths 1 and 2 need 4 bytes, and width
  // 3 needs 6, hence 8.
  for (int w : {1, 2, 3}) {
    ASSERT_EQ(1u, s.Create(w, 2));
    EXPECT_EQ(w <= 2 ? 4u : 8u, s.m_nStride);
  }
  // Taken after the loop, so it describes the last surface, 3 x 2. It must not be used after Free
  // below.
  const BITMAP_INFO16& h = *s.m_pHeader;
  EXPECT_EQ(40u, h.biSize);
  EXPECT_EQ(3, h.biWidth);
  // A negative height marks a bitmap stored top row first, which is what lets Row(0) be the top
  // row.
  EXPECT_EQ(-2, h.biHeight);
  EXPECT_EQ(16, h.biBitCount);
  EXPECT_EQ(BITMAP_BITFIELDS, h.biCompression);
  // Two rows of 8 bytes, padding included, not 3 x 2 x 2 = 12.
  EXPECT_EQ(16u, h.biSizeImage);
  EXPECT_EQ(3u, h.biClrUsed);
  EXPECT_EQ(0xF800u, h.masks[0]);
  EXPECT_EQ(0x07E0u, h.masks[1]);
  EXPECT_EQ(0x001Fu, h.masks[2]);
  COLOR_REF key = 0;
  EXPECT_EQ(1u, s.GetColorKey(&key));
  EXPECT_EQ(0x123456u, key);

  s.Free();
  // Free drops the key as well as the pixels, unlike a repeated Create. Code that wants the key on
  // a new surface after Free has to set it again.
  EXPECT_EQ(0u, s.GetColorKey(nullptr));
  EXPECT_EQ(0, s.m_nWidth);
  // A zero or negative size is refused with 0, and the surface stays without pixels.
  EXPECT_EQ(0u, s.Create(0, 5));
  EXPECT_EQ(0u, s.Create(4, -1));
  EXPECT_FALSE(s.HasPixels());
}

TEST(SurfaceKeys, EachModeChoosesWhichPixelsAKeyedCopySkips) {
  const uint16_t red = 0xF800, blue = 0x001F, green = 0x07E0, grey = 0x8410;
  // Source row: blue, red, green, blue; destination all grey.
  CSurfacePixels src, dst;
  Fill(&src, 4, 1, {blue, red, green, blue});
  struct Case {
    const char* name;
    uint32_t mode;
    COLOR_REF colour;
    std::vector<uint16_t> expected;
  } cases[] = {
      {"no key copies all", SURFACE_KEY_NONE, 0, {blue, red, green, blue}},
      // 0x0000F8 narrows to the same 565 value as pure red.
      {"colour key in 565", SURFACE_KEY_COLOR, 0x0000F8, {blue, grey, green, blue}},
      {"pixel (0,0) key", SURFACE_KEY_PIXEL, 0, {grey, red, green, grey}},
  };
  for (const Case& c : cases) {
    // Repainted for each case, since skipped pixels show up as grey that is still there. Without
    // this, pixels from the case before would pass for copied ones.
    Solid(&dst, 4, 1, grey);
    // The key belongs to the source, not to the destination. Writing the two fields directly lets
    // one surface go through all three modes. In pixel mode m_crKey plays no part: the value at
    // (0,0), blue here, is the key, so both blue pixels are skipped.
    src.m_crKey = c.colour;
    src.m_nKeyMode = c.mode;
    EXPECT_EQ(1u, dst.CopyRectKeyed(&src, nullptr, 0, 0)) << c.name;
    EXPECT_EQ(c.expected, Pixels(dst)) << c.name;
  }
}

TEST(SurfaceKeys, PixelKeyFollowsLaterDrawingAndSetKeyFromPixelCutsToTheSurface) {
  CSurfacePixels s;
  Fill(&s, 2, 1, {0x0410, 0xF800});
  // Pixel mode stores no colour. GetColorKey reads pixel (0,0) at the time of the call, so the
  // answer changes from 0x0410 widened to pure blue once FillRect has painted that pixel.
  s.SetPixelKey();
  COLOR_REF key = 0;
  ASSERT_EQ(1u, s.GetColorKey(&key));
  EXPECT_EQ(0x848200u, key);
  s.FillRect(0, 0, 1, 1, 0x001F);
  ASSERT_EQ(1u, s.GetColorKey(&key));
  EXPECT_EQ(0xFF0000u, key);

  s.SetKeyFromPixel(2, 0);  // outside: nothing changes
  EXPECT_EQ(SURFACE_KEY_PIXEL, s.m_nKeyMode);
  // Unlike SetPixelKey, this fixes the colour: the pixel's value 0xF800 is widened to 0x0000FF and
  // stored, and the mode becomes a colour key.
  s.SetKeyFromPixel(1, 0);
  EXPECT_EQ(SURFACE_KEY_COLOR, s.m_nKeyMode);
  EXPECT_EQ(0x0000FFu, s.m_crKey);

  EXPECT_EQ(0x0000FFu, s.GetPixel(1, 0));
  // Outside the surface both readers give 0, which is also the value of a black pixel, so a caller
  // can't tell the two apart from the result.
  EXPECT_EQ(0u, s.GetPixel(-1, 0));
  EXPECT_EQ(0u, s.GetPixel565(0, 1));
}

TEST(ClipBlt, CutsSourceAndDestinationAlike) {
  // An all-zero rectangle means that there is no clip, not that nothing may be drawn: the first
  // case passes it and gets its whole source part back.
  const PIXEL_RECT none{0, 0, 0, 0};
  struct Case {
    const char* name;
    PIXEL_RECT s;
    int dx, dy, ox, oy;
    PIXEL_RECT clip;
    bool any;
    PIXEL_RECT part;
    int x, y;
  } cases[] = {
      {"inside", {0, 0, 4, 4}, 2, 3, 0, 0, none, true, {0, 0, 4, 4}, 2, 3},
      {"left and top off the destination", {0, 0, 4, 4}, -1, -2, 0, 0, none, true, {1, 2, 4, 4}, 0, 0},
      {"source rect past the source's left and top", {-2, -1, 3, 3}, 5, 5, 0, 0, none, true,
       {0, 0, 3, 3}, 7, 6},
      {"source rect past the source's right", {2, 0, 9, 4}, 0, 0, 0, 0, none, true, {2, 0, 4, 4}, 0, 0},
      {"right and bottom off the destination", {0, 0, 4, 4}, 8, 8, 0, 0, none, true, {0, 0, 2, 2}, 8, 8},
      {"wholly outside the destination", {0, 0, 4, 4}, 20, 2, 0, 0, none, false, {}, 0, 0},
      {"clip rectangle", {0, 0, 4, 4}, 2, 2, 0, 0, {3, 3, 5, 5}, true, {1, 1, 3, 3}, 3, 3},
      {"wholly outside the clip", {0, 0, 4, 4}, 2, 2, 0, 0, {8, 8, 9, 9}, false, {}, 0, 0},
      {"origin added to the point", {0, 0, 4, 4}, 6, 0, 1, 2, none, true, {0, 0, 3, 4}, 7, 2},
      {"origin applies before the clip", {0, 0, 4, 4}, 0, 0, 3, 3, {0, 0, 4, 4}, true, {0, 0, 1, 1}, 3, 3},
      {"empty source rect", {2, 2, 2, 4}, 0, 0, 0, 0, none, false, {}, 0, 0},
      {"source rect wholly off the source", {5, 0, 8, 4}, 0, 0, 0, 0, none, false, {}, 0, 0},
      {"far-off point", {0, 0, 4, 4}, INT32_MAX, INT32_MIN, 0, 0, none, false, {}, 0, 0},
      {"huge source rect", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, INT32_MIN, INT32_MIN, 0, 0,
       none, true, {0, 0, 4, 4}, 0, 0},
  };
  // Whatever is cut from the source moves the destination point by the same amount. A 4 x 4 source
  // at (-1,-2) loses one column and two rows, which leaves {1,2,4,4} drawn at (0,0). With the clip
  // 3..5, a blit at 2..6 keeps source 1..3 at point 3. In the huge case, cutting the source's left
  // from INT32_MIN to 0 moves the point by 2^31, more than an int32_t can hold, so the sums need a
  // wider type.
  for (const Case& c : cases) {
    // Values that no expected result holds, so an output that ClipBlt fails to write shows up as a
    // mismatch.
    PIXEL_RECT part{-1, -1, -1, -1};
    int32_t x = -1, y = -1;
    bool any = ClipBlt(c.s, 4, 4, c.dx, c.dy, 10, 10, c.ox, c.oy, c.clip, &part, &x, &y);
    ASSERT_EQ(c.any, any) << c.name;
    // When nothing remains, only the return value counts; the part and the point are not
    // specified.
    if (!any) continue;
    EXPECT_EQ(c.part.left, part.left) << c.name;
    EXPECT_EQ(c.part.top, part.top) << c.name;
    EXPECT_EQ(c.part.right, part.right) << c.name;
    EXPECT_EQ(c.part.bottom, part.bottom) << c.name;
    EXPECT_EQ(c.x, x) << c.name;
    EXPECT_EQ(c.y, y) << c.name;
  }
}

TEST(SurfaceBlits, ResultsForMissingPixelsAndClippedAwayBlits) {
  CSurfacePixels src, dst, empty;
  Solid(&src, 2, 2, 0xFFFF);
  Solid(&dst, 3, 3, 0x0001);
  // Taken once and compared after all the calls, so one comparison covers every refused and
  // clipped-away blit on dst.
  const std::vector<uint16_t> before = Pixels(dst);
  // Every blit: no source, empty source, empty destination give 0.
  EXPECT_EQ(0u, dst.CopyRectFrom(nullptr, nullptr, 0, 0));
  EXPECT_EQ(0u, dst.CopyRectKeyed(&empty, nullptr, 0, 0));
  EXPECT_EQ(0u, dst.BlendFrom(&empty, nullptr, 0, 0, 10));
  // CopyFrom takes the mask first and the source second. Here the destination is what lacks
  // pixels, and the next line leaves out the mask.
  EXPECT_EQ(0u, empty.CopyFrom(&src, &src, nullptr, 0, 0));
  EXPECT_EQ(0u, dst.CopyFrom(nullptr, &src, nullptr, 0, 0));
  // Wholly outside the destination or its clip: done, nothing changed.
  EXPECT_EQ(1u, dst.CopyRectFrom(&src, nullptr, 3, 0));
  EXPECT_EQ(1u, dst.BlendFrom(&src, nullptr, -2, 0, 128));
  // The clip leaves only pixel (2,2), while a 2 x 2 source at (0,0) reaches no further than (1,1).
  // A blit that is clipped away entirely still returns 1: 0 is kept for surfaces that can't take
  // part.
  dst.m_rcClip = PIXEL_RECT{2, 2, 3, 3};
  EXPECT_EQ(1u, dst.CopyRectKeyed(&src, nullptr, 0, 0));
  EXPECT_EQ(1u, dst.CopyFrom(&src, &src, nullptr, 0, 0));
  EXPECT_EQ(before, Pixels(dst));
}

TEST(SurfaceBlits, CopyRectFromHonoursOriginClipAndOverlap) {
  CSurfacePixels src, dst;
  Fill(&src, 2, 2, {1, 2, 3, 4});
  Solid(&dst, 3, 3, 0);
  dst.m_nOriginX = 1;
  dst.m_rcClip = PIXEL_RECT{0, 0, 3, 2};
  // The origin moves the point from (0,1) to (1,1), so 1 and 2 land in the middle row. The
  // source's second row would fall on y = 2, which the clip's bottom edge shuts out.
  EXPECT_EQ(1u, dst.CopyRectFrom(&src, nullptr, 0, 1));
  EXPECT_EQ((std::vector<uint16_t>{0, 0, 0, 0, 1, 2, 0, 0, 0}), Pixels(dst));

  // A copy within one surface onto rows below its source.
  CSurfacePixels s;
  Fill(&s, 1, 4, {1, 2, 3, 4});
  PIXEL_RECT top{0, 0, 1, 3};
  // Copying from the top down would overwrite row 1 before it was read and spread the first value:
  // {1, 1, 1, 1}. The rows have to be read before the copy reaches them.
  EXPECT_EQ(1u, s.CopyRectFrom(&s, &top, 0, 1));
  EXPECT_EQ((std::vector<uint16_t>{1, 1, 2, 3}), Pixels(s));
}

// One case of a channel rule: source, destination, opacity, and the result of
// a pixel handled in a pair and of an odd last pixel.
struct BlendCase {
  C565 s, d;
  int alpha;
  C565 pair, single;
};

TEST(SurfaceBlend, PairsAndTheOddLastPixelFollowTheirOwnRules) {
  const BlendCase cases[] = {
      // a = 3: the pair's bias lifts 31 over 0 to 1; the single rule floors
      // (0 - 31) x 3 / 256 to -1.
      {{31, 63, 0}, {0, 0, 31}, 3, {1, 1, 31}, {0, 0, 30}},
      // a = 255: d + floor((s - d + 64) x 255 / 256) - 63 for pairs.
      {{31, 63, 0}, {0, 0, 31}, 255, {31, 63, 0}, {30, 62, 0}},
      // taken modulo 256.
      {{31, 63, 0}, {0, 0, 31}, 511, {31, 63, 0}, {30, 62, 0}},
      // floor, not truncation, of a small negative product: 1 -> 0.
      {{0, 0, 0}, {1, 1, 1}, 1, {1, 1, 1}, {0, 0, 0}},
      // a multiple of 4: both rules agree.
      {{16, 40, 2}, {4, 10, 30}, 128, {10, 25, 16}, {10, 25, 16}},
      // 0 and 256 leave the destination.
      {{31, 63, 31}, {5, 6, 7}, 0, {5, 6, 7}, {5, 6, 7}},
      {{31, 63, 31}, {5, 6, 7}, 256, {5, 6, 7}, {5, 6, 7}},
  };
  // Pairs add 64 to each difference before scaling and take the scaled 64 off again, each rounded
  // down. At 3, 31 over 0 gives floor(95 x 3 / 256) - 0 = 1, while a single pixel gives floor(93 /
  // 256) = 0. At 128 the scaled 64 is exactly 32, so it cancels: 16 over 4 gives 38 - 32 = 6, the
  // same as 12 / 2, and both rules end at 10.
  for (const BlendCase& c : cases) {
    CSurfacePixels src, dst;
    // Three pixels make one pair and one single. The second row proves that pairing starts again
    // on each row and does not run on into the next.
    Solid(&src, 3, 2, c.s.Pixel());
    Solid(&dst, 3, 2, c.d.Pixel());
    ASSERT_EQ(1u, dst.BlendFrom(&src, nullptr, 0, 0, c.alpha));
    for (int y = 0; y < 2; ++y) {
      EXPECT_EQ(Show(c.pair.Pixel()), Show(dst.Row(y)[0])) << "alpha " << c.alpha;
      EXPECT_EQ(Show(c.pair.Pixel()), Show(dst.Row(y)[1])) << "alpha " << c.alpha;
      EXPECT_EQ(Show(c.single.Pixel()), Show(dst.Row(y)[2])) << "alpha " << c.alpha;
    }
  }
}

TEST(SurfaceBlend, PairsCountFromTheLeftOfTheClippedRow) {
  CSurfacePixels src, dst;
  const C565 s{31, 63, 0}, d{0, 0, 31}, pair{1, 1, 31}, single{0, 0, 30};
  Solid(&src, 4, 1, s.Pixel());
  Solid(&dst, 4, 1, d.Pixel());
  // The first source column falls off the left edge: three pixels remain,
  // one pair and an odd last pixel at x = 2; x = 3 is not reached.
  ASSERT_EQ(1u, dst.BlendFrom(&src, nullptr, -1, 0, 3));
  EXPECT_EQ(Show(pair.Pixel()), Show(dst.Row(0)[0]));
  EXPECT_EQ(Show(pair.Pixel()), Show(dst.Row(0)[1]));
  EXPECT_EQ(Show(single.Pixel()), Show(dst.Row(0)[2]));
  EXPECT_EQ(Show(d.Pixel()), Show(dst.Row(0)[3]));
}

TEST(SurfaceMaskBlend, ExpandsEachMaskChannelToAnOpacity) {
  const C565 s{31, 63, 0}, d{0, 0, 31};
  struct Case {
    C565 mask, expected;
  } cases[] = {
      {{31, 63, 31}, {30, 62, 0}},  // white: 255 each, almost the source
      {{0, 0, 0}, {0, 0, 31}},      // black: the destination
      {{15, 31, 16}, {14, 30, 14}}, // 120, 124, 135: below and at the top-half step
      {{16, 32, 15}, {16, 32, 16}}, // 135, 131, 120
  };
  // A 5-bit mask value m stands for the opacity 8m, plus 7 from 16 up; a 6-bit value for 4m, plus
  // 3 from 32 up. This is not the widening of Widen565, which takes 16 to 132: then red would be
  // floor(31 x 132 / 256) = 15 and not 16. Each channel blends with its own opacity under the
  // single rule, e.g. blue 31 toward 0 at 135 is 31 - 17 = 14.
  for (const Case& c : cases) {
    CSurfacePixels src, dst, mask;
    Solid(&src, 1, 1, s.Pixel());
    Solid(&dst, 1, 1, d.Pixel());
    Solid(&mask, 1, 1, c.mask.Pixel());
    ASSERT_EQ(1u, dst.CopyFrom(&mask, &src, nullptr, 0, 0));
    EXPECT_EQ(Show(c.expected.Pixel()), Show(dst.Row(0)[0])) << Show(c.mask.Pixel());
  }
}

TEST(SurfaceMaskBlend, ReadsTheMaskAtSourceCoordinatesAndRefusesASmallMask) {
  CSurfacePixels src, dst, mask, small;
  Solid(&src, 2, 1, 0xFFFF);
  Solid(&dst, 1, 1, 0x0000);
  Fill(&mask, 2, 1, {0x0000, 0xFFFF});
  PIXEL_RECT second{1, 0, 2, 1};
  // Source column 1 goes to destination column 0. The mask is white only in column 1, so a mask
  // read at destination coordinates would find black and leave the pixel at 0. White is 255 and
  // not 256, hence 30 and 62 instead of a full copy.
  ASSERT_EQ(1u, dst.CopyFrom(&mask, &src, &second, 0, 0));
  EXPECT_EQ(Show(C565{30, 62, 30}.Pixel()), Show(dst.Row(0)[0]));

  // Back to black, so that the last check can show that the refused calls drew nothing.
  Solid(&dst, 1, 1, 0x0000);
  Solid(&small, 1, 1, 0xFFFF);
  // Both calls need source column 1, for which a mask one pixel wide has no value. The blit is
  // refused as a whole; it doesn't draw the covered part.
  EXPECT_EQ(0u, dst.CopyFrom(&small, &src, &second, 0, 0));
  EXPECT_EQ(0u, dst.CopyFrom(&small, &src, nullptr, 0, 0));
  EXPECT_EQ(0x0000, dst.Row(0)[0]);
}

TEST(SurfaceFill, AddsTheOriginCutsAtTheEdgesAndIgnoresTheClip) {
  CSurfacePixels s;
  Solid(&s, 5, 3, 0);
  s.m_nOriginX = 1;
  // If the clip counted, only pixel (0,0) could change. FillRect is bounded by the surface alone,
  // unlike the copies.
  s.m_rcClip = PIXEL_RECT{0, 0, 1, 1};
  s.FillRect(-2, -1, 4, 3, 7);  // moved to (-1, -1, 4 x 3): x 0..2, y 0..1
  EXPECT_EQ((std::vector<uint16_t>{7, 7, 7, 0, 0, 7, 7, 7, 0, 0, 0, 0, 0, 0, 0}), Pixels(s));
  s.FillRect(3, 2, 100, 100, 9);  // moved to x 4, cut at the right and bottom
  EXPECT_EQ(9, s.Row(2)[4]);
  EXPECT_EQ(0, s.Row(2)[3]);
  CSurfacePixels empty;
  empty.FillRect(0, 0, 1, 1, 1);  // no pixels: nothing
}

TEST(SurfaceTint, KeyPixelsSplitPairsIntoSingles) {
  // Toward black at amount 3, a white pixel stays white by the pair rule and
  // becomes (30, 62, 30) by the single rule.
  const uint16_t W = 0xFFFF, K = static_cast<uint16_t>(RGBTo565(0xFF00FF));
  const uint16_t S = C565{30, 62, 30}.Pixel();
  CSurfacePixels s;
  Fill(&s, 5, 2, {W, K, K, K, W,    // mixed pair, key pair, odd last non-key
                  W, W, K, W, K});  // plain pair, mixed pair (key left), odd last key
  s.SetColorKey(0xFF00FF);
  // The last argument keeps key pixels. Such a pixel can't be blended with its neighbour, so the
  // neighbour falls back to the single rule: W beside K becomes S, while W beside W stays W.
  // Darkening 31 by 3 gives floor(33 x 3 / 256) = 0 for a pair, so 31 stays, but floor(-93 / 256)
  // = -1 for a single pixel, so 30.
  ASSERT_EQ(1u, s.TintRect(0x000000, nullptr, 3, 1));
  EXPECT_EQ((std::vector<uint16_t>{S, K, K, K, S, W, W, K, S, K}), Pixels(s));

  // Without keep, every pair takes the pair rule.
  Fill(&s, 3, 1, {W, K, W});
  // K is tinted here too; it just comes out the same. Its 31s hold under the pair rule as white's
  // do, and its green 0 is already the target.
  ASSERT_EQ(1u, s.TintRect(0x000000, nullptr, 3, 0));
  EXPECT_EQ((std::vector<uint16_t>{W, K, S}), Pixels(s));
}

TEST(SurfaceTint, CutsTheRectangleToTheSurface) {
  const uint16_t W = 0xFFFF, S = C565{30, 62, 30}.Pixel();
  CSurfacePixels s;
  Solid(&s, 3, 2, W);
  PIXEL_RECT r{-5, -5, 1, 1};  // only (0, 0) remains: an odd last pixel
  // The cut comes before the pairing: the one remaining pixel counts as a single, though the uncut
  // rectangle is six pixels wide.
  ASSERT_EQ(1u, s.TintRect(0x000000, &r, 3, 0));
  EXPECT_EQ((std::vector<uint16_t>{S, W, W, W, W, W}), Pixels(s));
  PIXEL_RECT outside{3, 0, 9, 9};
  // As with the copies, nothing left to tint counts as done, and only a surface without pixels
  // gives 0.
  EXPECT_EQ(1u, s.TintRect(0x000000, &outside, 3, 0));
  CSurfacePixels empty;
  EXPECT_EQ(0u, empty.TintRect(0, nullptr, 3, 0));
}

TEST(ImageStripKey, NearerCornerToTheReferenceWinsLeftOnATie) {
  struct Case {
    uint16_t left, right;
    bool useLeft;
  } cases[] = {
      {0x0410 + 5, 0x0410 - 5, true},
      {0x0410 + 6, 0x0410 - 5, false},
      {0x0410, 0xF81F, true},
      {0xF81F, 0x0400, false},
  };
  // The first two cases pin the reference to 0x0410. One lower, and the right corner would win the
  // first case; one higher, and the left corner would win the second. Being five above and five
  // below is a tie, which goes to the left.
  for (const Case& c : cases) EXPECT_EQ(c.useLeft, StripKeyIsLeft(c.left, c.right)) << c.left;
}

TEST(ImageStripCell, KeyedCellsTakeTheNearerCornerAsKeyAndTint) {
  // Two cells of 3 x 1. Cell 1: key-like left corner, black, red right corner.
  const uint16_t K = 0x0411, A = 0x0000, R = 0xF800, M = 0xF81F;
  CSurfacePixels strip, temp;
  // The first cell holds nothing but M, so a key taken from the strip's own corner instead of from
  // cell 1 shows up as the wrong colour.
  Fill(&strip, 6, 1, {M, M, M, K, A, R});
  PIXEL_RECT cell;
  struct Case {
    uint32_t flags;
    std::vector<uint16_t> pixels;
  } cases[] = {
      {CELL_KEYED, {K, A, R}},
      // Toward white by 150: the key pair's other pixel and the odd last
      // pixel by the single rule.
      {CELL_KEYED | CELL_TINT150, {K, C565{18, 36, 18}.Pixel(), C565{31, 36, 18}.Pixel()}},
      {CELL_KEYED | CELL_TINT220, {K, C565{26, 54, 26}.Pixel(), C565{31, 54, 26}.Pixel()}},
  };
  for (const Case& c : cases) {
    // Cell 1 spans columns 3 to 6, and K at its left is 1 away from the reference, so K is the
    // key. The tint colour is blended over the cell at 150 or 220 while the key stays: black
    // becomes floor(31 x 150 / 256) = 18 in red and blue and floor(63 x 150 / 256) = 36 in green.
    // R already has red 31, so only its other two channels rise.
    ASSERT_EQ(CELL_DRAW_TEMP_KEYED, PrepareCell(&strip, 2, 3, 1, 0xFFFFFF, 1, c.flags, &temp, &cell));
    EXPECT_EQ(3, cell.left);
    EXPECT_EQ(6, cell.right);
    EXPECT_EQ(SURFACE_KEY_COLOR, strip.m_nKeyMode);
    // PrepareCell also changes the strip: whatever key it had before is replaced by the corner's
    // colour.
    EXPECT_EQ(Widen565(K), strip.m_crKey);
    // The left corner of the cell is pixel (0,0) of the temporary surface, so the pixel key fits
    // there.
    EXPECT_EQ(SURFACE_KEY_PIXEL, temp.m_nKeyMode);
    EXPECT_EQ(c.pixels, Pixels(temp)) << c.flags;
  }

  // Right corner nearer: the temporary surface keys on its top-right pixel.
  Fill(&strip, 3, 1, {M, A, K});
  ASSERT_EQ(CELL_DRAW_TEMP_KEYED, PrepareCell(&strip, 1, 3, 1, 0, 0, CELL_KEYED, &temp, &cell));
  // A pixel key would read (0,0), which holds M here. With the key colour in the right corner, it
  // has to be stored as a colour.
  EXPECT_EQ(SURFACE_KEY_COLOR, temp.m_nKeyMode);
  EXPECT_EQ(Widen565(K), temp.m_crKey);
  EXPECT_EQ(Widen565(K), strip.m_crKey);
}

TEST(ImageStripCell, UnkeyedCellsDrawStraightOrBlendOverTheTint) {
  CSurfacePixels strip, temp;
  Solid(&strip, 3, 1, 0xFFFF);
  PIXEL_RECT cell;
  // Without flags the cell needs no work, so the caller draws that part of the strip itself.
  EXPECT_EQ(CELL_DRAW_STRIP_PART, PrepareCell(&strip, 1, 3, 1, 0, 0, 0, &temp, &cell));
  struct Case {
    uint32_t flags;
    C565 expected;
  } cases[] = {
      {CELL_TINT220, {6, 12, 6}},                   // alpha 50
      {CELL_TINT150, {3, 6, 3}},                    // alpha 25
      {CELL_TINT150 | CELL_TINT220, {3, 6, 3}},   // 2 wins over 4
  };
  // Without a key the roles turn round: the image is laid thinly over the tint colour, at opacity
  // 50 or 25. White over black at 50 gives floor(31 x 50 / 256) = 6. The pair rule gives 18 - 12 =
  // 6 as well, so all three pixels of the cell agree.
  for (const Case& c : cases) {
    ASSERT_EQ(CELL_DRAW_TEMP, PrepareCell(&strip, 1, 3, 1, 0x000000, 0, c.flags, &temp, &cell));
    EXPECT_EQ(std::vector<uint16_t>(3, c.expected.Pixel()), Pixels(temp)) << c.flags;
  }
}

TEST(ImageStripCell, RefusesMissingSurfaceAndCellsOutsideTheCount) {
  CSurfacePixels strip, temp;
  PIXEL_RECT cell;
  EXPECT_EQ(CELL_DRAW_NOTHING, PrepareCell(nullptr, 1, 3, 1, 0, 0, 0, &temp, &cell));
  EXPECT_EQ(CELL_DRAW_NOTHING, PrepareCell(&strip, 1, 3, 1, 0, 0, 0, &temp, &cell));
  Solid(&strip, 6, 1, 0);
  // Valid indexes run from 0 to count - 1, so an index equal to the count is refused, as is a
  // negative one.
  EXPECT_EQ(CELL_DRAW_NOTHING, PrepareCell(&strip, 2, 3, 1, 0, 2, 0, &temp, &cell));
  EXPECT_EQ(CELL_DRAW_NOTHING, PrepareCell(&strip, 2, 3, 1, 0, -1, 0, &temp, &cell));
}

TEST(ImageStripCell, CellIsBoundedByTheStripSurface) {
  // A 9 x 1 strip: cells larger than it use the part that lies on it.
  const uint16_t K = STRIP_KEY_REF, A = 0x0000, R = 0xF800;
  CSurfacePixels strip, temp;
  Fill(&strip, 9, 1, {A, A, A, A, A, A, A, R, K});
  struct Case {
    const char* name;
    int32_t count, width, height, index;
    uint32_t flags;
    CellDraw draw;
    PIXEL_RECT cell;
  } cases[] = {
      {"taller than the strip", 2, 5, 117901063, 1, CELL_KEYED | CELL_TINT150, CELL_DRAW_TEMP_KEYED, {5, 0, 9, 1}},
      {"wider than the strip", 1, 1000000, 1000, 0, CELL_TINT220, CELL_DRAW_TEMP, {0, 0, 9, 1}},
      {"straight from the strip", 2, 5, 7, 1, 0, CELL_DRAW_STRIP_PART, {5, 0, 9, 1}},
      {"wholly past the strip", 3, 5, 1, 2, CELL_KEYED, CELL_DRAW_NOTHING, {}},
      {"past the strip at the widest", 2, INT32_MAX, 1, 1, CELL_KEYED, CELL_DRAW_NOTHING, {}},
  };
  // Cell 1 of width 5 runs from 5 to 10 and is cut at 9, which leaves four pixels. In the last
  // case the cell starts at INT32_MAX and would end at twice that, beyond 32 bits, so its position
  // must be worked out in a wider type before it is compared with the strip.
  for (const Case& c : cases) {
    // Set back to 1 x 1, so that the size checks below prove that this very call resized the
    // surface, not an earlier case.
    temp.Create(1, 1);
    PIXEL_RECT cell{-1, -1, -1, -1};
    ASSERT_EQ(c.draw, PrepareCell(&strip, c.count, c.width, c.height, 0xFFFFFF, c.index, c.flags, &temp, &cell))
        << c.name;
    // No cell is specified when nothing is to be drawn.
    if (c.draw == CELL_DRAW_NOTHING) continue;
    EXPECT_EQ(c.cell.left, cell.left) << c.name;
    EXPECT_EQ(c.cell.right, cell.right) << c.name;
    EXPECT_EQ(c.cell.bottom, cell.bottom) << c.name;
    // Drawing straight from the strip leaves the temporary surface out, so its size says nothing.
    if (c.draw == CELL_DRAW_STRIP_PART) continue;
    EXPECT_EQ(c.cell.right - c.cell.left, temp.m_nWidth) << c.name;
    EXPECT_EQ(1, temp.m_nHeight) << c.name;
  }
  PIXEL_RECT unused;
  // The keying corner is the cell's last pixel on the strip: the key colour.
  ASSERT_EQ(CELL_DRAW_TEMP_KEYED, PrepareCell(&strip, 2, 5, 3, 0, 1, CELL_KEYED, &temp, &unused));
  EXPECT_EQ(SURFACE_KEY_COLOR, temp.m_nKeyMode);
  EXPECT_EQ(Widen565(K), temp.m_crKey);
  // Columns 5 to 8 of the strip. Had the corner been looked for at the uncut right edge, column 9,
  // it would have lain off the strip.
  EXPECT_EQ(std::vector<uint16_t>({A, A, R, K}), Pixels(temp));
}

// Collects the rectangles of every block handed out by the run builder.
struct RegionBlocks {
  std::vector<uint32_t> sizes;
  std::vector<REGION_HEADER> headers;
  std::vector<PIXEL_RECT> rects;

  // Appends to the three vectors without clearing them, so each build that is to be checked needs
  // a fresh RegionBlocks.
  bool Build(const CSurfacePixels& s, uint16_t key) {
    return BuildRegionRuns(s.Row(0), s.m_nWidth, s.m_nHeight, s.m_nStride, key,
                             [this](const uint8_t* block, uint32_t bytes) {
                               REGION_HEADER h;
                               // The block arrives as plain bytes: a 32-byte header, then 16 bytes
                               // for each rectangle. Copying with memcpy avoids any demand on the
                               // block's alignment.
                               std::memcpy(&h, block, sizeof h);
                               sizes.push_back(bytes);
                               headers.push_back(h);
                               for (uint32_t i = 0; i < h.nCount; ++i) {
                                 PIXEL_RECT r;
                                 std::memcpy(&r, block + 32 + i * 16, sizeof r);
                                 rects.push_back(r);
                               }
                               // True asks the builder to go on; false would end the walk.
                               return true;
                             });
  }
};

TEST(RegionRuns, CoverExactlyThePixelsThatDifferFromTheKey) {
  const uint16_t k = 0xF81F, o = 0x1234;
  CSurfacePixels s;
  Fill(&s, 5, 3, {k, o, o, k, o,
                  o, o, o, o, o,
                  k, k, k, k, k});
  RegionBlocks blocks;
  ASSERT_TRUE(blocks.Build(s, k));
  ASSERT_EQ(1u, blocks.sizes.size());
  // The header takes the room of two rectangles, so three runs make 80 bytes. Runs are not joined
  // across rows: row 0 gives 1..3 and 4..5, row 1 gives 0..5, and row 2 gives none.
  EXPECT_EQ((3u + 2u) * 16u, blocks.sizes[0]);
  const REGION_HEADER& h = blocks.headers[0];
  EXPECT_EQ(32u, h.dwSize);
  EXPECT_EQ(1u, h.iType);
  EXPECT_EQ(3u, h.nCount);
  EXPECT_EQ(0u, h.nRgnSize);
  EXPECT_EQ(0, h.rcBound.left);
  EXPECT_EQ(0, h.rcBound.top);
  EXPECT_EQ(5, h.rcBound.right);
  // The bounds enclose the rectangles and not the surface: row 2 holds only the key, so they end
  // at 2 and not 3.
  EXPECT_EQ(2, h.rcBound.bottom);
  // Every pixel lies in exactly one rectangle when it differs from the key.
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      int covering = 0;
      for (const PIXEL_RECT& r : blocks.rects)
        covering += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      // An exact count catches both kinds of error: a gap gives 0, and two overlapping rectangles
      // give 2.
      EXPECT_EQ(s.Row(y)[x] != k ? 1 : 0, covering) << x << "," << y;
    }
  }
}

TEST(RegionRuns, FullBlocksAreHandedOutAt800Rectangles) {
  // 801 runs: alternate key and non-key pixels over 1602 columns.
  CSurfacePixels s;
  ASSERT_EQ(1u, s.Create(1602, 1));
  // Even columns hold 5 and odd ones the key 0, so there is a run of one pixel at each of 0, 2,
  // ... 1600. The 800th is at 1598, which is why the first block's bounds end at 1599.
  for (int x = 0; x < 1602; ++x) s.Row(0)[x] = (x & 1) ? 0 : 5;
  RegionBlocks blocks;
  ASSERT_TRUE(blocks.Build(s, 0));
  ASSERT_EQ(2u, blocks.sizes.size());
  EXPECT_EQ(REGION_BLOCK_BYTES, blocks.sizes[0]);
  EXPECT_EQ(800u, blocks.headers[0].nCount);
  EXPECT_EQ(1599, blocks.headers[0].rcBound.right);
  // What is left over goes out in a block of its own length, 32 + 16 bytes, not padded to the full
  // size.
  EXPECT_EQ(48u, blocks.sizes[1]);
  EXPECT_EQ(1u, blocks.headers[1].nCount);
  // The second block's bounds start afresh.
  EXPECT_EQ(1600, blocks.headers[1].rcBound.left);
  EXPECT_EQ(1601, blocks.headers[1].rcBound.right);

  CSurfacePixels allKey;
  Solid(&allKey, 4, 4, 9);
  RegionBlocks none;
  // A surface of nothing but key pixels is a success without a single block. A caller that joins
  // blocks into a region has to allow for getting none.
  EXPECT_TRUE(none.Build(allKey, 9));
  EXPECT_TRUE(none.sizes.empty());

  // A failed region stops the walk.
  int calls = 0;
  EXPECT_FALSE(BuildRegionRuns(s.Row(0), 1602, 1, s.m_nStride, 0, [&](const uint8_t*, uint32_t) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(1, calls);
}

// The source size is printed only for a stretched piece. For the others it is the destination
// size, so a plan text is complete without it.
std::string Plan(const std::vector<PLANNED_BLIT>& blits) {
  std::string out;
  for (const PLANNED_BLIT& b : blits) {
    out += std::to_string(b.dx) + "," + std::to_string(b.dy) + " " + std::to_string(b.dw) + "x" +
           std::to_string(b.dh) + "<" + std::to_string(b.sx) + "," + std::to_string(b.sy);
    if (b.stretch) out += " " + std::to_string(b.sw) + "x" + std::to_string(b.sh) + " stretched";
    out += ";";
  }
  return out;
}

TEST(TiledPlan, ThirdsOfTheSourceCoverTheDestination) {
  std::vector<PLANNED_BLIT> blits;
  ASSERT_TRUE(PlanTiled(0, 0, 100, 30, 0, 0, 30, 30, &blits));
  // The source's third is 10 wide: the left third once at 0, the middle one at 10 to 80, the right
  // one at 90. The heights are equal, so there is no cut across rows.
  ASSERT_EQ(10u, blits.size());
  EXPECT_EQ("0,0 10x30<0,0;", Plan({blits[0]}));
  for (int c = 1; c < 9; ++c) EXPECT_EQ(std::to_string(c * 10) + ",0 10x30<10,0;", Plan({blits[c]}));
  EXPECT_EQ("90,0 10x30<20,0;", Plan({blits[9]}));

  // A remainder pulls the last tile back to end at the edge; source offset.
  ASSERT_TRUE(PlanTiled(5, 7, 35, 4, 40, 50, 12, 4, &blits));
  // Thirds of 4 in a width of 35: the middle third is repeated whole up to 33..37, and the right
  // one then starts at 5 + 35 - 4 = 36. Those two overlap by one column, so the right tile has to
  // come last in the plan to stay on top.
  EXPECT_EQ("5,7 4x4<40,50;9,7 4x4<44,50;13,7 4x4<44,50;17,7 4x4<44,50;21,7 4x4<44,50;"
            "25,7 4x4<44,50;29,7 4x4<44,50;33,7 4x4<44,50;36,7 4x4<48,50;",
            Plan(blits));

  // Both directions larger: corners from the corner thirds.
  ASSERT_TRUE(PlanTiled(0, 0, 40, 40, 0, 0, 30, 30, &blits));
  // Four tiles each way, listed row by row, so index 5 is row 1, column 1.
  ASSERT_EQ(16u, blits.size());
  EXPECT_EQ("0,0 10x10<0,0;", Plan({blits[0]}));
  EXPECT_EQ("30,0 10x10<20,0;", Plan({blits[3]}));
  EXPECT_EQ("10,10 10x10<10,10;", Plan({blits[5]}));
  EXPECT_EQ("30,30 10x10<20,20;", Plan({blits[15]}));
}

TEST(TiledPlan, SingleCopiesStretchForTinySourcesAndRefusals) {
  std::vector<PLANNED_BLIT> blits;
  struct Case {
    const char* name;
    int w, h, sw, sh;
    bool drawn;
    const char* plan;
  } cases[] = {
      {"equal sizes", 30, 30, 30, 30, true, "0,0 30x30<3,4;"},
      {"narrower destination: whole source at its size", 20, 60, 30, 30, true, "0,0 30x30<3,4;"},
      {"a source of 2 cannot be cut in thirds", 100, 30, 2, 30, true, "0,0 100x30<3,4 2x30 stretched;"},
      {"zero width", 0, 30, 30, 30, false, ""},
      {"zero source height", 30, 30, 30, 0, false, ""},
  };
  // The narrower case shows that tiling needs a destination at least as large both ways: the 30 x
  // 30 source is copied whole, though only 20 columns were asked for and 60 rows are not filled. A
  // source 2 wide has a third of 0 and could never advance, so it is stretched.
  for (const Case& c : cases) {
    // The vector still holds the previous plan, so the empty text for a refusal also proves that
    // PlanTiled clears it.
    EXPECT_EQ(c.drawn, PlanTiled(0, 0, c.w, c.h, 3, 4, c.sw, c.sh, &blits)) << c.name;
    EXPECT_EQ(c.plan, Plan(blits)) << c.name;
  }
}

struct SkinCase {
  const char* name;
  int mode;
  PIXEL_RECT src;
  const char* plan;
};

// Each case's plan over dest, or only how it starts.
void ExpectSkinPlans(const PIXEL_RECT& dest, const std::vector<SkinCase>& cases, bool start = false) {
  std::vector<PLANNED_BLIT> blits;
  for (const SkinCase& c : cases) {
    PlanSkin(dest, c.mode, c.src, &blits);
    const std::string plan = Plan(blits);
    // With start set, only as much of the plan as the expected text is long gets compared. A plan
    // shorter than that still fails, since substr then returns the shorter text.
    EXPECT_EQ(c.plan, start ? plan.substr(0, std::strlen(c.plan)) : plan) << c.name;
  }
}

TEST(SkinPlan, EachModeLaysOutItsPieces) {
  // Here the last middle slice is cut instead of overlapped. In mode 4 the right slice stands at
  // 25 - 3 = 22, the middles run from 3, and the one at 21 keeps a single column. Mode 1 takes its
  // size from the destination, so it reads 25 x 12 from (2,3) although the given source part is
  // only 7 x 7.
  ExpectSkinPlans(PIXEL_RECT{0, 0, 25, 12}, {
      {"tiles, last row and column cut", 3, {0, 0, 10, 10},
       "0,0 10x10<0,0;10,0 10x10<0,0;20,0 5x10<0,0;0,10 10x2<0,0;10,10 10x2<0,0;20,10 5x2<0,0;"},
      {"three slices across, bands of the source height", 4, {0, 0, 9, 10},
       "0,0 3x10<0,0;3,0 3x10<3,0;6,0 3x10<3,0;9,0 3x10<3,0;12,0 3x10<3,0;15,0 3x10<3,0;"
       "18,0 3x10<3,0;21,0 1x10<3,0;22,0 3x10<6,0;"
       "0,10 3x2<0,0;3,10 3x2<3,0;6,10 3x2<3,0;9,10 3x2<3,0;12,10 3x2<3,0;15,10 3x2<3,0;"
       "18,10 3x2<3,0;21,10 1x2<3,0;22,10 3x2<6,0;"},
      {"one copy of the destination's size", 1, {2, 3, 9, 10}, "0,0 25x12<2,3;"},
      {"stretched", 2, {2, 3, 9, 10}, "0,0 25x12<2,3 7x7 stretched;"},
      {"slices of a source too narrow for thirds are stretched", 4, {0, 0, 2, 10},
       "0,0 25x12<0,0 2x10 stretched;"},
      {"nine slices of a source too low for thirds are stretched", 5, {0, 0, 9, 2},
       "0,0 25x12<0,0 9x2 stretched;"},
      {"empty source part", 3, {4, 4, 4, 9}, ""},
  });
}

TEST(SkinPlan, NineSlicesPutCornersAtTheCorners) {
  std::vector<PLANNED_BLIT> blits;
  // The destination is 8 x 7 and a third is 2, so the last column starts at 18 - 2 = 16 and the
  // last row at 27 - 2 = 25. Only the middle pieces are cut to meet them; corners keep their full
  // size.
  PlanSkin(PIXEL_RECT{10, 20, 18, 27}, 5, PIXEL_RECT{0, 0, 6, 6}, &blits);
  // Columns 10, 12, 14 (middle, cut to 2), 16; rows 20, 22, 24 (cut to 1), 25.
  EXPECT_EQ("10,20 2x2<0,0;12,20 2x2<2,0;14,20 2x2<2,0;16,20 2x2<4,0;"
            "10,22 2x2<0,2;12,22 2x2<2,2;14,22 2x2<2,2;16,22 2x2<4,2;"
            "10,24 2x1<0,2;12,24 2x1<2,2;14,24 2x1<2,2;16,24 2x1<4,2;"
            "10,25 2x2<0,4;12,25 2x2<2,4;14,25 2x2<2,4;16,25 2x2<4,4;",
            Plan(blits));
}

// Runs of one-pixel pieces read from one place are one stretched copy,
// cut to what can be seen; a huge destination plans no more than that.
TEST(BlitPlanSize, RunsOfOnePixelPiecesAreOneStretchedCopy) {
  const PIXEL_RECT dest{0, 0, 4000, 4000};
  // Laid one by one, a 1 x 1 source would need 16 million pieces here. Pieces are joined only in a
  // direction where the source piece is one pixel: a 1 x 2 source becomes one stretched copy
  // across, but still needs a row for each 2 pixels down.
  ExpectSkinPlans(dest, {
      {"tiles of a 1 x 1 source", 3, {5, 6, 6, 7}, "0,0 4000x4000<5,6 1x1 stretched;"},
      {"tiles of a 1 x 2 source", 3, {0, 0, 1, 2},
       "0,0 4000x2<0,0 1x2 stretched;0,2 4000x2<0,0 1x2 stretched;"},  // ... 2000 rows
      {"three slices of a 3 x 1 source", 4, {0, 0, 3, 1},
       "0,0 1x4000<0,0 1x1 stretched;1,0 3998x4000<1,0 1x1 stretched;3999,0 1x4000<2,0 1x1 stretched;"},
      {"nine slices of a 3 x 3 source", 5, {0, 0, 3, 3},
       "0,0 1x1<0,0;1,0 3998x1<1,0 1x1 stretched;3999,0 1x1<2,0;"
       "0,1 1x3998<0,1 1x1 stretched;1,1 3998x3998<1,1 1x1 stretched;3999,1 1x3998<2,1 1x1 stretched;"
       "0,3999 1x1<0,2;1,3999 3998x1<1,2 1x1 stretched;3999,3999 1x1<2,2;"},
  }, true);
  std::vector<PLANNED_BLIT> blits;
  PlanSkin(dest, 3, PIXEL_RECT{0, 0, 1, 2}, &blits);
  EXPECT_EQ(2000u, blits.size());

  ASSERT_TRUE(PlanTiled(0, 0, 4000, 4000, 0, 0, 3, 3, &blits));
  // Thirds of one pixel: four corners, four edges and the middle, where edges and middle are each
  // one stretched copy.
  EXPECT_EQ(9u, blits.size());
  EXPECT_EQ("1,1 3998x3998<1,1 1x1 stretched;", Plan({blits[4]}));
  ASSERT_TRUE(PlanTiled(0, 0, 4000, 3, 0, 0, 5, 3, &blits));
  // A width of 5 gives a third of 1. The right third is counted from the source's right edge, 5 -
  // 1 = 4, so source columns 2 and 3 are never drawn.
  EXPECT_EQ("0,0 1x3<0,0;1,0 3998x3<1,0 1x3 stretched;3999,0 1x3<4,0;", Plan(blits));
}

TEST(BlitPlanSize, PiecesOutsideTheVisibleBoxAreLeftOut) {
  std::vector<PLANNED_BLIT> blits;
  const PIXEL_RECT visible{15, 0, 27, 5};
  // Tiles of 10 across: only those meeting 15..27, whole; rows likewise.
  PlanSkin(PIXEL_RECT{0, 0, 100, 30}, 3, PIXEL_RECT{0, 0, 10, 10}, &blits, &visible);
  // Tiles that meet the box keep their full size, so the plan may reach beyond it: 10..30 for a
  // box of 15..27. The second row starts at y = 10, below the box.
  EXPECT_EQ("10,0 10x10<0,0;20,0 10x10<0,0;", Plan(blits));
  // One-pixel runs are cut to the box.
  PlanSkin(PIXEL_RECT{0, 0, 100, 30}, 5, PIXEL_RECT{0, 0, 3, 3}, &blits, &visible);
  // The corner columns at 0 and 99 lie outside the box, so only the middle column remains, 15 to
  // 27. The top slice is one row, and the stretched middle fills rows 1 to 4.
  EXPECT_EQ("15,0 12x1<1,0 1x1 stretched;15,1 12x4<1,1 1x1 stretched;", Plan(blits));
  // The edge tiles stay in the plan when the box reaches them.
  const PIXEL_RECT edge{88, 0, 200, 10};
  ASSERT_TRUE(PlanTiled(0, 0, 95, 30, 0, 0, 30, 30, &blits, &edge));
  // Middle tiles stand at 10 to 80, and the last tile at 95 - 10 = 85. The one at 80 ends at 90
  // and so still meets a box that starts at 88; the one at 70 does not.
  EXPECT_EQ("80,0 10x30<10,0;85,0 10x30<20,0;", Plan(blits));
  // A destination of the largest size, nearly all of it out of sight.
  const PIXEL_RECT screen{0, 0, 1920, 1080};
  const int32_t far = 1000000001;
  PlanSkin(PIXEL_RECT{-far, -far, far - 1, far - 1}, 3, PIXEL_RECT{0, 0, 2, 2}, &blits, &screen);
  // Tiles start at odd positions: -1, 1, ... 1919 makes 961 across, and -1 to 1079 makes 541 down.
  // There are about a thousand million tile positions in each direction, so the planner has to go
  // straight to the first visible one instead of stepping there.
  EXPECT_EQ(961u * 541u, blits.size());  // tiles from -1 on, as far as 1920 and 1080
  ASSERT_TRUE(PlanTiled(0, 0, INT32_MAX, INT32_MAX, 0, 0, 6, 6, &blits, &screen));
  // Thirds of 2 start at 0 here, so the columns are 0 to 1918 and the rows 0 to 1078. The far
  // right and bottom slices are nowhere near the screen.
  EXPECT_EQ(960u * 540u, blits.size());
}

TEST(BlitPlanSize, PiecesBeyond32BitCoordinatesAreLeftOut) {
  std::vector<PLANNED_BLIT> blits;
  // x + a tile position would pass INT32_MAX: those tiles lie off any device.
  ASSERT_TRUE(PlanTiled(INT32_MAX - 25, 0, 40, 30, INT32_MAX - 40, 0, 30, 30, &blits));
  // The tile at offset 20 would start at INT32_MAX - 5, which still fits, but end beyond the
  // range, and it is left out as well. Only tiles whose far edge can be expressed are planned.
  EXPECT_EQ(std::to_string(INT32_MAX - 25) + ",0 10x30<" + std::to_string(INT32_MAX - 40) + ",0;" +
                std::to_string(INT32_MAX - 15) + ",0 10x30<" + std::to_string(INT32_MAX - 30) + ",0;",
            Plan(blits));
}

TEST(SurfaceKeys, FindPixelTakesTheFirstHolderInsideThePartOnly) {
  const uint16_t k = 0xF81F;
  CSurfacePixels s;
  Fill(&s, 3, 3, {0, 0, k,
                  k, 0, 0,
                  0, k, 0});
  struct Case {
    PIXEL_RECT part;
    bool found;
    int x, y;
  } cases[] = {
      {{0, 0, 3, 3}, true, 2, 0},    // row by row: the top row first
      {{0, 0, 2, 3}, true, 0, 1},
      {{1, 1, 3, 3}, true, 1, 2},
      {{1, 0, 2, 2}, false, 0, 0},   // a nearby value does not count
      {{-5, -5, 9, 1}, true, 2, 0},  // cut to the surface
      {{2, 2, 9, 9}, false, 0, 0},
  };
  // The position found is in surface coordinates, not counted from the part's corner: part
  // {1,1,3,3} finds (1,2). In the fourth case both neighbours just outside the part hold the
  // value, and the search still fails.
  for (const Case& c : cases) {
    int32_t x = -1, y = -1;
    ASSERT_EQ(c.found, s.FindPixel565(c.part, k, &x, &y)) << c.part.left << "," << c.part.top;
    if (!c.found) continue;
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
  CSurfacePixels empty;
  int32_t x, y;
  EXPECT_FALSE(empty.FindPixel565(PIXEL_RECT{0, 0, 1, 1}, 0, &x, &y));
}

TEST(DibLayout, RowsRoundUpToWholeWordsAtEveryDepth) {
  struct Case {
    int width, bpp;
    uint32_t row;
  } cases[] = {
      {1, 1, 4},   {7, 1, 4},  {33, 1, 8}, {3, 2, 4},  {17, 2, 8}, {3, 4, 4},
      {9, 4, 8},   {5, 8, 8},  {3, 16, 8}, {3, 24, 12}, {3, 32, 12},
      {3, 12, 0},  {0, 8, 0},  {-4, 8, 0},
  };
  // Bits per row are rounded up to whole 32-bit words: 33 pixels of 1 bit need two words, 8 bytes,
  // and 3 pixels of 24 bits make 72 bits, three words, 12 bytes. A depth that isn't supported,
  // such as 12, or a width that isn't positive gives 0.
  for (const Case& c : cases) EXPECT_EQ(c.row, DibRowBytes(c.width, c.bpp)) << c.width << "@" << c.bpp;
  EXPECT_EQ(256u, DibColorTableLength(8));
  // At 16 bits the three entries are the channel masks, the same count that biClrUsed holds in a
  // surface's header.
  EXPECT_EQ(3u, DibColorTableLength(16));
  EXPECT_EQ(0u, DibColorTableLength(24));
}

}  // namespace

namespace {

TEST(BubbleMotion, OutsizeBoxesAndClientsStayWithinThePlane) {
  struct Case {
    const char* name;
    PIXEL_RECT box;
    int32_t centreX, clientHeight, topPercent, startPercent;
    PIXEL_RECT start;
  } cases[] = {
      {"box wider than 32 bits", {-2000000000, 0, 2000000000, 10}, 0, 600, 10, 90,
       {-2000000000, 540, 2000000000, 550}},
      {"the widest box off centre", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, INT32_MAX, 100, 20, 70,
       {0, 70, INT32_MAX, INT32_MAX}},
      {"rise beyond 32 bits", {0, 0, 10, 10}, 0, INT32_MAX, INT32_MIN, INT32_MAX,
       {-5, INT32_MAX, 5, INT32_MAX}},
      {"fall beyond 32 bits", {0, 0, 10, 10}, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN,
       {INT32_MIN, INT32_MIN, INT32_MIN + 10, INT32_MIN + 10}},
  };
  for (const Case& c : cases) {
    CBubbleMotion m;
    // The box is centred on centreX, and its top is startPercent of the client height: 600 at 90 %
    // is 540. Results beyond 32 bits are held at the limit. In the last case the left edge is held
    // at INT32_MIN first and the width of 10 added after, so the box keeps its size. In the third,
    // the top already sits at INT32_MAX, so the box has no height left.
    m.Start(c.box, c.centreX, c.clientHeight, c.topPercent, c.startPercent, 1000);
    EXPECT_EQ(c.start.left, m.m_rcStart.left) << c.name;
    EXPECT_EQ(c.start.top, m.m_rcStart.top) << c.name;
    EXPECT_EQ(c.start.right, m.m_rcStart.right) << c.name;
    EXPECT_EQ(c.start.bottom, m.m_rcStart.bottom) << c.name;
    PIXEL_RECT repaint;
    int steps = 0;
    while (m.Step(&repaint)) {
      // The result is not checked here: the call only makes sure that the height comparison can
      // run on such extreme positions at each step.
      m.HasRisenClear();
      ++steps;
    }
    EXPECT_EQ(11, steps) << c.name;
    EXPECT_FALSE(m.Step(&repaint));
    // Both the Step that ended the loop and the extra one above returned false, yet the counter
    // moved past 11 only once.
    EXPECT_EQ(12, m.m_nStep) << c.name << ": one past the last step, however often asked";
  }
}

TEST(BubbleMotion, RisesByWholePixelsAndCountsAsClearOnceAboveItsHeight) {
  CBubbleMotion m;
  // A motion that was never started counts as clear, so nothing has to be started before asking.
  EXPECT_TRUE(m.HasRisenClear());  // never started
  // A 40 x 20 box in a client 200 high: from 70 % (top 140) toward 20 %,
  // life 1000 ms: 11 steps of 100 x 0.5 / 11 = 9.09 pixels.
  m.Start(PIXEL_RECT{0, 0, 40, 20}, 100, 200, 20, 70, 1000);
  EXPECT_EQ(11, m.m_nStepCount);
  // The box's own position is ignored and only its size is used: half of 40 to the left of centre
  // 100 is 80. The top is 70 % of 200.
  EXPECT_EQ(80, m.m_rcStart.left);
  EXPECT_EQ(140, m.m_rcStart.top);
  EXPECT_DOUBLE_EQ(128.0 / 11, m.m_dFadePerStep);
  EXPECT_FALSE(m.HasRisenClear());
  PIXEL_RECT repaint;
  ASSERT_TRUE(m.Step(&repaint));
  // Each place is worked out from the start and the step number, then truncated. Adding up
  // truncated steps would give 140 - 2 x 9 = 122 after two steps as well, but 104 after four only
  // by luck of the fractions being small; the next check at 18.18 shows the running total.
  EXPECT_EQ(131, m.m_rcCurrent.top);  // 9.09 truncated
  EXPECT_EQ(131, repaint.top);
  EXPECT_EQ(160, repaint.bottom);  // the union with the last painted place
  ASSERT_TRUE(m.Step(&repaint));
  EXPECT_EQ(122, m.m_rcCurrent.top);      // 18.18
  EXPECT_FALSE(m.HasRisenClear()); // 18 is not more than 20 + 5
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(m.Step(&repaint));
  EXPECT_EQ(104, m.m_rcCurrent.top);      // 36.36: more than 25
  EXPECT_TRUE(m.HasRisenClear());
  for (int i = 4; i < 11; ++i) ASSERT_TRUE(m.Step(&repaint));
  EXPECT_FALSE(m.Step(&repaint));
  EXPECT_TRUE(m.m_bDone);

  // No life left still gives one step.
  m.Start(PIXEL_RECT{0, 0, 10, 10}, 0, 100, 20, 70, -500);
  EXPECT_EQ(1, m.m_nStepCount);
  // Null is accepted when the caller has no use for the area to repaint. Start also works on a
  // motion that has already finished, as this one had.
  EXPECT_TRUE(m.Step(nullptr));
  EXPECT_FALSE(m.Step(nullptr));
}

}  // namespace
