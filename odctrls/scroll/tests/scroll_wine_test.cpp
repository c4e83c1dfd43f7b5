// The three scroll layers under Wine, at the screen's depth, in a dialog
// from a template of the test's own: a scroll-bar container (made by the
// dialog, subclassed) hosting a scroll control over a large drawn content,
// and a scroll control on its own system bars. Driven by real input: the
// pointer and the buttons through the input queue, keys and the wheel; the
// repeat timer's steps are also sent directly, to count them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/tests/RealInput.h"
#include "odctrls/scroll/ODScrollBarCtrl.h"
#include "odctrls/scroll/ODScrollCtrl.h"
#include "odctrls/scroll/ODScrollView.h"
#include "odctrls/scroll/SBContainerWnd.h"
#include "odctrls/scroll/tests/scroll_test_res.h"
#include "odctrls/tests/SkinTestEnv.h"

// Rectangles print as such in failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

namespace {

using odtest::PumpUntil;
using odtest::Shot;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new odtest::SkinEnvironment("skin"));

void MouseEvent(DWORD flags, int wheel = 0) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  in.mi.mouseData = static_cast<DWORD>(wheel);
  SendInput(1, &in, sizeof in);
}

POINT ScreenPoint(HWND hwnd, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(hwnd, &p);
  return p;
}

void MoveTo(HWND hwnd, int x, int y) {
  const POINT p = ScreenPoint(hwnd, x, y);
  odtest::MoveMouse(p.x, p.y);
}

// The drawn content: 40-pixel cells, each of its own colour, a grid line
// and the cell's row and column; exact colours of the 16-bit screen.
const int CELL = 40;
const SIZE TOTAL = {1200, 2000};
COLORREF CellColour(int col, int row) { return RGB(64 + 8 * (col % 20), 64 + 8 * (row % 20), 200); }

class CDrawn : public CODScrollCtrl {
 public:
  struct SCROLL_CALL {
    UINT code;
    UINT pos;
  };
  std::vector<SCROLL_CALL> calls;
  int sizes = 0;

  // How many times a vertical code arrived.
  int Count(UINT vcode) const {
    int n = 0;
    for (const SCROLL_CALL& c : calls)
      if (HIBYTE(c.code) == vcode) ++n;
    return n;
  }

  BOOL OnScroll(UINT code, UINT pos, BOOL doScroll) override {
    calls.push_back({code, pos});
    return CODScrollCtrl::OnScroll(code, pos, doScroll);
  }

  void OnDraw(CDC* pDC) override {
    RECT clip;
    pDC->GetClipBox(&clip);
    HDC dc = pDC->m_hDC;
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int row = clip.top / CELL; row * CELL < clip.bottom && row * CELL < TOTAL.cy; ++row)
      for (int col = clip.left / CELL; col * CELL < clip.right && col * CELL < TOTAL.cx; ++col) {
        const int x = col * CELL, y = row * CELL;
        pDC->FillSolidRect(x, y, CELL, CELL, CellColour(col, row));
        pDC->FillSolidRect(x + CELL - 1, y, 1, CELL, RGB(40, 40, 96));
        pDC->FillSolidRect(x, y + CELL - 1, CELL, 1, RGB(40, 40, 96));
        char label[16];
        std::snprintf(label, sizeof label, "%d,%d", row, col);
        SetTextColor(dc, RGB(24, 24, 48));
        TextOutA(dc, x + 3, y + 24, label, lstrlenA(label));
      }
    SelectObject(dc, oldFont);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE) ++sizes;
    return CODScrollCtrl::WindowProc(message, wParam, lParam);
  }
};

class CScrollDialog : public CDialog {
 public:
  CSBContainerWnd container;
  CDrawn content;
  CDrawn plain;
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<UINT> notifies;  // codes
  LRESULT notifyAnswer = 0;

