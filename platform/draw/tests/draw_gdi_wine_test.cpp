// The GDI side of the drawing helpers, checked by reading pixels back from a
// screen-compatible device. CTest runs this once on a 24-bit and once on a
// 16-bit screen (VEKO_DRAW_BPP names the depth the run expects: Wine shows
// the 24-bit screen as 32 bits per pixel).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/DibLayout.h"
#include "platform/draw/ODSurface.h"
#include "platform/draw/QMImageButton.h"
#include "platform/draw/QMNoticeBubble.h"
#include "platform/draw/QMPath.h"

namespace {

const uint16_t COLOUR_BLACK = 0x0000, COLOUR_WHITE = 0xFFFF, COLOUR_MAGENTA = 0xF81F;

// The lowest green bit does not survive every 16-bit device (some keep five
// bits of green), so pixels are compared without it.
uint16_t Norm(uint16_t v) { return static_cast<uint16_t>(v & ~0x0020); }
std::vector<uint16_t> Norm(std::vector<uint16_t> v) {
  for (uint16_t& p : v) p = Norm(p);
  return v;
}

// A screen-compatible bitmap in a memory DC: the device the helpers draw on.
class Device {
 public:
  Device(int w, int h) : m_w(w), m_h(h) {
    HDC screen = GetDC(nullptr);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Device() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  HDC dc() const { return m_dc; }

  void Fill(COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{0, 0, m_w, m_h};
    ::FillRect(m_dc, &r, brush);
    DeleteObject(brush);
  }
  // The device's pixels as RGB565 (the top bits of each channel, see Norm),
  // top row first.
  std::vector<uint16_t> Read565() {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_w;
    info.bmiHeader.biHeight = -m_h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> raw(static_cast<size_t>(m_w * m_h));
    SelectObject(m_dc, m_old);
    GetDIBits(m_dc, m_bitmap, 0, static_cast<UINT>(m_h), raw.data(), &info, DIB_RGB_COLORS);
    SelectObject(m_dc, m_bitmap);
    std::vector<uint16_t> out;
    for (uint32_t q : raw) {
      out.push_back(Norm(static_cast<uint16_t>(RGBTo565(RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF)))));
    }
    return out;
  }
  uint16_t At(int x, int y) { return Read565()[static_cast<size_t>(y * m_w + x)]; }

