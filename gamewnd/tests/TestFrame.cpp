/*
 * Gives window tests a real table frame to run against, with its theme, game, judge and balloon
 * tips, and helpers that read windows and bitmaps back as pixels. Controls under test call the
 * frame through its client interface; most of those calls are written as text such as
 * "ShowTip(...)" into one log, which tests query by name, while sent messages are also copied byte
 * for byte. Open has to succeed before anything is drawn, and Close undoes it in reverse
 * dependency order. Painting holds the sprite lock, since a render thread may use the same theme.
 * Pictures of the whole table are composed by laying the frame's pop-ups over its client area.
 */
#include "gamewnd/tests/TestFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/MsgHeader.h"
#include "tests/support/bmp_write.h"

namespace {

// MFC expects one application object in the process; constructing this one makes AfxGetApp()
// return it.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("VekoGameWndTest") {}
};

// The static local runs the lambda on the first call and skips it afterwards, so several frames in
// one test program share one application. The object is not deleted, so it outlives every frame.
void EnsureApp() {
  static CTestApp* app = [] {
    CTestApp* a = new CTestApp;
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE);
    return a;
  }();
  (void)app;
}

// Wine maps drive Z: to the Unix root by default, so "/a/b" becomes "Z:\a\b".
std::string WinPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

// An unset variable yields a path under Z:\nonexistent, because building a string from a null
// pointer is undefined.
std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  return WinPath(v ? v : "/nonexistent");
}

// Formats one log entry: Call("LButtonUp", 0, 5, 7) gives "LButtonUp(0,5,7)", with no spaces.
// Tests compare this text, so a change of format changes what they must expect.
template <typename... T>
std::string Call(const char* name, const T&... args) {
  std::ostringstream s;
  s << name << "(";
  int i = 0;
  ((s << (i++ ? "," : "") << args), ...);
  s << ")";
  return s.str();
}

// Streaming a null char pointer is undefined, so null strings are spelled out before they reach
// Call.
const char* Text(const char* t) { return t ? t : "(null)"; }

}  // namespace

// ---- pixels

namespace gwtest {

// The negative height makes the rows run top down, so index y * w + x addresses the pixel at x, y.
// At 32 bits a row needs no padding.
BITMAPINFO Dib32Info(int w, int h) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  return bi;
}

namespace {
// A 32-bit DIB pixel holds red in bits 16 to 23, while a COLORREF holds it in the low byte. So
// 0x00FF8000 is read as red 255, green 128, blue 0 and stored as 0x000080FF.
Pixels FromDib(const DWORD* px, int w, int h) {
  Pixels p;
  p.w = w;
  p.h = h;
  p.px.resize((size_t)w * h);
  for (size_t i = 0; i < p.px.size(); ++i) p.px[i] = RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF);
  return p;
}
}  // namespace

// Blits the client area into a 32-bit DIB section, whatever the screen depth, and converts that. A
// failed size query or an empty client area gives an empty Pixels.
Pixels GrabClient(HWND wnd) {
  RECT r;
  if (!::GetClientRect(wnd, &r) || r.right <= 0 || r.bottom <= 0) return Pixels();
  HDC src = ::GetDC(wnd);
  HDC mem = ::CreateCompatibleDC(src);
  BITMAPINFO bi = Dib32Info(r.right, r.bottom);
  void* bits = NULL;
  HBITMAP dib = ::CreateDIBSection(src, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, r.right, r.bottom, src, 0, 0, SRCCOPY);
  ::GdiFlush();
  // Copied out here because the bits belong to the DIB section and go away with it. The flush
  // before it makes sure the batched blit has reached that memory.
  Pixels p = FromDib(static_cast<const DWORD*>(bits), r.right, r.bottom);
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(wnd, src);
  return p;
}

