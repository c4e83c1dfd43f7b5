// The tooltip manager under Wine: its window class and window, the delay
// before a tip and the time it shows (timers driven by WM_TIMER, the
// cursor given by the test), a still mouse that re-arms nothing, clicks
// that hide, the notification before a notifying tool shows, and the
// balloon near each corner of the screen, read from the tip window's own
// DC.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/ToolTipObj.h"
#include "client/tests/ClientWineSupport.h"

using namespace clienttest;

namespace {

// The manager with the cursor and the timers in the test's hands.
class CTestToolTip : public CToolTipObj {
 public:
  POINT cursor = {0, 0};
  std::vector<std::pair<UINT, UINT>> armed;
  std::vector<UINT> disarmed;

 protected:
  void GetCursor(POINT* pt) override { *pt = cursor; }
  void ArmTimer(UINT id, UINT ms) override { armed.push_back({id, ms}); }
  void DisarmTimer(UINT id) override { disarmed.push_back(id); }
};

LRESULT CALLBACK PlainProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 34) {
    // the notify window fills the text in before the tip shows
    TOOL_ENTRY* e = reinterpret_cast<TOOL_ENTRY*>(lp);
    e->strText = "notified";
    return 1;
  }
  return DefWindowProcA(wnd, msg, wp, lp);
}

class ToolTipWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    wc.lpszClassName = "VekoToolTipTestOwner";
    RegisterClassA(&wc);
    owner = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, "owner", WS_POPUP | WS_VISIBLE, 100,
                            100, 400, 300, NULL, NULL, wc.hInstance, NULL);
    ASSERT_NE(HWND(NULL), owner);
    child = CreateWindowExA(0, wc.lpszClassName, "child", WS_CHILD | WS_VISIBLE, 50, 50, 100, 80, owner, NULL,
                            wc.hInstance, NULL);
    ASSERT_NE(HWND(NULL), child);
    font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "SimSun");
    ASSERT_TRUE(tip.Create(owner, font));
    PumpFor(50);
  }
  void TearDown() override {
    DestroyWindow(owner);
    DeleteObject(font);
  }
  static MSG Move(int x, int y, UINT message = WM_MOUSEMOVE) {
    MSG m = {};
    m.message = message;
    m.pt.x = x;
    m.pt.y = y;
    return m;
  }
  void FireTimer(UINT id) { SendMessageA(tip.GetSafeHwnd(), WM_TIMER, id, 0); }

  HWND owner = NULL, child = NULL;
  HFONT font = NULL;
  CTestToolTip tip;
};

TEST_F(ToolTipWineTest, ItsWindowIsAPopupOfItsOwnClass) {
  char name[64] = {};
  GetClassNameA(tip.GetSafeHwnd(), name, sizeof name);
  EXPECT_STREQ(name, "ToolTipObjWnd");
  EXPECT_EQ(GetWindow(tip.GetSafeHwnd(), GW_OWNER), owner);
  EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
}

TEST_F(ToolTipWineTest, ShowsAfterTheDelayForTheShowTimeAndAStillMouseRearmsNothing) {
  tip.AddTool(child, "按钮提示", NULL);
  MSG m = Move(180, 180);  // inside the child
  tip.RelayEvent(&m);
  ASSERT_EQ(tip.armed.size(), 1u);
  EXPECT_EQ(tip.armed[0], std::make_pair(UINT(CToolTipObj::TIMER_SHOW), 1000u));
  tip.RelayEvent(&m);  // the same point again
  EXPECT_EQ(tip.armed.size(), 1u);
  EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
  // The delay runs out with the cursor still there.
  tip.cursor = m.pt;
  FireTimer(CToolTipObj::TIMER_SHOW);
  EXPECT_TRUE(IsWindowVisible(tip.GetSafeHwnd()));
  ASSERT_EQ(tip.armed.size(), 2u);
  EXPECT_EQ(tip.armed[1], std::make_pair(UINT(CToolTipObj::TIMER_HIDE), 6000u));
  FireTimer(CToolTipObj::TIMER_HIDE);
  EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
}

TEST_F(ToolTipWineTest, NothingShowsWhenTheCursorMovedOnOrAClickCame) {
  tip.AddTool(child, "按钮提示", NULL);
  MSG m = Move(180, 180);
  tip.RelayEvent(&m);
  tip.cursor = POINT{185, 180};  // moved away before the delay ran out
  FireTimer(CToolTipObj::TIMER_SHOW);
  EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
  tip.cursor = m.pt;
  FireTimer(CToolTipObj::TIMER_SHOW);
  ASSERT_TRUE(IsWindowVisible(tip.GetSafeHwnd()));
  MSG click = Move(180, 180, WM_LBUTTONDOWN);
  tip.RelayEvent(&click);
  EXPECT_FALSE(IsWindowVisible(tip.GetSafeHwnd()));
  // Off every tool: hidden, nothing armed.
  const size_t armed = tip.armed.size();
  MSG away = Move(5, 5);
  tip.RelayEvent(&away);
  EXPECT_EQ(tip.armed.size(), armed);
}