 private:
  int m_w, m_h;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// A surface whose pixel (x, y) holds a distinct RGB565 value.
uint16_t Pattern(int x, int y) { return static_cast<uint16_t>(0x1082 + x * 0x0841 + y * 0x3000); }

void MakePattern(CODSurface* s, int w, int h) {
  ASSERT_EQ(1u, s->Create(w, h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->Row(y)[x] = Pattern(x, y);
}

// Expected device: background everywhere but the w x h rectangle at
// (dx, dy), which shows the surface from (sx, sy).
std::vector<uint16_t> Expect(int devW, int devH, uint16_t back, int dx, int dy, int w, int h, int sx,
                             int sy, const CODSurface& s) {
  std::vector<uint16_t> out(static_cast<size_t>(devW * devH), back);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<size_t>((dy + y) * devW + dx + x)] = s.Row(sy + y)[sx + x];
  return out;
}

// A 16-bit DIB section filled from rows of RGB565 values.
HBITMAP Section16(int w, int h, const std::vector<uint16_t>& pixels) {
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSectionBpp(w, h, 16, &bits);
  if (!bmp) return nullptr;
  const int stride = (w * 2 + 3) & ~3;
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(bits) + y * stride, pixels.data() + y * w, static_cast<size_t>(w) * 2);
  return bmp;
}

// A 24-bit DIB section filled with COLORREF values.
HBITMAP Section24(int w, int h, const std::vector<COLORREF>& pixels) {
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSectionBpp(w, h, 24, &bits);
  if (!bmp) return nullptr;
  const int stride = (w * 3 + 3) & ~3;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = static_cast<uint8_t*>(bits) + y * stride + x * 3;
      const COLORREF c = pixels[static_cast<size_t>(y * w + x)];
      p[0] = GetBValue(c);
      p[1] = GetGValue(c);
      p[2] = GetRValue(c);
    }
  return bmp;
}

TEST(GdiDevice, RunsAtTheDepthThisRunExpects) {
  const char* expected = std::getenv("VEKO_DRAW_BPP");
  HDC screen = GetDC(nullptr);
  const int screenBpp = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  Device device(2, 2);
  EXPECT_EQ(screenBpp, GetDeviceCaps(device.dc(), BITSPIXEL));
  if (expected) {
    EXPECT_EQ(std::atoi(expected), screenBpp);
  }
}

TEST(SurfaceDraw, PutsTheClippedPartAtItsPointAndReportsPartialDraws) {
  CODSurface s;
  MakePattern(&s, 4, 3);
  struct Case {
    const char* name;
    RECT rect;
    bool whole;
    int x, y, ox, oy;
    RECT clip;
    int dx, dy, w, h, sx, sy;  // what should land where; w == 0 for nothing
  } cases[] = {
      {"whole surface", {}, true, 1, 1, 0, 0, {}, 1, 1, 4, 3, 0, 0},
      {"lower rows only", {1, 1, 3, 3}, false, 0, 0, 0, 0, {}, 0, 0, 2, 2, 1, 1},
      {"own origin", {}, true, 0, 0, 2, 1, {}, 2, 1, 4, 3, 0, 0},
      {"own clip", {}, true, 1, 1, 0, 0, {0, 0, 2, 2}, 1, 1, 1, 1, 0, 0},
      {"off the top-left", {}, true, -2, -1, 0, 0, {}, 0, 0, 2, 2, 2, 1},
      {"nowhere visible", {}, true, 0, 0, 0, 0, {10, 10, 11, 11}, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Device device(8, 6);
    device.Fill(RGB(0, 0, 0));
    s.m_nOriginX = c.ox;
    s.m_nOriginY = c.oy;
    s.m_rcClip = PIXEL_RECT{c.clip.left, c.clip.top, c.clip.right, c.clip.bottom};
    EXPECT_EQ(1u, s.Draw(device.dc(), c.whole ? nullptr : &c.rect, c.x, c.y)) << c.name;
    EXPECT_EQ(Norm(Expect(8, 6, COLOUR_BLACK, c.dx, c.dy, c.w, c.h, c.sx, c.sy, s)), device.Read565()) << c.name;
  }
  CODSurface empty;
  Device device(2, 2);
  EXPECT_EQ(0u, empty.Draw(device.dc(), nullptr, 0, 0));
}

TEST(SurfaceDraw, KeyedDrawLeavesKeyPixelsOut) {
  const uint16_t G = 0x07E0, B = 0x001F, R = 0xF800, M = COLOUR_MAGENTA;
  // Red 30 of 31 with full blue: shown as (247, 0, 255), nearer to
  // (250, 0, 255) than magenta's (255, 0, 255) is.
  const uint16_t N = 0xF01F;
  const std::vector<uint16_t> usual = {M, G, M, B, R, M, G, M};
  CODSurface s;
  ASSERT_EQ(1u, s.Create(4, 2));
  struct Case {
    const char* name;
    uint32_t mode;
    COLORREF key;
    std::vector<uint16_t> pixels;
    std::vector<uint16_t> shown;  // the surface as drawn over white
  } cases[] = {
      {"colour key", SURFACE_KEY_COLOR, RGB(255, 0, 255), usual, {COLOUR_WHITE, G, COLOUR_WHITE, B, R, COLOUR_WHITE, G, COLOUR_WHITE}},
      // Narrows to the key pixels' value, which the device shows otherwise.
      {"colour key not shown exactly", SURFACE_KEY_COLOR, RGB(250, 0, 255), usual,
       {COLOUR_WHITE, G, COLOUR_WHITE, B, R, COLOUR_WHITE, G, COLOUR_WHITE}},
      {"no key", SURFACE_KEY_NONE, 0, usual, usual},
      // Only the surface's own key pixels are left out: a key colour that no
      // pixel holds leaves every pixel in, and a pixel shown nearer to the
      // key colour than the key pixels are is not taken for them.
      {"key colour absent", SURFACE_KEY_COLOR, RGB(255, 255, 255), usual, usual},
      {"nearer colour present", SURFACE_KEY_COLOR, RGB(250, 0, 255), {M, G, M, B, N, M, G, M},
       {COLOUR_WHITE, G, COLOUR_WHITE, B, N, COLOUR_WHITE, G, COLOUR_WHITE}},
  };
  for (const Case& c : cases) {
    std::memcpy(s.Row(0), c.pixels.data(), 8);
    std::memcpy(s.Row(1), c.pixels.data() + 4, 8);
    Device device(6, 3);
    device.Fill(RGB(255, 255, 255));
    s.m_nKeyMode = c.mode;
    s.m_crKey = c.key;
    EXPECT_EQ(1u, s.DrawKeyed(device.dc(), nullptr, 1, 1)) << c.name;
    std::vector<uint16_t> expected(18, COLOUR_WHITE);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) expected[static_cast<size_t>((y + 1) * 6 + x + 1)] = c.shown[static_cast<size_t>(y * 4 + x)];
    EXPECT_EQ(Norm(expected), device.Read565()) << c.name;
  }

  // Pixel key on a part of the surface: pixel (0, 0) is green now.
  std::memcpy(s.Row(0), usual.data(), 8);
  std::memcpy(s.Row(1), usual.data() + 4, 8);
  s.Row(0)[0] = G;
  s.SetPixelKey();
  Device device(4, 2);
  device.Fill(RGB(255, 255, 255));
  RECT part{0, 0, 3, 2};
  EXPECT_EQ(1u, s.DrawKeyed(device.dc(), &part, 1, 0));
  const std::vector<uint16_t> expected = Norm({COLOUR_WHITE, COLOUR_WHITE, COLOUR_WHITE, M, COLOUR_WHITE, R, M, COLOUR_WHITE});
  EXPECT_EQ(expected, device.Read565());
  // The same place reached through the surface's origin.
  device.Fill(RGB(255, 255, 255));
  s.m_nOriginX = 1;
  EXPECT_EQ(1u, s.DrawKeyed(device.dc(), &part, 0, 0));
  EXPECT_EQ(expected, device.Read565());
}

TEST(SurfaceBitmap, ToBitmapAndFromBitmapKeepEveryPixel) {
  CODSurface s, back;
  MakePattern(&s, 5, 3);
  s.m_nOriginX = 3;  // the picture, not a draw: origin and clip do not apply
  s.m_rcClip = PIXEL_RECT{0, 0, 1, 1};
  HBITMAP bmp = s.ToBitmap();
  ASSERT_NE(nullptr, bmp);
  int w = 0, h = 0;
  EXPECT_TRUE(GetBitmapSize(bmp, &w, &h));
  EXPECT_EQ(5, w);
  EXPECT_EQ(3, h);
  ASSERT_EQ(1u, back.FromBitmap(bmp));
  DeleteObject(bmp);
  ASSERT_EQ(5, back.m_nWidth);
  ASSERT_EQ(3, back.m_nHeight);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Pattern(x, y), back.Row(y)[x]) << x << "," << y;

