// The prop service and the animation player as the props object meets
// them: registered by their own DllRegisterServer (in-process, apartment),
// created through COM, the bar painted with a box per prop, the effect
// texts, a flashing rectangle for an effect and for a played file, the six
// events fired from the service's private messages with their arguments
// in reverse order, chosen methods failing (also in a service created
// later), and every call in the components' logs.
#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gamewnd/props/PropTypes.h"
#include "gamewnd/tests/TestFrame.h"
#include "tests/support/golden_files.h"

namespace {

using gwtest::Pixels;

// The class of the components' flashing rectangles.
const char FLASH_CLASS[] = "VekoStandinFlash";

std::string Env(const char* name) {
  // An unset variable gives NULL, from which a std::string must not be built; it becomes empty
  // text.
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Registers a library as regsvr32 does.
HRESULT RegisterLibrary(const char* path) {
  HMODULE m = ::LoadLibraryA(path);
  if (!m) return HRESULT_FROM_WIN32(::GetLastError());
  typedef HRESULT(WINAPI * Fn)();
  Fn reg = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m, "DllRegisterServer")));
  // A library without the entry point counts as E_FAIL. The call has to be over before the library
  // is freed, as its code may be unloaded then.
  HRESULT hr = reg ? reg() : E_FAIL;
  ::FreeLibrary(m);
  return hr;
}

// Reads one text value below HKEY_CLASSES_ROOT; a NULL name means the key's default value. A key
// that cannot be opened gives empty text, so a missing registration shows as a failed comparison
// in the test.
std::string RegText(const std::string& key, const char* name) {
  char value[MAX_PATH] = "";
  LONG size = sizeof value;
  HKEY h;
  if (::RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return "";
  DWORD type = 0, n = sizeof value;
  ::RegQueryValueExA(h, name, NULL, &type, reinterpret_cast<BYTE*>(value), &n);
  ::RegCloseKey(h);
  (void)size;
  return value;
}

std::string ClsidKey(const CLSID& clsid) {
  wchar_t* text = NULL;
  ::StringFromCLSID(clsid, &text);
  // Large enough for the text form of a CLSID, which has 38 characters with its braces, and the
  // NUL.
  char narrow[64];
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
  ::CoTaskMemFree(text);
  return std::string("CLSID\\") + narrow;
}

// Compares whole lines, so the wanted text must hold every argument just as the component prints
// it.
bool HasLine(const std::vector<std::string>& lines, const std::string& want) {
  for (const std::string& l : lines)
    if (l == want) return true;
  return false;
}

// One event as the sink saw it: the raw arguments, last first.
struct EVENT_CALL {
  DISPID id;
  std::vector<VARIANT> raw;
};

// Lives on the test's stack, so Release only counts and never deletes. That lets a test read
// m_cRef after the service is gone and see whether every reference was given back.
class CSink final : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // Answers to the event interface itself, so Advise succeeds at its first question and takes
    // one reference.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID_PROP_EVENTS) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++m_cRef; }
  STDMETHODIMP_(ULONG) Release() override { return --m_cRef; }
  STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Keeps what it needs before it returns, because the service releases text and buffers after the
  // call. Ordinary arguments are copied with VariantCopy, which duplicates a BSTR. For the send
  // argument only the pointer is copied, and its bytes go to m_sent: eight for the header plus the
  // length found at offset 4.
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT*, EXCEPINFO*, UINT*) override {
    EVENT_CALL c;
    c.id = id;
    for (UINT i = 0; dp && i < dp->cArgs; ++i) {
      VARIANT v;
      ::VariantInit(&v);
      if (dp->rgvarg[i].vt == PROP_SEND_ARG_TYPE) {
        v = dp->rgvarg[i];  // the pointer, read at once below
        if (v.pbVal) {
          uint32_t len = 0;
          std::memcpy(&len, v.pbVal + 4, 4);
          m_sent.assign(v.pbVal, v.pbVal + 8 + len);
        }
      } else {
        ::VariantCopy(&v, &dp->rgvarg[i]);
      }
      c.raw.push_back(v);
    }
    m_calls.push_back(c);
    return S_OK;
  }
  // Argument i counted from the first.
  const VARIANT& Arg(const EVENT_CALL& c, size_t i) const { return c.raw[c.raw.size() - 1 - i]; }
  // One for the test itself; Advise makes it 2, and after Unadvise it must be 1 again.
  ULONG m_cRef = 1;
  // The stored VARIANTs are plain copies without a destructor, so the test has to clear them
  // itself once it has looked at them.
  std::vector<EVENT_CALL> m_calls;
  std::vector<uint8_t> m_sent;
};

