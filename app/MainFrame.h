// The table window: a borderless popup shaped by the theme's background,
// whose client area shows the table canvas the render thread draws, with
// the row of 19 skin buttons, the chat control and the balloon tips over
// it. It keeps the connection alive, holds back the server's messages
// while a move plays, and decides how the program closes. It implements
// the frame services of everything below it (IClientFrame) and the game's
// sending path (IMessageSender).
#pragma once

#include <winsock2.h>  // before windows.h: the game socket is reached through theApp

#include <cstdint>
#include <string>

#include "app/FrameAnim.h"
#include "app/FrameClock.h"
#include "app/FrameRules.h"
#include "app/MainFrameInput.h"
#include "client/GameMsgHandlers.h"
#include "client/GameProtocol.h"
#include "client/IClientFrame.h"
#include "client/IMessageSender.h"
#include "client/Dice.h"
#include "client/TableCanvas.h"
#include "framework/afxwin.h"
#include "gamewnd/BalloonTip.h"
#include "gamewnd/SkinButton.h"
#include "mahjong/MahJongPlayer.h"
#include "platform/ui/QMChatEx.h"

class CQMMessage;
class CFrameGameHandlers;
class CThemeSoundWnd;
class CHelpWnd;
class CDlgCallSetup;
class CExchangeWnd;
class CResultWnd;
class CScoreWnd;
class CDlgMultipleScore;
class CDlgAward;
class CDlgWinFail;
class CFanHelperWnd;
class CQMAvatarWnd;
class CMeldChoice;
class CItem;
class CItemFindInfo;
class CItemDlgMopai;

// The frame's own window messages and timers.
enum {
  FRAME_MSG_DEFERRED_CLOSE = WM_APP + 300,
  FRAME_TIMER_DEFERRED_CLOSE = 6,
  FRAME_BUTTONS = 19,
  FRAME_BUTTON_FIRST_ID = 169,
  FRAME_CHAT_ID = 29741,
};

// The buttons by index (command id 169 + index).
enum {
  BTN_READY, BTN_PASS, BTN_WIN, BTN_SNAPSHOT, BTN_HELP, BTN_MINIMIZE, BTN_CLOSE, BTN_ANIMATE, BTN_WATCHABLE,
  BTN_SOUND, BTN_KONG, BTN_EXCHANGE, BTN_EXTRA_TIME, BTN_VOICE, BTN_AUTOPLAY, BTN_SCORE, BTN_CONFIG,
  BTN_FAN_HELPER, BTN_WEB3,
};

class CMainFrame : public CFrameWnd, public IClientFrame, public IMessageSender {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- the window's size and skin
  // Where the window's size for this screen comes from (the application's
  // GetWindowSize; tests put another screen here).
  static void (*s_pfnFitSize)(int* width, int* height);
  void FitToTheme();
  void ApplyTheme(CGameTheme* theme);
  void LayoutChildren(CGameTheme* theme);
  // The canvas's layers to redraw, then the whole client area.
  void Invalidate(uint32_t flags);
  BOOL TranslateAccel(MSG* msg);
  // The skin button of an index, for tests and the handlers.
  CSkinButton& Button(int index) { return m_aButton[index]; }
  CQMChatEx& Chat() { return m_chat; }
  int GetButtonTip(int index, char* buffer, int size);
  // The exit dialog with its 10-second count-down, modal; 1 = leave.
  INT_PTR RunExitDialog();

  // ---- sending
  int SendMsg(const void* msg, int wait) override;

  // ---- timers and closing
  void OnConnectionLost(uint32_t reason);
  void OnGameMessage(const CQMMessage& msg);
  // The game-message switch (app/MainFrameGame.cpp).
  CFrameGameHandlers* NewGameHandlers();
  void DeleteGameHandlers();
  void DispatchGameMessage(const CQMMessage& msg);
  void PlayQueuedDice();
  // Starts the keep-alive and watchdog (the table's set-up starts it too).
  void StartKeepAlive();
  // The chat control lets the window close (its own decision).
  virtual bool ChatLetsGo();

