// Seats, tiles and meld panels on the generated default theme under Wine:
// a tile's composition against a reference computed from the theme's own
// pictures, moves on the real render thread (slots reached, pauses, the
// draw and discard sounds and the resume, one frame with animation off),
// and a whole table in mid-hand at 1024 x 768 and 800 x 600 written as
// BMPs beside the test for judging (VEKO_SEATS_HOLD_MS shows the window and
// keeps each table on the display).
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LogFile.h"
#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameMsgView.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "client/MeldChoice.h"
#include "client/TableCanvas.h"
#include "client/tests/ClientWineSupport.h"
#include "client/tests/SeatTestSupport.h"
#include "framework/afxres.h"
#include "platform/draw/BitmapHelpers.h"

using namespace clienttest;
using seattest::CSeatTestGame;
using seattest::Code;

namespace {

std::string g_start;
HMODULE g_resModule = NULL;

// The screen's depth: the theme's pictures are kept at it.
int ScreenBits() {
  HDC screen = GetDC(NULL);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(NULL, screen);
  return bits;
}

// A memory DC over a bitmap of the screen's own format (as the table
// canvas's buffers are), filled with a pattern that shows what an AND or an
// OR of a picture leaves of it.
struct ScreenCanvas {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  int w, h;
  ScreenCanvas(int width, int height) : w(width), h(height) {
    HDC screen = GetDC(NULL);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(NULL, screen);
    old = SelectObject(dc, bitmap);
    Pattern(dc, w, h);
  }
  ~ScreenCanvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  static void Pattern(HDC dc, int w, int h) {
    for (int y = 0; y < h; y += 8)
      for (int x = 0; x < w; x += 8) {
        HBRUSH b = CreateSolidBrush(RGB((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255));
        RECT r = {x, y, x + 8, y + 8};
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
  }
};

// How many pixels differ, and where the first one is.
std::string Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int w) {
  size_t n = 0, first = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i] && n++ == 0) first = i;
  if (!n && a.size() == b.size()) return "";
  return std::to_string(n) + " pixels differ, the first at " + std::to_string(first % w) + "," +
         std::to_string(first / w);
}

class CSeatWineFrame : public CStubClientFrame {
 public:
  CGameTheme* GetTheme() override { return theme; }
  const CThemeData* GetThemeData() override { return theme; }
  CTableCanvas* GetCanvas() override { return canvas; }
  CSpriteList* GetSpriteList() override { return canvas; }
  void LockSprites() override { canvas->Lock(); }
  void UnlockSprites() override { canvas->Unlock(); }
  CMahJongClient* GetGame() override { return game ? reinterpret_cast<CMahJongClient*>(game) : nullptr; }
  const TABLE_INFO* GetTableInfo() override { return &info; }
  bool IsTableStarted() override { return true; }
  void PaintPlayersInfo(HDC dc) override {
    if (!game) return;
    for (int i = 0; i < game->m_nPlayerCount; ++i) game->Seat(i)->PaintInfo(dc);
  }
  // The seats, then the wall as the game object paints it (lower tiles of
  // every stack first).
  void PaintGameScene(HDC dc) override {
    if (!game) return;
    for (int i = 0; i < game->m_nPlayerCount; ++i) game->Seat(i)->PaintTiles(dc);
    for (int i = 0; i < game->m_nPlayerCount; ++i) {
      CMahJongClientPlayer* p = game->Seat(i);
      const int n = p->GetWallStackCount();
      for (int upper = 0; upper < 2; ++upper) {
        for (int jj = 0; jj < n; ++jj) {
          const int j = p->m_nScreenSeat == 0 ? n - 1 - jj : jj;
          CMahJongClientTile* t = p->GetWallTile(j, upper);
          if (t && !t->IsAnimating()) t->Paint(dc);
        }
      }
    }
  }
  void PaintMeldChoices(HDC dc) override {
    for (CMeldChoice* panel : panels) panel->Draw(dc);
  }
  int AddAnimation(const ANIM_RECORD* record) override {
    ANIM_RECORD r = *record;
    ApplyFrameAnimationRule(&r, animate);
    {
      std::lock_guard<std::mutex> hold(lock);
      added.push_back(r);
    }
    return static_cast<int>(canvas->Add(&r));
  }
  void StartAnimation(int id) override { canvas->Restart(static_cast<uint32_t>(id)); }
  int GetScreenSeat(int seat) override {
    return game && seat >= 0 && seat < game->m_nPlayerCount ? static_cast<int>(game->Seat(seat)->m_nScreenSeat) : 0;
  }
  void InvalidateLayers(uint32_t layers) override { canvas->Invalidate(layers); }
  void PauseNetwork(int ms) override {
    std::lock_guard<std::mutex> hold(lock);
    pauses.push_back(ms);
  }
  void SetNetworkPause(int resume) override {
    std::lock_guard<std::mutex> hold(lock);
    netFlags.push_back(resume);
  }
  // Called on the render thread: recorded under a lock of its own.
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
    std::lock_guard<std::mutex> hold(lock);
    posts.push_back({msg, wParam, lParam});
  }
  void GetWindowSize(int* w, int* h) override {
    *w = width;
    *h = height;
  }
  // A stand-in face: a disc in the seat's colour on the copy of the table.
  bool DrawAvatar(int seat, HDC dc, int w, int h) override {
    static const COLORREF colours[4] = {RGB(200, 120, 90), RGB(90, 150, 210), RGB(220, 190, 90), RGB(150, 110, 200)};
    HBRUSH brush = CreateSolidBrush(colours[seat & 3]);
    HGDIOBJ old = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    Ellipse(dc, w / 6, h / 8, w - w / 6, h - h / 8);
    SelectObject(dc, oldPen);
    SelectObject(dc, old);
    DeleteObject(brush);
    return true;
  }
  int GetTargetEffectCount(int screenSeat) override { return screenSeat == effectSeat ? 2 : 0; }
  int GetTargetEffect(int, int index) override { return index == 0 ? PROP_EFFECT_DOUBLE : PROP_EFFECT_TORTOISE; }

  int Posted(uint32_t msg, uint32_t wParam, int32_t lParam) {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(std::count_if(posts.begin(), posts.end(), [&](const seattest::CSeatTestFrame::Post& p) {
      return p.msg == msg && p.wParam == wParam && p.lParam == lParam;
    }));
  }

  CGameTheme* theme = nullptr;
  CTableCanvas* canvas = nullptr;
  CSeatTestGame* game = nullptr;
  std::vector<CMeldChoice*> panels;
  TABLE_INFO info = {};
  bool animate = true;
  int width = 1024, height = 768;
  int effectSeat = -1;
  std::mutex lock;
  std::vector<ANIM_RECORD> added;
  std::vector<int> pauses, netFlags;
  std::vector<seattest::CSeatTestFrame::Post> posts;
};

class SeatsWineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_start = CurrentFolder();
    OleInitialize(NULL);
    g_resModule = LoadLibraryExA(VEKO_RES_MODULE, NULL, LOAD_LIBRARY_AS_DATAFILE);
    AfxSetResourceHandle(g_resModule);
  }

  // The theme, the canvas and its thread, a four-player game on them.
  void Open(int w, int h) {
    ASSERT_NE(HMODULE(NULL), g_resModule) << VEKO_RES_MODULE;
    ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str())) << GeneratedTheme();
    ASSERT_EQ(1, theme.Init(&canvas, w, h));
    wnd = LayerWindow::Create(0, 0, w, h, std::getenv("VEKO_SEATS_HOLD_MS") != nullptr);
    ASSERT_NE(HWND(NULL), wnd);
    frame.theme = &theme;
    frame.canvas = &canvas;
    frame.width = w;
    frame.height = h;
    LayerWindow::Layer() = &canvas;
    const RENDER_LAYER_PARAM p = CTableCanvas::MakeParam(wnd, &frame);
    ASSERT_EQ(1, canvas.Setup(&p));
    game = new CSeatTestGame(&frame);
    ASSERT_TRUE(game->Init(4));
    frame.game = game;
    // seat 0 is the own seat; 1 on the right, 2 on top, 3 on the left
    const int screens[4] = {3, 2, 1, 0};
    for (int i = 0; i < 4; ++i) game->Seat(i)->m_nScreenSeat = screens[i];
  }
  void TearDown() override {
    canvas.StopThread();
    for (CMeldChoice* panel : frame.panels) delete panel;
    frame.panels.clear();
    frame.game = nullptr;
    delete game;  // tiles leave the sprite list as they go
    game = nullptr;
    canvas.Uninit();
    LayerWindow::Layer() = nullptr;
    if (wnd) DestroyWindow(wnd);
    SetCurrentDirectoryA(g_start.c_str());
  }

  // A known own hand of these codes, arranged.
  CMahJongClientPlayer* OwnHand(const std::vector<uint32_t>& codes, int firstTile) {
    CMahJongClientPlayer* p = game->Seat(0);
    p->m_bHandKnown = 1;
    CSpriteListLock hold(&canvas);
    for (size_t i = 0; i < codes.size(); ++i) {
      CMahJongTile* t = game->TileWithCode(firstTile + static_cast<int>(i), codes[i]);
      p->AddDealtTiles(&t, 1);
    }
    p->ArrangeHand(0, 1);
    return p;
  }
  bool Idle(DWORD ms = 5000) {
    return PumpUntil(
        [&] {
          CSpriteListLock hold(&canvas);
          return canvas.GetCount() == 0;
        },
        ms);
  }
  void Redraw() {
    canvas.Invalidate(LAYER_BACKGROUND);
    PumpFor(250);
  }
  void Stage(const char* name, int w, int h) {
    Canvas shot(w, h, 0);
    canvas.Paint(shot.dc, 0, 0, 0, 0);
    SaveBmp(shot.dc, w, h, g_start + "\\" + name + (ScreenBits() <= 16 ? "-16bpp" : "") + ".bmp");
    if (const char* hold = std::getenv("VEKO_SEATS_HOLD_MS")) PumpFor(DWORD(std::atoi(hold)));
  }

  // The whole table drawn with the theme's image cache and again without
  // it shows the same pixels (the render thread stopped meanwhile, so that
  // running animations stay at their frame).
  void ExpectTheSameFrameWithoutTheImageCache(int w, int h) {
    canvas.StopThread();
    Canvas cached(w, h, 0), plain(w, h, 0);
    canvas.Render(LAYER_BACKGROUND, NULL);
    canvas.Paint(cached.dc, 0, 0, 0, 0);
    {
      CSpriteListLock hold(&canvas);
      theme.m_ImageCache.Enable(false);
    }
    canvas.Render(LAYER_BACKGROUND, NULL);
    canvas.Paint(plain.dc, 0, 0, 0, 0);
    {
      CSpriteListLock hold(&canvas);
      theme.m_ImageCache.Enable(true);
    }
    EXPECT_EQ("", Differences(ReadPixels(plain.dc, w, h), ReadPixels(cached.dc, w, h), w));
    ASSERT_TRUE(canvas.Start(&canvas, 31));
  }

  CGameTheme theme;
  CTableCanvas canvas;
  CSeatWineFrame frame;
  CSeatTestGame* game = nullptr;
  HWND wnd = NULL;
};

