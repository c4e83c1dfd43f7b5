// The library's skinned static control: a static window (made by the
// program or a dialog, attached) that shows its text as a moving text with
// links, over a gradient or image background inside a border, from
// [ODStatic]. Over a link the focus cursor shows and a click opens it.
#pragma once

#include "framework/afxctl_std.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODGradient.h"
#include "odctrls/draw/ODTxtMov.h"
#include "odctrls/skin/ODStaticSkin.h"
#include "odctrls/tooltip/ODTooltip.h"

class CODStatic : public CStatic, public CODStaticSkin {
  DECLARE_DYNAMIC(CODStatic)

 public:
  CODStatic();
  ~CODStatic() override;

  // One row holding one link item (the text shown, the link opened, the
  // tip shown while it is hovered).
  void SetLinkText(const char* text, const char* link, const char* tip);
  CODTxtMov& GetText() { return m_text; }
  void SetDefaultTip(const char* tip);
  const CString& GetCurrentTip() const { return m_strTip; }
  // Paints the parent's background under the text instead of its own.
  void SetTransparent(BOOL on);
  // This control's border width, or -1 for the skin's.
  void SetBorderWidth(int width);
  void ApplySkin();
  int IsTracking() const { return m_bTracking; }

 protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    m_tip.RelayEvent(pMsg);
    return CStatic::PreTranslateMessage(pMsg);
  }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  virtual void DrawBackground(CDC* pDC, const RECT& inner);
  virtual void DrawContent(CDC* pDC, const RECT& inner);
  virtual void DrawBorder(CDC* pDC, const RECT& client);
  // Opens a link (ShellExecute "open"); the answer as ShellExecute gives it.
  virtual INT_PTR OpenLink(const char* link);
  // Tells the user a link could not be opened.
  virtual void ReportFailedLink(const char* link);

  void UpdateTip();

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT id);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
  afx_msg void OnClicked();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  RECT m_rcBorder;
  HCURSOR m_hFocusCursor;
  HCURSOR m_hNormalCursor;
  int m_bStopOnFocus;
  CODTxtMov m_text;
  CODAnimImage m_bkImage;
  CODGradient m_gradient;
  CODTooltip m_tip;
  CString m_strTip;
  CString m_strDefaultTip;
  int m_bTracking;
  int m_bWasRunning;
  int m_bTransparent;
  int m_nOwnBorder;
};
