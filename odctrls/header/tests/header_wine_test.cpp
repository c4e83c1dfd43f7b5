// The header control under Wine, at the screen's depth, over a dialog from
// a template of the test's own: records kept in step with the items, the
// skin's picture tiled then stretched after a theme change, columns fitted
// to the parent, and, by real input, the divider dragged within its limits
// and columns dragged with their floating image and the drop marker.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/header/ODHeaderCtrl.h"
#include "odctrls/header/ODHeaderDrag.h"
#include "odctrls/header/tests/header_test_res.h"
#include "odctrls/menu/tests/RealInput.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/tests/SkinTestEnv.h"

namespace {

using odtest::PumpUntil;
using odtest::Shot;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new odtest::SkinEnvironment("hskin"));

// A press waits out the double-click time since the last one, so that it
// arrives as a press of its own.
DWORD g_lastDown = 0;
void Button(DWORD flags) {
  if (flags == MOUSEEVENTF_LEFTDOWN) {
    const DWORD wait = GetDoubleClickTime() + 50, since = GetTickCount() - g_lastDown;
    if (since < wait) odtest::Pump(wait - since);
    g_lastDown = GetTickCount();
  }
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = flags;
  SendInput(1, &in, sizeof in);
}

const int CLIENT_W = 430;

class CHeaderDialog : public CDialog {
 public:
  CODHeaderCtrl header;
  std::vector<UINT> notifies;
  LRESULT beginDragAnswer = 0;
  int dragStateAtEnd = 99;

  CHeaderDialog() : CDialog(IDD_HEADER_TEST) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    RECT want = {0, 0, CLIENT_W, 200};
    AdjustWindowRectEx(&want, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(&CWnd::wndTopMost, 60, 60, want.right - want.left, want.bottom - want.top, 0);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_TARGET), 10, 80, 200, 100, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), 340, 166, 80, 24, TRUE);
    header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | HDS_DRAGDROP, CRect(0, 0, CLIENT_W, 24), this,
                  IDC_HEADER);
    return TRUE;
  }

  // The header placed by its own layout.
  void LayOutHeader() {
    RECT r = {0, 0, CLIENT_W, 200};
    WINDOWPOS wp = {};
    HDLAYOUT layout = {&r, &wp};
    header.Layout(&layout);
    header.SetWindowPos(NULL, wp.x, wp.y, wp.cx, wp.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  }

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr->hwndFrom != header.m_hWnd) return CDialog::OnNotify(wParam, lParam, pResult);
    notifies.push_back(hdr->code);
    *pResult = 0;
    if (hdr->code == HDN_BEGINDRAG) *pResult = beginDragAnswer;
    if (hdr->code == HDN_ENDDRAG) dragStateAtEnd = header.GetDragState();
    return TRUE;
  }
};

int Count(const std::vector<UINT>& codes, UINT code) {
  int n = 0;
  for (UINT c : codes) n += c == code;
  return n;
}

class HeaderTest : public ::testing::Test {
 protected:
  CHeaderDialog dlg;
  CODHeaderCtrl& h = dlg.header;

  void SetUp() override {
    ASSERT_TRUE(dlg.Create(IDD_HEADER_TEST, NULL));
    dlg.ShowWindow(SW_SHOW);
    dlg.SetForegroundWindow();
    odtest::Pump(200);
    Away();
  }
  void TearDown() override {
    Button(MOUSEEVENTF_LEFTUP);
    odtest::Pump(50);
    ClipCursor(NULL);
    dlg.DestroyWindow();
    odtest::Pump(50);
  }

