// The resource module's check, the code-page library and the readers on
// Windows. This program carries the program's own version block
// (res/VEKO.rc); the modules it checks are built beside it (the test
// modules) or found through the shared profile's "Path" (the real one).
#include <windows.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/afxres.h"
#include "framework/afxwin.h"
#include "platform/services/QMResource.h"
#include "res/resource.h"
#include "res/version.h"
#include "tests/support/wine_box.h"

namespace {

using veko_test::CBoxCloser;

// The application object whose registry key, profile name and main window the tests below change
// and put back.
class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("VekoResourceTest") {}
};
CTestApp theApp;

// A private registry root for the application's profile, removed at the end.
class ResourceTest : public ::testing::Test {
 protected:
  // Points the application's profile at a key of this run. The process id in the name keeps two
  // runs at the same time from sharing, and deleting, each other's values.
  void SetUp() override {
    char root[64];
    wsprintfA(root, "VekoTest\\Resource%lu", ::GetCurrentProcessId());
    m_root = root;
    // The pointers themselves are kept, not copies of the texts, and TearDown puts the same ones
    // back.
    m_savedKey = theApp.m_pszRegistryKey;
    m_savedProfile = theApp.m_pszProfileName;
    theApp.SetRegistryKey(m_root.c_str());
  }
  void TearDown() override {
    // theApp outlives the fixture, so its names are restored before the key they were replaced by
    // is deleted.
    theApp.m_pszRegistryKey = m_savedKey;
    theApp.m_pszProfileName = m_savedProfile;
    ::SHDeleteKeyA(HKEY_CURRENT_USER, ("Software\\" + m_root).c_str());
  }
  // "Path" of the root's shared profile.
  void SetSharePath(const char* path) {
    HKEY key = NULL;
    // A failing assertion returns from this helper only; the calling test goes on and fails later
    // at its own checks.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, ("Software\\" + m_root + "\\Share").c_str(), 0, NULL,
                                               0, KEY_WRITE, NULL, &key, NULL));
    ::RegSetValueExA(key, "Path", 0, REG_SZ, (const BYTE*)path, lstrlenA(path) + 1);
    ::RegCloseKey(key);
  }
  // A path below HKEY_CURRENT_USER, such as "Software\VekoTest\Resource1234\Values" for "Values"
  // in process 1234. It lies under the root that TearDown deletes with all its subkeys.
  std::string RegistryKey(const char* sub) { return "Software\\" + m_root + "\\" + sub; }

  std::string m_root;
  LPCSTR m_savedKey = NULL, m_savedProfile = NULL;
};

