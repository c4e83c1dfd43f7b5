// Measures the table canvas under Wine on the generated default theme: the
// render thread's CPU time while nothing moves, and the time of a full
// three-level frame and of a sprite-only tick of a synthetic full table
// (about 150 composed tiles, four player panels, 20 moving sprites) drawn
// through the theme's helpers.
//
//   wine render_measure.exe [idle seconds (30)] [frames (300)]
// Run with the theme folder (build/win32/theme) as the current folder.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/render/FrameTimes.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "tests/support/StubClientFrame.h"
#include "client/TableCanvas.h"
#include "framework/afxres.h"

namespace {

// One tile as the seats compose them: body and face in the scratch DC, the
// mask ANDed and the tile ORed onto the table.
void PaintTile(CGameTheme& theme, HDC dc, int set, int x, int y, int face) {
  const ThemeTileMetrics& m = theme.m_aTileMetrics[set];
  const ThemeFaceCell& f = theme.m_aFaceCell[set];
  // The body bitmap holds two pictures side by side: the tile at x 0 and its mask at x m.width.
  // The tile is put together in the scratch DC first, so the table is touched only by the two
  // final blits.
  theme.BitBlt(theme.m_hScratchDC, 0, 0, m.width, m.height, theme.m_ahTileBody[set], 0, 0, SRCCOPY);
  // A set without a face bitmap shows the bare body. Otherwise the face sheet is read as 9 columns
  // by 5 rows with one pixel between cells: face 12 is column 3, row 1, so its source starts at 3
  // * (f.width + 1), f.height + 1. Larger numbers wrap round, face 50 landing in column 5, row 0.
  if (theme.m_ahTileFace[set])
    theme.BitBlt(theme.m_hScratchDC, 2, 2, f.width, f.height, theme.m_ahTileFace[set], (face % 9) * (f.width + 1),
                 (face / 9 % 5) * (f.height + 1), SRCCOPY);
  // The AND must come before the OR: it blackens the tile's shape on the table and keeps the
  // pixels where the mask is white. Without it the tile's colours would mix with what lies below.
  theme.BitBlt(dc, x, y, m.width, m.height, theme.m_ahTileBody[set], m.width, 0, SRCAND);
  ::BitBlt(dc, x, y, m.width, m.height, theme.m_hScratchDC, 0, 0, SRCPAINT);
}

// One object plays both the frame that the canvas asks for its theme, table and painting, and the
// sink that moves and draws the 20 sprites.
class CMeasureFrame : public CStubClientFrame, public IAnimationSink {
 public:
  CGameTheme* GetTheme() override { return &theme; }
  const CThemeData* GetThemeData() override { return &theme; }
  CTableCanvas* GetCanvas() override { return &canvas; }
  CSpriteList* GetSpriteList() override { return &canvas; }
  CMahJongClient* GetGame() override { return reinterpret_cast<CMahJongClient*>(this); }
  const TABLE_INFO* GetTableInfo() override { return &info; }
  bool IsTableStarted() override { return true; }
  // four name plates: a blended panel, two lines of text
  void PaintPlayersInfo(HDC dc) override {
    // The memory DC belongs to the theme and is shared, so the bitmap it held is kept here and put
    // back after the four panels.
    HGDIOBJ old = SelectObject(theme.m_hMemDC, theme.Bitmap(TI_MINIHELP));
    for (int seat = 0; seat < 4; ++seat) {
      const ThemeRect& a = theme.MainWnd.rcAvatar[seat];
      theme.AlphaBlend(dc, a.left, a.top, 150, a.Height(), theme.m_hMemDC, 160, 0);
      SetTextColor(dc, RGB(240, 230, 200));
      TextOutA(dc, a.right + 4, a.top + 4, "\xCD\xE6\xBC\xD2", 4);
      TextOutA(dc, a.right + 4, a.top + 24, "12345", 5);
    }
    SelectObject(theme.m_hMemDC, old);
  }
  // about 150 tiles: four hands, four rivers, the walls
  void PaintGameScene(HDC dc) override {
    // Noted from inside the paint call, since main has no other way here to learn which thread
    // draws; main opens that thread to read its CPU time.
    renderThread = GetCurrentThreadId();
    const int handSet[4] = {0, 1, 2, 3}, riverSet[4] = {4, 5, 6, 7};
    // n is both the running count and the face number, so neighbouring tiles show different faces.
    // It ends at 4 * (13 + 12 + 12) = 148.
    int n = 0;
    for (int seat = 0; seat < 4; ++seat) {
      const ThemePoint p = theme.MainWnd.ptHandFirstTile[seat];
      const ThemeTileMetrics& hm = theme.m_aTileMetrics[handSet[seat]];
      // Odd seats lay their hand along x by the tile width, even seats down y by the set's step.
      // The walls below follow the same rule.
      for (int i = 0; i < 13; ++i, ++n)
        PaintTile(theme, dc, handSet[seat], p.x + (seat % 2 ? i * hm.width : 0), p.y + (seat % 2 ? 0 : i * hm.step),
                  n);
      const ThemeRect& r = theme.MainWnd.rcDiscardTile[seat];
      const ThemeTileMetrics& rm = theme.m_aTileMetrics[riverSet[seat]];
      // The river is two rows of six: tile 7 falls in column 1, row 1.
      for (int i = 0; i < 12; ++i, ++n)
        PaintTile(theme, dc, riverSet[seat], r.left + (i % 6) * rm.width, r.top + (i / 6) * rm.step, n);
      const ThemeRect& w = theme.MainWnd.rcTileWall[seat];
      const int wallSet = 9 + seat % 2;
      const ThemeTileMetrics& wm = theme.m_aTileMetrics[wallSet];
      for (int i = 0; i < 12; ++i, ++n)
        PaintTile(theme, dc, wallSet, w.left + (seat % 2 ? i * wm.width : 0), w.top + (seat % 2 ? 0 : i * wm.step), n);
    }
    tilesPainted = n;
  }
  void PaintMeldChoices(HDC) override {}
  void PaintTileHint(HDC) override {}
  const char* GetVersionText() override { return "1.00"; }
  const char* GetLaunchText() override { return "measure"; }
  const char* GetUserId() override { return "player01"; }
  bool IsLookOn() override { return false; }
  int PlayGameSound(int, int, int, int, uint32_t) override { return 0; }

