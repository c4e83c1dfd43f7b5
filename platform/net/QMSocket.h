// CQMSocket: the client's one connection to the game server, on the class
// library's socket. Everything runs on the main thread: socket events
// arrive as messages of the library's notification window.
//
// Receiving: each read notice reads once, never past the end of the current
// message, straight into the wire core's assembler, so at most one message
// completes per notice. A completed message is offered to the reply-wait
// slots; otherwise the assembler is already free for the next message when
// OnMsg runs, so a handler that pumps messages (a box, a nested wait) takes
// the next one re-entrantly. While notifications are off a read notice only
// notes that a read is pending; RearmNotify replays it.
//
// Sending: SendMsg writes one whole message (at most 65,536 bytes with its
// header) and optionally waits for its reply in one of ten slots, pumping
// messages meanwhile; waits nest. Every byte on the wire passes Send and
// Receive, which run the traffic transforms the server installs with
// PM_SET_TRANSFORM in the confined interpreter.
//
// Closing: Close ends the connection quietly; OnClose (the close notice and
// every fatal error) closes and tells the user why, by resource string.
#pragma once

#include <cstdint>

#include "framework/afxsock.h"
#include "platform/net/WireCore.h"
#include "platform/net/transform/TrafficTransforms.h"

class CQMChatEx;
class CWnd;
class CQMNoticeOverlay;

// The reply argument of SendMsg that waits for the reply's arrival only: the
// reply is dispatched through OnMsg as usual.
#define WAIT_FOR_ARRIVAL (reinterpret_cast<CQMMessage*>(1))

const uint32_t PM_SET_TRANSFORM = CTrafficTransforms::kSetTransformId;

#pragma pack(push, 1)
// The body of PM_USER_STATUS, kept for the own user.
struct USER_STATUS {
  char szUser[20];
  uint32_t values[6];
};
#pragma pack(pop)
static_assert(sizeof(USER_STATUS) == 44, "USER_STATUS is 44 bytes");

class CQMSocket : public CSocket {
 public:
  CQMSocket();
  ~CQMSocket() override;

  void Close() override;
  // Both run the traffic transforms: Receive over exactly the bytes read,
  // Send over a copy. A transform that fails closes the connection
  // (OnClose(-1)); Receive then answers SOCKET_ERROR, Send 0.
  int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;
  int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
  void OnReceive(int nErrorCode) override;
  void OnClose(int nErrorCode) override;

  // Added operations, in this order.
  // Opens the connection to host:port (dotted address or name); 1 connected.
  // bShowMessages replaces the show-messages flag for the call.
  virtual int Connect(LPCSTR lpszHost, UINT nPort, BOOL bShowMessages);
  // Sends pMsg (a whole message block, header first) and, with pReply:
  // WAIT_FOR_ARRIVAL waits until the reply has arrived and been dispatched;
  // any other pointer receives the reply, which is not dispatched. nReplyId
  // is the id awaited (0: the message's id with bit 31). pMsg may be null
  // with a nonzero nReplyId: a wait for an unsolicited message. 1 success.
  virtual int SendMsg(const void* pMsg, CQMMessage* pReply = NULL, uint32_t nReplyId = 0);
  // The platform messages' dispatcher: 1 consumed, 0 left to the game.
  virtual int OnMsg(const CQMMessage& msg);
  virtual void OnForceClose(uint32_t nArgument);
  virtual void OnUserDropped(const CQMMessage& msg);
  virtual void OnUserReturned(const CQMMessage& msg);
  virtual void OnAutoPlay(const CQMMessage& msg);
  virtual void OnUserLeft(const CQMMessage& msg);
  virtual void OnServerClose();
  virtual void OnRegisterProcess(const CQMMessage& msg);
  virtual void OnTip(const CQMMessage& msg);

  // Notifications: while off, read notices only set the pending-read flag.
  void SuspendNotify();
  void ResumeNotify();
  // Selects every event again and replays a pending read.
  void RearmNotify();
  BOOL IsNotifyOn() const { return m_bNotifyOn != 0; }

