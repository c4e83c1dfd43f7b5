// The table window's small services: sound schemes for the listen mode, the
// player-option message, web pages, the fan-helper and leave commands, and
// the screen's display change.
#include <cstring>

#include "app/FrameAnim.h"
#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "client/GameMsgBuild.h"
#include <shellapi.h>

namespace {
const int COMMAND_REFRESH_PLAYERS = -100;
const size_t WEB_ADDRESS_SIZE = sizeof(((CMainFrame*)nullptr)->m_aszWebAddress[0]);

// Opens an address in the user's browser, when it is a web address.
void OpenAddress(const char* address) {
  const std::string url = SafeWebAddress(address, WEB_ADDRESS_SIZE);
  if (url.empty()) {
    if (address && address[0]) g_LogFile.Log("【CMainFrame】not a web address: not opened");
    return;
  }
  ::ShellExecuteA(NULL, "open", url.c_str(), NULL, NULL, SW_SHOWNORMAL);
}
}  // namespace

void CMainFrame::MapSoundScheme(int group, int id, uint32_t* scheme) { ::MapSoundScheme(m_settings, group, id, scheme); }

void CMainFrame::SendPlayerOption(int code, int value) {
  const CMsgWriter msg = BuildPlayerOption(uint32_t(GetLaunchChair() % 4), uint32_t(code), uint32_t(value));
  if (msg.Ok()) SendGameMsg(msg.Data());
}

void CMainFrame::SetWebAddress(int index, const char* address) {
  if (index < 1 || index > 3 || !address) return;
  char* slot = m_aszWebAddress[index - 1];
  // Kept as given (cut to the field); only a web address is ever opened.
  const size_t n = strnlen(address, WEB_ADDRESS_SIZE - 1);
  std::memcpy(slot, address, n);
  slot[n] = 0;
}

void CMainFrame::OpenWebPage1() { OpenAddress(m_aszWebAddress[0]); }
void CMainFrame::OpenWebPage2() { OpenAddress(m_aszWebAddress[1]); }
void CMainFrame::OnWebPage3() { OpenAddress(m_aszWebAddress[2]); }

void CMainFrame::OnFanHelperButton() {
  OnFanHelper(1);
  ShowFanHelperButton(0);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = int(short(LOWORD(wParam)));
  if (id == COMMAND_REFRESH_PLAYERS)
    RefreshPlayerList();
  else if (id == FRAME_CMD_LEAVE)
    PostMessage(WM_CLOSE);
  return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM) {
  // Reading stops while the table is refitted; a pause that ran before
  // (an animation holding the messages back) is kept.
  const bool reading = theApp.m_GameSocket.IsNotifyOn() != 0;
  if (reading) SetNetworkPause(0);
  static const uint32_t clocks[] = {ANIM_KIND_TURN_CLOCK, ANIM_KIND_WAIT_CLOCK};
  m_canvas.RemoveAllExcept(clocks, 2);
  // Shown (also from the task bar), then back at the table's own size,
  // fitted to the new screen.
  ShowWindow(SW_SHOWMAXIMIZED);
  if (IsZoomed()) ShowWindow(SW_RESTORE);
  FitToTheme();
  if (reading) SetNetworkPause(1);
  return 1;
}
