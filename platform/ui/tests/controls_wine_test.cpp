// The platform's chat, avatar and advert controls, registered with
// regsvr32 and hosted by their classes: every dispatch member with its
// types and references, the chat control's user list read back through
// list-view messages, avatars drawn into a device context and read back,
// the advert control's handshake (and two impostors failing it) and pages
// shown from another thread. Screenshots of a chat control with rows and
// of avatars at several heights go to build/win32/screens/bpp<N>/.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <commctrl.h>
#include <shlwapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/QMMessage.h"
#include "base/MsgBody.h"
#include "framework/afxdisp.h"
#include "platform/net/QMSocket.h"
#include "platform/services/QMModuleVersion.h"
#include "platform/ui/PlatformControls.h"
#include "platform/ui/QMAdCtrl.h"
#include "platform/ui/QMAvatarWnd.h"
#include "platform/ui/QMChatEx.h"
#include "platform/ui/tests/UiWineHarness.h"
#include "platform/ui/tests/impostor/AdImpostor.h"
#include "res/resource.h"
#include "standins/QMAdCtrl/AdCtrlState.h"
#include "standins/QMAvatar/AvatarState.h"

namespace {

// Wine maps drive Z: to the root of the Unix file system, so "/a/b.ocx" becomes "Z:\a\b.ocx". The
// path has to start with a slash, or the result would be relative to the drive's current folder.
std::string WinPath(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '/') c = '\\';
  return "Z:" + p;
}

const std::string CHATEX_FILE = WinPath(VEKO_CHATEX_FILE);
const std::string AVATAR_FILE = WinPath(VEKO_AVATAR_FILE);
const std::string ADCTRL_FILE = WinPath(VEKO_ADCTRL_FILE);

// The command is taken by value because CreateProcess wants a writable buffer. Success means exit
// code 0 within 60 seconds; after a timeout the code is still 1, so the result is false and the
// child is left running.
bool Run(std::string cmd) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  if (!::CreateProcessA(NULL, &cmd[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) return false;
  DWORD code = 1;
  if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code == 0;
}

std::string CurrentFolder() {
  char dir[MAX_PATH];
  ::GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

// This writes through HKEY_CURRENT_USER, so it has to run after SetUp has redirected that root;
// before that it would change the real user's settings. The function returns void because
// ASSERT_EQ leaves it with a plain return, which ends only this helper and not the calling test.
void SetSharePath(const std::string& path, const char* keyName = "Share") {
  HKEY key;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, (std::string("Software\\Quillmarsh\\Game\\") + keyName).c_str(), 0,
                              NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL),
            ERROR_SUCCESS);
  ::RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()), DWORD(path.size() + 1));
  ::RegCloseKey(key);
}

// The key that stands in for HKEY_CURRENT_USER in this process. It is global because the
// registration test also creates its classes root beneath it, which TearDown then deletes along
// with the rest.
HKEY g_hUserRoot = NULL;
HMODULE g_hImpostor = NULL;
// Zero marks a class object that was not registered, and TearDown skips it.
DWORD g_impostorCookies[2] = {};

// OLE and control hosting on; the three libraries registered as the
// program's prefix has them; this process's current-user root a key of its
// own whose shared folder holds the libraries the hosts read versions of.
class ControlsEnvironment : public ::testing::Environment {
public:
  // The order matters. OLE has to be running before class objects can be registered, the private
  // key has to exist before it can replace the user root, and the shared paths are written only
  // once the root is replaced. The redirection holds for this process alone, so the regsvr32
  // children work on the ordinary registry.
  void SetUp() override {
    ASSERT_TRUE(AfxOleInit());
    AfxEnableControlContainer();
    for (const std::string* file : {&CHATEX_FILE, &AVATAR_FILE, &ADCTRL_FILE})
      ASSERT_TRUE(Run("regsvr32.exe /s \"" + *file + "\"")) << *file;
    char name[64];
    // The process id keeps two runs at the same time from sharing, and later deleting, one key.
    std::snprintf(name, sizeof name, "Software\\VekoTests\\ControlsRoot%lu", ::GetCurrentProcessId());
    m_name = name;
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &g_hUserRoot, NULL),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, g_hUserRoot), ERROR_SUCCESS);
    AfxGetApp()->SetRegistryKey("Quillmarsh\\Game");
    SetSharePath(CurrentFolder() + "\\portal");
    SetSharePath(CurrentFolder() + "\\portal_old", "OldShare");
    // A local advert page of advert folder 7.
    const std::string adverts = CurrentFolder() + "\\portal\\Advert";
    ::CreateDirectoryA(adverts.c_str(), NULL);
    ::CreateDirectoryA((adverts + "\\7").c_str(), NULL);
    // The folder number matches the 7 that AdvertMessage writes into its body, so
    // LocalPagesOfTheSharedFolder finds this file. Failures to create the folders are ignored, as
    // they may be left from an earlier run; a real failure shows up here.
    FILE* page = std::fopen((adverts + "\\7\\page.htm").c_str(), "w");
    ASSERT_TRUE(page);
    std::fputs("<html><body>advert 7</body></html>", page);
    std::fclose(page);
    // The impostors are served by this process only.
    g_hImpostor = ::LoadLibraryA(WinPath(VEKO_IMPOSTOR_FILE).c_str());
    ASSERT_TRUE(g_hImpostor);
    // The class factories are fetched straight from the loaded library and registered with COM by
    // hand, so the impostors need no registry entries. The cast goes through void* because
    // GetProcAddress returns an unrelated function type.
    auto get = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(
        reinterpret_cast<void*>(::GetProcAddress(g_hImpostor, "DllGetClassObject")));
    ASSERT_TRUE(get);
    const CLSID* ids[2] = {&CLSID_AdImpostorWrong, &CLSID_AdImpostorMute};
    for (int i = 0; i < 2; ++i) {
      IUnknown* factory = NULL;
      ASSERT_EQ(get(*ids[i], IID_IUnknown, reinterpret_cast<void**>(&factory)), S_OK);
      ASSERT_EQ(::CoRegisterClassObject(*ids[i], factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &g_impostorCookies[i]),
                S_OK);
      // COM holds its own reference from the registration until CoRevokeClassObject, so the one
      // obtained here is given back.
      factory->Release();
    }
  }
  // The class objects are revoked first. The redirection is then undone before the key is closed
  // and deleted, because m_name is a path below the real user root and would not be found below
  // the private one.
  void TearDown() override {
    for (DWORD cookie : g_impostorCookies)
      if (cookie) ::CoRevokeClassObject(cookie);
    ::RegOverridePredefKey(HKEY_CURRENT_USER, NULL);
    ::RegCloseKey(g_hUserRoot);
    ::SHDeleteKeyA(HKEY_CURRENT_USER, m_name.c_str());
  }

private:
  // Path of the private key relative to the real HKEY_CURRENT_USER, kept for the deletion in
  // TearDown.
  std::string m_name;
};
// The initialiser registers the environment before main runs, and googletest takes ownership of
// the object. The constant itself is not read.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

// Messages are pumped at least once, even for 0 ms. The unsigned subtraction stays right when the
// tick count wraps, and the short sleep keeps the loop from using up the processor.
void PumpFor(DWORD ms) {
  const DWORD start = ::GetTickCount();
  do {
    Pump();
    ::Sleep(5);
  } while (::GetTickCount() - start < ms);
}

