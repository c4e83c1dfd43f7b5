// The render layer under Wine: the real thread, its frames, its rest while
// nothing changes, and its stop (also while frames are in flight, while it
// rests and while an owner's callback hangs), the
// buffers, the swap, painting plain and stretched, the levels with real DCs,
// growing and shrinking, and both transparent blits.
#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "client/BufferedLayer.h"
#include "client/SpriteList.h"
#include "client/tests/ClientWineSupport.h"
#include "client/tests/SpriteTestSupport.h"

using namespace clienttest;

namespace {

const COLORREF SCENE_COLOUR = RGB(0, 200, 0);
const COLORREF SPRITE_COLOUR = RGB(250, 0, 0);

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  RECT rc = {l, t, r, b};
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

// Background: the left half in one colour, the right half in another;
// scene: a band across the top; sprites: 4 x 4 squares at their positions.
class CTestLayer : public CBufferedLayer {
 public:
  void DrawBackground(HDC dc, const RECT* area, const RECT*) override {
    const int mid = (area->left + area->right) / 2;
    Fill(dc, area->left, area->top, mid, area->bottom, left);
    Fill(dc, mid, area->top, area->right, area->bottom, right);
    ++backgrounds;
  }
  void DrawScene(HDC dc, const RECT* area, const RECT*) override {
    Fill(dc, area->left, area->top, area->right, area->top + 10, SCENE_COLOUR);
    ++scenes;
  }
  void DrawSprite(HDC dc, const RECT*, ANIM_RECORD* r) override {
    Fill(dc, r->nX, r->nY, r->nX + 4, r->nY + 4, SPRITE_COLOUR);
    ++sprites;
  }
  int Frames() const { return backgrounds + scenes + sprites; }

