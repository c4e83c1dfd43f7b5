// The list control under Wine, at the screen's depth, in a dialog from a
// template of the test's own: a flat list made by Create inside a scroll-bar
// container, and a tree list with an edit band and grid lines subclassed
// from its template. Driven by real input: clicks with and without Ctrl and
// Shift, keys, the wheel, header clicks, divider double clicks, column
// drags, and in-place editing ended every way. Pixels are read from the
// windows' own device contexts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/listctrl/ODListCtrl.h"
#include "odctrls/listctrl/ODComboLC.h"
#include "odctrls/listctrl/ODComboList.h"
#include "odctrls/listctrl/ODFadeWnd.h"
#include "odctrls/listctrl/ODListDisabledWnd.h"
#include "odctrls/listctrl/ODListView.h"
#include "odctrls/listctrl/tests/list_test_res.h"
#include "odctrls/menu/tests/RealInput.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/scroll/SBContainerWnd.h"

namespace {

// VEKO_BINARY_DIR names the build tree that the skin file and the resource DLL are copied from.
// Unset, the current directory stands in for it.
std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

// Splits the runs into two kinds, 16 bits a pixel or less and more than that. The answer picks the
// skin folder and the suffix of the screenshots, so runs at the two depths do not overwrite each
// other's files.
bool Deep() { return odtest::ScreenBpp() > 16; }
std::string Shot(const char* name) { return std::string(name) + (Deep() ? "_24.bmp" : "_16.bmp"); }

// The library with the real skin, once for the program.
class SkinEnvironment : public ::testing::Environment {
 public:
  // Puts the ini file and the resource DLL side by side in a folder of the current directory and
  // starts the library from there. A folder left by an earlier run is used again: CreateDirectoryA
  // then merely fails, and the FALSE given to CopyFileA lets the new copy replace the old one.
  void SetUp() override {
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string folder = std::string(cwd) + (Deep() ? "\\skin24" : "\\skin16");
    CreateDirectoryA(folder.c_str(), NULL);
    CopyFileA((BinaryDir() + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE);
    CopyFileA((BinaryDir() + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(), FALSE);
    ASSERT_EQ(ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1), 1);
  }
  void TearDown() override { ODCtrlExit(); }
};
// Registered during static initialization, so it is in place before the first test runs.
// GoogleTest takes over the object and deletes it; nothing here may.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

void Pump(DWORD ms = 30) { odtest::Pump(ms); }

// Sends one half of a key stroke, so that a modifier can stay down while other input is sent. Each
// call with down true needs a later one with false, or the key stays pressed for the whole
// desktop.
void Key(WORD vk, bool down) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &in, sizeof in);
}

void Press(WORD vk) {
  odtest::PressKey(vk);
  Pump(60);
}

// VkKeyScanA gives the virtual key in the low byte and the shift state in the high byte, where bit
// 0x100 means Shift. "X" on a US layout gives 0x158: Shift with key 0x58. Ctrl and Alt states are
// not looked at, so the text must consist of characters typed plainly or with Shift.
void TypeText(const char* text) {
  for (const char* p = text; *p; ++p) {
    const SHORT scan = VkKeyScanA(*p);
    const bool shift = (scan & 0x100) != 0;
    if (shift) Key(VK_SHIFT, true);
    Key(static_cast<WORD>(scan & 0xFF), true);
    Key(static_cast<WORD>(scan & 0xFF), false);
    if (shift) Key(VK_SHIFT, false);
    Pump(20);
  }
  Pump(60);
}

// A click at a window's client point, with the modifier keys held; never
// the second half of a double click.
void Click(HWND hwnd, int x, int y, bool ctrl = false, bool shift = false, bool right = false) {
  // Static, so the gap is kept between clicks on different windows and across tests, not just
  // within one.
  static DWORD last = 0;
  // The 60 ms on top put the next press clearly past the system's limit. With a double-click time
  // of 500 ms, a call made 200 ms after the last click pumps for 360 ms first.
  const DWORD wait = GetDoubleClickTime() + 60;
  if (GetTickCount() - last < wait) Pump(wait - (GetTickCount() - last));
  POINT p = {x, y};
  ClientToScreen(hwnd, &p);
  odtest::MoveMouse(p.x, p.y);
  // The modifiers go down before the button and come up after it, so both button messages are made
  // while they are held.
  if (ctrl) Key(VK_CONTROL, true);
  if (shift) Key(VK_SHIFT, true);
  odtest::MouseButton(right);
  if (shift) Key(VK_SHIFT, false);
  if (ctrl) Key(VK_CONTROL, false);
  Pump(80);
  last = GetTickCount();
}

void DoubleClick(HWND hwnd, int x, int y) {
  // This wait separates the pair from any earlier click. The two clicks below then follow with no
  // pump between them, at one point, so that they fall within the double-click time.
  Pump(GetDoubleClickTime() + 60);
  POINT p = {x, y};
  ClientToScreen(hwnd, &p);
  odtest::MoveMouse(p.x, p.y);
  odtest::MouseButton(false);
  odtest::MouseButton(false);
  Pump(120);
}

// A drag with the left button from one client point of hwnd to another.
void Drag(HWND hwnd, POINT from, POINT to) {
  // Both points are copies, turned into screen coordinates in place because the mouse is moved on
  // the screen.
  ClientToScreen(hwnd, &from);
  ClientToScreen(hwnd, &to);
  odtest::MoveMouse(from.x, from.y);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  SendInput(1, &in, sizeof in);
  Pump(60);
  // Moves in six steps with a pump after each, so that the window sees the pointer travel instead
  // of one jump. From x 100 to x 160 the stops are 110, 120 and so on; the sixth is exactly the
  // target, as the multiplication comes before the division.
  for (int i = 1; i <= 6; ++i) {
    odtest::MoveMouse(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6);
    Pump(30);
  }
  // The same structure serves for the release; its movement fields are still zero, so the button
  // comes up where the last step left the pointer.
  in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(1, &in, sizeof in);
  Pump(150);
}

