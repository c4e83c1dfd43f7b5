// The images under Wine: the GIF, JPEG and PNG stand-ins through their
// bindings, the system's picture loader, BMP files, and CQMBitmap's drawing
// read back from a screen-compatible device. CTest runs it on a 24-bit and a
// 16-bit screen (VEKO_DRAW_BPP); the pictures come from make_images.sh
// (VEKO_IMAGE_DIR), and the JPEGs written here are measured by ImageMagick
// afterwards (check_jpeg.sh).
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/afxgdi.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/FileBytes.h"
#include "platform/draw/ImageFormat.h"
#include "platform/draw/QMBitmap.h"
#include "platform/draw/QMGifHandle.h"
#include "platform/draw/QMGifImage.h"
#include "platform/draw/QMImageDecode.h"
#include "platform/draw/QMGifApi.h"
#include "platform/draw/QMImageLibrary.h"
#include "platform/draw/QMJpgApi.h"
#include "platform/draw/QMPngApi.h"
#include "platform/draw/QMPath.h"

namespace {

// Without VEKO_IMAGE_DIR the pictures are looked for in the working directory, which is also where
// the tests write their own files.
std::string Dir() {
  const char* d = std::getenv("VEKO_IMAGE_DIR");
  return d ? d : ".";
}
std::string Path(const std::string& name) { return Dir() + "/" + name; }
// With VEKO_DRAW_BPP unset the depth counts as 32, and ScreenDepthIsTheOneAsked then expects a
// 32-bit screen. Other tests use the value to widen their limits on a 16-bit screen.
int Bpp() {
  const char* b = std::getenv("VEKO_DRAW_BPP");
  return b ? std::atoi(b) : 32;
}

std::vector<uint8_t> Read(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path.c_str(), 0, 0, &bytes);
  return bytes;
}

// A bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> Pixels(HBITMAP bitmap, int* w = nullptr, int* h = nullptr) {
  BITMAP bm;
  // A null handle, or one GetObject can't describe, gives an empty vector and leaves w and h
  // untouched, so a size check in the caller catches it.
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return {};
  const int height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  // A negative height asks GetDIBits for top-down rows, so pixel (x, y) is element y * width + x
  // for the callers.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits a row needs no padding and no colour table, so the vector can be filled directly
  // and the single colour entry in BITMAPINFO is enough.
  info.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> out(static_cast<size_t>(bm.bmWidth * height));
  // GetDIBits needs a bitmap that is not selected into a device context, which is why Device::Read
  // takes its bitmap out first.
  HDC screen = GetDC(nullptr);
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), out.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // The fourth byte of a 32-bit pixel has no defined value here, so it is cleared before pixels
  // are compared.
  for (uint32_t& p : out) p &= 0xFFFFFF;
  if (w) *w = bm.bmWidth;
  if (h) *h = height;
  return out;
}

// Takes the raw .rgb files, three bytes a pixel without row padding. An incomplete pixel at the
// end is dropped: 7 bytes give 2 pixels.
std::vector<uint32_t> FromRgb(const std::vector<uint8_t>& rgb) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) out.push_back((rgb[i] << 16) | (rgb[i + 1] << 8) | rgb[i + 2]);
  return out;
}

// RGB565 without the lowest green bit, which not every 16-bit device keeps.
uint16_t Norm565(uint32_t rgb) {
  // RGB() builds a COLORREF, which has red in its lowest byte, so the channels are taken apart and
  // handed over one by one. Clearing 0x20 drops bit 5, the lowest of the six green bits.
  return static_cast<uint16_t>(RGBTo565(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF)) & ~0x20);
}

// Pixels equal in RGB565 (a device of either depth shows the same then).
void ExpectSame565(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, const std::string& what) {
  // A failed ASSERT leaves this helper but not the test that called it; it keeps the loop below
  // from reading past the shorter picture.
  ASSERT_EQ(want.size(), got.size()) << what;
  int wrong = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    // The counter goes up only for pixels that differ, so the first five are reported one by one
    // and the rest show up just in the total below.
    if (Norm565(want[i]) != Norm565(got[i]) && wrong++ < 5)
      ADD_FAILURE() << what << " pixel " << i << ": " << std::hex << got[i] << " instead of " << want[i];
  }
  EXPECT_EQ(0, wrong) << what;
}

// The largest difference of any channel.
int MaxChannelDiff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  // Pictures of different sizes give 999, which is above any possible channel difference (255) and
  // so fails every limit the tests set.
  int most = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int s = 0; s < 24; s += 8) most = std::max(most, std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)));
  return a.size() == b.size() ? most : 999;
}

// Keeps OLE initialised from before the first test until after the last, for the system's picture
// loader. The registration below hands the object to gtest, which deletes it.
class ImageEnv : public ::testing::Environment {
 public:
  void SetUp() override { OleInitialize(nullptr); }
  void TearDown() override { OleUninitialize(); }
};
::testing::Environment* const IMAGE_ENV = ::testing::AddGlobalTestEnvironment(new ImageEnv);

TEST(ImageWine, ScreenDepthIsTheOneAsked) {
  HDC screen = GetDC(nullptr);
  // If the screen has another depth than the one asked for, the limits chosen through Bpp() in the
  // other tests don't fit either, so look at this failure first.
  EXPECT_EQ(Bpp(), GetDeviceCaps(screen, BITSPIXEL));
  ReleaseDC(nullptr, screen);
}