// A whole message: header, then body words/bytes.
struct Msg {
  explicit Msg(uint32_t id) {
    Put(id);
    Put(0u);
  }
  // Numbers need a u suffix or a cast: a plain int would fit this overload and the one for double
  // equally well and not compile.
  Msg& Put(uint32_t v) {
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
    return Len();
  }
  Msg& Put(double v) {
    bytes.insert(bytes.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 8);
    return Len();
  }
  // Takes bytes as they are, for a nested message or for a text whose size includes its NUL.
  Msg& Put(const void* p, size_t n) {
    bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return Len();
  }
  Msg& Len() {
    const uint32_t n = uint32_t(bytes.size() - 8);
    std::memcpy(&bytes[4], &n, 4);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

// The windows of the flash class, visible.
std::vector<HWND> Flashes() {
  // The enumeration wants a plain function, so the vector to fill travels through the LPARAM.
  // Looking at the current thread is enough, because the tests call the components directly on
  // this thread and their windows are made on it.
  struct Find {
    static BOOL CALLBACK Each(HWND w, LPARAM p) {
      char cls[64];
      ::GetClassNameA(w, cls, sizeof cls);
      if (std::strcmp(cls, FLASH_CLASS) == 0 && ::IsWindowVisible(w))
        reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
      // Goes on to the next window; FALSE would end the search at the first one.
      return TRUE;
    }
  };
  std::vector<HWND> out;
  ::EnumThreadWindows(::GetCurrentThreadId(), Find::Each, reinterpret_cast<LPARAM>(&out));
  return out;
}

std::string Title(HWND w) {
  char t[128] = "";
  ::GetWindowTextA(w, t, sizeof t);
  return t;
}

// Registers both libraries anew for each test and opens a frame window for them to use. The logs
// are deleted once, before the first test, and grow through the suite, so a search for a line also
// covers what earlier tests wrote. The variables are removed before either library is used,
// because a library settles its log's name only once.
class PropStandins : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The logs of the current folder.
    ::SetEnvironmentVariableA("VEKO_PROPSVC_LOG", NULL);
    ::SetEnvironmentVariableA("VEKO_PROPPLAYER_LOG", NULL);
    ::DeleteFileA("PropService.log");
    ::DeleteFileA("PropPlayer.log");
  }
  void SetUp() override {
    // SUCCEEDED and not S_OK, since a thread that was initialized before gets S_FALSE. COM has to
    // be ready before the objects are created.
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(NULL)));
    ASSERT_EQ(S_OK, RegisterLibrary(VEKO_PROP_SERVICE_FILE));
    ASSERT_EQ(S_OK, RegisterLibrary(VEKO_PROP_PLAYER_FILE));
    ASSERT_TRUE(m_frame.Open());
  }
  void TearDown() override {
    m_frame.Close();
    // The Wine environment registers the runnable tree's copies: put them
    // back when they are there.
    const std::string dist = Env("VEKO_BINARY_DIR");
    // Z: is the drive under which Wine shows the Unix root, hence the prefix and the change of
    // slashes. Where a copy does not exist, the registration made in SetUp stays.
    for (const char* name : {"PropService.dll", "PropPlayer.dll"}) {
      std::string path = "Z:" + dist + "/dist/platform/" + name;
      for (char& c : path)
        if (c == '/') c = '\\';
      if (::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) RegisterLibrary(path.c_str());
    }
    ::OleUninitialize();
  }

  // The service as the props object starts it.
  IPropService* StartService() {
    // Gives the caller one reference to release, or NULL when the service could not be created.
    // EXPECT is used because ASSERT leaves with a plain return, which a function with a result
    // does not allow.
    IUnknown* unknown = NULL;
    EXPECT_EQ(S_OK, ::CoCreateInstance(CLSID_PropService, NULL, CLSCTX_ALL, IID_IUnknown,
                                       reinterpret_cast<void**>(&unknown)));
    if (!unknown) return NULL;
    EXPECT_EQ(S_OK, ::OleRun(unknown));
    IPropService* service = NULL;
    EXPECT_EQ(S_OK, unknown->QueryInterface(IID_IPropService, reinterpret_cast<void**>(&service)));
    // The reference from QueryInterface keeps the object alive after this one is dropped.
    unknown->Release();
    return service;
  }

  CTestFrame m_frame;
};

