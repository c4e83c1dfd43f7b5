// The class-wide skin values of the progress bar (CODProgress),
// read from the section [ODProgress] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODProgressSkin {
 public:
  static COLOR_REF BkgndColor;
  static COLOR_REF TextColor;
  static COLOR_REF TextOnBarColor;
  static COLOR_REF BarStartColor;
  static COLOR_REF BarEndColor;
  static int BkMode;
  static int PrgMode;
  static COLOR_REF BorderColor;
  static int BorderWidth;
  static char BkImg[128];
  static char VertBkImg[128];
  static char BarImg[128];
  static char VertBarImg[128];
  static char GrowImg[128];
  static char VertGrowImg[128];
  static COLOR_REF BlockEdgeColor;
  static COLOR_REF BlockFaceColor;
  static COLOR_REF BlockEdgeHIColor;
  static COLOR_REF BlockFaceHIColor;
  static int BlockFill;
  static int BlockCount;
  static int BlockSmooth;
  static int BlockSpace;
  static int BlockMode;
  static char BlockImg[128];
  static char VertBlockImg[128];

  // Reads [ODProgress] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