  void Away() {
    POINT p = {380, 150};
    ClientToScreen(dlg.m_hWnd, &p);
    odtest::MoveMouse(p.x, p.y);
    odtest::Pump(30);
  }
  int Add(const char* text, int width, int fmt = HDF_LEFT) {
    HDITEMA hd = {};
    hd.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
    hd.pszText = const_cast<char*>(text);
    hd.cxy = width;
    hd.fmt = HDF_STRING | fmt;
    return h.InsertItem(h.GetItemCount(), &hd);
  }
  int Width(int item) {
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH;
    h.GetItem(item, &hd);
    return hd.cxy;
  }
  void SetWidth(int item, int width) {
    HDITEMA hd = {};
    hd.mask = HDI_WIDTH;
    hd.cxy = width;
    h.SetItem(item, &hd);
  }
  POINT Screen(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(h.m_hWnd, &p);
    return p;
  }
  // The pointer to a point of the header, through the input queue.
  void Move(int x, int y) {
    const POINT p = Screen(x, y);
    odtest::MoveMouse(p.x, p.y);
    odtest::Pump(20);
  }
  COLORREF Pixel(int x, int y) {
    h.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(h.m_hWnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h.m_hWnd, dc);
    return c;
  }
  std::vector<int> Order() {
    std::vector<int> order(static_cast<size_t>(h.GetItemCount()));
    h.GetOrderArray(order.data(), static_cast<int>(order.size()));
    return order;
  }
  void FourColumns() {
    Add("Seat", 90);
    Add("Player", 100);
    Add("Score", 100, HDF_RIGHT);
    Add("Fans", 100, HDF_CENTER);
    dlg.LayOutHeader();
    odtest::Pump(30);
  }
  CRect ItemRect(int item) {
    CRect r;
    h.GetItemRect(item, &r);
    return r;
  }
};

}  // namespace

TEST_F(HeaderTest, RecordsFollowTheItemsAndAnswerTheirLimits) {
  EXPECT_EQ(GetPropA(h.m_hWnd, "ODCtrl"), (HANDLE)0x1000);
  EXPECT_EQ(GetPropA(h.m_hWnd, "ODHeaderCtrl"), (HANDLE)0x100C);
  FourColumns();
  ASSERT_EQ(h.GetRecordCount(), 4);
  ASSERT_TRUE(h.SetItemTip(2, "score"));
  // An index past the end inserts at the end; a refused insertion adds no
  // record.
  HDITEMA hd = {};
  hd.mask = HDI_TEXT | HDI_WIDTH;
  hd.pszText = const_cast<char*>("Far");
  hd.cxy = 40;
  EXPECT_EQ(h.InsertItem(99, &hd), 4);
  EXPECT_EQ(h.InsertItem(0, nullptr), -1);
  EXPECT_EQ(h.GetRecordCount(), 5);
  EXPECT_TRUE(h.DeleteItem(0));
  EXPECT_FALSE(h.DeleteItem(17));
  EXPECT_EQ(h.GetRecordCount(), 4);
  ODHDITEMINFO info;
  ASSERT_TRUE(h.GetItemInfo(1, &info));  // "Score", moved down by the deletion
  EXPECT_EQ(info.tip, "score");
  EXPECT_FALSE(h.GetItemInfo(4, &info));
  EXPECT_FALSE(h.GetItemInfo(-1, &info));
  // A fixed width reads as both limits.
  h.SetItemLimits(0, 30, 200);
  h.SetItemFlags(0, ODHDITEMINFO::FLAG_FIXED_WIDTH);
  ASSERT_TRUE(h.GetItemInfo(0, &info));
  EXPECT_EQ(info.minWidth, 100);
  EXPECT_EQ(info.maxWidth, 100);
  h.SetItemData(0, 1, 7);
  EXPECT_EQ(h.GetItemData(0, 1), 7u);
  // A fixed height replaces the system's.
  h.SetFixedHeight(30);
  dlg.LayOutHeader();
  CRect r;
  h.GetWindowRect(&r);
  EXPECT_EQ(r.Height(), 30);
}

// Four columns of 100 after the resized one in 403 pixels: 101, 101, 101,
// 100; a column at its limit ends the correction.
TEST_F(HeaderTest, AutoFitFillsTheParentWithinTheLimits) {
  Add("A", CLIENT_W - 403);
  for (int i = 0; i < 4; ++i) Add("B", 100);
  h.AutoFitColumns(0);
  EXPECT_EQ(Width(0), CLIENT_W - 403);
  EXPECT_EQ((std::vector<int>{Width(1), Width(2), Width(3), Width(4)}), (std::vector<int>{101, 101, 101, 100}));
  EXPECT_FALSE(h.IsAutoFitting());

  for (int i = 1; i <= 4; ++i) SetWidth(i, 100);
  h.SetItemLimits(1, 0, 100);
  h.AutoFitColumns(0);
  EXPECT_EQ((std::vector<int>{Width(1), Width(2), Width(3), Width(4)}), (std::vector<int>{100, 100, 100, 100}));

  // All columns, through the layout, once switched on.
  h.SetItemLimits(1, 0, 0);
  h.SetAutoFit(TRUE);
  dlg.LayOutHeader();
  int sum = 0;
  for (int i = 0; i < 5; ++i) sum += Width(i);
  EXPECT_EQ(sum, CLIENT_W);
}

