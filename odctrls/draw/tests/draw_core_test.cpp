// The palette DIB's block, the skinned frame's layout and the gradient's
// bands.
#include <gtest/gtest.h>

#include <cstring>

#include "odctrls/draw/DibBlock.h"
#include "odctrls/draw/FrameLayout.h"
#include "odctrls/draw/GradientBands.h"

TEST(DibCore, BlockLayout) {
  CDibBlock dib;
  uint8_t* block = dib.Create(10, 3, 8);
  ASSERT_NE(block, nullptr);
  // A row is padded to a multiple of four bytes: 10 pixels at 8 bits take 10 bytes, so 12. Further
  // down, 24 bits gives 30, padded to 32, and 4 bits gives 5, padded to 8.
  EXPECT_EQ(dib.GetStride(), 12);
  EXPECT_EQ(dib.GetPaletteSize(), 256);
  // The pixels follow the 40-byte header and 256 palette entries of 4 bytes each.
  EXPECT_EQ(dib.GetBits(), block + 40 + 1024);
  DIB_HEADER h;
  std::memcpy(&h, block, sizeof h);
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biHeight, 3);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biSizeImage, 36u);

  EXPECT_NE(dib.Create(10, 3, 24), nullptr);
  EXPECT_EQ(dib.GetPaletteSize(), 0);
  EXPECT_EQ(dib.GetStride(), 32);
  EXPECT_NE(dib.Create(10, 3, 4), nullptr);
  EXPECT_EQ(dib.GetPaletteSize(), 16);
  EXPECT_EQ(dib.GetStride(), 8);
  // A zero width and an unsupported depth both yield null, and afterwards no pixels of the earlier
  // 4-bit block can be reached.
  EXPECT_EQ(dib.Create(0, 3, 8), nullptr);
  EXPECT_EQ(dib.Create(3, 3, 7), nullptr);
  EXPECT_EQ(dib.GetBits(), nullptr);
}

TEST(DibCore, PixelsAndPalette) {
  CDibBlock dib;
  ASSERT_NE(dib.Create(10, 3, 8), nullptr);
  dib.Fill(7);
  dib.SetPixel(2, 0, 9);  // y from the top: the last stored row
  // Rows are stored bottom-up, so y 0 of 3 rows is stored row 2: byte 2 * 12 + 2 = 26.
  EXPECT_EQ(dib.GetBits()[2 * 12 + 2], 9);
  EXPECT_EQ(dib.GetBits()[0], 7);
  // Each point lies just past one edge. The loop below covers all 36 bytes, row padding included,
  // so a stray write anywhere in the pixels would show.
  for (auto xy : {std::make_pair(-1, 0), std::make_pair(10, 0), std::make_pair(0, 3), std::make_pair(0, -1)})
    dib.SetPixel(xy.first, xy.second, 1);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(dib.GetBits()[i], i == 26 ? 9 : 7) << i;

  dib.SetPaletteEntry(5, 10, 20, 30);
  dib.SetPaletteEntry(256 + 6, 11, 21, 31);  // the index is taken as a byte
  // Entries are stored blue, green, red, while SetPaletteEntry takes red first: 30 lands in byte 0
  // and 10 in byte 2.
  EXPECT_EQ(dib.GetPalette()[5 * 4 + 0], 30);
  EXPECT_EQ(dib.GetPalette()[5 * 4 + 2], 10);
  EXPECT_EQ(dib.GetPalette()[6 * 4 + 1], 21);
  // 150 acts as 100: every entry becomes the colour.
  dib.TintPalette(0x00332211, 150);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(dib.GetPalette()[i * 4 + 0], 0x33);
    EXPECT_EQ(dib.GetPalette()[i * 4 + 2], 0x11);
  }
  dib.SetPaletteEntry(0, 200, 100, 0);
  dib.TintPalette(0x00000000, 50);
  // Half way to black: red 200 becomes 100 and green 100 becomes 50.
  EXPECT_EQ(dib.GetPalette()[2], 100);
  EXPECT_EQ(dib.GetPalette()[1], 50);

  // At 4 bits a pixel is not a byte: nothing is written.
  ASSERT_NE(dib.Create(10, 2, 4), nullptr);
  dib.Fill(0);
  dib.SetPixel(9, 1, 0xFF);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(dib.GetBits()[i], 0);
  // Without a palette nothing is written either.
  ASSERT_NE(dib.Create(4, 2, 24), nullptr);
  dib.Fill(1);
  dib.SetPixel(0, 0, 5);
  // The stride is 4 * 3 = 12, so byte 12 starts the top row, where pixel (0, 0) lives. It still
  // holds the 1 from Fill, not the 5.
  EXPECT_EQ(dib.GetBits()[12], 1);
}

