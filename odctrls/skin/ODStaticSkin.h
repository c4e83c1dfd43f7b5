// The class-wide skin values of the static control (CODStatic),
// read from the section [ODStatic] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODStaticSkin {
 public:
  static COLOR_REF BorderColor;
  static int BorderWidth;
  static COLOR_REF BkStartColor;
  static COLOR_REF BkEndColor;
  static int TxtMovStopOnFocus;
  static int BkMode;
  static char BkImg[128];
  static int NormalCursor;
  static int FocusCursor;

  // Reads [ODStatic] with each value's current one as its default.
  // The moving text's section [ODTxtMov] comes first.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
