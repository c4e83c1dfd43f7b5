// The result window's advert part over the platform's advert control
// (CQMAdCtrl): created as the window's child and handed the window with
// the value 2000109, display records by ParseAdRecord, pages by ShowAd.
#pragma once

#include "gamewnd/ResultAdvert.h"
#include "platform/ui/QMAdCtrl.h"

class CResultAdvertCtrl : public IResultAdvert {
 public:
  bool Create(CWnd* parent, const RECT& rect, UINT id) override;
  CWnd* Window() override { return &m_ctrlWeb; }
  bool Parse(const CQMMessage& advert, const char* text1, const char* text2, int* number,
             std::string* address) override;
  void ShowPage(const char* address) override;

  CQMAdCtrl m_ctrlWeb;
};