// GetDIBits converts from the bitmap's own depth to 32 bits. It requires that the bitmap is not
// selected into a device context, which is why Canvas::Read takes its bitmap out first.
Pixels BitmapPixels(HBITMAP bitmap) {
  BITMAP bm;
  if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return Pixels();
  BITMAPINFO bi = Dib32Info(bm.bmWidth, bm.bmHeight);
  std::vector<DWORD> raw((size_t)bm.bmWidth * bm.bmHeight);
  HDC screen = ::GetDC(NULL);
  ::GetDIBits(screen, bitmap, 0, bm.bmHeight, raw.data(), &bi, DIB_RGB_COLORS);
  ::ReleaseDC(NULL, screen);
  return FromDib(raw.data(), bm.bmWidth, bm.bmHeight);
}

Canvas::Canvas(int w, int h, COLORREF fill) {
  HDC screen = ::GetDC(NULL);
  dc.Attach(::CreateCompatibleDC(screen));
  // Made compatible with the screen and not with the new memory context, which still holds a
  // monochrome 1 by 1 bitmap and would yield a monochrome canvas.
  bitmap = ::CreateCompatibleBitmap(screen, w, h);
  ::ReleaseDC(NULL, screen);
  old = ::SelectObject(dc.m_hDC, bitmap);
  HBRUSH b = ::CreateSolidBrush(fill);
  RECT all = {0, 0, w, h};
  ::FillRect(dc.m_hDC, &all, b);
  ::DeleteObject(b);
}

// The bitmap is deselected before it is deleted, and Detach takes the handle away from the wrapper
// so that the context is deleted once.
Canvas::~Canvas() {
  ::SelectObject(dc.m_hDC, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc.Detach());
}

// Swaps the original bitmap in for the time of the read and then selects the canvas again, so
// drawing can go on afterwards.
Pixels Canvas::Read() const {
  ::SelectObject(dc.m_hDC, old);
  Pixels p = BitmapPixels(bitmap);
  ::SelectObject(dc.m_hDC, bitmap);
  return p;
}

// The tolerances cover what a 5-6-5 screen drops: three low bits of red and blue (up to 7) and two
// of green (up to 3). Exact comparison would fail at 16 bits per pixel.
bool Near(COLORREF a, COLORREF b) {
  return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 8 && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 4 &&
         std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 8;
}

// The rectangle is clipped to the picture first, so one that hangs over an edge or lies outside is
// allowed and counts just the overlap.
int CountNear(const Pixels& p, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = std::max(0L, r.top); y < std::min<LONG>(p.h, r.bottom); ++y)
    for (int x = std::max(0L, r.left); x < std::min<LONG>(p.w, r.right); ++x) n += Near(p.At(x, y), c);
  return n;
}

int Depth() {
  HDC dc = ::GetDC(NULL);
  const int bpp = ::GetDeviceCaps(dc, BITSPIXEL);
  ::ReleaseDC(NULL, dc);
  return bpp;
}

// Handles what is queued for this thread's windows and returns once the queue is empty; it does
// not wait for later messages or timers.
void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// Clips the rectangle to the picture; with no overlap the width or height becomes 0 and the result
// has no pixels.
Pixels Crop(const Pixels& p, RECT r) {
  r.left = std::max(0L, r.left);
  r.top = std::max(0L, r.top);
  r.right = std::min<LONG>(p.w, r.right);
  r.bottom = std::min<LONG>(p.h, r.bottom);
  Pixels out;
  out.w = std::max(0L, r.right - r.left);
  out.h = std::max(0L, r.bottom - r.top);
  out.px.resize((size_t)out.w * out.h);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) out.At(x, y) = p.At(r.left + x, r.top + y);
  return out;
}

// Magenta is the key colour Open uses to cut the frame's shape, so pixels of it in a finished
// picture show where the key was drawn instead of left out.
int CountMagenta(const Pixels& p) {
  int n = 0;
  for (COLORREF c : p.px) n += Near(c, RGB(255, 0, 255));
  return n;
}

