// The window layer under Wine: message maps with typed arguments, command
// routing, registered messages, reflection to child objects, subclassing and
// the handle map, the loop and its PreTranslateMessage walk, the profile in
// the registry, exceptions in handlers, and drawing into memory DCs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/afxwin.h"

namespace {

// The application object of the test program.
class CTestApp : public CWinApp {
 public:
  // ProfileTest expects this name in m_pszProfileName and as the last part of the application's
  // registry key, so the two must change together.
  CTestApp() : CWinApp("VekoFrameworkTest") {}
  // theApp lives for the whole test program, so a test that compares this list clears it first.
  std::vector<UINT> commands;
  int idleCalls = 0;
  BOOL OnIdle(LONG lCount) override {
    ++idleCalls;
    // The base class's answer is passed on unchanged, so counting the calls does not alter how the
    // loop idles.
    return CWinApp::OnIdle(lCount);
  }

 protected:
  afx_msg void OnAppCommand() { commands.push_back(200); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
  ON_COMMAND(200, OnAppCommand)
END_MESSAGE_MAP()

CTestApp theApp;

// googletest calls SetUp once, before the first test runs, which is after static objects such as
// theApp have been built.
class FrameworkEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_HIDE); }
};
// Registering from a static initialiser puts the environment in place before main starts the
// tests. googletest takes ownership and deletes it, so nothing here may.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new FrameworkEnvironment);

// Handles whatever is queued (sent and posted messages), without waiting.
void Drain() {
  MSG msg;
  // The limit of 1000 keeps a window that asks for painting again and again from holding the test
  // here for good. Messages go straight to DispatchMessage, so PreTranslateMessage is not
  // involved; PumpAll is the variant that takes that path.
  for (int i = 0; i < 1000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    // The quit has already been removed from the queue by PM_REMOVE, so it ends this loop and is
    // then gone.
    if (msg.message == WM_QUIT) break;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// Left, top, right, bottom: a window 200 wide and 150 high.
const CRect TEST_RECT(10, 10, 210, 160);

// ------------------------------------------------------------ typed dispatch

struct Seen {
  std::vector<std::string> log;
  // Formats one log line, printf style. The format must match the argument types exactly, which is
  // why CPoint's LONG members are printed with %ld. A line longer than 255 characters is cut,
  // still with its terminator.
  void Add(const char* fmt, ...) {
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    log.push_back(buf);
  }
  // Looks for a whole line, not a part of one, at any position. Extra lines from messages the
  // system sends by itself therefore do no harm.
  bool Has(const std::string& s) const {
    for (const auto& l : log)
      if (l == s) return true;
    return false;
  }
};

// Carries two entries for the derived class to deal with: CTypedWnd has its own timer handler and
// none for keys, so the test can tell hiding from inheriting.
class CBaseWnd : public CWnd {
 public:
  Seen seen;

 protected:
  afx_msg void OnTimer(UINT nIDEvent) { seen.Add("base timer %u", nIDEvent); }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { seen.Add("base key %u %u %u", nChar, nRepCnt, nFlags); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CTypedWnd : public CBaseWnd {
 public:
  CString createName;
  DWORD createStyle = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // The CREATESTRUCT is only valid during the message, so the values are kept in members for the
    // test to read afterwards.
    createName = cs->lpszName;
    createStyle = (DWORD)cs->style;
    // The base class decides whether creation goes on: an answer of -1 to WM_CREATE would destroy
    // the window.
    return CBaseWnd::OnCreate(cs);
  }
  afx_msg void OnSize(UINT nType, int cx, int cy) { seen.Add("size %u %d %d", nType, cx, cy); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) { seen.Add("ldown %u %ld %ld", nFlags, point.x, point.y); }
  // The distance travels as an unsigned word in the high half of wParam. It must arrive signed:
  // (WORD)-120 is 65416 and has to be seen as -120 again.
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    seen.Add("wheel %u %d %ld %ld", nFlags, zDelta, pt.x, pt.y);
    return TRUE;
  }
  afx_msg void OnTimer(UINT nIDEvent) { seen.Add("derived timer %u", nIDEvent); }
  // Screen coordinates may be negative, left of the main monitor. An x of -1 is packed as 0xFFFF,
  // and reading it as 65535 would give HTCLIENT instead of HTCAPTION.
  afx_msg UINT OnNcHitTest(CPoint point) { return point.x < 0 ? HTCAPTION : HTCLIENT; }
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* cds) {
    // The data is printed as a string, so the sender has to include the terminator in the block.
    // The first number is 1 when there is no sending window.
    seen.Add("copydata %d %lu %s", pWnd == NULL, cds->dwData, (const char*)cds->lpData);
    return TRUE;
  }
  // The expected text "00001234" needs 32-bit pointers and a runtime library whose %p prints eight
  // hex digits without a prefix.
  afx_msg void OnActivateApp(BOOL bActive, HTASK hTask) { seen.Add("activateapp %d %p", bActive, (void*)hTask); }
  // Weighs the two parameters differently, so that swapping them shows: 4 and 5 give 4005, the
  // wrong way round 5004.
  afx_msg LRESULT OnAppMessage(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam * 1000 + lParam); }
  // Hit-test codes below zero (HTERROR, HTTRANSPARENT) must compare equal.
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // HTERROR is -2 and travels as the low word 0xFFFE. It has to be sign-extended to 0xFFFFFFFE
    // before it becomes a UINT; a plain 65534 would be logged as "other".
    seen.Add("setcursor %d %s %u", pWnd == this, nHitTest == (UINT)HTERROR ? "error" : "other", message);
    return TRUE;
  }
  afx_msg int OnMouseActivate(CWnd*, UINT nHitTest, UINT message) {
    // The same rule with HTTRANSPARENT, which is -1: the word 0xFFFF must reach the handler as
    // 0xFFFFFFFF.
    seen.Add("mouseactivate %s %u", nHitTest == (UINT)HTTRANSPARENT ? "transparent" : "other", message);
    return MA_NOACTIVATE;
  }
  DECLARE_MESSAGE_MAP()
};
// Lookup starts in this map and goes on to CBaseWnd's only when nothing matches, so WM_TIMER stops
// here while WM_KEYDOWN is found one level up.
BEGIN_MESSAGE_MAP(CTypedWnd, CBaseWnd)
  ON_WM_SETCURSOR()
  ON_WM_MOUSEACTIVATE()
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_NCHITTEST()
  ON_WM_COPYDATA()
  ON_WM_ACTIVATEAPP()
  ON_MESSAGE(WM_APP + 300, OnAppMessage)
END_MESSAGE_MAP()

