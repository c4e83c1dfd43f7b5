// The skinned dialog family under Wine, at the screen's depth, from the real
// skin: a CODDialog on the test's template driven by real input (caption
// hover and press states, a press on one button released on another, drag,
// none when maximised, maximise, restore, minimise, close), its region cut
// from the keyed images and its inactive caption; the wait dialog's bar
// modes; the message dialog's buttons, icon and count-down ending with -1.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/button/ODButton.h"
#include "odctrls/dialog/ODDialog.h"
#include "odctrls/dialog/ODMsgDlg.h"
#include "odctrls/dialog/ODWaitDlg.h"
#include "odctrls/dialog/tests/dialog_test_res.h"
#include "odctrls/menu/tests/ModalDriver.h"
#include "odctrls/menu/tests/SkinSetup.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/static/ODProgress.h"

namespace {

// MFC works with one application object, and AfxWinInit expects it to exist. The global below is
// built before main, so it is there when the suite is set up.
class CDialogTestApp : public CWinApp {
 public:
  CDialogTestApp() : CWinApp("VekoDialogTest") {}
};
CDialogTestApp theApp;

using odtest::ModalDriver;
using odtest::WaitFor;


// The skin's caption colours (exact in RGB565).
const COLORREF ACCENT = RGB(40, 104, 176);
const COLORREF ACCENT_DARK = RGB(24, 80, 144);
const COLORREF IDLE = RGB(152, 160, 168);
const COLORREF CLOSE_HOVER = RGB(216, 72, 56);
const COLORREF CLOSE_PRESSED = RGB(160, 40, 32);
const COLORREF BUTTON_HOVER = RGB(88, 144, 208);
// Red and blue are multiples of 8 and green of 4 in each of these colours, so cutting them to
// 5-6-5 bits loses nothing: 236 is 59 times 4. A new colour should keep to that.
const COLORREF FACE = RGB(232, 236, 240);

// Runs a script on its own thread while the dialog's modal loop runs; the
// dialog answers odtest::WM_RUN_ON_UI.
template <typename Dialog>
class Scripted : public Dialog {
 public:
  using Dialog::Dialog;
  // It runs on the driver thread, so it reaches the dialog's objects through Do or Get, which hand
  // the work to the UI thread. What it captures must live until Run returns.
  std::function<void(ModalDriver&)> script;
  // Filled at the end of the script by the driver thread; read it only after Run, whose join makes
  // the list complete.
  std::vector<std::string> failures;
  std::thread driver;
  INT_PTR Run() {
    started = false;
    const INT_PTR result = this->DoModal();
    // Joined only if OnInitDialog got as far as starting the thread. Without the join the script
    // could outlive the test's locals, and destroying a thread that is still joinable ends the
    // program.
    if (driver.joinable()) driver.join();
    return result;
  }
  // Ends the dialog from the script, if the script has not.
  void End() { ::PostMessageA(this->m_hWnd, WM_APP + 9, 0, 0); }

