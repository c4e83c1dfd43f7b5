// The skinned button family under Wine, at the screen's depth: a modal
// dialog from the test's template, skinned from the real skin, with push,
// default push, disabled, check box, skinned and plain radio buttons, a push
// button whose skin names no images, a link static, progress bars and a spin
// button. A driver thread gives real input (SendInput) and runs its
// questions on the dialog's thread.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/button/ODButton.h"
#include "odctrls/button/ODSpinButton.h"
#include "odctrls/button/tests/button_test_res.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/menu/tests/ModalDriver.h"
#include "odctrls/menu/tests/SkinSetup.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/static/ODProgress.h"
#include "odctrls/static/ODStatic.h"

namespace {

class CButtonTestApp : public CWinApp {
 public:
  CButtonTestApp() : CWinApp("VekoButtonTest") {}
};
// MFC looks up the application object inside AfxWinInit, so it has to be a global that exists
// before SetUpTestSuite runs.
CButtonTestApp theApp;

using odtest::MoveMouse;
using odtest::WaitFor;

// Set once by SetUpTestSuite. FocusAndThemeScript rewrites the skin's ini file in this folder and
// puts it back afterwards.
std::string g_skinFolder;

// The skin's colours the checks look for (exact in RGB565).
const COLORREF FACE = RGB(232, 236, 240);
// To stay exact, red and blue have to be multiples of 8 and green a multiple of 4, since RGB565
// keeps 5, 6 and 5 bits. A new colour here needs the same.
const COLORREF BUTTON = RGB(240, 244, 248);
const COLORREF ACCENT = RGB(40, 104, 176);
const COLORREF ACCENT_LIGHT = RGB(200, 220, 240);
const COLORREF TRACK = RGB(216, 220, 224);
const COLORREF BLOCK_HOVER = RGB(88, 144, 208);

// A static whose link opening is recorded instead of started.
class CLinkStatic : public CODStatic {
 public:
  std::vector<std::string> opened, failed;
  // What OpenLink returns, on the scale of ShellExecute, where results above 32 mean success.
  // StaticAndProgressScript sets 2 to make the base class call ReportFailedLink.
  INT_PTR answer = 33;
  HCURSOR FocusCursorShown() const { return m_shown; }

 protected:
  INT_PTR OpenLink(const char* link) override {
    opened.push_back(link);
    return answer;
  }
  void ReportFailedLink(const char* link) override { failed.push_back(link); }
  // The base class runs first, so the cursor it sets for a mouse move is already in place when
  // GetCursor reads it. It is read here, on the dialog's thread, because GetCursor answers for the
  // calling thread's input state. The value stays NULL until the first move.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = CODStatic::WindowProc(message, wParam, lParam);
    if (message == WM_MOUSEMOVE) m_shown = ::GetCursor();
    return r;
  }

 private:
  HCURSOR m_shown = NULL;
};

// A button whose click sound and link are recorded.
class CRecordingButton : public CODButton {
 public:
  std::vector<int> sounds;
  std::vector<std::string> links;

 protected:
  // The slot is noted before the base class plays it, so a sound that cannot be found is still
  // counted.
  void PlayButtonSound(int slot) override {
    sounds.push_back(slot);
    CODButton::PlayButtonSound(slot);
  }
  // The base class is left out here, so no browser starts. TRUE tells the caller that the link was
  // opened.
  BOOL OpenLink(const char* link) override {
    links.push_back(link);
    return TRUE;
  }
};

// The counters and vectors here are filled by handlers on the dialog's thread. The driver thread
// has no lock for them; it reads them through Get and Do, which run on the dialog's thread. The
// script must be set before DoModal, as OnInitDialog starts the thread that calls it.
class CButtonDialog : public CDialog {
 public:
  CRecordingButton push, ok, disabled, check, radio1, radio2, wrap, after, cancel;
  CLinkStatic link;
  CODProgress bar, blocks, gradient, vertical;
  CODSpinButton spin, spinH;
  std::vector<UINT> clicks;
  std::vector<UINT> menuCommands;
  int oks = 0, cancels = 0, spinScrolls = 0;
  std::thread driver;
  std::function<void(CButtonDialog*)> script;
  DWORD uiThread = 0;

  CButtonDialog() : CDialog(IDD_BUTTON_TEST) {}

