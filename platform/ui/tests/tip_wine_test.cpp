// The tip window and the notice overlay under Wine, with the program's own
// resource module: the frame's pictures on screen, the window region, the
// close button's tracking, a second tip re-creating the window, the address
// rule and the ways of closing; the overlay's bubbles rising over a host
// window as its timer is driven by sending WM_TIMER. With VEKO_SHOT_DIR set
// what each window shows is written there as a BMP, to be looked at.
#include <gtest/gtest.h>

#include <exdispid.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/MsgBody.h"
#include "framework/afxdisp.h"
#include "framework/afxwin.h"
#include "platform/ui/QMNoticeOverlay.h"
#include "platform/ui/QMTipDlg.h"
#include "res/resource.h"

namespace {

class CTipTestApp : public CWinApp {
 public:
  CTipTestApp() : CWinApp("VekoTipTest") {}
};
CTipTestApp theApp;

HINSTANCE g_hRes = NULL;

class TipEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE);
    AfxOleInit();
    AfxEnableControlContainer();
    g_hRes = ::LoadLibraryA(VEKO_RES_MODULE);
    AfxSetResourceHandle(g_hRes);
  }
  void TearDown() override {
    AfxSetResourceHandle(NULL);
    if (g_hRes) ::FreeLibrary(g_hRes);
  }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new TipEnvironment);

void Pump() {
  MSG m;
  for (int i = 0; i < 200 && ::PeekMessageA(&m, NULL, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

// A rectangle of the screen as these windows alone show it, as 0x00RRGGBB.
struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[size_t(y) * w + x]; }
};

// The windows, bottom first, each from its own pixels (its window DC, under
// Wine its own surface: other tests' windows lie on the shared screen) and
// cut to its window region as the screen shows it, composed over r (screen
// coordinates).
Shot Capture(const RECT& r, std::initializer_list<HWND> windows) {
  for (int i = 0; i < 4; ++i) {
    ::Sleep(40);
    Pump();
  }
  Shot s;
  s.w = r.right - r.left;
  s.h = r.bottom - r.top;
  HDC mem = ::CreateCompatibleDC(NULL);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = s.w;
  bi.bmiHeader.biHeight = -s.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = NULL;
  HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  for (HWND w : windows) {
    RECT wr;
    ::GetWindowRect(w, &wr);
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    if (::GetWindowRgn(w, clip) == ERROR) {
      ::DeleteObject(clip);
      clip = ::CreateRectRgn(0, 0, wr.right - wr.left, wr.bottom - wr.top);
    }
    ::OffsetRgn(clip, wr.left - r.left, wr.top - r.top);
    ::SelectClipRgn(mem, clip);
    HDC dc = ::GetWindowDC(w);
    ::BitBlt(mem, wr.left - r.left, wr.top - r.top, wr.right - wr.left, wr.bottom - wr.top, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(w, dc);
    ::SelectClipRgn(mem, NULL);
    ::DeleteObject(clip);
  }
  ::GdiFlush();
  const uint32_t* p = static_cast<const uint32_t*>(bits);
  s.px.assign(p, p + size_t(s.w) * s.h);
  for (uint32_t& v : s.px) v &= 0xFFFFFF;
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  return s;
}

// Writes the shot as a 24-bit BMP into VEKO_SHOT_DIR when it is set.
void Save(const Shot& s, const char* name) {
  const char* dir = std::getenv("VEKO_SHOT_DIR");
  if (!dir || !*dir) return;
  char bpp[8];
  std::snprintf(bpp, sizeof bpp, "%d", ::GetDeviceCaps(::GetDC(NULL), BITSPIXEL));
  const std::string path = std::string(dir) + "\\" + name + "-" + bpp + ".bmp";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  const int row = (s.w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh = {0x4D42, DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + row * s.h), 0, 0,
                         DWORD(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER))};
  BITMAPINFOHEADER ih = {sizeof ih, s.w, s.h, 1, 24, BI_RGB, DWORD(row * s.h), 0, 0, 0, 0};
  std::fwrite(&fh, sizeof fh, 1, f);
  std::fwrite(&ih, sizeof ih, 1, f);
  std::vector<uint8_t> line(row, 0);
  for (int y = s.h - 1; y >= 0; --y) {
    for (int x = 0; x < s.w; ++x) {
      const uint32_t v = s.At(x, y);
      line[x * 3] = uint8_t(v);
      line[x * 3 + 1] = uint8_t(v >> 8);
      line[x * 3 + 2] = uint8_t(v >> 16);
    }
    std::fwrite(line.data(), 1, row, f);
  }
  std::fclose(f);
}

// Within 8 in each channel (the 16-bit screen rounds).
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
    if (d > 8 || d < -8) return false;
  }
  return true;
}