TEST_F(HeaderTest, DividerDragStaysWithinTheItemsLimits) {
  FourColumns();
  h.SetItemLimits(0, 60, 150);
  const int y = ItemRect(0).Height() / 2;
  // The cursor is clipped to the limits, its right edge outside: the
  // maximum is reached to within that one pixel.
  struct CASE {
    int dx;
    int lo, hi;
  } cases[] = {{+200, 149, 150}, {-200, 60, 60}, {+25, 115, 115}};
  for (const CASE& c : cases) {
    SetWidth(0, 90);
    Move(89, y);
    Button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; })) << c.dx;
    const POINT from = Screen(89, y);
    odtest::SendMove(from.x + c.dx / 2, from.y);
    odtest::Pump(30);
    odtest::SendMove(from.x + c.dx, from.y);
    odtest::Pump(60);
    Button(MOUSEEVENTF_LEFTUP);
    PumpUntil([&] { return GetCapture() == NULL; });
    odtest::Pump(30);
    EXPECT_GE(Width(0), c.lo) << c.dx;
    EXPECT_LE(Width(0), c.hi) << c.dx;
    RECT clip;
    GetClipCursor(&clip);
    EXPECT_EQ(clip.right - clip.left, GetSystemMetrics(SM_CXVIRTUALSCREEN)) << "the clip is released";
  }
  // A fixed-width divider does not move.
  h.SetItemFlags(0, ODHDITEMINFO::FLAG_FIXED_WIDTH);
  SetWidth(0, 90);
  Move(89, y);
  Button(MOUSEEVENTF_LEFTDOWN);
  odtest::Pump(60);
  const POINT from = Screen(89, y);
  odtest::SendMove(from.x + 60, from.y);
  odtest::Pump(60);
  Button(MOUSEEVENTF_LEFTUP);
  odtest::Pump(60);
  EXPECT_EQ(Width(0), 90);
}

