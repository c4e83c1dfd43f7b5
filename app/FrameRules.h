// The table window's and the application's rules that need no window:
// the window size for a screen, the settings record's registry form, the
// quit confirmation and close decisions, the one-second keep-alive and
// receive watchdog, the snapshot redraws, the screenshot's file name, the
// caption's hit test, the meld choices' places and the send retries.
// Portable: the Windows halves feed these and act on their answers.
#pragma once

#include <cstdint>
#include <string>

struct SETTINGS_RECORD;

// ---- window size and theme fit
struct WINDOW_SIZE {
  int nWidth;
  int nHeight;
};
// The main window's size for a screen width and a work-area height.
WINDOW_SIZE WindowSizeFor(int screenWidth, int workHeight);
// The theme's size class: large above 800 pixels wide.
inline bool IsLargeTheme(int width) { return width > 800; }

enum FitAction {
  FIT_NONE,     // the size is the one fitted last
  FIT_RESIZE,   // resize, re-cut, centre and lay out again
  FIT_RESKIN,   // as FIT_RESIZE, and the size class changed: re-skin too
};
FitAction DecideFit(WINDOW_SIZE stored, WINDOW_SIZE wanted);

// The index into the theme's meld choice points of choice i of n shown.
inline int ShowGroupIndex(int count, int index) { return count * (count - 1) / 2 + index; }

enum CaptionHit { CAPTION_NONE, CAPTION_SYSMENU, CAPTION_DRAG };
// A client point above the caption rectangle's bottom drags the window,
// within 20 pixels of the left edge it is the system menu.
CaptionHit HitTestCaption(int x, int y, int captionBottom);

// ---- the settings record in the registry
// The application key's section "Settings"; tests supply a map.
class ISettingsStore {
 public:
  virtual uint32_t GetInt(const char* entry, uint32_t def) = 0;
  // The stored text, or def when missing.
  virtual std::string GetString(const char* entry, const char* def) = 0;
  virtual void WriteInt(const char* entry, uint32_t value) = 0;
  virtual void WriteString(const char* entry, const char* value) = 0;

 protected:
  ~ISettingsStore() {}
};
// Zeroes the record, then reads every value with its default; the folder
// of screenshots defaults to programFolder + "\snapshot" and is cut to its
// field.
void LoadSettingsRecord(ISettingsStore* store, const char* programFolder, SETTINGS_RECORD* record);
// Writes the nine values in the record's save order.
void SaveSettingsRecord(ISettingsStore* store, const SETTINGS_RECORD* record);

// ---- quit confirmation and closing
struct EXIT_STATE {
  bool bConnected;        // the game socket has a valid handle
  bool bLookOn;
  uint32_t nQuitA, nQuitB;
  bool bOwnPlayerGone;    // the own player is dropped, auto-playing or has left
  bool bAutoPlayRight;    // bit 0 of the socket's auto-play right
};
enum ExitDecision {
  EXIT_NOW,           // close without asking
  EXIT_ASK,           // the quit question; Yes closes
  EXIT_REFUSE,        // the "cannot leave" box; no close
  EXIT_LEAVE_DIALOG,  // (question 13102 first when quit flag B is 0) the exit dialog; never closes here
};
ExitDecision DecideExit(const EXIT_STATE& state);

enum CloseRule {
  CLOSE_IGNORE,      // the server forbids closing
  CLOSE_LOGOFF,      // log off, then the deferred close
  CLOSE_CONFIRM,     // ask the quit confirmation; when it agrees as CLOSE_LOGOFF
  CLOSE_QUIETLY,     // the deferred close without logging off
};
CloseRule DecideClose(bool closeAllowed, bool serverClosed, bool connected, bool leftGame);

// The deferred close: asked again every 100 ms until the chat control lets
// go, and after 5 s the window closes anyway.
struct DEFERRED_CLOSE {
  static constexpr uint32_t RETRY_MS = 100;
  static constexpr uint32_t GIVE_UP_MS = 5000;
  uint32_t nStart = 0;
  bool bRunning = false;
  void Begin(uint32_t now) {
    if (!bRunning) nStart = now;
    bRunning = true;
  }
  // True when the window should close now.
  bool Expired(uint32_t now) const { return bRunning && now - nStart >= GIVE_UP_MS; }
};

// ---- timer 2: keep-alive and receive watchdog, once a second
struct KEEP_ALIVE_TICK {
  bool bSendKeepAlive;
  bool bRearm;       // switch the notifications off and on again
  bool bLiftPause;   // a pause has lasted too long: resume reading
};
class CKeepAliveClock {
 public:
  static constexpr uint32_t DEFAULT_IDLE = 120;
  static constexpr uint32_t SILENCE_LIMIT = 30;
  static constexpr uint32_t PAUSE_LIMIT = 15;
  // idleSecond: the platform's value read this tick (below 1 counts as
  // 120); paused: the game socket's notifications are off.
  KEEP_ALIVE_TICK Tick(uint32_t idleSecond, bool paused);
  // A game message was handled: the silence starts again.
  void OnMessage() { m_nSilent = 0; }
  // Reading resumed: a later pause is a new one, counted from its start.
  void OnResume() { m_nPaused = 0; }
  uint32_t m_nKeepAlive = 0, m_nSilent = 0, m_nRearm = 0, m_nPaused = 0;
};

// ---- timer 3: redraws after a snapshot, on expiries 1, 3 and 5
class CSnapshotRedraws {
 public:
  void Start() { m_nCount = 0; }
  // Whether this expiry redraws the table; *stop at the fifth.
  bool Tick(bool* stop);
  uint32_t m_nCount = 0;
};

// ---- screenshot
struct SNAPSHOT_TIME {
  int year, month, day, hour, minute, second, millisecond;
};
// "<folder>\2026年12月19日09时05分07秒042.jpg" (GBK text).
std::string SnapshotFileName(const char* folder, const SNAPSHOT_TIME& t);

// ---- sending with retries
class ISendPort {
 public:
  virtual int Send(const void* msg) = 0;
  virtual bool HandleValid() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  virtual void Log(uint32_t msgId) = 0;

 protected:
  ~ISendPort() {}
};
// Sends once, then up to 10 retries (100 * k ms before retry k, each with
// a log line) while the handle stays valid; nonzero when one went out.
int SendWithRetries(ISendPort* port, const void* msg, uint32_t msgId);
