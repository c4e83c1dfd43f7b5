// The application object: start-up for one table (registry, resource
// module, control library, sockets, the launch block and the logon), the
// table window, and the process-wide objects every window reaches through
// theApp.
#pragma once

#include <cstdint>

#include "client/GameSocket.h"
#include "framework/afxwin.h"

class CMahJongApp : public CWinApp {
 public:
  CMahJongApp();

  BOOL InitInstance() override;
  int ExitInstance() override;

  // Reads the launch block and logs on; FALSE ends start-up.
  BOOL ParseCommandLine();
  // The main window's size for this screen.
  static void GetWindowSize(int* pWidth, int* pHeight);

  uint32_t m_bLookOn;      // the own chair is above 3: the client only watches
  uint32_t m_bQuietStart;  // the launch block's last value is nonzero
  uint32_t m_bScoreBoard;
  uint32_t m_nLogonPlayers;
  char m_szWatchedName[32];
  uint32_t m_nPlatformVersion;  // "version" of the shared key as a<<24|b<<16|c<<8|d
  CGameSocket m_GameSocket;
};

extern CMahJongApp theApp;
