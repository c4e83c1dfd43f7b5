// The table frame of the game windows' Wine tests: a real top-level window
// that implements IClientFrame over a four-player CMahJongObj (fan lines
// through the judge's GetFanDetails), the generated default theme and the
// program's resource module. Every service call is recorded by its name
// and arguments ("ShowTip(提示,0,0,1)"), every message sent is kept, the
// commands and WM_CLOSE posted to the frame are recorded instead of acted
// on, and the sprite lock counts its holders. The five balloon tips are
// set up as the table frame sets them up.
//
// Also here: reading a window's own pixels (from its DC, never the screen:
// other tests' windows cover the screen), composing the table as a player
// sees it (pop-ups over the frame, shaped by their regions, blended by
// their layered alpha) and writing screenshots to build/win32/screens/.
//
// Use: a test's SetUp makes a CTestFrame and calls Open(); the windows
// under test are created with the frame as their IClientFrame. Timers are
// driven by sending WM_TIMER, never by waiting.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "tests/support/StubClientFrame.h"
#include "framework/afxwin.h"
#include "gamewnd/BalloonTip.h"
#include "mahjong/MahJongObj.h"

namespace gwtest {

// A picture's pixels, top-down, as COLORREFs.
struct Pixels {
  int w = 0, h = 0;
  std::vector<COLORREF> px;
  COLORREF At(int x, int y) const { return px[(size_t)y * w + x]; }
  COLORREF& At(int x, int y) { return px[(size_t)y * w + x]; }
};

// A top-down 32-bit DIB's header.
BITMAPINFO Dib32Info(int w, int h);
// The client area of a window as it painted it (read from its own DC).
Pixels GrabClient(HWND wnd);
// A bitmap's pixels.
Pixels BitmapPixels(HBITMAP bitmap);
// Colours equal within what a 16-bit screen keeps of them.
bool Near(COLORREF a, COLORREF b);
// Pixels of colour c (Near) in a rectangle.
int CountNear(const Pixels& p, const RECT& r, COLORREF c);
// A memory DC over a screen-compatible bitmap of w x h filled with a
// colour, and its pixels.
struct Canvas {
  Canvas(int w, int h, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  Pixels Read() const;
  CDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};
// Bits per pixel of the screen the test runs on.
int Depth();
// Dispatches the thread's pending messages.
void Pump();
// Writes a sheet to build/win32/screens/bpp<depth>/<name>.bmp.
bool WriteScreen(const char* name, const Pixels& sheet);
// The part of a picture inside a rectangle (cut to the picture).
Pixels Crop(const Pixels& p, RECT r);
// Pixels of the key colour (magenta) in a picture.
int CountMagenta(const Pixels& p);
// The table as a player sees it: the client area of a frame window with
// every visible pop-up it owns laid over it, shaped by their regions and
// blended by their layered alpha (the desktop dark grey where the frame's
// own region cuts it away). With pump, pending messages are dispatched
// first (also input and timers, which may end a hover or a press).
Pixels ComposeTable(HWND frame, bool pump = true);

}  // namespace gwtest

class CTestFrame : public CWnd, public CStubClientFrame {
 public:
  CTestFrame();
  ~CTestFrame() override;

  // Resource module, theme (the size class of width), game object and the
  // frame window at (0, 0); FALSE with a test failure noted when any fails.
  BOOL Open(int width = 1024, int height = 768);
  void Close();

  // ---- what the tests read
  // Every call in order, and the ones of one name.
  std::vector<std::string> m_calls;
  std::vector<std::string> Calls(const char* name) const;
  void ClearCalls() { m_calls.clear(); }
  // Whole messages as sent, header first.
  std::vector<std::vector<uint8_t>> m_gameMsgs, m_socketMsgs;
  int m_nLockDepth = 0, m_nLocks = 0;