int Depth() {
  HDC dc = ::GetDC(NULL);
  const int bpp = ::GetDeviceCaps(dc, BITSPIXEL);
  ::ReleaseDC(NULL, dc);
  return bpp;
}

// A top-level window to host the controls in.
class CHost : public CWnd {
public:
  // A popup without a border has a client area of exactly w x h, so child coordinates equal pixel
  // positions in a grab. WS_CLIPCHILDREN keeps the host's background from painting over the
  // controls.
  BOOL Make(int x, int y, int w, int h, COLORREF back = RGB(36, 64, 48)) {
    m_brush = ::CreateSolidBrush(back);
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), m_brush);
    return CreateEx(0, cls, "controls", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(x, y, x + w, y + h), NULL, 0);
  }
  // The window goes first, since its class paints the background with this brush.
  ~CHost() override {
    if (m_hWnd) DestroyWindow();
    if (m_brush) ::DeleteObject(m_brush);
  }

private:
  HBRUSH m_brush = NULL;
};

// A 32-bit top-down DIB to draw into and read back.
struct Canvas {
  HDC dc = NULL;
  HBITMAP bmp = NULL;
  HGDIOBJ old = NULL;
  // One DWORD per pixel holds for 32 bits only. A 16-bit canvas has to be read through At().
  DWORD* bits = nullptr;
  int w = 0, h = 0;
  Canvas(int width, int height, int bpp = 32) : w(width), h(height) {
    HDC screen = ::GetDC(NULL);
    dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(NULL, screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // The negative height makes row 0 the top one, so pixel (x, y) of a 32-bit canvas is bits[y *
    // w + x].
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = WORD(bpp);
    void* p = NULL;
    bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, NULL, 0);
    bits = static_cast<DWORD*>(p);
    // The previous bitmap is kept for the destructor, because a bitmap cannot be deleted while it
    // is selected into a context.
    old = ::SelectObject(dc, bmp);
    RECT all = {0, 0, w, h};
    // An unusual dark colour as the ground makes pixels that nothing has drawn recognisable.
    HBRUSH b = ::CreateSolidBrush(RGB(1, 2, 3));
    ::FillRect(dc, &all, b);
    ::DeleteObject(b);
  }
  ~Canvas() {
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
  }
  COLORREF At(int x, int y) const {
    ::GdiFlush();
    // GDI may hold drawing calls back in a batch, hence the flush before reading. GetPixel works
    // at either depth, which the 16-bit comparisons rely on.
    return ::GetPixel(dc, x, y);
  }
};

// A window's pixels (with its children) as the window's own surface holds them.
Pixels GrabWindow(HWND hWnd) {
  ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
  // Gives the controls time for painting that they do on later messages, before the surface is
  // copied.
  PumpFor(150);
  RECT rc;
  ::GetClientRect(hWnd, &rc);
  Canvas c(rc.right, rc.bottom);
  HDC src = ::GetDC(hWnd);
  ::BitBlt(c.dc, 0, 0, c.w, c.h, src, 0, 0, SRCCOPY);
  ::ReleaseDC(hWnd, src);
  Pixels p;
  p.w = c.w;
  p.h = c.h;
  p.px.resize(size_t(p.w) * p.h);
  ::GdiFlush();
  for (size_t i = 0; i < p.px.size(); ++i) {
    const DWORD v = c.bits[i];
    // The bitmap stores 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so red and blue change places:
    // 0x00FF8000 becomes 0x000080FF.
    p.px[i] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  return p;
}

void WriteShot(const char* name, const Pixels& p) {
  char dir[MAX_PATH];
  // A folder for each colour depth keeps runs at different depths from overwriting one another's
  // pictures.
  std::snprintf(dir, sizeof dir, "%s\\bpp%d", VEKO_SCREENS_DIR, Depth());
  ::CreateDirectoryA(VEKO_SCREENS_DIR, NULL);
  ::CreateDirectoryA(dir, NULL);
  const std::string path = std::string(dir) + "\\" + name + ".bmp";
  EXPECT_TRUE(WriteBmp(path, p.w, p.h, [&](int x, int y) { return p.At(x, y); })) << path;
}

std::string RegValue(HKEY root, const std::string& key, const char* name) {
  char value[MAX_PATH] = "";
  DWORD size = sizeof value;
  if (::SHGetValueA(root, key.c_str(), name, NULL, value, &size) != ERROR_SUCCESS) return "<none>";
  return value;
}

std::string ClsidKey(REFCLSID clsid) {
  wchar_t text[64];
  ::StringFromGUID2(clsid, text, 64);
  char narrow[64];
  ::WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, NULL, NULL);
  return std::string("CLSID\\") + narrow;
}

// ---------------------------------------------------------------------------

TEST(ControlLibraries, RegisterAndUnregisterThemselves) {
  struct Lib {
    const std::string* file;
    const CLSID* clsid;
  } libs[] = {{&CHATEX_FILE, &CLSID_QMChatEx}, {&AVATAR_FILE, &CLSID_QMAvatar}, {&ADCTRL_FILE, &CLSID_QMAdCtrl}};
  // The prefix's registration names the library that regsvr32 was given.
  for (const Lib& lib : libs) {
    const std::string key = ClsidKey(*lib.clsid) + "\\InprocServer32";
    // Windows paths ignore case, and so does this comparison.
    EXPECT_EQ(StrCmpIA(RegValue(HKEY_CLASSES_ROOT, key, NULL).c_str(), lib.file->c_str()), 0) << *lib.file;
    EXPECT_EQ(RegValue(HKEY_CLASSES_ROOT, key, "ThreadingModel"), "Apartment");
  }
  // Registering and unregistering in place, into a classes root of this
  // test's own.
  HKEY root = NULL;
  ASSERT_EQ(::RegCreateKeyExA(g_hUserRoot, "ClassesUnderTest", 0, NULL, 0, KEY_ALL_ACCESS, NULL, &root, NULL),
            ERROR_SUCCESS);
  // From here HKEY_CLASSES_ROOT means the test's own key in this process, so the libraries write
  // there when called directly. The loop above has to come first, since it reads the registration
  // that regsvr32 made.
  ASSERT_EQ(::RegOverridePredefKey(HKEY_CLASSES_ROOT, root), ERROR_SUCCESS);
  for (const Lib& lib : libs) {
    HMODULE m = ::LoadLibraryA(lib.file->c_str());
    ASSERT_TRUE(m) << *lib.file;
    auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(::GetProcAddress(m, "DllRegisterServer")));
    auto unreg =
        reinterpret_cast<HRESULT(WINAPI*)()>(reinterpret_cast<void*>(::GetProcAddress(m, "DllUnregisterServer")));
    ASSERT_TRUE(reg && unreg);
    const std::string key = ClsidKey(*lib.clsid);
    EXPECT_EQ(reg(), S_OK);
    EXPECT_EQ(StrCmpIA(RegValue(root, key + "\\InprocServer32", NULL).c_str(), lib.file->c_str()), 0);
    HKEY control = NULL;
    // A "Control" subkey is what marks a COM class as an ActiveX control.
    EXPECT_EQ(::RegOpenKeyExA(root, (key + "\\Control").c_str(), 0, KEY_READ, &control), ERROR_SUCCESS);
    if (control) ::RegCloseKey(control);
    EXPECT_EQ(unreg(), S_OK);
    HKEY gone = NULL;
    // Unregistering has to remove the whole class key with its subkeys, so opening it fails now.
    EXPECT_NE(::RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &gone), ERROR_SUCCESS);
    EXPECT_EQ(unreg(), S_OK) << "unregistering twice is no failure";
  }
  ::RegOverridePredefKey(HKEY_CLASSES_ROOT, NULL);
  ::RegCloseKey(root);
}