TEST_F(ToolTipWineTest, ANotifyingToolHearsBeforeItShows) {
  tip.AddTool(child, "", child);
  MSG m = Move(180, 180);
  tip.RelayEvent(&m);
  tip.cursor = m.pt;
  FireTimer(CToolTipObj::TIMER_SHOW);
  ASSERT_TRUE(IsWindowVisible(tip.GetSafeHwnd()));
  // The balloon was measured for the text the window gave.
  HDC dc = GetDC(tip.GetSafeHwnd());
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size;
  GetTextExtentPoint32A(dc, "notified", 8, &size);
  SelectObject(dc, old);
  ReleaseDC(tip.GetSafeHwnd(), dc);
  EXPECT_EQ(tip.Balloon().w, size.cx + 24);
}

TEST_F(ToolTipWineTest, TheBalloonNearEachCornerOpensIntoTheScreen) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  TOOL_ENTRY tool = {};
  tool.nTextKind = TOOL_TEXT;
  tool.strText = "牌桌提示 tooltip";
  struct Case {
    int x, y;
    bool left, above;
  } cases[] = {{5, 5, false, false}, {sw - 5, 5, true, false}, {5, sh - 5, false, true}, {sw - 5, sh - 5, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    tip.ShowTip(tool, POINT{c.x, c.y});
    PumpFor(30);
    const BALLOON_LAYOUT& b = tip.Balloon();
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.above, c.above);
    RECT wr;
    GetWindowRect(tip.GetSafeHwnd(), &wr);
    EXPECT_EQ(wr.left + b.pointer[0][0], c.x);
    EXPECT_EQ(wr.top + b.pointer[0][1], c.y);
    EXPECT_GE(wr.left, c.left ? 0 : -12);
    EXPECT_LE(wr.right, c.left ? sw + 12 : sw);
    // The balloon's own pixels: the fill inside, its border at the body's edge.
    HDC dc = GetDC(tip.GetSafeHwnd());
    RedrawWindow(tip.GetSafeHwnd(), NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    const int midY = b.bodyTop + b.h / 2;
    EXPECT_TRUE(Near(GetPixel(dc, b.w / 2, b.bodyTop + 3), RGB(232, 232, 232), 8));
    EXPECT_TRUE(Near(GetPixel(dc, 0, midY), RGB(192, 192, 208), 8));
    SaveBmp(dc, b.winW, b.winH, CurrentFolder() + "\\tooltip-" + std::to_string(&c - cases) + ".bmp");
    ReleaseDC(tip.GetSafeHwnd(), dc);
    // The region: the pointer's tip is in it, the opposite corner beside the
    // pointer is not.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(tip.GetSafeHwnd(), rgn), ERROR);
    const int tipY = c.above ? b.pointer[0][1] - 3 : b.pointer[0][1] + 3;
    EXPECT_TRUE(PtInRegion(rgn, b.pointer[0][0] + (c.left ? -1 : 1), tipY));
    EXPECT_FALSE(PtInRegion(rgn, c.left ? 2 : b.w - 2, c.above ? b.winH - 2 : 1));
    DeleteObject(rgn);
    tip.HideTip();
  }
}

TEST_F(ToolTipWineTest, RectangleToolsAndRemovalOverTheRealWindowTree) {
  RECT r = {10, 10, 40, 40};
  tip.AddTool(child, "whole", NULL);
  tip.AddToolRect(child, 3, &r, "part", NULL);
  tip.AddToolRect(child, 65536, &r, "refused", NULL);
  tip.AddTool(owner, "frame", NULL);
  ASSERT_EQ(tip.Tools().GetCount(), 3u);
  TOOL_ENTRY* found = tip.FindTool(POINT{100 + 50 + 20, 100 + 50 + 20});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->strText, "part");
  found = tip.FindTool(POINT{100 + 50 + 80, 100 + 50 + 60});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->strText, "whole");
  found = tip.FindTool(POINT{100 + 300, 100 + 250});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->strText, "frame");
  // The owner's tools and those below it.
  tip.RemoveWindowTools(owner, -1);
  EXPECT_EQ(tip.Tools().GetCount(), 0u);
}

}  // namespace