// Follows a whole successful load: the module is found, checked and made the resource source, its
// version texts land in the globals, and the conversion functions are bound. The resource handle
// and the bound functions are left in place afterwards, so later tests must not count on the
// starting state.
TEST_F(ResourceTest, TheRealModuleLoadsAndItsTextsAreRecorded) {
  SetSharePath(VEKO_RES_DIR);  // the second place: the program folder has no VEKO_Res.dll
  ASSERT_TRUE(QMInitThemePaths("VEKO", FALSE, NULL));
  // Cleared first, so that the non-null checks further down prove that this load bound them and
  // not an earlier one.
  g_pfnTranCodePage = NULL;
  g_pfnTranDatCodePage = NULL;
  g_pfnTranStrCodePage = NULL;
  CString path;
  // The search is tried by itself first. It hands back a loaded module, which the test releases
  // before the full load.
  HMODULE found = QMFindResourceDll("VEKO", &path);
  ASSERT_NE(nullptr, found);
  // Any position of the name counts as 0 here, so the check asks that the path contains it and not
  // where.
  EXPECT_EQ(0, path.Find("VEKO_Res.dll") < 0 ? -1 : 0);
  ::FreeLibrary(found);

  // Created before the load so that it is there for any box the load would raise; an empty text
  // then means there was none.
  CBoxCloser closer;
  ASSERT_TRUE(QMLoadResourceDll("VEKO"));
  EXPECT_EQ("", closer.Text());  // no box
  HMODULE module = AfxGetResourceHandle();
  // The handle must have moved from the program to the module, or the string below could come from
  // the program's own resources.
  EXPECT_NE(AfxGetInstanceHandle(), module);
  char file[MAX_PATH] = {0};
  ::GetModuleFileNameA(module, file, MAX_PATH);
  EXPECT_NE(nullptr, std::strstr(file, "VEKO_Res.dll")) << file;

  // Major and minor number share one 32-bit value, the major in the high word; build and revision
  // do the same in the next.
  EXPECT_EQ((uint32_t)(VEKO_VERSION_MAJOR << 16 | VEKO_VERSION_MINOR), g_dwFileVersionMS);
  EXPECT_EQ((uint32_t)(VEKO_VERSION_BUILD << 16 | VEKO_VERSION_REVISION), g_dwFileVersionLS);
  // These two texts are written out while the numbers above come from version.h, so a new version
  // number needs both lines changed.
  EXPECT_STREQ("1.00.0.255", g_szVersion);
  EXPECT_STREQ("1.00", g_szShortVersion);
  EXPECT_STREQ("VEKO 麻将", g_szFileDescription);
  EXPECT_STREQ(VEKO_PRODUCT_NAME, g_szProductName);
  EXPECT_STREQ(VEKO_COMPANY_NAME, g_szCompanyName);
  EXPECT_STREQ(VEKO_COPYRIGHT, g_szLegalCopyright);
  EXPECT_STREQ(VEKO_SPECIAL_BUILD, g_szSpecialBuild);

  // Every later string load reads the module.
  CString text;
  EXPECT_TRUE(text.LoadString(IDS_FAN_BASE + 1));
  EXPECT_STREQ("大三元", text);

  // The code page and the library bound by name from the program folder.
  EXPECT_EQ(936u, g_dwLocalCodePage);
  ASSERT_NE(nullptr, g_pfnTranCodePage);
  ASSERT_NE(nullptr, g_pfnTranDatCodePage);
  ASSERT_NE(nullptr, g_pfnTranStrCodePage);
  HMODULE library = NULL;
  // With FROM_ADDRESS the pointer is taken as an address inside a module and not as a name, which
  // tells which DLL the bound function lives in. UNCHANGED_REFCOUNT adds no reference, so there is
  // nothing to free.
  ASSERT_TRUE(::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                   (LPCSTR)(void*)g_pfnTranStrCodePage, &library));
  ::GetModuleFileNameA(library, file, MAX_PATH);
  // Compared without letter case, as Windows file names are.
  EXPECT_EQ(0, lstrcmpiA(file, (std::string(g_szModuleDir) + "\\codecvt.dll").c_str())) << file;
}

// Each refused module must do three things: show its own message, leave the resource handle as it
// was, and not stay loaded. The message depends on the step that failed: not found, no usable
// version block or type, or a wrong version or name.
TEST_F(ResourceTest, WrongModulesFailWithTheirBuiltInMessage) {
  SetSharePath(VEKO_RES_DIR);
  ASSERT_TRUE(QMInitThemePaths("VEKO", FALSE, NULL));
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"BadVer", "Incorrect version of BadVer_Res.dll !"},       // another file version
      {"BadName", "Incorrect version of BadName_Res.dll !"},     // internal name ending otherwise
      {"BadType", "BadType_Res.dll is not a valid resource file !"},  // VFT_APP
      {"NoVer", "NoVer_Res.dll is not a valid resource file !"},      // no version block
      {"Missing", "Missing_Res.dll not found !"},
  };
  // Whatever handle is current, be it the program's or one left by an earlier test, is the one
  // that must survive all the cases.
  const HINSTANCE before = AfxGetResourceHandle();
  for (const auto& c : cases) {
    // A new one for each case, so that its text holds the message of this module alone.
    CBoxCloser closer;
    EXPECT_FALSE(QMLoadResourceDll(c.name)) << c.name;
    EXPECT_EQ(c.message, closer.Text()) << c.name;
    EXPECT_EQ(before, AfxGetResourceHandle()) << c.name;
    char file[64];
    wsprintfA(file, "%s_Res.dll", c.name);
    // GetModuleHandle finds loaded modules without loading or adding a reference, so null means
    // the refused DLL was released.
    EXPECT_EQ(nullptr, ::GetModuleHandleA(file)) << c.name << " stays loaded";
  }
}