// Reads through the window's own device context in client coordinates. GetPixel returns
// CLR_INVALID for a point outside the clipping region, so the point has to lie in the visible
// client area.
COLORREF PixelOf(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// The callers index these ten names with i % 10, so a change in their number must be made there
// too. The tests also count on the positions: "Apple" at index 1 makes row 1 "Apple 01", which the
// sort test looks for.
const char* const FRUITS[] = {"pear", "Apple", "\xCF\xE3\xBD\xB6 banana", "fig", "\xC6\xBB\xB9\xFB apple", "kiwi",
                              "cherry", "\xC0\xE6 plum", "date", "lime"};

class CListDialog : public CDialog {
 public:
  CSBContainerWnd container;
  CODListCtrl flat;
  CODListCtrl tree;
  // One notification as the parent received it. A row or column of -9 means that none was read
  // from it; -1 would not do, since that is the row of the edit band. For edit notifications key
  // holds the key that ended the edit.
  struct NOTE {
    int code;
    int row;
    int column;
    int key;
    std::string text;
  };
  std::vector<NOTE> notes;
  // Lets a test decide the result of a notification, for instance to veto a change. While it is
  // empty the result is 0.
  std::function<LRESULT(NMHDR*)> answer;
  // The commands of controls other than the list (the combo list's CBN_).
  std::vector<std::pair<int, int>> commands;

  CListDialog() : CDialog(IDD_LIST_TEST) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    RECT want = {0, 0, 640, 330};
    // Grows the wanted 640 by 330 client area by the frame and caption, so that the pixel
    // positions below hold whatever the template's own size is.
    AdjustWindowRectEx(&want, GetStyle(), FALSE, GetExStyle());
    // Topmost, because real clicks go to whatever window lies under the pointer, and a window on
    // top would also spoil the pixels that are read.
    SetWindowPos(&CWnd::wndTopMost, 40, 40, want.right - want.left, want.bottom - want.top, 0);
    container.SubclassDlgItem(IDC_CONTAINER, this);
    container.MoveWindow(10, 10, 300, 260);
    RECT r;
    // Read after the move above, so that the list is created at the container's final client size.
    container.GetClientRect(&r);
    flat.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ODLVS_SHOWSELALWAYS | ODLVS_CELLFOCUS | ODLVS_DROPHIDESCOLUMN,
                r, &container, IDC_FLAT);
    container.m_pChild = &flat;
    tree.SubclassDlgItem(IDC_TREE, this);
    tree.MoveWindow(320, 10, 310, 260);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDC_OTHER), 10, 290, 80, 24, TRUE);
    ::MoveWindow(::GetDlgItem(m_hWnd, IDOK), 550, 290, 80, 24, TRUE);
    return TRUE;
  }

 protected:
  // A nonzero lParam marks a command sent by a control: the low word of wParam is its id, the high
  // word the notification code. Recording does not consume the command; the base class still gets
  // it.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam) commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    return CDialog::OnCommand(wParam, lParam);
  }
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
    NMHDR* hdr = reinterpret_cast<NMHDR*>(lParam);
    // The codes are negative numbers kept in an unsigned field, hence the casts here and in the
    // comparisons below. The list's codes run downwards, so ODLVN_FIRST is the upper end of the
    // range and ODLVN_LAST the lower.
    NOTE n = {static_cast<int>(hdr->code), -9, -9, 0, ""};
    if (hdr->code == static_cast<UINT>(ODLVN_BEGINEDIT) || hdr->code == static_cast<UINT>(ODLVN_ENDEDIT) ||
        hdr->code == static_cast<UINT>(ODLVN_EDITBUTTON)) {
      ODLVEDITINFO* ei = reinterpret_cast<ODLVEDITINFO*>(lParam);
      n.row = ei->row;
      n.column = ei->column;
      n.key = ei->key;
      // A null text becomes an empty string. The note holds a copy, so it can still be read after
      // the notification's structure is gone.
      n.text = ei->text ? ei->text : "";
    } else if (static_cast<int>(hdr->code) <= ODLVN_FIRST && static_cast<int>(hdr->code) >= ODLVN_LAST &&
               hdr->code != static_cast<UINT>(ODLVN_GETDISPINFO) && hdr->code != static_cast<UINT>(ODLVN_CUSTOMDRAW) &&
               hdr->code != static_cast<UINT>(ODLVN_EXTRAPAINT)) {
      // The codes excluded above must not be read this way: custom draw and extra paint, for
      // example, arrive with structures of their own, and the fields would be taken from the wrong
      // places.
      ODNMLISTVIEW* nm = reinterpret_cast<ODNMLISTVIEW*>(lParam);
      n.row = nm->n.row;
      n.column = nm->n.column;
      n.key = nm->n.keyOrColumn;
    }
    // Stored before the answer is worked out, so a refused notification is counted like any other.
    notes.push_back(n);
    *pResult = answer ? answer(hdr) : 0;
    return TRUE;
  }
};

// GoogleTest builds a new fixture for each test, so every test starts with a fresh dialog, an
// empty list of notes and newly filled lists.
class ListTest : public ::testing::Test {
 protected:
  CListDialog dlg;

  void SetUp() override {
    // The classes are registered ahead of Create, since a dialog whose template names an unknown
    // window class cannot be created.
    CSBContainerWnd::RegisterClass();
    CODListCtrl::RegisterClass();
    ASSERT_TRUE(dlg.Create(IDD_LIST_TEST, NULL));
    dlg.ShowWindow(SW_SHOW);
    // Keys sent with SendInput go to the foreground window, so the dialog has to be in front
    // before a test types.
    dlg.SetForegroundWindow();
    Pump(200);
    FillFlat();
    FillTree();
    Pump(100);
    // Parks the pointer outside the dialog, which starts at 40, 40, so that no part of it is drawn
    // as hovered before a test moves the mouse.
    odtest::MoveMouse(5, 5);
  }
  void TearDown() override {
    // Releases both modifiers whatever happened in the test, as a key left down would change the
    // clicks of the next one.
    Key(VK_CONTROL, false);
    Key(VK_SHIFT, false);
    Pump(30);
    dlg.DestroyWindow();
    Pump(50);
  }