  CScrollDialog() : CDialog(IDD_SCROLL_TEST) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    RECT want = {0, 0, 560, 256};
    AdjustWindowRectEx(&want, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(&CWnd::wndTopMost, 60, 60, want.right - want.left, want.bottom - want.top, 0);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), 470, 222, 80, 24, TRUE);
    // The container is the dialog's own window, taken over with its bars.
    container.SubclassDlgItem(IDC_CONTAINER, this);
    container.MoveWindow(10, 10, 260, 200);  // the first size is only recorded
    RECT r;
    container.GetClientRect(&r);
    content.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, r, &container, IDC_CONTENT);
    container.m_pChild = &content;
    content.SetScrollSizes(MM_TEXT, TOTAL, CSize(200, 160), CSize(16, 16));
    plain.SubclassDlgItem(IDC_PLAIN, this);
    plain.MoveWindow(290, 10, 260, 200);
    plain.SetScrollSizes(MM_TEXT, TOTAL, CSize(200, 160), CSize(16, 16));
    return TRUE;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
      commands.push_back({wParam, lParam});
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    notifies.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    *pResult = notifyAnswer;
    return TRUE;
  }
};

class ScrollTest : public ::testing::Test {
 protected:
  CScrollDialog dlg;

  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_SCROLL_TEST, NULL));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetForegroundWindow();
    odtest::Pump(300);
    MoveTo(dlg.m_hWnd, 400, 240);  // away from the bars
    odtest::Pump(50);
  }
  void TearDown() override {
    MouseEvent(MOUSEEVENTF_LEFTUP);
    odtest::Pump(50);
    dlg.DestroyWindow();
    odtest::Pump(50);
  }

  CODScrollBarCtrl* VBar() { return dlg.container.GetScrollBar(1); }
  CODScrollBarCtrl* HBar() { return dlg.container.GetScrollBar(0); }
  int Pos() { return dlg.content.GetScrollPos(SB_VERT); }
  CRect WindowIn(CWnd* w, CWnd* parent) {
    CRect r;
    w->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
  }

  // The content shows what lies at its scroll position: a pixel in a cell.
  void ExpectShows(CDrawn& view, const char* where) {
    view.UpdateWindow();
    const int sx = view.GetScrollPos(SB_HORZ), sy = view.GetScrollPos(SB_VERT);
    const int cx = (CELL - sx % CELL) % CELL + 32, cy = (CELL - sy % CELL) % CELL + 6;
    HDC dc = GetDC(view.m_hWnd);
    const COLORREF got = GetPixel(dc, cx, cy);
    ReleaseDC(view.m_hWnd, dc);
    const COLORREF want = CellColour((sx + cx) / CELL, (sy + cy) / CELL);
    EXPECT_TRUE(odtest::Same(got, want)) << where << ": at " << sx << "," << sy << " got " << std::hex << got
                                         << " want " << want;
  }
};

}  // namespace

TEST_F(ScrollTest, ContainerLaysOutBarsAndChildAndTakesUpTheNestedSize) {
  EXPECT_EQ(WindowIn(VBar(), &dlg.container), CRect(240, 0, 260, 180));
  EXPECT_EQ(WindowIn(HBar(), &dlg.container), CRect(0, 180, 240, 200));
  EXPECT_EQ(WindowIn(&dlg.content, &dlg.container), CRect(0, 0, 240, 180));
  EXPECT_EQ(dlg.content.GetScrollBarCtrl(SB_VERT), VBar());
  // The pages are the child's size after the bars took their room.
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(dlg.content.GetScrollInfo(SB_VERT, &info, SIF_RANGE | SIF_PAGE));
  EXPECT_EQ(info.nMax, 1999);
  EXPECT_EQ(info.nPage, 180u);
  ASSERT_TRUE(dlg.content.GetScrollInfo(SB_HORZ, &info, SIF_RANGE | SIF_PAGE));
  EXPECT_EQ(info.nMax, 1199);
  EXPECT_EQ(info.nPage, 240u);
  EXPECT_EQ(dlg.content.GetScrollLimit(SB_VERT), 2000 - 180);

  // Unchanged thickness: no second layout. A new one lays out again.
  const int sizes = dlg.content.sizes;
  dlg.container.SetScrollSize(20, 20);
  odtest::Pump(50);
  EXPECT_EQ(dlg.content.sizes, sizes);
  dlg.container.SetScrollSize(16, 16);
  odtest::Pump(50);
  EXPECT_GT(dlg.content.sizes, sizes);
  EXPECT_EQ(WindowIn(&dlg.content, &dlg.container), CRect(0, 0, 244, 184));
  dlg.container.SetScrollSize(20, 20);

  // The container's own resize: the child and the bars follow.
  dlg.container.MoveWindow(10, 10, 240, 180);
  odtest::Pump(50);
  EXPECT_EQ(WindowIn(VBar(), &dlg.container), CRect(220, 0, 240, 160));
  EXPECT_EQ(WindowIn(&dlg.content, &dlg.container), CRect(0, 0, 220, 160));
  ASSERT_TRUE(dlg.content.GetScrollInfo(SB_VERT, &info, SIF_PAGE));
  EXPECT_EQ(info.nPage, 160u);
  ExpectShows(dlg.content, "after the resize");
}

