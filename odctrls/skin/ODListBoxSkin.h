// The class-wide skin values of the list box (CODListBox),
// read from the section [ODListBox] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODListBoxSkin {
 public:
  static COLOR_REF ColorNormalBk;
  static COLOR_REF ColorSelBk;
  static COLOR_REF ColorNormalText;
  static COLOR_REF ColorSelText;

  // Reads [ODListBox] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