TEST(ImageWine, GifFramesThroughTheLibraryMatchImageMagick) {
  for (const char* name : {"anim", "anim-interlaced", "holes"}) {
    CQMGifImage image;
    ASSERT_EQ(1, image.LoadFile(Path(std::string(name) + ".gif").c_str(), 1)) << name;
    // The .count file holds the number of frames as text. It sets how many .rgb files the loop
    // below expects.
    const int count = std::atoi(reinterpret_cast<const char*>(Read(Path(std::string(name) + ".count")).data()));
    ASSERT_EQ(static_cast<uint32_t>(count), image.GetFrameCount(0)) << name;
    for (int k = 0; k < count; ++k) {
      HBITMAP frame = image.GetFrameBitmap(0, k);
      ASSERT_NE(nullptr, frame);
      DIBSECTION ds;
      // GetObject fills a whole DIBSECTION only for a DIB section, so this check comes before
      // bmBits is read through the pointer below.
      ASSERT_EQ(static_cast<int>(sizeof ds), GetObject(frame, sizeof ds, &ds));
      EXPECT_EQ(16, ds.dsBm.bmBitsPixel);
      const std::vector<uint8_t> want = Read(Path(std::string(name) + "-" + std::to_string(k) + ".rgb"));
      const uint16_t* bits = static_cast<const uint16_t*>(ds.dsBm.bmBits);
      int wrong = 0;
      for (int y = 0; y < image.m_nHeight; ++y) {
        for (int x = 0; x < image.m_nWidth; ++x) {
          const size_t i = static_cast<size_t>(y * image.m_nWidth + x) * 3;
          // The frame is 16-bit whatever the screen is, so its values are compared exactly,
          // without the green bit that Norm565 drops.
          const uint16_t expect = static_cast<uint16_t>(RGBTo565(RGB(want[i], want[i + 1], want[i + 2])));
          // Rows of a DIB section are padded to 4 bytes, so the step is bmWidthBytes / 2 words and
          // not the width. A row of 37 pixels takes 76 bytes, a step of 38.
          if (bits[y * (ds.dsBm.bmWidthBytes / 2) + x] != expect) ++wrong;
        }
      }
      EXPECT_EQ(0, wrong) << name << " frame " << k;
      // The caller owns each bitmap from GetFrameBitmap and has to delete it.
      DeleteObject(frame);
    }
    // An index out of range in either argument gives null and not some other frame.
    EXPECT_EQ(nullptr, image.GetFrameBitmap(0, -1));
    EXPECT_EQ(nullptr, image.GetFrameBitmap(1, 0));
    EXPECT_EQ(static_cast<uint32_t>(std::string(name) == "holes" ? 50 : 100), image.GetFrameDelay(0));
  }
}

TEST(ImageWine, GifHandleGivesWholePicturesAndRawFrames) {
  CQMGifHandle gif;
  // CQMGifHandle::LoadFile returns 0 for success and 3 for a missing file, while
  // CQMGifImage::LoadFile returns 1 for success. The two results can't be tested the same way.
  EXPECT_EQ(3, gif.LoadFile(Path("missing.gif").c_str()));
  ASSERT_EQ(0, gif.LoadFile(Path("anim.gif").c_str()));
  int w = 0, h = 0;
  COLORREF bg = 0;
  ASSERT_TRUE(gif.GetImageSize(&w, &h, &bg));
  EXPECT_EQ(40, w);
  EXPECT_EQ(30, h);
  for (int k = 0; k < 4; ++k) {
    // The position starts at -1 and the eighth argument at a non-null value, so the zero and the
    // null expected below prove that the call wrote them.
    int x = -1, y = -1, fw = 0, fh = 0, tf = 0, ti = 0, further = 0, delay = 0;
    HBITMAP bitmap = nullptr;
    HANDLE eighth = reinterpret_cast<HANDLE>(1);
    ASSERT_EQ(1, gif.GetNextImage(&x, &y, &fw, &fh, &bitmap, &tf, &ti, &eighth, &further, &delay)) << k;
    EXPECT_EQ(0, x);
    EXPECT_EQ(40, fw);
    EXPECT_EQ(nullptr, eighth);
    // The four frames of anim.gif have delays of 100, 200, 300 and 400, so a delay taken from the
    // wrong frame is noticed.
    EXPECT_EQ((k + 1) * 100, delay);
    ExpectSame565(FromRgb(Read(Path("anim-" + std::to_string(k) + ".rgb"))), Pixels(bitmap),
                  "whole picture " + std::to_string(k));
    DeleteObject(bitmap);
  }
  HBITMAP none = nullptr;
  // After the fourth picture the walk ends with 0 instead of starting again. The call also shows
  // that the outputs other than the bitmap may be null.
  EXPECT_EQ(0, gif.GetNextImage(nullptr, nullptr, nullptr, nullptr, &none, nullptr, nullptr, nullptr, nullptr,
                                nullptr));
  // Raw frames: records from malloc with their local palettes.
  int frames = 0;
  // The raw walk keeps its own position: the picture walk above has run to its end, and all four
  // records still come.
  while (GIF_FRAME_RECORD* r = gif.GetNextRawFrameData()) {
    if (frames == 3) {
      // The last frame starts at column 28 and is 20 wide, so it ends at 48, past the picture's 40
      // columns. Raw frames keep their own size and are not cut to the picture.
      EXPECT_EQ(28, r->nX);
      EXPECT_EQ(20, r->nWidth);
    }
    // The caller owns the palette, the indices and the record. The record goes last because it
    // holds the other two pointers.
    if (r->hPalette) DeleteObject(static_cast<HGDIOBJ>(r->hPalette));
    std::free(r->pIndices);
    std::free(r);
    ++frames;
  }
  EXPECT_EQ(4, frames);
  gif.Close();
  // After Close the raw walk gives null, so a loop like the one above ends at once on a closed
  // handle.
  EXPECT_EQ(nullptr, gif.GetNextRawFrameData());
}