  // the moving sprites: a tile flying across the table
  int OnAnimEvent(uint32_t, ANIM_RECORD* r) override {
    // The position follows from the frame and parameter alone, so no state is kept between events.
    // Frame 10 of sprite 2 gives x = 100 + (70 + 74) % 600 = 244 and y = 120 + (30 + 46) % 480 =
    // 196. The remainders keep x below 700 and y below 600, inside the 1024 by 768 window.
    r->nX = 100 + int((r->nFrame * 7 + r->nParam * 37) % 600);
    r->nY = 120 + int((r->nFrame * 3 + r->nParam * 23) % 480);
    return 0;
  }
  int DrawAnim(HDC dc, ANIM_RECORD* r) override {
    PaintTile(theme, dc, 4, r->nX, r->nY, int(r->nParam));
    return 1;
  }

  CGameTheme theme;
  CTableCanvas canvas;
  TABLE_INFO info = {};
  DWORD renderThread = 0;
  int tilesPainted = 0;
};

// The window procedure's only way to the canvas. It stays null while the window is being created,
// and WndProc then paints nothing.
CTableCanvas* g_canvas = nullptr;

LRESULT CALLBACK WndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a canvas, because they validate the window;
    // otherwise WM_PAINT would keep coming back.
    HDC dc = BeginPaint(wnd, &ps);
    if (g_canvas) g_canvas->Paint(dc, 0, 0, 0, 0);
    EndPaint(wnd, &ps);
    return 0;
  }
  // Claims the background as erased, so Windows does not fill it before the canvas paints.
  if (msg == WM_ERASEBKGND) return 1;
  return DefWindowProcA(wnd, msg, wp, lp);
}

