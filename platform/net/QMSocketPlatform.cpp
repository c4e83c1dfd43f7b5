// CQMSocket: the launch block and logon, the platform messages' dispatcher
// and hooks, the platform layer's requests and its text helpers.
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/net/QMSocket.h"
#include "platform/services/QMResource.h"
#include "platform/ui/QMChatEx.h"
#include "platform/ui/QMMessageBox.h"
#include "platform/ui/QMNoticeOverlay.h"
#include "platform/ui/QMTipDlg.h"
#include "platform/ui/WaitDialog.h"
#include "res/resource.h"

// Carries out what the game server's platform messages ask for and runs the logon that opens a
// session. OnMsg wraps the connection in a short-lived host object and hands it to
// PlatformDispatch, whose decisions come back through that host as calls on the socket, on dialogs
// or on the main window. Logon runs LogonExchange, which connects, sends the logon record, waits
// for the reply and keeps it in m_logonReply, because the entry and extra block pointers it gives
// out point into that reply. The remaining methods send small requests, which need an open socket,
// and keep the registry values shared with other programs.
uint16_t g_wLogonChatValue = 0;

namespace {

const char SHARE_KEY[] = "Software\\Quillmarsh\\Game\\Share";
const char MPID_KEY[] = "Software\\Quillmarsh\\Game\\Share\\Settings\\MPID";
const char SWITCH_WINDOW[] = "switch window";
const UINT SWITCH_WINDOW_MESSAGE = 0x1212;
const DWORD DEFAULT_IDLE_SECONDS = 120;

// Passed to ConvertLogonNames as its converter. The size test comes before the call because the
// library is not told how big dst is: with a dstSize of 20, a 19-character name passes and a
// 20-character one is refused with dst untouched.
bool ConvertName(const char* src, unsigned from, unsigned to, char* dst, size_t dstSize) {
  // The library writes at most strlen(src) + 1 bytes.
  if (!g_pfnTranStrCodePage || std::strlen(src) + 1 > dstSize) return false;
  return g_pfnTranStrCodePage(src, dst, from, to, CODEPAGE_DEFAULT_CHAR) != NULL;
}

}  // namespace

// The file name keeps its extension: C:\Games\a.exe gives a.exe. A path that fills the whole
// buffer counts as cut off and gives an empty string, as does a failed call.
CString QMProgramFileName() {
  char path[MAX_PATH] = {0};
  const DWORD n = ::GetModuleFileNameA(NULL, path, sizeof path);
  if (n == 0 || n >= sizeof path) return CString();
  const char* slash = std::strrchr(path, '\\');
  return CString(slash ? slash + 1 : path);
}

// -- the platform messages' host: the handlers act on this connection -------

class CQMSocket::CPlatformHost : public IPlatformHost {
 public:
  // Keeps only a plain pointer, so a host must not outlive its socket. It has no state of its own,
  // so several hosts may exist for one connection at the same time.
  explicit CPlatformHost(CQMSocket* pSocket) : m_s(pSocket) {}

  int ShowText(const char* text, unsigned nFlags, int nSeconds) override { return m_s->ShowText(text, nFlags, nSeconds); }
  int ShowTextId(unsigned nId, unsigned nFlags, int nSeconds) override { return m_s->ShowTextIDEx(nId, nFlags, nSeconds); }
  // The box allocates the reply text and this side releases it with free. The caller's string is
  // written only when a text came back, so it keeps its old value otherwise; with wantReply set,
  // reply must not be null.
  int Ask(const char* text, unsigned nFlags, int nSeconds, bool wantReply, std::string* reply) override {
    char* pszReply = NULL;
    const int answer = QMMessageBoxCheck(text, nFlags, nSeconds, wantReply ? &pszReply : NULL);
    if (pszReply) {
      reply->assign(pszReply);
      std::free(pszReply);
    }
    return answer;
  }
  bool MessagesOn() override { return m_s->m_bShowMessages != 0; }
  bool MainWindowVisible() override { return QMIsMainWindowVisible() != FALSE; }