MELD_INFO MakeMeld(int type, uint32_t a, uint32_t b, uint32_t c, uint32_t d = 0) {
  MELD_INFO m = {};
  m.nType = type;
  const uint32_t codes[4] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) m.tiles[i].nCode = static_cast<int32_t>(codes[i]);
  return m;
}

// A bitmap's pixels read through a memory DC.
std::vector<COLORREF> Pixels(HBITMAP bitmap, int x, int y, int w, int h) {
  std::vector<COLORREF> px(static_cast<size_t>(w) * h);
  HDC mem = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(mem, bitmap);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) px[static_cast<size_t>(j) * w + i] = GetPixel(mem, x + i, y + j);
  SelectObject(mem, old);
  DeleteDC(mem);
  return px;
}

COLORREF Mix(COLORREF under, COLORREF over, int alpha) {
  auto ch = [&](int u, int o) { return (u * (255 - alpha) + o * alpha) / 255; };
  return RGB(ch(GetRValue(under), GetRValue(over)), ch(GetGValue(under), GetGValue(over)),
             ch(GetBValue(under), GetBValue(over)));
}

// The tile as the six steps compose it, computed here from the theme's
// pictures pixel by pixel, over a plain background.
std::vector<COLORREF> Reference(CGameTheme& theme, const CMahJongClientTile& tile, COLORREF background) {
  const int set = tile.GetImageSet();
  const int w = theme.m_aTileMetrics[set].width, h = theme.m_aTileMetrics[set].height;
  std::vector<COLORREF> body = Pixels(theme.m_ahTileBody[set], 0, 0, w, h);
  const std::vector<COLORREF> mask = Pixels(theme.m_ahTileBody[set], w, 0, w, h);
  const std::vector<COLORREF> wild = Pixels(theme.m_ahTileBody[set], 2 * w, 0, w, h);
  const std::vector<COLORREF> dim = Pixels(theme.m_ahTileBody[set], 3 * w, 0, w, h);
  const int fw = theme.m_aFaceCell[set].width, fh = theme.m_aFaceCell[set].height;
  const int yOffset = set == 3 ? theme.m_nFaceOffset3 : 0;
  const TILE_FACE_CELL cell = tile.GetFaceCell();
  if (theme.m_ahTileFace[set]) {
    const std::vector<COLORREF> face =
        Pixels(theme.m_ahTileFace[set], cell.nColumn * (fw + 1), cell.nRow * (fh + 1), fw, fh);
    for (int j = 0; j < fh; ++j)
      for (int i = 0; i < fw; ++i)
        if (2 + i < w && 2 + yOffset + j < h) body[(2 + yOffset + j) * w + 2 + i] = face[j * fw + i];
  }
  if (tile.IsHunTile())
    for (int k = 0; k < w * h; ++k) body[k] = Mix(body[k], wild[k], 60);
  if (!tile.m_bEnabled)
    for (int k = 0; k < w * h; ++k) body[k] = Mix(body[k], dim[k], 70);
  std::vector<COLORREF> out(static_cast<size_t>(w) * h);
  for (int k = 0; k < w * h; ++k) out[k] = (background & mask[k]) | body[k];
  return out;
}

TEST_F(SeatsWineTest, TileCompositionMatchesItsReference) {
  Open(1024, 768);
  canvas.StopThread();  // nothing else draws through the theme's DCs
  game->m_nHunTile = Code(2, 4);
  struct Case {
    int set;
    uint32_t code;
    uint32_t enabled;
  } cases[] = {
      {3, Code(0, 4), 1}, {7, Code(1, 7), 1}, {19, Code(3, 2), 1}, {16, Code(4, 1), 1},
      {3, Code(2, 4, 2), 1},  // wild: the third cell blended at 60
      {3, Code(0, 6), 0},     // dimmed: the fourth cell at 70
      {11, Code(0, 1), 1},    // face down: the body alone
      {5, 0, 1},              // no code: the hidden face
  };
  const COLORREF background = RGB(30, 110, 60);
  // On a 16-bit screen the pictures and the scratch DC keep 5 or 6 bits.
  const int tolerance = ScreenBits() <= 16 ? 10 : 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set << " code " << std::hex << c.code);
    CMahJongClientTile* tile = game->TileWithCode(0, c.code);
    tile->SetImageSet(c.set);
    tile->SetPos(7, 5);
    tile->m_bEnabled = c.enabled;
    const int w = theme.m_aTileMetrics[c.set].width, h = theme.m_aTileMetrics[c.set].height;
    Canvas out(w + 14, h + 10, background);
    tile->Paint(out.dc);
    const std::vector<COLORREF> want = Reference(theme, *tile, background);
    int off = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) off += !Near(GetPixel(out.dc, 7 + i, 5 + j), want[j * w + i], tolerance);
    EXPECT_LE(off, w * h / 200) << off << " of " << w * h << " pixels off";
    // Outside the tile the table stays.
    EXPECT_EQ(GetPixel(out.dc, 3, 2), background);
  }
}

