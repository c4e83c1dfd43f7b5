// The table window's exchange and charge: the platform's offers run their
// dialogs, the notice gives the exchange dialog its text and rate; and the
// chat control's list of the table's players.
#include "app/MahJongApp.h"
#include "app/MainFrame.h"

#include "base/LogFile.h"
#include "gamewnd/dialogs/DlgCharge.h"
#include "gamewnd/dialogs/DlgExchange.h"
#include "platform/net/LaunchInfo.h"
#include "platform/net/QMSocket.h"
#include "res/resource.h"

void CMainFrame::SetExchangeNotice(const char* text) { m_strNoticeText = text ? text : ""; }

const char* CMainFrame::GetNoticeText() { return m_strNoticeText.c_str(); }

// Modal over the table; the dialogs send their answers themselves.
void CMainFrame::RunExchangeDialog(const CQMMessage& offer) {
  CDlgExchange dialog(this);
  dialog.DoModalForOffer(&offer);
}

void CMainFrame::RunChargeDialog(const CQMMessage& offer) {
  CDlgCharge dialog(this);
  dialog.DoModalWithOffer(&offer);
}

void CMainFrame::DoExchangeDialog() {
  CDlgExchange dialog(this);
  dialog.DoModalWithRate(ExchangeRate());
}

void CMainFrame::InitChatList(int firstColumn, int secondColumn) {
  if (!m_chat.m_hWnd) return;
  CHAT_LIST_OWNER owner = {};
  owner.pszChatText = g_LaunchInfo.szChatText;
  owner.wChatValue = g_LaunchInfo.wChatValue;
  owner.pszUserId = g_LaunchInfo.szUserId;
  owner.pszUserText = g_LaunchInfo.szUserText;
  owner.pszColumn3 = g_LaunchInfo.szColumn3;
  owner.dwColumn4 = g_LaunchInfo.dwColumn4;
  owner.pszRowText = g_LaunchInfo.szLogonText2;
  owner.wLogonValue = g_wLogonChatValue;
  // A watcher's own row names the player watched.
  const char* watched = IsLookOn() && theApp.m_szWatchedName[0] ? theApp.m_szWatchedName : NULL;
  try {
    QMInitChatList(&m_chat, owner, UINT(firstColumn), UINT(secondColumn), watched);
  } catch (COleDispatchException* e) {
    g_LogFile.Log("【CMainFrame::InitChatList】the chat control refused the player list (0x%08lX)",
                  static_cast<unsigned long>(e->m_scError));
    e->Delete();
  }
  // The connection's score lists go to this control from now on.
  theApp.m_GameSocket.m_pChatEx = &m_chat;
}