 protected:
  bool started = false;
  BOOL OnInitDialog() override {
    const BOOL r = Dialog::OnInitDialog();
    // Topmost at a fixed place, so that other windows do not cover the pixels the script reads or
    // take its clicks.
    this->SetWindowPos(&CWnd::wndTopMost, 80, 60, 0, 0, SWP_NOSIZE);
    // The handle is copied because m_hWnd is cleared when the window goes, while the driver still
    // asks IsWindow about it.
    const HWND self = this->m_hWnd;
    const DWORD ui = GetCurrentThreadId();
    driver = std::thread([this, self, ui] {
      // The modal loop shows the window after OnInitDialog has returned, so the script waits for
      // that and then leaves time for the first painting.
      WaitFor([&] { return ::IsWindowVisible(self) != FALSE; });
      Sleep(300);
      ModalDriver d;
      d.dialog = self;
      d.uiThread = ui;
      d.Do([&] { ::SetForegroundWindow(self); });
      Sleep(150);
      // The pointer is parked outside the window, so that no caption button starts out hovered.
      d.Move(d.AtWindow(self, -20, -20));
      if (script) script(d);
      // A script may stop with the mouse button down; it is released here so that the next test
      // does not start with a press.
      d.Button(false);
      failures = d.failures;
      // Ends a dialog the script left open, since Run would otherwise never return. It is posted
      // because the dialog has to be ended on its own thread.
      if (::IsWindow(self)) ::PostMessageA(self, WM_APP + 9, 0, 0);
    });
    return r;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (odtest::HandleRunOnUi(message, lParam)) return 0;
    if (message == WM_APP + 9) {
      // The result 0 is none of the answers the tests expect (IDCANCEL, IDOK or -1), so a dialog
      // that had to be ended this way is told from one that closed itself.
      this->EndDialog(0);
      return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
  }
};

// The plain CODDialog under test, with one button, one check control and one bar attached. The
// members outlive the window, so the script can use them for the whole run.
class CSkinTestDialog : public CODDialog {
 public:
  CODButton ok, check;
  CODProgress bar;
  CSkinTestDialog() : CODDialog(IDD_SKIN_TEST) {}
  // For the script: where a caption part lies, in window coordinates.
  RECT Part(int part) {
    const RECT c = CaptionRect();
    // The layout is asked of the caption bar itself, so the tests aim at the places used for
    // drawing and hit-testing instead of keeping their own numbers.
    const CAPTION_LAYOUT l = m_caption.Layout(&c);
    return RECT{l.rect[part].left, l.rect[part].top, l.rect[part].right, l.rect[part].bottom};
  }

 protected:
  BOOL OnInitDialog() override {
    ok.SubclassDlgItem(IDOK, this);
    check.SubclassDlgItem(IDC_CHECK, this);
    bar.SubclassDlgItem(IDC_BAR, this);
    bar.SetPos(60);
    return CODDialog::OnInitDialog();
  }
  // Does nothing, so that Enter or the OK button cannot end the dialog in the middle of a script.
  void OnOK() override {}
};

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Loads the skin once for the whole suite, so its static values are shared: a test that changes
// one must put it back. The user's pointer position is kept as well, since the scripts move the
// real pointer.
class DialogWine : public ::testing::Test {
 protected:
  static POINT s_pointer;
  static void SetUpTestSuite() {
    GetCursorPos(&s_pointer);
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNORMAL);
    // The skin is loaded after AfxWinInit, so that MFC already knows its module and application
    // object.
    ASSERT_FALSE(odtest::StartWithRealSkin().empty());
  }
  static void TearDownTestSuite() {
    ODCtrlExit();
    SetCursorPos(s_pointer.x, s_pointer.y);
  }
  template <typename D>
  void Report(const D& dlg) {
    // Failures are gathered as text on the driver thread and turned into test failures here, after
    // Run, on the thread that runs the test.
    for (const std::string& f : dlg.failures) ADD_FAILURE() << f;
  }
};
POINT DialogWine::s_pointer = {0, 0};

}  // namespace

