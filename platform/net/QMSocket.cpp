/*
 * Runs one connection whose blocking waits keep pumping window messages, so handlers can re-enter
 * this object in the middle of almost any call. Incoming bytes go from OnReceive through Receive
 * and the transforms to the assembler; a finished message goes to a waiting slot in SendMsg or
 * else to OnMsg. Close and OnClose both end in ResetState, which clears the slots and raises a
 * generation counter. A wait that finds the counter changed must leave at once without touching
 * slots or depth, since these now belong to a new state.
 */
#include "platform/net/QMSocket.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/net/QMZip.h"
#include "platform/ui/QMMessageBox.h"
#include "res/resource.h"

namespace {

// Exit code of a process whose message handler threw.
const UINT DISPATCH_FAILED_EXIT_CODE = 10;
// SO_LINGER time set on every connection, so that LingerClose lets queued
// data go out.
const u_short LINGER_SECONDS = 5;

}  // namespace

// Filled by SocketInit; LingerClose and AttachConnected read the stack's version from it, so it
// has to run before any connection is made.
WSADATA CQMSocket::s_wsaData;

// The wait decisions of the wire core over this connection's clock, box,
// pump and sleep.
class CQMSocket::CWaitHooks : public IWaitHooks {
 public:
  explicit CWaitHooks(CQMSocket* pSocket) : m_pSocket(pSocket) {}
  uint32_t Now() override { return ::GetTickCount(); }
  int Ask(unsigned stringId, unsigned flags) override { return m_pSocket->ShowTextID(stringId, flags); }
  bool Pump() override {
    if (QMPumpMessage()) return true;
    // Remembered on the socket so that SendMsg can tell a quitting program from an ordinary
    // time-out when the wait step gives up.
    m_pSocket->m_bQuitTaken = true;
    return false;
  }
  void Sleep(unsigned milliseconds) override { ::Sleep(milliseconds); }

 private:
  CQMSocket* m_pSocket;
};

CQMSocket::CQMSocket()
    : m_bProxyEnabled(0),
      m_nSocksPort(0),
      m_nSocksVersion(0),
      m_nLogonEntries(0),
      m_pLogonEntries(NULL),
      m_nExtra1Length(0),
      m_pExtra1(NULL),
      m_nExtra2Length(0),
      m_pExtra2(NULL),
      m_nLogonStatus(0),
      m_bLogonStatusBit31(0),
      m_bShowMessages(1),
      m_hConnectThread(NULL),
      m_hConnectedSocket(INVALID_SOCKET),
      m_nCloseReason(0),
      m_pChatEx(NULL),
      m_pNoticeSink(NULL),
      m_nConnectState(0),
      m_pszTargetHost(NULL),
      m_nTargetPort(0),
      m_bNotifyOn(1),
      m_bPendingRead(0),
      m_asm(ZipUncompress),
      m_bClosing(0),
      m_nWaitDepth(0),
      m_bLogonBusy(0),
      m_bConnecting(0),
      m_bPumpWhileWaiting(1),
      m_bCloseAllowed(1),
      m_bServerClosed(0),
      m_nAutoPlayRight(0),
      m_bLeftGame(0),
      m_bProcessRegistered(0),
      m_pTipWnd(NULL),
      m_nSubstitutePort(0),
      m_bTunnelMode(0),
      m_bTunnelAllowed(0),
      m_nGeneration(0),
      m_bQuitTaken(false),
      m_pConnectJob(NULL) {
  std::memset(m_szSocksServer, 0, sizeof m_szSocksServer);
  std::memset(m_szSocksUser, 0, sizeof m_szSocksUser);
  std::memset(m_szSocksPassword, 0, sizeof m_szSocksPassword);
  std::memset(&m_userStatus, 0, sizeof m_userStatus);
  std::memset(&m_serverAddr, 0, sizeof m_serverAddr);
  m_wait.timeoutSeconds = 30;
  // The handle is still invalid here, so nothing is closed; the call only brings the remaining
  // state to its starting values.
  ResetState();
}

CQMSocket::~CQMSocket() { Close(); }

BOOL CQMSocket::SocketInit() { return AfxSocketInit(&s_wsaData); }

// -- state -------------------------------------------------------------------

