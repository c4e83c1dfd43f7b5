// The application object and start-up.
#include "app/MahJongApp.h"

#include <cstring>

#include "app/FrameRules.h"
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/QMImageLibrary.h"
#include "platform/draw/QMPath.h"
#include "app/SoundObjectCalls.h"
#include "framework/afxdisp.h"
#include "odctrls/ODCtrl.h"
#include "platform/services/QMResource.h"
#include "platform/services/QMUtil.h"
#include "platform/ui/QMMessageBox.h"
#include "res/resource.h"
#include "res/version.h"

namespace {
const char SHARE_KEY[] = "Software\\Quillmarsh\\Game\\Share";
const char SKIN_FILE[] = "\\odctrls\\VEKO_skn.ini";
const int START_BOX_SECONDS = 10;

// "version" of the platform's shared key, read into 16 bytes: 0 when the
// key or value is missing or longer.
uint32_t ReadPlatformVersion() {
  HKEY key = NULL;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, SHARE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  char text[16] = {0};
  DWORD type = 0, size = sizeof text - 1;
  uint32_t version = 0;
  if (::RegQueryValueExA(key, "version", NULL, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    text[size < sizeof text ? size : sizeof text - 1] = 0;
    version = ParseDottedVersion(text);
  }
  ::RegCloseKey(key);
  return version;
}
}  // namespace

CMahJongApp theApp;

CMahJongApp::CMahJongApp()
    : m_bLookOn(0),
      m_bQuietStart(0),
      m_bScoreBoard(0),
      m_nLogonPlayers(0),
      m_nQuitA(0),
      m_nQuitB(1),
      m_pSound(NULL),
      m_nPlatformVersion(0) {
  std::memset(m_szWatchedName, 0, sizeof m_szWatchedName);
}

CMahJongApp::~CMahJongApp() {}

BOOL CMahJongApp::InitInstance() {
  m_nStartTick = ::GetTickCount();
  // 1. Controls may be hosted (OLE first).
  AfxOleInit();
  AfxEnableControlContainer();
  // 2. The platform's version.
  m_nPlatformVersion = ReadPlatformVersion();
  // 3. The application key is Software\Quillmarsh\Game\<profile name>, the
  // profile name being the title string "VEKO".
  SetRegistryKey("Quillmarsh\\Game");
  // 4. The framework's paths.
  QMInitThemePaths(VEKO_PRODUCT_NAME, FALSE, NULL);
  // 5. Values the platform's other programs read.
  WriteProfileInt("", "KeyValue1", 2000108);
  WriteProfileInt("", "KeyValue2", 2000109);
  WriteProfileInt("", "KeyValue3", 2000110);
  // 6. A missing or foreign resource module ends start-up after its message.
  if (!QMLoadResourceDll(VEKO_PRODUCT_NAME)) return FALSE;
  g_LogFile.Log("【CMahJongApp::InitInstance】%s %s started, code page %u, code-page library %s", VEKO_PRODUCT_NAME,
                g_szVersion, (unsigned)g_dwLocalCodePage, g_pfnTranStrCodePage ? "bound" : "not bound");
  // 7, 8. The skinned control library with the platform's skin.
  const CString skin = GetSharePath() + SKIN_FILE;
  if (!ODCtrlInit(skin, 1)) return FALSE;
  // 9. Sockets.
  if (!CQMSocket::SocketInit()) {
    g_LogFile.Log("call CQMSocket::SocketInit() failed!");
    QMMessageBoxID(IDS_SOCKET_INIT_FAILED, MB_ICONHAND, START_BOX_SECONDS);
    return FALSE;
  }
  // 10. The launch block and the logon.
  if (!ParseCommandLine()) return FALSE;
  // 11. No server message before there is a window to show it.
  m_GameSocket.SuspendNotify();
  // 12. The frame object first: the theme draws through its canvas.
  CMainFrame* pFrame = new CMainFrame;
  m_pMainWnd = pFrame;
  // The table's files (theme, tiles, sounds, the fan table) are read
  // relative to the program's folder, whatever folder started it; the log
  // stays where it was opened.
  ::SetCurrentDirectoryA(ProgramFolder());
  // 13, 14.
  int width = 0, height = 0;
  GetWindowSize(&width, &height);
  if (!m_Theme.Init(pFrame->GetCanvas(), width, height)) {
    g_LogFile.Log("Theme initial failed!");
    m_pMainWnd = NULL;
    delete pFrame;
    return FALSE;
  }
  // 15. The frame's create handler builds the table window; a failure
  // there ends start-up silently (the class library deletes the frame).
  const CRect rect(0, 0, width, height);
  if (!pFrame->Create(NULL, VEKO_PRODUCT_NAME, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, rect)) {
    g_LogFile.Log("【CMahJongApp::InitInstance】the table window was not created");
    m_pMainWnd = NULL;
    return FALSE;
  }
  // 16. Messages flow again; the server learns that the client is ready.
  m_GameSocket.ResumeNotify();
  m_GameSocket.SendClientReady();
  // 17.
  pFrame->CenterWindow();
  pFrame->ShowWindow(SW_SHOW);
  pFrame->UpdateWindow();
  g_LogFile.Log("【CMahJongApp::InitInstance】table window shown after %lu ms",
                (unsigned long)(::GetTickCount() - m_nStartTick));
  // 18.
  if (!m_bLookOn && !m_bQuietStart) pFrame->PlayGameSound(6, 37, -1, 0, 0);
  return TRUE;
}

int CMahJongApp::ExitInstance() {
  ODCtrlExit();
  if (m_pSound) {
    SoundObjectRelease(m_pSound);
    m_pSound = NULL;
  }
  return CWinApp::ExitInstance();
}

BOOL CMahJongApp::PreTranslateMessage(MSG* pMsg) {
  CMainFrame* frame = GetFrame();
  if (frame && frame->TranslateAccel(pMsg)) return TRUE;
  if (m_pSound && SoundObjectPreTranslate(m_pSound, pMsg)) return TRUE;
  if (m_ToolTip.GetSafeHwnd()) m_ToolTip.RelayEvent(pMsg);
  return CWinApp::PreTranslateMessage(pMsg);
}

CMainFrame* CMahJongApp::GetFrame() const { return static_cast<CMainFrame*>(m_pMainWnd); }

CString CMahJongApp::ProgramFolder() {
  char path[MAX_PATH] = {0};
  const DWORD n = ::GetModuleFileNameA(NULL, path, sizeof path - 1);
  path[n < sizeof path ? n : sizeof path - 1] = 0;
  char* slash = std::strrchr(path, '\\');
  if (slash) *slash = 0;
  return CString(path);
}

namespace {
// The application key's section "Settings".
class CProfileSettings : public ISettingsStore {
 public:
  explicit CProfileSettings(CWinApp* app) : m_pApp(app) {}
  uint32_t GetInt(const char* entry, uint32_t def) override { return m_pApp->GetProfileInt(SECTION, entry, int(def)); }
  std::string GetString(const char* entry, const char* def) override {
    const CString v = m_pApp->GetProfileString(SECTION, entry, def);
    return std::string(static_cast<const char*>(v));
  }
  void WriteInt(const char* entry, uint32_t value) override { m_pApp->WriteProfileInt(SECTION, entry, int(value)); }
  void WriteString(const char* entry, const char* value) override { m_pApp->WriteProfileString(SECTION, entry, value); }

