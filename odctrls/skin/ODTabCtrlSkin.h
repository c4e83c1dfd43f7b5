// The class-wide skin values of the tab control (CODTabCtrl),
// read from the section [ODTabCtrl] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODTabCtrlSkin {
 public:
  static COLOR_REF ColorBorder;
  static COLOR_REF ColorSelTab;
  static COLOR_REF ColorBackTab;
  static COLOR_REF ColorTabText;
  static COLOR_REF ColorBackTabText;
  static int DefBkImage;
  static int FlipLeftOutImage;
  static int FlipLeftInImage;
  static int FlipRightOutImage;
  static int FlipRightInImage;
  static int FlipTopOutImage;
  static int FlipTopInImage;
  static int FlipBottomOutImage;
  static int FlipBottomInImage;

  // Reads [ODTabCtrl] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