  // Fills thirty rows, more than fit, so that the list has to scroll. The name ends in the row
  // number, which makes each text unique and keeps a row recognizable after sorting.
  void FillFlat() {
    CODListCtrl& l = dlg.flat;
    l.InsertColumn(0, "\xC3\xFB\xB3\xC6 Name", 130, 0);
    l.InsertColumn(1, "Count", 60, ODLVCF_RIGHT);
    l.InsertColumn(2, "\xB1\xB8\xD7\xA2 Note", 120, 0);
    for (int i = 0; i < 30; ++i) {
      char name[64], count[16];
      std::snprintf(name, sizeof name, "%s %02d", FRUITS[i % 10], i);
      // 37 and 100 share no factor, so the thirty counts all differ: row 1 gets 37, row 3 gets 111
      // % 100 = 11. None has more than two digits, which is why the fitted column ends up narrower
      // than 60.
      std::snprintf(count, sizeof count, "%d", (i * 37) % 100);
      l.InsertItem(i, name, 1000 + i);
      l.SetItemText(i, 1, count);
      // Rows 0, 3, 6 and so on get the plain ASCII note, the others the double-byte one, so both
      // kinds of text are drawn.
      l.SetItemText(i, 2, i % 3 ? "\xD6\xD0\xCE\xC4\xB1\xB8\xD7\xA2" : "plain ascii");
    }
  }
  // Builds four groups of three items. The last argument differs for every node: group 2 gets 20
  // and item 2.1 gets 22.
  void FillTree() {
    CODListCtrl& t = dlg.tree;
    t.InsertColumn(0, "Tree", 150, 0);
    t.InsertColumn(1, "\xD6\xB5", 80, 0);
    for (int i = 0; i < 4; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "\xB7\xD6\xD7\xE9 group %d", i);
      ODLVNODE* g = t.InsertTreeItem(nullptr, nullptr, text, 10 * i);
      for (int k = 0; k < 3; ++k) {
        std::snprintf(text, sizeof text, "item %d.%d", i, k);
        ODLVNODE* n = t.InsertTreeItem(g, nullptr, text, 10 * i + k + 1);
        // Cell texts are set by row number, and the node carries the row it was given on
        // insertion.
        t.SetItemText(n->row, 1, k == 1 ? "\xBC\xEC\xB2\xE9" : "ok");
      }
    }
    // Opens the first group only, so seven rows are displayed: four groups and the three items of
    // group 0. The tree test counts from there.
    t.Expand(t.Root()->firstChild, 1);
    t.SetTreeLines(TRUE);
    // Row -1 is the edit band. Its cells start out empty, so text typed into one is afterwards the
    // whole of its content.
    t.SetItemText(-1, 0, "");
    t.SetItemText(-1, 1, "");
  }

  // The middle of display row d's cell at position p, in the list's client.
  POINT CellPoint(CODListCtrl& l, int d, int p) {
    LIST_RECT r;
    l.GetCellRect(d, p, &r, 0);
    // Only the height is the middle. Across, the point is 20 pixels from the cell's left edge, and
    // the pixel tests take their own offsets from that.
    return POINT{r.left + 20, (r.top + r.bottom) / 2};
  }
  void ClickCell(CODListCtrl& l, int d, int p, bool ctrl = false, bool shift = false) {
    POINT c = CellPoint(l, d, p);
    Click(l.m_hWnd, c.x, c.y, ctrl, shift);
  }
  // Gives display rows in ascending order, not row numbers; the two differ once the list is sorted
  // or a group is closed.
  std::vector<int> Selected(CODListCtrl& l) {
    std::vector<int> out;
    for (int d = 0; d < l.GetDisplayCount(); ++d)
      if (l.GetRowState(d) & ODLVIS_SELECTED) out.push_back(d);
    return out;
  }
  // Counts over both lists and from the dialog's creation on, since the notes are not cleared.
  // Expected numbers therefore include whatever filling the lists caused.
  int Count(int code) {
    int n = 0;
    for (auto& note : dlg.notes) n += note.code == code;
    return n;
  }
  // Texts are stored by row, so the display row is translated first. That is how the sort test
  // sees the order on the screen.
  std::string Shown(CODListCtrl& l, int d, int column = 0) { return l.GetItemText(l.DisplayToRow(d), column); }
  // The item's rectangle is in the header's client coordinates. The point is mapped to the list's,
  // because the tests hand the list's window to Click and Drag.
  POINT HeaderPoint(CODListCtrl& l, int item, int dx) {
    RECT r;
    l.GetHeaderCtrl()->GetItemRect(item, &r);
    POINT p = {r.left + dx, (r.top + r.bottom) / 2};
    ::MapWindowPoints(l.GetHeaderCtrl()->m_hWnd, l.m_hWnd, &p, 1);
    return p;
  }
};

}  // namespace

TEST_F(ListTest, TheContainersBarsScrollTheListByKeysAndWheel) {
  CODListCtrl& l = dlg.flat;
  CODScrollBarCtrl* vbar = dlg.container.GetScrollBar(1);
  ASSERT_TRUE(vbar && vbar->IsWindowVisible()) << "thirty rows do not fit";
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  dlg.container.GetScrollInfo(SB_VERT, &si, SIF_ALL);
  // The range runs over row indexes, so thirty rows end at 29.
  EXPECT_EQ(si.nMax, 29);
  int first = 0, last = 0;
  EXPECT_EQ(static_cast<int>(si.nPage), l.GetVisibleRange(true, &first, &last, false));
  ClickCell(l, 0, 0);
  EXPECT_EQ(l.GetFocusCell(nullptr), 0);
  EXPECT_EQ(Selected(l), (std::vector<int>{0}));
  const int page = static_cast<int>(si.nPage);
  // Two rows further than the page. With a page of 12 the focus ends on row 14, and rows 3 to 14
  // must be showing, so the first row in view is 3 whatever the page size.
  for (int i = 0; i < page + 2; ++i) Press(VK_DOWN);
  EXPECT_EQ(l.GetFocusCell(nullptr), page + 2);
  EXPECT_EQ(l.VPos(), 3) << "the focused row is kept in view";
  dlg.container.GetScrollInfo(SB_VERT, &si, SIF_POS);
  EXPECT_EQ(si.nPos, 3) << "the bar follows";
  Press(VK_END);
  EXPECT_EQ(l.GetFocusCell(nullptr), 29);
  Press(VK_HOME);
  EXPECT_EQ(l.VPos(), 0);
  // The wheel over the list: three lines a notch.
  POINT c = CellPoint(l, 2, 0);
  ClientToScreen(l.m_hWnd, &c);
  odtest::MoveMouse(c.x, c.y);
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  // One notch towards the user, which scrolls down. The field is unsigned, hence the cast of the
  // negative value.
  in.mi.mouseData = static_cast<DWORD>(-120);
  SendInput(1, &in, sizeof in);
  // SendInput returns before the wheel message has been handled, so the position is polled for up
  // to three seconds.
  EXPECT_TRUE(odtest::WaitFor([&] {
    Pump(10);
    return l.VPos() == 3;
  }, 3000)) << "at " << l.VPos();
  // The bar's own arrow.
  RECT vb;
  vbar->GetClientRect(&vb);
  // Five pixels above the bar's lower end lies the down arrow. One click moves the list by one
  // row, from 3 to 4.
  Click(vbar->m_hWnd, vb.right / 2, vb.bottom - 5);
  EXPECT_EQ(l.VPos(), 4);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_plain"));
}

TEST_F(ListTest, ClicksWithCtrlAndShiftAndARefusingParent) {
  CODListCtrl& l = dlg.flat;
  ClickCell(l, 1, 0);
  // The Ctrl click also moves the anchor to row 3, so the Shift click below selects from 3 and
  // drops row 1.
  ClickCell(l, 3, 0, true);
  EXPECT_EQ(Selected(l), (std::vector<int>{1, 3}));
  ClickCell(l, 5, 0, false, true);
  EXPECT_EQ(Selected(l), (std::vector<int>{3, 4, 5})) << "Shift: anchor to row, the rest cleared";
  // Adds row 0 and makes it the anchor. Ctrl+Shift on row 1 then adds rows 0 and 1 without
  // clearing 3 to 5.
  ClickCell(l, 0, 0, true);
  ClickCell(l, 1, 0, true, true);
  EXPECT_EQ(Selected(l), (std::vector<int>{0, 1, 3, 4, 5})) << "Ctrl+Shift adds";
  EXPECT_GE(Count(ODLVN_ITEMCHANGED), 6);
  // The click is reported after the changes it caused, so it is the last note.
  EXPECT_EQ(dlg.notes.back().code, ODLVN_CLICK);
  // With the focus elsewhere the selection shows in its no-focus colour.
  ClickCell(l, 2, 0);
  ClickCell(l, 4, 0, true);
  ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_OTHER));
  Pump(100);
  // The left of the right-aligned count column holds no text.
  POINT p = CellPoint(l, 4, 1);
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, p.x - 10, p.y), CODListCtrlSkin::ColorBkSelectedNoFocus));
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_selected_nofocus"));
  ClickCell(l, 4, 1);
  POINT q = CellPoint(l, 4, 0);  // right of the name, away from the focused cell
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, q.x + 100, q.y), CODListCtrlSkin::ColorBkSelected));
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_selected"));
  // A parent that refuses every change keeps the selection as it is.
  dlg.answer = [](NMHDR* h) { return h->code == static_cast<UINT>(ODLVN_ITEMCHANGING) ? 1 : 0; };
  // The anchor is row 4, so rows 4 to 6 would be selected if the parent allowed it.
  ClickCell(l, 6, 0, false, true);
  EXPECT_EQ(Selected(l), (std::vector<int>{4}));
  EXPECT_EQ(l.GetFocusCell(nullptr), 6) << "the focus moves all the same";
}