  CODSurface empty;
  EXPECT_EQ(nullptr, empty.ToBitmap());
  EXPECT_EQ(0u, back.FromBitmap(nullptr));
}

TEST(ImageStrip, DrawsOneCellKeyedOrPlain) {
  const uint16_t K = 0x0410, A = 0x001F, R = 0xF800;
  CODImageStrip strip;
  strip.m_pSurface = new CODSurface;
  ASSERT_EQ(1u, strip.m_pSurface->Create(6, 1));
  const uint16_t pixels[] = {A, A, A, K, A, R};
  std::memcpy(strip.m_pSurface->Row(0), pixels, sizeof pixels);
  strip.m_nCount = 2;
  strip.m_nCellWidth = 3;
  strip.m_nCellHeight = 1;

  Device device(4, 1);
  device.Fill(RGB(255, 255, 255));
  EXPECT_EQ(1u, strip.DrawCell(device.dc(), 1, 1, 0, CELL_KEYED));
  EXPECT_EQ(Norm((std::vector<uint16_t>{COLOUR_WHITE, COLOUR_WHITE, A, R})), device.Read565());
  EXPECT_EQ(1u, strip.DrawCell(device.dc(), 1, 0, 0, 0));
  EXPECT_EQ(Norm((std::vector<uint16_t>{K, A, R, R})), device.Read565());
  EXPECT_EQ(0u, strip.DrawCell(device.dc(), 2, 0, 0, 0));

  strip.Clear();
  EXPECT_EQ(nullptr, strip.m_pSurface);
  EXPECT_EQ(0, strip.m_nCount);
  EXPECT_EQ(0u, strip.DrawCell(device.dc(), 0, 0, 0, 0));
}