TEST_F(ScrollTest, EndArrowHeldStepsOnTheRepeatTimer) {
  CODScrollBarCtrl* bar = VBar();
  MoveTo(bar->m_hWnd, 10, 170);
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  // One step at once.
  ASSERT_TRUE(PumpUntil([&] { return dlg.content.Count(SB_LINEDOWN) >= 1; }));
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), 1);
  EXPECT_EQ(Pos(), 16);
  EXPECT_EQ(GetCapture(), bar->m_hWnd);
  // Each tick of the repeat timer is one more step.
  bar->SendMessage(WM_TIMER, CODScrollBarCtrl::TIMER_REPEAT, 0);
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), 2);
  EXPECT_EQ(Pos(), 32);
  ExpectShows(dlg.content, "two lines down");
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("scroll_arrow_pressed"));
  // Held on: after the delay, steps every 50 ms.
  odtest::Pump(800);
  const int held = dlg.content.Count(SB_LINEDOWN);
  EXPECT_GE(held, 4);
  // Off the arrow the steps stop and the arrow is drawn released.
  MoveTo(bar->m_hWnd, 10, 100);
  bar->SendMessage(WM_TIMER, CODScrollBarCtrl::TIMER_REPEAT, 0);
  const int off = dlg.content.Count(SB_LINEDOWN);
  EXPECT_LE(off, held + 1);  // a tick may have come before the move
  odtest::Pump(250);
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), off);
  // Back on it, they go on.
  MoveTo(bar->m_hWnd, 10, 170);
  bar->SendMessage(WM_TIMER, CODScrollBarCtrl::TIMER_REPEAT, 0);
  EXPECT_GE(dlg.content.Count(SB_LINEDOWN), off + 1);
  MouseEvent(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() != bar->m_hWnd; }));
  const int done = dlg.content.Count(SB_LINEDOWN);
  odtest::Pump(250);
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), done);
  EXPECT_EQ(Pos(), 16 * done);
  ExpectShows(dlg.content, "after the press");
}

// A press that loses the capture (another window takes it) ends there: no
// more steps with the button still held, the arrow drawn released.
TEST_F(ScrollTest, CaptureLossEndsThePress) {
  CODScrollBarCtrl* bar = VBar();
  MoveTo(bar->m_hWnd, 10, 170);
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return dlg.content.Count(SB_LINEDOWN) >= 1; }));
  ASSERT_EQ(GetCapture(), bar->m_hWnd);
  dlg.SetCapture();
  odtest::Pump(30);
  const int steps = dlg.content.Count(SB_LINEDOWN);
  odtest::Pump(800);  // past the delay and many repeats
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), steps);
  ReleaseCapture();
  MouseEvent(MOUSEEVENTF_LEFTUP);
  odtest::Pump(50);
  EXPECT_EQ(dlg.content.Count(SB_LINEDOWN), steps);
}

TEST_F(ScrollTest, PagingStopsUnderTheThumb) {
  CODScrollBarCtrl* bar = VBar();
  MoveTo(bar->m_hWnd, 10, 150);
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  // Pages until the thumb reaches the pointer, then nothing more.
  int last = -1;
  for (int i = 0; i < 40; ++i) {
    odtest::Pump(200);
    const int n = dlg.content.Count(SB_PAGEDOWN);
    if (n == last && n > 1) break;
    last = n;
  }
  const CRect thumb = bar->GetPartRect(SCROLL_PART_THUMB, FALSE);
  EXPECT_LE(thumb.top, 150);
  EXPECT_GT(thumb.bottom, 150);
  EXPECT_EQ(Pos(), 11 * 160);
  EXPECT_EQ(dlg.content.Count(SB_PAGEDOWN), 11);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("scroll_paging"));
  MouseEvent(MOUSEEVENTF_LEFTUP);
  PumpUntil([&] { return GetCapture() == NULL; });
  ExpectShows(dlg.content, "after paging");
}

