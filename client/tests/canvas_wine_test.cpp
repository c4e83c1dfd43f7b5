// The table canvas on the generated default theme: the background level
// without and with a game (the information panel with a short and a long
// title, the caption in play and in look-on mode), the not-activated
// overlay coming and going with the next frame, and four dice rolling to
// their faces. Each stage is written as a BMP beside the test for judging
// (VEKO_CANVAS_HOLD_MS shows the window and keeps each stage on the display
// for a screenshot).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "client/Dice.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "tests/support/StubClientFrame.h"
#include "client/TableCanvas.h"
#include "client/tests/ClientWineSupport.h"
#include "client/tests/SpriteTestSupport.h"
#include "framework/afxres.h"

using namespace clienttest;

namespace {

std::string g_start;
HMODULE g_resModule = NULL;

// The frame as the canvas and the dice see it.
class CCanvasFrame : public CStubClientFrame {
 public:
  CGameTheme* GetTheme() override { return theme; }
  const CThemeData* GetThemeData() override { return theme; }
  CTableCanvas* GetCanvas() override { return canvas; }
  CSpriteList* GetSpriteList() override { return canvas; }
  // the canvas only asks whether there is one
  CMahJongClient* GetGame() override { return game ? reinterpret_cast<CMahJongClient*>(this) : nullptr; }
  const TABLE_INFO* GetTableInfo() override { return game ? &info : nullptr; }
  bool IsTableStarted() override { return started; }
  void PaintPlayersInfo(HDC) override { ++playersPainted; }
  void PaintGameScene(HDC) override { ++scenesPainted; }
  void PaintMeldChoices(HDC) override {}
  void PaintTileHint(HDC) override {}
  const char* GetVersionText() override { return "1.00"; }
  const char* GetLaunchText() override { return launch; }
  const char* GetUserId() override { return "player01"; }
  bool IsLookOn() override { return lookOn; }
  int PlayGameSound(int group, int id, int, int, uint32_t) override {
    sounds.push_back(group * 100 + id);
    return 1;
  }

  CGameTheme* theme = nullptr;
  CTableCanvas* canvas = nullptr;
  bool game = false, started = false, lookOn = false;
  TABLE_INFO info = {};
  char launch[20];
  int playersPainted = 0, scenesPainted = 0;
  std::vector<int> sounds;
};

class CanvasTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_start = CurrentFolder();
    OleInitialize(NULL);
    g_LogFile.Log("canvas tests start");
    g_resModule = LoadLibraryExA(VEKO_RES_MODULE, NULL, LOAD_LIBRARY_AS_DATAFILE);
    AfxSetResourceHandle(g_resModule);
    // the canvas is checked in its front buffer; the window is shown only to
    // hold the stages on the display
    wnd = LayerWindow::Create(0, 0, 1024, 768, std::getenv("VEKO_CANVAS_HOLD_MS") != nullptr);
  }
  static void TearDownTestSuite() { DestroyWindow(wnd); }

  void SetUp() override {
    ASSERT_NE(HMODULE(NULL), g_resModule) << VEKO_RES_MODULE;
    ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str())) << GeneratedTheme();
    ASSERT_EQ(1, theme.Init(&canvas, 1024, 768));
    frame.theme = &theme;
    frame.canvas = &canvas;
    std::memcpy(frame.launch, "\xD0\xDD\xCF\xD0\xC7\xF8 ABCDEFGHIJKLMN", 20);  // 休闲区, no NUL in the field
    frame.info.nInfo[0] = 100;
    frame.info.nInfo[1] = 5000;
    frame.info.nMinFan = 8;
    frame.info.nFlags = TABLE_FLAG_JUDGE_MODE | TABLE_FLAG_MIN_FAN;
    SetTitle("休闲一区 3号桌");
    ASSERT_NE(HWND(NULL), wnd);
    LayerWindow::Layer() = &canvas;
    const RENDER_LAYER_PARAM p = CTableCanvas::MakeParam(wnd, &frame);
    ASSERT_EQ(1, canvas.Setup(&p));
    ASSERT_TRUE(canvas.IsThreadRunning());
    ASSERT_EQ(31, canvas.GetPeriod());
  }
  void TearDown() override {
    canvas.Uninit();
    LayerWindow::Layer() = nullptr;
    SetCurrentDirectoryA(g_start.c_str());
  }

  void SetTitle(const char* title) {
    std::memset(frame.info.szTitle, 0, sizeof frame.info.szTitle);
    const size_t n = std::strlen(title);
    std::memcpy(frame.info.szTitle, title, n < sizeof frame.info.szTitle ? n : sizeof frame.info.szTitle);
  }

  // Asks for a redraw from `level` and waits until the window has the frame.
  void Redraw(uint32_t level) {
    const int before = frame.scenesPainted;
    canvas.Invalidate(level);
    if (level != LAYER_SPRITES && frame.game) {
      ASSERT_TRUE(PumpUntil([&] { return frame.scenesPainted > before; }, 3000));
    }
    PumpFor(150);
  }

  // The front buffer as the window shows it.
  void Snapshot(Canvas& out) { canvas.Paint(out.dc, 0, 0, 0, 0); }

  void Stage(const char* name) {
    Canvas shot(1024, 768, 0);
    Snapshot(shot);
    SaveBmp(shot.dc, 1024, 768, g_start + "\\" + name + ".bmp");
    if (const char* hold = std::getenv("VEKO_CANVAS_HOLD_MS")) PumpFor(DWORD(std::atoi(hold)));
  }

  // Pixels of the area within `tol` of colour.
  static int Count(HDC dc, int l, int t, int r, int b, COLORREF colour, int tol) {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) n += Near(GetPixel(dc, x, y), colour, tol);
    return n;
  }
  // Pixels that differ between two pictures in an area.
  static int Differ(HDC a, HDC b, int l, int t, int r, int bottom) {
    int n = 0;
    for (int y = t; y < bottom; ++y)
      for (int x = l; x < r; ++x) n += !Near(GetPixel(a, x, y), GetPixel(b, x, y), 24);
    return n;
  }

  CGameTheme theme;
  CTableCanvas canvas;
  CCanvasFrame frame;
  static HWND wnd;
};
HWND CanvasTest::wnd = NULL;

