// CQMTunnel: the HTTP transport of the game connection, a member of
// CQMSocket. Either one tunnel opened with HTTP CONNECT through the HTTP
// proxy, or a relay server reached with two HTTP/1.0 requests: a GET whose
// response body carries the server's bytes down (the connection reads that
// socket) and a POST whose body carries the client's bytes up (Send). The
// platform's proxy settings decide; the connection uses the tunnel only
// when its tunnel-allowed switch is on, which the product never sets.
//
// Open runs on the connect thread with blocking sockets; each read waits at
// most the select time-out. The object is then handed to the main thread
// (TakeOver), which owns it from there on.
#pragma once

#include <winsock2.h>

#include <cstdint>
#include <string>

// inet_addr, else the first address of gethostbyname, else INADDR_NONE
// (network byte order).
uint32_t QMResolveHost(const char* host);

class CQMTunnel {
 public:
  CQMTunnel();
  virtual ~CQMTunnel();
  // Closes the three sockets and forgets every address, flag, text and
  // line; the settings are read again at the next connect.
  virtual void CloseAll();
  // Writes every byte: on the CONNECT socket in CONNECT mode, else as the
  // POST's body. count, or SOCKET_ERROR (the Winsock error set).
  virtual int Send(const void* buffer, int count, int flags);

  // Reads the settings: nonzero when they could be read; *configured = 1
  // when they name a relay.
  int Configure(int* configured);
  // Opens the transport for the game server: the socket the connection
  // reads (the CONNECT tunnel, or the GET), INVALID_SOCKET on failure
  // (LastError tells why: a Winsock error, or 10202 for an HTTP exchange
  // that failed).
  SOCKET Open(const sockaddr_in& server);
  int LastError() const { return m_nLastError; }
  // Takes the other's sockets and state; the other is left closed.
  void TakeOver(CQMTunnel& other);

  // Fields, in this order.
  SOCKET m_hGet;
  SOCKET m_hPost;
  SOCKET m_hConnect;
  sockaddr_in m_relayAddr;
  sockaddr_in m_proxyAddr;
  uint32_t m_bUseProxy;
  uint32_t m_bBrowserProxy;
  char m_szHost[64];
  int m_nLastError;
  char m_szSerial[128];
  uint32_t m_bConnectMode;
  char m_szAuthLine[128];      // holds the proxy's credentials: never logged
  char m_szRedirectLine[128];
  uint32_t m_nSelectTimeout;   // seconds a read waits

 private:
  CQMTunnel(const CQMTunnel&) = delete;
  CQMTunnel& operator=(const CQMTunnel&) = delete;

  int LoadSettings(int* configured);
  // HTTP CONNECT through the proxy: true with the tunnel open.
  bool HttpConnect(const sockaddr_in& server);
  enum HANDSHAKE { HANDSHAKE_FAILED, HANDSHAKE_DONE, HANDSHAKE_REDIRECT };
  HANDSHAKE Handshake(const sockaddr_in& server);
  bool OpenUpstream();
  // A blocking socket connected to the proxy (with use-proxy) or the relay.
  SOCKET OpenHop(const sockaddr_in& direct);
  bool SendAll(SOCKET s, const void* data, int count);
  bool ReadHeader(SOCKET s, std::string* header);
  void Fail(int error) { m_nLastError = error; }
};
