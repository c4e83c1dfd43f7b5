// The end-of-hand window: the winning hand with its fans, the outcome and
// every seat's score change, the outcome sound, a start button (ready for
// the next hand) and an exit button, the countdown to an automatic ready,
// and an advert page. Shown by the frame with each hand result; its
// answer (the advert's number) goes back to the server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/QMMessage.h"
#include "gamewnd/GameWnd.h"
#include "client/ClientTile.h"
#include "gamewnd/ResultAdvert.h"
#include "gamewnd/ResultFlow.h"
#include "gamewnd/ResultLayout.h"
#include "gamewnd/ResultRecord.h"
#include "gamewnd/SkinButton.h"
#include "gamewnd/SkinScrollBar.h"

enum {
  RESULT_ID_START = 111,
  RESULT_ID_EXIT = 117,
  RESULT_ID_ADVERT = 111,      // the advert control's id
  RESULT_ID_SCROLL = 112,
  WM_RESULT_ADVERT_EVENT = WM_USER + 0x12D,  // wParam value, lParam selector
  WM_RESULT_SHOW_PAGE = WM_USER + 0x12E,     // shows the page kept for it
  RESULT_ADVERT_MAX = 4132,
};

class CResultWnd : public CGameWnd {
 public:
  // advert: the advert part (owned); by default the platform's advert
  // control.
  explicit CResultWnd(IClientFrame* pFrame, IResultAdvert* advert = NULL);
  ~CResultWnd() override;

  // The hidden pop-up "ResultWnd" owned by the frame.
  BOOL Create();
  // The hand-result message (header first), or null to hide; answers the
  // number of the advert shown (0 none).
  int Show(const CQMMessage* msg);
  // The advert message (PM_ADVERT, header first).
  void SetData(const CQMMessage& msg);
  void ApplyTheme(CGameTheme* theme);
  int StartAdvertPage();

  void Draw() override;
  void DrawDrawn(HDC dc);
  void DrawWin(HDC dc);
  // The name of a fan: built in, or resource string 13000 + fan.
  static CString GetFanName(int fan);
  void BuildHandTiles();

  // For the frame and the tests.
  const RESULT_RECORD& Record() const { return m_record; }
  const std::vector<RESULT_TILE>& HandTiles() const { return m_tiles; }
  // The hand tile sprites (26) and the winning tile's (placed, not painted).
  CMahJongClientTile* HandSprite(int i) { return i >= 0 && i < RESULT_MAX_TILES ? m_apSprite[i].get() : NULL; }
  CMahJongClientTile* WinSprite() { return m_pWinSprite.get(); }
  const FAN_DETAIL_LIST& FanLines() const { return m_lines; }
  const CResultFlow& Flow() const { return m_flow; }
  CSkinButton m_btnStart, m_btnExit;
  CSkinScrollBar* m_pScrollBar = NULL;
  std::unique_ptr<IResultAdvert> m_pAdvert;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnStart();
  afx_msg void OnExit();
  afx_msg LRESULT OnAdvertEvent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnShowPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSkinScroll(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int OwnSeat();
  // The box the user is answering over the table (a modal dialog with the
  // table disabled), or null.
  HWND BoxOverTable(CWnd* frame) const;
  // The advert control is shown once it has a page.
  void ShowAdvert(bool shown);
  void SyncTimers();
  void PlaceSprites();
  std::string PlayerName(int seat);
  std::string PlayerSecondName(int seat);

  bool m_bHasRecord = false;
  RESULT_RECORD m_record;
  FAN_DETAIL_LIST m_lines;
  std::vector<RESULT_TILE> m_tiles;
  std::unique_ptr<CMahJongClientTile> m_apSprite[RESULT_MAX_TILES];
  std::unique_ptr<CMahJongClientTile> m_pWinSprite;
  CResultFlow m_flow;
  int m_anTimer[RESULT_TIMERS] = {};
  std::vector<uint8_t> m_advert;  // the last advert message
  std::string m_strPage;          // the page the next WM_RESULT_SHOW_PAGE shows
  bool m_bAdvertSeen = false;     // an advert message came since start-up
  std::string m_strDefaultPage;
};
