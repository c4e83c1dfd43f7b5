#include "odctrls/skin/ODComboListSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODComboListSkin::ColorBk = ODSysColor(kODColorWindow);
int CODComboListSkin::ImageDropBtnIn = 0;
int CODComboListSkin::ImageDropBtnOut = 0;

void CODComboListSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODComboBox", {
      ODColorKey("ColorBk", &ColorBk),
      ODNumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      ODNumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  }});
}

void CODComboListSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