  std::string LoadText(unsigned nId) override {
    CString text;
    text.LoadString(nId);
    return std::string((LPCSTR)text);
  }
  std::string LangText(unsigned nKey) override { return std::string((LPCSTR)QMGetLangString((int)nKey)); }
  unsigned LocalCodePage() override { return g_dwLocalCodePage; }
  // The text is replaced only after a successful conversion, so on false the caller still has the
  // original. The output buffer is as long as the input plus a terminator, which relies on the
  // conversion never lengthening a string.
  bool ToLocalCodePage(std::string* text, unsigned codePage) override {
    if (!g_pfnTranStrCodePage) return false;
    std::unique_ptr<char[]> out(new char[text->size() + 1]());
    if (!g_pfnTranStrCodePage(text->c_str(), out.get(), codePage, g_dwLocalCodePage, CODEPAGE_DEFAULT_CHAR))
      return false;
    out[text->size()] = 0;
    text->assign(out.get());
    return true;
  }
  void AddNotice(const char* text) override { m_s->AddNoticeText(text); }

  void SetNotify(bool on) override {
    if (on)
      m_s->ResumeNotify();
    else
      m_s->SuspendNotify();
  }
  bool Send(const CMsgWriter& msg) override { return m_s->SendMsg(msg.Data()) != 0; }
  bool IsOpen() override { return m_s->m_hSocket != INVALID_SOCKET; }
  void Close() override { m_s->Close(); }
  // Goes through OnClose with an error code, as a failed connect does, whereas Close above ends
  // the connection directly.
  void CloseLost() override { m_s->OnClose(NET_ERR_SELF_CLOSE); }
  bool LocalAddress(uint8_t address[4], uint8_t port[2]) override {
    if (m_s->m_hSocket == INVALID_SOCKET) return false;
    sockaddr_in sin = {};
    int len = sizeof sin;
    if (getsockname(m_s->m_hSocket, reinterpret_cast<sockaddr*>(&sin), &len) == SOCKET_ERROR) {
      g_LogFile.Log("【PM_QUERY_LOCAL_ADDRESS】getsockname failed (%d)", WSAGetLastError());
      return false;
    }
    std::memcpy(address, &sin.sin_addr, 4);
    std::memcpy(port, &sin.sin_port, 2);
    return true;
  }
  void InstallTransforms(const CQMMessage& msg) override { m_s->InstallTransforms(msg); }

  const char* OwnUserId() override { return g_LaunchInfo.szUserId; }
  void SetCloseReason(uint32_t reason) override { m_s->m_nCloseReason = reason; }
  void SetCloseAllowed(uint32_t allowed) override { m_s->m_bCloseAllowed = allowed; }
  void SetServerClosed() override { m_s->m_bServerClosed = 1; }
  void SetLeftGame() override { m_s->m_bLeftGame = 1; }
  void SetAutoPlayRight(uint32_t right) override { m_s->m_nAutoPlayRight = right; }
  void KeepUserStatus(const USER_STATUS& status) override { m_s->m_userStatus = status; }

  void OpenLink(const std::string& url) override {
    g_LogFile.Log("【OpenLink】%s", url.c_str());
    ::ShellExecuteA(NULL, "open", url.c_str(), NULL, NULL, SW_SHOW);
  }
  void CloseMainWindow() override {
    CWnd* pMain = AfxGetMainWnd();
    // SendMessage returns only after the window has handled WM_CLOSE, so the window may already be
    // gone when the dispatcher continues.
    if (pMain && pMain->GetSafeHwnd()) pMain->SendMessage(WM_CLOSE);
  }
  // The chat control's row of the entry, while the control has a window. A
  // control that refuses the call costs that row, not the connection.
  void UpdateChatRow(const SCORE_ROW& row) override {
    try {
      QMUpdateChatRow(m_s->m_pChatEx, row.szUser, row.dwValue);
    } catch (COleDispatchException* e) {
      g_LogFile.Log("【PM_SCORE_LIST】the chat control refused the row of %.20s (0x%08lX)", row.szUser,
                    static_cast<unsigned long>(e->m_scError));
      // MFC exceptions caught by pointer belong to the catcher and must be released with Delete.
      e->Delete();
    }
  }

