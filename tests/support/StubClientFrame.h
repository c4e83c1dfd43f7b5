// A frame that answers every service with nothing: tests derive from it and
// override what they use, so a new frame service needs a default here only.
#pragma once

#include <cstdint>

#include "client/IClientFrame.h"

class CStubClientFrame : public IClientFrame {
 public:
  CGameTheme* GetTheme() override { return nullptr; }
  const CThemeData* GetThemeData() override { return nullptr; }
  CTableCanvas* GetCanvas() override { return nullptr; }
  CSpriteList* GetSpriteList() override { return nullptr; }
  void LockSprites() override {}
  void UnlockSprites() override {}
  CMahJongClient* GetGame() override { return nullptr; }
  const TABLE_INFO* GetTableInfo() override { return nullptr; }
  bool IsTableStarted() override { return false; }
  void PaintPlayersInfo(HDC /*dc*/) override {}
  void PaintGameScene(HDC /*dc*/) override {}
  void PaintMeldChoices(HDC /*dc*/) override {}
  void PaintTileHint(HDC /*dc*/) override {}
  void ShowButton(int /*index*/, int /*show*/) override {}
  void EnableButton(int /*index*/, int /*enable*/) override {}
  int SubmitAction(const void* /*msg*/) override { return 0; }
  void ShowActionChoices(const MELD_INFO* /*choices*/, int /*n*/) override {}
  void OnActionChoiceClick(int /*index*/) override {}
  void RequestDiscard(CMahJongTile* /*tile*/) override {}
  void FlashMainWindow() override {}
  void ShowCallSetup(int /*show*/) override {}
  intptr_t SendFrameMessage(uint32_t /*msg*/, uint32_t /*wParam*/, intptr_t /*lParam*/) override { return 0; }
  void RequestRedraw(uint32_t /*layers*/) override {}
  void WaitServingSent(int /*ms*/) override {}
  bool IsDiceQueueOn() override { return false; }
  int GetQueuedDiceCount() override { return 0; }
  void QuitProgram(int /*exitCode*/) override {}
  bool CreateAvatar(int /*seat*/, const PLAYER_INFO* /*info*/, int /*gameNumber*/) override { return true; }
  void SetFrameTimer(int /*id*/, int /*ms*/) override {}
  void KillFrameTimer(int /*id*/) override {}
  int CreateTableWindows() override { return TABLE_WINDOWS_OK; }
  void OnReady() override {}
  void InitChatList(int /*firstColumn*/, int /*secondColumn*/) override {}
  void RestoreIfMinimized() override {}
  void HideResultWnd() override {}
  void RemoveAnimation(int /*id*/) override {}
  void ResetAwardWnd() override {}
  void ResetPropEffects() override {}
  void SetQuitMode(int /*first*/, int /*second*/) override {}
  void OnMultipleOffer(const MULTIPLE_OFFER_MSG& /*offer*/) override {}
  void AnswerMultipleByDefault() override {}
  void ShowAward(const CQMMessage& /*msg*/) override {}
  void BlinkAward(const CQMMessage& /*msg*/) override {}
  uint32_t ShowPlayerEffect(int /*seat*/) override { return 0; }
  uint32_t ShowSeatEffect(int /*seat*/, int /*effect*/, int /*repeat*/) override { return 0; }
  void ShowClaimEffect(int /*seat*/, int /*label*/, int /*ms*/) override {}
  void ClearHoveredTile() override {}
  uint32_t ThrowDice(const void* /*msg*/) override { return 0; }
  void StartTurnClock(int /*screenSeat*/, int /*seconds*/) override {}
  void ShowWaitClock(int /*screenSeat*/) override {}
  void StopTurnClock() override {}
  void StopWaitClock() override {}
  void ExtendTurnClock(int /*screenSeat*/, int /*seconds*/) override {}
  void AutoConfirm() override {}
  bool IsButtonEnabled(int /*index*/) override { return false; }
  void OnPass() override {}
  void ResetKongButton() override {}
  void ShowWinFailList(int /*seconds*/) override {}
  uint32_t GetWinPictureDelay(int /*picture*/) override { return 0; }
  IAnimationSink* GetFrameSink() override { return nullptr; }
  void ClearMouseHandlers() override {}
  void RefreshPlayerList() override {}
  void ResetPropStates() override {}
  void EnableFanHelperLoad(int /*latch*/, int /*enable*/) override {}
  bool GetScoreBoardFlag() override { return false; }
  void SetScoreBoardFlag() override {}
  void AddScoreRound(const HAND_RESULT_MSG& /*result*/) override {}
  void AddSnapshotScores(const SNAPSHOT_MSG& /*snapshot*/) override {}
  int ShowResultWnd(const CQMMessage& /*msg*/) override { return 0; }
  void SetWatchableButton(int /*on*/) override {}
  void SetAutoPlayButton(int /*on*/) override {}
  bool AskQuestion(int /*stringId*/) override { return false; }
  void OnAutoPlay() override {}
  void HideVoicePanel() override {}
  void AddChatText(const char* /*text*/, uint32_t /*colour*/, int /*size*/) override {}
  void SetHelpTitle(const char* /*text*/) override {}
  void SetWebAddress(int /*index*/, const char* /*address*/) override {}
  void ShowScoreWnd() override {}
  void ShowWarning(const char* /*text*/, int /*seconds*/) override {}
  std::string LoadText(int /*stringId*/) override { return std::string(); }
  void EnableProps(int /*on*/) override {}
  bool HandToProps(const CQMMessage& /*msg*/) override { return true; }
  void DisableProps() override {}
  void ShowPropFindInfo(const CQMMessage& /*msg*/) override {}
  void ShowPropConfirm(int /*seconds*/, int /*tiles*/) override {}
  void ShowPropDrawChoice(int /*seconds*/, int /*a*/, int /*b*/, int /*c*/) override {}
  void SetDrawChoiceFinished(int /*finished*/) override {}
  void MarkPropUsed(int /*prop*/, int /*state*/) override {}
  void OnFanHelper(int /*on*/) override {}
  void OnAdvert(const CQMMessage& /*msg*/) override {}
  uint32_t GetPackedVersion() override { return 0; }
  void SetExchangeNotice(const char* /*text*/) override {}
  void RunExchangeDialog(const EXCHANGE_OFFER_MSG& /*offer*/) override {}
  void RunChargeDialog(const CHARGE_OFFER_MSG& /*offer*/) override {}
  void HandToSoundObject(const CQMMessage& /*msg*/) override {}
  const char* GetVersionText() override { return ""; }
  const char* GetLaunchText() override { return ""; }
  const char* GetUserId() override { return ""; }
  bool IsLookOn() override { return false; }
  int PlayGameSound(int /*group*/, int /*id*/, int /*variant*/, int /*pack*/, uint32_t /*flags*/) override { return 0; }
  CWnd* GetFrameWnd() override { return nullptr; }
  int SendGameMsg(const void* /*msg*/) override { return 0; }
  void ShowTip(const char* /*text*/, int /*atCursor*/, int /*showTimeMs*/, int /*clickHides*/) override {}
  void ShowHelpTopic(int /*fan*/) override {}
  void OpenWebPage1() override {}
  void OpenWebPage2() override {}
  void DoExchangeDialog() override {}
  int AddAnimation(const ANIM_RECORD* /*record*/) override { return 0; }
  void StartAnimation(int /*id*/) override {}
  int GetScreenSeat(int /*seat*/) override { return 0; }
  SETTINGS_RECORD* GetOptions() override { return nullptr; }
  void InvalidateLayers(uint32_t /*layers*/) override {}
  void ClearSeatHighlight(int /*seat*/, int /*on*/) override {}
  void ResetActionPanel() override {}
  CItemDlgYesno* GetPropConfirmWnd() override { return nullptr; }
  void ShowFanHelperButton(int /*show*/) override {}
  const char* GetNoticeText() override { return ""; }
  void AddTool(HWND /*wnd*/, const char* /*text*/, HWND /*notify*/) override {}
  void AddToolRect(HWND /*wnd*/, int /*id*/, const RECT* /*rect*/, const char* /*text*/, HWND /*notify*/) override {}
  void UpdateTool(HWND /*wnd*/, int /*id*/, const RECT* /*rect*/, HBITMAP /*picture*/, HWND /*notify*/) override {}
  void RemoveWindowTools(HWND /*wnd*/, int /*id*/) override {}
  int SendSocketMsg(const void* /*msg*/) override { return 0; }
  int SendAdvertEvent(int /*selector*/, int /*value*/) override { return 0; }
  bool GetLaunchLastFlag() override { return false; }
  int GetLaunchChair() override { return 0; }
  const char* GetLaunchUserName() override { return ""; }
  int GetPlayerCount() override { return 0; }
  int GetGameId(int /*mode*/) override { return 0; }
  void SaveSettings(const SETTINGS_RECORD* /*settings*/) override {}
  int GetProfileText(const char* /*section*/, const char* /*entry*/, const char* /*def*/, char* /*out*/, int /*size*/) override { return 0; }
  int WriteProfileText(const char* /*section*/, const char* /*entry*/, const char* /*value*/) override { return 0; }
  CMahJongPlayer* GetPlayer(int /*seat*/) override { return nullptr; }
  const PLAYER_INFO* GetPlayerInfo(int /*seat*/) override { return nullptr; }
  CMahJongJudge* GetJudge() override { return nullptr; }
  uint32_t GetHunTile() override { return 0; }
  void ComputeFans(const FAN_RESULT* /*result*/, FAN_DETAIL_LIST* /*list*/) override {}
  int GetWinCheck(const FAN_RESULT** result) override {
    if (result) *result = nullptr;
    return 2;
  }
  int GetPrevalentWind() override { return 0; }
  void PauseNetwork(int /*ms*/) override {}
  void SetNetworkPause(int /*resume*/) override {}
  void PostFrameMessage(uint32_t /*msg*/, uint32_t /*wParam*/, int32_t /*lParam*/) override {}
  void GetWindowSize(int* width, int* height) override {
    if (width) *width = 0;
    if (height) *height = 0;
  }
  bool DrawAvatar(int /*seat*/, HDC /*dc*/, int /*width*/, int /*height*/) override { return false; }
  int GetTargetEffectCount(int /*screenSeat*/) override { return 0; }
  int GetTargetEffect(int /*screenSeat*/, int /*index*/) override { return -1; }
 protected:
  ~CStubClientFrame() {}
};
