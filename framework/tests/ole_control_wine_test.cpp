// Hosting a control in a window: the small test control (registered with
// regsvr32 from the test) and the system's web browser.
#include <gtest/gtest.h>

#include <exdispid.h>

#include <cstdio>
#include <atomic>
#include <string>
#include <thread>

#include "framework/afxdisp.h"
#include "framework/tests/testctl/testctl.h"
#include "framework/webbrowser2.h"

namespace {

const UINT CTL_A = 77;
const UINT CTL_B = 78;

void PumpFor(DWORD ms, bool (*done)(void*) = nullptr, void* ctx = nullptr) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done && done(ctx)) return;
    Sleep(2);
  }
}

// Registers the test control with regsvr32, waiting a bounded time.
bool RegisterTestControl() {
  std::string path = VEKO_TESTCTL_FILE;
  for (char& c : path)
    if (c == '/') c = '\\';
  std::string cmd = "regsvr32.exe /s \"Z:" + path + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return false;
  DWORD code = 1;
  if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code == 0;
}

class OleEnv : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    AfxEnableControlContainer();
    ASSERT_TRUE(RegisterTestControl());
  }
};
::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new OleEnv);

// Parent windows whose event sink maps receive the controls' events: the
// base handles control A, the derived class control B.
class CHostBase : public CWnd {
public:
  long codeA = 0;
  std::string textA;
  int callsA = 0;
  BOOL cancelWith = TRUE;

protected:
  void OnChangedA(long code, LPCSTR text, BOOL* cancel) {
    codeA = code;
    textA = text;
    ++callsA;
    *cancel = cancelWith;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CHostBase, CWnd)
  ON_EVENT(CHostBase, CTL_A, EVENT_CHANGED, OnChangedA, VTS_I4 VTS_BSTR VTS_PBOOL)
END_EVENTSINK_MAP()

class CHost : public CHostBase {
public:
  int callsB = 0;
  long codeB = 0;
  bool throwInB = false;

