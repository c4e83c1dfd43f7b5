// The class-wide skin values of the header control (CODHeaderCtrl),
// read from the section [ODHeaderCtrl] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODHeaderCtrlSkin {
 public:
  static COLOR_REF ColorText;
  static COLOR_REF ColorDividerLight;
  static COLOR_REF ColorDividerDark;
  static int HeaderImageID;
  static int LeftShadowImageID;

  // Reads [ODHeaderCtrl] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
