// The live menu under Wine, in a modal dialog, driven by real input from a
// second thread: a stand-in for the edit control builds its six-item
// context menu at each right click (as the edit control does), and a
// two-level menu opens and closes its sub-menu on its timers. The window
// thread runs the dialog's own modal loop; the driver moves the pointer,
// clicks and types, and asks the window thread what the menu shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/ODMenu.h"
#include "odctrls/menu/tests/RealInput.h"
#include "odctrls/skin/ODEditSkin.h"
#include "odctrls/skin/ODMenuSkin.h"

namespace {

// The dialogs' modal loop runs on the application's thread object.
class CMenuTestApp : public CWinApp {
 public:
  CMenuTestApp() : CWinApp("VekoMenuTest") {}
};
CMenuTestApp theApp;

using odtest::MoveMouse;
using odtest::MoveMouseUntil;
using odtest::WaitFor;

std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

bool Deep() { return odtest::ScreenBpp() > 16; }
std::string Shot(const char* name) { return std::string(name) + (Deep() ? "_24.bmp" : "_16.bmp"); }

HFONT SongFont(int height) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  lstrcpyA(lf.lfFaceName, "宋体");
  return CreateFontIndirectA(&lf);
}

// What the driver asks the window thread; wParam's low byte picks the menu
// (0 the edit menu, 1 the two-level menu, 2 its sub-menu), the next byte an
// entry.
enum : UINT {
  ASK_WINDOW = WM_APP + 1,  // the menu's window, or 0
  ASK_CURRENT,              // its current entry
  ASK_STATE,                // an entry's state, -1 for none
  ASK_ITEM_RECT,            // lParam: RECT*, the entry's rectangle in screen coordinates
  ASK_COLUMN_WIDTH,
  ASK_TOOLTIP,              // the menu's tooltip window
  DO_FOCUS,                 // the focus to 0 the stand-in, 1 the tooltip, 2 the menu
  DO_TWO_LEVEL,             // opens the two-level menu at (x, y) of lParam
};

const UINT EDIT_IDS[6] = {9001, 9002, 9003, 9004, 0, 9005};

// The edit control's side of its context menu.
class CEditStandIn : public CWnd {
 public:
  CODMenu m_menu{FALSE};
  CODMenu m_root{FALSE};
  CODMenu m_sub{FALSE};
  HFONT m_font = SongFont(-12);
  std::mutex m_lock;
  std::vector<UINT> m_commands;

  ~CEditStandIn() override { DeleteObject(m_font); }