  // ---- what the tests set
  bool m_bLookOn = false;
  bool m_bLaunchLast = false;
  int m_nChair = 3;
  char m_szUserName[20];
  int m_anScreenSeat[4] = {0, 1, 2, 3};
  int m_nPrevalentWind = 0;
  int m_nWinCheck = 2;
  FAN_RESULT m_winCheck;
  SETTINGS_RECORD m_settings;
  TABLE_INFO m_table;
  PLAYER_INFO m_aPlayerInfo[4];
  std::string m_strNotice;
  std::map<std::string, std::string> m_profile;  // "section\\entry"
  // Answers of SendGameMsg and SendSocketMsg.
  int m_nSendResult = 1;

  CGameTheme m_theme;
  CMahJongObj m_game;
  // The four seat chat bubbles (by screen seat) and the general tip.
  CBalloonTip m_aSeatTip[4], m_generalTip;
  // A chat line as the frame shows it in a seat's bubble.
  void ShowSeatChat(int screenSeat, const char* text);

  // The table as a player sees it: the frame's client area with every
  // visible pop-up it owns laid over it, shaped and blended.
  // With pump, pending messages are dispatched first (also input and
  // timers, which may end a hover or a press).
  gwtest::Pixels Compose(bool pump = true);
  // The table round a window (screen rectangle grown by the margins),
  // composed without pumping and written with WriteScreen; the number of
  // magenta pixels in the whole table (0 when nothing shows the key).
  int ShootAround(HWND wnd, const char* name, int left, int top, int right, int bottom);

  // ---- IClientFrame
  CGameTheme* GetTheme() override { return &m_theme; }
  const CThemeData* GetThemeData() override { return &m_theme; }
  void LockSprites() override;
  void UnlockSprites() override;
  const TABLE_INFO* GetTableInfo() override { return &m_table; }
  bool IsLookOn() override { return m_bLookOn; }
  int PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) override;
  CWnd* GetFrameWnd() override { return this; }
  int SendGameMsg(const void* msg) override;
  void ShowTip(const char* text, int atCursor, int showTimeMs, int clickHides) override;
  void ShowHelpTopic(int fan) override;
  void OpenWebPage1() override;
  void OpenWebPage2() override;
  void DoExchangeDialog() override;
  int AddAnimation(const ANIM_RECORD* record) override;
  void StartAnimation(int id) override;
  int GetScreenSeat(int seat) override;
  SETTINGS_RECORD* GetOptions() override { return &m_settings; }
  void InvalidateLayers(uint32_t layers) override;
  void ClearSeatHighlight(int seat, int on) override;
  void ResetActionPanel() override;
  CItemDlgYesno* GetPropConfirmWnd() override;
  void ShowFanHelperButton(int show) override;
  const char* GetNoticeText() override { return m_strNotice.c_str(); }
  void AddTool(HWND wnd, const char* text, HWND notify) override;
  void AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify) override;
  void UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify) override;
  void RemoveWindowTools(HWND wnd, int id) override;
  int SendSocketMsg(const void* msg) override;
  int SendAdvertEvent(int selector, int value) override;
  bool GetLaunchLastFlag() override { return m_bLaunchLast; }
  int GetLaunchChair() override { return m_nChair; }
  const char* GetLaunchUserName() override { return m_szUserName; }
  int GetPlayerCount() override { return m_game.m_nPlayerCount; }
  int GetGameId(int mode) override { return mode == 1 ? 20031 : 22032; }
  void SaveSettings(const SETTINGS_RECORD* settings) override;
  int GetProfileText(const char* section, const char* entry, const char* def, char* out, int size) override;
  int WriteProfileText(const char* section, const char* entry, const char* value) override;
  CMahJongPlayer* GetPlayer(int seat) override;
  const PLAYER_INFO* GetPlayerInfo(int seat) override;
  CMahJongJudge* GetJudge() override { return m_game.m_pJudge; }
  uint32_t GetHunTile() override { return m_game.m_nHunTile; }
  void ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list) override;
  int GetWinCheck(const FAN_RESULT** result) override;
  int GetPrevalentWind() override;

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnClose();
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()

 private:
  void Record(const std::string& call) { m_calls.push_back(call); }
  void KeepMessage(std::vector<std::vector<uint8_t>>* into, const void* msg);
  BOOL CreateTips();

  CRITICAL_SECTION m_lock;
  HINSTANCE m_hRes = NULL;
  std::string m_strWorkDir;
};