void CQMSocket::ResetState() {
  // The qualified call bypasses this class's own Close, which would otherwise call back into this
  // method.
  if (m_hSocket != INVALID_SOCKET) CAsyncSocket::Close();
  m_nConnectState = 0;
  m_wait.lastError = NET_ERR_NEVER_CONNECTED;
  m_wait.declined = false;
  m_slots.Clear();
  m_bNotifyOn = 1;
  m_bPendingRead = 0;
  m_asm.Reset();
  m_bProxyEnabled = 0;
  m_nWaitDepth = 0;
  m_bLogonBusy = 0;
  m_transforms.Reset();
  // Tells every wait still on the stack that its slot and depth count are gone, even if a new
  // connection has been set up by the time it looks.
  ++m_nGeneration;
}

void CQMSocket::Close() {
  m_bCloseAllowed = 1;
  // While this is set, an OnClose arriving during the teardown returns early and does not start a
  // second close or a report.
  m_bClosing = 1;
  KillConnectThread();
  if (m_bTunnelMode) {
    // The handle belongs to the tunnel.
    Detach();
    m_tunnel.CloseAll();
    m_bTunnelMode = 0;
  }
  CSocket::Close();
  ResetState();
  m_bClosing = 0;
  // The member is cleared before the window is destroyed, so code run by the destruction cannot
  // reach the dying window through it.
  if (m_pTipWnd) {
    CWnd* pTip = m_pTipWnd;
    m_pTipWnd = NULL;
    pTip->DestroyWindow();
    delete pTip;
  }
}

void CQMSocket::OnClose(int nErrorCode) {
  if (m_bTunnelMode) {
    Detach();
    m_bTunnelMode = 0;
  }
  m_tunnel.CloseAll();
  m_bCloseAllowed = 1;
  m_wait.lastError = nErrorCode;
  // A Close already in progress finishes the work; only the error has been recorded.
  if (m_bClosing) return;
  if (m_bProcessRegistered) {
    // Cleared before the call so that a repeated close does not remove the registration twice.
    m_bProcessRegistered = 0;
    SetProcessRegistration(QMProgramFileName(), ::GetCurrentProcessId(), FALSE);
  }
  CSocket::OnClose(nErrorCode);
  // The reset forgets why the connection ended; the report and whoever
  // looks afterwards still need it.
  const bool declined = m_wait.declined;
  Close();
  m_wait.declined = declined;
  m_wait.lastError = nErrorCode;
  // Reported last, when the socket is already closed: a box pumps messages, and handlers running
  // under it then find a consistent, unconnected state.
  ReportError(nErrorCode);
}

void CQMSocket::LingerClose() {
  // On such a stack the socket stays attached and open, so the caller still has to Close it.
  if (s_wsaData.wHighVersion < 0x0200) {
    ::Sleep(2000);
    return;
  }
  // Event selection has to end first: Windows Sockets keeps a socket with selected events
  // non-blocking and refuses to switch it back.
  AsyncSelect(0);
  SOCKET s = Detach();
  if (s == INVALID_SOCKET) return;
  // In blocking mode closesocket waits for queued data up to the linger time set in
  // AttachConnected, five seconds, instead of returning at once.
  u_long nonBlocking = 0;
  ioctlsocket(s, FIONBIO, &nonBlocking);
  if (m_bTunnelMode) {
    // The handle is the tunnel's: it closes it with the others.
    m_tunnel.CloseAll();
    m_bTunnelMode = 0;
    return;
  }
  closesocket(s);
}

void CQMSocket::ReportError(int nError) {
  const unsigned id = ReportErrorStringId(nError, m_bShowMessages != 0, m_wait.declined);
  if (id) ShowTextID(id, MB_ICONEXCLAMATION);
}

int CQMSocket::ShowTextID(UINT nID, UINT nFlags) { return QMMessageBoxID(nID, nFlags, 0); }

// -- connecting --------------------------------------------------------------

BOOL CQMSocket::AttachConnected(SOCKET hSocket) {
  if (s_wsaData.wHighVersion >= 0x0200) {
    linger lg;
    lg.l_onoff = 1;
    lg.l_linger = LINGER_SECONDS;
    setsockopt(hSocket, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&lg), sizeof lg);
  }
  if (Attach(hSocket, allEvents)) return TRUE;
  // Read before closesocket, which may overwrite the thread's last error.
  m_wait.lastError = WSAGetLastError();
  // A tunnel's handle is closed with the tunnel.
  if (!m_bTunnelMode) closesocket(hSocket);
  return FALSE;
}


// -- notifications -----------------------------------------------------------

void CQMSocket::SuspendNotify() {
  // The flag is needed as well as the deselection, because a notice already queued can still be
  // delivered after AsyncSelect(0); OnReceive then only marks it pending.
  m_bNotifyOn = 0;
  if (m_hSocket != INVALID_SOCKET) AsyncSelect(0);
}

