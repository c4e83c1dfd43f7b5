// The hyperlink static: a static control that paints its window text
// itself, wrapped at any character, with web addresses and
// <A href="...">text</A> links drawn underlined in the link colour. Over a
// link the pointer becomes the resource module's hand cursor ("HANDCURSOR"
// 29710) and a click opens the address with the shell, when it is a plain
// http or https address ("www." opens as "http://www.").
#pragma once

#include <vector>

#include "framework/afxwin.h"

#pragma pack(push, 4)
struct QM_LINK_RECORD {
  RECT rect;           // client coordinates: the link text's box, 2 pixels taller than the text
  char address[256];   // at most 255 characters kept
};
#pragma pack(pop)
static_assert(sizeof(QM_LINK_RECORD) == 272, "QM_LINK_RECORD is 272 bytes");

// What a click on a link calls with the address as checked: the shell's
// "open" by default. Returns the previous one.
typedef void (*OpenLinkProc)(const char* url);
OpenLinkProc SetOpenLinkProc(OpenLinkProc proc);
// Opens address with the current procedure when it is a safe web address;
// otherwise writes a log line and opens nothing. TRUE when opened.
BOOL OpenLink(const char* address);

class CQMHyperLink : public CStatic {
  DECLARE_DYNAMIC(CQMHyperLink)
 public:
  CQMHyperLink();
  ~CQMHyperLink() override;

  COLORREF m_crText;  // ordinary text (black until the owner sets it)
  COLORREF m_crLink;  // links and their underline (blue)

  // The links recorded at the first paint (tests read them).
  int GetLinkCount() const { return (int)m_links.size(); }
  const QM_LINK_RECORD* GetLink(int index) const;
  BOOL IsHovering() const { return m_bHover; }

 protected:
  afx_msg void OnPaint();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void CreateHandCursor();
  void EndHover();

  BOOL m_bRebuild;
  std::vector<QM_LINK_RECORD> m_links;
  HCURSOR m_hHandCursor;
  HCURSOR m_hOldCursor;
  CFont* m_pFont;
  BOOL m_bHover;
  int m_nCurrent;  // the hovered record, -1 for none
};
