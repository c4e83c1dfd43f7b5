// The services of the table's main frame that everything below it in
// client/ and gamewnd/ uses. app/'s CMainFrame implements it; tests
// implement it themselves. Later pieces add members here. Portable: only
// names of Windows types and of the classes it hands out.
#pragma once

#include <cstdint>
#include <string>

#include "mahjong/MahJongFanDetail.h"

struct HDC__;
typedef struct HDC__* HDC;
struct HWND__;
typedef struct HWND__* HWND;
struct HBITMAP__;
typedef struct HBITMAP__* HBITMAP;
struct tagRECT;
typedef struct tagRECT RECT;

class CWnd;
class CGameTheme;
class CThemeData;
class CSpriteList;
class CTableCanvas;
class CMahJongClient;
class CMahJongJudge;
class CMahJongPlayer;
class CItemDlgYesno;
class CMahJongTile;
struct MELD_INFO;
struct EXCHANGE_OFFER_MSG;
struct CHARGE_OFFER_MSG;
struct HAND_RESULT_MSG;
struct MULTIPLE_OFFER_MSG;
struct SNAPSHOT_MSG;
class CQMMessage;
class IAnimationSink;
struct ANIM_RECORD;
struct FAN_RESULT;
struct PLAYER_INFO;
struct SETTINGS_RECORD;
struct TABLE_INFO;

// Commands the game windows post to the frame window (WM_COMMAND).
enum {
  FRAME_CMD_READY = 169,  // ready for the next hand
  FRAME_CMD_LEAVE = 117,  // leave the table
};

class IClientFrame {
 public:
  // ---- the table theme, its canvas and the canvas's sprite list
  // The theme for drawing (Windows code).
  virtual CGameTheme* GetTheme() = 0;
  // The same theme's values, for portable code.
  virtual const CThemeData* GetThemeData() = 0;
  virtual CTableCanvas* GetCanvas() = 0;
  virtual CSpriteList* GetSpriteList() = 0;
  // The sprite list's lock, held around drawing through the theme's shared
  // memory DC and around painting tile sprites (the render thread uses
  // both). Nests.
  virtual void LockSprites() = 0;
  virtual void UnlockSprites() = 0;

  // ---- the game object
  // The table's client game object, or null before the table's set-up.
  virtual CMahJongClient* GetGame() = 0;
  // The game object's table record, or null without a game object.
  virtual const TABLE_INFO* GetTableInfo() = 0;
  // Set once the own player has answered the table's ready check.
  virtual bool IsTableStarted() = 0;
  // Painting on the render thread, sprite list's lock held (no waiting for
  // the main thread): the players' name plates, avatars, scores and
  // countdowns (background level) ...
  virtual void PaintPlayersInfo(HDC dc) = 0;
  // ... and the scene level: every seat, the wall and the last tile (the
  // game object's), then the offered meld choices and the hovered tile's
  // hint panel (the frame's).
  virtual void PaintGameScene(HDC dc) = 0;
  virtual void PaintMeldChoices(HDC dc) = 0;
  virtual void PaintTileHint(HDC dc) = 0;

