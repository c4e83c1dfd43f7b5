/*
 * Shows static text with clickable web addresses. OnPaint scans and lays out the window text,
 * draws it and stores each link's box and address in m_links, so there is nothing to hit before
 * the first paint. OnNcHitTest starts a hover over a box and takes the mouse capture, OnMouseMove
 * ends it once the pointer leaves, and OnLButtonDown opens the current link through OpenLink.
 * m_bHover and m_nCurrent carry the hover between these messages.
 */
#include "platform/ui/QMHyperLink.h"

#include <cstring>
#include <string>

#include "framework/afxres_load.h"
#include "base/LogFile.h"
#include "platform/ui/HyperText.h"
#include "res/resource.h"

namespace {
void ShellOpen(const char* url) { ::ShellExecuteA(NULL, "open", url, NULL, NULL, SW_SHOWNORMAL); }
// Shared by all links in the process; SetOpenLinkProc replaces it.
OpenLinkProc g_openLink = ShellOpen;

// Measures with whatever font the context has selected, so the font must be in place before the
// layout runs.
class DcMeasure : public IHyperTextMeasure {
 public:
  explicit DcMeasure(HDC dc) : m_dc(dc) {}
  CSize Measure(const char* text, int length) override {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(m_dc, text, length, &size);
    return CSize(size.cx, size.cy);
  }

 private:
  HDC m_dc;
};

}  // namespace

OpenLinkProc SetOpenLinkProc(OpenLinkProc proc) {
  OpenLinkProc old = g_openLink;
  // Null brings back the shell, and the returned old procedure lets a caller restore what was set.
  g_openLink = proc ? proc : ShellOpen;
  return old;
}

BOOL OpenLink(const char* address) {
  std::string url;
  if (!address || !HyperSafeAddress(address, &url)) {
    g_LogFile.Log("【OpenLink】not a web address, not opened: %.80s", address ? address : "");
    return FALSE;
  }
  // What is opened is the string HyperSafeAddress filled in, not the caller's text.
  g_openLink(url.c_str());
  return TRUE;
}

IMPLEMENT_DYNAMIC(CQMHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CQMHyperLink, CStatic)
  ON_WM_PAINT()
  ON_WM_NCHITTEST()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CQMHyperLink::CQMHyperLink()
    : m_crText(RGB(0, 0, 0)),
      m_crLink(RGB(0, 0, 255)),
      m_bRebuild(TRUE),
      m_hHandCursor(NULL),
      m_hOldCursor(NULL),
      m_pFont(NULL),
      m_bHover(FALSE),
      m_nCurrent(-1) {}

CQMHyperLink::~CQMHyperLink() {
  // The cursor comes from CreateCursor, so this object owns it and must destroy it.
  if (m_hHandCursor) ::DestroyCursor(m_hHandCursor);
}

const QM_LINK_RECORD* CQMHyperLink::GetLink(int index) const {
  // The pointer refers into the vector and is valid only until the links are recorded again or
  // cleared.
  return index >= 0 && index < (int)m_links.size() ? &m_links[index] : NULL;
}

void CQMHyperLink::CreateHandCursor() {
  if (m_hHandCursor) return;
  const BYTE* data = NULL;
  DWORD size = 0;
  // A 32 x 32 one-bit plane takes 32 * 32 / 8 = 128 bytes, so two planes need 256. With less data
  // no cursor is made, and links work without the hand.
  if (!AfxLoadResourceData(MAKEINTRESOURCEA(IDR_HANDCURSOR), "HANDCURSOR", &data, &size) || size < 256) return;
  // The resource holds the XOR plane first and the AND plane after it.
  m_hHandCursor = ::CreateCursor(AfxGetInstanceHandle(), 6, 0, 32, 32, data + 128, data);
}