TEST(ModuleVersion, ReadsVersionBlocksOfFilesAndThePortalFolder) {
  // One object is used for all the loads, so each check also shows that nothing of the load before
  // is left in it.
  CQMModuleVersion v;
  ASSERT_EQ(v.Load(CHATEX_FILE.c_str()), 1);
  EXPECT_STREQ(v.m_szVersion, "3.1.0.7");
  EXPECT_NE(v.m_pVersionBlock, nullptr);
  EXPECT_STREQ(v.m_szFileName, CHATEX_FILE.c_str());
  ASSERT_EQ(v.LoadFromPortal(ADCTRL_FILE_NAME, NULL), 1);
  EXPECT_STREQ(v.m_szVersion, "2.2.0.3");
  EXPECT_EQ(v.IsNotOlderThan(ADCTRL_PAGE_VERSION), 1);
  EXPECT_EQ(std::string(v.m_szFileName), CurrentFolder() + "\\portal\\QMAdCtrl.ocx");
  ASSERT_EQ(v.LoadFromPortal(ADCTRL_FILE_NAME, "OldShare"), 1);  // a key of its own names the old folder
  EXPECT_STREQ(v.m_szVersion, "1.4.0.2");
  EXPECT_EQ(v.IsNotOlderThan(ADCTRL_PAGE_VERSION), 0);
  // No version resource (this program has none), no file, no key: cleared.
  EXPECT_EQ(v.Load(NULL), 0);
  EXPECT_EQ(v.m_pVersionBlock, nullptr);
  EXPECT_STREQ(v.m_szVersion, "");
  EXPECT_STREQ(v.m_szFileName, "");
  EXPECT_EQ(v.Load("Z:\\nowhere\\none.dll"), 0);
  EXPECT_EQ(v.LoadFromPortal(CHATEX_FILE_NAME, "NoSuchKey"), 0);
  // The path is 3 + 270 + 4 = 277 characters, more than MAX_PATH (260), and the load has to answer
  // 0.
  const std::string longPath = "C:\\" + std::string(270, 'a') + ".dll";
  EXPECT_EQ(v.Load(longPath.c_str()), 0);
  EXPECT_EQ(QMGetOwnModule(), ::GetModuleHandleA(NULL));
  char folder[260];
  ASSERT_EQ(QMGetPortalPath("Share", folder), 1);
  EXPECT_EQ(std::string(folder), CurrentFolder() + "\\portal");
  EXPECT_EQ(QMGetPortalPath("NoSuchKey", folder), 0);
}

// ---------------------------------------------------------------------------

class ChatControl : public ::testing::Test {
protected:
  // googletest builds a new fixture for each test, so a test starts with a fresh control whose
  // list has no columns yet. The list's window handle comes from the control and is used directly
  // afterwards.
  void SetUp() override {
    ASSERT_TRUE(host.Make(40, 40, 260, 560));
    ASSERT_TRUE(chat.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 550), &host, 29741));
    list = reinterpret_cast<HWND>(LONG_PTR(chat.GetListWindow()));
  }

  // The helpers from here to Find() ask the list view itself by messages, so the tests see what is
  // displayed and not what the control reports about itself.
  int Rows() const { return int(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
  int Columns() const {
    // A list view has no message for its column count, so its header is asked.
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    return int(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
  }
  std::string Cell(int row, int col) const {
    // The buffer starts out empty, so a cell that does not exist reads as "".
    char text[64] = "";
    LVITEMA item = {};
    item.iSubItem = col;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
  }
  long RowValue(int row) const {
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ::SendMessageA(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return long(item.lParam);
  }
  std::string Title(int col) const {
    char text[64] = "";
    LVCOLUMNA c = {};
    c.mask = LVCF_TEXT;
    c.pszText = text;
    c.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETCOLUMNA, col, reinterpret_cast<LPARAM>(&c));
    return text;
  }
  int Find(const char* user) const {
    LVFINDINFOA fi = {};
    fi.flags = LVFI_STRING;
    fi.psz = user;
    // Starting at -1 searches from the first row. The result is the row index, or -1 when no row
    // has this text.
    return int(::SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)));
  }
  std::string Lines() const {
    HWND lines = ::FindWindowExA(chat.GetSafeHwnd(), NULL, "RichEdit20A", NULL);
    const int n = ::GetWindowTextLengthA(lines);
    // One byte more than the length, for the zero that GetWindowText writes; it is cut off again
    // below.
    std::string s(size_t(n) + 1, '\0');
    ::GetWindowTextA(lines, &s[0], n + 1);
    s.resize(size_t(n));
    return s;
  }
  void AddText(const char* text) {
    static const BYTE params[] = VTS_BSTR;
    chat.InvokeHelper(CHATEX_ADD_TEXT, DISPATCH_METHOD, VT_EMPTY, NULL, params, text);
  }

  // With all columns present, the user id, the user text, pszColumn3 and dwColumn4 become cells 0
  // to 3, the number as decimal text. wLogonValue becomes the value stored with the row, and
  // pszChatText ends up in property 18.
  CHAT_LIST_OWNER Owner() const {
    CHAT_LIST_OWNER o = {};
    o.pszChatText = "room 12";
    o.wChatValue = 77;
    o.pszUserId = "alice";
    o.pszUserText = "爱丽丝";
    o.pszColumn3 = "九段";
    o.dwColumn4 = 123456;
    o.pszRowText = "the row's text";
    o.wLogonValue = 4242;
    return o;
  }

  // Members are destroyed in reverse order, so the chat object goes before the host window that
  // contains it.
  CHost host;
  CQMChatEx chat;
  HWND list = NULL;
};

TEST_F(ChatControl, HostsTheControlAndReadsItsLibraryVersion) {
  EXPECT_STREQ(chat.m_version.m_szVersion, "3.1.0.7");
  // Creation by runtime class needs the class's dynamic-creation support. The caller owns the new
  // object, which has no window yet.
  CQMChatEx* made = static_cast<CQMChatEx*>(RUNTIME_CLASS(CQMChatEx)->CreateObject());
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
  delete made;
  EXPECT_EQ(::GetDlgCtrlID(chat.GetSafeHwnd()), 29741);
  EXPECT_EQ(::GetParent(chat.GetSafeHwnd()), host.GetSafeHwnd());
  char cls[32] = "";
  ::GetClassNameA(list, cls, sizeof cls);
  EXPECT_STREQ(cls, "SysListView32");
  EXPECT_TRUE(::IsChild(chat.GetSafeHwnd(), list));
}