  COLORREF left = RGB(0, 0, 255), right = RGB(0, 0, 255);
  std::atomic<int> backgrounds{0}, scenes{0}, sprites{0};
};

RENDER_LAYER_PARAM Param(HWND wnd, uint32_t flags, int w, int h, int vw, int vh) {
  RENDER_LAYER_PARAM p = {wnd, flags, w, h, 0, 0, vw, vh, nullptr};
  return p;
}

const uint32_t ALL_LEVELS = LAYER_BACKGROUND | LAYER_SCENE | LAYER_SPRITES;

std::string LogText() {
  std::ifstream in("Mahjong.log", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One window for the suite (a shown window takes Wine a while to withdraw),
// in the display's bottom right corner, out of the way of other tests'
// windows.
class RenderLayerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_LogFile.Log("render layer tests start");
    wnd = LayerWindow::Create(1070, 914, 200, 100, true);
  }
  static void TearDownTestSuite() { DestroyWindow(wnd); }
  void SetUp() override {
    ASSERT_NE(HWND(NULL), wnd);
    LayerWindow::Paints() = 0;
  }
  void TearDown() override { LayerWindow::Layer() = nullptr; }
  static HWND wnd;
};
HWND RenderLayerTest::wnd = NULL;

TEST_F(RenderLayerTest, TheThreadDrawsWhatChangedAndTheWindowPaintsIt) {
  CTestLayer layer;
  CSpriteList list;
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  LayerWindow::Layer() = &layer;
  EXPECT_EQ(0, layer.Start(nullptr, 10)) << "no list, no thread";
  ASSERT_EQ(1, layer.Start(&list, 10));
  EXPECT_EQ(10, layer.GetPeriod());
  EXPECT_EQ(1, layer.Start(&list, 10)) << "the same list and period: nothing to do";
  EXPECT_TRUE(layer.IsThreadRunning());
  // the set-up asked for the whole picture
  ASSERT_TRUE(PumpUntil([&] { return layer.backgrounds > 0 && LayerWindow::Paints() > 0; }, 3000));
  PumpFor(100);
  // nothing moves, nobody asks: no frames
  const int frames = layer.Frames();
  PumpFor(300);
  EXPECT_EQ(frames, layer.Frames());
  // a request from this thread
  layer.Invalidate(LAYER_SCENE);
  ASSERT_TRUE(PumpUntil([&] { return layer.scenes > 1; }, 2000));
  EXPECT_EQ(1, layer.backgrounds);
  // a moving entry
  CHangingSink sink;
  list.Lock();
  AddPlaying(list, 10, &sink, 20, 50);
  list.Unlock();
  ASSERT_TRUE(PumpUntil([&] { return layer.sprites > 5; }, 2000));
  EXPECT_GT(sink.events, 5);
  // started again with another period: the thread is replaced
  ASSERT_EQ(1, layer.Start(&list, 20));
  EXPECT_EQ(20, layer.GetPeriod());
  const DWORD t0 = GetTickCount();
  EXPECT_EQ(1, layer.StopThread());
  EXPECT_LT(GetTickCount() - t0, 500u);
  EXPECT_FALSE(layer.IsThreadRunning());
  layer.Uninit();
}

// Remembers the frame of the first frame event it hears.
class CFirstFrameSink : public IAnimationSink {
 public:
  int OnAnimEvent(uint32_t event, ANIM_RECORD* r) override {
    if (event == ANIM_EVENT_FRAME && first.load() < 0) first = int(r->nFrame);
    return 0;
  }
  int DrawAnim(HDC, ANIM_RECORD*) override { return 0; }
  std::atomic<int> first{-1};
};

TEST_F(RenderLayerTest, TheThreadRestsWhileNothingChangesAndWakesForRedrawsStartsAndTheStop) {
  CTestLayer layer;
  CSpriteList list;
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  LayerWindow::Layer() = &layer;
  ASSERT_EQ(1, layer.Start(&list, 10));
  ASSERT_TRUE(PumpUntil([&] { return layer.backgrounds > 0 && layer.IsResting(); }, 3000));
  // at rest it neither draws nor ticks
  const int frames = layer.Frames();
  PumpFor(300);
  EXPECT_TRUE(layer.IsResting());
  EXPECT_EQ(frames, layer.Frames());
  // a redraw from another thread wakes it, and it rests again
  std::thread([&] { layer.Invalidate(LAYER_SCENE); }).join();
  ASSERT_TRUE(PumpUntil([&] { return layer.scenes > 1 && layer.IsResting(); }, 2000));
  // an entry started after a long rest moves from its first frame on: its
  // clock starts at the beat, not at the last tick before the rest
  PumpFor(1000);
  CFirstFrameSink sink;
  ANIM_RECORD r = {};
  r.nX = 30;
  r.nY = 30;
  r.nInterval = 100;
  r.nFrameCount = 3;
  r.nMode = ANIM_MODE_HOLD;
  r.dwEventMask = ANIM_EVENT_FRAME;
  r.pSink = &sink;
  {
    CSpriteListLock hold(&list);
    list.Restart(list.Add(&r));
  }
  ASSERT_TRUE(PumpUntil([&] { return sink.first.load() >= 0; }, 2000));
  EXPECT_LE(sink.first.load(), 2) << "a tick after the rest counted the rest as play";
  // held at its last frame, the entry plays no more: rest again
  ASSERT_TRUE(PumpUntil([&] { return layer.IsResting(); }, 3000));
  EXPECT_GT(layer.sprites, 0);
  // the stop ends the rest at once
  const DWORD t0 = GetTickCount();
  EXPECT_EQ(1, layer.StopThread());
  EXPECT_LT(GetTickCount() - t0, 500u);
  EXPECT_FALSE(layer.IsThreadRunning());
  layer.Uninit();
}

TEST_F(RenderLayerTest, StoppingWhileFramesAreInFlightEndsTheThreadAtOnce) {
  CTestLayer layer;
  CSpriteList list;
  CHangingSink sink;
  for (int i = 0; i < 200; ++i) AddPlaying(list, 1, &sink, i % 196, (i * 7) % 96);
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  LayerWindow::Layer() = &layer;
  for (int round = 0; round < 5; ++round) {
    ASSERT_EQ(1, layer.Start(&list, 1 + round));
    const int before = layer.sprites;
    ASSERT_TRUE(PumpUntil([&] { return layer.sprites > before + 2000; }, 5000));
    // no pumping between the last frame and the stop
    const DWORD t0 = GetTickCount();
    EXPECT_EQ(1, layer.StopThread()) << "round " << round;
    EXPECT_LT(GetTickCount() - t0, 1000u) << "round " << round;
    EXPECT_FALSE(layer.IsThreadRunning());
  }
  layer.Uninit();
}

TEST_F(RenderLayerTest, AThreadHangingInACallbackIsLoggedAndLeftAndNoOtherStarts) {
  CTestLayer layer;
  CSpriteList list, other;
  CHangingSink sink;
  AddPlaying(list, 10, &sink, 10, 10);
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  LayerWindow::Layer() = &layer;
  ASSERT_EQ(1, layer.Start(&list, 10));
  sink.hang = true;
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sink.entered, 3000));
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, sink.thread);
  ASSERT_NE(HANDLE(NULL), thread);
  const DWORD t0 = GetTickCount();
  EXPECT_EQ(0, layer.StopThread());
  const DWORD waited = GetTickCount() - t0;
  EXPECT_GE(waited, 1900u);
  EXPECT_LT(waited, 3000u);
  EXPECT_NE(std::string::npos, LogText().find("render thread did not stop within 2000 ms"));
  // while it is out there, no second thread runs over the layer
  EXPECT_EQ(0, layer.Start(&other, 10));
  EXPECT_NE(std::string::npos, LogText().find("no other is started"));
  // released, it ends by itself at its next wait
  SetEvent(sink.release);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 3000));
  CloseHandle(thread);
  layer.Uninit();
}

