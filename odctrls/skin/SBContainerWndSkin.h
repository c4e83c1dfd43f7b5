// The class-wide skin values of the scroll-bar container (CSBContainerWnd),
// read from the section [SBContainer] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CSBContainerWndSkin {
 public:
  static int ScrollSize;
  static int ScrollImageID;
  static int MinSliderSize;

  // Reads [SBContainer] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