  // Adopts the template's controls, gives them their start values and starts the driver thread as
  // the last step. The scripts rely on these values, for example spin at 2 in a range of 0 to 5
  // and bar at 40.
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    uiThread = GetCurrentThreadId();
    // Topmost, so that no other ordinary window covers the points where real clicks land and
    // pixels are read.
    SetWindowPos(&CWnd::wndTopMost, 40, 40, 0, 0, SWP_NOSIZE);
    push.SubclassDlgItem(IDC_PUSH, this);
    ok.SubclassDlgItem(IDOK, this);
    disabled.SubclassDlgItem(IDC_DISABLED, this);
    check.SubclassDlgItem(IDC_CHECK, this);
    radio1.SubclassDlgItem(IDC_RADIO1, this);
    radio2.SubclassDlgItem(IDC_RADIO2, this);
    // A shaped push button: its window region leaves out the image's
    // top-left colour.
    const int irregular = CODButtonSkin::DefaultMakeIrregular;
    // The default is shared by the whole class, so it is raised for this one adoption and put back
    // straight after. Otherwise the buttons adopted later would be shaped as well.
    CODButtonSkin::DefaultMakeIrregular = 1;
    after.SubclassDlgItem(IDC_AFTER, this);
    CODButtonSkin::DefaultMakeIrregular = irregular;
    cancel.SubclassDlgItem(IDCANCEL, this);
    // A push button of a skin that names no push images.
    const int in = CODButtonSkin::ImageBtnIn, out = CODButtonSkin::ImageBtnOut;
    // Same pattern as above: both image ids are zero only while this button is adopted.
    // AdoptionScript then expects it to keep the template's size instead of taking an image's.
    CODButtonSkin::ImageBtnIn = CODButtonSkin::ImageBtnOut = 0;
    wrap.SubclassDlgItem(IDC_WRAP, this);
    CODButtonSkin::ImageBtnIn = in;
    CODButtonSkin::ImageBtnOut = out;
    link.SubclassDlgItem(IDC_LINK, this);
    link.SetLinkText("打开主页", "http://example.invalid/", "主页");
    bar.SubclassDlgItem(IDC_BAR, this);
    blocks.SubclassDlgItem(IDC_BLOCKS, this);
    blocks.SetBarMode(1);
    gradient.SubclassDlgItem(IDC_GRADIENT, this);
    gradient.SetImageSpec(0, "");
    gradient.SetImageSpec(1, "");
    vertical.SubclassDlgItem(IDC_VERTICAL, this);
    spin.SubclassDlgItem(IDC_SPIN, this);
    // The range comes before the position, so that the position is set against the limits the
    // scripts count on.
    spin.SetRange(0, 5);
    spin.SetPos(2);
    spinH.SubclassDlgItem(IDC_SPIN_H, this);
    spinH.SetRange(0, 9);
    spinH.SetPos(4);
    bar.SetPos(40);
    blocks.SetPos(50);
    gradient.SetPos(75);
    gradient.SetWindowText("75%");
    vertical.SetPos(30);
    radio1.SetCheck(1);
    // The plain radio button is checked along with radio1, so that the group script can show that
    // a click on a skinned one leaves it alone.
    CheckDlgButton(IDC_PLAIN_RADIO, BST_CHECKED);
    // Must stay last: the script may use any control and uiThread as soon as the thread runs. The
    // dialog is not visible yet at this point, which is why RunInDialog waits for it first.
    driver = std::thread([this] { script(this); });
    return TRUE;
  }

  // Runs f on the dialog's thread.
  void Run(const std::function<void()>& f) {
    ::SendMessageA(m_hWnd, odtest::WM_RUN_ON_UI, 0, reinterpret_cast<LPARAM>(&f));
  }

 protected:
  // Neither handler calls the base class, which would end the dialog. Enter can therefore be
  // tested in the middle of a script, and the dialog closes by WM_APP + 9 instead.
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // A control's notification carries its window handle in lParam. BN_CLICKED is 0, the same high
    // word a menu command has, so lParam is what tells the two apart. OK and Cancel are left out
    // because OnOK and OnCancel count them.
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL && lParam)
      clicks.push_back(LOWORD(wParam));
    // A menu choice has no window handle and a zero high word. With 9002, for instance, the id is
    // recorded and TRUE ends the routing.
    if (!lParam && HIWORD(wParam) == 0 && LOWORD(wParam) >= 9000) {
      menuCommands.push_back(LOWORD(wParam));
      return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Receives what Run sends. lParam points to a function object of the sending thread, which
    // stays valid because SendMessage does not return until this handler has.
    if (odtest::HandleRunOnUi(message, lParam)) return 0;
    // Posted by RunInDialog once the script is through. EndDialog then runs on the dialog's own
    // thread, inside its modal loop.
    if (message == WM_APP + 9) {
      EndDialog(0);
      return 0;
    }
    // An up-down control also sends SB_ENDSCROLL when a scroll ends, so only the position code is
    // counted. The handle check keeps other scroll senders out.
    if (message == WM_VSCROLL && reinterpret_cast<HWND>(lParam) == spin.m_hWnd && LOWORD(wParam) == SB_THUMBPOSITION)
      ++spinScrolls;
    return CDialog::WindowProc(message, wParam, lParam);
  }
};

// The script's side, with the button dialog's own questions.
struct Driver : odtest::ModalDriver {
  // Set by RunInDialog before the script runs. The base class gets the window handle and thread id
  // separately.
  CButtonDialog* dlg = nullptr;

  using ModalDriver::At;
  using ModalDriver::Centre;
  using ModalDriver::PixelIs;
  // These overloads take a CWnd and forward its handle. Without the using declarations they would
  // hide the base class's HWND forms, and the forwarding calls would not compile.
  POINT At(CWnd& w, int x, int y) { return At(w.m_hWnd, x, y); }
  POINT Centre(CWnd& w) { return Centre(w.m_hWnd); }
  bool PixelIs(CWnd& w, int x, int y, COLORREF c) { return PixelIs(w.m_hWnd, x, y, c); }
  // The vector grows on the dialog's thread, so its size is read there too.
  size_t Clicks() {
    return Get<size_t>([&] { return dlg->clicks.size(); });
  }
  // Returns 0 before the first click. No control of the dialog has that id, so 0 cannot be taken
  // for one.
  UINT LastClick() {
    return Get<UINT>([&] { return dlg->clicks.empty() ? 0u : dlg->clicks.back(); });
  }
  // Somewhere on the dialog, away from every control.
  POINT Away() { return At(*dlg, 310, 20); }
};

// Runs one script against a fresh dialog and returns once both the dialog and its driver thread
// have ended. DoModal keeps the calling thread busy with messages, while the lambda runs on the
// driver thread: it waits for the window, brings it to the front, runs the script, copies the
// failures out and posts the closing message.
void RunInDialog(const std::function<void(Driver&)>& script, std::vector<std::string>* failures) {
  CButtonDialog dlg;
  dlg.script = [&](CButtonDialog* self) {
    WaitFor([&] { return ::IsWindowVisible(self->m_hWnd) != FALSE; });
    // Leaves time for the first painting after the window becomes visible.
    Sleep(300);
    Driver d;
    d.dlg = self;
    d.dialog = self->m_hWnd;
    d.uiThread = self->uiThread;
    // Activation is done on the dialog's thread because SetActiveWindow works only for windows of
    // the calling thread's message queue. Keys from SendInput go to the foreground window, so this
    // has to come before the script.
    self->Run([&] {
      self->SetForegroundWindow();
      self->SetActiveWindow();
    });
    Sleep(200);
    // Parks the pointer so that no control starts out hovered, wherever the mouse was before.
    d.Move(d.Away());
    script(d);
    // Releases the mouse button in case a script ended with it held, which would spoil the input
    // of the next test.
    d.Button(false);
    *failures = d.failures;
    self->PostMessage(WM_APP + 9, 0, 0);
  };
  dlg.DoModal();
  // The thread uses dlg and the references captured above, so it must end before this function
  // returns. Joining also makes the failure list ready to read. If the dialog could not be
  // created, no thread was started and there is nothing to join.
  if (dlg.driver.joinable()) dlg.driver.join();
}