TEST(DibSection, EveryDepthGetsWholeWordRowsAndClearedPixels) {
  // (GDI itself has no 2-bit sections.)
  for (int bpp : {1, 4, 8, 16, 24, 32}) {
    HBITMAP bmp = CreateDIBSectionBpp(3, 2, bpp, nullptr);
    ASSERT_NE(nullptr, bmp) << bpp;
    DIBSECTION ds;
    ASSERT_EQ(static_cast<int>(sizeof ds), GetObject(bmp, sizeof ds, &ds)) << bpp;
    EXPECT_EQ(static_cast<LONG>(DibRowBytes(3, bpp)), ds.dsBm.bmWidthBytes) << bpp;
    EXPECT_EQ(bpp, ds.dsBm.bmBitsPixel);
    const uint8_t* p = static_cast<const uint8_t*>(ds.dsBm.bmBits);
    for (int i = 0; i < ds.dsBm.bmWidthBytes * 2; ++i) EXPECT_EQ(0, p[i]) << bpp;
    if (bpp == 16) {
      EXPECT_EQ(0xF800u, ds.dsBitfields[0]);
      EXPECT_EQ(0x07E0u, ds.dsBitfields[1]);
      EXPECT_EQ(0x001Fu, ds.dsBitfields[2]);
    }
    DeleteObject(bmp);
  }
  EXPECT_EQ(nullptr, CreateDIBSectionBpp(3, 2, 12, nullptr));
  EXPECT_EQ(nullptr, CreateDIBSectionBpp(0, 2, 8, nullptr));
  EXPECT_EQ(nullptr, CreateDIBSectionBpp(3, 0, 8, nullptr));

  // Top-down: the first row in memory is the top row.
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSectionBpp(1, 2, 16, &bits);
  ASSERT_NE(nullptr, bmp);
  static_cast<uint16_t*>(bits)[0] = 0xF800;
  static_cast<uint16_t*>(bits)[2] = 0x001F;
  Device device(1, 2);
  EXPECT_TRUE(DrawBitmapAt(device.dc(), bmp, 0, 0));
  EXPECT_EQ(Norm((std::vector<uint16_t>{0xF800, 0x001F})), device.Read565());
  DeleteObject(bmp);
}

TEST(PackedDib, HeaderTableAndBottomUpPixels) {
  HBITMAP bmp = Section24(2, 2, {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)});
  ASSERT_NE(nullptr, bmp);
  HGLOBAL block = BitmapToDIB(bmp, BI_RGB, nullptr);
  ASSERT_NE(nullptr, block);
  const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER h;
  std::memcpy(&h, p, sizeof h);
  EXPECT_EQ(40u, h.biSize);
  EXPECT_EQ(2, h.biWidth);
  EXPECT_EQ(2, h.biHeight);
  EXPECT_EQ(24, h.biBitCount);
  EXPECT_EQ(static_cast<DWORD>(BI_RGB), h.biCompression);
  const uint8_t* px = p + 40;  // no colour table above 8 bits
  // Bottom row first: blue then white, as B, G, R bytes.
  const uint8_t bottom[] = {255, 0, 0, 255, 255, 255};
  const uint8_t top[] = {0, 0, 255, 0, 255, 0};
  EXPECT_EQ(0, std::memcmp(px, bottom, 6));
  EXPECT_EQ(0, std::memcmp(px + 8, top, 6));
  GlobalUnlock(block);
  GlobalFree(block);

  HBITMAP mono = CreateBitmap(8, 1, 1, 1, nullptr);
  HGLOBAL monoBlock = BitmapToDIB(mono, BI_RGB, nullptr);
  ASSERT_NE(nullptr, monoBlock);
  EXPECT_GE(GlobalSize(monoBlock), 40u + 2 * 4 + 4);
  GlobalFree(monoBlock);
  DeleteObject(mono);

  EXPECT_EQ(nullptr, BitmapToDIB(bmp, BI_BITFIELDS, nullptr));
  EXPECT_EQ(nullptr, BitmapToDIB(nullptr, BI_RGB, nullptr));
  DeleteObject(bmp);
}

// Every pixel of the bitmap lies in the region exactly when it differs from key.
void ExpectRegionOf(HRGN rgn, int w, int h, const std::vector<uint16_t>& pixels, uint16_t key) {
  ASSERT_NE(nullptr, rgn);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      EXPECT_EQ(pixels[static_cast<size_t>(y * w + x)] != key, PtInRegion(rgn, x, y) != 0) << x << "," << y;
  EXPECT_FALSE(PtInRegion(rgn, w, 0));
}

TEST(BitmapRegion, CoversTheNonKeyPixels) {
  const uint16_t M = COLOUR_MAGENTA, o = 0x1234, g = 0x07E0;
  const std::vector<uint16_t> pixels = {M, o, o, M, g, M,
                                        o, M, M, M, M, o,
                                        M, M, g, g, M, g};
  HBITMAP bmp = Section16(6, 3, pixels);
  ASSERT_NE(nullptr, bmp);
  HRGN rgn = BitmapToRegion(bmp, RGB(255, 0, 255));
  ExpectRegionOf(rgn, 6, 3, pixels, M);
  DeleteObject(rgn);
  // The key from the bottom-right pixel (green).
  rgn = BitmapToRegionAt(bmp, -1, -1);
  ExpectRegionOf(rgn, 6, 3, pixels, g);
  DeleteObject(rgn);
  rgn = BitmapToRegionAt(bmp, 1, 0);
  ExpectRegionOf(rgn, 6, 3, pixels, o);
  DeleteObject(rgn);
  DeleteObject(bmp);

  HBITMAP allKey = Section16(3, 2, std::vector<uint16_t>(6, M));
  EXPECT_EQ(nullptr, BitmapToRegion(allKey, RGB(255, 0, 255)));
  EXPECT_EQ(nullptr, BitmapToRegionAt(allKey, 0, 0));
  DeleteObject(allKey);
  EXPECT_EQ(nullptr, BitmapToRegion(nullptr, 0));
}