TEST_F(ChatControl, EveryMemberRoundTrips) {
  chat.Method53();
  EXPECT_TRUE(chat.Method50(200));
  chat.Method70(FALSE);
  chat.Method41();
  chat.Method57(TRUE);
  chat.SetProperty18("房间 8");
  chat.SetProperty19(-5);
  CString text;
  chat.GetProperty(CHATEX_PROPERTY18, VT_BSTR, &text);
  EXPECT_STREQ(text, "房间 8");
  short value = 0;
  chat.GetProperty(CHATEX_PROPERTY19, VT_I2, &value);
  // A negative number shows that the sign survives the trip as a 16-bit value.
  EXPECT_EQ(value, -5);
  EXPECT_TRUE(chat.Method35());
  EXPECT_TRUE(chat.CanClose());
  // Rows before any columns: the own row is refused, other users are kept.
  std::vector<uint8_t> row(56, 0);
  // The row's address travels as a long, so the buffer has to stay alive for the whole call.
  EXPECT_FALSE(chat.Method47(long(LONG_PTR(row.data())), 56, "t", NULL, NULL, 1, 0));
  EXPECT_FALSE(chat.Method49(0, 56)) << "a null description";
  EXPECT_EQ(chat.UpdateRow("bob", 9), 0);
  EXPECT_EQ(chat.SetUserValue("carol", 300), 1);
  EXPECT_EQ(chat.UpdateRow("bob", 10), 0);
  EXPECT_EQ(Rows(), 0) << "no columns yet: nothing shown";
  // A wrong argument type is the control's refusal, raised as the
  // dispatch exception.
  try {
    static const BYTE params[] = VTS_DISPATCH VTS_I4;
    // The member expects a string first, and a null object pointer is passed with a matching type
    // list, so the refusal has to come from the control and not from the helper.
    chat.InvokeHelper(CHATEX_UPDATE_ROW, DISPATCH_METHOD, VT_I4, &value, params, static_cast<IDispatch*>(NULL), 1L);
    ADD_FAILURE() << "no exception";
  } catch (COleDispatchException* e) {
    EXPECT_TRUE(FAILED(e->m_scError));
    // Framework exceptions are caught by pointer and freed with Delete().
    e->Delete();
  }
}

TEST_F(ChatControl, InitChatListGivesTheListItsColumnsAndTheOwnRow) {
  // The two title ids and the user name "bob" switch on the three optional columns; 0 or NULL in
  // their places leaves them out, as later tests do.
  QMInitChatList(&chat, Owner(), IDS_CHAT_COL_LEVEL, IDS_CHAT_COL_MONEY, "bob");
  ASSERT_EQ(Columns(), 5);
  const UINT ids[5] = {IDS_CHAT_COL_USER, IDS_CHAT_COL_NAME, IDS_CHAT_COL_LEVEL, IDS_CHAT_COL_MONEY,
                       IDS_CHAT_COL_STATE};
  for (int i = 0; i < 5; ++i) {
    CString title;
    ASSERT_TRUE(title.LoadString(ids[i]));
    EXPECT_EQ(Title(i), std::string(title)) << i;
  }
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 0), "alice");
  EXPECT_EQ(Cell(0, 1), "爱丽丝");
  EXPECT_EQ(Cell(0, 2), "九段");
  EXPECT_EQ(Cell(0, 3), "123456");
  EXPECT_EQ(Cell(0, 4), "bob");
  EXPECT_EQ(RowValue(0), 4242);
  CString room;
  chat.GetProperty(CHATEX_PROPERTY18, VT_BSTR, &room);
  EXPECT_STREQ(room, "room 12");

  // The score list's rows: the own row is updated, a new user is added; a
  // user field without its NUL is cut at the field's end.
  const char alice[20] = "alice";
  // The result tells what happened: 0 for a row that was there, 1 for a row that was added, and
  // -1, as at the end of this test, when there is no control window to call.
  EXPECT_EQ(QMUpdateChatRow(&chat, alice, 99), 0);
  EXPECT_EQ(RowValue(0), 99);
  char full[20];
  // All 20 bytes are filled and no zero follows, so the reader has to stop at the field's width by
  // itself.
  std::memset(full, 'z', sizeof full);
  EXPECT_EQ(QMUpdateChatRow(&chat, full, 0xFFFFFFFF), 1);
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Cell(1, 0), std::string(20, 'z'));
  // The unsigned 0xFFFFFFFF reads back as -1, since the row's value is a signed 32-bit number.
  EXPECT_EQ(RowValue(1), -1);
  // The frame's player list: find-item by the user id, column 3 by text.
  EXPECT_EQ(chat.SetUserValue("alice", 5000), 0);
  EXPECT_EQ(Cell(0, 3), "5000");
  const int at = Find("alice");
  ASSERT_EQ(at, 0);
  LVITEMA item = {};
  item.iSubItem = 3;
  // The structure wants a non-const pointer, though setting a text only reads from it.
  item.pszText = const_cast<char*>("777");
  ::SendMessageA(list, LVM_SETITEMTEXTA, at, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(Cell(0, 3), "777");
  EXPECT_EQ(Find("nobody"), -1);
  // Without a window nothing is called.
  CQMChatEx none;
  EXPECT_EQ(QMUpdateChatRow(&none, alice, 1), -1);
  EXPECT_EQ(QMUpdateChatRow(nullptr, alice, 1), -1);
}

// The connection's score list reaches the control row by row while the
// control has a window; a status other than 1 shows no box.
TEST_F(ChatControl, TheConnectionsScoreListUpdatesItsRows) {
  QMInitChatList(&chat, Owner(), 0, 0, NULL);
  ASSERT_EQ(Rows(), 1);
  auto scores = [](std::initializer_list<std::pair<const char*, uint32_t>> rows, size_t tail) {
    CMsgWriter w(PM_SCORE_LIST, 0);
    // A row is 20 + 4 + 4 = 28 bytes. The tail of 27 used below is one byte short of another row
    // and must not add one.
    for (const auto& r : rows) w.Text(r.first, 20).U32(r.second).I32(1000);
    w.Zero(tail);  // a remainder shorter than a row is no row
    return w.Detach();
  };
  CQMSocket socket;
  socket.m_pChatEx = &chat;
  socket.OnMsg(scores({{"alice", 31}, {"dave", 32}}, 27));
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(RowValue(0), 31);
  EXPECT_EQ(Cell(1, 0), "dave");
  EXPECT_EQ(RowValue(1), 32);
  // The control's window gone: the message changes nothing and costs nothing.
  chat.DestroyWindow();
  // The socket still points at the chat object, which has lost its window; after that the pointer
  // itself is null. Both messages have to pass without a call into the control.
  socket.OnMsg(scores({{"alice", 40}}, 0));
  socket.m_pChatEx = NULL;
  socket.OnMsg(scores({{"alice", 41}}, 0));
}

TEST_F(ChatControl, ListWithoutOptionalColumnsAndTrustedRowSizes) {
  CHAT_LIST_OWNER o = Owner();
  QMInitChatList(&chat, o, 0, 0, NULL);
  ASSERT_EQ(Columns(), 2);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Cell(0, 1), "爱丽丝");
  // Only the third column: the fourth's title would be 29926 if it were there.
  QMInitChatList(&chat, o, IDS_CHAT_COL_LEVEL, 0, NULL);
  // The second call on the same control replaces the columns instead of adding to the two already
  // there.
  ASSERT_EQ(Columns(), 3);
  EXPECT_EQ(Cell(0, 2), "九段");
  // A row shorter than its fields is read only as far as its given size.
  std::vector<uint8_t> row(120, 0);
  std::memcpy(&row[0], "dave", 4);
  std::memcpy(&row[20], "Dave D.", 7);
  std::memcpy(&row[40], "ABCDEFGHIJ", 10);
  // The third field starts at byte 40, so a given size of 45 leaves five bytes of it. The buffer
  // goes on to 120 bytes, so reading past the given size would show up as more than "ABCDE".
  EXPECT_TRUE(chat.Method47(long(LONG_PTR(row.data())), 45, "", NULL, NULL, 3, 0));
  const int dave = Find("dave");
  ASSERT_GE(dave, 0);
  EXPECT_EQ(Cell(dave, 1), "Dave D.");
  EXPECT_EQ(Cell(dave, 2), "ABCDE");
}

