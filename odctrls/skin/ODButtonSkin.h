// The class-wide skin values of the button (CODButton), read from the section
// [ODButton] at every skin load. The control class derives from this one and
// copies the values into its instances when it applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODButtonSkin {
 public:
  // The colour slots, in slot order; kColorKeys names their keys.
  enum {
    kColorBkIn, kColorFgIn, kColorBkOut, kColorFgOut, kColorBkFocus, kColorFgFocus,
    kColorSolidBorder, kColor3DTopLeft, kColor3DBottomRight,
    kColorCheckFgIn, kColorCheckFgOut, kColorCheckFgFocus,
    kColorRadioFgIn, kColorRadioFgOut, kColorRadioFgFocus,
    kColorCount
  };
  static const char* const kColorKeys[kColorCount];
  static COLOR_REF Colors[kColorCount];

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