  // Browser events.
  int beforeNavigate = 0;
  std::string beforeUrl;
  int navigateComplete = 0;

protected:
  BOOL OnChangedB(long code, BSTR, BOOL*) {
    ++callsB;
    codeB = code;
    if (throwInB) throw std::runtime_error("handler failed");
    return TRUE;
  }
  void OnBeforeNavigate2(LPDISPATCH, VARIANT* url, VARIANT*, VARIANT*, VARIANT*, VARIANT*, BOOL*) {
    ++beforeNavigate;
    if (url && url->vt == (VT_BYREF | VT_VARIANT)) url = url->pvarVal;
    if (url && url->vt == VT_BSTR) {
      char buf[256] = "";
      WideCharToMultiByte(CP_ACP, 0, url->bstrVal, -1, buf, sizeof buf, NULL, NULL);
      beforeUrl = buf;
    }
  }
  void OnNavigateComplete2(LPDISPATCH, VARIANT*) { ++navigateComplete; }
  DECLARE_EVENTSINK_MAP()
};

const UINT BROWSER = 101;

BEGIN_EVENTSINK_MAP(CHost, CHostBase)
  ON_EVENT(CHost, CTL_B, EVENT_CHANGED, OnChangedB, VTS_I4 VTS_BSTR VTS_PBOOL)
  ON_EVENT(CHost, BROWSER, DISPID_BEFORENAVIGATE2, OnBeforeNavigate2,
           VTS_DISPATCH VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PBOOL)
  ON_EVENT(CHost, BROWSER, DISPID_NAVIGATECOMPLETE2, OnNavigateComplete2, VTS_DISPATCH VTS_PVARIANT)
END_EVENTSINK_MAP()

// The browser's window-closing event shape: a BOOL by value and a BOOL by
// reference, which the handler sets.
class CClosingHost : public CWnd {
public:
  int calls = 0;
  BOOL child = -1;
  BOOL cancelWith = TRUE;

protected:
  void OnWindowClosing(BOOL isChild, BOOL* cancel) {
    ++calls;
    child = isChild;
    *cancel = cancelWith;
  }
  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(CClosingHost, CWnd)
  ON_EVENT(CClosingHost, 101, DISPID_WINDOWCLOSING, OnWindowClosing, VTS_BOOL VTS_PBOOL)
END_EVENTSINK_MAP()

TEST(OleEventSinkMap, ConvertsArgumentsAndWritesReferencesBack) {
  CClosingHost host;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANTARG args[2];  // last argument first
  args[1].vt = VT_BOOL;
  args[1].boolVal = VARIANT_TRUE;
  args[0].vt = VT_BYREF | VT_BOOL;
  args[0].pboolVal = &cancel;
  DISPPARAMS dp = {args, NULL, 2, 0};
  EXPECT_TRUE(AfxDispatchControlEvent(&host, 101, DISPID_WINDOWCLOSING, &dp));
  EXPECT_EQ(host.calls, 1);
  EXPECT_TRUE(host.child);
  EXPECT_EQ(cancel, VARIANT_TRUE);

  // Another control, another event, or arguments that do not fit the
  // handler reach nobody.
  EXPECT_FALSE(AfxDispatchControlEvent(&host, 102, DISPID_WINDOWCLOSING, &dp));
  EXPECT_FALSE(AfxDispatchControlEvent(&host, 101, DISPID_WINDOWCLOSING + 1, &dp));
  DISPPARAMS one = {args + 1, NULL, 1, 0};
  EXPECT_FALSE(AfxDispatchControlEvent(&host, 101, DISPID_WINDOWCLOSING, &one));
  args[0].vt = VT_BYREF | VT_I2;  // not a BOOL reference
  EXPECT_FALSE(AfxDispatchControlEvent(&host, 101, DISPID_WINDOWCLOSING, &dp));
  EXPECT_EQ(host.calls, 1);
}

class OleControl : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateHostWindow(host));
    ASSERT_TRUE(ctl.CreateControl(CLSID_VekoTestCtl, NULL, WS_VISIBLE, CRect(10, 10, 110, 60), &host, CTL_A));
  }
  void TearDown() override {
    ctl.DestroyWindow();
    host.DestroyWindow();
  }
  static bool CreateHostWindow(CWnd& w);

  CHost host;
  CWnd ctl;
};

