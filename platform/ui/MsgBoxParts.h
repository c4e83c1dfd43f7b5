// What the plain and the skinned message box hold and do alike: the text,
// the flags, the buttons' answers, the default answer, the count-down, the
// reply fields and the result. Each box keeps one and hands it its
// initialisation, its button commands and its timer ticks.
#pragma once

#include "framework/afxwin.h"
#include "platform/ui/MsgBoxLayout.h"
#include "res/resource.h"

class CMsgBoxParts {
 public:
  CMsgBoxParts(LPCSTR text, UINT flags, int seconds, BOOL replyMode);
  CMsgBoxParts(UINT stringId, UINT flags, int seconds, BOOL replyMode);

  CString m_strText;
  CString m_strReply1;  // reply field 29852
  CString m_strReply2;  // reply field 29853
  UINT m_nFlags;        // without the second-field bit
  int m_nSeconds;       // 0: no count-down
  int m_nButtons;
  int m_nAnswer[3];
  int m_nDefault;       // the default answer
  CFont* m_pFont;       // the dialog font
  BOOL m_bSecondField;
  BOOL m_bReplyMode;
  int m_nResult;

  // Buttons: captions from the resource strings, the used ones shown and
  // the others hidden; answers and the default button set.
  void InitButtons(CDialog* pBox, CWnd* const buttons[3]);
  void ApplyDefault(CDialog* pBox, CWnd* const buttons[3]);
  // The text's size with the dialog font, measured on pMeasureWnd.
  CSize MeasureText(CWnd* pMeasureWnd) const;
  // Shows the field the reply goes into (none without reply mode) at rect.
  void PlaceReplyFields(CDialog* pBox, const CRect& rect);
  // The count-down (timer 1, a second): started when there are seconds.
  void StartCountdown(CDialog* pBox, CWnd* pCountdown);
  // A tick of timer 1: the count goes down; at 0 the box ends with the
  // default answer.
  void OnTick(CDialog* pBox, CWnd* pCountdown, UINT_PTR nIDEvent);
  // Button k (0 to 2) pressed. In reply mode the fields are read back and
  // the box answers IDOK; the result is the button's answer either way.
  void OnButton(CDialog* pBox, int k);
  // TRUE while a button in reply mode is ending the box through OK.
  BOOL EndingWithReply() const { return m_bEndingWithReply; }

  // Line-split text and the layout input shared by both boxes.
  MsgBoxLayoutInput LayoutInput(CWnd* pMeasureWnd, CWnd* pIcon, BOOL hasIcon, CWnd* pButton,
                                CWnd* pCountdown) const;

 private:
  void StopCountdown(CDialog* pBox);
  BOOL m_bTimer;
  BOOL m_bEndingWithReply;
};

// Places a control at rect (client coordinates of its parent), shown or
// hidden.
void PlaceControl(CWnd* pCtrl, const CRect& rect, BOOL show);