TEST_F(ListTest, HeaderClicksSortWithTheMarkAndColumnsMoveAndHide) {
  CODListCtrl& l = dlg.flat;
  CODListHeaderCtrl* h = l.GetHeaderCtrl();
  ASSERT_TRUE(h);
  POINT p = HeaderPoint(l, 0, 30);
  Click(l.m_hWnd, p.x, p.y);
  // Rows 1, 11 and 21 share the name "Apple"; the number after it puts 01 first.
  EXPECT_EQ(Shown(l, 0), "Apple 01");
  int direction = -1;
  EXPECT_EQ(h->GetSortColumn(&direction), 0);
  EXPECT_EQ(direction, 1) << "ascending";
  Click(l.m_hWnd, p.x, p.y);
  EXPECT_EQ(Shown(l, 29), "Apple 01") << "a second click sorts descending";
  EXPECT_EQ(h->GetSortColumn(&direction), 0);
  EXPECT_EQ(direction, 0);
  EXPECT_EQ(Count(ODLVN_COLUMNCLICK), 2);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_sorted"));

  // Divider double click: the widest text of the column.
  const int before = l.GetColumn(1)->width;
  RECT r1;
  h->GetItemRect(1, &r1);
  // One pixel inside the item's right edge, which is where the divider takes the mouse.
  POINT d = {r1.right - 1, (r1.top + r1.bottom) / 2};
  ::MapWindowPoints(h->m_hWnd, l.m_hWnd, &d, 1);
  DoubleClick(l.m_hWnd, d.x, d.y);
  EXPECT_NE(l.GetColumn(1)->width, before);
  // The column was 60 wide for texts of two digits at most, so fitting it has to make it narrower.
  EXPECT_LT(l.GetColumn(1)->width, 60);
  EXPECT_EQ(Count(ODLVN_DIVIDERDBLCLK), 1);

  // Dragging the first column after the second reorders the cells.
  POINT from = HeaderPoint(l, 0, 40);
  RECT r2;
  h->GetItemRect(1, &r2);
  // Near the right edge of the second item, past its middle, so that the drop lands after it and
  // not before.
  POINT to = {r2.right - 4, from.y};
  ::MapWindowPoints(h->m_hWnd, l.m_hWnd, &to, 1);
  // from.y was already in the list's coordinates, so mapping moved it a second time. Setting it
  // back keeps the drag level; a drag that leaves the header would hide the column instead.
  to.y = from.y;
  Drag(l.m_hWnd, from, to);
  l.UpdateWindow();
  // Positions count from the left, columns keep the number they were inserted with. Column 1 now
  // stands at position 0 and column 0 at position 1.
  EXPECT_EQ(l.GetColumnAt(0), 1);
  EXPECT_EQ(l.GetColumnAt(1), 0);
  // Dragged off the header downwards: the column hides.
  from = HeaderPoint(l, 2, 40);
  // Straight down by 120 pixels, well clear of the header, so the drop does not count as a move
  // between columns.
  to = POINT{from.x, from.y + 120};
  Drag(l.m_hWnd, from, to);
  EXPECT_TRUE(odtest::WaitFor([&] {
    Pump(10);
    return !l.IsColumnShown(2);
  }, 2000));
  EXPECT_EQ(l.GetPositionCount(), 2);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_columns"));
}

TEST_F(ListTest, EditingByClickAndTypingEndedEveryWay) {
  CODListCtrl& l = dlg.flat;
  const std::string original = Shown(l, 2, 2);
  ClickCell(l, 2, 2);
  EXPECT_FALSE(l.IsEditing()) << "the first click only focuses the cell";
  ClickCell(l, 2, 2);
  ASSERT_TRUE(l.IsEditing()) << "a click on the focused cell edits it";
  HWND editor = l.GetEditWindow();
  ASSERT_TRUE(editor);
  char cls[32] = {};
  ::GetClassNameA(editor, cls, sizeof cls);
  EXPECT_STREQ(cls, "ODEDIT") << "the editor is the skinned edit";
  EXPECT_EQ(Count(ODLVN_BEGINEDIT), 1);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_editing"));
  TypeText("X");
  Press(VK_RETURN);
  EXPECT_FALSE(l.IsEditing());
  EXPECT_EQ(Shown(l, 2, 2), original + "X") << "the caret started at the end; Enter stores";
  EXPECT_EQ(dlg.notes.back().code, ODLVN_ENDEDIT);
  EXPECT_EQ(dlg.notes.back().key, VK_RETURN);
  Pump(50);
  EXPECT_FALSE(::IsWindow(editor)) << "the editor is gone";

  // Typing on a focused cell starts an edit that replaces the text.
  TypeText("q");
  // The first key both opens the editor and becomes its first character, so with the two that
  // follow the cell holds "qrs".
  ASSERT_TRUE(l.IsEditing());
  TypeText("rs");
  // Tab stores like Enter and leaves the focus on this cell: the Backspace that follows works on
  // the same text.
  Press(VK_TAB);
  EXPECT_EQ(Shown(l, 2, 2), "qrs");
  // Backspace starts an edit without the last character.
  Press(VK_BACK);
  ASSERT_TRUE(l.IsEditing());
  Press(VK_RETURN);
  EXPECT_EQ(Shown(l, 2, 2), "qr");
  // Escape keeps the text.
  TypeText("z");
  Press(VK_ESCAPE);
  EXPECT_EQ(Shown(l, 2, 2), "qr");
  EXPECT_EQ(dlg.notes.back().key, VK_ESCAPE);
  // The focus going elsewhere stores.
  TypeText("w");
  ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDC_OTHER));
  Pump(100);
  EXPECT_FALSE(l.IsEditing());
  EXPECT_EQ(Shown(l, 2, 2), "w");
  // A parent's veto keeps the old text.
  ClickCell(l, 2, 2);
  dlg.answer = [](NMHDR* h) { return h->code == static_cast<UINT>(ODLVN_ENDEDIT) ? 1 : 0; };
  TypeText("v");
  Press(VK_RETURN);
  EXPECT_EQ(Shown(l, 2, 2), "w");
  // The veto has to go before the next edit, or that one could not be stored either.
  dlg.answer = nullptr;

  // The "..." button: the parent asks for it and supplies a text.
  dlg.answer = [](NMHDR* h) -> LRESULT {
    // The parent asks for the button by writing into the structure it was handed. The result stays
    // 0, since a nonzero one is a refusal.
    if (h->code == static_cast<UINT>(ODLVN_BEGINEDIT)) reinterpret_cast<ODLVEDITINFO*>(h)->button = 1;
    if (h->code == static_cast<UINT>(ODLVN_EDITBUTTON)) {
      std::strcpy(reinterpret_cast<ODLVEDITINFO*>(h)->text, "picked");
      // The nonzero result tells the list that a text was supplied, which it then puts into the
      // open editor.
      return 1;
    }
    return 0;
  };
  ClickCell(l, 2, 0);
  ClickCell(l, 2, 0);
  ASSERT_TRUE(l.IsEditing());
  RECT er;
  ::GetWindowRect(l.GetEditWindow(), &er);
  ::MapWindowPoints(NULL, l.m_hWnd, reinterpret_cast<POINT*>(&er), 2);
  // The button stands directly right of the editor, so four pixels past its edge hit it. The
  // editor's rectangle was mapped from the screen to the list's client area for this.
  Click(l.m_hWnd, er.right + 4, (er.top + er.bottom) / 2);
  EXPECT_TRUE(l.IsEditing()) << "pressing \"...\" does not end the edit";
  EXPECT_EQ(Count(ODLVN_EDITBUTTON), 1);
  char text[64] = {};
  ::GetWindowTextA(l.GetEditWindow(), text, sizeof text);
  EXPECT_STREQ(text, "picked");
  // The focus must still be in the editor, or the Enter below would not end the edit.
  EXPECT_EQ(::GetFocus(), l.GetEditWindow());
  Press(VK_RETURN);
  EXPECT_EQ(Shown(l, 2, 0), "picked");
}

