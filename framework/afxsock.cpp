/*
 * Wraps Winsock sockets in objects whose events arrive as window messages. Attaching a socket
 * registers the object under a message number and has WSAAsyncSelect post to a hidden window of
 * the attaching thread; that thread's message loop then reaches NotifyWndProc, which looks the
 * object up in the locked registry and calls the matching handler. The thread must therefore pump
 * messages, and Winsock must be started first, which AfxSocketInit does once. CSocket adds a Send
 * that waits until the whole buffer is taken and a Receive that polls before it reads.
 */
#include "framework/afxsock.h"

#include <map>

#include "base/LogFile.h"

namespace {

// Message numbers handed to attachments; the range is ours because the
// notification window is.
const UINT FIRST_NOTIFY_MSG = 0x8000;
// The range holds 0x4000 = 16384 numbers, which caps the attachments live at once in the process.
const UINT LAST_NOTIFY_MSG = 0xBFFF;
const char NOTIFY_CLASS[] = "VekoSocketNotify";
// Exit code of a process whose socket handler threw (abort() would give 3).
const UINT HANDLER_FAILED_EXIT_CODE = 10;

WSADATA g_wsaData;
// Set only after WSAStartup succeeds, so a failed start can be tried again.
bool g_wsaStarted = false;

HMODULE OwnModule() {
  HMODULE h = NULL;
  // Looks the module up by an address inside it, which works in a program or a DLL. The reference
  // count is left alone, so no FreeLibrary is owed.
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&OwnModule), &h);
  return h;
}

LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The calling thread's hidden notification window, made on first use.
HWND ThreadNotifyWindow() {
  static thread_local HWND s_hWnd = NULL;
  // A window that was destroyed in the meantime fails IsWindow and is made anew.
  if (s_hWnd && IsWindow(s_hWnd)) return s_hWnd;
  static bool s_registered = false;
  if (!s_registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = NotifyWndProc;
    wc.hInstance = OwnModule();
    wc.lpszClassName = NOTIFY_CLASS;
    // A class that is already registered serves as well as a new one.
    if (RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) s_registered = true;
  }
  // A message-only window: it is never shown and gets no broadcasts. On failure NULL is kept, so
  // the next call tries again.
  s_hWnd = CreateWindowExA(0, NOTIFY_CLASS, "", WS_OVERLAPPED, 0, 0, 0, 0, HWND_MESSAGE, NULL, OwnModule(), NULL);
  return s_hWnd;
}

}  // namespace

// Which object each live attachment belongs to. Guarded by one lock because a
// handle may be closed on a thread other than the one that dispatches.
struct AfxSocketRegistry {
  struct Entry {
    SOCKET socket;
    // Not owned; the entry must go before the object does, which the destructor ensures through
    // Close.
    CAsyncSocket* object;
    HWND window;
  };

  CRITICAL_SECTION lock;
  std::map<UINT, Entry> entries;
  UINT next = FIRST_NOTIFY_MSG;

  AfxSocketRegistry() { InitializeCriticalSection(&lock); }

  static AfxSocketRegistry& Get() {
    static AfxSocketRegistry s_registry;
    return s_registry;
  }

  // Gives the object a fresh message number on hWnd; FALSE when none is free.
  bool Add(CAsyncSocket* object, SOCKET s, HWND hWnd) {
    EnterCriticalSection(&lock);
    const UINT span = LAST_NOTIFY_MSG - FIRST_NOTIFY_MSG + 1;
    bool done = false;
    for (UINT tries = 0; tries < span && !done; ++tries) {
      UINT msg = next;
      // Numbers rotate instead of reusing the lowest free one, so a message still queued for a
      // closed attachment is unlikely to meet a new owner. After 0xBFFF the next is 0x8000.
      next = next == LAST_NOTIFY_MSG ? FIRST_NOTIFY_MSG : next + 1;
      if (entries.find(msg) == entries.end()) {
        entries[msg] = Entry{s, object, hWnd};
        object->m_nNotifyMsg = msg;
        object->m_hNotifyWnd = hWnd;
        done = true;
      }
    }
    LeaveCriticalSection(&lock);
    return done;
  }

  void Remove(CAsyncSocket* object) {
    EnterCriticalSection(&lock);
    // Zero means not registered and lies outside the range, so removing twice does no harm.
    if (object->m_nNotifyMsg) entries.erase(object->m_nNotifyMsg);
    LeaveCriticalSection(&lock);
    object->m_nNotifyMsg = 0;
    object->m_hNotifyWnd = NULL;
  }

