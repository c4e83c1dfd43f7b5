// The table window's buttons that act on the game: ready, pass, win, kong,
// extra time, auto-play and the score board.
#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "base/LogFile.h"
#include "client/ClientPlayer.h"
#include "client/GameMsgBuild.h"
#include "client/MahJongClient.h"
#include "client/MeldChoice.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "platform/ui/QMMessageBox.h"
#include "res/resource.h"

namespace {
bool IsKongType(int type) { return type == MELD_KONG || type == MELD_CONCEALED_KONG; }
}  // namespace

void CMainFrame::OnReady() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  CMsgWriter ready = BuildReady(uint32_t(game->GetOwnSeat()), m_settings.Watchable, uint32_t(game->m_nFanVersion),
                                uint32_t(game->m_nFanChecksum));
  SendGameMsg(ready.Data());
  ResetAwardWnd();
}

void CMainFrame::OnPass() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  CSkinButton& pass = m_aButton[BTN_PASS];
  if (game->m_nOpSerial == 0) {
    if (pass.m_hWnd) pass.ShowWindow(SW_HIDE);
    return;
  }
  if (game->m_nOpFlags & OP_OWN_TURN) {
    // Passing on the own turn's kong: the offer closes here, nothing is sent.
    if (pass.m_hWnd) pass.ShowWindow(SW_HIDE);
    {
      CSpriteLock lock(this);
      for (int i = 0; i < m_nChoiceCount && i < 5; ++i)
        if (m_apMeldChoice[i] && IsKongType(m_apMeldChoice[i]->m_nType)) m_apMeldChoice[i]->m_bActive = 0;
    }
    ResetKongButton();
    if (m_aButton[BTN_KONG].m_hWnd) m_aButton[BTN_KONG].ShowWindow(SW_HIDE);
    Invalidate(LAYER_SCENE);
    return;
  }
  CMsgWriter reply = BuildPass(uint32_t(game->GetOwnSeat()), game->m_nOpSerial);
  SubmitAction(reply.Data());
  Invalidate(LAYER_SCENE);
}

void CMainFrame::OnWinButton() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  CancelPropWindows();
  if (CMahJongClientPlayer* own = game->Seat(game->GetOwnSeat())) own->ClearMarks();
  HAND_INFO hand;
  std::memset(&hand, 0, sizeof hand);
  game->FillHandRecord(&hand);
  CMsgWriter win(GM_WIN);
  game->BuildWinMessage(&hand, &win);
  if (win.Ok()) SubmitAction(win.Data());
}

void CMainFrame::OnKongButton() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  CSkinButton& kong = m_aButton[BTN_KONG];
  if (kong.m_hWnd) {
    kong.EnableWindow(FALSE);
    kong.ShowWindow(SW_HIDE);
  }
  if (game->m_nOpSerial == 0) return;
  // The kong is then chosen by a click on its overlay.
  {
    CSpriteLock lock(this);
    for (int i = 0; i < m_nChoiceCount && i < 5; ++i)
      if (m_apMeldChoice[i] && IsKongType(m_apMeldChoice[i]->m_nType)) m_apMeldChoice[i]->Enable();
  }
  Invalidate(LAYER_SCENE);
}

void CMainFrame::OnExtraTimeRequest() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  CMsgWriter request = BuildExtraTimeRequest(uint32_t(game->GetOwnSeat()));
  SendGameMsg(request.Data());
  // Until the reply says how many requests are left.
  EnableButton(BTN_EXTRA_TIME, 0);
}

void CMainFrame::OnAutoPlay() {
  CMahJongClient* game = GetGame();
  if (!game) return;
  if (!(theApp.m_GameSocket.m_nAutoPlayRight & 1)) {
    QMMessageBoxID(IDS_AUTOPLAY_NOT_ALLOWED, MB_ICONEXCLAMATION, 10);
    return;
  }
  CancelPropWindows();
  CMahJongPlayer* own = game->GetOwnPlayer();
  const uint16_t state = own && (own->m_dwFlags & PLAYER_FLAG_AUTOPLAY) ? 0 : 1;
  char id[20] = {0};
  std::snprintf(id, sizeof id, "%s", own ? own->m_szUserId : "");
  CMsgWriter request = BuildAutoPlay(state, id);
  SendGameMsg(request.Data());
  // The server's reply enables it again.
  EnableButton(BTN_AUTOPLAY, 0);
}

void CMainFrame::OnScoreBoard() {
  if (!m_pScoreWnd || !m_pScoreWnd->m_hWnd) return;
  CString title;
  title.LoadString(IDS_SCORE_BOARD_TITLE);
  HWND named = title.IsEmpty() ? NULL : ::FindWindowA(NULL, title);
  const bool result = m_pResultWnd && m_pResultWnd->m_hWnd;
  if (m_pScoreWnd->IsWindowVisible()) {
    m_pScoreWnd->ShowWindow(SW_HIDE);
    if (m_bResultHiddenByScore && result) m_pResultWnd->ShowWindow(SW_SHOWNOACTIVATE);
    m_bResultHiddenByScore = false;
  } else {
    m_pScoreWnd->Show();
    if (result && m_pResultWnd->IsWindowVisible() && named) {
      m_pResultWnd->ShowWindow(SW_HIDE);
      m_bResultHiddenByScore = true;
    }
  }
  if (named) ::SetWindowPos(named, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
