// The class-wide skin values of the list box (CODListBox),
// read from the section [ODListBox] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODListBoxSkin {
 public:
  static ODColorRef ColorNormalBk;
  static ODColorRef ColorSelBk;
  static ODColorRef ColorNormalText;
  static ODColorRef ColorSelText;

  // Reads [ODListBox] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
};