TEST(ImageWine, DecodeImageBytesOfEveryKind) {
  struct Case {
    const char* file;
    // PNG and BMP keep their pixels exactly and allow no difference. JPEG loses detail, and two
    // decoders may round differently, so each channel may be off by up to 24.
    int tolerance;  // per channel
  } cases[] = {{"png.png", 0}, {"pic.bmp", 0}, {"photo.jpg", 24}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = Read(Path(c.file));
    ASSERT_FALSE(bytes.empty()) << c.file;
    HBITMAP bitmap = DecodeImageBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
    ASSERT_NE(nullptr, bitmap) << c.file;
    const std::vector<uint32_t> want = FromRgb(Read(Path(std::string(c.file) + ".rgb")));
    const std::vector<uint32_t> got = Pixels(bitmap);
    if (c.tolerance == 0) {
      ExpectSame565(want, got, c.file);
    } else {
      // A 16-bit screen keeps five bits of red and blue, a step of 8, so the limit there becomes
      // 24 + 8 = 32.
      EXPECT_LE(MaxChannelDiff(want, got), c.tolerance + (Bpp() == 16 ? 8 : 0)) << c.file;
    }
    DeleteObject(bitmap);
  }
  // The first whole picture of a GIF.
  const std::vector<uint8_t> gif = Read(Path("anim.gif"));
  HBITMAP first = DecodeImageBytes(gif.data(), static_cast<DWORD>(gif.size()));
  ExpectSame565(FromRgb(Read(Path("anim-0.rgb"))), Pixels(first), "GIF");
  DeleteObject(first);
  // BMP data whose size field is not the byte count, too few bytes, and bytes
  // of no kind (tried as JPEG, which fails).
  std::vector<uint8_t> bmp = Read(Path("pic.bmp"));
  // One byte more at the end is enough: the picture itself is intact, but the size field in the
  // file header no longer equals the length passed in.
  bmp.push_back(0);
  EXPECT_EQ(nullptr, DecodeImageBytes(bmp.data(), static_cast<DWORD>(bmp.size())));
  EXPECT_EQ(nullptr, DecodeImageBytes("GIF89", 5));
  EXPECT_EQ(nullptr, DecodeImageBytes("hello world", 11));
  // From a file, and the missing file.
  HBITMAP fromFile = LoadImageFromResourceOrFile(nullptr, Path("png.png").c_str(), nullptr, 0);
  EXPECT_NE(nullptr, fromFile);
  DeleteObject(fromFile);
  EXPECT_EQ(nullptr, LoadImageFromResourceOrFile(nullptr, Path("none.png").c_str(), nullptr, 0));
}

// 24-bit BMP bytes of a picture given as rows of 0x00RRGGBB.
std::vector<uint8_t> Bmp24(const std::vector<uint32_t>& px, int w, int h) {
  // Rows of a BMP are rounded up to 4 bytes: a width of 37 needs 111 bytes and gets 112.
  const int row = (w * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill matters: it leaves
  // the compression field at 0 (uncompressed) and clears the row padding.
  std::vector<uint8_t> b(54 + static_cast<size_t>(row * h), 0);
  // The fields at 2, 10, 14 and so on are not aligned for 32-bit access, so they are copied in and
  // not written through a cast pointer.
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(w));
  put32(22, static_cast<uint32_t>(h));
  b[26] = 1;
  b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A positive height means the bottom row is stored first. In a 4x2 picture row 0 goes to 54
      // + 1 * 12 = 66 and row 1 to 54.
      uint8_t* p = &b[54 + static_cast<size_t>((h - 1 - y) * row + x * 3)];
      const uint32_t c = px[static_cast<size_t>(y * w + x)];
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
    }
  return b;
}

// A packed DIB of the picture at a depth (8: a 3-3-2 table; 16: 5-5-5),
// and the picture as that depth shows it.
HGLOBAL PackedDib(const std::vector<uint32_t>& px, int w, int h, int bpp, std::vector<uint32_t>* shown) {
  // Rounds the row up to whole 32-bit words: 37 pixels at 8 bits are 296 bits, which take 10 words
  // or 40 bytes.
  const int row = ((w * bpp + 31) / 32) * 4;
  const int table = bpp == 8 ? 256 : 0;
  const size_t bytes = 40 + static_cast<size_t>(table) * 4 + static_cast<size_t>(row * h);
  // The zeroed block leaves compression and colour count at 0, which mean uncompressed and, at 8
  // bits, a full table of 256. The fourth byte of 32-bit pixels stays 0 the same way.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER* hd = reinterpret_cast<BITMAPINFOHEADER*>(p);
  hd->biSize = 40;
  hd->biWidth = w;
  hd->biHeight = h;
  hd->biPlanes = 1;
  hd->biBitCount = static_cast<WORD>(bpp);
  uint8_t* colours = p + 40;
  for (int i = 0; i < table; ++i) {
    // Entries are stored blue, green, red, unused. The top three index bits are red, the next
    // three green and the last two blue, each spread over 0 to 255: index 0xE0 is pure red.
    colours[i * 4 + 2] = static_cast<uint8_t>((i >> 5) * 255 / 7);
    colours[i * 4 + 1] = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
    colours[i * 4] = static_cast<uint8_t>((i & 3) * 255 / 3);
  }
  uint8_t* pixels = colours + table * 4;
  shown->clear();
  for (int y = 0; y < h; ++y) {
    uint8_t* line = pixels + static_cast<size_t>((h - 1 - y) * row);
    for (int x = 0; x < w; ++x) {
      const uint32_t c = px[static_cast<size_t>(y * w + x)];
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      uint32_t s = c;
      if (bpp == 8) {
        // Adding 127 before the division rounds to the nearest level. A red of 128 gives (896 +
        // 127) / 255 = 4, which the table shows as 4 * 255 / 7 = 145.
        const int i = ((r * 7 + 127) / 255) << 5 | ((g * 7 + 127) / 255) << 2 | ((b * 3 + 127) / 255);
        line[x] = static_cast<uint8_t>(i);
        // The shown colour is read back from the table, so the loss caused by the depth itself is
        // not counted against the JPEG writer later.
        s = (colours[i * 4 + 2] << 16) | (colours[i * 4 + 1] << 8) | colours[i * 4];
      } else if (bpp == 16) {
        // An uncompressed 16-bit DIB is 5-5-5 with red on top and bit 15 unused, unlike the 5-6-5
        // that Norm565 compares in.
        const uint16_t v = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        std::memcpy(line + x * 2, &v, 2);
        // Spreads five bits over the full range again: a red of 200 becomes 25, which is shown as
        // 25 * 255 / 31 = 205.
        s = ((r >> 3) * 255 / 31) << 16 | ((g >> 3) * 255 / 31) << 8 | (b >> 3) * 255 / 31;
      } else {
        uint8_t* q = line + x * (bpp / 8);
        q[0] = static_cast<uint8_t>(b);
        q[1] = static_cast<uint8_t>(g);
        q[2] = static_cast<uint8_t>(r);
      }
      shown->push_back(s);
    }
  }
  // The block is returned unlocked, and the caller frees it with GlobalFree.
  GlobalUnlock(block);
  return block;
}

