// The voice-phrase panel: the phrases of the sound scheme on seven pages
// (five phrase types, every phrase, the recent ones); a click on a phrase
// sends it to the table (GM_VOICE_PHRASE) and keeps it in the history,
// which lives in the profile between runs. A skin button switches the
// ThemeSound setting. The data is CThemeSoundModel.
#pragma once

#include <string>
#include <vector>

#include "gamewnd/GameWnd.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/SkinScrollBar.h"
#include "gamewnd/ThemeSoundModel.h"

enum {
  IDC_THEMESOUND_PAGE0 = 140,  // to 146
  IDC_THEMESOUND_SWITCH = 148,
  IDC_THEMESOUND_SCROLLBAR = 149,
};

// The text of a voice phrase of a sound scheme (".\\sound\\sound%02d.ini",
// section "01-<phrase>", key "Text"; empty when missing).
void GetSoundPhraseText(CString& text, int phrase, int scheme);

class CThemeSoundWnd : public CGameWnd {
 public:
  explicit CThemeSoundWnd(IClientFrame* pFrame);
  ~CThemeSoundWnd() override;

  // The hidden pop-up "ThemeSoundWnd"; FALSE when its creation failed.
  BOOL Create();
  void Show();
  void Hide();
  void ApplyTheme(CGameTheme* pTheme);
  void SetPage(int nCommand);
  void Draw() override;  // the list into the back image

  CThemeSoundModel m_model;
  std::vector<uint32_t> m_page;
  CSkinButton m_btnSwitch;
  CSkinButton m_aPageButton[7];
  CSkinScrollBar m_scrollBar;
  int m_nWidth, m_nHeight;
  int m_nRowWidth, m_nRowHeight;
  int m_nHoverRow;
  int m_nCurrentPage;
  HBRUSH m_ahBrush[3];
  std::string m_strPhraseFile;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg LRESULT OnScrollPos(WPARAM wParam, LPARAM lParam);
  afx_msg void OnPage(UINT nID);
  afx_msg void OnToggleThemeSound();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplySwitchState();
  int HitTestRow(CPoint point) const;
  CRITICAL_SECTION m_paintLock;
};
