/*
 * Keeps a window on an open connection and ties its life to the socket's events. Creation
 * registers the handlers and starts a one-second timer that counts up to each keep-alive. A lost
 * connection and the user's close both pass through OnClose, which may refuse; otherwise the
 * window is destroyed, and OnDestroy stops the timer and clears the handlers. The socket pointer
 * is used unchecked, so it must be valid before creation and outlast the window.
 */
#include "app/PlainFrame.h"

#include <cstdio>

#include "base/LogFile.h"
#include "client/GameSocket.h"
#include "platform/net/LaunchInfo.h"

namespace {
const UINT_PTR KEEP_ALIVE_TIMER = 2;
const UINT KEEP_ALIVE_TICK_MS = 1000;
}  // namespace

BEGIN_MESSAGE_MAP(CPlainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CPlainFrame::CPlainFrame(CGameSocket* pSocket)
    : m_pSocket(pSocket), m_nTimer(0), m_nIdleSeconds(0), m_nTicks(0) {}

BOOL CPlainFrame::CreateFrame(int nWidth, int nHeight) {
  const CRect rect(0, 0, nWidth, nHeight);
  return Create(NULL, "VEKO", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, rect);
}

int CPlainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  GAME_SOCKET_HANDLERS handlers;
  handlers.pOwner = this;
  // The handler captures this object, which is why OnDestroy has to replace the registration.
  handlers.onConnectionClosed = [this](uint32_t reason) { OnConnectionLost(reason); };
  handlers.onDefault = [](const CQMMessage& msg) {
    g_LogFile.Log("【CPlainFrame】游戏消息(0x%08X，%u字节)无人处理，丢弃", msg.Id(), unsigned(msg.BodySize()));
  };
  m_pSocket->Register(handlers);
  m_nIdleSeconds = CQMSocket::QMGetIdleSecond();
  m_nTimer = SetTimer(KEEP_ALIVE_TIMER, KEEP_ALIVE_TICK_MS, NULL);
  return 0;
}

void CPlainFrame::OnTimer(UINT nIDEvent) {
  if (nIDEvent != KEEP_ALIVE_TIMER) return;
  // With an idle time of 30, ticks 1 to 29 return here and the 30th sends and starts over. A value
  // of 0 or 1 sends on each tick.
  if (++m_nTicks < m_nIdleSeconds) return;
  m_nTicks = 0;
  m_pSocket->SendKeepAlive();
}

void CPlainFrame::OnConnectionLost(uint32_t nReason) {
  g_LogFile.Log("【CPlainFrame】connection closed (reason %u)", unsigned(nReason));
  // Zeroing the id after the kill keeps OnDestroy from killing the timer a second time.
  if (m_nTimer) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
  // Posted, so the socket's callback returns before the window closes.
  if (m_hWnd) PostMessage(WM_CLOSE);
}

void CPlainFrame::OnClose() {
  // While the server forbids it, a close request is dropped.
  if (!m_pSocket->m_bCloseAllowed) return;
  // The server let the user go, or the user leaves an open table: log off
  // (nothing is sent without a connection).
  const bool open = m_pSocket->m_hSocket != INVALID_SOCKET;
  if (m_pSocket->m_bServerClosed || (open && !m_pSocket->m_bLeftGame)) m_pSocket->Logoff();
  DestroyWindow();
}

void CPlainFrame::OnDestroy() {
  if (m_nTimer) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
  // The socket outlives the window: nothing of it may reach this object.
  m_pSocket->Register(GAME_SOCKET_HANDLERS());
  CFrameWnd::OnDestroy();
}

void CPlainFrame::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  char text[160];
  std::snprintf(text, sizeof text, "%s    %s:%u    %s", g_LaunchInfo.szUserId, g_LaunchInfo.szServerHost,
                unsigned(g_LaunchInfo.wServerPort),
                m_pSocket->m_hSocket != INVALID_SOCKET ? "已连接" : "未连接");
  dc.DrawText(text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
