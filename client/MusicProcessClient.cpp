/*
 * Hands sounds to a separate player program through WM_COPYDATA. SendCommand settles the sender,
 * packs the command and asks FindPlayerWindow for the target, which falls back on LaunchPlayer
 * and, through it, GetPlayerDir. Both window handles are kept between calls, and the sound-object
 * flag decides which folder a launch uses, so it has to be set before the program is first needed.
 */
#include "client/MusicProcessClient.h"

#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "client/SoundScheme.h"
#include "framework/afxwin.h"

namespace {

const char PLAYER_TITLE[] = "QMMusic";
// The program has its window when it first waits for input.
const DWORD IDLE_WAIT_MS = 200;
// A program that stops answering does not hold the table for longer.
const UINT SEND_TIMEOUT_MS = 5000;

}  // namespace

CMusicProcessClient::CMusicProcessClient() : m_hSender(nullptr), m_hPlayer(nullptr), m_bSoundObject(false) {}

void CMusicProcessClient::Play(const char* name, uint32_t flagsWord, uint32_t thirdValue, HWND sender) {
  SendCommand(sender, name, MusicCommandFlags(flagsWord, thirdValue));
}

int CMusicProcessClient::SendCommand(HWND sender, const char* name, uint32_t commandFlags) {
  try {
    if (!sender) {
      // Looked up on first need; while there is no main window the handle stays null and the next
      // call tries again.
      if (!m_hSender) {
        CWnd* main = AfxGetMainWnd();
        m_hSender = main ? main->GetSafeHwnd() : nullptr;
      }
      sender = m_hSender;
    }
    MUSIC_COMMAND command;
    // Packing comes before the window search, so a command that cannot be packed does not start
    // the program.
    if (!PackMusicCommand(static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(sender)), name, commandFlags, &command))
      return 0;
    if (!FindPlayerWindow()) return 0;
    COPYDATASTRUCT cds;
    cds.dwData = command.nData;
    cds.cbData = command.nSize;
    cds.lpData = command.abBuffer;
    DWORD_PTR result = 0;
    // The call returns only after delivery or failure, so the command may live on the stack. A
    // nonzero return means the message was processed; the program's own answer in result is not
    // examined.
    if (!SendMessageTimeoutA(m_hPlayer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, SEND_TIMEOUT_MS, &result)) {
      g_LogFile.Log("【CMusicProcessClient::SendCommand】音乐程序未接收命令(%lu)", GetLastError());
      return 0;
    }
    return 1;
  } catch (...) {
    g_LogFile.Log("【CMusicProcessClient::SendCommand】异常");
    return 0;
  }
}

BOOL CMusicProcessClient::FindPlayerWindow() {
  // The player may have been closed since the last sound, which makes the kept handle stale and
  // leads to a new search.
  if (m_hPlayer && IsWindow(m_hPlayer)) return TRUE;
  m_hPlayer = FindWindowA(nullptr, PLAYER_TITLE);
  if (!m_hPlayer && LaunchPlayer()) m_hPlayer = FindWindowA(nullptr, PLAYER_TITLE);
  return m_hPlayer != nullptr;
}

BOOL CMusicProcessClient::LaunchPlayer() {
  char dir[MAX_PATH];
  if (!GetPlayerDir(dir)) return FALSE;
  char path[MAX_PATH];
  const int n = std::snprintf(path, sizeof path, "%s\\QMMusic.exe", dir);
  if (n < 0 || n >= static_cast<int>(sizeof path)) {
    g_LogFile.Log("【CMusicProcessClient::LaunchPlayer】路径过长：%.200s", dir);
    return FALSE;
  }
  // The full path as the application name: a folder with blanks cannot make
  // the system start another program. The command line is the quoted path.
  char commandLine[MAX_PATH + 3];
  std::snprintf(commandLine, sizeof commandLine, "\"%s\"", path);
  STARTUPINFOA si;
  std::memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr, dir, &si, &pi)) {
    g_LogFile.Log("【CMusicProcessClient::LaunchPlayer】启动%s失败(%lu)", path, GetLastError());
    return FALSE;
  }
  // Zero means the program is waiting for input. On a timeout this returns FALSE while the program
  // goes on starting: the present command is dropped, and a later one can find the window.
  const DWORD idle = WaitForInputIdle(pi.hProcess, IDLE_WAIT_MS);
  // Closing the handles does not end the program; it only gives up this process's hold on it.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return idle == 0;
}

BOOL CMusicProcessClient::GetPlayerDir(char* buffer) {
  buffer[0] = 0;
  if (!m_bSoundObject) {
    const DWORD n = GetCurrentDirectoryA(MAX_PATH, buffer);
    // For a buffer that is too small the call returns the size it needs, so a value of MAX_PATH or
    // more also means failure.
    if (n == 0 || n >= MAX_PATH) {
      buffer[0] = 0;
      return FALSE;
    }
    return TRUE;
  }
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillmarsh\\Game\\Share", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return FALSE;
  char value[MAX_PATH];
  // One byte is held back because a registry string may be stored without its terminator; at most
  // 259 bytes are read and the zero goes after them.
  DWORD type = 0, size = sizeof value - 1;
  const LONG r = RegQueryValueExA(key, "path", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return FALSE;
  value[size < sizeof value ? size : sizeof value - 1] = 0;
  const int n = std::snprintf(buffer, MAX_PATH, "%s\\QMSound", value);
  if (n < 0 || n >= MAX_PATH) {
    g_LogFile.Log("【CMusicProcessClient::GetPlayerDir】平台路径过长");
    buffer[0] = 0;
    return FALSE;
  }
  return TRUE;
}