void Report(const std::vector<std::string>& failures) {
  // Runs on the test's own thread after the dialog is gone. ADD_FAILURE is not fatal, so every
  // failed check of the script gets reported.
  for (const std::string& f : failures) ADD_FAILURE() << f;
}

// Rows of the window whose pixels are all one colour, in a column range.
int TextRows(Driver& d, CWnd& w, COLORREF text) {
  RECT r;
  ::GetClientRect(w.m_hWnd, &r);
  HDC dc = ::GetDC(w.m_hWnd);
  int rows = 0;
  bool inRow = false;
  // Counts bands of neighbouring rows that hold at least one dark pixel, which gives the number of
  // text lines if a clear row lies between them. Dark rows 3 to 10 and 14 to 21 would give 2.
  for (int y = 0; y < r.bottom; ++y) {
    bool any = false;
    for (int x = 0; x < r.right && !any; ++x) {
      const COLORREF c = ::GetPixel(dc, x, y);
      // A pixel counts as dark when its channel sum is less than 340 above that of the text
      // colour, which lets smoothed edges count too. For RGB(32, 36, 40) the limit is 108 + 340 =
      // 448; the face colour, with a sum of 708, is well above it.
      any = GetRValue(c) + GetGValue(c) + GetBValue(c) < GetRValue(text) + GetGValue(text) + GetBValue(text) + 340;
    }
    // A band is counted at its first dark row only. Starting with inRow false means that a band
    // touching the top edge counts as well.
    if (any && !inRow) ++rows;
    inRow = any;
  }
  ::ReleaseDC(w.m_hWnd, dc);
  (void)d;
  return rows;
}

// Checks what adoption made of each control, first by its state and then by its pixels. The state
// is read in one block on the dialog's thread; the pixels are read outside it, when that thread is
// free to paint.
void AdoptionScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  d.Shot("buttons_rest");
  d.Do([&] {
    d.Check(g.push.GetKind() == BUTTON_PUSH && g.check.GetKind() == BUTTON_CHECK && g.radio1.GetKind() == BUTTON_RADIO,
            "kinds by style");
    // BS_OWNERDRAW is a button type of its own, not an extra flag, so it takes the place of the
    // push, check or radio type in the low style bits. The kind and the default state can no
    // longer be read from the style and have to be kept by the button.
    d.Check((g.push.GetStyle() & 0x1F) == BS_OWNERDRAW && (g.check.GetStyle() & 0x1F) == BS_OWNERDRAW,
            "owner drawn after adoption");
    d.Check(g.ok.IsDefaultButton() && !g.push.IsDefaultButton(), "the default push button is the default");
    // The dialog manager uses this answer to find the default button and to move that role between
    // push buttons.
    d.Check((g.ok.SendMessage(WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON) != 0, "DLGC_DEFPUSHBUTTON of the default");
    d.Check((g.push.SendMessage(WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON) != 0, "DLGC_UNDEFPUSHBUTTON of a push");
    // DLGC_BUTTON is masked out, so the check passes with or without that bit.
    d.Check((g.radio1.SendMessage(WM_GETDLGCODE) & ~DLGC_BUTTON) == DLGC_RADIOBUTTON, "radio dialog code");
    d.Check(GetPropA(g.push.m_hWnd, "ODCtrl") == reinterpret_cast<HANDLE>(0x1000) &&
                GetPropA(g.push.m_hWnd, "ODButton") == reinterpret_cast<HANDLE>(0x1005),
            "the window properties");
    RECT r;
    g.push.GetClientRect(&r);
    d.Check(r.right == SKIN_PUSH_WIDTH && r.bottom == SKIN_PUSH_HEIGHT, "a push button takes its image's size");
    RECT before;
    ::GetClientRect(::GetDlgItem(g.m_hWnd, IDC_WRAP), &before);
    RECT want = {0, 0, 30, 24};
    // Turns 30 by 24 dialog units into pixels for the dialog's font, so the expected size does not
    // depend on a fixed font.
    g.MapDialogRect(&want);
    d.Check(before.right == want.right && before.bottom == want.bottom, "a button without images keeps its size");
    d.Check(g.check.IsTransparent() && g.radio1.IsTransparent() && !g.push.IsTransparent(),
            "check boxes and radio buttons paint the parent's background");
    LOGFONT dialogFont;
    ::GetObjectA(reinterpret_cast<HFONT>(g.SendMessage(WM_GETFONT)), sizeof dialogFont, &dialogFont);
    d.Check(lstrcmpA(g.push.GetLogFont().lfFaceName, dialogFont.lfFaceName) == 0 &&
                g.push.GetLogFont().lfHeight == dialogFont.lfHeight,
            "the dialog's font");
    // Each setter gets a value it refuses and answers with an error number of its own: 3 for the
    // colour index, 4 for the alignment and 6 for the shift.
    d.Check(g.push.SetColor(15, RGB(1, 2, 3), FALSE) == 3 && g.push.SetImageAlign(4, FALSE) == 4 &&
                g.push.SetPressedShift(2, FALSE) == 6,
            "refused setter values");
    d.Check(g.radio1.GetCheckState() == 1 && g.check.GetCheckState() == 0, "start check states");
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    d.Check(GetWindowRgn(g.after.m_hWnd, rgn) != ERROR, "a shaped button has a region");
    // Two opposite corners must lie outside the region. The point (3, 0) on the top edge must lie
    // inside, which shows that only the corner is cut and not the whole top row.
    d.Check(!PtInRegion(rgn, 0, 0) && !PtInRegion(rgn, SKIN_PUSH_WIDTH - 1, SKIN_PUSH_HEIGHT - 1) &&
                PtInRegion(rgn, 10, 10) && PtInRegion(rgn, 3, 0),
            "its corners are cut from the image's key");
    DeleteObject(rgn);
    d.Check(GetWindowRgn(g.push.m_hWnd, rgn) == ERROR, "a plain push button has none");
  });
  // At rest the push image (out) shows; the disabled caption is grey; the
  // two words wrap to two lines.
  d.Check(d.PixelIs(g.push, 10, 6, BUTTON), "push button at rest");
  // White after RGB565 has dropped its low bits: 255 becomes 248 in red and blue and 252 in green.
  d.Check(d.PixelIs(g.check, 6, 6, RGB(248, 252, 248)), "unchecked box inside");
  auto greyPixels = [&] {
    RECT r;
    ::GetClientRect(g.disabled.m_hWnd, &r);
    HDC dc = ::GetDC(g.disabled.m_hWnd);
    int n = 0;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right; ++x) {
        const COLORREF c = ::GetPixel(dc, x, y);
        const int red = GetRValue(c), green = GetGValue(c), blue = GetBValue(c);
        // Grey means a red value from 96 to 200 with the channels less than 8 apart, which allows
        // for RGB565 rounding. RGB(128, 132, 128) counts; the face colour is too bright and the
        // dark caption colour too dark.
        n += red >= 96 && red <= 200 && std::abs(red - green) < 8 && std::abs(green - blue) < 8;
      }
    ::ReleaseDC(g.disabled.m_hWnd, dc);
    return n;
  };
  d.Check(WaitFor([&] { return greyPixels() > 10; }, 2000), "a disabled caption in grey");
  // The message is built whether or not the check passes, so TextRows runs once more after the
  // wait and reports the count found then.
  d.Check(WaitFor([&] { return TextRows(d, g.wrap, RGB(32, 36, 40)) >= 2; }, 2000),
          "two words wrap to two lines: " + std::to_string(TextRows(d, g.wrap, RGB(32, 36, 40))));
  // The real skin's check image when checked.
  d.Do([&] { g.check.SetCheck(1); });
  d.Check(d.PixelIs(g.check, 6, 6, ACCENT), "checked box");
  d.Shot("buttons_checked");
  d.Do([&] { g.check.SetCheck(0); });
}

