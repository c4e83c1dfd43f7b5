// The table window until the table's own frame replaces it: a plain
// top-level window titled "VEKO" that keeps the connection alive (the
// platform's keep-alive every "IdleSecond" seconds), registers itself with
// the game socket (game messages are logged and dropped: no table takes
// them yet) and decides how it closes (the server's close-allowed,
// server-closed and left-game flags, then the log-off).
#pragma once

#include "framework/afxwin.h"

class CGameSocket;

class CPlainFrame : public CFrameWnd {
 public:
  explicit CPlainFrame(CGameSocket* pSocket);

  BOOL CreateFrame(int nWidth, int nHeight);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void OnConnectionLost(uint32_t nReason);

  CGameSocket* m_pSocket;
  UINT_PTR m_nTimer;
  DWORD m_nIdleSeconds;
  DWORD m_nTicks;
};