TEST_F(PropStandins, RegisteredInProcessAndApartmentThreaded) {
  for (const CLSID* c : {&CLSID_PropService, &CLSID_AnimPlayer}) {
    const std::string key = ClsidKey(*c) + "\\InprocServer32";
    EXPECT_EQ("Apartment", RegText(key, "ThreadingModel")) << key;
    // The default value of InprocServer32 is the library's path; it must name a file that exists.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(RegText(key, NULL).c_str())) << key;
  }
}

// Covers the path from Move and SetPosition to the pixels, with one available prop, one used prop
// and one that is only listed.
TEST_F(PropStandins, TheBarShowsABoxPerPropWithItsState) {
  IPropService* service = StartService();
  ASSERT_NE(nullptr, service);
  IPropView* view = NULL;
  ASSERT_EQ(S_OK, service->QueryInterface(IID_IPropView, reinterpret_cast<void**>(&view)));
  HWND frame = m_frame.m_hWnd;
  EXPECT_EQ(S_OK, service->Create(frame, 0, 0, 0, 0, frame));
  EXPECT_EQ(S_OK, service->Move(10, 20, 300, 40));
  EXPECT_EQ(S_OK, service->SetPosition(0, 6, 0, 0));
  EXPECT_EQ(S_OK, service->SetPropState(11000, 0));
  EXPECT_EQ(S_OK, service->SetPropState(11005, 1));
  EXPECT_EQ(S_OK, view->AddValue(11003));

  gwtest::Canvas c(400, 100, RGB(0, 0, 0));
  EXPECT_EQ(S_OK, view->Draw(c.dc.m_hDC));
  const Pixels p = c.Read();
  // The bar moved to (10, 20) and shifted by 6 covers 16 to 316 across and 20 to 60 down. The
  // boxes of 11000 and 11005 come first, at 20 and 88; the listed value follows at 156, so the
  // green counted up to 160 is nearly all from the first box.
  const RECT bar = {16, 20, 316, 60}, before = {0, 0, 16, 100}, boxes = {16, 20, 160, 60};
  // A box has 64 by 34 pixels, 2176 in all, so the limit of 200 leaves ample room for text and
  // border.
  EXPECT_GT(gwtest::CountNear(p, boxes, RGB(40, 110, 60)), 200) << "a prop in state 0";
  EXPECT_GT(gwtest::CountNear(p, boxes, RGB(110, 70, 40)), 200) << "a used prop";
  EXPECT_EQ(0, gwtest::CountNear(p, before, RGB(40, 28, 20))) << "the bar starts at its place";
  EXPECT_GT(gwtest::CountNear(p, bar, RGB(40, 28, 20)), 1000);
  EXPECT_TRUE(gwtest::WriteScreen("prop_service_bar", gwtest::Crop(p, RECT{0, 10, 330, 70})));

  // Both references have to go before the service can write its "released" line, which is looked
  // for below.
  view->Release();
  service->Release();
  const std::vector<std::string> log = ReadTextLines("PropService.log");
  EXPECT_TRUE(HasLine(log, "Move 10 20 300 40"));
  EXPECT_TRUE(HasLine(log, "SetPosition 0 6 0 0"));
  EXPECT_TRUE(HasLine(log, "SetPropState 11005 1"));
  EXPECT_TRUE(HasLine(log, "AddValue 11003"));
  EXPECT_TRUE(HasLine(log, "released"));
}

