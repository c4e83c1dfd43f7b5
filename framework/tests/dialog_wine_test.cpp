// Dialogs and controls under Wine: the modal loop (other windows keep
// running, the owner is disabled, keys walk the window tree), modeless
// dialogs on the application's loop, WM_CREATE on the dialog's object, data
// exchange, owner-drawn buttons, the list wrappers, and resources taken from
// a resource module that is not the program.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/afxsock.h"
#include "framework/afxwin.h"
#include "framework/tests/dialog_test_res.h"
#include "tests/support/wine_focus.h"

namespace {

class CDialogTestApp : public CWinApp {
 public:
  CDialogTestApp() : CWinApp("VekoDialogTest") {}
};
// Constructed during static initialisation, before AfxWinInit runs in the environment's SetUp.
// PumpUntil uses its message pump, and the fixture gives it a main window for each test.
CDialogTestApp theApp;

HINSTANCE g_hResModule = NULL;

// The resource module sits beside the test program.
class DialogEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE);
    char path[MAX_PATH] = {0};
    ::GetModuleFileNameA(NULL, path, MAX_PATH - 64);
    char* slash = std::strrchr(path, '\\');
    // Cuts the path after the last backslash and keeps the backslash, so the file name can be
    // appended directly.
    if (slash) slash[1] = 0;
    // The path was read with a limit 64 below the buffer size, which leaves room for the module's
    // name.
    std::strcat(path, DIALOG_TEST_RES);
    // A failed load leaves NULL here. The fixture's SetUp and the resource test assert on the
    // handle, so the problem is reported there.
    g_hResModule = ::LoadLibraryA(path);
    AfxSetResourceHandle(g_hResModule);
  }
  void TearDown() override {
    // Cleared before the module is freed, so that no resource lookup goes through the handle of an
    // unloaded module.
    AfxSetResourceHandle(NULL);
    if (g_hResModule) ::FreeLibrary(g_hResModule);
  }
};
// Environments must be registered before the tests run, which the initialiser of this global
// achieves. GoogleTest takes ownership of the object and deletes it; the pointer itself is not
// used again.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new DialogEnvironment);

// Runs the application's pump (with its PreTranslateMessage walk) until
// done() or about three seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  const DWORD start = ::GetTickCount();
  while (!done()) {
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 it
    // gives 0x200, or 512 ms.
    if (::GetTickCount() - start > 3000) return false;
    MSG msg;
    // Looks without removing, so that PumpMessage fetches the message itself and runs the full
    // walk. With an empty queue the loop waits at most 10 ms and then tests done() and the time
    // limit again, instead of blocking in the pump.
    if (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
      if (msg.message == WM_QUIT) return false;
      theApp.PumpMessage();
    } else {
      ::MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
    }
  }
  return true;
}