TEST_F(SeatsWineTest, MarkAndSelectionShowOnTheTile) {
  Open(1024, 768);
  canvas.StopThread();
  CMahJongClientTile* tile = game->TileWithCode(0, Code(1, 3));
  tile->SetImageSet(3);
  tile->SetPos(0, 0);
  const int w = theme.m_aTileMetrics[3].width, h = theme.m_aTileMetrics[3].height;
  Canvas plain(w, h, 0), marked(w, h, 0), selected(w, h, 0), other(w, h, 0);
  tile->Paint(plain.dc);
  tile->m_nMark = 1;
  tile->Paint(marked.dc);
  tile->m_nMark = -1;
  tile->m_nSelection = 1;
  tile->Paint(selected.dc);
  tile->m_nSelection = 2;
  tile->Paint(other.dc);
  auto differ = [&](HDC a, HDC b) {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += !Near(GetPixel(a, x, y), GetPixel(b, x, y), 8);
    return n;
  };
  EXPECT_GT(differ(plain.dc, marked.dc), 20);
  EXPECT_GT(differ(plain.dc, selected.dc), 20);
  EXPECT_GT(differ(selected.dc, other.dc), 20);  // the two halves differ
}

// The theme's image cache draws what drawing straight from the theme's
// bitmaps draws, pixel for pixel: every image set with faces of each suit,
// the selection halves, seat marks, wild and dimmed tints, the second time
// (from the cache) as the first, onto a bitmap of the screen's format and
// onto a 32-bit section; and the keyed pictures of the seat icons, winds,
// effect icons and the information panel as the system's transparent blit
// draws them, also for a part reaching past its bitmap's edge.
TEST_F(SeatsWineTest, TheImageCacheDrawsWhatTheBitmapsDraw) {
  Open(1024, 768);
  canvas.StopThread();
  game->m_nHunTile = Code(2, 4);
  struct Look {
    uint32_t code, selection;
    int mark;
    uint32_t enabled;
  };
  std::vector<Look> looks;
  for (uint32_t code : {Code(0, 0), Code(1, 8), Code(2, 4), Code(3, 2), Code(4, 1), Code(5, 2), 0u})
    looks.push_back({code, 0, -1, 1});
  looks.push_back({Code(0, 5), 1, -1, 1});
  looks.push_back({Code(0, 5), 2, -1, 1});
  for (int mark = 0; mark < 4; ++mark) looks.push_back({Code(1, 1), 0, mark, 1});
  looks.push_back({Code(2, 4), 2, 1, 0});  // wild, dimmed, marked and selected at once
  looks.push_back({Code(1, 6), 0, -1, 0});
  struct Part {
    ThemeImageId id;
    int sx, sy, w, h;
  };
  std::vector<Part> parts;
  for (int cell = 0; cell < 4; ++cell) parts.push_back({TI_STATE, cell * 30, 0, 30, 30});
  for (int s = 0; s < 4; ++s) parts.push_back({ThemeImageId(TI_WIND0 + s), 0, 0, 30, 30});
  parts.push_back({TI_DOUBLESTATE, 0, 0, SEAT_EFFECT_ICON_SIZE, SEAT_EFFECT_ICON_SIZE});
  parts.push_back({TI_TORTOISESTATE, SEAT_EFFECT_ICON_SIZE, 0, SEAT_EFFECT_ICON_SIZE, SEAT_EFFECT_ICON_SIZE});
  parts.push_back({TI_MINIHELP, 0, 0, 0, 0});  // the whole panel
  parts.push_back({TI_MINIHELP, 20, 10, 4000, 60});  // past the edge
  auto paintAll = [&](HDC dc, bool keyedBySystem) {
    CSpriteListLock hold(&canvas);
    int x = 0, y = 0, row = 0;
    auto advance = [&](int w, int h) {
      if (x + w > 1000) x = 0, y += row, row = 0;
      const POINT at = {x, y};
      x += w + 1;
      row = std::max(row, h + 1);
      return at;
    };
    for (int set = 0; set < TILE_SET_COUNT; ++set)
      for (const Look& l : looks) {
        CMahJongClientTile* t = game->TileWithCode(0, l.code);
        t->SetImageSet(set);
        t->m_nSelection = l.selection;
        t->m_nMark = l.mark;
        t->m_bEnabled = l.enabled;
        const POINT at = advance(t->m_nW, t->m_nH);
        t->SetPos(at.x, at.y);
        t->Paint(dc);
      }
    for (const Part& p : parts) {
      HBITMAP b = theme.Bitmap(p.id);
      int w = p.w, h = p.h;
      if (!w) GetBitmapSize(b, &w, &h);
      const POINT at = advance(std::min(w, 300), h);
      if (keyedBySystem)
        DrawKeyedBitmapPart(dc, at.x, at.y, w, h, b, p.sx, p.sy, CTableCanvas::KEY, FALSE);
      else
        theme.TransparentBlt(dc, at.x, at.y, w, h, b, p.sx, p.sy, CTableCanvas::KEY);
    }
  };
  const int w = 1024, h = 768;
  for (int section = 0; section < 2; ++section) {
    SCOPED_TRACE(section ? "onto a 32-bit section" : "onto a bitmap of the screen's format");
    ScreenCanvas plain(w, h), first(w, h), second(w, h);
    std::unique_ptr<Canvas> plainSection, firstSection, secondSection;
    HDC plainDC = plain.dc, firstDC = first.dc, secondDC = second.dc;
    if (section) {
      plainSection.reset(new Canvas(w, h, 0));
      firstSection.reset(new Canvas(w, h, 0));
      secondSection.reset(new Canvas(w, h, 0));
      plainDC = plainSection->dc, firstDC = firstSection->dc, secondDC = secondSection->dc;
      for (HDC dc : {plainDC, firstDC, secondDC}) ScreenCanvas::Pattern(dc, w, h);
    }
    {
      CSpriteListLock hold(&canvas);
      theme.m_ImageCache.Enable(false);
    }
    paintAll(plainDC, true);
    {
      CSpriteListLock hold(&canvas);
      theme.m_ImageCache.Enable(true);
    }
    paintAll(firstDC, false);
    paintAll(secondDC, false);
    if (!section) {
      EXPECT_GT(theme.m_ImageCache.PageCount(), 0);
    }
    const std::vector<uint32_t> want = ReadPixels(plainDC, w, h);
    EXPECT_EQ("", Differences(want, ReadPixels(firstDC, w, h), w)) << "as first drawn";
    EXPECT_EQ("", Differences(want, ReadPixels(secondDC, w, h), w)) << "from the cache";
  }
}