// Follows one push button through rest, hover, drag and press. Pixel (10, 6) tells the rest image
// from the hovered one. Input arrives through the message queue, so each expected change is waited
// for with a limit of two seconds.
void HoverScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  d.Move(d.Centre(g.push));
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.push.IsHovered(); }) == 1; }, 2000), "hover on");
  d.Check(d.PixelIs(g.push, 10, 6, ACCENT_LIGHT), "hovered push image");
  d.Shot("buttons_hover");
  d.Move(d.Away());
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.push.IsHovered(); }) == 0; }, 2000), "hover off");
  d.Check(d.PixelIs(g.push, 10, 6, BUTTON), "rest image again");
  // Dragged in with the button held: no hover; released and moved: hover.
  d.Button(true);
  d.Move(d.Centre(g.push));
  const POINT c = d.Centre(g.push);
  // A second, short move gives the button another mouse move while the mouse button is held.
  d.Move(POINT{c.x + 2, c.y});
  d.Check(d.Get<int>([&] { return g.push.IsHovered(); }) == 0, "no hover when dragged in");
  d.Button(false);
  // Gives the button a mouse move with the mouse button up, the condition under which a hover may
  // begin.
  d.Move(POINT{c.x + 4, c.y});
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.push.IsHovered(); }) == 1; }, 2000),
          "hover after release and a move");
  // Pressed: the image and caption move by the pressed offset.
  d.Button(true);
  d.Check(d.PixelIs(g.push, 0, 1, RGB(200, 220, 240)), "pressed: the background where the image moved off");
  d.Shot("buttons_pressed");
  d.Button(false);
  d.Move(d.Away());
  // Hovering a check box or radio button changes its caption colour only.
  d.Move(d.At(g.radio2, 30, 6));
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.radio2.IsHovered(); }) == 1; }, 2000), "radio hover");
  d.Shot("buttons_radio_hover");
  d.Move(d.Away());
}

// The steps build on each other: click counts are relative to n, the OK count is a total, and each
// check state starts from the one left before. A step added in between can shift the later
// numbers.
void ClickKeysAndGroupsScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  // A click: BN_CLICKED reaches the dialog and the button takes the focus.
  d.Click(d.Centre(g.push));
  d.Check(WaitFor([&] { return d.LastClick() == IDC_PUSH; }, 2000), "click reaches the dialog");
  d.Check(d.Focus() == g.push.m_hWnd, "a click takes the focus");
  d.Check(d.Get<size_t>([&] { return g.push.sounds.size(); }) == 0, "no sound without one set");
  // Space on the focused push button clicks it.
  const size_t n = d.Clicks();
  d.Key(VK_SPACE);
  // n was taken after the mouse click, so Space brings the count to n + 1 and Enter below to n +
  // 2.
  d.Check(WaitFor([&] { return d.Clicks() == n + 1 && d.LastClick() == IDC_PUSH; }, 2000), "Space clicks");
  // Enter on a focused push button clicks it (the dialog made it default);
  // the former default is no longer.
  d.Do([&] { g.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(g.push.m_hWnd), TRUE); });
  // WM_NEXTDLGCTL is used for the focus change because it also moves the default button, which a
  // plain SetFocus does not do.
  d.Check(d.Get<int>([&] { return g.push.IsDefaultButton(); }) == 1, "focused push button becomes the default");
  d.Check(d.Get<int>([&] { return g.ok.IsDefaultButton(); }) == 0, "the old default gives it up");
  // The dialog manager marks a new default button by sending BM_SETSTYLE with a push button type.
  // Stored as it comes, that type would replace BS_OWNERDRAW and end the skinned drawing.
  d.Check(d.Get<DWORD>([&] { return g.push.GetStyle() & 0x1F; }) == BS_OWNERDRAW, "still owner drawn");
  d.Key(VK_RETURN);
  d.Check(WaitFor([&] { return d.Clicks() == n + 2 && d.LastClick() == IDC_PUSH; }, 2000), "Enter clicks it");
  // On a check box Enter presses the dialog's default button; Space toggles.
  d.Do([&] { g.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(g.check.m_hWnd), TRUE); });
  d.Key(VK_RETURN);
  // With the focus on a check box the default role is back at OK, so Enter arrives in OnOK. That
  // handler only counts, and the script can go on.
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.oks; }) == 1; }, 2000), "Enter on a check box is OK");
  d.Check(d.Get<int>([&] { return g.check.GetCheckState(); }) == 0, "Enter does not toggle");
  d.Key(VK_SPACE);
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.check.GetCheckState(); }) == 1; }, 2000), "Space toggles");
  // IsDlgButtonChecked asks the window by BM_GETCHECK, so this proves that the message and
  // GetCheckState agree.
  d.Check(d.Get<UINT>([&] { return g.IsDlgButtonChecked(IDC_CHECK); }) == 1, "BM_GETCHECK answers it");
  d.Click(d.At(g.check, 6, 6));
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.check.GetCheckState(); }) == 0; }, 2000), "click toggles");
  d.Check(d.Get<size_t>([&] { return g.check.links.size(); }) == 0, "no link action for a check box");
  // BM_SETCHECK 2 checks; 0 clears.
  d.Do([&] { g.check.SendMessage(BM_SETCHECK, 2); });
  // 2 is BST_INDETERMINATE in Windows. The skinned check box has no third state here and keeps it
  // as 1.
  d.Check(d.Get<int>([&] { return g.check.GetCheckState(); }) == 1, "BM_SETCHECK 2 checks");
  d.Do([&] { g.check.SendMessage(BM_SETCHECK, 0); });
  d.Check(d.Get<int>([&] { return g.check.GetCheckState(); }) == 0, "BM_SETCHECK 0 clears");
  // BM_SETSTYLE sets and clears the default flag and keeps owner draw.
  d.Do([&] { g.after.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); });
  d.Check(d.Get<int>([&] { return g.after.IsDefaultButton(); }) == 1, "BM_SETSTYLE default");
  d.Check(d.Get<DWORD>([&] { return g.after.GetStyle() & 0x1F; }) == BS_OWNERDRAW, "BM_SETSTYLE keeps owner draw");
  d.Do([&] { g.after.SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE); });
  d.Check(d.Get<int>([&] { return g.after.IsDefaultButton(); }) == 0, "BM_SETSTYLE plain");

  // Radio groups: a click checks it and clears the other skinned radio of
  // its group, not the plain one.
  d.Click(d.At(g.radio2, 6, 6));
  // Windows clears the rest of a group only for buttons of the automatic radio type. The skinned
  // ones are owner drawn, so they have to clear each other themselves.
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.radio2.GetCheckState(); }) == 1; }, 2000), "radio B on");
  d.Check(d.Get<int>([&] { return g.radio1.GetCheckState(); }) == 0, "radio A off");
  d.Check(d.Get<UINT>([&] { return g.IsDlgButtonChecked(IDC_PLAIN_RADIO); }) == 1, "the plain radio stays");
  d.Shot("buttons_radio_b");
  d.Click(d.At(g.radio1, 6, 6));
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.radio1.GetCheckState(); }) == 1; }, 2000), "radio A on");
  d.Check(d.Get<int>([&] { return g.radio2.GetCheckState(); }) == 0, "radio B off");
  // The arrow keys walk the group as in a standard dialog.
  d.Key(VK_DOWN);
  d.Check(WaitFor([&] { return d.Focus() == g.radio2.m_hWnd; }, 2000), "Down moves to the next radio");
  // Takes the focus back to the first radio button.
  d.Key(VK_UP);
}

void FocusAndThemeScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  // Disabling the focused button moves the focus to the next tab item.
  HWND next = NULL;
  d.Do([&] {
    g.after.SetFocus();
    // The expected target is asked for before the button is disabled, while it still has the
    // focus. The check below also requires it to be Cancel, which ties this test to the template's
    // tab order.
    next = ::GetNextDlgTabItem(g.m_hWnd, g.after.m_hWnd, FALSE);
    g.after.EnableWindow(FALSE);
  });
  d.Check(d.Focus() == next && next == g.cancel.m_hWnd, "focus moves on disable");
  // Disabling a button without the focus leaves the focus.
  d.Do([&] {
    // The button is enabled again first, so that the second disabling is a real change, this time
    // with the focus elsewhere.
    g.after.EnableWindow(TRUE);
    g.push.SetFocus();
    g.after.EnableWindow(FALSE);
  });
  d.Check(d.Focus() == g.push.m_hWnd, "the focus stays where it was");
  d.Do([&] { g.after.EnableWindow(TRUE); });

  // A theme change: a colour set on the button stays, the others follow the
  // new skin; a caller's images stay.
  const std::string ini = g_skinFolder + "\\VEKO_skn.ini";
  // Holds the ini file's original bytes, which are written back at the end. Reading and writing in
  // binary mode keeps the line ends as they are.
  std::string text;
  {
    FILE* f = std::fopen(ini.c_str(), "rb");
    char buf[4096];
    size_t got;
    while (f && (got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    if (f) std::fclose(f);
  }
  // Replaces the value of one key. The leading line feed makes sure a whole key is matched and not
  // the end of a longer one, so the key cannot be on the first line. A missing key leaves the text
  // unchanged. The value must be followed by a line end, as the rest is copied from there:
  // "\nColorBkIn=#1#2#3\r\n" becomes "\nColorBkIn=#0#0#248\r\n".
  auto replaced = [&](std::string s, const std::string& key, const std::string& value) {
    const size_t at = s.find("\n" + key + "=");
    if (at == std::string::npos) return s;
    const size_t end = s.find_first_of("\r\n", at + 1);
    return s.substr(0, at + 1) + key + "=" + value + s.substr(end);
  };
  std::string changed = replaced(text, "ColorCheckFgFocus", "#0#128#0");
  // This colour is changed in the skin as well, so that the red set on the check box has something
  // to hold out against.
  changed = replaced(changed, "ColorCheckFgOut", "#0#128#0");
  changed = replaced(changed, "ColorBkIn", "#0#0#248");
  auto write = [&](const std::string& s) {
    FILE* f = std::fopen(ini.c_str(), "wb");
    if (f) {
      std::fwrite(s.data(), 1, s.size(), f);
      std::fclose(f);
    }
  };
  write(changed);
  d.Do([&] {
    // The colour is set before the reload. Each of the three controls then gets the theme message
    // after the new values have been read, since it takes its colours from the loaded theme.
    g.check.SetColor(CODButtonSkin::COLOR_FG_OUT, RGB(200, 0, 0), TRUE);
    ODCtrlReloadTheme();
    for (CWnd* w : {static_cast<CWnd*>(&g.check), static_cast<CWnd*>(&g.push), static_cast<CWnd*>(&g.spin.Arrow(0))})
      w->SendMessage(g_uChangeThemeMsg);
  });
  d.Do([&] {
    d.Check(g.check.GetColor(CODButtonSkin::COLOR_FG_OUT) == RGB(200, 0, 0), "a set colour stays");
    d.Check(g.check.GetColor(CODButtonSkin::COLOR_FG_FOCUS) == RGB(0, 128, 0), "an unset colour follows the skin");
    d.Check(g.push.GetColor(CODButtonSkin::COLOR_BK_IN) == RGB(0, 0, 248), "the push button follows the skin");
    CODSurface* arrow = g.spin.Arrow(0).GetImage(0);
    // The spin button gave its arrows their own images. Following the skin here would replace them
    // with push button images, so the width must still be that of an arrow.
    d.Check(!g.spin.Arrow(0).UsesSkinImages() && arrow && arrow->m_nWidth == SKIN_SPIN_ARROW,
            "a caller's images stay");
  });
  d.Shot("buttons_theme_changed");
  // The whole suite shares this skin folder, so the old text goes back before the next test. The
  // reload below then brings the theme in memory back in line with the file.
  write(text);
  d.Do([&] {
    ODCtrlReloadTheme();
    // Drops the red set earlier; otherwise it would outlast the theme message that follows.
    g.check.ResetColors(TRUE, 0);
    g.check.SendMessage(g_uChangeThemeMsg);
    g.push.SendMessage(g_uChangeThemeMsg);
  });
}

void ExtrasScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  // The drop-down menu: the click opens the first sub-menu under the
  // button, which draws pressed; the choice goes to the owner.
  HMENU menu = CreateMenu(), sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 9001, "&First");
  AppendMenuA(sub, MF_STRING, 9002, "&Second");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Menu");
  d.Do([&] {
    g.after.SetMenu(menu, g.m_hWnd);
    // The sound does not exist and SND_NODEFAULT keeps Windows from playing another in its place,
    // so the test is silent while the recorder still notes the slot.
    g.after.SetSound(1, "VekoNoSuchSound", NULL, SND_ASYNC | SND_NODEFAULT);
  });
  // Destroys the sub-menu too. The click below still opens the menu, so the button must be working
  // from a copy of its own.
  DestroyMenu(menu);
  d.Click(d.Centre(g.after));
  // The menu runs its own message loop on the dialog's thread. Sent messages are still handled
  // there, so this question gets its answer while the menu is open.
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.after.IsMenuShown(); }) == 1; }, 2000), "menu shown: drawn pressed");
  // A menu opened by the mouse starts with no item selected: the first Down selects 9001, the
  // second 9002.
  d.Key(VK_DOWN);
  d.Key(VK_DOWN);
  d.Key(VK_RETURN);
  d.Check(WaitFor([&] { return d.Get<size_t>([&] { return g.menuCommands.size(); }) == 1; }, 2000),
          "the choice is posted to the owner");
  d.Check(d.Get<UINT>([&] { return g.menuCommands.empty() ? 0u : g.menuCommands[0]; }) == 9002, "the second item");
  d.Check(d.Get<int>([&] { return g.after.IsMenuShown(); }) == 0, "released after the menu");
  d.Check(d.Get<size_t>([&] { return g.after.sounds.size(); }) >= 1, "the click sound is played");
  // Without a menu, a link opens.
  d.Do([&] {
    // The menu has to go first, as the click is meant to reach the link instead.
    g.after.SetMenu(NULL, NULL);
    g.after.SetLink("http://example.invalid/");
  });
  d.Click(d.Centre(g.after));
  d.Check(WaitFor([&] { return d.Get<size_t>([&] { return g.after.links.size(); }) == 1; }, 2000), "link opened");
  // A cursor of its own over the button.
  HCURSOR cursor = ODLoadThemeCursor(IDCUR_LINK);
  d.Do([&] { g.push.SetBtnCursor(cursor); });
  d.Move(d.Centre(g.push));
  const POINT c = d.Centre(g.push);
  // Windows asks for a cursor on mouse input, so one more small move makes sure that it asks
  // again.
  d.Move(POINT{c.x + 1, c.y});
  CURSORINFO info = {};
  info.cbSize = sizeof info;
  // GetCursorInfo reports the cursor on the screen whichever thread set it, so the driver thread
  // can ask directly.
  d.Check(WaitFor([&] {
            GetCursorInfo(&info);
            return info.hCursor == cursor;
          }, 2000),
          "the button's cursor");
  d.Do([&] { g.push.SetBtnCursor(NULL); });
  d.Move(d.Away());
}

void StaticAndProgressScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  // The link: the focus cursor over it, a click opens it and marks it
  // visited; beside it nothing happens; the hover ends on leaving.
  d.Move(d.At(g.link, 12, 8));
  // The second move lands when the pointer is already over the link.
  d.Move(d.At(g.link, 14, 8));
  d.Check(WaitFor([&] { return d.Get<HCURSOR>([&] { return g.link.FocusCursorShown(); }) != NULL; }, 2000) &&
              d.Get<HCURSOR>([&] { return g.link.FocusCursorShown(); }) != LoadCursorA(NULL, IDC_ARROW),
          "the link cursor over a link");
  // The tip belongs to the link text and not to the whole static: it is empty again at the end,
  // once the pointer has left.
  d.Check(d.Get<CString>([&] { return g.link.GetCurrentTip(); }) == CString("主页"), "the link's tip text");
  d.Shot("static_link_hover");
  d.Click(d.At(g.link, 14, 8));
  d.Check(WaitFor([&] { return d.Get<size_t>([&] { return g.link.opened.size(); }) == 1; }, 2000), "link opened");
  d.Check(d.Get<size_t>([&] { return g.link.failed.size(); }) == 0, "no failure box");
  // x = 200 is still inside the control but past the end of the link text.
  d.Click(d.At(g.link, 200, 8));
  d.Check(d.Get<size_t>([&] { return g.link.opened.size(); }) == 1, "a click beside the link does nothing");
  d.Do([&] { g.link.answer = 2; });
  d.Click(d.At(g.link, 14, 8));
  d.Check(WaitFor([&] { return d.Get<size_t>([&] { return g.link.failed.size(); }) == 1; }, 2000),
          "a failed link is reported");
  d.Move(d.Away());
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.link.IsTracking(); }) == 0; }, 2000),
          "the hover ends on leaving");
  d.Check(d.Get<CString>([&] { return g.link.GetCurrentTip(); }).IsEmpty(), "the default tip again");

  // The bars: image bar to 40 %, blocks to 50 %, gradient to 75 % with its
  // text, vertical to 30 % from the bottom.
  RECT r;
  ::GetClientRect(g.bar.m_hWnd, &r);
  const int mid = r.bottom / 2;
  // Samples lie a few pixels to either side of the expected edge, so rounding does not matter. In
  // a bar 200 pixels wide the edge is at 80 and the samples are at 76 and 86.
  d.Check(d.PixelIs(g.bar, r.right * 40 / 100 - 4, mid + 2, ACCENT), "the bar's image up to its position");
  d.Check(d.PixelIs(g.bar, r.right * 40 / 100 + 6, mid + 2, TRACK), "the track after it");
  d.Check(d.PixelIs(g.blocks, 5, mid + 2, ACCENT), "a lit block");
  d.Check(d.PixelIs(g.blocks, r.right - 5, mid + 2, TRACK), "unlit blocks show the track");
  d.Check(d.PixelIs(g.gradient, 3, mid, ACCENT), "the gradient bar in the bar colour");
  d.Check(d.PixelIs(g.gradient, r.right - 3, mid, FACE), "the plain background");
  RECT v;
  ::GetClientRect(g.vertical.m_hWnd, &v);
  d.Check(d.PixelIs(g.vertical, v.right / 2, v.bottom - 4, ACCENT), "a vertical bar grows from the bottom");
  d.Check(d.PixelIs(g.vertical, v.right / 2, 4, TRACK), "and leaves its top");
  d.Shot("progress_bars");
  // Hover lights the blocks.
  d.Move(d.At(g.blocks, 8, mid));
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.blocks.IsHovered(); }) == 1; }, 2000), "bar hover");
  d.Check(d.PixelIs(g.blocks, 5, mid + 2, BLOCK_HOVER), "hovered blocks");
  d.Move(d.Away());
  d.Check(WaitFor([&] { return d.Get<int>([&] { return g.blocks.IsHovered(); }) == 0; }, 2000), "bar leave");
  // Clamping and the moving segment on a live bar.
  d.Do([&] {
    g.bar.SetPos(500);
    // No range was set on this bar, so this also shows the default upper limit of 100.
    d.Check(g.bar.GetPos() == 100, "clamped to the upper limit");
    g.bar.SetPos(10);
    g.bar.SetStep(-1);
    g.bar.StepIt();
    d.Check(g.bar.GetPos() == 9, "step -1 moves down");
    g.bar.ModifyBarStyle(0, PROGRESS_SEGMENT);
    g.bar.SetSegmentLength(20);
    g.bar.StepIt();
    // The step is still -1, yet the position goes from 9 to 10: in segment mode the step's sign
    // does not turn the movement round.
    d.Check(g.bar.GetPos() == 10, "the segment moves up");
    g.bar.SetPos(60);
    // The segment ends at the position and reaches back by its length, 60 - 20 = 40. The pixels
    // below are therefore read at 30 %, before it, and at 50 %, inside it.
    d.Check(g.bar.GetSegmentStart() == 40, "the segment trails its position");
    d.Check(g.bar.SendMessage(PBM_GETPOS) == 60, "PBM_GETPOS");
  });
  d.Check(d.PixelIs(g.bar, r.right * 30 / 100, mid + 2, TRACK), "before the segment");
  d.Check(d.PixelIs(g.bar, r.right * 50 / 100, mid + 2, ACCENT), "in the segment");
  d.Shot("progress_segment");
}