TEST_F(ListTest, TreeButtonsKeysAndTheEditBand) {
  CODListCtrl& t = dlg.tree;
  EXPECT_EQ(t.GetDisplayCount(), 7) << "the first group is open";
  EXPECT_EQ(t.GetHeaderCtrl()->GetItemCount(), 2);
  // Its button (indent 1: the square left of the text).
  LIST_RECT r;
  // Display row 4 is the second group: row 0 is the first group and rows 1 to 3 are its items.
  t.GetCellRect(4, 0, &r, 0);
  // The button fills a square as wide as the row is high, so half a row height from the cell's
  // left edge is its centre.
  Click(t.m_hWnd, r.left + t.RowHeight() / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(t.GetDisplayCount(), 10) << "the second group opened";
  // Just the one click is reported. The Expand call made while the tree was filled left no such
  // note.
  EXPECT_EQ(Count(ODLVN_ITEMEXPANDED), 1);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_tree"));
  // Keys: focus on an item, Left to its group, Left closes it.
  POINT c = CellPoint(t, 6, 0);
  // With both groups open, display row 6 is item 1.1: row 4 is its group and row 5 item 1.0.
  Click(t.m_hWnd, c.x + 30, c.y);
  EXPECT_EQ(t.GetFocusCell(nullptr), 6);
  Press(VK_LEFT);
  EXPECT_EQ(t.GetFocusCell(nullptr), 4);
  Press(VK_LEFT);
  EXPECT_EQ(t.GetDisplayCount(), 7);
  Press(VK_RIGHT);
  EXPECT_EQ(t.GetDisplayCount(), 10);
  // A double click toggles a group.
  c = CellPoint(t, 0, 0);
  DoubleClick(t.m_hWnd, c.x + 40, c.y);
  // The double click closed the first group, so its three items go and ten rows become seven.
  EXPECT_EQ(t.GetDisplayCount(), 7);
  // Header clicks do not sort this list (and its arrow is off).
  POINT hp = HeaderPoint(t, 0, 30);
  Click(t.m_hWnd, hp.x, hp.y);
  EXPECT_EQ(Shown(t, 0), "\xB7\xD6\xD7\xE9 group 0");
  // The edit band: a click on a band cell, and again, edits it.
  LIST_RECT band = t.EditBandArea();
  // As with ordinary cells, the first click focuses the band cell and the second opens the editor.
  Click(t.m_hWnd, 40, band.top + 6);
  Click(t.m_hWnd, 40, band.top + 6);
  ASSERT_TRUE(t.IsEditing());
  TypeText("new");
  Press(VK_RETURN);
  EXPECT_EQ(t.GetItemText(-1, 0), "new");
  // Enter left the focus on the band, so Down goes to the first displayed row and Up returns to
  // row -1.
  Press(VK_DOWN);
  EXPECT_EQ(t.GetFocusCell(nullptr), 0) << "down from the band";
  Press(VK_UP);
  EXPECT_EQ(t.GetFocusCell(nullptr), -1) << "and back up";
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_tree_band"));
}

TEST_F(ListTest, DisabledAndBackgroundImageLooks) {
  CODListCtrl& l = dlg.flat;
  l.EnableWindow(FALSE);
  l.UpdateWindow();
  POINT p = CellPoint(l, 1, 0);
  LIST_RECT rows = l.RowsArea();
  // Right of the columns the background shows.
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, rows.right - 2, p.y), CODListCtrlSkin::Color3DFace));
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_disabled"));
  l.EnableWindow(TRUE);
  // A striped background image shows through unselected rows.
  HDC screen = GetDC(NULL);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
  HGDIOBJ old = SelectObject(mem, bmp);
  // The tile is 16 pixels high: the whole of it is filled with one colour, then the upper eight
  // rows with the other.
  RECT all = {0, 0, 16, 16}, half = {0, 0, 16, 8};
  HBRUSH a = CreateSolidBrush(RGB(232, 240, 248)), b = CreateSolidBrush(RGB(208, 224, 240));
  FillRect(mem, &all, a);
  FillRect(mem, &half, b);
  // Taken out of the memory context before the list gets it, because a bitmap can be selected into
  // only one device context at a time.
  SelectObject(mem, old);
  DeleteObject(a);
  DeleteObject(b);
  DeleteDC(mem);
  ReleaseDC(NULL, screen);
  l.SetBkImage(bmp);
  ClickCell(l, 3, 0);
  l.UpdateWindow();
  // The two samples are eight pixels apart, half the height of a tile. Wherever the tiling starts,
  // they fall into different stripes.
  COLORREF seen[2] = {PixelOf(l.m_hWnd, rows.right - 2, rows.top + 2),
                      PixelOf(l.m_hWnd, rows.right - 2, rows.top + 10)};
  EXPECT_FALSE(odtest::Same(seen[0], seen[1])) << "the image's stripes show";
  POINT s = CellPoint(l, 3, 1);
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, s.x - 10, s.y), CODListCtrlSkin::ColorBkSelected))
      << "the selected row is filled";
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_bkimage"));
}