TEST_F(RenderLayerTest, TheSwapShowsTheNewFrameAndPaintCopiesPlainOrStretched) {
  CTestLayer layer;
  CSpriteList list;
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  Canvas screen(400, 200, RGB(0, 0, 0));
  layer.left = layer.right = RGB(10, 20, 30);
  layer.Render(LAYER_BACKGROUND, NULL);
  layer.Paint(screen.dc, 0, 0, 0, 0);
  EXPECT_TRUE(Near(RGB(10, 20, 30), GetPixel(screen.dc, 100, 50), 8));
  layer.left = RGB(250, 250, 0);
  layer.right = RGB(0, 0, 250);
  layer.Render(LAYER_BACKGROUND, NULL);
  // the frame before is the back buffer now
  EXPECT_TRUE(Near(RGB(10, 20, 30), GetPixel(layer.GetBackDC(), 100, 50), 8));
  layer.Paint(screen.dc, 0, 0, 0, 0);
  EXPECT_TRUE(Near(RGB(250, 250, 0), GetPixel(screen.dc, 50, 50), 8));
  EXPECT_TRUE(Near(RGB(0, 0, 250), GetPixel(screen.dc, 150, 50), 8));
  EXPECT_TRUE(Near(RGB(0, 0, 0), GetPixel(screen.dc, 250, 50), 0)) << "plain: the view size only";
  // stretched to twice the view
  layer.Paint(screen.dc, 0, 0, 400, 200);
  EXPECT_TRUE(Near(RGB(250, 250, 0), GetPixel(screen.dc, 180, 150), 8));
  EXPECT_TRUE(Near(RGB(0, 0, 250), GetPixel(screen.dc, 220, 150), 8));
  EXPECT_TRUE(Near(RGB(0, 0, 250), GetPixel(screen.dc, 399, 199), 8));
  // plain at an offset
  Canvas moved(400, 200, RGB(0, 0, 0));
  layer.Paint(moved.dc, 30, 40, 0, 0);
  EXPECT_TRUE(Near(RGB(0, 0, 0), GetPixel(moved.dc, 25, 60), 0));
  EXPECT_TRUE(Near(RGB(250, 250, 0), GetPixel(moved.dc, 35, 60), 8));
  layer.Paint(moved.dc, 0, 0, -1, 10);  // a negative size paints nothing
  EXPECT_TRUE(Near(RGB(0, 0, 0), GetPixel(moved.dc, 5, 5), 0));
  layer.Uninit();
}

