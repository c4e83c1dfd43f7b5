// The library's skinned progress bar: a window of its own class
// "ODProgress" (made by the program or a dialog template and attached) over
// the position model, painted from [ODProgress]: background colour or image,
// the bar as a gradient, an image or a row of blocks, vertical forms for
// PBS_VERTICAL, the window's text over it, a border; the moving-segment
// mode; a hover state. It answers the standard progress messages too.
#pragma once

#include "framework/afxwin.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODGradient.h"
#include "odctrls/skin/ODProgressSkin.h"
#include "odctrls/static/ProgressModel.h"

class CODProgress : public CWnd, public CODProgressSkin {
  DECLARE_DYNAMIC(CODProgress)

 public:
  CODProgress();
  ~CODProgress() override;

  static const char* const CLASS_NAME;  // "ODProgress"
  // Registers the window class (also done by the constructor), so that
  // dialog templates can name it.
  static BOOL RegisterClass();

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void SetRange(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const { return m_model.m_nPos; }
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  int GetStep() const { return m_model.m_nStep; }
  int StepIt();
  // The moving segment's length (positions).
  void SetSegmentLength(int length) { m_model.m_nSegLength = length; }
  int GetSegmentStart() const { return m_model.m_nSegStart; }
  DWORD GetBarStyle() const { return m_model.m_dwStyle; }
  BOOL ModifyBarStyle(DWORD remove, DWORD add);
  // Paint only inside this region (client coordinates; copied), or
  // everywhere with NULL.
  void SetClipRegion(HRGN region);

  // This bar's own drawing mode (0 bar, 1 blocks), or -1 for the skin's.
  void SetBarMode(int mode);
  int GetBarMode() const { return m_nOwnMode >= 0 ? m_nOwnMode : PrgMode; }
  // This bar's own image (0 background, 1 bar, 2 growing edge, 3 block;
  // "" none), or NULL for the skin's.
  void SetImageSpec(int part, const char* spec);

  void ApplySkin();
  int IsHovered() const { return m_bHover; }
  const CProgressModel& Model() const { return m_model; }

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The background and content into the rectangle inside the border, the
  // border into the client rectangle.
  virtual void DrawBackground(CDC* pDC, const RECT& inner);
  virtual void DrawContent(CDC* pDC, const RECT& inner);
  virtual void DrawBorder(CDC* pDC, const RECT& client);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT id);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
  afx_msg void OnNcDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  enum { IMAGE_BK, IMAGE_BAR, IMAGE_GROW, IMAGE_BLOCK, IMAGE_COUNT };
  bool Vertical() const;
  void Moved();
  void LoadImages();

  CProgressModel m_model;
  HRGN m_hClip;
  RECT m_rcBorder;  // widths
  CODAnimImage m_images[IMAGE_COUNT];
  bool m_bImagesVertical;
  int m_bHover;
  CODGradient m_gradient;
  int m_nOwnMode;
  bool m_bOwnSpec[IMAGE_COUNT];
  char m_szOwnSpec[IMAGE_COUNT][128];
};
