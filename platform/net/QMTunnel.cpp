/*
 * Reaches the game server over HTTP in two ways, falling back from the first to the second.
 * Configure fills the addresses and header lines from the stored settings and has to run before
 * Open. With a proxy in use, Open tries HttpConnect; if that fails, or without a proxy, Handshake
 * sends the GET and may be redirected, and OpenUpstream then sends the POST carrying the serial
 * from the GET's reply. Both ways share OpenHop, SendAll and ReadHeader, which leave the reason of
 * a failure in m_nLastError. Afterwards m_bConnectMode tells Send which socket to write.
 */
#include "platform/net/QMTunnel.h"

#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "platform/net/HttpTunnelText.h"
#include "platform/net/NetErrors.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/QMSocket.h"

namespace {

// Redirects a relay may answer in a row before the open fails.
const int TUNNEL_MAX_REDIRECTS = 3;

// Resetting the handle makes a repeated close do nothing, so CloseAll and the failure paths may
// overlap.
void CloseHandleOf(SOCKET* s) {
  if (*s != INVALID_SOCKET) {
    closesocket(*s);
    *s = INVALID_SOCKET;
  }
}

// The address is already in network byte order and is stored as it is; the port comes in host
// order and is swapped here. Port 443 (0x01BB) is stored as the bytes 01 BB.
sockaddr_in Address(uint32_t address, uint16_t port) {
  sockaddr_in sin;
  std::memset(&sin, 0, sizeof sin);
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = address;
  sin.sin_port = htons(port);
  return sin;
}

uint32_t Resolve(const char* host) { return QMResolveHost(host); }

}  // namespace

uint32_t QMResolveHost(const char* host) {
  if (!host || !*host) return INADDR_NONE;
  const uint32_t address = inet_addr(host);
  if (address != INADDR_NONE) return address;
  hostent* he = gethostbyname(host);
  // The family check guarantees 4-byte entries, which is what the copy below takes.
  if (!he || he->h_addrtype != AF_INET || !he->h_addr_list || !he->h_addr_list[0]) return INADDR_NONE;
  uint32_t first;
  std::memcpy(&first, he->h_addr_list[0], sizeof first);
  return first;
}

// The handles must be INVALID_SOCKET before CloseAll runs, or it would close whatever numbers the
// memory held.
CQMTunnel::CQMTunnel() : m_hGet(INVALID_SOCKET), m_hPost(INVALID_SOCKET), m_hConnect(INVALID_SOCKET) {
  CloseAll();
}

CQMTunnel::~CQMTunnel() { CloseAll(); }

void CQMTunnel::CloseAll() {
  CloseHandleOf(&m_hGet);
  CloseHandleOf(&m_hPost);
  CloseHandleOf(&m_hConnect);
  std::memset(&m_relayAddr, 0, sizeof m_relayAddr);
  std::memset(&m_proxyAddr, 0, sizeof m_proxyAddr);
  m_bUseProxy = 0;
  m_bBrowserProxy = 0;
  std::memset(m_szHost, 0, sizeof m_szHost);
  m_nLastError = 0;
  std::memset(m_szSerial, 0, sizeof m_szSerial);
  m_bConnectMode = 0;
  std::memset(m_szAuthLine, 0, sizeof m_szAuthLine);
  std::memset(m_szRedirectLine, 0, sizeof m_szRedirectLine);
  m_nSelectTimeout = 60;
}