TEST(BitmapRegion, MoreRunsThanOneBlockHolds) {
  std::vector<uint16_t> pixels(1602);
  for (size_t x = 0; x < pixels.size(); ++x) pixels[x] = (x & 1) ? COLOUR_BLACK : COLOUR_WHITE;
  HBITMAP bmp = Section16(1602, 1, pixels);
  ASSERT_NE(nullptr, bmp);
  HRGN rgn = BitmapToRegion(bmp, RGB(0, 0, 0));
  ExpectRegionOf(rgn, 1602, 1, pixels, COLOUR_BLACK);
  DWORD bytes = GetRegionData(rgn, 0, nullptr);
  std::vector<uint8_t> data(bytes);
  ASSERT_EQ(bytes, GetRegionData(rgn, bytes, reinterpret_cast<RGNDATA*>(data.data())));
  EXPECT_EQ(801u, reinterpret_cast<RGNDATA*>(data.data())->rdh.nCount);
  DeleteObject(rgn);
  DeleteObject(bmp);
}

TEST(TransparentBitmap, MaskAndInvertModes) {
  const COLORREF M = RGB(255, 0, 255), Rd = RGB(255, 0, 0), Bl = RGB(0, 0, 255);
  HBITMAP bmp = Section24(3, 1, {Rd, M, Bl});
  ASSERT_NE(nullptr, bmp);
  {
    Device device(4, 1);
    device.Fill(RGB(255, 255, 255));
    EXPECT_TRUE(DrawTransparentBitmap(bmp, M, 1, device.dc(), 1, 0, 0, 0, FALSE));
    EXPECT_EQ(Norm((std::vector<uint16_t>{COLOUR_WHITE, 0xF800, COLOUR_WHITE, 0x001F})), device.Read565());
  }
  {
    Device device(4, 1);
    device.Fill(RGB(0, 0, 0));
    EXPECT_TRUE(DrawTransparentBitmap(bmp, M, 2, device.dc(), 0, 0, 3, 1, FALSE));
    EXPECT_EQ(Norm((std::vector<uint16_t>{0xF800, COLOUR_BLACK, 0x001F, COLOUR_BLACK})), device.Read565());
  }
  {
    // Stretched to twice the size.
    Device device(6, 2);
    device.Fill(RGB(255, 255, 255));
    EXPECT_TRUE(DrawTransparentBitmap(bmp, M, 1, device.dc(), 0, 0, 6, 2, FALSE));
    const std::vector<uint16_t> shown = device.Read565();
    EXPECT_EQ(Norm({0xF800, 0xF800, COLOUR_WHITE, COLOUR_WHITE, 0x001F, 0x001F}),
              std::vector<uint16_t>(shown.begin(), shown.begin() + 6));
  }
  Device device(1, 1);
  EXPECT_FALSE(DrawTransparentBitmap(bmp, M, 3, device.dc(), 0, 0, 0, 0, FALSE));
  EXPECT_FALSE(DrawTransparentBitmap(nullptr, M, 1, device.dc(), 0, 0, 0, 0, FALSE));
  DeleteObject(bmp);
}

TEST(TiledDrawing, ThirdsLandWhereTheyBelong) {
  // A 30 x 30 source: red, green and blue vertical thirds.
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) pixels.push_back(x < 10 ? RGB(255, 0, 0) : x < 20 ? RGB(0, 255, 0) : RGB(0, 0, 255));
  HBITMAP bmp = Section24(30, 30, pixels);
  ASSERT_NE(nullptr, bmp);
  Device device(100, 30);
  device.Fill(RGB(0, 0, 0));
  EXPECT_TRUE(QMDrawBitmapTiled(device.dc(), bmp, 0, 0, 100, 30, 0, 0, 30, 30));
  const std::vector<uint16_t> shown = device.Read565();
  for (int x = 0; x < 100; ++x) {
    const uint16_t want = x < 10 ? 0xF800 : x < 90 ? 0x07E0 : 0x001F;
    EXPECT_EQ(Norm(want), shown[static_cast<size_t>(29 * 100 + x)]) << x;
  }
  // A source of 2 pixels is stretched once instead of dividing by zero.
  device.Fill(RGB(0, 0, 0));
  EXPECT_TRUE(QMDrawBitmapTiled(device.dc(), bmp, 0, 0, 100, 30, 0, 0, 2, 30));
  EXPECT_EQ(Norm(0xF800), device.At(99, 0));
  EXPECT_FALSE(QMDrawBitmapTiled(device.dc(), bmp, 0, 0, 0, 30, 0, 0, 30, 30));
  EXPECT_TRUE(QMDrawBitmapPart(device.dc(), bmp, 0, 0, 20, 0, 5, 5));
  EXPECT_EQ(Norm(0x001F), device.At(0, 0));
  DeleteObject(bmp);
}