bool OleControl::CreateHostWindow(CWnd& w) {
  // Not shown: the tests need no screen, and showing a top-level window
  // costs a round trip to the display.
  return w.CreateEx(0, AfxRegisterWndClass(0), "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), NULL, 0) !=
         FALSE;
}

TEST_F(OleControl, CreatedAsAWindowedChildWithItsId) {
  HWND h = ctl.GetSafeHwnd();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetParent(h), host.GetSafeHwnd());
  EXPECT_EQ(GetDlgCtrlID(h), int(CTL_A));
  auto visible = [](HWND w) { return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(visible(h));
  RECT rc;
  GetWindowRect(h, &rc);
  EXPECT_EQ(rc.right - rc.left, 100);
  EXPECT_EQ(rc.bottom - rc.top, 50);
  long reported = 0;
  ctl.InvokeHelper(DISP_WINDOW, DISPATCH_METHOD, VT_I4, &reported, NULL);
  EXPECT_EQ(HWND(LONG_PTR(reported)), h);
  EXPECT_NE(ctl.GetControlUnknown(), nullptr);

  CWnd hidden;
  ASSERT_TRUE(hidden.CreateControl(CLSID_VekoTestCtl, NULL, 0, CRect(0, 0, 10, 10), &host, CTL_B));
  EXPECT_FALSE(visible(hidden.GetSafeHwnd())) << "created without WS_VISIBLE";
  hidden.DestroyWindow();
}

TEST_F(OleControl, MethodsAndPropertiesWithEachParameterType) {
  long sum = 0;
  static const BYTE addParams[] = VTS_I2 VTS_I4;
  ctl.InvokeHelper(DISP_ADD, DISPATCH_METHOD, VT_I4, &sum, addParams, short(-7), 100000L);
  EXPECT_EQ(sum, 99993);

  // Narrow text in the program's code page goes in and comes back.
  CString text;
  static const BYTE concatParams[] = VTS_BSTR VTS_BOOL;
  ctl.InvokeHelper(DISP_CONCAT, DISPATCH_METHOD, VT_BSTR, &text, concatParams, "mahjong 麻将", TRUE);
  EXPECT_STREQ(text, "MAHJONG 麻将!");
  ctl.InvokeHelper(DISP_CONCAT, DISPATCH_METHOD, VT_BSTR, &text, concatParams, "x", FALSE);
  EXPECT_STREQ(text, "x!");

  // By-reference integers are updated in place.
  short s = 41;
  long l = 21;
  BOOL both = FALSE;
  static const BYTE bumpParams[] = VTS_PI2 VTS_PI4;
  ctl.InvokeHelper(DISP_BUMP, DISPATCH_METHOD, VT_BOOL, &both, bumpParams, &s, &l);
  EXPECT_EQ(s, 42);
  EXPECT_EQ(l, 42);
  EXPECT_TRUE(both);
  ctl.InvokeHelper(DISP_BUMP, DISPATCH_METHOD, VT_BOOL, &both, bumpParams, static_cast<short*>(NULL), &l);
  EXPECT_FALSE(both) << "a null reference reaches the control as null";
  EXPECT_EQ(l, 84);

  // Nine 32-bit integers keep their order.
  static const BYTE nine[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  long packed = 0;
  ctl.InvokeHelper(DISP_SUM9, DISPATCH_METHOD, VT_I4, &packed, nine, 1L, 0L, 0L, 0L, 0L, 0L, 0L, 1L, 1L);
  EXPECT_EQ(packed, 0x103);

  // Property put and get by dispatch id, for each type.
  ctl.SetProperty(DISP_VALUE, VT_I4, 123456L);
  long value = 0;
  ctl.GetProperty(DISP_VALUE, VT_I4, &value);
  EXPECT_EQ(value, 123456);

  ctl.SetProperty(DISP_SHORT, VT_I2, short(-321));
  short sv = 0;
  ctl.GetProperty(DISP_SHORT, VT_I2, &sv);
  EXPECT_EQ(sv, -321);

  ctl.SetProperty(DISP_FLAG, VT_BOOL, TRUE);
  BOOL flag = FALSE;
  ctl.GetProperty(DISP_FLAG, VT_BOOL, &flag);
  EXPECT_TRUE(flag);

  ctl.SetProperty(DISP_CAPTION, VT_BSTR, "标题");
  CString caption;
  ctl.GetProperty(DISP_CAPTION, VT_BSTR, &caption);
  EXPECT_STREQ(caption, "标题");
  char wt[32] = "";
  GetWindowTextA(ctl.GetSafeHwnd(), wt, sizeof wt);
  EXPECT_STREQ(wt, "标题");

  // Method with a property-put through InvokeHelper directly, and a result
  // converted to the type asked for.
  static const BYTE oneI4[] = VTS_I4;
  ctl.InvokeHelper(DISP_VALUE, DISPATCH_PROPERTYPUT, VT_EMPTY, NULL, oneI4, 7L);
  CString asText;
  ctl.InvokeHelper(DISP_VALUE, DISPATCH_PROPERTYGET, VT_BSTR, &asText, NULL);
  EXPECT_STREQ(asText, "7");
}

// The result window calls its advert control from a worker thread: the call
// goes straight to the in-process control. What the control does with its
// window from there is sent to this thread, which keeps pumping meanwhile.
TEST_F(OleControl, CallableFromAWorkerThread) {
  long sum = 0;
  bool threw = false;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    try {
      static const BYTE params[] = VTS_I2 VTS_I4;
      ctl.InvokeHelper(DISP_ADD, DISPATCH_METHOD, VT_I4, &sum, params, short(2), 3L);
      ctl.SetProperty(DISP_CAPTION, VT_BSTR, "from a worker");
    } catch (COleDispatchException* e) {
      threw = true;
      e->Delete();
    }
    done = true;
  });
  PumpFor(10000, [](void* d) { return static_cast<std::atomic<bool>*>(d)->load(); }, &done);
  worker.join();
  EXPECT_FALSE(threw);
  EXPECT_EQ(sum, 5);
  CString caption;
  ctl.GetProperty(DISP_CAPTION, VT_BSTR, &caption);
  EXPECT_STREQ(caption, "from a worker");
}