// Writes to screens\bpp<depth>\<name>.bmp below the binary folder, so runs at 16 and 32 bits keep
// separate pictures. CreateDirectory makes one level at a time, hence root first; a folder that
// already exists does no harm, and the result is that of the file write.
bool WriteScreen(const char* name, const Pixels& sheet) {
  const std::string root = EnvPath("VEKO_BINARY_DIR") + "\\screens";
  char dir[MAX_PATH];
  std::snprintf(dir, sizeof dir, "%s\\bpp%d", root.c_str(), Depth());
  ::CreateDirectoryA(root.c_str(), NULL);
  ::CreateDirectoryA(dir, NULL);
  const std::string path = std::string(dir) + "\\" + name + ".bmp";
  return veko_test::WriteBmp24(path, sheet.w, sheet.h, [&](int x, int y) { return sheet.At(x, y); });
}

// With pump false, posted messages stay in the queue, so a caller can take a picture without
// letting the window under test go on to its next state.
Pixels ComposeTable(HWND frame, bool pump) {
  // every window painted first
  ::RedrawWindow(frame, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (pump) Pump();
  Pixels sheet = GrabClient(frame);
  {
    // the desktop (dark grey) where the frame is cut away
    HRGN own = ::CreateRectRgn(0, 0, 0, 0);
    // ERROR means that no region is set, and then the picture stays whole. The region is in window
    // coordinates, which equal client coordinates for a frame without borders.
    if (::GetWindowRgn(frame, own) != ERROR)
      for (int y = 0; y < sheet.h; ++y)
        for (int x = 0; x < sheet.w; ++x)
          if (!::PtInRegion(own, x, y)) sheet.At(x, y) = RGB(48, 48, 48);
    ::DeleteObject(own);
  }
  // Screen position of the sheet's top left pixel, used below to turn pop-up positions into sheet
  // positions.
  POINT origin = {0, 0};
  ::ClientToScreen(frame, &origin);
  // the frame's visible pop-ups, bottom of the z-order first
  std::vector<HWND> popups;
  // (also those owned by a pop-up of the frame: a dialog run from one)
  auto ownedByFrame = [&](HWND w) {
    // Follows the owner chain upwards until it meets the frame or runs out of owners.
    for (HWND o = ::GetWindow(w, GW_OWNER); o; o = ::GetWindow(o, GW_OWNER))
      if (o == frame) return true;
    return false;
  };
  // The walk goes from the top of the z-order down, and inserting at the front reverses it, so
  // higher windows are laid on later and cover the lower ones.
  for (HWND w = ::GetWindow(frame, GW_HWNDFIRST); w; w = ::GetWindow(w, GW_HWNDNEXT))
    if (ownedByFrame(w) && ::IsWindowVisible(w)) popups.insert(popups.begin(), w);
  for (HWND w : popups) {
    ::UpdateWindow(w);
    RECT r;
    ::GetWindowRect(w, &r);
    const Pixels p = GrabClient(w);
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    const bool shaped = ::GetWindowRgn(w, rgn) != ERROR;
    int alpha = 255;
    COLORREF key = 0;
    DWORD flags = 0;
    BYTE layered = 255;
    // The alpha byte counts just when LWA_ALPHA is set. If the attributes cannot be read, the
    // window is treated as opaque.
    if ((::GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) && ::GetLayeredWindowAttributes(w, &key, &layered, &flags) &&
        (flags & LWA_ALPHA))
      alpha = layered;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        // With the frame's origin at screen x 100 and a pop-up at 130, the pop-up's pixel 5 lands
        // at sheet x 35. Pixels that fall outside the sheet are skipped.
        const int sx = r.left - origin.x + x, sy = r.top - origin.y + y;
        if (sx < 0 || sy < 0 || sx >= sheet.w || sy >= sheet.h) continue;
        if (shaped && !::PtInRegion(rgn, x, y)) continue;
        const COLORREF a = p.At(x, y), b = sheet.At(sx, sy);
        // Blends by weight: at alpha 153, 200 over 100 gives (200 * 153 + 100 * 102) / 255 = 160.
        // At 255 the pop-up's colour is taken unchanged.
        auto mix = [&](int ca, int cb) { return (ca * alpha + cb * (255 - alpha)) / 255; };
        sheet.At(sx, sy) = RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                               mix(GetBValue(a), GetBValue(b)));
      }
    ::DeleteObject(rgn);
  }
  return sheet;
}

}  // namespace gwtest