TEST(SkinDrawing, NineSlicesAndTiles) {
  // A 6 x 6 source of nine 2 x 2 pieces, piece (i, j) in its own colour.
  const COLORREF piece[3][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)},
                                {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 0, 0)}};
  const uint16_t piece565[3][3] = {{0xF800, 0x07E0, 0x001F}, {0xFFE0, 0x07FF, 0xF81F}, {0xFFFF, 0x0000, 0xF800}};
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) pixels.push_back(piece[y / 2][x / 2]);
  HBITMAP bmp = Section24(6, 6, pixels);
  ASSERT_NE(nullptr, bmp);
  Device device(12, 11);
  device.Fill(RGB(0, 0, 0));
  RECT dest{1, 1, 11, 10};
  DrawSkinBitmap(device.dc(), &dest, bmp, 5, nullptr);
  EXPECT_EQ(Norm(piece565[0][0]), device.At(1, 1));
  EXPECT_EQ(Norm(piece565[0][2]), device.At(10, 1));
  EXPECT_EQ(Norm(piece565[2][0]), device.At(1, 9));
  EXPECT_EQ(Norm(piece565[2][2]), device.At(10, 9));
  EXPECT_EQ(Norm(piece565[1][1]), device.At(5, 5));
  EXPECT_EQ(Norm(piece565[0][1]), device.At(6, 2));
  EXPECT_EQ(Norm(COLOUR_BLACK), device.At(11, 10));

  device.Fill(RGB(0, 0, 0));
  RECT source{0, 0, 2, 2};
  DrawSkinBitmap(device.dc(), &dest, bmp, 3, &source);
  for (int x = 1; x < 11; ++x) EXPECT_EQ(Norm(piece565[0][0]), device.At(x, 9)) << x;
  EXPECT_EQ(Norm(COLOUR_BLACK), device.At(11, 9));

  // A source too narrow for thirds is stretched; an empty one draws nothing.
  device.Fill(RGB(0, 0, 0));
  RECT narrow{0, 0, 2, 6};
  DrawSkinBitmap(device.dc(), &dest, bmp, 4, &narrow);
  EXPECT_EQ(Norm(piece565[0][0]), device.At(10, 1));
  RECT none{0, 0, 0, 6};
  device.Fill(RGB(0, 0, 0));
  DrawSkinBitmap(device.dc(), &dest, bmp, 3, &none);
  EXPECT_EQ(Norm(COLOUR_BLACK), device.At(1, 1));
  DeleteObject(bmp);
}

