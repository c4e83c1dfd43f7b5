// What the result window needs of the platform's advert control: creating
// it as its child, the display record of an advert message (its number and
// its third address) and showing a page. The result window calls all of
// it on the main thread.
#pragma once

#include <string>

#include "base/QMMessage.h"
#include "framework/afxwin.h"

class IResultAdvert {
 public:
  virtual ~IResultAdvert() {}
  // The control as a visible child at rect; false when it cannot be made.
  virtual bool Create(CWnd* parent, const RECT& rect, UINT id) = 0;
  virtual CWnd* Window() = 0;
  // The display record of an advert message with text1 and text2 in
  // place of its "%1" and "%2"; false when the message makes none.
  virtual bool Parse(const CQMMessage& advert, const char* text1, const char* text2, int* number,
                     std::string* address) = 0;
  virtual void ShowPage(const char* address) = 0;
};