// Dispatches what is queued without the PreTranslateMessage walk. The bound of 1000 keeps a window
// that posts to itself without end from hanging the test.
void DrainPosted() {
  MSG msg;
  for (int i = 0; i < 1000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    // Already removed from the queue, so skipping it here discards it; left in place it would end
    // the loop of a later test.
    if (msg.message == WM_QUIT) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// A hidden window that stands for the socket notification windows: it
// counts its timer ticks and a posted message, and acts once it has seen
// two ticks and the message.
class CNotifyWnd : public CWnd {
 public:
  int ticks = 0;
  int posted = 0;
  std::function<void()> onBoth;

 protected:
  // Called after each tick and each posted message, because either may be the one that completes
  // the pair.
  void Check() {
    if (ticks >= 2 && posted >= 1 && onBoth) {
      KillTimer(1);
      // The action can run a modal loop of its own, as the nested dialog test does, and messages
      // arriving there come back to Check. Stopping the timer and clearing onBoth first keeps the
      // action from starting twice; the local copy stays alive while it runs.
      auto action = onBoth;
      onBoth = nullptr;
      action();
    }
  }
  afx_msg void OnTimer(UINT) {
    ++ticks;
    Check();
  }
  afx_msg LRESULT OnSocketEvent(WPARAM, LPARAM) {
    ++posted;
    Check();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CNotifyWnd, CWnd)
  ON_WM_TIMER()
  ON_MESSAGE(WM_USER + 5, OnSocketEvent)
END_MESSAGE_MAP()

// An edit that records the keys its PreTranslateMessage sees.
class CKeyEdit : public CEdit {
 public:
  std::vector<WPARAM> keys;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    // Reached through a pump that performs the walk, so a key that DrainPosted dispatches is not
    // recorded.
    if (pMsg->message == WM_KEYDOWN) keys.push_back(pMsg->wParam);
    return CEdit::PreTranslateMessage(pMsg);
  }
};

// An owner-drawn button that records what it was asked to draw.
class CDrawButton : public CButton {
 public:
  int draws = 0;
  UINT ctlID = 0;
  HWND hwndItem = NULL;
  // Starts at a value that no successful GetPixel returns, so a missing draw cannot pass for the
  // red fill.
  COLORREF drawn = CLR_INVALID;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    ++draws;
    ctlID = lpDIS->CtlID;
    hwndItem = lpDIS->hwndItem;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    pDC->FillSolidRect(&lpDIS->rcItem, RGB(200, 0, 0));
    // Reads back a pixel just inside the item's corner, which shows that the device context was
    // usable and that the fill landed in the item's rectangle.
    drawn = pDC->GetPixel(lpDIS->rcItem.left + 1, lpDIS->rcItem.top + 1);
  }
};

// The test form: every kind of exchange, and a record of what it saw.
class CFormDlg : public CDialog {
 public:
  explicit CFormDlg(CWnd* pParent, UINT nIDTemplate = IDD_TEST_FORM) : CDialog(nIDTemplate, pParent) {}

  CString m_name;
  int m_amount = 0;
  int m_check = 0;
  int m_radio = -1;
  CKeyEdit m_edit;
  CDrawButton m_drawn;
  CListBox m_list;
  CComboBox m_combo;

  bool failCreate = false;
  bool throwInInit = false;
  std::vector<std::string> events;
  std::vector<WPARAM> keys;
  // This and widthAtInit start at different values, so comparing them fails if neither handler
  // ran.
  int createCx = -1;
  int widthAtInit = -2;
  HWND hWndAtCreate = NULL;
  int nameChanges = 0;
  int drawnClicks = 0;
  std::function<void(CFormDlg*)> onInit;

  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) keys.push_back(pMsg->wParam);
    return CDialog::PreTranslateMessage(pMsg);
  }

 protected:
  // The first exchange attaches the four control objects; later ones pass over them. Because a
  // failing step throws, bad text in IDC_AMOUNT means that the check box and the radio group are
  // not read in that exchange, while m_name already holds its new text.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_NAME, m_edit);
    DDX_Control(pDX, IDC_DRAWN, m_drawn);
    DDX_Control(pDX, IDC_LIST, m_list);
    DDX_Control(pDX, IDC_COMBO, m_combo);
    DDX_Text(pDX, IDC_NAME, m_name);
    DDX_Text(pDX, IDC_AMOUNT, m_amount);
    DDX_Check(pDX, IDC_CHECK, m_check);
    DDX_Radio(pDX, IDC_RADIO_FIRST, m_radio);
  }
  void PreInitDialog() override { events.push_back("preinit"); }
  void OnSetFont(CFont* pFont) override { events.push_back(pFont ? "font" : "no font"); }
  BOOL OnInitDialog() override {
    events.push_back("init");
    CRect rc;
    GetWindowRect(&rc);
    widthAtInit = rc.Width();
    // Not derived from CException, so it shows whether dialog creation also copes with standard
    // exceptions. It is thrown before the base class runs the initial data exchange.
    if (throwInInit) throw std::runtime_error("initialisation failed");
    // The base class comes first, since it runs the initial exchange: onInit then finds the
    // controls filled and m_edit attached, which the key test needs for posting to it.
    BOOL result = CDialog::OnInitDialog();
    if (onInit) onInit(this);
    return result;
  }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    events.push_back("create");
    createCx = cs->cx;
    hWndAtCreate = m_hWnd;
    // Answering -1 to WM_CREATE makes the window creation fail. The event is recorded before that,
    // so "create" shows up even for a dialog that never opens.
    if (failCreate) return -1;
    return CDialog::OnCreate(cs);
  }
  afx_msg void OnNameChange() { ++nameChanges; }
  afx_msg void OnDrawnClicked() { ++drawnClicks; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFormDlg, CDialog)
  ON_WM_CREATE()
  ON_EN_CHANGE(IDC_NAME, OnNameChange)
  ON_BN_CLICKED(IDC_DRAWN, OnDrawnClicked)
END_MESSAGE_MAP()

// A main window, and the notify window beside it.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g_hResModule) << "the test resource module did not load";
    // The main window stays hidden: under Xvfb (no window manager) hiding
    // an active top-level window waits about two seconds.
    ASSERT_TRUE(main.CreateEx(0, NULL, "main", WS_OVERLAPPEDWINDOW, CRect(20, 20, 620, 420), NULL, 0));
    // Dialogs without a parent take their owner from here.
    theApp.m_pMainWnd = &main;
    ASSERT_TRUE(notify.CreateEx(0, NULL, "notify", WS_POPUP, CRect(0, 0, 1, 1), NULL, 0));
    // Clears what the window creation left in the queue, so that each test starts from an empty
    // one.
    DrainPosted();
  }
  void TearDown() override {
    // Reset before the windows go, so that the application does not keep a pointer to a window
    // being destroyed or to a fixture member that ends with the test.
    theApp.m_pMainWnd = NULL;
    notify.DestroyWindow();
    main.DestroyWindow();
    DrainPosted();
  }
  CWnd main;
  CNotifyWnd notify;
};

// ---------------------------------------------------------------- modal loop