// Checks the resting dialog's geometry on the UI thread first, then its pixels, then the change to
// the inactive look and back when another window takes the foreground.
TEST_F(DialogWine, FrameCaptionRegionAndInactiveLook) {
  Scripted<CSkinTestDialog> dlg;
  dlg.script = [&](ModalDriver& d) {
    const HWND w = d.dialog;
    RECT wr;
    GetWindowRect(w, &wr);
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    d.Shot("dialog_rest");
    d.Do([&] {
      d.Check(dlg.GetCaptionHeight() == SKIN_CAPTION_HEIGHT, "caption height from the title images");
      RECT client, want = {0, 0, 220, 100};
      dlg.GetClientRect(&client);
      // The template's 220 by 100 are dialog units, which MapDialogRect turns into pixels for the
      // dialog's font. Equality means the window grew around the client instead of the caption
      // cutting into it.
      dlg.MapDialogRect(&want);
      d.Check(client.right == want.right && client.bottom == want.bottom, "the template's client size is kept");
      RECT c;
      dlg.GetClientRect(&c);
      dlg.ClientToScreen(&c);
      d.Check(c.top - wr.top == SKIN_CAPTION_HEIGHT && c.left - wr.left == SKIN_EDGE &&
                  wr.bottom - c.bottom == SKIN_EDGE,
              "client inside the caption and the frame");
      // With the default positions every element is centred in the caption.
      for (int part : {CAPTION_SYSMENU, CAPTION_MIN, CAPTION_MAX, CAPTION_CLOSE}) {
        const RECT r = dlg.Part(part);
        // Centred means as much room above as below, so top plus bottom gives the height: an 18
        // high button in a 26 high caption lies from 4 to 22. Comparing sums avoids a division.
        d.Check(r.top + r.bottom == SKIN_CAPTION_HEIGHT, "centred part " + std::to_string(part));
      }
      // The region leaves out the keyed corners.
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      // GetWindowRgn copies into a region that must already exist, hence the empty one; ERROR
      // means the window has none. The copy belongs to the test and is deleted below.
      d.Check(GetWindowRgn(w, rgn) != ERROR, "a window region");
      // Region points count from the window's top left corner, and the last pixel of a row is
      // width - 1.
      d.Check(!PtInRegion(rgn, 0, 0) && !PtInRegion(rgn, width - 1, 0), "top corners cut");
      d.Check(!PtInRegion(rgn, 0, height - 1) && !PtInRegion(rgn, width - 1, height - 1), "bottom corners cut");
      d.Check(PtInRegion(rgn, 4, 4) && PtInRegion(rgn, width / 2, height / 2) && PtInRegion(rgn, 1, height - 2),
              "the rest kept");
      DeleteObject(rgn);
    });
    // The title background, the frame and the client.
    d.Check(d.PixelIs(w, width / 2, 14, ACCENT, true), "title centre");
    d.Check(d.PixelIs(w, 0, 60, ACCENT_DARK, true), "frame's outer line");
    d.Check(d.PixelIs(w, 1, 60, ACCENT, true), "frame's inside");
    d.Check(d.PixelIs(w, 200, 2, FACE), "client gradient");
    const RECT close = d.Get<RECT>([&] { return dlg.Part(CAPTION_CLOSE); });
    // The idle button's image is transparent at this pixel, so the title's colour has to come
    // through.
    d.Check(d.PixelIs(w, close.left + 1, close.top + 2, ACCENT, true), "the idle close button shows the title");
    // Another window active: the inactive rows.
    HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 40, 40, NULL, NULL,
                                 NULL, NULL);
    // The other window belongs to the driver thread, which must also destroy it. Activation passes
    // between two threads, so the flag is polled for up to three seconds instead of being read
    // once.
    SetForegroundWindow(other);
    d.Check(WaitFor([&] { return d.Get<int>([&] { return dlg.GetCaptionBar().IsInactive(); }) == 1; }, 3000),
            "inactive flag");
    d.Check(d.PixelIs(w, width / 2, 14, IDLE, true), "inactive title");
    d.Shot("dialog_inactive");
    DestroyWindow(other);
    d.Do([&] { dlg.SetForegroundWindow(); });
    d.Check(WaitFor([&] { return d.Get<int>([&] { return dlg.GetCaptionBar().IsInactive(); }) == 0; }, 3000),
            "active again");
    d.Check(d.PixelIs(w, width / 2, 14, ACCENT, true), "active title again");
  };
  dlg.Run();
  Report(dlg);
}