  std::vector<UINT> Commands() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_commands;
  }

 protected:
  CODMenu& Pick(WPARAM w) { return (w & 0xFF) == 0 ? m_menu : (w & 0xFF) == 1 ? m_root : m_sub; }

  void BuildEditMenu(int x, int y) {
    m_menu.Create(this, 1, FALSE);
    const char* captions[6] = {CODEditSkin::MenuCut, CODEditSkin::MenuCopy, CODEditSkin::MenuPaste,
                               CODEditSkin::MenuClear, "", CODEditSkin::MenuSelAll};
    for (int i = 0; i < 6; ++i) m_menu.AppendItem(captions[i], EDIT_IDS[i], "", FALSE, 0);
    m_menu.TrackPopup(0, x, y, this);
  }

  void BuildTwoLevel(int x, int y) {
    m_root.Create(this, 1, FALSE);
    m_root.AppendItem("打开牌谱", 9101, "", FALSE, 0);
    m_root.AppendItem("更多选项", 9102, "", FALSE, 0);
    m_root.AppendItem("关闭", 9103, "关闭这个窗口", FALSE, 0);
    m_sub.Create(&m_root, 1, FALSE);
    m_sub.AppendItem("东风", 9201, "", FALSE, 0);
    m_sub.AppendItem("南风", 9202, "", FALSE, 0);
    m_sub.AppendItem("西风", 9203, "", FALSE, 0);
    m_root.SetSubMenu(0, 1, &m_sub);
    m_root.TrackPopup(0, x, y, this);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_CONTEXTMENU:
        BuildEditMenu(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
      case WM_COMMAND: {
        std::lock_guard<std::mutex> hold(m_lock);
        m_commands.push_back(LOWORD(wParam));
        return 0;
      }
      case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        RECT r;
        GetClientRect(&r);
        ::FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ::EndPaint(m_hWnd, &ps);
        return 0;
      }
      case ASK_WINDOW: return reinterpret_cast<LRESULT>(Pick(wParam).GetSafeHwnd());
      case ASK_CURRENT: return Pick(wParam).GetCurrentItem();
      case ASK_STATE: {
        CODMenuItem* item = Pick(wParam).GetItem(0, static_cast<int>(wParam >> 8));
        return item ? item->GetState() : -1;
      }
      case ASK_ITEM_RECT: {
        CODMenu& m = Pick(wParam);
        RECT* r = reinterpret_cast<RECT*>(lParam);
        *r = m.GetItemRect(0, static_cast<int>(wParam >> 8));
        m.ClientToScreen(r);
        return 1;
      }
      case ASK_COLUMN_WIDTH: return Pick(wParam).GetMetrics().columnWidth;
      case ASK_TOOLTIP: return reinterpret_cast<LRESULT>(Pick(wParam).GetTooltip().GetSafeHwnd());
      case DO_FOCUS:
        if (wParam == 0) SetFocus();
        if (wParam == 1) ::SetFocus(m_menu.GetTooltip().GetSafeHwnd());
        if (wParam == 2) m_menu.SetFocus();
        return 0;
      case DO_TWO_LEVEL:
        BuildTwoLevel(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A modal dialog holding the stand-in; the script runs on its own thread
// from the moment the dialog is up.
class CMenuDialog : public CDialog {
 public:
  CEditStandIn m_edit;
  std::thread m_driver;
  std::function<void(CMenuDialog*)> m_script;
  DWORD m_uiThread = 0;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_uiThread = GetCurrentThreadId();
    m_edit.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(NULL, IDC_IBEAM)), "",
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 12, 260, 24, m_hWnd, reinterpret_cast<HMENU>(1001));
    m_edit.SetFocus();
    m_driver = std::thread([this] { m_script(this); });
    return FALSE;
  }
};

std::vector<WORD> DialogTemplate() {
  std::vector<WORD> t(64, 0);
  DLGTEMPLATE* d = reinterpret_cast<DLGTEMPLATE*>(t.data());
  d->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  d->x = 60;
  d->y = 40;
  d->cx = 200;
  d->cy = 80;
  // No menu, the default class, then the title.
  WORD* p = reinterpret_cast<WORD*>(d + 1);
  p[0] = 0;
  p[1] = 0;
  const wchar_t title[] = L"menu";
  for (size_t i = 0; i < sizeof title / sizeof title[0]; ++i) p[2 + i] = static_cast<WORD>(title[i]);
  return t;
}

// The script's side: real input, questions to the window thread, and the
// checks it collects for the test thread.
struct Driver {
  CMenuDialog* dlg;
  HWND edit;
  std::vector<std::string> failures;