TEST_F(DialogTest, ModalLoopKeepsTheThreadRunningAndEndsAsAsked) {
  enum How { HOW_END_DIALOG, HOW_QUIT, HOW_DESTROYED };
  // EndDialog passes its argument through as the result; the other two endings give no result of
  // their own and must yield -1.
  const struct {
    const char* name;
    How how;
    INT_PTR expected;
  } cases[] = {
      {"EndDialog", HOW_END_DIALOG, 42},
      {"a quit message", HOW_QUIT, -1},
      {"the window destroyed", HOW_DESTROYED, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFormDlg dlg(&main);
    BOOL ownerEnabledDuringRun = TRUE;
    dlg.onInit = [&](CFormDlg*) {
      ownerEnabledDuringRun = main.IsWindowEnabled();
      // The notify window is shared by the three cases, so its counts start again for each. The
      // timer and the posted message are started from inside the dialog's initialisation, which
      // leaves it to the modal loop to deliver them.
      notify.ticks = notify.posted = 0;
      notify.SetTimer(1, 20);
      notify.PostMessage(WM_USER + 5);
    };
    // Runs inside the modal loop once two ticks and the message have arrived, so the dialog can
    // end only if that loop also serves windows outside the dialog.
    notify.onBoth = [&] {
      if (c.how == HOW_END_DIALOG) dlg.EndDialog(42);
      else if (c.how == HOW_QUIT) ::PostQuitMessage(7);
      else dlg.DestroyWindow();
    };
    // Blocks until the action above has ended the dialog; the checks that follow see the state
    // after its loop.
    EXPECT_EQ(c.expected, dlg.DoModal());
    EXPECT_FALSE(ownerEnabledDuringRun);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_GE(notify.ticks, 2);
    EXPECT_EQ(1, notify.posted);
    EXPECT_EQ(NULL, dlg.m_hWnd);
    MSG msg;
    // The filter lets through nothing but WM_QUIT. Removing it matters as much as finding it: left
    // in the queue, it would end the dialog of the next case at once.
    BOOL quit = ::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(c.how == HOW_QUIT, !!quit);  // handed back to the outer loop
    if (quit) {
      // The exit code given to PostQuitMessage must survive the trip through the modal loop.
      EXPECT_EQ(7u, msg.wParam);
    }
  }
}

TEST_F(DialogTest, DialogObjectSeesCreateFontAndInitInOrder) {
  CFormDlg dlg(&main);
  dlg.onInit = [](CFormDlg* d) { d->EndDialog(IDOK); };  // ends before the loop starts
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ((std::vector<std::string>{"create", "font", "preinit", "init"}), dlg.events);
  EXPECT_TRUE(dlg.hWndAtCreate);  // attached before its first message
  // WM_CREATE must already carry the window's final width in pixels; the check below rules out two
  // equal zeros.
  EXPECT_EQ(dlg.widthAtInit, dlg.createCx);
  EXPECT_GT(dlg.createCx, 0);
}

TEST_F(DialogTest, KeysWalkFromTheChildThroughTheDialogInsideTheModalLoop) {
  CFormDlg dlg(&main);
  dlg.onInit = [](CFormDlg* d) {
    // Posted rather than sent, so the keys wait in the queue until the modal loop fetches them and
    // walks them through PreTranslateMessage. The 1 is a repeat count.
    d->m_edit.PostMessage(WM_KEYDOWN, 'X', 1);
    d->m_edit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);  // the dialog manager makes it IDCANCEL
  };
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // The same two keys in both records show that the walk starts at the focused child's object and
  // goes on to the dialog, and that neither swallows the ordinary key.
  EXPECT_EQ((std::vector<WPARAM>{'X', VK_ESCAPE}), dlg.m_edit.keys);
  EXPECT_EQ((std::vector<WPARAM>{'X', VK_ESCAPE}), dlg.keys);
}

TEST_F(DialogTest, NestedModalDialogsDisableTheOneBelow) {
  CFormDlg outer(&main);
  BOOL outerEnabledDuringInner = TRUE;
  INT_PTR innerResult = 0;
  outer.onInit = [&](CFormDlg* d) {
    notify.ticks = notify.posted = 0;
    notify.SetTimer(1, 20);
    notify.PostMessage(WM_USER + 5);
    // d is a parameter of onInit and is gone when the timer fires later, so it is captured by
    // value. The other captures are locals of the test, which outlive both dialogs.
    notify.onBoth = [&, d] {
      CFormDlg inner(NULL);  // no parent: owned by the last active popup of the main window
      inner.onInit = [&](CFormDlg* i) {
        // Sampled while the inner dialog is being initialised: the outer one must be disabled
        // before the inner loop starts.
        outerEnabledDuringInner = d->IsWindowEnabled();
        // Posted, so that it is handled by the inner loop and not during initialisation.
        i->PostMessage(WM_COMMAND, IDCANCEL);
      };
      innerResult = inner.DoModal();
      // Runs after the inner loop has returned, still within a message handler of the outer loop.
      d->EndDialog(IDOK);
    };
  };
  EXPECT_EQ(IDOK, outer.DoModal());
  EXPECT_EQ(IDCANCEL, innerResult);
  EXPECT_FALSE(outerEnabledDuringInner);
  EXPECT_TRUE(main.IsWindowEnabled());
}

