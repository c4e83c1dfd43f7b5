// Records and messages of the result window's and its neighbours' Wine
// tests: hand results (a self-drawn win with a concealed kong, flowers
// and nine fan lines, a win on a discard, a drawn hand), the advert
// control's test double, award and offer messages.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "base/MsgBody.h"
#include "client/GameProtocol.h"
#include "gamewnd/ResultAdvert.h"
#include "gamewnd/ResultRecord.h"
#include "gamewnd/tests/ResultHands.h"

namespace resulttest {

// The server's record of a win by seat `winner` on the discard of
// `discarder` (the same seat: self-drawn): an exposed pung of red
// dragons, a concealed kong of 3 dots, two chows, a pair of east winds,
// three flowers and nine fans (three with pictures).
inline RESULT_RECORD WinRecord(int winner, int discarder) {
  RESULT_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.dwMsgId = GM_HAND_RESULT;
  r.dwMsgLength = sizeof r - 8;
  r.nWinner = winner;
  r.nDiscarder = discarder;
  r.dwWinTile = 0x152;
  for (int s = 0; s < 4; ++s) r.anScore[s] = s == winner ? 48 : (winner == discarder || s == discarder ? -16 : 0);
  if (winner != discarder) r.anScore[winner] = 16;
  r.nCountdown = 15;
  FAN_RESULT& f = r.fan;
  f.melds[0] = Meld(2, 0x401, 0x402, 0x403);
  f.melds[1] = Meld(1, 0x151, 0x161, 0x171);
  f.melds[2] = Meld(5, 0x221, 0x222, 0x223, 0x224);
  f.melds[3] = Meld(1, 0x011, 0x021, 0x031);
  f.melds[4] = Meld(3, 0x301, 0x302, 0);
  f.nMeldCount = 5;
  f.nDeclaredMeldCount = 1;
  f.flowers[0] = Tile(0x501);
  f.flowers[1] = Tile(0x521);
  f.flowers[2] = Tile(0x611);
  f.nFlowerCount = 3;
  f.nFlags = winner == discarder ? 0x10 : 0;
  const int fans[] = {44, 45, 46, 20, 30, 51, 59, 61, 79};
  for (int k : fans) f.nFanCount[k] = 1;
  f.nTotal = 52;
  return r;
}

inline RESULT_RECORD DrawnRecord(int countdown) {
  RESULT_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.dwMsgId = GM_HAND_RESULT;
  r.dwMsgLength = sizeof r - 8;
  r.nNoWinner = 1;
  r.nCountdown = countdown;
  return r;
}

inline CQMMessage Message(const RESULT_RECORD& r) { return CQMMessage::Copy(&r, sizeof r); }

// An advert message: kind, number and the page address as its text.
inline CQMMessage Advert(uint32_t number, const char* address) {
  CMsgWriter w(0x205);
  w.U32(0x100001).U32(number).Zero(20).CStr(address);
  return w.Detach();
}

// Stands for the platform's advert control, which is not part of this
// build yet: a plain child window of the given id that records what the
// result window asks of it and on which thread.
class CFakeAdvert : public IResultAdvert {
 public:
  bool Create(CWnd* parent, const RECT& rect, UINT id) override {
    m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                               rect.bottom - rect.top, parent->m_hWnd, (HMENU)(UINT_PTR)id, NULL, NULL);
    m_wnd.Attach(m_hWnd);
    return m_hWnd != NULL && !m_bFailCreate;
  }
  CWnd* Window() override { return &m_wnd; }
  bool Parse(const CQMMessage& advert, const char* text1, const char* text2, int* number,
             std::string* address) override {
    m_parsed.push_back(std::string(text1) + "|" + text2);
    if (advert.BodySize() < 29) return false;
    *number = int(LoadLE32(advert.Body() + 4));
    *address = reinterpret_cast<const char*>(advert.Body() + 28);
    return true;
  }
  void ShowPage(const char* address) override {
    m_pages.push_back(address);
    m_bMainThread = m_bMainThread && ::GetCurrentThreadId() == m_nThread;
  }
  ~CFakeAdvert() override { m_wnd.Detach(); }

  HWND m_hWnd = NULL;
  CWnd m_wnd;
  bool m_bFailCreate = false;
  std::vector<std::string> m_parsed, m_pages;
  DWORD m_nThread = ::GetCurrentThreadId();
  bool m_bMainThread = true;
};

inline CQMMessage Award(int seat, int value, int kind, uint32_t data) {
  CMsgWriter w(GM_AWARD);
  w.I32(seat).U32(0).I32(value).I32(kind).U32(data);
  return w.Detach();
}

}  // namespace resulttest