TEST_F(RenderLayerTest, EachLevelIsDrawnOverTheCacheBelowIt) {
  struct Case {
    uint32_t flags;
    bool sceneUnderSprites;  // the sprite level restores the scene cache
  } cases[] = {{ALL_LEVELS, true}, {LAYER_BACKGROUND | LAYER_SPRITES, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    CTestLayer layer;
    CSpriteList list;
    CHangingSink sink;
    const RENDER_LAYER_PARAM p = Param(wnd, c.flags, 200, 100, 200, 100);
    ASSERT_EQ(1, layer.Setup(&p));
    // a list for the sprite level, never started as a thread here
    ASSERT_EQ(1, layer.Start(&list, 1000));
    ASSERT_EQ(1, layer.StopThread());
    AddPlaying(list, 10, &sink, 100, 50);
    ANIM_RECORD idle = {};
    idle.nX = 150;
    idle.nY = 50;
    idle.nInterval = 10;
    list.Add(&idle);
    layer.Render(LAYER_BACKGROUND, NULL);
    EXPECT_EQ(1, layer.backgrounds);
    EXPECT_EQ(c.sceneUnderSprites ? 1 : 0, layer.scenes);
    EXPECT_EQ(1, layer.sprites) << "the idle entry is not drawn";
    layer.Render(LAYER_SCENE, NULL);
    EXPECT_EQ(1, layer.backgrounds);
    EXPECT_EQ(c.sceneUnderSprites ? 2 : 1, layer.scenes);
    EXPECT_EQ(2, layer.sprites);
    // a sprite-only frame: the entry has moved; its old place shows the cache
    list.Find(list.GetAt(0)->nId)->nX = 40;
    layer.Render(LAYER_SPRITES, NULL);
    EXPECT_EQ(1, layer.backgrounds);
    EXPECT_EQ(3, layer.sprites);
    Canvas screen(200, 100, RGB(0, 0, 0));
    layer.Paint(screen.dc, 0, 0, 0, 0);
    EXPECT_TRUE(Near(SPRITE_COLOUR, GetPixel(screen.dc, 41, 51), 8));
    EXPECT_TRUE(Near(layer.right, GetPixel(screen.dc, 101, 51), 8)) << "the old place is clean";
    EXPECT_EQ(c.sceneUnderSprites, Near(SCENE_COLOUR, GetPixel(screen.dc, 5, 5), 8));
    layer.Uninit();
  }
}

TEST_F(RenderLayerTest, BuffersOnlyGrow) {
  CTestLayer layer;
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 400, 300, 200, 150);
  ASSERT_EQ(1, layer.Setup(&p));
  EXPECT_EQ(200, layer.GetBitmapWidth());
  EXPECT_EQ(150, layer.GetBitmapHeight());
  layer.SetViewSize(100, 50);
  EXPECT_EQ(100, layer.GetViewWidth(true));
  EXPECT_EQ(200, layer.GetBitmapWidth()) << "shrinking keeps the buffers";
  EXPECT_EQ(150, layer.GetBitmapHeight());
  // the smaller view is drawn and painted from the larger buffers
  layer.left = layer.right = RGB(200, 100, 0);
  layer.Render(LAYER_BACKGROUND, NULL);
  Canvas screen(300, 200, RGB(0, 0, 0));
  layer.Paint(screen.dc, 0, 0, 0, 0);
  EXPECT_TRUE(Near(RGB(200, 100, 0), GetPixel(screen.dc, 99, 49), 8));
  EXPECT_TRUE(Near(RGB(0, 0, 0), GetPixel(screen.dc, 100, 49), 0));
  layer.SetViewSize(200, 150);
  EXPECT_EQ(200, layer.GetBitmapWidth());
  layer.SetViewSize(300, 100);  // wider, lower: the height stays
  EXPECT_EQ(300, layer.GetBitmapWidth());
  EXPECT_EQ(150, layer.GetBitmapHeight());
  layer.SetViewSize(500, 100);  // beyond the surface: ignored
  EXPECT_EQ(300, layer.GetViewWidth(true));
  layer.SetOrigin(250, 0);
  EXPECT_EQ(150, layer.GetViewWidth(false)) << "cut to the surface beyond the origin";
  layer.Uninit();
}

// A strip of four pixels: key, red, key, green; the blits put it over blue.
TEST_F(RenderLayerTest, BothTransparentBlitsLeaveTheKeyColourOut) {
  CTestLayer layer;
  const RENDER_LAYER_PARAM p = Param(wnd, ALL_LEVELS, 200, 100, 200, 100);
  ASSERT_EQ(1, layer.Setup(&p));
  const COLORREF key = RGB(255, 0, 255), red = RGB(255, 0, 0), green = RGB(0, 255, 0), blue = RGB(0, 0, 255);
  Canvas src(4, 2, key);
  SetPixel(src.dc, 1, 0, red);
  SetPixel(src.dc, 3, 0, green);
  SetPixel(src.dc, 0, 1, green);
  SelectObject(src.dc, src.old);  // the bitmap is selected by the blits
  for (int soft = 0; soft < 2; ++soft) {
    SCOPED_TRACE(soft ? "software" : "system");
    Canvas dst(6, 2, blue);
    const BOOL ok = soft ? layer.MaskBlt(dst.dc, 1, 0, 4, 1, src.bitmap, 0, 0, key)
                         : layer.TransparentBlt(dst.dc, 1, 0, 4, 1, src.bitmap, 0, 0, key);
    EXPECT_TRUE(ok);
    const COLORREF want[] = {blue, blue, red, blue, green, blue};
    for (int x = 0; x < 6; ++x) EXPECT_TRUE(Near(want[x], GetPixel(dst.dc, x, 0), 8)) << "x " << x;
    EXPECT_TRUE(Near(blue, GetPixel(dst.dc, 1, 1), 0)) << "only the rows asked for";
    // from a source offset: row 1
    Canvas dst2(2, 1, blue);
    soft ? layer.MaskBlt(dst2.dc, 0, 0, 2, 1, src.bitmap, 0, 1, key)
         : layer.TransparentBlt(dst2.dc, 0, 0, 2, 1, src.bitmap, 0, 1, key);
    EXPECT_TRUE(Near(green, GetPixel(dst2.dc, 0, 0), 8));
    EXPECT_TRUE(Near(blue, GetPixel(dst2.dc, 1, 0), 8));
  }
  // the source is untouched
  src.old = SelectObject(src.dc, src.bitmap);
  EXPECT_TRUE(Near(key, GetPixel(src.dc, 0, 0), 0));
  EXPECT_TRUE(Near(red, GetPixel(src.dc, 1, 0), 0));
  layer.Uninit();
}

}  // namespace
