// The control library's drawing classes on real device contexts: memory and
// buffer DCs, the palette DIB, bitmap-into-rectangle drawing, frame-strip
// images (modes, keys, regions, cache, timers, worker), the skinned frame,
// the gradient and the moving text. Run once on a 24-bit and once on a
// 16-bit screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODBufferDC.h"
#include "odctrls/draw/ODDib.h"
#include "odctrls/draw/DrawFunctions.h"
#include "odctrls/draw/DrawWorker.h"
#include "odctrls/draw/ODGradient.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/draw/ODSkinFrame.h"
#include "odctrls/draw/ODTxtMov.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "tests/support/GifBytes.h"

using odtest::Device;
using odtest::Same;

namespace {

const COLORREF RED = RGB(248, 0, 0), BLUE = RGB(0, 0, 248), GREEN = RGB(0, 252, 0);
const COLORREF WHITE = RGB(248, 252, 248), KEY = RGB(248, 0, 248), GREY = RGB(128, 128, 128);

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// A device context that says it is a printer, over a memory device.
class PrinterDC : public CDC {
 public:
  explicit PrinterDC(HDC dc) {
    m_hDC = m_hAttribDC = dc;
    m_bPrinting = TRUE;
  }
  ~PrinterDC() override { m_hDC = m_hAttribDC = NULL; }
};

// A strip bitmap whose cells are solid colours, with an optional key-coloured
// quadrant per cell.
HBITMAP Strip(int cellW, int cellH, const std::vector<COLORREF>& cells, int keyedCorner = -1) {
  return odtest::MakeBitmap(cellW * static_cast<int>(cells.size()), cellH, [&](int x, int y) {
    const int cell = x / cellW, cx = x % cellW;
    if (keyedCorner >= 0) {
      const bool right = cx >= cellW / 2, bottom = y >= cellH / 2;
      const int quadrant = (bottom ? 2 : 0) + (right ? 1 : 0);
      if (quadrant == (keyedCorner + cell) % 4) return KEY;
    }
    return cells[static_cast<size_t>(cell)];
  });
}

BOOL Load(CODAnimImage* image, HBITMAP bmp, int key, int cells, int rows, int fpr, int delay = 0, BOOL layout = 0) {
  CBitmap b;
  b.Attach(bmp);
  return image->LoadFromBitmap(&b, key, cells, rows, fpr, delay, layout);
}

}  // namespace

TEST(MemDC, CopyKeepsWhatAPartialPaintLeaves) {
  Device d(80, 80);
  d.Fill(RED);
  {
    const RECT r = Rect(10, 10, 50, 50);
    CODMemDCEx mem(d.dc(), &r, TRUE);
    mem.FillSolidRect(10, 10, 20, 20, BLUE);  // the target's coordinates
  }
  EXPECT_EQ(d.Count(Rect(10, 10, 30, 30), BLUE), 400);
  EXPECT_EQ(d.Count(Rect(30, 10, 50, 50), RED), 800);
  EXPECT_EQ(d.Count(Rect(0, 0, 80, 10), RED), 800);
  // The plain memory DC covers the clip box and copies nothing in: a paint
  // of every pixel lands in the target's coordinates.
  HRGN clip = CreateRectRgn(20, 20, 60, 40);
  SelectClipRgn(d.hdc(), clip);
  DeleteObject(clip);
  {
    CODMemDC mem(d.dc());
    mem.FillSolidRect(20, 20, 40, 20, GREEN);
  }
  SelectClipRgn(d.hdc(), NULL);
  EXPECT_EQ(d.Count(Rect(20, 20, 60, 40), GREEN), 800);
  EXPECT_TRUE(Same(d.At(19, 20), BLUE));
}