TEST_F(ScrollTest, ThumbDragTracksThePointer) {
  CODScrollBarCtrl* bar = VBar();
  const CRect thumb = bar->GetPartRect(SCROLL_PART_THUMB, FALSE);
  ASSERT_EQ(thumb, CRect(0, 20, 20, 32));  // 12 pixels: 9 percent of a 140-pixel track
  MoveTo(bar->m_hWnd, 10, 26);
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == bar->m_hWnd; }));
  for (int y = 34; y <= 90; y += 8) {
    MoveTo(bar->m_hWnd, 10, y);
    PumpUntil([&] { return !dlg.content.calls.empty() && dlg.content.calls.back().pos != 0; }, 500);
  }
  odtest::Pump(50);
  // The pointer 64 pixels down a travel of 128: half the range.
  EXPECT_EQ(bar->GetTrackPos(), 910);
  EXPECT_EQ(Pos(), 910);
  EXPECT_EQ(bar->GetPartRect(SCROLL_PART_THUMB, TRUE).top, 20 + 64);
  ExpectShows(dlg.content, "dragged");
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("scroll_thumb_dragged"));
  MouseEvent(MOUSEEVENTF_LEFTUP);
  PumpUntil([&] { return GetCapture() == NULL; });
  // Only track codes: no thumb-position or end-scroll code follows.
  ASSERT_FALSE(dlg.content.calls.empty());
  for (const auto& c : dlg.content.calls) EXPECT_EQ(HIBYTE(c.code), SB_THUMBTRACK);
  EXPECT_EQ(Pos(), 910);
}

TEST_F(ScrollTest, KeysOnTheFocusedBar) {
  CODScrollBarCtrl* bar = VBar();
  EXPECT_TRUE(bar->SendMessage(WM_GETDLGCODE) & DLGC_WANTARROWS);
  bar->SetFocus();
  const struct {
    WORD key;
    int pos;
    int calls;  // notifications after the key
  } keys[] = {
      {VK_END, 1820, 1},  {VK_HOME, 0, 2},   {VK_HOME, 0, 2},  // nothing sent: already at the top
      {VK_DOWN, 16, 3},   {VK_NEXT, 176, 4}, {VK_RIGHT, 192, 5}, {VK_PRIOR, 32, 6}, {VK_UP, 16, 7},
      {VK_LEFT, 0, 8},
  };
  for (const auto& k : keys) {
    odtest::PressKey(k.key);
    PumpUntil([&] { return static_cast<int>(dlg.content.calls.size()) >= k.calls; }, 1000);
    odtest::Pump(30);
    EXPECT_EQ(Pos(), k.pos) << k.key;
    EXPECT_EQ(static_cast<int>(dlg.content.calls.size()), k.calls) << k.key;
  }
  EXPECT_EQ(HIBYTE(dlg.content.calls[0].code), SB_BOTTOM);
  EXPECT_EQ(HIBYTE(dlg.content.calls[1].code), SB_TOP);
  ExpectShows(dlg.content, "keys");
}

TEST_F(ScrollTest, WheelScrollsTheContentButNotWithCtrl) {
  dlg.content.SetFocus();
  MoveTo(dlg.content.m_hWnd, 100, 100);
  MouseEvent(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return Pos() != 0; }, 2000));
  EXPECT_EQ(Pos(), 48);  // three lines of 16
  // With Ctrl the wheel is not the content's.
  INPUT ctrl = {};
  ctrl.type = INPUT_KEYBOARD;
  ctrl.ki.wVk = VK_CONTROL;
  SendInput(1, &ctrl, sizeof ctrl);
  MouseEvent(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ctrl.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &ctrl, sizeof ctrl);
  odtest::Pump(300);
  EXPECT_EQ(Pos(), 48);
  // The container passes the wheel on only without Shift and Ctrl.
  dlg.container.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-WHEEL_DELTA), 0);
  EXPECT_EQ(Pos(), 48);
  dlg.container.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)-WHEEL_DELTA), 0);
  EXPECT_EQ(Pos(), 96);
  MouseEvent(MOUSEEVENTF_WHEEL, WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return Pos() == 48; }, 2000));
  // Over the focused bar the wheel is one page, once.
  VBar()->SetFocus();
  MoveTo(VBar()->m_hWnd, 10, 100);
  MouseEvent(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return Pos() != 48; }, 2000));
  odtest::Pump(100);
  EXPECT_EQ(Pos(), 48 + 160);
  ExpectShows(dlg.content, "wheel");
}

