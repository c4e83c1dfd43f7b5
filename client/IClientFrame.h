// The services of the table's main frame that everything below it in
// client/ and gamewnd/ uses. app/'s CMainFrame implements it; tests
// implement it themselves. Later pieces add members here. Portable: only
// names of Windows types and of the classes it hands out.
#pragma once

#include <cstdint>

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
