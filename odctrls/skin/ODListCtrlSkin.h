// The class-wide skin values of the list control (CODListCtrl),
// read from the section [ODListCtrl] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODListCtrlSkin {
 public:
  static ODColorRef ColorBackground;
  static ODColorRef ColorBkSelected;
  static ODColorRef ColorBkSelectedNoFocus;
  static ODColorRef ColorText;
  static ODColorRef ColorTextSelected;
  static ODColorRef ColorTextSelectedNoFocus;
  static ODColorRef ColorGrid;
  static ODColorRef Color3DFace;
  static ODColorRef Color3DLight;
  static ODColorRef Color3DShadow;
  static ODColorRef Color3DHilight;
  static ODColorRef Color3DDarkShadow;
  static int BkImageID;
  static int TopLeftImageID;
  static int TopImageID;
  static int LeftImageID;

  // Reads [ODListCtrl] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
};