void CQMSocket::ResumeNotify() {
  // A second resume does nothing, so an already replayed read is not replayed again.
  if (m_bNotifyOn) return;
  m_bNotifyOn = 1;
  if (m_hSocket != INVALID_SOCKET) RearmNotify();
}

void CQMSocket::RearmNotify() {
  if (!m_bNotifyOn || m_hSocket == INVALID_SOCKET) return;
  AsyncSelect(allEvents);
  if (m_bPendingRead) {
    // Cleared before the replay, since OnReceive may run handlers that suspend notifications and
    // set the flag anew.
    m_bPendingRead = 0;
    OnReceive(0);
  }
  // The replay may have closed the socket or left a new read pending; the callee checks for both
  // itself.
  PostCloseIfEnded();
}

// A new selection of the events may forget an end that came while they were
// off (a reset seen meanwhile): with nothing left to read, a peek that finds
// the end posts the close notice, which then comes as the system's would.
void CQMSocket::PostCloseIfEnded() {
  if (!m_bNotifyOn || m_bPendingRead || m_hSocket == INVALID_SOCKET) return;
  DWORD waiting = 0;
  // Unread data comes first: its own read notice will deliver it, and announcing the end now would
  // lose it.
  if (IOCtl(FIONREAD, &waiting) && waiting) return;
  char probe = 0;
  // Peeking leaves a byte in the queue should one arrive just now. A result of 0 means an orderly
  // end, reported with error 0; a real error is passed on as the reason.
  const int got = ::recv(m_hSocket, &probe, 1, MSG_PEEK);
  int error = 0;
  if (got == SOCKET_ERROR) {
    error = WSAGetLastError();
    if (error == NET_WSAEWOULDBLOCK || error == NET_WSAEINPROGRESS) return;
  } else if (got != 0) {
    return;
  }
  PostNotice(FD_CLOSE, error);
}

// -- the byte stream ---------------------------------------------------------

int CQMSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  const int got = CSocket::Receive(lpBuf, nBufLen, nFlags);
  // Transforms run in place over exactly the bytes read, so a short read keeps their state in step
  // with the stream.
  if (got > 0 && !m_transforms.RunReceive(static_cast<uint8_t*>(lpBuf), static_cast<uint32_t>(got))) {
    OnClose(NET_ERR_SELF_CLOSE);
    // Set after OnClose, whose own socket calls could replace the value the caller sees.
    WSASetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  return got;
}

int CQMSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  // Without a send transform the caller's buffer goes straight out; the copy below exists because
  // transforms rewrite the bytes and the caller's data is const.
  if (!m_transforms.IsOn(CTrafficTransforms::kSend) || nBufLen <= 0)
    return m_bTunnelMode ? m_tunnel.Send(lpBuf, nBufLen, nFlags) : CSocket::Send(lpBuf, nBufLen, nFlags);
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(nBufLen)));
  if (!copy) {
    OnClose(NET_ERR_SELF_CLOSE);
    return 0;
  }
  std::memcpy(copy, lpBuf, static_cast<size_t>(nBufLen));
  if (!m_transforms.RunSend(copy, static_cast<uint32_t>(nBufLen))) {
    std::free(copy);
    OnClose(NET_ERR_SELF_CLOSE);
    return 0;
  }
  const int sent = m_bTunnelMode ? m_tunnel.Send(copy, nBufLen, nFlags) : CSocket::Send(copy, nBufLen, nFlags);
  std::free(copy);
  return sent;
}