TEST(MessageMapTest, HandlersReceiveTypedArguments) {
  CTypedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, NULL, "typed", WS_OVERLAPPEDWINDOW, TEST_RECT, NULL, 0));
  // The name was stored by OnCreate, so this also shows that the object was attached early enough
  // to receive WM_CREATE inside CreateEx.
  EXPECT_EQ("typed", std::string(wnd.createName));
  EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));

  // SIZE_MAXIMIZED is 2, and the low and high words of lParam are width and height, which gives
  // "size 2 640 480".
  wnd.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
  // MK_LBUTTON (1) and MK_SHIFT (4) add up to the 5 in the log. The negative x checks that the
  // coordinates are taken as signed words.
  wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7));
  wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, (WORD)-120), MAKELPARAM(300, -2));
  wnd.SendMessage(WM_TIMER, 42, 0);
  // The low word of lParam is the repeat count and the high word the flags: 3 and 0x1C, logged as
  // 3 and 28 after VK_RETURN, which is 13.
  wnd.SendMessage(WM_KEYDOWN, VK_RETURN, MAKELPARAM(3, 0x1C));
  wnd.SendMessage(WM_ACTIVATEAPP, TRUE, 0x1234);
  char text[] = "hello";
  // sizeof(text) is 6 and so covers the terminator that OnCopyData relies on when it prints the
  // text.
  COPYDATASTRUCT cds = {7, sizeof(text), text};
  // wParam names the sending window. With 0 the handler gets a NULL CWnd, and the log line starts
  // with 1.
  EXPECT_EQ(TRUE, wnd.SendMessage(WM_COPYDATA, 0, (LPARAM)&cds));
  EXPECT_EQ(HTCAPTION, (int)wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(-1, 1)));
  EXPECT_EQ(HTCLIENT, (int)wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(1, 1)));
  EXPECT_EQ(4005, wnd.SendMessage(WM_APP + 300, 4, 5));
  EXPECT_EQ(TRUE, wnd.SendMessage(WM_SETCURSOR, (WPARAM)wnd.m_hWnd, MAKELPARAM(HTERROR, WM_LBUTTONDOWN)));
  EXPECT_EQ(MA_NOACTIVATE,
            (int)wnd.SendMessage(WM_MOUSEACTIVATE, (WPARAM)wnd.m_hWnd, MAKELPARAM(HTTRANSPARENT, WM_RBUTTONDOWN)));

  const auto& s = wnd.seen;
  EXPECT_TRUE(s.Has("size 2 640 480"));
  EXPECT_TRUE(s.Has("ldown 5 -5 7"));
  EXPECT_TRUE(s.Has("wheel 8 -120 300 -2"));
  EXPECT_TRUE(s.Has("derived timer 42"));  // the derived entry hides the base one
  EXPECT_FALSE(s.Has("base timer 42"));
  EXPECT_TRUE(s.Has("base key 13 3 28"));  // an entry of the base map
  EXPECT_TRUE(s.Has("copydata 1 7 hello"));
  EXPECT_TRUE(s.Has("activateapp 1 00001234"));
  EXPECT_TRUE(s.Has("setcursor 1 error 513"));
  EXPECT_TRUE(s.Has("mouseactivate transparent 516"));

  // Unhandled messages get the default processing.
  wnd.SetWindowText("new title");
  CString title;
  wnd.GetWindowText(title);
  EXPECT_EQ("new title", std::string(title));
  EXPECT_TRUE(wnd.DestroyWindow());
  // Destroying the window also detaches it, so the object no longer holds a handle that the system
  // may give to another window.
  EXPECT_EQ(NULL, wnd.m_hWnd);
}

TEST(MessageMapTest, CreateMakesAChildWithTheLibraryClass) {
  CWnd parent, child;
  ASSERT_TRUE(parent.CreateEx(0, NULL, "parent", WS_OVERLAPPEDWINDOW, TEST_RECT, NULL, 0));
  // The style passed here has no WS_CHILD; Create has to add it, as the next check shows. The last
  // argument is the child's identifier, by which the parent finds it.
  ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 77));
  EXPECT_TRUE(child.GetStyle() & WS_CHILD);
  EXPECT_EQ(77, child.GetDlgCtrlID());
  // The lookup has to answer the very object that made the window, not a temporary wrapper around
  // the same handle.
  EXPECT_EQ(&child, parent.GetDlgItem(77));
  EXPECT_EQ(&parent, child.GetParent());
  char cls[64];
  ::GetClassNameA(child.m_hWnd, cls, sizeof(cls));
  // Without CS_DBLCLKS the system never sends double-click messages to a window. Only this one bit
  // is tested; the class may have others.
  EXPECT_TRUE(::GetClassLongA(child.m_hWnd, GCL_STYLE) & CS_DBLCLKS) << cls;
  // The program's own slot stays free.
  EXPECT_EQ(0, ::GetWindowLongPtrA(child.m_hWnd, GWLP_USERDATA));
  ::SetWindowLongPtrA(child.m_hWnd, GWLP_USERDATA, 10011);
  // The object is still found after the user data has been overwritten, so the link from handle to
  // object must be kept somewhere else.
  EXPECT_EQ(&child, CWnd::FromHandlePermanent(child.m_hWnd));
  parent.DestroyWindow();
  EXPECT_EQ(NULL, child.m_hWnd);  // destroyed with its parent and detached

  // Registered classes are made once per set of attributes.
  HCURSOR arrow = ::LoadCursorA(NULL, IDC_ARROW);
  // The names are compared as text. cls1 is held across the next registration, so a name buffer
  // shared by all calls would make cls1 and cls2 equal and fail below.
  LPCSTR cls1 = AfxRegisterWndClass(CS_SAVEBITS);
  LPCSTR cls2 = AfxRegisterWndClass(CS_DBLCLKS, arrow);
  EXPECT_STREQ(cls1, AfxRegisterWndClass(CS_SAVEBITS));
  EXPECT_STRNE(cls1, cls2);
  CWnd popup;
  ASSERT_TRUE(popup.CreateEx(0, cls2, NULL, WS_POPUP, TEST_RECT, NULL, 0));
  // An exact comparison, unlike the bit test above: a class registered on request has the
  // requested style and nothing added.
  EXPECT_EQ((DWORD)CS_DBLCLKS, ::GetClassLongA(popup.m_hWnd, GCL_STYLE));
  popup.DestroyWindow();
}

// A window made from a dialog template is attached by the creation hook
// too, so that WM_CREATE reaches its object (the dialogs rely on it).
class CTemplateWnd : public CWnd {
 public:
  // Starts at -1, so that a WM_CREATE that never reached the object differs from any real width.
  int createCx = -1;
  bool initDialogSeen = false;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    createCx = cs->cx;
    return CWnd::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTemplateWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

INT_PTR CALLBACK TemplateDlgProc(HWND hWnd, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    // The object must already be in the permanent map when WM_INITDIALOG comes. The cast holds
    // because this procedure is only given to the dialog that belongs to a CTemplateWnd.
    if (auto* wnd = static_cast<CTemplateWnd*>(CWnd::FromHandlePermanent(hWnd))) wnd->initDialogSeen = true;
    // TRUE lets the system set the initial focus itself.
    return TRUE;
  }
  return FALSE;
}

TEST(MessageMapTest, DialogTemplatesAttachThroughTheCreationHook) {
  // A dialog template in memory: the header must be followed directly by the menu, class and title
  // fields. A zero word in each means no menu, the standard dialog class and an empty title. The
  // item count is zero too, so no controls follow.
  struct {
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
  } tmpl = {};
  tmpl.dlg.style = WS_POPUP | DS_MODALFRAME;
  // These are dialog units, converted to pixels by the system, so the test below only asks for a
  // width above zero.
  tmpl.dlg.cx = 100;
  tmpl.dlg.cy = 50;
  CTemplateWnd wnd;
  // The hook ties the next window created to wnd. It must be set directly before the creating call
  // and taken off directly after it, or some other window could be attached instead.
  AfxHookWindowCreate(&wnd);
  HWND hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(NULL), &tmpl.dlg, NULL, TemplateDlgProc, 0);
  // Unhooking comes before the ASSERT on the handle: a failed ASSERT leaves the test at once and
  // would leave the hook pending, pointing at a local object that is gone.
  EXPECT_TRUE(AfxUnhookWindowCreate());
  ASSERT_TRUE(hWnd);
  EXPECT_EQ(hWnd, wnd.m_hWnd);
  EXPECT_GT(wnd.createCx, 0);
  EXPECT_TRUE(wnd.initDialogSeen);  // default processing reaches the dialog procedure
  wnd.DestroyWindow();
  EXPECT_EQ(NULL, wnd.m_hWnd);
}