// The own sockets are closed first, so they do not leak when the handles are overwritten; other
// must therefore be a different object.
void CQMTunnel::TakeOver(CQMTunnel& other) {
  CloseAll();
  m_hGet = other.m_hGet;
  m_hPost = other.m_hPost;
  m_hConnect = other.m_hConnect;
  // Has to come before other.CloseAll(), which would otherwise close the sockets that were just
  // moved here.
  other.m_hGet = other.m_hPost = other.m_hConnect = INVALID_SOCKET;
  m_relayAddr = other.m_relayAddr;
  m_proxyAddr = other.m_proxyAddr;
  m_bUseProxy = other.m_bUseProxy;
  m_bBrowserProxy = other.m_bBrowserProxy;
  std::memcpy(m_szHost, other.m_szHost, sizeof m_szHost);
  m_nLastError = other.m_nLastError;
  std::memcpy(m_szSerial, other.m_szSerial, sizeof m_szSerial);
  m_bConnectMode = other.m_bConnectMode;
  std::memcpy(m_szAuthLine, other.m_szAuthLine, sizeof m_szAuthLine);
  std::memcpy(m_szRedirectLine, other.m_szRedirectLine, sizeof m_szRedirectLine);
  m_nSelectTimeout = other.m_nSelectTimeout;
  other.CloseAll();
}

// -- settings ----------------------------------------------------------------

int CQMTunnel::Configure(int* configured) {
  // LoadSettings dereferences its pointer, so it gets this local; the caller's pointer may be
  // null.
  int relay = 0;
  const int result = LoadSettings(&relay);
  if (configured) *configured = relay;
  return result > 0;
}

int CQMTunnel::LoadSettings(int* configured) {
  TUNNEL_SETTINGS s;
  const int result = LoadTunnelSettings(SystemRegValues(), Resolve, &s, configured);
  // Without a relay the earlier addresses, flags and host stay as they were; only the
  // authorization line is replaced in either case.
  if (*configured) {
    m_relayAddr = Address(s.relayAddress, s.relayPort);
    m_bUseProxy = s.useProxy;
    m_bBrowserProxy = s.browserProxy;
    if (s.useProxy) m_proxyAddr = Address(s.proxyAddress, s.proxyPort);
    std::memcpy(m_szHost, s.host, sizeof m_szHost);
  }
  std::memcpy(m_szAuthLine, s.authLine, sizeof m_szAuthLine);
  std::memset(&s, 0, sizeof s);
  return result;
}

// -- the byte streams ---------------------------------------------------------

bool CQMTunnel::SendAll(SOCKET s, const void* data, int count) {
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    const int sent = send(s, p, count, 0);
    if (sent > 0) {
      p += sent;
      count -= sent;
      continue;
    }
    const int error = WSAGetLastError();
    if (sent == SOCKET_ERROR && error == WSAEWOULDBLOCK) {
      // A socket the connection has attached is non-blocking: wait until it
      // takes more.
      fd_set writable;
      FD_ZERO(&writable);
      FD_SET(s, &writable);
      // The time-out applies to each wait, not to the whole transfer, so a slow peer that keeps
      // taking bytes never trips it. Winsock ignores select's first argument.
      timeval tv = {static_cast<long>(m_nSelectTimeout), 0};
      const int ready = select(0, NULL, &writable, NULL, &tv);
      if (ready > 0) continue;
      Fail(ready == 0 ? WSAETIMEDOUT : WSAGetLastError());
      return false;
    }
    Fail(sent == 0 ? WSAECONNRESET : error);
    return false;
  }
  return true;
}

