// The combo box and the edit control under Wine, in a modal dialog made from
// this test's template, driven by real input from a second thread. The
// template's combo box 1021 (three items) is replaced as the config dialog
// does; a drop-list combo sits beside it; four template edits are replaced
// by edit controls (plain, password, background image, see-through). The
// dialog logs every command it receives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/combo/ODComboBox.h"
#include "odctrls/combo/tests/combo_test_res.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/tests/RealInput.h"

namespace {

// A bare application object. Only its name is set, because the tests open their windows themselves
// and need no application class behaviour beyond the framework's own.
class CComboTestApp : public CWinApp {
 public:
  CComboTestApp() : CWinApp("VekoComboTest") {}
};
// Constructed during static initialisation, so the framework already has its application object
// when SetUpTestSuite calls AfxWinInit.
CComboTestApp theApp;

using odtest::MoveMouse;
using odtest::WaitFor;

// Painted by the dialog's WM_ERASEBKGND and read back at the end of EditScript through the
// see-through edit. Both sides use this constant, so the colour can be changed here alone.
const COLORREF DIALOG_FACE = RGB(200, 216, 176);

// Where the skin file and the resource DLL are copied from. Without VEKO_BINARY_DIR the current
// directory is used.
std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}
// Splits the runs by screen depth: 16 bits and below count as 16, anything above as 24. The answer
// picks both the skin folder and the suffix of each picture, so runs at two depths do not
// overwrite each other's output.
bool Deep() { return odtest::ScreenBpp() > 16; }
std::string Shot(const char* name) { return std::string(name) + (Deep() ? "_24.bmp" : "_16.bmp"); }

// One WM_COMMAND as the dialog got it: the control's id from the low word of wParam, the
// notification code from the high word. Equality lets whole logs be compared as vectors, which
// checks order and number as well as content.
struct COMMAND {
  UINT id, code;
  bool operator==(const COMMAND& o) const { return id == o.id && code == o.code; }
};

// A private message that carries a pointer to a std::function in lParam. It has to be sent, not
// posted: the function lives on the sender's stack and is gone once the sender goes on.
enum : UINT { DO_CALL = WM_APP + 7 };

// Shared by two threads. The dialog's thread owns the windows and appends to m_commands, while the
// driver thread runs m_script and reads the log, so the log is touched only under m_lock. The
// other plain members are filled in before the driver thread starts and are only read after that.
class CComboDialog : public CDialog {
 public:
  CComboDialog() : CDialog(IDD_COMBO_TEST) {}
  CODComboBox m_combo;
  CODComboBox m_dropList;
  CODEdit m_edit, m_password, m_bkImage, m_seeThrough;
  // The dropped rectangle of the template's own combo box, taken before that window is replaced.
  // ComboScript compares its height with the new control's drop height.
  RECT m_oldDropped = {0, 0, 0, 0};
  BOOL m_replaced = FALSE;
  std::mutex m_lock;
  std::vector<COMMAND> m_commands;
  // Started at the end of OnInitDialog and joined by RunInDialog. The join must come before the
  // dialog object dies, since destroying a joinable std::thread terminates the program.
  std::thread m_driver;
  std::function<void(CComboDialog*)> m_script;
  // Lets Driver::Focus ask about this thread's focus from the driver thread.
  DWORD m_uiThread = 0;