TEST(MemDC, PrinterIsDrawnStraightAndNothingCopiedBack) {
  Device d(40, 40);
  d.Fill(RED);
  PrinterDC printer(d.hdc());
  {
    const RECT r = Rect(0, 0, 40, 40);
    CODMemDCEx mem(&printer, &r, FALSE);
    EXPECT_EQ(mem.m_hDC, d.hdc());
    mem.FillSolidRect(0, 0, 10, 10, BLUE);
    EXPECT_TRUE(Same(d.At(5, 5), BLUE));  // already on the device
    d.dc()->FillSolidRect(20, 20, 5, 5, GREEN);
  }
  EXPECT_TRUE(Same(d.At(22, 22), GREEN));  // not overwritten by a copy
  EXPECT_NE(GetObjectType(d.hdc()), 0u);    // the borrowed handle lives on
}

TEST(BufferDC, LocalCoordinatesAndCopyBack) {
  Device d(80, 80);
  d.Fill(RED);
  CODBufferDC buffer;
  const RECT r = Rect(20, 30, 60, 70);
  buffer.Begin(d.dc(), &r);
  buffer.Begin(d.dc(), &r);  // a second Begin does nothing
  RECT local;
  buffer.ToLocal(&local, &r);
  EXPECT_EQ(local.left, 0);
  EXPECT_EQ(local.bottom, 40);
  buffer.FillSolidRect(0, 0, 40, 40, BLUE);
  buffer.End(TRUE);
  EXPECT_EQ(d.Count(r, BLUE), 1600);
  EXPECT_TRUE(Same(d.At(19, 30), RED));
  buffer.Begin(d.dc(), &r);
  buffer.FillSolidRect(0, 0, 40, 40, GREEN);
  buffer.End(FALSE);
  EXPECT_EQ(d.Count(r, BLUE), 1600);
}

TEST(Dib, DrawsItsPaletteTopDown) {
  Device d(20, 20);
  d.Fill(WHITE);
  CODDib dib;
  ASSERT_NE(dib.Create(4, 2, 8), nullptr);
  dib.SetPaletteEntry(0, 248, 0, 0);
  dib.SetPaletteEntry(1, 0, 0, 248);
  dib.Fill(0);
  dib.SetPixel(1, 0, 1);  // the top row
  dib.Draw(d.dc(), 5, 5);
  EXPECT_TRUE(Same(d.At(6, 5), BLUE));
  EXPECT_TRUE(Same(d.At(6, 6), RED));
  EXPECT_TRUE(Same(d.At(5, 5), RED));
  EXPECT_TRUE(Same(d.At(9, 5), WHITE));
  // A second draw after a palette change uses the kept section.
  dib.TintPalette(RGB(0, 252, 0), 100);
  dib.Draw(d.dc(), 5, 5);
  EXPECT_TRUE(Same(d.At(6, 5), GREEN));
}

TEST(DrawBitmapRect, TileCopyAndStretch) {
  HBITMAP tile = odtest::MakeBitmap(30, 30, [](int x, int y) { return x == 29 || y == 29 ? BLUE : GREEN; });
  Device d(140, 140);
  d.Fill(RED);
  const RECT r = Rect(20, 20, 120, 120);
  DrawBitmapRect(d.dc(), &r, tile, 3);
  // 16 tiles: blue right/bottom lines at 49, 79, 109; the last tiles cut to 10.
  EXPECT_TRUE(Same(d.At(49, 25), BLUE));
  EXPECT_TRUE(Same(d.At(109, 25), BLUE));
  EXPECT_TRUE(Same(d.At(119, 119), GREEN));
  EXPECT_EQ(d.Count(Rect(0, 0, 140, 20), RED), 140 * 20);
  EXPECT_EQ(d.Count(Rect(120, 0, 140, 140), RED), 20 * 140);

  d.Fill(RED);
  DrawBitmapRect(d.dc(), &r, tile, 1);  // one copy, cut to the bitmap
  EXPECT_TRUE(Same(d.At(49, 49), BLUE));
  EXPECT_TRUE(Same(d.At(50, 50), RED));

  d.Fill(RED);
  const RECT small = Rect(0, 0, 15, 15);
  DrawBitmapRect(d.dc(), &small, tile, 0);  // stretched
  EXPECT_EQ(d.Count(Rect(0, 0, 15, 15), RED), 0);
  EXPECT_TRUE(Same(d.At(15, 15), RED));
  DeleteObject(tile);
}