  void OnForceClose(uint32_t argument) override { m_s->OnForceClose(argument); }
  void OnUserDropped(const CQMMessage& msg) override { m_s->OnUserDropped(msg); }
  void OnUserReturned(const CQMMessage& msg) override { m_s->OnUserReturned(msg); }
  void OnAutoPlay(const CQMMessage& msg) override { m_s->OnAutoPlay(msg); }
  void OnUserLeft(const CQMMessage& msg) override { m_s->OnUserLeft(msg); }
  void OnServerClose() override { m_s->OnServerClose(); }
  void OnRegisterProcess(const CQMMessage& msg) override { m_s->OnRegisterProcess(msg); }
  void OnTip(const CQMMessage& msg) override { m_s->OnTip(msg); }

 private:
  CQMSocket* m_s;
};

// -- dispatcher and hooks -------------------------------------------------------

int CQMSocket::OnMsg(const CQMMessage& msg) {
  CPlatformHost host(this);
  return PlatformDispatch(msg, host);
}

// The reason is stored before OnClose runs, so anything reading it during the close sees the
// forced one. Without an open socket nothing changes and an earlier reason stays.
void CQMSocket::OnForceClose(uint32_t) {
  if (m_hSocket == INVALID_SOCKET) return;
  m_nCloseReason = CLOSE_REASON_FORCED;
  OnClose(NET_ERR_SELF_CLOSE);
}

// Called back by the dispatcher's host, this makes a second host on the same socket; both act on
// the same state.
void CQMSocket::OnUserDropped(const CQMMessage& msg) {
  CPlatformHost host(this);
  PlatformUserBox(msg, IDS_USER_DROPPED, host);
}

void CQMSocket::OnUserReturned(const CQMMessage& msg) {
  CPlatformHost host(this);
  PlatformUserBox(msg, IDS_USER_RETURNED, host);
}

void CQMSocket::OnAutoPlay(const CQMMessage&) {}
void CQMSocket::OnUserLeft(const CQMMessage&) {}

void CQMSocket::OnServerClose() {
  CPlatformHost host(this);
  PlatformServerClose(host);
}

// Records this process under its program file name with its process id as the value, so a second
// instance of the same program overwrites the entry of the first.
void CQMSocket::OnRegisterProcess(const CQMMessage&) {
  m_bProcessRegistered = 1;
  SetProcessRegistration(QMProgramFileName(), ::GetCurrentProcessId(), TRUE);
}

// The server's tip: no further message is handled while its window opens.
void CQMSocket::OnTip(const CQMMessage& msg) {
  SuspendNotify();
  QMShowTip(&m_pTipWnd, AfxGetMainWnd(), msg);
  ResumeNotify();
}

// -- requests -----------------------------------------------------------------

void CQMSocket::SendKeepAlive() {
  if (m_hSocket == INVALID_SOCKET) return;
  CMsgWriter msg(PM_KEEP_ALIVE);
  SendMsg(msg.Data());
}

int CQMSocket::SendClientReady() {
  if (m_hSocket == INVALID_SOCKET) return 0;
  CMsgWriter msg(PM_CLIENT_READY);
  return SendMsg(msg.Data());
}

// The message has to go out while the socket is still open, hence before LingerClose and Close.
void CQMSocket::Logoff() {
  if (m_hSocket == INVALID_SOCKET) return;
  CMsgWriter msg(PM_LOGOFF);
  SendMsg(msg.Data());
  LingerClose();
  Close();
}