  void Check(bool ok, const std::string& what) {
    if (!ok) failures.push_back(what);
  }
  LRESULT Ask(UINT message, WPARAM w = 0, LPARAM l = 0) { return SendMessageA(edit, message, w, l); }
  HWND Menu(int which = 0) { return reinterpret_cast<HWND>(Ask(ASK_WINDOW, static_cast<WPARAM>(which))); }
  bool Open(int which = 0) {
    HWND m = Menu(which);
    return m && IsWindowVisible(m);
  }
  int Current(int which = 0) { return static_cast<int>(Ask(ASK_CURRENT, static_cast<WPARAM>(which))); }
  int State(int entry, int which = 0) { return static_cast<int>(Ask(ASK_STATE, static_cast<WPARAM>(which | (entry << 8)))); }
  RECT ItemRect(int entry, int which = 0) {
    RECT r = {0, 0, 0, 0};
    Ask(ASK_ITEM_RECT, static_cast<WPARAM>(which | (entry << 8)), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  POINT Inside(int entry, int which = 0, int dx = 6) {
    const RECT r = ItemRect(entry, which);
    return POINT{r.left + dx, (r.top + r.bottom) / 2};
  }
  HWND Focus() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(dlg->m_uiThread, &info);
    return info.hwndFocus;
  }
  // A pixel of a window's own surface.
  COLORREF Pixel(HWND w, POINT screen) {
    ScreenToClient(w, &screen);
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, screen.x, screen.y);
    ReleaseDC(w, dc);
    return c;
  }
  bool PixelIs(HWND w, POINT screen, COLORREF c) {
    return WaitFor([&] { return odtest::Same(Pixel(w, screen), c); }, 2000);
  }
  size_t CommandCount() { return dlg->m_edit.Commands().size(); }
  UINT LastCommand() {
    const std::vector<UINT> c = dlg->m_edit.Commands();
    return c.empty() ? 0 : c.back();
  }
  POINT EditPoint() {
    RECT r;
    GetWindowRect(edit, &r);
    return POINT{r.left + 40, r.top + 12};
  }
  bool RightClickEdit() {
    const POINT p = EditPoint();
    MoveMouse(p.x, p.y);
    Sleep(50);
    odtest::MouseButton(true);
    return WaitFor([&] { return Open(); });
  }
  // The dialog in front, and staying there: focus events from the display
  // arrive late, after a window of another thread took the foreground.
  bool InFront() {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (!WaitFor([&] { return GetForegroundWindow() == dlg->m_hWnd; })) SetForegroundWindow(dlg->m_hWnd);
      bool stayed = true;
      for (int i = 0; i < 6 && stayed; ++i) {
        Sleep(50);
        stayed = GetForegroundWindow() == dlg->m_hWnd;
      }
      if (stayed) return true;
    }
    return false;
  }
  bool Key(WORD vk, int expected, bool ctrl = false) {
    odtest::PressKey(vk, ctrl);
    return WaitFor([&] { return Current() == expected; });
  }
};

// With VEKO_SHOT_DIR set, saves a part of the screen (these tests run
// alone, so it shows what they show).
void SaveScreenShot(const RECT& r, const std::string& name) {
  HDC screen = GetDC(NULL);
  odtest::SaveShot(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, name);
  ReleaseDC(NULL, screen);
}

int WidestCaption(HFONT font) {
  HDC dc = GetDC(NULL);
  HGDIOBJ old = SelectObject(dc, font);
  int widest = 0;
  for (const char* c : {CODEditSkin::MenuCut, CODEditSkin::MenuCopy, CODEditSkin::MenuPaste, CODEditSkin::MenuClear,
                        CODEditSkin::MenuSelAll}) {
    SIZE s;
    GetTextExtentPoint32A(dc, c, lstrlenA(c), &s);
    widest = std::max<int>(widest, s.cx);
  }
  SelectObject(dc, old);
  ReleaseDC(NULL, dc);
  return widest;
}

