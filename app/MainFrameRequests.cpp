// The table window's exchange dialog, the players found by name and their
// values in the chat control's list.
#include "app/MahJongApp.h"
#include "app/MainFrame.h"

#include <commctrl.h>

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"
#include "client/MahJongClient.h"
#include "gamewnd/dialogs/DlgExchange.h"

// Looks through the first seats only, as many as the smallest of the logon count, the game's
// player count and 4: with 3 logged on and a count of 4, seats 0 to 2. Empty seats are skipped.
// Null means no game, a null name or no match.
CMahJongPlayer* CMainFrame::FindPlayerByName(const char* name) {
  CMahJongClient* game = GetGame();
  if (!game || !name) return nullptr;
  const int n = int(theApp.m_nLogonPlayers) < game->m_nPlayerCount ? int(theApp.m_nLogonPlayers) : game->m_nPlayerCount;
  for (int i = 0; i < n && i < 4; ++i) {
    CMahJongPlayer* p = game->m_apPlayer[i];
    char id[21];
    if (!p) continue;
    // All 20 bytes are copied and byte 20 is set to zero, so an id that fills the field still ends
    // as a string.
    std::memcpy(id, p->m_szUserId, 20);
    id[20] = 0;
    if (GbkCompareNoCase(id, name) == 0) return p;
  }
  return nullptr;
}

// The score-column flag picks the way: without it the chat control takes the money as a number,
// with it the text is written straight into the list window.
void CMainFrame::RefreshPlayerList() {
  CMahJongClient* game = GetGame();
  if (!m_chat.m_hWnd || !game) return;
  const bool column = (game->m_tableInfo.nFlags & TABLE_FLAG_SCORE_COLUMN) != 0;
  HWND list = column ? HWND(LONG_PTR(m_chat.GetListWindow())) : NULL;
  for (int i = 0; i < game->m_nPlayerCount && i < 4; ++i) {
    const CMahJongPlayer* p = game->m_apPlayer[i];
    if (!p) continue;
    char id[21];
    std::memcpy(id, p->m_szUserId, 20);
    id[20] = 0;
    if (!column) {
      m_chat.SetUserValue(id, long(p->m_nMoney));
      continue;
    }
    if (!list || !::IsWindow(list)) continue;
    LVFINDINFOA find = {};
    find.flags = LVFI_STRING;
    find.psz = id;
    // Starting after row -1 includes the first row; a player without a row is passed over.
    const int row = int(::SendMessageA(list, LVM_FINDITEMA, WPARAM(-1), LPARAM(&find)));
    if (row < 0) continue;
    char money[21];
    std::snprintf(money, sizeof money, "%d", p->m_nMoney);
    LVITEMA item = {};
    // Subitems count from 0, so 3 is the fourth column.
    item.iSubItem = 3;
    item.pszText = money;
    ::SendMessageA(list, LVM_SETITEMTEXTA, WPARAM(row), LPARAM(&item));
  }
}

void CMainFrame::RefreshPlayerFlags() {
  CMahJongClient* game = GetGame();
  if (!m_chat.m_hWnd || !game) return;
  for (int i = 0; i < int(theApp.m_nLogonPlayers) && i < game->m_nPlayerCount && i < 4; ++i) {
    const CMahJongPlayer* p = game->m_apPlayer[i];
    if (!p) continue;
    char id[21];
    std::memcpy(id, p->m_szUserId, 20);
    id[20] = 0;
    m_chat.UpdateRow(id, long(p->m_nBalance2));
  }
}

void CMainFrame::DoExchangeDialog() {
  CDlgExchange dialog(this, this);
  dialog.DoModalWithRate(m_nExchangeValue);
}
