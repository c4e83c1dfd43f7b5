// The tooltip window under Wine: a tool whose mark-up uses every tag,
// shown by its timer with the pointer on the tool, read back pixel by pixel
// (text colours, backgrounds, icon, bitmaps, rule, border, shadow, stem) at
// both depths; every background effect; hiding by a click or a key; the
// owner's query; a theme change; the skin's colours on a real tip.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/skin/ODToolTipSkin.h"
#include "odctrls/tooltip/ODTooltip.h"
#include "odctrls/tooltip/TipDevice.h"
#include "odctrls/tooltip/TipTexture.h"

namespace {

using odtest::Same;

bool Deep() { return odtest::ScreenBpp() > 16; }
std::string Shot(const std::string& name) { return name + (Deep() ? "_24.bmp" : "_16.bmp"); }

std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

// The icon and bitmaps of the test program (tip_test.rc).
const UINT ICON_ID = 101, BITMAP_ID = 102, BACK_ID = 103;
const COLORREF ICON_GREEN = RGB(0x10, 0x90, 0x30), BITMAP_BLUE = RGB(0x20, 0x60, 0xC0);

// The tool's window, answering the tooltip's query when asked to.
class CHost : public CWnd {
 public:
  int queries = 0;
  RECT queried = {0, 0, 0, 0};
  const char* replacement = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      RECT r;
      GetClientRect(&r);
      ::FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      return 1;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == ODTTN_GETTOOLINFO) {
      NM_ODTOOLTIP* nm = reinterpret_cast<NM_ODTOOLTIP*>(lParam);
      ++queries;
      queried = RECT{nm->ti->rect.left, nm->ti->rect.top, nm->ti->rect.right, nm->ti->rect.bottom};
      if (replacement) nm->ti->text = replacement;
      nm->ti->rect = PIXEL_RECT{0, 0, 0, 0};  // the tooltip keeps its own
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class TooltipWine : public ::testing::Test {
 protected:
  CHost host;
  CODTooltip tip;
  POINT cursor = {0, 0};

  void SetUp() override {
    ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "tiphost", WS_POPUP | WS_VISIBLE, 100, 100, 520,
                              360, NULL, NULL));
    odtest::Pump(100);
    ASSERT_TRUE(tip.Create(&host, TRUE));
  }
  void TearDown() override {
    tip.DestroyWindow();
    host.DestroyWindow();
  }

  // Puts the pointer on the tool, relays the move and runs the show timer.
  void ShowAt(int x, int y) {
    cursor = POINT{x, y};
    SetCursorPos(x, y);
    MSG m = {};
    m.hwnd = host.m_hWnd;
    m.message = WM_MOUSEMOVE;
    POINT client = cursor;
    host.ScreenToClient(&client);
    m.lParam = MAKELPARAM(client.x, client.y);
    tip.RelayEvent(&m);
    tip.SendMessage(WM_TIMER, TIP_TIMER_SHOW, 0);
    odtest::Pump(150);
  }
  void Relay(UINT message) {
    MSG m = {};
    m.hwnd = host.m_hWnd;
    m.message = message;
    tip.RelayEvent(&m);
  }
  RECT TipRect() {
    RECT r;
    tip.GetWindowRect(&r);
    return r;
  }
  // The tip's own pixels, by client coordinates.
  std::vector<COLORREF> Pixels(int* width, int* height) {
    const RECT r = TipRect();
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    HDC dc = ::GetDC(tip.m_hWnd);
    std::vector<COLORREF> px(static_cast<size_t>(*width * *height));
    for (int y = 0; y < *height; ++y)
      for (int x = 0; x < *width; ++x) px[static_cast<size_t>(y * *width + x)] = ::GetPixel(dc, x, y);
    ::ReleaseDC(tip.m_hWnd, dc);
    return px;
  }
  static int Count(const std::vector<COLORREF>& px, COLORREF c) {
    return static_cast<int>(std::count_if(px.begin(), px.end(), [c](COLORREF p) { return Same(p, c); }));
  }
  // Pixels of smoothed red and magenta text: their hue over a white tip.
  static int Reddish(const std::vector<COLORREF>& px) {
    return static_cast<int>(std::count_if(px.begin(), px.end(), [](COLORREF p) {
      return GetRValue(p) - std::max(GetGValue(p), GetBValue(p)) > 60 && std::abs(GetGValue(p) - GetBValue(p)) < 20;
    }));
  }
  static int Magentaish(const std::vector<COLORREF>& px) {
    return static_cast<int>(std::count_if(px.begin(), px.end(), [](COLORREF p) {
      return std::min(GetRValue(p), GetBValue(p)) - GetGValue(p) > 60 && std::abs(GetRValue(p) - GetBValue(p)) < 20;
    }));
  }
};