TEST(AnimImage, RefusedLoadsLeaveTheImageAsItWas) {
  CODAnimImage image;
  HBITMAP bmp = Strip(10, 10, {RED, BLUE});
  ASSERT_TRUE(Load(&image, bmp, -1, 2, 1, 1));
  const struct {
    int cells, rows, fpr, delay;
  } bad[] = {{2, 0, 1, 0}, {2, 1, 0, 0}, {2, 1, 1, -1}, {0, 1, 1, 0}};
  for (const auto& b : bad) {
    HBITMAP other = Strip(5, 5, {GREEN});
    EXPECT_FALSE(Load(&image, other, -1, b.cells, b.rows, b.fpr, b.delay));
    SIZE s;
    EXPECT_EQ(image.GetSize(&s)->cx, 10);
  }
  CBitmap none;
  EXPECT_FALSE(image.LoadFromBitmap(&none, -1, 1, 1, 1, 0, FALSE));
  EXPECT_FALSE(image.LoadFromBitmap(nullptr, -1, 1, 1, 1, 0, FALSE));
  EXPECT_EQ(image.IsLocked(), 0);
  image.Reset();
  EXPECT_EQ(image.IsLocked(), 1);
  EXPECT_EQ(image.GetCurrentFrame(), -1);
}

TEST(AnimImage, ModesAndKeys) {
  Device d(120, 60);
  // Key rule 0 keys the top-left pixel's colour (blue), not black.
  CODAnimImage image;
  HBITMAP bmp = odtest::MakeBitmap(8, 8, [](int x, int y) { return x < 4 && y < 4 ? BLUE : RGB(0, 0, 0); });
  ASSERT_TRUE(Load(&image, bmp, 0, 1, 1, 1));
  d.Fill(RED);
  RECT r = Rect(10, 10, 12, 12);  // smaller than the frame: mode 0 is not clipped
  image.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(11, 11), RED));
  EXPECT_TRUE(Same(d.At(17, 17), RGB(0, 0, 0)));

  // Any other colour value keys that colour.
  CODAnimImage white;
  ASSERT_TRUE(Load(&white, odtest::MakeBitmap(8, 8, [](int x, int) { return x < 4 ? WHITE : GREEN; }),
                   static_cast<int>(WHITE), 1, 1, 1));
  d.Fill(RED);
  r = Rect(0, 0, 8, 8);
  white.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(1, 1), RED)) << std::hex << d.At(1, 1);
  EXPECT_TRUE(Same(d.At(6, 1), GREEN)) << std::hex << d.At(6, 1);

  // Tiled over a rectangle, one cache entry per frame.
  CODAnimImage tiles;
  ASSERT_TRUE(Load(&tiles, odtest::MakeBitmap(10, 10, [](int x, int) { return x == 0 ? BLUE : GREEN; }), -1, 1, 1,
                   1));
  tiles.SetMode(CODAnimImage::MODE_TILED);
  d.Fill(RED);
  r = Rect(5, 5, 40, 25);
  tiles.Draw(d.dc(), &r, 0);
  tiles.Draw(d.dc(), &r, 0);
  EXPECT_EQ(tiles.GetTiledCacheSize(), 1u);
  EXPECT_TRUE(Same(d.At(35, 10), BLUE));
  EXPECT_TRUE(Same(d.At(39, 24), GREEN));
  EXPECT_TRUE(Same(d.At(40, 10), RED));
  EXPECT_TRUE(Same(d.At(10, 25), RED));

  // Stretched into a smaller rectangle: drawn at the frame's size.
  tiles.SetMode(CODAnimImage::MODE_STRETCHED);
  d.Fill(RED);
  r = Rect(50, 10, 54, 14);
  tiles.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(59, 19), GREEN));
  EXPECT_TRUE(Same(d.At(60, 19), RED));
  // Stretched into a larger one: the frame fills it.
  r = Rect(70, 10, 110, 50);
  tiles.Draw(d.dc(), &r, 0);
  EXPECT_EQ(d.Count(Rect(70, 10, 110, 50), RED), 0);
  EXPECT_TRUE(Same(d.At(71, 30), BLUE));
}