  // ---- IClientFrame
  CGameTheme* GetTheme() override;
  const CThemeData* GetThemeData() override;
  CTableCanvas* GetCanvas() override { return &m_canvas; }
  CSpriteList* GetSpriteList() override { return &m_canvas; }
  void LockSprites() override { m_canvas.CSpriteList::Lock(); }
  void UnlockSprites() override { m_canvas.CSpriteList::Unlock(); }
  CMahJongClient* GetGame() override;
  const TABLE_INFO* GetTableInfo() override;
  bool IsTableStarted() override;
  void PaintPlayersInfo(HDC dc) override;
  void PaintGameScene(HDC dc) override;
  const char* GetVersionText() override;
  const char* GetLaunchText() override;
  const char* GetUserId() override;
  bool IsLookOn() override;
  int PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) override;
  CWnd* GetFrameWnd() override { return this; }
  int SendGameMsg(const void* msg) override { return SendMsg(msg, 0); }
  void ShowTip(const char* text, int atCursor, int showTimeMs, int clickHides) override;
  void ShowHelpTopic(int fan) override;
  void OpenWebPage1() override;
  void OpenWebPage2() override;
  int AddAnimation(const ANIM_RECORD* record) override;
  void StartAnimation(int id) override;
  int GetScreenSeat(int seat) override;
  SETTINGS_RECORD* GetOptions() override { return &m_settings; }
  void InvalidateLayers(uint32_t layers) override { Invalidate(layers); }
  void ClearSeatHighlight(int, int) override {}
  CItemDlgYesno* GetPropConfirmWnd() override;
  void ShowFanHelperButton(int show) override;
  const char* GetNoticeText() override;
  void AddTool(HWND wnd, const char* text, HWND notify) override;
  void AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify) override;
  void UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify) override;
  void RemoveWindowTools(HWND wnd, int id) override;
  int SendSocketMsg(const void* msg) override;
  int SendAdvertEvent(int selector, int value) override;
  bool GetLaunchLastFlag() override;
  int GetLaunchChair() override;
  const char* GetLaunchUserName() override;
  int GetPlayerCount() override;
  int GetGameId(int mode) override;
  void SaveSettings(const SETTINGS_RECORD* settings) override;
  int GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) override;
  int WriteProfileText(const char* section, const char* entry, const char* value) override;
  CMahJongPlayer* GetPlayer(int seat) override;
  const PLAYER_INFO* GetPlayerInfo(int seat) override;
  CMahJongJudge* GetJudge() override;
  uint32_t GetHunTile() override;
  void ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) override;
  int GetWinCheck(const FAN_RESULT** result) override;
  int GetPrevalentWind() override;
  void PauseNetwork(int ms) override;
  void SetNetworkPause(int resume) override;
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override;
  void GetWindowSize(int* width, int* height) override;
  bool DrawAvatar(int seat, HDC dc, int width, int height) override;
  int GetTargetEffectCount(int screenSeat) override;
  int GetTargetEffect(int screenSeat, int index) override;

  // ---- the game object's and the game messages' services; those of the
  // props, clocks and effects answer nothing here
  void ShowButton(int index, int show) override;
  void EnableButton(int index, int enable) override;
  void FlashMainWindow() override;
  void ShowCallSetup(int show) override;
  intptr_t SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) override;
  void RequestRedraw(uint32_t layers) override;
  void WaitServingSent(int ms) override;
  bool IsDiceQueueOn() override;
  int GetQueuedDiceCount() override;
  void QuitProgram(int exitCode) override;
  bool CreateAvatar(int seat, const PLAYER_INFO* info, int gameNumber) override;
  void SetFrameTimer(int id, int ms) override;
  void KillFrameTimer(int id) override;
  int CreateTableWindows() override;
  void InitChatList(int /*firstColumn*/, int /*secondColumn*/) override {}
  void RestoreIfMinimized() override;
  void HideResultWnd() override;
  void RemoveAnimation(int id) override;
  void ResetAwardWnd() override;
  void ResetPropEffects() override;
  void SetQuitMode(int first, int second) override;
  void OnMultipleOffer(const MULTIPLE_OFFER_MSG& offer) override;
  void AnswerMultipleByDefault() override;
  void ShowAward(const CQMMessage& msg) override;
  void BlinkAward(const CQMMessage& msg) override;
  bool IsButtonEnabled(int index) override;
  void ResetKongButton() override;
  void ShowWinFailList(int seconds) override;
  void ResetPropStates() override;
  void EnableFanHelperLoad(int latch, int enable) override;
  bool GetScoreBoardFlag() override;
  void SetScoreBoardFlag() override;
  void AddScoreRound(const HAND_RESULT_MSG& result) override;
  void AddSnapshotScores(const SNAPSHOT_MSG& snapshot) override;
  int ShowResultWnd(const CQMMessage& msg) override;
  void SetWatchableButton(int on) override;
  void SetAutoPlayButton(int on) override;
  bool AskQuestion(int stringId) override;
  void HideVoicePanel() override;
  void AddChatText(const char* text, uint32_t colour, int size) override;
  void SetHelpTitle(const char* text) override;
  void ShowScoreWnd() override;
  void ShowWarning(const char* text, int seconds) override;
  std::string LoadText(int stringId) override;
  void EnableProps(int on) override;
  bool HandToProps(const CQMMessage& msg) override;
  void DisableProps() override;
  void ShowPropFindInfo(const CQMMessage& msg) override;
  void ShowPropConfirm(int seconds, int tiles) override;
  void ShowPropDrawChoice(int seconds, int value, int param1, int param2) override;
  void SetDrawChoiceFinished(int finished) override;
  void MarkPropUsed(int prop, int state) override;
  void OnFanHelper(int on) override;
  void OnAdvert(const CQMMessage& msg) override;
  uint32_t GetPackedVersion() override;
  void SetExchangeNotice(const char* /*text*/) override {}
  void RunExchangeDialog(const EXCHANGE_OFFER_MSG& /*offer*/) override {}
  void RunChargeDialog(const CHARGE_OFFER_MSG& /*offer*/) override {}
  void HandToSoundObject(const CQMMessage& msg) override;

  // ---- input, decisions and the user's requests (app/MainFrameInput.cpp,
  // app/MainFrameRequests.cpp)
  typedef CFrameInput::Handler MOUSE_HANDLER;
  void SetMouseHandler(MOUSE_HANDLER handler, uint32_t mask) { m_input.SetMouseHandler(handler, mask); }
  void DispatchMouse(uint32_t event, uint32_t flags, int x, int y) { m_input.DispatchMouse(event, flags, x, y); }
  void OnHandMouse(uint32_t event, uint32_t flags, int x, int y) { m_input.OnHandMouse(event, flags, x, y); }
  void OnChoiceMouse(uint32_t event, uint32_t flags, int x, int y) { m_input.OnChoiceMouse(event, flags, x, y); }
  CFrameInput& Input() { return m_input; }
  IChatSink* GetChatSink() { return &m_inputHost; }
  void DoTimeoutAction() { m_input.DoTimeoutAction(); }
  void PaintMeldChoices(HDC dc) override;
  void PaintTileHint(HDC dc) override;
  int SubmitAction(const void* msg) override { return m_input.SubmitAction(msg); }
  void ShowActionChoices(const MELD_INFO* choices, int n) override { m_input.ShowActionChoices(choices, n); }
  void OnActionChoiceClick(int index) override { m_input.OnActionChoiceClick(index); }
  void RequestDiscard(CMahJongTile* tile) override { m_input.RequestDiscard(tile); }
  void ResetActionPanel() override { m_input.ResetActionPanel(); }
  void ClearHoveredTile() override { m_input.ClearHoveredTile(); }
  void ClearMouseHandlers() override { m_input.ClearMouseHandlers(); }
  void AutoConfirm() override { m_input.AutoConfirm(); }
  void OnPass() override { m_input.OnPass(); }
  void OnReady() override { m_input.OnReady(); }
  void OnAutoPlay() override { m_input.OnAutoPlay(); }
  void RefreshPlayerList() override;
  void RefreshPlayerFlags();
  void DoExchangeDialog() override;
  CMahJongPlayer* FindPlayerByName(const char* name);
  // The exchange value of the exchange dialog (the server may set another).
  int m_nExchangeValue = 1000;

  // ---- what the tests read
  int m_nWidth, m_nHeight;  // as last fitted
  SETTINGS_RECORD m_settings;
  CBalloonTip* m_apSeatTip[4];
  CBalloonTip* m_pGeneralTip;
  CKeepAliveClock m_keepAlive;
  CSnapshotRedraws m_snapshotRedraws;
  DEFERRED_CLOSE m_deferredClose;
  char m_aszWebAddress[3][260];
  // The table's windows made at creation (null until then).
  CThemeSoundWnd* m_pThemeSoundWnd;
  CHelpWnd* m_pHelpWnd;
  CDlgCallSetup* m_pCallSetup;
  CExchangeWnd* m_pExchangeWnd;
  // ---- props: the props object and whether its bar is up (MainFrameProps.cpp)
  CItem* m_pItem = NULL;
  bool m_bPropsEnabled = false;
  void CreatePropsObject();
  void DeletePropsObject();
  void PaintPropsBar(CDC* dc);
  // ---- the prop windows (app/MainFramePropWnds.cpp): made hidden for the
  // table (or at their first use), reporting to the props object
  CItemFindInfo* m_pItemFindInfo = NULL;
  CItemDlgYesno* m_pItemYesno = NULL;
  CItemDlgMopai* m_pItemMopai = NULL;
  // FALSE when one of them cannot be made.
  BOOL CreatePropWindows();
  void DeletePropWindows();
  void ShowConfirmWindow(int seconds, int tiles);
  // The win button, auto-play, the turn's end or a claim clicked: the
  // confirmation and draw windows do what their cancel does.
  void CancelPropWindows();
  void ApplyThemeToPropWindows(CGameTheme* theme);

  // ---- the table's windows of the set-up and of the creation beside those
  // above, and the buttons that drive them (MainFrameChildren.cpp,
  // MainFrameButtons.cpp)
  CResultWnd* m_pResultWnd;
  CScoreWnd* m_pScoreWnd;
  CDlgMultipleScore* m_pMultipleScore;
  CDlgAward* m_pAward;
  CDlgWinFail* m_pWinFail;
  CFanHelperWnd* m_pFanHelper;
  CQMAvatarWnd* m_apAvatar[4];
  // The score board's button hid the result window.
  bool m_bResultHiddenByScore;
  // Each seat's record of the table's set-up (balances kept current).
  PLAYER_INFO m_aPlayerInfo[4];
  void OnScoreBoard();
  void OnConfig();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnClose();
  afx_msg void OnActivateApp(BOOL bActive, HTASK hTask);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg LRESULT OnDeferredClose(WPARAM, LPARAM);
  afx_msg LRESULT OnNetworkPause(WPARAM, LPARAM);
  afx_msg LRESULT OnPlaySoundMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnDealReply(WPARAM, LPARAM);
  afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM);
  afx_msg void OnMinimize();
  afx_msg void OnCloseButton();
  afx_msg void OnSnapshot();
  afx_msg void OnToggleAnimation();
  afx_msg void OnToggleWatchable();
  afx_msg void OnToggleSound();
  afx_msg void OnHelp();
  afx_msg void OnVoicePanel();
  afx_msg void OnExchangeWnd();
  // the input's (app/MainFrameInput.cpp, app/MainFrameRequests.cpp)
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnReadyButton() { OnReady(); }
  afx_msg void OnPassButton() { OnPass(); }
  afx_msg void OnWinButton() { m_input.OnWinButton(); }
  afx_msg void OnKongButton() { m_input.OnKongButton(); }
  afx_msg void OnExtraTimeRequest() { m_input.OnExtraTimeRequest(); }
  afx_msg void OnAutoPlayButton() { OnAutoPlay(); }
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // Destroys a window the frame owns (when it has one) and deletes it.
  template <class W>
  static void DestroyAndDelete(W*& wnd) {
    if (wnd && wnd->m_hWnd) wnd->DestroyWindow();
    delete wnd;
    wnd = NULL;
  }
  BOOL CreateButtons(CGameTheme* theme);
  void SetButtonStrips(CGameTheme* theme, bool reskin);
  void SetToggleLook(int index, bool on);
  // Inverts a toggle's setting, saves it, shows its look and its tip.
  void Toggle(int index, uint32_t* setting, UINT tipOn, UINT tipOff);
  BOOL CreateTips();
  BOOL CreateChildWindows();
  BOOL AddAboutMenuItem();
  void CutRegion(CGameTheme* theme);
  void PaintChildren(CDC* dc);
  void RequestClose();
  void FinishClose();
  // The table's windows (MainFrameChildren.cpp).
  BOOL CreateGameWindows();
  void LayoutGameWindows(CGameTheme* theme);
  void ApplyThemeToGameWindows(CGameTheme* theme);
  void ApplyThemeToLateWindows();
  void ClipGameWindows(CDC* dc);
  void DeleteMeldChoices();
  void CloseFanHelper();

  CTableCanvas m_canvas;
  // The game-message switch; it makes the game object at the set-up.
  CFrameGameHandlers* m_pGameHandlers;
  HACCEL m_hAccel;
  CQMChatEx m_chat;
  CSkinButton m_aButton[FRAME_BUTTONS];
  bool m_bKeepAlive;
  bool m_bClosing;

  // ---- animations, clocks, dice throws, sounds (MainFrameAnim.cpp) and the
  // table services (MainFrameTable.cpp)
 public:
  uint32_t ShowSeatEffect(int seat, int effect, int repeat) override;
  uint32_t ShowPlayerEffect(int seat) override;
  void ShowClaimEffect(int seat, int label, int ms) override;
  uint32_t ThrowDice(const void* msg) override;
  void StartTurnClock(int screenSeat, int seconds) override;
  void ShowWaitClock(int screenSeat) override;
  void StopTurnClock() override;
  void StopWaitClock() override;
  void ExtendTurnClock(int screenSeat, int seconds) override;
  uint32_t GetWinPictureDelay(int picture) override;
  IAnimationSink* GetFrameSink() override { return &m_animSink; }
  void SetWebAddress(int index, const char* address) override;
  // The frame's own animations (render thread, sprite list's lock held).
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record);
  int DrawAnim(HDC dc, ANIM_RECORD* record);
  // Listen mode: the user's scheme for discards, claims and win calls.
  void MapSoundScheme(int group, int id, uint32_t* scheme);
  void SendPlayerOption(int code, int value);
  void OnWebPage3();
  void OnFanHelperButton();
  const CFrameClocks& Clocks() const { return m_clocks; }
  CDice& Die(int i) { return m_aDice[i & 3]; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnClockWarning(WPARAM, LPARAM);
  afx_msg LRESULT OnTurnClockOut(WPARAM, LPARAM);
  afx_msg LRESULT OnHandStart(WPARAM, LPARAM);

 private:
  class CAnimSink : public IAnimationSink {
   public:
    explicit CAnimSink(CMainFrame* frame) : m_pFrame(frame) {}
    int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override { return m_pFrame->OnAnimEvent(event, record); }
    int DrawAnim(HDC dc, ANIM_RECORD* record) override { return m_pFrame->DrawAnim(dc, record); }

   private:
    CMainFrame* m_pFrame;
  };
  // The own hand sorted and laid out once the hand-start effect ends; then
  // the user may pick tiles.
  void InstallHandHandler();
  // Members after the canvas: the dice leave its sprite list first.
  CAnimSink m_animSink{this};
  CFrameClocks m_clocks{this, &m_animSink};
  CDice m_aDice[4];
  // The voice-phrase text last drawn (render thread only).
  int m_nPhraseDrawn = -1;
  std::string m_sPhraseText;

  // The input (last: its panels' tiles leave the canvas's sprite list
  // before the canvas goes).
  friend class CMainFrameInputHost;
  CMainFrameInputHost m_inputHost{this};
  CFrameInput m_input{this, &m_inputHost};
};