  // The object a notification is for, or NULL when it belongs to an
  // attachment that has since been closed or detached.
  CAsyncSocket* Find(UINT msg, SOCKET s, HWND hWnd) {
    CAsyncSocket* found = NULL;
    EnterCriticalSection(&lock);
    auto it = entries.find(msg);
    // The number alone is not enough, since it can be handed out again; socket and window must
    // match too.
    if (it != entries.end() && it->second.socket == s && it->second.window == hWnd) found = it->second.object;
    LeaveCriticalSection(&lock);
    return found;
  }

  CAsyncSocket* FindBySocket(SOCKET s, HWND hWnd) {
    CAsyncSocket* found = NULL;
    EnterCriticalSection(&lock);
    for (auto& e : entries)
      if (e.second.socket == s && e.second.window == hWnd) found = e.second.object;
    LeaveCriticalSection(&lock);
    return found;
  }
};

namespace {

void Dispatch(CAsyncSocket* p, long event, int error) {
  switch (event) {
    case FD_READ: p->OnReceive(error); break;
    case FD_WRITE: p->OnSend(error); break;
    case FD_OOB: p->OnOutOfBandData(error); break;
    case FD_ACCEPT: p->OnAccept(error); break;
    case FD_CONNECT: p->OnConnect(error); break;
    case FD_CLOSE: p->OnClose(error); break;
    default: break;
  }
}

LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The window's own creation messages also come through here and need the default handling.
  if (msg < FIRST_NOTIFY_MSG || msg > LAST_NOTIFY_MSG) return DefWindowProcA(hWnd, msg, wParam, lParam);
  CAsyncSocket* p = AfxSocketRegistry::Get().Find(msg, static_cast<SOCKET>(wParam), hWnd);
  if (!p) return 0;  // stale: the attachment is gone
  // The handler may close or delete the object; nothing here touches it
  // afterwards. An exception must not unwind through the system's frames.
  try {
    // lParam carries the event code in its low word and the error in its high word, 0 meaning
    // success.
    Dispatch(p, WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
  } catch (...) {
    g_LogFile.Log("【CAsyncSocket】exception in a notification handler; the process ends");
    ExitProcess(HANDLER_FAILED_EXIT_CODE);
  }
  return 0;
}

}  // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData) {
  if (!g_wsaStarted) {
    if (WSAStartup(MAKEWORD(2, 2), &g_wsaData) != 0) return FALSE;
    g_wsaStarted = true;
  }
  // Later calls get a copy of the data from the first start.
  if (lpwsaData) *lpwsaData = g_wsaData;
  return TRUE;
}

CAsyncSocket::CAsyncSocket() : m_hSocket(INVALID_SOCKET), m_nNotifyMsg(0), m_hNotifyWnd(NULL) {}

CAsyncSocket::~CAsyncSocket() {
  // Not the virtual Close: a derived part is already gone.
  if (m_hSocket != INVALID_SOCKET) CAsyncSocket::Close();
}

// Makes an IPv4 socket, binds it and attaches it. Port 0 lets the system pick one, and a NULL
// address binds to all interfaces; otherwise the address must be numeric, as no name lookup is
// done here.
BOOL CAsyncSocket::Create(UINT nSocketPort, int nSocketType, long lEvent, LPCSTR lpszSocketAddress) {
  if (m_hSocket != INVALID_SOCKET) {
    WSASetLastError(WSAEISCONN);
    return FALSE;
  }
  SOCKET s = socket(AF_INET, nSocketType, 0);
  if (s == INVALID_SOCKET) return FALSE;
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<u_short>(nSocketPort));
  sin.sin_addr.s_addr = lpszSocketAddress ? inet_addr(lpszSocketAddress) : htonl(INADDR_ANY);
  if (sin.sin_addr.s_addr == INADDR_NONE && lpszSocketAddress) {
    closesocket(s);
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  if (bind(s, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == SOCKET_ERROR || !Attach(s, lEvent)) {
    // Attach leaves the handle with its caller on failure, so it is closed here. The error is
    // saved first because closesocket may overwrite it.
    int err = WSAGetLastError();
    closesocket(s);
    WSASetLastError(err);
    return FALSE;
  }
  return TRUE;
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent) {
  if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) {
    WSASetLastError(hSocket == INVALID_SOCKET ? WSAENOTSOCK : WSAEISCONN);
    return FALSE;
  }
  HWND hWnd = ThreadNotifyWindow();
  // Registration comes before AsyncSelect, which needs the window and message number that Add
  // stores in the object.
  if (!hWnd || !AfxSocketRegistry::Get().Add(this, hSocket, hWnd)) {
    WSASetLastError(WSAENOBUFS);
    return FALSE;
  }
  m_hSocket = hSocket;
  // WSAAsyncSelect also makes the socket nonblocking, whatever lEvent is. On failure the steps
  // above are undone and the caller still owns the handle.
  if (!AsyncSelect(lEvent)) {
    int err = WSAGetLastError();
    AfxSocketRegistry::Get().Remove(this);
    m_hSocket = INVALID_SOCKET;
    WSASetLastError(err);
    return FALSE;
  }
  return TRUE;
}