TEST_F(DialogWine, WithoutTitleImagesTheCaptionIsTheGradient) {
  // A skin that names no title images: the title gradient over the system
  // caption's height, the buttons and the icon not shown, no region cut.
  char saved[CODCaptionBar::IMG_COUNT][CODDialogSkin::SPEC_SIZE];
  // The image specs are static and used by every dialog, so each is saved before it is emptied.
  for (int i = 0; i < CODCaptionBar::IMG_COUNT; ++i) {
    lstrcpynA(saved[i], CODDialogSkin::TitleImg[i], CODDialogSkin::SPEC_SIZE);
    CODDialogSkin::TitleImg[i][0] = 0;
  }
  const COLORREF start = CODDialogSkin::TitleStartColor, end = CODDialogSkin::TitleEndColor;
  // Green is the same at both ends while red and blue trade places, so a ramp drawn the wrong way
  // round fails at both samples.
  CODDialogSkin::TitleStartColor = RGB(200, 48, 40);
  CODDialogSkin::TitleEndColor = RGB(40, 48, 200);
  Scripted<CSkinTestDialog> dlg;
  dlg.script = [&](ModalDriver& d) {
    const HWND w = d.dialog;
    RECT wr;
    GetWindowRect(w, &wr);
    const int width = wr.right - wr.left, height = d.Get<int>([&] { return dlg.GetCaptionHeight(); });
    d.Check(height == GetSystemMetrics(SM_CYCAPTION), "the system caption's height");
    // The ends of the ramp (a band's colour within a few steps of the stop).
    auto closeTo = [](COLORREF a, COLORREF b) {
      return std::abs(GetRValue(a) - GetRValue(b)) < 16 && std::abs(GetGValue(a) - GetGValue(b)) < 16 &&
             std::abs(GetBValue(a) - GetBValue(b)) < 16;
    };
    // Sampled one pixel inside the edge and polled, since the caption may not have been painted
    // yet.
    d.Check(WaitFor([&] { return closeTo(d.Pixel(w, 1, height / 2, true), RGB(200, 48, 40)); }, 2000),
            "the gradient's start at the left");
    d.Check(WaitFor([&] { return closeTo(d.Pixel(w, width - 2, height / 2, true), RGB(40, 48, 200)); }, 2000),
            "its end at the right");
    d.Check(d.Get<int>([&] {
      // The point lies 10 pixels from the right edge, where the close button would be if its image
      // were there.
      const RECT c = {0, 0, width, height};
      return dlg.GetCaptionBar().HitTest(&c, POINT{width - 10, height / 2});
    }) ==
                CAPTION_HIT_NONE,
            "no buttons without their images");
    d.Shot("dialog_gradient_caption");
  };
  dlg.Run();
  Report(dlg);
  // This is always reached after Run, because the script's checks only record failures and do not
  // leave the test. Without it the later tests would run without title images.
  for (int i = 0; i < CODCaptionBar::IMG_COUNT; ++i) lstrcpynA(CODDialogSkin::TitleImg[i], saved[i], CODDialogSkin::SPEC_SIZE);
  CODDialogSkin::TitleStartColor = start;
  CODDialogSkin::TitleEndColor = end;
}

