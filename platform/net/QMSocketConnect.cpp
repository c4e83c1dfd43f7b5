// CQMSocket's connect path: the proxy settings, the connect thread, the
// SOCKS handshakes and the port remap.
//
// The connect thread is never terminated. It works on a job of its own
// (target, result, tunnel) that it shares with Connect by a reference
// count; the state word is written last, with an interlocked exchange, so
// whoever reads "connected" finds the result fields complete. When the main
// thread gives up (the user declined to keep waiting, or Close), it marks
// the job abandoned and drops its reference; a worker that ends later finds
// the mark and closes what it made itself.
#include <cstring>
#include <string>

#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/net/QMSocket.h"
#include "platform/net/SocksCodec.h"
#include "platform/services/QMResource.h"
#include "platform/services/QMUtil.h"

namespace {

enum CONNECT_STATE : LONG {
  CONNECT_FAILED = 0,
  CONNECT_RUNNING = 1,
  CONNECT_DONE = 2,
  CONNECT_ABANDONED = 3,  // the main thread gave the job up
};

}  // namespace

struct CONNECT_JOB {
  volatile LONG refs;
  volatile LONG state;
  std::string host;     // where the TCP connect goes
  unsigned port;
  bool proxyOn;         // a failed connect reports "connecting to the proxy failed"
  bool tunnel;          // open the tunnel for host:port instead
  SOCKET socket;        // the result, valid once the state is CONNECT_DONE
  int error;            // why it failed
  sockaddr_in server;   // the game server's address (tunnel mode)
  CQMTunnel tunnelObject;

  CONNECT_JOB() : refs(2), state(CONNECT_RUNNING), port(0), proxyOn(false), tunnel(false),
                  socket(INVALID_SOCKET), error(0) {
    std::memset(&server, 0, sizeof server);
  }
  // Closes what the worker made and nobody took.
  void CloseResult() {
    if (tunnel) {
      tunnelObject.CloseAll();
    } else if (socket != INVALID_SOCKET) {
      closesocket(socket);
    }
    socket = INVALID_SOCKET;
  }
  void Release() {
    if (InterlockedDecrement(&refs) == 0) delete this;
  }
};

// -- the registry ---------------------------------------------------------------

int QMRegQueryValue(HKEY hKey, LPCSTR lpszName, LPVOID lpBuffer, DWORD nSize) {
  DWORD size = nSize;
  return ::RegQueryValueExA(hKey, lpszName, NULL, NULL, static_cast<LPBYTE>(lpBuffer), &size) == ERROR_SUCCESS;
}

namespace {

class CSystemRegValues : public IRegValues {
 public:
  bool KeyExists(const char* keyPath) const override {
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
  }
  bool Query(const char* keyPath, const char* name, void* buffer, uint32_t size) const override {
    HKEY key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    std::memset(buffer, 0, size);
    const int ok = QMRegQueryValue(key, name, buffer, size);
    ::RegCloseKey(key);
    return ok != 0;
  }
};

}  // namespace

const IRegValues& SystemRegValues() {
  static const CSystemRegValues values;
  return values;
}

void CQMSocket::LoadProxySettings() {
  PROXY_SETTINGS s;
  s.enabled = m_bProxyEnabled;
  std::memcpy(s.server, m_szSocksServer, sizeof s.server);
  s.port = m_nSocksPort;
  s.version = m_nSocksVersion;
  std::memcpy(s.user, m_szSocksUser, sizeof s.user);
  std::memcpy(s.password, m_szSocksPassword, sizeof s.password);
  ::LoadProxySettings(SystemRegValues(), &s);
  m_bProxyEnabled = s.enabled;
  std::memcpy(m_szSocksServer, s.server, sizeof s.server);
  m_nSocksPort = s.port;
  m_nSocksVersion = s.version;
  std::memcpy(m_szSocksUser, s.user, sizeof s.user);
  std::memcpy(m_szSocksPassword, s.password, sizeof s.password);
  SecureZeroMemory(s.password, sizeof s.password);
}

