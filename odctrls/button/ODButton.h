// The library's owner-drawn button: a push button, check box or radio button
// that adopts a button window (made by the program or a dialog), paints
// itself from skin colours and images into a memory DC clipped to its
// region, shows a hover state, keeps its own check state and can paint the
// parent's background under itself. A click can open a drop-down menu, a
// link, play a sound; a cursor can be set over it.
#pragma once

#include "framework/afxctl_std.h"
#include "framework/afxwin.h"
#include "odctrls/button/BCMenu.h"
#include "odctrls/button/ButtonCore.h"
#include "odctrls/skin/ODButtonSkin.h"
#include "odctrls/tooltip/ODTooltip.h"
#include "platform/draw/ODSurface.h"

class CODButton : public CButton, public CODButtonSkin {
  DECLARE_DYNAMIC(CODButton)

 public:
  CODButton();
  ~CODButton() override;

  enum { SLOT_IN = 0, SLOT_OUT = 1 };
  // SetImages' out bitmap values that ask for a darker copy of the in image.
  static const HBITMAP DARKER_COPY;   // (HBITMAP)-2
  static const HBITMAP DARKER_COPY2;  // (HBITMAP)-3

  // 0, or 1 when a bitmap's size cannot be read (both slots emptied).
  int SetImages(BOOL deleteSources, HBITMAP in, COLORREF inKey, HBITMAP out, COLORREF outKey);
  int SetImageAlign(BYTE align, BOOL repaint);
  int SetPressedShift(int style, BOOL repaint);
  int SetPressedOffset(int x, int y);
  void SetImageOrigin(int x, int y);
  void SetTextOffset(int x, int y);
  int SetCenterText(int centre, BOOL repaint);
  int SetDrawBorder(int draw, BOOL repaint);
  int SetColor(int index, COLORREF colour, BOOL repaint);
  int ResetColors(BOOL repaint, int flag);
  int SetCheckState(int value, BOOL repaint);
  int GetCheckState() const { return m_nCheck; }
  int SetLink(const char* link);
  void FitToImage(int makeIrregular);
  virtual LRESULT RefreshBackground(BOOL repaint);
  int FreeImages(BOOL release);

  // The extras a click or the pointer can start: the drop-down menu (a copy
  // of the menu is kept; the first sub-menu is shown), its owner and
  // callback, the hover and click sounds and the cursor.
  BOOL SetMenu(HMENU menu, HWND owner);
  void SetMenuCallback(HWND wnd, UINT message, LPARAM param);
  void SetSound(int slot, const char* name, HMODULE module, DWORD flags);
  void SetBtnCursor(HCURSOR cursor);  // owned from now on

  // Re-reads the class values into the instance after a skin change.
  void ApplySkin();

  static COLORREF DarkenColor(COLORREF colour, double factor) { return ::DarkenColor(colour, factor); }
  static HBITMAP MakeDarkerBitmap(HBITMAP bitmap, int width, int height, COLORREF key);

  // State for callers and tests.
  int IsHovered() const { return m_bHover; }
  int IsDefaultButton() const { return m_bDefault; }
  int GetKind() const { return m_bCheckBox ? BUTTON_CHECK : m_bRadio ? BUTTON_RADIO : BUTTON_PUSH; }
  int IsTransparent() const { return m_bTransparent; }
  int IsMenuShown() const { return m_bMenuShown; }
  COLORREF GetColor(int index) const { return index >= 0 && index < COLOR_COUNT ? m_crColors[index] : 0; }
  const LOGFONT& GetLogFont() const { return m_font; }
  CODSurface* GetImage(int slot) { return m_images[slot].surface.HasPixels() ? &m_images[slot].surface : nullptr; }
  int UsesSkinImages() const { return m_bSkinImages; }

  // What the button holds but never shows.
  CODTooltip m_tooltip;

 protected:
  void PreSubclassWindow() override;
  BOOL PreTranslateMessage(MSG* pMsg) override { return CButton::PreTranslateMessage(pMsg); }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

  virtual void DrawBackground(CDC* pDC, RECT* rect);
  virtual void DrawBorder(CDC* pDC, RECT* rect);
  virtual void DrawIcon(CDC* pDC, BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, BOOL disabled);
  virtual void DrawBitmap(CDC* pDC, BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, BOOL disabled);
  virtual void DrawText(CDC* pDC, LPCSTR text, RECT* item, RECT* caption, BOOL pressed, BOOL disabled);
  // Opens the link (ShellExecuteEx, "open", maximised); TRUE when started.
  virtual BOOL OpenLink(const char* link);
  // Plays the hover (0) or click (1) sound (called when one is set).
  virtual void PlayButtonSound(int slot);

  void PlaceImage(BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, DWORD width, DWORD height,
                  RECT* image);
  void DrawParentBackground(CDC* pDC);
  void EndHover();

  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnSysColorChange();
  afx_msg BOOL OnClicked();
  afx_msg void OnActivate(UINT state, CWnd* pOther, BOOL minimized);
  afx_msg void OnEnable(BOOL enable);
  afx_msg void OnCancelMode();
  afx_msg UINT OnGetDlgCode();
  afx_msg HBRUSH CtlColor(CDC* pDC, UINT ctlColor);
  afx_msg LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* pMenu);
  afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT lpMIS);
  afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  struct ICON_SLOT {
    HICON icon = NULL;
    DWORD width = 0, height = 0;
  };
  struct IMAGE_SLOT {
    CODSurface surface;
    DWORD width = 0, height = 0;
    COLORREF key = static_cast<COLORREF>(-1);
  };
  struct SOUND_SLOT {
    char name[260] = {0};
    HMODULE module = NULL;
    DWORD flags = 0;
  };

  // The adoption's settings of the button's kind from the class values.
  void ApplyKindSkin();
  void Repaint(BOOL repaint) {
    if (repaint && m_hWnd) Invalidate(TRUE);
  }
  bool HasIcon(int slot) const { return m_icons[slot].icon != NULL; }
  bool HasImage(int slot) const { return m_images[slot].surface.HasPixels(); }
  bool StoreImage(int slot, HBITMAP bitmap, COLORREF key);

  int m_bFlat, m_bHover, m_bTransparent, m_bPressed, m_bFocused, m_bDisabled, m_bDefault;
  int m_bCheckBox, m_bRadio;
  BYTE m_byAlign;
  int m_bDrawBorder, m_bFlatFocus;
  COLORREF m_crColors[COLOR_COUNT];
  int m_bColorSet[COLOR_COUNT];
  HWND m_hMenuOwner;
  int m_bMenuShown;
  POINT m_ptImageOrg, m_ptPressedOffset, m_ptTextOffset;
  int m_bSkinImages;
  BCMenu m_menu;
  HCURSOR m_hCursor;
  int m_bCenterText;
  HBITMAP m_hParentBackground;  // the parent's background under the button
  int m_bAlwaysTrack;
  int m_nCheck;
  UINT m_nType;
  char m_szLink[260];
  ICON_SLOT m_icons[2];
  IMAGE_SLOT m_images[2];
  HWND m_hCallbackWnd;
  UINT m_nCallbackMsg;
  LPARAM m_lCallbackParam;
  SOUND_SLOT m_sounds[2];
  LOGFONT m_font;
  int m_bOwnInput;  // handling the button's own mouse release or Space
};