TEST_F(ScrollTest, CommandsAndTheChildsNotificationsGoToTheParent) {
  // The bar's focus loss reaches the dialog through the container.
  VBar()->SetFocus();
  odtest::Pump(20);
  ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDOK));
  odtest::Pump(20);
  ASSERT_FALSE(dlg.commands.empty());
  EXPECT_EQ(dlg.commands.back().first, MAKEWPARAM(CSBContainerWnd::ID_VBAR, CODScrollBarCtrl::NOTIFY_KILL_FOCUS));
  EXPECT_EQ(dlg.commands.back().second, reinterpret_cast<LPARAM>(VBar()->m_hWnd));
  // A command of the child.
  dlg.container.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CONTENT, 7), reinterpret_cast<LPARAM>(dlg.content.m_hWnd));
  EXPECT_EQ(dlg.commands.back().first, MAKEWPARAM(IDC_CONTENT, 7));
  // The child's notification goes up and the parent's answer comes back;
  // another window's does not go up.
  dlg.notifyAnswer = 77;
  NMHDR hdr = {dlg.content.m_hWnd, IDC_CONTENT, 1234};
  EXPECT_EQ(dlg.container.SendMessage(WM_NOTIFY, IDC_CONTENT, reinterpret_cast<LPARAM>(&hdr)), 77);
  ASSERT_EQ(dlg.notifies.size(), 1u);
  EXPECT_EQ(dlg.notifies[0], 1234u);
  NMHDR other = {HBar()->m_hWnd, CSBContainerWnd::ID_HBAR, 1235};
  EXPECT_EQ(dlg.container.SendMessage(WM_NOTIFY, CSBContainerWnd::ID_HBAR, reinterpret_cast<LPARAM>(&other)), 0);
  EXPECT_EQ(dlg.notifies.size(), 1u);
}

TEST_F(ScrollTest, SystemBarsWithoutAContainer) {
  CDrawn& plain = dlg.plain;
  EXPECT_EQ(plain.GetScrollBarCtrl(SB_VERT), nullptr);
  EXPECT_TRUE(plain.GetStyle() & WS_VSCROLL);
  SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(::GetScrollInfo(plain.m_hWnd, SB_VERT, &info));
  RECT client;
  plain.GetClientRect(&client);
  EXPECT_EQ(info.nMax, 1999);
  EXPECT_EQ(info.nPage, static_cast<UINT>(client.bottom));
  EXPECT_EQ(plain.GetBarThickness(SB_VERT), GetSystemMetrics(SM_CXVSCROLL));
  // A click on the system bar's down arrow: the system tracks the press in
  // a loop of its own, so the release comes from another thread.
  RECT w;
  plain.GetWindowRect(&w);
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  odtest::MoveMouse(w.right - GetSystemMetrics(SM_CXVSCROLL) / 2, w.bottom - GetSystemMetrics(SM_CYHSCROLL) - arrow / 2);
  std::thread release([] {
    Sleep(150);
    MouseEvent(MOUSEEVENTF_LEFTUP);
  });
  MouseEvent(MOUSEEVENTF_LEFTDOWN);
  PumpUntil([&] { return plain.GetScrollPos(SB_VERT) > 0; }, 2000);
  release.join();
  odtest::Pump(200);
  EXPECT_GE(plain.GetScrollPos(SB_VERT), 16);
  EXPECT_EQ(plain.GetScrollPos(SB_VERT) % 16, 0);
  ExpectShows(plain, "system bar");
  // The wheel, and a thumb-position code that moves nothing.
  const int before = plain.GetScrollPos(SB_VERT);
  plain.SetFocus();
  MoveTo(plain.m_hWnd, 100, 100);
  MouseEvent(MOUSEEVENTF_WHEEL, -WHEEL_DELTA);
  ASSERT_TRUE(PumpUntil([&] { return plain.GetScrollPos(SB_VERT) != before; }, 2000));
  EXPECT_EQ(plain.GetScrollPos(SB_VERT), before + 48);
  plain.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 500), 0);
  EXPECT_EQ(plain.GetScrollPos(SB_VERT), before + 48);
  plain.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  EXPECT_EQ(plain.GetScrollPos(SB_VERT), plain.GetScrollLimit(SB_VERT));
  EXPECT_EQ(plain.GetScrollLimit(SB_VERT), 2000 - client.bottom);
  ExpectShows(plain, "system bar at the bottom");
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("scroll_dialog"));
}

