// One floating notice of the notice overlay: an outlined text that rises
// from low in the host's client area toward its top and fades.
#pragma once

#include <windows.h>

#include <string>

#include "platform/draw/BubbleMotion.h"

class CWnd;
class CFont;

class CQMNoticeBubble {
 public:
  CQMNoticeBubble();
  ~CQMNoticeBubble();
  CQMNoticeBubble(const CQMNoticeBubble&) = delete;
  CQMNoticeBubble& operator=(const CQMNoticeBubble&) = delete;

  // Zero placement arguments take the defaults: top 20 %, start 70 %, the
  // middle of the client area, 3000 ms. 0 for an empty text, a host that is
  // no window, or a text that yields no outline.
  BOOL Init(const char* text, HWND host, int topPercent, int startPercent, int centreX, int lifeMs,
            HFONT font, COLORREF textColour, COLORREF outlineColour);
  BOOL Init(const char* text, CWnd* host, int topPercent, int startPercent, int centreX, int lifeMs,
            CFont* font, COLORREF textColour, COLORREF outlineColour);
  // Rises one step and repaints the host under it; 0 once past its life.
  BOOL Step();
  // Finished, or risen from its start by more than its height and a fifth.
  BOOL HasRisenClear() const { return m_motion.HasRisenClear() ? TRUE : FALSE; }

  BOOL IsDone() const { return m_motion.m_bDone ? TRUE : FALSE; }
  RECT GetRect() const {
    const PIXEL_RECT& r = m_motion.m_rcCurrent;
    return RECT{r.left, r.top, r.right, r.bottom};
  }
  // The text's outline in bubble coordinates, and the bubble's picture.
  HRGN GetTextRegion() const { return m_hRegion; }
  HDC GetMemoryDC() const { return m_hMemDC; }
  double GetFadePerStep() const { return m_motion.m_dFadePerStep; }
  int GetCurrentStep() const { return m_motion.m_nStep; }

 private:
  void Release();

  std::string m_text;
  HWND m_hHost;
  int m_nTopPercent;
  int m_nStartPercent;
  int m_nCentreX;
  int m_nLife;
  HFONT m_hFont;
  HPEN m_hPen;
  HBRUSH m_hBrush;
  HDC m_hMemDC;
  HBITMAP m_hBitmap;
  HGDIOBJ m_hOldBitmap;
  HGDIOBJ m_hOldFont;
  HGDIOBJ m_hOldPen;
  HGDIOBJ m_hOldBrush;
  HRGN m_hRegion;
  COLORREF m_crText;
  COLORREF m_crOutline;
  CBubbleMotion m_motion;
};