// ---- the frame

BEGIN_MESSAGE_MAP(CTestFrame, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CLOSE()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CTestFrame::CTestFrame() : m_szUserName(), m_winCheck(), m_settings(), m_table(), m_aPlayerInfo() {
  ::InitializeCriticalSection(&m_lock);
  // The same text as the name Open gives to seat 3, which makes that the own seat.
  std::snprintf(m_szUserName, sizeof m_szUserName, "%s", "我自己");
}

CTestFrame::~CTestFrame() {
  // Runs before the lock is deleted, because windows still open may take it. After an earlier
  // Close its checks find nothing left to undo.
  Close();
  ::DeleteCriticalSection(&m_lock);
}

// The steps depend on each other: the theme must be loaded before the window exists, because the
// window is created visible and OnPaint draws from the theme. A failure returns FALSE with the
// earlier steps still in place, and Close releases them.
BOOL CTestFrame::Open(int width, int height) {
  EnsureApp();
  char here[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, here);
  // Kept so that the working folder can be put back after the theme has loaded from its own
  // folder.
  m_strWorkDir = here;
  m_hRes = ::LoadLibraryA(VEKO_RES_MODULE);
  EXPECT_TRUE(m_hRes != NULL) << VEKO_RES_MODULE;
  if (!m_hRes) return FALSE;
  // Makes MFC look up its resources in this module instead of in the test program.
  AfxSetResourceHandle(m_hRes);

  // The theme loads from the generated default theme's folder.
  const std::string themeDir = EnvPath("VEKO_BINARY_DIR") + "\\theme";
  ::SetCurrentDirectoryA(themeDir.c_str());
  // The result is checked after the folder has been restored, so a failed load does not leave the
  // process in the theme's folder.
  const int themeOk = m_theme.Init(NULL, width, height);
  ::SetCurrentDirectoryA(m_strWorkDir.c_str());
  EXPECT_EQ(1, themeOk) << themeDir;
  if (themeOk != 1) return FALSE;

  // The judge reads .\fans.dat from the test's own folder.
  const std::string fans = EnvPath("VEKO_SOURCE_DIR") + "\\assets\\fans.dat";
  ::CopyFileA(fans.c_str(), (m_strWorkDir + "\\fans.dat").c_str(), FALSE);
  MAHJONG_INIT_PARAM param;
  std::memset(&param, 0, sizeof param);
  param.nGameType = 1;
  param.nPlayerCount = 4;
  param.nTileSet = TILESET_CHARACTERS | TILESET_BAMBOO | TILESET_DOTS | TILESET_WINDS | TILESET_DRAGONS;
  param.nGrabHalf = 2;
  param.nGrabRounds = 3;
  // Needs the fans.dat copied above. A failure here is reported, but Open goes on.
  EXPECT_EQ(1, m_game.InitInstance(&param));
  static const char* const kNames[4] = {"东家小王", "南家阿丽", "西家老张", "我自己"};
  // Gives each seat distinct values, so a mixed-up seat shows in a test: money runs 1000, 2000,
  // 3000, 4000 and the voice alternates 0, 1, 0, 1.
  for (int seat = 0; seat < 4; ++seat) {
    PLAYER_INFO& info = m_aPlayerInfo[seat];
    std::snprintf(info.szUserId, sizeof info.szUserId, "%s", kNames[seat]);
    std::snprintf(info.szName, sizeof info.szName, "%s", kNames[seat]);
    info.nVoice = seat & 1;
    info.nMoney = 1000 * (seat + 1);
    info.nBalance2 = 500;
    info.nKept = 20;
    if (CMahJongPlayer* p = m_game.GetPlayer(seat)) p->SetInfo(&info);
  }
  m_table.nMsgId = GM_TABLE_INFO;
  m_table.nMsgLength = sizeof m_table - 8;
  m_settings.EnableSound = 1;
  m_settings.EnableAnimate = 1;
  m_settings.ShowItemTip = 1;

  LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(NULL, IDC_ARROW), 0, 0);
  // A pop-up without borders at 0, 0: its client area has the full width and height, so theme
  // coordinates serve directly as client coordinates.
  if (!CreateEx(0, cls, "VEKO 牌桌", WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, width, height, NULL, NULL)) {
    ADD_FAILURE() << "the frame window";
    return FALSE;
  }
  AfxGetApp()->m_pMainWnd = this;
  {
    // shaped by its background as the table frame is
    CSpriteLock lock(this);
    // Done under the sprite lock, like the painting, because it reads a theme bitmap.
    m_theme.SetWindowRgnFromBitmap(m_hWnd, m_theme.Bitmap(TI_MAINBACK), 20, RGB(255, 0, 255));
  }
  if (!CreateTips()) {
    ADD_FAILURE() << "the balloon tips";
    return FALSE;
  }
  UpdateWindow();
  // Lets the messages from window creation run out, so a test starts from a painted, settled
  // frame.
  gwtest::Pump();
  return TRUE;
}

