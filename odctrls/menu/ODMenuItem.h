// One entry of a menu column: caption, tip, command id, state, colours per
// state, font and optional pictures, and the code that paints it.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/menu/MenuLayout.h"

class CODMenuItem : public CMenuItemState {
 public:
  CODMenuItem();
  ~CODMenuItem() override;

  CString* SetText(CString* old, const CString& text);
  CString* GetText(CString* out) const;
  CString* SetTip(CString* old, const CString& tip);
  CString* GetTip(CString* out) const;
  const CString& Text() const { return m_strText; }
  const CString& Tip() const { return m_strTip; }
  void SetFont(const LOGFONTA* font);
  void GetFont(LOGFONTA* out) const;
  CODImageStrip* SetStrip(CODImageStrip* strip);
  // None for an index outside 0 to 2. The item does not own its pictures.
  CODAnimImage* GetImage(int index) const;
  CODAnimImage* SetImage(int index, CODAnimImage* image);

  // r: the item's rectangle; the widths of the image columns and the indent.
  void Draw(CDC* dc, const RECT* r, int leftColumnWidth, int textIndent, int rightColumnWidth);

 protected:
  CODAnimImage* m_pImages[MENU_IMAGES];
  CString m_strTip;
  CString m_strText;
  LOGFONTA m_font;
  CODImageStrip* m_pStrip;
};