// ------------------------------------------------------------ command routing

class CCmdFrame : public CFrameWnd {
 public:
  // The list belongs to the test. It must be set before a command arrives, because the handlers
  // write through it directly.
  std::vector<UINT>* commands = nullptr;
  NMHDR lastNotify = {};
  bool* deleted = nullptr;
  // Reports the deletion through a flag outside the object, since no member can be read once the
  // frame is gone.
  ~CCmdFrame() override {
    if (deleted) *deleted = true;
  }

 protected:
  afx_msg void OnOne() { commands->push_back(101); }
  afx_msg void OnRange(UINT nID) { commands->push_back(nID); }
  afx_msg void OnClicked() { commands->push_back(102); }
  // The value written to *pResult becomes the answer of the WM_NOTIFY message, so the sender sees
  // 55.
  afx_msg void OnClick(NMHDR* pNMHDR, LRESULT* pResult) {
    // The structure belongs to the sender and is only good during the call, hence the copy.
    lastNotify = *pNMHDR;
    *pResult = 55;
  }
  DECLARE_MESSAGE_MAP()
};
// Both ends of the range count: 110 and 119 are handled, 120 is not. The test sends 115 and 120 to
// see either side.
BEGIN_MESSAGE_MAP(CCmdFrame, CFrameWnd)
  ON_COMMAND(101, OnOne)
  ON_COMMAND_RANGE(110, 119, OnRange)
  ON_BN_CLICKED(102, OnClicked)
  ON_NOTIFY(NM_CLICK, 103, OnClick)
END_MESSAGE_MAP()

TEST(CommandRoutingTest, CommandsReachFrameThenApplication) {
  std::vector<UINT> got;
  bool deleted = false;
  // The frame has to come from new, because it deletes itself when its window is destroyed.
  CCmdFrame* frame = new CCmdFrame;
  frame->commands = &got;
  frame->deleted = &deleted;
  ASSERT_TRUE(frame->Create(NULL, "commands", WS_OVERLAPPEDWINDOW));
  CWnd button;
  ASSERT_TRUE(button.Create("BUTTON", "b", WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), frame, 102));

  theApp.commands.clear();
  frame->SendMessage(WM_COMMAND, 101, 0);
  frame->SendMessage(WM_COMMAND, 115, 0);
  frame->SendMessage(WM_COMMAND, 120, 0);  // nobody handles it
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(200, 1), 0);  // accelerator: routed to the application
  // BN_CLICKED is 0, so wParam here equals the plain 102 of the next message. Only lParam, the
  // button's handle, tells a control from a menu command.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(102, BN_CLICKED), (LPARAM)button.m_hWnd);
  frame->SendMessage(WM_COMMAND, 102, 0);  // posted by a skinned button: same handler
  // The order shows the routing: 120 left no trace, and 200 is missing here because the frame has
  // no entry for it and it went on to theApp.
  EXPECT_EQ((std::vector<UINT>{101, 115, 102, 102}), got);
  EXPECT_EQ((std::vector<UINT>{200}), theApp.commands);

  NMHDR hdr = {button.m_hWnd, 103, (UINT)NM_CLICK};
  EXPECT_EQ(55, frame->SendMessage(WM_NOTIFY, 103, (LPARAM)&hdr));
  EXPECT_EQ(103u, (UINT)frame->lastNotify.idFrom);

  // A button click made by the system arrives the same way.
  button.SendMessage(BM_CLICK);
  EXPECT_EQ(102u, got.back());

  // From here on the frame pointer is dangling; only the flag may be looked at.
  frame->DestroyWindow();
  EXPECT_TRUE(deleted);  // frames delete themselves
}

// --------------------------------------------------------- registered message

const UINT g_changeThemeMsg = ::RegisterWindowMessageA("VekoFrameworkTestMsg");

class CRegWnd : public CWnd {
 public:
  WPARAM got = 0;

 protected:
  afx_msg LRESULT OnChangeTheme(WPARAM wParam, LPARAM) {
    got = wParam;
    return 77;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRegWnd, CWnd)
  ON_REGISTERED_MESSAGE(g_changeThemeMsg, OnChangeTheme)
END_MESSAGE_MAP()

TEST(MessageMapTest, RegisteredMessageFindsItsHandler) {
  // Registered messages lie between 0xC000 and 0xFFFF and are numbered by the system at run time,
  // so the map entry refers to a variable, not a constant. A failed registration gives 0 and stops
  // the test here.
  ASSERT_GE(g_changeThemeMsg, 0xC000u);
  CRegWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, NULL, NULL, WS_POPUP, TEST_RECT, NULL, 0));
  EXPECT_EQ(77, wnd.SendMessage(g_changeThemeMsg, 9, 0));
  EXPECT_EQ(9u, wnd.got);
  // A second registered message that the map does not list. The handler must not take it just
  // because it lies in the same range, so got stays at 9.
  UINT other = ::RegisterWindowMessageA("VekoFrameworkOtherMsg");
  EXPECT_EQ(0, wnd.SendMessage(other, 1, 0));  // default processing
  EXPECT_EQ(9u, wnd.got);
  wnd.DestroyWindow();
}

// ----------------------------------------------------------------- reflection

class COwnerDrawButton : public CWnd {
 public:
  int drawn = 0;
  UINT drawnId = 0;
  // Starts at 99, which is no CTLCOLOR_ code, so an unset value cannot pass for CTLCOLOR_BTN.
  UINT colourType = 99;
  // Kept as a member because the system goes on using the handle after CtlColor has returned it; a
  // brush local to the handler would already be deleted.
  CBrush brush;
  // The answer of OnReflectedClick: true ends the click at the button, false lets the parent's own
  // handler have it as well.
  bool reflectOnly = true;
  int clicked = 0;
  LRESULT notifyResult = 0;
  COwnerDrawButton() { brush.CreateSolidBrush(RGB(1, 2, 3)); }

 protected:
  afx_msg void DrawItem(LPDRAWITEMSTRUCT dis) {
    ++drawn;
    drawnId = dis->CtlID;
  }
  afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    colourType = nCtlColor;
    return (HBRUSH)brush.GetSafeHandle();
  }
  afx_msg BOOL OnReflectedClick() {
    ++clicked;
    return reflectOnly;
  }
  afx_msg void OnReflectedNotify(NMHDR*, LRESULT* pResult) { *pResult = 31; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerDrawButton, CWnd)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnReflectedClick)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnReflectedNotify)
END_MESSAGE_MAP()