void CQMSocket::OnReceive(int nErrorCode) {
  m_wait.lastError = nErrorCode;
  if (nErrorCode) {
    OnClose(nErrorCode);
    return;
  }
  if (!m_bNotifyOn) {
    m_bPendingRead = 1;
    return;
  }
  if (m_hSocket == INVALID_SOCKET) return;
  DWORD waiting = 0;
  if (!IOCtl(FIONREAD, &waiting)) {
    OnClose(WSAGetLastError());
    return;
  }
  // A notice without data can be a leftover, for instance when the bytes were already read
  // elsewhere. Selecting again renews the notices, and the peek catches an end that the new
  // selection might drop.
  if (waiting == 0) {
    AsyncSelect(0);
    AsyncSelect(allEvents);
    PostCloseIfEnded();
    return;
  }
  // Reading is capped by both sides: with 100 bytes wanted and 40 waiting it reads 40, with 12
  // wanted and 40 waiting it reads 12. The rest raises a new read notice, because recv enables the
  // next one.
  size_t want = m_asm.Wanted();
  if (want > waiting) want = waiting;
  if (want == 0) return;
  const int got = Receive(m_asm.Space(), static_cast<int>(want), 0);
  if (got == 0) {
    OnClose(WSAGetLastError());
    return;
  }
  if (got == SOCKET_ERROR) {
    if (m_hSocket == INVALID_SOCKET) return;  // a failed transform has closed the connection
    const int error = WSAGetLastError();
    if (error == NET_WSAEWOULDBLOCK || error == NET_WSAEINPROGRESS) return;
    OnClose(error);
    return;
  }
  switch (m_asm.Commit(static_cast<size_t>(got))) {
    case CMsgAssembler::ASSEMBLY_NEED_MORE:
      return;
    case CMsgAssembler::ASSEMBLY_COMPLETE:
      break;
    case CMsgAssembler::ASSEMBLY_NO_MEMORY:
      OnClose(m_wait.lastError);
      return;
    default:
      OnClose(NET_ERR_PROTOCOL);
      return;
  }
  // The assembler is free for the next message from here on: a handler that
  // pumps reads it re-entrantly.
  CQMMessage msg = m_asm.Take();
  // A message a waiter takes for itself ends here; one awaited with WAIT_FOR_ARRIVAL goes on to
  // OnMsg.
  if (m_slots.Offer(msg) == CWaitSlots::OFFER_TAKEN) return;
  // An exception must not travel through the window procedure that delivered the notice, so it is
  // logged and the process ends.
  try {
    OnMsg(msg);
  } catch (...) {
    g_LogFile.Log("【CQMSocket::OnReceive】处理消息(0x%08X)时发生异常，程序退出", msg.Id());
    ::ExitProcess(DISPATCH_FAILED_EXIT_CODE);
  }
}

int CQMSocket::ReceiveExact(void* lpBuf, int nCount, int nFlags) {
  if (m_hSocket == INVALID_SOCKET) return 0;
  const uint32_t wasOn = m_bNotifyOn;
  // Keeps OnReceive from taking bytes out of the stream that this loop is counting on.
  SuspendNotify();
  const uint32_t generation = m_nGeneration;
  ++m_nWaitDepth;
  uint8_t* p = static_cast<uint8_t*>(lpBuf);
  int left = nCount;
  uint32_t start = ::GetTickCount();
  int done = 0;
  for (;;) {
    if (left <= 0) {
      done = 1;
      break;
    }
    if (!WaitStep(&start, 1)) break;
    // The wait step pumps messages, so a handler may have closed the connection. The reset has
    // zeroed the depth, hence no decrement on this path.
    if (generation != m_nGeneration || m_hSocket == INVALID_SOCKET) return 0;  // reset meanwhile
    const int got = Receive(p, left, nFlags);
    // Short reads add up: for 8 bytes, a read of 3 leaves 5 to ask for on the next round.
    if (got > 0) {
      p += got;
      left -= got;
      continue;
    }
    if (generation != m_nGeneration) return 0;  // a failed transform has closed the connection
    const int error = got == 0 ? 0 : WSAGetLastError();
    if (got < 0 && (error == NET_WSAEWOULDBLOCK || error == NET_WSAEINPROGRESS)) continue;
    // An orderly end in the middle of the requested bytes counts as a reset, because the caller
    // cannot get the full count any more.
    m_wait.lastError = got == 0 ? NET_WSAECONNRESET : error;
    if (wasOn) ResumeNotify();
    --m_nWaitDepth;
    return 0;
  }
  --m_nWaitDepth;
  if (done && wasOn) ResumeNotify();
  return done;
}

// -- waiting -----------------------------------------------------------------