// One long session in which each step starts from the state the last one left: hover and press,
// drag, maximise and restore, minimise and restore. The order of the steps matters.
TEST_F(DialogWine, CaptionButtonStatesDragMaximiseRestoreMinimise) {
  Scripted<CSkinTestDialog> dlg;
  dlg.script = [&](ModalDriver& d) {
    const HWND w = d.dialog;
    auto part = [&](int p) { return d.Get<RECT>([&] { return dlg.Part(p); }); };
    // State is read on the UI thread, which is the one that changes it.
    auto state = [&](int slot) { return d.Get<int>([&] { return dlg.GetCaptionBar().GetButtonState(slot); }); };
    // Turns a part's rectangle, in window coordinates, into the screen point at its centre. The
    // window is looked up at each call, so the point is right after a move too.
    auto at = [&](const RECT& r) {
      const POINT c = CentreOf(r);
      return d.AtWindow(w, c.x, c.y);
    };
    const RECT close = part(CAPTION_CLOSE), max = part(CAPTION_MAX);
    // Hover and press.
    d.Move(at(close));
    d.Check(WaitFor([&] { return state(CAPTION_BTN_CLOSE) == CAPTION_STATE_HOVER; }, 2000), "close hovered");
    d.Check(d.PixelIs(w, close.left + 3, close.top + 3, CLOSE_HOVER, true), "close hover row");
    d.Shot("dialog_close_hover");
    d.Button(true);
    d.Check(WaitFor([&] { return state(CAPTION_BTN_CLOSE) == CAPTION_STATE_PRESSED; }, 2000), "close pressed");
    d.Check(d.PixelIs(w, close.left + 3, close.top + 3, CLOSE_PRESSED, true), "close pressed row");
    d.Shot("dialog_close_pressed");
    // Dragged to maximise and released there: neither acts.
    d.Move(at(max));
    d.Check(WaitFor([&] { return state(CAPTION_BTN_CLOSE) == 0 && state(CAPTION_BTN_MAX) == 1; }, 2000),
            "the press leaves close, maximise hovered");
    d.Button(false);
    // There is no event to wait for when nothing should happen, so a wrong maximise or close gets
    // a fixed time to show itself.
    Sleep(200);
    d.Check(!IsZoomed(w) && IsWindowVisible(w), "a press on close released on maximise does nothing");
    d.Check(state(CAPTION_BTN_MAX) == 0, "maximise back to normal after the release");
    // Back into the client: all states normal.
    d.Move(at(close));
    d.Move(d.At(w, 100, 60));
    d.Check(WaitFor([&] { return state(CAPTION_BTN_CLOSE) == 0; }, 2000), "states reset in the client area");

    // Caption drag.
    RECT before;
    GetWindowRect(w, &before);
    // The centre is 70 pixels left of maximise and 12 down, beyond the minimise button: the press
    // must land on no button to start a drag.
    const RECT text = {max.left - 80, 4, max.left - 60, 20};
    d.Move(at(text));
    d.Button(true);
    // Taken once before the moves. The window follows the pointer, so a point worked out again at
    // each step would run ahead of it.
    const POINT from = at(text);
    // Four moves of 10 and 8 pixels end at 40 and 32, the distance the window must have travelled.
    for (int i = 1; i <= 4; ++i) d.Move(POINT{from.x + 10 * i, from.y + 8 * i});
    d.Button(false);
    RECT after;
    d.Check(WaitFor([&] {
              GetWindowRect(w, &after);
              return after.left == before.left + 40 && after.top == before.top + 32;
            }, 3000),
            "the caption drags the dialog");
    // Maximise by a click; the restore image shows; no drag while maximised.
    d.Click(at(max));
    d.Check(WaitFor([&] { return IsZoomed(w) != FALSE; }, 3000), "maximised");
    d.Check(d.Get<int>([&] { return dlg.GetCaptionBar().IsMaximized(); }) == 1, "maximised flag");
    d.Shot("dialog_maximized");
    RECT zoomed;
    GetWindowRect(w, &zoomed);
    // Asked for again because the caption is now as wide as the maximised window and its
    // right-hand buttons have moved with the edge.
    const RECT maxNow = part(CAPTION_MAX);
    const POINT grab = d.AtWindow(w, maxNow.left - 100, 12);
    d.Move(grab);
    d.Button(true);
    for (int i = 1; i <= 3; ++i) d.Move(POINT{grab.x + 15 * i, grab.y + 10 * i});
    d.Button(false);
    Sleep(200);
    RECT still;
    GetWindowRect(w, &still);
    // The whole rectangle is compared, so a change of size would fail as well as a move.
    d.Check(EqualRect(&still, &zoomed) != FALSE, "a maximised dialog is not dragged");
    d.Click(at(maxNow));
    d.Check(WaitFor([&] { return !IsZoomed(w); }, 3000), "restored");
    RECT restored;
    GetWindowRect(w, &restored);
    // Compared with the place after the drag, not the first one, so the restore must remember the
    // move.
    d.Check(EqualRect(&restored, &after) != FALSE, "restored to where it was");
    // Minimise by a click, restore from the minimised caption.
    d.Click(at(part(CAPTION_MIN)));
    d.Check(WaitFor([&] { return IsIconic(w) != FALSE; }, 3000), "minimised");
    d.Check(d.Get<int>([&] { return dlg.GetCaptionBar().IsMinimized(); }) == 1, "minimised flag");
    Sleep(300);
    d.Shot("dialog_minimized");
    // The part is looked up again in the minimised window, whose caption has its own width; the
    // same button now restores.
    d.Click(at(part(CAPTION_MIN)));
    d.Check(WaitFor([&] { return !IsIconic(w); }, 3000), "restored from minimised");
    d.Move(d.At(w, 100, 60));
  };
  dlg.Run();
  Report(dlg);
}

