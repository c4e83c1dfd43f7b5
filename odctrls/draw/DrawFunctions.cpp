/*
 * Draws a bitmap into a rectangle through DrawSkinBitmap, with one overload that unwraps a CDC,
 * and hands out the program's instance handle.
 */
#include "odctrls/draw/DrawFunctions.h"

#include <algorithm>

#include "framework/afxres.h"
#include "framework/afxwin.h"
#include "platform/draw/BitmapHelpers.h"

void DrawBitmapRect(HDC dc, const RECT* rect, HBITMAP bitmap, int mode) {
  int w = 0, h = 0;
  if (!dc || !rect || !bitmap || !GetBitmapSize(bitmap, &w, &h)) return;
  // A 100 x 20 bitmap in a 60 x 40 rectangle is given a 60 x 20 target, so nothing is scaled.
  if (mode == 1) {
    // One copy, no larger than the bitmap or the rectangle.
    const RECT cut = {rect->left, rect->top, rect->left + std::min<LONG>(w, rect->right - rect->left),
                      rect->top + std::min<LONG>(h, rect->bottom - rect->top)};
    DrawSkinBitmap(dc, &cut, bitmap, 1, NULL);
  } else {
    DrawSkinBitmap(dc, rect, bitmap, mode == 3 ? 3 : 0, NULL);
  }
}

void DrawBitmapRect(CDC* dc, const RECT* rect, HBITMAP bitmap, int mode) {
  if (dc) DrawBitmapRect(dc->m_hDC, rect, bitmap, mode);
}

HINSTANCE GetResourceModule() {
  // The first call fixes the value for all later ones.
  static HINSTANCE module = AfxGetInstanceHandle();
  return module;
}