// A connected loopback pair: *client for the socket object, *peer for the
// test to write to.
bool ConnectedPair(SOCKET* client, SOCKET* peer) {
  if (!AfxSocketInit()) return false;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int len = sizeof sin;
  // The port in sin is zero, so bind picks a free one; getsockname then writes it back into sin
  // for the connect below.
  bool ok = bind(listener, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0 && listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&sin), &len) == 0;
  *client = ok ? socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
  // The listener's backlog completes the connection before accept is called, so one thread can do
  // both without blocking itself.
  ok = ok && connect(*client, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0;
  *peer = ok ? accept(listener, NULL, NULL) : INVALID_SOCKET;
  // Only the listening socket goes; a pair that is already connected does not depend on it.
  closesocket(listener);
  return ok && *peer != INVALID_SOCKET;
}

// Records its notices (upper case at the top level, lower case when they
// arrive inside one of its own handlers) and what it read.
class CNestingSocket : public CSocket {
 public:
  std::string events, data;
  int depth = 0;
  std::function<void(CNestingSocket&)> onReceive, onClose;

  // Takes at most four bytes per notice, the size of one block sent by the test. On an error or a
  // closed connection n is not positive and nothing is appended.
  void Read() {
    char buf[16];
    int n = Receive(buf, 4);
    if (n > 0) data.append(buf, n);
  }
  void OnReceive(int) override { Run(depth ? 'r' : 'R', onReceive); }
  void OnClose(int) override { Run(depth ? 'c' : 'C', onClose); }

 private:
  // The callers pick the letter from depth before it is raised here, so a notice that arrives
  // while a handler is still running is recorded in lower case.
  void Run(char event, const std::function<void(CNestingSocket&)>& handler) {
    events += event;
    ++depth;
    if (handler) handler(*this);
    --depth;
  }
};

TEST_F(DialogTest, ModalDialogInsideASocketHandlerKeepsServingTheSocket) {
  SOCKET client = INVALID_SOCKET, peer = INVALID_SOCKET;
  ASSERT_TRUE(ConnectedPair(&client, &peer));
  CNestingSocket sock;
  ASSERT_TRUE(sock.Attach(client));
  CFormDlg dlg(&main);
  bool opened = false, returned = false;
  INT_PTR result = 0;
  // The first read opens the dialog; while it runs the peer sends more and
  // closes, and the close (nested in the dialog's loop) closes the socket
  // and ends the dialog.
  sock.onReceive = [&](CNestingSocket& me) {
    me.Read();
    // The second read comes from inside the dialog's loop; returning here keeps it from opening
    // the same dialog again.
    if (opened) return;
    opened = true;
    result = dlg.DoModal();
    returned = true;
  };
  // Sends the second block and then closes, so both the data and the close are on their way when
  // the modal loop starts. Marking peer as invalid prevents a second close at the end of the test.
  dlg.onInit = [&](CFormDlg*) {
    send(peer, "BBBB", 4, 0);
    closesocket(peer);
    peer = INVALID_SOCKET;
  };
  // Closes the socket while the outer OnReceive is still on the stack, waiting for DoModal to
  // return.
  sock.onClose = [&](CNestingSocket& me) {
    me.Close();
    dlg.EndDialog(IDOK);
  };
  send(peer, "AAAA", 4, 0);
  EXPECT_TRUE(PumpUntil([&] { return returned; }));
  DrainPosted();  // nothing more may reach the closed socket
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("AAAABBBB", sock.data);
  // R is the first read at the top level; r and c are the read and the close that arrive during
  // the dialog, while that first handler is still running.
  EXPECT_EQ("Rrc", sock.events);
  EXPECT_EQ(INVALID_SOCKET, sock.m_hSocket);
  EXPECT_EQ(NULL, dlg.m_hWnd);
  EXPECT_TRUE(main.IsWindowEnabled());
  // Still open if the dialog never got as far as its initialisation.
  if (peer != INVALID_SOCKET) closesocket(peer);
}

// ------------------------------------------------------------ creation paths

TEST_F(DialogTest, FailedCreationOrMissingTemplateIsAFailureReturn) {
  // Each row breaks one step of the creation. 9999 is an id without a template, and dropModule
  // leaves the framework without the module that holds the templates.
  const struct {
    const char* name;
    bool modal;
    UINT nIDTemplate;
    bool failCreate;
    bool throwInInit;
    bool dropModule;
  } cases[] = {
      {"modal, WM_CREATE fails", true, IDD_TEST_FORM, true, false, false},
      {"modeless, WM_CREATE fails", false, IDD_TEST_FORM, true, false, false},
      {"modal, OnInitDialog throws", true, IDD_TEST_FORM, false, true, false},
      {"modeless, OnInitDialog throws", false, IDD_TEST_FORM, false, true, false},
      {"modal, no such template", true, 9999, false, false, false},
      {"modeless, no such template", false, 9999, false, false, false},
      {"modal, resource module not set", true, IDD_TEST_FORM, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.dropModule) AfxSetResourceHandle(NULL);
    CFormDlg dlg(&main, c.nIDTemplate);
    dlg.failCreate = c.failCreate;
    dlg.throwInInit = c.throwInInit;
    // The two ways of opening report failure differently: DoModal with -1, Create with FALSE.
    if (c.modal) EXPECT_EQ(-1, dlg.DoModal());
    else EXPECT_FALSE(dlg.Create(c.nIDTemplate, &main));
    // Set back before the checks, so that the next case finds its template again.
    AfxSetResourceHandle(g_hResModule);
    EXPECT_EQ(NULL, dlg.m_hWnd);
    // A modal dialog that fails to open must not leave its owner disabled.
    EXPECT_TRUE(main.IsWindowEnabled());
    // The throwing cases record "init" just before they throw, so they are left out of this check.
    if (!c.throwInInit) {
      for (const auto& e : dlg.events) EXPECT_NE("init", e);
    }
  }
}