TEST_F(DialogWine, CloseButtonEndsTheDialog) {
  Scripted<CSkinTestDialog> dlg;
  dlg.script = [&](ModalDriver& d) {
    const RECT close = d.Get<RECT>([&] { return dlg.Part(CAPTION_CLOSE); });
    const POINT c = CentreOf(close);
    d.Click(d.AtWindow(d.dialog, c.x, c.y));
    d.Check(WaitFor([&] { return !IsWindow(d.dialog); }, 3000), "closed by the close button");
  };
  // IDCANCEL shows that the close button itself ended the dialog, since the script's fallback
  // would give 0.
  EXPECT_EQ(dlg.Run(), IDCANCEL);
  Report(dlg);
}

TEST_F(DialogWine, WaitDialogStepsItsBarInEachMode) {
  for (int mode : {0, 2}) {
    Scripted<CODWaitDlg> dlg("请稍候", "正在连接服务器", NULL);
    // Five steps cross the range at 30 ms each. Forty samples 30 ms apart thus cover several
    // passes, so a missed tick does no harm.
    dlg.SetProgress(0, 10, 2, 30);
    dlg.SetMode(mode);
    std::vector<int> seen;
    dlg.script = [&](ModalDriver& d) {
      for (int i = 0; i < 40; ++i) {
        seen.push_back(d.Get<int>([&] { return dlg.GetProgress().GetPos(); }));
        Sleep(30);
      }
      d.Shot(mode == 0 ? "wait_dialog" : "wait_dialog_bounce");
      d.Check(d.Get<DWORD>([&] { return dlg.GetText().GetStyle() & WS_VISIBLE; }) != 0, "the text shows");
      // The button ends the wait.
      d.Click(d.Centre(dlg.GetButton().m_hWnd));
      d.Check(WaitFor([&] { return !IsWindow(d.dialog); }, 3000), "the button ends the wait");
    };
    EXPECT_EQ(dlg.Run(), IDCANCEL) << mode;
    Report(dlg);
    bool wrapped = false, down = false;
    for (size_t i = 1; i < seen.size(); ++i) {
      // In mode 0 the bar goes from 10 back to 0 and steps within the same tick, so the first
      // value seen after 10 is usually 2, not 0.
      if (seen[i] < seen[i - 1] && seen[i] <= 2) wrapped = true;
      // After the turn at 10 the step is -1 and not -2, so the bar takes ten ticks to come down,
      // and two neighbouring samples that differ by one prove it.
      if (seen[i] == seen[i - 1] - 1) down = true;  // the step turned to -1
    }
    if (mode == 0) {
      EXPECT_TRUE(wrapped) << "mode 0 starts over";
    } else {
      EXPECT_TRUE(down) << "mode 2 turns round";
    }
  }
}