 private:
  static constexpr const char* SECTION = "Settings";
  CWinApp* m_pApp;
};
}  // namespace

void CMahJongApp::LoadSettings(SETTINGS_RECORD* settings) {
  CProfileSettings store(this);
  LoadSettingsRecord(&store, ProgramFolder(), settings);
}

void CMahJongApp::SaveSettings(const SETTINGS_RECORD* settings) {
  CProfileSettings store(this);
  SaveSettingsRecord(&store, settings);
}

BOOL CMahJongApp::SaveSnapshot(char* name, int quality) {
  name[0] = 0;
  CWnd* main = AfxGetMainWnd();
  if (!main || !::IsWindow(main->m_hWnd)) return FALSE;
  HWND wnd = main->m_hWnd;
  RECT r;
  ::GetWindowRect(wnd, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC src = ::GetWindowDC(wnd);
  HDC mem = ::CreateCompatibleDC(src);
  HBITMAP shot = ::CreateCompatibleBitmap(src, w, h);
  HGDIOBJ old = ::SelectObject(mem, shot);
  ::BitBlt(mem, 0, 0, w, h, src, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::ReleaseDC(wnd, src);
  // The file's picture is made first: the clipboard owns the bitmap once
  // it has it.
  HGLOBAL dib = BitmapToDIB(shot, BI_RGB, NULL);
  if (!CopyBitmapToClipboard(shot)) ::DeleteObject(shot);
  if (!dib) return FALSE;
  SETTINGS_RECORD settings;
  LoadSettings(&settings);
  if (::GetFileAttributesA(settings.SnapshotPath) == INVALID_FILE_ATTRIBUTES) QMCreateDirectories(settings.SnapshotPath);
  SYSTEMTIME t;
  ::GetLocalTime(&t);
  const std::string file = SnapshotFileName(
      settings.SnapshotPath, SNAPSHOT_TIME{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds});
  const size_t n = file.size() < 259 ? file.size() : 259;
  std::memcpy(name, file.data(), n);
  name[n] = 0;
  QMWriteDibToJpeg(dib, name, quality);
  ::GlobalFree(dib);
  return TRUE;
}

BOOL CMahJongApp::GetSoundObject() {
  if (m_nPlatformVersion < 0x0206000D) {
    m_pSound = NULL;
    return TRUE;
  }
  if (!m_pSound) {
    CWnd* main = AfxGetMainWnd();
    bool loaded = false;
    m_pSound = SoundObjectCreate(VEKO_PRODUCT_NAME, 0x1000000, main ? main->m_hWnd : NULL, &loaded);
    // Without the platform's sound library the table goes on silently.
    if (!m_pSound && !loaded) {
      g_LogFile.Log("【CMahJongApp::GetSoundObject】没有声音对象(QMSound.dll)，继续启动");
      return TRUE;
    }
    if (!m_pSound) g_LogFile.Log("【CMahJongApp::GetSoundObject】the sound library made no sound object");
  }
  return m_pSound != NULL;
}

BOOL CMahJongApp::CanExitGame() {
  EXIT_STATE s;
  s.bConnected = m_GameSocket.m_hSocket != INVALID_SOCKET;
  s.bLookOn = m_bLookOn != 0;
  s.nQuitA = m_nQuitA;
  s.nQuitB = m_nQuitB;
  // No game object yet: no own player, so the question is asked.
  s.bOwnPlayerGone = false;
  s.bAutoPlayRight = (m_GameSocket.m_nAutoPlayRight & 1) != 0;
  switch (DecideExit(s)) {
    case EXIT_NOW:
      return TRUE;
    case EXIT_ASK:
      return QMMessageBoxID(IDS_CONFIRM_EXIT, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, 10) == IDYES;
    case EXIT_REFUSE:
      QMMessageBoxID(IDS_CANNOT_LEAVE, MB_ICONEXCLAMATION, 10);
      return FALSE;
    case EXIT_LEAVE_DIALOG:
      if (m_nQuitB == 0 &&
          QMMessageBoxID(IDS_CONFIRM_LEAVE_HAND, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, 10) != IDYES)
        return FALSE;
      {
        // Leaving through the exit dialog's trust-exit button: the server's
        // answer to the leave request closes the window.
        CMainFrame* frame = GetFrame();
        if (frame && frame->RunExitDialog() == 1) m_GameSocket.ExitGame();
      }
      return FALSE;
  }
  return FALSE;
}

BOOL CMahJongApp::ParseCommandLine() {
  if (__argc < 2 || !QMGetLaunchInfo()) {
    QMMessageBoxID(IDS_NO_LAUNCH_INFO, MB_ICONHAND, START_BOX_SECONDS);
    return FALSE;
  }
  // The logon works with the chair counted from 1.
  g_LaunchInfo.nChair += 1;
  if (!m_GameSocket.Logon()) return FALSE;
  g_LaunchInfo.nChair -= 1;
  m_nLogonPlayers = m_GameSocket.m_nLogonEntries;
  for (uint32_t i = 0; i < m_nLogonPlayers; ++i) {
    // The fields come from the server: bounded by their width.
    const LOGON_REPLY_ENTRY* e = LogonEntry(m_GameSocket.m_pLogonEntries, i);
    g_LogFile.Log("【CMahJongApp::ParseCommandLine】player %u: %.20s, %.24s", unsigned(i), e->szUserId, e->szName);
  }
  if (g_LaunchInfo.nChair > LAUNCH_MAX_CHAIR) {
    g_LogFile.Log("【CMahJongApp::ParseCommandLine】chair %u: nothing to take", unsigned(g_LaunchInfo.nChair));
    return FALSE;
  }
  m_bLookOn = LaunchIsLookOn(g_LaunchInfo) ? 1 : 0;
  m_bQuietStart = g_LaunchInfo.dwLastValue ? 1 : 0;
  m_bScoreBoard = !m_bLookOn && !m_bQuietStart;
  if (m_bLookOn) {
    const uint32_t seat = LaunchSeat(g_LaunchInfo);
    if (seat < m_nLogonPlayers) {
      const LOGON_REPLY_ENTRY* e = LogonEntry(m_GameSocket.m_pLogonEntries, seat);
      const size_t n = strnlen(e->szUserId, sizeof e->szUserId);
      std::memcpy(m_szWatchedName, e->szUserId, n < sizeof m_szWatchedName - 1 ? n : sizeof m_szWatchedName - 1);
    } else {
      g_LogFile.Log("【CMahJongApp::ParseCommandLine】watched seat %u outside the logon reply's %u players", unsigned(seat),
                    unsigned(m_nLogonPlayers));
    }
  }
  g_LogFile.Log("【CMahJongApp::ParseCommandLine】logged on as %s, chair %u, %u players%s", g_LaunchInfo.szUserId,
                unsigned(g_LaunchInfo.nChair), unsigned(m_nLogonPlayers), m_bLookOn ? ", watching" : "");
  return TRUE;
}

void CMahJongApp::GetWindowSize(int* pWidth, int* pHeight) {
  RECT work = {0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const WINDOW_SIZE s = WindowSizeFor(::GetSystemMetrics(SM_CXSCREEN), work.bottom - work.top);
  *pWidth = s.nWidth;
  *pHeight = s.nHeight;
}