TEST_F(DialogTest, ModelessDialogRunsOnTheApplicationLoop) {
  for (CWnd* parent : {static_cast<CWnd*>(&main), static_cast<CWnd*>(NULL)}) {
    SCOPED_TRACE(parent ? "with the main window as parent" : "without a parent");
    // The panel has only the name edit: its own exchange.
    struct CPanel : CFormDlg {
      using CFormDlg::CFormDlg;
      // The form's exchange would fail here at IDC_DRAWN, its first control that the panel lacks.
      void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_NAME, m_edit);
        DDX_Text(pDX, IDC_NAME, m_name);
      }
    } dlg(parent, IDD_TEST_PANEL);
    dlg.m_name = "panel";
    ASSERT_TRUE(dlg.Create(IDD_TEST_PANEL, parent));
    EXPECT_EQ(main.m_hWnd, ::GetWindow(dlg.m_hWnd, GW_OWNER));  // NULL means the main window
    EXPECT_EQ((std::vector<std::string>{"create", "font", "preinit", "init"}), dlg.events);
    EXPECT_EQ(dlg.widthAtInit, dlg.createCx);
    CString text;
    dlg.GetDlgItemText(IDC_NAME, text);
    EXPECT_EQ("panel", std::string(text));
    EXPECT_TRUE(main.IsWindowEnabled());  // modeless: the owner stays usable

    // Shown first, since otherwise the wait below would be satisfied before Escape has done
    // anything.
    dlg.ShowWindow(SW_SHOWNOACTIVATE);
    dlg.m_edit.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(PumpUntil([&] { return !dlg.IsWindowVisible(); }));  // Escape reached IsDialogMessage: hidden
    EXPECT_EQ((std::vector<WPARAM>{VK_ESCAPE}), dlg.m_edit.keys);
    // Escape merely hid the modeless dialog; its window still exists and has to be destroyed
    // separately.
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(NULL, dlg.m_hWnd);
  }
}

// ------------------------------------------------------------- data exchange

TEST_F(DialogTest, DataExchangeRoundTrip) {
  CFormDlg dlg(&main);
  // Holds bytes above 0x7F, which have to come back unchanged from the control.
  dlg.m_name = "\xd6\xd0\xce\xc4 name";
  dlg.m_amount = -15;
  dlg.m_check = 1;
  dlg.m_radio = 2;
  // Creating the dialog runs the initial exchange, so the members set above reach the controls
  // without a call to UpdateData.
  ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &main));

  // Members into the controls, without change notifications meanwhile.
  CString text;
  dlg.GetDlgItemText(IDC_NAME, text);
  EXPECT_EQ("\xd6\xd0\xce\xc4 name", std::string(text));
  dlg.GetDlgItemText(IDC_AMOUNT, text);
  EXPECT_EQ("-15", std::string(text));
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_CHECK));
  EXPECT_EQ(BST_UNCHECKED, dlg.IsDlgButtonChecked(IDC_RADIO_FIRST));
  EXPECT_EQ(BST_CHECKED, dlg.IsDlgButtonChecked(IDC_RADIO_THIRD));
  EXPECT_EQ(0, dlg.nameChanges);
  // The handle must lead to the member object itself, not to a temporary wrapper.
  EXPECT_EQ(&dlg.m_edit, CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_NAME)));

  // The controls back into the members.
  dlg.SetDlgItemText(IDC_NAME, "other");
  EXPECT_EQ(1, dlg.nameChanges);  // outside UpdateData notifications flow
  // Blanks around the number are accepted: this reads as 300.
  dlg.SetDlgItemText(IDC_AMOUNT, " 300 ");
  dlg.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
  dlg.CheckRadioButton(IDC_RADIO_FIRST, IDC_RADIO_THIRD, IDC_RADIO_SECOND);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ("other", std::string(dlg.m_name));
  EXPECT_EQ(300, dlg.m_amount);
  EXPECT_EQ(0, dlg.m_check);
  EXPECT_EQ(1, dlg.m_radio);
  dlg.CheckRadioButton(IDC_RADIO_FIRST, IDC_RADIO_THIRD, 0);  // none checked
  // Unchecks each button explicitly, so the group is empty whatever the call above does with an id
  // outside its range.
  for (int id = IDC_RADIO_FIRST; id <= IDC_RADIO_THIRD; ++id) dlg.CheckDlgButton(id, BST_UNCHECKED);
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(-1, dlg.m_radio);

  // Numbers: what converts, and what fails the exchange (leaving the member).
  const struct {
    const char* text;
    bool ok;
    int value;
  } numbers[] = {
      {"+7", true, 7},        {" -2147483648", true, INT_MIN}, {"2147483647 ", true, INT_MAX},
      {"12x", false, 0},      {"", false, 0},                  {"2147483648", false, 0},
      {"99999999999999", false, 0}, {"- 3", false, 0},         {"\xd6\xd0", false, 0},
  };
  for (const auto& n : numbers) {
    SCOPED_TRACE(n.text);
    // 55 occurs nowhere in the table, so finding it afterwards shows that a failed exchange did
    // not touch the member.
    dlg.m_amount = 55;
    dlg.SetDlgItemText(IDC_AMOUNT, n.text);
    EXPECT_EQ(n.ok, !!dlg.UpdateData(TRUE));
    EXPECT_EQ(n.ok ? n.value : 55, dlg.m_amount);
  }

  // OK keeps the dialog open when the exchange fails.
  dlg.SetDlgItemText(IDC_AMOUNT, "bad");
  dlg.ShowWindow(SW_SHOWNOACTIVATE);
  // Sent, not posted, so the command has been handled completely when the next line looks at the
  // window.
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.SetDlgItemText(IDC_AMOUNT, "8");
  // This time the exchange succeeds: the 8 reaches m_amount and the dialog is hidden.
  dlg.SendMessage(WM_COMMAND, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(8, dlg.m_amount);
  dlg.DestroyWindow();
}