TEST(FrameLayout, DrawAndRegionPlaces) {
  const PIXEL_RECT r{10, 20, 110, 80};
  // The widths run left, top, right, bottom, but the strips come out left, right, top, bottom: the
  // right strip starts at 110 - 3 = 107 and the bottom one at 80 - 4 = 76.
  const int32_t widths[4] = {1, 2, 3, 4};
  FRAME_SIZE s[FRAME_PARTS] = {{5, 9}, {6, 9}, {9, 7}, {9, 8}, {11, 12}, {13, 14}, {15, 16}, {17, 18}};
  const FRAME_PLAN p = PlanFrameDraw(r, widths, s);
  EXPECT_EQ(p.strips[0].right, 11);   // left strip
  EXPECT_EQ(p.strips[1].left, 107);   // right strip
  EXPECT_EQ(p.strips[2].bottom, 22);  // top strip
  EXPECT_EQ(p.strips[3].top, 76);     // bottom strip
  EXPECT_EQ(p.parts[FRAME_LEFT].right, 15);
  // When drawing, the left edge runs down to the rectangle's bottom, under the corner. In the
  // region plan below it stops at the corner, 80 - 16 = 64.
  EXPECT_EQ(p.parts[FRAME_LEFT].bottom, 80);
  EXPECT_EQ(p.parts[FRAME_BOTTOM].top, 72);
  EXPECT_EQ(p.parts[FRAME_TOP_RIGHT].left, 97);
  EXPECT_EQ(p.parts[FRAME_BOTTOM_RIGHT].left, 93);
  EXPECT_EQ(p.parts[FRAME_BOTTOM_RIGHT].top, 62);

  PIXEL_RECT g[FRAME_PARTS];
  PlanFrameRegion(r, s, g);
  // Edges lie between the corners of their side, in r's own coordinates.
  EXPECT_EQ(g[FRAME_LEFT].top, 32);
  EXPECT_EQ(g[FRAME_LEFT].bottom, 64);
  EXPECT_EQ(g[FRAME_TOP].left, 21);
  EXPECT_EQ(g[FRAME_TOP].right, 97);
  EXPECT_EQ(g[FRAME_BOTTOM].left, 25);
  EXPECT_EQ(g[FRAME_BOTTOM].right, 93);
  EXPECT_EQ(g[FRAME_RIGHT].top, 34);
  EXPECT_EQ(g[FRAME_BOTTOM_RIGHT].right, 110);
}

namespace {

COLOR_REF Grey(int v) { return static_cast<COLOR_REF>(v | (v << 8) | (v << 16)); }

int Total(const BandArray& b) {
  int n = 0;
  for (const GRADIENT_BAND& x : b) n += x.width;
  return n;
}

}  // namespace

TEST(GradientBands, TwoStops) {
  CGradientBands g;
  const COLOR_REF same[2] = {0xFF0000, 0xFF0000};
  g.SetColorArray(same, 2);
  std::vector<GRADIENT_BAND> bands;
  std::vector<PIXEL_RECT> rects;
  // An end of -1 means no cut, so the single band reaches the full 100 pixels.
  g.PlanDraw(PIXEL_RECT{0, 0, 100, 20}, 0, -1, 0, &bands, &rects);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(rects[0].right, 100);

  const COLOR_REF bw[2] = {0x000000, 0xFFFFFF};
  g.SetColorArray(bw, 2);
  g.PlanDraw(PIXEL_RECT{5, 0, 15, 20}, 0, -1, 0, &bands, &rects);
  ASSERT_EQ(bands.size(), 10u);
  EXPECT_EQ(bands.front().colour, 0u);
  // Band i of 10 takes 255 * i / 10, rounded down: the last is 255 * 9 / 10 = 229. The ramp stops
  // one step short of the end colour.
  EXPECT_EQ(bands.back().colour, Grey(229));
  EXPECT_EQ(rects.back().left, 14);
  EXPECT_EQ(rects.back().right, 15);

  // Longer than the colour distance: one band per step.
  BandArray out;
  g.BuildBands(&out, Grey(0), Grey(10), 100, 0, -1);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out[3].colour, Grey(3));
  EXPECT_EQ(Total(out), 100);
}

