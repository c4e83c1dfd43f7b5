// The class-wide skin values of the control base (CODNcMgrWnd), read from the section
// [ODNcMgrWnd] at every skin load. The control class derives from this one
// and copies the values into its instances when it applies its skin.
#pragma once

#include "odctrls/ODSkinValue.h"

class CODNcMgrWndSkin {
 public:
  static ODColorRef ColorBorder;

  // Reads [ODNcMgrWnd] with each value's current one as its default.
  static void LoadSkin();
};