TEST_F(OleControl, FailedCallsThrowTheDispatchException) {
  struct Case {
    const char* name;
    DISPID id;
    const BYTE* params;
    HRESULT expected;
  };
  static const BYTE textParam[] = VTS_BSTR VTS_I4;
  static const BYTE noParams[] = VTS_NONE;
  const Case cases[] = {
      {"exception record", DISP_FAIL, noParams, FAIL_CODE},
      {"unknown member", 999, noParams, DISP_E_MEMBERNOTFOUND},
      {"argument of the wrong type", DISP_ADD, textParam, DISP_E_TYPEMISMATCH},
      {"wrong argument count", DISP_ADD, noParams, DISP_E_BADPARAMCOUNT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRESULT got = S_OK;
    CString desc;
    try {
      long r = 0;
      ctl.InvokeHelper(c.id, DISPATCH_METHOD, VT_I4, &r, c.params, "not a number", 1L);
      ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
      got = e->m_scError;
      desc = e->m_strDescription;
      e->Delete();
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_FALSE(desc.IsEmpty());
    if (c.id == DISP_FAIL) {
      EXPECT_STREQ(desc, "refused on purpose");
    }
  }

  // A CWnd that hosts no control fails the same way.
  CWnd none;
  EXPECT_THROW(none.InvokeHelper(DISP_ADD, DISPATCH_METHOD, VT_EMPTY, NULL, NULL), COleDispatchException*);

  // The COM error exception for failing result codes.
  EXPECT_NO_THROW(AfxCheckComResult(S_FALSE));
  try {
    AfxCheckComResult(E_ACCESSDENIED);
    ADD_FAILURE() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_ACCESSDENIED);
  }
}

TEST_F(OleControl, EventsReachTheParentsSinkMapByControlId) {
  CWnd other;
  ASSERT_TRUE(other.CreateControl(CLSID_VekoTestCtl, NULL, WS_VISIBLE, CRect(0, 100, 50, 150), &host, CTL_B));
  static const BYTE fireParams[] = VTS_I4 VTS_BSTR;

  BOOL cancel = FALSE;
  ctl.InvokeHelper(DISP_FIRE, DISPATCH_METHOD, VT_BOOL, &cancel, fireParams, 5L, "你好");
  EXPECT_EQ(host.callsA, 1);
  EXPECT_EQ(host.codeA, 5);
  EXPECT_EQ(host.textA, "你好");
  EXPECT_TRUE(cancel) << "the handler's BOOL reference goes back to the control";
  EXPECT_EQ(host.callsB, 0);

  host.cancelWith = FALSE;
  other.InvokeHelper(DISP_FIRE, DISPATCH_METHOD, VT_BOOL, &cancel, fireParams, 9L, "b");
  EXPECT_EQ(host.callsB, 1) << "the derived class's map";
  EXPECT_EQ(host.codeB, 9);
  EXPECT_EQ(host.callsA, 1);
  EXPECT_FALSE(cancel);

  // A handler that throws does not unwind into the control.
  host.throwInB = true;
  EXPECT_NO_THROW(other.InvokeHelper(DISP_FIRE, DISPATCH_METHOD, VT_BOOL, &cancel, fireParams, 10L, "c"));
  EXPECT_EQ(host.callsB, 2);
  other.DestroyWindow();
}

TEST_F(OleControl, DestroyedControlIsGoneAndCallsFail) {
  HWND h = ctl.GetSafeHwnd();
  ASSERT_TRUE(ctl.DestroyWindow());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(ctl.GetSafeHwnd(), nullptr);
  EXPECT_THROW(ctl.InvokeHelper(DISP_WINDOW, DISPATCH_METHOD, VT_EMPTY, NULL, NULL), COleDispatchException*);
  // The same object hosts a new control afterwards.
  ASSERT_TRUE(ctl.CreateControl(CLSID_VekoTestCtl, NULL, WS_VISIBLE, CRect(0, 0, 20, 20), &host, CTL_A));
  ctl.SetProperty(DISP_VALUE, VT_I4, 3L);
}

// A dialog that goes takes its child controls' windows with it; the control
// objects are closed afterwards, when their CWnd goes.
TEST_F(OleControl, ParentWindowDestroyedBeforeTheControls) {
  {
    CWebBrowser2 browser;
    ASSERT_TRUE(browser.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, BROWSER));
    HWND hb = browser.GetSafeHwnd();
    HWND hc = ctl.GetSafeHwnd();
    host.DestroyWindow();
    EXPECT_FALSE(IsWindow(hb));
    EXPECT_FALSE(IsWindow(hc));
    EXPECT_EQ(ctl.GetSafeHwnd(), nullptr) << "no stale handle is left in the object";
    EXPECT_EQ(browser.GetSafeHwnd(), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hc), nullptr);
    // The control object lives on until its CWnd lets it go.
    ctl.SetProperty(DISP_VALUE, VT_I4, 1L);
  }
  ctl.DestroyWindow();
  EXPECT_THROW(ctl.SetProperty(DISP_VALUE, VT_I4, 1L), COleDispatchException*);
}

