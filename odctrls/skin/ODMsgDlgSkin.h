// The class-wide skin values of the message dialog (CODMsgDlg),
// read from the section [ODMsgDlg] at every skin load. The control class
// derives from this one and copies the values into its instances when it
// applies its skin.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODMsgDlgSkin {
 public:
  static int ImageID;
  static int TextID;
  static int DialogID;
  static int Btn1ID;
  static int Btn2ID;
  static int Btn3ID;
  static int Btn4ID;
  static char MB_ICONWARNING[128];
  static char MB_ICONINFORMATION[128];
  static char MB_ICONQUESTION[128];
  static char MB_ICONSTOP[128];
  static char MB_ABORTRETRYIGNORE[128];
  static char MB_OKCANCEL[128];
  static char MB_RETRYCANCEL[128];
  static char MB_YESNO[128];
  static char MB_YESNOCANCEL[128];
  static char MB_OK[128];

  // Reads [ODMsgDlg] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