SOCKET CAsyncSocket::Detach() {
  SOCKET s = m_hSocket;
  if (s != INVALID_SOCKET) {
    // Stops further notifications; those already queued find no entry and are dropped. The socket
    // stays open and nonblocking, and the caller now owns it.
    WSAAsyncSelect(s, m_hNotifyWnd, 0, 0);
    AfxSocketRegistry::Get().Remove(this);
    m_hSocket = INVALID_SOCKET;
  }
  return s;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent) {
  if (m_hSocket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return FALSE;
  }
  // Each call replaces the earlier event selection; 0 turns notifications off.
  return WSAAsyncSelect(m_hSocket, m_hNotifyWnd, m_nNotifyMsg, lEvent) != SOCKET_ERROR;
}

BOOL CAsyncSocket::PostNotice(long lEvent, int nErrorCode) {
  if (m_hSocket == INVALID_SOCKET || !m_hNotifyWnd) return FALSE;
  // Packed as Winsock packs its own, so the notice takes the same route and runs from the message
  // loop, not inside this call. FD_CLOSE (0x20) with WSAECONNRESET (10054, 0x2746) gives
  // 0x27460020.
  return PostMessageA(m_hNotifyWnd, m_nNotifyMsg, static_cast<WPARAM>(m_hSocket),
                      WSAMAKESELECTREPLY(lEvent, nErrorCode));
}

BOOL CAsyncSocket::Connect(LPCSTR lpszHostAddress, UINT nHostPort) {
  if (!lpszHostAddress) {
    WSASetLastError(WSAEINVAL);
    return FALSE;
  }
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_port = htons(static_cast<u_short>(nHostPort));
  sin.sin_addr.s_addr = inet_addr(lpszHostAddress);
  // Text that is not a numeric address is looked up as a host name, which blocks the thread; the
  // first address found is used.
  if (sin.sin_addr.s_addr == INADDR_NONE) {
    hostent* he = gethostbyname(lpszHostAddress);
    if (!he || he->h_addrtype != AF_INET || !he->h_addr_list[0]) {
      WSASetLastError(WSAHOST_NOT_FOUND);
      return FALSE;
    }
    memcpy(&sin.sin_addr, he->h_addr_list[0], sizeof sin.sin_addr);
  }
  return Connect(reinterpret_cast<const SOCKADDR*>(&sin), sizeof sin);
}

BOOL CAsyncSocket::Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen) {
  // On a nonblocking socket this normally returns FALSE with WSAEWOULDBLOCK, and the outcome comes
  // later through OnConnect if FD_CONNECT was selected.
  return connect(m_hSocket, lpSockAddr, nSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument) {
  return ioctlsocket(m_hSocket, lCommand, reinterpret_cast<u_long*>(lpArgument)) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return getsockname(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

BOOL CAsyncSocket::GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen) {
  return getpeername(m_hSocket, lpSockAddr, lpSockAddrLen) != SOCKET_ERROR;
}

namespace {

BOOL AddressText(BOOL ok, const sockaddr_in& sin, CString& address, UINT& port) {
  // On failure the caller's address and port stay as they were.
  if (!ok) return FALSE;
  address = inet_ntoa(sin.sin_addr);
  port = ntohs(sin.sin_port);
  return TRUE;
}

}  // namespace

BOOL CAsyncSocket::GetSockName(CString& rSocketAddress, UINT& rSocketPort) {
  sockaddr_in sin = {};
  int len = sizeof sin;
  return AddressText(GetSockName(reinterpret_cast<SOCKADDR*>(&sin), &len), sin, rSocketAddress, rSocketPort);
}

BOOL CAsyncSocket::GetPeerName(CString& rPeerAddress, UINT& rPeerPort) {
  sockaddr_in sin = {};
  int len = sizeof sin;
  return AddressText(GetPeerName(reinterpret_cast<SOCKADDR*>(&sin), &len), sin, rPeerAddress, rPeerPort);
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel) {
  return setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue), nOptionLen) !=
         SOCKET_ERROR;
}

