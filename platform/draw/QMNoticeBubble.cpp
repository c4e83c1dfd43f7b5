/*
 * Builds the GDI objects for one floating notice and drives its rise over the host window. Init
 * makes the font, pen, brush, memory DC, text region and bitmap and then starts m_motion; Step
 * advances that motion and invalidates the host rectangle it reports. Release takes everything
 * down again and serves the destructor, a repeated Init and Init's failure exits alike.
 */
#include "platform/draw/QMNoticeBubble.h"

#include "framework/afxwin.h"

// The null handles let Release run on a bubble that Init never filled.
CQMNoticeBubble::CQMNoticeBubble()
    : m_hHost(nullptr), m_nTopPercent(0), m_nStartPercent(0), m_nCentreX(0), m_nLife(0),
      m_hFont(nullptr), m_hPen(nullptr), m_hBrush(nullptr), m_hMemDC(nullptr), m_hBitmap(nullptr),
      m_hOldBitmap(nullptr), m_hOldFont(nullptr), m_hOldPen(nullptr), m_hOldBrush(nullptr),
      m_hRegion(nullptr), m_crText(0), m_crOutline(0) {}

CQMNoticeBubble::~CQMNoticeBubble() { Release(); }

// The old objects go back into the DC first, because GDI doesn't delete a pen, brush, font or
// bitmap properly while it is selected. Every GDI handle is nulled afterwards, so a second call is
// harmless.
void CQMNoticeBubble::Release() {
  if (m_hMemDC) {
    if (m_hOldBitmap) SelectObject(m_hMemDC, m_hOldBitmap);
    if (m_hOldFont) SelectObject(m_hMemDC, m_hOldFont);
    if (m_hOldPen) SelectObject(m_hMemDC, m_hOldPen);
    if (m_hOldBrush) SelectObject(m_hMemDC, m_hOldBrush);
    DeleteDC(m_hMemDC);
  }
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(m_hBitmap), static_cast<HGDIOBJ>(m_hFont),
                    static_cast<HGDIOBJ>(m_hPen), static_cast<HGDIOBJ>(m_hBrush),
                    static_cast<HGDIOBJ>(m_hRegion)}) {
    if (o) DeleteObject(o);
  }
  m_hMemDC = nullptr;
  m_hBitmap = nullptr;
  m_hFont = nullptr;
  m_hPen = nullptr;
  m_hBrush = nullptr;
  m_hRegion = nullptr;
  m_hOldBitmap = m_hOldFont = m_hOldPen = m_hOldBrush = nullptr;
  m_motion.m_bDone = true;
}

BOOL CQMNoticeBubble::Init(const char* text, HWND host, int topPercent, int startPercent,
                           int centreX, int lifeMs, HFONT font, COLORREF textColour,
                           COLORREF outlineColour) {
  if (!text || !*text || !host || !IsWindow(host)) return FALSE;
  // The return above leaves a running notice as it was; from here on the old one is gone, even if
  // a later step fails.
  Release();
  RECT client;
  GetClientRect(host, &client);
  m_text = text;
  m_hHost = host;
  m_nTopPercent = topPercent ? topPercent : 20;
  m_nStartPercent = startPercent ? startPercent : 70;
  m_nCentreX = centreX ? centreX : client.right / 2;
  m_nLife = lifeMs ? lifeMs : 3000;
  m_crText = textColour;
  m_crOutline = outlineColour;

  LOGFONTA lf;
  HGDIOBJ source = font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT);
  if (!GetObjectA(source, sizeof lf, &lf)) return FALSE;
  // A copy is made from the font's description, so the caller keeps its own font and Release can
  // delete m_hFont.
  m_hFont = CreateFontIndirectA(&lf);
  m_hPen = CreatePen(PS_SOLID, 1, outlineColour);
  m_hBrush = CreateSolidBrush(outlineColour);
  HDC hostDC = GetDC(host);
  m_hMemDC = CreateCompatibleDC(hostDC);
  if (!m_hFont || !m_hPen || !m_hBrush || !m_hMemDC) {
    ReleaseDC(host, hostDC);
    Release();
    return FALSE;
  }
  SetBkMode(m_hMemDC, OPAQUE);
  m_hOldFont = SelectObject(m_hMemDC, m_hFont);
  m_hOldPen = SelectObject(m_hMemDC, m_hPen);
  m_hOldBrush = SelectObject(m_hMemDC, m_hBrush);
  SetTextColor(m_hMemDC, textColour);
  SetBkColor(m_hMemDC, outlineColour);
  BeginPath(m_hMemDC);
  TextOutA(m_hMemDC, 0, 0, m_text.c_str(), static_cast<int>(m_text.size()));
  EndPath(m_hMemDC);
  m_hRegion = PathToRegion(m_hMemDC);
  RECT box;
  if (!m_hRegion || GetRgnBox(m_hRegion, &box) == NULLREGION) {
    ReleaseDC(host, hostDC);
    Release();
    return FALSE;
  }
  box.right += 6;
  box.bottom += 6;
  // The region's box, grown by 6 at the right and bottom, sets the size: (2, 3)-(102, 19) gives
  // 106 by 22. The host's DC is used because a new memory DC holds a monochrome bitmap, and one
  // compatible with it would be monochrome too.
  m_hBitmap = CreateCompatibleBitmap(hostDC, box.right - box.left, box.bottom - box.top);
  ReleaseDC(host, hostDC);
  if (!m_hBitmap) {
    Release();
    return FALSE;
  }
  m_hOldBitmap = SelectObject(m_hMemDC, m_hBitmap);

  m_motion.Start(PIXEL_RECT{box.left, box.top, box.right, box.bottom}, m_nCentreX, client.bottom,
                 m_nTopPercent, m_nStartPercent, m_nLife);
  const RECT r = GetRect();
  InvalidateRect(host, &r, TRUE);
  return TRUE;
}

BOOL CQMNoticeBubble::Init(const char* text, CWnd* host, int topPercent, int startPercent,
                           int centreX, int lifeMs, CFont* font, COLORREF textColour,
                           COLORREF outlineColour) {
  return Init(text, host->GetSafeHwnd(), topPercent, startPercent, centreX, lifeMs,
              static_cast<HFONT>(font->GetSafeHandle()), textColour, outlineColour);
}

BOOL CQMNoticeBubble::Step() {
  PIXEL_RECT repaint;
  if (!m_motion.Step(&repaint)) return FALSE;
  // The host may have been destroyed since Init; the motion still advances then, only the repaint
  // is left out.
  if (m_hHost && IsWindow(m_hHost)) {
    const RECT r{repaint.left, repaint.top, repaint.right, repaint.bottom};
    InvalidateRect(m_hHost, &r, TRUE);
  }
  return TRUE;
}
