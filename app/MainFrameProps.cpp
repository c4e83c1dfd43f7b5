// The table window's props: the props object made with the window, the
// prop service started when the server enables props, its bar placed and
// painted, the prop messages handed on, the prop cursor, and props
// switched off when the service fails (the game goes on).
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "gamewnd/props/Item.h"

void CMainFrame::CreatePropsObject() {
  if (!m_pItem) m_pItem = new CItem(this);
}

void CMainFrame::DeletePropsObject() {
  delete m_pItem;
  m_pItem = NULL;
}

void CMainFrame::EnableProps(int on) {
  if (!on || !m_pItem) return;
  if (!m_pItem->InitService()) return;
  m_pItem->ApplyLayout();
  const ThemeRect& bar = GetTheme()->MainWnd.rcMagicBar;
  m_bPropsEnabled = m_pItem->CreateBar(bar.left, bar.top, bar.right, bar.bottom, IsLookOn());
  InvalidateRect(NULL, FALSE);
}

bool CMainFrame::HandToProps(const CQMMessage& msg) { return !m_pItem || m_pItem->HandMessage(msg); }

void CMainFrame::DisableProps() {
  if (m_pItem) m_pItem->SwitchOff("CMainFrame::DisableProps");
  m_bPropsEnabled = false;
  if (m_hWnd) InvalidateRect(NULL, FALSE);
}

// A reply of mode 1: the confirmation window sends the use, not the props
// object by itself.
void CMainFrame::ShowPropConfirm(int seconds, int tiles) {
  if (m_pItem) m_pItem->SetAutoSend(0);
  ShowConfirmWindow(seconds, tiles);
}

void CMainFrame::ResetPropEffects() {
  if (m_pItem) m_pItem->ResetTargetEffects();
}

void CMainFrame::ResetPropStates() {
  if (m_pItem) m_pItem->ResetPropStates();
}

void CMainFrame::MarkPropUsed(int prop, int state) {
  if (m_pItem) m_pItem->SetPropState(static_cast<uint32_t>(prop), state);
}

int CMainFrame::GetTargetEffectCount(int screenSeat) {
  return m_pItem ? m_pItem->GetTargetEffectCount(screenSeat) : 0;
}

int CMainFrame::GetTargetEffect(int screenSeat, int index) {
  return m_pItem ? m_pItem->GetTargetEffect(screenSeat, index) : -1;
}

void CMainFrame::PaintPropsBar(CDC* dc) {
  if (m_pItem && m_bPropsEnabled && !m_pItem->DrawBar(dc->m_hDC)) DisableProps();
}

BOOL CMainFrame::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (m_pItem && m_pItem->ApplyCursor()) return TRUE;
  return CFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}