TEST_F(DialogWine, MessageDialogButtonsIconAndCountdown) {
  // Yes and No with the question icon and a count of 3: "2 " before the
  // title after the first tick, the end with -1 after the third.
  Scripted<CODMsgDlg> dlg("确定要离开牌桌吗？", "提示", MB_YESNO | MB_ICONQUESTION, 3, NULL);
  // Filled by the driver thread and compared after Run has joined it.
  std::vector<std::string> titles;
  dlg.script = [&](ModalDriver& d) {
    auto title = [&] {
      // The title is copied out as a string on the UI thread, because the count-down timer changes
      // the same text there.
      return d.Get<std::string>([&] {
        TXTMOV_ITEM item;
        std::string t;
        dlg.GetCaptionBar().m_text.WithModel([&](CTxtMovModel& m) {
          if (m.GetItem(0, 0, &item)) t = item.text;
        });
        return t;
      });
    };
    // Read about half a second after the timer was set, before its first tick, so the full count
    // still stands.
    titles.push_back(title());
    d.Check(d.Get<int>([&] { return dlg.ButtonCount(); }) == 2, "two buttons");
    // The template slots 2 and 3 carry Yes and No; slots 0 and 1 belong to other box types and
    // must stay hidden.
    d.Check(d.Get<BOOL>([&] { return dlg.GetButton(2).IsWindowVisible() && dlg.GetButton(3).IsWindowVisible() &&
                                     !dlg.GetButton(0).IsWindowVisible() && !dlg.GetButton(1).IsWindowVisible(); }),
            "Yes and No only");
    RECT image;
    d.Do([&] {
      ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDC_OD_IMAGE), &image);
      dlg.ScreenToClient(&image);
    });
    // The icon is drawn at its own size from the top left of the template's image part, so the
    // sample is an offset from that corner and not from the part's centre.
    d.Check(d.PixelIs(d.dialog, image.left + 5, image.top + 16, ACCENT), "the question icon");
    d.Shot("message_dialog");
    // This brings the second reading between the first tick at one second and the second at two. A
    // longer pause here or slower steps before it would read the wrong count.
    Sleep(1200);
    titles.push_back(title());
    // The script has to stay until the count ends the dialog; if it returned earlier, the fallback
    // would end it with 0 instead of -1.
    WaitFor([&] { return !IsWindow(d.dialog); }, 4000);
  };
  EXPECT_EQ(dlg.Run(), -1);
  Report(dlg);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], "3 提示");
  EXPECT_EQ(titles[1], "2 提示");
  EXPECT_EQ(dlg.GetCount(), 0);

  // Retry and Cancel: the template's first button captioned Retry; Cancel answers.
  Scripted<CODMsgDlg> retry("连接已断开", "提示", MB_RETRYCANCEL | MB_ICONWARNING, 0, NULL);
  retry.script = [&](ModalDriver& d) {
    char caption[32] = {0};
    GetWindowTextA(retry.GetButton(0).m_hWnd, caption, sizeof caption);
    // The caption must differ from the template's own, which shows that the string was loaded for
    // this type.
    d.Check(std::string(caption) == "重试", "the retry caption from the resource module");
    d.Shot("message_dialog_retry");
    d.Click(d.Centre(retry.GetButton(1).m_hWnd));
  };
  EXPECT_EQ(retry.Run(), IDCANCEL);
  Report(retry);

  // OK alone: Escape answers OK; Enter too.
  Scripted<CODMsgDlg> ok("已保存", "提示", MB_OK | MB_ICONINFORMATION, 0, NULL);
  ok.script = [&](ModalDriver& d) { d.Key(VK_ESCAPE); };
  // An OK box has no cancel answer, so Escape is turned into IDOK rather than IDCANCEL.
  EXPECT_EQ(ok.Run(), IDOK);
  Report(ok);
}

TEST_F(DialogWine, MissingTemplateIsReportedAsFailure) {
  const int id = CODWaitDlgSkin::DialogID;
  // The id is static, so it is saved above and put back below for later dialogs.
  CODWaitDlgSkin::DialogID = 4999;
  CODWaitDlg wait("t", "x", NULL);
  // Needs no script: the call fails before there is a window, so no modal loop runs.
  EXPECT_EQ(wait.DoModal(), -1);
  CODWaitDlgSkin::DialogID = id;
}
