#include "odctrls/skin/ODHeaderCtrlSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

ODColorRef CODHeaderCtrlSkin::ColorText = 0xAFC8D4;
ODColorRef CODHeaderCtrlSkin::ColorDividerLight = 0x598096;
ODColorRef CODHeaderCtrlSkin::ColorDividerDark = 0x00020A;
int CODHeaderCtrlSkin::HeaderImageID = 0;
int CODHeaderCtrlSkin::LeftShadowImageID = 0;

void CODHeaderCtrlSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODHeaderCtrl", {
      ODColorKey("ColorText", &ColorText),
      ODColorKey("ColorDividerLight", &ColorDividerLight),
      ODColorKey("ColorDividerDark", &ColorDividerDark),
      ODNumberKey("HeaderImageID", &HeaderImageID),
      ODNumberKey("LeftShadowImageID", &LeftShadowImageID),
  }});
}

void CODHeaderCtrlSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
