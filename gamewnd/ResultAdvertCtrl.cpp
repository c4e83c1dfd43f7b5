/*
 * Passes the result window's advert calls on to the platform control it holds as a member.
 */
#include "gamewnd/ResultAdvertCtrl.h"

#include <memory>

bool CResultAdvertCtrl::Create(CWnd* parent, const RECT& rect, UINT id) {
  if (!m_ctrlWeb.Create(NULL, WS_VISIBLE, rect, parent, id)) return false;
  m_ctrlWeb.Init(parent, 2000109);
  m_ctrlWeb.MoveWindow(&rect);
  return true;
}

bool CResultAdvertCtrl::Parse(const CQMMessage& advert, const char* text1, const char* text2, int* number,
                              std::string* address) {
  // The record is owned here and freed on return, so its address is copied out first; on failure
  // the outputs stay untouched.
  std::unique_ptr<AD_RECORD> record(ParseAdRecord(&advert, text1, text2, NULL));
  if (!record) return false;
  *number = int(record->dwNumber);
  *address = record->szAddress3;
  return true;
}

void CResultAdvertCtrl::ShowPage(const char* address) { m_ctrlWeb.ShowAd(0, address, NULL, NULL, 0, 0); }
