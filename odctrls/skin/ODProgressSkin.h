// The class-wide skin values of the progress bar (CODProgress),
// read from the section [ODProgress] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODProgressSkin {
 public:
  static ODColorRef BkgndColor;
  static ODColorRef TextColor;
  static ODColorRef TextOnBarColor;
  static ODColorRef BarStartColor;
  static ODColorRef BarEndColor;
  static int BkMode;
  static int PrgMode;
  static ODColorRef BorderColor;
  static int BorderWidth;
  static char BkImg[128];
  static char VertBkImg[128];
  static char BarImg[128];
  static char VertBarImg[128];
  static char GrowImg[128];
  static char VertGrowImg[128];
  static ODColorRef BlockEdgeColor;
  static ODColorRef BlockFaceColor;
  static ODColorRef BlockEdgeHIColor;
  static ODColorRef BlockFaceHIColor;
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
  static void GetKeys(std::vector<ODSkinSection>* out);
};