TEST(AnimImage, LineLayoutFramesAndRows) {
  // Rows 2 and frames per row 3 in one line of six cells.
  const std::vector<COLORREF> colours = {RED, BLUE, GREEN, WHITE, GREY, RGB(248, 252, 0)};
  CODAnimImage image;
  ASSERT_TRUE(Load(&image, Strip(6, 6, colours), -1, 6, 2, 3));
  Device d(20, 20);
  const RECT r = Rect(0, 0, 6, 6);
  for (int frame = 0; frame < 3; ++frame) {
    image.Draw(d.dc(), &r, 1);
    EXPECT_TRUE(Same(d.At(3, 3), colours[static_cast<size_t>(3 + frame)])) << frame;
    image.Draw(d.dc(), &r, 9);  // a row outside counts as row 0
    EXPECT_TRUE(Same(d.At(3, 3), colours[static_cast<size_t>(frame)])) << frame;
    image.Tick();  // no host, not the worker: one step
  }
  EXPECT_EQ(image.GetCurrentFrame(), 0);
}

TEST(AnimImage, RegionIsThatOfTheFrameDrawn) {
  // Two 20 x 20 frames; frame 0 keyed in its top-left quadrant, frame 1 in
  // its top-right one.
  CODAnimImage image;
  ASSERT_TRUE(Load(&image, Strip(20, 20, {BLUE, BLUE}, 0), static_cast<int>(KEY), 2, 1, 2));
  const RECT r = Rect(100, 50, 140, 90);
  HRGN rgn = image.GetRegion(&r, 0);
  ASSERT_NE(rgn, (HRGN)NULL);
  EXPECT_TRUE(PtInRegion(rgn, 105, 55));
  EXPECT_FALSE(PtInRegion(rgn, 115, 55));
  EXPECT_FALSE(PtInRegion(rgn, 125, 75));  // outside the frame-sized area
  DeleteObject(rgn);
  image.Tick();
  rgn = image.GetRegion(&r, 0);
  ASSERT_NE(rgn, (HRGN)NULL);
  EXPECT_FALSE(PtInRegion(rgn, 105, 55));
  EXPECT_TRUE(PtInRegion(rgn, 115, 55));
  DeleteObject(rgn);
  // Tiled: the transparent part repeats across the rectangle.
  image.SetMode(CODAnimImage::MODE_TILED);
  rgn = image.GetRegion(&r, 0);
  ASSERT_NE(rgn, (HRGN)NULL);
  EXPECT_TRUE(PtInRegion(rgn, 135, 55));
  EXPECT_TRUE(PtInRegion(rgn, 135, 75));
  EXPECT_FALSE(PtInRegion(rgn, 125, 75));
  DeleteObject(rgn);
  image.SetMode(CODAnimImage::MODE_STRETCHED);
  EXPECT_EQ(image.GetRegion(&r, 0), (HRGN)NULL);
  CODAnimImage plain;
  ASSERT_TRUE(Load(&plain, Strip(20, 20, {BLUE}, 0), -1, 1, 1, 1));
  EXPECT_EQ(plain.GetRegion(&r, 0), (HRGN)NULL);
}

namespace {
void ForwardTimer(odtest::HostWnd* host, UINT) { static_cast<CODAnimImage*>(host->user)->Tick(); }
}  // namespace