TEST_F(ListTest, CheckBoxesEmptyTextExtraRowsAndOwnerDrawnCells) {
  CODListCtrl& t = dlg.tree;
  t.DeleteAllItems();
  t.SetEmptyText("\xC3\xBB\xD3\xD0\xCA\xFD\xBE\xDD (no rows)");
  t.UpdateWindow();
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_empty"));
  CODListCtrl& l = dlg.flat;
  // State images drawn as check boxes and radio buttons, crossed ones red.
  for (int v = 0; v < 8; ++v) {
    // Zeroed first, with a mask that names the fields to apply, so the cell's text is left alone.
    ODLVITEM it = {};
    it.mask = ODLVIF_STATEIMAGE;
    it.row = v;
    it.column = 1;
    // Row v gets state v, so the values 0 to 7 stand below each other in the shot. Row 1 is
    // clicked further down to show that such a cell is not edited.
    it.stateImage = v;
    l.SetItem(&it);
  }
  // A row with an extra area the parent paints, and a cell the parent draws.
  ODLVITEM extra = {};
  extra.mask = ODLVIF_EXTRAHEIGHT | ODLVIF_STATE;
  extra.row = 9;
  extra.column = -1;
  // The twelve pixels lie below the row's cells, which is why the test samples six below a cell's
  // bottom edge, in the middle of the strip.
  extra.extraHeight = 12;
  extra.state = ODLVIS_OWNERDRAW | ODLVIS_BOLD;
  l.SetItem(&extra);
  int painted = 0, drawn = 0;
  // The counters are captured by reference and go up with each paint notification, so they show
  // that the parent was really asked.
  dlg.answer = [&](NMHDR* h) -> LRESULT {
    if (h->code == static_cast<UINT>(ODLVN_EXTRAPAINT)) {
      ODNMEXTRAPAINT* ep = reinterpret_cast<ODNMEXTRAPAINT*>(h);
      HBRUSH b = CreateSolidBrush(RGB(255, 200, 0));
      FillRect(ep->dc, &ep->rect, b);
      DeleteObject(b);
      ++painted;
    }
    if (h->code == static_cast<UINT>(ODLVN_CUSTOMDRAW)) {
      ODNMCUSTOMDRAW* cd = reinterpret_cast<ODNMCUSTOMDRAW*>(h);
      HBRUSH b = CreateSolidBrush(RGB(0, 160, 80));
      RECT r = cd->rect;
      // Leaves three pixels free above and below. The sample is taken at half height and is well
      // inside the filled part.
      InflateRect(&r, 0, -3);
      FillRect(cd->dc, &r, b);
      DeleteObject(b);
      ++drawn;
    }
    return 0;
  };
  l.InvalidateRect(NULL, FALSE);
  // Paints at once instead of waiting for the message loop, so the counters can be checked on the
  // next lines.
  l.UpdateWindow();
  EXPECT_GT(painted, 0);
  EXPECT_GT(drawn, 0);
  LIST_RECT cell;
  // The cell has to be in view, as its pixels are read next.
  ASSERT_TRUE(l.GetCellRect(9, 0, &cell, 0));
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, cell.left + 40, cell.bottom + 6), RGB(255, 200, 0)))
      << "the extra area below the row";
  EXPECT_TRUE(odtest::Same(PixelOf(l.m_hWnd, cell.left + 40, (cell.top + cell.bottom) / 2), RGB(0, 160, 80)))
      << "the parent's cell";
  // A check box cell is not edited in place.
  ClickCell(l, 1, 1);
  // The second click on a focused cell would open the editor if this were a text cell.
  ClickCell(l, 1, 1);
  EXPECT_FALSE(l.IsEditing());
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_checks"));
}

TEST_F(ListTest, CellImagesFromTheSkinsStrip) {
  CODListCtrl& l = dlg.flat;
  const int before = l.RowHeight();
  ASSERT_EQ(l.SetImageStrip(IDQM_CHECK_ON, 1, RGB(255, 255, 255)), 1);
  ASSERT_TRUE(l.GetImageStrip());
  // A row must hold the whole picture and one pixel more, so setting a strip may raise the row
  // height but not lower it.
  EXPECT_GE(l.RowHeight(), l.GetImageStrip()->m_nCellHeight + 1);
  EXPECT_GE(l.RowHeight(), before);
  EXPECT_EQ(l.ImageWidth(), l.GetImageStrip()->m_nCellWidth);
  for (int r = 0; r < 4; ++r) {
    ODLVITEM it = {};
    it.mask = ODLVIF_IMAGE | ODLVIF_STATE;
    it.row = r;
    it.column = 0;
    it.image = 0;
    // Only row 2 gets the strong tint; the other three show the same picture without it for
    // comparison.
    it.state = r == 2 ? static_cast<uint32_t>(ODLVIS_TINTSTRONG) : 0u;
    l.SetItem(&it);
  }
  l.UpdateWindow();
  LIST_RECT box;
  // The 1 at the end asks for the image's box instead of the whole cell. The hit test two pixels
  // inside it must then report the image.
  ASSERT_TRUE(l.GetSubItemRect(1, 0, &box, 1));
  ODLVHITTESTINFO ht = {};
  ht.x = box.left + 2;
  ht.y = (box.top + box.bottom) / 2;
  EXPECT_EQ(l.HitTest(&ht), 1);
  EXPECT_EQ(ht.flags, static_cast<uint32_t>(ODLVHT_ONIMAGE));
  // Something of the picture is drawn in the image box.
  int differing = 0;
  for (int x = box.left; x < box.right; ++x)
    if (!odtest::Same(PixelOf(l.m_hWnd, x, ht.y), CODListCtrlSkin::ColorBackground)) ++differing;
  // One line of pixels at half height is compared with the background. Any difference will do, so
  // the test does not depend on how the picture looks.
  EXPECT_GT(differing, 0);
  odtest::SaveWindowShot(dlg.m_hWnd, Shot("list_images"));
}

TEST(ListRemnants, DisabledWindowAndFade) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "ListRemnantTest";
  RegisterClassA(&wc);
  CODListDisabledWnd disabled;
  ASSERT_TRUE(disabled.CreateEx(0, "ListRemnantTest", NULL, WS_POPUP | WS_VISIBLE | WS_DISABLED,
                                CRect(20, 20, 120, 80), NULL, 0));
  HDC dc = GetDC(disabled.m_hWnd);
  // Sent by hand with the test's own device context, so the colour can be read from that context
  // right after.
  SendMessageA(disabled.m_hWnd, WM_ERASEBKGND, (WPARAM)dc, 0);
  EXPECT_TRUE(odtest::Same(GetPixel(dc, 50, 30), GetSysColor(COLOR_BTNFACE)));
  ReleaseDC(disabled.m_hWnd, dc);
  disabled.DestroyWindow();

  CODFadeWnd fade;
  // Alpha values apply to layered windows, hence the extended style.
  ASSERT_TRUE(fade.CreateEx(WS_EX_LAYERED, "ListRemnantTest", NULL, WS_POPUP | WS_VISIBLE, CRect(20, 20, 120, 80),
                            NULL, 0));
  fade.SetFade(TRUE);
  fade.Hide();
  EXPECT_FALSE(fade.IsWindowVisible());
  EXPECT_EQ(fade.Alpha(), 255);
  // The timer steps are sent directly. No messages are pumped in this test, so no real timer tick
  // can slip in between and upset the count.
  SendMessageA(fade.m_hWnd, WM_TIMER, 1, 0);  // at 255: back to 0, the timer stops
  EXPECT_EQ(fade.Alpha(), 0);
  SendMessageA(fade.m_hWnd, WM_TIMER, 1, 0);
  EXPECT_EQ(fade.Alpha(), 10);
  // From 10, twenty-four steps reach 250 and the twenty-fifth would make 260, which is held at
  // 255. One step more would start again at 0, so the number of steps matters.
  for (int i = 0; i < 25; ++i) SendMessageA(fade.m_hWnd, WM_TIMER, 1, 0);  // 10 a step, held at 255
  EXPECT_EQ(fade.Alpha(), 255);
  fade.DestroyWindow();
}