TEST(ImageWine, WriteDibToJpegAtEveryDepth) {
  const std::vector<uint8_t> source = Read(Path("write-source.bmp"));
  DIB_LAYOUT d;
  ASSERT_TRUE(CheckBmpFile(source.data(), source.size(), false, &d));
  const std::vector<uint32_t> px = FromRgb(Read(Path("write-source.bmp.rgb")));
  // PackedDib reads width * height pixels from this vector without checking, so the two sizes have
  // to agree first.
  ASSERT_EQ(static_cast<size_t>(d.width * d.height), px.size());
  for (int bpp : {8, 16, 24, 32}) {
    std::vector<uint32_t> shown;
    HGLOBAL dib = PackedDib(px, d.width, d.height, bpp, &shown);
    // The name carries the screen depth and the DIB depth, as in written-16-24, so the runs on the
    // two screens don't overwrite each other's files.
    const std::string out = "written-" + std::to_string(Bpp()) + "-" + std::to_string(bpp);
    ASSERT_EQ(1, QMWriteDibToJpeg(dib, (out + ".jpg").c_str(), 80)) << bpp;
    GlobalFree(dib);
    // What the DIB shows, for ImageMagick to measure the JPEG against.
    const std::vector<uint8_t> bmp = Bmp24(shown, d.width, d.height);
    FILE* f = std::fopen((out + ".bmp").c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
  }
  // A damaged block (a height past its rows) is refused.
  HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 48);
  BITMAPINFOHEADER* hd = static_cast<BITMAPINFOHEADER*>(GlobalLock(bad));
  *hd = BITMAPINFOHEADER{40, 2, 100, 1, 24, 0, 0, 0, 0, 0, 0};
  GlobalUnlock(bad);
  EXPECT_EQ(0, QMWriteDibToJpeg(bad, "bad.jpg", 80));
  GlobalFree(bad);
}

TEST(ImageWine, PictureLoaderAndBmpFiles) {
  CQMBitmap picture;
  SIZE size{0, 0};
  // An object without a bitmap reports failure and not a size of zero.
  EXPECT_FALSE(picture.GetSize(&size));
  // No ".bmp" in the path: the system's picture loader.
  ASSERT_TRUE(picture.LoadBitmapFile(Path("photo.jpg").c_str()));
  ASSERT_TRUE(picture.GetSize(&size));
  EXPECT_EQ(64, size.cx);
  EXPECT_EQ(48, size.cy);
  EXPECT_LE(MaxChannelDiff(FromRgb(Read(Path("photo.jpg.rgb"))), Pixels(static_cast<HBITMAP>(picture.m_hObject))),
            24 + (Bpp() == 16 ? 8 : 0));
  HBITMAP fromBmp = picture.LoadPictureFile(Path("pic.bmp").c_str());
  ASSERT_NE(nullptr, fromBmp);
  ExpectSame565(FromRgb(Read(Path("pic.bmp.rgb"))), Pixels(fromBmp), "picture loader BMP");
  EXPECT_EQ(nullptr, picture.LoadPictureFile(Path("missing.jpg").c_str()));

  // The BMP path, and a BMP at an offset inside a larger file.
  CQMBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmapFile(Path("pic.bmp").c_str()));
  ExpectSame565(FromRgb(Read(Path("pic.bmp.rgb"))), Pixels(static_cast<HBITMAP>(bmp.m_hObject)), "BMP file");
  // 100 bytes of filler put the BMP's header at exactly offset 100, the offset the calls below
  // vary around.
  std::vector<uint8_t> packed(100, 0x77);
  const std::vector<uint8_t> file = Read(Path("pic.bmp"));
  packed.insert(packed.end(), file.begin(), file.end());
  // The name does not end in ".bmp" but contains it, and that is what selects the BMP path, the
  // one this test needs.
  FILE* f = std::fopen("packed.bmp.dat", "wb");
  std::fwrite(packed.data(), 1, packed.size(), f);
  std::fclose(f);
  CQMBitmap at;
  ASSERT_TRUE(at.LoadBitmapFile("packed.bmp.dat", 100, 0));
  ExpectSame565(FromRgb(Read(Path("pic.bmp.rgb"))), Pixels(static_cast<HBITMAP>(at.m_hObject)), "BMP at an offset");
  // Giving the exact length works like giving 0 above, where the BMP runs to the end of the file.
  EXPECT_TRUE(at.LoadBitmapFile("packed.bmp.dat", 100, static_cast<DWORD>(file.size())));
  EXPECT_FALSE(at.LoadBitmapFile("packed.bmp.dat", 99, 0)) << "no BM at that offset";
  EXPECT_FALSE(at.LoadBitmapFile("packed.bmp.dat", 100, static_cast<DWORD>(file.size()) - 10)) << "rows cut";
  // A folder named like a BMP holding a JPEG still takes the BMP path.
  CreateDirectoryA("pictures.bmp", nullptr);
  // FALSE lets the copy replace one left by an earlier run. The result of creating the folder is
  // not checked for the same reason: it may already exist.
  CopyFileA(Path("photo.jpg").c_str(), "pictures.bmp\\photo.jpg", FALSE);
  EXPECT_FALSE(at.LoadBitmapFile("pictures.bmp\\photo.jpg"));
}