TEST(GradientBands, ThreeStopsSplitTheirShares) {
  CGradientBands g;
  const COLOR_REF three[3] = {Grey(0), Grey(0), Grey(0)};
  g.SetColorArray(three, 3);
  BandArray out;
  g.BuildRamp(&out, 101, 0, -1);
  ASSERT_EQ(out.size(), 2u);
  // Two segments share 101 pixels, and the odd one goes to the last. Neighbouring segments stay
  // separate bands even when their colours are equal.
  EXPECT_EQ(out[0].width, 50);
  EXPECT_EQ(out[1].width, 51);
  // Clipped to 40 .. 60.
  out.clear();
  g.BuildRamp(&out, 101, 40, 60);
  ASSERT_EQ(out.size(), 2u);
  // The segments meet at 50, so the cut leaves 40 to 50 of the first and 50 to 60 of the second.
  EXPECT_EQ(out[0].width, 10);
  EXPECT_EQ(out[1].width, 10);
}

TEST(GradientBands, PhaseRotatesTheRamp) {
  CGradientBands g;
  const COLOR_REF bw[2] = {Grey(0), Grey(255)};
  g.SetColorArray(bw, 2);
  BandArray plain, full, minus, shifted;
  g.BuildShiftedRamp(&plain, 0, 40, 0, -1);
  g.BuildShiftedRamp(&full, 40, 40, 0, -1);
  ASSERT_EQ(plain.size(), full.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(plain[i].colour, full[i].colour);
  // Phases wrap in both directions: 40 acts as 0 on a length of 40, and -1 acts as 39.
  g.BuildShiftedRamp(&minus, -1, 40, 0, -1);
  g.BuildShiftedRamp(&shifted, 39, 40, 0, -1);
  ASSERT_EQ(minus.size(), shifted.size());
  for (size_t i = 0; i < minus.size(); ++i) {
    EXPECT_EQ(minus[i].colour, shifted[i].colour);
    EXPECT_EQ(minus[i].width, shifted[i].width);
  }
  // Position p shows ramp position (p - phase) mod length.
  BandArray by5;
  g.BuildShiftedRamp(&by5, 5, 40, 0, -1);
  EXPECT_EQ(Total(by5), 40);
  // With 40 pixels for 255 colour steps each band is one pixel wide, so an index is also a
  // position: (0 - 5) mod 40 = 35, and position 5 shows ramp position 0.
  EXPECT_EQ(by5.front().colour, plain[35].colour);
  EXPECT_EQ(by5[5].colour, plain[0].colour);
}

TEST(GradientBands, NothingOutsideTheSpan) {
  CGradientBands g;
  const COLOR_REF bw[2] = {Grey(0), Grey(255)};
  g.SetColorArray(bw, 2);
  std::vector<GRADIENT_BAND> bands;
  std::vector<PIXEL_RECT> rects;
  // A rectangle of zero width yields no bands.
  g.PlanDraw(PIXEL_RECT{10, 10, 10, 50}, 0, -1, 0, &bands, &rects);
  EXPECT_TRUE(bands.empty());
  for (int direction = 0; direction < 4; ++direction) {
    g.m_nDirection = direction;
    g.PlanDraw(PIXEL_RECT{10, 10, 110, 60}, 20, 70, 13, &bands, &rects);
    int covered = 0;
    for (const PIXEL_RECT& r : rects) {
      EXPECT_GE(r.left, 10);
      EXPECT_LE(r.right, 110);
      EXPECT_GE(r.top, 10);
      EXPECT_LE(r.bottom, 60);
      // Directions 0 and 1 run along x, 2 and 3 along y, so the extent is summed on that axis.
      covered += direction < 2 ? r.right - r.left : r.bottom - r.top;
      if (direction == 0) {
        EXPECT_GE(r.left, 30);
        EXPECT_LE(r.right, 80);
      }
      // Direction 3 measures from the bottom edge: an offset of 20 puts the start at 60 - 20 = 40.
      if (direction == 3) {
        EXPECT_LE(r.bottom, 40);
      }
    }
    // The cut 20 to 70 fits the width of 100 and covers 50. The height is only 50, so 20 to 50
    // remains, which is 30.
    EXPECT_EQ(covered, direction < 2 ? 50 : 30) << direction;
  }
  // A scale below 1 leaves the end unpainted.
  g.m_nDirection = 0;
  g.m_fScale = 0.5f;
  g.PlanDraw(PIXEL_RECT{0, 0, 100, 10}, 0, -1, 0, &bands, &rects);
  EXPECT_EQ(rects.back().right, 50);
}
