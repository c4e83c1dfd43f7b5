#include "odctrls/skin/ODComboListSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODComboListSkin::ColorBk = ODSysColor(kODColorWindow);
int CODComboListSkin::ImageDropBtnIn = 0;
int CODComboListSkin::ImageDropBtnOut = 0;

void CODComboListSkin::LoadSkin() {
  const ODSkinKey keys[] = {
      ODColorKey("ColorBk", &ColorBk),
      ODNumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      ODNumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  };
  ODReadSkinKeys("ODComboBox", keys);
}
