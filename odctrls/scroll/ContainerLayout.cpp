/*
 * Splits a client area by subtracting from its edges; a rectangle not assigned stays all zero,
 * which is how an absent bar reads as empty.
 */
#include "odctrls/scroll/ContainerLayout.h"

CONTAINER_LAYOUT LayOutContainer(int width, int height, bool hVisible, bool vVisible, int hThick, int vThick,
                                 bool leftBar) {
  CONTAINER_LAYOUT out = {};
  const int bottom = height - (hVisible ? hThick : 0);
  const int left = vVisible && leftBar ? vThick : 0;
  const int right = vVisible && !leftBar ? width - vThick : width;
  if (vVisible) out.vbar = leftBar ? PIXEL_RECT{0, 0, vThick, bottom} : PIXEL_RECT{width - vThick, 0, width, bottom};
  if (hVisible) out.hbar = PIXEL_RECT{left, height - hThick, right, height};
  out.child = PIXEL_RECT{left, 0, right, bottom};
  // With 100 x 80 and both bars 20 thick, the child is 0,0,80,60 and this corner 80,60,100,80.
  if (hVisible && vVisible) out.sizeBox = PIXEL_RECT{out.vbar.left, out.hbar.top, out.vbar.right, out.hbar.bottom};
  return out;
}