namespace {

// A window in the dialogs' face colour.
class CFaceWnd : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      RECT r;
      GetClientRect(&r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A bar that draws its arrows and thumb in a state of the test's choosing.
class CStateBar : public CODScrollBarCtrl {
 public:
  int forced = 0;
  void Draw(PART_RECORD* rec) override {
    if (rec->part == SCROLL_PART_START_ARROW || rec->part == SCROLL_PART_END_ARROW || rec->part == SCROLL_PART_THUMB)
      rec->state |= forced;
    CODScrollBarCtrl::Draw(rec);
  }
};

}  // namespace

// Every state of the skinned and the classic bar, vertical and horizontal,
// at the skin's 20 pixels and narrower, and containers with their size box
// (the vertical bar right and left), for the eye and for a few pixels.
TEST(ScrollBarLooks, EveryState) {
  CFaceWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "states", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40,
                            620, 330, NULL, NULL));
  host.SetWindowPos(&CWnd::wndTopMost, 40, 40, 0, 0, SWP_NOSIZE);
  const int states[4] = {0, SCROLL_STATE_HOT, SCROLL_STATE_PRESSED, 0};
  CStateBar bars[2][2][4];  // [skinned][horizontal][state]
  HBITMAP strip = ODLoadThemeImage(CSBContainerWndSkin::ScrollImageID, "QMImage");
  ASSERT_TRUE(strip != NULL);
  const int s = CSBContainerWndSkin::ScrollSize;
  for (int skinned = 0; skinned < 2; ++skinned)
    for (int h = 0; h < 2; ++h)
      for (int i = 0; i < 4; ++i) {
        CStateBar& b = bars[skinned][h][i];
        const int x = skinned * 150 + i * 34, thick = i == 3 && skinned ? 16 : s;
        const CRect r = h ? CRect(10 + skinned * 300, 200 + i * 30, 10 + skinned * 300 + 280, 200 + i * 30 + thick)
                          : CRect(10 + x, 10, 10 + x + thick, 180);
        ASSERT_TRUE(b.Create(WS_CHILD | WS_VISIBLE | (h ? SBS_HORZ : SBS_VERT), r, &host, 100 + i));
        b.SetFaceColor(0xFFD7C6);
        b.SetHotTrack(0xFFB694, 0, TRUE);
        b.SetTrackColor(0xBBAAAA);
        b.SetArrowSize(s);
        b.SetMinSliderSize(CSBContainerWndSkin::MinSliderSize);
        b.SetSkinMetrics(s, s, s, s);
        if (skinned) b.SetSkinImage(FALSE, strip);
        b.SetScrollRange(0, 99, TRUE);
        b.SetPage(20, TRUE);
        b.SetScrollPos(40, TRUE);
        b.forced = states[i];
        if (i == 3 && !skinned) b.EnableBar(FALSE);
      }
  DeleteObject(strip);
  // Containers with both bars: the size box in the corner where they meet.
  CSBContainerWnd boxes[2];
  CODScrollCtrl inner[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(boxes[i].Create(CRect(320 + i * 150, 10, 460 + i * 150, 180), &host, 200 + i, WS_CHILD | WS_VISIBLE));
    if (i) boxes[i].ModifyStyleEx(0, WS_EX_LEFTSCROLLBAR);
    boxes[i].MoveWindow(320 + i * 150, 10, 140, 170);
    ASSERT_TRUE(inner[i].Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 140, 170), &boxes[i], 1));
    boxes[i].m_pChild = &inner[i];
    inner[i].SetScrollSizes(MM_TEXT, CSize(400, 600), CSize(0, 0), CSize(0, 0));
  }
  host.Invalidate();
  odtest::Pump(300);
  odtest::SaveWindowShot(host.m_hWnd, Shot("scroll_states"));

  // The skinned thumbs in their three rows, the track, the classic thumb.
  auto pixel = [](CWnd& w, int x, int y) {
    HDC dc = GetDC(w.m_hWnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w.m_hWnd, dc);
    return c;
  };
  const COLORREF thumbs[3] = {RGB(176, 184, 192), RGB(120, 160, 208), RGB(40, 104, 176)};
  for (int i = 0; i < 3; ++i) {
    CStateBar& v = bars[1][0][i];
    const CRect t = v.GetPartRect(SCROLL_PART_THUMB, FALSE);
    EXPECT_TRUE(odtest::Same(pixel(v, t.CenterPoint().x, t.CenterPoint().y), thumbs[i])) << i;
    CStateBar& hz = bars[1][1][i];
    const CRect ht = hz.GetPartRect(SCROLL_PART_THUMB, FALSE);
    EXPECT_TRUE(odtest::Same(pixel(hz, ht.CenterPoint().x, ht.CenterPoint().y), thumbs[i])) << i;
  }
  EXPECT_TRUE(odtest::Same(pixel(bars[1][0][0], s / 2, s + 3), RGB(216, 220, 224)));  // the track
  const CRect classic = bars[0][0][0].GetPartRect(SCROLL_PART_THUMB, FALSE);
  EXPECT_TRUE(odtest::Same(pixel(bars[0][0][0], classic.left + 3, classic.top + 3), RGB(0xC6, 0xD7, 0xFF)));
  // The size box: the skin's cell, not the container's background.
  HDC dc = GetDC(boxes[0].m_hWnd);
  EXPECT_TRUE(odtest::Same(GetPixel(dc, 140 - 2, 170 - 18), RGB(232, 236, 240)));
  ReleaseDC(boxes[0].m_hWnd, dc);
  host.DestroyWindow();
}