void Pump(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
    // 32 ms. The check below also keeps ms - spent above zero for the wait.
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    // Wakes for a message or when the remaining time is up, so waiting costs almost no CPU and the
    // window still answers.
    MsgWaitForMultipleObjects(0, NULL, FALSE, ms - spent, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

double ThreadCpuMs(HANDLE thread) {
  FILETIME created, exited, kernel, user;
  if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1;
  const ULONGLONG k = (ULONGLONG(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime;
  const ULONGLONG u = (ULONGLONG(user.dwHighDateTime) << 32) | user.dwLowDateTime;
  // FILETIME counts units of 100 ns, so 10,000 make a millisecond: 25,000,000 units are 2500 ms.
  // Kernel and user time are added, as drawing spends both.
  return double(k + u) / 10000.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  OleInitialize(NULL);
  HMODULE res = LoadLibraryExA(VEKO_RES_MODULE, NULL, LOAD_LIBRARY_AS_DATAFILE);
  // Done before the theme's Init. If the module does not load, the program goes on with the
  // resource handle it had.
  if (res) AfxSetResourceHandle(res);

  // Static, so the canvas behind g_canvas and the sink the sprites point to live until the process
  // ends.
  static CMeasureFrame frame;
  if (!frame.theme.Init(&frame.canvas, 1024, 768)) {
    std::printf("the theme did not load (run in build/win32/theme)\n");
    return 1;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "RenderMeasure";
  RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, "RenderMeasure", "VEKO", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, NULL, NULL,
                             wc.hInstance, NULL);
  g_canvas = &frame.canvas;
  const RENDER_LAYER_PARAM p = CTableCanvas::MakeParam(wnd, &frame);
  if (!frame.canvas.Setup(&p)) {
    std::printf("the canvas did not start\n");
    return 1;
  }
  // Gives the render thread time for its first scene: tilesPainted and renderThread are read next
  // and stay 0 until PaintGameScene has run.
  Pump(500);
  std::printf("machine: %lu processors reported by the system\n", [] {
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return static_cast<unsigned long>(si.dwNumberOfProcessors);
  }());
  std::printf("tiles composed in the scene: %d\n", frame.tilesPainted);

  // 1. nothing moving
  HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, frame.renderThread);
  const double cpu0 = ThreadCpuMs(thread);
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  Pump(DWORD(idleSeconds) * 1000);
  QueryPerformanceCounter(&t1);
  const double cpu1 = ThreadCpuMs(thread);
  const double wall = Ms(t0, t1, f);
  // For example, 15 ms of CPU over 30 s of wall time prints as 0.050 %.
  std::printf("idle: render thread CPU %.1f ms over %.1f s = %.3f %% of one core\n", cpu1 - cpu0, wall / 1000,
              100.0 * (cpu1 - cpu0) / wall);

  // 2. 20 moving sprites, on the render thread, for the thread's own cost
  {
    // Holds the sprite list while all 20 are added. The block ends before the measurement starts,
    // since a lock still held would keep the render thread waiting.
    CSpriteListLock hold(&frame.canvas);
    for (int i = 0; i < 20; ++i) {
      ANIM_RECORD r = {};
      r.nLayer = 100;
      r.nInterval = 31;
      // At 31 ms a frame this count lasts for years, so no sprite finishes during the measurement.
      r.nFrameCount = 0xFFFFFFF0u;
      r.nMode = ANIM_MODE_LOOP;
      r.nKind = ANIM_KIND_TILE_DISCARD;
      // The parameter spreads the sprites out and picks the tile face each one draws.
      r.nParam = uint32_t(i);
      r.dwEventMask = ANIM_EVENT_FRAME;
      r.pSink = &frame;
      frame.canvas.Restart(frame.canvas.Add(&r));
    }
  }
  const double cpu2 = ThreadCpuMs(thread);
  QueryPerformanceCounter(&t0);
  Pump(5000);
  QueryPerformanceCounter(&t1);
  std::printf("20 moving sprites: render thread CPU %.1f ms over %.1f s = %.1f %% of one core\n",
              ThreadCpuMs(thread) - cpu2, Ms(t0, t1, f) / 1000, 100.0 * (ThreadCpuMs(thread) - cpu2) / Ms(t0, t1, f));
  CloseHandle(thread);

  // 3. frame times, drawn here with the thread stopped
  frame.canvas.StopThread();
  std::vector<double> full, sprites;
  for (int i = 0; i < frames; ++i) {
    QueryPerformanceCounter(&t0);
    // Drawn on this thread, so the two counter readings enclose the whole frame. The 20 sprites
    // are still in the list.
    frame.canvas.Render(LAYER_BACKGROUND, NULL);
    QueryPerformanceCounter(&t1);
    full.push_back(Ms(t0, t1, f));
  }
  for (int i = 0; i < frames; ++i) {
    QueryPerformanceCounter(&t0);
    // 31 ms equals the sprites' interval, so each tick moves them one frame before they are drawn.
    frame.canvas.Advance(31);
    frame.canvas.Render(LAYER_SPRITES, NULL);
    QueryPerformanceCounter(&t1);
    sprites.push_back(Ms(t0, t1, f));
  }
  Report("full three-level frame", full);
  Report("sprite-only tick (advance and draw)", sprites);
  frame.canvas.Invalidate(LAYER_BACKGROUND);
  InvalidateRect(wnd, NULL, FALSE);
  Pump(200);
  // The canvas was set up with this window, so it is shut down before the window is destroyed.
  frame.canvas.Uninit();
  DestroyWindow(wnd);
  return 0;
}
