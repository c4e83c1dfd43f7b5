// The library's own scroll bar: a child window of the class
// "ODScrollBarCtrl" that keeps range, page, position and track position like
// a system scroll bar, draws itself from a strip of skin cells or in the
// classic look, and reports what the user does to its parent with
// WM_HSCROLL / WM_VSCROLL (lParam 0). Line and page steps only send their
// code: the receiver sets the new position. Home and End move the bar's own
// position and report it.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/scroll/ScrollBarModel.h"
#include "odctrls/skin/ODScrollBarCtrlSkin.h"
#include "platform/draw/ODSurface.h"

class CODScrollBarCtrl : public CWnd, public CODScrollBarCtrlSkin {
 public:
  // What Draw is asked to draw: a part (SCROLL_PART_*) over a rectangle in
  // states (SCROLL_STATE_* bits).
  struct PART_RECORD {
    CDC* pDC;
    RECT rect;
    int part;
    int state;
  };

  // Timers of the press's auto-repeat.
  enum : UINT_PTR { TIMER_DELAY = 5, TIMER_REPEAT = 3 };
  // The notification code of WM_COMMAND sent to the parent when the bar
  // loses the focus.
  enum : int { NOTIFY_KILL_FOCUS = 10 };

  CODScrollBarCtrl();
  ~CODScrollBarCtrl() override;

  // SBS_VERT in style makes a vertical bar.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  static void RegisterClass();
  void ApplySkin();

  void SetTrackColor(COLORREF colour);
  void SetFaceColor(COLORREF colour);
  void SetHotTrack(COLORREF hotFace, int unused, BOOL enable);
  void SetArrowSize(int pixels) { m_model.SetArrowLength(pixels); }
  int GetArrowSize() const { return m_model.ArrowLength(); }
  void SetMinSliderSize(int pixels) { m_model.SetMinThumb(pixels); }
  void SetRedrawFlag(int redraw) { m_bRedraw = redraw; }
  int GetRedrawFlag() const { return m_bRedraw; }
  // Takes the bitmap's picture as the skin strip (the classic look when it
  // cannot be converted); with deleteSource the bitmap is deleted.
  BOOL SetSkinImage(BOOL deleteSource, HBITMAP bitmap);
  void SetSkinMetrics(int a, int b, int c, int d) { m_model.SetSkinMetrics(a, b, c, d); }
  CODSurface* GetSkinImage() { return m_pSkinImage; }

  void ShowBar(int showCommand);
  void EnableBar(BOOL enable);
  // The last value given to ShowBar.
  int IsShown() const { return m_bShown; }
  BOOL IsHorizontal() const { return m_model.IsHorizontal(); }

  // Scroll information, before and after the window exists.
  void SetScrollRange(int nMin, int nMax, BOOL redraw);
  void SetPage(UINT page, BOOL redraw);
  int SetScrollPos(int pos, BOOL redraw);
  int SetTrackPos(int pos, BOOL redraw);
  int GetScrollPos() const { return m_model.GetScrollPos(); }
  int GetTrackPos() const { return m_model.GetTrackPos(); }
  void GetScrollRange(LPINT nMin, LPINT nMax) const;
  // By the record's fMask (range, page, position, track position, in this
  // order); TRUE when a bit was handled.
  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL redraw);
  // By the mask given, not by the record's own.
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask) const;
  const CScrollBarModel& Model() const { return m_model; }

  void NotifyParent(int code);
  int HitTest(int x, int y) const;
  // Draws the whole bar on a DC of its own, the thumb at the track position
  // when asked; nothing while hidden or with redraw off.
  void Paint(BOOL thumbAtTrack);
  virtual void Draw(PART_RECORD* record);
  void DrawSkinPart(PART_RECORD* record);
  void DrawSizeGrip(PART_RECORD* record);
  // A part's rectangle in client coordinates (empty when it has no room).
  CRect GetPartRect(int part, BOOL thumbAtTrack) const;

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT id);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  PIXEL_RECT Client() const;
  static int SystemThumb();
  void StepPressedPart();
  void SetAutoRepeat(BOOL on, BOOL fast);
  void DragThumb(int x, int y);
  void TrackHover(BOOL inside, int x, int y);
  void EndPress();
  void DrawClassicThumb(PART_RECORD* record);
  void DrawClassicTrack(PART_RECORD* record);
  int Along(const POINT& p) const { return m_model.IsHorizontal() ? p.x : p.y; }

  CScrollBarModel m_model;
  int m_bShown;
  COLORREF m_crTrack;
  COLORREF m_crFace;
  COLORREF m_crHotFace;
  int m_bHotTrack;
  int m_bPagePressed;
  int m_bStartPressed;
  int m_bEndPressed;
  int m_bDragging;
  int m_bPressActive;
  int m_bHoverTracking;
  int m_bPointerInside;
  int m_nPressedPart;
  short m_nGrab;
  int m_bFastRepeat;
  int m_nGripStyle;
  int m_nHoveredPart;
  int m_bRedraw;
  int m_bPaintOnTrack;  // the thumb at the track position in the paint under way
  CODSurface* m_pSkinImage;
};