void EditMenuScript(Driver& d) {
  const int widest = WidestCaption(d.dlg->m_edit.m_font);
  d.Check(d.InFront(), "the dialog is in the foreground");

  // A right click opens the menu at the pointer: the widest caption + 36
  // inside a two-pixel frame; the menu has the focus, nothing is hovered.
  d.Check(d.RightClickEdit(), "a right click opens the menu");
  HWND menu = d.Menu();
  RECT w = {0, 0, 0, 0};
  GetWindowRect(menu, &w);
  const POINT at = d.EditPoint();
  d.Check(w.left == at.x && w.top == at.y, "the menu opens at the pointer");
  d.Check(d.Ask(ASK_COLUMN_WIDTH) == widest + 36, "column width is the widest caption + 36");
  d.Check(w.right - w.left == widest + 36 + 4, "window width is the column and the frame");
  d.Check(WaitFor([&] { return d.Focus() == menu; }), "the menu has the focus");
  d.Check(d.Current() == -1, "nothing is hovered at first");
  d.Check(d.PixelIs(menu, d.Inside(0), CODMenuSkin::ItemBkNormalColor), "a resting item's background");
  d.Check(d.PixelIs(menu, POINT{w.left, w.top + 10}, RGB(120, 132, 144)), "the frame's outer line");
  odtest::SaveWindowShot(menu, Shot("menu_open"));

  // Hover: the item under the pointer lights up, its neighbour does not.
  const POINT copy = d.Inside(1);
  d.Check(MoveMouseUntil(copy.x, copy.y, [&] { return d.Current() == 1 && d.State(1) == MENU_STATE_HOVER; }),
          "hovering item 1");
  d.Check(d.PixelIs(menu, copy, CODMenuSkin::ItemBkMoveColor), "the hovered item's background");
  d.Check(d.PixelIs(menu, POINT{copy.x, d.ItemRect(1).top}, CODMenuSkin::ItemEdgeMoveColor),
          "the hovered item's edge");
  d.Check(d.PixelIs(menu, d.Inside(2), CODMenuSkin::ItemBkNormalColor), "the next item rests");
  odtest::SaveWindowShot(menu, Shot("menu_hover"));

  // Onto the separator: nothing hovered; a click there keeps the menu.
  const RECT sep = d.ItemRect(4);
  MoveMouse(sep.left + 20, sep.top + 2);
  d.Check(WaitFor([&] { return d.Current() == -1 && d.State(1) == MENU_STATE_NORMAL; }),
          "the separator hovers nothing");
  d.Check(d.PixelIs(menu, copy, CODMenuSkin::ItemBkNormalColor), "the item left behind rests again");
  odtest::MouseButton(false);
  Sleep(300);
  d.Check(d.Open() && d.CommandCount() == 0, "a click on the separator keeps the menu open");

  // Keys: Down from nothing to the first item, over the separator, both
  // wraps, Home and End, a digit, Ctrl with a digit.
  d.Check(d.Key(VK_DOWN, 0), "Down selects the first item");
  d.Check(d.Key(VK_DOWN, 1) && d.Key(VK_DOWN, 2) && d.Key(VK_DOWN, 3), "Down walks the items");
  d.Check(d.Key(VK_DOWN, 5), "Down from 3 lands on 5");
  d.Check(d.Key(VK_UP, 3), "Up from 5 lands on 3");
  d.Check(d.Key(VK_END, 5) && d.Key(VK_DOWN, 0), "Down from the last wraps to the first");
  d.Check(d.Key(VK_UP, 5), "Up from the first wraps to the last");
  d.Check(d.Key(VK_HOME, 0), "Home");
  d.Check(d.PixelIs(menu, d.Inside(0), CODMenuSkin::ItemBkMoveColor), "the key's item is lit");
  d.Check(d.Key('5', 5), "5 selects the fifth item");
  d.Check(d.State(5) == MENU_STATE_HOVER && d.State(0) == MENU_STATE_NORMAL, "the states follow the keys");
  d.Check(d.Key(VK_UP, 3) && d.Key('5', 5, true), "Ctrl+5 selects it");
  Sleep(200);
  d.Check(d.Open() && d.CommandCount() == 0, "Ctrl+5 chooses nothing");
  odtest::PressKey(VK_RETURN);
  d.Check(WaitFor([&] { return d.LastCommand() == 9005 && !IsWindow(menu); }), "Return posts 9005 and closes");
  d.Check(d.CommandCount() == 1, "one command");
  d.Check(WaitFor([&] { return d.Focus() == d.edit; }), "the focus is back on the edit control");

  // The next right click builds a fresh menu, with the wider insets.
  d.Check(d.RightClickEdit(), "the second right click opens a menu");
  d.Check(d.Menu() != NULL && d.Ask(ASK_COLUMN_WIDTH) == widest + 40, "after a close: the widest caption + 40");
  odtest::SaveWindowShot(d.Menu(), Shot("menu_again"));
  odtest::PressKey(VK_ESCAPE);
  d.Check(WaitFor([&] { return !d.Open(); }) && d.CommandCount() == 1, "Escape closes it without a command");

  // A click on an item chooses it.
  d.Check(d.RightClickEdit(), "third menu");
  const POINT cut = d.Inside(0, 0, 20);
  d.Check(MoveMouseUntil(cut.x, cut.y, [&] { return d.Current() == 0; }), "hovering the first item");
  odtest::MouseButton(false);
  d.Check(WaitFor([&] { return d.LastCommand() == 9001 && !d.Open(); }), "a click posts 9001 and closes");

  // The focus moving to the menu's own tooltip keeps it; to the edit
  // control closes it.
  d.Check(d.RightClickEdit(), "fourth menu");
  d.Ask(DO_FOCUS, 1);
  Sleep(300);
  d.Check(d.Open(), "the focus on its tooltip keeps the menu");
  d.Check(d.Focus() == reinterpret_cast<HWND>(d.Ask(ASK_TOOLTIP)), "the tooltip has the focus");
  d.Ask(DO_FOCUS, 2);
  d.Check(WaitFor([&] { return d.Focus() == d.Menu(); }), "the focus back on the menu");
  d.Ask(DO_FOCUS, 0);
  d.Check(WaitFor([&] { return !d.Open(); }), "the focus on the edit control closes it");

  // Another application coming to the foreground closes it.
  d.Check(d.RightClickEdit(), "fifth menu");
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "menu_test_other";
  RegisterClassA(&wc);
  HWND other = CreateWindowExA(0, wc.lpszClassName, "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 700, 500, 200, 100,
                               NULL, NULL, wc.hInstance, NULL);
  SetForegroundWindow(other);
  d.Check(WaitFor([&] {
            odtest::Pump(0);
            return !d.Open();
          }),
          "deactivating the application closes it");
  DestroyWindow(other);
  SetForegroundWindow(d.dlg->m_hWnd);
  d.Check(d.InFront(), "the dialog is back in front");
  d.Check(d.CommandCount() == 2, "no command from closing");
}