class CReflectParent : public CWnd {
 public:
  CBrush brush;
  int parentClicked = 0;
  CReflectParent() { brush.CreateSolidBrush(RGB(9, 9, 9)); }

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The base class offers the message to the child by reflection. When the child has no handler,
    // the brush that comes back is only the default one.
    HBRUSH hbr = CWnd::OnCtlColor(pDC, pWnd, nCtlColor);  // the child first
    // Tells a brush chosen by the child from the default by asking the system for its default and
    // comparing handles. The question is put as WM_CTLCOLORBTN whatever nCtlColor is, which fits
    // the two buttons used here.
    if (hbr && hbr != (HBRUSH)::DefWindowProcA(m_hWnd, WM_CTLCOLORBTN, (WPARAM)pDC->m_hDC, (LPARAM)pWnd->m_hWnd))
      return hbr;
    // Reached when the child made no choice of its own, as with the plain button in the test.
    return (HBRUSH)brush.GetSafeHandle();
  }
  afx_msg void OnClicked() { ++parentClicked; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(5, OnClicked)
END_MESSAGE_MAP()

TEST(ReflectionTest, OwnerDrawColourAndNotificationsReachTheChild) {
  CReflectParent parent;
  ASSERT_TRUE(parent.CreateEx(WS_EX_TOOLWINDOW, NULL, "reflect", WS_POPUP, TEST_RECT, NULL, 0));
  COwnerDrawButton button;
  ASSERT_TRUE(button.Create("BUTTON", "", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, 5));
  CWnd plain;  // a child without reflection handlers
  ASSERT_TRUE(plain.Create("BUTTON", "", WS_VISIBLE | BS_PUSHBUTTON, CRect(50, 0, 90, 20), &parent, 6));

  // The system button asks its parent to draw it.
  parent.ShowWindow(SW_SHOWNOACTIVATE);
  // UpdateWindow paints without waiting for the loop, and Drain then handles the painting still
  // pending, so the draw count is settled before it is read.
  parent.UpdateWindow();
  Drain();
  // The system may ask for drawing more than once while the window appears, so only a lower bound
  // is certain.
  EXPECT_GE(button.drawn, 1);
  EXPECT_EQ(5u, button.drawnId);

  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = 5;
  dis.hwndItem = button.m_hWnd;
  // The number of real draws is not fixed, so the hand-made message below is measured against the
  // count just before it.
  int before = button.drawn;
  EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, 5, (LPARAM)&dis));
  EXPECT_EQ(before + 1, button.drawn);

  CClientDC dc(&button);
  // The handle of the child's brush travels back as the message result, through the parent's
  // OnCtlColor and unchanged by it.
  EXPECT_EQ((LRESULT)button.brush.GetSafeHandle(),
            parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)button.m_hWnd));
  EXPECT_EQ((UINT)CTLCOLOR_BTN, button.colourType);
  EXPECT_EQ((LRESULT)parent.brush.GetSafeHandle(),
            parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)plain.m_hWnd));

  // A reflected notification handled by the child stays there unless the
  // child lets it go on.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), (LPARAM)button.m_hWnd);
  EXPECT_EQ(1, button.clicked);
  EXPECT_EQ(0, parent.parentClicked);
  // From now on the child counts the click but lets it pass, so the same message raises both
  // counters.
  button.reflectOnly = false;
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), (LPARAM)button.m_hWnd);
  EXPECT_EQ(2, button.clicked);
  EXPECT_EQ(1, parent.parentClicked);

  NMHDR hdr = {button.m_hWnd, 5, (UINT)NM_CUSTOMDRAW};
  EXPECT_EQ(31, parent.SendMessage(WM_NOTIFY, 5, (LPARAM)&hdr));
  parent.DestroyWindow();
}

// ------------------------------------------- subclassing and the handle map

int g_originalCalls = 0;
// Stands for a window procedure that knows nothing of the library. WM_APP + 2 gives a result
// DefWindowProc would not, so a test can see that this code was reached.
LRESULT CALLBACK OriginalProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP + 2) {
    ++g_originalCalls;
    return 222;
  }
  return ::DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND MakeForeignWindow() {
  // A class name can be registered only once in a process, so the atom is kept between calls. If
  // registration fails it stays 0, window creation fails as well, and the callers' ASSERT on the
  // handle reports it.
  static ATOM atom = 0;
  if (!atom) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OriginalProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "VekoForeignTestClass";
    atom = ::RegisterClassA(&wc);
  }
  return ::CreateWindowExA(0, "VekoForeignTestClass", "foreign", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                           ::GetModuleHandleA(NULL), NULL);
}

class CSubclassWnd : public CWnd {
 public:
  // Counts calls of PreSubclassWindow, which must come exactly once for one successful
  // SubclassWindow.
  int presubclassed = 0;
  int handled = 0;
  void PreSubclassWindow() override { ++presubclassed; }