// Tips go before the frame that owns them, and the theme's module goes last. Each step checks that
// its object exists, so Close also fits a half-finished Open or a second call.
void CTestFrame::Close() {
  for (CBalloonTip& tip : m_aSeatTip)
    if (tip.m_hWnd) tip.DestroyWindow();
  if (m_generalTip.m_hWnd) m_generalTip.DestroyWindow();
  if (m_hWnd) DestroyWindow();
  // The application must not keep a pointer to a destroyed frame, but another frame that has since
  // become the main window is left alone.
  if (AfxGetApp() && AfxGetApp()->m_pMainWnd == this) AfxGetApp()->m_pMainWnd = NULL;
  if (m_game.m_nPlayerCount) m_game.ExitInstance();
  if (m_hRes) {
    // Reset before the module is unloaded, so MFC holds no handle to a freed library.
    AfxSetResourceHandle(NULL);
    ::FreeLibrary(m_hRes);
    m_hRes = NULL;
  }
}

BOOL CTestFrame::CreateTips() {
  // The seat bubbles: 8000 ms, a click hides them, opacity 60 %; the
  // general tip: opacity 80 % and the normal font, its show time and
  // click set per showing.
  for (int i = 0; i < 5; ++i) {
    // Indexes 0 to 3 are the seat bubbles and 4 is the general tip.
    CBalloonTip& tip = i < 4 ? m_aSeatTip[i] : m_generalTip;
    if (!tip.Create(this)) return FALSE;
    if (i < 4) {
      tip.SetShowTime(8000);
      tip.SetClickHides(1);
    }
    tip.m_crText = 0x282828;
    tip.SetOpacity(i < 4 ? 60 : 80);
    tip.SetPointer(12, 8);
    tip.SetMinSize(150, 60);
    tip.SetMaxSize(150, 300);
    if (i == 4) tip.SelectFont(0);
  }
  return TRUE;
}

// The index picks the theme's points directly, without GetScreenSeat, so the caller passes a place
// on the screen. Values outside 0 to 3 are ignored.
void CTestFrame::ShowSeatChat(int s, const char* text) {
  if (s < 0 || s > 3) return;
  const ThemePoint& at = m_theme.MainWnd.ptShow[s];
  const ThemePoint& tail = m_theme.MainWnd.ptTail[s];
  m_aSeatTip[s].ShowTip(text, at.x, at.y, tail.x, tail.y, s == 2 ? 1 : 0);
}

