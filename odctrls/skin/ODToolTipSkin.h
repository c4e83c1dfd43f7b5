// The class-wide skin values of the tooltip (CODTooltip),
// read from the section [ODToolTip] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODToolTipSkin {
 public:
  static COLOR_REF ColorFg;
  static COLOR_REF ColorBkBegin;
  static COLOR_REF ColorBkMid;
  static COLOR_REF ColorBkEnd;
  static COLOR_REF ColorLink;
  static COLOR_REF ColorVisited;
  static COLOR_REF ColorHover;
  static COLOR_REF ColorShadow;
  static COLOR_REF ColorBorder;

  // Reads [ODToolTip] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