TEST_F(SeatsWineTest, MovesRunOnTheRenderThreadToTheirSlots) {
  Open(1024, 768);
  std::vector<uint32_t> codes;
  for (int r = 0; r < 9; ++r) codes.push_back(Code(0, r));
  for (int r = 0; r < 4; ++r) codes.push_back(Code(2, r));
  CMahJongClientPlayer* own = OwnHand(codes, 0);
  // A draw from the wall into the drawn-tile slot.
  CMahJongClientTile* drawn = game->TileWithCode(60, Code(1, 4));
  drawn->SetImageSet(15);
  drawn->SetPos(500, theme.MainWnd.rcTileWall[3].top);
  {
    CSpriteListLock hold(&canvas);
    ASSERT_TRUE(own->AddDrawnTile(drawn, 0));
  }
  ASSERT_TRUE(Idle());
  int x, y;
  own->GetHandSlot(0, &x, &y);
  EXPECT_EQ(drawn->m_nX, x);
  EXPECT_EQ(drawn->m_nY, y);
  EXPECT_EQ(drawn->GetImageSet(), 3);
  EXPECT_EQ(frame.netFlags, std::vector<int>{0});
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 1);
  // A discard from the middle of the hand: the river, its sound, the hand
  // closed up by the chained re-arrangement.
  CMahJongClientTile* out = own->GetHandTile(4);
  {
    CSpriteListLock hold(&canvas);
    ASSERT_TRUE(own->Discard(out, 0));
  }
  ASSERT_EQ(frame.pauses.size(), 1u);
  EXPECT_GT(frame.pauses[0], 0);
  PumpFor(frame.pauses[0] / 2);
  Stage("seats-discard-flight", 1024, 768);  // the tile on its way, drawn by the sprite level
  ASSERT_TRUE(Idle());
  own->GetRiverSlot(0, &x, &y);
  EXPECT_EQ(out->m_nX, x);
  EXPECT_EQ(out->m_nY, y);
  EXPECT_EQ(out->GetImageSet(), 19);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 15), 1);
  for (int i = 0; i < own->GetHandCount(); ++i) {
    own->GetHandSlot(13 - i, &x, &y);
    EXPECT_EQ(own->GetHandTile(i)->m_nX, x) << i;
    EXPECT_FALSE(own->GetHandTile(i)->IsAnimating());
  }
}

// Draws and discards started while the render thread draws the table and
// while earlier moves still fly: nothing hangs, every tile lands in its
// slot, and every suspension of reading is lifted exactly once.
TEST_F(SeatsWineTest, MovesOverlappingOnTheRenderThreadLandAndResumeOnce) {
  Open(1024, 768);
  std::vector<uint32_t> codes;
  for (int r = 0; r < 9; ++r) codes.push_back(Code(0, r, 1));
  for (int r = 0; r < 4; ++r) codes.push_back(Code(1, r, 1));
  CMahJongClientPlayer* own = OwnHand(codes, 0);
  int next = 40;
  for (int round = 0; round < 24; ++round) {
    CMahJongClientTile* drawn = game->TileWithCode(next++, Code(2, round % 9, 1 + (round / 9) % 4));
    drawn->SetImageSet(15);
    drawn->SetPos(260 + 20 * (round % 18), theme.MainWnd.rcTileWall[3].top);
    {
      CSpriteListLock hold(&canvas);
      ASSERT_TRUE(own->AddDrawnTile(drawn, 0));
    }
    PumpFor(round % 3 == 0 ? 0 : 40 * (round % 4));  // sometimes before it lands
    CMahJongClientTile* out = own->GetHandTile((round * 5) % own->GetHandCount());
    {
      CSpriteListLock hold(&canvas);
      ASSERT_TRUE(own->Discard(out, 0));
    }
    if (round % 4 == 3) PumpFor(30);
    if (own->m_nRiverCount >= 20) {
      CSpriteListLock hold(&canvas);
      while (own->m_nRiverCount > 0) own->PopRiver();  // room in the river
    }
  }
  ASSERT_TRUE(Idle(10000));
  PumpFor(100);
  int suspended = 0, resumedAtOnce = 0;
  {
    std::lock_guard<std::mutex> hold(frame.lock);
    for (int f : frame.netFlags) (f ? resumedAtOnce : suspended) += 1;
  }
  EXPECT_EQ(suspended, 24);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0) + resumedAtOnce, suspended);
  ASSERT_EQ(own->GetHandCount(), 13);
  std::vector<uint32_t> sorted;
  for (int i = 0; i < 13; ++i) {
    int x, y;
    own->GetHandSlot(13 - i, &x, &y);
    EXPECT_EQ(own->GetHandTile(i)->m_nX, x) << i;
    EXPECT_EQ(own->GetHandTile(i)->m_nY, y) << i;
    sorted.push_back(own->GetHandTile(i)->m_nCode);
  }
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

