/*
 * Runs the popup in which the user draws again or stops, with a countdown that ends like the done
 * button. Show() loads the model, paints and starts the clock; the buttons and the timeout then
 * ask the model for an action, which Act() carries out on the window and on the prop use. Painting
 * goes to a back picture drawn from the model, so the model must change before Draw().
 */
#include "gamewnd/props/ItemDlgMopai.h"

#include "base/LogFile.h"

BEGIN_MESSAGE_MAP(CItemDlgMopai, CPropWnd)
  ON_WM_CREATE()
  ON_COMMAND(IDC_ITEMMOPAI_AGAIN, OnAgain)
  ON_COMMAND(IDC_ITEMMOPAI_DONE, OnCancel)
END_MESSAGE_MAP()

CItemDlgMopai::~CItemDlgMopai() {
  // Destroyed while the object is still a CItemDlgMopai, so messages sent during destruction still
  // reach this class's map.
  if (m_hWnd) DestroyWindow();
}

BOOL CItemDlgMopai::Create() { return CreatePopup("ItemDlgMopai"); }

int CItemDlgMopai::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemDlgMoPaiKeys& k = theme->ItemDlgMoPai;
  // Returning -1 from WM_CREATE makes the window's creation fail.
  if (CreateShaped(lpCreateStruct, "CItemDlgMopai", theme->Bitmap(TI_ITEMDLGMOPAI), k.rcWnd) == -1) return -1;
  if (!CreateButton(m_btnAgain, IDC_ITEMMOPAI_AGAIN, k.rcBtnAgain, theme->Bitmap(TI_ITEMDLGMOPAIAGAINBTN)) ||
      !CreateButton(m_btnDone, IDC_ITEMMOPAI_DONE, k.rcBtnOK, theme->Bitmap(TI_ITEMDLGMOPAIOKBTN)))
    return -1;
  return 0;
}

void CItemDlgMopai::Show(int seconds, uint32_t value, uint32_t param1, uint32_t param2, int allowed) {
  if (!m_hWnd) return;
  m_model.Show(seconds, value, param1, param2, allowed);
  MoveToTheme(m_pFrame->GetTheme()->ItemDlgMoPai.rcWnd);
  m_btnAgain.EnableWindow(TRUE);
  m_btnDone.EnableWindow(TRUE);
  ShowWindow(SW_SHOW);
  Draw();
  Invalidate(FALSE);
  StartCountdown(seconds);
}

void CItemDlgMopai::Act(const PROP_DRAW_ACTION& action, uint32_t currentProp) {
  if (action.bHide && m_hWnd) {
    KillTimer(1);
    ShowWindow(SW_HIDE);
  }
  // Finish comes before end when an action asks for both.
  if (action.bFinish && m_pUse) m_pUse->FinishPropUse(PROP_DRAW_AGAIN, action.nFlag);
  if (action.bEnd && m_pUse) m_pUse->EndPropUse(currentProp);
}

void CItemDlgMopai::OnAgain() {
  // Built before Again() advances the model, so the message carries the state the user acted on.
  const CMsgWriter msg = m_model.UseMessage(m_pFrame->GetLaunchChair(), m_pFrame->GetLaunchUserName(),
                                            m_pFrame->GetLaunchText());
  const PROP_DRAW_ACTION action = m_model.Again();
  if (!action.bSend) return;
  m_pFrame->ResetActionPanel();
  m_pFrame->SendGameMsg(msg.Data());
  // Makes the frame choose its cursor again without waiting for a real mouse move.
  if (CWnd* frame = m_pFrame->GetFrameWnd())
    m_pFrame->PostFrameMessage(WM_SETCURSOR, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame->m_hWnd)),
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  Draw();
  if (m_hWnd) Invalidate(FALSE);
  Act(action, 0);
}

void CItemDlgMopai::OnCancel() {
  // Read first, because FinishPropUse() in Act() runs before EndPropUse() needs the value.
  const uint32_t current = m_pUse ? m_pUse->GetCurrentProp() : 0;
  Act(m_model.Done(), current);
}

// The time is up: what "done" does.
void CItemDlgMopai::OnTimeUp() { OnCancel(); }

void CItemDlgMopai::ApplyTheme(CGameTheme* theme) {
  if (!theme) return;
  if (m_btnAgain.m_hWnd) m_btnAgain.SetBitmap(theme->Bitmap(TI_ITEMDLGMOPAIAGAINBTN), 4, 0, 250);
  if (m_btnDone.m_hWnd) m_btnDone.SetBitmap(theme->Bitmap(TI_ITEMDLGMOPAIOKBTN), 4, 0, 250);
  Draw();
}

void CItemDlgMopai::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeItemDlgMoPaiKeys& k = theme->ItemDlgMoPai;
  DrawBackground(theme->Bitmap(TI_ITEMDLGMOPAI), k.rcWnd);
  DrawNumber(k.ptBuffer.x, k.ptBuffer.y, m_model.Remaining(), PROP_NUMBER_COLOUR);
  if (m_model.m_time.Shows()) DrawNumber(k.ptTime.x, k.ptTime.y, m_model.m_time.Seconds(), PROP_NUMBER_COLOUR);
}