// Runs of one-pixel pieces are drawn as one stretched copy each: the pixels
// are those of the tiles, also where the destination runs far off the device.
TEST(SkinDrawing, OnePixelPiecesGiveThePixelsOfTheirTiles) {
  const COLORREF piece[3][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                {RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)},
                                {RGB(255, 255, 255), RGB(128, 128, 128), RGB(255, 128, 0)}};
  std::vector<COLORREF> pixels;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) pixels.push_back(piece[y][x]);
  HBITMAP bmp = Section24(3, 3, pixels);
  ASSERT_NE(nullptr, bmp);
  // Which third of the source a destination pixel shows: -1 outside.
  auto third = [](int v, int lo, int hi) { return v < lo || v >= hi ? -1 : v == lo ? 0 : v == hi - 1 ? 2 : 1; };
  const int W = 40, H = 30;
  Device device(W, H);
  struct Case {
    const char* name;
    int mode;  // 0: QMDrawBitmapTiled
    RECT dest, source;
    bool rowsOfTheTopThird;
  } cases[] = {
      {"nine slices", 5, {1, 1, 39, 29}, {0, 0, 3, 3}, false},
      {"tiled", 0, {1, 1, 39, 29}, {0, 0, 3, 3}, false},
      {"three slices of one row", 4, {1, 1, 39, 29}, {0, 0, 3, 1}, true},
      {"nine slices far past the device", 5, {-100000, 2, 39, 100000}, {0, 0, 3, 3}, false},
  };
  for (const Case& c : cases) {
    device.Fill(RGB(0, 0, 0));
    if (c.mode == 0) {
      EXPECT_TRUE(QMDrawBitmapTiled(device.dc(), bmp, c.dest.left, c.dest.top, c.dest.right - c.dest.left,
                                    c.dest.bottom - c.dest.top, 0, 0, 3, 3));
    } else {
      DrawSkinBitmap(device.dc(), &c.dest, bmp, c.mode, &c.source);
    }
    const std::vector<uint16_t> shown = device.Read565();
    int wrong = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const int col = third(x, c.dest.left, c.dest.right);
        const int row = c.rowsOfTheTopThird ? (third(y, c.dest.top, c.dest.bottom) < 0 ? -1 : 0)
                                            : third(y, c.dest.top, c.dest.bottom);
        const COLORREF want = col < 0 || row < 0 ? RGB(0, 0, 0) : piece[row][col];
        if (shown[static_cast<size_t>(y * W + x)] != Norm(static_cast<uint16_t>(RGBTo565(want))) && ++wrong < 5)
          ADD_FAILURE() << c.name << ": pixel " << x << "," << y;
      }
    }
    EXPECT_EQ(0, wrong) << c.name;
  }
  // A 1 x 1 source tiled over the whole device.
  device.Fill(RGB(0, 0, 0));
  RECT whole{0, 0, W, H}, one{1, 1, 2, 2};
  DrawSkinBitmap(device.dc(), &whole, bmp, 3, &one);
  EXPECT_EQ(std::vector<uint16_t>(static_cast<size_t>(W * H), Norm(static_cast<uint16_t>(RGBTo565(piece[1][1])))),
            device.Read565());
  DeleteObject(bmp);
}

bool OpenClipboardSoon() {
  for (int i = 0; i < 50; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

TEST(Clipboard, TakesTheBitmap) {
  HBITMAP bmp = Section24(2, 2, std::vector<COLORREF>(4, RGB(1, 2, 3)));
  ASSERT_NE(nullptr, bmp);
  // Another process may hold the clipboard for a moment; a refused copy
  // leaves the bitmap with us, so it can be tried again.
  bool copied = false;
  for (int i = 0; i < 50 && !copied; ++i) {
    copied = CopyBitmapToClipboard(bmp) != FALSE;
    if (!copied) Sleep(20);
  }
  ASSERT_TRUE(copied);  // the clipboard owns it now
  ASSERT_TRUE(OpenClipboardSoon());
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_NE(nullptr, GetClipboardData(CF_BITMAP));
  CloseClipboard();
  // Nothing to put there: what the clipboard holds stays.
  EXPECT_FALSE(CopyBitmapToClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
  // The clipboard was closed on that path too.
  EXPECT_TRUE(OpenClipboardSoon());
  CloseClipboard();
}

TEST(Folders, CreateLevelByLevelAndStopAtTheFirstFailure) {
  char temp[MAX_PATH];
  ASSERT_NE(0u, GetTempPathA(MAX_PATH, temp));
  const std::string base = std::string(temp) + "veko_draw_" + std::to_string(GetCurrentProcessId());
  const std::string deep = base + "\\a\\b\\c";
  EXPECT_FALSE(QMDirectoryExists(base.c_str()));
  EXPECT_TRUE(QMCreateDirectories(deep.c_str()));
  EXPECT_TRUE(QMDirectoryExists((base + "\\a").c_str()));
  EXPECT_TRUE(QMDirectoryExists(deep.c_str()));
  EXPECT_TRUE(QMCreateDirectories(deep.c_str()));  // all there already

  // A file in the way of the second level.
  const std::string file = base + "\\f";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, h);
  CloseHandle(h);
  EXPECT_FALSE(QMDirectoryExists(file.c_str()));
  EXPECT_FALSE(QMCreateDirectories((file + "\\x\\y").c_str()));
  EXPECT_FALSE(QMDirectoryExists((file + "\\x").c_str()));
  EXPECT_FALSE(QMCreateDirectories(""));
  EXPECT_FALSE(QMCreateDirectories(nullptr));
  EXPECT_FALSE(QMDirectoryExists(""));
  EXPECT_FALSE(QMCreateDirectories(std::string(300, 'a').c_str()));

  DeleteFileA(file.c_str());
  RemoveDirectoryA(deep.c_str());
  RemoveDirectoryA((base + "\\a\\b").c_str());
  RemoveDirectoryA((base + "\\a").c_str());
  RemoveDirectoryA(base.c_str());

  char dir[MAX_PATH];
  ASSERT_TRUE(QMGetModuleDir(dir));
  char module[MAX_PATH];
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  const std::string full(module);
  EXPECT_EQ(full.substr(0, full.rfind('\\')), std::string(dir));
  EXPECT_TRUE(QMDirectoryExists(dir));
}

}  // namespace

namespace {

TEST(NoticeBubble, StartsLowInTheHostAndRisesUntilItsLifeEnds) {
  HWND host = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, host);
  RECT client;
  GetClientRect(host, &client);
  CQMNoticeBubble bubble;
  EXPECT_TRUE(bubble.HasRisenClear());
  EXPECT_FALSE(bubble.Init("", host, 0, 0, 0, 0, nullptr, RGB(255, 255, 0), 0));
  EXPECT_FALSE(bubble.Init("Notice", reinterpret_cast<HWND>(0x1234), 0, 0, 0, 0, nullptr, 0, 0));
  ASSERT_TRUE(bubble.Init("Notice", host, 0, 0, 0, 0, nullptr, RGB(255, 255, 0), 0));
  const RECT start = bubble.GetRect();
  EXPECT_EQ(client.bottom * 70 / 100, start.top);
  EXPECT_LE(std::abs((start.left + start.right) / 2 - client.right / 2), 1);
  EXPECT_NE(nullptr, bubble.GetTextRegion());
  EXPECT_FALSE(bubble.HasRisenClear());
  int steps = 0;
  while (bubble.Step()) ++steps;
  EXPECT_EQ(31, steps);  // (3000 + 100) / 100
  EXPECT_TRUE(bubble.IsDone());
  EXPECT_TRUE(bubble.HasRisenClear());
  // Risen by (70 % - 20 %) of the client height, to within a pixel.
  EXPECT_NEAR(client.bottom * 20 / 100, bubble.GetRect().top, 1);
  DestroyWindow(host);
}

}  // namespace

