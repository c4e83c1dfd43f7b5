// Asynchronous sockets of the class library: CAsyncSocket delivers Windows
// Sockets events as virtual calls on the thread that attached the handle,
// CSocket adds a Send that writes everything and a Receive that never blocks.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include "framework/afxstr.h"

// Starts Windows Sockets 2.2 once per process. The WSADATA of that start is
// copied to lpwsaData when given.
BOOL AfxSocketInit(WSADATA* lpwsaData = NULL);

// How read and close notices arrive (Windows Sockets as run here, pinned by
// the loopback tests):
// - one read notice while data waits; no further one until a receive; a
//   receive that leaves data waiting brings exactly one more, a receive that
//   empties the queue brings none;
// - selecting again (AsyncSelect(0), then the events) posts a read notice
//   when data waits, also for data that arrived before the handle was
//   attached;
// - when the peer has closed, the close notice comes only after the last
//   byte has been read (error 0 for an orderly close), so reading one message
//   per read notice loses nothing;
// - a reset by the peer brings the close notice at once, with data still
//   unread (and still receivable), and here with error 0 rather than
//   WSAECONNRESET;
// - an end that comes while no events are selected (AsyncSelect(0)) is not
//   always told once they are selected again: a reset seen meanwhile is
//   forgotten by the new selection. Whoever turns notices back on looks for
//   the end itself (PostNotice posts the close notice the system left out).
class CAsyncSocket {
public:
  enum { allEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE };

  CAsyncSocket();
  virtual ~CAsyncSocket();

  SOCKET m_hSocket;

  // Makes a new socket bound to nSocketPort (0: any) on lpszSocketAddress
  // (NULL: any) and selects lEvent on it.
  BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = allEvents,
              LPCSTR lpszSocketAddress = NULL);
  // Takes over a handle, which may have been made on another thread; events
  // go to the calling thread's notification window from now on.
  BOOL Attach(SOCKET hSocket, long lEvent = allEvents);
  // Gives the handle up without closing it; queued events for it are dropped.
  SOCKET Detach();
  // Selects the events to be told about (0: none; the handle stays attached).
  BOOL AsyncSelect(long lEvent = allEvents);
  // Posts a notice of this attachment as the system posts its own (the
  // handler runs from the message loop; dropped if the attachment is gone by
  // then). FALSE when nothing is attached.
  BOOL PostNotice(long lEvent, int nErrorCode = 0);

  BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
  BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);
  BOOL IOCtl(long lCommand, DWORD* lpArgument);
  BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
  // Dotted address and port of this end or of the peer (IPv4).
  BOOL GetSockName(CString& rSocketAddress, UINT& rSocketPort);
  BOOL GetPeerName(CString& rPeerAddress, UINT& rPeerPort);
  BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
  BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET);
  BOOL ShutDown(int nHow = SD_SEND);

  // One send / one recv; SOCKET_ERROR with WSAEWOULDBLOCK when nothing moved.
  virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
  virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
  virtual void Close();

  static int GetLastError() { return WSAGetLastError(); }
  // The object that the calling thread has attached to hSocket, or NULL.
  static CAsyncSocket* FromHandle(SOCKET hSocket);

  virtual void OnReceive(int nErrorCode);
  virtual void OnSend(int nErrorCode);
  virtual void OnOutOfBandData(int nErrorCode);
  virtual void OnAccept(int nErrorCode);
  virtual void OnConnect(int nErrorCode);
  virtual void OnClose(int nErrorCode);

private:
  CAsyncSocket(const CAsyncSocket&) = delete;
  CAsyncSocket& operator=(const CAsyncSocket&) = delete;

  // Message number under which this attachment's events are posted; each
  // attachment gets a fresh one, so events of an earlier attachment of the
  // same handle value are recognised as stale.
  UINT m_nNotifyMsg;
  HWND m_hNotifyWnd;

  friend struct AfxSocketRegistry;
};

class CSocket : public CAsyncSocket {
public:
  CSocket();

  // Writes all nBufLen bytes, waiting for the socket to become writable for
  // at most the send time-out in total. Returns nBufLen, or SOCKET_ERROR with
  // the Winsock error (WSAETIMEDOUT when the time ran out).
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  // Reads what is waiting, never waiting for more, whatever the handle's
  // blocking mode: SOCKET_ERROR with WSAEWOULDBLOCK when nothing waits, 0 when
  // the peer has closed.
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;

  void SetSendTimeout(DWORD milliseconds) { m_dwSendTimeout = milliseconds; }
  DWORD GetSendTimeout() const { return m_dwSendTimeout; }

private:
  DWORD m_dwSendTimeout;
};