// Returns the matching entries in the order they were logged. The bracket after the name must
// match too, so "AddTool" does not pick up "AddToolRect(...)".
std::vector<std::string> CTestFrame::Calls(const char* name) const {
  std::vector<std::string> out;
  const size_t n = std::strlen(name);
  for (const std::string& c : m_calls)
    if (c.compare(0, n, name) == 0 && c.size() > n && c[n] == '(') out.push_back(c);
  return out;
}

// Copies the bytes, so the sender may reuse its buffer. The length comes from the message's own
// header, which must therefore be filled in truthfully. A null message is kept as an empty entry,
// so that the calls can still be counted.
void CTestFrame::KeepMessage(std::vector<std::vector<uint8_t>>* into, const void* msg) {
  const uint8_t* m = static_cast<const uint8_t*>(msg);
  if (!m) {
    into->emplace_back();
    return;
  }
  into->emplace_back(m, m + (size_t)MsgTotal(m));
}

// Saves the window with the given margins around it, but counts magenta over the whole table.
int CTestFrame::ShootAround(HWND wnd, const char* name, int left, int top, int right, int bottom) {
  RECT r;
  ::GetWindowRect(wnd, &r);
  const gwtest::Pixels table = Compose(false);
  // These are screen coordinates used on a client-area picture; they agree because Open places the
  // borderless frame at 0, 0.
  RECT area = {r.left - left, r.top - top, r.right + right, r.bottom + bottom};
  EXPECT_TRUE(gwtest::WriteScreen(name, gwtest::Crop(table, area))) << name;
  return gwtest::CountMagenta(table);
}

gwtest::Pixels CTestFrame::Compose(bool pump) { return gwtest::ComposeTable(m_hWnd, pump); }

// ---- window

void CTestFrame::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // Declared after the paint context, so it is released before painting ends; it keeps the render
  // thread off the theme meanwhile.
  CSpriteLock lock(this);
  m_theme.BitBlt(dc.m_hDC, 0, 0, r.Width(), r.Height(), m_theme.Bitmap(TI_MAINBACK), 0, 0, SRCCOPY);
  // the avatars (the avatar control's place): a framed plate with the name
  HBRUSH plate = ::CreateSolidBrush(RGB(0x1A, 0x33, 0x2C));
  HPEN rim = ::CreatePen(PS_SOLID, 1, RGB(0xC8, 0xA0, 0x50));
  HGDIOBJ oldBrush = ::SelectObject(dc.m_hDC, plate), oldPen = ::SelectObject(dc.m_hDC, rim);
  HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, m_theme.m_hFont);
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  ::SetTextColor(dc.m_hDC, RGB(0xF0, 0xE0, 0xB0));
  for (int seat = 0; seat < 4; ++seat) {
    // Plates are placed by screen seat, while names are stored by game seat. The rectangle is a
    // copy, as DrawText takes a writable one.
    RECT a = *AsRect(m_theme.MainWnd.rcAvatar[GetScreenSeat(seat)]);
    ::RoundRect(dc.m_hDC, a.left, a.top, a.right, a.bottom, 8, 8);
    ::DrawTextA(dc.m_hDC, m_aPlayerInfo[seat].szName, -1, &a, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  ::SelectObject(dc.m_hDC, oldFont);
  ::SelectObject(dc.m_hDC, oldPen);
  ::SelectObject(dc.m_hDC, oldBrush);
  ::DeleteObject(rim);
  ::DeleteObject(plate);
}

// Claims the erase as done, since OnPaint covers the whole client area; erasing first would
// flicker.
BOOL CTestFrame::OnEraseBkgnd(CDC*) { return TRUE; }

// The base handler is not called, so a close request is logged and the window stays open for the
// test to inspect.
void CTestFrame::OnClose() { Record("Close()"); }

void CTestFrame::OnLButtonUp(UINT nFlags, CPoint p) { Record(Call("LButtonUp", nFlags, p.x, p.y)); }

void CTestFrame::OnRButtonUp(UINT nFlags, CPoint p) { Record(Call("RButtonUp", nFlags, p.x, p.y)); }

BOOL CTestFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  Record(Call("Command", LOWORD(wParam), HIWORD(wParam)));
  // Passed on after logging, so normal command routing still takes place.
  return CWnd::OnCommand(wParam, lParam);
}

