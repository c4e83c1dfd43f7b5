#include "odctrls/skin/SBContainerWndSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

int CSBContainerWndSkin::ScrollSize = 13;
int CSBContainerWndSkin::ScrollImageID = 0;
int CSBContainerWndSkin::MinSliderSize = 8;

void CSBContainerWndSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"SBContainer", {
      ODNumberKey("ScrollSize", &ScrollSize),
      ODNumberKey("ScrollImageID", &ScrollImageID),
      ODNumberKey("MinSliderSize", &MinSliderSize),
  }});
}

void CSBContainerWndSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