void TwoLevelScript(Driver& d) {
  d.Check(d.InFront(), "the dialog is in the foreground");
  const POINT at = d.EditPoint();
  d.Ask(DO_TWO_LEVEL, 0, MAKELPARAM(at.x, at.y));
  d.Check(WaitFor([&] { return d.Open(1); }), "the two-level menu opens");
  HWND root = d.Menu(1), sub = d.Menu(2);
  d.Check(sub && !IsWindowVisible(sub), "its sub-menu waits");

  // Hovering the item with the sub-menu opens it after the delay, beside it.
  const POINT more = d.Inside(1, 1, 30);
  DWORD hovered = GetTickCount();
  d.Check(MoveMouseUntil(more.x, more.y, [&] { return d.Current(1) == 1; }, &hovered),
          "hovering the item with the sub-menu");
  d.Check(WaitFor([&] { return IsWindowVisible(sub) != FALSE; }), "the sub-menu opens");
  const DWORD opened = GetTickCount() - hovered;
  d.Check(opened >= 400, "not before its delay (" + std::to_string(opened) + " ms)");
  RECT r, s;
  GetWindowRect(root, &r);
  GetWindowRect(sub, &s);
  d.Check(s.left > r.left + (r.right - r.left) / 2 && s.left <= r.right, "beside its item");
  d.Check(s.top == d.ItemRect(1, 1).top, "at its item's top");
  d.Check(d.PixelIs(sub, d.Inside(0, 2), CODMenuSkin::ItemBkNormalColor), "the sub-menu is drawn");
  d.Check(d.PixelIs(root, more, CODMenuSkin::ItemBkMoveColor), "its item stays lit");
  SaveScreenShot(RECT{r.left - 8, r.top - 8, s.right + 8, std::max(r.bottom, s.bottom) + 8}, Shot("submenu"));

  // Leaving the item closes it after the delay; coming back opens it again.
  const POINT close = d.Inside(2, 1, 30);
  MoveMouse(close.x, close.y);
  const DWORD left = GetTickCount();
  d.Check(WaitFor([&] { return d.Current(1) == 2; }), "hovering the next item");
  Sleep(150);
  d.Check(IsWindowVisible(sub) != FALSE, "the sub-menu stays a moment");
  d.Check(WaitFor([&] { return !IsWindowVisible(sub); }), "then it closes");
  d.Check(GetTickCount() - left >= 400, "not before its delay");
  // Resting on the item with a tip shows it below the pointer.
  HWND tip = reinterpret_cast<HWND>(d.Ask(ASK_TOOLTIP, 1));
  d.Check(WaitFor([&] { return IsWindowVisible(tip) != FALSE; }), "the item's tip shows");
  RECT t;
  GetWindowRect(tip, &t);
  d.Check(t.top == close.y + 20 && t.left == close.x, "the tip hangs 20 pixels below the pointer");
  SaveScreenShot(RECT{r.left - 8, r.top - 8, std::max(r.right, t.right) + 8, std::max(r.bottom, t.bottom) + 8},
                 Shot("menu_tip"));
  MoveMouse(more.x, more.y);
  d.Check(WaitFor([&] { return !IsWindowVisible(tip); }), "moving on hides the tip");
  d.Check(WaitFor([&] { return IsWindowVisible(sub) != FALSE; }), "it opens again");

  // Into the sub-menu and a click there: its command goes to the owner and
  // both menus close.
  RECT item = d.ItemRect(1, 2);
  MoveMouse(item.left + 20, (item.top + item.bottom) / 2);
  d.Check(WaitFor([&] { return d.Current(2) == 1; }), "hovering in the sub-menu");
  Sleep(700);
  d.Check(IsWindowVisible(sub) != FALSE, "the sub-menu stays open while used");
  odtest::MouseButton(false);
  d.Check(WaitFor([&] { return d.LastCommand() == 9202; }), "a click in the sub-menu posts its command");
  d.Check(WaitFor([&] { return !IsWindow(root) && !IsWindow(sub); }), "and closes both menus");
}