 protected:
  afx_msg LRESULT OnApp1(WPARAM, LPARAM) {
    ++handled;
    return 111;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSubclassWnd, CWnd)
  ON_MESSAGE(WM_APP + 1, OnApp1)
END_MESSAGE_MAP()

TEST(SubclassTest, AWindowMadeElsewhereGoesThroughTheMap) {
  HWND hWnd = MakeForeignWindow();
  ASSERT_TRUE(hWnd);
  ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 4242);
  // The counter is global, so it is set back to keep the expected value independent of what ran
  // before.
  g_originalCalls = 0;
  {
    // The inner scope ends the object's life before the window's, so that the check after it can
    // show the window still exists.
    CSubclassWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(1, wnd.presubclassed);
    // The temporary is refused and destroyed within this statement. Its destructor must leave the
    // window and wnd's link to it alone, which the next messages confirm.
    EXPECT_FALSE(CSubclassWnd().SubclassWindow(hWnd));  // one object per window
    EXPECT_EQ(111, ::SendMessageA(hWnd, WM_APP + 1, 0, 0));
    EXPECT_EQ(222, ::SendMessageA(hWnd, WM_APP + 2, 0, 0));  // unhandled: the original procedure
    EXPECT_EQ(1, g_originalCalls);
    // The value set before subclassing is still there, so attaching an object must not use the
    // window's user data.
    EXPECT_EQ(4242, ::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    EXPECT_EQ(hWnd, wnd.UnsubclassWindow());
    EXPECT_EQ((LONG_PTR)OriginalProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    // The original procedure is back and passes WM_APP + 1 to DefWindowProc, which answers 0; the
    // object's count therefore stays at 1.
    EXPECT_EQ(0, ::SendMessageA(hWnd, WM_APP + 1, 0, 0));
    EXPECT_EQ(1, wnd.handled);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  }
  EXPECT_TRUE(::IsWindow(hWnd));  // an unsubclassed window outlives the object
  ::DestroyWindow(hWnd);
}

TEST(HandleMapTest, ForeignWindowsGetTemporaryObjects) {
  HWND hWnd = MakeForeignWindow();
  ASSERT_TRUE(hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  // The library owns this object. The caller must neither delete it nor keep the pointer past the
  // next clearing of the temporary maps.
  CWnd* temp = CWnd::FromHandle(hWnd);
  ASSERT_NE(nullptr, temp);
  EXPECT_EQ(hWnd, temp->m_hWnd);
  EXPECT_EQ(temp, CWnd::FromHandle(hWnd));  // the same until idle time
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  // A temporary object does not take the window's messages.
  EXPECT_NE((LONG_PTR)AfxWndProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
  // After this call temp is dangling and is not used again.
  AfxDeleteTempMaps();
  EXPECT_TRUE(::IsWindow(hWnd));  // freeing it leaves the window alone
  // Only the handle is compared this time, not the pointer: the new object may or may not land at
  // the old address, so neither result would prove anything.
  CWnd* again = CWnd::FromHandle(hWnd);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ(hWnd, again->m_hWnd);

  // Once an object is attached, lookups answer it.
  CSubclassWnd wnd;
  // The temporary object from the lookup above still exists at this point. The attached one must
  // win over it in later lookups.
  ASSERT_TRUE(wnd.SubclassWindow(hWnd));
  EXPECT_EQ(&wnd, CWnd::FromHandle(hWnd));
  CWnd* null = nullptr;
  EXPECT_EQ(NULL, null->GetSafeHwnd());
  wnd.DestroyWindow();
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  AfxDeleteTempMaps();
}

// --------------------------------------------------- the loop and its walk

class CWalkWnd : public CWnd {
 public:
  // Shared by all the windows of one test, so it records the order between them. It must be set
  // before a key message arrives.
  std::vector<std::string>* order = nullptr;
  std::string name;
  // Returned for every message, not only for keys. TRUE means the message is used up: the walk
  // stops and nothing is dispatched.
  bool eat = false;
  int keys = 0;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Only keys are logged, since painting and timer messages take the same path and would mix
    // into the order.
    if (pMsg->message == WM_KEYDOWN) order->push_back(name);
    return eat;
  }

 protected:
  afx_msg void OnKeyDown(UINT, UINT, UINT) { ++keys; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CWalkWnd, CWnd)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// Pumps through the application's loop step until nothing is queued.
void PumpAll() {
  MSG msg;
  // Only looks at the queue, because PumpMessage fetches the message itself and would wait forever
  // on an empty queue. A quit message is left in place, and 200 rounds are the limit.
  for (int i = 0; i < 200 && ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT; ++i)
    theApp.PumpMessage();
}

TEST(LoopTest, PreTranslateWalksFromTargetUpToTheMainWindow) {
  std::vector<std::string> order;
  CWalkWnd main, child, grandchild, popup;
  for (CWalkWnd* w : {&main, &child, &grandchild, &popup}) w->order = &order;
  main.name = "main";
  child.name = "child";
  grandchild.name = "grandchild";
  popup.name = "popup";
  ASSERT_TRUE(main.CreateEx(0, NULL, "main", WS_OVERLAPPEDWINDOW, TEST_RECT, NULL, 0));
  ASSERT_TRUE(child.Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 100, 100), &main, 1));
  ASSERT_TRUE(grandchild.Create(NULL, NULL, WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));
  // A popup owned by the main window: the walk goes through its owner.
  ASSERT_TRUE(popup.CreateEx(0, NULL, NULL, WS_POPUP, TEST_RECT, &main, 0));
  // The walk ends at the main window, so it has to be known before the first key is pumped.
  theApp.m_pMainWnd = &main;
  Drain();

  // Posted, not sent: a sent message goes directly to the window procedure and would never pass
  // PreTranslateMessage.
  grandchild.PostMessage(WM_KEYDOWN, 'A', 1);
  PumpAll();
  EXPECT_EQ((std::vector<std::string>{"grandchild", "child", "main"}), order);
  EXPECT_EQ(1, grandchild.keys);

  order.clear();
  child.eat = true;  // translated by the child: never dispatched
  grandchild.PostMessage(WM_KEYDOWN, 'B', 1);
  PumpAll();
  // main is missing because the child ended the walk. The key count stays at 1, since the second
  // key was never dispatched.
  EXPECT_EQ((std::vector<std::string>{"grandchild", "child"}), order);
  EXPECT_EQ(1, grandchild.keys);

  order.clear();
  popup.PostMessage(WM_KEYDOWN, 'C', 1);
  PumpAll();
  // child.eat is still true here but has no effect, as the child does not lie between the popup
  // and its owner.
  EXPECT_EQ((std::vector<std::string>{"popup", "main"}), order);
  EXPECT_EQ(1, popup.keys);

  // theApp outlives these local windows, so the pointer is cleared first. Destroying a window that
  // is still the main window is what ends Run, as the next test shows, and no loop is running
  // here.
  theApp.m_pMainWnd = NULL;
  popup.DestroyWindow();
  main.DestroyWindow();
}

// Closes itself from a timer, so that the loop has idle time first.
class CClosingFrame : public CFrameWnd {
 public:
  bool* deleted = nullptr;
  // Writes without a check, so the flag must be set before the frame can be destroyed.
  ~CClosingFrame() override { *deleted = true; }

 protected:
  afx_msg void OnTimer(UINT nIDEvent) {
    // A timer repeats until it is killed; stopping it first keeps the close request to a single
    // one.
    KillTimer(nIDEvent);
    PostMessage(WM_CLOSE);
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CClosingFrame, CFrameWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(LoopTest, DestroyingTheMainWindowEndsRun) {
  bool deleted = false;
  CClosingFrame* frame = new CClosingFrame;
  frame->deleted = &deleted;
  ASSERT_TRUE(frame->Create(NULL, "main frame", WS_OVERLAPPEDWINDOW));
  theApp.m_pMainWnd = frame;
  theApp.idleCalls = 0;
  // For 30 milliseconds the queue has time to run empty, which gives the loop a reason to call
  // OnIdle before the frame closes.
  frame->SetTimer(1, 30);
  // The frame closes, deletes itself and clears theApp.m_pMainWnd while Run is still working, so
  // the frame pointer must not be used afterwards.
  int code = theApp.Run();
  EXPECT_EQ(0, code);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(nullptr, theApp.m_pMainWnd);
  EXPECT_GE(theApp.idleCalls, 1);
  MSG msg;
  EXPECT_FALSE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE));  // the quit was taken by Run
}

// A modal loop ended from a timer; keys posted meanwhile take the walk.
class CModalWnd : public CWalkWnd {
 public:
  // Chooses how the timer ends the loop: false through EndModalLoop(5), true through a quit
  // message with code 3.
  bool quit = false;
  int kicks = 0;

 protected:
  afx_msg void OnTimer(UINT nIDEvent) {
    KillTimer(nIDEvent);
    if (quit) ::PostQuitMessage(3);
    else EndModalLoop(5);
  }
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    ++kicks;
    // FALSE asks for no further idle round, so the loop goes back to waiting for messages.
    return FALSE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CModalWnd, CWalkWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(LoopTest, ModalLoopRunsUntilEndModalLoopAndHandsBackAQuit) {
  std::vector<std::string> order;
  CWalkWnd main;
  main.order = &order;
  main.name = "main";
  ASSERT_TRUE(main.CreateEx(0, NULL, "main", WS_OVERLAPPEDWINDOW, TEST_RECT, NULL, 0));
  theApp.m_pMainWnd = &main;
  CModalWnd modal;
  modal.order = &order;
  modal.name = "modal";
  ASSERT_TRUE(modal.CreateEx(0, NULL, NULL, WS_POPUP, TEST_RECT, &main, 0));
  Drain();

  // Posted before the loop starts, the key waits in the queue and is the loop's to fetch, which
  // proves that a modal loop makes the same walk.
  modal.PostMessage(WM_KEYDOWN, 'A', 1);
  modal.SetTimer(1, 30);
  EXPECT_EQ(5, modal.RunModalLoop());
  EXPECT_EQ((std::vector<std::string>{"modal", "main"}), order);  // walked to the owner
  EXPECT_GE(modal.kicks, 1);

  modal.quit = true;
  modal.SetTimer(2, 30);
  // A quit message is meant for the outermost loop. The modal loop ends with -1 and posts it again
  // with its code, so the 3 is still there to read.
  EXPECT_EQ(-1, modal.RunModalLoop());
  MSG msg;
  // PM_REMOVE matters here: a quit left in the queue would end the loop of a later test at once.
  ASSERT_TRUE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE));  // posted again for the outer loop
  EXPECT_EQ(3u, msg.wParam);

  theApp.m_pMainWnd = NULL;
  modal.DestroyWindow();
  main.DestroyWindow();
}

// -------------------------------------------------------------------- profile

void DeleteTree(HKEY root, const char* path) {
  HKEY hKey;
  // A key that does not exist is no error; there is nothing to delete. SetUp counts on this on a
  // first run.
  if (::RegOpenKeyExA(root, path, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) return;
  char name[256];
  for (;;) {
    // The call overwrites n with the length of the name, so it has to be set to the buffer size
    // again in each round.
    DWORD n = sizeof(name);
    // The index stays 0 because the recursive call removes the key it finds and the next one moves
    // up. With keys A and B, the first round deletes A and the second finds B at 0.
    if (::RegEnumKeyExA(hKey, 0, name, &n, NULL, NULL, NULL, NULL) != ERROR_SUCCESS) break;
    std::string sub = std::string(path) + "\\" + name;
    // RegDeleteKey refuses a key that still has subkeys, so the children go first.
    DeleteTree(root, sub.c_str());
  }
  ::RegCloseKey(hKey);
  ::RegDeleteKeyA(root, path);
}

// Reads a value without the profile functions, so that they are not checked against themselves.
// Failures come back as marker texts, which let a test tell a missing key from a missing value.
std::string ReadRaw(const char* path, const char* value) {
  HKEY hKey;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) return "<no key>";
  char buf[256] = {0};
  // One byte less than the buffer is offered, so the last zero remains as a terminator even if the
  // stored text has none.
  DWORD size = sizeof(buf) - 1, type = 0;
  LONG rc = ::RegQueryValueExA(hKey, value, NULL, &type, (LPBYTE)buf, &size);
  ::RegCloseKey(hKey);
  if (rc != ERROR_SUCCESS) return "<no value>";
  // Numbers are returned as decimal text, so a stored 3 compares equal to "3".
  if (type == REG_DWORD) return std::to_string(*(DWORD*)buf);
  return buf;
}

// The profile under a registry root of this process's own: other tests
// running beside it keep their keys under Software\VekoTest too.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char root[64];
    wsprintfA(root, "Software\\VekoTest\\Framework%lu", ::GetCurrentProcessId());
    m_root = root;
    // Process numbers are used again, so keys left by an earlier run that was cut short may lie
    // under the same name.
    DeleteTree(HKEY_CURRENT_USER, m_root.c_str());
    // theApp is shared by all the tests, so what SetRegistryKey may change is noted here and put
    // back in TearDown.
    savedKey = theApp.m_pszRegistryKey;
    savedProfile = theApp.m_pszProfileName;
    // sizeof counts the terminator, so "Software\\" gives 10 - 1 = 9 characters to cut off. For
    // process 123 the key is VekoTest\Framework123\Game; SetRegistryKey adds the Software part
    // itself, which is why Raw finds the values under m_root.
    m_key = m_root.substr(sizeof "Software\\" - 1) + "\\Game";
    theApp.SetRegistryKey(m_key.c_str());
  }
  void TearDown() override {
    theApp.m_pszRegistryKey = savedKey;
    theApp.m_pszProfileName = savedProfile;
    DeleteTree(HKEY_CURRENT_USER, m_root.c_str());
  }
  // A value of the application's key, read straight from the registry.
  std::string Raw(const std::string& sub, const char* value) { return ReadRaw((m_root + "\\Game\\" + sub).c_str(), value); }
  std::string m_root, m_key;
  LPCSTR savedKey = nullptr;
  LPCSTR savedProfile = nullptr;
};

