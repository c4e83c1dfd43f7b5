// The table window's own windows: those of the table's set-up (avatars,
// meld-choice overlays, result window, score board, fan helper) and of its
// creation (multiple-score choice, award, win/fail list), their layout,
// theme, painting and destruction, and the frame services that drive them.
#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/SoundObjectCalls.h"
#include "base/LogFile.h"
#include "base/QMMessage.h"
#include "client/GameMsgView.h"
#include "client/GameTheme.h"
#include "client/MahJongClient.h"
#include "client/MeldChoice.h"
#include "gamewnd/DlgAward.h"
#include "gamewnd/DlgMultipleScore.h"
#include "gamewnd/DlgWinFail.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "gamewnd/fanhelper/FanHelperWnd.h"
#include "gamewnd/props/ItemDlgMopai.h"
#include "gamewnd/props/ItemDlgYesno.h"
#include "platform/ui/QMAvatarWnd.h"

namespace {
bool Exists(CWnd* wnd) { return wnd && wnd->m_hWnd; }

// A pop-up moved to a point of the frame's client area, its size kept.
void PlacePopup(CWnd* frame, CWnd* wnd, const ThemePoint& at) {
  if (!Exists(wnd)) return;
  POINT p = {at.x, at.y};
  frame->ClientToScreen(&p);
  wnd->SetWindowPos(NULL, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A pop-up moved and sized to a rectangle of the frame's client area.
void FitPopup(CWnd* frame, CWnd* wnd, const ThemeRect& r) {
  if (!Exists(wnd)) return;
  CRect rc(*AsRect(r));
  frame->ClientToScreen(&rc);
  wnd->SetWindowPos(NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}
}  // namespace

// ---- creation

BOOL CMainFrame::CreateGameWindows() {
  m_pMultipleScore = new CDlgMultipleScore(this);
  if (!m_pMultipleScore->Create()) return FALSE;
  m_pAward = new CDlgAward(this);
  if (!m_pAward->Create()) return FALSE;
  m_pWinFail = new CDlgWinFail(this);
  return m_pWinFail->Create();
}

bool CMainFrame::CreateAvatar(int seat, const PLAYER_INFO* info, int gameNumber) {
  if (seat < 0 || seat >= 4 || !info || !m_hWnd) return false;
  DestroyAndDelete(m_apAvatar[seat]);
  m_aPlayerInfo[seat] = *info;
  // The avatar's title is the player's user id (a field of 20 bytes that
  // need not end in a NUL).
  char id[sizeof info->szUserId + 1];
  std::memcpy(id, info->szUserId, sizeof info->szUserId);
  id[sizeof info->szUserId] = 0;
  m_apAvatar[seat] = new CQMAvatarWnd;
  if (!m_apAvatar[seat]->Create(id, gameNumber, this, UINT(seat), 0)) return false;
  m_apAvatar[seat]->ShowWindow(SW_HIDE);
  return true;
}

bool CMainFrame::DrawAvatar(int seat, HDC dc, int width, int height) {
  if (seat < 0 || seat >= 4 || !Exists(m_apAvatar[seat]) || !dc) return false;
  // Called on the render thread: the DC is lent to the wrapper without
  // entering the class library's handle maps.
  CDC target;
  target.m_hDC = target.m_hAttribDC = dc;
  try {
    m_apAvatar[seat]->DrawInto(&target, 0, 0, width, height);
  } catch (...) {
    g_LogFile.Log("【CMainFrame::DrawAvatar】the avatar of seat %d did not draw", seat);
  }
  target.m_hDC = target.m_hAttribDC = NULL;
  return true;
}

int CMainFrame::CreateTableWindows() {
  CMahJongClient* game = GetGame();
  // The five meld-choice panels, made for this game object.
  m_input.Choice(0);
  if (!m_pResultWnd) {
    m_pResultWnd = new CResultWnd(this);
    if (!m_pResultWnd->Create()) return TABLE_WINDOWS_NO_RESULT;
  }
  if (!m_pScoreWnd) {
    m_pScoreWnd = new CScoreWnd(this);
    if (!m_pScoreWnd->Create()) return TABLE_WINDOWS_NO_SCORE;
  }
  // The platform's chat and voice service learns the own seat, its voice
  // and the connection.
  if (theApp.m_pSound && game && !IsLookOn()) {
    CMahJongPlayer* own = game->GetOwnPlayer();
    const uint32_t seat = uint32_t(game->GetOwnSeat()) & 0xFF;
    const uint32_t voice = own ? uint32_t(own->m_nVoice) : 0;
    SoundObjectCommand(theApp.m_pSound, 4, seat | (voice << 8),
                       uint32_t(reinterpret_cast<uintptr_t>(&theApp.m_GameSocket)));
  }
  // The prop windows, hidden until a prop message shows one.
  if (!CreatePropWindows()) return TABLE_WINDOWS_LATER;
  if (!m_pFanHelper) {
    m_pFanHelper = new CFanHelperWnd(this);
    if (!m_pFanHelper->Create()) {
      delete m_pFanHelper;
      m_pFanHelper = NULL;
      return TABLE_WINDOWS_LATER;
    }
  }
  LayoutChildren(GetTheme());
  return TABLE_WINDOWS_OK;
}

// ---- layout, theme, painting and the end

void CMainFrame::LayoutGameWindows(CGameTheme* theme) {
  if (Exists(m_pAward)) m_pAward->MoveWindow(AsRect(theme->Award.rcWnd), FALSE);
  const int offered = m_input.ChoiceCount();
  for (int i = 0; i < offered; ++i) {
    CMeldChoice* choice = m_input.Choice(i);
    if (!choice) continue;
    const ThemePoint& p = theme->MainWnd.ptShowGroup[ShowGroupIndex(offered, i)];
    choice->Move(p.x, p.y);
  }
  PlacePopup(this, m_pResultWnd, theme->ResultWnd.ptResultWnd);
  FitPopup(this, m_pScoreWnd, theme->ScoreWnd.rcWnd);
  FitPopup(this, m_pMultipleScore, theme->MultipleScore.rcWnd);
  FitPopup(this, m_pFanHelper, theme->FanHelper.rcWnd);
  // The two prop windows that take a choice follow the table.
  FitPopup(this, m_pItemYesno, theme->ItemDlgYesNo.rcWnd);
  FitPopup(this, m_pItemMopai, theme->ItemDlgMoPai.rcWnd);
}

void CMainFrame::ApplyThemeToGameWindows(CGameTheme* theme) {
  if (Exists(m_pScoreWnd)) m_pScoreWnd->ApplyTheme(theme);
  if (Exists(m_pResultWnd)) m_pResultWnd->ApplyTheme(theme);
  if (CMahJongClient* game = GetGame()) {
    CSpriteLock lock(this);
    game->LayoutTiles();
    for (int i = 0; i < FRAME_CHOICES; ++i)
      if (CMeldChoice* choice = m_input.Choice(i)) choice->UpdateSize();
  }
  if (Exists(m_pMultipleScore)) m_pMultipleScore->ApplyTheme(theme);
  if (Exists(m_pAward)) m_pAward->ApplyTheme();
  if (Exists(m_pWinFail)) m_pWinFail->ApplyTheme();
}

void CMainFrame::ApplyThemeToLateWindows() {
  if (Exists(m_pFanHelper)) m_pFanHelper->ApplyTheme();
}

void CMainFrame::ClipGameWindows(CDC* dc) { ExcludeChildRect(dc, m_pAward); }

void CMainFrame::DeleteMeldChoices() {
  // The render thread has stopped: nothing paints them any more.
  m_input.ReleaseChoices();
}

void CMainFrame::CloseFanHelper() {
  if (!m_pFanHelper) return;
  CFanHelperWnd* helper = m_pFanHelper;
  m_pFanHelper = NULL;
  helper->Close();  // deletes it, at once or after its modal run
}

// ---- the services that drive them

const PLAYER_INFO* CMainFrame::GetPlayerInfo(int seat) {
  if (seat < 0 || seat >= 4) return nullptr;
  CMahJongPlayer* p = GetPlayer(seat);
  if (!p) return nullptr;
  // The set-up's record with the balances as they stand now.
  PLAYER_INFO& info = m_aPlayerInfo[seat];
  info.nMoney = p->m_nMoney;
  info.nBalance2 = p->m_nBalance2;
  info.nVoice = p->m_nVoice;
  return &info;
}

void CMainFrame::ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  CMahJongClient* game = GetGame();
  if (game && result && list) game->ComputeFans(result, list);
}

int CMainFrame::GetWinCheck(const FAN_RESULT** result) {
  if (result) *result = nullptr;
  CMahJongClient* game = GetGame();
  return game ? game->GetWinCheck(result) : CHECK_NONE;
}

int CMainFrame::ShowResultWnd(const CQMMessage& msg) {
  if (!Exists(m_pResultWnd)) return 0;
  const int advert = m_pResultWnd->Show(&msg);
  g_LogFile.Log("【CMainFrame】result window shown (advert %d)", advert);
  return advert;
}

void CMainFrame::HideResultWnd() {
  if (Exists(m_pResultWnd)) m_pResultWnd->Show(NULL);
  m_bResultHiddenByScore = false;
}

void CMainFrame::OnAdvert(const CQMMessage& msg) {
  if (Exists(m_pResultWnd)) m_pResultWnd->SetData(msg);
}

void CMainFrame::ResetAwardWnd() {
  if (Exists(m_pAward)) m_pAward->Reset();
}

void CMainFrame::ShowAward(const CQMMessage& msg) {
  if (Exists(m_pAward)) m_pAward->ShowAward(msg);
}

void CMainFrame::BlinkAward(const CQMMessage& msg) {
  if (Exists(m_pAward)) m_pAward->StartBlink(msg);
}

void CMainFrame::OnMultipleOffer(const MULTIPLE_OFFER_MSG& offer) {
  if (!Exists(m_pMultipleScore)) return;
  const uint32_t packed = (offer.nHighest & 0xFF) | ((offer.nCurrent & 0xFF) << 8) | (offer.nBase << 16);
  m_pMultipleScore->ShowChoice(packed, offer.nSeconds);
  if (m_pMultipleScore->IsWindowVisible()) m_pMultipleScore->m_bArmed = 1;
  FlashMainWindow();
}

void CMainFrame::AnswerMultipleByDefault() {
  if (!Exists(m_pMultipleScore)) return;
  if (!m_pMultipleScore->IsWindowVisible())
    m_pMultipleScore->SendDefault();
  else
    m_pMultipleScore->m_bArmed = 1;
}

void CMainFrame::ShowWinFailList(int seconds) {
  if (!Exists(m_pWinFail)) return;
  const FAN_RESULT* result = nullptr;
  GetWinCheck(&result);
  m_pWinFail->ShowResult(result, seconds);
}

void CMainFrame::EnableFanHelperLoad(int latch, int enable) {
  if (!Exists(m_pFanHelper)) return;
  m_pFanHelper->HighlightLoadButton(latch ? TRUE : FALSE);
  m_pFanHelper->EnableLoadButton(enable ? TRUE : FALSE);
}

void CMainFrame::OnFanHelper(int on) {
  if (!on) {
    CloseFanHelper();
    return;
  }
  if (!Exists(m_pFanHelper)) return;
  CMahJongClient* game = GetGame();
  CMahJongPlayer* own = game ? game->GetOwnPlayer() : nullptr;
  if (!own || own->m_nHandCount == 0) m_pFanHelper->EnableLoadButton(FALSE);
  m_pFanHelper->ShowIfOwnerVisible(SW_SHOW);
}

void CMainFrame::AddScoreRound(const HAND_RESULT_MSG& result) {
  CMahJongClient* game = GetGame();
  if (!Exists(m_pScoreWnd) || !game) return;
  // The hand number counts from 0; every hand's result carries its record
  // (all zero for a drawn wall), so its row is titled with the hand's own
  // number. Rows without a record are the hands before a join.
  m_pScoreWnd->AddRound(game->m_anReadyValue[0], result.anScoreDelta, &result.fan);
}

void CMainFrame::AddSnapshotScores(const SNAPSHOT_MSG& snapshot) {
  if (!Exists(m_pScoreWnd) || snapshot.anCounters[0] <= 0) return;
  m_pScoreWnd->AddRound(snapshot.anCounters[0], snapshot.anScore, nullptr);
}

void CMainFrame::ShowScoreWnd() {
  if (Exists(m_pScoreWnd)) m_pScoreWnd->Show();
}
