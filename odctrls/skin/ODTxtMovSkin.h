// The class-wide skin values of the moving text (CODTxtMov),
// read from the section [ODTxtMov] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODTxtMovSkin {
 public:
  static ODColorRef TxtMovNormalColor;
  static ODColorRef TxtMovFocusColor;
  static ODColorRef TxtMovLinkerColor;
  static ODColorRef TxtMovLinkerFocusColor;
  static ODColorRef TxtMovVisitedColor;

  // Reads [ODTxtMov] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
};