CQMMessage TipMessage(const char* title, const char* address, uint32_t w, uint32_t h) {
  CMsgWriter m(PM_TIP);
  m.Text(title, TIP_TITLE_BYTES).Text(address, TIP_ADDRESS_BYTES).U32(w).U32(h);
  return m.Detach();
}

std::string Text(HWND h) {
  char buf[256] = "";
  ::GetWindowTextA(h, buf, sizeof buf);
  return buf;
}

// A main window the tips are centred on.
class TipWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_main.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(GRAY_BRUSH)), "table",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 40, 860, 640), NULL, 0));
    theApp.m_pMainWnd = &m_main;
    Pump();
  }
  void TearDown() override {
    delete m_pTip;
    m_pTip = NULL;
    theApp.m_pMainWnd = NULL;
    m_main.DestroyWindow();
  }
  CQMTipDlg* Tip() { return dynamic_cast<CQMTipDlg*>(m_pTip); }
  CPoint Screen(CQMTipDlg* tip, CPoint windowPt) {
    CRect r;
    tip->GetWindowRect(&r);
    return CPoint(r.left + windowPt.x, r.top + windowPt.y);
  }

  CWnd m_main;
  CWnd* m_pTip = NULL;
};

TEST_F(TipWineTest, OpensCentredWithItsFrameRegionAndBrowser) {
  ASSERT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("每日提示", "about:blank", 420, 300)), 1);
  CQMTipDlg* tip = Tip();
  ASSERT_NE(tip, nullptr);
  Pump();
  HWND h = tip->GetSafeHwnd();
  ASSERT_TRUE(::IsWindowVisible(h));
  EXPECT_EQ(Text(h), "温馨提示 - 每日提示");
  EXPECT_EQ(tip->m_strAddress, "about:blank");
  CRect wr, mr;
  ::GetWindowRect(h, &wr);
  m_main.GetWindowRect(&mr);
  EXPECT_EQ(wr.Width(), 420);
  EXPECT_EQ(wr.Height(), 300);
  EXPECT_NEAR(wr.CenterPoint().x, mr.CenterPoint().x, 1);
  EXPECT_NEAR(wr.CenterPoint().y, mr.CenterPoint().y, 1);
  EXPECT_EQ(::GetWindowLongA(h, GWL_STYLE) & (WS_SYSMENU | WS_BORDER), 0);

  // The client is the window less the edges, and the browser fills it.
  const CSize* s = tip->m_layout.m_sizes;
  CRect cr;
  ::GetClientRect(h, &cr);
  EXPECT_EQ(cr.Width(), 420 - s[FRAME_LEFT].cx - s[FRAME_RIGHT].cx);
  EXPECT_EQ(cr.Height(), 300 - s[FRAME_TOP].cy - s[FRAME_BOTTOM].cy);
  HWND browser = ::GetDlgItem(h, IDC_TIP_BROWSER);
  ASSERT_NE(browser, nullptr);
  CRect br;
  ::GetWindowRect(browser, &br);
  EXPECT_EQ(br.Size(), cr.Size());
  POINT origin = {0, 0};
  ::ClientToScreen(h, &origin);
  EXPECT_EQ(br.TopLeft(), CPoint(origin));

  // The region leaves out the corners' magenta outsides.
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(::GetWindowRgn(h, rgn), ERROR);
  struct Case {
    int x, y;
    bool in;
  } cases[] = {{0, 0, false},   {1, 1, false},   {419, 0, false},   {418, 1, false}, {0, 299, false},
               {419, 299, false}, {3, 3, true},  {416, 3, true},    {210, 0, true},  {210, 150, true},
               {0, 150, true},  {419, 150, true}, {2, 298, true}};
  for (const Case& c : cases) EXPECT_EQ(::PtInRegion(rgn, c.x, c.y) != 0, c.in) << c.x << "," << c.y;
  ::DeleteObject(rgn);

  // On screen: the caption's outline, the close button's normal cell, the
  // gray table showing through a cut corner.
  const Shot shot = Capture(wr, {m_main.m_hWnd, h});
  Save(shot, "tip");
  const CRect close = tip->GetCloseRect();
  EXPECT_TRUE(Near(shot.At(close.left + 4, close.top + 9), 0xDCEBDF)) << std::hex << shot.At(close.left + 4, close.top + 9);
  EXPECT_TRUE(Near(shot.At(210, 0), 0x24603F)) << std::hex << shot.At(210, 0);
  EXPECT_FALSE(Near(shot.At(0, 0), 0xFF00FF)) << "no magenta on screen";
}