int CQMSocket::QMPumpMessage() {
  MSG msg;
  // An empty queue costs one millisecond of sleep, which keeps waiting loops from spinning.
  if (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
    ::Sleep(1);
    return 1;
  }
  const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
  if (got == 0) {
    // The quit belongs to the outer message loop.
    ::PostQuitMessage(static_cast<int>(msg.wParam));
    return 0;
  }
  if (got == -1) return 1;
  // Runs the library's translation first, so accelerators and dialog keys keep working during a
  // wait.
  CWinThread* pThread = AfxGetThread();
  if (!pThread || !pThread->PreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 1;
}

int CQMSocket::WaitStep(uint32_t* pStart, int bPump) {
  // Copied on each step, as a handler may change the flag while a wait is running.
  m_wait.messagesOn = m_bShowMessages != 0;
  CWaitHooks hooks(this);
  return ::WaitStep(m_wait, pStart, bPump != 0, hooks);
}

int CQMSocket::SendMsg(const void* pMsg, CQMMessage* pReply, uint32_t nReplyId) {
  if (!m_bTunnelMode && m_hSocket == INVALID_SOCKET) return 0;
  // During a logon, handlers run by the pump cannot slip other messages in between the request and
  // its reply.
  if (m_bLogonBusy) return 0;
  const uint8_t* msg = static_cast<const uint8_t*>(pMsg);
  // Without a message there is no id to derive the reply from, so a pure wait needs both a reply
  // argument and an explicit id.
  if (!msg && (!pReply || !nReplyId)) return 0;
  const uint32_t id = msg ? MsgId(msg) : 0;
  if (msg) {
    uint64_t total = 0;
    if (!MsgSendSizeOk(msg, &total)) {
      g_LogFile.Log("【CQMSocket::SendMsg】消息(0x%08X)共%u字节，超过发送上限", id, unsigned(total));
      ShowTextID(IDS_NET_MSG_TOO_LONG, MB_ICONINFORMATION);
      return 0;
    }
    const int sent = Send(msg, static_cast<int>(total), 0);
    if (sent == 0 || sent == SOCKET_ERROR) return 0;
  }
  if (!pReply) return 1;

  const bool arrivalOnly = pReply == WAIT_FOR_ARRIVAL;
  // With nReplyId 0 the awaited id is the request's with bit 31 set: 0x663 waits for 0x80000663.
  // The last argument says whether the slot keeps the message for this caller.
  const int slot = m_slots.Acquire(ExpectedReplyId(id, nReplyId), !arrivalOnly);
  // The request has already gone out and its reply could not be matched to this caller, so the
  // connection is ended.
  if (slot < 0) {
    g_LogFile.Log("【CQMSocket::SendMsg】等待回复(0x%08X)的位置已满，断开连接", ExpectedReplyId(id, nReplyId));
    OnClose(m_wait.lastError);
    return 0;
  }
  const bool logon = msg && IsLogonRequest(id);
  if (logon) m_bLogonBusy = 1;
  // Taken after sending, so it identifies the connection state in which the slot was acquired.
  const uint32_t generation = m_nGeneration;
  uint32_t start = ::GetTickCount();
  ++m_nWaitDepth;
  while (!m_slots.Received(slot)) {
    // A reset has cleared every slot (and the depth) already.
    if (generation != m_nGeneration) return 0;
    if (!m_bTunnelMode && m_hSocket == INVALID_SOCKET) {
      m_slots.Release(slot);
      if (logon) m_bLogonBusy = 0;
      --m_nWaitDepth;
      return 0;
    }
    // Cleared before every step, so a quit seen by an earlier or nested wait is not mistaken for
    // this one's.
    m_bQuitTaken = false;
    if (!WaitStep(&start, 1)) {
      // Slot, logon flag and depth are given back before OnClose. Its reset zeroes the unsigned
      // depth, and a decrement afterwards would wrap around.
      m_slots.Release(slot);
      if (logon) m_bLogonBusy = 0;
      --m_nWaitDepth;
      // A program that is quitting closed the connection itself: no box.
      if (!arrivalOnly) OnClose(m_bQuitTaken ? NET_ERR_SELF_CLOSE : m_wait.lastError);
      // Written after OnClose, which stores its own error in the same field. An arrival-only wait
      // leaves the connection open and reports just this code.
      m_wait.lastError = NET_ERR_WAIT_FAILED;
      WSASetLastError(NET_ERR_WAIT_FAILED);
      return 0;
    }
  }
  // The slot can look received because a newer wait reused it after a reset; releasing it then
  // would take that wait's reply.
  if (generation != m_nGeneration) return 0;
  CQMMessage reply = m_slots.Release(slot);
  if (!arrivalOnly) *pReply = std::move(reply);
  if (logon) m_bLogonBusy = 0;
  --m_nWaitDepth;
  return 1;
}

// -- platform messages -------------------------------------------------------

void CQMSocket::InstallTransforms(const CQMMessage& msg) {
  // A program that cannot be installed ends the connection, since the following bytes could not be
  // decoded.
  if (!m_transforms.Install(msg.Body(), msg.BodySize())) OnClose(NET_ERR_SELF_CLOSE);
}