TEST(AnimImage, HostTimerPlaysAndStops) {
  odtest::HostWnd host;
  ASSERT_TRUE(host.Make(60, 40));
  CODAnimImage image;
  ASSERT_TRUE(Load(&image, Strip(10, 10, {RED, BLUE, GREEN}), -1, 3, 1, 3, 20));
  image.SetHost(&host, 7, 1);
  host.user = &image;
  host.onTimer = ForwardTimer;
  CClientDC dc(&host);
  const RECT r = Rect(0, 0, 10, 10);
  image.Draw(&dc, &r, 0);
  EXPECT_EQ(image.EnsureStarted(), 1);
  odtest::Pump(300);
  EXPECT_GT(host.timers, 2);
  EXPECT_EQ(host.lastTimer, 7u);
  EXPECT_GT(host.paints, 0);
  EXPECT_EQ(image.EnsureStopped(FALSE), 1);
  const int timers = host.timers;
  odtest::Pump(100);
  EXPECT_EQ(host.timers, timers);
  image.Tick();
  image.EnsureStarted();
  EXPECT_EQ(image.EnsureStopped(TRUE), 1);
  EXPECT_EQ(image.GetCurrentFrame(), 0);

  // One frame never starts.
  CODAnimImage still;
  ASSERT_TRUE(Load(&still, Strip(10, 10, {RED}), -1, 1, 1, 1));
  still.SetHost(&host, 8, 1);
  EXPECT_EQ(still.EnsureStarted(), 0);
  host.DestroyWindow();
}

namespace {
struct WorkerProbe {
  CDrawWorker worker;
  LONG knewItself = 0;
};
DWORD WINAPI ProbeWorker(void* arg) {
  WorkerProbe* probe = static_cast<WorkerProbe*>(arg);
  if (probe->worker.IsCurrent()) InterlockedIncrement(&probe->knewItself);
  return 0;
}
}  // namespace

// A worker asks "am I the worker?" as its first step (the animations choose
// their loop by it): the answer must already be yes then, however the new
// thread is scheduled against the one that made it. The making thread is
// held up now and then while it starts workers, as a loaded machine does.
TEST(DrawWorker, KnowsItselfFromItsFirstStep) {
  struct Staller {
    HANDLE target;
    volatile LONG stop;
    static DWORD WINAPI Run(void* arg) {
      Staller* s = static_cast<Staller*>(arg);
      while (!s->stop) {
        SuspendThread(s->target);
        Sleep(1);
        ResumeThread(s->target);
        Sleep(1);
      }
      return 0;
    }
  } staller;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &staller.target, 0,
                              FALSE, DUPLICATE_SAME_ACCESS));
  staller.stop = 0;
  HANDLE stalling = CreateThread(NULL, 0, &Staller::Run, &staller, 0, NULL);
  ASSERT_TRUE(stalling != NULL);
  WorkerProbe probe;
  const int rounds = 200;
  int started = 0;
  for (; started < rounds; ++started) {
    if (!probe.worker.Start(&ProbeWorker, &probe) || !probe.worker.Stop()) break;
  }
  InterlockedExchange(&staller.stop, 1);
  WaitForSingleObject(stalling, INFINITE);
  CloseHandle(stalling);
  CloseHandle(staller.target);
  EXPECT_EQ(started, rounds);
  EXPECT_EQ(probe.knewItself, started);
  EXPECT_FALSE(probe.worker.IsCurrent());
}

TEST(AnimImage, WorkerPlaysWithoutAHostAndStopsOnRequest) {
  CODAnimImage image;
  ASSERT_TRUE(Load(&image, Strip(10, 10, {RED, BLUE, GREEN, WHITE}), -1, 4, 1, 4, 0));
  ASSERT_EQ(image.EnsureStarted(), 1);
  // Five steps take a few tens of milliseconds; the deadline only ends a
  // worker that never plays.
  const DWORD start = GetTickCount();
  int seen = 0, last = image.GetCurrentFrame();
  while (GetTickCount() - start < 20000 && seen < 5) {
    const int now = image.GetCurrentFrame();
    if (now != last) ++seen;
    ASSERT_GE(now, 0);
    ASSERT_LT(now, 4);
    last = now;
    Sleep(2);
  }
  EXPECT_GE(seen, 5);
  EXPECT_EQ(image.EnsureStopped(FALSE), 1);
  EXPECT_EQ(image.IsRunning(), 0);
  const int frame = image.GetCurrentFrame();
  Sleep(60);
  EXPECT_EQ(image.GetCurrentFrame(), frame);
  // A running image is reset (and its worker joined) with the object.
  ASSERT_EQ(image.EnsureStarted(), 1);
}

