// The library start under Wine with the real skin and its generated module:
// the start-up boxes (answered by the box answerer), a second start, every
// loader against the skin file, the skin's images at the sizes their
// controls need, reloading on "ChangeThemeMsg", the package form's images
// and cursors, and the control base's border after a theme change. The
// steps share the library's one state, so they run in this order.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/ODNcMgrWnd.h"
#include "odctrls/ODThemeMgr.h"
#include "odctrls/ODThemeWnd.h"
#include "odctrls/SharedHandlers.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/skin/ODNcMgrWndSkin.h"
#include "odctrls/skin/SkinLoaders.h"
#include "odctrls/skin/SBContainerWndSkin.h"
#include "odctrls/store/tests/PackBuilder.h"
#include "platform/draw/ODSurface.h"

namespace {

// Without VEKO_BINARY_DIR the build folder is taken to be the current directory, so the skin,
// module and tool paths below become relative ones.
std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

std::string Cwd() {
  char buf[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, buf);
  return buf;
}

// A file that cannot be opened gives empty bytes and no error, so a wrong path shows up only in
// what the caller does with the result.
Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file, or creates it; a failed write is not reported.
void WriteAll(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::string SKIN_FILE = "VEKO_skn.ini";
std::string SkinSource() { return BinaryDir() + "/odskin/" + SKIN_FILE; }
std::string ModuleSource() { return BinaryDir() + "/odctrls/res/ODCtrlRes.dll"; }
std::string Folder(const char* name) { return Cwd() + "\\" + name; }

// A folder of the test's own with the skin file and/or the module in it.
std::string MakeSkinFolder(const char* name, bool skin, bool module) {
  const std::string folder = Folder(name);
  CreateDirectoryA(folder.c_str(), NULL);
  // The folder outlives a run, so leftovers go first; otherwise a test that wants the skin file or
  // the module absent could find a copy from an earlier run.
  DeleteFileA((folder + "\\" + SKIN_FILE).c_str());
  DeleteFileA((folder + "\\ODCtrlRes.dll").c_str());
  if (skin) {
    EXPECT_TRUE(CopyFileA(SkinSource().c_str(), (folder + "\\" + SKIN_FILE).c_str(), FALSE));
  }
  if (module) {
    EXPECT_TRUE(CopyFileA(ModuleSource().c_str(), (folder + "\\ODCtrlRes.dll").c_str(), FALSE));
  }
  // The path is returned whether or not the skin file was copied, since a start with a path to
  // nothing is one of the cases tested.
  return folder + "\\" + SKIN_FILE;
}

// The box answerer, started for this process; it writes each box it
// answers as a line "<title>|<text>".
class BoxAnswerer {
 public:
  // Has to be constructed before the call that brings up the box: that call runs on the test's own
  // thread, which can't answer it, so another process does. count is the number of boxes to
  // answer, and timeoutMs is handed on to the answerer.
  explicit BoxAnswerer(int count, int timeoutMs = 20000) {
    m_log = Cwd() + "\\boxes.log";
    // All answerers share this one log name, so the old log is removed to keep Wait from reading
    // an earlier test's boxes. Two answerers must not be alive at once.
    DeleteFileA(m_log.c_str());
    std::string cmd = "\"" + BinaryDir() + "/tools/boxanswer/boxanswer.exe\" --pid " +
                      std::to_string(GetCurrentProcessId()) + " --count " + std::to_string(count) + " --timeout " +
                      std::to_string(timeoutMs) + " --log \"" + m_log + "\"";
    STARTUPINFOA si;
    std::memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    // CreateProcessA takes a writable command line, hence the copy into a vector with its own
    // terminating zero.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back(0);
    m_started = CreateProcessA(NULL, line.data(), NULL, NULL, FALSE, CREATE_NO_WINDOW, NULL, NULL, &si, &m_pi) != 0;
  }
  ~BoxAnswerer() {
    // m_pi is filled in only by a successful start, so without one there are no handles to close.
    if (!m_started) return;
    // A wait of 0 only asks whether the process has ended. It may still be running when a failed
    // ASSERT left the test before Wait, and it must not stay behind to answer a later test's box.
    if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_pi.hProcess, 1);
    CloseHandle(m_pi.hThread);
    CloseHandle(m_pi.hProcess);
  }
  bool Started() const { return m_started; }
  // The boxes answered, once the answerer has ended.
  std::vector<std::string> Wait() {
    // Longer than the default 20000 ms given to the answerer, so its own timeout can run out
    // before this wait does.
    if (m_started) WaitForSingleObject(m_pi.hProcess, 30000);
    std::vector<std::string> lines;
    // Read as binary, so a carriage return would stay at a line's end; the tests search within the
    // lines rather than compare them whole.
    std::ifstream in(m_log, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
  }

 private:
  std::string m_log;
  bool m_started = false;
  PROCESS_INFORMATION m_pi;
};

// The windows of this thread that carry the theme window's property.
BOOL CALLBACK CountThemeWnd(HWND hwnd, LPARAM n) {
  // A window without the property gives NULL and is not counted. The count travels through the
  // LPARAM as a pointer to the caller's int.
  if (GetPropA(hwnd, "ODThemeWnd") == reinterpret_cast<HANDLE>(0x1000)) ++*reinterpret_cast<int*>(n);
  return TRUE;
}
int ThemeWindows() {
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountThemeWnd, reinterpret_cast<LPARAM>(&n));
  return n;
}

// Counts what the system host does.
class CountingHost : public IThemeHost {
 public:
  int loads = 0, frees = 0;
  CThemeHostWin32 real;
  void* LoadResourceModule(const char* path) override {
    // Counted before the real host is asked, so a load that fails counts too, while frees counts
    // only calls with a module to free.
    ++loads;
    return real.LoadResourceModule(path);
  }
  void FreeResourceModule(void* module) override {
    if (module) ++frees;
    real.FreeResourceModule(module);
  }
  void ShowMessage(const char* text) override { real.ShowMessage(text); }
  std::string ProgramFolder() override { return real.ProgramFolder(); }
};

SIZE BitmapSize(HBITMAP bmp) {
  BITMAP b;
  SIZE s = {0, 0};
  // A null handle, or one that is not a bitmap, gives 0 by 0, so the size checks fail instead of
  // reading an unset structure.
  if (bmp && GetObjectA(bmp, sizeof b, &b) == sizeof b) s = {b.bmWidth, b.bmHeight};
  return s;
}

// The bar is the separator in the answerer's log lines, so a match means the box's text begins
// with this message right after the title.
std::string Message(const char* text) { return std::string("|") + text; }

}  // namespace