void RunInDialog(void (*script)(Driver&), std::vector<std::string>* failures, std::vector<UINT>* commands) {
  std::vector<WORD> tmpl = DialogTemplate();
  CMenuDialog dlg;
  dlg.m_script = [&](CMenuDialog* self) {
    Driver d{self, self->m_edit.m_hWnd, {}};
    script(d);
    *failures = d.failures;
    self->PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  ASSERT_TRUE(dlg.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), NULL));
  dlg.DoModal();
  if (dlg.m_driver.joinable()) dlg.m_driver.join();
  *commands = dlg.m_edit.Commands();
}

class MenuWine : public ::testing::Test {
 protected:
  static POINT s_pointer;
  static void SetUpTestSuite() {
    // The pointer is shared with every other test: it goes back where it was.
    GetCursorPos(&s_pointer);
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const std::string folder = std::string(cwd) + (Deep() ? "\\skin24" : "\\skin16");
    CreateDirectoryA(folder.c_str(), NULL);
    CopyFileA((BinaryDir() + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE);
    CopyFileA((BinaryDir() + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(), FALSE);
    ASSERT_EQ(ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1), 1);
  }
  static void TearDownTestSuite() {
    ODCtrlExit();
    SetCursorPos(s_pointer.x, s_pointer.y);
  }
};
POINT MenuWine::s_pointer = {0, 0};

TEST_F(MenuWine, TheEditControlsMenuByRealInput) {
  std::vector<std::string> failures;
  std::vector<UINT> commands;
  RunInDialog(&EditMenuScript, &failures, &commands);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(commands, (std::vector<UINT>{9005, 9001}));
}

TEST_F(MenuWine, ASubMenuOpensAndClosesOnItsTimers) {
  std::vector<std::string> failures;
  std::vector<UINT> commands;
  RunInDialog(&TwoLevelScript, &failures, &commands);
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(commands, std::vector<UINT>{9202});
}

// A bitmap of count rows of w x h, each row a colour of its own.
HBITMAP Rows(int w, int h, const std::vector<COLORREF>& colours) {
  HDC screen = GetDC(NULL);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h * static_cast<int>(colours.size()));
  ReleaseDC(NULL, screen);
  HGDIOBJ old = SelectObject(mem, bmp);
  for (size_t i = 0; i < colours.size(); ++i) {
    const RECT r = {0, static_cast<LONG>(i) * h, w, static_cast<LONG>(i + 1) * h};
    HBRUSH b = CreateSolidBrush(colours[i]);
    FillRect(mem, &r, b);
    DeleteObject(b);
  }
  SelectObject(mem, old);
  DeleteDC(mem);
  return bmp;
}