TEST_F(TipWineTest, TheCloseButtonTracksHoverAndPressAndCloses) {
  ASSERT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("", "http://127.0.0.1:9/tip.html", 360, 240)), 1);
  CQMTipDlg* tip = Tip();
  HWND h = tip->GetSafeHwnd();
  Pump();
  EXPECT_EQ(Text(h), "温馨提示") << "a tip without a title";
  const CRect close = tip->GetCloseRect();
  const CPoint inClose = Screen(tip, close.CenterPoint());
  // The pointer goes where the hit test looks, as when the mouse moves.
  auto hit = [&](CPoint pt) {
    ::SetCursorPos(pt.x, pt.y);
    return ::SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  };
  EXPECT_EQ(hit(inClose), HTSYSMENU);
  EXPECT_TRUE(tip->m_bCloseHover);
  CRect wr;
  ::GetWindowRect(h, &wr);
  const Shot hover = Capture(wr, {m_main.m_hWnd, h});
  Save(hover, "tip-hover");
  EXPECT_TRUE(Near(hover.At(close.left + 4, close.top + 9), 0xE0584A)) << std::hex << hover.At(close.left + 4, close.top + 9);
  EXPECT_EQ(hit(Screen(tip, CPoint(100, 12))), HTCAPTION);
  EXPECT_FALSE(tip->m_bCloseHover);
  EXPECT_EQ(hit(Screen(tip, CPoint(100, 100))), HTCLIENT);
  EXPECT_EQ(hit(Screen(tip, CPoint(100, 1))), HTNOWHERE);
  // The right edge of the drawn button is inside it; one pixel further is not.
  EXPECT_EQ(hit(Screen(tip, CPoint(close.right - 1, close.top))), HTSYSMENU);
  EXPECT_EQ(hit(Screen(tip, CPoint(close.right, close.top))), HTCAPTION);

  // Pressed inside and let go outside: nothing closes.
  ::SendMessageA(h, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(inClose.x, inClose.y));
  EXPECT_TRUE(tip->m_bClosePressed);
  const CPoint outside = Screen(tip, CPoint(100, 100));
  ::SendMessageA(h, WM_NCLBUTTONUP, HTCLIENT, MAKELPARAM(outside.x, outside.y));
  EXPECT_FALSE(tip->m_bClosePressed);
  EXPECT_TRUE(::IsWindowVisible(h));
  // A press whose button has gone up meanwhile is forgotten at the next hit test.
  ::SendMessageA(h, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(inClose.x, inClose.y));
  hit(inClose);
  EXPECT_FALSE(tip->m_bClosePressed);
  // Let go on the button: the page goes to about:blank and the window hides.
  ::SendMessageA(h, WM_NCLBUTTONUP, HTSYSMENU, MAKELPARAM(inClose.x, inClose.y));
  EXPECT_FALSE(::IsWindowVisible(h));
  EXPECT_TRUE(::IsWindow(h)) << "hidden, not destroyed";
  EXPECT_EQ(tip->m_strAddress, "about:blank");
  ::SetCursorPos(0, 0);
}