// The exports the program itself never calls, called directly.
template <typename Fn>
Fn ExportOf(HMODULE module, const char* name) {
  // GetProcAddress returns a generic function pointer; going through void* converts it to the
  // export's real type without a warning about unlike function types.
  Fn fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  EXPECT_NE(nullptr, fn) << name;
  return fn;
}

TEST(ImageWine, TheOtherExportsDoRealWork) {
  char dir[MAX_PATH];
  ASSERT_TRUE(QMGetModuleDir(dir));
  // The libraries are loaded by full path from the module folder, so a library of the same name
  // elsewhere on the search path is not the one tested.
  HMODULE jpg = LoadLibraryA((std::string(dir) + "\\QMJPG.dll").c_str());
  HMODULE png = LoadLibraryA((std::string(dir) + "\\QMPNG.dll").c_str());
  HMODULE gif = LoadLibraryA((std::string(dir) + "\\QMGIFTGA.dll").c_str());
  ASSERT_TRUE(jpg && png && gif);
  const std::string photo = Path("photo.jpg"), plasma = Path("png.png");
  const std::vector<uint32_t> plasmaPixels = FromRgb(Read(Path("png.png.rgb")));

  // PNG: a file to a bitmap, the bitmap to PNG bytes and a file, and those
  // back again with the same pixels; a packed DIB to PNG bytes.
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  int w = 0, h = 0;
  ASSERT_EQ(1, ExportOf<LoadPNGFileFn>(png, "LoadPNGFile")(plasma.c_str(), &bitmap, &palette, &w, &h));
  EXPECT_EQ(37, w);
  EXPECT_EQ(nullptr, palette);
  DWORD size = 0;
  HGLOBAL bytes = ExportOf<WriteBmpToPNGMemFn>(png, "WriteBmpToPNGMem")(bitmap, &size);
  ASSERT_NE(nullptr, bytes);
  HBITMAP again = nullptr;
  // The PNG bytes come in a global block that has to stay locked while the decoder reads it. The
  // caller then unlocks and frees it.
  ASSERT_EQ(1, ExportOf<LoadPNGFromMemFn>(png, "LoadPNGFromMem")(GlobalLock(bytes), size, &again, &palette, &w, &h));
  GlobalUnlock(bytes);
  GlobalFree(bytes);
  // The block is already freed here, so the comparison also shows that the decoded bitmap does not
  // depend on the bytes it came from.
  ExpectSame565(Pixels(bitmap), Pixels(again), "PNG bytes of a bitmap");
  DeleteObject(again);
  ASSERT_EQ(1, ExportOf<WriteBmpToPNGFileFn>(png, "WriteBmpToPNGFile")(bitmap, "again.png"));
  ASSERT_EQ(1, ExportOf<LoadPNGFileFn>(png, "LoadPNGFile")("again.png", &again, &palette, &w, &h));
  ExpectSame565(Pixels(bitmap), Pixels(again), "PNG file of a bitmap");
  DeleteObject(again);
  ExpectSame565(plasmaPixels, Pixels(bitmap), "PNG file");

  // JPEG: image data (a packed DIB in a global block) from a file and from
  // memory, locked, written back as JPEG bytes and a file, freed.
  HGLOBAL data = ExportOf<LoadJpgFileImageDataFn>(jpg, "LoadJpgFileImageData")(photo.c_str(), &w, &h);
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(64, w);
  EXPECT_EQ(48, h);
  const BITMAPINFOHEADER* header =
      static_cast<const BITMAPINFOHEADER*>(ExportOf<GetPointerFromHandleLockFn>(jpg, "GetPointerFromHandleLock")(data));
  ASSERT_NE(nullptr, header);
  // The image data is bottom-up 24-bit whatever the screen depth is: a positive height of 48 means
  // the last row comes first.
  EXPECT_EQ(24, header->biBitCount);
  EXPECT_EQ(48, header->biHeight);
  // Pairs with the lock above; the header pointer is not used after this.
  EXPECT_EQ(1, ExportOf<UnLockDataHandleFn>(jpg, "UnLockDataHandle")(data));
  HGLOBAL jpeg = ExportOf<WriteDibToJpegMEMFn>(jpg, "WriteDibToJpegMEM")(data, 90, &size);
  ASSERT_NE(nullptr, jpeg);
  HGLOBAL data2 =
      ExportOf<LoadJpgImageDataFromMemFn>(jpg, "LoadJpgImageDataFromMem")(GlobalLock(jpeg), size, &w, &h);
  GlobalUnlock(jpeg);
  GlobalFree(jpeg);
  ASSERT_NE(nullptr, data2);
  EXPECT_EQ(64, w);
  // Blocks handed out by the JPEG library go back through its own FreeDataHandle, while the JPEG
  // bytes above were freed with GlobalFree.
  EXPECT_EQ(1, ExportOf<FreeDataHandleFn>(jpg, "FreeDataHandle")(data2));
  EXPECT_EQ(1, ExportOf<FreeDataHandleFn>(jpg, "FreeDataHandle")(data));
  ASSERT_EQ(1, ExportOf<LoadJpgFileFn>(jpg, "LoadJpgFile")(photo.c_str(), &again, &palette, &w, &h));
  ASSERT_EQ(1, ExportOf<WriteBitmapToJpegFn>(jpg, "WriteBitmapToJpeg")(again, "again.jpg", 95));
  // The same variable takes the next bitmap, so the old one has to be deleted before the call
  // overwrites the handle.
  DeleteObject(again);
  ASSERT_EQ(1, ExportOf<LoadJpgFileFn>(jpg, "LoadJpgFile")("again.jpg", &again, &palette, &w, &h));
  // This picture has been through JPEG twice, so the limit is 32 instead of 24, and 40 on a 16-bit
  // screen.
  EXPECT_LE(MaxChannelDiff(FromRgb(Read(Path("photo.jpg.rgb"))), Pixels(again)), 32 + (Bpp() == 16 ? 8 : 0));
  DeleteObject(again);
  DeleteObject(bitmap);

  // GIF: Reset starts both walks again; CreateCurrentBmp is the picture
  // delivered last.
  void* handle = ExportOf<LoadGifFileFn>(gif, "LoadGifFile")(Path("anim.gif").c_str());
  ASSERT_NE(nullptr, handle);
  auto next = ExportOf<GetNextImageFn>(gif, "GetNextImage");
  auto current = ExportOf<CreateCurrentBmpFn>(gif, "CreateCurrentBmp");
  // Asking for the current picture must not move the walk on. If it did, the three calls below
  // would deliver pictures 1 to 3, and the check against anim-2 would fail.
  HBITMAP first = current(handle);
  ExpectSame565(FromRgb(Read(Path("anim-0.rgb"))), Pixels(first), "current before any");
  DeleteObject(first);
  for (int k = 0; k < 3; ++k) {
    HBITMAP frame = nullptr;
    ASSERT_EQ(1, next(handle, nullptr, nullptr, nullptr, nullptr, &frame, nullptr, nullptr, nullptr, nullptr, nullptr));
    DeleteObject(frame);
  }
  HBITMAP third = current(handle);
  ExpectSame565(FromRgb(Read(Path("anim-2.rgb"))), Pixels(third), "current after three");
  DeleteObject(third);
  auto raw = ExportOf<GetNextRawFrameDataFn>(gif, "GetNextRawFrameData");
  GIF_FRAME_RECORD* r = raw(handle);
  std::free(r->pIndices);
  std::free(r);
  EXPECT_EQ(1, ExportOf<GifResetFn>(gif, "Reset")(handle));
  r = raw(handle);
  ASSERT_NE(nullptr, r);
  // The first frame is 40 wide and the last one 20. One record was taken before the reset, so a
  // width of 40 shows that the raw walk went back to its start.
  EXPECT_EQ(40, r->nWidth) << "the first frame again";
  std::free(r->pIndices);
  std::free(r);
  HBITMAP restarted = nullptr;
  // Three pictures had been delivered before the reset, so without it this call would give the
  // fourth.
  ASSERT_EQ(1, next(handle, nullptr, nullptr, nullptr, nullptr, &restarted, nullptr, nullptr, nullptr, nullptr, nullptr));
  ExpectSame565(FromRgb(Read(Path("anim-0.rgb"))), Pixels(restarted), "first after reset");
  DeleteObject(restarted);
  WORD value = 0;
  EXPECT_EQ(32, ExportOf<GetGlobalColorIndexTotalFn>(gif, "GetGlobalColorIndexTotal")(handle, &value));
  EXPECT_EQ(1, ExportOf<CloseGifHandleFn>(gif, "CloseGifHandle")(handle));
  EXPECT_EQ(nullptr, GetProcAddress(gif, "LoadTGAFile"));
  // The function pointers in next, current and raw point into these modules, so the handle is
  // closed and the last call made before they are unloaded.
  FreeLibrary(jpg);
  FreeLibrary(png);
  FreeLibrary(gif);
}

