// The table window's three prop windows: the information, confirmation and
// draw windows, made hidden for the table and kept to the frame's end,
// shown from the prop messages, cancelled by the frame's own actions and
// re-skinned with the theme. They report to the props object.
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "client/GameMsgView.h"
#include "gamewnd/props/Item.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "gamewnd/props/ItemFindInfo.h"

namespace {

// The object and its window can end separately, so a pointer alone does not prove that there is a
// window to call.
template <class W>
bool Live(W* w) {
  return w && ::IsWindow(w->m_hWnd);
}

// Keeps a live window and replaces an object whose window is gone. On failure w is NULL, so a
// later call tries again.
template <class W>
bool MakeWindow(W*& w, CMainFrame* frame, CItem* item) {
  if (Live(w)) return true;
  delete w;
  w = new W(frame);
  if (!w->Create()) {
    delete w;
    w = NULL;
    return false;
  }
  // The props object is handed over at creation only; a window that is already live keeps the one
  // it was given.
  w->SetPropUse(item);
  return true;
}

// The window is destroyed while its C++ object still exists, so the closing messages find their
// handler.
template <class W>
void DeleteWindow(W*& w) {
  if (Live(w)) w->DestroyWindow();
  delete w;
  w = NULL;
}

}  // namespace

// Can be called again at any time: the chain stops at the first failure, and windows already made
// stay for the next attempt. The show methods below call it first, so they may use the pointers
// unchecked after TRUE.
BOOL CMainFrame::CreatePropWindows() {
  if (!m_hWnd) return FALSE;
  if (MakeWindow(m_pItemFindInfo, this, m_pItem) && MakeWindow(m_pItemYesno, this, m_pItem) &&
      MakeWindow(m_pItemMopai, this, m_pItem))
    return TRUE;
  g_LogFile.Log("【CMainFrame::CreatePropWindows】a prop window could not be made");
  return FALSE;
}

void CMainFrame::DeletePropWindows() {
  DeleteWindow(m_pItemFindInfo);
  DeleteWindow(m_pItemYesno);
  DeleteWindow(m_pItemMopai);
}

CItemDlgYesno* CMainFrame::GetPropConfirmWnd() { return Live(m_pItemYesno) ? m_pItemYesno : NULL; }

// The message is read before any window is made, so an unreadable one changes nothing. The
// contents are set before the window appears.
void CMainFrame::ShowPropFindInfo(const CQMMessage& msg) {
  PROP_FIND_INFO_MSG info;
  if (!ReadGameMsg(msg, GetPlayerCount(), &info)) return;
  if (!CreatePropWindows()) return;
  m_pItemFindInfo->SetInfo(info);
  m_pItemFindInfo->Show(20);
}

void CMainFrame::ShowConfirmWindow(int seconds, int tiles) {
  if (CreatePropWindows()) m_pItemYesno->Show(seconds, tiles);
}

void CMainFrame::ShowPropDrawChoice(int seconds, int value, int param1, int param2) {
  if (!CreatePropWindows()) return;
  m_pItemMopai->Show(seconds, uint32_t(value), uint32_t(param1), uint32_t(param2), 2);
}

void CMainFrame::SetDrawChoiceFinished(int finished) {
  if (Live(m_pItemMopai)) m_pItemMopai->SetFinishFlag(finished);
}

// Hidden windows are passed over, so no cancel is reported for a question that was not on screen.
// The information window asks nothing and is left alone.
void CMainFrame::CancelPropWindows() {
  if (Live(m_pItemYesno) && m_pItemYesno->IsWindowVisible()) m_pItemYesno->Cancel();
  if (Live(m_pItemMopai) && m_pItemMopai->IsWindowVisible()) m_pItemMopai->Cancel();
}

void CMainFrame::ApplyThemeToPropWindows(CGameTheme* theme) {
  if (Live(m_pItemFindInfo)) m_pItemFindInfo->ApplyTheme(theme);
  if (Live(m_pItemYesno)) m_pItemYesno->ApplyTheme(theme);
  if (Live(m_pItemMopai)) m_pItemMopai->ApplyTheme(theme);
}