// ---- IClientFrame

void CTestFrame::LockSprites() {
  ::EnterCriticalSection(&m_lock);
  // Both counters change while the lock is held, so threads cannot disturb each other's counts.
  // The depth can exceed 1, as a critical section lets its owner enter again.
  ++m_nLockDepth;
  ++m_nLocks;
}

void CTestFrame::UnlockSprites() {
  --m_nLockDepth;
  ::LeaveCriticalSection(&m_lock);
}

int CTestFrame::PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) {
  Record(Call("PlayGameSound", group, id, variant, pack, flags));
  return 1;
}

int CTestFrame::SendGameMsg(const void* msg) {
  const uint8_t* m = static_cast<const uint8_t*>(msg);
  char id[16];
  std::snprintf(id, sizeof id, "0x%X", m ? MsgId(m) : 0);
  Record(Call("SendGameMsg", id, m ? MsgLength(m) : 0));
  // When looking on, the attempt is logged, but no message is kept and 0 is returned.
  if (m_bLookOn) return 0;
  KeepMessage(&m_gameMsgs, msg);
  return m_nSendResult;
}

void CTestFrame::ShowTip(const char* text, int atCursor, int showTimeMs, int clickHides) {
  Record(Call("ShowTip", Text(text), atCursor, showTimeMs, clickHides));
  if (!m_generalTip.m_hWnd) return;
  if (!text) {
    m_generalTip.Hide();
    return;
  }
  // A show time of 0 stands for 6000 ms.
  m_generalTip.SetShowTime(showTimeMs == 0 ? 6000 : showTimeMs);
  POINT at = {m_theme.Item.ptTipPos.x, m_theme.Item.ptTipPos.y};
  if (atCursor == 1) {
    ::GetCursorPos(&at);
    // The cursor position arrives in screen coordinates, whereas the theme's default position is
    // already relative to the frame.
    ScreenToClient(&at);
  }
  m_generalTip.SetClickHides(clickHides);
  m_generalTip.SetAtCursor(atCursor);
  m_generalTip.ShowTip(text, at.x, at.y, at.x, at.y, 0);
}

void CTestFrame::ShowHelpTopic(int fan) { Record(Call("ShowHelpTopic", fan)); }
void CTestFrame::OpenWebPage1() { Record("OpenWebPage1()"); }
void CTestFrame::OpenWebPage2() { Record("OpenWebPage2()"); }
void CTestFrame::DoExchangeDialog() { Record("DoExchangeDialog()"); }

int CTestFrame::AddAnimation(const ANIM_RECORD*) {
  Record("AddAnimation()");
  // The call was logged just before, so the first id is 1, the next 2, and so on while the log is
  // not cleared.
  return (int)Calls("AddAnimation").size();
}

void CTestFrame::StartAnimation(int id) { Record(Call("StartAnimation", id)); }

int CTestFrame::GetScreenSeat(int seat) { return seat >= 0 && seat < 4 ? m_anScreenSeat[seat] : 0; }

void CTestFrame::InvalidateLayers(uint32_t layers) {
  char bits[16];
  std::snprintf(bits, sizeof bits, "0x%X", layers);
  Record(Call("InvalidateLayers", bits));
}

void CTestFrame::ClearSeatHighlight(int seat, int on) { Record(Call("ClearSeatHighlight", seat, on)); }
void CTestFrame::ResetActionPanel() { Record("ResetActionPanel()"); }

CItemDlgYesno* CTestFrame::GetPropConfirmWnd() {
  Record("GetPropConfirmWnd()");
  return NULL;
}

void CTestFrame::ShowFanHelperButton(int show) { Record(Call("ShowFanHelperButton", show)); }