void SpinScript(Driver& d) {
  CButtonDialog& g = *d.dlg;
  // Asks the up-down control itself. GetPos returns the value the class keeps, and the two are
  // compared so that they cannot drift apart.
  auto pos = [&] { return d.Get<int>([&] { return static_cast<int>(g.spin.SendMessage(UDM_GETPOS32)); }); };
  d.Check(pos() == 2, "start position");
  d.Check(d.Get<int>([&] { return g.spin.GetPos(); }) == 2, "kept position");
  d.Click(d.Centre(g.spin.Arrow(0)));
  d.Check(WaitFor([&] { return pos() == 3; }, 2000), "up arrow steps up");
  d.Check(d.Get<int>([&] { return g.spin.GetPos(); }) == 3, "the check keeps the new position");
  d.Click(d.Centre(g.spin.Arrow(1)));
  d.Click(d.Centre(g.spin.Arrow(1)));
  d.Check(WaitFor([&] { return pos() == 1; }, 2000), "down arrow steps down");
  d.Shot("spin_pressed");
  // From 1, four clicks reach the maximum of 5 and two more must change nothing.
  for (int i = 0; i < 6; ++i) d.Click(d.Centre(g.spin.Arrow(0)));
  d.Check(WaitFor([&] { return pos() == 5; }, 2000), "stops at the maximum");
  d.Check(d.Get<int>([&] { return g.spin.State().endState; }) == 1, "end state at the maximum");
  char buddy[16] = {0};
  GetDlgItemTextA(g.m_hWnd, IDC_SPIN_BUDDY, buddy, sizeof buddy);
  d.Check(std::string(buddy) == "5", "the buddy shows the position");
  // A lower bound: the position has changed seven times by now, once up, twice down and four times
  // up.
  d.Check(d.Get<int>([&] { return g.spinScrolls; }) >= 4, "the parent hears of the changes");
  // Side by side: the left arrow steps down, the right one up.
  RECT left, right;
  GetWindowRect(g.spinH.Arrow(0).m_hWnd, &left);
  GetWindowRect(g.spinH.Arrow(1).m_hWnd, &right);
  d.Check(left.right == right.left && left.top == right.top && left.bottom == right.bottom,
          "a horizontal spin button's arrows side by side");
  auto posH = [&] { return d.Get<int>([&] { return static_cast<int>(g.spinH.SendMessage(UDM_GETPOS32)); }); };
  // On a horizontal control Arrow(1) steps up and Arrow(0) down, the reverse of the vertical one.
  // The position goes from 4 to 5 and then to 3.
  d.Click(d.Centre(g.spinH.Arrow(1)));
  d.Check(WaitFor([&] { return posH() == 5; }, 2000), "the right arrow steps up");
  d.Click(d.Centre(g.spinH.Arrow(0)));
  d.Click(d.Centre(g.spinH.Arrow(0)));
  d.Check(WaitFor([&] { return posH() == 3; }, 2000), "the left arrow steps down");
  // A position set on the control itself is where the check starts.
  d.Do([&] { g.spin.SendMessage(UDM_SETPOS32, 0, 0); });
  // The message goes past SetPos, so the class has to pick up the new position from the control.
  d.Check(d.Get<int>([&] { return g.spin.GetPos(); }) == 0, "UDM_SETPOS32 kept");
  d.Move(d.Away());
}