namespace {
class SteppedImage : public CODAnimImage {
 public:
  using CODAnimImage::Step;
};
}  // namespace

TEST(AnimImage, GifFileFramesDelaysAndTiles) {
  // A 12 x 8 picture: a red frame for 50 ms, then a blue square left over
  // it with no delay of its own.
  gif_bytes::Writer gif(12, 8, {248, 0, 0, 0, 0, 248, 0, 252, 0, 248, 252, 248}, 2);
  gif.Add(gif_bytes::Solid(0, 0, 12, 8, 0, 1, 5));
  gif.Add(gif_bytes::Solid(4, 2, 4, 4, 1, 1, 0));
  const std::vector<uint8_t> bytes = gif.Finish();
  // A file per screen depth: the two runs share the working folder.
  const std::string name = odtest::ScreenBpp() > 16 ? "anim24.gif" : "anim16.gif";
  FILE* f = std::fopen(name.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  SteppedImage image;
  ASSERT_TRUE(image.LoadFromFile(("  " + name + " ").c_str()));  // spaces around the path are trimmed
  EXPECT_EQ(image.GetSourceKind(), CODAnimImage::SOURCE_DECODED);
  EXPECT_EQ(image.GetFramesPerRow(), 2);
  EXPECT_EQ(image.GetRowCount(), 1);
  SIZE s;
  image.GetSize(&s);
  EXPECT_EQ(s.cx, 12);
  EXPECT_EQ(s.cy, 8);
  Device d(60, 40);
  d.Fill(WHITE);
  RECT r = Rect(5, 5, 17, 13);
  image.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(5, 5), RED));
  EXPECT_TRUE(Same(d.At(10, 8), RED));
  EXPECT_EQ(image.Step(), 50);   // the frame's own delay
  image.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(10, 8), BLUE));
  EXPECT_TRUE(Same(d.At(5, 5), RED));
  EXPECT_EQ(image.Step(), 300);  // no delay of its own: the default
  EXPECT_EQ(image.GetCurrentFrame(), 0);
  // Tiled: the frame repeats across the rectangle.
  image.SetMode(CODAnimImage::MODE_TILED);
  image.Step();
  d.Fill(WHITE);
  r = Rect(0, 0, 30, 8);
  image.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(5, 3), BLUE));
  EXPECT_TRUE(Same(d.At(17, 3), BLUE));
  EXPECT_TRUE(Same(d.At(29, 3), BLUE));
  EXPECT_TRUE(Same(d.At(5, 20), WHITE));
  // A file that is not there leaves the image empty.
  EXPECT_FALSE(image.LoadFromFile("absent.gif"));
  EXPECT_EQ(image.IsLocked(), 1);
}

TEST(AnimFrame, SnapshotIsTakenOnce) {
  Device d(40, 40);
  d.Fill(BLUE);
  CODAnimFrame frame;
  const RECT r = Rect(0, 0, 10, 10);
  const POINT from = {5, 5};
  Device out(40, 40);
  out.Fill(RED);
  EXPECT_TRUE(frame.Draw(out.dc(), d.dc(), &r, &from));
  EXPECT_TRUE(frame.IsCaptured());
  d.Fill(GREEN);
  const RECT at = Rect(20, 20, 30, 30);
  EXPECT_TRUE(frame.Draw(out.dc(), d.dc(), &at, &from));
  EXPECT_EQ(out.Count(Rect(20, 20, 30, 30), BLUE), 100);
  EXPECT_FALSE(frame.Draw(nullptr, d.dc(), &r, &from));
  frame.Clear();
  EXPECT_FALSE(frame.IsCaptured());
}