TEST_F(CanvasTest, WithoutAGameOnlyTheTablePictureIsDrawn) {
  Redraw(LAYER_BACKGROUND);
  Canvas shot(1024, 768, 0), back(1024, 768, 0);
  Snapshot(shot);
  {
    CSpriteListLock hold(&canvas);  // the theme's shared DC
    theme.BitBlt(back.dc, 0, 0, 1024, 768, theme.Bitmap(TI_MAINBACK), 0, 0, SRCCOPY);
  }
  EXPECT_EQ(0, Differ(shot.dc, back.dc, 0, 0, 1024, 768));
  EXPECT_EQ(0, frame.playersPainted);
  EXPECT_EQ(0, frame.scenesPainted);
  RECT r;
  canvas.GetRect(&r);
  EXPECT_EQ(784, r.right) << "left of the chat panel";
  EXPECT_EQ(768, r.bottom);
  Stage("canvas-no-game");
}

TEST_F(CanvasTest, TheInformationPanelShowsTheTableAndWrapsALongTitle) {
  const ThemeMainWndKeys& mw = theme.MainWnd;
  const int x = mw.ptFirstText.x, y = mw.ptFirstText.y, w = mw.nLineWidth, h = mw.nLineHeight;
  frame.game = true;
  Redraw(LAYER_BACKGROUND);
  EXPECT_GE(frame.playersPainted, 1);
  Canvas shortTitle(1024, 768, 0), empty(1024, 768, 0);
  Snapshot(shortTitle);
  Stage("canvas-info-panel");
  {
    CSpriteListLock hold(&canvas);  // the theme's shared DC
    theme.BitBlt(empty.dc, 0, 0, 1024, 768, theme.Bitmap(TI_MAINBACK), 0, 0, SRCCOPY);
  }
  EXPECT_GT(Differ(shortTitle.dc, empty.dc, mw.rcMiniHelp.left, mw.rcMiniHelp.top, mw.rcMiniHelp.right,
                   mw.rcMiniHelp.bottom), 1000)
      << "the panel picture";
  // five lines of text in the panel's colour
  for (int line = 0; line < 5; ++line)
    EXPECT_GT(Count(shortTitle.dc, x, y + line * h, x + w, y + (line + 1) * h, CTableCanvas::INFO_TEXT_COLOUR, 40), 15)
        << "line " << line + 1;
  // a short title stays on its line
  EXPECT_EQ(0, Count(shortTitle.dc, x, y - 10, x + w, y, CTableCanvas::INFO_TEXT_COLOUR, 40));

  SetTitle("欢迎光临 VEKO 麻将休闲娱乐区 第一百二十八号桌 祝您游戏愉快 谢谢合作");  // 64 bytes, no NUL
  Redraw(LAYER_BACKGROUND);
  Canvas longTitle(1024, 768, 0);
  Snapshot(longTitle);
  Stage("canvas-info-long-title");
  EXPECT_GT(Count(longTitle.dc, x, y - 10, x + w, y + 2, CTableCanvas::INFO_TEXT_COLOUR, 40), 10)
      << "wrapped: the box starts 10 px higher";
  EXPECT_GT(Count(longTitle.dc, x, y + h - 2, x + w, y + h + 10, CTableCanvas::INFO_TEXT_COLOUR, 40), 10)
      << "wrapped: the second line reaches below the first";

  // once the own player is ready the panel goes
  frame.started = true;
  Redraw(LAYER_BACKGROUND);
  Canvas started(1024, 768, 0);
  Snapshot(started);
  EXPECT_EQ(0, Differ(started.dc, empty.dc, mw.rcMiniHelp.left, mw.rcMiniHelp.top, mw.rcMiniHelp.right,
                      mw.rcMiniHelp.bottom));
}