TEST_F(PropStandins, EffectTextsAndTheFlashOfAnEffect) {
  IPropService* service = StartService();
  ASSERT_NE(nullptr, service);
  // The last two cases cut the name of 11001: three bytes hold one double-byte character and the
  // NUL, one byte holds the NUL alone. 12345 is a prop without a name, which gives empty text and
  // still S_OK.
  struct Case {
    long prop, size;
    const char* text;
  } cases[] = {{11005, 128, "再摸一次"}, {11004, 128, "道具11004"}, {60001, 128, "道具60001"},
               {12345, 128, ""},         {11001, 3, "道"},          {11001, 1, ""}};
  for (const Case& c : cases) {
    char buf[128];
    // Filled beforehand, so that a missing NUL would show up as extra characters in the
    // comparison.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(S_OK, service->GetPropText(PROP_TEXT_KIND, c.prop, buf, c.size)) << c.prop;
    EXPECT_STREQ(c.text, buf) << c.prop << " in " << c.size;
  }
  LONG out = 0;
  EXPECT_EQ(S_OK, service->PlayEffect(11004, m_frame.m_hWnd, 200, 150, 3, 4, &out));
  EXPECT_EQ(1, out);
  const std::vector<HWND> shown = Flashes();
  // Exactly one: the effect must have made its window by the time PlayEffect returns, and the
  // title serves to check its text.
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("道具11004", Title(shown[0]));
  RECT r;
  ::GetWindowRect(shown[0], &r);
  EXPECT_EQ(200, r.left);
  EXPECT_EQ(150, r.top);
  EXPECT_EQ(0, m_frame.ShootAround(shown[0], "prop_service_effect", 10, 10, 10, 10));
  // It goes by itself.
  const DWORD end = ::GetTickCount() + 3000;
  // A flash stays for 1200 ms. The limit of three seconds ends the loop if the window does not go,
  // and the check after it then fails.
  while (!Flashes().empty() && ::GetTickCount() < end) {
    gwtest::Pump();
    ::Sleep(20);
  }
  EXPECT_TRUE(Flashes().empty());
  service->Release();
  EXPECT_TRUE(HasLine(ReadTextLines("PropService.log"), "GetPropText 5 12345 128"));
}