namespace {

// A parent window of the library's default class, holding one image button.
class ButtonHost {
 public:
  ButtonHost() {
    parent.CreateEx(0, NULL, "host", WS_POPUP, 0, 0, 200, 100, NULL, NULL);
    RECT r{10, 10, 50, 30};
    button.Create("", WS_VISIBLE, r, &parent, 100);
  }
  ~ButtonHost() {
    button.DestroyWindow();
    parent.DestroyWindow();
  }
  CWnd parent;
  CQMImageButton button;
};

TEST(ImageButton, PaintsTheCellOfItsStateAndTracksTheMouse) {
  // A strip of four 4 x 2 cells: red, green, blue, white.
  std::vector<COLORREF> pixels;
  const COLORREF cells[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back(cells[x / 4]);
  HBITMAP strip = Section24(16, 2, pixels);
  ButtonHost host;
  ASSERT_NE(nullptr, host.button.GetSafeHwnd());
  host.button.SetStrip(strip);

  Device device(40, 20);
  CDC* dc = CDC::FromHandle(device.dc());
  host.button.Paint(dc);
  EXPECT_EQ(Norm(0xF800), device.At(39, 19));

  SendMessageA(host.button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.button.GetState().m_bHover);
  EXPECT_EQ(host.button.GetSafeHwnd(), GetCapture());
  host.button.Paint(dc);
  EXPECT_EQ(Norm(0x07E0), device.At(20, 10));

  SendMessageA(host.button.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  host.button.Paint(dc);
  EXPECT_EQ(Norm(0x001F), device.At(0, 0));
  // The drawing the button asks its parent for comes back to the button.
  device.Fill(RGB(0, 0, 0));
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 100;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = host.button.GetSafeHwnd();
  item.hDC = device.dc();
  host.button.GetClientRect(&item.rcItem);
  SendMessageA(host.parent.GetSafeHwnd(), WM_DRAWITEM, 100, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(Norm(0x001F), device.At(0, 0));
  SendMessageA(host.button.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(host.button.GetState().m_bPressed);

  SendMessageA(host.button.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(300, 5));
  EXPECT_FALSE(host.button.GetState().m_bHover);
  EXPECT_NE(host.button.GetSafeHwnd(), GetCapture());

  host.button.EnableWindow(FALSE);
  host.button.Paint(dc);
  EXPECT_EQ(Norm(COLOUR_WHITE), device.At(5, 5));

  // Without a strip: the background colour.
  host.button.SetStrip(NULL);
  host.button.SetBackground(RGB(0, 0, 255));
  host.button.Paint(dc);
  EXPECT_EQ(Norm(0x001F), device.At(5, 5));
  DeleteObject(strip);
}

}  // namespace