TEST(ImageWine, PicturesFromResources) {
  // A module made here: a copy of the PNG library with the pictures added
  // as resources, opened as data.
  char dir[MAX_PATH];
  ASSERT_TRUE(QMGetModuleDir(dir));
  ASSERT_TRUE(CopyFileA((std::string(dir) + "\\QMPNG.dll").c_str(), "pictures.dll", FALSE));
  const std::vector<uint8_t> jpeg = Read(Path("photo.jpg")), gif = Read(Path("anim.gif")),
                             png = Read(Path("png.png")), bmp = Read(Path("pic.bmp"));
  // FALSE keeps the resources already in the copy and adds to them.
  HANDLE update = BeginUpdateResourceA("pictures.dll", FALSE);
  ASSERT_NE(nullptr, update);
  // Resources are found by type, name and language, so the calls to LoadImageFromResourceOrFile
  // below pass the same language.
  const WORD neutral = MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL);
  auto add = [&](LPCSTR type, LPCSTR name, const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(UpdateResourceA(update, type, name, neutral, const_cast<uint8_t*>(bytes.data()),
                                static_cast<DWORD>(bytes.size())));
  };
  add("JPG", "PHOTO", jpeg);
  add("GIF", "ANIM", gif);
  add("PNG", "PLASMA", png);
  // The first 40 bytes of a BMP are shorter than its 54 bytes of headers and are no PNG either, so
  // the resource is found but decoding it has to fail.
  add("PNG", "BROKEN", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 40));
  // A bitmap resource is a packed DIB without the 14-byte file header, so the bytes from 14 on are
  // stored.
  add(RT_BITMAP, MAKEINTRESOURCEA(7), std::vector<uint8_t>(bmp.begin() + 14, bmp.end()));
  // The updates are only collected until this call writes them to the file; TRUE here would throw
  // them away.
  ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
  // Opened as data the module can be searched for resources, but none of its code runs.
  HMODULE module = LoadLibraryExA("pictures.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, module);

  CQMBitmap b;
  // The last argument picks the resource type: 1 finds "JPG", 3 finds "GIF" and 0 an ordinary
  // bitmap resource. 2 looks for "JPEG", which this module does not have.
  HBITMAP photo = b.LoadImage(module, "PHOTO", 1);
  ASSERT_NE(nullptr, photo);
  EXPECT_LE(MaxChannelDiff(FromRgb(Read(Path("photo.jpg.rgb"))), Pixels(photo)), 24 + (Bpp() == 16 ? 8 : 0));
  EXPECT_EQ(nullptr, b.LoadImage(module, "PHOTO", 2)) << "no resource of type JPEG";
  EXPECT_EQ(nullptr, b.LoadImage(module, "PHOTO", 4));
  // LoadImage returns the bitmap without attaching it to the object, so the caller owns the result
  // and deletes it at the end.
  EXPECT_EQ(nullptr, b.m_hObject) << "the object is left as it was";
  HBITMAP anim = b.LoadImage(module, "ANIM", 3);
  ASSERT_NE(nullptr, anim);
  // Cutting a channel to five bits loses up to 7, so a limit of 8 covers a picture that passed
  // through 16 bits.
  EXPECT_LE(MaxChannelDiff(FromRgb(Read(Path("anim-0.rgb"))), Pixels(anim)), 8);
  HBITMAP bitmap = b.LoadImageById(module, 7, 0);
  ASSERT_NE(nullptr, bitmap);
  ExpectSame565(FromRgb(Read(Path("pic.bmp.rgb"))), Pixels(bitmap), "bitmap resource");
  HBITMAP plasma = LoadImageFromResourceOrFile(module, "PLASMA", "PNG", neutral);
  ASSERT_NE(nullptr, plasma);
  ExpectSame565(FromRgb(Read(Path("png.png.rgb"))), Pixels(plasma), "PNG resource");
  EXPECT_EQ(nullptr, LoadImageFromResourceOrFile(module, "BROKEN", "PNG", neutral));
  EXPECT_EQ(nullptr, LoadImageFromResourceOrFile(module, "NONE", "PNG", neutral));
  for (HBITMAP h : {photo, anim, bitmap, plasma}) DeleteObject(h);
  FreeLibrary(module);
}