TEST_F(HeaderTest, ColumnDragShowsImageAndMarkerAndReorders) {
  FourColumns();
  const int y = ItemRect(0).Height() / 2;
  const CRect seat = ItemRect(0), player = ItemRect(1), score = ItemRect(2);
  // "Player" (order 1) dragged right of the middle of "Score": before order
  // 3, so 0, 2, 1, 3.
  Move(player.CenterPoint().x, y);
  Button(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; }));
  Move(player.CenterPoint().x + 20, y);
  ASSERT_TRUE(PumpUntil([&] { return h.IsDragging() != FALSE; }));
  Move(score.right - 10, y);
  ASSERT_TRUE(PumpUntil([&] { return h.GetDropMarker() != nullptr; }));
  EXPECT_EQ(h.GetDropIndex(), 3);
  ASSERT_NE(h.GetDragImage(), nullptr);
  HWND image = h.GetDragImage()->m_hWnd;
  EXPECT_TRUE(IsWindowVisible(image));
  CRect ir;
  GetWindowRect(image, &ir);
  EXPECT_EQ(ir.Width(), player.Width());
  EXPECT_EQ(ir.CenterPoint().x, Screen(score.right - 10, 0).x);
  // The marker's arrows point at the divider right of "Score".
  CRect mr;
  GetWindowRect(h.GetDropMarker()->m_hWnd, &mr);
  EXPECT_EQ(mr.left + 6, Screen(score.right - 1, 0).x);  // the next item's left edge - 1
  EXPECT_EQ(mr.Height(), seat.Height() + 20);
  EXPECT_EQ(Count(dlg.notifies, HDN_BEGINDRAG), 1);
  EXPECT_EQ(h.GetDragState(), CODHeaderCtrl::DRAG_OVER_HEADER);
  // Over the dragged column's own place: no marker.
  Move(player.CenterPoint().x, y);
  ASSERT_TRUE(PumpUntil([&] { return h.GetDropMarker() == nullptr; }));
  EXPECT_EQ(h.GetDropIndex(), -1);
  Move(score.right - 10, y);
  ASSERT_TRUE(PumpUntil([&] { return h.GetDropMarker() != nullptr; }));
  {
    // The screen around the header, drag image and marker included.
    HDC screen = GetDC(NULL);
    const POINT o = Screen(-10, -14);
    odtest::SaveShot(screen, o.x, o.y, CLIENT_W + 20, seat.Height() + 28, Shot("header_column_drag"));
    ReleaseDC(NULL, screen);
  }
  Button(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !h.IsDragging(); }));
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1, 3}));
  EXPECT_EQ(Count(dlg.notifies, HDN_ENDDRAG), 1);
  EXPECT_EQ(dlg.dragStateAtEnd, CODHeaderCtrl::DRAG_OVER_HEADER);
  EXPECT_EQ(h.GetDragImage(), nullptr);
  EXPECT_EQ(h.GetDropMarker(), nullptr);

  // "Player", now at order 2, dropped before order 0: 1, 0, 2, 3.
  const CRect now = ItemRect(1), first = ItemRect(0);
  Move(now.CenterPoint().x, y);
  Button(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; }));
  Move(now.CenterPoint().x - 20, y);
  Move(first.left + 5, y);
  ASSERT_TRUE(PumpUntil([&] { return h.GetDropIndex() == 0; }));
  Button(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !h.IsDragging(); }));
  EXPECT_EQ(Order(), (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(HeaderTest, DragOutsideTellsWhereTheItemIs) {
  FourColumns();
  h.SetDropTarget(::GetDlgItem(dlg.m_hWnd, IDC_TARGET));
  h.SetItemFlags(3, ODHDITEMINFO::FLAG_NO_DROP_OUT);
  const int y = ItemRect(0).Height() / 2;
  struct CASE {
    int item;
    POINT to;  // dialog client
    int state;
  } cases[] = {
      {1, {100, 120}, CODHeaderCtrl::DRAG_OVER_TARGET},
      {1, {300, 120}, CODHeaderCtrl::DRAG_OUTSIDE},
      {3, {100, 120}, CODHeaderCtrl::DRAG_FORBIDDEN},
  };
  for (const CASE& c : cases) {
    const std::vector<int> before = Order();
    const CRect r = ItemRect(c.item);
    Move(r.CenterPoint().x, y);
    Button(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; }));
    Move(r.CenterPoint().x + 20, y);
    POINT p = c.to;
    ClientToScreen(dlg.m_hWnd, &p);
    odtest::MoveMouse(p.x, p.y);
    EXPECT_TRUE(PumpUntil([&] { return h.GetDragState() == c.state; })) << c.state;
    EXPECT_EQ(h.GetDropMarker(), nullptr);
    Button(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !h.IsDragging(); }));
    EXPECT_EQ(dlg.dragStateAtEnd, c.state);
    EXPECT_EQ(Order(), before) << "dropped outside: no reorder";
  }
}