TEST_F(TooltipWine, EveryTagOfTheMarkupDrawsOnTheTip) {
  tip.GetNamedImages().push_back(ODTTIMAGE{"face", ICON_ID, 0, 0});
  tip.GetNamedImages().push_back(ODTTIMAGE{"flag", BITMAP_ID, 2, RGB(255, 0, 255)});
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
  HICON listIcon = static_cast<HICON>(LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(ICON_ID), IMAGE_ICON, 16, 16, 0));
  ImageList_AddIcon(list, listIcon);
  DestroyIcon(listIcon);
  tip.SetImageList(list, 16, 16);
  const char* text =
      "<b>粗体</b> <i>斜体</i> <u>下划线</u> <s>删除线</s>\n"
      "<ct=0x0000FF>红字</ct> <cti=12>品红<cti> <cb=0x00FFFF>黄底</cb> <cbi=14>灰底</cbi>\t制表<t=2>两格\n"
      "<hr=50%><br><al_c>居中一行<al_r><br=2>靠右一行<al>\n"
      "<icon=101> <img=face cy=16> <bmp=102 cx=30 cy=16> <bmp=102 mask> <img=flag> <ilst=0> <<符号>\n"
      "<hr=40>末行";
  tip.AddTool(&host, text);
  ShowAt(200, 200);
  ASSERT_TRUE(tip.IsWindowVisible());

  // Below the pointer by 20, the stem on the left; the window is the
  // content and two pixels.
  const RECT r = TipRect();
  EXPECT_EQ(r.left, 200 - 16);
  EXPECT_EQ(r.top, 220);
  EXPECT_EQ(tip.GetPlacedDirection(), 3);
  const std::vector<uint32_t>& widths = tip.GetLineWidths();
  ASSERT_EQ(widths.size(), 7u);
  EXPECT_EQ(widths[2], *std::max_element(widths.begin(), widths.end()) / 2)
      << "the 50 % rule widens its line by half the widest";

  int w = 0, h = 0;
  const std::vector<COLORREF> px = Pixels(&w, &h);
  odtest::SaveWindowShot(tip.m_hWnd, Shot("tip_markup"));
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y * w + x)]; };
  const COLORREF back = tip.GetColor(TIP_COLOR_BK_BEGIN), border = tip.GetColor(TIP_COLOR_BORDER);
  // Background inside the margin, the border along the body's left edge,
  // the stem's tip, the shadow darkening what lies under the tip.
  EXPECT_TRUE(Same(at(6, 16 + 20), back));
  EXPECT_TRUE(Same(at(0, h / 2), border));
  EXPECT_TRUE(Same(at(16, 1), border) || Same(at(16, 2), border));
  const COLORREF shadowed = GetSysColor(COLOR_BTNSHADOW) & RGB(255, 255, 255);
  EXPECT_TRUE(Same(at(w - 4, h / 2), shadowed)) << std::hex << at(w - 4, h / 2);
  // Rounded corners and the stem are in the window region, the rest not.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(tip.m_hWnd, rgn), ERROR);
  EXPECT_FALSE(PtInRegion(rgn, 1, 17));      // the top-left corner is cut
  EXPECT_TRUE(PtInRegion(rgn, 16, 1));       // the stem reaches the point
  EXPECT_FALSE(PtInRegion(rgn, w - 20, 2));  // beside the stem: outside
  EXPECT_TRUE(PtInRegion(rgn, w / 2, h / 2));
  DeleteObject(rgn);
  // The colour tags, the text backgrounds, icon and bitmaps.
  EXPECT_GT(Reddish(px), 20) << "red text";
  EXPECT_GT(Magentaish(px) - Count(px, RGB(255, 0, 255)), 20) << "magenta text";
  EXPECT_GT(Count(px, RGB(255, 255, 0)), 60) << "yellow text background";
  EXPECT_GT(Count(px, RGB(192, 192, 192)), 60) << "grey text background";
  EXPECT_GE(Count(px, ICON_GREEN), 3 * 48) << "the icon three times (icon, img, ilst)";
  EXPECT_GE(Count(px, BITMAP_BLUE), 30 * 16 + 14 * 12 + 14 * 12) << "the bitmaps, stretched and masked";
  // The plain stretched bitmap shows its magenta band (9 of 30 columns),
  // the masked ones leave theirs out.
  EXPECT_GE(Count(px, RGB(255, 0, 255)), 9 * 16);
  EXPECT_LT(Count(px, RGB(255, 0, 255)), 9 * 16 + 30) << "the masked bitmaps leave their magenta out";

  // A click hides it; shown again, a key hides it.
  Relay(WM_LBUTTONDOWN);
  EXPECT_FALSE(tip.IsWindowVisible());
  ShowAt(201, 200);
  EXPECT_TRUE(tip.IsWindowVisible());
  Relay(WM_KEYDOWN);
  EXPECT_FALSE(tip.IsWindowVisible());

  // The same mark-up over a gradient and two textures, in a rectangle tip.
  tip.SetColor(TIP_COLOR_BK_MID, RGB(216, 232, 248));
  tip.SetColor(TIP_COLOR_BK_END, RGB(168, 200, 232));
  tip.SetDefaultSizes(FALSE);
  for (uint32_t effect : {2u, 9u, 15u}) {
    tip.SetEffect(effect, 6, -1);
    ShowAt(202 + static_cast<int>(effect), 200);
    ASSERT_TRUE(tip.IsWindowVisible()) << effect;
    int tw = 0, th = 0;
    const std::vector<COLORREF> shown = Pixels(&tw, &th);
    EXPECT_GE(Count(shown, ICON_GREEN), 3 * 48) << effect;
    EXPECT_GT(Reddish(shown), 20) << effect;
    odtest::SaveWindowShot(tip.m_hWnd, Shot("tip_markup_effect_" + std::to_string(effect)));
    Relay(WM_LBUTTONDOWN);
  }
  ImageList_Destroy(list);
}

