// The class-wide skin values of the combo box (CODComboBox),
// read from the section [ODComboBox] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODComboBoxSkin {
 public:
  static COLOR_REF ColorBk;
  static int ImageDropBtnIn;
  static int ImageDropBtnOut;

  // Reads [ODComboBox] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