// A parent that answers HDN_BEGINDRAG nonzero gets a drag without the
// image and without a drop; WM_CANCELMODE ends a drag.
TEST_F(HeaderTest, BeginDragAnsweredAndCancelMode) {
  FourColumns();
  const int y = ItemRect(0).Height() / 2;
  const CRect player = ItemRect(1), score = ItemRect(2);
  dlg.beginDragAnswer = 1;
  Move(player.CenterPoint().x, y);
  Button(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; }));
  Move(player.CenterPoint().x + 20, y);
  Move(score.right - 10, y);
  ASSERT_TRUE(PumpUntil([&] { return h.IsDragging() != FALSE; }));
  EXPECT_EQ(h.GetDragImage(), nullptr);
  EXPECT_EQ(h.GetDropMarker(), nullptr);
  EXPECT_EQ(h.GetDropIndex(), -1);
  Button(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(PumpUntil([&] { return !h.IsDragging(); }));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));

  dlg.beginDragAnswer = 0;
  Move(player.CenterPoint().x, y);
  Button(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(PumpUntil([&] { return GetCapture() == h.m_hWnd; }));
  Move(player.CenterPoint().x + 20, y);
  Move(score.right - 10, y);
  ASSERT_TRUE(PumpUntil([&] { return h.GetDropMarker() != nullptr; }));
  h.SendMessage(WM_CANCELMODE);
  EXPECT_FALSE(h.IsDragging());
  EXPECT_EQ(h.GetDragImage(), nullptr);
  EXPECT_EQ(h.GetDropMarker(), nullptr);
  EXPECT_NE(GetCapture(), h.m_hWnd);
  Button(MOUSEEVENTF_LEFTUP);
  odtest::Pump(50);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3}));
}

// The marker by a screen point, also one left of the primary monitor's
// origin (signed), and by index.
TEST_F(HeaderTest, HotDividerMarksByPointAndByIndex) {
  FourColumns();
  const CRect score = ItemRect(2);
  const POINT p = Screen(score.left + 10, 5);
  EXPECT_EQ(h.SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(p.x, p.y)), 2);
  ASSERT_NE(h.GetDropMarker(), nullptr);
  CRect mr;
  GetWindowRect(h.GetDropMarker()->m_hWnd, &mr);
  EXPECT_EQ(mr.left + 6, Screen(score.left - 1, 0).x);
  EXPECT_EQ(h.SendMessage(HDM_SETHOTDIVIDER, TRUE, MAKELPARAM(-30, p.y)), -1);
  EXPECT_EQ(h.GetDropMarker(), nullptr);
  EXPECT_EQ(h.SendMessage(HDM_SETHOTDIVIDER, FALSE, 4), 4);  // after the last
  ASSERT_NE(h.GetDropMarker(), nullptr);
  GetWindowRect(h.GetDropMarker()->m_hWnd, &mr);
  EXPECT_EQ(mr.left + 6, Screen(ItemRect(3).right, 0).x);
  EXPECT_EQ(h.SendMessage(HDM_SETHOTDIVIDER, FALSE, 9), 9);
  EXPECT_EQ(h.GetDropMarker(), nullptr);
}

TEST_F(HeaderTest, TipsOfTheItemUnderThePointer) {
  FourColumns();
  h.SetItemTip(1, "the player's name");
  const CRect player = ItemRect(1);
  TOOLINFOA ti = {};
  EXPECT_EQ(h.OnToolHitTest(player.CenterPoint(), &ti), 1);
  EXPECT_EQ(ti.uId, CODHeaderCtrl::TIP_TOOL_ID);
  EXPECT_EQ(ti.hwnd, h.m_hWnd);
  EXPECT_EQ(CRect(ti.rect), player);
  EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACKA);
  EXPECT_EQ(h.OnToolHitTest(CPoint(CLIENT_W - 2, 5), &ti), -1);

  auto ask = [&](UINT code, std::string* text) {
    NMTTDISPINFOW w = {};  // the larger of the two records
    w.hdr.hwndFrom = NULL;
    w.hdr.idFrom = CODHeaderCtrl::TIP_TOOL_ID;
    w.hdr.code = code;
    w.hdr.hwndFrom = h.m_hWnd;
    const LRESULT r = h.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&w));
    if (code == TTN_NEEDTEXTA) {
      const NMTTDISPINFOA* a = reinterpret_cast<const NMTTDISPINFOA*>(&w);
      *text = a->lpszText ? a->lpszText : "";
    } else {
      char buf[100] = "";
      if (w.lpszText) WideCharToMultiByte(CP_ACP, 0, w.lpszText, -1, buf, sizeof buf, NULL, NULL);
      *text = buf;
    }
    return r;
  };
  std::string text;
  Move(player.CenterPoint().x, 5);  // the hot item comes from the pointer
  EXPECT_EQ(ask(TTN_NEEDTEXTA, &text), TRUE);
  EXPECT_EQ(text, "the player's name");
  EXPECT_EQ(ask(TTN_NEEDTEXTW, &text), TRUE);
  EXPECT_EQ(text, "the player's name");
  Move(ItemRect(0).CenterPoint().x, 5);  // no tip there
  EXPECT_EQ(ask(TTN_NEEDTEXTA, &text), FALSE);
}