TEST_F(TipWineTest, ASecondTipReCreatesTheWindowWithItsSizeAndTitle) {
  ASSERT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("第一", "about:blank", 300, 200)), 1);
  CWnd* first = m_pTip;
  HWND h1 = Tip()->GetSafeHwnd();
  ASSERT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("第二", "www.example.test/news", 500, 360)), 1);
  EXPECT_EQ(m_pTip, first) << "one tip object throughout";
  HWND h2 = Tip()->GetSafeHwnd();
  EXPECT_FALSE(::IsWindow(h1) && h1 != h2) << "the first window is gone";
  EXPECT_EQ(Text(h2), "温馨提示 - 第二");
  CRect wr, mr;
  ::GetWindowRect(h2, &wr);
  m_main.GetWindowRect(&mr);
  EXPECT_EQ(wr.Size(), CSize(500, 360));
  EXPECT_NEAR(wr.CenterPoint().x, mr.CenterPoint().x, 1);
  EXPECT_EQ(Tip()->m_strAddress, "http://www.example.test/news");
  // A third tip without a title shows the plain title again.
  ASSERT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("", "about:blank", 300, 200)), 1);
  EXPECT_EQ(Text(Tip()->GetSafeHwnd()), "温馨提示");
}

TEST_F(TipWineTest, AddressesRefusedEmptyTipsAndOtherWaysOfClosing) {
  // An empty address opens nothing; no tip object is made.
  EXPECT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("x", "", 300, 200)), 0);
  EXPECT_EQ(m_pTip, nullptr);
  // A short message is dropped.
  CMsgWriter shortMsg(PM_TIP);
  shortMsg.Text("x", TIP_TITLE_BYTES);
  EXPECT_EQ(QMShowTip(&m_pTip, &m_main, shortMsg.Detach()), 0);
  EXPECT_EQ(m_pTip, nullptr);

  // Other schemes are not shown; the window stays hidden.
  for (const char* address : {"file:///C:/windows/win.ini", "javascript:alert(1)", "C:\\x.html"}) {
    EXPECT_EQ(QMShowTip(&m_pTip, &m_main, TipMessage("x", address, 300, 200)), 0) << address;
    ASSERT_NE(Tip(), nullptr);
    EXPECT_FALSE(Tip()->IsWindowVisible()) << address;
  }
  CQMTipDlg* tip = Tip();
  EXPECT_EQ(tip->Navigate("about:blank"), 1);
  EXPECT_TRUE(tip->IsWindowVisible());

  // Escape closes it.
  ::SendMessageA(tip->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(tip->IsWindowVisible());

  // The page closing its own window: the browser is kept, the tip closes.
  ASSERT_EQ(tip->Open(300, 200), 1);
  ASSERT_EQ(tip->Navigate("http://example.test/"), 1);
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANTARG args[2];
  args[1].vt = VT_BOOL;
  args[1].boolVal = VARIANT_FALSE;
  args[0].vt = VT_BYREF | VT_BOOL;
  args[0].pboolVal = &cancel;
  DISPPARAMS dp = {args, NULL, 2, 0};
  EXPECT_TRUE(AfxDispatchControlEvent(tip, IDC_TIP_BROWSER, DISPID_WINDOWCLOSING, &dp));
  EXPECT_EQ(cancel, VARIANT_TRUE);
  EXPECT_FALSE(tip->IsWindowVisible());
  EXPECT_EQ(tip->m_strAddress, "about:blank");

  // Without the window nothing navigates.
  tip->DestroyWindow();
  EXPECT_EQ(tip->Navigate("about:blank"), 0);
}