TEST_F(DialogTest, ExchangeWithAMissingControlFailsWithoutCrashing) {
  struct CBroken : CFormDlg {
    using CFormDlg::CFormDlg;
    CEdit m_missing;
    void DoDataExchange(CDataExchange* pDX) override {
      DDX_Text(pDX, IDC_NAME, m_name);
      // No control has this id, so PrepareCtrl fails after the name has already been exchanged.
      DDX_Control(pDX, 4242, m_missing);
    }
  } dlg(&main);
  dlg.m_name = "kept";
  EXPECT_EQ(-1, dlg.DoModal());  // the initial exchange failed: the dialog ends with -1
  // The exception leaves DDX_Control before SubclassWindow, so the object was never attached.
  EXPECT_EQ(NULL, dlg.m_missing.m_hWnd);
}

// ------------------------------------------------------------------ controls

TEST_F(DialogTest, OwnerDrawnButtonDrawsThroughItsObjectAndItsClickReachesTheParent) {
  CFormDlg dlg(&main);
  ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &main));
  dlg.ShowWindow(SW_SHOWNOACTIVATE);
  // Has pending paint work done at once, so that the draw can be checked without pumping messages.
  dlg.UpdateWindow();
  // A lower bound, because the system may ask for the button to be drawn more than once.
  EXPECT_GE(dlg.m_drawn.draws, 1);
  EXPECT_EQ((UINT)IDC_DRAWN, dlg.m_drawn.ctlID);
  EXPECT_EQ(dlg.m_drawn.m_hWnd, dlg.m_drawn.hwndItem);
  EXPECT_EQ(RGB(200, 0, 0), dlg.m_drawn.drawn);

  dlg.m_drawn.SendMessage(BM_CLICK);
  EXPECT_EQ(1, dlg.drawnClicks);
  // What skinned buttons post: a command without a control handle.
  dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_DRAWN, BN_CLICKED), 0);
  // The command was posted, so the second click is not counted until the queue is drained.
  DrainPosted();
  EXPECT_EQ(2, dlg.drawnClicks);

  dlg.SetDefID(IDCANCEL);
  // The answer packs the id into the low word and the DC_HASDEFID mark into the high word.
  EXPECT_EQ((DWORD)MAKELONG(IDCANCEL, DC_HASDEFID), dlg.GetDefID());
  dlg.GotoDlgCtrl(dlg.GetDlgItem(IDC_AMOUNT));
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_AMOUNT), veko_test::FocusInside(dlg.m_hWnd));
  // Moves in tab order: from the amount to the check box, and with PrevDlgCtrl back again.
  dlg.NextDlgCtrl();
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_CHECK), veko_test::FocusInside(dlg.m_hWnd));
  dlg.PrevDlgCtrl();
  EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_AMOUNT), veko_test::FocusInside(dlg.m_hWnd));
  dlg.DestroyWindow();
}

// An owner-drawn list: its measure, draw and delete messages reach it.
class CDrawnList : public CListBox {
 public:
  int measures = 0, draws = 0, deletes = 0;
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override {
    ++measures;
    // Passed back to the system through the structure; GetItemHeight in the test below must report
    // the same 21.
    lpMIS->itemHeight = 21;
  }
  void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
  void DeleteItem(LPDELETEITEMSTRUCT) override { ++deletes; }
};