TEST_F(SeatsWineTest, WithAnimationOffADrawTakesOneFrameAndStillLands) {
  Open(1024, 768);
  frame.animate = false;
  std::vector<uint32_t> codes;
  for (int r = 0; r < 9; ++r) codes.push_back(Code(1, r));
  for (int r = 0; r < 4; ++r) codes.push_back(Code(3, r));
  CMahJongClientPlayer* own = OwnHand(codes, 0);
  CMahJongClientTile* drawn = game->TileWithCode(60, Code(2, 2));
  drawn->SetImageSet(15);
  drawn->SetPos(300, theme.MainWnd.rcTileWall[3].top);
  {
    CSpriteListLock hold(&canvas);
    ASSERT_TRUE(own->AddDrawnTile(drawn, 0));
  }
  ASSERT_TRUE(Idle());
  {
    std::lock_guard<std::mutex> hold(frame.lock);
    ASSERT_FALSE(frame.added.empty());
    EXPECT_EQ(frame.added.back().nKind, static_cast<uint32_t>(ANIM_KIND_TILE_DRAW));
    EXPECT_EQ(frame.added.back().nFrameCount, 1u);
  }
  int x, y;
  own->GetHandSlot(0, &x, &y);
  EXPECT_EQ(drawn->m_nX, x);
  EXPECT_EQ(drawn->m_nY, y);
  EXPECT_EQ(frame.Posted(FRAME_MSG_NETWORK_PAUSE, 1, 0), 1);
  EXPECT_EQ(frame.Posted(FRAME_MSG_PLAY_SOUND, 5, 14), 1);
}

TEST_F(SeatsWineTest, PanelsPaintOnlyWhenActiveBrighterUnderThePointer) {
  Open(1024, 768);
  canvas.StopThread();
  game->m_nHunTile = Code(4, 2);
  CMeldChoice panel(game, &frame);
  BITMAP bm = {};
  ASSERT_TRUE(GetObjectA(theme.Bitmap(TI_SHOWGROUP0), sizeof bm, &bm));
  EXPECT_EQ(panel.m_nWidth, bm.bmWidth / 2);
  EXPECT_EQ(panel.m_nHeight, bm.bmHeight);
  const MELD_INFO kong = MakeMeld(MELD_CONCEALED_KONG, Code(4, 2, 1), Code(4, 2, 2), Code(4, 2, 3), Code(4, 2, 4));
  panel.Set(20, 20, &kong);
  const COLORREF table = RGB(20, 90, 50);
  auto changed = [&](HDC a, HDC b) {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 300; ++x) n += !Near(GetPixel(a, x, y), GetPixel(b, x, y), 6);
    return n;
  };
  Canvas empty(300, 200, table), inactive(300, 200, table), plain(300, 200, table), hovered(300, 200, table);
  panel.m_bActive = 0;
  panel.Draw(inactive.dc);
  EXPECT_EQ(changed(empty.dc, inactive.dc), 0);
  panel.Enable();
  panel.HitTest(0, 0);
  panel.Draw(plain.dc);
  panel.HitTest(30, 30);
  ASSERT_EQ(panel.m_bHover, 1);
  panel.Draw(hovered.dc);
  EXPECT_GT(changed(empty.dc, plain.dc), panel.m_nWidth * panel.m_nHeight / 3);
  EXPECT_GT(changed(plain.dc, hovered.dc), 0);
  // The 88-fan mark of a concealed kong of the wild tile.
  const ThemeRect& mark = theme.MainWnd.rc88FanIcon;
  Canvas bare(300, 200, table);
  const MELD_INFO exposed = MakeMeld(MELD_KONG, Code(4, 2, 1), Code(4, 2, 2), Code(4, 2, 3), Code(4, 2, 4));
  panel.Set(20, 20, &exposed);
  panel.Draw(bare.dc);
  int differ = 0;
  for (int y = 20 + mark.top; y < 20 + mark.bottom; ++y)
    for (int x = 20 + mark.left; x < 20 + mark.right; ++x) differ += !Near(GetPixel(bare.dc, x, y), GetPixel(hovered.dc, x, y), 24);
  EXPECT_GT(differ, mark.Width() * mark.Height() / 4);
}

TEST_F(SeatsWineTest, WithoutThePanelPictureAPanelStillShowsAndHits) {
  Open(1024, 768);
  canvas.StopThread();
  HBITMAP saved = theme.m_ahBitmap[TI_SHOWGROUP0];
  theme.m_ahBitmap[TI_SHOWGROUP0] = NULL;
  CMeldChoice panel(game, &frame);
  int w, h;
  panel.FallbackSize(&w, &h);
  EXPECT_EQ(panel.m_nWidth, w);
  EXPECT_GT(w, 0);
  const MELD_INFO pung = MakeMeld(MELD_PUNG, Code(1, 1, 1), Code(1, 1, 2), Code(1, 1, 3));
  panel.Set(10, 10, &pung);
  EXPECT_EQ(panel.HitTest(15, 15), 1);
  const COLORREF table = RGB(20, 90, 50);
  Canvas out(300, 200, table);
  panel.Draw(out.dc);
  EXPECT_FALSE(Near(GetPixel(out.dc, 12, 12), table, 6));
  theme.m_ahBitmap[TI_SHOWGROUP0] = saved;
}

