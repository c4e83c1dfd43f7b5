// The game object's painting on the generated default theme: the wall of
// every seat, the last played tile over its shadow, the wild indicator and
// the round panel, drawn into a memory DC as the canvas would; the picture
// is kept as build/win32/screens/game_paint.bmp.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "client/GameTheme.h"
#include "client/MahJongClient.h"
#include "client/SpriteList.h"
#include "client/TableCanvas.h"
#include "client/tests/ClientWineSupport.h"
#include "client/tests/GameTestSupport.h"
#include "framework/afxwin.h"

using namespace gametest;
using namespace clienttest;

namespace {

const COLORREF FILL = RGB(0, 40, 0);

class CPaintFrame : public CStubClientFrame {
 public:
  CGameTheme* GetTheme() override { return theme; }
  const CThemeData* GetThemeData() override { return theme; }
  CSpriteList* GetSpriteList() override { return &list; }
  void LockSprites() override { list.Lock(); }
  void UnlockSprites() override { list.Unlock(); }
  int AddAnimation(const ANIM_RECORD* record) override { return static_cast<int>(list.Add(record)); }
  void StartAnimation(int id) override { list.Restart(static_cast<uint32_t>(id)); }
  CGameTheme* theme = nullptr;
  CSpriteList list;
};

// Pixels in r that differ from the fill.
int Painted(HDC dc, const ThemeRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; y += 2)
    for (int x = r.left; x < r.right; x += 2)
      if (!Near(GetPixel(dc, x, y), FILL, 8)) ++n;
  return n;
}

TEST(GamePaint, WallLastTileIndicatorAndRoundPanel) {
  const std::string start = CurrentFolder();
  CPaintFrame frame;
  CSender sender;
  CMahJongClient game(&frame);
  // The judge reads the fan-list file of the test's folder.
  MAHJONG_INIT_PARAM p = InitParam(&sender);
  ASSERT_EQ(1, game.InitInstance(&p));
  HMODULE res = LoadLibraryExA(VEKO_RES_MODULE, NULL, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(HMODULE(NULL), res) << VEKO_RES_MODULE;
  AfxSetResourceHandle(res);
  ASSERT_TRUE(SetCurrentDirectoryA(GeneratedTheme().c_str())) << GeneratedTheme();
  CTableCanvas canvas;
  CGameTheme theme;
  ASSERT_EQ(1, theme.Init(&canvas, 1024, 768));
  frame.theme = &theme;
  SeatTable(&game);  // seat 0 at the bottom
  BUILD_WALL_MSG wall;
  const int32_t stacks[4] = {17, 18, 17, 18};
  for (int i = 0; i < 4; ++i) wall.anStacks[i] = stacks[i];
  game.OnBuildWall(wall);
  // The wall's animations to their end: every wall tile at its place.
  for (int i = 0; i < 200 && frame.list.GetCount() > 0; ++i) frame.list.Advance(100);
  game.m_anReadyValue[1] = 1;
  game.BreakWall(0, 5);  // as the deal does
  WILD_TILE_MSG w = {true, 0, 0x221, 0x231};
  game.OnWildTile(w);
  for (int i = 0; i < 200 && frame.list.GetCount() > 0; ++i) frame.list.Advance(100);
  ASSERT_NE(nullptr, game.m_pHunIndicator);
  game.SetLastTile(1, 0x011, 0);

  Canvas c(1024, 768, FILL);
  {
    CSpriteLock lock(&frame);
    game.Paint(c.dc);
    game.PaintPlayersInfo(c.dc);
  }
  const char* b = std::getenv("VEKO_BINARY_DIR");
  if (b) {
    CreateDirectoryA((WinPath(b) + "\\screens").c_str(), nullptr);
    // The theme's images follow the screen's depth: one picture per depth.
    HDC screen = GetDC(NULL);
    const int bpp = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(NULL, screen);
    SaveBmp(c.dc, 1024, 768,
            WinPath(b) + (bpp == 16 ? "\\screens\\game_paint_16bpp.bmp" : "\\screens\\game_paint.bmp"));
  }
  for (int s = 0; s < 4; ++s) EXPECT_GT(Painted(c.dc, theme.MainWnd.rcTileWall[s]), 50) << "wall " << s;
  const int last = game.GetLastTileScreenSeat();
  ASSERT_NE(CLIENT_NO_SEAT, last);
  EXPECT_GT(Painted(c.dc, theme.MainWnd.rcDiscardTileShadow[last]), 20);
  const ThemePoint at = theme.MainWnd.ptDecideHunTile;
  const ThemeRect hun = {at.x, at.y, at.x + 20, at.y + 20};
  EXPECT_GT(Painted(c.dc, hun), 20);
  EXPECT_GT(Painted(c.dc, theme.MainWnd.rcRoundWind[0]), 10);
  SetCurrentDirectoryA(start.c_str());
}

}  // namespace