// A fresh header tiles the skin's picture (a header lower than it shows its
// upper part); after a theme change the picture is stretched, its foot line
// at the header's foot.
TEST_F(HeaderTest, SkinPictureTiledThenStretchedAfterThemeChange) {
  FourColumns();
  h.SetSortColumn(1, 1);
  const CRect seat = ItemRect(0);
  ASSERT_LT(seat.Height(), SKIN_HEADER_IMAGE_HEIGHT);
  const COLORREF border = RGB(120, 132, 144);
  const int x = 60;  // past the left shadow and within the first column
  EXPECT_EQ(h.GetImageMode(), CODHeaderCtrl::IMAGE_TILED);
  EXPECT_FALSE(odtest::Same(Pixel(x, seat.Height() - 1), border));
  EXPECT_TRUE(odtest::Same(Pixel(0, seat.Height() / 2), border)) << "the left shadow";
  h.UpdateWindow();
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("header_tiled"));
  h.SendMessage(g_uChangeThemeMsg);
  EXPECT_EQ(h.GetImageMode(), CODHeaderCtrl::IMAGE_STRETCHED);
  EXPECT_TRUE(odtest::Same(Pixel(x, seat.Height() - 1), border));
  // Divider lines: dark left of the edge, light on it.
  EXPECT_TRUE(odtest::Same(Pixel(seat.right - 1, seat.Height() / 2), CODHeaderCtrl::ColorDividerDark));
  EXPECT_TRUE(odtest::Same(Pixel(seat.right, seat.Height() / 2), CODHeaderCtrl::ColorDividerLight));
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("header_stretched"));
}

// The text, right-aligned and centred items and the sort arrow, drawn
// where their alignment puts them.
TEST_F(HeaderTest, ItemsDrawTextAndSortArrowByAlignment) {
  FourColumns();
  const CRect score = ItemRect(2), fans = ItemRect(3), seat = ItemRect(0);
  auto inkIn = [&](int left, int right) {
    h.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(h.m_hWnd);
    int n = 0;
    for (int x = left; x < right; ++x)
      for (int y = 2; y < seat.Height() - 3; ++y) n += odtest::Same(GetPixel(dc, x, y), CODHeaderCtrl::ColorText);
    ReleaseDC(h.m_hWnd, dc);
    return n;
  };
  // Right-aligned text ends at the right margin; centred text sits about
  // the middle.
  EXPECT_GT(inkIn(score.right - 30, score.right - 6), 0);
  EXPECT_EQ(inkIn(score.left + 1, score.left + 40), 0);
  EXPECT_GT(inkIn(fans.CenterPoint().x - 8, fans.CenterPoint().x + 8), 0);
  EXPECT_EQ(inkIn(fans.left + 1, fans.left + 20), 0);
  // No room for the text: nothing drawn.
  SetWidth(0, 12);
  EXPECT_EQ(inkIn(0, 12), 0);
  SetWidth(0, 90);
  // The sort arrow of a left-aligned column right of its text.
  h.SetSortColumn(1, 0);
  auto arrowIn = [&](const CRect& r) {
    h.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(h.m_hWnd);
    int n = 0;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) n += odtest::Same(GetPixel(dc, x, y), RGB(0x96, 0x80, 0x59));
    ReleaseDC(h.m_hWnd, dc);
    return n;
  };
  const CRect player = ItemRect(1);
  EXPECT_GT(arrowIn(CRect(player.left + 40, 0, player.right, seat.Height())), 0);
  h.SetShowSortArrow(FALSE, TRUE);
  EXPECT_EQ(arrowIn(CRect(player.left + 40, 0, player.right, seat.Height())), 0);
  h.SetShowSortArrow(TRUE, TRUE);
  h.SetSortColumn(2, 1);
  h.UpdateWindow();
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("header_sorted"));
}