TEST_F(ChatControl, ShowsChatLinesWithTheirMarkUp) {
  chat.Method53();
  EXPECT_TRUE(chat.Method50(12));  // keeps 12 lines at the least
  AddText("\r\n<s=9,c=#FF#00#00,b>系统: 欢迎来到牌桌");
  AddText("\r\n<s=12,c=#00#80#00>alice: 你好");
  AddText("plain line");
  const std::string lines = Lines();
  EXPECT_NE(lines.find("系统: 欢迎来到牌桌"), std::string::npos) << lines;
  EXPECT_NE(lines.find("alice: 你好"), std::string::npos);
  EXPECT_EQ(lines.find("<s="), std::string::npos) << "the mark-up is not shown";
  // Thirty more lines are well over the limit of 12, so the first ones have to drop out while the
  // newest stays.
  for (int i = 0; i < 30; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "\r\n<s=9,c=#00#00#00>line %d", i);
    AddText(line);
  }
  const std::string kept = Lines();
  EXPECT_EQ(kept.find("欢迎"), std::string::npos) << "old lines go beyond the limit";
  EXPECT_NE(kept.find("line 29"), std::string::npos);
  // Method53 empties the lines, which is also why it opens this test.
  chat.Method53();
  EXPECT_EQ(Lines(), "");
}

// ---------------------------------------------------------------------------

std::string AvatarText(CQMAvatar& c, DISPID id) {
  CString s;
  c.GetProperty(id, VT_BSTR, &s);
  return std::string(s);
}

class AvatarWindow : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(host.Make(320, 40, 420, 320)); }
  CHost host;
};

// The avatar is three nested windows, each found by its id in the one outside it. With index 3 the
// ids are 27003, 27013 and 27023.
TEST_F(AvatarWindow, CreatesItsWindowsAndHandsTheControlItsTitle) {
  CQMAvatarWnd none;
  CWnd orphan;
  EXPECT_EQ(none.Create("x", 1, &orphan, 0, 2), 0) << "a parent without a window";
  for (int border : {2, 0}) {
    CQMAvatarWnd avatar;
    ASSERT_EQ(avatar.Create("东风 alice", 2024, &host, 3, border), 1);
    // GetBorder() is static, so it gives the border of the avatar created last, not of a
    // particular one.
    EXPECT_EQ(CQMAvatarWnd::GetBorder(), border);
    EXPECT_EQ(::GetDlgCtrlID(avatar.GetSafeHwnd()), 27003);
    HWND frame = ::GetDlgItem(avatar.GetSafeHwnd(), 27013);
    ASSERT_TRUE(frame);
    HWND control = ::GetDlgItem(frame, 27023);
    ASSERT_TRUE(control);
    EXPECT_EQ(control, avatar.GetControl().GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(avatar.GetSafeHwnd()) && ::IsWindowVisible(frame) && ::IsWindowVisible(control));
    EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_TITLE), "东风 alice");
    long value = 0, flags = 0;
    avatar.GetControl().GetProperty(AVSTATE_VALUE, VT_I4, &value);
    avatar.GetControl().GetProperty(AVSTATE_FLAGS, VT_I4, &flags);
    EXPECT_EQ(value, 2024);
    EXPECT_EQ(flags, 0x0101);
    // The argument goes by reference. It starts at -1 so that a value of 0 or more proves the
    // control wrote to it.
    short face = -1;
    EXPECT_EQ(avatar.GetControl().Method1(&face), 1);
    EXPECT_GE(face, 0) << "a reference is written through";
  }
  // A title longer than the buffer is cut on a character boundary.
  CQMAvatarWnd avatar;
  // 113 bytes and one double-byte character make exactly the 115 a title may have, so the first
  // character stays whole and the next is dropped.
  const std::string text = std::string(113, 'n') + "中文字";
  ASSERT_EQ(avatar.Create(text.c_str(), 0, &host, 0, 0), 1);
  EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_TITLE), std::string(113, 'n') + "中");
}

TEST_F(AvatarWindow, SizeChangesPlaceThePictureAndClearTheIcon) {
  CQMAvatarWnd avatar;
  ASSERT_EQ(avatar.Create("bob", 1, &host, 0, 2), 1);
  struct Case {
    int h, y;
  } cases[] = {{54, -27}, {55, -27}, {78, -27}, {79, -11}, {96, -10}, {144, -6},
               {145, -8}, {189, 14}, {190, 0},  {191, 0},  {200, 5}};
  for (const Case& c : cases) {
    // An icon set by hand, then the size change clears it.
    long bmp = 0;
    // The control receives only the bitmap's handle, so the object that owns it stays alive until
    // the icon has been checked and cleared.
    CBitmap icon;
    ASSERT_TRUE(icon.LoadBitmap(IDB_STATE_READY));
    bmp = long(LONG_PTR(icon.GetSafeHandle()));
    EXPECT_EQ(avatar.GetControl().Method10(1, 2, 14, 14, &bmp), 1);
    EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_ICON), "1 2 14 14");
    // The border of 2 takes 4 pixels from each dimension, so 74 x (h + 4) leaves 70 x h visible.
    // The heights all differ, so each move after the first is a real size change, which is what
    // clears the icon.
    avatar.MoveWindow(0, 0, 74, c.h + 4);
    EXPECT_EQ(avatar.GetVisibleSize(), CSize(70, c.h));
    EXPECT_EQ(avatar.GetControlPos(), CPoint(-40, c.y)) << c.h;
    CRect r;
    avatar.GetControl().GetWindowRect(&r);
    ::MapWindowPoints(NULL, ::GetParent(avatar.GetControl().GetSafeHwnd()), reinterpret_cast<POINT*>(&r), 2);
    // The control keeps its full 150 x 190 whatever part is visible; only its place in the frame
    // changes. At height 96 it covers (-40, -10) to (110, 180).
    EXPECT_EQ(r, CRect(-40, c.y, 110, c.y + 190)) << c.h;
    EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_ICON), "") << c.h;
  }
}

TEST_F(AvatarWindow, StateIconsFromTheResourceModule) {
  CQMAvatarWnd avatar;
  ASSERT_EQ(avatar.Create("carol", 1, &host, 0, 0), 1);
  avatar.MoveWindow(0, 0, 70, 96);  // picture at (-40, -10)
  struct Case {
    DWORD bits;
    // The icon's x, y, width and height as the control reports them: x = 70 - 14 + 40 = 96 and y =
    // 96 - 14 + 10 = 92.
    const char* icon;
  } cases[] = {{0x2, "96 92 14 14"}, {0x4, "96 92 14 14"}, {0x30, "96 92 14 14"}, {0x40, "96 92 14 14"},
               {0x0, ""},            {0x1, ""}};
  for (const Case& c : cases) {
    avatar.SetStateIcon(c.bits);
    EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_ICON), c.icon) << c.bits;
  }
  // A draw request's layout is the one the icon takes until the next size
  // change: (-40, -26) at 70 x 96.
  Canvas canvas(70, 96);
  // Drawing is not free of side effects: it leaves the draw position behind, so the next icon goes
  // to 96 - 14 + 26 = 108 instead of 92.
  avatar.DrawInto(CDC::FromHandle(canvas.dc), 0, 0, 70, 96);
  EXPECT_EQ(avatar.GetControlPos(), CPoint(-40, -26));
  avatar.SetStateIcon(0x2);
  EXPECT_EQ(AvatarText(avatar.GetControl(), AVSTATE_ICON), "96 108 14 14");
  // A request of zero size gives a layout of 71 x 96, and the picture's place follows from that:
  // (71 - 150) / 2 = -39.
  avatar.LayoutFor(0, 0);
  EXPECT_EQ(avatar.GetVisibleSize(), CSize(71, 96));
  EXPECT_EQ(avatar.GetControlPos(), CPoint(-39, -26));
}