TEST(TipWithoutPictures, OpenFailsWhenTheModuleLacksThem) {
  // The test program's own resources have neither the template nor the pictures.
  AfxSetResourceHandle(::GetModuleHandleA(NULL));
  CQMTipDlg tip(NULL);
  EXPECT_EQ(tip.Open(300, 200), 0);
  EXPECT_EQ(tip.GetSafeHwnd(), nullptr);
  EXPECT_EQ(tip.Navigate("about:blank"), 0);
  AfxSetResourceHandle(g_hRes);
}

// A white host with the overlay over it.
class OverlayWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0, NULL, (HBRUSH)::GetStockObject(WHITE_BRUSH)), "host",
                                WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), NULL, 0));
    ASSERT_TRUE(m_overlay.Create(&m_host));
    Pump();
  }
  void TearDown() override {
    m_overlay.DestroyWindow();
    m_host.DestroyWindow();
  }
  void Tick() { ::SendMessageA(m_overlay.GetSafeHwnd(), WM_TIMER, NOTICE_TIMER_ID, 0); }

  CWnd m_host;
  CQMNoticeOverlay m_overlay;
};

TEST_F(OverlayWineTest, BubblesRiseOneAfterAnotherAndTheTimerStops) {
  EXPECT_EQ(m_overlay.AddText(NULL), 0);
  EXPECT_EQ(m_overlay.AddText(""), 0);
  EXPECT_FALSE(m_overlay.IsAnimating());
  ASSERT_EQ(m_overlay.AddText("[玩家甲] 断线了..."), 1);
  ASSERT_EQ(m_overlay.AddText("[玩家甲] 断线后回来了"), 1);
  EXPECT_TRUE(m_overlay.IsAnimating());
  EXPECT_FALSE(m_overlay.Bubble(0).IsDone());
  EXPECT_TRUE(m_overlay.Bubble(1).IsDone()) << "the second waits";
  EXPECT_EQ(m_overlay.Waiting(), 1);
  const RECT start = m_overlay.Bubble(0).GetRect();
  EXPECT_NEAR(start.top, 400 * 70 / 100, 1) << "starts at 70 % of the host's height";
  int ticks = 0;
  while (m_overlay.Bubble(1).IsDone() && ticks < 80) {
    Tick();
    ++ticks;
  }
  EXPECT_FALSE(m_overlay.Bubble(1).IsDone());
  const RECT risen = m_overlay.Bubble(0).GetRect();
  const int height = start.bottom - start.top;
  EXPECT_GT(start.top - risen.top, height + (height + 5) / 5) << "the first had risen clear";
  for (int i = 0; i < 10; ++i) Tick();

  // Mid-rise: yellow text outlined in black over the white host.
  CRect hr;
  m_host.GetWindowRect(&hr);
  const Shot shot = Capture(hr, {m_host.m_hWnd});
  Save(shot, "bubbles");
  int yellow = 0, dark = 0;
  for (int slot = 0; slot < 2; ++slot) {
    const RECT r = m_overlay.Bubble(slot).GetRect();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t v = shot.At(x, y);
        if ((v >> 16) > 0xC0 && ((v >> 8) & 0xFF) > 0xC0 && (v & 0xFF) < 0x90) ++yellow;
        if ((v >> 16) < 0x70 && ((v >> 8) & 0xFF) < 0x70 && (v & 0xFF) < 0x70) ++dark;
      }
  }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(dark, 50);

  // 71 steps of the default life, then the timer stops.
  for (int i = 0; i < 80 && m_overlay.IsAnimating(); ++i) Tick();
  EXPECT_FALSE(m_overlay.IsAnimating());
  EXPECT_TRUE(m_overlay.Bubble(0).IsDone());
  EXPECT_TRUE(m_overlay.Bubble(1).IsDone());
}

TEST_F(OverlayWineTest, AnEleventhWaitingTextIsRefused) {
  ASSERT_EQ(m_overlay.AddText("开始"), 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(m_overlay.AddText(("通知 " + std::to_string(i)).c_str()), 1) << i;
  EXPECT_EQ(m_overlay.Waiting(), 10);
  EXPECT_EQ(m_overlay.AddText("多余"), 0);
  EXPECT_EQ(m_overlay.Waiting(), 10);
}

}  // namespace
