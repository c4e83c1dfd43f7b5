#include "odctrls/skin/ODComboBoxSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODComboBoxSkin::ColorBk = ODSysColor(kODColorWindow);
int CODComboBoxSkin::ImageDropBtnIn = 0;
int CODComboBoxSkin::ImageDropBtnOut = 0;

void CODComboBoxSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODComboBox", {
      ODColorKey("ColorBk", &ColorBk),
      ODNumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      ODNumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  }});
}

void CODComboBoxSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