TEST_F(TooltipWine, EveryBackgroundEffect) {
  tip.SetColor(TIP_COLOR_BK_BEGIN, RGB(248, 232, 192));
  tip.SetColor(TIP_COLOR_BK_MID, RGB(200, 224, 248));
  tip.SetColor(TIP_COLOR_BK_END, RGB(120, 168, 216));
  tip.ModifyStyles(0, TIP_STYLE_SHADOW, -1);
  tip.AddTool(&host, "背景效果<br>第二行文字<br>第三行");
  int x = 150;
  for (uint32_t effect = 0; effect <= 15; ++effect) {
    tip.SetEffect(effect, 20, -1);
    ShowAt(x += 7, 160);
    ASSERT_TRUE(tip.IsWindowVisible()) << effect;
    int w = 0, h = 0;
    const std::vector<COLORREF> px = Pixels(&w, &h);
    odtest::SaveWindowShot(tip.m_hWnd, Shot("tip_effect_" + std::to_string(effect)));
    auto at = [&](int px_, int py) { return px[static_cast<size_t>(py * w + px_)]; };
    const int y = 16 + 6;  // in the top margin, below the stem
    const COLORREF s = tip.GetColor(TIP_COLOR_BK_BEGIN), e = tip.GetColor(TIP_COLOR_BK_END);
    // The bands as painted over the client area less its last column.
    std::vector<TIP_BAND> bands;
    PlanTipBackground(effect, PIXEL_RECT{0, 0, w - 1, h - 1}, s, tip.GetColor(TIP_COLOR_BK_MID), e, &bands);
    auto band = [&](int bx) {
      for (const TIP_BAND& b : bands)
        if (bx >= b.rect.left && bx < b.rect.right && y >= b.rect.top && y < b.rect.bottom) return static_cast<COLORREF>(b.colour);
      return static_cast<COLORREF>(CLR_INVALID);
    };
    if (effect == 0 || effect > 15) {
      EXPECT_TRUE(Same(at(w / 2, y), s));
    } else if (effect <= 6) {
      for (int bx : {2, w / 4, w / 2 + 1, w - 5})
        EXPECT_TRUE(Same(at(bx, y), band(bx))) << "effect " << effect << " at " << bx;
    } else if (effect >= 7) {
      // The texture drawn at (0, 0): the window shows its palette colours.
      CODDib& t = tip.GetTexture();
      ASSERT_NE(t.GetBlock(), nullptr) << effect;
      for (POINT p : {POINT{4, y}, POINT{w / 2, h / 2}, POINT{w - 6, h - 6}}) {
        const int index = t.GetBits()[(t.GetHeight() - 1 - p.y) * t.GetStride() + p.x];
        const uint8_t* e4 = t.GetPalette() + 4 * index;
        EXPECT_TRUE(Same(at(p.x, p.y), RGB(e4[2], e4[1], e4[0]))) << "effect " << effect << " at " << p.x << "," << p.y;
      }
    }
    Relay(WM_LBUTTONDOWN);
  }

  // A background bitmap: 1:1 (16), a pattern (18), stretched (others).
  for (uint32_t effect : {16u, 17u, 18u}) {
    HBITMAP back = static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(BACK_ID), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(back, nullptr);
    tip.AddToolEx(&host, "底图背景<br>第二行文字", NULL, NULL, 0, back);  // replaces the tool, releases the old bitmap
    tip.SetEffect(effect, 2, -1);
    ShowAt(x += 7, 160);
    ASSERT_TRUE(tip.IsWindowVisible());
    int w = 0, h = 0;
    const std::vector<COLORREF> px = Pixels(&w, &h);
    odtest::SaveWindowShot(tip.m_hWnd, Shot("tip_effect_" + std::to_string(effect)));
    auto at = [&](int px_, int py) { return px[static_cast<size_t>(py * w + px_)]; };
    // The gradient bitmap runs from light (left) to dark (right) over 32
    // pixels: 1:1 and the pattern repeat it, the stretch spans the tip.
    const COLORREF left = at(2, 20), right = at(w - 8, 20);
    if (effect == 17)
      EXPECT_GT(GetRValue(left), GetRValue(right) + 20) << "stretched over the whole tip";
    else
      EXPECT_TRUE(Same(at(33, 20), at(1, 20)) || Same(at(34, 20), at(2, 20)));
    Relay(WM_LBUTTONDOWN);
  }
}