void CTestFrame::AddTool(HWND wnd, const char* text, HWND notify) {
  Record(Call("AddTool", (void*)wnd, Text(text), (void*)notify));
}

// Handles are logged as addresses, which differ between runs. A null rectangle reads as four
// zeros.
void CTestFrame::AddToolRect(HWND wnd, int id, const RECT* r, const char* text, HWND notify) {
  Record(Call("AddToolRect", (void*)wnd, id, r ? r->left : 0, r ? r->top : 0, r ? r->right : 0, r ? r->bottom : 0,
              Text(text), (void*)notify));
}

void CTestFrame::UpdateTool(HWND wnd, int id, const RECT* r, HBITMAP picture, HWND notify) {
  Record(Call("UpdateTool", (void*)wnd, id, r ? r->left : 0, r ? r->top : 0, r ? r->right : 0, r ? r->bottom : 0,
              (void*)picture, (void*)notify));
}

void CTestFrame::RemoveWindowTools(HWND wnd, int id) { Record(Call("RemoveWindowTools", (void*)wnd, id)); }

int CTestFrame::SendSocketMsg(const void* msg) {
  const uint8_t* m = static_cast<const uint8_t*>(msg);
  char id[16];
  std::snprintf(id, sizeof id, "0x%X", m ? MsgId(m) : 0);
  Record(Call("SendSocketMsg", id, m ? MsgLength(m) : 0));
  // Kept even when looking on, unlike in SendGameMsg.
  KeepMessage(&m_socketMsgs, msg);
  return m_nSendResult;
}

int CTestFrame::SendAdvertEvent(int selector, int value) {
  Record(Call("SendAdvertEvent", selector, value));
  return 1;
}

void CTestFrame::SaveSettings(const SETTINGS_RECORD* settings) {
  Record("SaveSettings()");
  if (settings) m_settings = *settings;
}

int CTestFrame::GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) {
  Record(Call("GetProfileText", Text(section), Text(entry)));
  if (!out || size <= 0) return 0;
  // Uses the same section\entry key as WriteProfileText, so written values read back; a missing
  // entry falls back to the default, or to empty text if that is null.
  auto it = m_profile.find(std::string(Text(section)) + "\\" + Text(entry));
  const std::string v = it != m_profile.end() ? it->second : std::string(def ? def : "");
  // One byte is reserved for the terminator: "12345" into a buffer of 4 copies "123" and returns
  // 3.
  const int n = std::min<int>((int)v.size(), size - 1);
  std::memcpy(out, v.data(), n);
  out[n] = 0;
  return n;
}

int CTestFrame::WriteProfileText(const char* section, const char* entry, const char* value) {
  Record(Call("WriteProfileText", Text(section), Text(entry), Text(value)));
  m_profile[std::string(Text(section)) + "\\" + Text(entry)] = Text(value);
  return 1;
}

CMahJongPlayer* CTestFrame::GetPlayer(int seat) {
  return seat >= 0 && seat < m_game.m_nPlayerCount ? m_game.GetPlayer(seat) : NULL;
}

// Points into the frame's own array, so the caller must not free it or keep it beyond the frame.
const PLAYER_INFO* CTestFrame::GetPlayerInfo(int seat) {
  return seat >= 0 && seat < m_game.m_nPlayerCount ? &m_aPlayerInfo[seat] : NULL;
}

void CTestFrame::ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  Record("ComputeFans()");
  // Uses the game's real judge; without one the list is left as the caller passed it.
  if (result && list && m_game.m_pJudge) m_game.m_pJudge->GetFanDetails(result, list);
}

// Hands out the result and return value that the test has set beforehand; nothing is calculated
// here.
int CTestFrame::GetWinCheck(const FAN_RESULT** result) {
  Record("GetWinCheck()");
  if (result) *result = &m_winCheck;
  return m_nWinCheck;
}

int CTestFrame::GetPrevalentWind() { return m_nPrevalentWind; }