// What the menu paints when the features nothing in the program uses are
// switched on: panels, icons, marks, two columns, a disabled, a checked and a
// transparent item.
TEST_F(MenuWine, PanelsPicturesColumnsAndItemStatesAsPainted) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 40, 40, 120, 40,
                             NULL, NULL));
  CODMenu menu(FALSE);
  ASSERT_TRUE(menu.Create(&owner, 2, FALSE));
  const COLORREF state[5] = {RGB(0, 160, 0), RGB(0, 120, 200), RGB(200, 120, 0), RGB(128, 128, 128), RGB(0, 0, 0)};
  const std::vector<COLORREF> rows(state, state + 5);
  CBitmap iconBits, markBits;
  iconBits.Attach(Rows(16, 16, rows));
  markBits.Attach(Rows(8, 8, rows));
  CODAnimImage icon, mark;
  ASSERT_TRUE(icon.LoadFromBitmap(&iconBits, -1, 1, 5, 1, 0, TRUE));  // five state rows, one frame
  ASSERT_TRUE(mark.LoadFromBitmap(&markBits, -1, 1, 5, 1, 0, TRUE));
  menu.AppendItem("图标", 1, "", FALSE, 0);
  menu.AppendItem("停用", 2, "", FALSE, 0);
  menu.AppendItem("标记", 3, "", FALSE, 0);
  menu.AppendItem("", 0, "", FALSE, 0);
  menu.AppendItem("透明", 4, "", FALSE, 0);
  menu.AppendItem("第二列", 5, "", FALSE, 1);
  menu.GetItem(0, 0)->SetImage(MENU_IMAGE_ICON, &icon);
  menu.GetItem(0, 1)->SetEnabled(0);
  menu.GetItem(0, 2)->SetImage(MENU_IMAGE_MARK, &mark);
  menu.GetItem(0, 2)->SetChecked(1);
  menu.GetItem(0, 4)->SetColor(MENU_NO_COLOR, MENU_PART_BACKGROUND, MENU_STATE_NORMAL);
  menu.SwitchPanel(0, TRUE);
  menu.GetPanel(0).GetGradient().SetColors2(RGB(200, 40, 40), RGB(200, 40, 40));
  menu.SwitchPanel(2, TRUE);
  menu.GetPanel(2).SetThickness(12);
  menu.GetPanel(2).GetGradient().SetColors2(RGB(40, 160, 80), RGB(40, 160, 80));
  menu.TrackPopup(0, 300, 300, &owner);
  // The checked item rests checked; the disabled one is lit all the same.
  menu.GetItem(0, 2)->SetState(MENU_STATE_CHECKED);
  menu.GetItem(0, 1)->SetState(MENU_STATE_HOVER);
  menu.Invalidate();
  odtest::Pump(300);
  odtest::SaveWindowShot(menu.m_hWnd, Shot("menu_features"));

  const MENU_METRICS& m = menu.GetMetrics();
  EXPECT_EQ(m.leftColumnWidth, 17);  // the 16-pixel icon and one
  EXPECT_EQ(m.itemHeight, 20);
  HDC dc = GetDC(menu.m_hWnd);
  auto at = [dc](int x, int y) { return GetPixel(dc, x, y); };
  // The panels: the top band, and the left band under it.
  EXPECT_TRUE(odtest::Same(at(10, 2 + 10), RGB(200, 40, 40)));
  EXPECT_TRUE(odtest::Same(at(2 + 6, 2 + 20 + 20), RGB(40, 160, 80)));
  // The icon of a 16 x 16 image in a 17-pixel column of a 20-pixel item sits
  // at (left + 1, top + 3), in its state's row.
  const RECT r0 = menu.GetItemRect(0, 0);
  EXPECT_EQ(r0.left, 2 + 12 + 2);
  EXPECT_TRUE(odtest::Same(at(r0.left + 1, r0.top + 3), state[0]));
  EXPECT_TRUE(odtest::Same(at(r0.left + 16, r0.top + 18), state[0]));
  EXPECT_FALSE(odtest::Same(at(r0.left, r0.top + 3), state[0]));
  EXPECT_FALSE(odtest::Same(at(r0.left + 17, r0.top + 3), state[0]));
  // The mark at the right, in the checked row.
  const RECT r2 = menu.GetItemRect(0, 2);
  EXPECT_TRUE(odtest::Same(at(r2.right - 1 - 4 - 1, r2.top + 7), state[1]));
  // The disabled item, lit, writes its caption in the disabled grey, not
  // in the lit text's dark colour: its darkest (smoothed) pixel is grey.
  const RECT r1 = menu.GetItemRect(0, 1);
  int darkest = 255;
  for (int y = r1.top + 2; y < r1.bottom - 2; ++y)
    for (int x = r1.left + m.leftColumnWidth + m.textIndent; x < r1.left + m.leftColumnWidth + m.textIndent + 30; ++x)
      darkest = std::min<int>(darkest, GetGValue(at(x, y)));
  EXPECT_GE(darkest, GetGValue(CODMenuSkin::ItemTextDisableColor) - 8);
  EXPECT_LT(darkest, 200) << "a caption is drawn";
  EXPECT_TRUE(odtest::Same(at(r1.left + 3, r1.top + 3), CODMenuSkin::ItemBkMoveColor));
  // Without a background colour the column shows through: the image
  // column's colour, then the caption area's.
  const RECT r4 = menu.GetItemRect(0, 4);
  EXPECT_TRUE(odtest::Same(at(r4.left + 3, r4.top + 10), CODMenuSkin::ImageBkColor));
  EXPECT_TRUE(odtest::Same(at(r4.right - 3, r4.top + 10), CODMenuSkin::TextBkColor));
  // The divider between the columns and the second column's item.
  const RECT c1 = menu.GetItemRect(1, 0);
  EXPECT_TRUE(odtest::Same(at(c1.left - m.itemLeftInset - 1, c1.top + 5), CODMenuSkin::ColumnColor));
  EXPECT_EQ(c1.left, r0.left + m.columnWidth + m.columnSpacing);
  ReleaseDC(menu.m_hWnd, dc);
  menu.DestroyWindow();
  owner.DestroyWindow();
}

