// An off-screen buffer in local coordinates ((0, 0) at the target
// rectangle's top-left corner), begun and ended explicitly.
#pragma once

#include "framework/afxwin.h"

class CODBufferDC : public CDC {
 public:
  CODBufferDC();
  ~CODBufferDC() override;

  // A second Begin while active does nothing.
  void Begin(CDC* target, const RECT* rect);
  // With copyBack, the whole buffer goes to the rectangle's place on the
  // target.
  void End(BOOL copyBack);
  // rect moved into the buffer's coordinates, written to out and returned.
  RECT* ToLocal(RECT* out, const RECT* rect) const;
  int IsActive() const { return m_bActive; }

 private:
  int m_bActive;
  RECT m_rect;
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap;
  CDC* m_pTarget;
};
