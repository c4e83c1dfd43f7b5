// The palette DIB with its way onto a device context: a DIB section and a
// memory DC made on the first draw and kept until the image is reset.
#pragma once

#include <windows.h>

#include "odctrls/draw/DibBlock.h"

class CDC;

class CODDib : public CDibBlock {
 public:
  CODDib();
  ~CODDib() override;

  // Draws the image at (x, y).
  void Draw(CDC* dc, int x, int y);
  void Draw(HDC dc, int x, int y);
  void Reset() override;

 private:
  HBITMAP m_hSection;
  HDC m_hMemDC;
  void* m_pSectionBits;
};