TEST(ListView, KeepsItsContainerOverItsClientArea) {
  // Creates the view through its runtime class, the way the framework creates views.
  CRuntimeClass* rc = RUNTIME_CLASS(CODListView);
  CODListView* view = static_cast<CODListView*>(rc->CreateObject());
  ASSERT_TRUE(view);
  CSBContainerWnd::RegisterClass();
  RECT r = {0, 0, 300, 200};
  ASSERT_TRUE(view->Create(NULL, NULL, WS_POPUP | WS_VISIBLE | ODLVS_HGRID, r, NULL, 0));
  ::SendMessageA(view->m_hWnd, WM_INITIALUPDATE, 0, 0);
  ASSERT_TRUE(view->GetListCtrl()->m_hWnd);
  // The list's style bit was given to the view's Create, and the view has to hand it on to the
  // list.
  EXPECT_TRUE(view->GetListCtrl()->ListStyle() & ODLVS_HGRID);
  view->MoveWindow(0, 0, 360, 240);
  Pump(50);
  RECT c;
  view->GetContainer()->GetWindowRect(&c);
  // The popup has neither border nor caption, so its client area is the full 360 by 240, and the
  // container must match it.
  EXPECT_EQ(c.right - c.left, 360);
  EXPECT_EQ(c.bottom - c.top, 240);
  view->DestroyWindow();  // deletes the view
  Pump(20);
}

namespace {

// Stands in for the combo box that owns the drop list (the combo-list
// variant's combo box waits for the skinned combo box): it records the
// dropped-state calls and, through its window, the commands.
std::vector<WPARAM> g_commands;
// A window procedure has no object to store into, so the commands go to a global. It is not
// cleared, and the test below expects exactly one entry from all it does.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) g_commands.push_back(wParam);
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}
// Each call is kept as a pair, the dropped state first and then whether it was cancelled, so FALSE
// with FALSE is a choice and FALSE with TRUE a cancel.
class COwner : public IComboLCOwner {
 public:
  HWND wnd = NULL;
  std::vector<std::pair<BOOL, BOOL>> dropped;
  HWND OwnerWindow() override { return wnd; }
  void SetDroppedState(BOOL d, BOOL cancelled) override { dropped.push_back({d, cancelled}); }
};

// The program's message loop: the pre-translate walk, then dispatch.
void PumpWithPreTranslate(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      // A true result means that a window on the way up has used the message, so it must not be
      // dispatched as well. Keys such as Enter and Escape can be taken here before they become
      // ordinary input.
      if (CWnd::WalkPreTranslateTree(NULL, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Sleep(5);
  } while (GetTickCount() - start < ms);
}

}  // namespace

TEST(ComboLC, EnterChoosesTheFocusedRowAndEscapeCancels) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "ComboLCOwner";
  RegisterClassA(&wc);
  COwner owner;
  owner.wnd = CreateWindowA("ComboLCOwner", "owner", WS_POPUP | WS_VISIBLE, 30, 30, 200, 30, NULL, NULL,
                            wc.hInstance, NULL);
  CSBContainerWnd::RegisterClass();
  CRuntimeClass* rc = RUNTIME_CLASS(CODComboLC);
  CODComboLC* drop = static_cast<CODComboLC*>(rc->CreateObject());
  ASSERT_TRUE(drop);
  // Set before the window is created, so the owner is known from the first message on.
  drop->SetOwnerCombo(&owner);
  CRect r(30, 60, 230, 200);
  ASSERT_TRUE(drop->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), NULL, WS_POPUP | WS_BORDER, r,
                             CWnd::FromHandle(owner.wnd), 0));
  CODListCtrl* list = drop->GetListCtrl();
  ASSERT_TRUE(list && list->m_hWnd);
  EXPECT_TRUE(list->ListStyle() & ODLVS_ONESEL);
  list->InsertColumn(0, "", 180, 0);
  for (int i = 0; i < 12; ++i) list->InsertItem(i, FRUITS[i % 10]);
  drop->ShowWindow(SW_SHOW);
  drop->SetForegroundWindow();
  list->SetFocus();
  PumpWithPreTranslate(150);
  odtest::PressKey(VK_DOWN);
  PumpWithPreTranslate(80);
  odtest::PressKey(VK_DOWN);
  PumpWithPreTranslate(80);
  // No row had the focus at first, so the first Down goes to row 0 and the second to row 1.
  EXPECT_EQ(list->GetFocusCell(nullptr), 1);
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{1})) << "one selection";
  odtest::SaveWindowShot(drop->m_hWnd, Shot("list_combo_drop"));
  odtest::PressKey(VK_RETURN);
  PumpWithPreTranslate(120);
  ASSERT_EQ(g_commands.size(), 1u);
  // The code is negative and only 16 bits of it fit into the high word, so the expected value is
  // cut down in the same way.
  EXPECT_EQ(HIWORD(g_commands[0]), static_cast<WORD>(ODLVN_ITEMCHANGED));
  ASSERT_FALSE(owner.dropped.empty());
  EXPECT_EQ(owner.dropped.back(), std::make_pair(FALSE, FALSE));
  EXPECT_FALSE(drop->IsWindowVisible());
  // Shown again, Escape cancels.
  drop->ShowWindow(SW_SHOW);
  list->SetFocus();
  PumpWithPreTranslate(80);
  odtest::PressKey(VK_ESCAPE);
  PumpWithPreTranslate(120);
  EXPECT_EQ(owner.dropped.back(), std::make_pair(FALSE, TRUE));
  EXPECT_FALSE(drop->IsWindowVisible());
  // Cancelling reports the closed state to the owner but sends no further command.
  EXPECT_EQ(g_commands.size(), 1u);
  drop->DestroyWindow();
  // Destroying the window does not delete this object, so the test does. The owner's window goes
  // last, as the drop list was created with it as its parent.
  delete drop;
  DestroyWindow(owner.wnd);
  PumpWithPreTranslate(20);
}

