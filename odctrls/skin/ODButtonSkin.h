// The class-wide skin values of the button (CODButton), read from the section
// [ODButton] at every skin load. The control class derives from this one and
// copies the values into its instances when it applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODButtonSkin {
 public:
  // The colour slots, in slot order; COLOR_KEYS names their keys.
  enum {
    COLOR_BK_IN, COLOR_FG_IN, COLOR_BK_OUT, COLOR_FG_OUT, COLOR_BK_FOCUS, COLOR_FG_FOCUS,
    COLOR_SOLID_BORDER, COLOR_3D_TOP_LEFT, COLOR_3D_BOTTOM_RIGHT,
    COLOR_CHECK_FG_IN, COLOR_CHECK_FG_OUT, COLOR_CHECK_FG_FOCUS,
    COLOR_RADIO_FG_IN, COLOR_RADIO_FG_OUT, COLOR_RADIO_FG_FOCUS,
    COLOR_COUNT
  };
  static const char* const COLOR_KEYS[COLOR_COUNT];
  static COLOR_REF Colors[COLOR_COUNT];

  // Image ids ("QMImage") and their key colours.
  static int ImageBtnChecked, ImageBtnUnchecked;
  static COLOR_REF TransBtnChecked, TransBtnUnchecked;
  static int ImageBtnRadioed, ImageBtnUnradioed;
  static COLOR_REF TransBtnRadioed, TransBtnUnradioed;
  static int ImageBtnIn, ImageBtnOut;
  static COLOR_REF TransBtnIn, TransBtnOut;
  // Above 0: a push button takes the size of its slot-0 image.
  static int SetSizeToContent;
  // Nonzero: that size change also cuts the window to the image's shape.
  static int DefaultMakeIrregular;

  // Reads [ODButton] (every key as a colour or number) with each value's
  // current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
