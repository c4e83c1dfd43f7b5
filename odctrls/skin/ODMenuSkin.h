// The class-wide skin values of the menu window (CODMenu),
// read from the section [ODMenu] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODMenuSkin {
 public:
  static char EdgeLeftImg[128];
  static char EdgeRightImg[128];
  static char EdgeTopImg[128];
  static char EdgeBottomImg[128];
  static char EdgeLeftTopImg[128];
  static char EdgeRightTopImg[128];
  static char EdgeLeftBottomImg[128];
  static char EdgeRightBottomImg[128];
  static ODColorRef ColumnColor;
  static ODColorRef TextBkColor;
  static ODColorRef ImageBkColor;
  static ODColorRef SepHiLightColor;
  static ODColorRef SepShadowColor;
  static ODColorRef ItemBkNormalColor;
  static ODColorRef ItemBkMoveColor;
  static ODColorRef ItemEdgeMoveColor;
  static ODColorRef ItemTextNormalColor;
  static ODColorRef ItemTextDisableColor;

  // Reads [ODMenu] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
};