// Sends nine messages through OnGameMessage and compares what reaches a connected sink: ids,
// number of arguments, types, values and order.
TEST_F(PropStandins, PrivateMessagesFireTheSixEventsArgumentsLastFirst) {
  IPropService* service = StartService();
  ASSERT_NE(nullptr, service);
  IConnectionPointContainer* cpc = NULL;
  ASSERT_EQ(S_OK, service->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
  IConnectionPoint* cp = NULL;
  ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID_PROP_EVENTS, &cp));
  CSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, cp->Advise(&sink, &cookie));

  // A nested message whose second word gives a body of 4 bytes, so the sink should copy 8 + 4 = 12
  // bytes, the size of this array.
  const uint32_t inner[] = {0x2110, 4, 77};
  const char hello[] = "你好";
  Msg fires[] = {
      Msg(PROP_TEST_FIRE_EVENT).Put(1u).Put(11005u).Put(2.5).Put(3u).Put(0x107u).Put(0u).Put(1u),
      Msg(PROP_TEST_FIRE_EVENT).Put(2u).Put(inner, sizeof inner),
      Msg(PROP_TEST_FIRE_EVENT).Put(3u),
      Msg(PROP_TEST_FIRE_EVENT).Put(4u).Put(9u).Put(hello, sizeof hello),
      Msg(PROP_TEST_FIRE_EVENT).Put(5u).Put(uint32_t(-50)).Put(10u),
      Msg(PROP_TEST_FIRE_EVENT).Put(6u),
      Msg(PROP_TEST_FIRE_EVENT).Put(9u),
      Msg(PROP_TEST_FIRE_EVENT).Put(5u).Put(7u),  // dy missing: nothing fired
      Msg(0xB0AA).Put(1u),                        // not the service's: logged only
  };
  // S_OK also for the script that is too short and for the foreign message: the service logs them
  // and fires nothing.
  for (Msg& m : fires) EXPECT_EQ(S_OK, service->OnGameMessage(m.bytes.data()));
  // Seven of the nine arrive. Id 9 is among them, since the service passes on unknown ids without
  // arguments.
  ASSERT_EQ(7u, sink.m_calls.size());
  const DISPID ids[] = {1, 2, 3, 4, 5, 6, 9};
  const size_t counts[] = {6, 1, 0, 2, 2, 0, 0};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(ids[i], sink.m_calls[i].id) << i;
    EXPECT_EQ(counts[i], sink.m_calls[i].raw.size()) << i;
  }
  const EVENT_CALL& a = sink.m_calls[0];
  // Read straight from the raw array: with six arguments the first one stands at index 5. The
  // checks after it use Arg, which counts from the front.
  EXPECT_EQ(VT_I4, a.raw[5].vt) << "the prop id is the last of rgvarg";
  EXPECT_EQ(11005, a.raw[5].lVal);
  EXPECT_EQ(VT_R8, sink.Arg(a, 1).vt);
  EXPECT_EQ(2.5, sink.Arg(a, 1).dblVal);
  EXPECT_EQ(3, sink.Arg(a, 2).lVal);
  EXPECT_EQ(VT_UI1, sink.Arg(a, 3).vt);
  // The script holds 0x107, and only its low byte fits the one-byte argument.
  EXPECT_EQ(7, sink.Arg(a, 3).bVal);
  EXPECT_NE(0, sink.Arg(a, 5).lVal) << "a cursor of the service's own";
  ASSERT_EQ(sizeof inner, sink.m_sent.size());
  EXPECT_EQ(0, std::memcmp(inner, sink.m_sent.data(), sizeof inner));
  const EVENT_CALL& t = sink.m_calls[3];
  EXPECT_EQ(VT_BSTR, sink.Arg(t, 1).vt);
  // The text survives the service's own release of its string only because the sink made a copy.
  EXPECT_STREQ(L"你好", sink.Arg(t, 1).bstrVal);
  const EVENT_CALL& mv = sink.m_calls[4];
  EXPECT_EQ(-50, sink.Arg(mv, 0).lVal);
  EXPECT_EQ(10, sink.Arg(mv, 1).lVal);
  // Frees the copied strings. The send argument is left out, because it is a bare pointer into a
  // buffer that the service has already given up.
  for (EVENT_CALL& c : sink.m_calls)
    for (VARIANT& v : c.raw)
      if (v.vt != PROP_SEND_ARG_TYPE) ::VariantClear(&v);

  EXPECT_EQ(S_OK, cp->Unadvise(cookie));
  // A cookie is good for one disconnection; the second attempt finds no entry.
  EXPECT_NE(S_OK, cp->Unadvise(cookie));
  // The point, the container and the service share one count, so the object ends only with the
  // last of these three releases.
  cp->Release();
  cpc->Release();
  service->Release();
  EXPECT_EQ(1u, sink.m_cRef) << "the service holds the sink no more";
  const std::vector<std::string> log = ReadTextLines("PropService.log");
  EXPECT_TRUE(HasLine(log, "Fire 1 args 6 0x00000000"));
  EXPECT_TRUE(HasLine(log, "short arguments of event 5"));
  // The 4 is the body's length: one word after the header.
  EXPECT_TRUE(HasLine(log, "OnGameMessage 0xB0AA 4"));
}