// ---- a whole table in mid-hand


void SetName(CMahJongClientPlayer* p, const char* name, const char* id) {
  std::memset(p->m_szName, 0, sizeof p->m_szName);
  std::memset(p->m_szUserId, 0, sizeof p->m_szUserId);
  std::strncpy(p->m_szName, name, sizeof p->m_szName - 1);
  std::strncpy(p->m_szUserId, id, sizeof p->m_szUserId - 1);
}

class TableScreens : public SeatsWineTest, public ::testing::WithParamInterface<int> {};

TEST_P(TableScreens, AWholeTableInMidHand) {
  const bool large = GetParam() == 1024;
  const int w = large ? 1024 : 800, h = large ? 768 : 600;
  Open(w, h);
  canvas.StopThread();  // the table is built first, then drawn once
  game->m_nHunTile = Code(4, 0);  // red dragon wild
  frame.info.nFlags = TABLE_FLAG_SEAT_DRAWING;
  frame.effectSeat = 1;
  const char* names[4] = {"东方不败", "西门吹雪", "南宫问天", "北冥有鱼"};
  const char* ids[4] = {"player01", "guest2077", "tianxia", "yu_88"};
  for (int i = 0; i < 4; ++i) {
    CMahJongClientPlayer* p = game->Seat(i);
    SetName(p, names[i], ids[i]);
    p->m_nSeatWind = (i + 1) % 4;
    p->m_nMultiplier = 1 << (i + 1);
    p->m_nWallLength = 18;
    p->SetHighlight(0, 0);
  }
  game->Seat(1)->SetHighlight(0, 1);  // the seat whose turn it is
  game->FillWall();
  game->BreakWall(0, 7);

  SNAPSHOT_MSG s = {};
  s.nDealer = 1;  // in mid-hand: no countdown
  // own seat: 14 tiles in hand (a chow and a kong laid out), river 10
  const uint32_t own[8] = {Code(0, 1, 2), Code(0, 2, 2), Code(0, 3, 2), Code(2, 6, 1),
                           Code(2, 6, 2), Code(1, 8, 1), Code(4, 0, 2), Code(3, 2, 1)};
  s.anHandCount[0] = 8;
  for (int i = 0; i < 8; ++i) s.anOwnHand[i] = own[i];
  s.anMeldCount[0] = 2;
  s.melds[0][0] = MakeMeld(MELD_CHOW, Code(1, 2, 1), Code(1, 3, 1), Code(1, 4, 1));
  s.claims[0][0] = {Code(1, 3, 1), 3};
  s.melds[0][1] = MakeMeld(MELD_KONG, Code(2, 0, 1), Code(2, 0, 2), Code(2, 0, 3), Code(2, 0, 4));
  s.claims[0][1] = {Code(2, 0, 4), 2};
  s.anRiverCount[0] = 10;
  for (int i = 0; i < 10; ++i) s.anRiver[0][i] = Code(i % 3, (i * 4) % 9, 3);
  s.anFlowerCount[0] = 1;
  s.anFlowers[0][0] = Code(5, 1);
  // right: 13 in hand, river 12, two flowers, the banker
  s.anHandCount[1] = 13;
  s.anRiverCount[1] = 12;
  for (int i = 0; i < 12; ++i) s.anRiver[1][i] = Code((i + 1) % 3, (i * 2) % 9, 4);
  s.anFlowerCount[1] = 2;
  s.anFlowers[1][0] = Code(5, 3);
  s.anFlowers[1][1] = Code(6, 0);
  // top: a concealed kong, a river into its second layer, ready hand
  s.anHandCount[2] = 10;
  s.anMeldCount[2] = 1;
  s.melds[2][0] = MakeMeld(MELD_CONCEALED_KONG, Code(3, 3, 1), Code(3, 3, 2), Code(3, 3, 3));
  s.anRiverCount[2] = 30;
  for (int i = 0; i < 30; ++i) s.anRiver[2][i] = Code(i % 5 < 3 ? i % 3 : 3, i % 5 < 3 ? (i * 5) % 9 : i % 4, 1 + (i / 9) % 3);
  s.anReadyState[2] = 1;
  s.anDimIndex[2] = 26;
  // left: two pungs, in auto-play
  s.anHandCount[3] = 7;
  s.anMeldCount[3] = 2;
  s.melds[3][0] = MakeMeld(MELD_PUNG, Code(4, 1, 1), Code(4, 1, 2), Code(4, 1, 3));
  s.claims[3][0] = {Code(4, 1, 3), 0};
  s.melds[3][1] = MakeMeld(MELD_PUNG, Code(0, 8, 1), Code(0, 8, 2), Code(0, 8, 3));
  s.claims[3][1] = {Code(0, 8, 3), 2};
  s.anRiverCount[3] = 9;
  for (int i = 0; i < 9; ++i) s.anRiver[3][i] = Code(2 - i % 3, (i * 7) % 9, 2);
  s.anPlayerFlags[3] = PLAYER_FLAG_AUTOPLAY;
  {
    CSpriteListLock hold(&canvas);
    for (int i = 0; i < 4; ++i) game->Seat(i)->ApplySnapshot(s, 0);
    // The remaining wall at its stacks.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 18; ++j)
        for (int upper = 0; upper < 2; ++upper) game->Seat(i)->PlaceWallTile(upper, j, 0, 0);
  }
  // The own hand as a player holds it: the drawn tile beside it.
  CMahJongClientPlayer* me = game->Seat(0);
  ASSERT_EQ(me->GetHandCount(), 8);
  ASSERT_EQ(me->GetMeldCount(), 2);
  EXPECT_EQ(me->GetMeldTile(1, 3)->m_nMark, 1);  // came from seat 2, shown on top
  // Two meld choices offered, one of them a concealed kong of the wild tile.
  const MELD_INFO offers[2] = {
      MakeMeld(MELD_PUNG, Code(2, 6, 1), Code(2, 6, 2), Code(2, 6, 3)),
      MakeMeld(MELD_CONCEALED_KONG, Code(4, 0, 1), Code(4, 0, 2), Code(4, 0, 3), Code(4, 0, 4)),
  };
  for (int i = 0; i < 2; ++i) {
    CMeldChoice* panel = new CMeldChoice(game, &frame);
    const ThemePoint at = theme.MainWnd.ptShowGroup[1 + i];  // the places for two choices: 1 and 2
    panel->Set(at.x, at.y, &offers[i]);
    frame.panels.push_back(panel);
  }
  frame.panels[1]->HitTest(frame.panels[1]->m_nX + 5, frame.panels[1]->m_nY + 5);  // pointed at
  // The kong's fourth tile on its middle one, raised by set 19's step: 12 in
  // the large size class, 9 in the medium.
  EXPECT_EQ(theme.m_aTileMetrics[19].step, large ? 12 : 9);
  EXPECT_EQ(frame.panels[1]->GetTile(3)->m_nX, frame.panels[1]->GetTile(1)->m_nX);
  EXPECT_EQ(frame.panels[1]->GetTile(3)->m_nY, frame.panels[1]->GetTile(1)->m_nY - (large ? 12 : 9));

  ASSERT_TRUE(canvas.Start(&canvas, 31));
  Redraw();
  Stage(large ? "seats-table-L" : "seats-table-M", w, h);
  ExpectTheSameFrameWithoutTheImageCache(w, h);

  // The player effect at the left seat's last meld.
  CMahJongClientPlayer* left = game->Seat(3);
  uint32_t ms = 0;
  {
    CSpriteListLock hold(&canvas);
    ms = left->ShowPlayerEffect();
  }
  EXPECT_GT(ms, 0u);
  PumpFor(400);
  Stage(large ? "seats-effect-L" : "seats-effect-M", w, h);

  // The start of the next hand: the banker's countdown, no multipliers.
  frame.info.nFlags = 0;
  for (CMeldChoice* panel : frame.panels) panel->m_bActive = 0;
  game->Seat(1)->m_nBankerCountdown = 8;
  Redraw();
  Stage(large ? "seats-start-L" : "seats-start-M", w, h);

  // The hand's result: every hand revealed, sorted and laid down face up,
  // the winner's winning tile apart.
  {
    HAND_RESULT_MSG r = {};
    r.bWon = true;
    r.nWinner = 0;
    r.nWinTile = Code(3, 2, 1);
    for (int i = 0; i < 4; ++i) {
      CMahJongClientPlayer* p = game->Seat(i);
      r.anTileCount[i] = static_cast<size_t>(p->GetHandCount());
      for (int k = 0; k < p->GetHandCount(); ++k)
        r.anTiles[i][k] = i == 0 ? p->GetHandTile(k)->m_nCode : Code(k % 3, (k * 2 + i) % 9, 1 + (i + k) % 4);
    }
    CSpriteListLock hold(&canvas);
    for (int i = 0; i < 4; ++i) game->Seat(i)->SetHand(r);
  }
  Redraw();
  Stage(large ? "seats-result-L" : "seats-result-M", w, h);
  ExpectTheSameFrameWithoutTheImageCache(w, h);

  // What the pictures must show, checked on the front buffer.
  Canvas shot(w, h, 0);
  canvas.Paint(shot.dc, 0, 0, 0, 0);
  // the own drawn tile stands apart in slot 0
  int x0, y0, x1, y1;
  me->GetHandSlot(0, &x0, &y0);
  me->GetHandSlot(1, &x1, &y1);
  EXPECT_EQ(me->GetHandTile(7)->m_nX, x0);
  EXPECT_EQ(x0 - x1, theme.m_aTileMetrics[3].width + CMahJongClientPlayer::DRAWN_GAP);
  // the top seat's 28th river tile lies on the second layer
  CMahJongClientPlayer* top = game->Seat(2);
  EXPECT_EQ(top->GetRiverTile(27)->m_nY, top->GetRiverTile(0)->m_nY - theme.m_aTileMetrics[17].step);
  // every seat's state and tiles are somewhere on the table
  EXPECT_EQ(top->StateIconCell(), SEAT_ICON_READY);
  EXPECT_EQ(left->StateIconCell(), SEAT_ICON_AUTOPLAY);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < game->Seat(i)->GetHandCount(); ++k) {
      CMahJongClientTile* t = game->Seat(i)->GetHandTile(k);
      EXPECT_TRUE(t->m_nX >= 0 && t->m_nY >= 0 && t->m_nX + t->m_nW <= w && t->m_nY + t->m_nH <= h)
          << "seat " << i << " tile " << k << " at " << t->m_nX << "," << t->m_nY;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSizes, TableScreens, ::testing::Values(1024, 800));

}  // namespace
