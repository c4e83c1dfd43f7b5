// The table window's score-board button: the score board shown and hidden,
// the result window hidden behind it and shown again. The game's decision
// buttons are the input's (MainFrameInput.cpp, FrameInput.cpp).
#include "app/MainFrame.h"
#include "gamewnd/ResultWnd.h"
#include "gamewnd/ScoreWnd.h"
#include "res/resource.h"

void CMainFrame::OnScoreBoard() {
  if (!m_pScoreWnd || !m_pScoreWnd->m_hWnd) return;
  CString title;
  title.LoadString(IDS_SCORE_BOARD_TITLE);
  HWND named = title.IsEmpty() ? NULL : ::FindWindowA(NULL, title);
  const bool result = m_pResultWnd && m_pResultWnd->m_hWnd;
  if (m_pScoreWnd->IsWindowVisible()) {
    m_pScoreWnd->ShowWindow(SW_HIDE);
    if (m_bResultHiddenByScore && result) m_pResultWnd->ShowWindow(SW_SHOWNOACTIVATE);
    m_bResultHiddenByScore = false;
  } else {
    m_pScoreWnd->Show();
    if (result && m_pResultWnd->IsWindowVisible() && named) {
      m_pResultWnd->ShowWindow(SW_HIDE);
      m_bResultHiddenByScore = true;
    }
  }
  if (named) ::SetWindowPos(named, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
