#include "platform/ui/WaitAboutLayout.h"

SkinWaitLayout SkinWaitLayOut(CSize frame, CSize text, bool showCancel, CSize button, CSize iconSize) {
  int mx = frame.cx / 2;
  if (mx < 0) mx = 0;
  int my = frame.cy - 2 * mx;
  if (my < 0) my = 0;
  SkinWaitLayout out;
  int width = text.cx + 56;
  if (width < 200) width = 200;
  out.window.cx = width + 2 * mx;
  // A shown title (my > 0) adds its height without the button too, so the
  // icon is never cut off at the bottom.
  out.window.cy = showCancel ? button.cy + my + 56 + 2 * mx : 48 + my + 2 * mx;
  const int innerWidth = out.window.cx - frame.cx;
  out.icon = CRect(8, 8, 8 + iconSize.cx, 8 + iconSize.cy);
  const int ty = 8 + (32 - text.cy) / 2;
  out.text = CRect(48, ty, 48 + text.cx, ty + iconSize.cy);
  if (showCancel) {
    const int bx = (innerWidth - button.cx) / 2;
    out.cancel = CRect(bx, 48, bx + button.cx, 48 + button.cy);
  }
  return out;
}

PlainWaitLayout PlainWaitLayOut(int textRight, bool showCancel, int heightWithButton, int heightWithoutCaption) {
  PlainWaitLayout out;
  out.width = textRight + 32;
  out.height = showCancel ? heightWithButton : heightWithoutCaption;
  return out;
}