TEST_F(ProfileTest, ValuesRoundTripUnderTheApplicationKey) {
  EXPECT_STREQ("VekoFrameworkTest", theApp.m_pszProfileName);
  EXPECT_TRUE(theApp.WriteProfileInt("Settings", "PlayMusicMode", 3));
  // The bytes above 0x7F must come back exactly as written, with no conversion on the way.
  EXPECT_TRUE(theApp.WriteProfileString("Settings", "Name", "\xd6\xd0\xce\xc4"));
  EXPECT_TRUE(theApp.WriteProfileString("", "Path", "C:\\games"));
  EXPECT_EQ(3u, theApp.GetProfileInt("Settings", "PlayMusicMode", 0));
  EXPECT_EQ("\xd6\xd0\xce\xc4", std::string(theApp.GetProfileString("Settings", "Name")));
  EXPECT_EQ("C:\\games", std::string(theApp.GetProfileString("", "Path")));
  // Where the values are: the application key and its sections.
  EXPECT_EQ("3", Raw("VekoFrameworkTest\\Settings", "PlayMusicMode"));
  EXPECT_EQ("C:\\games", Raw("VekoFrameworkTest", "Path"));

  // Missing values answer the defaults.
  EXPECT_EQ(9u, theApp.GetProfileInt("Settings", "Missing", 9));
  EXPECT_EQ("dflt", std::string(theApp.GetProfileString("Nowhere", "Missing", "dflt")));
  EXPECT_TRUE(theApp.GetProfileString("Nowhere", "Missing").IsEmpty());

  // The profile name can be swapped for a while.
  LPCSTR own = theApp.m_pszProfileName;
  theApp.m_pszProfileName = "Share";
  EXPECT_TRUE(theApp.WriteProfileString("URL", "Home", "http://example.invalid/"));
  EXPECT_EQ("http://example.invalid/", std::string(theApp.GetProfileString("URL", "Home")));
  theApp.m_pszProfileName = own;
  // The value lies under Share, so with the program's own name back in place it is not found.
  EXPECT_TRUE(theApp.GetProfileString("URL", "Home").IsEmpty());
  EXPECT_EQ("http://example.invalid/", Raw("Share\\URL", "Home"));

  // Removing an entry, then a section.
  EXPECT_TRUE(theApp.WriteProfileString("Settings", "Name", NULL));
  EXPECT_EQ("x", std::string(theApp.GetProfileString("Settings", "Name", "x")));
  // Without an entry name the whole section is removed, so the raw read finds no key at all
  // instead of a key with no value.
  EXPECT_TRUE(theApp.WriteProfileString("Settings", NULL, NULL));
  EXPECT_EQ("<no key>", Raw("VekoFrameworkTest\\Settings", "PlayMusicMode"));
}

TEST_F(ProfileTest, OddStoredValuesAreReadSafely) {
  // SetUp has just emptied the tree, so the section does not exist yet and GetSectionKey has to
  // create it. The caller closes the handle.
  HKEY hKey = theApp.GetSectionKey("Odd");
  ASSERT_TRUE(hKey);
  // 100000 characters are far more than a fixed buffer would hold, so the reader must ask for the
  // size. The terminator is stored as well, hence the + 1 below.
  std::string big(100000, 'v');
  ::RegSetValueExA(hKey, "Big", 0, REG_SZ, (const BYTE*)big.c_str(), (DWORD)big.size() + 1);
  const char raw[4] = {'a', 'b', 'c', 'd'};  // no terminator stored
  ::RegSetValueExA(hKey, "Unterminated", 0, REG_SZ, (const BYTE*)raw, sizeof(raw));
  DWORD number = 5;
  ::RegSetValueExA(hKey, "Number", 0, REG_DWORD, (const BYTE*)&number, sizeof(number));
  ::RegSetValueExA(hKey, "Text", 0, REG_SZ, (const BYTE*)"12", 3);
  ::RegSetValueExA(hKey, "Short", 0, REG_BINARY, (const BYTE*)"\x01\x02", 2);
  ::RegCloseKey(hKey);

  EXPECT_EQ(big, std::string(theApp.GetProfileString("Odd", "Big")));
  EXPECT_EQ("abcd", std::string(theApp.GetProfileString("Odd", "Unterminated")));
  // A stored number is not turned into text: the default comes back, not "5".
  EXPECT_EQ("dflt", std::string(theApp.GetProfileString("Odd", "Number", "dflt")));
  EXPECT_EQ(5u, theApp.GetProfileInt("Odd", "Number", 0));
  EXPECT_EQ(7u, theApp.GetProfileInt("Odd", "Text", 7));   // not a number value
  EXPECT_EQ(7u, theApp.GetProfileInt("Odd", "Short", 7));  // wrong size
  // GetProfileBinary allocates the block with new[] and hands it over; the caller releases it with
  // delete[].
  LPBYTE data = NULL;
  UINT bytes = 0;
  ASSERT_TRUE(theApp.GetProfileBinary("Odd", "Short", &data, &bytes));
  EXPECT_EQ(2u, bytes);
  delete[] data;
}

