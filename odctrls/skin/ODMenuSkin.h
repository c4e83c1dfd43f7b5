// The class-wide skin values of the menu window (CODMenu),
// read from the section [ODMenu] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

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
  static COLOR_REF ColumnColor;
  static COLOR_REF TextBkColor;
  static COLOR_REF ImageBkColor;
  static COLOR_REF SepHiLightColor;
  static COLOR_REF SepShadowColor;
  static COLOR_REF ItemBkNormalColor;
  static COLOR_REF ItemBkMoveColor;
  static COLOR_REF ItemEdgeMoveColor;
  static COLOR_REF ItemTextNormalColor;
  static COLOR_REF ItemTextDisableColor;

  // Reads [ODMenu] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