// A screen-compatible device to draw on and read back.
class Device {
 public:
  Device(int w, int h) : m_w(w), m_h(h) {
    HDC screen = GetDC(nullptr);
    m_dc.CreateCompatibleDC(CDC::FromHandle(screen));
    // The bitmap is made from the screen's context, not from m_dc: a new memory context holds a
    // one-pixel monochrome bitmap, and a bitmap compatible with that would be monochrome too.
    m_bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    m_old = SelectObject(m_dc.m_hDC, m_bitmap);
    Fill(0x808080);
  }
  ~Device() {
    // A bitmap can't be deleted while it is selected, so the old one goes back first. m_dc is
    // destroyed after this body and is still valid here.
    SelectObject(m_dc.m_hDC, m_old);
    DeleteObject(m_bitmap);
  }
  CDC* dc() { return &m_dc; }
  void Fill(uint32_t rgb) { m_dc.FillSolidRect(0, 0, m_w, m_h, RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)); }
  std::vector<uint32_t> Read() {
    // The bitmap is taken out of the context for GetDIBits and put back afterwards, so drawing can
    // go on between two reads.
    SelectObject(m_dc.m_hDC, m_old);
    std::vector<uint32_t> p = Pixels(m_bitmap);
    SelectObject(m_dc.m_hDC, m_bitmap);
    return p;
  }
  // A pixel in RGB565 (see Norm565).
  uint16_t At(int x, int y) { return Norm565(Read()[static_cast<size_t>(y * m_w + x)]); }

 private:
  int m_w, m_h;
  CDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

// A bitmap from rows of colours through LoadFromDIB (24-bit, top-down).
void Load(CQMBitmap* b, const std::vector<uint32_t>& px, int w, int h) {
  // Bmp24 turns the top-down rows into bottom-up ones, and LoadFromDIB gets the bytes after the
  // 14-byte file header, which is the packed DIB.
  std::vector<uint8_t> file = Bmp24(px, w, h);
  ASSERT_TRUE(b->LoadFromDIB(file.data() + 14, static_cast<DWORD>(file.size() - 14)));
}

uint16_t N(uint32_t rgb) { return Norm565(rgb); }

// The channels are 0, 0x80 or 0xF8, all multiples of 8, so they lose nothing when cut to five bits
// and compare equal on both screens.
const uint32_t RED = 0xF80000, GREEN = 0x00F800, BLUE = 0x0000F8, BLACK = 0x000000, WHITE = 0xF8F8F8, GREY = 0x808080;

