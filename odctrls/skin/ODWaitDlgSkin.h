// The class-wide skin values of the wait dialog (CODWaitDlg),
// read from the section [ODWaitDlg] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODWaitDlgSkin {
 public:
  static int ImageID;
  static int TextID;
  static int DialogID;
  static int BtnID;
  static int ProgressID;
  static char Image[128];
  static int Mode;

  // Reads [ODWaitDlg] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