TEST(SkinFrame, StripsImagesAndRegion) {
  Device d(100, 80);
  CODSkinFrame frame;
  EXPECT_EQ(frame.SetBorderColor(BLUE, 0), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(frame.SetBorderColor(RED, 4), static_cast<COLORREF>(-1));
  const int widths[4] = {1, 2, 3, 4};
  int old[4];
  frame.SetWidths(old, widths);
  EXPECT_EQ(old[0], 2);
  d.Fill(WHITE);
  const RECT r = Rect(10, 10, 90, 70);
  frame.Draw(d.dc(), &r, 0);
  EXPECT_EQ(d.Count(Rect(10, 14, 11, 64), BLUE), 50);   // left strip, 1 wide
  EXPECT_EQ(d.Count(Rect(87, 14, 90, 64), BLUE), 150);  // right strip, 3 wide
  EXPECT_TRUE(Same(d.At(50, 11), BLUE));                // top, 2 high
  EXPECT_TRUE(Same(d.At(50, 12), WHITE));
  EXPECT_TRUE(Same(d.At(50, 66), BLUE));  // bottom, 4 high
  EXPECT_TRUE(Same(d.At(50, 65), WHITE));
  EXPECT_EQ(frame.GetRegion(&r), (HRGN)NULL);  // no keyed images

  // A keyed top-left corner: its transparent quadrant is the whole region,
  // for a rectangle anywhere.
  CBitmap corner;
  corner.Attach(Strip(8, 8, {GREEN}, 0));
  frame.GetImage(FRAME_TOP_LEFT).LoadFromBitmap(&corner, static_cast<int>(KEY), 1, 1, 1, 0, FALSE);
  HRGN rgn = frame.GetRegion(&r);
  ASSERT_NE(rgn, (HRGN)NULL);
  RECT box;
  GetRgnBox(rgn, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 14);
  EXPECT_EQ(box.bottom, 14);
  DeleteObject(rgn);
  d.Fill(WHITE);
  frame.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(16, 16), GREEN));
  EXPECT_TRUE(Same(d.At(11, 11), BLUE));  // the strip shows through the key

  // Widths 0: nothing at all, images neither.
  const int none[4] = {0, 0, 0, 0};
  frame.SetWidths(nullptr, none);
  d.Fill(WHITE);
  frame.Draw(d.dc(), &r, 0);
  EXPECT_EQ(d.Count(Rect(0, 0, 100, 80), WHITE), 8000);
}

TEST(SkinFrame, EdgesRepeatAndAreCut) {
  Device d(100, 60);
  CODSkinFrame frame;
  CBitmap top;
  top.Attach(odtest::MakeBitmap(7, 3, [](int x, int) { return x == 0 ? RED : GREEN; }));
  frame.GetImage(FRAME_TOP).LoadFromBitmap(&top, -1, 1, 1, 1, 0, FALSE);
  d.Fill(WHITE);
  const RECT r = Rect(0, 0, 30, 40);
  frame.Draw(d.dc(), &r, 0);
  EXPECT_TRUE(Same(d.At(0, 1), RED));
  EXPECT_TRUE(Same(d.At(7, 1), RED));
  EXPECT_TRUE(Same(d.At(28, 1), RED));
  EXPECT_TRUE(Same(d.At(29, 1), GREEN));
  EXPECT_FALSE(Same(d.At(30, 1), GREEN));
}