TEST(ImageWine, DrawFlags) {
  // 4x2: red, green / blue, white in 2x1 blocks.
  CQMBitmap b;
  EXPECT_STREQ("CQMBitmap", b.GetRuntimeClass()->m_lpszClassName);
  EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CBitmap)));
  EXPECT_EQ(static_cast<DWORD>(SRCCOPY), b.m_dwRop);
  EXPECT_EQ(1u, b.m_bBackground);
  Load(&b, {RED, RED, GREEN, GREEN, BLUE, BLUE, WHITE, WHITE}, 4, 2);
  SIZE s;
  ASSERT_TRUE(b.GetSize(&s));
  EXPECT_EQ(4, s.cx);
  // The device starts grey, a colour the pictures don't contain, so a grey pixel is one that no
  // draw has touched.
  Device dev(12, 8);
  // Plain at a point.
  EXPECT_TRUE(b.DrawAt(dev.dc(), 1, 1, 0));
  EXPECT_EQ(N(RED), dev.At(1, 1));
  // The 4x2 picture at (1, 1) covers columns 1 to 4 and rows 1 to 2: (4, 2) is its last pixel and
  // (5, 1) the first one outside.
  EXPECT_EQ(N(WHITE), dev.At(4, 2));
  EXPECT_EQ(N(GREY), dev.At(5, 1));
  // The raster operation of plain draws.
  b.m_dwRop = NOTSRCCOPY;
  b.DrawAt(dev.dc(), 1, 1, 0);
  // Inverted, 0xF80000 becomes 0x07FFFF.
  EXPECT_EQ(N(0x07FFFF), dev.At(1, 1));
  // The operation belongs to the object and would invert the later draws too, so it is set back.
  b.m_dwRop = SRCCOPY;
  // Centred in 10x6 at (0, 0): at (3, 2).
  dev.Fill(GREY);
  b.Draw(dev.dc(), 0, 0, 10, 6, DRAW_CENTRE_X | DRAW_CENTRE_Y);
  // The margins are (10 - 4) / 2 = 3 and (6 - 2) / 2 = 2.
  EXPECT_EQ(N(RED), dev.At(3, 2));
  EXPECT_EQ(N(GREY), dev.At(2, 2));
  // Tiled over 10x3 at (1, 1): clipped to it.
  dev.Fill(GREY);
  b.Draw(dev.dc(), 1, 1, 10, 3, DRAW_TILE);
  // The copies start at the rectangle's corner. Column 5 is the first of the second copy, (9, 2)
  // lies in the lower row of the third, and row 3 begins a new row of copies.
  EXPECT_EQ(N(RED), dev.At(5, 1));
  EXPECT_EQ(N(BLUE), dev.At(9, 2));
  EXPECT_EQ(N(RED), dev.At(1, 3));
  EXPECT_EQ(N(GREY), dev.At(1, 4)) << "clipped at the bottom";
  EXPECT_EQ(N(GREY), dev.At(11, 1)) << "clipped at the right";
  // Stretched to 8x4: each source pixel becomes 2x2.
  dev.Fill(GREY);
  b.Draw(dev.dc(), 0, 0, 8, 4, DRAW_STRETCH);
  // Halving the position gives the source pixel: (5, 1) shows (2, 0), green, and (7, 3) shows (3,
  // 1), white.
  EXPECT_EQ(N(GREEN), dev.At(5, 1));
  EXPECT_EQ(N(WHITE), dev.At(7, 3));
  EXPECT_EQ(N(GREY), dev.At(8, 0));
  // A source part at a point.
  dev.Fill(GREY);
  // The part starts at (2, 1) and is 2x1, the two white pixels, so the pixel to its right and the
  // one below it stay grey.
  const POINT part{2, 1};
  b.DrawAt(dev.dc(), 0, 0, 0, &part, POINT{0, 0}, SIZE{2, 1});
  EXPECT_EQ(N(WHITE), dev.At(0, 0));
  EXPECT_EQ(N(GREY), dev.At(2, 0));
  EXPECT_EQ(N(GREY), dev.At(0, 1));
  // Without a bitmap nothing is drawn.
  CQMBitmap none;
  EXPECT_FALSE(none.DrawAt(dev.dc(), 0, 0, 0));

  // Masked: the picture in the left half, the mask in the right (white
  // shows the target, black the picture).
  CQMBitmap m;
  // The left 2x2 half is red, black / black, blue; the right half is the mask black, white /
  // white, black. Only the red and the blue pixel show.
  Load(&m, {RED, BLACK, BLACK, WHITE, BLACK, BLUE, WHITE, BLACK}, 4, 2);
  dev.Fill(GREY);
  m.DrawAt(dev.dc(), 0, 0, DRAW_MASKED);
  EXPECT_EQ(N(RED), dev.At(0, 0));
  EXPECT_EQ(N(GREY), dev.At(1, 0));
  EXPECT_EQ(N(GREY), dev.At(0, 1));
  EXPECT_EQ(N(BLUE), dev.At(1, 1));
  // Masked and stretched to twice the size.
  dev.Fill(GREY);
  // The target size applies to the picture half: 2x2 becomes 4x4, so (1, 1) shows red, (2, 1) a
  // masked pixel and (3, 3) blue.
  m.Draw(dev.dc(), 0, 0, 4, 4, DRAW_MASKED | DRAW_STRETCH);
  EXPECT_EQ(N(RED), dev.At(1, 1));
  EXPECT_EQ(N(GREY), dev.At(2, 1));
  EXPECT_EQ(N(BLUE), dev.At(3, 3));
}

TEST(ImageWine, DrawFramePixels) {
  // 6x6 in 2x2 cells: corners red, edges green, centre blue.
  std::vector<uint32_t> px(36);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool ex = x < 2 || x >= 4, ey = y < 2 || y >= 4;
      px[static_cast<size_t>(y * 6 + x)] = ex && ey ? RED : (ex || ey ? GREEN : BLUE);
    }
  CQMBitmap b;
  Load(&b, px, 6, 6);
  Device dev(16, 12);
  const RECT r{2, 2, 12, 9};
  // The margin of 1 grows the rectangle to 12x9. The corners take 2 pixels at each end, leaving 8
  // columns, four whole edge pieces, and 5 rows, which is not a whole number of 2-row pieces.
  EXPECT_TRUE(b.DrawFrame(dev.dc(), &r, 1, TRUE));  // frame 1..13 x 1..10
  EXPECT_EQ(N(GREY), dev.At(0, 0));
  EXPECT_EQ(N(RED), dev.At(1, 1));
  // (12, 9) is the last pixel of the frame. It must be corner red even though the side pieces
  // above it don't fit evenly.
  EXPECT_EQ(N(RED), dev.At(12, 9));
  EXPECT_EQ(N(GREEN), dev.At(6, 1));
  EXPECT_EQ(N(GREEN), dev.At(1, 5));
  EXPECT_EQ(N(GREEN), dev.At(12, 5));
  EXPECT_EQ(N(BLUE), dev.At(6, 5));
  EXPECT_EQ(N(GREY), dev.At(13, 5));
  EXPECT_EQ(N(GREY), dev.At(6, 11));
  dev.Fill(GREY);
  b.DrawFrame(dev.dc(), &r, 1, FALSE);
  EXPECT_EQ(N(GREY), dev.At(6, 5)) << "the inside is left alone";
  // With FALSE the edges are still drawn; row 9 is the last row of the bottom edge.
  EXPECT_EQ(N(GREEN), dev.At(6, 9));
  // Under 3 pixels the thirds are 0: nothing is drawn and nothing hangs.
  CQMBitmap tiny;
  // 2 / 3 is 0 in whole numbers, so a loop stepping by a third would not move on. The call still
  // returns TRUE.
  Load(&tiny, {RED, RED, RED, RED}, 2, 2);
  dev.Fill(GREY);
  EXPECT_TRUE(tiny.DrawFrame(dev.dc(), &r, 0, TRUE));
  EXPECT_EQ(N(GREY), dev.At(2, 2));
}

}  // namespace