TEST_F(CanvasTest, TheCaptionSaysWhenTheClientOnlyWatches) {
  const ThemeRect& cap = theme.MainWnd.rcCaption;
  frame.game = true;
  frame.started = true;
  Redraw(LAYER_BACKGROUND);
  Canvas play(1024, 768, 0);
  Snapshot(play);
  EXPECT_GT(Count(play.dc, cap.left, cap.top, cap.right, cap.bottom, CTableCanvas::CAPTION_COLOUR, 40), 40);
  Stage("canvas-caption-play");
  frame.lookOn = true;
  Redraw(LAYER_BACKGROUND);
  Canvas look(1024, 768, 0);
  Snapshot(look);
  Stage("canvas-caption-lookon");
  EXPECT_GT(Differ(play.dc, look.dc, cap.left, cap.top, cap.right, cap.bottom), 40);
  // centred: as much caption text left of the middle as right of it, roughly
  const int mid = (cap.left + cap.right) / 2;
  const int left = Count(look.dc, cap.left, cap.top, mid, cap.bottom, CTableCanvas::CAPTION_COLOUR, 40);
  const int right = Count(look.dc, mid, cap.top, cap.right, cap.bottom, CTableCanvas::CAPTION_COLOUR, 40);
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
}

TEST_F(CanvasTest, TheNotActivatedOverlayComesAndGoesWithTheNextFrame) {
  frame.game = true;
  frame.started = true;
  Redraw(LAYER_BACKGROUND);
  Canvas active(1024, 768, 0);
  Snapshot(active);
  BITMAP bm;
  ASSERT_TRUE(GetObjectA(theme.Bitmap(TI_NOTACTIVATETITLE), sizeof bm, &bm));
  const int before = frame.scenesPainted;
  canvas.SetAppActive(false);
  PumpFor(200);
  EXPECT_EQ(before, frame.scenesPainted) << "a sprite-level frame: the scene comes from its cache";
  Canvas inactive(1024, 768, 0);
  Snapshot(inactive);
  Stage("canvas-not-activated");
  EXPECT_GT(Differ(active.dc, inactive.dc, 0, 0, bm.bmWidth, bm.bmHeight), 100);
  EXPECT_EQ(0, Differ(active.dc, inactive.dc, bm.bmWidth, 0, 1024, 768)) << "nothing beyond the overlay";
  canvas.SetAppActive(true);
  PumpFor(200);
  Canvas again(1024, 768, 0);
  Snapshot(again);
  EXPECT_EQ(0, Differ(active.dc, again.dc, 0, 0, 1024, 768));
}