BOOL CAsyncSocket::GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel) {
  return getsockopt(m_hSocket, nLevel, nOptionName, static_cast<char*>(lpOptionValue), lpOptionLen) !=
         SOCKET_ERROR;
}

BOOL CAsyncSocket::ShutDown(int nHow) { return shutdown(m_hSocket, nHow) != SOCKET_ERROR; }

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  // May take fewer bytes than asked; the return value is the count taken or SOCKET_ERROR.
  return send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  return recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

void CAsyncSocket::Close() {
  if (m_hSocket == INVALID_SOCKET) return;
  SOCKET s = m_hSocket;
  // Unregistered before the handle is closed, because the system may give the same handle value to
  // a new socket at once.
  AfxSocketRegistry::Get().Remove(this);
  m_hSocket = INVALID_SOCKET;
  closesocket(s);
}

CAsyncSocket* CAsyncSocket::FromHandle(SOCKET hSocket) {
  if (hSocket == INVALID_SOCKET) return NULL;
  // Matches on the calling thread's window, so a socket attached on another thread is not found.
  return AfxSocketRegistry::Get().FindBySocket(hSocket, ThreadNotifyWindow());
}

// The defaults ignore their events; derived classes override what they need.
void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnOutOfBandData(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}

// In milliseconds: the limit for one whole Send, not for each wait.
CSocket::CSocket() : m_dwSendTimeout(30000) {}

namespace {

// Waits until s is readable (write false) or writable (write true) for at
// most ms milliseconds. 1 ready, 0 not yet, SOCKET_ERROR on failure.
int WaitReady(SOCKET s, bool write, DWORD ms) {
  fd_set set, err;
  FD_ZERO(&set);
  FD_ZERO(&err);
  FD_SET(s, &set);
  FD_SET(s, &err);
  timeval tv;
  tv.tv_sec = static_cast<long>(ms / 1000);
  // The rest below a second goes in as microseconds: 2500 ms becomes 2 s and 500000 µs.
  tv.tv_usec = static_cast<long>(ms % 1000) * 1000;
  int r = select(0, write ? NULL : &set, write ? &set : NULL, &err, &tv);
  if (r == SOCKET_ERROR) return SOCKET_ERROR;
  if (r == 0) return 0;
  // Only an exception without readiness counts as failure. SO_ERROR supplies the cause, with
  // WSAECONNRESET standing in when it reads 0, so the caller does not see an error code of 0.
  if (FD_ISSET(s, &err) && !FD_ISSET(s, &set)) {
    int code = 0, len = sizeof code;
    getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &len);
    WSASetLastError(code ? code : WSAECONNRESET);
    return SOCKET_ERROR;
  }
  return 1;
}

}  // namespace

// Returns nBufLen or SOCKET_ERROR, never a partial count, so after an error some bytes may already
// have gone out. The thread handles no messages while it waits.
int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  if (m_hSocket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  const char* p = static_cast<const char*>(lpBuf);
  int left = nBufLen;
  const DWORD start = GetTickCount();
  while (left > 0) {
    int n = CAsyncSocket::Send(p, left, nFlags);
    if (n > 0) {
      // If 4000 of 10000 bytes are taken, the next round offers the remaining 6000.
      p += n;
      left -= n;
      continue;
    }
    if (n == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
    // Unsigned subtraction stays right when the tick count wraps past zero.
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= m_dwSendTimeout) {
      WSASetLastError(WSAETIMEDOUT);
      return SOCKET_ERROR;
    }
    // A wait that runs out is not an error here: the loop tries once more, and the elapsed check
    // then ends it.
    if (WaitReady(m_hSocket, true, m_dwSendTimeout - elapsed) == SOCKET_ERROR) return SOCKET_ERROR;
  }
  return nBufLen;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  if (m_hSocket == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  // A zero wait only polls, so this does not block for data. A return of 0 from the read below
  // means the peer has closed its side.
  int ready = WaitReady(m_hSocket, false, 0);
  if (ready == SOCKET_ERROR) return SOCKET_ERROR;
  if (ready == 0) {
    WSASetLastError(WSAEWOULDBLOCK);
    return SOCKET_ERROR;
  }
  return CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
}