int CQMTunnel::Send(const void* buffer, int count, int) {
  // A failed CONNECT leaves m_bConnectMode at 0, so writes then go to the POST socket. The flags
  // argument is not used.
  const SOCKET s = m_bConnectMode ? m_hConnect : m_hPost;
  if (s == INVALID_SOCKET) {
    WSASetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if (count <= 0) return 0;
  if (!SendAll(s, buffer, count)) {
    // Sets the Winsock error again from m_nLastError, because a time-out found by select is not a
    // Winsock error of its own.
    WSASetLastError(m_nLastError);
    return SOCKET_ERROR;
  }
  return count;
}

// Reads one reply header and leaves what follows it on the socket. Those bytes belong to the
// tunnelled stream, and any read too far would be lost with the local reader. Hence each recv asks
// for no more than Wanted(), which must not exceed the 8-byte buffer.
bool CQMTunnel::ReadHeader(SOCKET s, std::string* header) {
  CHttpHeaderReader reader;
  char buffer[8];
  while (size_t want = reader.Wanted()) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval tv = {static_cast<long>(m_nSelectTimeout), 0};
    const int ready = select(0, &readable, NULL, NULL, &tv);
    if (ready <= 0) {
      Fail(ready == 0 ? WSAETIMEDOUT : WSAGetLastError());
      return false;
    }
    const int got = recv(s, buffer, static_cast<int>(want), 0);
    if (got <= 0) {
      Fail(got == 0 ? WSAECONNRESET : WSAGetLastError());
      return false;
    }
    if (reader.Feed(buffer, size_t(got)) == CHttpHeaderReader::HEADER_TOO_LONG) {
      g_LogFile.Log("【CQMTunnel】代理或中转服务器的应答头超过%u字节", unsigned(CHttpHeaderReader::HEADER_MAX));
      Fail(NET_ERR_PROXY_HANDSHAKE);
      return false;
    }
  }
  *header = reader.Text();
  return true;
}

// -- opening ---------------------------------------------------------------------

SOCKET CQMTunnel::OpenHop(const sockaddr_in& direct) {
  // With a proxy the relay's address is not used for connecting; the request text alone tells the
  // proxy where to go.
  const sockaddr_in& to = m_bUseProxy ? m_proxyAddr : direct;
  SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
  if (s == INVALID_SOCKET) {
    Fail(WSAGetLastError());
    return INVALID_SOCKET;
  }
  if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) == SOCKET_ERROR) {
    // The error is fetched before closesocket, which may change it. Behind a proxy a single code
    // stands for every connect failure.
    Fail(m_bUseProxy ? NET_ERR_PROXY_CONNECT : WSAGetLastError());
    closesocket(s);
    return INVALID_SOCKET;
  }
  return s;
}

// On failure m_hConnect is closed and invalid again, so Open can go on to the relay with nothing
// left over.
bool CQMTunnel::HttpConnect(const sockaddr_in& server) {
  CloseHandleOf(&m_hConnect);
  m_hConnect = OpenHop(m_proxyAddr);
  if (m_hConnect == INVALID_SOCKET) return false;
  const std::string request =
      BuildTunnelConnect(inet_ntoa(server.sin_addr), ntohs(server.sin_port), m_szAuthLine);
  std::string header;
  if (!SendAll(m_hConnect, request.data(), int(request.size())) || !ReadHeader(m_hConnect, &header)) {
    CloseHandleOf(&m_hConnect);
    return false;
  }
  const int status = HttpStatus(header);
  if (status != 200) {
    g_LogFile.Log("【CQMTunnel】HTTP代理拒绝了CONNECT请求(状态%d)", status);
    Fail(NET_ERR_PROXY_HANDSHAKE);
    CloseHandleOf(&m_hConnect);
    return false;
  }
  return true;
}