// The avatar drawn into a context at several sizes is the matching part of
// the whole picture.
TEST_F(AvatarWindow, DrawsThePartOfThePictureThatItsLayoutShows) {
  CQMAvatarWnd avatar;
  ASSERT_EQ(avatar.Create("dora", 1, &host, 0, 0), 1);
  for (int bpp : {32, 16}) {
    Canvas whole(150, 190, bpp);
    // The full picture drawn by the control itself is the reference that the parts are compared
    // with.
    ASSERT_EQ(avatar.GetControl().Method23(long(LONG_PTR(whole.dc)), 0, 0, 0, 0, 150, 190, 0, 0), 1);
    // The picture is not blank: its ground and its figure differ.
    EXPECT_NE(whole.At(5, 5), whole.At(75, 60));
    struct Case {
      int w, h;
    } cases[] = {{70, 96}, {70, 54}, {100, 140}, {150, 190}};
    for (const Case& c : cases) {
      Canvas part(c.w, c.h, bpp);
      EXPECT_EQ(avatar.DrawInto(CDC::FromHandle(part.dc), 0, 0, c.w, c.h), 1);
      // The position without its sign is the picture pixel that lands in the part's corner: (40,
      // 26) for 70 x 96.
      const int px = std::abs(avatar.GetControlPos().x), py = std::abs(avatar.GetControlPos().y);  // as asked
      // Parts of at least 100 x 130 carry the title on a plate at their
      // bottom: those rows are left out here.
      const int rows = c.w >= 100 && c.h >= 130 ? c.h - 40 : c.h;
      // Differences are counted, so a wrong offset gives one failure and not thousands. Every
      // third pixel in each direction is enough to notice a shift.
      int wrong = 0;
      for (int y = 0; y < rows && y + py < 190; y += 3)
        for (int x = 0; x < c.w && x + px < 150; x += 3)
          if (part.At(x, y) != whole.At(x + px, y + py)) ++wrong;
      EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " at " << bpp << " bits";
      // At 150 x 190 this row is 190 - 21 + 1 = 170, inside the reference's own plate, which
      // starts at 190 - 40 = 150, so there is no bright ground to compare with. At 100 x 140 it is
      // 119 + 22 = 141, above that plate.
      if (rows < c.h && c.h - 21 + py < 150) {
        // Left of the title's text the plate darkens the picture (where
        // the whole picture has no plate of its own).
        const COLORREF on = part.At(14, c.h - 21), under = whole.At(14 + px, c.h - 21 + py);
        EXPECT_LT(GetRValue(on) + GetGValue(on) + GetBValue(on) + 100,
                  GetRValue(under) + GetGValue(under) + GetBValue(under))
            << c.w << "x" << c.h;
      }
    }
    // At an offset of the context, the rest of it untouched.
    Canvas wide(100, 120, bpp);
    // The ground is read back and not compared with the fill colour, because 16 bits round it.
    const COLORREF ground = wide.At(0, 0);
    avatar.DrawInto(CDC::FromHandle(wide.dc), 20, 10, 70, 96);
    EXPECT_EQ(wide.At(5, 5), ground);
    EXPECT_EQ(wide.At(95, 115), ground);
    // Pixel (35, 40) of the part is (75, 66) of the picture, once the offset of 20 and 10 in the
    // context is taken off.
    EXPECT_EQ(wide.At(20 + 35, 10 + 40), whole.At(40 + 35, 26 + 40));
  }
}

TEST_F(AvatarWindow, PaintsItsEdgeOnlyWithABorder) {
  for (int border : {2, 0}) {
    CQMAvatarWnd avatar;
    ASSERT_EQ(avatar.Create("erin", 1, &host, 0, border), 1);
    // Twice the border is added, so the visible part is 70 x 96 in both rounds and the picture
    // stands at (-40, -10).
    avatar.MoveWindow(10, 10, 70 + 2 * border, 96 + 2 * border);
    Canvas whole(150, 190);
    avatar.GetControl().Method23(long(LONG_PTR(whole.dc)), 0, 0, 0, 0, 150, 190, 0, 0);
    const Pixels p = GrabWindow(host.GetSafeHwnd());
    const COLORREF topLeft = p.At(10, 10), bottomRight = p.At(10 + 69 + 2 * border, 10 + 95 + 2 * border);
    if (border) {
      // The bump edge: light above and left, dark below and right.
      EXPECT_TRUE(Near(topLeft, ::GetSysColor(COLOR_3DLIGHT)) || Near(topLeft, ::GetSysColor(COLOR_BTNHIGHLIGHT)))
          << std::hex << topLeft;
      EXPECT_TRUE(Near(bottomRight, ::GetSysColor(COLOR_3DDKSHADOW))) << std::hex << bottomRight;
      // The first pixel inside the two-pixel edge is the visible part's corner and shows picture
      // pixel (40, 10).
      EXPECT_TRUE(Near(p.At(12, 12), whole.At(40, 10)));
    } else {
      // No edge: the picture reaches the window's corner, (40, 10) of it.
      EXPECT_TRUE(Near(topLeft, whole.At(40, 10))) << std::hex << topLeft;
      // The last visible pixel is (40 + 69, 10 + 95) of the picture.
      EXPECT_TRUE(Near(bottomRight, whole.At(109, 105))) << std::hex << bottomRight;
    }
    avatar.DestroyWindow();
  }
}

// ---------------------------------------------------------------------------

long AdState(CWnd& c, DISPID id) {
  long v = 0;
  c.GetProperty(id, VT_I4, &v);
  return v;
}

std::string AdText(CWnd& c, DISPID id) {
  CString s;
  c.GetProperty(id, VT_BSTR, &s);
  return std::string(s);
}

// A host that creates a control of another class in the advert control's place.
class CPosingAdCtrl : public CQMAdCtrl {
public:
  // Only the creation is replaced. Init() is still the one of CQMAdCtrl, so its real handshake
  // runs against the other class.
  explicit CPosingAdCtrl(REFCLSID clsid) : m_clsid(clsid) {}
  BOOL Create(LPCTSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id) override {
    return CreateControl(m_clsid, name, style, rect, parent, id);
  }

private:
  CLSID m_clsid;
};