void CQMHyperLink::OnPaint() {
  CPaintDC dc(this);
  CWnd* pParent = GetParent();
  m_pFont = pParent ? pParent->GetFont() : GetFont();
  CFont* pOldFont = m_pFont && m_pFont->GetSafeHandle() ? dc.SelectObject(m_pFont) : NULL;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);
  if (m_bRebuild) CreateHandCursor();

  char text[HYPER_TEXT_MAX_BYTES + 1] = {0};
  // Text beyond the buffer is cut and is neither drawn nor searched for links.
  GetWindowText(text, sizeof(text));
  CRect client;
  GetClientRect(&client);
  DcMeasure measure(dc.GetSafeHdc());
  const HyperLayout layout = HyperLayOut(HyperScan(text), client.Width(), client.bottom, measure);

  HPEN pen = ::CreatePen(PS_SOLID, 1, m_crLink);
  for (const HyperPlaced& s : layout.segments) {
    dc.SetTextColor(s.link ? m_crLink : m_crText);
    ::TextOutA(dc.GetSafeHdc(), s.at.x, s.at.y, s.text.data(), (int)s.text.size());
    // If the pen could not be created, the link is still drawn, without its underline.
    if (s.link && pen) {
      HGDIOBJ oldPen = ::SelectObject(dc.GetSafeHdc(), pen);
      ::MoveToEx(dc.GetSafeHdc(), s.at.x, s.at.y + s.size.cy, NULL);
      ::LineTo(dc.GetSafeHdc(), s.at.x + s.size.cx, s.at.y + s.size.cy);
      ::SelectObject(dc.GetSafeHdc(), oldPen);
    }
  }
  if (pen) ::DeleteObject(pen);

  // The first paint records the links; later ones only move their boxes.
  if (m_bRebuild) {
    m_links.clear();
    for (const HyperLink& l : layout.links) {
      QM_LINK_RECORD r;
      r.rect = l.rect;
      std::memset(r.address, 0, sizeof(r.address));
      // At most one byte less than the field is copied into zeroed memory, so a longer address is
      // cut but still ends in a NUL.
      std::strncpy(r.address, l.address.c_str(), sizeof(r.address) - 1);
      m_links.push_back(r);
    }
  } else {
    // Stops at the shorter list, since this layout may hold a different number of links than were
    // recorded.
    for (size_t i = 0; i < layout.links.size() && i < m_links.size(); ++i) m_links[i].rect = layout.links[i].rect;
  }
  // The old font goes back before the paint context is destroyed at the end of the method.
  if (pOldFont) dc.SelectObject(pOldFont);
  m_bRebuild = FALSE;
}

UINT CQMHyperLink::OnNcHitTest(CPoint point) {
  const UINT result = (UINT)Default();
  if (!m_bHover) {
    CPoint client = point;
    // The point arrives in screen coordinates, while the boxes are in client coordinates.
    ScreenToClient(&client);
    for (size_t i = 0; i < m_links.size(); ++i) {
      if (!::PtInRect(&m_links[i].rect, client)) continue;
      m_bHover = TRUE;
      m_nCurrent = (int)i;
      if (m_hHandCursor) m_hOldCursor = ::SetCursor(m_hHandCursor);
      // With the capture held, mouse moves keep coming after the pointer leaves the window, so
      // OnMouseMove can notice the end of the hover.
      SetCapture();
      break;
    }
  }
  return result;
}

void CQMHyperLink::EndHover() {
  // Makes a second call do nothing: ReleaseCapture in OnMouseMove leads to OnCaptureChanged, which
  // calls this again.
  if (!m_bHover) return;
  m_bHover = FALSE;
  m_nCurrent = -1;
  if (m_hHandCursor && m_hOldCursor) ::SetCursor(m_hOldCursor);
  m_hOldCursor = NULL;
}

void CQMHyperLink::OnMouseMove(UINT, CPoint point) {
  Default();
  if (!m_bHover) return;
  if (m_nCurrent >= 0 && m_nCurrent < (int)m_links.size() && ::PtInRect(&m_links[m_nCurrent].rect, point)) {
    // The parent may have set its own cursor when the pointer came in.
    if (m_hHandCursor) ::SetCursor(m_hHandCursor);
    return;
  }
  EndHover();
  // Released only if this window still holds it, so another window's capture is left alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CQMHyperLink::OnLButtonDown(UINT, CPoint) {
  if (m_bHover && m_nCurrent >= 0 && m_nCurrent < (int)m_links.size()) {
    // Copied first, so the call does not depend on the record if m_links changes while the address
    // is being opened.
    const std::string address = m_links[m_nCurrent].address;
    OpenLink(address.c_str());
  }
  Default();
}

void CQMHyperLink::OnCaptureChanged(CWnd*) {
  // Covers another window taking the capture, after which this one would no longer see the pointer
  // leave.
  EndHover();
  Default();
}

void CQMHyperLink::OnDestroy() {
  m_links.clear();
  Default();
}