// The module is loaded and set as resource source by hand, past the checks of QMLoadResourceDll,
// so that QMInitCodeConvert alone is tried. It must answer false and leave the pointers and the
// code page as they were.
TEST_F(ResourceTest, AModuleWithoutCodePageBindsNothing) {
  ASSERT_TRUE(QMInitThemePaths("VEKO", FALSE, NULL));
  HMODULE module = ::LoadLibraryA("NoCp_Res.dll");
  ASSERT_NE(nullptr, module);
  const HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(module);
  g_pfnTranCodePage = NULL;
  g_pfnTranDatCodePage = NULL;
  g_pfnTranStrCodePage = NULL;
  // A known value to start from, so that the check after the call can tell that it was left alone.
  g_dwLocalCodePage = 936;
  EXPECT_FALSE(QMInitCodeConvert());
  EXPECT_EQ(nullptr, g_pfnTranCodePage);
  EXPECT_EQ(nullptr, g_pfnTranDatCodePage);
  EXPECT_EQ(nullptr, g_pfnTranStrCodePage);
  EXPECT_EQ(936u, g_dwLocalCodePage);
  // The old handle goes back before the module is freed; in the other order the resource handle
  // would name an unloaded module.
  AfxSetResourceHandle(before);
  ::FreeLibrary(module);
}

// The conversions through the bound entry points, into buffers of exactly
// the source's length + 1 with guard bytes behind them.
class CodePageTest : public ::testing::Test {
 protected:
  // Binds the library directly when no earlier test has left it bound, so these tests also run by
  // themselves. The library is not freed, because the global pointers keep pointing into it.
  void SetUp() override {
    if (!g_pfnTranStrCodePage) {
      // Must come first, since it fills g_szModuleDir, from which the library's path is made.
      ASSERT_TRUE(QMInitThemePaths("VEKO", FALSE, NULL));
      HMODULE library = ::LoadLibraryA((std::string(g_szModuleDir) + "\\codecvt.dll").c_str());
      ASSERT_NE(nullptr, library);
      g_pfnTranCodePage = (PFN_TRANCODEPAGE)(void*)::GetProcAddress(library, "TranCodePage");
      g_pfnTranDatCodePage = (PFN_TRANDATCODEPAGE)(void*)::GetProcAddress(library, "TranDatCodePage");
      g_pfnTranStrCodePage = (PFN_TRANSTRCODEPAGE)(void*)::GetProcAddress(library, "TranStrCodePage");
    }
    // A fatal failure in SetUp keeps the test body from running, so the bodies may call the
    // pointer unchecked.
    ASSERT_NE(nullptr, g_pfnTranStrCodePage);
  }
  // Converts src and checks that nothing was written past length + 1.
  static std::string Convert(const std::string& src, UINT from, UINT to) {
    // The text and its NUL may use src.size() + 1 bytes; the eight '#' behind them are the guard.
    std::vector<char> buffer(src.size() + 1 + 8, '#');
    LPSTR answer = g_pfnTranStrCodePage(src.c_str(), buffer.data(), from, to, CODEPAGE_DEFAULT_CHAR);
    EXPECT_EQ(buffer.data(), answer);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    for (size_t i = src.size() + 1; i < buffer.size(); ++i) EXPECT_EQ('#', buffer[i]) << "written past the buffer";
    return std::string(buffer.data());
  }
};

