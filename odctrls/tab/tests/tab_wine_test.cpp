// The tab control under Wine, at the screen's depth, over a dialog from a
// template of the test's own: tabs switched by real clicks and arrow keys,
// the up-down child taken over once, the pane and the tabs painted from the
// skin with the selected tab over its neighbours, and vertical tabs with
// turned texts.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/tests/RealInput.h"
#include "odctrls/tab/ODTabCtrl.h"
#include "odctrls/tab/tests/tab_test_res.h"
#include "odctrls/tests/SkinTestEnv.h"

namespace {

using odtest::PumpUntil;
using odtest::Shot;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new odtest::SkinEnvironment("tskin"));

// Records what the drawing operations are asked, in order.
class CRecordingTabs : public CODTabCtrl {
 public:
  struct CALL {
    char what;  // 'p' pane, 't' tab, 'x' text
    int item;
    UINT state;
  };
  std::vector<CALL> calls;
  void DrawPane(LPDRAWITEMSTRUCT r) override {
    calls.push_back({'p', static_cast<int>(r->itemID), r->itemState});
    EXPECT_EQ(r->CtlType, static_cast<UINT>(101));
    CODTabCtrl::DrawPane(r);
  }
  void DrawTab(LPDRAWITEMSTRUCT r) override {
    calls.push_back({'t', static_cast<int>(r->itemID), r->itemState});
    CODTabCtrl::DrawTab(r);
  }
  void DrawTabText(LPDRAWITEMSTRUCT r) override {
    calls.push_back({'x', static_cast<int>(r->itemID), r->itemState});
    CODTabCtrl::DrawTabText(r);
  }
};

const char* const kNames[] = {"Lobby", "Table", "Friends", "Records", "Settings", "Help", "About", "News"};

class CTabDialog : public CDialog {
 public:
  CRecordingTabs tabs;
  CODTabCtrl side;
  int changes = 0;

  CTabDialog() : CDialog(IDD_TAB_TEST) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    RECT want = {0, 0, 460, 220};
    AdjustWindowRectEx(&want, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(&CWnd::wndTopMost, 60, 60, want.right - want.left, want.bottom - want.top, 0);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), 370, 186, 80, 24, TRUE);
    tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 10, 250, 170), this, IDC_TABS);
    tabs.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    side.Create(WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_MULTILINE, CRect(270, 10, 450, 170), this, IDC_SIDE_TABS);
    side.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    for (int i = 0; i < 3; ++i) side.InsertItem(i, kNames[i]);
    return TRUE;
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGE)) ++changes;
    return CDialog::OnNotify(wParam, lParam, pResult);
  }
};

class TabTest : public ::testing::Test {
 protected:
  CTabDialog dlg;
  CRecordingTabs& t = dlg.tabs;

  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_TAB_TEST, NULL));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetForegroundWindow();
    odtest::Pump(200);
  }
  void TearDown() override {
    dlg.DestroyWindow();
    odtest::Pump(50);
  }
  void Click(CWnd* w, POINT p) {
    w->ClientToScreen(&p);
    odtest::MoveMouse(p.x, p.y);
    odtest::MouseButton(false);
  }
  COLORREF Pixel(CWnd* w, int x, int y) {
    w->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(w->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(w->m_hWnd, dc);
    return c;
  }
};

}  // namespace

TEST_F(TabTest, ClicksAndArrowKeysSwitchTabs) {
  for (int i = 0; i < 4; ++i) t.InsertItem(i, kNames[i]);
  odtest::Pump(30);
  CRect r;
  t.GetItemRect(2, &r);
  Click(&t, r.CenterPoint());
  ASSERT_TRUE(PumpUntil([&] { return t.GetCurSel() == 2; }));
  EXPECT_EQ(::GetFocus(), t.m_hWnd);
  odtest::PressKey(VK_RIGHT);
  ASSERT_TRUE(PumpUntil([&] { return t.GetCurSel() == 3; }));
  odtest::PressKey(VK_LEFT);
  odtest::PressKey(VK_LEFT);
  ASSERT_TRUE(PumpUntil([&] { return t.GetCurSel() == 1; }));
  EXPECT_EQ(dlg.changes, 4);
}