// ----------------------------------------------------------------- exceptions

class CThrowingWnd : public CWnd {
 public:
  // Must be set before CreateEx, because WM_CREATE arrives during that call.
  bool failCreate = false;
  int after = 0;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT) {
    if (failCreate) throw std::runtime_error("create failed on purpose");
    return 0;
  }
  afx_msg LRESULT OnThrowStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed on purpose"); }
  // Needs no return value, since AfxThrowResourceException does not come back.
  afx_msg LRESULT OnThrowLibrary(WPARAM, LPARAM) { AfxThrowResourceException(); }
  afx_msg LRESULT OnFine(WPARAM, LPARAM) { return ++after; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
  ON_WM_CREATE()
  ON_MESSAGE(WM_APP + 10, OnThrowStd)
  ON_MESSAGE(WM_APP + 11, OnThrowLibrary)
  ON_MESSAGE(WM_APP + 12, OnFine)
END_MESSAGE_MAP()

std::string ReadLog() {
  // A relative name, so the log is looked for in the current directory. If it cannot be opened the
  // result is empty and the searches in the test fail.
  std::ifstream in("Mahjong.log", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ExceptionTest, AnExceptionInAHandlerIsLoggedAndContained) {
  CThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, NULL, NULL, WS_POPUP, TEST_RECT, NULL, 0));
  // The exception has to be caught inside the window procedure, because it must not pass through
  // the system code that called it. The sender then simply gets 0.
  EXPECT_EQ(0, wnd.SendMessage(WM_APP + 10));
  EXPECT_EQ(0, wnd.SendMessage(WM_APP + 11));
  EXPECT_EQ(1, wnd.SendMessage(WM_APP + 12));  // the window goes on working
  wnd.DestroyWindow();

  CThrowingWnd failing;
  failing.failCreate = true;
  // An exception in OnCreate counts as a refused creation: CreateEx answers FALSE and the object
  // keeps no handle.
  EXPECT_FALSE(failing.CreateEx(0, NULL, NULL, WS_POPUP, TEST_RECT, NULL, 0));
  EXPECT_EQ(NULL, failing.m_hWnd);

  std::string log = ReadLog();
  EXPECT_NE(std::string::npos, log.find("handler failed on purpose"));
  EXPECT_NE(std::string::npos, log.find("create failed on purpose"));
  EXPECT_NE(std::string::npos, log.find("resource"));
}

// ---------------------------------------------------------------------- GDI

COLORREF Px(CDC& dc, int x, int y) { return dc.GetPixel(x, y) & 0xFFFFFF; }

TEST(GdiTest, DrawingIntoAMemoryDCReadsBackPixelByPixel) {
  CClientDC screen(NULL);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  // Made to match the screen and not mem: a new memory DC holds a 1 by 1 monochrome bitmap, and a
  // bitmap compatible with that would have no colours.
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 8, 8));
  // The first bitmap is kept to be selected again at the end, since a bitmap cannot be deleted
  // while a DC holds it.
  CBitmap* old = mem.SelectObject(&bmp);
  ASSERT_NE(nullptr, old);

  const COLORREF COLOUR_RED = RGB(255, 0, 0), COLOUR_BLUE = RGB(0, 0, 255), COLOUR_WHITE = RGB(255, 255, 255),
                 COLOUR_BLACK = RGB(0, 0, 0), COLOUR_GREEN = RGB(0, 255, 0);
  mem.FillSolidRect(0, 0, 8, 8, COLOUR_RED);
  // White goes to the top and left edges, black to the bottom and right. Black also wins the
  // corners at the top right and bottom left, as the picture below shows.
  mem.Draw3dRect(CRect(0, 0, 8, 8), COLOUR_WHITE, COLOUR_BLACK);
  // The clipping set next is undone by RestoreDC; without that the green line at row 6 would be
  // clipped away completely.
  int saved = mem.SaveDC();
  // The right and lower limits do not belong to the area, so 2 to 4 leaves columns and rows 2 and
  // 3.
  mem.IntersectClipRect(2, 2, 4, 4);
  CBrush blue(COLOUR_BLUE);
  mem.FillRect(CRect(1, 1, 7, 7), &blue);  // clipped to 2..3
  mem.RestoreDC(saved);
  CPen green(PS_SOLID, 1, COLOUR_GREEN);
  CPen* oldPen = mem.SelectObject(&green);
  mem.MoveTo(1, 6);
  // Starting at x = 1 and ending before x = 7, the line covers 1 to 6 and leaves the black edge in
  // column 7 alone.
  mem.LineTo(7, 6);  // the end point is not drawn
  mem.SelectObject(oldPen);

  // The same picture copied to a second DC, to read through BitBlt too.
  CDC copy;
  ASSERT_TRUE(copy.CreateCompatibleDC(&mem));
  CBitmap copyBmp;
  ASSERT_TRUE(copyBmp.CreateCompatibleBitmap(&screen, 8, 8));
  CBitmap* oldCopy = copy.SelectObject(&copyBmp);
  ASSERT_TRUE(copy.BitBlt(0, 0, 8, 8, &mem, 0, 0, SRCCOPY));

  // One letter per pixel, one string per row: W white, K black, R red, B blue, G green.
  const char* want[8] = {
      "WWWWWWWK",
      "WRRRRRRK",
      "WRBBRRRK",
      "WRBBRRRK",
      "WRRRRRRK",
      "WRRRRRRK",
      "WGGGGGGK",
      "KKKKKKKK",
  };
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      COLORREF c = 0;
      switch (want[y][x]) {
        case 'W': c = COLOUR_WHITE; break;
        case 'K': c = COLOUR_BLACK; break;
        case 'R': c = COLOUR_RED; break;
        case 'B': c = COLOUR_BLUE; break;
        case 'G': c = COLOUR_GREEN; break;
      }
      // Reads the copy and not mem, so one check covers both the drawing and the BitBlt.
      EXPECT_EQ(c, Px(copy, x, y)) << "pixel " << x << "," << y;
    }
  }

  // Stretching doubles each pixel.
  CDC big;
  ASSERT_TRUE(big.CreateCompatibleDC(&screen));
  CBitmap bigBmp;
  ASSERT_TRUE(bigBmp.CreateCompatibleBitmap(&screen, 16, 16));
  CBitmap* oldBig = big.SelectObject(&bigBmp);
  ASSERT_TRUE(big.StretchBlt(0, 0, 16, 16, &mem, 0, 0, 8, 8, SRCCOPY));
  // Source pixels 2 and 3 become 4 to 7, so (4,4) and (7,7) are the first and last blue ones.
  // (8,8) comes from source pixel (4,4), which is red.
  EXPECT_EQ(COLOUR_BLUE, Px(big, 4, 4));
  EXPECT_EQ(COLOUR_BLUE, Px(big, 7, 7));
  EXPECT_EQ(COLOUR_RED, Px(big, 8, 8));

  // A moved origin moves the drawing and answers the old origin.
  EXPECT_EQ(CPoint(0, 0), big.SetViewportOrg(3, 4));
  // With the origin moved, the logical point (0,0) lies on device pixel (3,4).
  big.FillSolidRect(0, 0, 1, 1, COLOUR_GREEN);
  // The origin goes back before the pixel is read, since GetPixel takes logical coordinates as
  // well.
  EXPECT_EQ(CPoint(3, 4), big.SetViewportOrg(0, 0));
  EXPECT_EQ(COLOUR_GREEN, Px(big, 3, 4));
  EXPECT_EQ(CPoint(0, 0), big.MoveTo(5, 5));
  EXPECT_EQ(CPoint(5, 5), big.GetCurrentPosition());

  // What a DC has selected comes back as a wrapper of the same handle.
  EXPECT_EQ((HGDIOBJ)bigBmp.m_hObject, big.GetCurrentBitmap()->m_hObject);
  // mem is attached to this handle, so the lookup answers mem itself and no temporary object.
  CDC* same = CDC::FromHandle(mem.m_hDC);
  EXPECT_EQ(&mem, same);

  big.SelectObject(oldBig);
  copy.SelectObject(oldCopy);
  mem.SelectObject(old);
}

