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
#include "platform/net/LaunchInfo.h"
#include "platform/net/LogonReply.h"
#include "platform/net/PlatformMessages.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/QMTunnel.h"
#include "platform/net/WireCore.h"
#include "platform/net/transform/TrafficTransforms.h"

class CQMChatEx;
class CWnd;
class CQMNoticeOverlay;

// The reply argument of SendMsg that waits for the reply's arrival only: the
// reply is dispatched through OnMsg as usual.
#define WAIT_FOR_ARRIVAL (reinterpret_cast<CQMMessage*>(1))

const uint32_t PM_SET_TRANSFORM = CTrafficTransforms::kSetTransformId;
// Client to server right after connecting through a port remap: u32 the
// port asked for, u32 0.
const uint32_t PM_REAL_PORT = 0x663;

// RegQueryValueEx of name under key into buffer (size bytes): 1 when it
// succeeded (the value was there and fit).
int QMRegQueryValue(HKEY hKey, LPCSTR lpszName, LPVOID lpBuffer, DWORD nSize);
// The registry under HKEY_CURRENT_USER as the connect path reads it.
const IRegValues& SystemRegValues();

struct CONNECT_JOB;

// Reads the launch block of the process's command line (13 or 14
// arguments) or of the mapping its one argument names into g_LaunchInfo;
// 1 filled, 0 not.
int QMGetLaunchInfo();

// The running program's file name without its folder ("VEKO.exe").
CString QMProgramFileName();

// The value the logon reply carries for the chat control (body offset 2).
extern uint16_t g_wLogonChatValue;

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
  // Opens the connection to host:port (dotted address or name) as the
  // platform's proxy settings say: the TCP connect on a worker thread while
  // this thread pumps messages (asking every time-out whether to keep
  // waiting), then the SOCKS handshake. 1 connected; on failure the error
  // has been reported. bShowMessages replaces the show-messages flag for
  // the call. A Close meanwhile (from a handler) ends it quietly with 0.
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

  // The logon (start-up calls it with the launch block's chair raised by
  // one): the exchange with the chair counted from 0, the chair raised
  // again. 1 logged on.
  int Logon();
  // Connects to the launch block's server, sends PM_LOGON and takes its
  // reply, with the wait dialog up meanwhile; notifications are off
  // afterwards. The out pointers may be null. 1 accepted; on failure the
  // user has been told why.
  int LogonExchange(LAUNCH_INFO* pInfo, uint32_t* pCount, const uint8_t** ppEntries, uint32_t* pLength1,
                    const uint8_t** ppBlock1, uint32_t* pLength2, const uint8_t** ppBlock2);

  // Requests of the platform layer (nothing is sent without a connection).
  void SendKeepAlive();
  int SendClientReady();
  // PM_LOGOFF, then the linger close and Close.
  void Logoff();
  // PM_EXIT_GAME and its reply (a local refusal when the wait fails).
  void ExitGame();
  int SendAdvertEvent(uint32_t nSelector, uint32_t nValue);
  // "IdleSecond" of the platform's shared key: seconds between keep-alives
  // (120 when missing).
  static DWORD QMGetIdleSecond();
  // Writes (on) or removes (off) the value lpszName = nValue under the
  // shared key's "Settings\MPID" and tells the portal's "switch window".
  static int SetProcessRegistration(LPCSTR lpszName, DWORD nValue, BOOL bOn);

  // Texts of the platform layer: boxes after closing the main window's
  // menus, and notices for the notice sink.
  static void CloseMenus();
  int ShowText(LPCSTR lpszText, UINT nFlags, int nSeconds);
  int ShowTextIDEx(UINT nID, UINT nFlags, int nSeconds);
  void AddNoticeText(LPCSTR lpszText);

  // Notifications: while off, read notices only set the pending-read flag.
  void SuspendNotify();
  void ResumeNotify();
  // Selects every event again, replays a pending read and posts the close
  // notice of an end that came meanwhile.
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
  // Posts the close notice when the connection has ended with nothing left
  // to read (notices on, no read pending).
  void PostCloseIfEnded();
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

  // The connect path (Connect's steps).
  // Fills the proxy fields from the platform's settings.
  void LoadProxySettings();
  // The handshakes on the attached socket, for the game's host and port.
  int Socks4Handshake(LPCSTR lpszHost, UINT nPort);
  int Socks5Handshake(LPCSTR lpszHost, UINT nPort);
  // Gives up a connect thread that still runs: it is left to end by itself
  // and closes what it made then (it is never terminated).
  void KillConnectThread();
  // The substitute port for nPort from the platform's language file, or 0.
  static UINT QMGetP80Port(UINT nPort);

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
  uint32_t m_bTunnelAllowed;  // off in the product: nothing sets it
  sockaddr_in m_serverAddr;
  CQMTunnel m_tunnel;

 protected:
  // Turns a connected handle into this connection: the linger, then every
  // event selected. FALSE (the handle closed, last error set) on failure.
  BOOL AttachConnected(SOCKET hSocket);
  // PM_SET_TRANSFORM: installs both transforms from the next byte each way.
  void InstallTransforms(const CQMMessage& msg);
  // The connect thread's entry and body: resolves and connects (or opens
  // the tunnel) for the job, which it shares with Connect.
  static DWORD WINAPI ConnectThreadProc(LPVOID lpParameter);
  static void ConnectWorker(CONNECT_JOB* pJob);

 private:
  class CWaitHooks;
  friend class CWaitHooks;
  class CPlatformHost;
  friend class CPlatformHost;

  // The accepted logon reply: its entries are used in place for the life
  // of the process.
  CQMMessage m_logonReply;

  // Counts resets: a wait whose connection was reset meanwhile learns that
  // its slot is gone (it may already serve another wait).
  uint32_t m_nGeneration;
  // The last wait step gave up because the program is quitting.
  bool m_bQuitTaken;
  // What the connect thread works on while it runs (shared with it).
  CONNECT_JOB* m_pConnectJob;

  static WSADATA s_wsaData;
};