TEST_F(TooltipWine, TheOwnerIsAskedBeforeEachShowing) {
  RECT rect = {10, 20, 300, 200};
  tip.AddTool(&host, "原来的文字", &rect, 7);
  tip.SetNotify(TRUE);
  host.replacement = "主人给的文字";
  ShowAt(200, 200);
  EXPECT_EQ(host.queries, 1);
  EXPECT_EQ(host.queried.left, 10);  // the host is the owner: the same coordinates
  EXPECT_EQ(tip.GetCurrentTip().text, "主人给的文字");
  EXPECT_EQ(tip.GetCurrentTip().rect.right, 300);
  // Outside the tool's rectangle nothing is shown.
  Relay(WM_LBUTTONDOWN);
  ShowAt(105, 105);
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(host.queries, 1);
}

TEST_F(TooltipWine, AThemeChangeKeepsExplicitColours) {
  tip.SetColor(TIP_COLOR_BK_BEGIN, RGB(1, 2, 3));
  const COLORREF fg = CODToolTipSkin::ColorFg;
  CODToolTipSkin::ColorFg = RGB(9, 8, 7);
  CODToolTipSkin::ColorBkBegin = RGB(5, 5, 5);
  tip.SendMessage(g_uChangeThemeMsg, 0, 0);
  EXPECT_EQ(tip.GetColor(TIP_COLOR_BK_BEGIN), RGB(1, 2, 3));
  EXPECT_EQ(tip.GetColor(TIP_COLOR_FG), RGB(9, 8, 7));
  CODToolTipSkin::ColorFg = fg;
}