  // Reads exactly nCount bytes, waiting with WaitStep between tries, with
  // notifications held off meanwhile. 1 done, 0 failed or given up.
  int ReceiveExact(void* lpBuf, int nCount, int nFlags = 0);
  // One step of a blocking wait: 1 go on, 0 give up (see WaitStep.h).
  int WaitStep(uint32_t* pStart, int bPump);
  // One step of the main thread's message pump. 0 when it took WM_QUIT,
  // which it has posted again; 1 otherwise.
  static int QMPumpMessage();

  void ResetState();
  // Closes so that queued data still goes out: blocking close with the
  // five-second linger set at connect time (a stack older than 2.0 only
  // waits two seconds).
  void LingerClose();
  // The box an error raises (with messages on and not declined).
  void ReportError(int nError);
  int ShowTextID(UINT nID, UINT nFlags);
  // Starts Windows Sockets; FALSE when it cannot.
  static BOOL SocketInit();

  int LastError() const { return m_wait.lastError; }

  // Fields, in this order after the base's handle.
  uint32_t m_bProxyEnabled;
  char m_szSocksServer[40];
  uint32_t m_nSocksPort;
  uint32_t m_nSocksVersion;
  char m_szSocksUser[64];
  char m_szSocksPassword[64];

  uint32_t m_nLogonEntries;
  const uint8_t* m_pLogonEntries;
  uint32_t m_nExtra1Length;
  const uint8_t* m_pExtra1;
  uint32_t m_nExtra2Length;
  const uint8_t* m_pExtra2;
  uint32_t m_nLogonStatus;
  uint32_t m_bLogonStatusBit31;

  uint32_t m_bShowMessages;  // failures and questions raise boxes

  HANDLE m_hConnectThread;
  SOCKET m_hConnectedSocket;

  // 0 none, 1 to 4 the error notice's classes, 5 logoff reply, 6 forced close.
  uint32_t m_nCloseReason;

  CQMChatEx* m_pChatEx;
  CQMNoticeOverlay* m_pNoticeSink;

  uint32_t m_nConnectState;  // 0 idle or failed, 1 connecting, 2 connected
  char* m_pszTargetHost;
  uint32_t m_nTargetPort;

  // The last error, the wait time-out in seconds and the declined flag.
  WAIT_STATE m_wait;

  uint32_t m_bNotifyOn;
  uint32_t m_bPendingRead;

  CWaitSlots m_slots;
  CMsgAssembler m_asm;  // the receive buffer and its fill

  uint32_t m_bClosing;  // Close is running

  uint32_t m_nWaitDepth;
  uint32_t m_bLogonBusy;  // the logon exchange refuses every other send

  // Both transforms: on flags, state words, code blocks.
  CTrafficTransforms m_transforms;

  uint32_t m_bConnecting;
  uint32_t m_bPumpWhileWaiting;

  uint32_t m_bCloseAllowed;
  uint32_t m_bServerClosed;
  uint32_t m_nAutoPlayRight;
  uint32_t m_bLeftGame;
  uint32_t m_bProcessRegistered;

  USER_STATUS m_userStatus;

  CWnd* m_pTipWnd;

  uint32_t m_nSubstitutePort;

  uint32_t m_bTunnelMode;
  uint32_t m_bTunnelAllowed;
  sockaddr_in m_serverAddr;

 protected:
  // Turns a connected handle into this connection: the linger, then every
  // event selected. FALSE (the handle closed, last error set) on failure.
  BOOL AttachConnected(SOCKET hSocket);
  // PM_SET_TRANSFORM: installs both transforms from the next byte each way.
  void InstallTransforms(const CQMMessage& msg);

 private:
  class CWaitHooks;
  friend class CWaitHooks;

  // Counts resets: a wait whose connection was reset meanwhile learns that
  // its slot is gone (it may already serve another wait).
  uint32_t m_nGeneration;
  // The last wait step gave up because the program is quitting.
  bool m_bQuitTaken;

  static WSADATA s_wsaData;
};
