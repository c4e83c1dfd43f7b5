// The sizes of the wait dialogs and the About box, apart from their
// windows. Portable.
#pragma once

#include "framework/afxgeom.h"

// The skinned wait dialog for a text of tw x th, in a window whose frame
// (window less inner rectangle) is frameW x frameH, with or without its
// cancel button of buttonSize and an icon control of iconSize. Positions are
// relative to the inner rectangle's top-left after the resize.
struct SkinWaitLayout {
  CSize window;
  CRect icon;
  CRect text;
  CRect cancel;  // empty without the cancel button
};
SkinWaitLayout SkinWaitLayOut(CSize frame, CSize text, bool showCancel, CSize buttonSize, CSize iconSize);

// The plain wait dialog: the window is as wide as the text control's right
// edge (client coordinates) + 32, and as tall as the template with its
// caption and button + 5, or up to the button (client) + 5 without them.
struct PlainWaitLayout {
  int width;
  int height;
};
PlainWaitLayout PlainWaitLayOut(int textRight, bool showCancel, int heightWithButton, int heightWithoutCaption);

// The About box: 332 x 85 inside the skin's border and caption, whatever
// its template.
inline CSize AboutBoxSize(int border, int caption) { return CSize(332 + 2 * border, 85 + caption + border); }