// The pointer is shared with every other test: it goes back where it was.
class PointerBack : public ::testing::Environment {
 public:
  void SetUp() override { GetCursorPos(&m_at); }
  void TearDown() override { SetCursorPos(m_at.x, m_at.y); }

 private:
  POINT m_at = {0, 0};
};
::testing::Environment* const g_pointer = ::testing::AddGlobalTestEnvironment(new PointerBack);

TEST(TooltipRuntime, TheTexturesNoiseIsTheRuntimesRand) {
  std::srand(1);
  CRuntimeRandom same;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(std::rand(), same.Next());
}

// The skin's colours on a tip as a user would meet it: a rectangle tip over
// a menu-like window, and a balloon.
TEST(TooltipSkin, TheSkinsColoursOnRealTips) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  const std::string folder = std::string(cwd) + (Deep() ? "\\skin24" : "\\skin16");
  CreateDirectoryA(folder.c_str(), NULL);
  ASSERT_TRUE(CopyFileA((BinaryDir() + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((BinaryDir() + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(),
                        FALSE));
  ASSERT_EQ(ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1), 1);
  CWnd host;
  ASSERT_TRUE(host.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, 0, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
                            "tiphost", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, NULL, NULL));
  odtest::Pump(100);
  for (int balloon = 0; balloon < 2; ++balloon) {
    CODTooltip tip;
    ASSERT_TRUE(tip.Create(&host, balloon));
    tip.AddTool(&host, balloon ? "<b>清一色</b>：一种花色的序数牌<br>组成的和牌，<ct=0x3050B0>24番</ct>"
                               : "复制选中的文字");
    SetCursorPos(220, 180);
    MSG m = {};
    m.hwnd = host.m_hWnd;
    m.message = WM_MOUSEMOVE;
    m.lParam = MAKELPARAM(120, 80 + balloon);
    SetCursorPos(220, 180 + balloon);
    tip.RelayEvent(&m);
    tip.SendMessage(WM_TIMER, TIP_TIMER_SHOW, 0);
    odtest::Pump(150);
    ASSERT_TRUE(tip.IsWindowVisible());
    HDC dc = ::GetDC(tip.m_hWnd);
    RECT r;
    tip.GetClientRect(&r);
    const int top = balloon ? 16 : 0;
    EXPECT_TRUE(Same(::GetPixel(dc, 2, top + r.bottom / 2 - 2), CODToolTipSkin::ColorBkBegin));
    EXPECT_TRUE(Same(::GetPixel(dc, 0, (top + r.bottom) / 2), CODToolTipSkin::ColorBorder));
    ::ReleaseDC(tip.m_hWnd, dc);
    odtest::SaveWindowShot(tip.m_hWnd, Shot(balloon ? "tip_skin_balloon" : "tip_skin_plain"));
    tip.DestroyWindow();
  }
  host.DestroyWindow();
  EXPECT_EQ(ODCtrlExit(), 1);
}

}  // namespace
