// The table window's services to everything below it: the launch block's
// and the application's values, sounds, tips, tools, animations and the
// profile.
#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "client/ClientTile.h"
#include "client/GameTheme.h"
#include "gamewnd/dialogs/DlgConfig.h"
#include "gamewnd/dialogs/DlgExit.h"
#include "platform/net/LaunchInfo.h"
#include "platform/services/QMUtil.h"
#include "platform/services/ResourceIdentity.h"
#include "res/version.h"

const char* CMainFrame::GetVersionText() { return g_szVersion; }
const char* CMainFrame::GetLaunchText() { return g_LaunchInfo.szUserText; }
const char* CMainFrame::GetUserId() { return g_LaunchInfo.szUserId; }
bool CMainFrame::IsLookOn() { return theApp.m_bLookOn != 0; }
bool CMainFrame::GetLaunchLastFlag() { return theApp.m_bQuietStart != 0; }
int CMainFrame::GetLaunchChair() { return int(g_LaunchInfo.nChair); }
const char* CMainFrame::GetLaunchUserName() { return g_LaunchInfo.szUserId; }
int CMainFrame::GetPlayerCount() { return int(theApp.m_nLogonPlayers); }
int CMainFrame::GetGameId(int mode) { return int(CMahJongApp::GetGameId(mode)); }
// The platform's notices are shown by the socket itself until the table
// keeps them.
const char* CMainFrame::GetNoticeText() { return ""; }


// Without a window both results are 0. They are written in either case, so neither pointer may be
// null.
void CMainFrame::GetWindowSize(int* width, int* height) {
  CRect r(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&r);
  *width = r.Width();
  *height = r.Height();
}

// Posted, not sent: the call returns before the message is handled, so lParam must not point to
// something that ends with the caller. Without a window the message is dropped.
void CMainFrame::PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) {
  if (m_hWnd) ::PostMessageA(m_hWnd, msg, WPARAM(wParam), LPARAM(lParam));
}

// A null text hides the tip, and the other arguments are then ignored.
void CMainFrame::ShowTip(const char* text, int atCursor, int showTimeMs, int clickHides) {
  if (!m_pGeneralTip || !m_pGeneralTip->m_hWnd) return;
  if (!text) {
    m_pGeneralTip->Hide();
    return;
  }
  // A time of 0 stands for the default: 0 becomes 6000 ms, while 2500 stays 2500.
  m_pGeneralTip->SetShowTime(showTimeMs == 0 ? 6000 : showTimeMs);
  POINT at = {GetTheme()->Item.ptTipPos.x, GetTheme()->Item.ptTipPos.y};
  if (atCursor == 1) {
    ::GetCursorPos(&at);
    // The cursor comes in screen coordinates and is turned into this window's own. Only the value
    // 1 replaces the theme's point.
    ScreenToClient(&at);
  }
  m_pGeneralTip->SetClickHides(clickHides);
  m_pGeneralTip->SetAtCursor(atCursor);
  m_pGeneralTip->ShowTip(text, at.x, at.y, at.x, at.y, 0);
}

void CMainFrame::ShowFanHelperButton(int show) {
  CSkinButton& b = m_aButton[BTN_FAN_HELPER];
  if (b.m_hWnd) b.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// The tool calls all go to the application's one tooltip object, so they don't depend on this
// window's handle.
void CMainFrame::AddTool(HWND wnd, const char* text, HWND notify) { theApp.m_ToolTip.AddTool(wnd, text, notify); }
void CMainFrame::AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify) {
  theApp.m_ToolTip.AddToolRect(wnd, id, rect, text, notify);
}
void CMainFrame::UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify) {
  theApp.m_ToolTip.UpdateTool(wnd, id, rect, picture, notify);
}
void CMainFrame::RemoveWindowTools(HWND wnd, int id) { theApp.m_ToolTip.RemoveWindowTools(wnd, id); }

void CMainFrame::SaveSettings(const SETTINGS_RECORD* settings) {
  if (!settings) return;
  // The caller may pass m_settings itself, after changing it in place; then only the save is left
  // to do.
  if (settings != &m_settings) m_settings = *settings;
  theApp.SaveSettings(&m_settings);
}

// Returns the number of bytes copied, without the closing zero. A longer value is cut to size - 1:
// ten characters into a buffer of 8 give 7 bytes and the result 7. A null section or default
// counts as an empty string.
int CMainFrame::GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) {
  if (!out || size <= 0) return 0;
  const CString v = theApp.GetProfileString(section ? section : "", entry, def ? def : "");
  // This points into v's own buffer, so v has to live until the copy is done.
  const char* text = v;
  size_t n = std::strlen(text);
  if (n > size_t(size - 1)) n = size_t(size - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
  return int(n);
}

int CMainFrame::WriteProfileText(const char* section, const char* entry, const char* value) {
  return theApp.WriteProfileString(section ? section : "", entry, value);
}

INT_PTR CMainFrame::RunExitDialog() {
  CDlgExit dialog(10, this);
  return dialog.DoModal();
}

// The settings button: the config dialog on a copy of the record.
void CMainFrame::OnConfig() {
  // Cancelling returns before anything is copied back, so m_settings and the stored profile keep
  // their old values.
  SETTINGS_RECORD edited = m_settings;
  CDlgConfig dialog(&edited, this, IsLookOn());
  if (dialog.DoModal() != IDOK) return;
  // Compared before the assignment below, after which both records would be equal and a changed
  // language would never be sent.
  if (edited.Language != m_settings.Language) SendPlayerOption(PLAYER_OPTION_SOUND_SCHEME, edited.Language);
  m_settings = edited;
  theApp.SaveSettings(&m_settings);
}
