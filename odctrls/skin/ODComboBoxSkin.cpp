#include "odctrls/skin/ODComboBoxSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODComboBoxSkin::ColorBk = ODSysColor(kODColorWindow);
int CODComboBoxSkin::ImageDropBtnIn = 0;
int CODComboBoxSkin::ImageDropBtnOut = 0;

void CODComboBoxSkin::LoadSkin() {
  const ODSkinKey keys[] = {
      ODColorKey("ColorBk", &ColorBk),
      ODNumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      ODNumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  };
  ODReadSkinKeys("ODComboBox", keys);
}
