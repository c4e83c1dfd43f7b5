// A rectangular border of colour strips and eight skin images (four tiled
// edges, four corners), with the window region that leaves out the images'
// transparent parts. It has no window: the edit control and the menu window
// take it as a second base, and fill its images from their own sections.
#pragma once

#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/FrameLayout.h"

class CODSkinFrame {
 public:
  CODSkinFrame();
  virtual ~CODSkinFrame();

  // out: the previous widths; in: left, top, right, bottom.
  void SetWidths(int out[4], const int in[4]);
  // The slot's previous colour, or -1 for a slot outside 0 to 3.
  COLORREF SetBorderColor(COLORREF colour, int slot);
  // rect: the window's outer rectangle in the DC's coordinates. The images
  // are always drawn with row 0; state is not used.
  virtual void Draw(CDC* dc, const RECT* rect, int state);
  // The transparent parts of the images within rect, or none; the caller
  // owns the region.
  HRGN GetRegion(const RECT* rect);

  CODAnimImage& GetImage(int part) { return m_aImages[part]; }

 protected:
  void GetSizes(FRAME_SIZE sizes[FRAME_PARTS]) const;

  COLORREF m_crColors[4];
  int m_nWidths[4];
  CODAnimImage m_aImages[FRAME_PARTS];  // in FramePart order
};