TEST_F(DialogTest, OwnerDrawnListsMeasureDrawAndDeleteThroughTheirObject) {
  CFormDlg dlg(&main);
  ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &main));
  CDrawnList list;
  // The measure request goes to the parent dialog during this call, so the list object has to be
  // reachable before Create returns.
  ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(0, 0, 100, 80), &dlg, 1104));
  EXPECT_GE(list.measures, 1);  // asked while the list was being created
  list.AddString("a");
  list.AddString("b");
  EXPECT_EQ(21, list.GetItemHeight(0));
  dlg.ShowWindow(SW_SHOWNOACTIVATE);
  dlg.UpdateWindow();
  EXPECT_GE(list.draws, 2);
  list.ResetContent();
  // Emptying the list sends one delete notice for each of the two strings.
  EXPECT_EQ(2, list.deletes);
  dlg.DestroyWindow();
}

TEST_F(DialogTest, ListWrappersHoldTextAndData) {
  CFormDlg dlg(&main);
  ASSERT_TRUE(dlg.Create(IDD_TEST_FORM, &main));

  CString text;
  EXPECT_EQ(0, dlg.m_list.AddString("alpha"));
  EXPECT_EQ(1, dlg.m_list.AddString("\xd6\xd0\xce\xc4"));
  EXPECT_NE(LB_ERR, dlg.m_list.SetItemData(1, 77));
  EXPECT_EQ(77u, dlg.m_list.GetItemData(1));
  // The length counts bytes, four for this text.
  EXPECT_EQ(4, dlg.m_list.GetText(1, text));
  EXPECT_EQ("\xd6\xd0\xce\xc4", std::string(text));
  // There is no item 5. Besides the error code, the failed read has to empty the string, which
  // still holds the text of item 1.
  EXPECT_EQ(LB_ERR, dlg.m_list.GetText(5, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(1, dlg.m_list.FindStringExact(-1, "\xd6\xd0\xce\xc4"));

  EXPECT_EQ(0, dlg.m_combo.AddString("one"));
  EXPECT_EQ(1, dlg.m_combo.AddString("two"));
  // The data belongs to item 1, so reading it through the current selection checks both the
  // selection and the data.
  dlg.m_combo.SetItemData(1, 3);
  dlg.m_combo.SetCurSel(1);
  EXPECT_EQ(1, dlg.m_combo.GetCurSel());
  EXPECT_EQ(3u, dlg.m_combo.GetItemData(dlg.m_combo.GetCurSel()));
  dlg.m_combo.GetLBText(0, text);
  EXPECT_EQ("one", std::string(text));
  EXPECT_EQ(CB_ERR, dlg.m_combo.GetLBText(9, text));
  EXPECT_TRUE(text.IsEmpty());

  CListCtrl view;
  ASSERT_TRUE(view.Create(WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 100), &dlg, 1100));
  EXPECT_EQ(0, view.InsertColumn(0, "name", LVCFMT_LEFT, 80));
  EXPECT_EQ(1, view.InsertColumn(1, "value", LVCFMT_LEFT, 80));
  EXPECT_EQ(0, view.InsertItem(0, "first"));
  EXPECT_EQ(1, view.InsertItem(1, "second"));
  const std::string longText(700, 'w');
  EXPECT_TRUE(view.SetItemText(1, 1, longText.c_str()));
  EXPECT_TRUE(view.SetItemData(1, 99));
  EXPECT_EQ(2, view.GetItemCount());
  EXPECT_EQ("second", std::string(view.GetItemText(1, 0)));
  EXPECT_EQ(longText, std::string(view.GetItemText(1, 1)));  // longer than the first read
  // A row that does not exist gives an empty text.
  EXPECT_TRUE(view.GetItemText(7, 0).IsEmpty());
  EXPECT_EQ(99u, view.GetItemData(1));
  LVFINDINFOA find = {};
  find.flags = LVFI_STRING;
  find.psz = "second";
  EXPECT_EQ(1, view.FindItem(&find));

  CHeaderCtrl header;
  ASSERT_TRUE(header.Create(WS_CHILD, CRect(0, 0, 200, 20), &dlg, 1102));
  HDITEMA hdi = {};
  hdi.mask = HDI_TEXT | HDI_WIDTH;
  hdi.cxy = 50;
  hdi.pszText = (LPSTR) "a";
  EXPECT_EQ(0, header.InsertItem(0, &hdi));
  EXPECT_EQ(1, header.InsertItem(1, &hdi));
  // Each entry names the column shown at that position, so {1, 0} swaps the two columns.
  int order[2] = {1, 0};
  EXPECT_TRUE(header.SetOrderArray(2, order));
  int got[2] = {-1, -1};
  EXPECT_TRUE(header.GetOrderArray(got));
  EXPECT_EQ(1, got[0]);
  EXPECT_EQ(0, got[1]);
  // Without an array to fill, the call must report failure.
  EXPECT_FALSE(header.GetOrderArray(NULL, 2));

  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD, CRect(0, 0, 200, 40), &dlg, 1103));
  EXPECT_EQ(0, tabs.InsertItem(0, "one"));
  EXPECT_EQ(1, tabs.InsertItem(1, "two"));
  tabs.SetCurSel(1);
  EXPECT_EQ(1, tabs.GetCurSel());

  CScrollBar bar;
  ASSERT_TRUE(bar.Create(SBS_HORZ, CRect(0, 110, 200, 126), &dlg, 1101));
  bar.SetScrollRange(0, 50);
  // 30 lies within the range of 0 to 50 set above, so it is kept as it is.
  bar.SetScrollPos(30);
  EXPECT_EQ(30, bar.GetScrollPos());
  dlg.DestroyWindow();
  EXPECT_EQ(NULL, view.m_hWnd);  // children go with the dialog
}