  // Returns a copy, so the caller can compare or print it without the lock while the dialog's
  // thread goes on logging.
  std::vector<COMMAND> Commands() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_commands;
  }
  void ClearCommands() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_commands.clear();
  }

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_uiThread = GetCurrentThreadId();
    // The items go into the template's combo box first, so that CreateFromDlgItem has contents to
    // take over. ComboScript then expects these three texts in this order.
    HWND old = ::GetDlgItem(m_hWnd, IDC_TEST_COMBO);
    for (const char* t : {"东风", "南风", "西风"}) ::SendMessageA(old, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    ::SendMessageA(old, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&m_oldDropped));
    m_replaced = m_combo.CreateFromDlgItem(IDC_TEST_COMBO, this);
    const RECT r = {236, 16, 366, 36};
    m_dropList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST, r, this, IDC_TEST_DROPLIST);
    // Texts count from 1 and indexes from 0, so index 5 reads 第6项. With 24 items the list is long
    // enough for the wheel test to have something to scroll.
    for (int i = 0; i < 24; ++i) m_dropList.AddString(("第" + std::to_string(i + 1) + "项").c_str());
    m_edit.CreateFromDlgItem(ES_AUTOHSCROLL, IDC_TEST_EDIT, this);
    m_password.CreateFromDlgItem(ES_PASSWORD | ES_AUTOHSCROLL, IDC_TEST_PASSWORD, this);
    // The background modes are class-wide skin values, taken at creation.
    const int mode = CODEditSkin::BkMode;
    // Both skin values are put back after the last edit is made, so controls created later in this
    // process start from the loaded skin again. The plain and the password edit were created
    // above, before the change, and keep the skin's own mode.
    char savedImage[128];
    lstrcpynA(savedImage, CODEditSkin::BkImg, sizeof savedImage);
    CODEditSkin::BkMode = 1;
    lstrcpynA(CODEditSkin::BkImg, "0,104,-1,1,1,1,0", sizeof CODEditSkin::BkImg);  // the push button's picture
    m_bkImage.CreateFromDlgItem(ES_AUTOHSCROLL, IDC_TEST_BKIMAGE, this);
    CODEditSkin::BkMode = 2;
    m_seeThrough.CreateFromDlgItem(ES_AUTOHSCROLL, IDC_TEST_SEETHROUGH, this);
    CODEditSkin::BkMode = mode;
    lstrcpynA(CODEditSkin::BkImg, savedImage, sizeof CODEditSkin::BkImg);
    m_bkImage.SetText("image");
    m_seeThrough.SetText("see-through");
    // Must stay the last step: the script uses the controls, m_uiThread and m_oldDropped at once.
    // Its sent calls are answered when this thread next processes messages.
    m_driver = std::thread([this] { m_script(this); });
    return TRUE;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam);
    // Takes one unbroken range of ids, so the resource header has to keep the test controls' ids,
    // the drop list's included, between these two. IDCANCEL, which ends the dialog, is passed on
    // to CDialog like every other command.
    if (id >= IDC_TEST_COMBO && id <= IDC_TEST_SEETHROUGH) {
      std::lock_guard<std::mutex> hold(m_lock);
      m_commands.push_back({id, HIWORD(wParam)});
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Runs the function on the dialog's thread. SendMessage returns to the driver only after this,
    // so lambdas may capture the driver's locals by reference.
    if (message == DO_CALL) {
      (*reinterpret_cast<std::function<void()>*>(lParam))();
      return 0;
    }
    // Paints the known colour that mode 2 is checked against. Returning 1 says the background is
    // done.
    if (message == WM_ERASEBKGND) {
      RECT r;
      ::GetClientRect(m_hWnd, &r);
      HBRUSH b = ::CreateSolidBrush(DIALOG_FACE);
      ::FillRect(reinterpret_cast<HDC>(wParam), &r, b);
      ::DeleteObject(b);
      return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

void KeyEvent(WORD vk, bool up) {
  INPUT in = {};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, 0));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  // These keys share their scan codes with the numeric keypad. The extended flag marks them as the
  // separate navigation keys; without it Shift+Home or Shift+Right could be taken for keypad input
  // and lose its Shift.
  if (vk == VK_INSERT || vk == VK_DELETE || vk == VK_HOME || vk == VK_END || vk == VK_LEFT || vk == VK_RIGHT ||
      vk == VK_UP || vk == VK_DOWN)
    in.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  SendInput(1, &in, sizeof in);
}

// A key with modifiers held around it.
void Press(WORD vk, bool shift = false, bool ctrl = false) {
  // Modifiers go down before the key and come up after it in reverse order. Each must be released
  // here, or it would stay held for all later input. Press('V', false, true) is Ctrl+V.
  if (ctrl) KeyEvent(VK_CONTROL, false);
  if (shift) KeyEvent(VK_SHIFT, false);
  KeyEvent(vk, false);
  KeyEvent(vk, true);
  if (shift) KeyEvent(VK_SHIFT, true);
  if (ctrl) KeyEvent(VK_CONTROL, true);
}

// Characters as a keyboard with an input method types them.
void TypeText(const std::wstring& text) {
  // With KEYEVENTF_UNICODE the scan code field carries the UTF-16 unit and the virtual key stays
  // 0. Each unit is sent as a press and a release in one SendInput call, so no other input can
  // fall between them.
  for (wchar_t ch : text) {
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wScan = in[1].ki.wScan = static_cast<WORD>(ch);
    in[0].ki.dwFlags = KEYEVENTF_UNICODE;
    in[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof in[0]);
  }
}

// Acts where the pointer already is, since no movement flag is set. Callers place the pointer
// first.
void Button(bool down, bool right = false) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = right ? (down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP)
                        : (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  SendInput(1, &in, sizeof in);
}

// A negative delta turns the wheel towards the user. The cast keeps the bits, so -120 travels as
// 0xFFFFFF88 and is read back as a signed value.
void Wheel(int delta) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dwFlags = MOUSEEVENTF_WHEEL;
  in.mi.mouseData = static_cast<DWORD>(delta);
  SendInput(1, &in, sizeof in);
}