TEST_F(MenuWine, CreateRefusesANegativeColumnCountAndKeepsItsWindow) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 10, 10, 100, 50, NULL, NULL));
  CODMenu menu(FALSE);
  ASSERT_TRUE(menu.Create(&owner, 2, FALSE));
  HWND first = menu.GetSafeHwnd();
  EXPECT_EQ(GetWindowLongA(first, GWL_STYLE) & 0xC0000000, 0xC0000000);
  EXPECT_FALSE(GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_TRUE(GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(menu.AppendItem("甲", 1, "", FALSE, 2), 0);  // no such column
  EXPECT_EQ(menu.GetEntryCount(0), 0);
  EXPECT_EQ(menu.AppendItem("甲", 1, "", FALSE, 1), 0);
  EXPECT_EQ(menu.AppendItem("", 0, "", FALSE, 1), 1);
  EXPECT_EQ(menu.GetItem(1, 1), nullptr);
  EXPECT_FALSE(menu.Create(&owner, -1, FALSE));
  EXPECT_EQ(menu.GetSafeHwnd(), first);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(menu.GetColumnCount(), 2);
  // A tooltip window was made for it, owned by the menu.
  EXPECT_TRUE(IsWindow(menu.GetTooltip().GetSafeHwnd()));
  EXPECT_EQ(GetWindow(menu.GetTooltip().GetSafeHwnd(), GW_OWNER), first);
  menu.DestroyWindow();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(menu.GetColumnCount(), 0);
  owner.DestroyWindow();
}

// An auto-delete menu goes away with its window, after the class library is
// done with it.
TEST_F(MenuWine, AnAutoDeleteMenuDeletesItselfWhenItsWindowIsGone) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 10, 10, 100, 50, NULL, NULL));
  CODMenu* menu = new CODMenu(TRUE);
  ASSERT_TRUE(menu->Create(&owner, 1, FALSE));
  CODMenu* sub = new CODMenu(TRUE);
  ASSERT_TRUE(sub->Create(menu, 1, FALSE));
  menu->AppendItem("甲", 1, "", FALSE, 0);
  menu->SetSubMenu(0, 0, sub);
  HWND hwnd = menu->GetSafeHwnd();
  ::DestroyWindow(hwnd);  // deletes both objects
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  owner.DestroyWindow();
}

}  // namespace
