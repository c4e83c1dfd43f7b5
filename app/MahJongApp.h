// The application object: start-up for one table (registry, resource
// module, control library, sockets, the launch block and the logon), the
// table window, and the process-wide objects every window reaches through
// theApp: the theme, the tooltip manager, the sound object and queue, the
// game socket, the look-on flag and the user's settings in the registry.
#pragma once

#include <cstdint>

#include "client/GameProtocol.h"
#include "client/GameSocket.h"
#include "client/GameSoundQueue.h"
#include "client/GameTheme.h"
#include "client/ToolTipObj.h"
#include "framework/afxwin.h"

class CMainFrame;
class ISoundObject;

class CMahJongApp : public CWinApp {
 public:
  CMahJongApp();
  ~CMahJongApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Reads the launch block and logs on; FALSE ends start-up.
  BOOL ParseCommandLine();
  // The main window's size for this screen.
  static void GetWindowSize(int* pWidth, int* pHeight);
  void LoadSettings(SETTINGS_RECORD* settings);
  void SaveSettings(const SETTINGS_RECORD* settings);
  // A screenshot of the main window as a JPEG file in the settings' folder;
  // the file name goes to name (260 bytes).
  BOOL SaveSnapshot(char* name, int quality);
  BOOL GetSoundObject();
  // Whether a close request may end the program now (it may ask the user).
  BOOL CanExitGame();
  void SetQuitMode(uint32_t a, uint32_t b) {
    m_nQuitA = a;
    m_nQuitB = b;
  }
  static uint32_t GetGameId(int mode) { return mode == 1 ? 20031 : 22032; }
  CMainFrame* GetFrame() const;
  // The running program's folder (no trailing backslash).
  static CString ProgramFolder();

  uint32_t m_bLookOn;      // the own chair is above 3: the client only watches
  uint32_t m_bQuietStart;  // the launch block's last value is nonzero
  uint32_t m_bScoreBoard;
  uint32_t m_nLogonPlayers;
  char m_szWatchedName[32];
  uint32_t m_nQuitA, m_nQuitB;
  CGameTheme m_Theme;
  CToolTipObj m_ToolTip;
  ISoundObject* m_pSound;
  uint32_t m_nPlatformVersion;  // "version" of the shared key as a<<24|b<<16|c<<8|d
  CGameSocket m_GameSocket;
  CGameSoundQueue m_SoundQueue;
  DWORD m_nStartTick = 0;
};

extern CMahJongApp theApp;