namespace {

// Chosen apart from the ids in the dialog's template, so CodesFrom can tell this combo's commands
// from the others.
enum : int { IDC_COMBO_LIST = 1010 };

// The combo's notifications from the n-th command on.
std::vector<int> CodesFrom(const std::vector<std::pair<int, int>>& commands, size_t from) {
  // A test notes the size of the record as its mark, acts, and then compares what was added. Other
  // controls' commands are skipped; the order is kept.
  std::vector<int> out;
  for (size_t i = from; i < commands.size(); ++i)
    if (commands[i].first == IDC_COMBO_LIST) out.push_back(commands[i].second);
  return out;
}

std::string TextOf(HWND hwnd) {
  // Filled by message, so the control itself supplies the text. Anything beyond 127 characters is
  // cut off.
  char text[128] = {};
  ::SendMessageA(hwnd, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace

// The combo box whose drop list is a list control, whole, in the dialog,
// driven by real input through the program's message loop (the pre-translate
// walk): opened by its button and by its face, chosen from by keys and by a
// click, cancelled by Escape, by a press on the button and by a click
// elsewhere; the current row drawn on the face.
TEST_F(ListTest, TheComboListIsOpenedChosenFromAndCancelled) {
  CODComboList combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, RECT{110, 290, 300, 310}, &dlg,
                           IDC_COMBO_LIST));
  CODListCtrl* list = combo.GetListCtrl();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->ListStyle() & ODLVS_ONESEL);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(combo.AddString(FRUITS[i % 10]), i);
  EXPECT_EQ(combo.GetCount(), 12);
  // Adding rows selects none of them.
  EXPECT_EQ(combo.GetCurSel(), -1);
  EXPECT_FALSE(list->GetHeaderCtrl() && list->GetHeaderCtrl()->IsWindowVisible()) << "one column, no header";

  // CB_SETCURSEL: outside the rows nothing; inside, the row's text.
  size_t mark = dlg.commands.size();
  // Twelve rows end at index 11, so 12 is the first index outside.
  EXPECT_EQ(::SendMessageA(combo.m_hWnd, CB_SETCURSEL, 12, 0), 0);
  EXPECT_EQ(::SendMessageA(combo.m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), 0);
  EXPECT_TRUE(CodesFrom(dlg.commands, mark).empty());
  EXPECT_EQ(::SendMessageA(combo.m_hWnd, CB_SETCURSEL, 2, 0), 2);
  // Unlike the system's combo box, this one notifies its parent when the selection is set by
  // message.
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_SELCHANGE}));
  EXPECT_EQ(::SendMessageA(combo.m_hWnd, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TextOf(combo.m_hWnd), FRUITS[2]);
  EXPECT_TRUE(list->GetItemState(2) & ODLVIS_SELECTED);
  combo.UpdateWindow();
  odtest::SaveWindowShot(combo.m_hWnd, Shot("list_combo_face"));

  // Real clicks whose messages go through the pre-translate walk (never
  // the second half of a double click).
  auto clickAt = [](HWND hwnd, int x, int y) {
    // Waits the full double-click time before each click, since any two of them may hit the same
    // place.
    PumpWithPreTranslate(GetDoubleClickTime() + 60);
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    odtest::MoveMouse(p.x, p.y);
    odtest::MouseButton(false);
    PumpWithPreTranslate(150);
  };
  HWND button = combo.GetButton()->m_hWnd;
  RECT b;
  ::GetClientRect(button, &b);
  auto clickButton = [&] { clickAt(button, b.right / 2, b.bottom / 2); };
  HWND popup = combo.GetComboLC()->m_hWnd;

  // Opened by the button: below the control, the list focused.
  mark = dlg.commands.size();
  clickButton();
  ASSERT_TRUE(combo.IsDropped());
  EXPECT_TRUE(::IsWindowVisible(popup));
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_DROPDOWN}));
  RECT cw, pw;
  ::GetWindowRect(combo.m_hWnd, &cw);
  ::GetWindowRect(popup, &pw);
  EXPECT_EQ(pw.top, cw.bottom);
  EXPECT_EQ(pw.left, cw.left);
  // The list has to hold the focus, as the keys below are meant for it.
  EXPECT_EQ(::GetFocus(), list->m_hWnd);
  ::RedrawWindow(popup, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  odtest::SaveWindowShot(popup, Shot("list_combo_open"));

  // Down twice and Enter: row 4 chosen.
  mark = dlg.commands.size();
  // The list opens on the current row 2, so two steps down lead to row 4.
  odtest::PressKey(VK_DOWN);
  PumpWithPreTranslate(80);
  odtest::PressKey(VK_DOWN);
  PumpWithPreTranslate(80);
  odtest::PressKey(VK_RETURN);
  PumpWithPreTranslate(150);
  EXPECT_FALSE(combo.IsDropped());
  EXPECT_FALSE(::IsWindowVisible(popup));
  EXPECT_EQ(combo.GetCurSel(), 4);
  EXPECT_EQ(TextOf(combo.m_hWnd), FRUITS[4]);
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter did not end the dialog";

  // Opened by the face; a click on row 1 chooses it.
  clickAt(combo.m_hWnd, 30, 10);
  ASSERT_TRUE(combo.IsDropped());
  mark = dlg.commands.size();
  POINT c = CellPoint(*list, 1, 0);
  clickAt(list->m_hWnd, c.x, c.y);
  EXPECT_FALSE(combo.IsDropped());
  EXPECT_FALSE(::IsWindowVisible(popup));
  EXPECT_EQ(TextOf(combo.m_hWnd), FRUITS[1]);
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  // Escape cancels; the text stays.
  clickButton();
  ASSERT_TRUE(combo.IsDropped());
  mark = dlg.commands.size();
  // Moves to row 2 first, so that Escape has something to undo: afterwards row 1 must be current
  // and selected again.
  odtest::PressKey(VK_DOWN);
  PumpWithPreTranslate(80);
  odtest::PressKey(VK_ESCAPE);
  PumpWithPreTranslate(150);
  EXPECT_FALSE(combo.IsDropped());
  EXPECT_FALSE(::IsWindowVisible(popup));
  EXPECT_EQ(TextOf(combo.m_hWnd), FRUITS[1]);
  EXPECT_TRUE(dlg.IsWindowVisible()) << "Escape did not end the dialog";
  EXPECT_EQ(combo.GetCurSel(), 1) << "the row the list was opened on";
  EXPECT_EQ(list->SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // A press on the button while open closes without opening again.
  clickButton();
  ASSERT_TRUE(combo.IsDropped());
  mark = dlg.commands.size();
  clickButton();
  EXPECT_FALSE(combo.IsDropped());
  EXPECT_FALSE(::IsWindowVisible(popup));
  // There is no CBN_DROPDOWN after the close, so the press that closed the list did not open it
  // again.
  EXPECT_EQ(CodesFrom(dlg.commands, mark), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));

  // A click elsewhere in the dialog closes it as cancelled.
  clickButton();
  ASSERT_TRUE(combo.IsDropped());
  mark = dlg.commands.size();
  HWND other = ::GetDlgItem(dlg.m_hWnd, IDC_OTHER);
  clickAt(other, 20, 10);
  EXPECT_FALSE(combo.IsDropped());
  EXPECT_FALSE(::IsWindowVisible(popup));
  const std::vector<int> codes = CodesFrom(dlg.commands, mark);
  // Compares just the first two codes, because the click also moves the focus and more may follow.
  // The minimum keeps the range within the vector when fewer arrived, and the comparison then
  // fails cleanly.
  EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + std::min<size_t>(codes.size(), 2)),
            (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(TextOf(combo.m_hWnd), FRUITS[1]);
  // The combo is a local object, so its window is destroyed here, while both the object and the
  // parent dialog still exist.
  combo.DestroyWindow();
}