// An advert message: PM_ADVERT's header and body.
CQMMessage AdvertMessage(uint32_t kind, uint16_t type, uint16_t duration, uint16_t x, uint16_t y,
                         const std::string& address3, size_t cut = 0) {
  // The first eight bytes are kept free for the id and the length, which is known only when the
  // body is complete.
  std::vector<uint8_t> b(8, 0);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  u32(kind);
  u32(7);
  u32(0);
  // Two 16-bit values share a number, the type in the high half: type 3 with duration 1 is
  // 0x00030001. The place below is packed the same way, with x high, so (100, 50) is 0x00640032.
  u32(uint32_t(type) << 16 | duration);
  u32(0);
  u32(uint32_t(x) << 16 | y);
  b.push_back(0);
  b.push_back(0);
  // The address's length is a single byte, so an address of up to 255 characters can be described.
  b.push_back(uint8_t(address3.size()));
  b.push_back(0);
  b.insert(b.end(), address3.begin(), address3.end());
  // The length in the header is computed after the cut, so it agrees with the shortened message.
  // Only the address's own length byte then promises more than is there.
  b.resize(b.size() - cut);
  const uint32_t id = 0x205, length = uint32_t(b.size() - 8);
  std::memcpy(&b[0], &id, 4);
  std::memcpy(&b[4], &length, 4);
  return CQMMessage::Copy(b.data(), b.size());
}

class AdvertControl : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(host.Make(40, 620, 400, 260)); }
  CHost host;
};

TEST_F(AdvertControl, PassesTheHandshakeAndTakesOwnerAndValue) {
  CQMAdCtrl ad;
  EXPECT_EQ(ad.m_bPageVersion, 1u);
  EXPECT_EQ(ad.m_dwReserved, 0u);
  ASSERT_TRUE(ad.Create(NULL, WS_VISIBLE, CRect(0, 0, 300, 200), &host, 111));
  EXPECT_EQ(::GetDlgCtrlID(ad.GetSafeHwnd()), 111);
  ASSERT_EQ(ad.Init(&host, 2000109), 1);
  EXPECT_EQ(AdState(ad, ADSTATE_OWNER), long(LONG_PTR(host.GetSafeHwnd())));
  EXPECT_EQ(AdState(ad, ADSTATE_VALUE), 2000109);
  // A second Init() replaces both values, and a null owner arrives as 0.
  ASSERT_EQ(ad.Init(NULL, 5), 1);
  EXPECT_EQ(AdState(ad, ADSTATE_OWNER), 0);
  EXPECT_EQ(AdState(ad, ADSTATE_VALUE), 5);
  CQMAdCtrl* made = static_cast<CQMAdCtrl*>(RUNTIME_CLASS(CQMAdCtrl)->CreateObject());
  ASSERT_TRUE(made);
  delete made;
}

TEST_F(AdvertControl, ImpostorsFailTheHandshakeAndGetNothing) {
  for (const CLSID* clsid : {&CLSID_AdImpostorWrong, &CLSID_AdImpostorMute}) {
    CPosingAdCtrl ad(*clsid);
    ASSERT_TRUE(ad.Create(NULL, WS_VISIBLE, CRect(0, 0, 300, 200), &host, 111));
    // The control was created without trouble, so the 0 comes from the handshake. AdState() starts
    // from 0, hence the -1 below is the control's own answer for a value it was not given.
    EXPECT_EQ(ad.Init(&host, 2000109), 0);
    EXPECT_EQ(AdState(ad, ADSTATE_OWNER), -1) << "no owner handed over";
    EXPECT_EQ(AdState(ad, ADSTATE_VALUE), -1) << "no value handed over";
    ad.DestroyWindow();
  }
  // An old library is recorded as such.
  SetSharePath(CurrentFolder() + "\\portal_old");
  // The constructor reads the library's version through the shared folder, so the path has to name
  // the old folder at this moment. It can be put back at once, and has to be, for the tests that
  // follow.
  CQMAdCtrl old;
  SetSharePath(CurrentFolder() + "\\portal");
  EXPECT_EQ(old.m_bPageVersion, 0u);
}

TEST_F(AdvertControl, ShowsPagesAskedForFromAnotherThread) {
  CQMAdCtrl ad;
  ASSERT_TRUE(ad.Create(NULL, WS_VISIBLE, CRect(0, 0, 300, 200), &host, 111));
  ASSERT_EQ(ad.Init(&host, 2000109), 1);
  std::atomic<int> failures{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    // An exception that left the thread function would end the whole program, so it is caught here
    // and counted for the main thread to check.
    try {
      ad.ShowAd(0, "http://127.0.0.1:9/result.htm", NULL, NULL, 0, 0);
    } catch (COleDispatchException* e) {
      e->Delete();
      ++failures;
    }
    done = true;
  });
  // The control belongs to this thread, so messages have to be handled here while the worker calls
  // it; joining straight away could leave both waiting. The loop gives up after 400 rounds of
  // about 5 ms.
  for (int i = 0; i < 400 && !done; ++i) PumpFor(5);
  worker.join();
  PumpFor(200);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(AdText(ad, ADSTATE_PAGE), "http://127.0.0.1:9/result.htm");
  // Pages it does not show: the last one shown stays.
  const long refused = AdState(ad, ADSTATE_REFUSED);
  // A script address, a path without a scheme, a host with a blank and an empty text each count as
  // one refusal, which makes the 4 below.
  for (const char* address : {"javascript:alert(1)", "C:\\x.htm", "http://a b.test/", ""})
    ad.ShowAd(0, address, NULL, NULL, 0, 0);
  PumpFor(100);
  EXPECT_EQ(AdState(ad, ADSTATE_REFUSED), refused + 4);
  EXPECT_EQ(AdText(ad, ADSTATE_PAGE), "http://127.0.0.1:9/result.htm");
  ad.ShowAd(0, "file://C:\\portal\\gg.htm", NULL, NULL, 0, 0);
  PumpFor(100);
  EXPECT_EQ(AdText(ad, ADSTATE_PAGE), "file://C:\\portal\\gg.htm");
}

TEST_F(AdvertControl, ShowAdvertOpensPopUpsByDisplayType) {
  CQMAdCtrl ad;
  ASSERT_TRUE(ad.Create(NULL, WS_VISIBLE, CRect(0, 0, 300, 200), &host, 111));
  ASSERT_EQ(ad.Init(&host, 2000109), 1);
  // Type 3 without a place: method 10, at the work area's corner; gone
  // after its second.
  CQMMessage corner = AdvertMessage(2000110, 3, 1, 0, 0, "http://127.0.0.1:9/pop.htm");
  ShowAdvert(&corner, NULL, NULL, &ad);
  PumpFor(200);
  EXPECT_EQ(AdState(ad, ADSTATE_POPUPS), 1);
  EXPECT_EQ(AdText(ad, ADSTATE_LAST_POPUP).substr(0, 5), "10 7 ");
  PumpFor(1300);
  EXPECT_EQ(AdState(ad, ADSTATE_POPUPS), 0);
  // Type 4 at (100, 50): method 12 at that place of the screen.
  CQMMessage placed = AdvertMessage(2000110, 4, 0, 100, 50, "http://127.0.0.1:9/pop.htm");
  ShowAdvert(&placed, NULL, NULL, &ad);
  PumpFor(200);
  std::string last = AdText(ad, ADSTATE_LAST_POPUP);
  EXPECT_EQ(last.substr(0, 12), "12 7 100 50 ") << last;
  // The 0 in front of the address is the message's duration. This pop-up does not close by itself
  // and is still counted further down.
  EXPECT_NE(last.find(" 0 http://127.0.0.1:9/pop.htm"), std::string::npos) << last;
  // Type 5 and a kind the game does not show: nothing; a message cut short
  // of its strings: nothing either.
  CQMMessage five = AdvertMessage(2000110, 5, 0, 0, 0, "http://127.0.0.1:9/pop.htm");
  CQMMessage kind = AdvertMessage(1006, 3, 0, 0, 0, "http://127.0.0.1:9/pop.htm");
  CQMMessage cut = AdvertMessage(2000110, 3, 0, 0, 0, "http://127.0.0.1:9/pop.htm", 3);
  for (const CQMMessage* m : {&five, &kind, &cut}) ShowAdvert(m, NULL, NULL, &ad);
  ShowAdvert(nullptr, NULL, NULL, &ad);
  ShowAdvert(&corner, NULL, NULL, nullptr);
  PumpFor(200);
  // The unchanged text shows that none of the refused messages opened a pop-up and had it closed
  // again.
  EXPECT_EQ(AdText(ad, ADSTATE_LAST_POPUP), last);
  EXPECT_EQ(AdState(ad, ADSTATE_POPUPS), 1);
  EXPECT_EQ(ParseAdRecord(&cut, NULL, NULL, NULL), nullptr);
  EXPECT_EQ(ParseAdRecord(nullptr, NULL, NULL, NULL), nullptr);
  // The control's window going takes its pop-ups with it.
  ad.DestroyWindow();
  PumpFor(100);
  HWND popup = ::FindWindowA("QMAdCtrlPopup", NULL);
  EXPECT_EQ(popup, nullptr);
}