// MFC, the common controls and the skin are set up once for all dialog tests. Each test then opens
// a dialog of its own, so the control states do not carry over.
class ButtonWine : public ::testing::Test {
 protected:
  // The scripts move the real pointer. Its place is saved here and restored after the last test.
  static POINT s_pointer;
  static void SetUpTestSuite() {
    GetCursorPos(&s_pointer);
    // The test program has no MFC start-up of its own, so this must come before the first dialog
    // is created.
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
    // Registers the up-down window class. Without it the template's spin controls could not be
    // created and DoModal would fail.
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&icc);
    g_skinFolder = odtest::StartWithRealSkin();
    ASSERT_FALSE(g_skinFolder.empty());
  }
  static void TearDownTestSuite() {
    ODCtrlExit();
    SetCursorPos(s_pointer.x, s_pointer.y);
  }
};
POINT ButtonWine::s_pointer = {0, 0};

}  // namespace

TEST(ButtonNoWindow, DarkerCopyIsAQuarterDarkerExceptTheKey) {
  const COLORREF key = RGB(255, 0, 255);
  // Colours whose 16-bit forms darken to the same 16-bit colours.
  HBITMAP in = odtest::MakeBitmap(4, 2, [&](int x, int) { return x == 0 ? key : RGB(192, 96, 32); });
  CODButton button;
  ASSERT_EQ(button.SetImages(FALSE, in, key, CODButton::DARKER_COPY2, 0), 0);
  CODSurface* out = button.GetImage(CODButton::SLOT_OUT);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(odtest::Same(out->GetPixel(0, 0), key));
  // Each channel keeps three quarters of its value: 192 becomes 144, 96 becomes 72 and 32 becomes
  // 24. The key in column 0 stays as it is, or those pixels would no longer count as transparent.
  EXPECT_TRUE(odtest::Same(out->GetPixel(2, 1), RGB(144, 72, 24)));
  EXPECT_EQ(button.UsesSkinImages(), 0);
  // A bitmap whose size cannot be read empties both slots.
  EXPECT_EQ(button.SetImages(FALSE, reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(0x1234)), key, NULL, 0), 1);
  // The earlier, valid images are gone as well, so a failed call does not leave the old pair in
  // place.
  EXPECT_EQ(button.GetImage(CODButton::SLOT_IN), nullptr);
  DeleteObject(in);
}

TEST(ButtonNoWindow, MenuKitShortcutsMeasureAndCopies) {
  HMENU menu = CreateMenu(), sub = CreatePopupMenu();
  AppendMenuA(sub, MF_STRING, 9001, "&First");
  AppendMenuA(sub, MF_STRING, 9002, "Se&cond");
  AppendMenuA(sub, MF_SEPARATOR, 0, NULL);
  AppendMenuA(sub, MF_STRING, 9003, "Fish && chips");
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Menu");
  BCMenu kit;
  ASSERT_TRUE(kit.CopyFrom(menu));
  DestroyMenu(menu);  // the kit holds its own copy
  CMenu* first = kit.GetFirstSubMenu();
  ASSERT_NE(first, nullptr);
  // IsMenu knows the kit's own menus, sub-menus included, and is not a general test for a menu
  // handle.
  EXPECT_TRUE(BCMenu::IsMenu(kit.m_hMenu));
  EXPECT_TRUE(BCMenu::IsMenu(first->m_hMenu));
  EXPECT_FALSE(BCMenu::IsMenu(sub));
  EXPECT_EQ(first->GetMenuItemCount(), 4u);
  // The '&' letter, either case; "&&" is no shortcut.
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('f', MF_POPUP, first), MAKELRESULT(0, MNC_EXECUTE));
  // The answer has the form WM_MENUCHAR expects: the item's position in the low word and
  // MNC_EXECUTE in the high word. "Se&cond" is at position 1.
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('C', MF_POPUP, first), MAKELRESULT(1, MNC_EXECUTE));
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('c', MF_POPUP, first), MAKELRESULT(1, MNC_EXECUTE));
  // 0 means that no item matches and leaves the key to Windows.
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('x', MF_POPUP, first), 0);
  EXPECT_EQ(BCMenu::FindKeyboardShortcut('&', MF_POPUP, first), 0);
  MEASUREITEMSTRUCT item = {};
  item.CtlType = ODT_MENU;
  item.itemID = 9002;
  kit.MeasureItem(&item);
  // More than two check mark widths, so there is room left for the text.
  EXPECT_GT(item.itemWidth, 2u * static_cast<UINT>(GetSystemMetrics(SM_CXMENUCHECK)));
  EXPECT_GE(item.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENU)));
  // The handle is kept because DestroyMenu clears the object's own. The kit must also forget it,
  // since Windows may give the same value to another menu later.
  HMENU copy = kit.m_hMenu;
  kit.DestroyMenu();
  EXPECT_FALSE(BCMenu::IsMenu(copy));
}

// The script collects its failures on the driver thread, and Report turns them into test failures
// here. The other dialog tests work the same way.
TEST_F(ButtonWine, AdoptionAndLooksOfEveryKind) {
  std::vector<std::string> failures;
  RunInDialog(&AdoptionScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, HoverByRealInput) {
  std::vector<std::string> failures;
  RunInDialog(&HoverScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, ClicksKeysCheckStylesAndRadioGroups) {
  std::vector<std::string> failures;
  RunInDialog(&ClickKeysAndGroupsScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, FocusOnDisableAndThemeChange) {
  std::vector<std::string> failures;
  RunInDialog(&FocusAndThemeScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, MenuSoundLinkAndCursor) {
  std::vector<std::string> failures;
  RunInDialog(&ExtrasScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, LinkStaticAndProgressBars) {
  std::vector<std::string> failures;
  RunInDialog(&StaticAndProgressScript, &failures);
  Report(failures);
}

TEST_F(ButtonWine, SpinButtonSteps) {
  std::vector<std::string> failures;
  RunInDialog(&SpinScript, &failures);
  Report(failures);
}
