// The plain message box, its front ends with their fallback, the plain
// wait dialog and the hyperlink static, under Wine. Modal boxes are driven
// from a thread timer that runs inside their loop.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/ui/QMHyperLink.h"
#include "platform/ui/QMMessageBox.h"
#include "platform/ui/QMMsgBox.h"
#include "platform/ui/QMWaitDlg.h"
#include "platform/ui/tests/UiWineHarness.h"
#include "platform/ui/tests/ui_test_res.h"
#include "res/resource.h"
#include "tests/support/wine_focus.h"

namespace {

// Runs one box per button set and checks both the captions on show and the value DoModal returns
// for the pressed button. The captions are collected while the box is up, because its controls are
// gone once DoModal has returned.
TEST(PlainBox, ButtonSetsCaptionsAndAnswers) {
  struct Case {
    UINT flags;
    std::vector<std::string> captions;
    // Added to 29714, the id of the first button: for MB_OKCANCEL, 1 presses 29715 and the answer
    // is IDCANCEL.
    int press;  // button index
    int answer;
  } cases[] = {
      {MB_OK, {"确定"}, 0, IDOK},
      {MB_OKCANCEL, {"确定", "取消"}, 1, IDCANCEL},
      {MB_ABORTRETRYIGNORE, {"中止", "重试", "忽略"}, 2, IDIGNORE},
      {MB_YESNOCANCEL | MB_ICONQUESTION, {"是", "否", "取消"}, 1, IDNO},
      {MB_YESNO, {"是", "否"}, 0, IDYES},
      {MB_RETRYCANCEL | MB_ICONHAND, {"重试", "取消"}, 0, IDRETRY},
      {9, {"确定"}, 0, IDOK},  // no such set: one OK button
  };
  for (const Case& c : cases) {
    std::vector<std::string> seen;
    bool hidden3 = false;
    const int answer = RunDriven(
        [&] {
          CQMMsgBox box("你好", c.flags, 0);
          return (int)box.DoModal();
        },
        [&](HWND box) {
          for (int i = 0; i < 3; ++i) {
            HWND b = ::GetDlgItem(box, 29714 + i);
            // Hidden buttons are left out, so comparing the list also checks how many buttons the
            // box shows.
            if (::IsWindowVisible(b)) seen.push_back(Text(b));
          }
          hidden3 = !::IsWindowVisible(::GetDlgItem(box, 29716));
          Press(box, 29714 + c.press);
        });
    EXPECT_EQ(c.answer, answer) << c.flags;
    EXPECT_EQ(c.captions, seen) << c.flags;
    if (c.captions.size() < 3) {
      EXPECT_TRUE(hidden3);
    }
  }
}

// The count-down must end with the button chosen by MB_DEFBUTTON2, here "No", which also has the
// focus from the start.
TEST(PlainBox, CountdownEndsWithTheDefaultAnswer) {
  std::vector<std::string> shown;
  HWND focus = NULL, no = NULL;
  const int answer = RunDriven(
      [] {
        CQMMsgBox box("十秒后自动选择", MB_YESNO | MB_DEFBUTTON2, 10);
        return (int)box.DoModal();
      },
      [&](HWND box) {
        focus = veko_test::FocusInside(box);
        // Button 29715 is the second one. Its handle is kept just for comparing with the focus
        // after the box has closed.
        no = ::GetDlgItem(box, 29715);
        HWND countdown = ::GetDlgItem(box, 29813);
        shown.push_back(Text(countdown));
        // Sending the timer message by hand steps the count without waiting ten seconds. The
        // window checks stop the loop, and the reading of the text, if a step has already
        // destroyed the box.
        for (int i = 0; i < 10 && ::IsWindow(box); ++i) {
          ::SendMessageA(box, WM_TIMER, 1, 0);
          if (::IsWindow(countdown)) shown.push_back(Text(countdown));
        }
      });
  EXPECT_EQ(IDNO, answer);
  EXPECT_EQ(no, focus);
  // Stops the test before the two reads below could run past the end of the vector.
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ("10", shown[0]);
  EXPECT_EQ("9", shown[1]);
}

// MB_DEFBUTTON3 on a box with a single button selects no default, so Enter has nothing to press.
// Escape and the close command must leave the box open too.
TEST(PlainBox, EscapeCloseAndEnterWithoutDefaultDoNothing) {
  bool stillOpen = false;
  const int answer = RunDriven(
      [] {
        CQMMsgBox box("只有按钮能关闭", MB_OK | MB_DEFBUTTON3, 0);
        return (int)box.DoModal();
      },
      [&](HWND box) {
        ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
        ::SendMessageA(box, WM_CLOSE, 0, 0);
        ::SendMessageA(box, WM_COMMAND, IDOK, 0);  // Enter with no default button
        HWND b1 = ::GetDlgItem(box, 29714);
        ::SendMessageA(b1, WM_KEYDOWN, VK_ESCAPE, 0);
        // Has to be read before the press below, which ends the box and lets RunDriven return.
        stillOpen = ::IsWindowVisible(box) != FALSE;
        Press(box, 29714);
      });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(IDOK, answer);
}

TEST(PlainBox, LayoutHoldsTheTextAndCentresTheButtons) {
  CRect text, b1, b2, client;
  RunDriven(
      [] {
        CQMMsgBox box("第一行\r\n第二行比第一行长一些\r\n第三行", MB_OKCANCEL | MB_ICONASTERISK, 0);
        return (int)box.DoModal();
      },
      [&](HWND box) {
        // Window rectangles come in screen coordinates. Mapping both corners into the box makes
        // them comparable with its client rectangle.
        auto rectOf = [&](int id, CRect* r) {
          ::GetWindowRect(::GetDlgItem(box, id), r);
          ::MapWindowPoints(NULL, box, (LPPOINT)r, 2);
        };
        rectOf(29811, &text);
        rectOf(29714, &b1);
        rectOf(29715, &b2);
        ::GetClientRect(box, &client);
        Press(box, 29714);
      });
  // Three lines, each as high as the font and 2 pixels between.
  EXPECT_GE(text.Height(), 3 * 12);
  // The upper limit of 60 catches a "\r\n" counted as two breaks: that would make five lines, and
  // at 12 pixels or more each they reach 60.
  EXPECT_LT(text.Height(), 3 * 20);
  EXPECT_EQ(b1.top, b2.top);
  EXPECT_EQ(b1.right + 10, b2.left);
  EXPECT_GE(b1.top, text.bottom + 16);
  // The pair is centred in the client area.
  EXPECT_LE(std::abs((b1.left - client.left) - (client.right - b2.right)), 2);
  EXPECT_GE(client.right, text.right + 8);
}

// Checks which of the two reply fields the high flag bit shows, and that the reply joins the
// contents of both, with 29852 first. The reply comes back even though the box is cancelled.
TEST(PlainBox, ReplyFields) {
  struct Case {
    UINT flags;
    int shownField;
  } cases[] = {{MB_OKCANCEL, 29852}, {MB_OKCANCEL | 0x80000000u, 29853}};
  for (const Case& c : cases) {
    char* reply = NULL;
    bool shown = false, otherHidden = false;
    const int answer = RunDriven(
        [&] { return QMMessageBoxCheck("请输入验证码", c.flags, 0, &reply); },
        [&](HWND box) {
          const int other = c.shownField == 29852 ? 29853 : 29852;
          shown = ::IsWindowVisible(::GetDlgItem(box, c.shownField)) != FALSE;
          otherHidden = !::IsWindowVisible(::GetDlgItem(box, other));
          ::SetDlgItemTextA(box, 29852, "ab");
          ::SetDlgItemTextA(box, 29853, "cd");  // the hidden field is read back too
          Press(box, 29715);
        });
    EXPECT_EQ(IDCANCEL, answer);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(otherHidden);
    ASSERT_NE(nullptr, reply);
    EXPECT_STREQ("abcd", reply);
    // The reply is a C heap string that belongs to the caller, so each case releases its own.
    std::free(reply);
  }
  // Both empty: no reply text.
  char* reply = (char*)1;
  // The pointer starts as a non-null marker, so the null found afterwards must have been written
  // by the call.
  RunDriven([&] { return QMMessageBoxCheck("?", MB_OK, 0, &reply); }, [](HWND box) { Press(box, 29714); });
  EXPECT_EQ(nullptr, reply);
  // A count-down that runs out answers the default and reads nothing back.
  const int answer = RunDriven([&] { return QMMessageBoxCheck("?", MB_YESNO | MB_DEFBUTTON2, 1, &reply); },
                               [](HWND box) {
                                 ::SetDlgItemTextA(box, 29852, "typed");
                                 ::SendMessageA(box, WM_TIMER, 1, 0);
                               });
  // The count starts at 1, so a single tick ends it. The typed text must not turn up in reply,
  // which is still null from the run before.
  EXPECT_EQ(IDNO, answer);
  EXPECT_EQ(nullptr, reply);
}

// A module without the box's template: the front end falls back to the
// system's box, which is answered like any other.
TEST(FrontEnds, FallBackToTheSystemBox) {
  // The test program's own module takes the place of the resource module for this one call.
  AfxSetResourceHandle(::GetModuleHandleA(NULL));
  std::string title;
  const int answer = RunDriven([] { return QMMessageBoxText("没有模板", MB_YESNO | MB_DEFBUTTON2, 0); },
                               [&](HWND box) {
                                 // The caption has to be read before IDNO is sent, since that
                                 // closes the box. It shows that the fallback box carries the
                                 // application's name.
                                 title = Text(box);
                                 ::SendMessageA(box, WM_COMMAND, IDNO, 0);
                               });
  // Put back before the checks, because the handle is shared by the whole process and later tests
  // load their dialogs and strings through it.
  AfxSetResourceHandle(g_hRes);
  EXPECT_EQ(IDNO, answer);
  EXPECT_EQ(std::string(AfxGetAppName()), title);
}

TEST(FrontEnds, TextFromTheResourceModule) {
  std::string text;
  // Passes a string id instead of text, so the words in control 29811 show that the lookup went
  // through the module set in the environment.
  const int answer = RunDriven([] { return QMAlertID(IDS_NET_CONNECTING, MB_OK, 0); },
                               [&](HWND box) {
                                 text = Text(::GetDlgItem(box, 29811));
                                 Press(box, 29714);
                               });
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ("正在连接游戏服务器，请稍候...", text);
}

// The wait dialog is modeless and Show returns at once, so this test works on the window directly
// without RunDriven. The first Show has no cancel button and hence no caption; the second adds
// both to the same window.
TEST(WaitDialog, PlainShowAndCancel) {
  CQMWaitDlg wait(NULL, FALSE, NULL);
  ASSERT_TRUE(wait.Show("正在连接服务器...", FALSE));
  HWND hWnd = wait.m_hWnd;
  ASSERT_TRUE(::IsWindowVisible(hWnd));
  EXPECT_FALSE(wait.GetStyle() & WS_CAPTION);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWnd, 29804)));
  CRect first;
  ::GetWindowRect(hWnd, &first);

  ASSERT_TRUE(wait.Show("正在连接服务器，请稍候，这可能需要一点时间...", TRUE));
  EXPECT_EQ(hWnd, wait.m_hWnd);  // the same window, laid out again
  EXPECT_TRUE(wait.GetStyle() & WS_CAPTION);
  CRect second, button, client;
  ::GetWindowRect(hWnd, &second);
  // The text is longer, and the caption and button need height, so both dimensions must grow.
  EXPECT_GT(second.Width(), first.Width());
  EXPECT_GT(second.Height(), first.Height());
  HWND cancel = ::GetDlgItem(hWnd, 29804);
  EXPECT_TRUE(::IsWindowVisible(cancel));
  ::GetWindowRect(cancel, &button);
  ::MapWindowPoints(NULL, hWnd, (LPPOINT)&button, 2);
  ::GetClientRect(hWnd, &client);
  // One pixel of difference is allowed, because an odd leftover width cannot be split evenly.
  EXPECT_LE(std::abs(button.left - (client.right - button.right)), 1);

  // Cancelling merely sets a flag: the window stays visible until its owner closes it, as the last
  // check confirms.
  Press(hWnd, 29804);
  ::SendMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);  // Escape
  EXPECT_TRUE(wait.IsCancelled());
  EXPECT_TRUE(::IsWindowVisible(hWnd));
}

