// The class-wide skin values of the moving text (CODTxtMov),
// read from the section [ODTxtMov] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODTxtMovSkin {
 public:
  static COLOR_REF TxtMovNormalColor;
  static COLOR_REF TxtMovFocusColor;
  static COLOR_REF TxtMovLinkerColor;
  static COLOR_REF TxtMovLinkerFocusColor;
  static COLOR_REF TxtMovVisitedColor;

  // Reads [ODTxtMov] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
