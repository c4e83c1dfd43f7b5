// The tip backgrounds: the 64 bands, the fill of each effect, the texture
// palette and the textures' limits, with generators whose numbers are known.
#include <gtest/gtest.h>

#include <vector>

#include "odctrls/tooltip/TipTexture.h"

namespace {

// The same number every time.
class ConstantRandom : public ITipRandom {
 public:
  explicit ConstantRandom(int v) : m_v(v) {}
  int Next() override { return m_v; }

 private:
  int m_v;
};

// A number that makes the noise 0 for granularity g.
int Silent(int g) { return g * (32767 / std::max(2 * g, 1)); }

COLOR_REF Entry(const CDibBlock& dib, int i) {
  const uint8_t* p = dib.GetPalette() + 4 * i;
  return MakeColor(p[2], p[1], p[0]);
}

int Pixel(CDibBlock& dib, int x, int yb) { return dib.GetBits()[yb * dib.GetStride() + x]; }

TEST(TipGradient, SixtyFourBandsEndOnBand63EvenWhenNarrow) {
  std::vector<TIP_BAND> bands;
  const COLOR_REF from = MakeColor(0, 0, 0), to = MakeColor(128, 64, 255);
  for (int width : {10, 64, 100, 1}) {
    PlanTipGradient({5, 0, 5 + width, 8}, from, to, true, &bands);
    ASSERT_EQ(static_cast<int>(bands.size()), std::min(width, 64)) << width;
    int x = 5;
    for (const TIP_BAND& b : bands) {  // contiguous, full height
      EXPECT_EQ(b.rect.left, x);
      EXPECT_EQ(b.rect.bottom - b.rect.top, 8);
      x = b.rect.right;
    }
    EXPECT_EQ(x, 5 + width);
    // Band 63's colour at the far edge, one step short of the end colour.
    EXPECT_EQ(bands.back().colour, MakeColor(128 * 63 / 64, 64 * 63 / 64, 255 * 63 / 64)) << width;
    if (width >= 64) {
      EXPECT_EQ(bands.front().colour, from);
    }
  }
  PlanTipGradient({0, 10, 4, 138}, from, to, false, &bands);
  ASSERT_EQ(bands.size(), 64u);
  EXPECT_EQ(bands[1].rect.top, 12);
  EXPECT_EQ(bands[1].rect.right, 4);
  EXPECT_EQ(bands[1].colour, MakeColor(2, 1, 3));
}

TEST(TipGradient, EffectsFill) {
  std::vector<TIP_BAND> bands;
  const PIXEL_RECT r = {0, 0, 128, 128};
  const COLOR_REF s = 0x0000FF, m = 0x00FF00, e = 0xFF0000;
  for (uint32_t effect : {0u, 16u, 17u, 99u})
    EXPECT_EQ(PlanTipBackground(effect, r, s, m, e, &bands), TIP_FILL_SOLID) << effect;
  for (uint32_t effect = 7; effect <= 15; ++effect)
    EXPECT_EQ(PlanTipBackground(effect, r, s, m, e, &bands), TIP_FILL_TEXTURE) << effect;
  struct Case {
    uint32_t effect;
    size_t count;
    PIXEL_RECT second;  // where the second half starts
    COLOR_REF first, secondFirst;
  } cases[] = {
      {1, 64, {2, 0, 4, 128}, s, 0},
      {2, 64, {0, 2, 128, 4}, s, 0},
      {3, 128, {64, 0, 65, 128}, s, e},
      {4, 128, {0, 64, 128, 65}, s, e},
      {5, 128, {64, 0, 65, 128}, s, m},
      {6, 128, {0, 64, 128, 65}, s, m},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(PlanTipBackground(c.effect, r, s, m, e, &bands), TIP_FILL_BANDS);
    ASSERT_EQ(bands.size(), c.count) << c.effect;
    EXPECT_EQ(bands[0].colour, c.first);
    const TIP_BAND& b = bands[c.count == 64 ? 1 : 64];
    EXPECT_EQ(b.rect.left, c.second.left) << c.effect;
    EXPECT_EQ(b.rect.top, c.second.top) << c.effect;
    EXPECT_EQ(b.rect.right, c.second.right) << c.effect;
    EXPECT_EQ(b.rect.bottom, c.second.bottom) << c.effect;
    if (c.count == 128) {
      EXPECT_EQ(b.colour, c.secondFirst) << c.effect;
    }
  }
}

TEST(TipTexture, RuntimeSequenceAndPaletteEndpoints) {
  CRuntimeRandom crt;
  EXPECT_EQ(crt.Next(), 41);
  EXPECT_EQ(crt.Next(), 18467);
  EXPECT_EQ(crt.Next(), 6334);

  const COLOR_REF B = MakeColor(200, 100, 0), M = MakeColor(10, 20, 30), E = MakeColor(255, 255, 255);
  CDibBlock dib;
  ConstantRandom quiet(Silent(2));
  ASSERT_TRUE(MakeTipTexture(&dib, 30, 20, 7, 2, 0, B, B, M, E, &quiet));
  EXPECT_EQ(Entry(dib, 0), E);
  EXPECT_EQ(Entry(dib, 255), B);
  EXPECT_EQ(Entry(dib, 128), MakeColor((127 * 10 + 200) / 128, (127 * 20 + 100) / 128, (127 * 30) / 128));
  EXPECT_EQ(Entry(dib, 64), MakeColor((255 * 64 + 10 * 64) / 128, (255 * 64 + 20 * 64) / 128, (255 * 64 + 30 * 64) / 128));
  // The tip tints every entry 5 % toward its begin colour.
  ASSERT_TRUE(MakeTipTexture(&dib, 30, 20, 7, 2, 5, B, B, M, E, &quiet));
  EXPECT_EQ(Entry(dib, 0), MakeColor((255 * 95 + 200 * 5) / 100, (255 * 95 + 100 * 5) / 100, (255 * 95) / 100));
  EXPECT_EQ(Entry(dib, 255), B);
}

TEST(TipTexture, NoiseGranularityAndEffectLimits) {
  CDibBlock dib;
  const COLOR_REF c = 0x808080;
  // g = 0: no noise, apart from the rare 32767, which adds 1.
  ConstantRandom almost(32766), top(32767);
  ASSERT_TRUE(MakeTipTexture(&dib, 8, 4, 7, 0, 5, c, c, c, c, &almost));
  EXPECT_EQ(Pixel(dib, 3, 2), 128);
  ASSERT_TRUE(MakeTipTexture(&dib, 8, 4, 7, 0x100, 5, c, c, c, c, &top));  // low 8 bits: 0
  EXPECT_EQ(Pixel(dib, 3, 2), 129);
  // g = 20: the noise spans -20 to +20.
  ConstantRandom low(0), high(32767);
  ASSERT_TRUE(MakeTipTexture(&dib, 8, 4, 7, 20, 5, c, c, c, c, &low));
  EXPECT_EQ(Pixel(dib, 0, 0), 108);
  ASSERT_TRUE(MakeTipTexture(&dib, 8, 4, 7, 20, 5, c, c, c, c, &high));
  EXPECT_EQ(Pixel(dib, 0, 0), 148);

  // Effect 13 stays within g .. 255 - g before the noise.
  for (int g : {0, 20, 100}) {
    ConstantRandom quiet(Silent(g));
    ASSERT_TRUE(MakeTipTexture(&dib, 64, 48, 13, static_cast<uint32_t>(g), 5, c, c, c, c, &quiet));
    int lo = 255, hi = 0;
    for (int yb = 0; yb < 48; ++yb)
      for (int x = 0; x < 64; ++x) {
        lo = std::min(lo, Pixel(dib, x, yb));
        hi = std::max(hi, Pixel(dib, x, yb));
      }
    EXPECT_GE(lo, g);
    EXPECT_LE(hi, 255 - g);
    EXPECT_LT(lo, 128);  // it does reach out toward both ends
    EXPECT_GT(hi, 128);
  }

  // Effects 8 to 10 ramp from the corners; 14 bevels its sides.
  ConstantRandom quiet(Silent(2));
  ASSERT_TRUE(MakeTipTexture(&dib, 60, 20, 8, 2, 5, c, c, c, c, &quiet));
  EXPECT_EQ(Pixel(dib, 0, 0), 2 + 125);
  EXPECT_EQ(Pixel(dib, 59, 19), 2 + (125 * 1) / 60 + (125 * 19) / 20);
  ASSERT_TRUE(MakeTipTexture(&dib, 60, 20, 14, 2, 5, c, c, c, c, &quiet));
  EXPECT_EQ(Pixel(dib, 0, 10), 253);
  EXPECT_EQ(Pixel(dib, 59, 10), 128 / 10 + 2);
}

TEST(TipTexture, SizesTheEffectsCannotTake) {
  CDibBlock dib;
  CRuntimeRandom crt;
  const COLOR_REF c = 0x808080;
  struct Case {
    uint32_t effect;
    int w, h;
    bool made;
  } cases[] = {{14, 5, 40, false}, {14, 6, 1, false}, {14, 6, 2, true},       {15, 1, 1, true},
               {15, 3, 2, true},   {15, 0, 5, false}, {15, 32768, 1, false}, {7, 1, 1, true},
               {13, 1, 1, true},   {6, 10, 10, false}, {16, 10, 10, false}};
  for (const Case& k : cases) {
    EXPECT_EQ(MakeTipTexture(&dib, k.w, k.h, k.effect, 2, 5, c, c, c, c, &crt), k.made)
        << k.effect << " " << k.w << "x" << k.h;
    EXPECT_EQ(dib.GetBlock() != nullptr, k.made);
  }
  // Effect 15's strokes stay inside a small texture (the final pass lifts
  // every pixel).
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(MakeTipTexture(&dib, 7, 5, 15, 2, 5, c, c, c, c, &crt));
}

}  // namespace
