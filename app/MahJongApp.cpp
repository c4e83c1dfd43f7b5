// The application object and start-up. The table window is a plain one
// until the table's own frame exists.
#include "app/MahJongApp.h"

#include <cstring>

#include "app/PlainFrame.h"
#include "base/LogFile.h"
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
    : m_bLookOn(0), m_bQuietStart(0), m_bScoreBoard(0), m_nLogonPlayers(0), m_nPlatformVersion(0) {
  std::memset(m_szWatchedName, 0, sizeof m_szWatchedName);
}

BOOL CMahJongApp::InitInstance() {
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
  // 12-15. The table window.
  int width = 0, height = 0;
  GetWindowSize(&width, &height);
  CPlainFrame* pFrame = new CPlainFrame(&m_GameSocket);
  m_pMainWnd = pFrame;
  if (!pFrame->CreateFrame(width, height)) {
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
  return TRUE;
}

int CMahJongApp::ExitInstance() {
  ODCtrlExit();
  return CWinApp::ExitInstance();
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
    }
  }
  g_LogFile.Log("【CMahJongApp::ParseCommandLine】logged on as %s, chair %u, %u players%s", g_LaunchInfo.szUserId,
                unsigned(g_LaunchInfo.nChair), unsigned(m_nLogonPlayers), m_bLookOn ? ", watching" : "");
  return TRUE;
}

void CMahJongApp::GetWindowSize(int* pWidth, int* pHeight) {
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  RECT work = {0, 0, 0, 0};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int h = work.bottom - work.top;
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  if (screen >= 1024) {
    *pWidth = 1024;
    *pHeight = clamp(h, 740, 768);
  } else if (screen >= 800) {
    *pWidth = 800;
    *pHeight = clamp(h, 572, 600);
  } else {
    *pWidth = 800;
    *pHeight = 600;
  }
}