TEST(CtrlInit, TheMessageIsRegisteredBeforeAnyStart) {
  // Registered window messages lie from 0xC000 to 0xFFFF, and registering the same name again
  // gives the same number, which the next line relies on.
  EXPECT_GE(g_uChangeThemeMsg, 0xC000u);
  EXPECT_EQ(g_uChangeThemeMsg, RegisterWindowMessageA("ChangeThemeMsg"));
  EXPECT_EQ(IsCtrlLibraryStarted(), 0);
  EXPECT_EQ(ODCtrlExit(), 0);
}

TEST(CtrlInit, WithoutItsModuleTheStartFailsAndMakesOneWindowOnly) {
  const std::string path = MakeSkinFolder("nomodule", true, false);
  // The second attempt shows that a failed start can be repeated: it tells the user again, but
  // uses the theme window left by the first instead of adding another.
  for (int attempt = 0; attempt < 2; ++attempt) {
    BoxAnswerer boxes(1);
    ASSERT_TRUE(boxes.Started());
    EXPECT_EQ(ODCtrlInit(path.c_str(), 1), 0);
    const std::vector<std::string> seen = boxes.Wait();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(Message(CThemeCore::MSG_NO_RESOURCE_FILE)), std::string::npos) << seen[0];
    EXPECT_EQ(ThemeWindows(), 1);
  }
  EXPECT_EQ(IsCtrlLibraryStarted(), 0);
  // A failed start leaves nothing to exit, so the result is 0, as before any start.
  EXPECT_EQ(ODCtrlExit(), 0);
}