TEST(Gradient, BlackToWhiteInTenBands) {
  Device d(30, 10);
  d.Fill(RED);
  CODGradient g;
  g.SetColors2(RGB(0, 0, 0), RGB(255, 255, 255));
  g.Draw(d.dc(), Rect(10, 0, 20, 10), 0, -1, 0);
  EXPECT_TRUE(Same(d.At(10, 5), RGB(0, 0, 0)));
  EXPECT_TRUE(Same(d.At(19, 5), RGB(229, 229, 229)));
  EXPECT_TRUE(Same(d.At(9, 5), RED));
  EXPECT_TRUE(Same(d.At(20, 5), RED));
  CODGradient one;
  one.SetColors(3, BLUE, BLUE, BLUE);
  one.Draw(d.dc(), Rect(0, 0, 30, 10), 0, -1, 0);
  EXPECT_EQ(d.Count(Rect(0, 0, 30, 10), BLUE), 300);
}

TEST(TxtMov, LinksAreColouredAndUnderlined) {
  Device d(200, 40);
  d.Fill(WHITE);
  CODTxtMov text;
  text.m_font.lfHeight = -16;
  const int row = text.AddRow(0, 0, 0, 0);
  text.AddItem(row, "Wg", "http://x", "", 0, static_cast<COLORREF>(-1), static_cast<COLORREF>(-1),
               static_cast<COLORREF>(-1), nullptr);
  const RECT r = Rect(0, 0, 200, 40);
  text.Draw(d.dc(), &r);
  const int linker = d.Count(Rect(0, 0, 200, 40), text.TxtMovLinkerColor);
  EXPECT_GT(linker, 20);
  // The underline is a full row of the linker colour under the text.
  bool underline = false;
  for (int y = 0; y < 40 && !underline; ++y) underline = d.Count(Rect(0, y, 12, y + 1), text.TxtMovLinkerColor) >= 10;
  EXPECT_TRUE(underline);
  // Hovered: the linker focus colour.
  const POINT at = {3, 8};
  text.SetMousePos(TRUE, &at);
  d.Fill(WHITE);
  text.Draw(d.dc(), &r);
  EXPECT_GT(d.Count(Rect(0, 0, 200, 40), text.TxtMovLinkerFocusColor), 20);
  CString link;
  EXPECT_TRUE(text.GetHoverText(&link, 1));
  EXPECT_STREQ(link, "http://x");
}

TEST(TxtMov, EveryStepInvalidatesAndUpdatesTheHost) {
  odtest::HostWnd host;
  ASSERT_TRUE(host.Make(200, 40));
  odtest::Pump(50);
  CODTxtMov text;
  text.SetHost(&host, 3, 1);
  text.SetText("a line");
  CClientDC dc(&host);
  const RECT r = Rect(0, 0, 200, 40);
  text.Draw(&dc, &r);
  const int before = host.paints;
  text.Step();
  EXPECT_EQ(host.paints, before + 1);
  // Redraw mode 0: the host's frame is repainted instead.
  text.SetHost(&host, 3, 0);
  const int nc = host.ncpaints;
  text.Step();
  EXPECT_GT(host.ncpaints, nc);
  host.DestroyWindow();
}

TEST(TxtMov, WorkerAndOwnerShareTheRows) {
  CODTxtMov text;
  text.SetText("one\ntwo");
  text.WithModel([](CTxtMovModel& m) {
    m.m_rows[0].speed = 1.5f;
    m.m_rows[1].speed = -2.0f;
  });
  Device d(120, 40);
  const RECT r = Rect(0, 0, 120, 40);
  text.Draw(d.dc(), &r);
  text.SetRunning(TRUE);
  ASSERT_EQ(text.IsRunning(), 1);
  // The owner replaces the rows while the worker steps over them.
  for (int i = 0; i < 200; ++i) {
    text.SetText(i % 2 ? "a\nb\nc" : "x");
    text.Draw(d.dc(), &r);
  }
  Sleep(60);
  float moved = 0;
  text.WithModel([&moved](CTxtMovModel& m) { moved = m.m_rowOffsets.empty() ? 0 : m.m_rowOffsets[0]; });
  text.SetRunning(FALSE);
  EXPECT_EQ(text.IsRunning(), 0);
  (void)moved;
}