// The pane first, then the tabs from the last down, the selected one last
// (face then text each), so it stands over its neighbours.
TEST_F(TabTest, PaintsPaneThenTabsWithTheSelectedLast) {
  for (int i = 0; i < 4; ++i) t.InsertItem(i, kNames[i]);
  t.SetCurSel(1);
  t.calls.clear();
  t.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  std::string got;
  for (const CRecordingTabs::CALL& c : t.calls) got += c.what + std::to_string(c.item) + std::to_string(c.state) + " ";
  EXPECT_EQ(got, "p-10 t30 x30 t20 x20 t00 x00 t11 x11 ");
  // The selected tab covers the pane's edge under it and its neighbours'
  // near edges; the pane's edge stays under the tabs behind.
  CRect sel, back, display;
  t.GetItemRect(1, &sel);
  t.GetItemRect(2, &back);
  t.GetClientRect(&display);
  t.AdjustRect(FALSE, &display);
  const int edge = display.top - 2;
  EXPECT_TRUE(odtest::Same(Pixel(&t, sel.CenterPoint().x, edge), CODTabCtrl::ColorSelTab));
  EXPECT_TRUE(odtest::Same(Pixel(&t, back.CenterPoint().x, edge), CODTabCtrl::ColorBorder));
  EXPECT_TRUE(odtest::Same(Pixel(&t, sel.right + 1, sel.CenterPoint().y), CODTabCtrl::ColorBorder));  // 2 out
  // Nothing selected: the tabs alone, from the last down.
  t.SetCurSel(-1);
  t.calls.clear();
  t.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(t.calls.size(), 1u + 2 * 4);
  EXPECT_EQ(t.calls.back().item, 0);
  t.SetCurSel(1);
  t.UpdateWindow();
  dlg.side.SetCurSel(1);
  dlg.side.UpdateWindow();
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("tabs"));
}

TEST_F(TabTest, UpDownChildTakenOverOnce) {
  EXPECT_EQ(t.GetUpDown(), nullptr);
  for (int i = 0; i < 8; ++i) t.InsertItem(i, kNames[i]);  // wider than the control
  odtest::Pump(30);
  CWnd* updown = t.GetUpDown();
  ASSERT_NE(updown, nullptr);
  char name[32] = "";
  ::GetClassNameA(updown->m_hWnd, name, sizeof name);
  EXPECT_STREQ(name, "msctls_updown32");
  const LONG_PTR proc = ::GetWindowLongPtrA(updown->m_hWnd, GWLP_WNDPROC);
  t.SetWindowPos(NULL, 0, 0, 220, 150, SWP_NOMOVE | SWP_NOZORDER);
  t.InsertItem(8, "More");
  EXPECT_EQ(t.GetUpDown(), updown);
  EXPECT_EQ(::GetWindowLongPtrA(updown->m_hWnd, GWLP_WNDPROC), proc) << "subclassed once";
  // The up-down scrolls the row of tabs.
  CRect before, after;
  t.GetItemRect(0, &before);
  CRect u;
  updown->GetClientRect(&u);
  Click(updown, CPoint(u.right - 3, u.Height() / 2));  // the right arrow
  EXPECT_TRUE(PumpUntil([&] {
    t.GetItemRect(0, &after);
    return after.left < before.left;
  }));
  t.UpdateWindow();
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("tabs_scrolled"));
}

// Vertical tabs: the texts are turned, their ink within the tab taller
// than wide.
TEST_F(TabTest, VerticalTabsTurnTheirTexts) {
  CODTabCtrl& s = dlg.side;
  s.SetCurSel(0);
  s.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  odtest::Pump(30);
  CRect r;
  s.GetItemRect(0, &r);
  ASSERT_GT(r.Height(), r.Width());
  s.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = ::GetDC(s.m_hWnd);
  int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const COLORREF c = ::GetPixel(dc, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) {  // the text's ink
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
    }
  ::ReleaseDC(s.m_hWnd, dc);
  ASSERT_GE(maxX, 0) << "text drawn";
  const CRect ink(minX, minY, maxX, maxY);
  EXPECT_GT(ink.Height(), ink.Width()) << "turned: ink " << ink.left << "," << ink.top << "-" << ink.right << ","
                                           << ink.bottom << " in " << r.left << "," << r.top << "-" << r.right << ","
                                           << r.bottom;
}

// A theme change takes the skin again: the pictures stay drawn.
TEST_F(TabTest, ThemeChangeKeepsTheSkin) {
  for (int i = 0; i < 4; ++i) t.InsertItem(i, kNames[i]);
  t.SetCurSel(0);
  CRect display;
  t.GetClientRect(&display);
  t.AdjustRect(FALSE, &display);
  const COLORREF before = Pixel(&t, display.CenterPoint().x, display.CenterPoint().y);
  t.SendMessage(g_uChangeThemeMsg);
  EXPECT_EQ(Pixel(&t, display.CenterPoint().x, display.CenterPoint().y), before);
}