UINT CQMSocket::QMGetP80Port(UINT nPort) {
  char folder[MAX_PATH + 1] = {0};
  const DWORD n = ::GetModuleFileNameA(NULL, folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 0;
  StripFileName(folder);
  char share[MAX_PATH + 1] = {0};
  if (!SystemRegistrySource().GetString(SHARE_REG_KEY, "Path", share, sizeof share)) share[0] = '\0';
  return LookUpP80Port(SystemIniSource(), FileExists, folder, share, nPort);
}

// -- the thread -------------------------------------------------------------------

DWORD WINAPI CQMSocket::ConnectThreadProc(LPVOID lpParameter) {
  CONNECT_JOB* job = static_cast<CONNECT_JOB*>(lpParameter);
  try {
    ConnectWorker(job);
  } catch (...) {
    g_LogFile.Log("【CQMSocket::ConnectThreadProc】连接线程发生异常");
    job->CloseResult();
    job->error = NET_ERR_SELF_CLOSE;
    InterlockedCompareExchange(&job->state, CONNECT_FAILED, CONNECT_RUNNING);
  }
  job->Release();
  return 0;
}

void CQMSocket::ConnectWorker(CONNECT_JOB* job) {
  LONG result = CONNECT_FAILED;
  if (job->tunnel) {
    job->server.sin_family = AF_INET;
    job->server.sin_port = htons(static_cast<u_short>(job->port));
    job->server.sin_addr.s_addr = QMResolveHost(job->host.c_str());
    if (job->server.sin_addr.s_addr == INADDR_NONE) {
      job->error = WSAGetLastError() ? WSAGetLastError() : NET_WSAHOST_NOT_FOUND;
    } else {
      job->socket = job->tunnelObject.Open(job->server);
      if (job->socket != INVALID_SOCKET)
        result = CONNECT_DONE;
      else
        job->error = job->tunnelObject.LastError() ? job->tunnelObject.LastError() : NET_ERR_PROXY_CONNECT;
    }
  } else {
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) {
      job->error = WSAGetLastError();
    } else {
      sockaddr_in sin;
      std::memset(&sin, 0, sizeof sin);
      sin.sin_family = AF_INET;
      bool ok = bind(s, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != SOCKET_ERROR;
      if (!ok) job->error = WSAGetLastError();
      uint32_t address = 0;
      if (ok && !ParseDottedIPv4(job->host.c_str(), &address)) {
        hostent* he = gethostbyname(job->host.c_str());
        if (he && he->h_addrtype == AF_INET && he->h_addr_list && he->h_addr_list[0]) {
          std::memcpy(&address, he->h_addr_list[0], sizeof address);
        } else {
          ok = false;
          job->error = WSAGetLastError() ? WSAGetLastError() : NET_WSAHOST_NOT_FOUND;
        }
      }
      if (ok) {
        sin.sin_addr.s_addr = address;
        sin.sin_port = htons(static_cast<u_short>(job->port));
        if (connect(s, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == SOCKET_ERROR) {
          ok = false;
          job->error = job->proxyOn ? NET_ERR_PROXY_CONNECT : WSAGetLastError();
        } else {
          job->server = sin;
        }
      }
      if (ok) {
        job->socket = s;
        result = CONNECT_DONE;
      } else {
        closesocket(s);
      }
    }
  }
  if (InterlockedCompareExchange(&job->state, result, CONNECT_RUNNING) == CONNECT_ABANDONED) job->CloseResult();
}

void CQMSocket::KillConnectThread() {
  if (!m_pConnectJob) return;
  CONNECT_JOB* job = m_pConnectJob;
  m_pConnectJob = NULL;
  // A result that came just now is this thread's to close.
  if (InterlockedExchange(&job->state, CONNECT_ABANDONED) == CONNECT_DONE) job->CloseResult();
  job->Release();
  if (m_hConnectThread) {
    ::CloseHandle(m_hConnectThread);
    m_hConnectThread = NULL;
  }
  m_nConnectState = 0;
  m_pszTargetHost = NULL;
}

// -- connecting -------------------------------------------------------------------

int CQMSocket::Connect(LPCSTR lpszHost, UINT nPort, BOOL bShowMessages) {
  if (m_bConnecting) return 0;
  Close();
  m_bConnecting = 1;
  m_nCloseReason = 0;
  LoadProxySettings();
  if (!m_nSubstitutePort) m_nSubstitutePort = QMGetP80Port(nPort);
  int tunnelConfigured = 0;
  m_tunnel.Configure(&tunnelConfigured);

  PROXY_SETTINGS s;
  s.enabled = m_bProxyEnabled;
  std::memcpy(s.server, m_szSocksServer, sizeof s.server);
  s.port = m_nSocksPort;
  s.version = m_nSocksVersion;
  s.user[0] = s.password[0] = '\0';
  const std::string host = lpszHost ? lpszHost : "";
  const CONNECT_PLAN plan =
      PlanConnect(&s, tunnelConfigured != 0, m_bTunnelAllowed != 0, host.c_str(), nPort, m_nSubstitutePort);
  m_bProxyEnabled = s.enabled;
  // The port the game server is asked for, directly or through the proxy.
  const UINT gamePort = m_nSubstitutePort > 0 ? m_nSubstitutePort : nPort;

  const uint32_t savedShow = m_bShowMessages;
  m_bShowMessages = bShowMessages ? 1 : 0;
  // Every way out of here: the flag back, no connect in progress.
  struct CRestore {
    CQMSocket* p;
    uint32_t show;
    ~CRestore() {
      p->m_bShowMessages = show;
      p->m_bConnecting = 0;
    }
  } restore = {this, savedShow};

  CONNECT_JOB* job = new CONNECT_JOB;
  job->host = plan.host;
  job->port = plan.port;
  job->proxyOn = plan.proxyOn;
  job->tunnel = plan.tunnel;
  if (plan.tunnel) job->tunnelObject.TakeOver(m_tunnel);
  m_nTargetPort = plan.port;
  m_nConnectState = 1;
  DWORD threadId = 0;
  m_hConnectThread = ::CreateThread(NULL, 0, ConnectThreadProc, job, 0, &threadId);
  if (!m_hConnectThread) {
    const int error = static_cast<int>(::GetLastError());
    job->refs = 1;
    job->CloseResult();
    job->Release();
    m_nConnectState = 0;
    OnClose(error);
    return 0;
  }
  m_pConnectJob = job;
  m_pszTargetHost = &job->host[0];

  const uint32_t generation = m_nGeneration;
  uint32_t start = ::GetTickCount();
  while (job->state == CONNECT_RUNNING) {
    m_bQuitTaken = false;
    const int goOn = WaitStep(&start, m_bPumpWhileWaiting);
    // Closed from a handler meanwhile: the thread is given up already.
    if (generation != m_nGeneration) return 0;
    if (!goOn) {
      KillConnectThread();
      OnClose(m_bQuitTaken ? NET_ERR_SELF_CLOSE : m_wait.lastError);
      return 0;
    }
  }
  ::CloseHandle(m_hConnectThread);
  m_hConnectThread = NULL;
  m_pConnectJob = NULL;
  m_pszTargetHost = NULL;
  if (job->state != CONNECT_DONE) {
    m_nConnectState = 0;
    m_wait.lastError = job->error;
    job->Release();
    OnClose(m_wait.lastError);
    return 0;
  }
  const SOCKET handle = job->socket;
  m_hConnectedSocket = handle;
  m_serverAddr = job->server;
  m_bTunnelMode = plan.tunnel ? 1 : 0;
  if (plan.tunnel) m_tunnel.TakeOver(job->tunnelObject);
  job->socket = INVALID_SOCKET;
  job->Release();
  m_nConnectState = 2;

  if (!AttachConnected(handle)) {
    OnClose(m_wait.lastError);
    return 0;
  }
  if (m_bProxyEnabled && !plan.tunnel && plan.handshake) {
    // Notifications stay off for the whole handshake: a read notice replayed
    // between two of its exact reads would take the proxy's reply for a
    // message. What the server sends after it is read once they are on.
    SuspendNotify();
    const int ok = plan.handshake == SOCKS_VERSION_4 ? Socks4Handshake(host.c_str(), gamePort)
                                                     : Socks5Handshake(host.c_str(), gamePort);
    if (generation != m_nGeneration) return 0;
    if (ok) ResumeNotify();
    if (!ok) {
      if (!m_wait.declined) m_wait.lastError = NET_ERR_PROXY_HANDSHAKE;
      OnClose(m_bQuitTaken ? NET_ERR_SELF_CLOSE : m_wait.lastError);
      return 0;
    }
  }
  if (m_nSubstitutePort > 0) {
    CMsgWriter w(PM_REAL_PORT);
    w.U32(nPort).U32(0);
    SendMsg(w.Data());
  }
  return 1;
}

// -- the handshakes -------------------------------------------------------------------

int CQMSocket::Socks4Handshake(LPCSTR lpszHost, UINT nPort) {
  char user[SOCKS_USER_ID_MAX] = {0};
  DWORD size = sizeof user;
  if (!::GetUserNameA(user, &size)) user[0] = '\0';
  const std::vector<uint8_t> request = BuildSocks4Request(lpszHost, static_cast<uint16_t>(nPort), user);
  if (request.empty()) return 0;
  if (Send(request.data(), static_cast<int>(request.size())) != static_cast<int>(request.size())) return 0;
  uint8_t reply[SOCKS4_REPLY_SIZE];
  if (!ReceiveExact(reply, sizeof reply)) return 0;
  if (Socks4ReplyOk(reply)) return 1;
  g_LogFile.Log("【CQMSocket::Socks4Handshake】SOCKS4代理拒绝了连接请求(0x%02X)", reply[1]);
  return 0;
}

int CQMSocket::Socks5Handshake(LPCSTR lpszHost, UINT nPort) {
  if (Send(SOCKS5_GREETING, sizeof SOCKS5_GREETING) != static_cast<int>(sizeof SOCKS5_GREETING)) return 0;
  uint8_t method[SOCKS5_METHOD_REPLY_SIZE];
  if (!ReceiveExact(method, sizeof method)) return 0;
  switch (Socks5Method(method)) {
    case SOCKS5_METHOD_NONE:
      break;
    case SOCKS5_METHOD_PASSWORD: {
      std::vector<uint8_t> auth = BuildSocks5Auth(m_szSocksUser, m_szSocksPassword);
      const bool sent = !auth.empty() && Send(auth.data(), static_cast<int>(auth.size())) == static_cast<int>(auth.size());
      SecureZeroMemory(auth.data(), auth.size());
      if (!sent) return 0;
      uint8_t status[SOCKS5_AUTH_REPLY_SIZE];
      if (!ReceiveExact(status, sizeof status)) return 0;
      if (!Socks5AuthOk(status)) {
        g_LogFile.Log("【CQMSocket::Socks5Handshake】SOCKS5代理不接受用户名或密码");
        return 0;
      }
      break;
    }
    default:
      g_LogFile.Log("【CQMSocket::Socks5Handshake】SOCKS5代理不接受所提供的认证方式(0x%02X)", method[1]);
      return 0;
  }
  const std::vector<uint8_t> request = BuildSocks5Connect(lpszHost, static_cast<uint16_t>(nPort));
  if (request.empty()) return 0;
  if (Send(request.data(), static_cast<int>(request.size())) != static_cast<int>(request.size())) return 0;
  // The reply is read by its address type, so nothing of it is left in the
  // game's stream.
  uint8_t reply[4 + 1 + 255 + 2];
  size_t have = SOCKS5_REPLY_HEAD_SIZE;
  if (!ReceiveExact(reply, static_cast<int>(have))) return 0;
  int total = Socks5ReplySize(reply, have);
  if (total == 0) {
    if (!ReceiveExact(reply + have, 1)) return 0;
    ++have;
    total = Socks5ReplySize(reply, have);
  }
  if (total < 0) {
    g_LogFile.Log("【CQMSocket::Socks5Handshake】SOCKS5代理的应答地址类型未知(0x%02X)", reply[3]);
    return 0;
  }
  if (!ReceiveExact(reply + have, total - static_cast<int>(have))) return 0;
  if (Socks5ReplyOk(reply)) return 1;
  g_LogFile.Log("【CQMSocket::Socks5Handshake】SOCKS5代理拒绝了连接请求(0x%02X)", reply[1]);
  return 0;
}
