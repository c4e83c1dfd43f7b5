// The library's single-line edit control: a window of its own over the
// portable edit model (no system edit inside), with the skinned frame as its
// border and the [ODEdit] skin for its colours, background, password look and
// context-menu texts. Caret blink, mouse selection with capture, double
// click, the clipboard, the context menu and the text messages; EN_CHANGE is
// posted to the parent.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODSkinFrame.h"
#include "odctrls/edit/EditModel.h"
#include "odctrls/menu/ODMenu.h"
#include "odctrls/skin/ODEditSkin.h"

enum : UINT {
  ODEDIT_TIMER_CARET = 9001,
  ODEDIT_TIMER_PWDIMG = 9002,
  ODEDIT_TIMER_BKIMG = 9003,
  ODEDIT_CMD_CUT = 9001,
  ODEDIT_CMD_COPY = 9002,
  ODEDIT_CMD_PASTE = 9003,
  ODEDIT_CMD_CLEAR = 9004,
  ODEDIT_CMD_SELALL = 9005,
};

class CODEdit : public CWnd, public CODSkinFrame, public CODEditSkin {
  DECLARE_DYNAMIC(CODEdit)

 public:
  CODEdit();
  ~CODEdit() override;

  static void RegisterClass();
  BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
              CCreateContext* context = NULL) override;
  // The shape callers of a plain edit use: the "ODEDIT" class, no name.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  virtual BOOL CreateFromDlgItem(DWORD style, UINT id, CWnd* parent);
  virtual BOOL ReplaceWindow(HWND hwnd);
  virtual void NotifyChange();
  virtual void ApplySkin();
  virtual void DrawContent(CDC* dc, const RECT* area);
  virtual void DrawFrame(CDC* dc, const RECT* client);
  virtual void DrawBkgnd(CDC* dc, const RECT* area);
  virtual void DrawPasswordImages(CDC* dc, const RECT* area);
  virtual void DrawText(CDC* dc, const RECT* area);

  void SetText(LPCSTR text);
  CString GetText() const { return CString(m_model.Text().c_str()); }
  BOOL SetSel(int start, int end, int ignored = 0);
  BOOL SelectAll() { return SetSel(0, -1); }
  int GetSelText(CString& out) const;
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();
  void SetFont(const LOGFONT* font, BOOL redraw);
  int CharFromPos(POINT* pt);
  void SetNotify(BOOL on) { m_model.SetNotify(on != FALSE); }
  DWORD GetEditStyle() const { return m_dwStyle; }
  const CEditModel& Model() const { return m_model; }
  CODMenu* GetContextMenu() { return &m_menu; }
  // The text area: the client rectangle less the frame widths.
  void GetTextArea(RECT* out);
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg LRESULT OnCreateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCharMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKeyDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDownMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseMoveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonUpMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnLButtonDblClkMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnKillFocusMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnTimerMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetCursorMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetDlgCodeMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEnableMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetTextLengthMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCutMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnCopyMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnPasteMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnClearMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnContextMenuMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetSelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetSelMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSetFontMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnGetFontMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnMouseLeaveMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnEraseBkgndMsg(WPARAM, LPARAM);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  class CMeasure;
  class CClipboard;
  void AfterCreate();
  void PickFont();
  void UpdateGeometry();
  void SyncPassword();
  void Changed(bool redraw);
  HFONT Font();

  CODAnimFrame m_snapshot;
  COLORREF m_crDisableText, m_crText, m_crBkgnd, m_crDisableBkgnd, m_crSelText, m_crSelBkgnd, m_crBorder;
  int m_nBorderWidth, m_bUsePwdImg, m_nBkMode;
  char m_szPwdChar[2];
  CString m_strBkImg, m_strPwdImg, m_strMenuCut, m_strMenuCopy, m_strMenuPaste, m_strMenuClear, m_strMenuSelAll;
  LOGFONT m_font;
  HFONT m_hFont = NULL;
  CString m_strTip;
  int m_bFocused = 0;
  int m_nImageSpacing = 1;
  CODMenu m_menu;
  DWORD m_dwStyle = 0;
  CODAnimImage m_bkImage;
  CODAnimImage m_pwdImage;
  CEditModel m_model;
  CMeasure* m_pMeasure;
  CClipboard* m_pClipboard;
};