TEST_F(AdvertControl, LocalPagesOfTheSharedFolder) {
  CQMMessage local = AdvertMessage(2000110, 3, 0, 0, 0, "page.htm?x=%1");
  // The parser hands over a new record that the caller has to delete, which the pointer takes care
  // of.
  std::unique_ptr<AD_RECORD> r(ParseAdRecord(&local, "王五", NULL, NULL));
  ASSERT_TRUE(r);
  // "%1" is replaced by the user's name, each byte as a percent code: the two double-byte
  // characters are CD F5 and CE E5. The file was found although the name in the message carries a
  // query.
  EXPECT_EQ(std::string(r->szAddress3),
            "file://" + CurrentFolder() + "\\portal\\Advert\\7\\page.htm?x=%CD%F5%CE%E5");
  CQMMessage missing = AdvertMessage(2000110, 3, 0, 0, 0, "none.htm");
  r.reset(ParseAdRecord(&missing, NULL, NULL, NULL));
  ASSERT_TRUE(r);
  // When the named file is not in the advert folder, the address falls back to gg.htm in the
  // shared folder.
  EXPECT_EQ(std::string(r->szAddress3), "file://" + CurrentFolder() + "\\portal\\gg.htm");
}

// ---------------------------------------------------------------------------
// What a player sees: the chat panel with its rows and lines, and avatars.

TEST(Screens, ChatControlWithRows) {
  CHost host;
  ASSERT_TRUE(host.Make(0, 0, 252, 600, RGB(24, 44, 34)));
  CQMChatEx chat;
  ASSERT_TRUE(chat.Create(NULL, WS_CHILD | WS_VISIBLE, CRect(6, 6, 246, 594), &host, 29741));
  chat.Method53();
  chat.Method50(200);
  chat.Method70(FALSE);
  chat.Method41();
  CHAT_LIST_OWNER o = {};
  o.pszChatText = "room";
  o.pszUserId = "alice";
  o.pszUserText = "爱丽丝";
  o.pszColumn3 = "九段";
  o.dwColumn4 = 12800;
  o.pszRowText = "";
  QMInitChatList(&chat, o, IDS_CHAT_COL_LEVEL, IDS_CHAT_COL_MONEY, NULL);
  const char* users[] = {"bob", "carol", "dave"};
  const long money[] = {9600, 15200, 300};
  for (int i = 0; i < 3; ++i) {
    // QMUpdateChatRow() reads a 20-byte field and not a plain string, so the name is copied into a
    // zeroed array of that size.
    char field[20] = {};
    std::strcpy(field, users[i]);
    QMUpdateChatRow(&chat, field, 0);
    // The row has to be there first; this call then fills its money column.
    chat.SetUserValue(users[i], money[i]);
  }
  static const BYTE params[] = VTS_BSTR;
  const char* lines[] = {"\r\n<s=9,c=#C0#00#00,b>系统：欢迎来到 VEKO 麻将",
                         "\r\n<s=9,c=#00#00#A0>bob：大家好，今天手气不错",
                         "\r\n<s=9,c=#00#70#00>alice：开始吧！",
                         "\r\n<s=12,c=#80#40#00,b>carol 和了 清一色 24 番"};
  for (const char* line : lines) chat.InvokeHelper(CHATEX_ADD_TEXT, DISPATCH_METHOD, VT_EMPTY, NULL, params, line);
  PumpFor(300);
  const Pixels p = GrabWindow(host.GetSafeHwnd());
  WriteShot("chat_control", p);
  // The lines' ground is the cream the control gives it, the list's white.
  EXPECT_TRUE(Near(p.At(120, 560), RGB(252, 250, 242))) << std::hex << p.At(120, 560);
}

TEST(Screens, AvatarsAtSeveralHeights) {
  const int heights[] = {54, 78, 96, 144, 190};
  const char* names[] = {"东风 alice", "南风 bob", "西风 carol", "北风 dave", "观众 erin"};
  CHost host;
  ASSERT_TRUE(host.Make(0, 0, 5 * 170 + 10, 220, RGB(30, 92, 58)));
  // Declared after the host, so the avatars are destroyed before their parent window.
  std::vector<std::unique_ptr<CQMAvatarWnd>> avatars;
  for (int i = 0; i < 5; ++i) {
    avatars.emplace_back(new CQMAvatarWnd);
    ASSERT_EQ(avatars.back()->Create(names[i], i, &host, UINT(i), 2), 1);
    // The last avatar is shown at full width, 150, the others at 70; the 4 is the border on both
    // sides.
    avatars.back()->MoveWindow(10 + 170 * i, 10, (i == 4 ? 150 : 70) + 4, heights[i] + 4);
    avatars.back()->SetStateIcon(i == 1 ? 0x2 : i == 3 ? 0x10 : i == 4 ? 0x40 : 0);
  }
  PumpFor(300);
  Pixels shot = GrabWindow(host.GetSafeHwnd());
  // Under them, the same avatars drawn into the table's copy as the seats
  // do, blended onto green.
  Pixels sheet;
  sheet.w = shot.w;
  // The lower strip holds a gap of 5, the tallest avatar of 190 and a margin of 15.
  sheet.h = shot.h + 210;
  sheet.px.assign(size_t(sheet.w) * sheet.h, RGB(30, 92, 58));
  for (int y = 0; y < shot.h; ++y)
    for (int x = 0; x < shot.w; ++x) sheet.px[size_t(y) * sheet.w + x] = shot.At(x, y);
  for (int i = 0; i < 5; ++i) {
    const int w = i == 4 ? 150 : 70, h = heights[i];
    Canvas c(w, h);
    // The screen has been captured by now, so the layout change that drawing causes does not
    // affect the upper half.
    avatars[i]->DrawInto(CDC::FromHandle(c.dc), 0, 0, w, h);
    // The column offset is the one the windows were placed with, so each copy stands right below
    // its avatar.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet.px[size_t(shot.h + 5 + y) * sheet.w + 10 + 170 * i + x] = c.At(x, y);
  }
  WriteShot("avatars", sheet);
}

}  // namespace