// Blocks until the reply arrives or the wait fails. Either way the outcome goes through OnMsg, so
// a locally built refusal takes the same path as one from the server.
void CQMSocket::ExitGame() {
  if (m_hSocket == INVALID_SOCKET) return;
  CMsgWriter request = MakeExitGame(g_LaunchInfo.szUserId);
  CQMMessage reply;
  if (!SendMsg(request.Data(), &reply, PM_EXIT_GAME_REPLY)) {
    g_LogFile.Log("【CQMSocket::ExitGame】no reply to the exit request; a refusal is handled instead");
    reply = MakeLocalExitReply(g_LaunchInfo.szUserId).Detach();
  }
  if (reply) OnMsg(reply);
}

// Passes on the result of Send, which is a byte count on success, and not the result of SendMsg as
// the other requests do.
int CQMSocket::SendAdvertEvent(uint32_t nSelector, uint32_t nValue) {
  CMsgWriter msg = MakeAdvertEvent(nSelector, nValue);
  return Send(msg.Data(), static_cast<int>(msg.Size()), 0);
}

// The default of 120 stands when the key or value is missing, is not a DWORD or has another size.
// A stored 0 is returned as 0.
DWORD CQMSocket::QMGetIdleSecond() {
  DWORD value = DEFAULT_IDLE_SECONDS;
  HKEY key = NULL;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, SHARE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
  DWORD type = 0, data = 0, size = sizeof data;
  if (::RegQueryValueExA(key, "IdleSecond", NULL, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof data)
    value = data;
  ::RegCloseKey(key);
  return value;
}

// With bOn false the value is deleted and nValue is ignored. The result is 1 even if the registry
// could not be written.
int CQMSocket::SetProcessRegistration(LPCSTR lpszName, DWORD nValue, BOOL bOn) {
  HKEY key = NULL;
  if (::RegCreateKeyExA(HKEY_CURRENT_USER, MPID_KEY, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) == ERROR_SUCCESS) {
    if (bOn)
      ::RegSetValueExA(key, lpszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nValue), sizeof nValue);
    else
      ::RegDeleteValueA(key, lpszName);
    ::RegCloseKey(key);
  }
  // Posted rather than sent, so a busy switch window cannot hold up the game. It is told of the
  // change even when the key could not be opened.
  if (HWND hSwitch = ::FindWindowA(NULL, SWITCH_WINDOW)) ::PostMessageA(hSwitch, SWITCH_WINDOW_MESSAGE, bOn ? 1 : 0, 0);
  return 1;
}

// -- texts --------------------------------------------------------------------

void CQMSocket::CloseMenus() { CloseMainMenus(); }

int CQMSocket::ShowText(LPCSTR lpszText, UINT nFlags, int nSeconds) { return QMAlertText(lpszText, nFlags, nSeconds); }

int CQMSocket::ShowTextIDEx(UINT nID, UINT nFlags, int nSeconds) { return QMAlertID(nID, nFlags, nSeconds); }

// Each notice is also recorded in the log; without a sink that is all.
void CQMSocket::AddNoticeText(LPCSTR lpszText) {
  g_LogFile.Log("【CQMSocket::AddNoticeText】%s", lpszText ? lpszText : "");
  if (m_pNoticeSink && lpszText) m_pNoticeSink->AddText(lpszText);
}

// -- logon --------------------------------------------------------------------

int CQMSocket::Logon() {
  // A launch from the command line reads the launch data afresh. Otherwise the data is left from
  // before, and the subtraction undoes the addition made after the previous exchange: a kept chair
  // of 3 is 2 during the exchange and 3 again afterwards.
  if (IsLaunchCommandLine(__argc))
    QMGetLaunchInfo();
  else
    g_LaunchInfo.nChair -= 1;
  const int ok = LogonExchange(&g_LaunchInfo, &m_nLogonEntries, &m_pLogonEntries, &m_nExtra1Length, &m_pExtra1,
                               &m_nExtra2Length, &m_pExtra2);
  // Done on failure too, so that a repeated logon starts from the same number.
  g_LaunchInfo.nChair += 1;
  return ok;
}