TEST_F(OleControl, ClassByTextAndCreationFailures) {
  CWnd byText;
  EXPECT_TRUE(byText.CreateControl("{D9E497C9-8450-4F5C-9D12-3DAD497FC7A0}", NULL, WS_VISIBLE, CRect(0, 0, 10, 10),
                                   &host, 5));
  byText.DestroyWindow();

  static const CLSID UNKNOWN_CLSID = {0x12345678, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  CWnd w;
  EXPECT_FALSE(w.CreateControl(UNKNOWN_CLSID, NULL, WS_VISIBLE, CRect(0, 0, 10, 10), &host, 5));
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
  EXPECT_FALSE(w.CreateControl("No.Such.Control", NULL, WS_VISIBLE, CRect(0, 0, 10, 10), &host, 5));
  EXPECT_FALSE(w.CreateControl(CLSID_VekoTestCtl, NULL, WS_VISIBLE, CRect(0, 0, 10, 10), NULL, 5));
  EXPECT_FALSE(ctl.CreateControl(CLSID_VekoTestCtl, NULL, WS_VISIBLE, CRect(0, 0, 10, 10), &host, 6))
      << "the object already hosts a control";
}

// The system browser: it must create and navigate. Wine here has no page
// engine, so the page itself is not loaded; the navigation is started and
// the browser reports the address.
TEST_F(OleControl, WebBrowserCreatesAndNavigatesToAboutBlank) {
  CWebBrowser2 browser;
  ASSERT_TRUE(browser.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, BROWSER));
  EXPECT_EQ(GetDlgCtrlID(browser.GetSafeHwnd()), int(BROWSER));
  browser.MoveWindow(0, 0, 300, 200);
  EXPECT_NO_THROW(browser.Navigate("about:blank", NULL, NULL, NULL, NULL));
  PumpFor(3000, [](void* h) { return static_cast<CHost*>(h)->navigateComplete > 0; }, &host);
  std::printf("browser: before-navigate %d (%s), navigate-complete %d, ready state %ld, location %s\n",
              host.beforeNavigate, host.beforeUrl.c_str(), host.navigateComplete, browser.GetReadyState(),
              static_cast<LPCSTR>(browser.GetLocationURL()));
  EXPECT_GE(host.beforeNavigate, 1);
  EXPECT_EQ(host.beforeUrl, "about:blank");
  EXPECT_STREQ(browser.GetLocationURL(), "about:blank");
  browser.DestroyWindow();
}

}  // namespace