TEST(CtrlInit, WithoutTheSkinFileTheDefaultsServe) {
  const std::string path = MakeSkinFolder("noskin", false, true);
  BoxAnswerer boxes(1);
  ASSERT_TRUE(boxes.Started());
  // Unlike a missing module, a missing skin file is told in a box and the start still succeeds,
  // with the classes' default values.
  EXPECT_EQ(ODCtrlInit(path.c_str(), 1), 1);
  const std::vector<std::string> seen = boxes.Wait();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find(Message(CThemeCore::MSG_NO_SKIN_FILE)), std::string::npos) << seen[0];
  EXPECT_EQ(CSBContainerWndSkin::ScrollSize, 13);
  EXPECT_NE(CODThemeMgr::Instance()->GetModule(), nullptr);
  EXPECT_EQ(ThemeWindows(), 1);
  EXPECT_EQ(ODCtrlExit(), 1);
  // Exit takes down the theme window, including one left over from the failed starts of the test
  // before, and lets go of the module. The second exit then finds nothing started.
  EXPECT_EQ(ThemeWindows(), 0);
  EXPECT_EQ(CODThemeMgr::Instance()->GetModule(), nullptr);
  EXPECT_EQ(ODCtrlExit(), 0);
}

TEST(CtrlInit, TheRealSkinFeedsEveryLoader) {
  const std::string path = MakeSkinFolder("skin", true, true);
  // This start is left in force on purpose of order: the following tests assert that the library
  // is started, and the package test makes the matching exit.
  ASSERT_EQ(ODCtrlInit(path.c_str(), 1), 1);
  ASSERT_TRUE(g_ODThemeWnd.m_hWnd);
  EXPECT_EQ(GetPropA(g_ODThemeWnd.m_hWnd, "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  // A second start, with another path and mode, loads nothing.
  void* module = CODThemeMgr::Instance()->GetModule();
  EXPECT_EQ(ODCtrlInit("C:\\nowhere\\x.pak", 0), 1);
  // The same module pointer as before shows that the second call returned success without loading.
  EXPECT_EQ(CODThemeMgr::Instance()->GetModule(), module);

  // Every key every loader reads is named in the skin, and its class value
  // is what the skin says.
  CQMIniFile skin(CStoreKeys().DefaultKey());
  // The test reads the skin with a parser object of its own, so the values in the loaders' classes
  // are compared with the file and not with the library's copy of it.
  ASSERT_EQ(skin.LoadFromFile(path.c_str(), CQMIniFile::FORM_PLAIN, nullptr, 0), 1);
  std::vector<SKIN_SECTION> sections;
  GetAllSkinKeys(&sections);
  size_t keys = 0;
  for (const SKIN_SECTION& s : sections) {
    for (const SKIN_KEY& k : s.keys) {
      ++keys;
      char value[256] = {0};
      // A key the skin does not give a value for stops the test here, because the class would then
      // hold a default and the comparison would mean nothing.
      ASSERT_GT(skin.GetString(s.section, k.name, nullptr, value, sizeof value), 0) << s.section << " " << k.name;
      switch (k.kind) {
        case SKIN_KEY::KEY_COLOR:
          EXPECT_EQ(*static_cast<COLOR_REF*>(k.value), ParseSkinColor(value, 0)) << s.section << " " << k.name;
          break;
        case SKIN_KEY::KEY_NUMBER:
          // Numbers go through the same parser as colours and are then taken as an int.
          EXPECT_EQ(*static_cast<int*>(k.value), static_cast<int>(ParseSkinColor(value, 0)))
              << s.section << " " << k.name;
          break;
        case SKIN_KEY::KEY_STRING: {
          std::string expected(value);
          // A text too long for its buffer is expected cut to leave room for the terminating zero:
          // with a size of 8, a value of 10 characters is compared by its first 7.
          if (expected.size() >= static_cast<size_t>(k.size)) expected.resize(static_cast<size_t>(k.size) - 1);
          EXPECT_EQ(std::string(static_cast<char*>(k.value)), expected) << s.section << " " << k.name;
          break;
        }
        case SKIN_KEY::KEY_POINT: {
          PIXEL_POINT p = {0, 0};
          ParseSkinPoint(value, &p);
          EXPECT_EQ(static_cast<PIXEL_POINT*>(k.value)->x, p.x) << s.section << " " << k.name;
          EXPECT_EQ(static_cast<PIXEL_POINT*>(k.value)->y, p.y) << s.section << " " << k.name;
          break;
        }
      }
    }
  }
  // The exact total catches a loader dropped from the list. It has to be changed whenever a loader
  // gains or loses a key.
  EXPECT_EQ(keys, 233u);  // all 18 loaders, [ODTxtMov] twice
}

TEST(CtrlInit, EveryImageTheSkinNamesExistsAtItsSize) {
  ASSERT_EQ(IsCtrlLibraryStarted(), 1);
  const int scroll = static_cast<int>(ODGetThemeColor("SBContainer", "ScrollSize", 0));
  // The expected size of the scroll picture is built from this value: a ScrollSize of 16, for
  // example, would call for a sheet of 144 by 48 pixels.
  EXPECT_EQ(scroll, SKIN_SCROLL_SIZE);
  const struct {
    const char* section;
    const char* key;
    const char* type;
    int w, h;  // 0: any size
  } images[] = {
      {"ODButton", "ImageBtnChecked", "QMImage", SKIN_CHECK_SIZE, SKIN_CHECK_SIZE},
      {"ODButton", "ImageBtnUnchecked", "QMImage", SKIN_CHECK_SIZE, SKIN_CHECK_SIZE},
      {"ODButton", "ImageBtnRadioed", "QMImage", SKIN_CHECK_SIZE, SKIN_CHECK_SIZE},
      {"ODButton", "ImageBtnUnradioed", "QMImage", SKIN_CHECK_SIZE, SKIN_CHECK_SIZE},
      {"ODButton", "ImageBtnIn", "QMImage", SKIN_PUSH_WIDTH, SKIN_PUSH_HEIGHT},
      {"ODButton", "ImageBtnOut", "QMImage", SKIN_PUSH_WIDTH, SKIN_PUSH_HEIGHT},
      // The combo box's button: its width and the face height.
      {"ODComboBox", "ImageDropBtnIn", "GIF", SKIN_DROP_SIZE, SKIN_DROP_SIZE},
      {"ODComboBox", "ImageDropBtnOut", "GIF", SKIN_DROP_SIZE, SKIN_DROP_SIZE},
      // Nine columns of cells in three state rows.
      {"SBContainer", "ScrollImageID", "QMImage", 9 * scroll, 3 * scroll},
  };
  for (const auto& i : images) {
    const int id = static_cast<int>(ODGetThemeColor(i.section, i.key, 0));
    // Picture ids are read through the colour call like other numbers; 0 is the default passed in,
    // so it means the key is missing.
    ASSERT_NE(id, 0) << i.key;
    HBITMAP bmp = ODLoadThemeImage(id, i.type);
    ASSERT_NE(bmp, (HBITMAP)NULL) << i.key;
    const SIZE s = BitmapSize(bmp);
    EXPECT_EQ(s.cx, i.w) << i.key;
    EXPECT_EQ(s.cy, i.h) << i.key;
    // Each load hands over a bitmap that the caller has to delete.
    DeleteObject(bmp);
  }
  // The menu frame: edges as wide as the frame's strips, corners square.
  const char* menuKeys[8] = {"EdgeLeftImg",    "EdgeRightImg",    "EdgeTopImg",        "EdgeBottomImg",
                             "EdgeLeftTopImg", "EdgeRightTopImg", "EdgeLeftBottomImg", "EdgeRightBottomImg"};
  // The checks go by position in menuKeys, so its order matters: 0 and 1 are the side edges,
  // checked by width; 2 and 3 the top and bottom edges, checked by height; 4 to 7 the corners,
  // checked both ways and for a colour key.
  for (int k = 0; k < 8; ++k) {
    char spec[128] = {0};
    ODGetThemeString("ODMenu", menuKeys[k], "", spec, sizeof spec);
    CODAnimImage image;
    ODLoadSkinImage(spec, &image);
    ASSERT_EQ(image.IsLocked(), 0) << menuKeys[k];
    SIZE s;
    image.GetSize(&s);
    if (k < 2) {
      EXPECT_EQ(s.cx, SKIN_MENU_EDGE) << menuKeys[k];
    } else if (k < 4) {
      EXPECT_EQ(s.cy, SKIN_MENU_EDGE) << menuKeys[k];
    }
    if (k >= 4) {
      EXPECT_EQ(s.cx, SKIN_MENU_EDGE) << menuKeys[k];
      EXPECT_EQ(s.cy, SKIN_MENU_EDGE) << menuKeys[k];
      EXPECT_EQ(image.HasColorKey(), 1) << menuKeys[k];
    }
  }
  // Cursors by id; none for an id the module lacks.
  HCURSOR cursor = ODLoadThemeCursor(static_cast<int>(ODGetThemeColor("ODStatic", "FocusCursor", 0)));
  EXPECT_NE(cursor, (HCURSOR)NULL);
  DestroyCursor(cursor);
  EXPECT_EQ(ODLoadThemeCursor(4321), (HCURSOR)NULL);
  EXPECT_EQ(ODLoadThemeImage(4321, "QMImage"), (HBITMAP)NULL);
  EXPECT_EQ(ODLoadThemeImage(IDQM_SCROLL, nullptr), (HBITMAP)NULL);
}

TEST(CtrlInit, ImageStripsComeFromSkinImages) {
  ASSERT_EQ(IsCtrlLibraryStarted(), 1);
  CODImageStrip strip;
  // The sheet is cut into columns only: nine cells across a width of nine scroll sizes make each
  // cell one scroll size wide, and each keeps the full height with its three state rows.
  ASSERT_EQ(LoadImageStrip(IDQM_SCROLL, 9, RGB(1, 2, 3), &strip), 1);
  ASSERT_NE(strip.m_pSurface, nullptr);
  EXPECT_EQ(strip.m_nCount, 9);
  EXPECT_EQ(strip.m_nCellWidth, SKIN_SCROLL_SIZE);
  EXPECT_EQ(strip.m_nCellHeight, 3 * SKIN_SCROLL_SIZE);
  EXPECT_EQ(strip.m_crTint, RGB(1, 2, 3));
  // Cell 3 is the vertical track: its colour throughout.
  odtest::Device d(40, 80);
  // Red is not the track's colour, so a pixel the cell fails to cover lowers the count below. Only
  // the topmost of the three state rows is counted.
  d.Fill(RGB(255, 0, 0));
  EXPECT_NE(strip.DrawCell(d.hdc(), 3, 0, 0, 0), 0u);
  EXPECT_EQ(d.Count(RECT{0, 0, SKIN_SCROLL_SIZE, SKIN_SCROLL_SIZE}, RGB(216, 220, 224)),
            SKIN_SCROLL_SIZE * SKIN_SCROLL_SIZE);
  // No cells, more cells than pixels, or no image: an empty strip.
  EXPECT_EQ(LoadImageStrip(IDQM_SCROLL, 0, 0, &strip), 0);
  // A failed load also empties a strip that was in use, here the one filled above, so no old
  // picture is left in it.
  EXPECT_EQ(strip.m_pSurface, nullptr);
  EXPECT_EQ(LoadImageStrip(IDQM_SCROLL, 1000, 0, &strip), 0);
  EXPECT_EQ(LoadImageStrip(4321, 1, 0, &strip), 0);
  EXPECT_EQ(strip.m_nCount, 0);
}

namespace {

// A window with nothing but the shared handlers in its message map, so the answers below come from
// them or from the default handling they pass on to.
class SharedHandlerWnd : public CWnd {
 protected:
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SharedHandlerWnd, CWnd)
  ON_WM_PAINT_NONE()
  ON_WM_ERASEBKGND_NONE()
  ON_MESSAGE_TRUE(WM_NCACTIVATE)
  ON_MESSAGE_DEFAULT(WM_GETTEXTLENGTH)
  ON_MESSAGE_DEFAULT1(WM_SETFOCUS)
END_MESSAGE_MAP()

}  // namespace

TEST(CtrlInit, SharedHandlersServeAnyWindow) {
  SharedHandlerWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "shared", WS_POPUP | WS_VISIBLE, CRect(10, 10, 60, 60), NULL,
                           0));
  odtest::Pump(100);
  InvalidateRect(wnd.m_hWnd, NULL, TRUE);
  UpdateWindow(wnd.m_hWnd);
  RECT r;
  // An area left invalid would make the system send WM_PAINT again and again, so even a handler
  // that paints nothing has to validate.
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &r, FALSE));  // painting validated it
  HDC dc = GetDC(wnd.m_hWnd);
  EXPECT_EQ(SendMessageA(wnd.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
  ReleaseDC(wnd.m_hWnd, dc);
  EXPECT_EQ(SendMessageA(wnd.m_hWnd, WM_NCACTIVATE, FALSE, 0), TRUE);
  // The title is "shared", six characters.
  EXPECT_EQ(SendMessageA(wnd.m_hWnd, WM_GETTEXTLENGTH, 0, 0), 6);  // the default: the title's length
  ODNoOp();
  wnd.DestroyWindow();
}

TEST(CtrlInit, ChangeThemeMsgReloadsAndTheBorderFollows) {
  ASSERT_EQ(IsCtrlLibraryStarted(), 1);
  const std::string path = Folder("skin") + "\\" + SKIN_FILE;
  // Kept before any reload, because the class value is overwritten further down while the window
  // is expected to go on showing this colour.
  const COLORREF skinBorder = CODNcMgrWndSkin::ColorBorder;

  // The two differ in WS_BORDER: plain, without it, shows that the border is not drawn on a window
  // that has none.
  CODNcMgrWnd framed, plain;
  ASSERT_TRUE(framed.CreateEx(0, AfxRegisterWndClass(0), "framed", WS_POPUP | WS_VISIBLE | WS_BORDER,
                              CRect(100, 100, 200, 160), NULL, 0));
  ASSERT_TRUE(plain.CreateEx(0, AfxRegisterWndClass(0), "plain", WS_POPUP | WS_VISIBLE, CRect(300, 100, 400, 160),
                             NULL, 0));
  EXPECT_EQ(GetPropA(framed.m_hWnd, "ODNcMgrWnd"), reinterpret_cast<HANDLE>(0x1007));
  odtest::Pump(300);
  // A window's own pixels (its frame included), whatever lies over it on
  // the shared screen; x and y on the screen.
  auto screenPixel = [&framed, &plain](int x, int y) {
    // The windows are told apart by position: framed spans x 100 to 199 and plain starts at 300.
    HWND hwnd = x >= 300 ? plain.m_hWnd : framed.m_hWnd;
    RECT w;
    GetWindowRect(hwnd, &w);
    // The window DC starts at the window's outer corner, frame included, so screen positions are
    // reduced by the window's own. Point (199, 159) on framed becomes (99, 59), the last pixel of
    // its 100 by 60 area.
    HDC dc = GetWindowDC(hwnd);
    const COLORREF c = GetPixel(dc, x - w.left, y - w.top);
    ReleaseDC(hwnd, dc);
    return c;
  };
  EXPECT_TRUE(odtest::Same(screenPixel(100, 130), skinBorder)) << std::hex << screenPixel(100, 130);

  // A skin with a red border, reloaded through the theme window: every load
  // frees the module it replaces once.
  Bytes text = ReadAll(SkinSource());
  const std::string from = "[ODNcMgrWnd]\r\nColorBorder=#120#132#144";
  std::string s(text.begin(), text.end());
  const size_t at = s.find("[ODNcMgrWnd]");
  ASSERT_NE(at, std::string::npos);
  // The span replaced runs from the section's head up to, but not including, the line feed that
  // ends the ColorBorder line. That is why the new text ends in a lone carriage return. Any key
  // standing between the head and ColorBorder is dropped with it.
  const size_t end = s.find('\n', s.find("ColorBorder", at));
  s.replace(at, end - at, "[ODNcMgrWnd]\r\nColorBorder=#255#0#0\r");
  // Only the copy in the test's folder is changed; the source skin stays whole and is used to
  // restore the copy at the end.
  WriteAll(path, Bytes(s.begin(), s.end()));
  (void)from;

  CountingHost host;
  // The manager now points to a host on this test's stack, so the old one must be put back before
  // the test returns. Between here and there only EXPECTs are used, since a failed ASSERT would
  // return early and leave the pointer dangling.
  IThemeHost* old = CODThemeMgr::Instance()->SetHost(&host);
  SendMessageA(g_ODThemeWnd.m_hWnd, g_uChangeThemeMsg, 0, 0);
  // The first message is handled before SendMessageA returns, this one only when the pump takes it
  // from the queue, so the reload is tried both ways.
  PostMessageA(g_ODThemeWnd.m_hWnd, g_uChangeThemeMsg, 0, 0);
  odtest::Pump(50);
  EXPECT_EQ(host.loads, 2);
  EXPECT_EQ(host.frees, 2);  // the first one frees the module loaded before
  EXPECT_EQ(CODNcMgrWndSkin::ColorBorder, RGB(255, 0, 0));
  // The window keeps a border colour of its own, so changing the class value alone does not alter
  // it.
  EXPECT_EQ(framed.GetBorderColor(), skinBorder);  // until the window hears of it

  SendMessageA(framed.m_hWnd, g_uChangeThemeMsg, 0, 0);
  SendMessageA(plain.m_hWnd, g_uChangeThemeMsg, 0, 0);
  odtest::Pump(300);
  EXPECT_EQ(framed.GetBorderColor(), RGB(255, 0, 0));
  EXPECT_TRUE(odtest::Same(screenPixel(100, 130), RGB(255, 0, 0))) << std::hex << screenPixel(100, 130);
  EXPECT_TRUE(odtest::Same(screenPixel(199, 159), RGB(255, 0, 0))) << std::hex << screenPixel(199, 159);
  EXPECT_FALSE(odtest::Same(screenPixel(300, 130), RGB(255, 0, 0)));
  // Gaining or losing the activation, where the default handling draws the
  // system's frame anew, keeps the border.
  for (BOOL active : {FALSE, TRUE}) {
    SendMessageA(framed.m_hWnd, WM_NCACTIVATE, active, 0);
    EXPECT_TRUE(odtest::Same(screenPixel(100, 130), RGB(255, 0, 0))) << active << " " << std::hex << screenPixel(100, 130);
  }

  // Redraw off: no frame is painted.
  framed.SetRedraw(0);
  // Set by hand without a reload, so the message below gives the window a new colour while its
  // redraw is off; the pixel has to stay red.
  CODNcMgrWndSkin::ColorBorder = RGB(0, 0, 255);
  SendMessageA(framed.m_hWnd, g_uChangeThemeMsg, 0, 0);
  odtest::Pump(200);
  EXPECT_TRUE(odtest::Same(screenPixel(100, 130), RGB(255, 0, 0)));
  framed.SetRedraw(1);
  EXPECT_EQ(framed.GetRedraw(), 1);

  CODThemeMgr::Instance()->SetHost(old);
  // The file goes back first and the reload follows, so the class values, including the blue set
  // by hand, come from the unchanged skin again for the tests after this one.
  WriteAll(path, ReadAll(SkinSource()));
  SendMessageA(g_ODThemeWnd.m_hWnd, g_uChangeThemeMsg, 0, 0);
  framed.DestroyWindow();
  plain.DestroyWindow();
}

TEST(CtrlInit, PackageFormImagesAndCursors) {
  // Ends the start made in TheRealSkinFeedsEveryLoader, so this test depends on the earlier ones
  // having run.
  ASSERT_EQ(ODCtrlExit(), 1);
  const std::string skin = BinaryDir() + "/odskin/";
  // In the package form [Resource] ties a type and id to an entry of the package: QMImage120 names
  // the entry loaded for id 120 of type "QMImage". The entry names must match those packed below.
  const std::string ini =
      "[Resource]\r\nQMImage120=pics\\scroll.bmp\r\nQMImage100=check_on.bmp\r\nCursor200=link.cur\r\n"
      "[SBContainer]\r\nScrollSize=20\r\nScrollImageID=120\r\n";
  const std::string pak = Cwd() + "\\skin.pak";
  WriteAll(pak, Package(0x101, {PackEntry("QMTheme.ini", FromText(ini)),
                                PackEntry("pics\\scroll.bmp", ReadAll(skin + "scroll.bmp")),
                                PackEntry("check_on.bmp", ReadAll(skin + "check_on.bmp")),
                                PackEntry("link.cur", ReadAll(skin + "link.cur"))}));
  // Someone else's "temp.cur" stays as it is.
  WriteAll(Cwd() + "\\temp.cur", FromText("mine"));

  // The second argument picks the form: 0 for a package, 1 for a plain skin file with its module
  // beside it.
  ASSERT_EQ(ODCtrlInit(pak.c_str(), 0), 1);
  EXPECT_EQ(CSBContainerWndSkin::ScrollImageID, 120);
  HBITMAP bmp = ODLoadThemeImage(120, "QMImage");
  // The picture's size comes from the bitmap itself; the ScrollSize of 20 in this skin does not
  // stretch it.
  const SIZE s = BitmapSize(bmp);
  EXPECT_EQ(s.cx, 9 * SKIN_SCROLL_SIZE);
  EXPECT_EQ(s.cy, 3 * SKIN_SCROLL_SIZE);
  DeleteObject(bmp);
  CODAnimImage strip;
  // The second number is the id from [Resource]. The frame expected is a ninth of the sheet's
  // width at its full height, as with the nine-cell strip above.
  ODLoadSkinImage("0,120,-1,9,3,1,0", &strip);
  SIZE frame;
  strip.GetSize(&frame);
  EXPECT_EQ(frame.cx, SKIN_SCROLL_SIZE);
  EXPECT_EQ(frame.cy, 3 * SKIN_SCROLL_SIZE);
  HCURSOR cursor = ODLoadThemeCursor(200);
  EXPECT_NE(cursor, (HCURSOR)NULL);
  ICONINFO info;
  if (cursor && GetIconInfo(cursor, &info)) {
    EXPECT_EQ(info.xHotspot, 1u);
    EXPECT_EQ(info.yHotspot, 1u);
    // GetIconInfo makes new bitmaps that the caller must delete; the colour one is null for a
    // black-and-white cursor.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  DestroyCursor(cursor);
  // Neither 201 nor 121 is listed in [Resource], so both loads give null.
  EXPECT_EQ(ODLoadThemeCursor(201), (HCURSOR)NULL);
  EXPECT_EQ(ODLoadThemeImage(121, "QMImage"), (HBITMAP)NULL);
  EXPECT_EQ(ToText(ReadAll(Cwd() + "\\temp.cur")), "mine");
  EXPECT_EQ(ODCtrlExit(), 1);

  // A missing package and one without its skin text are told, and fail.
  BoxAnswerer boxes(2);
  const std::string none = Cwd() + "\\none.pak";
  EXPECT_EQ(ODCtrlInit(none.c_str(), 0), 0);
  const std::string bare = Cwd() + "\\bare.pak";
  WriteAll(bare, Package(0x101, {PackEntry("other.ini", FromText("[A]\r\n"))}));
  EXPECT_EQ(ODCtrlInit(bare.c_str(), 0), 0);
  const std::vector<std::string> seen = boxes.Wait();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[0].find(none), std::string::npos) << seen[0];
  EXPECT_NE(seen[1].find(Message(CThemeCore::MSG_NO_PACKAGE_SKIN)), std::string::npos) << seen[1];
  // The exit above removed the earlier theme window, so this one comes from the two failed starts,
  // which share it.
  EXPECT_EQ(ThemeWindows(), 1);
}