// The hyperlink static in a page of its own, with the shell call hooked.
std::vector<std::string> g_opened;
// Takes the place of the shell call, so a click is recorded and no browser starts.
void RecordOpen(const char* url) { g_opened.push_back(url); }

// Follows a link from hover to click and away again, with messages sent straight to the control so
// that the real mouse position does not matter.
TEST(HyperLink, HoverCaptureAndClick) {
  CDialog page(IDD_UI_TEST_LINK, NULL);
  ASSERT_TRUE(page.Create(IDD_UI_TEST_LINK, NULL));
  CQMHyperLink link;
  ASSERT_TRUE(link.SubclassDlgItem(IDC_UI_TEST_LINK, &page));
  // Holds one anchor whose address has no scheme and one bare address in the text. The comma after
  // the second must not become part of it.
  link.SetWindowText("请访问 <A href=\"www.example.com/help\">帮助页面</a> 或 http://a.b/c, 谢谢");
  link.UpdateWindow();
  link.Invalidate();
  link.UpdateWindow();
  ASSERT_EQ(2, link.GetLinkCount());
  EXPECT_STREQ("www.example.com/help", link.GetLink(0)->address);
  EXPECT_STREQ("http://a.b/c", link.GetLink(1)->address);
  const RECT r = link.GetLink(0)->rect;
  EXPECT_GT(r.right - r.left, 20);

  const OpenLinkProc old = SetOpenLinkProc(RecordOpen);
  g_opened.clear();
  // The link's rectangle is in client coordinates, which the button messages use as well, but
  // WM_NCHITTEST carries screen coordinates, so a converted copy is needed.
  CPoint on((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  CPoint screen = on;
  link.ClientToScreen(&screen);
  // The hit test is what starts the hover and takes the capture, so it has to come before the
  // click.
  link.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  EXPECT_TRUE(link.IsHovering());
  EXPECT_EQ(link.m_hWnd, ::GetCapture());
  // The resource module's hand cursor replaces the arrow.
  EXPECT_NE(::LoadCursorA(NULL, IDC_ARROW), ::GetCursor());
  EXPECT_NE(nullptr, ::GetCursor());
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
  link.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
  ASSERT_EQ(1u, g_opened.size());
  EXPECT_EQ("http://www.example.com/help", g_opened[0]);
  // Leaving the link lets the capture go.
  link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.right + 200, r.bottom + 30));
  EXPECT_FALSE(link.IsHovering());
  EXPECT_NE(link.m_hWnd, ::GetCapture());
  // An address that is not a web address is never handed to the shell.
  EXPECT_FALSE(OpenLink("www.\\..\\x.exe"));
  // The count is still 1, so the refused address did not reach the hook.
  EXPECT_EQ(1u, g_opened.size());
  // The hook is global to the process and would otherwise stay in force for later tests.
  SetOpenLinkProc(old);
  page.DestroyWindow();
}

}  // namespace