// ----------------------------------------------------------------- resources

TEST(ResourceModuleTest, TemplateStringPicturesDataAndKeysComeFromTheModule) {
  ASSERT_TRUE(g_hResModule);
  HINSTANCE self = ::GetModuleHandleA(NULL);
  // The program itself has no such template, so what the framework finds next can come only from
  // the module.
  EXPECT_EQ(NULL, ::FindResourceA(self, MAKEINTRESOURCEA(IDD_TEST_FORM), (LPCSTR)RT_DIALOG));
  EXPECT_EQ(g_hResModule, AfxFindResourceHandle(MAKEINTRESOURCEA(IDD_TEST_FORM), (LPCSTR)RT_DIALOG));

  CString s;
  EXPECT_TRUE(s.LoadString(IDS_MODULE_TEXT));
  EXPECT_EQ("from the module", std::string(s));
  EXPECT_FALSE(s.LoadString(IDS_MODULE_TEXT + 1));

  CBitmap bmp;
  ASSERT_TRUE(bmp.LoadBitmap(IDB_MODULE_PICTURE));
  BITMAP bm = {};
  bmp.GetBitmap(&bm);
  EXPECT_EQ(3, bm.bmWidth);
  EXPECT_EQ(2, bm.bmHeight);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(NULL));
  // The bitmap has to be selected into a memory device context before its pixels can be read.
  CBitmap* old = mem.SelectObject(&bmp);
  EXPECT_EQ(RGB(255, 0, 0), mem.GetPixel(0, 0));
  EXPECT_EQ(RGB(0, 255, 0), mem.GetPixel(1, 1));
  EXPECT_EQ(RGB(0, 0, 255), mem.GetPixel(2, 0));
  // Puts the earlier bitmap back, because GDI does not delete a bitmap that is still selected into
  // a device context.
  mem.SelectObject(old);
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(IDB_MODULE_PICTURE + 1));

  HICON hIcon = theApp.LoadIcon(IDI_MODULE_ICON);
  ASSERT_TRUE(hIcon);
  ICONINFO info = {};
  ASSERT_TRUE(::GetIconInfo(hIcon, &info));
  EXPECT_TRUE(info.fIcon);
  // GetIconInfo hands out new bitmaps that the caller must delete; a monochrome icon has no colour
  // bitmap. They are released before info is filled again for the cursor.
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  HCURSOR hCursor = theApp.LoadCursor(IDC_MODULE_CURSOR);
  ASSERT_TRUE(hCursor);
  ASSERT_TRUE(::GetIconInfo((HICON)hCursor, &info));
  EXPECT_FALSE(info.fIcon);
  // The hot spot of the file (3, 4), scaled to the system's cursor size.
  EXPECT_GT(info.xHotspot, 0u);
  // Compares the ratio without dividing: unscaled, 3 * 4 equals 4 * 3, and at double size 6 * 4
  // equals 8 * 3.
  EXPECT_EQ(info.xHotspot * 4, info.yHotspot * 3);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  EXPECT_EQ(NULL, theApp.LoadIcon(IDI_MODULE_ICON + 1));

  const BYTE* data = NULL;
  DWORD size = 0;
  ASSERT_TRUE(AfxLoadResourceData(MAKEINTRESOURCEA(IDR_MODULE_DATA), "QMIMAGE", &data, &size));
  // Built from pointer and size, since resource data need not end with a zero byte.
  EXPECT_EQ("ABCD", std::string((const char*)data, size));
  // The second form names the module and the language instead of searching for them.
  ASSERT_TRUE(AfxLoadResourceData(g_hResModule, MAKEINTRESOURCEA(IDR_MODULE_DATA), "QMIMAGE",
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &data, &size));
  EXPECT_EQ(4u, size);
  // A failed lookup must also clear both outputs, which still hold the pointer and the size from
  // the successful call.
  EXPECT_FALSE(AfxLoadResourceData(MAKEINTRESOURCEA(IDR_MODULE_DATA + 1), "QMIMAGE", &data, &size));
  EXPECT_EQ(NULL, data);
  EXPECT_EQ(0u, size);

  // No window is ever attached to this object, so no window destruction can clean it up and the
  // test deletes it itself.
  CFrameWnd* frame = new CFrameWnd;  // never created: only its table is loaded
  ASSERT_TRUE(frame->LoadAccelTable(MAKEINTRESOURCEA(IDR_MODULE_KEYS)));
  ACCEL accel = {};
  // Copies the loaded table's first entry, so that the command and key can be compared with what
  // the module defines.
  ASSERT_EQ(1, ::CopyAcceleratorTableA(frame->m_hAccelTable, &accel, 1));
  EXPECT_EQ(ID_MODULE_COMMAND, accel.cmd);
  EXPECT_EQ('A', accel.key);
  delete frame;
}

}  // namespace
