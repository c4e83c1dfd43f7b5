// A band along one edge of a menu: a gradient, an image, further images at
// rectangles of their own and a moving text, drawn in that order.
#pragma once

#include <vector>

#include "framework/afxwin.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODGradient.h"
#include "odctrls/draw/ODTxtMov.h"

class CODMenuPanel {
 public:
  CODMenuPanel();
  virtual ~CODMenuPanel();
  CODMenuPanel(const CODMenuPanel&) = delete;
  CODMenuPanel& operator=(const CODMenuPanel&) = delete;

  int GetThickness() const { return m_nThickness; }
  int SetThickness(int thickness);
  // The panel owns the image and its rectangle (relative to the panel).
  void AddImage(CODAnimImage* image, const RECT& rect);
  void Draw(CDC* dc, const RECT* rect);

  CODAnimImage& GetImage() { return m_image; }
  CODGradient& GetGradient() { return m_gradient; }
  CODTxtMov& GetText() { return m_text; }

 protected:
  struct EXTRA_IMAGE {
    CODAnimImage* image;
    RECT* rect;
  };
  std::vector<EXTRA_IMAGE> m_extras;
  COLORREF m_crStart, m_crEnd;
  int m_nThickness;
  CODAnimImage m_image;
  CODGradient m_gradient;
  CODTxtMov m_text;
};
