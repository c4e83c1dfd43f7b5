// The class-wide skin values of the list control (CODListCtrl),
// read from the section [ODListCtrl] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODListCtrlSkin {
 public:
  static COLOR_REF ColorBackground;
  static COLOR_REF ColorBkSelected;
  static COLOR_REF ColorBkSelectedNoFocus;
  static COLOR_REF ColorText;
  static COLOR_REF ColorTextSelected;
  static COLOR_REF ColorTextSelectedNoFocus;
  static COLOR_REF ColorGrid;
  static COLOR_REF Color3DFace;
  static COLOR_REF Color3DLight;
  static COLOR_REF Color3DShadow;
  static COLOR_REF Color3DHilight;
  static COLOR_REF Color3DDarkShadow;
  static int BkImageID;
  static int TopLeftImageID;
  static int TopImageID;
  static int LeftImageID;

  // Reads [ODListCtrl] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
