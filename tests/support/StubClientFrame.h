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