TEST_F(CanvasTest, FourDiceRollToTheirFaces) {
  frame.game = true;
  frame.started = true;
  Redraw(LAYER_BACKGROUND);
  const ThemeRect& d = theme.MainWnd.rcDiceDomain;
  CDice dice[4];
  for (CDice& die : dice) die.SetFrame(&frame);
  const int faces[4] = {3, 5, 1, 6};
  const double sx[4] = {-1, +1, +1, -1}, sy[4] = {+1, -1, -1, +1};
  // from one point, as a seat throws them, each faster than the one before
  const int x0 = (d.left + d.right) / 2 - 16, y0 = (d.top + d.bottom) / 2 - 16;
  uint32_t duration = 0;
  canvas.Lock();  // the throws land in one frame
  for (int i = 0; i < 4; ++i)
    duration = dice[i].Throw(x0, y0, sx[i] * (3 + 4 * i), sy[i] * (4 + 3 * i), faces[i], 1);
  canvas.Unlock();
  EXPECT_EQ(1860u, duration);
  EXPECT_EQ((std::vector<int>{501, 501, 501, 501}), frame.sounds);
  PumpFor(400);
  Stage("canvas-dice-rolling");
  // past frame 40 every die rests on its face (a long roll rests 60 frames more)
  // two frames after the last die came to rest the picture is final
  ASSERT_TRUE(PumpUntil(
      [&] {
        CSpriteListLock hold(&canvas);
        for (CDice& die : dice) {
          const ANIM_RECORD* r = canvas.Find(die.GetId());
          if (!r || r->nFrame <= CDice::REST_FRAME + 2) return false;
        }
        return true;
      },
      5000));
  Stage("canvas-dice-rest");
  Canvas shot(1024, 768, 0), strip(CDice::SIZE * CDice::CELLS, CDice::SIZE, 0);
  RECT at[4];
  canvas.Lock();  // no frame is drawn meanwhile; the theme's shared DC
  theme.BitBlt(strip.dc, 0, 0, CDice::SIZE * CDice::CELLS, CDice::SIZE, theme.Bitmap(TI_DICE), 0, 0, SRCCOPY);
  Snapshot(shot);
  for (int i = 0; i < 4; ++i) {
    const ANIM_RECORD* r = canvas.Find(dice[i].GetId());
    ASSERT_NE(nullptr, r) << "die " << i;
    EXPECT_EQ(uint32_t(faces[i]), r->nParam) << "die " << i << " rests";
    EXPECT_GT(r->nFrame, CDice::REST_FRAME);
    SetRect(&at[i], r->nX, r->nY, r->nX + CDice::SIZE, r->nY + CDice::SIZE);
  }
  canvas.Unlock();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "die " << i);
    EXPECT_GE(at[i].left, d.left);
    EXPECT_LE(at[i].left, d.right - CDice::BOUNCE_SIZE);
    EXPECT_GE(at[i].top, d.top);
    EXPECT_LE(at[i].top, d.bottom - CDice::BOUNCE_SIZE);
    // dice drawn later lie on earlier ones: compare only a die nobody covers
    bool covered = false;
    for (int j = i + 1; j < 4; ++j) {
      RECT overlap;
      covered = covered || IntersectRect(&overlap, &at[i], &at[j]);
    }
    if (covered) continue;
    int same = 0, face = 0;
    for (int y = 0; y < CDice::SIZE; ++y)
      for (int x = 0; x < CDice::SIZE; ++x) {
        const COLORREF c = GetPixel(strip.dc, (faces[i] - 1) * CDice::SIZE + x, y);
        if (Near(c, CTableCanvas::KEY, 8)) continue;
        ++face;
        same += Near(c, GetPixel(shot.dc, at[i].left + x, at[i].top + y), 16);
      }
    EXPECT_GT(face, 300);
    EXPECT_EQ(face, same) << "the face cell, colour-keyed, at " << at[i].left << ", " << at[i].top;
    if (face != same) SaveBmp(shot.dc, 1024, 768, g_start + "\\canvas-dice-compared.bmp");
  }
}

// A canvas whose render thread cannot be started fails its set-up, so the
// frame's creation fails: here the thread of an earlier set-up hangs in an
// owner's callback and is left, and no second one is started.
TEST_F(CanvasTest, ASetUpWhoseThreadDoesNotStartFails) {
  CHangingSink sink;
  canvas.Lock();
  AddPlaying(canvas, 31, &sink);
  sink.hang = true;
  canvas.Unlock();
  ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(sink.entered, 3000));
  HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, sink.thread);
  EXPECT_EQ(0, canvas.StopThread());
  const RENDER_LAYER_PARAM p = CTableCanvas::MakeParam(wnd, &frame);
  EXPECT_EQ(0, canvas.Setup(&p));
  EXPECT_FALSE(canvas.IsThreadRunning());
  SetEvent(sink.release);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 3000));
  CloseHandle(thread);
}

}  // namespace