// Output pointers may be null, and they are written only on success. What they receive points into
// m_logonReply and is valid until the next logon reply replaces it. On success notifications are
// still suspended at return, so the caller has to resume them once it has taken the results.
int CQMSocket::LogonExchange(LAUNCH_INFO* pInfo, uint32_t* pCount, const uint8_t** ppEntries, uint32_t* pLength1,
                             const uint8_t** ppBlock1, uint32_t* pLength2, const uint8_t** ppBlock2) {
  CWinApp* pApp = AfxGetApp();
  // Skinned when the skinned dialogs are set up, else plain; it only lives
  // through the connect.
  CWaitDialog wait;
  wait.ShowById(IDS_NET_CONNECTING, FALSE, FALSE);
  if (pApp) pApp->BeginWaitCursor();
  // The wait cursor is counted, so each return after BeginWaitCursor must call this exactly once.
  auto endWait = [&] {
    if (pApp) pApp->EndWaitCursor();
  };

  if (!Connect(pInfo->szServerHost, pInfo->wServerPort, TRUE)) {
    endWait();
    wait.Close();
    return 0;
  }
  wait.ShowById(IDS_NET_CONNECTED, FALSE, FALSE);
  wait.Close();

  LOGON_RECORD record;
  MakeLogonRecord(*pInfo, &record);
  CMsgWriter request(PM_LOGON);
  // The record is sent byte for byte, so the layout of LOGON_RECORD is the wire format, padding
  // and field order included.
  request.Bytes(&record, sizeof record);
  CQMMessage reply;
  if (!SendMsg(request.Data(), &reply, PM_LOGON_REPLY)) {
    endWait();
    return 0;
  }
  // Keeps messages that follow the reply from being handled before the logon results are in place.
  SuspendNotify();

  // The reply stays allocated: its entries are used in place.
  m_logonReply = std::move(reply);
  LOGON_RESULT result;
  // The const is cast away because the entries are edited inside the reply buffer, by the name
  // conversion below.
  const LOGON_VERDICT verdict = ReadLogonReply(const_cast<uint8_t*>(m_logonReply.Body()), m_logonReply.BodySize(),
                                               m_logonReply.Status(), &result);
  if (verdict != LOGON_ACCEPTED) {
    g_LogFile.Log("【CQMSocket::LogonExchange】logon refused, status 0x%08X", unsigned(m_logonReply.Status()));
    // Closed before the box is shown, so the refused connection is not held open until the user
    // answers.
    Close();
    if (m_bShowMessages) ShowTextID(verdict == LOGON_REFUSED_BUSY ? IDS_LOGON_REFUSED : IDS_LOGON_FAILED, MB_ICONHAND);
    endWait();
    return 0;
  }
  g_wLogonChatValue = result.wChatValue;
  // Must follow ReadLogonReply, which finds the entries and their number. Without the conversion
  // library the names stay in the code page they arrived in.
  if (g_pfnTranStrCodePage) ConvertLogonNames(result.pEntries, result.nEntries, g_dwLocalCodePage, ConvertName);
  if (pCount) *pCount = result.nEntries;
  if (ppEntries) *ppEntries = result.pEntries;
  if (pLength1) *pLength1 = result.nExtra1Length;
  if (ppBlock1) *ppBlock1 = result.pExtra1;
  if (pLength2) *pLength2 = result.nExtra2Length;
  if (ppBlock2) *ppBlock2 = result.pExtra2;
  m_nLogonStatus = result.nStatus;
  m_bLogonStatusBit31 = result.bStatusBit31;
  endWait();
  return 1;
}