// The answer never gets longer than the source. Four GBK bytes leave four for UTF-8, where each of
// the two characters takes three, so one is kept. With "xyz" behind them there are seven: 3 + 3 +
// 1 holds both characters and "x". The four-byte character that GBK lacks becomes a single "_".
TEST_F(CodePageTest, NamesTurnIntoGbkWithinTheirLength) {
  const struct {
    const char* src;
    UINT from, to;
    const char* expected;
  } cases[] = {
      {"\xa4\xa4\xa4\xe5", 950, 936, "\xd6\xd0\xce\xc4"},                  // Big5 "中文"
      {"\xe4\xb8\xad\xe6\x96\x87", CP_UTF8, 936, "\xd6\xd0\xce\xc4"},      // UTF-8 "中文"
      {"a\xf0\x9f\x98\x80" "b", CP_UTF8, 936, "a_b"},                      // no such character: the default
      {"abc", 936, 936, "abc"},
      {"", CP_UTF8, 936, ""},
      // GBK into UTF-8 grows: only what fits, in whole characters.
      {"\xd6\xd0\xce\xc4", 936, CP_UTF8, "\xe4\xb8\xad"},
      {"\xd6\xd0\xce\xc4xyz", 936, CP_UTF8, "\xe4\xb8\xad\xe6\x96\x87x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Convert(c.src, c.from, c.to)) << c.src;
  // A null source gives null back and does not touch the buffer, which is null here as well.
  EXPECT_EQ(nullptr, g_pfnTranStrCodePage(NULL, NULL, 936, 936, CODEPAGE_DEFAULT_CHAR));
}

// TranCodePage takes a source length, or -1 for a text ending in NUL, and the size of the output.
// TranDatCodePage has no output and converts the data in place.
TEST_F(CodePageTest, PlainFormsOfTheOtherTwo) {
  ASSERT_NE(nullptr, g_pfnTranCodePage);
  ASSERT_NE(nullptr, g_pfnTranDatCodePage);
  char out[5] = {0};
  // Room for four bytes and the NUL: "中文" of UTF-8 fits as GBK, "x" does not.
  EXPECT_EQ(4, g_pfnTranCodePage("\xe4\xb8\xad\xe6\x96\x87x", -1, out, sizeof out, CP_UTF8, 936));
  EXPECT_STREQ("\xd6\xd0\xce\xc4", out);
  // Any count from 0 up passes; the line asks only that too little room is not reported as the
  // error value -1.
  EXPECT_EQ(1, g_pfnTranCodePage("\xd6\xd0", 2, out, 3, 936, CP_UTF8) >= 0 ? 1 : 0);
  EXPECT_STREQ("", out);  // three UTF-8 bytes do not fit in two
  EXPECT_EQ(-1, g_pfnTranCodePage(NULL, -1, out, sizeof out, 936, 936));

  char data[] = "\xe4\xb8\xad\xe6\x96\x87";
  // Six UTF-8 bytes become four GBK bytes in the same array, and the answer is the new length.
  EXPECT_EQ(4, g_pfnTranDatCodePage(data, 6, CP_UTF8, 936));
  // Four bytes are compared and no more, so the test asks nothing about what stands behind the
  // converted data.
  EXPECT_EQ(0, std::memcmp(data, "\xd6\xd0\xce\xc4", 4));
}

// The URL's folder lies in the shared profile, so the read goes through another profile name than
// the application's. That name must be back after a failed read as well as after a successful one.
TEST_F(ResourceTest, LangUrlRestoresTheProfileName) {
  char folder[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  const std::string ini = std::string(folder) + "\\LangRsc.ini";
  ASSERT_TRUE(::WritePrivateProfileStringA("URL", "MahJong", "http://mahjong.example/", ini.c_str()));
  // Later compared as a pointer: the very same name must return, not just an equal text.
  const LPCSTR profile = theApp.m_pszProfileName;

  // No "Path" yet: nothing, and the name is back.
  EXPECT_STREQ("", QMGetLangURL("MahJong"));
  EXPECT_EQ(profile, theApp.m_pszProfileName);

  SetSharePath(folder);
  EXPECT_STREQ("http://mahjong.example/", QMGetLangURL("MahJong"));
  EXPECT_EQ(profile, theApp.m_pszProfileName);
  EXPECT_STREQ(folder, GetSharePath());
  // The folder is known by now, so this empty answer comes from the missing key.
  EXPECT_STREQ("", QMGetLangURL("Shop"));
  // The application's own profile was never touched by the read.
  EXPECT_STREQ("", theApp.GetProfileString("", "Path", ""));
  ::DeleteFileA(ini.c_str());
}

// Writes values of each kind with the system's own functions and reads them through the bound
// readers. The registry part covers length, type and a missing terminator, the INI part the colour
// and pair forms and the cutting of long values.
TEST_F(ResourceTest, RegistryAndIniReadersOnThisSystem) {
  HKEY key = NULL;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, RegistryKey("Values").c_str(), 0, NULL, 0, KEY_WRITE,
                                             NULL, &key, NULL));
  ::RegSetValueExA(key, "Text", 0, REG_SZ, (const BYTE*)"abc", 4);
  // Well past the reader's 1024 bytes, so it must count as absent and not come back cut.
  const std::string longer(2000, 'x');
  ::RegSetValueExA(key, "Long", 0, REG_SZ, (const BYTE*)longer.c_str(), (DWORD)longer.size() + 1);
  // 1023 characters and the NUL fill the reader's 1024 bytes exactly, the longest value that is
  // still read.
  const std::string fits(READER_REG_WIDTH - 1, 'y');
  ::RegSetValueExA(key, "Fits", 0, REG_SZ, (const BYTE*)fits.c_str(), (DWORD)fits.size() + 1);
  ::RegSetValueExA(key, "Bare", 0, REG_SZ, (const BYTE*)"xyz", 3);  // stored without its NUL
  // A value that exists but is not a string must give the default too.
  DWORD number = 7;
  ::RegSetValueExA(key, "Number", 0, REG_DWORD, (const BYTE*)&number, sizeof number);
  ::RegCloseKey(key);

  const std::string path = RegistryKey("Values");
  EXPECT_STREQ("abc", QMGetRegString(path.c_str(), "Text", "def"));
  EXPECT_STREQ("def", QMGetRegString(path.c_str(), "Long", "def"));
  EXPECT_STREQ(fits.c_str(), QMGetRegString(path.c_str(), "Fits", "def"));
  // The registry returns the three bytes as stored, so the reader has to supply the NUL itself.
  EXPECT_STREQ("xyz", QMGetRegString(path.c_str(), "Bare", "def"));
  EXPECT_STREQ("def", QMGetRegString(path.c_str(), "Number", "def"));
  // Without a default argument a missing value reads as an empty text.
  EXPECT_STREQ("", QMGetRegString(path.c_str(), "Missing"));

  char folder[MAX_PATH];
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  // A full path is needed, because the profile functions look for a bare file name in the Windows
  // folder.
  const std::string ini = std::string(folder) + "\\colors.ini";
  ::WritePrivateProfileStringA("QMDLG", "ctrlcolor", "0x808080", ini.c_str());
  ::WritePrivateProfileStringA("QMDLG", "red", "255,0,0", ini.c_str());
  ::WritePrivateProfileStringA("QMDLG", "pos", "12,34", ini.c_str());
  EXPECT_EQ(RGB(0x80, 0x80, 0x80), QMGetIniColor("QMDLG", "ctrlcolor", 0, ini.c_str()));
  EXPECT_EQ(RGB(255, 0, 0), QMGetIniColor("QMDLG", "red", 0, ini.c_str()));
  EXPECT_EQ(RGB(1, 2, 3), QMGetIniColor("QMDLG", "none", RGB(1, 2, 3), ini.c_str()));
  POINT pair = {0, 0};
  QMGetIniPair("QMDLG", "pos", &pair, ini.c_str());
  EXPECT_EQ(12, pair.x);
  EXPECT_EQ(34, pair.y);
  // Values cut to the reader's room keep whole characters.
  ::WritePrivateProfileStringA("QMDLG", "cut1", "ab中c", ini.c_str());
  ::WritePrivateProfileStringA("QMDLG", "cut2", "abc中", ini.c_str());
  // Room for four bytes and the NUL.
  char out[5];
  // "ab中c" takes 2 + 2 + 1 = 5 bytes, and the first four end exactly behind the double-byte
  // character.
  EXPECT_EQ(4, SystemIniSource().GetString("QMDLG", "cut1", "", out, sizeof out, ini.c_str()));
  EXPECT_STREQ("ab中", out);
  // In "abc中" the fourth byte is only the first half of the character, so it is dropped as well
  // and three remain.
  EXPECT_EQ(3, SystemIniSource().GetString("QMDLG", "cut2", "", out, sizeof out, ini.c_str()));
  EXPECT_STREQ("abc", out);
  ::DeleteFileA(ini.c_str());
}

// The language file as installed: in the program's code page, read with the
// system's profile functions.
TEST(LangRsc, ShippedFileReadsAsTheProgramReadsIt) {
  // Answers for the shared key's "Path" with the folder of the installed file and for nothing
  // else, so the test does not depend on what this machine's registry holds.
  class CPlatformFolder : public IRegistrySource {
   public:
    bool GetString(const char* keyPath, const char* valueName, char* out, int size) const override {
      if (std::strcmp(keyPath, SHARE_REG_KEY) || std::strcmp(valueName, "Path")) return false;
      // Copies at most size - 1 characters and always adds the NUL.
      lstrcpynA(out, VEKO_LANG_DIR, size);
      return true;
    }
  } folder;
  EXPECT_STREQ("欢迎来到 VEKO 麻将！", ReadLangString(SystemIniSource(), folder, 9));
  EXPECT_STREQ("服务器正在维护，请稍后再进入游戏。", ReadLangString(SystemIniSource(), folder, 1));
  EXPECT_STREQ("", ReadLangString(SystemIniSource(), folder, 11));
  EXPECT_STREQ("http://www.quillmarsh.com/mahjong/", ReadLangURL(SystemIniSource(), VEKO_LANG_DIR, "MahJong"));
  // No port remap.
  char keys[64] = "x";
  ::GetPrivateProfileSectionA("P80Port", keys, sizeof keys, VEKO_LANG_DIR "\\LangRsc.ini");
  // The buffer began as "x", so an empty text shows that the call wrote it and found no entries in
  // the section.
  EXPECT_EQ('\0', keys[0]);
}

// Takes the answer through its three states: no main window, a hidden one and a shown one.
TEST(QMWindow, MainWindowVisibility) {
  EXPECT_FALSE(QMIsMainWindowVisible());
  CWnd wnd;
  // WS_VISIBLE is not given, so the window exists but stays hidden. The assertion stands before
  // m_pMainWnd is set, so a failure here leaves theApp without a pointer to this local object.
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
  theApp.m_pMainWnd = &wnd;
  EXPECT_FALSE(QMIsMainWindowVisible());
  // Shows the window without activating it.
  wnd.ShowWindow(SW_SHOWNA);
  EXPECT_TRUE(QMIsMainWindowVisible());
  // theApp outlives wnd, so the pointer is taken back before the window and the object go.
  theApp.m_pMainWnd = NULL;
  wnd.DestroyWindow();
}

}  // namespace
