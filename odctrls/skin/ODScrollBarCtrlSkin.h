// The class-wide skin values of the skinned scroll bar (CODScrollBarCtrl),
// read from the section [ScrollBarEx] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODScrollBarCtrlSkin {
 public:
  static int FixedSliderSize;

  // Reads [ScrollBarEx] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