TEST(GdiTest, TextRegionsAndFonts) {
  CClientDC screen(NULL);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 64, 32));
  CBitmap* old = mem.SelectObject(&bmp);
  mem.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));

  LOGFONTA lf = {};
  // A negative height asks for the height of the characters; a positive one would mean the whole
  // cell with its inner spacing.
  lf.lfHeight = -12;
  lstrcpyA(lf.lfFaceName, "Tahoma");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  LOGFONTA back = {};
  font.GetLogFont(&back);
  EXPECT_EQ(-12, back.lfHeight);
  CFont* oldFont = mem.SelectObject(&font);
  CSize one = mem.GetTextExtent("W", 1);
  CSize three = mem.GetTextExtent(CString("WWW"));
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(one.cx * 3, three.cx);
  mem.SetTextColor(RGB(0, 0, 0));
  // Without the transparent mode the text would also fill its background. This way only the
  // letters can change white pixels.
  mem.SetBkMode(TRANSPARENT);
  CRect box(0, 0, 64, 32);
  mem.DrawText("WW", &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
  // Counts the pixels that are no longer white in the area of the two letters. Smoothed edges make
  // the exact number depend on the font drawing, so any change is enough.
  int dark = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 2 * one.cx; ++x) dark += (mem.GetPixel(x, y) & 0xFFFFFF) != RGB(255, 255, 255);
  EXPECT_GT(dark, 0);
  mem.SelectObject(oldFont);

  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
  // CombineRgn writes into a region that must already exist, so an empty one is made first.
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  // The squares cover 0 to 9 and 5 to 14. XOR drops the part they share, 5 to 9, so (7,7) is
  // outside while (2,2), which lies only in the first, is inside.
  EXPECT_EQ(COMPLEXREGION, both.CombineRgn(&a, &b, RGN_XOR));
  EXPECT_FALSE(both.PtInRegion(7, 7));
  EXPECT_TRUE(both.PtInRegion(2, 2));
  CRect rbox;
  both.GetRgnBox(&rbox);
  EXPECT_EQ(CRect(0, 0, 15, 15), rbox);
  both.OffsetRgn(1, 1);
  // After the shift, (15,15) is the former (14,14), the last point of the second square. Before
  // the shift it lay outside.
  EXPECT_TRUE(both.PtInRegion(15, 15));
  mem.SelectObject(old);
}

// Creating into a wrapper that already holds a handle answers FALSE, keeps
// the first handle and frees the one it made.
TEST(GdiTest, CreatingAgainKeepsTheFirstHandleAndFreesTheNewOne) {
  CClientDC screen(NULL);
  // A count of 0 is taken to mean that the system does not count GDI objects, and the comparison
  // at the end is then left out.
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(90, "Tahoma"));
  CRgn rgn;
  ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 4, 4));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 4, 4));
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  // Plain copies of the handles, taken before the second attempts, to compare with what the
  // wrappers hold afterwards.
  const HGDIOBJ held[] = {font.m_hObject, rgn.m_hObject, bmp.m_hObject};
  const HDC heldDC = mem.m_hDC;
  const HMENU heldMenu = menu.m_hMenu;
  // Taken after the first creations, so any growth from here on comes from the attempts that must
  // fail.
  const DWORD created = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);

  // Three rounds make a leak add up: font, region, bitmap and DC would leave up to 12 objects. The
  // menu is not a GDI object, so the count says nothing about it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(font.CreatePointFont(120, "Tahoma"));
    EXPECT_FALSE(rgn.CreateEllipticRgn(0, 0, 8, 8));
    EXPECT_FALSE(bmp.CreateCompatibleBitmap(&screen, 8, 8));
    EXPECT_FALSE(mem.CreateCompatibleDC(&screen));
    EXPECT_FALSE(menu.CreateMenu());
  }
  EXPECT_EQ(held[0], font.m_hObject);
  EXPECT_EQ(held[1], rgn.m_hObject);
  EXPECT_EQ(held[2], bmp.m_hObject);
  EXPECT_EQ(heldDC, mem.m_hDC);
  EXPECT_EQ(heldMenu, menu.m_hMenu);
  EXPECT_TRUE(::IsMenu(heldMenu));
  // Where the system counts GDI objects, none was left behind.
  if (before != 0) {
    EXPECT_EQ(created, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
  }
}

TEST(ResourceTest, StringsComeFromTheResourceModule) {
  CString s;
  EXPECT_TRUE(s.LoadString(101));
  EXPECT_EQ("short", std::string(s));
  EXPECT_TRUE(s.LoadString(102));
  EXPECT_EQ("\xd6\xd0\xce\xc4", std::string(s));
  EXPECT_TRUE(s.LoadString(103));
  // 700 characters show that a long string is not cut at a small fixed buffer.
  EXPECT_EQ(std::string(700, 'L'), std::string(s));
  // A missing string also clears the text that was loaded before, so a caller does not go on with
  // the previous one.
  EXPECT_FALSE(s.LoadString(9999));
  EXPECT_TRUE(s.IsEmpty());
  // The pointer carries a number and no text. The constructor must notice this and load string 101
  // rather than read from that address.
  CString byId(MAKEINTRESOURCEA(101));
  EXPECT_EQ("short", std::string(byId));

  BSTR b = CString("\xd6\xd0\xce\xc4").AllocSysString();
  ASSERT_TRUE(b);
  // The four bytes are converted to two UTF-16 characters, and the length counts characters, not
  // bytes.
  EXPECT_EQ(2u, ::SysStringLen(b));
  EXPECT_EQ(0x4E2D, b[0]);  // 中
  ::SysFreeString(b);

  // A resource module without the string: the program's module answers.
  HINSTANCE self = AfxGetInstanceHandle();
  // Loaded as a data file, the library offers only its resources; none of its code is run.
  HINSTANCE other = ::LoadLibraryExA("user32.dll", NULL, LOAD_LIBRARY_AS_DATAFILE);
  AfxSetResourceHandle(other);
  // Strings are stored in blocks of 16, numbered from 1. String 101 is in block 101 / 16 + 1 = 7,
  // and that is the resource to ask for.
  EXPECT_EQ(self, AfxFindResourceHandle(MAKEINTRESOURCEA(101 / 16 + 1), (LPCSTR)RT_STRING));
  // The setting is taken back before the library is freed, so the resource handle never refers to
  // an unloaded module.
  AfxSetResourceHandle(NULL);
  if (other) ::FreeLibrary(other);
}

}  // namespace