// Makes one GET attempt on a fresh socket. After a failure or a redirect m_hGet may still be open:
// the next attempt or Open closes it.
CQMTunnel::HANDSHAKE CQMTunnel::Handshake(const sockaddr_in& server) {
  CloseHandleOf(&m_hGet);
  m_hGet = OpenHop(m_relayAddr);
  if (m_hGet == INVALID_SOCKET) return HANDSHAKE_FAILED;
  // The GET builder receives the port as it lies in the sockaddr, unlike CONNECT: port 5000
  // (0x1388) arrives as 0x8813 on a little-endian machine.
  uint16_t portField;
  std::memcpy(&portField, &server.sin_port, sizeof portField);
  const std::string request =
      BuildTunnelGet(server.sin_addr.s_addr, portField, m_szHost, m_szRedirectLine, m_szAuthLine);
  std::string header;
  if (!SendAll(m_hGet, request.data(), int(request.size()))) return HANDSHAKE_FAILED;
  int status;
  // Status 100 is an interim answer, and the final header follows on the same socket.
  do {
    if (!ReadHeader(m_hGet, &header)) return HANDSHAKE_FAILED;
    status = HttpStatus(header);
  } while (status == 100);
  // Set ahead of the checks so that each failure return below reports it, and so does a redirect
  // that Open no longer follows. Only full success clears it.
  Fail(NET_ERR_PROXY_HANDSHAKE);
  if (status == 302) {
    char location[64] = {0}, route[100] = {0};
    uint32_t address;
    uint16_t port;
    if (!FindHttpHeader(header, "Location", location, sizeof location) || !location[0] ||
        !ParseTunnelLocation(location, &address, &port)) {
      g_LogFile.Log("【CQMTunnel】中转服务器的重定向没有可用的Location");
      return HANDSHAKE_FAILED;
    }
    FindHttpHeader(header, "Redirect-Route", route, sizeof route);
    // The route holds at most 99 characters, and with the 16 of the name and separator the line
    // stays within its 128 bytes.
    std::snprintf(m_szRedirectLine, sizeof m_szRedirectLine, "%s: %s", "Redirect-Route", route);
    // The new address stays in the object, so the later POST goes to the relay that finally
    // accepted the GET.
    m_relayAddr.sin_addr.s_addr = address;
    m_relayAddr.sin_port = htons(port);
    // The next request names the relay it now goes to (through a proxy the
    // Host header is what routes it).
    std::snprintf(m_szHost, sizeof m_szHost, "%s", TunnelHostText(address, port).c_str());
    return HANDSHAKE_REDIRECT;
  }
  if (status != 200) {
    g_LogFile.Log("【CQMTunnel】中转服务器应答状态%d", status);
    return HANDSHAKE_FAILED;
  }
  // The serial is required because OpenUpstream puts it into the POST.
  if (!FindHttpHeader(header, "SERIALNO", m_szSerial, sizeof m_szSerial) || !m_szSerial[0]) {
    g_LogFile.Log("【CQMTunnel】中转服务器的应答没有SERIALNO");
    return HANDSHAKE_FAILED;
  }
  m_nLastError = 0;
  return HANDSHAKE_DONE;
}

// Must follow a completed Handshake, which supplies the serial and the final relay. Only the
// request header is sent and no reply is read; later Send calls supply the body. Open closes the
// socket if this fails.
bool CQMTunnel::OpenUpstream() {
  CloseHandleOf(&m_hPost);
  m_hPost = OpenHop(m_relayAddr);
  if (m_hPost == INVALID_SOCKET) return false;
  const std::string request = BuildTunnelPost(m_szSerial, m_szHost, m_szAuthLine);
  return SendAll(m_hPost, request.data(), int(request.size()));
}

SOCKET CQMTunnel::Open(const sockaddr_in& server) {
  m_bConnectMode = 0;
  if (m_bUseProxy && HttpConnect(server)) {
    m_bConnectMode = 1;
    return m_hConnect;
  }
  HANDSHAKE h = Handshake(server);
  // Up to three redirects are followed, which makes four GETs at most; a fourth redirect in a row
  // ends the open.
  for (int redirects = 0; h == HANDSHAKE_REDIRECT && redirects < TUNNEL_MAX_REDIRECTS; ++redirects)
    h = Handshake(server);
  if (h != HANDSHAKE_DONE) {
    if (h == HANDSHAKE_REDIRECT) g_LogFile.Log("【CQMTunnel】中转服务器重定向超过%d次", TUNNEL_MAX_REDIRECTS);
    CloseHandleOf(&m_hGet);
    return INVALID_SOCKET;
  }
  if (!OpenUpstream()) {
    CloseHandleOf(&m_hGet);
    CloseHandleOf(&m_hPost);
    return INVALID_SOCKET;
  }
  return m_hGet;
}