TEST_F(PropStandins, ChosenMethodsFailAlsoInAServiceCreatedLater) {
  IPropService* service = StartService();
  ASSERT_NE(nullptr, service);
  // Slot 6 is SetPropState. RefreshLayout, on slot 5, must go on working, which shows that the
  // choice is limited to one method.
  Msg failState = Msg(PROP_TEST_FAIL_METHOD).Put(6u).Put(uint32_t(E_FAIL));
  EXPECT_EQ(S_OK, service->OnGameMessage(failState.bytes.data()));
  EXPECT_EQ(E_FAIL, service->SetPropState(11000, 0));
  EXPECT_EQ(S_OK, service->RefreshLayout());
  service->Release();

  // A new object meets the old choice, since the choices belong to the library and not to the
  // service that received them.
  service = StartService();
  ASSERT_NE(nullptr, service);
  EXPECT_EQ(E_FAIL, service->SetPropState(11000, 0));
  IPropView* view = NULL;
  ASSERT_EQ(S_OK, service->QueryInterface(IID_IPropView, reinterpret_cast<void**>(&view)));
  Msg failDraw = Msg(PROP_TEST_FAIL_METHOD).Put(uint32_t(PROP_TEST_VIEW_DRAW)).Put(uint32_t(E_UNEXPECTED));
  EXPECT_EQ(S_OK, service->OnGameMessage(failDraw.bytes.data()));
  // The NULL DC is no obstacle: the chosen answer is given before the DC is looked at, and nothing
  // would be painted anyway.
  EXPECT_EQ(E_UNEXPECTED, view->Draw(NULL));
  // Slot 0 stands for every method without a choice of its own. That includes OnGameMessage, so
  // the event sent next is refused and no sink would be called.
  Msg all = Msg(PROP_TEST_FAIL_METHOD).Put(0u).Put(uint32_t(E_FAIL));
  EXPECT_EQ(S_OK, service->OnGameMessage(all.bytes.data()));
  EXPECT_EQ(E_FAIL, service->CommitLayout());
  Msg fire = Msg(PROP_TEST_FIRE_EVENT).Put(6u);
  EXPECT_EQ(E_FAIL, service->OnGameMessage(fire.bytes.data())) << "OnGameMessage fails too";
  view->Release();
  service->Release();
  // The choices hold for the library; slot 0 with 0 lifts them all (the
  // script is taken even while OnGameMessage fails).
  service = StartService();
  ASSERT_NE(nullptr, service);
  EXPECT_EQ(E_FAIL, service->CommitLayout());
  // Lifts the failures for slots 6 and 0 and for the view together. The choices outlive the
  // service objects, so a test that sets them has to take them back before it ends.
  Msg lift = Msg(PROP_TEST_FAIL_METHOD).Put(0u).Put(0u);
  EXPECT_EQ(S_OK, service->OnGameMessage(lift.bytes.data()));
  EXPECT_EQ(S_OK, service->CommitLayout());
  EXPECT_EQ(S_OK, service->SetPropState(11000, 0));
  service->Release();
  const std::vector<std::string> log = ReadTextLines("PropService.log");
  // 0x80004005 is E_FAIL as the log prints it.
  EXPECT_TRUE(HasLine(log, "SetPropState fails 0x80004005"));
}

// The player gets a left, top, width and height and must turn them into a window of just that
// place and size, titled with the last part of the path.
TEST_F(PropStandins, ThePlayerFlashesItsRectangleWithTheFileName) {
  IAnimPlayer* player = NULL;
  ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_AnimPlayer, NULL, CLSCTX_INPROC_SERVER, IID_IAnimPlayer,
                                     reinterpret_cast<void**>(&player)));
  EXPECT_EQ(S_OK, player->Initialize(1, 0));
  BSTR path = ::SysAllocString(L"C:\\game\\ItemImage\\blink.swf");
  EXPECT_EQ(S_OK, player->PlayFile(path, 60, 80, 240, 36, m_frame.m_hWnd, 1, 0, 0));
  ::SysFreeString(path);
  const std::vector<HWND> shown = Flashes();
  ASSERT_EQ(1u, shown.size());
  EXPECT_EQ("blink.swf", Title(shown[0]));
  RECT r;
  ::GetWindowRect(shown[0], &r);
  EXPECT_EQ(60, r.left);
  EXPECT_EQ(80, r.top);
  EXPECT_EQ(240, r.right - r.left);
  EXPECT_EQ(36, r.bottom - r.top);
  const Pixels p = gwtest::GrabClient(shown[0]);
  // The rectangle has 240 by 36 pixels, 8640 in all, so 1000 in the flash colour leave room for
  // the text.
  EXPECT_GT(gwtest::CountNear(p, RECT{0, 0, 240, 36}, RGB(120, 200, 255)), 1000);
  EXPECT_EQ(S_OK, player->Close(1));
  player->Release();
  const std::vector<std::string> log = ReadTextLines("PropPlayer.log");
  EXPECT_TRUE(HasLine(log, "Initialize 1 0"));
  EXPECT_TRUE(HasLine(log, "Close 1"));
  bool played = false;
  // Only the start of the line is compared, because the parent window's handle comes next and
  // differs from run to run.
  for (const std::string& l : log) played = played || l.rfind("PlayFile C:\\game\\ItemImage\\blink.swf 60 80 240 36 ", 0) == 0;
  EXPECT_TRUE(played);
  // The flash would otherwise stay for the rest of its 1200 ms, past the end of this test.
  for (HWND w : Flashes()) ::DestroyWindow(w);
}

}  // namespace
