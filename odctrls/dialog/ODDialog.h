// The library's skinned dialog: a CDialog whose border and caption the
// library draws from skin images (the caption bar: title background,
// system-menu icon, title text, minimise, maximise or restore and close
// buttons), with a window region that leaves out the images' transparent
// parts and a client background of an image or a gradient.
#pragma once

#include "framework/afxdlg.h"
#include "framework/afxwin.h"
#include "odctrls/dialog/CaptionCore.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODGradient.h"
#include "odctrls/draw/ODSkinFrame.h"
#include "odctrls/draw/ODTxtMov.h"
#include "odctrls/skin/ODDialogSkin.h"

// The template of a dialog id in the library's resource module (the skin's,
// else the program), or NULL.
LPCDLGTEMPLATE ODFindDialogTemplate(int id);

class CODCaptionBar {
 public:
  enum { IMG_START, IMG_CENTER, IMG_END, IMG_SYSMENU, IMG_MIN, IMG_MAX, IMG_CLOSE, IMG_RESTORE, IMG_COUNT };

  CODCaptionBar();

  int SetButtonState(int index, int state) { return m_buttons.SetState(index, state); }
  int GetButtonState(int index) const { return m_buttons.GetState(index); }
  void SetMaximized(int flag) { m_bMaximized = flag; }
  void SetMinimized(int flag) { m_bMinimized = flag; }
  void SetInactive(int flag) { m_bInactive = flag; }
  int IsMaximized() const { return m_bMaximized; }
  int IsMinimized() const { return m_bMinimized; }
  int IsInactive() const { return m_bInactive; }
  void Draw(CDC* dc, const RECT* caption);
  // -1 nothing, 0 system-menu icon, 1 close, 2 maximise, 3 minimise.
  int HitTest(const RECT* caption, POINT point);
  // The transparent parts of the title images, or NULL; the caller owns it.
  HRGN GetRegion(const RECT* caption);
  // Where the parts lie in the caption (one rule for drawing and hits).
  CAPTION_LAYOUT Layout(const RECT* caption);

  POINT m_pos[CAPTION_PARTS];  // system menu, minimise, maximise, close, text
  int m_bImages;
  DWORD m_dwStyle;
  CCaptionButtons m_buttons;
  int m_bInactive;
  int m_bMaximized;
  int m_bMinimized;
  CODGradient m_gradient;
  CODAnimImage m_images[IMG_COUNT];
  CODTxtMov m_text;

 private:
  int Row(int slot) const;
  bool Holds(int image) const { return !m_images[image].IsLocked(); }
};

class CODDialog : public CDialog, public CODDialogSkin {
  DECLARE_DYNAMIC(CODDialog)

 public:
  // Host timers of the images and the title text.
  enum {
    TIMER_TITLE_START = 60001,
    TIMER_TITLE_TEXT = 60004,
    TIMER_CLIENT = 60005,
    TIMER_SYSMENU = 60006,
    TIMER_FRAME = 60011,  // to 60018
  };

  CODDialog();
  explicit CODDialog(UINT idTemplate, CWnd* parent = NULL);
  explicit CODDialog(LPCSTR templateName, CWnd* parent = NULL);
  ~CODDialog() override;

  // Takes the class values into the frame, the caption bar, the images, the
  // gradients and the positions, and lays the window out again.
  void ApplySkin();
  CODCaptionBar& GetCaptionBar() { return m_caption; }
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  CODSkinFrame& GetFrame() { return m_frame; }
  // The caption rectangle in window coordinates.
  RECT CaptionRect() const;
  // Modal or modeless on a template of the library's resource module; -1
  // (FALSE) when the module holds no such template.
  INT_PTR DoModalOnTemplate(int id);
  BOOL CreateOnTemplate(int id, CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Called at the end of ApplySkin, so that a derived dialog can take the
  // skin values of its own parts.
  virtual void OnSkinApplied() {}
  // Draws on the client background after it is painted (dc over the client
  // rectangle); nothing by default.
  virtual void DrawClient(CDC* pDC, const RECT& client);

  void PaintNonClient();
  void UpdateRegion();
  POINT WindowPoint(CPoint screen) const;

  afx_msg void OnPaint();
  afx_msg void OnNcCalcSize(BOOL calcValid, NCCALCSIZE_PARAMS* params);
  afx_msg void OnNcPaint();
  afx_msg void OnTimer(UINT id);
  afx_msg void OnNcLButtonDown(UINT hit, CPoint point);
  afx_msg void OnNcMouseMove(UINT hit, CPoint point);
  afx_msg void OnNcLButtonUp(UINT hit, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg BOOL OnNcActivate(BOOL active);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnNcMouseLeave(WPARAM, LPARAM);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor);
  DECLARE_MESSAGE_MAP()

  CODSkinFrame m_frame;
  CODCaptionBar m_caption;
  int m_bClientImage;
  CODAnimImage m_clientImage;
  CODGradient m_clientGradient;
  int m_nCaptionHeight;
  DWORD m_dwStyle;
  int m_nWidth, m_nHeight;

 private:
  void Init();
  HBRUSH m_hClientBrush;
  bool m_bTrackingNc;
  bool m_bSkinned;  // the skin's frame and caption are in place
};
