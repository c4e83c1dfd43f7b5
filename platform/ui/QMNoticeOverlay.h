// Short notice texts floating over a host window: each text becomes an
// outlined bubble that rises from low in the host's client area and fades,
// at most ten at a time; further texts wait until the bubble before them
// has risen clear. The overlay is a hidden child of the host that owns the
// animation timer; the bubbles paint on the host.
#pragma once

#include "framework/afxwin.h"
#include "platform/draw/QMNoticeBubble.h"
#include "platform/ui/NoticeRings.h"

class CQMNoticeOverlay : public CWnd, private INoticeBubbles {
 public:
  CQMNoticeOverlay();
  ~CQMNoticeOverlay() override;

  // The overlay's window, a hidden child of the host.
  BOOL Create(CWnd* pHost);
  // 1 when the text was queued; 0 for a null or empty text or a full queue.
  int AddText(LPCSTR lpszText);

  const CQMNoticeBubble& Bubble(int slot) const { return m_bubbles[slot]; }
  int Waiting() const { return m_rings.Waiting(); }
  BOOL IsAnimating() const { return m_bTimer; }

  // Placement (0: the bubble's defaults), life (0: 7000 ms) and colours
  // (-1: yellow text, black outline).
  int m_nStartPercent;
  int m_nTopPercent;
  int m_nCentreX;
  int m_nLife;
  COLORREF m_crText;
  COLORREF m_crOutline;

 protected:
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  bool IsRunning(int slot) const override { return !m_bubbles[slot].IsDone(); }
  bool HasRisenClear(int slot) const override { return m_bubbles[slot].HasRisenClear() != FALSE; }
  bool Start(int slot, const char* text) override;
  bool Step(int slot) override { return m_bubbles[slot].Step() != FALSE; }
  // Draws the running bubbles over the host: each one's outlined text,
  // blended at its fade.
  void PaintBubbles();
  void StartTimer();
  void StopTimer();

  CQMNoticeBubble m_bubbles[NOTICE_BUBBLES];
  CNoticeRings m_rings;
  CFont m_font;
  BOOL m_bTimer;
};