  // ---- the game object's services: decisions, reading pauses, the deal
  // Shows and enables (show nonzero) or hides and disables skin button
  // `index`; in look-on mode buttons 0-10 stay as they are.
  virtual void ShowButton(int index, int show) = 0;
  virtual void EnableButton(int index, int enable) = 0;
  // A decision of the user: the offered choices and buttons are taken away,
  // then the whole message is sent; nonzero when sent.
  virtual int SubmitAction(const void* msg) = 0;
  // Offers the meld choices of a decision (the frame's overlays).
  virtual void ShowActionChoices(const MELD_INFO* choices, int n) = 0;
  // Claims the offered choice `index`, as a click on it does.
  virtual void OnActionChoiceClick(int index) = 0;
  // Discards an own hand tile, as a click on it in the own turn does.
  virtual void RequestDiscard(CMahJongTile* tile) = 0;
  virtual void FlashMainWindow() = 0;
  virtual void ShowCallSetup(int show) = 0;
  // Sends a message to the frame window and waits until it is handled: for
  // a thread that holds no lock (the deal thread). 0 when the window is gone.
  virtual intptr_t SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) = 0;
  // Combines a redraw request into the canvas's pending word; any thread.
  virtual void RequestRedraw(uint32_t layers) = 0;
  // Waits up to ms on the calling thread, serving messages sent to it.
  virtual void WaitServingSent(int ms) = 0;
  // The dice queue is on (a GM_TABLE_INFO without its flag turns it off),
  // and the throws in it (the wall's last animation plays the next one).
  virtual bool IsDiceQueueOn() = 0;
  virtual int GetQueuedDiceCount() = 0;
  // ---- services of the game-message handlers (client/GameMsgHandlers.h)
  // Ends the message loop (PostQuitMessage).
  virtual void QuitProgram(int exitCode) = 0;
  // Avatar window `seat` for a player's set-up record, hidden; false when
  // it cannot be created.
  virtual bool CreateAvatar(int seat, const PLAYER_INFO* info, int gameNumber) = 0;
  virtual void SetFrameTimer(int id, int ms) = 0;
  virtual void KillFrameTimer(int id) = 0;
  // The meld-choice overlays and the table's windows, in order: result
  // window, score board, (the sound object's commands 4 and 3), prop
  // find-info, yes/no and draw-choice windows, fan helper.
  enum { TABLE_WINDOWS_OK = 0, TABLE_WINDOWS_NO_RESULT = 1, TABLE_WINDOWS_NO_SCORE = 2, TABLE_WINDOWS_LATER = 3 };
  virtual int CreateTableWindows() = 0;
  // The ready button's request (GM_READY).
  virtual void OnReady() = 0;
  // The chat control's player list with these two column strings.
  virtual void InitChatList(int firstColumn, int secondColumn) = 0;
  virtual void RestoreIfMinimized() = 0;
  virtual void HideResultWnd() = 0;
  virtual void RemoveAnimation(int id) = 0;
  virtual void ResetAwardWnd() = 0;
  virtual void ResetPropEffects() = 0;
  virtual void SetQuitMode(int first, int second) = 0;
  // The multiple-score window: an offer; its default answer (queue empty).
  virtual void OnMultipleOffer(const MULTIPLE_OFFER_MSG& offer) = 0;
  virtual void AnswerMultipleByDefault() = 0;
  // GM_AWARD, read whole by the award window: a table's award shown, a
  // seat's award blinking.
  virtual void ShowAward(const CQMMessage& msg) = 0;
  virtual void BlinkAward(const CQMMessage& msg) = 0;
  // Effects at a seat; their length in ms.
  virtual uint32_t ShowPlayerEffect(int seat) = 0;
  virtual uint32_t ShowSeatEffect(int seat, int effect, int repeat) = 0;
  virtual void ShowClaimEffect(int seat, int label, int ms) = 0;
  virtual void ClearHoveredTile() = 0;
  // Throws the dice of a whole GM_DICE message; the throw's length in ms.
  virtual uint32_t ThrowDice(const void* msg) = 0;
  // Clocks: screen seat -1 is no seat.
  virtual void StartTurnClock(int screenSeat, int seconds) = 0;
  virtual void ShowWaitClock(int screenSeat) = 0;
  virtual void StopTurnClock() = 0;
  virtual void StopWaitClock() = 0;
  // More seconds on the running turn clock when it runs at that screen seat.
  virtual void ExtendTurnClock(int screenSeat, int seconds) = 0;
  // The automatic answer of a player in auto-play.
  virtual void AutoConfirm() = 0;
  virtual bool IsButtonEnabled(int index) = 0;
  // The pass button's request.
  virtual void OnPass() = 0;
  // The kong button back at its theme rectangle.
  virtual void ResetKongButton() = 0;
  // The win/fail list with the own last win evaluation.
  virtual void ShowWinFailList(int seconds) = 0;
  // First-frame delay value of the theme's win picture state<n>.gif.
  virtual uint32_t GetWinPictureDelay(int picture) = 0;
  // The frame's own animation sink (its effects, clocks and labels).
  virtual IAnimationSink* GetFrameSink() = 0;
  virtual void ClearMouseHandlers() = 0;
  virtual void RefreshPlayerList() = 0;
  virtual void ResetPropStates() = 0;
  // The fan helper's load button: latched and/or enabled.
  virtual void EnableFanHelperLoad(int latch, int enable) = 0;
  // The application's score-board flag (a watcher's board gets rows).
  virtual bool GetScoreBoardFlag() = 0;
  virtual void SetScoreBoardFlag() = 0;
  virtual void AddScoreRound(const HAND_RESULT_MSG& result) = 0;
  virtual void AddSnapshotScores(const SNAPSHOT_MSG& snapshot) = 0;
  // The result window shows the hand result; the advert it shows (0 none).
  virtual int ShowResultWnd(const CQMMessage& msg) = 0;
  virtual void SetWatchableButton(int on) = 0;
  // The auto-play button enabled, showing on (cells 4-7, tip 13255) or off.
  virtual void SetAutoPlayButton(int on) = 0;
  // A question box (OK and Cancel, warning icon); true for OK.
  virtual bool AskQuestion(int stringId) = 0;
  // The auto-play button's request (ends auto-play).
  virtual void OnAutoPlay() = 0;
  virtual void HideVoicePanel() = 0;
  // A chat line (colour 0xRRGGBB as the Parts give it, size in points).
  virtual void AddChatText(const char* text, uint32_t colour, int size) = 0;
  virtual void SetHelpTitle(const char* text) = 0;
  // Web addresses 1-3 from the notices (opened only when they are safe).
  virtual void SetWebAddress(int index, const char* address) = 0;
  virtual void ShowScoreWnd() = 0;
  // A message box with a warning icon and a count-down (0 none).
  virtual void ShowWarning(const char* text, int seconds) = 0;
  // A string of the resource module ("" when missing).
  virtual std::string LoadText(int stringId) = 0;
  // ---- props, adverts, exchange and charge (the props object and the
  // windows of the table)
  virtual void EnableProps(int on) = 0;
  // Hands a message to the prop service; false when the service failed.
  virtual bool HandToProps(const CQMMessage& msg) = 0;
  // The prop service failed: props are switched off, the game goes on.
  virtual void DisableProps() = 0;
  virtual void ShowPropFindInfo(const CQMMessage& msg) = 0;
  virtual void ShowPropConfirm(int seconds, int tiles) = 0;
  virtual void ShowPropDrawChoice(int seconds, int a, int b, int c) = 0;
  virtual void SetDrawChoiceFinished(int finished) = 0;
  virtual void MarkPropUsed(int prop, int state) = 0;
  // GM_FAN_HELPER: 0 destroys the fan helper, else shows it.
  virtual void OnFanHelper(int on) = 0;
  virtual void OnAdvert(const CQMMessage& msg) = 0;
  virtual uint32_t GetPackedVersion() = 0;
  virtual void SetExchangeNotice(const char* text) = 0;
  virtual void RunExchangeDialog(const EXCHANGE_OFFER_MSG& offer) = 0;
  virtual void RunChargeDialog(const CHARGE_OFFER_MSG& offer) = 0;
  virtual void HandToSoundObject(const CQMMessage& msg) = 0;

  // ---- the caption's texts
  virtual const char* GetVersionText() = 0;
  // The launch block's 20-character text after the user id (not always
  // terminated: read at most 20 bytes).
  virtual const char* GetLaunchText() = 0;
  virtual const char* GetUserId() = 0;
  // The own chair is above 3: the client only watches.
  virtual bool IsLookOn() = 0;

  // ---- sounds: group, id, voice variant (-1 none), pack, flags; nonzero
  // when the sound was started.
  virtual int PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) = 0;

  // ---- services of the frame to the game windows
  // The frame window: owner of the pop-ups, parent of the child windows,
  // the window the game windows post commands and WM_CLOSE to.
  virtual CWnd* GetFrameWnd() = 0;
  // Sends a whole game message (header first) without waiting; nothing in
  // look-on mode. Nonzero when sent.
  virtual int SendGameMsg(const void* msg) = 0;
  // The general balloon tip: a null text hides it; 0 ms shows it 6000 ms,
  // -1 without a time limit; at the cursor or at the theme's tip point.
  virtual void ShowTip(const char* text, int atCursor, int showTimeMs, int clickHides) = 0;
  virtual void ShowHelpTopic(int fan) = 0;
  virtual void OpenWebPage1() = 0;
  virtual void OpenWebPage2() = 0;
  virtual void DoExchangeDialog() = 0;
  // The sprite list's id of the record, and starting it.
  virtual int AddAnimation(const ANIM_RECORD* record) = 0;
  virtual void StartAnimation(int id) = 0;
  // 0 left, 1 top, 2 right, 3 bottom (the own seat); 0 before a game.
  virtual int GetScreenSeat(int seat) = 0;
  virtual SETTINGS_RECORD* GetOptions() = 0;
  // Marks canvas layers to be redrawn and repaints (0x40000000 tiles and
  // seats). The frame's Invalidate of its layers, under a name of its own
  // beside the window's Invalidate.
  virtual void InvalidateLayers(uint32_t layers) = 0;
  virtual void ClearSeatHighlight(int seat, int on) = 0;
  virtual void ResetActionPanel() = 0;
  virtual CItemDlgYesno* GetPropConfirmWnd() = 0;
  virtual void ShowFanHelperButton(int show) = 0;
  // The platform's current notice text (never null).
  virtual const char* GetNoticeText() = 0;

  // ---- the tooltip manager of the application
  virtual void AddTool(HWND wnd, const char* text, HWND notify) = 0;
  // The window gets WM_USER + 0x22 with the tool record to fill before
  // the tip shows (with a notify window).
  virtual void AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify) = 0;
  virtual void UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify) = 0;
  // id -1: every tool of the window and of the windows below it.
  virtual void RemoveWindowTools(HWND wnd, int id) = 0;

  // ---- the game socket's own sends (no look-on check)
  // A whole message, header first, without waiting; nonzero when sent.
  virtual int SendSocketMsg(const void* msg) = 0;
  virtual int SendAdvertEvent(int selector, int value) = 0;

  // ---- the application: flags, launch block, settings and profile
  // The launch block's last value is nonzero.
  virtual bool GetLaunchLastFlag() = 0;
  virtual int GetLaunchChair() = 0;
  // The launch block's user name (20 bytes, terminated).
  virtual const char* GetLaunchUserName() = 0;
  virtual int GetPlayerCount() = 0;
  // 20031 for mode 1, else 22032.
  virtual int GetGameId(int mode) = 0;
  virtual void SaveSettings(const SETTINGS_RECORD* settings) = 0;
  // The application profile; an empty section is the application key
  // itself. GetProfileText answers the bytes written (terminated, cut to
  // size), the default's when the value is missing.
  virtual int GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) = 0;
  virtual int WriteProfileText(const char* section, const char* entry, const char* value) = 0;

  // ---- the game data the windows read
  // The model player of an absolute seat, or null.
  virtual CMahJongPlayer* GetPlayer(int seat) = 0;
  // A player's record of the table set-up (word 12 balance, word 13 the
  // value the multiple-score window compares with 10), or null.
  virtual const PLAYER_INFO* GetPlayerInfo(int seat) = 0;
  virtual CMahJongJudge* GetJudge() = 0;
  // The table's wild tile code (0 or 0xFFFF: none).
  virtual uint32_t GetHunTile() = 0;
  // Appends the fan lines of a judged winning hand, in fan order.
  virtual void ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) = 0;
  // The own win check: 0 a win is possible, 2 not; *result its verdict.
  virtual int GetWinCheck(const FAN_RESULT** result) = 0;
  virtual int GetPrevalentWind() = 0;

  // ---- seats and tiles
  // Stops reading game messages for ms (> 0; a new pause replaces the
  // running one); 0 or less does nothing.
  virtual void PauseNetwork(int ms) = 0;
  // 0 suspends reading until a resume, nonzero resumes (main thread).
  virtual void SetNetworkPause(int resume) = 0;
  // Posts a message to the frame window; safe from any thread (the render
  // thread's sounds and resumes).
  virtual void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) = 0;
  // The main window's client size.
  virtual void GetWindowSize(int* width, int* height) = 0;
  // The seat's avatar draws itself into dc at (0, 0) in w x h; false when
  // the seat has no avatar window.
  virtual bool DrawAvatar(int seat, HDC dc, int width, int height) = 0;
  // The props object's effects recorded on a screen seat (11004, 11006).
  virtual int GetTargetEffectCount(int screenSeat) = 0;
  virtual int GetTargetEffect(int screenSeat, int index) = 0;

 protected:
  ~IClientFrame() {}
};

// Holds the sprite list's lock for a scope.
class CSpriteLock {
 public:
  explicit CSpriteLock(IClientFrame* frame) : m_pFrame(frame) {
    if (m_pFrame) m_pFrame->LockSprites();
  }
  ~CSpriteLock() {
    if (m_pFrame) m_pFrame->UnlockSprites();
  }
  CSpriteLock(const CSpriteLock&) = delete;
  CSpriteLock& operator=(const CSpriteLock&) = delete;

 private:
  IClientFrame* m_pFrame;
};
