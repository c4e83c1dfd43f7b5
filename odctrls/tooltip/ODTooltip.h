// The library's own tooltip: a top-most popup that shows a tip for a tool
// (a window, or a rectangle of a window) after the mouse has rested on it,
// as a balloon with a stem toward the cursor or as a plain rectangle, with
// an optional shadow, a background effect, an icon and a text in the
// tooltip mark-up. Its owner relays every message it pre-translates.
#pragma once

#include <vector>

#include "framework/afxwin.h"
#include "odctrls/draw/ODDib.h"
#include "odctrls/skin/ODToolTipSkin.h"
#include "odctrls/tooltip/TipCore.h"
#include "odctrls/tooltip/TipMarkup.h"

// The WM_NOTIFY code sent to the notification window before each showing.
#define ODTTN_GETTOOLINFO 1124

struct NM_ODTOOLTIP {
  NMHDR hdr;
  POINT* pt;         // where the tip will point
  ODTOOLINFO* ti;    // a copy of the tip, its rectangle in the owner's client coordinates
};

class CODTooltip : public CWnd, public CTipCore, public CODToolTipSkin {
 public:
  CODTooltip();
  ~CODTooltip() override;

  // Makes the window, owned by the owner's window; balloon or rectangle.
  virtual BOOL Create(CWnd* pOwner, BOOL bBalloon = TRUE);

  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRect = NULL, UINT nID = 0);
  // The tooltip owns the icon and the bitmap from now on.
  BOOL AddToolEx(CWnd* pWnd, LPCSTR lpszText, HICON hIcon, LPCRECT lpRect, UINT nID, HBITMAP hBitmap);
  // The text of the first tool with that id (the window is not used).
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT nID = 0);
  void RelayEvent(MSG* pMsg);
  void SetNotify(BOOL bParentNotify = TRUE);
  void SetNotifyWnd(HWND hWnd) { m_hNotify = hWnd; }
  BOOL HasNotify() const { return m_hNotify != NULL; }
  BOOL SetFont(LOGFONTA* lf);
  void SetDefaultFont();
  // The tool at a point of the owner's client area, -1 for none.
  int FindToolAt(CPoint point);
  // The named images of the tag "img".
  std::vector<ODTTIMAGE>& GetNamedImages() { return m_images; }
  // An image list for the tag "ilst" (not owned).
  void SetImageList(HIMAGELIST list, int cellWidth, int cellHeight);

  // The mark-up passes over a device context (measuring fills the lines).
  CSize DrawMarkup(CDC* dc, int left, int top, int right, int bottom, LPCSTR text, BOOL measuring);
  // Backgrounds of the current tip.
  void FillBackground(CDC* dc, const RECT& r);
  void FillGradient(CDC* dc, const RECT& r, COLORREF from, COLORREF to, BOOL across);
  BOOL MakeTexture(const RECT& r, int effect, int granularity, int tintPercent, COLORREF tint);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  CWnd* GetOwnerWnd() const { return m_pOwner; }
  const std::vector<uint32_t>& GetLineWidths() const { return m_markup.lineWidths; }
  const std::vector<uint32_t>& GetLineHeights() const { return m_markup.lineHeights; }
  CODDib& GetTexture() { return m_texture; }

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  bool HasActiveWindow() override;
  int HitTest(PIXEL_POINT screen) override;
  bool IsTipVisible() override;
  bool IsCursorOverTip() override;
  PIXEL_POINT GetCursorPoint() override;
  void HideTip() override;
  void StartTimer(uint32_t id, uint32_t milliseconds) override;
  void ShowTipAt(PIXEL_POINT c) override;
  void ReleaseToolImages(TIP_HANDLE icon, TIP_HANDLE bitmap) override;

  void Notify(POINT* c);
  void MakeRegions(int w, int h, POINT c, const RECT& window);
  void DrawTip(CDC* dc, const RECT& r);
  void FreeRegions();

  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  std::vector<ODTTIMAGE> m_images;
  HWND m_hNotify;
  CWnd* m_pOwner;
  MARKUP_STATE m_markup;
  LOGFONTA m_font;
  HRGN m_hBody;
  HRGN m_hShadow;
  SIZE m_iconSize;
  SIZE m_textSize;
  HIMAGELIST m_hImageList;
  int m_nCellWidth, m_nCellHeight;
  CODDib m_texture;
  // What lay under the window when it was shown: the shadow darkens it.
  HBITMAP m_hUnder;
};