// Opening is tried up to 20 times, 20 ms apart, because another window may hold the clipboard for
// a moment. The text is copied out while the memory is locked; the handle belongs to the clipboard
// and is not freed. Without Unicode text the result is an empty string.
std::wstring ClipboardUnicode() {
  Sleep(50);  // the key before has its turn at the clipboard first
  std::wstring out;
  for (int i = 0; i < 20 && !OpenClipboard(NULL); ++i) Sleep(20);
  HANDLE h = GetClipboardData(CF_UNICODETEXT);
  if (h) {
    const wchar_t* p = static_cast<const wchar_t*>(GlobalLock(h));
    if (p) out = p;
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

// The block has room for the terminating zero, so an empty text still stores one character. Once
// SetClipboardData has taken the handle the system owns it, hence no GlobalFree. The scripts also
// use this to overwrite old contents, so that a later match can only come from a new copy.
void SetClipboardUnicode(const std::wstring& text) {
  for (int i = 0; i < 20 && !OpenClipboard(NULL); ++i) Sleep(20);
  EmptyClipboard();
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(g), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(g);
  SetClipboardData(CF_UNICODETEXT, g);
  CloseClipboard();
}

// The script's hands and eyes, living on the second thread. Failures are gathered as strings and a
// script runs on after one; the test reports them once the thread has been joined.
struct Driver {
  CComboDialog* dlg;
  std::vector<std::string> failures;

  // Adds the commands logged so far to the message, as id/code pairs. Two selection changes of
  // combo box 1021 read "1021/1 1021/1".
  void Check(bool ok, const std::string& what) {
    if (!ok) failures.push_back(what + " (log:" + Dump(dlg->Commands()) + ")");
  }
  static std::string Dump(const std::vector<COMMAND>& log) {
    std::string out;
    for (const COMMAND& c : log) out += " " + std::to_string(c.id) + "/" + std::to_string(c.code);
    return out;
  }
  // Blocks until f has run on the dialog's thread, so results written through captured references
  // are ready on return. f is a by-value parameter and outlives the send.
  void Ui(std::function<void()> f) { SendMessageA(dlg->m_hWnd, DO_CALL, 0, reinterpret_cast<LPARAM>(&f)); }
  // GetFocus would answer for the calling thread only, so the dialog's thread is asked by its id.
  // cbSize has to be filled in before the call.
  HWND Focus() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(dlg->m_uiThread, &info);
    return info.hwndFocus;
  }
  // Injected keys go to the foreground window, so the scripts check this first. A round passes
  // only if the dialog stays in front for six samples 50 ms apart, about 300 ms; after five failed
  // rounds the answer is false.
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
  // Reads at most 255 bytes. The buffer starts empty, so a control that copies nothing yields an
  // empty string.
  std::string Text(HWND w) {
    char buf[256] = "";
    SendMessageA(w, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
  }
  // Polls, because injected input is handled some time after SendInput returns. On failure it
  // records the text it found as decimal byte values, which stay readable whatever the code page;
  // "A" is noted as 65. The caller's Check then adds its own entry.
  bool TextIs(HWND w, const std::string& want) {
    if (WaitFor([&] { return Text(w) == want; }, 3000)) return true;
    std::string hex;
    for (unsigned char ch : Text(w)) hex += " " + std::to_string(ch);
    failures.push_back("text was" + hex);
    return false;
  }
  bool Dropped(CODComboBox& c) {
    BOOL d = FALSE;
    Ui([&] { d = c.IsDropped(); });
    return d != FALSE;
  }
  HWND Popup(CODComboBox& c) { return c.GetComboLB()->m_hWnd; }
  // The short wait after the move lets the control see the pointer arrive before the press. Press
  // and release follow each other at once.
  void Click(POINT p, bool right = false) {
    MoveMouse(p.x, p.y);
    Sleep(30);
    Button(true, right);
    Button(false, right);
  }
  // dx shifts the point sideways from the middle. On the drop-list combo, 130 pixels wide, -30
  // lands 35 pixels from its left edge, on the face and away from the button.
  POINT Center(HWND w, int dx = 0) {
    RECT r;
    GetWindowRect(w, &r);
    return POINT{(r.left + r.right) / 2 + dx, (r.top + r.bottom) / 2};
  }
  POINT ButtonPoint(CODComboBox& c) { return Center(c.GetButton()->m_hWnd); }
  // An item's centre on the screen.
  POINT ItemPoint(CODComboBox& c, int i) {
    POINT p = {0, 0};
    Ui([&] {
      CODListBox* list = c.GetComboLB()->GetListBox();
      RECT r;
      list->GetItemRect(i, &r);
      // The item's rectangle does not include scrolling, so the scroll position is taken off
      // before converting to screen coordinates. A row from 100 to 120 with the list scrolled by
      // 40 is clicked at 110 - 40 = 70. Nothing is clamped: an item scrolled out of view gives a
      // point outside the list.
      p = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2 - list->GetScrollPos(SB_VERT)};
      ::ClientToScreen(list->m_hWnd, &p);
    });
    return p;
  }
  // The commands logged since the last clear, once `count` have arrived.
  std::vector<COMMAND> Logged(size_t count) {
    // The result of the wait is ignored on purpose of the comparison that follows: if too few
    // commands came, the short log is returned and the caller's check fails. Logged(0) does not
    // wait for anything but the pause, which is how the scripts show that no command was sent.
    WaitFor([&] { return dlg->Commands().size() >= count; }, 3000);
    Sleep(100);  // and nothing more after them
    return dlg->Commands();
  }
  // Call it with the list closed: a press on the button of an open list closes it. Both the
  // control's state and the popup's visibility are waited for.
  bool Open(CODComboBox& c) {
    Click(ButtonPoint(c));
    return WaitFor([&] { return Dropped(c) && IsWindowVisible(Popup(c)); });
  }
  COLORREF Pixel(HWND w, int x, int y) {
    HDC dc = GetDC(w);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(w, dc);
    return c;
  }
  // Painting follows the change that caused it, so the pixel is polled, in client coordinates.
  bool PixelIs(HWND w, int x, int y, COLORREF c) {
    return WaitFor([&] { return odtest::Same(Pixel(w, x, y), c); }, 2000);
  }
};

// Reads from the screen, so a rectangle spanning the control and its separate popup window comes
// out as one picture.
void SaveScreen(const RECT& r, const std::string& name) {
  HDC screen = GetDC(NULL);
  odtest::SaveShot(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, name);
  ReleaseDC(NULL, screen);
}

const UINT C = IDC_TEST_COMBO, L = IDC_TEST_DROPLIST;

// The stages build on each other: the selection, text and open or closed state left by one are the
// start of the next. Moving or dropping a stage changes what later ones must expect.
void ComboScript(Driver& d) {
  CODComboBox& combo = d.dlg->m_combo;
  CODComboBox& drop = d.dlg->m_dropList;
  HWND hc = combo.m_hWnd;
  d.Check(d.dlg->m_replaced != FALSE, "the template's combo box is replaced");
  d.Check(d.InFront(), "the dialog is in the foreground");

  // The replacement: the same three texts, data 0, no selection, a face of
  // 20 pixels, a drop list as wide as the control and as high as the old one.
  d.Ui([&] {
    d.Check(::GetDlgItem(d.dlg->m_hWnd, C) == hc, "the new window has the old id, the old one is gone");
    d.Check(combo.GetCount() == 3, "three items copied");
    CString t;
    combo.GetComboLB()->GetListBox()->GetText(2, t);
    d.Check(t == "西风", "texts copied in order");
    d.Check(combo.GetItemData(1) == 0, "item data 0");
    d.Check(combo.GetCurSel() == -1, "no selection");
    RECT c, w;
    ::GetClientRect(hc, &c);
    ::GetWindowRect(hc, &w);
    d.Check(c.bottom == 20, "client height 20");
    d.Check(combo.GetDropWidth() == w.right - w.left, "drop list as wide as the control");
    d.Check(combo.GetDropHeight() == d.dlg->m_oldDropped.bottom - d.dlg->m_oldDropped.top,
            "drop list as high as the old dropped rectangle: " + std::to_string(combo.GetDropHeight()) + " vs " +
                std::to_string(d.dlg->m_oldDropped.bottom - d.dlg->m_oldDropped.top));
  });
  // The pictures are only saved; no check in this script depends on them.
  odtest::SaveWindowShot(d.dlg->m_hWnd, Shot("combo_closed"));

  // Setting the selection: twice CBN_SELCHANGE, no edit change; bounds.
  d.dlg->ClearCommands();
  d.Check(SendMessageA(hc, CB_SETCURSEL, 1, 0) == 1, "CB_SETCURSEL answers the index");
  d.Check(d.Logged(2) == (std::vector<COMMAND>{{C, CBN_SELCHANGE}, {C, CBN_SELCHANGE}}),
          "CB_SETCURSEL sends CBN_SELCHANGE twice and nothing else");
  d.Check(d.Text(hc) == "南风", "the edit part shows the chosen text");
  d.dlg->ClearCommands();
  // A standard combo box clears its selection on -1; this one leaves it alone. With three items, 3
  // is the first index past the end. Both calls must leave index 1 selected.
  d.Check(SendMessageA(hc, CB_SETCURSEL, static_cast<WPARAM>(-1), 0) == 0, "CB_SETCURSEL -1 answers 0");
  d.Check(SendMessageA(hc, CB_SETCURSEL, 3, 0) == 0, "CB_SETCURSEL count answers 0");
  d.Check(SendMessageA(hc, CB_GETCURSEL, 0, 0) == 1, "and changes nothing");
  d.Check(d.Logged(0).empty(), "nor notifies");

  // WM_GETTEXT cuts to the buffer.
  SendMessageA(hc, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
  char small[4] = "";
  // The 4 counts the terminating zero, so "abcdef" is cut to "abc" and the answer is 3.
  d.Check(SendMessageA(hc, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)) == 3 && std::string(small) == "abc",
          "WM_GETTEXT with 4 characters copies 3");
  d.Check(SendMessageA(hc, WM_GETTEXTLENGTH, 0, 0) == 6, "WM_GETTEXTLENGTH");

  // Open by the button, below the control.
  d.dlg->ClearCommands();
  d.Check(d.Open(combo), "the button opens the list");
  d.Check(d.Logged(1) == (std::vector<COMMAND>{{C, CBN_DROPDOWN}}), "CBN_DROPDOWN");
  RECT cw, pw;
  GetWindowRect(hc, &cw);
  GetWindowRect(d.Popup(combo), &pw);
  // Exact equality: the popup touches the control's lower edge with no gap and shares its left and
  // right edges.
  d.Check(pw.top == cw.bottom && pw.left == cw.left && pw.right == cw.right, "the list opens under the control");
  int hotAtOpen = -1;
  d.Ui([&] { hotAtOpen = combo.GetComboLB()->GetListBox()->GetHotItem(); });
  // Index 1 was set by CB_SETCURSEL. Writing "abcdef" into the edit part since then has not moved
  // the current item.
  d.Check(hotAtOpen == 1, "the current item is highlighted as the list opens");
  Sleep(200);
  RECT both = {cw.left - 10, cw.top - 10, pw.right + 10, pw.bottom + 10};
  SaveScreen(both, Shot("combo_open"));

  // Hover, then Down and Up wrap while the list stays open.
  const POINT item2 = d.ItemPoint(combo, 2);
  MoveMouse(item2.x, item2.y);
  d.Check(WaitFor([&] {
            int hot = -1;
            d.Ui([&] { hot = combo.GetComboLB()->GetListBox()->GetHotItem(); });
            return hot == 2;
          }),
          "the item under the pointer is hot");
  Sleep(100);
  SaveScreen(both, Shot("combo_hover"));
  d.dlg->ClearCommands();
  // The step starts from the hovered item 2, not from the selected item 1: Down goes from 2 round
  // to 0, 东风. Counted from the selection it would have reached 西风. Up then goes from 0 back round
  // to 2.
  Press(VK_DOWN);
  d.Check(d.TextIs(hc, "东风"), "Down from the last item wraps to the first");
  Press(VK_UP);
  d.Check(d.TextIs(hc, "西风"), "Up from the first wraps to the last");
  d.Check(d.Logged(2) == (std::vector<COMMAND>{{C, CBN_SELCHANGE}, {C, CBN_SELCHANGE}}), "each a CBN_SELCHANGE");
  d.Check(d.Dropped(combo), "the list stays open");

  // Escape cancels; the dialog stays.
  d.dlg->ClearCommands();
  Press(VK_ESCAPE);
  // In a dialog Escape normally means cancel. The open list has to use the key up itself, so the
  // dialog's visibility is checked as well.
  d.Check(WaitFor([&] { return !d.Dropped(combo) && !IsWindowVisible(d.Popup(combo)); }), "Escape closes");
  d.Check(d.Logged(2) == (std::vector<COMMAND>{{C, CBN_SELENDCANCEL}, {C, CBN_CLOSEUP}}), "with cancel");
  d.Check(IsWindowVisible(d.dlg->m_hWnd) != FALSE, "the dialog stays open");

  // Enter on the hot item chooses it.
  d.Check(d.Open(combo), "opens again");
  const POINT item0 = d.ItemPoint(combo, 0);
  MoveMouse(item0.x, item0.y);
  Sleep(100);
  // Cleared after opening and hovering, so CBN_DROPDOWN is not in the log and the three codes
  // expected next belong to Enter alone. The click and the button press further down follow the
  // same order.
  d.dlg->ClearCommands();
  Press(VK_RETURN);
  d.Check(WaitFor([&] { return !d.Dropped(combo); }), "Enter closes");
  d.Check(d.Logged(3) ==
              (std::vector<COMMAND>{{C, CBN_SELCHANGE}, {C, CBN_SELENDOK}, {C, CBN_CLOSEUP}}),
          "Enter chooses: CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP");
  d.Check(d.Text(hc) == "东风", "the hot item's text");
  d.Check(IsWindowVisible(d.dlg->m_hWnd) != FALSE, "Enter does not end the dialog");

  // A click on an item chooses it and closes.
  d.Check(d.Open(combo), "opens for a click");
  d.dlg->ClearCommands();
  d.Click(d.ItemPoint(combo, 1));
  d.Check(WaitFor([&] { return !d.Dropped(combo) && !IsWindowVisible(d.Popup(combo)); }), "a click closes");
  d.Check(d.Logged(3) ==
              (std::vector<COMMAND>{{C, CBN_SELCHANGE}, {C, CBN_SELENDOK}, {C, CBN_CLOSEUP}}),
          "a click chooses: CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP");
  d.Check(d.Text(hc) == "南风" && SendMessageA(hc, CB_GETCURSEL, 0, 0) == 1, "the clicked item");

  // A press on the button while open closes without opening again.
  d.Check(d.Open(combo), "opens for the button press");
  d.dlg->ClearCommands();
  d.Click(d.ButtonPoint(combo));
  d.Check(WaitFor([&] { return !d.Dropped(combo); }), "the button closes the open list");
  // The press that closes the list could also open it again. The wait gives such a second opening
  // time to show before the state and the log are checked.
  Sleep(400);
  d.Check(!d.Dropped(combo) && !IsWindowVisible(d.Popup(combo)), "and it stays closed");
  d.Check(d.Logged(2) == (std::vector<COMMAND>{{C, CBN_SELENDCANCEL}, {C, CBN_CLOSEUP}}),
          "CBN_SELENDCANCEL, CBN_CLOSEUP and no second CBN_DROPDOWN");

  // The drop-list combo opens by its face; the wheel scrolls its list.
  d.dlg->ClearCommands();
  d.Click(d.Center(drop.m_hWnd, -30));
  d.Check(WaitFor([&] { return d.Dropped(drop); }), "a press on a drop-list combo's face opens it");
  d.Check(d.Logged(1) == (std::vector<COMMAND>{{L, CBN_DROPDOWN}}), "its CBN_DROPDOWN");
  const POINT first = d.ItemPoint(drop, 0);
  // The pointer is put over the list, a little below the first item's centre, before the wheel
  // turns one notch down.
  MoveMouse(first.x, first.y + 20);
  Wheel(-WHEEL_DELTA);
  d.Check(WaitFor([&] {
            int pos = 0;
            d.Ui([&] { pos = drop.GetComboLB()->GetListBox()->GetScrollPos(SB_VERT); });
            return pos > 0;
          }),
          "the wheel scrolls the drop list");
  Sleep(150);
  GetWindowRect(drop.m_hWnd, &cw);
  GetWindowRect(d.Popup(drop), &pw);
  SaveScreen(RECT{cw.left - 10, cw.top - 10, pw.right + 10, pw.bottom + 10}, Shot("droplist_open"));
  d.dlg->ClearCommands();
  // ItemPoint allows for the scroll position. A list that ignored its own scrolling would take
  // this point for an earlier item, and the selection would not be 5.
  d.Click(d.ItemPoint(drop, 5));
  d.Check(WaitFor([&] { return !d.Dropped(drop); }), "a click closes the drop-list combo");
  int sel = -1;
  d.Ui([&] { sel = drop.GetCurSel(); });
  d.Check(sel == 5, "the wheel's scroll counts in the click");
  d.Check(d.Text(drop.m_hWnd) == "第6项", "the face's item");
  Sleep(150);
  odtest::SaveWindowShot(drop.m_hWnd, Shot("droplist_face"));

  // Typing into the combo's edit part.
  d.dlg->ClearCommands();
  d.Click(d.Center(combo.GetEdit()->m_hWnd));
  d.Check(WaitFor([&] { return d.Focus() == combo.GetEdit()->m_hWnd; }), "a click puts the focus in the edit part");
  // The caret goes to the end first, as the click may have put it anywhere. The text is still 南风
  // from the item clicked earlier, so typing gives 南风x.
  Press(VK_END);
  TypeText(L"x");
  d.Check(d.TextIs(hc, "南风x"), "typing into the combo box");
  const std::vector<COMMAND> typed = d.Logged(1);
  // Only the last command is compared, which leaves room for others logged while the edit part
  // took the focus.
  d.Check(!typed.empty() && typed.back() == (COMMAND{C, CBN_EDITCHANGE}), "CBN_EDITCHANGE");
}

// Uses one plain edit for typing, clipboard, mouse, menu and messages, then turns to the password
// edit and the background modes. As in ComboScript, text and selection carry over from step to
// step.
void EditScript(Driver& d) {
  CODEdit& edit = d.dlg->m_edit;
  HWND he = edit.m_hWnd;
  const UINT E = IDC_TEST_EDIT;
  d.Check(d.InFront(), "the dialog is in the foreground");
  d.Click(d.Center(he));
  d.Check(WaitFor([&] { return d.Focus() == he; }), "a click focuses the edit");

  // ASCII and Chinese typing, DBCS steps.
  d.dlg->ClearCommands();
  TypeText(L"hello");
  d.Check(d.TextIs(he, "hello"), "typing ASCII");
  d.Check(d.Logged(5).size() == 5, "one EN_CHANGE per character");
  // Double-byte characters as an input method hands them to a window of the
  // multibyte code page: the lead and then the trail byte's WM_CHAR, sent on
  // the window's thread. (Injected Unicode keys reach such a window as '?'
  // under this Wine, whose keyboard's code page is not 936.)
  d.Ui([&] {
    // unsigned char matters: a byte above 127 in a signed char would reach wParam as a negative
    // number.
    for (unsigned char b : std::string("中文")) ::SendMessageA(he, WM_CHAR, b, 1);
  });
  d.Check(d.TextIs(he, "hello中文"), "typing Chinese arrives as code page 936 bytes");
  // The caret stands after 文. Left moves it between the two Chinese characters and Backspace then
  // removes 中 whole, leaving hello文. Stepping by bytes would split a character.
  Press(VK_LEFT);
  Press(VK_BACK);
  d.Check(d.TextIs(he, "hello文"), "Left steps over a whole character, Backspace removes one");
  Press(VK_HOME);
  Press(VK_RIGHT, true);
  Press(VK_RIGHT, true);
  d.Check(WaitFor([&] { return edit.Model().SelText() == "he"; }), "Shift+Right selects");
  Sleep(600);
  odtest::SaveWindowShot(he, Shot("edit_selection"));
  {
    // Behind "he": the selection colour; behind the rest: the background.
    int sel = 0, plain = 0;
    HDC dc = GetDC(he);
    for (int y = 4; y < 16; ++y) {
      // The first block is 8 by 12, or 96 pixels. More than 30 in the selection colour is enough,
      // since the glyphs cover some of them; in the second block even one would be a failure.
      for (int x = 4; x < 12; ++x) sel += odtest::Same(GetPixel(dc, x, y), CODEditSkin::SelBkgndColor);
      for (int x = 40; x < 60; ++x) plain += odtest::Same(GetPixel(dc, x, y), CODEditSkin::SelBkgndColor);
    }
    ReleaseDC(he, dc);
    d.Check(sel > 30 && plain == 0, "the selection is drawn in the selection colour, and only it");
  }

  // Clipboard keys.
  d.dlg->ClearCommands();
  // The log was cleared before this key, so the two entries expected after the paste also show
  // that copying and moving the caret notify nothing.
  Press('C', false, true);
  d.Check(WaitFor([&] { return ClipboardUnicode() == L"he"; }), "Ctrl+C copies the selection");
  // End drops the selection and puts the caret after 文. Pasting with "he" still selected would
  // have replaced it instead of appending.
  Press(VK_END);
  Press('V', false, true);
  d.Check(d.TextIs(he, "hello文he"), "Ctrl+V pastes at the caret");
  d.Check(d.Logged(2) == (std::vector<COMMAND>{{E, EN_CHANGE}, {E, EN_CHANGE}}), "a pasting key posts EN_CHANGE twice");
  Press('A', false, true);
  Press('X', false, true);
  d.Check(d.TextIs(he, ""), "Ctrl+A, Ctrl+X cut everything");
  d.Check(WaitFor([&] { return ClipboardUnicode() == L"hello文he"; }), "onto the clipboard");
  Press(VK_INSERT, true);
  d.Check(d.TextIs(he, "hello文he"), "Shift+Insert pastes");
  // After the paste the caret is at the end, so Shift+Home selects the whole text for the cut.
  Press(VK_HOME, true);
  Press(VK_DELETE, true);
  d.Check(d.TextIs(he, ""), "Shift+Home, Shift+Delete cut");

  // A Chinese clipboard round trip through the system's conversion.
  SetClipboardUnicode(L"麻将");
  Press('V', false, true);
  d.Check(d.TextIs(he, "麻将"), "a Unicode clipboard text pastes as code page 936");
  Press('A', false, true);
  // Wiped first, because the 麻将 put there by the test itself would satisfy the next check even if
  // Ctrl+C did nothing.
  SetClipboardUnicode(L"");
  Press('C', false, true);
  d.Check(WaitFor([&] { return ClipboardUnicode() == L"麻将"; }), "and copies back as the same characters");

  // Drag selection past the right edge scrolls the text; double click.
  SendMessageA(he, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("0123456789abcdefghijklmnopqrstuvwxyz0123456789"));
  // Home brings the start of the 46 characters back into view, so the drag begins near the first
  // one.
  Press(VK_HOME);
  RECT r;
  GetWindowRect(he, &r);
  MoveMouse(r.left + 4, (r.top + r.bottom) / 2);
  Sleep(30);
  Button(true);
  for (int i = 0; i < 12; ++i) {
    // The position alternates by one pixel so that each step is a real move and yields a mouse
    // message while the pointer stays outside the edit.
    MoveMouse(r.right + 20 + (i % 2), (r.top + r.bottom) / 2);
    Sleep(30);
  }
  Button(false);
  // An offset above 0 shows that the text scrolled; more than 20 of the 46 characters must be
  // selected.
  d.Check(WaitFor([&] { return edit.Model().Offset() > 0 && edit.Model().SelLength() > 20; }),
          "a drag past the right edge selects and scrolls");
  Sleep(600);
  odtest::SaveWindowShot(he, Shot("edit_drag"));
  // Home also drops the drag's selection, so the full selection found below comes from the double
  // click.
  Press(VK_HOME);
  d.Click(d.Center(he));
  Sleep(30);
  // The click just made and this press form the double click: same spot, 30 ms apart. A longer
  // pause could exceed the system's double-click time.
  Button(true);
  Button(false);
  d.Check(WaitFor([&] { return edit.Model().SelLength() == edit.Model().Length(); }), "a double click selects all");

  // The context menu: its six entries; choosing copy.
  SetClipboardUnicode(L"");
  // The text is still fully selected from the double click, and the menu's copy works on that
  // selection.
  d.Click(d.Center(he), true);
  HWND menu = NULL;
  d.Check(WaitFor([&] {
            menu = edit.GetContextMenu()->m_hWnd;
            return menu && IsWindowVisible(menu);
          }),
          "a right click opens the context menu");
  Sleep(200);
  odtest::SaveWindowShot(menu, Shot("edit_menu"));
  RECT item = {0, 0, 0, 0};
  d.Ui([&] {
    // The rectangle is in the menu window's coordinates. Mapping its two corners to the screen
    // gives a point for real mouse input; the window must still exist at that moment.
    item = edit.GetContextMenu()->GetItemRect(0, 1);
    ::MapWindowPoints(menu, NULL, reinterpret_cast<POINT*>(&item), 2);
  });
  d.Click(POINT{item.left + 10, (item.top + item.bottom) / 2});
  d.Check(WaitFor([&] { return ClipboardUnicode() == L"0123456789abcdefghijklmnopqrstuvwxyz0123456789"; }),
          "the menu's copy copies");
  d.Check(WaitFor([&] { return d.Focus() == he; }), "and the edit has the focus again");
  d.Click(d.Center(he), true);
  d.Check(WaitFor([&] { return IsWindowVisible(edit.GetContextMenu()->m_hWnd) != FALSE; }), "the menu again");
  d.Ui([&] {
    item = edit.GetContextMenu()->GetItemRect(0, 3);
    ::MapWindowPoints(edit.GetContextMenu()->m_hWnd, NULL, reinterpret_cast<POINT*>(&item), 2);
  });
  d.Click(POINT{item.left + 10, (item.top + item.bottom) / 2});
  // An empty text also shows that the selection survived both openings of the menu and the copy.
  d.Check(d.TextIs(he, ""), "the menu's delete removes the selection");

  // What callers of a plain edit send: EM_SETSEL (end exclusive), EM_GETSEL.
  SendMessageA(he, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
  // Start 1 and exclusive end 3 cover positions 1 and 2, "bc" in "abcdef". An end of -1 stands for
  // the end of the text.
  SendMessageA(he, EM_SETSEL, 1, 3);
  DWORD from = 0, to = 0;
  SendMessageA(he, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  d.Check(from == 1 && to == 3 && edit.Model().SelText() == "bc", "EM_SETSEL and EM_GETSEL");
  SendMessageA(he, EM_SETSEL, 0, -1);
  d.Check(edit.Model().SelText() == "abcdef", "EM_SETSEL 0, -1 selects all");
  SendMessageA(he, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));

  // The password edit: characters shown as the password character, and
  // the text stays inside.
  CODEdit& pw = d.dlg->m_password;
  d.Click(d.Center(pw.m_hWnd));
  d.Check(WaitFor([&] { return d.Focus() == pw.m_hWnd; }), "the password edit takes the focus");
  TypeText(L"abc");
  // Read from the model, because the window messages below refuse to give the text out. The model
  // keeps the real characters and Shown() the masked ones.
  d.Check(WaitFor([&] { return pw.Model().Text() == "abc"; }), "typing into the password edit");
  d.Check(pw.Model().Shown() == "***", "shown as the password character");
  char buf[16] = "x";
  d.Check(SendMessageA(pw.m_hWnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf)) == 0, "WM_GETTEXT refused");
  d.Check(SendMessageA(pw.m_hWnd, WM_GETTEXTLENGTH, 0, 0) == 0, "WM_GETTEXTLENGTH 0");
  d.Check(SendMessageA(pw.m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("z")) == FALSE, "WM_SETTEXT refused");
  // A marker that has to survive Ctrl+C. Nothing is expected to change, so there is no event to
  // poll for and a fixed pause is used.
  SetClipboardUnicode(L"keep");
  Press('A', false, true);
  Press('C', false, true);
  Sleep(100);
  d.Check(ClipboardUnicode() == L"keep", "nothing is copied out of a password edit");
  Sleep(600);
  odtest::SaveWindowShot(pw.m_hWnd, Shot("edit_password"));

  // The three background modes.
  RECT area;
  GetClientRect(he, &area);
  // The point is four pixels in from the right edge at half height. The edit was emptied above, so
  // neither text nor selection colour can cover it.
  d.Check(d.PixelIs(he, area.right - 4, area.bottom / 2, CODEditSkin::BkgndColor), "mode 0 fills with the colour");
  HWND bk = d.dlg->m_bkImage.m_hWnd;
  GetClientRect(bk, &area);
  {
    // Tiled from the text area's corner (inside the one-pixel frame).
    HBITMAP pic = ODLoadThemeImage(104, "QMImage");
    HDC mem = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(mem, pic);
    const COLORREF want = GetPixel(mem, 60, 6);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back in first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(pic);
    // The picture's pixel (60, 6) is looked for at (61, 7) in the window, one further each way for
    // the frame.
    d.Check(d.PixelIs(bk, 1 + 60, 1 + 6, want), "mode 1 shows the background image");
  }
  HWND see = d.dlg->m_seeThrough.m_hWnd;
  GetClientRect(see, &area);
  d.Check(d.PixelIs(see, area.right - 4, area.bottom / 2, DIALOG_FACE), "mode 2 shows the dialog behind it");
  odtest::SaveWindowShot(d.dlg->m_hWnd, Shot("edit_modes"));
}

// Runs a script against a fresh dialog. DoModal pumps messages on this thread while the script
// drives from the other; the script's last act ends the dialog, and the join makes the failures
// ready to read.
void RunInDialog(void (*script)(Driver&), std::vector<std::string>* failures) {
  CComboDialog dlg;
  dlg.m_script = [&](CComboDialog* self) {
    Driver d{self, {}};
    script(d);
    *failures = d.failures;
    // Posted, not sent, so the driver can finish without waiting for the dialog to close. The
    // failures are stored before this.
    self->PostMessage(WM_COMMAND, IDCANCEL, 0);
  };
  dlg.DoModal();
  // If OnInitDialog was never reached there is no thread and nothing to join.
  if (dlg.m_driver.joinable()) dlg.m_driver.join();
}

// Starts the framework and loads the skin once for all tests of the suite. The pointer's place is
// kept because real input moves the user's pointer, and it is restored at the end.
class ComboWine : public ::testing::Test {
 protected:
  static POINT s_pointer;
  static void SetUpTestSuite() {
    GetCursorPos(&s_pointer);
    // The framework is started by hand here, before the controls are initialised and any window is
    // made.
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // The skin file and the DLL are put side by side in a folder of their own for this depth. The
    // folder may be left from an earlier run; the copies overwrite what is in it.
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
POINT ComboWine::s_pointer = {0, 0};

TEST_F(ComboWine, AReplacedComboBoxIsOpenedChosenFromAndTypedInto) {
  std::vector<std::string> failures;
  RunInDialog(&ComboScript, &failures);
  // Reported on the test's own thread, one failure per entry, so a single run shows everything
  // that went wrong.
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

TEST_F(ComboWine, TheEditControlByRealInput) {
  std::vector<std::string> failures;
  RunInDialog(&EditScript, &failures);
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

// A skin that cuts push buttons to their picture must not leave the drop
// button with a region cut from the push picture once it has images of
// its own: the region would clip the button's own picture.
TEST_F(ComboWine, TheDropButtonKeepsNoRegionOfThePushPicture) {
  const int irregular = CODButtonSkin::DefaultMakeIrregular;
  // A class-wide default, set before the combo box creates its drop button and put back right
  // after, so later controls are not affected.
  CODButtonSkin::DefaultMakeIrregular = 1;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, RECT{40, 40, 340, 140}, NULL, 0));
  CODComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, RECT{10, 10, 210, 30}, &parent, 77));
  CODButtonSkin::DefaultMakeIrregular = irregular;
  HWND button = combo.GetButton()->m_hWnd;
  ASSERT_TRUE(button != NULL);
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR when a window has no region; any other value means one is set. It
  // copies into an existing region, hence the empty one made above.
  EXPECT_EQ(ERROR, GetWindowRgn(button, rgn)) << "the drop button keeps a region";
  DeleteObject(rgn);
  // It fills the face's right end.
  RECT face, b;
  GetClientRect(combo.m_hWnd, &face);
  GetWindowRect(button, &b);
  // Brings the button's two corners from screen into the combo box's client coordinates, where
  // they can be compared with the face.
  MapWindowPoints(NULL, combo.m_hWnd, reinterpret_cast<POINT*>(&b), 2);
  EXPECT_EQ(face.right, b.right);
  EXPECT_EQ(face.bottom - face.top, b.bottom - b.top);
  combo.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
