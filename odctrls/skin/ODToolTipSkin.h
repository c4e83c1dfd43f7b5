// The class-wide skin values of the tooltip (CODTooltip),
// read from the section [ODToolTip] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODToolTipSkin {
 public:
  static ODColorRef ColorFg;
  static ODColorRef ColorBkBegin;
  static ODColorRef ColorBkMid;
  static ODColorRef ColorBkEnd;
  static ODColorRef ColorLink;
  static ODColorRef ColorVisited;
  static ODColorRef ColorHover;
  static ODColorRef ColorShadow;
  static ODColorRef ColorBorder;

  // Reads [ODToolTip] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
};
