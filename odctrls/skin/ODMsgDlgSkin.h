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
  static char IconWarning[128];
  static char IconInformation[128];
  static char IconQuestion[128];
  static char IconStop[128];
  static char ButtonsAbortRetryIgnore[128];
  static char ButtonsOkCancel[128];
  static char ButtonsRetryCancel[128];
  static char ButtonsYesNo[128];
  static char ButtonsYesNoCancel[128];
  static char ButtonsOk[128];

  // Reads [ODMsgDlg] with each value's current one as its default.
  static void LoadSkin();
  // The keys LoadSkin reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
};