// The scroll view: made by class, it fills itself with a container holding
// its scroll control at the first update, keeps it its size and gives it
// the focus.
TEST(ScrollView, HostsAContainerAndItsControl) {
  CFaceWnd host;
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "view", WS_POPUP | WS_VISIBLE, 40, 40, 320, 240, NULL, NULL));
  CODScrollView* view = static_cast<CODScrollView*>(RUNTIME_CLASS(CODScrollView)->CreateObject());
  ASSERT_TRUE(view != NULL);
  ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | 0x0004, CRect(0, 0, 304, 204), &host, 1));
  EXPECT_EQ(view->GetContainer()->m_hWnd, (HWND)NULL);
  view->SendMessage(WM_INITIALUPDATE);
  view->SendMessage(WM_INITIALUPDATE);  // once only
  CSBContainerWnd* container = view->GetContainer();
  CODScrollCtrl* ctrl = view->GetScrollCtrl();
  ASSERT_TRUE(container->m_hWnd && ctrl->m_hWnd);
  EXPECT_EQ(::GetParent(container->m_hWnd), view->m_hWnd);
  EXPECT_EQ(::GetParent(ctrl->m_hWnd), container->m_hWnd);
  EXPECT_EQ(container->m_pChild, ctrl);
  EXPECT_EQ(::GetWindow(view->m_hWnd, GW_CHILD), container->m_hWnd);
  // The control takes the low 16 bits of the view's style with its own.
  EXPECT_TRUE(ctrl->GetStyle() & WS_TABSTOP);
  EXPECT_EQ(ctrl->GetStyle() & 0xFFFF, 0x0004u);
  EXPECT_FALSE(ctrl->GetStyle() & WS_BORDER);
  RECT r;
  container->GetClientRect(&r);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  // Content larger than the view: the container's bars appear.
  ctrl->SetScrollSizes(MM_TEXT, CSize(900, 700), CSize(0, 0), CSize(0, 0));
  odtest::Pump(50);
  EXPECT_TRUE(container->IsVBarVisible());
  EXPECT_TRUE(container->IsHBarVisible());
  view->MoveWindow(0, 0, 254, 154);  // with the view's 2-pixel edge
  odtest::Pump(50);
  container->GetClientRect(&r);
  EXPECT_EQ(r.right, 250);
  EXPECT_EQ(r.bottom, 150);
  view->SetFocus();
  EXPECT_EQ(::GetFocus(), ctrl->m_hWnd);
  odtest::SaveWindowShot(host.m_hWnd, Shot("scroll_view"));
  view->DestroyWindow();  // the view and its windows go
  odtest::Pump(20);
  host.DestroyWindow();
}
