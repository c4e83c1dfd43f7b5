// Off-screen device contexts that the controls paint into and that copy
// themselves to their target in one blit when they are destroyed. Over a
// printer DC both draw straight to the printer.
#pragma once

#include "framework/afxwin.h"

// The target's clip box; the caller must paint every pixel of it.
class CODMemDC : public CDC {
 public:
  explicit CODMemDC(CDC* target);
  ~CODMemDC() override;

 protected:
  CODMemDC() {}
  void Begin(CDC* target, const RECT* rect, BOOL copy);
  void End();

  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = NULL;
  CDC* m_pTarget = nullptr;
  RECT m_rect = {0, 0, 0, 0};
  int m_bOffScreen = 0;
};

// A given rectangle (the clip box when none), optionally starting from the
// target's pixels so that a partial paint leaves the rest as it was.
class CODMemDCEx : public CODMemDC {
 public:
  CODMemDCEx(CDC* target, const RECT* rect, BOOL copy);
  ~CODMemDCEx() override {}
};
