// The class-wide skin values of the edit control (CODEdit),
// read from the section [ODEdit] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODEditSkin {
 public:
  static COLOR_REF DisableTextColor;
  static COLOR_REF TextColor;
  static COLOR_REF BkgndColor;
  static COLOR_REF DisableBkgndColor;
  static COLOR_REF SelTextColor;
  static COLOR_REF SelBkgndColor;
  static COLOR_REF BorderColor;
  static int BorderWidth;
  static int UsePwdImg;
  static int BkMode;
  static char PwdChar[2];
  static char BkImg[128];
  static char PwdImg[128];
  static char MenuCut[128];
  static char MenuCopy[128];
  static char MenuPaste[128];
  static char MenuClear[128];
  static char MenuSelAll[128];

  // Reads [ODEdit] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
